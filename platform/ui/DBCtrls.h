#pragma once
// Data-aware controls: the record navigator bar, the data-aware label, and the edit, memo,
// combo box, check box and radio group bound to one field.
//
// TDBNavigator is a bar of ten buttons (first, prior, next, last, insert, delete, edit,
// post, cancel, refresh; indexes 0..9) over a data source. The buttons follow the dataset's
// state (moving is possible only away from the ends, post and cancel only while editing,
// nothing on a closed dataset) and act on the dataset when clicked. Its buttons are the
// navigator's first ten components, in button order. The images come from an image list,
// button i showing image FirstImageIndex + i.
#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/NavigatorHints.h"
#include "platform/ui/StdCtrls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

class TImageList;
class TDBNavigator;

// Asks a data-aware control for its field data link (the answer: the link's address).
constexpr UINT CM_GETDATALINK = 0xB03D;

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int NavButtonCount = 10;
// A set of TNavigateBtn: bit (1 << button).
using TNavButtonSet = unsigned;
constexpr TNavButtonSet NavBtn(TNavigateBtn B) { return 1u << B; }
constexpr TNavButtonSet nbAllButtons = (1u << NavButtonCount) - 1;

using TNavClickEvent = std::function<void(TObject *Sender, TNavigateBtn Button)>;

// One button of the navigator. A click runs OnClick when it is assigned (a descendant may
// take a button over), else the navigator's own action for the button.
class TNavButton : public QToolButton, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
  TNavButton(TDBNavigator *ANavigator, TNavigateBtn AIndex);
  QString ClassName() const override { return QStringLiteral("TNavButton"); }
  TNavigateBtn Index() const { return FIndex; }
  TDBNavigator *Navigator() const { return FNavigator; }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  // Clicks the button as the user would (nothing while it is disabled).
  void Click();
  TNotifyEvent OnClick;

private:
  friend class TDBNavigator;
  void UpdateShown();
  TDBNavigator *FNavigator;
  TNavigateBtn FIndex;
  QString FCaption;
};

class TDBNavigator : public QFrame, public TControl, public INavigatorHints, public INavigatorCaptions {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
  Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)
  Q_PROPERTY(int FirstImageIndex READ FirstImageIndex WRITE SetFirstImageIndex)
  Q_PROPERTY(QStringList Hints READ Hints WRITE SetHints)
public:
  explicit TDBNavigator(TComponent *AOwner = nullptr);
  ~TDBNavigator() override;
  QString ClassName() const override { return QStringLiteral("TDBNavigator"); }

  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *AValue);

  TNavButton *Buttons(int AIndex) const;
  TNavButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TNavButtonSet AValue);

  // The navigator's own caption (shown nowhere on the bar; kept for the shared navigators).
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue) { FCaption = AValue; }
  // Buttons show their captions beside the images.
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool AValue);
  QString ButtonCaption(int AIndex) const;
  void SetButtonCaption(int AIndex, const QString &ACaption) override;

  // The images of the buttons; button i shows image FirstImageIndex + i (without a list,
  // or with an index out of its range, the style's own arrow).
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *AValue);
  int FirstImageIndex() const { return FFirstImageIndex; }
  void SetFirstImageIndex(int AValue);

  // One hint per button, in button order; missing ones keep the default hint.
  QStringList Hints() const;
  void SetHints(const QStringList &AValue);
  QString ButtonHint(int AIndex) const override;
  void SetButtonHint(int AIndex, const QString &AHint) override;

  // Delete asks first ("Kayıt silinsin mi?"); on by default.
  bool ConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool AValue) { FConfirmDelete = AValue; }

  // Runs a button's action on the dataset (BeforeAction first, OnClick after).
  void BtnClick(TNavigateBtn AIndex);
  // Enables the buttons by the dataset's state (a descendant may keep some enabled).
  virtual void UpdateButtons();
  // Shares the bar's width among the visible buttons (done on every resize; a hidden bar
  // gets its resize only when shown, so a caller that measures the buttons first calls it).
  // A descendant with buttons of its own lays them out here.
  virtual void ArrangeButtons();

  TNavClickEvent BeforeAction;
  TNavClickEvent OnClick;

protected:
  void Resize() override;
  void showEvent(QShowEvent *AEvent) override;

private:
  class TNavDataLink;
  void UpdateImages();
  std::unique_ptr<TNavDataLink> FDataLink;
  std::array<TNavButton *, NavButtonCount> FButtons{};
  TNavButtonSet FVisibleButtons = nbAllButtons;
  QString FCaption;
  bool FShowCaptions = false;
  bool FConfirmDelete = true;
  TComponentRef<TImageList> FImages{this, [this] { UpdateImages(); }};
  int FFirstImageIndex = 0;
};

