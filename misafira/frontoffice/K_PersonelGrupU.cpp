/*
 * Maintains the list of staff departments: a grid shows the names, and two edits below it change
 * the current row. The grid, the edits and the navigator share Departman_Ds through Departman_S,
 * so moving in one moves the others. The rules are lambdas on the dataset's events: a post needs a
 * name and receives its key, posts and deletions are committed at once, and the record count is
 * then renewed or blanked. The handlers use controls that Olustur creates after them, so the
 * dataset must not be opened before Olustur has ended; the load message does that later. On
 * closing, an open staff card is told to reload its department list.
 */
#include "misafira/frontoffice/K_PersonelGrupU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/K_PersonelU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace KartKontrolleri;

TK_PersonelGrupF *K_PersonelGrupF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

} // namespace

TK_PersonelGrupF::TK_PersonelGrupF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_PersonelGrupF"));
  SetCaption(QStringLiteral("Personel Departman Tanımları"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(520);
  SetClientHeight(420);
  Olustur();
  BeginLoading();
  EndLoading();
  // 1. Every department by name.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    // The query has no parameters, hence the empty list.
    if (G())
      G()->DataSetAcInt(Departman_Ds, {});
  });
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
  // The card opens with the focus in the grid for browsing; an insert moves it to the name edit.
  OnShow = [this](TObject *) { SetActiveControl(DBGrid1); };
}

TK_PersonelGrupF::~TK_PersonelGrupF() {
  // Guards the global against being cleared by the end of another instance.
  if (K_PersonelGrupF == this)
    K_PersonelGrupF = nullptr;
}

void TK_PersonelGrupF::Olustur() {
  Departman_Ds = KartSorgusu(this, "Departman_Ds",
                             QStringLiteral("SELECT * FROM PERSONEL_DEPARTMAN ORDER BY DEPARTMAN"));
  // 2. and 3.
  Departman_Ds->AfterInsert = [this](TDataSet *) { DBEditDEPARTMAN->setFocus(); };
  Departman_Ds->BeforePost = [this](TDataSet *D) {
    // A name of spaces alone counts as empty.
    if (D->FieldByName(QStringLiteral("DEPARTMAN"))->AsString().trimmed().isEmpty()) {
      G()->MesajBilgiExit(true, G()->_(QStringLiteral("Personel Departman Adını Giriniz !")), 1, DBEditDEPARTMAN);
      // Stops the post here even if the message call returns, so an unnamed department is not
      // written.
      Abort();
    }
    TField *Key = D->FieldByName(QStringLiteral("BLKODU"));
    // An edited department already has its key and keeps it; a new one draws its key from the
    // generator. As this follows the name check, a refused post uses up no number.
    if (Key->IsNull())
      G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("PERSONEL_DEPARTMAN_GEN"));
  };
  // 4.
  auto Sayi = [this] {
    if (AnaF && AnaF->PerfKayitSayisi())
      KayitSayisiGoster();
    else
      StatusBar1->Panels(1)->SetText(QString());
  };
  Departman_Ds->AfterPost = [Sayi](TDataSet *D) {
    // The commit comes before the count, so the number is taken once the change is stored.
    G()->TrsCommitA(D_Genel->Ana_DB, {D}, {});
    Sayi();
  };
  Departman_Ds->AfterDelete = [Sayi](TDataSet *D) {
    G()->TrsCommitA(D_Genel->Ana_DB, {D}, {});
    Sayi();
  };
  // Drops the pending change; the number of stored rows is not affected, so the count stays.
  Departman_Ds->AfterCancel = [](TDataSet *D) { G()->TrsRollbackA({D}); };
  Departman_Ds->BeforeDelete = [](TDataSet *) {
    // The second button is the default, so a quick Enter does not delete, and an answer other than
    // yes aborts.
    if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
      Abort();
  };
  Departman_Ds->BeforeRefresh = [](TDataSet *D) { G()->DataSetYenile(D); };
  Departman_S = new TDataSource(this);
  Departman_S->SetName(QStringLiteral("Departman_S"));
  Departman_S->SetDataSet(Departman_Ds);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, true);

  DkFormHeader1 = Baslik(this, QStringLiteral("Personel Departman Tanımları"));
  auto *PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 412, 5, 100);
  btnKapat->SetAction(Kapat);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  // Panel 0 is the fixed label and panel 1 the value; the count is written by index, so a panel
  // added before them would shift it.
  StatusBar1->AddPanel(QStringLiteral("Kayıt Sayısı"), 100);
  StatusBar1->AddPanel(QString(), 100);

  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  btnKayitSayisi = Buton(this, PanelNav, "btnKayitSayisi", QStringLiteral("?"), 0, 0, 32, 32);
  btnKayitSayisi->SetAlign(alRight);
  btnKayitSayisi->OnClick = [this](TObject *) { KayitSayisiGoster(); };
  DBNavigator1 = Gezgin(this, PanelNav, Departman_S, QStringLiteral("PERSONEL_DEPARTMAN"), QStringLiteral("BLKODU"),
                        NavBtn(nbFirst) | NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbLast) | NavBtn(nbInsert) |
                            NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel) | NavBtn(nbRefresh));

  auto *PanelAlt = Panel(this, this, "PanelAlt", alBottom, 84);
  GroupDepartman = Grup(this, PanelAlt, "GroupDepartman", QStringLiteral("Departman"), 8, 2, 504, 78);
  Etiket(this, GroupDepartman, QStringLiteral("Departman Adı"), 12, 20, 100);
  DBEditDEPARTMAN = DBEdit(this, GroupDepartman, "DBEditDEPARTMAN", Departman_S, "DEPARTMAN", 116, 20, 300);
  Etiket(this, GroupDepartman, QStringLiteral("Açıklama"), 12, 48, 100);
  DBEditACIKLAMA = DBEdit(this, GroupDepartman, "DBEditACIKLAMA", Departman_S, "ACIKLAMA", 116, 48, 376);

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  // alClient takes the area that the header, the panels and the status bar leave free.
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetDataSource(Departman_S);
  // Adding a column by hand limits the grid to the name; ACIKLAMA is seen and edited in the group
  // below.
  TColumn *C = DBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("DEPARTMAN"));
  C->Title().SetCaption(QStringLiteral("Departman Adı"));
  C->SetWidth(300);
  EnterIleIlerle(this);
}

void TK_PersonelGrupF::KayitSayisiGoster() {
  // On a closed dataset the panel keeps its text.
  if (G() && Departman_Ds->Active())
    StatusBar1->Panels(1)->SetText(QString::number(
        G()->KayitSayisiAl1(Departman_Ds, QStringLiteral("PERSONEL_DEPARTMAN"), QStringLiteral("BLKODU"))));
}

void TK_PersonelGrupF::FormCloseQuery(TObject *, bool &CanClose) {
  try {
    if (G())
      CanClose = G()->FormClose_DsKontrol(Departman_Ds);
  } catch (const EAbort &) {
    // An abort during the check, such as the one a missing name raises in BeforePost, keeps the
    // card open with the input in place. Otherwise the answer of the check decides.
    CanClose = false;
  }
}

void TK_PersonelGrupF::FormClose(TObject *, TCloseAction &Action) {
  // 5. The open staff card offers the names as they are now.
  if (K_PersonelF)
    K_PersonelF->DepartmanlariDoldur();
  KartKapandi(this, K_PersonelGrupF, Action);
}
