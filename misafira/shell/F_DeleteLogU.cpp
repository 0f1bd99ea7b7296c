/*
 * Shows the rows of DELETE_LOG in a read-only grid, filters and sorts them, and can delete the
 * rows that the list's query describes. The constructor builds the controls in code; the
 * WM_DEFAULTAYARYUKLE handler later fills the combos, loads the saved settings and resets the
 * filters. Filtering rewrites the SQL of DeleteLog_Q from the controls, and that SQL is the state
 * the other steps share. Deleting reuses its lines and parameter values, so it follows the last
 * filter that ran, not what has since been typed. The query's field objects must exist before rows
 * are loaded, so AlanlariHazirla comes first on both paths.
 */
#include "misafira/shell/F_DeleteLogU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <QLineEdit>

// The constructor does not set this pointer. OnClose and the destructor clear it only while it
// still points to the form going away, so closing one instance cannot wipe a pointer to another.
TF_DeleteLogF *F_DeleteLogF = nullptr;

namespace {

// Owner and parent are separate because a panel may sit on another control, as PanelFiltre does on
// TabFiltre, while the form still owns it. An alClient panel takes its size from the free space,
// so its caller passes a height of 0.
TPanel *DlPanel(TComponent *AOwner, QWidget *AParent, const char *AName, TAlign AAlign, int AHeight) {
  auto *P = new TPanel(AOwner);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AParent);
  P->SetAlign(AAlign);
  P->SetHeight(AHeight);
  P->SetBevelOuter(bvNone);
  // Cleared after SetName, since VCL-style controls can take their name as caption; the panel must
  // show no text.
  P->SetCaption(QString());
  return P;
}

// The caption and the click come from AAction, so the action has to exist before its button is
// made.
TButton *DlButon(TComponent *AOwner, QWidget *AParent, const char *AName, TAction *AAction, int ALeft, int ATop,
                 int AWidth) {
  auto *B = new TButton(AOwner);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetBounds(ALeft, ATop, AWidth, 26);
  B->SetAction(AAction);
  return B;
}

// Auto-size is turned off before the bounds are set so that the label keeps the given width. The
// height of 22 equals that of the filter boxes, and with vertical centring the text lines up with
// the box beside it.
void DlEtiket(TComponent *AOwner, QWidget *AParent, const QString &ACaption, int ALeft, int ATop, int AWidth) {
  auto *L = new TLabel(AOwner);
  L->SetParent(AParent);
  L->SetCaption(ACaption);
  L->SetAutoSize(false);
  L->SetBounds(ALeft, ATop, AWidth, 22);
  L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The action belongs to the list's owner, here the form, and not to the list itself. An empty
// AShortCut leaves the action without a key.
TAction *DlAksiyon(TActionList *AList, const char *AName, const QString &ACaption, const QString &AShortCut,
                   std::function<void()> AExecute) {
  auto *A = new TAction(AList->Owner());
  A->SetName(QString::fromLatin1(AName));
  A->SetCaption(ACaption);
  if (!AShortCut.isEmpty())
    A->SetShortCut(TextToShortCut(AShortCut));
  A->SetActionList(AList);
  // The sender is dropped, and the function is captured by value because the parameter is gone by
  // the time the action runs.
  A->OnExecute = [AExecute](TObject *) { AExecute(); };
  return A;
}

// The kinds of deleted records: ISLEM, its text and the radio group's condition.
struct TDlIslem {
  // Compared with the ISLEM column and also put between quotes in the radio group's SQL condition,
  // so it must match the stored value exactly and hold no quote character.
  const char *Islem;
  // Read as UTF-8 because it holds Turkish letters, while Islem is plain Latin-1.
  const char *Metin;
};
// The order fixes the radio indexes: these five take 0 to 4 and "Hepsi" follows at 5. A new entry
// would push "Hepsi" to 6, so the literal 5 in Olustur and in TemizleExecute would have to change
// with it.
const TDlIslem CDlIslemler[] = {{"CARI", "Cari"},
                                {"CARIHR", "Cari Hareket"},
                                {"CEK_SENET", "Çek / Senet"},
                                {"BANKAHR", "Banka Hareket"},
                                {"REZERVASYON", "Rezervasyon"}};

} // namespace

