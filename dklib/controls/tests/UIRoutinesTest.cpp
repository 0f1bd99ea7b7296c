/*
 * Drives TDkGenelCmp's user-interface helpers with real forms, menus, image lists and tool bars
 * built in each test, and reads the results back from those objects. The shortcut tests follow one
 * path: an ini file goes into KisayolDizini(), a KisayolAktar method is called on an action list
 * or a menu, and the shortcuts are compared as text. The file has to be in place before the call,
 * because its absence is a case of its own, with defaults or unchanged shortcuts as the outcome.
 * Two small fakes stand in for the navigator and the shortcut bars and record what the helper did
 * to them.
 */
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>

#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Replaces the whole file, so a second call in one test leaves nothing of the first text. The
// folder must already exist, as QFile does not create it. F closes when the function returns, so
// the text is on disk before the code under test opens the file.
void WriteFile(const QString &AFileName, const QByteArray &AText) {
  QFile F(AFileName);
  // A failed assertion returns from this helper alone; the calling test carries on and then fails
  // on its own expectations as well.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(AText);
}

// A form with the record actions of "ActionDS" plus one other action.
struct TRecordForm {
  // The form is passed as owner to the list and the actions, which is what lets Act() find them by
  // name and ShortCuts.ini be matched by the form's name.
  TForm Form;
  TActionList *List;
  TRecordForm() {
    Form.SetName("F_TestF");
    List = new TActionList(&Form);
    List->SetName("ActionDS");
    // The mixed upper and lower case is deliberate input: DSNEXT and dsInsert must be recognised
    // as record actions just like DsPrior. DsOther is the control, an action of the same list that
    // the navigator shortcuts must pass over.
    for (const char *N : {"DsPrior", "DSNEXT", "dsInsert", "DsDelete", "DsCancel", "DsPost", "DsRefresh", "DsOther"}) {
      auto *A = new TAction(&Form);
      A->SetName(N);
      A->SetActionList(List);
    }
    // These two start with a shortcut so that a test can tell "cleared" from "left alone": after
    // KisayolAktarNavigator without a file, F5 has gone from DsRefresh while DsOther still has
    // Ctrl+K.
    Act("DsOther")->SetShortCut(TextToShortCut("Ctrl+K"));
    Act("DsRefresh")->SetShortCut(TextToShortCut("F5"));
  }
  // Gives null for an unknown name or a component that is not a TAction. Text() and the tests use
  // the result unchecked, so ask just for names the constructor creates.
  TAction *Act(const QString &AName) { return dynamic_cast<TAction *>(Form.FindComponent(AName)); }
  QString Text(const QString &AName) { return ShortCutToText(Act(AName)->ShortCut()); }
};

} // namespace

TEST(DkGenelUIRoutines, RecordActionsWithoutDatabaseIniGetTheDefaults) {
  TDkGenelCmp G;
  TRecordForm F;
  G.KisayolAktarNavigator(F.List);
  const std::vector<std::pair<QString, QString>> Cases = {
      {"DsPrior", "PgUp"},  {"DSNEXT", "PgDn"}, {"dsInsert", "Ctrl+F2"}, {"DsDelete", "Ctrl+F3"},
      {"DsCancel", "F3"},   {"DsPost", "Alt+F2"}, {"DsRefresh", ""},     {"DsOther", "Ctrl+K"},
  };
  // DsRefresh expects an empty text: it has no default, and its preset F5 is removed rather than
  // kept.
  for (const auto &[Name, Want] : Cases)
    EXPECT_EQ(F.Text(Name), Want) << Name.toStdString();
}

TEST(DkGenelUIRoutines, RecordActionsTakeDatabaseIniAndAMissingKeyGivesNone) {
  TDkGenelCmp G;
  // DELETE is present but empty and CANCEL is absent; both must end with no shortcut. Once the
  // file exists, the built-in defaults such as F3 for DsCancel do not fill the gaps.
  WriteFile(G.KisayolDizini() + "Database.ini",
            "[Database]\r\nPRIOR=Ctrl+Up\r\nNEXT=Ctrl+Down\r\nINSERT=Ins\r\nDELETE=\r\nPOST=F9\r\nREFRESH=F5\r\n");
  TRecordForm F;
  G.KisayolAktarNavigator(F.List);
  const std::vector<std::pair<QString, QString>> Cases = {
      {"DsPrior", "Ctrl+Up"}, {"DSNEXT", "Ctrl+Down"}, {"dsInsert", "Ins"}, {"DsDelete", ""},
      {"DsCancel", ""},       {"DsPost", "F9"},         {"DsRefresh", "F5"}, {"DsOther", "Ctrl+K"},
  };
  for (const auto &[Name, Want] : Cases)
    EXPECT_EQ(F.Text(Name), Want) << Name.toStdString();
}

