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

#include <functional>

namespace {

using DirectRoad::Exec;

// Three lists in the shape the writer reads. Withholding records keep their name in "ad",
// exemption records in "aciklama". The record with empty children is there for the loader test,
// and 999 is left out on purpose so that tests can use it as an unknown code.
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

// An unreadable file gives empty bytes, which is why the golden comparison first asserts that its
// file is not empty.
QByteArray ReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// xmllint --noout over the bytes: true when well-formed.
bool WellFormed(const QByteArray &AXml) {
  // xmllint gets a file name, so the bytes are written out and the file is closed before the
  // process starts.
  const QString File = Testing::Home() + QStringLiteral("wf.xml");
  QFile F(File);
  if (!F.open(QIODevice::WriteOnly))
    return false;
  F.write(AXml);
  F.close();
  QProcess P;
  P.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File});
  // waitForFinished also returns false when the program could not be started, so a machine without
  // xmllint gets a failure with its own message and not just a verdict of malformed XML. The wait
  // ends after 30 seconds.
  if (!P.waitForFinished(30000)) {
    ADD_FAILURE() << "xmllint did not run";
    return false;
  }
  return P.exitCode() == 0;
}

// A test changes rows with Sql, calls Run and then looks at the writer: messages in W.FErrorList,
// the document through X. Each Run opens the datasets anew, so changes made between two runs are
// seen.
class EFaturaXML : public testing::Test {
protected:
  void SetUp() override {
    // The program in a folder of the test's own, so that the common data folder is too.
    qputenv("MISAFIRA_HOME", (Testing::Home() + QStringLiteral("Program")).toUtf8());
    // The common data folder lies beside the program folder, not in it: Program and CommonData are
    // both children of the test home.
    QDir().mkpath(Testing::Home() + QStringLiteral("CommonData"));
    QFile F(Testing::Home() + QStringLiteral("CommonData/INT_UNIT_CODE.XML"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(CCodeList);
    F.close();
    // Confirms that the library looks in the folder just filled. Without this, a wrong path would
    // only show later as a loader error in each test.
    ASSERT_EQ(Genel.CommonDataDizini(), Testing::Home() + QStringLiteral("CommonData/"));
    Con = DirectRoad::CreateDatabase();
    // The rows form a valid domestic sales invoice: one line of 100, tax of 20 percent, 120 in
    // total. A test changes only what it is about. Inserts without a column list depend on the
    // column order of the tables that CreateDatabase makes, so a change there has to be followed
    // here.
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
  // The queries are closed while the connection still exists. A pointer is null when the test
  // never called Run, and Dis also when the last run had no linked documents.
  void TearDown() override {
    for (TDkAdQuery *Q : {Sirket.get(), Fatura.get(), Hr.get(), Kdv.get(), Cari.get(), Dis.get(), Doviz.get(), Kur.get()})
      if (Q)
        Q->Close();
  }

  // Opens a query with its parameters given in the order :P1, :P2. The caller owns it; the members
  // that receive it release the query of the run before.
  std::unique_ptr<TDkAdQuery> Open(const char *ASql, const QVariantList &AParams = {}) {
    std::unique_ptr<TDkAdQuery> Q(Genel.QueryCreate(Con.get(), QString::fromUtf8(ASql), false, nullptr));
    Genel.DataSetAcInt(Q.get(), AParams);
    return Q;
  }
  // Writes invoice 1 in the mode; every dataset open and on its first row.
  void Run(TEFaturaXMLType AType = efxmlCheck, bool ALinked = false, const std::function<void()> &ABefore = {}) {
    // Assigning to a member destroys the query of the previous run, so no test continues on rows
    // read before its latest change.
    Sirket = Open("SELECT * FROM SIRKET");
    Fatura = Open("SELECT * FROM FATURA WHERE BLKODU=:P1", {1});
    Hr = Open("SELECT * FROM FATURAHR WHERE BLFTKODU=:P1 ORDER BY SIRA_NO", {1});
    Kdv = Open("SELECT * FROM FATURA_KDV WHERE BLFTKODU=:P1 ORDER BY KDV_ORANI", {1});
    Cari = Open("SELECT * FROM CARI WHERE BLKODU=:P1", {7});
    // Without linked documents the writer gets a null pointer for this dataset, not an empty one.
    Dis = ALinked ? Open("SELECT * FROM FATURA_DISMODUL WHERE BLFTKODU=:P1 ORDER BY BLKODU", {1}) : nullptr;
    Doviz = Open("SELECT * FROM DOVIZ");
    // Has to come after Fatura is open, because the currency of the current invoice row is the
    // second parameter. For an invoice without a currency no rate row is found.
    Kur = Open("SELECT * FROM FATURA_KUR WHERE BLFTKODU=:P1 AND DOVIZ_BIRIMI=:P2",
               {1, Fatura->FieldByName(QStringLiteral("DOVIZ_BIRIMI"))->AsString()});
    // Runs when the datasets are open but the writer has not started, so a test can bring a
    // dataset into a state that no SQL statement could, such as a record still being entered.
    if (ABefore)
      ABefore();
    W.ExportXML(Sirket.get(), Fatura.get(), Hr.get(), Kdv.get(), Cari.get(), Dis.get(), Doviz.get(), Kur.get(), &Genel,
                AType);
  }
  void Sql(const char *AText) { Exec(*Con, QString::fromUtf8(AText)); }
  QByteArray Xml() const { return W.GetDTPXML(); }
  // Evaluates the expression on the current document and returns text, so counts are compared as
  // strings such as "1". An element that is absent and one that is empty both give an empty
  // string; tests that need the difference use count().
  QString X(const QString &AExpression) const { return DirectRoad::XPath(Xml(), AExpression); }
  // Matches a complete entry of the list, not a part of one, so the expected texts must include
  // the line number and punctuation.
  bool HasError(const QString &AText) const { return W.FErrorList.contains(AText); }
  void ExpectGolden(const char *AGolden, const std::vector<const char *> &AChanges);

  TDkZenvaraGenelCmp Genel;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TDkAdQuery> Sirket, Fatura, Hr, Kdv, Cari, Dis, Doviz, Kur;
  // One writer serves all runs of a test. The tests rely on ExportXML starting each run with an
  // empty error list and an empty document.
  TEFaturaXML W;
};

} // namespace

// --- Whole documents.

void EFaturaXML::ExpectGolden(const char *AGolden, const std::vector<const char *> &AChanges) {
  // Applies the changes, writes in the sending mode and checks from the general to the exact: no
  // errors, well-formed, the frame, and then the whole text. A failure in an early step points to
  // the cause better than a long text difference does.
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
  // The writer ends lines with CRLF. They are turned into LF here, so the golden files have to be
  // kept with LF line ends.
  EXPECT_EQ(QString::fromUtf8(Doc).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString(),
            QString::fromUtf8(Golden).toStdString());
  // The saved file: the same text after a byte-order mark.
  EXPECT_EQ(ReadFile(Genel.TempDizini() + QStringLiteral("EFatura.XML")), QByteArray("\xEF\xBB\xBF") + Doc);
}

// Both additions depend on a setting: EKLE_ACIKLAMA_2 for the second explanation and VADE_EKLE for
// the due date, which the base row already has.
TEST_F(EFaturaXML, DomesticInvoiceAsWrittenByHand) {
  ExpectGolden("domestic.xml", {"UPDATE FATURA SET ACIKLAMA_2='Teslimat depodan' WHERE BLKODU=1",
                                "UPDATE EFATURA_AYAR SET EKLE_ACIKLAMA_2=1, VADE_EKLE=1"});
}

// An export invoice is consistent only when several rows agree: scenario 3 with type ISTISNA, an
// exemption code and a rate of 0 on the line, the delivery fields, a buyer abroad with the number
// 2222222222, and no tax in the summary row. Without the tax the total falls from 120 to 100.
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

// The subscription type is given both the period, 1 to 31 October 2024, and the file number, and
// the buyer gets the institution's tax number. Scenario 1 replaces the 2 of the base row.
TEST_F(EFaturaXML, HealthInsuranceInvoiceAsWrittenByHand) {
  ExpectGolden("health.xml",
               {"UPDATE FATURA SET EFATURA_SENARYO=1, EFATURA_TIPI='SGK', EFATURA_SGK_FATURA_TIPI='ABONELIK',"
                " EFATURA_SGK_DONEM_BSL='2024-10-01', EFATURA_SGK_DONEM_BTS='2024-10-31', EFATURA_SGK_DOSYA_NO='AB-778'"
                " WHERE BLKODU=1",
                "UPDATE CARI SET VERGI_NO='7750409379', TICARI_UNVANI='SOSYAL GÜVENLİK KURUMU'"});
}

// --- Frame and parties.

TEST_F(EFaturaXML, WithoutLinesTheLineCountIsMissing) {
  // Without line rows the count is zero. A required zero is reported as missing and its element is
  // left out, not written as 0.
  Sql("DELETE FROM FATURAHR");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("Fatura Hareket - Hareket Sayısı")));
  EXPECT_EQ(X(QStringLiteral("count(//InvoiceInfo/LineCount)")), QStringLiteral("0"));
}

