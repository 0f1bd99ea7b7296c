/*
 * Builds the form that edits the groups of one integration kind and opens it through GenelGrupAc.
 * That function records the kind, has FormAc bring up the form, opens the data module's query for
 * the kind and sets title and count. From here AltGrupExecute leads on to the sub-group form for
 * the current, saved group. The flag GruplarDegisti gathers changes until the form is shown again
 * or closed; then the main form sends one reload message. Both group forms share GrupEntegrasyon
 * and BekleyenGrupAdi, so a change to either variable's handling touches both.
 */
#include "misafira/shell/K_GenelGrupU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_GenelGrupAltU.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// Given to FormAc for opening and cleared by the destructor; the constructor leaves it alone, so
// code that follows FormAc has to test it.
TK_GenelGrupF *K_GenelGrupF = nullptr;

namespace {

// The form's controls for the group rules while it is open.
TGrupFormuErisim GrupErisimi;

// Makes a borderless panel owned by the form. The empty caption is set last so that the name given
// before does not show as text.
TPanel *GrupPaneli(TForm *AForm, const char *AName, int AAlign, int AHeight) {
  auto *P = new TPanel(AForm);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AForm);
  P->SetAlign(static_cast<TAlign>(AAlign));
  P->SetHeight(AHeight);
  P->SetBevelOuter(bvNone);
  P->SetCaption(QString());
  return P;
}

// Makes a label and a bound edit as one row of the lower panel. The label sits 4 pixels below the
// edit's top to line up with its text: a row at 34 has its label at 38. Label and edit belong to
// the form; only the edit is returned.
TDBEdit *GrupEdit(TForm *AForm, QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                  const QString &ACaption, int ATop) {
  auto *L = new TLabel(AForm);
  L->SetParent(AParent);
  L->SetCaption(ACaption);
  L->SetLeft(8);
  L->SetTop(ATop + 4);
  auto *E = new TDBEdit(AForm);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(AParent);
  E->SetBounds(90, ATop, 300, 22);
  E->SetDataSource(ASource);
  E->SetDataField(QString::fromLatin1(AField));
  return E;
}

} // namespace

// Builds the controls and handlers, then registers the form with the group rules. The query is
// left closed until GenelGrupAc opens it with the kind.
TK_GenelGrupF::TK_GenelGrupF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_GenelGrupF"));
  SetCaption(QStringLiteral("Grup Kaydı"));
  SetClientWidth(420);
  SetClientHeight(400);
  // May be null when there is no data module; the source then stays without a dataset, which
  // AltGrupExecute checks for.
  TDkAdQuery *Ds = D_Genel ? D_Genel->GenelGrup_Ds : nullptr;
  GenelGrup_S = new TDataSource(this);
  GenelGrup_S->SetName(QStringLiteral("GenelGrup_S"));
  GenelGrup_S->SetDataSet(Ds);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  AltGrup = new TAction(this);
  AltGrup->SetName(QStringLiteral("AltGrup"));
  AltGrup->SetCaption(QStringLiteral("Alt Grup"));
  AltGrup->SetActionList(ActionList1);
  AltGrup->OnExecute = [this](TObject *) { AltGrupExecute(); };
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *) { Close(); };

  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  DkFormHeader1->SetTitle(QStringLiteral("Grup Kaydı"));
  PanelButon = GrupPaneli(this, "PanelButon", alTop, 36);
  btnAltGrup = new TButton(this);
  btnAltGrup->SetName(QStringLiteral("btnAltGrup"));
  btnAltGrup->SetParent(PanelButon);
  btnAltGrup->SetBounds(8, 5, 100, 26);
  // The action supplies the button's caption and click, so AltGrupExecute is the one place that
  // decides whether sub-groups may open.
  btnAltGrup->SetAction(AltGrup);
  btnKapat = new TButton(this);
  btnKapat->SetName(QStringLiteral("btnKapat"));
  btnKapat->SetParent(PanelButon);
  btnKapat->SetBounds(312, 5, 100, 26);
  btnKapat->SetAction(Kapat);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QStringLiteral("Kayıt Sayısı"), 100);
  StatusBar1->AddPanel(QString(), 100);
  PanelNav = GrupPaneli(this, "PanelNav", alBottom, 32);
  DBNavigator1 = new TDkDBNavigator(this);
  DBNavigator1->SetName(QStringLiteral("DBNavigator1"));
  DBNavigator1->SetParent(PanelNav);
  DBNavigator1->SetAlign(alClient);
  DBNavigator1->SetVisibleButtons(NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) |
                                  NavBtn(nbPost) | NavBtn(nbCancel));
  DBNavigator1->SetDataSource(GenelGrup_S);
  auto *PanelAlt = GrupPaneli(this, "PanelAlt", alBottom, 64);
  // The two rows start at 6 and 34 and are 22 high, so the second ends at 56 inside the 64-pixel
  // panel. A third row would need a taller panel.
  DBEditGRUP_ADI = GrupEdit(this, PanelAlt, "DBEditGRUP_ADI", GenelGrup_S, "GRUP_ADI", QStringLiteral("Grup Adı"), 6);
  DBEditACIKLAMA = GrupEdit(this, PanelAlt, "DBEditACIKLAMA", GenelGrup_S, "ACIKLAMA", QStringLiteral("Açıklama"), 34);

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  // Rows are selected whole and cells are not edited; the edits below change the current record.
  DBGrid1->SetOptions((DBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(GenelGrup_S);
  TColumn *C = DBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("GRUP_ADI"));
  C->Title().SetCaption(QStringLiteral("Grup Adı"));
  C->SetWidth(300);
  BeginLoading();
  EndLoading();

  // The group rules reach the name edit and the count while the form is open.
  GrupErisimi.AdEdit = DBEditGRUP_ADI;
  GrupErisimi.StatusBar = StatusBar1;
  // The rules find the edit and the count through this pointer, so it is set after both fields
  // hold this form's controls.
  gGrupFormu = &GrupErisimi;
  // A new form starts with nothing to report. Left over from before, the flag would send a reload
  // message without a change.
  GruplarDegisti = false;
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->KisayolAktarNavigator(ActionList1);
  // A change still unreported when the form is shown again is sent now. Clearing the flag keeps
  // OnClose from sending the same change a second time.
  OnShow = [this](TObject *) {
    SetActiveControl(DBEditGRUP_ADI);
    if (GruplarDegisti && AnaF) {
      AnaF->SendEventMessage(QStringLiteral("GRUPLARIYENILE"));
      GruplarDegisti = false;
    }
  };
  // The form stays open when FormClose_DsKontrol refuses or an EAbort interrupts it, so an
  // unfinished record is not lost by closing.
  OnCloseQuery = [](TObject *, bool &CanClose) {
    try {
      if (gDkZenvaraGenel && D_Genel && !gDkZenvaraGenel->FormClose_DsKontrol(D_Genel->GenelGrup_Ds))
        CanClose = false;
    } catch (const EAbort &) {
      CanClose = false;
    }
  };
  // Tells the open forms to reload if a group changed, then closes the query and lets the form
  // free itself. Without the main form the message is skipped, but the flag is still cleared.
  OnClose = [](TObject *, TCloseAction &Action) {
    if (GruplarDegisti && AnaF)
      AnaF->SendEventMessage(QStringLiteral("GRUPLARIYENILE"));
    GruplarDegisti = false;
    if (D_Genel)
      D_Genel->GenelGrup_Ds->Close();
    Action = caFree;
    if (AnaF && AnaF->JvBalloonHint1)
      AnaF->JvBalloonHint1->HideHint();
    BekleyenGrupAdi.clear();
  };
}

