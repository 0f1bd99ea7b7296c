/*
 * Edits the movements of one bank account and shows that account's balance below them. HesapAc
 * takes the account: it fills the labels, rewrites the movement query for it and recalculates the
 * balance. HareketAc then opens one movement in that query, so the two must run in this order. The
 * card's rules are lambdas handed to FKart, and they lead back into BeforePost, Siliniyor,
 * HareketGoster and BakiyeHesapla. FHesap holds the open account, or 0, and decides whether a row
 * may be inserted. Keys arrive through gKartBlKodu and gKartBlKodu2, or with a WM_YENIKAYIT
 * message.
 */
#include "misafira/accounting/K_BankaHrkU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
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
#include "platform/ui/StdCtrls.h"

#include <QKeyEvent>

#include <cmath>

using namespace KartKontrolleri;

TK_BankaHrkF *K_BankaHrkF = nullptr;

namespace {

TDkZenvaraGenelCmp *BhDk() { return gDkZenvaraGenel; }
std::uint16_t BhTipi() { return static_cast<std::uint16_t>(GenelMesajTipi); }
TField *BhAlan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }
// A new row counts as being edited too, so both states allow writing to the fields.
bool BhDuzenlemede(TDataSet *D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Shared by the edit rule and the delete rule. The text is built once and kept in a static, which
// makes the returned reference valid after the call; the callers pass it through the translation.
const QString &BhEntegrasyonMesaji() {
  static const QString M =
      QStringLiteral("Bu hareket entegrasyon hareketidir.\r\nLütfen ilgili bölümü kullanınız.");
  return M;
}

// The balance row's colours (RGB #DADEFE, #FFF3CE, #CEFFE8 as BGR colours).
constexpr TColor CBhBorcRengi = 0xFEDEDA, CBhSifirRengi = 0xCEF3FF, CBhAlacakRengi = 0xE8FFCE;

// Whether an amount's text is above zero, in any display format ("0,00" is not).
bool BhSifirDegil(const QString &AMetin) {
  // Looking for one digit from 1 to 9 needs no parsing of separators: "0,05" passes by its 5,
  // while "0,00" and an empty text do not.
  for (const QChar C : AMetin)
    if (C >= QLatin1Char('1') && C <= QLatin1Char('9'))
      return true;
  return false;
}

// The kind is chosen with Up and Down only: other characters and navigation keys are
// swallowed; Enter (which moves on) and Esc pass.
class TBhTurTuslari : public QObject {
public:
  using QObject::QObject;
  // Returning true ends the event here, false lets the combo box have it. Only key presses are
  // judged; every other event goes to the base class.
  bool eventFilter(QObject *AObject, QEvent *AEvent) override {
    if (AEvent->type() != QEvent::KeyPress)
      return QObject::eventFilter(AObject, AEvent);
    auto *E = static_cast<QKeyEvent *>(AEvent);
    switch (E->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      return true;
    }
  }
};

} // namespace

TK_BankaHrkF::TK_BankaHrkF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_BankaHrkF"));
  SetCaption(QStringLiteral("Banka Hareket Girişi"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(640);
  SetClientHeight(516);
  FormLoaded = false;
  Olustur();
  BeginLoading();
  EndLoading();
  // Takes the keys handed over in the two globals. Both must be above 0, and the account comes
  // first because HesapAc closes the movement query and gives it a new text.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    if (gKartBlKodu > 0 && gKartBlKodu2 > 0) {
      HesapAc(gKartBlKodu);
      HareketAc(gKartBlKodu2);
    }
    // Cleared even when they were not used, so that a later message does not open an old movement
    // again.
    gKartBlKodu = 0;
    gKartBlKodu2 = 0;
    // Set also when no keys were handed over, since it reports that the opening step is over and
    // not that a movement is open.
    FormLoaded = true;
  });
  SetMessageHandler(WM_DATASETLOCATE, [this](TMessage &) {
    // A movement being edited keeps its edit; the handed keys go in either case.
    if (gKartBlKodu > 0 && gKartBlKodu2 > 0 && !FKart->Duzenleniyor()) {
      HesapAc(gKartBlKodu);
      HareketAc(gKartBlKodu2);
    }
    gKartBlKodu = 0;
    gKartBlKodu2 = 0;
  });
  SetMessageHandler(WM_YENIKAYIT, [this](TMessage &M) { YeniKayit(static_cast<qint64>(M.WParam)); });
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_BankaHrkF::~TK_BankaHrkF() {
  // The global is cleared only if it still points to this card, so destroying one instance does
  // not drop the pointer to another.
  if (K_BankaHrkF == this)
    K_BankaHrkF = nullptr;
}

