/*
 * Builds and runs the card on which one hotel stay is booked and edited, with its guest lines,
 * folio and invoices. The constructor creates the datasets, actions, pages and hooks in code;
 * VarsayilanlariYukle and RezAc then open a stay or start a new one. RezYukle reloads what hangs
 * on the stay's key, and the dataset events hold the rules. Changing a guest line puts the stay
 * into edit as well, so RezMus_Ds is meant to be saved or dropped together with Rez_Ds. Chosen
 * guests, rooms and beds travel between windows in shared variables that are cleared once used.
 */
#include "misafira/frontoffice/K_RezKU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <cmath>
#include <tuple>

using namespace KartKontrolleri;

TK_RezKF *K_RezKF = nullptr;
// Stays empty until some unit assigns it. Calling an empty std::function throws
// std::bad_function_call, so test it before the call; the same holds for HareketBankaSecici below.
std::function<void(qint64, qint64, bool)> OdemeKartiAcici;
std::function<bool(TDataSet *, TDkDBComboBox *, TDkDBComboBox *)> HareketBankaSecici;
QString HizliHareketAdi;

bool YazdirOnay = false;

namespace K_RezKYardim {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

// Falls back to the untranslated text while the general component does not exist, so captions can
// be built before it is there.
QString Cevir(const QString &AText) { return G() ? G()->_(AText) : AText; }

// FieldByName raises an exception for an unknown column, so the result is used without a null
// test. AyarAlani below uses FindField instead, because a settings column may be absent.
TField *Alan(TDataSet *ADataSet, const QString &AName) { return ADataSet->FieldByName(AName); }

// The Active test comes first because a closed dataset has no record to be editing. Both an edit
// and an insert count, so a new record that was never saved is also "being edited".
bool Duzenlemede(const TDataSet *ADataSet) {
  return ADataSet->Active() && (ADataSet->State() == dsEdit || ADataSet->State() == dsInsert);
}

// Opens the settings dataset on first use. The result is null when the data module is absent, the
// database is not connected or the column does not exist, so callers must test it before reading.
TField *AyarAlani(const char *AName) {
  TDataSet *Ayar = D_Genel ? D_Genel->Ayar_Ds : nullptr;
  if (!Ayar)
    return nullptr;
  if (!Ayar->Active() && D_Genel->Ana_DB->Connected())
    Ayar->Open();
  return Ayar->Active() ? Ayar->FindField(QString::fromLatin1(AName)) : nullptr;
}

// A setting that cannot be read counts as 0, the same as one stored as 0. With REZ_DURUMU
// unreadable a new stay therefore gets state 0 ("Giriş Yaptı"), and with RZFATURAKDVSABIT
// unreadable the VAT rate stays open for typing.
int AyarInt(const char *AName) {
  TField *F = AyarAlani(AName);
  return F ? F->AsInteger() : 0;
}

// The workstation's clock before the first reading.
double SunucuZamani() { return G() && G()->ServerDate > 0 ? G()->ServerDate : Now(); }

} // namespace K_RezKYardim

using namespace K_RezKYardim;

namespace {

// The source belongs to AOwner, which frees it, so callers keep only a plain pointer. The controls
// of the pages bind to these sources, which must therefore exist before the pages are built.
TDataSource *Kaynak(TComponent *AOwner, const char *AName, TDataSet *ADataSet) {
  auto *S = new TDataSource(AOwner);
  S->SetName(QString::fromLatin1(AName));
  S->SetDataSet(ADataSet);
  return S;
}

// The table's columns as the dataset's own fields (so that computed fields can stand
// beside them), from an opening that fetches nothing.
void TabloAlanlari(TDkAdQuery *AQuery, const QString &ATablo) {
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // WHERE 1=0 matches no row, so the opening only brings the column definitions. It also leaves
  // this probe statement in the query, and the caller has to set the real SELECT afterwards.
  AQuery->SQL()->SetText(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(ATablo));
  AQuery->Open();
  // The dataset is closed again before field objects are added, since fields may only be attached
  // to a closed dataset. The definitions collected by the opening remain readable in FieldDefs for
  // the loop below, where release() hands each new field over to the dataset.
  AQuery->Close();
  for (int I = 0; I < AQuery->FieldDefs().Count(); ++I)
    AQuery->FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(AQuery);
}

// Name, kind and size are set before SetDataSet, so the field joins the dataset complete. An ASize
// of 0 leaves the field type's own size, which is what the date and boolean fields use. The value
// itself comes from the dataset's OnCalcFields handler, where there is one for it.
TField *Hesapli(TDataSet *ADataSet, TField *AField, const QString &AName, int ASize = 0) {
  AField->SetFieldName(AName);
  AField->FieldKind = fkCalculated;
  if (ASize)
    AField->Size = ASize;
  AField->SetDataSet(ADataSet);
  return AField;
}

// The guest's columns shown with a guest line: the computed field and the MUSTERI column
// it is read from.
struct TMusteriAlani {
  // Null marks a column that is read from MUSTERI but gets no field of the same value;
  // VeriKumeleri and RezMus_DsCalcFields skip such rows.
  const char *Alan;
  const char *Kolon;
  // True creates a date field for the column, false a text field of 250 characters.
  bool Tarih;
};
// The position in this table is also the position of the value in the vector MusteriBilgisi
// returns. The two rows without a field must stay last and in this order, because
// RezMus_DsCalcFields reaches them by counting back from the end: size minus 2 is N_MEDENIHAL and
// size minus 1 is CINSIYET. New columns go before them.
const TMusteriAlani MusteriAlanlari[] = {
    {"HITAP", "HITAP", false},           {"ADI", "ADI", false},
    {"SOYADI", "SOYADI", false},         {"HUVIYETNO", "HUVIYETNO", false},
    {"HUVIYET_TURU", "HUVIYETTURU", false}, {"TEL1", "TEL1", false},
    {"TEL2", "TEL2", false},             {"CEPTEL1", "CEPTEL1", false},
    {"CEPTEL2", "CEPTEL2", false},       {"EVTEL", "EVTEL", false},
    {"PLAKA", "PLAKA", false},           {"MESLEGI", "MESLEGI", false},
    {"EMAIL", "EMAIL", false},           {"UYRUGU", "UYRUGU", false},
    {"TCKIMLIKNO", "N_TCKIMLIKNO", false}, {"BABA_ADI", "N_BABAADI", false},
    {"ANNE_ADI", "N_ANAADI", false},     {"DOGUMYERI", "N_DOGUMYERI", false},
    {"DOGUMTARIHI", "N_DOGTAR", true},   {"DINI", "N_DINI", false},
    {"IL", "N_IL", false},               {"ILCE", "N_ILCE", false},
    {"MAHKOY", "N_MAHKOY", false},       {"CILTNO", "N_CILT", false},
    {"AILESIRANO", "N_AILESIRA", false}, {"SIRANO", "N_SIRANO", false},
    {"VERGIDAIRESI", "VERGI_DR", false}, {"VERGINO", "VERGI_NO", false},
    {"OZELKODU1", "OZEL_KOD1", false},   {"OZELKODU2", "OZEL_KOD2", false},
    {"OZELKODU3", "OZEL_KOD3", false},   {"TICARI_UNVANI", "TICARI_UNVAN", false},
    {"ACIKLAMA1", "ACIKLAMA1", false},   {"ACIKLAMA2", "ACIKLAMA2", false},
    {"PAS_TURU", "PAS_TURU", false},     {"PAS_NO", "PAS_NO", false},
    {"PAS_DUZENLEMETARIHI", "PAS_DUZENTAR", true}, {"PAS_VERENMAKAM", "PAS_VERENMAKAM", false},
    {"PAS_GECERTAR", "PAS_GECERTAR", true}, {"PAS_ACIKLAMA", "PAS_ACIKLAMA", false},
    // Read for MEDENIHAL and CINSIYET.
    {nullptr, "N_MEDENIHAL", false},     {nullptr, "CINSIYET", false}};
// Derived from the table, so a row added there lengthens the cached vectors and the loops by
// itself. With the present 42 rows, the last two sit at indexes 40 and 41.
constexpr int MusteriKolonSayisi = int(sizeof(MusteriAlanlari) / sizeof(MusteriAlanlari[0]));

// The state texts of a stay and of a guest line.
QString DurumMetni(int ADurum) {
  // The numbers are the values stored in REZERVE. The state box in KayitSayfasi takes its texts
  // from here, so a new state needs a case here and an entry in that box's two lists. Another
  // number gives an empty text.
  switch (ADurum) {
  case 0: return QStringLiteral("Giriş Yaptı");
  case 1: return QStringLiteral("Çıkış Yaptı");
  case 2: return QStringLiteral("Rezerve");
  case 3: return QStringLiteral("İptal");
  default: return QString();
  }
}

// Covers the stored values 1 to 3. The 0 that a new stay gets in Rez_DsAfterInsert falls to the
// default and shows as blank, matching the empty first entry of the box in KayitSayfasi.
QString SorumlulukMetni(int ASorumluluk) {
  switch (ASorumluluk) {
  case 1: return QStringLiteral("Sadece Oda Ücretleri");
  case 2: return QStringLiteral("Sadece Extralar");
  case 3: return QStringLiteral("Tüm Harcamalar");
  default: return QString();
  }
}

} // namespace

// Olustur has to run before the hooks at the end, because they copy pointers to the datasets and
// to the VAT edit that it creates. The event handlers capture this, so they only hold as long as
// the form lives.
TK_RezKF::TK_RezKF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_RezKF"));
  SetCaption(QStringLiteral("Yeni Rezervasyon Kaydı"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(960);
  SetClientHeight(640);
  Olustur();
  // The components built above finish their set-up as loaded ones do.
  BeginLoading();
  EndLoading();
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { VarsayilanlariYukle(); });
  SetMessageHandler(WM_BIRIMLERIYENILE, [this](TMessage &) { OdaTipiDoldur(); });
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
  // The data module's invoice rules reach the card's invoices through this.
  FErisim = new TRezKartiErisim;
  FErisim->RzFatura_Ds = RzFatura_Ds;
  FErisim->RxKDV = RxKDV;
  FErisim->RxFaturaOzel = RxFaturaOzel;
  FErisim->KdvOranEdit = DBEditKDV_ORAN;
  gRezKarti = FErisim;
  // The guest card opened for a new guest writes him into the current stay's lines.
  MisafirKartiRezSatirlari = [this] { return TMisafirRezSatirlari{RezMus_Ds, RezKodu()}; };
}

// Withdraws the global pointers before freeing what they point to. The comparisons with this
// card's own objects matter when another card has registered itself in the meantime: its pointers
// must survive the end of this one. The guest card's hook is dropped because its lambda captures
// this.
TK_RezKF::~TK_RezKF() {
  if (K_RezKF == this)
    K_RezKF = nullptr;
  if (gRezKarti == FErisim)
    gRezKarti = nullptr;
  MisafirKartiRezSatirlari = nullptr;
  delete FErisim;
}

// ---------------------------------------------------------------------------------------
// Building the card

