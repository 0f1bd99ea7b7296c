// The reservation chart in the running program, opened from the main menu: rows per bed,
// bars per guest line with their colours and captions, the month shortcut, the double
// clicks on a bar and on an empty place, the bar's popup and the wheel.
#include "misafira/frontoffice/F_RezervasyonCizgelesiU.h"
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/MasaCizelgeU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/K_PGFMesajU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/rtl/DateTime.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "dklib/controls/DkDBEditU.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// Tests insert their rooms, stays and guest lines with plain SQL first and then open the chart,
// which has to load to show them. Stays are placed in days from today because the tests read the
// chart as starting today: day N is column N, 50 pixels wide, and a bed's row is 20 pixels high.
// The expected positions are worked out from these two sizes.
class RezCizelgeTesti : public TOnBuroKartTesti {
protected:
  // Both forms are held in globals that outlive the test object, so they are deleted and set to
  // null here, the card before the chart. Either may be null already, because the test never
  // opened it or closed it itself; deleting null does nothing. The pending events run before the
  // base class takes its part down.
  void TearDown() override {
    delete K_RezKF;
    K_RezKF = nullptr;
    delete F_RezervasyonCizgelesiF;
    F_RezervasyonCizgelesiF = nullptr;
    Testing::Settle();
    TOnBuroKartTesti::TearDown();
  }

  // AYataklar describes the beds by position, one character for a bed: "-" is no bed, "C" sets the
  // bed's YCESIT to 1 and another character sets it to 0. "TTC" gives beds 1 and 2 as "Tek" and
  // bed 3 as "Çift" on the chart. The result is the room's key.
  qint64 OdaEkle(const QString &ANo, const QString &AYataklar, int AArizali = 0, int AKat = 1) {
    QVariantMap M{{QStringLiteral("KAT"), AKat}, {QStringLiteral("ARIZALI"), AArizali}};
    for (int N = 1; N <= AYataklar.size(); ++N) {
      const QChar C = AYataklar.at(N - 1);
      // A skipped place still counts, so the beds after it keep their numbers: "-T" makes a room
      // with bed 2 and no bed 1.
      if (C == QLatin1Char('-'))
        continue;
      M[QStringLiteral("YTIP%1").arg(N)] = QStringLiteral("1");
      M[QStringLiteral("YCESIT%1").arg(N)] = C == QLatin1Char('C') ? 1 : 0;
    }
    return Oda(ANo, M);
  }
  // A stay from day AGelis to day AGidis of today, in state ARezerve, with or without agency.
  qint64 Konaklama(int AGelis, int AGidis, int ARezerve, const QString &AAcenta = QString()) {
    const qint64 Kod = ++FSonRez;
    // The arrival is at 14:00 and the departure at 11:00 whatever the days. An empty AAcenta is
    // stored as NULL, which is what the captions with "(M)" rest on.
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "REZERVE, ACENTAKODU) VALUES (?, ?, '14:00', ?, '11:00', ?, ?)"),
             {Kod, QDate::currentDate().addDays(AGelis), QDate::currentDate().addDays(AGidis), ARezerve,
              AAcenta.isEmpty() ? QVariant() : QVariant(AAcenta)});
    return Kod;
  }
  // Adds a new guest with the surname Kaya and a line that puts him in the bed. AOda is a variant
  // so that a line without a room can be stored as NULL. ADurum is the line's own state and is not
  // taken from the stay: a checked-in guest needs 0 both here and in Konaklama's ARezerve.
  void Satir(qint64 ARez, const QVariant &AOda, int AYatak, const QString &AAdi, int ADurum = 2) {
    const qint64 Musteri = ++FSonMusteri;
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (?, ?, 'Kaya')"), {Musteri, AAdi});
    Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                            "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, ?, 1, 0, ?)"),
             {++FSonSatir, ARez, Musteri, AOda, AYatak, ADurum});
  }

  // Opens the chart the way the user does, gives it a fixed size and presses F2 to load it. The
  // result is null when the menu item or the form is not there, so callers assert it before use.
  // The menu item is checked with EXPECT and an explicit return, since ASSERT cannot be used in a
  // function that returns a value.
  TF_RezervasyonCizgelesiF *Ac() {
    TMenuItem *M = AnaF->MenuItem(QStringLiteral("YRezervasyonCizelgesi1"));
    EXPECT_TRUE(M);
    if (!M)
      return nullptr;
    M->Click();
    Testing::Settle();
    TF_RezervasyonCizgelesiF *F = F_RezervasyonCizgelesiF;
    if (F) {
      F->resize(1180, 660);
      QTest::keyClick(F, Qt::Key_F2);
      Testing::Settle();
    }
    return F;
  }
  // Finds a bar by its bed, not by its stay. The key is the room's key, "Y" and the bed number, so
  // bed 2 of a room with key 5 is "5Y2". The first match is returned, so with two stays in one bed
  // the other would not be found; null means the bed has no bar. Bars scrolled out of sight are
  // found too.
  static TGanttProgress *Cubuk(TF_RezervasyonCizgelesiF *F, const QString &AKodu) {
    for (TGanttProgress *B : F->AGAntt->Bars())
      if (B->TezgahAdi() == AKodu)
        return B;
    return nullptr;
  }

  qint64 FSonRez = 9000, FSonMusteri = 8000, FSonSatir = 7000;
};

