#include "dklib/dkmailer/DkNotify.h"

#include "dklib/dkmailer/NotifyU.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"

#include <QGuiApplication>
#include <QScreen>

TDkNotify::TDkNotify(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

TDkNotify::~TDkNotify() { Destroying(); }

void TDkNotify::SetPopupMenu(TPopupMenu *AValue) { FPopupMenu = AValue; }

void TDkNotify::Notify(const QString &Title, const QString &Mesaj, const QString &ID, int Delay, TColor AStartColor,
                       TColor AEndColor, bool ShowPopup, const QString &SoundRES) {
  PopupGoster(Title, Mesaj, ID, Delay, AStartColor, AEndColor, ShowPopup);
  if (OnNotify)
    OnNotify(Title, Mesaj, ID, Delay, AStartColor, AEndColor, ShowPopup, SoundRES);
}

void TDkNotify::PopupGoster(const QString &Title, const QString &Mesaj, const QString &ID, int Delay,
                            TColor AStartColor, TColor AEndColor, bool ShowPopup) {
  QRect Work(0, 0, 1024, 768);
  if (QScreen *S = QGuiApplication::primaryScreen())
    Work = S->availableGeometry();
  auto *F = new TNotifyForm(this);
  ++FNotifyCount;
  F->ButtonSecenek->SetVisible(FPopupMenu && ShowPopup);
  F->FMesaj = Mesaj;
  F->FBaslik = Title;
  F->FId = ID;
  F->FBekleme = Delay;
  F->FActualHeight = FNotifyHeight;
  F->FActualWidth = FNotifyWidth;
  // A colour above 0 is the call's own, else the component's.
  F->FStartColor = AStartColor > 0 ? AStartColor : StartColor;
  F->FEndColor = AEndColor > 0 ? AEndColor : EndColor;
  F->Goster(Work.x() + Work.width() - FNotifyWidth, Work.y() + Work.height() - FNotifyHeight);
}