TEST(DkGenelUIRoutines, ShortCutsIniSectionOfTheOwnerFormSetsTheActions) {
  TDkGenelCmp G;
  TRecordForm F;
  // A starting value different from the F9 used in the files below, so that a wrongly applied file
  // shows.
  F.Act("DsPost")->SetShortCut(TextToShortCut("Alt+F2"));
  // No file, then a file without the form's section: nothing changes.
  G.KisayolAktarForm(F.List);
  EXPECT_EQ(F.Text("DsPost"), "Alt+F2");
  // The foreign section holds the same key, DsPost. A lookup that ignored the section name would
  // give F9 here.
  WriteFile(G.KisayolDizini() + "ShortCuts.ini", "[F_OtherF]\r\nDsPost=F9\r\n");
  G.KisayolAktarForm(F.List);
  EXPECT_EQ(F.Text("DsPost"), "Alt+F2");

  // The same G is used after the file is rewritten, so the content has to be read again on this
  // call and not remembered from the previous one.
  WriteFile(G.KisayolDizini() + "ShortCuts.ini", "[F_TestF]\r\nDsPost=F9\r\nDsOther=\r\n");
  G.KisayolAktarForm(F.List);
  EXPECT_EQ(F.Text("DsPost"), "F9");       // read under its name
  EXPECT_EQ(F.Text("DsOther"), "");        // an empty text: no shortcut
  EXPECT_EQ(F.Text("DsRefresh"), "F5");    // no key: its current shortcut stays
}

TEST(DkGenelUIRoutines, MainMenuIniSetsClickableVisibleItemsAndClearsTheRest) {
  TDkGenelCmp G;
  TForm Form;
  auto *Menu = new TMainMenu(&Form);
  // Builds an item under AParent with a click handler on request, because having a handler is one
  // of the conditions for getting a shortcut from the file.
  auto Item = [&](TMenuItem *AParent, const QString &AName, bool AClick, const QString &AShortCut) {
    auto *M = new TMenuItem(&Form);
    M->SetName(AName);
    M->SetCaption(AName);
    if (AClick)
      M->OnClick = [](TObject *) {};
    M->SetShortCut(TextToShortCut(AShortCut));
    AParent->Add(M);
    return M;
  };
  TMenuItem *Top = Item(Menu->Items(), "mFile", false, "");
  TMenuItem *Listed = Item(Top, "mOpen", true, "Ctrl+O");
  TMenuItem *Unlisted = Item(Top, "mSave", true, "Ctrl+S");
  TMenuItem *NoClick = Item(Top, "mNoClick", false, "Ctrl+N");
  TMenuItem *HiddenTop = Item(Menu->Items(), "mHidden", false, "");
  // Hides the parent alone; mUnder itself stays visible, so losing its shortcut can only come from
  // looking up through its parents.
  HiddenTop->SetVisible(false);
  TMenuItem *UnderHidden = Item(HiddenTop, "mUnder", true, "Ctrl+U");

  // Without the file nothing happens.
  G.KisayolAktarAnamenu(Menu);
  EXPECT_EQ(ShortCutToText(Unlisted->ShortCut()), "Ctrl+S");

  // mNoClick and mUnder do have lines here. Their scNone below therefore shows that the line was
  // refused, whereas mSave loses its shortcut for want of a line.
  WriteFile(G.KisayolDizini() + "MainMenu.ini", "[MainMenu]\r\nmOpen=F4\r\nmNoClick=F6\r\nmUnder=F7\r\n");
  G.KisayolAktarAnamenu(Menu);
  EXPECT_EQ(ShortCutToText(Listed->ShortCut()), "F4");
  EXPECT_EQ(Unlisted->ShortCut(), scNone);    // no line: loses its designed shortcut
  EXPECT_EQ(NoClick->ShortCut(), scNone);     // no click handler
  EXPECT_EQ(UnderHidden->ShortCut(), scNone); // a parent is hidden
}

