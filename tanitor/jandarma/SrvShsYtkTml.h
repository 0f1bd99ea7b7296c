#pragma once
// SrvShsYtkTml: the gendarmerie's identity notification web service (SOAP 1.1,
// document/literal, UTF-8, over HTTPS) as the program uses it: the interface
// ISrvShsYtkTml with the check-in and check-out of a citizen (by T.C. number) and of a
// foreigner (by travel document), their request and reply types, the enumerations, and
// the proxy for an address (made without reading the service description).
//
// A request carries only the members that were set; the rest (TELNO, for one) stay out
// of the message. A failed call raises one of the ESOAPException family of
// platform/net/SoapClient.h: the transfer (also an address that is not https), a SOAP
// fault, another HTTP error, or a reply that is not the operation's answer.
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace SrvShsYtkTml {

// snfEnum.KonaklayanKullanimSekli: how the guest uses the facility.
enum class snfEnum_KonaklayanKullanimSekli { TANIMSIZ, KONAKLAMA, GUNICI };
// snfEnum.KonaklayanCikisTurleri: the kind of a check-out.
enum class snfEnum_KonaklayanCikisTurleri { TANIMSIZ, SEHVEN, TESISTENCIKIS };
// snfEnum.Cinsiyet and snfEnum.MedeniHal.
enum class snfEnum_Cinsiyet { TANIMSIZ, ERKEK, KADIN };
enum class snfEnum_MedeniHal { TANIMSIZ, EVLI, BEKAR };
// snfEnum.Ulkeler: 244 members by position from 0; their names stand in UlkeSatirlari.
enum class snfEnum_Ulkeler : int { TANIMSIZ = 0, TURKIYE = 1 };

// The members of snfEnum.Ulkeler in position order, each as "code=MEMBER=position": the
// country code of the hotel's guest records that the member stands for (the first line,
// TANIMSIZ, has no code).
const QStringList &UlkeSatirlari();
// The member's name as sent: TANIMSIZ for a position outside the list.
QString UlkeAdi(snfEnum_Ulkeler AUlke);

// The requests (the member names as the service gives them).
struct MusteriKimlikNoGirisTalep {
  std::optional<TDateTime> GRSTRH;
  std::optional<bool> ILERITARIHLI;
  std::optional<qint64> KIMLIKNO;
  std::optional<snfEnum_KonaklayanKullanimSekli> KULLANIMSEKLI;
  std::optional<QString> ODANO;
  std::optional<QString> PLKNO;
  std::optional<QString> TELNO;
  std::optional<snfEnum_Ulkeler> ULKKOD;
};

struct MusteriKimlikNoCikisTalep {
  std::optional<snfEnum_KonaklayanCikisTurleri> CKSTIP;
  std::optional<TDateTime> CKSTRH;
  std::optional<qint64> KIMLIKNO;
};

struct MusteriYabanciGirisTalep {
  std::optional<QString> ADI;
  std::optional<QString> ANAADI;
  std::optional<QString> BABADI;
  std::optional<QString> BELGENO;
  std::optional<snfEnum_Cinsiyet> CINSIYET;
  std::optional<TDateTime> DOGUMTARIHI;
  std::optional<TDateTime> GRSTRH;
  std::optional<bool> ILERITARIHLI;
  std::optional<snfEnum_KonaklayanKullanimSekli> KULLANIMSEKLI;
  std::optional<snfEnum_MedeniHal> MEDENIHAL;
  std::optional<QString> ODANO;
  std::optional<QString> PLKNO;
  std::optional<QString> SOYADI;
  std::optional<QString> TELNO;
  std::optional<snfEnum_Ulkeler> ULKKOD;
};

struct MusteriYabanciCikisTalep {
  std::optional<QString> BELGENO;
  std::optional<snfEnum_KonaklayanCikisTurleri> CKSTIP;
  std::optional<TDateTime> CKSTRH;
};

// The outcome of a call: the notification was accepted, else the service's error code
// (SrvShsYtkTml.Kodlar) and message.
struct Sonuc {
  bool Basarili = false;
  QString HataKodu;
  QString Mesaj;
};

// The check-in replies echo the guest; only their outcome "sonuc" is read.
struct MusteriKimlikNoGirisSonuc {
  Sonuc sonuc;
};
struct MusteriYabanciGirisSonuc {
  Sonuc sonuc;
};

// The namespaces of the messages: the operations and their arguments (WCF's default),
// and the data contracts of the service's members.
extern const QString COperasyonNs;
extern const QString CVeriNs;

} // namespace SrvShsYtkTml

class ISrvShsYtkTml {
public:
  virtual ~ISrvShsYtkTml() = default;
  virtual SrvShsYtkTml::MusteriKimlikNoGirisSonuc
  MusteriKimlikNoGiris(qint64 KullaniciTC, qint64 TssKod, const QString &Sifre,
                       const SrvShsYtkTml::MusteriKimlikNoGirisTalep &musteri) = 0;
  virtual SrvShsYtkTml::Sonuc MusteriKimlikNoCikis(qint64 KullaniciTC, qint64 TssKod, const QString &Sifre,
                                                   const SrvShsYtkTml::MusteriKimlikNoCikisTalep &musteri) = 0;
  virtual SrvShsYtkTml::MusteriYabanciGirisSonuc
  MusteriYabanciGiris(qint64 KullaniciTC, qint64 TssKod, const QString &Sifre,
                      const SrvShsYtkTml::MusteriYabanciGirisTalep &musteri) = 0;
  virtual SrvShsYtkTml::Sonuc MusteriYabanciCikis(qint64 KullaniciTC, qint64 TssKod, const QString &Sifre,
                                                  const SrvShsYtkTml::MusteriYabanciCikisTalep &musteri) = 0;
};

// The proxy of the service at Address (".../KBS_Tesis_Servis/SrvShsYtkTml.svc"); each call
// may take TimeoutMs milliseconds.
std::shared_ptr<ISrvShsYtkTml> GetISrvShsYtkTml(const QString &Address, int TimeoutMs);