void TK_BankaHrkF::Olustur() {
  // 1. The account, the movement and the balance.
  Hesap_Q = new TDkAdQuery(this);
  Hesap_Q->SetName(QStringLiteral("Hesap_Q"));
  Hesap_Q->SetConnection(D_Genel->Ana_DB);
  Hesap_Q->SetTransaction(D_Genel->Ana_TR);
  Hesap_Q->SQL()->SetText(QStringLiteral("SELECT B.BLKODU, B.BANKA_ADI, B.SUBESI, H.HESAP_NO, H.TANIMI, H.VADELI, "
                                         "H.KREDI_LIMITI, H.BLKODU AS BLKODUH FROM BANKA_ADI B, BANKA_HESAP H "
                                         "WHERE B.BLKODU = H.BLBNKODU AND H.BLKODU=:H"));
  // The account -1 is a placeholder in the text; HesapAc replaces the whole query with one for the
  // real account and keeps the P1 parameter for the movement's key.
  BankaHr_Ds = KartSorgusu(this, "BankaHr_Ds", QStringLiteral("SELECT * FROM BANKAHR WHERE BLHSKODU=-1 AND BLKODU=:P1"));
  BankaHr_S = new TDataSource(this);
  BankaHr_S->SetName(QStringLiteral("BankaHr_S"));
  BankaHr_S->SetDataSet(BankaHr_Ds);
  Bakiye_Q = new TDkAdQuery(this);
  Bakiye_Q->SetName(QStringLiteral("Bakiye_Q"));
  Bakiye_Q->SetConnection(D_Genel->Ana_DB);
  Bakiye_Q->SetTransaction(D_Genel->Ana_TR);
  Bakiye_Q->SQL()->SetText(QStringLiteral("SELECT SUM(COALESCE(TUTAR_BORC,0)) BORC, SUM(COALESCE(TUTAR_ALACAK,0)) "
                                          "ALACAK FROM BANKAHR WHERE BLHSKODU=:H AND VADESI<=:T"));
  Bakiye_T = new TDkMemoryData(this);
  Bakiye_T->SetName(QStringLiteral("Bakiye_T"));
  // The balance row is computed and not read from a table, so its fields are defined by hand.
  // BakiyeHesapla writes them by these names, and the grid columns below use them too.
  for (const char *A : {"BORC", "ALACAK", "KREDI_LIMITI", "BAKIYE"})
    Bakiye_T->FieldDefs().Add(QString::fromLatin1(A), ftFloat, 0);
  Bakiye_T->FieldDefs().Add(QStringLiteral("BTR"), ftString, 10);
  Bakiye_S = new TDataSource(this);
  Bakiye_S->SetName(QStringLiteral("Bakiye_S"));
  Bakiye_S->SetDataSet(Bakiye_T);

  // 2. The actions.
  ActionKS = new TActionList(this);
  ActionKS->SetName(QStringLiteral("ActionKS"));
  BankaBul = Aksiyon(ActionKS, "BankaBul", QStringLiteral("Bul"), QStringLiteral("F5"), [this] { BankaBulExecute(); });
  Kapat = Aksiyon(ActionKS, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionKS, DBNavigator1, false, QStringLiteral("PgUp"), QStringLiteral("PgDown"));

  // 3. Header, tool bar, navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Banka Hareket Girişi"));
  PanelUst = Panel(this, this, "PanelUst", alTop, 36);
  btnBul = Buton(this, PanelUst, "btnBul", QString(), 8, 5, 90);
  btnBul->SetAction(BankaBul);
  btnKapat = Buton(this, PanelUst, "btnKapat", QString(), 540, 5, 90);
  btnKapat->SetAction(Kapat);
  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, BankaHr_S, QStringLiteral("BANKAHR"), QStringLiteral("BLKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) |
                            NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);

  // 4. "Banka Bilgileri".
  auto *P = Panel(this, this, "PanelKart", alClient, 0);
  GroupBanka = Grup(this, P, "GroupBanka", QStringLiteral("Banka Bilgileri"), 8, 4, 624, 76);
  Etiket(this, GroupBanka, QStringLiteral("Bilg.Kodu"), 10, 18, 70);
  LabelBLKODU = Etiket(this, GroupBanka, QString(), 82, 18, 80);
  Etiket(this, GroupBanka, QStringLiteral("Banka Adı"), 170, 18, 70);
  LabelBANKA_ADI = Etiket(this, GroupBanka, QString(), 242, 18, 170);
  Etiket(this, GroupBanka, QStringLiteral("Şubesi"), 420, 18, 50);
  LabelSUBESI = Etiket(this, GroupBanka, QString(), 472, 18, 145);
  Etiket(this, GroupBanka, QStringLiteral("Hesap No"), 10, 46, 70);
  LabelHESAP_NO = Etiket(this, GroupBanka, QString(), 82, 46, 200);
  Etiket(this, GroupBanka, QStringLiteral("Hesap Tipi"), 300, 46, 70);
  LabelHESAP_TIPI = Etiket(this, GroupBanka, QString(), 372, 46, 120);

  // 5. "Hareket Bilgileri" and "İşlem Tutarı".
  TDataSource *S = BankaHr_S;
  GroupHareket = Grup(this, P, "GroupHareket", QStringLiteral("Hareket Bilgileri"), 8, 84, 624, 172);
  // The columns are fixed and Y walks down the rows: the left label of each new row adds D, and
  // the controls to its right reuse the new Y. The rows therefore lie at 18, 45, 72, 99 and 126.
  const int L1 = 10, E1 = 100, L2 = 320, E2 = 410, D = 27;
  int Y = 18;
  Etiket(this, GroupHareket, QStringLiteral("Bilg.Kodu"), L1, Y, 88);
  DBEditBLKODU = DBEdit(this, GroupHareket, "DBEditBLKODU", S, "BLKODU", E1, Y, 100);
  DBEditBLKODU->SetReadOnly(true);
  Etiket(this, GroupHareket, QStringLiteral("Özel Kodu"), L2, Y, 88);
  DBEditOZEL_KODU = DBEdit(this, GroupHareket, "DBEditOZEL_KODU", S, "OZEL_KODU", E2, Y, 170);
  btnOzelKodu = Buton(this, GroupHareket, "btnOzelKodu", QStringLiteral("..."), E2 + 172, Y, 26, 22);
  btnOzelKodu->OnClick = [this](TObject *) {
    Genel::OzelKodSec(this, BankaHr_Ds, QStringLiteral("BANKAHR"), DBEditOZEL_KODU, QStringLiteral("OZEL_KODU"),
                      QString());
  };
  Etiket(this, GroupHareket, QStringLiteral("Evrak No"), L1, Y += D, 88);
  DBEditEVRAK_NO = DBEdit(this, GroupHareket, "DBEditEVRAK_NO", S, "EVRAK_NO", E1, Y, 170);
  Etiket(this, GroupHareket, QStringLiteral("İşlem Türü"), L2, Y, 88);
  // The two lists are paired by position: "Dekont" is stored as 4 and "Devir" as 9. A kind added
  // here must also be added to the test in HareketGoster, or the combo box is hidden for it.
  QStringList Turler{QStringLiteral("Dekont"), QStringLiteral("Devir")}, Degerler{QStringLiteral("4"), QStringLiteral("9")};
  DBComboISLEM_TURU = DBComboBox(this, GroupHareket, "DBComboISLEM_TURU", S, "ISLEM_TURU", Turler, Degerler, E2, Y, 170);
  // The combo box is the filter's parent and so deletes it.
  DBComboISLEM_TURU->installEventFilter(new TBhTurTuslari(DBComboISLEM_TURU));
  // Every change of the kind is written to the record at once.
  DBComboISLEM_TURU->OnChange = [this](TObject *) {
    // The index is negative when no item is selected, for example for a kind that is not in the
    // list. The state is checked because the selection can also change while a record is only
    // being shown, and that must not write.
    const int I = DBComboISLEM_TURU->ItemIndex();
    if (I < 0 || !BhDuzenlemede(BankaHr_Ds))
      return;
    // The stored number comes from the value list and not from the index: the second item has
    // index 1 but gives 9.
    const int Tur = DBComboISLEM_TURU->Values().Strings(I).toInt();
    // An equal value is not written again, so a change that only repeats the field's own value
    // leaves the record alone.
    if (BhAlan(BankaHr_Ds, "ISLEM_TURU")->AsInteger() != Tur)
      BhAlan(BankaHr_Ds, "ISLEM_TURU")->SetAsInteger(Tur);
  };
  // It lies exactly where the combo box lies; HareketGoster shows one of the two and hides the
  // other.
  LabelISLEM_TURU_C = Etiket(this, GroupHareket, QString(), E2, Y, 170);
  Etiket(this, GroupHareket, QStringLiteral("İşlem Tarihi"), L1, Y += D, 88);
  DBEditTARIHI = DBEdit(this, GroupHareket, "DBEditTARIHI", S, "TARIHI", E1, Y, 110);
  Etiket(this, GroupHareket, QStringLiteral("İşlem Saati"), L2, Y, 88);
  DBEditSAATI = DBEdit(this, GroupHareket, "DBEditSAATI", S, "SAATI", E2, Y, 110);
  Etiket(this, GroupHareket, QStringLiteral("Vadesi"), L1, Y += D, 88);
  DBEditVADESI = DBEdit(this, GroupHareket, "DBEditVADESI", S, "VADESI", E1, Y, 110);
  Etiket(this, GroupHareket, QStringLiteral("Açıklama"), L1, Y += D, 88);
  DBEditACIKLAMA = DBEdit(this, GroupHareket, "DBEditACIKLAMA", S, "ACIKLAMA", E1, Y, 510);
  GroupTutar = Grup(this, P, "GroupTutar", QStringLiteral("İşlem Tutarı"), 8, 260, 624, 52);
  // Read once while the form is built; if the settings are not open, the labels beside the amounts
  // stay empty.
  const QString Simge = D_Genel && D_Genel->Ayar_Ds && D_Genel->Ayar_Ds->Active()
                            ? D_Genel->Ayar_Ds->FieldByName(QStringLiteral("PARASIMGE"))->AsString()
                            : QString();
  Etiket(this, GroupTutar, QStringLiteral("Borç"), L1, 20, 88);
  DBEditTUTAR_BORC = DBEdit(this, GroupTutar, "DBEditTUTAR_BORC", S, "TUTAR_BORC", E1, 20, 150);
  Etiket(this, GroupTutar, Simge, E1 + 154, 20, 40);
  Etiket(this, GroupTutar, QStringLiteral("Alacak"), L2, 20, 88);
  DBEditTUTAR_ALACAK = DBEdit(this, GroupTutar, "DBEditTUTAR_ALACAK", S, "TUTAR_ALACAK", E2, 20, 150);
  Etiket(this, GroupTutar, Simge, E2 + 154, 20, 40);
  // Typing one amount empties the other.
  const auto Bosalt = [this](TDBEdit *AEdit, const char *ADiger) {
    // Four conditions keep this to real typing. The focus test ignores texts that change because
    // another record is loaded, the state test ignores a record that is not being edited, and a
    // zero amount leaves the other side as it is. With 100 in "Alacak", typing 5 in "Borç" clears
    // the 100, while typing 0 does not.
    if (FTutarlarDegisiyor || focusWidget() != AEdit || !BhDuzenlemede(BankaHr_Ds) || !BhSifirDegil(AEdit->text()))
      return;
    // Clearing the field can change the other edit box's text and run its own OnChange; the flag
    // stops that call from clearing back.
    FTutarlarDegisiyor = true;
    BhAlan(BankaHr_Ds, ADiger)->Clear();
    FTutarlarDegisiyor = false;
  };
  DBEditTUTAR_BORC->OnChange = [this, Bosalt](TObject *) { Bosalt(DBEditTUTAR_BORC, "TUTAR_ALACAK"); };
  DBEditTUTAR_ALACAK->OnChange = [this, Bosalt](TObject *) { Bosalt(DBEditTUTAR_ALACAK, "TUTAR_BORC"); };

  // 6. "Banka Bakiyesi": read-only, coloured by the side of the balance.
  Etiket(this, P, QStringLiteral("Banka Bakiyesi"), 8, 318, 200);
  DBGridBakiye = new TDKRXDBGrid(this);
  DBGridBakiye->SetName(QStringLiteral("DBGridBakiye"));
  DBGridBakiye->SetParent(P);
  DBGridBakiye->SetBounds(8, 336, 624, 60);
  DBGridBakiye->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect);
  DBGridBakiye->SetReadOnly(true);
  DBGridBakiye->SetDataSource(Bakiye_S);
  const struct {
    const char *Alan, *Baslik;
  } Sutunlar[] = {{"BORC", "Borç"}, {"ALACAK", "Alacak"}, {"KREDI_LIMITI", "Kredi Limiti"}, {"BAKIYE", "Bakiye"},
                  {"BTR", "B/A/S"}};
  for (const auto &Su : Sutunlar) {
    TColumn *C = DBGridBakiye->Columns().Add();
    C->SetFieldName(QString::fromLatin1(Su.Alan));
    C->Title().SetCaption(QString::fromUtf8(Su.Baslik));
    C->SetWidth(118);
  }
  // The colour is read from FBakiyeRengi when a cell is drawn, and a highlighted row keeps its own
  // background.
  DBGridBakiye->OnGetCellParams = [this](TObject *, TField *, TFont &, TColor &Background, bool Highlight) {
    if (!Highlight)
      Background = FBakiyeRengi;
  };
  // The fields are looked up by name just below to get their formats, so the table has to be open
  // first.
  Bakiye_T->Open();
  for (const char *A : {"BORC", "ALACAK", "KREDI_LIMITI", "BAKIYE"})
    BhAlan(Bakiye_T, A)->DisplayFormat = TutarFormati;

  // 7. The frame with the card's own rules.
  TKayitKarti::TKurallar K;
  // Without an open account the new row would have no BLHSKODU to belong to, so the insert is
  // stopped here without a message.
  K.BeforeInsert = [this](TDataSet *) {
    if (FHesap <= 0)
      Abort();
    SetActiveControl(DBEditOZEL_KODU);
  };
  K.AfterInsert = [this](TDataSet *Ds) {
    // The account key is set here because the user has no field for it on the card. The remaining
    // values are defaults: today for both dates, the current time, and kind 4, the first entry of
    // the combo box.
    BhAlan(Ds, "BLHSKODU")->SetAsLargeInt(FHesap);
    BhAlan(Ds, "TARIHI")->SetAsDateTime(Date());
    BhAlan(Ds, "VADESI")->SetAsDateTime(Date());
    BhAlan(Ds, "SAATI")->SetAsDateTime(Time());
    BhAlan(Ds, "ISLEM_TURU")->SetAsInteger(4);
    BhAlan(Ds, "KARTTIPI")->SetAsInteger(3);
  };
  K.BeforeEdit = [this](TDataSet *Ds) {
    // Passing true also counts a row of a bank-to-bank transfer, so such a row is refused here,
    // although the delete rule below accepts it.
    BhDk()->MesajBilgiExit(EntegrasyonHareketi(Ds, true), BhDk()->_(BhEntegrasyonMesaji()), BhTipi(), DBNavigator1);
  };
  K.BeforePost = [this](TDataSet *Ds) { BeforePost(Ds); };
  K.Silinebilir = [this](TDataSet *Ds) {
    // Passing false lets a transfer row through, because Siliniyor removes its counterparts along
    // with it.
    BhDk()->MesajBilgiExit(EntegrasyonHareketi(Ds, false), BhDk()->_(BhEntegrasyonMesaji()), BhTipi(), DBNavigator1);
  };
  K.Siliniyor = [this](TDataSet *Ds) { Siliniyor(Ds); };
  K.Yenile = [this](TDataSet *Ds) {
    HareketGoster();
    // The sums are read from the BANKAHR table, so they are taken again only in browse state, when
    // no change is still waiting to be posted.
    if (Ds->State() == dsBrowse)
      BakiyeHesapla();
  };
  // Created after the query and the navigator, since it is given both, and after the rules, which
  // are moved into it; K must not be used past this point.
  FKart = std::make_unique<TKayitKarti>(this, BankaHr_Ds, DBNavigator1, QStringLiteral("BANKAHAREKET"), QString(),
                                        std::move(K));
  // The kind decides which controls are visible, so they are set again whenever another record
  // becomes current.
  BankaHr_Ds->AfterScroll = [this](TDataSet *) { HareketGoster(); };
  HareketGoster();
  EnterIleIlerle(this);
}

