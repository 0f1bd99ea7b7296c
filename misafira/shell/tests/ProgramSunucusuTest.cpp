// The program server on a Firebird server, walked through the main form: the main form as
// the program server (staff check of the clients, the application account) and the main
// form as a client workstation (sign-in through the dialog, the link notices, the restore
// notice); then two program processes, server and client. Each test has its own
// application account, dropped afterwards (the processes use the program's own name).
#include "misafira/shell/tests/AnaFormFixture.h"

#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/dkmailer/DkNotify.h"
#include "misafira/database/DatabaseSetup.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/FreePort.h"
#include "testing/HotelDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>

namespace ProgramSunucusu {

class TProgramSunucusuTesti : public ShellTest::TAnaFormTesti {
protected:
  void SetUp() override {
    Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
    FbPort = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
    SysdbaSifresi = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
    if (Host.isEmpty() || FbPort.isEmpty() || SysdbaSifresi.isEmpty())
      GTEST_SKIP() << "No Firebird test server: start one with scripts/firebird-test-server.sh and export "
                      "MISAFIRA_TEST_FB_SERVER, _PORT and _PASSWORD (./test.sh does).";
    Sunucu = Host + QLatin1Char('/') + FbPort;
    Hesap = QStringLiteral("S3C_APP_%1_%2").arg(QCoreApplication::applicationPid()).arg(++Sayac);
    QDir().mkpath(Testing::Home() + QStringLiteral("Database_FB"));
    Yol = Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("Database_FB/MISAFIRA.FDB"));
    Testing::FileDatabase(QStringLiteral("Database_FB/DOSYA.FDB"));
    QFile::copy(Testing::ProcedurePackPath(), Testing::Home() + QStringLiteral("mtsFBPRC.azt"));
    DatabaseSetup::WriteInstallSettings(Testing::Home());
    QDir().mkpath(Testing::Home() + QStringLiteral("Settings/Ini"));
    QFile Ayar(Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini"));
    if (Ayar.open(QIODevice::WriteOnly))
      Ayar.write(AyarIni);
    Ayar.close();
    Calistir(QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                            "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                            "TELEFON='0252 000 00 00' WHERE BLKODU=1"));
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) VALUES "
                            "(7, 'AHMET', ?, 'Ahmet', 'Yılmaz', 1)"),
             {TUtils::MD5(QStringLiteral("ahmet1"))});
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) VALUES "
                            "(8, 'MEHMET', ?, 'Mehmet', 'Kaya', 1)"),
             {TUtils::MD5(QStringLiteral("mehmet1")).toLower()});
    ShellTest::TAnaFormTesti::SetUp();
    AnaF->DkKPassword1->UygulamaHesabi = Hesap;
    AnaF->DkKPassword1->YenidenBaglanmaSuresi = 50;
    AnaF->DkNotify1->OnNotify = [this](const QString &, const QString &AMesaj, const QString &, int, TColor, TColor,
                                       bool, const QString &) { Bildirimler << AMesaj; };
  }

  void TearDown() override {
    if (!AnaF) // skipped before the main form was made
      return;
    ShellTest::TGirisSurucusu::Kapat();
    ShellTest::TAnaFormTesti::TearDown();
    try {
      auto S = SunucuBaglantisi(QStringLiteral("SYSDBA"), SysdbaSifresi);
      S->ExecSQL(QStringLiteral("DROP USER ") + Hesap);
      S->Commit();
    } catch (const std::exception &) {
      // never made
    }
  }

  void Calistir(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(ASql, AParams);
    C->Commit();
  }

  std::unique_ptr<TADConnection> SunucuBaglantisi(const QString &AUser, const QString &APassword,
                                                  const QString &ARole = QString(), const QString &AYol = QString()) {
    auto C = std::make_unique<TADConnection>();
    C->SetDriverName(QStringLiteral("IB"));
    C->LoginPrompt = false;
    C->Params()->Add(QStringLiteral("Database=") + (AYol.isEmpty() ? Yol : AYol));
    C->Params()->Add(QStringLiteral("Server=") + Sunucu);
    C->Params()->Add(QStringLiteral("User_Name=") + AUser);
    C->Params()->Add(QStringLiteral("Password=") + APassword);
    C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    if (!ARole.isEmpty())
      C->Params()->Add(QStringLiteral("RoleName=") + ARole);
    C->Open();
    return C;
  }

  // Signs in through the dialog the main form shows; true when it let the user in.
  bool GirisYap(const QString &AUser, const QString &APassword, bool AIlk = true) {
    bool Tamam = false;
    const int Once = Giris.Sayisi;
    Giris.Eylem = [&](TALK_PasswordF *F) {
      Giris.Eylem = nullptr;
      F->EditUser->SetText(AUser);
      F->EditPass->SetText(APassword);
      try {
        F->BtnTamamClick();
      } catch (...) {
        Application->HandleException(F);
      }
      Tamam = F->ModalResult() == mrOk;
      if (!Tamam)
        AnaF->DkKPassword1->Close();
    };
    if (AIlk)
      AnaF->Show();
    else
      PostMessage(AnaF->Handle(), WM_OZELISLEMLER, 3, 0);
    EXPECT_TRUE(Testing::WaitFor(
        [&] { return Giris.Sayisi > Once && !Giris.Eylem && !ShellTest::TGirisSurucusu::Acik(); }, 60000));
    Testing::Settle();
    return Tamam && D_Genel->Ana_DB->Connected();
  }

  QString AnaKullanici() const {
    return VarToStr(D_Genel->Ana_DB->ExecSQLScalar(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"))).trimmed();
  }

  QByteArray AyarIni = "[DkStored]\r\nOTOYEDEK=False\r\nSMESAJ=True\r\n";
  QString Host, FbPort, SysdbaSifresi, Sunucu, Hesap, Yol;
  // The program servers' clock: a login after a refusal comes once the delay the refusal
  // set for the address has passed.
  qint64 SunucuZamani = 0;
  QStringList Bildirimler;
  static inline int Sayac = 0;
};

// A client workstation as the login component of another desk is.
struct TIstemciMasasi {
  explicit TIstemciMasasi(const QString &AHesap, const QString &APort) {
    G.DBCharSet = QStringLiteral("UTF8");
    K.SetName(QStringLiteral("DkKPassword1"));
    K.SetDkGenel(&G);
    K.IniFilePath = Testing::Home() + QStringLiteral("Istemci/");
    K.UygulamaHesabi = AHesap;
    K.GelenAyarlarData.ServerCalisma = false;
    K.GelenAyarlarData.ServerIp = QStringLiteral("127.0.0.1");
    K.GelenAyarlarData.ServerPort = APort;
    K.OnTCPMessage = [this](const QString &M) { Gelen << M; };
  }
  bool Giris(const QString &AUser, const QString &APassword) {
    K.GelenAyarlarData.KullaniciAdi = AUser;
    K.GelenAyarlarData.KullaniciSifresi = APassword;
    K.ServerGelenMesaj.Clear();
    K.ClientConnect();
    if (!Testing::WaitFor([&] { return K.DataOK; }, 20000))
      return false;
    if (K.SunucuKimlikDurumu() == TDkKPassword::skdBilinmiyor) {
      K.SunucuyaGuven();
      if (!Testing::WaitFor([&] { return K.DataOK; }, 20000))
        return false;
    }
    return K.ServerGelenMesaj.Count() > 0;
  }
  QString Deger(const char *AName) const { return K.ServerGelenMesaj.Values(QString::fromLatin1(AName)); }
  TDkGenelCmp G;
  TDkKPassword K;
  QStringList Gelen;
};

} // namespace ProgramSunucusu

