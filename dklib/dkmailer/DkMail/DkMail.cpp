// The mail library DkMail.so: the program composes each mail through "Send", has it kept
// as a message file, and later sends the files one by one over SMTP. Texts pass as
// zero-terminated UTF-16, lists as an array of text pointers with the index of its last
// element (-1 for none). TLS: with SSL, TLS from the first byte on port 465 and STARTTLS
// required on any other port; without SSL, STARTTLS when the server offers it. The login
// goes only inside TLS and the server's certificate is always verified, so a password
// never travels in clear; a server without TLS is reached without logging in.
#include "dklib/dkmailer/DkMail/DkMailMesaj.h"

#include "platform/net/SmtpClient.h"

#include <QFile>
#include <QSaveFile>

#include <cstdint>

#define DKMAIL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using TDurumYordami = void (*)(void *ANesne, const char16_t *AMetin);

struct TKutuphane {
  int Port = 25;
  QString Sunucu, Kullanici, Parola;
  bool SSL = false;
  int ZamanAsimi = 60000;
  bool Bagli = false;
  QByteArray Mesaj;
  TDurumYordami Durum = nullptr;
  void *DurumNesnesi = nullptr;
  QString Sonuc; // the text last returned (kept until the next call)
};

TKutuphane &K() {
  static TKutuphane L;
  return L;
}

QString Metin(const char16_t *A) { return A ? QString::fromUtf16(A) : QString(); }

QStringList Liste(const char16_t *const *AList, int ALast) {
  QStringList R;
  for (int I = 0; AList && I <= ALast; ++I)
    R.append(Metin(AList[I]));
  return R;
}

void Bildir(const QString &AMetin) {
  if (K().Durum)
    K().Durum(K().DurumNesnesi, reinterpret_cast<const char16_t *>(AMetin.utf16()));
}

const char16_t *Dondur(const QString &AMetin) {
  K().Sonuc = AMetin;
  return reinterpret_cast<const char16_t *>(K().Sonuc.utf16());
}

// The failure of a session in the words the program sorts by: connection failures
// (name, socket, TLS) stop a run and keep its files, a refused login asks for the
// password; anything else concerns the one mail.
QString HataMetni(const QString &ACurl) {
  const QString L = ACurl.toLower();
  if (L.contains(QLatin1String("resolve")))
    return QStringLiteral("Host Not Found: ") + ACurl;
  if (L.contains(QLatin1String("login denied")) || L.contains(QLatin1String("authentication")) ||
      L.contains(QLatin1String("535")))
    return QStringLiteral("Authorization failed: ") + ACurl;
  if (L.contains(QLatin1String("connect")) || L.contains(QLatin1String("timeout")) ||
      L.contains(QLatin1String("timed out")) || L.contains(QLatin1String("ssl")) || L.contains(QLatin1String("tls")) ||
      L.contains(QLatin1String("certificate")) || L.contains(QLatin1String("recv failure")) ||
      L.contains(QLatin1String("send failure")) || L.contains(QLatin1String("server response")) ||
      L.contains(QLatin1String("starttls")))
    return QStringLiteral("Socket Error: ") + ACurl;
  return ACurl;
}

QString Gonder(const QByteArray &AMesaj) {
  const DkMailLib::TZarf Z = DkMailLib::ZarfOku(AMesaj);
  Net::TSmtpRequest Q;
  Q.Host = K().Sunucu;
  Q.Port = K().Port;
  Q.User = K().Kullanici;
  Q.Password = K().Parola;
  Q.MailFrom = Z.Gonderen;
  Q.Recipients = Z.Alicilar;
  Q.Message = Z.Metin;
  Q.TimeoutMs = K().ZamanAsimi;
  Q.ImplicitTls = K().SSL && K().Port == 465;
  Q.RequireTls = true;
  Bildir(QStringLiteral("Sending to %1").arg(Z.Alicilar.join(QStringLiteral(", "))));
  QString Hata = Net::SmtpSend(Q);
  // Without SSL a server that offers no STARTTLS takes the mail without a login.
  if (!K().SSL && Hata.contains(QLatin1String("STARTTLS"), Qt::CaseInsensitive) &&
      !Hata.contains(QLatin1String("denied"), Qt::CaseInsensitive)) {
    Q.RequireTls = false;
    Hata = Net::SmtpSend(Q);
  }
  if (!Hata.isEmpty()) {
    Hata = HataMetni(Hata);
    Bildir(Hata);
  } else
    Bildir(QStringLiteral("Sent."));
  return Hata;
}

} // namespace

DKMAIL_EXPORT void SetSettings(int APort, const char16_t *AHost, const char16_t *AUsername,
                               const char16_t *APassword, bool ASSL, int ATimeOut) {
  K().Port = APort;
  K().Sunucu = Metin(AHost).trimmed();
  K().Kullanici = Metin(AUsername);
  K().Parola = Metin(APassword);
  K().SSL = ASSL;
  K().ZamanAsimi = ATimeOut > 0 ? ATimeOut : 60000;
}

// Each mail goes in a session of its own; "Connect" opens the library's session state.
DKMAIL_EXPORT const char16_t *Connect() {
  if (!K().Bagli) {
    K().Bagli = true;
    Bildir(QStringLiteral("Connected to %1:%2").arg(K().Sunucu).arg(K().Port));
  }
  return Dondur(QString());
}

DKMAIL_EXPORT bool Connected() { return K().Bagli; }

DKMAIL_EXPORT const char16_t *Disconnect(bool ANotifyPeer) {
  if (K().Bagli) {
    K().Bagli = false;
    Bildir(ANotifyPeer ? QStringLiteral("Disconnected.") : QStringLiteral("Connection closed."));
  }
  return Dondur(QString());
}

DKMAIL_EXPORT void AddStatusEvent(void *ACode, void *AData) {
  K().Durum = reinterpret_cast<TDurumYordami>(ACode);
  K().DurumNesnesi = AData;
}

// 0: the mail was composed (and, with ASendNow, sent); 1: it could not be composed; 2: it
// was composed but not sent.
DKMAIL_EXPORT std::int32_t Send(const char16_t *AReceiver, const char16_t *AReceiptRecipient,
                                const char16_t *ASender, const char16_t *ABody, const char16_t *ADisplayText,
                                const char16_t *ASubject, bool AReadMore, const char16_t *const *AFiles,
                                int AFilesLast, const char16_t *const *AHtmlFiles, int AHtmlFilesLast,
                                const char16_t *const *AContentIds, int AContentIdsLast,
                                const char16_t *const *ACC, int ACCLast, const char16_t *const *ABCC, int ABCCLast,
                                std::uint8_t APriority, bool ASendNow) {
  DkMailLib::TMailAlanlari A;
  A.Alici = Metin(AReceiver);
  A.OkunduAlici = Metin(AReceiptRecipient);
  A.Gonderen = Metin(ASender);
  A.Govde = DkMailLib::GovdeCoz(Metin(ABody));
  A.GorunenAd = Metin(ADisplayText);
  A.Konu = Metin(ASubject);
  A.OkunduOnayi = AReadMore;
  A.Ekler = Liste(AFiles, AFilesLast);
  A.ResimDosyalari = Liste(AHtmlFiles, AHtmlFilesLast);
  A.ResimIdleri = Liste(AContentIds, AContentIdsLast);
  A.CC = Liste(ACC, ACCLast);
  A.BCC = Liste(ABCC, ABCCLast);
  A.Oncelik = APriority;
  QString Hata;
  K().Mesaj = DkMailLib::MesajOlustur(A, Hata);
  if (!Hata.isEmpty()) {
    Bildir(Hata);
    return 1;
  }
  if (ASendNow && !Gonder(K().Mesaj).isEmpty())
    return 2;
  return 0;
}

DKMAIL_EXPORT const char16_t *Send2() {
  if (K().Mesaj.isEmpty())
    return Dondur(QStringLiteral("No message"));
  if (!K().Bagli)
    Connect();
  return Dondur(Gonder(K().Mesaj));
}

// The message file is written whole or not at all; no message, no file.
DKMAIL_EXPORT void IdMessageSaveToFile(const char16_t *AFileName) {
  if (K().Mesaj.isEmpty())
    return;
  QSaveFile F(Metin(AFileName));
  if (!F.open(QIODevice::WriteOnly) || F.write(K().Mesaj) != K().Mesaj.size() || !F.commit())
    Bildir(QStringLiteral("Cannot write ") + Metin(AFileName));
}

DKMAIL_EXPORT void IdMessageLoadFromFile(const char16_t *AFileName) {
  QFile F(Metin(AFileName));
  K().Mesaj = F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}
