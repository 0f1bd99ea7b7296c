// The shortcut bar: the search and initials rules without a window, then the bar on a main
// form with its menu: tree, search box, favourites, options, mouse and keys.
#include "dklib/navigation/K_PKFKisayolCubugu2U.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"

#include "platform/rtl/CodePage.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "testing/EventLoop.h"
#include "testing/QtPrinters.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace K_PKFKisayolCubugu2U;

TEST(KisayolAramaKurali, InitialsAndSearchForm) {
  // One letter per word, where only blanks divide words: "Gelir/Gider Listesi" gives GL, not GGL.
  // Brackets, '&' and '_' before a word are skipped, and a dash standing alone adds nothing, so
  // "Ödeme - _İade" gives Öİ.
  const struct {
    const char *Text, *Initials;
  } Cases[] = {{"Oda Tip Tanımları", "OTT"},
               {"(Eski) Rezervasyonlar", "ER"},
               {"Gelir/Gider Listesi", "GL"},
               {"&Kasa  Raporu", "KR"},
               {"Ödeme - _İade", "Öİ"},
               {"  ", ""},
               {"", ""}};
  for (const auto &C : Cases)
    EXPECT_EQ(KisaltmaOlustur(QString::fromUtf8(C.Text)), QString::fromUtf8(C.Initials)) << C.Text;
  // The search form drops blanks and '&' and uses Turkish capitals (i becomes İ, ı becomes I).
  // Menu lines and typed text have to go through the same conversion to be comparable.
  EXPECT_EQ(AramaMetniDuzenle(QStringLiteral("misafir k&ayıt ")), QStringLiteral("MİSAFİRKAYIT"));
  EXPECT_EQ(AramaMetniDuzenle(QStringLiteral("&")), QString());
}

TEST(KisayolAramaKurali, WordsInitialsAndPieces) {
  const QStringList Satirlar{QStringLiteral("Misafir Kayıt - (&Rezervasyon)"),
                             QStringLiteral("Oda Kayıt - (&Oda)"),
                             QStringLiteral("Oda Tip Tanımları - (&Oda)"),
                             QStringLiteral("Kasa Raporu - (&Kasa)"),
                             QStringLiteral("Rapor Kasa Günlük - (&Kasa)")};
  // Two parallel lists: entry n of Kisa holds the initials of entry n of Menu, and the numbers
  // MenudeAra returns are positions in both.
  QStringList Menu, Kisa;
  for (const QString &S : Satirlar) {
    Menu << AramaMetniDuzenle(S);
    // Only the part before " - (" gives initials. With the branch name included, "Oda Tip
    // Tanımları - (&Oda)" would end in an extra O and no longer be plain OTT.
    Kisa << AramaMetniDuzenle(KisaltmaOlustur(S.section(QStringLiteral(" - ("), 0, 0)));
  }
  // Pieces between stars must all occur, in any order, so "kasa*rapor" and "rapor*kasa" find the
  // same lines and "oda*zzz" finds none. An empty piece demands nothing: "kasa**günlük" works like
  // one star, and "*" alone matches every line. Text that is empty after conversion, such as "&"
  // or blanks, finds nothing.
  const struct {
    const char *Text;
    QList<int> Found;
  } Cases[] = {{"kayıt", {0, 1}},
               {"OTT", {2}},
               {"ott", {2}},
               {"kasa*rapor", {3, 4}},
               {"rapor*kasa", {3, 4}},
               {"kasa**günlük", {4}},
               {"oda*zzz", {}},
               {"*", {0, 1, 2, 3, 4}},
               {"&", {}},
               {"", {}},
               {"  ", {}}};
  for (const auto &C : Cases)
    EXPECT_EQ(MenudeAra(Menu, Kisa, QString::fromUtf8(C.Text)), C.Found) << C.Text;
  // The third argument caps the number of hits: all five lines match, and the first two come back.
  EXPECT_EQ(MenudeAra(Menu, Kisa, QStringLiteral("*"), 2), (QList<int>{0, 1})) << "the limit ends the scan";
}

// The bar on a main form --------------------------------------------------------------------

