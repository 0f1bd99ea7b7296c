// The open-form routine: reuse of open instances, the window messages it sends and posts,
// the header title and caption, tab-sheet accelerators, record navigation captions, the
// filter button of list forms, the rights check, the creation timing table, a card and a
// list rendered inside the MDI host, and what the walk over a form's components prepares
// (shortcuts, navigators, grids, tab sheets, combo boxes, data-aware labels, collation)
// and the tab bar of open forms.
#include "dklib/controls/DkFFormExtPopupU.h"
#include "dklib/controls/DkFormBaseU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/controls/DkInputMenuU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkTempDataU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "testing/Screenshot.h"

#include "testing/EventLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace DKRXDBGrid;
using namespace DkGenel;

// An edit that publishes the collation its filter uses.
class TCollateEdit : public TEdit {
  Q_OBJECT
  Q_PROPERTY(QString F_Collate READ F_Collate WRITE SetF_Collate)
public:
  using TEdit::TEdit;
  QString F_Collate() const { return FCollate; }
  void SetF_Collate(const QString &AValue) { FCollate = AValue; }

private:
  QString FCollate;
};

namespace {

using Testing::WaitFor;

// Several rounds, because a handler run in one round may post a message that is delivered only in
// a later one.
void Pump() {
  for (int I = 0; I < 5; ++I)
    QCoreApplication::processEvents();
}

// Remembers the library's messages it receives, and whether FormGoster had returned.
struct TMessageLog {
  // Message numbers in order of arrival, with 100000 added to those that came after FormGoster had
  // returned. WParams holds the matching parameter at the same index.
  QList<UINT> Messages;
  QList<WPARAM> WParams;
};

// Shared by the handlers of all the forms. SetUp and Open set it to false before a form is opened,
// and Open sets it to true right after the call.
bool GosterReturned = false;

// The handlers keep a bare pointer to Log. The forms here pass their own member, so the log lives
// as long as the form that receives the messages.
void Listen(TForm *F, TMessageLog *Log) {
  for (UINT M : {WM_DEFAULTAYARYUKLE, WM_DATASETLOCATE, WM_OZELISLEMLER})
    F->SetMessageHandler(M, [Log, M](TMessage &Msg) {
      // A message sent during the call keeps its number, while a posted one is handled after the
      // return and gets 100000 added. One list thus shows both the order and the way of delivery.
      Log->Messages.append(GosterReturned ? M + 100000 : M);
      Log->WParams.append(Msg.WParam);
    });
}

// A record card with a header, two pages and the record navigation buttons.
class TOrnekKartF : public TDkFormBaseKytF {
public:
  explicit TOrnekKartF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
    SetName(QStringLiteral("K_OrnekKartF"));
    resize(420, 260);
    Header = new TDKFormHeader(this);
    Header->SetName(QStringLiteral("DKFormHeader1"));
    Header->SetParent(this);
    Header->SetTitle(QStringLiteral("Örnek Kart"));
    Pages = new TPageControl(this);
    Pages->SetParent(this);
    Pages->SetAlign(alClient);
    for (const char *C : {"Genel", "Adres", "Ayrıntı"}) {
      auto *T = new TTabSheet(this);
      T->SetPageControl(Pages);
      T->SetCaption(QString::fromUtf8(C));
      Sheets.append(T);
    }
    Edit = new TEdit(this);
    Edit->SetName(QStringLiteral("EditAdi"));
    Edit->SetParent(Sheets[0]);
    Edit->SetBounds(10, 10, 200, 22);
    Edit->SetText(QStringLiteral("Ayşe Yılmaz"));
    First = new TButton(this);
    First->SetName(QStringLiteral("BtnFirst"));
    First->SetParent(Sheets[0]);
    // The widths of the two buttons differ on purpose: 100 pixels leave room for a navigation
    // caption, the 60 pixels of BtnLast do not.
    First->SetBounds(10, 40, 100, 24);
    Last = new TButton(this);
    Last->SetName(QStringLiteral("BtnLast"));
    Last->SetParent(Sheets[0]);
    Last->SetBounds(120, 40, 60, 24);
    // Installed in the constructor, so the handlers are in place before FormGoster sends its first
    // message to the form.
    Listen(this, &Log);
  }
  QString ClassName() const override { return QStringLiteral("TK_OrnekKartF"); }
  TDKFormHeader *Header;
  TPageControl *Pages;
  QList<TTabSheet *> Sheets;
  TEdit *Edit;
  TButton *First, *Last;
  TMessageLog Log;
};

// A list form with a header, a status bar and the form's action list.
class TOrnekListeF : public TDkFormBaseF {
public:
  // The name is a parameter so that a derived form can take over the same controls under a card's
  // name.
  explicit TOrnekListeF(TComponent *AOwner, const QString &AName = QStringLiteral("F_OrnekListeF"))
      : TDkFormBaseF(AOwner) {
    SetName(AName);
    resize(480, 300);
    Header = new TDKFormHeader(this);
    Header->SetName(QStringLiteral("DkFormHeader1"));
    Header->SetParent(this);
    Header->SetTitle(QStringLiteral("Cari Listesi"));
    Bar = new TStatusBar(this);
    Bar->SetParent(this);
    Actions = new TActionList(this);
    Actions->SetName(QStringLiteral("ActionKS"));
    Listen(this, &Log);
  }
  QString ClassName() const override { return QStringLiteral("TF_OrnekListeF"); }
  TDKFormHeader *Header;
  TStatusBar *Bar;
  TActionList *Actions;
  TMessageLog Log;
};

// Has the status bar and action list of the list form and differs only in its name and class name.
// It shows that these, not the controls, keep a card from getting the filter button.
class TOrnekKartAdiF : public TOrnekListeF {
public:
  explicit TOrnekKartAdiF(TComponent *AOwner) : TOrnekListeF(AOwner, QStringLiteral("K_CariF")) {}
  QString ClassName() const override { return QStringLiteral("TK_CariF"); }
};

// One shared descriptor per form class, used both for opening a form and for looking up its open
// instances.
const TFormClass &KartClass() {
  static const TFormClass C = FormClassOf<TOrnekKartF>(QStringLiteral("TK_OrnekKartF"));
  return C;
}
const TFormClass &ListeClass() {
  static const TFormClass C = FormClassOf<TOrnekListeF>(QStringLiteral("TF_OrnekListeF"));
  return C;
}

// The steps reported by FormGoster in the order they came. SetUp empties the list, and a test that
// opens a form twice clears it in between.
QList<TStepState> gSteps;
void RecordStep(TForm *, TStepState AStep) { gSteps.append(AStep); }