TEST_F(EFaturaXML, ARequiredZeroCountsAsMissing) {
  // A foreign-currency invoice whose line has no price.
  Sql("UPDATE FATURA SET DOVIZ_KULLAN=1, EFATURA_HESAP=2, DOVIZ_BIRIMI='EUR' WHERE BLKODU=1");
  // Price and quantity are both zero, so each has its own message. The amount element is left out,
  // but the currency beside it is still written.
  Sql("UPDATE FATURAHR SET DVZ_IND_TUTAR=10, DVZ_KDV_HARICFY=0, MIKTARI=0");
  // The rate row must exist before Run, which looks it up by the invoice's currency while it opens
  // the datasets.
  Sql("INSERT INTO FATURA_KUR VALUES (1, 'EUR', 36.5)");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("Fatura Hareket - Fiyatı")));
  EXPECT_TRUE(HasError(QStringLiteral("Fatura Hareket - Miktarı")));
  EXPECT_EQ(X(QStringLiteral("count(//Line/Price/Amount)")), QStringLiteral("0"));
  EXPECT_EQ(X(QStringLiteral("string(//Line/Price/Currency)")), QStringLiteral("EUR"));
  EXPECT_EQ(X(QStringLiteral("string(//ExchangeRate/CalculationRate)")), QStringLiteral("36.5"));
}

TEST_F(EFaturaXML, ElevenDigitsAreAPersonTenACompany) {
  // The length of the number decides. Eleven digits give the attribute TCKN and a Person element
  // with both names, and the empty tax office is not reported.
  Sql("UPDATE CARI SET VERGI_NO='', TC_KIMLIK_NO='12345678901', ADI='Ayşe', SOYADI='Yılmaz', VERGI_DAIRESI=''");
  Run();
  EXPECT_EQ(X(QStringLiteral("string(//ReceipentInfo//Identification/Attribute)")), QStringLiteral("TCKN"));
  EXPECT_EQ(X(QStringLiteral("string(//ReceipentInfo/Person/FirstName)")), QStringLiteral("Ayşe"));
  EXPECT_EQ(X(QStringLiteral("string(//ReceipentInfo/Person/FamilyName)")), QStringLiteral("Yılmaz"));
  EXPECT_FALSE(HasError(QStringLiteral("Alıcı - Vergi Dairesi")));

  // The eleven-digit number is still in the row, so this case also shows that a filled tax number
  // goes before it: no Person is written, and the title and the tax office become required.
  Sql("UPDATE CARI SET VERGI_NO='9876543210', TICARI_UNVANI='', VERGI_DAIRESI=''");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("Alıcı - Unvanı")));
  EXPECT_TRUE(HasError(QStringLiteral("Alıcı - Vergi Dairesi")));
  EXPECT_EQ(X(QStringLiteral("count(//ReceipentInfo/Person)")), QStringLiteral("0"));
}

TEST_F(EFaturaXML, AForeignBuyerPassesOnlyWithTheCommonNumber) {
  const QString Message =
      QStringLiteral("Yurt dışı firmalarında vergi numarası \"2222222222\" olmalıdır! (Ülke tanımları yapılmalıdır.)");
  // A country counts as abroad unless it is Türkiye, in either spelling. Narnia has no row in the
  // country group and is treated like Almanya: 9876543210 brings the message, 2222222222 does not.
  struct TCase {
    const char *Country, *TaxId;
    bool Message;
  } Cases[] = {
      {"Türkiye", "9876543210", false}, {"TÜRKİYE", "9876543210", false}, {"Almanya", "9876543210", true},
      {"Almanya", "2222222222", false}, {"Narnia", "9876543210", true},   {"Narnia", "2222222222", false},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(std::string(C.Country) + " " + C.TaxId);
    // The country is UTF-8 and the number plain digits, hence the two conversions. The byte array
    // converts to the pointer that Sql takes and lives until the call ends.
    Sql(QStringLiteral("UPDATE CARI SET ULKESI_1='%1', VERGI_NO='%2'").arg(QString::fromUtf8(C.Country), QLatin1String(C.TaxId)).toUtf8());
    Run();
    EXPECT_EQ(HasError(Message), C.Message);
  }
}

// With the setting on, a person's trade name replaces the first and family names. Of 120
// characters the first 50 become the first name and the next 50 the family name; the last 20
// appear in neither. A name of 40 fits the first part, and the family name becomes "." so that it
// is not empty.
TEST_F(EFaturaXML, APersonsTradeNameSplitsAtFiftyCharacters) {
  Sql("UPDATE EFATURA_AYAR SET EKLE_SAHISFRM_UNVAN=1");
  Sql("UPDATE CARI SET VERGI_NO='', TC_KIMLIK_NO='12345678901'");
  QString Long;
  // Each block is a digit followed by nine letters, ten characters in all. A cut at 50 therefore
  // falls just before the block that starts with 5, and a cut that is off by one shows at once.
  for (int I = 0; I < 12; ++I)
    Long += QStringLiteral("%1ABCDEFGHI").arg(I % 10);
  ASSERT_EQ(Long.size(), 120);
  Sql(QStringLiteral("UPDATE CARI SET TICARI_UNVANI='%1'").arg(Long).toUtf8());
  Run();
  EXPECT_EQ(X(QStringLiteral("string(//ReceipentInfo/Person/FirstName)")), Long.left(50));
  EXPECT_EQ(X(QStringLiteral("string(//ReceipentInfo/Person/FamilyName)")), Long.mid(50, 50));
  Sql(QStringLiteral("UPDATE CARI SET TICARI_UNVANI='%1'").arg(Long.left(40)).toUtf8());
  Run();
  EXPECT_EQ(X(QStringLiteral("string(//ReceipentInfo/Person/FirstName)")), Long.left(40));
  EXPECT_EQ(X(QStringLiteral("string(//ReceipentInfo/Person/FamilyName)")), QStringLiteral("."));
}

