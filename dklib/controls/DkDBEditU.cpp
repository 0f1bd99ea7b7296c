/*
 * Connects edits and combo boxes to dataset fields through a data link that calls back into the
 * control. DataChange brings the field's value to the screen and UpdateData carries the control's
 * value to the field. Since showing a value also raises change signals, the time edit and the
 * database combo box hold a showing flag meanwhile, and the choice edit takes its link's handler
 * away while it writes. A change has to find the dataset in edit state, so the edits ask for that
 * before they alter their text.
 */
#include "dklib/controls/DkDBEditU.h"

#include "dklib/core/general/FileSearchU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <QScopedValueRollback>

#include <algorithm>
#include <optional>

using namespace DkDBEdit;

namespace {

const QString AuthorName = QStringLiteral("Dolmatek Yazılım");

QString Tanim(const QString &AFirstLine, const QString &ADate) {
  return AFirstLine + QLatin1Char('\n') + AuthorName + QLatin1Char('\n') + ADate;
}

// The shared "OPENDIR" glyph; a destroyed button lets it go and the next use loads it again.
std::optional<QPixmap> &SharedOpenDir() {
  // Starts empty; the optional tells "not loaded" from a loaded pixmap, so a reset is enough to
  // force a new load.
  static std::optional<QPixmap> P;
  return P;
}

// The translator gives a data-aware button edit's button its hint.
const bool BtnEditHintRegistered = [] {
  // Runs while this constant is initialised, so no other code has to make the registration. With
  // TurkceOnly set, the handler reports success and leaves the hint as it is.
  TTrsClassHandler H;
  H.Translate = [](TComponent *C, const TTrsContext &Ctx) {
    if (Ctx.TurkceOnly)
      return true;
    if (auto *E = dynamic_cast<TDkDBBtnEdit *>(C))
      Ctx.Translator->TranslateStrProp(E->DkWinButton(), QStringLiteral("Hint"), Ctx.Recorder);
    return true;
  };
  TFileSearch::RegisterClassHandler(QStringLiteral("TDkDBBtnEdit"), H);
  return true;
}();

} // namespace

QPixmap DkOpenDirBitmap() {
  // Resources linked in from a static library have to be initialised by name, or the path below
  // may find nothing. Repeating the call does no harm.
  Q_INIT_RESOURCE(DkControls);
  if (!SharedOpenDir())
    SharedOpenDir() = QPixmap(QStringLiteral(":/dklib/controls/OPENDIR.xpm"));
  return *SharedOpenDir();
}

// --- TDkEditButton.

TDkEditButton::TDkEditButton(TComponent *AOwner) : TsBitBtnDK(AOwner) {
  SetName(QStringLiteral("EditButton"));
  SetCaption(QString());
}

TDkEditButton::~TDkEditButton() { SharedOpenDir().reset(); }

// Only the default kind loads a picture; switching to the custom kind records the choice and keeps
// the present glyph.
void TDkEditButton::SetGlyphKind(TGlyphKind AValue) {
  FGlyphKind = AValue;
  if (AValue == gkDefault) {
    SetGlyph(DkOpenDirBitmap());
    update();
  }
}

// --- TDkDBCustomEdit.

TDkDBCustomEdit::TDkDBCustomEdit(TComponent *AOwner) : TDBEdit(AOwner) {
  FButton = new TDkEditButton(this);
  FButton->SetParent(this);
  FButton->SetVisible(true);
  FButton->SetWidth(FButtonWidth);
  QPalette Pal = FButton->palette();
  // Takes the application's button colour, so a colour given to the edit does not spread to the
  // button inside it.
  Pal.setColor(QPalette::Button, QApplication::palette().color(QPalette::Button));
  FButton->setPalette(Pal);
  // A click on the button leaves the keyboard focus where it was.
  FButton->setFocusPolicy(Qt::NoFocus);
  // Without its own cursor the button would inherit the text cursor of the edit around it.
  FButton->setCursor(Qt::ArrowCursor);
  FButton->OnClick = [this](TObject *) { ButtonClicked(); };
  UpdateFormatRect();
}

TDkDBCustomEdit::~TDkDBCustomEdit() {
  Destroying();
  delete FButton;
  FButton = nullptr;
}

