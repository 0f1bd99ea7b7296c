#pragma once
// The download thread: fetches one address into a file on its own thread. The transfer
// writes "<file>.down" and renames it to the file when it is complete; a failed one
// leaves neither that nor the file behind. The event is set when the transfer has ended.
// The callbacks are queued to the thread that made the download object (the UI thread)
// and run there; those still queued when the object is freed are dropped.
#include "dklib/core/util/DkDownloadBase.h"

#include "platform/rtl/SyncObjs.h"

#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class QAbstractEventDispatcher;
namespace Net {
class THttpClient;
}

// Progress: bytes so far, the size announced (0 or less: unknown) and the percentage of
// the two rounded to the nearest whole number, halves to the even one (0 while the size
// is unknown).
using TDownloadProgressEvent = std::function<void(qint64 ACount, qint64 ATotal, quint8 APercent)>;
using TDownloadErrorEvent = std::function<void(const QString &AMessage)>;

class TDownload : public QThread {
  Q_OBJECT
public:
  // A download not yet started (start() runs it). ASSL: the caller asks for TLS; TLS
  // follows the address's scheme either way, and always verifies the server.
  TDownload(const QString &AUrl, const QString &ASaveFile, const TDownloadProgressEvent &AProgress = {},
            const TDownloadErrorEvent &AError = {}, bool ASSL = false);
  // A running transfer is cancelled and waited for.
  ~TDownload() override;

  // Starts a download that frees itself when done; returns at once.
  static void DownloadFile(const QString &AUrl, const QString &ASaveFile, const TDownloadProgressEvent &AProgress,
                           const TDownloadErrorEvent &AError, bool ASSL);
  // Starts a download and waits for its event while the calling thread's events go on;
  // the callbacks still queued run before it answers. True when the transfer did not fail
  // and the file exists.
  static bool DownloadWait(const QString &AUrl, const QString &ASaveFile, const TDownloadProgressEvent &AProgress,
                           const TDownloadErrorEvent &AError, bool ASSL);
  static bool DownloadWait(const QString &AUrl, const QString &ASaveFile, const TDownloadProgressEvent &AProgress,
                           bool ASSL);
  static bool DownloadWait(const QString &AUrl, const QString &ASaveFile, bool ASSL = false);

  // The HTTP client of the program's downloads: redirects followed, 60 s to connect and
  // 60 s without data at most, "Pragma" and "Cache-Control" both "no-cache".
  static std::unique_ptr<Net::THttpClient> NewHttpClient();
  // ACount of ATotal in percent, rounded half to even; 0 when ATotal is 0 or less.
  static quint8 Percent(qint64 ACount, qint64 ATotal);

  std::unique_ptr<Net::THttpClient> FHttpClient;
  bool SSL;
  // Reset when the transfer starts, set when it has ended (well or not).
  TEvent Event;
  QString FURL;
  QString FFileName;
  // The size announced when the answer started (0: unknown), and the bytes so far.
  qint64 FWorkCountMax = 0;
  qint64 FWorkCount = 0;
  // Why the last transfer failed ("" after one that did not).
  QString ErrorStr;
  bool LastError = false;
  TDownloadProgressEvent OnProgress;
  TDownloadErrorEvent OnError;

protected:
  void run() override;

private:
  // Woken when the event is set (DownloadWait's thread).
  QAbstractEventDispatcher *FWaiter = nullptr;
};

// The download service the program hands to the utilities (SetDkDownloadService).
class TDkDownloadService : public IDkDownload {
public:
  bool DownloadWait(const QString &AUrl, const QString &ASaveFile,
                    const std::function<void(qint64 APosition, qint64 ASize)> &AProgress) override;
};