void TK_RezKF::Olustur() {
  // The datasets come first because the controls of the pages bind to their sources. The actions
  // follow, since the buttons further down take caption and command from them through SetAction,
  // which is why those buttons are made with an empty caption.
  VeriKumeleri();

  // The actions and their keys.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  KisiBul = Aksiyon(ActionList1, "KisiBul", QStringLiteral("Kişi Bul (F5)"), QStringLiteral("F5"),
                    [this] { KisiBulExecute(); });
  YeniKartAc = Aksiyon(ActionList1, "YeniKartAc", QStringLiteral("Yeni Kart Aç (F6)"), QStringLiteral("F6"),
                       [this] { YeniKartAcExecute(); });
  KisiKartiAc = Aksiyon(ActionList1, "KisiKartiAc", QStringLiteral("Kişi Kartını Aç (F7)"), QStringLiteral("F7"),
                        [this] { KisiKartiAcExecute(); });
  OdaVer = Aksiyon(ActionList1, "OdaVer", QStringLiteral("Oda Ver (F8)"), QStringLiteral("F8"),
                   [this] { OdaVerExecute(); });
  BlokeEt = Aksiyon(ActionList1, "BlokeEt", QStringLiteral("Bloke Et (F9)"), QStringLiteral("F9"),
                    [this] { BlokeEtExecute(); });
  KisiSil = Aksiyon(ActionList1, "KisiSil", QStringLiteral("Kişi Sil (F10)"), QStringLiteral("F10"),
                    [this] { KisiSilExecute(); });
  RezAyirCikis = Aksiyon(ActionList1, "RezAyirCikis", QStringLiteral("Rez. Ayır Çıkış Yap"), QString(),
                         [this] { RezAyirCikisExecute(); });
  // The stay print and the folio's delete are commands of the report hooks and of the
  // folio; their actions stand here for the keys.
  KonaklamaYazdir = Aksiyon(ActionList1, "KonaklamaYazdir", QStringLiteral("Konaklama K."), QStringLiteral("F4"), [this] {
    // The button is read when the action runs, not when it is created, so it is enough that
    // btnKonaklamaYazdir is made further down.
    if (AnaF)
      AnaF->RaporMenusuAc(btnKonaklamaYazdir, QStringLiteral("ToolButtonKONAKLAMA"));
  });
  OdemeSil = Aksiyon(ActionList1, "OdemeSil", QStringLiteral("Sil"), QStringLiteral("Alt+3"), [this] { OdemeSilExecute(); });
  // The card's shortcuts in the shortcut service's editor.
  Kisayollar = Aksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QStringLiteral("F12"), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionList1);
  });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  // The previous and next steps are the navigator's (it takes their execute over).
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, false, QStringLiteral("PgUp"), QStringLiteral("PgDn"));

  // Header, buttons and the navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Yeni Rezervasyon Kaydı"));
  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  btnKonaklamaYazdir = Buton(this, PanelButon, "btnKonaklamaYazdir", QString(), 8, 5, 110);
  btnKonaklamaYazdir->SetAction(KonaklamaYazdir);
  btnFaturaYazdir = Buton(this, PanelButon, "btnFaturaYazdir", QStringLiteral("Fatura Yazdır"), 124, 5, 110);
  // The print buttons open the main form's report menu on their slots; the invoice ones
  // choose the single or the collective invoice first.
  btnFaturaYazdir->OnClick = [this](TObject *) {
    // Reset on each single print, since an earlier collective print may have left the flag set.
    TopluFatura = false;
    if (AnaF)
      AnaF->RaporMenusuAc(btnFaturaYazdir, QStringLiteral("ToolButtonFatYaz"));
  };
  btnTopluFaturaYazdir = Buton(this, PanelButon, "btnTopluFaturaYazdir", QStringLiteral("Toplu Fatura Yazdır"), 628, 5, 130);
  btnTopluFaturaYazdir->OnClick = [this](TObject *) {
    TopluFaturaHazirla();
    if (AnaF)
      AnaF->RaporMenusuAc(btnTopluFaturaYazdir, QStringLiteral("ToolButtonTopluFatYaz"));
  };
  btnOdemeYazdir = Buton(this, PanelButon, "btnOdemeYazdir", QStringLiteral("Ödeme Bil. Yazdır"), 762, 5, 104);
  btnOdemeYazdir->OnClick = [this](TObject *) {
    if (AnaF)
      AnaF->RaporMenusuAc(btnOdemeYazdir, QStringLiteral("ToolButton4"));
  };
  btnKisayollar = Buton(this, PanelButon, "btnKisayollar", QString(), 240, 5, 110);
  btnKisayollar->SetAction(Kisayollar);
  ToolButAKBSGiris = Buton(this, PanelButon, "ToolButAKBSGiris", QStringLiteral("AKBS Giriş İşlemi"), 356, 5, 130);
  ToolButAKBSGiris->SetVisible(false);
  ToolButAKBSGiris->OnClick = [this](TObject *) { AKBSGirisExecute(); };
  ToolButAKBSCikis = Buton(this, PanelButon, "ToolButAKBSCikis", QStringLiteral("AKBS Çıkış İşlemi"), 492, 5, 130);
  ToolButAKBSCikis->SetVisible(false);
  ToolButAKBSCikis->OnClick = [this](TObject *) { AKBSCikisExecute(); };
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 870, 5, 84);
  btnKapat->SetAction(Kapat);

  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  // The record buttons work on REZERVASYON through its key column BLRZKODU.
  DBNavigator1 = Gezgin(this, PanelNav, Rez_S, QStringLiteral("REZERVASYON"), QStringLiteral("BLRZKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_DsPriorNext(true);
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);

  // The pages.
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
  // The sheets must exist before the methods below fill them, as each sheet is the parent of its
  // controls. Their order here is the order of the tabs.
  TabKayit = Sayfa("TabKayit", QStringLiteral("Kayıt"));
  TabOdeme = Sayfa("TabOdeme", QStringLiteral("Ödeme Bilgileri"));
  TabFatura = Sayfa("TabFatura", QStringLiteral("Fatura Basımı"));
  TabProgramci = Sayfa("TabProgramci", QStringLiteral("Programci"));
  TabProgramci2 = Sayfa("TabProgramci2", QStringLiteral("Programci2"));
  KayitSayfasi();
  OdemeSayfasi();
  FaturaSayfasi();
  YazdirPaneli();
  PageControl1->OnChange = [this](TObject *) {
    if (PageControl1->ActivePage() == TabOdeme)
      OdemeSayfasinaGir();
  };

  EnterIleIlerle(this);
}

