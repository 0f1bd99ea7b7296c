// The hotel invoice builder on a real hotel database: the line's unit and taxes, the
// seller's number, the buyer's name from a title, the public-institution checks, the
// lasting UUID, the notes, the stored XSLT, the integrator of the settings, and the
// answer of a send written into the invoice row.
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"

#include "dklib/edoc/ubl/DkUBL.h"
#include "platform/db/Fields.h"

#include <QDomDocument>

using namespace OtelEFaturaTest;
using namespace DkEFaturaU;

namespace {

class DkEFatura_Otel : public THotel {
protected:
  void SetUp() override {
    THotel::SetUp();
    EF.SetComponent(&Genel, Con.get(), TDkOtherInformations());
    EF.LoadUserInfo();
  }
  // The sender's datasets on the invoice, then the export.
  void Export(TEFaturaXMLType AType, qint64 AKey = 10) {
    Ayar.reset(Genel.QueryCreate(Con.get(), QStringLiteral("SELECT * FROM AYAR"), false, nullptr));
    Cari.reset(Genel.QueryCreate(Con.get(), QString(), false, nullptr));
    Cari->SQL()->SetText(QStringLiteral("SELECT C.* FROM CARI C WHERE BLKODU=:P1"));
    Genel.DataSetAcInt(Cari.get(), {7});
    Fatura.reset(Genel.QueryCreate(Con.get(), QString(), false, nullptr));
    Fatura->SQL()->SetText(QStringLiteral("SELECT * FROM RZFATURA WHERE BLKODU=:P1"));
    Genel.DataSetAcInt(Fatura.get(), {AKey});
    EF.ExportXML(Ayar.get(), Fatura.get(), Cari.get(), AType);
  }
  TFaturaHareket *Line() { return EF.DkUBL->FaturaHareketleri()->Items(0); }
  TFatura *Header() { return EF.DkUBL->Fatura(); }
  QString XmlFile() { return Genel.TempDizini() + QStringLiteral("EFatura.XML"); }

  TDkEFatura_Otel EF;
  std::unique_ptr<TDkAdQuery> Ayar, Cari, Fatura;
};

} // namespace

TEST_F(DkEFatura_Otel, TheLineTakesItsUnitFromTheTrimmedItemAndItsTaxesFromTheRate) {
  const struct {
    const char *Item;
    double Rate;
    const char *Unit;
  } Cases[] = {
      {"  Konaklama Ücreti ", 10, "DAY"},
      {"konaklama ücreti", 10, "C62"},
      {"Konaklama Ücreti", 0, "DAY"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Item);
    Run(QStringLiteral("UPDATE RZFATURA SET FATURA_KALEMI=:I, KDV_ORAN=:R, KDV_TUTARI=:T, TOPLAMTUTAR=:G WHERE BLKODU=10"),
        {QString::fromUtf8(C.Item), C.Rate, C.Rate * 10, 1000 + C.Rate * 10});
    Export(efxmlCheck);
    ASSERT_EQ(EF.DkUBL->FaturaHareketleri()->Count(), 1);
    EXPECT_EQ(Line()->BIRIMKODU, QString::fromLatin1(C.Unit));
    EXPECT_EQ(Line()->STOK_ADI, QString::fromUtf8(C.Item));
    ASSERT_EQ(Line()->VERGILER.Count(), 1);
    EXPECT_EQ(Line()->VERGILER[0]->VERGIKODU, QStringLiteral("0015"));
    EXPECT_DOUBLE_EQ(Line()->VERGILER[0]->TUTAR, C.Rate * 10);
    EXPECT_EQ(Line()->VERGI_NEDENI, C.Rate == 0);
    // The invoice's KDV entry only for an amount above 0.
    EXPECT_EQ(Header()->VERGILER.Count(), C.Rate > 0 ? 1 : 0);
    EXPECT_EQ(Header()->UUID, QStringLiteral("."));
    EXPECT_FALSE(QFile::exists(XmlFile()));
  }
}

