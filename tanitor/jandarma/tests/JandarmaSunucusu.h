#pragma once
// A gendarmerie identity notification service for tests: a SOAP 1.1 server on 127.0.0.1
// over HTTPS with the tests' certificates. It reads each call (SOAPAction, operation,
// arguments, the guest's members with their values and the order they came in) and
// answers as the test tells it for that call: an outcome as WCF writes it (a check-in's
// reply echoes the guest and carries the outcome in "sonuc"), a SOAP fault, a plain HTTP
// 500, silence past the client's time-out, a closed connection, or a reply that is no
// answer. Without an answer queued it accepts.
//
// Programs the test starts trust it through SSL_CERT_FILE = CaDosyasi(); a peer made
// with AGuvenilir false shows a self-signed certificate that nobody trusts.
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>

namespace TanitorTest {

class TJandarmaSunucusu {
public:
  static inline const QString CZarfNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
  static inline const QString COperasyonNs = QStringLiteral("http://tempuri.org/");
  static inline const QString CVeriNs = QStringLiteral("http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis");
  static inline const QString CYol = QStringLiteral("/KBS_Tesis_Servis/SrvShsYtkTml.svc");

  // One call as the peer read it.
  struct TCagri {
    QByteArray Yol;
    QByteArray SoapAction; // as sent, quotes included
    QByteArray ContentType;
    QByteArray Govde;
    // The request was a SOAP 1.1 envelope with one operation element in its Body.
    bool Okundu = false;
    QString Islem, IslemNs;
    // The operation's child elements in order, with their namespaces.
    QStringList Argumanlar;
    QStringList ArgumanNs;
    QString KullaniciTC, TssKod, Sifre;
    // The members of "musteri" in the order they came, their values and namespaces.
    QStringList UyeSirasi;
    QHash<QString, QString> Uyeler;
    QStringList UyeNs;
    QString Uye(const char *AAd) const { return Uyeler.value(QString::fromLatin1(AAd)); }
    bool UyeVar(const char *AAd) const { return Uyeler.contains(QString::fromLatin1(AAd)); }
  };

  enum class TCevapTuru {
    Sonuc,   // the operation's answer with the outcome below
    Hata,    // a SOAP fault with HTTP 500
    Http500, // HTTP 500 with a page that is no envelope
    Sessiz,  // no answer before GecikmeMs
    Kopuk,   // the connection closed without an answer
    Bozuk,   // HTTP 200 with Govde as it stands
  };
  struct TCevap {
    TCevapTuru Tur = TCevapTuru::Sonuc;
    bool Basarili = true;
    QString HataKodu;
    QString Mesaj;
    QString FaultCode = QStringLiteral("a:InternalServiceFault");
    QString FaultString = QStringLiteral("İşlem sırasında sunucuda hata oluştu.");
    int GecikmeMs = 0;
    QByteArray Govde;
  };
  static TCevap Kabul() { return TCevap(); }
  static TCevap Ret(const QString &AHataKodu, const QString &AMesaj) {
    TCevap C;
    C.Basarili = false;
    C.HataKodu = AHataKodu;
    C.Mesaj = AMesaj;
    return C;
  }
  static TCevap Turu(TCevapTuru ATur) {
    TCevap C;
    C.Tur = ATur;
    return C;
  }

  explicit TJandarmaSunucusu(bool AGuvenilir = true) {
    const Testing::TTestCertificates &S = Testing::TestCertificates();
    FSunucu = std::make_unique<Testing::TLoopbackHttpServer>(AGuvenilir ? S.ServerCertPem : S.UntrustedCertPem,
                                                             AGuvenilir ? S.ServerKeyPem : S.UntrustedKeyPem);
    FSunucu->SetHandler(
        [this](const Testing::TLoopbackHttpServer::TRequest &R, Testing::TLoopbackHttpServer::TRoute &A) {
          Cevapla(R, A);
          return true;
        });
  }
  TJandarmaSunucusu(const TJandarmaSunucusu &) = delete;
  TJandarmaSunucusu &operator=(const TJandarmaSunucusu &) = delete;

  // The service's address, and the test authority's certificate file.
  QString Adres() const { return FSunucu->Url(CYol); }
  static QString CaDosyasi() { return Testing::TestCertificates().Folder + QStringLiteral("/ca.pem"); }
  static QString SertifikaHatasi() { return Testing::TestCertificates().Error; }

  // The answer of the next call that has none yet (in the order they are given).
  void Sirala(const TCevap &ACevap) {
    QMutexLocker L(&FKilit);
    FSira.append(ACevap);
  }
  QList<TCagri> Cagrilar() const {
    QMutexLocker L(&FKilit);
    return FCagrilar;
  }
  int CagriSayisi() const {
    QMutexLocker L(&FKilit);
    return int(FCagrilar.size());
  }
  // Connections that got as far as a request (also those that were not SOAP).
  int Istekler() const { return FSunucu->Requests(); }

