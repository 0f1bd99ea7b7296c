/*
 * Plays the server side of a login over a local TCP socket and fills a database that matches the
 * answer it gives. A client connects to Port() and sends enciphered lines; each is deciphered into
 * Gelen, and one that starts with "PROGRAM=" brings back the lines of Onceki and then Cevap. The
 * work runs in Qt signal handlers, so the test's thread has to run an event loop, and the reply
 * fields have to be set before the request is handled. KayitCevabi builds a text for Cevap whose
 * user code 7 is the one SirketKaydiKur gives rights to, so the two have to change together.
 */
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

// One key serves both directions: the constructor's handler deciphers with it and Yaz enciphers
// with it. A client with another key would not yield a line starting with "PROGRAM=" and so would
// get no reply.
inline const QString CAnahtar = QStringLiteral("{6B1E2C44-0A37-4E0B-9D3F-5C2A7E81F9A0}");

// The control panel: every deciphered line it receives, and the lines it answers a
// login request with (already joined by "^M"; "event …" lines are sent before them).
class TKontrolPaneli {
public:
  // Port 0 lets the system pick a free port, so tests can run side by side; Port() tells which one
  // it was. The handlers capture this, so the object has to stay at its address while the server
  // lives.
  TKontrolPaneli() {
    FSunucu.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&FSunucu, &QTcpServer::newConnection, &FSunucu, [this] {
      // Takes every waiting connection until nextPendingConnection returns null, as more than one
      // client may be queued when the signal arrives.
      while (QTcpSocket *S = FSunucu.nextPendingConnection()) {
        ++Baglanti;
        Son = S;
        // The socket is also the context object, so this handler goes away with the socket it
        // captured.
        QObject::connect(S, &QIODevice::readyRead, S, [this, S] {
          // TCP keeps no message borders. Two lines may arrive in one signal, and the loop takes
          // both; half a line stays in the buffer until a later readyRead completes it.
          while (S->canReadLine()) {
            // The line end belongs to the transport and not to the cipher text, so it is trimmed
            // off before deciphering.
            const QString L = TUtils::MadSifreCoz(QString::fromLatin1(S->readLine().trimmed()), CAnahtar);
            Gelen << L;
            // The line is already in Gelen here, so a test can still check what was sent when
            // Sessiz is on or when the line is no login request.
            if (!L.startsWith(QLatin1String("PROGRAM=")) || Sessiz)
              continue;
            // Each entry goes out as a line of its own. The list is not emptied, so a second login
            // request gets the same lines again.
            for (const QString &E : Onceki)
              Yaz(S, E);
            // Sent last, and also when Cevap is empty: the client then gets the enciphered empty
            // text with its line end.
            Yaz(S, Cevap);
          }
        });
      }
    });
  }
  // Static, so a test can also push a line unasked, for instance Yaz(Son, ...) after the login.
  // The write is buffered and leaves once the event loop runs.
  static void Yaz(QTcpSocket *S, const QString &AMetin) {
    S->write(TUtils::MadSifrele(AMetin, CAnahtar).toLatin1() + "\r\n");
  }
  quint16 Port() const { return FSunucu.serverPort(); }
  // Stops new connections only; sockets already accepted stay open, so Son can still be used.
  // Port() returns 0 afterwards, so read the port first.
  void Kapat() { FSunucu.close(); }

  // Plain text in order of arrival, from all connections together.
  QStringList Gelen;
  QStringList Onceki;
  QString Cevap;
  // Simulates a panel that accepts and reads but does not answer, as a client's timeout needs.
  bool Sessiz = false;
  // Counts accepted connections and does not go down when one closes, so a reconnect shows as 2.
  int Baglanti = 0;
  // The latest accepted socket, null before the first. The server owns it as its parent, so it
  // must not be used after this object is gone.
  QTcpSocket *Son = nullptr;

private:
  // Declared last and so destroyed first: its sockets and their handlers are gone before the lists
  // they write to.
  QTcpServer FSunucu;
};

