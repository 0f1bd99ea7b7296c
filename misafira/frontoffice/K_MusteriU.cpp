/*
 * Builds and runs the guest card: one MUSTERI row edited through two pages whose controls share a
 * data source, so a value entered on one page also shows on the other. The WM_DEFAULTAYARYUKLE
 * message loads captions and nationalities and then opens the card without a guest. The dataset's
 * events hold the rules: rights, defaults, duplicate and mandatory checks, the new key, and the
 * commit or rollback of cached changes. When a stay card waits for the guest, a post also writes
 * him into its lines. A scanner reading fills the same row and leaves saving to the user.
 */
#include "misafira/frontoffice/K_MusteriU.h"

#include "dklib/controls/DKKimlik.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/rtl/SysUtils.h"
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextEdit>

#include <algorithm>

using namespace KartKontrolleri;

TK_MusteriF *K_MusteriF = nullptr;
// Supplies the lines of the waiting stay card and its key. It may be empty: Musteri_DsAfterPost
// tests the function first and then the dataset pointer it returns before a line is written.
std::function<TMisafirRezSatirlari()> MisafirKartiRezSatirlari;

namespace {

// The nationality code that EksikZorunluAlanlar compares with UYRUGU; a guest with another code
// counts as foreign there.
const QString CTC = QStringLiteral("TC");
// Both an entry of the identity type list and the stored text PasaportDurumu looks for. The two
// uses share this constant because a difference in spelling would keep the passport group hidden.
const QString CPasaport = QStringLiteral("Pasaport");

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

// Translates a text for the user; without the helper component the text comes back unchanged.
QString Cevir(const QString &AText) { return G() ? G()->_(AText) : AText; }

std::uint16_t MesajTipi() { return static_cast<std::uint16_t>(GenelMesajTipi); }

TField *Alan(TDataSet *ADataSet, const char *AName) { return ADataSet->FieldByName(QString::fromLatin1(AName)); }

// Settings key of a special-code caption. The index counts from 0 and the name from 1, so index 0
// gives "MisafirOZELKOD1". Captions already stored on a workstation are found under these names,
// so a changed pattern would lose them.
QString OzelKodAnahtari(int AIndex) { return QStringLiteral("MisafirOZELKOD%1").arg(AIndex + 1); }
QString OzelKodVarsayilani(int AIndex) { return QStringLiteral("Özel Kod %1").arg(AIndex + 1); }

// A special-code label: Ctrl + left click asks for its caption.
class TOzelKodEtiketi : public TLabel {
public:
  using TLabel::TLabel;
  // Called on Ctrl + left click; while it is empty the label behaves as a plain one.
  std::function<void()> OnCtrlClick;

protected:
  void mousePressEvent(QMouseEvent *AEvent) override {
    if (AEvent->button() == Qt::LeftButton && (AEvent->modifiers() & Qt::ControlModifier) && OnCtrlClick) {
      OnCtrlClick();
      // The handled click ends here and is not passed on, so it does not also count as an ordinary
      // press on the label.
      return;
    }
    TLabel::mousePressEvent(AEvent);
  }
};

// A free-text combo: the typed or chosen text is the value.
TDkDBComboBox *MetinCombo(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource,
                          const char *AField, const QStringList &AItems, int ALeft, int ATop, int AWidth) {
  // The items serve as texts and as values. With the value mapping then switched off and an
  // editable style set, a text outside the list can be stored too, such as a district the list
  // does not have.
  TDkDBComboBox *C = DBComboBox(AOwner, AParent, AName, ASource, AField, AItems, AItems, ALeft, ATop, AWidth);
  C->SetEnableValues(false);
  C->SetStyle(csDropDown);
  return C;
}

TDBDateEdit *DBTarih(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource,
                     const char *AField, int ALeft, int ATop, int AWidth) {
  auto *E = new TDBDateEdit(AOwner);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(AParent);
  E->SetBounds(ALeft, ATop, AWidth, 22);
  E->SetDataSource(ASource);
  E->SetDataField(QString::fromLatin1(AField));
  return E;
}

// The identity number's edits take at most 11 characters (the column holds 12).
// The identity number: at most 11 characters, digits only.
void TCNoSiniri(TDBEdit *AEdit) {
  // The pattern accepts 0 to 11 digits, so the edit can also be emptied. It limits typing only: a
  // value written straight to the field, as the scanner does, does not pass through it. The edit
  // is the validator's parent and frees it.
  AEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), AEdit));
}

const QStringList &HuviyetTurleri() {
  // The text itself is what HUVIYETTURU stores, since callers pass this list both as texts and as
  // values. Rewording an entry therefore leaves guests saved with the old text without a match in
  // the combo.
  static const QStringList L{CPasaport, QStringLiteral("A.B.Kimliği"), QStringLiteral("Nüfus Cüzdanı"),
                             QStringLiteral("Ehliyet"), QStringLiteral("Diğer")};
  return L;
}

} // namespace

TK_MusteriF::TK_MusteriF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_MusteriF"));
  SetCaption(QStringLiteral("Misafir Kayıt"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(872);
  SetClientHeight(640);
  Olustur();
  // The components built above finish their set-up as loaded ones do; then the card is an
  // ordinary hidden window that the open-form routines show as they choose.
  BeginLoading();
  EndLoading();
  SetFormStyle(fsNormal);
  Hide();
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    // Captions and nationalities come before the row, because the calculated field UYRUK_STR looks
    // the name up in the open nationality query. Key 0 opens the card without a guest.
    OzelKodBasliklariYukle();
    UyrukListesiDoldur();
    MisafirKartAc(0);
  });
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_MusteriF::~TK_MusteriF() {
  // Reset only when the global points at this card, so that destroying another instance does not
  // hide the one in use.
  if (K_MusteriF == this)
    K_MusteriF = nullptr;
}

// ---------------------------------------------------------------------------------------
// Building the card

void TK_MusteriF::AlanlariOlustur() {
  enum TTur { S, L, I, D };
  struct TAlan {
    const char *Ad;
    TTur Tur;
    int Boy;
  };
  static const TAlan Alanlar[] = {
      {"BLKODU", L, 0},         {"HITAP", S, 50},          {"ADI", S, 30},           {"SOYADI", S, 30},
      {"ADRES", S, 250},        {"ISADRES", S, 250},       {"CINSIYET", I, 0},       {"TEL1", S, 20},
      {"TEL2", S, 20},          {"CEPTEL1", S, 20},        {"CEPTEL2", S, 20},       {"EVTEL", S, 20},
      {"FAX", S, 20},           {"PLAKA", S, 15},          {"MESLEGI", S, 50},       {"EMAIL", S, 50},
      {"UYRUGU", S, 20},        {"HUVIYETTURU", S, 20},    {"HUVIYETNO", S, 15},     {"SERINO", S, 11},
      {"N_TCKIMLIKNO", S, 12},  {"N_BABAADI", S, 40},      {"N_ANAADI", S, 40},      {"N_DOGUMYERI", S, 40},
      {"N_DOGTAR", D, 0},       {"N_MEDENIHAL", I, 0},     {"N_DINI", S, 15},        {"N_IL", S, 40},
      {"N_ILCE", S, 40},        {"N_MAHKOY", S, 60},       {"N_CILT", S, 10},        {"N_AILESIRA", S, 10},
      {"N_SIRANO", S, 10},      {"N_VERYER", S, 40},       {"N_VERNEDEN", S, 15},    {"N_VERTAR", D, 0},
      {"VERGI_DR", S, 30},      {"VERGI_NO", S, 20},       {"OZEL_KOD1", S, 30},     {"OZEL_KOD2", S, 30},
      {"OZEL_KOD3", S, 30},     {"TICARI_UNVAN", S, 75},   {"BLRSKODU", L, 0},       {"CARIKODU", S, 30},
      {"KAYIT_TARIHI", D, 0},   {"KAYDEDEN", S, 20},       {"DEGISTIREN", S, 20},    {"DEGISTIRME_TARIHI", D, 0},
      {"ACIKLAMA1", S, 100},    {"ACIKLAMA2", S, 100},     {"KARALISTE", I, 0},      {"KARALISTEACIKLAMA", S, 150},
      {"PAS_TURU", S, 5},       {"PAS_NO", S, 20},         {"PAS_DUZENTAR", D, 0},   {"PAS_VERENMAKAM", S, 50},
      {"PAS_GECERTAR", D, 0},   {"PAS_ACIKLAMA", S, 200},  {"PASIF", I, 0},
  };
  // Names the field, sizes it and then attaches it to Musteri_Ds. A size of 0 is not written, so
  // number and date fields keep the size their own class gives them.
  auto Ekle = [this](TField *F, const char *AName, int ASize) {
    F->SetFieldName(QString::fromLatin1(AName));
    if (ASize)
      F->Size = ASize;
    F->SetDataSet(Musteri_Ds);
    return F;
  };
  for (const TAlan &A : Alanlar) {
    switch (A.Tur) {
    case S: Ekle(new TWideStringField(nullptr), A.Ad, A.Boy); break;
    case L: Ekle(new TLargeintField(nullptr), A.Ad, 0); break;
    case I: Ekle(new TSmallintField(nullptr), A.Ad, 0); break;
    case D: Ekle(new TDateField(nullptr), A.Ad, 0); break;
    }
  }
  // These two are not columns of MUSTERI. Musteri_DsCalcFields fills them, and fkCalculated keeps
  // them out of what is written to the table.
  Ekle(new TWideStringField(nullptr), "ADSOYAD_STR", 100)->FieldKind = fkCalculated;
  Ekle(new TWideStringField(nullptr), "UYRUK_STR", 100)->FieldKind = fkCalculated;
}

