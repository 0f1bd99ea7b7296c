/*
 * Ties visual controls to the current record of a dataset. A data link reports changes of the
 * record or its state; the controls answer in DataChange, which shows the field, and
 * EditingChange, which locks or unlocks typing where the control needs it. In the other direction
 * a key, click or paste first asks TFieldBinding::Edit() to put the record into edit state,
 * Modify() then marks the link, and UpdateData carries the control's value into the field, at the
 * latest when the focus leaves through WriteOnExit. Starting an edit can show the record again, so
 * code that calls Edit() must keep or reread the user's text around that call. The navigator holds
 * no field: it works out its buttons from the dataset's state and turns clicks into dataset calls.
 */
#include "platform/ui/DBCtrls.h"

#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ControlCaption.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTextCursor>

#include <algorithm>
#include <iterator>

namespace {

// The glyph of a button without an image.
const char *const DefaultGlyphs[NavButtonCount] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✕", "↻"};

// Indexed by TNavigateBtn like the glyphs above and the Enabled table in UpdateButtons; the three
// must keep the same order.
const char *const DefaultHints[NavButtonCount] = {"İlk kayıt",      "Önceki kayıt", "Sonraki kayıt", "Son kayıt",
                                                  "Kayıt ekle",     "Kaydı sil",    "Kaydı düzenle", "Kaydet",
                                                  "Değişikliklerden vazgeç", "Yenile"};

// Lets the methods that take a button number ignore one out of range: reading gives nothing,
// writing does nothing.
bool ValidIndex(int AIndex) { return AIndex >= 0 && AIndex < NavButtonCount; }

} // namespace

// --- TNavButton.

TNavButton::TNavButton(TDBNavigator *ANavigator, TNavigateBtn AIndex)
    : QToolButton(nullptr), TControl(ANavigator, this), FNavigator(ANavigator), FIndex(AIndex) {
  setAutoRaise(false);
  // A click leaves the focus where it is, so the control being edited does not run its exit step
  // just because a button was pressed.
  setFocusPolicy(Qt::NoFocus);
  SetShowHint(true);
  SetHint(QString::fromUtf8(DefaultHints[AIndex]));
  // The dataset calls and the handlers behind a click may raise; Guarded keeps that out of Qt's
  // signal delivery.
  connect(this, &QToolButton::clicked, this, [this] { Guarded([&] { Click(); }); });
}

void TNavButton::SetCaption(const QString &AValue) {
  FCaption = AValue;
  UpdateShown();
}

// A button with its own OnClick replaces the navigator's action entirely: BtnClick is then not
// run, and with it neither BeforeAction nor the navigator's OnClick.
void TNavButton::Click() {
  if (!isEnabled())
    return;
  if (OnClick)
    OnClick(this);
  else
    FNavigator->BtnClick(FIndex);
}

