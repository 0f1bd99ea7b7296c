/*
 * Entry card for the movements of one current account: it finds the account, shows or adds a
 * movement and keeps the balance line up to date. AdresBulExecute loads the account, rewrites the
 * movement query for it and goes through HareketAc, which sets the groups and the balance. Gruplar
 * is the one place that decides, from the movement's kind, which bank controls show and which
 * amount must be empty. BankaSec fills the bank fields, and BeforePost checks and completes the
 * row before it is written. The account must be open before a movement is inserted, and keys
 * picked in search forms arrive through the global SecilenBlKodu.
 */
#include "misafira/accounting/K_CariHrU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/frontoffice/A_BankaAramaU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QMouseEvent>

using namespace KartKontrolleri;

// Points at the card until FormClose or the destructor clears it, whichever comes first.
TK_CariHrF *K_CariHrF = nullptr;

namespace {

TDkZenvaraGenelCmp *Dk() { return gDkZenvaraGenel; }
std::uint16_t MTipi() { return static_cast<std::uint16_t>(GenelMesajTipi); }
TField *HAlan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }
// Gives the kind as a number. Gruplar asks IsNull separately, because 0 is a kind of its own there
// and must not be mixed up with an empty field.
int Tur(TDataSet *D) { return HAlan(D, "ISLEM_TURU")->AsInteger(); }
// Fields are written only in these two states, so code that fills a row tests this first and calls
// Edit when neither holds.
bool Duzenlemede(TDataSet *D) { return D->State() == dsEdit || D->State() == dsInsert; }

const QString &EntegrasyonMesaji() {
  static const QString M = QStringLiteral("Entegrasyon Hareketlerinde Düzenleme ve Silme işlemi Yapamazsınız !!..\r\n"
                                          "Herhangi bir işlem için Entegrasyon bağlantısını açarak yapınız");
  return M;
}

// A click on the card's own surface (not on one of its controls) runs AProc.
class TKartTiklama : public QObject {
public:
  // The surface is the QObject parent, so Qt deletes this filter together with the widget and
  // nobody has to keep the pointer.
  TKartTiklama(QWidget *AYuzey, std::function<void()> AProc) : QObject(AYuzey), FProc(std::move(AProc)) {
    AYuzey->installEventFilter(this);
  }
  bool eventFilter(QObject *AObj, QEvent *AEvent) override {
    // The filter acts on the release of the left button. Comparing with parent() ties it to the
    // surface it was built for.
    if (AEvent->type() == QEvent::MouseButtonRelease && AObj == parent() &&
        static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton)
      CallGuarded(nullptr, FProc);
    // False passes the event on, so the surface still handles the release itself.
    return false;
  }

private:
  std::function<void()> FProc;
};

} // namespace