// The name holds the five special characters of XML, then CR LF before F and a single LF before G.
// Each line break becomes one space, so CR LF gives one space and not two. The apostrophes are
// doubled only for the SQL literal.
TEST_F(EFaturaXML, ValuesComeOutEscapedOnOneLine) {
  Sql("UPDATE CARI SET TICARI_UNVANI='A&B \"C\" <D> ''E''' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'F' || ASCII_CHAR(10) || 'G'");
  Run();
  EXPECT_TRUE(W.FXMLList.contains(
      QStringLiteral("\t\t\t\t<PartyName>A&amp;B &quot;C&quot; &lt;D&gt; &apos;E&apos; F G</PartyName>")))
      << W.FXMLList.join(QLatin1Char('\n')).toStdString();
  // Read back through a parser, the entities turn into the original characters again, which shows
  // that nothing was escaped twice.
  EXPECT_EQ(X(QStringLiteral("string(//ReceipentInfo/PartyName)")), QStringLiteral("A&B \"C\" <D> 'E' F G"));
}

// The goods and services type needs the file number alone, which gives one reference and no
// period.
TEST_F(EFaturaXML, HealthInsuranceReferencesByType) {
  Sql("UPDATE FATURA SET EFATURA_TIPI='SGK', EFATURA_SGK_FATURA_TIPI='MAL_HIZMET', EFATURA_SGK_DOSYA_NO='H-1' WHERE BLKODU=1");
  Sql("UPDATE CARI SET VERGI_NO='7750409379'");
  Run();
  EXPECT_EQ(X(QStringLiteral("count(//Invoice/DocumentReference)")), QStringLiteral("1"));
  EXPECT_EQ(X(QStringLiteral("string(//Invoice/DocumentReference/DocumentDescription)")), QStringLiteral("Harcama Referans No"));
  EXPECT_EQ(X(QStringLiteral("count(//InvoicePeriod)")), QStringLiteral("0"));
  // A pharmacy invoice: three references; an e-archive one is refused.
  Sql("UPDATE FATURA SET EFATURA_SGK_FATURA_TIPI='SAGLIK_ECZ', EFATURA_SGK_MKL_KODU='E-9', EFATURA_TURU=2 WHERE BLKODU=1");
  // The pharmacy type needs the file number, the code and the name of the taxpayer, and also a
  // period. The name is not set, yet three references are counted: a missing value is reported and
  // its reference is still written. EFATURA_TURU=2 makes it an archive invoice, which this kind
  // may not be.
  Run();
  EXPECT_EQ(X(QStringLiteral("count(//Invoice/DocumentReference)")), QStringLiteral("3"));
  EXPECT_TRUE(HasError(QStringLiteral("SGK - Mükellef Adı")));
  EXPECT_TRUE(HasError(QStringLiteral("SGK ya kesilen faturalar E-Fatura olmalıdır!")));
  EXPECT_TRUE(HasError(QStringLiteral("Fatura - Dönem Başlangıç Tarihi")));
}

TEST_F(EFaturaXML, TheCheckModeAsksNoSellerFieldsAndSavesNothing) {
  // Only the seller's fields are emptied. The buyer and the line stay valid, so an error in either
  // mode can come from the seller alone.
  Sql("UPDATE SIRKET SET VERGI_NO='', TICARI_UNVANI='', ILI='', ILCESI='', YETKILISI=''");
  const QString File = Genel.TempDizini() + QStringLiteral("EFatura.XML");
  Run(efxmlCheck);
  EXPECT_EQ(W.FErrorList, QStringList());
  EXPECT_FALSE(QFile::exists(File));
  EXPECT_EQ(W.FXMLList.last(), QStringLiteral("\t</Invoices>"));
  // For sending the same fields are required, and the document stays open and unsaved.
  Run(efxmlReal);
  for (const char *M : {"Satıcı - Vergi No/TC No", "Satıcı - Adı Soyadı", "Satıcı - İli", "Satıcı - İlçesi"})
    EXPECT_TRUE(HasError(QString::fromUtf8(M))) << M;
  EXPECT_NE(W.FXMLList.last(), QStringLiteral("\t</Invoices>"));
  EXPECT_FALSE(QFile::exists(File));
}

// --- Lines and taxes.

TEST_F(EFaturaXML, WithholdingSplitsTheLineTax) {
  // The invoice type has to be TEVKIFAT before the cases run, because a withholding line on
  // another type is an error of its own.
  Sql("UPDATE FATURA SET EFATURA_TIPI='TEVKIFAT' WHERE BLKODU=1");
  // For 900 at 20 percent the tax is 180; with 5/10 withheld, 90 is kept and 90 withheld, at 50
  // percent of a base of 180. For 500 the tax is 100, and 9/10 leaves 10 and withholds 90. The
  // base of the withheld part is the tax, not the line amount.
  struct TCase {
    int Amount, Tev1, Tev2;
    const char *Kept, *Withheld, *Percent, *Base;
  } Cases[] = {
      {900, 5, 10, "90", "90", "50", "180"},
      {500, 9, 10, "10", "90", "90", "100"},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Tev1);
    Sql(QStringLiteral("UPDATE FATURAHR SET KPB_IND_TUTAR=%1, TEVKIFAT_ORANI_1=%2, TEVKIFAT_ORANI_2=%3, TEVKIFAT_KODU='601'")
            .arg(C.Amount)
            .arg(C.Tev1)
            .arg(C.Tev2)
            .toUtf8());
    Run();
    // The totals of the invoice row still belong to the base line of 100. The figures of the line
    // therefore come from its own amount and rate.
    EXPECT_EQ(W.FErrorList, QStringList());
    EXPECT_EQ(X(QStringLiteral("string(//Line/TaxTotal[Withholding='false']/TaxAmount/Amount)")), QLatin1String(C.Kept));
    const QString Held = QStringLiteral("//Line/TaxTotal[Withholding='true']");
    EXPECT_EQ(X(QStringLiteral("string(%1/TaxAmount/Amount)").arg(Held)), QLatin1String(C.Withheld));
    EXPECT_EQ(X(QStringLiteral("string(%1/TaxSubTotals/Percent)").arg(Held)), QLatin1String(C.Percent));
    EXPECT_EQ(X(QStringLiteral("string(%1/TaxSubTotals/TaxableAmount/Amount)").arg(Held)), QLatin1String(C.Base));
    // The name is not stored on the line; it comes from the record of code 601 in the code list
    // file.
    EXPECT_EQ(X(QStringLiteral("string(%1/TaxSubTotals/TaxCategory/TaxScheme/Name)").arg(Held)), QStringLiteral("YAPIM İŞLERİ"));
  }
  // A withholding line needs the invoice type, a code, and a code of the list.
  Sql("UPDATE FATURA SET EFATURA_TIPI='SATIS' WHERE BLKODU=1");
  // The rates of the last case are still on the line, so it remains a withholding line. The wrong
  // invoice type and the unknown code are both collected in one run.
  Sql("UPDATE FATURAHR SET TEVKIFAT_KODU='999'");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("Fatura tipi \"Tevkifat Faturası\" olarak seçilmelidir!")));
  EXPECT_TRUE(HasError(QStringLiteral("Geçersiz tevkifat kodu : 999 (Sıra No : 1)")));
}

