#pragma once
// A hotel database with one stay, its account and one invoice to send, the e-document
// settings pointing at a loopback DTP service, and the helpers the hotel builder's and
// sender's tests share: the DTP service's answers, the document a send to it posted, read
// back from the recorded request, a document's check against the UBL 2.1 schema and its
// totals added up.
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/EStatetSender_OtelU.h"
#include "platform/db/ADConnection.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>

#include <gtest/gtest.h>

namespace OtelEFaturaTest {

inline const QString CGuid = QStringLiteral("5F0C2B7A-1D3E-4A9B-8C6D-2E4F6A8B0C1D");
inline const QString CIntegratorNo = QStringLiteral("DTP2026000000077");
// A status text with a quote: stored as it came.
inline const QString CStatusText = QStringLiteral("Kuyruğa 'alındı'");

inline QByteArray Result(const char *AOperation, const QByteArray &AContent) {
  return "<" + QByteArray(AOperation) + "Result>" + AContent + "</" + QByteArray(AOperation) + "Result>";
}

inline QByteArray Envelope(const QString &AGuid = CGuid, const QString &AStatusText = CStatusText) {
  return "<ServiceResult>Successful</ServiceResult><Invoices><InvoiceStateResult>"
         "<ServiceResult>Successful</ServiceResult><UUID>" +
         AGuid.toUtf8() + "</UUID><InvoiceId>" + CIntegratorNo.toUtf8() +
         "</InvoiceId><StatusCode>25</StatusCode><StatusDescription>" + AStatusText.toHtmlEscaped().toUtf8() +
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

// The DTP service's answer to the registered-user check of buyer 9876543210.
inline QByteArray DTPCustomer(bool ARegistered) {
  return Result("CheckCustomerTaxId", "<ServiceResult>Successful</ServiceResult><CustomerInfoList><EInvoiceCustomerResult>"
                                      "<TaxIdOrPersonalId>9876543210</TaxIdOrPersonalId><IsExist>" +
                                          QByteArray(ARegistered ? "true" : "false") +
                                          "</IsExist></EInvoiceCustomerResult></CustomerInfoList>");
}

// The DTP service's state queries of an e-invoice (by its UUID) and of an e-archive
// invoice (by its UUID as InvoiceNumber): for a document AKnows, its state, else DTPUnknown.
inline void DTPStateReplies(Testing::TLoopbackSoapServer &S, std::function<bool(const QString &AUuid)> AKnows) {
  for (const char *Op : {"CheckInvoiceState", "CheckEArchiveInvoiceState"}) {
    const bool EArchive = QByteArray(Op).contains("EArchive");
    S.ReplyWith(QString::fromLatin1(Op), [Op, EArchive, AKnows](const Testing::TLoopbackSoapServer::TCall &C) {
      const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(C);
      const Net::TSoapNode *U = N.Child(EArchive ? QStringLiteral("InvoiceNumber") : QStringLiteral("UUID"));
      if (!U || !AKnows(U->Text))
        return Result(Op, DTPUnknown());
      return Result(Op, "<ServiceResult>Successful</ServiceResult><UUID>" + U->Text.toUtf8() + "</UUID><InvoiceId>" +
                            CIntegratorNo.toUtf8() + "</InvoiceId>" +
                            (EArchive ? QByteArray("<InvoiceStatusCode>9987</InvoiceStatusCode><InvoiceStatusDescription>"
                                                   "Onaylandı</InvoiceStatusDescription>")
                                      : QByteArray("<StatusCode>33</StatusCode><StatusDescription>Teslim edildi"
                                                   "</StatusDescription>")));
    });
  }
}

inline void Replies(Testing::TLoopbackSoapServer &S, bool ARegistered = true) {
  S.Reply("GetFormsAuthenticationTicket", Result("GetFormsAuthenticationTicket", "BILET-1"));
  S.Reply("CheckCustomerTaxId", DTPCustomer(ARegistered));
  for (const char *Op : {"SendInvoiceData", "SendInvoiceDataWithTemplateCode", "SendEArchiveData",
                         "SendEArchiveDataWithTemplateCode"})
    S.Reply(Op, Result(Op, Envelope()));
  for (const char *Op : {"GetInvoicePDF", "GetEArchiveInvoice"})
    S.Reply(Op, Result(Op, PdfInfo()));
  DTPStateReplies(S, DTPKnows);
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

// xmllint's errors for a document of the integrator against UBL-Invoice-2.1.xsd: the
// signature's place holds a placeholder element; DTP's cbc:Withholding and cac:Options,
// which the schema does not know, are first asserted and then removed (EDM and İzibiz add
// nothing of their own).
inline QStringList SchemaErrors(const QString &ADocument, DkEGenelU::TEF_IntegratorType AKind = DkEGenelU::IT_DTP) {
  QString T = ADocument;
  if (AKind == DkEGenelU::IT_DTP) {
    EXPECT_TRUE(T.contains(QStringLiteral("<cbc:Withholding>false</cbc:Withholding>")));
    EXPECT_TRUE(T.contains(QStringLiteral("<cac:Options>")));
    T.remove(QRegularExpression(QStringLiteral("<cbc:Withholding>false</cbc:Withholding>\\s*")));
    T.remove(QRegularExpression(QStringLiteral("<cac:Options>.*</cac:Options>\\s*"),
                                QRegularExpression::DotMatchesEverythingOption));
  } else {
    EXPECT_FALSE(T.contains(QStringLiteral("<cbc:Withholding>")));
    EXPECT_FALSE(T.contains(QStringLiteral("<cac:Options>")));
  }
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
  // Only xmllint's "valid" is a valid document.
  if (P.exitCode() != 0 && Lines.isEmpty())
    Lines << QStringLiteral("xmllint ended with %1: %2").arg(P.exitCode()).arg(Err);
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

// A decimal text of a document ("1072.73", "-5", "1000.0233") as a whole number of
// 10^-Scale units; Ok false for anything else.
struct TDecimal {
  qint64 Units = 0;
  int Scale = 0;
  bool Ok = false;
  static TDecimal Of(const QString &AText) {
    static const QRegularExpression Form(QStringLiteral("^(-?)([0-9]+)(?:\\.([0-9]+))?$"));
    const auto M = Form.match(AText.trimmed());
    TDecimal D;
    if (!M.hasMatch() || M.captured(2).size() + M.captured(3).size() > 17)
      return D;
    D.Scale = int(M.captured(3).size());
    D.Units = (M.captured(2) + M.captured(3)).toLongLong();
    if (!M.captured(1).isEmpty())
      D.Units = -D.Units;
    D.Ok = true;
    return D;
  }
  // In cents, rounded half away from zero.
  qint64 Cents() const {
    qint64 U = Units;
    for (int I = Scale; I < 2; ++I)
      U *= 10;
    qint64 Div = 1;
    for (int I = 2; I < Scale; ++I)
      Div *= 10;
    const qint64 A = U < 0 ? -U : U;
    const qint64 R = (A + Div / 2) / Div;
    return U < 0 ? -R : R;
  }
};

// The amounts of a UBL invoice of one or more lines, and every way they fail to add up:
// the lines' amounts against the line total, each tax total against its subtotals, the
// amount without taxes plus the taxes against the amount with them, each line's quantity
// times its price against its amount, and every total and tax amount (not the prices) in
// at most two decimals.
struct TDocumentTotals {
  qint64 LineExtension = 0, TaxExclusive = 0, TaxInclusive = 0, Payable = 0, Tax = 0;
  // The invoice's tax subtotals by tax code ("0015", "0059"), in cents.
  QMap<QString, qint64> Subtotals;
  // The first line's price as written.
  QString Price;
  QString ProfileID;
  QStringList Problems;
};

inline QList<QDomElement> UBLChildren(const QDomElement &AParent, const QString &AName) {
  QList<QDomElement> L;
  for (QDomElement E = AParent.firstChildElement(AName); !E.isNull(); E = E.nextSiblingElement(AName))
    L << E;
  return L;
}

inline TDocumentTotals DocumentTotals(const QString &ADocument) {
  TDocumentTotals T;
  QDomDocument D;
  if (!D.setContent(ADocument)) {
    T.Problems << QStringLiteral("not XML");
    return T;
  }
  const QDomElement Root = D.documentElement();
  auto Amount = [&](const QDomElement &AParent, const QString &AName, const QString &AWhere, bool ATwoDecimals = true) {
    const QDomElement E = AParent.firstChildElement(AName);
    const TDecimal V = TDecimal::Of(E.text());
    if (E.isNull() || !V.Ok)
      T.Problems << AWhere + QStringLiteral(": no amount ") + AName + QStringLiteral(" (") + E.text() + QLatin1Char(')');
    else if (ATwoDecimals && V.Scale > 2)
      T.Problems << AWhere + QLatin1Char('/') + AName + QStringLiteral(" has more than 2 decimals: ") + E.text();
    return V;
  };
  // A tax total and its subtotals.
  auto TaxTotal = [&](const QDomElement &ATotal, const QString &AWhere, QMap<QString, qint64> *ASubtotals) {
    const qint64 Total = Amount(ATotal, QStringLiteral("cbc:TaxAmount"), AWhere).Cents();
    qint64 Sum = 0;
    for (const QDomElement &S : UBLChildren(ATotal, QStringLiteral("cac:TaxSubtotal"))) {
      Amount(S, QStringLiteral("cbc:TaxableAmount"), AWhere + QStringLiteral("/TaxSubtotal"));
      const qint64 V = Amount(S, QStringLiteral("cbc:TaxAmount"), AWhere + QStringLiteral("/TaxSubtotal")).Cents();
      Sum += V;
      if (ASubtotals)
        (*ASubtotals)[S.firstChildElement(QStringLiteral("cac:TaxCategory"))
                          .firstChildElement(QStringLiteral("cac:TaxScheme"))
                          .firstChildElement(QStringLiteral("cbc:TaxTypeCode"))
                          .text()] += V;
    }
    if (Sum != Total)
      T.Problems << QStringLiteral("%1: TaxAmount %2 is not the sum of its subtotals %3").arg(AWhere).arg(Total).arg(Sum);
    return Total;
  };
  T.ProfileID = Root.firstChildElement(QStringLiteral("cbc:ProfileID")).text();
  const QList<QDomElement> Taxes = UBLChildren(Root, QStringLiteral("cac:TaxTotal"));
  if (Taxes.size() != 1)
    T.Problems << QStringLiteral("%1 invoice tax totals").arg(Taxes.size());
  for (const QDomElement &Tax : Taxes)
    T.Tax += TaxTotal(Tax, QStringLiteral("TaxTotal"), &T.Subtotals);
  const QDomElement Money = Root.firstChildElement(QStringLiteral("cac:LegalMonetaryTotal"));
  const QString M = QStringLiteral("LegalMonetaryTotal");
  T.LineExtension = Amount(Money, QStringLiteral("cbc:LineExtensionAmount"), M).Cents();
  T.TaxExclusive = Amount(Money, QStringLiteral("cbc:TaxExclusiveAmount"), M).Cents();
  T.TaxInclusive = Amount(Money, QStringLiteral("cbc:TaxInclusiveAmount"), M).Cents();
  T.Payable = Amount(Money, QStringLiteral("cbc:PayableAmount"), M).Cents();
  qint64 Lines = 0;
  const QList<QDomElement> InvoiceLines = UBLChildren(Root, QStringLiteral("cac:InvoiceLine"));
  if (InvoiceLines.isEmpty())
    T.Problems << QStringLiteral("no invoice line");
  for (const QDomElement &L : InvoiceLines) {
    const QString Where = QStringLiteral("InvoiceLine ") + L.firstChildElement(QStringLiteral("cbc:ID")).text();
    const qint64 Line = Amount(L, QStringLiteral("cbc:LineExtensionAmount"), Where).Cents();
    Lines += Line;
    for (const QDomElement &Tax : UBLChildren(L, QStringLiteral("cac:TaxTotal")))
      TaxTotal(Tax, Where + QStringLiteral("/TaxTotal"), nullptr);
    const TDecimal Quantity = Amount(L, QStringLiteral("cbc:InvoicedQuantity"), Where, false);
    const QDomElement Price = L.firstChildElement(QStringLiteral("cac:Price"));
    const TDecimal Unit = Amount(Price, QStringLiteral("cbc:PriceAmount"), Where + QStringLiteral("/Price"), false);
    if (T.Price.isEmpty())
      T.Price = Price.firstChildElement(QStringLiteral("cbc:PriceAmount")).text();
    TDecimal Product;
    Product.Units = Quantity.Units * Unit.Units;
    Product.Scale = Quantity.Scale + Unit.Scale;
    if (Product.Cents() != Line)
      T.Problems << QStringLiteral("%1: quantity %2 times price %3 gives %4 cents, the line has %5")
                        .arg(Where, L.firstChildElement(QStringLiteral("cbc:InvoicedQuantity")).text(),
                             Price.firstChildElement(QStringLiteral("cbc:PriceAmount")).text())
                        .arg(Product.Cents())
                        .arg(Line);
  }
  if (Lines != T.LineExtension)
    T.Problems << QStringLiteral("the lines give %1 cents, LineExtensionAmount %2").arg(Lines).arg(T.LineExtension);
  if (T.TaxExclusive != T.LineExtension)
    T.Problems << QStringLiteral("TaxExclusiveAmount %1 is not LineExtensionAmount %2").arg(T.TaxExclusive).arg(T.LineExtension);
  if (T.TaxExclusive + T.Tax != T.TaxInclusive)
    T.Problems << QStringLiteral("TaxExclusiveAmount %1 + taxes %2 is not TaxInclusiveAmount %3")
                      .arg(T.TaxExclusive)
                      .arg(T.Tax)
                      .arg(T.TaxInclusive);
  if (T.Payable != T.TaxInclusive)
    T.Problems << QStringLiteral("PayableAmount %1 is not TaxInclusiveAmount %2").arg(T.Payable).arg(T.TaxInclusive);
  return T;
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

// The hotel with the invoice sender of a desk on its database (no wait for the PDF); a
// test's SetUp calls SenderKur once the settings name the integrator it sends through.
class THotelSender : public THotel {
protected:
  void SenderKur() {
    Genel.ServerDate = Now();
    Genel.ServerSettings = std::make_unique<TStringList>();
    Sender.PDFBeklemeMs = 0;
    Sender.SetComponent(QStringLiteral("MSF"), 0, 0, &Genel, nullptr, Con.get(), nullptr);
  }

  TEStatetSender_Otel Sender;
};

} // namespace OtelEFaturaTest
