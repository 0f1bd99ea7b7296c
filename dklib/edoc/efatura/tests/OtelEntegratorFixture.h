#pragma once
// The three integrators the hotel offers (DTP, EDM, İzibiz), each as the loopback
// services it has, answering as that integrator does: a login, the registered-user check
// (buyer 9876543210 is one), and the post of an e-invoice or an e-archive invoice, whose
// answer carries the posted document's own UUID and a number of the integrator's; a state
// query knows every document posted to it (also one whose answer was lost on the way
// back) and answers for an unknown one as that integrator answers. A test can lose the
// answers of the posts, break the state queries and hold a post's answer back, and reads
// every posted document back.
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkAuth_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEArsiv_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/DkEFatura_EDMU.h"
#include "dklib/edoc/efatura/DkEFatura_IZIBIZU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"
#include "platform/db/ADConnection.h"
#include "testing/LoopbackSoapServer.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace OtelEFaturaTest {

class TEntegrator {
public:
  using TCall = Testing::TLoopbackSoapServer::TCall;
  // AKind: the settings' ENTEGRATOR (1 DTP, 2 EDM, 3 İzibiz).
  explicit TEntegrator(int AKind) : Kind(AKind) {
    using Testing::TLoopbackSoapServer;
    const QByteArray Ok = "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>";
    const QByteArray Kayitli = "<USER><IDENTIFIER>9876543210</IDENTIFIER><ALIAS>urn:mail:defaultpk@kaya.example"
                               "</ALIAS><TITLE>Kaya Turizm</TITLE></USER>";
    switch (Kind) {
    case 1:
      Ana = std::make_unique<TLoopbackSoapServer>(TDkEFatura_DTP::ServiceNamespace());
      Ana->Reply("GetFormsAuthenticationTicket", Result("GetFormsAuthenticationTicket", "BILET-1"));
      Ana->Reply("CheckCustomerTaxId", DTPCustomer(true));
      for (const char *Op : {"SendEArchiveData", "SendEArchiveDataWithTemplateCode", "SendInvoiceData",
                             "SendInvoiceDataWithTemplateCode"})
        Ana->ReplyWith(QString::fromLatin1(Op),
                       [this, Op](const TCall &C) { return Result(Op, Envelope(GonderilenUUID(C), DurumMetni)); });
      DTPStateReplies(*Ana, [this](const QString &AUuid) { return Biliyor(AUuid); });
      break;
    case 2:
      Ana = std::make_unique<TLoopbackSoapServer>(TDkEFatura_EDM::ServiceNamespace(), Net::soap11);
      Wsdl(*Ana, CEdmWsdl, "EFaturaEDM", "EFaturaEDMPort");
      Ana->Reply("LoginRequest", Ok + "<SESSION_ID>OTURUM-1</SESSION_ID>");
      Ana->Reply("CheckUserRequest", Kayitli);
      Ana->ReplyWith("SendInvoiceRequest", [this, Ok](const TCall &C) {
        return Ok + "<INVOICE UUID=\"" + GonderilenUUID(C).toUtf8() + "\" ID=\"" + CIntegratorNo.toUtf8() +
               "\"><HEADER><STATUS>LOAD - SUCCEED</STATUS><STATUS_DESCRIPTION>" + DurumMetni.toHtmlEscaped().toUtf8() +
               "</STATUS_DESCRIPTION></HEADER></INVOICE>";
      });
      Ana->ReplyWith("GetInvoiceStatusRequest", [this, Ok](const TCall &C) {
        const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(C, Net::soap11);
        const Net::TSoapNode *I = N.Child(QStringLiteral("INVOICE"));
        const QString U = I ? I->Attribute(QString(), QStringLiteral("UUID")) : QString();
        if (!Biliyor(U))
          return Ok; // no INVOICE_STATUS: nothing known of it
        return Ok + "<INVOICE_STATUS UUID=\"" + U.toUtf8() + "\" ID=\"" + CIntegratorNo.toUtf8() +
               "\"><STATUS>SEND - SUCCEED</STATUS></INVOICE_STATUS>";
      });
      break;
    case 3:
      Auth = std::make_unique<TLoopbackSoapServer>(TDkAuth_IZIBIZ::ServiceNamespace(), Net::soap11);
      Ana = std::make_unique<TLoopbackSoapServer>(TDkEFatura_IZIBIZ::ServiceNamespace(), Net::soap11);
      Arsiv = std::make_unique<TLoopbackSoapServer>(TDkEArsiv_IZIBIZ::ServiceNamespace(), Net::soap11);
      Wsdl(*Auth, CIzibizAuthWsdl, "AuthenticationWS", "AuthenticationPort");
      Wsdl(*Ana, CIzibizInvoiceWsdl, "EFaturaOIB", "EFaturaOIBPort");
      Wsdl(*Arsiv, CIzibizArchiveWsdl, "EFaturaArchive", "EFaturaArchivePort");
      Auth->Reply("LoginRequest", "<SESSION_ID>IZ-OTURUM-1</SESSION_ID>");
      Auth->Reply("CheckUserRequest", Kayitli);
      Ana->Reply("SendInvoiceRequest", Ok + "<INVOICE_ID>" + CIntegratorNo.toUtf8() + "</INVOICE_ID>");
      Arsiv->Reply("ArchiveInvoiceExtendedRequest", Ok + "<INVOICE_ID>" + CIntegratorNo.toUtf8() + "</INVOICE_ID>");
      Arsiv->ReplyWith("GetEArchiveInvoiceStatusRequest", [this, Ok](const TCall &C) {
        const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(C, Net::soap11);
        const Net::TSoapNode *U = N.Child(QStringLiteral("UUID"));
        if (!U || !Biliyor(U->Text))
          return Ok; // no INVOICE: nothing known of it
        return Ok + "<INVOICE><HEADER><UUID>" + U->Text.toUtf8() + "</UUID><INVOICE_ID>" + CIntegratorNo.toUtf8() +
               "</INVOICE_ID><STATUS>130</STATUS></HEADER></INVOICE>";
      });
      break;
    default:
      break;
    }
  }
  // Its services' answers hold this object.
  TEntegrator(const TEntegrator &) = delete;
  TEntegrator &operator=(const TEntegrator &) = delete;