// Creates the datasets with their fields, events and sources, then the memory tables. For the sets
// with computed columns the order is fixed: table fields first, then the computed ones, then the
// real SELECT, since TabloAlanlari uses the query's SQL for its own probe.
void TK_RezKF::VeriKumeleri() {
  // The stay with its computed texts.
  Rez_Ds = KartSorgusu(this, "Rez_Ds", QString());
  TabloAlanlari(Rez_Ds, QStringLiteral("REZERVASYON"));
  Hesapli(Rez_Ds, new TWideStringField(nullptr), QStringLiteral("REZERVE_STR"), 20);
  Hesapli(Rez_Ds, new TWideStringField(nullptr), QStringLiteral("SORUMLULUK_STR"), 30);
  Hesapli(Rez_Ds, new TWideStringField(nullptr), QStringLiteral("TOPLAM_SURE"), 20);
  // Replaces the probe statement left by TabloAlanlari. The parameter P1 is the key of the stay,
  // so the card holds at most the one record it shows.
  Rez_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON WHERE BLRZKODU=:P1"));
  Rez_Ds->BeforeInsert = [this](TDataSet *D) { Rez_DsBeforeInsert(D); };
  Rez_Ds->AfterInsert = [this](TDataSet *D) { Rez_DsAfterInsert(D); };
  Rez_Ds->BeforeEdit = [this](TDataSet *D) { Rez_DsBeforeEdit(D); };
  Rez_Ds->AfterEdit = [this](TDataSet *D) { Rez_DsAfterEdit(D); };
  Rez_Ds->BeforePost = [this](TDataSet *D) { Rez_DsBeforePost(D); };
  Rez_Ds->AfterPost = [this](TDataSet *D) { Rez_DsAfterPost(D); };
  Rez_Ds->BeforeCancel = [this](TDataSet *D) { Rez_DsBeforeCancel(D); };
  Rez_Ds->AfterCancel = [this](TDataSet *D) { Rez_DsAfterCancel(D); };
  Rez_Ds->BeforeDelete = [this](TDataSet *D) { Rez_DsBeforeDelete(D); };
  Rez_Ds->AfterDelete = [this](TDataSet *D) { Rez_DsAfterDelete(D); };
  Rez_Ds->AfterScroll = [this](TDataSet *D) { Rez_DsAfterScroll(D); };
  Rez_Ds->BeforeRefresh = [](TDataSet *D) { G()->DataSetYenile(D); };
  Rez_Ds->OnCalcFields = [this](TDataSet *D) { Rez_DsCalcFields(D); };
  Rez_S = Kaynak(this, "Rez_S", Rez_Ds);

  // The guest lines with the guest's and the room's columns.
  RezMus_Ds = KartSorgusu(this, "RezMus_Ds", QString());
  TabloAlanlari(RezMus_Ds, QStringLiteral("REZERVASYON_MUSTERI"));
  for (const TMusteriAlani &M : MusteriAlanlari) {
    if (!M.Alan)
      continue;
    if (M.Tarih)
      Hesapli(RezMus_Ds, new TDateField(nullptr), QString::fromLatin1(M.Alan));
    else
      Hesapli(RezMus_Ds, new TWideStringField(nullptr), QString::fromLatin1(M.Alan), 250);
  }
  // Computed texts with no table row of their own in MusteriAlanlari: RezMus_DsCalcFields turns
  // the stored numbers of N_MEDENIHAL and CINSIYET into words, so they cannot be copied like the
  // other guest columns.
  Hesapli(RezMus_Ds, new TWideStringField(nullptr), QStringLiteral("MEDENIHAL"), 10);
  Hesapli(RezMus_Ds, new TWideStringField(nullptr), QStringLiteral("CINSIYET"), 10);
  Hesapli(RezMus_Ds, new TWideStringField(nullptr), QStringLiteral("FAX"), 20);
  Hesapli(RezMus_Ds, new TWideStringField(nullptr), QStringLiteral("ODANO_STR"), 10);
  Hesapli(RezMus_Ds, new TWideStringField(nullptr), QStringLiteral("ADI_SOYADI"), 61);
  auto *Sahip = new TBooleanField(nullptr);
  // The part before the semicolon is shown for true, the part after it for false, so ODASAHIBI_STR
  // reads "Evet" on the owner's line.
  Sahip->DisplayValues = QStringLiteral("Evet;Hayır");
  Hesapli(RezMus_Ds, Sahip, QStringLiteral("ODASAHIBI_STR"));
  auto *Bloke = new TBooleanField(nullptr);
  Bloke->DisplayValues = QStringLiteral("Bloke;-");
  Hesapli(RezMus_Ds, Bloke, QStringLiteral("BLOKE_STR"));
  // A placeholder key until RezYukle writes the SELECT for the stay on the card.
  RezMus_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=-1"));
  RezMus_Ds->BeforeInsert = [this](TDataSet *D) { RezMus_DsBeforeInsert(D); };
  RezMus_Ds->AfterInsert = [this](TDataSet *D) { RezMus_DsAfterInsert(D); };
  RezMus_Ds->BeforeEdit = [this](TDataSet *D) { RezMus_DsBeforeEdit(D); };
  RezMus_Ds->BeforePost = [this](TDataSet *D) { RezMus_DsBeforePost(D); };
  RezMus_Ds->BeforeDelete = [this](TDataSet *D) { RezMus_DsBeforeDelete(D); };
  // Post and delete share one handler, because both only have to decide whether the change is
  // committed at once or waits for the stay.
  RezMus_Ds->AfterPost = [this](TDataSet *D) { RezMus_DsAfterPostDelete(D); };
  RezMus_Ds->AfterDelete = [this](TDataSet *D) { RezMus_DsAfterPostDelete(D); };
  RezMus_Ds->OnCalcFields = [this](TDataSet *D) { RezMus_DsCalcFields(D); };
  RezMus_S = Kaynak(this, "RezMus_S", RezMus_Ds);

  // The folio, the invoices and their account queries.
  Odeme_Ds = KartSorgusu(this, "Odeme_Ds", QString());
  Odeme_S = Kaynak(this, "Odeme_S", Odeme_Ds);
  // The folio's amounts in the program's formats, whoever opens it.
  Odeme_Ds->AfterOpen = [](TDataSet *D) {
    TDkGenelCmp::FieldHassAyarla({D->FieldByName(QStringLiteral("BORC")), D->FieldByName(QStringLiteral("ALACAK"))},
                                 TutarFormati, TutarEditFormati);
  };
  Odeme_Ds->AfterInsert = [](TDataSet *D) {
    const double Simdi = SunucuZamani();
    for (const char *A : {"KAYIT_TARIHI", "KAYIT_SAATI", "VADE_TARIHI"})
      Alan(D, QString::fromLatin1(A))->SetAsDateTime(Simdi);
    Alan(D, QStringLiteral("KAYDEDEN"))->SetAsString(G()->LoginUserName);
    Alan(D, QStringLiteral("ISLEM_TURU"))->SetAsInteger(1);
  };
  Odeme_Ds->AfterEdit = [](TDataSet *D) {
    Alan(D, QStringLiteral("DEGISTIREN"))->SetAsString(G()->LoginUserName);
    Alan(D, QStringLiteral("DEGISTIRME_TARIHI"))->SetAsDateTime(SunucuZamani());
  };
  Odeme_Ds->BeforePost = [this](TDataSet *D) { Odeme_DsBeforePost(D); };
  Odeme_Ds->AfterPost = [this](TDataSet *D) { Odeme_DsAfterPost(D); };
  Odeme_Ds->BeforeDelete = [this](TDataSet *D) { Odeme_DsBeforeDelete(D); };
  // A deleted folio line is committed at once and does not wait for the stay to be saved;
  // cancelling the stay later does not bring it back.
  Odeme_Ds->AfterDelete = [](TDataSet *D) { G()->TrsCommitA(D_Genel->Ana_DB, {D}, {}); };
  Odeme_Ds->AfterCancel = [](TDataSet *D) { G()->TrsRollbackA({D}); };
  Cari_Q = KartSorgusu(this, "Cari_Q", QString());
  Cari_Q->SetCachedUpdates(false);
  Cari_Q->AfterScroll = [this](TDataSet *D) { Cari_QAfterScroll(D); };
  RzFatura_Ds = KartSorgusu(this, "RzFatura_Ds", QString());
  RzFatura_S = Kaynak(this, "RzFatura_S", RzFatura_Ds);
  RZFaturaCari_Q = KartSorgusu(this, "RZFaturaCari_Q", QString());
  RZFaturaCari_Q->SetCachedUpdates(false);
  TabloAlanlari(RzFatura_Ds, QStringLiteral("RZFATURA"));
  // The merge mark of the collective print ("X" while the row's copy is in RxFatura), the
  // VAT choice ("Dahil" / "Hariç") and the total in words for the printed invoice.
  if (RzFatura_Ds->Fields().Count() > 0) {
    Hesapli(RzFatura_Ds, new TWideStringField(nullptr), QStringLiteral("FATURABIRLESTIR"), 1);
    auto *KdvDahil = new TBooleanField(nullptr);
    KdvDahil->DisplayValues = QStringLiteral("Dahil;Hariç");
    Hesapli(RzFatura_Ds, KdvDahil, QStringLiteral("KDVDAHIL_C"));
    Hesapli(RzFatura_Ds, new TWideStringField(nullptr), QStringLiteral("TOPLAMTUTAR_YAZIILE"), 250);
  }
  FaturaOlaylari();
  Oda_Ds = KartSorgusu(this, "Oda_Ds", QStringLiteral("SELECT * FROM ODA_KAYIT WHERE ODABLKODU=:P1"));

  // The memory tables.
  auto Bellek = [this](const char *AName, std::initializer_list<std::pair<const char *, TFieldType>> AAlanlar) {
    // Text columns get 250 characters, while the other types are given size 0 because their length
    // is fixed by the type.
    auto *M = new TDkMemoryData(this);
    M->SetName(QString::fromLatin1(AName));
    for (const auto &A : AAlanlar)
      M->FieldDefs().Add(QString::fromLatin1(A.first), A.second, A.second == ftString ? 250 : 0);
    M->CreateDataSet();
    return M;
  };
  RxYazdir = Bellek(
      "RxYazdir",
      {{"Yazdir", ftBoolean},       {"ADI", ftString},          {"SOYADI", ftString},     {"HUVIYETTURU", ftString},
       {"HUVIYETNO", ftString},     {"CINSIYET", ftString},     {"ODA_NO", ftString},     {"TEL1", ftString},
       {"TEL2", ftString},          {"CEPTEL1", ftString},      {"CEPTEL2", ftString},    {"EVTEL", ftString},
       {"FAX", ftString},           {"PLAKA", ftString},        {"MESLEGI", ftString},    {"EMAIL", ftString},
       {"UYRUGU", ftString},        {"TCKIMLIKNO", ftString},   {"BABA_ADI", ftString},   {"ANNE_ADI", ftString},
       {"DOGUMYERI", ftString},     {"DOGUMTARIHI", ftDate},    {"MEDENIHAL", ftString},  {"DINI", ftString},
       {"IL", ftString},            {"ILCE", ftString},         {"MAHKOY", ftString},     {"CILTNO", ftString},
       {"AILESIRANO", ftString},    {"SIRANO", ftString},       {"VERGIDAIRESI", ftString}, {"VERGINO", ftString},
       {"OZELKODU1", ftString},     {"OZELKODU2", ftString},    {"OZELKODU3", ftString},  {"TICARI_UNVANI", ftString},
       {"ACIKLAMA1", ftString},     {"ACIKLAMA2", ftString},    {"PAS_TURU", ftString},   {"PAS_NO", ftString},
       {"PAS_DUZENLEMETARIHI", ftDate}, {"PAS_VERENMAKAM", ftString}, {"PAS_GECERTAR", ftDate},
       {"PAS_ACIKLAMA", ftString},  {"ACENTA", ftString},       {"GIRISTARIHI", ftDate},  {"GIRISSAAT", ftTime},
       {"CIKISTARIHI", ftDate},     {"CIKISSAAT", ftTime},      {"UCRET", ftFloat},       {"GUNLUK_UCRET", ftFloat},
       {"NOT1", ftString},          {"NOT2", ftString},         {"PARABIRIM", ftString},  {"YATAKNO", ftInteger}});
  // One column list serves both RxFatura and RxFaturaOzel, so the two tables keep the same layout;
  // change a column here and both follow.
  const std::initializer_list<std::pair<const char *, TFieldType>> FaturaSatiri = {
      {"BLKODU", ftLargeint},   {"BLRZKODU", ftLargeint},    {"FATURANO", ftString},  {"FATURATARIHI", ftDate},
      {"FATURA_KALEMI", ftString}, {"MIKTAR", ftInteger},    {"FIYAT", ftFloat},      {"ARATOPLAM", ftFloat},
      {"KDV_ORAN", ftFloat},    {"KDV_TUTARI", ftFloat},     {"TOPLAMTUTAR", ftFloat}};
  RxFatura = Bellek("RxFatura", FaturaSatiri);
  RxFaturaOzel = Bellek("RxFaturaOzel", FaturaSatiri);
  RxKDV = Bellek("RxKDV", {{"KDV_ORAN", ftFloat}, {"ARATOPLAM", ftFloat}, {"KDV_TUTARI", ftFloat}});
  RxKDV_S = Kaynak(this, "RxKDV_S", RxKDV);
}