// Gives each test a shown MDI main form and its own TDkGenelCmp, so that no open instance is left
// over from another test.
class FormGoster : public ::testing::Test {
protected:
  void SetUp() override {
    GosterReturned = false;
    gSteps.clear();
    Main.reset(CreateForm<TForm>(nullptr));
    Main->resize(900, 560);
    Main->SetFormStyle(fsMDIForm);
    // The host has to be an MDI form and known to Application before a test opens its first child.
    Application->SetMainForm(Main.get());
    Main->Show();
    Genel = std::make_unique<TDkGenelCmp>();
  }
  // Application drops its pointer before the main form is destroyed, and the component goes before
  // the forms it worked on. The last Pump handles what the destruction left in the queue.
  void TearDown() override {
    Application->SetMainForm(nullptr);
    Genel.reset();
    Main.reset();
    Pump();
  }
  // Opens through FormGoster, marking when it returned.
  template <class T>
  T *Open(const TFormClass &AClass, TForm *&AVar, bool AMulti, std::int16_t ACode, TDkFFormExtPopup *APopup = nullptr) {
    GosterReturned = false;
    // No owner: several instances of one form share its name; the MDI host frees them.
    Genel->FormGoster(AClass, AVar, true, AMulti, {}, {}, nullptr, false, false, APopup, ACode, false, nullptr,
                      RecordStep);
    GosterReturned = true;
    // Gives null when FormGoster left the variable null or the form is of another type, so a test
    // can check the result with one comparison.
    return dynamic_cast<T *>(AVar);
  }
  std::unique_ptr<TForm> Main;
  std::unique_ptr<TDkGenelCmp> Genel;
};

TEST_F(FormGoster, DefaultsAreSentBeforeItReturnsAndSpecialWorkIsPostedAfter) {
  TForm *Var = nullptr;
  auto *F = Open<TOrnekKartF>(KartClass(), Var, false, -2);
  ASSERT_NE(F, nullptr);
  // Checked before any event is processed: the defaults message must already have arrived, and the
  // special-work message must not.
  EXPECT_EQ(F->Log.Messages, QList<UINT>({WM_DEFAULTAYARYUKLE}));
  Pump();
  // The second entry carries the 100000 mark, which proves that it was delivered after FormGoster
  // had returned.
  EXPECT_EQ(F->Log.Messages, QList<UINT>({WM_DEFAULTAYARYUKLE, WM_OZELISLEMLER + 100000}));
  EXPECT_EQ(F->Log.WParams, QList<WPARAM>({0, 0}));
  EXPECT_EQ(F->FormStyle(), fsMDIChild);
  EXPECT_EQ(Main->MDIChildCount(), 1);
  EXPECT_EQ(gSteps, QList<TStepState>({ssBeforeCreate, ssAfterCreate, ssLoaded, ssCompleted}));
}

TEST_F(FormGoster, EditBoxesGetTheProgramsContextMenu) {
  TForm *V = nullptr;
  auto *K = Open<TOrnekKartF>(KartClass(), V, false, -2);
  ASSERT_NE(K, nullptr);
  ASSERT_NE(TCustomContextMenu::MenuForm(), nullptr);
  // The edit has no popup menu of its own in the constructor, so the one found here was assigned
  // while the form was being opened.
  EXPECT_EQ(K->Edit->PopupMenu(), TCustomContextMenu::MenuForm()->CustomPopupMenu);
}

TEST_F(FormGoster, WithoutMultiCreateTheOpenInstanceIsReusedAndToldToLocate) {
  TForm *Var = nullptr;
  auto *F = Open<TOrnekKartF>(KartClass(), Var, false, -2);
  Pump();
  // Both logs are emptied after the first opening has settled, so what they hold from here on
  // belongs to the second call.
  F->Log.Messages.clear();
  gSteps.clear();
  TForm *Again = Open<TOrnekKartF>(KartClass(), Var, false, -2);
  EXPECT_EQ(Again, F);
  EXPECT_EQ(Main->MDIChildCount(), 1);
  EXPECT_TRUE(F->Log.Messages.isEmpty()); // posted, not sent
  Pump();
  EXPECT_EQ(F->Log.Messages, QList<UINT>({WM_DATASETLOCATE + 100000}));
  // The creation and loading steps are missing because no form was built. Only the final step is
  // reported for a reused instance.
  EXPECT_EQ(gSteps, QList<TStepState>({ssCompleted}));
}

TEST_F(FormGoster, AMinimisedInstanceIsRestoredWhenShownAgain) {
  TForm *Var = nullptr;
  auto *F = Open<TOrnekKartF>(KartClass(), Var, false, -2);
  Pump();
  F->SetWindowState(wsMinimized);
  Pump();
  ASSERT_EQ(F->WindowState(), wsMinimized);
  Open<TOrnekKartF>(KartClass(), Var, false, -2);
  EXPECT_EQ(F->WindowState(), wsMinimized); // the restore is posted
  Pump();
  EXPECT_EQ(F->WindowState(), wsNormal);
  // The locate message must come last, so it reaches the form after the restore has been dealt
  // with.
  EXPECT_EQ(F->Log.Messages.back(), WM_DATASETLOCATE + 100000);
}

// Runs as the step callback. ssLoaded comes after the form's construction and before ssCompleted,
// so the icon is already gone when the form is finished and shown.
void DropMaximiseIcon(TForm *AForm, TStepState AStep) {
  if (AStep == ssLoaded)
    AForm->SetBorderIcons(biSystemMenu | biMinimize);
}

// The list is maximised first and the card is then opened without its maximise icon. Both must end
// up wsNormal, otherwise the card would take over the maximised state of the child before it.
TEST_F(FormGoster, AFormWithoutMaximiseIconRestoresTheMaximisedChildFirst) {
  TForm *VL = nullptr, *VK = nullptr;
  auto *L = Open<TOrnekListeF>(ListeClass(), VL, false, -2);
  L->SetWindowState(wsMaximized);
  Pump();
  ASSERT_EQ(L->WindowState(), wsMaximized);
  Genel->FormGoster(KartClass(), VK, true, false, {}, {}, nullptr, false, false, nullptr, -2, false, nullptr,
                    DropMaximiseIcon);
  Pump();
  EXPECT_EQ(L->WindowState(), wsNormal);
  EXPECT_EQ(VK->WindowState(), wsNormal);
  // The state is also checked on the MDI window around the form, since the form's own WindowState
  // could say normal while its frame is still maximised.
  EXPECT_FALSE(VK->MDIWindow()->isMaximized());
}

