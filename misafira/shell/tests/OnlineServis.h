#pragma once
// A stand-in of the online hotel service on loopback HTTPS (a certificate of the tests'
// own authority, which the process trusts), made the installation's service address in the
// current test's program folder. It answers the four paths from what the test sets and
// keeps every request.
#include "platform/net/HttpClient.h"
#include "platform/rtl/IniFiles.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace ShellTest {

class TOnlineServis {
public:
  static constexpr const char *Rezervasyonlar = "/api/reservation/get_reservations?";
  static constexpr const char *RezervasyonDurumu = "/api/reservation/update_reservationstate?";
  static constexpr const char *OdaTipleri = "/api/roomtype/get_roomtypes?";
  static constexpr const char *Musaitlik = "/api/roomtype/roomtype_availabilities?";
  static QByteArray Basarili() { return QByteArrayLiteral(R"({"success":true,"message":"İşlem Başarılı"})"); }

  TOnlineServis()
      : Sunucu(Testing::TestCertificates().ServerCertPem, Testing::TestCertificates().ServerKeyPem) {
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    AdresYaz(Sunucu.Url(QString()));
    Cevap(Rezervasyonlar, R"({"data":[]})");
    Cevap(OdaTipleri, R"({"data":[]})");
    Cevap(RezervasyonDurumu, Basarili());
    Cevap(Musaitlik, Basarili());
  }
  ~TOnlineServis() { Net::SetAdditionalTrustedCertificates(QByteArray()); }

  static QString SertifikaHatasi() { return Testing::TestCertificates().Error; }
  // The installation's service address.
  static void AdresYaz(const QString &AAdres) {
    QDir().mkpath(Testing::Home() + QStringLiteral("Settings"));
    TMemIniFile Ini(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"));
    Ini.WriteString(QStringLiteral("OnlineOtel"), QStringLiteral("Adres"), AAdres);
    Ini.UpdateFile();
  }
  void Cevap(const char *AYol, const QByteArray &AGovde) {
    Sunucu.Route(AYol, 200, AGovde, "application/json; charset=utf-8");
  }
  // The requests to one path, in order.
  QList<Testing::TLoopbackHttpServer::TRequest> Istekler(const char *AYol) const {
    QList<Testing::TLoopbackHttpServer::TRequest> L;
    for (const auto &R : Sunucu.Received())
      if (R.Path == AYol)
        L << R;
    return L;
  }
  // The body of the last request to the path as an object.
  QJsonObject SonGovde(const char *AYol) const {
    const auto L = Istekler(AYol);
    return L.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(L.last().Body).object();
  }

  Testing::TLoopbackHttpServer Sunucu;
};

} // namespace ShellTest
