/*
 * Builds edits with a button at their right end, which drop down a calendar or a calculator, and
 * data-aware forms of both. The base class places the button and filters keys, paste and cut; the
 * date and number edits extend its button click to open a popup that hands its result back through
 * the edit's text. The data-aware edits tie that text to a field through FBinding: text set while
 * FShowing is on comes from the field, and other text changes are reported as modifications. The
 * number edit also switches between a display form and an editing form on entry and exit.
 */
#include "platform/ui/ToolEdit.h"

#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ControlCaption.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// --- TsComboEdit.

TsComboEdit::TsComboEdit(TComponent *AOwner) : TsMaskEdit(AOwner), FButton(new QToolButton(this)) {
  // The button takes no focus, so a click leaves it in the edit; the click handler focuses the
  // edit itself if it was elsewhere.
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->setCursor(Qt::ArrowCursor);
  FButton->setText(QStringLiteral("…"));
  FButton->setAutoRaise(false);
  connect(FButton, &QToolButton::clicked, this, [this] {
    Guarded([&] {
      if (CanFocus() && !Focused())
        SetFocus();
      ButtonClick();
    });
  });
  PlaceButton();
}

// Asks isHidden and not isVisible: a button on a form not yet shown is not visible, but its room
// must already be reserved.
int TsComboEdit::ButtonWidth() const { return FButtonWidth > 0 && !FButton->isHidden() ? FButtonWidth : 0; }

void TsComboEdit::SetButtonWidth(int AValue) {
  FButtonWidth = std::max(0, AValue);
  // Visibility is set before PlaceButton, because ButtonWidth gives 0 for a hidden button and the
  // text margin follows it.
  FButton->setVisible(FButtonWidth > 0);
  PlaceButton();
}

void TsComboEdit::SetDirectInput(bool AValue) {
  FDirectInput = AValue;
  // A drop would change the text without passing EditKey, so it is allowed only with direct input
  // on and no mask.
  setAcceptDrops(AValue && !IsMasked());
}

QString TsComboEdit::ButtonHint() const { return FButton->toolTip(); }
void TsComboEdit::SetButtonHint(const QString &AValue) { FButton->setToolTip(AValue); }

void TsComboEdit::SetGlyph(const QPixmap &AValue) {
  FGlyph = AValue;
  FButton->setIcon(QIcon(AValue));
  FButton->setText(AValue.isNull() ? QStringLiteral("…") : QString());
  if (!AValue.isNull())
    FButton->setIconSize(AValue.size());
}

void TsComboEdit::PlaceButton() {
  // In an edit 100 pixels wide with a frame of 2 and a button of 17, the button starts at 81 and
  // the text gives up 17 pixels on the right, so it does not run under the button.
  const int Frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int W = ButtonWidth();
  FButton->setGeometry(width() - Frame - W, Frame, W, std::max(0, height() - 2 * Frame));
  setTextMargins(0, 0, W, 0);
}

void TsComboEdit::resizeEvent(QResizeEvent *AEvent) {
  TsMaskEdit::resizeEvent(AEvent);
  PlaceButton();
}

void TsComboEdit::ButtonClick() {
  if (OnButtonClick)
    OnButtonClick(this);
}

void TsComboEdit::EditKey(QKeyEvent *AEvent) {
  if (AEvent->key() == Qt::Key_Down && (AEvent->modifiers() & Qt::AltModifier)) {
    // Alt+Down stands for a click on the button. The key is used up even when the button is hidden
    // or disabled.
    if (ButtonWidth() > 0 && FButton->isEnabled())
      ButtonClick();
    return;
  }
  if (!FDirectInput) {
    // Only moving and selecting pass.
    const QString T = AEvent->text();
    // Enter and Tab are not printable and so pass, as do Ctrl combinations other than the editing
    // commands listed here.
    const bool Changes = AEvent->key() == Qt::Key_Backspace || AEvent->key() == Qt::Key_Delete ||
                         AEvent->matches(QKeySequence::Paste) || AEvent->matches(QKeySequence::Cut) ||
                         AEvent->matches(QKeySequence::Undo) || AEvent->matches(QKeySequence::Redo) ||
                         (T.size() == 1 && T.at(0).isPrint() && !(AEvent->modifiers() & Qt::ControlModifier));
    if (Changes)
      return;
  }
  TsMaskEdit::EditKey(AEvent);
}

