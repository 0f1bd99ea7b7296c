// The desktop of main-menu icons: its grid, bounds, place test, background size, caption
// lines and type-to-find, without a window.
#include "dklib/navigation/DKAnaMenuDesktop2.h"

#include <gtest/gtest.h>

using namespace DKAnaMenuDesktop2U;

// The expected counts follow from one formula: 40 pixels of margin come off the width, and the
// rest is divided by the icon size plus 10 and rounded half to even. For 600 and 70 that is 560 /
// 80 = 7 columns.
TEST(DesktopIzgara, ColumnsGapsAndSnapping) {
  EXPECT_EQ(HucreSayisi(600, 70), 7);
  // What the columns leave over is shared out among them: 560 - 7 * 70 = 70, over 7 columns gives
  // a gap of 10, so a cell is 80 wide.
  EXPECT_EQ(Pay(600, 70), 10);
  // Halves go to the even neighbour: 7.5 columns are 8, 6.5 are 6.
  EXPECT_EQ(HucreSayisi(640, 70), 8);
  EXPECT_EQ(HucreSayisi(560, 70), 6);
  // Plain half-up rounding would give 3 here and shift columns, so the half-to-even rule is tested
  // by itself, negative values included.
  EXPECT_EQ(YuvarlaCift(2.5), 2);
  EXPECT_EQ(YuvarlaCift(3.5), 4);
  EXPECT_EQ(YuvarlaCift(-0.5), 0);
  EXPECT_EQ(YuvarlaCift(-1.5), -2);

  // With cells of 80, a position becomes 20 + 80 * round(X / 80) and never less than 20. For 95:
  // 95 / 80 = 1.19 rounds to 1, giving 100. For -50 the rounding gives -1, hence -60, which is
  // raised to 20.
  const struct {
    int X, Snapped;
  } Cases[] = {{0, 20}, {39, 20}, {40, 20} /* 0.5 -> 0 */, {41, 100}, {95, 100}, {120, 180} /* 1.5 -> 2 */,
               {200, 180} /* 2.5 -> 2 */, {-50, 20}, {-500, 20}};
  for (const auto &C : Cases)
    EXPECT_EQ(Yasla(C.X, 600, 70), C.Snapped) << C.X;

  // A desktop narrower than an icon has no column: every icon stands at 20.
  EXPECT_EQ(HucreSayisi(50, 70), 0);
  // With zero columns there is nothing to share the rest among, so the gap is 0 and not the result
  // of a division by zero.
  EXPECT_EQ(Pay(50, 70), 0);
  EXPECT_EQ(Yasla(300, 50, 70), 20);
  EXPECT_EQ(Yasla(300, 0, 70), 20);
}

TEST(DesktopIzgara, BoundsAndThePlaceTest) {
  const QSize Masa(600, 400);
  // Negative coordinates are raised to 0 while the size of the rectangle stays as it was.
  EXPECT_EQ(SinirIcinde(QRect(-5, -7, 70, 70), Masa, true, true), QRect(0, 0, 70, 70));
  // The last flag decides whether the bottom edge limits the icon. Without it y stays 380 although
  // the icon reaches 450; with it y becomes 400 - 70 = 330. The right edge gives 600 - 70 = 530 in
  // both cases.
  EXPECT_EQ(SinirIcinde(QRect(2000, 380, 70, 70), Masa, true, false), QRect(530, 380, 70, 70));
  EXPECT_EQ(SinirIcinde(QRect(2000, 380, 70, 70), Masa, true, true), QRect(530, 330, 70, 70));

  const QRect Client(0, 0, 600, 400);
  const QList<QRect> Diger{QRect(100, 20, 70, 70)};
  // The rectangle covers x 20 to 89 and the other icon starts at 100, so they stay apart. Moved to
  // 40 it covers 40 to 109 and overlaps.
  EXPECT_TRUE(YerUygun(QRect(20, 20, 70, 70), Client, Diger, true));
  EXPECT_FALSE(YerUygun(QRect(40, 20, 70, 70), Client, Diger, true)) << "overlaps the other icon";
  EXPECT_TRUE(YerUygun(QRect(40, 20, 70, 70), Client, Diger, false)) << "over another icon the target decides";
  // One edge outside is enough to refuse: 550 + 70 = 620 lies beyond the client width of 600. On
  // the left a single pixel does it.
  EXPECT_FALSE(YerUygun(QRect(550, 20, 70, 70), Client, Diger, true)) << "partly outside";
  EXPECT_FALSE(YerUygun(QRect(-1, 20, 70, 70), Client, {}, true));
}

TEST(DesktopArkaPlan, ProportionalKeepsThePicturesShape) {
  // A picture twice as wide as the desktop's proportions fills the width.
  EXPECT_EQ(ArkaPlanBoyutu(QSize(1200, 300), QSize(600, 300), true), QSize(600, 150));
  // The smaller of the two ratios sets the scale: 600 / 100 = 6 and 300 / 400 = 0.75, so the
  // picture becomes 75 x 300. Using the larger one would push it out of the desktop.
  EXPECT_EQ(ArkaPlanBoyutu(QSize(100, 400), QSize(600, 300), true), QSize(75, 300));
  // Without proportional scaling the picture takes the full desktop size and its own shape is
  // ignored.
  EXPECT_EQ(ArkaPlanBoyutu(QSize(1200, 300), QSize(600, 300), false), QSize(600, 300));
  // A zero side in the picture or the desktop gives an empty size, so no ratio is formed with a
  // zero divisor.
  EXPECT_EQ(ArkaPlanBoyutu(QSize(0, 300), QSize(600, 300), true), QSize(0, 0));
  EXPECT_EQ(ArkaPlanBoyutu(QSize(10, 10), QSize(0, 300), true), QSize(0, 0));
}

TEST(DesktopSimge, CaptionLinesAndAmpersand) {
  // The first argument is the icon's width, the second the caption's. The result is the first line
  // count n for which icon width > caption width / n + 10 holds.
  EXPECT_EQ(SatirSayisi(70, 50), 1);
  EXPECT_EQ(SatirSayisi(70, 60), 2); // 70 > 60 + 10 fails, 70 > 30 + 10 holds
  // For a caption of 200 the right side runs through 210, 110, about 76 and 60; only the last is
  // below 70, hence 4 lines.
  EXPECT_EQ(SatirSayisi(70, 200), 4);
  // An icon 8 wide can't exceed the 10 of padding for any n, so the search has to end by itself;
  // it stops at the caption width, 30.
  EXPECT_EQ(SatirSayisi(8, 30), 30);
  // A single ampersand marks the accelerator key and is removed; a doubled one stands for a
  // literal ampersand and is kept as two characters.
  EXPECT_EQ(IsaretKaldir(QStringLiteral("&Oda && Kat")), QStringLiteral("Oda && Kat"));
}