// Makes the account the current one for the whole card. It leaves the movement query closed, so
// HareketAc has to follow before a movement can be shown or inserted.
void TK_BankaHrkF::HesapAc(qint64 AHesap) {
  // 1. The account.
  Hesap_Q->Close();
  Hesap_Q->ParamByName(QStringLiteral("H"))->SetAsLargeInt(AHesap);
  Hesap_Q->Open();
  // An unknown key gives 0, which empties the labels and the balance row and blocks inserting,
  // because those places all test FHesap > 0.
  FHesap = Hesap_Q->IsEmpty() ? 0 : AHesap;
  const auto Yaz = [this](TLabel *L, const char *A) { L->SetCaption(FHesap > 0 ? BhAlan(Hesap_Q, A)->AsString() : QString()); };
  Yaz(LabelBLKODU, "BLKODU");
  Yaz(LabelBANKA_ADI, "BANKA_ADI");
  Yaz(LabelSUBESI, "SUBESI");
  Yaz(LabelHESAP_NO, "HESAP_NO");
  // Only the text "1" gives "Vadeli"; any other content, an empty field included, is shown as
  // "Vadesiz".
  LabelHESAP_TIPI->SetCaption(FHesap <= 0 ? QString()
                              : BhAlan(Hesap_Q, "VADELI")->AsString() == QLatin1String("1") ? QStringLiteral("Vadeli")
                                                                                             : QStringLiteral("Vadesiz"));
  // 2. Its movements only, also for the previous and next steps.
  BankaHr_Ds->Close();
  // The account key is written into the text as a number, so that P1 stays the only parameter and
  // HareketAc can open the query with a single value.
  BankaHr_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM BANKAHR WHERE BLHSKODU=%1 AND BLKODU=:P1 ").arg(FHesap));
  // The same condition goes to the navigator; without it, stepping would not be held to this
  // account.
  DBNavigator1->Dk_EkSart = QStringLiteral(" AND BLHSKODU=%1").arg(FHesap);
  BakiyeHesapla();
}

