/*
 * Builds and runs a form that lists the file rows of one owner record, previews the current one
 * and offers actions on it. The constructor makes the controls and dataset rules, Setup then binds
 * them to a store and owner, and the first showing posts ProgramYukle, which opens the list. From
 * then on each scroll runs Onizleme. Whatever needs file content first calls KayitKonumlan, which
 * puts the store's record query on the list's current row, and reads or writes FILEDATA there.
 * Button actions run inside Guarded, so a refusal raised as EAbort ends them quietly.
 */
#include "dklib/controls/attach/DkDBDosyaKayitU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkQtModulIntf.h"
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/controls/attach/DkFotoCekU.h"
#include "dklib/controls/attach/DkScannerU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QFileDialog>
#include <QProcess>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString CLineBreak = QStringLiteral("\r\n");

TButton *NewButton(TDkDBDosyaKayitF *AForm, QWidget *AParent, const char *AName, const QString &ACaption) {
  auto *B = new TButton(AForm);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetCaption(ACaption);
  B->SetAlign(alLeft);
  B->SetWidth(112);
  return B;
}

TPanel *NewPanel(TDkDBDosyaKayitF *AForm, QWidget *AParent, const char *AName, TAlign AAlign) {
  auto *P = new TPanel(AForm);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AParent);
  P->SetAlign(AAlign);
  P->SetBevelOuter(bvNone);
  return P;
}

// Binds to AForm->Dosya_Src at once, so the constructor must have made the data source before the
// first edit is created.
TDBEdit *NewEdit(TDkDBDosyaKayitF *AForm, QWidget *AParent, const char *AName, const QString &ALabel,
                 const char *AField, int ATop) {
  auto *L = new TLabel(AForm);
  L->SetParent(AParent);
  L->SetCaption(ALabel);
  L->SetBounds(8, ATop + 1, 90, 21);
  auto *E = new TDBEdit(AForm);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(AParent);
  E->SetBounds(100, ATop, 300, 22);
  E->SetDataSource(AForm->Dosya_Src);
  E->SetDataField(QString::fromLatin1(AField));
  // An apostrophe is swallowed, Enter moves on.
  E->OnKeyPress = [AForm](TObject *, QChar &Key) { TDkGenelCmp::KeyPressKontrol(AForm, Key); };
  return E;
}

// QSaveFile collects the data in a temporary file and puts it in place only on commit. A failed
// write makes commit return false, which is why the result of write is not tested, and an existing
// file keeps its old content in that case.
void WriteWhole(const QString &AFile, const QByteArray &AData) {
  QSaveFile F(AFile);
  if (!F.open(QIODevice::WriteOnly))
    throw EInOutError(QStringLiteral("Cannot create \"%1\"").arg(AFile));
  F.write(AData);
  if (!F.commit())
    throw EInOutError(QStringLiteral("Cannot write \"%1\"").arg(AFile));
}

// Expects the store's record query, because the list query does not select FILEDATA. The result is
// null when the field is not a blob field.
TBlobField *FileData(TDataSet *ADs) {
  return dynamic_cast<TBlobField *>(ADs->FieldByName(QStringLiteral("FILEDATA")));
}

} // namespace

// ---------------------------------------------------------------------------------------
// The PDF view

TDkPdfPreview::TDkPdfPreview(TComponent *AOwner)
    : QWidget(nullptr), TControl(AOwner, this), FPdf(DkQtModulGerekli().NewPdfView(this)) {
  auto *L = new QVBoxLayout(this);
  L->setContentsMargins(0, 0, 0, 0);
  L->addWidget(FPdf->Widget());
  // Focus given to this control goes on to the inner view, so the setFocus in Onizleme lets the
  // keyboard scroll the PDF.
  setFocusProxy(FPdf->Widget());
}

TDkPdfPreview::~TDkPdfPreview() = default;

void TDkPdfPreview::LoadFromFile(const QString &AFileName) { FPdf->Load(AFileName); }

QPdfDocument *TDkPdfPreview::Document() const { return FPdf->Document(); }

QPdfView *TDkPdfPreview::View() const { return FPdf->View(); }

// ---------------------------------------------------------------------------------------
// The form

