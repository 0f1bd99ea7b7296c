/*
 * Runs a four-function calculator with percent, square root and one memory in a self-painted
 * window. Keyboard and screen keys meet in KeyVK and KeyChar, which edit the entry text or hand an
 * operator to Operator, and ShowText refreshes the display. The left operand, the waiting operator
 * and the state (entering, applied or error) carry a calculation from one key to the next.
 * Operands are kept as ungrouped text and converted for the arithmetic.
 */
#include "dklib/controls/DkCalcMainU.h"

#include "dklib/controls/DkCalc.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int MaxLength = 15;
constexpr int KeyW = 44, KeyH = 32, KeyGap = 4, KeysLeft = 12, KeysTop = 96;

// The calculator's numbers: "," before the decimals.
const TFormatSettings &CalcFormat() {
  static const TFormatSettings F = [] {
    TFormatSettings S = TFormatSettings::Create();
    S.DecimalSeparator = QLatin1Char(',');
    S.ThousandSeparator = QLatin1Char('.');
    return S;
  }();
  return F;
}

double ToNumber(const QString &AText) { return StrToFloatDef(AText.trimmed(), 0, CalcFormat()); }

// Cuts instead of rounding. Since operands are held as text, the next operation works with the cut
// value, not with the full double.
QString ToText(double AValue) { return FloatToStr(AValue, CalcFormat()).left(MaxLength); }

QString Tr(const QString &AText) { return gDkGenelCmp ? gDkGenelCmp->_(AText) : AText; }

} // namespace

TDkCalcMainF::TDkCalcMainF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DkCalcMainF"));
  SetCaption(QStringLiteral("Dolmatek Hesap Makinesi"));
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  resize(404, 340);

  LabelCAP = new TLabel(this);
  LabelCAP->SetName(QStringLiteral("LabelCAP"));
  LabelCAP->SetParent(this);
  LabelCAP->SetBounds(14, 8, 230, 30);
  LabelCAP->SetAutoSize(false);
  LabelCAP->SetWordWrap(true);
  Label1 = new TLabel(this);
  Label1->SetName(QStringLiteral("Label1"));
  Label1->SetParent(this);
  Label1->SetAutoSize(false);
  Label1->SetBounds(300, 12, 90, 16);
  Label1->SetCaption(QString());
  LabelTEXT = new TLabel(this);
  LabelTEXT->SetName(QStringLiteral("LabelTEXT"));
  LabelTEXT->SetParent(this);
  LabelTEXT->SetAutoSize(false);
  LabelTEXT->SetBounds(12, 42, 380, 44);
  LabelTEXT->SetAlignment(taRightJustify);
  LabelTEXT->setStyleSheet(QStringLiteral("background: #C9D8B6; color: #1E2A14; border: 1px solid #5A6B4A;"
                                          " padding-right: 6px;"));
  for (TLabel *L : {LabelCAP, Label1}) {
    QPalette P = L->palette();
    P.setColor(QPalette::WindowText, Qt::red);
    L->setPalette(P);
  }
  MemoISLEM = new TMemo(this);
  MemoISLEM->SetName(QStringLiteral("MemoISLEM"));
  MemoISLEM->SetParent(this);
  MemoISLEM->SetReadOnly(true);
  MemoISLEM->SetWordWrap(false);
  MemoISLEM->SetBounds(KeysLeft + 5 * (KeyW + KeyGap) + 4, KeysTop, 136, 6 * (KeyH + KeyGap) - KeyGap);
  MemoISLEM->setFocusPolicy(Qt::NoFocus);
  LabelHINT = new TLabel(this);
  LabelHINT->SetName(QStringLiteral("LabelHINT"));
  LabelHINT->SetParent(this);
  LabelHINT->SetAutoSize(false);
  LabelHINT->SetBounds(14, KeysTop + 6 * (KeyH + KeyGap) + 2, 380, 18);
  {
    QPalette P = LabelHINT->palette();
    P.setColor(QPalette::WindowText, Qt::red);
    LabelHINT->setPalette(P);
  }
  BuildKeys();

  // The close question.
  PanelKAPAT = new TPanel(this);
  PanelKAPAT->SetName(QStringLiteral("PanelKAPAT"));
  PanelKAPAT->SetParent(this);
  PanelKAPAT->SetCaption(QString());
  PanelKAPAT->SetBounds(0, 0, 300, 110);
  LabelKAPAT = new TLabel(this);
  LabelKAPAT->SetName(QStringLiteral("LabelKAPAT"));
  LabelKAPAT->SetParent(PanelKAPAT);
  LabelKAPAT->SetAutoSize(false);
  LabelKAPAT->SetWordWrap(true);
  LabelKAPAT->SetAlignment(taCenter);
  LabelKAPAT->SetBounds(10, 10, 280, 50);
  LabelKAPAT->SetCaption(QStringLiteral("Hesap Makinesini kapatmak istediginizden eminmisiniz ?"));
  BtnTAMAM = new TButton(this);
  BtnTAMAM->SetName(QStringLiteral("BtnTAMAM"));
  BtnTAMAM->SetParent(PanelKAPAT);
  BtnTAMAM->SetCaption(QStringLiteral("Tamam"));
  BtnTAMAM->SetBounds(60, 70, 80, 26);
  BtnTAMAM->OnClick = [this](TObject *) { AnswerQuestion(true); };
  BtnIPTAL = new TButton(this);
  BtnIPTAL->SetName(QStringLiteral("BtnIPTAL"));
  BtnIPTAL->SetParent(PanelKAPAT);
  BtnIPTAL->SetCaption(QString::fromUtf8("İptal"));
  BtnIPTAL->SetBounds(160, 70, 80, 26);
  BtnIPTAL->OnClick = [this](TObject *) { AnswerQuestion(false); };
  PanelKAPAT->Hide();

  // A true result means the key was used; clearing it stops further handling. Keys that KeyVK
  // refuses can still arrive as characters in OnKeyPress.
  OnKeyDown = [this](TObject *, WORD &Key, TShiftState Shift) {
    if (KeyVK(Key, Shift))
      Key = 0;
  };
  OnKeyPress = [this](TObject *, QChar &Key) {
    if (KeyChar(Key))
      Key = QChar();
  };
  ShowText();
}