void TK_BankaHrkF::HareketAc(qint64 ABlKodu) {
  // The one value in the list fills P1, the movement's key.
  BhDk()->DataSetAcInt(BankaHr_Ds, {QVariant(static_cast<qlonglong>(ABlKodu))});
  for (const char *A : {"TUTAR_BORC", "TUTAR_ALACAK"})
    if (TField *F = BankaHr_Ds->FindField(QString::fromLatin1(A))) {
      // Set after the query has been opened, when the fields can be found. The display format and
      // the edit format are separate, so both are needed for amounts to look right while shown and
      // while typed.
      F->DisplayFormat = TutarFormati;
      F->EditFormat = TutarEditFormati;
    }
  HareketGoster();
}

void TK_BankaHrkF::YeniKayit(qint64 AHesap) {
  // Asked before anything changes: if the card may not leave its current record, account and
  // movement stay as they are.
  if (!FKart->KapanabilirMi())
    return;
  if (AHesap <= 0)
    return;
  HesapAc(AHesap);
  // Insert needs an open query, and HesapAc has just closed it; this call opens it again and sets
  // the amount formats.
  HareketAc(-2);
  // HesapAc sets FHesap to 0 if the account was not found, and then no row is started.
  if (FHesap > 0)
    BankaHr_Ds->Insert();
}