TDkDBDosyaKayitF::TDkDBDosyaKayitF(TComponent *AOwner) : TForm(AOwner) {
  // Store is still null here, so nothing in the constructor may depend on owner, rights or
  // connection. The event handlers read those members when they run, after Setup has filled them.
  SetName(QStringLiteral("DkDBDosyaKayitF"));
  SetClientWidth(900);
  SetClientHeight(560);
  // 1.
  SetWindowState(wsMaximized);
  FormIlk = true;

  // The query and its data source come first because the edits, check box, navigator and grid
  // below are bound to Dosya_Src as they are created.
  Dosya_Ds = new TDkAdQuery(this);
  Dosya_Ds->SetName(QStringLiteral("Dosya_Ds"));
  Dosya_Src = new TDataSource(this);
  Dosya_Src->SetDataSet(Dosya_Ds);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(30);
  DKFormHeader1->SetTitle(QStringLiteral("Karta Ait Doküman ve Dosyalar"));
  PanelCaption = NewPanel(this, this, "PanelCaption", alTop);
  PanelCaption->SetHeight(24);
  LabelCAPTION = new TLabel(this);
  LabelCAPTION->SetName(QStringLiteral("LabelCAPTION"));
  LabelCAPTION->SetParent(PanelCaption);
  LabelCAPTION->SetAlign(alClient);

  ButtonPanel = NewPanel(this, this, "ButtonPanel", alTop);
  ButtonPanel->SetHeight(34);
  BtnAc = NewButton(this, ButtonPanel, "BtnAc", QStringLiteral("Dosyayı Aç"));
  BtnDegistir = NewButton(this, ButtonPanel, "BtnDegistir", QStringLiteral("Dosyayı Değiştir"));
  BtnEkle = NewButton(this, ButtonPanel, "BtnEkle", QStringLiteral("Dosya Ekle"));
  BtnYazdir = NewButton(this, ButtonPanel, "BtnYazdir", QStringLiteral("Dosyayı Yazdır"));
  BtnFarkliKaydet = NewButton(this, ButtonPanel, "BtnFarkliKaydet", QStringLiteral("Farklı Kaydet"));
  BtnWebCam = NewButton(this, ButtonPanel, "BtnWebCam", QStringLiteral("WEB Cam"));
  BtnTarayici = NewButton(this, ButtonPanel, "BtnTarayici", QStringLiteral("Tarayıcı"));
  BtnAc->OnClick = [this](TObject *) { Guarded([this] { DosyaAc(); }); };
  BtnDegistir->OnClick = [this](TObject *) { Guarded([this] { DosyaDegistir(); }); };
  BtnEkle->OnClick = [this](TObject *) { Guarded([this] { DosyaEkle(0); }); };
  BtnYazdir->OnClick = [this](TObject *) { Guarded([this] { DosyaYazdir(); }); };
  BtnFarkliKaydet->OnClick = [this](TObject *) { Guarded([this] { FarkliKaydet(); }); };
  BtnWebCam->OnClick = [this](TObject *) { Guarded([this] { WebCam(); }); };
  BtnTarayici->OnClick = [this](TObject *) { Guarded([this] { Tarayici(); }); };

  // Stays hidden unless Setup finds the report-design mode, the only one in which a file is
  // picked.
  SecPanel = NewPanel(this, this, "SecPanel", alBottom);
  SecPanel->SetHeight(36);
  SecPanel->Hide();
  BtnSec = NewButton(this, SecPanel, "BtnSec", QStringLiteral("Seç"));
  BtnSec->OnClick = [this](TObject *) { Guarded([this] { Sec(); }); };

  LeftPanel = NewPanel(this, this, "LeftPanel", alLeft);
  LeftPanel->SetWidth(470);
  RecordPanel = NewPanel(this, LeftPanel, "RecordPanel", alTop);
  RecordPanel->SetHeight(112);
  EditDosyaAdi = NewEdit(this, RecordPanel, "EditDosyaAdi", QStringLiteral("Dosya Adı"), "DOSYAADI", 4);
  EditAciklama = NewEdit(this, RecordPanel, "EditAciklama", QStringLiteral("Açıklama"), "ACIKLAMA", 30);
  EditOzelKodu = NewEdit(this, RecordPanel, "EditOzelKodu", QStringLiteral("Özel Kodu"), "OZELKODU", 56);
  CheckWeb = new TDBCheckBox(this);
  CheckWeb->SetName(QStringLiteral("CheckWeb"));
  CheckWeb->SetParent(RecordPanel);
  CheckWeb->SetCaption(QStringLiteral("WEB de Görünsün"));
  CheckWeb->SetBounds(100, 84, 200, 22);
  CheckWeb->SetDataSource(Dosya_Src);
  CheckWeb->SetDataField(QStringLiteral("WEBDE_GORUNSUN"));
  CheckWeb->SetValueChecked(QStringLiteral("1"));
  CheckWeb->SetValueUnchecked(QStringLiteral("0"));
  BtnEsitle = new TButton(this);
  BtnEsitle->SetName(QStringLiteral("BtnEsitle"));
  BtnEsitle->SetParent(RecordPanel);
  BtnEsitle->SetCaption(QStringLiteral("v"));
  BtnEsitle->SetHint(QStringLiteral("Eşitle"));
  BtnEsitle->SetBounds(305, 84, 24, 22);
  BtnEsitle->OnClick = [this](TObject *) { Guarded([this] { Esitle(); }); };

  Navigator = new TDkDBNavigator(this);
  Navigator->SetName(QStringLiteral("Navigator"));
  Navigator->SetParent(LeftPanel);
  Navigator->SetAlign(alTop);
  Navigator->SetHeight(26);
  Navigator->SetDataSource(Dosya_Src);
  // Insert and edit buttons are left out: rows come into being only through DosyaEkle, and
  // BeforeInsert aborts an insert started in any other way.
  Navigator->SetVisibleButtons(NavBtn(nbFirst) | NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbLast) |
                               NavBtn(nbDelete) | NavBtn(nbPost) | NavBtn(nbCancel));
  // BeforeDelete asks its own question, so the navigator's confirmation would make the user answer
  // twice.
  Navigator->SetConfirmDelete(false);
  StatusBar = new TStatusBar(this);
  StatusBar->SetName(QStringLiteral("StatusBar"));
  StatusBar->SetParent(LeftPanel);
  StatusBar->SetAlign(alBottom);
  StatusBar->SetSimplePanel(true);
  Grid = new TDKRXDBGrid(this);
  Grid->SetName(QStringLiteral("Grid"));
  Grid->SetParent(LeftPanel);
  Grid->SetAlign(alClient);
  Grid->SetDataSource(Dosya_Src);
  struct TGridColumn {
    const char *Field, *Title;
    int Width;
  };
  // The titles hold Turkish letters and are decoded as UTF-8 below, while the field names are
  // plain ASCII.
  const TGridColumn Columns[] = {{"DOSYAADI", "Dosya Adı", 170},
                                 {"ACIKLAMA", "Açıklama", 150},
                                 {"OZELKODU", "Özel Kodu", 80},
                                 {"WEBDE_GORUNSUN", "WEB de Görünsün", 50}};
  for (const TGridColumn &Col : Columns) {
    TColumn *C = Grid->Columns().Add();
    C->SetFieldName(QString::fromLatin1(Col.Field));
    C->Title().SetCaption(QString::fromUtf8(Col.Title));
    C->SetWidth(Col.Width);
  }

  VRPanel = NewPanel(this, this, "VRPanel", alLeft);
  VRPanel->SetWidth(36);
  BtnVR = new TButton(this);
  BtnVR->SetName(QStringLiteral("BtnVR"));
  BtnVR->SetParent(VRPanel);
  BtnVR->SetCaption(QStringLiteral("VR"));
  BtnVR->SetBounds(4, 4, 28, 28);
  BtnVR->OnClick = [this](TObject *) { Guarded([this] { Varyant(); }); };

  PreviewPanel = NewPanel(this, this, "PreviewPanel", alClient);
  PreviewPanel->SetCaption(QStringLiteral("Önizleme"));
  PreviewImage = new TImage(this);
  PreviewImage->SetName(QStringLiteral("PreviewImage"));
  PreviewImage->SetParent(PreviewPanel);
  PreviewImage->SetAlign(alClient);
  PreviewImage->SetCenter(true);

  // This text has no "|", so ChooseFiles finds no caption and mask pair in it and the dialog gets
  // no name filter. Setup replaces it in design mode.
  FOpenFilter = QStringLiteral("Tüm Dosyalar (*)");

  // The editing rules of the list.
  Dosya_Ds->BeforeInsert = [](TDataSet *) { Abort(); };
  // Runs for an edit begun in a bound control and also for each Edit call in Esitle, so the right
  // is checked in this one place for both.
  Dosya_Ds->BeforeEdit = [this](TDataSet *D) {
    Genel()->MesajBilgiExitDs(D, !DuzenlemeYetkisi, _(QStringLiteral("Kayıt düzenlemek için yetkiniz yok.")), 1);
  };
  Dosya_Ds->BeforeDelete = [this](TDataSet *D) {
    Genel()->MesajBilgiExitDs(D, !SilmeYetkisi, _(QStringLiteral("Kayıt silmek için yetkiniz yok.")), 1);
    // The second button is the default, and any answer other than Yes aborts, so the row stays.
    if (Genel()->MesajYESNO(_(QStringLiteral("Kayıt silinsin mi?")), MB_DEFBUTTON2, MB_ICONQUESTION) != IDYES)
      Abort();
    // Runs before the row itself is deleted, while its BLKODU can still be read from the dataset.
    Store->DosyaDetaySil(QString(), D->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt());
  };
  // Each post is committed by itself, so a change saved from the grid or the edits needs no
  // further step to become permanent.
  Dosya_Ds->AfterPost = [this](TDataSet *) {
    Genel()->TrsCommit(Store->AdConnection());
    KayitSayisi();
  };
  Dosya_Ds->AfterDelete = [this](TDataSet *D) {
    Genel()->TrsCommit(Store->AdConnection());
    KayitSayisi();
    // With the last row gone there is no other row to preview, so the picture of the deleted file
    // is cleared here.
    if (D->IsEmpty())
      Onizleme();
  };
  Dosya_Ds->AfterScroll = [this](TDataSet *) { Onizleme(); };

  // Escape takes the ordinary Close path, so the question about unsaved changes below is still
  // asked.
  auto *Esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(Esc, &QShortcut::activated, this, [this] { Close(); });
  // Only a row being edited or inserted holds up the close. Yes posts it, which also commits
  // through AfterPost, No drops the change, and any other answer keeps the form open.
  OnCloseQuery = [this](TObject *, bool &CanClose) {
    if (Dosya_Ds->State() != dsEdit && Dosya_Ds->State() != dsInsert)
      return;
    switch (Genel()->MesajKutusu(_(QStringLiteral("Değişiklikler kaydedilsin mi ?")), _(QStringLiteral("Soru")),
                                 MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: Dosya_Ds->Post(); break;
    case IDNO: Dosya_Ds->Cancel(); break;
    default: CanClose = false; break;
    }
  };
}