// Picks one of three looks: the caption (beside the icon if there is one) when the navigator shows
// captions and this button has one, else the icon alone, else the default glyph. It reads the
// icon, the caption and ShowCaptions(), so it has to run after a change of any of them.
void TNavButton::UpdateShown() {
  const bool HasIcon = !icon().isNull();
  if (FNavigator->ShowCaptions() && !FCaption.isEmpty()) {
    setText(FCaption);
    setToolButtonStyle(HasIcon ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
  } else if (HasIcon) {
    setText(FCaption);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
  } else {
    setText(QString::fromUtf8(DefaultGlyphs[FIndex]));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
}

// --- TDBNavigator.

class TDBNavigator::TNavDataLink : public TDataLink {
public:
  explicit TNavDataLink(TDBNavigator *ANavigator) : FNavigator(ANavigator) {}

protected:
  // Each notification recomputes all the buttons from the dataset's present state, so it does not
  // matter which one arrives or in what order.
  void ActiveChanged() override { FNavigator->UpdateButtons(); }
  void EditingChanged() override { FNavigator->UpdateButtons(); }
  void DataSetChanged() override { FNavigator->UpdateButtons(); }
  void RecordChanged(TField *) override { FNavigator->UpdateButtons(); }

private:
  TDBNavigator *FNavigator;
};

TDBNavigator::TDBNavigator(TComponent *AOwner)
    : QFrame(nullptr), TControl(AOwner, this), FDataLink(std::make_unique<TNavDataLink>(this)) {
  // The constructor argument makes the navigator the owner of the button as a component; SetParent
  // puts its widget inside the navigator's.
  for (int I = 0; I < NavButtonCount; ++I) {
    FButtons[I] = new TNavButton(this, static_cast<TNavigateBtn>(I));
    FButtons[I]->SetParent(this);
  }
  // The size comes before ArrangeButtons, which shares it out: 240 pixels without a frame give ten
  // buttons of 24 each.
  resize(240, 25);
  UpdateImages();
  ArrangeButtons();
  UpdateButtons();
}

TDBNavigator::~TDBNavigator() {
  // The link goes first: the buttons it updates are freed with the navigator's components.
  FDataLink.reset();
}

TDataSource *TDBNavigator::DataSource() const { return FDataLink->DataSource(); }

void TDBNavigator::SetDataSource(TDataSource *AValue) {
  // The buttons are recomputed below as well, so they fit the new source whatever the link reports
  // about the change.
  FDataLink->SetDataSource(AValue);
  UpdateButtons();
}

TNavButton *TDBNavigator::Buttons(int AIndex) const { return ValidIndex(AIndex) ? FButtons[AIndex] : nullptr; }

void TDBNavigator::SetVisibleButtons(TNavButtonSet AValue) {
  FVisibleButtons = AValue & nbAllButtons;
  for (int I = 0; I < NavButtonCount; ++I)
    FButtons[I]->SetVisible((FVisibleButtons & (1u << I)) != 0);
  ArrangeButtons();
}

void TDBNavigator::SetShowCaptions(bool AValue) {
  if (AValue == FShowCaptions)
    return;
  FShowCaptions = AValue;
  for (TNavButton *B : FButtons)
    B->UpdateShown();
}

QString TDBNavigator::ButtonCaption(int AIndex) const {
  return ValidIndex(AIndex) ? FButtons[AIndex]->Caption() : QString();
}

void TDBNavigator::SetButtonCaption(int AIndex, const QString &ACaption) {
  if (ValidIndex(AIndex))
    FButtons[AIndex]->SetCaption(ACaption);
}

void TDBNavigator::SetImages(TImageList *AValue) {
  FImages = AValue;
  UpdateImages();
}

void TDBNavigator::SetFirstImageIndex(int AValue) {
  FFirstImageIndex = AValue;
  UpdateImages();
}

void TDBNavigator::UpdateImages() {
  for (int I = 0; I < NavButtonCount; ++I) {
    const int Index = FFirstImageIndex + I;
    // The list gives no icon for an index past its end.
    FButtons[I]->setIcon(FImages && FFirstImageIndex >= 0 ? FImages->GetIcon(Index) : QIcon());
    if (FImages)
      FButtons[I]->setIconSize(QSize(FImages->Width(), FImages->Height()));
    // Runs after setIcon, since the look depends on whether the button has an icon now.
    FButtons[I]->UpdateShown();
  }
}

QStringList TDBNavigator::Hints() const {
  QStringList L;
  for (TNavButton *B : FButtons)
    L.append(B->Hint());
  return L;
}

void TDBNavigator::SetHints(const QStringList &AValue) {
  // A missing or empty entry brings back the default hint, so an empty list resets them all.
  for (int I = 0; I < NavButtonCount; ++I)
    FButtons[I]->SetHint(I < AValue.size() && !AValue[I].isEmpty() ? AValue[I] : QString::fromUtf8(DefaultHints[I]));
}

QString TDBNavigator::ButtonHint(int AIndex) const { return ValidIndex(AIndex) ? FButtons[AIndex]->Hint() : QString(); }

void TDBNavigator::SetButtonHint(int AIndex, const QString &AHint) {
  if (ValidIndex(AIndex))
    FButtons[AIndex]->SetHint(AHint);
}

void TDBNavigator::UpdateButtons() {
  // A disabled navigator disables its buttons through Qt; their own state stays by the data.
  TDataSet *D = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
  // The later conditions touch D only behind On or CanModify; this is what keeps a null D from
  // being used when the link is inactive.
  const bool On = D != nullptr;
  const bool Editing = On && FDataLink->Editing();
  const bool CanModify = On && D->CanModify();
  const bool Up = On && !D->Bof();
  const bool Down = On && !D->Eof();
  // On the first of several changeable records, not in edit state, Bof is true and Eof false:
  // first and prior are off, next, last, insert, delete, edit and refresh are on, post and cancel
  // are off. Once an edit starts, edit and refresh go off while post and cancel come on.
  const bool Enabled[NavButtonCount] = {
      Up, Up, Down, Down,                     // first, prior, next, last
      CanModify,                              // insert
      CanModify && !(D->Bof() && D->Eof()),   // delete: not on an empty dataset
      CanModify && !Editing,                  // edit
      CanModify && Editing, CanModify && Editing, // post, cancel
      On && !Editing,                         // refresh
  };
  for (int I = 0; I < NavButtonCount; ++I)
    FButtons[I]->setEnabled(Enabled[I]);
}

// Runs BeforeAction, the dataset call and OnClick in that order. An exception from one of them
// leaves the later ones undone, so a BeforeAction handler can stop the action by raising. The
// enabled state is checked in TNavButton::Click and not here.
void TDBNavigator::BtnClick(TNavigateBtn AIndex) {
  TDataSet *D = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
  if (!D || !ValidIndex(AIndex))
    return;
  if (BeforeAction)
    BeforeAction(this, AIndex);
  switch (AIndex) {
  case nbFirst:
    D->First();
    break;
  case nbPrior:
    D->Prior();
    break;
  case nbNext:
    D->Next();
    break;
  case nbLast:
    D->Last();
    break;
  case nbInsert:
    D->Insert();
    break;
  case nbDelete:
    // The question is asked only while FConfirmDelete is set; any answer but OK leaves the record
    // alone.
    if (!FConfirmDelete || MessageDlg(QStringLiteral("Kayıt silinsin mi?"), mtConfirmation, mbOKCancel, 0) == mrOk)
      D->Delete();
    break;
  case nbEdit:
    D->Edit();
    break;
  case nbPost:
    D->Post();
    break;
  case nbCancel:
    D->Cancel();
    break;
  case nbRefresh:
    D->Refresh();
    break;
  }
  // Reached after every action that did not raise, also when the user declined the deletion.
  if (OnClick)
    OnClick(this, AIndex);
}

// Shares the inner width among the buttons whose own Visible flag is set. It asks that flag and
// not whether they are on screen, so the layout also works before the navigator is shown. With no
// visible button it returns early, as the width is divided by their number.
void TDBNavigator::ArrangeButtons() {
  QList<TNavButton *> Shown;
  for (TNavButton *B : FButtons)
    if (B->Visible())
      Shown.append(B);
  if (Shown.isEmpty())
    return;
  const int Border = frameWidth();
  const int W = std::max(0, width() - 2 * Border);
  const int H = std::max(0, height() - 2 * Border);
  const int N = static_cast<int>(Shown.size());
  const int Each = W / N;
  // The pixels the division leaves over go one each to the leftmost buttons, so the row fills the
  // width exactly. At 243 pixels and ten buttons Each is 24 and Extra 3: three buttons get 25 and
  // seven get 24.
  int Extra = W % N;
  int X = Border;
  for (TNavButton *B : Shown) {
    const int BW = Each + (Extra > 0 ? 1 : 0);
    if (Extra > 0)
      --Extra;
    B->setGeometry(X, Border, BW, H);
    X += BW;
  }
}

void TDBNavigator::Resize() {
  ArrangeButtons();
  TControl::Resize();
}

void TDBNavigator::showEvent(QShowEvent *AEvent) {
  // Takes in a frame width that was set after the last layout, which need not have caused a
  // resize.
  ArrangeButtons();
  QFrame::showEvent(AEvent);
}

// --- TDBText.

TDBText::TDBText(TComponent *AOwner)
    : QLabel(nullptr), TControl(AOwner, this), FDataLink(std::make_unique<TFieldDataLink>()) {
  FDataLink->Control = this;
  FDataLink->OnDataChange = [this](TObject *) { DataChange(); };
  FDataLink->OnActiveChange = [this](TObject *) { DataChange(); };
  resize(65, 17);
}

TDBText::~TDBText() { FDataLink.reset(); }

TDataSource *TDBText::DataSource() const { return FDataLink->DataSource(); }

void TDBText::SetDataSource(TDataSource *AValue) {
  FDataLink->SetDataSource(AValue);
  DataChange();
}

QString TDBText::DataField() const { return FDataLink->FieldName(); }

void TDBText::SetDataField(const QString &AValue) {
  FDataLink->SetFieldName(AValue);
  DataChange();
}

TField *TDBText::Field() const { return FDataLink->Field(); }

// Shows the field's display text. Without a field the label is emptied only if the link is active
// or was so at the last call: a label never connected to an open dataset keeps the text it was
// given, and one whose dataset closes is cleared once.
void TDBText::DataChange() {
  const bool Active = FDataLink->Active();
  if (TField *F = Active ? FDataLink->Field() : nullptr)
    setText(F->DisplayText());
  else if (FWasActive || Active)
    setText(QString());
  FWasActive = Active;
}

// --- Texts of the data-aware controls.

namespace {

// The characters that keep their places when a text changes its form (not the separators).
bool Significant(QChar AChar) { return AChar.isLetterOrNumber(); }

} // namespace

// Carries a caret or selection position from one form of a text to another by counting the letters
// and digits before it, so added or removed separators do not shift it. From "1.234,50" to
// "1234,50", position 3 (after "1.2") has two digits before it and becomes 2. AEnd decides the
// side of a separator: position 5 (after the 4) becomes 5 as a start, before the next digit, but 4
// as an end, right after the last one. Positions at or past either end map to the ends.
int MapTextPosition(const QString &AOld, int APos, const QString &ANew, bool AEnd) {
  if (APos <= 0)
    return 0;
  if (APos >= AOld.size())
    return int(ANew.size());
  const int Before = int(std::count_if(AOld.cbegin(), AOld.cbegin() + APos, Significant));
  // An end with no letter or digit before it would never match in the loop, where Seen is raised
  // before the comparison, and would land at the end of the text.
  if (AEnd && Before == 0)
    return 0;
  int Seen = 0;
  for (int I = 0; I < ANew.size(); ++I) {
    if (!Significant(ANew.at(I)))
      continue;
    // A start goes before the next significant character, an end after the last one.
    if (!AEnd && Seen == Before)
      return I;
    if (AEnd && ++Seen == Before)
      return I + 1;
    if (!AEnd)
      ++Seen;
  }
  return int(ANew.size());
}

void ShowControlText(QLineEdit *AEdit, const QString &AText) {
  const QString Old = AEdit->text();
  // QLineEdit::setText moves the caret and drops the selection even for an equal text, so an equal
  // text is not set again.
  if (AText == Old)
    return;
  if (!AEdit->hasFocus()) {
    AEdit->setText(AText);
    return;
  }
  // Everything about the caret and the selection is read before setText, which resets both.
  const bool Selected = AEdit->hasSelectedText();
  const int Caret = AEdit->cursorPosition();
  const int Start = Selected ? AEdit->selectionStart() : Caret;
  const int End = Selected ? AEdit->selectionEnd() : Caret;
  AEdit->setText(AText);
  int NewStart, NewEnd;
  // A fully selected text stays fully selected, so the next key still replaces all of it.
  if (Selected && Start == 0 && End >= Old.size()) {
    NewStart = 0;
    NewEnd = int(AText.size());
  } else {
    NewStart = MapTextPosition(Old, Start, AText, false);
    // An end can map to before its start: with only the comma of "1.234,50" selected and "1234,50"
    // as the new text, the start becomes 5 and the end 4. The max turns this into a plain caret at
    // 5.
    NewEnd = Selected ? std::max(NewStart, MapTextPosition(Old, End, AText, true)) : NewStart;
  }
  if (NewEnd == NewStart)
    AEdit->setCursorPosition(NewStart);
  else if (Caret == Start) // selected leftwards (Shift+Home): the caret stays at the left end
    AEdit->setSelection(NewEnd, NewStart - NewEnd);
  else
    AEdit->setSelection(NewStart, NewEnd - NewStart);
}

// Finds the text a user reads as the name of a control: first a label anywhere in the window that
// has the control as its buddy, else the nearest label to its left on the same parent. Gives an
// empty string when neither exists.
QString ControlCaption(QWidget *AControl) {
  QWidget *Parent = AControl ? AControl->parentWidget() : nullptr;
  if (!Parent)
    return QString();
  const auto Clean = [](QString T) {
    // A doubled ampersand is a literal one, so it is parked as \x01 while the single shortcut
    // marks are removed. "&Ad && Soyad :" becomes "Ad & Soyad"; the second trim takes the space
    // that stood before the colon.
    T.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    T.remove(QLatin1Char('&'));
    T.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    T = T.trimmed();
    while (T.endsWith(QLatin1Char(':')))
      T.chop(1);
    return T.trimmed();
  };
  for (QLabel *L : AControl->window()->findChildren<QLabel *>())
    if (L->buddy() == AControl && !Clean(L->text()).isEmpty())
      return Clean(L->text());
  const QRect R = AControl->geometry();
  QLabel *Best = nullptr;
  int BestGap = 0;
  for (QLabel *L : Parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
    // isHidden() asks for the label's own state, so labels are found even while the window is not
    // on screen.
    if (L->isHidden() || Clean(L->text()).isEmpty())
      continue;
    const QRect G = L->geometry();
    const int Middle = G.center().y();
    // The free pixels between label and control; QRect::right() is the last pixel inside, hence
    // the -1. A label ending at 89 and a control starting at 96 give 6.
    const int Gap = R.left() - G.right() - 1;
    // The label's vertical middle must lie within the control's height, which keeps labels of
    // other rows out. An overlap of up to 4 pixels and a distance of up to 160 are accepted.
    if (Middle < R.top() || Middle > R.bottom() || Gap < -4 || Gap > 160)
      continue;
    // With equal gaps the label found first stays.
    if (!Best || Gap < BestGap) {
      Best = L;
      BestGap = Gap;
    }
  }
  return Best ? Clean(Best->text()) : QString();
}

// --- TFieldBinding.

TFieldBinding::TFieldBinding(TControl *AControl)
    : FControl(AControl), FSource(AControl, [this] {
        // The data source's destruction already let the link go; the control shows nothing.
        if (FLink.OnDataChange)
          FLink.OnDataChange(FLink.Control);
        // Without a source CanEdit() gives false, so this step locks the control again.
        if (FLink.OnEditingChange)
          FLink.OnEditingChange(FLink.Control);
      }) {
  FLink.Control = AControl;
}

// FSource watches for the destruction of the source, while the link does the data work; both must
// be given the same source. The editing step is called by hand so that the lock fits the new
// source at once.
void TFieldBinding::SetDataSource(TDataSource *AValue) {
  FSource = AValue;
  FLink.SetDataSource(AValue);
  if (FLink.OnEditingChange)
    FLink.OnEditingChange(FLink.Control);
}

// Gives no field while the link is inactive, so the controls need only one null test to cover a
// closed dataset, a missing source and a missing field.
TField *TFieldBinding::Field() const { return FLink.Active() ? FLink.Field() : nullptr; }

void TFieldBinding::SetReadOnly(bool AValue) {
  FLink.ReadOnly = AValue;
  FLink.UpdateState();
  if (FLink.OnEditingChange)
    FLink.OnEditingChange(FLink.Control);
}

// Asks whether the record can be typed into right now and starts nothing, unlike Edit().
bool TFieldBinding::CanEdit() const { return FLink.Editing() && FLink.CanModify(); }

// Must come before a user's change is let through. The answer is read back from the link after the
// request, because asking for the edit state does not yet mean having it.
bool TFieldBinding::Edit() {
  if (!FLink.CanModify())
    return false;
  FLink.Edit();
  return FLink.Editing();
}

// Writes a pending change when the focus leaves. If that raises, the text is selected, the focus
// comes back and the exception goes on, so the rest of the caller's DoExit, including the
// inherited step, is skipped. ASelect may be empty for a control without text.
void TFieldBinding::WriteOnExit(const std::function<void()> &ASelect) {
  try {
    FLink.UpdateRecord();
  } catch (...) {
    if (ASelect)
      ASelect();
    FControl->SetFocus();
    throw;
  }
}

void TFieldBinding::Bind(std::function<void()> ADataChange, std::function<void()> AEditingChange,
                         std::function<void()> AUpdateData) {
  FLink.OnDataChange = [F = std::move(ADataChange)](TObject *) { F(); };
  FLink.OnEditingChange = [F = std::move(AEditingChange)](TObject *) { F(); };
  // Only EFieldValueError is caught here; other exceptions pass unchanged.
  FLink.OnUpdateData = [this, F = std::move(AUpdateData)](TObject *) {
    try {
      F();
    } catch (const EFieldValueError &E) {
      // The field is named as the user reads it on the card.
      TField *Field = FLink.Field();
      // A display label that differs from the field name is already fit for the user. Only when
      // they are the same is a caption looked for on the form; if none is found, the original
      // error goes on as it is.
      const QString Caption =
          Field && Field->DisplayLabel() == Field->FieldName() ? ControlCaption(FControl->Widget()) : QString();
      if (Caption.isEmpty())
        throw;
      // The new error keeps the reason and changes only the name in front of it.
      throw EFieldValueError(Caption, E.Reason);
    }
  };
}

namespace {

// Keys that change a text (characters, Backspace, Ctrl+V, Ctrl+X).
bool ChangesText(QChar AKey) { return AKey.unicode() >= 32 || AKey == QChar(8) || AKey == QChar(22) || AKey == QChar(24); }

} // namespace

// Delete and Shift+Insert change the text without producing a character, so they are checked at
// key down. Edit() is reached only for these keys; other keys start no edit here. A refused key is
// set to 0.
void TFieldBinding::EditKeyDown(WORD &Key, TShiftState Shift) {
  if ((Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift))) && !Edit())
    Key = 0;
}