void TK_MusteriF::Olustur() {
  TD_Genel *DM = D_Genel;
  // 1. The guest and the nationalities.
  Musteri_Ds = new TDkAdQuery(this);
  Musteri_Ds->SetName(QStringLiteral("Musteri_Ds"));
  Uyrugu_Q = new TDkAdQuery(this);
  Uyrugu_Q->SetName(QStringLiteral("Uyrugu_Q"));
  // Without the data module the queries are still created, but unconnected, so the controls below
  // can be bound to them.
  if (DM) {
    Musteri_Ds->SetConnection(DM->Ana_DB);
    Musteri_Ds->SetTransaction(DM->Ana_TR);
    Uyrugu_Q->SetConnection(DM->Ana_DB);
    Uyrugu_Q->SetTransaction(DM->Ana_TR);
  }
  // A posted row stays in the cache until it is applied. That is why posting and deleting end in
  // TrsCommitA and cancelling in TrsRollbackA.
  Musteri_Ds->SetCachedUpdates(true);
  Musteri_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM MUSTERI WHERE BLKODU=:P1"));
  Uyrugu_Q->SQL()->SetText(QStringLiteral("SELECT * FROM OTEL_GENEL"));
  // Must run before the handlers below are attached: the OnChange hooks are set on field objects
  // that this call creates.
  AlanlariOlustur();
  Musteri_Ds->BeforeInsert = [this](TDataSet *D) { Musteri_DsBeforeInsert(D); };
  Musteri_Ds->AfterInsert = [this](TDataSet *D) { Musteri_DsAfterInsert(D); };
  Musteri_Ds->BeforeEdit = [this](TDataSet *D) { Musteri_DsBeforeEdit(D); };
  Musteri_Ds->AfterEdit = [this](TDataSet *D) { Musteri_DsAfterEdit(D); };
  Musteri_Ds->BeforePost = [this](TDataSet *D) { Musteri_DsBeforePost(D); };
  Musteri_Ds->AfterPost = [this](TDataSet *D) { Musteri_DsAfterPost(D); };
  Musteri_Ds->AfterCancel = [this](TDataSet *D) { Musteri_DsAfterCancel(D); };
  Musteri_Ds->BeforeDelete = [this](TDataSet *D) { Musteri_DsBeforeDelete(D); };
  Musteri_Ds->AfterDelete = [this](TDataSet *D) { Musteri_DsAfterDelete(D); };
  Musteri_Ds->AfterScroll = [this](TDataSet *D) { Musteri_DsAfterScroll(D); };
  Musteri_Ds->OnCalcFields = [this](TDataSet *D) { Musteri_DsCalcFields(D); };
  // Marks the number as not yet checked for another guest. The test for edit or insert keeps
  // changes outside editing from raising the question in TCNoCikis.
  Alan(Musteri_Ds, "N_TCKIMLIKNO")->OnChange = [this](TField *) {
    if (Duzenleniyor())
      TCNoKontrol = true;
  };
  // Shows or hides the passport group as soon as the type changes, whichever page or code changed
  // it, since the hook sits on the field and not on a control.
  Alan(Musteri_Ds, "HUVIYETTURU")->OnChange = [this](TField *) { PasaportDurumu(); };
  Alan(Musteri_Ds, "KARALISTE")->OnChange = [this](TField *) { KaraListeDurumu(); };
  Musteri_S = new TDataSource(this);
  Musteri_S->SetName(QStringLiteral("Musteri_S"));
  Musteri_S->SetDataSet(Musteri_Ds);

  // 2. The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Bul = Aksiyon(ActionList1, "Bul", QStringLiteral("Bul"), QStringLiteral("F5"), [this] { BulExecute(); });
  Bul->SetHint(QStringLiteral("Müşteri Bul"));
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  // The document scanner is driven by its own program.
  KimlikTarama = Aksiyon(ActionList1, "KimlikTarama", QStringLiteral("Kimlik Tarama"), QString(),
                         [this] { KimlikTaramaExecute(); });
  DKKimlik1 = new TDKKimlik(this);
  DKKimlik1->SetName(QStringLiteral("DKKimlik1"));
  DKKimlik1->DialogCaption = QStringLiteral("Konukar Kimlik Tarama");
  // The previous and next steps are the navigator's (it takes their execute over).
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, false);

  // 3. Header with the key and the name, buttons and the navigator.
  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(34);
  DkFormHeader1->SetTitle(QStringLiteral("Misafir Kayıt"));
  DBTextBLKODU = new TDBText(this);
  DBTextBLKODU->SetName(QStringLiteral("DBTextBLKODU"));
  DBTextBLKODU->SetParent(DkFormHeader1);
  DBTextBLKODU->SetBounds(300, 6, 90, 22);
  DBTextBLKODU->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DBTextBLKODU->SetDataSource(Musteri_S);
  DBTextBLKODU->SetDataField(QStringLiteral("BLKODU"));
  DBTextADSOYAD_STR = new TDBText(this);
  DBTextADSOYAD_STR->SetName(QStringLiteral("DBTextADSOYAD_STR"));
  DBTextADSOYAD_STR->SetParent(DkFormHeader1);
  DBTextADSOYAD_STR->SetBounds(400, 4, 464, 26);
  QFont Buyuk = DBTextADSOYAD_STR->font();
  Buyuk.setPixelSize(18);
  Buyuk.setBold(true);
  DBTextADSOYAD_STR->setFont(Buyuk);
  DBTextADSOYAD_STR->SetDataSource(Musteri_S);
  DBTextADSOYAD_STR->SetDataField(QStringLiteral("ADSOYAD_STR"));

  PanelButon = new TPanel(this);
  PanelButon->SetName(QStringLiteral("PanelButon"));
  PanelButon->SetParent(this);
  PanelButon->SetAlign(alTop);
  PanelButon->SetHeight(36);
  PanelButon->SetBevelOuter(bvNone);
  PanelButon->SetCaption(QString());
  btnBul = Buton(this, PanelButon, "btnBul", QString(), 8, 5, 100);
  btnBul->SetAction(Bul);
  btnBul->SetShowHint(true);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 764, 5, 100);
  btnKapat->SetAction(Kapat);

  PanelNav = new TPanel(this);
  PanelNav->SetName(QStringLiteral("PanelNav"));
  PanelNav->SetParent(this);
  PanelNav->SetAlign(alBottom);
  PanelNav->SetHeight(32);
  PanelNav->SetBevelOuter(bvNone);
  PanelNav->SetCaption(QString());
  DBNavigator1 = new TDkDBNavigator(this);
  DBNavigator1->SetName(QStringLiteral("DBNavigator1"));
  DBNavigator1->SetParent(PanelNav);
  DBNavigator1->SetAlign(alClient);
  DBNavigator1->SetVisibleButtons(NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) |
                                  NavBtn(nbPost) | NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDataSource(Musteri_S);
  DBNavigator1->SetDk_Table(QStringLiteral("MUSTERI"));
  DBNavigator1->SetDk_BlKodu(QStringLiteral("BLKODU"));
  DBNavigator1->SetDk_DsPriorNext(true);
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);

  // 4. The two pages.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  TabHizli = new TTabSheet(this);
  TabHizli->SetName(QStringLiteral("TabHizli"));
  TabHizli->SetCaption(QStringLiteral("Hızlı Misafir Kaydı"));
  TabHizli->SetPageControl(PageControl1);
  TabDetay = new TTabSheet(this);
  TabDetay->SetName(QStringLiteral("TabDetay"));
  TabDetay->SetCaption(QStringLiteral("Detaylı Misafir Kaydı"));
  TabDetay->SetPageControl(PageControl1);
  HizliSayfa(TabHizli);
  DetaySayfa(TabDetay);

  // 5. Enter moves on.
  EnterIleIlerle(this);
}

void TK_MusteriF::IlIlceHazirla(TDkDBComboBox *AIl, TDkDBComboBox *AIlce) {
  // Texts and values of the provinces are filled together. The district list depends on the chosen
  // province, so it is filled once here and again whenever the district combo is entered, by which
  // time the province may have changed.
  Genel::IlListesiDoldur(&AIl->Items(), &AIl->Values());
  Genel::IlceComboDoldur(AIl, AIlce);
  AIlce->OnEnter = [AIl, AIlce](TObject *) { Genel::IlceComboDoldur(AIl, AIlce); };
}

