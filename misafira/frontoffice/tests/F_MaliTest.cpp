// The financial daily guest list on stored stays and movements: the day's charges by kind,
// the day's payments by kind, the balances and their side, the stays present on the day by
// state, the totals row, the server's date for an empty report date, "Kartını Aç" and the
// report data name.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "misafira/frontoffice/F_MaliU.h"
#include "misafira/shell/RaporVeriKaydiU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace K_RezKFixture;

class F_MaliTesti : public K_RezKartTesti {
protected:
  void TearDown() override {
    delete F_MaliF;
    K_RezKartTesti::TearDown();
  }
  static void Etkin(QWidget *AKontrol) {
    if (QApplication::activeWindow() != AKontrol->window()) {
      QApplication::setActiveWindow(AKontrol->window());
      Testing::Settle();
    }
  }
  static void Tus(QWidget *AOdak, int AKey) {
    Etkin(AOdak);
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  static void TarihYaz(TDateEdit *AEdit, const QDate &AGun) {
    Etkin(AEdit);
    AEdit->setFocus();
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Delete);
    if (AGun.isValid())
      QTest::keyClicks(AEdit, DateToStr(QDateToDateTime(AGun)));
    Testing::Settle();
  }
  static void Tikla(TCheckBox *C) {
    Etkin(C);
    QTest::mouseClick(C, Qt::LeftButton, {}, QPoint(6, C->height() / 2));
    Testing::Settle();
  }
  // A movement of a stay: date, kind, debit, credit, special code.
  void Hrk(qint64 ARez, qint64 ACari, const QDate &AGun, int ATur, double ABorc, double AAlacak,
           const QVariant &AOzelKod) {
    const qint64 Kod = Oku(QStringLiteral("SELECT GEN_ID(CARIHR_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, KAYIT_TARIHI, ISLEM_TURU, BORC, ALACAK, "
                            "OZEL_KODU) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {Kod, ACari, ARez, AGun, ATur, ABorc, AAlacak, AOzelKod});
  }
  static QList<qint64> Kalanlar() {
    QList<qint64> L;
    TDataSet *Q = F_MaliF->Arama_Q;
    for (Q->First(); !Q->Eof(); Q->Next())
      L << Q->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
    std::sort(L.begin(), L.end());
    return L;
  }
  static double V(const char *AAlan) { return F_MaliF->Arama_Q->FieldByName(QString::fromLatin1(AAlan))->AsFloat(); }
  static QString S(const char *AAlan) { return F_MaliF->Arama_Q->FieldByName(QString::fromLatin1(AAlan))->AsString(); }
};

} // namespace

TEST_F(F_MaliTesti, ChargesPaymentsBalancesStatesTotalsAndTheCard) {
  ASSERT_TRUE(GirisYap());
  const QDate D(2026, 3, 11);
  const qint64 Oda101 = Oda(QStringLiteral("101"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Can"));
  const qint64 Cari = CariHesap(Ali);
  const qint64 A = Kayit(0, An(2026, 3, 10), An(2026, 3, 12), {{Ali, Oda101, 1, 1}, {Ece, Oda101, 1, 0}});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GUNLUKUCRET=50 WHERE BLRZKODU=?"), {A});
  // On D: charges 100 (room), 30 (phone), 20 (empty code: other); payments 60 in cash with
  // a code and 40 in cash without one. Before D: a payment of 20. After D: a charge of 500.
  Hrk(A, Cari, D, 3, 100, 0, QStringLiteral("Oda Ücreti"));
  Hrk(A, Cari, D, 3, 30, 0, QStringLiteral("Telefon"));
  Hrk(A, Cari, D, 3, 20, 0, QString(""));
  Hrk(A, Cari, D, 1, 0, 60, QStringLiteral("Nakit"));
  Hrk(A, Cari, D, 1, 0, 40, QVariant());
  Hrk(A, Cari, D.addDays(-1), 8, 0, 20, QStringLiteral("Pos"));
  Hrk(A, Cari, D.addDays(1), 3, 500, 0, QStringLiteral("Oda Ücreti"));
  Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO) VALUES (1, ?, 'F-1')"), {A});
  Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO) VALUES (2, ?, 'F-2')"), {A});
  // Arriving on D without a departure date; leaving on D; leaving the day before.
  const qint64 Acik = Kayit(0, An(2026, 3, 11), An(2026, 3, 11), {{Ece, Oda101, 1, 1}});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GIDIS_TARIHI=NULL WHERE BLRZKODU=?"), {Acik});
  const qint64 Giden = Kayit(0, An(2026, 3, 9), An(2026, 3, 11), {{Ece, Oda101, 1, 1}});
  Kayit(0, An(2026, 3, 8), An(2026, 3, 10), {{Ece, Oda101, 1, 1}});
  // Reserved, checked out and cancelled on D.
  const qint64 Rez = Kayit(2, An(2026, 3, 11), An(2026, 3, 13), {{Ece, Oda101, 1, 1}});
  const qint64 Cikan = Kayit(1, An(2026, 3, 10), An(2026, 3, 12), {{Ece, Oda101, 1, 1}});
  Kayit(3, An(2026, 3, 10), An(2026, 3, 12), {{Ece, Oda101, 1, 1}});

  AnaF->MenuItem(QStringLiteral("YMaliGunlukMusteriListesi1"))->Click();
  Testing::Settle();
  TF_MaliF *F = F_MaliF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(DateTimeToQDate(F->DateRAPOR->Date()), QDate::currentDate());
  // Not run automatically.
  EXPECT_FALSE(F->Arama_Q->Active() && !F->Arama_Q->IsEmpty());
  TarihYaz(F->DateRAPOR, D);
  Tus(F->DateRAPOR, Qt::Key_F2);
  EXPECT_EQ(Kalanlar(), (QList<qint64>{A, Acik, Giden}));

  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLRZKODU"), A));
  struct TDeger {
    const char *Alan;
    double Deger;
  } Degerler[] = {{"GUNLUKUCRET", 50}, {"ODAUCRETI", 100}, {"TELEFON", 30},   {"BUFE", 0},     {"DIGER", 20},
                  {"NAKIT", 60},       {"DEKONT", 0},      {"EVRAK", 0},      {"POS", 0},      {"TAHSILAT", 100},
                  {"BAKIYE", -50},     {"ESKI_BAKIYE", 20}, {"TOPLAM_BAKIYE", 30}};
  for (const TDeger &G : Degerler) {
    SCOPED_TRACE(G.Alan);
    EXPECT_DOUBLE_EQ(V(G.Alan), G.Deger);
  }
  EXPECT_EQ(S("BAS"), QStringLiteral("Borç"));
  EXPECT_EQ(S("ODALAR"), QStringLiteral("101"));
  EXPECT_EQ(S("MISAFIRLER"), QStringLiteral("Ali Veli, Ece Can"));
  QStringList Faturalar = S("FATURANO").split(QLatin1Char(','));
  Faturalar.sort();
  EXPECT_EQ(Faturalar, (QStringList{QStringLiteral("F-1"), QStringLiteral("F-2")}));
  EXPECT_EQ(DateTimeToQDate(F->Arama_Q->FieldByName(QStringLiteral("RAPOR_TARIHI"))->AsDateTime()), D);
  // A stay without movements: zeros and "Sıfr".
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLRZKODU"), Acik));
  EXPECT_DOUBLE_EQ(V("TAHSILAT"), 0);
  EXPECT_DOUBLE_EQ(V("ESKI_BAKIYE"), 0);
  EXPECT_EQ(S("BAS"), QStringLiteral("Sıfr"));
  // The totals row.
  ASSERT_EQ(F->Toplam_T->RecordCount(), 1);
  EXPECT_EQ(F->Toplam_T->FieldByName(QStringLiteral("ISLEM_TURU"))->AsString(), QStringLiteral("Genel Toplam"));
  EXPECT_DOUBLE_EQ(F->Toplam_T->FieldByName(QStringLiteral("TOPLAM_TAHSILAT"))->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(F->Toplam_T->FieldByName(QStringLiteral("TOPLAM_ODAUCRETI"))->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(F->Toplam_T->FieldByName(QStringLiteral("TOPLAM_NAKIT"))->AsFloat(), 60);
  EXPECT_DOUBLE_EQ(F->Toplam_T->FieldByName(QStringLiteral("TOPLAM_GUNLUKUCRET"))->AsFloat(), 50);
  // "?" counts the stays.
  Etkin(F->BtnKAYIT_SAYI);
  QTest::mouseClick(F->BtnKAYIT_SAYI, Qt::LeftButton);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("3"));
  F->resize(1200, 560);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_Mali.png")).isEmpty());
  ASSERT_EQ(AnaF->ActiveMDIChild(), F);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("MALI")), F->Arama_Q);
  // The statement ran with the table and procedure names mapped to its aliases; the same
  // text is the one SQL Server is given (as text: no server here), the procedures called by
  // their own names.
  EXPECT_EQ(F->Arama_Q->AliasList->ToStringList(),
            (QStringList{QStringLiteral("REZERVASYON=R"), QStringLiteral("CARIHR=H"), QStringLiteral("RZFATURA=F"),
                         QStringLiteral("ODALIST=O"), QStringLiteral("MISAFIRLIST=M")}));
  const QString Calisan = F->Arama_Q->SQL()->Text();
  for (const char *Ad : {"REZERVASYON.", "CARIHR.", "RZFATURA.", "ODALIST.", "MISAFIRLIST."})
    EXPECT_FALSE(Calisan.contains(QString::fromLatin1(Ad))) << Ad;
  const QString MsSql = TranslateSQL(QStringLiteral("MSSQL"), Calisan);
  for (const char *Parca : {"(SELECT TOP 1 O.SONUC FROM ODALIST(R.BLRZKODU) O) AS ODALAR",
                            "(SELECT TOP 1 M.SONUC FROM MISAFIRLIST(R.BLRZKODU) M) AS MISAFIRLER",
                            "FROM REZERVASYON R LEFT JOIN CARIHR H ON H.BLRZNO = R.BLRZKODU",
                            "WHERE C.BLRZNO = R.BLRZKODU AND C.ISLEM_TURU = 1"})
    EXPECT_TRUE(MsSql.contains(QString::fromLatin1(Parca))) << Parca;

