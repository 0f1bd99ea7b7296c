#pragma once
// The data-aware edits and combo boxes of the record cards:
//
// - TDkDBCustomEdit / TDkDBBtnEdit: a data-aware edit with a button (TDkEditButton, 21 px
//   by default) inside its right end; typed text never runs under the button. The button is
//   shown only for a ButtonWidth above 1. TDkDBBtnEdit fires OnBtnClick with the edit as
//   sender.
// - TDkDBTimeEdit: edits the time of day of a date-time field and keeps its date. A key that
//   changes the text puts the dataset into edit state; "T" stores the current date and time.
//   The edit is read-only while the dataset is not being edited.
// - TDkDBComboEdit: the single-choice edit on a field; every choice writes the field at once;
//   a stored value that is not among the values shows as it stands.
// - TDkDBComboBox: a data-aware combo box with an optional value list behind its items
//   (EnableValues); with OutItemControl a stored value that the list lacks is drawn in
//   OutItemColor over the empty box.
// - TDkLangComboBox: a combo box with a value (FieldList) behind each item.
//
// Leaving TDkDBTimeEdit or TDkDBComboEdit writes the edit into the record; when that fails
// the edit keeps the focus with its text selected and the error goes on to the application.
#include "dklib/controls/DkButtonsU.h"
#include "dklib/controls/DkEditU.h"
#include "platform/ui/DBCtrls.h"

#include <QColor>

#include <functional>
#include <memory>

namespace DkDBEdit {
enum TGlyphKind { gkDefault, gkCustom };
} // namespace DkDBEdit

// The glyph of a default-kind edit button: a folder ("OPENDIR" of the program's resources).
QPixmap DkOpenDirBitmap();

class TDkEditButton : public TsBitBtnDK {
  Q_OBJECT
  Q_PROPERTY(int GlyphKind READ GlyphKindInt WRITE SetGlyphKindInt)
public:
  explicit TDkEditButton(TComponent *AOwner = nullptr);
  ~TDkEditButton() override;
  QString ClassName() const override { return QStringLiteral("TDkEditButton"); }
  DkDBEdit::TGlyphKind GlyphKind() const { return FGlyphKind; }
  void SetGlyphKind(DkDBEdit::TGlyphKind AValue);

private:
  int GlyphKindInt() const { return FGlyphKind; }
  void SetGlyphKindInt(int AValue) { SetGlyphKind(static_cast<DkDBEdit::TGlyphKind>(AValue)); }
  DkDBEdit::TGlyphKind FGlyphKind = DkDBEdit::gkCustom;
};

class TDkDBCustomEdit : public TDBEdit {
  Q_OBJECT
  Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
public:
  explicit TDkDBCustomEdit(TComponent *AOwner = nullptr);
  ~TDkDBCustomEdit() override;
  QString ClassName() const override { return QStringLiteral("TDkDBCustomEdit"); }
  TDkEditButton *DkWinButton() const { return FButton; }
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int AValue);
  // Pastes with the line breaks removed, the dataset put into edit state first (a read-only
  // edit pastes the platform's way).
  void PasteFromClipboard() override;

protected:
  void KeyPress(QChar &Key) override;
  void resizeEvent(QResizeEvent *AEvent) override;
  virtual void ButtonClicked() {}

private:
  void UpdateFormatRect();
  TDkEditButton *FButton = nullptr;
  int FButtonWidth = 21;
};

