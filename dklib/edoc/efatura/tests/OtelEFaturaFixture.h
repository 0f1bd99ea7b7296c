#pragma once
// A hotel database with one stay, its account and one invoice to send, the e-document
// settings pointing at a loopback DTP service, and the helpers the hotel builder's and
// sender's tests share: the document a send posted, read back from the recorded request,
// and its check against the UBL 2.1 schema.
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "platform/db/ADConnection.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace OtelEFaturaTest {

inline const QString CGuid = QStringLiteral("5F0C2B7A-1D3E-4A9B-8C6D-2E4F6A8B0C1D");
inline const QString CIntegratorNo = QStringLiteral("DTP2026000000077");
// A status text with a quote: stored as it came.
inline const QString CStatusText = QStringLiteral("Kuyruğa 'alındı'");

inline QByteArray Result(const char *AOperation, const QByteArray &AContent) {
  return "<" + QByteArray(AOperation) + "Result>" + AContent + "</" + QByteArray(AOperation) + "Result>";
}

inline QByteArray Envelope(const QString &AGuid = CGuid) {
  return "<ServiceResult>Successful</ServiceResult><Invoices><InvoiceStateResult>"
         "<ServiceResult>Successful</ServiceResult><UUID>" +
         AGuid.toUtf8() + "</UUID><InvoiceId>" + CIntegratorNo.toUtf8() +
         "</InvoiceId><StatusCode>25</StatusCode><StatusDescription>" + CStatusText.toUtf8() +
         "</StatusDescription></InvoiceStateResult></Invoices>";
}

inline QByteArray PdfInfo() {
  return "<ServiceResult>Successful</ServiceResult><UUID>" + CGuid.toUtf8() + "</UUID><InvoiceId>" +
         CIntegratorNo.toUtf8() + "</InvoiceId><StatusCode>33</StatusCode><StatusDescription>Teslim edildi"
         "</StatusDescription><ReturnValue>" + QByteArray("%PDF-1.4 otel").toBase64() + "</ReturnValue>";
}

// The UUID a UBL document carries ("" when none).
inline QString DocumentUUID(const QString &ADocument) {
  static const QRegularExpression Uuid(QStringLiteral("<cbc:UUID>\\s*([^<\\s]+)\\s*</cbc:UUID>"));
  const auto M = Uuid.match(ADocument);
  return M.hasMatch() ? M.captured(1) : QString();
}

// This DTP service knows the one document its answers name (CGuid); the integrators of
// OtelEntegratorFixture.h know every document posted to them.
inline bool DTPKnows(const QString &AUuid) {
  return AUuid.compare(CGuid, Qt::CaseInsensitive) == 0;
}

// A state answer of the DTP service for a UUID it does not know: a service-level error.
inline QByteArray DTPUnknown() {
  return "<ServiceResult>Error</ServiceResult><ErrorCode>1001</ErrorCode><ServiceResultDescription>Belge "
         "bulunamadı</ServiceResultDescription>";
}

inline void Replies(Testing::TLoopbackSoapServer &S, bool ARegistered = true) {
  S.Reply("GetFormsAuthenticationTicket", Result("GetFormsAuthenticationTicket", "BILET-1"));
  S.Reply("CheckCustomerTaxId",
          Result("CheckCustomerTaxId", "<ServiceResult>Successful</ServiceResult><CustomerInfoList><EInvoiceCustomerResult>"
                                       "<TaxIdOrPersonalId>9876543210</TaxIdOrPersonalId><IsExist>" +
                                           QByteArray(ARegistered ? "true" : "false") +
                                           "</IsExist></EInvoiceCustomerResult></CustomerInfoList>"));
  for (const char *Op : {"SendInvoiceData", "SendInvoiceDataWithTemplateCode", "SendEArchiveData",
                         "SendEArchiveDataWithTemplateCode"})
    S.Reply(Op, Result(Op, Envelope()));
  for (const char *Op : {"GetInvoicePDF", "GetEArchiveInvoice"})
    S.Reply(Op, Result(Op, PdfInfo()));
  S.ReplyWith("CheckInvoiceState", [](const Testing::TLoopbackSoapServer::TCall &C) {
    const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(C);
    const Net::TSoapNode *U = N.Child(QStringLiteral("UUID"));
    return Result("CheckInvoiceState",
                  U && DTPKnows(U->Text)
                      ? "<ServiceResult>Successful</ServiceResult><UUID>" + U->Text.toUtf8() + "</UUID><InvoiceId>" +
                            CIntegratorNo.toUtf8() +
                            "</InvoiceId><StatusCode>33</StatusCode><StatusDescription>Teslim edildi</StatusDescription>"
                      : DTPUnknown());
  });
  S.ReplyWith("CheckEArchiveInvoiceState", [](const Testing::TLoopbackSoapServer::TCall &C) {
    const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(C);
    const Net::TSoapNode *U = N.Child(QStringLiteral("InvoiceNumber"));
    return Result("CheckEArchiveInvoiceState",
                  U && DTPKnows(U->Text)
                      ? "<ServiceResult>Successful</ServiceResult><UUID>" + U->Text.toUtf8() + "</UUID><InvoiceId>" +
                            CIntegratorNo.toUtf8() +
                            "</InvoiceId><InvoiceStatusCode>9987</InvoiceStatusCode><InvoiceStatusDescription>"
                            "Onaylandı</InvoiceStatusDescription>"
                      : DTPUnknown());
  });
}

