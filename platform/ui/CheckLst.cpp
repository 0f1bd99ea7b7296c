/*
 * Keeps two copies of a line's check: Qt's own check state and a shadow of it in the item's
 * UserRole + 1 data. The itemChanged handler compares the two to tell a toggled box from other
 * item changes, such as a new text, and FSetting silences it while the code itself writes both.
 */
#include "platform/ui/CheckLst.h"

#include <QScopedValueRollback>

TCheckListBox::TCheckListBox(TComponent *AOwner) : TListBox(AOwner) {
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex &, int AFirst, int ALast) { PrepareRows(AFirst, ALast); });
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *AItem) {
    // Only a change of the check by the user counts.
    if (FSetting || AItem->data(Qt::UserRole + 1).toInt() == AItem->checkState())
      return;
    // The shadow is updated before the event. This write raises itemChanged once more, and the
    // nested call returns at once because the two values are equal by then.
    AItem->setData(Qt::UserRole + 1, static_cast<int>(AItem->checkState()));
    if (OnClickCheck)
      Guarded([&] { OnClickCheck(this); });
  });
}

void TCheckListBox::PrepareRows(int AFirst, int ALast) {
  // The rollback restores the former value on every way out, an exception included.
  const QScopedValueRollback<bool> Setting(FSetting, true);
  for (int I = AFirst; I <= ALast; ++I)
    if (QListWidgetItem *It = item(I)) {
      It->setFlags(It->flags() | Qt::ItemIsUserCheckable);
      It->setCheckState(Qt::Unchecked);
      It->setData(Qt::UserRole + 1, static_cast<int>(Qt::Unchecked));
    }
}

bool TCheckListBox::Checked(int AIndex) const { return State(AIndex) == cbChecked; }

void TCheckListBox::SetChecked(int AIndex, bool AValue) { SetState(AIndex, AValue ? cbChecked : cbUnchecked); }

TCheckBoxState TCheckListBox::State(int AIndex) const {
  const QListWidgetItem *It = item(AIndex);
  if (!It)
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  switch (It->checkState()) {
  case Qt::Checked: return cbChecked;
  case Qt::PartiallyChecked: return cbGrayed;
  default: return cbUnchecked;
  }
}

void TCheckListBox::SetState(int AIndex, TCheckBoxState AValue) {
  QListWidgetItem *It = item(AIndex);
  if (!It)
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  // Held over both writes below: between them the check and the shadow differ, which the handler
  // would take for a click.
  const QScopedValueRollback<bool> Setting(FSetting, true);
  const Qt::CheckState S = AValue == cbChecked ? Qt::Checked : AValue == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
  It->setCheckState(S);
  It->setData(Qt::UserRole + 1, static_cast<int>(S));
}

void TCheckListBox::CheckNone() {
  for (int I = 0; I < count(); ++I)
    SetChecked(I, false);
}