void TK_BankaHrkF::BankaBulExecute() {
  // Checked before the search window opens, so the user does not choose an account that could not
  // be taken.
  if (FKart->Duzenleniyor()) {
    BhDk()->MesajBilgi(BhDk()->_(QStringLiteral("Öncelikle kaydı tamamlayınız.")), BhTipi(), DBNavigator1);
    return;
  }
  const BankaHesabiSec::THesap H = BankaHesabiSec::Sec();
  // A key of 0 or less means that no account was chosen, and the card then keeps what it shows.
  if (H.Hesap > 0)
    YeniKayit(H.Hesap);
}

// Works out the single balance row and its colour from the database sums and the account's credit
// limit. Without an open account the amounts stay 0 and the grid is left empty.
void TK_BankaHrkF::BakiyeHesapla() {
  // Due movements only (VADESI on or before the server's day); the credit limit counts on
  // the debit side.
  double Borc = 0, Alacak = 0, Limit = 0;
  if (FHesap > 0 && Hesap_Q->Active()) {
    Bakiye_Q->Close();
    Bakiye_Q->ParamByName(QStringLiteral("H"))->SetAsLargeInt(FHesap);
    // The fraction of a date value is its time of day, so floor turns 45000.75 into 45000, the
    // start of that day. Rows whose VADESI is null fail the comparison in SQL and are not summed.
    Bakiye_Q->ParamByName(QStringLiteral("T"))->SetAsDateTime(std::floor(BhDk()->ServerDate));
    Bakiye_Q->Open();
    Borc = BhAlan(Bakiye_Q, "BORC")->AsFloat();
    Alacak = BhAlan(Bakiye_Q, "ALACAK")->AsFloat();
    Bakiye_Q->Close();
    Limit = BhAlan(Hesap_Q, "KREDI_LIMITI")->AsFloat();
  }
  // With a limit of 1000, a debit of 200 and a credit of 500, Toplam is 1200 and BAKIYE becomes
  // 700.
  const double Toplam = Limit + Borc;
  const QString Taraf = BhDk()->BorcAlacakHesapla(Toplam, Alacak, TutarHassasiyeti, QStringLiteral("Borç"),
                                                  QStringLiteral("Alacak"), QStringLiteral("Sıfır"));
  // The colour is found by comparing the returned text with the captions passed just above, so a
  // changed caption must be changed in both places. Any text other than the first two gets the
  // colour for zero.
  FBakiyeRengi = Taraf == QLatin1String("Borç")     ? CBhBorcRengi
                 : Taraf == QLatin1String("Alacak") ? CBhAlacakRengi
                                                    : CBhSifirRengi;
  Bakiye_T->EmptyDataSet();
  if (FHesap > 0) {
    Bakiye_T->Append();
    BhAlan(Bakiye_T, "BORC")->SetAsFloat(Borc);
    BhAlan(Bakiye_T, "ALACAK")->SetAsFloat(Alacak);
    BhAlan(Bakiye_T, "KREDI_LIMITI")->SetAsFloat(Limit);
    // The amount is stored without a sign; BTR beside it tells which side it is on.
    BhAlan(Bakiye_T, "BAKIYE")->SetAsFloat(std::fabs(Toplam - Alacak));
    BhAlan(Bakiye_T, "BTR")->SetAsString(Taraf);
    Bakiye_T->Post();
  }
}

