/*
 * Edits one bank with its accounts and, for the current account, its POS plans and credit cards.
 * FKart runs the bank's own insert, save and delete by the rules handed over in Olustur, while
 * AyrintiKurallari puts the bank into edit before a detail changes, so that details are saved or
 * cancelled with it. Loading runs from BankaAc over BankaAfterScroll to HesapAfterScroll, which
 * opens the plans and cards. Details left behind by a change of account are written early on the
 * open transaction, and FAraYazildi records that a cancel must roll them back.
 */
#include "misafira/accounting/K_BankaU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/accounting/BankaHesabiSecU.h"
#include "misafira/accounting/F_BankaBakiyeU.h"
#include "misafira/accounting/F_BankaHrkRaporuU.h"
#include "misafira/accounting/K_BankaHrkU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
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
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Messages.h"

#include <QApplication>
#include <QUrl>
#include <QSet>

using namespace KartKontrolleri;

TK_BankaF *K_BankaF = nullptr;

namespace {

TDkZenvaraGenelCmp *BkDk() { return gDkZenvaraGenel; }
std::uint16_t BkTipi() { return static_cast<std::uint16_t>(GenelMesajTipi); }
TField *BkAlan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }
bool BkDuzenlemede(TDataSet *D) { return D->Active() && (D->State() == dsEdit || D->State() == dsInsert); }
// A closed query counts as empty, but a row still being inserted counts as content, so the delete
// rules also stop at a half-entered detail.
bool BkBos(TDataSet *D) { return !D->Active() || (D->IsEmpty() && D->State() != dsInsert); }

// How many rows the statement counts (its parameters bound in order).
int BkSay(const QString &ASql, const QVariantList &AParams) {
  // Runs on the card's own connection and transaction, so the count includes rows HesapAfterScroll
  // has already written there without a commit. The statement needs the count in its first column
  // and one placeholder for each parameter.
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(ASql);
  for (int I = 0; I < AParams.size(); ++I)
    Q.Params().Items(I)->SetValue(AParams.at(I));
  Q.Open();
  return Q.Fields()[0]->AsInteger();
}

// The first name two rows of the query share (trimmed; empty when there is none): rows not
// yet saved are not in the database, so its check cannot see them.
QString BkCiftAd(TDataSet *D) {
  if (!D->Active() || D->IsEmpty())
    return QString();
  QSet<QString> Adlar;
  QString Cift;
  // The walk moves the query's cursor; the bookmark and the disabled controls keep the grid on the
  // user's row. Pending edits should be posted before the call, because leaving a row posts it.
  const TBookmark Yer = D->Bookmark();
  D->DisableControls();
  for (D->First(); !D->Eof() && Cift.isEmpty(); D->Next()) {
    // Names are compared after trimming but with their case: "Taksit 3" and " Taksit 3" clash,
    // "TAKSIT 3" is a different name.
    const QString Ad = BkAlan(D, "TANIMI")->AsString().trimmed();
    if (Adlar.contains(Ad))
      Cift = Ad;
    Adlar.insert(Ad);
  }
  D->SetBookmark(Yer);
  D->EnableControls();
  return Cift;
}

// AYazilir sets the editing option and the read-only flag together, since a grid takes input only
// when both agree. Headings are read as UTF-8 for their Turkish letters, field names as Latin-1.
TDKRXDBGrid *BkGrid(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource, bool AYazilir,
                    std::initializer_list<std::pair<const char *, const char *>> ASutunlar) {
  auto *G = new TDKRXDBGrid(AOwner);
  G->SetName(QString::fromLatin1(AName));
  G->SetParent(AParent);
  G->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | (AYazilir ? dgEditing : 0u));
  G->SetReadOnly(!AYazilir);
  G->SetDataSource(ASource);
  for (const auto &S : ASutunlar) {
    TColumn *C = G->Columns().Add();
    C->SetFieldName(QString::fromLatin1(S.first));
    C->Title().SetCaption(QString::fromUtf8(S.second));
    C->SetWidth(120);
  }
  return G;
}

// A detail's navigator: it steps through the rows its query holds.
TDkDBNavigator *BkGezgin(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource) {
  auto *N = new TDkDBNavigator(AOwner);
  N->SetName(QString::fromLatin1(AName));
  N->SetParent(AParent);
  N->SetAlign(alClient);
  N->SetVisibleButtons(NavBtn(nbFirst) | NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbLast) | NavBtn(nbInsert) |
                       NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel));
  N->SetDataSource(ASource);
  N->SetConfirmDelete(false); // the detail's own delete rule asks
  return N;
}

} // namespace

TK_BankaF::TK_BankaF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_BankaF"));
  SetCaption(QStringLiteral("Banka Kaydı"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(680);
  SetClientHeight(470);
  // Builds the queries, the controls and FKart, which the handlers set below use without a null
  // test.
  Olustur();
  BeginLoading();
  EndLoading();
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    // The requested key is taken over and reset at once, so that a later opening without a key
    // does not land on this bank again.
    const qint64 Kod = gKartBlKodu;
    gKartBlKodu = 0;
    BankaAc(Kod);
  });
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_BankaF::~TK_BankaF() {
  // A cell still being edited in a grid would be written when the form hides itself in the
  // base destructor, into datasets whose handlers belong to this (by then gone) card: the
  // grids let go of their data first.
  for (TDBGrid *G : findChildren<TDBGrid *>())
    G->SetDataSource(nullptr);
  if (K_BankaF == this)
    K_BankaF = nullptr;
}

