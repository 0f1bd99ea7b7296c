/*
 * Parses an edit mask into a list of positions and keeps the line edit's text in step with it.
 * SetEditMask builds FPositions; Placed turns a value into the shown text, and Text turns the
 * shown text back into a value. Typing, deleting and the clipboard go through TypeChars or
 * BlankRange, which change a copy of the shown text and hand it to Show with the new caret place.
 * The shown text and FPositions must stay equally long, since one index serves both. Without
 * positions the edit behaves as its base class.
 */
#include "platform/ui/Mask.h"

#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The tail saves the literals and makes the blank a space, so an empty date shows just its
// separators.
QString DateMaskOf(const QString &AFormat, QChar ASeparator) {
  // One "9" per digit of the format's day, month and year parts.
  QString Body;
  for (QChar C : AFormat) {
    const QChar L = C.toLower();
    if (L == QLatin1Char('d') || L == QLatin1Char('m') || L == QLatin1Char('y'))
      Body += QLatin1Char('9');
    else
      Body += ASeparator;
  }
  return QLatin1Char('!') + Body + QStringLiteral(";1; ");
}

} // namespace

// A run of one letter becomes a fixed part whatever its length, so "d.M.yy" gives "dd.mm.yyyy". A
// run of the same other character gives one separator.
QString DateEditFormat() {
  QString F = FormatSettings.ShortDateFormat;
  QString Out;
  for (qsizetype I = 0; I < F.size();) {
    const QChar L = F.at(I).toLower();
    qsizetype J = I;
    while (J < F.size() && F.at(J).toLower() == L)
      ++J;
    if (L == QLatin1Char('d'))
      Out += QStringLiteral("dd");
    else if (L == QLatin1Char('m'))
      Out += QStringLiteral("mm");
    else if (L == QLatin1Char('y'))
      Out += QStringLiteral("yyyy");
    else
      Out += FormatSettings.DateSeparator;
    I = J;
  }
  return Out;
}

QString DateEditMask() { return DateMaskOf(DateEditFormat(), FormatSettings.DateSeparator); }

TsMaskEdit::TsMaskEdit(TComponent *AOwner) : TEdit(AOwner) {}

void TsMaskEdit::SetEditMask(const QString &AValue) {
  // Read while the old mask still stands: Text needs the old positions, save flag and blank, which
  // are reset next.
  const QString Old = Text();
  FEditMask = AValue;
  FPositions.clear();
  FSaveLiterals = true;
  FBlank = QLatin1Char('_');
  // The last two ";"-separated parts are the save flag and the blank character.
  QString Body = AValue;
  const QStringList Parts = AValue.split(QLatin1Char(';'));
  // Counting from the end lets the body hold a ";" of its own: "9;9;0;_" has the body "9;9", the
  // flag "0" and the blank "_".
  if (Parts.size() >= 3) {
    Body = Parts.mid(0, Parts.size() - 2).join(QLatin1Char(';'));
    FSaveLiterals = Parts.at(Parts.size() - 2) != QLatin1String("0");
    if (!Parts.last().isEmpty())
      FBlank = Parts.last().at(0);
  } else if (Parts.size() == 2) {
    Body = Parts.at(0);
    FSaveLiterals = Parts.at(1) != QLatin1String("0");
  }
  int Case = 0;
  for (qsizetype I = 0; I < Body.size(); ++I) {
    const QChar C = Body.at(I);
    // Tested before the single signs, or the pair would be read as "<" and then ">" and leave
    // upper-casing on.
    if (C == QLatin1Char('<') && I + 1 < Body.size() && Body.at(I + 1) == QLatin1Char('>')) {
      Case = 0;
      ++I;
      continue;
    }
    if (C == QLatin1Char('>') || C == QLatin1Char('<')) {
      Case = C == QLatin1Char('>') ? 1 : -1;
      continue;
    }
    if (C == QLatin1Char('!'))
      continue;
    TMaskPos P;
    P.Case = Case;
    // A backslash at the very end has nothing to escape and falls through to become a literal
    // itself.
    if (C == QLatin1Char('\\') && I + 1 < Body.size()) {
      P.Literal = true;
      P.Code = Body.at(++I);
    } else if (C == QLatin1Char('/')) {
      // "/" stands for the date separator of the settings.
      P.Literal = true;
      P.Code = FormatSettings.DateSeparator;
    } else {
      P.Literal = !QStringLiteral("09#LlAaCc").contains(C);
      P.Code = C;
    }
    FPositions.append(P);
  }
  // Qt would insert dropped text without regard to the positions. The length limit is set before
  // the text is shown, because Qt cuts a text to the limit in force.
  setAcceptDrops(!IsMasked());
  if (IsMasked())
    setMaxLength(static_cast<int>(FPositions.size()));
  else
    SetMaxLength(MaxLength());
  if (IsMasked())
    Show(Placed(Old), 0);
  else
    TEdit::SetText(Old);
}