void TsComboEdit::PasteFromClipboard() {
  if (FDirectInput)
    TsMaskEdit::PasteFromClipboard();
}

void TsComboEdit::CutToClipboard() {
  if (FDirectInput)
    TsMaskEdit::CutToClipboard();
  else
    copy();
}

namespace {

// A drop-down window under an edit; it closes when it loses the activation (a click
// elsewhere) or on Esc.
QFrame *NewDropDown(QWidget *AEdit) {
  auto *F = new QFrame(AEdit, Qt::Popup);
  // The window deletes itself once closed, so a later click on the button builds a new one.
  F->setAttribute(Qt::WA_DeleteOnClose);
  F->setFrameShape(QFrame::Box);
  return F;
}

void ShowUnder(QWidget *ADropDown, QWidget *AEdit) {
  // The size must be settled before the window is shown, as the choice between below and above the
  // edit depends on its height.
  ADropDown->adjustSize();
  QPoint P = AEdit->mapToGlobal(QPoint(0, AEdit->height()));
  if (const QScreen *S = AEdit->screen()) {
    const QRect Work = S->availableGeometry();
    // With the work area ending at 1039, an edit from 879 to 900 and a window 200 high, 1100 does
    // not fit, so the window goes above the edit, at 679.
    if (P.y() + ADropDown->height() > Work.bottom())
      P.setY(AEdit->mapToGlobal(QPoint(0, 0)).y() - ADropDown->height());
    // The inner max keeps the upper limit from falling below the lower one when the window is
    // wider than the screen; std::clamp requires that order.
    P.setX(std::clamp(P.x(), Work.left(), std::max(Work.left(), Work.right() - ADropDown->width())));
  }
  ADropDown->move(P);
  ADropDown->show();
}

} // namespace

// --- TDateEdit.

TDateEdit::TDateEdit(TComponent *AOwner) : TsComboEdit(AOwner) {
  SetEditMask(DateEditMask());
}

bool TDateEdit::IsBlank() const {
  // The mask's separators and blanks may stay in an empty edit, so only a digit counts as content.
  for (QChar C : Text())
    if (C.isDigit())
      return false;
  return true;
}

TDateTime TDateEdit::Date() const {
  if (IsBlank())
    return 0;
  TDateTime D = 0;
  // Unreadable text gives 0 just as a blank edit does; a caller that must tell them apart asks
  // IsBlank first, as TDBDateEdit::UpdateData does.
  return TryStrToDate(Text().trimmed(), D) ? D : 0;
}

void TDateEdit::SetDate(TDateTime AValue) {
  // The value 0 stands for no date and empties the edit, matching what Date returns for a blank
  // one.
  SetText(AValue == 0 ? QString() : FormatDateTime(DateEditFormat(), AValue));
}

bool TDateEdit::CalendarShowing() const { return FCalendar && FCalendar->isVisible(); }

void TDateEdit::ButtonClick() {
  // OnButtonClick fires first, also when the calendar is already open.
  TsComboEdit::ButtonClick();
  if (CalendarShowing())
    return;
  QFrame *Drop = NewDropDown(this);
  auto *Layout = new QVBoxLayout(Drop);
  Layout->setContentsMargins(1, 1, 1, 1);
  auto *Calendar = new QCalendarWidget(Drop);
  Calendar->setObjectName(QStringLiteral("Calendar"));
  Calendar->setGridVisible(true);
  const TDateTime Current = Date();
  // Without a date the calendar keeps its own initial selection.
  if (Current != 0) {
    int Y, M, D;
    DecodeDate(Current, Y, M, D);
    Calendar->setSelectedDate(QDate(Y, M, D));
  }
  Layout->addWidget(Calendar);
  auto Accept = [this, Drop](QDate ADate) {
    Guarded([&] {
      SetDate(EncodeDate(ADate.year(), ADate.month(), ADate.day()));
      Drop->close();
      // Fired last, so the handler finds the new date in the edit and the calendar closed.
      if (OnAcceptDate)
        OnAcceptDate(this);
    });
  };
  connect(Calendar, &QCalendarWidget::clicked, Drop, Accept);
  connect(Calendar, &QCalendarWidget::activated, Drop, Accept);
  FCalendar = Drop;
  ShowUnder(Drop, this);
  Calendar->setFocus(Qt::PopupFocusReason);
}