namespace {

// A main form whose menu has known contents, with commands that record their own name and the
// sender instead of doing work. It mixes in a separator, a hidden command, a disabled command and
// a hidden branch, since the bar treats each of them differently.
class TKc2AnaF : public TForm {
public:
  TKc2AnaF(TComponent *AOwner, TDkGenelCmp *AGenel) : TForm(AOwner) {
    SetName(QStringLiteral("AnaF"));
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(QStringLiteral("MainMenu1"));
    Resimler = new TImageList(this);
    Resimler->SetSize(32, 32);
    // Eighty pictures, so that index 72, which Ac sets for folder icons, exists in the list.
    for (int I = 0; I < 80; ++I) {
      QPixmap P(32, 32);
      P.fill(QColor::fromHsv((I * 37) % 360, 160, 220));
      Resimler->Add(P);
    }
    MainMenu1->SetImages(Resimler);
    TMenuItem *Rez = Ekle(MainMenu1->Items(), "YRezervasyon1", "&Rezervasyon", false);
    Ekle(Rez, "YMisafirKayit1", "Misafir Kayıt")->SetImageIndex(3);
    Ekle(Rez, "YRezervasyonKayit1", "Yeni Rezervasyon Kaydı")->SetImageIndex(4);
    Ekle(Rez, "YOtelde1", "Otelde Kalanlar ve XML Raporu");
    Ekle(Rez, "YEski1", "(Eski) Rezervasyonlar");
    Ekle(Rez, "YTire1", "-");
    // Hidden in a visible branch: it must be missing from the tree and from the search, although
    // its caption contains "Kayıt".
    Ekle(Rez, "YGizliRapor1", "Gizli Kayıt Raporu")->SetVisible(false);
    TMenuItem *Cari = Ekle(MainMenu1->Items(), "YCari1", "&Cari", false);
    Ekle(Cari, "YCariKayit1", "Cari Kayıt");
    Ekle(Cari, "YCariHareketGirisi1", "Cari Hareket Girişi");
    Ekle(Cari, "YAcentaKayit1", "Turizm Şirketi Kayıt");
    // Disabled but visible: it still counts among the 60 commands and still has its icon on the
    // page of its branch.
    Ekle(Cari, "YCariKapali1", "Cari Kapalı Komut")->SetEnabled(false);
    TMenuItem *Oda = Ekle(MainMenu1->Items(), "YOda1", "&Oda", false);
    Ekle(Oda, "YOdaKayit1", "Oda Kayıt");
    Ekle(Oda, "YOdaTipTanimlari1", "Oda Tip Tanımları");
    // Filler up to 60 commands, two levels deep.
    TMenuItem *Rap = Ekle(MainMenu1->Items(), "YRaporlar1", "Ra&porlar", false);
    int N = 0;
    // N runs on across the groups, so Grup 0 holds YListe0 to YListe9 and Grup 1 starts at
    // YListe10; five groups of ten give 50. The temporary byte arrays live until the end of the
    // full call, long enough for Ekle to copy the text.
    for (int G = 0; G < 5; ++G) {
      TMenuItem *Alt =
          Ekle(Rap, QStringLiteral("YRaporGrup%1").arg(G).toLatin1().constData(),
               QStringLiteral("Grup %1").arg(G).toUtf8().constData(), false);
      for (int K = 0; K < 10 && N < 50; ++K, ++N)
        Ekle(Alt, QStringLiteral("YListe%1").arg(N).toLatin1().constData(),
             QStringLiteral("Liste %1 Dökümü").arg(N, 2, 10, QLatin1Char('0')).toUtf8().constData());
    }
    TMenuItem *Gizli = Ekle(MainMenu1->Items(), "YYetkisiz1", "Yetkisiz", false);
    // Only the branch is hidden, its command is not. The command must stay out of the bar all the
    // same.
    Gizli->SetVisible(false);
    Ekle(Gizli, "YYetkisizKayit1", "Yetkisiz Kayıt");
    DkPKF = new TDkProjeKisayolForm(this);
    DkPKF->SetName(QStringLiteral("DkPKF"));
    DkPKF->SetComponent(AGenel, nullptr, 0, 2, MainMenu1, nullptr);
  }
  // Creates an item owned by the form, which is how M finds it again by name. Menus that only hold
  // other items pass AClick as false and get no handler. The handler stores the sender as well,
  // because some ways of starting a command send the bar and others the menu item.
  TMenuItem *Ekle(TMenuItem *AParent, const char *AName, const char *ACaption, bool AClick = true) {
    auto *I = new TMenuItem(this);
    I->SetName(QString::fromLatin1(AName));
    I->SetCaption(QString::fromUtf8(ACaption));
    if (AClick)
      I->OnClick = [this, I](TObject *S) {
        Calisan << I->Name();
        Gonderen << S;
      };
    AParent->Add(I);
    return I;
  }
  // Gives null for an unknown name. The callers use the result unchecked, so a name passed here
  // has to exist in the menu built above.
  TMenuItem *M(const char *AName) { return dynamic_cast<TMenuItem *>(FindComponent(QString::fromLatin1(AName))); }
  TMainMenu *MainMenu1 = nullptr;
  TImageList *Resimler = nullptr;
  TDkProjeKisayolForm *DkPKF = nullptr;
  QStringList Calisan;
  QList<TObject *> Gonderen;
};

// The eight commands handed over as default favourites. Their order is not alphabetical, which
// lets a test see that the bar sorts them by caption.
const char *const Kc2Varsayilanlar[] = {"YMisafirKayit1", "YRezervasyonKayit1", "YOtelde1",   "YCariKayit1",
                                        "YCariHareketGirisi1", "YOdaKayit1", "YOdaTipTanimlari1", "YAcentaKayit1"};

} // namespace

