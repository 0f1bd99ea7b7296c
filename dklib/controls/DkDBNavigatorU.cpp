#include "dklib/controls/DkDBNavigatorU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/db/DataSet.h"
#include "platform/ui/ActnList.h"
#include "platform/vcl/Screen.h"

#include <algorithm>

namespace {

constexpr int UserButtonWidth = 50;
const QString UserButtonSuffix = QStringLiteral("DkUserButton");

// The buttons the card mode drives, in the order of the kept clicks.
constexpr std::array<TNavigateBtn, 4> StepButtons{nbFirst, nbPrior, nbNext, nbLast};

int StepSlot(TNavigateBtn AButton) {
  const auto It = std::find(StepButtons.begin(), StepButtons.end(), AButton);
  return It == StepButtons.end() ? -1 : int(It - StepButtons.begin());
}

// The translator's branch for the navigators: their button hints. The registry compares
// exact class names, so the plain navigator and ours are both registered.
void RegisterNavigatorTranslation() {
  TTrsClassHandler H;
  H.Translate = [](TComponent *C, const TTrsContext &Ctx) {
    if (Ctx.TurkceOnly || !Ctx.Translator)
      return false;
    Ctx.Translator->TranslateStringsProp(C->QtObject(), QStringLiteral("Hints"), Ctx.Recorder);
    return true;
  };
  TFileSearch::RegisterClassHandler(QStringLiteral("TDkDBNavigator"), H);
  TFileSearch::RegisterClassHandler(QStringLiteral("TDBNavigator"), H);
}

} // namespace

// Kept in every program that links the controls (see dklib/controls/CMakeLists.txt): the
// plain navigator's branch must be there also where no card navigator is made.
extern const bool gDkDBNavigatorTranslation;
const bool gDkDBNavigatorTranslation = (RegisterNavigatorTranslation(), true);

// --- TUserSpeedButton.

TUserSpeedButton::TUserSpeedButton(TDkDBNavigator *ANavigator) : TSpeedButton(ANavigator), FNavigator(ANavigator) {
  SetCaption(QStringLiteral("User Button"));
  SetFlat(true);
  SetWidth(UserButtonWidth);
  SetName(ANavigator->Name() + UserButtonSuffix);
  TSpeedButton::SetVisible(false);
  SetParent(ANavigator);
  SetAlign(alRight);
}

void TUserSpeedButton::SetVisible(bool AValue) {
  if (AValue == Visible()) {
    TSpeedButton::SetVisible(AValue);
    return;
  }
  TSpeedButton::SetVisible(AValue);
  SetParent(AValue ? FNavigator : nullptr);
  if (AValue)
    SetAlign(alRight);
  FNavigator->ArrangeButtons();
  FNavigator->update();
}

// --- TDkDBNavigator.

TDkDBNavigator::TDkDBNavigator(TComponent *AOwner) : TDBNavigator(AOwner) {
  SetConfirmDelete(false);
  FUserButton = new TUserSpeedButton(this);
  ArrangeButtons();
}

TDkDBNavigator::~TDkDBNavigator() {
  Destroying();
  UnhookAction(FPriorControl, FKeptPriorExecute);
  UnhookAction(FNextControl, FKeptNextExecute);
  UnhookDataSource();
}

void TDkDBNavigator::SetComponent(TDkGenelCmp *ADkGenel) {
  FDkGenel = ADkGenel;
  UpdateButtons();
}

void TDkDBNavigator::SetDk_DsPriorNext(bool AValue) {
  FDsPriorNext = AValue;
  UpdateButtons();
}

void TDkDBNavigator::SetDk_Table(const QString &AValue) {
  FTable = AValue;
  UpdateButtons();
}

void TDkDBNavigator::SetDk_BlKodu(const QString &AValue) {
  FBlKodu = AValue;
  UpdateButtons();
}

void TDkDBNavigator::SetFilterDs(TDataSet *AValue) {
  FFilterDs = AValue;
  UpdateButtons();
}

void TDkDBNavigator::SetDk_PriorControl(TAction *AValue) { SetStepAction(FPriorControl, FKeptPriorExecute, AValue); }

void TDkDBNavigator::SetDk_NextControl(TAction *AValue) { SetStepAction(FNextControl, FKeptNextExecute, AValue); }

void TDkDBNavigator::SetStepAction(TComponentRef<TAction> &ARef, TNotifyEvent &AKept, TAction *AValue) {
  if (AValue == ARef)
    return;
  UnhookAction(ARef, AKept);
  ARef = AValue;
  if (FLoadedDone)
    HookAction(ARef, AKept);
}

void TDkDBNavigator::HookAction(TAction *AAction, TNotifyEvent &AKept) {
  if (!AAction)
    return;
  AKept = AAction->OnExecute;
  AAction->OnExecute = [this](TObject *Sender) { Step(Sender); };
}

void TDkDBNavigator::UnhookAction(TAction *AAction, TNotifyEvent &AKept) {
  if (AAction && FLoadedDone)
    AAction->OnExecute = AKept;
  AKept = nullptr;
}

void TDkDBNavigator::UnhookDataSource() {
  if (TDataSource *S = FHookedSource)
    S->OnDataChange = FKeptDataChange;
  FHookedSource = nullptr;
  FKeptDataChange = nullptr;
}

