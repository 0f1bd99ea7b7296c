// The form services the main window uses: the window manager switching between MDI
// children, the tab strip following the forms the open-form routine shows, the shortcut
// service closing its shortcut-bar forms, and the menu search made once.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/navigation/DkChromeTabsU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PGFTaskMenuU.h"
#include "dklib/navigation/K_PGMenuAramaU.h"

#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Testing::WaitFor;

// Runs AProc on the modal form of class T as soon as it is up; the returned watcher may be
// deleted to stop waiting.
template <class T> QPointer<QTimer> WhenModal(std::function<void(T *)> AProc) {
  auto *Timer = new QTimer;
  Timer->setInterval(5);
  auto Started = std::make_shared<QElapsedTimer>();
  Started->start();
  QObject::connect(Timer, &QTimer::timeout, [Timer, AProc, Started] {
    auto *F = dynamic_cast<T *>(QApplication::activeModalWidget());
    // The keys go to the focused control: the window must have become the active one (on
    // a loaded machine that comes some turns of the loop after the show).
    const bool Shown = F && F->isVisible() && F->isActiveWindow();
    // A window that never comes ends the look-out after a minute (a loaded machine is slow).
    if (!Shown && Started->elapsed() < 60000)
      return;
    Timer->stop();
    Timer->deleteLater();
    if (!Shown)
      return;
    QPointer<T> P(F);
    AProc(F);
    // A window the steps left open would hold the test for ever: it is closed, and fails.
    QTimer::singleShot(10000, [P] {
      if (P && P->isVisible()) {
        ADD_FAILURE() << "the modal window was left open";
        P->SetModalResult(mrCancel);
      }
    });
  });
  Timer->start();
  return Timer;
}

// A module form with its header (or without one).
class TOrnekF : public TForm {
public:
  TOrnekF(TComponent *AOwner, const QString &AName, const QString &ATitle, bool AHeader = true) : TForm(AOwner) {
    SetName(AName);
    resize(320, 200);
    if (AHeader) {
      Header = new TDKFormHeader(this);
      Header->SetName(QStringLiteral("DKFormHeader1"));
      Header->SetParent(this);
      Header->SetTitle(ATitle);
    } else {
      SetCaption(ATitle);
    }
    auto *Note = new TLabel(this);
    Note->SetParent(this);
    Note->SetBounds(10, 50, 280, 20);
    Note->SetCaption(ATitle);
  }
  QString ClassName() const override { return QStringLiteral("TOrnekF"); }
  TDKFormHeader *Header = nullptr;
};

class MainWindow : public testing::Test {
protected:
  void SetUp() override {
    Main.reset(CreateForm<TForm>(nullptr));
    Main->SetName(QStringLiteral("AnaF"));
    Main->SetCaption(QStringLiteral("Dolmatek Misafira"));
    Main->resize(900, 560);
    Main->SetFormStyle(fsMDIForm);
    Application->SetMainForm(Main.get());
    Main->Show();
    Genel = std::make_unique<TDkGenelCmp>();
  }
  void TearDown() override {
    Application->SetMainForm(nullptr);
    Genel.reset();
    Main.reset();
    Testing::Settle();
  }
  // An MDI child shown as the program shows it; it frees itself when closed.
  TOrnekF *Child(const QString &AName, const QString &ATitle, bool AHeader = true) {
    auto *F = CreateForm<TOrnekF>(nullptr, AName, ATitle, AHeader);
    F->OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
    F->SetFormStyle(fsMDIChild);
    F->Show();
    Testing::Settle();
    return F;
  }
  void Activate(TForm *F) {
    PostMessage(Main->ClientHandle(), WM_MDIACTIVATE, static_cast<WPARAM>(F->Handle()), 0);
    ASSERT_TRUE(WaitFor([&] { return Main->ActiveMDIChild() == F; }));
  }
  std::unique_ptr<TForm> Main;
  std::unique_ptr<TDkGenelCmp> Genel;
};

// --- The window manager.