void TK_MusteriF::HizliSayfa(QWidget *AParent) {
  TDataSource *S = Musteri_S;
  // L1 and L2 are the left edges of the captions in the two columns, E1 and E2 those of their
  // edits, and D is the row step. Rows advance through "Y += D" inside the caption call, so the
  // edit that follows uses the moved Y; a caption must therefore come before its edit.
  const int L1 = 8, E1 = 120, L2 = 452, E2 = 564, D = 27;
  int Y = 8;
  Etiket(this, AParent, QStringLiteral("Hitap / Adı (*)"), L1, Y, 108);
  HHITAP = DBEdit(this, AParent, "HHITAP", S, "HITAP", E1, Y, 60);
  HADI = DBEdit(this, AParent, "HADI", S, "ADI", E1 + 64, Y, 200);
  Etiket(this, AParent, QStringLiteral("Soyadı (*)"), L1, Y += D, 108);
  HSOYADI = DBEdit(this, AParent, "HSOYADI", S, "SOYADI", E1, Y, 264);
  Etiket(this, AParent, QStringLiteral("Adresi (*)"), L1, Y += D, 108);
  HADRES = DBEdit(this, AParent, "HADRES", S, "ADRES", E1, Y, 264);
  Etiket(this, AParent, QStringLiteral("Cinsiyet (*)"), L1, Y += D, 108);
  HCINSIYET = DBComboBox(this, AParent, "HCINSIYET", S, "CINSIYET", {QStringLiteral("Bay"), QStringLiteral("Bayan")},
                         {QStringLiteral("0"), QStringLiteral("1")}, E1, Y, 100);
  Etiket(this, AParent, QStringLiteral("Mesleği"), L1, Y += D, 108);
  HMESLEGI = DBEdit(this, AParent, "HMESLEGI", S, "MESLEGI", E1, Y, 264);
  Etiket(this, AParent, QStringLiteral("Uyruğu (*)"), L1, Y += D, 108);
  // Wide enough for a code with its name ("GBR - UNITED KINGDOM"); longer names show whole
  // in the open list.
  HUYRUGU = DBComboBox(this, AParent, "HUYRUGU", S, "UYRUGU", {}, {}, E1, Y, 220);
  HUYRUGU->setMaxVisibleItems(20);
  HUYRUK_STR = new TDBText(this);
  HUYRUK_STR->SetName(QStringLiteral("HUYRUK_STR"));
  HUYRUK_STR->SetParent(AParent);
  // Fills the gap up to the right column: it starts at 120 + 226 = 346 and is 452 - 120 - 232 =
  // 100 wide, so it ends at 446, six pixels before the captions at L2.
  HUYRUK_STR->SetBounds(E1 + 226, Y, L2 - E1 - 232, 22);
  HUYRUK_STR->SetDataSource(S);
  HUYRUK_STR->SetDataField(QStringLiteral("UYRUK_STR"));
  Etiket(this, AParent, QStringLiteral("Hv.Türü (*)"), L1, Y += D, 108);
  HHUVIYETTURU = DBComboBox(this, AParent, "HHUVIYETTURU", S, "HUVIYETTURU", HuviyetTurleri(), HuviyetTurleri(), E1,
                            Y, 140);
  Etiket(this, AParent, QStringLiteral("Kimlik S.No (*)"), L1, Y += D, 108);
  HSERINO = DBEdit(this, AParent, "HSERINO", S, "SERINO", E1, Y, 140);
  Etiket(this, AParent, QStringLiteral("T.C. Kimlik No (*)"), L1, Y += D, 108);
  HN_TCKIMLIKNO = DBEdit(this, AParent, "HN_TCKIMLIKNO", S, "N_TCKIMLIKNO", E1, Y, 140);
  TCNoSiniri(HN_TCKIMLIKNO);
  // Abort on a refused number breaks off leaving the edit; TCNoCikis has already put the focus
  // back there.
  HN_TCKIMLIKNO->OnExit = [this](TObject *) {
    if (!TCNoCikis())
      Abort();
  };
  Etiket(this, AParent, QStringLiteral("Baba Adı (*)"), L1, Y += D, 108);
  HN_BABAADI = DBEdit(this, AParent, "HN_BABAADI", S, "N_BABAADI", E1, Y, 264);
  Etiket(this, AParent, QStringLiteral("Ana Adı (*)"), L1, Y += D, 108);
  HN_ANAADI = DBEdit(this, AParent, "HN_ANAADI", S, "N_ANAADI", E1, Y, 264);
  Etiket(this, AParent, QStringLiteral("Doğum Yeri (*)"), L1, Y += D, 108);
  HN_DOGUMYERI = DBEdit(this, AParent, "HN_DOGUMYERI", S, "N_DOGUMYERI", E1, Y, 264);
  Etiket(this, AParent, QStringLiteral("Doğum Tarihi (*)"), L1, Y += D, 108);
  HN_DOGTAR = DBTarih(this, AParent, "HN_DOGTAR", S, "N_DOGTAR", E1, Y, 120);
  // Bottom row of the left column, kept because Y restarts for the right one. Twelve steps of 27
  // from 8 give 332.
  const int SolSon = Y;

  Y = 8;
  Etiket(this, AParent, QStringLiteral("Medeni Hali (*)"), L2, Y, 108);
  // Texts and values are paired by position: 0 is the empty entry, 1 "Evli" and 2 "Bekar". The
  // scanner writes the same 1 and 2, so the numbers must stay in step with KimlikTaramaExecute.
  HN_MEDENIHAL = DBComboBox(this, AParent, "HN_MEDENIHAL", S, "N_MEDENIHAL",
                            {QString(), QStringLiteral("Evli"), QStringLiteral("Bekar")},
                            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, E2, Y, 100);
  Etiket(this, AParent, QStringLiteral("K.Olduğu İl (*)"), L2, Y += D, 108);
  HN_IL = MetinCombo(this, AParent, "HN_IL", S, "N_IL", {}, E2, Y, 264);
  Etiket(this, AParent, QStringLiteral("İlçe (*)"), L2, Y += D, 108);
  HN_ILCE = MetinCombo(this, AParent, "HN_ILCE", S, "N_ILCE", {}, E2, Y, 264);
  IlIlceHazirla(HN_IL, HN_ILCE);
  Etiket(this, AParent, QStringLiteral("Mahalle / Köy (*)"), L2, Y += D, 108);
  HN_MAHKOY = DBEdit(this, AParent, "HN_MAHKOY", S, "N_MAHKOY", E2, Y, 264);
  Etiket(this, AParent, QStringLiteral("Cilt No (*)"), L2, Y += D, 108);
  HN_CILT = DBEdit(this, AParent, "HN_CILT", S, "N_CILT", E2, Y, 100);
  Etiket(this, AParent, QStringLiteral("Aile Sıra No (*)"), L2, Y += D, 108);
  HN_AILESIRA = DBEdit(this, AParent, "HN_AILESIRA", S, "N_AILESIRA", E2, Y, 100);
  Etiket(this, AParent, QStringLiteral("Sıra No (*)"), L2, Y += D, 108);
  HN_SIRANO = DBEdit(this, AParent, "HN_SIRANO", S, "N_SIRANO", E2, Y, 100);
  Etiket(this, AParent, QStringLiteral("Plaka"), L2, Y += D, 108);
  HPLAKA = DBEdit(this, AParent, "HPLAKA", S, "PLAKA", E2, Y, 100);
  HPASIF = KartKontrolleri::DBCheckBox(this, AParent, "HPASIF", S, "PASIF", QStringLiteral("Pasif"), E2 + 120, Y, 80);
  btnKimlikTarama1 = Buton(this, AParent, "btnKimlikTarama1", QString(), E2 + 140, 6, 124);
  btnKimlikTarama1->SetAction(KimlikTarama);

  GroupPasaport = Grup(this, AParent, "GroupPasaport", QStringLiteral("Pasaport Bilgileri"), L2, Y += D + 4, 380,
                       146);
  const int PL = 10, PE = 112;
  int PY = 20;
  Etiket(this, GroupPasaport, QStringLiteral("Pasaport Türü"), PL, PY, 100);
  PAS_TURU = DBEdit(this, GroupPasaport, "PAS_TURU", S, "PAS_TURU", PE, PY, 60);
  Etiket(this, GroupPasaport, QStringLiteral("No"), PE + 70, PY, 30);
  PAS_NO = DBEdit(this, GroupPasaport, "PAS_NO", S, "PAS_NO", PE + 100, PY, 156);
  Etiket(this, GroupPasaport, QStringLiteral("Düzenleme Tarihi"), PL, PY += 25, 100);
  PAS_DUZENTAR = DBTarih(this, GroupPasaport, "PAS_DUZENTAR", S, "PAS_DUZENTAR", PE, PY, 110);
  Etiket(this, GroupPasaport, QStringLiteral("Geçerlilik Tarihi"), PL, PY += 25, 100);
  PAS_GECERTAR = DBTarih(this, GroupPasaport, "PAS_GECERTAR", S, "PAS_GECERTAR", PE, PY, 110);
  Etiket(this, GroupPasaport, QStringLiteral("Veren Makam"), PL, PY += 25, 100);
  PAS_VERENMAKAM = DBEdit(this, GroupPasaport, "PAS_VERENMAKAM", S, "PAS_VERENMAKAM", PE, PY, 256);
  Etiket(this, GroupPasaport, QStringLiteral("Açıklama"), PL, PY += 25, 100);
  PAS_ACIKLAMA = DBEdit(this, GroupPasaport, "PAS_ACIKLAMA", S, "PAS_ACIKLAMA", PE, PY, 256);

  // The notes go below the longer column. The left one ends with the row at 332; the passport
  // group starts at 197 + 31 = 228 and is 146 high, ending at 374. So the first note is at 374 +
  // 34 = 408 and the second at 440.
  const int NotY = std::max(SolSon, GroupPasaport->Top() + GroupPasaport->Height()) + 34;
  LabelNot1 = Etiket(this, AParent,
                     QStringLiteral("Not : T.C. uyruklu misafirlerin XML Raporunun alınabilmesi için Hızlı Misafir "
                                    "Kayıdı içerisindeki (*) alanların girilmesi mecburidir."),
                     L1, NotY, 850);
  LabelNot1->SetWordWrap(true);
  LabelNot1->SetHeight(30);
  LabelNot2 = Etiket(this, AParent,
                     QStringLiteral("Yabancı uyruklu olan misafirlerin XML Raporunun alınabilmesi için (Adı,Soyadı,"
                                    "Uyruğu,Doğum Yeri ve Tarihi,Hv.Türü,\nKimlik S.No,Cinsiyet,Medeni Hali ve "
                                    "Adresi girilmesi zorunludur"),
                     L1, NotY + 32, 850);
  LabelNot2->SetWordWrap(true);
  LabelNot2->SetHeight(30);
  for (TLabel *N : {LabelNot1, LabelNot2}) {
    QPalette P = N->palette();
    P.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    N->setPalette(P);
  }
}