// Both lines have an amount of 900, a tax of 180 and 90 withheld. Since they share code 601, the
// invoice has one entry with the base 180 + 180 = 360 and the amount 90 + 90 = 180.
TEST_F(EFaturaXML, LinesOfOneWithholdingCodeGiveOneSummedEntry) {
  Sql("UPDATE FATURA SET EFATURA_TIPI='TEVKIFAT', TEVKIFAT_TUTARI_KPB=180 WHERE BLKODU=1");
  Sql("UPDATE FATURAHR SET KPB_IND_TUTAR=900, TEVKIFAT_ORANI_1=5, TEVKIFAT_ORANI_2=10, TEVKIFAT_KODU='601'");
  Sql("INSERT INTO FATURAHR (BLKODU, BLFTKODU, SIRA_NO, BIRIMI, MIKTARI, STOK_ADI, KPB_IND_TUTAR, KPB_KDV_HARICFY,"
      " KPB_FIYATI, KDV_ORANI, TEVKIFAT_ORANI_1, TEVKIFAT_ORANI_2, TEVKIFAT_KODU) VALUES (12, 1, 2, 'Adet', 1, 'Tuz',"
      " 900, 900, 900, 20, 5, 10, '601')");
  Run();
  const QString Held = QStringLiteral("/Invoices/Invoice/Taxes[Withholding='true']");
  EXPECT_EQ(X(QStringLiteral("count(%1/TaxSubTotals)").arg(Held)), QStringLiteral("1"));
  EXPECT_EQ(X(QStringLiteral("string(%1/TaxSubTotals/TaxableAmount/Amount)").arg(Held)), QStringLiteral("360"));
  EXPECT_EQ(X(QStringLiteral("string(%1/TaxSubTotals/TaxAmount/Amount)").arg(Held)), QStringLiteral("180"));
  EXPECT_EQ(X(QStringLiteral("string(%1/TaxSubTotals/Percent)").arg(Held)), QStringLiteral("50"));
  EXPECT_EQ(X(QStringLiteral("string(%1/TaxSubTotals/TaxCategory/TaxScheme/TaxTypeCode)").arg(Held)), QStringLiteral("601"));
}

// The two lines of 100 are summed into one entry with the base 200. With rates of 20 and 25 there
// is no single rate to name, so the Percent element is left out; with 20 on both it is written.
TEST_F(EFaturaXML, TheSpecialConsumptionTaxRateIsWrittenOnlyWhenTheLinesAgree) {
  Sql("UPDATE FATURA SET TOPLAM_OTV_KPB=45 WHERE BLKODU=1");
  Sql("INSERT INTO FATURAHR (BLKODU, BLFTKODU, SIRA_NO, BIRIMI, MIKTARI, STOK_ADI, KPB_IND_TUTAR, KPB_KDV_HARICFY,"
      " KPB_FIYATI, KDV_ORANI) VALUES (12, 1, 2, 'Adet', 1, 'Tuz', 100, 100, 100, 20)");
  // Finds the entry by the tax code that SetUp puts into the settings, so it does not depend on
  // the order of the tax entries.
  const QString Otv = QStringLiteral("/Invoices/Invoice/Taxes/TaxSubTotals[TaxCategory/TaxScheme/TaxTypeCode='0071']");
  struct TCase {
    int Rate2;
    const char *Percents;
  } Cases[] = {{25, "0"}, {20, "1"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Rate2);
    Sql("UPDATE FATURAHR SET OTV_ORANI=20, OTV_TUTARI=20 WHERE SIRA_NO=1");
    Sql(QStringLiteral("UPDATE FATURAHR SET OTV_ORANI=%1, OTV_TUTARI=25 WHERE SIRA_NO=2").arg(C.Rate2).toUtf8());
    Run();
    EXPECT_EQ(X(QStringLiteral("count(%1)").arg(Otv)), QStringLiteral("1"));
    EXPECT_EQ(X(QStringLiteral("count(%1/Percent)").arg(Otv)), QLatin1String(C.Percents));
    EXPECT_EQ(X(QStringLiteral("string(%1/TaxableAmount/Amount)").arg(Otv)), QStringLiteral("200"));
    EXPECT_EQ(X(QStringLiteral("string(%1/TaxCategory/TaxScheme/Name)").arg(Otv)), QStringLiteral("ÖTV"));
  }
  // After the loop the document of the last case is still current, the one in which both lines
  // have the rate 20.
  EXPECT_EQ(X(QStringLiteral("string(%1/Percent)").arg(Otv)), QStringLiteral("20"));
  // Without its code the tax cannot be sent.
  Sql("UPDATE EFATURA_AYAR SET VERGIKODU_OTV=''");
  Run(efxmlReal);
  EXPECT_TRUE(HasError(QStringLiteral("ÖTV vergi kodu tanımlanmamış.")));
}

// A line with a rate of 0 needs an exemption code. Code 351 is accepted on a sales invoice, while
// 301 demands the exemption type. In both cases the code is written to the line, so the message
// does not hold the value back.
TEST_F(EFaturaXML, ExemptionCodesAndTheInvoiceType) {
  const QString NeedsType = QStringLiteral("Fatura tipi \"İstisna Faturası\" olarak seçilmelidir!");
  struct TCase {
    const char *Code;
    bool NeedsType;
  } Cases[] = {{"351", false}, {"301", true}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Code);
    Sql(QStringLiteral("UPDATE FATURAHR SET KDV_ORANI=0, ISTISNA_KODU='%1'").arg(QLatin1String(C.Code)).toUtf8());
    Run();
    EXPECT_EQ(HasError(NeedsType), C.NeedsType);
    EXPECT_EQ(X(QStringLiteral("string(//Line//TaxExemptionReasonCode)")), QLatin1String(C.Code));
  }
  // A code outside the list, and none at all.
  Sql("UPDATE FATURAHR SET ISTISNA_KODU='999'");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("Geçersiz istisna kodu : 999 (Sıra No : 1)")));
  Sql("UPDATE FATURAHR SET ISTISNA_KODU=''");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("İstisna Kodu belirtilmemiş! (Sıra No : 1)")));
}