  QString Ad() const { return Kind == 1 ? QStringLiteral("DTP") : Kind == 2 ? QStringLiteral("EDM") : QStringLiteral("İzibiz"); }

  // The override files in the program folder AHome, naming the services of the integrators.
  static void Dosyalar(const QString &AHome, std::initializer_list<const TEntegrator *> AEntegratorler) {
    QMap<QString, QByteArray> Dosya;
    for (const TEntegrator *E : AEntegratorler)
      switch (E->Kind) {
      case 1:
        Dosya[QStringLiteral("efatura_server.txt")] += "dtp=" + E->Ana->Url().toUtf8() + "\n";
        break;
      case 2:
        Dosya[QStringLiteral("efatura_server.txt")] += "EDM=" + E->Ana->Url(QLatin1String(CEdmWsdl)).toUtf8() + "\n";
        break;
      case 3:
        Dosya[QStringLiteral("eauth_server.txt")] += "izibiz=" + E->Auth->Url(QLatin1String(CIzibizAuthWsdl)).toUtf8() + "\n";
        Dosya[QStringLiteral("efatura_server.txt")] +=
            "izibiz=" + E->Ana->Url(QLatin1String(CIzibizInvoiceWsdl)).toUtf8() + "\n";
        Dosya[QStringLiteral("earsiv_server.txt")] +=
            "izibiz=" + E->Arsiv->Url(QLatin1String(CIzibizArchiveWsdl)).toUtf8() + "\n";
        break;
      default:
        break;
      }
    for (auto It = Dosya.cbegin(); It != Dosya.cend(); ++It) {
      QFile F(AHome + It.key());
      EXPECT_TRUE(F.open(QIODevice::WriteOnly)) << F.fileName().toStdString();
      F.write(It.value());
    }
  }
  // This integrator's override files in the program folder AHome and the integrator in
  // the settings.
  void Kur(const QString &AHome, TADConnection *AConnection) const {
    Dosyalar(AHome, {this});
    AConnection->ExecSQL(QStringLiteral("UPDATE EFATURA_AYAR SET ENTEGRATOR=:K"), {Kind});
    if (AConnection->InTransaction())
      AConnection->Commit();
  }

  // The service and operation that take the posts of e-archive invoices (AEArsiv) or of
  // e-invoices.
  Testing::TLoopbackSoapServer &Gonderim(bool AEArsiv = true) const { return Kind == 3 && AEArsiv ? *Arsiv : *Ana; }
  QString GonderimIslemi(bool AEArsiv = true) const {
    switch (Kind) {
    case 1:
      return AEArsiv ? QStringLiteral("SendEArchiveData") : QStringLiteral("SendInvoiceData");
    case 2:
      return QStringLiteral("SendInvoiceRequest");
    default:
      return AEArsiv ? QStringLiteral("ArchiveInvoiceExtendedRequest") : QStringLiteral("SendInvoiceRequest");
    }
  }
  // The service and operation of the e-archive state queries.
  Testing::TLoopbackSoapServer &Sorgu() const { return Kind == 3 ? *Arsiv : *Ana; }
  QString SorguIslemi() const {
    return Kind == 1   ? QStringLiteral("CheckEArchiveInvoiceState")
           : Kind == 2 ? QStringLiteral("GetInvoiceStatusRequest")
                       : QStringLiteral("GetEArchiveInvoiceStatusRequest");
  }
  // Every post of an e-archive invoice (AEArsiv) or an e-invoice, in order. EDM takes both
  // by one operation: its header tells them apart.
  QList<TCall> Gonderimler(bool AEArsiv = true) const {
    QList<TCall> R;
    for (const TCall &C : Gonderim(AEArsiv).Calls())
      if (C.Operation == GonderimIslemi(AEArsiv) && (Kind != 2 || EDMEArsiv(C) == AEArsiv))
        R << C;
    return R;
  }
  int Sorgular() const { return int(Sorgu().Operations().count(SorguIslemi())); }
  // The posts of e-archive invoices are taken but their answers lost (the connection
  // drops) until Cevapla().
  void CevabiKes() { Gonderim().Fail(GonderimIslemi(), Testing::TLoopbackSoapServer::fDrop); }
  // The state queries fail with a fault until Cevapla().
  void SorguyuBoz() {
    Sorgu().Fail(SorguIslemi(), Testing::TLoopbackSoapServer::fFault, QStringLiteral("Servis geçici olarak kapalı"));
  }
  void Cevapla() {
    Gonderim().Fail(GonderimIslemi(), Testing::TLoopbackSoapServer::fNone);
    Sorgu().Fail(SorguIslemi(), Testing::TLoopbackSoapServer::fNone);
  }