TEST_F(DkEFatura_Otel, TheSellerNumberAndTheBuyerNameFromTheTitle) {
  for (const char *Number : {"12345678901", "1234567890"}) {
    Run(QStringLiteral("UPDATE AYAR SET VERGINO=:V WHERE BLKODU=1"), {QString::fromLatin1(Number)});
    Export(efxmlCheck);
    const bool Company = strlen(Number) == 10;
    EXPECT_EQ(Header()->GONDEREN->VERGI_NO, Company ? QString::fromLatin1(Number) : QString()) << Number;
    EXPECT_EQ(Header()->GONDEREN->TC_NO, Company ? QString() : QString::fromLatin1(Number)) << Number;
  }
  EXPECT_EQ(Header()->GONDEREN->ADI, QStringLiteral("Ali Veli"));
  EXPECT_EQ(Header()->GONDEREN->SOYADI, QStringLiteral("Yılmaz"));
  // Without the setting the account's own names.
  EXPECT_EQ(Header()->ALICI->ADI, QStringLiteral("Ayşe"));
  EXPECT_EQ(Header()->ALICI->SOYADI, QStringLiteral("Kaya"));
  Run("UPDATE EFATURA_AYAR SET EKLE_SAHISFRM_UNVAN=1");
  QString Long;
  for (int I = 0; I < 120; ++I)
    Long += QChar(u'A' + I % 26);
  Run(QStringLiteral("UPDATE CARI SET UNVANI=:U WHERE BLKODU=7"), {Long});
  Export(efxmlCheck);
  EXPECT_EQ(Header()->ALICI->ADI, Long.left(50));
  EXPECT_EQ(Header()->ALICI->SOYADI, Long.mid(50, 50));
  Run(QStringLiteral("UPDATE CARI SET UNVANI=:U WHERE BLKODU=7"), {Long.left(30)});
  Export(efxmlCheck);
  EXPECT_EQ(Header()->ALICI->ADI, Long.left(30));
  EXPECT_EQ(Header()->ALICI->SOYADI, QStringLiteral("."));
}

TEST_F(DkEFatura_Otel, APublicInstitutionWithoutSpendingUnitAndBankGivesBothMessagesAndNoDocument) {
  Run("UPDATE CARI SET KAMU_KURUMU=1 WHERE BLKODU=7");
  Run("UPDATE AYAR SET BANKA='   ' WHERE BLKODU=1");
  Export(efxmlReal);
  ASSERT_EQ(EF.ErrorList()->Count(), 2) << EF.ErrorList()->Text().toStdString();
  EXPECT_EQ(EF.ErrorList()->Strings(0),
            QStringLiteral("Kamu kurumlarına kesilen faturalarda harcama birimi vergi numarası girişi zorunludur."));
  EXPECT_TRUE(EF.ErrorList()->Strings(1).startsWith(
      QStringLiteral("Kamu kurumlarına kesilen faturalarda banka hesap bilgileri zorunludur.")));
  EXPECT_EQ(EF.DkUBL->XMLList()->Count(), 0);
  EXPECT_FALSE(QFile::exists(XmlFile()));
}

