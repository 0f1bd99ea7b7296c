#pragma once
// TNotifyForm: one notice of TDkNotify: a borderless, top-most tool window with the title,
// the message centred, a close mark at the top right and, when the component offers its
// menu, the "Seçenekler" button. It paints a vertical gradient from its start colour to its
// end colour in 50 bands inside a 4-pixel frame of one-pixel lines.
#include "dklib/dkmailer/DkNotifyOrtakU.h"

class TDkNotify;
class TSpeedButton;

class TNotifyForm : public TNotifyFormBase {
  Q_OBJECT
public:
  explicit TNotifyForm(TDkNotify *AOwner);
  QString ClassName() const override { return QStringLiteral("TNotifyForm"); }

  TSpeedButton *ButtonSecenek = nullptr;

  // Lays the controls out for the notice's full size and sets its texts.
  void LayOut();

protected:
  void paintEvent(QPaintEvent *AEvent) override;

private:
  TDkNotify *FOwnerNotify;
};
