// The menu page: its rows and type-ahead without a window, then two pages on a form walked
// with the keyboard and the mouse.
#include "dklib/navigation/DKAnaMenu2007.h"

#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SkinManager.h"
#include "testing/EventLoop.h"
#include "testing/QtPrinters.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace DKAnaMenu2007U;

// Each case feeds tags in menu order to one row layout and compares the tops it returns. The two
// columns keep separate next rows: with {65, 65, 0} the reports take 10 and 30 while the ordinary
// entry still starts at 10. A 66 also pushes the left column below itself, so {66, 0} gives 10 and
// 30.
TEST(MenuSayfasiSatir, ReportColumnRows) {
  const struct {
    std::vector<int> Tags; // -2: a separator tagged 2 after a visible item
    std::vector<int> Tops;
  } Cases[] = {
      {{0, 66}, {10, 10}},
      {{0, 65, 66, 0}, {10, 10, 30, 50}},
      {{66, 0}, {10, 30}},
      {{65, 65, 0}, {10, 30, 10}},
      {{0, 0, -2, 65}, {10, 30, 0, 70}}, // the blank row (50) lines both columns up below row 2
      {{0, 66, 66}, {10, 10, 30}},
  };
  // The layout is built anew for each case because it carries the next free row of both columns
  // from one call to the next.
  for (const auto &C : Cases) {
    TSatirYerlesimi Y;
    Y.LabelTop = 10;
    Y.Yukseklik = 20;
    Y.RaporTag = 65;
    std::vector<int> Tops;
    for (int T : C.Tags) {
      if (T == -2) {
        // A blank row yields no top of its own, so 0 is pushed to keep the result as long as the
        // tag list.
        Y.BosSatir();
        Tops.push_back(0);
      } else {
        Tops.push_back(Y.Komut(T));
      }
    }
    EXPECT_EQ(Tops, C.Tops) << ::testing::PrintToString(C.Tags);
  }
}

// Covers the three parts of type-ahead apart from any widget: folding text to Turkish capitals,
// finding a caption for a filter, and building the filter from timed keys.
TEST(MenuSayfasiArama, FoldingNumbersAndText) {
  // Dotted i becomes İ and dotless ı becomes I, so the two never match each other. The apostrophe
  // is turned into a null character, hence the QChar(0) in the expected text.
  EXPECT_EQ(MetinBuyut(QStringLiteral("işçi ığdır öğün I'a")), QStringLiteral("İŞÇİ IĞDIR ÖĞÜN I") + QChar(0) +
                                                                   QStringLiteral("A"));
  const QStringList B{QStringLiteral("01- Irak Turu"), QStringLiteral("02- Rezervasyon"), QStringLiteral("03- İade"),
                      QStringLiteral("13- Kasa")};
  // Found is an index into B, or -1 when nothing matches or the filter is empty. "13" gives 3,
  // while "3" gives 2 because the contains search takes the first hit in list order, "03- İade",
  // ahead of "13- Kasa".
  const struct {
    const char *Filter;
    int Found;
  } Cases[] = {{"03", 2}, {"3", 2} /* no caption begins with 3: contains */, {"0", 0}, {"13", 3},
               {"rez", 1}, {"REZ", 1}, {"i", 2} /* dotted: İade, not Irak */, {"ı", 0}, {"zzz", -1}, {"", -1}};
  for (const auto &C : Cases)
    EXPECT_EQ(FiltreBul(B, QString::fromUtf8(C.Filter)), C.Found) << C.Filter;

  // The second argument is the time in milliseconds. The gap from 1000 to 1999 is 999, so "0" and
  // "3" join into "03".
  TTusArama A;
  A.Tus(QLatin1Char('0'), 1000);
  A.Tus(QLatin1Char('3'), 1999);
  EXPECT_EQ(A.Filter, QStringLiteral("03"));
  // Character 8 is backspace: it drops the last character of the filter instead of adding one.
  A.Tus(QChar(8), 2500);
  EXPECT_EQ(A.Filter, QStringLiteral("0"));
  // 3501 is 1001 after the backspace at 2500, so the "0" still held is thrown away and the filter
  // is just "2".
  A.Tus(QLatin1Char('2'), 3501);
  EXPECT_EQ(A.Filter, QStringLiteral("2")) << "a pause of more than a second starts anew";
}

