#include "dklib/dkmailer/DkDownloadU.h"

#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <memory>

TDownload::TDownload(const QString &AUrl, const QString &ASaveFile) : FUrl(AUrl), FSaveFile(ASaveFile) {}

TDownload::~TDownload() {
  FCancel = true;
  wait();
}

void TDownload::run() {
  qint64 LastDone = -1, LastTotal = -1;
  FSucceeded = Net::HttpDownload(
      FUrl, FSaveFile,
      [this, &LastDone, &LastTotal](qint64 ADone, qint64 ATotal) {
        if (OnProgress && (ADone != LastDone || ATotal != LastTotal)) {
          LastDone = ADone;
          LastTotal = ATotal;
          OnProgress(ADone, ATotal);
        }
        return !FCancel.load();
      },
      &FError);
}

bool TDownload::DownloadWait(const QString &AUrl, const QString &ASaveFile,
                             const std::function<void(qint64 APosition, qint64 ASize)> &AProgress) {
  TDownload Download(AUrl, ASaveFile);
  // Progress reaches the caller through its own event queue; events still queued when
  // the wait ends are dropped with the receiver.
  QObject Receiver;
  QPointer<QObject> Target(&Receiver);
  if (AProgress)
    Download.OnProgress = [Target, AProgress](qint64 ADone, qint64 ATotal) {
      if (Target)
        QMetaObject::invokeMethod(
            Target.data(), [AProgress, ADone, ATotal] { AProgress(ADone, ATotal); }, Qt::QueuedConnection);
    };
  QEventLoop Loop;
  QObject::connect(&Download, &QThread::finished, &Loop, &QEventLoop::quit, Qt::QueuedConnection);
  // A slow tick as well, so that a wait never depends on one signal alone.
  QTimer Tick;
  QObject::connect(&Tick, &QTimer::timeout, &Loop, &QEventLoop::quit);
  Tick.start(200);
  Download.start();
  while (!Download.isFinished())
    Loop.exec();
  Download.wait();
  // The last progress reports before the answer.
  QCoreApplication::sendPostedEvents(&Receiver);
  return Download.Succeeded() && QFileInfo::exists(ASaveFile);
}

bool TDkDownloadService::DownloadWait(const QString &AUrl, const QString &ASaveFile,
                                      const std::function<void(qint64 APosition, qint64 ASize)> &AProgress) {
  return TDownload::DownloadWait(AUrl, ASaveFile, AProgress);
}