TDkDBDosyaKayitF::~TDkDBDosyaKayitF() {
  // The handler is taken off before the dataset closes, so that no scroll event can run Onizleme
  // while the form is being destroyed.
  Dosya_Ds->AfterScroll = nullptr;
  Dosya_Ds->Close();
}

TDkGenelCmp *TDkDBDosyaKayitF::Genel() const {
  // The store's component wins over the global one. With neither, an exception is raised, so
  // callers can use the result without a null test.
  TDkGenelCmp *G = Store ? Store->DkGenel() : nullptr;
  if (!G)
    G = gDkGenelCmp;
  if (!G)
    throw Exception(QStringLiteral("TDkDBDosyaKayitF: no general component"));
  return G;
}

QString TDkDBDosyaKayitF::_(const QString &AText) const { return Genel()->_(AText); }

// Joins kind and code with an underscore: kind "DIZAYN" and code 7 give "DIZAYN_7". Adding,
// replacing and listing all use this key, so its form must stay the same for stored rows to be
// found.
QString TDkDBDosyaKayitF::BagKodu() const { return KayitMasterTip + QLatin1Char('_') + QString::number(KayitMasterKod); }

void TDkDBDosyaKayitF::Setup(TDkDBResDosya *AStore, const QString &AKayitCaption, const QString &AMasterTip,
                             qint64 AMasterKod, bool AEkleme, bool ADuzenleme, bool ASilme, bool AWEBdeGrns,
                             TNotifyEvent ARunShowEvent, const QString &AVaryantKodu) {
  // Must come first, because Genel and the translation function look for their component through
  // Store.
  Store = AStore;
  TDkGenelCmp *G = Genel();
  if (G->DBIsUnicode())
    G->FieldToUnicode(this, false);
  G->ControlDilYukle(this);
  // An empty title is filled in on the store itself, so the store keeps this default after the
  // form is gone.
  if (Store->FormTitle.isEmpty())
    Store->FormTitle = _(QStringLiteral("KARTA AİT DÖKUMAN VE DOSYALAR"));
  SetCaption(Store->FormTitle);
  DKFormHeader1->SetTitle(Store->FormTitle);
  DKFormHeader1->SetTitleFontColor(Qt::white);
  LabelCAPTION->SetCaption(AKayitCaption);
  KayitMasterTip = AMasterTip;
  KayitMasterKod = AMasterKod;
  EklemeYetkisi = AEkleme;
  DuzenlemeYetkisi = ADuzenleme;
  SilmeYetkisi = ASilme;
  WEBdeGrns = AWEBdeGrns;
  xVaryantKodu = AVaryantKodu;
  RunShowEvent = std::move(ARunShowEvent);
  // Cleared at the start, so a form closed without Sec leaves no earlier choice behind.
  Store->SecilenDosya.clear();

  // The list, on the store's connection and transaction, without the content.
  Dosya_Ds->SetConnection(Store->AdConnection());
  Dosya_Ds->SetTransaction(Store->Transaction());
  // Leaving the column out here goes together with removing the check box, the button and the grid
  // column below. Either change without the other would leave a control bound to a field the query
  // does not return.
  const QString Web = WEBdeGrns ? QStringLiteral(", WEBDE_GORUNSUN") : QString();
  Dosya_Ds->SQL()->Clear();
  Dosya_Ds->SQL()->Add(QStringLiteral("SELECT BLKODU, ACIKLAMA, BAGKODU, DOSYAADI, OZELKODU") + Web +
                       QStringLiteral(" FROM DOSYA "));
  // P1 receives BagKodu when ProgramYukle or DosyaEkle opens the list. Setup only prepares the
  // statement and does not run it.
  Dosya_Ds->SQL()->Add(QStringLiteral("WHERE  BAGKODU=:P1"));
  Dosya_Ds->SQL()->Add(QStringLiteral("ORDER BY BLKODU"));

  // DizaynModu looks at the first six letters of KayitMasterTip, so this test has to follow its
  // assignment above.
  if (DizaynModu()) {
    for (TButton *B : {BtnAc, BtnYazdir, BtnWebCam, BtnTarayici})
      B->Hide();
    SecPanel->Show();
    // Captions and masks alternate between "|" signs, and the masks of one entry are separated by
    // ";". ChooseFiles relies on this layout when it builds the Qt filters.
    FOpenFilter = QStringLiteral("Desteklenen Rapor Dosyaları (*.dkrp,*.doc,*.odt)|*.dkrp;*.doc;*.odt|Dolmatek Rapor "
                                 "Dosyasi (*.dkrp)|*.dkrp|Microsoft Word Dosyası (*.doc)|*.doc|OpenOffice Writer "
                                 "Dosyası(*.odt)|*.odt|Barkod Yazıcı Dosyası (*.prn)|*.prn");
  }
  if (!WEBdeGrns) {
    delete CheckWeb;
    CheckWeb = nullptr;
    delete BtnEsitle;
    BtnEsitle = nullptr;
    // Counts down because deleting a column moves the later ones forward; counting up would skip
    // the column after a deleted one.
    for (int I = Grid->Columns().Count() - 1; I >= 0; --I)
      if (Grid->Columns().Items(I)->FieldName() == QLatin1String("WEBDE_GORUNSUN"))
        Grid->Columns().Delete(I);
    // The row of the check box is no longer needed, so the panel shrinks from 112 to 92.
    RecordPanel->SetHeight(RecordPanel->Height() - 20);
  }
  if (xVaryantKodu.isEmpty())
    VRPanel->Hide();
}

