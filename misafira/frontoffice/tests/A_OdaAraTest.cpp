// The room finder ("Otel Raporu") in the running program, opened from the main menu: its
// range and refusals, the hotel summary, the rooms grid's colours and columns, the room
// commands from the "Durum" menu and from the room popup, choosing a bed, the guests view
// and the graphic.
#include "misafira/frontoffice/A_OdaAraU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/OdaDurumClassU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QStyle>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// Drives the finder with real clicks and keys against rows the helpers write into the test
// database. A test signs in with GirisYap, adds rooms with OdaEkle, stays with Konaklama and bed
// rows with Satir, then calls Ac, so that the finder loads what was written. The finder and the
// stay card are reached through the globals A_OdaAraF and K_RezKF, which Ac returns or the tests
// read. What the program asks or reports is read from Sorular and Mesajlar, and Cevap sets the
// answer to a question.
class A_OdaAraTesti : public TOnBuroKartTesti {
protected:
  // Removes the windows a test left open, the stay card before the finder it was opened from.
  // Deleting a null pointer does nothing, so tests that closed or never opened them pass through
  // here too. The pointers are cleared because the next test checks them to see whether a window
  // opened, and pending events run before the base fixture takes its part down.
  void TearDown() override {
    delete K_RezKF;
    K_RezKF = nullptr;
    delete A_OdaAraF;
    A_OdaAraF = nullptr;
    Testing::Settle();
    TOnBuroKartTesti::TearDown();
  }

  // A room; beds one letter each from bed 1: 'T' single, 'C' double, '-' none.
  qint64 OdaEkle(const QString &ANo, const QString &AYataklar, int ATDurum = 0, int AArizali = 0, int ABloke = 0) {
    QVariantMap M{{QStringLiteral("KAT"), 1}, {QStringLiteral("TDURUM"), ATDurum},
                  {QStringLiteral("ARIZALI"), AArizali}, {QStringLiteral("BLOKEAKTIF"), ABloke}};
    // The position in the string is the bed number: "T-T" writes YTIP1, YCESIT1, YTIP3 and YCESIT3
    // and leaves bed 2 out of the map altogether. A letter other than 'C' and '-' counts as a
    // single bed.
    for (int N = 1; N <= AYataklar.size(); ++N) {
      const QChar C = AYataklar.at(N - 1);
      if (C == QLatin1Char('-'))
        continue;
      M[QStringLiteral("YTIP%1").arg(N)] = QStringLiteral("1");
      M[QStringLiteral("YCESIT%1").arg(N)] = C == QLatin1Char('C') ? 1 : 0;
    }
    return Oda(ANo, M);
  }
  // A stay inside the finder's first range: today 14:00 to the day after tomorrow 11:00.
  qint64 Konaklama() {
    const qint64 Kod = ++FSonRez;
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "REZERVE) VALUES (?, ?, '14:00', ?, '11:00', 0)"),
             {Kod, QDate::currentDate(), QDate::currentDate().addDays(2)});
    return Kod;
  }
  // Puts one guest on one bed of a room and returns the new row's key. Each call makes its own
  // guest, whose surname is the guest's key, so a test can predict the name shown. Two calls with
  // the same room and bed therefore give two guests on one bed. The tests use ADurum 0 for an
  // occupied bed and 2 for a reserved one.
  qint64 Satir(qint64 ARez, qint64 AOda, int AYatak, int ADurum = 0, int ABloke = 0) {
    const qint64 Musteri = ++FSonMusteri;
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (?, 'Misafir', ?)"),
             {Musteri, QString::number(Musteri)});
    const qint64 Kod = ++FSonSatir;
    Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                            "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
             {Kod, ARez, Musteri, AOda, AYatak, ABloke, ADurum});
    return Kod;
  }

  // The finder as the main menu opens it.
  TA_OdaAraF *Ac() {
    // A fatal gtest assertion cannot be used in a function that returns a value, so a missing menu
    // item is recorded here and null is returned. Callers must check the result before using it.
    TMenuItem *M = AnaF->MenuItem(QStringLiteral("YOtelRaporu1"));
    EXPECT_TRUE(M);
    if (!M)
      return nullptr;
    M->Click();
    Testing::Settle();
    if (A_OdaAraF) {
      // A fixed size keeps the layout the same from run to run for the cell clicks, the pixel
      // samples and the screenshots.
      A_OdaAraF->resize(1180, 660);
      Testing::Settle();
    }
    return A_OdaAraF;
  }

  // Finds the row by the text shown in the first column, so callers need not know the order in
  // which the grid lists the rooms. Returns -1 when the room is not listed, which leads to an
  // invalid index and an empty rectangle in Hucre.
  static int Satiri(TA_OdaAraF *F, const QString &AOdaNo) {
    const QAbstractItemModel *M = F->DKRXDBGrid1->model();
    for (int R = 0; R < M->rowCount(); ++R)
      if (M->index(R, 0).data().toString() == AOdaNo)
        return R;
    return -1;
  }
  static QPoint Hucre(TA_OdaAraF *F, const QString &AOdaNo, int AKolon) {
    const QModelIndex I = F->DKRXDBGrid1->model()->index(Satiri(F, AOdaNo), AKolon);
    // Scrolling comes before the rectangle is read: visualRect is relative to the viewport, and a
    // point outside it could not be clicked.
    static_cast<QAbstractItemView *>(F->DKRXDBGrid1)->scrollTo(I);
    return F->DKRXDBGrid1->visualRect(I).center();
  }
  static void CiftTikla(TA_OdaAraF *F, const QString &AOdaNo, int AKolon) {
    const QPoint P = Hucre(F, AOdaNo, AKolon);
    // The single click makes the cell current before the double click arrives, as it would with a
    // user's mouse.
    QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, P);
    QTest::mouseDClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, P);
    Testing::Settle();
  }
  static QString OdaNo(TA_OdaAraF *F) { return F->RxMemData->FieldByName(QStringLiteral("ODANOSTR"))->AsString(); }
  // Opens the "Durum" button's menu and clicks the item with that caption.
  static void DurumMenusu(TA_OdaAraF *F, const QString &ACaption) {
    QTest::mouseClick(F->btnDurum, Qt::LeftButton);
    QMenu *M = F->PopupDurum->QtMenu();
    // Waits until the menu is on screen, since the item rectangles used below are needed for a
    // real click. As an ASSERT in a void helper it leaves this helper alone; the calling test goes
    // on.
    ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); }));
    for (QAction *A : M->actions())
      if (A->text().remove(QLatin1Char('&')) == ACaption) {
        QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(A).center());
        Testing::Settle();
        return;
      }
    ADD_FAILURE() << "no item " << ACaption.toStdString();
  }

  // The last keys handed out. They are raised before use, so the first stay is 9001, the first
  // guest 8001 and the first bed row 7001. The separate ranges keep a key of one kind from
  // matching another kind by chance in tests of this size.
  qint64 FSonRez = 9000, FSonMusteri = 8000, FSonSatir = 7000;
};