TEST_F(EFaturaXML, AnExportLineWithTaxGetsTheRateMessageOncePerSubtotal) {
  Sql("UPDATE FATURA SET EFATURA_SENARYO=3, EFATURA_TIPI='ISTISNA' WHERE BLKODU=1");
  Sql("UPDATE FATURAHR SET ISTISNA_KODU='301', KDV_ORANI=0, EFATURA_TESLIM_ULKE='Almanya', EFATURA_TESLIM_IL='Berlin',"
      " EFATURA_TESLIM_ILCE='Mitte', EFATURA_TESLIM_SARTI='FOB', EFATURA_TASIMA_SEKLI='1'");
  Sql("UPDATE CARI SET VERGI_NO='2222222222'");
  const QString Message = QStringLiteral("\"İhracat\" faturalarında kdv oranı \"0\" olmalıdır! (Sıra No : 1)");
  Run();
  // With a rate of 0 the invoice has no errors at all, so the messages counted below come from the
  // changed rate.
  EXPECT_EQ(W.FErrorList, QStringList());
  Sql("UPDATE FATURAHR SET KDV_ORANI=18");
  Run();
  EXPECT_EQ(W.FErrorList.count(Message), 1);
  // A second subtotal on the line repeats it.
  Sql("UPDATE FATURAHR SET OTV_ORANI=10, OTV_TUTARI=10");
  // The line now has a subtotal for each of its two taxes, and the rate is checked while each one
  // is written. The count therefore goes from 1 to 2.
  Run();
  EXPECT_EQ(W.FErrorList.count(Message), 2);
}

TEST_F(EFaturaXML, UnitsAreLookedUpCaseBlindAndNIUIsWrittenC62) {
  // The table stores NIU for Adet, but the document shows C62. Capitals find the same row, and an
  // empty unit also gives C62 without a message. Koli has no row, so its code stays empty and the
  // message appears.
  struct TCase {
    const char *Unit, *Code;
  } Cases[] = {{"Adet", "C62"}, {"ADET", "C62"}, {"", "C62"}, {"Kilogram", "KGM"}, {"Koli", ""}};
  const QString Missing = QStringLiteral(
      "Fatura Hareket - Uluslararası birim kodu bulunamadı (\"Stok birim tanımları\" tanımlamaları yapılmamış.)");
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Unit);
    Sql(QStringLiteral("UPDATE FATURAHR SET BIRIMI='%1'").arg(QLatin1String(C.Unit)).toUtf8());
    Run();
    EXPECT_EQ(X(QStringLiteral("string(//Line/InvoicedQuantity/UnitCode)")), QLatin1String(C.Code));
    // The first character of an empty string is 0, so the message is expected exactly in the case
    // without a code.
    EXPECT_EQ(HasError(Missing), *C.Code == 0);
  }
}

TEST_F(EFaturaXML, AShortCustomsTariffNumberIsReportedAndStillWritten) {
  Sql("UPDATE FATURA SET EFATURA_SENARYO=3, EFATURA_TIPI='ISTISNA' WHERE BLKODU=1");
  Sql("UPDATE FATURAHR SET ISTISNA_KODU='301', KDV_ORANI=0, EFATURA_TESLIM_ULKE='Almanya', EFATURA_TESLIM_IL='Berlin',"
      " EFATURA_TESLIM_ILCE='Mitte', EFATURA_TESLIM_SARTI='FOB', EFATURA_TASIMA_SEKLI='1'");
  // Eleven digits instead of twelve. The number belongs to the stock record, which the line refers
  // to by BLSTKODU 5. The rest of the invoice is a complete export one, so the section that holds
  // the number is written.
  Sql("UPDATE STOK SET GTIP_NO='15091020001'");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("GTIP numarası 12 karakter olmalıdır! (Sıra No : 1)")));
  EXPECT_EQ(X(QStringLiteral("string(//Line/Delivery/Shipment/GoodsItem/ID)")), QStringLiteral("15091020001"));
}

// --- The code lists.

TEST_F(EFaturaXML, CodeListsSkipEmptyRecordsAndAnswerForTheirFile) {
  const QString File = Testing::Home() + QStringLiteral("CommonData/INT_UNIT_CODE.XML");
  QDomDocument Doc;
  TADMemTable T;
  QString Key;
  // The loader fills the table and hands back a key made of the file name, the parent element and
  // the list name, joined by underscores.
  LoadCodeList(&Genel, Doc, File, Key, QStringLiteral("ERP_tumIstisnalar"), QStringLiteral("kodlar"), &T);
  EXPECT_EQ(T.RecordCount(), 3) << "the record with only empty children is not added";
  EXPECT_EQ(Key, QStringLiteral("INT_UNIT_CODE.XML_kodlar_ERP_tumIstisnalar"));
  EXPECT_TRUE(T.Locate(QStringLiteral("kod"), QStringLiteral("501")));
  EXPECT_EQ(T.FieldByName(QStringLiteral("aciklama"))->AsString(), QStringLiteral("Yolcu beraberi eşya"));

  // A malformed file leaves the list empty; every code is then invalid.
  QFile F(File);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("<sablon><kodlar>");
  F.close();
  // The same document, key and table are passed again. The three records of the first call must be
  // gone, so the loader may not answer from what it read before, and the table has to remain open
  // so that lookups on it still work.
  LoadCodeList(&Genel, Doc, File, Key, QStringLiteral("ERP_tumIstisnalar"), QStringLiteral("kodlar"), &T);
  EXPECT_TRUE(T.Active());
  EXPECT_EQ(T.RecordCount(), 0);
  Sql("UPDATE FATURAHR SET KDV_ORANI=0, ISTISNA_KODU='351'");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("Geçersiz istisna kodu : 351 (Sıra No : 1)")));

  // A missing file: the loader's message, and no document.
  QFile::remove(File);
  // The message names the full path of the file, which is why it is compared as a whole and not
  // only checked for being thrown.
  try {
    Run(efxmlReal);
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Gerekli XML dosyası bulunamadı.\r\nThe required XML file was not found.\r\n\"%1\"").arg(File));
  }
  EXPECT_TRUE(W.FXMLList.isEmpty()) << "the last run's document is gone";
  EXPECT_TRUE(W.GetDTPXML().isEmpty());
  EXPECT_FALSE(QFile::exists(Genel.TempDizini() + QStringLiteral("EFatura.XML")));
}

// --- The direct road.

TEST_F(EFaturaXML, TheWrittenBytesReachTheIntegratorUnchanged) {
  // The authority of the test certificates has to be trusted before the client connects to the
  // loopback server.
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
  Testing::TLoopbackSoapServer Server(TDkEFatura_DTP::ServiceNamespace());
  Server.Reply("GetFormsAuthenticationTicket",
               "<GetFormsAuthenticationTicketResult>T-1</GetFormsAuthenticationTicketResult>");
  Server.Reply("SendInvoiceData", "<SendInvoiceDataResult><ServiceResult>Successful</ServiceResult></SendInvoiceDataResult>");
  // The address file lies in the Program folder here, because SetUp makes that the program's home.
  QFile F(Testing::Home() + QStringLiteral("Program/efatura_server.txt"));
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(("DTP=" + Server.Url()).toUtf8());
  F.close();

  // The writer escapes these characters once. The client then sends the document as base64, so
  // nothing on the way may escape them again.
  Sql("UPDATE CARI SET TICARI_UNVANI='Ege & Gıda <Ltd.>'");
  Run(efxmlReal);
  ASSERT_EQ(W.FErrorList, QStringList());
  const QByteArray Bytes = W.GetDTPXML();
  // The file saved by the writer begins with a byte-order mark, but the bytes meant for sending
  // must not.
  EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(Bytes.endsWith("\t</Invoices>\r\n"));
  TEFaturaDTP Client(nullptr, Con.get(), &Genel);
  ASSERT_TRUE(Client.Connect(false));
  // An empty template and an empty mailbox lead to SendInvoiceData, the one sending operation this
  // server has an answer for.
  const auto R = Client.SendInvoice(Bytes, QString(), QStringLiteral("MAP1"), QString());
  EXPECT_EQ(R.ServiceResult, QStringLiteral("Successful"));
  const auto Op = Testing::TLoopbackSoapServer::Element(Server.Last());
  const Net::TSoapNode *Raw = Op.Child(QStringLiteral("InvoiceRawData"));
  // Guards the use of the pointer below: if the argument is missing, the test ends here.
  ASSERT_NE(Raw, nullptr);
  EXPECT_EQ(QByteArray::fromBase64(Raw->Text.toLatin1()), Bytes);
}

