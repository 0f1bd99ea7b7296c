/*
 * Turns groups and their items into one flat list of rows, which a QListView in icon mode lays
 * out. Captions and data stay in the vectors of the two collections; the rows hold only indices
 * into them, so they must be rebuilt after an edit. Each edit ends in Changed(), which rebuilds at
 * once or, inside BeginUpdate/EndUpdate, leaves it to the last EndUpdate. Headers fill a line
 * through their size hint, which follows the viewport's width.
 */
#include "platform/ui/EasyListview.h"

#include <QAbstractListModel>
#include <QFont>
#include <QPalette>
#include <QResizeEvent>
#include <algorithm>
#include <stdexcept>

// One row per group header and per item, groups in order and each followed by its items.
class TEasyListview::TModel : public QAbstractListModel {
public:
  explicit TModel(TEasyListview *AView) : QAbstractListModel(AView), FView(AView) {}

  struct TRow {
    int Group;
    int Item; // -1 for the group's header
  };

  // Items are collected per group first, which keeps their order of adding. With two groups and
  // items 0, 1, 2 in groups 1, 0, 1 the rows are (0,-1) (0,1) (1,-1) (1,0) (1,2). The reset makes
  // the view lose its current row and selection.
  void Rebuild() {
    beginResetModel();
    FRows.clear();
    const TEasyItems &Items = FView->FItems;
    std::vector<std::vector<int>> ByGroup(size_t(FView->FGroups.Count()));
    for (int I = 0; I < Items.Count(); ++I) {
      const int G = Items.Group(I);
      if (G >= 0 && G < int(ByGroup.size()))
        ByGroup[size_t(G)].push_back(I);
    }
    for (int G = 0; G < int(ByGroup.size()); ++G) {
      FRows.push_back({G, -1});
      for (int I : ByGroup[size_t(G)])
        FRows.push_back({G, I});
    }
    endResetModel();
  }

  // The headers' width follows the view's.
  void HeadersResized() {
    // The rows themselves stay, so announcing the headers' new hint is enough and spares the
    // selection a reset.
    for (int R = 0; R < int(FRows.size()); ++R)
      if (FRows[size_t(R)].Item < 0)
        emit dataChanged(index(R), index(R), {Qt::SizeHintRole});
  }

  int rowCount(const QModelIndex &AParent = QModelIndex()) const override {
    return AParent.isValid() ? 0 : int(FRows.size());
  }

  Qt::ItemFlags flags(const QModelIndex &AIndex) const override {
    if (!AIndex.isValid())
      return Qt::NoItemFlags;
    return FRows[size_t(AIndex.row())].Item < 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  QVariant data(const QModelIndex &AIndex, int ARole) const override {
    if (!AIndex.isValid() || AIndex.row() >= int(FRows.size()))
      return {};
    const TRow &R = FRows[size_t(AIndex.row())];
    const bool Header = R.Item < 0;
    switch (ARole) {
    case Qt::DisplayRole:
      return Header ? FView->FGroups.Caption(R.Group) : FView->FItems.Caption(R.Item);
    case Qt::SizeHintRole:
      // A viewport 300 wide with spacing 4 gives 300 - 8 - 1 = 291, which leaves no room for an
      // icon beside the header. A view narrower than a cell still gets a header of cell width.
      if (Header)
        return QSize(std::max(FView->FCellSize.width(), FView->viewport()->width() - 2 * FView->spacing() - 1),
                     FView->FHeaderHeight);
      return FView->FCellSize;
    case Qt::TextAlignmentRole:
      return Header ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)) : QVariant(int(Qt::AlignCenter));
    case Qt::FontRole:
      if (Header) {
        QFont F = FView->font();
        F.setBold(true);
        return F;
      }
      return {};
    case Qt::BackgroundRole:
      if (Header)
        return FView->palette().color(QPalette::AlternateBase);
      return {};
    case IsGroupRole:
      return Header;
    case GroupRole:
      return R.Group;
    case ItemIndexRole:
      return R.Item;
    case ItemDataRole:
      // The pointer travels as an integer, so a reader must take it out as quintptr and cast it
      // back.
      return Header ? QVariant() : QVariant::fromValue(quintptr(FView->FItems.Data(R.Item)));
    default:
      return {};
    }
  }

  int RowOfItem(int AItem) const {
    for (int R = 0; R < int(FRows.size()); ++R)
      if (FRows[size_t(R)].Item == AItem)
        return R;
    return -1;
  }

private:
  TEasyListview *FView;
  std::vector<TRow> FRows;
};

// --- Groups and items.

void TEasyGroups::Clear() {
  FCaptions.clear();
  // Items refer to groups by index and cannot outlive them. Their vector is emptied directly, as
  // going through Items' own Clear would rebuild the rows twice.
  FOwner->FItems.FItems.clear();
  FOwner->Changed();
}

int TEasyGroups::Add(const QString &ACaption) {
  FCaptions.push_back(ACaption);
  FOwner->Changed();
  return Count() - 1;
}

void TEasyGroups::SetCaption(int AIndex, const QString &ACaption) {
  // A bad index throws here, before anything has changed.
  FCaptions.at(size_t(AIndex)) = ACaption;
  FOwner->Changed();
}

void TEasyItems::Clear() {
  FItems.clear();
  FOwner->Changed();
}

int TEasyItems::Add(int AGroup, const QString &ACaption, void *AData) {
  // The group has to be added before its items; a refused item leaves the list as it was.
  if (AGroup < 0 || AGroup >= FOwner->FGroups.Count())
    throw std::out_of_range("TEasyItems::Add: no such group");
  FItems.push_back({AGroup, ACaption, AData});
  FOwner->Changed();
  return Count() - 1;
}

// --- The view.

TEasyListview::TEasyListview(TComponent *AOwner)
    : QListView(nullptr), TControl(AOwner, this), FGroups(this), FItems(this) {
  resize(300, 200);
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  // Headers and item cells differ in size, so the view may not measure one row and use it for the
  // rest.
  setUniformItemSizes(false);
  setSpacing(4);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel = new TModel(this);
  setModel(FModel);
}

TEasyListview::~TEasyListview() = default;

void TEasyListview::BeginUpdate() { ++FUpdateCount; }

void TEasyListview::EndUpdate() {
  // Only the outermost EndUpdate rebuilds, and only if something changed meanwhile. A call without
  // its BeginUpdate does nothing, so the count cannot go below zero.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged)
    Changed();
}

void TEasyListview::Changed() {
  if (FUpdateCount > 0) {
    FChanged = true;
    return;
  }
  FChanged = false;
  FModel->Rebuild();
}

// Takes effect at once, even between BeginUpdate and EndUpdate.
void TEasyListview::SetCellSize(const QSize &ASize) {
  FCellSize = ASize;
  FModel->Rebuild();
}

int TEasyListview::ItemOf(const QModelIndex &AIndex) const {
  // An index of another model, such as a proxy's, may mean something else by these role numbers,
  // so it counts as no item.
  if (!AIndex.isValid() || AIndex.model() != FModel)
    return -1;
  return AIndex.data(ItemIndexRole).toInt();
}

QModelIndex TEasyListview::IndexOfItem(int AItem) const {
  const int R = FModel->RowOfItem(AItem);
  return R < 0 ? QModelIndex() : FModel->index(R);
}

void TEasyListview::resizeEvent(QResizeEvent *AEvent) {
  QListView::resizeEvent(AEvent);
  if (AEvent->size().width() != AEvent->oldSize().width())
    FModel->HeadersResized();
}
