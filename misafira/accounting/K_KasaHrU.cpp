/*
 * Cash movement card over table KASAHR: it edits one income or expense row, or a transfer between
 * cash and a bank account that also needs a row in BANKAHR. Olustur builds the dataset, the
 * controls and the FKart frame, and hands that frame the hooks which refuse edits, check a save
 * and clean up a delete. HareketKartAc loads a row by key, and ModGoster then fits the captions
 * and the bank group to the mode. FTransfer, taken from the global KasaBankaTransferi, is the
 * mode, and FBankaKodu carries the chosen bank from the selection to the save. A bank must be
 * selected before a transfer is saved, because the selection also writes the account key and the
 * BANKAHR mark that the save relies on.
 */
#include "misafira/accounting/K_KasaHrU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/accounting/BankaHesabiSecU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace KartKontrolleri;

// FormClose and the destructor both clear this pointer, each only while it still points to the
// card being closed or destroyed, so a card opened in the meantime keeps its pointer.
TK_KasaHrF *K_KasaHrF = nullptr;

namespace {

TDkZenvaraGenelCmp *KhDk() { return gDkZenvaraGenel; }
std::uint16_t KhTipi() { return static_cast<std::uint16_t>(GenelMesajTipi); }
TField *KhAlan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }
// True for both an existing row being changed and a new one being entered; in either state fields
// may be assigned without calling Edit() first.
bool KhDuzenlemede(TDataSet *D) { return D->State() == dsEdit || D->State() == dsInsert; }
// Trimmed, so a mark made of blanks counts as no integration and leaves the row editable.
QString KhEntegrasyon(TDataSet *D) { return KhAlan(D, "ENTEGRASYON")->AsString().trimmed(); }

// Shared by the edit refusal and the delete refusal; the local static is built on the first call.
const QString &KhEntegrasyonMesaji() {
  static const QString M = QStringLiteral("Entegrasyon Hareketlerinde Düzenleme ve Silme işlemi Yapamazsınız !!..\r\n"
                                          "Herhangi bir işlem için Entegrasyon bağlantısını açarak yapınız");
  return M;
}

// The transfer's bank row: a cash key in BLCHRKODU, BLCRKODU -1 and KARTTIPI 3; never the
// bank row of a current-account movement whose key has the same value.
const QString CKhBankaSatiri = QStringLiteral("BLCHRKODU=:PARAM1 AND KARTTIPI=3 AND BLCRKODU=-1");

// Without a configured format the amount gets two decimals and no grouping: 1234.5 becomes
// "1234.50".
QString KhTutar(double V) { return TutarFormati.isEmpty() ? QString::number(V, 'f', 2) : FormatFloat(TutarFormati, V); }

// Whether an amount's text is above zero, in any display format ("0,00" is not).
bool KhSifirDegil(const QString &AMetin) {
  // Looks for a digit from 1 to 9 instead of converting the text, so decimal and thousands
  // separators do not matter: "1.250,00" succeeds at its first character, and an empty text finds
  // nothing.
  for (const QChar C : AMetin)
    if (C >= QLatin1Char('1') && C <= QLatin1Char('9'))
      return true;
  return false;
}

} // namespace

