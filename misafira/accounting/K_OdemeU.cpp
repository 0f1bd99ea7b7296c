/*
 * Runs the payment card of one stay: it lists the stay's CARIHR movements and lets the user add,
 * change or delete them. CariBulExecute fixes the stay in FRez, reads the room holder's account
 * into Cari_Q and then has HareketleriAc fill Odeme_Ds; Cari_Q must come first, because the
 * calculated fields and the posting rules read the holder from it. The TKayitKarti frame is handed
 * the card's own rules for inserting, editing, posting and deleting. Gruplar keeps the bank
 * controls in step with the kind of movement (ISLEM_TURU), and FGrupAyarlaniyor stops the change
 * events it causes from starting it again.
 */
#include "misafira/accounting/K_OdemeU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/frontoffice/A_RezAraU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"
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
#include "platform/ui/ToolEdit.h"

using namespace KartKontrolleri;

// Holds null when no card is open: both FormClose and the destructor reset it, so code that uses
// it has to test it first.
TK_OdemeF *K_OdemeF = nullptr;

namespace OdemeKarti {

TDkZenvaraGenelCmp *Dk() { return gDkZenvaraGenel; }
std::uint16_t MTipi() { return static_cast<std::uint16_t>(GenelMesajTipi); }
TField *Alan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }
// The kind decides which bank controls show and which checks apply. In this card 2 needs a bank, 5
// a credit card with a debit and 8 a POS plan with a credit.
int Tur(TDataSet *D) { return Alan(D, "ISLEM_TURU")->AsInteger(); }
// True while the row accepts field values, in edit as well as in insert. Gruplar and TutarYazildi
// ask this before they clear or set fields, since they can also be reached while a row is merely
// shown.
bool Duzenlemede(TDataSet *D) { return D->State() == dsEdit || D->State() == dsInsert; }

const QString &EntegrasyonMesaji() {
  static const QString M = QStringLiteral("Entegrasyon Hareketlerinde Düzenleme ve Silme işlemi Yapamazsınız !!..\r\n"
                                          "Herhangi bir işlem için Entegrasyon bağlantısını açarak yapınız");
  return M;
}

} // namespace OdemeKarti

using namespace OdemeKarti;

