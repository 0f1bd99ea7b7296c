// The invoice data writer on a trading database of the test's own: three whole documents
// against files written by hand, the checks of the frame and the parties, the lines with
// their withholding, exemptions and special taxes, the code lists, the check mode, and
// the road to the integrator: the bytes the direct client sends arrive unchanged.
#include "dklib/edoc/efatura/EFaturaGenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/EFaturaClassU.h"
#include "dklib/edoc/efatura/tests/DirectRoadFixture.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exceptions.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using DirectRoad::Exec;

const char CCodeList[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<sablon><kodlar>\n"
    "<ERP_kismiTevkifatUygulananIslemTurleri>\n"
    " <kayit><kod>601</kod><ad>YAPIM İŞLERİ</ad></kayit>\n"
    " <kayit><kod>602</kod><ad>ETÜT, PLAN-PROJE</ad></kayit>\n"
    "</ERP_kismiTevkifatUygulananIslemTurleri>\n"
    "<ERP_tumIstisnalar>\n"
    " <kayit><kod>301</kod><aciklama>Mal ihracatı</aciklama></kayit>\n"
    " <kayit><kod></kod><aciklama></aciklama></kayit>\n"
    " <kayit><kod>351</kod><aciklama>İstisna olmayan diğer</aciklama></kayit>\n"
    " <kayit><kod>501</kod><aciklama>Yolcu beraberi eşya</aciklama></kayit>\n"
    "</ERP_tumIstisnalar>\n"
    "<ERP_ihracKayitliIstisnalar>\n"
    " <kayit><kod>701</kod><aciklama>İhraç kayıtlı</aciklama></kayit>\n"
    "</ERP_ihracKayitliIstisnalar>\n"
    "</kodlar></sablon>\n";

QByteArray ReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// xmllint --noout over the bytes: true when well-formed.
bool WellFormed(const QByteArray &AXml) {
  const QString File = Testing::Home() + QStringLiteral("wf.xml");
  QFile F(File);
  if (!F.open(QIODevice::WriteOnly))
    return false;
  F.write(AXml);
  F.close();
  QProcess P;
  P.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File});
  if (!P.waitForFinished(30000)) {
    ADD_FAILURE() << "xmllint did not run";
    return false;
  }
  return P.exitCode() == 0;
}