class KisayolCubugu2 : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Ana.reset(CreateForm<TKc2AnaF>(nullptr, Genel.get()));
    // The main form is registered before a test opens the bar; Ac gives the bar pictures and
    // default commands but no menu.
    Application->SetMainForm(Ana.get());
    Dosya = Genel->IniDizini() + QStringLiteral("SkKullanilanlar.ini");
  }
  void TearDown() override {
    // The bar goes first, since it refers to menu items and pictures of the main form. The
    // application's main form pointer is cleared before that form is deleted, and Genel, which the
    // form was given as a bare pointer, goes last.
    B.reset();
    Application->SetMainForm(nullptr);
    Ana.reset();
    Genel.reset();
    Testing::Settle();
  }
  // The bar as the main form opens it.
  void Ac(bool AVarsayilan = true) {
    B.reset(CreateForm<TK_PKFKisayolCubugu2F>(nullptr));
    B->resize(947, 630);
    B->MenuItem_FoldoerIconIndex = 72;
    B->SetComponent(Ana->Resimler, QStringLiteral("Misafira"), DkGenel::ZenVrs8);
    // The defaults are handed over at each opening, before the lists are filled. Whether they are
    // used depends on the favourites file: once it exists they are ignored.
    if (AVarsayilan) {
      QList<TMenuItem *> L;
      for (const char *A : Kc2Varsayilanlar)
        L << Ana->M(A);
      B->AddDefaultMenu(L);
    }
    B->ListeyiDoldur();
    // Nothing here calls Show, so the helper waits for the bar to appear after it is filled. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Testing::WaitFor([this] { return B->isVisible(); }));
  }
  // The texts of the tree's nodes under the root.
  QStringList Sonuclar() const {
    QStringList R;
    TTreeNode *K = B->TreeView1->Items()->GetFirstNode();
    // Only direct children of the root are read. During a search these are the hits, otherwise the
    // top-level menus; without a root the list is empty.
    for (int I = 0; K && I < K->Count(); ++I)
      R << K->Item(I)->Text();
    return R;
  }
  QStringList Grup(int G) const {
    QStringList R;
    // value() yields an empty group for a number out of range, so a missing group and an empty one
    // both give an empty list. Tests that need the difference compare GrupBasliklari too.
    for (const auto &I : B->Gruplar.value(G).Ikonlar)
      R << I.Caption;
    return R;
  }
  QStringList GrupBasliklari() const {
    QStringList R;
    for (const auto &G : B->Gruplar)
      R << G.Caption;
    return R;
  }
  // Replaces the text of the box by real key presses. The search starts from a timer and not with
  // the key, so the helper waits for the flag that reports it done before a test reads the
  // results.
  void Ara(const QString &AText) {
    B->EditArama->setFocus();
    B->EditArama->selectAll();
    QTest::keyClick(B->EditArama, Qt::Key_Backspace);
    Testing::TypeText(B->EditArama, AText);
    ASSERT_TRUE(Testing::WaitFor([this] { return B->TimerIslemDurum; }));
  }
  // Looks for the exact caption, without '&', and returns the first match or null. The pointer
  // belongs to the current tree; after the tree is rebuilt it has to be looked up again.
  TTreeNode *Dugum(const QString &AText) const {
    for (TTreeNode *N : B->NodeList)
      if (N->Text() == AText)
        return N;
    return nullptr;
  }
  QByteArray DosyaBaytlari() const {
    QFile F(Dosya);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }
  // A right click on an icon of the view and a choice of its popup.
  void Popup(int AGrup, int AIkon, TMenuItem *ASecim) {
    // The icon is made current first, because the position of the right click is taken from the
    // current index.
    B->IkonSec(AGrup, AIkon);
    QWidget *V = B->EasyListview1->viewport();
    const QModelIndex I = B->EasyListview1->currentIndex();
    const QPoint P = B->EasyListview1->visualRect(I).center();
    QContextMenuEvent E(QContextMenuEvent::Mouse, P, V->mapToGlobal(P));
    QApplication::sendEvent(V, &E);
    ASSERT_TRUE(Testing::WaitFor([this] { return B->PopupMenuEL->QtMenu()->isVisible(); }));
    // The entry must be on offer for this icon; choosing a hidden one would prove nothing.
    ASSERT_TRUE(ASecim->Visible());
    // The entry is made active and confirmed with Return, so no screen position inside the popup
    // is needed.
    B->PopupMenuEL->QtMenu()->setActiveAction(ASecim->QtAction());
    QTest::keyClick(B->PopupMenuEL->QtMenu(), Qt::Key_Return);
    ASSERT_TRUE(Testing::WaitFor([this] { return !B->PopupMenuEL->QtMenu()->isVisible(); }));
  }
  void Tikla(int AGrup, int AIkon, bool ACift) {
    // Scrolling to the top comes first, since the click position is computed from where the icon
    // stands in the view afterwards.
    B->EasyListview1->scrollTo(B->EasyListview1->IndexOfItem(0));
    int Item = -1;
    // The view keeps one flat list over all groups. AIkon is counted down on items of the wanted
    // group only, so group 1, icon 2 is the third item whose group is 1. If there is none, Item
    // stays -1 and the check below ends the helper.
    for (int I = 0; I < B->EasyListview1->Items()->Count(); ++I)
      if (B->EasyListview1->Items()->Group(I) == AGrup) {
        if (AIkon-- == 0) {
          Item = I;
          break;
        }
      }
    ASSERT_GE(Item, 0);
    const QPoint P = B->EasyListview1->visualRect(B->EasyListview1->IndexOfItem(Item)).center();
    if (ACift)
      QTest::mouseDClick(B->EasyListview1->viewport(), Qt::LeftButton, {}, P);
    else
      QTest::mouseClick(B->EasyListview1->viewport(), Qt::LeftButton, {}, P);
  }

  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TKc2AnaF> Ana;
  std::unique_ptr<TK_PKFKisayolCubugu2F> B;
  QString Dosya;
};

