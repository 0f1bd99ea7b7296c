/*
 * Runs a bar of tabs through three lists that share one index: the QTabBar's tabs, the form names
 * in FFormlar and the image numbers in FImageIndexes. MenuOlustur hangs a hook on a form, and the
 * hook adds the tab and later finds it by the form's name. Qt's tab signals go through
 * OnTabSelected and OnTabClosing to TabMenuSelected and TabMenuClosing, which post messages to the
 * form. FYeniTabEkleniyor is up while the code here changes the tabs itself, so that
 * TabMenuSelected does not answer those changes.
 */
#include "dklib/navigation/DkJvTabMenu.h"

#include "dklib/controls/DkFormHeaderU.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

#include <QAbstractButton>
#include <QPointer>

namespace DkJvTabMenu {

// The hook of one form: owned by the form (freed with it), it adds the form's tab when the
// form has a header and keeps the tab's caption, image and selection in step.
class TFormEventControl : public TComponent {
public:
  TFormEventControl(TForm *AOwner, TDkJvTabMenu *JvMenu) : TComponent(AOwner), FForm(AOwner), FMenu(JvMenu) {
    FActivate.Hook(AOwner, AOwner->OnActivate, [this](TObject *) { HookActivate(); });
    FClose.Hook(AOwner, AOwner->OnClose, [this](TObject *, TCloseAction &A) { HookClose(A); });
    AddFormTab();
  }
  QString ClassName() const override { return QStringLiteral("TFormEventControl"); }

private:
  void AddFormTab() {
    FDkFormHeader = dynamic_cast<TDKFormHeader *>(FForm->TComponent::FindComponent(QStringLiteral("DKFormHeader1")));
    if (FDkFormHeader && !FMenu->Formlar().contains(FForm->Name())) {
      const int I = FMenu->AddTab(QString(), FForm->Name());
      // This must be set before TitleChange, which finds the tab through TabIndex. It stays false
      // for a form without a header or with a name already listed; TabIndex then gives -1, so this
      // hook leaves title, image and selection alone.
      FHasTab = true;
      TitleChange();
      FMenu->SetTabImageIndex(I, FDkFormHeader->ImageIndex());
      FMenu->SelectTab(I);
      FDkFormHeader->OnTitleChange = [this](TObject *) { TitleChange(); };
      FDkFormHeader->OnImageIndexChange = [this](TObject *) { ImageIndexChange(); };
    }
    FMenu->UpdateVisibility();
  }
  // The form's tab now (tabs before it may have gone): found by the form's name.
  int TabIndex() const { return FMenu && FHasTab ? static_cast<int>(FMenu->Formlar().indexOf(FForm->Name())) : -1; }
  void TitleChange() {
    if (const int I = TabIndex(); I >= 0 && FDkFormHeader)
      FMenu->setTabText(I, FMenu->KisaBaslik(FDkFormHeader->Title()));
  }
  void ImageIndexChange() {
    if (const int I = TabIndex(); I >= 0 && FDkFormHeader)
      FMenu->SetTabImageIndex(I, FDkFormHeader->ImageIndex());
  }
  void HookActivate() {
    if (const int I = TabIndex(); I >= 0) {
      try {
        FMenu->SelectTab(I);
      } catch (...) {
      }
    }
  }
  void HookClose(TCloseAction &Action) {
    if (!FMenu)
      return;
    // Only caFree drops the tab; a form whose close merely hides or minimises it keeps its tab.
    if (Action == caFree)
      FMenu->RemoveFormTab(FForm->Name());
    FMenu->UpdateVisibility();
  }

  TForm *FForm;
  QPointer<TDkJvTabMenu> FMenu;
  TComponentRef<TDKFormHeader> FDkFormHeader{this};
  bool FHasTab = false;
  TEventHook<void(TObject *)> FActivate;
  TEventHook<void(TObject *, TCloseAction &)> FClose;
};

} // namespace DkJvTabMenu