TEST(DesktopYaziArama, UpperCaseFormAndFinding) {
  // Turkish casing keeps two separate letters: i becomes İ and ı becomes I. The apostrophe comes
  // out as character 0, which is why the expected text is joined from pieces around QChar(0).
  EXPECT_EQ(BuyukHarf(QStringLiteral("işçi ığdır Ödül I'ya")),
            QStringLiteral("İŞÇİ IĞDIR ÖDÜL I") + QChar(0) + QStringLiteral("YA"));
  // Accented letters outside the Turkish alphabet, and digits, come back unchanged.
  EXPECT_EQ(BuyukHarf(QStringLiteral("éà1")), QStringLiteral("éà1"));

  const QStringList Captions{QStringLiteral("Oda 12 Kat"), QStringLiteral("12 Rapor"), QStringLiteral("120 Gizli"),
                             QStringLiteral("Kasa Girişi")};
  const QList<bool> Visible{true, true, false, true};
  // Digits: the caption beginning with them first, else the one containing them.
  EXPECT_EQ(YaziIleBul(Captions, Visible, QStringLiteral("12")), 1);
  EXPECT_EQ(YaziIleBul(Captions, {true, false, true, true}, QStringLiteral("12")), 2);
  EXPECT_EQ(YaziIleBul(Captions, {true, false, false, true}, QStringLiteral("12")), 0);
  // Typed text and caption are compared without regard to case, and the match may lie in the
  // middle of the caption.
  EXPECT_EQ(YaziIleBul(Captions, Visible, QStringLiteral("girişi")), 3);
  EXPECT_EQ(YaziIleBul(Captions, Visible, QStringLiteral("gizli")), -1) << "hidden icons take no part";
  // An empty search text finds nothing instead of matching the first caption.
  EXPECT_EQ(YaziIleBul(Captions, Visible, QString()), -1);

  // A pause of more than 999 ms starts a new text; Backspace takes the last character.
  TYaziArama A;
  A.Tus(QLatin1Char('1'), 1000);
  // The gap is 1999 - 1000 = 999 ms, the longest pause that still continues the text.
  A.Tus(QLatin1Char('2'), 1999);
  EXPECT_EQ(A.Filter, QStringLiteral("12"));
  A.Tus(QChar(8), 2500);
  EXPECT_EQ(A.Filter, QStringLiteral("1"));
  // The gap since Backspace is 3500 - 2500 = 1000 ms, one more than allowed, so the remaining "1"
  // is dropped and "k" stands alone.
  A.Tus(QLatin1Char('k'), 3500);
  EXPECT_EQ(A.Filter, QStringLiteral("k"));
}

// The desktop on a form with its main menu --------------------------------------------------

#include "dklib/controls/DkPopupU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/K_DkAnaMenuDeskGenel2U.h"

#include "platform/rtl/Classes.h"
#include "platform/db/MemData.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QPainter>
#include <QApplication>
#include <QMimeData>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

// An unreadable file gives an empty array, so a file that was not written fails the content check
// of the calling test and needs no check of its own.
QByteArray DesktopBaytlar(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Opening for writing replaces the former content. The assertion leaves only this helper, not the
// test that called it; it does mark that test as failed.
void DesktopYaz(const QString &AName, const QByteArray &ABytes) {
  QFile F(AName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(ABytes);
}

// Fixture with a form, a main menu of visible, hidden and handlerless entries, and a desktop of
// 600 x 400 on top. Message boxes are answered by Cevap, run commands are collected in Calisan,
// and the desktop's clock reads Zaman, so dialogs and pauses are under the test's control.
class Masaustu : public testing::Test {
protected:
  // The menu and the image list must exist before Yeni(), which hands both to the desktop.
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    // Each text is recorded and answered in code, so no dialog waits for a user. Cevap is read
    // when the question comes, so a test can change its answer between two key presses.
    Genel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AType, const QString &AText, int &AResult) {
      Mesajlar << AText;
      AAccept = true;
      AResult = AType == DkGenel::mhtMesajYesNo ? Cevap : IDOK;
    };
    Form = std::make_unique<TForm>();
    Form->resize(600, 400);
    Menu = new TMainMenu(Form.get());
    // The tree holds one example for each reason to leave a command out: Gizli1 is hidden itself,
    // Bos1 has no click handler, and AltKomut1 is visible but sits below a hidden menu.
    TMenuItem *Ust = Ekle(Menu->Items(), "Rezervasyon1", "&Rezervasyon", false);
    Ekle(Ust, "OdaKayit1", "Oda Kayıt")->SetImageIndex(0);
    Ekle(Ust, "MisafirKayit1", "12 Misafir Kayıt");
    Ekle(Ust, "Kasa1", "Kasa 12")->SetImageIndex(1);
    Ekle(Ust, "Gizli1", "Gizli Rapor")->SetVisible(false);
    Ekle(Ust, "Bos1", "Boş", false);
    TMenuItem *Gizli = Ekle(Menu->Items(), "GizliMenu1", "Gizli Menü", false);
    Gizli->SetVisible(false);
    Ekle(Gizli, "AltKomut1", "Alt Komut");
    Resimler = new TImageList(Form.get());
    Resimler->SetSize(32, 32);
    // Three plain pictures give the valid image indexes 0 to 2.
    for (QColor C : {Qt::red, Qt::green, Qt::blue}) {
      QPixmap P(32, 32);
      P.fill(C);
      Resimler->Add(P);
    }
    Yeni();
    // The desktop's files share this prefix: ".ini" for the icons, "Settings.ini" for size and
    // font, "Folder.ini" for folder membership.
    Base = Testing::Home() + QStringLiteral("MainMenuDesktop,");
  }
  // The desktop goes first: it is a child widget of the form, so deleting the form first would
  // delete it too and leave D to free it a second time. It also holds a plain pointer to Genel,
  // which therefore goes last.
  void TearDown() override {
    D.reset();
    Form.reset();
    Genel.reset();
    Testing::Settle();
  }
  // The form owns each item, which is what lets M() find it by name. Items made with AClick false
  // keep an empty OnClick, the mark of a menu entry that is no command.
  TMenuItem *Ekle(TMenuItem *AParent, const char *AName, const char *ACaption, bool AClick = true) {
    auto *I = new TMenuItem(Form.get());
    I->SetName(QString::fromLatin1(AName));
    I->SetCaption(QString::fromUtf8(ACaption));
    if (AClick)
      I->OnClick = [this, I](TObject *) { Calisan << I->Name(); };
    AParent->Add(I);
    return I;
  }
  // The old desktop is freed before the new one is built, because its destructor writes the folder
  // file. Files are read only when the test calls SetDk_FileName, so a test can prepare them
  // first.
  void Yeni() {
    D.reset();
    D = std::make_unique<TDKAnaMenuDesktop2>(nullptr);
    D->setParent(Form.get());
    D->setGeometry(0, 0, 600, 400);
    D->SetDkGenel(Genel.get());
    D->SetDk_ImageList(Resimler);
    D->SetDk_MainMenu(Menu);
    D->Saat = [this] { return Zaman; };
    Form->show();
  }
  // Gives nullptr for an unknown name or for a component that isn't a menu item.
  TMenuItem *M(const char *AName) { return dynamic_cast<TMenuItem *>(Form->FindComponent(QString::fromLatin1(AName))); }

  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TDKAnaMenuDesktop2> D;
  TMainMenu *Menu = nullptr;
  TImageList *Resimler = nullptr;
  QString Base;
  QStringList Mesajlar, Calisan;
  int Cevap = IDYES;
  std::int64_t Zaman = 10000;
};