// Escape resets the link, selects the text and is used up. Other keys that change text pass only
// if the edit can start; one such as Ctrl+C (character 3) is not in ChangesText and passes on a
// locked record too.
void TFieldBinding::EditKeyPress(QChar &Key, QLineEdit *AEdit) {
  if (Key == QChar(27)) {
    FLink.Reset();
    // Comes after Reset, which may put another text into the edit and so drop the selection.
    AEdit->selectAll();
    Key = QChar();
  } else if (!Key.isNull() && ChangesText(Key) && !Edit()) {
    Key = QChar();
  }
}

// The link calls the control's steps.
#define BIND_DB_CONTROL_STEPS() FBinding.Bind([this] { DataChange(); }, [this] { EditingChange(); }, [this] { UpdateData(); })

// --- TDBEdit.

namespace {

// The decimals a number format shows (its first section; -1 for an exponent, which shows any).
int FormatDecimals(const QString &AFormat) {
  // Counts the 0 and # places after the point in the first section. "#,##0.00;(0.000)" gives 2,
  // since the semicolon ends the count. Quoted text is skipped, so an E inside quotes is not taken
  // for an exponent.
  QChar Quote;
  int Decimals = -1;
  for (QChar C : AFormat) {
    if (!Quote.isNull()) {
      if (C == Quote)
        Quote = QChar();
      continue;
    }
    if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
      Quote = C;
    } else if (C == QLatin1Char(';')) {
      break;
    } else if (C == QLatin1Char('E') || C == QLatin1Char('e')) {
      return -1;
    } else if (C == QLatin1Char('.')) {
      if (Decimals < 0)
        Decimals = 0;
    } else if (Decimals >= 0 && (C == QLatin1Char('0') || C == QLatin1Char('#'))) {
      ++Decimals;
    }
  }
  // A format without a point leaves Decimals at -1, which becomes 0: whole numbers only.
  return std::max(Decimals, 0);
}

} // namespace

