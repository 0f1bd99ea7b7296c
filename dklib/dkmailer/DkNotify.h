#pragma once
// TDkNotify: short notices as small borderless windows that slide up from the bottom edge of
// the screen's work area, stay Delay milliseconds (-1: until they are closed) and slide down
// again. Each notice (TNotifyForm, owned by the component) stays on top, is shown without
// taking the activation and stands in a cell of NotifyWidth × NotifyHeight of the
// program-wide table gNotifySlots, the first free one from the bottom-right corner up each
// column. A click on its message or its background reports its identifier to the owner
// (OnDkNotifyClick) and closes it; the close mark closes it at once. With ShowPopup and a
// PopupMenu the notice offers the menu on its "Seçenekler" button. A call's SoundRES names
// the program's WAVE resource played, without waiting, as its notice opens. OnNotify is
// fired at the end of every Notify call with the call's arguments.
//
// A call's colours above 0 stand for that notice, else the component's StartColor and
// EndColor are used (so black and system colours cannot be asked per call).
#include "dklib/dkmailer/DkNotifyOrtakU.h"

class TNotifyForm;

// The cells of every TDkNotify of the program; each constructor clears them all.
extern TNotifySlots gNotifySlots;

class TDkNotify : public TDkNotifyBase {
  Q_OBJECT
  Q_PROPERTY(int NotifyWidth READ NotifyWidth WRITE SetNotifyWidth)
  Q_PROPERTY(int NotifyHeight READ NotifyHeight WRITE SetNotifyHeight)
  Q_PROPERTY(int MaxNotify MEMBER MaxNotify)
public:
  // 150 × 150 notices, $F2EFEB to $B88950, no limit.
  explicit TDkNotify(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkNotify"); }

protected:
  void PopupGoster(const QString &Title, const QString &Mesaj, const QString &ID, int Delay, TColor AStartColor,
                   TColor AEndColor, bool ShowPopup) override;
  void OpenSound(const QString &SoundRES) override;
};