// --- The calculator of TCalcEdit.

namespace {

// Four-function calculator: digits, the decimal separator, + - * /, = (or Enter) gives the
// result to the edit, C clears, Backspace takes the last digit back, Esc closes.
class TCalculatorPopup : public QFrame {
public:
  TCalculatorPopup(QWidget *AEdit, double AValue, std::function<void(double)> AOnAccept)
      : QFrame(AEdit, Qt::Popup), FOnAccept(std::move(AOnAccept)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto *Grid = new QGridLayout(this);
    Grid->setContentsMargins(3, 3, 3, 3);
    Grid->setSpacing(2);
    FDisplay = new QLabel(this);
    FDisplay->setObjectName(QStringLiteral("Display"));
    FDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FDisplay->setFrameShape(QFrame::Panel);
    FDisplay->setFrameShadow(QFrame::Sunken);
    Grid->addWidget(FDisplay, 0, 0, 1, 4);
    const QString Sep(FormatSettings.DecimalSeparator);
    const QString Keys[5][4] = {{QStringLiteral("C"), QStringLiteral("←"), QStringLiteral("/"), QStringLiteral("*")},
                                {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("-")},
                                {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("+")},
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("=")},
                                {QStringLiteral("0"), QStringLiteral("00"), Sep, QStringLiteral("OK")}};
    for (int R = 0; R < 5; ++R)
      for (int C = 0; C < 4; ++C) {
        auto *B = new QToolButton(this);
        B->setText(Keys[R][C]);
        B->setFocusPolicy(Qt::NoFocus);
        B->setFixedSize(30, 24);
        const QString K = Keys[R][C];
        connect(B, &QToolButton::clicked, this, [this, K] { Key(K); });
        Grid->addWidget(B, R + 1, C);
      }
    // The edit's value counts as an entry already typed: with 12, the keys + 3 OK give 15, while 3
    // pressed first makes 123.
    FEntry = AValue == 0 ? QString() : FloatToStr(AValue);
    FAccum = AValue;
    Show();
  }

  // One key of the calculator.
  void Key(const QString &AKey) {
    const QChar Sep = FormatSettings.DecimalSeparator;
    if (AKey == QLatin1String("C")) {
      FEntry.clear();
      FAccum = 0;
      FOperator = QChar();
      FFresh = false;
    } else if (AKey == QStringLiteral("←")) {
      // A result or an operand already taken by an operator cannot be shortened, only an entry
      // being typed.
      if (!FFresh)
        FEntry.chop(1);
    } else if (AKey.at(0).isDigit() || AKey == QString(Sep)) {
      if (FFresh) {
        FEntry.clear();
        FFresh = false;
      }
      // A second decimal separator in one entry is ignored, and a leading one gets a 0 before it.
      if (AKey != QString(Sep))
        FEntry += AKey;
      else if (!FEntry.contains(Sep))
        FEntry += FEntry.isEmpty() ? QStringLiteral("0") + Sep : QString(Sep);
    } else if (AKey == QLatin1String("=") || AKey == QLatin1String("OK") || QStringLiteral("+-*/").contains(AKey)) {
      // The pending operation is done before the new operator replaces it, so keys work strictly
      // from left to right: 2 + 3 * 4 = gives 20, not 14.
      Compute();
      // After = or OK no operator is pending, so the next Compute takes the entry, typed or left
      // as the result, as a new starting value.
      FOperator = AKey.size() == 1 && QStringLiteral("+-*/").contains(AKey) ? AKey.at(0) : QChar();
      FFresh = true;
      if (AKey == QLatin1String("OK")) {
        const double Result = FAccum;
        // Deletion on close waits for the event loop, so FOnAccept can still be called here.
        // Closing first lets the callback give the focus back to the edit.
        close();
        FOnAccept(Result);
        return;
      }
    }
    Show();
  }

protected:
  void keyPressEvent(QKeyEvent *AEvent) override {
    const QString T = AEvent->text();
    if (AEvent->key() == Qt::Key_Escape) {
      close();
    } else if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
      Key(QStringLiteral("OK"));
    } else if (AEvent->key() == Qt::Key_Backspace) {
      Key(QStringLiteral("←"));
    } else if (AEvent->key() == Qt::Key_Delete) {
      Key(QStringLiteral("C"));
    } else if (T == QLatin1String(".") || T == QLatin1String(",")) {
      Key(QString(FormatSettings.DecimalSeparator));
    } else if (T.size() == 1 && (T.at(0).isDigit() || QStringLiteral("+-*/=").contains(T.at(0)))) {
      Key(T);
    } else {
      QFrame::keyPressEvent(AEvent);
    }
  }