TEST_F(DkEFatura_Otel, TwoRealExportsKeepOneUUIDAndWriteTheFileWithAByteOrderMark) {
  Export(efxmlReal);
  ASSERT_EQ(EF.ErrorList()->Count(), 0) << EF.ErrorList()->Text().toStdString();
  const QString First = EF.GUID;
  EXPECT_EQ(First, Column("EFATURA_GUID").toString());
  EXPECT_EQ(First.length(), 36);
  const QByteArray File = ReadFile(XmlFile());
  ASSERT_TRUE(File.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(QString::fromUtf8(File.mid(3)), EF.DkUBL->XMLList()->Text());
  QDomDocument D;
  ASSERT_TRUE(D.setContent(File.mid(3)));
  EXPECT_TRUE(File.contains(First.toUtf8()));
  Export(efxmlReal);
  EXPECT_EQ(EF.GUID, First);
  EXPECT_EQ(Column("EFATURA_GUID").toString(), First);
}

TEST_F(DkEFatura_Otel, NotesOfTheSettings) {
  Run("UPDATE EFATURA_AYAR SET KONAKLAMA_VERGISI_EKLE=1, EKLE_ACIKLAMA_2=1, OPS_YAZI_ILE=1");
  Run(QStringLiteral("UPDATE RZFATURA SET KV_TUTARI=12.5, ACIKLAMA=:A WHERE BLKODU=10"),
      {QStringLiteral("Oda 101\r\n\r\n  \r\nErken giriş")});
  Export(efxmlCheck);
  const QStringList Notes = Header()->NOTLAR.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(Notes, (QStringList{"Oda 101", "Erken giriş", "Konaklama Vergisi : 12.5"}));
  // The amount in words belongs to the real export only.
  Export(efxmlReal);
  ASSERT_GE(Header()->NOTLAR.Count(), 4);
  EXPECT_TRUE(Header()->NOTLAR.Strings(3).startsWith(QStringLiteral("YAZI_ILE:"))) << Header()->NOTLAR.Text().toStdString();
}

TEST_F(DkEFatura_Otel, AStoredXSLTIsAttachedUnderTheInvoiceNumber) {
  const QByteArray Xslt = "\xEF\xBB\xBF<xsl:stylesheet version=\"1.0\" "
                          "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><!-- Şablon --></xsl:stylesheet>";
  Con->ExecSQL(QStringLiteral("UPDATE EFATURA_AYAR SET EFATURA_SABLON_EARSIV=:S"), {Xslt});
  Con->Commit();
  Export(efxmlCheck);
  ASSERT_EQ(Header()->EK_BELGELER.Count(), 1);
  const TEkBelge *E = Header()->EK_BELGELER[0];
  EXPECT_EQ(E->FileName, QStringLiteral("OTL2026000000010.xslt"));
  EXPECT_EQ(E->BelgeTuru, QStringLiteral("XSLT"));
  EXPECT_EQ(E->MimeCode, QStringLiteral("application/xml"));
  EXPECT_TRUE(QString::fromLatin1(QByteArray::fromBase64(E->Value.toLatin1())).contains(QStringLiteral("stylesheet")));
  EXPECT_TRUE(Header()->XSLT_YUKLENDI);
  // An e-invoice takes the other stored file, which is empty here: nothing is attached.
  Con->ExecSQL(QStringLiteral("UPDATE EFATURA_AYAR SET EFATURA_SABLON=:S"), {QByteArray("   ")});
  Con->Commit();
  Run("UPDATE RZFATURA SET EFATURA_TURU=1 WHERE BLKODU=10");
  Export(efxmlCheck);
  EXPECT_EQ(Header()->EK_BELGELER.Count(), 0);
  EXPECT_FALSE(Header()->XSLT_YUKLENDI);
}

TEST_F(DkEFatura_Otel, TheIntegratorOfTheSettings) {
  const struct {
    int Kind;
    DkEGenelU::TEF_IntegratorType Type;
    bool Client;
  } Cases[] = {{1, DkEGenelU::IT_DTP, true}, {2, DkEGenelU::IT_EDM, true}, {3, DkEGenelU::IT_IZIBIZ, true},
               {4, DkEGenelU::IT_None, false}, {5, DkEGenelU::IT_None, false}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Kind);
    Run(QStringLiteral("UPDATE EFATURA_AYAR SET ENTEGRATOR=:E"), {C.Kind});
    TDkEFatura_Otel E;
    E.SetComponent(&Genel, Con.get(), TDkOtherInformations());
    EXPECT_EQ(E.IntegratorType(), C.Type);
    EXPECT_EQ(E.Integrator != nullptr, C.Client);
  }
  // The user of the settings, the password read back through the database function.
  auto *Dtp = dynamic_cast<TDkEFatura_DTP *>(EF.Integrator);
  ASSERT_NE(Dtp, nullptr);
  EXPECT_EQ(Dtp->CorpCode(), QStringLiteral("FIRMA1"));
  EXPECT_EQ(Dtp->UserName(), QStringLiteral("otel"));
  EXPECT_EQ(EF.Password, QStringLiteral("Gizli-42"));
  // The receiving alias of a registered number.
  Run("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) VALUES (1, '9876543210', 'urn:mail:defaultpk@kaya.example')");
  EXPECT_EQ(EF.GetPostaKutusu(QStringLiteral("9876543210")), QStringLiteral("urn:mail:defaultpk@kaya.example"));
  EXPECT_EQ(EF.GetPostaKutusu(QStringLiteral("1111111111")), QString());
  // No settings row: DTP.
  Run("DELETE FROM EFATURA_AYAR");
  EXPECT_EQ(EF.GetEntegrator(), DkEGenelU::IT_DTP);
}

