#pragma once
// The bitmap button: a button with a glyph and, by Kind, a preset caption, result and icon;
// and the speed button: a tool-bar button that takes no focus, with a glyph, a flat look and
// buttons of one GroupIndex staying down one at a time.
#include "platform/ui/StdCtrls.h"

#include <QPixmap>
#include <QToolButton>

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TButton {
  Q_OBJECT
  Q_PROPERTY(int Kind READ KindInt WRITE SetKindInt)
public:
  explicit TBitBtn(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TBitBtn"); }
  TBitBtnKind Kind() const { return FKind; }
  // Sets the caption, the modal result, Default/Cancel and the glyph of the kind.
  void SetKind(TBitBtnKind AValue);
  QPixmap Glyph() const { return FGlyph; }
  void SetGlyph(const QPixmap &AValue);

  // A close button closes its form after OnClick.
  void Click() override;

private:
  int KindInt() const { return FKind; }
  void SetKindInt(int A) { SetKind(static_cast<TBitBtnKind>(A)); }
  TBitBtnKind FKind = bkCustom;
  QPixmap FGlyph;
};

class TSpeedButton : public QToolButton, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
  Q_PROPERTY(bool Down READ Down WRITE SetDown)
  Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
  Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
public:
  explicit TSpeedButton(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TSpeedButton"); }
  QString Caption() const { return text(); }
  void SetCaption(const QString &AValue);
  // The picture left of the caption (a null picture: none).
  QPixmap Glyph() const { return FGlyph; }
  void SetGlyph(const QPixmap &AValue);
  bool Flat() const { return autoRaise(); }
  void SetFlat(bool AValue) { setAutoRaise(AValue); }
  // With a GroupIndex above 0 a click leaves the button down and lets the other down button
  // of the group up; a down button goes up on a click only with AllowAllUp.
  bool Down() const { return isChecked(); }
  void SetDown(bool AValue);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int AValue);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool AValue) { FAllowAllUp = AValue; }
  // The button's click (OnClick).
  virtual void Click();
  TNotifyEvent OnClick;

protected:
  void nextCheckState() override;

private:
  void UpdateStyle();
  QPixmap FGlyph;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
};
