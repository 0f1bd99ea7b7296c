/*
 * Downloads one address into a file or stream on a worker thread while a modal window shows the
 * progress, and can then check the result as a zip archive and unpack it. StartDownload posts a
 * message and enters the modal loop; the message creates and starts the thread, which queues its
 * progress and its one success or failure call back to the form's thread. Success closes the
 * window, failure first offers a retry, and DownloadState carries the answer to StartDownload's
 * return. The thread object is freed before that return, so nothing it queued can run later.
 */
#include "dklib/dkmailer/K_DownloaderU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/dkmailer/DkDownloadU.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Messages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>
#include <climits>

namespace K_DownloaderU {

namespace {

// Byte counts are 64-bit, the progress bar takes an int. A negative count becomes 0; a transfer of
// 3000000000 bytes gets the maximum 2147483647, so its bar is full before the transfer ends.
int GaugeValue(qint64 AValue) { return int(std::clamp<qint64>(AValue, 0, INT_MAX)); }

} // namespace

TDownload::TDownload(bool ASSL, const QString &AUrl, const QString &AFileName, QProgressBar *AGauge,
                     std::function<void()> AEndDownload, TErrordMethod ADownloadError, QIODevice *AFileStream)
    : FHttpClient(::TDownload::NewHttpClient()), SSL(ASSL), FURL(AUrl), FFileName(AFileName),
      FFileStream(AFileStream), GaugeDownload(AGauge), EndDownload(std::move(AEndDownload)),
      DownloadError(std::move(ADownloadError)) {
  // Widgets may be touched on the GUI thread only. The value is copied into the lambda and queued
  // to the thread this object lives in, which is the one that created it and not the one run()
  // works on.
  FHttpClient->OnWorkBegin = [this](qint64 AMax) {
    FMaxGauge = GaugeValue(AMax);
    const int Max = FMaxGauge;
    QMetaObject::invokeMethod(
        this,
        [this, Max] {
          // The QPointer turns null when the bar is destroyed, so a late progress call does
          // nothing.
          if (GaugeDownload)
            GaugeDownload->setMaximum(Max);
        },
        Qt::QueuedConnection);
  };
  FHttpClient->OnWork = [this](qint64 ACount) {
    FGaugeStatus = GaugeValue(ACount);
    const int Position = FGaugeStatus;
    QMetaObject::invokeMethod(
        this,
        [this, Position] {
          if (GaugeDownload)
            GaugeDownload->setValue(Position);
        },
        Qt::QueuedConnection);
  };
}

TDownload::~TDownload() {
  // Cancel comes before wait, or the destructor would block until the transfer ended by itself.
  // The wait is needed because a QThread must not be destroyed while it runs.
  FHttpClient->Cancel();
  wait();
}

// Each run queues exactly one of EndDownload and DownloadError, chosen by whether ErrorStr is
// still empty at the end.
void TDownload::run() {
  QFile File(FFileName);
  // With a stream given, the file is neither created nor truncated, and the stream is left open
  // for its owner.
  QIODevice *Target = FFileStream;
  ErrorStr.clear();
  if (!Target) {
    // When the file can't be opened Target stays null, the GET is skipped and the open error is
    // what the form hears.
    if (File.open(QIODevice::WriteOnly | QIODevice::Truncate))
      Target = &File;
    else
      ErrorStr = FFileName + QStringLiteral(": ") + File.errorString();
  }
  if (Target && !FHttpClient->Get(FURL, *Target))
    ErrorStr = FHttpClient->ErrorText();
  // The file is complete on disk before the form hears of the end (it may open it at once).
  if (File.isOpen()) {
    // A write may fail only when the buffer is flushed, for example on a full disk. An earlier
    // transfer error is kept, since it is the first cause.
    if (!File.flush() && ErrorStr.isEmpty())
      ErrorStr = FFileName + QStringLiteral(": ") + File.errorString();
    File.close();
  }
  const QString Error = ErrorStr;
  if (Error.isEmpty())
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (EndDownload)
            EndDownload();
        },
        Qt::QueuedConnection);
  else
    QMetaObject::invokeMethod(
        this,
        [this, Error] {
          if (DownloadError)
            DownloadError(Error);
        },
        Qt::QueuedConnection);
}

} // namespace K_DownloaderU

