// The daily occupancy list on stored rooms and stays: the places of single and double beds,
// who fills them on the report night, the room price by the stay's price kind, the floor and
// hotel totals with their rates, a ten-character room number, the check boxes of the states,
// "Rez. Aç" and the report data names; a shared bed with its owner and a third guest, the
// per-person price on each guest's first place, a bed a room does not have; a stay across
// two rooms at their own prices.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/frontoffice/F_GunlukDolulukU.h"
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

class F_GunlukDolulukTesti : public K_RezKartTesti {
protected:
  void TearDown() override {
    delete F_GunlukDolulukF;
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
    QTest::keyClicks(AEdit, DateToStr(QDateToDateTime(AGun)));
    Testing::Settle();
  }
  static void Tikla(TCheckBox *C) {
    Etkin(C);
    QTest::mouseClick(C, Qt::LeftButton, {}, QPoint(6, C->height() / 2));
    Testing::Settle();
  }
  // The detail rows: place, name, price.
  static QStringList Yerler() {
    QStringList L;
    TDkMemoryData *M = F_GunlukDolulukF->MGunlukDoluluk;
    for (M->First(); !M->Eof(); M->Next())
      L << QStringLiteral("%1|%2|%3|%4")
               .arg(M->FieldByName(QStringLiteral("KOD"))->AsString(),
                    M->FieldByName(QStringLiteral("ODAYATAK_NO"))->AsString(),
                    M->FieldByName(QStringLiteral("KALAN_ADISOYADI"))->AsString())
               .arg(M->FieldByName(QStringLiteral("ODA_UCRETI"))->AsFloat());
    return L;
  }
  // The totals rows: name, places, guests, free, rate.
  static QStringList Toplamlar() {
    QStringList L;
    TDkMemoryData *M = F_GunlukDolulukF->MGenelToplam;
    for (M->First(); !M->Eof(); M->Next())
      L << QStringLiteral("%1|%2|%3|%4|%5")
               .arg(M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsString())
               .arg(M->FieldByName(QStringLiteral("TOPLAM_YATAKSAYISI"))->AsLargeInt())
               .arg(M->FieldByName(QStringLiteral("TOPLAM_KISISAYISI"))->AsLargeInt())
               .arg(M->FieldByName(QStringLiteral("TOPLAM_BOSYATAKSAYISI"))->AsLargeInt())
               .arg(M->FieldByName(QStringLiteral("DOLULUK_ORANI"))->AsFloat());
    return L;
  }
};

} // namespace