// Rows come from the rooms' beds whether or not anybody stays in them, while bars come from the
// guest lines. Bed 1 of room 101 and bed 2 of room 102 therefore have rows here but no bars.
TEST_F(RezCizelgeTesti, RowsAreBedsAndBarsStandInTheirGuestsBeds) {
  ASSERT_TRUE(GirisYap());
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TTC"));
  OdaEkle(QStringLiteral("102"), QStringLiteral("-T"));
  const qint64 R = Konaklama(9, 11, 2);
  Satir(R, O101, 2, QStringLiteral("Ali"));
  Satir(R, O101, 3, QStringLiteral("Can"));
  Satir(R, QVariant(), 0, QStringLiteral("Odasız")); // no room: no bar
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  ASSERT_TRUE(F->AGAntt);
  const QString K = QString::number(O101);
  // An item is the row's text, "=" and the bed's key, the same key the bars carry. The blank
  // before "=" belongs to the text. The key of room 102 is taken as O101 + 1, so the two rooms
  // must be added one right after the other.
  EXPECT_EQ(F->AGAntt->Geometri.TezgahList,
            (QStringList{QStringLiteral("101 - Yatak1 - Tek =") + K + QStringLiteral("Y1"),
                         QStringLiteral("101 - Yatak2 - Tek =") + K + QStringLiteral("Y2"),
                         QStringLiteral("101 - Yatak3 - Çift =") + K + QStringLiteral("Y3"),
                         QStringLiteral("102 - Yatak2 - Tek =") + QString::number(O101 + 1) + QStringLiteral("Y2")}));
  ASSERT_EQ(F->AGAntt->Bars().size(), 2);
  // Bed 2 is the second item of the list, so row 1, and bed 3 is row 2. Their tops are at 1 * 20 +
  // 2 = 22 and 2 * 20 + 2 = 42.
  TGanttProgress *B2 = Cubuk(F, K + QStringLiteral("Y2")), *B3 = Cubuk(F, K + QStringLiteral("Y3"));
  ASSERT_TRUE(B2);
  ASSERT_TRUE(B3);
  // Day 9 to day 11 of a chart from today: column 9, two columns; rows 1 and 2.
  EXPECT_EQ(B2->geometry(), QRect(9 * 50, 1 * 20 + 2, 2 * 50, 17));
  EXPECT_EQ(B3->y(), 2 * 20 + 2);
  // The stay has no agency, hence the "(M)". Both blanks after it are part of the text, as is the
  // one at the end of the ODANO value below.
  EXPECT_EQ(B2->Caption(), QStringLiteral("(M)  Ali Kaya"));
  EXPECT_EQ(B2->Aciklama(), QString::number(R));
  EXPECT_TRUE(B2->SList.contains(QStringLiteral("ODANO=101 - Yatak2 - Tek ")));
  Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_RezervasyonCizgelesi.png"));
}