// The rows of one e-archive invoice (key 10) of stay 5 to account 7, and the settings of
// the DTP integrator, committed on AConnection.
inline void Satirlar(TADConnection *AConnection) {
  const auto Run = [AConnection](const char *ASql) {
    AConnection->ExecSQL(QString::fromUtf8(ASql));
    AConnection->Commit();
  };
  Run("UPDATE AYAR SET WEB='www.deniz.example', VERGIDAIRESI='Antalya', VERGINO='1234567890', "
      "TICARIUNVANI='Deniz Otelcilik A.Ş.', YETKILISI='Ali Veli Yılmaz', ILI='Antalya', ILCESI='Muratpaşa', "
      "TELEFON='02420000000', EMAIL='otel@deniz.example', ADR_CADDE='Sahil Cad.', ADR_BINA_NO='5', "
      "POSTA_KODU='07100', BANKA='TR12 0006 4000 0011 2345 6789 01', KONAKLAMA_VERGISI_KULLAN=0, PARASIMGE='TL' "
      "WHERE BLKODU=1");
  Run("INSERT INTO EFATURA_AYAR (BLKODU, ENTEGRATOR, FIRMA_KODU, WS_USER, WS_PWD, FATURA_NO_GUNCELLE) "
      "VALUES (1, 1, 'FIRMA1', 'otel', ENDECRYPT('Gizli-42', 8), 0)");
  Run("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI, VERGI_DR, VERGI_NO, IL, ILCE, ULKESI, EMAIL, "
      "EFATURA_KULLAN, EFATURA_ADR_CADDE, ADRES, KAMU_KURUMU) VALUES (7, 'C7', 'Ayşe', 'Kaya', 'Kaya Turizm Ltd.', "
      "'Konak', '9876543210', 'İzmir', 'Konak', 'Türkiye', 'ayse@kaya.example', 2, 'Liman Cad. 3', "
      "'Liman Cad. 3 Konak İzmir', 0)");
  Run("INSERT INTO REZERVASYON (BLRZKODU) VALUES (5)");
  Run("INSERT INTO RZFATURA (BLKODU, BLRZKODU, BLCRKODU, FATURANO, FATURATARIHI, FATURASAATI, FATURA_KALEMI, "
      "MIKTAR, FIYAT, ARATOPLAM, KDV_ORAN, KDV_TUTARI, TOPLAMTUTAR, KV_TUTARI, VERGINO, TICARIUNVAN, EFATURA_KULLAN, "
      "EFATURA_TURU, EFATURA_SENARYO, EFATURA_GONDTIPI, EFATURA_TIPI, EFATURA_DURUM) VALUES (10, 5, 7, "
      "'OTL2026000000010', '2026-12-18', '14:30:00', 'Konaklama Ücreti', 2, 500, 1000, 10, 100, 1100, 0, "
      "'9876543210', 'Kaya Turizm Ltd.', 1, 2, 1, 2, 'SATIS', 1)");
}

inline QByteArray ReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The UBL document of a recorded send (its InvoiceRawData).
inline QString PostedDocument(const Testing::TLoopbackSoapServer::TCall &ACall) {
  const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(ACall);
  const Net::TSoapNode *Raw = N.Child(QStringLiteral("InvoiceRawData"));
  return Raw ? QString::fromUtf8(QByteArray::fromBase64(Raw->Text.toLatin1())) : QString();
}