namespace {

// A form with a group page on the left and a command page on the right, both fed from one main
// menu. The menu mixes entries that must show with ones that must not, and each handler records
// its run in Calisan.
class Am2007Form : public TForm {
public:
  Am2007Form() : TForm(nullptr) {
    resize(700, 500);
    ImageList16 = new TImageList(this);
    ImageList16->SetName(QStringLiteral("ImageList16"));
    ImageList16->SetSize(16, 16);
    for (QColor C : {Qt::gray, Qt::darkBlue, Qt::red}) {
      QPixmap P(16, 16);
      P.fill(C);
      ImageList16->Add(P);
    }
    Menu = new TMainMenu(this);
    Menu->SetImages(ImageList16);
    TMenuItem *Rez = Ekle(Menu->Items(), "&Rezervasyon", 0, false);
    Ekle(Rez, "&Misafir Kayıt", 0)->SetImageIndex(2);
    Ekle(Rez, "Rezervasyon Listesi", 65);
    Ekle(Rez, "Rezervasyon Raporu", 66);
    // The next three entries must not become rows: one is hidden, one is tagged -1 and one has no
    // handler. They also take no number, so the command after them is 04.
    Ekle(Rez, "Gizli", 0)->SetVisible(false);
    Ekle(Rez, "Etiketsiz", -1);
    Ekle(Rez, "Yok", 0, false);
    Ekle(Rez, "-", 2);
    // The submenu's own caption gets no row; its commands are listed in line with those of the
    // parent group.
    TMenuItem *Alt = Ekle(Rez, "Alt Menü", 0, false);
    Ekle(Alt, "İade İşlemi", 0);
    Ekle(Alt, "Irak Turu", 0);
    Ekle(Alt, "Kasa Raporu", 65);
    TMenuItem *Cari = Ekle(Menu->Items(), "&Cari", 0, false);
    Ekle(Cari, "-", 2); // nothing visible before it: no blank row
    Ekle(Cari, "Cari Kayıt", 0);
    Ekle(Menu->Items(), "-", 0);
    Ekle(Menu->Items(), "Pencere", -1);
    Ekle(Menu->Items(), "&Kasa", 0, false);

    Gruplar = new TDKAnaMenu2007(this);
    Gruplar->setParent(this);
    Gruplar->setGeometry(0, 0, 175, 500);
    Komutlar = new TDKAnaMenu2007(this);
    Komutlar->setParent(this);
    Komutlar->setGeometry(180, 0, 520, 500);
    // Both pages need the same first row and report tag, since the expected positions are worked
    // out from 10 and 65.
    for (TDKAnaMenu2007 *P : {Gruplar, Komutlar}) {
      P->LabelTop = 10;
      P->RaporTag = 65;
    }
    Gruplar->RaporLeft = 300;
    Komutlar->RaporLeft = 300;
    Komutlar->MenuLeft = 10;
    // Selecting a group rebuilds the command page from that group's menu item. The tests therefore
    // focus a group and then wait until the command page has the expected number of rows.
    Gruplar->OnSelectItem = [this](TDKAnaMenu2007Item *I) {
      Komutlar->MenuOlustur(Menu, I->MenuItem(), Gruplar);
    };
  }
  TMenuItem *Ekle(TMenuItem *AParent, const char *ACaption, int ATag, bool AClick = true) {
    auto *I = new TMenuItem(this);
    I->SetCaption(QString::fromUtf8(ACaption));
    I->SetTag(ATag);
    // Without a handler the entry is no command. Groups are added this way too, yet they still
    // appear on the group page.
    if (AClick)
      I->OnClick = [this, I](TObject *S) {
        Calisan << I->Caption();
        Gonderen << S;
      };
    AParent->Add(I);
    return I;
  }
  TImageList *ImageList16;
  TMainMenu *Menu;
  TDKAnaMenu2007 *Gruplar, *Komutlar;
  QStringList Calisan;
  QList<TObject *> Gonderen;
};

// Returns null when no entry of the page has the focus, which is how a test sees that the focus
// has left a page.
TDKAnaMenu2007Item *Odakli(TDKAnaMenu2007 *P) {
  for (TDKAnaMenu2007Item *I : P->SiraliListe())
    if (I->Focused())
      return I;
  return nullptr;
}

// An empty text stands for no focused entry, so a lost focus shows up as a failed comparison and
// not as a null access.
QString OdakliBaslik(TDKAnaMenu2007 *P) {
  TDKAnaMenu2007Item *I = Odakli(P);
  return I ? I->Caption : QString();
}

} // namespace

