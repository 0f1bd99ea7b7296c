/*
 * Runs a search dialog that stays open beside a data grid and moves the grid's dataset to the
 * record holding the word. The two search actions call Search, which walks the records, stores the
 * hit in FLastFound and starts Timer1, whose tick brings the windows forward. Search lets messages
 * through between records, so FSearching keeps a second search out and FStop carries a stop
 * request into the running loops. FFirstSearch is set by showing the dialog or changing the word
 * and cleared by a finished search. The grid has to be set before Show, because DoShow takes its
 * translations from the grid's component.
 */
#include "dklib/controls/grid/DKDG_FindDialogU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QKeyEvent>
#include <QPointer>

namespace {

// Turns null by itself when the dialog is destroyed, so the next ExecuteFindDialog makes a new one
// instead of using a dead pointer.
QPointer<TDKDG_FindDialogF> GFindDialog;

// Reads AForm->ActionList1, so the constructor has to create that list before the first call.
TAction *NewAction(TDKDG_FindDialogF *AForm, const char *AName, const QString &ACaption, const char *AShortCut) {
  auto *A = new TAction(AForm);
  A->SetName(QString::fromLatin1(AName));
  A->SetActionList(AForm->ActionList1);
  A->SetCaption(ACaption);
  A->SetShortCut(TextToShortCut(QString::fromLatin1(AShortCut)));
  return A;
}

// Sets neither caption nor click handler: both come from the action, which is why Search changes
// the caption of ActKapat and not of BtnKapat.
TButton *NewButton(TDKDG_FindDialogF *AForm, const char *AName, TAction *AAction, int ALeft) {
  auto *B = NewControl<TButton>(AForm, AForm, AName, ALeft, 64, 100, 25);
  B->SetAction(AAction);
  return B;
}

} // namespace

TDKDG_FindDialogF *DKDG_FindDialogF() { return GFindDialog; }

TDKDG_FindDialogF::TDKDG_FindDialogF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DKDG_FindDialogF"));
  SetCaption(QStringLiteral("Metin Ara"));
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poMainFormCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(332);
  SetClientHeight(98);

  Label1 = NewControl<TLabel>(this, this, "Label1", 8, 10, 316, 16);
  Label1->SetCaption(QStringLiteral("Aranacak Kelime"));
  Edit1 = NewControl<TEdit>(this, this, "Edit1", 8, 28, 316, 22);
  Edit1->installEventFilter(this);
  // EditChange uses ActOnceki and ActSonraki, which are created further down, so the text must not
  // change before they exist.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { EditChange(); });

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  ActOnceki = NewAction(this, "ActOnceki", QStringLiteral("Öncekini Bul"), "F2");
  ActOnceki->OnExecute = [this](TObject *) { Search(false); };
  ActSonraki = NewAction(this, "ActSonraki", QStringLiteral("Sonrakini Bul"), "F3");
  ActSonraki->OnExecute = [this](TObject *) { Search(true); };
  ActKapat = NewAction(this, "ActKapat", QStringLiteral("Kapat"), "Esc");
  ActKapat->OnExecute = [this](TObject *) { KapatExecute(); };

  BtnOnceki = NewButton(this, "BtnOnceki", ActOnceki, 8);
  BtnSonraki = NewButton(this, "BtnSonraki", ActSonraki, 116);
  BtnKapat = NewButton(this, "BtnKapat", ActKapat, 224);

  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetEnabled(false);
  Timer1->SetInterval(10);
  Timer1->SetOnTimer([this](TObject *) { TimerTick(); });

  EditChange();
}

TDKDG_FindDialogF::~TDKDG_FindDialogF() { FStop = true; }

TDKRXDBGrid *TDKDG_FindDialogF::Grid() const { return FGrid; }
void TDKDG_FindDialogF::SetGrid(TDKRXDBGrid *AValue) { FGrid = AValue; }

// Without a grid there is no component, and Tr then returns its text untranslated.
TDkGenelCmp *TDKDG_FindDialogF::Genel() const {
  TDKRXDBGrid *G = FGrid;
  return G ? G->DkGenel1() : nullptr;
}

QString TDKDG_FindDialogF::Tr(const QString &AText) const {
  TDkGenelCmp *G = Genel();
  return G ? G->_(AText) : AText;
}