// Builds the controls and queries first and hooks the form events last, so FormShow and the close
// handlers find FKart and the edits in place.
TK_CariHrF::TK_CariHrF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_CariHrF"));
  SetCaption(QStringLiteral("Cari Hareket Girişi"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(640);
  SetClientHeight(470);
  Olustur();
  BeginLoading();
  EndLoading();
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

// The global is cleared only when it still points here; another card may have been put there in
// the meantime and must keep its pointer.
TK_CariHrF::~TK_CariHrF() {
  if (K_CariHrF == this)
    K_CariHrF = nullptr;
}

// Builds the card in dependency order: queries and sources, actions, panels, the movement's edits,
// then the TKayitKarti frame, which takes the query and the navigator and so comes after both.
void TK_CariHrF::Olustur() {
  // 1. The account and its movement.
  Cari_Q = KartSorgusu(this, "Cari_Q", QStringLiteral("SELECT * FROM CARI WHERE BLKODU=:P1"));
  Cari_S = new TDataSource(this);
  Cari_S->SetDataSet(Cari_Q);
  // Created without a statement, because HareketAlanlari puts its own text in to read the columns
  // and the real one follows.
  CariHr_Ds = KartSorgusu(this, "CariHr_Ds", QString());
  K_CariHrU::HareketAlanlari(CariHr_Ds);
  // Until an account is chosen the query asks for account -1. AdresBulExecute replaces the text
  // with the real account key; :P1 stays the key of the movement.
  CariHr_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM CARIHR WHERE BLKODU=:P1 AND BLCRKODU=-1"));
  CariHr_S = new TDataSource(this);
  CariHr_S->SetName(QStringLiteral("CariHr_S"));
  CariHr_S->SetDataSet(CariHr_Ds);

  // 2. The actions.
  ActionKS = new TActionList(this);
  ActionKS->SetName(QStringLiteral("ActionKS"));
  CariBul = Aksiyon(ActionKS, "CariBul", QStringLiteral("Cari Bul"), QStringLiteral("F5"), [this] { AdresBulExecute(true); });
  Kapat = Aksiyon(ActionKS, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  // The movement's receipt: the main form's report menu on the print button's slot.
  Yazdir = Aksiyon(ActionKS, "Yazdir", QStringLiteral("Yazdır"), QStringLiteral("F4"), [this] {
    if (AnaF)
      AnaF->RaporMenusuAc(btnYazdir, QStringLiteral("ToolButtonYazdir"));
  });
  // The card's shortcuts in the shortcut service's editor.
  Kisayollar = Aksiyon(ActionKS, "Kisayollar", QStringLiteral("Kısayollar"), QStringLiteral("F12"), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionKS);
  });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionKS, DBNavigator1, false, QStringLiteral("PgUp"), QStringLiteral("PgDown"));

  // 3. Header, the account, the navigator and the balance.
  DkFormHeader1 = Baslik(this, QStringLiteral("Cari Hareket Girişi"));
  PanelCari = Panel(this, this, "PanelCari", alTop, 64);
  btnCariBul = Buton(this, PanelCari, "btnCariBul", QString(), 8, 6, 90);
  btnCariBul->SetAction(CariBul);
  btnYazdir = Buton(this, PanelCari, "btnYazdir", QString(), 8, 34, 90);
  btnYazdir->SetAction(Yazdir);
  btnKapat = Buton(this, PanelCari, "btnKapat", QString(), 540, 6, 90);
  btnKapat->SetAction(Kapat);
  btnKisayollar = Buton(this, PanelCari, "btnKisayollar", QString(), 540, 34, 90);
  btnKisayollar->SetAction(Kisayollar);
  Etiket(this, PanelCari, QStringLiteral("Adı"), 108, 4, 50);
  LabelADI = Etiket(this, PanelCari, QString(), 160, 4, 150);
  Etiket(this, PanelCari, QStringLiteral("Soyadı"), 316, 4, 50);
  LabelSOYADI = Etiket(this, PanelCari, QString(), 368, 4, 160);
  Etiket(this, PanelCari, QStringLiteral("Tic.Ünvan"), 108, 32, 58);
  LabelUNVANI = Etiket(this, PanelCari, QString(), 168, 32, 292);
  Etiket(this, PanelCari, QStringLiteral("Kodu"), 466, 36, 40);
  LabelCARIKODU = Etiket(this, PanelCari, QString(), 508, 36, 120);

  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, CariHr_S, QStringLiteral("CARIHR"), QStringLiteral("BLKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);
  PanelBakiye = Panel(this, this, "PanelBakiye", alBottom, 28);
  Etiket(this, PanelBakiye, QStringLiteral("Borç : "), 8, 3, 44);
  LabelBorc = Etiket(this, PanelBakiye, QString(), 52, 3, 110);
  Etiket(this, PanelBakiye, QStringLiteral("Alacak : "), 176, 3, 50);
  LabelAlacak = Etiket(this, PanelBakiye, QString(), 226, 3, 110);
  Etiket(this, PanelBakiye, QStringLiteral("Bakiye"), 350, 3, 44);
  LabelBakiye = Etiket(this, PanelBakiye, QString(), 396, 3, 110);
  LabelBakiyeStr = Etiket(this, PanelBakiye, QString(), 510, 3, 110);

  // 4. The movement.
  auto *P = Panel(this, this, "PanelHareket", alClient, 0);
  // Clicking the card's surface is "Cari Bul".
  new TKartTiklama(P, [this] { AdresBulExecute(true); });
  TDataSource *S = CariHr_S;
  // Two columns of label and edit with a row step of 27. The first label of a row advances Y
  // inside its own argument and the other controls of that row reuse it, which gives the rows 8,
  // 35, 62, 89, 116 and 143; the bank group follows at 143 + 31 = 174.
  const int L1 = 8, E1 = 100, L2 = 330, E2 = 420, D = 27;
  int Y = 8;
  Etiket(this, P, QStringLiteral("İşlem Tarihi"), L1, Y, 90);
  DBEditKAYIT_TARIHI = DBEdit(this, P, "DBEditKAYIT_TARIHI", S, "KAYIT_TARIHI", E1, Y, 120);
  Etiket(this, P, QStringLiteral("Vade Tarihi"), L2, Y, 90);
  DBEditVADE_TARIHI = DBEdit(this, P, "DBEditVADE_TARIHI", S, "VADE_TARIHI", E2, Y, 120);
  Etiket(this, P, QStringLiteral("Özel Kodu"), L1, Y += D, 90);
  DBEditOZEL_KODU = DBEdit(this, P, "DBEditOZEL_KODU", S, "OZEL_KODU", E1, Y, 174);
  // The special codes already used on movements.
  btnOZEL_KODU = Buton(this, P, "btnOZEL_KODU", QStringLiteral("..."), E1 + 176, Y, 24, 22);
  btnOZEL_KODU->OnClick = [this](TObject *) {
    Genel::OzelKodSec(this, CariHr_Ds, QStringLiteral("CARIHR"), DBEditOZEL_KODU, QStringLiteral("OZEL_KODU"), QString());
  };
  Etiket(this, P, QStringLiteral("Evrak No"), L2, Y, 90);
  DBEditEVRAK_NO = DBEdit(this, P, "DBEditEVRAK_NO", S, "EVRAK_NO", E2, Y, 200);
  Etiket(this, P, QStringLiteral("İşlem Türü"), L1, Y += D, 90);
  // Nakit, Dekont, Kredi Kartı, Evrak and Pos: the main form's kinds without Çek, Senet, Fatura.
  QStringList Turler, Degerler;
  // The excluded kinds 3, 4 and 6 cannot be chosen here, but an existing row may carry one;
  // Gruplar then shows its name in a label instead of the combo. Turler and Degerler must stay
  // parallel, as the value is looked up by the item's index.
  for (const auto &K : MuhasebeKodlari::CariHrIslemTurleri())
    if (K.first != 3 && K.first != 4 && K.first != 6) {
      Turler << K.second;
      Degerler << QString::number(K.first);
    }
  DBComboISLEM_TURU = DBComboBox(this, P, "DBComboISLEM_TURU", S, "ISLEM_TURU", Turler, Degerler, E1, Y, 200);
  DBComboISLEM_TURU->OnChange = [this](TObject *) { IslemTuruDegisti(); };
  // Shares the combo's place; Gruplar makes exactly one of the two visible.
  LabelISLEM_TURU_C = Etiket(this, P, QString(), E1, Y, 200);
  LabelENTEGRASYON = Etiket(this, P, QString(), L2, Y, 300);
  Etiket(this, P, QStringLiteral("Borç Tutarı"), L1, Y += D, 90);
  DBEditBORC = DBEdit(this, P, "DBEditBORC", S, "BORC", E1, Y, 200);
  Etiket(this, P, QStringLiteral("Alacak Tutarı"), L2, Y, 90);
  DBEditALACAK = DBEdit(this, P, "DBEditALACAK", S, "ALACAK", E2, Y, 200);
  // Typing one amount empties the other side; the text is read as the fields read it,
  // with the workstation's decimal separator ("0,50").
  DBEditBORC->OnChange = [this](TObject *) {
    // The focus test limits this to the user's own typing, so a change coming from the data does
    // not empty the other side. With Alacak at 40, typing 150 in Borç sets Alacak to 0; the Alacak
    // edit has no focus and its handler leaves the 150 alone. A text that reads as 0 empties
    // nothing.
    if (DBEditBORC->hasFocus() && Duzenlemede(CariHr_Ds) && StrToFloatDef(DBEditBORC->text(), 0) != 0)
      HAlan(CariHr_Ds, "ALACAK")->SetAsFloat(0);
  };
  DBEditALACAK->OnChange = [this](TObject *) {
    if (DBEditALACAK->hasFocus() && Duzenlemede(CariHr_Ds) && StrToFloatDef(DBEditALACAK->text(), 0) != 0)
      HAlan(CariHr_Ds, "BORC")->SetAsFloat(0);
  };
  Etiket(this, P, QStringLiteral("Açıklama-1"), L1, Y += D, 90);
  DBEditACIKLAMA1 = DBEdit(this, P, "DBEditACIKLAMA1", S, "ACIKLAMA1", E1, Y, 520);
  Etiket(this, P, QStringLiteral("Açıklama-2"), L1, Y += D, 90);
  DBEditACIKLAMA2 = DBEdit(this, P, "DBEditACIKLAMA2", S, "ACIKLAMA2", E1, Y, 520);
  GroupBanka = Grup(this, P, "GroupBanka", QStringLiteral("Banka Seçimi"), L1, Y += D + 4, 612, 84);
  Etiket(this, GroupBanka, QStringLiteral("Banka"), 10, 20, 80);
  DBEditBANKA_ADI = DBEdit(this, GroupBanka, "DBEditBANKA_ADI", S, "BANKA_ADI", 92, 20, 240);
  DBEditBANKA_ADI->SetReadOnly(true);
  btnBanka = Buton(this, GroupBanka, "btnBanka", QStringLiteral("..."), 334, 20, 26, 22);
  btnBanka->OnClick = [this](TObject *) { BankaSecExecute(); };
  // Lies on the same spot as GroupKKarti below. They never show together, since one needs kind 8
  // and the other kind 5.
  GroupPos = Grup(this, GroupBanka, "GroupPos", QStringLiteral("Pos Tanımı"), 370, 10, 230, 46);
  DBComboPOS_DETAY = DBComboBox(this, GroupPos, "DBComboPOS_DETAY", S, "POS_DETAY", {}, {}, 10, 16, 210);
  // The field stores the plan's name itself, so the combo works without a separate value list.
  // BankaSec supplies the items; the card combo works the same way.
  DBComboPOS_DETAY->SetEnableValues(false);
  GroupKKarti = Grup(this, GroupBanka, "GroupKKarti", QStringLiteral("Kredi Kartı Tanımı"), 370, 10, 230, 46);
  DBComboKKARTI_DETAY = DBComboBox(this, GroupKKarti, "DBComboKKARTI_DETAY", S, "KKARTI_DETAY", {}, {}, 10, 16, 210);
  DBComboKKARTI_DETAY->SetEnableValues(false);

  // 5. The frame with the card's own rules.
  TKayitKarti::TKurallar K;
  // A movement cannot exist without its account, so Abort ends the insert while no account is
  // open.
  K.BeforeInsert = [this](TDataSet *D) {
    if (!Cari_Q->Active() || Cari_Q->IsEmpty())
      Abort();
    (void)D;
  };
  K.AfterInsert = [](TDataSet *D) {
    // Read once, so the recording time and the due date of a new row start from the same moment.
    const TDateTime Simdi = Dk()->ServerDate;
    HAlan(D, "KAYIT_SAATI")->SetAsDateTime(Simdi);
    HAlan(D, "VADE_TARIHI")->SetAsDateTime(Simdi);
    // Kind 1 has no bank part, so a new row starts with the bank group hidden.
    HAlan(D, "ISLEM_TURU")->SetAsInteger(1);
  };
  K.Entegrasyon = [this](TDataSet *D) { BeforeEdit(D); };
  K.BeforePost = [this](TDataSet *D) { BeforePost(D); };
  K.Siliniyor = [this](TDataSet *D) { Siliniyor(D); };
  // Passes false so that a refresh does not wipe the bank, plan and card already chosen on the
  // row.
  K.Yenile = [this](TDataSet *) {
    Gruplar(false);
    Cari_QAfterScroll();
  };
  FKart = std::make_unique<TKayitKarti>(this, CariHr_Ds, DBNavigator1, QStringLiteral("CARIHR"),
                                        QStringLiteral("KAYIT_TARIHI"), std::move(K));
  // The movement query is still closed here, so Gruplar falls back to kind 1 and the bank group
  // starts hidden.
  Gruplar(false);
  EnterIleIlerle(this);
}

// Returns 0 when no account is open. Cari_QAfterScroll relies on this to skip the balance.
qint64 TK_CariHrF::CariKodu() const {
  return Cari_Q->Active() && !Cari_Q->IsEmpty() ? HAlan(Cari_Q, "BLKODU")->AsLargeInt() : 0;
}

// With true the user searches for the account and lands in a new movement. With false the caller
// has already put the account key in SecilenBlKodu and the card opens without a movement. The
// frame is asked first, because the steps below close the movement query and an unfinished edit
// must be settled before that.
void TK_CariHrF::AdresBulExecute(bool AArayarak) {
  if (!FKart->KapanabilirMi())
    return;
  // 1. The account search, 2. the account with no movement (a new one after a search).
  if (AArayarak) {
    // Cleared before the search, so leaving it without a choice keeps the value at 0 and the card
    // stays on its present account.
    SecilenBlKodu = 0;
    Genel::FormAcModal(A_CariAraF, true);
  }
  if (SecilenBlKodu <= 0)
    return;
  const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
  // The key is used up here; left standing, it could be taken for a choice by the next code that
  // reads the global.
  SecilenBlKodu = 0;
  Dk()->DataSetAcInt(Cari_Q, {QVariant(static_cast<qlonglong>(Kod))});
  LabelADI->SetCaption(HAlan(Cari_Q, "ADI")->AsString());
  LabelSOYADI->SetCaption(HAlan(Cari_Q, "SOYADI")->AsString());
  LabelUNVANI->SetCaption(HAlan(Cari_Q, "UNVANI")->AsString());
  LabelCARIKODU->SetCaption(HAlan(Cari_Q, "CARIKODU")->AsString());
  // The statement changes with the account, so the query is closed before its text is replaced.
  // The account key goes into the text because :P1 is taken by the movement key.
  CariHr_Ds->Close();
  CariHr_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM CARIHR WHERE BLKODU=:P1 AND BLCRKODU=%1 "
                                           "ORDER BY KAYIT_TARIHI, BLKODU")
                                .arg(Kod));
  // Gives the navigator the same account condition as the query, so that stepping through CARIHR
  // stays within this account.
  DBNavigator1->Dk_EkSart = QStringLiteral(" AND BLCRKODU=%1").arg(Kod);
  // Key 0 opens the query without a movement, which also resets the groups and shows the balance
  // of the new account.
  HareketAc(0);
  if (AArayarak)
    CariHr_Ds->Insert();
}

