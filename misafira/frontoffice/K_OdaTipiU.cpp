/*
 * Builds and runs the card on which room types are listed, edited, deleted and imported from the
 * online channel. The constructor creates the controls and wires the events, but the rows are
 * loaded only when the WM_DEFAULTAYARYUKLE message arrives. Changes made by hand and by the import
 * pass through the same OdaTip_Ds handlers: the Before ones can refuse with Abort, the After ones
 * commit or roll back. A successful save or delete also sets FGruplarDegisti, which FormClose
 * turns into one GRUPLARIYENILE message to the main form.
 */
#include "misafira/frontoffice/K_OdaTipiU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Params.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace KartKontrolleri;

TK_OdaTipiF *K_OdaTipiF = nullptr;

namespace {

// Reads the global on each call instead of keeping a copy, so the result can be null as long as
// gDkZenvaraGenel is not set.
TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

} // namespace

// Olustur has to come before the message handler and events are set, because those use the
// dataset, actions and controls it creates without testing them for null.
TK_OdaTipiF::TK_OdaTipiF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_OdaTipiF"));
  SetCaption(QStringLiteral("Oda Tip Tanımları"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(560);
  SetClientHeight(440);
  Olustur();
  BeginLoading();
  EndLoading();
  // Whether the channel is set up is asked here and not in the constructor, so the import action
  // starts hidden and appears only after this message. A missing D_Genel counts as no channel.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    // Every room type by name; the channel's import only where the channel is set up.
    const bool Kanal = D_Genel && D_Genel->GetOnlineRzvDurumu();
    OnlineOdaTipAktar->SetVisible(Kanal);
    OnlineOdaTipAktar->SetEnabled(Kanal);
    if (G())
      G()->DataSetAcInt(OdaTip_Ds, {});
  });
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

// The global is cleared only if it still points to this card, so destroying an older instance does
// not lose a newer one.
TK_OdaTipiF::~TK_OdaTipiF() {
  if (K_OdaTipiF == this)
    K_OdaTipiF = nullptr;
}

void TK_OdaTipiF::Olustur() {
  // 1. The room types.
  OdaTip_Ds = KartSorgusu(this, "OdaTip_Ds", QStringLiteral("SELECT * FROM ODA_TIP ORDER BY TANIMI"));
  // The handlers belong to the dataset and not to the buttons, so the navigator, the edits and the
  // import all meet the same rules.
  OdaTip_Ds->BeforeInsert = [this](TDataSet *D) { OdaTip_DsBeforeInsert(D); };
  OdaTip_Ds->BeforeEdit = [this](TDataSet *D) { OdaTip_DsBeforeEdit(D); };
  OdaTip_Ds->BeforePost = [this](TDataSet *D) { OdaTip_DsBeforePost(D); };
  OdaTip_Ds->AfterPost = [this](TDataSet *D) { OdaTip_DsAfterPost(D); };
  OdaTip_Ds->AfterCancel = [this](TDataSet *D) { OdaTip_DsAfterCancel(D); };
  OdaTip_Ds->BeforeDelete = [this](TDataSet *D) { OdaTip_DsBeforeDelete(D); };
  OdaTip_Ds->AfterDelete = [this](TDataSet *D) { OdaTip_DsAfterDelete(D); };
  OdaTip_S = new TDataSource(this);
  OdaTip_S->SetName(QStringLiteral("OdaTip_S"));
  OdaTip_S->SetDataSet(OdaTip_Ds);

  // 2. The actions; the channel's room type import is offered as the channel decides.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  OnlineOdaTipAktar = Aksiyon(ActionList1, "OnlineOdaTipAktar", QStringLiteral("Oda Tiplerini Kontrol Et Aktar"),
                              QString(), [this] { OdaTipleriniKontrolEtExecute(OnlineOdaTipAktar); });
  OnlineOdaTipAktar->SetVisible(false);
  OnlineOdaTipAktar->SetEnabled(false);
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, true);

  // 3. Header, buttons, status bar and navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Oda Tip Tanımları"));

  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  // The caption is left empty because the button takes its text, visibility and enabled state from
  // the action assigned next.
  btnOnlineAktar = Buton(this, PanelButon, "btnOnlineAktar", QString(), 8, 5, 200);
  btnOnlineAktar->SetAction(OnlineOdaTipAktar);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 452, 5, 100);
  btnKapat->SetAction(Kapat);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  // Panel 0 holds the fixed label and panel 1 the number; KayitSayisiGoster and the delete handler
  // write to panel 1 by that index.
  StatusBar1->AddPanel(QStringLiteral("Kayıt Sayısı"), 100);
  StatusBar1->AddPanel(QString(), 100);

  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  btnKayitSayisi = Buton(this, PanelNav, "btnKayitSayisi", QStringLiteral("?"), 0, 0, 32, 32);
  btnKayitSayisi->SetAlign(alRight);
  btnKayitSayisi->SetHint(QStringLiteral("Kayıt Sayısı"));
  btnKayitSayisi->SetShowHint(true);
  btnKayitSayisi->OnClick = [this](TObject *) { KayitSayisiGoster(); };
  // The navigator has no edit button: a row is changed by typing into the edits below the list.
  DBNavigator1 = Gezgin(this, PanelNav, OdaTip_S, QStringLiteral("ODA_TIP"), QStringLiteral("BLOTKODU"),
                        NavBtn(nbFirst) | NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbLast) |
                        NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel) |
                        NavBtn(nbRefresh));

  // 4. The edits under the list.
  auto *PanelAlt = Panel(this, this, "PanelAlt", alBottom, 112);
  GroupOdaTip = Grup(this, PanelAlt, "GroupOdaTip", QStringLiteral("Oda Tipi"), 8, 2, 544, 106);
  // L is the left edge of the labels, E that of the edits and D the row height, so the three rows
  // stand at 20, 48 and 76.
  const int L = 12, E = 124, D = 28;
  Etiket(this, GroupOdaTip, QStringLiteral("Oda Tip Tanımı"), L, 20, 108);
  DBEditTANIMI = DBEdit(this, GroupOdaTip, "DBEditTANIMI", OdaTip_S, "TANIMI", E, 20, 300);
  Etiket(this, GroupOdaTip, QStringLiteral("Açıklama"), L, 20 + D, 108);
  DBEditACIKLAMA = DBEdit(this, GroupOdaTip, "DBEditACIKLAMA", OdaTip_S, "ACIKLAMA", E, 20 + D, 408);
  Etiket(this, GroupOdaTip, QStringLiteral("Online Oda Kodu"), L, 20 + 2 * D, 108);
  DBEditONLINE_ODAKODU =
      DBEdit(this, GroupOdaTip, "DBEditONLINE_ODAKODU", OdaTip_S, "ONLINE_ODAKODU", E, 20 + 2 * D, 200);

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  // The grid only selects whole rows. In-place editing is taken out of the options and the grid is
  // read-only as well, which leaves the edits as the place to change a value.
  DBGrid1->SetOptions((DBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(OdaTip_S);
  TColumn *C = DBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("TANIMI"));
  C->Title().SetCaption(QStringLiteral("Oda Tip Tanımı"));
  C->SetWidth(300);
  C = DBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("ONLINE_ODAKODU"));
  C->Title().SetCaption(QStringLiteral("Online Oda Kodu"));
  C->SetWidth(200);

  // 5. Enter moves on.
  EnterIleIlerle(this);
}