using namespace ProgramSunucusu;

// The main form as the program server: the administrator's sign-in makes the application
// account and starts listening; staff are checked against PERSONEL (also a digest stored in
// lower case) and get the account, which opens the database as itself; the administrator
// of a client gets only the confirmation; staff on the server workstation work with the
// account as well.
TEST_F(TProgramSunucusuTesti, TheMainFormServesClientsWithTheApplicationAccount) {
  const QString Port = QString::number(Testing::FreeTcpPort());
  TDkKPassword *K = AnaF->DkKPassword1;
  K->SunucuSaati = [this] { return SunucuZamani; };
  K->VarsayilanAyarlar.DBServer = Sunucu;
  K->VarsayilanAyarlar.ServerPort = Port;
  K->VarsayilanAyarlar.GuncellemePortu = QString::number(Testing::FreeTcpPort());
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), SysdbaSifresi));
  ASSERT_TRUE(K->ServerDinliyor());
  EXPECT_EQ(AnaKullanici(), QStringLiteral("SYSDBA"));
  const QString Uygulama = K->UygulamaSifresi();
  ASSERT_EQ(Uygulama.size(), 32);
  {
    QFile Ini(K->IniFileName());
    ASSERT_TRUE(Ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(Ini.readAll().contains(Uygulama.toLatin1()));
  }

  TIstemciMasasi I(Hesap, Port);
  struct TCase {
    const char *User, *Password, *Key, *Error;
  };
  const TCase Cases[] = {
      {"AHMET", "ahmet1", "7", ""},
      {"MEHMET", "mehmet1", "8", ""},
      {"AHMET", "ahmet2", "", "Hatalı Kullanıcı Adı veya Parolası!."},
      {"KIMSE", "ahmet1", "", "Hatalı Kullanıcı Adı veya Parolası!."},
  };
  for (const TCase &C : Cases) {
    SunucuZamani += 30000;
    ASSERT_TRUE(I.Giris(QString::fromLatin1(C.User), QString::fromLatin1(C.Password))) << C.User;
    EXPECT_EQ(I.Deger("SERVER_PERSONELBLKODU"), QString::fromLatin1(C.Key)) << C.User << C.Password;
    EXPECT_EQ(I.Deger("SERVER_ERROR"), QString::fromUtf8(C.Error)) << C.User << C.Password;
    EXPECT_EQ(I.Deger("SERVER_USERNAME"), *C.Key ? Hesap : QString()) << C.User;
    EXPECT_EQ(I.Deger("SERVER_PASSWORD"), *C.Key ? Uygulama : QString()) << C.User;
    EXPECT_EQ(I.Deger("SERVER_DBPATH"), Testing::Home() + QStringLiteral("Database_FB/"));
  }
  // The account the client got opens the database as itself and may work there.
  SunucuZamani += 30000;
  ASSERT_TRUE(I.Giris(QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  TKPasswordData D = I.K.GelenAyarlarData;
  D.DBPath = I.Deger("SERVER_DBPATH");
  QString Server, DataBase;
  I.K.DBYolAyariYap(D, Server, DataBase, QStringLiteral("MISAFIRA.FDB"), QString());
  EXPECT_EQ(Server, QStringLiteral("127.0.0.1/") + FbPort);
  TADConnection C;
  C.LoginPrompt = false;
  I.K.SetDBParameters(&C, D, Server, DataBase);
  C.Open();
  EXPECT_EQ(VarToStr(C.ExecSQLScalar(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"))).trimmed(), Hesap);
  EXPECT_EQ(VarToStr(C.ExecSQLScalar(QStringLiteral("SELECT ADI FROM PERSONEL WHERE BLPERKODU = 7"))), QStringLiteral("Ahmet"));
  EXPECT_GT(VarToStr(C.ExecSQLScalar(QStringLiteral("SELECT GEN_ID(PERSONEL_GEN, 1) FROM RDB$DATABASE"))).toLongLong(), 0);
  C.ExecSQL(QStringLiteral("UPDATE PERSONEL SET SOYADI = 'Yılmaz' WHERE BLPERKODU = 7"));
  C.Commit();
  C.Close();
  // The administrator of a client.
  ASSERT_TRUE(I.Giris(QStringLiteral("SYSDBA"), SysdbaSifresi));
  EXPECT_EQ(I.Deger("SERVER_USERNAME"), QStringLiteral("SYSDBA"));
  EXPECT_EQ(I.Deger("SERVER_PASSWORD"), QString());
  EXPECT_EQ(I.Deger("SERVER_ERROR"), QString());
  ASSERT_TRUE(I.Giris(QStringLiteral("SYSDBA"), QStringLiteral("yanlis")));
  EXPECT_EQ(I.Deger("SERVER_ERROR"), QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!."));
  EXPECT_EQ(I.Deger("SERVER_USERNAME"), QString());
  EXPECT_EQ(I.Deger("SERVER_PASSWORD"), QString());
  // A staff member signs in on the server workstation: with the application account.
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("ahmet1"), false)) << Mesajlar.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(AnaKullanici(), Hesap) << D_Genel->Ana_DB->Params()->Text().replace(K->UygulamaSifresi(), "***").toStdString();
  EXPECT_EQ(AnaF->BtnKullanici()->Text(), QStringLiteral("  Kullanıcı : Ahmet Yılmaz"));
}

// The main form as a client workstation: staff work with the account the program server
// hands out, the administrator with the password he typed; a refusal is shown by the
// dialog; the link notices; the restore notice of the program server closes the program.
TEST_F(TProgramSunucusuTesti, TheMainFormAsAClientWorkstation) {
  // The program server of another desk, signed in as the administrator.
  TDkGenelCmp SG;
  SG.DBCharSet = QStringLiteral("UTF8");
  TDkKPassword SK;
  SK.SetName(QStringLiteral("DkKPassword1"));
  SK.SetDkGenel(&SG);
  SK.IniFilePath = Testing::Home() + QStringLiteral("Sunucu/");
  SK.UygulamaHesabi = Hesap;
  SK.ProgramSurumu = AnaF->DkKPassword1->SurumMetni();
  TKPasswordData SD;
  SD.ServerCalisma = true;
  SD.DBServer = Sunucu;
  SD.ServerPort = QString::number(Testing::FreeTcpPort());
  SD.GuncellemePortu = QString::number(Testing::FreeTcpPort());
  SD.KullaniciAdi = QStringLiteral("SYSDBA");
  SD.KullaniciSifresi = SysdbaSifresi;
  SD.LoginKullaniciSifresi = SysdbaSifresi;
  SK.GelenAyarlarData = SD;
  QString Server, DataBase;
  SK.DBYolAyariYap(SD, Server, DataBase, QStringLiteral("MISAFIRA.FDB"), Testing::Home() + QStringLiteral("Database_FB/"));
  auto SC = SunucuBaglantisi(QStringLiteral("SYSDBA"), SysdbaSifresi);
  SG.DBUserName = QStringLiteral("SYSDBA");
  SG.DBPassword = SysdbaSifresi;
  SG.Yetkili = true;
  ASSERT_TRUE(SK.UygulamaHesabiHazirla(SC.get()));
  int Girisler = 0;
  SK.OnClientUserControlEvent = [&](const QString &U, const QString &P, QString &B, QString &) {
    ++Girisler;
    B = VarToStr(SC->ExecSQLScalar(QStringLiteral("SELECT COALESCE(MAX(BLPERKODU), 0) FROM PERSONEL WHERE USERNAME = ? "
                                                  "AND UPPER(USERPWD) = ? AND DURUMU = 1"),
                                   {U, TUtils::MD5(P)}));
  };
  QStringList SunucuGelen;
  SK.OnTCPMessage = [&](const QString &M) { SunucuGelen << M; };
  SK.ServerPasCloseKontrol();
  ASSERT_TRUE(SK.ServerDinliyor());

  TDkKPassword *K = AnaF->DkKPassword1;
  K->VarsayilanAyarlar.ServerCalisma = false;
  K->VarsayilanAyarlar.ServerIp = QStringLiteral("127.0.0.1");
  K->VarsayilanAyarlar.ServerPort = SD.ServerPort;
  Cevap = 6; // the server's fingerprint is trusted
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("ahmet1"))) << Mesajlar.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Program sunucusunun parmak izi:\r\n") + SK.SunucuParmakIzi() +
                                QStringLiteral("\r\nBu sunucuya güveniyor musunuz?")));
  EXPECT_EQ(AnaKullanici(), Hesap);
  EXPECT_EQ(AnaF->BtnKullanici()->Text(), QStringLiteral("  Kullanıcı : Ahmet Yılmaz"));
  EXPECT_FALSE(gDkZenvaraGenel->Yetkili);
  ASSERT_TRUE(Testing::WaitFor([&] { return !SunucuGelen.isEmpty(); }, 5000));
  EXPECT_TRUE(SunucuGelen.last().startsWith(QStringLiteral("ID=LOGIN\r\n")));
  for (const QString &Gizli : {QStringLiteral("SERVER_PASSWORD"), QStringLiteral("SERVER_USERNAME"), QStringLiteral("YETKILER")})
    EXPECT_FALSE(SunucuGelen.last().contains(Gizli));

  // The link drops: one notice however often the timer tries; its return another.
  SK.GelenAyarlarData.ServerCalisma = false;
  SK.ServerPasCloseKontrol();
  ASSERT_TRUE(Testing::WaitFor([&] { return !Bildirimler.isEmpty(); }, 10000));
  int Tur = 0;
  Testing::WaitFor([&] { return ++Tur > 300; }, 1000);
  EXPECT_EQ(Bildirimler, QStringList{QStringLiteral("Server makineye ulaşılamıyor yada program kapatıldı.")});
  const int OncekiGirisler = Girisler;
  SK.GelenAyarlarData.ServerCalisma = true;
  SK.ServerPasCloseKontrol();
  ASSERT_TRUE(Testing::WaitFor([&] { return Bildirimler.size() == 2; }, 20000));
  EXPECT_EQ(Bildirimler.last(), QStringLiteral("Server program ile bağlantı kuruldu."));
  // The server takes messages for the client once it has signed in again.
  ASSERT_TRUE(Testing::WaitFor([&] { return Girisler > OncekiGirisler; }, 20000));
  Testing::Settle();

  // The restore notice of the program server closes the signed-in client.
  Mesajlar.clear();
  SK.SendMessage(QStringLiteral("#02"));
  ASSERT_TRUE(Testing::WaitFor([&] { return !D_Genel->Ana_DB->Connected(); }, 10000));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Program sunucusunda veritabanı geri yükleniyor; program kapatılıyor.")});
  EXPECT_TRUE(Application->Terminated());
}

