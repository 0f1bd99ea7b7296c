#include "dklib/controls/DkEditU.h"

#include "dklib/controls/DkPopupU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShortcut>

#include <algorithm>

using namespace DkEdit;

namespace {

const QString AuthorName = QStringLiteral("Dolmatek Yazılım");

QString Tanim(const QString &AFirstLine, const QString &ADate) {
  return AFirstLine + QLatin1Char('\n') + AuthorName + QLatin1Char('\n') + ADate;
}

QString RemoveLineBreaks(QString AText) {
  AText.remove(QLatin1Char('\r'));
  AText.remove(QLatin1Char('\n'));
  return AText;
}

// The top left corner of a drop-down under AEdit, in screen coordinates.
QPoint DropDownCorner(const QWidget *AEdit) { return AEdit->mapToGlobal(QPoint(-2, AEdit->height() - 2)); }

// The work area the drop-down of AEdit opens in.
QRect WorkArea(const QWidget *AEdit) { return PopupScreenArea(AEdit->mapToGlobal(QPoint(0, 0))); }

int WidestText(const QFontMetrics &AMetrics, const TStrings &AItems) {
  int W = 0;
  for (int I = 0; I < AItems.Count(); ++I)
    W = std::max(W, AMetrics.horizontalAdvance(AItems.Get(I)));
  return W;
}

// One part of a time text completed: "1 " -> "10", " 5" -> "05"; ABlankAsZero turns two
// blanks into "00"; above AMax -> "00".
QString CompletePart(QString APart, bool ABlankAsZero, const QString &AMax) {
  while (APart.size() < 2)
    APart += QLatin1Char(' ');
  const QChar Blank = QLatin1Char(' ');
  if (APart.at(0) == Blank && APart.at(1) == Blank)
    return ABlankAsZero ? QStringLiteral("00") : APart;
  if (APart.at(0).isDigit() && APart.at(1) == Blank)
    APart = QString(APart.at(0)) + QLatin1Char('0');
  else if (APart.at(0) == Blank && APart.at(1).isDigit())
    APart = QLatin1Char('0') + QString(APart.at(1));
  if (APart > AMax)
    APart = QStringLiteral("00");
  return APart;
}

// The items and values of a choice edit from two fields of every row of a dataset.
void LoadItems(TDataSet *AQuery, const QString &AItemsField, const QString &AValuesField,
               TStrings &AItems, TStrings &AValues) {
  AItems.Clear();
  AValues.Clear();
  AQuery->First();
  while (!AQuery->Eof()) {
    AItems.Add(AQuery->FieldByName(AItemsField)->AsString());
    AValues.Add(AQuery->FieldByName(AValuesField)->AsString());
    AQuery->Next();
  }
}

QString TwoDigits(int AValue) { return QStringLiteral("%1").arg(AValue, 2, 10, QLatin1Char('0')); }

} // namespace

QString DkEdit::PasteText(const QString &AText, int ASelStart, int ASelLength, const QString &AClip,
                          int &ACaret) {
  // 1. What stands before the selection, then the clipboard text.
  QString Head = ASelStart > 0 ? AText.left(ASelStart) : QString();
  Head += AClip;
  // 2. What stands after the selection (nothing when the selection reaches the end).
  const QString Tail = AText.mid(ASelStart + ASelLength);
  // 3. The line breaks go; the caret goes after the pasted text.
  Head = RemoveLineBreaks(Head);
  ACaret = static_cast<int>(Head.size());
  return Head + RemoveLineBreaks(Tail);
}

// --- TDkPopupForm.

TDkPopupForm::TDkPopupForm(TComponent *AOwner, TControl *AControl) : TForm(AOwner) {
  SetName(QStringLiteral("DkPopupForm"));
  FControl = AControl;
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetKeyPreview(true);
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
  setPalette(Pal);
  setAutoFillBackground(true);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  FCloseTimer = new TTimer(this);
  FCloseTimer->SetEnabled(false);
  FCloseTimer->SetInterval(1);
  FCloseTimer->SetOnTimer([this](TObject *) {
    FCloseTimer->SetEnabled(false);
    if (isVisible() && !QApplication::activeWindow())
      CloseUp();
  });
}

