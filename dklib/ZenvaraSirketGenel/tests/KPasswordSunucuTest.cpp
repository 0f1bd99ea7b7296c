// The program server and its clients on this machine: the TLS line protocol, the server's
// identity, the login replies, the text messages, the link notices, the HTTP update server
// and the client's signed update, and hostile peers: refused logins, idle connections, the
// delays of refused logins and a server under the usual descriptor limit. One server
// component and client components, each with its own settings folder, in this process (the
// descriptor limit's server in a child process). The server's clock is the test's own.
#include "KPasswordTestUtil.h"

#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"
#include "platform/rtl/ProgramFolder.h"
#include "testing/EventLoop.h"
#include "testing/FreePort.h"

#include "testing/ChildTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>


using namespace DkGenel;
using namespace KPasswordTestUtil;

namespace KPasswordSunucu {

const QString CYoneticiSifresi = QStringLiteral("Yon3tici'Sifre");
const QString CUygulamaSifresi = QStringLiteral("U7gulamaHesabininSifresi32Karakt");
const QString CHatali = QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!.");

QString Sifrele(const QString &AText) { return TUtils::MadSifrele(AText, TUtils::SocketPassword()); }
QString SifreCoz(const QByteArray &ALine) { return TUtils::MadSifreCoz(QString::fromLatin1(ALine.trimmed()), TUtils::SocketPassword()); }

// A client workstation: its own general component, login component and settings folder.
struct TIstemci {
  std::unique_ptr<TDkGenelCmp> G;
  std::unique_ptr<TDkKPassword> K;
  QStringList Gelen;    // text messages received
  QList<int> Durumlar;  // link states
};

// A TCP relay between a client and the server that records every byte both ways.
class TKayitRolesi {
public:
  explicit TKayitRolesi(quint16 AHedef) : FHedef(AHedef) {
    FDinleyici.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&FDinleyici, &QTcpServer::newConnection, &FDinleyici, [this] {
      while (QTcpSocket *A = FDinleyici.nextPendingConnection()) {
        auto *B = new QTcpSocket(A);
        B->connectToHost(QHostAddress::LocalHost, FHedef);
        QObject::connect(A, &QIODevice::readyRead, A, [this, A, B] {
          const QByteArray D = A->readAll();
          Kayit += D;
          if (B->state() == QAbstractSocket::ConnectedState)
            B->write(D);
          else
            Bekleyen[B] += D;
        });
        QObject::connect(B, &QAbstractSocket::connected, B, [this, B] { B->write(Bekleyen.take(B)); });
        QObject::connect(B, &QIODevice::readyRead, B, [this, A, B] {
          const QByteArray D = B->readAll();
          Kayit += D;
          A->write(D);
        });
        QObject::connect(B, &QAbstractSocket::disconnected, A, [A] { A->disconnectFromHost(); });
        QObject::connect(A, &QAbstractSocket::disconnected, A, [A] { A->deleteLater(); });
      }
    });
  }
  quint16 Port() const { return FDinleyici.serverPort(); }
  QByteArray Kayit;

private:
  QTcpServer FDinleyici;
  quint16 FHedef;
  QHash<QTcpSocket *, QByteArray> Bekleyen;
};

class KPasswordSunucuTest : public TLoginFixture {
protected:
  void SetUp() override {
    TLoginFixture::SetUp();
    // The server: a workstation in server mode on a database server, signed in as the
    // administrator; AHMET / "ahmet1" is staff key 7.
    K->IniFilePath = Testing::Home() + QStringLiteral("Sunucu/Settings/");
    K->ProgramSurumu = QStringLiteral("5.0");
    Genel->DBUserName = QStringLiteral("SYSDBA");
    Genel->DBPassword = CYoneticiSifresi;
    Genel->DBPath = Testing::Home() + QStringLiteral("Database_FB/");
    K->ConnectClientMesaj.Add(QStringLiteral("DatabaseType=0"));
    K->OnClientUserControlEvent = [this](const QString &U, const QString &P, QString &B, QString &Y) {
      ++KontrolSayisi;
      B = U == QLatin1String("AHMET") && TUtils::MD5(P) == TUtils::MD5(QStringLiteral("ahmet1")) ? QStringLiteral("7")
                                                                                                 : QStringLiteral("0");
      Y = QStringLiteral("REZEKLE");
    };
    K->OnTCPMessage = [this](const QString &M) { SunucuGelen << M; };
    K->SunucuSaati = [this] { return Zaman; };
    Port = QString::number(Testing::FreeTcpPort());
    GncPort = QString::number(Testing::FreeTcpPort());
  }
  void TearDown() override {
    Istemciler.clear();
    TLoginFixture::TearDown();
  }

  void UygulamaHesabiVer() {
    TMemIniFile Ini(K->IniFileName());
    QDir().mkpath(QFileInfo(K->IniFileName()).absolutePath());
    Ini.WriteString(QStringLiteral("FVasrasyilanAyar"), QStringLiteral("UYGULAMAHESABI"), K->KorumaliYaz(CUygulamaSifresi));
    Ini.UpdateFile();
  }

  void SunucuBaslat(const QString &AServerPort = QString()) {
    K->GelenAyarlarData.ServerCalisma = true;
    K->GelenAyarlarData.DBServer = QStringLiteral("127.0.0.1/3050");
    K->GelenAyarlarData.ServerPort = AServerPort.isEmpty() ? Port : AServerPort;
    K->GelenAyarlarData.GuncellemePortu = GncPort;
    K->ServerPasCloseKontrol();
  }

  TIstemci &Istemci(const QString &AAd) {
    auto I = std::make_unique<TIstemci>();
    I->G = std::make_unique<TDkGenelCmp>();
    I->K = std::make_unique<TDkKPassword>();
    I->K->SetName(QStringLiteral("DkKPassword1"));
    I->K->SetDkGenel(I->G.get());
    I->K->IniFilePath = Testing::Home() + AAd + QStringLiteral("/Settings/");
    I->K->ProgramSurumu = QStringLiteral("5.0");
    I->K->GelenAyarlarData.ServerCalisma = false;
    I->K->GelenAyarlarData.ServerIp = QStringLiteral("127.0.0.1");
    I->K->GelenAyarlarData.ServerPort = Port;
    TIstemci *P = I.get();
    I->K->OnTCPMessage = [P](const QString &M) { P->Gelen << M; };
    I->K->OnClientState = [P](int S) { P->Durumlar << S; };
    Istemciler.push_back(std::move(I));
    return *Istemciler.back();
  }

  // Connects and sends the login; a server not seen before is trusted when AGuven.
  static bool Giris(TIstemci &I, const QString &AUser, const QString &APassword, bool AGuven = true) {
    I.K->GelenAyarlarData.KullaniciAdi = AUser;
    I.K->GelenAyarlarData.KullaniciSifresi = APassword;
    I.K->ServerGelenMesaj.Clear();
    I.K->ClientConnect();
    if (!Testing::WaitFor([&] { return I.K->DataOK; }, 15000))
      return false;
    if (I.K->SunucuKimlikDurumu() == TDkKPassword::skdBilinmiyor && AGuven) {
      I.K->SunucuyaGuven();
      if (!Testing::WaitFor([&] { return I.K->DataOK; }, 15000))
        return false;
    }
    return I.K->ServerGelenMesaj.Count() > 0;
  }
  static QString Deger(TIstemci &I, const char *AName) { return I.K->ServerGelenMesaj.Values(QString::fromLatin1(AName)); }

