/*
 * Copies the rows of a spreadsheet into the MUSTERI table, following a mapping of table columns to
 * sheet columns that the user edits in a grid. The constructor builds the controls and then fills
 * the mapping from its saved file and the built-in list; closing the form writes it back.
 * BilgileriAktar checks the file and the mapping, opens the sheet, takes a snapshot of the marked
 * rows into FEslemeler and calls SatirAktar for one sheet row after another. A row is posted and
 * committed by itself, so a failing row does not undo earlier ones. FAktariliyor guards the whole
 * run, because events are processed between the rows.
 */
#include "misafira/frontoffice/K_ExcelAktarU.h"

#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkExcelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressBar>

#include <functional>

// The constructor does not set this pointer; the destructor clears it if it still points at the
// form being destroyed.
TK_ExcelAktarF *K_ExcelAktarF = nullptr;

namespace {

using namespace KartKontrolleri;

// May be null. The helpers and the form test for that and then go on without translation, user
// name or server date.
TDkZenvaraGenelCmp *EaGenel() { return gDkZenvaraGenel; }
QString EaCevir(const QString &AText) { return EaGenel() ? EaGenel()->_(AText) : AText; }

// Without the general object the message is dropped silently, so callers must not rely on the user
// having seen it.
void EaBilgi(const QString &AMetin, QWidget *AKontrol = nullptr) {
  if (EaGenel())
    EaGenel()->MesajBilgi(AMetin, static_cast<std::uint16_t>(GenelMesajTipi), AKontrol);
}

// An entry is the MUSTERI column, a bar and the caption. The column part is used unchanged as a
// field name in SatirAktar, so it must exist in the table. The order here is the order in which
// TabloDoldur appends missing rows.
const char *const EaAlanlar[] = {
    "ADI|Adı",
    "SOYADI|Soyadı",
    "SERINO|Seri No",
    "HUVIYETTURU|Hüviyet Türü",
    "HUVIYETNO|Hüviyet No",
    "PAS_NO|Pasaport No",
    "PAS_VERENMAKAM|Pasaportu Veren Makam",
    "PAS_DUZENTAR|Pasaport Düzenleme Tarihi",
    "PAS_GECERTAR|Pasaport Geçerlilik Tarihi",
    "PAS_ACIKLAMA|Pasaport Açıklama",
    "MESLEGI|Mesleği",
    "CINSIYET|Cinsiyeti",
    "N_BABAADI|Baba Adı",
    "N_ANAADI|Ana Adı",
    "N_TCKIMLIKNO|TC.NO",
    "N_DOGUMYERI|Dogum Yeri",
    "N_DOGTAR|Dogum Tarihi",
    "N_MEDENIHAL|Medeni Hali",
    "N_DINI|Dini",
    "UYRUGU|Uyruğu",
    "KAYIT_TARIHI|Kayıt Tarihi",
    "TICARI_UNVAN|Ticari Ünvanı",
    "VERGI_DR|Vergi Dairesi",
    "VERGI_NO|Vergi No",
    "TEL1|Telefon1",
    "TEL2|Telefon2",
    "EVTEL|Ev Tel.",
    "CEPTEL1|Cep Telefonu1",
    "CEPTEL2|Cep Telefonu2",
    "FAX|Faks",
    "EMAIL|E-mail",
    "ADRES|Adres",
    "ISADRES|İs Adresi",
    "PLAKA|Plaka",
    "N_IL|İl",
    "N_ILCE|İlçe",
    "N_MAHKOY|Mahalle/Köy",
    "N_CILT|Cilt",
    "N_AILESIRA|Aile Sıra",
    "N_SIRANO|Sıra No",
    "N_VERYER|Veridiği Yer",
    "N_VERNEDEN|Veriliş Nedeni",
    "N_VERTAR|Veriliş Tarihi",
    "ACIKLAMA1|Açıklama1",
    "ACIKLAMA2|Açıklama2",
    "OZEL_KOD1|Özel Kod1",
    "OZEL_KOD2|Özel Kod2",
    "OZEL_KOD3|Özel Kod3",
};

// The columns whose cell is read as a date (an empty cell leaves the column as it is).
bool EaTarihAlani(const QString &AAlan) {
  // DEGISTIRME_TARIHI is not in EaAlanlar; it can reach the import through a row of the saved
  // mapping file, whose extra names are kept.
  return AAlan == QLatin1String("KAYIT_TARIHI") || AAlan == QLatin1String("N_DOGTAR") ||
         AAlan == QLatin1String("N_VERTAR") || AAlan == QLatin1String("DEGISTIRME_TARIHI");
}

// True while a record is open for changes. It serves both the mapping table and the guest query.
bool EaDuzende(TDataSet *D) { return D->State() == dsEdit || D->State() == dsInsert; }

} // namespace

// ---------------------------------------------------------------------------------------
// The lists

const QStringList &TK_ExcelAktarF::AlanListesi() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const QStringList L = [] {
    QStringList R;
    for (const char *A : EaAlanlar)
      R << QString::fromUtf8(A);
    return R;
  }();
  return L;
}

