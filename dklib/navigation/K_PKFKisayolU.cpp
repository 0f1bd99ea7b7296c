/*
 * Lets the user choose keyboard shortcuts for record navigation and for the commands of the main
 * menu, on two pages switched by a tree. FormShow creates the working list FList and fills both
 * pages, from the files "Database.ini" and "MainMenu.ini" where they exist and otherwise from
 * defaults or the menu itself. There is no save button: FormClose writes both files, applies the
 * shortcuts and releases FList. The load and save methods use FList and therefore work only
 * between these two events.
 */
#include "dklib/navigation/K_PKFKisayolU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PKFGenelU.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The record-navigation shortcuts: key in "Database.ini", caption, action, default.
struct TVeritabaniKisayolu {
  // The name before "=" in "Database.ini"; changing it would orphan the shortcuts users have
  // already saved.
  const char *Key;
  const char *Caption;
  const char *Action;
  // Has to match an entry of the shortcut list literally, otherwise the first entry is selected.
  // The empty text of REFRESH relies on this and means no shortcut.
  const char *Default;
};
// The position in this table is also the index into ComboVRKisayol. The count 7 is repeated in the
// loops below, so a new row has to be followed there as well. Captions are UTF-8, the other
// columns plain Latin-1.
constexpr TVeritabaniKisayolu VeritabaniKisayollari[7] = {
    {"PRIOR", "Önceki Kayıt", "DsPrior", "PgUp"},
    {"NEXT", "Sonraki kayıt", "DsNext", "PgDn"},
    {"INSERT", "Yeni kayıt ekle", "DsInsert", "Ctrl+F2"},
    {"DELETE", "Kaydı sil", "DsDelete", "Ctrl+F3"},
    {"CANCEL", "Değişiklikleri iptal et", "DsCancel", "F3"},
    {"POST", "Kaydet", "DsPost", "Alt+F2"},
    {"REFRESH", "Kaydı yenile", "DsRefresh", ""},
};

} // namespace