private:
  // The pending operation on the accumulator and the entry typed since (an operator pressed
  // twice only replaces the first).
  void Compute() {
    const double Entry = FEntry.isEmpty() ? 0 : StrToFloatDef(FEntry, 0);
    // The first operand has nothing to combine with and becomes the accumulator. With an operator
    // pending but nothing typed since, the accumulator stays: 5 + OK gives 5.
    if (FOperator.isNull())
      FAccum = Entry;
    else if (!FFresh)
      switch (FOperator.unicode()) {
      case '+': FAccum += Entry; break;
      case '-': FAccum -= Entry; break;
      case '*': FAccum *= Entry; break;
      // Dividing by 0 gives 0, so no infinity or NaN comes out of the division.
      case '/': FAccum = Entry == 0 ? 0 : FAccum / Entry; break;
      default: break;
      }
    FEntry = FloatToStr(FAccum);
  }
  void Show() { FDisplay->setText(FEntry.isEmpty() ? QStringLiteral("0") : FEntry); }

  std::function<void(double)> FOnAccept;
  QLabel *FDisplay;
  // The text on the display: the entry being typed or, after Compute, the accumulator.
  QString FEntry;
  double FAccum = 0;
  QChar FOperator;
  // Set after an operator, = or OK: the next digit or separator starts a new entry instead of
  // extending the shown result.
  bool FFresh = false;
};

} // namespace

// --- TCalcEdit.

TCalcEdit::TCalcEdit(TComponent *AOwner) : TsComboEdit(AOwner) {
  setAlignment(Qt::AlignRight);
  ShowValue();
}