const QStringList &TK_ExcelAktarF::SutunHarfleri() {
  // Holds A to Z, AA to AZ and BA to BZ, 78 entries. The position counts: Hucre takes index plus
  // one as the column number, so AA at index 26 is column 27. Inserting or reordering entries
  // would shift the columns that are read.
  static const QStringList L = [] {
    QStringList R;
    // The null character comes first and stands for no prefix, which gives the single letters
    // before the pairs.
    for (QChar On : {QChar(), QChar(u'A'), QChar(u'B')})
      for (char16_t C = u'A'; C <= u'Z'; ++C)
        R << (On.isNull() ? QString(QChar(C)) : QString(On) + QChar(C));
    return R;
  }();
  return L;
}

// Loading and saving both use this path. The directory is joined as it comes, with no separator
// added; without the general object the bare file name is relative to the working directory.
QString TK_ExcelAktarF::TransferDosyasi() {
  return (EaGenel() ? EaGenel()->IniDizini() : QString()) + QStringLiteral("ExcelTransfer.Ini");
}

// ---------------------------------------------------------------------------------------
// Building the form

TK_ExcelAktarF::TK_ExcelAktarF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_ExcelAktarF"));
  SetCaption(QStringLiteral("Excel den Veri Transferi"));
  SetClientWidth(640);
  SetClientHeight(560);
  Olustur();
  // Must follow Olustur, since it fills RxTransfer and hides TabHatalar, which are created there.
  TabloDoldur();
  // When a main form exists, its caption replaces the one set above.
  OnShow = [this](TObject *) {
    if (TForm *Ana = AnaF)
      SetCaption(Ana->Caption());
  };
  // Closing: the mapping is written whole, the guest query closed (the form storage saves
  // itself on the close).
  OnClose = [this](TObject *, TCloseAction &) {
    TDkGenelCmp::JvMemorySaveToFile(RxTransfer, TransferDosyasi(), true);
    Musteri_Ds->Close();
  };
  // BilgileriAktar processes events while it still uses the form and its query, so closing is
  // refused until the run ends. Disabling the kapat action alone would not cover the window's own
  // close button.
  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = !FAktariliyor; };
  // Installed on the application rather than on the grid, so that keys sent to child widgets of
  // the grid, such as its cell editor, are seen too.
  qApp->installEventFilter(this);
}

TK_ExcelAktarF::~TK_ExcelAktarF() {
  // Taken off first, so that no application event is filtered through a form that is being torn
  // down.
  qApp->removeEventFilter(this);
  if (K_ExcelAktarF == this)
    K_ExcelAktarF = nullptr;
}