void TDkDBCustomEdit::SetButtonWidth(int AValue) {
  // Visibility is set before UpdateFormatRect reads it: a width of 1 or 0 hides the button and
  // gives the text the full width back.
  FButton->SetVisible(AValue > 1);
  FButtonWidth = AValue;
  FButton->SetWidth(AValue);
  UpdateFormatRect();
}

void TDkDBCustomEdit::UpdateFormatRect() {
  // The button stands at the right end; typed text ends where it begins.
  const int W = FButton && FButton->Visible() ? FButtonWidth : 0;
  // The right margin equals the button's width. In an edit 200 wide with a 21 wide button, the
  // button starts at x = 179 and the text ends there.
  setTextMargins(0, 0, W, 0);
  if (FButton && W > 0)
    FButton->SetBounds(width() - W, 0, W, height());
}

void TDkDBCustomEdit::resizeEvent(QResizeEvent *AEvent) {
  TDBEdit::resizeEvent(AEvent);
  UpdateFormatRect();
}

void TDkDBCustomEdit::PasteFromClipboard() {
  // A read-only edit pastes the platform's way, and so does a masked one (a date: the mask
  // types the clipboard's characters).
  if (ReadOnly() || IsMasked()) {
    TDBEdit::PasteFromClipboard();
    return;
  }
  // With a field, the dataset must accept edit state before the text changes; if it refuses,
  // nothing is pasted. Without a field the paste goes on as in a plain edit.
  if (Field() && !FBinding.Edit())
    return;
  const QString Clip = QApplication::clipboard()->text();
  // With no selection the length is 0 at the caret, so the clipboard text is inserted instead of
  // replacing anything.
  const int SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
  const int SelLength = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  int Caret = 0;
  const QString NewText = DkEdit::PasteText(text(), SelStart, SelLength, Clip, Caret);
  if (!TakesText(NewText))
    return;
  // setText moves the caret to the end, so the caret is placed afterwards.
  setText(NewText);
  setCursorPosition(Caret);
}

void TDkDBCustomEdit::KeyPress(QChar &Key) {
  TDBEdit::KeyPress(Key);
  // Enter is used up here, but only after the base class has seen it.
  if (Key == QChar(13))
    Key = QChar();
}

// --- TDkDBBtnEdit.

TDkDBBtnEdit::TDkDBBtnEdit(TComponent *AOwner) : TDkDBCustomEdit(AOwner) {}

TDkDBBtnEdit::~TDkDBBtnEdit() { OnBtnClick = nullptr; }

QString TDkDBBtnEdit::GetTanim() const {
  return Tanim(QStringLiteral("Dolmatek TDkDBBtnEdit"), QStringLiteral("02.08.2004"));
}

void TDkDBBtnEdit::ButtonClicked() {
  if (OnBtnClick)
    OnBtnClick(this);
}

// --- TDkDBTimeEdit.

TDkDBTimeEdit::TDkDBTimeEdit(TComponent *AOwner) : TDkTimeEdit(AOwner) {
  FBinding.Bind([this] { DataChange(); }, [this] { EditingChange(); }, [this] { UpdateData(); });
  // Starts read-only; EditingChange lifts this when the dataset enters edit state.
  setReadOnly(true);
  // Typed changes mark the link as modified. The flag leaves out changes made by DataChange,
  // otherwise merely moving to another record would count as an edit.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!FShowing)
      FBinding.Link().Modify();
  });
}

void TDkDBTimeEdit::WndProc(TMessage &Message) {
  if (Message.Msg == CM_GETDATALINK) {
    Message.Result = reinterpret_cast<LRESULT>(&FBinding.Link());
    return;
  }
  TDkTimeEdit::WndProc(Message);
}

void TDkDBTimeEdit::DataChange() {
  // The rollback resets the flag even if reading the field throws.
  const QScopedValueRollback<bool> Showing(FShowing, true);
  TField *F = FBinding.Field();
  // A time of day is a fraction below 1, so 1.0 is free to mean "no time"; UpdateData tests for
  // the same number.
  SetTime(F && !F->IsNull() ? F->AsDateTime() : 1.0);
}

void TDkDBTimeEdit::EditingChange() { setReadOnly(!FBinding.Link().Editing()); }

