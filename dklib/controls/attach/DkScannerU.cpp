/*
 * Scans pages through a SANE library loaded at run time and delivers them as JPEG data. Execute
 * runs the whole session: it loads the library, settles the source, then has Page assemble the
 * frames of one page into an image and passes that to PageArrived, which encodes, stores and
 * reports it. PageArrived also decides through ACancel whether another page is fetched. FScanDone,
 * HataKodu and FileName are set anew by each Execute, while SourceName carries over to the next
 * one.
 */
#include "dklib/controls/attach/DkScannerU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLibrary>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>
#include <QVBoxLayout>

#include <sane/sane.h>

#include <vector>

namespace {

// The SANE entry points, taken from the loaded library.
struct TSaneApi {
  // The types come from sane.h, so calls are checked against the real signatures although the
  // addresses are found only at run time.
  decltype(&sane_init) Init = nullptr;
  decltype(&sane_exit) Exit = nullptr;
  decltype(&sane_get_devices) GetDevices = nullptr;
  decltype(&sane_open) Open = nullptr;
  decltype(&sane_close) Close = nullptr;
  decltype(&sane_get_parameters) GetParameters = nullptr;
  decltype(&sane_start) Start = nullptr;
  decltype(&sane_read) Read = nullptr;
  decltype(&sane_cancel) Cancel = nullptr;

  // Succeeds only when all the entry points are found; the && chain stops at the first missing
  // one, so after false the struct must not be used.
  bool Load(QLibrary &ALib) {
    if (!ALib.load())
      return false;
    auto Get = [&ALib](auto &AFn, const char *AName) {
      AFn = reinterpret_cast<std::remove_reference_t<decltype(AFn)>>(ALib.resolve(AName));
      return AFn != nullptr;
    };
    return Get(Init, "sane_init") && Get(Exit, "sane_exit") && Get(GetDevices, "sane_get_devices") &&
           Get(Open, "sane_open") && Get(Close, "sane_close") && Get(GetParameters, "sane_get_parameters") &&
           Get(Start, "sane_start") && Get(Read, "sane_read") && Get(Cancel, "sane_cancel");
  }
};

// Reads one frame (all of it, up to the end of the frame).
QByteArray ReadFrame(const TSaneApi &ASane, SANE_Handle AHandle) {
  QByteArray Data;
  std::vector<SANE_Byte> Buf(64 * 1024);
  for (;;) {
    SANE_Int Len = 0;
    const SANE_Status St = ASane.Read(AHandle, Buf.data(), SANE_Int(Buf.size()), &Len);
    // Bytes are taken before the status is looked at, so data that comes along with the end of the
    // frame is kept. Any other status drops the whole frame, and the empty result makes Page give
    // up.
    if (Len > 0)
      Data.append(reinterpret_cast<const char *>(Buf.data()), Len);
    if (St == SANE_STATUS_EOF)
      break;
    if (St != SANE_STATUS_GOOD)
      return QByteArray();
  }
  return Data;
}

// The sample of a pixel channel as 8 bits.
int Sample(const uchar *ALine, int AIndex, int ADepth) {
  // With 16 bits, sample 3 occupies bytes 6 and 7 and byte 7 is used. With 1 bit, sample 10 is in
  // byte 1 under the mask 0x80 >> 2 = 0x20.
  if (ADepth == 16)
    return ALine[AIndex * 2 + 1]; // little-endian host: the high byte
  if (ADepth == 1)
    return (ALine[AIndex / 8] & (0x80 >> (AIndex % 8))) ? 0 : 255; // 1 is black
  return ALine[AIndex];
}

// One page from its frames: a grey or interleaved RGB frame, or three single-colour ones.
QImage Page(const TSaneApi &ASane, SANE_Handle AHandle) {
  // A null image means that no page came, whether the feeder is empty or the scan failed; Execute
  // ends its loop on it in both cases.
  QImage Img;
  for (;;) {
    if (ASane.Start(AHandle) != SANE_STATUS_GOOD)
      return QImage();
    // SANE guarantees exact parameters only after the start of a frame, so they are read here, and
    // again for each frame.
    SANE_Parameters P{};
    if (ASane.GetParameters(AHandle, &P) != SANE_STATUS_GOOD || P.bytes_per_line <= 0 || P.pixels_per_line <= 0)
      return QImage();
    const QByteArray Data = ReadFrame(ASane, AHandle);
    // The height follows from the data received, as a SANE device may not know its line count in
    // advance. 250,500 bytes at 1,000 per line give 250 lines; the incomplete last one is dropped.
    const int Lines = int(Data.size() / P.bytes_per_line);
    if (Lines <= 0)
      return QImage();
    // The first frame fixes the size and later ones are clipped to it. Black matters for
    // single-colour frames, which replace one channel and keep the others: red 200 gives (200, 0,
    // 0), then green 100 gives (200, 100, 0).
    if (Img.isNull()) {
      Img = QImage(P.pixels_per_line, Lines, QImage::Format_RGB32);
      Img.fill(Qt::black);
    }
    for (int Y = 0; Y < Lines && Y < Img.height(); ++Y) {
      const auto *Line = reinterpret_cast<const uchar *>(Data.constData()) + qsizetype(Y) * P.bytes_per_line;
      auto *Out = reinterpret_cast<QRgb *>(Img.scanLine(Y));
      for (int X = 0; X < P.pixels_per_line && X < Img.width(); ++X) {
        switch (P.format) {
        case SANE_FRAME_GRAY: {
          const int G = Sample(Line, X, P.depth);
          Out[X] = qRgb(G, G, G);
          break;
        }
        case SANE_FRAME_RGB:
          // Samples are interleaved: pixel 2 uses samples 6, 7 and 8.
          Out[X] = qRgb(Sample(Line, X * 3, P.depth), Sample(Line, X * 3 + 1, P.depth),
                        Sample(Line, X * 3 + 2, P.depth));
          break;
        case SANE_FRAME_RED: Out[X] = qRgb(Sample(Line, X, P.depth), qGreen(Out[X]), qBlue(Out[X])); break;
        case SANE_FRAME_GREEN: Out[X] = qRgb(qRed(Out[X]), Sample(Line, X, P.depth), qBlue(Out[X])); break;
        case SANE_FRAME_BLUE: Out[X] = qRgb(qRed(Out[X]), qGreen(Out[X]), Sample(Line, X, P.depth)); break;
        default: return QImage();
        }
      }
    }
    if (P.last_frame)
      break;
  }
  return Img;
}

// QSaveFile remembers a failed write, so commit() returns false for it and leaves an existing file
// untouched.
bool WriteWhole(const QString &AFile, const QByteArray &AData) {
  QSaveFile F(AFile);
  if (!F.open(QIODevice::WriteOnly))
    return false;
  F.write(AData);
  return F.commit();
}

} // namespace