// The register's companies, working years, branches and accountants with every column the
// program reads (as the control panel makes them for the third generation).
inline void SirketTablolariKur(TDkAdConnection *ADb) {
  // Adjacent literals join into one string, so just the commas separate the four statements;
  // losing one would merge two CREATE TABLEs. SIRKET alone has a primary key, the other tables
  // accept duplicate codes.
  for (const char *S : {
           "CREATE TABLE SIRKET (BLKODU BIGINT NOT NULL PRIMARY KEY, SIRKETKODU VARCHAR(20), "
           "KISA_ADI VARCHAR(30), TICARI_UNVANI VARCHAR(100), YETKILISI VARCHAR(50), "
           "VERGI_DAIRESI VARCHAR(250), VERGI_NO VARCHAR(50), VERGI_DAIRE_KODU VARCHAR(10), "
           "KURULUS_TARIHI TIMESTAMP, KAYIT_TARIHI TIMESTAMP, TEL1 VARCHAR(20), TEL2 VARCHAR(20), "
           "TEL3 VARCHAR(20), FAX VARCHAR(20), ADRES1 VARCHAR(50), ADRES2 VARCHAR(50), ADRES3 VARCHAR(50), "
           "ILI VARCHAR(15), ILCESI VARCHAR(15), NOT1 VARCHAR(100), NOT2 VARCHAR(100), NOT3 VARCHAR(100), "
           "BANKA1 VARCHAR(50), BANKA2 VARCHAR(50), BANKA3 VARCHAR(50), EMAIL VARCHAR(50), WEB VARCHAR(100), "
           "TICARI_SICIL_NO VARCHAR(20), YETKILI_CEPTEL_1 VARCHAR(20), YETKILI_CEPTEL_2 VARCHAR(20), "
           "YETKILI_CEPTEL_3 VARCHAR(20), OZELKODU VARCHAR(50), ADR_BINA_NO VARCHAR(10), "
           "ADR_KAPI_NO VARCHAR(10), ADR_CADDE VARCHAR(25), ADR_DIGER VARCHAR(120), POSTA_KODU VARCHAR(10), "
           "NACE_KODU VARCHAR(64), TC_KIMLIK_NO VARCHAR(20), CUZDAN_SERI VARCHAR(10), "
           "CUZDAN_SERI_NO VARCHAR(10), ADI VARCHAR(15), SOYADI VARCHAR(15), BABA_ADI VARCHAR(15), "
           "ANA_ADI VARCHAR(15), DOGUM_YERI VARCHAR(20), DOGUM_TARIHI TIMESTAMP, MEDENI_HALI SMALLINT, "
           "DINI VARCHAR(10), CILT_NO VARCHAR(10), AILE_SIRANO VARCHAR(10), SIRA_NO VARCHAR(10), "
           "VERILDIGI_YER VARCHAR(20), VERILIS_NEDENI VARCHAR(30), MAH_KOY VARCHAR(20), NUFUS_IL VARCHAR(15), "
           "NUFUS_ILCE VARCHAR(15), MUHASEBECI VARCHAR(40), MUH_TIPI SMALLINT, SIRKET_TIPI SMALLINT, "
           "AKTIF SMALLINT, VERIYOLU_KUL SMALLINT, VERIYOLU VARCHAR(100), RAPOR_DIZINI VARCHAR(100), "
           "SUBE_ORTAK_CARI SMALLINT, SUBE_ORTAK_DOVIZHR SMALLINT, OFFLINE_KULLAN SMALLINT, "
           "EFATURA_KULLAN SMALLINT, EARSIV_KULLAN SMALLINT, YNOKC_KULLAN SMALLINT, "
           "OTOMATIK_MAIL_GONDER SMALLINT, OTOMATIK_SMS_GONDER SMALLINT, MAIL_SUNUCUSU VARCHAR(50), "
           "MAIL_ADRESI VARCHAR(50), MAIL_KUL_ADI VARCHAR(50), MAIL_KUL_PAROLASI VARCHAR(25), "
           "MAIL_PORT SMALLINT, MAIL_SSL SMALLINT, MAIL_GORUNTUADI VARCHAR(60), "
           "EDEFTER_DBADMIN_ADISOYADI VARCHAR(41), EDEFTER_BASLANGIC_YIL SMALLINT, "
           "EDEFTER_BASLANGIC_AY SMALLINT, EDEFTER_KULLAN SMALLINT, EDEFTER_SUBEKODU VARCHAR(4), "
           "EDEFTER_SUBEADI VARCHAR(30), ULKESI VARCHAR(25), ADR_MAHALLE VARCHAR(30), ADR_KOY VARCHAR(30), "
           "ADR_BINA_ADI VARCHAR(30), ADR_BLOK_ADI VARCHAR(30), MERSIS_NO VARCHAR(16), "
           "EFATURA_UBL_KULLAN SMALLINT, EMUSTAHSIL_KULLAN SMALLINT, OTO_EFATURA_GONDERIMI SMALLINT, "
           "OTO_EIRSALIYE_GONDERIMI SMALLINT, NOTER_SMMM_USERNAME VARCHAR(20), NOTER_SMMM_PASSWORD VARCHAR(20), "
           "IVD_TCVKN VARCHAR(20), IVD_USERPASS VARCHAR(20), EDEFTER_SUBE_KULLAN SMALLINT, "
           "EDEFTER_BSL_TARIHI TIMESTAMP, EDEFTER_SON_MADDE_NO INTEGER, OZEL_MALIYIL_KULLAN INTEGER, "
           "MALIYIL_BSL_TARIHI TIMESTAMP, MALIYIL_BTS_TARIHI TIMESTAMP, TASFIYE_BSL_TARIHI TIMESTAMP, "
           "EIRSALIYE_KULLAN SMALLINT, EADISYON_KULLAN SMALLINT, OTO_EADISYON_GONDERIMI SMALLINT, "
           "BANKA_AKTIF SMALLINT)",
           "CREATE TABLE SIRKET_YIL (BLKODU BIGINT, BLMASKODU BIGINT, CALISMA_YILI INTEGER, "
           "DEVIR_TARIHI TIMESTAMP)",
           "CREATE TABLE SUBE (BLKODU BIGINT, BLSRKODU BIGINT, SUBE_KODU VARCHAR(30), SUBE_ADI VARCHAR(100), "
           "YETKILISI VARCHAR(50), KULLANICILAR BLOB SUB_TYPE TEXT, KULLANICILAR_OFFLINE BLOB SUB_TYPE TEXT, "
           "TERMINALLER BLOB SUB_TYPE TEXT, ADRESI VARCHAR(150), ILI VARCHAR(20), ILCESI VARCHAR(20), "
           "TEL1 VARCHAR(20), TEL2 VARCHAR(20), FAX VARCHAR(20), YNOKC_KULLAN SMALLINT, AKTIF SMALLINT, "
           "ULKESI VARCHAR(25))",
           "CREATE TABLE MUHASEBECI (BLKODU BIGINT, ADI_SOYADI VARCHAR(40), VERGI_NO VARCHAR(10), "
           "TC_KIMLIK_NO VARCHAR(11), EMAIL VARCHAR(100), TICARI_SICIL_NO VARCHAR(20), TELEFON VARCHAR(20), "
           "FAX VARCHAR(20), MUHASEBECI_TIPI SMALLINT, ADRESI VARCHAR(160), ADR_BINA_NO VARCHAR(10), "
           "ADR_KAPI_NO VARCHAR(10), ADR_CADDE VARCHAR(25), ADR_DIGER VARCHAR(120), ADR_ILI VARCHAR(20), "
           "POSTA_KODU VARCHAR(10), SOZLESME_TIPI VARCHAR(30), SOZLESME_TARIHI TIMESTAMP, "
           "SOZLESME_NO VARCHAR(20), UNVANI VARCHAR(200), SMM_APIKEY VARCHAR(40), SMM_APISECRET VARCHAR(40))",
       })
    ADb->ExecSQL(QString::fromUtf8(S));
}

