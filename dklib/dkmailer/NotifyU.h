#pragma once
// TNotifyForm: one notice of TDkNotify: a borderless, top-most tool window with the title,
// the message centred, a close mark at the top right and, when the component offers its
// menu, the "Seçenekler" button; it paints a vertical gradient from its start colour to its
// end colour inside a 4-pixel frame. It closes itself after FBekleme milliseconds (-1:
// never), frees itself when closed and tells the component.
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <QTimer>

class TDkNotify;
class TImage;
class TLabel;
class TSpeedButton;

class TNotifyForm : public TForm {
  Q_OBJECT
public:
  explicit TNotifyForm(TDkNotify *AOwner);
  ~TNotifyForm() override;
  QString ClassName() const override { return QStringLiteral("TNotifyForm"); }

  TImage *Image1 = nullptr;
  TLabel *LabelTitle = nullptr;
  TLabel *LabelNotify = nullptr;
  TSpeedButton *ButtonSecenek = nullptr;

  QString FMesaj;
  QString FBaslik;
  QString FId;
  int FActualHeight = 0;
  int FActualWidth = 0;
  // How long the notice stays, milliseconds (-1: until closed).
  int FBekleme = 0;
  TColor FStartColor = 0;
  TColor FEndColor = 0;

  // Lays the notice out for its size and texts and shows it where it belongs, without
  // taking the activation; starts its stay.
  void Goster(int ALeft, int ATop);
  // The notice was clicked: the owner hears of it, then the notice closes.
  void NoticeClick();

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  TDkNotify *FNotify;
  QTimer FStay;
  bool FClosing = false;
};
