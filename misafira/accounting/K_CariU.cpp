/*
 * Builds and runs the edit card of one current account, a CARI row held in Cari_Ds. CariKartAc
 * loads the row by key and ends in Yenile, which brings the labels, enabled states, balance and
 * picture in line with it. Saving and deleting go through the record frame FKart, which is handed
 * the card's rules for defaults, checks, refusal and logging. Pictures live in a second database
 * with its own transaction, so they are committed apart from the account. The card can also copy
 * its account into a guest record; that writes past Cari_Ds, so the card is reloaded afterwards.
 */
#include "misafira/accounting/K_CariU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/attach/DkFotoCekU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/StdCtrls.h"

#include "platform/rtl/SysUtils.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

using namespace KartKontrolleri;

// FormClose and the destructor both set this back to null, and both first test that it still
// points at the form concerned, so the pointer to a newer card is not wiped by an older one going
// away.
TK_CariF *K_CariF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }
std::uint16_t Tip() { return static_cast<std::uint16_t>(GenelMesajTipi); }
// The message type for notices that name no control; the calls that point the user at a field or
// button pass Tip() instead.
const std::uint16_t Kutu = 1;

// The name is converted from Latin-1, so column names have to be given in plain ASCII. The Turkish
// letters of the captions must not find their way in here.
TField *Alan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }
QString Metin(TDataSet *D, const char *AAd) { return Alan(D, AAd)->AsString(); }

// A query on the hotel database's transaction with its parameters in order (:P1, :P2 ...).
std::unique_ptr<TDkAdQuery> Sorgu(const QString &ASql, const QVariantList &AParams = {}) {
  // The first value goes to :P1, the second to :P2, so the list has to follow the numbering in the
  // SQL text. A value is bound as a number only when its QVariant holds a 64-bit integer; a plain
  // int would be bound as text, which is why callers cast keys to qlonglong. The query is returned
  // open and belongs to the caller.
  auto Q = std::make_unique<TDkAdQuery>(nullptr);
  Q->SetConnection(D_Genel->Ana_DB);
  Q->SetTransaction(D_Genel->Ana_TR);
  Q->SQL()->SetText(ASql);
  for (int I = 0; I < AParams.size(); ++I) {
    TParam *P = Q->ParamByName(QStringLiteral("P%1").arg(I + 1));
    if (AParams[I].typeId() == QMetaType::LongLong)
      P->SetAsLargeInt(AParams[I].toLongLong());
    else
      P->SetAsString(AParams[I].toString());
  }
  Q->Open();
  return Q;
}

// The settings of the company's e-documents.
bool EFaturaKullan() {
  // The settings dataset is opened on first use and left open, so later calls read the row it
  // already holds instead of asking the database again.
  if (!D_Genel->Ayar_Ds->Active())
    D_Genel->Ayar_Ds->Open();
  return D_Genel->Ayar_Ds->FieldByName(QStringLiteral("EFATURA_KULLAN"))->AsInteger() == 1;
}
bool EArsivKullan() {
  if (!D_Genel->Ayar_Ds->Active())
    D_Genel->Ayar_Ds->Open();
  return D_Genel->Ayar_Ds->FieldByName(QStringLiteral("EARSIV_KULLAN"))->AsInteger() == 1;
}
// A column of the single EFATURA_AYAR row (0 without one).
int EFaturaAyari(const char *AKolon) {
  // The column name is put into the SQL text because a parameter can stand for a value but not for
  // a column. Callers therefore pass fixed names from the code, not user input.
  auto Q = Sorgu(QStringLiteral("SELECT FIRST 1 %1 FROM EFATURA_AYAR").arg(QString::fromLatin1(AKolon)));
  return Q->IsEmpty() ? 0 : Q->Fields()[0]->AsInteger();
}
// The length is compared first, so a wrong length is refused without parsing. The lengths asked
// for here, 10 and 11, stay well inside the 19 digits of a 64-bit integer, so a number of the
// right length can't fail through overflow.
bool SayisalMi(const QString &AMetin, int AUzunluk) {
  if (AMetin.size() != AUzunluk)
    return false;
  bool Tamam = false;
  AMetin.toLongLong(&Tamam);
  return Tamam;
}

} // namespace

// Olustur comes before the message handlers and form events are attached, because these use the
// datasets, controls and the frame it creates.
TK_CariF::TK_CariF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_CariF"));
  SetCaption(QStringLiteral("Cari Kayıt"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(760);
  SetClientHeight(660);
  Olustur();
  BeginLoading();
  EndLoading();
  // The groups are filled before the card is opened with key 0, so the combo has its list when the
  // record state is shown. The other message, below, refills the groups alone and leaves the
  // loaded account as it is.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    GrupDoldur();
    CariKartAc(nullptr, nullptr, 0);
  });
  SetMessageHandler(WM_BIRIMLERIYENILE, [this](TMessage &) { GrupDoldur(); });
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_CariF::~TK_CariF() {
  // The access object dies with this form and its callback holds this, so the global pointer must
  // not outlive it. It is cleared only while it is still this card's, since another card may have
  // registered its own.
  if (gCariKarti == FErisim.get())
    gCariKarti = nullptr;
  if (K_CariF == this)
    K_CariF = nullptr;
}

// Creates everything in dependency order: dataset and data source first, because the bound
// controls need them, then actions, bars, navigator and pages, and last the record frame, which
// takes the dataset and the navigator. A control used by a rule or a handler has to exist before
// that rule can run.
void TK_CariF::Olustur() {
  // 1. The account.
  Cari_Ds = KartSorgusu(this, "Cari_Ds", QStringLiteral("SELECT * FROM CARI WHERE BLKODU=:P1"));
  Cari_S = new TDataSource(this);
  Cari_S->SetName(QStringLiteral("Cari_S"));
  Cari_S->SetDataSet(Cari_Ds);

  // 2. The actions.
  ActionKS = new TActionList(this);
  ActionKS->SetName(QStringLiteral("ActionKS"));
  CariAra = Aksiyon(ActionKS, "CariAra", QStringLiteral("Cari Ara"), QStringLiteral("F5"), [this] { CariAraExecute(); });
  MisafirKaydet = Aksiyon(ActionKS, "MisafirKaydet", QStringLiteral("Misafire Kaydet"), QStringLiteral("F10"),
                          [this] { MisafirKaydetExecute(); });
  MisafirKaydet->SetHint(QStringLiteral("Cariyi Misafire Kaydet"));
  Kapat = Aksiyon(ActionKS, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionKS, DBNavigator1, false, QStringLiteral("PgUp"), QStringLiteral("PgDown"));

  // 3. Header, tool bar, the bar of the key and the names, the navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Cari Kayıt"));
  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  btnCariAra = Buton(this, PanelButon, "btnCariAra", QString(), 8, 5, 100);
  btnCariAra->SetAction(CariAra);
  btnMisafirKaydet = Buton(this, PanelButon, "btnMisafirKaydet", QString(), 112, 5, 120);
  btnMisafirKaydet->SetAction(MisafirKaydet);
  btnMisafirKaydet->SetShowHint(true);
  btnKodDegistir = Buton(this, PanelButon, "btnKodDegistir", QStringLiteral("Cari Kodu Değiştir"), 236, 5, 130);
  btnKodDegistir->OnClick = [this](TObject *) { KodDegistirExecute(); };
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 652, 5, 100);
  btnKapat->SetAction(Kapat);

  PanelBilgi = Panel(this, this, "PanelBilgi", alTop, 28);
  Etiket(this, PanelBilgi, QStringLiteral("Bilg.Kodu"), 8, 3, 60);
  LabelBLKODU = Etiket(this, PanelBilgi, QString(), 70, 3, 80);
  LabelUNVANI = Etiket(this, PanelBilgi, QString(), 156, 3, 330);
  LabelADI_SOYADI = Etiket(this, PanelBilgi, QString(), 492, 3, 260);
  QFont Kalin = LabelUNVANI->font();
  Kalin.setBold(true);
  LabelUNVANI->setFont(Kalin);
  LabelADI_SOYADI->setFont(Kalin);

  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, Cari_S, QStringLiteral("CARI"), QStringLiteral("BLKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);

  // 4. The pages.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  auto Sayfa = [this](const char *AAd, const QString &ABaslik) {
    auto *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AAd));
    T->SetCaption(ABaslik);
    T->SetPageControl(PageControl1);
    return T;
  };
  TabGenel = Sayfa("TabGenel", QStringLiteral("Genel Bilgiler"));
  TabTicari = Sayfa("TabTicari", QStringLiteral("Ticari Bilgileri"));
  TabNufus = Sayfa("TabNufus", QStringLiteral("Nüfus Bilgileri"));
  TabBakiye = Sayfa("TabBakiye", QStringLiteral("Bakiye Bilgileri"));
  GenelSayfa(TabGenel);
  TicariSayfa(TabTicari);
  NufusSayfa(TabNufus);
  BakiyeSayfa(TabBakiye);
  // The balance is a sum over the movements, so it is worked out when its page is opened rather
  // than for each account loaded. Yenile covers the other case, in which the page is already
  // showing while the record changes.
  PageControl1->OnChange = [this](TObject *) {
    if (PageControl1->ActivePage() == TabBakiye)
      BakiyeTopla();
  };

  // 5. The frame with the card's own rules.
  TKayitKarti::TKurallar K;
  // These rules are how the frame reaches the card's logic. The two delete rules have separate
  // jobs: Silinebilir decides whether the account may go, and Siliniyor does the work that belongs
  // to a deletion. Neither returns a value, so a refusal can't be signalled by a result.
  K.AfterInsert = [this](TDataSet *D) { AfterInsert(D); };
  K.BeforePost = [this](TDataSet *D) { BeforePost(D); };
  K.Silinebilir = [this](TDataSet *D) { Silinebilir(D); };
  K.Siliniyor = [this](TDataSet *D) { Siliniyor(D); };
  K.Yenile = [this](TDataSet *) { Yenile(); };
  FKart = std::make_unique<TKayitKarti>(this, Cari_Ds, DBNavigator1, QStringLiteral("CARI"),
                                        QStringLiteral("KAYIT_TARIHI"), std::move(K));

  // 6. Enter moves on; the group rules refresh the sub-groups while the card is open.
  EnterIleIlerle(this);
  // Gives code outside the form a way to refill the sub-group list without knowing the form class.
  // The callback captures this, which is why the destructor withdraws gCariKarti.
  FErisim = std::make_unique<TCariKartiErisim>();
  FErisim->AltGrupYenile = [this] { AltGrupDoldur(); };
  gCariKarti = FErisim.get();
}