// Two bars are compared under both settings of the colour box: a reserved stay in an out-of-order
// room, whose look must not change, and a checked-in stay in a working room, whose colour must.
TEST_F(RezCizelgeTesti, AnOutOfOrderRoomsReservedStayIsGreyAndTheCaptionNamesIt) {
  ASSERT_TRUE(GirisYap());
  const qint64 Arizali = OdaEkle(QStringLiteral("101"), QStringLiteral("T"), 1);
  const qint64 Faal = OdaEkle(QStringLiteral("102"), QStringLiteral("T"));
  const qint64 R1 = Konaklama(1, 3, 2), R2 = Konaklama(1, 3, 0, QStringLiteral("ACME"));
  Satir(R1, Arizali, 1, QStringLiteral("Ali"));
  Satir(R2, Faal, 1, QStringLiteral("Can"), 0);
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  for (bool Ozel : {true, false}) {
    SCOPED_TRACE(Ozel);
    // The box is clicked when it differs from the wanted state, so the loop does not depend on how
    // the form starts. After the click F2 loads again, and the bars are looked up anew in each
    // round instead of being kept from the one before.
    if (F->cbOzelRenk->Checked() != Ozel) {
      F->cbOzelRenk->click();
      QTest::keyClick(F, Qt::Key_F2);
      Testing::Settle();
    }
    TGanttProgress *B = Cubuk(F, QString::number(Arizali) + QStringLiteral("Y1"));
    ASSERT_TRUE(B);
    // The out-of-order text takes the place of the guest's name; "Ali" does not appear.
    EXPECT_EQ(B->Caption(), QStringLiteral("ARIZALI"));
    EXPECT_EQ(B->StartColor(), 0x7A6E54u);
    EXPECT_EQ(B->EndColor(), clWhite);
    // The edge colour at the top, white in the middle.
    const QImage Img = B->grab().toImage();
    const QColor Ust = Img.pixelColor(Img.width() / 2, 0), Beklenen = ColorToQColor(0x7A6E54);
    // The top pixels need not be exactly the edge colour, since the bar fades to white. The
    // differences of red, green and blue are added up and may reach 40, which a white bar would
    // exceed by far.
    EXPECT_LE(std::abs(Ust.red() - Beklenen.red()) + std::abs(Ust.green() - Beklenen.green()) +
                  std::abs(Ust.blue() - Beklenen.blue()),
              40);
    // With an agency no "(M)"; checked in: the "Check In" colours, or the plain red.
    TGanttProgress *C = Cubuk(F, QString::number(Faal) + QStringLiteral("Y1"));
    ASSERT_TRUE(C);
    EXPECT_EQ(C->Caption(), QStringLiteral(" Can Kaya"));
    // Colour numbers keep red in the lowest byte: 0x2828C6 is red C6 with green and blue 28.
    EXPECT_EQ(C->StartColor(), Ozel ? 0x4CAF05u : 0x2828C6u);
  }
}

// February is used because its last day depends on the year, so a wrong year can show in the end
// date as well as in the year itself.
TEST_F(RezCizelgeTesti, AMonthSetsItsFirstAndLastDayOfTheServersYear) {
  ASSERT_TRUE(GirisYap());
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  F->ComboAy->setFocus();
  // This sets the starting point; the Down key then makes the change as a user would, from index 1
  // to index 2.
  F->ComboAy->SetItemIndex(1); // "Ocak"
  QTest::keyClick(F->ComboAy, Qt::Key_Down);
  Testing::Settle();
  ASSERT_EQ(F->ComboAy->currentText(), QStringLiteral("Şubat"));
  // The year falls back to this computer's clock when no server date is set, that is when
  // ServerDate is 0.
  const int Yil = DateTimeToQDate(gDkZenvaraGenel->ServerDate > 0 ? gDkZenvaraGenel->ServerDate : Now()).year();
  EXPECT_EQ(DateTimeToQDate(F->DateBaslangic->Date()), QDate(Yil, 2, 1));
  EXPECT_EQ(DateTimeToQDate(F->DateBitis->Date()), QDate(Yil, 2, QDate::isLeapYear(Yil) ? 29 : 28));
}