inline QString SchemaFolder() {
  const QString Set = qEnvironmentVariable("UBL_SCHEMA_DIR");
  return QDir::cleanPath(Set.isEmpty() ? Testing::SourceDir() + QStringLiteral("/../shared/ubl-2.1") : Set) +
         QStringLiteral("/xsd/maindoc/");
}

// xmllint's errors for a DTP document against UBL-Invoice-2.1.xsd: the signature's place
// holds a placeholder element; DTP's cbc:Withholding and cac:Options, which the schema does
// not know, are first asserted and then removed.
inline QStringList SchemaErrors(const QString &ADocument) {
  QString T = ADocument;
  EXPECT_TRUE(T.contains(QStringLiteral("<cbc:Withholding>false</cbc:Withholding>")));
  EXPECT_TRUE(T.contains(QStringLiteral("<cac:Options>")));
  T.remove(QRegularExpression(QStringLiteral("<cbc:Withholding>false</cbc:Withholding>\\s*")));
  T.remove(QRegularExpression(QStringLiteral("<cac:Options>.*</cac:Options>\\s*"),
                              QRegularExpression::DotMatchesEverythingOption));
  T.replace(QRegularExpression(QStringLiteral("<ext:ExtensionContent\\s*/>|<ext:ExtensionContent>\\s*</ext:ExtensionContent>")),
            QStringLiteral("<ext:ExtensionContent><ph:Imza xmlns:ph=\"urn:example:placeholder\"/></ext:ExtensionContent>"));
  const QString File = Testing::Home() + QStringLiteral("dogrula.xml");
  QFile F(File);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(T.toUtf8());
  F.close();
  QProcess P;
  P.start(QStringLiteral("xmllint"),
          {QStringLiteral("--noout"), QStringLiteral("--schema"), SchemaFolder() + QStringLiteral("UBL-Invoice-2.1.xsd"), File});
  EXPECT_TRUE(P.waitForFinished(120000));
  const QString Err = QString::fromUtf8(P.readAllStandardError());
  EXPECT_TRUE(P.exitCode() == 0 || P.exitCode() == 3) << Err.toStdString();
  QStringList Lines;
  for (const QString &L : Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!L.endsWith(QLatin1String(" validates")) && !L.endsWith(QLatin1String(" fails to validate")))
      Lines << L;
  return Lines;
}

inline bool HaveSchemaTools(std::string &AWhy) {
  if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
    AWhy = "xmllint is not installed (scripts/install-deps.sh installs it)";
    return false;
  }
  if (!QFile::exists(SchemaFolder() + QStringLiteral("UBL-Invoice-2.1.xsd"))) {
    AWhy = "the OASIS UBL 2.1 schemas are not in " + SchemaFolder().toStdString() + " (name their folder in UBL_SCHEMA_DIR)";
    return false;
  }
  return true;
}

// The hotel database with the rows of one e-archive invoice (key 10) of stay 5 to
// account 7, and the settings of the DTP integrator.
class THotel : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    Db = Testing::HotelDatabase();
    Con = Testing::OpenConnection(Db);
    Replies(Server);
    QFile F(Testing::Home() + QStringLiteral("efatura_server.txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(("dtp=" + Server.Url()).toUtf8());
    F.close();
    Satirlar(Con.get());
  }
  void Run(const char *ASql, const QVariantList &AParams = {}) { Run(QString::fromUtf8(ASql), AParams); }
  void Run(const QString &ASql, const QVariantList &AParams = {}) {
    Con->ExecSQL(ASql, AParams);
    Con->Commit();
  }
  QVariant Value(const QString &ASql) { return Genel.SQLCalistir1(Con.get(), ASql, QVariant(), true); }
  QVariant Column(const char *AColumn, qint64 AKey = 10) {
    return Value(QStringLiteral("SELECT %1 FROM RZFATURA WHERE BLKODU=%2").arg(QString::fromLatin1(AColumn)).arg(AKey));
  }
  QList<Testing::TLoopbackSoapServer::TCall> Sends() const {
    QList<Testing::TLoopbackSoapServer::TCall> R;
    for (const auto &C : Server.Calls())
      if (C.Operation.startsWith(QLatin1String("Send")))
        R << C;
    return R;
  }

  Testing::TLoopbackSoapServer Server{TDkEFatura_DTP::ServiceNamespace()};
  QString Db;
  std::unique_ptr<TDkAdConnection> Con;
  TDkZenvaraGenelCmp Genel;
};

} // namespace OtelEFaturaTest