double TCalcEdit::Bounded(double AValue) const {
  // Equal limits mean no limits. Limits given in reverse still work: 10 and 0 bound the value to 0
  // through 10.
  if (FMinValue != FMaxValue)
    return std::clamp(AValue, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
  return AValue;
}

double TCalcEdit::Value() const {
  // Outside editing the text may be rounded by the display format, so the stored number is the
  // answer. While editing the text counts: empty gives 0, unreadable gives the last stored number.
  if (!FEditing)
    return FValue;
  QString T = text();
  T.remove(FormatSettings.ThousandSeparator);
  return T.trimmed().isEmpty() ? 0 : Bounded(StrToFloatDef(T.trimmed(), FValue));
}

void TCalcEdit::SetValue(double AValue) {
  FValue = Bounded(AValue);
  ShowValue();
}

void TCalcEdit::SetMinValue(double AValue) {
  FMinValue = AValue;
  // Setting the same value again pulls it inside the new limit and refreshes the text.
  SetValue(FValue);
}

void TCalcEdit::SetMaxValue(double AValue) {
  FMaxValue = AValue;
  SetValue(FValue);
}

void TCalcEdit::SetDecimalPlaces(int AValue) {
  FDecimalPlaces = std::clamp(AValue, 0, 15);
  ShowValue();
}

void TCalcEdit::SetDisplayFormat(const QString &AValue) {
  FDisplayFormat = AValue;
  ShowValue();
}

void TCalcEdit::SetDecimalPlacesAlwaysShown(bool AValue) {
  FDecimalPlacesAlwaysShown = AValue;
  ShowValue();
}

void TCalcEdit::SetFormatOnEditing(bool AValue) {
  FFormatOnEditing = AValue;
  ShowValue();
}

void TCalcEdit::SetZeroEmpty(bool AValue) {
  FZeroEmpty = AValue;
  ShowValue();
}

QString TCalcEdit::DisplayText(double AValue) const {
  if (AValue == 0 && FZeroEmpty)
    return QString();
  if (!FDisplayFormat.isEmpty())
    return FormatFloat(FDisplayFormat, AValue);
  // With 2 decimal places the format is ",0.00" when they are always shown and ",0.##" otherwise;
  // the comma asks for digit groups.
  const QString Decimals(FDecimalPlaces, FDecimalPlacesAlwaysShown ? QLatin1Char('0') : QLatin1Char('#'));
  return FormatFloat(FDecimalPlaces > 0 ? QStringLiteral(",0.") + Decimals : QStringLiteral(",0"), AValue);
}

QString TCalcEdit::EditingText(double AValue) const {
  if (FFormatOnEditing)
    return DisplayText(AValue);
  if (AValue == 0 && FZeroEmpty)
    return QString();
  // The same format without the comma, so the user does not edit around group separators.
  const QString Decimals(FDecimalPlaces, FDecimalPlacesAlwaysShown ? QLatin1Char('0') : QLatin1Char('#'));
  return FormatFloat(FDecimalPlaces > 0 ? QStringLiteral("0.") + Decimals : QStringLiteral("0"), AValue);
}

void TCalcEdit::ShowValue() { TsComboEdit::SetText(FEditing ? EditingText(FValue) : DisplayText(FValue)); }

namespace {

// A number written with digit groups has them whole: one to three digits before the first
// group separator, three between two and before the decimal separator, none among the
// decimals ("20.330,50"). A text without group separators is read as it stands.
bool GroupsWellFormed(const QString &AText) {
  const QChar Group = FormatSettings.ThousandSeparator;
  QString T = AText.trimmed();
  if (!T.contains(Group))
    return true;
  // The sign is taken off so that it does not count towards the first group's length: "-123.456"
  // has a first group of three.
  if (T.startsWith(QLatin1Char('-')) || T.startsWith(QLatin1Char('+')))
    T.remove(0, 1);
  const qsizetype At = T.indexOf(FormatSettings.DecimalSeparator);
  if (At >= 0 && T.indexOf(Group, At) >= 0)
    return false;
  // With "." as group separator "1.234.567" splits into 1, 234 and 567 and passes; "1234.567"
  // fails, its first group having four digits.
  const QStringList Groups = (At < 0 ? T : T.left(At)).split(Group);
  for (qsizetype I = 0; I < Groups.size(); ++I)
    if (I == 0 ? Groups.at(I).isEmpty() || Groups.at(I).size() > 3 : Groups.at(I).size() != 3)
      return false;
  return true;
}

// The error of a number whose groups are broken, naming the field as the edit's caption
// shows it.
[[noreturn]] void RaiseBrokenGroups(QWidget *AEdit, const QString &ALabel, const QString &AText) {
  const QString Reason = ConvertErrorText(TConvertKind::Float, AText.trimmed());
  const QString Caption = ALabel.isEmpty() ? ControlCaption(AEdit) : ALabel;
  if (Caption.isEmpty())
    throw EConvertError(Reason);
  throw EFieldValueError(Caption, Reason);
}

} // namespace

void TCalcEdit::ReadText() { FValue = Value(); }

void TCalcEdit::KeyPress(QChar &Key) {
  TsComboEdit::KeyPress(Key);
  // A null character was already dropped by the inherited step; control characters such as
  // Backspace and Enter are not part of the number and pass unchecked.
  if (Key.isNull() || Key.unicode() < 32)
    return;
  const QChar Sep = FormatSettings.DecimalSeparator;
  // Both keys type the decimal separator, whatever the settings use, so a group separator cannot
  // be typed when it is one of these two.
  if (Key == QLatin1Char('.') || Key == QLatin1Char(','))
    Key = Sep;
  // The text as it would be after the key.
  QString T = text();
  int Pos = cursorPosition();
  if (hasSelectedText()) {
    Pos = selectionStart();
    T.remove(Pos, selectedText().size());
  }
  T.insert(Pos, Key);
  T.remove(FormatSettings.ThousandSeparator);
  // A minus is taken only at the very start and only once: before "5" it gives "-5", after it the
  // key is dropped.
  bool Ok = Key.isDigit() || Key == Sep || (Key == QLatin1Char('-') && T.indexOf(QLatin1Char('-')) == 0 && T.count(QLatin1Char('-')) == 1);
  if (Ok && T.count(Sep) > 1)
    Ok = false;
  if (Ok && !TakesDecimals(T))
    Ok = false;
  if (!Ok)
    Key = QChar();
}

bool TCalcEdit::TakesDecimals(const QString &AText) const {
  const QChar Sep = FormatSettings.DecimalSeparator;
  QString T = AText;
  T.remove(FormatSettings.ThousandSeparator);
  const qsizetype At = T.indexOf(Sep);
  if (At < 0)
    return true;
  const QString After = T.mid(At + 1);
  // With 2 places "1,25" passes and "1,250" does not, "," being the separator. With 0 places even
  // a bare separator is refused.
  return FDecimalPlaces > 0 &&
         std::count_if(After.cbegin(), After.cend(), [](QChar C) { return C.isDigit(); }) <= FDecimalPlaces;
}

void TCalcEdit::PasteFromClipboard() {
  QString T = text();
  const int Pos = hasSelectedText() ? selectionStart() : cursorPosition();
  // Builds the text as the paste would leave it. If that has too many decimals the whole paste is
  // ignored, not cut to fit.
  T.remove(Pos, selectedText().size());
  T.insert(Pos, QApplication::clipboard()->text().trimmed());
  if (!TakesDecimals(T))
    return;
  TsComboEdit::PasteFromClipboard();
}

void TCalcEdit::DoEnter() {
  // Set before ShowValue, which picks the editing form by it.
  FEditing = true;
  ShowValue();
  TsComboEdit::DoEnter();
}

void TCalcEdit::DoExit() {
  // A number whose digit groups are broken ("20.10000,50") is not read as some other
  // number: the edit keeps the focus with its text selected.
  if (FEditing && !GroupsWellFormed(text())) {
    selectAll();
    SetFocus();
    // This throws, so FEditing stays set and FValue keeps its earlier number while the user
    // corrects the text.
    RaiseBrokenGroups(this, QString(), text());
  }
  // Must run while FEditing is still set: afterwards Value returns the old FValue and the typed
  // number would be lost.
  ReadText();
  FEditing = false;
  ShowValue();
  TsComboEdit::DoExit();
}

bool TCalcEdit::CalculatorShowing() const { return FCalculator && FCalculator->isVisible(); }

void TCalcEdit::ButtonClick() {
  TsComboEdit::ButtonClick();
  if (CalculatorShowing() || isReadOnly())
    return;
  auto *Calc = new TCalculatorPopup(this, Value(), [this](double AResult) {
    Guarded([&] {
      FValue = Bounded(AResult);
      // Set as the user's own change (a data-aware edit marks its field modified).
      TsComboEdit::SetText(FEditing ? EditingText(FValue) : DisplayText(FValue));
      if (CanFocus())
        SetFocus();
    });
  });
  FCalculator = Calc;
  ShowUnder(Calc, this);
  // The calculator needs the focus to receive typed digits and operators.
  Calc->setFocus(Qt::PopupFocusReason);
}

// --- TDBDateEdit.

TDBDateEdit::TDBDateEdit(TComponent *AOwner) : TDateEdit(AOwner) {
  FBinding.Bind([this] { DataChange(); }, [this] { EditingChange(); }, [this] { UpdateData(); });
  setReadOnly(true);
  // Uses textChanged, not textEdited, because a date picked in the calendar is set from code and
  // must count as a change too.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!FShowing)
      FBinding.Link().Modify();
  });
}

