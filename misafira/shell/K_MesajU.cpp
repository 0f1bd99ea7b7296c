/*
 * Implements one reusable dialog with two modes, told apart by FSoru. A caller picks the mode with
 * one of the two MesajAyarla overloads, shows the dialog and, after a question, reads the modal
 * result and the text left in the memo. The buttons and shortcuts end in Kapat, which sets the
 * result and closes. OnClose hides the form and returns it to message mode, so each question has
 * to be set up anew before showing.
 */
#include "misafira/shell/K_MesajU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

TK_MesajF *K_MesajF = nullptr;

namespace {

// Built at the first call and shared afterwards, so the caption and the header get the same text
// in the constructor and in message mode.
const QString &CBaslik() {
  static const QString B = QStringLiteral("Sistem Mesajlari");
  return B;
}

// Both button panels sit at the bottom, and the code shows one at a time. The height of 40 suits a
// single row of buttons; the question panel is made taller afterwards.
TPanel *AltPanel(TForm *AForm, const char *AName) {
  auto *P = new TPanel(AForm);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AForm);
  P->SetAlign(alBottom);
  P->SetHeight(40);
  P->SetBevelOuter(bvNone);
  P->SetCaption(QString());
  return P;
}

// All dialog buttons are 100 by 26 at top 7; callers that need another row move them with SetTop.
TButton *Dugme(TForm *AForm, TPanel *AParent, const char *AName, const QString &ACaption, int ALeft) {
  auto *B = new TButton(AForm);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetCaption(ACaption);
  B->SetBounds(ALeft, 7, 100, 26);
  return B;
}

} // namespace

// Builds both modes' controls once and ends in message mode with an empty text.
TK_MesajF::TK_MesajF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_MesajF"));
  SetCaption(CBaslik());
  SetFormStyle(fsStayOnTop);
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(480);
  SetClientHeight(320);

  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  DkFormHeader1->SetTitle(CBaslik());

  PanelTamam = AltPanel(this, "PanelTamam");
  BtnTamam = Dugme(this, PanelTamam, "BtnTamam", QStringLiteral("Tamam"), 372);
  BtnTamam->OnClick = [this](TObject *) { Kapat(mrOk); };
  PanelSoru = AltPanel(this, "PanelSoru");
  PanelSoru->SetHeight(64);
  PanelSoru->SetVisible(false);
  LabelSoru = new TLabel(this);
  LabelSoru->SetName(QStringLiteral("LabelSoru"));
  LabelSoru->SetParent(PanelSoru);
  LabelSoru->SetBounds(8, 4, 464, 20);
  BtnEvet = Dugme(this, PanelSoru, "BtnEvet", QStringLiteral("Evet"), 264);
  // The question label takes 4 to 24, so the buttons move down to 32 and end at 58 within the
  // panel's 64.
  BtnEvet->SetTop(32);
  BtnEvet->OnClick = [this](TObject *) { Kapat(mrYes); };
  BtnHayir = Dugme(this, PanelSoru, "BtnHayir", QStringLiteral("Hayir"), 372);
  BtnHayir->SetTop(32);
  BtnHayir->OnClick = [this](TObject *) { Kapat(mrNo); };

  Memo1 = new TMemo(this);
  Memo1->SetName(QStringLiteral("Memo1"));
  Memo1->SetParent(this);
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The answer is cut to its length as it is typed.
  QObject::connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    // The limit works only in question mode and with a positive FMemoMax. Setting the cut text
    // raises textChanged again, but that inner call finds the length within the limit and returns:
    // with a limit of 10, a paste that makes 14 characters is cut to 10, and 10 passes.
    if (!FSoru || FMemoMax <= 0 || Memo1->toPlainText().size() <= FMemoMax)
      return;
    const QString Kisa = Memo1->toPlainText().left(FMemoMax);
    Memo1->setPlainText(Kisa);
    // Replacing the whole text puts the cursor at the start, so it is moved to the end for the
    // user to type on.
    QTextCursor C = Memo1->textCursor();
    C.movePosition(QTextCursor::End);
    Memo1->setTextCursor(C);
  });

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  kapat = new TAction(this);
  kapat->SetName(QStringLiteral("kapat"));
  kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  kapat->SetActionList(ActionList1);
  // Esc counts as "Hayir" for a question and as "Tamam" for a message. The mode is read at the key
  // press because the same dialog serves both.
  kapat->OnExecute = [this](TObject *) { Kapat(FSoru ? mrNo : mrOk); };
  kapat2 = new TAction(this);
  kapat2->SetName(QStringLiteral("kapat2"));
  kapat2->SetShortCut(TextToShortCut(QStringLiteral("Enter")));
  kapat2->SetActionList(ActionList1);
  kapat2->OnExecute = [this](TObject *) {
    if (!FSoru)
      Kapat(mrOk);
  };
  OnShow = [this](TObject *) {
    // isVisibleTo asks whether the panel would show once the form does, which works even before
    // the form is on screen. With both panels hidden the user would have no button, so "Tamam" is
    // brought back.
    if (!PanelSoru->isVisibleTo(this) && !PanelTamam->isVisibleTo(this))
      PanelTamam->SetVisible(true);
    if (AktifButons == 0)
      SetActiveControl(Memo1);
    else if (AktifButons == 1 && BtnEvet->isVisibleTo(this))
      SetActiveControl(BtnEvet);
    else if (AktifButons == 2 && BtnHayir->isVisibleTo(this))
      SetActiveControl(BtnHayir);
  };
  // Closed, the next use starts in message mode unless the caller asks again.
  OnClose = [this](TObject *, TCloseAction &Action) {
    // Hiding keeps the dialog for its next use. The memo is not touched here, so an answer can
    // still be read after closing.
    Action = caHide;
    PanelSoru->SetVisible(false);
    PanelTamam->SetVisible(true);
    AktifButons = 0;
    FSoru = false;
  };
  MesajAyarla(QString());
}

