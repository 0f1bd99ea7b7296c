/*
 * Builds the form that edits the sub-groups of one group and opens it on a given kind and group.
 * GenelAltGrupAc puts the kind and group name into shared variables, has FormAc bring up the form,
 * then opens the data module's query with those two values and fills in the title and count. Grid,
 * navigator and name edit hang on one data source, so they follow the same current record. While
 * the form exists, gAltGrupFormu lends its name edit and status bar to the sub-group rules.
 * Closing asks about unfinished edits first, then closes the query and frees the form.
 */
#include "misafira/shell/K_GenelGrupAltU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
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

// The constructor does not set this pointer: FormAc is handed it, and the destructor clears it.
// That is why GenelAltGrupAc tests it again after FormAc.
TK_GenelGrupAltF *K_GenelGrupAltF = nullptr;

namespace GenelGrupAlt {

// The form's controls for the sub-group rules while it is open.
TGrupFormuErisim AltGrupErisimi;

// The form owns the panel and frees it. The caption is emptied after the name is set, because in
// the VCL manner naming a control can also fill its caption.
TPanel *Panel(TForm *AForm, const char *AName, int AAlign, int AHeight) {
  auto *P = new TPanel(AForm);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AForm);
  P->SetAlign(static_cast<TAlign>(AAlign));
  P->SetHeight(AHeight);
  P->SetBevelOuter(bvNone);
  P->SetCaption(QString());
  return P;
}

} // namespace GenelGrupAlt

using namespace GenelGrupAlt;