// The match is exact and case-sensitive: "CEK_SENET" gives "Çek / Senet". A code that is not in
// the table gives an empty string, which leaves the ISLEM_STR cell blank.
QString TF_DeleteLogF::IslemMetni(const QString &AIslem) {
  for (const TDlIslem &I : CDlIslemler)
    if (AIslem == QLatin1String(I.Islem))
      return QString::fromUtf8(I.Metin);
  return QString();
}

TF_DeleteLogF::TF_DeleteLogF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("F_DeleteLogF"));
  SetCaption(QStringLiteral("Silinen Kayıt Logları"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(900);
  SetClientHeight(540);
  Olustur();
  BeginLoading();
  EndLoading();
  // The combo queries and saved settings wait for this message, when Olustur has already created
  // every control they touch.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { VarsayilanlariYukle(); });
  // Settings are saved first, while the controls still hold their state. caFree then asks for the
  // form to be freed, and the global pointer is cleared at once so that nobody reaches the form
  // through it in the meantime.
  OnClose = [this](TObject *, TCloseAction &Action) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FFormAyarKaydet(this, QString());
    Action = caFree;
    if (F_DeleteLogF == this)
      F_DeleteLogF = nullptr;
    if (AnaF && AnaF->JvBalloonHint1)
      AnaF->JvBalloonHint1->HideHint();
  };
}

// Covers a form that is destroyed without passing through OnClose.
TF_DeleteLogF::~TF_DeleteLogF() {
  if (F_DeleteLogF == this)
    F_DeleteLogF = nullptr;
}