class EFaturaXML : public testing::Test {
protected:
  void SetUp() override {
    // The program in a folder of the test's own, so that the common data folder is too.
    qputenv("MISAFIRA_HOME", (Testing::Home() + QStringLiteral("Program")).toUtf8());
    QDir().mkpath(Testing::Home() + QStringLiteral("CommonData"));
    QFile F(Testing::Home() + QStringLiteral("CommonData/INT_UNIT_CODE.XML"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(CCodeList);
    F.close();
    ASSERT_EQ(Genel.CommonDataDizini(), Testing::Home() + QStringLiteral("CommonData/"));
    Con = DirectRoad::CreateDatabase();
    for (const char *Sql : {
             "INSERT INTO EFATURA_AYAR (FIRMA_KODU, WS_USER, WS_PWD, VERGIKODU_OTV) VALUES ('FIRMA1', 'otel', 'x', '0071')",
             "INSERT INTO AYAR VALUES (2, 2, 4, 2, 1, 0, 'TL')",
             "INSERT INTO SIRKET VALUES ('1234567890', '', '0123456789012345', 'S-42', 'Deniz Ticaret A.Ş.', 'Ali Veli',"
             " 'www.deniz.com', 'İzmir', 'Konak', '0232 000 00 00', '', 'info@deniz.com', 'Kordon')",
             "INSERT INTO CARI (BLKODU, VERGI_NO, TICARI_UNVANI, ADI_SOYADI, ULKESI_1, ILI_1, ILCESI_1, EFATURA_ADR_CADDE,"
             " EFATURA_ADR_DISNO, TEL1, E_MAIL, VERGI_DAIRESI) VALUES (7, '9876543210', 'Ege Gıda Ltd.', 'Ayşe Yılmaz',"
             " 'Türkiye', 'Ankara', 'Çankaya', 'Atatürk Bulvarı', '12', '0312 111 11 11', 'ege@gida.com', 'Maltepe')",
             "INSERT INTO FATURA (BLKODU, BLCRKODU, FATURANO, TARIHI, VADESI, EFATURA_SENARYO, EFATURA_TIPI,"
             " TOPLAM_ALT_KPB, TOPLAM_ARA_KPB, TOPLAM_KDV_KPB, TOPLAM_GENEL_KPB) VALUES (1, 7, 'ABC2024000000001',"
             " '2024-11-10 14:30:05', '2024-12-10', 2, 'SATIS', 100, 100, 20, 120)",
             "INSERT INTO FATURAHR (BLKODU, BLFTKODU, BLSTKODU, SIRA_NO, BIRIMI, MIKTARI, STOK_ADI, STOKKODU,"
             " KPB_IND_TUTAR, KPB_ARA_TUTAR, KPB_KDV_HARICFY, KPB_FIYATI, KDV_ORANI) VALUES (11, 1, 5, 1, 'Adet', 2,"
             " 'Zeytinyağı 1 L', 'ZY-1', 100, 100, 50, 50, 20)",
             "INSERT INTO FATURA_KDV VALUES (1, 20, 100, 20)",
             "INSERT INTO STOK VALUES (5, '150910200011', 'Ege')",
             "INSERT INTO STOK_BIRIMLERI VALUES ('Adet', 'NIU')",
             "INSERT INTO STOK_BIRIMLERI VALUES ('Kilogram', 'KGM')",
             "INSERT INTO GRUP VALUES ('ULKE', 'Türkiye', 'TR')",
             "INSERT INTO GRUP VALUES ('ULKE', 'Almanya', 'DE')",
             "INSERT INTO DOVIZ VALUES ('EUR', 'EUR', 'Cent')",
         })
      Exec(*Con, QString::fromUtf8(Sql));
  }
  void TearDown() override {
    for (TDkAdQuery *Q : {Sirket.get(), Fatura.get(), Hr.get(), Kdv.get(), Cari.get(), Dis.get(), Doviz.get(), Kur.get()})
      if (Q)
        Q->Close();
  }

  std::unique_ptr<TDkAdQuery> Open(const char *ASql, const QVariantList &AParams = {}) {
    std::unique_ptr<TDkAdQuery> Q(Genel.QueryCreate(Con.get(), QString::fromUtf8(ASql), false, nullptr));
    Genel.DataSetAcInt(Q.get(), AParams);
    return Q;
  }
  // Writes invoice 1 in the mode; every dataset open and on its first row.
  void Run(TEFaturaXMLType AType = efxmlCheck, bool ALinked = false) {
    Sirket = Open("SELECT * FROM SIRKET");
    Fatura = Open("SELECT * FROM FATURA WHERE BLKODU=:P1", {1});
    Hr = Open("SELECT * FROM FATURAHR WHERE BLFTKODU=:P1 ORDER BY SIRA_NO", {1});
    Kdv = Open("SELECT * FROM FATURA_KDV WHERE BLFTKODU=:P1 ORDER BY KDV_ORANI", {1});
    Cari = Open("SELECT * FROM CARI WHERE BLKODU=:P1", {7});
    Dis = ALinked ? Open("SELECT * FROM FATURA_DISMODUL WHERE BLFTKODU=:P1 ORDER BY BLKODU", {1}) : nullptr;
    Doviz = Open("SELECT * FROM DOVIZ");
    Kur = Open("SELECT * FROM FATURA_KUR WHERE BLFTKODU=:P1 AND DOVIZ_BIRIMI=:P2",
               {1, Fatura->FieldByName(QStringLiteral("DOVIZ_BIRIMI"))->AsString()});
    W.ExportXML(Sirket.get(), Fatura.get(), Hr.get(), Kdv.get(), Cari.get(), Dis.get(), Doviz.get(), Kur.get(), &Genel,
                AType);
  }
  void Sql(const char *AText) { Exec(*Con, QString::fromUtf8(AText)); }
  QByteArray Xml() const { return W.GetDTPXML(); }
  QString X(const QString &AExpression) const { return DirectRoad::XPath(Xml(), AExpression); }
  bool HasError(const QString &AText) const { return W.FErrorList.contains(AText); }
  void ExpectGolden(const char *AGolden, const std::vector<const char *> &AChanges);

  TDkZenvaraGenelCmp Genel;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TDkAdQuery> Sirket, Fatura, Hr, Kdv, Cari, Dis, Doviz, Kur;
  TEFaturaXML W;
};

} // namespace

// --- Whole documents.

void EFaturaXML::ExpectGolden(const char *AGolden, const std::vector<const char *> &AChanges) {
  for (const char *S : AChanges)
    Sql(S);
  Run(efxmlReal);
  EXPECT_EQ(W.FErrorList, QStringList());
  const QByteArray Doc = Xml();
  EXPECT_TRUE(WellFormed(Doc));
  EXPECT_EQ(X(QStringLiteral("string(/Invoices/Version)")), QStringLiteral("2.1"));
  EXPECT_EQ(X(QStringLiteral("count(/Invoices/Invoice)")), QStringLiteral("1"));
  // Tab indentation: "<Invoices>" one tab deep, its children two.
  EXPECT_EQ(W.FXMLList.value(1), QStringLiteral("\t<Invoices>"));
  EXPECT_EQ(W.FXMLList.value(2), QStringLiteral("\t\t<Version>2.1</Version>"));
  EXPECT_EQ(W.FXMLList.last(), QStringLiteral("\t</Invoices>"));
  EXPECT_FALSE(Doc.contains(" <")) << "indented by tabs only";
  const QString GoldenFile = Testing::SourceDir() + QStringLiteral("/dklib/edoc/efatura/tests/golden/") + QLatin1String(AGolden);
  const QByteArray Golden = ReadFile(GoldenFile);
  ASSERT_FALSE(Golden.isEmpty()) << "golden file missing: " << GoldenFile.toStdString();
  EXPECT_EQ(QString::fromUtf8(Doc).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString(),
            QString::fromUtf8(Golden).toStdString());
  // The saved file: the same text after a byte-order mark.
  EXPECT_EQ(ReadFile(Genel.TempDizini() + QStringLiteral("EFatura.XML")), QByteArray("\xEF\xBB\xBF") + Doc);
}

TEST_F(EFaturaXML, DomesticInvoiceAsWrittenByHand) {
  ExpectGolden("domestic.xml", {"UPDATE FATURA SET ACIKLAMA_2='Teslimat depodan' WHERE BLKODU=1",
                                "UPDATE EFATURA_AYAR SET EKLE_ACIKLAMA_2=1, VADE_EKLE=1"});
}

TEST_F(EFaturaXML, ExportInvoiceAsWrittenByHand) {
  ExpectGolden("export.xml",
               {"UPDATE FATURA SET EFATURA_SENARYO=3, EFATURA_TIPI='ISTISNA', EFATURA_BEDELSIZ=1, TOPLAM_KDV_KPB=0,"
                " TOPLAM_GENEL_KPB=100 WHERE BLKODU=1",
                "UPDATE FATURAHR SET KDV_ORANI=0, ISTISNA_KODU='301', EFATURA_TESLIM_ULKE='Almanya', EFATURA_TESLIM_IL='Berlin',"
                " EFATURA_TESLIM_ILCE='Mitte', EFATURA_TESLIM_SARTI='FOB', EFATURA_TASIMA_SEKLI='1'",
                "UPDATE CARI SET VERGI_NO='2222222222', TICARI_UNVANI='Berlin Feinkost GmbH', ULKESI_1='Almanya',"
                " ILI_1='Berlin', ILCESI_1='Mitte'",
                "UPDATE FATURA_KDV SET KDV_ORANI=0, KDV_TUTARI=0"});
}

TEST_F(EFaturaXML, HealthInsuranceInvoiceAsWrittenByHand) {
  ExpectGolden("health.xml",
               {"UPDATE FATURA SET EFATURA_SENARYO=1, EFATURA_TIPI='SGK', EFATURA_SGK_FATURA_TIPI='ABONELIK',"
                " EFATURA_SGK_DONEM_BSL='2024-10-01', EFATURA_SGK_DONEM_BTS='2024-10-31', EFATURA_SGK_DOSYA_NO='AB-778'"
                " WHERE BLKODU=1",
                "UPDATE CARI SET VERGI_NO='7750409379', TICARI_UNVANI='SOSYAL GÜVENLİK KURUMU'"});
}