void TDKDG_FindDialogF::DoShow() {
  FFirstSearch = true;
  FSearching = false;
  FLastFound = -1;
  SetCaption(Tr(QStringLiteral("Metin Ara")));
  Edit1->clear();
  SetActiveControl(Edit1);
  // Called directly because clearing an edit that is already empty sends no textChanged.
  EditChange();
  TForm::DoShow();
}

void TDKDG_FindDialogF::DoClose(TCloseAction &Action) {
  if (TDkGenelCmp *G = Genel())
    if (auto *B = dynamic_cast<TBalloonHint *>(G->BalloonHint))
      B->HideHint();
  TForm::DoClose(Action);
}

void TDKDG_FindDialogF::EditChange() {
  // Only this test trims. Search compares the text as typed, so a space before or after the word
  // must be present in the field too.
  const bool Word = !Trim(Edit1->Text()).isEmpty();
  ActOnceki->SetEnabled(Word);
  ActSonraki->SetEnabled(Word);
  FFirstSearch = true;
  FLastFound = -1;
}

bool TDKDG_FindDialogF::eventFilter(QObject *AWatched, QEvent *AEvent) {
  if (AWatched == Edit1 && AEvent->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent *>(AEvent)->key();
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      if (ActSonraki->Enabled())
        ActSonraki->Execute();
      // Enter is swallowed even while the action is disabled, so it never reaches the form's own
      // key handling.
      return true;
    }
  }
  return TForm::eventFilter(AWatched, AEvent);
}

// During a search this only raises the flag and the dialog stays open; a further press, once the
// search has ended, closes it.
void TDKDG_FindDialogF::KapatExecute() {
  if (FSearching)
    FStop = true;
  else
    Close();
}

// AWord must already be upper-cased by the caller. The grid and the column range are tested on
// every call because both can change while messages run. A column without a field fails the cast
// and counts as no match.
bool TDKDG_FindDialogF::Matches(int ACol, const QString &AWord) const {
  TDKRXDBGrid *G = FGrid;
  if (!G || ACol < 0 || ACol >= G->Columns().Count())
    return false;
  TColumn *C = G->Columns().Items(ACol);
  // A hidden column cannot show the cell found.
  if (!C->Visible())
    return false;
  auto *F = dynamic_cast<TStringField *>(C->Field());
  return F && TDkGenelCmp::DkUpperCase(F->Text()).contains(AWord);
}