void TK_ExcelAktarF::Olustur() {
  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));
  FormStorage1->SetOptions(0);
  // These settings survive between sessions. The spreadsheet kind is not among them and starts at
  // its first item.
  for (const char *P : {"SpinCLSY.Value", "CheckBASLIK.Checked", "CheckPERKOD.Checked", "FilenameEdit1.Text"})
    FormStorage1->StoredProps().Add(QString::fromLatin1(P));

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  kapat = Aksiyon(ActionList1, "kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  DkExcel1 = new TDkExcel(this);
  DkExcel1->SetName(QStringLiteral("DkExcel1"));
  MusteriOlustur();

  DKFormHeader1 = Baslik(this, QStringLiteral("Excel den Veri Transferi"));
  auto *Kapat = new TButton(this);
  Kapat->SetName(QStringLiteral("BtnKapat"));
  Kapat->SetParent(DKFormHeader1);
  Kapat->SetAlign(alRight);
  Kapat->SetWidth(80);
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->setFocusPolicy(Qt::NoFocus);
  Kapat->OnClick = [this](TObject *) { kapat->Execute(); };

  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  auto Sayfa = [this](const char *AName, const QString &ACap) {
    auto *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetCaption(ACap);
    T->SetPageControl(PageControl1);
    return T;
  };
  TabExcel = Sayfa("TabExcel", QStringLiteral("Excel Bilgileri"));
  TabHatalar = Sayfa("TabHatalar", QStringLiteral("Hatalar"));

  // The file, the sheet and the switches.
  TPanel *Ust = Panel(this, TabExcel, "PanelUST", alTop, 132);
  Etiket(this, Ust, QStringLiteral("Excel Dosyası Yolu"), 8, 8);
  FilenameEdit1 = new TsComboEdit(this);
  FilenameEdit1->SetName(QStringLiteral("FilenameEdit1"));
  FilenameEdit1->SetParent(Ust);
  FilenameEdit1->SetBounds(8, 26, 420, 22);
  FilenameEdit1->setMaxLength(255);
  FilenameEdit1->OnButtonClick = [this](TObject *) {
    QString Secilen = OpenFileName(
        this, QString(), FilenameEdit1->Text(),
        QStringLiteral("Excel Dosyaları (*.XLS) (*.xls *.xlsx);;Open Office Calc (*.ODS) (*.ods);;All files (*.*) (*)"));
    // An empty result means the dialog was cancelled; the path already in the box stays.
    if (Secilen.isEmpty())
      return;
    // A name typed without an extension gets one: "liste" becomes "liste.xls", while "liste.ods"
    // is left alone.
    if (QFileInfo(Secilen).suffix().isEmpty())
      Secilen += QStringLiteral(".xls");
    FilenameEdit1->SetText(Secilen);
  };
  CheckBASLIK = new TCheckBox(this);
  CheckBASLIK->SetName(QStringLiteral("CheckBASLIK"));
  CheckBASLIK->SetParent(Ust);
  CheckBASLIK->SetCaption(QStringLiteral("İlk Satır Başlıkları içerir"));
  CheckBASLIK->SetBounds(8, 56, 260, 20);
  CheckBASLIK->SetChecked(true);
  Etiket(this, Ust, QStringLiteral("Çalışma Sayfası"), 280, 58);
  SpinCLSY = new TSpinEdit(this);
  SpinCLSY->SetName(QStringLiteral("SpinCLSY"));
  SpinCLSY->SetParent(Ust);
  SpinCLSY->SetBounds(376, 56, 52, 22);
  SpinCLSY->SetMinValue(1);
  SpinCLSY->SetMaxValue(100);
  SpinCLSY->SetValue(1);
  CheckPERKOD = new TCheckBox(this);
  CheckPERKOD->SetName(QStringLiteral("CheckPERKOD"));
  CheckPERKOD->SetParent(Ust);
  CheckPERKOD->SetCaption(QStringLiteral("TC Kimlik veya Pasaport Numaraları Aynı Olan Kayıtları Güncelle"));
  CheckPERKOD->SetBounds(8, 82, 430, 20);
  RadioGroupExcelTuru = new TRadioGroup(this);
  RadioGroupExcelTuru->SetName(QStringLiteral("RadioGroupExcelTuru"));
  RadioGroupExcelTuru->SetParent(Ust);
  RadioGroupExcelTuru->SetCaption(QStringLiteral("Excel Türü"));
  RadioGroupExcelTuru->SetBounds(440, 4, 190, 70);
  RadioGroupExcelTuru->SetItemsList({QStringLiteral("Microsoft Office Excel"), QStringLiteral("Open Office Calc")});
  RadioGroupExcelTuru->SetItemIndex(0);
  Gauge1 = new QProgressBar(Ust);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setGeometry(8, 106, 420, 18);
  Gauge1->hide();
  BtnAktar = Buton(this, Ust, "BtnAktar", QStringLiteral("Bilgileri Aktar"), 440, 96, 190);
  BtnAktar->OnClick = [this](TObject *) { BilgileriAktar(); };

  IzgaraOlustur(TabExcel);

  MemoHata = new TMemo(this);
  MemoHata->SetName(QStringLiteral("MemoHata"));
  MemoHata->SetParent(TabHatalar);
  MemoHata->SetAlign(alClient);
  MemoHata->setReadOnly(true);
}

// Builds the in-memory mapping table, one record per MUSTERI column, and the grid on it.
// TabloDoldur fills the table later.
void TK_ExcelAktarF::IzgaraOlustur(QWidget *AParent) {
  RxTransfer = new TDkMemoryData(this);
  RxTransfer->SetName(QStringLiteral("RxTransfer"));
  // A size of 0 leaves the field's own size, as the boolean needs.
  auto Ekle = [this](TField *F, const char *AName, int ASize) {
    F->SetFieldName(QString::fromLatin1(AName));
    if (ASize)
      F->Size = ASize;
    F->SetDataSet(RxTransfer);
    return F;
  };
  TField *Aktar = Ekle(new TBooleanField(this), "AKTAR", 0);
  Ekle(new TStringField(ftString, this), "ALANADI", 50);
  Ekle(new TStringField(ftString, this), "ACIKLAMA", 50);
  // Two characters are enough for the longest entry of SutunHarfleri, such as "BZ".
  Ekle(new TStringField(ftString, this), "EXCELALANI", 2);
  // A marked row shows "X" and an unmarked one a blank; the closing message of BilgileriAktar
  // refers to this "X".
  Aktar->OnGetText = [](TField *F, QString &AText, bool) { AText = F->AsBoolean() ? QStringLiteral("X") : QString(); };
  // Rows come only from the form's own filling (tag 5).
  RxTransfer->BeforeInsert = [this](TDataSet *) {
    // Abort raises EAbort, which stops the insert without a message. TabloDoldur sets the tag to 5
    // while it adds rows and puts it back to 0.
    if (RxTransfer->Tag() != 5)
      Abort();
  };
  // New rows start unmarked instead of null.
  RxTransfer->OnNewRecord = [](TDataSet *D) { D->FieldByName(QStringLiteral("AKTAR"))->SetAsBoolean(false); };
  DsTransfer = new TDataSource(this);
  DsTransfer->SetName(QStringLiteral("DsTransfer"));
  DsTransfer->SetDataSet(RxTransfer);

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(AParent);
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetBooleanEditor(false);
  DBGrid1->SetDataSource(DsTransfer);
  TFont Kirmizi;
  Kirmizi.Style = fsBold;
  Kirmizi.Color = clRed;
  // The order matters: the columns at index 2 and 3 are fetched by position below. AKTAR is
  // read-only in the grid because AktarIsaretle switches it; the letters are the one column the
  // user types in.
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
    bool SadeceOku;
  } Sutunlar[] = {{"ALANADI", "Alan", 130, true},
                  {"ACIKLAMA", "Açıklaması", 220, true},
                  {"AKTAR", "Aktar", 50, true},
                  {"EXCELALANI", "Excel Sütunu", 90, false}};
  for (const auto &S : Sutunlar) {
    TColumn *C = DBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(S.Alan));
    C->Title().SetCaption(QString::fromUtf8(S.Baslik));
    C->SetWidth(S.Genislik);
    C->SetReadOnly(S.SadeceOku);
  }
  TColumn *AktarSutunu = DBGrid1->Columns().Items(2);
  AktarSutunu->SetAlignment(taCenter);
  AktarSutunu->SetFont(Kirmizi);
  TColumn *HarfSutunu = DBGrid1->Columns().Items(3);
  HarfSutunu->SetFont(Kirmizi);
  // The same list that Hucre searches, so a picked entry is sure to resolve to a column number.
  for (const QString &H : SutunHarfleri())
    HarfSutunu->PickList().Add(H);
  HarfSutunu->SetDropDownRows(20);
  // Unmarked and highlighted rows keep the grid's colours. A marked row gets one background while
  // its letters are missing and another once they are filled in, so gaps show before the import is
  // started.
  DBGrid1->OnGetCellParams = [this](TObject *, TField *, TFont &, TColor &ABackground, bool AHighlight) {
    if (AHighlight || !RxTransfer->Active() || RxTransfer->IsEmpty())
      return;
    if (!RxTransfer->FieldByName(QStringLiteral("AKTAR"))->AsBoolean())
      return;
    ABackground = Trim(RxTransfer->FieldByName(QStringLiteral("EXCELALANI"))->AsString()).isEmpty()
                      ? TColor(0x00E6E6FF)
                      : TColor(0x00FBF4EA);
  };
  DBGrid1->OnDblClick = [this](TObject *) {
    if (TField *F = DBGrid1->SelectedField(); F && F->FieldName() == QLatin1String("AKTAR"))
      AktarIsaretle();
  };
}