TEST_F(Masaustu, IconsSnapAndTheFilesKeepThemWithTheirFolders) {
  D->SetDk_FileName(Base);
  EXPECT_EQ(D->AddShortCut(M("Bos1"), 0, 0, itMenuItem), nullptr) << "no click handler, no icon";
  TDKAnaMenuDesktopItem *Oda = D->AddShortCut(M("OdaKayit1"), 95, 130, itMenuItem);
  ASSERT_NE(Oda, nullptr);
  EXPECT_EQ(Oda->pos(), QPoint(100, 110)); // rows: round(360 / 80) = 4 (half to even), gap 20: cells of 90
  EXPECT_EQ(Oda->Caption, QStringLiteral("Oda Kayıt"));
  TDKAnaMenuDesktopItem *Sag = D->AddShortCut(M("Kasa1"), 2000, 0, itMenuItem);
  EXPECT_EQ(Sag->x(), 530) << "the bounds bring it back to the right edge";
  // A folder is backed by a menu item as well. Its generated name is both the section name in the
  // icon file and the value in the membership list.
  TDKAnaMenuDesktopItem *K = D->KlasorOlustur(QString(), QStringLiteral("Grup"), 20, 20, 7);
  const QString KAdi = K->MenuItem()->Name();
  EXPECT_TRUE(KAdi.startsWith(QStringLiteral("FOLDER_")));
  EXPECT_NE(D->KlasorOlustur(QString(), QStringLiteral("İkinci"), 20, 100, 53)->MenuItem()->Name(), KAdi)
      << "two folders in one millisecond still get two names";
  // Membership is kept as "command=folder", so a command can be looked up by name to find its
  // folder.
  D->FFolderItemList->Add(QStringLiteral("MisafirKayit1=") + KAdi);
  D->SaveToFile();

  const QByteArray Dosya = DesktopBaytlar(Base + QStringLiteral(".ini"));
  // The icon file is UTF-8 with a byte order mark; the three bytes of the mark are cut off before
  // decoding.
  ASSERT_TRUE(Dosya.startsWith("\xEF\xBB\xBF"));
  const QString Metin = QString::fromUtf8(Dosya.mid(3));
  // Sections follow the order in which the icons were added.
  EXPECT_LT(Metin.indexOf(QStringLiteral("[OdaKayit1]")), Metin.indexOf(QStringLiteral("[Kasa1]")));
  EXPECT_LT(Metin.indexOf(QStringLiteral("[Kasa1]")), Metin.indexOf(QStringLiteral("[") + KAdi));
  EXPECT_TRUE(Metin.contains(QStringLiteral("LEFT=100")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("CAPTION=Grup")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("ICONINDEX=7")));

  // Freeing the desktop writes the folder file in the code page.
  D->FFolderItemList->Add(QStringLiteral("Kasa1=FOLDER_Şube"));
  D.reset();
  const QByteArray Klasor = DesktopBaytlar(Base + QStringLiteral("Folder.ini"));
  EXPECT_TRUE(Klasor.startsWith(QByteArray("MisafirKayit1=") + KAdi.toLatin1())) << Klasor.constData();
  // In the Turkish Windows code page Ş is the single byte 0xDE, where UTF-8 would need two. The
  // folder file thus differs in encoding from the icon file beside it.
  EXPECT_TRUE(DesktopBaytlar(Base + QStringLiteral("Folder.ini")).contains("FOLDER_\xDE" "ube"));

  // A hand-edited file: a folder without ICONINDEX, a member of a folder that no longer
  // exists, an unknown and a hidden section, a position off the grid.
  DesktopYaz(Base + QStringLiteral(".ini"), QByteArray("\xEF\xBB\xBF[FOLDER_1]\nLEFT=20\nTOP=20\nCAPTION=Rez\n"
                                                       "[MisafirKayit1]\nLEFT=0\nTOP=0\n"
                                                       "[Kasa1]\nLEFT=263\nTOP=97\n"
                                                       "[Yok1]\nLEFT=5\nTOP=5\n"
                                                       "[Gizli1]\nLEFT=400\nTOP=300\n"));
  // The desktop is already freed here. Were it still alive, its destructor would write its own
  // list over this file.
  DesktopYaz(Base + QStringLiteral("Folder.ini"), "Kasa1=FOLDER_SILINDI\nMisafirKayit1=FOLDER_1\n");
  Yeni();
  D->SetDk_FileName(Base);
  // Five sections give three icons: the folder, Kasa1 and Gizli1. MisafirKayit1 is shown inside
  // its folder, and Yok1 names no menu item.
  ASSERT_EQ(D->ItemCount(), 3);
  EXPECT_EQ(D->Item(0)->ItemType(), itFolder);
  // A folder section without ICONINDEX falls back to picture 53.
  EXPECT_EQ(D->Item(0)->FolderIconIndex, 53);
  EXPECT_EQ(D->Item(0)->Caption, QStringLiteral("Rez"));
  EXPECT_EQ(D->FindItem(QStringLiteral("MisafirKayit1")), nullptr) << "its folder exists";
  ASSERT_NE(D->FindItem(QStringLiteral("Kasa1")), nullptr) << "its folder is gone";
  // Loaded positions are snapped as well: 263 / 80 rounds to 3, giving 20 + 240 = 260, and 97 / 90
  // rounds to 1, giving 110.
  EXPECT_EQ(D->FindItem(QStringLiteral("Kasa1"))->pos(), QPoint(260, 110));
  // A hidden command keeps its icon in the list, only not visible, so it still counts as an item.
  EXPECT_FALSE(D->FindItem(QStringLiteral("Gizli1"))->isVisible());
}