// Loads a single movement by its key, then fits the groups to its kind and shows the balance
// again.
void TK_CariHrF::HareketAc(qint64 ABlKodu) {
  Dk()->DataSetAcInt(CariHr_Ds, {QVariant(static_cast<qlonglong>(ABlKodu))});
  Gruplar(false);
  Cari_QAfterScroll();
}

void TK_CariHrF::Cari_QAfterScroll() {
  // Without the data module or an account the labels keep what they show.
  if (D_Genel && CariKodu() > 0)
    D_Genel->CariBakiyeGoster(static_cast<double>(CariKodu()), LabelBorc, LabelAlacak, LabelBakiye, LabelBakiyeStr,
                              false);
}

// Shows the controls that fit the kind and, while the row is being edited, empties the amount that
// kind may not carry. ATemizle also drops the bank choice, as needed when the user changes the
// kind. An ATur of 0 or more overrides the field, because the combo reports its choice before the
// field may hold it.
void TK_CariHrF::Gruplar(bool ATemizle, int ATur) {
  // The bank group for Dekont, Kredi Kartı and Pos; the POS plan for Pos, the card for Kredi Kartı.
  const bool Acik = CariHr_Ds->Active() && (!CariHr_Ds->IsEmpty() || CariHr_Ds->State() == dsInsert);
  // The order is the kind passed in, then the row's own kind, then 1 when there is no row. So a
  // closed query hides the whole bank group.
  const int T = ATur >= 0 ? ATur : Acik ? Tur(CariHr_Ds) : 1;
  // An empty kind reads like 0 below. Kept apart, it leaves the combo visible so that a kind can
  // still be chosen.
  const bool Bos = Acik && HAlan(CariHr_Ds, "ISLEM_TURU")->IsNull();
  const bool Gizli = Acik && !Bos && (T == 0 || T == 3 || T == 4 || T == 6);
  DBComboISLEM_TURU->SetVisible(!Gizli);
  LabelISLEM_TURU_C->SetVisible(Gizli);
  LabelISLEM_TURU_C->SetCaption(Acik ? MuhasebeKodlari::CariHrIslemTuruAdi(HAlan(CariHr_Ds, "ISLEM_TURU")->Value())
                                     : QString());
  LabelENTEGRASYON->SetCaption(Acik ? MuhasebeKodlari::CariHrEntegrasyonAdi(HAlan(CariHr_Ds, "ENTEGRASYON")->AsString())
                                    : QString());
  const bool Banka = T == 2 || T == 5 || T == 8;
  GroupBanka->SetVisible(Banka);
  GroupPos->SetVisible(T == 8);
  GroupKKarti->SetVisible(T == 5);
  // Everything after this writes to the row, which needs an edit or insert state; a row that is
  // only viewed is left untouched.
  if (!Acik || !Duzenlemede(CariHr_Ds))
    return;
  // Field writes can come back through the combo's change handler. The flag makes IslemTuruDegisti
  // return at once, so this method does not run inside itself.
  FGrupAyarlaniyor = true;
  // These belong to the former kind. After a change from 5 to 2, for example, a leftover
  // KKARTI_DETAY would be saved on a row that has no card.
  if (ATemizle)
    for (const char *A : {"BANKA_ADI", "POS_DETAY", "KKARTI_DETAY", "BLBNHSKODU", "BLBNKODU", "PROVIZYON_TUTARI"})
      HAlan(CariHr_Ds, A)->Clear();
  // Kind 8 carries only a credit and kind 5 only a debit, the same rule BeforePost enforces. This
  // happens even when ATemizle is false.
  if (T == 8)
    HAlan(CariHr_Ds, "BORC")->Clear();
  else if (T == 5)
    HAlan(CariHr_Ds, "ALACAK")->Clear();
  FGrupAyarlaniyor = false;
}