bool TK_BankaHrkF::EntegrasyonHareketi(TDataSet *Ds, bool AIkiliDahil) const {
  // One of these marks is enough, and they count for editing and deleting alike.
  if (BhAlan(Ds, "ENTEGRASYON")->AsFloat() > 0 || BhAlan(Ds, "BLCHRKODU")->AsLargeInt() > 0 ||
      BhAlan(Ds, "ISLEM_TURU")->AsInteger() == 8 || BhAlan(Ds, "BLCRKODU")->AsLargeInt() == -1)
    return true;
  // One side of a bank-to-bank transfer edited alone would no longer match the other.
  return AIkiliDahil && BhAlan(Ds, "BLTRSKODU")->AsLargeInt() > 0;
}

// Fits the controls to the current record: a kind the combo box offers is shown there, any other
// kind as plain text. It also runs while the query is closed, as at the end of Olustur.
void TK_BankaHrkF::HareketGoster() {
  // A row being inserted counts as open even if the query holds no records yet.
  const bool Acik = BankaHr_Ds->Active() && (!BankaHr_Ds->IsEmpty() || BankaHr_Ds->State() == dsInsert);
  DBComboISLEM_TURU->SetEnabled(true);
  DBEditTARIHI->SetEnabled(true);
  GroupTutar->SetEnabled(true);
  const QVariant Tur = Acik ? BhAlan(BankaHr_Ds, "ISLEM_TURU")->Value() : QVariant();
  // A missing kind is treated as 4, so that the combo box is the control shown for it.
  const int T = Tur.isValid() && !Tur.isNull() ? Tur.toInt() : 4;
  const bool Kendi = !Acik || T == 4 || T == 9;
  DBComboISLEM_TURU->SetVisible(Kendi);
  LabelISLEM_TURU_C->SetVisible(!Kendi);
  LabelISLEM_TURU_C->SetCaption(Kendi ? QString() : MuhasebeKodlari::BankaHrIslemTuruAdi(Tur));
}

