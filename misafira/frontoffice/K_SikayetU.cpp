/*
 * Edits one row of SIKAYET, a complaint or fault record, in a form built entirely in code. The
 * constructor has Olustur make the dataset, actions and data-bound edits, and a later
 * WM_DEFAULTAYARYUKLE message opens the requested row through KayitAc. From then on the dataset's
 * events carry the rules: the Before events test permissions or supply the key, and the After
 * events commit or roll back. The edits, the navigator and the actions all work on that single
 * dataset, so these rules hold whichever of them starts the change.
 */
#include "misafira/frontoffice/K_SikayetU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace KartKontrolleri;

TK_SikayetF *K_SikayetF = nullptr;

namespace {

TDkZenvaraGenelCmp *G() { return gDkZenvaraGenel; }
// The name is read as Latin-1, which suits the plain ASCII column names used here; a name with
// Turkish letters in UTF-8 source would be garbled.
TField *Alan(TDataSet *D, const char *AAd) { return D->FieldByName(QString::fromLatin1(AAd)); }

} // namespace

TK_SikayetF::TK_SikayetF(TComponent *AOwner) : TDkFormBaseKytF(AOwner) {
  SetName(QStringLiteral("K_SikayetF"));
  SetCaption(QStringLiteral("Şikayet ve Arıza Kaydı"));
  QFont F(QStringLiteral("Tahoma"));
  // The size is in pixels, not points, because the rows below are placed at fixed pixel steps and
  // the text has to fit them.
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(640);
  SetClientHeight(600);
  Olustur();
  BeginLoading();
  EndLoading();
  // The row the caller asked for (0: none); the key is given back.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) {
    // The key is cleared after the open, so a repeated message looks for key 0 instead of opening
    // the earlier row again.
    KayitAc(SecilenBlKodu);
    SecilenBlKodu = 0;
  });
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

// The global is cleared only when it points to this form, so destroying one instance does not lose
// the pointer to another.
TK_SikayetF::~TK_SikayetF() {
  if (K_SikayetF == this)
    K_SikayetF = nullptr;
}