TEST_F(KisayolCubugu2, TreeSearchAndRights) {
  Ac();
  // The tree: the visible top-level menus, no separator, no hidden branch.
  EXPECT_EQ(Sonuclar(), (QStringList{"Rezervasyon", "Cari", "Oda", "Raporlar"}));
  // Four visible commands under Rezervasyon, four under Cari with the disabled one, two under Oda
  // and fifty lists make 60. The separator, the hidden command and the hidden branch are not
  // counted.
  EXPECT_EQ(B->SMenuList.size(), 60);
  EXPECT_EQ(B->SMenuList.first(), QStringLiteral("Misafir Kayıt - (&Rezervasyon)"));
  EXPECT_FALSE(B->SMenuList.join(QLatin1Char('|')).contains(QStringLiteral("Gizli")));
  EXPECT_FALSE(B->SMenuList.join(QLatin1Char('|')).contains(QStringLiteral("Yetkisiz")));

  Ara(QStringLiteral("*"));
  QStringList Hepsi = Sonuclar();
  // The bar stops at 48 hits although 60 commands match. The first ten come from Rezervasyon, Cari
  // and Oda, which leaves 38 lists, Liste 00 to Liste 37.
  ASSERT_EQ(Hepsi.size(), 48);
  EXPECT_EQ(Hepsi.first(), QStringLiteral("Misafir Kayıt - (Rezervasyon)"));
  EXPECT_EQ(Hepsi.at(10), QStringLiteral("Liste 00 Dökümü - (Raporlar)"));
  EXPECT_EQ(Hepsi.last(), QStringLiteral("Liste 37 Dökümü - (Raporlar)"));
  EXPECT_EQ(B->Gruplar.value(0).Ikonlar.size(), 48) << "the results are the root page";

  // "Yeni Rezervasyon Kaydı" is not found, as "Kaydı" does not contain "kayıt".
  Ara(QStringLiteral("kayıt"));
  EXPECT_EQ(Sonuclar(), (QStringList{"Misafir Kayıt - (Rezervasyon)", "Cari Kayıt - (Cari)",
                                     "Turizm Şirketi Kayıt - (Cari)", "Oda Kayıt - (Oda)"}))
      << "hidden commands are not searched";
  Ara(QStringLiteral("OTT"));
  EXPECT_EQ(Sonuclar(), QStringList{"Oda Tip Tanımları - (Oda)"});
  // REZERVASYON itself contains ER, so the other commands of that branch match too and the result
  // is tested for containing this one, not for equality.
  Ara(QStringLiteral("ER"));
  EXPECT_TRUE(Sonuclar().contains(QStringLiteral("(Eski) Rezervasyonlar - (Rezervasyon)"))) << "initial behind (";
  // The second piece becomes LİSTE4 once the blank is dropped. It fits Liste 40 to Liste 49, ten
  // in all, but not Liste 04, whose number starts with a zero.
  Ara(QStringLiteral("dökümü*liste 4"));
  EXPECT_EQ(Sonuclar().size(), 10) << Sonuclar().join(QLatin1Char('|')).toStdString();
  Ara(QStringLiteral("&"));
  EXPECT_TRUE(Sonuclar().isEmpty());

  // While the box holds text, another node leaves the view alone.
  Ara(QStringLiteral("oda"));
  const QStringList Gorunen = Grup(0);
  TTreeNode *Kok = B->TreeView1->Items()->GetFirstNode();
  B->TreeView1->SetSelected(Kok->Item(1));
  EXPECT_EQ(Grup(0), Gorunen);
  // The box's button clears it and brings back the full tree and its root page.
  B->EditArama->Button()->click();
  EXPECT_TRUE(B->EditArama->Text().isEmpty());
  EXPECT_EQ(Sonuclar(), (QStringList{"Rezervasyon", "Cari", "Oda", "Raporlar"}));
  EXPECT_EQ(B->Gruplar.value(0).Caption, QStringLiteral("Misafira"));
  EXPECT_EQ(Grup(0), (QStringList{"Rezervasyon", "Cari", "Oda", "Raporlar"}));
  EXPECT_FALSE(B->TimerMenuArama->Enabled()) << "clearing starts no search";
}

