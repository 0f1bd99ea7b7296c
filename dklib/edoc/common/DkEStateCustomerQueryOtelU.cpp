/*
 * Finds out whether a tax number is registered for e-invoices and under which aliases and titles.
 * QueryCustomer, which the string and record variants build on, looks in a cache first, then asks
 * the public list, then a configured integrator if that list failed. Each answer passes through
 * JSON: QueryToJSON writes the form that the cache keeps, and TCustomerList::FromJSON reads it
 * back. The cache, the program code and the developer flag are globals set by InitCustomerQuery;
 * before it runs, and after DoneCustomerQuery, queries still work but nothing is cached.
 */
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/DkJSONU.h"
#include "dklib/edoc/efatura/DkEFaturaU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/DkEFatura_EDMU.h"
#include "dklib/edoc/efatura/DkEFatura_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFatura_SUPERU.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PeerLimits.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#ifndef MISAFIRA_GIB_USERLIST_SERVER
#error "MISAFIRA_GIB_USERLIST_SERVER (the public registered-user list's address) is a setting of the build"
#endif
#ifndef MISAFIRA_GIB_USERLIST_KEY
#error "MISAFIRA_GIB_USERLIST_KEY (the public registered-user list's API key) is a setting of the build"
#endif
#ifndef MISAFIRA_ESTATE_ERROR_SERVER
#error "MISAFIRA_ESTATE_ERROR_SERVER (the error-report service's address) is a setting of the build"
#endif