TEST_F(Masaustu, SettingsAreClampedAndWrittenAtOnce) {
  DesktopYaz(Base + QStringLiteral("Settings.ini"), "SIZE=20\nFONT_SIZE=12\nFONT_COLOR=255\n");
  D->SetDk_FileName(Base);
  // The icon size is held between 70 and 140: the 20 in the file is raised to 70, and the 500
  // further down is cut to 140.
  EXPECT_EQ(D->FItem_Width, 70);
  EXPECT_EQ(D->FontSize, 12);
  // Colours are stored as one number with red in the lowest byte, so 255 is pure red and not blue.
  EXPECT_EQ(D->FontColor, QColor(Qt::red));
  TDKAnaMenuDesktopItem *A = D->AddShortCut(M("OdaKayit1"), 20, 20, itMenuItem);
  TDKAnaMenuDesktopItem *B = D->AddShortCut(M("Kasa1"), 200, 20, itMenuItem);
  // Setting the fields changes no icon yet; RefreshSize carries the size to the icons and
  // SaveSetting writes it to the file.
  D->FItem_Width = D->FItem_Height = 140;
  D->RefreshSize();
  D->SaveSetting();
  EXPECT_EQ(A->size(), QSize(140, 140));
  EXPECT_EQ(B->size(), QSize(140, 140));
  TStringList L;
  L.LoadFromFile(Base + QStringLiteral("Settings.ini"));
  EXPECT_EQ(L.Values(QStringLiteral("SIZE")), QStringLiteral("140"));
  EXPECT_EQ(L.Values(QStringLiteral("FONT_COLOR")), QStringLiteral("255"));
  DesktopYaz(Base + QStringLiteral("Settings.ini"), "SIZE=500\n");
  Yeni();
  D->SetDk_FileName(Base);
  EXPECT_EQ(D->FItem_Height, 140);
}

TEST_F(Masaustu, KeysRunTheCommandOnceAfterTheKeyAndFindByTyping) {
  D->SetDk_FileName(Base);
  TDKAnaMenuDesktopItem *Oda = D->AddShortCut(M("OdaKayit1"), 20, 20, itMenuItem);
  TDKAnaMenuDesktopItem *Gizli = D->AddShortCut(M("Gizli1"), 100, 20, itMenuItem);
  TDKAnaMenuDesktopItem *Misafir = D->AddShortCut(M("MisafirKayit1"), 180, 20, itMenuItem);
  TDKAnaMenuDesktopItem *Kasa = D->AddShortCut(M("Kasa1"), 260, 20, itMenuItem);
  Form->activateWindow();
  Oda->setFocus();
  // Window activation and focus arrive through the event loop, so the test waits before it sends
  // keys.
  ASSERT_TRUE(Testing::WaitFor([&] { return Oda->hasFocus(); }));

  // Enter: nothing during the key handling, the command once afterwards.
  QTest::keyClick(Oda, Qt::Key_Return);
  EXPECT_TRUE(Calisan.isEmpty());
  ASSERT_TRUE(Testing::WaitFor([&] { return !Calisan.isEmpty(); }));
  // Handling further events gives a second, unwanted run the chance to show up before the list is
  // compared.
  Testing::Settle();
  EXPECT_EQ(Calisan, QStringList{QStringLiteral("OdaKayit1")});

  // Tab passes the hidden icon by; a double click runs the same way.
  QTest::keyClick(Oda, Qt::Key_Tab);
  EXPECT_FALSE(Gizli->hasFocus());
  EXPECT_TRUE(Misafir->hasFocus());
  Calisan.clear();
  QTest::mouseDClick(Kasa, Qt::LeftButton);
  ASSERT_TRUE(Testing::WaitFor([&] { return !Calisan.isEmpty(); }));
  EXPECT_EQ(Calisan, QStringList{QStringLiteral("Kasa1")});

  // "1","2" quickly: the caption beginning with 12; after a pause a new text.
  Oda->setFocus();
  QTest::keyClicks(Oda, QStringLiteral("1"));
  Zaman += 500;
  // The first digit may already have moved the focus, so the second key goes to whichever icon has
  // it now. The 500 ms between them keep both digits in one text.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
  EXPECT_TRUE(Misafir->hasFocus());
  Zaman += 1000;
  // After 1000 ms the text starts anew. Continued, it would be "12kas", which no caption contains.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kas"));
  EXPECT_TRUE(Kasa->hasFocus());

  // Arrow: the nearest icon to the left.
  QTest::keyClick(Kasa, Qt::Key_Left);
  EXPECT_TRUE(Misafir->hasFocus());

  // Delete asks; No keeps the icon, Yes removes it.
  Cevap = IDNO;
  QTest::keyClick(Misafir, Qt::Key_Delete);
  // The hidden icon is included in the count of four.
  EXPECT_EQ(D->ItemCount(), 4);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Kısayol silinsin mi?")));
  Cevap = IDYES;
  QTest::keyClick(Misafir, Qt::Key_Delete);
  EXPECT_EQ(D->ItemCount(), 3);
  EXPECT_EQ(D->FindItem(QStringLiteral("MisafirKayit1")), nullptr);
}

// The picture is scaled by 600 / 1200 = 0.5 to 600 x 100, which leaves (400 - 100) / 2 = 150
// pixels above and below it.
TEST_F(Masaustu, ProportionalBackgroundIsCentredBetweenBlackBands) {
  D->ScaleMode = smProportinal;
  D->SetFolderImages(Resimler);
  QImage Resim(1200, 200, QImage::Format_RGB32); // twice as wide as the desktop's 3:2
  Resim.fill(QColor(0, 128, 255));
  D->SetDk_MenuImage(Resim);
  D->SetDk_FileName(Base);
  D->AddShortCut(M("OdaKayit1"), 20, 20, itMenuItem);
  D->KlasorOlustur(QString(), QStringLiteral("Rezervasyon İşlemleri"), 100, 20, 2);
  D->AddShortCut(M("Kasa1"), 180, 20, itMenuItem)->setFocus();
  Testing::Settle();
  const QImage G = D->grab().toImage();
  // 600 x 100 picture, centred: black above 150 and below 250.
  EXPECT_EQ(G.pixelColor(300, 140), QColor(Qt::black));
  EXPECT_EQ(G.pixelColor(300, 200), QColor(0, 128, 255));
  EXPECT_EQ(G.pixelColor(300, 260), QColor(Qt::black));
  EXPECT_EQ(G.pixelColor(2, 200), QColor(0, 128, 255)) << "full width";
  EXPECT_FALSE(Testing::SaveScreenshot(D->grab(), QStringLiteral("desktop_icons.png")).isEmpty());
}

// Collects the entries in display order, so one comparison checks content, order and count
// together.
QStringList DesktopListe(TListBox *AList) {
  QStringList L;
  for (int I = 0; I < AList->count(); ++I)
    L << AList->item(I)->text();
  return L;
}