TEST(DkGenelUIRoutines, MenuHelpers) {
  // A doubled ampersand is not kept as a literal one: both characters go, and the blanks on either
  // side remain, which gives the two blanks in the expected text.
  EXPECT_EQ(TDkGenelCmp::AccellTemizle("&Dosya && &Kaydet"), "Dosya  Kaydet");
  EXPECT_EQ(TDkGenelCmp::GetOrigin("\"CARI\".\"KOD\""), "CARI.KOD");

  TPopupMenu Menu;
  TMenuItem *Root = Menu.Items();
  TMenuItem *Sep = TDkGenelCmp::AddMenuItem(Root, "-", -1);
  TMenuItem *Hidden = TDkGenelCmp::AddMenuItem(Root, "Gizli", 3);
  Hidden->SetVisible(false);
  TMenuItem *Third = TDkGenelCmp::AddMenuItem(Root, "Üçüncü", 4);
  TMenuItem *Fourth = TDkGenelCmp::AddMenuItem(Root, "Dördüncü", 5);
  ASSERT_EQ(Root->Count(), 4);
  EXPECT_EQ(Third->ImageIndex(), 4);
  EXPECT_EQ(Third->Owner(), Root);
  // Only a separator and a hidden item stand before the third; the third is visible.
  EXPECT_EQ(TDkGenelCmp::MenuItemChildVisibleCount(Root, Sep), 0);
  EXPECT_EQ(TDkGenelCmp::MenuItemChildVisibleCount(Root, Third), 0);
  // Counts the visible items standing before the given one. Before the fourth are the separator
  // and the hidden item, which are skipped, and the third, so the result is 1.
  EXPECT_EQ(TDkGenelCmp::MenuItemChildVisibleCount(Root, Fourth), 1);

  // The new item is visible itself; the check fails because the item above it is hidden.
  TMenuItem *Sub = TDkGenelCmp::AddMenuItem(Hidden, "Alt", -1);
  EXPECT_FALSE(TDkGenelCmp::MenuItemParentKontrol(Sub));
  EXPECT_TRUE(TDkGenelCmp::MenuItemParentKontrol(Fourth));
}

TEST(DkGenelUIRoutines, ActionListEnabledSkipsHiddenActions) {
  TForm Form;
  auto *List = new TActionList(&Form);
  auto *Shown = new TAction(&Form);
  auto *Hidden = new TAction(&Form);
  Shown->SetActionList(List);
  Hidden->SetActionList(List);
  Hidden->SetVisible(false);
  TDkGenelCmp::ActionListEnabled(List, false);
  EXPECT_FALSE(Shown->Enabled());
  // Still enabled because the call passed over it, not because it was switched back on.
  EXPECT_TRUE(Hidden->Enabled());
  // A missing list must be accepted without effect.
  TDkGenelCmp::ActionListEnabled(nullptr, false);
  TDkGenelCmp::ActionVsbEnb(Hidden, true);
  EXPECT_TRUE(Hidden->Visible());
  EXPECT_TRUE(Hidden->Enabled());
}

TEST(DkGenelUIRoutines, KeyPressKontrolSwallowsTheApostrophe) {
  TForm Form;
  QChar Key = QLatin1Char('\'');
  // The key is passed by reference, and swallowing it means setting it to the null character; the
  // plain letter below comes back unchanged.
  TDkGenelCmp::KeyPressKontrol(&Form, Key);
  EXPECT_TRUE(Key.isNull());
  Key = QLatin1Char('a');
  TDkGenelCmp::KeyPressKontrol(&Form, Key);
  EXPECT_EQ(Key, QLatin1Char('a'));
}

namespace {
// Keeps hints by button index. Reading an index without a hint gives an empty text and adds no
// entry, so contains() on the public map shows exactly which buttons were written.
class TFakeNavigator : public TComponent, public IDkNavigatorHints {
public:
  QString ButtonHint(int AIndex) const override { return Hints.value(AIndex); }
  void SetButtonHint(int AIndex, const QString &AHint) override { Hints[AIndex] = AHint; }
  QMap<int, QString> Hints;
};
} // namespace

TEST(DkGenelUIRoutines, ThirtyTwoPixelNavigatorHintsGetTheShortcuts) {
  TDkGenelCmp G;
  TFakeNavigator N16, N32;
  const std::vector<std::pair<int, QString>> Hints16 = {{1, "Önceki"}, {2, "Sonraki"}, {4, "Ekle"}, {5, "Sil"},
                                                        {7, "Kaydet"}, {8, "İptal"},  {9, "Yenile"}};
  for (const auto &[I, H] : Hints16)
    N16.Hints[I] = H;
  // The hint texts are read from the first navigator and written, with the shortcut in brackets,
  // to the second: "Önceki" at index 1 and PgUp on DsPrior give "Önceki (PgUp)".
  G.DBNavigator16 = &N16;
  G.DBNavigator32 = &N32;
  TRecordForm F;
  G.KisayolAktarNavigator(F.List);
  EXPECT_EQ(N32.Hints.value(1), "Önceki (PgUp)");
  EXPECT_EQ(N32.Hints.value(4), "Ekle (Ctrl+F2)");
  EXPECT_EQ(N32.Hints.value(7), "Kaydet (Alt+F2)");
  EXPECT_EQ(N32.Hints.value(8), "İptal (F3)");
  EXPECT_EQ(N32.Hints.value(9), "Yenile ()"); // refresh has no shortcut without Database.ini
  EXPECT_FALSE(N32.Hints.contains(3));
  // The navigators are locals declared after G and are destroyed before it, so G must let go of
  // them first.
  G.DBNavigator16 = G.DBNavigator32 = nullptr;
}