// The order of the steps matters: the pages bind to the data sources, the rules refer to the
// queries, the navigators and the grids, and the closing BankaAfterScroll touches controls on
// several pages, so it can only come once all of them exist.
void TK_BankaF::Olustur() {
  // 1. The four queries.
  Banka_Ds = KartSorgusu(this, "Banka_Ds", QStringLiteral("SELECT * FROM BANKA_ADI WHERE BLKODU=:P1"));
  Hesap_Ds = KartSorgusu(this, "Hesap_Ds",
                         QStringLiteral("SELECT * FROM BANKA_HESAP WHERE BLBNKODU=:P1 ORDER BY KAPANIS_TARIHI, BLKODU"));
  // The parameter has to keep the name P1 here and in the cards' query: HesapAfterScroll reads it
  // back to learn which account the loaded rows belong to.
  Pos_Ds = KartSorgusu(this, "Pos_Ds", QStringLiteral("SELECT * FROM BANKA_POS_DETAY WHERE BLBNHSKODU=:P1 ORDER BY BLKODU"));
  KK_Ds = KartSorgusu(this, "KK_Ds", QStringLiteral("SELECT * FROM BANKA_KK_DETAY WHERE BLBNHSKODU=:P1 ORDER BY BLKODU"));
  const auto Kaynak = [this](const char *AAd, TDataSet *D) {
    auto *S = new TDataSource(this);
    S->SetName(QString::fromLatin1(AAd));
    S->SetDataSet(D);
    return S;
  };
  Banka_S = Kaynak("Banka_S", Banka_Ds);
  Hesap_S = Kaynak("Hesap_S", Hesap_Ds);
  Pos_S = Kaynak("Pos_S", Pos_Ds);
  KK_S = Kaynak("KK_S", KK_Ds);

  // 2. The actions.
  ActionKS = new TActionList(this);
  ActionKS->SetName(QStringLiteral("ActionKS"));
  BankaBul = Aksiyon(ActionKS, "BankaBul", QStringLiteral("Bul"), QStringLiteral("F5"), [this] { BankaBulExecute(); });
  BnHareketGirisi = Aksiyon(ActionKS, "BnHareketGirisi", QStringLiteral("Bn.Hr.Gr"), QStringLiteral("F6"),
                            [this] { BnHareketGirisiExecute(); });
  HareketRaporu = Aksiyon(ActionKS, "HareketRaporu", QStringLiteral("Bn.Hr.Rap"), QStringLiteral("F7"),
                          [this] { HareketRaporuAc(false); });
  LikitAkisi = Aksiyon(ActionKS, "LikitAkisi", QStringLiteral("Bn.Likit Ak"), QStringLiteral("F8"),
                       [this] { HareketRaporuAc(true); });
  // "Bn.Bky.Ls": the balances list through its menu item, on this bank and account.
  BakiyelerListesi = Aksiyon(ActionKS, "BakiyelerListesi", QStringLiteral("Bn.Bky.Ls"), QStringLiteral("F9"), [this] {
    if (!AnaF || !Banka_Ds->Active() || Banka_Ds->IsEmpty())
      return;
    // The values are copied before the menu item runs, so nothing that happens while the list
    // opens can change them. A bank without accounts gives an empty number, which also clears a
    // number left in the list's edit.
    const QString Adi = Banka_Ds->FieldByName(QStringLiteral("BANKA_ADI"))->AsString(),
                  Subesi = Banka_Ds->FieldByName(QStringLiteral("SUBESI"))->AsString(),
                  HesapNo = Hesap_Ds->Active() && !Hesap_Ds->IsEmpty()
                                ? Hesap_Ds->FieldByName(QStringLiteral("HESAP_NO"))->AsString()
                                : QString();
    AnaF->MenuItem(QStringLiteral("YBankaBakiyelerListesi1"))->Click();
    // The click may not have produced the form, so the pointer is tested only after it.
    if (!F_BankaBakiyeF)
      return;
    F_BankaBakiyeF->EditBANKA_ADI->SetText(Adi);
    F_BankaBakiyeF->EditSUBESI->SetText(Subesi);
    F_BankaBakiyeF->EditHESAP_NO->SetText(HesapNo);
    F_BankaBakiyeF->Filtrele();
  });
  Kapat = Aksiyon(ActionKS, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  // The card's shortcuts in the shortcut service's editor.
  Kisayollar = Aksiyon(ActionKS, "Kisayollar", QStringLiteral("Kısayollar"), QString(), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionKS);
  });
  // The tuple is unpacked by position: the seven names must stay in the order in which
  // KayitAksiyonlari returns its actions.
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionKS, DBNavigator1, false, QStringLiteral("PgUp"), QStringLiteral("PgDown"));

  // 3. Header, tool bar, the strip and the main navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Banka Kaydı"));
  PanelUst = Panel(this, this, "PanelUst", alTop, 56);
  int X = 8;
  // The five buttons start at 8, 102, 196, 290 and 384, and the last ends at 474. A sixth would
  // start at 478 and run into the shortcuts button at 486.
  for (TAction *A : {BankaBul, BnHareketGirisi, HareketRaporu, LikitAkisi, BakiyelerListesi}) {
    TButton *B = Buton(this, PanelUst, "", QString(), X, 4, 90);
    B->SetAction(A);
    X += 94;
  }
  Buton(this, PanelUst, "btnKapat", QString(), 580, 4, 90)->SetAction(Kapat);
  Buton(this, PanelUst, "btnKisayollar", QString(), 486, 4, 90)->SetAction(Kisayollar);
  LabelSerit = Etiket(this, PanelUst, QString(), 8, 34, 660);
  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, Banka_S, QStringLiteral("BANKA_ADI"), QStringLiteral("BLKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);

  // 4. The pages.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  const auto Sayfa = [this](const char *AAd, const QString &ABaslik) {
    auto *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AAd));
    T->SetCaption(ABaslik);
    T->SetPageControl(PageControl1);
    return T;
  };
  // Tabs appear in the order of creation, and FormShow counts on this page having index 0.
  TabGenel = Sayfa("TabGenel", QStringLiteral("Genel Bilgiler"));
  TabHesap = Sayfa("TabHesap", QStringLiteral("Alt Hesaplar"));
  TabPos = Sayfa("TabPos", QStringLiteral("Pos"));
  TabKK = Sayfa("TabKK", QStringLiteral("Kredi Kartı"));
  GenelSayfa(TabGenel);
  HesapSayfa(TabHesap);
  PosSayfa(TabPos);
  KKSayfa(TabKK);

  // 5. The bank on the frame: the details are saved with it.
  TKayitKarti::TKurallar K;
  K.BeforeInsert = [this](TDataSet *) { SetActiveControl(DBEditBANKA_ADI); };
  // A new bank takes its accounts at once (saved with it).
  K.AfterInsert = [this](TDataSet *) {
    // The key -1 is meant to find no account: the query only has to be open, so that accounts can
    // be entered before the bank has a key of its own. HesapAfterScroll then finds no account and
    // closes the plans and cards.
    BkDk()->DataSetAcInt(Hesap_Ds, {QVariant(-1)});
    HesapAfterScroll();
  };
  // Runs before the bank's row is written, and a failed check stops the save. The account leads
  // the list because plans and cards take their BLBNHSKODU from it.
  K.BeforePost = [this](TDataSet *D) {
    // The pending account, plan and card first, then the bank's own check and key.
    for (TDataSet *A : {static_cast<TDataSet *>(Hesap_Ds), static_cast<TDataSet *>(Pos_Ds),
                        static_cast<TDataSet *>(KK_Ds)})
      if (BkDuzenlemede(A))
        A->Post();
    // Two new plans called "Taksit 3" each pass the count in their own BeforePost, as neither is
    // stored yet; comparing the loaded rows with each other catches them here. The cards get the
    // same check.
    BkDk()->MesajBilgiExit(!BkCiftAd(Pos_Ds).isEmpty(), BkDk()->_(QStringLiteral("Bu Pos Tanımı daha önce kaydedilmiş.")),
                           BkTipi(), GridPos);
    BkDk()->MesajBilgiExit(!BkCiftAd(KK_Ds).isEmpty(),
                           BkDk()->_(QStringLiteral("Bu Kredi Kartı Tanımı daha önce kaydedilmiş.")), BkTipi(), GridKK);
    if (BkAlan(D, "BANKA_ADI")->AsString().trimmed().isEmpty()) {
      SetActiveControl(DBEditBANKA_ADI);
      BkDk()->MesajBilgiExit(true, BkDk()->_(QStringLiteral("Lütfen Banka Adını Giriniz")), BkTipi(), DBEditBANKA_ADI);
    }
    // Comes after the checks, so that a refused save does not draw a number for the bank. If an
    // account has already fetched the key, this call changes nothing.
    BankaKodu();
  };
  // Accounts are tested first because plans and cards hang on them; the other two queries only
  // hold the rows of the current account.
  K.Silinebilir = [this](TDataSet *) {
    TDkZenvaraGenelCmp *G = BkDk();
    G->MesajBilgiExit(!BkBos(Hesap_Ds),
                      G->_(QStringLiteral("Bu banka kaydına ait hesap kayıtları var!. Öncelikle hesap kayıtlarını silmelisiniz.")),
                      BkTipi(), DBNavigator1);
    G->MesajBilgiExit(!BkBos(Pos_Ds),
                      G->_(QStringLiteral("Bu banka kaydına ait pos tanımları var!. Öncelikle pos tanımlarını silmelisiniz.")),
                      BkTipi(), PosNavigator);
    G->MesajBilgiExit(!BkBos(KK_Ds),
                      G->_(QStringLiteral("Bu banka kaydına ait kredi kartı tanımları var!. Öncelikle kredi kartı "
                                          "tanımlarını silmelisiniz.")),
                      BkTipi(), KKNavigator);
  };
  K.Yenile = [this](TDataSet *) { BankaAfterScroll(); };
  // The rules are moved into the frame here, so K must be complete before this line and is not to
  // be used after it.
  FKart = std::make_unique<TKayitKarti>(this, Banka_Ds, DBNavigator1, QStringLiteral("BANKA"), QString(), std::move(K));
  // Lists the queries that are saved along with the bank, with the accounts ahead of the rows that
  // carry an account's key.
  FKart->Ayrintilar = {Hesap_Ds, Pos_Ds, KK_Ds};
  // Cancelling the bank cancels the pending details, also what was written of them before.
  Banka_Ds->BeforeCancel = [this](TDataSet *) {
    // The plans and cards before their account (whose cancel refreshes them).
    for (TDataSet *A : {static_cast<TDataSet *>(KK_Ds), static_cast<TDataSet *>(Pos_Ds),
                        static_cast<TDataSet *>(Hesap_Ds)})
      if (BkDuzenlemede(A))
        A->Cancel();
    // Rows written early have already left the queries' own buffers, so cancelling the datasets
    // cannot take them back; only a rollback of the transaction does.
    if (FAraYazildi)
      BkDk()->TrsRollBack(D_Genel->Ana_DB);
    FAraYazildi = false;
  };
  // Keeps the handler that is set at this point and runs it first, so this step has to follow the
  // creation of FKart. The flag falls only after that handler returns: if it throws, a later
  // cancel still rolls back.
  const auto Yazildi = Banka_Ds->AfterPost;
  Banka_Ds->AfterPost = [this, Yazildi](TDataSet *D) {
    Yazildi(D);
    FAraYazildi = false;
  };
  AyrintiKurallari();
  BankaAfterScroll();
  EnterIleIlerle(this);
}

