#pragma once
// The library's buttons.
//
// TsBitBtnDK: the bit button of the forms' OK, Cancel and action buttons. A click that comes
// less than 500 ms after the last accepted one is dropped, so a double click cannot save or
// post twice. The time is a 32-bit tick count and the difference is taken unsigned, so the
// wrap of the counter does no harm; tests give the buttons a clock of their own.
//
// TDkWinButton: a self-drawn button with a flat 3-D face (or a gradient), a glyph (its own
// Glpyh, else the image ImageIndex of Images) beside the caption, the caption in OverCol
// while the mouse is over it, while it is pressed and while it has the focus, and an
// optional DropDownMenu that a left click, Space or Enter opens instead of clicking. A click
// gives the parent form its ModalResult, then runs OnClick (or the action).
//
// TDkSpeedButton: a speed button whose glyph is the image ImageIndex of ImageList, taken
// again whenever the list's images change.
//
// TDkSpeedButton2: a speed button that paints its face itself with a gradient of the colours
// of its state (Colors, while Colors.ActiveColor is on), then fires OnPaint so that a form can
// draw over the face (Canvas is the painter during OnPaint).
//
// TDkBitBtn: a bit button with a hand cursor whose caption turns bold while the mouse is over
// it.
#include "platform/ui/Buttons.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPainter;
class TImageList;
class TPopupMenu;

namespace DkButtons {
enum TPicPos { poLeft, poRight, poTop, poBottom };
enum TDkGradient { grNone, grTopToBottom, grBottomToTop, grLeftToRight, grRightToLeft };
} // namespace DkButtons

// The tick count the buttons measure clicks with (milliseconds, wrapping at 2^32).
using TTickClock = std::function<std::uint32_t()>;

class TsBitBtnDK : public TBitBtn {
  Q_OBJECT
public:
  explicit TsBitBtnDK(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TsBitBtnDK"); }
  void Click() override;
  // The clock of every such button (nullptr: the system's tick count).
  static void SetTickClock(TTickClock AClock);
  // The tick count of the last accepted click (0 at creation).
  std::uint32_t LatestClickTime = 0;
};

class TDkWinButton : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QColor Color READ Color WRITE SetColor)
  Q_PROPERTY(QColor RaiseCol READ RaiseCol WRITE SetRaiseCol)
  Q_PROPERTY(QColor OverCol READ OverCol WRITE SetOverCol)
  Q_PROPERTY(QPixmap Glpyh READ Glpyh WRITE SetGlpyh)
  Q_PROPERTY(int GlphyAlign READ GlphyAlignInt WRITE SetGlphyAlignInt)
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
  Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
  Q_PROPERTY(QFont GrayedFont READ GrayedFont WRITE SetGrayedFont)
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)
  Q_PROPERTY(int Gradient READ GradientInt WRITE SetGradientInt)
  Q_PROPERTY(QColor GradStartCl READ GradStartCl WRITE SetGradStartCl)
  Q_PROPERTY(QColor GradEndCl READ GradEndCl WRITE SetGradEndCl)
public:
  explicit TDkWinButton(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkWinButton"); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  // The face colour (the parent's while ParentColor is on).
  QColor Color() const;
  void SetColor(const QColor &AValue);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool AValue);
  QColor RaiseCol() const { return FRaiseCol; }
  void SetRaiseCol(const QColor &AValue);
  QColor OverCol() const { return FOverCol; }
  void SetOverCol(const QColor &AValue);
  QPixmap Glpyh() const { return FPic; }
  void SetGlpyh(const QPixmap &AValue);
  DkButtons::TPicPos GlphyAlign() const { return FGlphyAlign; }
  void SetGlphyAlign(DkButtons::TPicPos AValue);
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *AValue);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  TPopupMenu *DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu *AValue);
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int AValue) { FModalResult = AValue; }
  QFont GrayedFont() const { return FGrayedFont; }
  void SetGrayedFont(const QFont &AValue);
  // The caption colour of a disabled button.
  QColor GrayedFontColor() const { return FGrayedFontColor; }
  void SetGrayedFontColor(const QColor &AValue);
  QColor FontColor() const { return FFontColor; }
  void SetFontColor(const QColor &AValue);
  QString About() const { return QStringLiteral("s1.06"); }
  void SetAbout(const QString &) {}
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValue);
  DkButtons::TDkGradient Gradient() const { return FGradient; }
  void SetGradient(DkButtons::TDkGradient AValue);
  QColor GradStartCl() const { return FGradStartCl; }
  void SetGradStartCl(const QColor &AValue);
  QColor GradEndCl() const { return FGradEndCl; }
  void SetGradEndCl(const QColor &AValue);
  TAction *Action() const { return FAction; }
  void SetAction(TAction *AValue);
  static QString GetTanim();

  // The shades of the face (p = 70): every colour byte times p/100, and that plus
  // 255 - 255 * p/100, rounded half to even.
  static QColor Darker(const QColor &AColor);
  static QColor Lighter(const QColor &AColor);

  // The button's click: the pressed look ends, the form takes ModalResult, then the action
  // or OnClick.
  virtual void Click();
  // Whether the face is drawn pressed, and whether the mouse is over it.
  bool ButtonDown() const { return FButDown; }
  bool MouseOver() const { return FOver; }

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  // Stored with the button; its release does not fire it.
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void enterEvent(QEnterEvent *AEvent) override;
  void leaveEvent(QEvent *AEvent) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void keyReleaseEvent(QKeyEvent *AEvent) override;
  void focusInEvent(QFocusEvent *AEvent) override;
  void focusOutEvent(QFocusEvent *AEvent) override;
  void changeEvent(QEvent *AEvent) override;