// Covers the default range first without and then with times in the settings, then the checks made
// when F2 lists the rooms. The second half works on a finder opened anew, because the defaults are
// filled in on opening.
TEST_F(A_OdaAraTesti, TheRangeStartsAroundTodayAndRefusesAMissingTime) {
  ASSERT_TRUE(GirisYap());
  // With both times empty the finder must fall back on its own 08:00 and 23:59, checked below.
  Calistir(QStringLiteral("UPDATE AYAR SET GELISSAATI=NULL, CIKISSAATI=NULL"));
  OdaEkle(QStringLiteral("101"), QStringLiteral("T"));
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  EXPECT_EQ(F->DkFormHeader1->Title(), QStringLiteral("Otel Raporu"));
  EXPECT_EQ(DateOf(F->sDateEdit1->Date()), Date() - 1);
  EXPECT_EQ(DateOf(F->sDateEdit2->Date()), Date() + 7);
  EXPECT_EQ(F->dp1->Text(), QStringLiteral("08:00"));
  EXPECT_EQ(F->dp2->Text(), QStringLiteral("23:59"));
  EXPECT_EQ(F->RxMemData->RecordCount(), 1);
  F->Close();
  Testing::Settle();
  ASSERT_FALSE(A_OdaAraF);

  // The settings' times when they are given.
  Calistir(QStringLiteral("UPDATE AYAR SET GELISSAATI='14:00', CIKISSAATI='11:30'"));
  // The UPDATE goes straight to the table. Closing the settings dataset drops the row it holds, so
  // the next opening reads the new times.
  D_Genel->Ayar_Ds->Close();
  F = Ac();
  ASSERT_TRUE(F);
  EXPECT_EQ(F->dp1->Text(), QStringLiteral("14:00"));
  EXPECT_EQ(F->dp2->Text(), QStringLiteral("11:30"));

  // 00:00 in either picker is a missing time; one date for both passes.
  const struct {
    // The picker that is emptied and the control that carries the message differ: a missing time
    // is reported on the date box of the same end of the range.
    TDkTimeEdit *Edit;
    QString Mesaj;
    QWidget *Kontrol;
  } Durumlar[] = {{F->dp1, QStringLiteral("Giriş zamanı giriniz."), F->sDateEdit1},
                  {F->dp2, QStringLiteral("Çıkış zamanı giriniz."), F->sDateEdit2}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Mesaj.toStdString());
    BalonTemizle();
    // The time is put back after each case. Otherwise the arrival time would still be 00:00 in the
    // second case, and that refusal would come instead of the one for the departure time.
    const QString Onceki = D.Edit->Text();
    D.Edit->selectAll();
    QTest::keyClicks(D.Edit, QStringLiteral("0000"));
    QTest::keyClick(F, Qt::Key_F2);
    Testing::Settle();
    EXPECT_EQ(Mesajlar, QStringList{D.Mesaj});
    EXPECT_EQ(BalonKontrol(), D.Kontrol);
    D.Edit->SetText(Onceki);
  }
  BalonTemizle();
  // The times are 14:00 and 11:30 again here, so on one shared date the arrival is later in the
  // day than the departure. The range still passes, which shows that the order is judged by the
  // dates alone.
  F->sDateEdit2->SetDate(F->sDateEdit1->Date());
  F->sDateEdit1->SetFocus();
  QTest::keyClick(F, Qt::Key_F2);
  Testing::Settle();
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(F->FGelisTarihi, F->FGidisTarihi);
  // An arrival after the departure stops.
  F->sDateEdit1->SetDate(F->sDateEdit2->Date() + 1);
  QTest::keyClick(F, Qt::Key_F2);
  Testing::Settle();
  // The list was empty after the previous F2, so the one message belongs to this refusal.
  EXPECT_EQ(Mesajlar.size(), 1);
  EXPECT_EQ(BalonKontrol(), F->sDateEdit2);
}

