/*
 * Supplies the two opening steps that the base's Notify calls, first the sound and then the
 * window, and works out the screen point from which the window grows.
 */
#include "dklib/dkmailer/DkNotify.h"

#include "dklib/dkmailer/NotifyU.h"

#include "platform/ui/Buttons.h"

TNotifySlots gNotifySlots;

TDkNotify::TDkNotify(TComponent *AOwner) : TDkNotifyBase(AOwner, gNotifySlots, 150, 150) {}

void TDkNotify::OpenSound(const QString &SoundRES) {
  if (!SoundRES.isEmpty())
    PlaySound(SoundRES, true);
}

void TDkNotify::PopupGoster(const QString &Title, const QString &Mesaj, const QString &ID, int Delay,
                            TColor AStartColor, TColor AEndColor, bool ShowPopup) {
  const QRect Work = CurrentWorkArea();
  int Col = 1, Row = 1;
  // TakeCell also raises the count of open notices, so it runs once for each window made here.
  const bool Held = TakeCell(Work, Col, Row);
  auto *F = new TNotifyForm(this);
  F->ButtonSecenek->SetVisible(PopupMenu() && ShowPopup);
  FillNotice(F, Title, Mesaj, ID, Delay, AStartColor, AEndColor, Col, Row, Held);
  F->LayOut();
  // The bottom of the cell; the notice grows upward from there. Places count from the work
  // area's corner.
  const int Top = Work.y() + Work.height() - NotifyHeight() * (Row - 1);
  // With 150 pixel cells in a 1024 × 768 area at 0,0, column 2 and row 2 give Left 724 and Top
  // 618.
  const int Left = Work.x() + Work.width() - NotifyWidth() * Col;
  StartNotice(F, Left, Top);
}
