#pragma once
// One-shot HTTP(S) requests through libcurl: a request that returns the body, and a
// download into a file. Only http and https addresses are followed (also on redirects).
// TLS always verifies the server's certificate and name against the system's trust
// store; no request can turn that off.
#include <QByteArray>
#include <QList>
#include <QPair>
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

// One part of a multipart/form-data body: a field (Data), or with FilePath a file part
// that carries the file's name and content.
struct THttpFormPart {
  QByteArray Name;
  QByteArray Data;
  QString FilePath;
};

struct THttpRequest {
  // "GET" or "POST".
  QByteArray Method = "GET";
  QString Url;
  QList<QPair<QByteArray, QByteArray>> Headers;
  // The body of a POST and its content type ("" lets the library choose).
  QByteArray Body;
  QByteArray ContentType;
  // When not empty, the POST body is multipart/form-data made of these parts.
  QList<THttpFormPart> Form;
  // Time to connect (0: the library's default); time without any data received before
  // the transfer is given up (0: none, whole seconds); the whole transfer (0: no limit).
  int ConnectTimeoutMs = 30000;
  int ReadTimeoutMs = 0;
  int TimeoutMs = 0;
  bool FollowRedirects = true;
};

// Sends the request and waits for the whole answer.
THttpResult HttpSend(const THttpRequest &ARequest);

// Certificates (PEM) trusted beside the system's store by every later request and mail
// session of the process; empty: only the system's store. For a private authority of a
// deployment, and for the tests' own authority.
void SetAdditionalTrustedCertificates(const QByteArray &APem);
// A new libcurl easy handle (the library set up once per process) with the trust
// settings applied: peer and host verified, the added certificates trusted. The caller
// frees it with curl_easy_cleanup; nullptr when libcurl fails. The mail client uses it.
void *NewCurlHandle();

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