// The rooms hold four single beds (101-1, 102-1, 103-1, 103-3) and three double beds (101-2,
// 102-2, 104-1). The rows occupy 101-1 and 104-1 and reserve both beds of 102. That leaves two
// free singles in 103 and one free double in 101. Rooms 102 and 103 count as free, 101 and 104 as
// occupied.
TEST_F(A_OdaAraTesti, TheSummaryCountsRoomsAndBedsByTheirState) {
  ASSERT_TRUE(GirisYap());
  const qint64 R = Konaklama(), R2 = Konaklama();
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TC")),
               O102 = OdaEkle(QStringLiteral("102"), QStringLiteral("TC")),
               O104 = OdaEkle(QStringLiteral("104"), QStringLiteral("C"));
  OdaEkle(QStringLiteral("103"), QStringLiteral("T-T"));
  Satir(R, O101, 1);       // single occupied; bed 2 double free
  Satir(R2, O102, 1, 2);   // only reserved beds: a free room
  Satir(R2, O102, 2, 2);
  Satir(R, O104, 1, 0, 1); // double occupied, blocked
  // A second guest on the same bed, from another stay and not blocked. The bed is still counted
  // once among the occupied doubles, and the one blocked row is enough to count the room as
  // blocked.
  Satir(R2, O104, 1, 0);
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  F->PageControlSol->SetActivePage(F->TabOzet);
  Testing::Settle();
  const struct {
    int Satir;
    QString Metin, Miktar;
  } Durumlar[] = {
      {2, QStringLiteral("Tek Kişilik Boş Yatak"), QStringLiteral("2")},
      {3, QStringLiteral("Çift Kişilik Boş Yatak"), QStringLiteral("1")},
      {4, QStringLiteral("Boş Oda Sayısı"), QStringLiteral("2")},
      {5, QStringLiteral("Dolu Oda"), QStringLiteral("2")},
      {7, QStringLiteral("Tek Kişilik Yatak Rezervasyonu"), QStringLiteral("1")},
      {8, QStringLiteral("Çift Kişilik Yatak Rezervasyonu"), QStringLiteral("1")},
      {10, QStringLiteral("Blokeli Oda"), QStringLiteral("1")},
      {12, QStringLiteral("Tek Kişilik Dolu Yatak"), QStringLiteral("1")},
      {13, QStringLiteral("Çift Kişilik Dolu Yatak"), QStringLiteral("1")},
      {15, QStringLiteral("Tek Kişilik Yatak Sayısı"), QStringLiteral("4")}, // free 2 + occupied 1 + reserved 1
      {16, QStringLiteral("Çift Kişilik Yatak Sayısı"), QStringLiteral("3")},
      {17, QStringLiteral("Toplam Yatak"), QStringLiteral("7")}, // "Yok" beds not counted
      {18, QStringLiteral("Toplam Oda"), QStringLiteral("4")},
  };
  // Checked with ASSERT because the loop and the colour checks below index into the list up to row
  // 18.
  ASSERT_EQ(F->ListOzet->ItemCount(), 19);
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Metin.toStdString());
    EXPECT_EQ(F->ListOzet->SubItems(D.Satir), (QStringList{D.Metin, D.Miktar}));
  }
  EXPECT_EQ(F->ListOzet->SubItems(0).value(0),
            DateToStr(Date() - 1) + QStringLiteral(" - ") + DateToStr(Date() + 7));
  // The same rows in the report table; a report reaches them as "OTELOZET" while the finder
  // is open (without the heading row, a group line a bold heading without its "===" and its
  // number), its rooms as "ODAVEYATAK".
  EXPECT_EQ(F->Ozet_T->RecordCount(), 19);
  // The handler returns its dataset through this reference parameter; starting from null shows
  // that the name was recognised.
  TDataSet *D = nullptr;
  AnaF->DkRapor->OnGetDataSet(nullptr, QStringLiteral("OTELOZET"), D);
  ASSERT_NE(D, nullptr);
  ASSERT_EQ(D->RecordCount(), 18);
  // Reads one report row as four texts. Within this test the name hides the fixture's Satir.
  // Because the heading row is left out, report row N is list row N + 1: report row 1 is the free
  // single beds, list row 2.
  const auto Satir = [D](int AIndex) {
    QStringList L;
    D->ReadRow(AIndex, [&] {
      for (const char *A : {"SN", "ACIKLAMA", "MIKTAR", "QR_EK"})
        L << D->FieldByName(QString::fromLatin1(A))->AsString();
    });
    return L;
  };
  EXPECT_EQ(Satir(0), (QStringList{QString(), QStringLiteral("BOŞ YATAK VE ODA"), QString(), QStringLiteral("FONT.STYLE=BOLD|")}));
  EXPECT_EQ(Satir(1).mid(0, 2), (QStringList{QStringLiteral("1"), QStringLiteral("Tek Kişilik Boş Yatak")}));
  EXPECT_EQ(Satir(1).value(3), QStringLiteral("FONT.SIZE=8|"));
  // Cleared again, so that the dataset of the first request cannot stand in for an answer to the
  // second.
  D = nullptr;
  AnaF->DkRapor->OnGetDataSet(nullptr, QStringLiteral("ODAVEYATAK"), D);
  // The rooms are handed over as the very dataset behind the grid, not as a copy, so a report
  // works on the finder's own rows.
  EXPECT_EQ(D, F->RxMemData);
  // Rows 0, 1, 6, 9, 11, 14 bold in red, green, black, navy, maroon, blue; the others plain.
  const struct {
    int Satir;
    TColor Renk;
  } Vurgular[] = {{0, clRed}, {1, clGreen}, {6, clBlack}, {9, clNavy}, {11, clMaroon}, {14, clBlue}};
  for (const auto &V : Vurgular) {
    SCOPED_TRACE(V.Satir);
    QTreeWidgetItem *I = F->ListOzet->topLevelItem(V.Satir);
    EXPECT_TRUE(I->font(1).bold());
    EXPECT_EQ(I->foreground(1).color(), ColorToQColor(V.Renk));
  }
  EXPECT_FALSE(F->ListOzet->topLevelItem(2)->font(1).bold());
  // The group lines' "===" and the title's "S/N" stand whole in the first column, bold as
  // they are drawn: the text room of the cell (its width less the style's text margins) holds
  // them without an ellipsis.
  const int Kenar = 2 * (F->ListOzet->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, F->ListOzet) + 1);
  for (int Satir : {0, 1, 6, 9, 11, 14}) {
    SCOPED_TRACE(Satir);
    QTreeWidgetItem *I = F->ListOzet->topLevelItem(Satir);
    const QString Metin = I->text(0);
    EXPECT_EQ(Metin, Satir == 0 ? QStringLiteral("S/N") : QStringLiteral("==="));
    EXPECT_TRUE(I->font(0).bold());
    // A row without a valid rectangle gets no room at all, so its text is shortened and the check
    // fails instead of passing on a row that is not laid out.
    const int Oda = F->ListOzet->visualItemRect(I).isValid() ? F->ListOzet->columnWidth(0) - Kenar : 0;
    EXPECT_EQ(QFontMetrics(I->font(0)).elidedText(Metin, Qt::ElideRight, Oda), Metin);
  }
  Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("A_OdaAra_ozet.png"));
}