TEST_F(RezCizelgeTesti, DoubleClicksOpenTheStayOrANewStayInThatBedAndDay) {
  ASSERT_TRUE(GirisYap());
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  const qint64 R = Konaklama(1, 3, 2);
  Satir(R, O101, 1, QStringLiteral("Ali"));
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  TGanttProgress *B = Cubuk(F, QString::number(O101) + QStringLiteral("Y1"));
  ASSERT_TRUE(B);
  QTest::mouseDClick(B, Qt::LeftButton, {}, QPoint(20, 5));
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), R);
  // The first card is deleted so that the check for K_RezKF after the next double click can only
  // be met by a card which that click opened.
  delete K_RezKF;
  K_RezKF = nullptr;
  Testing::Settle();

  // An empty place of bed 2, column 3: a new stay of that day, leaving a day later.
  QTest::mouseDClick(F->AGAntt, Qt::LeftButton, {}, QPoint(3 * 50 + 10, 20 + 10));
  Testing::Settle();
  // The point is x = 160 and y = 30: 160 / 50 gives column 3 and 30 / 20 gives row 1, which is bed
  // 2.
  EXPECT_EQ(F->AGAntt->SelectedKodu, QString::number(O101) + QStringLiteral("Y2"));
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->State(), dsInsert);
  EXPECT_EQ(DateTimeToQDate(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("GELIS_TARIHI"))->AsDateTime()),
            QDate::currentDate().addDays(3));
  EXPECT_EQ(DateTimeToQDate(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("GIDIS_TARIHI"))->AsDateTime()),
            QDate::currentDate().addDays(4));
  // The new stay already has a guest line with the clicked room and bed, before a guest is chosen.
  EXPECT_EQ(K_RezKF->RezMus_Ds->FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt(), O101);
  EXPECT_EQ(K_RezKF->RezMus_Ds->FieldByName(QStringLiteral("YATAKTIP"))->AsInteger(), 2);
}