void TDBDateEdit::DataChange() {
  // Text set from the field must not mark it modified; the rollback restores the flag even if an
  // exception leaves the method.
  const QScopedValueRollback<bool> Showing(FShowing, true);
  TField *F = FBinding.Field();
  // Only whole days are shown: 45000.75 appears as the date of 45000. A null or absent field
  // leaves the edit blank.
  SetDate(F && !F->IsNull() ? std::floor(F->AsDateTime()) : 0);
}

void TDBDateEdit::EditingChange() { setReadOnly(!FBinding.CanEdit()); }

void TDBDateEdit::UpdateData() {
  TField *F = FBinding.Field();
  if (!F)
    return;
  ValidateEdit();
  if (IsBlank()) {
    F->Clear();
    return;
  }
  const TDateTime D = Date();
  // The text has digits at this point, so 0 means they form no date, not that the edit is empty.
  if (D == 0)
    throw EFieldValueError(F->DisplayName(), ConvertErrorText(TConvertKind::Date, Text().trimmed()));
  // The field's time of day stays.
  const double Time = F->IsNull() ? 0 : F->AsDateTime() - std::floor(F->AsDateTime());
  F->SetAsDateTime(D + Time);
}

void TDBDateEdit::KeyDown(WORD &Key, TShiftState Shift) {
  TDateEdit::KeyDown(Key, Shift);
  FBinding.EditKeyDown(Key, Shift);
}

