/*
 * Implements a family of buttons: one that swallows clicks following too fast, one painted wholly
 * by itself with glyph, gradient and drop-down menu, two speed buttons that take a glyph from an
 * image list or a gradient face, and one whose caption turns bold under the mouse. In the
 * self-painted button the mouse, key and focus events keep a few state flags and ask for a
 * repaint; paintEvent reads those flags, and a completed press ends in Click, which runs the
 * action or else OnClick. Image lists and actions are followed through stored signal connections,
 * cut before a new one is made.
 */
#include "dklib/controls/DkButtonsU.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStylePainter>

#include <cmath>

using namespace DkButtons;

namespace {

const QString Author = QStringLiteral("Dolmatek Yazılım");

// A local static is built on first use, so the order in which static objects start does not
// matter. The reference lets SetTickClock replace the clock; while it is empty, Ticks reads the
// system counter.
TTickClock &TickClock() {
  static TTickClock C;
  return C;
}

std::uint32_t Ticks() {
  if (TickClock())
    return TickClock()();
  return static_cast<std::uint32_t>(GetTickCount());
}

// Round half to even, as the shades are computed.
int RoundEven(double AValue) { return static_cast<int>(std::nearbyint(AValue)); }

void FillGradient(QPainter &P, const QRect &R, const QColor &A, const QColor &B, int ABands, bool AVertical) {
  const int Length = AVertical ? R.height() : R.width();
  if (Length <= 0)
    return;
  // Both edges of a band come from the full length, so the end of one is the start of the next and
  // rounding leaves no gap: 120 pixels in 50 bands give 0-2, 2-4, 4-7 and so on up to 120.
  for (int I = 0; I < ABands; ++I) {
    const int S = Length * I / ABands, E = Length * (I + 1) / ABands;
    // A length below the number of bands makes some of them empty: with 28 pixels and 50 bands the
    // first runs from 0 to 0.
    if (E <= S)
      continue;
    // Dividing by one less than the number of bands gives the first band exactly A and the last
    // exactly B; the lower limit of 1 keeps a single band from dividing by zero.
    const int D = std::max(1, ABands - 1);
    const QColor C(A.red() + (B.red() - A.red()) * I / D, A.green() + (B.green() - A.green()) * I / D,
                   A.blue() + (B.blue() - A.blue()) * I / D);
    P.fillRect(AVertical ? QRect(R.left(), R.top() + S, R.width(), E - S) : QRect(R.left() + S, R.top(), E - S, R.height()),
               C);
  }
}

// Draws a one-pixel frame along the inside of R.
void Frame(QPainter &P, const QRect &R, const QColor &C) {
  P.save();
  P.setPen(C);
  P.setBrush(Qt::NoBrush);
  // A one-pixel pen draws at the right and bottom edge just outside the given size, so the
  // rectangle is reduced by one to stay inside R.
  P.drawRect(R.adjusted(0, 0, -1, -1));
  P.restore();
}

// The shape of a picture (its opaque pixels) in one colour.
QPixmap Shape(const QPixmap &APicture, const QColor &AColor) {
  QPixmap Out(APicture.size());
  // A new pixmap has undefined content; it must be clear first, since SourceIn below keeps the
  // colour only where the picture has left alpha.
  Out.fill(Qt::transparent);
  QPainter P(&Out);
  P.drawPixmap(0, 0, APicture);
  P.setCompositionMode(QPainter::CompositionMode_SourceIn);
  P.fillRect(Out.rect(), AColor);
  return Out;
}

} // namespace

// --- TsBitBtnDK.

TsBitBtnDK::TsBitBtnDK(TComponent *AOwner) : TBitBtn(AOwner) {}

// The clock is shared by all buttons of this class; an empty function brings the system counter
// back.
void TsBitBtnDK::SetTickClock(TTickClock AClock) { TickClock() = std::move(AClock); }

