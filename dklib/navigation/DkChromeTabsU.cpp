/*
 * Keeps the bar's tabs and the FObjects list in step, so that one index means the same object in
 * both. AddForm hangs a TFormEventControl on a form; its constructor adds the tab, and from then
 * on the form's events go through it to ReplaceTitle, ActiveTabObj and RemoveObjectTab. The other
 * way round, a click changes the current tab and DoOnActiveTabChanged posts a message that brings
 * the form forward. NotTabActiveChange stops the two directions from answering each other while a
 * tab is added or removed or a form's own activation selects one.
 */
#include "dklib/navigation/DkChromeTabsU.h"

#include "dklib/controls/DkFormHeaderU.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>

namespace DkChromeTabsU {

// The hook of one form: owned by the form (freed with it), it keeps the form's tab in step
// with the form's title, activation and close.
class TFormEventControl : public TComponent {
public:
  TFormEventControl(TForm *AOwner, TDkChromeTabs *AStrip) : TComponent(AOwner), FForm(AOwner), FStrip(AStrip) {
    FActivate.Hook(AOwner, AOwner->OnActivate, [this](TObject *) { HookActivate(); });
    FClose.Hook(AOwner, AOwner->OnClose, [this](TObject *, TCloseAction &A) { HookClose(A); });
    FShow.Hook(AOwner, AOwner->OnShow, [this](TObject *) { UpdateTabCaption(); });
    AddFormTab();
  }
  // After a close that went ahead the tab is gone already and RemoveObjectTab finds nothing.
  // FStrip is a QPointer, so it is null when the strip was destroyed before the form.
  ~TFormEventControl() override {
    // A form freed without closing leaves no tab behind.
    if (FStrip)
      FStrip->RemoveObjectTab(FForm);
  }
  QString ClassName() const override { return QStringLiteral("TFormEventControl"); }

private:
  void AddFormTab() {
    FDkFormHeader = dynamic_cast<TDKFormHeader *>(FForm->TComponent::FindComponent(QStringLiteral("DKFormHeader1")));
    if (FDkFormHeader)
      FDkFormHeader->OnTitleChange = [this](TObject *) { UpdateTabCaption(); };
    FStrip->AddObject(GetTabCaption(), FForm);
    FStrip->ActiveTabObj(FForm);
  }
  QString GetTabCaption() const { return FDkFormHeader ? FDkFormHeader->Title() : FForm->Caption(); }
  void UpdateTabCaption() {
    if (FStrip)
      FStrip->ReplaceTitle(GetTabCaption(), FForm);
  }
  void HookActivate() {
    if (!FStrip)
      return;
    // The form is already being activated, so the flag keeps the tab change from posting an
    // activation back to it. It has to come down on an exception too: left up, it would stop later
    // clicks from activating forms.
    FStrip->NotTabActiveChange = true;
    try {
      FStrip->ActiveTabObj(FForm);
    } catch (...) {
      FStrip->NotTabActiveChange = false;
      throw;
    }
    FStrip->NotTabActiveChange = false;
  }
  void HookClose(TCloseAction &Action) {
    // The form's own OnClose has run by now, so Action holds its decision. caNone means the close
    // was refused; every other action removes the tab, even when the form itself lives on.
    if (Action != caNone && FStrip)
      FStrip->RemoveObjectTab(FForm);
  }

  TForm *FForm;
  QPointer<TDkChromeTabs> FStrip;
  TComponentRef<TDKFormHeader> FDkFormHeader{this};
  TEventHook<void(TObject *)> FActivate;
  TEventHook<void(TObject *, TCloseAction &)> FClose;
  TEventHook<void(TObject *)> FShow;
};

} // namespace DkChromeTabsU