// Olustur comes before the event handlers are set, because FormShow, FormCloseQuery and FormClose
// use controls and the frame that it creates.
TK_OdemeF::TK_OdemeF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_OdemeF"));
  SetCaption(QStringLiteral("Ödeme Girişi"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(776);
  SetClientHeight(500);
  Olustur();
  BeginLoading();
  EndLoading();
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_OdemeF::~TK_OdemeF() {
  // The test for this card matters: if the pointer already holds another card, destroying this one
  // must not clear it.
  if (K_OdemeF == this)
    K_OdemeF = nullptr;
}

// The order of building counts: queries and data source first, then actions and controls, and the
// record frame last, because it takes the finished dataset, navigator and rules.
void TK_OdemeF::Olustur() {
  // 1. The room holder's account and the stay's movements; the account's every column
  // after the card's own (the reports read the account from here while the card is open).
  Cari_Q = KartSorgusu(this, "Cari_Q",
                       QStringLiteral("SELECT R.BLRZKODU, R.BLMALISORUMLU, R.SORUMLULUK, C.BLKODU, C.CARIKODU, M.ADI, "
                                      "M.SOYADI, M.TICARI_UNVAN, C.* FROM REZERVASYON R"
                                      " INNER JOIN REZERVASYON_MUSTERI RM ON RM.ODASAHIBI=1 AND "
                                      "R.BLRZKODU=RM.BLREZERVASYONKODU"
                                      " INNER JOIN MUSTERI M ON RM.BLMUSTERIKODU=M.BLKODU"
                                      " INNER JOIN CARI C ON M.BLKODU=C.BLMUSKODU WHERE R.BLRZKODU=:P1"));
  Cari_Q->SetCachedUpdates(false);
  Odeme_Ds = KartSorgusu(this, "Odeme_Ds", QString());
  K_CariHrU::HareketAlanlari(Odeme_Ds);
  // Both fields are calculated, so they exist in the dataset and are not columns of CARIHR.
  // CalcFields fills them: ISLEM_TURU_C with the name of the kind, ADISOYADI with the responsible
  // account.
  for (const auto &[Ad, Boy] : {std::pair<const char *, int>{"ADISOYADI", 81}, {"ISLEM_TURU_C", 20}}) {
    auto *F = new TWideStringField(nullptr);
    F->SetFieldName(QString::fromLatin1(Ad));
    F->FieldKind = fkCalculated;
    F->Size = Boy;
    F->SetDataSet(Odeme_Ds);
  }
  // A starting text that names no real stay; HareketleriAc replaces it with the select for the
  // chosen one.
  Odeme_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM CARIHR WHERE BLRZNO=-1"));
  Odeme_Ds->OnCalcFields = [this](TDataSet *D) { CalcFields(D); };
  Odeme_S = new TDataSource(this);
  Odeme_S->SetName(QStringLiteral("Odeme_S"));
  Odeme_S->SetDataSet(Odeme_Ds);

  // 2. The actions.
  ActionKS = new TActionList(this);
  ActionKS->SetName(QStringLiteral("ActionKS"));
  CariBul = Aksiyon(ActionKS, "CariBul", QStringLiteral("Rez. Bul"), QString(), [this] { CariBulExecute(true); });
  CariBul->SetHint(QStringLiteral("Cari Bul"));
  Kapat = Aksiyon(ActionKS, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  // The payment's receipt: the main form's report menu on the print button's slot.
  Yazdir = Aksiyon(ActionKS, "Yazdir", QStringLiteral("Yazdır"), QStringLiteral("F4"), [this] {
    if (AnaF)
      AnaF->RaporMenusuAc(btnYazdir, QStringLiteral("ToolButtonYazdir"));
  });
  Kisayollar = Aksiyon(ActionKS, "Kisayollar", QStringLiteral("Kısayollar"), QStringLiteral("F12"), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionKS);
  });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionKS, DBNavigator1, false, QStringLiteral("PgUp"), QStringLiteral("PgDown"));

  // 3. Header, the holder, the navigator, the balance and the count.
  DkFormHeader1 = Baslik(this, QStringLiteral("Ödeme Girişi"));
  PanelCari = Panel(this, this, "PanelCari", alTop, 64);
  btnCariBul = Buton(this, PanelCari, "btnCariBul", QString(), 8, 6, 90);
  btnCariBul->SetAction(CariBul);
  btnKapat = Buton(this, PanelCari, "btnKapat", QString(), 580, 6, 90);
  btnKapat->SetAction(Kapat);
  btnYazdir = Buton(this, PanelCari, "btnYazdir", QString(), 676, 6, 90);
  btnYazdir->SetAction(Yazdir);
  btnKisayollar = Buton(this, PanelCari, "btnKisayollar", QString(), 580, 34, 90);
  btnKisayollar->SetAction(Kisayollar);
  Etiket(this, PanelCari, QStringLiteral("Rez. No : "), 8, 36, 60);
  LabelRZKODU = Etiket(this, PanelCari, QString(), 66, 36, 40);
  Etiket(this, PanelCari, QStringLiteral("Adı"), 108, 4, 50);
  LabelADI = Etiket(this, PanelCari, QString(), 160, 4, 150);
  Etiket(this, PanelCari, QStringLiteral("Soyadı"), 316, 4, 50);
  LabelSOYADI = Etiket(this, PanelCari, QString(), 368, 4, 200);
  Etiket(this, PanelCari, QStringLiteral("Tic.Ünvan"), 108, 36, 58);
  LabelUNVANI = Etiket(this, PanelCari, QString(), 168, 36, 300);
  Etiket(this, PanelCari, QStringLiteral("Kodu"), 476, 36, 40);
  LabelCARIKODU = Etiket(this, PanelCari, QString(), 518, 36, 58);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QStringLiteral("Kayıt Sayısı"), 100);
  StatusBar1->AddPanel(QString(), 100);
  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, Odeme_S, QStringLiteral("CARIHR"), QStringLiteral("BLKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);
  PanelBakiye = Panel(this, this, "PanelBakiye", alBottom, 34);
  // Builds one balance box: display only, without a drop button, and with zero shown as a number,
  // so a settled account does not look like one that was not calculated.
  auto Kutu = [this](const char *AName, const QString &ACaption, int ALeft) {
    Etiket(this, PanelBakiye, ACaption, ALeft, 8, 50);
    auto *E = new TCalcEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(PanelBakiye);
    E->SetBounds(ALeft + 52, 5, 120, 22);
    E->SetReadOnly(true);
    E->SetButtonWidth(0);
    E->SetZeroEmpty(false);
    E->SetDecimalPlaces(TutarHassasiyeti);
    return E;
  };
  RxCalcBRC = Kutu("RxCalcBRC", QStringLiteral("Borç"), 8);
  RxCalcALC = Kutu("RxCalcALC", QStringLiteral("Alacak"), 190);
  RxCalcBKY = Kutu("RxCalcBKY", QStringLiteral("Bakiye"), 372);
  LabelBakiyeDurum = Etiket(this, PanelBakiye, QString(), 556, 8, 110);
  LabelBakiyeDurum->SetName(QStringLiteral("LabelBakiyeDurum"));

  // 4. The pages: the current payment and the list.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetCaption(ACaption);
    T->SetPageControl(PageControl1);
    return T;
  };
  TabKayit = Sayfa("TabKayit", QStringLiteral("Kayıt"));
  TabHareketler = Sayfa("TabHareketler", QStringLiteral("Hareketler"));
  PageControl1->SetActivePage(TabKayit);

  TDataSource *S = Odeme_S;
  QWidget *P = TabKayit;
  // L1 and L2 are the label columns, E1 and E2 the edit columns, D the row step. The first label
  // of a new row moves Y on inside its call and the rest of the row reuses it: 8 for the dates, 35
  // for the special code, 62 for the kind. A control inserted between them must keep to this
  // order.
  const int L1 = 8, E1 = 100, L2 = 340, E2 = 430, D = 27;
  int Y = 8;
  Etiket(this, P, QStringLiteral("İşlem Tarihi"), L1, Y, 90);
  DBEditKAYIT_TARIHI = DBEdit(this, P, "DBEditKAYIT_TARIHI", S, "KAYIT_TARIHI", E1, Y, 120);
  Etiket(this, P, QStringLiteral("Vade Tarihi"), L2, Y, 90);
  DBEditVADE_TARIHI = DBEdit(this, P, "DBEditVADE_TARIHI", S, "VADE_TARIHI", E2, Y, 120);
  Etiket(this, P, QStringLiteral("Özel Kodu"), L1, Y += D, 90);
  // The same list serves as captions and as values, so the text itself is stored in OZEL_KODU.
  // BeforePost passes that text on when it picks the account to charge, so rewording an entry can
  // change more than the display.
  const QStringList Kodlar{QString(),
                           QStringLiteral("Oda Ücreti"),
                           QStringLiteral("Lokanta"),
                           QStringLiteral("Bar"),
                           QStringLiteral("Telefon"),
                           QStringLiteral("Büfe"),
                           QStringLiteral("Yemek"),
                           QStringLiteral("İçecek"),
                           QStringLiteral("Çamaşır"),
                           QStringLiteral("Maaş"),
                           QStringLiteral("Avans")};
  DBComboOZEL_KODU = DBComboBox(this, P, "DBComboOZEL_KODU", S, "OZEL_KODU", Kodlar, Kodlar, E1, Y, 200);
  Etiket(this, P, QStringLiteral("Evrak No"), L2, Y, 90);
  DBEditEVRAK_NO = DBEdit(this, P, "DBEditEVRAK_NO", S, "EVRAK_NO", E2, Y, 200);
  Etiket(this, P, QStringLiteral("İşlem Türü"), L1, Y += D, 90);
  QStringList Turler, Degerler;
  // Turler and Degerler are filled in the same pass, so the caption and the number at one index
  // belong together; IslemTuruDegisti relies on that. Kinds 3, 4 and 6 cannot be chosen on this
  // card.
  for (const auto &K : MuhasebeKodlari::CariHrIslemTurleri())
    if (K.first != 3 && K.first != 4 && K.first != 6) {
      Turler << K.second;
      Degerler << QString::number(K.first);
    }
  DBComboISLEM_TURU = DBComboBox(this, P, "DBComboISLEM_TURU", S, "ISLEM_TURU", Turler, Degerler, E1, Y, 200);
  DBComboISLEM_TURU->OnChange = [this](TObject *) { IslemTuruDegisti(); };
  LabelENTEGRASYON = Etiket(this, P, QString(), L2, Y, 320);
  Etiket(this, P, QStringLiteral("Borç Tutarı"), L1, Y += D, 90);
  DBEditBORC = DBEdit(this, P, "DBEditBORC", S, "BORC", E1, Y, 200);
  Etiket(this, P, QStringLiteral("Alacak Tutarı"), L2, Y, 90);
  DBEditALACAK = DBEdit(this, P, "DBEditALACAK", S, "ALACAK", E2, Y, 200);
  // These events also fire when the dataset fills the edits, for instance on moving to another
  // row. TutarYazildi therefore checks the focus to tell typing from display.
  DBEditBORC->OnChange = [this](TObject *) { TutarYazildi(true); };
  DBEditALACAK->OnChange = [this](TObject *) { TutarYazildi(false); };
  Etiket(this, P, QStringLiteral("Açıklama-1"), L1, Y += D, 90);
  DBEditACIKLAMA1 = DBEdit(this, P, "DBEditACIKLAMA1", S, "ACIKLAMA1", E1, Y, 530);
  Etiket(this, P, QStringLiteral("Açıklama-2"), L1, Y += D, 90);
  DBEditACIKLAMA2 = DBEdit(this, P, "DBEditACIKLAMA2", S, "ACIKLAMA2", E1, Y, 530);
  LabelADISOYADI = Etiket(this, P, QString(), E1, Y += D, 530);
  LabelADISOYADI->SetName(QStringLiteral("LabelADISOYADI"));
  GroupBanka = Grup(this, P, "GroupBanka", QStringLiteral("Banka Seçimi"), L1, Y += D, 640, 80);
  Etiket(this, GroupBanka, QStringLiteral("Banka"), 10, 20, 80);
  DBEditBANKA_ADI = DBEdit(this, GroupBanka, "DBEditBANKA_ADI", S, "BANKA_ADI", 92, 20, 240);
  DBEditBANKA_ADI->SetReadOnly(true);
  btnBanka = Buton(this, GroupBanka, "btnBanka", QStringLiteral("..."), 334, 20, 26, 22);
  btnBanka->OnClick = [this](TObject *) { BankaSecExecute(); };
  // GroupPos and GroupKKarti occupy the same place inside the bank group. That works because
  // Gruplar shows the first for kind 8 and the second for kind 5, never both.
  GroupPos = Grup(this, GroupBanka, "GroupPos", QStringLiteral("Pos Tanımı"), 380, 10, 240, 46);
  DBComboPOS_DETAY = DBComboBox(this, GroupPos, "DBComboPOS_DETAY", S, "POS_DETAY", {}, {}, 10, 16, 220);
  // The list has no separate values: the plan's text itself goes into POS_DETAY. The card list
  // below works the same way with KKARTI_DETAY.
  DBComboPOS_DETAY->SetEnableValues(false);
  GroupKKarti = Grup(this, GroupBanka, "GroupKKarti", QStringLiteral("Kredi Kartı Tanımı"), 380, 10, 240, 46);
  DBComboKKARTI_DETAY = DBComboBox(this, GroupKKarti, "DBComboKKARTI_DETAY", S, "KKARTI_DETAY", {}, {}, 10, 16, 220);
  DBComboKKARTI_DETAY->SetEnableValues(false);

  GridHareketler = new TDKRXDBGrid(this);
  GridHareketler->SetName(QStringLiteral("GridHareketler"));
  GridHareketler->SetParent(TabHareketler);
  GridHareketler->SetAlign(alClient);
  // The list is for looking only. Changes are made on the record page, which a double click on a
  // row brings up for that same row, as both pages share Odeme_S.
  GridHareketler->SetOptions(GridHareketler->Options() & ~dgEditing);
  GridHareketler->SetReadOnly(true);
  for (const auto &[A, B, W] : {std::tuple<const char *, const char *, int>{"KAYIT_TARIHI", "İşlem Tarihi", 80},
                                {"VADE_TARIHI", "Vade Tarihi", 80},
                                {"OZEL_KODU", "Özel Kodu", 90},
                                {"EVRAK_NO", "Evrak No", 80},
                                {"ISLEM_TURU_C", "İşlem Türü", 80},
                                {"BORC", "Borç Tutari", 80},
                                {"ALACAK", "Alacak tutarı", 80},
                                {"ACIKLAMA1", "Açıklama-1", 140},
                                {"ACIKLAMA2", "Açıklama-2", 100},
                                {"ADISOYADI", "Sorumlu", 160}}) {
    TColumn *C = GridHareketler->Columns().Add();
    C->SetFieldName(QString::fromLatin1(A));
    C->Title().SetCaption(QString::fromUtf8(B));
    C->SetWidth(W);
  }
  GridHareketler->SetDataSource(Odeme_S);
  GridHareketler->OnDblClick = [this](TObject *) { PageControl1->SetActivePage(TabKayit); };

  // 5. The frame with the card's own rules (rights MUSHREKLE, MUSHRDUZENLE, MUSHRSILME).
  TKayitKarti::TKurallar K;
  // Without a holder's account there is nothing to charge the payment to, so the insert is aborted
  // before a row exists. This also covers a card on which no stay has been chosen yet.
  K.BeforeInsert = [this](TDataSet *) {
    if (!Cari_Q->Active() || Cari_Q->IsEmpty())
      Abort();
    PageControl1->SetActivePage(TabKayit);
  };
  // A new row starts with the server's date rather than the workstation's, and with kind 1, for
  // which the bank group stays hidden. The focus is moved only if the date edit is visible, since
  // the insert can start before the form is shown.
  K.AfterInsert = [this](TDataSet *D) {
    const TDateTime Simdi = Dk()->ServerDate;
    Alan(D, "KAYIT_SAATI")->SetAsDateTime(Simdi);
    Alan(D, "VADE_TARIHI")->SetAsDateTime(Simdi);
    Alan(D, "ISLEM_TURU")->SetAsInteger(1);
    if (DBEditKAYIT_TARIHI->isVisible())
      DBEditKAYIT_TARIHI->setFocus();
  };
  K.Entegrasyon = [this](TDataSet *D) { BeforeEdit(D); };
  K.BeforePost = [this](TDataSet *D) { BeforePost(D); };
  K.Siliniyor = [](TDataSet *D) { D_Genel->CariHrEnt_DsBeforeDelete(D); };
  // Brings everything outside the data-bound controls up to the current row: bank group,
  // responsible account, row count and balance. The dataset is tested each time because this can
  // run with nothing open.
  K.Yenile = [this](TDataSet *) {
    Gruplar(false);
    LabelADISOYADI->SetCaption(Odeme_Ds->Active() && !Odeme_Ds->IsEmpty()
                                   ? Alan(Odeme_Ds, "ADISOYADI")->AsString()
                                   : QString());
    StatusBar1->Panels(1)->SetText(QString::number(Odeme_Ds->Active() ? Odeme_Ds->RecordCount() : 0));
    Cari_QAfterScroll();
  };
  // The rules are moved into the frame, so K must be complete by now; anything assigned to it
  // afterwards would not reach FKart.
  FKart = std::make_unique<TKayitKarti>(this, Odeme_Ds, DBNavigator1, QStringLiteral("MUSHR"),
                                        QStringLiteral("KAYIT_TARIHI"), std::move(K));
  // The list moves row by row; no steps through the table.
  DBNavigator1->SetDk_DsPriorNext(false);
  // The stay card shows what was saved or deleted here.
  for (TDataSetNotifyEvent *Olay : {&Odeme_Ds->AfterPost, &Odeme_Ds->AfterDelete}) {
    // The handler already in place is kept and called first, so its work is done before the stay
    // card is refreshed. It is called without a test, so both events must have a handler when this
    // loop runs; that is why the loop follows the creation of the frame.
    TDataSetNotifyEvent Onceki = *Olay;
    *Olay = [this, Onceki](TDataSet *D) {
      Onceki(D);
      RezKartiYenile();
    };
  }
  // With no row open the kind counts as 1, so the card starts with the bank group hidden.
  Gruplar(false);
  EnterIleIlerle(this);
}

