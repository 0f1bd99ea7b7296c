/*
 * Builds page, status bar, tree, tool bar, header and list controls on Qt widgets, several of them
 * with a list of their own parts beside Qt's structure. A change goes to both sides together, so
 * that an index in the list and the place on the screen agree. Parts and owners point at each
 * other, and the destructors cut these links so that neither side calls into one already gone.
 * Flags such as FSettingPage, FClearing and FRealigning mark changes made by the code itself,
 * whose signals must not reach the program's events or start the work again. The program's
 * handlers run inside Guarded.
 */
#include "platform/ui/ComCtrls.h"

#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTabBar>

// --- TTabSheet.

TTabSheet::TTabSheet(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {}

// A page that dies before its page control takes itself out of it. When the control dies first,
// its destructor has already set FPageControl to null.
TTabSheet::~TTabSheet() {
  if (FPageControl)
    FPageControl->RemovePage(this);
}

// RemovePage and InsertPage set FPageControl themselves, so it is not assigned here. Passing null
// only takes the page out of its present control.
void TTabSheet::SetPageControl(TPageControl *APageControl) {
  if (FPageControl == APageControl)
    return;
  if (FPageControl)
    FPageControl->RemovePage(this);
  if (APageControl)
    APageControl->InsertPage(this);
}

void TTabSheet::SetCaption(const QString &AValue) {
  FCaption = AValue;
  if (FPageControl)
    FPageControl->UpdateTab(this);
}

void TTabSheet::SetTabVisible(bool AValue) {
  FTabVisible = AValue;
  if (FPageControl)
    FPageControl->UpdateTab(this);
}

// The place among all pages, hidden tabs included, or -1 without a page control.
int TTabSheet::PageIndex() const { return FPageControl ? static_cast<int>(FPageControl->FPages.indexOf(const_cast<TTabSheet *>(this))) : -1; }

void TTabSheet::SetPageIndex(int AValue) {
  if (!FPageControl)
    return;
  const int Old = PageIndex();
  // Out of range values go to the nearest end: with 3 pages, 7 becomes 2 and -4 becomes 0.
  AValue = std::clamp(AValue, 0, FPageControl->PageCount() - 1);
  if (Old == AValue)
    return;
  // Moving a tab can change the current index; the flag keeps OnChange quiet, since the active
  // page is still the same one.
  FPageControl->FSettingPage = true;
  FPageControl->FPages.move(Old, AValue);
  FPageControl->tabBar()->moveTab(Old, AValue);
  FPageControl->FSettingPage = false;
}

// The place among the visible tabs only. With pages A, B and C and the tab of B hidden, C has
// PageIndex 2 but TabIndex 1. A page whose own tab is hidden gets -1.
int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible)
    return -1;
  int N = 0;
  for (TTabSheet *P : FPageControl->FPages) {
    if (P == this)
      return N;
    if (P->FTabVisible)
      ++N;
  }
  return -1;
}

// --- TPageControl.

TPageControl::TPageControl(TComponent *AOwner) : QTabWidget(nullptr), TControl(AOwner, this) {
  resize(289, 193);
  tabBar()->installEventFilter(this);
  // Runs for changes by the user and by the program alike: OnHide goes to the page left and OnShow
  // to the page entered in both cases, while OnChange is held back when FSettingPage is set.
  connect(this, &QTabWidget::currentChanged, this, [this](int AIndex) {
    QWidget *Old = FLastPage.data();
    // Stored before any event runs, so that a handler which changes the page again finds the right
    // page to hide.
    FLastPage = widget(AIndex);
    Guarded([&] {
      if (auto *S = dynamic_cast<TTabSheet *>(Old); S && S->OnHide)
        S->OnHide(S);
      if (auto *S = dynamic_cast<TTabSheet *>(widget(AIndex)); S && S->OnShow)
        S->OnShow(S);
      if (!FSettingPage && OnChange)
        OnChange(this);
    });
  });
}

// The pages may outlive this destructor's body, being child widgets that Qt deletes later; with
// the link cleared they do not call RemovePage on a control that is half gone.
TPageControl::~TPageControl() {
  for (TTabSheet *P : FPages)
    P->FPageControl = nullptr;
}

// The link is set before addTab because adding the first page makes it current and runs the
// currentChanged handler at once.
void TPageControl::InsertPage(TTabSheet *APage) {
  FSettingPage = true;
  APage->FPageControl = this;
  FPages.append(APage);
  addTab(APage, APage->FCaption);
  UpdateTab(APage);
  if (!FLastPage)
    FLastPage = currentWidget();
  FSettingPage = false;
}

