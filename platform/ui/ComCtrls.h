#pragma once
// Page controls with tab sheets, the status bar with panels, tree views, tool bars with
// their buttons, and the header control with its sections.
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

class QStandardItemModel;
class TImageList;
class TPageControl;
class TPopupMenu;

using TTabChangingEvent = std::function<void(TObject *Sender, bool &AllowChange)>;

class TTabSheet : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
  Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex)
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
public:
  explicit TTabSheet(TComponent *AOwner = nullptr);
  ~TTabSheet() override;
  QString ClassName() const override { return QStringLiteral("TTabSheet"); }
  // Setting the page control adds the sheet as its last page.
  TPageControl *PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl *APageControl);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool AValue);
  // Position among the page control's pages (hidden tabs included).
  int PageIndex() const;
  void SetPageIndex(int AValue);
  // Position among the visible tabs (-1 when its tab is hidden).
  int TabIndex() const;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue) { FImageIndex = AValue; }
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

private:
  friend class TPageControl;
  TPageControl *FPageControl = nullptr;
  QString FCaption;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

class TPageControl : public QTabWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex)
public:
  explicit TPageControl(TComponent *AOwner = nullptr);
  ~TPageControl() override;
  QString ClassName() const override { return QStringLiteral("TPageControl"); }
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet *Pages(int AIndex) const { return FPages.value(AIndex); }
  TTabSheet *ActivePage() const;
  // From code: no OnChanging/OnChange (as Delphi); a sheet of another control is ignored.
  void SetActivePage(TTabSheet *APage);
  int ActivePageIndex() const;
  void SetActivePageIndex(int AValue);
  // The next (or previous) page with a visible tab after ACurrent.
  TTabSheet *FindNextPage(TTabSheet *ACurrent, bool AGoForward, bool ACheckTabVisible) const;
  // Moves to the next visible page as the user would (OnChanging, then OnChange).
  void SelectNextPage(bool AGoForward);

  // The user picks another tab: OnChanging may refuse, OnChange follows the change.
  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet *APage);
  void RemovePage(TTabSheet *APage);
  void UpdateTab(TTabSheet *APage);
  bool UserChange(int AIndex);
  QList<TTabSheet *> FPages;
  bool FSettingPage = false;
  QPointer<QWidget> FLastPage;
};

enum TStatusPanelStyle { psText, psOwnerDraw };

class TStatusBar;

// One panel of a status bar (shown as a label in the bar).
class TStatusPanel {
public:
  QString Text() const;
  void SetText(const QString &AValue);
  int Width() const;
  void SetWidth(int AValue);
  void SetAlignment(Qt::Alignment AValue);
  int Index() const { return FIndex; }
  QLabel *Label() const { return FLabel; }

private:
  friend class TStatusBar;
  QLabel *FLabel = nullptr;
  int FIndex = 0;
};

class TStatusBar : public QStatusBar, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)
  Q_PROPERTY(bool SimplePanel READ SimplePanel WRITE SetSimplePanel)
public:
  // Aligned to the bottom, as Delphi's.
  explicit TStatusBar(TComponent *AOwner = nullptr);
  ~TStatusBar() override;
  QString ClassName() const override { return QStringLiteral("TStatusBar"); }
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  TStatusPanel *Panels(int AIndex) const;
  TStatusPanel *AddPanel(const QString &AText = QString(), int AWidth = 50);
  void ClearPanels();
  // The text shown across the whole bar while SimplePanel is on.
  QString SimpleText() const { return FSimpleText; }
  void SetSimpleText(const QString &AValue);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool AValue);

private:
  void UpdateShown();
  QList<TStatusPanel *> FPanels;
  QString FSimpleText;
  bool FSimplePanel = false;
};

// --- Tree views.

class TTreeNodes;
class TTreeView;