TEST_F(MainWindow, TheWindowManagerListsTheHeadedChildrenAndRestoresTheChosenOne) {
  // Opened in this order, the last one active: by their last activation A, B, C.
  TOrnekF *C = Child(QStringLiteral("K_CF"), QStringLiteral("Oda Kartı"));
  TOrnekF *B = Child(QStringLiteral("K_BF"), QStringLiteral("Cari Kart"));
  Child(QStringLiteral("K_YokF"), QStringLiteral("Başlıksız"), false);
  TOrnekF *A = Child(QStringLiteral("K_AF"), QStringLiteral("Rezervasyon Kartı"));
  ASSERT_EQ(Main->ActiveMDIChild(), A);
  B->SetWindowState(wsMinimized);
  Testing::Settle();
  Activate(A);

  TImageList Images;
  Images.SetSize(32, 32);
  for (QColor Col : {QColor(Qt::red), QColor(Qt::darkGreen), QColor(Qt::blue)}) {
    QPixmap P(32, 32);
    P.fill(Col);
    Images.Add(P);
  }
  A->Header->SetImageIndex(0);
  C->Header->SetImageIndex(1);
  TDkProjeGenelForm Service;
  Service.SetComponent(Genel.get(), &Images, 3, 4, nullptr);
  EXPECT_EQ(Service.IconIndexOK, 3);
  EXPECT_EQ(Service.IconIndexCANCEL, 4);
  EXPECT_EQ(Service.ImageList(), &Images);

  QStringList Rows;
  QList<int> Steps;
  WhenModal<TK_PGFTaskMenuF>([&](TK_PGFTaskMenuF *F) {
    EXPECT_EQ(Service.TaskMenuF, F);
    EXPECT_EQ(F->Caption(), QStringLiteral("Pencere Yöneticisi"));
    for (int I = 0; I < F->ListViewTask->Count(); ++I)
      Rows << F->ListViewTask->item(I)->text();
    Steps << F->ListViewTask->ItemIndex();
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("window_manager.png")).isEmpty());
    // Alt+A forward and Alt+Z back, both wrapping around.
    for (Qt::Key K : {Qt::Key_A, Qt::Key_A, Qt::Key_Z, Qt::Key_Z}) {
      QTest::keyClick(F->ListViewTask, K, Qt::AltModifier);
      Steps << F->ListViewTask->ItemIndex();
    }
    // On to the minimised window; releasing Alt takes it.
    for (int I = 0; I < 3 && F->ListViewTask->currentItem()->text() != QStringLiteral("Cari Kart"); ++I)
      QTest::keyClick(F->ListViewTask, Qt::Key_A, Qt::AltModifier);
    QTest::keyRelease(F->ListViewTask, Qt::Key_Alt);
  });
  Service.ExecuteTaskMenu();
  EXPECT_EQ(Service.TaskMenuF, nullptr);
  // The active window first; the child without a header is not listed; the list opens on
  // the second row (the window active before).
  ASSERT_EQ(Rows.size(), 3);
  EXPECT_EQ(Rows.first(), QStringLiteral("Rezervasyon Kartı"));
  EXPECT_TRUE(Rows.contains(QStringLiteral("Cari Kart")) && Rows.contains(QStringLiteral("Oda Kartı")));
  EXPECT_EQ(Steps, (QList<int>{1, 2, 0, 2, 1}));
  // The chosen window was minimised: it is restored.
  EXPECT_TRUE(WaitFor([&] { return B->WindowState() == wsNormal; }));
}

TEST_F(MainWindow, TheWindowManagerNeedsTwoWindowsEscChoosesNothingEnterActivates) {
  TDkProjeGenelForm Service;
  Child(QStringLiteral("K_CF"), QStringLiteral("Oda Kartı"));
  bool Shown = false;
  QPointer<QTimer> Watcher = WhenModal<TK_PGFTaskMenuF>([&](TK_PGFTaskMenuF *F) {
    Shown = true;
    F->Close();
  });
  Service.ExecuteTaskMenu();
  EXPECT_FALSE(Shown);
  delete Watcher.data();
  Testing::Settle();

  Child(QStringLiteral("K_AF"), QStringLiteral("Rezervasyon Kartı"));
  Child(QStringLiteral("K_BF"), QStringLiteral("Cari Kart"));
  int Result = 0;
  WhenModal<TK_PGFTaskMenuF>([&](TK_PGFTaskMenuF *F) {
    Shown = true;
    QTest::keyClick(F->ListViewTask, Qt::Key_Escape);
    Result = static_cast<int>(F->Tag());
  });
  Service.ExecuteTaskMenu();
  EXPECT_TRUE(Shown);
  EXPECT_EQ(Result, -1);
  Testing::Settle();

  // Enter takes the chosen row: the one after the window active before.
  QString Chosen;
  WhenModal<TK_PGFTaskMenuF>([&](TK_PGFTaskMenuF *F) {
    QTest::keyClick(F->ListViewTask, Qt::Key_A, Qt::AltModifier);
    Chosen = F->ListViewTask->currentItem()->text();
    QTest::keyClick(F->ListViewTask, Qt::Key_Return);
  });
  Service.ExecuteTaskMenu();
  ASSERT_FALSE(Chosen.isEmpty());
  EXPECT_TRUE(WaitFor([&] {
    TForm *A = Main->ActiveMDIChild();
    auto *H = A ? dynamic_cast<TDKFormHeader *>(A->TComponent::FindComponent(QStringLiteral("DKFormHeader1"))) : nullptr;
    return H && H->Title() == Chosen;
  })) << Chosen.toStdString();
}