TDkChromeTabs::TDkChromeTabs(TComponent *AOwner) : QTabBar(nullptr), TControl(AOwner, this) {
  setTabsClosable(true);
  setMovable(true);
  setExpanding(false);
  setElideMode(Qt::ElideRight);
  setUsesScrollButtons(true);
  setDocumentMode(true);
  setDrawBase(true);
  SetCursor(crHandPoint);
  resize(300, 27);
  connect(this, &QTabBar::currentChanged, this, [this](int AIndex) { DoOnActiveTabChanged(AIndex); });
  connect(this, &QTabBar::tabCloseRequested, this, [this](int AIndex) { DoOnButtonCloseTabClick(AIndex); });
  // Dragging reorders the tabs inside QTabBar alone, so FObjects makes the same move. With forms
  // A, B, C, dragging tab 0 to place 2 gives B, C, A in both; without it a click would bring up
  // the wrong form.
  connect(this, &QTabBar::tabMoved, this, [this](int AFrom, int ATo) {
    if (AFrom >= 0 && AFrom < FObjects.size() && ATo >= 0 && ATo < FObjects.size())
      FObjects.move(AFrom, ATo);
  });
}

TDkChromeTabs::~TDkChromeTabs() {
  Destroying();
  // The application's previous shortcut handler goes back.
  if (FOnLoaded)
    FOldShortCut.Release();
}

void TDkChromeTabs::Loaded() {
  TControl::Loaded();
  // Leaving here keeps FOnLoaded false, so the destructor then releases no hook. The name is
  // sought in the lower-cased full path, so its case does not matter.
  if (ComponentState().Contains(csDesigning) || !Application ||
      QFileInfo(Application->ExeName()).absoluteFilePath().toLower().contains(QStringLiteral("kelimetar")))
    return;
  SetCursor(crHandPoint);
  TabMinWidth = 100;
  while (count() > 0)
    RemoveObjectTab(TabObject(count() - 1));
  FOldShortCut.Hook(Application, Application->OnShortCut,
                    [this](TWMKey &Msg, bool &Handled) { OnShortCut(Msg, Handled); });
  FOnLoaded = true;
}

void TDkChromeTabs::OnShortCut(TWMKey &Msg, bool &Handled) {
  // The previous handler has run already (the hook calls it first).
  if (!Application || !FMainMenu || QApplication::activeModalWidget())
    return;
  if (auto *Main = ApplicationMainForm(); Main && Main->Menu() == FMainMenu)
    return;
  const TShortCut SC = ShortCut(Msg.CharCode, Msg.Shift);
  // Zero has to stop here: MenuItemShortCut compares for equality, so it would match an item whose
  // ShortCut is 0.
  if (SC == 0)
    return;
  TMenuItem *Root = FMainMenu->Items();
  for (int I = 0; I < Root->Count(); ++I)
    if (MenuItemShortCut(Root->Items(I), SC)) {
      Handled = true;
      return;
    }
}

bool TDkChromeTabs::MenuItemShortCut(TMenuItem *AItem, int AShortCut) {
  // An item runs when its shortcut is the key and it is enabled and visible. One that does
  // not (another key, disabled or hidden) is searched in its sub-items; the rights hide the
  // items under a branch they close themselves.
  if (AItem->ShortCut() == AShortCut && AItem->Enabled() && AItem->Visible()) {
    // An item without a click handler counts as handled: nothing is called.
    if (AItem->OnClick) {
      TNotifyEvent Click = AItem->OnClick;
      Click(AItem);
    }
    return true;
  }
  // The search goes depth first in menu order and ends at the first match, so of two usable items
  // with the same shortcut only the earlier one runs.
  for (int I = 0; I < AItem->Count(); ++I)
    if (MenuItemShortCut(AItem->Items(I), AShortCut))
      return true;
  return false;
}

QSize TDkChromeTabs::tabSizeHint(int AIndex) const {
  QSize S = QTabBar::tabSizeHint(AIndex);
  // The inner qMax keeps the upper bound from falling below the lower one, which qBound needs.
  // With 100 and 200, a hint of 60 becomes 100, 150 stays and 260 becomes 200; with TabMaxWidth at
  // 80 every tab is 100 wide.
  S.setWidth(qBound(TabMinWidth, S.width(), qMax(TabMinWidth, TabMaxWidth)));
  return S;
}