TK_KasaHrF::TK_KasaHrF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_KasaHrF"));
  SetCaption(QStringLiteral("Kasa Hareket Girişi"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(600);
  SetClientHeight(400);
  // Must precede Olustur, whose closing ModGoster call already reads the mode.
  FTransfer = KasaBankaTransferi;
  Olustur();
  BeginLoading();
  EndLoading();
  // Key 0 and no list: without a list HareketKartAc leaves the mode as the constructor took it.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { HareketKartAc(QString(), nullptr, 0); });
  SetMessageHandler(WM_BIRIMLERIYENILE, [this](TMessage &) { GrupDoldur(); });
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_KasaHrF::~TK_KasaHrF() {
  if (K_KasaHrF == this)
    K_KasaHrF = nullptr;
}

// Builds in order of dependence: the dataset before its source, the source before the edits bound
// to it, and the frame last, when the dataset, the navigator and the controls its hooks use exist.
void TK_KasaHrF::Olustur() {
  // 1. The movement.
  KasaHr_Ds = KartSorgusu(this, "KasaHr_Ds", QStringLiteral("SELECT * FROM KASAHR WHERE BLKODU=:P1"));
  KasaHr_S = new TDataSource(this);
  KasaHr_S->SetName(QStringLiteral("KasaHr_S"));
  KasaHr_S->SetDataSet(KasaHr_Ds);

  // 2. The actions.
  ActionKS = new TActionList(this);
  ActionKS->SetName(QStringLiteral("ActionKS"));
  // The cash receipt: the main form's report menu on the print button's slot.
  Yazdir = Aksiyon(ActionKS, "Yazdir", QStringLiteral("Yazdır"), QString(), [this] {
    // btnYazdir is created further down; the lambda reads the member when the action runs, not
    // here.
    if (AnaF)
      AnaF->RaporMenusuAc(btnYazdir, QStringLiteral("ToolButtonYazdir"));
  });
  YaziciyaGonder = Aksiyon(ActionKS, "YaziciyaGonder", QStringLiteral("Yazıcıya Gönder"), QStringLiteral("F4"), [] {});
  Kapat = Aksiyon(ActionKS, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionKS, DBNavigator1, false, QStringLiteral("PgUp"), QStringLiteral("PgDown"));

  // 3. Header, tool bar and navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Kasa Hareket Girişi"));
  PanelUst = Panel(this, this, "PanelUst", alTop, 36);
  btnYazdir = Buton(this, PanelUst, "btnYazdir", QString(), 8, 5, 90);
  btnYazdir->SetAction(Yazdir);
  btnKapat = Buton(this, PanelUst, "btnKapat", QString(), 500, 5, 90);
  btnKapat->SetAction(Kapat);
  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, KasaHr_S, QStringLiteral("KASAHR"), QStringLiteral("BLKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);

  // 4. The edits.
  auto *P = Panel(this, this, "PanelHareket", alClient, 0);
  TDataSource *S = KasaHr_S;
  // Two columns of label and edit positions; D is the row step. A "Y += D" inside a call starts a
  // new row and the following calls with plain Y share it, so the rows stand at 8, 35, 62, 89 and
  // so on.
  const int L1 = 8, E1 = 100, L2 = 300, E2 = 390, D = 27;
  int Y = 8;
  Etiket(this, P, QStringLiteral("İşlem Tarihi"), L1, Y, 90);
  DBEditTARIHI = DBEdit(this, P, "DBEditTARIHI", S, "TARIHI", E1, Y, 120);
  LabelENTEGRASYON = Etiket(this, P, QString(), L2, Y, 290);
  Etiket(this, P, QStringLiteral("Özel Kodu"), L1, Y += D, 90);
  DBEditOZEL_KODU = DBEdit(this, P, "DBEditOZEL_KODU", S, "OZEL_KODU", E1, Y, 160);
  btnOzelKodu = Buton(this, P, "btnOzelKodu", QStringLiteral("..."), E1 + 162, Y, 26, 22);
  btnOzelKodu->OnClick = [this](TObject *) {
    Genel::OzelKodSec(this, KasaHr_Ds, QStringLiteral("KASAHR"), DBEditOZEL_KODU, QStringLiteral("OZEL_KODU"),
                      QString());
  };
  Etiket(this, P, QStringLiteral("Evrak No"), L2, Y, 90);
  DBEditEVRAK_NO = DBEdit(this, P, "DBEditEVRAK_NO", S, "EVRAK_NO", E2, Y, 180);
  LabelGLTUT = Etiket(this, P, QStringLiteral("Gelir"), L1, Y += D, 90);
  DBEditGLTUT = DBEdit(this, P, "DBEditGLTUT", S, "GLTUT", E1, Y, 160);
  LabelGDTUT = Etiket(this, P, QStringLiteral("Gider"), L2, Y, 90);
  DBEditGDTUT = DBEdit(this, P, "DBEditGDTUT", S, "GDTUT", E2, Y, 180);
  // Typing one amount empties the other.
  const auto Bosalt = [this](TDBEdit *AEdit, const char *ADiger) {
    // Only typing counts: the focus test skips changes made by loading or scrolling to a row, and
    // the state test skips a row that is not being edited. A text without a nonzero digit leaves
    // the other amount alone, so starting with "0" does not erase it.
    if (FTutarDegisiyor || focusWidget() != AEdit || !KhDuzenlemede(KasaHr_Ds) || !KhSifirDegil(AEdit->text()))
      return;
    // Clearing the other field can fire that edit's own OnChange; the flag makes the nested call
    // return at once. Typing 5 into GLTUT therefore empties GDTUT and stops there.
    FTutarDegisiyor = true;
    KhAlan(KasaHr_Ds, ADiger)->Clear();
    FTutarDegisiyor = false;
  };
  DBEditGLTUT->OnChange = [this, Bosalt](TObject *) { Bosalt(DBEditGLTUT, "GDTUT"); };
  DBEditGDTUT->OnChange = [this, Bosalt](TObject *) { Bosalt(DBEditGDTUT, "GLTUT"); };
  Etiket(this, P, QStringLiteral("Açıklama"), L1, Y += D, 90);
  DBEditACIKLAMA = DBEdit(this, P, "DBEditACIKLAMA", S, "ACIKLAMA", E1, Y, 470);
  Etiket(this, P, QStringLiteral("Grubu"), L1, Y += D, 90);
  DBComboGRUBU = DBComboBox(this, P, "DBComboGRUBU", S, "GRUBU", {}, {}, E1, Y, 160);
  DBComboGRUBU->SetEnableValues(false);
  DBComboGRUBU->OnEnter = [this](TObject *) { GrupDoldur(); };
  Etiket(this, P, QStringLiteral("Alt Grubu"), L2, Y, 90);
  DBComboALT_GRUBU = DBComboBox(this, P, "DBComboALT_GRUBU", S, "ALT_GRUBU", {}, {}, E2, Y, 180);
  DBComboALT_GRUBU->SetEnableValues(false);
  DBComboALT_GRUBU->OnEnter = [this](TObject *) { AltGrupDoldur(); };
  btnGrupKaydi = Buton(this, P, "btnGrupKaydi", QStringLiteral("Grup Kaydı"), E1, Y += D, 100);
  btnGrupKaydi->OnClick = [](TObject *) {
    if (AnaF)
      if (TMenuItem *M = AnaF->MenuItem(QStringLiteral("YKasaGrupKayit1")))
        M->Click();
  };
  // Six pixels more than a normal step: after the button row at 143 the group starts at 143 + 27 +
  // 6 = 176.
  GroupBanka = Grup(this, P, "GroupBanka", QStringLiteral("Banka Seçimi"), L1, Y += D + 6, 570, 54);
  Etiket(this, GroupBanka, QStringLiteral("Banka"), 10, 20, 80);
  DBEditBANKA_ADI = DBEdit(this, GroupBanka, "DBEditBANKA_ADI", S, "BANKA_ADI", 92, 20, 400);
  // The name is read-only because it has to change together with the account key and the
  // integration mark, which BankaSecExecute sets in one go.
  DBEditBANKA_ADI->SetReadOnly(true);
  btnBanka = Buton(this, GroupBanka, "btnBanka", QStringLiteral("..."), 494, 20, 26, 22);
  btnBanka->OnClick = [this](TObject *) { BankaSecExecute(); };

  // 5. The frame with the card's own rules.
  TKayitKarti::TKurallar K;
  K.BeforeInsert = [this](TDataSet *) { SetActiveControl(DBEditTARIHI); };
  K.AfterInsert = [](TDataSet *D) { KhAlan(D, "SAATI")->SetAsDateTime(KhDk()->ServerDate); };
  // A posting rule's row is refused before the right to edit; a delete asks the right and
  // the question first (the card's clean-up refuses it then).
  K.Entegrasyon = [this](TDataSet *D) { BeforeEdit(D); };
  K.EntegrasyonSilmede = false;
  K.BeforePost = [this](TDataSet *D) { BeforePost(D); };
  K.Siliniyor = [this](TDataSet *D) { Siliniyor(D); };
  K.Yenile = [this](TDataSet *) { ModGoster(); };
  FKart = std::make_unique<TKayitKarti>(this, KasaHr_Ds, DBNavigator1, QStringLiteral("KASAHR"),
                                        QStringLiteral("TARIHI"), std::move(K));
  // Needs the labels, the print actions and the bank group, so it runs after all of them are
  // built.
  ModGoster();
  EnterIleIlerle(this);
}

void TK_KasaHrF::HareketKartAc(const QString &FilterListe, TDataSet *ListeDataSet, qint64 ABlKodu) {
  (void)FilterListe;
  // The report's road hands the mode of its row in KasaBankaTransferi.
  if (ListeDataSet && !FKart->Duzenleniyor())
    FTransfer = KasaBankaTransferi;
  KhDk()->DataSetAcInt(KasaHr_Ds, {QVariant(static_cast<qlonglong>(ABlKodu))});
  // The format is set after each opening, on the fields the dataset then has; a missing field is
  // skipped.
  for (const char *A : {"GLTUT", "GDTUT"})
    if (TField *F = KasaHr_Ds->FindField(QString::fromLatin1(A)))
      F->DisplayFormat = TutarFormati;
  // A bank remembered from the previous row must not reach this one; BankaSatiriYaz looks it up
  // from the account when this is 0.
  FBankaKodu = 0;
  ModGoster();
  SetCaption(QStringLiteral("Kasa Hareket Girişi"));
}

// Ignored while a row is being edited; the caller gets no message, so the mode may be unchanged
// afterwards.
void TK_KasaHrF::TransferModu(bool ATransfer) {
  if (FKart->Duzenleniyor())
    return;
  FTransfer = ATransfer;
  ModGoster();
}

// Runs after building, opening and a mode change, and as the frame's Yenile hook. The bank layout
// appears in transfer mode and also for a saved transfer opened in plain mode, recognised by its
// BANKAHR mark; printing is disabled in both cases.
void TK_KasaHrF::ModGoster() {
  // The fields are read only when there is a row; a row being inserted counts as one even if the
  // dataset still reports itself empty.
  const bool Acik = KasaHr_Ds->Active() && (!KasaHr_Ds->IsEmpty() || KasaHr_Ds->State() == dsInsert);
  const QString Ent = Acik ? KhEntegrasyon(KasaHr_Ds) : QString();
  const bool Banka = FTransfer || Ent == QLatin1String("BANKAHR");
  LabelGLTUT->SetCaption(Banka ? QStringLiteral("Bankadan Giren") : QStringLiteral("Gelir"));
  LabelGDTUT->SetCaption(Banka ? QStringLiteral("Bankaya Çıkan") : QStringLiteral("Gider"));
  Yazdir->SetEnabled(!Banka);
  YaziciyaGonder->SetEnabled(!Banka);
  btnYazdir->SetVisible(!Banka);
  GroupBanka->SetVisible(Banka);
  LabelENTEGRASYON->SetCaption(MuhasebeKodlari::KasaHrEntegrasyonAdi(Ent));
}

// Filled again each time the combo box is entered and on WM_BIRIMLERIYENILE, so groups added
// meanwhile appear without reopening the card.
void TK_KasaHrF::GrupDoldur() {
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE ENTEGRASYON='KASAHR' ORDER BY GRUP_ADI"));
  Q.Open();
  QStringList L;
  for (; !Q.Eof(); Q.Next())
    L << Q.Fields()[0]->AsString();
  DBComboGRUBU->Items().Assign(L);
}

// The list depends on the group now in DBComboGRUBU and is therefore read on entering the box.
// With no group the query is skipped and the list is emptied, so no subgroups of an earlier group
// remain.
void TK_KasaHrF::AltGrupDoldur() {
  QStringList L;
  const QString Grup = DBComboGRUBU->Text().trimmed();
  if (!Grup.isEmpty()) {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT ALT_GRUP_ADI FROM GENEL_ALTGRUP WHERE ENTEGRASYON='KASAHR' AND "
                                    "GRUP_ADI=:G ORDER BY ALT_GRUP_ADI"));
    Q.ParamByName(QStringLiteral("G"))->SetAsString(Grup);
    Q.Open();
    for (; !Q.Eof(); Q.Next())
      L << Q.Fields()[0]->AsString();
  }
  DBComboALT_GRUBU->Items().Assign(L);
}

void TK_KasaHrF::BankaSecExecute() {
  // isVisibleTo asks whether the group is shown within the form, regardless of whether the form
  // itself is on screen; in plain mode the selection does nothing.
  if (!GroupBanka->isVisibleTo(this) || !KasaHr_Ds->Active())
    return;
  const BankaHesabiSec::THesap H = BankaHesabiSec::Sec();
  // No account chosen: the row is left untouched and is not put into edit state.
  if (H.Hesap <= 0)
    return;
  // Edit() passes through the frame's integration hook, so for a saved transfer BeforeEdit refuses
  // and none of the assignments below happen.
  if (!KhDuzenlemede(KasaHr_Ds))
    KasaHr_Ds->Edit();
  // The text is cut to the column's width (a long bank and account name would fail the save).
  KhAlan(KasaHr_Ds, "BANKA_ADI")->SetAsString(H.Metin.left(50));
  // On a transfer's cash row BLCRKODU holds the bank account key; BankaSatiriYaz reads it back
  // from here.
  KhAlan(KasaHr_Ds, "BLCRKODU")->SetAsLargeInt(H.Hesap);
  // This mark makes BeforePost write the bank row. Once saved, it also makes BeforeEdit refuse
  // changes, while Siliniyor still accepts the deletion.
  KhAlan(KasaHr_Ds, "ENTEGRASYON")->SetAsString(QStringLiteral("BANKAHR"));
  FBankaKodu = H.Banka;
}

// ---------------------------------------------------------------------------------------
// Rules of KasaHr_Ds

void TK_KasaHrF::BeforeEdit(TDataSet *D) {
  // A row of an integration (a saved transfer among them) stays as it was written.
  KhDk()->MesajBilgiExit(!KhEntegrasyon(D).isEmpty(), KhDk()->_(KhEntegrasyonMesaji()), KhTipi(), DBNavigator1);
}

// A failed check leaves the method through MesajBilgiExit, so each step may rely on those before
// it. The key comes before the document number, which is derived from it, and the duplicate test
// follows both. The bank row is written last, when the key it refers to is known and nothing
// further can refuse the values.
void TK_KasaHrF::BeforePost(TDataSet *D) {
  TDkZenvaraGenelCmp *G = KhDk();
  // 1.-3. The checks.
  if (KhAlan(D, "TARIHI")->IsNull() || KhAlan(D, "TARIHI")->AsFloat() <= 0) {
    // The focus moves first, because the message call does not return here.
    SetActiveControl(DBEditTARIHI);
    G->MesajBilgiExit(true, G->_(QStringLiteral("İşlem Tarihini girmelisiniz.")), KhTipi(), DBEditTARIHI);
  }
  // Written as "not above zero", so null, zero and negative amounts all count as missing; one
  // positive amount is enough.
  if (!(KhAlan(D, "GDTUT")->AsFloat() > 0) && !(KhAlan(D, "GLTUT")->AsFloat() > 0)) {
    SetActiveControl(DBEditGDTUT);
    G->MesajBilgiExit(true, G->_(QStringLiteral("Gelir veya Gider tutarından birini girmelisiniz.")), KhTipi(),
                      DBEditGDTUT);
  }
  G->MesajBilgiExit(FTransfer && KhAlan(D, "BANKA_ADI")->AsString().trimmed().isEmpty(),
                    G->_(QStringLiteral("Lütfen Bankayı Seçiniz.")), KhTipi(), DBEditBANKA_ADI);
  // 4.-5. Key and document number.
  TField *Kod = KhAlan(D, "BLKODU");
  // Taken only when null, so an existing row keeps its key, and so does a new row whose save was
  // refused further down and is tried again.
  if (Kod->IsNull())
    Kod->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("KASAHR_GEN")));
  if (KhAlan(D, "EVRAK_NO")->AsString().trimmed().isEmpty())
    KhAlan(D, "EVRAK_NO")->SetAsString(MuhasebeKodlari::KasaHrEvrakNo(Kod->AsLargeInt()));
  // 6. The document number is no other movement's, in any letter case.
  {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    // The row's own key is excluded, otherwise an edited movement that keeps its number would
    // collide with itself. One hit is enough, as only the existence of another row matters.
    Q.SQL()->SetText(QStringLiteral("SELECT FIRST 1 BLKODU FROM KASAHR WHERE BLKODU<>:K AND UPPER(EVRAK_NO)=:E"));
    Q.ParamByName(QStringLiteral("K"))->SetAsLargeInt(Kod->AsLargeInt());
    Q.ParamByName(QStringLiteral("E"))->SetAsString(TDkGenelCmp::FUPEng(KhAlan(D, "EVRAK_NO")->AsString()));
    Q.Open();
    G->MesajBilgiExit(!Q.IsEmpty(),
                      QLatin1Char('"') + KhAlan(D, "EVRAK_NO")->AsString() + QLatin1Char('"') +
                          G->_(QStringLiteral(" Evrak No Daha önce Başka Bir Harekete Tanımlanmış !")),
                      KhTipi(), DBNavigator1);
  }
  // 7. The transfer's bank row, committed with the cash row by the card's save.
  if (FTransfer && KhEntegrasyon(D) == QLatin1String("BANKAHR"))
    BankaSatiriYaz(D);
}

