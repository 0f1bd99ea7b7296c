#include "platform/ui/StdCtrls.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <algorithm>

// --- TLabel.

namespace {

// Everything a plain-text label's size depends on. The sizes are kept by it: the same
// caption in the same font is measured once, not again on every form that shows it.
struct TLabelSizeKey {
  QString Text;
  QFont Font;
  QMargins Contents;
  int Alignment;
  int Indent;
  int Margin;
  int Frame;
  int Direction;
  int Dpi;
  bool Wrap;
  bool Buddy;

  explicit TLabelSizeKey(const QLabel *L)
      : Text(L->text()), Font(L->font()), Contents(L->contentsMargins()), Alignment(int(L->alignment())),
        Indent(L->indent()), Margin(L->margin()), Frame(L->frameWidth()), Direction(int(L->layoutDirection())),
        Dpi(L->logicalDpiY()), Wrap(L->wordWrap()), Buddy(L->buddy() != nullptr) {}
  bool operator==(const TLabelSizeKey &O) const {
    return Text == O.Text && Font == O.Font && Contents == O.Contents && Alignment == O.Alignment &&
           Indent == O.Indent && Margin == O.Margin && Frame == O.Frame && Direction == O.Direction &&
           Dpi == O.Dpi && Wrap == O.Wrap && Buddy == O.Buddy;
  }
};

size_t qHash(const TLabelSizeKey &K, size_t ASeed = 0) {
  return qHashMulti(ASeed, K.Text, K.Font, K.Alignment, K.Indent, K.Margin, K.Frame, K.Contents.left(),
                    K.Contents.top(), K.Contents.right(), K.Contents.bottom(), K.Direction, K.Dpi, K.Wrap, K.Buddy);
}

// The size hint of a plain-text label that shows a text on one road: no word wrap, no
// frame or indent, no mnemonic to show. The caption is laid out once, as the hint's own
// first measure does (the hint measures it three times: for its preferred, its one-line
// and its narrowest size, and takes only the size of the first). Anything else: an
// invalid size, and the label's own hint is asked.
QSize TekOlcumBoyutu(const QLabel *L) {
  const QString Text = L->text();
  if (Text.isEmpty() || L->wordWrap() || L->frameWidth() != 0 || L->indent() > 0 ||
      (L->buddy() && Text.contains(QLatin1Char('&'))) ||
      (L->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
    return {};
  const QMargins M = L->contentsMargins();
  const int Extra = 2 * L->margin();
  const Qt::LayoutDirection Yon = Text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  const int Flags = int(QStyle::visualAlignment(Yon, L->alignment())) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
  int W = L->minimumWidth() > 0 ? L->minimumWidth() : 2000;
  W -= Extra + M.left() + M.right();
  const QRect R = L->fontMetrics().boundingRect(0, 0, W, 2000, Flags, Text);
  const QSize Icerik(R.width() + Extra, R.height() + Extra);
  return (Icerik + QSize(M.left() + M.right(), M.top() + M.bottom())).expandedTo(L->minimumSize());
}

} // namespace

void TLabel::AutoSizeToText() {
  // A label of another class may size itself otherwise; a window or a label with a layout
  // is sized by the general road.
  if (metaObject() != &TLabel::staticMetaObject || isWindow() || layout() || textFormat() != Qt::PlainText) {
    adjustSize();
    return;
  }
  ensurePolished();
  static QHash<TLabelSizeKey, QSize> Sizes;
  const TLabelSizeKey Key(this);
  auto It = Sizes.constFind(Key);
  if (It == Sizes.constEnd()) {
    if (Sizes.size() >= 4096)
      Sizes.clear();
    const QSize Tek = TekOlcumBoyutu(this);
    It = Sizes.insert(Key, Tek.isValid() ? Tek : sizeHint());
  }
  if (It->isValid())
    resize(*It);
}

TLabel::TLabel(TComponent *AOwner) : QLabel(nullptr), TControl(AOwner, this) {
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::NoFocus);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString &AValue) {
  // Delphi shows "&&" as one ampersand and "&x" as an accelerator; a plain-text label shows
  // the text without the accelerator marks.
  QString Shown;
  for (qsizetype I = 0; I < AValue.size(); ++I) {
    if (AValue.at(I) == QLatin1Char('&') && I + 1 < AValue.size()) {
      ++I;
    }
    Shown += AValue.at(I);
  }
  FCaption = AValue;
  setText(FShowAccelChar && AValue.contains(QLatin1Char('&')) ? Shown : AValue);
  if (FAutoSize && Align() == alNone)
    AutoSizeToText();
}

void TLabel::SetShowAccelChar(bool AValue) {
  FShowAccelChar = AValue;
  SetCaption(FCaption);
}

void TLabel::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  if (AValue && Align() == alNone)
    AutoSizeToText();
}