// Checks the record and completes it before it is written. The checks come first, so a refused
// record does not use up a key.
void TK_BankaHrkF::BeforePost(TDataSet *Ds) {
  TDkZenvaraGenelCmp *G = BhDk();
  G->MesajBilgiExit(BhAlan(Ds, "TARIHI")->IsNull() || BhAlan(Ds, "TARIHI")->AsFloat() <= 0,
                    G->_(QStringLiteral("Eksik Bilgi İşlem Tarihi")), BhTipi(), DBEditTARIHI);
  // One amount above zero is enough. The test is written as "not greater than zero", so a record
  // with both sides empty or zero is refused.
  G->MesajBilgiExit(!(BhAlan(Ds, "TUTAR_BORC")->AsFloat() > 0) && !(BhAlan(Ds, "TUTAR_ALACAK")->AsFloat() > 0),
                    G->_(QStringLiteral("Eksik Bilgi İşlem Tutarı")), BhTipi(), DBEditTUTAR_BORC);
  // A zero date is stored as null and not as day 0, which the balance query would count as long
  // since due.
  if (!BhAlan(Ds, "VADESI")->IsNull() && BhAlan(Ds, "VADESI")->AsFloat() == 0)
    BhAlan(Ds, "VADESI")->Clear();
  // Only a record without a key gets one; an edited movement keeps its own, by which transfers and
  // the navigator find it.
  TField *Kod = BhAlan(Ds, "BLKODU");
  if (Kod->IsNull())
    Kod->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("BANKAHR_GEN")));
}