void TDkDBDosyaKayitF::DoShow() {
  TForm::DoShow();
  // 2.
  if (Application && Application->MainForm())
    SetCaption(Application->MainForm()->windowTitle());
  // The folder is emptied before the list opens, so copies written for an earlier showing do not
  // pile up.
  TDkGenelCmp::DeleteFolder(Genel()->TempFileDizini());
  // ProgramYukle opens the list afresh later, after RunShowEvent has had its turn.
  Dosya_Ds->Close();
  if (RunShowEvent)
    RunShowEvent(this);
  // The first showing counts as the first activation where the window system activates
  // no window (the offscreen screen).
  QTimer::singleShot(0, this, [this] { FirstActivation(); });
}

void TDkDBDosyaKayitF::Activate() {
  TForm::Activate();
  FirstActivation();
}

void TDkDBDosyaKayitF::FirstActivation() {
  // 3. Once, posted to itself.
  if (!FormIlk)
    return;
  // Cleared before the work is posted. DoShow's timer and Activate can both arrive here, and the
  // second one must find the flag already down, or the list would be loaded twice.
  FormIlk = false;
  // Posting lets the showing or activation finish first. With the form as context object, Qt drops
  // the call if the form is destroyed before it is due.
  QTimer::singleShot(0, this, [this] { Guarded([this] { ProgramYukle(); }); });
}