TEST(DkGenelUIRoutines, SetFocusShowsTheHiddenPageFirst) {
  TForm Form;
  Form.SetName("F_PageF");
  auto *Pages = new TPageControl(&Form);
  Pages->SetParent(&Form);
  Pages->SetBounds(0, 0, 300, 200);
  auto *P1 = new TTabSheet(&Form);
  P1->SetPageControl(Pages);
  auto *P2 = new TTabSheet(&Form);
  P2->SetPageControl(Pages);
  auto *E = new TEdit(&Form);
  // The edit sits on the second page, so it is not showing while the first page is active.
  E->SetParent(P2);
  Form.Show();
  QElapsedTimer T;
  T.start();
  // Activation arrives from the window system through events, so they are processed for up to two
  // seconds. Without an active window the edit could not receive the keyboard focus, hence the
  // assertion that follows.
  while (!Form.isActiveWindow() && T.elapsed() < 2000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(Form.isActiveWindow());
  Pages->SetActivePage(P1);
  TDkGenelCmp::SetFocus(E);
  EXPECT_EQ(Pages->ActivePage(), P2);
  EXPECT_TRUE(E->Focused());
  TDkGenelCmp::SetFocus(nullptr);
}

TEST(DkGenelUIRoutines, TopStartAndControlsEnabledByParent) {
  TForm Form;
  // Every panel is owned by the form; only the parent, alignment, height and visibility vary, and
  // these are what the measured top depends on.
  auto Panel = [&](TAlign AAlign, int AHeight, bool AVisible, QWidget *AParent) {
    auto *P = new TPanel(&Form);
    P->SetParent(AParent);
    P->SetAlign(AAlign);
    P->SetHeight(AHeight);
    P->SetVisible(AVisible);
    return P;
  };
  TPanel *Top1 = Panel(alTop, 30, true, &Form);
  Panel(alTop, 20, true, &Form);
  Panel(alTop, 50, false, &Form);
  Panel(alBottom, 40, true, &Form);
  // 30 + 20 = 50. The hidden top panel would make it 100, and the bottom one takes no room at the
  // top.
  EXPECT_EQ(TDkGenelCmp::ControlGetTopStart(&Form), 50);

  auto *Inner = new TEdit(&Form);
  Inner->SetParent(Top1);
  auto *Outer = new TEdit(&Form);
  Outer->SetParent(&Form);
  // Both edits have the form as owner and differ in their parent, so this shows that the parent
  // decides which controls are switched.
  TDkGenelCmp::ControlsEnabled(Top1, false);
  EXPECT_FALSE(Inner->Enabled());
  EXPECT_TRUE(Outer->Enabled());
  EXPECT_TRUE(Top1->Enabled());
}

namespace {
// Counts the requests to close the shortcut bars, so the test can check for one per switch.
class TFakeKisayol : public TComponent, public IDkKisayolCubuklari {
public:
  void KisayolCubuklariniKapat() override { ++Closed; }
  int Closed = 0;
};
} // namespace

TEST(DkGenelUIRoutines, MenuTypeSwitchTogglesSavesAndRenewsTheCaption) {
  TDkGenelCmp G;
  TDkStorage Store;
  // The same file is opened again at the end through a separate TMemIniFile, so the final check
  // sees what was written to disk and not the value held in Store.
  Store.SetFileName(G.IniDizini() + "Ayar.ini");
  TMenuItem Switch, Click;
  int Clicks = 0;
  Click.OnClick = [&](TObject *) { ++Clicks; };
  TFakeKisayol Bars;

  // Anything but 1 becomes 1 (desktop menu), 1 becomes 2.
  const std::vector<std::pair<int, int>> Cases = {{0, 1}, {1, 2}, {2, 1}};
  // The cases run in this order on one store, and the last one, 2 to 1, leaves the value the saved
  // file is checked for.
  for (const auto &[From, To] : Cases) {
    Store.SetStoredValue("MENU_TIPI", From);
    G.KisayolCubuguDegistir(&Store, &Bars, &Click, &Switch, "MENU_TIPI");
    EXPECT_EQ(Store.GetStoredValue("MENU_TIPI").toInt(), To);
    EXPECT_EQ(Switch.Caption(), To == 1 ? "Masaüstü Menüye Geç" : "Klasik Menüye Geç");
    EXPECT_EQ(Switch.Hint(), "Masaüstü Menü");
  }
  EXPECT_EQ(Bars.Closed, 3);
  // The helper also fires the click handler of the item passed to it, once per switch.
  EXPECT_EQ(Clicks, 3);
  // Saved to the file.
  TMemIniFile Ini(G.IniDizini() + "Ayar.ini");
  // The fallback 0 differs from the expected 1, so a key that was not saved fails the test.
  EXPECT_EQ(Ini.ReadInteger(TDkStorage::SectionName(), "MENU_TIPI", 0), 1);
}

TEST(DkGenelUIRoutines, PopupComponentAndStatusBarRefresh) {
  TForm Form;
  auto *E = new TEdit(&Form);
  auto *Menu = new TPopupMenu(&Form);
  // The menu has not been popped up for a control yet, so there is nothing to return.
  EXPECT_EQ(TDkGenelCmp::PopupMenuToPopupComponent(Menu), nullptr);
  E->SetPopupMenu(Menu);
  Menu->SetPopupComponent(E);
  EXPECT_EQ(TDkGenelCmp::PopupMenuToPopupComponent(Menu), E);
  EXPECT_EQ(TDkGenelCmp::PopupMenuToPopupComponent(nullptr), nullptr);

  auto *Bar = new TStatusBar(&Form);
  Bar->SetParent(&Form);
  TDkGenelCmp::StatusBarRefresh(Bar); // no panels: nothing
  Bar->AddPanel("Kayıt: 3");
  TDkGenelCmp::StatusBarRefresh(Bar);
  EXPECT_EQ(Bar->Panels(0)->Text(), "Kayıt: 3");
}

TEST(DkGenelUIRoutines, EnterActsAsTabUnlessAComboIsDroppedDown) {
  TForm Form;
  auto *Combo = new TComboBox(&Form);
  Combo->SetParent(&Form);
  Combo->addItems({"A", "B"});
  auto *E = new TEdit(&Form);
  E->SetParent(&Form);
  Form.Show();
  QElapsedTimer T;
  T.start();
  while (!Form.isActiveWindow() && T.elapsed() < 2000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  Form.SetActiveControl(Combo);

  Combo->SetDroppedDown(true);
  QChar Key = QLatin1Char('\r');
  TDkGenelCmp::KeyPressKontrol(&Form, Key);
  EXPECT_EQ(Key, QLatin1Char('\r')); // left to the combo box
  // The list has to be closed before the next call: Key still holds the carriage return, and an
  // open list would keep it from being swallowed again.
  Combo->SetDroppedDown(false);

  TDkGenelCmp::KeyPressKontrol(&Form, Key);
  EXPECT_TRUE(Key.isNull());
}

TEST(DkGenelUIRoutines, PageControlHideAllTabsKeepsTheChosenPageActive) {
  TForm Form;
  auto *Pages = new TPageControl(&Form);
  Pages->SetParent(&Form);
  auto *P1 = new TTabSheet(&Form);
  P1->SetPageControl(Pages);
  auto *P2 = new TTabSheet(&Form);
  P2->SetPageControl(Pages);
  // The second page is chosen so that simply staying on the first one would not pass. A page can
  // be active while its tab is hidden.
  TDkGenelCmp::PageControlHideAllTabs(Pages, P2);
  EXPECT_FALSE(P1->TabVisible());
  EXPECT_FALSE(P2->TabVisible());
  EXPECT_EQ(Pages->ActivePage(), P2);
}

// --- Image lists, menu trees, tool bars.

namespace {

QPixmap Filled(const QColor &AColor, int ASize = 16) {
  QPixmap P(ASize, ASize);
  P.fill(AColor);
  return P;
}

// Samples a point inside both the 16 and the 24 pixel pictures, so it serves source and
// destination alike. The index must exist in the list.
QColor Colour(const TImageList &AList, int AIndex) { return AList.GetBitmap(AIndex).toImage().pixelColor(4, 4); }

// The form is the owner and the bar the parent; caption and style are set before the button joins
// the bar.
TToolButton *AddToolButton(TForm *F, TToolBar *Bar, const QString &ACaption, TToolButtonStyle AStyle = tbsButton) {
  auto *B = new TToolButton(F);
  B->SetCaption(ACaption);
  B->SetStyle(AStyle);
  B->SetParent(Bar);
  return B;
}

// A captioned, auto-sized tool bar on a panel of a given width.
struct TBarOnPanel {
  TForm Form;
  TPanel *Panel;
  TToolBar *Bar;
  explicit TBarOnPanel(int APanelWidth) {
    Form.resize(800, 200);
    Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, APanelWidth, 60);
    Bar = new TToolBar(&Form);
    Bar->SetParent(Panel);
    // Without alignment the bar's width is not tied to the panel's, so it can grow wider than its
    // parent, which is the situation the shortening deals with.
    Bar->SetAlign(alNone);
    // Automatic size and shown captions are both conditions for SetToolBarWidth to act; a later
    // test turns them off in turn.
    Bar->SetAutoSize(true);
    Bar->SetShowCaptions(true);
  }
  TToolButton *Add(const QString &ACaption, TToolButtonStyle AStyle = tbsButton) {
    return AddToolButton(&Form, Bar, ACaption, AStyle);
  }
  // Measures in the bar's own font, so the expected cuts hold for whatever font the machine
  // supplies.
  int TextWidth(const QString &S) const { return QFontMetrics(Bar->Font()).horizontalAdvance(S); }
};

} // namespace

TEST(DkGenelUIRoutines, ImageListCopyOneOrAll) {
  TImageList Src, Dest;
  Dest.SetSize(24, 24);
  for (const QColor &C : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
    Src.Add(Filled(C));
  Dest.Add(Filled(Qt::black, 24));

  // Copying one image returns its index in the destination: the black picture is 0, so the copy
  // becomes 1.
  EXPECT_EQ(TDkGenelCmp::ImageListCopy(&Src, &Dest, 2), 1);
  ASSERT_EQ(Dest.Count(), 2);
  EXPECT_EQ(Colour(Dest, 1), QColor(Qt::blue));
  EXPECT_EQ(Dest.GetBitmap(1).size(), QSize(24, 24)); // in the destination's size

  // Index -1 copies the whole source, 2 + 3 = 5 images, and returns -1. The refused copies below
  // return -1 too, so the count is what tells them apart.
  EXPECT_EQ(TDkGenelCmp::ImageListCopy(&Src, &Dest, -1), -1);
  ASSERT_EQ(Dest.Count(), 5);
  EXPECT_EQ(Colour(Dest, 2), QColor(Qt::red));
  EXPECT_EQ(Colour(Dest, 3), QColor(Qt::green));
  EXPECT_EQ(Colour(Dest, 4), QColor(Qt::blue));

  // An image the source does not have, or a missing list: nothing is copied.
  EXPECT_EQ(TDkGenelCmp::ImageListCopy(&Src, &Dest, 3), -1);
  EXPECT_EQ(TDkGenelCmp::ImageListCopy(&Src, nullptr, 0), -1);
  EXPECT_EQ(TDkGenelCmp::ImageListCopy(nullptr, &Dest, -1), -1);
  EXPECT_EQ(Dest.Count(), 5);
}

TEST(DkGenelUIRoutines, MenuTreeTakesVisibleTopItemsWithTagTwoAndSelectsTheFirst) {
  TForm Form;
  auto *Menu = new TMainMenu(&Form);
  struct TItem {
    const char *Caption;
    int Tag;
    bool Visible;
  } Items[] = {
      {"&Muhasebe", 0, true}, {"Ön &Büro", 2, true}, {"&Gizli", 2, false}, {"&Raporlar", 2, true}, {"Yardım", 1, true},
  };
  // Of the five items two qualify: tags 0 and 1 are turned down, and "&Gizli" has tag 2 but is
  // hidden. The sub-items carry tag 2 as well, to show that the tag alone is not enough.
  for (const TItem &I : Items) {
    TMenuItem *M = TDkGenelCmp::AddMenuItem(Menu->Items(), QString::fromUtf8(I.Caption), -1);
    M->SetTag(I.Tag);
    M->SetVisible(I.Visible);
    // Sub-items do not become nodes.
    TDkGenelCmp::AddMenuItem(M, "Alt", -1)->SetTag(2);
  }
  auto *Tree = new TTreeView(&Form);
  // An old node that must disappear: the tree is emptied before it is filled, otherwise the count
  // would be 3.
  Tree->Items()->Add(nullptr, "Eski");

  // The last two arguments are the normal and the selected image index of the new nodes. The
  // ampersands are taken out of the captions on the way.
  TDkGenelCmp::MenuTreeViewAktar(Menu, Tree, 3, 4);
  ASSERT_EQ(Tree->Items()->Count(), 2);
  TTreeNode *First = Tree->Items()->GetFirstNode();
  EXPECT_EQ(First->Text(), "Ön Büro");
  EXPECT_EQ(First->GetNextSibling()->Text(), "Raporlar");
  for (TTreeNode *N = First; N; N = N->GetNext()) {
    EXPECT_EQ(N->ImageIndex(), 3);
    EXPECT_EQ(N->SelectedIndex(), 4);
  }
  EXPECT_EQ(Tree->Selected(), First);

  // A menu without such items leaves the tree empty, nothing selected.
  auto *Empty = new TPopupMenu(&Form);
  TDkGenelCmp::AddMenuItem(Empty->Items(), "Tek", -1);
  TDkGenelCmp::MenuTreeViewAktar(Empty, Tree, 0, 0);
  EXPECT_EQ(Tree->Items()->Count(), 0);
  EXPECT_EQ(Tree->Selected(), nullptr);
}

TEST(DkGenelUIRoutines, SendDropdownMsgOpensTheMenuOfAVisibleEnabledButton) {
  TForm Form;
  auto *Bar = new TToolBar(&Form);
  Bar->SetParent(&Form);
  AddToolButton(&Form, Bar, "Yeni");
  auto *Drop = AddToolButton(&Form, Bar, "Liste", tbsDropDown);
  auto *Menu = new TPopupMenu(&Form);
  TDkGenelCmp::AddMenuItem(Menu->Items(), "Tümü", -1);
  Drop->SetDropdownMenu(Menu);
  Form.Show();

  // Three calls that must open nothing. The button is enabled again before it is hidden, so each
  // refusal has a single cause, and one check after the three covers them all.
  Drop->SetEnabled(false);
  TDkGenelCmp::SendDropdownMsg(Drop);
  Drop->SetEnabled(true);
  Drop->SetVisible(false);
  TDkGenelCmp::SendDropdownMsg(Drop);
  Drop->SetVisible(true);
  TDkGenelCmp::SendDropdownMsg(nullptr);
  EXPECT_FALSE(Menu->QtMenu()->isVisible());

  TDkGenelCmp::SendDropdownMsg(Drop);
  // The call returns while the menu is still open, which is why its state can be read here and why
  // it is hidden at the end.
  EXPECT_TRUE(Menu->QtMenu()->isVisible());
  EXPECT_EQ(Menu->PopupComponent(), Drop);
  Menu->QtMenu()->hide();
}

TEST(DkGenelUIRoutines, PopupComponentOnAToolBarIsTheButtonAtThePopupPoint) {
  TForm Form;
  auto *Bar = new TToolBar(&Form);
  Bar->SetParent(&Form);
  auto *Menu = new TPopupMenu(&Form);
  // Imitates a popup on the bar itself, at AX from its left edge and 3 pixels down, converted to
  // screen coordinates as the popup point requires.
  auto At = [&](int AX) {
    Menu->SetPopupComponent(Bar);
    Menu->SetPopupPoint(Bar->ClientToScreen(QPoint(AX, 3)));
    return TDkGenelCmp::PopupMenuToPopupComponent(Menu);
  };
  EXPECT_EQ(At(0), nullptr); // no buttons

  auto *B1 = AddToolButton(&Form, Bar, "Bir");
  auto *B2 = AddToolButton(&Form, Bar, "İki");
  auto *B3 = AddToolButton(&Form, Bar, "Üç");
  // A button is found by its exact left edge, not by lying under the point; one pixel further
  // right already misses it.
  EXPECT_EQ(At(B2->Left()), B2);
  EXPECT_EQ(At(B1->Left()), B1);
  EXPECT_EQ(At(B2->Left() + 1), B3); // no left edge there: the last button
  // A hidden button keeps its old place but is passed over.
  const int Old = B2->Left();
  B2->SetVisible(false);
  // The hidden and the third button now share the same left edge, so the next check can only pass
  // if hidden buttons are skipped.
  EXPECT_EQ(B3->Left(), Old);
  EXPECT_EQ(At(Old), B3);
}

TEST(DkGenelUIRoutines, SetToolBarWidthShortensLongCaptionsToTheWidthPerButton) {
  {
    // One counted button: the cut happens at a blank, which is trimmed away.
    TBarOnPanel T(0);
    auto *B = T.Add("Kayıt Ekle");
    const int PerButton = T.TextWidth("Kayıt..") + 10;
    // The room per button is (panel width - 10) / counted buttons, and a caption needs its text
    // width + 10. Here that leaves exactly enough for "Kayıt..". The panel starts at width 0
    // because this figure needs the bar's font first.
    T.Panel->SetWidth(PerButton + 10);
    TDkGenelCmp::SetToolBarWidth(T.Bar);
    EXPECT_EQ(B->Caption(), "Kayıt..");
  }
  {
    // Separators, check buttons, blank captions and hidden buttons are not counted: the width
    // is shared by the two buttons and the drop-down button only.
    TBarOnPanel T(0);
    auto *Long = T.Add("Misafir Listesi");
    auto *Short = T.Add("Oda");
    auto *Sep = T.Add("", tbsSeparator);
    auto *Blank = T.Add("  ");
    auto *Check = T.Add("Uzun Onay Düğmesi", tbsCheck);
    auto *Hidden = T.Add("Gizli Uzun Düğme");
    Hidden->SetVisible(false);
    auto *Drop = T.Add("Raporlar Menüsü", tbsDropDown);
    const int PerButton = T.TextWidth("Misafir Li..") + 10;
    // Three counted buttons: (3 x PerButton + 10 - 10) / 3 = PerButton. Counting any of the other
    // four would raise the divisor and cut the captions shorter than expected.
    T.Panel->SetWidth(3 * PerButton + 10);
    TDkGenelCmp::SetToolBarWidth(T.Bar);
    EXPECT_EQ(Long->Caption(), "Misafir Li..");
    EXPECT_EQ(Short->Caption(), "Oda");
    EXPECT_EQ(Sep->Caption(), "");
    EXPECT_EQ(Blank->Caption(), "  ");
    EXPECT_EQ(Check->Caption(), "Uzun Onay Düğmesi");
    EXPECT_EQ(Hidden->Caption(), "Gizli Uzun Düğme");
    const QString D = Drop->Caption();
    ASSERT_TRUE(D.endsWith(".."));
    // Takes the two dots off to get the part of the caption that was kept.
    const QString Kept = D.chopped(2);
    EXPECT_TRUE(QString("Raporlar Menüsü").startsWith(Kept));
    EXPECT_LE(T.TextWidth(D) + 10, PerButton);
    // The longest text that fits is kept (a blank after it does not count).
    const QString Full = "Raporlar Menüsü";
    // Finds the next longer candidate. If "Raporlar" (8 characters) was kept, the next character
    // is a blank that would be trimmed away, so the comparison has to go on to 10 characters,
    // "Raporlar M"; otherwise one more is enough.
    const int Next = Full.at(Kept.size()) == QLatin1Char(' ') ? Kept.size() + 2 : Kept.size() + 1;
    EXPECT_GT(T.TextWidth(Full.left(Next) + "..") + 10, PerButton);
  }
  {
    // Less room per button than ".." needs: the long captions become "..".
    TBarOnPanel T(40);
    auto *A = T.Add("Giriş");
    auto *B = T.Add("Çıkış");
    auto *C = T.Add("Ödeme");
    // The panel of 40 leaves (40 - 10) / 3 = 10 per button, which the margin of 10 uses up before
    // any text.
    ASSERT_LT(30 / 3, T.TextWidth("..") + 10);
    TDkGenelCmp::SetToolBarWidth(T.Bar);
    for (TToolButton *X : {A, B, C})
      EXPECT_EQ(X->Caption(), "..");
  }
}

TEST(DkGenelUIRoutines, SetToolBarWidthLeavesBarsThatFitOrAreNotAutoSizedCaptionedBars) {
  struct TCase {
    const char *Name;
    bool AutoSize, ShowCaptions;
    int PanelWidth;
  } Cases[] = {
      {"not auto-sized", false, true, 60},
      {"captions hidden", true, false, 30},
      {"fits in the parent", true, true, 2000},
  };
  // Each case has one reason to leave the captions alone. The first two panels are narrow, so a
  // bar that fits cannot be the explanation there.
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    TBarOnPanel T(C.PanelWidth);
    T.Bar->SetAutoSize(C.AutoSize);
    T.Bar->SetShowCaptions(C.ShowCaptions);
    if (!C.AutoSize)
      T.Bar->SetWidth(400);
    auto *A = T.Add("Misafir Listesi");
    auto *B = T.Add("Oda Durumu");
    TDkGenelCmp::SetToolBarWidth(T.Bar);
    EXPECT_EQ(A->Caption(), "Misafir Listesi");
    EXPECT_EQ(B->Caption(), "Oda Durumu");
  }
  TDkGenelCmp::SetToolBarWidth(nullptr);
}

TEST(DkGenelUIRoutines, PanelBackgroundEndsWithTheParentBackgroundOff) {
  TForm Form;
  auto *P1 = new TPanel(&Form);
  auto *P2 = new TPanel(&Form);
  P1->SetParentBackground(true);
  // The null entry stands between the panels, so P2 shows that the loop goes on after it; P1
  // starts with the setting on and must lose it.
  TDkGenelCmp::PanelBackground({P1, nullptr, P2});
  EXPECT_FALSE(P1->ParentBackground());
  EXPECT_FALSE(P2->ParentBackground());
}
