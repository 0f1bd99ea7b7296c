// The forecast report on stored rooms and stays: the nights a stay counts, a shared bed
// counted once, a reserved double bed against the free ones, a blocked stay once per night
// whatever its guest rows, the room counts, the day columns of a range and of a month, and
// the refusal of a missing date.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/frontoffice/F_ForecastRaporuU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QImage>
#include <QTest>

namespace {

using namespace K_RezKFixture;

class F_ForecastRaporuTesti : public K_RezKartTesti {
protected:
  void TearDown() override {
    delete F_ForecastRaporuF;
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
  // Types a date into an edit as the user does.
  static void TarihYaz(TDateEdit *AEdit, const QDate &AGun) {
    Etkin(AEdit);
    AEdit->setFocus();
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Delete);
    QTest::keyClicks(AEdit, DateToStr(QDateToDateTime(AGun)));
    Testing::Settle();
  }
  // The value of row ASira on the day AGun.
  static int Deger(int ASira, const QDate &AGun) {
    TDkMemoryData *M = F_ForecastRaporuF->Rapor_M;
    if (!M->Locate(QStringLiteral("SIRALAMA"), ASira))
      return -9999;
    return M->FieldByName(TF_ForecastRaporuF::GunAlani(AGun))->AsInteger();
  }
  // The day columns of the table.
  static int GunSutunu() { return F_ForecastRaporuF->Rapor_M->FieldCount() - 3; }
};

} // namespace

