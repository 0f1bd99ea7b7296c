#pragma once
// The bitmap button: a button with a glyph and, by Kind, a preset caption, result and icon.
#include "platform/ui/StdCtrls.h"

#include <QPixmap>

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