void TDkDBTimeEdit::UpdateData() {
  ValidateEdit();
  TField *F = FBinding.Field();
  if (!F)
    return;
  const QString T = Text();
  const bool HasDigit = std::any_of(T.cbegin(), T.cend(), [](QChar C) { return C.isDigit(); });
  // The whole part of the stored value is kept and the fraction replaced: 45000.25 with an entry
  // of 12:00 (0.5) becomes 45000.5. A null field starts from day 0. An entry without digits, or
  // the "no time" mark, makes the field null.
  if (HasDigit && Time() != 1.0)
    F->SetAsDateTime(DateOf(F->IsNull() ? 0.0 : F->AsDateTime()) + Time());
  else
    F->Clear();
}

void TDkDBTimeEdit::KeyDown(WORD &Key, TShiftState Shift) {
  TDkTimeEdit::KeyDown(Key, Shift);
  if ((Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift))) && !ReadOnly())
    FBinding.Link().Edit();
}

void TDkDBTimeEdit::KeyPress(QChar &Key) {
  // Codes 8, 22 and 24 are Backspace, Ctrl+V and Ctrl+X, which change the text just as digits do.
  const ushort C = Key.unicode();
  if (C == 8 || C == 22 || C == 24 || Key.isDigit()) {
    FBinding.Link().Edit();
  } else if ((Key == QLatin1Char('T') || Key == QLatin1Char('t')) && DataSource() &&
             DataSource()->DataSet()) {
    // The current date and time, straight into the field.
    FBinding.Link().Edit();
    // Goes past UpdateData, so the date is replaced along with the time. The key is then cleared
    // so that the letter is not typed.
    DataSource()->DataSet()->FieldByName(DataField())->SetAsDateTime(Now());
    Key = QChar();
    return;
  }
  TDkTimeEdit::KeyPress(Key);
}

void TDkDBTimeEdit::PasteFromClipboard() {
  // Edit state comes first because the edit is read-only until EditingChange has run.
  FBinding.Link().Edit();
  TDkTimeEdit::PasteFromClipboard();
}

void TDkDBTimeEdit::CutToClipboard() {
  FBinding.Link().Edit();
  TDkTimeEdit::CutToClipboard();
}

void TDkDBTimeEdit::DoExit() {
  // The text is put in order before the write below, which has UpdateData read it.
  NormalizeText();
  FBinding.WriteOnExit([this] { selectAll(); });
  TsMaskEdit::DoExit();
}

// --- TDkDBComboEdit.

TDkDBComboEdit::TDkDBComboEdit(TComponent *AOwner) : TDkComboEditBase(AOwner) {
  FBinding.Bind([this] { DataChange(); }, [this] { EditingChange(); }, [this] { UpdateData(); });
}

QString TDkDBComboEdit::GetTanim() const {
  return Tanim(QStringLiteral("Dolmatek TDkDBComboEdit"), QStringLiteral("24.03.2012"));
}

void TDkDBComboEdit::WndProc(TMessage &Message) {
  if (Message.Msg == CM_GETDATALINK) {
    Message.Result = reinterpret_cast<LRESULT>(&FBinding.Link());
    return;
  }
  TDkComboEditBase::WndProc(Message);
}

void TDkDBComboEdit::DataChange() {
  TField *F = FBinding.Field();
  if (!F)
    return;
  const QString V = F->AsString();
  const int I = DK_Values().IndexOf(V);
  // Values and items are matched by index. With values "1", "2" and items "Oda", "Kat", a stored
  // "2" shows "Kat"; a stored "9", or a value with no item beside it, shows as itself.
  SetShownValue(V, I >= 0 && I < DK_Items().Count() ? DK_Items().Get(I) : V);
}

// The edit state changes nothing on screen here; BeforeValueChange asks for it when a choice is
// made.
void TDkDBComboEdit::EditingChange() {}

void TDkDBComboEdit::UpdateData() {
  TField *F = FBinding.Field();
  if (!F)
    return;
  const QString V = DK_GetValue();
  // A blank choice is stored as null, not as an empty string.
  if (!V.trimmed().isEmpty())
    F->SetAsString(V);
  else
    F->Clear();
}