TEST_F(F_ForecastRaporuTesti, NightsSharedBedsReservedDoubleBedsBlockedStaysAndRoomCounts) {
  ASSERT_TRUE(GirisYap());
  // 101: a single bed and a double bed; 102 (out of order): two single beds.
  const qint64 Oda101 = Oda(QStringLiteral("101"), {{QStringLiteral("YTIP1"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT1"), 0},
                                                    {QStringLiteral("YTIP2"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT2"), 1}});
  const qint64 Oda102 = Oda(QStringLiteral("102"), {{QStringLiteral("YTIP1"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT1"), 0},
                                                    {QStringLiteral("YTIP2"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT2"), 0},
                                                    {QStringLiteral("ARIZALI"), 1}});
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Can"));
  // Checked in from the 10th to the 12th, two guests in the single bed.
  Kayit(0, An(2026, 3, 10), An(2026, 3, 12), {{Ali, Oda101, 1, 1}, {Ece, Oda101, 1, 0}});
  // Reserved in the double bed from the 11th to the 13th.
  Kayit(2, An(2026, 3, 11), An(2026, 3, 13), {{Ali, Oda101, 2, 1}});
  // Arriving and leaving on the 13th: nothing.
  Kayit(0, An(2026, 3, 13), An(2026, 3, 13), {{Ece, Oda102, 1, 1}});
  // Blocked, two blocked guest rows, the night of the 13th.
  const qint64 Bloke = Kayit(0, An(2026, 3, 13), An(2026, 3, 14), {{Ali, Oda102, 1, 1}, {Ece, Oda102, 2, 0}});
  Calistir(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET BLOKE=1 WHERE BLREZERVASYONKODU=?"), {Bloke});
  // Cancelled: never counted.
  Kayit(3, An(2026, 3, 10), An(2026, 3, 14), {{Ece, Oda101, 2, 1}});

  AnaF->MenuItem(QStringLiteral("YForecastRaporu1"))->Click();
  Testing::Settle();
  TF_ForecastRaporuF *F = F_ForecastRaporuF;
  ASSERT_NE(F, nullptr);
  // The current month at first; the hotel totals read.
  const QDate Bugun = QDate::currentDate();
  EXPECT_EQ(DateTimeToQDate(F->DateBASLANGIC->Date()), QDate(Bugun.year(), Bugun.month(), 1));
  EXPECT_EQ(DateTimeToQDate(F->DateBITIS->Date()), QDate(Bugun.year(), Bugun.month(), Bugun.daysInMonth()));
  EXPECT_EQ(F->Toplam.Oda, 2);
  EXPECT_EQ(F->Toplam.TekYatak, 3);
  EXPECT_EQ(F->Toplam.CiftYatak, 1);

  TarihYaz(F->DateBASLANGIC, QDate(2026, 3, 10));
  TarihYaz(F->DateBITIS, QDate(2026, 3, 14));
  Tus(F->DateBITIS, Qt::Key_F2);
  ASSERT_TRUE(F->Rapor_M->Active());
  EXPECT_EQ(F->Rapor_M->RecordCount(), 16);
  EXPECT_EQ(GunSutunu(), 5);
  EXPECT_EQ(F->DKRXDBGrid1->FixedCols(), 3);

  // Rows by day (the 10th ... the 14th).
  struct TSatir {
    int Sira;
    int Gunler[5];
  } Beklenen[] = {
      {1, {2, 2, 3, 1, 3}},  // free single beds
      {2, {1, 0, 0, 1, 1}},  // free double beds: the reservation's nights
      {3, {0, 0, 0, 0, 0}},  //
      {4, {0, 1, 1, 0, 0}},  // reserved double beds
      {5, {1, 1, 1, 1, 2}},  // free rooms with the reservations
      {6, {1, 1, 2, 1, 2}},  // free rooms
      {7, {1, 1, 0, 1, 0}},  // occupied rooms
      {8, {0, 0, 0, 1, 0}},  // blocked: once for the stay of two blocked rows
      {9, {1, 1, 0, 2, 0}},  // occupied single beds: the shared bed once
      {10, {0, 0, 0, 0, 0}}, //
      {11, {3, 3, 3, 3, 3}}, {12, {1, 1, 1, 1, 1}}, {13, {2, 2, 2, 2, 2}},
      {14, {1, 1, 1, 1, 1}}, {15, {4, 4, 4, 4, 4}}, {16, {2, 2, 2, 2, 2}},
  };
  for (const TSatir &S : Beklenen)
    for (int G = 0; G < 5; ++G) {
      SCOPED_TRACE(testing::Message() << "row " << S.Sira << " day " << 10 + G);
      EXPECT_EQ(Deger(S.Sira, QDate(2026, 3, 10 + G)), S.Gunler[G]);
    }
  ASSERT_TRUE(F->Rapor_M->Locate(QStringLiteral("SIRALAMA"), 2));
  EXPECT_EQ(F->Rapor_M->FieldByName(QStringLiteral("OTEL_OZETI"))->AsString(),
            QStringLiteral("Çift Kişilik Boş Yatak Toplamı"));
  F->resize(1100, 520);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_ForecastRaporu.png")).isEmpty());
  // On screen: the titles in their column's green, the days of row 3 in the row's blue.
  F->Rapor_M->First();
  Testing::Settle();
  auto *Gorunum = static_cast<QAbstractItemView *>(F->DKRXDBGrid1);
  const QImage Resim = Gorunum->viewport()->grab().toImage();
  auto Zemin = [&](const QString &AAlan) {
    int Sutun = -1;
    for (int C = 0; C < Gorunum->model()->columnCount(); ++C)
      if (Gorunum->model()->headerData(C, Qt::Horizontal).toString() == AAlan)
        Sutun = C;
    EXPECT_GE(Sutun, 0) << AAlan.toStdString();
    const QRect R = Gorunum->visualRect(Gorunum->model()->index(2, std::max(Sutun, 0)));
    return QColor(Resim.pixel(R.right() - 3, R.top() + 3));
  };
  EXPECT_EQ(Zemin(QStringLiteral("Otel Özeti")), QColor(0x80, 0xFF, 0x80));
  EXPECT_EQ(Zemin(DateToStr(QDateToDateTime(QDate(2026, 3, 11)))), QColor(0xFF, 0xDB, 0xCA));
}

TEST_F(F_ForecastRaporuTesti, DayColumnsOfARangeAndOfAMonthAndAMissingDate) {
  ASSERT_TRUE(GirisYap());
  Oda(QStringLiteral("101"), {{QStringLiteral("YTIP1"), QStringLiteral("1")}, {QStringLiteral("YCESIT1"), 0}});
  AnaF->MenuItem(QStringLiteral("YForecastRaporu1"))->Click();
  Testing::Settle();
  TF_ForecastRaporuF *F = F_ForecastRaporuF;
  ASSERT_NE(F, nullptr);

  struct TAralik {
    QDate Bas, Bit;
    int Sutun;
    QDate Ilk, Son;
  } Araliklar[] = {
      {QDate(2026, 3, 10), QDate(2026, 3, 10), 1, QDate(2026, 3, 10), QDate(2026, 3, 10)},
      // An end before the start: the same number of days, forward from the start.
      {QDate(2026, 3, 14), QDate(2026, 3, 10), 5, QDate(2026, 3, 14), QDate(2026, 3, 18)},
      {QDate(2028, 2, 1), QDate(2028, 2, 29), 29, QDate(2028, 2, 1), QDate(2028, 2, 29)},
  };
  for (const TAralik &A : Araliklar) {
    SCOPED_TRACE(A.Bas.toString(Qt::ISODate).toStdString());
    TarihYaz(F->DateBASLANGIC, A.Bas);
    TarihYaz(F->DateBITIS, A.Bit);
    // Enter in the start date runs the report.
    Tus(F->DateBASLANGIC, Qt::Key_Return);
    EXPECT_EQ(GunSutunu(), A.Sutun);
    EXPECT_NE(F->Rapor_M->FindField(TF_ForecastRaporuF::GunAlani(A.Ilk)), nullptr);
    EXPECT_NE(F->Rapor_M->FindField(TF_ForecastRaporuF::GunAlani(A.Son)), nullptr);
    EXPECT_EQ(Deger(1, A.Ilk), 1);
    EXPECT_EQ(Deger(16, A.Son), 1);
  }

  // "Şubat" from the month list: February of this year.
  Etkin(F->ComboAY);
  F->ComboAY->setFocus();
  QTest::keyClick(F->ComboAY, Qt::Key_Home);
  QTest::keyClick(F->ComboAY, Qt::Key_Down);
  QTest::keyClick(F->ComboAY, Qt::Key_Down);
  Testing::Settle();
  ASSERT_EQ(F->ComboAY->Text(), QStringLiteral("Şubat"));
  const int Yil = QDate::currentDate().year();
  EXPECT_EQ(DateTimeToQDate(F->DateBASLANGIC->Date()), QDate(Yil, 2, 1));
  EXPECT_EQ(DateTimeToQDate(F->DateBITIS->Date()), QDate(Yil, 2, QDate(Yil, 2, 1).daysInMonth()));
  Tus(F->DateBASLANGIC, Qt::Key_F2);
  EXPECT_EQ(GunSutunu(), QDate(Yil, 2, 1).daysInMonth());
  // Typing into a date clears the month choice.
  TarihYaz(F->DateBITIS, QDate(Yil, 2, 10));
  EXPECT_EQ(F->ComboAY->ItemIndex(), 0);

  // No start date: refused on the start date, the table left empty.
  F->DateBASLANGIC->selectAll();
  QTest::keyClick(F->DateBASLANGIC, Qt::Key_Delete);
  Tus(F->DateBASLANGIC, Qt::Key_F2);
  EXPECT_EQ(Balon(), QStringLiteral("Eksik/Geçersiz bilgi girişi : Başlangıç Tarihi"));
  EXPECT_EQ(BalonKontrol(), F->DateBASLANGIC);
  EXPECT_FALSE(F->Rapor_M->Active());
  // F3 brings back the current month.
  Tus(F->DateBITIS, Qt::Key_F3);
  EXPECT_EQ(DateTimeToQDate(F->DateBASLANGIC->Date()),
            QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
}
