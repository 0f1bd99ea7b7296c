/*
 * Shows and edits one hotel room at a time on a form built in code. Oda_Ds holds the room's row
 * and the bound controls reach it through Oda_S, while the load message, the quick find and the
 * navigator decide which row that is. Changes run through the dataset's events: permission is
 * asked before an insert, edit or delete, defaults and user stamps are written after an insert or
 * edit, and the checks, clean-up and key come before a post, with the commit after it. A copy
 * passes through the one-row RxCopy. Olustur has to finish before the form events are assigned,
 * because their handlers use the controls and datasets it creates.
 */
#include "misafira/frontoffice/K_OdaU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/frontoffice/K_ArizaU.h"
#include "misafira/frontoffice/K_OdaTipiU.h"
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

using namespace KartKontrolleri;

TK_OdaF *K_OdaF = nullptr;

namespace {

// The flag columns and the two-value combos are written and compared as these texts, so a column
// compared with CBir is read with AsString.
const QString CBir = QStringLiteral("1");
const QString CSifir = QStringLiteral("0");

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

// Without the shared component the text comes back untranslated, so callers can use the result
// either way.
QString Cevir(const QString &AText) { return G() ? G()->_(AText) : AText; }

// Informs and returns without raising, so a caller that wants to stop has to return by itself. It
// translates the text, so callers pass it untranslated, unlike the MesajBilgiExit calls below,
// which wrap theirs in Cevir.
void Bilgi(const QString &AMesaj, QWidget *AControl) {
  if (G())
    G()->MesajBilgi(Cevir(AMesaj), static_cast<std::uint16_t>(GenelMesajTipi), AControl);
}

TField *Alan(TDataSet *ADataSet, const QString &AName) { return ADataSet->FieldByName(AName); }
// N counts from 1 here, while the control arrays count from 0: bed 3 has its presence in YTIP3,
// its kind in YCESIT3 and its controls at index 2.
QString YTip(int N) { return QStringLiteral("YTIP%1").arg(N); }
QString YCesit(int N) { return QStringLiteral("YCESIT%1").arg(N); }
QString OBayrak(int N) { return QStringLiteral("O%1").arg(N); }

// Tells the copy which buffer fields are dates, since a null date must not overwrite what the
// insert has set.
bool TarihAlani(const TField *F) {
  return F->DataType() == ftDate || F->DataType() == ftDateTime || F->DataType() == ftTime ||
         F->DataType() == ftTimeStamp;
}

} // namespace

TK_OdaF::TK_OdaF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_OdaF"));
  SetCaption(QStringLiteral("Oda Kayıt"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(790);
  SetClientHeight(590);
  Olustur();
  // The components built above finish their set-up as loaded ones do.
  BeginLoading();
  EndLoading();
  // The list is filled before the room is opened, so the combo already has its names when the
  // room's ODA_TIP arrives.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    // 2. The room-type list, then the room the caller asked for (0: none).
    OdaTipiDoldur();
    if (G())
      G()->DataSetAcInt(Oda_Ds, {QVariant(static_cast<qlonglong>(SecilenBlKodu))});
  });
  // Refreshes the list alone; the room shown and an edit in progress stay as they are.
  SetMessageHandler(WM_BIRIMLERIYENILE, [this](TMessage &) { OdaTipiDoldur(); });
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

// The global is cleared if it still points to this object, so destroying another instance does not
// lose the open card.
TK_OdaF::~TK_OdaF() {
  if (K_OdaF == this)
    K_OdaF = nullptr;
}

// ---------------------------------------------------------------------------------------
// Building the card