// A label that shows one field of the data source's current record. Without an open
// dataset it shows its Caption, which closing the dataset clears.
class TDBText : public QLabel, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
  explicit TDBText(TComponent *AOwner = nullptr);
  ~TDBText() override;
  QString ClassName() const override { return QStringLiteral("TDBText"); }
  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *AValue);
  QString DataField() const;
  void SetDataField(const QString &AValue);
  TField *Field() const;
  // The text shown.
  QString Caption() const { return text(); }
  void SetCaption(const QString &AValue) { setText(AValue); }

private:
  void DataChange();
  std::unique_ptr<TFieldDataLink> FDataLink;
  bool FWasActive = false;
};

// Shows a new text in the line edit of a data-aware control: an unchanged text stays as it is,
// and in a focused edit what the user selected stays selected in the new text (a whole text
// stays whole, a caret at either end stays there, elsewhere the places after as many letters
// and digits as before them), so that typing over a selection replaces it also when the
// control switches from the field's display text to its edit text at the first key.
void ShowControlText(QLineEdit *AEdit, const QString &AText);
// Where place APos of AOld falls in ANew by that rule (AEnd: the place ends a selection).
int MapTextPosition(const QString &AOld, int APos, const QString &ANew, bool AEnd);

// The binding of a data-aware control to one field of a data source: the field data link,
// the data source also held as a component reference (a freed source leaves the control
// unbound and shown empty), and the steps the data-aware controls share.
//
// A bound control shows the field of the current record whenever the record, the field or
// the dataset's state changes, follows every record move, is read-only while the dataset is
// not being edited (a key, paste or choice that changes it first puts the dataset into edit
// state, and is refused when that is not possible: a read-only link or field, a dataset that
// cannot be modified, a data source without AutoEdit in browse state), marks the link
// modified on every change, writes its value into the record when it is left (and when the
// dataset posts), and on leaving with a value the record refuses keeps the focus, selects
// its text and raises the error again. Esc drops the change and shows the field again. A
// value the field cannot read (EFieldValueError) is told with the caption the control stands
// under (a label whose buddy it is, else the label just left of it on its line) when the
// field has no display label of its own.
class TFieldBinding {
public:
  explicit TFieldBinding(TControl *AControl);
  TFieldBinding(const TFieldBinding &) = delete;
  TFieldBinding &operator=(const TFieldBinding &) = delete;

  TFieldDataLink &Link() { return FLink; }
  TDataSource *DataSource() const { return FLink.DataSource(); }
  void SetDataSource(TDataSource *AValue);
  QString DataField() const { return FLink.FieldName(); }
  void SetDataField(const QString &AValue) { FLink.SetFieldName(AValue); }
  // The bound field while its dataset is open, else nullptr.
  TField *Field() const;
  // The control's own read-only switch (the field's and the dataset's add to it).
  bool ReadOnly() const { return FLink.ReadOnly; }
  void SetReadOnly(bool AValue);
  // Whether the control may change the field now (the dataset is being edited and neither
  // the link nor the field is read-only).
  bool CanEdit() const;
  // Puts the dataset into edit state for a change of the control: true when it may change.
  bool Edit();
  // Writes the control's pending value into the record; when the record refuses it, ASelect
  // runs, the control takes the focus back and the error goes on.
  void WriteOnExit(const std::function<void()> &ASelect);
  // The link calls the control's steps.
  void Bind(std::function<void()> ADataChange, std::function<void()> AEditingChange,
            std::function<void()> AUpdateData);
  // The key steps of a data-aware line edit: Delete and Shift+Insert, every character,
  // Backspace, Ctrl+V and Ctrl+X start the edit (dropped when it cannot start); Esc shows
  // the field again and selects the text.
  void EditKeyDown(WORD &Key, TShiftState Shift);
  void EditKeyPress(QChar &Key, QLineEdit *AEdit);

private:
  TControl *FControl;
  TFieldDataLink FLink;
  TComponentRef<TDataSource> FSource;
};

// The steps of a data-aware control, as the link calls them (a descendant overrides them).
#define DB_CONTROL_STEPS                                                                           \
protected:                                                                                         \
  virtual void DataChange();                                                                       \
  virtual void EditingChange();                                                                    \
  virtual void UpdateData();                                                                       \
                                                                                                   \