// Sets up the form with the core component and a clock the test controls. The group page is filled
// before the form is shown; the command page stays empty until a group is selected.
class MenuSayfasi : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    F = std::make_unique<Am2007Form>();
    F->Gruplar->DkGenel = F->Komutlar->DkGenel = Genel.get();
    // Both pages read the time from Zaman, so pauses between keys depend on the test's own
    // additions and not on how fast it runs.
    F->Komutlar->Saat = F->Gruplar->Saat = [this] { return Zaman; };
    // A null menu item asks for the top level of the menu, which makes this page the group page.
    F->Gruplar->MenuOlustur(F->Menu, nullptr, F->Komutlar);
    F->show();
    F->activateWindow();
    ASSERT_TRUE(Testing::WaitFor([this] { return F->isVisible(); }));
  }
  void TearDown() override {
    // The form goes first because its pages hold a plain pointer to the core component.
    F.reset();
    Genel.reset();
    Testing::Settle();
  }
  // Keys go to whatever widget has the focus at that moment, since the previous key may have moved
  // it to another entry or page.
  void Tus(Qt::Key AKey) { QTest::keyClick(QApplication::focusWidget(), AKey); }
  void Yaz(char AKey) { QTest::keyClick(QApplication::focusWidget(), AKey); }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<Am2007Form> F;
  std::int64_t Zaman = 100000;
};

TEST_F(MenuSayfasi, GroupsAndCommandRows) {
  TDKAnaMenu2007 *G = F->Gruplar, *K = F->Komutlar;
  QStringList Basliklar;
  for (auto *I : G->SiraliListe())
    Basliklar << I->Caption;
  // The separator and "Pencere", tagged -1, are left out, while "Kasa" is listed although it has
  // no commands. The ampersands are gone from the captions.
  EXPECT_EQ(Basliklar, (QStringList{"Rezervasyon", "Cari", "Kasa"}));
  EXPECT_EQ(G->ImageList(), F->ImageList16) << "a group page takes the form's imagelist16";
  EXPECT_EQ(G->GetItemHeight(), 17);
  G->MenuList().first()->SetFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return !K->SiraliListe().isEmpty(); }));
  QStringList Sol, Sag;
  for (auto *I : K->MenuList())
    Sol << QStringLiteral("%1@%2").arg(I->Caption).arg(I->y());
  for (auto *I : K->RaporList())
    Sag << QStringLiteral("%1@%2").arg(I->Caption).arg(I->y());
  // Rows of 17: the blank row after the separator aligns both columns.
  EXPECT_EQ(Sol, (QStringList{"01- Misafir Kayıt@10", "04- İade İşlemi@61", "05- Irak Turu@78"}));
  // Worked out: 02 shares row 10 with 01, and 03 is at 10 + 17 = 27. The blank row takes 44, so
  // both columns go on at 61. The numbers follow menu order across the two columns.
  EXPECT_EQ(Sag, (QStringList{"02- Rezervasyon Listesi@10", "03- Rezervasyon Raporu@27", "06- Kasa Raporu@61"}));
  EXPECT_EQ(K->MenuList().first()->x(), 10);
  EXPECT_EQ(K->RaporList().first()->x(), 300);
  // A separator with nothing visible before it adds no row.
  G->MenuList().at(1)->SetFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return K->SiraliListe().size() == 1; }));
  EXPECT_EQ(K->MenuList().first()->y(), 10);
  G->MenuList().first()->SetFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return K->SiraliListe().size() == 6; }));
  K->MenuList().first()->SetFocus();
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("menu_page.png")).isEmpty());
}