TDkPopupForm::~TDkPopupForm() { Destroying(); }

void TDkPopupForm::ShowAt(const QRect &ARect) {
  resize(ARect.size());
  move(ARect.topLeft());
  Show();
  activateWindow();
}

void TDkPopupForm::DoShow() {
  TForm::DoShow();
  // Esc closes the drop-down while it shows.
  if (!FEsc) {
    FEsc = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(FEsc, &QShortcut::activated, this, [this] { EscPressed(); });
  }
  FEsc->setEnabled(true);
}

void TDkPopupForm::EscPressed() {
  if (isVisible())
    CallGuarded(this, [this] { CloseUp(); });
}

void TDkPopupForm::CloseUp() {
  TControl *C = FControl;
  if (C && (C->Focused() || isVisible())) {
    if (QWidget *W = C->Widget()->window()) {
      W->activateWindow();
      QApplication::setActiveWindow(W);
    }
    if (C->CanFocus())
      C->SetFocus();
  }
  Close();
}

void TDkPopupForm::Deactivate() {
  TForm::Deactivate();
  if (!isVisible())
    return;
  if (!QApplication::activeWindow()) {
    // Another program took the activation: close one tick later.
    FCloseTimer->SetEnabled(true);
    return;
  }
  if (PopupActivationLost(this))
    Close();
}

void TDkPopupForm::DoClose(TCloseAction &Action) {
  TForm::DoClose(Action);
  if (FEsc)
    FEsc->setEnabled(false);
  FCloseTimer->SetEnabled(false);
  Action = caHide;
}

// --- TDkBtnEdit.

