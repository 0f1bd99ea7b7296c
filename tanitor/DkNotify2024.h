#pragma once
// TDkNotify2024: Tanitor's pop-up notices (TNotify2024Form), wider and flatter than the
// hotel program's TDkNotify (410 × 120 unless set), in a cell table of their own
// (gNotify2024Slots, cleared by every constructor). Notices opened one after another up a
// column stand 10 pixels apart: a program-wide counter k goes back to 0 for a notice in the
// bottom row, and each notice stands 10·k pixels higher than its cell, k then growing by 1.
//
// Sound: with SoundActive every Notify call plays the notifier's sound first, at most once
// in 15000 ms of the tick clock (program-wide): the file NotifySoundFile when it is set and
// exists (silence when that file cannot be played), else the program's WAVE resource
// "NOTWAV2024". A call's SoundRES is never played: it is only kept with a queued request
// and handed to OnNotify. Everything else (queue, slide, click, close, ClosePopup,
// FindPopup, NotifyListClear) is TDkNotify's.
#include "dklib/dkmailer/DkNotifyOrtakU.h"

#include <cstdint>

// The cells of every TDkNotify2024 of the program.
extern TNotifySlots gNotify2024Slots;

class TDkNotify2024 : public TDkNotifyBase {
  Q_OBJECT
  Q_PROPERTY(int NotifyWidth READ NotifyWidth WRITE SetNotifyWidth)
  Q_PROPERTY(int NotifyHeight READ NotifyHeight WRITE SetNotifyHeight)
  Q_PROPERTY(int MaxNotify MEMBER MaxNotify)
  Q_PROPERTY(bool SoundActive MEMBER SoundActive)
public:
  explicit TDkNotify2024(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkNotify2024"); }

  // Play the notifier's sound on every Notify.
  bool SoundActive = true;
  // A sound file to play instead of the built-in sound.
  QString NotifySoundFile;
  // The tick clock of the sound limit, milliseconds (a monotonic clock when unset).
  std::function<std::uint32_t()> TickCount;

  // The tick of the last sound the program's notifiers played (0 before any).
  static std::uint32_t LastSoundTick();

protected:
  void PopupGoster(const QString &Title, const QString &Mesaj, const QString &ID, int Delay, TColor AStartColor,
                   TColor AEndColor, bool ShowPopup) override;
  void NotifySound(const QString &SoundRES) override;
};