// Only unlinks the page: removeTab does not delete the widget, so whoever held the page still has
// it to delete or to insert elsewhere.
void TPageControl::RemovePage(TTabSheet *APage) {
  FSettingPage = true;
  const int I = indexOf(APage);
  if (I >= 0)
    removeTab(I);
  FPages.removeOne(APage);
  APage->FPageControl = nullptr;
  FSettingPage = false;
}

void TPageControl::UpdateTab(TTabSheet *APage) {
  // The Qt index is looked up anew by widget; a page that is not in the tab widget is left alone.
  const int I = indexOf(APage);
  if (I < 0)
    return;
  setTabText(I, APage->FCaption);
  setTabVisible(I, APage->FTabVisible);
  // A hidden tab hides only the tab (pages without tabs are chosen by the program): the
  // active page stays on the screen, where the tab widget would leave it blank.
  if (!APage->FTabVisible && I == currentIndex())
    APage->setVisible(true);
}

TTabSheet *TPageControl::ActivePage() const { return dynamic_cast<TTabSheet *>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet *APage) {
  // A page of another control is ignored, not moved here.
  if (APage && APage->FPageControl != this)
    return;
  FSettingPage = true;
  if (APage)
    setCurrentWidget(APage);
  else
    setCurrentIndex(-1);
  FSettingPage = false;
}

int TPageControl::ActivePageIndex() const {
  TTabSheet *P = ActivePage();
  return P ? P->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int AValue) { SetActivePage(Pages(AValue)); }

// Walks the pages in a circle, beginning with the neighbour of ACurrent and ending with ACurrent
// itself. With 3 pages and the last one current, going forward tries 0, 1, 2. Gives null when
// there are no pages or when visible tabs are asked for and there are none.
TTabSheet *TPageControl::FindNextPage(TTabSheet *ACurrent, bool AGoForward, bool ACheckTabVisible) const {
  const int N = PageCount();
  if (N == 0)
    return nullptr;
  int Start = ACurrent ? static_cast<int>(FPages.indexOf(ACurrent)) : -1;
  // With no current page, or one not in the list, the start is chosen so that the first step lands
  // on page 0 going forward and on the last page going back.
  if (Start < 0)
    Start = AGoForward ? N - 1 : 0;
  int I = Start;
  for (int Step = 0; Step < N; ++Step) {
    I = AGoForward ? (I + 1) % N : (I + N - 1) % N;
    if (!ACheckTabVisible || FPages.at(I)->FTabVisible)
      return FPages.at(I);
  }
  return nullptr;
}

// The road for changes by the user: OnChanging is asked first and can refuse by clearing Allow,
// then setCurrentIndex leads to OnChange through the currentChanged handler. False means refused;
// an index that needs no change counts as allowed.
bool TPageControl::UserChange(int AIndex) {
  if (AIndex < 0 || AIndex == currentIndex())
    return true;
  bool Allow = true;
  if (OnChanging)
    Guarded([&] { OnChanging(this, Allow); });
  if (!Allow)
    return false;
  setCurrentIndex(AIndex);
  return true;
}

void TPageControl::SelectNextPage(bool AGoForward) {
  if (TTabSheet *P = FindNextPage(ActivePage(), AGoForward, true))
    UserChange(indexOf(P));
}

// Takes over the tab bar's own input. Left to itself, the tab bar would switch the page directly
// and OnChanging would never be asked.
bool TPageControl::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == tabBar()) {
    if (AEvent->type() == QEvent::MouseButtonPress) {
      auto *M = static_cast<QMouseEvent *>(AEvent);
      const int Tab = tabBar()->tabAt(M->position().toPoint());
      if (M->button() == Qt::LeftButton && Tab >= 0 && Tab != currentIndex()) {
        UserChange(Tab);
        // The press is eaten even when the change was refused, otherwise the tab bar would carry
        // it out after all.
        return true;
      }
    } else if (AEvent->type() == QEvent::KeyPress) {
      auto *K = static_cast<QKeyEvent *>(AEvent);
      if (K->key() == Qt::Key_Left || K->key() == Qt::Key_Right) {
        SelectNextPage(K->key() == Qt::Key_Right);
        return true;
      }
    } else if (AEvent->type() == QEvent::Wheel)
      return true;
  }
  return QTabWidget::eventFilter(AObject, AEvent);
}

// --- TStatusBar.

QString TStatusPanel::Text() const { return FLabel->text(); }
void TStatusPanel::SetText(const QString &AValue) { FLabel->setText(AValue); }
int TStatusPanel::Width() const { return FLabel->minimumWidth(); }
// Minimum and maximum are made equal to fix the width; Width reads the minimum back.
void TStatusPanel::SetWidth(int AValue) {
  FLabel->setMinimumWidth(AValue);
  FLabel->setMaximumWidth(AValue);
}
void TStatusPanel::SetAlignment(Qt::Alignment AValue) { FLabel->setAlignment(AValue | Qt::AlignVCenter); }