// Each room is set up for certain cells: 101 a single bed taken, 102 a free one, 103 a double with
// one guest, 104 a reserved bed whose row is blocked, 105 a dirty room. Room 104 shows two rules
// at once: blocking colours the room number, while the bed cell keeps its reserved colour.
TEST_F(A_OdaAraTesti, TheRoomsGridColoursItsCellsAndKeepsAChangedColour) {
  ASSERT_TRUE(GirisYap());
  const qint64 R = Konaklama();
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("T")),
               O103 = OdaEkle(QStringLiteral("103"), QStringLiteral("C")),
               O104 = OdaEkle(QStringLiteral("104"), QStringLiteral("T"));
  OdaEkle(QStringLiteral("102"), QStringLiteral("T"));
  OdaEkle(QStringLiteral("105"), QStringLiteral("T"), 1);
  Satir(R, O101, 1);
  Satir(R, O103, 1);
  Satir(R, O104, 1, 2, 1);
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  F->DKRXDBGrid1->setFocus();
  // Puts the current cell on one that the table below does not sample. Column 0 of the same row is
  // sampled, so the rest of the current row must keep its own colours.
  F->DKRXDBGrid1->setCurrentIndex(F->DKRXDBGrid1->model()->index(Satiri(F, QStringLiteral("105")), 11));
  Testing::Settle();
  const QImage Img = F->DKRXDBGrid1->viewport()->grab().toImage();
  // Samples one pixel inside the cell's top left corner, clear of the text. visualRect and the
  // picture both use viewport coordinates, so no offset is needed as long as one logical pixel is
  // one image pixel.
  const auto Renk = [&](const char *AOda, int AKolon, int ADx = 1) {
    const QRect Rc = F->DKRXDBGrid1->visualRect(
        F->DKRXDBGrid1->model()->index(Satiri(F, QString::fromLatin1(AOda)), AKolon));
    return Img.pixelColor(Rc.left() + ADx, Rc.top() + 1);
  };
  const struct {
    const char *Ad, *Oda;
    int Kolon;
    std::uint32_t Rgb;
  } Durumlar[] = {
      {"Dolu Tek", "101", 1, 0xC62828},    {"Boş Tek", "102", 1, 0x43A047},   {"1 Dolu Çift", "103", 1, 0xE91E63},
      {"Yok", "102", 2, 0x9E9E9E},         {"Blokeli", "104", 0, 0x6A1B9A},   {"Rezerve Tek", "104", 1, 0xF57C00},
      {"Temiz", "101", 0, 0x40C4FF},       {"Kirli", "105", 0, 0xCDDC39},     {"Kirli state", "102", 11, 0x40C4FF},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    EXPECT_EQ(Renk(D.Oda, D.Kolon), QColor::fromRgb(D.Rgb));
  }
  EXPECT_EQ(F->DKRXDBGrid1->model()->index(Satiri(F, QStringLiteral("105")), 11).data().toString(),
            QStringLiteral("Kirli"));
  Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("A_OdaAra_odalar.png"));

  // "Yok" is written white.
  bool Beyaz = false;
  {
    const QRect Rc = F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(Satiri(F, QStringLiteral("102")), 2));
    // Looks through the cell for a light pixel, which must come from the text: the grey background
    // 0x9E9E9E has a lightness of 158, below the limit of 200.
    for (int X = Rc.left(); X < Rc.right() && !Beyaz; ++X)
      for (int Y = Rc.top(); Y < Rc.bottom() && !Beyaz; ++Y)
        Beyaz = Img.pixelColor(X, Y).lightness() > 200;
  }
  EXPECT_TRUE(Beyaz);

  // A colour chosen on the options tab comes back when the finder opens again.
  F->tekboszeminrenk->SetBrushColor(OdaAra::RgbRenk(0x123456));
  // The colours are stored before the finder closes. The null check after closing makes sure that
  // the next Ac builds a new window that has to load them, instead of showing the old one again.
  F->FormStorage1->SaveFormPlacement();
  F->Close();
  Testing::Settle();
  ASSERT_FALSE(A_OdaAraF);
  F = Ac();
  ASSERT_TRUE(F);
  EXPECT_EQ(F->tekboszeminrenk->BrushColor(), OdaAra::RgbRenk(0x123456));
  // A colour that was not touched comes back with its default, so storing one change does not
  // disturb the others.
  EXPECT_EQ(F->tekdoluzeminrenk->BrushColor(), OdaAra::RgbRenk(0xC62828));
}

