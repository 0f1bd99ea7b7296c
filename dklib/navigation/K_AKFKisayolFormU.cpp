/*
 * Edits the keyboard shortcuts of one form's action list in a grid and stores them in an ini file.
 * Showing the form opens the file and fills the table, where a stored shortcut wins over the one
 * built into the action. Closing copies the table into the file's section, writes the file and
 * then has the shortcuts applied to the action list. DkPKF1 and ActionList must be set before the
 * form is shown, because FormShow reads both.
 */
#include "dklib/navigation/K_AKFKisayolFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PKFGenelU.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"

TK_AKFKisayolFormF::TK_AKFKisayolFormF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_AKFKisayolFormF"));
  SetBorderStyle(bsSingle);
  SetPosition(poMainFormCenter);
  SetClientWidth(379);
  SetClientHeight(494);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Kısayollar"));

  EditArama = new TsComboEdit(this);
  EditArama->SetName(QStringLiteral("EditArama"));
  EditArama->SetParent(this);
  EditArama->SetAlign(alTop);
  EditArama->SetTextHint(QStringLiteral("Arama..."));

  DkWinButton2 = new TButton(this);
  DkWinButton2->SetName(QStringLiteral("DkWinButton2"));
  DkWinButton2->SetParent(this);
  DkWinButton2->SetAlign(alBottom);
  DkWinButton2->SetHeight(32);
  DkWinButton2->SetCaption(QStringLiteral("Varsayılanı Yükle"));
  DkWinButton2->OnClick = [this](TObject *) { VarsayilaniYukle(); };

  Kisayol_T = new TADMemTable(this);
  Kisayol_T->SetName(QStringLiteral("Kisayol_T"));
  // The helper gets the address of the flag, not its value, so it can see when FormKisayolYukle
  // switches MemTableInsert on and off.
  K_PKFGenelU::KisayolTablosuHazirla(Kisayol_T, &MemTableInsert);
  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(Kisayol_T);
  DKRXDBGrid1 = new TDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(this);
  DKRXDBGrid1->SetAlign(alClient);
  K_PKFGenelU::KisayolGridHazirla(DKRXDBGrid1, DataSource1, 204);

  // The search box filters the table.
  TimerArama = K_PKFGenelU::KisayolAramasiBagla(this, EditArama, Kisayol_T);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };

  OnShow = [this](TObject *) { FormShow(); };
  OnClose = [this](TObject *, TCloseAction &) { FormClose(); };
  BeginLoading();
  EndLoading();
}

TK_AKFKisayolFormF::~TK_AKFKisayolFormF() = default;

// The section is named after the component that owns the action list, so loading, saving and
// erasing all meet in the same place. Without a list or an owner the name is empty.
QString TK_AKFKisayolFormF::Section() const {
  return ActionList && ActionList->Owner() ? ActionList->Owner()->Name() : QString();
}

void TK_AKFKisayolFormF::FormShow() {
  // 1. The main form's caption; the user's shortcut file.
  if (TForm *Main = ApplicationMainForm())
    SetCaption(Main->Caption());
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  // Each show creates a new file object, which frees the one before it. Without a DkGenel no file
  // is opened here.
  if (G)
    KisayolIni = std::make_unique<TMemIniFile>(G->KisayolDizini() + QStringLiteral("ShortCuts.ini"), TEncoding::UTF8);
  FormKisayolYukle();
}

