/*
 * Builds and paints the notice window that TDkNotify2024::PopupGoster opens. The card, bell, close
 * and options pictures are drawn with QPainter, and the constructor places them with the two
 * labels for a 410 × 120 window. LayOut then moves the controls to the actual size and sets the
 * captions. It reads FActualWidth, FActualHeight, FBaslik and FMesaj, so these must hold their
 * values before it runs. Left presses on the options picture are taken in eventFilter, which opens
 * its menu.
 */
#include "tanitor/Notify2024U.h"

#include "tanitor/DkNotify2024.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace {

const QColor cYazi(0x24, 0x2C, 0x35);
const QColor cVurgu(0x84, 0x20, 0x29);

// The light card the texts stand on.
QPixmap CardPicture() {
  QPixmap P(397, 105);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  G.setPen(QPen(QColor(0xDD, 0xDA, 0xD5), 1));
  G.setBrush(QColor(0xFB, 0xFA, 0xF8));
  // The half-pixel offset keeps the 1-pixel border whole: its outer edge runs from 0 to 397 across
  // and from 0 to 105 down, exactly the pixmap.
  G.drawRoundedRect(QRectF(0.5, 0.5, 396, 104), 7, 7);
  return P;
}

// The picture at the left: a bell in a ring of the notice's accent.
QPixmap BellPicture() {
  QPixmap P(98, 105);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  // Every shape is placed relative to this centre, so moving it moves ring and bell together. The
  // outer ring reaches 86 across and 83 down, inside 98 × 105.
  const QPointF C(55, 52);
  G.setPen(Qt::NoPen);
  G.setBrush(QColor(0xF3, 0xE3, 0xE4));
  G.drawEllipse(C, 31, 31);
  G.setBrush(cVurgu);
  G.drawEllipse(C, 24, 24);
  // The bell: a dome, its rim and the clapper.
  QPainterPath Bell;
  Bell.moveTo(C.x() - 11, C.y() + 7);
  Bell.cubicTo(C.x() - 9, C.y() + 3, C.x() - 10, C.y() - 12, C.x(), C.y() - 12);
  // Mirrors the first curve about the centre line; a change to one side needs the same change
  // here.
  Bell.cubicTo(C.x() + 10, C.y() - 12, C.x() + 9, C.y() + 3, C.x() + 11, C.y() + 7);
  Bell.closeSubpath();
  G.setBrush(Qt::white);
  G.drawPath(Bell);
  G.drawRoundedRect(QRectF(C.x() - 13, C.y() + 6, 26, 4), 2, 2);
  G.drawEllipse(QPointF(C.x(), C.y() + 13), 3, 3);
  G.drawEllipse(QPointF(C.x(), C.y() - 13), 2, 2);
  return P;
}

// A small round picture: a soft ring with the mark drawn on it.
QPixmap RingPicture(int ASize, const std::function<void(QPainter &)> &AMark) {
  QPixmap P(ASize, ASize);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  G.setPen(Qt::NoPen);
  G.setBrush(QColor(0xEC, 0xE9, 0xE4));
  G.drawEllipse(QRectF(0.5, 0.5, ASize - 1, ASize - 1));
  // The mark starts with no pen and the ring's own brush, so it must set a pen for lines or a
  // brush for filled shapes to be seen.
  AMark(G);
  return P;
}

// The close mark: a dark cross.
QPixmap CloseMark() {
  return RingPicture(20, [](QPainter &G) {
    G.setPen(QPen(cYazi, 1.8, Qt::SolidLine, Qt::RoundCap));
    G.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
    G.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
  });
}

// The options picture: three dots.
QPixmap OptionsPicture() {
  return RingPicture(25, [](QPainter &G) {
    G.setBrush(cYazi);
    // The centres fall at 6.5, 12.5 and 18.5, symmetrical in the 25-pixel ring.
    for (int I = -1; I <= 1; ++I)
      G.drawEllipse(QPointF(12.5 + 6 * I, 12.5), 2, 2);
  });
}

