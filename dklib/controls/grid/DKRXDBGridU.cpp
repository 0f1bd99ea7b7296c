/*
 * Extends the platform data grid with editors that float over the current cell, a summary footer,
 * a corner button, sorting from title clicks, a filter text built from the selected rows and
 * arithmetic typed into float cells. Painting the focused cell queues a placement; the placement
 * picks an editor from the field's type and the name lists, binds it to the grid's data source and
 * moves it over the cell, after which keys pass between editor and grid. The grid also replaces
 * the dataset's before-close and the data source's data-change handlers and calls the kept ones
 * from its own, so both must be put back before the source changes or the grid dies. A float field
 * under edit has its text handler kept and put back in the same way.
 */
#include "dklib/controls/grid/DKRXDBGridU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/DkSummaryFooterU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "platform/ui/ActnList.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QScrollBar>

#include <algorithm>

namespace {

// Trimmed and upper-cased over the ASCII letters only.
QString AsciiUpperTrim(const QString &AText) {
  // Letters outside a to z stay as they are: " tutar " becomes "TUTAR", while "ş" stays "ş". Two
  // names that differ just in the case of such a letter therefore count as different.
  QString S = AText.trimmed();
  for (QChar &C : S)
    if (C >= QLatin1Char('a') && C <= QLatin1Char('z'))
      C = QChar(C.unicode() - 32);
  return S;
}

// A null field gives false, so a caller need not test it first. Fields of other types, integers
// included, get no arithmetic entry in CanEditCell.
bool IsFloatField(const TField *AField) {
  return AField && (AField->DataType() == ftFloat || AField->DataType() == ftExtended);
}

// Hands a key to the grid as if it was typed there.
void SendKeyToGrid(TDKRXDBGrid *AGrid, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
  // The focus moves first, so that the grid handles the key as the focused widget. sendEvent
  // delivers at once, which is why the event can live on the stack.
  AGrid->setFocus();
  QKeyEvent E(QEvent::KeyPress, AKey, AModifiers);
  QApplication::sendEvent(AGrid, &E);
}

// The keys an in-cell editor hands back to its grid; true when the key was taken. Up and
// Down (AArrows) go to the grid as they are, Enter (AEnter) moves the grid on with Tab, each
// once ACommit (when given) agreed; Tab makes the editor leave and press Enter.
bool EditorKeyToGrid(TControl *AEditor, TDKRXDBGrid *AGrid, QKeyEvent *AEvent, bool AArrows, bool AEnter,
                     const std::function<bool()> &ACommit = {}) {
  // False leaves the key to the editor's own class. True means the caller must not pass it on,
  // even when ACommit refused and nothing was sent; the focus then stays in the editor.
  switch (AEvent->key()) {
  case Qt::Key_Up:
  case Qt::Key_Down:
    if (!AArrows)
      return false;
    if (!ACommit || ACommit())
      SendKeyToGrid(AGrid, AEvent->key(), AEvent->modifiers());
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (!AEnter)
      return false;
    if (!ACommit || ACommit())
      SendKeyToGrid(AGrid, Qt::Key_Tab);
    return true;
  case Qt::Key_Tab:
    // Posted, not sent: the editor is still inside its own key handler here. Both messages are
    // handled after it returns, the exit ahead of the Return key.
    PostMessage(AEditor->Handle(), CM_EXIT, 0, 0);
    PostMessage(AEditor->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    return true;
  default:
    return false;
  }
}

} // namespace

// TDkDBGridSorter ------------------------------------------------------------------------

TDkDBGridSorter::TDkDBGridSorter(TDKRXDBGrid *AGrid)
    : FGrid(AGrid), FFilterAction(AGrid), FSortCombo(AGrid), FDescCheck(AGrid) {}

TAction *TDkDBGridSorter::FilterAction() const { return FFilterAction; }
void TDkDBGridSorter::SetFilterAction(TAction *AValue) { FFilterAction = AValue; }

TDkLangComboBox *TDkDBGridSorter::SortCombo() const { return FSortCombo; }
void TDkDBGridSorter::SetSortCombo(TDkLangComboBox *AValue) { FSortCombo = AValue; }

TCheckBox *TDkDBGridSorter::DescCheck() const { return FDescCheck; }
void TDkDBGridSorter::SetDescCheck(TCheckBox *AValue) { FDescCheck = AValue; }

// TitleClick and LinkActive use the controls and the dataset without null tests of their own, so
// they must ask this first. With one part missing, sorting stays with the base grid.
bool TDkDBGridSorter::Complete() const {
  return FFilterAction && FSortCombo && FDescCheck && FGrid->DataSource() && FGrid->DataSource()->DataSet();
}

// Footer items and detail grids ----------------------------------------------------------------

void TDk_SummaryFooterCollectionItem::SetFieldName(const QString &AValue) {
  // The stored name is trimmed and in upper case. A blank name clears the item and skips the
  // duplicate test, so several items may be unnamed at once.
  const QString V = AValue.trimmed().toUpper();
  if (V.isEmpty()) {
    FFieldName.clear();
    return;
  }
  // This item is left out of the comparison, so it can be given its own name again. On a duplicate
  // the exception comes before the assignment and the old name stays.
  if (FCollection->DoesNameExist(V, this))
    throw Exception(QStringLiteral("\"%1\" adında item mevcuttur.").arg(AValue.trimmed()));
  FFieldName = V;
}

QString TDk_SummaryFooterCollectionItem::DisplayName() const {
  return FFieldName.isEmpty() ? QStringLiteral("<.....>") : FFieldName;
}

// The position is searched for on each call and not stored, so inserting ahead of this item needs
// no renumbering. -1 means the collection does not hold it.
int TDk_SummaryFooterCollectionItem::Index() const {
  for (int I = 0; I < FCollection->Count(); ++I)
    if (FCollection->Items(I) == this)
      return I;
  return -1;
}

TDk_SummaryFooterCollectionItem *TDk_SummaryFooterCollection::Insert(int AIndex) {
  // An index out of range is pulled to the nearest end: with 3 items, 10 appends and -4 puts the
  // new item first. The collection owns the item; the returned pointer stays good when later
  // inserts shift the list, because what moves is the owning pointer and not the item.
  AIndex = std::clamp(AIndex, 0, Count());
  auto It = FItems.insert(FItems.begin() + AIndex, std::make_unique<TDk_SummaryFooterCollectionItem>(this));
  return It->get();
}

// Both names go through AsciiUpperTrim before they are compared. AExcept is the item being
// renamed; with null, all items are compared.
bool TDk_SummaryFooterCollection::DoesNameExist(const QString &AName,
                                                const TDk_SummaryFooterCollectionItem *AExcept) const {
  const QString N = AsciiUpperTrim(AName);
  for (const auto &I : FItems)
    if (I.get() != AExcept && AsciiUpperTrim(I->FieldName()) == N)
      return true;
  return false;
}

// The loop runs on after a match, so of several equal names the last one wins. AItemName is not
// trimmed here, unlike in DoesNameExist, and an empty one finds the last unnamed item. The result
// is null when nothing matches.
TDk_SummaryFooterCollectionItem *TDk_SummaryFooterCollection::FindItem(const QString &AItemName) const {
  TDk_SummaryFooterCollectionItem *R = nullptr;
  for (const auto &I : FItems)
    if (I->FieldName().compare(AItemName, Qt::CaseInsensitive) == 0)
      R = I.get();
  return R;
}

void TDetailGrid::SetGrid(TDKRXDBGrid *AValue) { FGrid = AValue; }

// The item's own name comes first, then the name of its grid, then its position. Positions count
// from 0, so the first item without either name reads "Item 0".
QString TDetailGrid::DisplayName() const {
  if (!Name.isEmpty())
    return Name;
  if (FGrid && !FGrid->Name().isEmpty())
    return FGrid->Name();
  return QStringLiteral("Item %1").arg(Index());
}

int TDetailGrid::Index() const {
  for (int I = 0; I < FCollection->Count(); ++I)
    if (FCollection->Items(I) == this)
      return I;
  return -1;
}

TDetailGrid *TDetailGrids::Insert(int AIndex) {
  // Out-of-range positions are clamped as for the footer items: below 0 inserts at the front,
  // above the count at the end.
  AIndex = std::clamp(AIndex, 0, Count());
  auto It = FItems.insert(FItems.begin() + AIndex, std::make_unique<TDetailGrid>(this));
  return It->get();
}

// TDkDGCheckBox -----------------------------------------------------------------------------------

TDkDGCheckBox::TDkDGCheckBox(TComponent *AOwner, TDKRXDBGrid *AGrid)
    : TCheckBox(AOwner), FLink(std::make_unique<TFieldDataLink>()) {
  // Both link events end in ShowField, so the box follows moves between records, changes of the
  // value and the opening or closing of the dataset.
  FGrid = AGrid;
  FLink->Control = this;
  FLink->OnDataChange = [this](TObject *) { ShowField(); };
  FLink->OnActiveChange = [this](TObject *) { ShowField(); };
}

// The link goes first, while the check box is still whole, because its events call ShowField on
// this object.
TDkDGCheckBox::~TDkDGCheckBox() { FLink.reset(); }

TDataSource *TDkDGCheckBox::DataSource() const { return FLink->DataSource(); }
void TDkDGCheckBox::SetDataSource(TDataSource *AValue) { FLink->SetDataSource(AValue); }
QString TDkDGCheckBox::DataField() const { return FLink->FieldName(); }
void TDkDGCheckBox::SetDataField(const QString &AValue) {
  FLink->SetFieldName(AValue);
  ShowField();
}
TField *TDkDGCheckBox::Field() const { return FLink->Field(); }

void TDkDGCheckBox::SetCaption2(const QString &AValue) {
  FCaption2 = AValue;
  ShowCaption();
}

// FCaption2 holds two texts parted by the first semicolon, the checked one in front: "Evet;Hayır"
// shows "Evet" when checked and "Hayır" when not. Further semicolons belong to the second text.
// Without a semicolon the present text is left alone.
void TDkDGCheckBox::ShowCaption() {
  const int P = FCaption2.indexOf(QLatin1Char(';'));
  if (P >= 0)
    setText(isChecked() ? FCaption2.left(P) : FCaption2.mid(P + 1));
}

// FShowing marks the span in which the box is set from the field and not by the user. A missing
// field, a null value and a text other than ValueChecked show as unchecked. Case is ignored, so
// "true" matches "True".
void TDkDGCheckBox::ShowField() {
  FShowing = true;
  TField *F = Field();
  setChecked(F && !F->IsNull() && F->AsString().compare(ValueChecked, Qt::CaseInsensitive) == 0);
  ShowCaption();
  FShowing = false;
}

// Qt calls this when the user toggles the box. The field holds the state, so the new value is
// worked out from the field's text and not from the box: text equal to ValueChecked turns to
// ValueUnchecked, anything else to ValueChecked. ShowField then reads back what the field really
// holds after the write.
void TDkDGCheckBox::nextCheckState() {
  TField *F = Field();
  // Edit asks the link to bring the dataset into an editing state. When that is refused, the box
  // keeps its state and nothing is written.
  if (!F || !FLink->Edit())
    return;
  CallGuarded(this, [&] {
    const bool Now = !(F->AsString().compare(ValueChecked, Qt::CaseInsensitive) == 0);
    F->SetAsString(Now ? ValueChecked : ValueUnchecked);
  });
  ShowField();
}

// Qt asks this before it passes Tab on as a key. False keeps the focus here, so Tab reaches
// keyPressEvent and can be turned into a move in the grid. With no grid the normal tab order
// applies. The other in-cell editors use the same rule.
bool TDkDGCheckBox::focusNextPrevChild(bool ANext) {
  return FGrid ? false : TCheckBox::focusNextPrevChild(ANext);
}

void TDkDGCheckBox::keyPressEvent(QKeyEvent *AEvent) {
  TDKRXDBGrid *G = FGrid;
  switch (AEvent->key()) {
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_Left:
  case Qt::Key_Right:
    // Left and Right go to the grid as well, unlike in EditorKeyToGrid, since a check box has no
    // text to move in. With no grid the arrow keys are dropped.
    if (G)
      SendKeyToGrid(G, AEvent->key(), AEvent->modifiers());
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (G)
      SendKeyToGrid(G, Qt::Key_Tab);
    return;
  case Qt::Key_Tab:
    if (G) {
      // Tab becomes a posted Return for this same box, which then takes the Enter case above and
      // sends the grid a Tab.
      PostMessage(Handle(), WM_KEYDOWN, VK_RETURN, 0);
      return;
    }
    break;
  default:
    break;
  }
  TCheckBox::keyPressEvent(AEvent);
}

// TDkDGDateEdit, TDkDGTimeEdit ---------------------------------------------------------------

TDkDGDateEdit::TDkDGDateEdit(TComponent *AOwner, TDKRXDBGrid *AGrid) : TDBDateEdit(AOwner) { FGrid = AGrid; }

void TDkDGDateEdit::UpdateData() {
  // A blank or invalid date clears the field; any other keeps the field's time of day.
  TField *F = Field();
  if (F && Date() == 0) {
    F->Clear();
    return;
  }
  TDBDateEdit::UpdateData();
}

bool TDkDGDateEdit::focusNextPrevChild(bool ANext) {
  return FGrid ? false : TDBDateEdit::focusNextPrevChild(ANext);
}

void TDkDGDateEdit::keyPressEvent(QKeyEvent *AEvent) {
  // The typed date goes into the record first; a refused one keeps the editor.
  TDKRXDBGrid *G = FGrid;
  // Ctrl and Alt combinations stay with the date editor, and so does Enter while the calendar is
  // open. The last argument writes the typed date to the record; when Guarded reports false,
  // EditorKeyToGrid takes the key without sending it on.
  if (G && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      EditorKeyToGrid(this, G, AEvent, true, !CalendarShowing(),
                      [this] { return Guarded([this] { DataLink()->UpdateRecord(); }); }))
    return;
  TDBDateEdit::keyPressEvent(AEvent);
}

TDkDGTimeEdit::TDkDGTimeEdit(TComponent *AOwner, TDKRXDBGrid *AGrid) : TDkDBTimeEdit(AOwner) { FGrid = AGrid; }

bool TDkDGTimeEdit::focusNextPrevChild(bool ANext) {
  return FGrid ? false : TDkDBTimeEdit::focusNextPrevChild(ANext);
}

void TDkDGTimeEdit::keyPressEvent(QKeyEvent *AEvent) {
  TDKRXDBGrid *G = FGrid;
  // No commit step is passed here, so Up, Down and Enter are handed to the grid at once. Ctrl and
  // Alt combinations stay with the editor.
  if (G && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      EditorKeyToGrid(this, G, AEvent, true, true))
    return;
  TDkDBTimeEdit::keyPressEvent(AEvent);
}

// TDkDGComboBox ---------------------------------------------------------------------------------

TDkDGComboBox::TDkDGComboBox(TComponent *AOwner, TDKRXDBGrid *AGrid) : TDkDBComboBox(AOwner) {
  FGrid = AGrid;
  // The value list stands behind the items; a value the list lacks shows in black.
  SetEnableValues(true);
  SetOutItemColor(QColor(0, 0, 0));
  SetOutItemControl(true);
  // Loaded normally runs for components read from a form. This one is made in code, so the call is
  // made by hand, after the properties above are set.
  Loaded();
}

bool TDkDGComboBox::focusNextPrevChild(bool ANext) {
  return FGrid ? false : TDkDBComboBox::focusNextPrevChild(ANext);
}

void TDkDGComboBox::keyPressEvent(QKeyEvent *AEvent) {
  // Up and Down move in the list while it is open or with Alt.
  TDKRXDBGrid *G = FGrid;
  // Alt switches off the handing over of the arrows alone; Enter and Tab go to the grid whatever
  // modifiers are held.
  if (G && EditorKeyToGrid(this, G, AEvent, !(AEvent->modifiers() & Qt::AltModifier) && !DroppedDown(), true))
    return;
  TDkDBComboBox::keyPressEvent(AEvent);
}

// TDKRXDBGrid ----------------------------------------------------------------------------------

TDKRXDBGrid::TDKRXDBGrid(TComponent *AOwner) : TDBGrid(AOwner), FSorter(std::make_unique<TDkDBGridSorter>(this)) {
  // True-or-false fields show as check boxes, not as "True" and "False".
  SetBooleanCheckBoxes(true);
  // The in-cell editors wait hidden at the left, outside the view; the date, time and
  // drop-down editors are made when a cell first asks for them (DGDateEdit and the others).
  FCheckBox = new TDkDGCheckBox(AOwner, this);
  // The form owns this editor, while the grid is at first its parent and PlaceEditors may move it
  // to the grid's parent. That is why the destructor deletes it explicitly.
  HiddenEditor(FCheckBox.Get());
  // The editor follows its cell when the grid scrolls or the record moves, and hides with a
  // cell scrolled away.
  auto Replace = [this] {
    // Nothing is queued while no editor shows, so plain scrolling costs little. A cell scrolled
    // back into view gets its editor through the painting of the focused cell.
    const std::vector<TControl *> Shown = Editors();
    if (std::any_of(Shown.begin(), Shown.end(), [](TControl *E) { return E->Visible(); }))
      PlaceEditorsLater();
  };
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, Replace);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, Replace);
  connect(Model(), &TDataSetModel::CurrentRowChanged, this, Replace);
  SetMessageHandler(WM_OZELISLEMLER, [this](TMessage &M) { WmOzelIslemler(M); });
  // The arithmetic handler comes off when the focus leaves the grid or the program. The cell's own
  // text editor is a child of the grid and keeps it in place. The connection is stored so that the
  // destructor can cut it before the members go.
  FFocusChanges = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ANow) {
    if (FMathField && (!ANow || (ANow != this && !isAncestorOf(ANow))))
      UnhookMathField();
  });
  // The program-wide grid menu and the corner button.
  if (TDkRxDBGridPopup *P = DkRxDBGridPopupProvider())
    SetPopupMenu(P->GetPopupMenu());
  // Starts hidden; updateGeometries gives the button its place and decides whether it shows.
  FCorner = new TDkGridCorner(this);
  FCorner->setVisible(false);
}

