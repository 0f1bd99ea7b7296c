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
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  resize(23, 22);
  connect(this, &QToolButton::clicked, this, [this] { Guarded([&] { Click(); }); });
}

void TSpeedButton::Click() {
  if (isEnabled() && OnClick)
    OnClick(this);
}