// Room 101 has beds 1 and 2, room 102 beds 1 and 5. Together they use columns 1, 2 and 5; a column
// stays when a single room has that bed. The box takes effect with the next listing, hence the F2
// after the click.
TEST_F(A_OdaAraTesti, UnusedBedColumnsHideWhileOneRoomsBedStays) {
  ASSERT_TRUE(GirisYap());
  OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  OdaEkle(QStringLiteral("102"), QStringLiteral("T---C"));
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  const auto Gorunen = [&F] {
    QList<int> L;
    // Column 0 is the room number, so the column index of a bed is its bed number.
    for (int N = 1; N <= 10; ++N)
      if (F->DKRXDBGrid1->Columns().Items(N)->Visible())
        L << N;
    return L;
  };
  EXPECT_EQ(Gorunen(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  F->PageControlSol->SetActivePage(F->TabSecenekler2);
  F->cbYataklariGizle->click();
  QTest::keyClick(F, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(Gorunen(), (QList<int>{1, 2, 5}));
}

TEST_F(A_OdaAraTesti, TypingARoomNumberGoesToTheFirstRoomBeginningWithIt) {
  ASSERT_TRUE(GirisYap());
  for (const char *No : {"A10", "a20", "B30", "B31", "C40"})
    OdaEkle(QString::fromLatin1(No), QStringLiteral("T"));
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  // The order of the cases matters. "a" skips A10, as upper and lower case differ, and "B3" stops
  // at the first of two matches. "X" matches nothing and must leave the grid on C40, where the
  // case before it ended.
  const struct {
    const char *Yazi, *Oda;
  } Durumlar[] = {{"a", "a20"}, {"B3", "B30"}, {"B31", "B31"}, {"C", "C40"}, {"X", "C40"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Yazi);
    F->EditOdaNo->clear();
    // The keys arrive one at a time, so "B31" also searches for "B" and "B3" on the way and has to
    // move on from B30.
    QTest::keyClicks(F->EditOdaNo, QString::fromLatin1(D.Yazi));
    Testing::Settle();
    EXPECT_EQ(OdaNo(F), QString::fromLatin1(D.Oda));
    EXPECT_EQ(F->LabelOdaBilgi->Caption(), QString::fromLatin1(D.Oda) + QStringLiteral(" Nolu Oda Bilgileri "));
  }
}

// The commands act on the grid's current room and reload the list, so the test clicks 101 and
// checks after each command that it is current again. Rooms 100 and 102 are there so that landing
// elsewhere would show.
TEST_F(A_OdaAraTesti, TheDurumMenuAsksAndEachItemRunsItsOwnCommand) {
  ASSERT_TRUE(GirisYap());
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("T"));
  OdaEkle(QStringLiteral("100"), QStringLiteral("T"));
  OdaEkle(QStringLiteral("102"), QStringLiteral("T"));
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, Hucre(F, QStringLiteral("101"), 0));
  Testing::Settle();
  ASSERT_EQ(OdaNo(F), QStringLiteral("101"));
  EXPECT_EQ(F->btnDurum->Caption(), QStringLiteral("101 - Durumu"));

  // No keeps the room as it is.
  Cevap = IDNO;
  DurumMenusu(F, QStringLiteral("Kirli"));
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("101 Nolu Odanın Durumunu Kirli Olarak Değiştirmek İstiyor musunuz?")});
  EXPECT_EQ(OdaSatiri(O101).value(QStringLiteral("TDURUM")).toInt(), 0);
  Cevap = IDYES;
  // Each pair sets a field and then resets it, so each step is a real change of the stored value.
  // Both fields end at 0, which is why the grid's state reads "Temiz" after the loop.
  const struct {
    QString Oge, Alan;
    int Deger;
  } Durumlar[] = {{QStringLiteral("Kirli"), QStringLiteral("TDURUM"), 1},
                  {QStringLiteral("Temiz"), QStringLiteral("TDURUM"), 0},
                  {QStringLiteral("Arızalı"), QStringLiteral("ARIZALI"), 1},
                  {QStringLiteral("Faal"), QStringLiteral("ARIZALI"), 0}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Oge.toStdString());
    Sorular.clear();
    DurumMenusu(F, D.Oge);
    EXPECT_EQ(Sorular.size(), 1);
    // Read from the table and not from the grid, so the command must have saved the change.
    EXPECT_EQ(OdaSatiri(O101).value(D.Alan).toInt(), D.Deger);
    // The grid is back on the room that was current.
    EXPECT_EQ(OdaNo(F), QStringLiteral("101"));
  }
  EXPECT_EQ(F->RxMemData->FieldByName(QStringLiteral("DURUM"))->AsString(), QStringLiteral("Temiz"));
  Sorular.clear();
  DurumMenusu(F, QStringLiteral("Oda Kartını Aç"));
  EXPECT_TRUE(Sorular.isEmpty());
  ASSERT_TRUE(K_OdaF);
  EXPECT_EQ(K_OdaF->txtOdaNo->Text(), QStringLiteral("101"));
}