void TDKDG_FindDialogF::Search(bool AForward) {
  TDKRXDBGrid *G = FGrid;
  TDataSet *D = G ? G->DataSet() : nullptr;
  if (FSearching || !D || !D->Active())
    return;
  // 1. The search word, and "Kapat" becomes "Dur".
  FSearching = true;
  FStop = false;
  ActKapat->SetCaption(Tr(QStringLiteral("Dur")));
  const QString Word = TDkGenelCmp::DkUpperCase(Edit1->Text());
  // 2. The place to come back to; the dataset keeps still for its controls.
  TComponentRef<TDataSet> DataSet(nullptr);
  // This reference is what Gone tests: D is a plain pointer and would not show that the dataset
  // was destroyed.
  DataSet = D;
  TBookmark Mark = D->GetBookmark();
  D->DisableControls();
  // Taken off so that stepping through the records does not call it each time. Finish moves it
  // back.
  TDataSetNotifyEvent KeptAfterScroll = std::move(D->AfterScroll);
  D->AfterScroll = nullptr;
  // The grid or the dataset may go while the message queue runs.
  auto Gone = [&] { return !FGrid || !DataSet || !DataSet->Active(); };
  auto Ended = [&] { return FStop || Gone(); };
  int Found = -1;
  // 7. Whatever happened, the dataset gets its handler and its controls back.
  auto Finish = [&] {
    // When the grid or dataset is gone, neither G nor D may be touched, and only the dialog's own
    // state is reset.
    if (!Gone()) {
      // A miss goes back while the handler is still off, so the return causes no AfterScroll. The
      // bookmark is tested first because its record may have disappeared meanwhile.
      if (Found < 0 && !Mark.isEmpty() && D->BookmarkValid(Mark))
        D->GotoBookmark(Mark);
      D->FreeBookmark(Mark);
      D->AfterScroll = std::move(KeptAfterScroll);
      if (Found >= 0 && D->AfterScroll)
        D->AfterScroll(D);
      D->EnableControls();
      if (Found >= 0)
        G->SetSelectedIndex(Found);
    }
    FLastFound = Found;
    ActKapat->SetCaption(Tr(QStringLiteral("Kapat")));
    FStop = false;
    FSearching = false;
    FFirstSearch = false;
  };
  try {
    const int Last = G->Columns().Count() - 1;
    const int Selected = G->SelectedIndex();
    if (AForward) {
      // 3. Forwards, from the column after the selected one (the first search of a word:
      //    from the first record, in the selected column), then record by record.
      int Col = Selected < 0 ? 0 : Selected;
      if (FFirstSearch)
        D->First();
      else
        ++Col;
      // With four columns and column 1 selected, a repeated search tests columns 2 and 3 of the
      // current record, then 0 to 3 of each following one. If the last column is selected, the
      // inner loop is skipped and the search goes straight to the next record.
      while (Found < 0 && !Ended()) {
        // 5. Only text columns are compared.
        for (; Col <= Last && !Ended(); ++Col)
          if (Matches(Col, Word)) {
            Found = Col;
            break;
          }
        if (Found >= 0 || Ended())
          break;
        // Eof becomes true only when there is no further record to move to, so the last record has
        // been compared by then.
        D->Next();
        if (D->Eof())
          break;
        Application->ProcessMessages();
        Col = 0;
      }
    } else {
      // 4. Backwards, from the column before the selected one, down to the first record.
      int Col = Selected < 0 ? Last : Selected - 1;
      while (Found < 0 && !Ended()) {
        for (; Col >= 0 && !Ended(); --Col)
          if (Matches(Col, Word)) {
            Found = Col;
            break;
          }
        if (Found >= 0 || Ended())
          break;
        D->Prior();
        if (D->Bof())
          break;
        // Handles a press of "Dur", but may also close the dataset or destroy the grid; the loop
        // conditions test Ended before either is used again.
        Application->ProcessMessages();
        Col = Last;
      }
    }
    // 6. A stop request is a miss: the grid returns to where it was.
    if (FStop)
      Found = -1;
  } catch (...) {
    // Without this cleanup FSearching would stay true and block later searches, and the dataset's
    // controls would stay off. The rethrow skips the message and the timer.
    Found = -1;
    Finish();
    throw;
  }
  Finish();
  // 8. The main form brings the cell forward; a miss is told.
  if (Found >= 0) {
    Timer1->SetInterval(10);
  } else {
    if (TDkGenelCmp *Genel1 = Genel())
      Genel1->MesajBilgi(Tr(QStringLiteral("Aranan kelime bulunamadı.")), 0, this);
    Timer1->SetInterval(2000);
  }
  // Switching off and on starts the wait afresh, even if the tick of an earlier search is still
  // due.
  Timer1->SetEnabled(false);
  Timer1->SetEnabled(true);
}

// Switches the timer off first, so each search gives one tick. The main form is focused before the
// grid's form is raised, which leaves the grid's form in front; a grid on the main form needs no
// second step.
void TDKDG_FindDialogF::TimerTick() {
  Timer1->SetEnabled(false);
  if (!isVisible())
    return;
  TForm *Main = ApplicationMainForm();
  if (Main)
    Main->SetFocus();
  TDKRXDBGrid *G = FGrid;
  TForm *GridForm = G ? GetParentForm(G) : nullptr;
  if (!GridForm || GridForm == Main)
    return;
  if (GridForm->WindowState() == wsMinimized)
    GridForm->SetWindowState(wsNormal);
  GridForm->BringToFront();
}

// The grid's find operation.
void TDKRXDBGrid::ExecuteFindDialog() {
  TDataSet *D = DataSet();
  if (!D || !D->Active())
    return;
  if (!GFindDialog)
    GFindDialog = CreateForm<TDKDG_FindDialogF>(Application);
  // The dialog is shared, so a call from another grid points the open dialog at that grid.
  GFindDialog->SetGrid(this);
  GFindDialog->Show();
}