TDkBtnEdit::TDkBtnEdit(TComponent *AOwner) : TsComboEdit(AOwner) {
  Button()->setCursor(Qt::PointingHandCursor);
  connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

QString TDkBtnEdit::GetTanim() const { return Tanim(QStringLiteral("Dolmatek TDkBtnEdit"), QStringLiteral("06.08.2004")); }

void TDkBtnEdit::TextChanged() {
  const QString T = text();
  const QString Clean = RemoveLineBreaks(T);
  if (Clean != T)
    setText(Clean);
}

void TDkBtnEdit::PasteFromClipboard() {
  if (isReadOnly() || !DirectInput()) {
    TsComboEdit::PasteFromClipboard();
    return;
  }
  const QString Clip = QApplication::clipboard()->text();
  const int SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
  const int SelLength = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  int Caret = 0;
  const QString NewText = PasteText(text(), SelStart, SelLength, Clip, Caret);
  setText(NewText);
  setCursorPosition(Caret);
}

void TDkBtnEdit::KeyPress(QChar &Key) {
  TsComboEdit::KeyPress(Key);
  if (Key == QChar(13))
    Key = QChar();
}

// --- TDkTimeEdit.

TDkTimeEdit::TDkTimeEdit(TComponent *AOwner) : TsMaskEdit(AOwner) {
  BuildMask();
}

QString TDkTimeEdit::GetTanim() const {
  return Tanim(QStringLiteral("Dolmatek TDkTimeEdit"), QStringLiteral("17.11.2006"));
}

void TDkTimeEdit::BuildMask() {
  QString Mask = QStringLiteral("!99") + FTimeSeperator + QStringLiteral("99");
  if (FTimeFormat == DtfSSDDSS)
    Mask += FTimeSeperator + QStringLiteral("99");
  Mask += QStringLiteral(";1;") + FMaskChar;
  const QString Old = Text();
  SetEditMask(Mask);
  // The parts typed so far stay, in the new layout.
  QString Parts = Old;
  while (Parts.size() < 8)
    Parts += QLatin1Char(' ');
  QString T = Parts.mid(0, 2) + FTimeSeperator + Parts.mid(3, 2);
  if (FTimeFormat == DtfSSDDSS)
    T += FTimeSeperator + Parts.mid(6, 2);
  SetText(T);
  NormalizeText();
}

void TDkTimeEdit::SetTimeSeperator(QChar AValue) {
  if (AValue == FTimeSeperator)
    return;
  FTimeSeperator = AValue;
  BuildMask();
}

void TDkTimeEdit::SetMaskChar(QChar AValue) {
  if (AValue == FMaskChar)
    return;
  FMaskChar = AValue;
  BuildMask();
}

void TDkTimeEdit::SetTimeFormat(TDkTimeFormat AValue) {
  if (AValue == FTimeFormat)
    return;
  FTimeFormat = AValue;
  BuildMask();
}

double TDkTimeEdit::Time() const {
  const QString T = Text().leftJustified(8, QLatin1Char(' '));
  const QString H = T.mid(0, 2);
  if (H == QStringLiteral("  "))
    return 1.0;
  auto Part = [](const QString &S) {
    bool Ok = false;
    const int V = S.trimmed().toInt(&Ok);
    return Ok ? V : 0;
  };
  return EncodeTime(Part(H), Part(T.mid(3, 2)), FTimeFormat == DtfSSDDSS ? Part(T.mid(6, 2)) : 0, 0);
}

void TDkTimeEdit::SetTime(double AValue) {
  QString H = QStringLiteral("  "), M = H, S = H;
  if (AValue != 1.0) {
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
    DecodeTime(AValue, Hour, Min, Sec, MSec);
    H = TwoDigits(Hour);
    M = TwoDigits(Min);
    S = TwoDigits(Sec);
  }
  QString T = H + FTimeSeperator + M;
  if (FTimeFormat == DtfSSDDSS)
    T += FTimeSeperator + S;
  SetText(T);
}

bool TDkTimeEdit::IsEmpty() const { return Time() == 1.0; }

double TDkTimeEdit::GetDate() const { return IsEmpty() ? 0.0 : Time(); }

void TDkTimeEdit::NormalizeText() {
  const QString T = Text().leftJustified(8, QLatin1Char(' '));
  // 1. The hours.
  const QString H = CompletePart(T.mid(0, 2), false, QStringLiteral("23"));
  QString M = QStringLiteral("  "), S = M;
  // 2./3. Blank hours leave the rest blank; otherwise minutes (and seconds) are completed.
  if (H != QStringLiteral("  ")) {
    M = CompletePart(T.mid(3, 2), true, QStringLiteral("59"));
    if (FTimeFormat == DtfSSDDSS)
      S = CompletePart(T.mid(6, 2), true, QStringLiteral("59"));
  }
  QString N = H + FTimeSeperator + M;
  if (FTimeFormat == DtfSSDDSS)
    N += FTimeSeperator + S;
  if (N != Text())
    SetText(N);
}

void TDkTimeEdit::KeyPress(QChar &Key) {
  const ushort C = Key.unicode();
  // Typed characters are digits and separators only; the editing chords (Ctrl+A selects
  // the whole time, Ctrl+C, Ctrl+V, Ctrl+X) are no typed text and keep their work.
  const bool Akor = C == 1 || C == 3 || C == 22 || C == 24;
  if (!(Akor || C == 8 || C == 13 || C == '.' || (C >= '0' && C <= ':')))
    Key = QChar();
  else
    TsMaskEdit::KeyPress(Key);
}

void TDkTimeEdit::DoExit() {
  if (!ComponentState().Contains(csDesigning))
    NormalizeText();
  TsMaskEdit::DoExit();
}

// --- TDkLangEditBase.

TDkLangEditBase::TDkLangEditBase(TComponent *AOwner, bool AAnimationActive)
    : TDkBtnEdit(AOwner), FItems(std::make_unique<TStringList>()),
      FValues(std::make_unique<TStringList>()), FAnimationActive(AAnimationActive) {
  FItems->OnChange = [this](TObject *) { ItemsChanged(); };
  FValues->OnChange = [this](TObject *) { ValuesChanged(); };
  if (ComponentState().Contains(csDesigning))
    return;
  SetDirectInput(false);
  setText(QString());
  FPopupForm = new TDkPopupForm(this, this);
  FPopupForm->setFont(font());
  FCheckList = new TCheckListBox(FPopupForm);
  FCheckList->SetName(QStringLiteral("CheckList"));
  FCheckList->SetParent(FPopupForm->ContainerWidget());
  FCheckList->SetAlign(alClient);
  FCheckList->OnClickCheck = [this](TObject *Sender) { CheckListChange(Sender); };
  if (FAnimationActive) {
    FAnimTimer = new TTimer(this);
    FAnimTimer->SetEnabled(false);
    FAnimTimer->SetInterval(100);
    FAnimTimer->SetOnTimer([this](TObject *) { AnimTimerTimer(); });
  }
}

TDkLangEditBase::~TDkLangEditBase() {
  Destroying();
  if (FAnimTimer)
    FAnimTimer->SetEnabled(false);
  FItems->OnChange = nullptr;
  FValues->OnChange = nullptr;
  delete FCheckList;
  FCheckList = nullptr;
  delete FPopupForm;
  FPopupForm = nullptr;
  delete FAnimTimer;
  FAnimTimer = nullptr;
}

void TDkLangEditBase::SetDK_Items(const TStrings &AValue) { FItems->Assign(&AValue); }

void TDkLangEditBase::SetDK_Values(const TStrings &AValue) {
  FValues->Assign(&AValue);
  AssignItems();
}

void TDkLangEditBase::SetDK_ValuesList(const QStringList &AValue) {
  FValues->Assign(AValue);
  AssignItems();
}

void TDkLangEditBase::ItemsChanged() {
  if (FPopupForm && FPopupForm->isVisible())
    FPopupForm->Close();
}

void TDkLangEditBase::ValuesChanged() {
  FValuesText.clear();
  FItemsText.clear();
  setText(QString());
  if (FCheckList)
    for (int I = 0; I < FCheckList->Items().Count(); ++I)
      FCheckList->SetChecked(I, false);
}

void TDkLangEditBase::AssignItems() {
  if (!FCheckList)
    return;
  FCheckList->SetFont(font());
  FCheckList->Items().Assign(FItems.get());
  DK_SetCheckedValue(DK_GetCheckedValue());
}

QString TDkLangEditBase::GetValueText(const QString &AValue) const {
  const int I = FValues->IndexOf(AValue);
  return I >= 0 && I < FItems->Count() ? FItems->Get(I) : QString();
}

void TDkLangEditBase::DK_ItemsYukle(TDataSet *AQuery, const QString &AItemsField,
                                    const QString &AValuesField) {
  LoadItems(AQuery, AItemsField, AValuesField, *FItems, *FValues);
  AssignItems();
}

void TDkLangEditBase::DK_SetCheckedValue(const QString &AValues) {
  // 1. The pieces; "|" stands for a comma inside a value.
  QStringList Pieces = AValues.split(QLatin1Char(','));
  for (QString &P : Pieces)
    P.replace(QLatin1Char('|'), QLatin1Char(','));
  if (!FCheckList)
    return;
  // 2. Items not yet in the check list come first.
  if (FCheckList->Items().Count() == 0 && FItems->Count() > 0)
    AssignItems();
  // 3. An item is checked when its value stands among the pieces, quoted or bare.
  for (int I = 0; I < FValues->Count(); ++I) {
    const QString V = FValues->Get(I);
    QString Quoted = V;
    Quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    Quoted = QLatin1Char('\'') + Quoted + QLatin1Char('\'');
    const bool On = (FFieldType == FtString && Pieces.contains(Quoted)) || Pieces.contains(V);
    if (I >= FCheckList->Items().Count())
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(I));
    FCheckList->SetChecked(I, On);
  }
  // 4. The texts follow the checks.
  CheckListChange(this);
}

