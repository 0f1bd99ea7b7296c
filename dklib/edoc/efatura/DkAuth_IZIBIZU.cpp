#include "dklib/edoc/efatura/DkAuth_IZIBIZU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEIrsaliyeTypeConverterU.h"
#include "dklib/edoc/efatura/DkEIrsaliyeU.h"
#include "dklib/edoc/efatura/DkIZIBIZ_GenelU.h"
#include "platform/net/PeerLimits.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

#ifndef MISAFIRA_IZIBIZ_AUTH_NAMESPACE
#error "MISAFIRA_IZIBIZ_AUTH_NAMESPACE (the İzibiz authentication service's namespace) is a setting of the build"
#endif

using namespace DkEFaturaTypeConverter_IZIBIZU;
using namespace DkIZIBIZ_GenelU;
using Net::TSoapNode;

namespace {
const QString CIzibizLoginFailed =
    QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");

// The users of the extracted list: each child of the root with its child elements' texts
// (the texts of anything inside them included). A list nested deeper than a peer's XML
// may be is refused; it is read in one pass, without recursion.
QList<TIzibizGibUser> ReadUsersFile(const QString &AFile) {
  QFile F(AFile);
  if (!F.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("\"%1\" dosyası okunamadı.").arg(AFile));
  QXmlStreamReader R(&F);
  QList<TIzibizGibUser> L;
  int Depth = 0;
  TIzibizGibUser U;
  QString Name, Text;
  while (!R.atEnd()) {
    R.readNext();
    if (R.isDTD())
      throw Exception(QStringLiteral("\"%1\" dosyası okunamadı.").arg(AFile));
    if (R.isStartElement()) {
      if (++Depth > Net::CPeerXmlMaxDepth)
        throw Exception(Net::PeerTooDeepText(QStringLiteral("\"%1\" dosyası").arg(AFile)));
      if (Depth == 2) {
        U = TIzibizGibUser();
      } else if (Depth == 3) {
        Name = R.name().toString();
        Text.clear();
      }
    } else if (R.isCharacters() && Depth >= 3) {
      Text += R.text();
    } else if (R.isEndElement()) {
      if (Depth == 3) {
        if (Name == QLatin1String("IDENTIFIER")) U.IDENTIFIER = Text;
        else if (Name == QLatin1String("ALIAS")) U.ALIAS = Text;
        else if (Name == QLatin1String("TITLE")) U.TITLE = Text;
        else if (Name == QLatin1String("REGISTER_TIME")) U.REGISTER_TIME = Text;
        else if (Name == QLatin1String("UNIT")) U.UNIT = Text;
        else if (Name == QLatin1String("ALIAS_CREATION_TIME")) U.ALIAS_CREATION_TIME = Text;
        else if (Name == QLatin1String("DELETED")) U.DELETED = Text;
      } else if (Depth == 2) {
        L << U;
      }
      --Depth;
    }
  }
  if (R.hasError())
    throw Exception(QStringLiteral("\"%1\" dosyası okunamadı: %2").arg(AFile, R.errorString()));
  return L;
}
} // namespace

TDkAuth_IZIBIZ::TDkAuth_IZIBIZ(TComponent *AOwner) : TComponent(AOwner), HttpRio1(std::make_unique<Net::THTTPRIO>()) {
  HttpRio1->RequestMasks = {QStringLiteral("PASSWORD"), QStringLiteral("SESSION_ID")};
  HttpRio1->ResponseMasks = {QStringLiteral("SESSION_ID")};
}

TDkAuth_IZIBIZ::~TDkAuth_IZIBIZ() { DisConnect(); }

QString TDkAuth_IZIBIZ::ServiceNamespace() { return QStringLiteral(MISAFIRA_IZIBIZ_AUTH_NAMESPACE); }

QString TDkAuth_IZIBIZ::GetMukellefTypeToStr(TMukellefType AMukellefType) {
  return AMukellefType == mtIrsaliye ? QStringLiteral("DESPATCHADVICE") : QStringLiteral("INVOICE");
}

TSoapNode TDkAuth_IZIBIZ::Send(TSoapNode ARequest) {
  if (!FService)
    throw Exception(QStringLiteral("e-Fatura sunucusuna bağlanılmadan işlem yapılamaz."));
  SetLogFiles(*HttpRio1, QStringLiteral("EAuth_Request.xml"), QStringLiteral("EAuth_Response.xml"));
  return HttpRio1->Call(QString(), ARequest);
}