void TDKRXDBGrid::SetDefaultPopupMenu(bool AValue) {
  FDefaultPopupMenu = AValue;
  TDkRxDBGridPopup *P = DkRxDBGridPopupProvider();
  // Switching off takes away the program-wide menu alone; a menu the form has set itself stays.
  if (!AValue && P && PopupMenu() && PopupMenu() == P->GetPopupMenu())
    SetPopupMenu(nullptr);
}

// --- The corner button.

bool TDKRXDBGrid::CornerActive() const { return DkRxDBGridGenelF() && (Options() & dgIndicator); }

// Being painted asks for more than being active: the titles must show and the full menu must be in
// use. An active button that fails this test still takes clicks, but its paintEvent draws nothing.
bool TDKRXDBGrid::CornerPainted() const {
  return CornerActive() && (Options() & dgTitles) && Dk_PopupMenuType() == DKRXDBGrid::gptFullMenu;
}

void TDKRXDBGrid::SetCornerPressed(bool AValue) {
  FCornerPressed = AValue;
  if (FCorner)
    FCorner->update();
}

TDkGridCorner::TDkGridCorner(TDKRXDBGrid *AGrid) : QWidget(AGrid), FGrid(AGrid) {
  setObjectName(QStringLiteral("CornerButton"));
  // Hover tracking makes Qt repaint the button when the mouse enters or leaves, which the
  // underMouse test in paintEvent depends on.
  setAttribute(Qt::WA_Hover);
}