// --- The tab strip.

class TabStrip : public MainWindow {
protected:
  void SetUp() override {
    MainWindow::SetUp();
    Tabs = new TDkChromeTabs(Main.get());
    Tabs->SetName(QStringLiteral("DkSmartTabs1"));
    Tabs->SetParent(Main.get());
    Tabs->SetAlign(alTop);
    Tabs->SetHeight(27);
    // Finished as the main form finishes its components.
    Tabs->BeginLoading();
    Tabs->EndLoading();
    Testing::Settle();
  }
  // Opens a form through the open-form routine, with the strip as its tab bar.
  template <class T> T *Open(TForm *&AVar) {
    static const TFormClass C = FormClassOf<T>(T::Class());
    Genel->FormGoster(C, AVar, true, false, {}, {}, Tabs);
    Testing::Settle();
    return dynamic_cast<T *>(AVar);
  }
  QStringList Captions() const {
    QStringList L;
    for (int I = 0; I < Tabs->count(); ++I)
      L << Tabs->tabText(I);
    return L;
  }
  QPoint TabCentre(int AIndex) const { return Tabs->tabRect(AIndex).center(); }
  TDkChromeTabs *Tabs = nullptr;
};

class TRezKartF : public TOrnekF {
public:
  explicit TRezKartF(TComponent *AOwner) : TOrnekF(AOwner, QStringLiteral("K_RezKF"), QStringLiteral("Rezervasyon Kartı")) {
    OnClose = [this](TObject *, TCloseAction &A) { A = Kapanmaz ? caNone : caFree; };
  }
  static QString Class() { return QStringLiteral("TK_RezKF"); }
  QString ClassName() const override { return Class(); }
  bool Kapanmaz = false;
};

class TCariKartF : public TOrnekF {
public:
  explicit TCariKartF(TComponent *AOwner) : TOrnekF(AOwner, QStringLiteral("K_CariF"), QStringLiteral("Cari Kart")) {
    OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  }
  static QString Class() { return QStringLiteral("TK_CariF"); }
  QString ClassName() const override { return Class(); }
};

class TNotlarF : public TOrnekF {
public:
  explicit TNotlarF(TComponent *AOwner) : TOrnekF(AOwner, QStringLiteral("F_NotlarF"), QStringLiteral("Notlar"), false) {
    OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  }
  static QString Class() { return QStringLiteral("TF_NotlarF"); }
  QString ClassName() const override { return Class(); }
};