void TDkDBNavigator::Loaded() {
  TDBNavigator::Loaded();
  if (ComponentState().Contains(csDesigning))
    return;
  // 1. The program-wide general component, when none is set.
  if (gDkZenvaraGenel && !FDkGenel)
    SetComponent(gDkZenvaraGenel);
  // A user button made before the navigator had its name takes it now.
  if (FUserButton->Name() == UserButtonSuffix && !Name().isEmpty())
    FUserButton->SetName(Name() + UserButtonSuffix);
  // 2. Hand-point cursor and hints.
  SetCursor(crHandPoint);
  SetShowHint(true);
  // 3. The four buttons and the two actions step through the navigator.
  if (!FClicksHooked) {
    for (size_t I = 0; I < StepButtons.size(); ++I) {
      TNavButton *B = Buttons(StepButtons[I]);
      FKeptClicks[I] = B->OnClick;
      B->OnClick = [this](TObject *Sender) { Step(Sender); };
    }
    FClicksHooked = true;
  }
  if (!FLoadedDone) {
    HookAction(FPriorControl, FKeptPriorExecute);
    HookAction(FNextControl, FKeptNextExecute);
  }
  FLoadedDone = true;
  // 4. The data source's changes refresh the button states after its own handler.
  if (TDataSource *S = DataSource(); S && S != FHookedSource.Get()) {
    UnhookDataSource();
    FKeptDataChange = S->OnDataChange;
    FHookedSource = S;
    S->OnDataChange = [this](TObject *Sender, TField *Field) {
      if (FKeptDataChange)
        FKeptDataChange(Sender, Field);
      UpdateButtons();
    };
  }
  UpdateButtons();
}

bool TDkDBNavigator::CardModeUsable() const {
  if (!FDsPriorNext || !FDkGenel || FTable.trimmed().isEmpty() || FBlKodu.trimmed().isEmpty())
    return false;
  TDataSet *Ds = DataSource() ? DataSource()->DataSet() : nullptr;
  return Ds && Ds->Active();
}

void TDkDBNavigator::UpdateButtons() {
  TDBNavigator::UpdateButtons();
  if (CardModeUsable())
    for (TNavigateBtn B : StepButtons)
      Buttons(B)->setEnabled(true);
}

void TDkDBNavigator::Step(TObject *Sender) {
  const bool FromAction = Sender && (Sender == FPriorControl.Get() || Sender == FNextControl.Get());
  TNavigateBtn Button = nbNext;
  if (auto *B = dynamic_cast<TNavButton *>(Sender))
    Button = B->Index();
  else if (Sender && Sender == FPriorControl.Get())
    Button = nbPrior;
  // 1. The form hears of the step first.
  if (Dk_PriorNextChange)
    Dk_PriorNextChange(Sender, Button);
  // 2. The card mode steps through the table or the list.
  if (CardModeUsable()) {
    TObject *PriorControl = FromAction ? static_cast<TObject *>(FPriorControl.Get()) : Buttons(nbPrior);
    TObject *NextControl = FromAction ? static_cast<TObject *>(FNextControl.Get()) : Buttons(nbNext);
    FDkGenel->DsPriorNext(FFilterDs, DataSource()->DataSet(), Sender, Buttons(nbFirst), Buttons(nbLast),
                          PriorControl, NextControl, Buttons(nbPrior), Buttons(nbNext), FTable, FBlKodu, Dk_EkSart);
    UpdateButtons();
    return;
  }
  // 3. Otherwise the plain navigator's move for the button.
  const int Slot = StepSlot(Button);
  if (Slot >= 0 && FKeptClicks[size_t(Slot)])
    FKeptClicks[size_t(Slot)](Buttons(Button));
  else
    BtnClick(Button);
}

void TDkDBNavigator::ArrangeButtons() {
  if (FArranging || !FUserButton)
    return;
  FArranging = true;
  QList<TNavButton *> Shown;
  for (int I = 0; I < NavButtonCount; ++I)
    if (Buttons(I)->Visible())
      Shown.append(Buttons(I));
  const int Count = std::max(1, int(Shown.size()));
  const int Border = frameWidth();
  const int UserWidth = FUserButton->Visible() ? FUserButton->Width() : 0;
  const int Space = std::max(0, width() - UserWidth - 2 * Border);
  const int ButtonWidth = Space / Count;
  const int Remainder = Space % Count;
  const int ButtonHeight = std::max(0, height() - 2 * Border - 1);
  // The remainder pixels are spread over the row: a counter that starts at half the count
  // loses the remainder at every button, and a button that takes it below zero is one
  // pixel wider.
  int Counter = Count / 2;
  int X = Border;
  for (TNavButton *B : Shown) {
    int W = ButtonWidth;
    Counter -= Remainder;
    if (Counter < 0) {
      Counter += Count;
      ++W;
    }
    B->setGeometry(X, Border, W, ButtonHeight);
    X += W;
  }
  // Hidden buttons wait beyond the space left of the user button.
  for (int I = 0; I < NavButtonCount; ++I)
    if (!Buttons(I)->Visible())
      Buttons(I)->setGeometry(Border + Space + 1, Border, ButtonWidth, ButtonHeight);
  // Without alignment the bar is as wide as its buttons (and the user button, which would
  // otherwise take its width off the buttons at every layout).
  if (Align() == alNone && !Shown.isEmpty())
    resize(Count * ButtonWidth + UserWidth + 2 * Border, height());
  FArranging = false;
}