TEST_F(A_OdaAraTesti, TheDurumMenuWithoutRoomsStopsWithItsMessage) {
  ASSERT_TRUE(GirisYap());
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  DurumMenusu(F, QStringLiteral("Kirli"));
  // With no room listed the command stops before it asks, so no question is recorded and the
  // message is the only sign.
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Listelenmiş Kayıt Bulunamadı")});
  EXPECT_EQ(BalonKontrol(), F->DKRXDBGrid1);
}

TEST_F(A_OdaAraTesti, ThePopupsButtonsRunTheCommandsWithoutAsking) {
  ASSERT_TRUE(GirisYap());
  const qint64 R = Konaklama();
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TT"));
  Satir(R, O101, 1);
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  const struct {
    // Pointers to members let the table name the buttons; each is resolved on the open finder with
    // F->*D.Buton.
    TButton *TA_OdaAraF::*Buton;
    const char *Alan;
    int Deger;
  } Durumlar[] = {{&TA_OdaAraF::BtnOdaKirli, "TDURUM", 1},
                  {&TA_OdaAraF::BtnOdaTemiz, "TDURUM", 0},
                  {&TA_OdaAraF::BtnArizali, "ARIZALI", 1},
                  {&TA_OdaAraF::BtnFaal, "ARIZALI", 0}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Alan);
    // The popup closes after each command, so each case opens it again with a right click on the
    // bed cell.
    QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::RightButton, {}, Hucre(F, QStringLiteral("101"), 1));
    Testing::Settle();
    ASSERT_TRUE(F->DkPopup1->PopupShowing());
    EXPECT_FALSE(F->PanelPopupBilgi->isHidden());
    EXPECT_EQ(F->LabelPopupOda->Caption(), QStringLiteral("101"));
    QTest::mouseClick(F->*D.Buton, Qt::LeftButton);
    Testing::Settle();
    EXPECT_FALSE(F->DkPopup1->PopupShowing());
    EXPECT_TRUE(Sorular.isEmpty());
    EXPECT_EQ(OdaSatiri(O101).value(QString::fromLatin1(D.Alan)).toInt(), D.Deger);
  }
  QTest::mouseClick(F->DKRXDBGrid1->viewport(), Qt::RightButton, {}, Hucre(F, QStringLiteral("101"), 1));
  Testing::Settle();
  ASSERT_TRUE(F->DkPopup1->PopupShowing());
  // One guest has been added, with key 8001, so the first line reads "Yatak - 1 - Misafir 8001".
  // The button clicked next relies on this entry being the selected one.
  EXPECT_EQ(F->TreeViewRez->Items()->Item(0)->Text(),
            QStringLiteral("Yatak - 1 - Misafir ") + QString::number(FSonMusteri));
  Testing::SaveScreenshot(F->DkPopup1->PopupWindow()->grab(), QStringLiteral("A_OdaAra_popup.png"));
  // "Rez. Kaydını Aç" opens the selected guest's stay.
  QTest::mouseClick(F->BtnRezKaydiniAc, Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), R);
}