// One walk through both pages, where each step starts from the focus the step before left behind.
// Steps can't be moved or dropped without changing the expected captions after them.
TEST_F(MenuSayfasi, KeysTypeAheadAndRunning) {
  TDKAnaMenu2007 *G = F->Gruplar, *K = F->Komutlar;
  G->MenuList().first()->SetFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return K->SiraliListe().size() == 6; }));
  // Tab from the group page goes into the command page; Tab back returns to the group used.
  Tus(Qt::Key_Tab);
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("01- Misafir Kayıt"));
  Tus(Qt::Key_Right);
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("02- Rezervasyon Listesi"));
  Tus(Qt::Key_Down);
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("03- Rezervasyon Raporu"));
  Tus(Qt::Key_Left);
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("03- Rezervasyon Raporu")) << "no ordinary entry on its row";
  // Up returns to 02 in the report column, which shares row 10 with 01, so this time Left has an
  // entry to go to.
  Tus(Qt::Key_Up);
  Tus(Qt::Key_Left);
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("01- Misafir Kayıt"));
  Tus(Qt::Key_End);
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("06- Kasa Raporu"));
  Tus(Qt::Key_Home);
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("01- Misafir Kayıt"));
  // Type-ahead: 0 then 3 within a second; a pause starts anew.
  Yaz('0');
  Zaman += 500;
  Yaz('3');
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("03- Rezervasyon Raporu"));
  Zaman += 1001;
  // No caption begins with 5, so the match comes from the number inside "05-".
  Yaz('5');
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("05- Irak Turu"));
  Zaman += 1001;
  // The clock stands still while the three letters are typed, so they form one filter. Both 02 and
  // 03 hold "rez" and the first in order wins.
  Testing::TypeText(QApplication::focusWidget(), QStringLiteral("rez"));
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("02- Rezervasyon Listesi"));
  Zaman += 1001;
  Testing::TypeText(QApplication::focusWidget(), QStringLiteral("ia"));
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("04- İade İşlemi")) << "a dotted i is no dotless I";
  Zaman += 1001;
  Testing::TypeText(QApplication::focusWidget(), QStringLiteral("ıra"));
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("05- Irak Turu"));
  Zaman += 1001;
  Testing::TypeText(QApplication::focusWidget(), QStringLiteral("ia"));
  // The space follows within the same second. No caption contains "ia" followed by a space, and
  // the focus must stay where it was.
  Yaz(' ');
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("04- İade İşlemi"));
  // Tab returns to the group entry last used on the partner page.
  G->MenuList().at(2)->SetFocus(); // Kasa: no commands
  G->MenuList().first()->SetFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return K->SiraliListe().size() == 6; }));
  Tus(Qt::Key_Tab);
  Tus(Qt::Key_Tab);
  EXPECT_EQ(OdakliBaslik(G), QStringLiteral("Rezervasyon"));
  // Enter on a command runs it after the key, with the menu item as sender.
  Tus(Qt::Key_Tab);
  // Down keeps to its column: from 01 at row 10 the next ordinary entry is 04 at row 61, which is
  // why "İade İşlemi" runs below.
  Tus(Qt::Key_Down);
  EXPECT_TRUE(F->Calisan.isEmpty());
  Tus(Qt::Key_Return);
  EXPECT_TRUE(F->Calisan.isEmpty()) << "posted, not run inside the key";
  ASSERT_TRUE(Testing::WaitFor([&] { return !F->Calisan.isEmpty(); }));
  EXPECT_EQ(F->Calisan, QStringList{"İade İşlemi"});
  // A click runs the clicked entry once.
  TDKAnaMenu2007Item *Kasa = K->RaporList().last();
  QTest::mouseClick(Kasa, Qt::LeftButton, {}, QPoint(20, 5));
  ASSERT_TRUE(Testing::WaitFor([&] { return F->Calisan.size() == 2; }));
  EXPECT_EQ(F->Calisan.last(), QStringLiteral("Kasa Raporu"));
  EXPECT_TRUE(Kasa->Focused());
  // Lets pending events run before counting again, so a second posted run of the same click would
  // be noticed.
  Testing::Settle();
  EXPECT_EQ(F->Calisan.size(), 2);
  // Enter on a group hands over to the command page.
  G->MenuList().first()->SetFocus();
  Tus(Qt::Key_Return);
  EXPECT_EQ(Odakli(G), nullptr);
  EXPECT_EQ(OdakliBaslik(K), QStringLiteral("01- Misafir Kayıt"));
}

namespace {

// Pixels of exactly the colour AColor (0x00BBGGRR) in a widget's picture.
int Am2007Renk(QWidget *AWidget, TColor AColor) {
  // RGB32 pixels are opaque, as is the converted colour, so the two can be compared directly.
  // Smoothed edges of letters have mixed colours and don't count, which is why the tests ask for a
  // minimum and not an exact number.
  const QImage I = AWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb R = ColorToQColor(AColor).rgb();
  int N = 0;
  for (int Y = 0; Y < I.height(); ++Y)
    for (int X = 0; X < I.width(); ++X)
      N += I.pixel(X, Y) == R;
  return N;
}

} // namespace

