/*
 * Builds and runs the card that lists the fault periods of one room and lets the user add, change
 * and delete them. The room card K_OdaF supplies the room: its key filters the list, goes into new
 * rows, and its number fills the computed ODANO column. Olustur builds the dataset and the
 * controls first, and the rows are loaded later, when WM_DEFAULTAYARYUKLE arrives. After that the
 * dataset events carry the rules: the Before events check rights and draw the key, and can stop
 * the operation with Abort, while the After events commit or roll back.
 */
#include "misafira/frontoffice/K_ArizaU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

using namespace KartKontrolleri;

TK_ArizaF *K_ArizaF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }

// The room the room card shows (0: none).
qint64 OdaKodu() {
  // Active is tested before IsEmpty and the field access, so a room card whose query is still
  // closed yields 0 instead of an error. With 0 as P1 the list asks for ODAKODU=0.
  if (!K_OdaF || !K_OdaF->Oda_Ds->Active() || K_OdaF->Oda_Ds->IsEmpty())
    return 0;
  return K_OdaF->Oda_Ds->FieldByName(QStringLiteral("ODABLKODU"))->AsLargeInt();
}

// The rights are the room card's: checked only while it exists, told at its navigator.
void Yetki(DkGenel::TDsYetkiKontrol ADurum, const char *AYetki) {
  // Abort raises the silent EAbort. Thrown from a Before event, it stops the insert, edit or
  // delete before the dataset changes state; the refusal itself is reported by
  // DataSetYetkiKontrol.
  if (K_OdaF && G() && !G()->DataSetYetkiKontrol(ADurum, QString::fromLatin1(AYetki), K_OdaF->DBNavigator1))
    Abort();
}

} // namespace

TK_ArizaF::TK_ArizaF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_ArizaF"));
  SetCaption(QStringLiteral("Ariza Kayıtları"));
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(640);
  SetClientHeight(430);
  // The handlers set below use Ariza_Ds and the edits, so everything has to be built before a
  // message or form event can arrive.
  Olustur();
  BeginLoading();
  EndLoading();
  // The room key is read when the message arrives, not when the card is constructed, so the list
  // follows the room shown at that moment. It is the single value passed, for the single parameter
  // P1.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    if (G())
      G()->DataSetAcInt(Ariza_Ds, {QVariant(static_cast<qlonglong>(OdaKodu()))});
  });
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TK_ArizaF::~TK_ArizaF() {
  // The global is cleared only if it still points to this instance; a card created in the meantime
  // keeps its entry.
  if (K_ArizaF == this)
    K_ArizaF = nullptr;
}