TEST_F(TabStrip, EveryShownFormGetsOneTabAndAClickActivatesIt) {
  TForm *VRez = nullptr, *VCari = nullptr, *VNot = nullptr;
  auto *Rez = Open<TRezKartF>(VRez);
  auto *Cari = Open<TCariKartF>(VCari);
  auto *Notlar = Open<TNotlarF>(VNot);
  ASSERT_TRUE(Rez && Cari && Notlar);
  // The header's title; a form without header: its caption when the tab is made (which the
  // open-form routine has just emptied).
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Rezervasyon Kartı"), QStringLiteral("Cari Kart"), QString()}));
  EXPECT_EQ(Tabs->currentIndex(), 2);
  EXPECT_EQ(Tabs->TabObject(0), Rez);
  // Shown again: the open form is brought forward, no second tab.
  Open<TRezKartF>(VRez);
  EXPECT_EQ(Tabs->count(), 3);
  EXPECT_TRUE(WaitFor([&] { return Main->ActiveMDIChild() == Rez; }));
  EXPECT_EQ(Tabs->currentIndex(), 0);

  // A click on a tab brings its form to the front.
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, TabCentre(1));
  EXPECT_TRUE(WaitFor([&] { return Main->ActiveMDIChild() == Cari; }));
  EXPECT_EQ(Tabs->currentIndex(), 1);
  // Another way of activating a form selects its tab.
  Activate(Notlar);
  EXPECT_EQ(Tabs->currentIndex(), 2);
  // A new header title renames the tab at once; showing again takes the caption.
  Cari->Header->SetTitle(QStringLiteral("Cari Kart (Düzenleme)"));
  Notlar->SetCaption(QStringLiteral("Notlar"));
  Notlar->Hide();
  Notlar->Show();
  Testing::Settle();
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Rezervasyon Kartı"), QStringLiteral("Cari Kart (Düzenleme)"),
                                     QStringLiteral("Notlar")}));
  QPixmap Shot = Main->grab();
  EXPECT_FALSE(Testing::SaveScreenshot(Shot, QStringLiteral("tab_strip.png")).isEmpty());
}

TEST_F(TabStrip, TabsGoWithTheirFormsAndARefusedCloseKeepsIt) {
  TForm *VRez = nullptr, *VCari = nullptr, *VNot = nullptr;
  auto *Rez = Open<TRezKartF>(VRez);
  QPointer<TCariKartF> Cari = Open<TCariKartF>(VCari);
  QPointer<TNotlarF> Notlar = Open<TNotlarF>(VNot);
  ASSERT_EQ(Tabs->count(), 3);

  // The close cross asks the form; one that refuses keeps its tab.
  Rez->Kapanmaz = true;
  emit Tabs->tabCloseRequested(0);
  Testing::Settle();
  EXPECT_EQ(Tabs->count(), 3);
  EXPECT_EQ(Tabs->TabObject(0), Rez);
  // One that closes takes its tab with it.
  emit Tabs->tabCloseRequested(1);
  EXPECT_TRUE(WaitFor([&] { return Cari.isNull(); }));
  EXPECT_EQ(Tabs->count(), 2);
  EXPECT_EQ(Tabs->FindTab(Notlar), 1);
  // A middle click with a key held does nothing; a plain one closes.
  QTest::mouseClick(Tabs, Qt::MiddleButton, Qt::ControlModifier, TabCentre(1));
  Testing::Settle();
  EXPECT_FALSE(Notlar.isNull());
  QTest::mouseClick(Tabs, Qt::MiddleButton, {}, TabCentre(1));
  EXPECT_TRUE(WaitFor([&] { return Notlar.isNull(); }));
  EXPECT_EQ(Tabs->count(), 1);

  // A minimised form is restored from its tab.
  TForm *VCari2 = nullptr;
  auto *Cari2 = Open<TCariKartF>(VCari2);
  Cari2->SetWindowState(wsMinimized);
  Testing::Settle();
  Activate(Rez);
  ASSERT_EQ(Tabs->currentIndex(), 0);
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, TabCentre(1));
  EXPECT_TRUE(WaitFor([&] { return Cari2->WindowState() == wsNormal; }));

  // A form freed without closing leaves no tab behind.
  delete Cari2;
  Testing::Settle();
  EXPECT_EQ(Tabs->count(), 1);
  Rez->Kapanmaz = false;
}

// A form that closes with the action it is given.
class TEylemF : public TOrnekF {
public:
  explicit TEylemF(TComponent *AOwner) : TOrnekF(AOwner, QStringLiteral("K_EylemF"), QStringLiteral("Eylem")) {
    OnClose = [this](TObject *, TCloseAction &A) { A = Eylem; };
  }
  static QString Class() { return QStringLiteral("TK_EylemF"); }
  QString ClassName() const override { return Class(); }
  TCloseAction Eylem = caFree;
};

