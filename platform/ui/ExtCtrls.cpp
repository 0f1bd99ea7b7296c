/*
 * Gives Qt widgets the behaviour of Delphi's panel, radio group, image, splitter and notebook;
 * each class is both a widget and a TControl. The radio group makes its buttons anew from its
 * string list and uses FUpdating to tell its own checking from the user's. The splitter finds its
 * neighbour by touching edges and has the parent align its controls after each step of a drag. The
 * notebook shows its stacked pages as a string list. Program handlers called from Qt signals and
 * mouse events run inside Guarded.
 */
#include "platform/ui/ExtCtrls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>

// --- TPanel.

TPanel::TPanel(TComponent *AOwner) : QFrame(nullptr), TControl(AOwner, this) {
  resize(185, 41);
  UpdateFrame();
}

void TPanel::SetCaption(const QString &AValue) {
  FCaption = AValue;
  update();
}

void TPanel::SetSkinSection(const QString &AValue) {
  if (FSkinSection == AValue)
    return;
  FSkinSection = AValue;
  // The style sheet of the skin selects panels by their section.
  style()->unpolish(this);
  // Style sheet rules that look at a property are matched when the widget is polished, so the new
  // section would not show without this round.
  style()->polish(this);
  update();
}

void TPanel::SetBevelOuter(TBevelCut AValue) {
  FBevelOuter = AValue;
  UpdateFrame();
}

void TPanel::SetBevelInner(TBevelCut AValue) {
  FBevelInner = AValue;
  UpdateFrame();
}

void TPanel::SetBorderStyle(TBorderStyle AValue) {
  FBorderStyle = AValue;
  UpdateFrame();
}

// A single border wins over the bevels. Otherwise the outer bevel decides whether there is a frame
// and the inner one only thickens it: raised outside with none inside is 1 pixel wide, with any
// other inside 2. An inner bevel alone draws nothing.
void TPanel::UpdateFrame() {
  if (FBorderStyle == bsSingleBorder) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  } else if (FBevelOuter == bvRaised || FBevelOuter == bvLowered) {
    setFrameStyle(QFrame::Panel | (FBevelOuter == bvRaised ? QFrame::Raised : QFrame::Sunken));
    setLineWidth(FBevelInner == bvNone ? 1 : 2);
  } else
    setFrameStyle(QFrame::NoFrame);
  // The frame's width changes the room inside, so the child controls are aligned again.
  AlignControls(this);
}

QColor TPanel::Color() const { return palette().color(QPalette::Window); }

void TPanel::SetColor(const QColor &AValue) {
  QPalette P = palette();
  P.setColor(QPalette::Window, AValue);
  setPalette(P);
  // A plain child widget does not fill itself with its palette's colour. Turning this on also
  // makes ParentBackground false.
  setAutoFillBackground(true);
}

void TPanel::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  update();
}

void TPanel::paintEvent(QPaintEvent *AEvent) {
  QFrame::paintEvent(AEvent);
  if (FCaption.isEmpty())
    return;
  QPainter P(this);
  // With the mnemonic flag an & in the caption underlines the next letter, and && draws one &.
  int A = Qt::AlignVCenter | Qt::TextShowMnemonic;
  A |= FAlignment == taLeftJustify ? Qt::AlignLeft : FAlignment == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
  P.drawText(contentsRect().adjusted(2, 0, -2, 0), A, FCaption);
}

// --- TRadioGroup.

TRadioGroup::TRadioGroup(TComponent *AOwner) : QGroupBox(nullptr), TControl(AOwner, this) {
  resize(185, 105);
  FItems.OnChange = [this](TObject *) { BuildButtons(); };
}

// Members go in reverse order, so FItems outlives FButtons; a change notice sent that late would
// otherwise rebuild buttons in a list already gone.
TRadioGroup::~TRadioGroup() { FItems.OnChange = nullptr; }