TEST_F(DkEFatura_Otel, TheAnswerOfASendGoesIntoTheExportedRowAsSent) {
  Run("INSERT INTO RZFATURA (BLKODU, FATURANO) VALUES (11, 'OTL2026000000011')");
  for (int Renumber : {0, 1}) {
    SCOPED_TRACE(Renumber);
    Run(QStringLiteral("UPDATE EFATURA_AYAR SET FATURA_NO_GUNCELLE=:R"), {Renumber});
    Run("UPDATE RZFATURA SET FATURANO='OTL2026000000010', FATURA_NO_OTEL=NULL, EFATURA_DURUM=1 WHERE BLKODU=10");
    Export(efxmlReal);
    ASSERT_EQ(EF.ErrorList()->Count(), 0) << EF.ErrorList()->Text().toStdString();
    // Another row is current by the time the answer comes.
    Genel.DataSetAcInt(Fatura.get(), {11});
    ASSERT_TRUE(EF.Integrator->Connect(true));
    DkEF_SenderType Sender;
    Sender.SetUBLXML(EF.GetUBLXML());
    const auto R = EF.Integrator->SendEArchive(&Sender);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(Column("EFATURA_GUID").toString(), CGuid);
    EXPECT_EQ(Column("EFATURA_FATURANO").toString(), CIntegratorNo);
    EXPECT_EQ(Column("EFATURA_GIB_DURUM").toInt(), 25);
    EXPECT_EQ(Column("EFATURA_ACIKLAMA").toString(), CStatusText);
    EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
    EXPECT_FALSE(Column("EFATURA_GOND_TARIHI").isNull());
    EXPECT_EQ(Column("FATURANO").toString(), Renumber ? CIntegratorNo : QStringLiteral("OTL2026000000010"));
    EXPECT_EQ(Column("FATURA_NO_OTEL").toString(), Renumber ? QStringLiteral("OTL2026000000010") : QString());
    EXPECT_EQ(Column("EFATURA_DURUM", 11).toInt(), 0);
    EXPECT_EQ(Column("FATURANO", 11).toString(), QStringLiteral("OTL2026000000011"));
  }
}