TEST_F(TabStrip, EveryCloseThatGoesAheadTakesTheTab) {
  for (TCloseAction Action : {caHide, caMinimize, caFree}) {
    SCOPED_TRACE(static_cast<int>(Action));
    TForm *V = nullptr;
    QPointer<TEylemF> F = Open<TEylemF>(V);
    ASSERT_TRUE(F);
    F->Eylem = Action;
    ASSERT_EQ(Tabs->FindTab(F), 0);
    QTest::mouseClick(Tabs, Qt::MiddleButton, {}, TabCentre(0));
    EXPECT_TRUE(WaitFor([&] { return Tabs->count() == 0; }));
    if (Action == caFree) {
      EXPECT_TRUE(WaitFor([&] { return F.isNull(); }));
    } else {
      // The form lives on, hidden or minimised, without its tab.
      ASSERT_FALSE(F.isNull());
      EXPECT_TRUE(Action == caHide ? !F->isVisible() : F->WindowState() == wsMinimized);
      delete F.data();
      Testing::Settle();
    }
  }
}

TEST_F(TabStrip, AFormWithoutHeaderKeepsItsCaptionUntilShownAgain) {
  TForm *VNot = nullptr;
  auto *Notlar = Open<TNotlarF>(VNot);
  ASSERT_TRUE(Notlar);
  Notlar->SetCaption(QStringLiteral("Notlarım"));
  Testing::Settle();
  EXPECT_EQ(Captions(), QStringList{QString()});
  Notlar->Hide();
  Notlar->Show();
  Testing::Settle();
  EXPECT_EQ(Captions(), QStringList{QStringLiteral("Notlarım")});
}

TEST_F(TabStrip, ActivatingFromTheWindowMenuSelectsTheTabAndPostsNothing) {
  TForm *VRez = nullptr, *VCari = nullptr;
  auto *Rez = Open<TRezKartF>(VRez);
  auto *Cari = Open<TCariKartF>(VCari);
  ASSERT_TRUE(Rez && Cari);
  ASSERT_EQ(Tabs->currentIndex(), 1);
  int Posted = 0;
  Application->OnMessage = [&](TMessage &M, bool &) {
    if (M.Msg == WM_MDIACTIVATE || M.Msg == WM_MDIRESTORE)
      ++Posted;
  };
  // The window menu activates the child on the MDI client directly.
  Main->MDIClient()->setActiveSubWindow(Rez->MDIWindow());
  EXPECT_TRUE(WaitFor([&] { return Tabs->currentIndex() == 0; }));
  Testing::Settle();
  Application->OnMessage = nullptr;
  EXPECT_EQ(Posted, 0);
  EXPECT_EQ(Main->ActiveMDIChild(), Rez);
  Rez->Kapanmaz = false;
}

TEST_F(TabStrip, AMiddleClickWithAKeyOrAnotherButtonClosesNothing) {
  TForm *VCari = nullptr;
  QPointer<TCariKartF> Cari = Open<TCariKartF>(VCari);
  ASSERT_TRUE(Cari);
  for (Qt::KeyboardModifier M : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
    QTest::mouseClick(Tabs, Qt::MiddleButton, M, TabCentre(0));
    Testing::Settle();
    EXPECT_FALSE(Cari.isNull()) << M;
  }
  // Held together with the left button.
  QTest::mousePress(Tabs, Qt::LeftButton, {}, TabCentre(0));
  QTest::mousePress(Tabs, Qt::MiddleButton, {}, TabCentre(0));
  QTest::mouseRelease(Tabs, Qt::MiddleButton, {}, TabCentre(0));
  QTest::mouseRelease(Tabs, Qt::LeftButton, {}, TabCentre(0));
  Testing::Settle();
  EXPECT_FALSE(Cari.isNull());
  EXPECT_EQ(Tabs->count(), 1);
}

// --- The main menu's shortcuts through the strip.