void TK_CariHrF::IslemTuruDegisti() {
  // Skips changes caused by Gruplar itself and a combo without a selected item, for which there is
  // no value to look up.
  if (FGrupAyarlaniyor || DBComboISLEM_TURU->ItemIndex() < 0)
    return;
  // The combo's choice, which the field may take only afterwards.
  Gruplar(true, DBComboISLEM_TURU->Values().Strings(DBComboISLEM_TURU->ItemIndex()).toInt());
}

// Gives the query lasting field objects, so controls and code can reach the columns while it is
// closed. Without a connection it returns early and leaves the query as it was. It overwrites the
// statement, so the caller sets its own text afterwards.
void K_CariHrU::HareketAlanlari(TDkAdQuery *AQuery) {
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // The condition is never true: no row is read, but the server still describes the columns.
  AQuery->SQL()->SetText(QStringLiteral("SELECT * FROM CARIHR WHERE 1=0"));
  AQuery->Open();
  AQuery->Close();
  // Uses the definitions left by the Open above. release() hands over each new field as it is
  // attached to the query, so the temporary pointer does not delete it.
  for (int I = 0; I < AQuery->FieldDefs().Count(); ++I)
    AQuery->FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(AQuery);
  TDkGenelCmp::FieldHassAyarla({AQuery->FieldByName(QStringLiteral("BORC")), AQuery->FieldByName(QStringLiteral("ALACAK"))},
                               TutarFormati, TutarEditFormati);
}