void TsBitBtnDK::Click() {
  // Example across the wrap: last click at FFFFFF00 hex, now 64 hex, difference 164 hex = 356 ms,
  // so the click is dropped.
  const std::uint32_t Now = Ticks();
  // Unsigned: the difference is right across the wrap of the counter.
  if (static_cast<std::uint32_t>(Now - LatestClickTime) < 500u)
    return;
  // Set only for an accepted click, so dropped ones do not prolong the pause: of clicks at 1000,
  // 1400 and 1550 ms the second is lost and the third counts. It precedes the call, so the pause
  // runs from the start of the handler, not from its end.
  LatestClickTime = Now;
  TBitBtn::Click();
}

// --- TDkWinButton.

TDkWinButton::TDkWinButton(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  resize(100, 30);
  QFont F(QStringLiteral("Arial"));
  F.setPointSize(8);
  F.setBold(true);
  setFont(F);
  FGrayedFont = F;
  FGrayedFontColor = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
  SetShowHint(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  // Without tracking, move events, and with them OnMouseMove, would come only while a mouse button
  // is held.
  setMouseTracking(true);
}

void TDkWinButton::SetCaption(const QString &AValue) {
  FCaption = AValue;
  update();
}

QColor TDkWinButton::Color() const {
  // Asked at each use and not stored, so the button follows its parent's window colour until a
  // valid colour of its own is set.
  if (FParentColor || !FColor.isValid())
    return (parentWidget() ? parentWidget() : this)->palette().color(QPalette::Window);
  return FColor;
}

void TDkWinButton::SetColor(const QColor &AValue) {
  FColor = AValue;
  // An own colour ends the following of the parent. SetParentColor(true) later hides FColor but
  // does not erase it.
  FParentColor = false;
  update();
}

void TDkWinButton::SetParentColor(bool AValue) {
  FParentColor = AValue;
  update();
}

void TDkWinButton::SetRaiseCol(const QColor &AValue) {
  FRaiseCol = AValue;
  update();
}

void TDkWinButton::SetOverCol(const QColor &AValue) {
  FOverCol = AValue;
  update();
}

void TDkWinButton::SetGlpyh(const QPixmap &AValue) {
  FPic = AValue;
  update();
}

void TDkWinButton::SetGlphyAlign(TPicPos AValue) {
  FGlphyAlign = AValue;
  update();
}

void TDkWinButton::SetImages(TImageList *AValue) {
  // Without this the former list would go on repainting the button. Passing this as the context of
  // the new connection also ends it when the button is destroyed.
  QObject::disconnect(FImagesLink);
  FImages = AValue;
  if (AValue)
    FImagesLink = connect(AValue, &TImageList::ImagesChanged, this, [this] { update(); });
  update();
}

void TDkWinButton::SetDropDownMenu(TPopupMenu *AValue) { FDropDownMenu = AValue; }

void TDkWinButton::SetImageIndex(int AValue) {
  FImageIndex = AValue;
  update();
}

void TDkWinButton::SetGrayedFont(const QFont &AValue) {
  FGrayedFont = AValue;
  update();
}

void TDkWinButton::SetGrayedFontColor(const QColor &AValue) {
  FGrayedFontColor = AValue;
  update();
}

void TDkWinButton::SetFontColor(const QColor &AValue) {
  FFontColor = AValue;
  update();
}

void TDkWinButton::SetShowCaption(bool AValue) {
  FShowCaption = AValue;
  update();
}

void TDkWinButton::SetGradient(TDkGradient AValue) {
  FGradient = AValue;
  update();
}

void TDkWinButton::SetGradStartCl(const QColor &AValue) {
  FGradStartCl = AValue;
  update();
}

void TDkWinButton::SetGradEndCl(const QColor &AValue) {
  FGradEndCl = AValue;
  update();
}

void TDkWinButton::SetAction(TAction *AValue) {
  QObject::disconnect(FActionLink);
  FAction = AValue;
  // The action's values are taken over at once, not just at its next change. Without an action the
  // caption, hint and states last copied remain.
  if (AValue) {
    FActionLink = connect(AValue, &TAction::Changed, this, [this] { ActionChanged(); });
    ActionChanged();
  }
}

void TDkWinButton::ActionChanged() {
  if (!FAction)
    return;
  // The copying goes one way, from the action to the button: a caption or enabled state set
  // directly on the button lasts until the action next reports a change.
  SetCaption(FAction->Caption());
  SetHint(FAction->Hint());
  setEnabled(FAction->Enabled());
  SetVisible(FAction->Visible());
}

QString TDkWinButton::GetTanim() { return QStringLiteral("Dolmatek TDkWinButton\r\n") + Author + QStringLiteral("\r\n02.04.2004"); }

QColor TDkWinButton::Darker(const QColor &AColor) {
  // Ties go to the even number: 45 gives 31.5 and so 32, while 35 gives 24.5 and so 24.
  auto D = [](int B) { return RoundEven(B * 70 / 100.0); };
  return QColor(D(AColor.red()), D(AColor.green()), D(AColor.blue()));
}

QColor TDkWinButton::Lighter(const QColor &AColor) {
  // Mixes 70 % of the channel with 30 % of white; the second term is 76.5 rounded to 76. So 0
  // becomes 76, 200 becomes 216 and 255 becomes 254, which means the mask cuts nothing off.
  auto L = [](int B) { return (RoundEven(B * 70 / 100.0) + RoundEven(255 - 255 * 70 / 100.0)) & 0xFF; };
  return QColor(L(AColor.red()), L(AColor.green()), L(AColor.blue()));
}

void TDkWinButton::Click() {
  if (CanFocus()) {
    FButDown = false;
    update();
  }
  // Set before the action or handler runs, so that either can still put another result in its
  // place.
  if (TForm *F = ParentForm())
    F->SetModalResult(FModalResult);
  // An action takes the click for itself; OnClick is not called while one is attached.
  if (FAction) {
    FAction->Execute();
    return;
  }
  if (OnClick)
    OnClick(this);
}

void TDkWinButton::OpenDropDown() {
  TPopupMenu *M = FDropDownMenu;
  if (!M)
    return;
  // Set before the menu opens, so that its handlers can tell which button it belongs to. The menu
  // appears just below the button's lower left corner.
  M->SetPopupComponent(this);
  const QPoint P = mapToGlobal(QPoint(1, height() + 1));
  M->Popup(P.x(), P.y());
}

void TDkWinButton::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(AEvent);
    return;
  }
  Guarded([&] {
    // Must come before FButDown is set: taking the focus runs focusInEvent, which clears that
    // flag, and the press would be lost.
    if (TabStop() && CanFocus())
      setFocus(Qt::MouseFocusReason);
    if (!isEnabled())
      return;
    MDownC = true;
    FButDown = true;
    if (OnMouseDown) {
      const QPoint P = AEvent->position().toPoint();
      OnMouseDown(this, mbLeft, TShiftState(ssLeft), P.x(), P.y());
    }
    update();
    // With a menu the press itself is the whole operation. Both flags are cleared afterwards, so
    // the release that follows finds FButDown false and does not click as well.
    if (FDropDownMenu) {
      OpenDropDown();
      MDownC = false;
      FButDown = false;
      update();
    }
  });
}