// Creation order matters here: the query comes before its data source, the actions before their
// buttons, and PanelFiltre before the helpers that place controls on it.
void TF_DeleteLogF::Olustur() {
  DeleteLog_Q = new TDkAdQuery(this);
  DeleteLog_Q->SetName(QStringLiteral("DeleteLog_Q"));
  // Without D_Genel the query stays unconnected; VarsayilanlariYukle tests the same pointer and
  // returns early.
  if (D_Genel) {
    DeleteLog_Q->SetConnection(D_Genel->Ana_DB);
    DeleteLog_Q->SetTransaction(D_Genel->Ana_DB->Transaction());
  }
  DeleteLog_Q->OnCalcFields = [this](TDataSet *D) { HesapliAlanlar(D); };
  DeleteLog_S = new TDataSource(this);
  DeleteLog_S->SetName(QStringLiteral("DeleteLog_S"));
  DeleteLog_S->SetDataSet(DeleteLog_Q);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Filtrele = DlAksiyon(ActionList1, "Filtrele", QStringLiteral("Filtrele"), QStringLiteral("F2"),
                       [this] { FiltreleExecute(); });
  Temizle = DlAksiyon(ActionList1, "Temizle", QStringLiteral("Temizle"), QStringLiteral("F3"),
                      [this] { TemizleExecute(); });
  LoglariSil = DlAksiyon(ActionList1, "LoglariSil", QStringLiteral("Listelenen Logları Sil"), QString(),
                         [this] { LoglariSilExecute(); });
  // The print button opens the main form's report menu on the list's slot.
  Yazdir = DlAksiyon(ActionList1, "Yazdir", QStringLiteral("Yazdır"), QString(), [this] {
    // btnYazdir is created further down. This works because the lambda captures the form and reads
    // the member only when the action runs.
    if (AnaF)
      AnaF->RaporMenusuAc(btnYazdir, QStringLiteral("ToolButtonYazdir"));
  });
  Kisayollar = DlAksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QString(), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionList1);
  });
  FiltrelemeOzellestir = DlAksiyon(ActionList1, "FiltrelemeOzellestir", QStringLiteral("Filtreleme Özelleştir"),
                                   QStringLiteral("F7"), [this] { Genel::FiltreOzellestir(ActiveControl()); });
  Kapat = DlAksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  DkFormHeader1->SetTitle(QStringLiteral("Silinen Kayıt Logları"));

  auto *PanelButon = DlPanel(this, this, "PanelButon", alTop, 36);
  btnLoglariSil = DlButon(this, PanelButon, "btnLoglariSil", LoglariSil, 8, 5, 150);
  btnYazdir = DlButon(this, PanelButon, "btnYazdir", Yazdir, 164, 5, 90);
  btnKapat = DlButon(this, PanelButon, "btnKapat", Kapat, 792, 5, 100);

  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alTop);
  PageControl1->SetHeight(176);
  TabFiltre = new TTabSheet(this);
  TabFiltre->SetName(QStringLiteral("TabFiltre"));
  TabFiltre->SetCaption(QStringLiteral("Filtreleme"));
  TabFiltre->SetPageControl(PageControl1);
  // Enter on the sort page is routed to FiltreTusu, because the form's own key handler reacts only
  // inside PanelFiltre.
  if (gDkZenvaraGenel)
    TabSIRA = gDkZenvaraGenel->CreateFilterSortPage(PageControl1, -1,
                                                    [this](TObject *S, QChar &Key) { FiltreTusu(S, Key); });
  PageControl1->SetActivePage(TabFiltre);
  PanelFiltre = DlPanel(this, TabFiltre, "PanelFiltre", alClient, 0);

  // Two boxes may share one column with different filter types, as EditBLKODU1 and EditBLKODU2 do
  // for BLKODU to form a range. ASayi marks the value as an integer; otherwise the field type is
  // left at its default.
  auto Kutu = [this](const char *AName, const char *AAlan, DkFiltre::TFilterType ATip, bool ASayi, int ALeft,
                     int ATop, int AWidth) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(PanelFiltre);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AAlan));
    if (ASayi)
      E->SetF_FieldType(DkEdit::ftInteger);
    E->SetF_FilterType(ATip);
    return E;
  };
  // A csDropDownList accepts no typed text, so a value can be shown only if it is among the items.
  // TemizleExecute relies on this when it adds a missing user name.
  auto Kombo = [this](const char *AName, const char *AAlan, int ALeft, int ATop) {
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(PanelFiltre);
    C->SetBounds(ALeft, ATop, 150, 22);
    C->SetStyle(csDropDownList);
    C->SetF_FieldName(QString::fromLatin1(AAlan));
    C->SetF_FilterType(DkFiltre::ftEsit);
    return C;
  };
  DlEtiket(this, PanelFiltre, QStringLiteral("Bilg.Kodu"), 8, 8, 90);
  EditBLKODU1 = Kutu("EditBLKODU1", "BLKODU", DkFiltre::ftBuyukEsit, true, 100, 8, 70);
  EditBLKODU2 = Kutu("EditBLKODU2", "BLKODU", DkFiltre::ftKucukEsit, true, 176, 8, 74);
  DlEtiket(this, PanelFiltre, QStringLiteral("Adı"), 8, 36, 90);
  EditADI = Kutu("EditADI", "ADI", DkFiltre::ftLike1, false, 100, 36, 150);
  DlEtiket(this, PanelFiltre, QStringLiteral("Soyadı"), 8, 64, 90);
  EditSOYADI = Kutu("EditSOYADI", "SOYADI", DkFiltre::ftLike1, false, 100, 64, 150);
  DlEtiket(this, PanelFiltre, QStringLiteral("Kullanıcı Adı"), 8, 92, 90);
  ComboUSERNAME = Kombo("ComboUSERNAME", "USERNAME", 100, 92);
  DlEtiket(this, PanelFiltre, QStringLiteral("Makine Adı"), 8, 120, 90);
  ComboMAKINA_ADI = Kombo("ComboMAKINA_ADI", "MAKINA_ADI", 100, 120);
  DlEtiket(this, PanelFiltre, QStringLiteral("Kodu"), 264, 8, 70);
  EditKODU1 = Kutu("EditKODU1", "KODU", DkFiltre::ftBuyukEsit, false, 336, 8, 80);
  EditKODU2 = Kutu("EditKODU2", "KODU", DkFiltre::ftKucukEsit, false, 422, 8, 80);
  DlEtiket(this, PanelFiltre, QStringLiteral("Açıklama"), 264, 36, 70);
  EditACIKLAMA = Kutu("EditACIKLAMA", "ACIKLAMA", DkFiltre::ftLike2, false, 336, 36, 166);

  // "Silme Tarihi": the dates on TARIHI, the times on SAATI (separate columns).
  auto *GrupTarih = new TGroupBox(this);
  GrupTarih->SetName(QStringLiteral("GroupTARIH"));
  GrupTarih->SetParent(PanelFiltre);
  GrupTarih->SetCaption(QStringLiteral("Silme Tarihi"));
  GrupTarih->SetBounds(264, 64, 238, 80);
  // The group box is the parent, but it lies inside PanelFiltre, so Enter in these edits still
  // starts the filter.
  auto Tarih = [this, GrupTarih](const char *AName, DkFiltre::TDateFilterType ATip, int ATop) {
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(GrupTarih);
    D->SetBounds(76, ATop, 90, 22);
    D->SetF_FieldName(QStringLiteral("TARIHI"));
    D->SetF_FieldType(DkGenel::dtDateOrTime);
    D->SetF_FilterType(ATip);
    return D;
  };
  auto Saat = [this, GrupTarih](const char *AName, DkFiltre::TDateFilterType ATip, int ATop) {
    auto *T = new TDkFiltreTimeEdit(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetParent(GrupTarih);
    T->SetBounds(170, ATop, 60, 22);
    T->SetF_FieldName(QStringLiteral("SAATI"));
    T->SetF_FieldType(DkGenel::dtDateOrTime);
    T->SetF_FilterType(ATip);
    return T;
  };
  DlEtiket(this, GrupTarih, QStringLiteral("Tarihinden"), 8, 20, 66);
  DateTARIHI1 = Tarih("DateTARIHI1", DkFiltre::dftBuyukEsit, 20);
  TimeSAATI1 = Saat("TimeSAATI1", DkFiltre::dftBuyukEsit, 20);
  DlEtiket(this, GrupTarih, QStringLiteral("Tarihine"), 8, 48, 66);
  DateTARIHI2 = Tarih("DateTARIHI2", DkFiltre::dftKucukEsit, 48);
  TimeSAATI2 = Saat("TimeSAATI2", DkFiltre::dftKucukEsit, 48);

  RadioISLEM = new TDkFiltreRadioGroup(this);
  RadioISLEM->SetName(QStringLiteral("RadioISLEM"));
  RadioISLEM->SetParent(PanelFiltre);
  RadioISLEM->SetCaption(QStringLiteral("Silme İşlemi"));
  // Parallel lists: the text and the condition at the same index belong together, so both must
  // grow in step.
  QStringList Metinler, Sartlar;
  for (const TDlIslem &I : CDlIslemler) {
    Metinler << QString::fromUtf8(I.Metin);
    // The entry CARI becomes ISLEM='CARI'.
    Sartlar << QStringLiteral("ISLEM='%1'").arg(QString::fromLatin1(I.Islem));
  }
  Metinler << QStringLiteral("Hepsi");
  Sartlar << QString();
  RadioISLEM->SetItemsList(Metinler);
  TStringList SqlSartlari;
  for (const QString &S : Sartlar)
    SqlSartlari.Add(S);
  RadioISLEM->SetF_SQLValues(SqlSartlari);
  // Index 5 is "Hepsi", right after the five kinds at 0 to 4.
  RadioISLEM->SetF_DefaultIndex(5);
  RadioISLEM->SetColumns(2);
  RadioISLEM->SetBounds(516, 8, 260, 100);

  btnTemizle = DlButon(this, PanelFiltre, "btnTemizle", Temizle, 676, 116, 100);
  btnFiltrele = DlButon(this, PanelFiltre, "btnFiltrele", Filtrele, 782, 116, 100);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  // Panel 0 holds the fixed label and panel 1 the number, which KayitSayisiGoster writes.
  StatusBar1->AddPanel(QStringLiteral("Kayıt Sayısı"), 100);
  StatusBar1->AddPanel(QString(), 100);
  auto *PanelSayi = DlPanel(this, this, "PanelSayi", alBottom, 28);
  btnKayitSayisi = new TButton(this);
  btnKayitSayisi->SetName(QStringLiteral("btnKayitSayisi"));
  btnKayitSayisi->SetParent(PanelSayi);
  btnKayitSayisi->SetCaption(QStringLiteral("?"));
  btnKayitSayisi->SetBounds(0, 0, 28, 28);
  btnKayitSayisi->SetAlign(alRight);
  btnKayitSayisi->SetHint(QStringLiteral("Kayıt Sayısı"));
  btnKayitSayisi->SetShowHint(true);
  btnKayitSayisi->OnClick = [this](TObject *) { KayitSayisiGoster(); };

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  // Several rows can be selected, but the selection plays no part in LoglariSilExecute, which
  // works from the query's conditions.
  DBGrid1->SetOptions((DBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection | dgMultiSelect);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(DeleteLog_S);
  // Columns are bound by field name. ADI_SOYADI_STR and ISLEM_STR are not in the table; they exist
  // only once AlanlariHazirla has added them as calculated fields.
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"TARIHI", "Tarihi", 80},          {"SAATI", "Saati", 60},
                  {"ADI_SOYADI_STR", "Personel", 120}, {"ISLEM_STR", "Silme İşlemi", 90},
                  {"ACIKLAMA", "Açıklama", 200},       {"MAKINA_ADI", "Bilgisayar Adı", 100},
                  {"USERNAME", "Kullanıcı Adı", 90},   {"KODU", "Silinen İşlem Kodu", 100},
                  {"BLKODU", "Bil.Kodu", 60}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }

  // Enter in a filter control filters.
  SetKeyPreview(true);
  OnKeyPress = [this](TObject *, QChar &Key) {
    if (Key != QLatin1Char('\r'))
      return;
    QWidget *Odak = focusWidget();
    if (Odak && PanelFiltre->isAncestorOf(Odak)) {
      // Swallows the key so that the focused control does not act on the same Enter again.
      Key = QChar(0);
      Filtrele->Execute();
    }
  };
}