// One node of a tree view (shown as an item of the Qt tree). The node list owns it; a node
// owns its children.
class TTreeNode {
public:
  TTreeNode(const TTreeNode &) = delete;
  TTreeNode &operator=(const TTreeNode &) = delete;
  ~TTreeNode();

  QString Text() const;
  void SetText(const QString &AValue);
  // The image shown while the node is not selected, and the one shown while it is.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int AValue);
  // Free for the program's use.
  void *Data() const { return FData; }
  void SetData(void *AValue) { FData = AValue; }
  // The text drawn in bold.
  bool Bold() const;
  void SetBold(bool AValue);

  TTreeNode *Parent() const { return FParent; }
  // The children, in order.
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode *Item(int AIndex) const;
  bool HasChildren() const { return !FChildren.isEmpty(); }
  // Position among its siblings; depth (0 for a root).
  int Index() const;
  int Level() const;
  TTreeNode *GetFirstChild() const { return FChildren.value(0); }
  TTreeNode *GetNextSibling() const;
  TTreeNode *GetPrevSibling() const;
  // The next node in tree order (children first), or nullptr after the last.
  TTreeNode *GetNext() const;
  bool Selected() const;
  void SetSelected(bool AValue);
  bool Expanded() const;
  void SetExpanded(bool AValue);
  void Expand(bool ARecurse);
  // Removes the node with its children and frees it.
  void Delete();
  TTreeView *TreeView() const { return FTreeView; }
  QTreeWidgetItem *QtItem() const { return FItem; }

private:
  friend class TTreeNodes;
  friend class TTreeView;
  TTreeNode(TTreeView *ATreeView, TTreeNode *AParent, const QString &AText);
  void UpdateIcon();
  TTreeView *FTreeView;
  TTreeNode *FParent;
  QTreeWidgetItem *FItem;
  QList<TTreeNode *> FChildren;
  int FImageIndex = -1;
  int FSelectedIndex = -1;
  void *FData = nullptr;
};

// The nodes of a tree view.
class TTreeNodes {
public:
  explicit TTreeNodes(TTreeView *AOwner) : FOwner(AOwner) {}
  TTreeNodes(const TTreeNodes &) = delete;
  TTreeNodes &operator=(const TTreeNodes &) = delete;
  ~TTreeNodes();
  // Frees every node.
  void Clear();
  // Nodes added or removed between BeginUpdate and the matching EndUpdate are painted once,
  // at the end (the calls nest).
  void BeginUpdate();
  void EndUpdate();
  // A new last sibling of ASibling (a new root for nullptr).
  TTreeNode *Add(TTreeNode *ASibling, const QString &AText);
  // A new first sibling of ASibling (a new first root for nullptr).
  TTreeNode *AddFirst(TTreeNode *ASibling, const QString &AText);
  // A new last child of AParent (a new root for nullptr).
  TTreeNode *AddChild(TTreeNode *AParent, const QString &AText);
  // A new node placed before ASibling (a new last root for nullptr).
  TTreeNode *Insert(TTreeNode *ASibling, const QString &AText);
  // All nodes at every level, and the node at a position in tree order.
  int Count() const;
  TTreeNode *Item(int AIndex) const;
  TTreeNode *GetFirstNode() const { return FRoots.value(0); }
  int RootCount() const { return static_cast<int>(FRoots.size()); }
  TTreeView *Owner() const { return FOwner; }

private:
  friend class TTreeNode;
  TTreeNode *AddAt(TTreeNode *AParent, int AIndex, const QString &AText);
  QList<TTreeNode *> &Siblings(TTreeNode *AParent) { return AParent ? AParent->FChildren : FRoots; }
  TTreeView *FOwner;
  QList<TTreeNode *> FRoots;
  int FUpdateCount = 0;
};

using TTVChangedEvent = std::function<void(TObject *Sender, TTreeNode *Node)>;