void TK_CariF::GenelSayfa(QWidget *P) {
  TDataSource *S = Cari_S;
  const int L1 = 8, E1 = 100, L2 = 384, E2 = 476, D = 27;
  // Y is advanced inside the call that places the first label of a row, and the rest of the row
  // reuses it. The rows therefore start at 8, 35, 62 and so on; a new row needs exactly one Y +=
  // D, and a second field on the same row needs none.
  int Y = 8;
  Etiket(this, P, QStringLiteral("Cari Kodu"), L1, Y, 90);
  DBEditCARIKODU = DBEdit(this, P, "DBEditCARIKODU", S, "CARIKODU", E1, Y, 160);
  DBEditCARIKODU->SetEnabled(false);
  Etiket(this, P, QStringLiteral("Kayıt Tarihi"), L2, Y, 90);
  DBEdit(this, P, "DBEditKAYIT_TARIHI", S, "KAYIT_TARIHI", E2, Y, 100)->SetReadOnly(true);
  Etiket(this, P, QStringLiteral("Ünvanı"), L1, Y += D, 90);
  DBEditUNVANI = DBEdit(this, P, "DBEditUNVANI", S, "UNVANI", E1, Y, 636);
  Etiket(this, P, QStringLiteral("Adı"), L1, Y += D, 90);
  DBEditADI = DBEdit(this, P, "DBEditADI", S, "ADI", E1, Y, 270);
  Etiket(this, P, QStringLiteral("Soyadı"), L2, Y, 90);
  DBEditSOYADI = DBEdit(this, P, "DBEditSOYADI", S, "SOYADI", E2, Y, 260);
  Etiket(this, P, QStringLiteral("Adres"), L1, Y += D, 90);
  DBEditADRES = DBEdit(this, P, "DBEditADRES", S, "ADRES", E1, Y, 636);
  Etiket(this, P, QStringLiteral("İl"), L1, Y += D, 90);
  DBComboIL = DBComboBox(this, P, "DBComboIL", S, "IL", {}, {}, E1, Y, 270);
  Etiket(this, P, QStringLiteral("İlçe"), L2, Y, 90);
  DBComboILCE = DBComboBox(this, P, "DBComboILCE", S, "ILCE", {}, {}, E2, Y, 260);
  Genel::IlListesiDoldur(&DBComboIL->Items(), &DBComboIL->Values());
  // The stored value of a province is its displayed name, so the values are made a copy of the
  // items, whatever IlListesiDoldur put there.
  DBComboIL->Values().Assign(DBComboIL->Items().ToStringList());
  Genel::IlceComboDoldur(DBComboIL, DBComboILCE);
  // The district list depends on the province chosen, which may have changed since the last fill,
  // so it is rebuilt when the user enters the field.
  DBComboILCE->OnEnter = [this](TObject *) { Genel::IlceComboDoldur(DBComboIL, DBComboILCE); };
  Etiket(this, P, QStringLiteral("Grubu"), L1, Y += D, 90);
  DBComboGRUBU = DBComboBox(this, P, "DBComboGRUBU", S, "GRUBU", {}, {}, E1, Y, 240);
  btnGrupKaydi = Buton(this, P, "btnGrupKaydi", QStringLiteral("..."), E1 + 244, Y, 26, 22);
  btnGrupKaydi->SetHint(QStringLiteral("Grup Kaydı"));
  btnGrupKaydi->OnClick = [](TObject *) { Genel::GenelGrupAc(QStringLiteral("CARI")); };
  // Groups and sub-groups are read again on entering their combos, so entries added through the
  // "..." button or elsewhere show up without reopening the card. The sub-group list also has to
  // follow the group currently in the record.
  DBComboGRUBU->OnEnter = [this](TObject *) { GrupDoldur(); };
  Etiket(this, P, QStringLiteral("Alt Grubu"), L2, Y, 90);
  DBComboALTGRUBU = DBComboBox(this, P, "DBComboALTGRUBU", S, "ALTGRUBU", {}, {}, E2, Y, 260);
  DBComboALTGRUBU->OnEnter = [this](TObject *) { AltGrupDoldur(); };
  Etiket(this, P, QStringLiteral("Vergi Dairesi"), L1, Y += D, 90);
  DBEditVERGI_DR = DBEdit(this, P, "DBEditVERGI_DR", S, "VERGI_DR", E1, Y, 270);
  Etiket(this, P, QStringLiteral("Vergi No"), L2, Y, 90);
  DBEditVERGI_NO = DBEdit(this, P, "DBEditVERGI_NO", S, "VERGI_NO", E2, Y, 260);
  Etiket(this, P, QStringLiteral("T.C. Kimlik No"), L1, Y += D, 90);
  DBEditN_TCNO = DBEdit(this, P, "DBEditN_TCNO", S, "N_TCNO", E1, Y, 270);
  Etiket(this, P, QStringLiteral("Ülkesi"), L2, Y, 90);
  DBEditULKESI = DBEdit(this, P, "DBEditULKESI", S, "ULKESI", E2, Y, 260);
  Etiket(this, P, QStringLiteral("Tel 1"), L1, Y += D, 90);
  DBEditTEL1 = DBEdit(this, P, "DBEditTEL1", S, "TEL1", E1, Y, 130);
  DBEditTEL2 = DBEdit(this, P, "DBEditTEL2", S, "TEL2", E1 + 140, Y, 130);
  Etiket(this, P, QStringLiteral("Ev Tel"), L2, Y, 90);
  DBEditEVTEL = DBEdit(this, P, "DBEditEVTEL", S, "EVTEL", E2, Y, 260);
  Etiket(this, P, QStringLiteral("Cep Tel"), L1, Y += D, 90);
  DBEditCEPTEL1 = DBEdit(this, P, "DBEditCEPTEL1", S, "CEPTEL1", E1, Y, 130);
  DBEditCEPTEL2 = DBEdit(this, P, "DBEditCEPTEL2", S, "CEPTEL2", E1 + 140, Y, 130);
  Etiket(this, P, QStringLiteral("Fax"), L2, Y, 90);
  DBEditFAX = DBEdit(this, P, "DBEditFAX", S, "FAX", E2, Y, 260);
  Etiket(this, P, QStringLiteral("E-Mail"), L1, Y += D, 90);
  DBEditEMAIL = DBEdit(this, P, "DBEditEMAIL", S, "EMAIL", E1, Y, 242);
  btnEMAIL = Buton(this, P, "btnEMAIL", QStringLiteral("@"), E1 + 244, Y, 26, 22);
  btnEMAIL->OnClick = [this](TObject *) { MailGonder(); };
  Etiket(this, P, QStringLiteral("Web"), L2, Y, 90);
  DBEditWEB = DBEdit(this, P, "DBEditWEB", S, "WEB", E2, Y, 232);
  btnWEB = Buton(this, P, "btnWEB", QStringLiteral("..."), E2 + 234, Y, 26, 22);
  btnWEB->OnClick = [this](TObject *) { WebAc(); };
  Etiket(this, P, QStringLiteral("Özel Kod 1-3"), L1, Y += D, 90);
  // Each special code offers the values used in its column.
  int X = E1;
  // Member pointers let one loop create the three code fields and still store them in their named
  // members. X starts at 100 and grows by width + 36: the fields stand at 100, 310 and 520, and
  // the last button ends at 520 + 190 + 2 + 24 = 736, the right edge of the wide fields above.
  for (const auto &[Uye, Dugme, Ad, Alan, Genislik] :
       {std::tuple<TDBEdit *TK_CariF::*, TButton *TK_CariF::*, const char *, const char *, int>{
            &TK_CariF::DBEditOZEL_KOD1, &TK_CariF::btnOZEL_KOD1, "DBEditOZEL_KOD1", "OZEL_KOD1", 174},
        {&TK_CariF::DBEditOZEL_KOD2, &TK_CariF::btnOZEL_KOD2, "DBEditOZEL_KOD2", "OZEL_KOD2", 174},
        {&TK_CariF::DBEditOZEL_KOD3, &TK_CariF::btnOZEL_KOD3, "DBEditOZEL_KOD3", "OZEL_KOD3", 190}}) {
    TDBEdit *E = DBEdit(this, P, Ad, S, Alan, X, Y, Genislik);
    this->*Uye = E;
    TButton *B = Buton(this, P, (QByteArray("btn") + QByteArray(Alan)).constData(), QStringLiteral("..."),
                       X + Genislik + 2, Y, 24, 22);
    this->*Dugme = B;
    // The handler runs long after the loop has ended, so it captures its own copy of the column
    // name and the edit pointer, not the loop variables.
    const QString Kolon = QString::fromLatin1(Alan);
    B->OnClick = [this, E, Kolon](TObject *) { Genel::OzelKodSec(this, Cari_Ds, QStringLiteral("CARI"), E, Kolon, QString()); };
    X += Genislik + 36;
  }

  // The account's picture (a row of the file database) with its buttons.
  GroupResim = KartKontrolleri::Grup(this, P, "GroupResim", QStringLiteral("Resim"), L1, Y += D + 6, 736, 130);
  ImageResim = new TImage(this);
  ImageResim->SetName(QStringLiteral("ImageResim"));
  ImageResim->SetParent(GroupResim);
  ImageResim->SetBounds(10, 18, 130, 104);
  ImageResim->SetStretch(false);
  ImageResim->SetCenter(true);
  // The four buttons stand at 18, 44, 70 and 96 and are 24 high, so the last one ends at 120
  // inside a group 130 high. A fifth would need a taller group.
  int BY = 18;
  for (const auto &[Uye, Ad, Baslik] :
       {std::tuple<TButton *TK_CariF::*, const char *, const char *>{&TK_CariF::btnResimEkle, "btnResimEkle", "Resim Ekle"},
        {&TK_CariF::btnResimGoster, "btnResimGoster", "Resmi Orjinal Boyutunda Göster"},
        {&TK_CariF::btnResimKaldir, "btnResimKaldir", "Resmi Kaldır"},
        {&TK_CariF::btnWebCam, "btnWebCam", "Web Cam"}}) {
    this->*Uye = Buton(this, GroupResim, Ad, QString::fromUtf8(Baslik), 150, BY, 220, 24);
    BY += 26;
  }
  // The empty name makes ResimEkle ask for a file; the web cam path calls the same method with a
  // file name it already has.
  btnResimEkle->OnClick = [this](TObject *) { ResimEkle(QString()); };
  btnResimGoster->OnClick = [this](TObject *) {
    if (!ImageResim->Picture().isNull())
      TDkGenelCmp::FotoGoster(ImageResim);
  };
  btnResimKaldir->OnClick = [this](TObject *) { ResimKaldir(); };
  btnWebCam->OnClick = [this](TObject *) { WebCam(); };
}

