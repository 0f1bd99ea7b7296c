#pragma once
// The library's edit controls:
//
// - TDkBtnEdit: an edit with a button at its right end. Enter is swallowed once the edit has
//   seen it, pasting joins the clipboard's lines (carriage returns and line feeds never stand
//   in the text) and the caret goes after the pasted text.
// - TDkTimeEdit: a masked time-of-day edit ("hh:mm" or "hh:mm:ss"). Leaving it completes
//   half-typed parts (a lone 1 in the hours gives 10, a 5 in the second place 05) and puts
//   hours above 23 and minutes or seconds above 59 back to 00. Time 1.0 stands for no time.
// - TDkLangEditBase: a multi-choice edit whose button drops down a check list; the edit shows
//   the checked items' texts and DK_GetCheckedValue gives their values joined by "," for an
//   SQL IN list ('1','3' for text values, 1,3 for integer ones). Abstract.
// - TDkComboEditBase: a single-choice edit whose button drops down a list; the edit shows
//   the item, DK_GetValue gives its value. Up and Down in the edit step through the values.
// - TDkPopupForm: the borderless drop-down window of the two choice edits. Esc (a shortcut of
//   the window while it shows) and losing the activation close it and focus the edit.
//
// The drop-downs open under the edit (-2 px left of it, overlapping its last 2 px) and stay
// inside the work area of the screen they open on (PopupScreenArea).
#include "platform/rtl/Classes.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QDateTime>

#include <memory>

class QShortcut;
class TDataSet;
class TTimer;

namespace DkEdit {
enum TDkTimeFormat { DtfSSDD, DtfSSDDSS };
enum TDkFFieldType { FtString, ftInteger };

// The text after pasting AClip over the selection (ASelStart, ASelLength) of AText, with
// every carriage return and line feed removed; ACaret receives the place after the pasted
// text.
QString PasteText(const QString &AText, int ASelStart, int ASelLength, const QString &AClip,
                  int &ACaret);
} // namespace DkEdit

// The drop-down window of the choice edits.
class TDkPopupForm : public TForm {
  Q_OBJECT
public:
  // AControl: the edit that shows this drop-down.
  TDkPopupForm(TComponent *AOwner, TControl *AControl);
  ~TDkPopupForm() override;
  QString ClassName() const override { return QStringLiteral("TDkPopupForm"); }

  TComponentRef<TControl> FControl{this};

  // Shows the window at a screen rectangle, activated.
  void ShowAt(const QRect &ARect);
  // Focuses the edit (when it has the focus or the window is showing) and closes the window.
  void CloseUp();

protected:
  void DoShow() override;
  void Deactivate() override;
  void DoClose(TCloseAction &Action) override;

private:
  void EscPressed();
  QShortcut *FEsc = nullptr;
  TTimer *FCloseTimer = nullptr;
};

class TDkBtnEdit : public TsComboEdit {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
public:
  explicit TDkBtnEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkBtnEdit"); }
  QString About() const { return QStringLiteral("s1.04"); }
  void SetAbout(const QString &) {}
  virtual QString GetTanim() const;
  // Pastes the clipboard text with its line breaks removed (a read-only edit, or one without
  // direct input, pastes the platform's way).
  void PasteFromClipboard() override;

protected:
  void KeyPress(QChar &Key) override;

private:
  void TextChanged();
};