void TDkLangEditBase::DK_CheckClearSelection() {
  if (FCheckList)
    for (int I = 0; I < FCheckList->Items().Count(); ++I)
      FCheckList->SetChecked(I, false);
  AfterClearSelection();
  CheckListChange(this);
}

int TDkLangEditBase::TextWidthLimit() const { return contentsRect().width() - ButtonWidth() - 10; }

int TDkLangEditBase::TextWidth(const QString &AText) const {
  return QFontMetrics(FCheckList ? FCheckList->font() : font()).horizontalAdvance(AText);
}

void TDkLangEditBase::CheckListChange(TObject *ASender) {
  const bool FromList = FCheckList && ASender == static_cast<TObject *>(FCheckList);
  // 1. The descendant sees the change coming.
  if (FromList)
    BeforeChecksChanged();
  // 2./3. The checked items' texts and values, in list order.
  FItemsText.clear();
  FValuesText.clear();
  const int N = FCheckList ? FCheckList->Items().Count() : 0;
  for (int I = 0; I < N; ++I) {
    if (!FCheckList->Checked(I))
      continue;
    FItemsText += FCheckList->Items().Get(I) + QLatin1Char(',');
    if (I < FValues->Count()) {
      QString V = FValues->Get(I);
      if (FFieldType == FtString) {
        V.replace(QLatin1Char('\''), QStringLiteral("''"));
        V = QLatin1Char('\'') + V + QLatin1Char('\'');
      }
      FValuesText += V + QLatin1Char(',');
    }
  }
  // 4. The trailing commas go.
  if (!FItemsText.isEmpty())
    FItemsText.chop(1);
  if (!FValuesText.isEmpty())
    FValuesText.chop(1);
  // 5. The edit shows the texts; a text wider than the edit scrolls.
  setText(FItemsText);
  FAnimationOffset = 1;
  if (FAnimTimer)
    FAnimTimer->SetEnabled(TextWidth(text()) > TextWidthLimit());
  // 6./7. The descendant and the form hear of it.
  if (FromList)
    AfterChecksChanged();
  if (FPopupForm && FPopupForm->isVisible() && OnDK_ValuesChange)
    OnDK_ValuesChange(this);
}

