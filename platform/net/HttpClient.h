#pragma once
// One-shot HTTP(S) requests through libcurl: a request that returns the body, a
// download into a file, and a download client with its settings and work events.
// Only http and https addresses are followed (also on redirects). TLS always verifies
// the server's certificate and name against the system's trust store; no request can
// turn that off.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>

class QIODevice;

namespace Net {

struct THttpResult {
  // True when the transfer ended and the server answered with a 2xx status.
  bool Ok = false;
  long Status = 0;
  QByteArray Body;
  // The charset named by the answer's Content-Type ("" when none).
  QString Charset;
  // Why it failed ("" when Ok): a failed transfer in Turkish with the library's own text
  // beside it as the cause ("Sunucu cevap vermeden bağlantıyı kapattı (Empty reply from
  // server)"); "HTTP <status>" for an answer whose status is not 2xx.
  QString Error;
};

// GET of AUrl; ATimeoutMs limits the whole transfer (0: the default limit), AMaxBodySize
// the answer's body (0: no limit).
THttpResult HttpGet(const QString &AUrl, int ATimeoutMs = 60000, qint64 AMaxBodySize = 0);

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
  // the transfer is given up (0: none, whole seconds); the whole transfer (0: the default
  // limit, HttpTransferLimitMs, so that a peer sending a byte now and then cannot hold a
  // request without end).
  int ConnectTimeoutMs = 30000;
  int ReadTimeoutMs = 0;
  int TimeoutMs = 0;
  bool FollowRedirects = true;
  // The largest body read (0: no limit): a larger answer stops the transfer and fails
  // with a Turkish message that names the bound, its body dropped.
  qint64 MaxBodySize = 0;
};

// Sends the request and waits for the whole answer.
THttpResult HttpSend(const THttpRequest &ARequest);

// The whole-transfer limit of a request that names none: 10 minutes, the longest an
// integrator's exchange may take. The tests shorten it to see a slow peer cut off.
int HttpTransferLimitMs();
void SetHttpTransferLimitMs(int AMs);

// Certificates (PEM) trusted beside the system's store by every later request and mail
// session of the process; empty: only the system's store. For a private authority of a
// deployment, and for the tests' own authority. The certificates of the file named by the
// environment variable SSL_CERT_FILE (read when a handle is made under a new name) are
// trusted beside these, as the command-line tools of the system trust them.
void SetAdditionalTrustedCertificates(const QByteArray &APem);
// A new libcurl easy handle (the library loaded and set up once per process, on the first
// handle: CurlKutuphanesi.h) with the trust
// settings applied: peer and host verified, the added certificates trusted; its transfer
// gives up within a second of the program's end (platform/rtl/ProgramEnd.h). The caller
// frees it with Net::Curl::easy_cleanup; nullptr when libcurl fails or cannot be loaded
// (Net::Curl::Hata tells why). The mail client uses it.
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

// A download client: the settings of its requests and the events of their work. Each Get
// makes its own connection (nothing of an earlier one is kept). A status of 400 or more
// is a failure and its body is not written.
class THttpClient {
public:
  // Sent with every request ("Pragma", "no-cache").
  QList<QPair<QByteArray, QByteArray>> RequestHeaders;
  bool HandleRedirects = true;
  // Time to connect (0: the library's default); time without any data received before
  // the transfer is given up (0: none; counted in whole seconds).
  int ConnectTimeoutMs = 30000;
  int ReadTimeoutMs = 0;
  // On the transfer's thread: once the answer's body starts (also for an empty body) with
  // the size the server announced (0 when unknown), then after every piece written with
  // the bytes written so far.
  std::function<void(qint64 AWorkCountMax)> OnWorkBegin;
  std::function<void(qint64 AWorkCount)> OnWork;

  // GET of AUrl into ADest, which is open for writing. True when the transfer ended and
  // the status is below 400; otherwise ErrorText says why (the status line for an HTTP
  // failure, "HTTP/1.1 404 Not Found").
  bool Get(const QString &AUrl, QIODevice &ADest);
  // Asks a running Get to stop, from any thread; that Get and every later one then fail.
  void Cancel() { FCancel = true; }
  bool Cancelled() const { return FCancel.load(); }
  // The status of the last answer (0 when none came) and the reason of the last failure.
  long ResponseCode() const { return FResponseCode; }
  QString ErrorText() const { return FErrorText; }

private:
  std::atomic<bool> FCancel{false};
  long FResponseCode = 0;
  QString FErrorText;
};

// The body decoded by the charset of its Content-Type (UTF-8 when none is named or the
// name is unknown).
QString DecodeBody(const THttpResult &AResult);

} // namespace Net