void TK_OdaTipiF::FormCreate(TObject *) {
  FGruplarDegisti = false;
  if (G())
    G()->KisayolAktarNavigator(ActionList1);
}

void TK_OdaTipiF::FormShow(TObject *) { SetActiveControl(DBGrid1); }

// FormClose_DsKontrol deals with a record still being edited; an EAbort from it keeps the card
// open. Other exceptions are not caught here.
void TK_OdaTipiF::FormCloseQuery(TObject *, bool &CanClose) {
  try {
    if (G())
      G()->FormClose_DsKontrol(OdaTip_Ds);
  } catch (const EAbort &) {
    CanClose = false;
  }
}

// Sent once per closing however many types changed, and the flag is reset so that a later closing
// without changes stays silent.
void TK_OdaTipiF::FormClose(TObject *, TCloseAction &Action) {
  // 4. The open forms reload their group lists after a change.
  if (FGruplarDegisti && AnaF)
    AnaF->SendEventMessage(QStringLiteral("GRUPLARIYENILE"));
  FGruplarDegisti = false;
  KartKapandi(this, K_OdaTipiF, Action);
}

// Does nothing while the dataset is closed, so the panel then keeps its previous text.
void TK_OdaTipiF::KayitSayisiGoster() {
  if (G() && OdaTip_Ds->Active())
    StatusBar1->Panels(1)->SetText(
        QString::number(G()->KayitSayisiAl1(OdaTip_Ds, QStringLiteral("ODA_TIP"), QStringLiteral("BLOTKODU"))));
}

// ---------------------------------------------------------------------------------------
// Rules of OdaTip_Ds

void TK_OdaTipiF::OdaTip_DsBeforeInsert(TDataSet *) {
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("ODATIPEKLE"), DBNavigator1))
    Abort();
}

void TK_OdaTipiF::OdaTip_DsBeforeEdit(TDataSet *) {
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("ODATIPDUZENLE"), DBNavigator1))
    Abort();
}

// The name is trimmed for the test, so one made only of spaces counts as empty. The key is drawn
// only while BLOTKODU is null: a new row gets one, an edited row keeps its own.
void TK_OdaTipiF::OdaTip_DsBeforePost(TDataSet *DataSet) {
  // 1. A name; then a new type's key.
  G()->MesajBilgiExit(DataSet->FieldByName(QStringLiteral("TANIMI"))->AsString().trimmed().isEmpty(),
                      G()->_(QStringLiteral("Oda Tip Tanımını Giriniz !")), static_cast<std::uint16_t>(GenelMesajTipi),
                      DBEditTANIMI);
  TField *Key = DataSet->FieldByName(QStringLiteral("BLOTKODU"));
  if (Key->IsNull())
    G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("ODATIP_GEN"));
}

