#pragma once
// One-shot HTTP(S) requests through libcurl: a GET that returns the body, and a
// download into a file. Only http and https addresses are followed (also on redirects).
#include <QByteArray>
#include <QString>

#include <functional>

namespace Net {

struct THttpResult {
  // True when the transfer ended and the server answered with a 2xx status.
  bool Ok = false;
  long Status = 0;
  QByteArray Body;
  // The charset named by the answer's Content-Type ("" when none).
  QString Charset;
  // Why it failed ("" when Ok).
  QString Error;
};

// GET of AUrl; ATimeoutMs limits the whole transfer (0: no limit).
THttpResult HttpGet(const QString &AUrl, int ATimeoutMs = 60000);

// Progress of a download: bytes received and the size the server announced (0 when
// unknown). Returning false cancels the download.
using THttpProgress = std::function<bool(qint64 ADone, qint64 ATotal)>;

// Downloads AUrl into AFile. The file is written under a temporary name beside it and
// renamed when the transfer is complete, so a failed or cancelled download leaves
// neither half a file nor a changed old one. True when the server answered 2xx and the
// file is in place.
bool HttpDownload(const QString &AUrl, const QString &AFile, const THttpProgress &AProgress = {},
                  QString *AError = nullptr);

// The body decoded by the charset of its Content-Type (UTF-8 when none is named or the
// name is unknown).
QString DecodeBody(const THttpResult &AResult);

} // namespace Net