QSize TDkChromeTabs::minimumTabSizeHint(int AIndex) const {
  QSize S = QTabBar::minimumTabSizeHint(AIndex);
  S.setWidth(qMin(S.width(), TabMinWidth));
  return S;
}

void TDkChromeTabs::SetMainMenu(TMainMenu *AValue) { FMainMenu = AValue; }

void TDkChromeTabs::AddForm(TForm *AForm) {
  if (!AForm || FindTab(AForm) >= 0)
    return;
  // The pointer is not kept: the form owns the hook and frees it. The FindTab test above keeps a
  // form that has a tab from getting a second hook.
  new DkChromeTabsU::TFormEventControl(AForm, this);
}

int TDkChromeTabs::AddObject(const QString &ACaption, TObject *AObject) {
  // The object is listed first: the first tab becomes current while it is added.
  FObjects.append(AObject);
  const bool Old = NotTabActiveChange;
  NotTabActiveChange = true;
  const int I = addTab(ACaption);
  NotTabActiveChange = Old;
  setTabToolTip(I, ACaption);
  return I;
}

int TDkChromeTabs::FindTab(TObject *AObject) const {
  return AObject ? static_cast<int>(FObjects.indexOf(AObject)) : -1;
}

TObject *TDkChromeTabs::TabObject(int AIndex) const { return FObjects.value(AIndex, nullptr); }

bool TDkChromeTabs::ReplaceTitle(const QString &ACaption, TObject *AObject) {
  const int I = FindTab(AObject);
  if (I < 0)
    return false;
  setTabText(I, ACaption);
  setTabToolTip(I, ACaption);
  return true;
}

bool TDkChromeTabs::ActiveTabObj(TObject *AObject) {
  const int I = FindTab(AObject);
  if (I < 0)
    return false;
  setCurrentIndex(I);
  return true;
}

void TDkChromeTabs::RemoveObjectTab(TObject *AObject) {
  const int I = FindTab(AObject);
  if (I < 0)
    return;
  // The object leaves the list before removeTab, since removing the current tab makes QTabBar
  // choose another and emit currentChanged at once; by then the indexes must agree again. The
  // raised flag keeps that choice from activating a form.
  FObjects.removeAt(I);
  const bool Old = NotTabActiveChange;
  NotTabActiveChange = true;
  removeTab(I);
  NotTabActiveChange = Old;
  update();
}

void TDkChromeTabs::ActivateTabForm(TForm *AForm) {
  if (!AForm)
    return;
  TForm *Main = ApplicationMainForm();
  if (!Main || !Main->MDIClient())
    return;
  PostMessage(Main->ClientHandle(), AForm->WindowState() == wsMinimized ? WM_MDIRESTORE : WM_MDIACTIVATE,
              static_cast<WPARAM>(AForm->Handle()), 0);
}

void TDkChromeTabs::DoOnActiveTabChanged(int AIndex) {
  if (NotTabActiveChange || ComponentState().Contains(csDesigning) || ComponentState().Contains(csDestroying))
    return;
  if (auto *F = dynamic_cast<TForm *>(TabObject(AIndex)))
    Guarded([&] { ActivateTabForm(F); });
}

void TDkChromeTabs::DoOnButtonCloseTabClick(int AIndex) {
  // The tab stays until the form's own close removes it.
  if (auto *F = dynamic_cast<TForm *>(TabObject(AIndex)))
    PostMessage(F->Handle(), WM_CLOSE, 0, 0);
}

void TDkChromeTabs::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::MiddleButton && AEvent->buttons() == Qt::MiddleButton &&
      AEvent->modifiers() == Qt::NoModifier) {
    // Off the tabs tabAt gives -1, TabObject then gives nullptr and nothing is posted. The press
    // is accepted either way and does not reach QTabBar.
    const int I = tabAt(AEvent->position().toPoint());
    if (auto *R = dynamic_cast<TMessageReceiver *>(TabObject(I)))
      PostMessage(R->Handle(), WM_CLOSE, 0, 0);
    AEvent->accept();
    return;
  }
  QTabBar::mousePressEvent(AEvent);
}