// Returns 0 if no stay is chosen or the stay has no holder with an account. Callers test for a
// value above 0 before they use it as a key.
qint64 TK_OdemeF::SahipCari() const {
  return Cari_Q->Active() && !Cari_Q->IsEmpty() ? Alan(Cari_Q, "BLKODU")->AsLargeInt() : 0;
}

// With AArayarak true the user picks the stay in the search form. With false the caller must have
// put its key in SecilenBlKodu beforehand. Either way the present row has to be settled first,
// because the change of stay closes the dataset under it.
void TK_OdemeF::CariBulExecute(bool AArayarak) {
  if (!FKart->KapanabilirMi())
    return;
  // 1. The reservation search; 2. the stay, its holder and its movements (a new payment
  //    after a search).
  if (AArayarak) {
    // Cleared before the search, so leaving the form without a choice leaves 0 and the method ends
    // with the old stay still on the card.
    SecilenBlKodu = 0;
    Genel::FormAcModal(A_RezAraF, true);
  }
  if (SecilenBlKodu <= 0)
    return;
  FRez = static_cast<qint64>(SecilenBlKodu);
  // The key is used up once FRez has it; otherwise a later call without a search could take the
  // same stay again.
  SecilenBlKodu = 0;
  PageControl1->SetActivePage(TabKayit);
  Dk()->DataSetAcInt(Cari_Q, {QVariant(static_cast<qlonglong>(FRez))});
  // The query uses inner joins, so it is empty if the stay has no guest marked as room holder or
  // that guest has no account. The labels are then blank and no new payment is started below.
  const bool Var = !Cari_Q->IsEmpty();
  LabelRZKODU->SetCaption(QString::number(FRez));
  LabelADI->SetCaption(Var ? Alan(Cari_Q, "ADI")->AsString() : QString());
  LabelSOYADI->SetCaption(Var ? Alan(Cari_Q, "SOYADI")->AsString() : QString());
  LabelUNVANI->SetCaption(Var ? Alan(Cari_Q, "TICARI_UNVAN")->AsString() : QString());
  LabelCARIKODU->SetCaption(Var ? Alan(Cari_Q, "BLKODU")->AsString() : QString());
  // The remembered names go before the list is opened, because opening it calculates the fields
  // and starts filling the store again for the new stay.
  FCariAdlari.clear();
  HareketleriAc(0);
  if (AArayarak && Var)
    Odeme_Ds->Append();
}

