#include "dklib/controls/DkFFormExtPopupU.h"

#include <QWidget>

TDkFFormExtPopup::TDkFFormExtPopup(TComponent *AOwner) : TComponent(AOwner), FPopupMenu(new TPopupMenu(this)) {
  FPopupMenu->SetName(QStringLiteral("PopupMenu"));
}

void TDkFFormExtPopup::PopupUnder(QWidget *AButton) {
  if (!AButton)
    return;
  const QPoint P = AButton->mapToGlobal(QPoint(0, AButton->height()));
  FPopupMenu->SetPopupComponent(dynamic_cast<TComponent *>(AButton));
  FPopupMenu->Popup(P.x(), P.y());
}