TEST_F(KisayolCubugu2, EnterRunsThePendingSearchFirst) {
  Ac();
  B->EditArama->setFocus();
  Testing::TypeText(B->EditArama, QStringLiteral("OTT"));
  // The timer is still running, so the results of "OTT" are not there yet when Enter is pressed;
  // the bar has to search at once and then run the first hit.
  EXPECT_TRUE(B->TimerMenuArama->Enabled());
  QTest::keyClick(B->EditArama, Qt::Key_Return);
  EXPECT_EQ(Ana->Calisan, QStringList{"YOdaTipTanimlari1"});
  EXPECT_EQ(Ana->Gonderen.value(0), static_cast<TObject *>(B.get())) << "sent by the bar";
  EXPECT_TRUE(B->TimerIslemDurum);
  // Nothing found: Enter runs nothing; Down moves to the tree only with results.
  Ara(QStringLiteral("zzz"));
  QTest::keyClick(B->EditArama, Qt::Key_Return);
  // The count stays at 1, from the first search: the earlier hit must not be run again when the
  // new search finds nothing.
  EXPECT_EQ(Ana->Calisan.size(), 1);
  Ara(QStringLiteral("kayıt"));
  QTest::keyClick(B->EditArama, Qt::Key_Down);
  EXPECT_TRUE(B->TreeView1->hasFocus());
  // Typing in the tree does not search it; Up on the root goes back to the box.
  B->TreeView1->SetSelected(B->TreeView1->Items()->GetFirstNode());
  QTest::keyClick(B->TreeView1, 'x');
  EXPECT_EQ(B->EditArama->Text(), QStringLiteral("kayıt"));
  QTest::keyClick(B->TreeView1, Qt::Key_Up);
  EXPECT_TRUE(B->EditArama->hasFocus());
}

TEST_F(KisayolCubugu2, DefaultFavouritesAndTheFile) {
  Ana->M("YCariHareketGirisi1")->SetEnabled(false); // disabled: absent from the favourites only
  Ac();
  EXPECT_FALSE(QFile::exists(Dosya)) << "the first opening writes no file";
  // Root page: no quick-access command yet, only the top-level menus.
  EXPECT_EQ(GrupBasliklari(), QStringList{"Misafira"});
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Cari")));
  EXPECT_EQ(GrupBasliklari(), (QStringList{"Cari", "Sık Kullanılanlar"}));
  EXPECT_EQ(Grup(1), (QStringList{"Cari Kayıt", "Turizm Şirketi Kayıt"})) << "sorted, the disabled one left out";
  EXPECT_TRUE(Grup(0).contains(QStringLiteral("Cari Hareket Girişi")));
  // A command page shows its branch.
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Oda Kayıt")));
  EXPECT_EQ(B->Gruplar.value(0).Caption, QStringLiteral("Oda"));
  EXPECT_EQ(Grup(1), (QStringList{"Oda Kayıt", "Oda Tip Tanımları"}));
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Rezervasyon")));
  // The defaults were handed over as Misafir, Yeni, Otelde; the page shows them sorted by caption.
  EXPECT_EQ(Grup(1), (QStringList{"Misafir Kayıt", "Otelde Kalanlar ve XML Raporu", "Yeni Rezervasyon Kaydı"}));

  // Quick access through the popup of an icon of the branch: written at once, in CP1254.
  Popup(0, Grup(0).indexOf(QStringLiteral("Misafir Kayıt")), B->HizliErisim);
  ASSERT_TRUE(QFile::exists(Dosya));
  const QString Metin = Cp1254ToString(DosyaBaytlari());
  // Each line is a command name and the place it is a favourite of: Root for the root page, or the
  // name of the menu it belongs to. A command may have a line for both.
  EXPECT_TRUE(Metin.contains(QStringLiteral("YMisafirKayit1=Root\r\n")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("YOdaKayit1=YOda1\r\n")));
  // Eight defaults and the new Root line make nine; the first change writes the defaults to the
  // file along with it.
  EXPECT_EQ(Metin.count(QLatin1Char('\n')), 9);
  // A line naming no menu item stays in the file and shows nothing.
  B.reset();
  {
    // The file is changed while no bar exists and is closed at the end of this block, so the next
    // opening reads the added lines.
    QFile F(Dosya);
    ASSERT_TRUE(F.open(QIODevice::Append));
    F.write("YArtikYok1=Root\r\nYOdaKayit1=Root\r\n");
  }
  Ac();
  // Root commands are grouped by their top-level menu, in menu order. Oda is therefore group 2,
  // the one the next popup is opened on.
  EXPECT_EQ(GrupBasliklari(), (QStringList{"Misafira", "Rezervasyon", "Oda"}));
  EXPECT_EQ(Grup(1), QStringList{"Misafir Kayıt"});
  // Removing the last quick-access command of a menu on the root page removes its group.
  Popup(2, 0, B->SkCikar);
  EXPECT_EQ(GrupBasliklari(), (QStringList{"Misafira", "Rezervasyon"}));
  EXPECT_TRUE(Cp1254ToString(DosyaBaytlari()).contains(QStringLiteral("YArtikYok1=Root")));
  EXPECT_FALSE(Cp1254ToString(DosyaBaytlari()).contains(QStringLiteral("YOdaKayit1=Root")));
  // On a lower page the empty "Sık Kullanılanlar" stays.
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Oda")));
  Popup(1, 0, B->SkCikar);
  // Index 0 again: after the first removal the remaining favourite has moved up to the first
  // place.
  Popup(1, 0, B->SkCikar);
  EXPECT_EQ(GrupBasliklari(), (QStringList{"Oda", "Sık Kullanılanlar"}));
  EXPECT_TRUE(Grup(1).isEmpty());
  // The defaults are not given again once the file exists.
  B.reset();
  // Ac offers the eight defaults again here; the emptied group must stay empty.
  Ac();
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Oda")));
  EXPECT_TRUE(Grup(1).isEmpty());
}

