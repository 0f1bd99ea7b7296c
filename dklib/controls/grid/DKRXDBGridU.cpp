#include "dklib/controls/grid/DKRXDBGridU.h"

#include "dklib/core/general/DkGenelU.h"

#include <QHeaderView>
#include <QKeyEvent>

TDKRXDBGrid::TDKRXDBGrid(TComponent *AOwner)
    : QTableView(nullptr), TControl(AOwner, this), FDataLink(std::make_unique<TDataLink>()) {
  resize(320, 120);
  horizontalHeader()->setSectionsMovable(FTitleButtonAllowMove);
}

TDKRXDBGrid::~TDKRXDBGrid() {
  FDataLink.reset();
}

TDataSource *TDKRXDBGrid::DataSource() const { return FDataLink->DataSource(); }

void TDKRXDBGrid::SetDataSource(TDataSource *AValue) { FDataLink->SetDataSource(AValue); }

void TDKRXDBGrid::SetTitleButtonAllowMove(bool AValue) {
  FTitleButtonAllowMove = AValue;
  horizontalHeader()->setSectionsMovable(AValue);
}

void TDKRXDBGrid::SetDkGenel1(TDkGenelCmp *AValue) { FDkGenel1 = AValue; }

void TDKRXDBGrid::keyPressEvent(QKeyEvent *AEvent) {
  if (!FKeyVK_END && AEvent->key() == Qt::Key_End && (AEvent->modifiers() & Qt::ControlModifier)) {
    AEvent->accept();
    return;
  }
  QTableView::keyPressEvent(AEvent);
}