// Sets up the guest query and its events. SatirAktar relies on them: stamping, key, commit and
// clean-up all happen here as a result of Append, Edit, Post and Cancel.
void TK_ExcelAktarF::MusteriOlustur() {
  Musteri_Ds = new TDkAdQuery(this);
  Musteri_Ds->SetName(QStringLiteral("Musteri_Ds"));
  if (D_Genel) {
    Musteri_Ds->SetConnection(D_Genel->Ana_DB);
    Musteri_Ds->SetTransaction(D_Genel->Ana_TR);
  }
  // A post goes to the local cache first and Kaydet then sends it on. A failed commit can
  // therefore leave changes pending, which BekleyeniBirak drops.
  Musteri_Ds->SetCachedUpdates(true);
  // The condition is never true, so the query opens with all columns and no rows, which is enough
  // to append guests. Bul replaces this text when it searches.
  Musteri_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM MUSTERI WHERE 1=0"));
  // Runs inside Append, before the cells are read. A mapped KAYIT_TARIHI cell with a value
  // therefore overwrites the server date set here.
  Musteri_Ds->AfterInsert = [](TDataSet *D) {
    if (EaGenel()) {
      D->FieldByName(QStringLiteral("KAYDEDEN"))->SetAsString(EaGenel()->LoginUserName);
      D->FieldByName(QStringLiteral("KAYIT_TARIHI"))->SetAsDateTime(EaGenel()->ServerDate);
    }
    D->FieldByName(QStringLiteral("KARALISTE"))->SetAsInteger(0);
    D->FieldByName(QStringLiteral("PASIF"))->SetAsInteger(0);
  };
  // An updated guest gets the changing user and time, while KAYDEDEN keeps its value.
  Musteri_Ds->AfterEdit = [](TDataSet *D) {
    if (!EaGenel())
      return;
    D->FieldByName(QStringLiteral("DEGISTIREN"))->SetAsString(EaGenel()->LoginUserName);
    D->FieldByName(QStringLiteral("DEGISTIRME_TARIHI"))->SetAsDateTime(EaGenel()->ServerDate);
  };
  Musteri_Ds->BeforePost = [](TDataSet *D) {
    // An existing guest keeps his BLKODU; a new one gets the next number of MUSTERI_GEN. Waiting
    // until the post means that a row cancelled for a missing name uses up no number.
    TField *Key = D->FieldByName(QStringLiteral("BLKODU"));
    if (Key->IsNull() && EaGenel() && D_Genel)
      Key->SetAsLargeInt(EaGenel()->NewKodu(D_Genel->Ana_DB, QStringLiteral("MUSTERI_GEN"), 1));
  };
  auto Kaydet = [](TDataSet *D) {
    if (EaGenel() && D_Genel)
      EaGenel()->TrsCommitA(D_Genel->Ana_DB, {D}, {});
  };
  Musteri_Ds->AfterPost = Kaydet;
  Musteri_Ds->AfterDelete = Kaydet;
  // Drops the cached changes along with the cancelled record, so nothing of it goes out with the
  // next commit.
  Musteri_Ds->AfterCancel = [](TDataSet *D) { D->CancelUpdates(); };
  Musteri_S = new TDataSource(this);
  Musteri_S->SetName(QStringLiteral("Musteri_S"));
  Musteri_S->SetDataSet(Musteri_Ds);
}