// Does nothing without a live connection, leaving the combos unfilled and the settings unloaded.
void TF_DeleteLogF::VarsayilanlariYukle() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  AlanlariHazirla();
  // 1. The user names (SYSDBA second) and the machines found in the log.
  G->ComboVeriAktar(D_Genel->Ana_DB, QStringLiteral("SELECT USERNAME FROM PERSONEL ORDER BY USERNAME"),
                    {ComboUSERNAME}, false, nullptr);
  // The blank row lets the user choose no name in a list that takes no typing. Names A and B from
  // PERSONEL end up as blank, SYSDBA, A, B.
  ComboUSERNAME->Items().Insert(0, QString());
  ComboUSERNAME->Items().Insert(1, QStringLiteral("SYSDBA"));
  G->ComboVeriAktar(D_Genel->Ana_DB, QStringLiteral("SELECT DISTINCT MAKINA_ADI FROM DELETE_LOG ORDER BY MAKINA_ADI"),
                    {ComboMAKINA_ADI}, false, nullptr);
  ComboMAKINA_ADI->Items().Insert(0, QString());
  // 2. Only a user who may search every user's entries chooses the user.
  ComboUSERNAME->SetEnabled(G->YetkiKontrol(QStringLiteral("DELETELOG_ARAMATUMU"), true));
  // 3. The saved settings, 4. the filters cleared.
  G->FFormAyarYukle(this, {QStringLiteral("DELETE_LOG")}, {QString()}, DeleteLog_Q,
                    [this](TObject *S, QChar &Key) { FiltreTusu(S, Key); }, QString());
  // Runs after the settings are loaded so that the reset has the last word on the filter controls.
  TemizleExecute();
  PageControl1->SetActivePage(TabFiltre);
}