// The commit comes first, so the room card refills its choices from saved data, and a commit that
// throws leaves FGruplarDegisti as it was.
void TK_OdaTipiF::OdaTip_DsAfterPost(TDataSet *DataSet) {
  G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {});
  // 2. The open room card offers the type at once.
  if (K_OdaF)
    K_OdaF->OdaTipiDoldur();
  FGruplarDegisti = true;
}

void TK_OdaTipiF::OdaTip_DsAfterCancel(TDataSet *DataSet) { G()->TrsRollbackA({DataSet}); }

// The permission is checked before the question is asked. The second button is the default, and
// any answer other than mrYes cancels the deletion.
void TK_OdaTipiF::OdaTip_DsBeforeDelete(TDataSet *) {
  if (!G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("ODATIPSILME"), DBNavigator1))
    Abort();
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

void TK_OdaTipiF::OdaTip_DsAfterDelete(TDataSet *DataSet) {
  G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {});
  // 3. The count follows when the lists count their rows, else it is cleared.
  if (AnaF && AnaF->PerfKayitSayisi())
    KayitSayisiGoster();
  else
    StatusBar1->Panels(1)->SetText(QString());
  FGruplarDegisti = true;
}

// ---------------------------------------------------------------------------------------
// The online channel's room types

void TK_OdaTipiF::OdaTipleriniKontrolEtExecute(TObject *Sender) {
  TDkZenvaraGenelCmp *Dk = G();
  auto Log = [](const QString &AMetin) {
    Genel::OnlineRezLogYaz(0, QStringLiteral("TK_OdaTipiF"), QStringLiteral("OdaTipleriniKontrolEtExecute"), AMetin);
  };
  // 1. The gate; the wait shown, the controls let go, the channel busy.
  D_Genel->OnlineGenelBilgileriKontrolEt(Sender);
  Dk->FFormFiltreBasla(this, ActionList1,
                       Dk->_(QStringLiteral("Oda Tipleri Kontrol Ediliyor.")) + QStringLiteral("\r\n") +
                           Dk->_(QStringLiteral("Lütfen Bekleyiniz...")));
  // Keeps the grid and edits from following each Append and Post of the loop; each call must be
  // matched by one EnableControls.
  OdaTip_Ds->DisableControls();
  gOnlineIslemMesgul = true;
  // 5. However it ends.
  struct TSonra {
    // The destructor runs on the early return, at the normal end and when an exception such as
    // Abort leaves the loop. It undoes the steps in reverse order: busy flag, controls, wait
    // display.
    TK_OdaTipiF *F;
    TDkZenvaraGenelCmp *Dk;
    ~TSonra() {
      gOnlineIslemMesgul = false;
      F->OdaTip_Ds->EnableControls();
      Dk->FFormFiltreBitir(F, F->ActionList1);
    }
  } Sonra{this, Dk};
  // 2. The service's room types.
  const QList<QPair<QString, QString>> Tipler = D_Genel->OnlineOdaTipleri();
  // 3. None there.
  if (Tipler.isEmpty()) {
    // The log receives the text as written here, while the user sees it passed through the
    // translation call.
    const QString M = QStringLiteral("Online Otel Rezervasyon tarafında oda tip kayıtları bulunmamaktadır. Lütfen "
                                     "Online Otel tarafından oda tip kayıtları yapınız.");
    Log(M);
    Dk->MesajBilgiB(Dk->_(M));
    return;
  }
  // 4. A type whose code no room type has yet is added through the card's own rules.
  for (const auto &[Kod, Ad] : Tipler) {
    // Only the code decides, not the name. With codes A and B from the channel and A already
    // stored, A counts 1 and is skipped, B counts 0 and is added; a type renamed locally still
    // matches by its code.
    int Var = 0;
    try {
      // A separate query leaves the position and state of OdaTip_Ds alone, and the bound parameter
      // keeps quotes in a code from breaking the SQL.
      TDkAdQuery Q(nullptr);
      Q.SetConnection(D_Genel->Ana_DB);
      Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM ODA_TIP WHERE ONLINE_ODAKODU = :KOD"));
      Q.ParamByName(QStringLiteral("KOD"))->SetAsString(Kod);
      Q.Open();
      Var = Q.Fields()[0]->AsInteger();
      Q.Close();
    } catch (const Exception &) {
      Var = 0;
    }
    if (Var > 0) {
      Log(QStringLiteral("\"%1\" oda tipi Otel programında mevcuttur.").arg(Ad));
      continue;
    }
    OdaTip_Ds->Append();
    OdaTip_Ds->FieldByName(QStringLiteral("TANIMI"))->SetAsString(Ad);
    OdaTip_Ds->FieldByName(QStringLiteral("ONLINE_ODAKODU"))->SetAsString(Kod);
    // Post triggers the key assignment and then the commit, so each type is saved on its own. If a
    // later one fails, the earlier ones stay, and a code repeated in the list is found by the
    // count on its second turn.
    OdaTip_Ds->Post();
    Log(QStringLiteral("\"%1\" oda tipi Otel programına kayıt edilmek üzere listeye alındı.").arg(Ad));
  }
}
