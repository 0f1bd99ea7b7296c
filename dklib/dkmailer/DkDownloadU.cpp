/*
 * Fetches an address into a file on a thread of its own and reports progress and failure to the
 * caller. The constructor hooks the HTTP client's work events, run writes a temporary file beside
 * the target and swaps it in at the end, and the callbacks pass through the queue of the thread
 * that owns the object. DownloadFile leaves the object to free itself, while DownloadWait keeps it
 * on the stack and handles events until run sets the event. The outcome lies in LastError, which
 * run settles before it sets the event.
 */
#include "dklib/dkmailer/DkDownloadU.h"

#include "platform/net/HttpClient.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<Net::THttpClient> TDownload::NewHttpClient() {
  auto C = std::make_unique<Net::THttpClient>();
  C->HandleRedirects = true;
  C->ConnectTimeoutMs = 60000;
  C->ReadTimeoutMs = 60000;
  C->RequestHeaders = {{"Pragma", "no-cache"}, {"Cache-Control", "no-cache"}};
  return C;
}

quint8 TDownload::Percent(qint64 ACount, qint64 ATotal) {
  if (ATotal <= 0 || ACount <= 0)
    return 0;
  if (ACount >= ATotal)
    return 100;
  const qint64 Scaled = ACount * 100;
  qint64 Result = Scaled / ATotal;
  const qint64 Rest = Scaled % ATotal;
  // Twice the remainder is compared with the total, so no floating point is needed. 1 of 8 is 12.5
  // and stays at the even 12; 3 of 8 is 37.5 and goes up to 38.
  if (2 * Rest > ATotal || (2 * Rest == ATotal && Result % 2 == 1))
    ++Result;
  return quint8(Result);
}

TDownload::TDownload(const QString &AUrl, const QString &ASaveFile, const TDownloadProgressEvent &AProgress,
                     const TDownloadErrorEvent &AError, bool ASSL)
    : FHttpClient(NewHttpClient()), SSL(ASSL), FURL(AUrl), FFileName(ASaveFile), OnProgress(AProgress),
      OnError(AError) {
  FHttpClient->OnWorkBegin = [this](qint64 AMax) { FWorkCountMax = AMax; };
  FHttpClient->OnWork = [this](qint64 ACount) {
    FWorkCount = ACount;
    if (!OnProgress)
      return;
    // The total is copied here, since the queued call runs later, when the member may have
    // changed.
    const qint64 Total = FWorkCountMax;
    const quint8 P = Percent(ACount, Total);
    QMetaObject::invokeMethod(
        this, [this, ACount, Total, P] { OnProgress(ACount, Total, P); }, Qt::QueuedConnection);
  };
}

TDownload::~TDownload() {
  // Cancelling comes first, or wait would last as long as the transfer. The thread uses the
  // members, so it must have ended before they are destroyed.
  FHttpClient->Cancel();
  wait();
}

void TDownload::run() {
  auto Fail = [this](const QString &AMessage) {
    LastError = true;
    ErrorStr = AMessage;
    if (OnError)
      QMetaObject::invokeMethod(
          this, [this, AMessage] { OnError(AMessage); }, Qt::QueuedConnection);
  };
  const QString Temp = FFileName + QStringLiteral(".down");
  QFile File(Temp);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    Fail(Temp + QStringLiteral(": ") + File.errorString());
  } else {
    Event.ResetEvent();
    LastError = false;
    ErrorStr.clear();
    FWorkCount = 0;
    FWorkCountMax = 0;
    // The flush counts as part of the transfer: data still buffered may fail to reach the disk,
    // and such a file must not be renamed into place.
    if (!FHttpClient->Get(FURL, File))
      Fail(FHttpClient->ErrorText());
    else if (!File.flush())
      Fail(Temp + QStringLiteral(": ") + File.errorString());
  }
  File.close();
  if (!LastError) {
    // The old file makes way for the new one; when either step fails the download has
    // failed, so that an old file is never taken for the new one.
    if (QFileInfo::exists(FFileName) && !QFile::remove(FFileName))
      Fail(FFileName + QStringLiteral(": the old file could not be replaced"));
    else if (!QFile::rename(Temp, FFileName))
      Fail(FFileName + QStringLiteral(": the downloaded file could not be put in place"));
  }
  // This covers a failure at any step above, even when the temporary file could not be opened: the
  // target from an earlier download goes too.
  if (LastError) {
    QFile::remove(Temp);
    QFile::remove(FFileName);
  }
  // The event comes after all work on the files, so whoever sees it set finds the final state on
  // disk.
  Event.SetEvent();
  if (FWaiter)
    FWaiter->wakeUp();
}

void TDownload::DownloadFile(const QString &AUrl, const QString &ASaveFile, const TDownloadProgressEvent &AProgress,
                             const TDownloadErrorEvent &AError, bool ASSL) {
  auto *D = new TDownload(AUrl, ASaveFile, AProgress, AError, ASSL);
  // Freed through the creating thread's queue, after the callbacks it queued there.
  connect(D, &QThread::finished, D, &QObject::deleteLater);
  // Started only after the connection is made, so that the end of even a very short run is not
  // missed.
  D->start();
}

bool TDownload::DownloadWait(const QString &AUrl, const QString &ASaveFile, const TDownloadProgressEvent &AProgress,
                             const TDownloadErrorEvent &AError, bool ASSL) {
  TDownload D(AUrl, ASaveFile, AProgress, AError, ASSL);
  // Set before start, because run reads it at its end. It is null when the calling thread has no
  // event dispatcher, and the loop below then blocks on the event.
  D.FWaiter = QThread::currentThread()->eventDispatcher();
  D.start();
  // The thread wakes this loop after setting the event, so a wait that has just begun
  // returns at once.
  while (D.Event.WaitFor(0) != wrSignaled) {
    if (D.FWaiter)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    else
      D.Event.WaitFor(-1);
  }
  // The event is set shortly before run returns, and the thread still touches D after it. Once it
  // has ended, no further callback can be queued.
  D.wait();
  // The callbacks still queued run before the answer.
  QCoreApplication::sendPostedEvents(&D, QEvent::MetaCall);
  return !D.LastError && QFileInfo::exists(ASaveFile);
}

bool TDownload::DownloadWait(const QString &AUrl, const QString &ASaveFile, const TDownloadProgressEvent &AProgress,
                             bool ASSL) {
  return DownloadWait(AUrl, ASaveFile, AProgress, TDownloadErrorEvent(), ASSL);
}

bool TDownload::DownloadWait(const QString &AUrl, const QString &ASaveFile, bool ASSL) {
  return DownloadWait(AUrl, ASaveFile, TDownloadProgressEvent(), TDownloadErrorEvent(), ASSL);
}

bool TDkDownloadService::DownloadWait(const QString &AUrl, const QString &ASaveFile,
                                      const std::function<void(qint64 APosition, qint64 ASize)> &AProgress) {
  // Stays empty when the caller gave no function, so that OnWork queues nothing; a wrapper around
  // an empty function would throw when called.
  TDownloadProgressEvent Progress;
  if (AProgress)
    Progress = [AProgress](qint64 ACount, qint64 ATotal, quint8) { AProgress(ACount, ATotal); };
  // The utilities ask without TLS: an https address still goes over verified TLS.
  return TDownload::DownloadWait(AUrl, ASaveFile, Progress, false);
}