  QString Port, GncPort;
  // The server's clock (milliseconds).
  qint64 Zaman = 0;
  int KontrolSayisi = 0;
  QStringList SunucuGelen;
  std::vector<std::unique_ptr<TIstemci>> Istemciler;
};

} // namespace KPasswordSunucu

using namespace KPasswordSunucu;

// Staff get the application account and their key; the administrator only the
// confirmation of his password; refusals carry nothing.
TEST_F(KPasswordSunucuTest, TheLoginRepliesOfStaffAndTheAdministrator) {
  UygulamaHesabiVer();
  SunucuBaslat();
  ASSERT_TRUE(K->ServerDinliyor());
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  struct TCase {
    const char *User, *Password;
    const char *ServerUser, *ServerPassword, *Key, *Error;
  };
  const QString Uyg = CUygulamaSifresi;
  const TCase Cases[] = {
      {"AHMET", "ahmet1", "MISAFIRA_APP", "U7gulamaHesabininSifresi32Karakt", "7", ""},
      {"SYSDBA", "Yon3tici'Sifre", "SYSDBA", "", "", ""},
      {"AHMET", "Ahmet1", "", "", "", "Hatalı Kullanıcı Adı veya Parolası!."},
      {"NOBODY", "ahmet1", "", "", "", "Hatalı Kullanıcı Adı veya Parolası!."},
      {"sysdba", "wrong", "", "", "", "Hatalı Kullanıcı Adı veya Parolası!."},
  };
  for (const TCase &C : Cases) {
    // Past the delay the refusal before sets for the next login of this address.
    Zaman += 30000;
    const QString U = QString::fromUtf8(C.User);
    ASSERT_TRUE(Giris(I, U, QString::fromUtf8(C.Password))) << C.User;
    EXPECT_EQ(Deger(I, "USERNAME"), U);
    EXPECT_EQ(Deger(I, "SERVER_USERNAME"), QString::fromUtf8(C.ServerUser)) << C.User << C.Password;
    EXPECT_EQ(Deger(I, "SERVER_PASSWORD"), QString::fromUtf8(C.ServerPassword)) << C.User << C.Password;
    EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QString::fromUtf8(C.Key)) << C.User << C.Password;
    EXPECT_EQ(Deger(I, "SERVER_ERROR"), QString::fromUtf8(C.Error)) << C.User << C.Password;
    EXPECT_EQ(Deger(I, "SERVER_DBPATH"), Genel->DBPath);
    EXPECT_EQ(Deger(I, "SERVER_SURUM"), QStringLiteral("5.0"));
    EXPECT_EQ(Deger(I, "ISSETUPEXISTS"), QStringLiteral("0"));
    EXPECT_EQ(Deger(I, "DatabaseType"), QStringLiteral("0"));
    EXPECT_EQ(Deger(I, "YETKILER"), QString::fromUtf8(C.Key).isEmpty() ? QString() : QStringLiteral("REZEKLE"));
  }
  EXPECT_EQ(K->GelenMesajStr.Values(QStringLiteral("PROGRAM")), Application->Title());
  EXPECT_EQ(K->GelenMesajStr.Values(QStringLiteral("PRGKODU")), QStringLiteral("MISAFIRA"));
  // The server asked the host for staff only.
  EXPECT_EQ(KontrolSayisi, 3);
}

// Without the application account (the server never signed in as the administrator)
// staff are refused; a server workstation without a database server does not listen.
TEST_F(KPasswordSunucuTest, StaffNeedTheApplicationAccountAndAServerNeedsADatabaseServer) {
  K->GelenAyarlarData.ServerCalisma = true;
  K->GelenAyarlarData.ServerPort = Port;
  K->ServerPasCloseKontrol();
  EXPECT_FALSE(K->ServerDinliyor());
  SunucuBaslat();
  ASSERT_TRUE(K->ServerDinliyor());
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_ERROR"), QStringLiteral("Program sunucusu yönetici hesabıyla oturum açmamış."));
  EXPECT_EQ(Deger(I, "SERVER_USERNAME"), QString());
  EXPECT_EQ(Deger(I, "SERVER_PASSWORD"), QString());
}

// The first connection waits for the user's trust and sends no login before; after the
// server made a new certificate the client refuses it and sends nothing.
TEST_F(KPasswordSunucuTest, TheServersIdentityIsPinnedAtTheFirstConnection) {
  UygulamaHesabiVer();
  SunucuBaslat();
  const QString Izi = K->SunucuParmakIzi();
  ASSERT_EQ(Izi.size(), 95);
  EXPECT_EQ(QFileInfo(K->SunucuDizini() + QStringLiteral("sunucu.key")).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  ASSERT_FALSE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), false));
  EXPECT_EQ(I.K->SunucuKimlikDurumu(), TDkKPassword::skdBilinmiyor);
  EXPECT_EQ(I.K->BekleyenParmakIzi(), Izi);
  EXPECT_EQ(K->GelenMesajStr.Count(), 0);
  EXPECT_EQ(I.K->KayitliParmakIzi(), QString());
  // Trusted: pinned, and the next connection goes on by itself.
  I.K->SunucuyaGuven();
  ASSERT_TRUE(Testing::WaitFor([&] { return I.K->DataOK; }, 15000));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
  EXPECT_EQ(I.K->KayitliParmakIzi(), Izi);
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), false));
  EXPECT_EQ(I.K->SunucuKimlikDurumu(), TDkKPassword::skdTamam);
  // A new certificate.
  K->GelenAyarlarData.ServerCalisma = false;
  K->ServerPasCloseKontrol();
  ASSERT_TRUE(QDir(K->SunucuDizini()).removeRecursively());
  SunucuBaslat();
  ASSERT_NE(K->SunucuParmakIzi(), Izi);
  K->GelenMesajStr.Clear();
  EXPECT_FALSE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(I.K->SunucuKimlikDurumu(), TDkKPassword::skdDegisti);
  EXPECT_EQ(K->GelenMesajStr.Count(), 0);
  EXPECT_EQ(I.K->KayitliParmakIzi(), Izi);
}