// The register: three companies (ABC and XYZ in use, KAPALI not), the working years 2023
// and 2024 of ABC, 2024 of XYZ; user 7 (AHMET) in both branches of ABC and the one of XYZ,
// with the program right ZE_OTEL for all three and OTELPROGRAM for ABC only (XYZ has
// ESKIOTELPROGRAM, a right whose name ends in it: the company list's pattern takes it).
inline void SirketKaydiKur(TDkAdConnection *ADb) {
  // The company tables have to exist before the rows below are inserted.
  SirketTablolariKur(ADb);
  // Tables beside the companies: staff, rights per user and company, settings, and the message
  // queue with its generator. The queue gets no rows here, so a row found later came from the code
  // under test.
  for (const char *S : {
           "CREATE TABLE PERSONEL (BLKODU BIGINT, CEP_TEL VARCHAR(20))",
           "CREATE TABLE PERSONEL_YETKI (BLPERSONELKODU BIGINT, BLSIRKETKODU BIGINT, YETKILER BLOB SUB_TYPE TEXT, "
           "CALISMA_YILI_YETKISI VARCHAR(100))",
           "CREATE TABLE AYAR (BLKODU BIGINT, YETKI_BLOB BLOB SUB_TYPE TEXT, SMSLI_LOGIN SMALLINT, "
           "PAROLA_HATIRLAMAYA_IZIN_VER SMALLINT)",
           "CREATE TABLE MAILSMS_KUYRUK (BLKODU BIGINT, MODUL VARCHAR(20), KAYDEDEN VARCHAR(30), GONDERIM_TIPI "
           "SMALLINT, ALICI_ADRES VARCHAR(100), SABLON BLOB SUB_TYPE TEXT, KAYIT_TARIHI TIMESTAMP)",
           "CREATE GENERATOR MAILSMS_KUYRUK_GEN"})
    ADb->ExecSQL(QString::fromUtf8(S));
  // Years and branches point to their company by code: SIRKET_YIL rows 1 and 2 carry BLMASKODU 1,
  // so they belong to ABC. KAPALI has neither. The inserts without a column list depend on the
  // column order above: AYAR (1, '', 0, 1) means SMSLI_LOGIN 0 and PAROLA_HATIRLAMAYA_IZIN_VER 1.
  // Rights are one per line, each ended by CR LF, and branch users each end with "|".
  for (const char *S :
       {"INSERT INTO SIRKET (BLKODU, SIRKETKODU, KISA_ADI, TICARI_UNVANI, YETKILISI, AKTIF, MUH_TIPI, "
        "VERIYOLU_KUL, VERIYOLU, RAPOR_DIZINI, MUHASEBECI) "
        "VALUES (1, 'ABC', 'Abc Otel', 'ABC TURİZM A.Ş.', 'Ali', 1, 1, 0, '', '', '')",
        "INSERT INTO SIRKET (BLKODU, SIRKETKODU, KISA_ADI, TICARI_UNVANI, YETKILISI, AKTIF, MUH_TIPI, "
        "VERIYOLU_KUL, VERIYOLU, RAPOR_DIZINI, MUHASEBECI) "
        "VALUES (2, 'XYZ', 'Xyz Otel', 'XYZ KONAKLAMA', 'Veli', 1, 2, 0, '', '', '')",
        "INSERT INTO SIRKET (BLKODU, SIRKETKODU, KISA_ADI, TICARI_UNVANI, YETKILISI, AKTIF, MUH_TIPI, "
        "VERIYOLU_KUL, VERIYOLU, RAPOR_DIZINI, MUHASEBECI) "
        "VALUES (3, 'KAPALI', 'Eski Otel', 'ESKİ', 'Can', 0, 1, 0, '', '', '')",
        "INSERT INTO SIRKET_YIL (BLKODU, BLMASKODU, CALISMA_YILI, DEVIR_TARIHI) VALUES (1, 1, 2023, NULL)",
        "INSERT INTO SIRKET_YIL (BLKODU, BLMASKODU, CALISMA_YILI, DEVIR_TARIHI) VALUES (2, 1, 2024, NULL)",
        "INSERT INTO SIRKET_YIL (BLKODU, BLMASKODU, CALISMA_YILI, DEVIR_TARIHI) VALUES (3, 2, 2024, NULL)",
        "INSERT INTO SUBE (BLKODU, BLSRKODU, SUBE_KODU, SUBE_ADI, KULLANICILAR, KULLANICILAR_OFFLINE, AKTIF) "
        "VALUES (1, 1, '01', 'Merkez', 'AHMET|', '', 1)",
        "INSERT INTO SUBE (BLKODU, BLSRKODU, SUBE_KODU, SUBE_ADI, KULLANICILAR, KULLANICILAR_OFFLINE, AKTIF) "
        "VALUES (2, 1, '02', 'Sahil', 'AHMET|MEHMET|', '', 1)",
        "INSERT INTO SUBE (BLKODU, BLSRKODU, SUBE_KODU, SUBE_ADI, KULLANICILAR, KULLANICILAR_OFFLINE, AKTIF) "
        "VALUES (3, 2, '01', 'Tek', 'AHMET|', '', 1)",
        "INSERT INTO PERSONEL VALUES (7, '')",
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
  // The "^M" is a caret and a letter, not a control character, so the whole reply stays one line
  // for Yaz. In "0^MSERVER_USERNAME=" the M belongs to the separator and the name is
  // SERVER_USERNAME. The arguments go in unescaped, so none may contain "^M". The "%s" is sent as
  // it stands, as nothing is formatted here.
  return QStringLiteral("SERVER_DBTYPE=0^MSERVER_USERNAME=") + AUser + QStringLiteral("^MSERVER_PASSWORD=") +
         APassword + QStringLiteral("^MSERVER_DBPATH=") + ADbPath +
         QStringLiteral("^MSERVER_CHARSET=UTF8^MALIAS_SIRKET=SIRKETLER.FDB^MALIAS_OM=%sOTEL.FDB^M"
                        "SERVER_KULLANICIADI=Ahmet^MSERVER_KULLANICISOYADI=Yılmaz^MSERVER_PERSONELBLKODU=7^M"
                        "SERVER_USERS=AHMET|MEHMET^MKP_VERSION=9.02.13");
}

} // namespace ZsgTest