TDBEdit::TDBEdit(TComponent *AOwner) : TsMaskEdit(AOwner) {
  BIND_DB_CONTROL_STEPS();
  // Locked until the link reports an editable record through EditingChange.
  setReadOnly(true);
  // textChanged also fires for texts set by the program, so FShowing has to separate a value being
  // shown from a real change.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!FShowing)
      FBinding.Link().Modify();
  });
}

// The stricter of the two formats counts: "0.####" for editing and "#,##0.00" for display give 2.
// The result is -1, no limit, for fields that are not floats, for dates stored as floats, and when
// neither format sets a number of places.
int TDBEdit::DecimalLimit() const {
  TField *F = FBinding.Field();
  if (!F || F->Storage() != TFieldStorage::Float || IsDateTimeType(F->DataType()))
    return -1;
  int Limit = -1;
  for (const QString *Format : {&F->EditFormat, &F->DisplayFormat})
    if (!Format->isEmpty()) {
      const int D = FormatDecimals(*Format);
      if (D >= 0 && (Limit < 0 || D < Limit))
        Limit = D;
    }
  return Limit;
}

// Counts only digits after the first decimal separator. With a comma as separator and a limit of
// 2, "12,34" passes and "12,345" does not.
bool TDBEdit::TakesText(const QString &AText) const {
  const int Limit = DecimalLimit();
  if (Limit < 0)
    return true;
  const qsizetype Sep = AText.indexOf(FormatSettings.DecimalSeparator);
  if (Sep < 0)
    return true;
  const QString After = AText.mid(Sep + 1);
  return std::count_if(After.cbegin(), After.cend(), [](QChar C) { return C.isDigit(); }) <= Limit;
}