// A new data-aware control type needs its own branch here; without one it falls through to
// nullptr, as a null AControl does.
TDataSource *DataSourceAl(TComponent *AControl) {
  if (auto *T = dynamic_cast<TDBText *>(AControl))
    return T->DataSource();
  if (auto *E = dynamic_cast<TDBEdit *>(AControl))
    return E->DataSource();
  if (auto *M = dynamic_cast<TDBMemo *>(AControl))
    return M->DataSource();
  if (auto *C = dynamic_cast<TDBComboBox *>(AControl))
    return C->DataSource();
  if (auto *B = dynamic_cast<TDBCheckBox *>(AControl))
    return B->DataSource();
  if (auto *R = dynamic_cast<TDBRadioGroup *>(AControl))
    return R->DataSource();
  return nullptr;
}

TDkJvTabMenu::TDkJvTabMenu(TComponent *AOwner) : QTabBar(nullptr), TControl(AOwner, this) {
  setTabsClosable(true);
  setExpanding(false);
  setDocumentMode(true);
  setUsesScrollButtons(true);
  SetCursor(crHandPoint);
  resize(300, 26);
  QTabBar::setVisible(false);
  FOnTabSelectedAs = OnTabSelected;
  OnTabSelected = [this](TObject *S, int I) { TabMenuSelected(S, I); };
  FDkJVTabMenuTabClosing = OnTabClosing;
  OnTabClosing = [this](TObject *S, int I, bool &A) { TabMenuClosing(S, I, A); };
  connect(this, &QTabBar::currentChanged, this, [this](int AIndex) {
    ShowCloseButtons();
    if (AIndex >= 0 && OnTabSelected)
      Guarded([&] { OnTabSelected(this, AIndex); });
  });
  connect(this, &QTabBar::tabCloseRequested, this, [this](int AIndex) {
    bool AllowClose = true;
    if (OnTabClosing)
      Guarded([&] { OnTabClosing(this, AIndex, AllowClose); });
    // TabMenuClosing clears AllowClose while the menu is active, so the tab then waits for the
    // form's own close. The bounds are tested after the handler, since it may have changed the
    // tabs.
    if (AllowClose && AIndex >= 0 && AIndex < count()) {
      FYeniTabEkleniyor = true;
      removeTab(AIndex);
      if (AIndex < FFormlar.size())
        FFormlar.removeAt(AIndex);
      if (AIndex < FImageIndexes.size())
        FImageIndexes.removeAt(AIndex);
      FYeniTabEkleniyor = false;
      UpdateVisibility();
    }
  });
}

TDkJvTabMenu::~TDkJvTabMenu() { Destroying(); }

void TDkJvTabMenu::MenuOlustur(TForm *Form) {
  if (FActive && Form)
    new DkJvTabMenu::TFormEventControl(Form, this);
}

void TDkJvTabMenu::SetActive(bool Value) {
  if (Value == FActive)
    return;
  // The tabs go first, and UpdateVisibility comes after FActive has changed because it reads it.
  // Forms already open get no tab back here; their names are no longer in FFormlar, so TabIndex
  // gives -1 in their hooks.
  DeleteAllTabs();
  FActive = Value;
  UpdateVisibility();
  if (FImages && FImagesSource) {
    FImages->Clear();
    for (int I = 0; I < FImagesSource->Count(); ++I)
      FImages->AddIcon(FImagesSource->GetIcon(I));
  }
}

void TDkJvTabMenu::SetMinVisibleTab(int Value) {
  if (Value == FMinVisibleTab)
    return;
  FMinVisibleTab = Value;
  UpdateVisibility();
}

void TDkJvTabMenu::SetImages(TImageList *Value) {
  FImages = Value;
  for (int I = 0; I < count(); ++I)
    SetTabImageIndex(I, TabImageIndex(I));
}

TForm *TDkJvTabMenu::FindMDIForm(const QString &Name) {
  TForm *Main = ApplicationMainForm();
  if (!Main)
    return nullptr;
  for (int I = 0; I < Main->MDIChildCount(); ++I)
    if (TForm *F = Main->MDIChildren(I); F && F->Name() == Name)
      return F;
  return nullptr;
}

QString TDkJvTabMenu::KisaBaslik(const QString &ATitle) const {
  // With the limit at 30, M is 27: a 27-character title stays whole, and a 28-character one
  // becomes its first 27 and the dots, 30 in all. A limit below 3 makes M negative, which left()
  // would take as the whole title, hence the qMax.
  const int M = FCaptionMaxSize - 3;
  return ATitle.size() <= M ? ATitle : ATitle.left(qMax(0, M)) + QStringLiteral("...");
}

