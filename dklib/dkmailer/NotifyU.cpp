#include "dklib/dkmailer/NotifyU.h"

#include "dklib/dkmailer/DkNotify.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QPainter>

#include <algorithm>

namespace {

// The close mark: a small dark cross.
QPixmap CloseMark() {
  QPixmap P(11, 11);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  G.setPen(QPen(QColor(0x24, 0x2C, 0x35), 1.6));
  G.drawLine(QPointF(1.5, 1.5), QPointF(9.5, 9.5));
  G.drawLine(QPointF(9.5, 1.5), QPointF(1.5, 9.5));
  return P;
}

} // namespace

TNotifyForm::TNotifyForm(TDkNotify *AOwner) : TNotifyFormBase(AOwner, 169, 150), FOwnerNotify(AOwner) {
  SetBorderIcons(biSystemMenu);
  // A tool window (no task bar button) that never takes the focus.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  Image1 = NoticePicture(QStringLiteral("Image1"), CloseMark(), 150, 8);
  Image1->SetCursor(crHandPoint);
  LabelTitle = NoticeLabel(QStringLiteral("LabelTitle"), QRect(7, 4, 130, 23), 11, true);
  LabelNotify = NoticeLabel(QStringLiteral("LabelNotify"), QRect(5, 46, 159, 92), 13, true);
  LabelNotify->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LabelNotify->SetCursor(crHandPoint);

  ButtonSecenek = new TSpeedButton(this);
  ButtonSecenek->SetName(QStringLiteral("ButtonSecenek"));
  ButtonSecenek->SetParent(this);
  ButtonSecenek->SetCaption(QStringLiteral("Seçenekler"));
  ButtonSecenek->SetFlat(true);
  ButtonSecenek->SetHeight(19);
  ButtonSecenek->OnClick = [this](TObject *) {
    if (TPopupMenu *M = FOwnerNotify->PopupMenu()) {
      const QPoint P = ButtonSecenek->mapToGlobal(QPoint(0, ButtonSecenek->height()));
      M->SetPopupComponent(this);
      M->Popup(P.x(), P.y());
    }
  };
  WireControls();
  BeginLoading();
  EndLoading();
}

void TNotifyForm::LayOut() {
  const int W = FActualWidth, H = FActualHeight;
  resize(W, H);
  Image1->SetLeft(W - 20);
  LabelTitle->SetWidth(Image1->Left() - 15);
  LabelTitle->SetCaption(FBaslik);
  LabelNotify->SetCaption(FMesaj);
  // The message sizes itself to its text on the full width, at most NotifyHeight - 50 high,
  // and stands in the middle of the notice.
  LabelNotify->SetWidth(W - 10);
  const int TextHeight = LabelNotify->heightForWidth(W - 10);
  LabelNotify->SetHeight(std::clamp(TextHeight > 0 ? TextHeight : H - 58, 0, std::max(H - 50, 0)));
  LabelNotify->SetLeft((W - LabelNotify->Width()) / 2);
  LabelNotify->SetTop((H - LabelNotify->Height()) / 2);
  ButtonSecenek->SetBounds(10, H - ButtonSecenek->Height() - 10, W - 20, ButtonSecenek->Height());
}

void TNotifyForm::paintEvent(QPaintEvent *) {
  QPainter P(this);
  // The notice's full size; once grown to the next multiple of 4 the frame follows the window.
  const int W = std::max(FActualWidth, width()), H = std::max(FActualHeight, height());
  P.fillRect(rect(), palette().window());
  // The gradient inside a 4-pixel margin, outlined in grey.
  const QRect Inner(4, 4, W - 8, H - 8);
  NotifyGradientFill(P, Inner, FStartColor, FEndColor);
  P.setPen(QColor(0x80, 0x80, 0x80));
  P.setBrush(Qt::NoBrush);
  P.drawRect(Inner.adjusted(0, 0, -1, -1));
  // The frame: silver and white outer lines top and left, grey 3 and 4 pixels inside them;
  // white and silver 3 and 4 pixels inside the bottom and right edges.
  P.setPen(QColor(0xC0, 0xC0, 0xC0));
  P.drawLine(0, 0, W - 1, 0);
  P.drawLine(0, 0, 0, H - 1);
  P.setPen(Qt::white);
  P.drawLine(1, 1, W - 2, 1);
  P.drawLine(1, 1, 1, H - 2);
  P.setPen(QColor(0x80, 0x80, 0x80));
  P.drawLine(2, 2, W - 3, 2);
  P.drawLine(2, 2, 2, H - 3);
  P.drawLine(3, 3, W - 4, 3);
  P.drawLine(3, 3, 3, H - 4);
  P.setPen(Qt::white);
  P.drawLine(2, H - 3, W - 3, H - 3);
  P.drawLine(W - 3, 2, W - 3, H - 3);
  P.setPen(QColor(0xC0, 0xC0, 0xC0));
  P.drawLine(3, H - 4, W - 4, H - 4);
  P.drawLine(W - 4, 3, W - 4, H - 4);
}
