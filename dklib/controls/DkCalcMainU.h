#pragma once
// TDkCalcMainF: the desk calculator, a small shaped window that works like an adding
// machine. The user types a number, an operator, the next number; every completed
// operation becomes a line of the paper roll (MemoISLEM), and the value goes to the
// clipboard. Numbers are written with "," as decimal separator and shown with "." between
// the thousands ("1.234.567", "-123.456"); the entry holds at most 15 characters.
//
// Keys (seen by the form before its controls): digits, "," and Backspace edit the entry
// (right after an operator they start a new number); "+", "-", "*", "/", "%" and Enter are
// operators; "@" takes the square root; Delete clears the entry, Shift+Delete everything and
// the roll; Esc answers "İptal" to the close question, resets a display other than "0" and
// closes on "0" (asking first with the component's CloseDialog); Ctrl with the keypad's
// "+" / "-" adds the entry to / subtracts it from the memory, Ctrl+G recalls it, Ctrl+D
// clears it.
//
// An operator, right after a number: "%" first makes the entry entry / 100 (pending "*" or
// "/") or left x entry / 100 (pending "+" or "-"); a pending "*", "+", "-" or "/" then
// gives left op entry, written to the roll as "left op entry = result", and the result
// becomes the entry. Division by "0" gives no line and the error state: the display shows
// "Hata" and the character keys are ignored until Esc or Shift+Delete. In every case the
// entry becomes the left operand and the key the pending operator, so an operator pressed
// twice only replaces the pending one.
//
// While the calculator is active the program shows no pop-up hints: the key under the
// mouse shows its hint in LabelHINT instead.
#include "platform/ui/Forms.h"

#include <QPointer>

class QEventLoop;
class TButton;
class TDkCalc;
class TLabel;
class TMemo;
class TPanel;
class TSpeedButton;

class TDkCalcMainF : public TForm {
  Q_OBJECT
public:
  // The calculator states.
  enum TCalcState { csEntering = 0, csApplied = 1, csError = 2 };

  explicit TDkCalcMainF(TComponent *AOwner = nullptr);
  ~TDkCalcMainF() override;
  QString ClassName() const override { return QStringLiteral("TDkCalcMainF"); }

  void SetCalc(TDkCalc *ACalc) { FCalc = ACalc; }
  TDkCalc *Calc() const { return FCalc; }

  // The entry as text ("0" when empty), the left operand and the state.
  QString Text() const { return FText; }
  QString OldValue() const { return FOldValue; }
  TCalcState State() const { return FState; }
  // The pending operator: 0 none, '=' Enter, or '%', '*', '+', '-', '/'.
  QChar Pending() const { return FPending; }
  double Memory() const { return FMemory; }

  // The display form of a number text ("1.234.567", "12,5"; "0" unchanged).
  static QString DisplayText(const QString &AText);

  // The keys of the screen and the keyboard: a character (digits, ",", operators, '\r' for
  // Enter, '\b' for Backspace, '@'), or a virtual key with its shift state (Delete, Esc,
  // the Ctrl keys). Both answer whether they used the key.
  bool KeyChar(QChar AKey);
  bool KeyVK(WORD AKey, TShiftState AShift);

  // Resets the entry, the operands and the state and clears the roll (Shift+Delete).
  void ResetAll();
  // Closes the calculator; with the component's CloseDialog after the question.
  void CloseCalc();
  // The close question is shown.
  bool Asking() const { return FAskLoop != nullptr; }

  TLabel *LabelCAP = nullptr;
  TLabel *LabelHINT = nullptr;
  TLabel *LabelTEXT = nullptr;
  TLabel *Label1 = nullptr;
  TMemo *MemoISLEM = nullptr;
  TPanel *PanelKAPAT = nullptr;
  TLabel *LabelKAPAT = nullptr;
  TButton *BtnTAMAM = nullptr;
  TButton *BtnIPTAL = nullptr;

  // The screen key with that name ("Btn7", "BtnArti", ...), or nullptr.
  TSpeedButton *ScreenKey(const QString &AName) const;

protected:
  void DoShow() override;
  void Activate() override;
  void Deactivate() override;
  void DoClose(TCloseAction &Action) override;
  void resizeEvent(QResizeEvent *AEvent) override;
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void BuildKeys();
  TSpeedButton *AddKey(const QString &AName, const QString &ACaption, const QString &AHint, int ACol, int ARow,
                       std::function<void()> AAction);
  void ShowText();
  void StartNumber();
  void Operator(QChar AKey);
  void SetEntry(double AValue);
  void CopyToClipboard();
  void AnswerQuestion(bool AClose);
  void HintsOff(bool AOff);

  QPointer<TDkCalc> FCalc;
  QString FText = QStringLiteral("0");
  QString FOldValue = QStringLiteral("0");
  TCalcState FState = csEntering;
  QChar FPending;
  double FMemory = 0;
  bool FFontSet = false;
  bool FDigitalFont = false;
  bool FHintsOff = false;
  QEventLoop *FAskLoop = nullptr;
  bool FCloseAnswer = false;
  QPoint FDragStart;
  QList<TSpeedButton *> FKeys;
};
