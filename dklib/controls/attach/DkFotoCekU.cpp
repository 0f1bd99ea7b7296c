/*
 * Shows camera frames, keeps one as a still and hands it over as a JPEG file. The constructor
 * builds the window, obtains one camera source and starts the first device; from then on a timer
 * copies frames to the preview. A shot passes through Image1: FotoCek puts the current frame
 * there, and Aktar writes it to WebCamFile() and ends the dialog with mrOk. The device list is
 * read once, so its indexes fit the combo, the menu and SelectDevice alike.
 */
#include "dklib/controls/attach/DkFotoCekU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QShortcut>
#include <QTimer>

TDkFotoCekF *DkFotoCekF = nullptr;

namespace {

// The source without the Qt module: no devices.
class TNoCameraSource : public TDkCameraSource {
public:
  QStringList Devices() const override { return {}; }
  void Select(int) override {}
  void Stop() override {}
  QImage CurrentFrame() const override { return {}; }
};

// A function-local static exists from the first call on, so a factory can be set whatever the
// order in which static objects are made.
TDkCameraSourceFactory &Factory() {
  static TDkCameraSourceFactory F;
  return F;
}

// The factory's source, else the cameras of the system.
std::unique_ptr<TDkCameraSource> NewCameraSource() {
  // A factory wins over the system's cameras. It must not return null, since the form calls
  // Devices() on the result at once.
  if (Factory())
    return Factory()();
  if (IDkQtModul *M = DkQtModul())
    return M->NewCameraSource();
  return std::make_unique<TNoCameraSource>();
}

TButton *NewButton(TDkFotoCekF *AForm, const char *AName, const QString &ACaption, int ALeft, int ATop) {
  auto *B = new TButton(AForm);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AForm);
  B->SetBounds(ALeft, ATop, 120, 30);
  B->SetCaption(ACaption);
  return B;
}

TGroupBox *NewGroup(TDkFotoCekF *AForm, const char *AName, const QString &ACaption, int ALeft) {
  auto *G = new TGroupBox(AForm);
  G->SetName(QString::fromLatin1(AName));
  G->SetParent(AForm);
  G->SetCaption(ACaption);
  G->SetBounds(ALeft, 92, 330, 270);
  return G;
}

} // namespace

// Affects forms made afterwards; an existing form keeps the source it got in its constructor.
void SetCameraSourceFactory(TDkCameraSourceFactory AFactory) { Factory() = std::move(AFactory); }

TDkFotoCekF::TDkFotoCekF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DkFotoCekF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(690);
  SetClientHeight(410);
  // 1. The caption, the devices.
  if (Application)
    SetCaption(Application->Title());

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(30);
  DKFormHeader1->SetTitle(QStringLiteral("Fotoğraf Çek"));

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setGeometry(0, 30, 690, 22);
  Devices = MainMenu1->addMenu(QStringLiteral("Devices"));
  Devices->setObjectName(QStringLiteral("Devices"));

  LabelCihaz = new TLabel(this);
  LabelCihaz->SetName(QStringLiteral("LabelCihaz"));
  LabelCihaz->SetParent(this);
  LabelCihaz->SetCaption(QStringLiteral("Sistemde Yüklü Cihazlar"));
  LabelCihaz->SetBounds(10, 62, 150, 20);
  CihazCombo = new TComboBox(this);
  CihazCombo->SetName(QStringLiteral("CihazCombo"));
  CihazCombo->SetParent(this);
  CihazCombo->SetBounds(165, 60, 335, 24);

  GroupKamera = NewGroup(this, "GroupKamera", QStringLiteral("Kamera Görüntüsü"), 10);
  VideoWindow = new TImage(this);
  VideoWindow->SetName(QStringLiteral("VideoWindow"));
  VideoWindow->SetParent(GroupKamera);
  VideoWindow->SetBounds(8, 20, 314, 242);
  VideoWindow->SetStretch(true);
  // The palette's window colour is painted only with auto-fill on; it gives a black area until the
  // first frame arrives.
  VideoWindow->setAutoFillBackground(true);
  QPalette P = VideoWindow->palette();
  P.setColor(QPalette::Window, Qt::black);
  VideoWindow->setPalette(P);
  GroupFoto = NewGroup(this, "GroupFoto", QStringLiteral("Fotoğraf"), 350);
  Image1 = new TImage(this);
  Image1->SetName(QStringLiteral("Image1"));
  Image1->SetParent(GroupFoto);
  Image1->SetBounds(8, 20, 314, 242);
  Image1->SetStretch(true);

  BtnFotoCek = NewButton(this, "BtnFotoCek", QStringLiteral("Fotoğraf Çek"), 10, 372);
  BtnAktar = NewButton(this, "BtnAktar", QStringLiteral("Aktar"), 430, 372);
  BtnAktar->SetEnabled(false);
  BtnKapat = NewButton(this, "BtnKapat", QStringLiteral("Kapat"), 560, 372);
  BtnKapat->SetCancel(true);
  BtnKapat->SetModalResult(mrCancel);
  BtnFotoCek->OnClick = [this](TObject *) { FotoCek(); };
  BtnAktar->OnClick = [this](TObject *) { Aktar(); };
  auto *Esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(Esc, &QShortcut::activated, this, [this] { Close(); });

  FSource = NewCameraSource();
  FDeviceNames = FSource->Devices();
  for (int I = 0; I < FDeviceNames.size(); ++I) {
    QAction *A = Devices->addAction(FDeviceNames[I]);
    A->setData(I);
    connect(A, &QAction::triggered, this, [this, I] {
      CihazCombo->SetItemIndex(I);
      SelectDevice(I);
    });
    CihazCombo->Items().Add(FDeviceNames[I]);
  }
  CihazCombo->OnChange = [this](TObject *) { SelectDevice(CihazCombo->ItemIndex()); };
  // 40 ms gives about 25 preview frames a second (1000 / 40). The timer has to exist before
  // SelectDevice(0) below, which starts it.
  FPreviewTimer = new QTimer(this);
  FPreviewTimer->setInterval(40);
  connect(FPreviewTimer, &QTimer::timeout, this, [this] { ShowFrame(); });
  if (!FDeviceNames.isEmpty()) {
    CihazCombo->SetItemIndex(0);
    SelectDevice(0);
  }
  DkFotoCekF = this;
}