TEST_F(KisayolCubugu2, HiddenCommandIsNoFavourite) {
  // Changed before the bar opens, since the tree is built then. The command is one of the
  // defaults, yet being hidden takes it out of the tree, the favourites and the search, while a
  // disabled one leaves only the favourites.
  Ana->M("YOdaKayit1")->SetVisible(false);
  Ac();
  EXPECT_EQ(Dugum(QStringLiteral("Oda Kayıt")), nullptr);
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Oda")));
  EXPECT_EQ(Grup(1), QStringList{"Oda Tip Tanımları"});
  Ara(QStringLiteral("oda kayıt"));
  EXPECT_TRUE(Sonuclar().isEmpty());
}

TEST_F(KisayolCubugu2, OptionsAndSingleClick) {
  Ac();
  // TIKTURU 1 stands for double click and 0 for single click, as the checks on the two menu items
  // and on the saved file show.
  EXPECT_EQ(B->FSAyar->GetStoredValue(QStringLiteral("TIKTURU")).toString(), QStringLiteral("1"));
  EXPECT_EQ(B->FSAyar->GetStoredValue(QStringLiteral("SIRATUR")).toString(), QStringLiteral("0"));
  EXPECT_TRUE(B->CiftTiklama->Checked());
  EXPECT_FALSE(B->TekTiklama->Checked());
  // Double click mode: a single click runs nothing, a double click runs the command.
  Ara(QStringLiteral("OTT"));
  Tikla(0, 0, false);
  EXPECT_TRUE(Ana->Calisan.isEmpty());
  Tikla(0, 0, true);
  EXPECT_EQ(Ana->Calisan, QStringList{"YOdaTipTanimlari1"});
  // Emptied so that the later comparison with a single name proves the command ran exactly once.
  Ana->Calisan.clear();

  // "Tek Tıklama" from the popup of the empty view: written at once.
  B->EasyListview1->clearSelection();
  B->EasyListview1->setCurrentIndex(QModelIndex());
  QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(2, 500), B->EasyListview1->viewport()->mapToGlobal(QPoint(2, 500)));
  QApplication::sendEvent(B->EasyListview1->viewport(), &E);
  ASSERT_TRUE(Testing::WaitFor([this] { return B->PopupMenuEL->QtMenu()->isVisible(); }));
  // Without an icon the entry for adding a favourite is gone, while the click options remain on
  // offer.
  EXPECT_FALSE(B->SkEkle->Visible());
  EXPECT_TRUE(B->TekTiklama->Visible());
  B->PopupMenuEL->QtMenu()->setActiveAction(B->TekTiklama->QtAction());
  QTest::keyClick(B->PopupMenuEL->QtMenu(), Qt::Key_Return);
  ASSERT_TRUE(Testing::WaitFor([this] { return !B->PopupMenuEL->QtMenu()->isVisible(); }));
  {
    QFile F(Genel->IniDizini() + QStringLiteral("MenuAyar.ini"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QString Ini = QString::fromUtf8(F.readAll());
    EXPECT_TRUE(Ini.contains(QStringLiteral("[DkStored]")));
    EXPECT_TRUE(Ini.contains(QStringLiteral("TIKTURU=0")));
  }
  EXPECT_TRUE(B->TekTiklama->Checked());
  EXPECT_FALSE(B->CiftTiklama->Checked());
  // One click on a search result runs it once and clears the box: the full tree is back.
  Ara(QStringLiteral("OTT"));
  Tikla(0, 0, false);
  EXPECT_EQ(Ana->Calisan, QStringList{"YOdaTipTanimlari1"});
  EXPECT_TRUE(B->EditArama->Text().isEmpty());
  EXPECT_EQ(Sonuclar(), (QStringList{"Rezervasyon", "Cari", "Oda", "Raporlar"}));
  // The next opening reads the option back.
  B.reset();
  Ac();
  EXPECT_TRUE(B->TekTiklama->Checked());
}

TEST_F(KisayolCubugu2, IconViewKeysAndFolders) {
  Ac();
  // Enter on a folder icon opens it; Backspace goes back up.
  B->EasyListview1->setFocus();
  // Icon 3 of the root page is Raporlar, after Rezervasyon, Cari and Oda. Its first icon is Grup
  // 0, whose third icon is YListe2.
  B->IkonSec(0, 3);
  QTest::keyClick(B->EasyListview1, Qt::Key_Return);
  EXPECT_EQ(B->Gruplar.value(0).Caption, QStringLiteral("Raporlar"));
  B->IkonSec(0, 0);
  QTest::keyClick(B->EasyListview1, Qt::Key_Return);
  EXPECT_EQ(B->Gruplar.value(0).Caption, QStringLiteral("Grup 0"));
  B->IkonSec(0, 2);
  QTest::keyClick(B->EasyListview1, Qt::Key_Return);
  EXPECT_EQ(Ana->Calisan, QStringList{"YListe2"});
  // Started from the icon view, the command gets its own menu item as sender; started with Enter
  // in the search box, it gets the bar.
  EXPECT_EQ(Ana->Gonderen.value(0), static_cast<TObject *>(Ana->M("YListe2"))) << "sent by the menu item";
  QTest::keyClick(B->EasyListview1, Qt::Key_Backspace);
  EXPECT_EQ(B->Gruplar.value(0).Caption, QStringLiteral("Raporlar"));
  // Enter in the tree runs the selected command; the root runs nothing.
  B->TreeView1->setFocus();
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Misafir Kayıt")));
  QTest::keyClick(B->TreeView1, Qt::Key_Return);
  EXPECT_EQ(Ana->Calisan.last(), QStringLiteral("YMisafirKayit1"));
  B->TreeView1->SetSelected(B->TreeView1->Items()->GetFirstNode());
  QTest::keyClick(B->TreeView1, Qt::Key_Return);
  // The two entries are YListe2 and YMisafirKayit1; Enter on the root added none.
  EXPECT_EQ(Ana->Calisan.size(), 2);
  // A popup on a folder icon does not open.
  B->IkonSec(0, 0);
  // The event is sent by hand because the Popup helper requires the menu to open. Pending events
  // are run before the check, so a menu that opens late would be noticed.
  QWidget *V = B->EasyListview1->viewport();
  const QPoint P = B->EasyListview1->visualRect(B->EasyListview1->currentIndex()).center();
  QContextMenuEvent E(QContextMenuEvent::Mouse, P, V->mapToGlobal(P));
  QApplication::sendEvent(V, &E);
  Testing::Settle();
  EXPECT_FALSE(B->PopupMenuEL->QtMenu()->isVisible());
}

TEST_F(KisayolCubugu2, Pictures) {
  Ac();
  // Quick access for two commands, then the root page with its groups.
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Oda")));
  // Oda is added first and Rezervasyon second, yet the root page lists Rezervasyon first: the
  // groups follow the menu, not the order of adding.
  Popup(0, 0, B->HizliErisim);
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Rezervasyon")));
  Popup(0, 0, B->HizliErisim);
  B->TreeView1->SetSelected(B->TreeView1->Items()->GetFirstNode());
  // Wider than high on purpose: the bar must still make a square picture of 82 by 82 from it. The
  // strong red makes the photo easy to tell from the white view.
  QImage Foto(200, 150, QImage::Format_RGB32);
  Foto.fill(QColor(200, 80, 40));
  B->SetUserPhoto(Foto);
  EXPECT_EQ(B->PhotoImg.size(), QSize(82, 82));
  // The pixels are compared only after the opacity has reached its full value, so a bar still
  // fading in cannot change the colours.
  ASSERT_TRUE(Testing::WaitFor([this] { return B->Opacity == 255; }));
  EXPECT_EQ(GrupBasliklari(), (QStringList{"Misafira", "Rezervasyon", "Oda"}));
  const QImage Resim = B->grab().toImage();
  EXPECT_FALSE(Testing::SaveScreenshot(B->grab(), QStringLiteral("shortcut_bar_root.png")).isEmpty());
  // The photo's corner: the circle's centre is the photo's colour, its corner the view's white.
  const QPoint Kose = B->EasyListview1->viewport()->mapTo(B.get(), QPoint(0, B->EasyListview1->viewport()->height()));
  // The photo stands 5 pixels from the left and lower edge of the view and half of 82 is 41, which
  // gives the centre. Red 200 against blue 40 leaves plenty of room over the margin of 40.
  const QColor Merkez = Resim.pixelColor(Kose + QPoint(5 + 41, -5 - 41));
  EXPECT_GT(Merkez.red(), Merkez.blue() + 40) << "the photo shows";
  // This point is inside the 82 pixel square but 40 pixels from the centre both ways, about 57 in
  // a straight line, and so beyond the radius of 41.
  EXPECT_EQ(Resim.pixelColor(Kose + QPoint(6, -6)), QColor(Qt::white)) << "outside the circle";
  Ara(QStringLiteral("kayıt"));
  EXPECT_FALSE(Testing::SaveScreenshot(B->grab(), QStringLiteral("shortcut_bar_search.png")).isEmpty());
}

TEST_F(KisayolCubugu2, KeyboardWalkAndTheTreePopup) {
  Ac();
  B->activateWindow();
  B->EditArama->setFocus();
  // Focus is awaited because the Down key below is sent to whichever widget the application
  // reports as focused.
  ASSERT_TRUE(Testing::WaitFor([this] { return B->EditArama->hasFocus(); }));
  // Box → Down into the results → Down to the second one → Enter runs it.
  Testing::TypeText(B->EditArama, QStringLiteral("oda"));
  ASSERT_TRUE(Testing::WaitFor([this] { return B->TimerIslemDurum; }));
  EXPECT_EQ(Sonuclar(), (QStringList{"Oda Kayıt - (Oda)", "Oda Tip Tanımları - (Oda)"}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  ASSERT_TRUE(B->TreeView1->hasFocus());
  // The walk starts at the root node, so the first Down reaches "Oda Kayıt" and the second "Oda
  // Tip Tanımları".
  QTest::keyClick(B->TreeView1, Qt::Key_Down);
  QTest::keyClick(B->TreeView1, Qt::Key_Down);
  ASSERT_NE(B->TreeView1->Selected(), nullptr);
  EXPECT_EQ(B->TreeView1->Selected()->Text(), QStringLiteral("Oda Tip Tanımları - (Oda)"));
  QTest::keyClick(B->TreeView1, Qt::Key_Return);
  EXPECT_EQ(Ana->Calisan, QStringList{"YOdaTipTanimlari1"});
  // Enter in the box runs the result chosen in the tree.
  B->EditArama->setFocus();
  QTest::keyClick(B->EditArama, Qt::Key_Return);
  EXPECT_EQ(Ana->Calisan.last(), QStringLiteral("YOdaTipTanimlari1"));
  // Tab from the tree reaches the icon view; arrows and Enter there.
  B->EditArama->Button()->click();
  B->TreeView1->setFocus();
  QTest::keyClick(B->TreeView1, Qt::Key_Tab);
  ASSERT_TRUE(B->EasyListview1->hasFocus());
  // From the first icon two steps right lead to the third, Oda, after Rezervasyon and Cari.
  QTest::keyClick(B->EasyListview1, Qt::Key_Right);
  QTest::keyClick(B->EasyListview1, Qt::Key_Right);
  int G = -1, I = -1;
  ASSERT_TRUE(B->SeciliIkon(G, I));
  EXPECT_EQ(B->Gruplar.at(G).Ikonlar.at(I).Caption, QStringLiteral("Oda"));
  QTest::keyClick(B->EasyListview1, Qt::Key_Return);
  EXPECT_EQ(B->Gruplar.value(0).Caption, QStringLiteral("Oda"));

  // The tree's popup offers the add items for a command and adds from the tree's node.
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Oda Kayıt")));
  // With no icon selected, the popup has only the tree's node to go by.
  B->EasyListview1->clearSelection();
  QWidget *V = B->TreeView1->viewport();
  const QPoint P = B->TreeView1->visualItemRect(B->TreeView1->Selected()->QtItem()).center();
  QContextMenuEvent E(QContextMenuEvent::Mouse, P, V->mapToGlobal(P));
  QApplication::sendEvent(V, &E);
  ASSERT_TRUE(Testing::WaitFor([this] { return B->PopupMenuEL->QtMenu()->isVisible(); }));
  // Closed before the next step, which checks that the menu is not visible and would otherwise see
  // this one.
  B->PopupMenuEL->QtMenu()->close();
  Testing::Settle();
  // On a folder node of the tree the popup does not open.
  B->TreeView1->SetSelected(Dugum(QStringLiteral("Raporlar")));
  const QPoint Q = B->TreeView1->visualItemRect(B->TreeView1->Selected()->QtItem()).center();
  QContextMenuEvent E2(QContextMenuEvent::Mouse, Q, V->mapToGlobal(Q));
  QApplication::sendEvent(V, &E2);
  Testing::Settle();
  EXPECT_FALSE(B->PopupMenuEL->QtMenu()->isVisible());
}

// A changed menu: the tree is built anew and the bar stays on the branch it showed, as it was
// opened or closed.
TEST_F(KisayolCubugu2, ChangedMenuKeepsThePlace) {
  Ac();
  // This pointer is good only until ChanegeMenu builds the tree anew; afterwards the node is
  // fetched again from the selection.
  TTreeNode *Cari = Dugum(QStringLiteral("Cari"));
  ASSERT_NE(Cari, nullptr);
  B->TreeView1->setFocus();
  B->TreeView1->SetSelected(Cari);
  // Opened by hand so that the rebuilt tree can be checked for keeping the branch open; the second
  // round checks the closed state in the same way.
  Cari->SetExpanded(true);
  ASSERT_EQ(B->Gruplar.value(0).Caption, QStringLiteral("Cari"));
  Ana->M("YAcentaKayit1")->SetVisible(false);
  B->ChanegeMenu();
  TTreeNode *Yeni = B->TreeView1->Selected();
  ASSERT_NE(Yeni, nullptr);
  EXPECT_EQ(Yeni->Text(), QStringLiteral("Cari"));
  EXPECT_EQ(Yeni, Dugum(QStringLiteral("Cari"))) << "a node of the new tree";
  EXPECT_TRUE(Yeni->Expanded());
  EXPECT_EQ(B->SelectedMenuItem, Ana->M("YCari1"));
  // The disabled command keeps its icon; only the one just hidden is gone. Once it is visible
  // again the page has four icons.
  EXPECT_EQ(Grup(0), (QStringList{"Cari Kayıt", "Cari Hareket Girişi", "Cari Kapalı Komut"}));
  EXPECT_EQ(Dugum(QStringLiteral("Turizm Şirketi Kayıt")), nullptr);
  // A closed branch stays closed; the tree takes new changes again (its update lock ended).
  Yeni->SetExpanded(false);
  Ana->M("YAcentaKayit1")->SetVisible(true);
  B->ChanegeMenu();
  EXPECT_FALSE(B->TreeView1->Selected()->Expanded());
  EXPECT_EQ(Grup(0).size(), 4);
  // The search works on lists of its own, so finding the command again shows that they were
  // refilled together with the tree.
  Ara(QStringLiteral("turizm"));
  EXPECT_EQ(Sonuclar(), QStringList{"Turizm Şirketi Kayıt - (Cari)"});
}