void TK_OdaF::Olustur() {
  // 1. The room and the copy buffer.
  Oda_Ds = KartSorgusu(this, "Oda_Ds", QStringLiteral("SELECT * FROM ODA_KAYIT WHERE ODABLKODU=:P1"));
  // The Before handlers can refuse a step by raising an abort; the After handlers run once the
  // dataset has taken the step.
  Oda_Ds->BeforeInsert = [this](TDataSet *D) { Oda_DsBeforeInsert(D); };
  Oda_Ds->AfterInsert = [this](TDataSet *D) { Oda_DsAfterInsert(D); };
  Oda_Ds->BeforeEdit = [this](TDataSet *D) { Oda_DsBeforeEdit(D); };
  Oda_Ds->AfterEdit = [this](TDataSet *D) { Oda_DsAfterEdit(D); };
  Oda_Ds->BeforePost = [this](TDataSet *D) { Oda_DsBeforePost(D); };
  Oda_Ds->AfterPost = [this](TDataSet *D) { Oda_DsAfterPost(D); };
  Oda_Ds->AfterCancel = [this](TDataSet *D) { Oda_DsAfterCancel(D); };
  Oda_Ds->BeforeDelete = [this](TDataSet *D) { Oda_DsBeforeDelete(D); };
  Oda_Ds->AfterDelete = [this](TDataSet *D) { Oda_DsAfterDelete(D); };
  Oda_Ds->BeforeRefresh = [this](TDataSet *D) { Oda_DsBeforeRefresh(D); };
  Oda_S = new TDataSource(this);
  Oda_S->SetName(QStringLiteral("Oda_S"));
  Oda_S->SetDataSet(Oda_Ds);

  // The buffer is needed because Insert makes the new row current in Oda_Ds, after which the
  // source room's values can no longer be read from there.
  RxCopy = new TDkMemoryData(this);
  RxCopy->SetName(QStringLiteral("RxCopy"));
  // ASize matters for the text columns; the numeric and date ones leave it at 0.
  auto Tanim = [this](const QString &AName, TFieldType AType, int ASize = 0) {
    RxCopy->FieldDefs().Add(AName, AType, ASize);
  };
  // ODANO has to stay the first definition: the copy starts at field index 1 and so leaves the
  // room number out. A column put before it would be skipped instead, and the old number would be
  // copied.
  Tanim(QStringLiteral("ODANO"), ftString, 10);
  Tanim(QStringLiteral("FIYAT"), ftFloat);
  Tanim(QStringLiteral("BUYUKLUK"), ftInteger);
  Tanim(QStringLiteral("TELEFON"), ftString, 10);
  Tanim(QStringLiteral("KAT"), ftInteger);
  Tanim(QStringLiteral("OZELLIK"), ftString, 100);
  Tanim(QStringLiteral("TDURUM"), ftSmallint);
  Tanim(QStringLiteral("ACIKLAMA"), ftString, 200);
  Tanim(QStringLiteral("ODA_TIP"), ftString, 50);
  Tanim(QStringLiteral("KAYDEDEN"), ftString, 20);
  Tanim(QStringLiteral("DEGISTIREN"), ftString, 20);
  // KopyalaExecute does not fill this column, so it is null in the buffer and the date rule there
  // keeps it out of the new room.
  Tanim(QStringLiteral("DEGISTIRME_TARIHI"), ftDate);
  Tanim(QStringLiteral("KAYIT_TARIHI"), ftDate);
  // These names have to match both the columns of ODA_KAYIT and the list in KopyalaExecute, which
  // looks up the two sides by name.
  for (int N = 1; N <= OzellikSayisi; ++N)
    Tanim(OBayrak(N), ftString, 1);
  for (int N = 1; N <= YatakSayisi; ++N)
    Tanim(YCesit(N), ftSmallint);
  for (int N = 1; N <= YatakSayisi; ++N)
    Tanim(YTip(N), ftString, 1);
  Tanim(QStringLiteral("ARIZALI"), ftSmallint);
  Tanim(QStringLiteral("BLOKEAKTIF"), ftSmallint);
  // Builds the buffer from the definitions added so far, so a new column has to be defined above
  // this call.
  RxCopy->CreateDataSet();

  // 2. The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kopyala = Aksiyon(ActionList1, "Kopyala", QStringLiteral("Kopyala"), QStringLiteral("Ctrl+C"),
                    [this] { KopyalaExecute(); });
  Ariza = Aksiyon(ActionList1, "Ariza", QStringLiteral("Arıza"), QString(), [this] { ArizaExecute(); });
  HizliOdaBulAct =
      Aksiyon(ActionList1, "HizliOdaBulAct", QStringLiteral("Hızlı Oda Bul"), QString(), [this] { HizliOdaBul(); });
  // The card's shortcuts in the shortcut service's editor.
  Kisayollar = Aksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QString(), [this] {
    // With no shortcut service the action does nothing.
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionList1);
  });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  // The previous and next steps are the navigator's (it takes their execute over).
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, false);

  // 3. Header, buttons and the navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Oda Kayıt"));

  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  // The caption is left empty because the action assigned next brings its own text, shortcut and
  // handler.
  btnKopyala = Buton(this, PanelButon, "btnKopyala", QString(), 8, 5, 100);
  btnKopyala->SetAction(Kopyala);
  btnAriza = Buton(this, PanelButon, "btnAriza", QString(), 114, 5, 100);
  btnAriza->SetAction(Ariza);
  btnKisayollar = Buton(this, PanelButon, "btnKisayollar", QString(), 220, 5, 100);
  btnKisayollar->SetAction(Kisayollar);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 682, 5, 100);
  btnKapat->SetAction(Kapat);

  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  // Oda_Ds holds a single room, so there is nothing to step through inside it. The table and key
  // names let the navigator find the neighbouring room instead.
  DBNavigator1 = Gezgin(this, PanelNav, Oda_S, QStringLiteral("ODA_KAYIT"), QStringLiteral("ODABLKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) |
                        NavBtn(nbPost) | NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->SetDk_DsPriorNext(true);
  DBNavigator1->SetDk_PriorControl(DsPrior);
  DBNavigator1->SetDk_NextControl(DsNext);

  // 4. The page with the room.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  TabKayit = new TTabSheet(this);
  TabKayit->SetName(QStringLiteral("TabKayit"));
  TabKayit->SetCaption(QStringLiteral("Kayıt"));
  TabKayit->SetPageControl(PageControl1);

  GroupHizliBul = Grup(this, TabKayit, "GroupHizliBul", QStringLiteral("Hızlı Oda Bul"), 8, 4, 370, 56);
  Etiket(this, GroupHizliBul, QStringLiteral("Oda No"), 12, 22, 60);
  txtOdaNo = new TEdit(this);
  txtOdaNo->SetName(QStringLiteral("txtOdaNo"));
  txtOdaNo->SetParent(GroupHizliBul);
  txtOdaNo->SetBounds(76, 22, 150, 22);
  // Searches at each change of the text: typing 101 looks for 1, then 10, then 101, and the card
  // is empty whenever no room has the number typed so far.
  txtOdaNo->OnChange = [this](TObject *) { HizliOdaBul(); };
  btnOdaBul = Buton(this, GroupHizliBul, "btnOdaBul", QString(), 234, 20, 124);
  btnOdaBul->SetAction(HizliOdaBulAct);

  // The three group builders bind their controls to Oda_S, so they have to come after step 1.
  OdaGrubu(TabKayit);
  YatakGrubu(TabKayit);
  OzellikGrubu(TabKayit);

  // 5. Enter moves on; in the quick find it finds.
  EnterIleIlerle(this, [this](QWidget *AOdak) {
    if (AOdak != txtOdaNo)
      return false;
    // Returning true marks Enter as used up here, so the focus stays in the quick find; false
    // above leaves the key to the normal move to the next control.
    HizliOdaBul();
    return true;
  });
}

// Lays the fields out in rows with a running Y. The label's call advances Y and the control after
// it reuses the new value, so a label has to come before its control: Oda No stands at 24, Kat at
// 54, Oda Tipi at 84. A row inserted between them moves the rest down by D.
void TK_OdaF::OdaGrubu(QWidget *AParent) {
  GroupOda = Grup(this, AParent, "GroupOda", QStringLiteral("Oda Bilgileri"), 8, 66, 370, 372);
  const int L = 12, E = 120, D = 30;
  int Y = 24;
  Etiket(this, GroupOda, QStringLiteral("Oda No"), L, Y, 100);
  DBEditODANO = DBEdit(this, GroupOda, "DBEditODANO", Oda_S, "ODANO", E, Y, 100);
  Etiket(this, GroupOda, QStringLiteral("Kat"), L, Y += D, 100);
  DBEditKAT = DBEdit(this, GroupOda, "DBEditKAT", Oda_S, "KAT", E, Y, 60);
  Etiket(this, GroupOda, QStringLiteral("Oda Tipi"), L, Y += D, 100);
  DBComboODA_TIP = DBComboBox(this, GroupOda, "DBComboODA_TIP", Oda_S, "ODA_TIP", {}, {}, E, Y, 200);
  // Types may have been added or renamed since the card was opened, so the list is read again each
  // time the combo is entered.
  DBComboODA_TIP->OnEnter = [this](TObject *) { OdaTipiDoldur(); };
  btnOdaTipi = Buton(this, GroupOda, "btnOdaTipi", QStringLiteral("..."), E + 204, Y, 26, 22);
  btnOdaTipi->SetHint(QStringLiteral("Oda Tip Tanımları"));
  btnOdaTipi->SetShowHint(true);
  btnOdaTipi->OnClick = [](TObject *) { Genel::FormAc(K_OdaTipiF); };
  Etiket(this, GroupOda, QStringLiteral("Büyüklük"), L, Y += D, 100);
  DBEditBUYUKLUK = DBEdit(this, GroupOda, "DBEditBUYUKLUK", Oda_S, "BUYUKLUK", E, Y, 60);
  Etiket(this, GroupOda, QStringLiteral("Telefon"), L, Y += D, 100);
  DBEditTELEFON = DBEdit(this, GroupOda, "DBEditTELEFON", Oda_S, "TELEFON", E, Y, 100);
  Etiket(this, GroupOda, QStringLiteral("Fiyat"), L, Y += D, 100);
  DBCalcFIYAT = new TDBCalcEdit(this);
  DBCalcFIYAT->SetName(QStringLiteral("DBCalcFIYAT"));
  DBCalcFIYAT->SetParent(GroupOda);
  DBCalcFIYAT->SetBounds(E, Y, 120, 22);
  DBCalcFIYAT->SetDataSource(Oda_S);
  DBCalcFIYAT->SetDataField(QStringLiteral("FIYAT"));
  Etiket(this, GroupOda, QStringLiteral("Temizlik Durumu"), L, Y += D, 100);
  // The two lists run in parallel: the text at a position is shown and the value at the same
  // position is stored, so choosing "Kirli" writes 1 to TDURUM. Both lists have to keep the same
  // order and length.
  DBComboTDURUM = DBComboBox(this, GroupOda, "DBComboTDURUM", Oda_S, "TDURUM",
                             {QStringLiteral("Temiz"), QStringLiteral("Kirli")}, {CSifir, CBir}, E, Y, 120);
  Etiket(this, GroupOda, QStringLiteral("Arıza Durumu"), L, Y += D, 100);
  DBComboARIZALI = DBComboBox(this, GroupOda, "DBComboARIZALI", Oda_S, "ARIZALI",
                              {QStringLiteral("Yok"), QStringLiteral("Arızalı")}, {CSifir, CBir}, E, Y, 120);
  Etiket(this, GroupOda, QStringLiteral("Açıklama"), L, Y += D, 100);
  DBEditACIKLAMA = DBEdit(this, GroupOda, "DBEditACIKLAMA", Oda_S, "ACIKLAMA", E, Y, 236);
  DBCheckBLOKEAKTIF = KartKontrolleri::DBCheckBox(this, GroupOda, "DBCheckBLOKEAKTIF", Oda_S, "BLOKEAKTIF",
                                                  QStringLiteral("Bloke Aktif Olsun"), E, Y += D, 200);
  DBCheckBLOKEAKTIF->SetHint(QStringLiteral("Rezervasyon Kayıtda Oda Bloke edilir."));
  DBCheckBLOKEAKTIF->SetShowHint(true);
  LabelBlokeNot = Etiket(this, GroupOda, QStringLiteral("* Odaya ilk misafir alındığında Oda bloke olur"), L,
                         Y += 26, 340);
}

// Places the ten beds in two columns of five and ties each check box to its kind combo and label.
void TK_OdaF::YatakGrubu(QWidget *AParent) {
  GroupYatak = Grup(this, AParent, "GroupYatak", QStringLiteral("Odada bulunan Yataklar"), 386, 4, 392, 190);
  for (int I = 0; I < YatakSayisi; ++I) {
    const int N = I + 1;
    // I / 5 picks the column and I % 5 the row: bed 7 has I = 6, which gives X = 12 + 190 = 202
    // and Y = 24 + 32 = 56.
    const int X = 12 + (I / 5) * 190, Y = 24 + (I % 5) * 32;
    // The byte arrays are named variables so that the pointers from constData stay valid through
    // the calls below.
    const QByteArray Check = "DBCheckYatak" + QByteArray::number(N);
    const QByteArray Combo = "DBComboY" + QByteArray::number(N) + "Tipi";
    DBCheckYatak[size_t(I)] = KartKontrolleri::DBCheckBox(this, GroupYatak, Check.constData(), Oda_S,
                                                          YTip(N).toLatin1().constData(),
                                                          QStringLiteral("%1.Yatak").arg(N), X, Y, 74);
    DBComboYTipi[size_t(I)] = DBComboBox(this, GroupYatak, Combo.constData(), Oda_S, YCesit(N).toLatin1().constData(),
                                         {QStringLiteral("Tek"), QStringLiteral("Çift")}, {CSifir, CBir}, X + 76, Y,
                                         60);
    LabelKisilik[size_t(I)] = Etiket(this, GroupYatak, QStringLiteral("kişilik"), X + 142, Y, 40);
    // N is captured by value; a reference to the loop's variable would be dead by the time of the
    // click.
    DBCheckYatak[size_t(I)]->OnClick = [this, N](TObject *) { YatakDurumu(N); };
    // Sets the starting state. It reads the check box and uses the combo and label of this bed, so
    // the three array slots have to be filled first.
    YatakDurumu(N);
  }
}

// Creates the twenty flag boxes with provisional captions and places, ten to a column. FormShow
// later gives them their names, hides the unnamed ones and closes the gaps.
void TK_OdaF::OzellikGrubu(QWidget *AParent) {
  GroupOzellik = Grup(this, AParent, "GroupOzellik", QStringLiteral("Özellikler"), 386, 200, 392, 238);
  for (int I = 0; I < OzellikSayisi; ++I) {
    const int N = I + 1;
    const QByteArray Ad = "DBCheckBox" + QByteArray::number(N);
    DBCheckBox[size_t(I)] =
        KartKontrolleri::DBCheckBox(this, GroupOzellik, Ad.constData(), Oda_S, OBayrak(N).toLatin1().constData(),
                                    QStringLiteral("Özellik %1").arg(N), 12 + (I / 10) * 190, 20 + (I % 10) * 21, 184);
  }
}

// ---------------------------------------------------------------------------------------
// Opening, showing, closing

void TK_OdaF::FormCreate(TObject *) {
  // 1. No room before the defaults; the record actions take the workstation's shortcuts.
  Oda_Ds->Close();
  if (G())
    G()->KisayolAktarNavigator(ActionList1);
}

void TK_OdaF::FormShow(TObject *) {
  // 3. The page, the quick find, the feature names and the price format.
  PageControl1->SetActivePage(TabKayit);
  TDataSet *Ayar = D_Genel ? D_Genel->Ayar_Ds : nullptr;
  // Reaching D_Genel here needs no test of its own, since Ayar is null whenever D_Genel is.
  if (Ayar && !Ayar->Active() && D_Genel->Ana_DB->Connected())
    Ayar->Open();
  // The named features stand one after the other, in their order.
  int Sira = 0;
  for (int N = 1; N <= OzellikSayisi; ++N) {
    // FindField gives null for a missing column where FieldByName would raise. A missing column,
    // closed settings and an empty name therefore end alike: the box is hidden, while its flag
    // stays in the room's record.
    TField *F = Ayar && Ayar->Active() ? Ayar->FindField(QStringLiteral("OZELLIK%1").arg(N)) : nullptr;
    const QString Ad = F ? F->AsString() : QString();
    TDBCheckBox *C = DBCheckBox[size_t(N - 1)];
    C->SetVisible(!Ad.isEmpty());
    C->setText(Ad);
    if (!Ad.isEmpty()) {
      // Sira counts the named features and N the columns. If only OZELLIK2 and OZELLIK5 have
      // names, they take places 0 and 1, at Y = 20 and Y = 41, but remain bound to O2 and O5.
      C->SetBounds(12 + (Sira / 10) * 190, 20 + (Sira % 10) * 21, 184, 22);
      ++Sira;
    }
  }
  // The format and precision are set at each showing, so the price follows the values that hold at
  // that moment.
  DBCalcFIYAT->SetDisplayFormat(TutarFormati);
  DBCalcFIYAT->SetDecimalPlaces(TutarHassasiyeti);
  SetActiveControl(txtOdaNo);
}

void TK_OdaF::FormCloseQuery(TObject *, bool &CanClose) {
  // 10. A pending change is saved or dropped as answered; a cancel keeps the card.
  try {
    if (G())
      G()->FormClose_DsKontrol(Oda_Ds);
  } catch (const EAbort &) {
    // The rules in Oda_DsBeforePost refuse a save by aborting, and such an abort has to keep the
    // card open with the user's input. Other exceptions pass on to the caller.
    CanClose = false;
  }
}

void TK_OdaF::FormClose(TObject *, TCloseAction &Action) {
  KartKapandi(this, K_OdaF, Action);
}

// ---------------------------------------------------------------------------------------
// Lists, beds, quick find, copy and faults

bool TK_OdaF::Duzenleniyor() const { return Oda_Ds->State() == dsEdit || Oda_Ds->State() == dsInsert; }

void TK_OdaF::OdaTipiDoldur() {
  // The tests run from left to right, so Ana_DB is reached only once D_Genel is known to exist.
  // When a test fails the old list stays.
  if (!G() || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // The name is selected twice because the combo needs two lists, the texts shown and the values
  // stored. ODA_TIP in the room thus holds the type's name itself.
  G()->StringsVeriAktar(D_Genel->Ana_DB, QStringLiteral("SELECT TANIMI, TANIMI AS TANIM2 FROM ODA_TIP ORDER BY TANIMI"),
                        {&DBComboODA_TIP->Items(), &DBComboODA_TIP->Values()}, true);
  // Lets the combo match the room's current value against the new list.
  DBComboODA_TIP->RefreshData();
}

// AYatak counts from 1 and is not checked; it has to lie between 1 and YatakSayisi. The combo and
// the label receive the same state, taken from the check box and not from the dataset.
void TK_OdaF::YatakDurumu(int AYatak) {
  const size_t I = size_t(AYatak - 1);
  const bool Var = DBCheckYatak[I]->Checked();
  Genel::ButonlariDuzenle({DBComboYTipi[I], LabelKisilik[I]}, {Var, Var}, false, false);
}

void TK_OdaF::HizliOdaBul() {
  // 1. Nothing to look for.
  const QString OdaNo = txtOdaNo->Text().trimmed();
  if (OdaNo.isEmpty() || !D_Genel)
    return;
  // 2. A pending change keeps the room.
  if (Duzenleniyor()) {
    // Opening another room would replace the row being edited, so the search stops until the
    // change is saved or cancelled.
    Bilgi(QStringLiteral("Lütfen Kayıdı tamamlayınız!"), DBNavigator1);
    return;
  }
  // 3. The room of that number (none: an empty card).
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT ODABLKODU FROM ODA_KAYIT WHERE ODANO=:ODANO"));
  Q.ParamByName(QStringLiteral("ODANO"))->SetAsString(OdaNo);
  Q.Open();
  // Key 0 stands for "not found": opening Oda_Ds with it yields no row and so an empty card. If
  // several rows matched, the first one returned would be taken.
  const qlonglong Kod = Q.IsEmpty() ? 0 : Q.Fields()[0]->AsLargeInt();
  Q.Close();
  if (G())
    G()->DataSetAcInt(Oda_Ds, {QVariant(Kod)});
}

// Reads the saved room into RxCopy, starts an insert and writes the values back. The new room
// stays unsaved, so the post rules still apply once the user has typed a number.
void TK_OdaF::KopyalaExecute() {
  // 1. A saved room to copy.
  PageControl1->SetActivePage(TabKayit);
  if (Duzenleniyor()) {
    Bilgi(QStringLiteral("Öncelikle odanın kaydını tamamlayınız"), btnKopyala);
    return;
  }
  // This test also covers the empty card left by a search that found nothing.
  if (!Oda_Ds->Active() || Oda_Ds->IsEmpty()) {
    Bilgi(QStringLiteral("Öncelikle odanın kaydı yapınız"), btnKopyala);
    return;
  }
  // 2. The room into the buffer.
  RxCopy->EmptyDataSet();
  RxCopy->Append();
  // The order in this list does not matter, as both sides are found by name; what decides the
  // later copy is the order of the buffer's own fields.
  QStringList Alanlar{QStringLiteral("ODANO"),    QStringLiteral("FIYAT"),      QStringLiteral("BUYUKLUK"),
                      QStringLiteral("TELEFON"),  QStringLiteral("KAT"),        QStringLiteral("TDURUM"),
                      QStringLiteral("ACIKLAMA"), QStringLiteral("ODA_TIP"),    QStringLiteral("KAYDEDEN"),
                      QStringLiteral("DEGISTIREN"), QStringLiteral("KAYIT_TARIHI")};
  for (int N = 1; N <= OzellikSayisi; ++N)
    Alanlar << OBayrak(N);
  for (int N = 1; N <= YatakSayisi; ++N)
    Alanlar << YTip(N);
  for (int N = 1; N <= YatakSayisi; ++N)
    Alanlar << YCesit(N);
  Alanlar << QStringLiteral("ARIZALI") << QStringLiteral("BLOKEAKTIF");
  for (const QString &A : std::as_const(Alanlar))
    Alan(RxCopy, A)->SetValue(Alan(Oda_Ds, A)->Value());
  // Closes the buffer's row before Oda_Ds moves to its new one; the loop below reads this row.
  RxCopy->Post();
  // 3. A new room (its insert rules run) with the buffer's values, but no number and no
  //    empty dates.
  Oda_Ds->Insert();
  // Index 0 is ODANO, so the new room starts without a number and cannot be saved until one is
  // typed.
  for (int I = 1; I < RxCopy->FieldCount(); ++I) {
    TField *Kaynak = RxCopy->Fields()[I];
    // A source room without KAYIT_TARIHI leaves the server date set by the insert in place. Null
    // values of other types are copied, which also clears the "0" defaults of beds the source does
    // not have.
    if (TarihAlani(Kaynak) && Kaynak->IsNull())
      continue;
    Alan(Oda_Ds, Kaynak->FieldName())->SetValue(Kaynak->Value());
  }
  // 4. The user types the new number and saves.
  if (AnaF && AnaF->JvBalloonHint1)
    AnaF->JvBalloonHint1->ActivateHint(DBEditODANO, Cevir(QStringLiteral("Bilgi")),
                                       Cevir(QStringLiteral("Değişiklikleri uygulayıp kaydediniz")), biInfo, 5000);
}

// Needs a stored room: one still being inserted gets its key no earlier than Oda_DsBeforePost, so
// there would be nothing to attach faults to.
void TK_OdaF::ArizaExecute() {
  if (Duzenleniyor()) {
    Bilgi(QStringLiteral("Öncelikle odanın kaydını tamamlayınız"), btnAriza);
    return;
  }
  if (!Oda_Ds->Active() || Oda_Ds->IsEmpty()) {
    Bilgi(QStringLiteral("Öncelikle oda kaydı yapınız"), btnAriza);
    return;
  }
  Genel::FormAcModal(K_ArizaF, true);
}

// ---------------------------------------------------------------------------------------
// Rules of Oda_Ds

void TK_OdaF::Oda_DsBeforeInsert(TDataSet *) {
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("ODAEKLE"), DBNavigator1))
    Abort();
  // Comes after the permission test, so a refused insert leaves the focus where it was. The room
  // number is the first value the post asks for.
  TDkGenelCmp::SetFocus(DBEditODANO);
}