bool TDkAuth_IZIBIZ::Connect(bool aShowError) {
  FActive = false;
  LgnRespSESSION_ID.clear();
  try {
    HttpRio1->URL = ServiceAddress(DkEGenelU::skEAuth, QStringLiteral("/AuthenticationWS?wsdl"),
                                   QStringLiteral("AuthenticationWS"), QStringLiteral("AuthenticationPort"));
    FService = true;
    TSoapNode R(ServiceNamespace(), QStringLiteral("LoginRequest"));
    R.Children.append(REQUEST_HEADER);
    R.Add(QString(), QStringLiteral("USER_NAME"), UserName);
    R.Add(QString(), QStringLiteral("PASSWORD"), Password);
    DkEGenelU::SetServiceTimeouts(true, *HttpRio1, DkEGenelU::IT_IZIBIZ);
    const TSoapNode A = Send(R);
    DkEGenelU::SetServiceTimeouts(false, *HttpRio1, DkEGenelU::IT_IZIBIZ);
    const TSoapNode *S = A.Child(QStringLiteral("SESSION_ID"));
    LgnRespSESSION_ID = S ? S->Text : QString();
  } catch (...) {
  }
  if (!LgnRespSESSION_ID.isEmpty())
    Ticket = LgnRespSESSION_ID;
  if (!REQUEST_HEADER.Children.isEmpty())
    REQUEST_HEADER.Children.first().Text = Ticket;
  // Active only when this login gave a session (not on an earlier one).
  FActive = !LgnRespSESSION_ID.isEmpty() && FService;
  if (!FActive && aShowError)
    throw Exception(CIzibizLoginFailed);
  return FActive;
}

void TDkAuth_IZIBIZ::DisConnect() {
  FService = false;
  FActive = false;
}

bool TDkAuth_IZIBIZ::CheckCustomer(TMukellefType AMukellefType, const QString &aTaxID, std::unique_ptr<TObject> &aResult) {
  int Repeats = 0;
  for (;;) {
    TSoapNode R(ServiceNamespace(), QStringLiteral("CheckUserRequest"));
    R.Children.append(REQUEST_HEADER);
    R.Add(QString(), QStringLiteral("USER")).Add(QString(), QStringLiteral("IDENTIFIER"), aTaxID);
    R.Add(QString(), QStringLiteral("DOCUMENT_TYPE"), GetMukellefTypeToStr(AMukellefType));
    const TSoapNode A = Send(R);
    if (CheckFault(ErrorOf(A), [this] { DisConnect(); }, [this](bool S) { return Connect(S); }, Repeats))
      continue;
    const QList<TIzibizGibUser> Users = ReadIzibizGibUsers(A);
    if (AMukellefType == mtIrsaliye)
      aResult = DkEIrsaliyeTypeConverterU::IzibizToDespatchCustomerList(Users);
    else
      aResult = IzibizToCustomerList(Users);
    return !Users.isEmpty();
  }
}

std::unique_ptr<TObject> TDkAuth_IZIBIZ::GetCustomerList2(TMukellefType AMukellefType, TDateTime aStartDate,
                                                          TDateTime) {
  int Repeats = 0;
  for (;;) {
    // 1. The changes from one day before the start.
    TSoapNode R(ServiceNamespace(), QStringLiteral("GetGibUserListRequest"));
    R.Children.append(REQUEST_HEADER);
    R.Add(QString(), QStringLiteral("DOCUMENT_TYPE"), GetMukellefTypeToStr(AMukellefType));
    R.Add(QString(), QStringLiteral("REGISTER_TIME_START"),
          DateTimeToQDateTime(aStartDate - 1).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    R.Add(QString(), QStringLiteral("ALIAS_TYPE"), QStringLiteral("PK"));
    // The list since a long past date is the one answer larger than any other.
    HttpRio1->MaxResponseSize = Net::CPeerListAnswerMaxSize;
    TSoapNode A;
    try {
      A = Send(R);
    } catch (...) {
      HttpRio1->MaxResponseSize = Net::CPeerAnswerMaxSize;
      throw;
    }
    HttpRio1->MaxResponseSize = Net::CPeerAnswerMaxSize;
    if (CheckFault(ErrorOf(A), [this] { DisConnect(); }, [this](bool S) { return Connect(S); }, Repeats))
      continue;
    // 2. The zip of the list, extracted in the temporary folder.
    const QString T = DkEGenelU::TempFolder();
    QFile::remove(T + QStringLiteral("users"));
    const QString Zip = T + GetMukellefTypeToStr(AMukellefType) + QStringLiteral(".zip");
    const TSoapNode *Content = A.Child(QStringLiteral("CONTENT"));
    DkEGenelU::BytesToFile(QByteArray::fromBase64(Content ? Content->Text.toLatin1() : QByteArray()), Zip);
    DkEGenelU::UnzipToFolder(Zip, T, nullptr, Net::CPeerListMaxSize);
    const QList<TIzibizGibUser> Users = ReadUsersFile(T + QStringLiteral("users"));
    // 3. Deleted and inserted users.
    if (AMukellefType == mtIrsaliye) {
      auto L = std::make_unique<DkEI_EDespatchCustomerListUpdate>();
      for (const TIzibizGibUser &U : Users)
        (U.DELETED == QLatin1String("Y") ? L->DeletedList : L->InsertedList).push_back(DkEIrsaliyeTypeConverterU::IzibizToDespatchCustomer(U));
      return L;
    }
    auto L = std::make_unique<DkEF_EInvoiceCustomerListUpdate>();
    for (const TIzibizGibUser &U : Users)
      (U.DELETED == QLatin1String("Y") ? L->DeletedList : L->InsertedList).push_back(IzibizToCustomer(U));
    return L;
  }
}