// Lays the fields out in two columns. The left label of a row moves Y on and the right-hand fields
// reuse it, so the order of the calls is part of the layout: rows start at 8, 35, 62, 89 and so
// on.
void TK_BankaF::GenelSayfa(TTabSheet *P) {
  TDataSource *S = Banka_S;
  const int L1 = 8, E1 = 110, L2 = 340, E2 = 440, D = 27;
  int Y = 8;
  Etiket(this, P, QStringLiteral("Banka Adı"), L1, Y, 100);
  DBEditBANKA_ADI = DBEdit(this, P, "DBEditBANKA_ADI", S, "BANKA_ADI", E1, Y, 220);
  // Upper case with the ASCII folding; "-" is not part of a bank's name.
  DBEditBANKA_ADI->OnKeyPress = [](TObject *, QChar &Key) {
    if (Key == QLatin1Char('-'))
      Key = QChar();
    else if (Key.isPrint())
      Key = TDkGenelCmp::FUPEng(QString(Key)).at(0);
  };
  Etiket(this, P, QStringLiteral("Bilg.Kodu"), L2, Y, 96);
  // Read-only because the key comes from the generator in BankaKodu and the accounts, plans and
  // cards refer to it.
  DBEdit(this, P, "DBEditBLKODU", S, "BLKODU", E2, Y, 100)->SetReadOnly(true);
  Etiket(this, P, QStringLiteral("Şubesi"), L1, Y += D, 100);
  DBEditSUBESI = DBEdit(this, P, "DBEditSUBESI", S, "SUBESI", E1, Y, 220);
  Etiket(this, P, QStringLiteral("Şube Kodu"), L2, Y, 96);
  DBEdit(this, P, "DBEditBANKA_SUBEKODU", S, "BANKA_SUBEKODU", E2, Y, 200);
  Etiket(this, P, QStringLiteral("Yetkilisi"), L1, Y += D, 100);
  DBEdit(this, P, "DBEditYETKILISI", S, "YETKILISI", E1, Y, 220);
  Etiket(this, P, QStringLiteral("Vadesiz Hes.No"), L2, Y, 96);
  DBEdit(this, P, "DBEditHESAP_NO_B", S, "HESAP_NO", E2, Y, 200);
  Etiket(this, P, QStringLiteral("Telefon 1"), L1, Y += D, 100);
  DBEditTELEFON_1 = DBEdit(this, P, "DBEditTELEFON_1", S, "TELEFON_1", E1, Y, 150);
  Etiket(this, P, QStringLiteral("Telefon 2"), L2, Y, 96);
  DBEdit(this, P, "DBEditTELEFON_2", S, "TELEFON_2", E2, Y, 150);
  Etiket(this, P, QStringLiteral("Faks"), L1, Y += D, 100);
  DBEdit(this, P, "DBEditFAKS", S, "FAKS", E1, Y, 150);
  Etiket(this, P, QStringLiteral("E-Mail"), L2, Y, 96);
  DBEdit(this, P, "DBEditE_MAIL", S, "E_MAIL", E2, Y, 176);
  btnE_MAIL = Buton(this, P, "btnE_MAIL", QStringLiteral("..."), E2 + 178, Y, 22, 22);
  btnE_MAIL->OnClick = [this](TObject *) { MailGonder(); };
  Etiket(this, P, QStringLiteral("Web"), L1, Y += D, 100);
  DBEdit(this, P, "DBEditWEB", S, "WEB", E1, Y, 506);
  btnWEB = Buton(this, P, "btnWEB", QStringLiteral("..."), E1 + 508, Y, 22, 22);
  btnWEB->OnClick = [this](TObject *) { WebAc(); };
  Etiket(this, P, QStringLiteral("Adresi"), L1, Y += D, 100);
  auto *Adres = new TDBMemo(this);
  Adres->SetName(QStringLiteral("DBMemoADRESI"));
  Adres->SetParent(P);
  Adres->SetBounds(E1, Y, 530, 44);
  Adres->SetDataSource(S);
  Adres->SetDataField(QStringLiteral("ADRESI"));
  Adres->SetMaxLength(120);
  // The memo above is 44 high, so the usual step of 27 would put this row on top of it.
  Etiket(this, P, QStringLiteral("Not"), L1, Y += 50, 100);
  DBEdit(this, P, "DBEditNOT_1", S, "NOT_1", E1, Y, 530);
  DBEdit(this, P, "DBEditNOT_2", S, "NOT_2", E1, Y += D, 530);
}