// What a double click does depends on how many rows hold the bed: none opens a new stay, one opens
// that stay, two leave the choice to the popup. A column beyond the room's three beds gives a
// message and opens nothing.
TEST_F(A_OdaAraTesti, ADoubleClickedBedOpensItsStayThePopupOrANewStay) {
  ASSERT_TRUE(GirisYap());
  const qint64 R1 = Konaklama(), R2 = Konaklama();
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TTT"), 0, 0, 1);
  Satir(R1, O101, 1, 2); // bed 1 held by two reservations
  Satir(R2, O101, 1, 2);
  Satir(R1, O101, 2, 2); // bed 2 by one
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);

  // A bed the room does not have.
  CiftTikla(F, QStringLiteral("101"), 4);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Seçilen bölümde yatak bulunmamaktadır.")});
  EXPECT_EQ(BalonKontrol(), F->DKRXDBGrid1);
  EXPECT_FALSE(K_RezKF);
  EXPECT_FALSE(F->DkPopup1->PopupShowing());
  // Two reservations: the popup.
  CiftTikla(F, QStringLiteral("101"), 1);
  EXPECT_TRUE(F->DkPopup1->PopupShowing());
  EXPECT_FALSE(K_RezKF);
  F->DkPopup1->ClosePopup();
  Testing::Settle();
  // One reservation: its stay.
  CiftTikla(F, QStringLiteral("101"), 2);
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), R1);
  // The card is removed and its pointer cleared, so the next check on K_RezKF can succeed only
  // with a card opened by the double click on the free bed.
  delete K_RezKF;
  K_RezKF = nullptr;
  Testing::Settle();
  // A free bed: a new stay with this room and bed, blocked as the room is.
  CiftTikla(F, QStringLiteral("101"), 3);
  ASSERT_TRUE(K_RezKF);
  EXPECT_EQ(K_RezKF->Rez_Ds->State(), dsInsert);
  TDataSet *M = K_RezKF->RezMus_Ds;
  EXPECT_EQ(M->FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt(), O101);
  EXPECT_EQ(M->FieldByName(QStringLiteral("YATAKTIP"))->AsInteger(), 3);
  EXPECT_EQ(M->FieldByName(QStringLiteral("BLOKE"))->AsInteger(), 1);
}