// Reopens the list for FRez. ABulunacak is the movement to stand on, or 0 to stay where the
// dataset opens. A missing stay is searched as -1, so the statement remains valid and needs no
// separate branch.
void TK_OdemeF::HareketleriAc(qint64 ABulunacak) {
  Odeme_Ds->Close();
  // Every movement of the stay, whichever account it was posted on: a payment that went to
  // the responsible account stays in the list.
  Odeme_Ds->SQL()->SetText(
      QStringLiteral("SELECT * FROM CARIHR WHERE BLRZNO=%1 ORDER BY KAYIT_TARIHI, BLKODU").arg(FRez > 0 ? FRez : -1));
  Odeme_Ds->Open();
  DBNavigator1->Dk_EkSart = QStringLiteral(" AND BLRZNO=%1 ").arg(FRez);
  if (ABulunacak > 0)
    Odeme_Ds->Locate(QStringLiteral("BLKODU"), QVariant(static_cast<qlonglong>(ABulunacak)));
  // The handler is called directly so that whatever hangs on a change of row also runs once for
  // the reopened list, even if it is empty. FKart is tested because the frame may not have been
  // created yet.
  if (FKart && Odeme_Ds->AfterScroll)
    Odeme_Ds->AfterScroll(Odeme_Ds);
}