TK_PKFKisayolF::TK_PKFKisayolF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PKFKisayolF"));
  SetBorderStyle(bsSingle);
  SetPosition(poMainFormCenter);
  SetClientWidth(524);
  SetClientHeight(461);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Kısayollar"));

  TreeView1 = new TTreeView(this);
  TreeView1->SetName(QStringLiteral("TreeView1"));
  TreeView1->SetParent(this);
  TreeView1->SetAlign(alLeft);
  TreeView1->SetWidth(170);
  TTreeNode *NodeVT = TreeView1->Items()->Add(nullptr, QStringLiteral("Veritabanı Kısayolları"));
  TreeView1->Items()->Add(nullptr, QStringLiteral("Ana Menü Kısayolları"));
  TreeView1->OnChange = [this](TObject *, TTreeNode *ANode) {
    // The position of the node is the page number, so nodes and pages must be created in the same
    // order: 0 for navigation, 1 for the main menu.
    if (ANode)
      Notebook1->SetActivePageIndex(ANode->Index());
  };

  Notebook1 = new TPageControl(this);
  Notebook1->SetName(QStringLiteral("Notebook1"));
  Notebook1->SetParent(this);
  Notebook1->SetAlign(alClient);
  PageVeritabani = new TTabSheet(this);
  PageVeritabani->SetName(QStringLiteral("PageVeritabani"));
  PageVeritabani->SetCaption(QStringLiteral("Veritabanı Kısayolları"));
  PageVeritabani->SetPageControl(Notebook1);
  PageAnaMenu = new TTabSheet(this);
  PageAnaMenu->SetName(QStringLiteral("PageAnaMenu"));
  PageAnaMenu->SetCaption(QStringLiteral("AnaMenu Kısayolları"));
  PageAnaMenu->SetPageControl(Notebook1);
  // The tabs are hidden because the tree does the switching.
  PageVeritabani->SetTabVisible(false);
  PageAnaMenu->SetTabVisible(false);

  // The navigation page: seven lists.
  for (int I = 0; I < 7; ++I) {
    auto *L = new TLabel(this);
    L->SetName(QStringLiteral("LabelVR%1").arg(I + 1));
    L->SetParent(PageVeritabani);
    L->SetCaption(QString::fromUtf8(VeritabaniKisayollari[I].Caption));
    // Rows are 34 pixels apart, so the labels run from 18 to 222. The button below the lists
    // follows the same step and starts at 14 + 238 + 6 = 258.
    L->SetBounds(12, 18 + I * 34, 150, 20);
    auto *C = new TComboBox(this);
    C->SetName(QStringLiteral("ComboVR%1Kisayol").arg(I + 1));
    C->SetParent(PageVeritabani);
    // Only entries of the list can be chosen, so a saved text is one the list contained.
    C->SetStyle(csDropDownList);
    C->SetBounds(165, 14 + I * 34, 150, 24);
    ComboVRKisayol[I] = C;
  }
  DkWinButton1 = new TButton(this);
  DkWinButton1->SetName(QStringLiteral("DkWinButton1"));
  DkWinButton1->SetParent(PageVeritabani);
  DkWinButton1->SetCaption(QStringLiteral("Varsayılanı Yükle"));
  DkWinButton1->SetBounds(165, 14 + 7 * 34 + 6, 150, 30);
  DkWinButton1->OnClick = [this](TObject *) {
    TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
    const QString Soru = QStringLiteral("Varsayılan kısayollar yüklensin mi?");
    if (MessageDlg(G ? G->_(Soru) : Soru, mtConfirmation, mbYesNo, 0) != mrYes || !G)
      return;
    // Deleting the file does not last beyond this show: closing the form writes it again from the
    // lists, which by then hold the defaults.
    QFile::remove(G->KisayolDizini() + QStringLiteral("Database.ini"));
    VeritabaniDefaultYukle();
  };

  // The main-menu page: search, list, defaults.
  EditArama = new TsComboEdit(this);
  EditArama->SetName(QStringLiteral("EditArama"));
  EditArama->SetParent(PageAnaMenu);
  EditArama->SetAlign(alTop);
  EditArama->SetTextHint(QStringLiteral("Arama..."));
  DkWinButton2 = new TButton(this);
  DkWinButton2->SetName(QStringLiteral("DkWinButton2"));
  DkWinButton2->SetParent(PageAnaMenu);
  DkWinButton2->SetAlign(alBottom);
  DkWinButton2->SetHeight(32);
  DkWinButton2->SetCaption(QStringLiteral("Varsayılanı Yükle"));
  DkWinButton2->OnClick = [this](TObject *) {
    TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
    const QString Soru = QStringLiteral("Varsayılan kısayollar yüklensin mi?");
    if (MessageDlg(G ? G->_(Soru) : Soru, mtConfirmation, mbYesNo, 0) != mrYes || !G)
      return;
    QFile::remove(G->KisayolDizini() + QStringLiteral("MainMenu.ini"));
    // A closed table makes AnaMenuKisayolKaydet return early. Otherwise closing the form would
    // write the old shortcuts back into the file just deleted.
    AnaMenu_T->Close();
    // The text is translated with the literal "^M" still in it, since that is part of the lookup
    // text. The line break is put in afterwards.
    G->MesajBilgi(G->_(QStringLiteral("Değişikliklerin geçerli olabilmesi için^Mprogramı kapatıp yeniden açınız."))
                      .replace(QStringLiteral("^M"), QStringLiteral("\r\n")),
                  G->MesajTipi, DkWinButton2);
  };
  AnaMenu_T = new TADMemTable(this);
  AnaMenu_T->SetName(QStringLiteral("AnaMenu_T"));
  // Gets the address of MemTableInsert, so the flag must live as long as the table.
  // AnamenuKisayolYukle turns it on while it refills the table.
  K_PKFGenelU::KisayolTablosuHazirla(AnaMenu_T, &MemTableInsert);
  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(AnaMenu_T);
  DKRXDBGrid1 = new TDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(PageAnaMenu);
  DKRXDBGrid1->SetAlign(alClient);
  K_PKFGenelU::KisayolGridHazirla(DKRXDBGrid1, DataSource1, 204);
  // The search box filters the table.
  TimerArama = K_PKFGenelU::KisayolAramasiBagla(this, EditArama, AnaMenu_T);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };

  ActionDS = new TActionList(this);
  ActionDS->SetName(QStringLiteral("ActionDS"));
  // The names are those of the Action column above, but the order is not: DsPost comes before
  // DsCancel here. An index into one is therefore no index into the other. The two hints below
  // rely on positions 0 and 1.
  for (const char *Ad : {"DsPrior", "DsNext", "DsInsert", "DsDelete", "DsPost", "DsCancel", "DsRefresh"}) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(Ad));
    A->SetActionList(ActionDS);
  }
  ActionDS->Actions(0)->SetHint(QStringLiteral("Önceki Kayıt"));
  ActionDS->Actions(1)->SetHint(QStringLiteral("Sonraki Kayıt"));

  OnShow = [this](TObject *) { FormShow(); };
  OnClose = [this](TObject *, TCloseAction &) { FormClose(); };
  BeginLoading();
  EndLoading();
  // Selected last because OnChange uses Notebook1, which has to exist with both its pages by then.
  TreeView1->SetSelected(NodeVT);
}