TEST_F(Masaustu, NewShortCutListsOnlyCommandsThatCanBeAdded) {
  D->SetDk_FileName(Base);
  TK_DkAnaMenuDeskGenel2F *G = D->K_DkAnaMenuDeskGenel2F;
  D->AddShortCut(M("Kasa1"), 20, 20, itMenuItem);
  // The entry alone keeps the command out of the list, even though no folder FOLDER_X stands on
  // the desktop.
  D->FFolderItemList->Add(QStringLiteral("MisafirKayit1=FOLDER_X"));
  // The menu remembers the point at which it was opened; icons and groups created from it are
  // placed there.
  G->PopupMenu1Popup(D->mapToGlobal(QPoint(300, 200)));
  G->YeniKisayolEkle1->Click();
  ASSERT_NE(G->FormMenuEkleme, nullptr);
  ASSERT_TRUE(Testing::WaitFor([&] { return G->FormMenuEkleme->isVisible(); }));
  // On the desktop, in a folder, without handler, below a hidden menu: not listed.
  EXPECT_EQ(DesktopListe(G->JvImageListBox1), QStringList{QStringLiteral("Oda Kayıt - (Rezervasyon)")});

  // A search with a blank keeps the command whose caption holds both words.
  G->EditLOCATE->setFocus();
  Testing::TypeText(G->EditLOCATE, QStringLiteral("oda kayıt"));
  // Typing starts a timer and the filter is applied when it runs out, so a stopped timer tells the
  // test that the list is up to date.
  ASSERT_TRUE(Testing::WaitFor([&] { return !G->Timer1->Enabled(); }));
  EXPECT_TRUE(G->MainMenuT->Filtered());
  EXPECT_EQ(DesktopListe(G->JvImageListBox1), QStringList{QStringLiteral("Oda Kayıt - (Rezervasyon)")});
  QTest::keyClicks(G->EditLOCATE, QStringLiteral("x"));
  ASSERT_TRUE(Testing::WaitFor([&] { return !G->Timer1->Enabled(); }));
  EXPECT_TRUE(DesktopListe(G->JvImageListBox1).isEmpty());
  G->EditLOCATE->clear();
  ASSERT_TRUE(Testing::WaitFor([&] { return !G->Timer1->Enabled(); }));
  // An empty search box switches the filter off rather than searching for empty text.
  EXPECT_FALSE(G->MainMenuT->Filtered());
  Testing::SaveScreenshot(G->FormMenuEkleme->grab(), QStringLiteral("desktop_new_shortcut.png"));

  // "Ekle" twice: two icons at the same point; the list then omits the command.
  QTest::mouseClick(G->sBitBtn1, Qt::LeftButton);
  QTest::mouseClick(G->sBitBtn1, Qt::LeftButton);
  ASSERT_EQ(D->ItemCount(), 3);
  EXPECT_EQ(D->Item(1)->pos(), D->Item(2)->pos());
  // The menu point is snapped: 300 / 80 = 3.75 rounds to 4, so x = 340, and 200 / 90 = 2.2 rounds
  // to 2, so y = 200.
  EXPECT_EQ(D->Item(1)->pos(), QPoint(Yasla(300, 600, 70), Yasla(200, 400, 70)));
  QTest::mouseClick(G->sBitBtn2, Qt::LeftButton);
  EXPECT_FALSE(G->FormMenuEkleme->isVisible());
  G->YeniKisayolEkle1->Click();
  EXPECT_TRUE(DesktopListe(G->JvImageListBox1).isEmpty());
  G->FormMenuEkleme->Close();
}

TEST_F(Masaustu, NewGroupOpensItsPropertiesAndAnEmptyFolderSaysSo) {
  D->SetDk_FileName(Base);
  TK_DkAnaMenuDeskGenel2F *G = D->K_DkAnaMenuDeskGenel2F;
  Form->activateWindow();
  G->PopupMenu1Popup(D->mapToGlobal(QPoint(100, 100)));
  // Creating the group also opens its properties popup, filled with the default name and picture.
  G->Y1->Click();
  ASSERT_EQ(D->ItemCount(), 1);
  TDKAnaMenuDesktopItem *K = D->Item(0);
  EXPECT_EQ(K->Caption, QStringLiteral("Yeni Grup"));
  EXPECT_EQ(K->FolderIconIndex, 53);
  ASSERT_TRUE(Testing::WaitFor([&] { return G->DkPopup1->PopupShowing(); }));
  EXPECT_EQ(G->EditKlasorAdi->Text(), QStringLiteral("Yeni Grup"));
  EXPECT_EQ(G->ListViewFolderIconList->currentRow(), 53);
  Testing::SaveScreenshot(G->PanelFolderSettings->grab(), QStringLiteral("desktop_folder_settings.png"));

  // A blank name keeps the caption; no picture selected gives -1.
  G->EditKlasorAdi->setText(QStringLiteral("   "));
  // Clearing the selection leaves the current row of a Qt list at 53, so the expected -1 has to
  // come from the selection and not from the current row.
  G->ListViewFolderIconList->clearSelection();
  QTest::mouseClick(G->sSpeedButton1, Qt::LeftButton);
  EXPECT_EQ(K->Caption, QStringLiteral("Yeni Grup"));
  EXPECT_EQ(K->FolderIconIndex, -1);
  ASSERT_TRUE(Testing::WaitFor([&] { return !G->DkPopup1->PopupShowing(); }));

  // Enter on the folder: its (empty) contents.
  Form->activateWindow();
  // The popup had the focus, so the form is activated and the folder focused again before the key
  // is sent.
  K->setFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return K->hasFocus(); }));
  QTest::keyClick(K, Qt::Key_Return);
  ASSERT_TRUE(Testing::WaitFor([&] { return G->DkPopup1->PopupShowing(); }));
  EXPECT_TRUE(G->LabelKlasorBos->isVisible());
  EXPECT_FALSE(G->EasyListview1->isVisible());
  G->DkPopup1->ClosePopup();

  // With members: the visible ones are listed; Enter runs the selected one.
  D->FFolderItemList->Add(QStringLiteral("OdaKayit1=") + K->MenuItem()->Name());
  // Gizli1 is a member too but hidden, so the popup lists a single entry.
  D->FFolderItemList->Add(QStringLiteral("Gizli1=") + K->MenuItem()->Name());
  Form->activateWindow();
  K->setFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return K->hasFocus(); }));
  QTest::keyClick(K, Qt::Key_Return);
  ASSERT_TRUE(Testing::WaitFor([&] { return G->DkPopup1->PopupShowing(); }));
  EXPECT_EQ(DesktopListe(G->EasyListview1), QStringList{QStringLiteral("Oda Kayıt")});
  Testing::SaveScreenshot(D->grab(), QStringLiteral("desktop_folder.png"));
  Testing::Settle(); // the icon view lays its items out on the event loop
  Testing::SaveScreenshot(G->PanelFolder->grab(), QStringLiteral("desktop_folder_popup.png"));
  // In the popup the command has run by the time the key call returns, so no wait is needed,
  // unlike with the icons on the desktop.
  QTest::keyClick(G->EasyListview1, Qt::Key_Return);
  EXPECT_EQ(Calisan, QStringList{QStringLiteral("OdaKayit1")});
  // A double click on the entry runs it too (the press before it, as a real double click
  // has, marks the entry the double click belongs to).
  {
    QListWidget *L = G->EasyListview1;
    const QPoint P = L->visualItemRect(L->item(0)).center();
    // The single click selects and runs nothing; the two names expected below are one from Enter
    // and one from the double click.
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, P);
    QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, P);
    EXPECT_EQ(Calisan, (QStringList{QStringLiteral("OdaKayit1"), QStringLiteral("OdaKayit1")}));
  }

  // Delete on the entry asks; No keeps it, Yes takes it out of the folder.
  Cevap = IDNO;
  QTest::keyClick(G->EasyListview1, Qt::Key_Delete);
  EXPECT_EQ(G->EasyListview1->count(), 1);
  // The membership list is checked beside the view, since it is what ends up in the folder file.
  EXPECT_EQ(D->FFolderItemList->Values(QStringLiteral("OdaKayit1")), K->MenuItem()->Name());
  Cevap = IDYES;
  QTest::keyClick(G->EasyListview1, Qt::Key_Delete);
  EXPECT_EQ(G->EasyListview1->count(), 0);
  EXPECT_EQ(D->FFolderItemList->IndexOfName(QStringLiteral("OdaKayit1")), -1);
  // Neither the question nor the removal of the last entry closes the popup.
  EXPECT_TRUE(G->DkPopup1->PopupShowing());
  G->DkPopup1->ClosePopup();
}

} // namespace