void TDBEdit::DataChange() {
  // Stays set until the method ends, also by an exception, so the textChanged handler does not
  // mark the shown value as modified.
  const QScopedValueRollback<bool> Showing(FShowing, true);
  TField *F = FBinding.Field();
  // A date field without a display format takes the date mask; the mask goes with the field.
  const QString Mask = F && F->DataType() == ftDate && F->DisplayFormat.isEmpty() ? DateEditMask() : QString();
  // Only a mask this method set is replaced: one given by the form differs from FFieldMask and
  // stays. The mask is settled before the text, because the text's format depends on it.
  if (Mask != FFieldMask && EditMask() == FFieldMask) {
    SetEditMask(Mask);
    FFieldMask = Mask;
  }
  if (!F) {
    TsMaskEdit::SetText(QString());
    return;
  }
  // A new length limit re-places the text (and the caret): set it only when it changes.
  if (!IsMasked() &&
      (F->DataType() == ftString || F->DataType() == ftWideString || F->DataType() == ftFixedChar) &&
      MaxLength() != F->Size)
    SetMaxLength(F->Size);
  setAlignment(F->Alignment == 1 ? Qt::AlignRight : F->Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
  if (IsMasked()) {
    // The same text stays as it is (the mask keeps the caret and the selection then).
    TsMaskEdit::SetText(!FFieldMask.isEmpty()
                            ? (F->IsNull() ? QString() : FormatDateTime(DateEditFormat(), F->AsDateTime()))
                            : F->Text());
    return;
  }
  // The selection survives the dataset going into edit state at the first key, when the
  // display text gives way to the edit text.
  ShowControlText(this, FFocused && FBinding.CanEdit() ? F->Text() : F->DisplayText());
}

void TDBEdit::EditingChange() { setReadOnly(!FBinding.CanEdit()); }

void TDBEdit::UpdateData() {
  TField *F = FBinding.Field();
  if (!F)
    return;
  if (IsMasked()) {
    // Runs before the field is touched, so a text that fails the mask's check by raising leaves
    // the field as it was.
    ValidateEdit();
    const QString T = Text();
    // A mask with nothing filled in still holds its separators; without a letter or digit the
    // field becomes null.
    if (std::none_of(T.cbegin(), T.cend(), [](QChar C) { return C.isLetterOrNumber(); }))
      F->Clear();
    else
      F->SetText(T.trimmed());
    return;
  }
  // Checked again here because a text set by the program does not go through KeyPress or
  // PasteFromClipboard.
  if (!TakesText(text()))
    throw EFieldValueError(F->DisplayName(), QStringLiteral("'%1' geçerli değil; en çok %2 ondalık basamak yazılabilir")
                                                 .arg(text())
                                                 .arg(DecimalLimit()));
  F->SetText(text());
}

void TDBEdit::KeyDown(WORD &Key, TShiftState Shift) {
  // The inherited step goes first and may change Key; the edit check then works on what is left of
  // it.
  TsMaskEdit::KeyDown(Key, Shift);
  FBinding.EditKeyDown(Key, Shift);
}

void TDBEdit::KeyPress(QChar &Key) {
  TsMaskEdit::KeyPress(Key);
  FBinding.EditKeyPress(Key, this);
  // What follows concerns only real characters in an unmasked edit.
  if (Key.isNull() || Key.unicode() < 32 || IsMasked())
    return;
  // The text as the key would leave it: a number takes no more decimals than it shows.
  QString T = text();
  // Read after EditKeyPress, since starting the edit may have replaced the display text. With a
  // limit of 2 and the caret at the end of "12,34", a 5 would give "12,345" and is dropped; with
  // "34" selected it gives "12,5" and is taken.
  int Pos = cursorPosition();
  if (hasSelectedText()) {
    Pos = selectionStart();
    T.remove(Pos, selectedText().size());
  }
  T.insert(Pos, Key);
  if (!TakesText(T))
    Key = QChar();
}

void TDBEdit::PasteFromClipboard() {
  // The edit starts before the text is read, as it may change the text and the caret.
  if (!FBinding.Edit())
    return;
  if (!IsMasked()) {
    QString T = text();
    const int Pos = hasSelectedText() ? selectionStart() : cursorPosition();
    T.remove(Pos, selectedText().size());
    T.insert(Pos, QApplication::clipboard()->text());
    // A paste that would leave too many decimals is dropped whole, not shortened.
    if (!TakesText(T))
      return;
  }
  TsMaskEdit::PasteFromClipboard();
}

// On a record that cannot be changed the selection is still copied, only not removed.
void TDBEdit::CutToClipboard() {
  if (FBinding.Edit())
    TsMaskEdit::CutToClipboard();
  else
    copy();
}

void TDBEdit::DoEnter() {
  // Set before DataChange, which uses it to choose between the edit text and the display text.
  FFocused = true;
  // A modified text is not yet in the field; showing the field again would lose it.
  if (!FBinding.Link().Modified())
    DataChange();
  TsMaskEdit::DoEnter();
}

void TDBEdit::DoExit() {
  // If writing raises, FFocused stays true, which matches the focus being brought back.
  FBinding.WriteOnExit([this] { selectAll(); });
  FFocused = false;
  // Goes back to the display text: with "#,##0.00" and a comma as decimal separator, a typed
  // "1234,5" now reads "1.234,50".
  if (!FBinding.Link().Modified())
    DataChange();
  TsMaskEdit::DoExit();
}

// --- TDBMemo.

TDBMemo::TDBMemo(TComponent *AOwner) : TMemo(AOwner) {
  BIND_DB_CONTROL_STEPS();
  setReadOnly(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (FShowing)
      return;
    // A text column takes no more than its length: what is typed or pasted beyond it is
    // dropped at the caret.
    if (FMaxLength > 0) {
      // The excess is taken from just before the caret, where new text ends, so the text behind
      // the caret survives. With a limit of 10, pasting 5 characters into 8 gives 13, and the last
      // 3 pasted are removed.
      const int Fazla = int(Text().size()) - FMaxLength;
      if (Fazla > 0) {
        QTextCursor C = textCursor();
        C.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, Fazla);
        // This fires textChanged again; the nested run finds no excess and only marks the link.
        C.removeSelectedText();
        setTextCursor(C);
      }
    }
    FBinding.Link().Modify();
  });
}