void TDkWinButton::mouseReleaseEvent(QMouseEvent *AEvent) {
  if (AEvent->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(AEvent);
    return;
  }
  // The flag is saved and cleared before Click, so a handler that opens a dialog leaves no pressed
  // button behind. If a leave event, a change of focus or the menu has cleared it meanwhile, the
  // release does nothing.
  const bool WasDown = FButDown;
  FButDown = false;
  MDownC = false;
  update();
  if (WasDown)
    Guarded([&] { Click(); });
}

void TDkWinButton::mouseMoveEvent(QMouseEvent *AEvent) {
  if (OnMouseMove) {
    const QPoint P = AEvent->position().toPoint();
    unsigned Shift = 0;
    if (AEvent->modifiers() & Qt::ShiftModifier)
      Shift |= ssShift;
    if (AEvent->modifiers() & Qt::ControlModifier)
      Shift |= ssCtrl;
    if (AEvent->modifiers() & Qt::AltModifier)
      Shift |= ssAlt;
    if (AEvent->buttons() & Qt::LeftButton)
      Shift |= ssLeft;
    Guarded([&] { OnMouseMove(this, TShiftState(Shift), P.x(), P.y()); });
  }
  QWidget::mouseMoveEvent(AEvent);
}

void TDkWinButton::enterEvent(QEnterEvent *AEvent) {
  if (isEnabled() && isVisible()) {
    FOver = true;
    // leaveEvent clears FButDown but keeps MDownC; a pointer that comes back with the press still
    // pending shows the button pressed again, and the release then clicks.
    if (MDownC)
      FButDown = true;
    update();
  }
  QWidget::enterEvent(AEvent);
}