// Builds the first page group by group, with the controls bound to Rez_S and the guest grid to
// RezMus_S. The local lambdas create one kind of control each, so that a row only states its name,
// column and place.
void TK_RezKF::KayitSayfasi() {
  const int D = 26;
  // Dates, times and the state.
  GroupTarih = Grup(this, TabKayit, "GroupTarih", QStringLiteral("Konaklama Bilgileri"), 8, 4, 300, 164);
  auto Tarih = [this](const char *AName, const char *AField, int ATop) {
    auto *E = new TDBDateEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(GroupTarih);
    E->SetBounds(100, ATop, 110, 22);
    E->SetDataSource(Rez_S);
    E->SetDataField(QString::fromLatin1(AField));
    return E;
  };
  auto Saat = [this](const char *AName, const char *AField, int ATop) {
    auto *E = new TDkDBTimeEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(GroupTarih);
    E->SetBounds(216, ATop, 64, 22);
    E->SetEditMask(QStringLiteral("!99:99;1;_"));
    E->SetDataSource(Rez_S);
    E->SetDataField(QString::fromLatin1(AField));
    return E;
  };
  // Y is the top of the current row. Each later label advances it with Y += D inside its own call,
  // and the controls after it reuse the new value: with D at 26 the rows of this group lie at 22,
  // 48, 74 and 100. A label must therefore be created before the controls of its row.
  int Y = 22;
  Etiket(this, GroupTarih, QStringLiteral("Geliş Tarihi"), 12, Y, 86);
  DBDateGELIS_TARIHI = Tarih("DBDateGELIS_TARIHI", "GELIS_TARIHI", Y);
  DBTimeGELIS_SAAT = Saat("DBTimeGELIS_SAAT", "GELIS_SAAT", Y);
  Etiket(this, GroupTarih, QStringLiteral("Gidiş Tarihi"), 12, Y += D, 86);
  DBDateGIDIS_TARIHI = Tarih("DBDateGIDIS_TARIHI", "GIDIS_TARIHI", Y);
  DBTimeGIDIS_SAAT = Saat("DBTimeGIDIS_SAAT", "GIDIS_SAAT", Y);
  Etiket(this, GroupTarih, QStringLiteral("Toplam Süre"), 12, Y += D, 86);
  DBTextTOPLAM_SURE = new TDBText(this);
  DBTextTOPLAM_SURE->SetName(QStringLiteral("DBTextTOPLAM_SURE"));
  DBTextTOPLAM_SURE->SetParent(GroupTarih);
  DBTextTOPLAM_SURE->SetBounds(100, Y, 180, 22);
  DBTextTOPLAM_SURE->SetDataSource(Rez_S);
  DBTextTOPLAM_SURE->SetDataField(QStringLiteral("TOPLAM_SURE"));
  Etiket(this, GroupTarih, QStringLiteral("Durumu"), 12, Y += D, 86);
  // Texts and stored values are paired by position: picking the third entry, "Rezerve", stores
  // "2".
  DBComboREZERVE = DBComboBox(this, GroupTarih, "DBComboREZERVE", Rez_S, "REZERVE",
                              {DurumMetni(0), DurumMetni(1), DurumMetni(2), DurumMetni(3)},
                              {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 100,
                              Y, 180);
  // The list index can be passed on as the state only because the values are 0 to 3 in list order.
  // Reordering the entries would hand DurumSecildi the wrong state.
  DBComboREZERVE->OnSelect = [this](TObject *) { DurumSecildi(DBComboREZERVE->ItemIndex()); };
  // The dates give the length of the stay and its charge.
  DBDateGELIS_TARIHI->OnChange = [this](TObject *) { TarihDegisti(); };
  DBDateGIDIS_TARIHI->OnChange = [this](TObject *) { TarihDegisti(); };

  // Who booked what.
  GroupRez = Grup(this, TabKayit, "GroupRez", QStringLiteral("Rezervasyon Bilgileri"), 316, 4, 316, 164);
  Y = 22;
  Etiket(this, GroupRez, QStringLiteral("Oda Tipi"), 12, Y, 110);
  DBComboODATIPI = DBComboBox(this, GroupRez, "DBComboODATIPI", Rez_S, "ODATIPI", {}, {}, 124, Y, 180);
  DBComboODATIPI->OnEnter = [this](TObject *) { OdaTipiDoldur(); };
  // A stay across rooms of several types keeps their names joined ("Standart|Suit"): shown
  // as it stands, in red only when a name is no room type.
  DBComboODATIPI->SetOutItemControl(true);
  DBComboODATIPI->OutValueControl = [this](QString &AValue, QColor &AColor) {
    // "Standart|Suit" is split into two names and both must be in the list for the normal text
    // colour. One unknown name, or an empty value, leaves AColor as it came in. The test depends
    // on the list that OdaTipiDoldur fills.
    const QStringList Tipler = AValue.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    bool Bilinen = !Tipler.isEmpty();
    for (const QString &T : Tipler)
      Bilinen = Bilinen && DBComboODATIPI->Items().IndexOf(T.trimmed()) >= 0;
    if (Bilinen)
      AColor = DBComboODATIPI->palette().color(QPalette::Text);
  };
  Etiket(this, GroupRez, QStringLiteral("Acenta"), 12, Y += D, 110);
  DBComboACENTAKODU = DBComboBox(this, GroupRez, "DBComboACENTAKODU", Rez_S, "ACENTAKODU", {}, {}, 124, Y, 180);
  // The agency's box shows the stored short name as its text, whether the list of the
  // active agencies (filled on entry) holds it or not.
  DBComboACENTAKODU->SetEnableValues(false);
  DBComboACENTAKODU->SetStyle(csDropDown);
  DBComboACENTAKODU->OnEnter = [this](TObject *) { AcentaDoldur(); };
  DBComboACENTAKODU->OnDropDown = [this](TObject *) { AcentaListesiBos(); };
  Etiket(this, GroupRez, QStringLiteral("Rez. Yaptıran"), 12, Y += D, 110);
  DBEditREZERVASYONYAPTIRAN =
      DBEdit(this, GroupRez, "DBEditREZERVASYONYAPTIRAN", Rez_S, "REZERVASYONYAPTIRAN", 124, Y, 180);
  Etiket(this, GroupRez, QStringLiteral("Rez. Telefon"), 12, Y += D, 110);
  DBEditREZERVASYONTEL = DBEdit(this, GroupRez, "DBEditREZERVASYONTEL", Rez_S, "REZERVASYONTEL", 124, Y, 180);

  // Prices and who pays.
  GroupSorumlu = Grup(this, TabKayit, "GroupSorumlu", QStringLiteral("Ücret ve Sorumluluk"), 640, 4, 304, 164);
  auto Tutar = [this](const char *AName, const char *AField, int ATop) {
    auto *E = new TDBCalcEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(GroupSorumlu);
    E->SetBounds(110, ATop, 120, 22);
    E->SetDataSource(Rez_S);
    E->SetDataField(QString::fromLatin1(AField));
    return E;
  };
  Y = 22;
  LabelGUNLUKUCRET = Etiket(this, GroupSorumlu, QStringLiteral("Günlük Ücret"), 12, Y, 96);
  DBCalcGUNLUKUCRET = Tutar("DBCalcGUNLUKUCRET", "GUNLUKUCRET", Y);
  LabelUCRET = Etiket(this, GroupSorumlu, QStringLiteral("Toplam Ücret"), 12, Y += D, 96);
  DBCalcUCRET = Tutar("DBCalcUCRET", "UCRET", Y);
  DBCheckUCRET_TUR = KartKontrolleri::DBCheckBox(this, GroupSorumlu, "DBCheckUCRET_TUR", Rez_S, "UCRET_TUR",
                                                 QStringLiteral("Rezervasyon ücretini kişi başına hesapla"), 12,
                                                 Y += D, 284);
  // Only what the user does recomputes: a change made by the program leaves the charge.
  DBCheckUCRET_TUR->OnClick = [this](TObject *) {
    if (DBCheckUCRET_TUR->Focused())
      OdaUcretHesapla();
  };
  DBCalcGUNLUKUCRET->OnChange = [this](TObject *) { GunlukUcretDegisti(); };
  Etiket(this, GroupSorumlu, QStringLiteral("Mali Sorumlu"), 12, Y += D, 96);
  DBEditMALISORUMLU = DBEdit(this, GroupSorumlu, "DBEditMALISORUMLU", Rez_S, "MALISORUMLU", 110, Y, 128);
  DBEditMALISORUMLU->SetReadOnly(true);
  MaliSorumluButonlari(Y);
  Etiket(this, GroupSorumlu, QStringLiteral("Sorumluluk"), 12, Y += D, 96);
  DBComboSORUMLULUK = DBComboBox(this, GroupSorumlu, "DBComboSORUMLULUK", Rez_S, "SORUMLULUK",
                                 {QString(), SorumlulukMetni(1), SorumlulukMetni(2), SorumlulukMetni(3)},
                                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                 110, Y, 180);

  // Notes and special codes.
  auto *GroupNot = Grup(this, TabKayit, "GroupNot", QStringLiteral("Notlar ve Özel Kodlar"), 8, 172, 936, 80);
  Etiket(this, GroupNot, QStringLiteral("Not 1"), 12, 20, 50);
  DBEditNOT1 = DBEdit(this, GroupNot, "DBEditNOT1", Rez_S, "NOT1", 64, 20, 440);
  Etiket(this, GroupNot, QStringLiteral("Not 2"), 12, 48, 50);
  DBEditNOT2 = DBEdit(this, GroupNot, "DBEditNOT2", Rez_S, "NOT2", 64, 48, 440);
  auto OzelKod = [this, GroupNot](const char *AName, const char *AField, int ALeft, int ATop, int AWidth) {
    auto *E = new TDkDBBtnEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(GroupNot);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetDataSource(Rez_S);
    E->SetDataField(QString::fromLatin1(AField));
    const QString Kolon = QString::fromLatin1(AField);
    // E and the column name are captured by value, since both locals are gone by the time the
    // button is pressed.
    E->OnBtnClick = [this, E, Kolon](TObject *) { OzelKodSec(E, Kolon); };
    E->DkWinButton()->SetCaption(QStringLiteral("…"));
    return E;
  };
  Etiket(this, GroupNot, QStringLiteral("Özel Kod 1"), 520, 20, 70);
  DBEditOZELKOD1 = OzelKod("DBEditOZELKOD1", "OZELKOD1", 592, 20, 130);
  Etiket(this, GroupNot, QStringLiteral("Özel Kod 2"), 730, 20, 70);
  DBEditOZELKOD2 = OzelKod("DBEditOZELKOD2", "OZELKOD2", 802, 20, 124);
  Etiket(this, GroupNot, QStringLiteral("Özel Kod 3"), 520, 48, 70);
  DBEditOZELKOD3 = OzelKod("DBEditOZELKOD3", "OZELKOD3", 592, 48, 130);

  // The guests and their commands.
  GroupMisafir = Grup(this, TabKayit, "GroupMisafir", QStringLiteral("Misafirler"), 8, 256, 936, 262);
  GridMisafir = Izgara(this, GroupMisafir, "GridMisafir", RezMus_S,
                     {{"HITAP", "Hitap", 90},
                      {"ADI_SOYADI", "Adı Soyadı", 230},
                      {"ODASAHIBI_STR", "Oda Sahibi", 90},
                      {"ODANO_STR", "Oda No", 90},
                      {"YATAKTIP", "Yatak No", 80},
                      {"BLOKE_STR", "Bloke Durum", 100}});
  GridMisafir->SetBounds(10, 20, 770, 232);
  // From here to the end of the method, Alan means this lambda, the name of the grid's selected
  // column, and hides the helper of the same name that looks up a dataset field. With no column
  // selected it gives an empty name, which MisafirGridIslem treats like any ordinary column.
  auto Alan = [this]() {
    TField *F = GridMisafir->SelectedField();
    return F ? F->FieldName() : QString();
  };
  GridMisafir->OnDblClick = [this, Alan](TObject *) { MisafirGridIslem(Alan()); };
  GridMisafir->OnKeyDown = [this, Alan](TObject *, WORD &Key, TShiftState) {
    if (Key == VK_SPACE) {
      MisafirGridIslem(Alan());
      // Clearing the key marks it as handled, so the grid does not act on the space bar a second
      // time.
      Key = 0;
    }
  };
  int BY = 20;
  // Stacks the command buttons 32 pixels apart, so the first three stand at 20, 52 and 84. BY is
  // captured by reference, which makes the order of the calls the order on screen.
  auto Komut = [this, &BY](const char *AName, TAction *AAction) {
    TButton *B = Buton(this, GroupMisafir, AName, QString(), 788, BY, 138);
    B->SetAction(AAction);
    BY += 32;
    return B;
  };
  btnKisiBul = Komut("btnKisiBul", KisiBul);
  btnYeniKartAc = Komut("btnYeniKartAc", YeniKartAc);
  btnKisiKartiAc = Komut("btnKisiKartiAc", KisiKartiAc);
  btnOdaVer = Komut("btnOdaVer", OdaVer);
  btnBlokeEt = Komut("btnBlokeEt", BlokeEt);
  btnKisiSil = Komut("btnKisiSil", KisiSil);
  btnRezAyirCikis = Komut("btnRezAyirCikis", RezAyirCikis);
}

// The balance strip is created before the grid: it takes the bottom edge, and the grid, aligned to
// the client area, fills what is left.
void TK_RezKF::OdemeSayfasi() {
  PanelBakiye = Panel(this, TabOdeme, "PanelBakiye", alBottom, 40);
  auto Kutu = [this](const char *AName, const QString &ACaption, int ALeft) {
    Etiket(this, PanelBakiye, ACaption, ALeft, 9, 50);
    auto *E = new TCalcEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(PanelBakiye);
    E->SetBounds(ALeft + 52, 9, 120, 22);
    E->SetReadOnly(true);
    E->SetButtonWidth(0);
    E->SetZeroEmpty(false); // a balance of nothing shows as 0
    return E;
  };
  RxCalcBRC = Kutu("RxCalcBRC", QStringLiteral("Borç"), 8);
  RxCalcALC = Kutu("RxCalcALC", QStringLiteral("Alacak"), 190);
  RxCalcBKY = Kutu("RxCalcBKY", QStringLiteral("Bakiye"), 372);
  LabelBakiyeDurum = Etiket(this, PanelBakiye, QString(), 556, 9, 200);
  LabelBakiyeDurum->SetName(QStringLiteral("LabelBakiyeDurum"));

  GridOdeme = Izgara(this, TabOdeme, "GridOdeme", Odeme_S,
                     {{"KAYIT_TARIHI", "Tarih", 84},
                      {"KAYIT_SAATI", "Saat", 60},
                      {"EVRAK_NO", "Evrak No", 90},
                      {"OZEL_KODU", "Özel Kod", 110},
                      {"ACIKLAMA1", "Açıklama", 240},
                      {"BORC", "Borç", 100},
                      {"ALACAK", "Alacak", 100},
                      {"KAYDEDEN", "Kaydeden", 90}});
  GridOdeme->SetAlign(alClient);
  // btnDuzenle is looked up at the double click, so it need not exist yet when this handler is
  // attached.
  GridOdeme->OnDblClick = [this](TObject *) { HareketAc(btnDuzenle, 0); };
  FolioButonlari();
  HizliPanel();
}

void TK_RezKF::FaturaSayfasi() {
  PanelFatura = Panel(this, TabFatura, "PanelFatura", alBottom, 120);
  Etiket(this, PanelFatura, QStringLiteral("KDV Oranı"), 8, 8, 70);
  // The constructor passes this edit to FErisim, so it has to be created here before that object
  // is filled. FormCreate and Rez_DsBeforeEdit enable it only when RZFATURAKDVSABIT is 0.
  DBEditKDV_ORAN = DBEdit(this, PanelFatura, "DBEditKDV_ORAN", RzFatura_S, "KDV_ORAN", 80, 8, 80);
  GridKDV = Izgara(this, PanelFatura, "GridKDV", RxKDV_S,
                     {{"KDV_ORAN", "KDV Oranı", 90},
                      {"ARATOPLAM", "Ara Toplam", 120},
                      {"KDV_TUTARI", "KDV Tutarı", 120}});
  GridKDV->SetBounds(180, 6, 380, 108);

  GridFatura = Izgara(this, TabFatura, "GridFatura", RzFatura_S,
                     {{"FATURABIRLESTIR", "B", 24},
                      {"FATURANO", "Fatura No", 100},
                      {"FATURATARIHI", "Tarih", 84},
                      {"FATURA_KALEMI", "Fatura Kalemi", 220},
                      {"MIKTAR", "Miktar", 60},
                      {"FIYAT", "Fiyat", 90},
                      {"ARATOPLAM", "Ara Toplam", 100},
                      {"KDV_ORAN", "KDV %", 60},
                      {"KDV_TUTARI", "KDV Tutarı", 90},
                      {"KV_TUTARI", "Konaklama Vergisi", 120},
                      {"TOPLAMTUTAR", "Toplam", 100}});
  GridFatura->SetAlign(alClient);
  FaturaSayfasiEk();
}

// ---------------------------------------------------------------------------------------
// Opening, showing, closing

void TK_RezKF::FormCreate(TObject *) {
  // 1. Record keys, the hidden pages, the first page.
  Rez_Ds->Close();
  if (G())
    G()->KisayolAktarNavigator(ActionList1);
  Kontrol = 1;
  TabProgramci->SetTabVisible(false);
  TabProgramci2->SetTabVisible(false);
  PageControl1->SetActivePage(TabKayit);
  // 2. The invoices only for those who may see them.
  const bool Fatura = G() && G()->YetkiKontrol(QStringLiteral("RZFATURAGORME"), true);
  TabFatura->SetTabVisible(Fatura);
  btnFaturaYazdir->SetVisible(Fatura);
  btnTopluFaturaYazdir->SetVisible(Fatura);
  if (G())
    G()->FFormYetkiliDuzenle(TabFatura, GridFatura);
  // Set once more after the rights component has arranged the page, so that the RZFATURAGORME
  // right has the last word on whether the tab shows.
  TabFatura->SetTabVisible(Fatura);
  // 3. With the night price from the room card only the total is typed.
  const bool OdadanUcret = AyarInt("REZUCHESAPLA") == 1;
  LabelGUNLUKUCRET->SetVisible(!OdadanUcret);
  DBCalcGUNLUKUCRET->SetVisible(!OdadanUcret);
  if (OdadanUcret) {
    LabelUCRET->SetTop(LabelGUNLUKUCRET->Top());
    DBCalcUCRET->SetTop(DBCalcGUNLUKUCRET->Top());
  }
  // 4. The notification buttons; the VAT rate is typed only when it is not fixed; the
  // user's window size.
  AKBSButtonAyarla();
  DBEditKDV_ORAN->SetEnabled(AyarInt("RZFATURAKDVSABIT") == 0);
  if (G())
    G()->FormBoyutlandirA(this);
  // 5. The invoice page's checks on entering it.
  FaturaSayfasiBagla();
}

// Number formats are applied on each showing rather than at creation, so a change of the program's
// formats reaches a card that is shown again.
void TK_RezKF::FormShow(TObject *) {
  PageControl1->SetActivePage(TabKayit);
  SetActiveControl(DBDateGELIS_TARIHI);
  for (TCalcEdit *E : std::initializer_list<TCalcEdit *>{DBCalcGUNLUKUCRET, DBCalcUCRET, RxCalcBRC, RxCalcALC,
                                                          RxCalcBKY}) {
    E->SetDisplayFormat(TutarFormati);
    E->SetDecimalPlaces(TutarHassasiyeti);
  }
}

void TK_RezKF::FormCloseQuery(TObject *, bool &CanClose) {
  // A pending change of the stay is saved or dropped as answered; a cancel keeps the card.
  try {
    if (G())
      G()->FormClose_DsKontrol(Rez_Ds);
  } catch (const EAbort &) {
    CanClose = false;
  }
}

void TK_RezKF::FormClose(TObject *, TCloseAction &Action) {
  KartKapandi(this, K_RezKF, Action);
}

// Runs when WM_DEFAULTAYARYUKLE arrives and takes up what other windows left in shared variables:
// SecilenBlKodu for an existing stay, CizelgeRezIstegi for a bed picked on the chart,
// AcilacakRezKodu for a blank new stay. The steps build on each other, since the later ones need
// an open Rez_Ds.
void TK_RezKF::VarsayilanlariYukle() {
  if (!G() || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // 1. The stay the caller chose (0: none yet).
  Rez_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON WHERE BLRZKODU=:P1"));
  G()->DataSetAcInt(Rez_Ds, {QVariant(static_cast<qlonglong>(SecilenBlKodu))});
  // 2. A new stay in one bed, asked for by the reservation chart.
  TCizelgeRezIstegi &Istek = CizelgeRezIstegi;
  if (Istek.GelisTarihi > 0 && Istek.GidisTarihi > 0 && Istek.OdaKodu > 0 && Istek.YatakNo > 0) {
    // The request is copied and cleared before it is used, so it is served once even if the new
    // stay is refused or something below raises an exception. Otherwise the next opening would
    // book the same bed again.
    const TCizelgeRezIstegi Kopya = Istek;
    Istek = TCizelgeRezIstegi();
    YeniRez();
    // YeniRez swallows a refusal by the rights check, so the state is the only sign that a new
    // record really exists.
    if (Rez_Ds->State() == dsInsert) {
      // The request's days at the times a new stay takes (the settings' arrival and
      // departure times), so that the stay follows the bed's previous departure.
      Alan(Rez_Ds, QStringLiteral("GELIS_TARIHI"))->SetAsDateTime(std::floor(Kopya.GelisTarihi));
      Alan(Rez_Ds, QStringLiteral("GIDIS_TARIHI"))->SetAsDateTime(std::floor(Kopya.GidisTarihi));
      // Starts a line with room and bed but no guest and leaves it unposted. MusteriAktar later
      // finds this line being written and puts the chosen guest into it instead of adding a second
      // one.
      RezMus_Ds->Append();
      const qint64 Oda = qint64(Kopya.OdaKodu);
      Alan(RezMus_Ds, QStringLiteral("BLODAKODU"))->SetAsLargeInt(Oda);
      Alan(RezMus_Ds, QStringLiteral("BLOKE"))->SetAsInteger(Genel::OdaBlokeAktifMi(QString::number(Oda)));
      Alan(RezMus_Ds, QStringLiteral("YATAKTIP"))->SetAsInteger(Kopya.YatakNo);
      // Priced as a room given on the rack is: its type and price, then the charge.
      OdaFiyatiAl(Oda);
    }
  }
  // 3. The invoice memory tables start empty.
  Genel::MemoryDataSifirla({RxFatura, RxKDV, RxFaturaOzel});
  // 4. A new stay asked for by another window.
  if (AcilacakRezKodu == -2 && !RezDuzenleniyor())
    YeniRez();
  // Cleared whether or not it was used. The test above for a stay already in edit keeps a chart
  // request from being followed by a second new record in the same call.
  AcilacakRezKodu = 0;
  // 5. The room types.
  OdaTipiDoldur();
}

// Also runs on WM_BIRIMLERIYENILE and on entering the box, so newly defined types appear without
// reopening the card. The name is selected twice to give the box its texts and its stored values
// alike: a stay stores the type's name, not a key.
void TK_RezKF::OdaTipiDoldur() {
  if (!G() || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  G()->StringsVeriAktar(D_Genel->Ana_DB, QStringLiteral("SELECT TANIMI, TANIMI AS TANIM2 FROM ODA_TIP ORDER BY TANIMI"),
                        {&DBComboODATIPI->Items(), &DBComboODATIPI->Values()}, false);
  DBComboODATIPI->RefreshData();
}

// A key of 0 or below, or one that is no longer in the table, leads to a new stay instead of an
// empty card.
void TK_RezKF::RezAc(double BlKodu, const QString &, TDataSet *) {
  if (!G())
    return;
  // 1.-2. The stay of that key, else a new one.
  G()->DataSetAcInt(Rez_Ds, {QVariant(static_cast<qlonglong>(BlKodu))});
  const bool Bulundu = BlKodu > 0 && !Rez_Ds->IsEmpty() &&
                       Rez_Ds->Locate(QStringLiteral("BLRZKODU"), Variant(static_cast<qlonglong>(BlKodu)));
  if (!Bulundu)
    YeniRez();
  // 3. The caption is the header's title.
  SetCaption(DkFormHeader1->Title());
  // 4. Its guest lines, folio and invoices.
  RezYukle();
}

// Append needs an open dataset, so a closed one is first opened with key 0. The refusal raised in
// Rez_DsBeforeInsert ends here and is not passed on; a caller that depends on the new record has
// to check the state or RezKodu afterwards.
void TK_RezKF::YeniRez() {
  if (!Rez_Ds->Active())
    G()->DataSetAcInt(Rez_Ds, {QVariant(qlonglong(0))});
  try {
    Rez_Ds->Append();
  } catch (const EAbort &) {
    // Refused by the rights check, which told the user so.
  }
}

// Returns 0 when there is no stay. An unsaved new stay already has a key, because
// Rez_DsAfterInsert takes one right away, so a result above 0 does not mean that the record is
// stored.
qint64 TK_RezKF::RezKodu() const {
  if (!Rez_Ds->Active() || (Rez_Ds->IsEmpty() && Rez_Ds->State() != dsInsert))
    return 0;
  TField *F = Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"));
  return F->IsNull() ? 0 : F->AsLargeInt();
}

bool TK_RezKF::RezDuzenleniyor() const { return Duzenlemede(Rez_Ds); }

bool TK_RezKF::MisafirDuzenleniyor() const { return Duzenlemede(RezMus_Ds); }

// Reloads everything that hangs on the stay, and is called after scrolling, cancelling and
// deleting as well as by RezAc. The order matters: the guest lines must be open before the header
// text is composed, and the invoices before their VAT totals are worked out.
void TK_RezKF::RezYukle() {
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  const qint64 Kod = RezKodu();
  // With no stay the key becomes -1, so the queries below still open and the grids simply stay
  // empty: RezKodu 0 gives "BLRZNO=-1".
  const QString Anahtar = QString::number(Kod > 0 ? Kod : -1);
  // Emptied before the guest lines are reopened, because their computed fields fill both caches
  // again. Old entries would go on showing a guest's former name or a room's former number.
  FMusteriler.clear();
  FOdalar.clear();
  // 1. The folio.
  Odeme_Ds->Close();
  Odeme_Ds->SQL()->SetText(
      QStringLiteral("SELECT * FROM CARIHR WHERE BLRZNO=%1 ORDER BY KAYIT_TARIHI,BLKODU").arg(Anahtar));
  Odeme_Ds->Open();
  // 2. The guest lines; those of a new stay are still pending in the dataset.
  if (!(Rez_Ds->State() == dsInsert && RezMus_Ds->Active() && RezMus_Ds->UpdatesPending())) {
    // Reached for a stored stay, and for a new one that has no pending lines. Closing the set with
    // pending lines of a new stay would lose guests that exist nowhere else yet.
    RezMus_Ds->Close();
    RezMus_Ds->SQL()->SetText(
        QStringLiteral("SELECT * FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=%1").arg(Anahtar));
    RezMus_Ds->Open();
  }
  // 3. The invoices and their per-rate totals.
  RzFatura_Ds->Close();
  RzFatura_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM RZFATURA WHERE BLRZKODU=%1").arg(Anahtar));
  RzFatura_Ds->Open();
  if (!RzFatura_Ds->IsEmpty() && Alan(RzFatura_Ds, QStringLiteral("BLKODU"))->AsLargeInt() > 0)
    D_Genel->FarklıKdvHesapla();
  // 4. The owner's balance, the print rows and the notification buttons.
  CariAc();
  SetRxYazdir();
  AKBSButtonAyarla();
  // 5. The invoice page's checks while it is shown.
  if (PageControl1->ActivePage() == TabFatura && isVisible())
    FaturaSayfasinaGir();
  BaslikYaz();
}

// Needs the guest lines loaded, since name and rooms come from there. With owner N and rooms R the
// title is "Rezervasyon Kaydı - N (R)"; a part that is empty is left out together with its
// separator.
void TK_RezKF::BaslikYaz() {
  // A stored stay is named by its room owner (else its first guest, else its booker) and its
  // rooms; a new one is "Yeni Rezervasyon Kaydı". The tab of the open forms reads it.
  QString Baslik = QStringLiteral("Yeni Rezervasyon Kaydı");
  if (Rez_Ds->Active() && Rez_Ds->State() != dsInsert && !Rez_Ds->IsEmpty()) {
    QString Ad, Ilk;
    if (RezMus_Ds->Active())
      for (int I = 0; I < RezMus_Ds->RecordCount() && Ad.isEmpty(); ++I)
        RezMus_Ds->ReadRow(I, [&] {
          // The trim matters because ADI_SOYADI joins two names with a blank: a line without a
          // guest yields a single space, which would otherwise pass as a name and stop the search
          // for a better one. The loop ends at the first named owner line, while Ilk keeps the
          // first name met.
          const QString A = Alan(RezMus_Ds, QStringLiteral("ADI_SOYADI"))->AsString().trimmed();
          if (Ilk.isEmpty())
            Ilk = A;
          if (Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"))->AsInteger() == 1)
            Ad = A;
        });
    if (Ad.isEmpty())
      Ad = !Ilk.isEmpty() ? Ilk : Alan(Rez_Ds, QStringLiteral("REZERVASYONYAPTIRAN"))->AsString().trimmed();
    const QString Odalar = RezMus_Ds->Active() ? OdaNolariMetni().trimmed() : QString();
    Baslik = Cevir(QStringLiteral("Rezervasyon Kaydı"));
    if (!Ad.isEmpty())
      Baslik += QStringLiteral(" - ") + Ad;
    if (!Odalar.isEmpty())
      Baslik += QStringLiteral(" (") + Odalar + QLatin1Char(')');
  }
  DkFormHeader1->SetTitle(Baslik);
  SetCaption(Baslik);
}

// ---------------------------------------------------------------------------------------
// Rules of Rez_Ds

void TK_RezKF::Rez_DsBeforeInsert(TDataSet *) {
  // Abort raises EAbort, which stops the insert before the record exists. YeniRez catches it;
  // other callers of Append on this dataset must expect it.
  if (!G() || !G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("REZEKLE"), DBNavigator1))
    Abort();
  TDkGenelCmp::SetFocus(DBDateGELIS_TARIHI);
}

// Fills a new stay so that it can be worked with at once. The departure is derived from the
// arrival, so the arrival date has to be set first.
void TK_RezKF::Rez_DsAfterInsert(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *Dk = G();
  auto F = [DataSet](const char *AName) { return Alan(DataSet, QString::fromLatin1(AName)); };
  // 1.-2. Who, the state and the price kind from the settings.
  F("KAYDEDEN")->SetAsString(Dk->LoginUserName);
  F("REZERVE")->SetAsInteger(AyarInt("REZ_DURUMU"));
  F("UCRET_TUR")->SetAsInteger(AyarInt("UCRET_TURU"));
  // 3. The times of day from the settings, else the server's.
  const TDateTime Sunucu = SunucuZamani();
  TField *Gelis = AyarAlani("GELISSAATI");
  TField *Cikis = AyarAlani("CIKISSAATI");
  // Only the time of day is kept, whatever date the setting holds: a setting of 14:00 gives an
  // arrival time of 14:00, and an unset one gives the current server time.
  F("GELIS_SAAT")->SetAsDateTime(Gelis && !Gelis->IsNull() ? TimeOf(Gelis->AsDateTime()) : TimeOf(Sunucu));
  F("GIDIS_SAAT")->SetAsDateTime(Cikis && !Cikis->IsNull() ? TimeOf(Cikis->AsDateTime()) : TimeOf(Sunucu));
  // 4. No price yet.
  F("GUNLUKUCRET")->SetAsFloat(0);
  F("UCRET")->SetAsFloat(0);
  // 5. Arrival today (the workstation's day while the room rack is open, else the
  // server's), departure tomorrow.
  if (K_RezervasyonF)
    F("GELIS_TARIHI")->SetAsDateTime(Date());
  else if (F("GELIS_TARIHI")->IsNull())
    F("GELIS_TARIHI")->SetAsDateTime(DateOf(Sunucu));
  // DateOf drops a time part before the day is added, so an arrival on 10 May gives a departure on
  // 11 May at midnight; the hour is kept separately in GIDIS_SAAT.
  F("GIDIS_TARIHI")->SetAsDateTime(DateOf(F("GELIS_TARIHI")->AsDateTime()) + 1);
  // 6.-7. Nobody else pays; the key.
  F("SORUMLULUK")->SetAsInteger(0);
  // The key is taken now and not at saving, because guest lines added before the first save
  // already have to point to this stay.
  F("BLRZKODU")->SetAsLargeInt(Dk->NewKodu(D_Genel->Ana_DB, QStringLiteral("REZERVASYON_GEN"), 1));
  BaslikYaz();
}

void TK_RezKF::Rez_DsBeforeEdit(TDataSet *DataSet) {
  if (!G() || !G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("REZDUZENLE"), DBNavigator1))
    Abort();
  // Remembered before the first change, as the record no longer shows the former dates once the
  // user has typed new ones.
  FOldGelisTarihi = Alan(DataSet, QStringLiteral("GELIS_TARIHI"))->AsDateTime();
  FOldGidisTarihi = Alan(DataSet, QStringLiteral("GIDIS_TARIHI"))->AsDateTime();
  DBEditKDV_ORAN->SetEnabled(AyarInt("RZFATURAKDVSABIT") == 0);
}

void TK_RezKF::Rez_DsAfterEdit(TDataSet *DataSet) {
  Alan(DataSet, QStringLiteral("DEGISTIREN"))->SetAsString(G()->LoginUserName);
  Alan(DataSet, QStringLiteral("DEGISTIRME_TARIHI"))->SetAsDateTime(SunucuZamani());
}

// A guest line still being typed is cancelled first, so that Rez_DsAfterCancel rolls both datasets
// back with none of them in the middle of an edit.
void TK_RezKF::Rez_DsBeforeCancel(TDataSet *) {
  if (MisafirDuzenleniyor())
    RezMus_Ds->Cancel();
}

void TK_RezKF::Rez_DsAfterCancel(TDataSet *DataSet) {
  // Both datasets are rolled back together, because guest changes made during the edit belong to
  // the stay that was just given up. RezYukle at the end then reads the stored rows again.
  G()->TrsRollbackA({DataSet, RezMus_Ds});
  // A split check-out given up: the moved guest line returns to its stay.
  if (FAyrilanSatir > 0) {
    // Cleared before the rollback, so the split counts as finished even if the rollback raises an
    // exception.
    FAyrilanSatir = 0;
    G()->TrsRollBack(D_Genel->Ana_DB);
  }
  RezYukle();
}

void TK_RezKF::Rez_DsAfterDelete(TDataSet *DataSet) {
  G()->TrsCommitA(D_Genel->Ana_DB, {DataSet, RezMus_Ds}, {});
  RezYukle();
  emit Kaydedildi();
}

void TK_RezKF::Rez_DsAfterScroll(TDataSet *) { RezYukle(); }

// Runs for each record shown and may only write computed fields. TOPLAM_SURE compares whole days:
// arrival on the 10th at 14:00 and departure on the 13th at 12:00 are 2.9 days apart, but the
// floors give 3, so the text is "3 Gün". A missing date, or a departure on or before the arrival
// day, leaves it empty.
void TK_RezKF::Rez_DsCalcFields(TDataSet *DataSet) {
  TField *Rezerve = Alan(DataSet, QStringLiteral("REZERVE"));
  Alan(DataSet, QStringLiteral("REZERVE_STR"))->SetAsString(Rezerve->IsNull() ? QString() : DurumMetni(Rezerve->AsInteger()));
  Alan(DataSet, QStringLiteral("SORUMLULUK_STR"))
      ->SetAsString(SorumlulukMetni(Alan(DataSet, QStringLiteral("SORUMLULUK"))->AsInteger()));
  // Whole days between arrival and departure; nothing within one day.
  TField *Gelis = Alan(DataSet, QStringLiteral("GELIS_TARIHI"));
  TField *Gidis = Alan(DataSet, QStringLiteral("GIDIS_TARIHI"));
  QString Sure;
  if (!Gelis->IsNull() && !Gidis->IsNull()) {
    const double Bas = std::floor(Gelis->AsDateTime());
    const double Bit = std::floor(Gidis->AsDateTime());
    if (Bas < Bit)
      Sure = QString::number(qint64(Bit - Bas)) + Cevir(QStringLiteral(" Gün"));
  }
  Alan(DataSet, QStringLiteral("TOPLAM_SURE"))->SetAsString(Sure);
}

// ---------------------------------------------------------------------------------------
// Rules of RezMus_Ds

void TK_RezKF::RezMus_DsBeforeInsert(TDataSet *) {
  // If adding a guest is refused, a stay being edited is cancelled too, which also discards the
  // other changes made in that edit.
  if (!G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("REZEKLE"), DBNavigator1)) {
    if (RezDuzenleniyor())
      Rez_Ds->Cancel();
    Abort();
  }
  // Puts the stay into edit, so the new line is saved or cancelled along with it.
  // RezMus_DsBeforePost relies on this: it only copies room and guest to the stay while the stay
  // is being edited.
  Rez_Ds->Edit();
}

void TK_RezKF::RezMus_DsAfterInsert(TDataSet *DataSet) {
  Alan(DataSet, QStringLiteral("ODASAHIBI"))->SetAsInteger(0);
  Alan(DataSet, QStringLiteral("BLOKE"))->SetAsInteger(0);
}

void TK_RezKF::RezMus_DsBeforeEdit(TDataSet *) {
  // Asked here only when the stay already has a room. Without one the check is left to
  // Rez_DsBeforeEdit, which tests the same right when the Edit below takes the stay from browsing
  // into edit.
  if (Alan(Rez_Ds, QStringLiteral("ODAKODU"))->AsLargeInt() > 0 &&
      !G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("REZDUZENLE"), DBNavigator1))
    Abort();
  Rez_Ds->Edit();
}