void TRadioGroup::BuildButtons() {
  // Checking a button below emits toggled, which must not pass for the user's choice.
  FUpdating = true;
  qDeleteAll(FButtons);
  FButtons.clear();
  for (int I = 0; I < FItems.Count(); ++I) {
    auto *B = new QRadioButton(FItems[I], this);
    B->setAutoExclusive(true);
    connect(B, &QRadioButton::toggled, this, [this, I](bool On) {
      if (!On || FUpdating)
        return;
      Guarded([&] {
        bool Allowed = false;
        try {
          Allowed = CanModify();
        } catch (...) {
          // Qt has already moved the check mark by now, but FItemIndex still holds the former
          // item, so setting it again undoes the move before the exception goes on.
          SetItemIndex(FItemIndex);
          throw;
        }
        if (!Allowed) {
          // The checked item comes back.
          SetItemIndex(FItemIndex);
          return;
        }
        // Stored before Click so that an OnClick handler reads the new ItemIndex.
        FItemIndex = I;
        Click();
      });
    });
    // A child added to a parent already on screen stays hidden until it is shown.
    B->show();
    FButtons.append(B);
  }
  // With three lines left, index 3 no longer has a button and the choice becomes none.
  if (FItemIndex >= FButtons.size())
    FItemIndex = -1;
  if (FItemIndex >= 0)
    FButtons[FItemIndex]->setChecked(true);
  FUpdating = false;
  ArrangeButtons();
}

void TRadioGroup::SetItemsList(const QStringList &AItems) {
  // Assign reaches BuildButtons through OnChange, which drops the index if the list is short on
  // the way. The index is therefore kept here and put back when the new list is long enough.
  const int Old = FItemIndex;
  FItems.Assign(AItems);
  if (Old < FButtons.size())
    SetItemIndex(Old);
}

// An index out of range means none. OnClick does not fire, as FUpdating is set during the change.
void TRadioGroup::SetItemIndex(int AValue) {
  if (AValue < -1 || AValue >= FButtons.size())
    AValue = -1;
  FItemIndex = AValue;
  FUpdating = true;
  if (AValue >= 0)
    FButtons[AValue]->setChecked(true);
  else
    for (QRadioButton *B : FButtons) {
      // An auto-exclusive button that is checked refuses to be unchecked, so the rule is lifted
      // for a moment.
      B->setAutoExclusive(false);
      B->setChecked(false);
      B->setAutoExclusive(true);
    }
  FUpdating = false;
}

void TRadioGroup::Click() {
  if (OnClick)
    OnClick(this);
}

void TRadioGroup::SetColumns(int AValue) {
  FColumns = std::max(1, AValue);
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  if (FButtons.isEmpty())
    return;
  const QRect R = contentsRect().adjusted(8, 16, -8, -4);
  // Rounded up, and filled column by column: 5 buttons in 2 columns make (5 + 2 - 1) / 2 = 3 rows,
  // with buttons 0 to 2 in the first column and 3 and 4 in the second. SetColumns keeps FColumns
  // at 1 or more, so the division holds.
  const int Rows = (static_cast<int>(FButtons.size()) + FColumns - 1) / FColumns;
  const int ColW = R.width() / FColumns;
  const int RowH = Rows > 0 ? std::max(1, R.height() / Rows) : R.height();
  for (int I = 0; I < FButtons.size(); ++I) {
    const int Col = I / Rows, Row = I % Rows;
    FButtons[I]->setGeometry(R.left() + Col * ColW, R.top() + Row * RowH, ColW, std::min(RowH, 20));
  }
}

void TRadioGroup::resizeEvent(QResizeEvent *AEvent) {
  QGroupBox::resizeEvent(AEvent);
  ArrangeButtons();
}

// --- TImage.

TImage::TImage(TComponent *AOwner) : QLabel(nullptr), TControl(AOwner, this) {
  resize(105, 105);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QPixmap &APicture) {
  FPicture = APicture;
  setPixmap(APicture);
}

// --- TSplitter.

TSplitter::TSplitter(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  resize(3, 100);
  SetAlign(alLeft);
  setCursor(Qt::SplitHCursor);
}

TControl *TSplitter::ResizedControl() const {
  QWidget *P = parentWidget();
  if (!P)
    return nullptr;
  const QRect Me = geometry();
  for (QObject *O : P->children()) {
    TControl *C = ControlOf(O);
    if (!C || C == this || C->Align() != Align() || !C->Visible())
      continue;
    // QRect's right() and bottom() are the last pixel inside, hence the + 1: a control at x 0 and
    // 100 wide has right() 99 and touches a splitter whose left is 100.
    const QRect R = C->Widget()->geometry();
    switch (Align()) {
    case alLeft: if (R.right() + 1 == Me.left()) return C; break;
    case alRight: if (R.left() == Me.right() + 1) return C; break;
    case alTop: if (R.bottom() + 1 == Me.top()) return C; break;
    case alBottom: if (R.top() == Me.bottom() + 1) return C; break;
    default: break;
    }
  }
  return nullptr;
}