void TDkDBDosyaKayitF::ProgramYukle() {
  // A viewer that cannot be made leaves AcroPDF1 null and the form goes on without PDF preview,
  // which is why Onizleme tests the pointer before each use.
  if (!AcroPDF1) {
    try {
      AcroPDF1 = new TDkPdfPreview(this);
      AcroPDF1->SetName(QStringLiteral("AcroPDF1"));
      AcroPDF1->SetParent(PreviewPanel);
      AcroPDF1->SetAlign(alClient);
      AcroPDF1->Hide();
    } catch (const std::exception &) {
      AcroPDF1 = nullptr;
    }
  }
  // Without an owner kind or with code 0 the list stays closed. The actions on a row then stop in
  // RequireRows.
  if (!KayitMasterTip.isEmpty() && KayitMasterKod != 0) {
    PreviewImage->SetPicture(QPixmap());
    // Lets waiting paint events through, so the form is drawn before the query holds up the
    // thread.
    QCoreApplication::processEvents();
    // The viewer is created above this line because a scroll raised by the opening already runs
    // Onizleme, and the first row may be a PDF.
    Genel()->DataSetAcInt(Dosya_Ds, {BagKodu()});
    KayitSayisi();
  }
  PanelCaption->SetVisible(!LabelCAPTION->Caption().isEmpty());
}