class TTreeView : public QTreeWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TTreeView(TComponent *AOwner = nullptr);
  ~TTreeView() override;
  QString ClassName() const override { return QStringLiteral("TTreeView"); }
  TTreeNodes *Items() const { return FItems.get(); }
  // The selected node (nullptr when none); setting it fires OnChange.
  TTreeNode *Selected() const;
  void SetSelected(TTreeNode *ANode);
  // The node of a Qt item of this tree.
  TTreeNode *NodeOf(QTreeWidgetItem *AItem) const;
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *AValue);
  void FullExpand();
  void FullCollapse();

  // After the selection moved to another node (or to none).
  TTVChangedEvent OnChange;

private:
  friend class TTreeNode;
  friend class TTreeNodes;
  std::unique_ptr<TTreeNodes> FItems;
  TComponentRef<TImageList> FImages;
  bool FClearing = false;
};

// A report-style list view: rows of a caption and its sub-items under column titles.
class TListView : public QTreeWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TListView(TComponent *AOwner = nullptr);
  ~TListView() override;
  QString ClassName() const override { return QStringLiteral("TListView"); }
  // A new last column; a width below 0 sizes it to its contents.
  int AddColumn(const QString &ACaption, int AWidth = -1);
  void ClearColumns();
  int ColumnCount() const { return columnCount(); }
  QString ColumnCaption(int AIndex) const;
  // A new last row with its caption and sub-items (one per further column).
  int AddItem(const QString &ACaption, const QStringList &ASubItems = {});
  void ClearItems() { clear(); }
  int ItemCount() const { return topLevelItemCount(); }
  QString ItemCaption(int AIndex) const;
  QStringList SubItems(int AIndex) const;
  bool ShowColumnHeaders() const { return !isHeaderHidden(); }
  void SetShowColumnHeaders(bool AValue) { setHeaderHidden(!AValue); }

private:
  QList<int> FWidths;
};

// --- Tool bars.

// The notification a tool bar receives (WM_NOTIFY) when a drop-down arrow is clicked.
constexpr int TBN_FIRST = -700;
constexpr int TBN_DROPDOWN = TBN_FIRST - 10;

struct TNMToolBar {
  TNMHdr hdr;
  // The index of the button.
  int iItem = -1;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolBar;

// A button of a tool bar. Setting its parent to a tool bar adds it as the bar's last button;
// the bar places its buttons from left to right in index order.
class TToolButton : public QToolButton, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
  Q_PROPERTY(int Style READ StyleInt WRITE SetStyleInt)
  Q_PROPERTY(bool Down READ Down WRITE SetDown)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
  explicit TToolButton(TComponent *AOwner = nullptr);
  ~TToolButton() override;
  QString ClassName() const override { return QStringLiteral("TToolButton"); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle AValue);
  // Pressed state of a check button.
  bool Down() const { return isChecked(); }
  void SetDown(bool AValue) { setChecked(AValue); }
  // An auto-sized button takes the width of its own content instead of the bar's common one.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // Opens on the drop-down arrow (style tbsDropDown) or on a click (other styles).
  TPopupMenu *DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu *AValue);
  // Width of a separator (buttons take theirs from the bar).
  int SeparatorWidth() const { return FSeparatorWidth; }
  void SetSeparatorWidth(int AValue);

  TToolBar *ToolBar() const { return FToolBar; }
  // Position among the bar's buttons (-1 outside a bar); setting it moves the button.
  int Index() const;
  void SetIndex(int AValue);
  // Pops the drop-down menu up under the button, with the button as its popup component;
  // false without a menu.
  bool CheckMenuDropdown();

  TNotifyEvent OnClick;

protected:
  bool event(QEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;

private:
  friend class TToolBar;
  int StyleInt() const { return FStyle; }
  void SetStyleInt(int A) { SetStyle(static_cast<TToolButtonStyle>(A)); }
  void Changed();
  void UpdateLook();
  QString FCaption;
  int FImageIndex = -1;
  TToolButtonStyle FStyle = tbsButton;
  bool FAutoSize = false;
  int FSeparatorWidth = 8;
  TComponentRef<TPopupMenu> FDropdownMenu{this, [this] { setMenu(nullptr); }};
  TToolBar *FToolBar = nullptr;
};