void TK_ArizaF::Olustur() {
  // 1. The fault periods with the room number computed.
  Ariza_Ds = KartSorgusu(this, "Ariza_Ds", QStringLiteral("SELECT * FROM ARIZA_KAYIT WHERE ODAKODU=:P1"));
  // Gives a field its name and size and then attaches it to Ariza_Ds. A size of 0 means "leave the
  // field's own default", which suits the key, date and time fields.
  auto Alan = [this](TField *F, const char *AName, int ASize = 0) {
    F->SetFieldName(QString::fromLatin1(AName));
    if (ASize)
      F->Size = ASize;
    F->SetDataSet(Ariza_Ds);
    return F;
  };
  Alan(new TLargeintField(nullptr), "BLARZKODU");
  Alan(new TLargeintField(nullptr), "ODAKODU");
  Alan(new TDateField(nullptr), "BAS_TARIH");
  Alan(new TTimeField(nullptr), "BAS_SAAT");
  Alan(new TDateField(nullptr), "BITIS_TARIH");
  Alan(new TTimeField(nullptr), "BITIS_SAAT");
  Alan(new TWideStringField(nullptr), "ACIKLAMA", 200);
  // ODANO is not a column of ARIZA_KAYIT. Marked fkCalculated, it is kept out of what is read and
  // written, and Ariza_DsCalcFields fills it.
  Alan(new TWideStringField(nullptr), "ODANO", 10)->FieldKind = fkCalculated;
  Ariza_Ds->BeforeInsert = [this](TDataSet *D) { Ariza_DsBeforeInsert(D); };
  Ariza_Ds->AfterInsert = [this](TDataSet *D) { Ariza_DsAfterInsert(D); };
  Ariza_Ds->BeforeEdit = [this](TDataSet *D) { Ariza_DsBeforeEdit(D); };
  Ariza_Ds->BeforePost = [this](TDataSet *D) { Ariza_DsBeforePost(D); };
  Ariza_Ds->AfterPost = [this](TDataSet *D) { Ariza_DsAfterPost(D); };
  Ariza_Ds->AfterCancel = [this](TDataSet *D) { Ariza_DsAfterCancel(D); };
  Ariza_Ds->BeforeDelete = [this](TDataSet *D) { Ariza_DsBeforeDelete(D); };
  Ariza_Ds->AfterDelete = [this](TDataSet *D) { Ariza_DsAfterDelete(D); };
  Ariza_Ds->BeforeRefresh = [this](TDataSet *D) { Ariza_DsBeforeRefresh(D); };
  Ariza_Ds->OnCalcFields = [this](TDataSet *D) { Ariza_DsCalcFields(D); };
  Ariza_S = new TDataSource(this);
  Ariza_S->SetName(QStringLiteral("Ariza_S"));
  Ariza_S->SetDataSet(Ariza_Ds);

  // 2. The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, true);

  // 3. The header with the room number.
  DkFormHeader1 = Baslik(this, QStringLiteral("Ariza Kayıtları"));
  LabelOdaNo = Etiket(this, DkFormHeader1, QStringLiteral("Oda Numarası :  "), 390, 4, 100);
  DBTextODANO = new TDBText(this);
  DBTextODANO->SetName(QStringLiteral("DBTextODANO"));
  DBTextODANO->SetParent(DkFormHeader1);
  DBTextODANO->SetBounds(490, 4, 140, 22);
  DBTextODANO->SetDataSource(Ariza_S);
  DBTextODANO->SetDataField(QStringLiteral("ODANO"));
  // The two controls have different classes, so both are cast to QLabel to form one list. Each
  // font is copied and only its weight changed.
  for (QLabel *L : {static_cast<QLabel *>(LabelOdaNo), static_cast<QLabel *>(DBTextODANO)}) {
    QFont Kalin = L->font();
    Kalin.setBold(true);
    L->setFont(Kalin);
  }

  // 4. The navigator at the bottom, the edits above it, the list on the rest.
  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, Ariza_S, QStringLiteral("ARIZA_KAYIT"), QStringLiteral("BLARZKODU"),
                        NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbInsert) | NavBtn(nbDelete) |
                        NavBtn(nbPost) | NavBtn(nbCancel) | NavBtn(nbRefresh));
  DBNavigator1->Dk_UserButton()->SetCaption(QStringLiteral("Değişim Bilgileri"));
  DBNavigator1->Dk_UserButton()->SetVisible(true);

  auto *PanelAlt = Panel(this, this, "PanelAlt", alBottom, 120);
  GroupAriza = Grup(this, PanelAlt, "GroupAriza", QStringLiteral("Arıza Bilgileri"), 8, 2, 624, 114);
  const int L = 12, E = 112;
  Etiket(this, GroupAriza, QStringLiteral("Arıza Başlama"), L, 22, 96);
  DBDateBAS_TARIH = new TDBDateEdit(this);
  DBDateBAS_TARIH->SetName(QStringLiteral("DBDateBAS_TARIH"));
  DBDateBAS_TARIH->SetParent(GroupAriza);
  DBDateBAS_TARIH->SetBounds(E, 22, 110, 22);
  DBDateBAS_TARIH->SetDataSource(Ariza_S);
  DBDateBAS_TARIH->SetDataField(QStringLiteral("BAS_TARIH"));
  DBTimeBAS_SAAT = new TDkDBTimeEdit(this);
  DBTimeBAS_SAAT->SetName(QStringLiteral("DBTimeBAS_SAAT"));
  DBTimeBAS_SAAT->SetParent(GroupAriza);
  // The time box starts at 112 + 116 = 228, which leaves 6 pixels after the date box that ends at
  // 112 + 110 = 222. The end row below uses the same offsets.
  DBTimeBAS_SAAT->SetBounds(E + 116, 22, 60, 22);
  // Two digits, a colon and two digits, all of them optional. The 1 keeps the colon in the edited
  // text and the underscore marks an empty place.
  DBTimeBAS_SAAT->SetEditMask(QStringLiteral("!99:99;1;_"));
  DBTimeBAS_SAAT->SetDataSource(Ariza_S);
  DBTimeBAS_SAAT->SetDataField(QStringLiteral("BAS_SAAT"));
  Etiket(this, GroupAriza, QStringLiteral("Arıza Bitiş"), L, 50, 96);
  DBDateBITIS_TARIH = new TDBDateEdit(this);
  DBDateBITIS_TARIH->SetName(QStringLiteral("DBDateBITIS_TARIH"));
  DBDateBITIS_TARIH->SetParent(GroupAriza);
  DBDateBITIS_TARIH->SetBounds(E, 50, 110, 22);
  DBDateBITIS_TARIH->SetDataSource(Ariza_S);
  DBDateBITIS_TARIH->SetDataField(QStringLiteral("BITIS_TARIH"));
  DBTimeBITIS_SAAT = new TDkDBTimeEdit(this);
  DBTimeBITIS_SAAT->SetName(QStringLiteral("DBTimeBITIS_SAAT"));
  DBTimeBITIS_SAAT->SetParent(GroupAriza);
  DBTimeBITIS_SAAT->SetBounds(E + 116, 50, 60, 22);
  DBTimeBITIS_SAAT->SetEditMask(QStringLiteral("!99:99;1;_"));
  DBTimeBITIS_SAAT->SetDataSource(Ariza_S);
  DBTimeBITIS_SAAT->SetDataField(QStringLiteral("BITIS_SAAT"));
  Etiket(this, GroupAriza, QStringLiteral("Açıklama"), L, 78, 96);
  DBEditACIKLAMA = DBEdit(this, GroupAriza, "DBEditACIKLAMA", Ariza_S, "ACIKLAMA", E, 78, 496);

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  // The grid is for choosing a row only: no cell editor, whole-row selection, and a selection that
  // stays visible while the focus is in the edits. Changes go through the edits below, which share
  // Ariza_S.
  DBGrid1->SetOptions((DBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(Ariza_S);
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"BAS_TARIH", "Baş.Tarihi", 90},     {"BAS_SAAT", "Baş.Saati", 70},
                  {"BITIS_TARIH", "Bitiş Tarihi", 90}, {"BITIS_SAAT", "Bitiş Saati", 70},
                  {"ACIKLAMA", "Açıklama", 280}};
  // The widths add up to 600 of the 640 client pixels, which leaves room for a scroll bar.
  // Captions are decoded as UTF-8 because they hold Turkish letters, while field names are plain
  // ASCII.
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }

  // 5. Enter moves on.
  EnterIleIlerle(this);
}

