/*
 * Builds and runs the card of one KAYIP_ESYA row. The constructor creates the query, actions,
 * navigator and edits in code, and a later WM_DEFAULTAYARYUKLE message opens the row whose key
 * waits in SecilenBlKodu. From there the dataset's events carry the rules: rights are checked
 * before an insert, edit or delete, defaults are set after an insert, and a post settles the found
 * state and the key. A post or delete then ends in TrsCommitA on Ana_DB and a cancel in
 * TrsRollbackA.
 */
#include "misafira/frontoffice/K_KayipU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace KartKontrolleri;

TK_KayipF *K_KayipF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }
TField *Alan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }

} // namespace

TK_KayipF::TK_KayipF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_KayipF"));
  SetCaption(QStringLiteral("Kayıp Eşya"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(640);
  SetClientHeight(420);
  Olustur();
  BeginLoading();
  EndLoading();
  // The row the caller asked for (0: none); the key is given back.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    KayitAc(SecilenBlKodu);
    // Cleared once the row is open, so that a later card does not open on a key that was meant for
    // this one.
    SecilenBlKodu = 0;
  });
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_KayipF::~TK_KayipF() {
  // The global is reset only when it points at this card; destroying another instance leaves the
  // open card reachable.
  if (K_KayipF == this)
    K_KayipF = nullptr;
}

void TK_KayipF::Olustur() {
  // 1. The row.
  Kayip_Ds = KartSorgusu(this, "Kayip_Ds", QStringLiteral("SELECT * FROM KAYIP_ESYA WHERE BLKODU=:P1"));
  Kayip_Ds->BeforeInsert = [this](TDataSet *D) { Kayip_DsBeforeInsert(D); };
  Kayip_Ds->AfterInsert = [this](TDataSet *D) { Kayip_DsAfterInsert(D); };
  Kayip_Ds->BeforeEdit = [this](TDataSet *D) { Kayip_DsBeforeEdit(D); };
  Kayip_Ds->BeforePost = [this](TDataSet *D) { Kayip_DsBeforePost(D); };
  Kayip_Ds->AfterPost = [this](TDataSet *D) { Kayip_DsAfterPost(D); };
  Kayip_Ds->AfterCancel = [this](TDataSet *D) { Kayip_DsAfterCancel(D); };
  Kayip_Ds->BeforeDelete = [this](TDataSet *D) { Kayip_DsBeforeDelete(D); };
  Kayip_Ds->AfterDelete = [this](TDataSet *D) { Kayip_DsAfterDelete(D); };
  Kayip_S = new TDataSource(this);
  Kayip_S->SetName(QStringLiteral("Kayip_S"));
  Kayip_S->SetDataSet(Kayip_Ds);

  // 2. The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, true);

  // 3. Header, buttons and navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Kayıp Eşya"));
  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 532, 5, 100);
  btnKapat->SetAction(Kapat);
  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, Kayip_S, QStringLiteral("KAYIP_ESYA"), QStringLiteral("BLKODU"),
                        NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel) |
                            NavBtn(nbRefresh));

  // 4. The edits.
  GroupKayit = Grup(this, this, "GroupKayit", QString(), 8, 72, 624, 310);
  TDataSource *S = Kayip_S;
  const int L1 = 12, E1 = 132, D = 27;
  int Y = 16;
  // Adds one captioned edit at the current height and then moves Y down by D, so the rows follow
  // the order of the calls: 16, then 43, then 70. The combo and the check box are not made here
  // and therefore add D themselves.
  auto Satir = [&](const QString &ACap, const char *AName, const char *AField, int AW) {
    Etiket(this, GroupKayit, ACap, L1, Y, 116);
    TDBEdit *E = DBEdit(this, GroupKayit, AName, S, AField, E1, Y, AW);
    Y += D;
    return E;
  };
  DBEditTARIHI = Satir(QStringLiteral("Bildirim Tarihi"), "DBEditTARIHI", "TARIHI", 120);
  Etiket(this, GroupKayit, QStringLiteral("İşlem Tipi"), L1, Y, 116);
  // Texts and values are matched by position: the second text stores 1, the same value
  // Kayip_DsBeforePost writes for an item handed back.
  DBComboKAYIP_BULUNAN =
      DBComboBox(this, GroupKayit, "DBComboKAYIP_BULUNAN", S, "KAYIP_BULUNAN",
                 {QStringLiteral("Kayıp Bildirimi"), QStringLiteral("Bulundu")}, {QStringLiteral("0"), QStringLiteral("1")},
                 E1, Y, 200);
  Y += D;
  DBEditESYA = Satir(QStringLiteral("Eşya"), "DBEditESYA", "ESYA", 300);
  DBEditACIKLAMA = Satir(QStringLiteral("Açıklama"), "DBEditACIKLAMA", "ACIKLAMA", 480);
  DBEditBILDIREN = Satir(QStringLiteral("Bildiren"), "DBEditBILDIREN", "BILDIREN", 300);
  DBEditMEKAN = Satir(QStringLiteral("Mekan"), "DBEditMEKAN", "MEKAN", 480);
  DBCheckTESLIMEDILDI = DBCheckBox(this, GroupKayit, "DBCheckTESLIMEDILDI", S, "TESLIMEDILDI",
                                   QStringLiteral("Sahibine Teslim Edildi"), E1, Y, 220);
  Y += D;
  DBEditTESLIMALAN = Satir(QStringLiteral("Teslim Alan"), "DBEditTESLIMALAN", "TESLIMALAN", 300);
  DBEditTESLIMTARIHI = Satir(QStringLiteral("Teslim Tarihi"), "DBEditTESLIMTARIHI", "TESLIMTARIHI", 120);

  EnterIleIlerle(this);
}

