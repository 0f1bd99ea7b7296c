#pragma once
// A control panel of the test on this machine (127.0.0.1, a free port) for the company
// login's tests: it deciphers every line it receives and answers a login request with the
// reply the test sets (server events first). Beside it the company register of those
// tests and the reply that points at it.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/util/UtilsU.h"

#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace ZsgTest {

inline const QString CAnahtar = QStringLiteral("{6B1E2C44-0A37-4E0B-9D3F-5C2A7E81F9A0}");

// The control panel: every deciphered line it receives, and the lines it answers a
// login request with (already joined by "^M"; "event …" lines are sent before them).
class TKontrolPaneli {
public:
  TKontrolPaneli() {
    FSunucu.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&FSunucu, &QTcpServer::newConnection, &FSunucu, [this] {
      while (QTcpSocket *S = FSunucu.nextPendingConnection()) {
        ++Baglanti;
        Son = S;
        QObject::connect(S, &QIODevice::readyRead, S, [this, S] {
          while (S->canReadLine()) {
            const QString L = TUtils::MadSifreCoz(QString::fromLatin1(S->readLine().trimmed()), CAnahtar);
            Gelen << L;
            if (!L.startsWith(QLatin1String("PROGRAM=")) || Sessiz)
              continue;
            for (const QString &E : Onceki)
              Yaz(S, E);
            Yaz(S, Cevap);
          }
        });
      }
    });
  }
  static void Yaz(QTcpSocket *S, const QString &AMetin) {
    S->write(TUtils::MadSifrele(AMetin, CAnahtar).toLatin1() + "\r\n");
  }
  quint16 Port() const { return FSunucu.serverPort(); }
  void Kapat() { FSunucu.close(); }

  QStringList Gelen;
  QStringList Onceki;
  QString Cevap;
  bool Sessiz = false;
  int Baglanti = 0;
  QTcpSocket *Son = nullptr;

private:
  QTcpServer FSunucu;
};

