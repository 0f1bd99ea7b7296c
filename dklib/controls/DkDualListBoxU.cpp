/*
 * Builds the two-list form in code and moves lines between its lists. The move buttons, a drop and
 * Space all end in MoveSelected, which lets MoveSelectedItems carry the lines over and then has
 * SetButtons bring the buttons up to date. DoShow takes captions and lines from DkDualListDialog,
 * so that pointer has to be set before the form is shown. The form is also the event filter of
 * both lists and their viewports, and so sees drags, drops and keys before the lists handle them.
 */
#include "dklib/controls/DkDualListBoxU.h"

#include "dklib/controls/DkDualListDialogU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>

namespace {

TListBox *NewList(TDkDualListBoxF *AForm, const char *AName, int ALeft) {
  auto *L = new TListBox(AForm);
  L->SetName(QString::fromLatin1(AName));
  L->SetParent(AForm);
  L->SetBounds(ALeft, 56, 180, 219);
  QPalette P = L->palette();
  P.setColor(QPalette::Base, Qt::white);
  L->setPalette(P);
  L->SetMultiSelect(true);
  // Dragging starts by itself; the form decides what a list takes.
  L->setDragEnabled(true);
  L->setDragDropMode(QAbstractItemView::DragDrop);
  L->setDefaultDropAction(Qt::CopyAction);
  L->viewport()->setAcceptDrops(true);
  // Two filters are needed: Qt delivers drag and drop events to the viewport of a scroll area, but
  // key presses to the list itself.
  L->viewport()->installEventFilter(AForm);
  L->installEventFilter(AForm);
  return L;
}

TButton *NewButton(TDkDualListBoxF *AForm, const char *AName, const QString &ACaption, int ALeft,
                   int ATop, int AWidth, int AHeight) {
  auto *B = new TButton(AForm);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AForm);
  B->SetBounds(ALeft, ATop, AWidth, AHeight);
  B->SetCaption(ACaption);
  return B;
}

} // namespace

TDkDualListBoxF::TDkDualListBoxF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DkDualListBoxF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  // The width follows from the columns: the left list spans 8 to 188, the buttons 197 to 223 and
  // the right list 231 to 411, which leaves the same margin of 8 at the right.
  SetClientWidth(419);
  SetClientHeight(320);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(30);

  Label1 = new TLabel(this);
  Label1->SetName(QStringLiteral("Label1"));
  Label1->SetParent(this);
  Label1->SetBounds(8, 38, 180, 16);
  Label2 = new TLabel(this);
  Label2->SetName(QStringLiteral("Label2"));
  Label2->SetParent(this);
  Label2->SetBounds(231, 38, 180, 16);

  ListBox1 = NewList(this, "ListBox1", 8);
  ListBox2 = NewList(this, "ListBox2", 231);

  IncBtn = NewButton(this, "IncBtn", QStringLiteral(">"), 197, 96, 26, 26);
  IncAllBtn = NewButton(this, "IncAllBtn", QStringLiteral(">>"), 197, 128, 26, 26);
  ExclBtn = NewButton(this, "ExclBtn", QStringLiteral("<"), 197, 176, 26, 26);
  ExclAllBtn = NewButton(this, "ExclAllBtn", QStringLiteral("<<"), 197, 208, 26, 26);
  for (TButton *B : {IncBtn, IncAllBtn, ExclBtn, ExclAllBtn})
    B->setCursor(Qt::PointingHandCursor);
  IncBtn->OnClick = [this](TObject *) { IncBtnClick(); };
  IncAllBtn->OnClick = [this](TObject *) { IncAllBtnClick(); };
  ExclBtn->OnClick = [this](TObject *) { ExclBtnClick(); };
  ExclAllBtn->OnClick = [this](TObject *) { ExclAllBtnClick(); };

  OkBtn = NewButton(this, "OkBtn", QStringLiteral("Tamam"), 77, 283, 130, 30);
  OkBtn->SetDefault(true);
  OkBtn->SetModalResult(mrOk);
  CancelBtn = NewButton(this, "CancelBtn", QStringLiteral("İptal"), 212, 283, 130, 30);
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(mrCancel);

  // A click in a list (as the selection changing by keyboard) updates the buttons.
  for (TListBox *L : {ListBox1, ListBox2})
    connect(L, &QListWidget::itemSelectionChanged, this, [this] { SetButtons(); });
  SetButtons();
}