// Moves within the rows already loaded and does not reopen the list, so a movement of another stay
// gives false.
bool TK_OdemeF::HareketBul(qint64 ABlKodu) {
  if (!Odeme_Ds->Active() || Odeme_Ds->IsEmpty())
    return false;
  return Odeme_Ds->Locate(QStringLiteral("BLKODU"), QVariant(static_cast<qlonglong>(ABlKodu)));
}

void TK_OdemeF::Cari_QAfterScroll() {
  // The balance is asked for by stay and holder together. The keys travel as double, which holds
  // whole numbers exactly up to 2^53.
  if (D_Genel && SahipCari() > 0)
    D_Genel->RezBakiyeGoster(D_Genel->Ana_TR, double(FRez), double(SahipCari()), RxCalcBRC, RxCalcALC, RxCalcBKY,
                             LabelBakiyeDurum, false);
}

// Runs for each row the dataset calculates, possibly many times for the same one, so it should
// stay cheap. That is why names are kept in FCariAdlari by account key.
void TK_OdemeF::CalcFields(TDataSet *D) {
  Alan(D, "ISLEM_TURU_C")->SetAsString(MuhasebeKodlari::CariHrIslemTuruAdi(Alan(D, "ISLEM_TURU")->Value()));
  // The responsible account named on a movement of another account than the holder's.
  const qint64 Cari = Alan(D, "BLCRKODU")->AsLargeInt();
  QString Ad;
  // With holder 15, a row on account 15 or without an account gets an empty text, while a row on
  // account 40 gets that account's name. The first such row runs the query; the later ones find 40
  // in the store.
  if (Cari > 0 && Cari != SahipCari()) {
    auto I = FCariAdlari.constFind(Cari);
    if (I == FCariAdlari.cend()) {
      TDkAdQuery Q(nullptr);
      Q.SetConnection(D_Genel->Ana_DB);
      Q.SetTransaction(D_Genel->Ana_TR);
      Q.SQL()->SetText(QStringLiteral("SELECT ADI, SOYADI FROM CARI WHERE BLKODU=:K"));
      Q.ParamByName(QStringLiteral("K"))->SetAsLargeInt(Cari);
      Q.Open();
      // An account that is not found is stored as an empty text too, so it is not queried again
      // for the next row.
      I = FCariAdlari.insert(Cari, Q.IsEmpty() ? QString()
                                               : QStringLiteral("Sorumlu Cari :") + Q.Fields()[0]->AsString() +
                                                     QLatin1Char(' ') + Q.Fields()[1]->AsString());
    }
    Ad = *I;
  }
  Alan(D, "ADISOYADI")->SetAsString(Ad);
}