// Swallows EAbort alone. Every other exception passes on to the caller, so real failures are not
// hidden.
void TDkDBDosyaKayitF::Guarded(const std::function<void()> &AAction) {
  try {
    AAction();
  } catch (const EAbort &) {
  }
}

// A closed list counts as empty. Callers do not test a result: the refusal leaves them by
// exception, so it must be their first step.
void TDkDBDosyaKayitF::RequireRows() {
  Genel()->MesajBilgiExit(!Dosya_Ds->Active() || Dosya_Ds->IsEmpty(), _(QStringLiteral("Hiç dosya eklenmemiş.")), 1);
}

void TDkDBDosyaKayitF::KayitSayisi() {
  StatusBar->SetSimpleText(_(QStringLiteral(" Listelenen Kayıt Sayısı")) + QStringLiteral(" : ") +
                           QString::number(Dosya_Ds->Active() ? Dosya_Ds->RecordCount() : 0));
}

// Does nothing on an empty list, and the record query then keeps whatever it held. Callers that
// need content therefore call RequireRows first.
void TDkDBDosyaKayitF::KayitKonumlan() {
  if (!Dosya_Ds->Active() || Dosya_Ds->IsEmpty())
    return;
  const qint64 Kod = Dosya_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  TDkAdQuery *Q = Store->KayitQuery();
  // The same row is not fetched again, which spares reading its whole content a second time when,
  // for example, a file is previewed and then opened.
  if (Q->Active() && !Q->IsEmpty() && Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt() == Kod)
    return;
  // Replaces the record query's own statement by one for a single row; DoClose puts the original
  // back. The code is an integer, so it goes into the text without quotes.
  Genel()->SQLCalistir2(Q, QStringLiteral("SELECT * FROM DOSYA WHERE BLKODU=%1").arg(Kod));
}