void TK_SikayetF::Olustur() {
  // 1. The row.
  Sikayet_Ds = KartSorgusu(this, "Sikayet_Ds", QStringLiteral("SELECT * FROM SIKAYET WHERE BLKODU=:P1"));
  Sikayet_Ds->BeforeInsert = [this](TDataSet *D) { Sikayet_DsBeforeInsert(D); };
  Sikayet_Ds->AfterInsert = [this](TDataSet *D) { Sikayet_DsAfterInsert(D); };
  Sikayet_Ds->BeforeEdit = [this](TDataSet *D) { Sikayet_DsBeforeEdit(D); };
  Sikayet_Ds->BeforePost = [this](TDataSet *D) { Sikayet_DsBeforePost(D); };
  Sikayet_Ds->AfterPost = [this](TDataSet *D) { Sikayet_DsAfterPost(D); };
  Sikayet_Ds->AfterCancel = [this](TDataSet *D) { Sikayet_DsAfterCancel(D); };
  Sikayet_Ds->BeforeDelete = [this](TDataSet *D) { Sikayet_DsBeforeDelete(D); };
  Sikayet_Ds->AfterDelete = [this](TDataSet *D) { Sikayet_DsAfterDelete(D); };
  Sikayet_S = new TDataSource(this);
  Sikayet_S->SetName(QStringLiteral("Sikayet_S"));
  Sikayet_S->SetDataSet(Sikayet_Ds);

  // 2. The actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  std::tie(DsPrior, DsNext, DsInsert, DsDelete, DsPost, DsCancel, DsRefresh) =
      KayitAksiyonlari(ActionList1, DBNavigator1, true);

  // 3. Header, buttons and navigator.
  DkFormHeader1 = Baslik(this, QStringLiteral("Şikayet ve Arıza Kaydı"));
  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 532, 5, 100);
  // The button is made with an empty caption because the action supplies its text and its click,
  // which keeps it in step with the Esc shortcut.
  btnKapat->SetAction(Kapat);
  PanelNav = Panel(this, this, "PanelNav", alBottom, 32);
  DBNavigator1 = Gezgin(this, PanelNav, Sikayet_S, QStringLiteral("SIKAYET"), QStringLiteral("BLKODU"),
                        NavBtn(nbInsert) | NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel) |
                            NavBtn(nbRefresh));

  // 4. The edits.
  GroupKayit = Grup(this, this, "GroupKayit", QString(), 8, 72, 624, 490);
  TDataSource *S = Sikayet_S;
  const int L1 = 12, E1 = 132, D = 27;
  int Y = 16;
  // Adds a label and its edit at the current Y, then moves Y down by D. Y is captured by
  // reference, so calls and the hand-placed combos share one running position: the first row is at
  // 16, the second at 43, the third at 70. The order of the calls is therefore the order on
  // screen.
  auto Satir = [&](const QString &ACap, const char *AName, const char *AField, int AW) {
    Etiket(this, GroupKayit, ACap, L1, Y, 116);
    TDBEdit *E = DBEdit(this, GroupKayit, AName, S, AField, E1, Y, AW);
    Y += D;
    return E;
  };
  DBEditTARIH = Satir(QStringLiteral("Bildirim Tarihi"), "DBEditTARIH", "TARIH", 120);
  DBEditSAAT = Satir(QStringLiteral("Bildirim Saati"), "DBEditSAAT", "SAAT", 120);
  DBEditKONU = Satir(QStringLiteral("Şikayet Konusu"), "DBEditKONU", "KONU", 300);
  DBEditACIKLAMA = Satir(QStringLiteral("Açıklama"), "DBEditACIKLAMA", "ACIKLAMA", 480);
  DBEditODAADI = Satir(QStringLiteral("Oda / Departman"), "DBEditODAADI", "ODAADI", 300);
  DBEditBILDIREN = Satir(QStringLiteral("Bildiren"), "DBEditBILDIREN", "BILDIREN", 300);
  QStringList Oncelikler, Degerler;
  // The texts count from 1 but the stored values from 0: "1.Öncelik" is saved as 0 and "5.Öncelik"
  // as 4.
  for (int N = 0; N <= 4; ++N) {
    Oncelikler << QStringLiteral("%1.Öncelik").arg(N + 1);
    Degerler << QString::number(N);
  }
  Etiket(this, GroupKayit, QStringLiteral("Öncelik"), L1, Y, 116);
  DBComboONCELIK = DBComboBox(this, GroupKayit, "DBComboONCELIK", S, "ONCELIK", Oncelikler, Degerler, E1, Y, 200);
  Y += D;
  // The status list reuses the values 0 to 4 and needs 5 and 6 as well, to pair with the seven
  // texts of Durumlar. They are added only after the priority combo is filled, which has just five
  // texts.
  Degerler << QStringLiteral("5") << QStringLiteral("6");
  Etiket(this, GroupKayit, QStringLiteral("Durumu"), L1, Y, 116);
  DBComboDURUMU = DBComboBox(this, GroupKayit, "DBComboDURUMU", S, "DURUMU", Durumlar(), Degerler, E1, Y, 240);
  Y += D;
  DBEditCOZUMTARIHI = Satir(QStringLiteral("Çözüm Tarihi"), "DBEditCOZUMTARIHI", "COZUMTARIHI", 120);
  DBEditCOZUMSAATI = Satir(QStringLiteral("Çözüm Saati"), "DBEditCOZUMSAATI", "COZUMSAATI", 120);
  DBEditCOZUMLEYEN = Satir(QStringLiteral("Çözümleyen"), "DBEditCOZUMLEYEN", "COZUMLEYEN", 300);
  DBEditONAYLAYAN = Satir(QStringLiteral("Onaylayan"), "DBEditONAYLAYAN", "ONAYLAYAN", 300);
  // The special codes offer the values already used in their column.
  for (int I = 0; I < 3; ++I) {
    const QString Kolon = QStringLiteral("OZELKODU%1").arg(I + 1);
    Etiket(this, GroupKayit, QStringLiteral("Özel Kodu %1").arg(I + 1), L1, Y, 116);
    auto *E = new TDkDBBtnEdit(this);
    E->SetName(QStringLiteral("DBEditOZELKODU%1").arg(I + 1));
    E->SetParent(GroupKayit);
    E->SetBounds(E1, Y, 240, 22);
    E->SetDataSource(S);
    E->SetDataField(Kolon);
    // E and Kolon are captured by value because both are locals of the loop pass and the click
    // comes long after it; captured by reference they would dangle.
    E->OnBtnClick = [this, E, Kolon](TObject *) {
      Genel::OzelKodSec(this, Sikayet_Ds, QStringLiteral("SIKAYET"), E, Kolon, QString());
    };
    E->DkWinButton()->SetCaption(QStringLiteral("…"));
    DBEditOZELKODU[I] = E;
    Y += D;
  }

  EnterIleIlerle(this);
}