TK_PKFKisayolF::~TK_PKFKisayolF() = default;

void TK_PKFKisayolF::FormShow() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  // Must come before the two load calls at the end, which read their files into this list.
  FList = std::make_unique<TStringList>();
  // 1. The caption, the translated "Yok" and the seven lists.
  if (TForm *Main = ApplicationMainForm())
    SetCaption(Main->Caption());
  if (DkPKF1) {
    TComboBox *Liste = DkPKF1->K_PKFGenelF->ComboKisayol;
    const QString Yok = QStringLiteral("Yok");
    // Puts the translated "Yok" into the first place of the shared list. Position 0 stands for "no
    // shortcut" throughout this form.
    Liste->Items().SetStrings(0, G ? G->_(Yok) : Yok);
    for (TComboBox *C : ComboVRKisayol) {
      // The form can be shown repeatedly, so the entries of the last show are removed first. The
      // lists must be full before the loading below, which looks up positions in them.
      C->Items().Clear();
      for (const QString &S : DkPKF1->K_PKFGenelF->KisayolListesi())
        C->Items().Add(S);
    }
  }
  // 2. and 3. Both pages.
  VeritabaniKisayolYukle();
  AnamenuKisayolYukle();
}

void TK_PKFKisayolF::VeritabaniKisayolYukle() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  const QString Dosya = G ? G->KisayolDizini() + QStringLiteral("Database.ini") : QString();
  // Without the core component there is no directory and the name stays empty; this is treated
  // like a missing file.
  if (Dosya.isEmpty() || !QFileInfo::exists(Dosya)) {
    VeritabaniDefaultYukle();
    return;
  }
  FList->LoadFromFile(Dosya);
  for (int I = 0; I < 7; ++I) {
    const QString Key = QString::fromLatin1(VeritabaniKisayollari[I].Key);
    // With "POST=Alt+F2" in the file, the POST list moves to the position of Alt+F2. A missing key
    // and a text not in the list both give -1, which becomes 0. This also covers a "Yok" saved in
    // another language.
    const int Index = FList->IndexOfName(Key) >= 0 ? ComboVRKisayol[I]->Items().IndexOf(FList->Values(Key)) : -1;
    ComboVRKisayol[I]->SetItemIndex(Index > 0 ? Index : 0);
  }
}

void TK_PKFKisayolF::VeritabaniDefaultYukle() {
  for (int I = 0; I < 7; ++I) {
    // Unknown and empty defaults end at entry 0 in the same way as above.
    const int Index = ComboVRKisayol[I]->Items().IndexOf(QString::fromLatin1(VeritabaniKisayollari[I].Default));
    ComboVRKisayol[I]->SetItemIndex(Index > 0 ? Index : 0);
  }
}

void TK_PKFKisayolF::VeritabaniKisayolKaydet() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  // Without the core component the target directory is unknown, so nothing is saved.
  if (!G)
    return;
  FList->Clear();
  for (int I = 0; I < 7; ++I)
    FList->Add(QString::fromLatin1(VeritabaniKisayollari[I].Key) + QLatin1Char('=') + ComboVRKisayol[I]->Text());
  FList->SaveToFile(G->KisayolDizini() + QStringLiteral("Database.ini"), TEncoding::UTF8);
}