// The mapping: the file's rows first (marks and letters kept, names not in the list too),
// then a row for every listed column the file lacks.
void TK_ExcelAktarF::TabloDoldur() {
  // Opens the insert guard for the file load and the appends; the last line of the method closes
  // it again.
  RxTransfer->SetTag(5);
  RxTransfer->Open();
  if (QFile::exists(TransferDosyasi()))
    TDkGenelCmp::JvMemoryLoadFromFile(RxTransfer, TransferDosyasi(), QString(), true);
  TField *Ad = RxTransfer->FieldByName(QStringLiteral("ALANADI"));
  for (const QString &Satir : AlanListesi()) {
    // For "TEL1|Telefon1" the part before the bar, TEL1, goes to ALANADI and the rest, Telefon1,
    // to ACIKLAMA.
    const QString Alan = Satir.section(QLatin1Char('|'), 0, 0);
    // A column already loaded from the file wins, so it is not doubled and its mark and letters
    // are kept.
    if (RxTransfer->Locate(QStringLiteral("ALANADI"), Alan))
      continue;
    RxTransfer->Append();
    Ad->SetAsString(Alan);
    RxTransfer->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(Satir.section(QLatin1Char('|'), 1));
    RxTransfer->Post();
  }
  RxTransfer->First();
  // The errors page stays hidden until an import has something to list.
  TabHatalar->SetTabVisible(false);
  RxTransfer->SetTag(0);
}

// Switches the mark of the current row; called by a double click on the AKTAR column and by the
// apostrophe key.
void TK_ExcelAktarF::AktarIsaretle() {
  if (FAktariliyor || !RxTransfer->Active() || RxTransfer->IsEmpty())
    return;
  TField *F = RxTransfer->FieldByName(QStringLiteral("AKTAR"));
  // An edit the grid has already begun is reused, and the post below then saves its other changes
  // too.
  if (!EaDuzende(RxTransfer))
    RxTransfer->Edit();
  F->SetAsBoolean(!F->AsBoolean());
  RxTransfer->Post();
}

// Keys typed in the grid (and its cell editor) as plain ASCII capitals; the apostrophe
// marks or clears the row.
bool TK_ExcelAktarF::eventFilter(QObject *AObject, QEvent *AEvent) {
  // The filter sees the events of the whole application, so the cheap tests come first and
  // everything that is not a key press in the grid goes to the base class.
  if (AEvent->type() != QEvent::KeyPress || !DBGrid1)
    return TDkFormBaseF::eventFilter(AObject, AEvent);
  auto *W = qobject_cast<QWidget *>(AObject);
  if (!W || (W != DBGrid1 && !DBGrid1->isAncestorOf(W)))
    return TDkFormBaseF::eventFilter(AObject, AEvent);
  auto *K = static_cast<QKeyEvent *>(AEvent);
  // Keys without a single printable character, such as arrows, Enter or Tab, go on to the grid
  // untouched.
  if (K->text().size() != 1 || !K->text().at(0).isPrint())
    return false;
  const QChar Yazilan = K->text().at(0);
  const QChar Harf = TDkGenelCmp::CharFUpEng(Yazilan);
  if (Harf.isNull()) {
    AktarIsaretle();
    return true;
  }
  // Also ends the recursion: the event sent below passes through this filter again, but its
  // character is already converted, so it is let through here.
  if (Harf == Yazilan)
    return false;
  // The key code must match the new character. For "c" the letter is C, and Key_A plus 2 gives
  // Key_C. Characters outside A to Z keep the original code.
  const int Tus = Harf >= QLatin1Char('A') && Harf <= QLatin1Char('Z') ? Qt::Key_A + (Harf.unicode() - u'A') : K->key();
  QKeyEvent Yeni(QEvent::KeyPress, Tus, K->modifiers(), QString(Harf), K->isAutoRepeat(), ushort(K->count()));
  // sendEvent delivers before it returns, so the event can live on the stack. Returning true then
  // swallows the original key, which would otherwise be typed twice.
  QCoreApplication::sendEvent(AObject, &Yeni);
  return true;
}

// ---------------------------------------------------------------------------------------
// The import