// --- Line notes, references and the further sections.

TEST_F(EFaturaXML, TheLineNoteJoinsOptionalFieldsExplanationsAndLots) {
  // The explanations and the lots are each switched on by a setting; the optional fields come from
  // the rows of EFATURA_OPSALAN.
  Sql("UPDATE EFATURA_AYAR SET HRK_ACIKLAMA=1, HRK_SERINO=1");
  // The last value of an optional field row is its number of decimals: the price 50 with 3 becomes
  // "50.000". The blank explanation adds nothing, and the one keyed FAT_2 belongs to another
  // invoice. A lot without an expiry date leaves out the SKT part.
  for (const char *S : {"INSERT INTO EFATURA_OPSALAN VALUES ('FATURAHR', 'KPB_FIYATI', 'FIYAT', 3)",
                        "INSERT INTO EFATURA_OPSALAN VALUES ('FATURAHR', 'RENK', 'RENK', 0)",
                        "INSERT INTO EFATURA_OPSALAN VALUES ('STOK', 'MARKA', 'MARKA', 0)",
                        "INSERT INTO HRK_ACIKLAMA VALUES (1, 'FAT_1', 11, 'Cam şişe')",
                        "INSERT INTO HRK_ACIKLAMA VALUES (2, 'FAT_1', 11, '   ')",
                        "INSERT INTO HRK_ACIKLAMA VALUES (3, 'FAT_2', 11, 'başka fatura')",
                        "INSERT INTO FATURA_SERINO VALUES (1, 1, 11, 'LOT-7', 2, '2025-06-30')",
                        "INSERT INTO FATURA_SERINO VALUES (2, 1, 11, 'LOT-8', 1, NULL)"})
    Sql(S);
  Sql("UPDATE FATURAHR SET RENK='Yeşil'");
  Run(efxmlReal);
  ASSERT_EQ(W.FErrorList, QStringList());
  // The parts are joined by "|" in a fixed order: line fields, stock field, explanation, lots. The
  // optional fields stand here without their labels, unlike those in the notes of the invoice.
  EXPECT_EQ(X(QStringLiteral("string(//Line/Note)")),
            QStringLiteral("50.000|Yeşil|Ege|ACKL=Cam şişe|SERILOT=LOT-7,MKT=2,SKT=30.06.2025|SERILOT=LOT-8,MKT=1"));
  // An empty line field after another keeps its separator; an empty stock field adds none.
  Sql("UPDATE FATURAHR SET RENK=NULL");
  Sql("UPDATE STOK SET MARKA=NULL");
  Sql("DELETE FROM FATURA_SERINO");
  Run(efxmlReal);
  EXPECT_EQ(X(QStringLiteral("string(//Line/Note)")), QStringLiteral("50.000||ACKL=Cam şişe"));
  // The check mode writes no line note.
  Run(efxmlCheck);
  EXPECT_EQ(X(QStringLiteral("count(//Line/Note)")), QStringLiteral("0"));
}

// Only the first despatch note becomes a reference; the other two are listed with their dates in a
// note. SIP-0 is linked to despatch note 50 and not to the invoice itself, and it comes before the
// directly linked SIP-1. The invoice row F-0 under the same despatch note must not be taken for an
// order.
TEST_F(EFaturaXML, LinkedDespatchNotesAndOrdersAreReferenced) {
  Sql("UPDATE EFATURA_AYAR SET DISMODUL_BILG_GONDER=1");
  for (const char *S : {"INSERT INTO FATURA_DISMODUL VALUES (1, 1, 50, 'IRSALIYE', 'İrsaliye', 'IRS-1', '2024-11-09')",
                        "INSERT INTO FATURA_DISMODUL VALUES (2, 1, 51, 'SIPARIS1', 'Sipariş', 'SIP-1', '2024-11-01')",
                        "INSERT INTO FATURA_DISMODUL VALUES (3, 1, 52, 'IRSALIYE', 'İrsaliye', 'IRS-2', '2024-11-08')",
                        "INSERT INTO FATURA_DISMODUL VALUES (4, 1, 53, 'IRSALIYE', 'İrsaliye', 'IRS-3', '2024-11-07')",
                        "INSERT INTO IRSALIYE_DISMODUL VALUES (9, 50, 'SIPARIS2', 'SIP-0', '2024-10-30')",
                        "INSERT INTO IRSALIYE_DISMODUL VALUES (8, 50, 'FATURA', 'F-0', '2024-10-30')"})
    Sql(S);
  Run(efxmlCheck, true);
  EXPECT_EQ(X(QStringLiteral("string(//Invoice/DocumentReference[Type='DespatchDocumentReference']/ID)")),
            QStringLiteral("IRS-1"));
  EXPECT_EQ(X(QStringLiteral("string(//Invoice/DocumentReference/IssueDate)")), QStringLiteral("2024-11-09"));
  EXPECT_EQ(X(QStringLiteral("string(//Invoice/OrderReference[1]/ID)")), QStringLiteral("SIP-0"));
  EXPECT_EQ(X(QStringLiteral("string(//Invoice/OrderReference[2]/ID)")), QStringLiteral("SIP-1"));
  EXPECT_EQ(X(QStringLiteral("string(//Notes/Note)")),
            QStringLiteral("Diğer İrsaliyeler : IRS-2 - 08.11.2024, IRS-3 - 07.11.2024"));
  // Without the setting nothing of them is written.
  Sql("UPDATE EFATURA_AYAR SET DISMODUL_BILG_GONDER=0");
  // The linked documents are passed again, so their absence from the document is due to the
  // setting alone.
  Run(efxmlCheck, true);
  EXPECT_EQ(X(QStringLiteral("count(//Invoice/DocumentReference | //Invoice/OrderReference | //Notes/Note)")),
            QStringLiteral("0"));
}