void TDkWinButton::leaveEvent(QEvent *AEvent) {
  FOver = false;
  FButDown = false;
  update();
  QWidget::leaveEvent(AEvent);
}

void TDkWinButton::keyPressEvent(QKeyEvent *AEvent) {
  // A held space bar would otherwise open the menu again at every repeat.
  if (AEvent->isAutoRepeat() && AEvent->key() == Qt::Key_Space)
    return;
  Guarded([&] {
    switch (AEvent->key()) {
    case Qt::Key_Space:
      // Space only arms the button here; the click follows in keyReleaseEvent. Return and Enter
      // act on the press itself.
      FButDown = true;
      update();
      if (FDropDownMenu)
        OpenDropDown();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (FDropDownMenu)
        OpenDropDown();
      else
        Click();
      break;
    default:
      // Any other key calls off a space still held, so its release no longer clicks.
      if (FButDown) {
        FButDown = false;
        update();
      }
      QWidget::keyPressEvent(AEvent);
    }
  });
}

void TDkWinButton::keyReleaseEvent(QKeyEvent *AEvent) {
  // Qt also sends releases while a key repeats; taking those would click before the key is really
  // let go.
  if (AEvent->key() == Qt::Key_Space && !AEvent->isAutoRepeat()) {
    const bool WasDown = FButDown;
    FButDown = false;
    update();
    if (WasDown && !FDropDownMenu)
      Guarded([&] { Click(); });
    return;
  }
  QWidget::keyReleaseEvent(AEvent);
}

void TDkWinButton::focusInEvent(QFocusEvent *AEvent) {
  FActive = true;
  FButDown = false;
  update();
  QWidget::focusInEvent(AEvent);
}

void TDkWinButton::focusOutEvent(QFocusEvent *AEvent) {
  FActive = false;
  // Losing the focus calls off a pending press: the release of a space bar may now go to another
  // control.
  FButDown = false;
  update();
  QWidget::focusOutEvent(AEvent);
}

void TDkWinButton::changeEvent(QEvent *AEvent) {
  if (AEvent->type() == QEvent::EnabledChange || AEvent->type() == QEvent::FontChange)
    update();
  QWidget::changeEvent(AEvent);
}

QPixmap TDkWinButton::CurrentGlyph(bool &AFromList) const {
  // The own picture goes before the image list. AFromList tells DrawImage which it was, as only
  // list images are embossed when the button is disabled.
  AFromList = false;
  if (!FPic.isNull()) {
    // The bottom-left pixel is the picture's transparent colour; it shows the face colour.
    QImage Img = FPic.toImage().convertToFormat(QImage::Format_ARGB32);
    // Whole values are compared, alpha included, so a pixel of the same colour but another opacity
    // stays as it is.
    const QRgb Transparent = Img.pixel(0, Img.height() - 1);
    const QRgb Face = Color().rgba();
    for (int Y = 0; Y < Img.height(); ++Y) {
      auto *Line = reinterpret_cast<QRgb *>(Img.scanLine(Y));
      for (int X = 0; X < Img.width(); ++X)
        if (Line[X] == Transparent)
          Line[X] = Face;
    }
    return QPixmap::fromImage(Img);
  }
  // An index outside the list gives an empty pixmap, and DrawContent then lays out the caption
  // alone.
  if (FImages && FImageIndex >= 0 && FImageIndex < FImages->Count()) {
    AFromList = true;
    return FImages->GetBitmap(FImageIndex);
  }
  return QPixmap();
}