TEST_F(FormGoster, TheRecordCountActionAndTheTriggersFollowTheSettings) {
  // The action is looked for by its name, KAYIT_SAYISI. It belongs to the form's action list and
  // starts out visible and enabled.
  struct TWithCount : public TOrnekListeF {
    explicit TWithCount(TComponent *AOwner) : TOrnekListeF(AOwner) {
      Count = new TAction(this);
      Count->SetName(QStringLiteral("KAYIT_SAYISI"));
      Count->SetActionList(Actions);
    }
    TAction *Count;
  };
  QList<TObject *> Created, PerComponent;
  Genel->AfterFormCreateTrigger = [&](TObject *F) { Created.append(F); };
  Genel->AfterFormComponentCreateTrigger = [&](TObject *F) { PerComponent.append(F); };
  TForm *V = nullptr;
  // The eighth argument is true here, and the count action ends up hidden and disabled. The second
  // opening passes false and the action stays visible.
  Genel->FormGoster(FormClassOf<TWithCount>(QStringLiteral("TF_SayacliF")), V, true, false, {}, {}, nullptr, true);
  auto *F = dynamic_cast<TWithCount *>(V);
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->Count->Visible());
  EXPECT_FALSE(F->Count->Enabled());
  EXPECT_EQ(Created, QList<TObject *>({F}));
  ASSERT_FALSE(PerComponent.isEmpty());
  // The per-component trigger gets the form as its argument on each call, not the component it was
  // called for. The count of F therefore equals the length of the list.
  EXPECT_EQ(PerComponent.count(F), PerComponent.size());
  TForm *V2 = nullptr;
  Genel->FormGoster(FormClassOf<TWithCount>(QStringLiteral("TF_SayacliF")), V2, true, true, {}, {}, nullptr, false,
                    false, nullptr, -1);
  EXPECT_TRUE(dynamic_cast<TWithCount *>(V2)->Count->Visible());
}

TEST_F(FormGoster, MultiCreateWithMinusOneNumbersTheTitle) {
  TForm *Var1 = nullptr;
  auto *F1 = Open<TOrnekKartF>(KartClass(), Var1, true, -1);
  EXPECT_EQ(F1->Header->Title(), QStringLiteral("Örnek Kart (1)"));
  // The variable already points to the first form. With multi-create and code -1 it is still
  // replaced by a new instance, and that one gets the next number.
  TForm *Var2 = F1;
  auto *F2 = Open<TOrnekKartF>(KartClass(), Var2, true, -1);
  ASSERT_NE(F2, F1);
  EXPECT_EQ(F2->Header->Title(), QStringLiteral("Örnek Kart (2)"));
  // The caption is taken from the numbered title, so the two windows can be told apart by their
  // captions too.
  EXPECT_EQ(F2->Caption(), QStringLiteral("Örnek Kart (2)"));
  EXPECT_EQ(Main->MDIChildCount(), 2);
}

// With multi-create on, codes 3 and 5 give two instances of one class. Asking again for either
// code returns the form that carries it, and the child count stays at 2.
TEST_F(FormGoster, AStateCodeReusesOnlyTheInstanceWithThatCode) {
  TForm *V3 = nullptr, *V5 = nullptr;
  auto *F3 = Open<TOrnekListeF>(ListeClass(), V3, true, 3);
  auto *F5 = Open<TOrnekListeF>(ListeClass(), V5, true, 5);
  ASSERT_NE(F3, F5);
  EXPECT_EQ(F3->FormDurumKodu(), 3);
  EXPECT_EQ(F5->FormDurumKodu(), 5);
  // Cleared before each lookup, so the form must be found by its class and code and not through
  // the caller's variable.
  TForm *V = nullptr;
  EXPECT_EQ(Open<TOrnekListeF>(ListeClass(), V, true, 5), F5);
  V = nullptr;
  EXPECT_EQ(Open<TOrnekListeF>(ListeClass(), V, true, 3), F3);
  EXPECT_EQ(Main->MDIChildCount(), 2);
  // Both parts have to match: no list carries code 7, and code 5 belongs to a list and not to a
  // card.
  EXPECT_EQ(Genel->FindFormClass(ListeClass(), 7), nullptr);
  EXPECT_EQ(Genel->FindFormClass(KartClass(), 5), nullptr);
}