// Only a choice from the popup list opens the record for editing; a change from another sender
// leaves the dataset alone.
void TDkDBComboEdit::BeforeValueChange(TObject *ASender) {
  if (ASender == static_cast<TObject *>(PopupList()))
    FBinding.Link().Edit();
}

void TDkDBComboEdit::AfterValueChange(TObject *ASender) {
  TDataSet *D = FBinding.Link().DataSet();
  if (ASender == static_cast<TObject *>(PopupList()) && D && D->Active()) {
    // The field takes the choice at once; its change is not shown back.
    TFieldDataLink &L = FBinding.Link();
    auto Saved = std::move(L.OnDataChange);
    L.OnDataChange = nullptr;
    try {
      L.Modify();
      L.UpdateRecord();
    } catch (...) {
      // The handler goes back on the failing path too; if it were lost, the control would stop
      // following its field.
      L.OnDataChange = std::move(Saved);
      throw;
    }
    L.OnDataChange = std::move(Saved);
  }
  TDkComboEditBase::AfterValueChange(ASender);
}

void TDkDBComboEdit::DoExit() {
  TDkComboEditBase::DoExit();
  FBinding.WriteOnExit([this] { selectAll(); });
}

// --- TDkDBComboBox.

TDkDBComboBox::TDkDBComboBox(TComponent *AOwner) : TDkDBComboBox(AOwner, csDropDown) {}

TDkDBComboBox::TDkDBComboBox(TComponent *AOwner, TComboBoxStyle AStyle)
    : TDBComboBox(AOwner, AStyle), FValues(std::make_unique<TStringList>()) {}

TDkDBComboBox::~TDkDBComboBox() {
  Destroying();
  // The handler captures this object, so it is dropped before the list itself goes.
  FValues->OnChange = nullptr;
}

QString TDkDBComboBox::About() const { return AuthorName; }

// Values are found by item index, which typed text does not have, hence the list style. Switching
// the option off keeps that style.
void TDkDBComboBox::SetEnableValues(bool AValue) {
  FEnableValues = AValue;
  if (AValue)
    SetStyle(csDropDownList);
}

void TDkDBComboBox::SetOutItemControl(bool AValue) {
  FOutItemControl = AValue;
  update();
}

void TDkDBComboBox::SetItemIndex(int AValue) {
  if (FSetChange)
    TDBComboBox::SetItemIndex(AValue);
}

// A field shown while drawing is off updates the value but not the index, so call RefreshData
// after switching it on again.
void TDkDBComboBox::SetRedraw(bool AValue) {
  setUpdatesEnabled(AValue);
  FSetChange = AValue;
}

void TDkDBComboBox::Loaded() {
  TDBComboBox::Loaded();
  // Binding happens once and not in the designer. Until then DataChange and UpdateData pass to the
  // base class.
  if (ComponentState().Contains(csDesigning) || FBound)
    return;
  FBound = true;
  // Set only now, so values filled in during loading do not refresh the control line by line.
  FValues->OnChange = [this](TObject *) { DataChange(); };
  // A change of the selection, and of the text for the editable styles, writes the field.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
    if (!FShowing)
      CallGuarded(this, [this] { WriteField(); });
  });
  // This signal also fires when the program sets the text, so the flag is what stops a shown
  // record from being written back. The list style is left to the signal above.
  connect(this, &QComboBox::editTextChanged, this, [this] {
    if (!FShowing && Style() != csDropDownList)
      CallGuarded(this, [this] { WriteField(); });
  });
  DataChange();
}

void TDkDBComboBox::RefreshData() { DataChange(); }

// The same list serves both directions. With values "1", "2" behind items "Oda", "Kat", a field of
// "2" selects index 1, and ChosenValue turns index 1 back into "2".
const TStrings &TDkDBComboBox::LookupList() {
  return FEnableValues ? static_cast<const TStrings &>(*FValues) : Items();
}

void TDkDBComboBox::DataChange() {
  if (!FBound) {
    TDBComboBox::DataChange();
    return;
  }
  // 1. Nothing while the list is open.
  if (DroppedDown())
    return;
  TField *F = Field();
  TDataSet *D = DataLink()->DataSet();
  if (F && D && D->Active())
    ShowValue(F->DisplayText());
  else if (ComponentState().Contains(csDesigning))
    ShowValue(Name());
  else if (D && D->Active())
    DataLink()->UpdateRecord();
}