// Serves the sort page and is also handed to FFormAyarYukle. Unlike the form's OnKeyPress it
// leaves Key unchanged.
void TF_DeleteLogF::FiltreTusu(TObject *, QChar &Key) {
  if (Key == QChar(13))
    Filtrele->Execute();
}

// Creates the query's field objects by hand. A dataset builds its own fields only when it has
// none, so adding the two calculated ones means that every table column needs an object too.
void TF_DeleteLogF::AlanlariHazirla() {
  // A second pass would add fields whose names are already taken.
  if (FAlanlarHazir)
    return;
  DeleteLog_Q->Close();
  // The condition 1=0 matches no row, yet opening the query still describes the columns and fills
  // FieldDefs. The query is closed again because fields are added to a closed dataset.
  DeleteLog_Q->SQL()->SetText(QStringLiteral("SELECT * FROM DELETE_LOG WHERE 1=0"));
  DeleteLog_Q->Open();
  DeleteLog_Q->Close();
  // release() gives up the smart pointer's ownership, and the field is attached to the dataset
  // instead.
  for (int I = 0; I < DeleteLog_Q->FieldDefs().Count(); ++I)
    DeleteLog_Q->FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(DeleteLog_Q);
  for (const char *Ad : {"ADI_SOYADI_STR", "ISLEM_STR"}) {
    auto *F = new TStringField(this);
    F->Size = 50;
    F->SetFieldName(QString::fromLatin1(Ad));
    // Marks the field as having no column behind it; its value comes from HesapliAlanlar through
    // OnCalcFields.
    F->FieldKind = fkCalculated;
    F->SetDataSet(DeleteLog_Q);
  }
  FAlanlarHazir = true;
}

