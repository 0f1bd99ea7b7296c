#include "platform/net/HttpClient.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>

#include <curl/curl.h>

#include <mutex>

namespace Net {

namespace {

void GlobalInit() {
  static std::once_flag Once;
  std::call_once(Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QMutex gTrustLock;
QByteArray gExtraTrust;
// The system's bundle followed by the additional certificates ("" when none are added).
QByteArray gTrustBlob;

struct TCurl {
  CURL *H = nullptr;
  char ErrBuf[CURL_ERROR_SIZE] = {0};
  TCurl() {
    H = static_cast<CURL *>(NewCurlHandle());
    if (H) {
      curl_easy_setopt(H, CURLOPT_ERRORBUFFER, ErrBuf);
      curl_easy_setopt(H, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(H, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(H, CURLOPT_MAXREDIRS, 10L);
      curl_easy_setopt(H, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(H, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(H, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    }
  }
  ~TCurl() {
    if (H)
      curl_easy_cleanup(H);
  }
  QString Error(CURLcode ACode) const {
    return ErrBuf[0] ? QString::fromUtf8(ErrBuf) : QString::fromUtf8(curl_easy_strerror(ACode));
  }
};

size_t AppendBody(char *AData, size_t ASize, size_t ACount, void *AUser) {
  static_cast<QByteArray *>(AUser)->append(AData, qsizetype(ASize * ACount));
  return ASize * ACount;
}

struct TFileSink {
  QSaveFile *File;
  bool Failed = false;
};

size_t WriteFile(char *AData, size_t ASize, size_t ACount, void *AUser) {
  auto *Sink = static_cast<TFileSink *>(AUser);
  const qint64 N = qint64(ASize * ACount);
  if (Sink->File->write(AData, N) != N) {
    Sink->Failed = true;
    return 0;
  }
  return ASize * ACount;
}

int Progress(void *AUser, curl_off_t ATotal, curl_off_t ADone, curl_off_t, curl_off_t) {
  const auto *P = static_cast<const THttpProgress *>(AUser);
  return (*P)(qint64(ADone), qint64(ATotal)) ? 0 : 1;
}

QString CharsetOf(CURL *H) {
  char *Type = nullptr;
  if (curl_easy_getinfo(H, CURLINFO_CONTENT_TYPE, &Type) != CURLE_OK || !Type)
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

void SetAdditionalTrustedCertificates(const QByteArray &APem) {
  QMutexLocker L(&gTrustLock);
  gExtraTrust = APem;
  gTrustBlob.clear();
  if (APem.isEmpty())
    return;
  // The system's bundle stays trusted: the blob replaces the bundle file, so it
  // carries the bundle's certificates too.
  GlobalInit();
  if (CURL *H = curl_easy_init()) {
    char *Bundle = nullptr;
    if (curl_easy_getinfo(H, CURLINFO_CAINFO, &Bundle) == CURLE_OK && Bundle) {
      QFile F(QString::fromLocal8Bit(Bundle));
      if (F.open(QIODevice::ReadOnly))
        gTrustBlob = F.readAll();
    }
    curl_easy_cleanup(H);
  }
  if (!gTrustBlob.isEmpty() && !gTrustBlob.endsWith('\n'))
    gTrustBlob += '\n';
  gTrustBlob += APem;
}

void *NewCurlHandle() {
  GlobalInit();
  CURL *H = curl_easy_init();
  if (!H)
    return nullptr;
  curl_easy_setopt(H, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(H, CURLOPT_SSL_VERIFYHOST, 2L);
  QMutexLocker L(&gTrustLock);
  if (!gTrustBlob.isEmpty()) {
    curl_blob Blob;
    Blob.data = gTrustBlob.data();
    Blob.len = size_t(gTrustBlob.size());
    Blob.flags = CURL_BLOB_COPY;
    curl_easy_setopt(H, CURLOPT_CAINFO_BLOB, &Blob);
  }
  return H;
}

THttpResult HttpGet(const QString &AUrl, int ATimeoutMs) {
  THttpRequest Q;
  Q.Url = AUrl;
  Q.TimeoutMs = ATimeoutMs;
  return HttpSend(Q);
}

THttpResult HttpSend(const THttpRequest &ARequest) {
  THttpResult R;
  TCurl C;
  if (!C.H) {
    R.Error = QStringLiteral("libcurl could not be initialised");
    return R;
  }
  const QByteArray Url = ARequest.Url.toUtf8();
  curl_easy_setopt(C.H, CURLOPT_URL, Url.constData());
  curl_easy_setopt(C.H, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(C.H, CURLOPT_WRITEDATA, &R.Body);
  curl_easy_setopt(C.H, CURLOPT_FOLLOWLOCATION, ARequest.FollowRedirects ? 1L : 0L);
  if (ARequest.ConnectTimeoutMs > 0)
    curl_easy_setopt(C.H, CURLOPT_CONNECTTIMEOUT_MS, long(ARequest.ConnectTimeoutMs));
  if (ARequest.ReadTimeoutMs > 0) {
    curl_easy_setopt(C.H, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(C.H, CURLOPT_LOW_SPEED_TIME, long((ARequest.ReadTimeoutMs + 999) / 1000));
  }
  if (ARequest.TimeoutMs > 0)
    curl_easy_setopt(C.H, CURLOPT_TIMEOUT_MS, long(ARequest.TimeoutMs));

  QList<QByteArray> HeaderLines;
  for (const auto &[Name, Value] : ARequest.Headers)
    HeaderLines << Name + ": " + Value;
  if (!ARequest.ContentType.isEmpty() && ARequest.Form.isEmpty())
    HeaderLines << "Content-Type: " + ARequest.ContentType;
  // No "Expect: 100-continue" round before a larger body.
  HeaderLines << "Expect:";
  curl_slist *Headers = nullptr;
  for (const QByteArray &Line : HeaderLines)
    Headers = curl_slist_append(Headers, Line.constData());
  if (Headers)
    curl_easy_setopt(C.H, CURLOPT_HTTPHEADER, Headers);

  curl_mime *Mime = nullptr;
  QList<QByteArray> Keep;
  if (ARequest.Method == "POST") {
    if (!ARequest.Form.isEmpty()) {
      Mime = curl_mime_init(C.H);
      for (const THttpFormPart &P : ARequest.Form) {
        curl_mimepart *Part = curl_mime_addpart(Mime);
        curl_mime_name(Part, P.Name.constData());
        if (!P.FilePath.isEmpty()) {
          Keep << QFile::encodeName(P.FilePath);
          curl_mime_filedata(Part, Keep.last().constData());
        } else {
          curl_mime_data(Part, P.Data.constData(), size_t(P.Data.size()));
        }
      }
      curl_easy_setopt(C.H, CURLOPT_MIMEPOST, Mime);
    } else {
      curl_easy_setopt(C.H, CURLOPT_POST, 1L);
      curl_easy_setopt(C.H, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(ARequest.Body.size()));
      curl_easy_setopt(C.H, CURLOPT_POSTFIELDS, ARequest.Body.constData());
    }
  }
  const CURLcode Code = curl_easy_perform(C.H);
  curl_easy_getinfo(C.H, CURLINFO_RESPONSE_CODE, &R.Status);
  R.Charset = CharsetOf(C.H);
  if (Code != CURLE_OK)
    R.Error = C.Error(Code);
  else if (R.Status < 200 || R.Status > 299)
    R.Error = QStringLiteral("HTTP %1").arg(R.Status);
  R.Ok = R.Error.isEmpty();
  if (Mime)
    curl_mime_free(Mime);
  if (Headers)
    curl_slist_free_all(Headers);
  return R;
}

bool HttpDownload(const QString &AUrl, const QString &AFile, const THttpProgress &AProgress,
                  QString *AError) {
  auto Fail = [&](const QString &AText) {
    if (AError)
      *AError = AText;
    return false;
  };
  TCurl C;
  if (!C.H)
    return Fail(QStringLiteral("libcurl could not be initialised"));
  QSaveFile File(AFile);
  if (!File.open(QIODevice::WriteOnly))
    return Fail(File.errorString());
  TFileSink Sink{&File};
  const QByteArray Url = AUrl.toUtf8();
  curl_easy_setopt(C.H, CURLOPT_URL, Url.constData());
  curl_easy_setopt(C.H, CURLOPT_WRITEFUNCTION, &WriteFile);
  curl_easy_setopt(C.H, CURLOPT_WRITEDATA, &Sink);
  // A 4xx/5xx answer is a failure, not a body to save.
  curl_easy_setopt(C.H, CURLOPT_FAILONERROR, 1L);
  if (AProgress) {
    curl_easy_setopt(C.H, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(C.H, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(C.H, CURLOPT_XFERINFODATA, &AProgress);
  }
  const CURLcode Code = curl_easy_perform(C.H);
  long Status = 0;
  curl_easy_getinfo(C.H, CURLINFO_RESPONSE_CODE, &Status);
  if (Code != CURLE_OK) {
    File.cancelWriting();
    return Fail(Sink.Failed ? File.errorString() : C.Error(Code));
  }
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

QString DecodeBody(const THttpResult &AResult) {
  if (!AResult.Charset.isEmpty()) {
    QStringDecoder D(AResult.Charset.toLatin1().constData());
    if (D.isValid())
      return D(AResult.Body);
  }
  return QString::fromUtf8(AResult.Body);
}

} // namespace Net