void TDBMemo::DataChange() {
  const QScopedValueRollback<bool> Showing(FShowing, true);
  TField *F = FBinding.Field();
  // 0 means no limit, as for fields that are not plain text columns. FShowing also skips the
  // shortening, so a stored value is shown in full whatever its length.
  FMaxLength = F && (F->DataType() == ftString || F->DataType() == ftWideString || F->DataType() == ftFixedChar)
                   ? F->Size
                   : 0;
  SetText(F ? F->AsString() : QString());
}

void TDBMemo::EditingChange() { setReadOnly(!FBinding.CanEdit()); }

void TDBMemo::UpdateData() {
  if (TField *F = FBinding.Field())
    F->SetAsString(Text());
}

void TDBMemo::keyPressEvent(QKeyEvent *AEvent) {
  const QString T = AEvent->text();
  // Enter (13) changes a memo but is not in ChangesText, so it is added here.
  const bool Changes = AEvent->key() == Qt::Key_Delete || AEvent->matches(QKeySequence::Paste) ||
                       AEvent->matches(QKeySequence::Cut) || (T.size() == 1 && (ChangesText(T.at(0)) || T.at(0) == QChar(13)));
  if (AEvent->key() == Qt::Key_Escape) {
    FBinding.Link().Reset();
    return;
  }
  bool Allowed = true;
  // Edit() may raise, which must not leave a Qt event handler. The key is dropped in both cases:
  // when starting the edit raised, and, just below, when it was refused.
  if (Changes && !AEvent->matches(QKeySequence::Copy) && !Guarded([&] { Allowed = FBinding.Edit(); }))
    return;
  if (Changes && !Allowed)
    return;
  TMemo::keyPressEvent(AEvent);
}