// Completes a line just before it is written: its own key, the key of its stay and the stay's
// state. It also carries values the other way, so that ODAKODU and MUSTERIKODU of the stay follow
// its lines.
void TK_RezKF::RezMus_DsBeforePost(TDataSet *DataSet) {
  TField *Key = Alan(DataSet, QStringLiteral("BLKODU"));
  if (Key->IsNull())
    G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("REZERVASYON_MUSTERI_GEN"));
  // A line started before its guest (a bed chosen first) belongs to the stay all the same.
  TField *Rez = Alan(DataSet, QStringLiteral("BLREZERVASYONKODU"));
  if (Rez->IsNull() || Rez->AsLargeInt() <= 0)
    Rez->SetAsLargeInt(RezKodu());
  // A guest line always carries its stay's state, also when it is saved without the stay
  // (the guest card writing a new guest into a saved stay).
  TField *Rezerve = Alan(Rez_Ds, QStringLiteral("REZERVE"));
  // An empty Rez_Ds has no state to copy unless a new record is being written in it, hence the
  // second half of the test.
  if (!Rezerve->IsNull() && (!Rez_Ds->IsEmpty() || RezDuzenleniyor()))
    Alan(DataSet, QStringLiteral("DURUM"))->SetAsInteger(Rezerve->AsInteger());
  // The stay keeps the room of its first line that has one and the guest of the line last
  // posted with one.
  if (RezDuzenleniyor()) {
    const qint64 Musteri = Alan(DataSet, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt();
    // Lines with rooms 0, 12 and 15 give the stay room 12: lines without a room are passed over
    // and the search stops at the first hit. The field is written only when the value differs. If
    // no line has a room, the stay keeps the one it had.
    for (qint64 Oda : SatirOdalari())
      if (Oda > 0) {
        if (Alan(Rez_Ds, QStringLiteral("ODAKODU"))->AsLargeInt() != Oda)
          Alan(Rez_Ds, QStringLiteral("ODAKODU"))->SetAsLargeInt(Oda);
        break;
      }
    if (Musteri > 0)
      Alan(Rez_Ds, QStringLiteral("MUSTERIKODU"))->SetAsLargeInt(Musteri);
  }
}