namespace {

// A drop as the drag manager delivers it: enter, move, and the drop when the move was taken.
bool DragDrop(QWidget *AWidget, QMimeData *AData, const QPoint &APoint) {
  // The helper takes over the data, so callers pass a fresh object and don't delete it. It
  // outlives the three events, which only point to it.
  std::unique_ptr<QMimeData> Data(AData);
  QDragEnterEvent Enter(APoint, Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Enter);
  QDragMoveEvent Move(APoint, Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Move);
  // A refused move ends the drag as it would for a user: the widget never sees a drop.
  if (!Move.isAccepted())
    return false;
  QDropEvent Drop(QPointF(APoint), Qt::MoveAction, Data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(AWidget, &Drop);
  return Drop.isAccepted();
}

TEST_F(Masaustu, DropsAreRefusedOutsideOrOnAnotherIconAndGroupCommands) {
  D->SetDk_FileName(Base);
  TK_DkAnaMenuDeskGenel2F *G = D->K_DkAnaMenuDeskGenel2F;
  Form->activateWindow();
  TDKAnaMenuDesktopItem *Oda = D->AddShortCut(M("OdaKayit1"), 20, 20, itMenuItem);
  TDKAnaMenuDesktopItem *Kasa = D->AddShortCut(M("Kasa1"), 100, 20, itMenuItem);
  TDKAnaMenuDesktopItem *Misafir = D->AddShortCut(M("MisafirKayit1"), 180, 20, itMenuItem);
  // The grip is the point inside the icon where the mouse holds it. The icon's new corner is the
  // drop point less the grip, so (270, 215) means (260, 205) before snapping.
  const QPoint Tut(10, 10);
  // Partly outside, and onto another icon's rectangle (on the desktop): refused.
  EXPECT_FALSE(DragDrop(D.get(), D->IconVerisi(Oda, Tut), QPoint(595, 200)));
  // The corner would be at (95, 25), so the rectangle cuts into Kasa, which stands at (100, 20).
  EXPECT_FALSE(DragDrop(D.get(), D->IconVerisi(Oda, Tut), QPoint(105, 35)));
  EXPECT_EQ(Oda->pos(), QPoint(20, 20));
  // On a free place it snaps.
  EXPECT_TRUE(DragDrop(D.get(), D->IconVerisi(Oda, Tut), QPoint(270, 215)));
  EXPECT_EQ(Oda->pos(), QPoint(Yasla(260, 600, 70), Yasla(205, 400, 70)));

  // A command on a command: "Yeni Grup" at the target's place holding both; its properties open.
  EXPECT_TRUE(DragDrop(Kasa, D->IconVerisi(Misafir, Tut), QPoint(30, 30)));
  ASSERT_EQ(D->ItemCount(), 2);
  TDKAnaMenuDesktopItem *K = D->Item(1);
  EXPECT_EQ(K->ItemType(), itFolder);
  EXPECT_EQ(K->Caption, QStringLiteral("Yeni Grup"));
  EXPECT_EQ(K->FolderIconIndex, 53);
  EXPECT_EQ(K->pos(), QPoint(100, 20));
  EXPECT_EQ(D->FFolderItemList->Values(QStringLiteral("Kasa1")), K->MenuItem()->Name());
  EXPECT_EQ(D->FFolderItemList->Values(QStringLiteral("MisafirKayit1")), K->MenuItem()->Name());
  ASSERT_TRUE(Testing::WaitFor([&] { return G->DkPopup1->PopupShowing(); }));
  EXPECT_EQ(G->EditKlasorAdi->Text(), QStringLiteral("Yeni Grup"));
  G->DkPopup1->ClosePopup();

  // A folder dropped on an icon is refused.
  EXPECT_FALSE(DragDrop(D->Item(0), D->IconVerisi(K, Tut), QPoint(30, 30)));
  EXPECT_EQ(D->ItemCount(), 2);

  // An entry of the folder's popup dropped on the desktop: an icon at the point less half
  // the icon size; it leaves the folder.
  auto *Veri = new QMimeData;
  // The popup's entries travel under their own data type, with the command's name as plain bytes.
  Veri->setData(QString::fromLatin1(TDKAnaMenuDesktop2::KlasorMime), QByteArray("Kasa1"));
  EXPECT_TRUE(DragDrop(D.get(), Veri, QPoint(435, 305)));
  ASSERT_NE(D->FindItem(QStringLiteral("Kasa1")), nullptr);
  // Half of 70 is 35, so (435, 305) becomes (400, 270) before snapping.
  EXPECT_EQ(D->FindItem(QStringLiteral("Kasa1"))->pos(), QPoint(Yasla(400, 600, 70), Yasla(270, 400, 70)));
  EXPECT_TRUE(D->FFolderItemList->Values(QStringLiteral("Kasa1")).isEmpty());
}

} // namespace

namespace {

TEST_F(Masaustu, SettingsPanelResizesEveryIconAndWritesAtOnce) {
  D->SetDk_FileName(Base);
  TK_DkAnaMenuDeskGenel2F *G = D->K_DkAnaMenuDeskGenel2F;
  TDKAnaMenuDesktopItem *A = D->AddShortCut(M("OdaKayit1"), 20, 20, itMenuItem);
  TDKAnaMenuDesktopItem *B = D->AddShortCut(M("Kasa1"), 200, 200, itMenuItem);
  G->PopupMenu1Popup(D->mapToGlobal(QPoint(200, 100)));
  G->N5->Click();
  ASSERT_TRUE(Testing::WaitFor([&] { return G->DkPopup1->PopupShowing(); }));
  EXPECT_EQ(G->TrackBarItemSize->value(), 70);
  EXPECT_FALSE(QFile::exists(D->SettingsFileName())) << "opening the panel writes nothing";
  G->TrackBarItemSize->setFocus();
  // End moves the slider to its maximum of 140; the icons and the settings file follow without any
  // confirmation.
  QTest::keyClick(G->TrackBarItemSize, Qt::Key_End);
  EXPECT_EQ(A->size(), QSize(140, 140));
  EXPECT_EQ(B->size(), QSize(140, 140));
  TStringList L;
  L.LoadFromFile(D->SettingsFileName());
  EXPECT_EQ(L.Values(QStringLiteral("SIZE")), QStringLiteral("140"));
  // The colour choice keeps the popup open and is written too.
  G->RenkSec = [&](QWidget *, const QColor &) {
    EXPECT_TRUE(G->DkPopup1->NotClosePopup);
    return QColor(0x12, 0x34, 0x56);
  };
  QTest::mouseClick(G->ColorSelectFontColor, Qt::LeftButton);
  EXPECT_TRUE(G->DkPopup1->PopupShowing());
  L.LoadFromFile(D->SettingsFileName());
  // Red 0x12 is the lowest byte and blue 0x56 the highest, so the bytes appear reversed against
  // the usual RGB notation.
  EXPECT_EQ(L.Values(QStringLiteral("FONT_COLOR")), QString::number(0x563412));
  Testing::SaveScreenshot(G->PanelSimgeSize->grab(), QStringLiteral("desktop_settings.png"));
  G->DkPopup1->ClosePopup();
}

// The open popup menu's item of the caption, clicked with the mouse after a right click at a
// point of the widget.
void DesktopSagTikla(QWidget *AWidget, const QPoint &APoint, const QString &ACaption) {
  QContextMenuEvent E(QContextMenuEvent::Mouse, APoint, AWidget->mapToGlobal(APoint));
  QApplication::sendEvent(AWidget, &E);
  QMenu *Menu = nullptr;
  // The menu may open only once events are handled, so the test waits until it is the active
  // popup.
  ASSERT_TRUE(Testing::WaitFor([&] { return (Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }));
  QAction *Hit = nullptr;
  for (QAction *A : Menu->actions())
    if (A->text() == ACaption && A->isVisible())
      Hit = A;
  ASSERT_NE(Hit, nullptr) << ACaption.toStdString();
  QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Hit).center());
}

// The desktop as the user sees it with a popup window over it: the window's pixels inside
// its region, at its opacity.
QPixmap DesktopPopupIle(QWidget *ADesktop, QWidget *APopup) {
  QPixmap P = ADesktop->grab();
  QPainter R(&P);
  const QPoint O = ADesktop->mapFromGlobal(APopup->pos());
  // The mask is in the popup's own coordinates and has to be shifted to the place where the popup
  // lies on the desktop.
  R.setClipRegion(APopup->mask().translated(O));
  R.setOpacity(APopup->windowOpacity());
  R.drawPixmap(O, APopup->grab());
  // The painter must be finished before the pixmap it paints on is handed out.
  R.end();
  return P;
}

TEST_F(Masaustu, PanelsPopUpInRoundedTranslucentWindows) {
  D->SetDk_FileName(Base);
  QImage Resim(300, 200, QImage::Format_RGB32);
  QPainter Boya(&Resim);
  QLinearGradient Renk(0, 0, 300, 200);
  Renk.setColorAt(0, QColor(0x10, 0x40, 0x80));
  Renk.setColorAt(1, QColor(0x80, 0x20, 0x40));
  Boya.fillRect(Resim.rect(), Renk);
  // Painting has to end before the image is passed on to the desktop.
  Boya.end();
  D->SetDk_MenuImage(Resim);
  TK_DkAnaMenuDeskGenel2F *G = D->K_DkAnaMenuDeskGenel2F;
  TDKAnaMenuDesktopItem *K = D->KlasorOlustur(QString(), QStringLiteral("Rezervasyon"), 20, 20, 53);
  D->FFolderItemList->Add(QStringLiteral("OdaKayit1=") + K->MenuItem()->Name());
  D->FFolderItemList->Add(QStringLiteral("Kasa1=") + K->MenuItem()->Name());
  D->AddShortCut(M("MisafirKayit1"), 200, 20, itMenuItem);
  Form->activateWindow();
  // Expected bounds of the window region, with one point that the rounded corner must keep and one
  // that it must cut away.
  struct TDurum {
    QRect Sinir;
    QPoint Icinde, Disinda;
  };
  auto Bak = [&](const TDurum &ADurum, const char *AAdim) {
    SCOPED_TRACE(AAdim);
    ASSERT_TRUE(Testing::WaitFor([&] { return G->DkPopup1->PopupShowing(); }));
    TPopupForm *W = G->DkPopup1->PopupWindow();
    const QRegion R = W->mask();
    EXPECT_EQ(R.boundingRect(), ADurum.Sinir);
    EXPECT_FALSE(R.contains(QPoint(0, 0)));
    // QRect::bottomRight is the last pixel inside the rectangle, so this checks the rounding of
    // the opposite corner and not a point beyond the window.
    EXPECT_FALSE(R.contains(ADurum.Sinir.bottomRight()));
    EXPECT_FALSE(R.contains(ADurum.Disinda));
    EXPECT_TRUE(R.contains(ADurum.Icinde));
    EXPECT_TRUE(R.contains(ADurum.Sinir.center()));
    // The tolerance is a little more than one step of 1/255, about 0.0039, in case the opacity is
    // kept in eight bits.
    EXPECT_NEAR(W->windowOpacity(), 230.0 / 255.0, 0.005);
    EXPECT_EQ(W->palette().color(QPalette::Window), QColor(Qt::white));
  };

  // The size settings: corners of 10 pixels, so (2, 2) is inside.
  DesktopSagTikla(D.get(), QPoint(400, 250), QStringLiteral("Ayarlar"));
  // The 10 pixels are the corner's diameter. With radius 5, the middle of pixel (2, 2) is about
  // 3.5 from the corner's centre and inside, while that of (1, 0) is about 5.7 away and outside.
  Bak({QRect(0, 0, 314, 161), QPoint(2, 2), QPoint(1, 0)}, "Ayarlar");
  G->DkPopup1->ClosePopup();

  // The folder's properties from the icon's menu, and its contents: corners of 20 pixels.
  DesktopSagTikla(K, QPoint(10, 10), QStringLiteral("Özellikler"));
  // With diameter 20 the radius is 10: pixel (2, 2) lies about 10.6 from the corner's centre and
  // is cut away, (5, 5) about 6.4 and stays.
  Bak({QRect(0, 0, 345, 401), QPoint(5, 5), QPoint(2, 2)}, "Özellikler");
  QTest::mouseClick(G->sSpeedButton1, Qt::LeftButton);
  ASSERT_TRUE(Testing::WaitFor([&] { return !G->DkPopup1->PopupShowing(); }));
  Form->activateWindow();
  K->setFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return K->hasFocus(); }));
  QTest::keyClick(K, Qt::Key_Return);
  Bak({QRect(0, 0, 320, 250), QPoint(5, 5), QPoint(2, 2)}, "Klasör");
  // The contents open directly under the folder's icon, left edges aligned, with 2 pixels between
  // them.
  EXPECT_EQ(G->DkPopup1->PopupWindow()->pos(), K->mapToGlobal(QPoint(0, K->height() + 2)));
  Testing::Settle();
  EXPECT_FALSE(
      Testing::SaveScreenshot(DesktopPopupIle(D.get(), G->DkPopup1->PopupWindow()), QStringLiteral("desktop_folder_open.png"))
          .isEmpty());
  G->DkPopup1->ClosePopup();
}

