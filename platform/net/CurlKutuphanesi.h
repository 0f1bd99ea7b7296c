#pragma once
// libcurl is loaded when the first transfer needs it, not when the program starts: it
// brings some twenty libraries of its own (TLS, Kerberos, LDAP, SSH) that the start and
// the login never use. The units of this folder call it only through these functions,
// which have the library's own signatures; the library's header gives the types and
// constants.
#include <QString>

#include <curl/curl.h>

namespace Net::Curl {

// The library's functions, filled when it is loaded.
struct TFonksiyonlar {
  CURLcode (*global_init)(long);
  CURL *(*easy_init)();
  void (*easy_cleanup)(CURL *);
  CURLcode (*easy_perform)(CURL *);
  CURLcode (*easy_setopt)(CURL *, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL *, CURLINFO, ...);
  const char *(*easy_strerror)(CURLcode);
  curl_slist *(*slist_append)(curl_slist *, const char *);
  void (*slist_free_all)(curl_slist *);
  curl_mime *(*mime_init)(CURL *);
  void (*mime_free)(curl_mime *);
  curl_mimepart *(*mime_addpart)(curl_mime *);
  CURLcode (*mime_name)(curl_mimepart *, const char *);
  CURLcode (*mime_data)(curl_mimepart *, const char *, size_t);
  CURLcode (*mime_filedata)(curl_mimepart *, const char *);
};

// The file the library is loaded from (by default its name with the ABI version, found by
// the system's loader); read at the first load, so a change after it has no effect.
QString &KutuphaneAdi();
// Loads the library and runs its global initialisation once; false when it cannot be
// loaded (Hata then tells why, in words for the user). Thread-safe.
bool Yukle();
QString Hata();
// The load has been tried (successfully or not).
bool Denendi();
// The functions; only after Yukle() returned true.
const TFonksiyonlar &F();

inline CURL *easy_init() { return F().easy_init(); }
inline void easy_cleanup(CURL *AHandle) { F().easy_cleanup(AHandle); }
inline CURLcode easy_perform(CURL *AHandle) { return F().easy_perform(AHandle); }
// One option and its value, passed on as the library's variadic call takes it.
template <class T> CURLcode easy_setopt(CURL *AHandle, CURLoption AOption, T AValue) {
  return F().easy_setopt(AHandle, AOption, AValue);
}
template <class T> CURLcode easy_getinfo(CURL *AHandle, CURLINFO AInfo, T AOut) {
  return F().easy_getinfo(AHandle, AInfo, AOut);
}
inline const char *easy_strerror(CURLcode ACode) { return F().easy_strerror(ACode); }
inline curl_slist *slist_append(curl_slist *AList, const char *AText) { return F().slist_append(AList, AText); }
inline void slist_free_all(curl_slist *AList) { F().slist_free_all(AList); }
inline curl_mime *mime_init(CURL *AHandle) { return F().mime_init(AHandle); }
inline void mime_free(curl_mime *AMime) { F().mime_free(AMime); }
inline curl_mimepart *mime_addpart(curl_mime *AMime) { return F().mime_addpart(AMime); }
inline CURLcode mime_name(curl_mimepart *APart, const char *AName) { return F().mime_name(APart, AName); }
inline CURLcode mime_data(curl_mimepart *APart, const char *AData, size_t ASize) {
  return F().mime_data(APart, AData, ASize);
}
inline CURLcode mime_filedata(curl_mimepart *APart, const char *AFile) { return F().mime_filedata(APart, AFile); }

} // namespace Net::Curl