void TK_SikayetF::FormCreate(TObject *) {
  if (G())
    G()->KisayolAktarNavigator(ActionList1);
}

// An EAbort from the check of the dataset keeps the form open. Other exceptions are not caught
// here and pass on to the caller.
void TK_SikayetF::FormCloseQuery(TObject *, bool &CanClose) {
  try {
    if (G())
      G()->FormClose_DsKontrol(Sikayet_Ds);
  } catch (const EAbort &) {
    CanClose = false;
  }
}

void TK_SikayetF::FormClose(TObject *, TCloseAction &Action) { KartKapandi(this, K_SikayetF, Action); }

// Binds the key to :P1 of the SIKAYET query. The cast drops any fraction, and a key that matches
// no row leaves the dataset empty.
void TK_SikayetF::KayitAc(long double AKod) {
  if (G())
    G()->DataSetAcInt(Sikayet_Ds, {QVariant(static_cast<qlonglong>(AKod))});
}

// ---------------------------------------------------------------------------------------
// Rules of Sikayet_Ds

void TK_SikayetF::Sikayet_DsBeforeInsert(TDataSet *) {
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("SIKAYETEKLE"), DBNavigator1))
    Abort();
}

// A new row starts with status 0 ("İlk Kayıt") and priority 0 ("1.Öncelik"), so both combos show a
// choice at once. The moment of the report is split over two fields, the day in TARIH and the time
// in SAAT.
void TK_SikayetF::Sikayet_DsAfterInsert(TDataSet *DataSet) {
  Alan(DataSet, "DURUMU")->SetAsInteger(0);
  Alan(DataSet, "ONCELIK")->SetAsInteger(0);
  Alan(DataSet, "TARIH")->SetAsDateTime(Date());
  Alan(DataSet, "SAAT")->SetAsDateTime(Time());
  TDkGenelCmp::SetFocus(DBEditTARIH);
}

void TK_SikayetF::Sikayet_DsBeforeEdit(TDataSet *) {
  if (G() && !G()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("SIKAYETDUZENLE"), DBNavigator1))
    Abort();
}

// The key is drawn from SIKAYET_GEN only when it is null or 0, so posting an edited row keeps its
// key and a cancelled insert uses up none.
void TK_SikayetF::Sikayet_DsBeforePost(TDataSet *DataSet) {
  TField *Key = Alan(DataSet, "BLKODU");
  if (Key->IsNull() || Key->AsLargeInt() == 0)
    G()->NewKoduField(D_Genel->Ana_DB, Key, QStringLiteral("SIKAYET_GEN"));
}

void TK_SikayetF::Sikayet_DsAfterPost(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

void TK_SikayetF::Sikayet_DsAfterCancel(TDataSet *DataSet) { G()->TrsRollbackA({DataSet}); }

// The permission is tested before the question, so a user without it is never asked. Any answer
// but yes aborts the delete, and MB_DEFBUTTON2 puts the default on the second button, so a hasty
// Enter does not confirm.
void TK_SikayetF::Sikayet_DsBeforeDelete(TDataSet *) {
  if (!G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("SIKAYETSILME"), DBNavigator1))
    Abort();
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

void TK_SikayetF::Sikayet_DsAfterDelete(TDataSet *DataSet) { G()->TrsCommitA(D_Genel->Ana_DB, {DataSet}, {}); }

// The position of a text is the value stored in DURUMU: "İlk Kayıt" is 0, "İşlem Tamam" 4 and
// "İptal" 6. Add new texts at the end, with a matching value in Olustur; inserting or reordering
// would change the meaning of saved rows.
QStringList TK_SikayetF::Durumlar() {
  return {QStringLiteral("İlk Kayıt"),          QStringLiteral("İncelendi Beklemede"),
          QStringLiteral("Teknik Birime bilgi verildi"), QStringLiteral("İşlem Sürüyor"),
          QStringLiteral("İşlem Tamam"),        QStringLiteral("İşlemler Onaylandı"),
          QStringLiteral("İptal")};
}