void TDkWinButton::DrawImage(QPainter &P, int AX, int AY, const QPixmap &AGlyph, bool AFromList) {
  if (!AFromList || isEnabled()) {
    P.drawPixmap(AX, AY, AGlyph);
    return;
  }
  // A disabled button shows the list's image embossed.
  const QPalette &Pal = palette();
  // The light copy goes first, one pixel lower and to the right; the dark one covers it except for
  // the rim that makes the relief.
  P.drawPixmap(AX + 1, AY + 1, Shape(AGlyph, Pal.color(QPalette::Light)));
  P.drawPixmap(AX, AY, Shape(AGlyph, Pal.color(QPalette::Dark)));
}

void TDkWinButton::DrawContent(QPainter &P, int D, const QColor &ACaptionColor, bool AOnGradient) {
  bool FromList = false;
  const QPixmap G = CurrentGlyph(FromList);
  const int W = width(), H = height();
  const bool Caption = FShowCaption && !FCaption.isEmpty();
  // Measuring and drawing use this same font, so a disabled button with another FGrayedFont is
  // still centred properly.
  const QFont Font = isEnabled() ? font() : FGrayedFont;
  P.setFont(Font);
  P.setPen(isEnabled() ? ACaptionColor : FGrayedFontColor);
  // On a plain face the text brings its own ground in the face colour; on a gradient that would
  // show as a box, so only the letters are drawn.
  P.setBackgroundMode(AOnGradient ? Qt::TransparentMode : Qt::OpaqueMode);
  P.setBackground(Color());
  const QFontMetrics M(Font);
  auto Text = [&](int X, int Y) { P.drawText(QRect(X, Y, M.horizontalAdvance(FCaption) + 1, M.height()), Qt::TextSingleLine, FCaption); };
  if (!G.isNull() && Caption) {
    const int Gw = G.width(), Gh = G.height(), Tw = M.horizontalAdvance(FCaption), Th = M.height();
    switch (FGlphyAlign) {
    case poLeft:
      // Glyph and caption are centred as one block. In a button of 100 x 30 with a glyph of 16 x
      // 16 and a text 40 wide, the glyph starts at 50 - 28 = 22 and ends at 38; the text starts at
      // -12 + 50 + 4 = 42, which leaves a gap of 4.
      DrawImage(P, W / 2 + D - (Gw + Tw) / 2, H / 2 + D - Gh / 2, G, FromList);
      Text((Gw - Tw) / 2 + W / 2 + D + 4, H / 2 + D - Th / 2);
      break;
    case poRight: {
      // With the same sizes B is 50 - 28 - 1 = 21; the text runs to 61 and the glyph starts at 66,
      // a gap of 5.
      const int B = W / 2 - (Gw + Tw) / 2 - 1;
      Text(B + D, H / 2 + D - Th / 2);
      DrawImage(P, B + Tw + D + 5, H / 2 + D - Gh / 2, G, FromList);
      break;
    }
    case poTop: {
      // At height 60 with a glyph 16 and a text 14 high, Top is 30 - 15 - 2 = 13 and the text
      // starts at 13 + 16 + 3 = 32.
      const int Top = H / 2 - (Gh + Th) / 2 - 2 + D;
      DrawImage(P, W / 2 - Gw / 2 + D, Top, G, FromList);
      Text(W / 2 - Tw / 2 + D, Top + Gh + 3);
      break;
    }
    case poBottom: {
      const int Top = H / 2 - (Gh + Th) / 2 - 1 + D;
      Text(W / 2 + D - Tw / 2, Top);
      DrawImage(P, W / 2 - Gw / 2 + D, Top + Th, G, FromList);
      break;
    }
    }
    return;
  }
  if (!G.isNull()) {
    DrawImage(P, (W - G.width()) / 2 + D, (H - G.height()) / 2 + D, G, FromList);
    return;
  }
  if (!Caption)
    return;
  // Word-wrapped, centred, with an ellipsis where it does not fit.
  QRect R = rect().translated(D, D);
  const QRect Need = M.boundingRect(R, Qt::AlignHCenter | Qt::TextWordWrap, FCaption);
  // A wrapped text lower than the button moves down by half the spare height, 8 pixels for 14 in
  // 30. A higher one stays at the top, so its first lines remain visible.
  if (Need.height() < H)
    R.translate(0, (H - Need.height()) / 2);
  QString Shown = FCaption;
  // Only a caption without spaces is shortened, as word wrap has no place to break it.
  if (M.horizontalAdvance(FCaption) > R.width() && !FCaption.contains(QLatin1Char(' ')))
    Shown = M.elidedText(FCaption, Qt::ElideRight, R.width());
  P.setBackgroundMode(Qt::TransparentMode);
  P.drawText(R, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Shown);
}

