#pragma once
// The registered-taxpayer query of the hotel program: the integrator parameters it logs in
// with and the process-wide cache of its answers. The main form calls InitCustomerQuery
// with the program code when it is created and DoneCustomerQuery when it closes:
//
//   DkEStateCustomerQueryOtelU::InitCustomerQuery(ProgramKodu);
//   ...
//   DkEStateCustomerQueryOtelU::DoneCustomerQuery();
//
// The cache maps a text key (the document kind "efatura" followed directly by the number
// queried) to the JSON text of an answer and the time it was stored; it owns its items.
// The query itself (the public list service, the integrators, the error reports) is not
// part of this unit yet: only the start, the end and the cache they make.
#include "dklib/edoc/common/DkEGenelU.h"

#include "platform/rtl/DateTime.h"

#include <QString>

#include <map>
#include <memory>

// The integrator an invoice query logs in at (IT_None after creation).
class TIntegrator {
public:
  DkEGenelU::TEF_IntegratorType IntegratorType = DkEGenelU::IT_None;
  QString IntegratorName; // the integrator code text
  QString CompanyCode;
  QString IdNumber; // the company's own tax or identity number
  QString UserName;
  QString UserPass;
};

// One cached answer.
class TCacheItem {
public:
  QString JSonData;     // the answer as JSON text
  TDateTime DateTime = 0; // when it was stored
};

namespace DkEStateCustomerQueryOtelU {

// The answers by key; the cache owns its items.
using TCustomerCache = std::map<QString, std::unique_ptr<TCacheItem>>;

// Keeps the program code (for the error reports), notes whether the developer marker
// "../programci_dil_dosyasi.txt" exists relative to the program folder (that is, in its
// parent folder) and creates the cache (a cache there is kept with its items).
void InitCustomerQuery(const QString &AProgramKodu);
// Frees every cached item and the cache.
void DoneCustomerQuery();

// The cache (nullptr before InitCustomerQuery and after DoneCustomerQuery).
TCustomerCache *CustomerCache();
// The program code given to InitCustomerQuery.
QString ProgramKodu();
// Whether the developer marker was there when InitCustomerQuery ran.
bool ProgramciDosyasiVar();

} // namespace DkEStateCustomerQueryOtelU