// Answers whether the position takes the character and, if so, hands it back in the position's
// case: after ">" an "a" returns as "A". A refused character is left unchanged.
bool TsMaskEdit::Accepts(int APos, QChar &AChar) const {
  const TMaskPos &P = FPositions.at(APos);
  if (P.Literal)
    return false;
  const ushort U = AChar.unicode();
  switch (P.Code.unicode()) {
  case '0':
  case '9':
    if (U < '0' || U > '9')
      return false;
    break;
  case '#':
    if (!((U >= '0' && U <= '9') || U == '+' || U == '-'))
      return false;
    break;
  case 'L':
  case 'l':
    if (!AChar.isLetter())
      return false;
    break;
  case 'A':
  case 'a':
    if (!AChar.isLetterOrNumber())
      return false;
    break;
  // Only C and c get here, since SetEditMask marks every unknown code as a literal.
  default:
    if (!AChar.isPrint())
      return false;
    break;
  }
  if (P.Case > 0)
    AChar = AChar.toUpper();
  else if (P.Case < 0)
    AChar = AChar.toLower();
  return true;
}

bool TsMaskEdit::Required(int APos) const {
  const TMaskPos &P = FPositions.at(APos);
  return !P.Literal && (P.Code == QLatin1Char('0') || P.Code == QLatin1Char('L') || P.Code == QLatin1Char('A') ||
                        P.Code == QLatin1Char('C'));
}

// Returns APos itself when it is an input place, and the number of positions when only literals
// follow.
int TsMaskEdit::NextInput(int APos) const {
  while (APos < FPositions.size() && FPositions.at(APos).Literal)
    ++APos;
  return APos;
}

// The backward search ends at -1 when no input place is left, which callers must test.
int TsMaskEdit::PriorInput(int APos) const {
  while (APos >= 0 && FPositions.at(APos).Literal)
    --APos;
  return APos;
}

// With the body "99:99", the value "12:30" (literals saved) and the value "1230" (not saved) both
// show "12:30". A literal is taken from the mask, not from the value.
QString TsMaskEdit::Placed(const QString &AValue) const {
  QString Shown;
  int From = 0;
  for (int I = 0; I < FPositions.size(); ++I) {
    const TMaskPos &P = FPositions.at(I);
    if (P.Literal) {
      Shown += P.Code;
      // A saved text carries the literal at its place.
      if (FSaveLiterals)
        ++From;
      continue;
    }
    // Past the end of the value a space is tried: a digit place refuses it and shows the blank, a
    // C place keeps it.
    QChar C = From < AValue.size() ? AValue.at(From) : QChar(QLatin1Char(' '));
    // Counted even when the character is refused, so that one bad character does not shift the
    // rest.
    ++From;
    Shown += Accepts(I, C) ? C : FBlank;
  }
  return Shown;
}

void TsMaskEdit::Show(const QString &AEditText, int ACursor) {
  TEdit::SetText(AEditText);
  setCursorPosition(ACursor);
}

void TsMaskEdit::ShowKeeping(const QString &AEditText) {
  // The same text again keeps the caret and the selection.
  if (AEditText != text())
    Show(AEditText, 0);
}

// With the blank "_", "1_:__" reads as "1", a space, ":" and two spaces; without saved literals
// the ":" is left out. Inner blanks stay as spaces, so Placed can put the value back unshifted.
QString TsMaskEdit::Text() const {
  const QString Shown = text();
  if (!IsMasked())
    return Shown;
  QString T;
  for (int I = 0; I < FPositions.size() && I < Shown.size(); ++I) {
    if (FPositions.at(I).Literal) {
      if (FSaveLiterals)
        T += Shown.at(I);
      continue;
    }
    T += Shown.at(I) == FBlank ? QChar(QLatin1Char(' ')) : Shown.at(I);
  }
  return T;
}

void TsMaskEdit::SetText(const QString &AValue) {
  if (IsMasked())
    ShowKeeping(Placed(AValue));
  else
    TEdit::SetText(AValue);
}

void TsMaskEdit::ValidateEdit() {
  if (!IsMasked())
    return;
  const QString Shown = text();
  for (int I = 0; I < FPositions.size(); ++I)
    if (Required(I) && (I >= Shown.size() || Shown.at(I) == FBlank)) {
      setCursorPosition(I);
      throw EDBEditError(QStringLiteral("Geçersiz giriş değeri. Değişikliklerden vazgeçmek için Esc tuşuna basın"));
    }
}