TEST_F(Masaustu, PanelsStayInsideTheWorkArea) {
  D->SetDk_FileName(Base);
  TK_DkAnaMenuDeskGenel2F *G = D->K_DkAnaMenuDeskGenel2F;
  // The work area is the desktop's own rectangle.
  const QRect Alan(D->mapToGlobal(QPoint(0, 0)), QSize(600, 400));
  // Replaces the screen's work area for popups, so the expected places don't depend on the
  // monitor. The setting is global and is cleared at the end of the test so that later tests get
  // the real area.
  SetPopupScreenArea([Alan](const QPoint &) { return Alan; });
  TDKAnaMenuDesktopItem *K = D->KlasorOlustur(QString(), QStringLiteral("Alt"), 500, 300, 53);
  Form->activateWindow();
  struct TDurum {
    const char *Adim;
    std::function<void()> Ac;
    QPoint Beklenen; // in desktop coordinates
  };
  // A popup that would pass the right or bottom edge is pushed back until it touches it, e.g. x =
  // 600 - 314 = 286. The properties panel is 401 high in an area of 400; the top edge wins, so y
  // is 0 and not -1.
  const TDurum Durumlar[] = {
      {"Ayarlar at the bottom right corner",
       [&] {
         DesktopSagTikla(D.get(), QPoint(590, 390), QStringLiteral("Ayarlar"));
       },
       QPoint(600 - 314, 400 - 161)},
      {"folder contents under an icon near the bottom",
       [&] {
         K->setFocus();
         Testing::WaitFor([&] { return K->hasFocus(); });
         QTest::keyClick(K, Qt::Key_Return);
       },
       QPoint(600 - 320, 400 - 250)},
      {"folder properties", [&] { DesktopSagTikla(K, QPoint(5, 5), QStringLiteral("Özellikler")); },
       QPoint(600 - 345, 0)},
  };
  for (const TDurum &Durum : Durumlar) {
    SCOPED_TRACE(Durum.Adim);
    Form->activateWindow();
    Durum.Ac();
    ASSERT_TRUE(Testing::WaitFor([&] { return G->DkPopup1->PopupShowing(); }));
    EXPECT_EQ(D->mapFromGlobal(G->DkPopup1->PopupWindow()->pos()), Durum.Beklenen);
    G->DkPopup1->ClosePopup();
  }
  SetPopupScreenArea({});
}