void TDkLangEditBase::ButtonClick() {
  TDkBtnEdit::ButtonClick();
  DropDown();
}

void TDkLangEditBase::DropDown() {
  if (!FPopupForm)
    return;
  // 1. Under the edit.
  const QPoint P = DropDownCorner(this);
  // 2. The items, the first one current.
  AssignItems();
  if (FCheckList->Items().Count() > 0)
    FCheckList->SetItemIndex(0);
  int W = FPopupForm->width(), H = FPopupForm->height();
  const QFontMetrics FM(FCheckList->font());
  // 3. As wide as the widest item.
  if (FAutoWidth) {
    W = std::max(width(), WidestText(FM, *FItems) + 30);
    if (FPopupMaxWidth > 0)
      W = std::min(W, FPopupMaxWidth);
  }
  // 4. As high as the items, inside the work area.
  if (FAutoHeight) {
    H = 10;
    // Every line is as high as the font's text.
    H += FCheckList->Items().Count() * FM.height();
    if (FPopupMaxHeight > 0)
      H = std::min(H, FPopupMaxHeight);
    const QRect A = WorkArea(this);
    if (P.y() + H > A.top() + A.height())
      H = A.top() + A.height() - P.y() - height();
  }
  // 5. Shown, the check list focused.
  FPopupForm->ShowAt(QRect(P, QSize(W, H)));
  FCheckList->SetFocus();
}

