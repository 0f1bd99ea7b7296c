#include "dklib/controls/DkFormHeaderU.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

TDKFormHeader::TDKFormHeader(TComponent *AOwner) : TPanel(AOwner) {
  SetBevelOuter(bvNone);
  SetHeight(30);
  SetAlign(alTop);
}

void TDKFormHeader::SetTitle(const QString &AValue) {
  FTitle = AValue;
  update();
}

void TDKFormHeader::SetStartColor(const QColor &AValue) {
  FStartColor = AValue;
  update();
}

void TDKFormHeader::SetEndColor(const QColor &AValue) {
  FEndColor = AValue;
  update();
}

void TDKFormHeader::paintEvent(QPaintEvent *) {
  QPainter P(this);
  QLinearGradient G(0, 0, width(), 0);
  G.setColorAt(0, FStartColor);
  G.setColorAt(1, FEndColor);
  P.fillRect(rect(), G);
  QFont F = font();
  F.setBold(true);
  F.setPointSize(F.pointSize() + 2);
  P.setFont(F);
  P.setPen(Qt::white);
  P.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, FTitle);
}

void TDKFormHeader::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  if (OnDblClick)
    OnDblClick(this);
  AEvent->accept();
}