  // The boxes add the checked-out and the reserved stays; the cancelled one never comes.
  Tikla(F->CheckCIKIS);
  Tus(F->DateRAPOR, Qt::Key_F2);
  EXPECT_EQ(Kalanlar(), (QList<qint64>{A, Acik, Giden, Cikan}));
  Tikla(F->CheckREZERVASYON);
  Tus(F->DateRAPOR, Qt::Key_F2);
  EXPECT_EQ(Kalanlar(), (QList<qint64>{A, Acik, Giden, Rez, Cikan}));

  // Enter in the grid opens the stay of the row.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLRZKODU"), Giden));
  Tus(F->DKRXDBGrid1, Qt::Key_Return);
  ASSERT_NE(K_RezKF, nullptr);
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), Giden);
}

TEST_F(F_MaliTesti, AnEmptyReportDateReportsOnTheServersDate) {
  ASSERT_TRUE(GirisYap());
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Cari = CariHesap(Ali);
  const QDate Bugun = QDate::currentDate();
  const qint64 Rez = Kayit(0, QDateTime(Bugun, QTime(10, 0)), QDateTime(Bugun.addDays(2), QTime(12, 0)), {{Ali, 0, 1, 1}});
  Hrk(Rez, Cari, Bugun, 3, 15, 0, QStringLiteral("Büfe"));
  AnaF->MenuItem(QStringLiteral("YMaliGunlukMusteriListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_MaliF, nullptr);
  TarihYaz(F_MaliF->DateRAPOR, QDate());
  Tus(F_MaliF->DateRAPOR, Qt::Key_F2);
  ASSERT_EQ(Kalanlar(), QList<qint64>{Rez});
  EXPECT_DOUBLE_EQ(V("BUFE"), 15);
  EXPECT_DOUBLE_EQ(V("BAKIYE"), -15);
  // No report date: the report date column stays empty.
  EXPECT_TRUE(F_MaliF->Arama_Q->FieldByName(QStringLiteral("RAPOR_TARIHI"))->IsNull());
  // "Kartını Aç" on an empty list: the balloon on the grid.
  Calistir(QStringLiteral("DELETE FROM CARIHR"));
  Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
  Calistir(QStringLiteral("DELETE FROM REZERVASYON"));
  Tus(F_MaliF->DateRAPOR, Qt::Key_F2);
  EXPECT_TRUE(Kalanlar().isEmpty());
  Tus(F_MaliF->DKRXDBGrid1, Qt::Key_F8);
  EXPECT_EQ(Balon(), QStringLiteral("Listelenmiş kayıt bulunamadı."));
  EXPECT_EQ(K_RezKF, nullptr);
}