// The entries' fonts and colours: the menu and report fonts without a skin, the page's skin
// font under an active skin; the wheel over an entry scrolls 30 pixels.
TEST_F(MenuSayfasi, FontsSkinFontAndWheel) {
  TDKAnaMenu2007 *G = F->Gruplar, *K = F->Komutlar;
  G->MenuList().first()->SetFocus();
  ASSERT_TRUE(Testing::WaitFor([&] { return K->SiraliListe().size() == 6; }));
  TFont Menu{QStringLiteral("DejaVu Sans"), 12, fsBold, clLime};
  // The two fonts differ in colour alone, so lime pixels mean the menu font and red ones the
  // report font.
  TFont Rapor = Menu;
  Rapor.Color = clRed;
  K->SetMenuFont(Menu);
  K->SetRaporFont(Rapor);
  Testing::Settle();
  TDKAnaMenu2007Item *Sol = K->MenuList().at(1), *Sag = K->RaporList().first();
  EXPECT_GT(Am2007Renk(Sol, clLime), 10);
  EXPECT_EQ(Am2007Renk(Sol, clRed), 0);
  EXPECT_GT(Am2007Renk(Sag, clRed), 10);
  EXPECT_EQ(Am2007Renk(Sag, clLime), 0);
  // Focused: white on the selected colour, the menu font even on a report entry.
  K->SetSelectedColor(QColor(0, 0, 255));
  Sag->SetFocus();
  Testing::Settle();
  EXPECT_GT(Am2007Renk(Sag, clBlue), 100);
  EXPECT_GT(Am2007Renk(Sag, clWhite), 10);
  EXPECT_EQ(Am2007Renk(Sag, clRed), 0);
  EXPECT_GT(Am2007Renk(Sol, clLime), 10);

  // Under an active skin both columns take the page's section colour.
  auto Deri = std::make_unique<TsSkinManager>();
  ASSERT_EQ(DefaultManager(), Deri.get());
  // In 0x00BBGGRR order this is blue 0, green 0x80 and red 0xFF, an orange used by neither font.
  constexpr TColor Turuncu = 0x0080FF;
  Deri->Sections()[QStringLiteral("PANEL_LOW")] = {0xE6E1DC, Turuncu};
  Deri->SetActive(true);
  Testing::Settle();
  EXPECT_EQ(K->GetSkinFont().Color, Turuncu);
  EXPECT_EQ(K->GetSkinFont().Name, K->font().family()) << "the page's own font";
  EXPECT_GT(Am2007Renk(Sol, Turuncu), 10);
  EXPECT_EQ(Am2007Renk(Sol, clLime), 0);
  // The report entry still has the focus and would be drawn in the selected style, so the focus
  // moves away before its skin colour is counted.
  K->MenuList().first()->SetFocus();
  Testing::Settle();
  EXPECT_GT(Am2007Renk(Sag, Turuncu), 10);
  EXPECT_EQ(Am2007Renk(Sag, clRed), 0);
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("menu_page_skin.png")).isEmpty());
  // A skin that gives no colour: the page's own; no such section: the skin's general one.
  Deri->Sections()[QStringLiteral("PANEL_LOW")].FontColor = clFuchsia;
  // clFuchsia as the section's font colour means that it sets none, so the page's palette decides
  // even though the section exists.
  EXPECT_EQ(K->GetSkinFont().Color, QColorToColor(K->palette().color(QPalette::WindowText)));
  Deri->Sections().remove(QStringLiteral("PANEL_LOW"));
  EXPECT_EQ(K->GetSkinFont().Color, Deri->GeneralFontColor());
  Deri->SetActive(false);
  Testing::Settle();
  EXPECT_GT(Am2007Renk(Sag, clRed), 10) << "without the skin the report font again";

  // The wheel over an entry: 30 pixels a notch.
  K->resize(K->width(), 60);
  Testing::Settle();
  // The scroll range must exceed 30, otherwise a single notch would stop at the end and the value
  // checked below could not be reached.
  ASSERT_GT(K->verticalScrollBar()->maximum(), 30);
  TDKAnaMenu2007Item *Ilk = K->MenuList().first();
  // The event goes to the entry itself, not to the page, so the page scrolls only if the entry
  // passes it on. A delta of 120 is one notch.
  auto Tekerlek = [&](int ADelta) {
    QWheelEvent W(QPointF(5, 5), Ilk->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Ilk, &W);
  };
  Tekerlek(-120);
  EXPECT_EQ(K->verticalScrollBar()->value(), 30);
  Tekerlek(120);
  EXPECT_EQ(K->verticalScrollBar()->value(), 0);
}