// Fits the bank controls to a kind. ATemizle true means the kind has just changed and the old bank
// data must go; false means a row is only being shown and its lists are loaded. An ATur of 0 or
// more overrides the row's kind: Gruplar(true, 5) treats a row still holding 1 as kind 5.
void TK_OdemeF::Gruplar(bool ATemizle, int ATur) {
  // The first payment of a stay is inserted into an empty list, so an insert counts as a row even
  // though the dataset holds none yet.
  const bool Acik = Odeme_Ds->Active() && (!Odeme_Ds->IsEmpty() || Odeme_Ds->State() == dsInsert);
  const int T = ATur >= 0 ? ATur : Acik ? Tur(Odeme_Ds) : 1;
  LabelENTEGRASYON->SetCaption(Acik ? MuhasebeKodlari::CariHrEntegrasyonAdi(Alan(Odeme_Ds, "ENTEGRASYON")->AsString())
                                    : QString());
  const bool Banka = T == 2 || T == 5 || T == 8;
  GroupBanka->SetVisible(Banka);
  // Kind 2 needs just the bank line, so the group shrinks to 43; kinds 5 and 8 need the full 80
  // for the plan or card box.
  GroupBanka->SetHeight(T == 2 ? 43 : 80);
  GroupPos->SetVisible(T == 8);
  GroupKKarti->SetVisible(T == 5);
  if (!Acik)
    return;
  // From here the fields and lists change, which can fire the OnChange events of the kind and
  // amount controls. The flag makes their handlers return at once; without it the clearing could
  // start itself again.
  FGrupAyarlaniyor = true;
  if (ATemizle) {
    // A kind chosen: the bank and its lists start empty.
    if (Duzenlemede(Odeme_Ds))
      for (const char *A : {"BANKA_ADI", "POS_DETAY", "KKARTI_DETAY", "BLBNHSKODU", "BLBNKODU", "PROVIZYON_TUTARI"})
        Alan(Odeme_Ds, A)->Clear();
    DBComboPOS_DETAY->Items().Clear();
    DBComboKKARTI_DETAY->Items().Clear();
    if (Duzenlemede(Odeme_Ds)) {
      // The amount on the side that does not fit goes: kinds 2 and 8 lose the debit, kind 5 the
      // credit. A credit of 100 entered under kind 1 thus survives a change to 8 but not one to 5.
      if (T == 2 || T == 8)
        Alan(Odeme_Ds, "BORC")->Clear();
      else if (T == 5)
        Alan(Odeme_Ds, "ALACAK")->Clear();
    }
  } else if (T == 8 || T == 5) {
    // A payment shown: the plans of its bank or the cards of its bank account.
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    // The two lists hang on different keys: POS plans belong to the bank (BLBNKODU), cards to the
    // single bank account (BLBNHSKODU). The parameter below must switch together with the
    // statement.
    Q.SQL()->SetText(T == 8 ? QStringLiteral("SELECT TANIMI FROM BANKA_POS_DETAY WHERE BLBNKODU=:K ORDER BY BLKODU")
                            : QStringLiteral("SELECT TANIMI FROM BANKA_KK_DETAY WHERE BLBNHSKODU=:K ORDER BY BLKODU"));
    Q.ParamByName(QStringLiteral("K"))->SetAsLargeInt(Alan(Odeme_Ds, T == 8 ? "BLBNKODU" : "BLBNHSKODU")->AsLargeInt());
    Q.Open();
    QStringList L;
    for (; !Q.Eof(); Q.Next())
      L << Q.Fields()[0]->AsString();
    TDkDBComboBox *Liste = T == 8 ? DBComboPOS_DETAY : DBComboKKARTI_DETAY;
    Liste->Items().Assign(L);
    // The payment's own plan or card among them shows.
    Liste->RefreshData();
  }
  FGrupAyarlaniyor = false;
}