bool TK_ExcelAktarF::EslemeKontrol() {
  // Walks the whole mapping before anything is written to MUSTERI.
  TField *Aktar = RxTransfer->FieldByName(QStringLiteral("AKTAR"));
  for (RxTransfer->First(); !RxTransfer->Eof(); RxTransfer->Next()) {
    // Updating existing guests needs the identity number, so its row is marked even if the user
    // left it out. It then needs column letters like the others, or the import is refused.
    if (CheckPERKOD->Checked() && RxTransfer->FieldByName(QStringLiteral("ALANADI"))->AsString() ==
                                      QLatin1String("N_TCKIMLIKNO") && !Aktar->AsBoolean()) {
      RxTransfer->Edit();
      Aktar->SetAsBoolean(true);
      RxTransfer->Post();
    }
    if (Aktar->AsBoolean() && RxTransfer->FieldByName(QStringLiteral("EXCELALANI"))->AsString().isEmpty()) {
      EaBilgi(QStringLiteral("\"") + RxTransfer->FieldByName(QStringLiteral("ACIKLAMA"))->AsString() +
                  QStringLiteral("\"") + EaCevir(QStringLiteral(" Excel Sutun değerini belirtiniz...")),
              DBGrid1);
      // The cursor stays on the first marked row without letters, so the grid shows the user where
      // to fill them in.
      return false;
    }
  }
  return true;
}

void TK_ExcelAktarF::BilgileriAktar() {
  // Events are processed during the run, so a second call could arrive while the first is still
  // working.
  if (FAktariliyor)
    return;
  // 1. The file.
  const QString Dosya = FilenameEdit1->Text();
  if (Dosya.isEmpty()) {
    EaBilgi(EaCevir(QStringLiteral("Excel dosyasını belirtiniz...")), FilenameEdit1);
    TDkGenelCmp::SetFocus(FilenameEdit1);
    return;
  }
  if (!QFile::exists(Dosya)) {
    EaBilgi(Dosya + QStringLiteral("\r\n") + EaCevir(QStringLiteral("isimli dosya bulunamadı...")), FilenameEdit1);
    return;
  }
  // 2. The mapping.
  if (!EslemeKontrol())
    return;
  // 3. The warning.
  const QString Uyari = EaCevir(QStringLiteral("Bu işlemi yapmadan önce diğer kullanıcıların bağlı olmadıklarından emin "
                                               "olun!..")) +
                        QStringLiteral("\r\n") + EaCevir(QStringLiteral("Aksi taktirde problemle karşılaşabilirsiniz!...")) +
                        QStringLiteral("\r\n") + EaCevir(QStringLiteral("Devam etmek istiyor musunuz?"));
  const QString Baslik = EaCevir(QStringLiteral("Dikkat"));
  const int Cevap = EaGenel() ? EaGenel()->MesajKutusu(Uyari, Baslik, MB_YESNO | MB_ICONWARNING)
                              : ::MessageBox(QString(Uyari).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                             Baslik, MB_YESNO | MB_ICONWARNING);
  // Up to this point nothing has been written to MUSTERI; at most EslemeKontrol has marked the
  // identity number.
  if (Cevap != IDYES)
    return;
  // 4. The spreadsheet (an error ends the click with it).
  DkExcel1->SetExcelTuru(RadioGroupExcelTuru->ItemIndex() == 1 ? OOExcel : MSExcel);
  DkExcel1->FDosyaAdi = Dosya;
  DkExcel1->FSayfaNo = SpinCLSY->Value();
  // The form is not disabled yet, so it stays usable if the file cannot be opened.
  DkExcel1->SetActive(true);

  // 5. The marked rows, the rows of the sheet, the gauge.
  std::vector<TEsleme> Eslemeler;
  for (RxTransfer->First(); !RxTransfer->Eof(); RxTransfer->Next())
    if (RxTransfer->FieldByName(QStringLiteral("AKTAR"))->AsBoolean())
      Eslemeler.push_back({RxTransfer->FieldByName(QStringLiteral("ALANADI"))->AsString(),
                           RxTransfer->FieldByName(QStringLiteral("EXCELALANI"))->AsString(),
                           RxTransfer->FieldByName(QStringLiteral("ACIKLAMA"))->AsString()});
  // SatirAktar works from this copy, so the import does not depend on the cursor of RxTransfer.
  FEslemeler = std::move(Eslemeler);
  FAktariliyor = true;
  SetEnabled(false);
  kapat->SetEnabled(false);
  QStringList Hatalar;
  bool Aktarildi = false;
  const int Son = DkExcel1->UsedRows();
  // Sheet rows count from 1, so a heading line moves the start to row 2.
  const int Ilk = CheckBASLIK->Checked() ? 2 : 1;
  // With 11 used rows and a heading, rows 2 to 11 are read and the range is 0 to 9; the tenth step
  // is held at the maximum below. With a heading alone, 1 minus 2 is raised to 0 and the loop does
  // not run.
  Gauge1->setRange(0, std::max(0, Son - Ilk));
  Gauge1->setValue(0);
  Gauge1->show();
  RxTransfer->DisableControls();
  try {
    if (!Musteri_Ds->Active())
      Musteri_Ds->Open();
    // 6. One row a guest; a row's problem is listed and the next row follows.
    for (int Satir = Ilk; Satir <= Son; ++Satir) {
      try {
        // The handlers go from special to general: EAbort is itself an Exception and would
        // otherwise be listed as an error, though it stands for a silent stop.
        SatirAktar(Satir, Hatalar, Aktarildi);
      } catch (const EAbort &) {
        BekleyeniBirak();
      } catch (const Exception &E) {
        Hatalar << E.Message;
        BekleyeniBirak();
      } catch (const std::exception &E) {
        Hatalar << QString::fromUtf8(E.what());
        BekleyeniBirak();
      }
      Gauge1->setValue(std::min(Gauge1->maximum(), Gauge1->value() + 1));
      // Repaints the gauge, since the loop holds the main thread. It also lets other events in,
      // which is why the form is disabled and FAktariliyor is set.
      QCoreApplication::processEvents();
    }
  } catch (...) {
    // Reached by errors outside the row guard, such as a failing open of the guest query. The
    // state is put back by hand before the error goes on, or the form would stay disabled and
    // could not be closed.
    RxTransfer->EnableControls();
    Gauge1->hide();
    SetEnabled(true);
    kapat->SetEnabled(true);
    FAktariliyor = false;
    DkExcel1->SetActive(false);
    throw;
  }
  // 7. The results.
  Gauge1->hide();
  RxTransfer->EnableControls();
  SetEnabled(true);
  kapat->SetEnabled(true);
  FAktariliyor = false;
  MemoHata->SetLines(Hatalar);
  if (!Hatalar.isEmpty()) {
    TabHatalar->SetTabVisible(true);
    PageControl1->SetActivePage(TabHatalar);
    EaBilgi(EaCevir(QStringLiteral("Aktarım sırasında bazı problemler meydana geldi. Hatalar sayfasında bu hataları "
                                   "görebilirsiniz.")),
            MemoHata);
  }
  // 8.
  if (Aktarildi)
    EaBilgi(EaCevir(QStringLiteral("Aktarım işlemi tamamlandı")), BtnAktar);
  else
    EaBilgi(EaCevir(QStringLiteral("Aktarım işlemi tamamlanamadı !")) + QStringLiteral("\r\n") +
            EaCevir(QStringLiteral("Lütfen Aktarılacak alanları işaretleyiniz (Aktar ")) + QStringLiteral("\"X\")"),
            BtnAktar);
  DkExcel1->SetActive(false);
}

