#pragma once
// The bitmap button: a button with a glyph and, by Kind, a preset caption, result and icon.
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

// The speed button: a tool button that takes no focus, with a caption and, when flat, no
// frame until the mouse is over it.
class TSpeedButton : public QToolButton, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
public:
  explicit TSpeedButton(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TSpeedButton"); }
  QString Caption() const { return text(); }
  void SetCaption(const QString &AValue) { setText(AValue); }
  bool Flat() const { return autoRaise(); }
  void SetFlat(bool AValue) { setAutoRaise(AValue); }
  // Clicks the button as the user would: OnClick, nothing while it is disabled.
  virtual void Click();
  TNotifyEvent OnClick;
};