void TK_MusteriF::DetaySayfa(QWidget *AParent) {
  TDataSource *S = Musteri_S;
  // Three columns of groups, a caption and its edit a row.
  const int D = 25, EL = 8, EE = 104, EW = 170;
  int Y = 0;
  TGroupBox *Grp = nullptr;
  // Steps down one row, writes the caption into the current group and returns the height for its
  // control. A second control on the same row takes Y directly instead of calling this again.
  auto Satir = [&](const QString &ACaption) {
    Etiket(this, Grp, ACaption, EL, Y += D, 94);
    return Y;
  };
  auto Edit = [&](const char *AName, const char *AField, const QString &ACaption) {
    return DBEdit(this, Grp, AName, S, AField, EE, Satir(ACaption), EW);
  };
  // Starts a group with room for ASatir rows and makes it the target of Satir and Edit. Y is set
  // one step above the first row: 18 - 25 = -7, so the first Satir lands on 18. Three rows give a
  // height of 24 + 75 = 99. A row added to a group needs its ASatir raised, or it falls outside
  // the frame.
  auto Yeni = [&](const char *AName, const QString &ACaption, int ALeft, int ATop, int ASatir) {
    Grp = Grup(this, AParent, AName, ACaption, ALeft, ATop, 284, 24 + ASatir * D);
    Y = 18 - D;
  };

  // Identity.
  Yeni("GroupKisisel", QStringLiteral("Kişisel Bilgiler"), 6, 4, 15);
  DHITAP = DBEdit(this, Grp, "DHITAP", S, "HITAP", EE, Satir(QStringLiteral("Hitap / Adı")), 50);
  // Shares the row of DHITAP: it starts 54 further right and is 54 narrower, so its right edge
  // lines up with the full-width edits below.
  DADI = DBEdit(this, Grp, "DADI", S, "ADI", EE + 54, Y, EW - 54);
  DSOYADI = Edit("DSOYADI", "SOYADI", QStringLiteral("Soyadı"));
  DCINSIYET = DBComboBox(this, Grp, "DCINSIYET", S, "CINSIYET", {QStringLiteral("Bay"), QStringLiteral("Bayan")},
                         {QStringLiteral("0"), QStringLiteral("1")}, EE, Satir(QStringLiteral("Cinsiyet")), 100);
  DUYRUGU = DBComboBox(this, Grp, "DUYRUGU", S, "UYRUGU", {}, {}, EE, Satir(QStringLiteral("Uyruğu")), EW + 50);
  DUYRUGU->setMaxVisibleItems(20);
  DHUVIYETTURU = DBComboBox(this, Grp, "DHUVIYETTURU", S, "HUVIYETTURU", HuviyetTurleri(), HuviyetTurleri(), EE,
                            Satir(QStringLiteral("Kimlik Türü")), 130);
  DHUVIYETNO = Edit("DHUVIYETNO", "HUVIYETNO", QStringLiteral("Kimlik No"));
  DSERINO = Edit("DSERINO", "SERINO", QStringLiteral("Seri No"));
  DN_TCKIMLIKNO = Edit("DN_TCKIMLIKNO", "N_TCKIMLIKNO", QStringLiteral("T.C. Kimlik No"));
  TCNoSiniri(DN_TCKIMLIKNO);
  DN_BABAADI = Edit("DN_BABAADI", "N_BABAADI", QStringLiteral("Baba Adı"));
  DN_ANAADI = Edit("DN_ANAADI", "N_ANAADI", QStringLiteral("Ana Adı"));
  DN_DOGUMYERI = Edit("DN_DOGUMYERI", "N_DOGUMYERI", QStringLiteral("Doğum Yeri"));
  DN_DOGTAR = DBTarih(this, Grp, "DN_DOGTAR", S, "N_DOGTAR", EE, Satir(QStringLiteral("Doğum Tarihi")), 110);
  DN_MEDENIHAL = DBComboBox(this, Grp, "DN_MEDENIHAL", S, "N_MEDENIHAL",
                            {QString(), QStringLiteral("Evli"), QStringLiteral("Bekar")},
                            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, EE,
                            Satir(QStringLiteral("Medeni Hali")), 100);
  DN_DINI = MetinCombo(this, Grp, "DN_DINI", S, "N_DINI",
                       {QStringLiteral("İslam"), QStringLiteral("Hristan"), QStringLiteral("Yahudi")}, EE,
                       Satir(QStringLiteral("Dini")), 130);
  DMESLEGI = Edit("DMESLEGI", "MESLEGI", QStringLiteral("Mesleği"));

  // Civil register.
  Yeni("GroupNufus", QStringLiteral("Nüfus Bilgileri"), 294, 4, 9);
  DN_IL = MetinCombo(this, Grp, "DN_IL", S, "N_IL", {}, EE, Satir(QStringLiteral("K.Olduğu İl")), EW);
  DN_ILCE = MetinCombo(this, Grp, "DN_ILCE", S, "N_ILCE", {}, EE, Satir(QStringLiteral("İlçe")), EW);
  IlIlceHazirla(DN_IL, DN_ILCE);
  DN_MAHKOY = Edit("DN_MAHKOY", "N_MAHKOY", QStringLiteral("Mahalle / Köy"));
  DN_CILT = Edit("DN_CILT", "N_CILT", QStringLiteral("Cilt No"));
  DN_AILESIRA = Edit("DN_AILESIRA", "N_AILESIRA", QStringLiteral("Aile Sıra No"));
  DN_SIRANO = Edit("DN_SIRANO", "N_SIRANO", QStringLiteral("Sıra No"));
  DN_VERYER = Edit("DN_VERYER", "N_VERYER", QStringLiteral("Verildiği Yer"));
  DN_VERNEDEN = MetinCombo(this, Grp, "DN_VERNEDEN", S, "N_VERNEDEN", {QStringLiteral("Yenileme")}, EE,
                           Satir(QStringLiteral("Veriliş Nedeni")), 130);
  DN_VERTAR = DBTarih(this, Grp, "DN_VERTAR", S, "N_VERTAR", EE, Satir(QStringLiteral("Veriliş Tarihi")), 110);

  // Special codes: the label's caption is the workstation's; its button picks a stored value.
  Yeni("GroupOzelKod", QStringLiteral("Özel Kodlar"), 294, Grp->Top() + Grp->Height() + 4, 3);
  // One label and one button edit for each special code. The group was sized for three rows and
  // AlanlariOlustur defines OZEL_KOD1 to OZEL_KOD3, so a larger OzelKodSayisi needs both extended.
  for (int I = 0; I < OzelKodSayisi; ++I) {
    Y += D;
    auto *Etk = new TOzelKodEtiketi(this);
    Etk->SetParent(Grp);
    Etk->SetName(QStringLiteral("LabelOzelKod%1").arg(I + 1));
    Etk->SetAutoSize(false);
    Etk->SetBounds(EL, Y, 94, 22);
    Etk->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Etk->SetCaption(OzelKodVarsayilani(I));
    // Not just a tooltip: OzelKodBaslikDegistir takes this text as the caption when the user
    // enters an empty one.
    Etk->SetHint(QStringLiteral("Özel Kodu %1").arg(I + 1));
    // The index is captured by value, so each label keeps its own number after the loop has moved
    // on.
    Etk->OnCtrlClick = [this, I] { OzelKodBaslikDegistir(I); };
    LabelOzelKod[size_t(I)] = Etk;
    auto *E = new TDkDBBtnEdit(this);
    E->SetName(QStringLiteral("DOZEL_KOD%1").arg(I + 1));
    E->SetParent(Grp);
    E->SetBounds(EE, Y, EW, 22);
    E->SetDataSource(S);
    E->SetDataField(QStringLiteral("OZEL_KOD%1").arg(I + 1));
    E->OnBtnClick = [this, I, E](TObject *) {
      Genel::OzelKodSec(this, Musteri_Ds, QStringLiteral("MUSTERI"), E, QStringLiteral("OZEL_KOD%1").arg(I + 1),
                        QString());
    };
    // The button's glyph, as on the stay card's special codes.
    E->DkWinButton()->SetCaption(QStringLiteral("…"));
    DOZEL_KOD[size_t(I)] = E;
  }

  // State: black list (with its reason) and passive.
  Yeni("GroupDurum", QStringLiteral("Durum"), 294, Grp->Top() + Grp->Height() + 4, 3);
  DKARALISTE = KartKontrolleri::DBCheckBox(this, Grp, "DKARALISTE", S, "KARALISTE", QStringLiteral("Kara Listeye Al"),
                                           EL, Y += D, 120);
  DPASIF = KartKontrolleri::DBCheckBox(this, Grp, "DPASIF", S, "PASIF", QStringLiteral("Pasif"), EL + 130, Y, 70);
  // Holds the reason for the black list in a panel of its own, so that KaraListeDurumu can show or
  // hide caption and edit together. At 18 + 25 = 43 with a height of 48 it ends at 91, inside the
  // 99 of the group.
  PanelKaraListe = new TPanel(this);
  PanelKaraListe->SetName(QStringLiteral("PanelKaraListe"));
  PanelKaraListe->SetParent(Grp);
  PanelKaraListe->SetBounds(4, Y += D, 276, 48);
  PanelKaraListe->SetBevelOuter(bvNone);
  PanelKaraListe->SetCaption(QString());
  Etiket(this, PanelKaraListe, QStringLiteral("Kara Listeye Alinma Nedeni"), 4, 0, 200);
  DKARALISTEACIKLAMA = DBEdit(this, PanelKaraListe, "DKARALISTEACIKLAMA", S, "KARALISTEACIKLAMA", 4, 24, 268);

  // Contact and tax.
  Yeni("GroupIletisim", QStringLiteral("İletişim ve Vergi Bilgileri"), 582, 4, 15);
  DADRES = Edit("DADRES", "ADRES", QStringLiteral("Adresi"));
  DISADRES = Edit("DISADRES", "ISADRES", QStringLiteral("İş Adresi"));
  DTEL1 = Edit("DTEL1", "TEL1", QStringLiteral("Telefon 1"));
  DTEL2 = Edit("DTEL2", "TEL2", QStringLiteral("Telefon 2"));
  DCEPTEL1 = Edit("DCEPTEL1", "CEPTEL1", QStringLiteral("Cep Telefonu 1"));
  DCEPTEL2 = Edit("DCEPTEL2", "CEPTEL2", QStringLiteral("Cep Telefonu 2"));
  DEVTEL = Edit("DEVTEL", "EVTEL", QStringLiteral("Ev Telefonu"));
  DFAX = Edit("DFAX", "FAX", QStringLiteral("Fax"));
  DEMAIL = Edit("DEMAIL", "EMAIL", QStringLiteral("E-Mail"));
  DPLAKA = Edit("DPLAKA", "PLAKA", QStringLiteral("Plaka"));
  DTICARI_UNVAN = Edit("DTICARI_UNVAN", "TICARI_UNVAN", QStringLiteral("Ticari Ünvan"));
  DVERGI_DR = Edit("DVERGI_DR", "VERGI_DR", QStringLiteral("Vergi Dairesi"));
  DVERGI_NO = Edit("DVERGI_NO", "VERGI_NO", QStringLiteral("Vergi No"));
  DACIKLAMA1 = Edit("DACIKLAMA1", "ACIKLAMA1", QStringLiteral("Açıklama 1"));
  DACIKLAMA2 = Edit("DACIKLAMA2", "ACIKLAMA2", QStringLiteral("Açıklama 2"));
  // Placed under the contact group, flush with its right edge: 582 + 284 - 124 = 742. Grp still
  // points at that group here, so the button must be made before another group is started.
  btnKimlikTarama2 = Buton(this, AParent, "btnKimlikTarama2", QString(), 582 + 284 - 124, Grp->Top() + Grp->Height() + 6,
                           124);
  btnKimlikTarama2->SetAction(KimlikTarama);
}