// The texts are translated once, here; an object made before gDkGenelCmp exists starts with the
// Turkish ones.
TDkScanner::TDkScanner(TComponent *AOwner) : TComponent(AOwner) {
  SelectTitle = QStringLiteral("Tarayıcı Seçimi");
  SelectOk = QStringLiteral("Tamam");
  SelectCancel = QStringLiteral("Vazgeç");
  if (gDkGenelCmp) {
    SelectTitle = gDkGenelCmp->_(SelectTitle);
    SelectOk = gDkGenelCmp->_(SelectOk);
    SelectCancel = gDkGenelCmp->_(SelectCancel);
  }
}

QString TDkScanner::SelectSource(const QStringList &ANames, const QStringList &ADescriptions) {
  QDialog Dlg(QApplication::activeWindow());
  Dlg.setObjectName(QStringLiteral("TarayiciSecimi"));
  Dlg.setWindowTitle(SelectTitle);
  auto *Layout = new QVBoxLayout(&Dlg);
  auto *List = new QListWidget(&Dlg);
  List->setObjectName(QStringLiteral("Kaynaklar"));
  // Rows must stay in the order of ANames, because the chosen row number is the index of the name
  // returned. A missing or empty description falls back to the name.
  for (int I = 0; I < ANames.size(); ++I)
    List->addItem(I < ADescriptions.size() && !ADescriptions[I].isEmpty() ? ADescriptions[I] : ANames[I]);
  if (List->count() > 0)
    List->setCurrentRow(0);
  Layout->addWidget(List);
  auto *Buttons = new QDialogButtonBox(&Dlg);
  QPushButton *Ok = Buttons->addButton(SelectOk, QDialogButtonBox::AcceptRole);
  Ok->setObjectName(QStringLiteral("Tamam"));
  // Without devices only cancelling is left; the empty result then leads to HataKodu 1 in Execute.
  Ok->setEnabled(List->count() > 0);
  Buttons->addButton(SelectCancel, QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Vazgec"));
  QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dlg, &QDialog::accept);
  QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dlg, &QDialog::reject);
  QObject::connect(List, &QListWidget::itemDoubleClicked, &Dlg, &QDialog::accept);
  Layout->addWidget(Buttons);
  if (Dlg.exec() != QDialog::Accepted || List->currentRow() < 0)
    return QString();
  return ANames.value(List->currentRow());
}