namespace {

// A text as it stands between the quotes of a JSON string.
QString JsonEscape(const QString &AText) {
  QString R;
  R.reserve(AText.size());
  for (const QChar C : AText) {
    switch (C.unicode()) {
    case '"': R += QStringLiteral("\\\""); break;
    case '\\': R += QStringLiteral("\\\\"); break;
    case '\n': R += QStringLiteral("\\n"); break;
    case '\r': R += QStringLiteral("\\r"); break;
    case '\t': R += QStringLiteral("\\t"); break;
    default:
      if (C.unicode() < 0x20)
        R += QStringLiteral("\\u%1").arg(int(C.unicode()), 4, 16, QLatin1Char('0'));
      else
        R += C;
    }
  }
  return R;
}

// The text of a JSON string (its escapes read); an unknown escape keeps its character.
QString JsonUnescape(const QString &AText) {
  if (!AText.contains(QLatin1Char('\\')))
    return AText;
  QString R;
  R.reserve(AText.size());
  for (qsizetype I = 0; I < AText.size(); ++I) {
    const QChar C = AText[I];
    // A backslash that ends the text has no partner and is kept as it is.
    if (C != QLatin1Char('\\') || I + 1 >= AText.size()) {
      R += C;
      continue;
    }
    const QChar E = AText[++I];
    switch (E.unicode()) {
    case 'n': R += QLatin1Char('\n'); break;
    case 'r': R += QLatin1Char('\r'); break;
    case 't': R += QLatin1Char('\t'); break;
    case 'b': R += QLatin1Char('\b'); break;
    case 'f': R += QLatin1Char('\f'); break;
    case 'u': {
      bool Ok = false;
      const ushort U = I + 4 < AText.size() ? AText.mid(I + 1, 4).toUShort(&Ok, 16) : 0;
      if (Ok) {
        R += QChar(U);
        I += 4;
      } else {
        // Too few or non-hexadecimal digits: only the "u" is kept, and the characters after it are
        // read as plain text.
        R += E;
      }
      break;
    }
    default: R += E; // \" \\ \/
    }
  }
  return R;
}

QString &GProgramKodu() {
  static QString S;
  return S;
}
// True on a machine that has the developer's marker file; QueryToJSON then goes on to the
// integrator even when the public list answered.
bool GProgramciDosyasiVar = false;
// Owns the cached answers. Null means caching is off: CachedJSON then finds nothing and StoreJSON
// drops what it is given.
std::unique_ptr<DkEStateCustomerQueryOtelU::TCustomerCache> GCache;

// Prefix of the cache keys, so the number 1234567890 is kept under "efatura1234567890". The error
// report also sends it as its estate_type.
const QString CKindKey = QStringLiteral("efatura");

// Storing and age checks both take the time from here, so a replaced Clock governs both ends of
// the 120 seconds.
TDateTime QueryNow() {
  const auto &S = DkEStateCustomerQueryOtelU::CustomerQueryServices();
  return S.Clock ? S.Clock() : Now();
}

// The cached JSON of the number when it was stored less than 120 seconds ago.
QString CachedJSON(const QString &ANumber) {
  if (!GCache)
    return QString();
  const auto It = GCache->find(CKindKey + ANumber);
  if (It == GCache->end() || !It->second)
    return QString();
  // An answer 119 seconds old is used, one of 120 is not. The absolute value also expires an entry
  // whose time lies two minutes or more in the future, as after the clock was set back. An expired
  // entry stays in the map until StoreJSON overwrites it.
  if (qAbs(SecondsBetween(QueryNow(), It->second->DateTime)) >= 120)
    return QString();
  return It->second->JSonData;
}

void StoreJSON(const QString &ANumber, const QString &AJSON) {
  if (!GCache)
    return;
  // The map holds pointers, so operator[] leaves a null one for a new number; the item is made
  // below. A known number gets its text and time replaced in place.
  auto &Item = (*GCache)[CKindKey + ANumber];
  if (!Item)
    Item = std::make_unique<TCacheItem>();
  Item->JSonData = AJSON;
  Item->DateTime = QueryNow();
}

// Empty for a null component or one of another class; ReportQueryError then sends nothing.
QString LicenceNo(TDkGenelCmp *ADkGenel) {
  auto *Z = dynamic_cast<TDkZenvaraGenelCmp *>(ADkGenel);
  return Z ? Z->DkLisansNo : QString();
}

// Posts the error to the maker's service; every failure is ignored. Only over HTTPS, and
// only the form fields.
void ReportQueryError(TDkGenelCmp *ADkGenel, const QString &AError, const QString &AIntegratorName) {
  const QString Licence = LicenceNo(ADkGenel);
  if (Licence.trimmed().isEmpty() || AError.trimmed().isEmpty())
    return;
  // Runs in the middle of a customer query, so whatever is thrown ends here; otherwise a failed
  // report would take the place of the query's own result or stop the fallback to the integrator.
  try {
    const QString Base = DkEStateCustomerQueryOtelU::CustomerQueryServices().ErrorReportUrl;
    if (!Base.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
      return;
    QString Text = AError;
    Text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    Net::THttpRequest R;
    R.Method = "POST";
    R.Url = Base + QStringLiteral("/log_service/setEstateError.php");
    R.ConnectTimeoutMs = 10000;
    R.ReadTimeoutMs = 10000;
    R.FollowRedirects = true;
    R.Form = {{"error_message", Text.toUtf8().toBase64(), QString()},
              {"licence_no", Licence.toUtf8(), QString()},
              {"integrator", AIntegratorName.toUtf8(), QString()},
              {"version", "1", QString()},
              {"estate_type", CKindKey.toUtf8(), QString()},
              {"aprgkodu", GProgramKodu().toUtf8(), QString()}};
    Net::HttpSend(R);
  } catch (...) {
  }
}

// Errors do not leave as exceptions but as ErrorMessage, which QueryToJSON tests to decide on the
// integrator. An empty body, or one without "response", is no error: it gives Success with
// Registered false.
std::unique_ptr<TCustomerList> QueryPublicList(const QString &ANumber) {
  auto L = std::make_unique<TCustomerList>();
  L->IdentityNo = ANumber;
  try {
    const auto &S = DkEStateCustomerQueryOtelU::CustomerQueryServices();
    // The number is the service's own query parameter; this address is never logged.
    Net::THttpRequest R;
    // Key and number are percent-encoded so that a character such as "&" or "+" in them cannot
    // split or change the query.
    R.Url = S.PublicListUrl + QStringLiteral("/api/GIBUserList?apiKey=") +
            QString::fromLatin1(QUrl::toPercentEncoding(S.PublicListKey)) + QStringLiteral("&identifier=") +
            QString::fromLatin1(QUrl::toPercentEncoding(ANumber)) +
            QStringLiteral("&gibalias=1&documenttype=invoice");
    R.ConnectTimeoutMs = 60000;
    R.ReadTimeoutMs = 60000;
    R.MaxBodySize = Net::CPeerAnswerMaxSize;
    const Net::THttpResult A = Net::HttpSend(R);
    // A refusal without an error text still needs a non-empty message, since the fallback depends
    // on it: status 503 becomes "HTTP 503".
    if (!A.Ok)
      throw Exception(A.Error.isEmpty() ? QStringLiteral("HTTP %1").arg(A.Status) : A.Error);
    const QString Text = Net::DecodeBody(A);
    if (!Text.trimmed().isEmpty()) {
      TJSON J;
      J.SetCode(Text);
      if (J.Has(QStringLiteral("response"))) {
        TJSON *Response = J.Item(QStringLiteral("response"));
        for (int I = 0; I < Response->Count(); ++I) {
          TJSON *E = Response->Value(I);
          if (!E)
            continue;
          const QString Title = E->Has(QStringLiteral("title")) ? E->Item(QStringLiteral("title"))->getStr() : QString();
          const QString Alias = E->Has(QStringLiteral("alias")) ? E->Item(QStringLiteral("alias"))->getStr() : QString();
          L->AddCustomer(JsonUnescape(Title), JsonUnescape(Alias));
        }
      }
    }
    L->Success = true;
    L->Registered = !L->Customers.empty();
  } catch (const std::exception &E) {
    // The failure may come after some entries were added; they are dropped so that no partial list
    // goes out with an error.
    L->Customers.clear();
    L->Success = false;
    L->Registered = false;
    L->ErrorMessage = QString::fromUtf8(E.what());
  }
  return L;
}

// The same contract as QueryPublicList: a std::exception ends as ErrorMessage with no customers.
// The order counts: the type selects the client, the client needs its credentials, and only then
// can Connect log in.
std::unique_ptr<TCustomerList> QueryIntegrator(const QString &ANumber, const TIntegrator &AIntegrator) {
  auto L = std::make_unique<TCustomerList>();
  L->IdentityNo = ANumber;
  try {
    // 1. The facade and the integrator's client, with the requesting software's identity.
    TDkEFatura Facade;
    Facade.SetIntegratorType(AIntegrator.IntegratorType);
    Facade.AssignedCompanyInfo({QStringLiteral("DOLMATEK"), QStringLiteral("127.0.0.1"),
                                QCoreApplication::applicationName()});
    // No client for this type; the exception is caught below and becomes the message the user
    // sees.
    if (!Facade.Integrator)
      throw Exception(QStringLiteral("Mükellef sorgulaması için \"%1\" entegratörü kullanılamıyor.")
                          .arg(AIntegrator.IntegratorName));
    // 2. Its credentials.
    if (auto *Dtp = dynamic_cast<TDkEFatura_DTP *>(Facade.Integrator)) {
      // The credentials differ by client: this one also takes the company code, and the SUPER
      // client further down takes the tax number besides user and password.
      Dtp->SetCorpCode(AIntegrator.CompanyCode);
      Dtp->SetUserName(AIntegrator.UserName);
      Dtp->SetPassword(AIntegrator.UserPass);
    } else if (auto *Edm = dynamic_cast<TDkEFatura_EDM *>(Facade.Integrator)) {
      Edm->SetUserName(AIntegrator.UserName);
      Edm->SetPassword(AIntegrator.UserPass);
    } else if (auto *Izibiz = dynamic_cast<TDkEFatura_IZIBIZ *>(Facade.Integrator)) {
      Izibiz->SetUserName(AIntegrator.UserName);
      Izibiz->SetPassword(AIntegrator.UserPass);
    } else if (auto *Super = dynamic_cast<TDkEFatura_SUPER *>(Facade.Integrator)) {
      Super->SetUserName(AIntegrator.UserName);
      Super->SetPassword(AIntegrator.UserPass);
      Super->TCVKN = AIntegrator.IdNumber;
    }
    // 3. Log in (a failure raises) and ask.
    Facade.Integrator->Connect(true);
    std::unique_ptr<DkEF_EInvoiceCustomerList> Answer;
    Facade.Integrator->CheckCustomer(ANumber, Answer);
    if (Answer && Answer->ServiceResult == DkEFaturaU::Successful)
      for (const auto &C : Answer->CustomerInfoList)
        L->AddCustomer(C->Name_, C->Alias);
    L->Success = true;
    L->Registered = !L->Customers.empty();
  } catch (const std::exception &E) {
    L->Customers.clear();
    L->Success = false;
    L->Registered = false;
    L->ErrorMessage = QString::fromUtf8(E.what());
  }
  return L;
}

// The answer for the number as JSON: the public list, or the integrator when that fails
// (or on a developer's machine); an answer without an error is cached.
QString QueryToJSON(TDkGenelCmp *ADkGenel, const QString &ANumber, const TIntegrator &AIntegrator) {
  // 1. The private copy of the integrator: only with a code, a user and a password.
  TIntegrator I;
  // QueryCustomer has filled the name from the integrator kind, so IT_EDM arrives as "EDM" and is
  // turned back into IT_EDM below. QString's toUpper ignores the system locale, so "izibiz"
  // becomes "IZIBIZ" on a Turkish system too.
  const QString Code = AIntegrator.IntegratorName.trimmed().toUpper();
  if (!Code.isEmpty() && !AIntegrator.UserName.trimmed().isEmpty() && !AIntegrator.UserPass.trimmed().isEmpty()) {
    I.CompanyCode = AIntegrator.CompanyCode;
    I.UserName = AIntegrator.UserName;
    I.UserPass = AIntegrator.UserPass;
    I.IdNumber = AIntegrator.IdNumber;
    I.IntegratorName = AIntegrator.IntegratorName;
    if (Code == QLatin1String("EDM"))
      I.IntegratorType = DkEGenelU::IT_EDM;
    else if (Code == QLatin1String("DTP"))
      I.IntegratorType = DkEGenelU::IT_DTP;
    else if (Code == QLatin1String("SUPER"))
      I.IntegratorType = DkEGenelU::IT_SUPER;
    else if (Code == QLatin1String("IZIBIZ"))
      I.IntegratorType = DkEGenelU::IT_IZIBIZ;
  }
  // 2. A fresh cached answer.
  const QString Cached = CachedJSON(ANumber);
  if (!Cached.trimmed().isEmpty())
    return Cached;
  // 3. The public list, then the integrator.
  std::unique_ptr<TCustomerList> L = QueryPublicList(ANumber);
  // An answer of the public list without an error is final, even when it says "not registered".
  // After an error, or with the developer's file, a usable integrator's answer replaces it wholly,
  // error text included; without a usable integrator the public list's result stands.
  if (GProgramciDosyasiVar || !L->ErrorMessage.trimmed().isEmpty()) {
    if (!L->ErrorMessage.trimmed().isEmpty())
      ReportQueryError(ADkGenel, L->ErrorMessage, QString());
    if (I.IntegratorType != DkEGenelU::IT_None) {
      L = QueryIntegrator(ANumber, I);
      if (!L->ErrorMessage.trimmed().isEmpty())
        ReportQueryError(ADkGenel, L->ErrorMessage, I.IntegratorName);
    }
  }
  // 4. As JSON; cached without an error.
  L->IdentityNo = ANumber;
  const QString Json = L->ToJSON();
  // Answers with an error are not cached, so the next call asks again instead of repeating the
  // failure for two minutes.
  if (L->ErrorMessage.trimmed().isEmpty())
    StoreJSON(ANumber, Json);
  return Json;
}

} // namespace

// --- TCustomerList.

void TCustomerList::AddCustomer(const QString &AIdentityName, const QString &APK) {
  auto C = std::make_unique<TCustomer>();
  C->IdentityName = AIdentityName;
  C->PK = APK;
  Customers.push_back(std::move(C));
}

// Keeps both lists parallel: the same index is the same customer. With AAddEmpty row 0 is blank in
// both, so customer 0 stands at row 1. Either list may be null.
void TCustomerList::FillStrings(TStrings *AAliases, TStrings *ATitles, bool AAddEmpty) const {
  for (TStrings *S : {AAliases, ATitles})
    if (S)
      S->BeginUpdate();
  try {
    for (TStrings *S : {AAliases, ATitles}) {
      if (!S)
        continue;
      S->Clear();
      if (AAddEmpty)
        S->Add(QString());
    }
    for (const auto &C : Customers) {
      if (AAliases)
        AAliases->Add(C->PK);
      if (ATitles)
        ATitles->Add(C->IdentityName);
    }
  } catch (...) {
    // Each BeginUpdate needs its EndUpdate, also when an Add throws; otherwise the lists would
    // stay in their update state.
    for (TStrings *S : {AAliases, ATitles})
      if (S)
        S->EndUpdate();
    throw;
  }
  for (TStrings *S : {AAliases, ATitles})
    if (S)
      S->EndUpdate();
}

// The customers themselves are not copied; a caller that needs aliases or titles must use the
// list.
void TCustomerList::CopyToRecord(TCustomerListRec &ARecord) const {
  ARecord.Success = Success;
  ARecord.Registered = Registered;
  ARecord.IdentityNo = IdentityNo;
  ARecord.ErrorMessage = ErrorMessage;
}

QString TCustomerList::ToJSON() const {
  TJSON J;
  J[QStringLiteral("Success")].setBool(Success);
  J[QStringLiteral("Registered")].setBool(Registered);
  J[QStringLiteral("ErrorMessage")].setStr(JsonEscape(ErrorMessage));
  J[QStringLiteral("IdentityNo")].setStr(JsonEscape(IdentityNo));
  // "Items" is left out when there are no customers; FromJSON accepts its absence.
  if (!Customers.empty()) {
    TJSON &Items = J[QStringLiteral("Items")];
    Items.setArray(int(Customers.size()));
    for (int I = 0; I < int(Customers.size()); ++I) {
      TJSON *E = Items.Value(I);
      (*E)[QStringLiteral("IdentityName")].setStr(JsonEscape(Customers[size_t(I)]->IdentityName));
      (*E)[QStringLiteral("PK")].setStr(JsonEscape(Customers[size_t(I)]->PK));
    }
  }
  return J.getJSON();
}

// An empty text gives a fresh list, and a missing name reads as false or an empty text.
// QueryCustomer calls this within a try, so a parse error becomes its ErrorMessage.
std::unique_ptr<TCustomerList> TCustomerList::FromJSON(const QString &AText) {
  auto L = std::make_unique<TCustomerList>();
  if (AText.trimmed().isEmpty())
    return L;
  TJSON J;
  J.SetCode(AText);
  auto Text = [](TJSON &ANode, const QString &AName) {
    return ANode.Has(AName) ? JsonUnescape(ANode.Item(AName)->getStr()) : QString();
  };
  auto Bool = [](TJSON &ANode, const QString &AName) {
    return ANode.Has(AName) ? ANode.Item(AName)->getBool(false) : false;
  };
  L->Success = Bool(J, QStringLiteral("Success"));
  L->ErrorMessage = Text(J, QStringLiteral("ErrorMessage"));
  L->IdentityNo = Text(J, QStringLiteral("IdentityNo"));
  L->Registered = Bool(J, QStringLiteral("Registered"));
  // Needs Registered read first: entries are taken over only for a registered number.
  if (L->Registered && J.Has(QStringLiteral("Items"))) {
    TJSON *Items = J.Item(QStringLiteral("Items"));
    for (int I = 0; I < Items->Count(); ++I)
      if (TJSON *E = Items->Value(I))
        L->AddCustomer(Text(*E, QStringLiteral("IdentityName")), Text(*E, QStringLiteral("PK")));
  }
  return L;
}

namespace DkEStateCustomerQueryOtelU {

// One shared instance, handed out by reference and starting with the build's settings. The queries
// read it anew on each call, so a changed address, Clock or Progress takes effect at the next one.
TCustomerQueryServices &CustomerQueryServices() {
  static TCustomerQueryServices S{QStringLiteral(MISAFIRA_GIB_USERLIST_SERVER), QStringLiteral(MISAFIRA_GIB_USERLIST_KEY),
                                  QStringLiteral(MISAFIRA_ESTATE_ERROR_SERVER), {}, {}};
  return S;
}

void InitCustomerQuery(const QString &AProgramKodu) {
  GProgramKodu() = AProgramKodu;
  // The file is looked for in the parent of the program folder: "C:/App/Bin/" leads to
  // "C:/App/programci_dil_dosyasi.txt". The folder text must end with a slash for this to work.
  GProgramciDosyasiVar =
      QFileInfo::exists(QDir::cleanPath(ProgramFolder() + QStringLiteral("../programci_dil_dosyasi.txt")));
  // A repeated call keeps the existing cache and its answers.
  if (!GCache)
    GCache = std::make_unique<TCustomerCache>();
}

void DoneCustomerQuery() { GCache.reset(); }

// Null before InitCustomerQuery and after DoneCustomerQuery. The cache stays owned here, so the
// pointer must not be deleted or kept beyond DoneCustomerQuery.
TCustomerCache *CustomerCache() { return GCache.get(); }

QString ProgramKodu() { return GProgramKodu(); }

bool ProgramciDosyasiVar() { return GProgramciDosyasiVar; }

// Tells whether a query has somewhere to go: an integrator with a kind, user and password, or else
// a real host for the public list. An address without a scheme has no host for QUrl and counts as
// unset.
bool QueryServiceSet(const TIntegrator &AIntegrator) {
  if (AIntegrator.IntegratorType != DkEGenelU::IT_None && !AIntegrator.UserName.trimmed().isEmpty() &&
      !AIntegrator.UserPass.trimmed().isEmpty())
    return true;
  const QString Host = QUrl(CustomerQueryServices().PublicListUrl.trimmed()).host().toLower();
  if (Host.isEmpty())
    return false;
  // Top-level names reserved for documentation and tests. The leading dot matters: "lists.example"
  // is refused, while "myexample.net" passes.
  for (const char *Reserved : {"example", "invalid", "test"}) {
    const QString R = QString::fromLatin1(Reserved);
    if (Host == R || Host.endsWith(QLatin1Char('.') + R))
      return false;
  }
  return true;
}

QString DocumentKindText(int AKind) { return AKind == cdkEFatura ? QStringLiteral("e-Fatura") : QString(); }

// Gives a list on every return, with errors in ErrorMessage, so the callers below use it without a
// null check. AKind only words the busy text. An empty number sends no request and gives an empty
// list.
std::unique_ptr<TCustomerList> QueryCustomer(TDkGenelCmp *ADkGenel, int AKind, const QString &ANumber,
                                             bool AShowProgress, const TIntegrator &AIntegrator) {
  const QString Number = ANumber.trimmed();
  std::unique_ptr<TCustomerList> Result;
  // 1. A fresh cached answer: no request, no busy indication.
  const QString Cached = CachedJSON(Number);
  if (!Cached.trimmed().isEmpty()) {
    try {
      Result = TCustomerList::FromJSON(Cached);
    } catch (const std::exception &E) {
      Result = std::make_unique<TCustomerList>();
      Result->ErrorMessage = QString::fromUtf8(E.what());
    }
  } else {
    // 2. Ask, with the busy indication while it runs.
    const auto &S = CustomerQueryServices();
    const bool Progress = AShowProgress && S.Progress;
    if (Progress)
      S.Progress(true, QStringLiteral("%1 Mükellefliği Sorgulanıyor").arg(DocumentKindText(AKind)));
    // Its destructor ends the busy indication when the block is left, by an exception too, and so
    // before the error message of step 3 appears.
    struct TEnd {
      bool On;
      ~TEnd() {
        if (On && CustomerQueryServices().Progress)
          CustomerQueryServices().Progress(false, QString());
      }
    } End{Progress};
    Result = std::make_unique<TCustomerList>();
    if (!Number.isEmpty()) {
      try {
        // A copy, because the caller's integrator is const; its name is replaced by the code of
        // its kind, which is what QueryToJSON selects by.
        TIntegrator I = AIntegrator;
        I.IntegratorName = DkEGenelU::IntegratorCode(AIntegrator.IntegratorType);
        const QString Json = QueryToJSON(ADkGenel, Number, I);
        if (!Json.trimmed().isEmpty()) {
          Result = TCustomerList::FromJSON(Json);
          if (Result->ErrorMessage.trimmed().isEmpty())
            StoreJSON(Number, Json);
        }
      } catch (const std::exception &E) {
        Result = std::make_unique<TCustomerList>();
        Result->ErrorMessage = QString::fromUtf8(E.what());
      }
    }
  }
  // 3. The user sees an error.
  if (!Result->ErrorMessage.trimmed().isEmpty() && ADkGenel)
    ADkGenel->MesajBilgi(ADkGenel->_(QStringLiteral("Mükellef sorgulama işleminde bazı hatalar meydana geldi.")) +
                             QStringLiteral("\r\n") + Result->ErrorMessage,
                         1);
  return Result;
}

bool QueryCustomerToStrings(TDkGenelCmp *ADkGenel, int AKind, const QString &ANumber, bool AShowProgress,
                            bool AAddEmpty, TStrings *ATitles, TStrings *AAliases, const TIntegrator &AIntegrator) {
  const std::unique_ptr<TCustomerList> L = QueryCustomer(ADkGenel, AKind, ANumber, AShowProgress, AIntegrator);
  // FillStrings takes the aliases first, the reverse of this function's own parameters. After a
  // failed query both lists are empty or hold just the blank row.
  L->FillStrings(AAliases, ATitles, AAddEmpty);
  return true;
}

void QueryCustomerToRecord(TDkGenelCmp *ADkGenel, int AKind, const QString &ANumber, TCustomerListRec &ARecord,
                           bool AShowProgress, const TIntegrator &AIntegrator) {
  const std::unique_ptr<TCustomerList> L = QueryCustomer(ADkGenel, AKind, ANumber, AShowProgress, AIntegrator);
  L->CopyToRecord(ARecord);
}

} // namespace DkEStateCustomerQueryOtelU