TStatusBar::TStatusBar(TComponent *AOwner) : QStatusBar(nullptr), TControl(AOwner, this) {
  setSizeGripEnabled(false);
  resize(300, 19);
  SetAlign(alBottom);
}

// Deletes only the panel objects. Their labels are child widgets of the bar and go with it.
TStatusBar::~TStatusBar() { qDeleteAll(FPanels); }

TStatusPanel *TStatusBar::Panels(int AIndex) const {
  if (AIndex < 0 || AIndex >= FPanels.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FPanels.at(AIndex);
}

// The bar owns the panel; the pointer returned stays valid until ClearPanels or the bar's end.
TStatusPanel *TStatusBar::AddPanel(const QString &AText, int AWidth) {
  auto *P = new TStatusPanel;
  P->FIndex = static_cast<int>(FPanels.size());
  P->FLabel = new QLabel(AText, this);
  P->FLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  P->SetWidth(AWidth);
  addWidget(P->FLabel);
  FPanels.append(P);
  // Brings the new label in line with the mode: added while the simple panel is on, it must stay
  // hidden.
  UpdateShown();
  return P;
}

// Here the bar lives on, so the labels are deleted too, each before the panel that points at it.
void TStatusBar::ClearPanels() {
  for (TStatusPanel *P : FPanels) {
    removeWidget(P->FLabel);
    delete P->FLabel;
    delete P;
  }
  FPanels.clear();
}

void TStatusBar::SetSimpleText(const QString &AValue) {
  FSimpleText = AValue;
  UpdateShown();
}

void TStatusBar::SetSimplePanel(bool AValue) {
  FSimplePanel = AValue;
  UpdateShown();
}

// Either the panels or the simple text is seen, never both. A simple text set while the panels are
// shown is only stored, and appears when SetSimplePanel turns the mode on.
void TStatusBar::UpdateShown() {
  for (TStatusPanel *P : FPanels)
    P->FLabel->setVisible(!FSimplePanel);
  if (FSimplePanel)
    showMessage(FSimpleText);
  else
    clearMessage();
}

// --- Tree views.

namespace {
// The node a Qt item stands for is kept in the item's data.
constexpr int NodeRole = Qt::UserRole + 1;
} // namespace

TTreeNode::TTreeNode(TTreeView *ATreeView, TTreeNode *AParent, const QString &AText)
    : FTreeView(ATreeView), FParent(AParent), FItem(new QTreeWidgetItem) {
  FItem->setText(0, AText);
  FItem->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

// Deletes the whole branch, children first. It does not touch the sibling list that holds this
// node: the caller must have taken it out before, as Delete, Clear and the loop here do.
TTreeNode::~TTreeNode() {
  while (!FChildren.isEmpty())
    delete FChildren.takeLast();
  // The Qt item leaves its parent (or the tree) when it is deleted; the tree's selection
  // signal must not find this node through it any more.
  FItem->setData(0, NodeRole, QVariant());
  delete FItem;
}

QString TTreeNode::Text() const { return FItem->text(0); }
void TTreeNode::SetText(const QString &AValue) { FItem->setText(0, AValue); }

bool TTreeNode::Bold() const { return FItem->font(0).bold(); }

void TTreeNode::SetBold(bool AValue) {
  QFont F = FItem->font(0);
  F.setBold(AValue);
  FItem->setFont(0, F);
}

void TTreeNode::SetImageIndex(int AValue) {
  FImageIndex = AValue;
  UpdateIcon();
}

void TTreeNode::SetSelectedIndex(int AValue) {
  FSelectedIndex = AValue;
  UpdateIcon();
}

// The icon depends on whether the node is the current one, so it has to be set again whenever the
// selection moves, an index changes or the image list changes.
void TTreeNode::UpdateIcon() {
  TImageList *L = FTreeView->Images();
  FItem->setIcon(0, L ? L->GetIcon(Selected() ? FSelectedIndex : FImageIndex) : QIcon());
}

TTreeNode *TTreeNode::Item(int AIndex) const {
  if (AIndex < 0 || AIndex >= FChildren.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FChildren.at(AIndex);
}

// Searches the sibling list, so the cost grows with the number of siblings; GetNextSibling and
// GetPrevSibling pay it as well.
int TTreeNode::Index() const {
  return static_cast<int>(FTreeView->Items()->Siblings(FParent).indexOf(const_cast<TTreeNode *>(this)));
}

int TTreeNode::Level() const {
  int N = 0;
  for (TTreeNode *P = FParent; P; P = P->FParent)
    ++N;
  return N;
}

TTreeNode *TTreeNode::GetNextSibling() const {
  // QList::value gives null past the end, which is the answer for the last sibling.
  return FTreeView->Items()->Siblings(FParent).value(Index() + 1);
}

TTreeNode *TTreeNode::GetPrevSibling() const {
  const int I = Index();
  if (I <= 0)
    return nullptr;
  return FTreeView->Items()->Siblings(FParent).value(I - 1);
}

// The next node from top to bottom, whether expanded or not: the first child, else the next
// sibling of this node or of its nearest ancestor that has one. For a root A with children A1 and
// A2 and a second root B the order is A, A1, A2, B.
TTreeNode *TTreeNode::GetNext() const {
  if (!FChildren.isEmpty())
    return FChildren.first();
  for (const TTreeNode *N = this; N; N = N->FParent)
    if (TTreeNode *S = N->GetNextSibling())
      return S;
  return nullptr;
}

bool TTreeNode::Selected() const { return FTreeView->currentItem() == FItem; }

// Clearing acts only on the node that is selected now, so that it cannot take the selection away
// from another one.
void TTreeNode::SetSelected(bool AValue) {
  if (AValue)
    FTreeView->SetSelected(this);
  else if (Selected())
    FTreeView->SetSelected(nullptr);
}

bool TTreeNode::Expanded() const { return FItem->isExpanded(); }
void TTreeNode::SetExpanded(bool AValue) { FItem->setExpanded(AValue); }

void TTreeNode::Expand(bool ARecurse) {
  FItem->setExpanded(true);
  if (ARecurse)
    for (TTreeNode *C : FChildren)
      C->Expand(true);
}

// The node and its whole branch are gone afterwards; no pointer to them may be used.
void TTreeNode::Delete() {
  FTreeView->Items()->Siblings(FParent).removeOne(this);
  delete this;
}

TTreeNodes::~TTreeNodes() { Clear(); }

// FClearing holds back OnChange while Qt moves the current item from one dying node to the next.
// The former value is put back, because the view's destructor sets the flag itself before it comes
// here.
void TTreeNodes::Clear() {
  const bool Was = FOwner->FClearing;
  FOwner->FClearing = true;
  while (!FRoots.isEmpty())
    delete FRoots.takeLast();
  FOwner->FClearing = Was;
}

// Calls nest: only the outermost BeginUpdate stops the painting and only its matching EndUpdate
// starts it again. An EndUpdate without a BeginUpdate does nothing.
void TTreeNodes::BeginUpdate() {
  if (FUpdateCount++ == 0)
    FOwner->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0)
    FOwner->setUpdatesEnabled(true);
}

// All ways of adding a node end here. The same clamped index is used for the node list and for the
// Qt items, which keeps both in one order; an index past the end appends.
TTreeNode *TTreeNodes::AddAt(TTreeNode *AParent, int AIndex, const QString &AText) {
  auto *N = new TTreeNode(FOwner, AParent, AText);
  QList<TTreeNode *> &L = Siblings(AParent);
  AIndex = std::clamp(AIndex, 0, static_cast<int>(L.size()));
  L.insert(AIndex, N);
  if (AParent)
    AParent->FItem->insertChild(AIndex, N->FItem);
  else
    FOwner->insertTopLevelItem(AIndex, N->FItem);
  N->UpdateIcon();
  return N;
}

// ASibling only names the level: the node goes to the end of that level, not next to ASibling.
// Null means the top level.
TTreeNode *TTreeNodes::Add(TTreeNode *ASibling, const QString &AText) {
  TTreeNode *P = ASibling ? ASibling->FParent : nullptr;
  return AddAt(P, static_cast<int>(Siblings(P).size()), AText);
}

TTreeNode *TTreeNodes::AddFirst(TTreeNode *ASibling, const QString &AText) {
  return AddAt(ASibling ? ASibling->FParent : nullptr, 0, AText);
}

TTreeNode *TTreeNodes::AddChild(TTreeNode *AParent, const QString &AText) {
  return AddAt(AParent, static_cast<int>(Siblings(AParent).size()), AText);
}

// The new node takes the place of ASibling, which moves down by one. Without a sibling it is
// appended at the top level.
TTreeNode *TTreeNodes::Insert(TTreeNode *ASibling, const QString &AText) {
  if (!ASibling)
    return Add(nullptr, AText);
  return AddAt(ASibling->FParent, ASibling->Index(), AText);
}

int TTreeNodes::Count() const {
  int N = 0;
  for (TTreeNode *P = GetFirstNode(); P; P = P->GetNext())
    ++N;
  return N;
}

// The index counts nodes in GetNext order over all levels. Each call walks from the first node, so
// a loop over the indexes costs quadratic time; GetNext is the cheaper way through a large tree.
TTreeNode *TTreeNodes::Item(int AIndex) const {
  int I = 0;
  for (TTreeNode *P = GetFirstNode(); P; P = P->GetNext(), ++I)
    if (I == AIndex)
      return P;
  throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

TTreeView::TTreeView(TComponent *AOwner)
    : QTreeWidget(nullptr), TControl(AOwner, this), FItems(std::make_unique<TTreeNodes>(this)),
      FImages(this, [this] {
        if (!ComponentState().Contains(csDestroying))
          for (TTreeNode *N = FItems->GetFirstNode(); N; N = N->GetNext())
            N->UpdateIcon();
      }) {
  resize(121, 97);
  setHeaderHidden(true);
  setColumnCount(1);
  // Both nodes need a new icon, since the one left goes back to its plain image. Node is null when
  // nothing is current any more, and OnChange is then called with null.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious) {
    if (TTreeNode *N = NodeOf(APrevious))
      N->UpdateIcon();
    TTreeNode *Node = NodeOf(ACurrent);
    if (Node)
      Node->UpdateIcon();
    if (!FClearing && OnChange)
      Guarded([&] { OnChange(this, Node); });
  });
}

// The nodes are deleted here, while the tree widget still exists, because each node deletes its Qt
// item and may cause a selection signal.
TTreeView::~TTreeView() {
  FClearing = true;
  FItems.reset();
}

TTreeNode *TTreeView::NodeOf(QTreeWidgetItem *AItem) const {
  // Items outside this tree stand for no node. An item whose node is being deleted has empty data
  // and gives null as well.
  if (!AItem || AItem->treeWidget() != this)
    return nullptr;
  return reinterpret_cast<TTreeNode *>(AItem->data(0, NodeRole).value<quintptr>());
}

TTreeNode *TTreeView::Selected() const { return NodeOf(currentItem()); }

void TTreeView::SetSelected(TTreeNode *ANode) {
  if (ANode && ANode->FTreeView != this)
    return;
  setCurrentItem(ANode ? ANode->FItem : nullptr);
}

void TTreeView::SetImages(TImageList *AValue) {
  FImages = AValue;
  if (FImages)
    setIconSize(QSize(FImages->Width(), FImages->Height()));
  for (TTreeNode *N = FItems->GetFirstNode(); N; N = N->GetNext())
    N->UpdateIcon();
}

void TTreeView::FullExpand() { expandAll(); }
void TTreeView::FullCollapse() { collapseAll(); }

// --- Tool bars.

namespace {
// Room of a drop-down button's arrow, and the margins around a button's caption and image.
constexpr int DropDownArrowWidth = 14;
constexpr int CaptionMargin = 8;
constexpr int ImageMargin = 7;

bool IsSeparator(TToolButtonStyle AStyle) { return AStyle == tbsSeparator || AStyle == tbsDivider; }
} // namespace

// For styles other than tbsDropDown a click anywhere on the button opens its menu, if it has one,
// and then fires OnClick. A tbsDropDown button fires only OnClick here; its arrow is handled in
// mousePressEvent.
TToolButton::TToolButton(TComponent *AOwner) : QToolButton(nullptr), TControl(AOwner, this) {
  setAutoRaise(true);
  // A click on the button leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  resize(23, 22);
  connect(this, &QToolButton::clicked, this, [this] {
    if (IsSeparator(FStyle))
      return;
    Guarded([&] {
      if (FStyle != tbsDropDown && FDropdownMenu)
        CheckMenuDropdown();
      if (OnClick)
        OnClick(this);
    });
  });
  UpdateLook();
}

// Destroying is called first, then the button leaves the bar, which closes the gap.
TToolButton::~TToolButton() {
  Destroying();
  if (FToolBar)
    FToolBar->RemoveButton(this);
}

void TToolButton::SetCaption(const QString &AValue) {
  if (FCaption == AValue)
    return;
  FCaption = AValue;
  Changed();
}

void TToolButton::SetImageIndex(int AValue) {
  if (FImageIndex == AValue)
    return;
  FImageIndex = AValue;
  Changed();
}

void TToolButton::SetStyle(TToolButtonStyle AValue) {
  if (FStyle == AValue)
    return;
  FStyle = AValue;
  Changed();
}

void TToolButton::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue)
    return;
  FAutoSize = AValue;
  Changed();
}

