#pragma once
// Edits with a button: the button edit, the date edit (its button drops down a calendar)
// and the calculator edit (a number edit whose button drops down a calculator), each also
// data-aware.
//
// TsComboEdit: a masked edit with a button inside its right end; the text never runs under
// the button. A click on the button (or Alt+Down) runs ButtonClick, which fires
// OnButtonClick. ButtonWidth is the button's width while it is shown and 0 otherwise; a
// width of 0 hides it. With DirectInput off the text cannot be typed, pasted or cut (the
// program and the button still set it).
//
// TDateEdit: the text follows the date mask of the program's short date format ("!99.99.9999;1; "
// for dd.mm.yyyy); Date is 0 for a blank or invalid text, and Date 0 shows a blank mask.
//
// TCalcEdit: a right-aligned number edit. Out of focus it shows Value in DisplayFormat (a
// format of FormatFloat; without one, with DecimalPlaces decimals, all of them when
// DecimalPlacesAlwaysShown, else only the ones needed), and an empty text for 0 while
// ZeroEmpty. In focus it shows the bare number (with DecimalPlacesAlwaysShown all decimals;
// with FormatOnEditing the display format). Typing takes digits, one decimal separator
// (the numeric pad's "." types it too), a leading minus and at most DecimalPlaces decimals;
// leaving the edit reads the value back (bounded by MinValue and MaxValue when they
// differ) and shows it formatted. A paste takes no more decimals than typing does.
//
// The data-aware forms bind through TFieldBinding (platform/ui/DBCtrls.h): TDBDateEdit
// edits the date part of a date-time field (its time of day is kept), TDBCalcEdit a number
// field (a null shows an empty text; an empty text writes null).
#include "platform/rtl/DateTime.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Mask.h"

#include <QPixmap>
#include <QPointer>

class QToolButton;

class TsComboEdit : public TsMaskEdit {
  Q_OBJECT
  Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
  Q_PROPERTY(bool DirectInput READ DirectInput WRITE SetDirectInput)
  Q_PROPERTY(QString ButtonHint READ ButtonHint WRITE SetButtonHint)
public:
  explicit TsComboEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TsComboEdit"); }

  QToolButton *Button() const { return FButton; }
  // The button's width while it is shown, else 0.
  int ButtonWidth() const;
  // 0 hides the button; any other width shows it that wide.
  void SetButtonWidth(int AValue);
  bool DirectInput() const { return FDirectInput; }
  void SetDirectInput(bool AValue);
  QString ButtonHint() const;
  void SetButtonHint(const QString &AValue);
  // The button's picture (a null picture: the button shows "…").
  QPixmap Glyph() const { return FGlyph; }
  void SetGlyph(const QPixmap &AValue);

  void PasteFromClipboard() override;
  void CutToClipboard() override;

  // A click on the button.
  virtual void ButtonClick();
  TNotifyEvent OnButtonClick;

protected:
  void EditKey(QKeyEvent *AEvent) override;
  void resizeEvent(QResizeEvent *AEvent) override;

private:
  void PlaceButton();
  QToolButton *FButton;
  int FButtonWidth = 21;
  bool FDirectInput = true;
  QPixmap FGlyph;
};

class TDateEdit : public TsComboEdit {
  Q_OBJECT
public:
  explicit TDateEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDateEdit"); }
  TDateTime Date() const;
  void SetDate(TDateTime AValue);
  // The text holds no digit.
  bool IsBlank() const;
  // Drops the calendar down under the edit (the button does it).
  void ButtonClick() override;
  bool CalendarShowing() const;
  TNotifyEvent OnAcceptDate;

private:
  QPointer<QWidget> FCalendar;
};

class TCalcEdit : public TsComboEdit {
  Q_OBJECT
  Q_PROPERTY(double Value READ Value WRITE SetValue)
  Q_PROPERTY(int DecimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces)
  Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
  Q_PROPERTY(bool DecimalPlacesAlwaysShown READ DecimalPlacesAlwaysShown WRITE SetDecimalPlacesAlwaysShown)
  Q_PROPERTY(bool FormatOnEditing READ FormatOnEditing WRITE SetFormatOnEditing)
  Q_PROPERTY(bool ZeroEmpty READ ZeroEmpty WRITE SetZeroEmpty)
  Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
  Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
public:
  explicit TCalcEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TCalcEdit"); }

  // The value (read from the text while it is being typed).
  double Value() const;
  void SetValue(double AValue);
  int DecimalPlaces() const { return FDecimalPlaces; }
  void SetDecimalPlaces(int AValue);
  QString DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString &AValue);
  bool DecimalPlacesAlwaysShown() const { return FDecimalPlacesAlwaysShown; }
  void SetDecimalPlacesAlwaysShown(bool AValue);
  bool FormatOnEditing() const { return FFormatOnEditing; }
  void SetFormatOnEditing(bool AValue);
  bool ZeroEmpty() const { return FZeroEmpty; }
  void SetZeroEmpty(bool AValue);
  double MinValue() const { return FMinValue; }
  // New bounds bound the value at once.
  void SetMinValue(double AValue);
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double AValue);
  // The text shown out of focus for a value.
  QString DisplayText(double AValue) const;

  // Drops the calculator down under the edit (the button does it); its result becomes the
  // value.
  void ButtonClick() override;
  bool CalculatorShowing() const;
  // A paste that would leave more decimals than DecimalPlaces is refused, as typing them is.
  void PasteFromClipboard() override;
  void DoEnter() override;
  void DoExit() override;

protected:
  void KeyPress(QChar &Key) override;
  // Whether a number text keeps within DecimalPlaces decimals.
  bool TakesDecimals(const QString &AText) const;
  // Shows the value as the focus asks (the display text out of focus).
  virtual void ShowValue();
  // Reads the typed text into the value.
  void ReadText();
  double FValue = 0;

private:
  double Bounded(double AValue) const;
  QString EditingText(double AValue) const;
  int FDecimalPlaces = 2;
  QString FDisplayFormat;
  bool FDecimalPlacesAlwaysShown = false;
  bool FFormatOnEditing = false;
  bool FZeroEmpty = true;
  double FMinValue = 0;
  double FMaxValue = 0;
  bool FEditing = false;
  QPointer<QWidget> FCalculator;
};

class TDBDateEdit : public TDateEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  DB_CONTROL_STEPS
public:
  explicit TDBDateEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDBDateEdit"); }
  void PasteFromClipboard() override;
  void CutToClipboard() override;
  void ButtonClick() override;
  void DoExit() override;

protected:
  void KeyDown(WORD &Key, TShiftState Shift) override;
  void KeyPress(QChar &Key) override;
  TFieldBinding FBinding{this};

private:
  bool FShowing = false;
};

class TDBCalcEdit : public TCalcEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  DB_CONTROL_STEPS
public:
  explicit TDBCalcEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDBCalcEdit"); }
  void PasteFromClipboard() override;
  void CutToClipboard() override;
  void ButtonClick() override;
  void DoExit() override;

protected:
  void KeyDown(WORD &Key, TShiftState Shift) override;
  void KeyPress(QChar &Key) override;
  void ShowValue() override;
  TFieldBinding FBinding{this};

private:
  bool FShowing = false;
  bool FNull = true; // the field is null: the text stays empty
};
