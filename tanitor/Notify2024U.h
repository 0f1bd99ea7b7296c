#pragma once
// TNotify2024Form: one notice of TDkNotify2024: a borderless, top-most window (not a tool
// window) painted in the notice's end colour, with a light card (Image2), a picture at the
// left (Image3), the title, the message (cut at a word end with an ellipsis when it does not
// fit), the close mark at the top right and, when the notifier offers its menu, the options
// picture that opens the menu at the mouse cursor.
#include "dklib/dkmailer/DkNotifyOrtakU.h"

class TDkNotify2024;

class TNotify2024Form : public TNotifyFormBase {
  Q_OBJECT
public:
  explicit TNotify2024Form(TDkNotify2024 *AOwner);
  QString ClassName() const override { return QStringLiteral("TNotify2024Form"); }

  TImage *Image2 = nullptr;
  TImage *Image3 = nullptr;
  TImage *btnSecenek = nullptr;

  // Lays the controls out for the notice's full size and sets its texts.
  void LayOut();

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;
};