void TDkGridCorner::paintEvent(QPaintEvent *) {
  if (!FGrid->CornerPainted())
    return;
  QPainter P(this);
  QStyleOptionHeader O;
  O.initFrom(this);
  // The section is drawn one pixel larger than the widget on each side, so its outermost pixels
  // are clipped away.
  O.rect = rect().adjusted(-1, -1, 1, 1);
  if (FGrid->CornerPressed())
    O.state |= QStyle::State_Sunken;
  else if (underMouse())
    O.state |= QStyle::State_MouseOver;
  style()->drawControl(QStyle::CE_HeaderSection, &O, &P, this);
  QFont F(QStringLiteral("Tahoma"));
  F.setPointSize(10);
  P.setFont(F);
  P.setPen(Qt::black);
  P.setBrush(Qt::NoBrush);
  P.drawText(rect().translated(0, -1), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("::"));
}

void TDkGridCorner::mousePressEvent(QMouseEvent *AEvent) {
  // Accepted for all buttons, so that the press does not go on to the grid behind; the left one
  // alone changes the look.
  AEvent->accept();
  if (AEvent->button() == Qt::LeftButton)
    FGrid->SetCornerPressed(true);
}

void TDkGridCorner::mouseReleaseEvent(QMouseEvent *AEvent) {
  AEvent->accept();
  // The column window opens when press and release both happen on the button. That path returns
  // before the reset below, so the button keeps its pressed look. Releasing outside cancels the
  // click.
  if (FGrid->CornerPressed() && rect().contains(AEvent->position().toPoint()) && DkRxDBGridGenelF()) {
    CallGuarded(FGrid, [&] { DkRxDBGridGenelF()->ColVisibleFormAc(FGrid, width(), height()); });
    return;
  }
  FGrid->SetCornerPressed(false);
  FGrid->viewport()->update();
}