// ---------------------------------------------------------------------------------------
// Opening, showing, closing

void TK_MusteriF::FormCreate(TObject *) {
  // 1. The record shortcuts, the scan buttons by the workstation and the window's size
  //    (not while the stay card waits for a new guest).
  if (G())
    G()->KisayolAktarNavigator(ActionList1);
  // The scan buttons show only when the workstation's setting KIMLIKKULLAN is the text "1";
  // without the main form or its settings they stay hidden.
  const bool Tarama = AnaF && AnaF->FSAyar &&
                      AnaF->FSAyar->GetStoredValue(QStringLiteral("KIMLIKKULLAN")).toString() == QLatin1String("1");
  btnKimlikTarama1->SetVisible(Tarama);
  btnKimlikTarama2->SetVisible(Tarama);
  if (!MisafirKartiRezden && G())
    G()->FormBoyutlandirA(this);
}

void TK_MusteriF::FormShow(TObject *) {
  // The page is chosen before the focus is set, because the identity number edit sits on this page
  // and cannot take the focus while another one covers it.
  PageControl1->SetActivePage(TabHizli);
  SetActiveControl(HN_TCKIMLIKNO);
}

void TK_MusteriF::FormCloseQuery(TObject *, bool &CanClose) {
  // A pending change is saved or dropped as answered; a cancel keeps the card.
  try {
    // Staying can be signalled in two ways, by a false result or by an EAbort from one of the
    // rules for saving, and both must keep the card open.
    if (G() && !G()->FormClose_DsKontrol(Musteri_Ds))
      CanClose = false;
  } catch (const EAbort &) {
    CanClose = false;
  }
}

void TK_MusteriF::FormClose(TObject *, TCloseAction &Action) {
  KartKapandi(this, K_MusteriF, Action);
  // Reads the captions from the labels, so the card and its labels must still exist after
  // KartKapandi returns.
  OzelKodBasliklariKaydet();
}

// Opens the guest with the given key; 0 gives an active dataset without a row, ready for an
// insert. The passport group and the black list panel are then set explicitly, so they are right
// for an empty card as well.
void TK_MusteriF::MisafirKartAc(long double BlKodu) {
  if (G())
    G()->DataSetAcInt(Musteri_Ds, {QVariant(static_cast<qlonglong>(BlKodu))});
  SetCaption(DkFormHeader1->Title());
  PasaportDurumu();
  KaraListeDurumu();
}

// ---------------------------------------------------------------------------------------
// Lists, captions, find

bool TK_MusteriF::Duzenleniyor() const { return Musteri_Ds->State() == dsEdit || Musteri_Ds->State() == dsInsert; }

// Key of the current guest, or 0 when it is null or the column is not there. A new guest has 0
// until Musteri_DsBeforePost gives him a number, and the queries that exclude the guest himself
// rely on that.
qint64 TK_MusteriF::Kod() const {
  TField *F = Musteri_Ds->FindField(QStringLiteral("BLKODU"));
  return F && !F->IsNull() ? F->AsLargeInt() : 0;
}

// Loads the nationalities into the combos of both pages. Without a connection the combos keep what
// they have.
void TK_MusteriF::UyrukListesiDoldur() {
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // Closing first makes the query read the table again. It is left open at the end, because
  // Musteri_DsCalcFields looks the names up in it.
  Uyrugu_Q->Close();
  Uyrugu_Q->Open();
  QStringList Kodlar, Metinler;
  for (Uyrugu_Q->First(); !Uyrugu_Q->Eof(); Uyrugu_Q->Next()) {
    const QString Kod = Alan(Uyrugu_Q, "KOD")->AsString();
    // Both lists grow together, so an entry and its value share a position: "GBR - UNITED KINGDOM"
    // is shown and "GBR" is stored.
    Kodlar << Kod;
    Metinler << Kod + QStringLiteral(" - ") + Alan(Uyrugu_Q, "TANIM")->AsString();
  }
  Uyrugu_Q->First();
  for (TDkDBComboBox *C : {HUYRUGU, DUYRUGU}) {
    C->Items().Assign(Metinler);
    C->Values().Assign(Kodlar);
    // The lists were replaced after the combo was bound, so it has to match its current value
    // against them again.
    C->RefreshData();
    // The open list as wide as its longest entry.
    int En = 0;
    for (const QString &M : Metinler)
      En = std::max(En, C->view()->fontMetrics().horizontalAdvance(M));
    // The extra 32 pixels leave room beside the text, for the scroll bar among other things.
    C->view()->setMinimumWidth(En + 32);
  }
}

void TK_MusteriF::OzelKodBasliklariYukle() {
  TDkStorage *S = AnaF ? AnaF->FSAyar : nullptr;
  for (int I = 0; I < OzelKodSayisi; ++I) {
    // A missing setting and an empty one are treated alike and give the default, for example "Özel
    // Kod 1" for index 0.
    QString Baslik = S ? S->GetStoredValue(OzelKodAnahtari(I)).toString() : QString();
    if (Baslik.isEmpty())
      Baslik = OzelKodVarsayilani(I);
    LabelOzelKod[size_t(I)]->SetCaption(Baslik);
  }
}

// Writes the captions as they stand on the labels into the workstation's settings. Without
// settings nothing is kept.
void TK_MusteriF::OzelKodBasliklariKaydet() {
  TDkStorage *S = AnaF ? AnaF->FSAyar : nullptr;
  if (!S)
    return;
  for (int I = 0; I < OzelKodSayisi; ++I)
    S->SetStoredValue(OzelKodAnahtari(I), LabelOzelKod[size_t(I)]->Caption());
  // The values are set in memory in either case; they go to disk only when the storage has a file
  // name.
  if (!S->FileName().isEmpty())
    S->SaveValues();
}

