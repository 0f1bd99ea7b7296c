/*
 * Builds and runs modal message boxes, message dialogs, a text prompt and the file, colour and
 * font choosers. A message request becomes a list of TDlgButton entries with a default and a
 * cancel index; BuildDialog then measures the text and places the controls on a TMessageBoxForm,
 * and ShowModal returns the pressed button's result. Captions and titles live in two process-wide
 * maps read while a dialog is built, so translations must be set before that. The choosers wrap
 * Qt's dialogs and change their public fields after acceptance, leaving them as they were on
 * cancel.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMap>
#include <QScreen>
#include <QStyle>

#include <memory>
#include <vector>

namespace {

// Filled on the first call, so it is ready even for callers that run during static initialisation.
// It is handed out by reference because SetMsgDlgButtonCaption writes into it.
QMap<int, QString> &ButtonCaptions() {
  static QMap<int, QString> M{
      {mbYes, QStringLiteral("&Evet")},         {mbNo, QStringLiteral("&Hayır")},
      {mbOK, QStringLiteral("Tamam")},          {mbCancel, QStringLiteral("İptal")},
      {mbAbort, QStringLiteral("&Durdur")},     {mbRetry, QStringLiteral("&Yeniden Dene")},
      {mbIgnore, QStringLiteral("Yo&ksay")},    {mbAll, QStringLiteral("&Tümü")},
      {mbNoToAll, QStringLiteral("Tümüne H&ayır")}, {mbYesToAll, QStringLiteral("Tümüne E&vet")},
      {mbHelp, QStringLiteral("Y&ardım")},      {mbClose, QStringLiteral("&Kapat")},
  };
  return M;
}

QMap<int, QString> &Titles() {
  static QMap<int, QString> M{
      {mtWarning, QStringLiteral("Uyarı")},
      {mtError, QStringLiteral("Hata")},
      {mtInformation, QStringLiteral("Bilgi")},
      {mtConfirmation, QStringLiteral("Onay")},
  };
  return M;
}

// Indexed by TMsgDlgBtn, as is ButtonResults below, so both arrays must follow the enum's order:
// mbCancel is 3 and picks "Cancel" and mrCancel.
const char *const ButtonNames[] = {"Yes", "No",        "OK",       "Cancel", "Abort", "Retry",
                                   "Ignore", "All",    "NoToAll",  "YesToAll", "Help", "Close"};
const int ButtonResults[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry,
                             mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone, mrClose};

struct TDlgButton {
  QString Caption;
  QString Name;
  int Result;
};

// The dialog form: its close box answers with EscapeResult (or is ignored when there is
// none and the box is a system-style message box).
class TMessageBoxForm : public TForm {
public:
  explicit TMessageBoxForm(bool ASystemBox) : TForm(nullptr), FSystemBox(ASystemBox) {}
  QString ClassName() const override { return QStringLiteral("TMessageForm"); }
  bool SystemBox() const { return FSystemBox; }
  // Zero means that closing gives no answer. CreateMessageBox sets it after construction; for
  // message dialogs it stays 0 and is not consulted.
  int EscapeResult = 0;
  void WndProc(TMessage &Message) override {
    // A WM_CLOSE sent to a system box takes the same path as a click on its close box. With
    // EscapeResult 0 the message is swallowed and the box stays open.
    if (Message.Msg == WM_CLOSE && FSystemBox) {
      CloseBoxClick();
      Message.Result = 0;
      return;
    }
    TForm::WndProc(Message);
  }

protected:
  void CloseBoxClick() override {
    if (!FSystemBox) {
      TForm::CloseBoxClick(); // a modal VCL form closed by its box answers mrCancel
      return;
    }
    if (EscapeResult != 0)
      SetModalResult(EscapeResult);
  }

private:
  bool FSystemBox;
};

QString AppTitle() {
  if (Application && !Application->Title().isEmpty())
    return Application->Title();
  return QCoreApplication::applicationName();
}

// Computes A * B / C, adding C / 2 first to round to nearest: MulDiv(50, 7, 4) is (350 + 2) / 4 =
// 88. The rounding holds for non-negative products and positive C; the 64-bit product avoids
// overflow before the division.
int MulDiv(int A, int B, int C) { return static_cast<int>((static_cast<long long>(A) * B + C / 2) / C); }

// Lays out the icon, the text and the row of buttons as the VCL's message dialog does.
void BuildDialog(TMessageBoxForm *F, const QString &AText, const QPixmap &AIcon,
                 const std::vector<TDlgButton> &AButtons, int ADefault, int ACancel) {
  F->SetBorderStyle(bsDialog);
  F->SetBorderIcons(biSystemMenu);
  F->SetPosition(poScreenCenter);
  F->SetKeyPreview(true);
  const QFontMetrics FM(F->font());
  // Layout sizes scale with the font: horizontal ones by a quarter of this average letter width,
  // vertical ones by an eighth of the font height. Adding 26, half of the 52 letters, rounds the
  // average: 350 pixels give 376 / 52 = 7.
  const int AvgW = (FM.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) + 26) / 52;
  const int CharH = FM.height();
  const int HorzMargin = MulDiv(8, AvgW, 4), VertMargin = MulDiv(8, CharH, 8);
  const int HorzSpacing = MulDiv(10, AvgW, 4), VertSpacing = MulDiv(10, CharH, 8);
  const int ButtonHeight = MulDiv(14, CharH, 8), ButtonSpacing = MulDiv(4, AvgW, 4);
  int ButtonWidth = MulDiv(50, AvgW, 4);
  // The buttons share one width, so the longest caption decides it once it needs more than the
  // standard width. Ampersands are removed before measuring because they mark access keys and are
  // not drawn.
  for (const TDlgButton &B : AButtons) {
    QString C = B.Caption;
    C.remove(QLatin1Char('&'));
    ButtonWidth = std::max(ButtonWidth, FM.horizontalAdvance(C) + 20);
  }
  int ScreenW = 1024;
  if (QScreen *S = QGuiApplication::primaryScreen())
    ScreenW = S->geometry().width();
  const QRect TextRect = FM.boundingRect(QRect(0, 0, ScreenW / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, AText);
  int IconTextWidth = TextRect.width(), IconTextHeight = TextRect.height();
  if (!AIcon.isNull()) {
    IconTextWidth += 32 + HorzSpacing;
    IconTextHeight = std::max(IconTextHeight, 32);
  }
  const int N = static_cast<int>(AButtons.size());
  // N buttons have N - 1 gaps: three of 88 pixels with gaps of 7 take 278. With no buttons this is
  // negative, and the max below falls back to the text width.
  const int ButtonGroupWidth = N * ButtonWidth + (N - 1) * ButtonSpacing;
  const int ClientW = std::max(IconTextWidth, ButtonGroupWidth) + HorzMargin * 2;
  const int ClientH = IconTextHeight + ButtonHeight + VertSpacing + VertMargin * 2;
  F->resize(ClientW, ClientH);
  if (!AIcon.isNull()) {
    auto *Img = new TImage(F);
    Img->SetName(QStringLiteral("Image"));
    Img->SetParent(F);
    Img->SetPicture(AIcon);
    Img->SetBounds(HorzMargin, VertMargin, 32, 32);
  }
  auto *Msg = new TLabel(F);
  Msg->SetName(QStringLiteral("Message"));
  Msg->SetParent(F);
  Msg->SetWordWrap(true);
  Msg->SetAutoSize(false);
  Msg->SetShowAccelChar(false);
  Msg->SetCaption(AText);
  // The subtraction leaves the width of the icon column: with spacing 18 and margin 14 the text
  // starts at 32 + 18 + 14 = 64, and without an icon at 14.
  Msg->SetBounds(IconTextWidth - TextRect.width() + HorzMargin, VertMargin, TextRect.width() + 1, TextRect.height());
  int X = (ClientW - ButtonGroupWidth) / 2;
  const int Y = IconTextHeight + VertMargin + VertSpacing;
  for (int I = 0; I < N; ++I) {
    auto *B = new TButton(F);
    B->SetName(AButtons[I].Name);
    B->SetParent(F);
    B->SetCaption(AButtons[I].Caption);
    B->SetModalResult(AButtons[I].Result);
    B->SetBounds(X, Y, ButtonWidth, ButtonHeight);
    // An index of -1 matches no button, which is how callers ask for no default or no cancel
    // button.
    if (I == ADefault) {
      B->SetDefault(true);
      F->SetActiveControl(B);
    }
    if (I == ACancel)
      B->SetCancel(true);
    X += ButtonWidth + ButtonSpacing;
  }
}

} // namespace

QString MsgDlgButtonCaption(TMsgDlgBtn AButton) { return ButtonCaptions().value(AButton); }
void SetMsgDlgButtonCaption(TMsgDlgBtn AButton, const QString &ACaption) { ButtonCaptions()[AButton] = ACaption; }
QString MsgDlgTitle(TMsgDlgType AType) { return AType == mtCustom ? AppTitle() : Titles().value(AType); }
void SetMsgDlgTitle(TMsgDlgType AType, const QString &ATitle) { Titles()[AType] = ATitle; }

QPixmap MsgDlgIcon(TMsgDlgType AType) {
  QStyle::StandardPixmap P;
  switch (AType) {
  case mtWarning: P = QStyle::SP_MessageBoxWarning; break;
  case mtError: P = QStyle::SP_MessageBoxCritical; break;
  case mtInformation: P = QStyle::SP_MessageBoxInformation; break;
  case mtConfirmation: P = QStyle::SP_MessageBoxQuestion; break;
  default: return QPixmap();
  }
  QPixmap Pm = QApplication::style()->standardIcon(P).pixmap(32, 32);
  // A transparent picture stands in when the style has none, because BuildDialog drops the icon
  // column for a null pixmap.
  if (Pm.isNull()) {
    Pm = QPixmap(32, 32);
    Pm.fill(Qt::transparent);
  }
  return Pm;
}

TForm *CreateMessageBox(const QString &AText, const QString &ACaption, int AFlags) {
  std::vector<TMsgDlgBtn> Set;
  int Escape = 0;
  // The low four bits choose the button set; a value without a case, such as 0x6, gives OK alone.
  // Escape stays 0 for Abort/Retry/Ignore, which later disables the close box.
  switch (AFlags & 0xF) {
  case MB_OKCANCEL: Set = {mbOK, mbCancel}; Escape = IDCANCEL; break;
  case MB_ABORTRETRYIGNORE: Set = {mbAbort, mbRetry, mbIgnore}; break;
  case MB_YESNOCANCEL: Set = {mbYes, mbNo, mbCancel}; Escape = IDCANCEL; break;
  // Esc and the close box of a Yes/No question give its safe answer, No.
  case MB_YESNO: Set = {mbYes, mbNo}; Escape = IDNO; break;
  case MB_RETRYCANCEL: Set = {mbRetry, mbCancel}; Escape = IDCANCEL; break;
  default: Set = {mbOK}; Escape = IDOK; break;
  }
  std::vector<TDlgButton> Buttons;
  int CancelIndex = -1;
  for (TMsgDlgBtn B : Set) {
    Buttons.push_back({MsgDlgButtonCaption(B), QString::fromLatin1(ButtonNames[B]), ButtonResults[B]});
    // Compares an mr result with an ID answer, so the two groups of constants must have equal
    // values. MessageBox relies on this too, as it returns the form's result unconverted. For
    // MB_YESNO, Escape is IDNO and the index becomes 1.
    if (ButtonResults[B] == Escape)
      CancelIndex = static_cast<int>(Buttons.size()) - 1;
  }
  // Bits 8 to 11 hold the zero-based default, so MB_DEFBUTTON2 (0x100) gives 1. An index past the
  // set, such as MB_DEFBUTTON3 with two buttons, returns to the first button.
  int Default = ((AFlags >> 8) & 0xF);
  if (Default >= static_cast<int>(Buttons.size()))
    Default = 0;
  TMsgDlgType Type = mtCustom;
  switch (AFlags & 0xF0) {
  case MB_ICONHAND: Type = mtError; break;
  case MB_ICONQUESTION: Type = mtConfirmation; break;
  case MB_ICONEXCLAMATION: Type = mtWarning; break;
  case MB_ICONASTERISK: Type = mtInformation; break;
  default: break;
  }
  auto F = std::make_unique<TMessageBoxForm>(true);
  F->AfterConstruction();
  F->EscapeResult = Escape;
  // A null caption asks for the application title, while an empty non-null string is kept as an
  // empty caption.
  F->SetCaption(ACaption.isNull() ? AppTitle() : ACaption);
  BuildDialog(F.get(), AText, MsgDlgIcon(Type), Buttons, Default, CancelIndex);
  if (AFlags & (MB_SYSTEMMODAL | MB_TOPMOST))
    F->SetFormStyle(fsStayOnTop);
  // Without an answer for it the box has no close box (the system greys it out).
  if (Escape == 0)
    F->setWindowFlag(Qt::WindowCloseButtonHint, false);
  return F.release();
}

TForm *FindDialogWindow(const QString &ATitle) {
  // Hidden boxes and message dialogs are skipped, and the first match in Qt's list wins. The
  // pointer is borrowed: a box run by MessageBox is destroyed when that call returns.
  for (QWidget *W : QApplication::topLevelWidgets()) {
    auto *F = dynamic_cast<TMessageBoxForm *>(W);
    if (F && F->SystemBox() && F->isVisible() && F->windowTitle().compare(ATitle, Qt::CaseInsensitive) == 0)
      return F;
  }
  return nullptr;
}

int MessageBox(const QString &AText, const QString &ACaption, int AFlags) {
  std::unique_ptr<TForm> F(CreateMessageBox(AText, ACaption, AFlags));
  return F->ShowModal();
}

namespace {
// Application->MessageBox shows this box.
[[maybe_unused]] const bool GApplicationMessageBoxInstalled = (SetApplicationMessageBox(&MessageBox), true);
} // namespace

TForm *CreateMessageDialog(const QString &AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, int ADefaultButton) {
  // mbRetry is the last resort even when the set lacks it; Default below then stays -1 and no
  // button becomes the default.
  if (ADefaultButton == mbDefault) {
    if (AButtons & MsgDlgBtn(mbOK))
      ADefaultButton = mbOK;
    else if (AButtons & MsgDlgBtn(mbYes))
      ADefaultButton = mbYes;
    else
      ADefaultButton = mbRetry;
  }
  int CancelButton;
  if (AButtons & MsgDlgBtn(mbCancel))
    CancelButton = mbCancel;
  else if (AButtons & MsgDlgBtn(mbNo))
    CancelButton = mbNo;
  else
    CancelButton = mbOK;
  std::vector<TDlgButton> Buttons;
  int Default = -1, Cancel = -1;
  // Walking the enum fixes the button order and turns enum values into positions: mbYesNoCancel
  // has bits 0, 1 and 3, so Cancel, value 3, becomes index 2.
  for (int B = mbYes; B <= mbClose; ++B) {
    if (!(AButtons & (1u << B)))
      continue;
    if (B == ADefaultButton)
      Default = static_cast<int>(Buttons.size());
    if (B == CancelButton)
      Cancel = static_cast<int>(Buttons.size());
    Buttons.push_back({MsgDlgButtonCaption(static_cast<TMsgDlgBtn>(B)), QString::fromLatin1(ButtonNames[B]), ButtonResults[B]});
  }
  auto F = std::make_unique<TMessageBoxForm>(false);
  F->AfterConstruction();
  F->SetCaption(MsgDlgTitle(ADlgType));
  BuildDialog(F.get(), AMsg, MsgDlgIcon(ADlgType), Buttons, Default, Cancel);
  return F.release();
}

int MessageDlg(const QString &AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, int AHelpCtx, int ADefaultButton) {
  std::unique_ptr<TForm> F(CreateMessageDialog(AMsg, ADlgType, AButtons, ADefaultButton));
  return F->ShowModal();
}

void ShowMessage(const QString &AMsg) { MessageBox(AMsg, AppTitle(), MB_OK); }

bool InputQuery(const QString &ACaption, const QString &APrompt, QString &AValue) {
  auto F = std::make_unique<TForm>();
  F->SetCaption(ACaption);
  F->SetBorderStyle(bsDialog);
  F->SetPosition(poScreenCenter);
  F->SetClientWidth(320);
  F->SetClientHeight(100);
  auto *Prompt = new TLabel(F.get());
  Prompt->SetParent(F.get());
  Prompt->SetBounds(8, 8, 304, 16);
  Prompt->SetCaption(APrompt);
  auto *Edit = new TEdit(F.get());
  Edit->SetName(QStringLiteral("Edit"));
  Edit->SetParent(F.get());
  Edit->SetBounds(8, 28, 304, 22);
  Edit->SetText(AValue);
  Edit->selectAll();
  auto *Ok = new TButton(F.get());
  Ok->SetName(QStringLiteral("OKButton"));
  Ok->SetParent(F.get());
  Ok->SetBounds(156, 64, 75, 25);
  Ok->SetCaption(MsgDlgButtonCaption(mbOK));
  Ok->SetDefault(true);
  Ok->SetModalResult(mrOk);
  auto *Cancel = new TButton(F.get());
  Cancel->SetName(QStringLiteral("CancelButton"));
  Cancel->SetParent(F.get());
  Cancel->SetBounds(237, 64, 75, 25);
  Cancel->SetCaption(MsgDlgButtonCaption(mbCancel));
  Cancel->SetCancel(true);
  Cancel->SetModalResult(mrCancel);
  F->SetActiveControl(Edit);
  // Results other than mrOk leave before AValue is written, which keeps the caller's text on
  // cancel.
  if (F->ShowModal() != mrOk)
    return false;
  AValue = Edit->Text();
  return true;
}

// --- The common dialogs.

namespace {
// The parent of a common dialog: the active window of the program.
QWidget *DialogParent() { return QApplication::activeWindow(); }

// "Text|*.txt|All|*.*" as Qt's name filters ("Text (*.txt)", "All (*)").
QStringList NameFilters(const QString &AFilter) {
  // Parts are taken in pairs, so a trailing description without a pattern is dropped, and an empty
  // filter, which splits into one empty part, yields no entries. "Images|*.png;*.jpg" becomes
  // "Images (*.png *.jpg)".
  QStringList R;
  const QStringList P = AFilter.split(QLatin1Char('|'));
  for (int I = 0; I + 1 < P.size(); I += 2) {
    QStringList Patterns = P[I + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // As a wildcard, "*.*" demands a dot in the name; "*" also lists files without an extension.
    for (QString &X : Patterns)
      if (X.trimmed() == QLatin1String("*.*"))
        X = QStringLiteral("*");
    R << QStringLiteral("%1 (%2)").arg(P[I], Patterns.join(QLatin1Char(' ')));
  }
  return R;
}
} // namespace

TOpenDialog::TOpenDialog(TComponent *AOwner) : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
  QFileDialog D(DialogParent(), Title);
  D.setOption(QFileDialog::DontUseNativeDialog);
  D.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  const bool Multi = !Saving() && (Options & (1u << ofAllowMultiSelect));
  // Saving accepts names that do not exist yet, and so does opening without ofFileMustExist.
  // Multiple selection is tested first and takes existing files whatever that option says.
  D.setFileMode(Saving() ? QFileDialog::AnyFile
                         : Multi ? QFileDialog::ExistingFiles
                                 : (Options & (1u << ofFileMustExist)) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  D.setOption(QFileDialog::DontConfirmOverwrite, !(Options & (1u << ofOverwritePrompt)));
  const QStringList Filters = NameFilters(Filter);
  if (!Filters.isEmpty()) {
    D.setNameFilters(Filters);
    // FilterIndex counts from 1, so 2 selects Filters[1], and 0 or less selects the first entry.
    // An index past the end yields an empty string instead of an out-of-range access.
    D.selectNameFilter(Filters.value(std::max(0, FilterIndex - 1)));
  }
  if (!DefaultExt.isEmpty())
    D.setDefaultSuffix(DefaultExt);
  const QFileInfo Current(FileName);
  if (!InitialDir.isEmpty())
    D.setDirectory(InitialDir);
  else if (!FileName.isEmpty() && Current.dir().exists())
    D.setDirectory(Current.absolutePath());
  if (!FileName.isEmpty())
    D.selectFile(Current.fileName());
  if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty())
    return false;
  const QStringList Chosen = D.selectedFiles();
  // Cleared so that a repeated Execute does not keep earlier choices. The check above ensures at
  // least one file, which Strings(0) needs.
  FFiles->Clear();
  for (const QString &F : Chosen)
    FFiles->Add(QDir::toNativeSeparators(F));
  FileName = FFiles->Strings(0);
  // Back to counting from 1: position 1 gives 2. Without filters indexOf returns -1, and the max
  // turns the resulting 0 into 1.
  FilterIndex = std::max(1, int(Filters.indexOf(D.selectedNameFilter())) + 1);
  return true;
}

bool TColorDialog::Execute() {
  QColorDialog D(ColorToQColor(Color), DialogParent());
  D.setOption(QColorDialog::DontUseNativeDialog);
  if (!Title.isEmpty())
    D.setWindowTitle(Title);
  if (D.exec() != QDialog::Accepted)
    return false;
  Color = QColorToColor(D.selectedColor());
  return true;
}

bool TFontDialog::Execute() {
  QFontDialog D(Font.ToQFont(), DialogParent());
  D.setOption(QFontDialog::DontUseNativeDialog);
  if (!Title.isEmpty())
    D.setWindowTitle(Title);
  if (D.exec() != QDialog::Accepted)
    return false;
  // A QFont holds no colour, so the previous one is carried over.
  Font = TFont::FromQFont(D.selectedFont(), Font.Color);
  return true;
}