TDkDualListBoxF::~TDkDualListBoxF() = default;

void TDkDualListBoxF::AddSorted(TListBox *AList, const QString &AItem) {
  // After the last line that does not sort behind the new one (equal lines keep their order).
  int Lo = 0, Hi = AList->count();
  // Binary search, so the list must already be in AnsiCompareText order. Adding "b" to a, b, b, c:
  // Mid 2 is "b", so Lo becomes 3; Mid 3 is "c", so Hi becomes 3, and the line goes in at 3,
  // behind both equal ones.
  while (Lo < Hi) {
    const int Mid = (Lo + Hi) / 2;
    if (AnsiCompareText(AList->item(Mid)->text(), AItem) <= 0)
      Lo = Mid + 1;
    else
      Hi = Mid;
  }
  AList->insertItem(Lo, AItem);
}

void TDkDualListBoxF::MoveSelectedItems(TListBox *ASource, TListBox *ATarget, bool ASorted) {
  // 1. Where the selection started.
  int First = -1;
  for (int I = 0; I < ASource->count(); ++I)
    if (ASource->Selected(I)) {
      First = I;
      break;
    }
  // 2. Every selected item goes across, in list order.
  for (int I = 0; I < ASource->count();) {
    if (!ASource->Selected(I)) {
      ++I;
      continue;
    }
    if (ASorted)
      AddSorted(ATarget, ASource->item(I)->text());
    else
      ATarget->addItem(ASource->item(I)->text());
    // takeItem hands the item over to the caller, so it must be deleted here, and only after its
    // text has been copied to the target.
    delete ASource->takeItem(I);
  }
  // With nothing selected in the target, the button for the opposite direction goes off and cannot
  // send lines straight back.
  ATarget->clearSelection();
  // 3. The source keeps a selection near the old one.
  if (ASource->count() > 0) {
    const int At = First < 0 ? 0 : std::min(First, ASource->count() - 1);
    ASource->clearSelection();
    ASource->SetItemIndex(At);
    ASource->SetSelected(At, true);
  }
}

void TDkDualListBoxF::MoveSelected(TListBox *ASource, TListBox *ATarget) {
  // A click may have left the focus on a button; back in the source list, Space moves the next
  // line.
  if (ASource->CanFocus())
    ASource->SetFocus();
  MoveSelectedItems(ASource, ATarget, true);
  // Adding lines to a list emits no selection change, so the buttons are settled here from the
  // final contents of both lists.
  SetButtons();
}

void TDkDualListBoxF::SetButtons() {
  const bool LeftItems = ListBox1->count() > 0, RightItems = ListBox2->count() > 0;
  IncBtn->SetEnabled(LeftItems && !ListBox1->selectedItems().isEmpty());
  IncAllBtn->SetEnabled(LeftItems);
  ExclBtn->SetEnabled(RightItems && !ListBox2->selectedItems().isEmpty());
  ExclAllBtn->SetEnabled(RightItems);
}

void TDkDualListBoxF::IncBtnClick() { MoveSelected(ListBox1, ListBox2); }

// Selecting everything first lets the ordinary move do the work; the source ends up empty and
// therefore keeps no selection.
void TDkDualListBoxF::IncAllBtnClick() {
  ListBox1->selectAll();
  MoveSelected(ListBox1, ListBox2);
}

void TDkDualListBoxF::ExclBtnClick() { MoveSelected(ListBox2, ListBox1); }