// With the room cards' prices and the settings' arrival and departure times, the chart
// opened from the menu shows its rooms at once; a double click on an empty place of bed 1
// starts a stay there priced by the room (7.500,00 a night) at 14:00 and 12:00, of the
// room's type; the guest found with "Kişi Bul" takes the bed. Saved with the navigator it is
// stored so, the card is named by it, and the
// chart shows it without "Filtrele"; closing the card brings the chart to the front again,
// not the shortcut bar.
TEST_F(RezCizelgeTesti, AStayStartedOnTheChartIsPricedAndTimedAsTheRacksAndShowsOnceSaved) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("UPDATE AYAR SET REZUCHESAPLA=1, UCRET_TURU=0, UCRETKONTROL=0, FATURAKONTROL=0, "
                          "REZ_DURUMU=2, GELISSAATI='14:00:00', CIKISSAATI='12:00:00' WHERE BLKODU=1"));
  // The settings row was changed with SQL, past this dataset. Closing it drops the values it may
  // have read at login, which would otherwise price and time the stay.
  D_Genel->Ayar_Ds->Close();
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  Calistir(QStringLiteral("UPDATE ODA_KAYIT SET FIYAT=7500, ODA_TIP='Standart' WHERE ODABLKODU=?"), {O101});
  Cevap = mrNo;
  // The shortcut bar is open, as the program starts (the MDI client's first window).
  AnaF->YKisayolCubugu1Click(AnaF);
  Testing::Settle();
  // Ac() is not used here: it presses F2, and this test has to see the rooms appear without that.
  AnaF->MenuItem(QStringLiteral("YRezervasyonCizelgesi1"))->Click();
  Testing::Settle();
  TF_RezervasyonCizgelesiF *F = F_RezervasyonCizgelesiF;
  ASSERT_TRUE(F);
  F->resize(1180, 660);
  Testing::Settle();
  ASSERT_TRUE(F->AGAntt);
  EXPECT_EQ(F->AGAntt->Geometri.TezgahList.size(), 2);
  EXPECT_EQ(F->AGAntt->CubukSayisi(), 0);

  // y = 10 lies in row 0, bed 1, and x = 160 in column 3, so the stay begins three days from
  // today.
  QTest::mouseDClick(F->AGAntt, Qt::LeftButton, {}, QPoint(3 * 50 + 10, 10));
  Testing::Settle();
  TK_RezKF *K = K_RezKF;
  ASSERT_TRUE(K);
  ASSERT_EQ(K->Rez_Ds->State(), dsInsert);
  auto Alan = [K](const char *A) { return K->Rez_Ds->FieldByName(QString::fromLatin1(A)); };
  EXPECT_EQ(K->DBCalcUCRET->Text().toStdString(), "7.500,00");
  EXPECT_EQ(K->DBTimeGELIS_SAAT->Text().toStdString(), "14:00");
  EXPECT_EQ(K->DBTimeGIDIS_SAAT->Text().toStdString(), "12:00");
  EXPECT_EQ(Alan("ODATIPI")->AsString().toStdString(), "Standart");
  // The guest found with "Kişi Bul (F5)" takes the bed.
  Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, PASIF) VALUES (8500, 'Ayşe', 'Kaya', 0)"));
  K_RezKFixture::KisiBul(K, QStringLiteral("Ayşe"));
  EXPECT_EQ(K->RezMus_Ds->FieldByName(QStringLiteral("BLMUSTERIKODU"))->AsLargeInt(), 8500);
  QTest::mouseClick(K->DBNavigator1->Buttons(nbPost), Qt::LeftButton);
  Testing::Settle();
  // A successful save takes the dataset from insert back to browse. When it does not, the messages
  // collected so far are printed with the failure.
  ASSERT_EQ(K->Rez_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  const qint64 Rez = Alan("BLRZKODU")->AsLargeInt();
  const QDate Gun = QDate::currentDate().addDays(3);
  // Read from the table and not from the card, so that the values are known to have been written.
  const QVariantMap Kayit = IlkSatir(QStringLiteral("SELECT UCRET, GUNLUKUCRET, GELIS_TARIHI, GELIS_SAAT, "
                                                    "GIDIS_TARIHI, GIDIS_SAAT, ODAKODU, ODATIPI FROM REZERVASYON "
                                                    "WHERE BLRZKODU=%1")
                                         .arg(Rez));
  // The stay is one night at 7.500,00, so the whole amount and the daily amount are equal.
  EXPECT_EQ(Kayit.value(QStringLiteral("UCRET")).toDouble(), 7500);
  EXPECT_EQ(Kayit.value(QStringLiteral("GUNLUKUCRET")).toDouble(), 7500);
  EXPECT_EQ(Kayit.value(QStringLiteral("GELIS_TARIHI")).toDate(), Gun);
  EXPECT_EQ(Kayit.value(QStringLiteral("GELIS_SAAT")).toTime(), QTime(14, 0));
  EXPECT_EQ(Kayit.value(QStringLiteral("GIDIS_TARIHI")).toDate(), Gun.addDays(1));
  EXPECT_EQ(Kayit.value(QStringLiteral("GIDIS_SAAT")).toTime(), QTime(12, 0));
  EXPECT_EQ(Kayit.value(QStringLiteral("ODAKODU")).toLongLong(), O101);
  EXPECT_EQ(Kayit.value(QStringLiteral("ODATIPI")).toString().toStdString(), "Standart");
  EXPECT_EQ(K->Caption().toStdString(), "Rezervasyon Kaydı - Ayşe Kaya (101 Nolu Oda)");
  // The chart draws the stay by itself.
  ASSERT_TRUE(Testing::WaitFor([F, O101] { return F->AGAntt && Cubuk(F, QString::number(O101) + QStringLiteral("Y1")); }));
  TGanttProgress *B = Cubuk(F, QString::number(O101) + QStringLiteral("Y1"));
  EXPECT_EQ(B->Aciklama(), QString::number(Rez));
  EXPECT_EQ(B->geometry().left(), 3 * 50);
  Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_RezervasyonCizgelesi_yeni.png"));
  // "Kapat": the chart is in front again.
  Testing::ActivateWindow(K->window());
  QTest::mouseClick(K->btnKapat, Qt::LeftButton);
  Testing::Settle();
  EXPECT_FALSE(K_RezKF);
  EXPECT_EQ(AnaF->ActiveMDIChild(), F);
}

