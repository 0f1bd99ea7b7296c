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
// QueryCustomerToRecord answers whether a tax number belongs to a registered e-invoice user.
// The online query through the integrators is not part of this unit yet: it answers "not
// successful" with the reason, so that callers fall back to their local lists.
#include "dklib/edoc/common/DkEGenelU.h"

#include "platform/rtl/DateTime.h"

#include <QString>

#include <map>
#include <memory>

class TADConnection;
class TDkGenelCmp;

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

// The answer of one taxpayer query as the caller keeps it.
struct TCustomerQueryResult {
  bool Success = false;    // the query got an answer
  bool Registered = false; // the number belongs to a registered e-invoice user
  QString IdentityNo;      // the number the answer is about
  QString ErrorMessage;    // why the query did not succeed
};

namespace DkEStateCustomerQueryOtelU {

// The document kinds a taxpayer query is made for.
enum TCustomerDocumentKind { cdkEFatura = 0, cdkEArsiv = 1 };

// "e-Fatura" for the e-invoice kind; no text for the e-archive kind (and any other).
QString DocumentKindText(int AKind);

// Asks whether the tax number is a registered e-invoice user (AEArsiv: for an e-archive
// invoice) and copies the answer into AResult (emptied first). The hotel's integrator is
// EFATURA_AYAR.ENTEGRATOR, read on AConnection (the connection of ADkGenel's database):
// without a row or with 0 there is no integrator and the answer is not successful; the
// online query itself is not available in this version, so with an integrator the answer
// is not successful either. AResult.ErrorMessage says why. Database errors pass to the
// caller.
void QueryCustomerToRecord(TDkGenelCmp *ADkGenel, bool AEArsiv, const QString &AVergiNo,
                           TCustomerQueryResult &AResult, TADConnection *AConnection,
                           const TIntegrator &AIntegrator);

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