// The caret ends at AStart. At the end of the text the loop does not run, so Delete there changes
// nothing.
void TsMaskEdit::BlankRange(int AStart, int AEnd) {
  QString Shown = text();
  for (int I = std::max(0, AStart); I < AEnd && I < Shown.size(); ++I)
    if (!FPositions.at(I).Literal)
      Shown[I] = FBlank;
  Show(Shown, AStart);
}

void TsMaskEdit::TypeChars(const QString &AChars) {
  int Pos = cursorPosition();
  // The start is taken first, because showing the blanked text drops the selection.
  if (hasSelectedText()) {
    Pos = selectionStart();
    BlankRange(Pos, Pos + static_cast<int>(selectedText().size()));
  }
  QString Shown = text();
  for (QChar C : AChars) {
    Pos = NextInput(Pos);
    if (Pos >= FPositions.size())
      break;
    // A refused character does not move the place. Pasting "12:30" into "99:99" works this way:
    // after "12" the place is already past the colon, the pasted ":" is dropped, and "30" fills
    // the rest.
    if (!Accepts(Pos, C))
      continue;
    Shown[Pos] = C;
    Pos = NextInput(Pos + 1);
  }
  Show(Shown, std::min(Pos, static_cast<int>(FPositions.size())));
}

void TsMaskEdit::EditKey(QKeyEvent *AEvent) {
  if (!IsMasked()) {
    TEdit::EditKey(AEvent);
    return;
  }
  // Paste and cut come before the read-only test because their methods check it themselves;
  // cutting still copies then.
  if (AEvent->matches(QKeySequence::Paste)) {
    PasteFromClipboard();
    return;
  }
  if (AEvent->matches(QKeySequence::Cut)) {
    CutToClipboard();
    return;
  }
  // Swallows only keys that would edit. Ctrl+C carries no printable text and goes on to Qt.
  if (isReadOnly() && (AEvent->key() == Qt::Key_Backspace || AEvent->key() == Qt::Key_Delete ||
                       (!AEvent->text().isEmpty() && AEvent->text().at(0).isPrint()))) {
    return;
  }
  switch (AEvent->key()) {
  case Qt::Key_Backspace:
    if (hasSelectedText()) {
      BlankRange(selectionStart(), selectionStart() + static_cast<int>(selectedText().size()));
    } else if (const int P = PriorInput(cursorPosition() - 1); P >= 0) {
      BlankRange(P, P + 1);
    }
    return;
  case Qt::Key_Delete:
    if (hasSelectedText()) {
      BlankRange(selectionStart(), selectionStart() + static_cast<int>(selectedText().size()));
    } else {
      const int P = cursorPosition();
      BlankRange(P, P + 1);
    }
    return;
  default:
    break;
  }
  const QString T = AEvent->text();
  if (T.size() == 1 && T.at(0).isPrint() &&
      !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    TypeChars(T);
    return;
  }
  // Moves, selection, copy and the like.
  QLineEdit::keyPressEvent(AEvent);
}

void TsMaskEdit::PasteFromClipboard() {
  if (!IsMasked()) {
    TEdit::PasteFromClipboard();
    return;
  }
  if (!isReadOnly())
    TypeChars(QApplication::clipboard()->text());
}

void TsMaskEdit::CutToClipboard() {
  if (!IsMasked()) {
    TEdit::CutToClipboard();
    return;
  }
  if (!hasSelectedText())
    return;
  // The copy is of the shown text, with its literals and blank characters.
  QApplication::clipboard()->setText(selectedText());
  if (!isReadOnly())
    BlankRange(selectionStart(), selectionStart() + static_cast<int>(selectedText().size()));
}

void TsMaskEdit::focusInEvent(QFocusEvent *AEvent) {
  TEdit::focusInEvent(AEvent);
  // Entered by the keyboard without selecting, the caret goes to the first input place.
  if (IsMasked() && !hasSelectedText() && AEvent->reason() != Qt::MouseFocusReason)
    setCursorPosition(NextInput(0));
}

void TsMaskEdit::mouseReleaseEvent(QMouseEvent *AEvent) {
  TEdit::mouseReleaseEvent(AEvent);
  if (!IsMasked() || hasSelectedText() || AEvent->button() != Qt::LeftButton)
    return;
  // Past the last typed place the caret would take keys only there, or none at the end.
  const QString Shown = text();
  int Last = -1;
  for (int I = 0; I < FPositions.size() && I < Shown.size(); ++I)
    if (!FPositions.at(I).Literal && Shown.at(I) != FBlank)
      Last = I;
  // In "12:__" the last typed place is 1, so the search from 2 skips the colon and gives 3; a
  // click at the end moves there. With nothing typed it starts from 0.
  const int First = std::min(NextInput(Last + 1), static_cast<int>(FPositions.size()));
  if (cursorPosition() > First)
    setCursorPosition(First);
}
