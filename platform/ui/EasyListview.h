#pragma once
// TEasyListview: an icon view whose items stand in groups. Each group is shown as a header
// row with its caption across the whole width, followed by its items as icons flowing left
// to right; groups in the order they were added, items of a group in the order they were
// added. An item carries a caption and a data pointer of the program (not owned).
//
// The view's model has one row per group header and per item, in display order; a row
// says what it is through the roles below, so that a delegate the form installs can draw
// the item tiles and leave the headers to the view's own delegate.
#include "platform/ui/Controls.h"

#include <QListView>
#include <QString>
#include <vector>

class TEasyListview;

// The groups of the view.
class TEasyGroups {
public:
  explicit TEasyGroups(TEasyListview *AOwner) : FOwner(AOwner) {}
  TEasyGroups(const TEasyGroups &) = delete;
  TEasyGroups &operator=(const TEasyGroups &) = delete;
  // Removes every group and every item.
  void Clear();
  // A new last group; its index.
  int Add(const QString &ACaption);
  int Count() const { return int(FCaptions.size()); }
  QString Caption(int AIndex) const { return FCaptions.at(size_t(AIndex)); }
  void SetCaption(int AIndex, const QString &ACaption);

private:
  friend class TEasyListview;
  TEasyListview *FOwner;
  std::vector<QString> FCaptions;
};

// The items of the view, in the order they were added.
class TEasyItems {
public:
  explicit TEasyItems(TEasyListview *AOwner) : FOwner(AOwner) {}
  TEasyItems(const TEasyItems &) = delete;
  TEasyItems &operator=(const TEasyItems &) = delete;
  void Clear();
  // A new item of group AGroup (an existing group); its index.
  int Add(int AGroup, const QString &ACaption, void *AData = nullptr);
  int Count() const { return int(FItems.size()); }
  QString Caption(int AIndex) const { return FItems.at(size_t(AIndex)).Caption; }
  void *Data(int AIndex) const { return FItems.at(size_t(AIndex)).Data; }
  int Group(int AIndex) const { return FItems.at(size_t(AIndex)).Group; }

private:
  friend class TEasyListview;
  friend class TEasyGroups;
  struct TItem {
    int Group = 0;
    QString Caption;
    void *Data = nullptr;
  };
  TEasyListview *FOwner;
  std::vector<TItem> FItems;
};

class TEasyListview : public QListView, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  // What a row of the model is: a group header or an item.
  enum TRowRole {
    IsGroupRole = Qt::UserRole + 1, // bool: the row is a group header
    GroupRole,                      // int: the group of the row
    ItemIndexRole,                  // int: the item's index in Items (-1 for a header)
    ItemDataRole,                   // void* (as quintptr): the item's data
  };

  explicit TEasyListview(TComponent *AOwner = nullptr);
  ~TEasyListview() override;
  QString ClassName() const override { return QStringLiteral("TEasyListview"); }

  TEasyGroups *Groups() { return &FGroups; }
  TEasyItems *Items() { return &FItems; }
  // Changes of groups and items between BeginUpdate and the matching EndUpdate are shown
  // once, at the end (the calls nest).
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

  // The size of an item's cell (the headers take the view's width).
  QSize CellSize() const { return FCellSize; }
  void SetCellSize(const QSize &ASize);
  int HeaderHeight() const { return FHeaderHeight; }

  // The item of a model row (-1 for a header or an invalid index), and the row of an item.
  int ItemOf(const QModelIndex &AIndex) const;
  QModelIndex IndexOfItem(int AItem) const;
  // The item of the current row, -1 when none.
  int FocusedItem() const { return ItemOf(currentIndex()); }

protected:
  void resizeEvent(QResizeEvent *AEvent) override;

private:
  friend class TEasyGroups;
  friend class TEasyItems;
  class TModel;
  // The model follows the groups and items (at once, or at the end of an update).
  void Changed();
  TEasyGroups FGroups;
  TEasyItems FItems;
  TModel *FModel = nullptr;
  int FUpdateCount = 0;
  bool FChanged = false;
  QSize FCellSize{100, 60};
  int FHeaderHeight = 24;
};
