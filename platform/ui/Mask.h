#pragma once
// The masked edit: an edit whose text follows an edit mask, written as Delphi writes it:
//
//   "!99:99;1;_"   body ; save literals (1) or not (0) ; blank character
//
// The body's characters: 0 a required digit, 9 an optional digit, # an optional digit or
// sign, L / l a required / optional letter, A / a a required / optional letter or digit,
// C / c a required / optional character; > upper-cases and < lower-cases what follows (<>
// switches that off), \ makes the next character a literal, ! is accepted (its trimming is
// not done); every other character is a literal that the caret skips.
//
// The edit always shows one character per position, the blank character where nothing is
// typed. Typing overwrites the position at the caret (a character the position does not take
// is dropped) and moves past literals; Backspace and Delete blank positions (the selection
// first), never shifting the rest; pasting types the clipboard's characters one by one. A
// click past what is typed puts the caret at the first blank input place after it, so that
// the keys typed then fill the mask from there (a click into the typed part stays where it
// fell).
//
// Text is the mask's value: blanks read as spaces, literals included when the mask saves
// them, else only the typed positions; setting Text places the characters the same way.
// EditText is what the edit shows. Without a mask the edit is a plain TEdit.
#include "platform/ui/StdCtrls.h"

RTL_DECLARE_EXCEPTION(EDBEditError, Exception)

// The program's short date format with two-digit day and month and a four-digit year
// ("dd.mm.yyyy"), and the edit mask that types a date in it ("!99.99.9999;1; ").
QString DateEditFormat();
QString DateEditMask();

class TsMaskEdit : public TEdit {
  Q_OBJECT
  Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
  Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
  explicit TsMaskEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TsMaskEdit"); }

  QString EditMask() const { return FEditMask; }
  // A new mask re-places the current text in it.
  void SetEditMask(const QString &AValue);
  bool IsMasked() const { return !FPositions.isEmpty(); }
  QChar MaskBlank() const { return FBlank; }

  QString Text() const;
  void SetText(const QString &AValue);
  QString EditText() const { return text(); }
  // Raises EDBEditError when a required position is blank (the caret goes there).
  void ValidateEdit();

  void PasteFromClipboard() override;
  void CutToClipboard() override;

protected:
  void EditKey(QKeyEvent *AEvent) override;
  void focusInEvent(QFocusEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
  struct TMaskPos {
    bool Literal = false;
    QChar Code; // the literal itself, or the mask character
    int Case = 0; // 1 upper, -1 lower
  };
  bool Accepts(int APos, QChar &AChar) const;
  bool Required(int APos) const;
  int NextInput(int APos) const;
  int PriorInput(int APos) const;
  // Blanks the positions from AStart to AEnd (exclusive), keeping literals.
  void BlankRange(int AStart, int AEnd);
  // Types the characters from the caret on (the selection blanked first).
  void TypeChars(const QString &AChars);
  void Show(const QString &AEditText, int ACursor);
  void ShowKeeping(const QString &AEditText);
  QString Placed(const QString &AValue) const;
  QString FEditMask;
  QList<TMaskPos> FPositions;
  bool FSaveLiterals = true;
  QChar FBlank = QLatin1Char('_');
};