// Links a picture to its account in the file database: the account with key 125 uses "CARI125".
// Loading, adding and removing use this method, and Siliniyor builds the same text itself from the
// row being deleted, so a change to the form must be made in both places and would cut off rows
// already stored.
QString TK_CariF::ResimBagKodu() const {
  return QStringLiteral("CARI") + QString::number(Alan(Cari_Ds, "BLKODU")->AsLargeInt());
}

void TK_CariF::ResimYukle() {
  // Clearing comes before the early return, so a new, empty or closed record doesn't keep showing
  // the picture of the account seen before.
  ImageResim->SetPicture(QPixmap());
  // The right to see pictures hides the whole group, buttons included. The rights to add and
  // remove are checked separately when a button is used.
  GroupResim->SetVisible(G() && G()->YetkiKontrol(QStringLiteral("CARIRESIMGORME"), true));
  if (!D_Genel || !D_Genel->Dosya_DB->Connected() || !Cari_Ds->Active() || Cari_Ds->IsEmpty() ||
      Cari_Ds->State() == dsInsert)
    return;
  // A query object shared through D_Genel, so its text and parameter are set afresh on each use
  // and it is closed again at the end. Don't rely on what it held before.
  TDkAdQuery *Q = D_Genel->DosyaKayit_Ds;
  Q->Close();
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM DOSYA WHERE BAGKODU=:BAGKODU ORDER BY BLKODU"));
  Q->ParamByName(QStringLiteral("BAGKODU"))->SetAsString(ResimBagKodu());
  Q->Open();
  if (!Q->IsEmpty()) {
    // The rows are ordered by key, so the last one is the row with the highest key; that is the
    // picture shown if an account has several.
    Q->Last();
    G()->GDBFileLoad(Q->FieldByName(QStringLiteral("DOSYAADI"))->AsString(), ImageResim,
                     dynamic_cast<TBlobField *>(Q->FieldByName(QStringLiteral("FILEDATA"))), false, false,
                     QStringLiteral("open"));
  }
  Q->Close();
}

// Shared by the file and web cam paths. It shows the refusal itself, so a caller simply stops when
// it gets false.
bool TK_CariF::ResimHakki() {
  if (G()->YetkiKontrol(QStringLiteral("CARIRESIMEKLE"), true))
    return true;
  G()->MesajBilgi(G()->_(QStringLiteral("Bu işlem için yetkiniz yok")), Tip(), btnResimEkle);
  return false;
}

void TK_CariF::ResimSil() {
  // The account's picture rows, committed at once on the file database.
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Dosya_DB);
  Q.SetTransaction(D_Genel->Dosya_TR);
  // The file database has its own transaction, apart from Ana_TR. Once the commit below has run, a
  // rollback on the hotel database doesn't bring the rows back, so callers do their checks and
  // questions before calling this.
  if (!D_Genel->Dosya_TR->Active())
    D_Genel->Dosya_TR->StartTransaction();
  Q.SQL()->SetText(QStringLiteral("DELETE FROM DOSYA WHERE BAGKODU=:BAGKODU"));
  Q.ParamByName(QStringLiteral("BAGKODU"))->SetAsString(ResimBagKodu());
  Q.ExecSQL();
  D_Genel->Dosya_TR->Commit();
}

// An empty ADosya opens the file dialog; a name given is used as it is. The old rows are deleted
// only after the record, the right and the file's existence have been checked, so a cancelled
// dialog or a missing file leaves the current picture in place.
void TK_CariF::ResimEkle(const QString &ADosya) {
  // A saved account, the right, a picture file.
  if (!FKart->KayitHazir() || !ResimHakki())
    return;
  QString Dosya = ADosya;
  if (Dosya.isEmpty())
    Dosya = OpenFileName(this, G()->_(QStringLiteral("Resim Ekle")), QString(),
                         QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif)"));
  if (Dosya.isEmpty() || !QFileInfo::exists(Dosya))
    return;
  // The picture replaces the one shown; the account keeps the row's key.
  ResimSil();
  TDkAdQuery *Q = D_Genel->DosyaKayit_Ds;
  Q->Close();
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM DOSYA WHERE BAGKODU=:BAGKODU"));
  Q->ParamByName(QStringLiteral("BAGKODU"))->SetAsString(ResimBagKodu());
  Q->Open();
  G()->GDBAddEditFile(Dosya, ResimBagKodu(), dynamic_cast<TBlobField *>(Q->FieldByName(QStringLiteral("FILEDATA"))),
                      true, 0, true, QString(), 0, true);
  // The key is read while the row is still open, because closing the query takes the row with it.
  // It is then kept in BLRSKODU of the account, and the final ResimYukle shows what was really
  // stored, not the chosen file.
  const qint64 Kod = Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  Q->Close();
  Cari_Ds->Edit();
  Alan(Cari_Ds, "BLRSKODU")->SetAsLargeInt(Kod);
  Cari_Ds->Post();
  ResimYukle();
}

void TK_CariF::ResimKaldir() {
  // With no picture shown there is nothing to remove, so neither the right nor the question comes
  // up. The question has its second button as default, so a hasty Enter doesn't delete the
  // picture.
  if (ImageResim->Picture().isNull())
    return;
  if (!G()->YetkiKontrol(QStringLiteral("CARIRESIMSILME"), true)) {
    G()->MesajBilgi(G()->_(QStringLiteral("Bu işlem için yetkiniz yok")), Tip(), btnResimKaldir);
    return;
  }
  if (G()->MesajYESNO(G()->_(QStringLiteral("Resmi kaldırmak istediğinizden emin misiniz.")), MB_DEFBUTTON2,
                      MB_ICONQUESTION) != mrYes)
    return;
  ResimSil();
  ResimYukle();
}

void TK_CariF::WebCam() {
  // Right and record are checked before the camera form opens, so the user doesn't take a shot
  // that can't be kept. ResimEkle checks both again, since it is also called on its own.
  if (!ResimHakki())
    return;
  if (!FKart->KayitHazir())
    return;
  // The camera's shot is stored as a picture file is.
  std::unique_ptr<TDkFotoCekF> F(CreateForm<TDkFotoCekF>(Application));
  F->FDkGenelCmp = G();
  const bool Tamam = F->ShowModal() == mrOk;
  // The file name is copied out before the form is destroyed. The shot is a temporary file:
  // ResimEkle has to read it before the removal at the end, which runs for a cancelled dialog as
  // well.
  const QString Dosya = F->WebCamFile();
  F.reset();
  if (Tamam)
    ResimEkle(Dosya);
  QFile::remove(Dosya);
}

void TK_CariF::WebAc() {
  const QString Adres = Cari_Ds->Active() && !Cari_Ds->IsEmpty() ? Metin(Cari_Ds, "WEB").trimmed() : QString();
  if (Adres.isEmpty()) {
    G()->MesajBilgi(G()->_(QStringLiteral("Web adresi boş olduğu için sayfa açılamaz")), Tip(), DBEditWEB);
    return;
  }
  // An address without a scheme is a web page.
  QUrl Url = QUrl::fromUserInput(Adres);
  // An address with another scheme, for example a file path typed into the field, is not opened
  // and gives no message. The signal object has to stand before openUrl, as its scope covers the
  // start of the browser.
  if (Url.scheme() == QStringLiteral("http") || Url.scheme() == QStringLiteral("https")) {
    // The browser the desktop starts ends at the session's end as one started from a shell.
    const TEndSignalsOpen Signals;
    QDesktopServices::openUrl(Url);
  }
}

void TK_CariF::MailGonder() {
  const QString Adres = Cari_Ds->Active() && !Cari_Ds->IsEmpty() ? Metin(Cari_Ds, "EMAIL").trimmed() : QString();
  if (Adres.isEmpty()) {
    G()->MesajBilgi(G()->_(QStringLiteral("Mail adresi boş olduğu için E-mail atılamaz.")), Tip(), DBEditEMAIL);
    return;
  }
  // The address is set as the path of a URL object rather than joined into a string, so QUrl takes
  // care of characters that need encoding.
  QUrl Url;
  Url.setScheme(QStringLiteral("mailto"));
  Url.setPath(Adres);
  const TEndSignalsOpen Signals;
  QDesktopServices::openUrl(Url);
}

// Looks up the registered title by tax or identity number and puts it into UNVANI. Both sources
// only fill Unvan, so an unreachable result and an unknown number end in the same message. The
// record is put into edit mode once a title is known and is not posted here; the user still saves
// or cancels it.
void TK_CariF::GibUnvanAl() {
  // Comes before the number fields are read, so that an entry still being made in the focused
  // control is dealt with first.
  if (Cari_Ds->State() == dsEdit || Cari_Ds->State() == dsInsert)
    TDkGenelCmp::ControlExitMessage();
  if (!Cari_Ds->Active() || (Cari_Ds->IsEmpty() && Cari_Ds->State() != dsInsert))
    return;
  const QString VergiNo = Metin(Cari_Ds, "VERGI_NO").trimmed(), TcNo = Metin(Cari_Ds, "N_TCNO").trimmed();
  // The tax number wins when both are filled. The online query takes just this one number, while
  // the local table is searched for either of the two.
  const QString No = !VergiNo.isEmpty() ? VergiNo : TcNo;
  if (No.isEmpty()) {
    G()->MesajBilgi(G()->_(QStringLiteral("Vergi No/TC Kimlik No alanlarından birisi girilmelidir!")), Tip(),
                    btnGIBUnvan);
    return;
  }
  QString Unvan;
  if (Genel::EDevletSorguAktif()) {
    // The registered user's title from the online list.
    auto Liste = DkEStateCustomerQueryOtelU::QueryCustomer(G(), DkEStateCustomerQueryOtelU::cdkEFatura, No, true,
                                                          Integrator ? *Integrator : TIntegrator());
    if (Liste && Liste->Registered && !Liste->Customers.empty())
      Unvan = Liste->Customers.front()->IdentityName;
  } else {
    // The local copy of the registered users list.
    auto Q = Sorgu(QStringLiteral("SELECT FIRST 1 TICARI_UNVANI FROM EFATURA_FIRMA WHERE VERGI_NO=:P1 OR VERGI_NO=:P2"),
                   {VergiNo, TcNo});
    if (!Q->IsEmpty())
      Unvan = Q->Fields()[0]->AsString().trimmed();
  }
  if (Unvan.isEmpty()) {
    // The text is translated with its %s still in place and the number is put in afterwards; the
    // other way round the translation would be looked up under a different text for each number.
    G()->MesajBilgi(G()->_(QStringLiteral("\"%s\" nolu firma GIB kayıtlarında bulunamadı!")).replace(QStringLiteral("%s"), No),
                    Tip(), btnGIBUnvan);
    return;
  }
  if (Cari_Ds->State() != dsEdit && Cari_Ds->State() != dsInsert)
    Cari_Ds->Edit();
  Alan(Cari_Ds, "UNVANI")->SetAsString(Unvan);
  G()->MesajBilgi(G()->_(QStringLiteral("Ticari Unvanı GIB'ten aktarıldı!.")), Tip(), btnGIBUnvan);
}