// --- The double click on blob and memo cells.

void TDKRXDBGrid::DblClick() {
  // Cells of other types, and a grid with no selected field, keep the base double click. A blob
  // whose text holds the bare html tag, in upper or lower case, is written to a file and opened
  // outside the program; other blobs go to the panel.
  TField *F = SelectedField();
  if (!F || !IsBlobType(F->DataType())) {
    TDBGrid::DblClick();
    return;
  }
  const QString Text = F->AsString();
  if (Text.toLower().contains(QStringLiteral("<html>"))) {
    // The grid's own component comes first and the program-wide one stands in for it. With neither
    // there is no temporary folder to write to, so nothing opens.
    TDkGenelCmp *G = FDkGenel1;
    if (!G)
      G = gDkGenelCmp;
    if (!G)
      return;
    const QString File = G->TempDizini() + QStringLiteral("TempHtmlFile.html");
    // The file name is fixed, so each page shown replaces the one before it.
    QFile::remove(File);
    WriteTextFile(File, Text, TEncoding::UTF8NoBOM, false);
    TDkGenelCmp::ShellExec(File, QString());
    return;
  }
  if (TK_DkRxDBGridGenelF *S = DkRxDBGridGenelF())
    S->BlobPanelAc(this);
}


TDKRXDBGrid::~TDKRXDBGrid() {
  // The order matters. The focus connection is cut before the state it touches goes, and the kept
  // handlers are given back to the field, the dataset and the source, because the installed ones
  // capture this grid and would be called after its end.
  Destroying();
  disconnect(FFocusChanges);
  UnhookMathField();
  FFooter.reset();
  RemoveHooks();
  if (FBlinkTimer) {
    // The timer has no owner, so the grid must delete it. It is stopped first, so that no tick
    // repaints a grid being torn down.
    FBlinkTimer->SetEnabled(false);
    delete FBlinkTimer;
  }
  // The check box belongs to the form; it must not keep the grid's data source.
  if (TDkDGCheckBox *C = FCheckBox) {
    // The reference is cleared before the delete, so that code running meanwhile does not find a
    // half-destroyed check box through it.
    FCheckBox = nullptr;
    delete C;
  }
  Model()->SetDataSource(nullptr);
}

void TDKRXDBGrid::SetDataSource(TDataSource *AValue) {
  if (AValue == DataSource())
    return;
  // The old dataset and source get their handlers back before the new source comes in. While the
  // form is still loading, hooking waits for Loaded, because a handler assigned by the form later
  // on would overwrite the grid's.
  RemoveHooks();
  TDBGrid::SetDataSource(AValue);
  if (!ComponentState().Contains(csLoading))
    InstallHooks();
}

void TDKRXDBGrid::Loaded() {
  TDBGrid::Loaded();
  InstallHooks();
  FLoaded = true;
  LayoutChanged();
}

void TDKRXDBGrid::InstallHooks() {
  TDataSource *S = DataSource();
  if (!S)
    return;
  // 1. The dataset's before-close: the grid's work, then the kept handler.
  if (TDataSet *D = S->DataSet(); D && FHookedDataSet != D) {
    // The test against FHookedDataSet matters: hooking twice would keep the grid's own handler as
    // the earlier one, and DataSetBeforeClose would then call itself without end. The data source
    // below is guarded in the same way.
    FHookedDataSet = D;
    FKeptBeforeClose = D->BeforeClose;
    D->BeforeClose = [this](TDataSet *ADataSet) { DataSetBeforeClose(ADataSet); };
  }
  // 2. The data source's data change: the kept handler, then the footer.
  if (FHookedSource != S) {
    FHookedSource = S;
    FKeptDataChange = S->OnDataChange;
    S->OnDataChange = [this](TObject *Sender, TField *Field) { DataChange(Sender, Field); };
  }
  // 3. A footer already shown hooks the dataset too.
  if (FDk_SummaryFooter && FFooter)
    FFooter->HookDataSet();
}

// Each handler goes back as it was kept, an empty one included. A second call finds nothing hooked
// and leaves the dataset and the source alone.
void TDKRXDBGrid::RemoveHooks() {
  if (TDataSet *D = FHookedDataSet) {
    D->BeforeClose = FKeptBeforeClose;
  }
  FHookedDataSet = nullptr;
  FKeptBeforeClose = nullptr;
  if (TDataSource *S = FHookedSource)
    S->OnDataChange = FKeptDataChange;
  FHookedSource = nullptr;
  FKeptDataChange = nullptr;
}

void TDKRXDBGrid::DataSetBeforeClose(TDataSet *ADataSet) {
  // This comes first because it reads the key of each selected row, which needs the dataset open.
  // The editors then let go of their fields before the kept handler runs, and the footer follows
  // last.
  SetSelectedFilterCode();
  HideEditors(true);
  if (FKeptBeforeClose)
    FKeptBeforeClose(ADataSet);
  if (FFooter)
    FFooter->CloseDataSet();
}

void TDKRXDBGrid::DataChange(TObject *Sender, TField *Field) {
  try {
    if (FKeptDataChange)
      FKeptDataChange(Sender, Field);
    if (FDk_SummaryFooter && FFooter && FFooter->Visible()) {
      TDataSet *D = DataSet();
      // A plain move between records does not calculate again: with 120 records before and after,
      // Calc is skipped, and when an insert makes it 121, it runs. A missing dataset, or controls
      // that were disabled meanwhile, also leads to a new calculation.
      if (FFooter->ControlsWereDisabled() || !D || D->RecordCount() != FFooter->LastRecordCount())
        FFooter->Calc();
    }
  } catch (...) {
    // A failing handler or footer never disturbs the dataset's change.
  }
}

void TDKRXDBGrid::SetFixedCols(int AValue) {
  TDBGrid::SetFixedCols(AValue);
  // At run time one fixed column or more turns the theme flag off and 0 turns it on again. In the
  // designer the flag stays as it is.
  if (!ComponentState().Contains(csDesigning))
    FUseXPThemes = AValue <= 0;
}

void TDKRXDBGrid::SetStatusBar(TStatusBar *AValue) { FStatusBar = AValue; }
TStatusBar *TDKRXDBGrid::StatusBar() const { return FStatusBar; }

void TDKRXDBGrid::SetHideScroll(bool AValue) {
  FHideScroll = AValue;
  const auto P = AValue ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  setHorizontalScrollBarPolicy(P);
  setVerticalScrollBarPolicy(P);
}

void TDKRXDBGrid::SetDkGenel1(TDkGenelCmp *AValue) {
  FDkGenel1 = AValue;
  // Null drops the reference and does nothing else: a layout already loaded stays.
  if (!AValue)
    return;
  // The form is prepared: the user's Enter order, the design copy and the user's layout.
  LoadCustomTabOrder();
  RaporGridSakla2();
}

void TDKRXDBGrid::SetDk_SummaryFooter(bool AValue) {
  FDk_SummaryFooter = AValue;
  if (AValue) {
    // The footer is made on first use and then kept; switching it off hides it, and switching it
    // on again reuses it. It starts hidden so that it does not show before its dataset is hooked.
    if (!FFooter) {
      FFooter = std::make_unique<TDkSummaryFooter>(this);
      FFooter->SetVisible(false);
    }
    // The order counts: the layout is redone once the footer is visible, because updateGeometries
    // makes room for a visible footer alone. The boxes are placed after that and filled last.
    FFooter->HookDataSet();
    FFooter->SetVisible(true);
    LayoutChanged();
    FFooter->SetPositionRefresh();
    FFooter->Calc();
  } else if (FFooter) {
    FFooter->SetVisible(false);
    LayoutChanged();
  }
}