// Asks for a new caption, starting from the present one. A cancelled question changes nothing. An
// accepted one is saved at once and does not wait for the card to close.
void TK_MusteriF::OzelKodBaslikDegistir(int AIndex) {
  TLabel *L = LabelOzelKod[size_t(AIndex)];
  QString Deger = L->Caption();
  if (!Genel::MetinSor(AnaF ? AnaF->Caption() : Caption(), Cevir(QStringLiteral("Yeni başlık değeri")), Deger))
    return;
  // An empty answer falls back to the label's hint, such as "Özel Kodu 1" for index 0.
  L->SetCaption(Deger.isEmpty() ? L->Hint() : Deger);
  OzelKodBasliklariKaydet();
}

void TK_MusteriF::BulExecute() {
  // 1. A pending change is saved or dropped first (staying abandons the find).
  if (G() && !G()->FormClose_DsKontrol(Musteri_Ds))
    return;
  // 2. The guest search dialog; the key it took opens the guest (and is given back).
  SecilenBlKodu = 0;
  // The key was set to 0 just before, so a value above 0 after the dialog can only be a choice
  // made in it and not one left from an earlier use.
  Genel::FormAcModal(A_MusteriAraF, true);
  if (SecilenBlKodu > 0) {
    // Copied before the shared key is cleared, since MisafirKartAc still needs the value.
    const long double Secilen = SecilenBlKodu;
    SecilenBlKodu = 0;
    MisafirKartAc(Secilen);
  }
}

void TK_MusteriF::PasaportDurumu() {
  // An inactive dataset counts as no passport, which avoids reading a field of a closed query.
  const bool Pasaport = Musteri_Ds->Active() && Alan(Musteri_Ds, "HUVIYETTURU")->AsString() == CPasaport;
  GroupPasaport->SetVisible(Pasaport);
}

void TK_MusteriF::KaraListeDurumu() {
  // Same rule as for the passport group: a closed dataset or a null value hides the panel. The
  // reason already typed stays in the record when the mark is removed.
  const bool Kara = Musteri_Ds->Active() && Alan(Musteri_Ds, "KARALISTE")->AsInteger() == 1;
  PanelKaraListe->SetVisible(Kara);
}

// Decides whether the identity number edit may be left. It returns true when there is nothing to
// ask: no editing, an empty number, or a number already checked since its last change.
bool TK_MusteriF::TCNoCikis() {
  const QString TCNo = Alan(Musteri_Ds, "N_TCKIMLIKNO")->AsString();
  if (!Duzenleniyor() || TCNo.isEmpty() || !TCNoKontrol || !D_Genel)
    return true;
  // 1. Asked once per change.
  TCNoKontrol = false;
  // 2. Another guest with the number.
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE N_TCKIMLIKNO=:TCNO AND BLKODU<>:BLKODU"));
  Q.ParamByName(QStringLiteral("TCNO"))->SetAsString(TCNo);
  // The guest himself is left out, so an unchanged own number is not reported. A new guest passes
  // 0, which excludes no stored guest with a real key.
  Q.ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(Kod());
  Q.Open();
  const int Sayi = Q.Fields()[0]->AsInteger();
  Q.Close();
  if (Sayi <= 0 || !G())
    return true;
  // 3. The user decides; No keeps the focus in the edit.
  const QString Soru = Cevir(QStringLiteral("Bu T.C. Kimlik No sistemde kayıtlıdır.")) + QStringLiteral("\r\n") +
                       Cevir(QStringLiteral("Devam etmek istiyor musunuz?"));
  if (G()->MesajYESNO(Soru, MB_DEFBUTTON1, MB_ICONQUESTION) == mrYes)
    return true;
  // The question is not repeated for the same number, since the flag was cleared before the query.
  // Changing the number sets the flag again through the field's OnChange.
  TDkGenelCmp::SetFocus(HN_TCKIMLIKNO);
  return false;
}

// ---------------------------------------------------------------------------------------
// Handing the saved guest to the stay card

void TK_MusteriF::RezMisafirSatiriYaz(TDataSet *Satirlar, qint64 BlRzKodu, qint64 Misafir, const QString &Adi,
                                      const QString &Soyadi) {
  // Tells whether the lines are already being edited, for instance in a line the user has just
  // started. That line is then filled instead of a new one being appended.
  auto Duzende = [Satirlar] { return Satirlar->State() == dsEdit || Satirlar->State() == dsInsert; };
  // Fills the current line and posts it; the caller must have put the dataset into edit or insert
  // first. AOdaSahibi marks the owner of the room, and with false an existing mark is left as it
  // is.
  auto Yaz = [&](bool AOdaSahibi) {
    Alan(Satirlar, "BLMUSTERIKODU")->SetAsLargeInt(Misafir);
    Alan(Satirlar, "BLREZERVASYONKODU")->SetAsLargeInt(BlRzKodu);
    if (AOdaSahibi)
      Alan(Satirlar, "ODASAHIBI")->SetAsInteger(1);
    // Room and bed are written only when one was chosen; with 0 the line keeps the values it has.
    if (SecilenOdaKodu > 0)
      Alan(Satirlar, "BLODAKODU")->SetAsLargeInt(SecilenOdaKodu);
    if (SecilenYatakNo > 0)
      Alan(Satirlar, "YATAKTIP")->SetAsInteger(SecilenYatakNo);
    // The stay card's lines show the guest's name when they carry it as a column of their
    // own (a name computed from the guest follows him by itself).
    if (TField *F = Satirlar->FindField(QStringLiteral("ADI")); F && F->FieldKind == fkData)
      F->SetAsString(Adi);
    if (TField *F = Satirlar->FindField(QStringLiteral("SOYADI")); F && F->FieldKind == fkData)
      F->SetAsString(Soyadi);
    Satirlar->Post();
  };
  // 2. No line of the stay yet: the guest owns the room of a first line.
  if (!Satirlar->Locate(QStringLiteral("BLREZERVASYONKODU"), QVariant(BlRzKodu)) && Satirlar->IsEmpty()) {
    // Reached only when the dataset holds no line at all. For stay 40 and guest 7 the new line
    // gets 40, 7 and the owner mark 1.
    if (!Duzende())
      Satirlar->Append();
    Yaz(true);
    return;
  }
  // 3. The guest has no line of the stay and the current line has someone: a new line.
  const QString Anahtar = QStringLiteral("BLMUSTERIKODU;BLREZERVASYONKODU");
  const QVariantList Degerler{QVariant(Misafir), QVariant(BlRzKodu)};
  // Adds a line when the guest is not yet in the stay and the current line belongs to someone.
  // With guest 7 and a current line of guest 5 a second line is made; with 0 or null in the
  // current line the code goes on and fills that line.
  if (!Satirlar->Locate(Anahtar, Variant(Degerler)) && Alan(Satirlar, "BLMUSTERIKODU")->AsLargeInt() > 0) {
    if (!Duzende())
      Satirlar->Append();
    Yaz(false);
    return;
  }
  // 4. His own line, or the current line that waits for a guest.
  if (!Duzende()) {
    // Moves to the guest's own line if he has one. If not, the current line is one without a
    // guest, and it is the one taken into edit. A guest saved twice therefore updates his line and
    // does not get a second one.
    Satirlar->Locate(Anahtar, Variant(Degerler));
    Satirlar->Edit();
  }
  Yaz(false);
}

// ---------------------------------------------------------------------------------------
// Rules of Musteri_Ds

void TK_MusteriF::Musteri_DsBeforeInsert(TDataSet *) {
  // Abort raises EAbort and stops the insert before the new record exists, so none of the defaults
  // of Musteri_DsAfterInsert are written.
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("MUSTERIEKLE"), DBNavigator1))
    Abort();
}

void TK_MusteriF::Musteri_DsAfterInsert(TDataSet *DataSet) {
  if (G()) {
    // Who created the guest and when, with the date taken from the helper's ServerDate and not
    // from the clock of the workstation.
    Alan(DataSet, "KAYDEDEN")->SetAsString(G()->LoginUserName);
    Alan(DataSet, "KAYIT_TARIHI")->SetAsDateTime(G()->ServerDate);
  }
  // Written as 0 rather than left null, so the two check boxes start cleared and KaraListeDurumu
  // hides the reason.
  Alan(DataSet, "KARALISTE")->SetAsInteger(0);
  Alan(DataSet, "PASIF")->SetAsInteger(0);
  // A new record starts with nothing to check; the flag may still be set from the guest shown
  // before.
  TCNoKontrol = false;
  // The identity number first, unless the new record was started by typing into another
  // edit of the card: that edit keeps the focus and the rest of what is typed (this system
  // mends the first letters of a name landing in the identity number).
  QWidget *Odak = QApplication::focusWidget();
  // Counts as typing only when the focus is in a text or combo control of this card other than the
  // identity number. Focus on a navigator button or in another window does not count, so starting
  // with the insert button leads to the identity number.
  const bool Yaziyor = Odak && Odak != HN_TCKIMLIKNO && isAncestorOf(Odak) &&
                       (qobject_cast<QLineEdit *>(Odak) || qobject_cast<QComboBox *>(Odak) ||
                        qobject_cast<QPlainTextEdit *>(Odak) || qobject_cast<QTextEdit *>(Odak));
  if (PageControl1->ActivePage() == TabHizli && !Yaziyor)
    TDkGenelCmp::SetFocus(HN_TCKIMLIKNO);
}

void TK_MusteriF::Musteri_DsBeforeEdit(TDataSet *) {
  // Checked before the record enters edit, so a user without the right cannot change a field and
  // Musteri_DsAfterEdit does not stamp his name.
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("MUSTERIDUZENLE"), DBNavigator1))
    Abort();
}