// Gives a new room its defaults. The YCESIT columns are left null on purpose of the check in
// Oda_DsBeforePost, which recognises a ticked bed without a kind by its empty text.
void TK_OdaF::Oda_DsAfterInsert(TDataSet *DataSet) {
  if (G()) {
    Alan(DataSet, QStringLiteral("KAYIT_TARIHI"))->SetAsDateTime(G()->ServerDate);
    Alan(DataSet, QStringLiteral("KAYDEDEN"))->SetAsString(G()->LoginUserName);
  }
  for (int N = 1; N <= YatakSayisi; ++N)
    Alan(DataSet, YTip(N))->SetAsString(CSifir);
  for (int N = 1; N <= OzellikSayisi; ++N)
    Alan(DataSet, OBayrak(N))->SetAsString(CSifir);
  Alan(DataSet, QStringLiteral("ARIZALI"))->SetAsInteger(0);
  Alan(DataSet, QStringLiteral("BLOKEAKTIF"))->SetAsInteger(0);
  Alan(DataSet, QStringLiteral("TDURUM"))->SetAsInteger(0);
}

void TK_OdaF::Oda_DsBeforeEdit(TDataSet *) {
  // Abort raises a silent exception, so the dataset stays in browse state and no second message
  // follows.
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("ODADUZENLE"), DBNavigator1))
    Abort();
}

