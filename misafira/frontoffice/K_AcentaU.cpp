/*
 * Edits one travel agency of table ACENTA in a card bound to a single-row query on the key
 * BLACKODU. The key arrives in the shared SecilenBlKodu, either from the caller when the settings
 * message comes in or from the search window, and AcentaAc loads the row. From there the dataset's
 * events carry the rules: the Before handlers check permission and may abort, the After handlers
 * stamp the user, and each post or delete is committed at once while a cancel rolls back. The
 * handlers reach the shared services through G().
 */
#include "misafira/frontoffice/K_AcentaU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/A_AcentaAraU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace KartKontrolleri;

TK_AcentaF *K_AcentaF = nullptr;

namespace {

// Reads the global at each call instead of keeping a copy, so the handlers see its present value,
// which may be null.
TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }
TField *Alan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }

} // namespace

TK_AcentaF::TK_AcentaF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_AcentaF"));
  SetCaption(QStringLiteral("Turizm Şirketi Kayıt"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(640);
  SetClientHeight(470);
  Olustur();
  BeginLoading();
  EndLoading();
  // The agency the caller asked for (0: none).
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { AcentaAc(SecilenBlKodu); });
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_AcentaF::~TK_AcentaF() {
  // Another instance may hold the global by now; only this one's own entry is cleared.
  if (K_AcentaF == this)
    K_AcentaF = nullptr;
}

// Creates everything the card shows, and the order counts: Acenta_S must exist before the
// navigator and the edits that bind to it, and Bul and Kapat before the buttons that take them as
// their action.
void TK_AcentaF::Olustur() {
  // 1. The agency.
  Acenta_DS = KartSorgusu(this, "Acenta_DS", QStringLiteral("SELECT * FROM ACENTA WHERE BLACKODU=:P1"));
  Acenta_DS->BeforeInsert = [this](TDataSet *D) { Acenta_DSBeforeInsert(D); };
  Acenta_DS->AfterInsert = [this](TDataSet *D) { Acenta_DSAfterInsert(D); };
  Acenta_DS->BeforeEdit = [this](TDataSet *D) { Acenta_DSBeforeEdit(D); };
  Acenta_DS->AfterEdit = [this](TDataSet *D) { Acenta_DSAfterEdit(D); };
  Acenta_DS->BeforePost = [this](TDataSet *D) { Acenta_DSBeforePost(D); };
  Acenta_DS->AfterPost = [this](TDataSet *D) { Acenta_DSAfterPost(D); };
  Acenta_DS->AfterCancel = [this](TDataSet *D) { Acenta_DSAfterCancel(D); };
  Acenta_DS->BeforeDelete = [this](TDataSet *D) { Acenta_DSBeforeDelete(D); };
  Acenta_DS->AfterDelete = [this](TDataSet *D) { Acenta_DSAfterDelete(D); };
  Acenta_S = new TDataSource(this);
  Acenta_S->SetName(QStringLiteral("Acenta_S"));
  Acenta_S->SetDataSet(Acenta_DS);

  // 2. The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  // Esc goes through Close(), so it passes the same question about pending changes in
  // FormCloseQuery as the window's own close button.
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  Bul = Aksiyon(ActionList1, "Bul", QStringLiteral("Bul"), QStringLiteral("F3"), [this] { BulExecute(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, true);

  // 3. Header, buttons and navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Turizm Şirketi Kayıt"));
  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  btnBul = Buton(this, PanelButon, "btnBul", QString(), 8, 5, 100);
  btnBul->SetAction(Bul);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 532, 5, 100);
  btnKapat->SetAction(Kapat);
  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, Acenta_S, QStringLiteral("ACENTA"), QStringLiteral("BLACKODU"),
                        NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel) |
                            NavBtn(nbRefresh));

  // 4. The edits.
  GroupAcenta = Grup(this, this, "GroupAcenta", QString(), 8, 72, 624, 360);
  TDataSource *S = Acenta_S;
  // Two columns: labels at 12 and 322, boxes at 112 and 414, rows 27 apart. A full-width box of
  // 502 from 112 ends at 614, flush with a right-hand box of 200 from 414.
  const int L1 = 12, E1 = 112, L2 = 322, E2 = 414, D = 27;
  int Y = 16;
  // Sol and Sag place a label and its edit at the current Y but do not move it, so a Sol followed
  // by a Sag shares one row. Only Y += D starts the next one.
  auto Sol = [&](const QString &ACap, const char *AName, const char *AField, int AW) {
    Etiket(this, GroupAcenta, ACap, L1, Y, 96);
    return DBEdit(this, GroupAcenta, AName, S, AField, E1, Y, AW);
  };
  auto Sag = [&](const QString &ACap, const char *AName, const char *AField, int AW) {
    Etiket(this, GroupAcenta, ACap, L2, Y, 88);
    return DBEdit(this, GroupAcenta, AName, S, AField, E2, Y, AW);
  };
  DBEditKISA_ADI = Sol(QStringLiteral("Kısa Adı"), "DBEditKISA_ADI", "KISA_ADI", 200);
  DBCheckACENTAAKTIF = DBCheckBox(this, GroupAcenta, "DBCheckACENTAAKTIF", S, "ACENTAAKTIF",
                                  QStringLiteral("Şirket Aktif"), E2, Y, 150);
  Y += D;
  DBEditADI = Sol(QStringLiteral("Yetkili Adı"), "DBEditADI", "ADI", 200);
  DBEditSOYADI = Sag(QStringLiteral("Yetkili Soyadı"), "DBEditSOYADI", "SOYADI", 200);
  Y += D;
  DBEditTICARI_UNVANI = Sol(QStringLiteral("Ticari Ünvanı"), "DBEditTICARI_UNVANI", "TICARI_UNVANI", 502);
  Y += D;
  DBEditVERGI_DAIRESI = Sol(QStringLiteral("Vergi Dairesi"), "DBEditVERGI_DAIRESI", "VERGI_DAIRESI", 200);
  DBEditVERGI_NO = Sag(QStringLiteral("Vergi No"), "DBEditVERGI_NO", "VERGI_NO", 200);
  Y += D;
  DBEditTEL1 = Sol(QStringLiteral("Telefon 1"), "DBEditTEL1", "TEL1", 200);
  DBEditTEL2 = Sag(QStringLiteral("Telefon 2"), "DBEditTEL2", "TEL2", 200);
  Y += D;
  DBEditCEP_TEL = Sol(QStringLiteral("Cep Telefonu"), "DBEditCEP_TEL", "CEP_TEL", 200);
  DBEditFAKS = Sag(QStringLiteral("Faks"), "DBEditFAKS", "FAKS", 200);
  Y += D;
  DBEditE_MAIL = Sol(QStringLiteral("E-Mail"), "DBEditE_MAIL", "E_MAIL", 502);
  Y += D;
  DBEditADRESI_1 = Sol(QStringLiteral("Adresi"), "DBEditADRESI_1", "ADRESI_1", 502);
  Y += D;
  Etiket(this, GroupAcenta, QStringLiteral("İli"), L1, Y, 96);
  // Created with empty lists; the provinces are filled in step 5 and the districts when their box
  // is entered.
  DBComboILI_1 = DBComboBox(this, GroupAcenta, "DBComboILI_1", S, "ILI_1", {}, {}, E1, Y, 200);
  Etiket(this, GroupAcenta, QStringLiteral("İlçesi"), L2, Y, 88);
  DBComboILCESI_1 = DBComboBox(this, GroupAcenta, "DBComboILCESI_1", S, "ILCESI_1", {}, {}, E2, Y, 200);
  Y += D;
  DBEditNOT_1 = Sol(QStringLiteral("Not 1"), "DBEditNOT_1", "NOT_1", 502);
  Y += D;
  DBEditNOT_2 = Sol(QStringLiteral("Not 2"), "DBEditNOT_2", "NOT_2", 502);
  Y += D;
  // The twelfth row, at 313. Another would start at 340 in a group 360 high, so a new field needs
  // a taller group and form.
  DBEditNOT_3 = Sol(QStringLiteral("Not 3"), "DBEditNOT_3", "NOT_3", 502);

  // 5. Provinces from the built-in table; the districts follow the chosen province.
  Genel::IlListesiDoldur(&DBComboILI_1->Items(), &DBComboILI_1->Values());
  // Filled on each entry, so the list belongs to the province that stands in DBComboILI_1 at that
  // moment, including after a move to another agency.
  DBComboILCESI_1->OnEnter = [this](TObject *) { Genel::IlceComboDoldur(DBComboILI_1, DBComboILCESI_1); };

  EnterIleIlerle(this);
}