// A bar of tool buttons in one row. Buttons share one width (at least ButtonWidth, wide
// enough for the widest caption when captions show); an auto-sized bar takes the height of
// its buttons, and their total width when it is not aligned to the top, bottom or client.
class TToolBar : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
  Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
  Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
public:
  // Aligned to the top, as Delphi's.
  explicit TToolBar(TComponent *AOwner = nullptr);
  ~TToolBar() override;
  QString ClassName() const override { return QStringLiteral("TToolBar"); }

  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TToolButton *Buttons(int AIndex) const;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool AValue);
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int AValue);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int AValue);
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *AValue);
  // Places the buttons again (after a change of their captions, styles or visibility).
  void Realign();

  // WM_NOTIFY with TBN_DROPDOWN opens the drop-down menu of the button iItem.
  void WndProc(TMessage &Message) override;

protected:
  bool event(QEvent *AEvent) override;

private:
  friend class TToolButton;
  // The buttons show the bar's images and captions again and are placed again.
  void ButtonsChanged();
  void AddButton(TToolButton *AButton);
  void RemoveButton(TToolButton *AButton);
  int CommonButtonWidth() const;
  int ContentWidth(const TToolButton *AButton) const;
  int RowHeight() const;
  QList<TToolButton *> FButtons;
  bool FAutoSize = false;
  bool FShowCaptions = false;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  TComponentRef<TImageList> FImages{this, [this] {
    if (!ComponentState().Contains(csDestroying))
      ButtonsChanged();
  }};
  bool FRealigning = false;
};

// --- Header controls.

class THeaderControl;

// One section of a header control: its text, width and text alignment.
class THeaderSection : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("THeaderSection"); }
  QString Text() const;
  void SetText(const QString &AValue);
  int Width() const;
  void SetWidth(int AValue);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  // Position among the header's sections.
  int Index() const { return FIndex; }
  THeaderControl *HeaderControl() const { return FHeader; }

private:
  friend class THeaderSections;
  THeaderSection(THeaderControl *AHeader, int AIndex) : FHeader(AHeader), FIndex(AIndex) {}
  THeaderControl *FHeader;
  int FIndex;
  TAlignment FAlignment = taLeftJustify;
};

// The sections of a header control, left to right.
class THeaderSections : public TObject {
public:
  explicit THeaderSections(THeaderControl *AHeader) : FHeader(AHeader) {}
  THeaderSections(const THeaderSections &) = delete;
  THeaderSections &operator=(const THeaderSections &) = delete;
  ~THeaderSections() override;
  QString ClassName() const override { return QStringLiteral("THeaderSections"); }
  // A new last section, 50 pixels wide and without text.
  THeaderSection *Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError out of range.
  THeaderSection *Items(int AIndex) const;
  void Clear();

private:
  THeaderControl *FHeader;
  QList<THeaderSection *> FItems;
};

using TSectionNotifyEvent = std::function<void(THeaderControl *HeaderControl, THeaderSection *Section)>;

// A bar of column headings (sections) that the user may click and resize.
class THeaderControl : public QHeaderView, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  // Aligned to the top and 17 pixels high, as Delphi's.
  explicit THeaderControl(TComponent *AOwner = nullptr);
  ~THeaderControl() override;
  QString ClassName() const override { return QStringLiteral("THeaderControl"); }
  THeaderSections *Sections() const { return FSections.get(); }

  // A click on a section.
  TSectionNotifyEvent OnSectionClick;

private:
  friend class THeaderSection;
  friend class THeaderSections;
  QStandardItemModel *FModel;
  std::unique_ptr<THeaderSections> FSections;
};