// The integrator's number is taken over only when no other invoice has it, with or
// without the number's unique index (a database that held a number twice has none): the
// invoice keeps its own number, and the answer is written all the same.
TEST_F(DkEFatura_Otel, TheIntegratorsNumberIsTakenOnlyWhenNoOtherInvoiceHasIt) {
  Run("UPDATE EFATURA_AYAR SET FATURA_NO_GUNCELLE=1");
  Run(QStringLiteral("INSERT INTO RZFATURA (BLKODU, FATURANO) VALUES (12, :N)"), {CIntegratorNo});
  for (const bool Dizin : {true, false}) {
    SCOPED_TRACE(Dizin ? "with the index" : "without the index");
    if (!Dizin)
      Run("DROP INDEX UNQ_RZFATURA_FATURANO");
    Run("UPDATE RZFATURA SET FATURANO='OTL2026000000010', FATURA_NO_OTEL=NULL, EFATURA_DURUM=1, EFATURA_GUID=NULL "
        "WHERE BLKODU=10");
    Export(efxmlReal);
    ASSERT_EQ(EF.ErrorList()->Count(), 0) << EF.ErrorList()->Text().toStdString();
    ASSERT_TRUE(EF.Integrator->Connect(true));
    DkEF_SenderType Sender;
    Sender.SetUBLXML(EF.GetUBLXML());
    ASSERT_NE(EF.Integrator->SendEArchive(&Sender), nullptr);
    EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
    EXPECT_EQ(Column("EFATURA_FATURANO").toString(), CIntegratorNo);
    EXPECT_EQ(Column("FATURANO").toString(), QStringLiteral("OTL2026000000010"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE TRIM(FATURANO)='%1'").arg(CIntegratorNo)).toInt(), 1);
  }
}

// Rows as the stay card stores them (net amount and VAT unrounded, the accommodation tax
// and the total rounded) make documents that add up to the cent: the VAT and the
// accommodation tax rounded, the net amount what is left of the total (a cent below the
// rounded ARATOPLAM where both halves round up), the tax total both taxes, and a unit
// price whose product with the quantity is the line amount (more than four decimals only
// for a quantity so large that four would miss it).
TEST_F(DkEFatura_Otel, TheDocumentAddsUpToTheCent) {
  const struct {
    const char *Name;
    int Konaklama;
    double Miktar, Fiyat, Ara, Oran, Kdv, Kv, Toplam;
    qint64 Net, Vat, Accommodation; // cents; Accommodation -1: no such subtotal
    const char *Price;
  } Cases[] = {
      {"1180 VAT included at 10 %", 0, 1, 1180, 1180 / 1.1, 10, 1180 / 1.1 * 0.1, 0, 1180, 107273, 10727, -1, "1072.73"},
      {"both halves round up", 0, 3, 1200.03, 3600.09 / 1.2, 20, 3600.09 / 1.2 * 0.2, 0, 3600.09, 300007, 60002, -1,
       "1000.0233"},
      {"accommodation tax inside the price", 1, 1, 1180, 1180 / 1.12, 10, 1180 / 1.12 * 0.1, 21.07, 1180, 105357, 10536,
       2107, "1053.57"},
      {"300 nights", 0, 300, 4.13, 1239 / 1.2, 20, 1239 / 1.2 * 0.2, 0, 1239, 103250, 20650, -1, "3.44167"},
      // Stored while the tax was in use; the total the card made without it holds none.
      {"an old accommodation tax without the setting", 0, 1, 1000, 1000, 10, 100, 20, 1100, 100000, 10000, -1, "1000"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    Run(QStringLiteral("UPDATE AYAR SET KONAKLAMA_VERGISI_KULLAN=:K, KONAKLAMA_VERGI_ORANI=2 WHERE BLKODU=1"),
        {C.Konaklama});
    Run(QStringLiteral("UPDATE RZFATURA SET MIKTAR=:M, FIYAT=:F, ARATOPLAM=:A, KDV_ORAN=:O, KDV_TUTARI=:K, "
                       "KV_TUTARI=:V, TOPLAMTUTAR=:T WHERE BLKODU=10"),
        {C.Miktar, C.Fiyat, C.Ara, C.Oran, C.Kdv, C.Kv, C.Toplam});
    Export(efxmlCheck);
    ASSERT_EQ(EF.ErrorList()->Count(), 0) << EF.ErrorList()->Text().toStdString();
    const TDocumentTotals T = DocumentTotals(EF.DkUBL->XMLList()->Text());
    EXPECT_TRUE(T.Problems.isEmpty()) << T.Problems.join('\n').toStdString();
    EXPECT_EQ(T.LineExtension, C.Net);
    EXPECT_EQ(T.Subtotals.value(QStringLiteral("0015")), C.Vat);
    EXPECT_EQ(T.Subtotals.contains(QStringLiteral("0059")), C.Accommodation >= 0);
    EXPECT_EQ(T.Subtotals.value(QStringLiteral("0059")), std::max<qint64>(C.Accommodation, 0));
    EXPECT_EQ(T.Payable, qRound64(C.Toplam * 100));
    EXPECT_EQ(T.Price, QString::fromLatin1(C.Price));
  }
}