void TDkLangEditBase::AnimTimerTimer() {
  const int Limit = TextWidthLimit();
  // 1. While the edit is being worked in, it shows the whole text.
  if (!(FPopupForm && FPopupForm->isVisible()) && hasFocus()) {
    setText(FItemsText);
    FAnimationDesc = false;
    FAnimationOffset = 1;
    return;
  }
  if (!FAnimationDesc) {
    // 2. Forward: the rest of the text from the next place.
    ++FAnimationOffset;
    const QString Rest = FItemsText.mid(FAnimationOffset - 1);
    const int W = TextWidth(Rest);
    if (W > Limit) {
      setText(Rest);
      FAnimationOffsetOld = FAnimationOffset;
    }
    if (W == 0)
      FAnimationDesc = true;
  } else {
    // 3. Backward.
    --FAnimationOffset;
    if (FAnimationOffsetOld > 1 && TextWidth(FItemsText.left(FAnimationOffset)) > Limit) {
      --FAnimationOffsetOld;
      setText(FItemsText.mid(FAnimationOffsetOld - 1, FAnimationOffset));
    } else {
      setText(FItemsText);
      if (FAnimationOffset <= 0)
        FAnimationDesc = false;
    }
  }
}

// --- TDkComboEditBase.

TDkComboEditBase::TDkComboEditBase(TComponent *AOwner)
    : TDkBtnEdit(AOwner), FItems(std::make_unique<TStringList>()),
      FValues(std::make_unique<TStringList>()) {
  FItems->OnChange = [this](TObject *) { ItemsChanged(); };
  SetDirectInput(false);
  if (ComponentState().Contains(csDesigning))
    return;
  setText(QString());
  FPopupForm = new TDkPopupForm(this, this);
  FPopupList = new TListBox(FPopupForm);
  FPopupList->SetName(QStringLiteral("PopupList"));
  FPopupList->SetParent(FPopupForm->ContainerWidget());
  FPopupList->SetAlign(alClient);
  FPopupList->installEventFilter(this);
  FPopupList->viewport()->installEventFilter(this);
  connect(FPopupList, &QListWidget::currentRowChanged, this, [this](int R) { ListRowChanged(R); });
  connect(FPopupList, &QListWidget::itemClicked, this, [this](QListWidgetItem *AItem) {
    CallGuarded(this, [&] {
      SelectIndex(FPopupList->row(AItem));
      FPopupForm->CloseUp();
    });
  });
}

TDkComboEditBase::~TDkComboEditBase() {
  Destroying();
  FItems->OnChange = nullptr;
  if (FPopupList)
    FPopupList->removeEventFilter(this);
  delete FPopupList;
  FPopupList = nullptr;
  delete FPopupForm;
  FPopupForm = nullptr;
}

void TDkComboEditBase::ItemsChanged() {
  if (!FPopupForm)
    return;
  if (FPopupForm->isVisible())
    FPopupForm->Close();
  FFillingList = true;
  FPopupList->Items().Assign(FItems.get());
  FFillingList = false;
}

void TDkComboEditBase::DK_ItemsYukle(TDataSet *AQuery, const QString &AItemsField,
                                     const QString &AValuesField) {
  LoadItems(AQuery, AItemsField, AValuesField, *FItems, *FValues);
}

void TDkComboEditBase::DK_SetValue(const QString &AValue) { SelectIndex(FValues->IndexOf(AValue)); }

void TDkComboEditBase::SelectIndex(int AIndex) {
  TObject *Sender = FPopupList;
  // 1. The descendant sees the choice coming.
  BeforeValueChange(Sender);
  // 2. The value and the text of the item.
  if (AIndex < 0) {
    FValue.clear();
    setText(QString());
  } else {
    if (AIndex >= FValues->Count() || AIndex >= FItems->Count())
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FValue = FValues->Get(AIndex);
    setText(FItems->Get(AIndex));
  }
  // 3. The descendant and the form hear of it.
  AfterValueChange(Sender);
}