void TK_BankaHrkF::Siliniyor(TDataSet *Ds) {
  // The other rows of a bank-to-bank transfer go in the same transaction as this one (which
  // the card's own delete removes), and the log after them.
  TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
  try {
    const qint64 Transfer = BhAlan(Ds, "BLTRSKODU")->AsLargeInt();
    if (Transfer != 0) {
      // The current row is left out because the card deletes it itself. If transfer 57 has the
      // rows 101 and 102 and 101 is being deleted, only 102 goes here.
      D_Genel->Ana_DB->ExecSQL(QStringLiteral("DELETE FROM BANKAHR WHERE BLTRSKODU=? AND BLKODU<>?"),
                               {QVariant(static_cast<qlonglong>(Transfer)),
                                QVariant(static_cast<qlonglong>(BhAlan(Ds, "BLKODU")->AsLargeInt()))});
      BhDk()->MesajBilgi(BhDk()->_(QStringLiteral("Bankaya bağlı transfer hareketleride silindi.")), BhTipi(),
                         DBNavigator1);
    }
    // The log text is read from the current record, which works because that row has not been
    // deleted yet.
    Genel::SilmeLoguYaz(Ds, QStringLiteral("BANKAHR"), QStringLiteral("BANKAHR"), BhAlan(Ds, "EVRAK_NO")->AsString(),
                        QStringLiteral("Islem Tarihi : ") + BhAlan(Ds, "TARIHI")->AsString() + QLatin1Char(' ') +
                            BhAlan(Ds, "ACIKLAMA")->AsString());
  } catch (...) {
    // The counterparts deleted above come back with the rollback, and throwing again stops the
    // card from deleting its own row, so a transfer is not left half removed.
    BhDk()->TrsRollBack(D_Genel->Ana_DB);
    throw;
  }
}

void TK_BankaHrkF::FormShow(TObject *) {
  SetActiveControl(DBEditOZEL_KODU);
  if (BhDk())
    BhDk()->KisayolAktarNavigator(ActionKS);
}

// FKart decides, as it does in YeniKayit, whether the current record may be left.
void TK_BankaHrkF::FormCloseQuery(TObject *, bool &CanClose) { CanClose = FKart->KapanabilirMi(); }

void TK_BankaHrkF::FormClose(TObject *, TCloseAction &Action) {
  BankaHr_Ds->Close();
  TKayitKarti::Kapandi(Action);
  // Done here as well as in the destructor, so that the global stops pointing to the card from the
  // moment it closes, even if the object is destroyed later.
  if (K_BankaHrkF == this)
    K_BankaHrkF = nullptr;
}