void TLabel::SetAlignment(TAlignment AValue) {
  Qt::Alignment H = Qt::AlignLeft;
  if (AValue == taRightJustify)
    H = Qt::AlignRight;
  else if (AValue == taCenter)
    H = Qt::AlignHCenter;
  setAlignment(H | (alignment() & Qt::AlignVertical_Mask));
}

void TLabel::SetFocusControl(TControl *AControl) { setBuddy(AControl ? AControl->Widget() : nullptr); }

// --- TEdit.

TEdit::TEdit(TComponent *AOwner) : QLineEdit(nullptr), TControl(AOwner, this) {
  resize(121, 21);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange)
      Guarded([&] { OnChange(this); });
  });
}

void TEdit::SetMaxLength(int AValue) {
  FMaxLength = AValue;
  setMaxLength(AValue > 0 ? AValue : 32767);
}

namespace {

// The style of an edit that shows its own character for each typed one.
class TPasswordCharStyle : public QProxyStyle {
public:
  explicit TPasswordCharStyle(QChar AChar) : FChar(AChar) {}
  int styleHint(StyleHint AHint, const QStyleOption *AOption, const QWidget *AWidget,
                QStyleHintReturn *AReturn) const override {
    if (AHint == SH_LineEdit_PasswordCharacter)
      return FChar.unicode();
    return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
  }

private:
  QChar FChar;
};

} // namespace

void TEdit::SetPasswordChar(QChar AValue) {
  setEchoMode(AValue.isNull() ? QLineEdit::Normal : QLineEdit::Password);
  if (AValue.isNull())
    return;
  auto *Style = new TPasswordCharStyle(AValue);
  Style->setParent(this);
  setStyle(Style);
}

void TEdit::KeyDown(WORD &Key, TShiftState Shift) {
  if (OnKeyDown)
    OnKeyDown(this, Key, Shift);
}

void TEdit::KeyPress(QChar &Key) {
  if (OnKeyPress)
    OnKeyPress(this, Key);
}