// Creates the controls in code, each owned by the form, and binds them to GenelGrupAlt_S. The
// query is not opened here; GenelAltGrupAc does that once the form exists.
TK_GenelGrupAltF::TK_GenelGrupAltF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_GenelGrupAltF"));
  SetCaption(QStringLiteral("Alt Grup Kaydı"));
  SetClientWidth(420);
  SetClientHeight(400);
  GenelGrupAlt_S = new TDataSource(this);
  GenelGrupAlt_S->SetName(QStringLiteral("GenelGrupAlt_S"));
  // Without the data module the source has no dataset and the bound controls stay empty.
  GenelGrupAlt_S->SetDataSet(D_Genel ? D_Genel->GenelGrupAlt_Ds : nullptr);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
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
  DkFormHeader1->SetTitle(QStringLiteral("Alt Grup Kaydı"));
  PanelButon = Panel(this, "PanelButon", alTop, 36);
  auto *L = new TLabel(this);
  L->SetParent(PanelButon);
  L->SetCaption(QStringLiteral("Grup Adı"));
  L->SetBounds(8, 10, 70, 16);
  LabelGRUP_ADI = new TLabel(this);
  LabelGRUP_ADI->SetName(QStringLiteral("LabelGRUP_ADI"));
  LabelGRUP_ADI->SetParent(PanelButon);
  LabelGRUP_ADI->SetBounds(90, 10, 210, 16);
  btnKapat = new TButton(this);
  btnKapat->SetName(QStringLiteral("btnKapat"));
  btnKapat->SetParent(PanelButon);
  btnKapat->SetBounds(312, 5, 100, 26);
  // The button takes its caption and click from the action, so Esc and the button run the same
  // Close.
  btnKapat->SetAction(Kapat);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QStringLiteral("Kayıt Sayısı"), 100);
  StatusBar1->AddPanel(QString(), 100);
  PanelNav = Panel(this, "PanelNav", alBottom, 32);
  DBNavigator1 = new TDkDBNavigator(this);
  DBNavigator1->SetName(QStringLiteral("DBNavigator1"));
  DBNavigator1->SetParent(PanelNav);
  DBNavigator1->SetAlign(alClient);
  DBNavigator1->SetVisibleButtons(NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) |
                                  NavBtn(nbPost) | NavBtn(nbCancel));
  DBNavigator1->SetDataSource(GenelGrupAlt_S);
  auto *PanelAlt = Panel(this, "PanelAlt", alBottom, 36);
  auto *LA = new TLabel(this);
  LA->SetParent(PanelAlt);
  LA->SetCaption(QStringLiteral("Alt Grup Adı"));
  LA->SetBounds(8, 10, 80, 16);
  DBEditALT_GRUP_ADI = new TDBEdit(this);
  DBEditALT_GRUP_ADI->SetName(QStringLiteral("DBEditALT_GRUP_ADI"));
  DBEditALT_GRUP_ADI->SetParent(PanelAlt);
  DBEditALT_GRUP_ADI->SetBounds(90, 6, 300, 22);
  DBEditALT_GRUP_ADI->SetDataSource(GenelGrupAlt_S);
  DBEditALT_GRUP_ADI->SetDataField(QStringLiteral("ALT_GRUP_ADI"));

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  // The grid is a list for choosing whole rows. Names are changed in DBEditALT_GRUP_ADI below it,
  // which shows the row selected here.
  DBGrid1->SetOptions((DBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(GenelGrupAlt_S);
  TColumn *C = DBGrid1->Columns().Add();
  C->SetFieldName(QStringLiteral("ALT_GRUP_ADI"));
  C->Title().SetCaption(QStringLiteral("Alt Grup Adı"));
  C->SetWidth(300);
  BeginLoading();
  EndLoading();

  // The sub-group rules reach the name edit and the count while the form is open.
  AltGrupErisimi.AdEdit = DBEditALT_GRUP_ADI;
  AltGrupErisimi.StatusBar = StatusBar1;
  // Published after both fields are filled, so whoever finds the pointer set also finds the edit
  // and the status bar.
  gAltGrupFormu = &AltGrupErisimi;
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->KisayolAktarNavigator(ActionList1);
  // SeciliGrupAdi is read at show time, so it has to be set before the form is shown.
  OnShow = [this](TObject *) {
    SetActiveControl(DBEditALT_GRUP_ADI);
    LabelGRUP_ADI->SetCaption(SeciliGrupAdi);
  };
  // A false answer from FormClose_DsKontrol, or an EAbort raised while it works, keeps the form
  // open. The exception is caught here so that an aborted save does not leave the handler.
  OnCloseQuery = [](TObject *, bool &CanClose) {
    try {
      if (gDkZenvaraGenel && D_Genel && !gDkZenvaraGenel->FormClose_DsKontrol(D_Genel->GenelGrupAlt_Ds))
        CanClose = false;
    } catch (const EAbort &) {
      CanClose = false;
    }
  };
  // Runs after OnCloseQuery has agreed, so the query is closed with no edit left to decide on. The
  // waiting name is dropped too, or the next opening would insert it.
  OnClose = [](TObject *, TCloseAction &Action) {
    if (D_Genel)
      D_Genel->GenelGrupAlt_Ds->Close();
    Action = caFree;
    if (AnaF && AnaF->JvBalloonHint1)
      AnaF->JvBalloonHint1->HideHint();
    BekleyenGrupAdi.clear();
  };
}

// The controls die with the form, so the shared access pointer is withdrawn here. Both pointers
// are compared first, so a pointer that leads elsewhere is left alone.
TK_GenelGrupAltF::~TK_GenelGrupAltF() {
  if (gAltGrupFormu == &AltGrupErisimi)
    gAltGrupFormu = nullptr;
  if (K_GenelGrupAltF == this)
    K_GenelGrupAltF = nullptr;
}

namespace Genel {

// Can be called while the form is already open: the query, title, group label and count are then
// set anew for the given group.
void GenelAltGrupAc(const QString &Entegrasyon, const QString &GrupAdi, TMenuItem *MenuItem) {
  // 1. The form on the kind and group, 2. its sub-groups and count, 3. a waiting name.
  GrupEntegrasyon = Entegrasyon;
  // Set before FormAc because OnShow copies this name into the label.
  SeciliGrupAdi = GrupAdi;
  FormAc(K_GenelGrupAltF);
  if (!K_GenelGrupAltF || !D_Genel || !gDkZenvaraGenel)
    return;
  TDkAdQuery *Ds = D_Genel->GenelGrupAlt_Ds;
  // The values go in the order kind, group, and the query's parameters must keep that order.
  gDkZenvaraGenel->DataSetAcInt(Ds, {QVariant(Entegrasyon), QVariant(GrupAdi)});
  // A caption such as "Cari Grupları" becomes "Cari Alt Grupları"; one without "Grup" is used
  // unchanged. With no menu item the header keeps the title it has.
  if (MenuItem)
    K_GenelGrupAltF->DkFormHeader1->SetTitle(
        TDkGenelCmp::AccellTemizle(MenuItem->Caption()).replace(QStringLiteral("Grup"), QStringLiteral("Alt Grup")));
  K_GenelGrupAltF->SetCaption(K_GenelGrupAltF->DkFormHeader1->Title());
  // A form that is already visible may get no new OnShow, so the label is set here as well.
  K_GenelGrupAltF->LabelGRUP_ADI->SetCaption(GrupAdi);
  // Panel 0 holds the words and panel 1 the number. It is read before the insert below, so a
  // waiting name is not counted.
  K_GenelGrupAltF->StatusBar1->Panels(1)->SetText(QString::number(Ds->RecordCount()));
  // The waiting name starts a new record that the user still has to post or cancel. It is cleared
  // at once so that it is inserted a single time.
  if (!BekleyenGrupAdi.isEmpty()) {
    Ds->Insert();
    Ds->FieldByName(QStringLiteral("ALT_GRUP_ADI"))->SetAsString(BekleyenGrupAdi);
    BekleyenGrupAdi.clear();
  }
}

} // namespace Genel
