#pragma once
// What the utilities need of the download service: a download that waits for its end.
// The download class itself (TDownload) belongs to the messaging library, which comes
// after the core; the program installs it here at start-up.
#include <QString>

#include <functional>

class IDkDownload {
public:
  virtual ~IDkDownload() = default;
  // Downloads AUrl into ASaveFile, reporting progress (position, size) through AProgress
  // when given, keeps the window working until the download ends, and answers true
  // when it ended without error and the file exists.
  virtual bool DownloadWait(const QString &AUrl, const QString &ASaveFile,
                            const std::function<void(qint64 APosition, qint64 ASize)> &AProgress) = 0;
};

// The installed service (nullptr when none); the installer keeps ownership.
IDkDownload *DkDownloadService();
void SetDkDownloadService(IDkDownload *AService);