void TK_RezKF::RezMus_DsBeforeDelete(TDataSet *) {
  // Rights come before the question, so a user who may not delete is not asked to confirm. Either
  // Abort ends the Delete with EAbort, which KisiSilExecute catches.
  if (!G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("REZSILME"), DBNavigator1))
    Abort();
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
  Rez_Ds->Edit();
}

// In the ordinary case nothing is written here: the change stays pending until the stay itself is
// saved or cancelled. Committing while the stay is in edit would store part of an edit that may
// still be cancelled.
void TK_RezKF::RezMus_DsAfterPostDelete(TDataSet *DataSet) {
  // The guest card writing its new guest into a saved stay saves the line at once.
  if (MisafirKartiRezden && !RezDuzenleniyor())
    G()->TrsCommitA(D_Genel->Ana_DB, {Rez_Ds, DataSet}, {});
}

// Reads a guest once and keeps the columns in FMusteriler, since the computed fields ask for the
// same guest again and again while a grid is drawn. The result refers to the entry inside the
// cache, so do not hold it across a call that may add a guest or clear the cache.
const QVector<QVariant> &TK_RezKF::MusteriBilgisi(qint64 AKod) {
  auto I = FMusteriler.find(AKod);
  if (I != FMusteriler.end())
    return *I;
  // Starts as a full-length vector of invalid values, so callers may index it even when there is
  // no such guest. That empty result is cached as well, and an unknown key is not queried again
  // until RezYukle clears the cache.
  QVector<QVariant> Degerler(MusteriKolonSayisi);
  if (AKod > 0 && D_Genel && D_Genel->Ana_DB->Connected()) {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT * FROM MUSTERI WHERE BLKODU=:BLKODU"));
    Q.ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(AKod);
    Q.Open();
    if (!Q.IsEmpty())
      for (int K = 0; K < MusteriKolonSayisi; ++K) {
        TField *F = Q.FieldByName(QString::fromLatin1(MusteriAlanlari[K].Kolon));
        Degerler[K] = F->IsNull() ? QVariant() : QVariant(F->AsVariant());
      }
  }
  return *FMusteriler.insert(AKod, Degerler);
}