namespace {

// An entry name that would land outside the folder it is extracted into.
bool LeavesTheFolder(QString AName) {
  // Backslashes count as separators too, so "..\x" is judged like "../x".
  AName.replace(QLatin1Char('\\'), QLatin1Char('/'));
  static const QRegularExpression Drive(QStringLiteral("^[A-Za-z]:"));
  if (AName.startsWith(QLatin1Char('/')) || Drive.match(AName).hasMatch())
    return true;
  // cleanPath resolves the inner steps first: "a/../b" becomes "b" and passes, "a/../../b" becomes
  // "../b" and is refused.
  const QString Clean = QDir::cleanPath(AName);
  return Clean == QLatin1String("..") || Clean.startsWith(QLatin1String("../"));
}

// Why the archive fails the check ("" when it passes): its SHA-256 when one is expected,
// the archive's own consistency, every entry's name (it stays inside the target folder)
// and its content read through (the CRC is checked at the end of each entry).
QString ArsivKontrol(const QString &AZipFile, const QString &ASHA256) {
  // toHex gives lower-case digits, so the expected value is trimmed and lowered before the
  // comparison.
  const QString Expected = ASHA256.trimmed().toLower();
  if (!Expected.isEmpty()) {
    QFile F(AZipFile);
    if (!F.open(QIODevice::ReadOnly))
      return AZipFile + QStringLiteral(": ") + F.errorString();
    QCryptographicHash H(QCryptographicHash::Sha256);
    if (!H.addData(&F))
      return AZipFile + QStringLiteral(": ") + F.errorString();
    if (QString::fromLatin1(H.result().toHex()) != Expected)
      return QStringLiteral("SHA-256 ") + QString::fromLatin1(H.result().toHex());
  }
  int Err = 0;
  zip_t *Zip = zip_open(QFile::encodeName(AZipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &Err);
  if (!Zip)
    return TUtils::ZipErrorText(Err ? Err : ZIP_ER_OPEN);
  QString Why;
  const zip_int64_t Count = zip_get_num_entries(Zip, 0);
  for (zip_int64_t I = 0; I < Count && Why.isEmpty(); ++I) {
    zip_stat_t St;
    // The name pointer may be used only when its bit in valid is set.
    if (zip_stat_index(Zip, zip_uint64_t(I), 0, &St) != 0 || !(St.valid & ZIP_STAT_NAME)) {
      Why = QString::fromUtf8(zip_strerror(Zip));
      break;
    }
    const QString Name = QString::fromUtf8(St.name);
    if (LeavesTheFolder(Name)) {
      Why = Name + QStringLiteral(": outside the folder");
      break;
    }
    // Folder entries have no content to read; their names have already been checked above.
    if (Name.endsWith(QLatin1Char('/')))
      continue;
    zip_file_t *ZF = zip_fopen_index(Zip, zip_uint64_t(I), 0);
    if (!ZF) {
      Why = Name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(Zip));
      break;
    }
    char Buffer[65536];
    zip_int64_t N = 0;
    // The content is thrown away, in pieces of 64 KB so that the size of an entry doesn't matter
    // for memory. The loop ends with 0 at the end of the entry or a negative value on an error.
    while ((N = zip_fread(ZF, Buffer, sizeof Buffer)) > 0) {
    }
    // The error text belongs to ZF and has to be read before zip_fclose.
    if (N < 0)
      Why = Name + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(ZF));
    zip_fclose(ZF);
  }
  // The loop is left only by break or by its condition, so the archive is closed here on every
  // path. zip_discard closes it without writing anything.
  zip_discard(Zip);
  return Why;
}

} // namespace