void TEdit::keyPressEvent(QKeyEvent *AEvent) {
  bool Eaten = false;
  QString Text = AEvent->text();
  // A Ctrl chord of a letter is its control character (Ctrl+A 1, Ctrl+V 22), as the
  // keyboard gives it on the desktop: the key steps see the chord, never the letter, so
  // that a filter of typed characters lets Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+X through.
  if (Text.size() == 1 && (AEvent->modifiers() & Qt::ControlModifier) && !(AEvent->modifiers() & Qt::AltModifier)) {
    const char16_t C = Text.at(0).unicode();
    if ((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'))
      Text = QString(QChar(char16_t((C & 0x1F))));
  }
  const bool Ok = Guarded([&] {
    if (WORD Key = KeyEventToVK(*AEvent)) {
      KeyDown(Key, KeyEventShift(*AEvent));
      if (Key == 0)
        Eaten = true;
    }
    if (!Eaten && Text.size() == 1) {
      QChar C = Text.at(0);
      KeyPress(C);
      if (C.isNull())
        Eaten = true;
      else
        Text = QString(C);
    }
  });
  // A step that failed drops the key, as a handler that raises in Delphi does.
  if (Eaten || !Ok)
    return;
  Guarded([&] {
    if (Text != AEvent->text()) {
      QKeyEvent Changed(QEvent::KeyPress, AEvent->key(), AEvent->modifiers(), Text);
      EditKey(&Changed);
    } else {
      EditKey(AEvent);
    }
  });
}

void TEdit::EditKey(QKeyEvent *AEvent) {
  if (AEvent->matches(QKeySequence::Paste)) {
    PasteFromClipboard();
    return;
  }
  if (AEvent->matches(QKeySequence::Cut)) {
    CutToClipboard();
    return;
  }
  QLineEdit::keyPressEvent(AEvent);
}

void TEdit::PasteFromClipboard() { paste(); }

void TEdit::CutToClipboard() { cut(); }

void TEdit::focusInEvent(QFocusEvent *AEvent) {
  QLineEdit::focusInEvent(AEvent);
  // Entered otherwise than by a mouse click, the whole text is selected, so that the first
  // key replaces it: by the keyboard, by the program, and as the window that opens focuses
  // the edit. The focus coming back with a popup's close or with the window's activation
  // again is no entry and leaves the caret where it was.
  const bool Entering = property("dkEntering").toBool();
  setProperty("dkEntering", QVariant());
  const Qt::FocusReason R = AEvent->reason();
  if (FAutoSelect && R != Qt::MouseFocusReason && R != Qt::PopupFocusReason &&
      (R != Qt::ActiveWindowFocusReason || Entering))
    selectAll();
}

// --- TButton.

TButton::TButton(TComponent *AOwner) : QPushButton(nullptr), TControl(AOwner, this) {
  resize(75, 25);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { Guarded([&] { Click(); }); });
}

void TButton::SetDefault(bool AValue) {
  FDefault = AValue;
  setDefault(AValue);
}

void TButton::Click() {
  if (FModalResult != 0)
    if (TForm *F = GetParentForm(this))
      F->SetModalResult(FModalResult);
  if (FAction) {
    FAction->Execute();
    return;
  }
  if (OnClick)
    OnClick(this);
}

void TButton::SetImages(TImageList *AValue) {
  FImages = AValue;
  UpdateGlyph();
}

void TButton::SetImageIndex(int AValue) {
  FImageIndex = AValue;
  UpdateGlyph();
}

void TButton::UpdateGlyph() {
  if (TImageList *L = Images(); L && FImageIndex >= 0 && FImageIndex < L->Count()) {
    setIcon(L->GetIcon(FImageIndex));
    setIconSize(QSize(L->Width(), L->Height()));
  } else {
    setIcon(QIcon());
  }
}

void TButton::SetAction(TAction *AAction) {
  QObject::disconnect(FActionLink);
  FAction = AAction;
  if (AAction) {
    FActionLink = connect(AAction, &TAction::Changed, this, [this] { ActionChanged(); });
    ActionChanged();
  }
}

void TButton::ActionChanged() {
  if (!FAction)
    return;
  setText(FAction->Caption());
  SetHint(FAction->Hint());
  setEnabled(FAction->Enabled());
  SetVisible(FAction->Visible());
}

// --- Check and radio buttons, group box.

TCheckBox::TCheckBox(TComponent *AOwner) : QCheckBox(nullptr), TControl(AOwner, this) {
  resize(97, 17);
  connect(this, &QCheckBox::toggled, this, [this] {
    if (OnClick)
      Guarded([&] { OnClick(this); });
  });
}

TCheckBoxState TCheckBox::State() const {
  switch (checkState()) {
  case Qt::Checked: return cbChecked;
  case Qt::PartiallyChecked: return cbGrayed;
  default: return cbUnchecked;
  }
}

void TCheckBox::SetState(TCheckBoxState AValue) {
  if (AValue == cbGrayed)
    setTristate(true);
  setCheckState(AValue == cbChecked ? Qt::Checked : AValue == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

TRadioButton::TRadioButton(TComponent *AOwner) : QRadioButton(nullptr), TControl(AOwner, this) {
  resize(113, 17);
  connect(this, &QRadioButton::toggled, this, [this](bool On) {
    if (On && OnClick)
      Guarded([&] { OnClick(this); });
  });
}

TGroupBox::TGroupBox(TComponent *AOwner) : QGroupBox(nullptr), TControl(AOwner, this) { resize(185, 105); }

// --- Lines of combo and list boxes.

void TWidgetStrings::Check(int Index, bool AInsert) const {
  if (Index < 0 || Index > Count() || (!AInsert && Index == Count()))
    ListError(QStringLiteral("List index out of bounds (%1)"), Index);
}

int TWidgetStrings::Count() const { return FCombo ? FCombo->count() : FList->count(); }

QString TWidgetStrings::Get(int Index) const {
  Check(Index);
  return FCombo ? FCombo->itemText(Index) : FList->item(Index)->text();
}

void TWidgetStrings::Put(int Index, const QString &S) {
  Check(Index);
  if (FCombo)
    FCombo->setItemText(Index, S);
  else
    FList->item(Index)->setText(S);
}

TObject *TWidgetStrings::GetObject(int Index) const {
  Check(Index);
  const QVariant V = FCombo ? FCombo->itemData(Index) : FList->item(Index)->data(Qt::UserRole);
  return reinterpret_cast<TObject *>(V.value<quintptr>());
}

void TWidgetStrings::PutObject(int Index, TObject *AObject) {
  Check(Index);
  const QVariant V = QVariant::fromValue(reinterpret_cast<quintptr>(AObject));
  if (FCombo)
    FCombo->setItemData(Index, V);
  else
    FList->item(Index)->setData(Qt::UserRole, V);
}

void TWidgetStrings::Insert(int Index, const QString &S) {
  Check(Index, true);
  if (FCombo) {
    // Adding lines does not choose one (Delphi keeps ItemIndex -1).
    const QSignalBlocker B(FCombo);
    const int Cur = FCombo->currentIndex();
    FCombo->insertItem(Index, S);
    if (Cur < 0)
      FCombo->setCurrentIndex(-1);
  } else
    FList->insertItem(Index, S);
}

void TWidgetStrings::Delete(int Index) {
  Check(Index);
  if (FCombo)
    FCombo->removeItem(Index);
  else
    delete FList->takeItem(Index);
}

void TWidgetStrings::Clear() {
  if (FCombo)
    FCombo->clear();
  else
    FList->clear();
}

// --- TComboBox.

TComboBox::TComboBox(TComponent *AOwner) : TComboBox(AOwner, csDropDown) {}

TComboBox::TComboBox(TComponent *AOwner, TComboBoxStyle AStyle)
    : QComboBox(nullptr), TControl(AOwner, this), FItems(this), FStyle(AStyle) {
  resize(145, 21);
  if (AStyle == csDropDown || AStyle == csSimple)
    setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
    Guarded([&] {
      if (OnSelect)
        OnSelect(this);
      if (OnChange)
        OnChange(this);
    });
  });
  if (lineEdit())
    WatchLineEdit();
}

void TComboBox::WatchLineEdit() {
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (OnChange)
      Guarded([&] { OnChange(this); });
  });
}