// The popup and the buttons in it work on the room of the bar that was right-clicked; nothing else
// is selected beforehand.
TEST_F(RezCizelgeTesti, ThePopupSetsTheRoomDirtyAndShiftWheelScrollsSideways) {
  ASSERT_TRUE(GirisYap());
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  const qint64 R = Konaklama(1, 3, 2);
  Satir(R, O101, 1, QStringLiteral("Ali"));
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  TGanttProgress *B = Cubuk(F, QString::number(O101) + QStringLiteral("Y1"));
  ASSERT_TRUE(B);
  QTest::mouseClick(B, Qt::RightButton, {}, QPoint(20, 5));
  Testing::Settle();
  ASSERT_TRUE(F->DkPopup1->PopupShowing());
  EXPECT_EQ(F->LabelOdaNo->Caption(), QStringLiteral("Oda Numarası : 101 - Yatak1 - Tek"));
  // This follows from OdaEkle, which made the room with ARIZALI 0. The room number in the label
  // above has lost the blank that ends it in the row text.
  EXPECT_EQ(F->LabelOdaDurum->Caption(), QStringLiteral("Temiz - Arıza Yok"));
  EXPECT_EQ(F->ListBilgi->ItemCaption(0), QStringLiteral("Adı Soyadı"));
  // The first sub-item is the colon column and the second the value. The text belongs to state 2;
  // a checked-in stay, state 0, shows "Giriş Yapıldı".
  EXPECT_EQ(F->ListBilgi->SubItems(3), (QStringList{QStringLiteral(":"), QStringLiteral("Rezervasyon Yapıldı")}));
  Testing::SaveScreenshot(F->DkPopup1->PopupWindow()->grab(), QStringLiteral("F_RezervasyonCizgelesi_popup.png"));
  QTest::mouseClick(F->BtnOdaKirli, Qt::LeftButton);
  Testing::Settle();
  // The new state is in the table as soon as the button is clicked, while the popup is still open.
  EXPECT_EQ(OdaSatiri(O101).value(QStringLiteral("TDURUM")).toInt(), 1);
  F->DkPopup1->ClosePopup();
  Testing::Settle();

  // Shift with the wheel: 30 pixels to the right a notch towards the user.
  QScrollBar *Yatay = F->ScrollBox1->horizontalScrollBar();
  // There must be room to scroll, or the step of 30 would be cut off at the end of the range and
  // the check would say nothing.
  ASSERT_GT(Yatay->maximum(), 60);
  Yatay->setValue(0);
  QWidget *V = F->ScrollBox1->viewport();
  // An angle of -120 is one notch towards the user. The event is given on the y axis, as a plain
  // wheel sends it, and the Shift modifier is what must turn it sideways.
  QWheelEvent Tekerlek(QPointF(50, 50), V->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(V, &Tekerlek);
  EXPECT_EQ(Yatay->value(), 30);
  EXPECT_EQ(F->ScrollBox1->verticalScrollBar()->value(), 0);
  // The header strip follows.
  EXPECT_EQ(F->AGAntt->UstPanel->x(), -30);
}

// Both bars exist from the start and keep their places; what changes with scrolling is whether
// they are shown. Hidden bars therefore still count in the chart's list.
TEST_F(RezCizelgeTesti, OnlyTheBarsNearTheSightAreShown) {
  ASSERT_TRUE(GirisYap());
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  const qint64 Yakin = Konaklama(1, 3, 2), Uzak = Konaklama(50, 52, 2);
  Satir(Yakin, O101, 1, QStringLiteral("Ali"));
  Satir(Uzak, O101, 2, QStringLiteral("Can"));
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  TGanttProgress *A = Cubuk(F, QString::number(O101) + QStringLiteral("Y1"));
  TGanttProgress *B = Cubuk(F, QString::number(O101) + QStringLiteral("Y2"));
  ASSERT_TRUE(A && B);
  // Day 50 lies more than a screen to the right of what is in sight.
  ASSERT_GT(B->x(), 2 * F->ScrollBox1->viewport()->width());
  EXPECT_TRUE(A->isVisible());
  // Day 50 stands at x = 2500, which is why Cubuk can find this bar and read its place while it is
  // hidden.
  EXPECT_FALSE(B->isVisible());
  // Scrolled there: the far bar shows (and stands where it stood).
  F->ScrollBox1->horizontalScrollBar()->setValue(B->x() - 100);
  Testing::Settle();
  EXPECT_TRUE(B->isVisible());
  EXPECT_EQ(B->x(), 50 * 50);
}

// A bar that was out of sight when the chart loaded must be complete once it is reached: place,
// caption, cursor, popup and double click are all tried on it.
TEST_F(RezCizelgeTesti, AFarBarScrolledIntoSightCarriesItsStayAndItsRoom) {
  ASSERT_TRUE(GirisYap());
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  Satir(Konaklama(1, 3, 2), O101, 1, QStringLiteral("Ali"));
  const qint64 Uzak = Konaklama(50, 52, 0, QStringLiteral("ACME"));
  Satir(Uzak, O101, 2, QStringLiteral("Can"), 0);
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  ASSERT_EQ(F->AGAntt->CubukSayisi(), 2);
  // Day 50 of bed 2, scrolled to as the clerk scrolls: its bar stands there.
  F->ScrollBox1->horizontalScrollBar()->setValue(50 * 50 - 100);
  Testing::Settle();
  // The bar is looked for at a point, x = 2520 and y = 30 in the chart's own coordinates, and not
  // by its key. childAt skips hidden widgets, so this finds what the mouse would hit there.
  auto *B = qobject_cast<TGanttProgress *>(F->AGAntt->childAt(50 * 50 + 20, 20 + 10));
  ASSERT_TRUE(B);
  EXPECT_TRUE(B->isVisible());
  EXPECT_EQ(B->geometry(), QRect(50 * 50, 20 + 2, 2 * 50, 17));
  EXPECT_EQ(B->Caption(), QStringLiteral(" Can Kaya"));
  EXPECT_EQ(B->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(B, Qt::RightButton, {}, QPoint(20, 5));
  Testing::Settle();
  ASSERT_TRUE(F->DkPopup1->PopupShowing());
  EXPECT_EQ(F->LabelOdaNo->Caption(), QStringLiteral("Oda Numarası : 101 - Yatak2 - Tek"));
  EXPECT_EQ(F->ListBilgi->SubItems(0), (QStringList{QStringLiteral(":"), QStringLiteral("Can Kaya")}));
  EXPECT_EQ(F->ListBilgi->SubItems(3), (QStringList{QStringLiteral(":"), QStringLiteral("Giriş Yapıldı")}));
  // The right click leaves the keys of the bar's stay and room in the form.
  EXPECT_EQ(F->FRezBLKodu, Uzak);
  EXPECT_EQ(F->FOdaBLKodu, O101);
  F->DkPopup1->ClosePopup();
  Testing::Settle();
  QTest::mouseDClick(B, Qt::LeftButton, {}, QPoint(20, 5));
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), Uzak);
}

