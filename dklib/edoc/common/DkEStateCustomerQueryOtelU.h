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
//
// A query asks the public registered-user list first (HTTPS; the number travels in the
// address's query, which is never logged) and the hotel's integrator only when that
// fails (or on a developer's machine); answers without an error are cached for 120
// seconds. Errors of either source are posted to the maker's error-report service
// (HTTPS, form fields only) when the core component holds a licence number.
#include "dklib/edoc/common/DkEGenelU.h"

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TDkGenelCmp;
class TStrings;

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
struct TCustomerListRec {
  bool Success = false;    // the query got an answer
  bool Registered = false; // the number belongs to a registered e-invoice user
  QString IdentityNo;      // the number the answer is about
  QString ErrorMessage;    // why the query did not succeed
};

// One registered user found: its title and mailbox alias.
class TCustomer {
public:
  QString IdentityName;
  QString PK;
};

// The answer of one query; it owns its customers.
class TCustomerList {
public:
  bool Success = false;    // the query ran without error
  bool Registered = false; // at least one user was found
  QString IdentityNo;
  QString ErrorMessage;
  std::vector<std::unique_ptr<TCustomer>> Customers;

  void AddCustomer(const QString &AIdentityName, const QString &APK);
  // Each list given is cleared (with AAddEmpty an empty entry first), then gets the
  // aliases (AAliases) or titles (ATitles) in order.
  void FillStrings(TStrings *AAliases, TStrings *ATitles, bool AAddEmpty) const;
  void CopyToRecord(TCustomerListRec &ARecord) const;
  // The JSON text kept in the cache (texts escaped) and the list read back from it.
  QString ToJSON() const;
  static std::unique_ptr<TCustomerList> FromJSON(const QString &AText);
};

namespace DkEStateCustomerQueryOtelU {

// The services a query talks to, the clock it reads and the busy indication it shows;
// the program keeps the defaults, the tests point them elsewhere.
struct TCustomerQueryServices {
  QString PublicListUrl;  // scheme and host of the public registered-user list
  QString PublicListKey;  // its API key
  QString ErrorReportUrl; // scheme and host of the error-report service (HTTPS only)
  std::function<TDateTime()> Clock;
  // Called with true and the caption when a query starts asking, with false when it ends.
  std::function<void(bool AStart, const QString &ACaption)> Progress;
};
TCustomerQueryServices &CustomerQueryServices();

// The document kinds a taxpayer query is made for.
enum TCustomerDocumentKind { cdkEFatura = 0, cdkEArsiv = 1 };

// "e-Fatura" for the e-invoice kind; no text for the e-archive kind (and any other).
QString DocumentKindText(int AKind);

// Whether the online query has somewhere to ask: the public list's address names a host of
// its own (not a placeholder of the build, a host under "example", "invalid" or "test"),
// or the integrator's settings are complete (kind, user and password).
bool QueryServiceSet(const TIntegrator &AIntegrator);

// Whether the number (trimmed) belongs to a registered e-invoice user and under which
// aliases; AIntegrator is asked when the public list fails. The caller owns the list.
// An error ends in ErrorMessage and is shown by ADkGenel as an information message.
std::unique_ptr<TCustomerList> QueryCustomer(TDkGenelCmp *ADkGenel, int AKind, const QString &ANumber,
                                             bool AShowProgress, const TIntegrator &AIntegrator);
// QueryCustomer, then FillStrings into the lists given; true.
bool QueryCustomerToStrings(TDkGenelCmp *ADkGenel, int AKind, const QString &ANumber, bool AShowProgress,
                            bool AAddEmpty, TStrings *ATitles, TStrings *AAliases, const TIntegrator &AIntegrator);
// QueryCustomer, then CopyToRecord into ARecord.
void QueryCustomerToRecord(TDkGenelCmp *ADkGenel, int AKind, const QString &ANumber, TCustomerListRec &ARecord,
                           bool AShowProgress, const TIntegrator &AIntegrator);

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