TEST_F(FormGoster, ListFormsGetTheFilterButtonAndCtrlGCardsDoNot) {
  TDkFFormExtPopup Popup;
  new TMenuItem(Popup.PopupMenu()->Items());
  TForm *V = nullptr;
  auto *L = Open<TOrnekListeF>(ListeClass(), V, false, -2, &Popup);
  auto *Btn = dynamic_cast<TButton *>(L->TComponent::FindComponent(QStringLiteral("Button_FiltreKaydet")));
  ASSERT_NE(Btn, nullptr);
  EXPECT_EQ(Btn->Caption(), QStringLiteral("Filtreleme Seçenekleri"));
  EXPECT_EQ(Btn->toolTip(), QStringLiteral("Filtreleme Seçenekleri (Ctrl+G)"));
  EXPECT_EQ(Btn->Parent(), L->Bar);
  EXPECT_EQ(Btn->Width(), 180);
  // It stays 20 pixels from the bar's right edge as the list is narrowed or widened.
  for (int W : {420, 900}) {
    L->SetWidth(W);
    QCoreApplication::processEvents();
    // The button is 180 pixels wide and keeps a gap of 20, together 200. On a bar of 420 pixels it
    // starts at 220 and ends at 400.
    EXPECT_EQ(Btn->Left(), L->Bar->Width() - 200) << W;
  }
  ASSERT_EQ(L->Actions->ActionCount(), 1);
  TAction *A = L->Actions->Actions(0);
  EXPECT_EQ(A->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+G")));
  // Passing the shortcut to the action list runs the new action, and the popup menu has to be
  // visible afterwards.
  EXPECT_TRUE(L->Actions->IsShortCut(TextToShortCut(QStringLiteral("Ctrl+G"))));
  EXPECT_TRUE(WaitFor([&] { return Popup.PopupMenu()->QtMenu()->isVisible(); }));
  // Closed again so that the open menu does not stay in the way of the forms opened next.
  Popup.PopupMenu()->QtMenu()->hide();

  TForm *VK = nullptr;
  auto *K = Open<TOrnekKartAdiF>(FormClassOf<TOrnekKartAdiF>(QStringLiteral("TK_CariF")), VK, false, -2, &Popup);
  EXPECT_EQ(K->TComponent::FindComponent(QStringLiteral("Button_FiltreKaydet")), nullptr);
  EXPECT_EQ(K->Actions->ActionCount(), 0);

  // A list form without the popup gets no button either.
  TForm *Main2Var = nullptr;
  Genel->FormGoster(ListeClass(), Main2Var, false, true, {}, {}, nullptr, false, false, nullptr, -1);
  // This form was opened without being shown, so it is not left to the MDI host. The test owns it
  // and frees it here.
  std::unique_ptr<TForm> Hidden(Main2Var);
  EXPECT_EQ(Hidden->TComponent::FindComponent(QStringLiteral("Button_FiltreKaydet")), nullptr);
}

// The check is asked once, with the class and the state code 4. After its refusal the variable is
// still null and even ssBeforeCreate was not reported, so nothing was built that would need
// cleaning up.
TEST_F(FormGoster, ARefusingRightsCheckEndsSilently) {
  TForm *V = nullptr;
  int Asked = 0;
  std::int32_t AskedCode = 0;
  Genel->FormGoster(
      KartClass(), V, true, false,
      [&](const TFormClass &C, std::int32_t Code) {
        ++Asked;
        AskedCode = Code;
        EXPECT_EQ(C.ClassName, QStringLiteral("TK_OrnekKartF"));
        return false;
      },
      {}, nullptr, false, false, nullptr, 4, false, Main.get(), RecordStep);
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(AskedCode, 4);
  EXPECT_EQ(V, nullptr);
  EXPECT_TRUE(gSteps.isEmpty());
  EXPECT_EQ(Main->MDIChildCount(), 0);
}

TEST_F(FormGoster, HeaderCaptionTabsAndNavigatorButtonsArePrepared) {
  TObject *Assigned = nullptr;
  TForm *V = nullptr;
  // The sixth argument is a callback that receives the form's header, so the caller can work on it
  // without knowing the form's class.
  Genel->FormGoster(KartClass(), V, true, false, {}, [&](TObject *H) { Assigned = H; });
  auto *F = dynamic_cast<TOrnekKartF *>(V);
  ASSERT_NE(F, nullptr);
  // Named "DKFormHeader1", found as "DkFormHeader1".
  EXPECT_EQ(Assigned, F->Header);
  EXPECT_EQ(F->Caption(), QStringLiteral("Örnek Kart"));
  // The first caption takes G. In the other two the second character is marked, d and y, so the
  // three sheets have different keys.
  EXPECT_EQ(F->Sheets[0]->Caption(), QStringLiteral("&Genel"));
  EXPECT_EQ(F->Sheets[1]->Caption(), QStringLiteral("A&dres"));
  EXPECT_EQ(F->Sheets[2]->Caption(), QStringLiteral("A&yrıntı"));
  // The same preparation looks at the width of each button: 100 pixels are enough for the text, 60
  // are not.
  EXPECT_EQ(F->First->Caption(), QStringLiteral("İlk Kayıt"));
  EXPECT_EQ(F->Last->Caption(), QString()); // too narrow for a caption
  // The header's double click maximises and restores its form.
  ASSERT_TRUE(F->Header->OnDblClick);
  F->Header->OnDblClick(F->Header);
  EXPECT_EQ(F->WindowState(), wsMaximized);
  F->Header->OnDblClick(F->Header);
  EXPECT_EQ(F->WindowState(), wsNormal);
}

TEST_F(FormGoster, CtrlTabMovesThePagesOfTheFocusedControl) {
  TForm *V = nullptr;
  auto *F = Open<TOrnekKartF>(KartClass(), V, false, -2);
  ASSERT_TRUE(F->OnShortCut);
  // The form must be the active MDI child before a focused control is set and the key handler is
  // called.
  ASSERT_TRUE(WaitFor([&] { return Main->ActiveMDIChild() == F; }));
  F->SetActiveControl(F->Edit);
  TWMKey Key;
  Key.CharCode = VK_TAB;
  bool Handled = false;
  F->OnShortCut(Key, Handled); // Tab alone: not a page switch
  EXPECT_FALSE(Handled);
  // The same key record is used again with Ctrl added, so the modifier alone decides between
  // ignoring the key and switching the page.
  Key.Shift = TShiftState(ssCtrl);
  F->OnShortCut(Key, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(F->Pages->ActivePageIndex(), 1);
  Key.Shift = TShiftState(ssCtrl | ssShift);
  // Reset because the call before left it true, and the check below would otherwise pass without
  // the handler doing anything.
  Handled = false;
  // After the switch the edit lies on the hidden first page. The page control itself is made
  // active, and the handler must find the pages from there as well.
  F->SetActiveControl(F->Pages);
  F->OnShortCut(Key, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(F->Pages->ActivePageIndex(), 0);
  // A form without pages keeps its own handler.
  TForm *VL = nullptr;
  EXPECT_FALSE(Open<TOrnekListeF>(ListeClass(), VL, false, -2)->OnShortCut);
}

// Replaces the recording handler that the card's constructor installed. ssLoaded is early enough,
// because the defaults message is sent after that step.
void FailDefaults(TForm *AForm, TStepState AStep) {
  if (AStep == ssLoaded)
    AForm->SetMessageHandler(WM_DEFAULTAYARYUKLE, [](TMessage &) { throw Exception(QStringLiteral("ayar yok")); });
}

TEST_F(FormGoster, AFailingDefaultsHandlerReachesTheCallerWithTheFormInHand) {
  TForm *V = nullptr;
  // The message is sent and not posted, so the exception passes through FormGoster to its caller.
  // The variable is already set by then.
  EXPECT_THROW(Genel->FormGoster(KartClass(), V, true, false, {}, {}, nullptr, false, false, nullptr, -2, false,
                                 nullptr, FailDefaults),
               Exception);
  ASSERT_NE(V, nullptr);
  // The opening was cut short, so the test deletes the form itself through the variable it was
  // given.
  delete V;
}

// G and x count as used. In "Genel" the G is passed over and e is marked. In "Gg" the small g is
// still free, so case matters. A caption of one character is marked even if that character is
// used.
TEST(FormGosterAccelerators, TheFirstFreeCharacterIsMarked) {
  struct {
    const char *Caption;
    const char *Expected;
  } Cases[] = {
      {"Genel", "G&enel"},     {"Giriş", "G&iriş"},  {"Ağ", "Ağ&"},  {"ÇA", "ÇA&"},
      {"Gg", "G&g"},           {"G", "&G"},          {"x", "&x"},
  };
  QStringList Used;
  Used << QStringLiteral("G") << QStringLiteral("x");
  for (const auto &C : Cases) {
    // A copy for each case, since the function adds the character it marks to the list and would
    // otherwise change the result of the next case.
    QStringList U = Used;
    EXPECT_EQ(TDkGenelCmp::TabSheetAccelerator(QString::fromUtf8(C.Caption), U), QString::fromUtf8(C.Expected))
        << C.Caption;
  }
  // A caption of one character does not take its character.
  QStringList U;
  TDkGenelCmp::TabSheetAccelerator(QStringLiteral("K"), U);
  EXPECT_TRUE(U.isEmpty());
  // "Kasa" can still mark its K, because the single-character caption before it left the list
  // empty. This time the K is recorded.
  TDkGenelCmp::TabSheetAccelerator(QStringLiteral("Kasa"), U);
  EXPECT_EQ(U, QStringList({QStringLiteral("K")}));
}

// This lookup tells DK from Dk, unlike the search that finds the card's header during opening. A
// null form gives null instead of failing.
TEST(FormGosterFindComponent, NamesAreComparedExactly) {
  TForm F;
  auto *H = new TDKFormHeader(&F);
  H->SetName(QStringLiteral("DKFormHeader1"));
  EXPECT_EQ(TDkGenelCmp::FindComponent(&F, QStringLiteral("DKFormHeader1")), H);
  EXPECT_EQ(TDkGenelCmp::FindComponent(&F, QStringLiteral("DkFormHeader1")), nullptr);
  EXPECT_EQ(TDkGenelCmp::FindComponent(nullptr, QStringLiteral("DKFormHeader1")), nullptr);
}

// Two cards of one class are opened, but one row is expected: the table keeps a row per form class
// and not per opening.
TEST_F(FormGoster, TheCreationTimeIsLoggedPerFormClass) {
  Genel->AU_FormCreateTimeStep = true;
  TForm *V1 = nullptr, *V2 = nullptr;
  Open<TOrnekKartF>(KartClass(), V1, true, -1);
  Open<TOrnekKartF>(KartClass(), V2, true, -1);
  TDkTempData T;
  T.SetDatabaseName(Genel->TempDizini() + QStringLiteral("FormCreateTime.db"));
  T.DatabaseDelete = false;
  T.TableDelete = false;
  T.TableName = QStringLiteral("FORMCREATE_TIME");
  T.DK_SQL()->SetText(QStringLiteral("SELECT * FROM FORMCREATE_TIME"));
  T.Open();
  ASSERT_EQ(T.RecordCount(), 1);
  EXPECT_EQ(T.FieldByName(QStringLiteral("FORM_NAME"))->AsString(), QStringLiteral("TK_OrnekKartF"));
  const qint64 Start = T.FieldByName(QStringLiteral("START_TIME"))->AsLargeInt();
  const qint64 End = T.FieldByName(QStringLiteral("END_TIME"))->AsLargeInt();
  EXPECT_GT(Start, 0);
  // Equality is allowed because the clock may not advance between the two readings on a fast
  // machine. The difference stored must fit the two times exactly.
  EXPECT_GE(End, Start);
  EXPECT_EQ(T.FieldByName(QStringLiteral("DIFF_TIME"))->AsLargeInt(), End - Start);
}

TEST_F(FormGoster, ACardAndAListRenderInsideTheMdiHost) {
  TDkFFormExtPopup Popup;
  TForm *VL = nullptr, *VK = nullptr;
  auto *L = Open<TOrnekListeF>(ListeClass(), VL, false, -2, &Popup);
  auto *K = Open<TOrnekKartF>(KartClass(), VK, false, -2);
  // The windows are moved apart so that the left end of each header, where the colour is read, is
  // not covered by the other form.
  L->MDIWindow()->move(10, 10);
  K->MDIWindow()->move(470, 230);
  ASSERT_TRUE(WaitFor([&] { return K->isVisible() && L->isVisible(); }));
  Pump();
  const QPixmap Shot = Main->grab();
  const QString Path = Testing::SaveScreenshot(Shot, QStringLiteral("formgoster_mdi.png"));
  ASSERT_FALSE(Path.isEmpty());
  const QImage Img(Path);
  // The headers' colour band at their left end, the card's edit inside its page.
  for (TDKFormHeader *H : {L->Header, K->Header}) {
    const QPoint P = H->mapTo(Main.get(), QPoint(2, 2));
    const QColor C = Img.pixelColor(P);
    // The differences of the three colour channels are added up and may reach 9, which leaves room
    // for a slight change along the header's gradient.
    EXPECT_LE(std::abs(C.red() - H->StartColor().red()) + std::abs(C.green() - H->StartColor().green()) +
                  std::abs(C.blue() - H->StartColor().blue()),
              9);
  }
  EXPECT_TRUE(K->Edit->isVisible());
  // The edit's position is mapped to the main form, so it can be compared with the client area in
  // the same coordinates.
  const QRect EditRect(K->Edit->mapTo(Main.get(), QPoint(0, 0)), K->Edit->size());
  EXPECT_TRUE(Main->MDIClient()->geometry().contains(EditRect));
  EXPECT_TRUE(L->TComponent::FindComponent(QStringLiteral("Button_FiltreKaydet")) != nullptr);
}

// A record form with everything the walk prepares: the record actions, a navigator, the
// navigation buttons, a grid, pages, combo boxes, data-aware labels and a collated edit.
class TOrnekKayitF : public TDkFormBaseKytF {
public:
  explicit TOrnekKayitF(TComponent *AOwner, const QString &AName = QStringLiteral("K_OrnekKayitF"))
      : TDkFormBaseKytF(AOwner) {
    SetName(AName);
    resize(640, 400);
    FormActions = new TActionList(this);
    // The two lists are told apart by name: the actions of ActionKS take shortcuts from the form's
    // own section, those of ActionDS take the record shortcuts.
    FormActions->SetName(QStringLiteral("ActionKS"));
    Yazdir = new TAction(this);
    Yazdir->SetName(QStringLiteral("Yazdir"));
    Yazdir->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+P")));
    Yazdir->SetActionList(FormActions);
    Kapat = new TAction(this);
    Kapat->SetName(QStringLiteral("Kapat"));
    Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
    Kapat->SetActionList(FormActions);
    RecordActions = new TActionList(this);
    RecordActions->SetName(QStringLiteral("ActionDS"));
    for (const char *N : {"DsPrior", "DsNext", "DsInsert", "DsDelete", "DsPost", "DsCancel", "DsRefresh"}) {
      auto *A = new TAction(this);
      A->SetName(QString::fromLatin1(N));
      A->SetActionList(RecordActions);
    }
    Nav = new TDBNavigator(this);
    Nav->SetName(QStringLiteral("DBNavigator1"));
    Nav->SetParent(this);
    // The height of 40 pixels decides which shared navigator is copied: this one gets the look of
    // the 32-pixel navigator.
    Nav->SetBounds(0, 0, 400, 40);
    for (int I = 0; I < 4; ++I) {
      static const char *Names[] = {"BtnFirst", "BtnPrior", "BtnNext", "BtnLast"};
      Moves[I] = new TButton(this);
      Moves[I]->SetName(QString::fromLatin1(Names[I]));
      Moves[I]->SetParent(this);
      Moves[I]->SetBounds(I * 100, 45, 90, 24);
    }
    Grid = new TDKRXDBGrid(this);
    Grid->SetName(QStringLiteral("Grid1"));
    Grid->SetParent(this);
    Grid->SetBounds(0, 75, 400, 100);
    Pages = new TPageControl(this);
    Pages->SetParent(this);
    Pages->SetBounds(0, 180, 400, 200);
    for (const char *C : {"Genel", "Notlar"}) {
      auto *T = new TTabSheet(this);
      T->SetPageControl(Pages);
      T->SetCaption(QString::fromUtf8(C));
      Sheets.append(T);
    }
    // Owned by the sheet, while Own belongs to the form. Since this one must be prepared too, the
    // walk has to reach components that the form does not own directly.
    Plain = new TComboBox(Sheets[0]);
    Plain->SetParent(Sheets[0]);
    Plain->Items().Add(QStringLiteral("Oda ve kahvaltı, akşam yemeği dahil"));
    Own = new TComboBox(this);
    Own->SetParent(Sheets[0]);
    // A handler of its own, set before the form is prepared. The counter shows that it was neither
    // replaced nor wrapped with the list widening.
    Own->OnDropDown = [this](TObject *) { ++OwnDropDowns; };
    // Has a field definition but no CreateDataSet call, so it stays closed. Opened gets the same
    // definition, is created and holds one record.
    Closed = new TADMemTable(this);
    Closed->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
    Opened = new TADMemTable(this);
    Opened->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
    Opened->CreateDataSet();
    Opened->AppendRecord({QStringLiteral("Deniz Kaya")});
    for (TADMemTable *T : {Closed, Opened}) {
      auto *S = new TDataSource(this);
      S->SetDataSet(T);
      auto *Text = new TDBText(this);
      Text->SetParent(Sheets[1]);
      Text->SetCaption(QStringLiteral("DBText"));
      Text->SetDataSource(S);
      Text->SetDataField(QStringLiteral("ADI"));
      (T == Closed ? ClosedText : OpenText) = Text;
    }
    Unbound = new TDBText(this);
    Unbound->SetParent(Sheets[1]);
    Unbound->SetCaption(QStringLiteral("Başlık"));
    Collated = new TCollateEdit(this);
    Collated->SetParent(Sheets[1]);
    Box = new TGroupBox(this);
    Box->SetParent(Sheets[1]);
    // Set to the opposite of what the test expects, as is ReadOnly on the date edit below. A
    // passing check then proves that the walk changed them.
    Box->SetParentBackground(false);
    Calc = new TCalcEdit(this);
    Calc->SetParent(Sheets[1]);
    Tutar = new TDBCalcEdit(this);
    Tutar->SetParent(Sheets[1]);
    Tarih = new TDBDateEdit(this);
    Tarih->SetParent(Sheets[1]);
    Tarih->SetReadOnly(true);
  }
  QString ClassName() const override { return QStringLiteral("TK_OrnekKayitF"); }
  TActionList *FormActions, *RecordActions;
  TAction *Yazdir, *Kapat;
  TDBNavigator *Nav;
  TButton *Moves[4];
  TDKRXDBGrid *Grid;
  TPageControl *Pages;
  QList<TTabSheet *> Sheets;
  TComboBox *Plain, *Own;
  int OwnDropDowns = 0;
  TADMemTable *Closed, *Opened;
  TDBText *ClosedText = nullptr, *OpenText = nullptr, *Unbound;
  TCollateEdit *Collated;
  TGroupBox *Box;
  TCalcEdit *Calc;
  TDBCalcEdit *Tutar;
  TDBDateEdit *Tarih;
  // Gives null when no component has the name or when it is not an action. The tests use the
  // result directly, so they must ask for names created in the constructor.
  TAction *Action(const char *AName) const {
    return dynamic_cast<TAction *>(TComponent::FindComponent(QString::fromLatin1(AName)));
  }
};

// The same controls under a list form's name and class name, so a difference in the prepared grid
// comes from these names alone.
class TOrnekKayitListeF : public TOrnekKayitF {
public:
  explicit TOrnekKayitListeF(TComponent *AOwner) : TOrnekKayitF(AOwner, QStringLiteral("F_OrnekKayitF")) {}
  QString ClassName() const override { return QStringLiteral("TF_OrnekKayitF"); }
};

// The main form's shared navigators: 16 pixels with hints of their own, 32 pixels with
// images from index 5.
class FormGosterWalk : public FormGoster {
protected:
  void SetUp() override {
    // The base fixture creates Genel, which the rest of this method fills in, so it has to run
    // first.
    FormGoster::SetUp();
    for (int I = 0; I < 20; ++I) {
      QPixmap P(16, 16);
      P.fill(QColor(I * 10, 50, 50));
      Images.Add(P);
    }
    Nav16.resize(240, 22);
    Nav32.resize(400, 36);
    Nav32.SetImages(&Images);
    Nav32.SetFirstImageIndex(5);
    for (int I = 0; I < NavButtonCount; ++I) {
      // The two navigators get different words in their hints, so a test can see from which of
      // them a hint was taken.
      Nav16.SetButtonHint(I, QStringLiteral("İpucu %1").arg(I));
      Nav32.SetButtonHint(I, QStringLiteral("Büyük %1").arg(I));
    }
    Genel->DBNavigator16 = &Nav16;
    Genel->DBNavigator32 = &Nav32;
    Genel->DBCollate = QStringLiteral("PXW_TURK_CI_AI");
  }
  // The navigators are members of the fixture and outlive Genel. Its pointers are cleared while it
  // still exists, because the base method destroys it.
  void TearDown() override {
    Genel->DBNavigator16 = nullptr;
    Genel->DBNavigator32 = nullptr;
    FormGoster::TearDown();
  }
  // Opens a shown form without multi-create. AVkEnd goes on as the ninth argument, and the tests
  // find it again in the grid's KeyVK_END.
  template <class T> T *OpenForm(bool AVkEnd = false, const QString &AClassName = QStringLiteral("TK_OrnekKayitF")) {
    Var = nullptr;
    Genel->FormGoster(FormClassOf<T>(AClassName), Var, true, false, {}, {}, nullptr, false, AVkEnd);
    return dynamic_cast<T *>(Var);
  }
  // Declared before the navigators and so destroyed after them, because Nav32 refers to this list.
  TImageList Images;
  TDBNavigator Nav16, Nav32;
  TForm *Var = nullptr;
};

TEST_F(FormGosterWalk, ActionListsGetTheFormsAndTheRecordShortcuts) {
  // The form's own shortcut file: one action changed, the other keeps its default.
  QDir().mkpath(Genel->KisayolDizini());
  {
    // Written before the form is opened. The section is the form's name and the key the action's
    // name. UpdateFile is needed to bring the values from memory to the disk.
    TMemIniFile Ini(Genel->KisayolDizini() + QStringLiteral("ShortCuts.ini"));
    Ini.WriteString(QStringLiteral("K_OrnekKayitF"), QStringLiteral("Yazdir"), QStringLiteral("Ctrl+F9"));
    Ini.UpdateFile();
  }
  auto *F = OpenForm<TOrnekKayitF>();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(ShortCutToText(F->Yazdir->ShortCut()), QStringLiteral("Ctrl+F9"));
  EXPECT_EQ(ShortCutToText(F->Kapat->ShortCut()), QStringLiteral("Esc"));
  // No record shortcut file: the defaults.
  EXPECT_EQ(ShortCutToText(F->Action("DsPrior")->ShortCut()), QStringLiteral("PgUp"));
  EXPECT_EQ(ShortCutToText(F->Action("DsInsert")->ShortCut()), QStringLiteral("Ctrl+F2"));
  // A record action without a default shortcut gets 0, which appears as empty brackets in the
  // refresh hint below.
  EXPECT_EQ(F->Action("DsRefresh")->ShortCut(), 0);
  // The shared 32-pixel navigator's hints name them.
  EXPECT_EQ(Nav32.ButtonHint(nbPrior), QStringLiteral("İpucu 1 (PgUp)"));
  EXPECT_EQ(Nav32.ButtonHint(nbRefresh), QStringLiteral("İpucu 9 ()"));
  EXPECT_EQ(Nav32.ButtonHint(nbFirst), QStringLiteral("Büyük 0"));
}

TEST_F(FormGosterWalk, NavigatorsAndNavigationButtonsTakeTheSharedImagesAndHints) {
  auto *F = OpenForm<TOrnekKayitF>();
  ASSERT_NE(F, nullptr);
  // 40 pixels high: the 32-pixel navigator's look (its hints already carry the shortcuts).
  EXPECT_EQ(F->Nav->Images(), &Images);
  EXPECT_EQ(F->Nav->FirstImageIndex(), 5);
  EXPECT_EQ(F->Nav->ButtonHint(nbNext), QStringLiteral("İpucu 2 (PgDn)"));
  // The navigator's own buttons are not walked as a frame's components.
  for (int I = 0; I < 4; ++I) {
    EXPECT_EQ(F->Moves[I]->Images(), &Images) << I;
    EXPECT_EQ(F->Moves[I]->ImageIndex(), 5 + I) << I;
    // Compared with the shared navigator as it is after the opening, when the hints of the prior
    // and next buttons already carry their shortcuts.
    EXPECT_EQ(F->Moves[I]->Hint(), Nav32.ButtonHint(I)) << I;
    EXPECT_FALSE(F->Moves[I]->icon().isNull()) << I;
  }
  EXPECT_EQ(F->Moves[nbPrior]->Caption(), QStringLiteral("Önceki")); // 90 pixels: wide enough
  EXPECT_EQ(F->Moves[nbPrior]->Hint(), QStringLiteral("İpucu 1 (PgUp)"));
}

TEST_F(FormGosterWalk, GridsGetTheirOptionsAndOnlyListFormsExportGraphics) {
  auto *K = OpenForm<TOrnekKayitF>(true);
  ASSERT_NE(K, nullptr);
  EXPECT_TRUE(K->Grid->KeyVK_END());
  EXPECT_FALSE(K->Grid->UseXPThemes());
  EXPECT_FALSE(K->Grid->BooleanEditor());
  EXPECT_TRUE(K->Grid->TitleButtonAllowMove());
  EXPECT_EQ(K->Grid->DkGenel1(), Genel.get());
  // The export bit is tested on its own, so other options in the same value do not matter. It must
  // be off for the card and on for the list.
  EXPECT_EQ(K->Grid->Dk_Options() & Export_Graphics, 0u);
  auto *L = OpenForm<TOrnekKayitListeF>(false, QStringLiteral("TF_OrnekKayitF"));
  ASSERT_NE(L, nullptr);
  EXPECT_FALSE(L->Grid->KeyVK_END());
  EXPECT_EQ(L->Grid->Dk_Options() & Export_Graphics, unsigned(Export_Graphics));
}

TEST_F(FormGosterWalk, TabSheetsCombosLabelsGroupBoxesAndCollatedEditsArePrepared) {
  auto *F = OpenForm<TOrnekKayitF>();
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->Sheets[0]->OnShow);
  ASSERT_TRUE(F->Pages->OnChanging);
  bool Allow = true;
  // Called directly to show that the handler installed on the pages lets the change go through and
  // does not clear Allow.
  F->Pages->OnChanging(F->Pages, Allow);
  EXPECT_TRUE(Allow);
  // The combo box without a drop-down handler widens its list; the other keeps its own.
  ASSERT_TRUE(F->Plain->OnDropDown);
  F->Plain->OnDropDown(F->Plain);
  // The expected width is that of the only entry, measured for the form, plus 40 pixels.
  EXPECT_EQ(F->Plain->DropDownWidth(),
            TDkGenelCmp::GetTextWidth(F, QStringLiteral("Oda ve kahvaltı, akşam yemeği dahil")) + 40);
  F->Own->OnDropDown(F->Own);
  EXPECT_EQ(F->OwnDropDowns, 1);
  // The width is still 0, so the walk left this box to its own handler.
  EXPECT_EQ(F->Own->DropDownWidth(), 0);
  // A label over a closed dataset loses its designed text; the others keep theirs.
  EXPECT_EQ(F->ClosedText->Caption(), QString());
  // The bound text is read from the open table's record, replacing the designed "DBText". The
  // unbound label has no dataset and keeps its caption.
  EXPECT_EQ(F->OpenText->Caption(), QStringLiteral("Deniz Kaya"));
  EXPECT_EQ(F->Unbound->Caption(), QStringLiteral("Başlık"));
  EXPECT_EQ(F->Collated->F_Collate(), QStringLiteral("PXW_TURK_CI_AI"));
  EXPECT_TRUE(F->Box->ParentBackground());
}

TEST_F(FormGosterWalk, CalculatorEditsShowTheirDecimalsAndDataAwareOnesZeroAndDateEditsAreWritable) {
  auto *F = OpenForm<TOrnekKayitF>();
  ASSERT_NE(F, nullptr);
  // The plain and the data-aware edit share the decimal settings, so both are checked through
  // their common base type.
  for (TCalcEdit *C : {F->Calc, static_cast<TCalcEdit *>(F->Tutar)}) {
    EXPECT_TRUE(C->DecimalPlacesAlwaysShown()) << C->ClassName().toStdString();
    EXPECT_TRUE(C->FormatOnEditing()) << C->ClassName().toStdString();
  }
  EXPECT_TRUE(F->Calc->ZeroEmpty()); // only the data-aware one shows zero
  EXPECT_FALSE(F->Tutar->ZeroEmpty());
  F->Calc->SetValue(3);
  // The decimals are shown even for a whole number: the value 3 becomes text with two decimal
  // places and a comma.
  EXPECT_EQ(F->Calc->text(), QStringLiteral("3,00"));
  EXPECT_FALSE(F->Tarih->ReadOnly());
}

// A list form whose captioned tool bar is wider than the panel it stands on.
class TAracCubuguF : public TDkFormBaseF {
public:
  explicit TAracCubuguF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
    SetName(QStringLiteral("F_AracCubuguF"));
    resize(600, 300);
    auto *Panel = new TPanel(this);
    Panel->SetParent(this);
    // Only 120 pixels wide, too narrow for the two captions side by side. Shortening needs this
    // shortage of room as well as the other language.
    Panel->SetBounds(0, 0, 120, 40);
    Bar = new TToolBar(this);
    Bar->SetParent(Panel);
    Bar->SetAutoSize(true);
    Bar->SetShowCaptions(true);
    for (const char *C : {"Misafir Listesi", "Oda Durumu Raporu"}) {
      auto *B = new TToolButton(this);
      B->SetCaption(QString::fromUtf8(C));
      B->SetParent(Bar);
    }
  }
  QString ClassName() const override { return QStringLiteral("TF_AracCubuguF"); }
  TToolBar *Bar;
};

TEST_F(FormGoster, ToolBarCaptionsAreShortenedOnlyForAnotherLanguage) {
  // Opens a fresh hidden form for each language file and returns its two captions. An empty name
  // means that no file search is set at all.
  const auto Captions = [&](const QString &ALanguageFile) {
    TFileSearch Search;
    Search.SetFilename(ALanguageFile);
    Genel->FileSearch = ALanguageFile.isEmpty() ? nullptr : &Search;
    TForm *V = nullptr;
    Genel->FormGoster(FormClassOf<TAracCubuguF>(QStringLiteral("TF_AracCubuguF")), V, false, true, {}, {}, nullptr,
                      false, false, nullptr, -1);
    // Search is local to the lambda, so the pointer is taken back before it goes out of scope.
    Genel->FileSearch = nullptr;
    // The form was not shown and belongs to the lambda. The captions are copied into the returned
    // list before the form is destroyed.
    std::unique_ptr<TForm> Owner(V);
    auto *F = dynamic_cast<TAracCubuguF *>(V);
    return QStringList({F->Bar->Buttons(0)->Caption(), F->Bar->Buttons(1)->Caption()});
  };
  const QStringList Designed = {QStringLiteral("Misafir Listesi"), QStringLiteral("Oda Durumu Raporu")};
  EXPECT_EQ(Captions(QString()), Designed);
  // The Turkish file gives the same result as no file: the captions stay as designed, although the
  // panel is just as narrow.
  EXPECT_EQ(Captions(QStringLiteral("Turkce.lng")), Designed);
  const QStringList English = Captions(QStringLiteral("English.lng"));
  ASSERT_EQ(English.size(), 2);
  for (int I = 0; I < 2; ++I) {
    EXPECT_TRUE(English[I].endsWith(QStringLiteral(".."))) << English[I].toStdString();
    // With the two dots cut off, the rest must be the beginning of the designed caption. This
    // allows any length, since the cut depends on the width of the font.
    EXPECT_TRUE(Designed[I].startsWith(English[I].chopped(2))) << English[I].toStdString();
  }
}

// A list form with an empty memory table of one persistent string field.
class TBellekTablolariF : public TOrnekListeF {
public:
  explicit TBellekTablolariF(TComponent *AOwner) : TOrnekListeF(AOwner) {
    Table = new TADMemTable(this);
    // The field is created by hand and attached to the table, so it exists before the dataset is
    // opened. That is the kind of field the opening has to replace.
    auto *Ad = new TStringField(this);
    Ad->SetName(QStringLiteral("TableAD"));
    Ad->SetFieldName(QStringLiteral("AD"));
    Ad->Size = 30;
    Ad->SetDataSet(Table);
  }
  TADMemTable *Table;
};

TEST_F(FormGoster, AUnicodeDatabaseGivesTheFormWideStringFields) {
  // The run with false comes first and shows that the field is left alone without the setting.
  // Each run builds a new form, so the second starts from a TStringField again.
  for (bool Unicode : {false, true}) {
    Genel->SetDBIsUnicode(Unicode);
    TForm *V = nullptr;
    Genel->FormGoster(FormClassOf<TBellekTablolariF>(QStringLiteral("TF_BellekF")), V, false, true, {}, {}, nullptr,
                      false, false, nullptr, -1);
    std::unique_ptr<TForm> Owner(V);
    auto *F = dynamic_cast<TBellekTablolariF *>(V);
    ASSERT_NE(F, nullptr);
    // The field is looked up again by its field name, because the object made in the constructor
    // may have been replaced by one of another class.
    EXPECT_EQ(F->Table->FieldByName(QStringLiteral("AD"))->ClassName(),
              Unicode ? QStringLiteral("TWideStringField") : QStringLiteral("TStringField"));
  }
  Genel->SetDBIsUnicode(false);
}

// A tab bar of open forms that records the forms it was given.
class TTestTabBar : public TObject, public IDkFormTabBar {
public:
  void AddFormTab(TForm *AForm) override { Forms.append(AForm); }
  QList<TForm *> Forms;
};

TEST_F(FormGoster, OnlyShownFormsGetATabOutsideTheLanguageWork) {
  TTestTabBar Bar;
  TForm *V = nullptr;
  Genel->FormGoster(KartClass(), V, true, false, {}, {}, &Bar);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(Bar.Forms, QList<TForm *>({V}));
  // The bar given to the call is kept in the component, so later calls do not have to pass it
  // again.
  EXPECT_EQ(Genel->TabMenu, &Bar);
  // Shown again: the open form is only brought forward.
  Genel->FormGoster(KartClass(), V, true, false);
  EXPECT_EQ(Bar.Forms.size(), 1);
  // Not shown, or while the language work runs: no tab.
  TForm *Hidden = nullptr;
  Genel->FormGoster(ListeClass(), Hidden, false, true, {}, {}, nullptr, false, false, nullptr, -1);
  std::unique_ptr<TForm> HiddenOwner(Hidden);
  // On for this one opening only. The form is shown and would get a tab otherwise, so the
  // unchanged count is due to the flag.
  Genel->VeritabaniDilIslemi = true;
  TForm *VL = nullptr;
  Genel->FormGoster(ListeClass(), VL, true, false);
  Genel->VeritabaniDilIslemi = false;
  EXPECT_EQ(Bar.Forms.size(), 1);
  // Bar is local to the test while Genel lives until TearDown, so the pointer is cleared before
  // the bar goes away.
  Genel->TabMenu = nullptr;
}

} // namespace

#include "FormGosterTest.moc"