// Withdraws the access to the edit and status bar, which are destroyed with the form, and clears
// the form pointer if it still leads here.
TK_GenelGrupF::~TK_GenelGrupF() {
  if (gGrupFormu == &GrupErisimi)
    gGrupFormu = nullptr;
  if (K_GenelGrupF == this)
    K_GenelGrupF = nullptr;
}

// Opens the sub-groups of the current record, or explains at the navigator why it cannot. It stops
// silently when the core component or the dataset is absent.
void TK_GenelGrupF::AltGrupExecute() {
  // A saved group first, then its sub-groups.
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  TDataSet *Ds = GenelGrup_S->DataSet();
  if (!G || !Ds)
    return;
  // Sub-groups are looked up by the group's name, and a name still being typed can change or be
  // cancelled, so the record must be posted first.
  if (Ds->State() == dsEdit || Ds->State() == dsInsert) {
    G->MesajBilgi(G->_(QStringLiteral("Öncelikle kaydı tamamlayınız.")), static_cast<std::uint16_t>(GenelMesajTipi),
                  DBNavigator1);
    return;
  }
  // Active is tested first, so IsEmpty is asked of an open dataset only.
  if (!Ds->Active() || Ds->IsEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Öncelikle kayıt girişi yapınız.")),
                  static_cast<std::uint16_t>(GenelMesajTipi), DBNavigator1);
    return;
  }
  // The menu item goes along because the sub-group form derives its title from the same caption;
  // it may be null.
  Genel::GenelAltGrupAc(GrupEntegrasyon, Ds->FieldByName(QStringLiteral("GRUP_ADI"))->AsString(), MenuItem);
}

namespace Genel {

// Also serves a form that is already open, moving it to the given kind with new title, records and
// count.
void GenelGrupAc(const QString &Entegrasyon, TMenuItem *MenuItem) {
  // 1. A sub-group form of another kind closes; 2. the form on the kind, 3. its groups and
  //    count, 4. a waiting group name.
  if (K_GenelGrupAltF && GrupEntegrasyon != Entegrasyon)
    K_GenelGrupAltF->Close();
  // Assigned after the comparison above, which needs the old kind, and before FormAc, so the form
  // comes up with the new one.
  GrupEntegrasyon = Entegrasyon;
  FormAc(K_GenelGrupF);
  if (!K_GenelGrupF || !D_Genel || !gDkZenvaraGenel)
    return;
  // Kept for AltGrupExecute and replaced at each call, so the sub-group title follows the latest
  // menu item.
  K_GenelGrupF->MenuItem = MenuItem;
  TDkAdQuery *Ds = D_Genel->GenelGrup_Ds;
  // One value, the kind, where the sub-group query takes kind and group.
  gDkZenvaraGenel->DataSetAcInt(Ds, {QVariant(Entegrasyon)});
  // Without a menu item the header keeps its present title, "Grup Kaydı" on a newly built form.
  // The window caption below is copied from the header so the two agree.
  if (MenuItem)
    K_GenelGrupF->DkFormHeader1->SetTitle(TDkGenelCmp::AccellTemizle(MenuItem->Caption()));
  K_GenelGrupF->SetCaption(K_GenelGrupF->DkFormHeader1->Title());
  // Counted before a waiting name is inserted, so the number covers the records the query brought.
  K_GenelGrupF->StatusBar1->Panels(1)->SetText(QString::number(Ds->RecordCount()));
  // Starts a record with the waiting name but does not post it, leaving the user to complete or
  // cancel it. Clearing the name prevents a second insert at the next call.
  if (!BekleyenGrupAdi.isEmpty()) {
    Ds->Insert();
    Ds->FieldByName(QStringLiteral("GRUP_ADI"))->SetAsString(BekleyenGrupAdi);
    BekleyenGrupAdi.clear();
  }
}

} // namespace Genel