void TDBDateEdit::KeyPress(QChar &Key) {
  TDateEdit::KeyPress(Key);
  FBinding.EditKeyPress(Key, this);
}

void TDBDateEdit::PasteFromClipboard() {
  if (FBinding.Edit())
    TDateEdit::PasteFromClipboard();
}

void TDBDateEdit::CutToClipboard() {
  if (FBinding.Edit())
    TDateEdit::CutToClipboard();
  else
    copy();
}

void TDBDateEdit::ButtonClick() {
  // Asked before the calendar opens, as a picked date goes straight into the text. On a refusal
  // OnButtonClick does not fire either.
  if (FBinding.Edit())
    TDateEdit::ButtonClick();
}

void TDBDateEdit::DoExit() {
  // Comes before the inherited exit step, so an exception raised here keeps that step from
  // running.
  FBinding.WriteOnExit([this] { selectAll(); });
  TDateEdit::DoExit();
}

// --- TDBCalcEdit.

TDBCalcEdit::TDBCalcEdit(TComponent *AOwner) : TCalcEdit(AOwner) {
  FBinding.Bind([this] { DataChange(); }, [this] { EditingChange(); }, [this] { UpdateData(); });
  setReadOnly(true);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!FShowing) {
      // A change not made by ShowValue, typed or from the calculator, gives the edit a value of
      // its own, so it no longer stands for a null field.
      FNull = false;
      FBinding.Link().Modify();
    }
  });
}

void TDBCalcEdit::DataChange() {
  TField *F = FBinding.Field();
  // FNull tells an empty field from one holding 0, as FValue is 0 for both. The field's number is
  // taken as it is, without the limits.
  FNull = !F || F->IsNull();
  FValue = FNull ? 0 : F->AsFloat();
  ShowValue();
}

void TDBCalcEdit::ShowValue() {
  // Switching between display and editing form changes the text but not the number, so it must
  // neither mark the field modified nor clear FNull.
  const QScopedValueRollback<bool> Showing(FShowing, true);
  if (FNull)
    TsComboEdit::SetText(QString());
  else
    TCalcEdit::ShowValue();
}

void TDBCalcEdit::EditingChange() { setReadOnly(!FBinding.CanEdit()); }

void TDBCalcEdit::UpdateData() {
  TField *F = FBinding.Field();
  if (!F)
    return;
  // Checked before Value is asked, since that would turn an emptied edit into 0 instead of a null
  // field.
  if (text().trimmed().isEmpty()) {
    F->Clear();
    return;
  }
  if (!GroupsWellFormed(text()))
    RaiseBrokenGroups(this, F->DisplayName(), text());
  F->SetAsFloat(Value());
}

void TDBCalcEdit::KeyDown(WORD &Key, TShiftState Shift) {
  TCalcEdit::KeyDown(Key, Shift);
  FBinding.EditKeyDown(Key, Shift);
}

void TDBCalcEdit::KeyPress(QChar &Key) {
  // The number filter runs first, so the binding sees a refused key as a null character and "." or
  // "," as the decimal separator.
  TCalcEdit::KeyPress(Key);
  FBinding.EditKeyPress(Key, this);
}

void TDBCalcEdit::PasteFromClipboard() {
  if (FBinding.Edit())
    TCalcEdit::PasteFromClipboard();
}

void TDBCalcEdit::CutToClipboard() {
  if (FBinding.Edit())
    TCalcEdit::CutToClipboard();
  else
    copy();
}

void TDBCalcEdit::ButtonClick() {
  if (FBinding.Edit())
    TCalcEdit::ButtonClick();
}

void TDBCalcEdit::DoExit() {
  // Must precede TCalcEdit::DoExit, which clears FEditing and replaces the typed text with its
  // display form.
  FBinding.WriteOnExit([this] { selectAll(); });
  TCalcEdit::DoExit();
}