void TK_BankaF::HesapSayfa(TTabSheet *P) {
  TDataSource *S = Hesap_S;
  const int L1 = 8, E1 = 130, L2 = 340, E2 = 460, D = 27;
  int Y = 8;
  Etiket(this, P, QStringLiteral("Hesap Tanımı"), L1, Y, 120);
  DBEditTANIMI = DBEdit(this, P, "DBEditTANIMI", S, "TANIMI", E1, Y, 200);
  Etiket(this, P, QStringLiteral("Alt Hesap No"), L2, Y, 116);
  DBEditHESAP_NO = DBEdit(this, P, "DBEditHESAP_NO", S, "HESAP_NO", E2, Y, 200);
  Etiket(this, P, QStringLiteral("Hesap Tipi"), L1, Y += D, 120);
  // The field stores "0" or "1" and the combo shows the words; BankaAfterScroll gives the grid's
  // column the same translation.
  DBComboVADELI = DBComboBox(this, P, "DBComboVADELI", S, "VADELI", {QStringLiteral("Vadesiz"), QStringLiteral("Vadeli")},
                             {QStringLiteral("0"), QStringLiteral("1")}, E1, Y, 200);
  Etiket(this, P, QStringLiteral("Opsiyon Kredi Limiti"), L2, Y, 116);
  DBEditKREDI_LIMITI = DBEdit(this, P, "DBEditKREDI_LIMITI", S, "KREDI_LIMITI", E2, Y, 120);
  Etiket(this, P, QStringLiteral("Açılış Tarihi"), L1, Y += D, 120);
  DBEdit(this, P, "DBEditACILIS_TARIHI", S, "ACILIS_TARIHI", E1, Y, 110);
  Etiket(this, P, QStringLiteral("Kapanış Tarihi"), L2, Y, 116);
  DBEdit(this, P, "DBEditKAPANIS_TARIHI", S, "KAPANIS_TARIHI", E2, Y, 110);
  Etiket(this, P, QStringLiteral("(Kapanış tarihi girilirse pasif olarak kabul edilir.)"), L2, Y += D, 320);
  // These two flags decide whether the Pos and card pages are shown. HesapAfterScroll evaluates
  // them after a post, scroll, cancel or delete, so a tick takes effect on the pages once the
  // account is posted.
  DBCheckPOS_KULLAN = DBCheckBox(this, P, "DBCheckPOS_KULLAN", S, "POS_KULLAN", QStringLiteral("Pos Kullan"), E1, Y, 100);
  DBCheckKK_KULLAN = DBCheckBox(this, P, "DBCheckKK_KULLAN", S, "KK_KULLAN", QStringLiteral("KK Kullan"), E1 + 110, Y, 100);
  auto *N = Panel(this, P, "PanelHesapNav", alNone, 28);
  N->SetBounds(L1, Y += D + 4, 300, 28);
  HesapNavigator = BkGezgin(this, N, "HesapNavigator", S);
  // Read-only: the grid serves to choose the account, and its values are changed in the edits
  // above, which follow the current row.
  GridHesap = BkGrid(this, P, "GridHesap", S, false,
                     {{"TANIMI", "Hesap Tanımı"}, {"HESAP_NO", "Alt Hesap No"}, {"VADELI", "Hesap Tipi"}});
  GridHesap->SetBounds(L1, Y += 34, 650, 130);
}