void TK_OdaF::Oda_DsAfterEdit(TDataSet *DataSet) {
  if (!G())
    return;
  // The stamp is written when editing starts, not when it is saved; a cancel discards it together
  // with the other changes.
  Alan(DataSet, QStringLiteral("DEGISTIREN"))->SetAsString(G()->LoginUserName);
  Alan(DataSet, QStringLiteral("DEGISTIRME_TARIHI"))->SetAsDateTime(G()->ServerDate);
}

// Runs the checks first, then changes the record. A refused post therefore leaves the input as the
// user typed it, and no key is drawn for it. Each MesajBilgiExit whose condition holds shows its
// message and ends the post there.
void TK_OdaF::Oda_DsBeforePost(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *Dk = G();
  // The messages and the key both come from this component, so without it the post cannot be
  // completed.
  if (!Dk)
    Abort();
  const auto Tip = static_cast<std::uint16_t>(GenelMesajTipi);
  // 1. A room number.
  const QString OdaNo = Alan(DataSet, QStringLiteral("ODANO"))->AsString();
  Dk->MesajBilgiExit(OdaNo.trimmed().isEmpty(), Cevir(QStringLiteral("Oda Numarasını Giriniz !")), Tip,
                        DBEditODANO);
  // 2. Every bed of the room has its kind.
  for (int N = 1; N <= YatakSayisi; ++N)
    if (Alan(DataSet, YTip(N))->AsString() == CBir && Alan(DataSet, YCesit(N))->AsString().isEmpty())
      Dk->MesajBilgiExit(true, Cevir(QStringLiteral("Lütfen Yatak Tipini Seçiniz")), Tip,
                            DBComboYTipi[size_t(N - 1)]);
  // 3. No other room with the number (upper case, Turkish letters as their Latin ones).
  TField *Key = Alan(DataSet, QStringLiteral("ODABLKODU"));
  {
    // The query lives in its own block and is destroyed on leaving it, including when the message
    // below aborts the post.
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(
        QStringLiteral("SELECT COUNT(*) FROM ODA_KAYIT WHERE UPPER(ODANO)=:ODANO AND ODABLKODU<>:ODABLKODU"));
    Q.ParamByName(QStringLiteral("ODANO"))->SetAsString(TDkGenelCmp::FUPEng(OdaNo));
    // A new room has no key yet. Comparing with null in SQL is never true and would count no rows,
    // so 0 is sent instead and the stored rooms with other keys are compared. For an existing room
    // its own key keeps it from being found as its own duplicate.
    Q.ParamByName(QStringLiteral("ODABLKODU"))->SetAsLargeInt(Key->IsNull() ? 0 : Key->AsLargeInt());
    Q.Open();
    const int Sayi = Q.Fields()[0]->AsInteger();
    Q.Close();
    Dk->MesajBilgiExit(Sayi > 0, Cevir(QStringLiteral("Girmiş olduğunuz oda numarası kayıtlıdır")), Tip,
                          DBNavigator1);
  }
  // 4. A bed that does not exist has no kind either.
  for (int N = 1; N <= YatakSayisi; ++N)
    if (Alan(DataSet, YTip(N))->AsString() != CBir) {
      Alan(DataSet, YTip(N))->Clear();
      Alan(DataSet, YCesit(N))->Clear();
    }
  // 5. A new room's key.
  if (Key->IsNull())
    Dk->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("ODA_GEN"));
}

// G() needs no test here, because Oda_DsBeforePost has already aborted the post when it is null.
void TK_OdaF::Oda_DsAfterPost(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

// Ends the unit of work without saving, the counterpart of the commit after a post.
void TK_OdaF::Oda_DsAfterCancel(TDataSet *DataSet) { G()->TrsRollbackA({DataSet}); }

// Permission is asked first, so a user without it never sees the question.
void TK_OdaF::Oda_DsBeforeDelete(TDataSet *) {
  if (!G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("ODASILME"), DBNavigator1))
    Abort();
  // MB_DEFBUTTON2 puts the default on the second button, so a hasty Enter does not confirm the
  // deletion. An answer other than yes, such as closing the box, aborts it.
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

// A deletion is committed at once, as its own unit of work, so a later cancel cannot bring the
// room back.
void TK_OdaF::Oda_DsAfterDelete(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

void TK_OdaF::Oda_DsBeforeRefresh(TDataSet *DataSet) { G()->DataSetYenile(DataSet); }