void TK_CariHrF::BankaSecExecute() { K_CariHrU::BankaSec(CariHr_Ds, DBComboPOS_DETAY, DBComboKKARTI_DETAY); }

// Lets the user pick the bank side of a movement and writes it into the row. Returns true only
// when something was written; the row is then in edit or insert and still has to be saved. Either
// combo may be null, in which case only the fields are filled.
bool K_CariHrU::BankaSec(TDataSet *CariHr_Ds, TDkDBComboBox *DBComboPOS_DETAY, TDkDBComboBox *DBComboKKARTI_DETAY) {
  // A row being inserted counts even though the dataset may still report itself empty.
  if (!CariHr_Ds->Active() || (CariHr_Ds->IsEmpty() && CariHr_Ds->State() != dsInsert))
    return false;
  const int T = Tur(CariHr_Ds);
  // 1. Pos: the POS plan table for the credit amount.
  if (T == 8) {
    // The pointer owns the form, while the global refers to it only for the duration of the
    // dialog.
    std::unique_ptr<TK_BankaPosHesaplaF> F(new TK_BankaPosHesaplaF(nullptr));
    K_BankaPosHesaplaF = F.get();
    Genel::FormHazirla(F.get());
    F->DurumAyarla(K_BankaPosHesaplaU::htPos, HAlan(CariHr_Ds, "ALACAK")->AsFloat());
    const int Sonuc = F->ShowModal();
    // This table belongs to the form, so all values are copied from it before the form is
    // destroyed below.
    TDataSet *H = F->Hesap_T;
    // OK alone is not enough: the table must stand on a row with a real bank key, otherwise the
    // movement stays as it was.
    const bool Secildi = Sonuc == mrOk && H->Active() && !H->IsEmpty() && HAlan(H, "BLBNKODU")->AsLargeInt() > 0;
    if (Secildi) {
      // A row already being edited or inserted keeps its state; Edit is called only for one that
      // is just being viewed.
      if (!Duzenlemede(CariHr_Ds))
        CariHr_Ds->Edit();
      const qint64 Banka = HAlan(H, "BLBNKODU")->AsLargeInt();
      HAlan(CariHr_Ds, "BLBNKODU")->SetAsLargeInt(Banka);
      HAlan(CariHr_Ds, "BLBNHSKODU")->SetAsLargeInt(HAlan(H, "BLBNHSKODU")->AsLargeInt());
      HAlan(CariHr_Ds, "BANKA_ADI")->SetAsString(HAlan(H, "BANKA_ADI")->AsString());
      HAlan(CariHr_Ds, "POS_DETAY")->SetAsString(HAlan(H, "POS_TANIMI")->AsString());
      TDkAdQuery Q(nullptr);
      Q.SetConnection(D_Genel->Ana_DB);
      Q.SetTransaction(D_Genel->Ana_TR);
      // Selects by bank, not by account, so the combo offers the plans of all accounts of that
      // bank in key order.
      Q.SQL()->SetText(QStringLiteral("SELECT TANIMI FROM BANKA_POS_DETAY WHERE BLBNKODU=:B ORDER BY BLKODU"));
      Q.ParamByName(QStringLiteral("B"))->SetAsLargeInt(Banka);
      Q.Open();
      QStringList L;
      for (; !Q.Eof(); Q.Next())
        L << Q.Fields()[0]->AsString();
      // The list now holds the chosen plan: the box shows it.
      if (DBComboPOS_DETAY) {
        DBComboPOS_DETAY->Items().Assign(L);
        DBComboPOS_DETAY->RefreshData();
      }
    }
    // The form goes first and the global is emptied right after. From here on H is dangling and
    // only Secildi may be used.
    F.reset();
    K_BankaPosHesaplaF = nullptr;
    return Secildi;
  }
  // 2. Dekont and Kredi Kartı: a bank account.
  if (T != 2 && T != 5)
    return false;
  // Reset so that a cancelled search is seen as 0. In this search the global carries the key of a
  // bank account, not of a current account as in AdresBulExecute.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_BankaAramaF, true);
  if (SecilenBlKodu <= 0)
    return false;
  const qint64 Hesap = static_cast<qint64>(SecilenBlKodu);
  SecilenBlKodu = 0;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  // For kind 5 the inner join returns one row per card, so an account with two cards gives two
  // rows and one without cards gives none. For kind 2 the account alone is enough.
  Q.SQL()->SetText(T == 5 ? QStringLiteral("SELECT H.BLKODU, B.BLKODU AS BANKA, B.BANKA_ADI, K.TANIMI FROM BANKA_HESAP H "
                                           "JOIN BANKA_ADI B ON B.BLKODU=H.BLBNKODU JOIN BANKA_KK_DETAY K ON "
                                           "K.BLBNHSKODU=H.BLKODU WHERE H.BLKODU=:H ORDER BY K.BLKODU")
                          : QStringLiteral("SELECT H.BLKODU, B.BLKODU AS BANKA, B.BANKA_ADI FROM BANKA_HESAP H "
                                           "JOIN BANKA_ADI B ON B.BLKODU=H.BLBNKODU WHERE H.BLKODU=:H"));
  Q.ParamByName(QStringLiteral("H"))->SetAsLargeInt(Hesap);
  Q.Open();
  // Tested before Edit, so an account without a usable row leaves the movement and its state
  // unchanged.
  if (Q.IsEmpty())
    return false;
  if (!Duzenlemede(CariHr_Ds))
    CariHr_Ds->Edit();
  HAlan(CariHr_Ds, "BLBNHSKODU")->SetAsLargeInt(Hesap);
  HAlan(CariHr_Ds, "BANKA_ADI")->SetAsString(Q.FieldByName(QStringLiteral("BANKA_ADI"))->AsString());
  HAlan(CariHr_Ds, "BLBNKODU")->SetAsLargeInt(Q.FieldByName(QStringLiteral("BANKA"))->AsLargeInt());
  // The first card by key becomes the preset choice. It is read before the loop, which moves the
  // query to its end while collecting the names for the combo.
  if (T == 5) {
    HAlan(CariHr_Ds, "KKARTI_DETAY")->SetAsString(Q.FieldByName(QStringLiteral("TANIMI"))->AsString());
    QStringList L;
    for (; !Q.Eof(); Q.Next())
      L << Q.FieldByName(QStringLiteral("TANIMI"))->AsString();
    if (DBComboKKARTI_DETAY) {
      DBComboKKARTI_DETAY->Items().Assign(L);
      DBComboKKARTI_DETAY->RefreshData();
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Rules of CariHr_Ds

void TK_CariHrF::BeforeEdit(TDataSet *D) {
  // Rows of the posting rules stay as they were written.
  Dk()->MesajBilgiExit(!HAlan(D, "ENTEGRASYON")->AsString().trimmed().isEmpty(), Dk()->_(EntegrasyonMesaji()), MTipi(),
                       DBNavigator1);
}

// Checks the row, then fills in what is missing, then runs the shared posting rule. Each check
// passes the failing condition together with the control where the user can put it right.
void TK_CariHrF::BeforePost(TDataSet *D) {
  TDkZenvaraGenelCmp *G = Dk();
  const int T = Tur(D);
  const double Borc = HAlan(D, "BORC")->AsFloat(), Alacak = HAlan(D, "ALACAK")->AsFloat();
  // 1.-6. The checks.
  G->MesajBilgiExit(HAlan(D, "KAYIT_TARIHI")->IsNull(), G->_(QStringLiteral("İşlem Tarihini girmelisiniz.")), MTipi(),
                    DBEditKAYIT_TARIHI);
  // Written as not greater than zero, so negative amounts fail as well as zero: 0 and -5 are
  // refused, while 100 on one side passes.
  G->MesajBilgiExit(!(Borc > 0) && !(Alacak > 0),
                    G->_(QStringLiteral("Borç veya Alacak tutarından birini girmelisiniz.")), MTipi(), DBEditBORC);
  G->MesajBilgiExit(T == 5 && HAlan(D, "KKARTI_DETAY")->AsString().isEmpty(),
                    G->_(QStringLiteral("Kredi Kartını Seçiniz!")), MTipi(), DBComboKKARTI_DETAY);
  G->MesajBilgiExit(T == 8 && HAlan(D, "POS_DETAY")->AsString().isEmpty(), G->_(QStringLiteral("Posu Seçiniz!")),
                    MTipi(), DBComboPOS_DETAY);
  // Together with the previous amount check this leaves kind 8 with a credit above zero. The next
  // check does the same for kind 5 with a debit.
  G->MesajBilgiExit(T == 8 && Borc > 0, G->_(QStringLiteral("Lütfen \"Alacak\" tutarı giriniz!")), MTipi(),
                    DBEditALACAK);
  G->MesajBilgiExit(T == 5 && Alacak > 0, G->_(QStringLiteral("Lütfen \"Borç\" tutarı giriniz!")), MTipi(),
                    DBEditBORC);
  // 7.-10. Key, document number and account (the commission and the side rows follow in
  //        the posting rule, on this movement's transaction).
  TField *Kod = HAlan(D, "BLKODU");
  // A key is taken only when the row has none, so an existing movement, or one being saved again,
  // keeps its own. It must come first, because the document number is built from it.
  if (Kod->IsNull())
    Kod->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("CARIHR_GEN")));
  // A number of blanks only counts as missing; a number typed by the user is kept.
  if (HAlan(D, "EVRAK_NO")->AsString().trimmed().isEmpty())
    HAlan(D, "EVRAK_NO")->SetAsString(MuhasebeKodlari::CariHrEvrakNo(Kod->AsLargeInt()));
  // A row that already names an account keeps it; otherwise it gets the one open on the card.
  if (HAlan(D, "BLCRKODU")->IsNull())
    HAlan(D, "BLCRKODU")->SetAsLargeInt(CariKodu());
  // 11. The document number is no other movement's.
  D_Genel->CariHrEvrakNoKontrol(D, DBNavigator1);
  // 12. Commission, bank row and cash row.
  D_Genel->CariHrEnt_DsBeforePost(D);
}

// Runs its steps inside one accounting transaction object. D must still stand on the movement,
// since the side rows and the log text are taken from its fields.
void TK_CariHrF::Siliniyor(TDataSet *D) {
  // The cash and bank rows go with the movement; the log names the account.
  TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
  D_Genel->KasaHareketEkle(D, HAlan(D, "BLKODU")->AsLargeInt(), {}, {});
  D_Genel->BankaHrEkle(true, D);
  const double Borc = HAlan(D, "BORC")->AsFloat();
  // Uses the amount format when one is set, otherwise two decimals: 1250.5 becomes 1250.50.
  auto Tutar = [](double V) { return TutarFormati.isEmpty() ? QString::number(V, 'f', 2) : FormatFloat(TutarFormati, V); };
  // Any of the three parts may be blank. Trimming removes the outer separators, so an account with
  // just a title is logged without leading spaces.
  const QString Ad = (HAlan(Cari_Q, "ADI")->AsString() + QLatin1Char(' ') + HAlan(Cari_Q, "SOYADI")->AsString() +
                      QLatin1Char(' ') + HAlan(Cari_Q, "UNVANI")->AsString())
                         .trimmed();
  // The log gives one amount: the debit when it is above zero, otherwise the credit.
  Genel::SilmeLoguYaz(D, QStringLiteral("CARIHR"), QStringLiteral("CARIHR"), HAlan(D, "EVRAK_NO")->AsString(),
                      QStringLiteral("Islem Tarihi : ") + HAlan(D, "KAYIT_TARIHI")->AsString() + QLatin1Char(' ') + Ad +
                          QLatin1Char(' ') +
                          (Borc > 0 ? QStringLiteral(" Borç Tutarı : ") + Tutar(Borc)
                                    : QStringLiteral(" Alacak Tutarı : ") + Tutar(HAlan(D, "ALACAK")->AsFloat())) +
                          QLatin1Char(' ') + HAlan(D, "ACIKLAMA1")->AsString());
}

void TK_CariHrF::FormShow(TObject *) {
  SetActiveControl(DBEditKAYIT_TARIHI);
  if (Dk())
    Dk()->KisayolAktarNavigator(ActionKS);
}

// Asks the same question as AdresBulExecute, so closing the card and changing the account treat an
// unfinished movement alike.
void TK_CariHrF::FormCloseQuery(TObject *, bool &CanClose) { CanClose = FKart->KapanabilirMi(); }

// The global is cleared at closing, not only in the destructor, so no other code reaches a closed
// card that has yet to be destroyed.
void TK_CariHrF::FormClose(TObject *, TCloseAction &Action) {
  TKayitKarti::Kapandi(Action);
  if (K_CariHrF == this)
    K_CariHrF = nullptr;
}