void TToolButton::SetSeparatorWidth(int AValue) {
  FSeparatorWidth = std::max(0, AValue);
  Changed();
}

// The menu does not affect the button's width, so the bar need not be laid out again.
void TToolButton::SetDropdownMenu(TPopupMenu *AValue) {
  if (FDropdownMenu == AValue)
    return;
  FDropdownMenu = AValue;
  UpdateLook();
}

int TToolButton::Index() const {
  return FToolBar ? static_cast<int>(FToolBar->FButtons.indexOf(const_cast<TToolButton *>(this))) : -1;
}

void TToolButton::SetIndex(int AValue) {
  if (!FToolBar)
    return;
  const int Old = Index();
  AValue = std::clamp(AValue, 0, FToolBar->ButtonCount() - 1);
  if (Old == AValue)
    return;
  FToolBar->FButtons.move(Old, AValue);
  FToolBar->Realign();
}

// Opens the menu at the button's lower left corner. False means that there is no menu to open.
bool TToolButton::CheckMenuDropdown() {
  if (!FDropdownMenu)
    return false;
  const QPoint P = ClientToScreen(QPoint(0, height()));
  FDropdownMenu->SetPopupComponent(this);
  FDropdownMenu->Popup(P.x(), P.y());
  return true;
}

void TToolButton::Changed() {
  UpdateLook();
  if (FToolBar)
    FToolBar->Realign();
}

