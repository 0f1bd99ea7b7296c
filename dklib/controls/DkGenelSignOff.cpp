// The forced sign-off of the product-line general component: every message is taken and
// every question answered No while the main form's child forms are closed, so that cards
// cancel their pending edits and close without asking anybody.
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"

#include <QPointer>

using namespace DkGenel;

void TDkZenvaraGenelCmp::SetZorlaOturumKapat(bool AValue) {
  const bool WasForced = FZorlaOturumKapat;
  FZorlaOturumKapat = AValue;
  if (!AValue) {
    // Only a sign-off in progress has a hook to give back.
    if (WasForced) {
      OnMessageHook = FSavedOnMessageHook;
      FSavedOnMessageHook = nullptr;
    }
    return;
  }
  // 1. The hook in place is parked (once: a second true keeps the first one parked).
  if (!WasForced)
    FSavedOnMessageHook = OnMessageHook;
  // 2. Every message is taken, every question answered No.
  OnMessageHook = [](bool &AAccept, TMesajHookType, const QString &, int &ADialogResult) {
    AAccept = true;
    ADialogResult = IDNO;
  };
  // 3. The child forms are closed until none is left.
  QPointer<TForm> Main = Application ? dynamic_cast<TForm *>(Application->MainForm()) : nullptr;
  while (Main && !ChildFormClose(Main))
    Application->ProcessMessages();
}