void TK_ArizaF::FormCreate(TObject *) {
  if (G())
    G()->KisayolAktarNavigator(ActionList1);
}

void TK_ArizaF::FormShow(TObject *) { SetActiveControl(DBDateBAS_TARIH); }

void TK_ArizaF::FormCloseQuery(TObject *, bool &CanClose) {
  // An EAbort from the check of Ariza_Ds keeps the card open. Other exceptions are not caught
  // here, and CanClose is left as it came when nothing is raised.
  try {
    if (G())
      G()->FormClose_DsKontrol(Ariza_Ds);
  } catch (const EAbort &) {
    CanClose = false;
  }
}

void TK_ArizaF::FormClose(TObject *, TCloseAction &Action) {
  KartKapandi(this, K_ArizaF, Action);
}

// ---------------------------------------------------------------------------------------
// Rules of Ariza_Ds

void TK_ArizaF::Ariza_DsBeforeInsert(TDataSet *) { Yetki(DkGenel::dytEkle, "ARIZAEKLE"); }

void TK_ArizaF::Ariza_DsAfterInsert(TDataSet *DataSet) {
  // The list is filtered by ODAKODU and no control on the card edits it, so a new row gets its
  // room here. Without it the row would be missing from the list after the next load.
  DataSet->FieldByName(QStringLiteral("ODAKODU"))->SetAsLargeInt(OdaKodu());
}

void TK_ArizaF::Ariza_DsBeforeEdit(TDataSet *) { Yetki(DkGenel::dytDuzenle, "ARIZADUZENLE"); }

void TK_ArizaF::Ariza_DsBeforePost(TDataSet *DataSet) {
  TField *Key = DataSet->FieldByName(QStringLiteral("BLARZKODU"));
  // A key is drawn from ARIZA_GEN only while the field is null, that is, for a new row. An edited
  // row keeps the key it was loaded with.
  if (Key->IsNull())
    G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("ARIZA_GEN"));
}

void TK_ArizaF::Ariza_DsAfterPost(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

void TK_ArizaF::Ariza_DsAfterCancel(TDataSet *DataSet) { G()->TrsRollbackA({DataSet}); }

// The right is checked before the question, so a user without it is not asked at all.
// MB_DEFBUTTON2 preselects the second button, so a hasty Enter does not confirm, and any answer
// but Yes aborts the delete.
void TK_ArizaF::Ariza_DsBeforeDelete(TDataSet *) {
  Yetki(DkGenel::dytSil, "ARIZASILME");
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

void TK_ArizaF::Ariza_DsAfterDelete(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

void TK_ArizaF::Ariza_DsBeforeRefresh(TDataSet *DataSet) { G()->DataSetYenile(DataSet); }

// Runs for each row and takes the number from the room card's current row, not from the row's own
// ODAKODU. All rows therefore show the same number, and so does DBTextODANO in the header. With no
// open room the text is empty.
void TK_ArizaF::Ariza_DsCalcFields(TDataSet *DataSet) {
  QString OdaNo;
  if (K_OdaF && K_OdaF->Oda_Ds->Active() && !K_OdaF->Oda_Ds->IsEmpty())
    OdaNo = K_OdaF->Oda_Ds->FieldByName(QStringLiteral("ODANO"))->AsString();
  DataSet->FieldByName(QStringLiteral("ODANO"))->SetAsString(OdaNo);
}