TDkCalcMainF::~TDkCalcMainF() {
  HintsOff(false);
  // Ends a close question still waiting in CloseCalc, whose local loop would otherwise keep
  // running for a form that is gone.
  if (FAskLoop)
    FAskLoop->quit();
  // The component may already hold a newer calculator, because DoClose lets Execute run again
  // before this form is freed; then its fields must stay as they are.
  if (FCalc && FCalc->FForm == this) {
    FCalc->FExecuting = false;
    FCalc->FForm = nullptr;
  }
}

TSpeedButton *TDkCalcMainF::AddKey(const QString &AName, const QString &ACaption, const QString &AHint, int ACol,
                                   int ARow, std::function<void()> AAction) {
  auto *B = new TSpeedButton(this);
  B->SetName(AName);
  B->SetParent(this);
  B->SetCaption(ACaption);
  B->SetHint(AHint);
  B->SetBounds(KeysLeft + ACol * (KeyW + KeyGap), KeysTop + ARow * (KeyH + KeyGap), KeyW, KeyH);
  // A clicked key does not take the focus, so a following Enter or Space does not press it again.
  B->setFocusPolicy(Qt::NoFocus);
  B->OnClick = [AAction](TObject *) { AAction(); };
  B->installEventFilter(this);
  FKeys.append(B);
  return B;
}

