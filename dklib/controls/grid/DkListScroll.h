#pragma once
// The scrolling of a list while a line is dragged: each tick of the caller's timer moves
// the list one line up while the mouse (APoint, in the viewport's coordinates) is above it
// and one line down while it is below.
#include <QListWidget>

#include <algorithm>

// False when the point lies over the list: nothing to scroll, the caller stops its timer.
inline bool ScrollListTowards(QListWidget *AList, const QPoint &APoint) {
  int Step = 0;
  if (APoint.y() < 0)
    Step = -1;
  else if (APoint.y() > AList->viewport()->height())
    Step = 1;
  if (Step == 0)
    return false;
  const int Top = std::max(0, AList->indexAt(QPoint(1, 1)).row());
  if (QListWidgetItem *It = AList->item(Top + Step))
    AList->scrollToItem(It, QAbstractItemView::PositionAtTop);
  return true;
}