void TDkDBComboBox::UpdateData() {
  if (!FBound) {
    TDBComboBox::UpdateData();
    return;
  }
  if (TField *F = Field())
    F->SetAsString(ChosenValue());
}

void TDkDBComboBox::ShowValue(const QString &AText) {
  FShowing = true;
  // 1./2. The item of the value for a drop-down list, the text for the other styles.
  if (Style() == csDropDownList) {
    const TStrings &L = LookupList();
    int I = L.IndexOf(AText);
    if (I < 0 && AText.isEmpty())
      for (int J = 0; J < L.Count() && I < 0; ++J)
        if (L.Get(J).isEmpty())
          I = J;
    // A match beyond the last item cannot be selected, so it counts as not in the list.
    if (I < 0 || I >= Items().Count())
      I = -1;
    SetItemIndex(I);
  } else if (lineEdit()) {
    ShowControlText(lineEdit(), AText);
  } else {
    SetText(AText);
  }
  FShowing = false;
  // 3. The colour of an out-of-list value; the form may change both.
  FValue = AText;
  // Set afresh for each value, so a colour the handler chose for one record does not carry over to
  // the next.
  FColor = FOutItemColor;
  if (OutValueControl)
    OutValueControl(FValue, FColor);
  // 4. The face is drawn again.
  update();
}

QString TDkDBComboBox::ChosenValue() const {
  // With nothing selected, or an item that has no line in the list, the visible text is the value.
  if (Style() == csDropDownList && ItemIndex() >= 0) {
    const TStrings &L = const_cast<TDkDBComboBox *>(this)->LookupList();
    if (ItemIndex() < L.Count())
      return L.Get(ItemIndex());
  }
  return Text();
}

void TDkDBComboBox::WriteField() {
  TField *F = Field();
  if (!F)
    throw EDatabaseError(QStringLiteral("%1: no field is bound").arg(Name()));
  TDataSet *D = F->DataSet();
  // No edit is started here: outside edit or insert state the field stays as it is, yet
  // OnDataChange below still fires.
  if (!F->ReadOnly && D && (D->State() == dsEdit || D->State() == dsInsert)) {
    const QString V = ChosenValue();
    F->SetAsString(V);
    if (Style() != csDropDownList)
      FValue = V;
  }
  if (OnDataChange)
    OnDataChange(this);
}

void TDkDBComboBox::paintEvent(QPaintEvent *AEvent) {
  // Own drawing applies only while the list is closed, the option is on, and either no item is
  // selected or the value is blank.
  if (!(!DroppedDown() && FOutItemControl && (ItemIndex() < 0 || FValue.trimmed().isEmpty()))) {
    TDBComboBox::paintEvent(AEvent);
    return;
  }
  // The stored value itself over the empty face, in its colour.
  QStylePainter P(this);
  QStyleOptionComboBox Opt;
  initStyleOption(&Opt);
  Opt.currentText.clear();
  P.drawComplexControl(QStyle::CC_ComboBox, Opt);
  QRect R = style()->subControlRect(QStyle::CC_ComboBox, &Opt, QStyle::SC_ComboBoxEditField, this);
  R.adjust(2, 0, -2, 0);
  P.setPen(FColor);
  QString T = FValue;
  // Tabs become eight spaces because the drawing call below does not ask for tab expansion.
  T.replace(QLatin1Char('\t'), QStringLiteral("        "));
  P.drawText(R, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, T);
}

// --- TDkLangComboBox.

TDkLangComboBox::TDkLangComboBox(TComponent *AOwner)
    : TComboBox(AOwner), FFieldList(std::make_unique<TStringList>()) {}

TDkLangComboBox::~TDkLangComboBox() = default;

QString TDkLangComboBox::GetTanim() const {
  return Tanim(QStringLiteral("Dolmatek TDkLangCombo"), QStringLiteral("29.06.2005"));
}

QString TDkLangComboBox::GetValue() const {
  const int I = ItemIndex();
  // Lines are matched to items by index, so FieldList must hold a line for every item that can be
  // selected.
  return I >= 0 ? FFieldList->Get(I) : QString();
}