void TK_AKFKisayolFormF::FormKisayolYukle() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  // 2. An empty table that only this routine fills.
  if (!Kisayol_T->Active())
    Kisayol_T->CreateDataSet();
  // The flag stays true from here until the last row is posted, so it covers both the deletes and
  // the appends below.
  MemTableInsert = true;
  Kisayol_T->DisableControls();
  while (!Kisayol_T->IsEmpty()) {
    Kisayol_T->First();
    Kisayol_T->Delete();
  }
  // 3. One row per visible, named action: the stored shortcut, else its own.
  const QString Bolum = Section();
  const QString Yok = G ? G->_(QStringLiteral("Yok")) : QStringLiteral("Yok");
  if (ActionList)
    for (int I = 0; I < ActionList->ActionCount(); ++I) {
      TAction *A = ActionList->Actions(I);
      // The action's name is the key in the file, so an action with a blank name could not be
      // stored.
      if (!A->Visible() || A->Name().trimmed().isEmpty())
        continue;
      QString Kisayol = ShortCutToText(A->ShortCut());
      // A stored value wins even when it is blank. An action built with Ctrl+S shows F5 if the
      // file holds F5, and the "Yok" text if the file holds an empty value.
      if (KisayolIni && KisayolIni->SectionExists(Bolum) && KisayolIni->ValueExists(Bolum, A->Name()))
        Kisayol = KisayolIni->ReadString(Bolum, A->Name(), Kisayol);
      if (Kisayol.trimmed().isEmpty())
        Kisayol = Yok;
      Kisayol_T->Append();
      Kisayol_T->FieldByName(QStringLiteral("NAME"))->SetAsString(A->Name());
      Kisayol_T->FieldByName(QStringLiteral("CAPTION"))->SetAsString(G ? G->_(A->Hint()) : A->Hint());
      Kisayol_T->FieldByName(QStringLiteral("KISAYOL"))->SetAsString(Kisayol);
      Kisayol_T->Post();
    }
  // 4. Sorted by caption, on the first row; the offered shortcuts.
  MemTableInsert = false;
  // The index is set after the fill, so the rows are ordered by the hint text as translated, not
  // by the order of the action list.
  Kisayol_T->SetIndexFieldNames(QStringLiteral("CAPTION"));
  Kisayol_T->First();
  Kisayol_T->EnableControls();
  if (DkPKF1)
    K_PKFGenelU::KisayolListesiAta(DKRXDBGrid1, DkPKF1->K_PKFGenelF->KisayolListesi());
}

void TK_AKFKisayolFormF::FormKisayolKaydet() {
  // This test keeps a reset in force: VarsayilaniYukle closes the table, so the save on closing
  // stops here and the erased section is not written back.
  if (!KisayolIni || !Kisayol_T->Active())
    return;
  // Posts a row still being edited, so a shortcut picked just before closing is saved too.
  Kisayol_T->CheckBrowseMode();
  // The search box filters this same table; with the filter left on, the loop would miss the rows
  // it hides.
  Kisayol_T->SetFiltered(false);
  const QString Bolum = Section();
  for (Kisayol_T->First(); !Kisayol_T->Eof(); Kisayol_T->Next()) {
    const QString Ad = Kisayol_T->FieldByName(QStringLiteral("NAME"))->AsString();
    if (!Ad.trimmed().isEmpty())
      KisayolIni->WriteString(Bolum, Ad, Kisayol_T->FieldByName(QStringLiteral("KISAYOL"))->AsString());
  }
}

void TK_AKFKisayolFormF::VarsayilaniYukle() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  const QString Soru = QStringLiteral("Varsayılan kısayollar yüklensin mi?");
  if (MessageDlg(G ? G->_(Soru) : Soru, mtConfirmation, mbYesNo, 0) != mrYes)
    return;
  // The section goes; nothing is saved on close.
  if (KisayolIni)
    KisayolIni->EraseSection(Section());
  Kisayol_T->Close();
  // The ^M marker is replaced only after the translation, so the lookup uses the text with the
  // marker and the translated text can place its own line break.
  if (G)
    G->MesajBilgi(G->_(QStringLiteral("Değişikliklerin geçerli olabilmesi için^Maktif formu kapatıp yeniden açınız."))
                      .replace(QStringLiteral("^M"), QStringLiteral("\r\n")),
                  G->MesajTipi, DkWinButton2);
}

// The order matters: the table goes into the file object, UpdateFile then writes that object to
// disk, and only afterwards are the shortcuts applied. After a reset the save does nothing, but
// UpdateFile still makes the erased section permanent.
void TK_AKFKisayolFormF::FormClose() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  FormKisayolKaydet();
  if (KisayolIni)
    KisayolIni->UpdateFile();
  // The new shortcuts work at once.
  if (G) {
    G->KisayolAktarForm(ActionList);
    if (auto *B = dynamic_cast<TBalloonHint *>(G->BalloonHint))
      B->HideHint();
  }
}