void TDKRXDBGrid::WmOzelIslemler(TMessage &AMessage) {
  if (!FFooter || !FDk_SummaryFooter || !FFooter->Visible())
    return;
  // Two requests share this message. Both parameters at -1 ask for the boxes to be placed again;
  // this must be tested first, since -1 would otherwise be taken for an address. Else LParam is
  // the address of an int that loses the footer's height: 400 with a footer of 22 becomes 378. The
  // int must still exist when the message is handled, so the message has to be sent and not
  // posted.
  if (AMessage.WParam == -1 && AMessage.LParam == -1) {
    FFooter->SetPositionRefresh();
    return;
  }
  if (AMessage.LParam)
    *reinterpret_cast<int *>(AMessage.LParam) -= FFooter->Height();
}

void TDKRXDBGrid::updateGeometries() {
  // The base pass comes first, because the corner and the footer are placed from the header sizes
  // and the space it leaves.
  TDBGrid::updateGeometries();
  if (FCorner) {
    const bool Show = CornerActive() && !verticalHeader()->isHidden() && !horizontalHeader()->isHidden();
    FCorner->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(), horizontalHeader()->height());
    FCorner->setVisible(Show);
    if (Show)
      FCorner->raise();
  }
  if (FFooter && FFooter->Visible() && FDk_SummaryFooter) {
    const QRect R = FooterRect();
    // The footer moves when its rectangle has changed; a repeated pass with the same size does not
    // place its boxes again.
    if (!R.isEmpty() && FFooter->geometry() != R) {
      FFooter->setGeometry(R);
      FFooter->SetPositionRefresh();
    }
  }
}