TEST_F(RezCizelgeTesti, TheKeysFilterClearFullScreenHelpAndClose) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"), QStringLiteral("T"));
  OdaEkle(QStringLiteral("201"), QStringLiteral("TT"), 0, 2);
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  // One bed in room 101 and two in room 201 make three rows. Room 201 is on floor 2, so the filter
  // below must leave two.
  ASSERT_EQ(F->AGAntt->Geometri.TezgahList.size(), 3);
  // Enter in the floor field loads the rooms of that floor.
  F->EditKat->setFocus();
  QTest::keyClicks(F->EditKat, QStringLiteral("2"));
  QTest::keyClick(F->EditKat, Qt::Key_Return);
  Testing::Settle();
  EXPECT_EQ(F->AGAntt->Geometri.TezgahList.size(), 2);
  // F3 empties the filter without loading; F2 loads.
  QTest::keyClick(F, Qt::Key_F3);
  Testing::Settle();
  EXPECT_TRUE(F->EditKat->Text().isEmpty());
  // Clearing puts the state filter back to its three checked values, not to an empty one. The two
  // rows stay until F2 loads, which shows that F3 did not.
  EXPECT_EQ(F->EditDurumu->DK_GetCheckedValue(), QStringLiteral("2,0,1"));
  EXPECT_EQ(F->AGAntt->Geometri.TezgahList.size(), 2);
  QTest::keyClick(F, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(F->AGAntt->Geometri.TezgahList.size(), 3);

  // Ctrl+F12: the chart alone in a borderless window, Esc puts it back.
  bool Icinde = false;
  // The handler is set before the key is pressed, because the modal window runs its own event loop
  // inside the key click and the test goes on after it has closed. Without the Escape in it the
  // test would hang there.
  Testing::WhenModal<QDialog>([&](QDialog *D) {
    Icinde = D->isAncestorOf(F->PanelCizelge) && (D->windowFlags() & Qt::FramelessWindowHint);
    QTest::keyClick(D, Qt::Key_Escape);
  });
  QTest::keyClick(F, Qt::Key_F12, Qt::ControlModifier);
  Testing::Settle();
  EXPECT_TRUE(Icinde);
  // The full-screen window borrowed the panel itself, not a copy, so it must be back on its tab
  // afterwards.
  EXPECT_TRUE(F->TabCizelge->isAncestorOf(F->PanelCizelge));

  // "Çizelge Yardım": the system message form with its title and the two lines.
  ASSERT_TRUE(gDkProjeGenel && gDkProjeGenel->K_MesajF);
  QString Baslik, Metin;
  Testing::WhenModal<TK_PGFMesajF>([&](TK_PGFMesajF *M) {
    // The texts are copied while the message form is open and compared after it has closed.
    Baslik = M->DKFormHeader1->Title();
    Metin = M->Memo1->Text();
    Testing::SaveScreenshot(M->grab(), QStringLiteral("F_RezervasyonCizgelesi_yardim.png"));
    QTest::keyClick(M, Qt::Key_Escape);
  });
  QTest::mouseClick(F->btnYardim, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Baslik, QStringLiteral("Çizelge Yardım"));
  EXPECT_EQ(Metin, QStringLiteral("* Çizelgeyi yatayda hareket ettirmek için (Shift + MouseWheel)\r\n\r\n"
                                  "* Çizelgeyi tam ekran açmak için (Ctrl + F12) Not : Çıkmak için ESC yi "
                                  "kullanınız.\r\n\r\n"));
  // Esc closes the chart.
  QTest::keyClick(F, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_FALSE(F_RezervasyonCizgelesiF);
}

TEST_F(RezCizelgeTesti, CaptionsFollowTheBoxesAndASchemeColoursTheChart) {
  ASSERT_TRUE(GirisYap());
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("T"));
  // The stay has an agency, so no "(M)" mixes into the captions.
  Satir(Konaklama(1, 3, 2, QStringLiteral("ACME")), O101, 1, QStringLiteral("Ali"));
  Calistir(QStringLiteral("UPDATE MUSTERI SET HITAP='Bay' WHERE ADI='Ali'"));
  TF_RezervasyonCizgelesiF *F = Ac();
  ASSERT_TRUE(F);
  // The caption is put together from the form of address, the room text in quotes and the name,
  // and a box that is off leaves its part out. With all three off it is empty.
  const struct {
    bool Ad, Oda, Hitap;
    QString Baslik;
  } Durumlar[] = {
      {true, false, true, QStringLiteral("Bay  Ali Kaya")},
      {true, true, true, QStringLiteral("Bay  \"101 - Yatak1 - Tek \" Ali Kaya")},
      {false, true, false, QStringLiteral(" \"101 - Yatak1 - Tek \"")},
      {false, false, false, QString()},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Baslik.toStdString());
    F->PageControlSol->SetActivePage(F->TabSecenek2);
    // The boxes keep their state from one case to the next, so those that differ are clicked: from
    // the second case to the third, name and form of address go off and the room stays on. The
    // click lands 5 pixels from the left at half height, on the box itself.
    for (auto [Kutu, Istenen] : {std::pair{F->cbAdiSoyadi, D.Ad}, std::pair{F->cbOdaNumarasi, D.Oda},
                                 std::pair{F->cbHitap, D.Hitap}})
      if (Kutu->Checked() != Istenen)
        QTest::mouseClick(Kutu, Qt::LeftButton, {}, QPoint(5, Kutu->height() / 2));
    QTest::keyClick(F, Qt::Key_F2);
    Testing::Settle();
    TGanttProgress *B = Cubuk(F, QString::number(O101) + QStringLiteral("Y1"));
    ASSERT_TRUE(B);
    EXPECT_EQ(B->Caption(), D.Baslik);
  }
  // "Yeşil": the chart takes the scheme, the combo goes back to its blank item.
  F->PageControlSol->SetActivePage(F->TabSecenek1);
  // Chosen from the open list (Down on the closed combo would apply each scheme on the way).
  F->ComboRenkSemasi->showPopup();
  QAbstractItemView *Liste = F->ComboRenkSemasi->view();
  ASSERT_TRUE(Testing::WaitFor([Liste] { return Liste->isVisible(); }));
  const QRect Yesil = Liste->visualRect(Liste->model()->index(5, 0));
  // The item is chosen by its position, so its text is checked first; a changed order of schemes
  // stops the test here instead of applying another one.
  ASSERT_EQ(Liste->model()->index(5, 0).data().toString(), QStringLiteral("Yeşil"));
  QTest::mouseClick(Liste->viewport(), Qt::LeftButton, {}, Yesil.center());
  Testing::Settle();
  EXPECT_EQ(F->ComboRenkSemasi->ItemIndex(), 0);
  EXPECT_EQ(F->AGAntt->UstPanelColorFrom, 0x003500u);
  EXPECT_EQ(F->AGAntt->TextColor, 0xFFFFFFu);
  EXPECT_EQ(F->RenkCizgi->BrushColor(), 0xC0C0C0u);
}

} // namespace
