#pragma once
// The room rack's tiles as a test looks at them: found by room number, grabbed as drawn,
// and their colour read off a corner.
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "platform/ui/EasyListview.h"

#include <QColor>
#include <QImage>
#include <QModelIndex>
#include <QString>

namespace RafTest {

// The tile of a room number (an invalid index when it is not shown).
inline QModelIndex Kutu(TK_RezervasyonF *F, const QString &AOdaNo) {
  TEasyItems *I = F->rzGrafikEasyListView->Items();
  for (int N = 0; N < I->Count(); ++N)
    if (I->Caption(N) == AOdaNo)
      return F->rzGrafikEasyListView->IndexOfItem(N);
  return {};
}
inline QImage KutuResmi(TK_RezervasyonF *F, const QString &AOdaNo) {
  const QModelIndex I = Kutu(F, AOdaNo);
  F->rzGrafikEasyListView->scrollTo(I);
  const QRect R = F->rzGrafikEasyListView->visualRect(I);
  return F->rzGrafikEasyListView->viewport()->grab(R).toImage();
}
// A pixel of the tile's top right corner, away from the text.
inline QColor KutuRengi(TK_RezervasyonF *F, const QString &AOdaNo) {
  const QImage Img = KutuResmi(F, AOdaNo);
  return Img.pixelColor(Img.width() - 6, 5);
}

} // namespace RafTest