// Runs for a record whenever the dataset needs its calculated values. ADI "Ali" and SOYADI "Kaya"
// give "Ali Kaya", and ISLEM "CARIHR" gives "Cari Hareket".
void TF_DeleteLogF::HesapliAlanlar(TDataSet *D) {
  D->FieldByName(QStringLiteral("ADI_SOYADI_STR"))
      ->SetAsString(D->FieldByName(QStringLiteral("ADI"))->AsString() + QStringLiteral(" ") +
                    D->FieldByName(QStringLiteral("SOYADI"))->AsString());
  D->FieldByName(QStringLiteral("ISLEM_STR"))->SetAsString(IslemMetni(D->FieldByName(QStringLiteral("ISLEM"))->AsString()));
}

void TF_DeleteLogF::TemizleExecute() {
  // The general clearing comes first, because the user name and the radio choice set below would
  // otherwise be wiped again.
  TDkGenelCmp::FFormTemizle(this, QString());
  // A user other than the administrator sees his own deletions.
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (G && !G->YetkilimiFunc()) {
    // IndexOf gives -1 for a name that is not listed. The name is then appended and selected by
    // its new last index: with 4 items it lands at 4, which is Count() - 1 after the addition.
    const int I = ComboUSERNAME->Items().IndexOf(G->LoginUserName);
    if (I >= 0)
      ComboUSERNAME->SetItemIndex(I);
    else {
      ComboUSERNAME->Items().Add(G->LoginUserName);
      ComboUSERNAME->SetItemIndex(ComboUSERNAME->Items().Count() - 1);
    }
  }
  RadioISLEM->SetItemIndex(5);
}

void TF_DeleteLogF::FiltreleExecute() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  AlanlariHazirla();
  // 1.
  G->FFormFiltreBasla(this, ActionList1, QString());
  try {
    // 2. The rows with the filter's conditions and the sort page's order.
    DeleteLog_Q->Close();
    DeleteLog_Q->SQL()->Clear();
    DeleteLog_Q->SQL()->Add(QStringLiteral("SELECT * FROM DELETE_LOG"));
    // Always true, so there is a WHERE clause for further conditions to extend even when no filter
    // is set.
    DeleteLog_Q->SQL()->Add(QStringLiteral("WHERE 1=1"));
    // Conditions go in before the sort order, as SQL requires ORDER BY after WHERE.
    TDkGenelCmp::FFormSQLKodAktar(DeleteLog_Q, this, QString());
    TDkGenelCmp::FFormSiralamaSQLAktar(this, DeleteLog_Q, QString());
    // 3.
    DeleteLog_Q->Open();
  } catch (...) {
    // Closes what FFormFiltreBasla began on the failure path too, then passes the error on.
    G->FFormFiltreBitir(this, ActionList1);
    throw;
  }
  // When the count is not taken, the panel is emptied so that the number from an earlier filter
  // does not stay beside the new list. The "?" button can still fetch it.
  if (AnaF && AnaF->PerfKayitSayisi())
    KayitSayisiGoster();
  else
    StatusBar1->Panels(1)->SetText(QString());
  // 4.
  G->FFormFiltreBitir(this, ActionList1);
  DBGrid1->setFocus();
}