class TDkTimeEdit : public TsMaskEdit {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(QChar TimeSeperator READ TimeSeperator WRITE SetTimeSeperator)
  Q_PROPERTY(QChar MaskChar READ MaskChar WRITE SetMaskChar)
  Q_PROPERTY(int TimeFormat READ TimeFormatInt WRITE SetTimeFormatInt)
public:
  explicit TDkTimeEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkTimeEdit"); }
  QString About() const { return QStringLiteral("s1.03"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  QChar TimeSeperator() const { return FTimeSeperator; }
  void SetTimeSeperator(QChar AValue);
  QChar MaskChar() const { return FMaskChar; }
  void SetMaskChar(QChar AValue);
  DkEdit::TDkTimeFormat TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(DkEdit::TDkTimeFormat AValue);

  // The time of day of the text (a fraction of a day); 1.0 when the hours are blank.
  // Raises EConvertError for hours above 23 or minutes or seconds above 59.
  double Time() const;
  void SetTime(double AValue);
  bool IsEmpty() const;
  // 0 when empty, else Time.
  double GetDate() const;
  // Completes and bounds the parts of the text (done on leaving the edit).
  void NormalizeText();

  // Leaving the edit completes its text.
  void DoExit() override;

protected:
  // The key filter: only digits, ":", ".", Backspace and Enter reach the edit.
  void KeyPress(QChar &Key) override;

private:
  int TimeFormatInt() const { return FTimeFormat; }
  void SetTimeFormatInt(int AValue) { SetTimeFormat(static_cast<DkEdit::TDkTimeFormat>(AValue)); }
  void BuildMask();
  QChar FTimeSeperator = QLatin1Char(':');
  QChar FMaskChar = QLatin1Char('_');
  DkEdit::TDkTimeFormat FTimeFormat = DkEdit::DtfSSDD;
};

// The multi-choice edit. Descendants say what follows a clear and a change of the checks.
class TDkLangEditBase : public TDkBtnEdit {
  Q_OBJECT
  Q_PROPERTY(QStringList DK_Items READ DK_ItemsList WRITE SetDK_ItemsList)
  Q_PROPERTY(QStringList DK_Values READ DK_ValuesList WRITE SetDK_ValuesList)
  Q_PROPERTY(bool DK_AnimationActive READ DK_AnimationActive WRITE SetDK_AnimationActive)
  Q_PROPERTY(bool DK_AutoWidth READ DK_AutoWidth WRITE SetDK_AutoWidth)
  Q_PROPERTY(bool DK_AutoHeight READ DK_AutoHeight WRITE SetDK_AutoHeight)
  Q_PROPERTY(int DK_PopupMaxWidth READ DK_PopupMaxWidth WRITE SetDK_PopupMaxWidth)
  Q_PROPERTY(int DK_PopupMaxHeight READ DK_PopupMaxHeight WRITE SetDK_PopupMaxHeight)
  Q_PROPERTY(int DK_FieldType READ DK_FieldTypeInt WRITE SetDK_FieldTypeInt)
public:
  // AAnimationActive: whether the scrolling timer of a long checked-items text is made.
  explicit TDkLangEditBase(TComponent *AOwner = nullptr, bool AAnimationActive = true);
  ~TDkLangEditBase() override;

  TStringList &DK_Items() { return *FItems; }
  void SetDK_Items(const TStrings &AValue);
  TStringList &DK_Values() { return *FValues; }
  void SetDK_Values(const TStrings &AValue);
  bool DK_AnimationActive() const { return FAnimationActive; }
  void SetDK_AnimationActive(bool AValue) { FAnimationActive = AValue; }
  bool DK_AutoWidth() const { return FAutoWidth; }
  void SetDK_AutoWidth(bool AValue) { FAutoWidth = AValue; }
  bool DK_AutoHeight() const { return FAutoHeight; }
  void SetDK_AutoHeight(bool AValue) { FAutoHeight = AValue; }
  int DK_PopupMaxWidth() const { return FPopupMaxWidth; }
  void SetDK_PopupMaxWidth(int AValue) { FPopupMaxWidth = AValue; }
  int DK_PopupMaxHeight() const { return FPopupMaxHeight; }
  void SetDK_PopupMaxHeight(int AValue) { FPopupMaxHeight = AValue; }
  DkEdit::TDkFFieldType DK_FieldType() const { return FFieldType; }
  void SetDK_FieldType(DkEdit::TDkFFieldType AValue) { FFieldType = AValue; }

  virtual void DK_SetCheckedValue(const QString &AValues);
  // Loads the items and values from two fields of a dataset, row by row.
  virtual void DK_ItemsYukle(TDataSet *AQuery, const QString &AItemsField,
                             const QString &AValuesField);
  QString DK_GetCheckedValue() const { return FValuesText; }
  void DK_CheckClearSelection();
  // Gives the check list the edit's font and the items, keeping the checked values.
  void AssignItems();
  QString GetValueText(const QString &AValue) const;

  TDkPopupForm *PopupForm() const { return FPopupForm; }
  TCheckListBox *CheckList() const { return FCheckList; }
  TTimer *AnimTimer() const { return FAnimTimer; }
  // The checked items' texts joined by ",".
  QString ItemsText() const { return FItemsText; }
  // Opens the drop-down (what the button does after its own click behaviour).
  void DropDown();

  TNotifyEvent OnDK_ValuesChange;

protected:
  virtual void AfterClearSelection() = 0;
  virtual void AfterChecksChanged() = 0;
  virtual void BeforeChecksChanged() {}
  void ButtonClick() override;
  // Rebuilds the texts from the checks; ASender is the check list after a click.
  void CheckListChange(TObject *ASender);

private:
  QStringList DK_ItemsList() const { return FItems->ToStringList(); }
  void SetDK_ItemsList(const QStringList &AValue) { FItems->Assign(AValue); }
  QStringList DK_ValuesList() const { return FValues->ToStringList(); }
  void SetDK_ValuesList(const QStringList &AValue);
  int DK_FieldTypeInt() const { return FFieldType; }
  void SetDK_FieldTypeInt(int AValue) { FFieldType = static_cast<DkEdit::TDkFFieldType>(AValue); }
  void ItemsChanged();
  void ValuesChanged();
  int TextWidthLimit() const;
  int TextWidth(const QString &AText) const;
  void AnimTimerTimer();

  TDkPopupForm *FPopupForm = nullptr;
  TCheckListBox *FCheckList = nullptr;
  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TStringList> FValues;
  QString FItemsText;
  QString FValuesText;
  TTimer *FAnimTimer = nullptr;
  bool FAnimationDesc = false;
  int FAnimationOffset = 1;
  int FAnimationOffsetOld = 1;
  bool FAnimationActive = true;
  bool FAutoWidth = true;
  bool FAutoHeight = true;
  int FPopupMaxWidth = 0;
  int FPopupMaxHeight = 0;
  DkEdit::TDkFFieldType FFieldType = DkEdit::FtString;
};

// The single-choice edit.
class TDkComboEditBase : public TDkBtnEdit {
  Q_OBJECT
  Q_PROPERTY(QStringList DK_Items READ DK_ItemsList WRITE SetDK_ItemsList)
  Q_PROPERTY(QStringList DK_Values READ DK_ValuesList WRITE SetDK_ValuesList)
  Q_PROPERTY(bool DK_AutoWidth READ DK_AutoWidth WRITE SetDK_AutoWidth)
  Q_PROPERTY(bool DK_AutoHeight READ DK_AutoHeight WRITE SetDK_AutoHeight)
  Q_PROPERTY(int DK_PopupMaxWidth READ DK_PopupMaxWidth WRITE SetDK_PopupMaxWidth)
  Q_PROPERTY(int DK_PopupMaxHeight READ DK_PopupMaxHeight WRITE SetDK_PopupMaxHeight)
public:
  explicit TDkComboEditBase(TComponent *AOwner = nullptr);
  ~TDkComboEditBase() override;

  TStringList &DK_Items() { return *FItems; }
  void SetDK_Items(const TStrings &AValue) { FItems->Assign(&AValue); }
  TStringList &DK_Values() { return *FValues; }
  void SetDK_Values(const TStrings &AValue) { FValues->Assign(&AValue); }
  bool DK_AutoWidth() const { return FAutoWidth; }
  void SetDK_AutoWidth(bool AValue) { FAutoWidth = AValue; }
  bool DK_AutoHeight() const { return FAutoHeight; }
  void SetDK_AutoHeight(bool AValue) { FAutoHeight = AValue; }
  int DK_PopupMaxWidth() const { return FPopupMaxWidth; }
  void SetDK_PopupMaxWidth(int AValue) { FPopupMaxWidth = AValue; }
  int DK_PopupMaxHeight() const { return FPopupMaxHeight; }
  void SetDK_PopupMaxHeight(int AValue) { FPopupMaxHeight = AValue; }

  void DK_ItemsYukle(TDataSet *AQuery, const QString &AItemsField, const QString &AValuesField);
  // Chooses the item of a value (a value not in DK_Values clears the choice).
  void DK_SetValue(const QString &AValue);
  QString DK_GetValue() const { return FValue; }

  TDkPopupForm *PopupForm() const { return FPopupForm; }
  TListBox *PopupList() const { return FPopupList; }
  void DropDown();

  TNotifyEvent OnDK_ValueChange;

protected:
  virtual void BeforeValueChange(TObject *ASender) { (void)ASender; }
  virtual void AfterValueChange(TObject *ASender);
  void ButtonClick() override;
  void KeyDown(WORD &Key, TShiftState Shift) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;
  // Chooses an index (-1: none); the drop-down list is the sender of every choice.
  void SelectIndex(int AIndex);
  // The value shown without a choice (the data-aware edit shows a stored value).
  void SetShownValue(const QString &AValue, const QString &AText);

private:
  QStringList DK_ItemsList() const { return FItems->ToStringList(); }
  void SetDK_ItemsList(const QStringList &AValue) { FItems->Assign(AValue); }
  QStringList DK_ValuesList() const { return FValues->ToStringList(); }
  void SetDK_ValuesList(const QStringList &AValue) { FValues->Assign(AValue); }
  void ItemsChanged();
  void ListRowChanged(int ARow);

  TDkPopupForm *FPopupForm = nullptr;
  TListBox *FPopupList = nullptr;
  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TStringList> FValues;
  QString FValue;
  bool FAutoWidth = true;
  bool FAutoHeight = true;
  int FPopupMaxWidth = 0;
  int FPopupMaxHeight = 0;
  bool FPopupListKeyPressed = false;
  bool FInListKey = false;
  bool FFillingList = false;
};