// Clears the global pointer only if it leads to this dialog.
TK_MesajF::~TK_MesajF() {
  if (K_MesajF == this)
    K_MesajF = nullptr;
}

// Undoes whatever a question left behind: limit, captions, panel, write access and focus choice.
// An empty message leaves an empty memo.
void TK_MesajF::MesajAyarla(const QString &Mesaj) {
  FSoru = false;
  FMemoMax = 0;
  SetCaption(CBaslik());
  DkFormHeader1->SetTitle(CBaslik());
  PanelSoru->SetVisible(false);
  PanelTamam->SetVisible(true);
  Memo1->SetReadOnly(true);
  Memo1->clear();
  if (!Mesaj.isEmpty())
    Memo1->appendPlainText(Mesaj);
  AktifButons = 0;
}

void TK_MesajF::MesajAyarla(const QString &Caption, const QString &MemoText, const QString &SoruMesaj,
                            std::int16_t AktifButon, int MemoMax, const QString &BtnEvetCap,
                            const QString &BtnHayirCap) {
  FSoru = true;
  // The limit is off while the given text goes in, so textChanged does not cut it: a text of 50
  // characters with a MemoMax of 20 is put in whole.
  FMemoMax = 0;
  SetCaption(Caption);
  DkFormHeader1->SetTitle(Caption);
  Memo1->setPlainText(MemoText);
  FMemoMax = MemoMax;
  // Zero means nothing may be typed. A negative MemoMax allows typing without a limit, as the
  // textChanged handler acts on positive limits only.
  Memo1->SetReadOnly(MemoMax == 0);
  LabelSoru->SetCaption(SoruMesaj);
  AktifButons = AktifButon;
  // An empty caption brings back the standard word, so wording from an earlier question does not
  // stay on the button.
  BtnEvet->SetCaption(BtnEvetCap.isEmpty() ? QStringLiteral("Evet") : BtnEvetCap);
  BtnHayir->SetCaption(BtnHayirCap.isEmpty() ? QStringLiteral("Hayir") : BtnHayirCap);
  PanelTamam->SetVisible(false);
  PanelSoru->SetVisible(true);
}

// FSoru has to be read before the form closes, because OnClose resets it. Setting the result ends
// a modal showing; a form shown otherwise needs Close.
void TK_MesajF::Kapat(int ASonuc) {
  // Message mode forgets its text; a question leaves the answer for the caller.
  if (!FSoru)
    Memo1->clear();
  SetModalResult(ASonuc);
  if (!Modal())
    Close();
}