public:                                                                                            \
  TFieldDataLink *DataLink() { return &FBinding.Link(); }                                          \
  TDataSource *DataSource() const { return FBinding.DataSource(); }                                \
  void SetDataSource(TDataSource *AValue) { FBinding.SetDataSource(AValue); }                      \
  QString DataField() const { return FBinding.DataField(); }                                       \
  void SetDataField(const QString &AValue) { FBinding.SetDataField(AValue); }                      \
  TField *Field() const { return FBinding.Field(); }                                               \
  bool ReadOnly() const { return FBinding.ReadOnly(); }                                            \
  void SetReadOnly(bool AValue) { FBinding.SetReadOnly(AValue); }

// A data-aware edit: shows the field's display text, and its edit text while focused. A date
// field without a display format is typed through the program's date mask ("24012027" reads
// as 24.01.2027). A number field whose formats show a fixed count of decimals takes no more
// decimals than they show, so that what the edit shows is what the field holds.
class TDBEdit : public TsMaskEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  DB_CONTROL_STEPS
public:
  explicit TDBEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDBEdit"); }
  void PasteFromClipboard() override;
  void CutToClipboard() override;
  void DoEnter() override;
  void DoExit() override;

protected:
  void KeyDown(WORD &Key, TShiftState Shift) override;
  void KeyPress(QChar &Key) override;
  // Whether the edit may hold AText (a number field's decimals).
  bool TakesText(const QString &AText) const;
  // The decimals the field's formats show (-1: any number).
  int DecimalLimit() const;
  TFieldBinding FBinding{this};

private:
  bool FFocused = false;
  bool FShowing = false; // the text is being set from the field
  QString FFieldMask;    // the mask the field gave the edit
};

// A data-aware memo over a text field (lines joined by CR LF).
class TDBMemo : public TMemo {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  DB_CONTROL_STEPS
public:
  explicit TDBMemo(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDBMemo"); }
  void PasteFromClipboard() override;
  void CutToClipboard() override;
  void DoExit() override;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
  TFieldBinding FBinding{this};

private:
  bool FShowing = false;
  int FMaxLength = 0; // the text column's length (0: none)
};

// A data-aware combo box: csDropDown edits the field's text, csDropDownList chooses it among
// the items (a text that is no item selects nothing).
class TDBComboBox : public TComboBox {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  DB_CONTROL_STEPS
public:
  explicit TDBComboBox(TComponent *AOwner = nullptr);
  TDBComboBox(TComponent *AOwner, TComboBoxStyle AStyle);
  QString ClassName() const override { return QStringLiteral("TDBComboBox"); }
  void showPopup() override;
  void DoExit() override;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
  // Shows a text: the editable styles take it as their text, the list selects its item.
  void SetComboText(const QString &AValue);
  // The field's text that the current choice stands for (the shown text).
  virtual QString ChosenFieldText() const;
  TFieldBinding FBinding{this};

private:
  bool FShowing = false;
};

// A data-aware check box: checked when the field holds ValueChecked (a Boolean field: True),
// unchecked for ValueUnchecked, null or anything else. Each value may list several texts
// separated by ";" (compared without regard to case); the first one is written.
class TDBCheckBox : public TCheckBox {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QString ValueChecked READ ValueChecked WRITE SetValueChecked)
  Q_PROPERTY(QString ValueUnchecked READ ValueUnchecked WRITE SetValueUnchecked)
  DB_CONTROL_STEPS
public:
  explicit TDBCheckBox(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDBCheckBox"); }
  QString ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const QString &AValue);
  QString ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const QString &AValue);
  void DoExit() override;

protected:
  void nextCheckState() override;
  TFieldBinding FBinding{this};

private:
  QString FValueChecked = QStringLiteral("True");
  QString FValueUnchecked = QStringLiteral("False");
};

// A data-aware radio group: the field holds the value of the checked item, its line of
// Values (the item's caption when Values has no such line).
class TDBRadioGroup : public TRadioGroup {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QStringList Values READ ValuesList WRITE SetValuesList)
  DB_CONTROL_STEPS
public:
  explicit TDBRadioGroup(TComponent *AOwner = nullptr);
  ~TDBRadioGroup() override;
  QString ClassName() const override { return QStringLiteral("TDBRadioGroup"); }
  TStringList &Values() { return FValues; }
  QStringList ValuesList() const { return FValues.ToStringList(); }
  void SetValuesList(const QStringList &AValues) { FValues.Assign(AValues); }
  // The value of the checked item ("" with none); setting it checks the item of the value.
  QString Value() const { return FValue; }
  void SetValue(const QString &AValue);

protected:
  bool CanModify() override;
  void Click() override;
  TFieldBinding FBinding{this};

private:
  QString ButtonValue(int AIndex) const;
  TStringList FValues;
  QString FValue;
  bool FInClick = false;
};
