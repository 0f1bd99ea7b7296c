#pragma once
// The standard controls: label, edit, button, check box, radio button, group box, combo
// box, memo and list box, each a Qt widget with the Delphi names the forms use. Events
// fired from Qt signals run through CallGuarded (exceptions reach Application->OnException,
// EAbort is silent).
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

class TAction;
class TImageList;


class TLabel : public QLabel, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
  explicit TLabel(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TLabel"); }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  bool WordWrap() const { return wordWrap(); }
  void SetWordWrap(bool AValue) { setWordWrap(AValue); }
  // Sizes the label to its text on every caption change (on by default, as Delphi).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  void SetAlignment(TAlignment AValue);
  // With ShowAccelChar off the caption is shown as it stands ("&" included).
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool AValue);
  // The control that the label's accelerator focuses.
  void SetFocusControl(TControl *AControl);

private:
  // The size of the caption, as adjustSize gives it.
  void AutoSizeToText();
  QString FCaption;
  bool FAutoSize = true;
  bool FShowAccelChar = true;
};

class TEdit : public QLineEdit, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
public:
  explicit TEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TEdit"); }
  QString Text() const { return text(); }
  // An unchanged text is not set again (the caret and the selection stay).
  void SetText(const QString &AValue) {
    if (AValue != text())
      setText(AValue);
  }
  QString TextHint() const { return placeholderText(); }
  void SetTextHint(const QString &AValue) { setPlaceholderText(AValue); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool AValue) { setReadOnly(AValue); }
  // 0: no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue);
  // A character shown in place of each typed one (0: the text itself).
  void SetPasswordChar(QChar AValue);
  void SelectAll() { selectAll(); }
  // Entering the edit otherwise than by a mouse click selects its whole text (on by default).
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool AValue) { FAutoSelect = AValue; }

  // The clipboard commands (Ctrl+V, Shift+Insert, Ctrl+X, Shift+Delete and the input menu
  // come here): a descendant that must see them overrides these.
  virtual void PasteFromClipboard();
  virtual void CutToClipboard();

  TNotifyEvent OnChange;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
  void focusInEvent(QFocusEvent *AEvent) override;
  // The key steps: KeyDown sees every key with a virtual key code, then KeyPress every key
  // that makes one character (Backspace 8, Enter 13 and Esc 27 included). They fire OnKeyDown
  // and OnKeyPress; a descendant that filters keys overrides them and calls the inherited
  // step first. Key 0, or a null character, drops the key; a changed character is typed in
  // its place.
  virtual void KeyDown(WORD &Key, TShiftState Shift);
  virtual void KeyPress(QChar &Key);
  // The edit's own handling of a key that passed both steps (carrying the character that
  // KeyPress left).
  virtual void EditKey(QKeyEvent *AEvent);

private:
  int FMaxLength = 0;
  bool FAutoSelect = true;
};

class TButton : public QPushButton, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
  Q_PROPERTY(bool Default READ Default WRITE SetDefault)
  Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
public:
  explicit TButton(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TButton"); }
  QString Caption() const { return text(); }
  void SetCaption(const QString &AValue) { setText(AValue); }
  // Clicking sets the form's ModalResult to this (when not mrNone), which closes a modal form.
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int AValue) { FModalResult = AValue; }
  // Enter on the form clicks the default button, Esc the cancel button.
  bool Default() const { return FDefault; }
  void SetDefault(bool AValue);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool AValue) { FCancel = AValue; }

  TAction *Action() const { return FAction; }
  void SetAction(TAction *AAction);

  // The button's click: the form's ModalResult, then the action or OnClick.
  virtual void Click();

  // The glyph, shown left of the caption: image ImageIndex of Images (none for -1 or
  // without a list).
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *AValue);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);

  TNotifyEvent OnClick;

private:
  void ActionChanged();
  void UpdateGlyph();
  TComponentRef<TImageList> FImages{this}; // when it goes, the glyph stays as shown
  int FImageIndex = -1;
  int FModalResult = 0;
  bool FDefault = false;
  bool FCancel = false;
  TComponentRef<TAction> FAction{this};
  QMetaObject::Connection FActionLink;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public QCheckBox, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
  explicit TCheckBox(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TCheckBox"); }
  QString Caption() const { return text(); }
  void SetCaption(const QString &AValue) { setText(AValue); }
  bool Checked() const { return isChecked(); }
  void SetChecked(bool AValue) { setChecked(AValue); }
  TCheckBoxState State() const;
  void SetState(TCheckBoxState AValue);
  // Fires when the check changes (also from code, as Delphi).
  TNotifyEvent OnClick;
};

