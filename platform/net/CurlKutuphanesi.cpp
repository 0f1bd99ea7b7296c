/*
 * Opens the curl library with dlopen at the first Yukle() and resolves the functions the HTTP code
 * calls into one static table, gF. The outcome is settled once: later calls return the same
 * answer, and a failed attempt is not repeated. gKilit guards the flags and the error text, but
 * F() reads the table without it, so a caller needs a true Yukle() first.
 */
#include "platform/net/CurlKutuphanesi.h"

#include <QMutex>
#include <QStringList>

#include <dlfcn.h>

namespace Net::Curl {

namespace {

QMutex gKilit;
bool gDenendi = false;
bool gYuklendi = false;
QString gHata;
TFonksiyonlar gF{};

// T comes from the type of the table's field. A missing name is collected instead of ending the
// load, so one message can list them all.
template <class T> bool Bul(void *AKutuphane, const char *AAd, T &AHedef, QStringList &AEksik) {
  AHedef = reinterpret_cast<T>(::dlsym(AKutuphane, AAd));
  if (!AHedef)
    AEksik << QString::fromLatin1(AAd);
  return AHedef != nullptr;
}

// Under gKilit.
void Ac() {
  const QByteArray Dosya = KutuphaneAdi().toLocal8Bit();
  // Kept open for the rest of the program.
  void *K = ::dlopen(Dosya.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!K) {
    gHata = QStringLiteral("İnternet bağlantı kitaplığı (%1) yüklenemedi: %2")
                .arg(KutuphaneAdi(), QString::fromLocal8Bit(::dlerror()));
    return;
  }
  QStringList Eksik;
  Bul(K, "curl_global_init", gF.global_init, Eksik);
  Bul(K, "curl_easy_init", gF.easy_init, Eksik);
  Bul(K, "curl_easy_cleanup", gF.easy_cleanup, Eksik);
  Bul(K, "curl_easy_perform", gF.easy_perform, Eksik);
  Bul(K, "curl_easy_setopt", gF.easy_setopt, Eksik);
  Bul(K, "curl_easy_getinfo", gF.easy_getinfo, Eksik);
  Bul(K, "curl_easy_strerror", gF.easy_strerror, Eksik);
  Bul(K, "curl_slist_append", gF.slist_append, Eksik);
  Bul(K, "curl_slist_free_all", gF.slist_free_all, Eksik);
  Bul(K, "curl_mime_init", gF.mime_init, Eksik);
  Bul(K, "curl_mime_free", gF.mime_free, Eksik);
  Bul(K, "curl_mime_addpart", gF.mime_addpart, Eksik);
  Bul(K, "curl_mime_name", gF.mime_name, Eksik);
  Bul(K, "curl_mime_data", gF.mime_data, Eksik);
  Bul(K, "curl_mime_filedata", gF.mime_filedata, Eksik);
  if (!Eksik.isEmpty()) {
    gHata = QStringLiteral("İnternet bağlantı kitaplığı (%1) eksik: %2")
                .arg(KutuphaneAdi(), Eksik.join(QStringLiteral(", ")));
    return;
  }
  // Has to succeed before any easy handle is made; gKilit, held by Yukle(), keeps it to one
  // thread.
  if (gF.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    gHata = QStringLiteral("İnternet bağlantı kitaplığı (%1) başlatılamadı").arg(KutuphaneAdi());
    return;
  }
  gYuklendi = true;
}

} // namespace

QString &KutuphaneAdi() {
  static QString Ad = QStringLiteral(MISAFIRA_CURL_KUTUPHANESI);
  return Ad;
}

bool Yukle() {
  QMutexLocker L(&gKilit);
  if (!gDenendi) {
    // Set before the attempt, so a failed load counts as tried too.
    gDenendi = true;
    Ac();
  }
  return gYuklendi;
}

QString Hata() {
  QMutexLocker L(&gKilit);
  return gHata;
}

bool Denendi() {
  QMutexLocker L(&gKilit);
  return gDenendi;
}

const TFonksiyonlar &F() { return gF; }

} // namespace Net::Curl