  // The UBL document a post carried ("" when none): DTP's InvoiceRawData, EDM's and
  // İzibiz's e-invoice CONTENT, İzibiz's e-archive invoice zipped as EStateUbl.xml.
  QString Belge(const TCall &ACall) const {
    if (Kind == 1)
      return PostedDocument(ACall);
    const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(ACall, Net::soap11);
    if (Kind == 2 || ACall.Operation == QLatin1String("SendInvoiceRequest")) {
      const Net::TSoapNode *I = N.Child(QStringLiteral("INVOICE"));
      const Net::TSoapNode *C = I ? I->Child(QStringLiteral("CONTENT")) : nullptr;
      return C ? QString::fromUtf8(QByteArray::fromBase64(C->Text.toLatin1())) : QString();
    }
    const Net::TSoapNode *P = N.Child(QStringLiteral("ArchiveInvoiceExtendedContent"));
    P = P ? P->Child(QStringLiteral("INVOICE_PROPERTIES")) : nullptr;
    P = P ? P->Child(QStringLiteral("INVOICE_CONTENT")) : nullptr;
    if (!P)
      return QString();
    QTemporaryDir Dir;
    const QString Zip = Dir.path() + QStringLiteral("/belge.zip");
    {
      QFile F(Zip);
      if (!F.open(QIODevice::WriteOnly))
        return QString();
      F.write(QByteArray::fromBase64(P->Text.toLatin1()));
    }
    try {
      DkEGenelU::UnzipToFolder(Zip, Dir.path() + QStringLiteral("/"));
    } catch (...) {
      return QString();
    }
    return QString::fromUtf8(ReadFile(Dir.path() + QStringLiteral("/EStateUbl.xml")));
  }
  // The UUID the document of a post carries.
  QString GonderilenUUID(const TCall &ACall) const { return DocumentUUID(Belge(ACall)); }
  // The document of the last post of an e-archive invoice (AEArsiv) or an e-invoice ("" when
  // there was none).
  QString SonBelge(bool AEArsiv) const {
    const QList<TCall> P = Gonderimler(AEArsiv);
    return P.isEmpty() ? QString() : Belge(P.last());
  }
  // The integrator knows the document: a post carried it.
  bool Biliyor(const QString &AUuid) const {
    if (AUuid.trimmed().isEmpty())
      return false;
    for (bool EArsiv : {true, false})
      for (const TCall &C : Gonderimler(EArsiv))
        if (GonderilenUUID(C).compare(AUuid.trimmed(), Qt::CaseInsensitive) == 0)
          return true;
    return false;
  }

  const int Kind;
  // The status text of the answers to a post (DTP's and EDM's; İzibiz's answer has none).
  QString DurumMetni = Kind == 2 ? QStringLiteral("Kuyrukta") : CStatusText;
  std::unique_ptr<Testing::TLoopbackSoapServer> Ana, Auth, Arsiv;

private:
  static constexpr const char *CEdmWsdl = "/EFaturaEDM/EFaturaEDM.svc?singleWsdl";
  static constexpr const char *CIzibizAuthWsdl = "/AuthenticationWS?wsdl";
  static constexpr const char *CIzibizInvoiceWsdl = "/EFaturaOIB?wsdl";
  static constexpr const char *CIzibizArchiveWsdl = "/EIArchiveWS/EFaturaArchive?wsdl";
  // EDM's header: an e-archive invoice.
  static bool EDMEArsiv(const TCall &ACall) {
    const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(ACall, Net::soap11);
    const Net::TSoapNode *I = N.Child(QStringLiteral("INVOICE"));
    const Net::TSoapNode *H = I ? I->Child(QStringLiteral("HEADER")) : nullptr;
    const Net::TSoapNode *E = H ? H->Child(QStringLiteral("EARCHIVE")) : nullptr;
    return E && E->Text == QLatin1String("true");
  }
  static void Wsdl(Testing::TLoopbackSoapServer &S, const char *AWsdl, const char *AService, const char *APort) {
    const QByteArray W(AWsdl);
    const QString Path = QString::fromLatin1(W.left(W.indexOf('?')));
    S.Wsdl(W, Testing::TLoopbackSoapServer::WsdlText(QLatin1String(AService), QLatin1String(APort), S.Url(Path)));
  }
};

} // namespace OtelEFaturaTest