void TK_MusteriF::Musteri_DsAfterEdit(TDataSet *DataSet) {
  if (!G())
    return;
  // Stamped as the edit begins, not at the save. A cancelled edit takes the two values back with
  // the rest of the row.
  Alan(DataSet, "DEGISTIREN")->SetAsString(G()->LoginUserName);
  Alan(DataSet, "DEGISTIRME_TARIHI")->SetAsDateTime(G()->ServerDate);
}

// Compares the record with the list of mandatory fields and returns the captions of those left
// empty. An empty result means the save may go on, and that is also what a missing or closed list
// gives.
QStringList TK_MusteriF::EksikZorunluAlanlar() {
  QStringList Eksik;
  TDkMemoryData *Z = D_Genel ? D_Genel->MZorunluAlan : nullptr;
  if (!Z || !Z->Active())
    return Eksik;
  // The list is filtered to the mandatory rows, and stays so.
  Z->OnFilterRecord = [](TDataSet *D, bool &Accept) { Accept = Alan(D, "ZORUNLU_DRM")->AsInteger() == 1; };
  // Switching the filter off and on makes the rows pass through the new condition even if the list
  // was filtered before.
  Z->SetFiltered(false);
  Z->SetFiltered(true);
  TDataSet *Ayar = D_Genel->Ayar_Ds;
  // The settings are opened on demand, and only with a connection. If they stay closed,
  // e-invoicing counts as not used.
  if (Ayar && !Ayar->Active() && D_Genel->Ana_DB->Connected())
    Ayar->Open();
  TField *EFatura = Ayar && Ayar->Active() ? Ayar->FindField(QStringLiteral("EFATURA_KULLAN")) : nullptr;
  const bool EFaturaKullan = EFatura && EFatura->AsInteger() == 1;
  // A foreign guest is one whose code is not "TC" after trimming.
  const bool Yabanci = Alan(Musteri_Ds, "UYRUGU")->AsString().trimmed() != CTC;
  for (Z->First(); !Z->Eof(); Z->Next()) {
    // The list names columns by text; a name that the card's dataset does not have is passed over
    // and does not block the save.
    TField *F = Musteri_Ds->FindField(Alan(Z, "FIELD_ADI")->AsString());
    if (!F)
      continue;
    const QString Tip = Alan(Z, "FIELD_TIPI")->AsString();
    bool Yok = false;
    if (Tip == QLatin1String("Metin")) {
      // Spaces alone do not fill a text field.
      Yok = F->AsString().trimmed().isEmpty();
      // The identity number is waived for a foreign guest unless e-invoicing is on. A guest "GBR"
      // without a number passes with EFATURA_KULLAN 0 and is reported with 1; a guest "TC" is
      // reported in both cases.
      if (Yok && F->FieldName() == QLatin1String("N_TCKIMLIKNO") && Yabanci && !EFaturaKullan)
        Yok = false;
    } else if (Tip == QLatin1String("Tarih")) {
      Yok = F->IsNull() || !(F->AsDateTime() > 0);
    } else if (Tip == QLatin1String("TamSayi")) {
      // Zero counts as empty here, as with the blank entry 0 of N_MEDENIHAL. A type other than the
      // three handled leaves Yok false and so does not stop the save.
      Yok = F->AsInteger() <= 0;
    }
    if (Yok)
      Eksik << Alan(Z, "FIELD_ACIKLAMA")->AsString();
  }
  return Eksik;
}

// Runs the checks in a fixed order: first what concerns the single record, then the search for a
// similar guest, then the key, and the configured fields last. A refusal leaves the record in edit
// with what was typed. Without the helper or the data module the save is stopped at once, as
// neither the messages nor the key could be had.
void TK_MusteriF::Musteri_DsBeforePost(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *Dk = G();
  if (!Dk || !D_Genel)
    Abort();
  // Read once here, because the two values decide first about the page and later about the
  // messages. The page has to be switched before the messages, as these point at HADI and HSOYADI
  // on it.
  const QString Adi = Alan(DataSet, "ADI")->AsString();
  const QString Soyadi = Alan(DataSet, "SOYADI")->AsString();
  // 1. A missing name is shown on the quick page.
  if (Adi.isEmpty() || Soyadi.isEmpty())
    PageControl1->SetActivePage(TabHizli);
  // 2. The identity number's check digits only warn.
  if (isVisible())
    Dk->CheckTCNoB(Alan(DataSet, "N_TCKIMLIKNO")->AsString(), HN_TCKIMLIKNO);
  // 3.-5. Name, surname and nationality.
  Dk->MesajBilgiExit(Adi.isEmpty(), Cevir(QStringLiteral("Müşteri Adını Giriniz !")), MesajTipi(), HADI);
  Dk->MesajBilgiExit(Soyadi.isEmpty(), Cevir(QStringLiteral("Müşteri Soyadını Giriniz !")), MesajTipi(), HSOYADI);
  Dk->MesajBilgiExit(Alan(DataSet, "UYRUGU")->AsString().isEmpty(), Cevir(QStringLiteral("Müşteri Uyruğunu Giriniz !")),
                     MesajTipi(), HUYRUGU);
  // 6. A new guest like a stored one goes on only when the user wants it.
  if (DataSet->State() == dsInsert &&
      Genel::MukerrerKayitKontrol(DataSet, QStringLiteral("MUSTERI"), QStringLiteral("BLKODU"), double(Kod()),
                                  {QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("N_TCKIMLIKNO")},
                                  {QStringLiteral("TICARI_UNVAN")},
                                  {QStringLiteral("N_BABAADI"), QStringLiteral("N_ANAADI")},
                                  {QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("T.C. No"),
                                   QStringLiteral("Ünvanı"), QStringLiteral("Baba Adı"), QStringLiteral("Ana Adı")}))
    Abort();
  // 7. A new guest's key (kept when a later rule refuses the save).
  TField *Key = Alan(DataSet, "BLKODU");
  // Since a key already in the record is kept, a save repeated after a refusal by the mandatory
  // fields does not draw another number. The generator's result must be above 0; anything else
  // stops the save.
  if (Key->IsNull() || Key->AsLargeInt() == 0) {
    const qint64 Yeni = Dk->NewKodu(D_Genel->Ana_DB, QStringLiteral("MUSTERI_GEN"), 1);
    if (Yeni <= 0)
      Abort();
    Key->SetAsLargeInt(Yeni);
  }
  // 8. The mandatory fields of the settings.
  const QStringList Eksik = EksikZorunluAlanlar();
  // The missing captions are listed one below the other in a single message, so the user sees them
  // together and not one per attempt.
  if (!Eksik.isEmpty())
    Dk->MesajBilgiExit(true,
                       Cevir(QStringLiteral("Misafir bilgileri eksik :")) + QStringLiteral("\r\n\r\n") +
                           Eksik.join(QStringLiteral("\r\n")),
                       MesajTipi(), nullptr);
}

void TK_MusteriF::Musteri_DsAfterPost(TDataSet *DataSet) {
  // The guest is committed before anything is written to the stay card, so its line refers to a
  // guest who is already stored.
  G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {});
  TCNoKontrol = false;
  // The stay card waiting for this guest gets him in its current guest line.
  if (!MisafirKartiRezden || !MisafirKartiRezSatirlari)
    return;
  // Asked for at this moment and not kept from earlier, since the stay card may have changed its
  // lines while the guest was being entered.
  const TMisafirRezSatirlari Rez = MisafirKartiRezSatirlari();
  if (!Rez.Satirlar)
    return;
  // Leaves the saved guest's key in the shared variable for the stay card that asked for him.
  SecilenBlKodu = Kod();
  RezMisafirSatiriYaz(Rez.Satirlar, Rez.BlRzKodu, Kod(), Alan(DataSet, "ADI")->AsString(),
                      Alan(DataSet, "SOYADI")->AsString());
}

void TK_MusteriF::Musteri_DsAfterCancel(TDataSet *DataSet) {
  // Discards the cached changes. The panels are then set again, because the identity type and the
  // black list mark may have gone back to other values.
  G()->TrsRollbackA({DataSet});
  TCNoKontrol = false;
  PasaportDurumu();
  KaraListeDurumu();
}

