#pragma once
// The download thread: fetches one address into a file on its own thread.
#include "dklib/core/util/DkDownloadBase.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class TDownload : public QThread {
  Q_OBJECT
public:
  TDownload(const QString &AUrl, const QString &ASaveFile);
  ~TDownload() override;

  // Starts a download of AUrl into ASaveFile, reports progress (position, size) through
  // AProgress on the calling thread, keeps the calling thread's events going until the
  // download ends, and answers true when it ended without error and the file exists.
  static bool DownloadWait(const QString &AUrl, const QString &ASaveFile,
                           const std::function<void(qint64 APosition, qint64 ASize)> &AProgress = {});

  QString Url() const { return FUrl; }
  QString SaveFile() const { return FSaveFile; }
  // After the end: whether it went well, and why not.
  bool Succeeded() const { return FSucceeded; }
  QString ErrorText() const { return FError; }
  // Asks the running download to stop (the file is then left as it was).
  void Cancel() { FCancel = true; }

  // Progress seen on the download thread.
  std::function<void(qint64 APosition, qint64 ASize)> OnProgress;

protected:
  void run() override;

private:
  QString FUrl;
  QString FSaveFile;
  QString FError;
  bool FSucceeded = false;
  std::atomic<bool> FCancel{false};
};

// The download service the program hands to the utilities (SetDkDownloadService).
class TDkDownloadService : public IDkDownload {
public:
  bool DownloadWait(const QString &AUrl, const QString &ASaveFile,
                    const std::function<void(qint64 APosition, qint64 ASize)> &AProgress) override;
};