// Every byte between client and server is recorded: no password of any kind and no
// "USERNAME=" shows, also after Base64 decoding. A client without TLS gets nothing.
TEST_F(KPasswordSunucuTest, NothingCrossesTheLineInClear) {
  UygulamaHesabiVer();
  SunucuBaslat();
  TKayitRolesi Role(Port.toUShort());
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  I.K->GelenAyarlarData.ServerPort = QString::number(Role.Port());
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PASSWORD"), CUygulamaSifresi);
  I.K->SendMessage(I.K->DuyuruMetni(QStringLiteral("LOGIN")));
  ASSERT_TRUE(Testing::WaitFor([&] { return !SunucuGelen.isEmpty(); }, 5000));
  ASSERT_TRUE(Giris(I, QStringLiteral("SYSDBA"), CYoneticiSifresi));
  ASSERT_TRUE(Giris(I, QStringLiteral("SYSDBA"), QStringLiteral("wrong")));
  ASSERT_GT(Role.Kayit.size(), 1000);
  const QByteArray Cozulmus = QByteArray::fromBase64(Role.Kayit);
  for (const QByteArray &Metin : {Role.Kayit, Cozulmus})
    for (const QString &Gizli : {QStringLiteral("ahmet1"), CYoneticiSifresi, CUygulamaSifresi, QStringLiteral("USERNAME="),
                                 QStringLiteral("wrong")}) {
      EXPECT_FALSE(Metin.contains(Gizli.toUtf8())) << Gizli.toStdString();
      EXPECT_FALSE(Metin.contains(Gizli.toLatin1())) << Gizli.toStdString();
    }
  // The relayed announcement has no account in it.
  EXPECT_FALSE(SunucuGelen.join(QString()).contains(QStringLiteral("SERVER_PASSWORD")));
  EXPECT_TRUE(SunucuGelen.join(QString()).startsWith(QStringLiteral("ID=LOGIN")));
  // Plain TCP: the server closes without a word.
  QTcpSocket Duz;
  Duz.connectToHost(QHostAddress::LocalHost, Port.toUShort());
  ASSERT_TRUE(Duz.waitForConnected(5000));
  QByteArray Gelen;
  QObject::connect(&Duz, &QIODevice::readyRead, &Duz, [&] { Gelen += Duz.readAll(); });
  Duz.write(Sifrele(QStringLiteral("PROGRAM=Misafira^MPRGKODU=MISAFIRA^MUSERNAME=AHMET^MPASSWORD=ahmet1")).toLatin1() +
            "\r\n");
  ASSERT_TRUE(Testing::WaitFor([&] { return Duz.state() == QAbstractSocket::UnconnectedState; }, 15000));
  EXPECT_FALSE(SifreCoz(Gelen).contains(QStringLiteral("SERVER_")));
  EXPECT_FALSE(Gelen.contains("SERVER_"));
}