void TK_AcentaF::FormCreate(TObject *) {
  if (G())
    G()->KisayolAktarNavigator(ActionList1);
}

// An EAbort raised while the pending change is being settled becomes CanClose = false, which keeps
// the card open with its data. Other exceptions are not caught here.
void TK_AcentaF::FormCloseQuery(TObject *, bool &CanClose) {
  try {
    if (G())
      G()->FormClose_DsKontrol(Acenta_DS);
  } catch (const EAbort &) {
    CanClose = false;
  }
}

void TK_AcentaF::FormClose(TObject *, TCloseAction &Action) { KartKapandi(this, K_AcentaF, Action); }

// Loads the agency with this key through :P1, for the settings message and for the find alike. The
// key travels as long double and is cut to a whole number for the query.
void TK_AcentaF::AcentaAc(long double AKod) {
  if (G())
    G()->DataSetAcInt(Acenta_DS, {QVariant(static_cast<qlonglong>(AKod))});
}

void TK_AcentaF::BulExecute() {
  // 1. A pending change is settled first (staying abandons the find).
  if (G() && !G()->FormClose_DsKontrol(Acenta_DS))
    return;
  // 2. The chosen agency opens; the key is given back.
  SecilenBlKodu = 0;
  // SecilenBlKodu was set to 0 just before, so a key left from an earlier opening cannot pass for
  // a choice made in this window. The call is modal, so the result can be read on the next line.
  Genel::FormAcModal(A_AcentaAraF, true);
  // Still 0 means that nothing was chosen, and the card stays on its present record.
  if (SecilenBlKodu > 0) {
    // Copied first, because the shared key is cleared before the agency is opened.
    const long double Secilen = SecilenBlKodu;
    SecilenBlKodu = 0;
    AcentaAc(Secilen);
  }
}