TEST_F(Masaustu, StartMenuCopiesTheWholeMenuTree) {
  M("OdaKayit1")->SetShortCut(ShortCut('O', TShiftState(ssCtrl)));
  M("OdaKayit1")->SetHint(QStringLiteral("Odalar"));
  M("Kasa1")->SetChecked(true);
  TPopupMenu Start(nullptr);
  D->CreateStartMenu(Menu, &Start);
  // The hidden top menu is copied as well, and the five entries below include the hidden command
  // and the one without a handler.
  ASSERT_EQ(Start.Items()->Count(), 2);
  TMenuItem *Rez = Start.Items()->Items(0);
  EXPECT_EQ(Rez->Name(), QStringLiteral("Rezervasyon1S"));
  EXPECT_EQ(Rez->Caption(), QStringLiteral("&Rezervasyon"));
  ASSERT_EQ(Rez->Count(), 5);
  TMenuItem *Oda = Rez->Items(0);
  EXPECT_EQ(Oda->Name(), QStringLiteral("OdaKayit1S"));
  // The copies belong to the start menu and go with it; the suffix S keeps their names apart from
  // the originals.
  EXPECT_EQ(Oda->Owner(), &Start);
  EXPECT_EQ(Oda->ImageIndex(), 0);
  EXPECT_EQ(Oda->ShortCut(), M("OdaKayit1")->ShortCut());
  EXPECT_EQ(Oda->Hint(), QStringLiteral("Odalar"));
  EXPECT_TRUE(Rez->Items(2)->Checked());
  EXPECT_FALSE(Rez->Items(4)->OnClick) << "no handler, none copied";
  EXPECT_EQ(Start.Items()->Items(1)->Items(0)->Name(), QStringLiteral("AltKomut1S"));
  // The copied handler is the original's closure, which still refers to the original item; that is
  // why the recorded name has no S.
  Oda->Click();
  EXPECT_EQ(Calisan, QStringList{QStringLiteral("OdaKayit1")}) << "the copy runs the command";
  EXPECT_EQ(D->About(), QStringLiteral("s1.02.01"));
  EXPECT_FALSE(D->GetTanim().isEmpty());
}

} // namespace

#include "dklib/controls/DkSkinManagerU.h"

TEST(DesktopSkin, CaptionColourComesFromAnActiveSkinUnlessItGivesNone) {
  TsSkinManagerDK S;
  // The section is filled while the skin is inactive and takes effect as soon as it is switched
  // on, without being set again.
  S.Sections()[QStringLiteral("PANEL")].FontColor = clRed;
  EXPECT_EQ(S.GetSkinFont(QStringLiteral("PANEL"), Qt::white), QColor(Qt::white)) << "inactive: as it stands";
  S.SetActive(true);
  EXPECT_EQ(S.GetSkinFont(QStringLiteral("PANEL"), Qt::white), QColor(Qt::red));
  // Fuchsia serves as the mark for "no colour": the caller's own colour is returned, not fuchsia.
  S.Sections()[QStringLiteral("PANEL")].FontColor = clFuchsia;
  EXPECT_EQ(S.GetSkinFont(QStringLiteral("PANEL"), Qt::white), QColor(Qt::white)) << "the skin gives no colour";
  S.SetActive(false);
}
