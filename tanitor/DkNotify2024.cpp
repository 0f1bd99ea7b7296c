#include "tanitor/DkNotify2024.h"

#include "tanitor/Notify2024U.h"

#include "platform/ui/ExtCtrls.h"

#include <QElapsedTimer>
#include <QFileInfo>

TNotifySlots gNotify2024Slots;

namespace {

// Program-wide: the tick of the last sound and the stacking counter.
std::uint32_t gSonSesZamani = 0;
int gYigin = 0;

// Milliseconds of the monotonic clock (since the machine started, as the system's tick count).
std::uint32_t MonotonicTick() {
  QElapsedTimer T;
  T.start();
  return static_cast<std::uint32_t>(T.msecsSinceReference());
}

} // namespace

TDkNotify2024::TDkNotify2024(TComponent *AOwner) : TDkNotifyBase(AOwner, gNotify2024Slots, 410, 120) {}

std::uint32_t TDkNotify2024::LastSoundTick() { return gSonSesZamani; }

void TDkNotify2024::NotifySound(const QString &) {
  if (!SoundActive)
    return;
  const std::uint32_t Now = TickCount ? TickCount() : MonotonicTick();
  // Compared as an unsigned difference, so the clock may wrap.
  if (static_cast<std::uint32_t>(Now - gSonSesZamani) < 15000u)
    return;
  gSonSesZamani = Now;
  if (!NotifySoundFile.isEmpty() && QFileInfo(NotifySoundFile).isFile())
    PlaySound(NotifySoundFile, false);
  else
    PlaySound(QStringLiteral("NOTWAV2024"), true);
}

void TDkNotify2024::PopupGoster(const QString &Title, const QString &Mesaj, const QString &ID, int Delay,
                                TColor AStartColor, TColor AEndColor, bool ShowPopup) {
  const QRect Work = CurrentWorkArea();
  int Col = 1, Row = 1;
  const bool Held = TakeCell(Work, Col, Row);
  auto *F = new TNotify2024Form(this);
  if (PopupMenu() && ShowPopup)
    F->btnSecenek->SetPopupMenu(PopupMenu());
  else
    F->btnSecenek->SetVisible(false);
  FillNotice(F, Title, Mesaj, ID, Delay, AStartColor, AEndColor, Col, Row, Held);
  F->LayOut();
  // Up a column each notice stands 10 pixels above the one below it.
  if (Row == 1)
    gYigin = 0;
  const int Top = Work.y() + Work.height() - NotifyHeight() * (Row - 1) - 10 * gYigin;
  ++gYigin;
  const int Left = Work.x() + Work.width() - NotifyWidth() * Col;
  StartNotice(F, Left, Top);
}
