/*
 * Presets a bitmap button from its kind and gives speed buttons their grouped up and down states.
 * SetKind turns a kind into caption, modal result and icon, and Click later reads the stored kind
 * to decide on closing the form. For a speed button, Qt calls nextCheckState during a user click
 * before it emits clicked, so OnClick sees the state already settled by SetDown.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QStyle>

TBitBtn::TBitBtn(TComponent *AOwner) : TButton(AOwner) {}

void TBitBtn::SetGlyph(const QPixmap &AValue) {
  FGlyph = AValue;
  setIcon(QIcon(AValue));
}

void TBitBtn::SetKind(TBitBtnKind AValue) {
  FKind = AValue;
  struct TKindInfo {
    TMsgDlgBtn Button;
    int Result;
    QStyle::StandardPixmap Icon;
  };
  TKindInfo I{};
  switch (AValue) {
  case bkOK: I = {mbOK, mrOk, QStyle::SP_DialogOkButton}; break;
  case bkCancel: I = {mbCancel, mrCancel, QStyle::SP_DialogCancelButton}; break;
  case bkHelp: I = {mbHelp, mrNone, QStyle::SP_DialogHelpButton}; break;
  case bkYes: I = {mbYes, mrYes, QStyle::SP_DialogYesButton}; break;
  case bkNo: I = {mbNo, mrNo, QStyle::SP_DialogNoButton}; break;
  case bkClose: I = {mbClose, mrNone, QStyle::SP_DialogCloseButton}; break;
  case bkAbort: I = {mbAbort, mrAbort, QStyle::SP_DialogAbortButton}; break;
  case bkRetry: I = {mbRetry, mrRetry, QStyle::SP_BrowserReload}; break;
  case bkIgnore: I = {mbIgnore, mrIgnore, QStyle::SP_DialogIgnoreButton}; break;
  case bkAll: I = {mbAll, mrAll, QStyle::SP_DialogApplyButton}; break;
  // bkCustom and unknown values are stored but leave caption, result and icon as they were.
  default: return;
  }
  SetCaption(MsgDlgButtonCaption(I.Button));
  SetModalResult(I.Result);
  if (AValue == bkOK || AValue == bkYes)
    SetDefault(true);
  if (AValue == bkCancel || AValue == bkNo)
    SetCancel(true);
  setIcon(QApplication::style()->standardIcon(I.Icon));
}

void TBitBtn::Click() {
  TButton::Click();
  if (FKind == bkClose)
    if (TForm *F = GetParentForm(this))
      F->Close();
}

// --- TSpeedButton.

TSpeedButton::TSpeedButton(TComponent *AOwner) : QToolButton(nullptr), TControl(AOwner, this) {
  resize(23, 22);
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(false);
  connect(this, &QToolButton::clicked, this, [this] { Guarded([&] { Click(); }); });
  UpdateStyle();
}

void TSpeedButton::SetCaption(const QString &AValue) {
  setText(AValue);
  UpdateStyle();
}

void TSpeedButton::SetGlyph(const QPixmap &AValue) {
  FGlyph = AValue;
  setIcon(AValue.isNull() ? QIcon() : QIcon(AValue));
  if (!AValue.isNull())
    setIconSize(AValue.size());
  UpdateStyle();
}

void TSpeedButton::UpdateStyle() {
  const bool HasGlyph = !FGlyph.isNull();
  setToolButtonStyle(HasGlyph && !text().isEmpty() ? Qt::ToolButtonTextBesideIcon
                     : HasGlyph                   ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextOnly);
}

void TSpeedButton::SetGroupIndex(int AValue) {
  // Negative input becomes 0, which means no group and a button that cannot stay down.
  FGroupIndex = std::max(0, AValue);
  setCheckable(FGroupIndex > 0);
}

void TSpeedButton::SetDown(bool AValue) {
  if (FGroupIndex == 0)
    return;
  setChecked(AValue);
  if (!AValue || !parentWidget())
    return;
  // Only direct children of the same parent with the same group are released: pressing C in group
  // 1 raises A and B there and leaves group 2 alone.
  for (TSpeedButton *B : parentWidget()->findChildren<TSpeedButton *>(Qt::FindDirectChildrenOnly))
    if (B != this && B->FGroupIndex == FGroupIndex)
      B->setChecked(false);
}

void TSpeedButton::nextCheckState() {
  if (FGroupIndex == 0)
    return;
  // A pressed button stays down on a second click unless FAllowAllUp lets the whole group be up.
  if (isChecked() && !FAllowAllUp)
    return;
  SetDown(!isChecked());
}

void TSpeedButton::Click() {
  // Code can call this directly, past Qt's own check, so the enabled state is tested here.
  if (isEnabled() && OnClick)
    OnClick(this);
}