void TDkDualListBoxF::ExclAllBtnClick() {
  ListBox2->selectAll();
  MoveSelected(ListBox2, ListBox1);
}

// Compares identities only: a drag within one list is refused, and so is one from another program,
// whose source is null.
bool TDkDualListBoxF::ListDragOver(TListBox *ATarget, QObject *ASource) const {
  return (ATarget == ListBox1 && ASource == ListBox2) || (ATarget == ListBox2 && ASource == ListBox1);
}

// The dragged data is not read; what moves is the source list's current selection. The test is
// repeated because the drop event is accepted before this call.
void TDkDualListBoxF::ListDragDrop(TListBox *ATarget, QObject *ASource) {
  if (ListDragOver(ATarget, ASource))
    MoveSelected(ASource == ListBox1 ? ListBox1 : ListBox2, ATarget);
}

void TDkDualListBoxF::DoShow() {
  if (QWidget *Main = ApplicationMainForm())
    SetCaption(Main->windowTitle());
  if (DkDualListDialog) {
    DKFormHeader1->SetTitle(DkDualListDialog->Title());
    Label1->SetCaption(DkDualListDialog->Label1Caption());
    Label2->SetCaption(DkDualListDialog->Label2Caption());
    OkBtn->SetCaption(DkDualListDialog->Caption_BtnOK());
    CancelBtn->SetCaption(DkDualListDialog->Caption_BtnCnc());
    // Both lists are emptied first so that showing the form again does not double the lines.
    // AddSorted then orders them, whatever order the dialog holds them in.
    ListBox1->clear();
    for (int I = 0; I < DkDualListDialog->List1().Count(); ++I)
      AddSorted(ListBox1, DkDualListDialog->List1()[I]);
    ListBox2->clear();
    for (int I = 0; I < DkDualListDialog->List2().Count(); ++I)
      AddSorted(ListBox2, DkDualListDialog->List2()[I]);
    // Runs after the captions and lines are in place, so that it meets the form with its texts
    // filled in.
    if (TDkGenelCmp *G = DkDualListDialog->DkGenel())
      G->ControlDilYukle(this);
  }
  SetButtons();
  TForm::DoShow();
}

TListBox *TDkDualListBoxF::ListOfViewport(QObject *AObject) const {
  if (AObject == ListBox1->viewport())
    return ListBox1;
  if (AObject == ListBox2->viewport())
    return ListBox2;
  return nullptr;
}

bool TDkDualListBoxF::eventFilter(QObject *AWatched, QEvent *AEvent) {
  switch (AEvent->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove:
    if (TListBox *L = ListOfViewport(AWatched)) {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
      auto *E = static_cast<QDragMoveEvent *>(AEvent);
      if (ListDragOver(L, E->source())) {
        E->setDropAction(Qt::CopyAction);
        E->accept();
      } else
        E->ignore();
      // Returning true keeps the event from the list, whose own drag handling would otherwise
      // decide again what it accepts.
      return true;
    }
    break;
  case QEvent::Drop:
    if (TListBox *L = ListOfViewport(AWatched)) {
      auto *E = static_cast<QDropEvent *>(AEvent);
      // Copy: the source must not remove the items again, the move did it.
      E->setDropAction(Qt::CopyAction);
      E->accept();
      ListDragDrop(L, E->source());
      return true;
    }
    break;
  case QEvent::KeyPress:
    // Space is swallowed in either list even when its button is disabled, so it never reaches the
    // list's own key handling, which could change the selection.
    if (static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Space &&
        (AWatched == ListBox1 || AWatched == ListBox2)) {
      if (AWatched == ListBox1 && IncBtn->Enabled())
        IncBtnClick();
      else if (AWatched == ListBox2 && ExclBtn->Enabled())
        ExclBtnClick();
      return true;
    }
    break;
  default: break;
  }
  return TForm::eventFilter(AWatched, AEvent);
}