void TComboBox::SetText(const QString &AValue) {
  if (isEditable())
    setEditText(AValue);
  else
    setCurrentIndex(findText(AValue));
}

void TComboBox::SetStyle(TComboBoxStyle AValue) {
  FStyle = AValue;
  const bool Editable = AValue == csDropDown || AValue == csSimple;
  if (Editable == isEditable())
    return;
  setEditable(Editable);
  if (Editable && lineEdit()) {
    setInsertPolicy(QComboBox::NoInsert);
    WatchLineEdit();
  }
}

bool TComboBox::DroppedDown() const { return FListeGosterildi && view() && view()->isVisible(); }

void TComboBox::SetDroppedDown(bool AValue) {
  if (AValue)
    showPopup();
  else
    hidePopup();
}

void TComboBox::SetDropDownWidth(int AValue) {
  FDropDownWidth = std::max(0, AValue);
  view()->setMinimumWidth(FDropDownWidth);
}

void TComboBox::showPopup() {
  if (OnDropDown)
    Guarded([&] { OnDropDown(this); });
  FListeGosterildi = true;
  QComboBox::showPopup();
}

void TComboBox::hidePopup() {
  QComboBox::hidePopup();
  if (OnCloseUp)
    Guarded([&] { OnCloseUp(this); });
}