void TK_PKFKisayolF::AnamenuKisayolYukle() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  TMainMenu *Menu = DkPKF1 ? DkPKF1->MainMenu() : nullptr;
  if (!AnaMenu_T->Active())
    AnaMenu_T->CreateDataSet();
  MemTableInsert = true;
  // Keeps the grid from following each record while the table is emptied and refilled.
  AnaMenu_T->DisableControls();
  while (!AnaMenu_T->IsEmpty()) {
    AnaMenu_T->First();
    AnaMenu_T->Delete();
  }
  const QString Dosya = G ? G->KisayolDizini() + QStringLiteral("MainMenu.ini") : QString();
  // Decides the source for all rows: with a file only its values count, without one the shortcuts
  // the menu items have now.
  const bool DosyaVar = !Dosya.isEmpty() && QFileInfo::exists(Dosya);
  FList->Clear();
  if (DosyaVar)
    FList->LoadFromFile(Dosya);
  const QString Yok = G ? G->_(QStringLiteral("Yok")) : QStringLiteral("Yok");
  TComponent *Owner = Menu ? Menu->Owner() : nullptr;
  // Walks all components of the menu's owner instead of the menu tree, so items of other menus on
  // the same form have to be sorted out by GetParentMenu. Items without a click handler, such as
  // pure submenu headings, are left out too. Without a menu there is no owner and the table stays
  // empty.
  for (int I = 0; Owner && I < Owner->ComponentCount(); ++I) {
    auto *Item = dynamic_cast<TMenuItem *>(Owner->Components(I));
    if (!Item || Item->GetParentMenu() != Menu || !TDkGenelCmp::MenuItemParentKontrol(Item) || !Item->OnClick)
      continue;
    // "Pencere1" is never listed, "Araclar1" only as long as no file exists.
    if (Item->Name() == QStringLiteral("Pencere1") || (DosyaVar && Item->Name() == QStringLiteral("Araclar1")))
      continue;
    // A command the file does not mention yields an empty text and is shown as "Yok", even if its
    // menu item has a shortcut.
    QString Kisayol = DosyaVar ? FList->Values(Item->Name()) : ShortCutToText(Item->ShortCut());
    if (Kisayol.trimmed().isEmpty())
      Kisayol = Yok;
    const QString Caption = TDkGenelCmp::AccellTemizle(Item->Caption());
    AnaMenu_T->Append();
    AnaMenu_T->FieldByName(QStringLiteral("NAME"))->SetAsString(Item->Name());
    AnaMenu_T->FieldByName(QStringLiteral("CAPTION"))->SetAsString(G ? G->_(Caption) : Caption);
    AnaMenu_T->FieldByName(QStringLiteral("KISAYOL"))->SetAsString(Kisayol);
    AnaMenu_T->Post();
  }
  MemTableInsert = false;
  // Sorting is set after filling and uses the translated captions, the ones the user sees.
  AnaMenu_T->SetIndexFieldNames(QStringLiteral("CAPTION"));
  AnaMenu_T->First();
  AnaMenu_T->EnableControls();
  if (DkPKF1)
    K_PKFGenelU::KisayolListesiAta(DKRXDBGrid1, DkPKF1->K_PKFGenelF->KisayolListesi());
}

void TK_PKFKisayolF::AnaMenuKisayolKaydet() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  // The table is also closed after the defaults were requested on the menu page; the deleted file
  // then stays deleted.
  if (!G || !AnaMenu_T->Active())
    return;
  // Posts a cell edit that is still open, so the last change is not lost when the form is closed
  // directly from the grid.
  AnaMenu_T->CheckBrowseMode();
  // The search box filters this table. Without lifting the filter, only the commands found last
  // would be written and the others would drop out of the file.
  AnaMenu_T->SetFiltered(false);
  FList->Clear();
  for (AnaMenu_T->First(); !AnaMenu_T->Eof(); AnaMenu_T->Next())
    FList->Add(AnaMenu_T->FieldByName(QStringLiteral("NAME"))->AsString() + QLatin1Char('=') +
               AnaMenu_T->FieldByName(QStringLiteral("KISAYOL"))->AsString());
  FList->SaveToFile(G->KisayolDizini() + QStringLiteral("MainMenu.ini"), TEncoding::UTF8);
}

void TK_PKFKisayolF::FormClose() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  // 1. and 2. Both files.
  VeritabaniKisayolKaydet();
  AnaMenuKisayolKaydet();
  // 3. Applied to the main menu and, through the form's own actions, to the navigators.
  if (G) {
    // Runs after both files are written, so the menu and the navigators are updated from the
    // finished state. G comes from DkPKF1, so the service is present here.
    G->KisayolAktarAnamenu(DkPKF1->MainMenu());
    G->KisayolAktarNavigator(ActionDS);
    if (auto *B = dynamic_cast<TBalloonHint *>(G->BalloonHint))
      B->HideHint();
  }
  // 4. The shared list goes with the show.
  FList.reset();
}
