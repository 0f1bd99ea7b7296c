#include "platform/net/HttpClient.h"

#include <QFile>
#include <QFileInfo>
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

struct TCurl {
  CURL *H = nullptr;
  char ErrBuf[CURL_ERROR_SIZE] = {0};
  TCurl() {
    GlobalInit();
    H = curl_easy_init();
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

THttpResult HttpGet(const QString &AUrl, int ATimeoutMs) {
  THttpResult R;
  TCurl C;
  if (!C.H) {
    R.Error = QStringLiteral("libcurl could not be initialised");
    return R;
  }
  const QByteArray Url = AUrl.toUtf8();
  curl_easy_setopt(C.H, CURLOPT_URL, Url.constData());
  curl_easy_setopt(C.H, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(C.H, CURLOPT_WRITEDATA, &R.Body);
  if (ATimeoutMs > 0)
    curl_easy_setopt(C.H, CURLOPT_TIMEOUT_MS, long(ATimeoutMs));
  const CURLcode Code = curl_easy_perform(C.H);
  curl_easy_getinfo(C.H, CURLINFO_RESPONSE_CODE, &R.Status);
  R.Charset = CharsetOf(C.H);
  if (Code != CURLE_OK)
    R.Error = C.Error(Code);
  else if (R.Status < 200 || R.Status > 299)
    R.Error = QStringLiteral("HTTP %1").arg(R.Status);
  R.Ok = R.Error.isEmpty();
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