void TDkWinButton::paintEvent(QPaintEvent *) {
  QPainter P(this);
  const QColor Face = Color();
  const QRect Client = rect();
  // 1. The face.
  const QRect FaceRect(1, 1, width() - 2, height() - 2);
  const bool OnGradient = FGradient != grNone;
  switch (FGradient) {
  case grNone: P.fillRect(FaceRect, Face); break;
  case grTopToBottom: FillGradient(P, FaceRect, FGradStartCl, FGradEndCl, 50, true); break;
  case grBottomToTop: FillGradient(P, FaceRect, FGradEndCl, FGradStartCl, 50, true); break;
  case grLeftToRight: FillGradient(P, FaceRect, FGradStartCl, FGradEndCl, 50, false); break;
  case grRightToLeft: FillGradient(P, FaceRect, FGradEndCl, FGradStartCl, 50, false); break;
  }
  if (!FButDown) {
    // 2. Raised.
    Frame(P, Client, Darker(Face));
    Frame(P, QRect(0, 0, width() - 1, height() - 1), Darker(Face));
    DrawContent(P, 0, FOver ? FOverCol : FFontColor, OnGradient);
    // Drawn after both dark frames and the content, so the light strips cover the dark on the left
    // and top; the two dark pixels stay on the right and bottom, which makes the face look raised.
    P.fillRect(QRect(0, 0, 2, height()), Lighter(Face));
    P.fillRect(QRect(0, 0, width(), 2), Lighter(Face));
  } else {
    // 3. Pressed.
    DrawContent(P, 2, FOverCol, OnGradient);
    Frame(P, Client, Qt::black);
  }
  // 4. Focused.
  if (FActive && TabStop()) {
    Frame(P, Client, Darker(Face));
    QStyleOptionFocusRect O;
    O.initFrom(this);
    O.rect = Client.adjusted(3, 3, -3, -3);
    O.backgroundColor = Face;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &O, &P, this);
    // The content is laid over the first drawing at the same place, which gives a focused button
    // the caption colour it has under the mouse.
    if (!FButDown && FShowCaption)
      DrawContent(P, 0, FOverCol, OnGradient);
  }
}

// --- TDkSpeedButton.

TDkSpeedButton::TDkSpeedButton(TComponent *AOwner) : TSpeedButton(AOwner) {}

void TDkSpeedButton::SetImageList(TImageList *AValue) {
  QObject::disconnect(FImagesLink);
  FImageList = AValue;
  if (AValue)
    FImagesLink = connect(AValue, &TImageList::ImagesChanged, this, [this] { UpdateGlyph(); });
  UpdateGlyph();
}

void TDkSpeedButton::SetImageIndex(int AValue) {
  FImageIndex = AValue;
  UpdateGlyph();
}

void TDkSpeedButton::UpdateGlyph() {
  // Without a list or with a negative index the glyph is emptied. Each call replaces the current
  // glyph, also one set directly.
  SetGlyph(FImageList && FImageIndex >= 0 ? FImageList->GetBitmap(FImageIndex) : QPixmap());
  update();
}

// --- TDkSpeedButton2.

TDkSpeedButton2::TDkSpeedButton2(TComponent *AOwner) : TSpeedButton(AOwner) {}

void TDkSpeedButton2::SetColors(const TColors &AValue) {
  FColors = AValue;
  update();
}