TDkFotoCekF::~TDkFotoCekF() {
  // With two forms alive, the older one must not clear the pointer to the newer one.
  if (DkFotoCekF == this)
    DkFotoCekF = nullptr;
  if (FSource)
    FSource->Stop();
}

// Translation waits for the show because FDkGenelCmp is still null while the constructor runs.
void TDkFotoCekF::DoShow() {
  TForm::DoShow();
  // 2.
  if (FDkGenelCmp)
    FDkGenelCmp->ControlDilYukle(this);
}

// An index outside the list, such as -1 from a combo without a selection, leaves the current
// preview as it is.
void TDkFotoCekF::SelectDevice(int AIndex) {
  // 3. The preview restarts on the device.
  if (AIndex < 0 || AIndex >= FDeviceNames.size())
    return;
  // The constructor selects the first device through here, so an error from the camera must not
  // escape and prevent the form from being made.
  try {
    FSource->Select(AIndex);
    FPreviewTimer->start();
  } catch (const std::exception &) {
  }
}

// A null frame leaves the last picture in place.
void TDkFotoCekF::ShowFrame() {
  const QImage Frame = FSource->CurrentFrame();
  if (!Frame.isNull())
    VideoWindow->SetPicture(QPixmap::fromImage(Frame));
}

// Asks the source for a frame of its own instead of reusing the previewed one. Without a frame the
// earlier shot and the state of BtnAktar stay.
void TDkFotoCekF::FotoCek() {
  // 4.
  if (FDeviceNames.isEmpty())
    return;
  const QImage Frame = FSource->CurrentFrame();
  if (Frame.isNull())
    return;
  Image1->SetPicture(QPixmap::fromImage(Frame));
  BtnAktar->SetEnabled(true);
}

QString TDkFotoCekF::WebCamFile() const {
  return FDkGenelCmp ? FDkGenelCmp->TempDizini() + QStringLiteral("WebCam.jpg") : QString();
}

void TDkFotoCekF::Aktar() {
  // 5.
  if (FDeviceNames.isEmpty() || !FDkGenelCmp || Image1->Picture().isNull())
    return;
  const QString File = WebCamFile();
  // An earlier shot goes first, so that a failed write does not leave it to be taken for the new
  // one.
  QFile::remove(File);
  // The data reaches the final name only in commit(); an exception before that discards it.
  QSaveFile Out(File);
  if (!Out.open(QIODevice::WriteOnly))
    throw EInOutError(QStringLiteral("Cannot create \"%1\"").arg(File));
  QImageWriter W(&Out, "jpg");
  W.setQuality(30);
  if (!W.write(Image1->Picture().toImage()) || !Out.commit())
    throw EInOutError(QStringLiteral("Cannot write \"%1\"").arg(File));
  SetModalResult(mrOk);
}

void TDkFotoCekF::DoClose(TCloseAction &Action) {
  // 6.
  FPreviewTimer->stop();
  // The destructor calls Stop() again, so a source must accept being stopped twice.
  FSource->Stop();
  TForm::DoClose(Action);
}