class StripShortCuts : public TabStrip {
protected:
  void SetUp() override {
    TabStrip::SetUp();
    // Dosya > Kayıt (Ctrl+K); Dosya > Eski (disabled) > Derin (F5); Gizli (Ctrl+G, hidden);
    // Kapalı (Ctrl+D, disabled); Boş (Ctrl+B, no handler); Gizli Üst (hidden) > Alt (F6).
    auto Item = [&](TMenuItem *AParent, const QString &ACaption, const QString &AKey, bool AClick = true) {
      auto *I = new TMenuItem(&Menu);
      I->SetCaption(ACaption);
      if (!AKey.isEmpty())
        I->SetShortCut(TextToShortCut(AKey));
      if (AClick)
        I->OnClick = [this, I](TObject *S) {
          EXPECT_EQ(S, I);
          Runs << I->Caption();
        };
      AParent->Add(I);
      return I;
    };
    TMenuItem *Dosya = Item(Menu.Items(), QStringLiteral("Dosya"), {});
    Item(Dosya, QStringLiteral("Kayıt"), QStringLiteral("Ctrl+K"));
    TMenuItem *Eski = Item(Dosya, QStringLiteral("Eski"), {});
    Eski->SetEnabled(false);
    Item(Eski, QStringLiteral("Derin"), QStringLiteral("F5"));
    Item(Menu.Items(), QStringLiteral("Gizli"), QStringLiteral("Ctrl+G"))->SetVisible(false);
    Item(Menu.Items(), QStringLiteral("Kapalı"), QStringLiteral("Ctrl+D"))->SetEnabled(false);
    Item(Menu.Items(), QStringLiteral("Boş"), QStringLiteral("Ctrl+B"), false);
    TMenuItem *GizliUst = Item(Menu.Items(), QStringLiteral("Gizli Üst"), {});
    GizliUst->SetVisible(false);
    Item(GizliUst, QStringLiteral("Alt"), QStringLiteral("F6"));
    Tabs->SetMainMenu(&Menu);
    Rez = Open<TRezKartF>(VRez);
    Edit = new TEdit(Rez);
    Edit->SetParent(Rez);
    Edit->SetBounds(10, 80, 120, 22);
    Edit->SetFocus();
    Testing::Settle();
  }
  void TearDown() override {
    delete Tabs;
    TabStrip::TearDown();
  }
  TMainMenu Menu;
  QStringList Runs;
  TForm *VRez = nullptr;
  TRezKartF *Rez = nullptr;
  TEdit *Edit = nullptr;
};

TEST_F(StripShortCuts, WithoutMenuBarTheItemsRunOnceAtAnyDepth) {
  ASSERT_TRUE(Tabs->ShortCutHooked());
  struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    QStringList Expected;
  } Cases[] = {
      {Qt::Key_K, Qt::ControlModifier, {QStringLiteral("Kayıt")}},
      // Below a disabled item.
      {Qt::Key_F5, Qt::NoModifier, {QStringLiteral("Derin")}},
      // Below a hidden item: its sub-items are searched as a disabled item's are.
      {Qt::Key_F6, Qt::NoModifier, {QStringLiteral("Alt")}},
      // Hidden, disabled, no handler, no shortcut at all.
      {Qt::Key_G, Qt::ControlModifier, {}},
      {Qt::Key_D, Qt::ControlModifier, {}},
      {Qt::Key_B, Qt::ControlModifier, {}},
      {Qt::Key_K, Qt::AltModifier, {}},
  };
  for (const auto &C : Cases) {
    Runs.clear();
    QTest::keyClick(Edit, C.Key, C.Mods);
    Testing::Settle();
    EXPECT_EQ(Runs, C.Expected) << QTest::toString(C.Key);
  }
  // A matching item without handler takes the key all the same: the edit never sees it.
  Edit->SetText(QString());
  QTest::keyClick(Edit, Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(Edit, Qt::Key_X);
  EXPECT_EQ(Edit->Text(), QStringLiteral("x"));
}