bool TDkScanner::Execute(const QString &AFileName) {
  // 1.
  FScanDone = false;
  HataKodu = 0;
  FileName = AFileName;
  // 2. The library.
  QLibrary Lib(LibraryName);
  TSaneApi Sane;
  SANE_Int Version = 0;
  if (!Sane.Load(Lib) || Sane.Init(&Version, nullptr) != SANE_STATUS_GOOD) {
    HataKodu = 2;
    return false;
  }
  // 3. The source, chosen when none is.
  if (SourceName.isEmpty()) {
    const SANE_Device **Devices = nullptr;
    QStringList Names, Descriptions;
    // SANE_FALSE asks for network devices as well as local ones. The array ends with a null
    // pointer.
    if (Sane.GetDevices(&Devices, SANE_FALSE) == SANE_STATUS_GOOD && Devices)
      for (int I = 0; Devices[I]; ++I) {
        Names << QString::fromUtf8(Devices[I]->name);
        Descriptions << QStringLiteral("%1 %2 (%3)")
                            .arg(QString::fromUtf8(Devices[I]->vendor), QString::fromUtf8(Devices[I]->model),
                                 QString::fromUtf8(Devices[I]->name));
      }
    // The choice stays in SourceName, so the next Execute skips the dialog as long as it is not
    // emptied.
    SourceName = SelectSource(Names, Descriptions);
  }
  SANE_Handle Handle = nullptr;
  // HataKodu 1 covers both a cancelled choice and a source that does not open. False with HataKodu
  // 0 means that the source opened but gave no page.
  if (SourceName.isEmpty() || Sane.Open(SourceName.toUtf8().constData(), &Handle) != SANE_STATUS_GOOD) {
    HataKodu = 1;
  } else {
    bool Cancel = false;
    for (int Index = 0; !Cancel; ++Index) {
      const QImage P = Page(Sane, Handle);
      if (P.isNull())
        break;
      PageArrived(P, Index, Cancel);
    }
    // SANE wants the scan cancelled before the handle is closed, and the handle closed before
    // Exit, after which no handle is valid.
    Sane.Cancel(Handle);
    Sane.Close(Handle);
  }
  // 4.
  Sane.Exit();
  QCoreApplication::processEvents();
  return FScanDone;
}

void TDkScanner::PageArrived(const QImage &APage, int AImageIndex, bool &ACancel) {
  QByteArray Jpeg;
  {
    QBuffer B(&Jpeg);
    B.open(QIODevice::WriteOnly);
    QImageWriter W(&B, "jpg");
    W.write(APage);
  }
  // One page is the default: Execute goes on only if ACancel is false again on return. FScanDone
  // tells that a page came, not that a file was written.
  ACancel = true;
  FScanDone = true;
  // An existing file is never overwritten, so of several pages the first one written keeps the
  // name.
  if (!FileName.trimmed().isEmpty() && !QFileInfo::exists(FileName))
    WriteWhole(FileName, Jpeg);
  if (!TempDir.trimmed().isEmpty() && QDir(TempDir).exists()) {
    QString Name;
    // The name is exact to the second, so a second page may find it taken. The time is read again
    // on each round, and the wait ends once a free second comes.
    for (;;) {
      const QDateTime Now = QDateTime::currentDateTime();
      Name = IncludeTrailingPathDelimiter(TempDir) + QStringLiteral("%1.%2.%3_%4.%5.%6.jpg")
                                                          .arg(Now.time().hour())
                                                          .arg(Now.time().minute())
                                                          .arg(Now.time().second())
                                                          .arg(Now.date().day())
                                                          .arg(Now.date().month())
                                                          .arg(Now.date().year());
      if (!QFileInfo::exists(Name))
        break;
      QThread::msleep(50);
    }
    WriteWhole(Name, Jpeg);
  }
  if (OnAfterScanner)
    OnAfterScanner(this, AImageIndex, ACancel, Jpeg);
}