// Writes the BANKAHR counterpart of the cash row D. BLKODU must already be assigned and BLCRKODU
// must hold the account. A counterpart already found under this key is rewritten instead of a
// second one being added.
void TK_KasaHrF::BankaSatiriYaz(TDataSet *D) {
  TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
  const qint64 Kod = KhAlan(D, "BLKODU")->AsLargeInt();
  const qint64 Hesap = KhAlan(D, "BLCRKODU")->AsLargeInt();
  // Zero when the bank was not chosen since the card was opened or last saved; it is then derived
  // from the account stored in the row.
  if (FBankaKodu <= 0)
    FBankaKodu = BankaHesabiSec::Oku(Hesap).Banka;
  TDkAdQuery *B = D_Genel->BankaHr_Ds;
  const QString Metin = B->SQL()->Text();
  // BankaHr_Ds belongs to D_Genel and is only borrowed: its SQL is replaced here, and this guard
  // closes it and puts the old text back on leaving, also when Open or Post throws.
  struct TGeriKoy {
    TDkAdQuery *B;
    QString Metin;
    ~TGeriKoy() {
      B->Close();
      B->SQL()->SetText(Metin);
    }
  } GeriKoy{B, Metin};
  B->Close();
  B->SQL()->SetText(QStringLiteral("SELECT * FROM BANKAHR WHERE ") + CKhBankaSatiri + QStringLiteral(" ORDER BY BLKODU"));
  B->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(Kod);
  B->Open();
  if (B->IsEmpty())
    B->Append();
  else
    B->Edit();
  // Giren decides when it is above zero, otherwise Cikan is used. GLTUT 250 gives TUTAR_ALACAK
  // 250, TUTAR_BORC 0 and ISLEM_TUTARI 250; GDTUT 80 gives 0, 80 and 80.
  const double Giren = KhAlan(D, "GLTUT")->AsFloat(), Cikan = KhAlan(D, "GDTUT")->AsFloat();
  // This key, BLCRKODU -1 and KARTTIPI 3 together identify the row. They must agree with
  // CKhBankaSatiri and with the DELETE in Siliniyor, or a later save would add a second row and a
  // deletion would leave this one behind.
  KhAlan(B, "BLCHRKODU")->SetAsLargeInt(Kod);
  KhAlan(B, "BLCRKODU")->SetAsLargeInt(-1);
  KhAlan(B, "BLBNKODU")->SetAsLargeInt(FBankaKodu);
  KhAlan(B, "BLHSKODU")->SetAsLargeInt(Hesap);
  KhAlan(B, "TARIHI")->SetAsDateTime(KhAlan(D, "TARIHI")->AsDateTime());
  KhAlan(B, "SAATI")->SetAsDateTime(Time());
  KhAlan(B, "ISLEM_TURU")->SetAsInteger(1);
  KhAlan(B, "KARTTIPI")->SetAsInteger(3);
  // Cash taken out of the bank is the bank's credit; cash paid in its debit.
  KhAlan(B, "TUTAR_ALACAK")->SetAsFloat(Giren > 0 ? Giren : 0);
  KhAlan(B, "TUTAR_BORC")->SetAsFloat(Giren > 0 ? 0 : Cikan);
  KhAlan(B, "ISLEM_TUTARI")->SetAsFloat(Giren > 0 ? Giren : Cikan);
  KhAlan(B, "PROVIZYON_TUTARI")->SetAsFloat(0);
  KhAlan(B, "OZEL_KODU")->SetAsString(KhAlan(D, "OZEL_KODU")->AsString());
  KhAlan(B, "EVRAK_NO")->SetAsString(KhAlan(D, "EVRAK_NO")->AsString());
  // Emptied explicitly, since a rewritten row may still hold earlier values in these columns.
  for (const char *A : {"VADESI", "ACIKLAMA", "POS_TANIMI", "ENTEGRASYON", "BLTRSKODU"})
    KhAlan(B, A)->Clear();
  B->Post();
  // Used up: the next transfer must not inherit this bank. It stays set if Post throws, so a
  // repeated save can still use it.
  FBankaKodu = 0;
}