// Lays out the commercial page and, on the same page, two hidden panels that are later shown as
// dialogs by EFaturaAdresGoster and PostaKutusuSec. Their buttons carry a modal result, which is
// what ends the dialog. The address fields are bound to Cari_S, so what is typed goes to the
// record directly and the OK button has nothing to copy.
void TK_CariF::TicariSayfa(QWidget *P) {
  TDataSource *S = Cari_S;
  const int L1 = 8, E1 = 120, D = 27;
  int Y = 8;
  DBCheckRISKLI_MUSTERI = DBCheckBox(this, P, "DBCheckRISKLI_MUSTERI", S, "RISKLI_MUSTERI", QStringLiteral("Riskli"),
                                     L1, Y, 100);
  DBEditRISK_NOTU = DBEdit(this, P, "DBEditRISK_NOTU", S, "RISK_NOTU", E1, Y, 500);
  Etiket(this, P, QStringLiteral("Kefil Adı Soyadı"), L1, Y += D, 110);
  DBEditKEFIL_ADISOYADI = DBEdit(this, P, "DBEditKEFIL_ADISOYADI", S, "KEFIL_ADISOYADI", E1, Y, 300);
  Etiket(this, P, QStringLiteral("Banka Adı"), L1, Y += D, 110);
  DBEditBANKAADI = DBEdit(this, P, "DBEditBANKAADI", S, "BANKAADI", E1, Y, 200);
  Etiket(this, P, QStringLiteral("Hesap No"), L1 + 340, Y, 80);
  DBEditHESAPNO = DBEdit(this, P, "DBEditHESAPNO", S, "HESAPNO", L1 + 420, Y, 200);
  auto *Grup = KartKontrolleri::Grup(this, P, "GroupEFatura", QStringLiteral("e-Fatura"), L1, Y += D + 6, 700, 148);
  Etiket(this, Grup, QStringLiteral("Kullanım"), 10, 20, 100);
  // The second list is what the column stores: 0 none, 1 e-invoice, 2 e-archive.
  // EFaturaKontrolleri and BeforePost compare against these numbers, so neither the values nor
  // their order against the captions may be changed here alone.
  DBComboEFATURA_KULLAN =
      DBComboBox(this, Grup, "DBComboEFATURA_KULLAN", S, "EFATURA_KULLAN",
                 {QStringLiteral("Hayır"), QStringLiteral("e-Fatura"), QStringLiteral("e-Arşiv")},
                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, 112, 20, 160);
  Etiket(this, Grup, QStringLiteral("Senaryo"), 290, 20, 80);
  DBComboEFATURA_SENARYO = DBComboBox(this, Grup, "DBComboEFATURA_SENARYO", S, "EFATURA_SENARYO",
                                      {QStringLiteral("Temel Fatura"), QStringLiteral("Ticari Fatura")},
                                      {QStringLiteral("1"), QStringLiteral("2")}, 372, 20, 160);
  Etiket(this, Grup, QStringLiteral("Gönderim Tipi"), 10, 50, 100);
  DBComboEFATURA_GONDTIPI = DBComboBox(this, Grup, "DBComboEFATURA_GONDTIPI", S, "EFATURA_GONDTIPI",
                                       {QStringLiteral("Kağıt"), QStringLiteral("Elektronik")},
                                       {QStringLiteral("1"), QStringLiteral("2")}, 112, 50, 160);
  Etiket(this, Grup, QStringLiteral("Posta Kutusu"), 290, 50, 80);
  DBEditEFATURA_POSTA_KUTUSU = DBEdit(this, Grup, "DBEditEFATURA_POSTA_KUTUSU", S, "EFATURA_POSTA_KUTUSU", 372, 50, 272);
  btnPostaKutusu = Buton(this, Grup, "btnPostaKutusu", QStringLiteral("..."), 646, 50, 26, 22);
  btnPostaKutusu->OnClick = [this](TObject *) { PostaKutusuSec(); };
  btnEFaturaAdres = Buton(this, Grup, "btnEFaturaAdres", QStringLiteral("e-Fatura Adres"), 580, 20, 110, 24);
  btnEFaturaAdres->OnClick = [this](TObject *) { EFaturaAdresGoster(); };
  // The handler is attached before the frame FKart exists, which is why EFaturaKontrolleri tests
  // that pointer before using it.
  DBComboEFATURA_KULLAN->OnChange = [this](TObject *) { EFaturaKontrolleri(); };
  DBCheckKAMU_KURUMU = DBCheckBox(this, Grup, "DBCheckKAMU_KURUMU", S, "KAMU_KURUMU", QStringLiteral("Kamu Kurumu"),
                                  10, 82, 140);
  // A natural person (1) or a legal one (0).
  DBCheckEFATURA_GERCEK_KISI = DBCheckBox(this, Grup, "DBCheckEFATURA_GERCEK_KISI", S, "EFATURA_GERCEK_KISI",
                                          QStringLiteral("Gerçek Kişi"), 160, 82, 130);
  // The account kind of the e-document: the one kind offered is "KPB" (1).
  Etiket(this, Grup, QStringLiteral("Hesap"), 10, 114, 100);
  DBComboEFATURA_HESAP = DBComboBox(this, Grup, "DBComboEFATURA_HESAP", S, "EFATURA_HESAP", {QStringLiteral("KPB")},
                                    {QStringLiteral("1")}, 112, 114, 160);
  btnGIBUnvan = Buton(this, Grup, "btnGIBUnvan", QStringLiteral("Ticari Unvanı GIB den al"), 372, 80, 200, 26);
  btnGIBUnvan->OnClick = [this](TObject *) { GibUnvanAl(); };

  // The e-invoice address, shown as its own dialog.
  PanelEFaturaAdres = KartKontrolleri::Panel(this, P, "PanelEFaturaAdres", alNone, 300);
  PanelEFaturaAdres->SetWidth(420);
  PanelEFaturaAdres->Hide();
  const struct {
    const char *Alan, *Baslik, *Yardim;
  } Adres[] = {{"EFATURA_ADR_CADDE", "Cadde/Sokak", "Meydan/bulvar/cadde/sokak/küme evler/site adı bilgileri"},
               {"EFATURA_ADR_MAHALLE", "Mahalle", nullptr},
               {"EFATURA_ADR_KOY", "Kasaba/Köy", "Kasaba/köy/mezra/mevkii bilgileri"},
               {"EFATURA_ADR_BINAADI", "Bina Adı", "Bina ve/veya blok adı bilgileri"},
               {"EFATURA_ADR_BLOKADI", "Blok Adı", nullptr},
               {"EFATURA_ADR_DISNO", "Dış Kapı No", nullptr},
               {"EFATURA_ADR_ICNO", "İç Kapı No", nullptr},
               {"EFATURA_ADR_PKODU", "Posta Kodu", nullptr},
               {"EFATURA_ADR_ID", "Adres Kodu", "Yetkili makamlarca verilmiş adres kodu"}};
  // Nine rows of 28 bring AY from 10 to 262, so the OK button stands at 266 and ends at 292 in a
  // panel 300 high. A tenth row would push it to 320, so the panel must grow with the table.
  int AY = 10;
  for (const auto &A : Adres) {
    Etiket(this, PanelEFaturaAdres, QString::fromUtf8(A.Baslik), 10, AY, 100);
    TDBEdit *E = DBEdit(this, PanelEFaturaAdres, (QByteArray("DBEdit") + A.Alan).constData(), S, A.Alan, 112, AY, 260);
    if (A.Yardim) {
      TButton *B = Buton(this, PanelEFaturaAdres, (QByteArray("btnYardim") + A.Alan).constData(), QStringLiteral("?"),
                         376, AY, 24, 22);
      // A copy of the text is captured, because the click comes after the loop and its table are
      // gone.
      const QString Metin = QString::fromUtf8(A.Yardim);
      B->OnClick = [E, Metin](TObject *) { G()->MesajBilgi(G()->_(Metin), Tip(), E); };
    }
    AY += 28;
  }
  btnEFaturaAdresTamam = Buton(this, PanelEFaturaAdres, "btnEFaturaAdresTamam", QStringLiteral("Tamam"), 310, AY + 4, 90, 26);
  btnEFaturaAdresTamam->SetModalResult(mrOk);

  // The mailboxes of a registered taxpayer to choose from.
  PanelPostaKutusu = KartKontrolleri::Panel(this, P, "PanelPostaKutusu", alNone, 220);
  PanelPostaKutusu->SetWidth(340);
  PanelPostaKutusu->Hide();
  ListPostaKutusu = new TListBox(this);
  ListPostaKutusu->SetName(QStringLiteral("ListPostaKutusu"));
  ListPostaKutusu->SetParent(PanelPostaKutusu);
  ListPostaKutusu->SetBounds(8, 8, 324, 170);
  btnPostaKutusuTamam = Buton(this, PanelPostaKutusu, "btnPostaKutusuTamam", QStringLiteral("Tamam"), 146, 186, 90, 26);
  btnPostaKutusuTamam->SetModalResult(mrOk);
  auto *Vazgec = Buton(this, PanelPostaKutusu, "btnPostaKutusuVazgec", QStringLiteral("Vazgeç"), 242, 186, 90, 26);
  Vazgec->SetModalResult(mrCancel);
}

void TK_CariF::EFaturaAdresGoster() {
  // Open for a saved account and also during an edit, since the fields belong to the record being
  // edited. With neither there is no row for them to write to.
  if (!FKart->KayitHazir() && !FKart->Duzenleniyor())
    return;
  G()->PanelFormGoster(PanelEFaturaAdres, G()->_(QStringLiteral("Adres Bilgileri")), true, true, false);
}