// Runs the finder twice, first with no rooms and then with two, because the rooms are loaded on
// opening. Ctrl+2 and Ctrl+3 switch to the guests and to the graphic.
TEST_F(A_OdaAraTesti, TheGuestsViewCountsAndTheGraphicNeedsRooms) {
  ASSERT_TRUE(GirisYap());
  TA_OdaAraF *F = Ac();
  ASSERT_TRUE(F);
  // No rooms loaded: nothing to draw.
  QTest::keyClick(F, Qt::Key_3, Qt::ControlModifier);
  Testing::Settle();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Gösterilecek Kayıt Yok")});
  // The refusal comes before the page changes, so the rooms page stays in front.
  EXPECT_EQ(F->PageControlSag->ActivePage(), F->TabOdalar);
  F->Close();
  Testing::Settle();

  const qint64 R = Konaklama();
  const qint64 O101 = OdaEkle(QStringLiteral("101"), QStringLiteral("TT-"));
  OdaEkle(QStringLiteral("102"), QStringLiteral("T"));
  Satir(R, O101, 1);
  Satir(R, O101, 2, 2);
  F = Ac();
  ASSERT_TRUE(F);
  QTest::keyClick(F, Qt::Key_2, Qt::ControlModifier);
  Testing::Settle();
  EXPECT_EQ(F->PageControlSag->ActivePage(), F->TabMisafirler);
  // The occupied and the reserved row both count as people, which makes two.
  EXPECT_EQ(F->LabelKisiSayisi->Caption(), QStringLiteral("Toplam Kişi Sayısı : 2"));
  QTest::keyClick(F, Qt::Key_3, Qt::ControlModifier);
  Testing::Settle();
  ASSERT_EQ(F->PageControlSag->ActivePage(), F->TabGrafik);
  auto *G = F->findChild<QAbstractScrollArea *>(QStringLiteral("Grafik"));
  ASSERT_TRUE(G);
  // Eight whole days of 50 pixels, the room column of 250 and 100 more.
  EXPECT_GT(G->horizontalScrollBar()->maximum() + G->viewport()->width(), 8 * 50 + 250);
  const QImage Img = G->viewport()->grab().toImage();
  // Bed 1 of room 101 on today's column is taken, bed 2 (reserved) too, bed 3 has no bed.
  const int X = 250 + 1 * 50 + 25;
  // X is 325: after the room column of 250, yesterday takes 250 to 300 and today 300 to 350, and
  // 25 more reaches its middle. Down the page the header takes 50 and each bed 25, so beds 1, 2
  // and 3 are sampled at 62, 87 and 112.
  EXPECT_EQ(Img.pixelColor(X, 50 + 12), QColor::fromRgb(0xC62828));
  EXPECT_EQ(Img.pixelColor(X, 50 + 25 + 12), QColor::fromRgb(0xC62828));
  EXPECT_EQ(Img.pixelColor(X, 50 + 50 + 12), QColor::fromRgb(0xD4E157));
  // A room takes ten bed lines of 25 pixels, 250 in all, whatever beds it has. Room 102 therefore
  // begins at 300, and its first bed is sampled at 312.
  EXPECT_EQ(Img.pixelColor(X, 50 + 250 + 12), QColor(Qt::white)); // room 102 free
  Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("A_OdaAra_grafik.png"));
}

} // namespace