void TK_BankaF::PosSayfa(TTabSheet *P) {
  auto *N = Panel(this, P, "PanelPosNav", alTop, 28);
  PosNavigator = BkGezgin(this, N, "PosNavigator", Pos_S);
  auto *A = Panel(this, P, "PanelPosBilgi", alBottom, 58);
  Etiket(this, A, QStringLiteral("Aylara gore, farklı provizyon oranı belirleyebilirsiniz veya farklı pos tanımları "
                                 "yapabilirsiniz."),
         8, 4, 640);
  Etiket(this, A, QStringLiteral("3 Aylık Taksit  - %9  - 3 Gün"), 8, 22, 300);
  Etiket(this, A, QStringLiteral("6 Aylık Taksit  - %18 - 3 Gün"), 8, 38, 300);
  // Plans have no separate edits, so the grid itself is writable and the checks in
  // Pos_Ds->BeforePost put the user back on it.
  GridPos = BkGrid(this, P, "GridPos", Pos_S, true,
                   {{"TANIMI", "Pos Tanımı"}, {"TAKSIT_SAYISI", "Taksit Sayısı"}, {"VADEORANI", "Prvz.Oranı"},
                    {"VADE_GUNU", "Vade Günü"}});
  GridPos->SetAlign(alClient);
}

void TK_BankaF::KKSayfa(TTabSheet *P) {
  auto *N = Panel(this, P, "PanelKKNav", alTop, 28);
  KKNavigator = BkGezgin(this, N, "KKNavigator", KK_S);
  // EK_BILGI is free additional information; the card never asks for a security code.
  GridKK = BkGrid(this, P, "GridKK", KK_S, true,
                  {{"TANIMI", "Tanımı"}, {"KK_NO", "Kredi Kart No"}, {"HESKES_GUNU", "Hesap Kesim Günü"},
                   {"SONODM_GUNU", "Son Ödeme Günü"}, {"EK_BILGI", "Ek Bilgi"}});
  GridKK->SetAlign(alClient);
}

// Returns the bank's key and draws one if it has none. A new bank's first account may get here
// before the bank is posted: if it draws 41, the bank's own BeforePost finds 41 and keeps it, so
// both rows match. Storing a key needs the bank in edit or insert, which BankaDuzenle has seen to
// before a detail changes.
qint64 TK_BankaF::BankaKodu() {
  TField *K = BkAlan(Banka_Ds, "BLKODU");
  if (K->IsNull() || K->AsLargeInt() <= 0)
    K->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("BANKA_ADI_GEN")));
  return K->AsLargeInt();
}

// An account still being inserted yields 0 like a missing one, so plans and cards can be attached
// only after their account is posted.
qint64 TK_BankaF::HesapKodu() const {
  return Hesap_Ds->Active() && !Hesap_Ds->IsEmpty() && Hesap_Ds->State() != dsInsert
             ? BkAlan(Hesap_Ds, "BLKODU")->AsLargeInt()
             : 0;
}

// Puts the bank into edit before a detail changes, since saving and cancelling the details hangs
// on the bank's own post and cancel. Without a bank it aborts silently, which also stops the
// insert, edit or delete that called it. A bank already in edit or insert stays as it is.
void TK_BankaF::BankaDuzenle() {
  if (!Banka_Ds->Active() || (Banka_Ds->IsEmpty() && Banka_Ds->State() != dsInsert))
    Abort();
  if (Banka_Ds->State() == dsBrowse)
    Banka_Ds->Edit();
}