// Offers the mailbox aliases found for the account's number and writes the chosen one to
// EFATURA_POSTA_KUTUSU. The record goes into edit mode after the choice is confirmed, so a
// cancelled dialog leaves it untouched.
void TK_CariF::PostaKutusuSec() {
  if (!Cari_Ds->Active() || (Cari_Ds->IsEmpty() && Cari_Ds->State() != dsInsert))
    return;
  if (FKart->Duzenleniyor())
    TDkGenelCmp::ControlExitMessage();
  const QString VergiNo = Metin(Cari_Ds, "VERGI_NO").trimmed();
  const QString No = !VergiNo.isEmpty() ? VergiNo : Metin(Cari_Ds, "N_TCNO").trimmed();
  // "Varsayılan" (no alias) first, then each alias found for the number.
  QStringList Kutular;
  if (Genel::EDevletSorguAktif()) {
    TStringList Bulunan;
    DkEStateCustomerQueryOtelU::QueryCustomerToStrings(G(), DkEStateCustomerQueryOtelU::cdkEFatura, No, true, false,
                                                       nullptr, &Bulunan, Integrator ? *Integrator : TIntegrator());
    Kutular = Bulunan.ToStringList();
  } else {
    auto Q = Sorgu(QStringLiteral("SELECT POSTA_KUTUSU FROM EFATURA_FIRMA WHERE VERGI_NO=:P1 ORDER BY BLKODU"), {VergiNo});
    for (; !Q->Eof(); Q->Next())
      if (!Q->Fields()[0]->AsString().trimmed().isEmpty())
        Kutular << Q->Fields()[0]->AsString().trimmed();
  }
  // The two lists run in parallel: the first entry is an empty alias here and the word
  // "Varsayılan" on screen. With two aliases found there are three rows, and row index 2 gives the
  // second alias. An entry added to one list has to be added to the other at the same place.
  FPostaKutulari = QStringList{QString()} + Kutular;
  ListPostaKutusu->Items().Assign(QStringList{G()->_(QStringLiteral("Varsayılan"))} + Kutular);
  // indexOf gives -1 when the stored alias is not among those found; max turns that into 0, so the
  // default entry is preselected. An empty field matches the empty alias at 0 by itself.
  ListPostaKutusu->SetItemIndex(
      std::max(0, static_cast<int>(FPostaKutulari.indexOf(Metin(Cari_Ds, "EFATURA_POSTA_KUTUSU").trimmed()))));
  if (G()->PanelFormGoster(PanelPostaKutusu, G()->_(QStringLiteral("Posta Kutusu")), true, true, false) != mrOk ||
      ListPostaKutusu->ItemIndex() < 0)
    return;
  if (!FKart->Duzenleniyor())
    Cari_Ds->Edit();
  // The value comes from the parallel list, not from the screen, so the translated word for the
  // default can't end up in the column. The default is stored as null.
  const QString Secilen = FPostaKutulari.value(ListPostaKutusu->ItemIndex());
  if (Secilen.isEmpty())
    Alan(Cari_Ds, "EFATURA_POSTA_KUTUSU")->Clear();
  else
    Alan(Cari_Ds, "EFATURA_POSTA_KUTUSU")->SetAsString(Secilen);
}

void TK_CariF::NufusSayfa(QWidget *P) {
  TDataSource *S = Cari_S;
  const int L1 = 8, E1 = 110, L2 = 384, E2 = 476, D = 27;
  int Y = 8;
  Etiket(this, P, QStringLiteral("Seri"), L1, Y, 100);
  DBEditN_SERI = DBEdit(this, P, "DBEditN_SERI", S, "N_SERI", E1, Y, 80);
  Etiket(this, P, QStringLiteral("Kimlik No"), L2, Y, 90);
  DBEditN_KIMLIKNO = DBEdit(this, P, "DBEditN_KIMLIKNO", S, "N_KIMLIKNO", E2, Y, 160);
  Etiket(this, P, QStringLiteral("Baba Adı"), L1, Y += D, 100);
  DBEditN_BABAADI = DBEdit(this, P, "DBEditN_BABAADI", S, "N_BABAADI", E1, Y, 260);
  Etiket(this, P, QStringLiteral("Ana Adı"), L2, Y, 90);
  DBEditN_ANAADI = DBEdit(this, P, "DBEditN_ANAADI", S, "N_ANAADI", E2, Y, 260);
  Etiket(this, P, QStringLiteral("Doğum Yeri"), L1, Y += D, 100);
  DBEditN_DOGUMYERI = DBEdit(this, P, "DBEditN_DOGUMYERI", S, "N_DOGUMYERI", E1, Y, 260);
  Etiket(this, P, QStringLiteral("Cinsiyet"), L2, Y, 90);
  // Here 1 is male and 0 female. The guest table uses the reverse coding, which
  // MisafirKaydetExecute takes into account when copying.
  DBComboCINSIYET = DBComboBox(this, P, "DBComboCINSIYET", S, "CINSIYET", {QStringLiteral("Bay"), QStringLiteral("Bayan")},
                               {QStringLiteral("1"), QStringLiteral("0")}, E2, Y, 120);
  Etiket(this, P, QStringLiteral("Kan Grubu"), L1, Y += D, 100);
  const QStringList Kan{QStringLiteral("0 Rh+"),  QStringLiteral("0 Rh-"), QStringLiteral("AB Rh+"),
                        QStringLiteral("AB Rh-"), QStringLiteral("A Rh+"), QStringLiteral("A Rh-"),
                        QStringLiteral("B Rh+"),  QStringLiteral("B Rh-")};
  DBComboN_KANGRUBU = DBComboBox(this, P, "DBComboN_KANGRUBU", S, "N_KANGRUBU", Kan, Kan, E1, Y, 120);
  Etiket(this, P, QStringLiteral("Veriliş Nedeni"), L2, Y, 90);
  // Text and stored value are the same for this list. AfterInsert presets "Yenileme", so that
  // spelling has to stay in step with the entry here.
  const QStringList Neden{QStringLiteral("Yenileme"), QStringLiteral("Kayıp"), QStringLiteral("Doğum"),
                          QStringLiteral("Diğer")};
  DBComboN_VERNEDEN = DBComboBox(this, P, "DBComboN_VERNEDEN", S, "N_VERNEDEN", Neden, Neden, E2, Y, 160);
}