// Ignores case, whereas GetSummaryFooterCalcEdit below wants the exact spelling. Boxes without a
// field are passed over, and the first match wins.
TDkFooterCalcEdit *TDKRXDBGrid::GetCalcEdit(const QString &AFieldName) const {
  if (!FFooter)
    return nullptr;
  for (int I = 0; I < FFooter->BoxCount(); ++I)
    if (TField *F = FFooter->Box(I)->Field(); F && F->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
      return FFooter->Box(I);
  return nullptr;
}

TDkFooterCalcEdit *TDKRXDBGrid::GetSummaryFooterCalcEdit(const QString &AFieldName) const {
  if (!FFooter || AFieldName.trimmed().isEmpty())
    return nullptr;
  for (int I = 0; I < FFooter->BoxCount(); ++I)
    if (TField *F = FFooter->Box(I)->Field(); F && F->FieldName() == AFieldName)
      return FFooter->Box(I);
  return nullptr;
}

// A result of 0 can mean a sum of zero or that no box exists for the field;
// GetSummaryFooterCalcEdit tells the two apart by returning null.
double TDKRXDBGrid::GetSummaryFooterValue(const QString &AFieldName) const {
  TDkFooterCalcEdit *E = GetSummaryFooterCalcEdit(AFieldName);
  return E ? E->Value() : 0.0;
}

// The timer is made on the first request and handed out stopped, so the caller must enable it.
// While it runs it turns FBlink over every 2 seconds and repaints, which makes a full on-and-off
// cycle 4 seconds.
TTimer *TDKRXDBGrid::GetTimerDrawCell() {
  if (!FBlinkTimer) {
    FBlinkTimer = new TTimer(nullptr);
    FBlinkTimer->SetEnabled(false);
    FBlinkTimer->SetInterval(2000);
    FBlinkTimer->SetOnTimer([this](TObject *) {
      FBlink = !FBlink;
      viewport()->update();
    });
  }
  return FBlinkTimer;
}

// Cell colouring ------------------------------------------------------------------------------

void TDKRXDBGrid::GetCellParams(TField *AField, TFont &AFont, TColor &ABackground, bool AHighlight) {
  // 1. Odd records on a white or window background take the alternate colour, unless the
  //    form colours the cells itself.
  TDataSet *D = DataSet();
  // Record numbers start at 1, so records 1, 3 and 5 take the colour. A cell that comes in with
  // another background, such as its column's own, keeps that one. This runs ahead of the
  // highlight, which must win.
  if (FAlternateColor != clNone && D && !OnGetCellParams && (D->RecNo() % 2) == 1 &&
      (ABackground == clWhite || ABackground == clWindow))
    ABackground = FAlternateColor;
  // 2. The highlighted cell.
  if (AHighlight) {
    ABackground = clHighlight;
    AFont.Color = clHighlightText;
  }
  // 3. The form's handler last.
  if (OnGetCellParams)
    OnGetCellParams(this, AField, AFont, ABackground, AHighlight);
}

// Sorting ------------------------------------------------------------------------------------

void TDKRXDBGrid::TitleClick(TColumn *AColumn) {
  if (!FSorter->Complete()) {
    TDBGrid::TitleClick(AColumn);
    return;
  }
  TDataSet *D = DataSet();
  TField *F = AColumn ? D->FindField(AColumn->FieldName()) : nullptr;
  if (!F)
    return;
  TDkLangComboBox *Combo = FSorter->SortCombo();
  // The column and the combo's entry are matched by the field's Origin and not by its name. A
  // column without a field, or with an origin the list lacks, is dropped here before the base
  // class sees the click, so its sort marker does not change.
  const int Pos = Combo->FieldList().IndexOf(F->Origin);
  if (F->Origin.isEmpty() || Pos < 0)
    return;
  TDBGrid::TitleClick(AColumn);
  // The base call comes before this because the direction is read from the sort marker afterwards.
  // The combo and the check box are both set by the time the filter action runs.
  Combo->SetItemIndex(Pos);
  FSorter->DescCheck()->SetChecked(SortMarker() == smDown);
  if (TAction *A = FSorter->FilterAction(); A && A->OnExecute)
    A->OnExecute(A);
  viewport()->update();
}

void TDKRXDBGrid::LinkActive(bool AValue) {
  // The base class handles the change first. What follows applies to an opened dataset; on
  // closing, the footer and the sort marker are left alone.
  TDBGrid::LinkActive(AValue);
  // The boxes went with the closed dataset: placed again for the open one, then calculated.
  if (AValue && FFooter && FDk_SummaryFooter && FFooter->Visible()) {
    FFooter->SetPositionRefresh();
    FFooter->Calc();
  }
  if (!AValue || !FSorter->Complete())
    return;
  TDkLangComboBox *Combo = FSorter->SortCombo();
  // The reverse of TitleClick: the combo's choice and the check box decide which column carries
  // the marker after opening, smDown when descending is checked. An index outside the list is
  // ignored, and of several fields with the same origin the first is taken.
  const int I = Combo->ItemIndex();
  if (I < 0 || I >= Combo->FieldList().Count())
    return;
  const QString Origin = Combo->FieldList()[I];
  for (TField *F : DataSet()->Fields())
    if (F->Origin == Origin) {
      SetSortedField(F->FieldName());
      SetSortMarker(FSorter->DescCheck()->Checked() ? smDown : smUp);
      return;
    }
}

// Selected rows ---------------------------------------------------------------------------------

QString TDKRXDBGrid::GetSelectedFilterCode(const QString &AFilterGroup) const {
  // Answers for its own filter group and when a key origin is set; otherwise the condition is
  // empty. The text is the one stored by the last SetSelectedFilterCode, for example as the
  // dataset closed, and not a fresh reading of the selection.
  if (!DataSet() || AFilterGroup != FF_FilterGroup || FF_FieldOrigin.trimmed().isEmpty())
    return QString();
  return FSelectedFilterCode;
}

void TDKRXDBGrid::SetSelectedFilterCode() {
  // Cleared first, so that an early return leaves no condition from an earlier selection.
  FSelectedFilterCode.clear();
  TDataSet *D = DataSet();
  const std::vector<int> Rows = SelectedRows();
  // Without a key origin there is no key to look for (a field without an origin is none).
  if (!D || Rows.empty() || FF_FieldOrigin.trimmed().isEmpty())
    return;
  TField *Key = nullptr;
  for (TField *F : D->Fields())
    if (F->Origin == FF_FieldOrigin) {
      Key = F;
      break;
    }
  if (!Key)
    return;
  // The list starts with -1, so it is not empty even if no row could be read. With the origin S.ID
  // and selected keys 4 and 9 the text becomes " AND S.ID IN (-1,4,9)", its leading space letting
  // it follow an existing condition. The key is read as an integer, so it must be a field that can
  // give one.
  QStringList Values{QStringLiteral("-1")};
  for (int R : Rows)
    Model()->ReadRow(R, [&] { Values.append(QString::number(Key->AsLargeInt())); });
  FSelectedFilterCode = QStringLiteral(" AND %1 IN (%2)").arg(FF_FieldOrigin, Values.join(QLatin1Char(',')));
}

// In-cell editors ----------------------------------------------------------------------------------

template <class T> T *TDKRXDBGrid::HiddenEditor(T *AEditor) {
  AEditor->SetParent(this);
  AEditor->SetLeft(-1000);
  AEditor->SetVisible(false);
  return AEditor;
}

// Made once: an editor its parent freed (one placed on the grid's parent) stays gone.
template <class T> T *TDKRXDBGrid::EditorMadeOnce(TComponentRef<T> &ARef, bool &AMade) const {
  if (!AMade) {
    AMade = true;
    // The getters are const, yet the first call creates a widget, hence the cast. The grid is
    // passed twice: as the owner and as the grid that gets the editor's keys back.
    auto *Self = const_cast<TDKRXDBGrid *>(this);
    ARef = Self->HiddenEditor(new T(Self, Self));
  }
  return ARef.Get();
}

TDkDGDateEdit *TDKRXDBGrid::DGDateEdit() const { return EditorMadeOnce(FDateEdit, FDateEditMade); }
TDkDGTimeEdit *TDKRXDBGrid::DGTimeEdit() const { return EditorMadeOnce(FTimeEdit, FTimeEditMade); }
TDkDGComboBox *TDKRXDBGrid::DGComboBox() const { return EditorMadeOnce(FComboBox, FComboBoxMade); }

// Reads the references and not the getters, because DGDateEdit and its like would create an editor
// just by being asked.
std::vector<TControl *> TDKRXDBGrid::Editors() const {
  std::vector<TControl *> R;
  for (TControl *E : std::initializer_list<TControl *>{FDateEdit.Get(), FTimeEdit.Get(), FCheckBox.Get(), FComboBox.Get()})
    if (E)
      R.push_back(E);
  return R;
}

void TDKRXDBGrid::HideEditors(bool AUnbind) {
  for (TControl *E : Editors()) {
    E->SetVisible(false);
    E->SetLeft(-1000);
  }
  // Plain hiding keeps the source and the field, so a return to the same column need not fill the
  // drop-down list again. Unbinding is for a closing dataset and makes the next placement start
  // afresh.
  if (!AUnbind)
    return;
  auto Unbind = [](auto *AEditor) {
    if (AEditor) {
      AEditor->SetDataSource(nullptr);
      AEditor->SetDataField(QString());
    }
  };
  Unbind(FDateEdit.Get());
  Unbind(FTimeEdit.Get());
  Unbind(FCheckBox.Get());
  Unbind(FComboBox.Get());
}

void TDKRXDBGrid::DrawColumnCell(const QRect &ARect, int ADataCol, TColumn *AColumn, TGridDrawState AState) {
  TDBGrid::DrawColumnCell(ARect, ADataCol, AColumn, AState);
  if (AState & gdFocused)
    PlaceEditorsLater();
}

void TDKRXDBGrid::PlaceEditorsLater() {
  // Widgets are not moved while the grid paints: the placing waits for the event loop.
  if (FPlacePending)
    return;
  FPlacePending = true;
  QMetaObject::invokeMethod(this, [this] { PlaceEditors(); }, Qt::QueuedConnection);
}

TControl *TDKRXDBGrid::EditorOfCell(TColumn *AColumn, TField *AField) const {
  // The tests run in order of rank and the first match wins. A read-only column skips the two date
  // and time tests, but can still get the check box or the list. A writable timestamp named in
  // FTStampControlsList, with other than 99 drop-down rows, passes both date and time tests by;
  // unless another list names it too, the result is null and the date-and-time panel serves the
  // cell. AField must not be null.
  const TFieldType T = AField->DataType();
  const bool Writable = !AColumn->ReadOnly();
  // 1. Dates, and date-times unless they are edited in the date-and-time panel or with the
  //    time editor.
  if (Writable && (T == ftDate || ((T == ftDateTime || T == ftTimeStamp) &&
                                   FTStampControlsList.IndexOf(AField->FieldName()) < 0 &&
                                   AColumn->DropDownRows() != 99)))
    return DGDateEdit();
  // 2. Times, and timestamps whose column has 99 drop-down rows.
  if (Writable && (T == ftTime || (T == ftTimeStamp && AColumn->DropDownRows() == 99)))
    return DGTimeEdit();
  // 3. The check box of BoolControlsList.
  if (FBoolControlsList.IndexOf(AField->FieldName()) >= 0)
    return FCheckBox.Get();
  // 4. The drop-down list of Dk_ComboList.
  if (FDk_ComboList.IndexOfName(AField->FieldName()) >= 0)
    return DGComboBox();
  return nullptr;
}

void TDKRXDBGrid::PlaceEditors() {
  // Reset before the work, so that a request made during the placing is queued and not lost.
  FPlacePending = false;
  TColumn *C = SelectedColumn();
  TField *F = C ? C->Field() : nullptr;
  TDataSource *S = DataSource();
  const QModelIndex I = currentIndex();
  TControl *E = F && S && I.isValid() && !ReadOnly() && (Options() & dgEditing) ? EditorOfCell(C, F) : nullptr;
  // A cell out of sight (scrolled away, under the footer) has no editor.
  const QRect R = E ? CellRect(I.row(), I.column()) : QRect();
  // The middle of the cell decides: a cell partly out of view keeps its editor as long as its
  // centre is inside the viewport.
  if (!E || R.isEmpty() || !viewport()->geometry().contains(R.center())) {
    HideEditors(false);
    return;
  }
  // The cell left behind may have used another kind of editor, so the others are hidden and at
  // most one shows.
  for (TControl *Other : Editors())
    if (Other != E && Other->Visible())
      Other->SetVisible(false);
  QWidget *P = parentWidget();
  // The cell's rectangle is relative to the grid, so an editor whose parent is the grid's parent
  // needs the grid's position added: a cell at 40, 60 in a grid at 10, 100 lands at 50, 160. A
  // grid without a parent holds the editor itself and needs no offset.
  const QPoint Off = P ? pos() : QPoint(0, 0);
  auto Colour = [C](QWidget *AWidget, QPalette::ColorRole ABack) {
    QPalette Pal = AWidget->palette();
    Pal.setColor(ABack, ColorToQColor(C->Color()));
    Pal.setColor(QPalette::Text, ColorToQColor(C->Font().Color));
    AWidget->setPalette(Pal);
  };
  if (E == FDateEdit.Get()) {
    // 1. A child of the grid, over the cell.
    FDateEdit->SetDataSource(S);
    // The binding is done before the editor becomes visible, so it does not appear with the value
    // of the cell it served before. The other branches keep the same order.
    FDateEdit->SetDataField(F->FieldName());
    Colour(FDateEdit, QPalette::Base);
    FDateEdit->SetBounds(R.left(), R.top(), R.width(), R.height());
    FDateEdit->SetVisible(true);
    FDateEdit->raise();
  } else if (E == FTimeEdit.Get()) {
    // 2. A child of the grid's parent, at the cell.
    FTimeEdit->SetParent(P ? P : this);
    FTimeEdit->SetDataSource(S);
    FTimeEdit->SetDataField(F->FieldName());
    Colour(FTimeEdit, QPalette::Base);
    FTimeEdit->SetBounds(R.left() + Off.x(), R.top() + Off.y(), R.width(), R.height());
    FTimeEdit->SetVisible(true);
    FTimeEdit->raise();
  } else if (E == FCheckBox.Get()) {
    // 3. The check box: "True"/"False" for a Boolean field, "1"/"0" for others.
    const bool Bool = F->DataType() == ftBoolean;
    // Both texts must be in place before the field name is set, because SetDataField calls
    // ShowField, which compares the field with ValueChecked at once.
    FCheckBox->ValueChecked = Bool ? QStringLiteral("True") : QStringLiteral("1");
    FCheckBox->ValueUnchecked = Bool ? QStringLiteral("False") : QStringLiteral("0");
    FCheckBox->SetParent(P ? P : this);
    FCheckBox->SetDataSource(S);
    FCheckBox->SetDataField(F->FieldName());
    FCheckBox->SetBounds(R.left() + Off.x() + 2, R.top() + Off.y() + 2, R.width(), R.height());
    FCheckBox->SetVisible(true);
    FCheckBox->raise();
  } else {
    // 4. The drop-down list: shown items and stored values alternate.
    FComboBox->SetParent(P ? P : this);
    FComboBox->SetDataSource(S);
    // The list is filled when the field changes, and ahead of the field name, so that the value
    // finds its item. The text "Açık|1|Kapalı|0" gives the items Açık and Kapalı with the values 1
    // and 0. A change to FDk_ComboList for the field already bound shows after another field was
    // placed or the editor was unbound.
    if (FComboBox->DataField() != F->FieldName()) {
      const QStringList Parts = FDk_ComboList.ValueFromIndex(FDk_ComboList.IndexOfName(F->FieldName())).split(QLatin1Char('|'));
      QStringList Items, Values;
      for (int K = 0; K < Parts.size(); ++K)
        (K % 2 == 0 ? Items : Values).append(Parts[K]);
      FComboBox->Items().Assign(Items);
      FComboBox->Values().Assign(Values);
    }
    FComboBox->SetDataField(F->FieldName());
    Colour(FComboBox, QPalette::Button);
    FComboBox->SetBounds(R.left() + Off.x(), R.top() + Off.y(), R.width(), R.height());
    FComboBox->OnDropDown = [](TObject *Sender) { TDkGenelCmp::ComboDropDown(Sender); };
    FComboBox->SetStyle(csDropDownList);
    FComboBox->SetVisible(true);
    FComboBox->raise();
  }
}

void TDKRXDBGrid::ColExit() {
  // The arithmetic handler belongs to one field at a time. CanEditCell hooks the next field when
  // FMathField is empty, so leaving the column has to free it.
  UnhookMathField();
  HideEditors(false);
  TDBGrid::ColExit();
}

TControl *TDKRXDBGrid::EditorOfSelectedField() const {
  TField *F = SelectedField();
  if (!F)
    return nullptr;
  // Being visible is not enough: the placing is queued, so just after a move the editor may still
  // be bound to the field left behind. The field test keeps a key from landing there.
  auto Bound = [F](auto *AEditor) { return AEditor && AEditor->Visible() && AEditor->CanFocus() && AEditor->Field() == F; };
  if (Bound(FDateEdit.Get()))
    return FDateEdit;
  if (Bound(FTimeEdit.Get()))
    return FTimeEdit;
  if (Bound(FCheckBox.Get()))
    return FCheckBox;
  if (Bound(FComboBox.Get()))
    return FComboBox;
  return nullptr;
}

// The first in-cell editor bound to the selected field takes the key.
bool TDKRXDBGrid::KeyPressToEditor(QChar AKey) {
  TControl *E = EditorOfSelectedField();
  if (!E)
    return false;
  // The check box takes the focus on whatever character is typed, but a space alone toggles it;
  // the others are used up.
  if (E == FCheckBox.Get()) {
    FCheckBox->setFocus();
    if (AKey == QLatin1Char(' '))
      FCheckBox->click();
    return true;
  }
  E->Widget()->raise();
  E->Widget()->setFocus();
  // The character is sent on after the focus has moved, so the first one typed is not lost: 5 on a
  // date cell moves into the editor and starts the entry there.
  E->Perform(WM_CHAR, AKey.unicode(), 0);
  return true;
}

// Arithmetic entry -----------------------------------------------------------------------------------

bool TDKRXDBGrid::CanEditCell(TField *AField) {
  // A field already hooked is not hooked again, since the kept handler would then be the grid's
  // own. The character filter is emptied so that signs it might refuse, such as the star in 12*3,
  // can be typed.
  if (FDkGenel1 && IsFloatField(AField) && !FMathField) {
    FMathField = AField;
    FKeptSetText = AField->OnSetText;
    FKeptValidChars = AField->ValidChars;
    AField->ValidChars.clear();
    AField->OnSetText = [this](TField *Sender, const QString &Text) {
      TDkGenelCmp *G = FDkGenel1;
      // The component is looked up again at each entry, since it can be taken away after the hook
      // was set. Without it the typed text is not stored.
      if (!G)
        return;
      // The field's present value goes along with the text. The result is stored as a number and
      // not as text, so this handler is not entered again. The kept handler runs last and gets the
      // text of the result, not what was typed.
      const double V = double(G->ExecuteMathScript(Text, Sender->AsFloat()));
      Sender->SetAsFloat(V);
      if (FKeptSetText)
        FKeptSetText(Sender, Sender->Text());
    };
  }
  return TDBGrid::CanEditCell(AField);
}

// Called when the column is left, when the focus leaves the grid and on destruction. With no field
// hooked it just clears the kept values.
void TDKRXDBGrid::UnhookMathField() {
  if (TField *F = FMathField) {
    F->OnSetText = FKeptSetText;
    F->ValidChars = FKeptValidChars;
  }
  FMathField = nullptr;
  FKeptSetText = nullptr;
  FKeptValidChars.clear();
}

// Keyboard --------------------------------------------------------------------------------------

void TDKRXDBGrid::KeyDown(WORD &AKey, TShiftState AShift) {
  const bool CtrlOnly = AShift.Contains(ssCtrl) && !AShift.Contains(ssShift) && !AShift.Contains(ssAlt);
  TDataSet *D = DataSet();
  // Ctrl+F opens the find dialog, before the grid sees the key.
  if (FDk_KeyDownSearchEnabled && AKey == 'F' && CtrlOnly) {
    // A key set to 0 counts as used, so later handlers do not act on it.
    AKey = 0;
    ExecuteFindDialog();
    return;
  }
  // 1. Ctrl+End.
  if (AKey == VK_END && AShift.Contains(ssCtrl) && !FKeyVK_END) {
    // Ctrl+End is swallowed here while FKeyVK_END is off; when it is on, the key goes on to the
    // base grid.
    AKey = 0;
    return;
  }
  // 2. F2: the cell's in-cell editor takes the focus.
  if (AKey == VK_F1 + 1 && SelectedField() && !ReadOnly()) {
    // An editor that is already showing for the field has precedence over the panel. On a cell
    // with neither, F2 goes on to the base grid.
    if (TControl *E = EditorOfSelectedField()) {
      E->Widget()->setFocus();
      AKey = 0;
      return;
    }
    // Otherwise a field of TStampControlsList opens the date-and-time panel.
    if (FTStampControlsList.IndexOf(SelectedField()->FieldName()) >= 0) {
      AKey = 0;
      if (TK_DkRxDBGridGenelF *S = DkRxDBGridGenelF())
        S->DatePanelAc(this);
      return;
    }
  }
  // 3. Ctrl+C copies a cell text that is not blank; the key goes on.
  if (AKey == 'C' && CtrlOnly && D && D->Active() && SelectedField()) {
    // The text as shown is copied, with the field's display format, and not the raw value. A blank
    // cell leaves the clipboard as it was.
    const QString S = SelectedField()->DisplayText();
    if (!S.trimmed().isEmpty())
      QApplication::clipboard()->setText(S);
  }
  // 4. Ctrl with the keypad's minus or plus in a read-only grid: narrow or fit columns.
  if ((AKey == VK_SUBTRACT || AKey == VK_ADD) && CtrlOnly && ReadOnly() && D && D->Active() &&
      D->State() != dsEdit && D->State() != dsInsert && SelectedField()) {
    // Minus narrows the selected column alone to 50 pixels, while plus fits all columns that have
    // a field.
    if (AKey == VK_SUBTRACT)
      SelectedColumn()->SetWidth(50);
    else
      FitColumnWidths();
    AKey = 0;
    return;
  }
  TDBGrid::KeyDown(AKey, AShift);
}

void TDKRXDBGrid::keyPressEvent(QKeyEvent *AEvent) {
  const QString T = AEvent->text();
  // Enter carries a control character as its text, so it must be told apart from typed characters,
  // or it would open the panel below.
  const bool Enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
  if (!ReadOnly() && SelectedField() && state() != EditingState) {
    // 1. A typed character goes to the cell's in-cell editor.
    if (!Enter && T.size() == 1 && T[0].isPrint() && KeyPressToEditor(T[0])) {
      AEvent->accept();
      return;
    }
  }
  // 2. A field of TStampControlsList being edited: the date-and-time panel.
  if (!ReadOnly() && SelectedField() && !Enter && !T.isEmpty() && state() == EditingState &&
      FTStampControlsList.IndexOf(SelectedField()->FieldName()) >= 0) {
    // While the cell is being edited, a key that yields text opens the panel and is not typed.
    // Keys without text, such as the arrows, go on to the base grid.
    AEvent->accept();
    if (TK_DkRxDBGridGenelF *S = DkRxDBGridGenelF())
      S->DatePanelAc(this);
    return;
  }
  // 3. Enter follows the custom order.
  if (Enter && state() != EditingState && GetIsCustomTabOrder()) {
    NextCustomColumn();
    AEvent->accept();
    return;
  }
  TDBGrid::keyPressEvent(AEvent);
}

void TDKRXDBGrid::NextCustomColumn() {
  TField *F = SelectedField();
  // FTabOrderList holds field names in the order of the visit: with A, B, C, Enter moves from A to
  // B. From C, from a field not listed, or when the next field has no visible column, the posted
  // Tab at the end makes the normal move. A hidden column is not skipped in favour of the one
  // after it.
  const int Pos = F ? FTabOrderList.IndexOf(F->FieldName()) : -1;
  if (Pos >= 0 && Pos + 1 < FTabOrderList.Count()) {
    const QString Next = FTabOrderList[Pos + 1];
    for (int I = 0; I < Columns().Count(); ++I)
      if (Columns().Items(I)->Visible() && Columns().Items(I)->FieldName() == Next) {
        SetSelectedIndex(I);
        return;
      }
  }
  // Posted, so that the Tab is handled after the present key event has ended.
  PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
}

void TDKRXDBGrid::FitColumnWidths() {
  TDataSet *D = DataSet();
  if (!D || !D->Active())
    return;
  // Each column with a field starts at the width of its title plus 5 and grows with the cell
  // texts. Columns without a field stay at 0 and are not resized below.
  std::vector<int> Widest(size_t(Columns().Count()), 0);
  for (int I = 0; I < Columns().Count(); ++I) {
    TColumn *C = Columns().Items(I);
    if (C->Field())
      Widest[size_t(I)] = QFontMetrics(C->Title().Font().ToQFont()).horizontalAdvance(C->Title().Caption()) + 5;
  }
  // Up to 100 records from 50 before the current one, read in place.
  const int First = std::max(0, D->RecNo() - 1 - 50);
  // Rows count from 0 and record numbers from 1: at record 200 the rows are 149 to 248, which are
  // records 150 to 249. At record 10 the start is held at 0, and a short dataset ends the range
  // early.
  const int Last = std::min(Model()->rowCount(), First + 100);
  for (int R = First; R < Last; ++R)
    Model()->ReadRow(R, [&] {
      for (int I = 0; I < Columns().Count(); ++I) {
        TColumn *C = Columns().Items(I);
        if (TField *F = C->Field())
          Widest[size_t(I)] = std::max(Widest[size_t(I)],
                                       QFontMetrics(C->Font().ToQFont()).horizontalAdvance(F->DisplayText()));
      }
    });
  // The widths are set within one update, so the grid need not lay itself out for each column.
  // Another 3 are added here: a title 60 wide gives a column of at least 68.
  Columns().BeginUpdate();
  for (int I = 0; I < Columns().Count(); ++I)
    if (Columns().Items(I)->Field())
      Columns().Items(I)->SetWidth(Widest[size_t(I)] + 3);
  Columns().EndUpdate();
}
