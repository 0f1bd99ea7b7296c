#pragma once
// The three integrators the hotel offers (DTP, EDM, İzibiz), each as the loopback
// services it has, answering a hotel invoice's send as that integrator does: the answer
// carries the posted document's own UUID and a number of the integrator's; a state query
// knows every document posted to it (also one whose answer was lost on the way back) and
// answers for an unknown one as that integrator answers. A test can lose the answers of
// the posts, break the state queries and hold a post's answer back.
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
#include <QTemporaryDir>

#include <memory>

namespace OtelEFaturaTest {

class TEntegrator {
public:
  using TCall = Testing::TLoopbackSoapServer::TCall;
  // AKind: the settings' ENTEGRATOR (1 DTP, 2 EDM, 3 İzibiz).
  explicit TEntegrator(int AKind) : Kind(AKind) {
    using Testing::TLoopbackSoapServer;
    switch (Kind) {
    case 1:
      Ana = std::make_unique<TLoopbackSoapServer>(TDkEFatura_DTP::ServiceNamespace());
      Ana->Reply("GetFormsAuthenticationTicket", Result("GetFormsAuthenticationTicket", "BILET-1"));
      for (const char *Op : {"SendEArchiveData", "SendEArchiveDataWithTemplateCode", "SendInvoiceData",
                             "SendInvoiceDataWithTemplateCode"}) {
        const QByteArray Name(Op);
        Ana->ReplyWith(QString::fromLatin1(Op), [Name](const TCall &C) {
          return Result(Name.constData(), Envelope(GonderilenUUID(1, C)));
        });
      }
      for (const char *Op : {"CheckInvoiceState", "CheckEArchiveInvoiceState"}) {
        const QByteArray Name(Op);
        const bool EArsiv = Name.contains("EArchive");
        Ana->ReplyWith(QString::fromLatin1(Op), [this, Name, EArsiv](const TCall &C) {
          const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(C);
          const Net::TSoapNode *U = N.Child(EArsiv ? QStringLiteral("InvoiceNumber") : QStringLiteral("UUID"));
          if (!U || !Biliyor(U->Text))
            return Result(Name.constData(), DTPUnknown());
          return Result(Name.constData(),
                        "<ServiceResult>Successful</ServiceResult><UUID>" + U->Text.toUtf8() + "</UUID><InvoiceId>" +
                            CIntegratorNo.toUtf8() + "</InvoiceId>" +
                            (EArsiv ? QByteArray("<InvoiceStatusCode>9987</InvoiceStatusCode><InvoiceStatusDescription>"
                                                "Onaylandı</InvoiceStatusDescription>")
                                   : QByteArray("<StatusCode>33</StatusCode><StatusDescription>Teslim edildi"
                                                "</StatusDescription>")));
        });
      }
      break;
    case 2: {
      Ana = std::make_unique<TLoopbackSoapServer>(TDkEFatura_EDM::ServiceNamespace(), Net::soap11);
      Ana->Wsdl("/EFaturaEDM/EFaturaEDM.svc?singleWsdl",
                TLoopbackSoapServer::WsdlText(QStringLiteral("EFaturaEDM"), QStringLiteral("EFaturaEDMPort"),
                                              Ana->Url(QStringLiteral("/EFaturaEDM/EFaturaEDM.svc"))));
      const QByteArray Ok = "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>";
      Ana->Reply("LoginRequest", Ok + "<SESSION_ID>OTURUM-1</SESSION_ID>");
      Ana->ReplyWith("SendInvoiceRequest", [Ok](const TCall &C) {
        return Ok + "<INVOICE UUID=\"" + GonderilenUUID(2, C).toUtf8() + "\" ID=\"" + CIntegratorNo.toUtf8() +
               "\"><HEADER><STATUS>LOAD - SUCCEED</STATUS><STATUS_DESCRIPTION>Kuyrukta</STATUS_DESCRIPTION>"
               "</HEADER></INVOICE>";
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
    }
    case 3: {
      Auth = std::make_unique<TLoopbackSoapServer>(TDkAuth_IZIBIZ::ServiceNamespace(), Net::soap11);
      Ana = std::make_unique<TLoopbackSoapServer>(TDkEFatura_IZIBIZ::ServiceNamespace(), Net::soap11);
      Arsiv = std::make_unique<TLoopbackSoapServer>(TDkEArsiv_IZIBIZ::ServiceNamespace(), Net::soap11);
      Wsdl(*Auth, "/AuthenticationWS?wsdl", "AuthenticationWS", "AuthenticationPort");
      Wsdl(*Ana, "/EFaturaOIB?wsdl", "EFaturaOIB", "EFaturaOIBPort");
      Wsdl(*Arsiv, "/EIArchiveWS/EFaturaArchive?wsdl", "EFaturaArchive", "EFaturaArchivePort");
      Auth->Reply("LoginRequest", "<SESSION_ID>IZ-OTURUM-1</SESSION_ID>");
      const QByteArray Ok = "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>";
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
    }
    default:
      break;
    }
  }

  QString Ad() const { return Kind == 1 ? QStringLiteral("DTP") : Kind == 2 ? QStringLiteral("EDM") : QStringLiteral("İzibiz"); }

  // The override files in the program folder AHome and the integrator in the settings.
  void Kur(const QString &AHome, TADConnection *AConnection) const {
    switch (Kind) {
    case 1:
      Dosya(AHome, "efatura_server.txt", "dtp=" + Ana->Url().toUtf8());
      break;
    case 2:
      Dosya(AHome, "efatura_server.txt", "EDM=" + Ana->Url(QStringLiteral("/EFaturaEDM/EFaturaEDM.svc?singleWsdl")).toUtf8());
      break;
    case 3:
      Dosya(AHome, "eauth_server.txt", "izibiz=" + Auth->Url(QStringLiteral("/AuthenticationWS?wsdl")).toUtf8());
      Dosya(AHome, "efatura_server.txt", "izibiz=" + Ana->Url(QStringLiteral("/EFaturaOIB?wsdl")).toUtf8());
      Dosya(AHome, "earsiv_server.txt",
            "izibiz=" + Arsiv->Url(QStringLiteral("/EIArchiveWS/EFaturaArchive?wsdl")).toUtf8());
      break;
    default:
      break;
    }
    AConnection->ExecSQL(QStringLiteral("UPDATE EFATURA_AYAR SET ENTEGRATOR=:K"), {Kind});
    if (AConnection->InTransaction())
      AConnection->Commit();
  }

  // The service that takes the posts of e-archive invoices.
  Testing::TLoopbackSoapServer &Gonderim() const { return Kind == 3 ? *Arsiv : *Ana; }
  QString GonderimIslemi() const {
    return Kind == 1 ? QStringLiteral("SendEArchiveData")
           : Kind == 2 ? QStringLiteral("SendInvoiceRequest")
                       : QStringLiteral("ArchiveInvoiceExtendedRequest");
  }
  // The service and operation of the e-archive state queries.
  Testing::TLoopbackSoapServer &Sorgu() const { return Kind == 3 ? *Arsiv : *Ana; }
  QString SorguIslemi() const {
    return Kind == 1   ? QStringLiteral("CheckEArchiveInvoiceState")
           : Kind == 2 ? QStringLiteral("GetInvoiceStatusRequest")
                       : QStringLiteral("GetEArchiveInvoiceStatusRequest");
  }
  // Every post of a document, in order.
  QList<TCall> Gonderimler() const {
    QList<TCall> R;
    for (const TCall &C : Gonderim().Calls())
      if (C.Operation == GonderimIslemi())
        R << C;
    return R;
  }
  int Sorgular() const { return int(Sorgu().Operations().count(SorguIslemi())); }
  // The posts are taken but their answers lost (the connection drops) until Cevapla().
  void CevabiKes() { Gonderim().Fail(GonderimIslemi(), Testing::TLoopbackSoapServer::fDrop); }
  // The state queries fail with a fault until Cevapla().
  void SorguyuBoz() {
    Sorgu().Fail(SorguIslemi(), Testing::TLoopbackSoapServer::fFault, QStringLiteral("Servis geçici olarak kapalı"));
  }
  void Cevapla() {
    Gonderim().Fail(GonderimIslemi(), Testing::TLoopbackSoapServer::fNone);
    Sorgu().Fail(SorguIslemi(), Testing::TLoopbackSoapServer::fNone);
  }

  // The UUID the document of a post carries.
  static QString GonderilenUUID(int AKind, const TCall &ACall) {
    const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(ACall, AKind == 1 ? Net::soap12 : Net::soap11);
    if (AKind == 1)
      return DocumentUUID(PostedDocument(ACall));
    if (AKind == 2) {
      const Net::TSoapNode *I = N.Child(QStringLiteral("INVOICE"));
      const Net::TSoapNode *C = I ? I->Child(QStringLiteral("CONTENT")) : nullptr;
      return C ? DocumentUUID(QString::fromUtf8(QByteArray::fromBase64(C->Text.toLatin1()))) : QString();
    }
    // İzibiz: the document zipped, as EStateUbl.xml.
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
    return DocumentUUID(QString::fromUtf8(ReadFile(Dir.path() + QStringLiteral("/EStateUbl.xml"))));
  }
  // The integrator knows the document: a post carried it.
  bool Biliyor(const QString &AUuid) const {
    if (AUuid.trimmed().isEmpty())
      return false;
    for (const TCall &C : Gonderimler())
      if (GonderilenUUID(Kind, C).compare(AUuid.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    return false;
  }

  const int Kind;
  std::unique_ptr<Testing::TLoopbackSoapServer> Ana, Auth, Arsiv;

private:
  static void Wsdl(Testing::TLoopbackSoapServer &S, const QByteArray &AWsdl, const char *AService, const char *APort) {
    const QString Path = QString::fromLatin1(AWsdl.left(AWsdl.indexOf('?')));
    S.Wsdl(AWsdl, Testing::TLoopbackSoapServer::WsdlText(QLatin1String(AService), QLatin1String(APort), S.Url(Path)));
  }
  static void Dosya(const QString &AHome, const char *AName, const QByteArray &AText) {
    QFile F(AHome + QLatin1String(AName));
    if (F.open(QIODevice::WriteOnly))
      F.write(AText);
  }
};

} // namespace OtelEFaturaTest