// The text cut at a word end with an ellipsis so that it fits the box word-wrapped.
QString FitAtWordEnd(const QString &AText, const QFont &AFont, const QSize &ABox) {
  const QFontMetrics FM(AFont);
  auto Fits = [&](const QString &S) {
    // The huge height leaves the wrapped text free to grow downwards, so its needed height can be
    // compared with the box.
    return FM.boundingRect(QRect(0, 0, ABox.width(), 100000), Qt::TextWordWrap, S).height() <= ABox.height();
  };
  if (Fits(AText))
    return AText;
  QStringList Words = AText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // The whole text has already failed, so a word goes before each test: "a b c" is tried as "a
  // b…", "a…", then "…". Runs of spaces become single ones in a shortened text.
  while (!Words.isEmpty()) {
    Words.removeLast();
    const QString S = Words.join(QLatin1Char(' ')) + QStringLiteral("…");
    if (Fits(S))
      return S;
  }
  return QStringLiteral("…");
}

} // namespace

TNotify2024Form::TNotify2024Form(TDkNotify2024 *AOwner) : TNotifyFormBase(AOwner, 410, 120) {
  SetBorderIcons(TBorderIcons());
  // A plain top-most window that never takes the focus.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  Image2 = NoticePicture(QStringLiteral("Image2"), CardPicture(), 8, 8);
  Image3 = NoticePicture(QStringLiteral("Image3"), BellPicture(), 8, 8);
  // Clicks on the pictures are clicks on the notice's background.
  Image2->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  Image3->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  LabelTitle = NoticeLabel(QStringLiteral("LabelTitle"), QRect(141, 21, 132, 23), 16, true);
  LabelNotify = NoticeLabel(QStringLiteral("LabelNotify"), QRect(141, 50, 241, 53), 13, false);
  LabelNotify->SetCursor(crHandPoint);

  Image1 = NoticePicture(QStringLiteral("Image1"), CloseMark(), 380, 12);
  Image1->SetCursor(crHandPoint);
  btnSecenek = NoticePicture(QStringLiteral("btnSecenek"), OptionsPicture(), 370, 85);
  btnSecenek->SetCursor(crHandPoint);
  // Lets eventFilter see the picture's mouse presses before the picture does.
  btnSecenek->installEventFilter(this);
  WireControls();
  BeginLoading();
  EndLoading();
}

void TNotify2024Form::LayOut() {
  const int W = FActualWidth, H = FActualHeight;
  resize(W, H);
  Image1->SetLeft(W - 30);
  LabelTitle->SetWidth(Image1->Left() - 15);
  LabelTitle->SetCaption(FBaslik);
  // The text is cut to the label's present size, which LayOut leaves alone, so a larger window
  // does not by itself show more of the message.
  LabelNotify->SetCaption(FitAtWordEnd(FMesaj, LabelNotify->font(), LabelNotify->size()));
  // The picture keeps its own size (auto-size).
  btnSecenek->SetTop(H - btnSecenek->Height() - 10);
  // At 410 × 120 with the 25-pixel picture this gives left 370 and top 85, the constructor's
  // position.
  btnSecenek->SetLeft(W - 40);
}

void TNotify2024Form::paintEvent(QPaintEvent *) {
  QPainter P(this);
  // Both ends get FEndColor, so the background is one flat colour. The current width stands in
  // while FActualWidth is not above 0.
  NotifyGradientFill(P, QRect(0, 0, FActualWidth > 0 ? FActualWidth : width(), std::max(FActualHeight, height())),
                     FEndColor, FEndColor);
}

bool TNotify2024Form::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == btnSecenek && AEvent->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
    if (TPopupMenu *M = btnSecenek->PopupMenu()) {
      const QPoint P = QCursor::pos();
      Guarded([&] {
        M->SetPopupComponent(btnSecenek);
        M->Popup(P.x(), P.y());
      });
    }
    // The left press is consumed even without a menu, so it never reaches the base class's filter.
    return true;
  }
  return TNotifyFormBase::eventFilter(AObject, AEvent);
}