// Works like MusteriBilgisi, but for the room number and with its own cache. Key 0, an unknown
// room and a lost connection all give an empty text, which is remembered too.
QString TK_RezKF::OdaNo(qint64 AKod) {
  auto I = FOdalar.find(AKod);
  if (I != FOdalar.end())
    return *I;
  QString No;
  if (AKod > 0 && D_Genel && D_Genel->Ana_DB->Connected()) {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT ODANO FROM ODA_KAYIT WHERE ODABLKODU=:ODABLKODU"));
    Q.ParamByName(QStringLiteral("ODABLKODU"))->SetAsLargeInt(AKod);
    Q.Open();
    if (!Q.IsEmpty())
      No = Q.Fields()[0]->AsString();
  }
  FOdalar.insert(AKod, No);
  return No;
}

// Computes the guest and room columns of one line. ADI_SOYADI is read back from ADI and SOYADI, so
// the loop that copies the guest's columns has to run before it. OdaNo only touches FOdalar, so
// the reference M stays valid to the end.
void TK_RezKF::RezMus_DsCalcFields(TDataSet *DataSet) {
  const QVector<QVariant> &M = MusteriBilgisi(Alan(DataSet, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt());
  for (int K = 0; K < MusteriKolonSayisi; ++K) {
    if (!MusteriAlanlari[K].Alan)
      continue;
    TField *F = Alan(DataSet, QString::fromLatin1(MusteriAlanlari[K].Alan));
    // The else branch clears the field, so a line without a guest cannot show values left from
    // another one.
    if (M[K].isValid())
      F->SetAsVariant(M[K]);
    else
      F->Clear();
  }
  // Relies on the last two rows of MusteriAlanlari. An invalid value is tested before toInt,
  // because toInt would turn it into 0 and a guest of unknown sex would show as "Bay".
  const QVariant &Medeni = M[MusteriKolonSayisi - 2];
  const QVariant &Cinsiyet = M[MusteriKolonSayisi - 1];
  Alan(DataSet, QStringLiteral("MEDENIHAL"))
      ->SetAsString(!Medeni.isValid()          ? QString()
                    : Medeni.toInt() == 1      ? QStringLiteral("Evli")
                    : Medeni.toInt() == 2      ? QStringLiteral("Bekar")
                                               : QString());
  Alan(DataSet, QStringLiteral("CINSIYET"))
      ->SetAsString(!Cinsiyet.isValid()        ? QString()
                    : Cinsiyet.toInt() == 0    ? QStringLiteral("Bay")
                    : Cinsiyet.toInt() == 1    ? QStringLiteral("Bayan")
                                               : QString());
  Alan(DataSet, QStringLiteral("ODANO_STR"))->SetAsString(OdaNo(Alan(DataSet, QStringLiteral("BLODAKODU"))->AsLargeInt()));
  Alan(DataSet, QStringLiteral("ADI_SOYADI"))
      ->SetAsString(Alan(DataSet, QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
                    Alan(DataSet, QStringLiteral("SOYADI"))->AsString());
  Alan(DataSet, QStringLiteral("ODASAHIBI_STR"))->SetAsBoolean(Alan(DataSet, QStringLiteral("ODASAHIBI"))->AsInteger() == 1);
  Alan(DataSet, QStringLiteral("BLOKE_STR"))->SetAsBoolean(Alan(DataSet, QStringLiteral("BLOKE"))->AsInteger() == 1);
}

// ---------------------------------------------------------------------------------------
// The guests of the stay

void TK_RezKF::Bilgi(const QString &AMesaj, QWidget *AKontrol) {
  if (G())
    G()->MesajBilgi(Cevir(AMesaj), static_cast<std::uint16_t>(GenelMesajTipi), AKontrol);
}

// The dialog returns its choice in SecilenBlKodu, the same variable VarsayilanlariYukle reads as a
// stay's key. It is therefore zeroed before the dialog, so that a leftover is not taken for a
// guest, and again once the choice has been read.
void TK_RezKF::KisiBulExecute() {
  // 1. A stay to put the guest into.
  if (RezKodu() <= 0)
    YeniRez();
  // 2.-3. The guest chosen in the search dialog.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_MusteriAraF, true);
  if (SecilenBlKodu > 0) {
    const double Kod = double(SecilenBlKodu);
    SecilenBlKodu = 0;
    // -1 means that no room is proposed; MisafirSatiriYaz then sets one only if SecilenOdaKodu
    // holds a room.
    MusteriAktar(Kod, -1);
    try {
      Rez_Ds->Edit();
    } catch (const EAbort &) {
      // Refused by the rights check, which told the user so.
    }
  }
  // 4. The room charge follows the guests.
  OdaUcretHesapla();
}

void TK_RezKF::YeniKartAcExecute() {
  if (RezKodu() <= 0)
    YeniRez();
  // The guest card, opened for a new guest, writes him into the current guest line.
  SecilenBlKodu = 0;
  // True exactly while the modal card is open. RezMus_DsAfterPostDelete uses the flag to tell the
  // card's own save from ordinary edits, so it has to be reset on the exception path too before
  // the error is passed on.
  MisafirKartiRezden = true;
  try {
    Genel::FormAcModal(K_MusteriF, true);
  } catch (...) {
    MisafirKartiRezden = false;
    SecilenOdaKodu = 0;
    throw;
  }
  MisafirKartiRezden = false;
  SecilenOdaKodu = 0;
}

// Refuses while the stay is in edit, and when there is no guest line to take the key from. The
// form is opened first and then told which guest to show; its pointer is tested because opening
// may leave it null.
void TK_RezKF::KisiKartiAcExecute() {
  if (RezDuzenleniyor()) {
    Bilgi(QStringLiteral("Öncelikle kaydi tamamlayınız."), btnKisiKartiAc);
    return;
  }
  if (!RezMus_Ds->Active() || RezMus_Ds->IsEmpty()) {
    Bilgi(QStringLiteral("Öncelikle Kişi Ekleyiniz !"), btnKisiKartiAc);
    return;
  }
  const long double Musteri = Alan(RezMus_Ds, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt();
  Genel::FormAc(K_MusteriF);
  MisafirKartiRezden = false;
  if (K_MusteriF)
    K_MusteriF->MisafirKartAc(Musteri);
}

void TK_RezKF::BlokeEtExecute() {
  if (RezDuzenleniyor()) {
    Bilgi(QStringLiteral("Öncelikle kaydi tamamlayınız."), btnBlokeEt);
    return;
  }
  if (!RezMus_Ds->Active() || RezMus_Ds->IsEmpty()) {
    Bilgi(QStringLiteral("Öncelikle Kişi Ekleyiniz !"), btnBlokeEt);
    return;
  }
  BlokeDegistir();
}

void TK_RezKF::KisiSilExecute() {
  if (!RezMus_Ds->Active() || RezMus_Ds->IsEmpty()) {
    Bilgi(QStringLiteral("Öncelikle Kişi Ekleyiniz !"), btnKisiSil);
    return;
  }
  try {
    RezMus_Ds->Delete();
  } catch (const EAbort &) {
    // Refused or not confirmed: the line stays.
  }
  // Recalculated after a refused deletion as well; the charge is then simply worked out from the
  // same guests.
  OdaUcretHesapla();
}

// The two mark columns toggle in place, and a click on another column opens the guest's card. The
// column name is compared without regard to case. The toggles are reached here without the test
// BlokeEtExecute makes for a stay in edit.
void TK_RezKF::MisafirGridIslem(const QString &AAlan) {
  if (!RezMus_Ds->Active() || RezMus_Ds->IsEmpty())
    return;
  if (AAlan.compare(QStringLiteral("ODASAHIBI_STR"), Qt::CaseInsensitive) == 0)
    OdaSahibiDegistir();
  else if (AAlan.compare(QStringLiteral("BLOKE_STR"), Qt::CaseInsensitive) == 0)
    BlokeDegistir();
  else
    KisiKartiAcExecute();
}

// Works in two passes, first collecting the keys of the lines to change and then editing them.
// Lines are compared by guest and not by line key, so a second line of the same guest keeps its
// mark.
void TK_RezKF::OdaSahibiDegistir() {
  try {
    // The line's mark toggles; every other guest's mark goes.
    RezMus_Ds->Edit();
    TField *Sahip = Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"));
    Sahip->SetAsInteger(Sahip->AsInteger() == 1 ? 0 : 1);
    RezMus_Ds->Post();
    // Read after the Post, because RezMus_DsBeforePost gives a new line its key only then. The key
    // leads the cursor back to the user's line at the end, since the Locate calls in between move
    // it.
    const qint64 Satir = Alan(RezMus_Ds, QStringLiteral("BLKODU"))->AsLargeInt();
    const qint64 Musteri = Alan(RezMus_Ds, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt();
    QList<qint64> Digerleri;
    for (int I = 0; I < RezMus_Ds->RecordCount(); ++I)
      RezMus_Ds->ReadRow(I, [&] {
        if (Alan(RezMus_Ds, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt() != Musteri &&
            Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"))->AsInteger() == 1)
          Digerleri << Alan(RezMus_Ds, QStringLiteral("BLKODU"))->AsLargeInt();
      });
    for (qint64 Kod : std::as_const(Digerleri))
      if (RezMus_Ds->Locate(QStringLiteral("BLKODU"), Variant(static_cast<qlonglong>(Kod)))) {
        RezMus_Ds->Edit();
        Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"))->SetAsInteger(0);
        RezMus_Ds->Post();
      }
    RezMus_Ds->Locate(QStringLiteral("BLKODU"), Variant(static_cast<qlonglong>(Satir)));
  } catch (const EAbort &) {
    // Refused by the rights check.
  }
}

void TK_RezKF::BlokeDegistir() {
  try {
    RezMus_Ds->Edit();
    TField *Bloke = Alan(RezMus_Ds, QStringLiteral("BLOKE"));
    Bloke->SetAsInteger(Bloke->AsInteger() == 1 ? 0 : 1);
    RezMus_Ds->Post();
  } catch (const EAbort &) {
    // Refused by the rights check.
  }
}

// Only sets the SQL; the caller supplies TARIH and TCKIMLIK and opens the query. It looks for
// stays in state 0 whose arrival, date plus time, has already passed and that have a guest with
// the given identity number. ODALAR returns their rooms for the question shown to the user.
void TK_RezKF::KonaklayanSorgusu(TDkAdQuery *AQuery) {
  AQuery->SQL()->SetText(QStringLiteral(
      "SELECT REZERVASYON.BLRZKODU, (SELECT FIRST 1 ODALIST.SONUC FROM ODALIST(REZERVASYON.BLRZKODU) O) AS ODALAR\n"
      "FROM REZERVASYON R\n"
      "WHERE REZERVASYON.REZERVE=0 AND (REZERVASYON.GELIS_TARIHI + REZERVASYON.GELIS_SAAT) <= CURRENT_TIMESTAMP\n"
      "AND REZERVASYON.GELIS_TARIHI >= :TARIH\n"
      "AND EXISTS (SELECT 1 FROM MISAFIRLIST(REZERVASYON.BLRZKODU) M WHERE MISAFIRLIST.TCKIMLIK=:TCKIMLIK)\n"
      "ORDER BY REZERVASYON.BLRZKODU"));
  // The two lists are matched by position, so a table added to the first needs its alias at the
  // same place in the second.
  TDkGenelCmp::AliasReplace(AQuery, {QStringLiteral("REZERVASYON"), QStringLiteral("ODALIST"), QStringLiteral("MISAFIRLIST")},
                            {QStringLiteral("R"), QStringLiteral("O"), QStringLiteral("M")});
}

// Puts a guest on the stay, after asking if he seems to be staying in the hotel already. Answering
// anything but yes leaves before a line is touched.
void TK_RezKF::MusteriAktar(double BlKod, double BlOda) {
  if (!G() || !D_Genel)
    return;
  // 1. The first guest of a stay becomes its room owner.
  const bool IlkMisafir = !RezMus_Ds->Active() || RezMus_Ds->IsEmpty();
  // 2. The guest, and whether the same person already stays in the hotel.
  const qint64 Kod = qint64(BlKod);
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT * FROM MUSTERI WHERE BLKODU=:BLKODU"));
  Q.ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(Kod);
  Q.Open();
  if (!Q.IsEmpty()) {
    const QString TcNo = Q.FieldByName(QStringLiteral("N_TCKIMLIKNO"))->AsString().trimmed();
    // A guest without an identity number is no one's namesake.
    if (!TcNo.isEmpty()) {
      TDkAdQuery K(nullptr);
      K.SetConnection(D_Genel->Ana_DB);
      K.SetTransaction(D_Genel->Ana_TR);
      KonaklayanSorgusu(&K);
      int Yil = 0, Ay = 0, Gun = 0;
      DecodeDate(Date(), Yil, Ay, Gun);
      // Limits the search to stays that began on or after 1 December of the previous year: on any
      // day of 2024 the bound is 1 December 2023. The month before New Year is included so that
      // guests who arrived in December are still found in January.
      K.ParamByName(QStringLiteral("TARIH"))->SetAsDate(EncodeDate(Yil - 1, 12, 1));
      K.ParamByName(QStringLiteral("TCKIMLIK"))->SetAsString(TcNo);
      K.Open();
      if (!K.IsEmpty()) {
        const QString Soru =
            Cevir(QStringLiteral("Giriş yapmak İstediğiniz Müşteri ")) +
            Q.FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
            Q.FieldByName(QStringLiteral("SOYADI"))->AsString() + Cevir(QStringLiteral(" Otelimizde ")) +
            K.FieldByName(QStringLiteral("ODALAR"))->AsString() +
            Cevir(QStringLiteral(" Numaralı Oda da Konaklamaktadır^MDevam Etmek İstiyormusunuz ?"));
        if (G()->MesajYESNO(Soru, MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
          return;
      }
    }
  }
  Q.Close();
  // 3. The line being written, else the guest's own line, else a new one.
  try {
    if (!MisafirDuzenleniyor()) {
      // A guest who already has a line gets that line edited, so choosing him twice does not list
      // him twice. A line already being written is used as it stands, without this search, so that
      // a bed chosen beforehand receives the guest.
      if (!IlkMisafir && RezMus_Ds->Locate(QStringLiteral("BLMUSTERIKODU"), Variant(static_cast<qlonglong>(Kod))))
        RezMus_Ds->Edit();
      else
        RezMus_Ds->Append();
    }
    // 4. The line itself.
    MisafirSatiriYaz(BlKod, BlOda, IlkMisafir);
  } catch (const EAbort &) {
    // Refused by the rights check, which told the user so.
  }
}

// Expects RezMus_Ds to be in edit or insert, which MusteriAktar ensures, and ends by posting the
// line. IlkMisafir must be worked out before the line is appended, because the new line itself
// would make the list look occupied.
void TK_RezKF::MisafirSatiriYaz(double BlKod, double BlOda, bool IlkMisafir) {
  if (Rez_Ds->State() == dsEdit) {
    double Oda = double(SecilenOdaKodu);
    int Yatak = SecilenYatakNo;
    OdaSahibininOdaBul(Oda, Yatak);
  }
  Alan(RezMus_Ds, QStringLiteral("BLMUSTERIKODU"))->SetAsLargeInt(qint64(BlKod));
  Alan(RezMus_Ds, QStringLiteral("BLREZERVASYONKODU"))->SetAsLargeInt(RezKodu());
  if (IlkMisafir)
    Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"))->SetAsInteger(1);
  // A room picked in another window goes before the one passed in. If neither is above 0, the line
  // keeps the room it has, which matters for a bed taken over from the chart.
  if (SecilenOdaKodu > 0)
    Alan(RezMus_Ds, QStringLiteral("BLODAKODU"))->SetAsLargeInt(qint64(SecilenOdaKodu));
  else if (BlOda > 0)
    Alan(RezMus_Ds, QStringLiteral("BLODAKODU"))->SetAsLargeInt(qint64(BlOda));
  if (SecilenYatakNo > 0)
    Alan(RezMus_Ds, QStringLiteral("YATAKTIP"))->SetAsInteger(SecilenYatakNo);
  RezMus_Ds->Post();
  // Cleared after the line is posted, so the next guest added does not land in the same room and
  // bed.
  SecilenOdaKodu = 0;
  SecilenYatakNo = 0;
}