// Derives everything Qt shows from the style, the caption and the bar's settings. Without a bar
// there is neither an image nor a shown caption; a separator gets both emptied.
void TToolButton::UpdateLook() {
  const bool Sep = IsSeparator(FStyle);
  const bool Captions = FToolBar && FToolBar->ShowCaptions();
  TImageList *Images = FToolBar ? FToolBar->Images() : nullptr;
  const QIcon Icon = Images && !Sep ? Images->GetIcon(FImageIndex) : QIcon();
  setText(Sep ? QString() : FCaption);
  setIcon(Icon);
  if (Images)
    setIconSize(QSize(Images->Width(), Images->Height()));
  if (!Captions)
    setToolButtonStyle(Qt::ToolButtonIconOnly);
  else
    setToolButtonStyle(Icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
  setCheckable(FStyle == tbsCheck);
  // The arrow of a drop-down button; the menu itself is opened by CheckMenuDropdown.
  setPopupMode(FStyle == tbsDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
  setMenu(FStyle == tbsDropDown && FDropdownMenu ? FDropdownMenu->QtMenu() : nullptr);
}

bool TToolButton::event(QEvent *AEvent) {
  const bool R = QToolButton::event(AEvent);
  switch (AEvent->type()) {
  // Membership in a bar follows the parent widget: giving the button a tool bar as parent enters
  // it there, any other parent takes it out. The base class has run by now and parentWidget is the
  // new parent.
  case QEvent::ParentChange: {
    auto *Bar = dynamic_cast<TToolBar *>(parentWidget());
    if (Bar != FToolBar) {
      if (FToolBar)
        FToolBar->RemoveButton(this);
      if (Bar)
        Bar->AddButton(this);
    }
    break;
  }
  case QEvent::ShowToParent:
  case QEvent::HideToParent:
    // Shown or hidden, the button takes room in the bar or gives it up; placing a control
    // also restores its old geometry after the parent change: place it again.
    if (FToolBar)
      FToolBar->Realign();
    break;
  default:
    break;
  }
  return R;
}

// On a drop-down button the rightmost 14 pixels open the menu: at a width of 37 these are the
// positions from 23 on. The press ends there, so no click follows and OnClick is not fired.
void TToolButton::mousePressEvent(QMouseEvent *AEvent) {
  if (FStyle == tbsDropDown && AEvent->button() == Qt::LeftButton &&
      AEvent->position().x() >= width() - DropDownArrowWidth) {
    setDown(false);
    Guarded([&] { CheckMenuDropdown(); });
    AEvent->accept();
    return;
  }
  if (IsSeparator(FStyle)) {
    AEvent->ignore();
    return;
  }
  QToolButton::mousePressEvent(AEvent);
}

TToolBar::TToolBar(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  resize(150, 29);
  SetAlign(alTop);
}

// Buttons deleted after this must not call RemoveButton on the bar.
TToolBar::~TToolBar() {
  for (TToolButton *B : FButtons)
    B->FToolBar = nullptr;
}

TToolButton *TToolBar::Buttons(int AIndex) const {
  if (AIndex < 0 || AIndex >= FButtons.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FButtons.at(AIndex);
}

void TToolBar::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  Realign();
}

void TToolBar::SetShowCaptions(bool AValue) {
  FShowCaptions = AValue;
  ButtonsChanged();
}

void TToolBar::SetButtonWidth(int AValue) {
  FButtonWidth = std::max(0, AValue);
  Realign();
}

void TToolBar::SetButtonHeight(int AValue) {
  FButtonHeight = std::max(0, AValue);
  Realign();
}

void TToolBar::SetImages(TImageList *AValue) {
  FImages = AValue;
  ButtonsChanged();
}

// For settings that change both the look and the size of the buttons; their look is updated first.
void TToolBar::ButtonsChanged() {
  for (TToolButton *B : FButtons)
    B->UpdateLook();
  Realign();
}

void TToolBar::AddButton(TToolButton *AButton) {
  if (FButtons.contains(AButton))
    return;
  FButtons.append(AButton);
  AButton->FToolBar = this;
  AButton->UpdateLook();
  Realign();
}

// Only unlinks the button. A bar that is being destroyed is not laid out again.
void TToolBar::RemoveButton(TToolButton *AButton) {
  FButtons.removeOne(AButton);
  AButton->FToolBar = nullptr;
  if (!ComponentState().Contains(csDestroying))
    Realign();
}

// The caption stands under the image, so the wider of the two counts and not their sum. An image
// of 16 pixels needs 16 + 7 = 23; with a caption 40 pixels wide the result is 48.
int TToolBar::ContentWidth(const TToolButton *AButton) const {
  int W = 0;
  if (FImages && AButton->FImageIndex >= 0)
    W = FImages->Width() + ImageMargin;
  if (FShowCaptions && !AButton->FCaption.isEmpty())
    W = std::max(W, QFontMetrics(font()).horizontalAdvance(AButton->FCaption) + CaptionMargin);
  return W;
}

// Buttons without AutoSize share the width of the widest among them, with FButtonWidth as the
// least. Hidden buttons, separators and AutoSize buttons have no say.
int TToolBar::CommonButtonWidth() const {
  int W = FButtonWidth;
  for (const TToolButton *B : FButtons)
    if (B->Visible() && !IsSeparator(B->FStyle) && !B->FAutoSize)
      W = std::max(W, ContentWidth(B));
  return W;
}

// With images 16 high and no captions the content needs 16 + 6 = 22. With captions and a font
// height of 13 it needs 16 + 13 + 8 = 37. FButtonHeight is the lower limit.
int TToolBar::RowHeight() const {
  int Content = FImages ? FImages->Height() + 6 : 0;
  if (FShowCaptions)
    Content = (FImages ? FImages->Height() : 0) + QFontMetrics(font()).height() + CaptionMargin;
  return std::max(FButtonHeight, Content);
}

// Sets the buttons side by side in one row, in list order, skipping hidden ones. There is no
// wrapping: buttons past the bar's right edge are cut off.
void TToolBar::Realign() {
  // Placing buttons and resizing the bar can send events that lead back here; the flag ends such
  // calls.
  if (FRealigning)
    return;
  FRealigning = true;
  const int Common = CommonButtonWidth();
  const int H = RowHeight();
  int X = 0;
  for (TToolButton *B : FButtons) {
    if (!B->Visible())
      continue;
    int W;
    if (IsSeparator(B->FStyle))
      W = B->FSeparatorWidth;
    else {
      // The arrow's room comes on top of the common width: where that is 23, a drop-down button
      // gets 37.
      W = B->FAutoSize ? std::max(FButtonWidth, ContentWidth(B)) : Common;
      if (B->FStyle == tbsDropDown)
        W += DropDownArrowWidth;
    }
    B->setGeometry(X, 0, W, H);
    X += W;
  }
  if (FAutoSize) {
    // With these alignments the width is ruled by the parent, so only the height follows the
    // buttons; otherwise the bar also becomes as wide as its row.
    const bool FixedWidth = Align() == alTop || Align() == alBottom || Align() == alClient;
    resize(FixedWidth ? width() : X, H);
  }
  FRealigning = false;
}

bool TToolBar::event(QEvent *AEvent) {
  const bool R = QWidget::event(AEvent);
  // Caption widths and the row height are measured with the bar's font.
  if (AEvent->type() == QEvent::FontChange)
    Realign();
  return R;
}

void TToolBar::WndProc(TMessage &Message) {
  if (Message.Msg == WM_NOTIFY && Message.LParam) {
    const auto *Hdr = reinterpret_cast<const TNMHdr *>(Message.LParam);
    // The header is read first: only this code says that LParam points to the longer TNMToolBar
    // record.
    if (Hdr->code == TBN_DROPDOWN) {
      const auto *N = reinterpret_cast<const TNMToolBar *>(Message.LParam);
      // iItem is used as an index into the buttons. Out of range it opens nothing, yet the message
      // still counts as handled.
      if (N->iItem >= 0 && N->iItem < ButtonCount())
        Guarded([&] { FButtons.at(N->iItem)->CheckMenuDropdown(); });
      Message.Result = 0;
      return;
    }
  }
  TControl::WndProc(Message);
}

// --- THeaderControl.

namespace {

Qt::Alignment HeaderAlignment(TAlignment A) {
  switch (A) {
  case taRightJustify:
    return Qt::AlignRight | Qt::AlignVCenter;
  case taCenter:
    return Qt::AlignHCenter | Qt::AlignVCenter;
  case taLeftJustify:
    break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The section stores no text or width of its own: the text lives in the header's model, the width
// in the header view, both found by FIndex.
QString THeaderSection::Text() const {
  return FHeader->FModel->headerData(FIndex, Qt::Horizontal, Qt::DisplayRole).toString();
}

void THeaderSection::SetText(const QString &AValue) {
  FHeader->FModel->setHeaderData(FIndex, Qt::Horizontal, AValue, Qt::DisplayRole);
}

int THeaderSection::Width() const { return FHeader->sectionSize(FIndex); }

void THeaderSection::SetWidth(int AValue) { FHeader->resizeSection(FIndex, std::max(0, AValue)); }

void THeaderSection::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  FHeader->FModel->setHeaderData(FIndex, Qt::Horizontal, static_cast<int>(HeaderAlignment(AValue)),
                                 Qt::TextAlignmentRole);
}

THeaderSections::~THeaderSections() { qDeleteAll(FItems); }

THeaderSection *THeaderSections::Add() {
  const int I = Count();
  // The column has to exist before the section is set up, because the model refuses header data
  // for a column it does not have.
  FHeader->FModel->setColumnCount(I + 1);
  auto *S = new THeaderSection(FHeader, I);
  FItems.append(S);
  S->SetAlignment(taLeftJustify);
  S->SetWidth(50);
  return S;
}

THeaderSection *THeaderSections::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= FItems.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FItems.at(AIndex);
}

// Pointers to sections handed out by Add or Items are invalid after this.
void THeaderSections::Clear() {
  qDeleteAll(FItems);
  FItems.clear();
  FHeader->FModel->setColumnCount(0);
}

THeaderControl::THeaderControl(TComponent *AOwner)
    : QHeaderView(Qt::Horizontal, nullptr), TControl(AOwner, this), FModel(new QStandardItemModel(this)),
      FSections(std::make_unique<THeaderSections>(this)) {
  setModel(FModel);
  setSectionsClickable(true);
  setHighlightSections(false);
  setStretchLastSection(false);
  setSectionResizeMode(QHeaderView::Interactive);
  // Lets a section be dragged down to no width at all.
  setMinimumSectionSize(0);
  resize(200, 17);
  SetAlign(alTop);
  connect(this, &QHeaderView::sectionClicked, this, [this](int AIndex) {
    if (OnSectionClick && AIndex >= 0 && AIndex < FSections->Count())
      Guarded([&] { OnSectionClick(this, FSections->Items(AIndex)); });
  });
}

THeaderControl::~THeaderControl() = default;

// --- TListView.

TListView::TListView(TComponent *AOwner) : QTreeWidget(nullptr), TControl(AOwner, this) {
  resize(250, 150);
  setRootIsDecorated(false);
  setColumnCount(0);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
}

TListView::~TListView() = default;

// A negative width makes the column follow its contents; zero or more sets a starting width that
// the user can drag. Returns the new column's index.
int TListView::AddColumn(const QString &ACaption, int AWidth) {
  const int I = columnCount();
  setColumnCount(I + 1);
  QTreeWidgetItem *H = headerItem();
  H->setText(I, ACaption);
  FWidths.append(AWidth);
  if (AWidth >= 0) {
    header()->setSectionResizeMode(I, QHeaderView::Interactive);
    setColumnWidth(I, AWidth);
  } else
    header()->setSectionResizeMode(I, QHeaderView::ResizeToContents);
  return I;
}

// The items go too, as their texts belong to the columns.
void TListView::ClearColumns() {
  clear();
  setColumnCount(0);
  FWidths.clear();
}

QString TListView::ColumnCaption(int AIndex) const { return headerItem()->text(AIndex); }

int TListView::AddItem(const QString &ACaption, const QStringList &ASubItems) {
  QStringList Texts{ACaption};
  Texts << ASubItems;
  // Columns are added when a line brings more texts than there are: a caption with 3 sub-items in
  // a list of 2 columns raises the count to 4.
  if (Texts.size() > columnCount())
    setColumnCount(int(Texts.size()));
  auto *I = new QTreeWidgetItem(Texts);
  addTopLevelItem(I);
  return topLevelItemCount() - 1;
}

// An index out of range gives an empty text here, and an empty list in SubItems; neither throws.
QString TListView::ItemCaption(int AIndex) const {
  const QTreeWidgetItem *I = topLevelItem(AIndex);
  return I ? I->text(0) : QString();
}

QStringList TListView::SubItems(int AIndex) const {
  QStringList R;
  if (const QTreeWidgetItem *I = topLevelItem(AIndex))
    for (int C = 1; C < I->columnCount(); ++C)
      R << I->text(C);
  return R;
}