// Sets the event rules of the three detail queries. They share a pattern: check first, ask second,
// and only then put the bank into edit, so that a refused delete leaves the card unchanged.
void TK_BankaF::AyrintiKurallari() {
  TDkZenvaraGenelCmp *G = BkDk();
  // The second button is the default, so a hasty Enter does not delete. With gOnaySor off the
  // question is skipped, but the checks that run before it still apply.
  const auto Soru = [G]() {
    if (gOnaySor && G->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
      Abort();
  };
  // 1. Accounts.
  Hesap_Ds->BeforeInsert = [this](TDataSet *) { BankaDuzenle(); };
  Hesap_Ds->BeforeEdit = [this](TDataSet *) { BankaDuzenle(); };
  // Both use flags start at "0", which keeps the Pos and card pages hidden until the account is
  // marked for them.
  Hesap_Ds->AfterInsert = [G](TDataSet *D) {
    BkAlan(D, "VADELI")->SetAsString(QStringLiteral("0"));
    BkAlan(D, "ACILIS_TARIHI")->SetAsDateTime(G->ServerDate);
    BkAlan(D, "POS_KULLAN")->SetAsString(QStringLiteral("0"));
    BkAlan(D, "KK_KULLAN")->SetAsString(QStringLiteral("0"));
    BkAlan(D, "KAYDEDEN")->SetAsString(G->LoginUserName);
  };
  Hesap_Ds->AfterEdit = [G](TDataSet *D) {
    BkAlan(D, "DEGISTIREN")->SetAsString(G->LoginUserName);
    BkAlan(D, "DEGISTIRME_TARIHI")->SetAsDateTime(G->ServerDate);
  };
  // A missing name is refused outright, while a missing account number only needs a confirmation,
  // with the refusing answer as the default.
  Hesap_Ds->BeforePost = [this, G](TDataSet *D) {
    G->MesajBilgiExit(BkAlan(D, "TANIMI")->AsString().trimmed().isEmpty(),
                      G->_(QStringLiteral("Lütfen Hesap Tanımını giriniz.")), BkTipi(), DBEditTANIMI);
    if (BkAlan(D, "HESAP_NO")->AsString().trimmed().isEmpty() &&
        G->MesajYESNO(G->_(QStringLiteral("Hesap Numarası girilmemiş!.\r\nDevam etmek istiyor musunuz ?")),
                      MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
      Abort();
    // Keys are filled only where they are null: an edited account keeps its key, and with it the
    // movements, plans and cards that refer to it.
    if (BkAlan(D, "BLKODU")->IsNull())
      BkAlan(D, "BLKODU")->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("BANKA_HESAP_GEN")));
    if (BkAlan(D, "BLBNKODU")->IsNull())
      BkAlan(D, "BLBNKODU")->SetAsLargeInt(BankaKodu());
  };
  // These events can follow each other closely for the same account; the repeats cost little
  // because HesapAfterScroll skips a query that already holds that account's rows.
  Hesap_Ds->AfterPost = [this](TDataSet *) { HesapAfterScroll(); };
  Hesap_Ds->AfterScroll = [this](TDataSet *) { HesapAfterScroll(); };
  Hesap_Ds->AfterCancel = [this](TDataSet *) { HesapAfterScroll(); };
  Hesap_Ds->BeforeDelete = [this, G, Soru](TDataSet *D) {
    G->MesajBilgiExit(!BkBos(Pos_Ds),
                      G->_(QStringLiteral("Bu banka hesabına ait pos tanımları var!. Öncelikle pos tanımlarını silmelisiniz.")),
                      BkTipi(), HesapNavigator);
    G->MesajBilgiExit(!BkBos(KK_Ds),
                      G->_(QStringLiteral("Bu banka hesabına ait kredi kartı tanımları var!. Öncelikle kredi kartı "
                                          "tanımlarını silmelisiniz.")),
                      BkTipi(), HesapNavigator);
    // Movements are not loaded in the card, so they are counted in the database by the account's
    // key.
    G->MesajBilgiExit(BkSay(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLHSKODU=?"),
                            {QVariant(static_cast<qlonglong>(BkAlan(D, "BLKODU")->AsLargeInt()))}) > 0,
                      G->_(QStringLiteral("Bu hesaba ait hareketler var. Öncelikle hareketleri silmelisiniz.")), BkTipi(),
                      DBNavigator1);
    Soru();
    BankaDuzenle();
  };
  Hesap_Ds->AfterDelete = [this](TDataSet *) { HesapAfterScroll(); };

  // 2. POS plans and cards: their names are unique over every bank and account.
  for (TDkAdQuery *Q : {Pos_Ds, KK_Ds}) {
    // A plan or card needs a posted account to belong to; without one the insert ends here without
    // a message.
    Q->BeforeInsert = [this](TDataSet *) {
      if (HesapKodu() <= 0)
        Abort();
      BankaDuzenle();
    };
    Q->BeforeEdit = [this](TDataSet *) { BankaDuzenle(); };
  }
  // Gives a new plan or card its own key and the keys of its bank and account, and leaves existing
  // ones alone. The callers run it after their checks, so a refused row draws no number.
  const auto Baglar = [this](TDataSet *D, const char *AGenerator) {
    if (BkAlan(D, "BLKODU")->IsNull())
      BkAlan(D, "BLKODU")->SetAsLargeInt(D_Genel->IslemKodu(QString::fromLatin1(AGenerator)));
    if (BkAlan(D, "BLBNKODU")->IsNull())
      BkAlan(D, "BLBNKODU")->SetAsLargeInt(BankaKodu());
    if (BkAlan(D, "BLBNHSKODU")->IsNull())
      BkAlan(D, "BLBNHSKODU")->SetAsLargeInt(HesapKodu());
  };
  Pos_Ds->BeforePost = [this, G, Baglar](TDataSet *D) {
    const QString Ad = BkAlan(D, "TANIMI")->AsString().trimmed();
    G->MesajBilgiExit(Ad.isEmpty(), G->_(QStringLiteral("Eksik bilgi Pos Tanımı")), BkTipi(), GridPos);
    // An empty field reads as 0 and is refused together with a zero or negative value.
    G->MesajBilgiExit(BkAlan(D, "VADE_GUNU")->AsInteger() < 1, G->_(QStringLiteral("Eksik bilgi Vade Gunu")), BkTipi(),
                      GridPos);
    // The row's own key is left out so that saving a plan under its unchanged name passes: plan 12
    // is compared with all others but itself. A new row's key is still null, reads as 0 and
    // excludes nothing.
    G->MesajBilgiExit(BkSay(QStringLiteral("SELECT COUNT(*) FROM BANKA_POS_DETAY WHERE TANIMI=? AND BLKODU<>?"),
                            {Ad, QVariant(static_cast<qlonglong>(BkAlan(D, "BLKODU")->AsLargeInt()))}) > 0,
                      G->_(QStringLiteral("Bu Pos Tanımı daha önce kaydedilmiş.")), BkTipi(), GridPos);
    Baglar(D, "BANKA_POS_DETAY_GEN");
  };
  // Follows the plan's checks, with the statement day, the payment day and the card number
  // required as well. The name is compared with the cards of every bank, not just those loaded
  // here.
  KK_Ds->BeforePost = [this, G, Baglar](TDataSet *D) {
    const QString Ad = BkAlan(D, "TANIMI")->AsString().trimmed();
    G->MesajBilgiExit(Ad.isEmpty(), G->_(QStringLiteral("Eksik bilgi Kredi Kartı Tanımı")), BkTipi(), GridKK);
    G->MesajBilgiExit(BkAlan(D, "HESKES_GUNU")->AsInteger() < 1, G->_(QStringLiteral("Eksik bilgi Hesap Kesim Günü")),
                      BkTipi(), GridKK);
    G->MesajBilgiExit(BkAlan(D, "SONODM_GUNU")->AsInteger() < 1, G->_(QStringLiteral("Eksik bilgi Son Ödeme Günü")),
                      BkTipi(), GridKK);
    G->MesajBilgiExit(BkAlan(D, "KK_NO")->AsString().trimmed().isEmpty(), G->_(QStringLiteral("Eksik bilgi Kredi Kart No")),
                      BkTipi(), GridKK);
    G->MesajBilgiExit(BkSay(QStringLiteral("SELECT COUNT(*) FROM BANKA_KK_DETAY WHERE TANIMI=? AND BLKODU<>?"),
                            {Ad, QVariant(static_cast<qlonglong>(BkAlan(D, "BLKODU")->AsLargeInt()))}) > 0,
                      G->_(QStringLiteral("Bu Kredi Kartı Tanımı daha önce kaydedilmiş.")), BkTipi(), GridKK);
    Baglar(D, "BANKA_KK_DETAY_GEN");
  };
  // Movements refer to a plan by its name, not by its key, so the name is what is counted.
  Pos_Ds->BeforeDelete = [this, G, Soru](TDataSet *D) {
    G->MesajBilgiExit(BkSay(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE POS_TANIMI=?"),
                            {BkAlan(D, "TANIMI")->AsString()}) > 0,
                      G->_(QStringLiteral("Bu pos tanımına ait hareketler var. Öncelikle hareketleri silmelisiniz.")),
                      BkTipi(), PosNavigator);
    Soru();
    BankaDuzenle();
  };
  // Card use is looked up by name too, but in CARIHR rather than in the bank movements.
  KK_Ds->BeforeDelete = [this, G, Soru](TDataSet *D) {
    G->MesajBilgiExit(BkSay(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE KKARTI_DETAY=?"),
                            {BkAlan(D, "TANIMI")->AsString()}) > 0,
                      G->_(QStringLiteral("Bu kredi kartı tanımına ait hareketler var. Öncelikle hareketleri silmelisiniz.")),
                      BkTipi(), KKNavigator);
    Soru();
    BankaDuzenle();
  };
}

// A key that finds no row, such as 0, leaves the query open and empty; BankaAfterScroll then
// closes the details and clears the strip.
void TK_BankaF::BankaAc(qint64 ABlKodu) {
  BkDk()->DataSetAcInt(Banka_Ds, {QVariant(static_cast<qlonglong>(ABlKodu))});
  BankaAfterScroll();
}

void TK_BankaF::BankaAfterScroll() {
  // 1. A stored bank's name is not changed here.
  const bool Bos = !Banka_Ds->Active() || (Banka_Ds->IsEmpty() && Banka_Ds->State() != dsInsert);
  // With no bank loaded the edit stays enabled, which lets FormShow and the insert rule put the
  // focus there.
  DBEditBANKA_ADI->SetEnabled(Bos || Banka_Ds->State() == dsInsert);
  LabelSerit->SetCaption(Bos ? QString()
                             : QStringList{BkAlan(Banka_Ds, "BANKA_ADI")->AsString(),
                                           BkAlan(Banka_Ds, "SUBESI")->AsString(),
                                           BkAlan(Banka_Ds, "TELEFON_1")->AsString()}
                                   .join(QStringLiteral(" - ")));
  // 2. Its accounts.
  const qint64 Kod = Bos ? 0 : BkAlan(Banka_Ds, "BLKODU")->AsLargeInt();
  // No key means either no bank or a new one. The new bank keeps its accounts query, which the
  // insert rule has just opened for entry; in the other case all three detail queries are closed
  // so that no rows of the previous bank remain.
  if (Kod <= 0) {
    if (Banka_Ds->State() != dsInsert)
      for (TDkAdQuery *Q : {Hesap_Ds, Pos_Ds, KK_Ds})
        Q->Close();
    HesapAfterScroll();
    return;
  }
  // Reloading the accounts while the bank is in edit would drop account changes that are not saved
  // yet.
  if (Banka_Ds->State() != dsBrowse)
    return;
  BkDk()->DataSetAcInt(Hesap_Ds, {QVariant(static_cast<qlonglong>(Kod))});
  // Set after the query is opened, when its fields exist. DisplayText is false when the raw value
  // is wanted for editing, so the words replace "0" and "1" only on display.
  if (TField *F = Hesap_Ds->FindField(QStringLiteral("VADELI")))
    F->OnGetText = [](TField *Sender, QString &Text, bool DisplayText) {
      Text = Sender->AsString();
      if (DisplayText)
        Text = Text == QLatin1String("0") ? QStringLiteral("Vadesiz") : QStringLiteral("Vadeli");
    };
  HesapAfterScroll();
}

// Brings the name edit, the two tabs and the plan and card queries in line with the current
// account. It also runs while no account is open, so the flags are read only when Acik holds.
void TK_BankaF::HesapAfterScroll() {
  const bool Acik = Hesap_Ds->Active() && (!Hesap_Ds->IsEmpty() || Hesap_Ds->State() == dsInsert);
  // A stored account's name is locked like a stored bank's; it can be typed while the account is
  // new.
  DBEditTANIMI->SetEnabled(!Acik || Hesap_Ds->State() == dsInsert);
  TabPos->SetTabVisible(Acik && BkAlan(Hesap_Ds, "POS_KULLAN")->AsString() == QLatin1String("1"));
  TabKK->SetTabVisible(Acik && BkAlan(Hesap_Ds, "KK_KULLAN")->AsString() == QLatin1String("1"));
  const qint64 Kod = HesapKodu();
  // Skipping a query that already holds this account is more than a saving: a reload would throw
  // away its plans or cards that still wait for the bank's save. For an account without a key, Kod
  // is 0 and the query is closed.
  for (TDkAdQuery *Q : {Pos_Ds, KK_Ds}) {
    // The plans and cards shown are this account's already.
    if (Kod > 0 && Q->Active() && Q->ParamByName(QStringLiteral("P1"))->AsLargeInt() == Kod)
      continue;
    if (BkDuzenlemede(Q))
      Q->Post();
    // What another account's plans or cards hold waits on the transaction for the bank's save.
    if (Q->Active() && Q->UpdatesPending()) {
      // Has to happen before the query is opened on the next account. Going from account 7 to 9
      // with plans of 7 pending, these are written first and then P1 becomes 9; the flag makes a
      // later cancel of the bank undo them.
      BkDk()->TrsCommitA(D_Genel->Ana_DB, {Q}, {}, false, false);
      FAraYazildi = true;
    }
    if (Kod > 0)
      BkDk()->DataSetAcInt(Q, {QVariant(static_cast<qlonglong>(Kod))});
    else
      Q->Close();
  }
}

void TK_BankaF::BankaBulExecute() {
  // Loading another bank replaces the rows on the card, so pending changes must be saved or
  // cancelled first.
  if (FKart->Duzenleniyor()) {
    BkDk()->MesajBilgi(BkDk()->_(QStringLiteral("Öncelikle kaydı tamamlayınız.")), BkTipi(), DBNavigator1);
    return;
  }
  const BankaHesabiSec::THesap H = BankaHesabiSec::Sec();
  if (H.Hesap <= 0)
    return;
  BankaAc(H.Banka);
  // Moving to the chosen account triggers AfterScroll, which loads its plans and cards. The
  // accounts are closed if the bank was not found, hence the test.
  if (Hesap_Ds->Active())
    Hesap_Ds->Locate(QStringLiteral("BLKODU"), Variant(static_cast<qlonglong>(H.Hesap)));
}

void TK_BankaF::HareketRaporuAc(bool ALikit) {
  if (!AnaF || !Banka_Ds->Active() || Banka_Ds->IsEmpty())
    return;
  const QString Adi = Banka_Ds->FieldByName(QStringLiteral("BANKA_ADI"))->AsString(),
                Subesi = Banka_Ds->FieldByName(QStringLiteral("SUBESI"))->AsString(),
                HesapNo = Hesap_Ds->Active() && !Hesap_Ds->IsEmpty()
                              ? Hesap_Ds->FieldByName(QStringLiteral("HESAP_NO"))->AsString()
                              : QString();
  // The report in its mode through the main form's handler, then on this bank and account.
  if (ALikit)
    AnaF->YBankaLikitAkisi1Click(this);
  else
    AnaF->YBankaHareketRaporu1Click(this);
  // The report is filled only once it has finished loading. Handling events can also close it, so
  // the pointer is tested again on each turn and once more after the loop.
  while (F_BankaHrkRaporuF && !F_BankaHrkRaporuF->FormLoaded)
    QApplication::processEvents();
  if (!F_BankaHrkRaporuF)
    return;
  // The filter values go in first, because Filtrele is what applies them.
  F_BankaHrkRaporuF->BankaBilgiAktar(Adi, Subesi, QString(), HesapNo);
  F_BankaHrkRaporuF->Filtrele();
}

void TK_BankaF::BnHareketGirisiExecute() {
  // Read before the other form opens; 0 is passed on when there is no posted account.
  const qint64 Hesap = HesapKodu();
  Genel::FormAc(K_BankaHrkF);
  // Waits for the form to load before handing over the account. The message is posted, not sent,
  // so the form handles it in its own turn after this method has returned.
  while (K_BankaHrkF && !K_BankaHrkF->FormLoaded)
    QApplication::processEvents();
  if (K_BankaHrkF)
    PostMessage(K_BankaHrkF->Handle(), WM_YENIKAYIT, static_cast<WPARAM>(Hesap));
}

void TK_BankaF::MailGonder() {
  // What is being typed in the edit counts.
  if (Banka_Ds->State() == dsEdit || Banka_Ds->State() == dsInsert)
    Banka_Ds->UpdateRecord();
  // A closed query gives an empty address, so having no bank ends in the same message as having no
  // address.
  const QString Adres = Banka_Ds->Active() ? Banka_Ds->FieldByName(QStringLiteral("E_MAIL"))->AsString().trimmed() : QString();
  if (Adres.isEmpty()) {
    if (BkDk())
      BkDk()->MesajBilgi(BkDk()->_(QStringLiteral("Lütfen E-Mail adresini giriniz")), BkTipi(), btnE_MAIL);
    return;
  }
  TDkGenelCmp::MailTo(Adres);
}

void TK_BankaF::WebAc() {
  if (Banka_Ds->State() == dsEdit || Banka_Ds->State() == dsInsert)
    Banka_Ds->UpdateRecord();
  const QString Adres = Banka_Ds->Active() ? Banka_Ds->FieldByName(QStringLiteral("WEB"))->AsString().trimmed() : QString();
  if (Adres.isEmpty()) {
    if (BkDk())
      BkDk()->MesajBilgi(BkDk()->_(QStringLiteral("Lütfen WEB Adresini giriniz.")), BkTipi(), btnWEB);
    return;
  }
  // Only a web page: the address is what someone typed into the card.
  const QUrl Url = QUrl::fromUserInput(Adres);
  // fromUserInput completes a bare host name with http, so such an entry still opens. A local path
  // or another scheme also parses, but fails this test and nothing happens.
  if (Url.scheme() == QStringLiteral("http") || Url.scheme() == QStringLiteral("https"))
    TDkGenelCmp::WebTo(Url.toString());
}

void TK_BankaF::FormShow(TObject *) {
  // The first page has to be active before the focus is set, since the name edit sits on it and a
  // control on a hidden page cannot take the focus.
  PageControl1->SetActivePageIndex(0);
  SetActiveControl(DBEditBANKA_ADI);
  if (BkDk())
    BkDk()->KisayolAktarNavigator(ActionKS);
}

void TK_BankaF::FormCloseQuery(TObject *, bool &CanClose) { CanClose = FKart->KapanabilirMi(); }

void TK_BankaF::FormClose(TObject *, TCloseAction &Action) {
  Banka_Ds->Close();
  TKayitKarti::Kapandi(Action);
  // Cleared at closing, so that code testing K_BankaF no longer finds a closed card; the
  // destructor repeats the test for a card destroyed without being closed.
  if (K_BankaF == this)
    K_BankaF = nullptr;
}