class TDkDBBtnEdit : public TDkDBCustomEdit {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
public:
  explicit TDkDBBtnEdit(TComponent *AOwner = nullptr);
  ~TDkDBBtnEdit() override;
  QString ClassName() const override { return QStringLiteral("TDkDBBtnEdit"); }
  QString About() const { return QStringLiteral("s1.04"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;
  TNotifyEvent OnBtnClick;

protected:
  void ButtonClicked() override;
};

class TDkDBTimeEdit : public TDkTimeEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  DB_CONTROL_STEPS
public:
  explicit TDkDBTimeEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkDBTimeEdit"); }
  void WndProc(TMessage &Message) override;
  void PasteFromClipboard() override;
  void CutToClipboard() override;
  void DoExit() override;

protected:
  void KeyDown(WORD &Key, TShiftState Shift) override;
  void KeyPress(QChar &Key) override;
  TFieldBinding FBinding{this};

private:
  bool FShowing = false;
};

class TDkDBComboEdit : public TDkComboEditBase {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  DB_CONTROL_STEPS
public:
  explicit TDkDBComboEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkDBComboEdit"); }
  QString GetTanim() const override;
  void WndProc(TMessage &Message) override;
  void DoExit() override;

protected:
  void BeforeValueChange(TObject *ASender) override;
  void AfterValueChange(TObject *ASender) override;
  TFieldBinding FBinding{this};
};

// OutValueControl(Value, Color): the handler may change the value shown and its colour.
using TDkOutValueEvent = std::function<void(QString &AValue, QColor &AColor)>;

class TDkDBComboBox : public TDBComboBox {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(QStringList Values READ ValuesList WRITE SetValuesList)
  Q_PROPERTY(bool EnableValues READ EnableValues WRITE SetEnableValues)
  Q_PROPERTY(QColor OutItemColor READ OutItemColor WRITE SetOutItemColor)
  Q_PROPERTY(bool OutItemControl READ OutItemControl WRITE SetOutItemControl)
public:
  explicit TDkDBComboBox(TComponent *AOwner = nullptr);
  TDkDBComboBox(TComponent *AOwner, TComboBoxStyle AStyle);
  ~TDkDBComboBox() override;
  QString ClassName() const override { return QStringLiteral("TDkDBComboBox"); }
  QString About() const;
  void SetAbout(const QString &) {}

  TStringList &Values() { return *FValues; }
  void SetValues(const TStrings &AValue) { FValues->Assign(&AValue); }
  bool EnableValues() const { return FEnableValues; }
  void SetEnableValues(bool AValue);
  QColor OutItemColor() const { return FOutItemColor; }
  void SetOutItemColor(const QColor &AValue) { FOutItemColor = AValue; }
  bool OutItemControl() const { return FOutItemControl; }
  void SetOutItemControl(bool AValue);
  // Ignored while the control's drawing is switched off.
  void SetItemIndex(int AValue);
  // Shows the field again.
  void RefreshData();
  // The value shown last and the colour an out-of-list value is drawn in.
  QString ShownValue() const { return FValue; }
  QColor ShownColor() const { return FColor; }
  // Switches the control's drawing off and on (the index cannot change while it is off).
  void SetRedraw(bool AValue);

  TDkOutValueEvent OutValueControl;
  TNotifyEvent OnDataChange;

protected:
  void Loaded() override;
  void paintEvent(QPaintEvent *AEvent) override;
  void DataChange() override;
  void UpdateData() override;
  QString ChosenFieldText() const override { return ChosenValue(); }

private:
  QStringList ValuesList() const { return FValues->ToStringList(); }
  void SetValuesList(const QStringList &AValue) { FValues->Assign(AValue); }
  void ShowValue(const QString &AText);
  QString ChosenValue() const;
  void WriteField();
  const TStrings &LookupList();

  QString FValue;
  QColor FColor{255, 0, 0};
  std::unique_ptr<TStringList> FValues;
  bool FEnableValues = false;
  // Set once loading bound the control (before, it is the platform's combo box).
  bool FBound = false;
  bool FSetChange = true;
  QColor FOutItemColor{255, 0, 0};
  bool FOutItemControl = false;
  bool FShowing = false;
};

class TDkLangComboBox : public TComboBox {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(QStringList FieldList READ FieldListValues WRITE SetFieldListValues)
public:
  explicit TDkLangComboBox(TComponent *AOwner = nullptr);
  ~TDkLangComboBox() override;
  QString ClassName() const override { return QStringLiteral("TDkLangComboBox"); }
  QString About() const { return QStringLiteral("s1.01"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;
  TStringList &FieldList() { return *FFieldList; }
  // The FieldList entry of the selected item; "" with none selected.
  QString GetValue() const;

private:
  QStringList FieldListValues() const { return FFieldList->ToStringList(); }
  void SetFieldListValues(const QStringList &AValue) { FFieldList->Assign(AValue); }
  std::unique_ptr<TStringList> FFieldList;
};