TK_DownloaderF::TK_DownloaderF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_DownloaderF"));
  SetCaption(QStringLiteral("Dosya İndirme Yöneticisi"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  F.setBold(true);
  setFont(F);
  SetClientWidth(660);
  SetClientHeight(70);

  LabelAciklama = NewControl<TLabel>(this, this, "LabelAciklama", 10, 10, 640, 16);
  LabelAciklama->SetAutoSize(false);
  GaugeDownload = new QProgressBar(this);
  GaugeDownload->setObjectName(QStringLiteral("GaugeDownload"));
  GaugeDownload->setGeometry(10, 34, 640, 24);
  GaugeDownload->setRange(0, 100);
  GaugeDownload->setValue(0);
  GaugeDownload->setFormat(QStringLiteral("%p%"));
  GaugeDownload->setAlignment(Qt::AlignCenter);
  // Both bars have the same place; IndirmeBaslat shows one and hides the other.
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(10, 34, 640, 24);
  // No range: the bar runs without showing a share.
  ProgressBar1->setRange(0, 0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->hide();

  SetMessageHandler(WM_OZELISLEMLER, [this](TMessage &M) {
    if (M.WParam == 0)
      IndirmeBaslat();
  });
  BeginLoading();
  EndLoading();
  if (gDkGenelCmp)
    gDkGenelCmp->ControlDilYukle(this);
}

TK_DownloaderF::~TK_DownloaderF() {
  // The thread goes while the form is still whole, because its callbacks use the form.
  Destroying();
  DownloadTH.reset();
}

QString TK_DownloaderF::T(const QString &AText) const { return gDkGenelCmp ? gDkGenelCmp->_(AText) : AText; }

namespace {

QString AppTitle() { return Application ? Application->Title() : QString(); }

void Bilgi(const QString &AText) {
  if (gDkGenelCmp)
    gDkGenelCmp->MesajBilgi(AText, 1);
  else
    MessageBox(AText, AppTitle() + QStringLiteral(" - Bilgi"), MB_OK | MB_ICONINFORMATION);
}

} // namespace

bool TK_DownloaderF::StartDownload(const QString &ATitle, const QString &AFileURL, const QString &AOutFileName) {
  LabelAciklama->SetCaption(ATitle);
  DownloadURL = AFileURL;
  OutFileName = AOutFileName;
  // A second download on the same form would otherwise start with the maximum of the previous
  // file.
  GaugeDownload->setRange(0, 100);
  GaugeDownload->setValue(0);
  DownloadState = false;
  // Posted before ShowModal, which returns only when the window closes; the modal loop then
  // handles the message and starts the download.
  PostMessage(Handle(), WM_OZELISLEMLER, 0, 0);
  ShowModal();
  // A window closed during the transfer ends it, and nothing the thread queued (its end,
  // an extraction) runs after the answer.
  DownloadTH.reset();
  return DownloadState;
}

bool TK_DownloaderF::StartDownloadExtractZip(const QString &ATitle, const QString &AFileURL,
                                             const QString &AOutFolderName) {
  ZipExtractState = true;
  ZipOutFolder = AOutFolderName;
  // Switches zip mode off on every way out, exceptions included, so a later plain StartDownload on
  // this form doesn't try to extract.
  struct TZipModeOff {
    bool &State;
    ~TZipModeOff() { State = false; }
  } Off{ZipExtractState};
  // The milliseconds keep the names of two downloads begun in the same second apart.
  const QString File =
      ProgramFolder() + QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss_zzz"));
  return StartDownload(ATitle, AFileURL, File);
}

void TK_DownloaderF::IndirmeBaslat() {
  GaugeDownload->setVisible(FDownloadProgress);
  ProgressBar1->setVisible(!FDownloadProgress);
  DownloadState = false;
  DownloadTH = std::make_unique<K_DownloaderU::TDownload>(
      FSSL, DownloadURL, OutFileName, GaugeDownload, [this] { IndirmeBitti(); },
      [this](const QString &AErrorStr) { IndirmeHatasi(AErrorStr); }, FFileStream);
  DownloadTH->start();
}

void TK_DownloaderF::IndirmeBitti() {
  // The end is queued from inside run(), so the thread may still be finishing when this is called.
  if (DownloadTH)
    DownloadTH->wait();
  DownloadState = true;
  if (ZipExtractState)
    DownloadState = ZipCikart();
  // mrOk closes the window even when the extraction failed; the caller learns of that from
  // DownloadState.
  SetModalResult(mrOk);
}

void TK_DownloaderF::IndirmeHatasi(const QString &AErrorStr) {
  DownloadState = false;
  const QString Soru = AErrorStr + QStringLiteral("\n") + T(QStringLiteral("İndirme işlemini tekrar dene."));
  const int Cevap = gDkGenelCmp ? gDkGenelCmp->MesajYESNO(Soru, MB_DEFBUTTON2, MB_ICONQUESTION)
                                : MessageBox(Soru, AppTitle() + QStringLiteral(" Soru"),
                                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (Cevap == IDYES) {
    // This runs inside a call the finished thread queued: the object goes once that call
    // has returned.
    DownloadTH.release()->deleteLater();
    // A retry begins again with a new thread object, and a target file is truncated when it is
    // opened again.
    IndirmeBaslat();
  } else {
    SetModalResult(mrCancel);
  }
}

bool TK_DownloaderF::ZipCikart() {
  bool Result = false;
  // The archive is checked before anything of the target folder changes.
  if (!ArsivKontrol(OutFileName, FZipSHA256).isEmpty()) {
    Bilgi(T(QStringLiteral("İndirilen zip dosyası doğrulanamadı; dosyalar çıkartılmadı.")));
  } else {
    const QString Hata = T(QStringLiteral("Zip dosyasından çıkartılırken bazı hatalar oluştu."));
    try {
      // An empty target folder.
      TDkGenelCmp::DeleteFolder(ZipOutFolder);
      QDir().mkpath(ZipOutFolder);
      LabelAciklama->SetCaption(T(QStringLiteral("Sıkıştırılmış dosya ayrıştırılıyor")));
      GaugeDownload->setRange(0, 100);
      GaugeDownload->setValue(0);
      ProgressBar1->hide();
      GaugeDownload->show();
      // The gauge follows the extraction; the window keeps answering meanwhile.
      QString Error;
      const int Code = TUtils::ZipExtract(
          OutFileName, ZipOutFolder, QString(), UtilsU::ExtrDirNames | UtilsU::ExtrOverWrite,
          [this](qint64 ADone, qint64 ATotal) {
            // Multiplied in 64 bits before dividing: 50 of 200 bytes gives 5000 / 200 = 25. A
            // total of 0 shows 0 instead of dividing by it.
            GaugeDownload->setValue(ATotal > 0 ? int(ADone * 100 / ATotal) : 0);
            QCoreApplication::processEvents();
          },
          &Error);
      Result = Code == 0;
      if (!Result)
        Bilgi(Error + QStringLiteral("\n") + Hata);
    } catch (const Exception &E) {
      Result = false;
      Bilgi(E.Message + QStringLiteral("\n") + Hata);
    } catch (const std::exception &E) {
      Result = false;
      Bilgi(QString::fromUtf8(E.what()) + QStringLiteral("\n") + Hata);
    }
  }
  // Reached after success, a failed check and the exceptions caught above alike.
  QFile::remove(OutFileName);
  return Result;
}