// With 10 in the first kind only, the rate of 10 percent is written as the factor 0.1. Once the
// second kind has an amount too, the charge becomes 10 + 5 = 15 and no factor is written. Both
// kinds are enabled on the invoice throughout, so the amounts decide and not the switches.
TEST_F(EFaturaXML, ADiscountNamesItsRateOnlyWhenOneKindIsInUse) {
  Sql("UPDATE FATURA SET ISK_KUL_1=1, ISK_KUL_2=1 WHERE BLKODU=1");
  Sql("UPDATE FATURAHR SET KPB_ARA_TUTAR=110, ISK_TUTAR_1=10, ISK_ORAN_1=10");
  Run();
  EXPECT_EQ(X(QStringLiteral("string(//Line/AllowanceCharge/ChargeIndicator)")), QStringLiteral("false"));
  EXPECT_EQ(X(QStringLiteral("string(//Line/AllowanceCharge/AllowanceChargeReason)")), QStringLiteral("İndirim"));
  EXPECT_EQ(X(QStringLiteral("string(//Line/AllowanceCharge/MultiplierFactorNumeric)")), QStringLiteral("0.1"));
  EXPECT_EQ(X(QStringLiteral("string(//Line/AllowanceCharge/ChargeAmount/Amount)")), QStringLiteral("10"));
  // The base is the line amount before the discount, KPB_ARA_TUTAR, and not the net 100.
  EXPECT_EQ(X(QStringLiteral("string(//Line/AllowanceCharge/BaseAmount/Amount)")), QStringLiteral("110"));
  Sql("UPDATE FATURAHR SET ISK_TUTAR_2=5, ISK_ORAN_2=5");
  Run();
  EXPECT_EQ(X(QStringLiteral("count(//Line/AllowanceCharge/MultiplierFactorNumeric)")), QStringLiteral("0"));
  EXPECT_EQ(X(QStringLiteral("string(//Line/AllowanceCharge/ChargeAmount/Amount)")), QStringLiteral("15"));
  Sql("UPDATE FATURAHR SET ISK_TUTAR_1=0, ISK_TUTAR_2=0");
  // With both amounts at zero the whole element is left out, although the line amounts still
  // differ by 10.
  Run();
  EXPECT_EQ(X(QStringLiteral("count(//Line/AllowanceCharge)")), QStringLiteral("0"));
}

// EFATURA_TURU=2 gives the scenario EARSIVFATURA even though the row still holds scenario 2. The
// payment agent appears in two places, as the payment's note and in the section on the internet
// sale.
TEST_F(EFaturaXML, AnInternetSaleOnTheArchiveInvoice) {
  Sql("UPDATE FATURA SET EFATURA_TURU=2, EFATURA_GONDTIPI=1, EFATURA_ETICARET=1, EFATURA_ODEME_TURU='1',"
      " EFATURA_ARACI_FIRMA='Öde A.Ş.', EFATURA_SITE_ADI='www.ege.com', EFATURA_TFIRMA_ADI='Hızlı Kargo',"
      " EFATURA_TFIRMA_VKN='1111111111' WHERE BLKODU=1");
  Sql("UPDATE EFATURA_AYAR SET VADE_EKLE=1");
  Run();
  EXPECT_EQ(W.FErrorList, QStringList());
  EXPECT_EQ(X(QStringLiteral("string(//InvoiceInfo/Scenario)")), QStringLiteral("EARSIVFATURA"));
  EXPECT_EQ(X(QStringLiteral("string(//InvoiceInfo/SendingType)")), QStringLiteral("KAGIT"));
  EXPECT_EQ(X(QStringLiteral("string(//InvoiceInfo/PaymentMeans/PaymentDueDate)")), QStringLiteral("2024-12-10"));
  EXPECT_EQ(X(QStringLiteral("string(//InvoiceInfo/PaymentMeans/InstructionNote)")), QStringLiteral("Öde A.Ş."));
  EXPECT_EQ(X(QStringLiteral("string(//eCommerceInfo/WebURL)")), QStringLiteral("www.ege.com"));
  EXPECT_EQ(X(QStringLiteral("string(//eCommerceInfo/PaymentAgentName)")), QStringLiteral("Öde A.Ş."));
  // The sending date is the day of the invoice, written without its time of 14:30:05.
  EXPECT_EQ(X(QStringLiteral("string(//eCommerceInfo/ShipperInfo/SendingDate)")), QStringLiteral("2024-11-10"));
  EXPECT_EQ(X(QStringLiteral("string(//eCommerceInfo/ShipperInfo/Identification/Attribute)")), QStringLiteral("VKN"));
  // The due date is in the payment already: no note of it.
  EXPECT_EQ(X(QStringLiteral("string(//Notes)")).simplified(),
            QStringLiteral("Bu satış İnternet üzerinden yapılmıştır. İrsaliye yerine geçer."));
  // Missing carrier data is reported.
  Sql("UPDATE FATURA SET EFATURA_TFIRMA_ADI='', EFATURA_SITE_ADI='' WHERE BLKODU=1");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("Fatura - Taşıyıcı Unvanı")));
  EXPECT_TRUE(HasError(QStringLiteral("Fatura - Site Adı")));
}

// The buyer lives abroad and keeps the number 9876543210, and still no error is expected: the rule
// that asks foreign buyers for the common number does not apply in this scenario. The traveller is
// written as a party of its own, beside the tax representative.
TEST_F(EFaturaXML, ATouristInvoiceNamesTheTravellerAndTheAgent) {
  Sql("UPDATE FATURA SET EFATURA_SENARYO=4, EFATURA_TIPI='ISTISNA', EFATURA_UYRUK='DE', EFATURA_PASAPORT_NO='P123',"
      " EFATURA_PASAPORT_TARIHI='2020-01-02', EFATURA_ARCKRM_VERGINO='1231231231', EFATURA_ARCKRM_UNVANI='Aracı Kurum'"
      " WHERE BLKODU=1");
  Sql("UPDATE FATURAHR SET KDV_ORANI=0, ISTISNA_KODU='501'");
  Sql("UPDATE CARI SET ADI_SOYADI='John Peter Smith', ULKESI_1='Almanya', ILI_1='Berlin', ILCESI_1='Mitte'");
  Run();
  EXPECT_EQ(W.FErrorList, QStringList());
  EXPECT_EQ(X(QStringLiteral("string(//InvoiceInfo/Scenario)")), QStringLiteral("YOLCUBERABERFATURA"));
  EXPECT_EQ(X(QStringLiteral("string(//BuyerCustomerParty//Identification/Value)")), QStringLiteral("TAXFREE"));
  // The last word of the full name becomes the family name, and the words before it stay together
  // as the first name.
  EXPECT_EQ(X(QStringLiteral("string(//BuyerCustomerParty/Person/FirstName)")), QStringLiteral("John Peter"));
  EXPECT_EQ(X(QStringLiteral("string(//BuyerCustomerParty/Person/FamilyName)")), QStringLiteral("Smith"));
  EXPECT_EQ(X(QStringLiteral("string(//BuyerCustomerParty/Person/NationalityID)")), QStringLiteral("DE"));
  EXPECT_EQ(X(QStringLiteral("string(//BuyerCustomerParty/Person/IdentityDocumentReference/IssueDate)")),
            QStringLiteral("2020-01-02"));
  EXPECT_EQ(X(QStringLiteral("count(//TaxRepresentativeParty/Identifications/Identification)")), QStringLiteral("2"));
  EXPECT_EQ(X(QStringLiteral("string(//TaxRepresentativeParty//Identification[1]/Value)")), QStringLiteral("1231231231"));
  EXPECT_EQ(X(QStringLiteral("count(//BuyerCustomerParty/PartyLegalEntity)")), QStringLiteral("0"));
  // Code 301 is in the list and fits the exemption type, so the message comes from the scenario's
  // own rule, which accepts 501 alone.
  Sql("UPDATE FATURAHR SET ISTISNA_KODU='301'");
  Run();
  EXPECT_TRUE(HasError(QStringLiteral("\"Yolcu Beraber\" faturalarında istisna kodu \"501\" olmalıdır! (Sıra No : 1)")));
}