// ---------------------------------------------------------------------------------------
// Rules of Acenta_DS

void TK_AcentaF::Acenta_DSBeforeInsert(TDataSet *) {
  // Abort in a Before event stops the operation while the dataset is still browsing, so a refused
  // user never sees an empty new record.
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("ACENTAEKLE"), DBNavigator1))
    Abort();
}

void TK_AcentaF::Acenta_DSAfterInsert(TDataSet *DataSet) {
  if (G())
    Alan(DataSet, "KAYDEDEN")->SetAsString(G()->LoginUserName);
  // A new agency starts as active; the user can untick it before saving.
  Alan(DataSet, "ACENTAAKTIF")->SetAsInteger(1);
  // The cursor goes to the short name, the one field that Acenta_DSBeforePost insists on.
  TDkGenelCmp::SetFocus(DBEditKISA_ADI);
}

void TK_AcentaF::Acenta_DSBeforeEdit(TDataSet *) {
  // Editing has its own permission, apart from adding, and is refused before the first change
  // reaches the record.
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("ACENTADUZENLE"), DBNavigator1))
    Abort();
}

void TK_AcentaF::Acenta_DSAfterEdit(TDataSet *DataSet) {
  if (!G())
    return;
  Alan(DataSet, "DEGISTIREN")->SetAsString(G()->LoginUserName);
  // The date comes from ServerDate and not from the workstation's clock, so the stamps of
  // different machines can be compared.
  Alan(DataSet, "DEGISTIRME_TARIHI")->SetAsDateTime(G()->ServerDate);
}

void TK_AcentaF::Acenta_DSBeforePost(TDataSet *DataSet) {
  // The name is trimmed for the test, so one made only of spaces counts as empty.
  G()->MesajBilgiExit(Alan(DataSet, "KISA_ADI")->AsString().trimmed().isEmpty(),
                      G()->_(QStringLiteral("Acenta Kısa Adı Tanımını Giriniz !")),
                      static_cast<std::uint16_t>(GenelMesajTipi), DBEditKISA_ADI);
  TField *Key = Alan(DataSet, "BLACKODU");
  // Only a record without a key, NULL or 0, draws one from ACENTA_GEN. An edited agency keeps its
  // BLACKODU, so whatever refers to it stays valid.
  if (Key->IsNull() || Key->AsLargeInt() == 0)
    G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("ACENTA_GEN"));
}

// Each saved record is committed on its own, so a later cancel cannot take it back.
void TK_AcentaF::Acenta_DSAfterPost(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

void TK_AcentaF::Acenta_DSAfterCancel(TDataSet *DataSet) { G()->TrsRollbackA({DataSet}); }

// Permission comes before the question, so a user who may not delete is not asked to confirm.
void TK_AcentaF::Acenta_DSBeforeDelete(TDataSet *) {
  if (!G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("ACENTASILME"), DBNavigator1))
    Abort();
  // MB_DEFBUTTON2 puts the default on the second button, so a hasty Enter does not press the
  // first. Any answer other than mrYes aborts, and the record stays.
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

// The deletion is committed immediately; once confirmed, it cannot be undone from the card.
void TK_AcentaF::Acenta_DSAfterDelete(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }
