/*
 * Runs HTTP requests over libcurl, blocking the calling thread until each ends. HttpSend collects
 * the answer in memory; THttpClient::Get streams it into a QIODevice, which HttpDownload uses to
 * fill a file that is replaced only on success. Both take their handle from NewCurlHandle, which
 * loads the library, turns certificate checks on and hands over the added certificates, kept under
 * gTrustLock and joined again only after a change. The write callbacks get a state object from the
 * caller's stack and stop a transfer by their return value; the caller then turns state, status
 * and curl's code into one error text.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/PeerLimits.h"
#include "platform/rtl/ProgramEnd.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/net/CurlKutuphanesi.h"

#include <algorithm>

namespace Net {

namespace {

// Guards the trust values below, which handles made on different threads share.
QMutex gTrustLock;
// The certificates added by the program, and those of the SSL_CERT_FILE file.
QByteArray gExtraTrust;
QString gEnvTrustFile;
QByteArray gEnvTrust;
// The system's bundle followed by the added certificates ("" when none are added).
QByteArray gTrustBlob;
// The blob is made again before the next handle (it needs the library for the bundle's path).
bool gTrustChanged = false;

// Under gTrustLock.
void RebuildTrustBlob() {
  // Left empty, the blob makes NewCurlHandle keep the library's own bundle setting.
  gTrustBlob.clear();
  if (gExtraTrust.isEmpty() && gEnvTrust.isEmpty())
    return;
  // The system's bundle stays trusted: the blob replaces the bundle file, so it
  // carries the bundle's certificates too.
  if (CURL *H = Curl::easy_init()) {
    // The handle comes straight from the library: NewCurlHandle already holds gTrustLock here, and
    // going through it again would lock a non-recursive mutex twice.
    char *Bundle = nullptr;
    if (Curl::easy_getinfo(H, CURLINFO_CAINFO, &Bundle) == CURLE_OK && Bundle) {
      QFile F(QString::fromLocal8Bit(Bundle));
      if (F.open(QIODevice::ReadOnly))
        gTrustBlob = F.readAll();
    }
    Curl::easy_cleanup(H);
  }
  for (const QByteArray *Pem : {&gExtraTrust, &gEnvTrust}) {
    if (Pem->isEmpty())
      continue;
    // Without the line break, the END line of one certificate and the BEGIN line of the next would
    // run together and the PEM text could not be parsed.
    if (!gTrustBlob.isEmpty() && !gTrustBlob.endsWith('\n'))
      gTrustBlob += '\n';
    gTrustBlob += *Pem;
  }
}

// Under gTrustLock: the SSL_CERT_FILE file read again when the variable names another.
void FollowTrustEnvironment() {
  const QString File = qEnvironmentVariable("SSL_CERT_FILE");
  // Only the name is compared; new content under the same name is not read.
  if (File == gEnvTrustFile)
    return;
  gEnvTrustFile = File;
  // Cleared first, so an unset variable or an unreadable file also drops the certificates of the
  // earlier one.
  gEnvTrust.clear();
  QFile F(File);
  if (!File.isEmpty() && F.open(QIODevice::ReadOnly))
    gEnvTrust = F.readAll();
  gTrustChanged = true;
}

// Owns one easy handle for one transfer; H is null when the library or the handle could not be
// had. The library writes to ErrBuf by address, so the object has to stay in place while the
// handle is used.
struct TCurl {
  CURL *H = nullptr;
  char ErrBuf[CURL_ERROR_SIZE] = {0};
  TCurl() {
    H = static_cast<CURL *>(NewCurlHandle());
    if (H) {
      Curl::easy_setopt(H, CURLOPT_ERRORBUFFER, ErrBuf);
      // Keeps the library from using signals for its timeouts, which would disturb a program with
      // several threads.
      Curl::easy_setopt(H, CURLOPT_NOSIGNAL, 1L);
      Curl::easy_setopt(H, CURLOPT_FOLLOWLOCATION, 1L);
      Curl::easy_setopt(H, CURLOPT_MAXREDIRS, 10L);
      Curl::easy_setopt(H, CURLOPT_PROTOCOLS_STR, "http,https");
      // A redirect cannot lead to another scheme, such as file.
      Curl::easy_setopt(H, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      Curl::easy_setopt(H, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    }
  }
  ~TCurl() {
    if (H)
      Curl::easy_cleanup(H);
  }
  // What the user reads of a failed transfer: what happened, in Turkish, with the
  // library's own words beside it as the cause.
  QString Error(CURLcode ACode) const {
    // The buffer holds the detail of this failure, when the library wrote one; otherwise the
    // general text of the code stands in.
    const QString Sebep = ErrBuf[0] ? QString::fromUtf8(ErrBuf).trimmed() : QString::fromUtf8(Curl::easy_strerror(ACode));
    return QStringLiteral("%1 (%2)").arg(CurlErrorText(ACode), Sebep);
  }
  static QString CurlErrorText(CURLcode ACode) {
    switch (ACode) {
    case CURLE_GOT_NOTHING:
      return QStringLiteral("Sunucu cevap vermeden bağlantıyı kapattı");
    case CURLE_COULDNT_CONNECT:
      return QStringLiteral("Sunucuya bağlanılamadı");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return QStringLiteral("Sunucunun adresi bulunamadı");
    case CURLE_OPERATION_TIMEDOUT:
      return QStringLiteral("Sunucu zamanında cevap vermedi (zaman aşımı)");
    case CURLE_PEER_FAILED_VERIFICATION:
      return QStringLiteral("Sunucunun güvenlik sertifikası doğrulanamadı");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return QStringLiteral("Sunucuyla güvenli (TLS) bağlantı kurulamadı");
    case CURLE_SEND_ERROR:
      return QStringLiteral("İstek sunucuya gönderilemedi");
    case CURLE_RECV_ERROR:
      return QStringLiteral("Sunucunun cevabı alınırken bağlantı koptu");
    case CURLE_PARTIAL_FILE:
      return QStringLiteral("Sunucunun cevabı yarıda kesildi");
    case CURLE_WEIRD_SERVER_REPLY:
      return QStringLiteral("Sunucunun cevabı anlaşılamadı");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return QStringLiteral("Sunucunun adresi geçersiz");
    case CURLE_TOO_MANY_REDIRECTS:
      return QStringLiteral("Sunucu çok fazla yönlendirme yaptı");
    case CURLE_LOGIN_DENIED:
      return QStringLiteral("Sunucu kullanıcı bilgilerini kabul etmedi");
    case CURLE_WRITE_ERROR:
      return QStringLiteral("Sunucudan gelen veri yazılamadı");
    case CURLE_ABORTED_BY_CALLBACK:
      return QStringLiteral("İşlem yarıda bırakıldı");
    case CURLE_OUT_OF_MEMORY:
      return QStringLiteral("Bellek yetersiz");
    default:
      return QStringLiteral("Sunucuyla iletişim kurulamadı");
    }
  }
};

// The body of one request; past its bound the transfer is stopped.
struct TGovde {
  QByteArray *Body = nullptr;
  // 0 or less means no bound.
  qint64 Max = 0;
  // Tells a stop at the bound from other failures, as curl reports it only as a write error.
  bool Asildi = false;
};

// Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR. With
// Max 1000 and 900 bytes held, a piece of 200 would make 1100, so nothing of it is kept and 0 is
// returned; a piece of 100 still fits.
size_t AppendBody(char *AData, size_t ASize, size_t ACount, void *AUser) {
  auto *G = static_cast<TGovde *>(AUser);
  const qsizetype N = qsizetype(ASize * ACount);
  if (G->Max > 0 && G->Body->size() + N > G->Max) {
    G->Asildi = true;
    return 0;
  }
  G->Body->append(AData, N);
  return ASize * ACount;
}

// Takes the charset out of the Content-Type header, or returns an empty string when none is named.
// From text/html; charset="utf-8"; x=y it cuts at the semicolon, then takes what stands between
// the quotes: utf-8.
QString CharsetOf(CURL *H) {
  char *Type = nullptr;
  if (Curl::easy_getinfo(H, CURLINFO_CONTENT_TYPE, &Type) != CURLE_OK || !Type)
    return QString();
  const QString T = QString::fromLatin1(Type);
  const int I = T.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
  if (I < 0)
    return QString();
  QString C = T.mid(I + 8).section(QLatin1Char(';'), 0, 0).trimmed();
  if (C.startsWith(QLatin1Char('"')))
    C = C.mid(1).section(QLatin1Char('"'), 0, 0);
  return C;
}

} // namespace

// Replaces the certificates given before. Handles already made keep their own copy; the next one
// gets the new set.
void SetAdditionalTrustedCertificates(const QByteArray &APem) {
  QMutexLocker L(&gTrustLock);
  gExtraTrust = APem;
  gTrustChanged = true;
}

namespace {
// A transfer gives up when the program ends (libcurl asks at least once a second).
int EndProgress(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return ProgramEndRequested() ? 1 : 0; }
} // namespace

// Returns a handle the caller must clean up, or null when the library cannot be loaded or gives no
// handle. The progress callback is set here, so a caller that puts its own in its place has to
// watch for the program's end itself.
void *NewCurlHandle() {
  if (!Curl::Yukle())
    return nullptr;
  CURL *H = Curl::easy_init();
  if (!H)
    return nullptr;
  Curl::easy_setopt(H, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate also carries the name of the host.
  Curl::easy_setopt(H, CURLOPT_SSL_VERIFYHOST, 2L);
  // curl calls the progress function only while NOPROGRESS is off.
  Curl::easy_setopt(H, CURLOPT_NOPROGRESS, 0L);
  Curl::easy_setopt(H, CURLOPT_XFERINFOFUNCTION, &EndProgress);
  QMutexLocker L(&gTrustLock);
  FollowTrustEnvironment();
  if (gTrustChanged) {
    RebuildTrustBlob();
    gTrustChanged = false;
  }
  if (!gTrustBlob.isEmpty()) {
    curl_blob Blob;
    Blob.data = gTrustBlob.data();
    Blob.len = size_t(gTrustBlob.size());
    // The library copies the bytes during the call, so a later rebuild of gTrustBlob cannot pull
    // them from under a running transfer.
    Blob.flags = CURL_BLOB_COPY;
    Curl::easy_setopt(H, CURLOPT_CAINFO_BLOB, &Blob);
  }
  return H;
}

namespace {
constexpr int CDefaultTransferLimitMs = 10 * 60 * 1000;
std::atomic<int> gTransferLimitMs{CDefaultTransferLimitMs};
} // namespace

int HttpTransferLimitMs() { return gTransferLimitMs.load(); }
// Zero or a negative value restores the default of 600,000 ms, ten minutes. Transfers already
// running keep the limit they started with.
void SetHttpTransferLimitMs(int AMs) { gTransferLimitMs = AMs > 0 ? AMs : CDefaultTransferLimitMs; }

THttpResult HttpGet(const QString &AUrl, int ATimeoutMs, qint64 AMaxBodySize) {
  THttpRequest Q;
  Q.Url = AUrl;
  Q.TimeoutMs = ATimeoutMs;
  Q.MaxBodySize = AMaxBodySize;
  return HttpSend(Q);
}

// Fills the result in every case: Ok is true exactly when Error is empty.
THttpResult HttpSend(const THttpRequest &ARequest) {
  THttpResult R;
  TCurl C;
  if (!C.H) {
    // Yukle() only repeats its earlier answer here, which tells a library that did not load from a
    // handle that could not be made.
    R.Error = Curl::Yukle() ? QStringLiteral("libcurl could not be initialised") : Curl::Hata();
    return R;
  }
  const QByteArray Url = ARequest.Url.toUtf8();
  Curl::easy_setopt(C.H, CURLOPT_URL, Url.constData());
  // curl keeps the addresses of Govde and, through it, R.Body, so both must live until
  // easy_perform returns.
  TGovde Govde{&R.Body, ARequest.MaxBodySize, false};
  Curl::easy_setopt(C.H, CURLOPT_WRITEFUNCTION, &AppendBody);
  Curl::easy_setopt(C.H, CURLOPT_WRITEDATA, &Govde);
  Curl::easy_setopt(C.H, CURLOPT_FOLLOWLOCATION, ARequest.FollowRedirects ? 1L : 0L);
  if (ARequest.ConnectTimeoutMs > 0)
    Curl::easy_setopt(C.H, CURLOPT_CONNECTTIMEOUT_MS, long(ARequest.ConnectTimeoutMs));
  // Used as a stall limit: the transfer ends when less than 1 byte a second arrives for this long.
  // curl takes whole seconds, so the time is rounded up: 1500 ms becomes 2 s, and 500 ms becomes 1
  // s rather than 0, which would turn the limit off.
  if (ARequest.ReadTimeoutMs > 0) {
    Curl::easy_setopt(C.H, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl::easy_setopt(C.H, CURLOPT_LOW_SPEED_TIME, long((ARequest.ReadTimeoutMs + 999) / 1000));
  }
  Curl::easy_setopt(C.H, CURLOPT_TIMEOUT_MS, long(ARequest.TimeoutMs > 0 ? ARequest.TimeoutMs : HttpTransferLimitMs()));

  QList<QByteArray> HeaderLines;
  for (const auto &[Name, Value] : ARequest.Headers)
    HeaderLines << Name + ": " + Value;
  // For a form the library writes this header itself, since it must name the boundary between the
  // parts.
  if (!ARequest.ContentType.isEmpty() && ARequest.Form.isEmpty())
    HeaderLines << "Content-Type: " + ARequest.ContentType;
  // No "Expect: 100-continue" round before a larger body.
  HeaderLines << "Expect:";
  curl_slist *Headers = nullptr;
  for (const QByteArray &Line : HeaderLines)
    Headers = Curl::slist_append(Headers, Line.constData());
  if (Headers)
    Curl::easy_setopt(C.H, CURLOPT_HTTPHEADER, Headers);

  curl_mime *Mime = nullptr;
  QList<QByteArray> Keep;
  // Only a POST sends Form or Body, and a form that is not empty goes before the body.
  if (ARequest.Method == "POST") {
    if (!ARequest.Form.isEmpty()) {
      Mime = Curl::mime_init(C.H);
      for (const THttpFormPart &P : ARequest.Form) {
        curl_mimepart *Part = Curl::mime_addpart(Mime);
        Curl::mime_name(Part, P.Name.constData());
        if (!P.FilePath.isEmpty()) {
          Keep << QFile::encodeName(P.FilePath);
          Curl::mime_filedata(Part, Keep.last().constData());
        } else {
          Curl::mime_data(Part, P.Data.constData(), size_t(P.Data.size()));
        }
      }
      Curl::easy_setopt(C.H, CURLOPT_MIMEPOST, Mime);
    } else {
      Curl::easy_setopt(C.H, CURLOPT_POST, 1L);
      // The size is given because the body may contain zero bytes, at which curl would otherwise
      // stop counting. POSTFIELDS is not copied, so the request's Body must stay unchanged until
      // the transfer ends.
      Curl::easy_setopt(C.H, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(ARequest.Body.size()));
      Curl::easy_setopt(C.H, CURLOPT_POSTFIELDS, ARequest.Body.constData());
    }
  }
  const CURLcode Code = Curl::easy_perform(C.H);
  Curl::easy_getinfo(C.H, CURLINFO_RESPONSE_CODE, &R.Status);
  R.Charset = CharsetOf(C.H);
  // Asked first, because a stop at the bound also sets Code to a write error, whose text would
  // hide the real reason. The partial body is dropped; after other failures, what arrived stays in
  // R.Body beside the error.
  if (Govde.Asildi) {
    R.Body.clear();
    R.Error = PeerTooLargeText(QStringLiteral("Sunucunun cevabı"), ARequest.MaxBodySize);
  } else if (Code != CURLE_OK)
    R.Error = C.Error(Code);
  else if (R.Status < 200 || R.Status > 299)
    R.Error = QStringLiteral("HTTP %1").arg(R.Status);
  R.Ok = R.Error.isEmpty();
  // The form and the header list are used by the transfer, so they are freed only after it.
  if (Mime)
    Curl::mime_free(Mime);
  if (Headers)
    Curl::slist_free_all(Headers);
  return R;
}

namespace {

// What the callbacks of one Get share.
struct TGetState {
  THttpClient *Client = nullptr;
  CURL *H = nullptr;
  QIODevice *Dest = nullptr;
  bool Started = false;
  qint64 Written = 0;
  QString WriteError;
  QByteArray StatusLine;

  // Reports the start once: at the first piece of the body, or from Get() when the body is empty.
  // An unknown size, which curl gives as -1, is passed on as 0.
  void Start() {
    if (Started)
      return;
    Started = true;
    curl_off_t Size = -1;
    Curl::easy_getinfo(H, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &Size);
    if (Client->OnWorkBegin)
      Client->OnWorkBegin(Size > 0 ? qint64(Size) : 0);
  }
};

// Called by curl for each header line.
size_t GetHeader(char *AData, size_t ASize, size_t ACount, void *AUser) {
  auto *G = static_cast<TGetState *>(AUser);
  const QByteArray Line = QByteArray(AData, qsizetype(ASize * ACount)).trimmed();
  // Every answer of a redirect chain starts with its status line: the last one counts.
  if (Line.startsWith("HTTP/"))
    G->StatusLine = Line;
  return ASize * ACount;
}

// A short write ends the transfer. The device's own message is kept, as it tells more than curl's
// write error, and Get() prefers it.
size_t GetWrite(char *AData, size_t ASize, size_t ACount, void *AUser) {
  auto *G = static_cast<TGetState *>(AUser);
  G->Start();
  const qint64 N = qint64(ASize * ACount);
  if (G->Dest->write(AData, N) != N) {
    G->WriteError = G->Dest->errorString();
    return 0;
  }
  G->Written += N;
  if (G->Client->OnWork)
    G->Client->OnWork(G->Written);
  return ASize * ACount;
}

// Takes the place of EndProgress for this handle, so it checks the program's end as well as the
// cancel.
int GetProgress(void *AUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<TGetState *>(AUser)->Client->Cancelled() || ProgramEndRequested() ? 1 : 0;
}

} // namespace

// Sets no limit on the whole transfer, so a large file may take as long as data keeps coming;
// ADest may hold part of the body after a failure.
bool THttpClient::Get(const QString &AUrl, QIODevice &ADest) {
  FResponseCode = 0;
  FErrorText.clear();
  TCurl C;
  if (!C.H) {
    FErrorText = Curl::Yukle() ? QStringLiteral("libcurl could not be initialised") : Curl::Hata();
    return false;
  }
  TGetState G;
  G.Client = this;
  G.H = C.H;
  G.Dest = &ADest;
  const QByteArray Url = AUrl.toUtf8();
  Curl::easy_setopt(C.H, CURLOPT_URL, Url.constData());
  Curl::easy_setopt(C.H, CURLOPT_FOLLOWLOCATION, HandleRedirects ? 1L : 0L);
  // 0 selects curl's own default connection limit.
  Curl::easy_setopt(C.H, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(ConnectTimeoutMs, 0)));
  if (ReadTimeoutMs > 0) {
    Curl::easy_setopt(C.H, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl::easy_setopt(C.H, CURLOPT_LOW_SPEED_TIME, long((ReadTimeoutMs + 999) / 1000));
  }
  // A 4xx/5xx answer is a failure, not a body to write.
  Curl::easy_setopt(C.H, CURLOPT_FAILONERROR, 1L);
  Curl::easy_setopt(C.H, CURLOPT_HEADERFUNCTION, &GetHeader);
  Curl::easy_setopt(C.H, CURLOPT_HEADERDATA, &G);
  Curl::easy_setopt(C.H, CURLOPT_WRITEFUNCTION, &GetWrite);
  Curl::easy_setopt(C.H, CURLOPT_WRITEDATA, &G);
  Curl::easy_setopt(C.H, CURLOPT_NOPROGRESS, 0L);
  Curl::easy_setopt(C.H, CURLOPT_XFERINFOFUNCTION, &GetProgress);
  Curl::easy_setopt(C.H, CURLOPT_XFERINFODATA, &G);
  curl_slist *Headers = nullptr;
  for (const auto &[Name, Value] : RequestHeaders)
    Headers = Curl::slist_append(Headers, (Name + ": " + Value).constData());
  if (Headers)
    Curl::easy_setopt(C.H, CURLOPT_HTTPHEADER, Headers);
  // A cancel made before this point skips the transfer and leaves the response code at 0.
  const CURLcode Code = FCancel ? CURLE_ABORTED_BY_CALLBACK : Curl::easy_perform(C.H);
  if (Headers)
    Curl::slist_free_all(Headers);
  Curl::easy_getinfo(C.H, CURLINFO_RESPONSE_CODE, &FResponseCode);
  // The status goes before curl's code, so the user reads the server's line, such as HTTP/1.1 404
  // Not Found, instead of a general failure.
  if (FResponseCode >= 400)
    FErrorText = G.StatusLine.isEmpty() ? QStringLiteral("HTTP %1").arg(FResponseCode)
                                        : QString::fromLatin1(G.StatusLine);
  else if (Code == CURLE_ABORTED_BY_CALLBACK && FCancel)
    FErrorText = QStringLiteral("İndirme durduruldu.");
  else if (Code != CURLE_OK)
    FErrorText = G.WriteError.isEmpty() ? C.Error(Code) : G.WriteError;
  if (!FErrorText.isEmpty())
    return false;
  // An empty body never reaches GetWrite, so the start is reported here.
  G.Start();
  return true;
}

// QSaveFile writes to a temporary file and puts it in the place of AFile at commit, so a failed or
// cancelled download leaves an existing file as it was.
bool HttpDownload(const QString &AUrl, const QString &AFile, const THttpProgress &AProgress,
                  QString *AError) {
  auto Fail = [&](const QString &AText) {
    if (AError)
      *AError = AText;
    return false;
  };
  QSaveFile File(AFile);
  if (!File.open(QIODevice::WriteOnly))
    return Fail(File.errorString());
  THttpClient Client;
  qint64 Total = 0;
  Client.OnWorkBegin = [&Total](qint64 ATotal) { Total = ATotal; };
  if (AProgress)
    Client.OnWork = [&](qint64 ADone) {
      // Cancel takes effect at the next progress callback; the piece just reported is already
      // written.
      if (!AProgress(ADone, Total))
        Client.Cancel();
    };
  if (!Client.Get(AUrl, File)) {
    File.cancelWriting();
    return Fail(Client.ErrorText());
  }
  const long Status = Client.ResponseCode();
  // Get() refuses only 400 and above; an answer such as 304 is refused here, before it can replace
  // the file.
  if (Status != 0 && (Status < 200 || Status > 299)) {
    File.cancelWriting();
    return Fail(QStringLiteral("HTTP %1").arg(Status));
  }
  if (!File.commit())
    return Fail(File.errorString());
  if (AError)
    AError->clear();
  return QFileInfo::exists(AFile);
}

// A charset that Qt does not know is treated like a missing one: the body is read as UTF-8.
QString DecodeBody(const THttpResult &AResult) {
  if (!AResult.Charset.isEmpty()) {
    QStringDecoder D(AResult.Charset.toLatin1().constData());
    if (D.isValid())
      return D(AResult.Body);
  }
  return QString::fromUtf8(AResult.Body);
}

} // namespace Net