TEST_F(F_GunlukDolulukTesti, PlacesGuestsPricesFloorTotalsAndStates) {
  ASSERT_TRUE(GirisYap());
  // Floor 1: 101 with a double and a single bed, 102 with a single bed; floor 2: a room
  // number of ten characters with a single bed.
  const qint64 Oda101 = Oda(QStringLiteral("101"), {{QStringLiteral("KAT"), 1},
                                                    {QStringLiteral("ODA_TIP"), QStringLiteral("Standart")},
                                                    {QStringLiteral("YTIP1"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT1"), 1},
                                                    {QStringLiteral("YTIP2"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT2"), 0}});
  const qint64 Oda102 = Oda(QStringLiteral("102"), {{QStringLiteral("KAT"), 1},
                                                    {QStringLiteral("YTIP1"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT1"), 0}});
  const qint64 Uzun = Oda(QStringLiteral("SUIT-A0001"), {{QStringLiteral("KAT"), 2},
                                                         {QStringLiteral("YTIP1"), QStringLiteral("1")},
                                                         {QStringLiteral("YCESIT1"), 0}});
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Can"));
  const qint64 Can = Misafir(QStringLiteral("Can"), QStringLiteral("Er"));
  // Priced per room: the owner in the double bed, a second guest in the single bed.
  const qint64 OdaBasi = Kayit(0, An(2026, 3, 10), An(2026, 3, 12), {{Ali, Oda101, 1, 1}, {Ece, Oda101, 2, 0}});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GUNLUKUCRET=300, UCRET_TUR=0 WHERE BLRZKODU=?"), {OdaBasi});
  // Priced per person, arriving on the night: a guest who is not the owner.
  const qint64 KisiBasi = Kayit(0, An(2026, 3, 11), An(2026, 3, 13), {{Can, Oda102, 1, 0}});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GUNLUKUCRET=100, UCRET_TUR=1 WHERE BLRZKODU=?"), {KisiBasi});
  // Leaving on the night; without a bed number; an empty state (checked in) in the 10-character room.
  Kayit(0, An(2026, 3, 10), An(2026, 3, 11), {{Ali, Uzun, 1, 1}});
  Kayit(0, An(2026, 3, 10), An(2026, 3, 12), {{Ece, Uzun, 0, 1}});
  const qint64 Bos = Kayit(0, An(2026, 3, 11), An(2026, 3, 12), {{Can, Uzun, 1, 1}});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET REZERVE=NULL WHERE BLRZKODU=?"), {Bos});
  // Reserved and checked out in 102 (the place is already taken: they go nowhere but are counted
  // in the query only when ticked).
  Kayit(2, An(2026, 3, 11), An(2026, 3, 12), {{Ali, Oda102, 1, 1}});

  AnaF->MenuItem(QStringLiteral("YGunlukDolulukListesi1"))->Click();
  Testing::Settle();
  TF_GunlukDolulukF *F = F_GunlukDolulukF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(DateTimeToQDate(F->DateRAPOR->Date()), QDate::currentDate());
  EXPECT_FALSE(F->CheckREZERVASYON->Checked());
  EXPECT_FALSE(F->CheckCIKIS->Checked());
  TarihYaz(F->DateRAPOR, QDate(2026, 3, 11));
  Tus(F->DateRAPOR, Qt::Key_Return);
  EXPECT_EQ(Yerler(), (QStringList{QStringLiteral("101-1-1|101-1-1|Ali Veli|300"),
                                   QStringLiteral("101-1-2|101-1-2|-|0"),
                                   QStringLiteral("101-2-1|101-2|Ece Can|0"),
                                   QStringLiteral("102-1-1|102-1|Can Er|100"),
                                   QStringLiteral("SUIT-A0001-1-1|SUIT-A0001-1|Can Er|0")}));
  EXPECT_EQ(Toplamlar(), (QStringList{QStringLiteral("1. Kat Toplam|4|3|1|75"),
                                      QStringLiteral("2. Kat Toplam|1|1|0|100"),
                                      QStringLiteral("Genel Toplam|5|4|1|80")}));
  ASSERT_TRUE(F->MGenelToplam->Locate(QStringLiteral("ISLEM_TURU"), QStringLiteral("1. Kat Toplam")));
  EXPECT_DOUBLE_EQ(F->MGenelToplam->FieldByName(QStringLiteral("TOPLAM_ODAUCRETI"))->AsFloat(), 400);
  ASSERT_TRUE(F->MGunlukDoluluk->Locate(QStringLiteral("KOD"), QStringLiteral("101-1-1")));
  EXPECT_EQ(DateTimeToQDate(F->MGunlukDoluluk->FieldByName(QStringLiteral("GIRIS_TARIHI"))->AsDateTime()),
            QDate(2026, 3, 10));
  EXPECT_EQ(F->MGunlukDoluluk->FieldByName(QStringLiteral("BLREZKODU"))->AsLargeInt(), OdaBasi);
  // "?" counts the places.
  Etkin(F->BtnKAYIT_SAYI);
  QTest::mouseClick(F->BtnKAYIT_SAYI, Qt::LeftButton);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("5"));
  F->resize(1100, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_GunlukDoluluk.png")).isEmpty());

  // The reports read both tables while the list is the active form.
  ASSERT_EQ(AnaF->ActiveMDIChild(), F);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("GUNLUKDOLULUK")), F->MGunlukDoluluk);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("GUNLUKDOLULUKGENELTOPLAM")), F->MGenelToplam);

  // "Rez. Aç" on an empty place: the message on the button; Enter on a guest opens his stay.
  ASSERT_TRUE(F->MGunlukDoluluk->Locate(QStringLiteral("KOD"), QStringLiteral("101-1-2")));
  auto *Ac = dynamic_cast<TToolButton *>(F->FindComponent(QStringLiteral("ToolButtonKartiniAc")));
  ASSERT_NE(Ac, nullptr);
  EXPECT_EQ(Ac->Caption(), QStringLiteral("Rez. Aç"));
  Etkin(Ac);
  QTest::mouseClick(Ac, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Balon(), QStringLiteral("101-1-2 nolu odada rezervasyon kaydı bulunmamaktadır."));
  EXPECT_EQ(BalonKontrol(), Ac);
  EXPECT_EQ(K_RezKF, nullptr);
  ASSERT_TRUE(F->MGunlukDoluluk->Locate(QStringLiteral("KOD"), QStringLiteral("102-1-1")));
  Tus(F->DKRXDBGrid1, Qt::Key_Return);
  ASSERT_NE(K_RezKF, nullptr);
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), KisiBasi);
  delete K_RezKF;
  Testing::Settle();

  // With the reserved stays: the reservation in 102 finds place 1 taken and no place 2.
  Tikla(F->CheckREZERVASYON);
  Tus(F->DateRAPOR, Qt::Key_F2);
  EXPECT_EQ(Yerler().size(), 5);
  EXPECT_EQ(Toplamlar().last(), QStringLiteral("Genel Toplam|5|4|1|80"));
}

TEST_F(F_GunlukDolulukTesti, AHotelWithoutBedPlacesHasTheRateZero) {
  ASSERT_TRUE(GirisYap());
  Oda(QStringLiteral("101"), {{QStringLiteral("KAT"), 1}});
  AnaF->MenuItem(QStringLiteral("YGunlukDolulukListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_GunlukDolulukF, nullptr);
  Tus(F_GunlukDolulukF->DateRAPOR, Qt::Key_F2);
  EXPECT_TRUE(Yerler().isEmpty());
  EXPECT_EQ(Toplamlar(), QStringList{QStringLiteral("Genel Toplam|0|0|0|0")});
}

TEST_F(F_GunlukDolulukTesti, SharedBedsPerPersonPricesPlacesThatDoNotExistAndTheCheckedOutStays) {
  ASSERT_TRUE(GirisYap());
  // Floor 3: 201 with a double and a single bed, 202 and 203 with a single bed; floor 4: 204.
  auto Tek = [](int AKat) {
    return QVariantMap{{QStringLiteral("KAT"), AKat}, {QStringLiteral("YTIP1"), QStringLiteral("1")},
                       {QStringLiteral("YCESIT1"), 0}};
  };
  const qint64 Oda201 = Oda(QStringLiteral("201"), {{QStringLiteral("KAT"), 3},
                                                    {QStringLiteral("YTIP1"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT1"), 1},
                                                    {QStringLiteral("YTIP2"), QStringLiteral("1")},
                                                    {QStringLiteral("YCESIT2"), 0}});
  const qint64 Oda202 = Oda(QStringLiteral("202"), Tek(3));
  const qint64 Oda203 = Oda(QStringLiteral("203"), Tek(3));
  const qint64 Oda204 = Oda(QStringLiteral("204"), Tek(4));
  QList<qint64> M;
  for (const char *Ad : {"Xa", "Ya", "Za", "Pa", "Qa", "Ra", "Sa", "Ta"})
    M << Misafir(QString::fromLatin1(Ad), QStringLiteral("K"));
  const QDate Gece(2026, 4, 5);
  // Priced per room, three guests in the double bed, the owner's row last: the owner takes
  // place 1 with the price, the last of the others place 2.
  const qint64 OdaBasi = Kayit(0, An(2026, 4, 4), An(2026, 4, 7),
                               {{M[0], Oda201, 1, 0}, {M[2], Oda201, 1, 0}, {M[1], Oda201, 1, 1}});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GUNLUKUCRET=500, UCRET_TUR=0 WHERE BLRZKODU=?"), {OdaBasi});
  // Priced per person over two rooms: each guest's first place has the price.
  const qint64 KisiBasi = Kayit(0, An(2026, 4, 5), An(2026, 4, 6), {{M[3], Oda202, 1, 1}, {M[4], Oda201, 2, 0}});
  Calistir(QStringLiteral("UPDATE REZERVASYON SET GUNLUKUCRET=90, UCRET_TUR=1 WHERE BLRZKODU=?"), {KisiBasi});
  // A bed that 203 does not have; checked out in 203; cancelled in 204.
  Kayit(0, An(2026, 4, 1), An(2026, 4, 9), {{M[5], Oda203, 3, 1}});
  const qint64 Cikan = Kayit(1, An(2026, 4, 3), An(2026, 4, 6), {{M[6], Oda203, 1, 1}});
  Kayit(3, An(2026, 4, 3), An(2026, 4, 6), {{M[7], Oda204, 1, 1}});

  AnaF->MenuItem(QStringLiteral("YGunlukDolulukListesi1"))->Click();
  Testing::Settle();
  TF_GunlukDolulukF *F = F_GunlukDolulukF;
  ASSERT_NE(F, nullptr);
  TarihYaz(F->DateRAPOR, Gece);
  Tus(F->DateRAPOR, Qt::Key_F2);
  EXPECT_EQ(Yerler(), (QStringList{QStringLiteral("201-1-1|201-1-1|Ya K|500"), QStringLiteral("201-1-2|201-1-2|Za K|0"),
                                   QStringLiteral("201-2-1|201-2|Qa K|90"), QStringLiteral("202-1-1|202-1|Pa K|90"),
                                   QStringLiteral("203-1-1|203-1|-|0"), QStringLiteral("204-1-1|204-1|-|0")}));
  EXPECT_EQ(Toplamlar(), (QStringList{QStringLiteral("3. Kat Toplam|5|4|1|80"), QStringLiteral("4. Kat Toplam|1|0|1|0"),
                                      QStringLiteral("Genel Toplam|6|4|2|%1").arg(4 * 100.0 / 6)}));
  ASSERT_TRUE(F->MGenelToplam->Locate(QStringLiteral("ISLEM_TURU"), QStringLiteral("Genel Toplam")));
  EXPECT_DOUBLE_EQ(F->MGenelToplam->FieldByName(QStringLiteral("TOPLAM_ODAUCRETI"))->AsFloat(), 680);

  // "Çıkış yapanlarıda göster": the checked-out guest in 203; the cancelled stay never.
  Tikla(F->CheckCIKIS);
  Tikla(F->CheckREZERVASYON);
  Tus(F->DateRAPOR, Qt::Key_F2);
  ASSERT_TRUE(F->MGunlukDoluluk->Locate(QStringLiteral("KOD"), QStringLiteral("203-1-1")));
  EXPECT_EQ(F->MGunlukDoluluk->FieldByName(QStringLiteral("KALAN_ADISOYADI"))->AsString(), QStringLiteral("Sa K"));
  EXPECT_EQ(F->MGunlukDoluluk->FieldByName(QStringLiteral("BLREZKODU"))->AsLargeInt(), Cikan);
  ASSERT_TRUE(F->MGunlukDoluluk->Locate(QStringLiteral("KOD"), QStringLiteral("204-1-1")));
  EXPECT_EQ(F->MGunlukDoluluk->FieldByName(QStringLiteral("KALAN_ADISOYADI"))->AsString(), QStringLiteral("-"));
  // The report day moved to the departure day of the per-person stay: its guests are gone.
  TarihYaz(F->DateRAPOR, Gece.addDays(1));
  Tus(F->DateRAPOR, Qt::Key_F2);
  ASSERT_TRUE(F->MGunlukDoluluk->Locate(QStringLiteral("KOD"), QStringLiteral("202-1-1")));
  EXPECT_EQ(F->MGunlukDoluluk->FieldByName(QStringLiteral("KALAN_ADISOYADI"))->AsString(), QStringLiteral("-"));
  ASSERT_TRUE(F->MGunlukDoluluk->Locate(QStringLiteral("KOD"), QStringLiteral("201-1-1")));
  EXPECT_EQ(F->MGunlukDoluluk->FieldByName(QStringLiteral("KALAN_ADISOYADI"))->AsString(), QStringLiteral("Ya K"));
}

// With the room cards' prices a stay across two rooms shows each room at its own price,
// whichever of its guests owns the stay; priced per person, each guest at his room's price.
// The night's total is the stays' night prices.
TEST_F(F_GunlukDolulukTesti, AStayAcrossTwoRoomsShowsEachRoomAtItsOwnPrice) {
  ASSERT_TRUE(GirisYap());
  AyarYaz(QStringLiteral("REZUCHESAPLA=1"));
  const auto OdaTek = [this](const char *ANo, int ABeds, double AFiyat) {
    QVariantMap M{{QStringLiteral("KAT"), 2}, {QStringLiteral("FIYAT"), AFiyat}};
    for (int Y = 1; Y <= ABeds; ++Y) {
      M[QStringLiteral("YTIP%1").arg(Y)] = QStringLiteral("1");
      M[QStringLiteral("YCESIT%1").arg(Y)] = 0;
    }
    return Oda(QString::fromLatin1(ANo), M);
  };
  const qint64 O202 = OdaTek("202", 2, 2500), O301 = OdaTek("301", 1, 4000);
  const qint64 Ayse = Misafir(QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
  const qint64 Mehmet = Misafir(QStringLiteral("Mehmet"), QStringLiteral("Demir"));
  const qint64 Can = Misafir(QStringLiteral("Can"), QStringLiteral("Er"));
  const struct {
    const char *Ad;
    int KisiBasi;
    double Gunluk;
    QList<TYatakSatiri> Satirlar;
    QStringList Yerler;
    double Toplam;
  } Durumlar[] = {
      {"per room, the owner in 301", 0, 6500, {{Ayse, O202, 1, 0}, {Mehmet, O301, 1, 1}},
       {QStringLiteral("202-1-1|202-1|Ayşe Yılmaz|2500"), QStringLiteral("202-2-1|202-2|-|0"),
        QStringLiteral("301-1-1|301-1|Mehmet Demir|4000")},
       6500},
      {"per person", 1, 9000, {{Ayse, O202, 1, 1}, {Can, O202, 2, 0}, {Mehmet, O301, 1, 0}},
       {QStringLiteral("202-1-1|202-1|Ayşe Yılmaz|2500"), QStringLiteral("202-2-1|202-2|Can Er|2500"),
        QStringLiteral("301-1-1|301-1|Mehmet Demir|4000")},
       9000},
  };
  AnaF->MenuItem(QStringLiteral("YGunlukDolulukListesi1"))->Click();
  Testing::Settle();
  TF_GunlukDolulukF *F = F_GunlukDolulukF;
  ASSERT_NE(F, nullptr);
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON"));
    const qint64 Rez = Kayit(0, An(2026, 3, 10), An(2026, 3, 13), D.Satirlar);
    Calistir(QStringLiteral("UPDATE REZERVASYON SET GUNLUKUCRET=?, UCRET_TUR=? WHERE BLRZKODU=?"),
             {D.Gunluk, D.KisiBasi, Rez});
    TarihYaz(F->DateRAPOR, QDate(2026, 3, 11));
    Tus(F->DateRAPOR, Qt::Key_F2);
    EXPECT_EQ(Yerler(), D.Yerler);
    ASSERT_TRUE(F->MGenelToplam->Locate(QStringLiteral("ISLEM_TURU"), QStringLiteral("Genel Toplam")));
    EXPECT_DOUBLE_EQ(F->MGenelToplam->FieldByName(QStringLiteral("TOPLAM_ODAUCRETI"))->AsFloat(), D.Toplam);
  }
}
