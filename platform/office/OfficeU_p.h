// The bridge's classes over the office module's objects, shared by its text and spreadsheet
// units (private to platform/office).
#pragma once

#include "platform/office/OfficeModulIntf.h"
#include "platform/office/OfficeU.h"

#include <memory>

namespace Office {

struct TOfficeConnection::TImpl {
  std::shared_ptr<IOfficeBaglanti> Baglanti;
};

struct TOfficeTable::TImpl {
  // The table keeps the office it lives in.
  TOfficeConnectionRef Connection;
  IOfficeTabloRef Tablo;
};

struct TOfficeDocument::TImpl {
  TOfficeConnectionRef Connection;
  std::unique_ptr<IOfficeBelge> Belge;
};

// Runs a call of the module, turning its failures into EOfficeError.
template <typename F> auto OfficeModulCall(F &&AFunc) -> decltype(AFunc()) {
  try {
    return AFunc();
  } catch (const TOfficeModulHatasi &E) {
    throw EOfficeError(E.Message);
  }
}

// The module's connection of the bridge's one.
inline const std::shared_ptr<IOfficeBaglanti> &OfficeBaglantisi(const TOfficeConnectionRef &AConnection) {
  if (!AConnection)
    throw EOfficeError(QStringLiteral("No office connection"));
  return AConnection->Impl()->Baglanti;
}

} // namespace Office