// The administrator signs in on a client with the password he typed (the server sends
// none); a wrong one is refused by the server and shown by the dialog. Without SMESAJ no
// link notice.
class TSmesajsizTesti : public TProgramSunucusuTesti {
protected:
  TSmesajsizTesti() { AyarIni = "[DkStored]\r\nOTOYEDEK=False\r\nSMESAJ=False\r\n"; }
};

TEST_F(TSmesajsizTesti, TheAdministratorOnAClientAndNoNoticesWithoutSmesaj) {
  TDkGenelCmp SG;
  TDkKPassword SK;
  SK.SetName(QStringLiteral("DkKPassword1"));
  SK.SetDkGenel(&SG);
  SK.IniFilePath = Testing::Home() + QStringLiteral("Sunucu/");
  SK.ProgramSurumu = AnaF->DkKPassword1->SurumMetni();
  TKPasswordData SD;
  SD.ServerCalisma = true;
  SD.DBServer = Sunucu;
  SD.ServerPort = QString::number(Testing::FreeTcpPort());
  SK.GelenAyarlarData = SD;
  QString Server, DataBase;
  SK.DBYolAyariYap(SD, Server, DataBase, QStringLiteral("MISAFIRA.FDB"), Testing::Home() + QStringLiteral("Database_FB/"));
  SG.DBUserName = QStringLiteral("SYSDBA");
  SG.DBPassword = SysdbaSifresi;
  SK.SunucuSaati = [this] { return SunucuZamani; };
  SK.ServerPasCloseKontrol();
  ASSERT_TRUE(SK.ServerDinliyor());
  TDkKPassword *K = AnaF->DkKPassword1;
  K->VarsayilanAyarlar.ServerCalisma = false;
  K->VarsayilanAyarlar.ServerPort = SD.ServerPort;
  Cevap = 6;
  EXPECT_FALSE(GirisYap(QStringLiteral("SYSDBA"), QStringLiteral("yanlis")));
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!.")));
  SunucuZamani += 1000;
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), SysdbaSifresi, false));
  EXPECT_EQ(AnaKullanici(), QStringLiteral("SYSDBA"));
  EXPECT_TRUE(gDkZenvaraGenel->Yetkili);
  SK.GelenAyarlarData.ServerCalisma = false;
  SK.ServerPasCloseKontrol();
  int Tur = 0;
  Testing::WaitFor([&] { return ++Tur > 300; }, 1000);
  EXPECT_TRUE(Bildirimler.isEmpty());
}