  // Reads a request body as the service would.
  static TCagri Oku(const QByteArray &AGovde) {
    TCagri C;
    C.Govde = AGovde;
    QXmlStreamReader X(AGovde);
    int Derinlik = 0;
    bool Zarf = false, Govde = false;
    QString Arguman, Uye;
    QString Metin;
    while (!X.atEnd()) {
      const auto T = X.readNext();
      if (T == QXmlStreamReader::StartElement) {
        ++Derinlik;
        Metin.clear();
        const QString Ns = X.namespaceUri().toString();
        const QString Ad = X.name().toString();
        if (Derinlik == 1)
          Zarf = Ns == CZarfNs && Ad == QLatin1String("Envelope");
        else if (Derinlik == 2)
          Govde = Zarf && Ns == CZarfNs && Ad == QLatin1String("Body");
        else if (Derinlik == 3 && Govde && C.Islem.isEmpty()) {
          C.Islem = Ad;
          C.IslemNs = Ns;
        } else if (Derinlik == 4 && !C.Islem.isEmpty()) {
          Arguman = Ad;
          C.Argumanlar << Ad;
          C.ArgumanNs << Ns;
        } else if (Derinlik == 5 && Arguman == QLatin1String("musteri")) {
          Uye = Ad;
          C.UyeSirasi << Ad;
          C.UyeNs << Ns;
        }
      } else if (T == QXmlStreamReader::Characters) {
        Metin += X.text();
      } else if (T == QXmlStreamReader::EndElement) {
        if (Derinlik == 5 && !Uye.isEmpty()) {
          C.Uyeler.insert(Uye, Metin);
          Uye.clear();
        } else if (Derinlik == 4) {
          if (Arguman == QLatin1String("KullaniciTC"))
            C.KullaniciTC = Metin;
          else if (Arguman == QLatin1String("TssKod"))
            C.TssKod = Metin;
          else if (Arguman == QLatin1String("Sifre"))
            C.Sifre = Metin;
          Arguman.clear();
        }
        Metin.clear();
        --Derinlik;
      }
    }
    C.Okundu = !X.hasError() && !C.Islem.isEmpty();
    return C;
  }

  // The answer to a call as WCF writes it.
  static QByteArray Yanit(const TCagri &AC, const TCevap &ACevap) {
    auto Kac = [](const QString &S) { return S.toHtmlEscaped().toUtf8(); };
    auto Uye = [&](const QString &AAd, const QString &ADeger, bool ABos) {
      return ABos ? "<a:" + AAd.toUtf8() + " i:nil=\"true\"/>"
                  : "<a:" + AAd.toUtf8() + ">" + Kac(ADeger) + "</a:" + AAd.toUtf8() + ">";
    };
    const QByteArray Sonuc = Uye(QStringLiteral("Basarili"), ACevap.Basarili ? "true" : "false", false) +
                             Uye(QStringLiteral("HataKodu"), ACevap.HataKodu, ACevap.HataKodu.isEmpty()) +
                             Uye(QStringLiteral("Mesaj"), ACevap.Mesaj, ACevap.Mesaj.isEmpty());
    QByteArray Sonucu;
    if (AC.Islem.endsWith(QLatin1String("Giris"))) {
      // The guest as it came, the members it lacks as null, and the outcome last.
      QStringList Adlar = AC.UyeSirasi;
      if (!Adlar.contains(QLatin1String("TELNO")))
        Adlar << QStringLiteral("TELNO");
      Adlar.sort();
      for (const QString &A : Adlar)
        Sonucu += Uye(A, AC.Uyeler.value(A), !AC.Uyeler.contains(A));
      Sonucu += "<a:sonuc>" + Sonuc + "</a:sonuc>";
    } else {
      Sonucu = Sonuc;
    }
    const QByteArray Op = AC.Islem.toUtf8();
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + Op +
           "Response xmlns=\"http://tempuri.org/\"><" + Op + "Result xmlns:a=\"" + CVeriNs.toUtf8() +
           "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + Sonucu + "</" + Op + "Result></" + Op +
           "Response></s:Body></s:Envelope>";
  }

private:
  void Cevapla(const Testing::TLoopbackHttpServer::TRequest &R, Testing::TLoopbackHttpServer::TRoute &A) {
    TCagri C = Oku(R.Body);
    C.Yol = R.Path;
    C.SoapAction = R.Headers.value("soapaction");
    C.ContentType = R.Headers.value("content-type");
    TCevap Cevap;
    {
      QMutexLocker L(&FKilit);
      FCagrilar.append(C);
      if (!FSira.isEmpty())
        Cevap = FSira.takeFirst();
    }
    A.ContentType = "text/xml; charset=utf-8";
    switch (Cevap.Tur) {
    case TCevapTuru::Sonuc:
      A.Status = 200;
      A.Body = Yanit(C, Cevap);
      break;
    case TCevapTuru::Hata:
      A.Status = 500;
      A.Body = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode "
               "xmlns:a=\"http://schemas.microsoft.com/net/2005/12/windowscommunicationfoundation/dispatcher\">" +
               Cevap.FaultCode.toHtmlEscaped().toUtf8() + "</faultcode><faultstring xml:lang=\"tr-TR\">" +
               Cevap.FaultString.toHtmlEscaped().toUtf8() + "</faultstring></s:Fault></s:Body></s:Envelope>";
      break;
    case TCevapTuru::Http500:
      A.Status = 500;
      A.ContentType = "text/html";
      A.Body = "<html><body><h1>Server Error in '/KBS_Tesis_Servis' Application.</h1></body></html>";
      break;
    case TCevapTuru::Sessiz:
      A.Status = 200;
      A.Body = Yanit(C, Cevap);
      A.DelayMs = Cevap.GecikmeMs > 0 ? Cevap.GecikmeMs : 10000;
      break;
    case TCevapTuru::Kopuk:
      A.Drop = true;
      break;
    case TCevapTuru::Bozuk:
      A.Status = 200;
      A.Body = Cevap.Govde;
      break;
    }
  }

  mutable QMutex FKilit;
  QList<TCevap> FSira;
  QList<TCagri> FCagrilar;
  // Last, so that it stops (its threads joined) before the rest goes.
  std::unique_ptr<Testing::TLoopbackHttpServer> FSunucu;
};

} // namespace TanitorTest