void TDkComboEditBase::SetShownValue(const QString &AValue, const QString &AText) {
  FValue = AValue;
  setText(AText);
}

void TDkComboEditBase::AfterValueChange(TObject *) {
  if (OnDK_ValueChange)
    OnDK_ValueChange(this);
}

void TDkComboEditBase::ButtonClick() {
  TDkBtnEdit::ButtonClick();
  if (ButtonWidth() > 0)
    DropDown();
}

void TDkComboEditBase::DropDown() {
  if (!FPopupForm)
    return;
  // 1. Under the edit, with the edit's font, the current value's item current.
  QPoint P = DropDownCorner(this);
  FFillingList = true;
  FPopupList->Items().Assign(FItems.get());
  FPopupForm->setFont(font());
  FPopupList->SetFont(font());
  FPopupListKeyPressed = false;
  FPopupList->SetItemIndex(FValues->IndexOf(FValue));
  FFillingList = false;
  int W = FPopupForm->width(), H = FPopupForm->height();
  // 2. As wide as the widest item.
  if (FAutoWidth) {
    W = std::max(width(), WidestText(QFontMetrics(FPopupList->font()), *FItems) + 30);
    if (FPopupMaxWidth > 0)
      W = std::min(W, FPopupMaxWidth);
  }
  // 3. As high as the items, at most 300 px (or a smaller maximum).
  if (FAutoHeight) {
    const int Cap = FPopupMaxHeight >= 1 && FPopupMaxHeight <= 299 ? FPopupMaxHeight : 300;
    H = std::min(FPopupList->Count() * FPopupList->ItemHeight() + 10, Cap);
  }
  // 4. Above the edit near the bottom of the work area.
  const QRect A = WorkArea(this);
  if (P.y() + H > A.top() + A.height())
    P.setY(P.y() - height() - H);
  // 5. Shown, the list focused.
  FPopupForm->ShowAt(QRect(P, QSize(W, H)));
  FPopupList->SetFocus();
}

void TDkComboEditBase::ListRowChanged(int ARow) {
  // A keyboard move chooses the new item at once; the drop-down stays open.
  if (FFillingList || !FInListKey || ARow < 0)
    return;
  CallGuarded(this, [&] { SelectIndex(ARow); });
}

bool TDkComboEditBase::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (FPopupList && AObject == FPopupList && AEvent->type() == QEvent::KeyPress) {
    auto *K = static_cast<QKeyEvent *>(AEvent);
    FPopupListKeyPressed = true;
    if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
      CallGuarded(this, [&] {
        SelectIndex(FPopupList->ItemIndex());
        FPopupForm->CloseUp();
      });
      return true;
    }
    // The list moves for the key; the row it moves to is chosen (a row the list makes
    // current on its own, when it takes the focus, is not).
    const QScopedValueRollback<bool> InKey(FInListKey, true);
    static_cast<QObject *>(FPopupList)->event(AEvent);
    return true;
  } else if (AEvent->type() == QEvent::MouseButtonPress && FPopupList &&
             AObject == FPopupList->viewport()) {
    FPopupListKeyPressed = false;
  }
  return TDkBtnEdit::eventFilter(AObject, AEvent);
}

void TDkComboEditBase::KeyDown(WORD &Key, TShiftState Shift) {
  TDkBtnEdit::KeyDown(Key, Shift);
  if ((Key != VK_DOWN && Key != VK_UP) || Shift.Contains(ssShift) || Shift.Contains(ssCtrl) ||
      Shift.Contains(ssAlt))
    return;
  // The next or previous value; nothing beyond the ends.
  const int I = FValues->IndexOf(FValue) + (Key == VK_DOWN ? 1 : -1);
  Key = 0;
  if (I >= 0 && I < FValues->Count())
    SelectIndex(I);
}