private:
  int GlphyAlignInt() const { return FGlphyAlign; }
  void SetGlphyAlignInt(int A) { SetGlphyAlign(static_cast<DkButtons::TPicPos>(A)); }
  int GradientInt() const { return FGradient; }
  void SetGradientInt(int A) { SetGradient(static_cast<DkButtons::TDkGradient>(A)); }
  void OpenDropDown();
  void ActionChanged();
  // The glyph drawn: the stored one with its transparent colour made the face colour, else the
  // list's image (null: none).
  QPixmap CurrentGlyph(bool &AFromList) const;
  void DrawContent(QPainter &P, int AOffset, const QColor &ACaptionColor, bool AOnGradient);
  void DrawImage(QPainter &P, int AX, int AY, const QPixmap &AGlyph, bool AFromList);
  QString FCaption;
  QColor FColor;
  bool FParentColor = true;
  QColor FRaiseCol{Qt::white};
  QColor FOverCol{Qt::blue};
  QColor FFontColor{Qt::black};
  QPixmap FPic;
  DkButtons::TPicPos FGlphyAlign = DkButtons::poLeft;
  int FImageIndex = -1;
  int FModalResult = 0;
  QFont FGrayedFont;
  QColor FGrayedFontColor;
  bool FShowCaption = true;
  DkButtons::TDkGradient FGradient = DkButtons::grNone;
  QColor FGradStartCl{Qt::black};
  QColor FGradEndCl{Qt::black};
  bool FActive = false;
  bool FButDown = false;
  bool MDownC = false;
  bool FOver = false;
  TComponentRef<TAction> FAction{this};
  QMetaObject::Connection FActionLink;
  QMetaObject::Connection FImagesLink;
  TComponentRef<TImageList> FImages{this, [this] { update(); }};
  TComponentRef<TPopupMenu> FDropDownMenu{this};
};

class TDkSpeedButton : public TSpeedButton {
  Q_OBJECT
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
public:
  explicit TDkSpeedButton(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkSpeedButton"); }
  TImageList *ImageList() const { return FImageList; }
  void SetImageList(TImageList *AValue);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);

private:
  void UpdateGlyph();
  int FImageIndex = -1;
  QMetaObject::Connection FImagesLink;
  TComponentRef<TImageList> FImageList{this, [this] { UpdateGlyph(); }};
};

// The colours of TDkSpeedButton2's face, per state.
class TColors {
public:
  bool ActiveColor = false;
  QColor NormalStart{0xE1, 0xE1, 0xE1}, NormalEnd{0xE1, 0xE1, 0xE1};
  QColor HotStart{0xE5, 0xF1, 0xFB}, HotEnd{0xE5, 0xF1, 0xFB};
  QColor PressedStart{0xCC, 0xE4, 0xF7}, PressedEnd{0xCC, 0xE4, 0xF7};
  QColor DisabledStart{0xCC, 0xCC, 0xCC}, DisabledEnd{0xCC, 0xCC, 0xCC};
};

class TDkSpeedButton2 : public TSpeedButton {
  Q_OBJECT
  Q_PROPERTY(bool DkAcThemeServices READ DkAcThemeServices WRITE SetDkAcThemeServices)
public:
  explicit TDkSpeedButton2(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkSpeedButton2"); }
  const TColors &Colors() const { return FColors; }
  // Copies all the colours and repaints.
  void SetColors(const TColors &AValue);
  void SetActiveColor(bool AValue);
  bool DkAcThemeServices() const { return FDkAcThemeServices; }
  void SetDkAcThemeServices(bool AValue);
  // The painter of the face while OnPaint runs (nullptr otherwise).
  QPainter *Canvas() const { return FCanvas; }
  TNotifyEvent OnPaint;

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void enterEvent(QEnterEvent *AEvent) override;
  void leaveEvent(QEvent *AEvent) override;

private:
  void PaintGradientFace(QPainter &P);
  bool FHot = false; // the mouse is over the button
  TColors FColors;
  bool FDkAcThemeServices = true;
  QPainter *FCanvas = nullptr;
};

class TDkBitBtn : public TBitBtn {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
public:
  explicit TDkBitBtn(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkBitBtn"); }
  QString About() const { return QStringLiteral("s1.01"); }
  void SetAbout(const QString &) {}
  static QString GetTanim();

protected:
  void enterEvent(QEnterEvent *AEvent) override;
  void leaveEvent(QEvent *AEvent) override;
};