// Text messages: from a signed-in client to the others and the server, never back to
// its sender; a connection not signed in neither receives nor sends them; a relayed
// announcement loses the account and the rights.
TEST_F(KPasswordSunucuTest, TextMessagesGoBetweenSignedInClientsOnly) {
  UygulamaHesabiVer();
  SunucuBaslat();
  TIstemci &A = Istemci(QStringLiteral("a"));
  TIstemci &B = Istemci(QStringLiteral("b"));
  TIstemci &C = Istemci(QStringLiteral("c"));
  ASSERT_TRUE(Giris(A, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  ASSERT_TRUE(Giris(B, QStringLiteral("SYSDBA"), CYoneticiSifresi));
  ASSERT_TRUE(Giris(C, QStringLiteral("AHMET"), QStringLiteral("yanlis")));
  ASSERT_EQ(Deger(C, "SERVER_ERROR"), CHatali);
  A.K->SendMessage(QStringLiteral("x"));
  ASSERT_TRUE(Testing::WaitFor([&] { return B.Gelen.contains(QStringLiteral("x")) && SunucuGelen.contains("x"); }, 5000));
  C.K->SendMessage(QStringLiteral("y"));
  A.K->SendMessage(QStringLiteral("ID=LOGIN\r\nUSERNAME=AHMET\r\nSERVER_USERNAME=MISAFIRA_APP\r\nSERVER_PASSWORD=p\r\n"
                                  "YETKILER=REZEKLE\r\nSERVER_DBPATH=/d/"));
  ASSERT_TRUE(Testing::WaitFor([&] { return B.Gelen.size() == 2; }, 5000));
  EXPECT_EQ(B.Gelen[1], QStringLiteral("ID=LOGIN\r\nUSERNAME=AHMET\r\nSERVER_DBPATH=/d/"));
  // The server's own text reaches every signed-in client; the restore notice of a client
  // is not passed on.
  B.K->SendMessage(QStringLiteral("#02"));
  K->SendMessage(QStringLiteral("son"));
  ASSERT_TRUE(Testing::WaitFor([&] { return A.Gelen.contains(QStringLiteral("son")) && B.Gelen.contains("son"); }, 5000));
  EXPECT_EQ(A.Gelen, QStringList{QStringLiteral("son")});
  EXPECT_EQ(B.Gelen.size(), 3);
  EXPECT_TRUE(C.Gelen.isEmpty());
  EXPECT_FALSE(SunucuGelen.contains(QStringLiteral("y")));
  ASSERT_TRUE(Testing::WaitFor([&] { return SunucuGelen.contains(QStringLiteral("#02")); }, 5000));
}

// Lines are read as lines: a stray text gets no reply, two requests in one segment get
// two replies, a request split over two segments one.
TEST_F(KPasswordSunucuTest, RequestsAreReadLineByLine) {
  UygulamaHesabiVer();
  SunucuBaslat();
  QSslSocket S;
  QSslConfiguration Ayar = S.sslConfiguration();
  Ayar.setPeerVerifyMode(QSslSocket::VerifyNone);
  S.setSslConfiguration(Ayar);
  QList<QByteArray> Satirlar;
  QByteArray Tampon;
  QObject::connect(&S, &QIODevice::readyRead, &S, [&] {
    Tampon += S.readAll();
    int N;
    while ((N = int(Tampon.indexOf('\n'))) >= 0) {
      Satirlar << Tampon.left(N);
      Tampon.remove(0, N + 1);
    }
  });
  S.connectToHostEncrypted(QStringLiteral("127.0.0.1"), Port.toUShort());
  ASSERT_TRUE(Testing::WaitFor([&] { return S.isEncrypted(); }, 15000));
  const QByteArray Istek =
      Sifrele(QStringLiteral("PROGRAM=Misafira^MPRGKODU=MISAFIRA^MUSERNAME=AHMET^MPASSWORD=ahmet1")).toLatin1() + "\r\n";
  S.write(Sifrele(QStringLiteral("merhaba")).toLatin1() + "\r\n" + Istek + Istek);
  ASSERT_TRUE(Testing::WaitFor([&] { return Satirlar.size() == 2; }, 5000));
  S.write(Istek.left(20));
  S.flush();
  Testing::WaitFor([&] { return S.bytesToWrite() == 0; }, 2000);
  Testing::Settle();
  S.write(Istek.mid(20));
  ASSERT_TRUE(Testing::WaitFor([&] { return Satirlar.size() == 3; }, 5000));
  for (const QByteArray &L : Satirlar)
    EXPECT_TRUE(SifreCoz(L).contains(QStringLiteral("SERVER_PERSONELBLKODU=7")));
  // Nothing more came for the stray text.
  K->SendMessage(QStringLiteral("son"));
  ASSERT_TRUE(Testing::WaitFor([&] { return Satirlar.size() == 4; }, 5000));
  EXPECT_EQ(SifreCoz(Satirlar[3]), QStringLiteral("#MSG|son"));
}

// A port in use is reported and no HTTP server starts; a host with "/" and more connects
// to the address alone.
TEST_F(KPasswordSunucuTest, APortInUseAndAHostWithASlash) {
  QTcpServer Dolu;
  ASSERT_TRUE(Dolu.listen(QHostAddress::AnyIPv4, 0));
  EXPECT_THROW(SunucuBaslat(QString::number(Dolu.serverPort())), EAbort);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Port çakışması tespit edildi.\r\nLütfen port ayarlarınızı kontrol ediniz.")});
  EXPECT_FALSE(K->ServerDinliyor());
  QTcpSocket Http;
  Http.connectToHost(QHostAddress::LocalHost, GncPort.toUShort());
  EXPECT_FALSE(Http.waitForConnected(2000));
  UygulamaHesabiVer();
  SunucuBaslat();
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  I.K->GelenAyarlarData.ServerIp = QStringLiteral("127.0.0.1/xyz");
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
}

// The link's notices: a drop is reported once, the reconnect timer brings the link back
// (signed in again, so text messages flow) and reports it.
TEST_F(KPasswordSunucuTest, ADroppedLinkIsReportedOnceAndItsReturn) {
  UygulamaHesabiVer();
  SunucuBaslat();
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  I.K->YenidenBaglanmaSuresi = 50;
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  const QString Surum = Deger(I, "SERVER_SURUM");
  K->GelenAyarlarData.ServerCalisma = false;
  K->ServerPasCloseKontrol();
  ASSERT_TRUE(Testing::WaitFor([&] { return !I.Durumlar.isEmpty(); }, 5000));
  // Several ticks without a server.
  int Deneme = 0;
  Testing::WaitFor([&] { return ++Deneme > 400; }, 1000);
  EXPECT_EQ(I.Durumlar, QList<int>{8});
  SunucuBaslat();
  ASSERT_TRUE(Testing::WaitFor([&] { return I.Durumlar.size() == 2; }, 15000));
  EXPECT_EQ(I.Durumlar, (QList<int>{8, 3}));
  K->SendMessage(QStringLiteral("geri"));
  ASSERT_TRUE(Testing::WaitFor([&] { return I.Gelen.contains(QStringLiteral("geri")); }, 5000));
  EXPECT_EQ(Deger(I, "SERVER_SURUM"), Surum);
}

// A reconnect whose login the server now refuses (the staff member's password changed
// meanwhile) ends the reconnecting: no notice that the link is back, no further logins.
TEST_F(KPasswordSunucuTest, AReconnectThatIsRefusedEndsTheReconnecting) {
  UygulamaHesabiVer();
  SunucuBaslat();
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  I.K->YenidenBaglanmaSuresi = 50;
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  K->GelenAyarlarData.ServerCalisma = false;
  K->ServerPasCloseKontrol();
  ASSERT_TRUE(Testing::WaitFor([&] { return !I.Durumlar.isEmpty(); }, 5000));
  K->OnClientUserControlEvent = [this](const QString &, const QString &, QString &B, QString &) {
    ++KontrolSayisi;
    B = QStringLiteral("0");
  };
  KontrolSayisi = 0;
  SunucuBaslat();
  ASSERT_TRUE(Testing::WaitFor([&] { return KontrolSayisi > 0; }, 15000));
  ASSERT_TRUE(Testing::WaitFor([&] { return I.K->ClientSocket()->state() == QAbstractSocket::UnconnectedState; }, 5000));
  // Ten reconnect periods later.
  Testing::WaitFor([] { return false; }, 10 * 50);
  EXPECT_EQ(KontrolSayisi, 1);
  EXPECT_EQ(I.Durumlar, QList<int>{8});
}

// The HTTP update server serves the offered setup and its signature, nothing else.
TEST_F(KPasswordSunucuTest, TheUpdateServerServesOnlyTheSetupAndItsSignature) {
  K->ProgramAyarlari.SetupName = QStringLiteral("MisafiraSetup");
  QDir().mkpath(ProgramFolder() + QStringLiteral("Setup"));
  QDir().mkpath(ProgramFolder() + QStringLiteral("Settings/Ini"));
  auto Yaz = [](const QString &AFile, const QByteArray &AData) {
    QFile F(AFile);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(AData);
  };
  Yaz(K->SetupDosyasi(), "SETUP-BYTES");
  Yaz(K->SetupDosyasi() + QStringLiteral(".sig"), "SIG");
  Yaz(ProgramFolder() + QStringLiteral("Settings/Ini/ayar.ini"), "[x]\r\n");
  SunucuBaslat();
  auto Al = [&](const QByteArray &AYol) {
    QTcpSocket S;
    S.connectToHost(QHostAddress::LocalHost, GncPort.toUShort());
    if (!S.waitForConnected(5000))
      return QByteArray("baglanamadi");
    QByteArray Cevap;
    QObject::connect(&S, &QIODevice::readyRead, &S, [&] { Cevap += S.readAll(); });
    S.write("GET " + AYol + " HTTP/1.0\r\nHost: x\r\n\r\n");
    Testing::WaitFor([&] { return S.state() == QAbstractSocket::UnconnectedState; }, 5000);
    return Cevap;
  };
  EXPECT_TRUE(Al("/Setup/MisafiraSetup").endsWith("\r\n\r\nSETUP-BYTES"));
  EXPECT_TRUE(Al("/Setup/MisafiraSetup").startsWith("HTTP/1.0 200"));
  EXPECT_TRUE(Al("/Setup/MisafiraSetup.sig").endsWith("\r\n\r\nSIG"));
  for (const char *Yol : {"/setupx", "/Setup/../Database_FB/MISAFIRA.FDB", "/x/SETUP/../../Settings/Ini/ayar.ini",
                          "/SETUP/MisafiraSetup", "/Setup/MisafiraSetup/"})
    EXPECT_TRUE(Al(Yol).startsWith("HTTP/1.0 404")) << Yol;
}

// A setup download goes on as long as the desk takes it, past the time a request must come
// in; one the desk stops taking is closed once it has not moved for that time.
TEST_F(KPasswordSunucuTest, ADownloadGoesOnWhileTheDeskTakesItAndAStalledOneIsClosed) {
  K->ProgramAyarlari.SetupName = QStringLiteral("MisafiraSetup");
  QDir().mkpath(ProgramFolder() + QStringLiteral("Setup"));
  const QByteArray Setup(48 * 1024 * 1024, 's');
  {
    QFile F(K->SetupDosyasi());
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Setup);
  }
  SunucuBaslat();
  // An idle line connection shows, when it is closed, that the server has looked at its
  // time limits since the clock moved.
  auto ZamanIlerle = [&](qint64 AMs) {
    QTcpSocket Bos;
    Bos.connectToHost(QHostAddress::LocalHost, Port.toUShort());
    EXPECT_TRUE(Testing::WaitFor([&] { return K->SunucuBaglantiSayisi() >= 2; }, 5000));
    Zaman += AMs;
    EXPECT_TRUE(Testing::WaitFor([&] { return Bos.state() == QAbstractSocket::UnconnectedState; }, 5000));
  };
  auto Indir = [&](QTcpSocket &S) {
    // The desk's side takes no more than it reads.
    S.setReadBufferSize(64 * 1024);
    S.connectToHost(QHostAddress::LocalHost, GncPort.toUShort());
    EXPECT_TRUE(S.waitForConnected(5000));
    S.write("GET /Setup/MisafiraSetup HTTP/1.0\r\nHost: x\r\n\r\n");
  };
  auto Oku = [](QTcpSocket &S, QByteArray &AGelen, qint64 AKadar) {
    return Testing::WaitFor(
        [&] {
          AGelen += S.readAll();
          return AGelen.size() >= AKadar || S.state() == QAbstractSocket::UnconnectedState;
        },
        30000);
  };
  QTcpSocket A;
  QByteArray Gelen;
  Indir(A);
  ASSERT_TRUE(Oku(A, Gelen, 8 * 1024 * 1024));
  ZamanIlerle(9000);
  ASSERT_TRUE(Oku(A, Gelen, 24 * 1024 * 1024));
  ZamanIlerle(9000);
  ASSERT_TRUE(Oku(A, Gelen, Setup.size() + 1000));
  EXPECT_TRUE(Gelen.startsWith("HTTP/1.0 200"));
  EXPECT_TRUE(Gelen.mid(Gelen.indexOf("\r\n\r\n") + 4) == Setup);
  // The desk that stops taking it.
  QTcpSocket B;
  QByteArray Durdu;
  Indir(B);
  ASSERT_TRUE(Oku(B, Durdu, 1024 * 1024));
  // The download stands still once the system's buffers between the two are full; what
  // still drains into them after a move of the clock is progress at the new time, so the
  // clock is moved on past the limit again until the server has closed it.
  bool Kapandi = false;
  for (int N = 0; N < 5 && !Kapandi; ++N) {
    Zaman += 11000;
    Kapandi = Testing::WaitFor([&] { return K->SunucuBaglantiSayisi() == 0; }, 3000);
  }
  ASSERT_TRUE(Kapandi);
  Oku(B, Durdu, Setup.size() + 1000);
  EXPECT_LT(Durdu.size(), Setup.size());
}

// ---------------------------------------------------------------------------------------
// Hostile peers on loopback. The program server sees the attacker at 127.0.0.2 and the
// hotel's desks at 127.0.0.1 (every 127.x address is this machine). The server's clock is
// the test's: it moves only when the test moves it.

namespace KPasswordSunucu {

const QHostAddress CSaldirgan(QStringLiteral("127.0.0.2"));

// The server's answer to a login it did not check.
QString MesgulMetni(int ASaniye) {
  return QStringLiteral("Program sunucusu bu adresten gelen hatalı girişleri geri çevirmekle meşgul. Lütfen %1 saniye "
                        "sonra tekrar deneyiniz.")
      .arg(ASaniye);
}

// A peer of its own making: a TCP connection from a chosen address, TLS when asked,
// every line it receives with the server's time it came at and whether the server closed
// it.
class THamIstemci {
public:
  THamIstemci(const qint64 &ASaat, const QHostAddress &AAdres) : FSaat(ASaat) {
    QSslConfiguration C = S.sslConfiguration();
    C.setPeerVerifyMode(QSslSocket::VerifyNone);
    C.setCaCertificates({});
    S.setSslConfiguration(C);
    Baglandi = S.bind(AAdres, 0);
    QObject::connect(&S, &QIODevice::readyRead, &S, [this] {
      FTampon += S.readAll();
      for (int N; (N = int(FTampon.indexOf('\n'))) >= 0; FTampon.remove(0, N + 1)) {
        Satirlar << SifreCoz(FTampon.left(N));
        Zamanlar << FSaat;
      }
    });
    QObject::connect(&S, &QAbstractSocket::disconnected, &S, [this] { Kapandi = true; });
    QObject::connect(&S, &QSslSocket::encrypted, &S, [this] {
      if (!FIstek.isEmpty())
        Gonder(FIstek);
    });
  }
  void Tls(quint16 APort) { S.connectToHostEncrypted(QStringLiteral("127.0.0.1"), APort); }
  void Duz(quint16 APort) { S.connectToHost(QHostAddress::LocalHost, APort); }
  void Gonder(const QString &AMetin) { S.write(Sifrele(AMetin).toLatin1() + "\r\n"); }
  // TLS, and the login request as soon as the handshake has ended.
  void Giris(quint16 APort, const QString &AIstek) {
    FIstek = AIstek;
    Tls(APort);
  }
  // The deciphered reply's value.
  QString Deger(const char *AName) const {
    TStringList L;
    L.SetText(Satirlar.value(0).replace(QStringLiteral("^M"), QStringLiteral("\r\n")));
    return L.Values(QString::fromLatin1(AName));
  }

  QSslSocket S;
  bool Baglandi = false;
  QStringList Satirlar;
  QList<qint64> Zamanlar;
  bool Kapandi = false;

private:
  const qint64 &FSaat;
  QByteArray FTampon;
  QString FIstek;
};

QString Istek(const QString &AUser, const QString &APassword) {
  return QStringLiteral("PROGRAM=Misafira^MPRGKODU=MISAFIRA^MUSERNAME=%1^MPASSWORD=%2").arg(AUser, APassword);
}

// Peers of the test's own making.
class KPasswordSaldiriTemeli : public KPasswordSunucuTest {
protected:
  THamIstemci &Ham(const QHostAddress &AAdres = CSaldirgan) {
    Hamlar.push_back(std::make_unique<THamIstemci>(Zaman, AAdres));
    EXPECT_TRUE(Hamlar.back()->Baglandi) << "no socket can be bound to " << AAdres.toString().toStdString();
    return *Hamlar.back();
  }
  // A login from AAdres over a connection of its own, waited for until the server closed
  // it or accepted it.
  THamIstemci &Dene(const QHostAddress &AAdres, const QString &AUser, const QString &APassword) {
    THamIstemci &H = Ham(AAdres);
    H.Giris(P(), Istek(AUser, APassword));
    EXPECT_TRUE(Testing::WaitFor([&] { return H.Kapandi || !H.Satirlar.isEmpty(); }, 15000));
    return H;
  }
  // The reply says that the server is busy with the address: the login was not checked.
  static bool Mesgul(THamIstemci &H) { return H.Deger("SERVER_BEKLE") == QLatin1String("1"); }
  quint16 P() const { return Port.toUShort(); }
  bool HepsiBitti() {
    return std::all_of(Hamlar.begin(), Hamlar.end(), [](const auto &H) { return H->Kapandi; });
  }

  std::vector<std::unique_ptr<THamIstemci>> Hamlar;
};

// The program server in this process, signed in as the administrator.
class KPasswordSaldiriTest : public KPasswordSaldiriTemeli {
protected:
  void SetUp() override {
    KPasswordSaldiriTemeli::SetUp();
    UygulamaHesabiVer();
    SunucuBaslat();
    ASSERT_TRUE(K->ServerDinliyor());
  }
};

// The refused login gets its reply and the connection is closed at once, with no time of
// the server's passing; a second request on it gets nothing. A client whose login was
// refused does not take the close for a dropped link; its next login at once is told that
// the server is busy with its address, and a second later it signs in.
TEST_F(KPasswordSaldiriTest, ARefusedConnectionGetsItsRefusalAndIsClosed) {
  THamIstemci &H = Ham();
  H.Tls(P());
  ASSERT_TRUE(Testing::WaitFor([&] { return H.S.isEncrypted(); }, 15000));
  H.Gonder(Istek(QStringLiteral("SYSDBA"), QStringLiteral("yanlis")) + QStringLiteral("\r\n") +
           Sifrele(Istek(QStringLiteral("SYSDBA"), CYoneticiSifresi)));
  ASSERT_TRUE(Testing::WaitFor([&] { return H.Kapandi; }, 15000));
  ASSERT_EQ(H.Satirlar.size(), 1);
  EXPECT_TRUE(H.Satirlar[0].contains(QStringLiteral("SERVER_ERROR=") + CHatali));
  EXPECT_EQ(K->SunucuBaglantiSayisi(), 0);

  TIstemci &I = Istemci(QStringLiteral("istemci"));
  I.K->YenidenBaglanmaSuresi = 50;
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("yanlis")));
  EXPECT_EQ(Deger(I, "SERVER_ERROR"), CHatali);
  ASSERT_TRUE(Testing::WaitFor([&] { return I.K->ClientSocket()->state() == QAbstractSocket::UnconnectedState; }, 5000));
  // Ten reconnect periods later: no notice, no new connection.
  const int Istekler = KontrolSayisi;
  Testing::WaitFor([] { return false; }, 10 * 50);
  EXPECT_TRUE(I.Durumlar.isEmpty());
  EXPECT_EQ(KontrolSayisi, Istekler);
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_ERROR"), MesgulMetni(1));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QString());
  EXPECT_EQ(Deger(I, "SERVER_PASSWORD"), QString());
  EXPECT_EQ(KontrolSayisi, Istekler);
  Zaman += 1000;
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
}

