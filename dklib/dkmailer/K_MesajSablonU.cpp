/*
 * Edits a list of SMS templates in an in-memory table and copies the chosen one into the bulk SMS
 * form. The table is filled from its file when the form is shown and written back when it closes;
 * in between, edits exist only in memory. Grid and navigator share one data source, so the row
 * selected in the grid is the row that is transferred.
 */
#include "dklib/dkmailer/K_MesajSablonU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/F_TopluSMSU.h"

#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QFileInfo>

// The destructor sets this back to null, so a test for null tells whether the form still exists.
TK_MesajSablonF *K_MesajSablonF = nullptr;

TK_MesajSablonF::TK_MesajSablonF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_MesajSablonF"));
  SetCaption(QStringLiteral("Mesaj Şablonları"));
  SetClientWidth(520);
  SetClientHeight(360);
  auto *Baslik = new TDKFormHeader(this);
  Baslik->SetName(QStringLiteral("DKFormHeader1"));
  Baslik->SetParent(this);
  Baslik->SetAlign(alTop);
  Baslik->SetHeight(30);
  Baslik->SetTitle(QStringLiteral("Mesaj Şablonları"));
  Sablon_T = new TDkMemoryData(this);
  Sablon_T->SetName(QStringLiteral("Sablon_T"));
  Sablon_T->FieldDefs().Add(QStringLiteral("MESAJ"), ftWideString, 160);
  Sablon_T->CreateDataSet();
  // A template goes only after the delete question's Yes.
  Sablon_T->BeforeDelete = [](TDataSet *) {
    // Abort raises the silent exception that stops the delete. Without the general component no
    // question is asked and the row goes at once.
    if (gDkZenvaraGenel && gDkZenvaraGenel->MesajGosterONAY(DkGenel::mtKayitSil, 256) != 6)
      Abort();
  };
  Sablon_S = new TDataSource(this);
  Sablon_S->SetDataSet(Sablon_T);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Aktar = new TAction(ActionList1);
  Aktar->SetName(QStringLiteral("Aktar"));
  Aktar->SetCaption(QStringLiteral("Aktar"));
  Aktar->SetActionList(ActionList1);
  Aktar->OnExecute = [this](TObject *) { AktarExecute(); };
  Kapat = new TAction(ActionList1);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };

  auto *Ust = new TPanel(this);
  Ust->SetParent(this);
  Ust->SetAlign(alTop);
  Ust->SetHeight(32);
  Ust->SetBevelOuter(bvNone);
  DkDBNavigator1 = new TDkDBNavigator(this);
  DkDBNavigator1->SetName(QStringLiteral("DkDBNavigator1"));
  DkDBNavigator1->SetParent(Ust);
  DkDBNavigator1->SetDataSource(Sablon_S);
  // BeforeDelete already asks; with the navigator's own question on, the user would be asked
  // twice.
  DkDBNavigator1->SetConfirmDelete(false);
  DkDBNavigator1->SetVisibleButtons(NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                                    NavBtn(nbCancel) | NavBtn(nbRefresh));
  DkDBNavigator1->SetBounds(4, 3, 230, 26);
  int X = 250;
  // The buttons take caption and click from their actions and stand at X = 250 and 354.
  for (TAction *A : {Aktar, Kapat}) {
    auto *B = new TButton(this);
    B->SetName(QStringLiteral("Btn") + A->Name());
    B->SetParent(Ust);
    B->SetAction(A);
    B->SetBounds(X, 3, 100, 26);
    X += 104;
  }
  DKRXDBGrid1 = new TDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(this);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetDataSource(Sablon_S);
  DKRXDBGrid1->Columns().Clear();
  TColumn *C = DKRXDBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("MESAJ"));
  C->Title().SetCaption(QStringLiteral("Mesaj"));
  C->SetWidth(480);

  OnShow = [this](TObject *) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->KisayolAktarNavigator(ActionList1);
    // Without a file the table simply starts empty.
    if (QFileInfo::exists(SablonDosyasi()))
      TDkGenelCmp::JvMemoryLoadFromFile(Sablon_T, SablonDosyasi(), QString(), true);
    Sablon_T->First();
  };
  OnClose = [this](TObject *, TCloseAction &Action) {
    // A row still being edited must be posted, or its text would be missing from the saved file.
    if (Sablon_T->State() == dsEdit || Sablon_T->State() == dsInsert)
      Sablon_T->Post();
    TDkGenelCmp::JvMemorySaveToFile(Sablon_T, SablonDosyasi(), true);
    // The form frees itself after closing, so no pointer to it may be used afterwards.
    Action = caFree;
    if (auto *B = gDkZenvaraGenel ? dynamic_cast<TBalloonHint *>(gDkZenvaraGenel->BalloonHint) : nullptr)
      B->HideHint();
  };
}

TK_MesajSablonF::~TK_MesajSablonF() {
  // Only the instance the global points to may clear it; destroying another one leaves it alone.
  if (K_MesajSablonF == this)
    K_MesajSablonF = nullptr;
}

QString TK_MesajSablonF::SablonDosyasi() {
  return (gDkZenvaraGenel ? gDkZenvaraGenel->DataDizini() : ProgramFolder() + QStringLiteral("Settings/")) +
         QStringLiteral("SmsSablon.ini");
}

void TK_MesajSablonF::AktarExecute() {
  // Posting first makes a newly typed row count in the IsEmpty test and gives its text to the
  // transfer.
  if (Sablon_T->State() == dsEdit || Sablon_T->State() == dsInsert)
    Sablon_T->Post();
  if (Sablon_T->IsEmpty()) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(QStringLiteral("Aktarılacak mesaj şablonu yok.")),
                                  gDkZenvaraGenel->MesajTipi, DKRXDBGrid1);
    return;
  }
  // Replaces the whole message of the SMS form. When that form isn't open nothing is copied, but
  // this form closes all the same.
  if (F_TopluSMSF)
    F_TopluSMSF->MemoMesaj->SetText(Sablon_T->FieldByName(QStringLiteral("MESAJ"))->AsString());
  // Closing runs OnClose, which saves the templates.
  Close();
}