// The status 6 makes the type IADE, whatever type the row stores; here that is still SATIS.
// Scenario 2 of the base row is refused, and changing it to 1 is enough to clear the list.
TEST_F(EFaturaXML, AReturnInvoiceIsIADEOnTheBasicScenario) {
  Sql("UPDATE FATURA SET FATURA_DURUMU=6 WHERE BLKODU=1");
  Run();
  EXPECT_EQ(X(QStringLiteral("string(//InvoiceInfo/InvoiceTypeCode)")), QStringLiteral("IADE"));
  EXPECT_TRUE(HasError(QStringLiteral("Fatura - İade faturalarında senaryo \"Temel Fatura\" olmalıdır!")));
  Sql("UPDATE FATURA SET EFATURA_SENARYO=1 WHERE BLKODU=1");
  Run();
  EXPECT_EQ(W.FErrorList, QStringList());
}

// The local balance is 150 - 30 = 120, a debit. The deleted row of 1000 and the row of customer 8
// are not counted. The row in EUR is kept apart and gives 40 as a credit, so amounts of different
// currencies are not added together.
TEST_F(EFaturaXML, NotesOfSendingTheAmountInWordsAndTheBalance) {
  Sql("UPDATE EFATURA_AYAR SET OPS_YAZI_ILE=1, EKLE_CARI_BAKIYE=1, KONAKLAMA_VERGISI_EKLE=1");
  Sql("UPDATE FATURA SET KV_TUTARI=12.5 WHERE BLKODU=1");
  for (const char *S : {"INSERT INTO EFATURA_OPSALAN VALUES ('FATURA', 'KV_TUTARI', 'KONAKLAMA', 2)",
                        "INSERT INTO CARIHR (BLKODU, BLCRKODU, KPB_BTUT, KPB_ATUT) VALUES (1, 7, 150, 30)",
                        "INSERT INTO CARIHR (BLKODU, BLCRKODU, SILINDI, KPB_BTUT) VALUES (2, 7, 1, 1000)",
                        "INSERT INTO CARIHR (BLKODU, BLCRKODU, KPB_BTUT) VALUES (3, 8, 500)",
                        "INSERT INTO CARIHR (BLKODU, BLCRKODU, DOVIZ_KULLAN, DOVIZ_HES_ISLE, DOVIZ_BIRIMI2, DVZ_ATUT2)"
                        " VALUES (4, 7, 1, 1, 'EUR', 40)"})
    Sql(S);
  Run(efxmlReal);
  ASSERT_EQ(W.FErrorList, QStringList());
  QStringList N;
  // XPath counts positions from 1, hence the start of the loop and its inclusive end.
  for (int I = 1; I <= X(QStringLiteral("count(//Notes/Note)")).toInt(); ++I)
    N << X(QStringLiteral("string(//Notes/Note[%1])").arg(I));
  ASSERT_EQ(N.size(), 4) << N.join(QLatin1Char('#')).toStdString();
  EXPECT_EQ(N[0], QStringLiteral("Konaklama Vergisi : 12.5"));
  // The same amount appears twice: the accommodation tax note writes 12.5, while the optional
  // field writes its label and two decimals.
  EXPECT_EQ(N[1], QStringLiteral("KONAKLAMA:12.50"));
  EXPECT_TRUE(N[2].startsWith(QStringLiteral("YAZI_ILE:"))) << N[2].toStdString();
  // "YAZI_ILE:" has 9 characters, so a longer note means that some text follows the label. The
  // wording itself is not checked.
  EXPECT_GT(N[2].size(), 9);
  // Only the start, the middle and the end of the balance are compared, which leaves the number of
  // decimals open.
  EXPECT_TRUE(N[3].startsWith(QStringLiteral("CARI_BAKIYE:120"))) << N[3].toStdString();
  EXPECT_TRUE(N[3].contains(QStringLiteral(" TL Borç; 40"))) << N[3].toStdString();
  EXPECT_TRUE(N[3].endsWith(QStringLiteral(" EUR Alacak"))) << N[3].toStdString();
}

TEST_F(EFaturaXML, CheckingANewInvoiceWithAnExemptionLineMakesItAnExemptionInvoice) {
  Sql("UPDATE FATURAHR SET KDV_ORANI=0, ISTISNA_KODU='301'");
  const QString Message = QStringLiteral("Fatura tipi \"İstisna Faturası\" olarak seçilmelidir!");
  // A stored invoice is only told.
  Run();
  EXPECT_TRUE(HasError(Message));
  EXPECT_EQ(Fatura->FieldByName(QStringLiteral("EFATURA_TIPI"))->AsString(), QStringLiteral("SATIS"));
  // A new one, being entered, gets the type.
  Run(efxmlCheck, false, [this] {
    // Append puts the dataset into the insert state with an empty record, so the fields the writer
    // needs are set by hand. The line dataset was opened before and still holds the exemption line
    // of invoice 1.
    Fatura->Append();
    Fatura->FieldByName(QStringLiteral("BLKODU"))->SetAsInteger(2);
    Fatura->FieldByName(QStringLiteral("EFATURA_TIPI"))->SetAsString(QStringLiteral("SATIS"));
    Fatura->FieldByName(QStringLiteral("EFATURA_SENARYO"))->SetAsInteger(2);
  });
  EXPECT_FALSE(HasError(Message));
  // The writer has changed the field in the record being entered; nothing has been posted to the
  // database.
  EXPECT_EQ(Fatura->FieldByName(QStringLiteral("EFATURA_TIPI"))->AsString(), QStringLiteral("ISTISNA"));
  // Discards the unposted record before TearDown closes the dataset.
  Fatura->Cancel();
}

TEST_F(EFaturaXML, ADatasetNotGivenIsAnErrorNotACrash) {
  // This run opens the datasets that the direct calls below pass on, and it leaves a document in
  // the writer so that its removal can be seen.
  Run();
  ASSERT_FALSE(W.FXMLList.isEmpty());
  EXPECT_THROW(W.ExportXML(Sirket.get(), Fatura.get(), Hr.get(), Kdv.get(), nullptr, nullptr, nullptr, Kur.get(), &Genel,
                           efxmlCheck),
               Exception);
  // The call ends in an exception, and still the document of the earlier run must not remain, as
  // it could be taken for the result of this one.
  EXPECT_TRUE(W.FXMLList.isEmpty());
  // The buyer is given this time, but the currency and the exchange rate datasets are missing. The
  // sending mode refuses that; the last call passes the same arguments in the check mode and
  // succeeds.
  EXPECT_THROW(W.ExportXML(Sirket.get(), Fatura.get(), Hr.get(), Kdv.get(), Cari.get(), nullptr, nullptr, nullptr, &Genel,
                           efxmlReal),
               Exception);
  // A checked invoice in local currency needs no exchange rate.
  W.ExportXML(Sirket.get(), Fatura.get(), Hr.get(), Kdv.get(), Cari.get(), nullptr, nullptr, nullptr, &Genel, efxmlCheck);
  EXPECT_EQ(W.FErrorList, QStringList());
}