void TDkDBDosyaKayitF::Onizleme() {
  PreviewPanel->SetCaption(_(QStringLiteral("Önizleme")));
  if (!Dosya_Ds->Active() || Dosya_Ds->IsEmpty()) {
    PreviewImage->SetPicture(QPixmap());
    return;
  }
  const QString Adi = Dosya_Ds->FieldByName(QStringLiteral("DOSYAADI"))->AsString();
  const QString Ext = ExtractFileExt(Adi).toLower();
  // The name alone decides: "Rapor.PDF" gives ".pdf" after toLower and so kind 2, a picture name
  // gives 1, and "liste.docx" gives 0.
  const int Kind = TDkGenelCmp::FileIsPicture(Adi) ? 1 : Ext == QLatin1String(".pdf") ? 2 : 0;
  if (Kind == 0) {
    PreviewImage->SetPicture(QPixmap());
    PreviewImage->Show();
    if (AcroPDF1)
      AcroPDF1->Hide();
    return;
  }
  // Reached only for pictures and PDF files, so scrolling over other files never fetches their
  // content.
  KayitKonumlan();
  PreviewImage->SetVisible(Kind == 1);
  if (AcroPDF1)
    AcroPDF1->SetVisible(Kind == 2);
  if (Kind == 1) {
    PreviewPanel->SetCaption(QString());
    Genel()->GDBFileLoad(Adi, PreviewImage, FileData(Store->KayitQuery()), false, false, QString());
    // The picture at the best scale for the panel.
    const QPixmap P = PreviewImage->Picture();
    // Only shrinks. A 1600x1200 picture in a 400x400 area becomes 400x300, while a 200x100 one
    // keeps its size and is centred.
    if (!P.isNull() && (P.width() > PreviewImage->width() || P.height() > PreviewImage->height()))
      PreviewImage->SetPicture(P.scaled(PreviewImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } else if (AcroPDF1) {
    // A PDF that cannot be loaded must not stop the user from moving through the list, so the
    // failure ends here without a message.
    try {
      Genel()->GDBFileLoad(QStringLiteral("tmpPDF.PDF"), AcroPDF1, FileData(Store->KayitQuery()), false, false,
                           QString());
      AcroPDF1->setFocus();
    } catch (const std::exception &) {
    }
    Grid->hide();
    Grid->show();
  }
}

QStringList TDkDBDosyaKayitF::ChooseFiles(bool AMulti) {
  // A set handler answers in place of the dialog and gets the raw filter text, not the list built
  // for Qt below.
  if (OnChooseFiles)
    return OnChooseFiles(AMulti, FOpenFilter);
  QFileDialog Dlg(this);
  Dlg.setObjectName(QStringLiteral("OpenDialog"));
  Dlg.setFileMode(AMulti ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  QStringList Filters;
  const QStringList Parts = FOpenFilter.split(QLatin1Char('|'));
  // Takes the parts in twos and ignores an odd one at the end. Qt separates masks by blanks, so
  // "*.dkrp;*.doc;*.odt" becomes "(*.dkrp *.doc *.odt)" behind the caption.
  for (int I = 0; I + 1 < Parts.size(); I += 2)
    Filters << Parts[I] + QStringLiteral(" (") + QString(Parts[I + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
  if (!Filters.isEmpty())
    Dlg.setNameFilters(Filters);
  return ExecFileDialog(Dlg) == QDialog::Accepted ? Dlg.selectedFiles() : QStringList();
}

void TDkDBDosyaKayitF::DosyaEkle(int AKaynak) {
  TDkGenelCmp *G = Genel();
  G->MesajBilgiExit(!EklemeYetkisi, _(QStringLiteral("Kayıt eklemek için yetkiniz yok.")), 1);
  KayitKonumlan();
  QStringList Files;
  // The other two sources open no dialog: they take a file of fixed name from TempDizini, which
  // has to be there before the call.
  if (AKaynak == 0)
    Files = ChooseFiles(true);
  else
    Files << G->TempDizini() + (AKaynak == 1 ? QStringLiteral("WebCam.jpg") : QStringLiteral("Scanner.jpg"));
  if (Files.isEmpty()) {
    KayitSayisi();
    return;
  }
  // The files go in under the wait indication, which ends on every path. Each file is
  // committed on its own, so the list also shows the ones added before a file that failed;
  // the first failure then reaches the user.
  G->FFormFiltreBasla(this, nullptr, QString());
  int Added = 0;
  std::exception_ptr Failure;
  try {
    // A name without a file is passed over silently and not counted in Added.
    for (const QString &F : Files)
      if (FileExists(F)) {
        Store->DosyaEkle(F, BagKodu());
        ++Added;
      }
  } catch (...) {
    Failure = std::current_exception();
  }
  try {
    // Reloads only when something went in. If the second of three files fails, Added is 1, the
    // third is not tried, the list shows the first, and the error is raised at the end.
    if (Added > 0) {
      G->DataSetAcInt(Dosya_Ds, {BagKodu()});
      // The list is ordered by BLKODU, so this stops on the row with the highest code.
      Dosya_Ds->Last();
    }
  } catch (...) {
    // An error while reloading is kept only if no file failed before it.
    if (!Failure)
      Failure = std::current_exception();
  }
  G->FFormFiltreBitir(this, nullptr);
  KayitSayisi();
  if (Failure)
    std::rethrow_exception(Failure);
}

void TDkDBDosyaKayitF::DosyaDegistir() {
  RequireRows();
  TDkGenelCmp *G = Genel();
  G->MesajBilgiExit(!DuzenlemeYetkisi, _(QStringLiteral("Kayıt düzenlemek için yetkiniz yok.")), 1);
  const QStringList Files = ChooseFiles(false);
  // A cancelled dialog and a file that has vanished both end the action without a message.
  if (Files.isEmpty() || !FileExists(Files.first()))
    return;
  // Positioned after the dialog and directly before the write, because GDBAddEditFile gets the
  // blob field of whichever row the record query stands on.
  KayitKonumlan();
  G->GDBAddEditFile(Files.first(), BagKodu(), FileData(Store->KayitQuery()), false, 0, true, QString(), 0, true);
  G->TrsCommit(Store->AdConnection());
  G->DataSetYenile(Dosya_Ds);
  // The content has changed although the current row may be the same, so the preview is renewed
  // explicitly.
  Onizleme();
}

void TDkDBDosyaKayitF::DosyaAc() {
  RequireRows();
  KayitKonumlan();
  Genel()->GDBFileLoad(Store->KayitQuery()->FieldByName(QStringLiteral("DOSYAADI"))->AsString(), nullptr,
                       FileData(Store->KayitQuery()), false, true, QStringLiteral("open"));
}

void TDkDBDosyaKayitF::DosyaYazdir() {
  RequireRows();
  KayitKonumlan();
  // The shell's "print" has no form here: the copy goes to the print spooler's "lp".
  TDkAdQuery *Q = Store->KayitQuery();
  // DOSYAADI can be edited in this form, so the stored text goes through GDBSafeFileName before it
  // becomes part of a path.
  const QString Name =
      TDkGenelCmp::GDBSafeFileName(Q->FieldByName(QStringLiteral("DOSYAADI"))->AsString());
  const QString File = Genel()->TempFileDizini() + Name;
  // The copy is complete before "lp" starts, as the detached process reads it on its own and is
  // not waited for.
  WriteWhole(File, TDkGenelCmp::GDBFileContent(FileData(Q)));
  // As the shell's start, a spooler that cannot be started is not reported ("--": a name
  // beginning with "-" is no option).
  const QString Lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
  if (!Lp.isEmpty()) {
    const TEndSignalsOpen Signals;
    QProcess::startDetached(Lp, {QStringLiteral("--"), File});
  }
}

void TDkDBDosyaKayitF::FarkliKaydet() {
  RequireRows();
  KayitKonumlan();
  TDkAdQuery *Q = Store->KayitQuery();
  Genel()->GDBFileSaveAs(Q->FieldByName(QStringLiteral("DOSYAADI"))->AsString(), FileData(Q), QString());
}

void TDkDBDosyaKayitF::WebCam() {
  std::unique_ptr<TDkFotoCekF> Form(CreateForm<TDkFotoCekF>(Application));
  Form->FDkGenelCmp = Genel();
  const bool Ok = Form->ShowModal() == mrOk;
  // The camera form is destroyed before the adding starts, so it is gone when the wait indication
  // or a message appears.
  Form.reset();
  if (Ok)
    DosyaEkle(1);
}

void TDkDBDosyaKayitF::Tarayici() {
  const QString File = Genel()->TempDizini() + QStringLiteral("Scanner.jpg");
  // An earlier scan is removed first, so that it cannot be taken for the result of this one.
  QFile::remove(File);
  TDkScanner Scanner;
  // A scan that yields nothing is reported only when HataKodu is above 0; otherwise it ends
  // silently.
  if (Scanner.Execute(File))
    DosyaEkle(2);
  else if (Scanner.HataKodu > 0)
    Genel()->MesajBilgi(_(QStringLiteral("Tarayıcı ile bağlantı kurulamadı.")) + CLineBreak +
                            _(QStringLiteral("Lütfen bağlantı ayarlarını kontrol ediniz.")),
                        1);
}

void TDkDBDosyaKayitF::Esitle() {
  if (!Dosya_Ds->Active() || Dosya_Ds->IsEmpty())
    return;
  if (Genel()->MesajYESNO(_(QStringLiteral("Tüm kayıtlara aktarılsın mı?")), 0, MB_ICONQUESTION) != IDYES)
    return;
  // Key and value are read before the loop moves the cursor. The value is copied to every listed
  // row, and the key brings the user back to the starting row.
  const qint64 Start = Dosya_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  const Variant Value = Dosya_Ds->FieldByName(QStringLiteral("WEBDE_GORUNSUN"))->Value();
  Dosya_Ds->DisableControls();
  try {
    for (Dosya_Ds->First(); !Dosya_Ds->Eof(); Dosya_Ds->Next()) {
      // Without the edit right BeforeEdit stops the loop at the first row. Since every Post
      // commits, a failure at the fifth row leaves the first four changed.
      Dosya_Ds->Edit();
      Dosya_Ds->FieldByName(QStringLiteral("WEBDE_GORUNSUN"))->SetValue(Value);
      Dosya_Ds->Post();
    }
    Dosya_Ds->Locate(QStringLiteral("BLKODU"), qlonglong(Start));
  } catch (...) {
    // The controls must be switched on again on this path too, or the grid would stay frozen after
    // an error.
    Dosya_Ds->EnableControls();
    throw;
  }
  Dosya_Ds->EnableControls();
}

void TDkDBDosyaKayitF::Varyant() {
  // Asks whether Setup hid the panel, not whether it is on screen, so the answer also holds while
  // the form itself is not shown.
  if (!VRPanel->isVisibleTo(this))
    return;
  // A closed or empty list gives 0, which the next line turns into a message and a stop.
  const qint64 Kod = Dosya_Ds->Active() && !Dosya_Ds->IsEmpty()
                         ? Dosya_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt()
                         : 0;
  Genel()->MesajBilgiExit(Kod == 0, _(QStringLiteral("Önce Dosya Kaydediniz.")), 1);
  if (Store->OnVaryantEvent)
    Store->OnVaryantEvent(this, xVaryantKodu, Kod);
}

void TDkDBDosyaKayitF::Sec() {
  RequireRows();
  // Handed over through the store, because the form's own members are gone once it is destroyed.
  Store->SecilenDosya = Dosya_Ds->FieldByName(QStringLiteral("DOSYAADI"))->AsString();
  Close();
}

void TDkDBDosyaKayitF::DoClose(TCloseAction &Action) {
  TForm::DoClose(Action);
  // The record query's own statement.
  if (Store) {
    // KayitKonumlan has left a one-row statement in the query the store owns. Without this reset
    // the next user of that query would run it instead of KayitSQL.
    Store->KayitQuery()->Close();
    Store->KayitQuery()->SQL()->SetText(TDkDBResDosya::KayitSQL);
  }
}