// Refuses the delete while other records depend on the guest, and only then checks the right and
// asks. The user is therefore not asked to confirm a delete that could not be done.
void TK_MusteriF::Musteri_DsBeforeDelete(TDataSet *) {
  TDkZenvaraGenelCmp *Dk = G();
  if (!Dk || !D_Genel)
    Abort();
  const qint64 Misafir = Kod();
  // Runs a counting query for this guest. The text passed in must name its parameter BLKODU and
  // return the count in the first column. The key is read once beforehand, so both queries ask
  // about the same guest.
  auto Sayi = [Misafir](const QString &ASql) {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(ASql);
    Q.ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(Misafir);
    Q.Open();
    const int N = Q.Fields()[0]->AsInteger();
    Q.Close();
    return N;
  };
  // 1. Movements on the guest's current account.
  Dk->MesajBilgiExit(Sayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERI "
                                         "INNER JOIN CARI ON CARI.BLMUSKODU=MUSTERI.BLKODU "
                                         "INNER JOIN CARIHR ON CARIHR.BLCRKODU=CARI.BLKODU "
                                         "WHERE MUSTERI.BLKODU=:BLKODU")) > 0,
                     Cevir(QStringLiteral("Misafire bağlı hareketler mevcut silemezsiniz!")), MesajTipi(),
                     DBNavigator1);
  // 2. The guest's lines in stays.
  Dk->MesajBilgiExit(Sayi(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON_MUSTERI "
                                         "INNER JOIN REZERVASYON ON "
                                         "REZERVASYON.BLRZKODU=REZERVASYON_MUSTERI.BLREZERVASYONKODU "
                                         "WHERE REZERVASYON_MUSTERI.BLMUSTERIKODU=:BLKODU")) > 0,
                     Cevir(QStringLiteral("Misafire bağlı rezervasyon kaydı mevcutken misafir kaydını "
                                          "silemezsiniz!")),
                     MesajTipi(), DBNavigator1);
  // 3. The right, 4. the question.
  if (!Dk->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("MUSTERISILME"), DBNavigator1))
    Abort();
  // The second button is the default, so pressing Enter without reading does not delete. An answer
  // other than yes ends in Abort.
  if (Dk->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

void TK_MusteriF::Musteri_DsAfterDelete(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

void TK_MusteriF::Musteri_DsAfterScroll(TDataSet *) {
  // The mark belongs to the guest just left; on the next one the number has not been changed. The
  // panels follow the new row for the same reason.
  TCNoKontrol = false;
  PasaportDurumu();
  KaraListeDurumu();
}

void TK_MusteriF::Musteri_DsCalcFields(TDataSet *DataSet) {
  // Name and surname joined by one space; the header shows this text.
  Alan(DataSet, "ADSOYAD_STR")
      ->SetAsString(Alan(DataSet, "ADI")->AsString() + QLatin1Char(' ') + Alan(DataSet, "SOYADI")->AsString());
  QString Uyruk;
  const QString Kod = Alan(DataSet, "UYRUGU")->AsString();
  // The lookup needs an open query and a code. An unknown code gives a null result, and UYRUK_STR
  // is then emptied instead of keeping an earlier name.
  if (!Kod.isEmpty() && Uyrugu_Q->Active()) {
    const Variant V = Uyrugu_Q->Lookup(QStringLiteral("KOD"), QVariant(Kod), QStringLiteral("TANIM"));
    if (!V.isNull())
      Uyruk = V.toString();
  }
  Alan(DataSet, "UYRUK_STR")->SetAsString(Uyruk);
}

// ---------------------------------------------------------------------------------------
// Identity scanning

namespace {

// The scanner program in the folder: "kimliktarama" or "kimliktarama.exe", letter case
// ignored ("" when there is none).
QString TaramaProgrami(const QString &AKlasor) {
  const QDir D(AKlasor);
  // The folder is listed and compared name by name, because a direct test for the file would miss
  // another letter case on a case-sensitive file system. A folder that does not exist lists
  // nothing and ends in the empty result.
  for (const QFileInfo &F : D.entryInfoList(QDir::Files))
    if (F.fileName().compare(QStringLiteral("kimliktarama"), Qt::CaseInsensitive) == 0 ||
        F.fileName().compare(QStringLiteral("kimliktarama.exe"), Qt::CaseInsensitive) == 0)
      return F.absoluteFilePath();
  return QString();
}

// A date of a reading into AAlan: its separator ASep becomes the program's before the
// conversion; an empty text (a line the reading did not give) empties the column.
void TaramaTarihi(TField *AAlan, QString AMetin, QChar ASep) {
  if (AMetin.trimmed().isEmpty()) {
    AAlan->Clear();
    return;
  }
  // StrToDate expects the program's own separator. With "." set, "05/03/1980" becomes "05.03.1980"
  // before it is converted. A text that is still no date raises an exception, which the caller
  // catches.
  AMetin.replace(ASep, FormatSettings.DateSeparator);
  AAlan->SetAsDateTime(StrToDate(AMetin));
}

} // namespace

void TK_MusteriF::KimlikTaramaExecute() {
  // 1.-2. The scanner's folder and its program.
  const QString Yol =
      AnaF && AnaF->FSAyar ? AnaF->FSAyar->GetStoredValue(QStringLiteral("KIMLIKYOL")).toString().trimmed() : QString();
  // The messages with the workstation's kind, at the scan button the user pressed.
  QWidget *Kontrol = btnKimlikTarama2 && btnKimlikTarama2->isVisible() && PageControl1->ActivePage() == TabDetay
                         ? static_cast<QWidget *>(btnKimlikTarama2)
                         : static_cast<QWidget *>(btnKimlikTarama1);
  // Shows a message at the chosen button; without the helper component it does nothing, and the
  // callers return afterwards in either case.
  auto Bilgi = [Kontrol](const QString &AMetin) {
    if (G())
      G()->MesajBilgi(AMetin, static_cast<std::uint16_t>(GenelMesajTipi), Kontrol);
  };
  if (Yol.isEmpty()) {
    Bilgi(QStringLiteral("Lütfen kimlik okuma kurulum yolunu belirtiniz! Genel ayarlardan bu işlemi yapabilirsiniz."));
    return;
  }
  const QString Program = TaramaProgrami(Yol);
  if (Program.isEmpty()) {
    Bilgi(QLatin1Char('"') + Yol + QStringLiteral("\" Belirtilen yolda kimliktarama.exe dosyası bulunamadı."));
    return;
  }
  // 3.-4. The reading; left without one, nothing changes.
  DKKimlik1->FileExe = Program;
  DKKimlik1->BilgiDosyasi = QDir(Yol).filePath(QStringLiteral("Dolmatek.txt"));
  DKKimlik1->Scan(kmNone);
  // The scan starts with kmNone, and the kind of document is read back from the component
  // afterwards. Without a kind, or with the dataset closed, the record is not even put into edit.
  const TScanTipi Tur = DKKimlik1->KimlikTuru;
  if (Tur == kmNone || Tur == kmNormal || !Musteri_Ds->Active())
    return;
  // 5. The guest in edit, the fields of the kind; a date that does not convert ends the copy.
  if (Musteri_Ds->State() != dsEdit && Musteri_Ds->State() != dsInsert)
    Musteri_Ds->Edit();
  const TDKKimlik &K = *DKKimlik1;
  // Writes through the fields, so their OnChange hooks run. A scanned N_TCKIMLIKNO is thereby
  // marked for the same check as a typed one.
  auto Yaz = [this](const char *AAlan, const QString &ADeger) { Alan(Musteri_Ds, AAlan)->SetAsString(ADeger); };
  try {
    switch (Tur) {
    case kmKimlikon:
      Yaz("SERINO", K.Seri);
      Yaz("HUVIYETNO", K.No);
      Yaz("N_TCKIMLIKNO", K.TcNo);
      Yaz("N_BABAADI", K.BabaAdi);
      Yaz("N_ANAADI", K.AnaAdi);
      Yaz("N_DOGUMYERI", K.DogumYeri);
      // The fields written before this line stay in the record if the date cannot be converted,
      // while the name and surname after it are then not copied. The order of the lines therefore
      // matters.
      TaramaTarihi(Alan(Musteri_Ds, "N_DOGTAR"), K.DogTarihi, QLatin1Char('/'));
      Yaz("ADI", K.Adi);
      Yaz("SOYADI", K.Soyadi);
      break;
    case kmKimlikarka:
      Yaz("N_VERNEDEN", K.Verilisnedeni);
      Yaz("N_VERYER", K.Verildigiyer);
      TaramaTarihi(Alan(Musteri_Ds, "N_VERTAR"), K.Verilistarihi, QLatin1Char('/'));
      Yaz("N_MAHKOY", K.Mahalle);
      Yaz("N_IL", K.Il);
      Yaz("N_ILCE", K.Ilce);
      Yaz("N_CILT", K.Ciltno);
      Yaz("N_AILESIRA", K.Ailesirano);
      Yaz("N_SIRANO", K.Sirano);
      // Compared exactly, with capitals and the dotted İ. Another text leaves N_MEDENIHAL as it
      // was and does not set it to 0.
      if (K.Medeni == QStringLiteral("EVLİ"))
        Alan(Musteri_Ds, "N_MEDENIHAL")->SetAsInteger(1);
      else if (K.Medeni == QStringLiteral("BEKAR"))
        Alan(Musteri_Ds, "N_MEDENIHAL")->SetAsInteger(2);
      break;
    case kmEhliyeton:
      // The licence front holds no identity number or parents: only these three.
      Yaz("HUVIYETNO", K.EhBelgeNo);
      Yaz("ADI", K.Ehadi);
      Yaz("SOYADI", K.EhSoyadi);
      break;
    case kmEhliyetarka:
      Yaz("N_VERNEDEN", K.Verilisnedeni);
      Yaz("N_VERYER", K.EhVerildigiyer);
      // The back of the licence separates its dates with a backslash, unlike the identity card's
      // slash, so the separator is passed for each kind.
      TaramaTarihi(Alan(Musteri_Ds, "N_VERTAR"), K.EhVerilistarihi, QLatin1Char('\\'));
      Yaz("N_MAHKOY", K.EhMahalle);
      Yaz("N_IL", K.Il);
      Yaz("N_ILCE", K.EhIlce);
      Yaz("N_CILT", K.EhCiltno);
      Yaz("N_AILESIRA", K.EhAilesirano);
      Yaz("N_SIRANO", K.EhSirano);
      break;
    default:
      break;
    }
  } catch (const Exception &) {
  }
}