// The register: three companies (ABC and XYZ in use, KAPALI not), the working years 2023
// and 2024 of ABC, 2024 of XYZ; user 7 (AHMET) in both branches of ABC and the one of XYZ,
// with the program right ZE_OTEL for all three and OTELPROGRAM for ABC only (XYZ has
// ESKIOTELPROGRAM, a right whose name ends in it: the company list's pattern takes it).
inline void SirketKaydiKur(TDkAdConnection *ADb) {
  for (const char *S : {
           "CREATE TABLE SIRKET (BLKODU BIGINT NOT NULL PRIMARY KEY, SIRKETKODU VARCHAR(20), KISA_ADI VARCHAR(30), "
           "TICARI_UNVANI VARCHAR(100), YETKILISI VARCHAR(50), AKTIF SMALLINT, MUH_TIPI SMALLINT, "
           "VERIYOLU_KUL SMALLINT, VERIYOLU VARCHAR(100), RAPOR_DIZINI VARCHAR(100), MUHASEBECI VARCHAR(40))",
           "CREATE TABLE SIRKET_YIL (BLKODU BIGINT, BLMASKODU BIGINT, CALISMA_YILI INTEGER, DEVIR_TARIHI TIMESTAMP)",
           "CREATE TABLE SUBE (BLKODU BIGINT, BLSRKODU BIGINT, SUBE_KODU VARCHAR(30), SUBE_ADI VARCHAR(100), "
           "KULLANICILAR BLOB SUB_TYPE TEXT, KULLANICILAR_OFFLINE BLOB SUB_TYPE TEXT, AKTIF SMALLINT)",
           "CREATE TABLE PERSONEL (BLKODU BIGINT, CEP_TEL VARCHAR(20))",
           "CREATE TABLE PERSONEL_YETKI (BLPERSONELKODU BIGINT, BLSIRKETKODU BIGINT, YETKILER BLOB SUB_TYPE TEXT, "
           "CALISMA_YILI_YETKISI VARCHAR(100))",
           "CREATE TABLE AYAR (BLKODU BIGINT, YETKI_BLOB BLOB SUB_TYPE TEXT, SMSLI_LOGIN SMALLINT, "
           "PAROLA_HATIRLAMAYA_IZIN_VER SMALLINT)",
           "CREATE TABLE MAILSMS_KUYRUK (BLKODU BIGINT, MODUL VARCHAR(20), KAYDEDEN VARCHAR(30), GONDERIM_TIPI "
           "SMALLINT, ALICI_ADRES VARCHAR(100), SABLON BLOB SUB_TYPE TEXT, KAYIT_TARIHI TIMESTAMP)",
           "CREATE GENERATOR MAILSMS_KUYRUK_GEN",
           "CREATE TABLE MUHASEBECI (BLKODU BIGINT, ADI_SOYADI VARCHAR(40), MUHASEBECI_TIPI SMALLINT)"})
    ADb->ExecSQL(QString::fromUtf8(S));
  for (const char *S :
       {"INSERT INTO SIRKET VALUES (1, 'ABC', 'Abc Otel', 'ABC TURİZM A.Ş.', 'Ali', 1, 1, 0, '', '', '')",
        "INSERT INTO SIRKET VALUES (2, 'XYZ', 'Xyz Otel', 'XYZ KONAKLAMA', 'Veli', 1, 2, 0, '', '', '')",
        "INSERT INTO SIRKET VALUES (3, 'KAPALI', 'Eski Otel', 'ESKİ', 'Can', 0, 1, 0, '', '', '')",
        "INSERT INTO SIRKET_YIL VALUES (1, 1, 2023, NULL)", "INSERT INTO SIRKET_YIL VALUES (2, 1, 2024, NULL)",
        "INSERT INTO SIRKET_YIL VALUES (3, 2, 2024, NULL)",
        "INSERT INTO SUBE VALUES (1, 1, '01', 'Merkez', 'AHMET|', '', 1)",
        "INSERT INTO SUBE VALUES (2, 1, '02', 'Sahil', 'AHMET|MEHMET|', '', 1)",
        "INSERT INTO SUBE VALUES (3, 2, '01', 'Tek', 'AHMET|', '', 1)", "INSERT INTO PERSONEL VALUES (7, '')",
        "INSERT INTO PERSONEL_YETKI VALUES (7, 1, 'ZE_OTEL' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'OTELPROGRAM' "
        "|| ASCII_CHAR(13) || ASCII_CHAR(10), '')",
        "INSERT INTO PERSONEL_YETKI VALUES (7, 2, 'ZE_OTEL' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
        "'ESKIOTELPROGRAM' || ASCII_CHAR(13) || ASCII_CHAR(10), '')",
        "INSERT INTO PERSONEL_YETKI VALUES (7, 3, 'ZE_OTEL' || ASCII_CHAR(13) || ASCII_CHAR(10), '')",
        "INSERT INTO AYAR VALUES (1, '', 0, 1)"})
    ADb->ExecSQL(QString::fromUtf8(S));
}

// The control panel's reply for AHMET (record code 7) on the register ALIAS_SIRKET in
// ADbPath, the company databases "%sOTEL.FDB" beside it.
inline QString KayitCevabi(const QString &AUser, const QString &APassword, const QString &ADbPath) {
  return QStringLiteral("SERVER_DBTYPE=0^MSERVER_USERNAME=") + AUser + QStringLiteral("^MSERVER_PASSWORD=") +
         APassword + QStringLiteral("^MSERVER_DBPATH=") + ADbPath +
         QStringLiteral("^MSERVER_CHARSET=UTF8^MALIAS_SIRKET=SIRKETLER.FDB^MALIAS_OM=%sOTEL.FDB^M"
                        "SERVER_KULLANICIADI=Ahmet^MSERVER_KULLANICISOYADI=Yılmaz^MSERVER_PERSONELBLKODU=7^M"
                        "SERVER_USERS=AHMET|MEHMET^MKP_VERSION=9.02.13");
}

} // namespace ZsgTest