class TRadioButton : public QRadioButton, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
  explicit TRadioButton(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TRadioButton"); }
  QString Caption() const { return text(); }
  void SetCaption(const QString &AValue) { setText(AValue); }
  bool Checked() const { return isChecked(); }
  void SetChecked(bool AValue) { setChecked(AValue); }
  TNotifyEvent OnClick;
};

class TGroupBox : public QGroupBox, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
  explicit TGroupBox(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGroupBox"); }
  QString Caption() const { return title(); }
  void SetCaption(const QString &AValue) { setTitle(AValue); }
  // On: the parent's background shows through (the box paints none of its own).
  bool ParentBackground() const { return !autoFillBackground(); }
  void SetParentBackground(bool AValue) { setAutoFillBackground(!AValue); }
};

// The lines of a combo box or list box as a TStrings (objects kept per line).
class TWidgetStrings : public TStrings {
public:
  explicit TWidgetStrings(QComboBox *ACombo) : FCombo(ACombo) {}
  explicit TWidgetStrings(QListWidget *AList) : FList(AList) {}
  int Count() const override;
  QString Get(int Index) const override;
  void Put(int Index, const QString &S) override;
  TObject *GetObject(int Index) const override;
  void PutObject(int Index, TObject *AObject) override;
  void Insert(int Index, const QString &S) override;
  void Delete(int Index) override;
  void Clear() override;

private:
  void Check(int Index, bool AInsert = false) const;
  QComboBox *FCombo = nullptr;
  QListWidget *FList = nullptr;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public QComboBox, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(int Style READ StyleInt WRITE SetStyleInt)
  Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)
public:
  explicit TComboBox(TComponent *AOwner = nullptr);
  // A box made in the given style from the start: a list-only one makes no line edit and
  // completer to drop when its style is set after the construction.
  TComboBox(TComponent *AOwner, TComboBoxStyle AStyle);
  QString ClassName() const override { return QStringLiteral("TComboBox"); }
  TStrings &Items() { return FItems; }
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int AValue) { setCurrentIndex(AValue); }
  QString Text() const { return currentText(); }
  void SetText(const QString &AValue);
  // csDropDown: the text can be edited; csDropDownList: a choice from the list only.
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle AValue);
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int AValue) { setMaxVisibleItems(AValue); }
  bool DroppedDown() const;
  void SetDroppedDown(bool AValue);
  // The least width of the drop-down list in pixels (0: as wide as the box).
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int AValue);

  // The user changed the choice or the text.
  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  void showPopup() override;
  void hidePopup() override;

private:
  int StyleInt() const { return FStyle; }
  void SetStyleInt(int A) { SetStyle(static_cast<TComboBoxStyle>(A)); }
  // The user's typing in the line edit (made anew whenever the box becomes editable) fires
  // OnChange.
  void WatchLineEdit();
  TWidgetStrings FItems;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownWidth = 0;
  // The list has been dropped down at least once (before that it is not visible, and
  // asking Qt's view would make the list for nothing).
  bool FListeGosterildi = false;
};

class TMemo : public QPlainTextEdit, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
  Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)
  Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
public:
  explicit TMemo(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TMemo"); }
  // The lines joined by CR LF.
  QString Text() const;
  void SetText(const QString &AValue);
  // The lines as a list (a copy: SetLines writes them back).
  QStringList Lines() const;
  void SetLines(const QStringList &ALines);
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool AValue) { setReadOnly(AValue); }
  bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
  void SetWordWrap(bool AValue) { setLineWrapMode(AValue ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool AValue) { FWantReturns = AValue; }
  // Tab types a tab character instead of moving to the next control (off by default).
  bool WantTabs() const { return !tabChangesFocus(); }
  void SetWantTabs(bool AValue) { setTabChangesFocus(!AValue); }
  // The most characters the user can type (0: no limit); a text set in code is not cut.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue) { FMaxLength = AValue < 0 ? 0 : AValue; }
  // The clipboard commands (keys and the input menu), as for TEdit.
  virtual void PasteFromClipboard();
  virtual void CutToClipboard();
  TNotifyEvent OnChange;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;

private:
  bool FWantReturns = true;
  int FMaxLength = 0;
};

class TListBox : public QListWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
public:
  explicit TListBox(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TListBox"); }
  TStrings &Items() { return FItems; }
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int AValue) { setCurrentRow(AValue); }
  int Count() const { return count(); }
  bool Selected(int AIndex) const;
  void SetSelected(int AIndex, bool AValue);
  void SetMultiSelect(bool AValue);
  // The height of every line in pixels (0: the font's own line height).
  int ItemHeight() const;
  void SetItemHeight(int AValue);
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

private:
  TWidgetStrings FItems;
  int FItemHeight = 0;
};