// --- TMemo.

TMemo::TMemo(TComponent *AOwner) : QPlainTextEdit(nullptr), TControl(AOwner, this) {
  resize(185, 89);
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (OnChange)
      Guarded([&] { OnChange(this); });
  });
}

QString TMemo::Text() const {
  QString T = toPlainText();
  T.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return T;
}

void TMemo::SetText(const QString &AValue) {
  QString T = AValue;
  T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // An unchanged text is not set again (the caret and the selection stay).
  if (T != toPlainText())
    setPlainText(T);
}

QStringList TMemo::Lines() const {
  const QString T = toPlainText();
  if (T.isEmpty())
    return {};
  return T.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList &ALines) { setPlainText(ALines.join(QLatin1Char('\n'))); }

void TMemo::PasteFromClipboard() { paste(); }

void TMemo::CutToClipboard() { cut(); }

void TMemo::keyPressEvent(QKeyEvent *AEvent) {
  if (AEvent->matches(QKeySequence::Paste))
    Guarded([&] { PasteFromClipboard(); });
  else if (AEvent->matches(QKeySequence::Cut))
    Guarded([&] { CutToClipboard(); });
  else if (FMaxLength > 0 && !AEvent->text().isEmpty() && AEvent->text().at(0) >= QLatin1Char(' ') &&
           !textCursor().hasSelection() && toPlainText().size() >= FMaxLength)
    AEvent->accept(); // the memo is full: typed characters are dropped
  else
    QPlainTextEdit::keyPressEvent(AEvent);
}

// --- TListBox.

TListBox::TListBox(TComponent *AOwner) : QListWidget(nullptr), TControl(AOwner, this), FItems(this) {
  resize(121, 97);
  connect(this, &QListWidget::itemClicked, this, [this] {
    if (OnClick)
      Guarded([&] { OnClick(this); });
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this] {
    if (OnDblClick)
      Guarded([&] { OnDblClick(this); });
  });
}

bool TListBox::Selected(int AIndex) const {
  const QListWidgetItem *I = item(AIndex);
  return I && I->isSelected();
}

void TListBox::SetSelected(int AIndex, bool AValue) {
  if (QListWidgetItem *I = item(AIndex))
    I->setSelected(AValue);
}

namespace {
// Lines of one fixed height.
class TItemHeightDelegate : public QStyledItemDelegate {
public:
  TItemHeightDelegate(QObject *AParent, int AHeight) : QStyledItemDelegate(AParent), FHeight(AHeight) {}
  QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override {
    return QSize(QStyledItemDelegate::sizeHint(AOption, AIndex).width(), FHeight);
  }

private:
  int FHeight;
};
} // namespace

int TListBox::ItemHeight() const {
  if (FItemHeight > 0)
    return FItemHeight;
  return count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
}

void TListBox::SetItemHeight(int AValue) {
  FItemHeight = std::max(0, AValue);
  QAbstractItemDelegate *Old = itemDelegate();
  setItemDelegate(FItemHeight > 0 ? new TItemHeightDelegate(this, FItemHeight) : new QStyledItemDelegate(this));
  if (Old && Old->parent() == this)
    Old->deleteLater();
  setUniformItemSizes(FItemHeight > 0);
  doItemsLayout();
}

void TListBox::SetMultiSelect(bool AValue) {
  setSelectionMode(AValue ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}