void TK_CariF::BakiyeSayfa(QWidget *P) {
  Etiket(this, P, QStringLiteral("Toplam Borç"), 8, 8, 100);
  LabelToplamBorc = Etiket(this, P, QString(), 110, 8, 140);
  Etiket(this, P, QStringLiteral("Toplam Alacak"), 8, 36, 100);
  LabelToplamAlacak = Etiket(this, P, QString(), 110, 36, 140);
  Etiket(this, P, QStringLiteral("Bakiye"), 8, 64, 100);
  LabelBakiye = Etiket(this, P, QString(), 110, 64, 140);
  LabelBakiyeDurumu = Etiket(this, P, QString(), 256, 64, 80);
  for (TLabel *L : {LabelToplamBorc, LabelToplamAlacak, LabelBakiye})
    L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// ---------------------------------------------------------------------------------------

void TK_CariF::CariKartAc(TDataSet *, TDataSet *, qint64 BlKodu) {
  // The one way this card loads an account; the search, the code change and the guest copy come
  // back here with a key. Yenile follows even if the open brought no row, so the labels are
  // blanked rather than left from the previous account.
  if (G())
    G()->DataSetAcInt(Cari_Ds, {QVariant(static_cast<qlonglong>(BlKodu))});
  SetCaption(DkFormHeader1->Title());
  Yenile();
}

// In insert state the dataset may count as empty although it has a current record whose fields can
// be read, so emptiness alone is not taken as "no account". The same test is used wherever a new
// account has to be served. With both names empty the result is a single blank, which Siliniyor
// trims.
QString TK_CariF::AdiSoyadi() const {
  if (!Cari_Ds->Active() || (Cari_Ds->IsEmpty() && Cari_Ds->State() != dsInsert))
    return QString();
  return Metin(Cari_Ds, "ADI") + QLatin1Char(' ') + Metin(Cari_Ds, "SOYADI");
}

void TK_CariF::GrupDoldur() {
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // The blank first entry lets the user take the group away again. Items and values get the same
  // list, so the column stores the name itself.
  QStringList L{QString()};
  auto Q = Sorgu(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE ENTEGRASYON='CARI' ORDER BY GRUP_ADI"));
  for (; !Q->Eof(); Q->Next())
    L << Q->Fields()[0]->AsString();
  DBComboGRUBU->Items().Assign(L);
  DBComboGRUBU->Values().Assign(L);
}

void TK_CariF::AltGrupDoldur() {
  QStringList L{QString()};
  // Without a group the list holds just the blank entry; sub-groups are not offered across groups.
  // The group is matched by its name, as GENEL_ALTGRUP is searched by GRUP_ADI.
  if (Cari_Ds->Active() && !Metin(Cari_Ds, "GRUBU").isEmpty()) {
    auto Q = Sorgu(QStringLiteral("SELECT ALT_GRUP_ADI FROM GENEL_ALTGRUP WHERE ENTEGRASYON='CARI' AND "
                                  "GRUP_ADI=:P1 ORDER BY ALT_GRUP_ADI"),
                   {Metin(Cari_Ds, "GRUBU")});
    for (; !Q->Eof(); Q->Next())
      L << Q->Fields()[0]->AsString();
  }
  DBComboALTGRUBU->Items().Assign(L);
  DBComboALTGRUBU->Values().Assign(L);
}

void TK_CariF::Yenile() {
  // The bar, the code edit (only while inserting), the balance when its page is shown.
  const bool Kayit = Cari_Ds->Active() && (!Cari_Ds->IsEmpty() || Cari_Ds->State() == dsInsert);
  LabelBLKODU->SetCaption(Kayit ? Metin(Cari_Ds, "BLKODU") : QString());
  LabelUNVANI->SetCaption(Kayit ? Metin(Cari_Ds, "UNVANI") : QString());
  LabelADI_SOYADI->SetCaption(AdiSoyadi());
  // The code can be typed only for a new account. Afterwards it is changed through
  // KodDegistirExecute.
  DBEditCARIKODU->SetEnabled(Cari_Ds->State() == dsInsert);
  // The connection is tested first, because the two settings functions open a dataset on it. The
  // parent of the combo is the e-invoice group, so the line below hides the whole group at once
  // when neither document kind is in use.
  const bool EBelge = D_Genel && D_Genel->Ana_DB->Connected() && (EFaturaKullan() || EArsivKullan());
  DBComboEFATURA_KULLAN->parentWidget()->setVisible(EBelge);
  EFaturaKontrolleri();
  if (PageControl1->ActivePage() == TabBakiye)
    BakiyeTopla();
  ResimYukle();
}

void TK_CariF::EFaturaKontrolleri() {
  // The scenario for e-invoices only, the sending type for e-archives only.
  const bool Kayit = Cari_Ds->Active() && (!Cari_Ds->IsEmpty() || Cari_Ds->State() == dsInsert);
  // The combo's own choice comes first because this also runs from its OnChange, when the field
  // may still hold the earlier value. The field is the fallback when nothing is selected, and an
  // empty text then disables all three dependent controls.
  const QString Secilen = DBComboEFATURA_KULLAN->ItemIndex() >= 0
                              ? DBComboEFATURA_KULLAN->Values().Strings(DBComboEFATURA_KULLAN->ItemIndex())
                              : (Kayit ? Metin(Cari_Ds, "EFATURA_KULLAN") : QString());
  DBComboEFATURA_SENARYO->SetEnabled(Secilen == QStringLiteral("1"));
  btnEFaturaAdres->SetEnabled(Secilen == QStringLiteral("1"));
  DBComboEFATURA_GONDTIPI->SetEnabled(Secilen == QStringLiteral("2"));
  // Choosing e-invoice needs a valid scenario: a stored 0 becomes 1, while a 2 stays. This writes
  // to the record, so it is limited to a record already being edited; merely looking at an account
  // must not change it.
  if (Secilen == QStringLiteral("1") && Kayit && FKart && FKart->Duzenleniyor() &&
      Alan(Cari_Ds, "EFATURA_SENARYO")->AsInteger() < 1)
    Alan(Cari_Ds, "EFATURA_SENARYO")->SetAsInteger(1);
}

void TK_CariF::BakiyeTopla() {
  double Borc = 0, Alacak = 0;
  if (Cari_Ds->Active() && !Cari_Ds->IsEmpty()) {
    auto Q = Sorgu(QStringLiteral("SELECT SUM(BORC), SUM(ALACAK) FROM CARIHR WHERE BLCRKODU=:P1"),
                   {QVariant(static_cast<qlonglong>(Alan(Cari_Ds, "BLKODU")->AsLargeInt()))});
    Borc = Q->Fields()[0]->AsFloat();
    Alacak = Q->Fields()[1]->AsFloat();
  }
  // The amount is kept without its sign, and the side is told by FBakiyeDurumu alone. With 1500
  // debit and 2000 credit FBakiye is 500, so the two values have to be shown together. Siliniyor
  // reads both for its log.
  FBakiye = std::fabs(Borc - Alacak);
  FBakiyeDurumu = G() ? G()->BorcAlacakHesapla(Borc, Alacak, TutarHassasiyeti, QStringLiteral("Borç"),
                                                QStringLiteral("Alacak"), QStringLiteral("Sıfır"))
                      : QString();
  auto Tutar = [](double V) { return TutarFormati.isEmpty() ? QString::number(V, 'f', 2) : FormatFloat(TutarFormati, V); };
  LabelToplamBorc->SetCaption(Tutar(Borc));
  LabelToplamAlacak->SetCaption(Tutar(Alacak));
  LabelBakiye->SetCaption(Tutar(FBakiye));
  LabelBakiyeDurumu->SetCaption(FBakiyeDurumu);
}

// ---------------------------------------------------------------------------------------
// Rules of Cari_Ds

void TK_CariF::AfterInsert(TDataSet *D) {
  // Defaults of a new account; its key at once.
  Alan(D, "RISKLI_MUSTERI")->SetAsInteger(0);
  // Defaults are set right after the insert, so the user can still change them before saving. The
  // settings columns give 0 where EFATURA_AYAR has no row.
  Alan(D, "N_VERNEDEN")->SetAsString(QStringLiteral("Yenileme"));
  DBEditCARIKODU->SetEnabled(true);
  PageControl1->SetActivePage(TabGenel);
  const bool EFatura = EFaturaKullan(), EArsiv = EArsivKullan();
  // e-archive is the starting kind only when the company uses both systems; with one of them or
  // none the account starts at 0. A registered taxpayer is moved to 1 later, in BeforePost.
  Alan(D, "EFATURA_KULLAN")->SetAsInteger(EFatura && EArsiv ? 2 : 0);
  Alan(D, "EFATURA_SENARYO")->SetAsInteger(EFaturaAyari("CARI_SENARYO"));
  Alan(D, "EFATURA_GONDTIPI")->SetAsInteger(EArsiv ? EFaturaAyari("CARI_GOND_TIPI") : 0);
  Alan(D, "EFATURA_HESAP")->SetAsInteger(1);
  // The key is drawn now and not at saving, so it is on screen from the start and BeforePost can
  // already leave the account's own row out of its searches.
  Alan(D, "BLKODU")->SetAsLargeInt(G()->NewKodu(D_Genel->Ana_DB, QStringLiteral("CARI_GEN"), 1));
}

// Runs the checks in a fixed order, because later steps use what earlier ones wrote: the kind set
// in step 8 steers steps 9 to 11, and the scenario set in step 10 is read in step 11.
// MesajBilgiExit is used where saving must stop on a true condition, plain MesajBilgi where the
// user is told of an automatic change and saving goes on.
void TK_CariF::BeforePost(TDataSet *D) {
  TDkZenvaraGenelCmp *Dk = G();
  // 1. A name or a title.
  Dk->MesajBilgiExit(Metin(D, "ADI").trimmed().isEmpty() && Metin(D, "SOYADI").trimmed().isEmpty() &&
                         Metin(D, "UNVANI").trimmed().isEmpty(),
                     Dk->_(QStringLiteral("Adı soyadı veya Ünvanını Giriniz !")), Tip(), DBEditUNVANI);
  const qint64 Kod = Alan(D, "BLKODU")->AsLargeInt();
  // 2. A new account like a stored one.
  if (D->State() == dsInsert &&
      Genel::MukerrerKayitKontrol(D, QStringLiteral("CARI"), QStringLiteral("BLKODU"), static_cast<double>(Kod),
                                  {QStringLiteral("ADI"), QStringLiteral("SOYADI")},
                                  {QStringLiteral("UNVANI"), QStringLiteral("CARIKODU")}, {},
                                  {QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Ünvanı"),
                                   QStringLiteral("Cari Kodu")}))
    Abort();
  // 3. FLAG, 4./5. the code from the counter when left empty.
  if (Alan(D, "FLAG")->IsNull())
    Alan(D, "FLAG")->SetAsInteger(0);
  // The number is drawn after the duplicate question, so an account given up there uses none. If a
  // later check stops the save, the code is already in the field and the next attempt keeps it
  // rather than drawing another. The check that follows catches a counter that gave nothing.
  if (Metin(D, "CARIKODU").trimmed().isEmpty()) {
    QString Yeni;
    Genel::SayacNoAl(QStringLiteral("CR"), Yeni);
    Alan(D, "CARIKODU")->SetAsString(Yeni);
  }
  Dk->MesajBilgiExit(Metin(D, "CARIKODU").trimmed().isEmpty(),
                     Dk->_(QStringLiteral("Cari Kodunu boş geçemezsiniz !")) + QStringLiteral("\r\n") +
                         Dk->_(QStringLiteral("Not : Genel Ayarlardan Cari kodunu otomatik vermesini "
                                              "sağlayabilrsiniz...")),
                     Tip(), DBEditCARIKODU);
  // 6. The code is no other account's, in any letter case.
  {
    const QString Girilen = Metin(D, "CARIKODU");
    // Leaving out the account's own key lets an existing account be saved again with its code
    // unchanged. Both sides are upper-cased, the column by the database and the typed code by
    // FUPEng. The other account's names are read as well, so the message can say who holds the
    // code.
    auto Q = Sorgu(QStringLiteral("SELECT CARIKODU, ADI, SOYADI, UNVANI FROM CARI WHERE BLKODU<>:P1 AND "
                                  "UPPER(CARIKODU)=:P2"),
                   {QVariant(static_cast<qlonglong>(Kod)), TDkGenelCmp::FUPEng(Girilen)});
    if (!Q->IsEmpty())
      Dk->MesajBilgiExit(true,
                         QLatin1Char('"') + Girilen + QLatin1Char('"') +
                             Dk->_(QStringLiteral(" Cari Kodu Daha önce Başka Bir Firmaya Tanımlanmış !")) +
                             QStringLiteral("\r\n") + Q->FieldByName(QStringLiteral("ADI"))->AsString() +
                             QLatin1Char(' ') + Q->FieldByName(QStringLiteral("SOYADI"))->AsString() +
                             QStringLiteral("\r\n") + Q->FieldByName(QStringLiteral("UNVANI"))->AsString(),
                         Tip(), DBNavigator1);
  }
  const bool EFatura = EFaturaKullan(), EArsiv = EArsivKullan();
  const QString VergiNo = Metin(D, "VERGI_NO").trimmed(), TcNo = Metin(D, "N_TCNO").trimmed();
  // 7. Not both numbers with e-invoices.
  Dk->MesajBilgiExit(EFatura && !VergiNo.isEmpty() && !TcNo.isEmpty(),
                     Dk->_(QStringLiteral("e-Fatura kullanılırken \"Vergi No\" ve \"T.C. Kimlik No\" aynı anda "
                                          "girilemez.")),
                     Kutu, nullptr);
  // 8. A registered taxpayer becomes an e-invoice account.
  if (EFatura && Alan(D, "EFATURA_KULLAN")->AsInteger() != 1) {
    // The second lookup is made only if the first finds nothing. Since step 7 has already refused
    // two numbers at once, no more than one lookup takes place. Accounts already set to 1 skip the
    // step entirely.
    const bool Kayitli = (!VergiNo.isEmpty() && Genel::EFaturaMukellefKontrol(false, VergiNo, true, false)) ||
                         (!TcNo.isEmpty() && Genel::EFaturaMukellefKontrol(false, TcNo, true, false));
    if (Kayitli) {
      Alan(D, "EFATURA_KULLAN")->SetAsInteger(1);
      Dk->MesajBilgi(Dk->_(QStringLiteral("Dikkat : Bu cari e-Fatura kullanıcısıdır ve otomatik olarak e-Fatura "
                                          "kullanıcısı olarak ayarlandı.")),
                     Kutu, nullptr);
    }
  }
  // Read here and not earlier, because step 8 may just have changed it to 1.
  const int Kullan = Alan(D, "EFATURA_KULLAN")->AsInteger();
  // 9. An e-archive account needs a mail address where the settings say so.
  if (EArsiv && Kullan == 2 && Metin(D, "EMAIL").trimmed().isEmpty())
    Dk->MesajBilgiExit(EFaturaAyari("CARIKYT_MAILKNT") == 1,
                       Dk->_(QStringLiteral("Dikkat : Elektronik e-Arşiv gönderimi için mail adresi "
                                            "girilmelidir!")),
                       Tip(), DBEditEMAIL);
  // 10. A public institution: the basic scenario.
  if (EFatura && (Kullan == 1 || Kullan == 2)) {
    const QString Kutusu = Metin(D, "EFATURA_POSTA_KUTUSU").trimmed();
    const bool Varsayilan = Genel::VarsayilanPostaKutusuMu(Kutusu);
    // A mailbox recognised by VarsayilanPostaKutusuMu or the user's own tick leads here; the
    // messages tell just what changes. Example: the tick is set, the scenario is 2 and the mailbox
    // is empty. Only the scenario message appears, and the scenario is stored as 1. The mailbox
    // message is a warning and doesn't stop the save.
    if (Varsayilan || Alan(D, "KAMU_KURUMU")->AsInteger() == 1) {
      if (Alan(D, "KAMU_KURUMU")->AsInteger() != 1)
        Dk->MesajBilgi(Dk->_(QStringLiteral("Dikkat : Bu cari kamu kurumu kullanıcısıdır ve otomatik olarak kamu "
                                            "kurumu kullanıcısı olarak ayarlandı.")),
                       Kutu, nullptr);
      if (Alan(D, "EFATURA_SENARYO")->AsInteger() != 1)
        Dk->MesajBilgi(Dk->_(QStringLiteral("Dikkat : Bu cari kamu kurumu kullanıcısıdır e-Fatura senaryosu "
                                            "\"Temel Fatura\" olarak ayarlandı.")),
                       Kutu, nullptr);
      if (!Varsayilan && !Kutusu.isEmpty())
        Dk->MesajBilgi(Dk->_(QStringLiteral("Dikkat : Bu cariye ait e-Fatura posta kutusu kamu kurumu için uygun "
                                            "değildir.")),
                       Kutu, nullptr);
      Alan(D, "EFATURA_SENARYO")->SetAsInteger(1);
      Alan(D, "KAMU_KURUMU")->SetAsInteger(1);
    }
  }
  // 11. The numbers' form where the settings check them.
  if (EFatura && (Kullan == 1 || Kullan == 2) && EFaturaAyari("CARIKYT_VERGINOKNT") == 1) {
    Dk->MesajBilgiExit(VergiNo.isEmpty() && TcNo.isEmpty(),
                       Dk->_(QStringLiteral("Vergi No veya TC Kimlik No girilmelidir!")), Tip(), DBEditVERGI_NO);
    // The scenario is read after step 10, so a public institution is checked with its corrected
    // value. The tax number must have 10 characters and the identity number 11: "123456789" with 9
    // is refused by length alone. With scenario 0 the form of the tax number is not checked.
    const int Senaryo = Alan(D, "EFATURA_SENARYO")->AsInteger();
    Dk->MesajBilgiExit(!VergiNo.isEmpty() && (Senaryo == 1 || Senaryo == 2) && !SayisalMi(VergiNo, 10),
                       Dk->_(QStringLiteral("Vergi No 10 karakter ve numerik olmalıdır!")), Tip(), DBEditVERGI_NO);
    Dk->MesajBilgiExit(!TcNo.isEmpty() && !SayisalMi(TcNo, 11),
                       Dk->_(QStringLiteral("TC Kimlik No 11 karakter ve numeric olmalıdır!")), Tip(), DBEditN_TCNO);
    if (Kullan == 2)
      Alan(D, "EFATURA_SENARYO")->SetAsInteger(1);
  }
  // A last resort: AfterInsert normally gave the key already, and then this does nothing.
  if (Alan(D, "BLKODU")->IsNull())
    Alan(D, "BLKODU")->SetAsLargeInt(Dk->NewKodu(D_Genel->Ana_DB, QStringLiteral("CARI_GEN"), 1));
}

void TK_CariF::Silinebilir(TDataSet *D) {
  // One row is enough to show that movements exist, so the search stops at the first. The method
  // has no result; the refusal is left to MesajBilgiExit, which gets a true condition when a row
  // was found.
  auto Q = Sorgu(QStringLiteral("SELECT FIRST 1 BLKODU FROM CARIHR WHERE BLCRKODU=:P1"),
                 {QVariant(static_cast<qlonglong>(Alan(D, "BLKODU")->AsLargeInt()))});
  G()->MesajBilgiExit(!Q->IsEmpty(),
                      G()->_(QStringLiteral("Silinmek istenen cariye bağlı hareketler mevcut !")) +
                          QStringLiteral("\r\n") + G()->_(QStringLiteral("Öncelikle bağlantılı hareketleri siliniz...")),
                      Tip(), DBNavigator1);
}

void TK_CariF::Siliniyor(TDataSet *D) {
  // 1. The account's picture, committed at once on the file database.
  const QString BagKodu = QStringLiteral("CARI") + QString::number(Alan(D, "BLKODU")->AsLargeInt());
  {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Dosya_DB);
    Q.SetTransaction(D_Genel->Dosya_TR);
    // The file database may be closed on stations that have not used pictures, so it is opened
    // here before the transaction is started. The block ends the query's life before the log is
    // written on the hotel side.
    if (!D_Genel->Dosya_DB->Connected())
      D_Genel->Dosya_DB->Open();
    if (!D_Genel->Dosya_TR->Active())
      D_Genel->Dosya_TR->StartTransaction();
    Q.SQL()->SetText(QStringLiteral("DELETE FROM DOSYA WHERE BLKODU=(SELECT FIRST 1 BLKODU FROM DOSYA WHERE "
                                    "BAGKODU=:BAGKODU ORDER BY BLKODU)"));
    Q.ParamByName(QStringLiteral("BAGKODU"))->SetAsString(BagKodu);
    Q.ExecSQL();
    D_Genel->Dosya_TR->Commit();
  }
  // 2. The log with the balance.
  BakiyeTopla();
  // BakiyeTopla has to run first: FBakiye and FBakiyeDurumu are otherwise left from the last time
  // the balance was shown, possibly for another account.
  const QString Tutar =
      TutarFormati.isEmpty() ? QString::number(FBakiye, 'f', 2) : FormatFloat(TutarFormati, FBakiye);
  // Trimming covers accounts with only a name or only a title: without names AdiSoyadi gives a
  // blank, and the text then begins directly with the title.
  const QString Aciklama = (AdiSoyadi() + QLatin1Char(' ') + Metin(D, "UNVANI")).trimmed() +
                           QStringLiteral(" Bakiyesi : ") + Tutar + QLatin1Char(' ') + FBakiyeDurumu;
  Genel::SilmeLoguYaz(D, QStringLiteral("CARI"), QStringLiteral("CARI"), Metin(D, "CARIKODU"), Aciklama);
}

// ---------------------------------------------------------------------------------------

void TK_CariF::CariAraExecute() {
  // An open edit must be settled first, because choosing another account replaces the record in
  // Cari_Ds.
  if (!FKart->KapanabilirMi())
    return;
  // The search form reports its choice through this shared variable. It is cleared before, so that
  // closing the search without a choice is not mistaken for an earlier one, and again after the
  // value is taken, so that no other form picks it up.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_CariAraF, true);
  if (SecilenBlKodu > 0) {
    const qint64 Secilen = static_cast<qint64>(SecilenBlKodu);
    SecilenBlKodu = 0;
    CariKartAc(nullptr, nullptr, Secilen);
    // CariKartAc sums the balance only when its page is showing; this call fills the figures in
    // the other case too.
    BakiyeTopla();
  }
}

// Turns the account into a guest: after the checks and a question it inserts a MUSTERI row and
// links the account to it in one transaction. The checks run from cheap to costly, with the
// database search last, and each one that fails leaves nothing changed.
void TK_CariF::MisafirKaydetExecute() {
  TDkZenvaraGenelCmp *Dk = G();
  // 1. A saved account, the guest card closed.
  if (FKart->Duzenleniyor()) {
    Dk->MesajBilgi(Dk->_(QStringLiteral("Öncelikle kaydı tamamlayınız.")), Tip(), DBNavigator1);
    return;
  }
  if (!Cari_Ds->Active() || Cari_Ds->IsEmpty()) {
    Dk->MesajBilgi(Dk->_(QStringLiteral("Öncelikle kayıt girişi yapınız.")), Tip(), DBNavigator1);
    return;
  }
  if (K_MusteriF) {
    Dk->MesajBilgi(Dk->_(QStringLiteral("Misafir Kayıt penceresini kapatınız.")), Tip(), nullptr);
    return;
  }
  // 2. Names.
  const QString Adi = Metin(Cari_Ds, "ADI"), Soyadi = Metin(Cari_Ds, "SOYADI"), TcNo = Metin(Cari_Ds, "N_TCNO"),
                Unvani = Metin(Cari_Ds, "UNVANI");
  // An account may be saved with a title alone, as BeforePost asks for just one of name, surname
  // and title. A guest needs both name and surname, so they are checked here separately.
  if (Adi.trimmed().isEmpty()) {
    Dk->MesajBilgi(Dk->_(QStringLiteral("Cari Adını Giriniz !")), Tip(), DBEditADI);
    return;
  }
  if (Soyadi.trimmed().isEmpty()) {
    Dk->MesajBilgi(Dk->_(QStringLiteral("Cari Soyadını Giriniz !")), Tip(), DBEditSOYADI);
    return;
  }
  // 3. A guest with the same data.
  {
    QStringList Ve;
    QVariantList P;
    // The value is added before its number is taken from the list size, which keeps the markers in
    // step with Sorgu's :P1, :P2 order. With a name and surname but no identity number the result
    // is (UPPER(ADI)=:P1 AND UPPER(SOYADI)=:P2); a title then becomes :P3 in a second, OR-joined
    // term. Empty values are left out instead of being compared.
    auto Terim = [&](const char *AKolon, const QString &ADeger) {
      if (ADeger.trimmed().isEmpty())
        return;
      P << ADeger;
      Ve << QStringLiteral("UPPER(%1)=:P%2").arg(QString::fromLatin1(AKolon)).arg(P.size());
    };
    Terim("ADI", Adi);
    Terim("SOYADI", Soyadi);
    Terim("N_TCKIMLIKNO", TcNo);
    QStringList Veya;
    if (!Ve.isEmpty())
      Veya << QLatin1Char('(') + Ve.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    if (!Unvani.trimmed().isEmpty()) {
      P << Unvani;
      Veya << QStringLiteral("UPPER(TICARI_UNVAN)=:P%1").arg(P.size());
    }
    auto Q = Sorgu(QStringLiteral("SELECT FIRST 1 BLKODU FROM MUSTERI WHERE BLKODU>0 AND (%1)")
                       .arg(Veya.join(QStringLiteral(" OR "))),
                   P);
    if (!Q->IsEmpty()) {
      QString M = QStringLiteral("ADI = ") + Adi + QStringLiteral("\r\nSOYADI = ") + Soyadi + QStringLiteral("\r\n");
      if (!TcNo.trimmed().isEmpty())
        M += QStringLiteral("TC. Kimlik No = ") + TcNo + QStringLiteral("\r\n");
      if (!Unvani.trimmed().isEmpty())
        M += QStringLiteral("Ticari Ünvanı = ") + Unvani + QStringLiteral("\r\n");
      M += Dk->_(QStringLiteral("Cari bilgileri misafir kaydında mevcuttur!"));
      Dk->MesajBilgi(M, Kutu, nullptr);
      return;
    }
  }
  // 4. The question.
  if (Dk->MesajYESNO(Dk->_(QStringLiteral("Cariyi misafir kaydı olarak oluşturmak istiyor musunuz?")), 0, MB_ICONQUESTION) != mrYes)
    return;
  // 5. The guest and the account's link in one transaction.
  try {
    TADConnection *C = D_Genel->Ana_DB;
    TDkAdQuery Q(nullptr);
    Q.SetConnection(C);
    Q.SetTransaction(D_Genel->Ana_TR);
    // A transaction already running is joined instead of started again, so its earlier work is
    // committed or rolled back together with the guest.
    if (!D_Genel->Ana_TR->Active())
      D_Genel->Ana_TR->StartTransaction();
    // The new key is fetched before the insert, because the same value is needed again for the
    // link in CARI.
    const qint64 Yeni = D_Genel->IslemKodu(QStringLiteral("MUSTERI_GEN"));
    QString Uyruk;
    Genel::UlkeKoduBul(Metin(Cari_Ds, "ULKESI"), Uyruk);
    struct TCift {
      const char *Musteri;
      const char *Cari;
    };
    // Guest column on the left, account column on the right. The left name also serves as the
    // parameter name, so it may appear just once in the whole statement. These values are copied
    // as text; dates and the sex code need other handling and are treated apart below.
    static const TCift Ciftler[] = {
        {"N_TCKIMLIKNO", "N_TCNO"}, {"ADI", "ADI"},           {"SOYADI", "SOYADI"},         {"TICARI_UNVAN", "UNVANI"},
        {"ADRES", "ADRES"},         {"N_IL", "IL"},           {"N_ILCE", "ILCE"},           {"VERGI_DR", "VERGI_DR"},
        {"VERGI_NO", "VERGI_NO"},   {"TEL1", "TEL1"},         {"TEL2", "TEL2"},             {"EVTEL", "EVTEL"},
        {"CEPTEL1", "CEPTEL1"},     {"CEPTEL2", "CEPTEL2"},   {"EMAIL", "EMAIL"},           {"FAX", "FAX"},
        {"OZEL_KOD1", "OZEL_KOD1"}, {"OZEL_KOD2", "OZEL_KOD2"}, {"OZEL_KOD3", "OZEL_KOD3"}, {"SERINO", "N_SERI"},
        {"HUVIYETNO", "N_KIMLIKNO"}, {"N_BABAADI", "N_BABAADI"}, {"N_ANAADI", "N_ANAADI"},
        {"N_DOGUMYERI", "N_DOGUMYERI"}, {"N_DINI", "N_DINI"}, {"N_MAHKOY", "N_MAHKOY"}, {"N_CILT", "N_CILT"},
        {"N_AILESIRA", "N_AILESIRA"}, {"N_SIRANO", "N_SIRANO"}, {"N_VERYER", "N_VERYER"},
        {"N_VERNEDEN", "N_VERNEDEN"},
    };
    // Columns and places are two lists that must grow together, entry by entry, as the INSERT
    // joins them by position. PASIF has a literal 0 and therefore no parameter to set.
    QStringList Kolonlar{QStringLiteral("BLKODU"), QStringLiteral("UYRUGU"), QStringLiteral("KAYDEDEN"),
                         QStringLiteral("PASIF")};
    QStringList Yerler{QStringLiteral(":BLKODU"), QStringLiteral(":UYRUGU"), QStringLiteral(":KAYDEDEN"),
                       QStringLiteral("0")};
    for (const TCift &Cf : Ciftler) {
      Kolonlar << QString::fromLatin1(Cf.Musteri);
      Yerler << QStringLiteral(":") + QString::fromLatin1(Cf.Musteri);
    }
    for (const char *Tarih : {"KAYIT_TARIHI", "N_DOGTAR", "N_VERTAR"}) {
      Kolonlar << QString::fromLatin1(Tarih);
      Yerler << QStringLiteral(":") + QString::fromLatin1(Tarih);
    }
    const Variant Cins = Alan(Cari_Ds, "CINSIYET")->Value();
    // For a code other than 0 or 1 the column is left out of the statement, so the database gives
    // it its default. The same flag must guard the parameter further down, which doesn't exist in
    // that case.
    const bool CinsYaz = Cins.isNull() || Cins.toInt() == 0 || Cins.toInt() == 1;
    if (CinsYaz) {
      Kolonlar << QStringLiteral("CINSIYET");
      Yerler << QStringLiteral(":CINSIYET");
    }
    Q.SQL()->SetText(QStringLiteral("INSERT INTO MUSTERI (%1) VALUES (%2)").arg(Kolonlar.join(','), Yerler.join(',')));
    Q.ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(Yeni);
    Q.ParamByName(QStringLiteral("UYRUGU"))->SetAsString(Uyruk);
    Q.ParamByName(QStringLiteral("KAYDEDEN"))->SetAsString(Dk->LoginUserName);
    for (const TCift &Cf : Ciftler) {
      TField *F = Alan(Cari_Ds, Cf.Cari);
      TParam *P = Q.ParamByName(QString::fromLatin1(Cf.Musteri));
      // A null field stays null in the guest record instead of turning into an empty text.
      if (F->IsNull())
        P->Clear();
      else
        P->SetAsString(F->AsString());
    }
    for (const char *Tarih : {"KAYIT_TARIHI", "N_DOGTAR", "N_VERTAR"}) {
      TField *F = Alan(Cari_Ds, Tarih);
      TParam *P = Q.ParamByName(QString::fromLatin1(Tarih));
      if (F->IsNull())
        P->Clear();
      else
        P->SetAsDateTime(F->AsDateTime());
    }
    // The coding is reversed between the tables: 1 (male) in the account becomes 0 for the guest,
    // 0 becomes 1, and a null is written as 1 too.
    if (CinsYaz)
      Q.ParamByName(QStringLiteral("CINSIYET"))->SetAsInteger(!Cins.isNull() && Cins.toInt() == 1 ? 0 : 1);
    Q.ExecSQL();
    TDkAdQuery U(nullptr);
    U.SetConnection(C);
    U.SetTransaction(D_Genel->Ana_TR);
    // Done directly in the table, not through Cari_Ds, so that the link and the guest share one
    // commit. FLAG becomes 1 here, while BeforePost gives accounts without a value 0.
    U.SQL()->SetText(QStringLiteral("UPDATE CARI SET BLMUSKODU=:MUS, FLAG=1 WHERE BLKODU=:BLKODU"));
    U.ParamByName(QStringLiteral("MUS"))->SetAsLargeInt(Yeni);
    U.ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(Alan(Cari_Ds, "BLKODU")->AsLargeInt());
    U.ExecSQL();
    D_Genel->Ana_TR->Commit();
  } catch (const std::exception &E) {
    // Either statement failing undoes both, so no guest is left without its link. The test avoids
    // a rollback when the failure came before the transaction began or after it had ended.
    if (D_Genel->Ana_TR->Active())
      D_Genel->Ana_TR->Rollback();
    Dk->MesajBilgi(Dk->_(QStringLiteral("Misafir Kaydı Oluşturulurken hata meydana geldi.")) +
                       QStringLiteral("\r\n") + QString::fromUtf8(E.what()),
                   Kutu, nullptr);
    return;
  }
  // 6. Done; the card shows the link.
  CariKartAc(nullptr, nullptr, Alan(Cari_Ds, "BLKODU")->AsLargeInt());
  Dk->MesajBilgi(Dk->_(QStringLiteral("Misafir Kaydı Oluşturuldu.")), Kutu, nullptr);
}

void TK_CariF::KodDegistirExecute() {
  // A saved record first; the card shows the new code afterwards.
  if (!FKart->KayitHazir())
    return;
  // The account is reloaded by its key and not by its code, since the code is what has just
  // changed.
  if (Genel::KodDegistirFormuAc(QStringLiteral("CARI"), Alan(Cari_Ds, "CARIKODU")->AsString(), -1, -1) == mrOk)
    CariKartAc(nullptr, nullptr, Alan(Cari_Ds, "BLKODU")->AsLargeInt());
}

void TK_CariF::FormShow(TObject *) {
  // The page is set before the focus, because the title field stands on this page. Shortcuts are
  // handed over from the action list afterwards.
  PageControl1->SetActivePage(TabGenel);
  SetActiveControl(DBEditUNVANI);
  if (G())
    G()->KisayolAktarNavigator(ActionKS);
}

// The frame decides whether a pending edit allows closing, by the same call that CariAraExecute
// makes before changing accounts.
void TK_CariF::FormCloseQuery(TObject *, bool &CanClose) { CanClose = FKart->KapanabilirMi(); }

void TK_CariF::FormClose(TObject *, TCloseAction &Action) {
  // The frame settles what happens to the form. The global is cleared at once and not left to the
  // destructor, so code that tests K_CariF sees the card as closed even if the object lives a
  // little longer.
  TKayitKarti::Kapandi(Action);
  if (K_CariF == this)
    K_CariF = nullptr;
}