void TK_OdemeF::IslemTuruDegisti() {
  if (FGrupAyarlaniyor || DBComboISLEM_TURU->ItemIndex() < 0)
    return;
  // The kind is read from the list and handed over, so the result does not depend on whether the
  // field has already received the new value.
  Gruplar(true, DBComboISLEM_TURU->Values().Strings(DBComboISLEM_TURU->ItemIndex()).toInt());
}

// Keeps a movement one-sided: typing into one amount empties the other. It acts only on typing in
// the focused edit of a row being edited. An edit that has just been emptied changes nothing, so
// deleting a figure does not also wipe the opposite side.
void TK_OdemeF::TutarYazildi(bool ABorc) {
  TDBEdit *E = ABorc ? DBEditBORC : DBEditALACAK;
  if (FGrupAyarlaniyor || !E->hasFocus() || !Duzenlemede(Odeme_Ds) || E->text().trimmed().isEmpty())
    return;
  FGrupAyarlaniyor = true;
  Alan(Odeme_Ds, ABorc ? "ALACAK" : "BORC")->Clear();
  // A debit is paid by card, a credit comes through a POS.
  const int T = Tur(Odeme_Ds);
  // -1 means the kind stays. Typing a debit of 100 under kind 8 clears the credit and makes the
  // kind 5; typing a credit under 5 makes it 8. Kind 2 with a credit stays as it is, but a debit
  // turns it into 5.
  int Yeni = -1;
  if (ABorc && (T == 2 || T == 8))
    Yeni = 5;
  else if (!ABorc && T == 5)
    Yeni = 8;
  if (Yeni > 0)
    Alan(Odeme_Ds, "ISLEM_TURU")->SetAsInteger(Yeni);
  FGrupAyarlaniyor = false;
  // Called after the flag is released, since Gruplar sets and clears the flag itself. It empties
  // the bank data of the former kind, but the amount just typed stays: 5 clears the credit and 8
  // the debit, the sides already emptied above.
  if (Yeni > 0)
    Gruplar(true, Yeni);
}

void TK_OdemeF::BankaSecExecute() {
  if (!K_CariHrU::BankaSec(Odeme_Ds, DBComboPOS_DETAY, DBComboKKARTI_DETAY))
    return;
  // The POS list shows the chosen plan, the card list its first card.
  if (Tur(Odeme_Ds) == 8 && Alan(Odeme_Ds, "POS_DETAY")->AsString().trimmed().isEmpty() &&
      DBComboPOS_DETAY->Items().Count() > 0)
    Alan(Odeme_Ds, "POS_DETAY")->SetAsString(DBComboPOS_DETAY->Items().Strings(0));
}

// ---------------------------------------------------------------------------------------
// Rules of Odeme_Ds

void TK_OdemeF::BeforeEdit(TDataSet *D) {
  // A row with any text in ENTEGRASYON belongs to another part of the program and is changed
  // there. Blanks alone do not count as an integration.
  Dk()->MesajBilgiExit(!Alan(D, "ENTEGRASYON")->AsString().trimmed().isEmpty(), Dk()->_(EntegrasyonMesaji()), MTipi(),
                       DBNavigator1);
}