// Two Misafira processes on the Firebird server: the program server signs in by itself as
// the administrator (remembered password), the client desk as AHMET through it; the client's
// attachments to the database are the application account's, none is SYSDBA's.
TEST_F(TProgramSunucusuTesti, TwoProgramProcessesServerAndClient) {
  const QString SunucuKlasoru = Testing::Home() + QStringLiteral("sunucu/");
  const QString IstemciKlasoru = Testing::Home() + QStringLiteral("istemci/");
  const QString SunucuYolu = SunucuKlasoru + QStringLiteral("Database_FB/MISAFIRA.FDB");
  // The server desk's folder: the test's databases moved there.
  QDir().mkpath(SunucuKlasoru + QStringLiteral("Database_FB"));
  QDir().mkpath(SunucuKlasoru + QStringLiteral("Settings/Ini"));
  QDir().mkpath(IstemciKlasoru + QStringLiteral("Settings/Ini"));
  for (const char *Ad : {"MISAFIRA.FDB", "DOSYA.FDB"})
    ASSERT_TRUE(QFile::copy(Testing::Home() + QStringLiteral("Database_FB/") + QLatin1String(Ad),
                            SunucuKlasoru + QStringLiteral("Database_FB/") + QLatin1String(Ad)));
  QFile::copy(Testing::ProcedurePackPath(), SunucuKlasoru + QStringLiteral("mtsFBPRC.azt"));
  for (const QString &K : {SunucuKlasoru, IstemciKlasoru}) {
    DatabaseSetup::WriteInstallSettings(K);
    QFile Ayar(K + QStringLiteral("Settings/Ini/ayar.ini"));
    ASSERT_TRUE(Ayar.open(QIODevice::WriteOnly));
    Ayar.write("[DkStored]\r\nOTOYEDEK=False\r\n");
  }
  const QString Port = QString::number(Testing::FreeTcpPort());
  auto Ayarla = [&](const QString &AKlasor, const QString &AUser, const QString &APassword, bool AServer,
                    const QString &AParmakIzi) {
    TDkKPassword K;
    K.SetName(QStringLiteral("DkKPassword1"));
    K.IniFilePath = AKlasor + QStringLiteral("Settings/");
    TKPasswordData D;
    D.KullaniciAdi = AUser;
    D.KullaniciSifresi = APassword;
    D.LoginKullaniciAdi = AUser;
    D.LoginKullaniciSifresi = APassword;
    D.SifremiHatirla = true;
    D.ServerCalisma = AServer;
    D.ServerIp = AServer ? QString() : QStringLiteral("127.0.0.1");
    D.ServerPort = Port;
    D.GuncellemePortu = QString::number(Testing::FreeTcpPort());
    D.DBServer = AServer ? Sunucu : QString();
    K.IniKaydet(D);
    if (!AParmakIzi.isEmpty()) {
      TMemIniFile Ini(K.IniFileName());
      Ini.WriteString(QStringLiteral("FVasrasyilanAyar"), QStringLiteral("FServerParmakIzi"), AParmakIzi);
      Ini.UpdateFile();
    }
  };
  struct TSil {
    std::function<void()> F;
    ~TSil() { F(); }
  };
  auto HesabiSil = [&] {
    try {
      auto S = SunucuBaglantisi(QStringLiteral("SYSDBA"), SysdbaSifresi);
      S->ExecSQL(QStringLiteral("DROP USER MISAFIRA_APP"));
      S->Commit();
    } catch (const std::exception &) {
    }
  };
  HesabiSil();
  TSil Sil{HesabiSil};
  auto Baslat = [](QProcess &P, const QString &AKlasor) {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Env.insert(QStringLiteral("MISAFIRA_HOME"), AKlasor);
    Env.insert(QStringLiteral("MISAFIRA_PENCERE_KAYDI"), AKlasor + QStringLiteral("pencereler.txt"));
    P.setProcessEnvironment(Env);
    P.setProcessChannelMode(QProcess::ForwardedChannels);
    P.start(Testing::BuildPath(MISAFIRA_EXE), {QStringLiteral("-sp")});
    return P.waitForStarted(10000);
  };
  auto Kayit = [](const QString &AKlasor) {
    QFile F(AKlasor + QStringLiteral("pencereler.txt"));
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
  };
  QProcess SunucuP, IstemciP;
  struct TBitir {
    QProcess &P;
    ~TBitir() {
      if (P.state() != QProcess::NotRunning) {
        P.terminate();
        if (!P.waitForFinished(10000))
          P.kill();
        P.waitForFinished(5000);
      }
    }
  };
  // The program server.
  Ayarla(SunucuKlasoru, QStringLiteral("SYSDBA"), SysdbaSifresi, true, QString());
  ASSERT_TRUE(Baslat(SunucuP, SunucuKlasoru));
  TBitir B1{SunucuP};
  const QString Sertifika = SunucuKlasoru + QStringLiteral("Settings/Server/sunucu.crt");
  ASSERT_TRUE(Testing::WaitFor(
      [&] {
        SunucuP.waitForFinished(20);
        if (SunucuP.state() == QProcess::NotRunning || !QFileInfo::exists(Sertifika))
          return SunucuP.state() == QProcess::NotRunning;
        QTcpSocket S;
        S.connectToHost(QHostAddress::LocalHost, Port.toUShort());
        return S.waitForConnected(200);
      },
      120000));
  ASSERT_EQ(SunucuP.state(), QProcess::Running) << Kayit(SunucuKlasoru).toStdString();
  QFile SertifikaDosyasi(Sertifika);
  ASSERT_TRUE(SertifikaDosyasi.open(QIODevice::ReadOnly));
  const QString Izi = DkSunucuKimligi::ParmakIzi(QSslCertificate(SertifikaDosyasi.readAll(), QSsl::Pem));
  ASSERT_EQ(Izi.size(), 95);
  // The client desk: AHMET remembered, the server's fingerprint trusted before.
  Ayarla(IstemciKlasoru, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), false, Izi);
  ASSERT_TRUE(Baslat(IstemciP, IstemciKlasoru));
  TBitir B2{IstemciP};
  QString Kullanici;
  // Each look with a connection of its own (the monitoring tables are a snapshot).
  ASSERT_TRUE(Testing::WaitFor(
      [&] {
        IstemciP.waitForFinished(200);
        if (IstemciP.state() == QProcess::NotRunning)
          return true;
        auto S = SunucuBaglantisi(QStringLiteral("SYSDBA"), SysdbaSifresi, QString(), SunucuYolu);
        Kullanici = VarToStr(S->ExecSQLScalar(QStringLiteral("SELECT LIST(DISTINCT TRIM(MON$USER)) FROM "
                                                             "MON$ATTACHMENTS WHERE MON$REMOTE_PID = ?"),
                                              {IstemciP.processId()}))
                        .trimmed();
        return !Kullanici.isEmpty();
      },
      60000))
      << Kayit(IstemciKlasoru).toStdString()
      << VarToStr(SunucuBaglantisi(QStringLiteral("SYSDBA"), SysdbaSifresi, QString(), SunucuYolu)
                      ->ExecSQLScalar(QStringLiteral("SELECT LIST(TRIM(MON$USER) || ' ' || COALESCE(MON$REMOTE_PID, 0) "
                                                     "|| ' ' || COALESCE(MON$ROLE, '')) FROM MON$ATTACHMENTS")))
             .toStdString();
  ASSERT_EQ(IstemciP.state(), QProcess::Running) << Kayit(IstemciKlasoru).toStdString();
  EXPECT_EQ(Kullanici, QStringLiteral("MISAFIRA_APP")) << Kayit(IstemciKlasoru).toStdString();
  EXPECT_FALSE(Kayit(IstemciKlasoru).contains(QStringLiteral("Kutu: "))) << Kayit(IstemciKlasoru).toStdString();
}