// Runs while the cash row is still present, because the bank row's key and the log text are both
// read from it. Unlike BeforeEdit it lets a BANKAHR row through, so a wrong transfer can be
// deleted and entered again.
void TK_KasaHrF::Siliniyor(TDataSet *D) {
  // 1. After the question: a row of another integration stays.
  const QString Ent = KhEntegrasyon(D);
  KhDk()->MesajBilgiExit(!Ent.isEmpty() && Ent != QLatin1String("BANKAHR"), KhDk()->_(KhEntegrasyonMesaji()), KhTipi(),
                         DBNavigator1);
  // 2. A transfer's bank row and the log go with the row in the card's transaction.
  TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
  try {
    if (Ent == QLatin1String("BANKAHR"))
      D_Genel->Ana_DB->ExecSQL(QStringLiteral("DELETE FROM BANKAHR WHERE BLCHRKODU=? AND KARTTIPI=3 AND BLCRKODU=-1"),
                               {QVariant(static_cast<qlonglong>(KhAlan(D, "BLKODU")->AsLargeInt()))});
    // Same precedence as in BankaSatiriYaz: the income is logged when it is above zero, otherwise
    // the expense.
    const double Giren = KhAlan(D, "GLTUT")->AsFloat();
    const QString Tutar = Giren > 0 ? QStringLiteral("Gelir Tutarı : ") + KhTutar(Giren)
                                    : QStringLiteral("Gider Tutarı : ") + KhTutar(KhAlan(D, "GDTUT")->AsFloat());
    Genel::SilmeLoguYaz(D, QStringLiteral("KASAHR"), QStringLiteral("KASAHR"), KhAlan(D, "EVRAK_NO")->AsString(),
                        QStringLiteral("Islem Tarihi : ") + KhAlan(D, "TARIHI")->AsString() + QLatin1Char(' ') + Tutar +
                            QLatin1Char(' ') + KhAlan(D, "ACIKLAMA")->AsString());
  } catch (...) {
    // If the bank row's deletion or the log entry fails, the work is rolled back and the exception
    // passed on, so the caller does not go on to delete the cash row alone.
    KhDk()->TrsRollBack(D_Genel->Ana_DB);
    throw;
  }
}

void TK_KasaHrF::FormShow(TObject *) {
  SetActiveControl(DBEditTARIHI);
  if (KhDk())
    KhDk()->KisayolAktarNavigator(ActionKS);
}

// The frame decides whether the card may close, as it knows about a row still in editing.
void TK_KasaHrF::FormCloseQuery(TObject *, bool &CanClose) { CanClose = FKart->KapanabilirMi(); }

void TK_KasaHrF::FormClose(TObject *, TCloseAction &Action) {
  KasaHr_Ds->Close();
  // The constructor reads this global, so without the reset the next card would open in transfer
  // mode.
  KasaBankaTransferi = false;
  TKayitKarti::Kapandi(Action);
  if (K_KasaHrF == this)
    K_KasaHrF = nullptr;
}