// The checks come before anything is written to the row, so a refused row has not drawn a key or a
// document number. The shared steps in D_Genel come last, when key, stay and account are all in
// place.
void TK_OdemeF::BeforePost(TDataSet *D) {
  TDkZenvaraGenelCmp *G = Dk();
  const int T = Tur(D);
  const double Borc = Alan(D, "BORC")->AsFloat(), Alacak = Alan(D, "ALACAK")->AsFloat();
  // 1.-6. The checks, a transfer's bank after the POS plan.
  G->MesajBilgiExit(Alan(D, "KAYIT_TARIHI")->IsNull(), G->_(QStringLiteral("İşlem Tarihini girmelisiniz.")), MTipi(),
                    DBEditKAYIT_TARIHI);
  // One positive amount is enough. An empty field reads as 0, so a row with no debit and a credit
  // of -50 is refused, while a credit of 50 passes.
  G->MesajBilgiExit(!(Borc > 0) && !(Alacak > 0),
                    G->_(QStringLiteral("Borç veya Alacak tutarından birini girmelisiniz.")), MTipi(), DBEditBORC);
  G->MesajBilgiExit(T == 5 && Alan(D, "KKARTI_DETAY")->AsString().isEmpty(),
                    G->_(QStringLiteral("Kredi Kartını Seçiniz!")), MTipi(), DBComboKKARTI_DETAY);
  G->MesajBilgiExit(T == 8 && Alan(D, "POS_DETAY")->AsString().isEmpty(), G->_(QStringLiteral("Posu Seçiniz!")),
                    MTipi(), DBComboPOS_DETAY);
  G->MesajBilgiExit(T == 2 && Alan(D, "BANKA_ADI")->AsString().trimmed().isEmpty(),
                    G->_(QStringLiteral("Banka Seçiniz!")), MTipi(), DBEditBANKA_ADI);
  G->MesajBilgiExit(T == 8 && Borc > 0, G->_(QStringLiteral("Lütfen \"Alacak\" tutarı giriniz!")), MTipi(),
                    DBEditALACAK);
  G->MesajBilgiExit(T == 5 && Alacak > 0, G->_(QStringLiteral("Lütfen \"Borç\" tutarı giriniz!")), MTipi(),
                    DBEditBORC);
  // 7.-10. Key, document number, the stay and the account by the stay's responsibility.
  TField *Kod = Alan(D, "BLKODU");
  // Only a row without a key draws one from the generator, so an edited row keeps its own. The key
  // has to precede the next step, which forms the document number from it.
  if (Kod->IsNull())
    Kod->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("CARIHR_GEN")));
  if (Alan(D, "EVRAK_NO")->AsString().trimmed().isEmpty())
    Alan(D, "EVRAK_NO")->SetAsString(MuhasebeKodlari::CariHrEvrakNo(Kod->AsLargeInt()));
  // Ties the row to the stay; HareketleriAc selects by this column, so without it the payment
  // would be missing from the list on the next opening.
  if (Alan(D, "BLRZNO")->IsNull())
    Alan(D, "BLRZNO")->SetAsLargeInt(FRez);
  // The account is chosen once, from the holder, the stay's responsible account, the type of
  // responsibility and the special code. A later edit keeps the account, even if the special code
  // is changed.
  if (Alan(D, "BLCRKODU")->IsNull())
    Alan(D, "BLCRKODU")->SetAsLargeInt(MuhasebeKodlari::SorumluCari(SahipCari(),
                                                                     Alan(Cari_Q, "BLMALISORUMLU")->AsLargeInt(),
                                                                     Alan(Cari_Q, "SORUMLULUK")->AsInteger(),
                                                                     Alan(D, "OZEL_KODU")->AsString()));
  // 11. The document number is no other movement's.
  D_Genel->CariHrEvrakNoKontrol(D, DBNavigator1);
  // 12. Commission, bank row and cash row.
  D_Genel->CariHrEnt_DsBeforePost(D);
}

void TK_OdemeF::RezKartiYenile() {
  // The stay card is open only some of the time. Its balance is refreshed in any case, but its
  // payment list is reloaded only if no row is being edited there, so that unfinished entry is not
  // disturbed.
  if (!K_RezKF)
    return;
  K_RezKF->Cari_QAfterScroll(K_RezKF->Odeme_Ds);
  if (K_RezKF->Odeme_Ds->Active() && !Duzenlemede(K_RezKF->Odeme_Ds))
    Dk()->DataSetYenile(K_RezKF->Odeme_Ds);
}

void TK_OdemeF::FormShow(TObject *) {
  // The date edit lies on this page, so the page has to be in front before the edit can become the
  // active control.
  PageControl1->SetActivePage(TabKayit);
  SetActiveControl(DBEditKAYIT_TARIHI);
  if (Dk())
    Dk()->KisayolAktarNavigator(ActionKS);
}

// The same question that CariBulExecute asks before changing the stay: the form stays open as long
// as the frame does not release the current row.
void TK_OdemeF::FormCloseQuery(TObject *, bool &CanClose) { CanClose = FKart->KapanabilirMi(); }

void TK_OdemeF::FormClose(TObject *, TCloseAction &Action) {
  TKayitKarti::Kapandi(Action);
  // Cleared at closing already, not just in the destructor, so that nobody reaches a closed card
  // through the pointer while the object still exists.
  if (K_OdemeF == this)
    K_OdemeF = nullptr;
}