void TDBMemo::PasteFromClipboard() {
  if (FBinding.Edit())
    TMemo::PasteFromClipboard();
}

void TDBMemo::CutToClipboard() {
  if (FBinding.Edit())
    TMemo::CutToClipboard();
  else
    copy();
}

void TDBMemo::DoExit() {
  FBinding.WriteOnExit([this] { selectAll(); });
  TMemo::DoExit();
}

// --- TDBComboBox.

TDBComboBox::TDBComboBox(TComponent *AOwner) : TDBComboBox(AOwner, csDropDown) {}

TDBComboBox::TDBComboBox(TComponent *AOwner, TComboBoxStyle AStyle) : TComboBox(AOwner, AStyle) {
  BIND_DB_CONTROL_STEPS();
  // Locks the edit line from the start: there is no field yet, so CanEdit() is false.
  EditingChange();
  // The user's choice: allowed only when the dataset can be edited, else the field's value
  // comes back. The choice of the value the field already holds changes nothing and starts
  // no edit.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int AIndex) {
    Guarded([&] {
      TField *F = FBinding.Field();
      if (F && !FBinding.Link().Editing() && ChosenFieldText() == F->Text())
        return;
      // Kept because Edit() may show the record again and overwrite the choice.
      const QString Chosen = Text();
      if (!FBinding.Edit()) {
        DataChange();
        return;
      }
      // Starting the edit shows the record again: the choice stays what the user chose.
      if (Text() != Chosen) {
        if (Style() == csDropDownList || !isEditable())
          setCurrentIndex(AIndex);
        else
          setEditText(Chosen);
      }
      FBinding.Link().Modify();
    });
  });
  // textEdited fires only for the user's typing, so showing a value does not mark the link.
  if (lineEdit())
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { FBinding.Link().Modify(); });
}

void TDBComboBox::SetComboText(const QString &AValue) {
  const QScopedValueRollback<bool> Showing(FShowing, true);
  // A list without an edit line can only show its own entries: the match ignores case, and a text
  // not in the list selects nothing (-1).
  if (Style() == csDropDownList || !isEditable())
    setCurrentIndex(findText(AValue, Qt::MatchFixedString));
  else if (lineEdit())
    ShowControlText(lineEdit(), AValue);
  else
    setEditText(AValue);
}

void TDBComboBox::DataChange() {
  // While the list is open, a change of the record does not move the entry under the user.
  if (DroppedDown())
    return;
  TField *F = FBinding.Field();
  SetComboText(F ? F->Text() : QString());
}

void TDBComboBox::EditingChange() {
  if (lineEdit())
    lineEdit()->setReadOnly(!FBinding.CanEdit());
}

void TDBComboBox::UpdateData() {
  if (TField *F = FBinding.Field())
    F->SetText(Text());
}

void TDBComboBox::showPopup() {
  // The list is only looked at until an entry is chosen: opening it starts no edit (a list
  // opened and closed again leaves the record unchanged). A field that cannot be changed
  // opens none.
  if (!FBinding.Field() || FBinding.Link().CanModify())
    TComboBox::showPopup();
}

QString TDBComboBox::ChosenFieldText() const { return Text(); }

void TDBComboBox::keyPressEvent(QKeyEvent *AEvent) {
  // With the list open Escape goes on to the inherited handling instead of resetting the field.
  if (AEvent->key() == Qt::Key_Escape && !DroppedDown()) {
    FBinding.Link().Reset();
    if (lineEdit())
      lineEdit()->selectAll();
    return;
  }
  const QString T = AEvent->text();
  static const int Moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  // These keys change the value of a combo without an edit line, so there they need the edit
  // state. With Alt they do not count: Alt+Down opens the list, which changes nothing yet.
  const bool Moves_ = std::find(std::begin(Moves), std::end(Moves), AEvent->key()) != std::end(Moves) &&
                      !(AEvent->modifiers() & Qt::AltModifier);
  const bool Changes = AEvent->key() == Qt::Key_Delete || AEvent->matches(QKeySequence::Paste) ||
                       AEvent->matches(QKeySequence::Cut) || (T.size() == 1 && ChangesText(T.at(0))) ||
                       (Moves_ && !isEditable());
  if (Changes) {
    bool Allowed = false;
    if (!Guarded([&] { Allowed = FBinding.Edit(); }) || !Allowed)
      return;
  }
  TComboBox::keyPressEvent(AEvent);
}