TEST_F(StripShortCuts, WithTheMenuBarOrAModalFormTheStripRunsNothing) {
  // The menu bar runs the shortcut itself; the strip adds no second run.
  Main->SetMenu(&Menu);
  Testing::Settle();
  Edit->SetFocus();
  QTest::keyClick(Edit, Qt::Key_K, Qt::ControlModifier);
  Testing::Settle();
  EXPECT_EQ(Runs, QStringList{QStringLiteral("Kayıt")});
  Main->SetMenu(nullptr);
  Testing::Settle();

  Runs.clear();
  bool Shown = false;
  WhenModal<TForm>([&](TForm *F) {
    Shown = true;
    QTest::keyClick(F, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(F, Qt::Key_F5);
    Testing::Settle();
    F->SetModalResult(mrCancel);
  });
  std::unique_ptr<TForm> Modal(CreateForm<TForm>(nullptr));
  Modal->resize(200, 100);
  Modal->ShowModal();
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(Runs.isEmpty()) << Runs.join(',').toStdString();
}

TEST_F(StripShortCuts, ThePreviousHandlerRunsFirstAndComesBack) {
  // A strip that hooks in after a handler was in place.
  delete Tabs;
  QStringList Order;
  Application->OnShortCut = [&](TWMKey &, bool &) { Order << QStringLiteral("önceki"); };
  Tabs = new TDkChromeTabs(Main.get());
  Tabs->SetMainMenu(&Menu);
  Tabs->BeginLoading();
  Tabs->EndLoading();
  Menu.Items()->Items(0)->Items(0)->OnClick = [&](TObject *) { Order << QStringLiteral("Kayıt"); };
  QTest::keyClick(Edit, Qt::Key_K, Qt::ControlModifier);
  Testing::Settle();
  EXPECT_EQ(Order, (QStringList{QStringLiteral("önceki"), QStringLiteral("Kayıt")}));
  // Gone, it gives the handler back.
  delete Tabs;
  Tabs = nullptr;
  Order.clear();
  TWMKey Key;
  Key.CharCode = 'K';
  Key.Shift = ssCtrl;
  EXPECT_FALSE(Application->IsShortCut(Key));
  EXPECT_EQ(Order, QStringList{QStringLiteral("önceki")});
  Application->OnShortCut = nullptr;
}

// --- The shortcut service.

class TKisayolCubuguF : public TForm {
public:
  explicit TKisayolCubuguF(TComponent *AOwner) : TForm(AOwner) {
    OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  }
};

TEST_F(MainWindow, TheMenuTypeSwitchClosesTheShortcutBars) {
  TImageList Images;
  TMainMenu Menu;
  TDkProjeKisayolForm DkPKF;
  DkPKF.SetName(QStringLiteral("DkPKF"));
  DkPKF.SetComponent(Genel.get(), &Images, 0, 2, &Menu, nullptr);
  EXPECT_EQ(DkPKF.DkGenel(), Genel.get());
  EXPECT_EQ(DkPKF.MainMenu(), &Menu);
  EXPECT_EQ(DkPKF.IconKapatIndex, 0);
  EXPECT_EQ(DkPKF.KisayolImageIndex, 2);
  EXPECT_EQ(DkPKF.BenimMenumItem(), nullptr);

  QPointer<TForm> Bar = CreateForm<TKisayolCubuguF>(nullptr);
  Bar->Show();
  DkPKF.K_KisayolCubugu2F = Bar;
  TDkStorage Ayar;
  Ayar.SetFileName(Testing::Home() + QStringLiteral("ayar.ini"));
  Ayar.SetStoredValue(QStringLiteral("MENU_TIPI"), 1);
  Genel->KisayolCubuguDegistir(&Ayar, &DkPKF, nullptr, nullptr, QStringLiteral("MENU_TIPI"));
  EXPECT_TRUE(WaitFor([&] { return Bar.isNull(); }));
  EXPECT_EQ(Ayar.GetStoredValue(QStringLiteral("MENU_TIPI")).toInt(), 2);
  // The field of a form that is gone is forgotten.
  Genel->KisayolCubuguDegistir(&Ayar, &DkPKF, nullptr, nullptr, QStringLiteral("MENU_TIPI"));
  EXPECT_EQ(DkPKF.K_KisayolCubugu2F, nullptr);
  EXPECT_EQ(DkPKF.K_KisayolCubuguDesk2F, nullptr);
}

// --- The menu search.

TEST(MenuSearch, TheSearchFormIsMadeOnceAndShowsItsSettingsButtonWithASettingsEvent) {
  TDkGenelCmp G;
  TGenelArama::AramaKisayolOlustur(&G);
  TK_PGMenuAramaF *F = TGenelArama::Form();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->DkGenel(), &G);
  EXPECT_EQ(F->EditGenelMenuArama->ButtonWidth(), 0);
  EXPECT_FALSE(F->isVisible());

  TObject *SettingsSender = nullptr;
  TGenelArama::AramaKisayolOlustur(&G, {}, {}, [&](TObject *S) { SettingsSender = S; });
  EXPECT_EQ(TGenelArama::Form(), F);
  EXPECT_GT(F->EditGenelMenuArama->ButtonWidth(), 0);
  F->EditGenelMenuArama->ButtonClick();
  EXPECT_EQ(SettingsSender, F);
  // The core component it kept may go first.
  TGenelArama::AramaKisayolOlustur(nullptr);
  EXPECT_EQ(F->DkGenel(), nullptr);
  EXPECT_EQ(F->EditGenelMenuArama->ButtonWidth(), 0);
}

} // namespace