void TDkSpeedButton2::SetActiveColor(bool AValue) {
  FColors.ActiveColor = AValue;
  update();
}

void TDkSpeedButton2::SetDkAcThemeServices(bool AValue) {
  FDkAcThemeServices = AValue;
  update();
}

void TDkSpeedButton2::paintEvent(QPaintEvent *AEvent) {
  if (!FColors.ActiveColor) {
    TSpeedButton::paintEvent(AEvent);
    // Opened only after the base class has finished, because its paintEvent needs the widget's
    // painter for itself.
    QPainter P(this);
    // FCanvas points to a local painter and holds just for the duration of OnPaint; it is reset
    // before that painter goes.
    FCanvas = &P;
    if (OnPaint)
      Guarded([&] { OnPaint(this); });
    FCanvas = nullptr;
    return;
  }
  QStylePainter P(this);
  PaintGradientFace(P);
  FCanvas = &P;
  if (OnPaint)
    Guarded([&] { OnPaint(this); });
  FCanvas = nullptr;
}

void TDkSpeedButton2::enterEvent(QEnterEvent *AEvent) {
  FHot = isEnabled();
  update();
  TSpeedButton::enterEvent(AEvent);
}

void TDkSpeedButton2::leaveEvent(QEvent *AEvent) {
  FHot = false;
  update();
  TSpeedButton::leaveEvent(AEvent);
}

void TDkSpeedButton2::PaintGradientFace(QPainter &P) {
  QStyleOptionToolButton O;
  initStyleOption(&O);
  // A checked button counts as pressed too, so it keeps those colours after the mouse is released.
  const bool Pressed = isDown() || isChecked();
  const bool HotNow = FHot;
  // The state's colours.
  QColor A = FColors.NormalStart, B = FColors.NormalEnd;
  // The order decides when several states hold: disabled goes before pressed, pressed before hot.
  if (!isEnabled()) {
    A = FColors.DisabledStart;
    B = FColors.DisabledEnd;
  } else if (Pressed) {
    A = FColors.PressedStart;
    B = FColors.PressedEnd;
  } else if (HotNow) {
    A = FColors.HotStart;
    B = FColors.HotEnd;
  }
  // The frame: a tool-bar button when flat, a push button otherwise.
  if (FDkAcThemeServices || !autoRaise() || Pressed || HotNow)
    style()->drawPrimitive(autoRaise() ? QStyle::PE_PanelButtonTool : QStyle::PE_PanelButtonBevel, &O, &P, this);
  // The inset of 2 pixels keeps the edge of the frame drawn above visible around the gradient.
  const QRect Content = FDkAcThemeServices ? rect().adjusted(2, 2, -2, -2) : rect();
  FillGradient(P, Content, A, B, 255, true);
  // Glyph and caption by the button's own layout.
  O.state &= ~(QStyle::State_Sunken | QStyle::State_Raised);
  // With the sunken and raised states removed, the style is not told of the press, so the label is
  // moved by one pixel here.
  if (Pressed)
    O.rect.translate(1, 1);
  style()->drawControl(QStyle::CE_ToolButtonLabel, &O, &P, this);
}

// --- TDkBitBtn.

TDkBitBtn::TDkBitBtn(TComponent *AOwner) : TBitBtn(AOwner) { setCursor(Qt::PointingHandCursor); }

QString TDkBitBtn::GetTanim() { return QStringLiteral("Dolmatek TDkBitBtn\r\n") + Author + QStringLiteral("\r\n2003"); }

void TDkBitBtn::enterEvent(QEnterEvent *AEvent) {
  // A copy of the current font is changed in weight only, so its family and size stay as they were
  // set.
  QFont F = font();
  F.setBold(true);
  setFont(F);
  TBitBtn::enterEvent(AEvent);
}

void TDkBitBtn::leaveEvent(QEvent *AEvent) {
  QFont F = font();
  // Leaving always takes bold off, whatever the weight was before, so the caption at rest is not
  // bold.
  F.setBold(false);
  setFont(F);
  TBitBtn::leaveEvent(AEvent);
}