void TDBComboBox::DoExit() {
  FBinding.WriteOnExit([this] {
    if (lineEdit())
      lineEdit()->selectAll();
  });
  TComboBox::DoExit();
}

// --- TDBCheckBox.

namespace {
// The ";"-separated texts of a check box value.
QStringList CheckTexts(const QString &AValue) { return AValue.split(QLatin1Char(';')); }
} // namespace

TDBCheckBox::TDBCheckBox(TComponent *AOwner) : TCheckBox(AOwner) { BIND_DB_CONTROL_STEPS(); }

void TDBCheckBox::SetValueChecked(const QString &AValue) {
  FValueChecked = AValue;
  DataChange();
}

void TDBCheckBox::SetValueUnchecked(const QString &AValue) {
  FValueUnchecked = AValue;
  DataChange();
}

void TDBCheckBox::DataChange() {
  TField *F = FBinding.Field();
  bool On = false;
  // A null field shows as unchecked. For a field that is not boolean, any of the checked texts
  // counts regardless of case: with "E;Evet" a field holding "evet" is checked.
  if (F && !F->IsNull()) {
    if (F->DataType() == ftBoolean)
      On = F->AsBoolean();
    else
      On = CheckTexts(FValueChecked).contains(F->Text(), Qt::CaseInsensitive);
  }
  SetChecked(On);
}

// Nothing to lock here: nextCheckState refuses the click itself.
void TDBCheckBox::EditingChange() {}

void TDBCheckBox::UpdateData() {
  TField *F = FBinding.Field();
  if (!F)
    return;
  if (F->DataType() == ftBoolean) {
    F->SetAsBoolean(isChecked());
    return;
  }
  // Only the first text of the list is written, so "E;Evet" stores "E"; an empty one clears the
  // field.
  const QString V = CheckTexts(isChecked() ? FValueChecked : FValueUnchecked).value(0);
  if (V.isEmpty())
    F->Clear();
  else
    F->SetText(V);
}

// Qt calls this for the user's toggling and not for setChecked, so showing a value starts no edit.
// The edit begins before the toggle, because it may show the record again and would undo the new
// state.
void TDBCheckBox::nextCheckState() {
  bool Allowed = false;
  if (!Guarded([&] { Allowed = FBinding.Edit(); }) || !Allowed)
    return;
  TCheckBox::nextCheckState();
  FBinding.Link().Modify();
}

void TDBCheckBox::DoExit() {
  FBinding.WriteOnExit({});
  TCheckBox::DoExit();
}

// --- TDBRadioGroup.

TDBRadioGroup::TDBRadioGroup(TComponent *AOwner) : TRadioGroup(AOwner) {
  BIND_DB_CONTROL_STEPS();
  // New values can make another button fit the current value, so it is looked up again.
  FValues.OnChange = [this](TObject *) { SetValue(FValue); };
}

// Detached first, so nothing that happens to the list during destruction calls SetValue.
TDBRadioGroup::~TDBRadioGroup() { FValues.OnChange = nullptr; }

// An entry in Values wins; an empty or missing one gives the button's caption. With items "Evet"
// and "Hayır" and values "E" and "", the buttons stand for "E" and "Hayır". An index such as -1
// gives an empty text.
QString TDBRadioGroup::ButtonValue(int AIndex) const {
  if (AIndex >= 0 && AIndex < FValues.Count() && !FValues[AIndex].isEmpty())
    return FValues[AIndex];
  if (AIndex >= 0 && AIndex < const_cast<TDBRadioGroup *>(this)->Items().Count())
    return const_cast<TDBRadioGroup *>(this)->Items()[AIndex];
  return QString();
}

// Selects the first button with this value, or none. FValue keeps a text that fits no button, so
// it can still find one when Values changes later.
void TDBRadioGroup::SetValue(const QString &AValue) {
  FValue = AValue;
  int Found = -1;
  for (int I = 0; I < Items().Count() && Found < 0; ++I)
    if (ButtonValue(I) == AValue)
      Found = I;
  SetItemIndex(Found);
}

void TDBRadioGroup::DataChange() {
  TField *F = FBinding.Field();
  SetValue(F ? F->Text() : QString());
}

void TDBRadioGroup::EditingChange() {}

void TDBRadioGroup::UpdateData() {
  if (TField *F = FBinding.Field()) {
    if (FValue.isEmpty())
      F->Clear();
    else
      F->SetText(FValue);
  }
}

// Starts the edit as part of the answer, so true means the record is already in edit state.
bool TDBRadioGroup::CanModify() { return FBinding.Edit(); }

void TDBRadioGroup::Click() {
  // Ignores a click raised from within this one by the link or by a handler.
  if (FInClick)
    return;
  const QScopedValueRollback<bool> InClick(FInClick, true);
  // Set before Modify and the inherited Click, so that code run by either finds the new value.
  FValue = ButtonValue(ItemIndex());
  FBinding.Link().Modify();
  TRadioGroup::Click();
}