// Idle connections of the attacker and of a desk's own address, plain and TLS ones that
// send no login, keep no desk out: the newest connection of an address takes the place of
// its oldest one that has not signed in, so that the server holds at most 8 of them per
// address; the handshake time and the login request's time close the rest.
TEST_F(KPasswordSaldiriTest, ADeskSignsInWhileIdleConnectionsAreOpen) {
  // The desk trusts the server first.
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  for (int N = 0; N < 200; ++N)
    Ham().Duz(P());
  for (int N = 0; N < 12; ++N) {
    THamIstemci &H = Ham(QHostAddress::LocalHost);
    N % 2 ? H.Duz(P()) : H.Tls(P());
  }
  auto Beklenen = [&](size_t AKapali) {
    return size_t(std::count_if(Hamlar.begin(), Hamlar.end(), [](const auto &H) { return H->Kapandi; })) >= AKapali;
  };
  // 192 + 4 closed once the newer ones came, 8 + 8 held.
  ASSERT_TRUE(Testing::WaitFor([&] { return Beklenen(196) && K->SunucuBaglantiSayisi() <= 17; }, 15000))
      << K->SunucuBaglantiSayisi();
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
  EXPECT_LE(K->SunucuBaglantiSayisi(), 17);
  // Handshakes that have not ended in 3 s, and connections without a login request 10 s
  // after theirs, are closed: the desk's signed-in link stays.
  Zaman += 3000;
  ASSERT_TRUE(Testing::WaitFor([&] { return std::all_of(Hamlar.begin(), Hamlar.begin() + 200, [](const auto &H) { return H->Kapandi; }); }, 5000));
  Zaman += 10000;
  ASSERT_TRUE(Testing::WaitFor([&] { return HepsiBitti(); }, 5000));
  ASSERT_TRUE(Testing::WaitFor([&] { return K->SunucuBaglantiSayisi() == 1; }, 5000));
  K->SendMessage(QStringLiteral("hala"));
  ASSERT_TRUE(Testing::WaitFor([&] { return I.Gelen.contains(QStringLiteral("hala")); }, 5000));
}

// 200 bad clients at the attacker's address for a minute of the server's clock, each
// trying every 5 s: each second 36 of them open a connection and send nothing, and 4 send
// a wrong login. The desk at 127.0.0.1 signs in every second of it; the attacker has one password
// checked each time the delay of his refusals runs out; the desk at the attacker's address
// reads that the server is busy with its address and signs in within 40 s of the end.
TEST_F(KPasswordSaldiriTest, AMinuteOfTwoHundredAttackersKeepsNoDeskOutLongerThanTheAttack) {
  QStringList Kontrol;
  K->OnClientUserControlEvent = [&](const QString &U, const QString &Pw, QString &B, QString &) {
    Kontrol << U;
    B = U == QLatin1String("AHMET") && Pw == QLatin1String("ahmet1") ? QStringLiteral("7") : QStringLiteral("0");
  };
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  int MesgulSayisi = 0, Hatali = 0;
  for (int Saniye = 0; Saniye < 60; ++Saniye, Zaman += 1000) {
    const long Ilk = long(Hamlar.size());
    for (int N = 0; N < 36; ++N)
      Ham().Duz(P());
    // The idle ones are taken (the newest of them held) before the logins come.
    ASSERT_TRUE(Testing::WaitFor(
        [&] {
          return std::all_of(Hamlar.begin() + Ilk, Hamlar.end(), [](const auto &H) {
            return H->Kapandi || H->S.state() == QAbstractSocket::ConnectedState;
          });
        },
        30000))
        << Saniye;
    const long Girisler = long(Hamlar.size());
    for (int N = 0; N < 4; ++N)
      Ham().Giris(P(), Istek(QStringLiteral("SALDIRGAN"), QStringLiteral("tahmin%1").arg(Saniye * 4 + N)));
    ASSERT_TRUE(Testing::WaitFor(
        [&] { return std::all_of(Hamlar.begin() + Girisler, Hamlar.end(), [](const auto &H) { return H->Kapandi; }); },
        30000))
        << Saniye;
    ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1"))) << Saniye;
    ASSERT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7")) << Saniye;
    EXPECT_LE(K->SunucuBaglantiSayisi(), 8 + 2) << Saniye;
    for (auto It = Hamlar.begin() + Girisler; It != Hamlar.end(); ++It) {
      const QString Hata = (*It)->Deger("SERVER_ERROR");
      MesgulSayisi += Mesgul(**It);
      Hatali += Hata == CHatali;
      EXPECT_EQ((*It)->Deger("SERVER_PASSWORD"), QString());
    }
    // What the attacker left open this second the next second's connections close.
    Hamlar.erase(Hamlar.begin(), Hamlar.begin() + Ilk);
  }
  // One password checked each time the delay ran out: at 0, 1, 3, 6, 10, 15, 21, 28, 36,
  // 45 and 55 s; every other login was answered busy unchecked.
  EXPECT_EQ(Kontrol.count(QStringLiteral("SALDIRGAN")), 11);
  EXPECT_EQ(Hatali, 11);
  EXPECT_GT(MesgulSayisi, 200);
  const qint64 Bitis = Zaman;
  Hamlar.clear();
  // The desk at the attacker's address, once the attack has ended: told how long to wait,
  // and in after that many seconds.
  THamIstemci &Ilk = Dene(CSaldirgan, QStringLiteral("AHMET"), QStringLiteral("ahmet1"));
  ASSERT_TRUE(Mesgul(Ilk));
  const QString Hata = Ilk.Deger("SERVER_ERROR");
  int Saniye = 0;
  for (; Saniye <= 40 && Hata != MesgulMetni(Saniye); ++Saniye)
    ;
  ASSERT_LE(Saniye, 40) << Hata.toStdString();
  Zaman += Saniye * 1000 - 1;
  EXPECT_TRUE(Mesgul(Dene(CSaldirgan, QStringLiteral("AHMET"), QStringLiteral("ahmet1"))));
  Zaman += 1;
  EXPECT_EQ(Dene(CSaldirgan, QStringLiteral("AHMET"), QStringLiteral("ahmet1")).Deger("SERVER_PERSONELBLKODU"),
            QStringLiteral("7"));
  EXPECT_LE(Zaman - Bitis, 40000);
}

} // namespace KPasswordSunucu

namespace KPasswordSunucu {

// The delays of refused logins, by the server's clock.
class KPasswordGecikmeTest : public KPasswordSaldiriTest {};

// 30 wrong logins sent at once over 30 connections of one address: one password is
// checked, the other 29 are told at once that the server is busy with the address; every
// connection is closed without the server's clock moving. A desk of another address signs
// in at once meanwhile.
TEST_F(KPasswordGecikmeTest, ThirtyRefusedLoginsOfOneAddressAtOnceHaveOnePasswordChecked) {
  constexpr int CAdet = 30;
  KontrolSayisi = 0;
  // Each sends its login as soon as its handshake has ended; beyond the 8 an address may
  // hold before signing in, the older ones were closed for the newer.
  for (int N = 0; N < CAdet; ++N)
    Ham().Giris(P(), Istek(QStringLiteral("AHMET"), QStringLiteral("tahmin%1").arg(N)));
  ASSERT_TRUE(Testing::WaitFor([&] { return HepsiBitti(); }, 15000));
  EXPECT_EQ(KontrolSayisi, 1);
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
  QStringList Hatalar;
  for (auto &H : Hamlar) {
    ASSERT_LE(H->Satirlar.size(), 1);
    if (H->Satirlar.isEmpty())
      continue;
    Hatalar << H->Deger("SERVER_ERROR");
    EXPECT_EQ(H->Deger("SERVER_PASSWORD"), QString());
    EXPECT_EQ(H->Deger("SERVER_USERNAME"), QString());
  }
  EXPECT_EQ(Hatalar.count(CHatali), 1);
  EXPECT_GE(Hatalar.size(), 2);
  EXPECT_EQ(Hatalar.count(MesgulMetni(1)), Hatalar.size() - 1);
  EXPECT_EQ(Zaman, 0);
}

// Each refused login of an address holds its next one back a second longer than the one
// before, up to 30 s: a login a moment before is told so, one at the time is checked.
// While the address is quiet the count falls by one each 10 s; an address quiet long
// enough is forgotten, however many addresses were refused.
TEST_F(KPasswordGecikmeTest, EachRefusalHoldsTheAddressBackASecondLongerUpTo30sAndQuietAddressesAreForgotten) {
  auto Yanlis = [&](const QHostAddress &AAdres = CSaldirgan) -> THamIstemci & {
    return Dene(AAdres, QStringLiteral("AHMET"), QStringLiteral("yanlis"));
  };
  KontrolSayisi = 0;
  // Refusals in a row: the next login is held back 1 s, 2 s, ... 30 s, and said so.
  for (int N = 1; N <= 34; ++N) {
    ASSERT_EQ(Yanlis().Deger("SERVER_ERROR"), CHatali) << N;
    const int Saniye = qMin(N, 30);
    EXPECT_EQ(Yanlis().Deger("SERVER_ERROR"), MesgulMetni(Saniye)) << N;
    Zaman += Saniye * 1000 - 1;
    EXPECT_EQ(Yanlis().Deger("SERVER_ERROR"), MesgulMetni(1)) << N;
    Zaman += 1;
  }
  EXPECT_EQ(KontrolSayisi, 34);
  // Quiet for 100 s once free again, the count falls from 34 to 24: the next refusal holds
  // back 25 s.
  Zaman += 100000;
  ASSERT_EQ(Yanlis().Deger("SERVER_ERROR"), CHatali);
  EXPECT_EQ(Yanlis().Deger("SERVER_ERROR"), MesgulMetni(25));
  // Refusals of further addresses; every address is forgotten once quiet.
  for (int N = 10; N < 50; ++N)
    ASSERT_EQ(Yanlis(QHostAddress(QStringLiteral("127.0.1.%1").arg(N))).Deger("SERVER_ERROR"), CHatali) << N;
  EXPECT_EQ(K->SunucuRetAdresSayisi(), 41);
  Zaman += 10 * 60 * 1000;
  ASSERT_TRUE(Testing::WaitFor([&] { return K->SunucuRetAdresSayisi() == 0; }, 5000));
  // A forgotten address starts again at a second; a signed-in login ends its count.
  ASSERT_EQ(Yanlis().Deger("SERVER_ERROR"), CHatali);
  EXPECT_EQ(Yanlis().Deger("SERVER_ERROR"), MesgulMetni(1));
  Zaman += 1000;
  EXPECT_EQ(Dene(CSaldirgan, QStringLiteral("AHMET"), QStringLiteral("ahmet1")).Deger("SERVER_PERSONELBLKODU"),
            QStringLiteral("7"));
  EXPECT_EQ(K->SunucuRetAdresSayisi(), 0);
  EXPECT_EQ(Yanlis().Deger("SERVER_ERROR"), CHatali);
}

} // namespace KPasswordSunucu

// ---------------------------------------------------------------------------------------
// The program server in a process of its own under the usual limit of 1,024 descriptors.

namespace KPasswordSunucu {

class KPasswordTanimlayiciTest : public KPasswordSaldiriTemeli {};

// Run as a child process: the server under a descriptor limit of 1,024 (the hard limit
// too, so that the server cannot raise it), on the real clock, taking commands on its
// standard input: "DOLDUR" uses up every free descriptor for a second, as the rest of a
// program may, and tells the processor time the process used meanwhile; "BITIR" tells the
// connections the server holds, the most it held at once, and ends.
TEST_F(KPasswordTanimlayiciTest, DISABLED_SunucuSureci) {
  rlimit R{1024, 1024};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &R), 0);
  K->SunucuSaati = nullptr;
  UygulamaHesabiVer();
  SunucuBaslat();
  ASSERT_TRUE(K->ServerDinliyor());
  std::printf("HAZIR %s\n", qPrintable(Port));
  std::fflush(stdout);
  auto Islemci = [] {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return qint64(U.ru_utime.tv_sec + U.ru_stime.tv_sec) * 1000 + (U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1000;
  };
  int EnCok = 0;
  QTimer Sayac;
  QObject::connect(&Sayac, &QTimer::timeout, &Sayac, [&] { EnCok = qMax(EnCok, K->SunucuBaglantiSayisi()); });
  Sayac.start(5);
  QEventLoop Dongu;
  QTimer::singleShot(120000, &Dongu, &QEventLoop::quit);
  QSocketNotifier Girdi(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray Tampon;
  std::vector<int> Dolgu;
  QObject::connect(&Girdi, &QSocketNotifier::activated, &Dongu, [&] {
    char B[256];
    const ssize_t N = ::read(STDIN_FILENO, B, sizeof B);
    if (N <= 0) {
      Girdi.setEnabled(false);
      Dongu.quit();
      return;
    }
    Tampon.append(B, int(N));
    for (int Son; (Son = int(Tampon.indexOf('\n'))) >= 0;) {
      const QByteArray Komut = Tampon.left(Son).trimmed();
      Tampon.remove(0, Son + 1);
      if (Komut == "DOLDUR") {
        Sayac.stop();
        for (int Fd; (Fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
          Dolgu.push_back(Fd);
        const qint64 Ilk = Islemci();
        QElapsedTimer Gecen;
        Gecen.start();
        std::printf("DOLU %zu\n", Dolgu.size());
        std::fflush(stdout);
        QTimer::singleShot(1000, &Dongu, [&, Ilk, Gecen] {
          const qint64 Harcanan = Islemci() - Ilk, Sure = Gecen.elapsed();
          for (int Fd : Dolgu)
            ::close(Fd);
          Dolgu.clear();
          std::printf("ISLEMCI %lld %lld\n", static_cast<long long>(Harcanan), static_cast<long long>(Sure));
          std::fflush(stdout);
        });
      } else if (Komut == "SAYI") {
        std::printf("SAYI %d\n", K->SunucuBaglantiSayisi());
        std::fflush(stdout);
      } else if (Komut == "BITIR") {
        std::printf("BAGLANTI %d %d\n", K->SunucuBaglantiSayisi(), EnCok);
        std::fflush(stdout);
        Dongu.quit();
      }
    }
  });
  Dongu.exec();
}

// Against the server's child process under 1,024 descriptors: 1,100 wrong logins of the
// attacker's address at once are each answered at once (or closed for a newer connection of
// that address) and closed, and a desk at 127.0.0.1 signs in meanwhile; 1,100 idle
// connections of 110 addresses never make the server hold more connections than 768 (its
// descriptors less those the rest of the program keeps), and the desk signs in while they
// are open. Then the rest of the program has used up the descriptors: the server does not
// spin on the connection it cannot take, and takes it once a descriptor is free.
TEST_F(KPasswordTanimlayiciTest, ElevenHundredRefusalsUnderADescriptorLimitOf1024KeepNoDeskOutAndNeverSpin) {
  Testing::TChildTest Cocuk(QStringLiteral("KPasswordTanimlayiciTest.DISABLED_SunucuSureci"));
  ASSERT_TRUE(Cocuk.Started());
  // A line of the child's output that begins with AWord, read without leaving the event
  // loop (the desks and peers here go on meanwhile).
  auto Satir = [&](const QByteArray &AWord) -> QByteArray {
    QByteArray R;
    Testing::WaitFor(
        [&] {
          Cocuk.Output += Cocuk.P.readAllStandardOutput();
          for (const QByteArray &L : Cocuk.Output.split('\n'))
            if (L.startsWith(AWord + ' ') && Cocuk.Output.contains(L + '\n')) {
              R = L.mid(AWord.size() + 1);
              return true;
            }
          return Cocuk.P.state() == QProcess::NotRunning;
        },
        60000);
    return R;
  };
  Port = QString::fromLatin1(Satir("HAZIR"));
  ASSERT_FALSE(Port.isEmpty()) << Cocuk.Output.constData() << Cocuk.P.readAllStandardError().constData();
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  // The wrong logins.
  for (int N = 0; N < 1100; ++N)
    Ham().Giris(P(), Istek(QStringLiteral("SALDIRGAN"), QStringLiteral("tahmin%1").arg(N)));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
  ASSERT_TRUE(Testing::WaitFor([&] { return HepsiBitti(); }, 50000));
  int Cevaplanan = 0;
  for (const auto &H : Hamlar) {
    Cevaplanan += !H->Satirlar.isEmpty();
    EXPECT_EQ(H->Deger("SERVER_PASSWORD"), QString());
  }
  EXPECT_GE(Cevaplanan, 8);
  Hamlar.clear();
  // The idle connections of many addresses.
  for (int A = 1; A <= 110; ++A)
    for (int N = 0; N < 10; ++N)
      Ham(QHostAddress(QStringLiteral("127.0.2.%1").arg(A))).Duz(P());
  ASSERT_TRUE(Testing::WaitFor(
      [&] {
        return std::all_of(Hamlar.begin(), Hamlar.end(), [](const auto &H) {
          return H->Kapandi || H->S.state() == QAbstractSocket::ConnectedState;
        });
      },
      30000));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
  // The idle ones go; the desk's link stays.
  Hamlar.clear();
  for (int Sayi = -1; Sayi != 1;) {
    Cocuk.Output.clear();
    Cocuk.P.write("SAYI\n");
    const QByteArray Cevap = Satir("SAYI");
    ASSERT_FALSE(Cevap.isEmpty());
    Sayi = Cevap.toInt();
  }
  // The descriptors used up (no connection of the server's closes meanwhile): another
  // desk's connection waits for the server.
  Cocuk.P.write("DOLDUR\n");
  ASSERT_FALSE(Satir("DOLU").isEmpty());
  TIstemci &J = Istemci(QStringLiteral("ikinci"));
  ASSERT_TRUE(Giris(J, QStringLiteral("AHMET"), QStringLiteral("ahmet1"))) << Messages.join(QLatin1Char('\n')).toStdString() << Cocuk.P.readAllStandardError().constData();
  EXPECT_EQ(Deger(J, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
  const QList<QByteArray> Olcum = Satir("ISLEMCI").split(' ');
  ASSERT_EQ(Olcum.size(), 2);
  // Waiting for a descriptor takes next to no processor time (a listener that asked for
  // the connection again at once would have used all of it).
  EXPECT_LT(Olcum[0].toLongLong() * 4, Olcum[1].toLongLong()) << Olcum[0].constData() << " ms of " << Olcum[1].constData();
  Cocuk.P.write("BITIR\n");
  const QList<QByteArray> Baglanti = Satir("BAGLANTI").split(' ');
  ASSERT_EQ(Baglanti.size(), 2);
  EXPECT_EQ(Baglanti[0].toInt(), 2);
  EXPECT_LE(Baglanti[1].toInt(), 768);
  EXPECT_GE(Baglanti[1].toInt(), 700) << "the idle connections did not reach the limit";
  ASSERT_TRUE(Cocuk.P.waitForFinished(30000));
  Cocuk.Output += Cocuk.P.readAllStandardOutput();
  EXPECT_TRUE(Cocuk.Output.contains("[  PASSED  ] 1 test")) << Cocuk.Output.constData();
}

} // namespace KPasswordSunucu