void TSplitter::mousePressEvent(QMouseEvent *AEvent) {
  FTarget = AEvent->button() == Qt::LeftButton ? ResizedControl() : nullptr;
  if (!FTarget)
    return;
  // Taken in screen coordinates, because the splitter itself moves during the drag and its local
  // ones move with it.
  FDownPos = AEvent->globalPosition().toPoint();
  FDownSize = (Align() == alLeft || Align() == alRight) ? FTarget->Width() : FTarget->Height();
}

void TSplitter::mouseMoveEvent(QMouseEvent *AEvent) {
  if (!FTarget)
    return;
  const QPoint D = AEvent->globalPosition().toPoint() - FDownPos;
  // Counted from the size at the press, not from the last step, so the limit does not add up. From
  // 100 with a minimum of 30, a move of -90 gives 30, and coming back to -50 gives 50.
  int Size = FDownSize;
  switch (Align()) {
  case alLeft: Size += D.x(); break;
  case alRight: Size -= D.x(); break;
  case alTop: Size += D.y(); break;
  case alBottom: Size -= D.y(); break;
  default: return;
  }
  Size = std::max(Size, FMinSize);
  if (Align() == alLeft || Align() == alRight)
    FTarget->SetWidth(Size);
  else
    FTarget->SetHeight(Size);
  AlignControls(parentWidget());
}

// OnMoved fires once at the end of a drag, also when the mouse was pressed on the splitter and let
// go without moving.
void TSplitter::mouseReleaseEvent(QMouseEvent *) {
  if (FTarget && OnMoved)
    Guarded([&] { OnMoved(this); });
  FTarget = nullptr;
}

// --- TNotebook.

TPage::TPage(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {}

namespace {
// The captions of a notebook's pages, each with its page as object.
class TNotebookPages : public TStrings {
public:
  explicit TNotebookPages(TNotebook *ABook) : FBook(ABook) {}
  int Count() const override { return FBook->count(); }
  QString Get(int Index) const override { return Page(Index)->Caption(); }
  void Put(int Index, const QString &S) override { Page(Index)->SetCaption(S); }
  TObject *GetObject(int Index) const override { return Page(Index); }
  void Insert(int Index, const QString &S) override {
    // Index equal to Count adds at the end. Others out of range are caught here, since
    // insertWidget would quietly append the page.
    if (Index < 0 || Index > Count())
      ListError(QStringLiteral("List index out of bounds (%1)"), Index);
    auto *P = new TPage(FBook);
    P->SetCaption(S);
    FBook->insertWidget(Index, P);
  }
  // The stacked widget drops a page by itself when the page is destroyed.
  void Delete(int Index) override { delete Page(Index); }
  void Clear() override {
    while (Count() > 0)
      Delete(Count() - 1);
  }

private:
  TPage *Page(int Index) const {
    // widget() gives null for an index out of range, so the one test covers that as well as a
    // widget that is no TPage.
    auto *P = dynamic_cast<TPage *>(FBook->widget(Index));
    if (!P)
      ListError(QStringLiteral("List index out of bounds (%1)"), Index);
    return P;
  }
  TNotebook *FBook;
};
} // namespace

TNotebook::TNotebook(TComponent *AOwner)
    : QStackedWidget(nullptr), TControl(AOwner, this), FPages(std::make_unique<TNotebookPages>(this)) {
  resize(150, 150);
  FPages->Add(QStringLiteral("Default"));
  connect(this, &QStackedWidget::currentChanged, this, [this] {
    if (OnPageChanged)
      Guarded([this] { OnPageChanged(this); });
  });
}

TNotebook::~TNotebook() = default;

// An index out of range is ignored and the page shown stays.
void TNotebook::SetPageIndex(int AValue) {
  if (AValue >= 0 && AValue < count())
    setCurrentIndex(AValue);
}

QString TNotebook::ActivePage() const { return currentIndex() >= 0 ? FPages->Strings(currentIndex()) : QString(); }

void TNotebook::SetActivePage(const QString &AValue) {
  for (int I = 0; I < FPages->Count(); ++I)
    if (FPages->Strings(I).compare(AValue, Qt::CaseInsensitive) == 0) {
      SetPageIndex(I);
      return;
    }
}