void TDkJvTabMenu::SetTabImageIndex(int AIndex, int AImageIndex) {
  if (AIndex < 0 || AIndex >= count())
    return;
  // The number is stored even when it lies outside Images, where the tab just gets an empty icon.
  // With 5 images, 7 is kept and can show once SetImages brings a longer list.
  while (FImageIndexes.size() <= AIndex)
    FImageIndexes.append(-1);
  FImageIndexes[AIndex] = AImageIndex;
  setTabIcon(AIndex, FImages && AImageIndex >= 0 && AImageIndex < FImages->Count() ? FImages->GetIcon(AImageIndex)
                                                                                  : QIcon());
}

int TDkJvTabMenu::AddTab(const QString &ACaption, const QString &AFormName) {
  FYeniTabEkleniyor = true;
  const int I = addTab(ACaption);
  FFormlar.insert(I, AFormName);
  FImageIndexes.insert(I, -1);
  // A tab added behind the current one raises no currentChanged, so its close button has to be
  // hidden here.
  ShowCloseButtons();
  FYeniTabEkleniyor = false;
  return I;
}

void TDkJvTabMenu::RemoveFormTab(const QString &Name) {
  const int I = static_cast<int>(FFormlar.indexOf(Name));
  if (I >= 0) {
    // removeTab can emit currentChanged while both lists still hold the old entry, so the flag
    // must stay up until they are cut too.
    FYeniTabEkleniyor = true;
    removeTab(I);
    FFormlar.removeAt(I);
    if (I < FImageIndexes.size())
      FImageIndexes.removeAt(I);
    FYeniTabEkleniyor = false;
  }
  UpdateVisibility();
}

void TDkJvTabMenu::SelectTab(int AIndex) {
  const bool Old = FYeniTabEkleniyor;
  FYeniTabEkleniyor = true;
  setCurrentIndex(AIndex);
  FYeniTabEkleniyor = Old;
}

// With the default minimum of 2, a single tab stays hidden and the second one brings the bar up.
void TDkJvTabMenu::UpdateVisibility() { QTabBar::setVisible(FActive && count() >= FMinVisibleTab); }

void TDkJvTabMenu::TabMenuSelected(TObject *, int Item) {
  if (ComponentState().Contains(csDesigning) || !FActive || FYeniTabEkleniyor)
    return;
  if (TForm *F = FindMDIForm(FFormlar.value(Item)))
    if (TForm *Main = ApplicationMainForm(); Main && Main->MDIClient())
      PostMessage(Main->ClientHandle(), F->WindowState() == wsMinimized ? WM_MDIRESTORE : WM_MDIACTIVATE,
                  static_cast<WPARAM>(F->Handle()), 0);
  if (FOnTabSelectedAs)
    FOnTabSelectedAs(this, Item);
}

void TDkJvTabMenu::TabMenuClosing(TObject *Sender, int Item, bool &AllowClose) {
  if (!FActive)
    return;
  if (FDkJVTabMenuTabClosing)
    FDkJVTabMenuTabClosing(Sender, Item, AllowClose);
  // The close button is offered on the selected tab alone.
  if (TForm *F = FindMDIForm(FFormlar.value(currentIndex())))
    PostMessage(F->Handle(), WM_CLOSE, 0, 0);
  AllowClose = false;
}

void TDkJvTabMenu::DeleteAllTabs() {
  FYeniTabEkleniyor = true;
  while (count() > 0)
    removeTab(count() - 1);
  FFormlar.clear();
  FImageIndexes.clear();
  FYeniTabEkleniyor = false;
}

void TDkJvTabMenu::ShowCloseButtons() {
  // The style decides which side holds the close button, so both are asked; tabButton gives
  // nullptr for a side without one.
  for (int I = 0; I < count(); ++I)
    for (ButtonPosition P : {LeftSide, RightSide})
      if (QWidget *B = tabButton(I, P))
        B->setVisible(I == currentIndex());
}