// A cell by its column letters; letters outside the list name no column and the read fails.
QString TK_ExcelAktarF::Hucre(const QString &AHarf, int ASatir) const {
  // "C" gives 3 and "AB", at index 27, gives 28. Letters not found give index -1 and so 0, which
  // the test below refuses. The search is case-sensitive.
  const int Sutun = int(SutunHarfleri().indexOf(AHarf)) + 1;
  if (Sutun < 1)
    throw Exception(EaCevir(QStringLiteral("Geçersiz sütun")));
  return DkExcel1->GetStrValue(Sutun, ASatir);
}

// The value travels as a parameter, but AAlan becomes part of the statement, so it must be a
// column name fixed in the code, as in both calls. The query stays open even when nothing is
// found, ready for an Append.
bool TK_ExcelAktarF::Bul(const QString &AAlan, const QString &ADeger) {
  Musteri_Ds->Close();
  Musteri_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM MUSTERI WHERE ") + AAlan + QStringLiteral("=:DEGER"));
  Musteri_Ds->ParamByName(QStringLiteral("DEGER"))->SetAsString(ADeger);
  Musteri_Ds->Open();
  return !Musteri_Ds->IsEmpty();
}

// The record must be chosen, by Edit or Append, before a cell can be written, so the two numbers
// are read ahead of the rest. An exception may leave the record open; the caller then has to call
// BekleyeniBirak.
void TK_ExcelAktarF::SatirAktar(int ASatir, QStringList &AHatalar, bool &AAktarildi) {
  // 1. The identity and passport numbers of the row.
  QString TcNo, PasNo;
  // A number whose column is not marked stays empty, and no search is made with it.
  for (const TEsleme &E : FEslemeler) {
    if (E.Alan == QLatin1String("N_TCKIMLIKNO"))
      TcNo = Hucre(E.Harf, ASatir);
    else if (E.Alan == QLatin1String("PAS_NO"))
      PasNo = Hucre(E.Harf, ASatir);
  }
  // 2. The guest with the number, else a new one.
  bool Bulundu = false;
  // The passport number is tried when the identity number is empty. A filled identity number that
  // matches nobody leads to a new guest, without a second search.
  if (CheckPERKOD->Checked() && !TcNo.isEmpty())
    Bulundu = Bul(QStringLiteral("N_TCKIMLIKNO"), TcNo);
  else if (CheckPERKOD->Checked() && !PasNo.isEmpty())
    Bulundu = Bul(QStringLiteral("PAS_NO"), PasNo);
  // Without a search the query is normally still open from before. This covers a search in an
  // earlier row that closed it and then failed to open.
  if (!Musteri_Ds->Active())
    Musteri_Ds->Open();
  if (Bulundu) {
    // If several guests share the number, the first one returned is the one updated.
    Musteri_Ds->First();
    Musteri_Ds->Edit();
  } else {
    Musteri_Ds->Append();
  }
  // 3. The mapped cells. A cell its column cannot read is told with the column's caption.
  const auto Oku = [](const TEsleme &AEsleme, const std::function<void()> &AOku) {
    // A field error keeps its reason and a plain conversion error gives its message; other
    // exceptions pass through unchanged.
    try {
      AOku();
    } catch (const EFieldValueError &Hata) {
      throw EFieldValueError(AEsleme.Aciklama, Hata.Reason);
    } catch (const EConvertError &Hata) {
      throw EFieldValueError(AEsleme.Aciklama, Hata.Message);
    }
  };
  for (const TEsleme &E : FEslemeler) {
    TField *F = Musteri_Ds->FieldByName(E.Alan);
    if (EaTarihAlani(E.Alan)) {
      const QString Deger = Hucre(E.Harf, ASatir);
      if (!Trim(Deger).isEmpty()) {
        TDateTime Tarih = 0;
        // A filled cell that is no date stops the whole row, and the caller lists the error and
        // drops the record.
        if (!TryStrToDateTime(Deger, Tarih))
          throw EFieldValueError(E.Aciklama, ConvertErrorText(TConvertKind::Date, Deger));
        F->SetAsDateTime(Tarih);
      }
    } else if (E.Alan == QLatin1String("CINSIYET")) {
      QString Deger = Hucre(E.Harf, ASatir);
      // BAYAN contains BAY, so it has to be tested first: "Bayan" gives 1 and "Bay" gives 0. A
      // number passes as it is, an empty cell leaves the column alone, and other text fails in
      // StrToInt and ends the row.
      const QString Buyuk = Deger.toUpper();
      if (Buyuk.contains(QLatin1String("BAYAN")))
        Deger = QStringLiteral("1");
      else if (Buyuk.contains(QLatin1String("BAY")))
        Deger = QStringLiteral("0");
      if (!Deger.isEmpty())
        Oku(E, [&] { F->SetAsInteger(StrToInt(Deger)); });
    } else if (E.Alan == QLatin1String("N_MEDENIHAL")) {
      QString Deger = Hucre(E.Harf, ASatir);
      // The first letter decides: "Evli" gives 1 and "bekar" gives 2. Numbers pass unchanged; a
      // word with another first letter fails in StrToInt and ends the row.
      const QString Ilk = Deger.left(1).toUpper();
      if (Ilk == QLatin1String("E"))
        Deger = QStringLiteral("1");
      else if (Ilk == QLatin1String("B"))
        Deger = QStringLiteral("2");
      if (!Deger.isEmpty())
        Oku(E, [&] { F->SetAsInteger(StrToInt(Deger)); });
    } else {
      // Unlike dates and codes, a bad text cell is listed with its row and column letters, and the
      // rest of the row goes on. An empty cell is written too, so on an update it replaces the
      // stored value.
      try {
        const QString Deger = Hucre(E.Harf, ASatir);
        if (EaDuzende(Musteri_Ds))
          Oku(E, [&] { F->SetAsString(Deger); });
      } catch (const Exception &Hata) {
        AHatalar << QString::number(ASatir) + QLatin1Char('\t') + E.Harf + QLatin1Char(' ') + Hata.Message;
      }
    }
    // Says that a mapped column was handled, not that the row was posted. It stays false when no
    // column is marked or the sheet has no data rows.
    AAktarildi = true;
  }
  // 4. A guest needs his name.
  bool Eksik = false;
  // Looks at the record, not at the sheet, so an existing guest whose name is not mapped passes
  // with the stored one.
  auto Bos = [this](const char *AAlan) {
    TField *F = Musteri_Ds->FieldByName(QString::fromLatin1(AAlan));
    return F->IsNull() || F->AsString().isEmpty();
  };
  // Both names are checked before the row is given up, so one run can list both gaps.
  if (Bos("ADI")) {
    AHatalar << QStringLiteral("Satır: ") + QString::number(ASatir) + QLatin1Char('\t') +
                    EaCevir(QStringLiteral("Üyenin Adını girmelisiniz."));
    Eksik = true;
  }
  if (Bos("SOYADI")) {
    AHatalar << QStringLiteral("Satır: ") + QString::number(ASatir) + QLatin1Char('\t') +
                    EaCevir(QStringLiteral("Üyenin Soyadını girmelisiniz."));
    Eksik = true;
  }
  // After the cancel the record is no longer in an edit state, so the test below skips the post.
  if (Eksik)
    Musteri_Ds->Cancel();
  // 5. Saved (and committed) at once.
  if (EaDuzende(Musteri_Ds))
    Musteri_Ds->Post();
}

// A row that failed leaves nothing pending for the next one: its record is cancelled and
// the changes not committed dropped.
void TK_ExcelAktarF::BekleyeniBirak() {
  try {
    // A row that failed before its post is still being edited, and Cancel drops it together with
    // the cache through AfterCancel. One that failed while being committed is no longer in edit,
    // and its changes wait in the cache for CancelUpdates.
    if (EaDuzende(Musteri_Ds))
      Musteri_Ds->Cancel();
    else if (Musteri_Ds->Active() && Musteri_Ds->UpdatesPending())
      Musteri_Ds->CancelUpdates();
  } catch (const Exception &) {
    // the next row's own guard reports what still fails
  }
}