void TK_KayipF::FormCreate(TObject *) {
  if (G())
    G()->KisayolAktarNavigator(ActionList1);
}

void TK_KayipF::FormCloseQuery(TObject *, bool &CanClose) {
  // The pending change is settled before the card goes. An EAbort raised on the way, for instance
  // by a rule in Kayip_DsBeforePost, becomes a refusal to close, so the unsaved row stays on
  // screen.
  try {
    if (G())
      G()->FormClose_DsKontrol(Kayip_Ds);
  } catch (const EAbort &) {
    CanClose = false;
  }
}

void TK_KayipF::FormClose(TObject *, TCloseAction &Action) { KartKapandi(this, K_KayipF, Action); }

void TK_KayipF::KayitAc(long double AKod) {
  // The key is cut to a whole number for the parameter P1. With 0 the query still opens but finds
  // no row, which leaves the dataset active and ready for an insert.
  if (G())
    G()->DataSetAcInt(Kayip_Ds, {QVariant(static_cast<qlonglong>(AKod))});
}

// ---------------------------------------------------------------------------------------
// Rules of Kayip_Ds

void TK_KayipF::Kayip_DsBeforeInsert(TDataSet *) {
  // Abort raises EAbort, which stops the insert before the new row exists, so Kayip_DsAfterInsert
  // does not run.
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("KAYIPEKLE"), DBNavigator1))
    Abort();
}

void TK_KayipF::Kayip_DsAfterInsert(TDataSet *DataSet) {
  // A new row starts as a loss reported today and not handed over. Both flags are written as 0
  // rather than left null, which matches the first entry of the combo and the cleared check box.
  Alan(DataSet, "TARIHI")->SetAsDateTime(Date());
  Alan(DataSet, "TESLIMEDILDI")->SetAsInteger(0);
  Alan(DataSet, "KAYIP_BULUNAN")->SetAsInteger(0);
  TDkGenelCmp::SetFocus(DBEditTARIHI);
}

void TK_KayipF::Kayip_DsBeforeEdit(TDataSet *) {
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("KAYIPDUZENLE"), DBNavigator1))
    Abort();
}

void TK_KayipF::Kayip_DsBeforePost(TDataSet *DataSet) {
  // 1. An item handed back counts as found.
  if (Alan(DataSet, "TESLIMEDILDI")->AsInteger() == 1)
    Alan(DataSet, "KAYIP_BULUNAN")->SetAsInteger(1);
  // A number is drawn from KAYIP_GEN just for a row that has no key yet. An edited row keeps its
  // BLKODU, and a new row that already got one in an earlier attempt does not draw another.
  TField *Key = Alan(DataSet, "BLKODU");
  if (Key->IsNull() || Key->AsLargeInt() == 0)
    G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("KAYIP_GEN"));
}

void TK_KayipF::Kayip_DsAfterPost(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

// Drops the cached change of the cancelled row; the counterpart of the commit after a post or
// delete.
void TK_KayipF::Kayip_DsAfterCancel(TDataSet *DataSet) { G()->TrsRollbackA({DataSet}); }

void TK_KayipF::Kayip_DsBeforeDelete(TDataSet *) {
  if (!G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("KAYIPSILME"), DBNavigator1))
    Abort();
  // Asked after the right was checked, so a user who may not delete is not asked to confirm.
  // MB_DEFBUTTON2 puts the default on the second button, and an answer other than yes stops the
  // delete.
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

void TK_KayipF::Kayip_DsAfterDelete(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }
