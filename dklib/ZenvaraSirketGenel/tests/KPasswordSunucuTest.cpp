// The program server and its clients on this machine: the TLS line protocol, the server's
// identity, the login replies, the text messages, the link notices, the HTTP update server
// and the client's signed update, and hostile peers: refused logins, idle connections and
// the delays of refused logins. One server component and client components, each with its
// own settings folder, in this process.
#include "KPasswordTestUtil.h"

#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"
#include "platform/rtl/ProgramFolder.h"
#include "testing/EventLoop.h"
#include "testing/FreePort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <functional>


using namespace DkGenel;
using namespace KPasswordTest;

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

// ---------------------------------------------------------------------------------------
// Hostile peers on loopback. The program server sees the attacker at 127.0.0.2 and the
// hotel's desks at 127.0.0.1 (every 127.x address is this machine).

namespace KPasswordSunucu {

const QHostAddress CSaldirgan(QStringLiteral("127.0.0.2"));

// A peer of its own making: a TCP connection from a chosen address, TLS when asked,
// every line it receives with the time it came (by the test's clock) and when the server
// closed it.
class THamIstemci {
public:
  THamIstemci(const QElapsedTimer &ASaat, const QHostAddress &AAdres) : FSaat(ASaat) {
    QSslConfiguration C = S.sslConfiguration();
    C.setPeerVerifyMode(QSslSocket::VerifyNone);
    S.setSslConfiguration(C);
    Baglandi = S.bind(AAdres, 0);
    QObject::connect(&S, &QIODevice::readyRead, &S, [this] {
      FTampon += S.readAll();
      for (int N; (N = int(FTampon.indexOf('\n'))) >= 0; FTampon.remove(0, N + 1)) {
        Satirlar << SifreCoz(FTampon.left(N));
        Zamanlar << FSaat.elapsed();
      }
    });
    QObject::connect(&S, &QAbstractSocket::disconnected, &S, [this] { Kapandi = FSaat.elapsed(); });
  }
  void Tls(quint16 APort) { S.connectToHostEncrypted(QStringLiteral("127.0.0.1"), APort); }
  void Duz(quint16 APort) { S.connectToHost(QHostAddress::LocalHost, APort); }
  void Gonder(const QString &AMetin) { S.write(Sifrele(AMetin).toLatin1() + "\r\n"); }

  QSslSocket S;
  bool Baglandi = false;
  QStringList Satirlar;
  QList<qint64> Zamanlar;
  qint64 Kapandi = -1;

private:
  const QElapsedTimer &FSaat;
  QByteArray FTampon;
};

QString Istek(const QString &AUser, const QString &APassword) {
  return QStringLiteral("PROGRAM=Misafira^MPRGKODU=MISAFIRA^MUSERNAME=%1^MPASSWORD=%2").arg(AUser, APassword);
}

class KPasswordSaldiriTest : public KPasswordSunucuTest {
protected:
  void SetUp() override {
    KPasswordSunucuTest::SetUp();
    UygulamaHesabiVer();
    SunucuBaslat();
    ASSERT_TRUE(K->ServerDinliyor());
    Saat.start();
  }
  // A peer from AAdres signed in over TLS (false when it could not be made).
  THamIstemci &Ham(const QHostAddress &AAdres = CSaldirgan) {
    Hamlar.push_back(std::make_unique<THamIstemci>(Saat, AAdres));
    return *Hamlar.back();
  }
  quint16 P() const { return Port.toUShort(); }

  QElapsedTimer Saat;
  std::vector<std::unique_ptr<THamIstemci>> Hamlar;
};

// The refused login gets its reply and the connection is closed at once; a second request
// on it gets nothing. A client whose login was refused does not take the close for a
// dropped link.
TEST_F(KPasswordSaldiriTest, ARefusedConnectionGetsItsRefusalAndIsClosed) {
  THamIstemci &H = Ham();
  ASSERT_TRUE(H.Baglandi) << "no socket can be bound to 127.0.0.2";
  H.Tls(P());
  ASSERT_TRUE(Testing::WaitFor([&] { return H.S.isEncrypted(); }, 15000));
  H.Gonder(Istek(QStringLiteral("SYSDBA"), QStringLiteral("yanlis")) + QStringLiteral("\r\n") +
           Sifrele(Istek(QStringLiteral("SYSDBA"), CYoneticiSifresi)));
  ASSERT_TRUE(Testing::WaitFor([&] { return H.Kapandi >= 0; }, 15000));
  ASSERT_EQ(H.Satirlar.size(), 1);
  EXPECT_TRUE(H.Satirlar[0].contains(QStringLiteral("SERVER_ERROR=") + CHatali));
  EXPECT_LT(H.Kapandi - H.Zamanlar[0], 1000);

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
  // The desk signs in on its next try.
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
}

// 200 connections that never start TLS (and a few of the desk's own address) keep no desk
// out: the server takes them all, holds at most 8 of an address in their handshake, closes
// the rest at once and the held ones when their handshake time runs out.
TEST_F(KPasswordSaldiriTest, ADeskSignsInWhileIdleConnectionsAreOpen) {
  // The desk trusts the server first.
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  for (int N = 0; N < 200; ++N) {
    THamIstemci &H = Ham();
    ASSERT_TRUE(H.Baglandi) << "no socket can be bound to 127.0.0.2";
    H.Duz(P());
  }
  for (int N = 0; N < 5; ++N)
    Ham(QHostAddress::LocalHost).Duz(P());
  ASSERT_TRUE(Testing::WaitFor(
      [&] {
        return std::all_of(Hamlar.begin(), Hamlar.end(), [](const auto &H) {
          return H->S.state() == QAbstractSocket::ConnectedState || H->Kapandi >= 0;
        });
      },
      15000));
  QElapsedTimer Sure;
  Sure.start();
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_LT(Sure.elapsed(), 2000);
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
  // Beyond the 8 in their handshake the attacker's connections were closed at once; the
  // held ones and the desk's own idle ones end when their handshake time runs out.
  auto Kapali = [&](size_t AKac) {
    return size_t(std::count_if(Hamlar.begin(), Hamlar.begin() + 200, [](const auto &H) { return H->Kapandi >= 0; })) >= AKac;
  };
  EXPECT_TRUE(Testing::WaitFor([&] { return Kapali(192); }, 5000));
  ASSERT_TRUE(Testing::WaitFor(
      [&] { return Kapali(200) && std::all_of(Hamlar.begin(), Hamlar.end(), [](const auto &H) { return H->Kapandi >= 0; }); },
      30000));
}

} // namespace KPasswordSunucu

namespace KPasswordSunucu {

// The replies to one address go out one after another, each refused login adding a second
// to the wait of the next (up to 9 s), so that 30 wrong logins sent at once over 30
// connections are answered no faster than one after another: 0 + 1 + ... + 8 s and then
// 9 s for each further one, above 30 s in all. Meanwhile a desk of another address signs
// in at once. (A suite of its own: it waits for the protocol's delays, nearly four minutes.)
class KPasswordGecikmeTest : public KPasswordSaldiriTest {
protected:
  // Waits minutes for APred on the event loop, sleeping between its events.
  static bool UzunBekle(const std::function<bool()> &APred, int AMs) {
    QElapsedTimer E;
    E.start();
    while (!APred()) {
      if (E.elapsed() > AMs)
        return false;
      QEventLoop Dongu;
      QTimer::singleShot(20, &Dongu, &QEventLoop::quit);
      Dongu.exec();
    }
    return true;
  }
};

TEST_F(KPasswordGecikmeTest, ThirtyRefusedLoginsOfOneAddressWaitForEachOther) {
  constexpr int CAdet = 30;
  // Each connection is made before the next: an address has few handshakes at once.
  for (int N = 0; N < CAdet; ++N) {
    THamIstemci &H = Ham();
    ASSERT_TRUE(H.Baglandi) << "no socket can be bound to 127.0.0.2";
    H.Tls(P());
    ASSERT_TRUE(Testing::WaitFor([&] { return H.S.isEncrypted(); }, 15000)) << N;
  }
  const qint64 Basla = Saat.elapsed();
  for (auto &H : Hamlar)
    H->Gonder(Istek(QStringLiteral("SYSDBA"), QStringLiteral("tahmin")));
  auto Cevaplanan = [&] {
    return int(std::count_if(Hamlar.begin(), Hamlar.end(), [](const auto &H) { return !H->Satirlar.isEmpty(); }));
  };
  // Right after the sixth refusal the next one is five seconds away: a desk of another
  // address signs in before it.
  ASSERT_TRUE(UzunBekle([&] { return Cevaplanan() >= 6; }, 60000));
  TIstemci &I = Istemci(QStringLiteral("istemci"));
  ASSERT_TRUE(Giris(I, QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_EQ(Deger(I, "SERVER_PERSONELBLKODU"), QStringLiteral("7"));
  EXPECT_EQ(Cevaplanan(), 6);
  ASSERT_TRUE(UzunBekle([&] { return Cevaplanan() == CAdet; }, 400000));
  // Each refusal no sooner than the delays before it allow; each connection closed after
  // its refusal.
  QList<qint64> Zamanlar;
  for (auto &H : Hamlar) {
    ASSERT_EQ(H->Satirlar.size(), 1);
    EXPECT_TRUE(H->Satirlar[0].contains(QStringLiteral("SERVER_ERROR=") + CHatali));
    Zamanlar << H->Zamanlar[0] - Basla;
    ASSERT_TRUE(Testing::WaitFor([&] { return H->Kapandi >= 0; }, 5000));
  }
  std::sort(Zamanlar.begin(), Zamanlar.end());
  qint64 EnErken = 0;
  for (int N = 0; N < CAdet; ++N) {
    EnErken += qMin(N, 9) * 1000;
    EXPECT_GE(Zamanlar[N], EnErken) << N;
  }
  EXPECT_GE(Zamanlar.last(), 30000);
}

} // namespace KPasswordSunucu
