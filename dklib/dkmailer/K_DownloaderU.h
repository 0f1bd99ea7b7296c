#pragma once
// TK_DownloaderF "Dosya İndirme Yöneticisi": a small modal window with a title line and a
// progress gauge that downloads one address into a file on a thread of its own and, in
// zip mode, checks the downloaded archive and extracts it into a folder. A failed download
// asks whether to try again. Texts are translated through the program's general component
// when one exists.
//
//   TK_DownloaderF F;
//   if (F.StartDownloadExtractZip(Title, "http://server:8080/paket.zip", Folder)) ...
#include "platform/ui/Forms.h"

#include <QPointer>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class QIODevice;
class QProgressBar;
class TLabel;
namespace Net {
class THttpClient;
}

namespace K_DownloaderU {

// The failure callback: the error text.
using TErrordMethod = std::function<void(const QString &AErrorStr)>;

// The form's download thread: GET of the address into the form's stream, or else into the
// file (created or truncated). Everything it tells the form is queued to the thread that
// made it (the form's) and dropped when the object is freed first.
class TDownload : public QThread {
  Q_OBJECT
public:
  TDownload(bool ASSL, const QString &AUrl, const QString &AFileName, QProgressBar *AGauge,
            std::function<void()> AEndDownload, TErrordMethod ADownloadError, QIODevice *AFileStream);
  // A running transfer is cancelled and waited for.
  ~TDownload() override;

  std::unique_ptr<Net::THttpClient> FHttpClient;
  // The caller asked for TLS; TLS follows the address's scheme and always verifies.
  bool SSL;
  QString FURL;
  QString FFileName;
  // The size announced (the gauge's maximum) and the bytes so far (its position).
  int FMaxGauge = 0;
  int FGaugeStatus = 0;
  QString ErrorStr;
  // Open for writing; not owned.
  QIODevice *FFileStream;
  QPointer<QProgressBar> GaugeDownload;
  std::function<void()> EndDownload;
  TErrordMethod DownloadError;

protected:
  void run() override;
};

} // namespace K_DownloaderU

class TK_DownloaderF : public TForm {
  Q_OBJECT
public:
  explicit TK_DownloaderF(TComponent *AOwner = nullptr);
  ~TK_DownloaderF() override;
  QString ClassName() const override { return QStringLiteral("TK_DownloaderF"); }

  // Shows ATitle, downloads AFileURL into AOutFileName while the window is shown modally
  // (the download starts from a message posted to the window) and answers whether it
  // succeeded (in zip mode: and the extraction too). Closing the window ends it unsuccessful.
  bool StartDownload(const QString &ATitle, const QString &AFileURL, const QString &AOutFileName);
  // Downloads into a file of the program folder named by the local time
  // ("yyyy_mm_dd_hh_nn_ss_zzz"), checks the archive and extracts it into AOutFolderName
  // (emptied first). The downloaded file is deleted afterwards.
  bool StartDownloadExtractZip(const QString &ATitle, const QString &AFileURL, const QString &AOutFolderName);

  // True: the percentage gauge; false: the running bar.
  bool DownloadProgress() const { return FDownloadProgress; }
  void SetDownloadProgress(bool AValue) { FDownloadProgress = AValue; }
  bool SSL() const { return FSSL; }
  void SetSSL(bool AValue) { FSSL = AValue; }
  // When set (open for writing), the download is written there instead of the file.
  QIODevice *FileStream() const { return FFileStream; }
  void SetFileStream(QIODevice *AValue) { FFileStream = AValue; }
  // The SHA-256 (hexadecimal) the downloaded archive must have; "" checks none.
  QString ZipSHA256() const { return FZipSHA256; }
  void SetZipSHA256(const QString &AValue) { FZipSHA256 = AValue; }

  TLabel *LabelAciklama;
  QProgressBar *GaugeDownload;
  QProgressBar *ProgressBar1;

  bool ZipExtractState = false;
  QString DownloadURL;
  QString OutFileName;
  QString ZipOutFolder;
  bool DownloadState = false;
  std::unique_ptr<K_DownloaderU::TDownload> DownloadTH;

  // Starts the thread (the posted message's work).
  void IndirmeBaslat();
  // The thread's success and failure, on the form's thread.
  void IndirmeBitti();
  void IndirmeHatasi(const QString &AErrorStr);
  // Checks the downloaded archive and extracts it into the target folder; the downloaded
  // file is deleted in every case.
  bool ZipCikart();

private:
  QString T(const QString &AText) const;
  bool FDownloadProgress = true;
  bool FSSL = false;
  QIODevice *FFileStream = nullptr;
  QString FZipSHA256;
};
