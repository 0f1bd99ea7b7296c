#pragma once
// The expected documents of the UBL tests (tests/expected/<name>.xml) as the writer makes
// them. A stored file holds the UN/CEFACT modules' namespace prefix as the mark
// {UNCEFACT_DATA}, so that the prefix stands only in the namespace header; reading puts the
// prefix back, storing takes it out.
#include "dklib/edoc/ubl/DkUBLNamespaces.h"
#include "testing/TestHome.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace UBLTest {

inline constexpr const char *CUnCefactMark = "{UNCEFACT_DATA}";

inline QString ExpectedPath(const QString &AName) {
  return Testing::SourceDir() + QStringLiteral("/dklib/edoc/ubl/tests/expected/") + AName + QStringLiteral(".xml");
}

// The document as stored in its file, or nothing when it cannot be read.
inline std::optional<QByteArray> ReadExpected(const QString &AName) {
  QFile F(ExpectedPath(AName));
  if (!F.open(QIODevice::ReadOnly))
    return std::nullopt;
  return F.readAll().replace(CUnCefactMark, DKUBL_UNCEFACT_DATA);
}

// Stores ADocument as the expected document AName; false when the file cannot be written.
inline bool WriteExpected(const QString &AName, QByteArray ADocument) {
  ADocument.replace(DKUBL_UNCEFACT_DATA, CUnCefactMark);
  QFile F(ExpectedPath(AName));
  return F.open(QIODevice::WriteOnly) && F.write(ADocument) == ADocument.size();
}

} // namespace UBLTest