void TDkCalcMainF::BuildKeys() {
  auto Char = [this](QChar C) { return [this, C] { KeyChar(C); }; };
  const QString Alt = QStringLiteral("AltGr+@");
  AddKey(QStringLiteral("BtnMEkle"), QStringLiteral("M+"), QStringLiteral("Hafızaya Ekle (Ctrl +)"), 0, 0,
         [this] { KeyVK(VK_ADD, TShiftState(ssCtrl)); });
  AddKey(QStringLiteral("BtnMCikar"), QStringLiteral("M-"), QStringLiteral("Hafızadan Çıkar (Ctrl-)"), 1, 0,
         [this] { KeyVK(VK_SUBTRACT, TShiftState(ssCtrl)); });
  AddKey(QStringLiteral("BtnMGoster"), QStringLiteral("MR"), QStringLiteral("Hafızayı Göster (Ctrl+G)"), 2, 0,
         [this] { KeyVK('G', TShiftState(ssCtrl)); });
  AddKey(QStringLiteral("BtnMSifirla"), QStringLiteral("MC"), QStringLiteral("Hafızayı Sıfırla (Ctrl+D)"), 3, 0,
         [this] { KeyVK('D', TShiftState(ssCtrl)); });
  AddKey(QStringLiteral("BtnKapat"), QStringLiteral("X"), QStringLiteral("Kapat (Esc)"), 4, 0, [this] { CloseCalc(); });
  const char *Digits[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
  for (int R = 0; R < 3; ++R)
    for (int C = 0; C < 3; ++C) {
      const QString D = QLatin1String(Digits[R][C]);
      AddKey(QStringLiteral("Btn") + D, D, QString(), C, R + 1, Char(D.at(0)));
    }
  AddKey(QStringLiteral("BtnBolu"), QStringLiteral("/"), QStringLiteral("Bölü (/)"), 3, 1, Char(QLatin1Char('/')));
  AddKey(QStringLiteral("BtnCarpi"), QStringLiteral("*"), QStringLiteral("Çarpı (*)"), 3, 2, Char(QLatin1Char('*')));
  AddKey(QStringLiteral("BtnEksi"), QStringLiteral("-"), QStringLiteral("Eksi (-)"), 3, 3, Char(QLatin1Char('-')));
  AddKey(QStringLiteral("BtnArti"), QStringLiteral("+"), QStringLiteral("Artı (+)"), 3, 4, Char(QLatin1Char('+')));
  AddKey(QStringLiteral("BtnGeri"), QStringLiteral("←"), QStringLiteral("Geri Tuşu (BackSpace)"), 4, 1,
         Char(QLatin1Char('\b')));
  AddKey(QStringLiteral("BtnSil"), QStringLiteral("C"), QStringLiteral("Sil (Delete)"), 4, 2,
         [this] { KeyVK(VK_DELETE, TShiftState()); });
  AddKey(QStringLiteral("BtnHepsiniSil"), QStringLiteral("AC"), QStringLiteral("Hepsini sıfırla (Shift+Delete)"), 4,
         3, [this] { ResetAll(); });
  AddKey(QStringLiteral("BtnYuzde"), QStringLiteral("%"), QStringLiteral("Yüzde (%)"), 4, 4, Char(QLatin1Char('%')));
  AddKey(QStringLiteral("Btn0"), QStringLiteral("0"), QString(), 0, 4, Char(QLatin1Char('0')));
  AddKey(QStringLiteral("Btn00"), QStringLiteral("00"), QStringLiteral("Çift Sıfır (Ctrl+0)"), 1, 4, [this] {
    KeyChar(QLatin1Char('0'));
    KeyChar(QLatin1Char('0'));
  });
  AddKey(QStringLiteral("BtnVirgul"), QStringLiteral(","), QString(), 2, 4, Char(QLatin1Char(',')));
  AddKey(QStringLiteral("BtnKarekok"), QStringLiteral("√"), QStringLiteral("Karekökü (%1)").arg(Alt), 0, 5,
         Char(QLatin1Char('@')));
  auto *Eq = AddKey(QStringLiteral("BtnToplam"), QStringLiteral("="), QStringLiteral("Toplam (Enter)"), 1, 5,
                    Char(QLatin1Char('\r')));
  Eq->SetBounds(Eq->Left(), Eq->Top(), 4 * KeyW + 3 * KeyGap, KeyH);
}

TSpeedButton *TDkCalcMainF::ScreenKey(const QString &AName) const {
  for (TSpeedButton *B : FKeys)
    if (B->Name() == AName)
      return B;
  return nullptr;
}

// Adds a dot before each group of three digits, counted from the right: 1234567,5 becomes
// 1.234.567,5, with dots at I = 1 and I = 4. The decimals are left as they are.
QString TDkCalcMainF::DisplayText(const QString &AText) {
  if (AText == QLatin1String("0"))
    return AText;
  QString Sign, Int = AText, Dec;
  const int Comma = AText.indexOf(QLatin1Char(','));
  if (Comma >= 0) {
    Int = AText.left(Comma);
    Dec = AText.mid(Comma);
  }
  // The sign is taken off first, or it would count as a digit and -123 would become -.123.
  if (Int.startsWith(QLatin1Char('-'))) {
    Sign = QStringLiteral("-");
    Int.remove(0, 1);
  }
  QString Grouped;
  for (int I = 0; I < Int.size(); ++I) {
    if (I > 0 && (Int.size() - I) % 3 == 0)
      Grouped += QLatin1Char('.');
    Grouped += Int.at(I);
  }
  return Sign + Grouped + Dec;
}

void TDkCalcMainF::ShowText() {
  QString S = FState == csError ? QStringLiteral("Hata") : DisplayText(FText);
  if (FDigitalFont)
    S += QLatin1Char(' ');
  LabelTEXT->SetCaption(S);
}

// The first digit, comma or backspace after an operator starts from 0; during entry this does
// nothing. FOldValue and FPending stay, so the new number becomes the right operand.
void TDkCalcMainF::StartNumber() {
  if (FState == csApplied) {
    FText = QStringLiteral("0");
    FState = csEntering;
  }
}

void TDkCalcMainF::SetEntry(double AValue) { FText = ToText(AValue); }

// Copies the raw text without group dots, 1234,5 and not 1.234,5. A form without a component
// copies as well.
void TDkCalcMainF::CopyToClipboard() {
  if ((!FCalc || FCalc->ClipBoardCopy()) && QGuiApplication::clipboard())
    QGuiApplication::clipboard()->setText(FText);
}

// Works out the waiting operation, then makes the key the waiting one. For 2 + 3 Enter: + stores 2
// and itself; 3 starts a new entry; Enter finds + waiting, writes 2 + 3 = 5 to the roll, and 5
// becomes both the display and the next left operand. There is no precedence: 2 + 3 * 4 Enter
// gives 20.
void TDkCalcMainF::Operator(QChar AKey) {
  // 1. After a number.
  if (FState == csEntering) {
    // Set before the calculation, so a second operator in a row skips this block and just replaces
    // the first: 5 + * 3 Enter gives 15.
    FState = csApplied;
    const double Entry = ToNumber(FText), Left = ToNumber(FOldValue);
    const QChar P = FPending;
    // Percent first turns the entry into the right operand. 50 * 10 % becomes 50 * 0,1 = 5; 200 +
    // 10 % becomes 200 + 20 = 220.
    if (AKey == QLatin1Char('%')) {
      if (P == QLatin1Char('*') || P == QLatin1Char('/'))
        SetEntry(Entry / 100);
      else if (P == QLatin1Char('+') || P == QLatin1Char('-'))
        SetEntry(Left * ToNumber(FText) / 100);
    }
    if (P == QLatin1Char('*') || P == QLatin1Char('+') || P == QLatin1Char('-') || P == QLatin1Char('/')) {
      // Read again, because percent may have rewritten FText.
      const double Right = ToNumber(FText);
      if (P == QLatin1Char('/') && FText.trimmed() == QLatin1String("0")) {
        FState = csError;
      } else {
        double R = 0;
        switch (P.unicode()) {
        case '*': R = Left * Right; break;
        case '+': R = Left + Right; break;
        case '-': R = Left - Right; break;
        default: R = Left / Right;
        }
        // Built before SetEntry, which overwrites the right operand in FText.
        const QString Line = DisplayText(FOldValue) + QLatin1Char(' ') + P + QLatin1Char(' ') + DisplayText(FText) +
                             QStringLiteral(" = ") + DisplayText(ToText(R));
        MemoISLEM->appendPlainText(Line);
        SetEntry(R);
      }
    }
  }
  // 2.
  FOldValue = FText;
  // The = and % keys are stored too, but match none of the four operations, so the next number
  // entered is taken as it is, without a calculation.
  FPending = AKey == QLatin1Char('\r') ? QChar(QLatin1Char('=')) : AKey;
  CopyToClipboard();
}

bool TDkCalcMainF::KeyChar(QChar AKey) {
  if (Asking())
    return true;
  const ushort K = AKey.unicode();
  const bool Known = (K >= '0' && K <= '9') || K == ',' || K == '\b' || K == '+' || K == '-' || K == '*' ||
                     K == '/' || K == '%' || K == '\r' || K == '@';
  if (!Known)
    return false;
  // ResetAll or a memory recall ends the error state; calculator characters are swallowed until
  // then.
  if (FState == csError)
    return true;
  if (K >= '0' && K <= '9') {
    StartNumber();
    // A lone 0 is replaced, so 0 then 7 gives 7 and repeated zeros stay one. Digits past the 15th
    // character are dropped.
    FText = FText == QLatin1String("0") ? QString(AKey) : (FText + AKey).left(MaxLength);
  } else if (K == ',') {
    StartNumber();
    if (!FText.contains(QLatin1Char(',')))
      FText = (FText + AKey).left(MaxLength);
  } else if (K == '\b') {
    StartNumber();
    // The last remaining character becomes 0, so the entry is never empty. After an operator
    // StartNumber has already dropped the whole number.
    FText = FText.size() <= 1 ? QStringLiteral("0") : FText.left(FText.size() - 1);
  } else if (K == '@') {
    const double V = ToNumber(FText);
    if (V < 0)
      FState = csError; // no root of a negative number
    else
      SetEntry(std::sqrt(V));
  } else {
    Operator(AKey);
  }
  ShowText();
  return true;
}

// Takes editing keys and Ctrl combinations; false lets the key go on to OnKeyPress as a character,
// which is how plain digits and operators reach KeyChar.
bool TDkCalcMainF::KeyVK(WORD AKey, TShiftState AShift) {
  const bool Ctrl = AShift.Contains(ssCtrl), Shift = AShift.Contains(ssShift);
  if (Asking()) {
    if (AKey == VK_ESCAPE)
      AnswerQuestion(false);
    return true;
  }
  if (AKey == VK_RETURN && !Ctrl)
    return KeyChar(QLatin1Char('\r'));
  if (AKey == VK_BACK && !Ctrl)
    return KeyChar(QLatin1Char('\b'));
  if (AKey == VK_DELETE) {
    if (Shift)
      ResetAll();
    else
      FText = QStringLiteral("0");
    ShowText();
    return true;
  }
  if (AKey == VK_ESCAPE) {
    // The first Esc clears and the next one closes: with 12 shown two presses are needed, with 0
    // shown one.
    if (FState == csError || FText != QLatin1String("0"))
      ResetAll();
    else
      CloseCalc();
    return true;
  }
  if (!Ctrl)
    return false;
  switch (AKey) {
  case VK_ADD:
  case VK_SUBTRACT:
    // The memory is a running total: 5 with M+ and then 2 with M- leaves 3. The entry itself is
    // untouched.
    FMemory += AKey == VK_ADD ? ToNumber(FText) : -ToNumber(FText);
    Label1->SetCaption(QStringLiteral("Memory"));
    return true;
  case 'G':
    FText = ToText(FMemory);
    // The recalled value counts as typed, so after 10 + it is used as the right operand.
    FState = csEntering;
    ShowText();
    return true;
  case 'D':
    FMemory = 0;
    Label1->SetCaption(QString());
    return true;
  case '0':
    KeyChar(QLatin1Char('0'));
    KeyChar(QLatin1Char('0'));
    return true;
  default:
    return false;
  }
}

// Also ends the error state and drops the waiting operation; FMemory is kept.
void TDkCalcMainF::ResetAll() {
  FText = QStringLiteral("0");
  FOldValue = QStringLiteral("0");
  FState = csEntering;
  FPending = QChar();
  MemoISLEM->clear();
  ShowText();
}

void TDkCalcMainF::CloseCalc() {
  if (FCalc && FCalc->CloseDialog()) {
    if (Asking())
      return;
    PanelKAPAT->SetBounds((width() - PanelKAPAT->Width()) / 2, (height() - PanelKAPAT->Height()) / 2,
                          PanelKAPAT->Width(), PanelKAPAT->Height());
    PanelKAPAT->Show();
    PanelKAPAT->raise();
    BtnTAMAM->setFocus();
    QEventLoop Loop;
    FAskLoop = &Loop;
    // Stays no if the loop ends without an answer.
    FCloseAnswer = false;
    QPointer<TDkCalcMainF> Self(this);
    Loop.exec();
    // Destroyed while waiting: no member may be touched any more.
    if (!Self)
      return;
    FAskLoop = nullptr;
    PanelKAPAT->Hide();
    if (!FCloseAnswer)
      return;
  }
  Close();
}

void TDkCalcMainF::AnswerQuestion(bool AClose) {
  if (!FAskLoop)
    return;
  FCloseAnswer = AClose;
  FAskLoop->quit();
}

void TDkCalcMainF::HintsOff(bool AOff) {
  // Activate, Deactivate, DoClose and the destructor all call this, so repeats must do nothing.
  // qApp is null when no application object exists.
  if (AOff == FHintsOff || !qApp)
    return;
  FHintsOff = AOff;
  if (AOff)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

void TDkCalcMainF::DoShow() {
  // Memory and roll cleared; the caption label names the calculator.
  FMemory = 0;
  Label1->SetCaption(QString());
  MemoISLEM->clear();
  QString Cap = LabelCAP->Caption();
  if (!Cap.contains(QStringLiteral("hesap makinesi"), Qt::CaseInsensitive))
    LabelCAP->SetCaption(Cap + QLatin1Char('\n') + Tr(QStringLiteral("Hesap Makinesi")));
  TForm::DoShow();
}

void TDkCalcMainF::Activate() {
  // The font is chosen once, at first activation. ShowText must follow, because FDigitalFont
  // decides whether a space is appended.
  if (!FFontSet) {
    FFontSet = true;
    FDigitalFont = QFontDatabase::families().contains(QStringLiteral("Digital Readout"));
    QFont F(FDigitalFont ? QStringLiteral("Digital Readout") : QStringLiteral("Arial"));
    F.setPointSize(FDigitalFont ? 22 : 19);
    LabelTEXT->setFont(F);
    ShowText();
  }
  HintsOff(true);
  TForm::Activate();
}

void TDkCalcMainF::Deactivate() {
  HintsOff(false);
  TForm::Deactivate();
}

// FExecuting is lowered already here, not just in the destructor, so Execute can open a new
// calculator at once. caFree replaces the action left by the base class.
void TDkCalcMainF::DoClose(TCloseAction &Action) {
  TForm::DoClose(Action);
  HintsOff(false);
  if (FCalc && FCalc->FForm == this) {
    FCalc->FExecuting = false;
    if (FCalc->NewWindow())
      Action = caFree;
  }
}

void TDkCalcMainF::resizeEvent(QResizeEvent *AEvent) {
  TForm::resizeEvent(AEvent);
  // The shaped window: rounded corners.
  QPainterPath Path;
  Path.addRoundedRect(QRectF(rect()), 18, 18);
  setMask(QRegion(Path.toFillPolygon().toPolygon()));
}

void TDkCalcMainF::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.setRenderHint(QPainter::Antialiasing);
  QLinearGradient G(0, 0, 0, height());
  G.setColorAt(0, QColor(0xE8, 0xEC, 0xF2));
  G.setColorAt(1, QColor(0xB9, 0xC3, 0xD1));
  P.setPen(QPen(QColor(0x5B, 0x6B, 0x82), 2));
  P.setBrush(G);
  // The 2-pixel pen is centred on the path, so moving it in by 1 keeps the whole border inside the
  // window.
  P.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
}

void TDkCalcMainF::mousePressEvent(QMouseEvent *AEvent) {
  // Distance from the window's corner to the cursor. Pressed at 510, 320 with the corner at 500,
  // 300 it is 10, 20, and a move to 560, 330 puts the corner at 550, 310.
  FDragStart = AEvent->globalPosition().toPoint() - frameGeometry().topLeft();
  TForm::mousePressEvent(AEvent);
}

void TDkCalcMainF::mouseMoveEvent(QMouseEvent *AEvent) {
  // The window moves with the mouse held on its face.
  if (AEvent->buttons() & Qt::LeftButton)
    move(AEvent->globalPosition().toPoint() - FDragStart);
  TForm::mouseMoveEvent(AEvent);
}

// Serves two installations: on each key for its hint, and on the application while the window is
// active, to swallow tooltips everywhere in the program.
bool TDkCalcMainF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AEvent->type() == QEvent::ToolTip && FHintsOff)
    return true;
  if (AEvent->type() == QEvent::Enter)
    if (auto *B = qobject_cast<TSpeedButton *>(AObject); B && FKeys.contains(B))
      LabelHINT->SetCaption(Tr(B->Hint()));
  return TForm::eventFilter(AObject, AEvent);
}