// Checks the right, asks, deletes in one statement, reports, then filters again. Nothing in the
// table changes before the question is answered.
void TF_DeleteLogF::LoglariSilExecute() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // 1.
  if (!G || !G->YetkiKontrol(QStringLiteral("LOGSILME"), true))
    return;
  // 2.
  if (G->MesajYESNO(QStringLiteral("Listelenen loglar silinecektir\r\nDevam etmek istiyor musunuz?"), 256, 32) != 6)
    return;
  // 3. The list's own conditions under a DELETE (its order left off), the same values.
  bool Tamam = true;
  try {
    // Before the first filter the query holds at most the single line set by AlanlariHazirla, so
    // there is no separate WHERE line to reuse. Abort raises an exception that the handler below
    // turns into the failure message, and no DELETE without conditions is sent.
    if (DeleteLog_Q->SQL()->Count() < 2)
      Abort();
    QStringList Satirlar{QStringLiteral("DELETE FROM DELETE_LOG")};
    // Starts at 1 to skip the SELECT line. Lines SELECT, WHERE 1=1, a condition on ISLEM and ORDER
    // BY become DELETE, WHERE 1=1 and that condition. If the filter added no condition, only WHERE
    // 1=1 remains and the statement covers the whole table.
    for (int I = 1; I < DeleteLog_Q->SQL()->Count(); ++I) {
      const QString S = DeleteLog_Q->SQL()->Strings(I);
      // Drops a line only when ORDER BY opens it, ignoring leading spaces and letter case, so the
      // order must stand on its own line.
      if (!S.trimmed().startsWith(QStringLiteral("ORDER BY"), Qt::CaseInsensitive))
        Satirlar << S;
    }
    TADQuery Sil;
    Sil.SetConnection(D_Genel->Ana_DB);
    Sil.SQL()->SetText(Satirlar.join(QStringLiteral("\r\n")));
    // Comes after SetText, because the parameters to receive the values arise from the SQL text.
    Sil.Params().AssignValues(DeleteLog_Q->Params());
    Sil.ExecSQL();
    // Inside the try block, so a failed commit is also rolled back and reported as a failure.
    G->TrsCommit(D_Genel->Ana_DB);
  } catch (const Exception &) {
    Tamam = false;
    // The failure may come before a transaction was started, as with Abort above, so rollback is
    // tried only when one is open.
    if (D_Genel->Ana_DB->InTransaction())
      D_Genel->Ana_DB->Rollback();
  }
  // 4.
  G->MesajBilgi(G->_(Tamam ? QStringLiteral("İşlem Tamamlandı") : QStringLiteral("İşlem Tamamlanamadı")),
                static_cast<std::uint16_t>(GenelMesajTipi), btnLoglariSil);
  // Runs after success and failure alike. It rebuilds the SQL from the controls as they stand now,
  // so filters edited since the last run take effect here.
  FiltreleExecute();
}

// Called by the "?" button and after filtering. With the query closed it leaves the panel as it
// was.
void TF_DeleteLogF::KayitSayisiGoster() {
  if (gDkZenvaraGenel && DeleteLog_Q->Active())
    StatusBar1->Panels(1)->SetText(QString::number(
        gDkZenvaraGenel->KayitSayisiAl1(DeleteLog_Q, QStringLiteral("DELETE_LOG"), QStringLiteral("BLKODU"))));
}
