// The login settings file: what a new workstation starts with, what the file gives back,
// and that no password is ever readable in it (older enciphered values still read).
#include "dklib/ZenvaraSirketGenel/tests/KPasswordTestUtil.h"

#include "platform/rtl/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace KPasswordTestUtil;

namespace {

// Checks how the login settings are loaded from and saved to the ini file, with the password
// fields as the main concern. Tests prepare the file in one of two ways: DosyaYaz writes raw
// lines, or the login component K saves a record through IniKaydet and SaveDBAdminPasswordToIni.
// Results are then read through K, by Oku or IniYukle, or straight from the file by Deger, which
// shows the stored form instead of the opened one. The tests share the ini file and the data
// protection key file, so a test that changes the key path affects the sealing and opening after
// it.
class KPasswordIniTest : public TLoginFixture {
protected:
  // Puts the section header in front of the given lines, so callers pass bare Key=Value lines
  // ending in CRLF. The folder is made first because the file may be written before any save has
  // created it.
  void DosyaYaz(const QString &ASatirlar) {
    QDir().mkpath(QFileInfo(IniPath()).absolutePath());
    WriteTextFile(IniPath(), QStringLiteral("[FVasrasyilanAyar]\r\n") + ASatirlar, TEncoding::UTF8);
  }
  TKPasswordData Oku() {
    // Works on a copy of the host's defaults, since IniYukle changes the record it is given. Later
    // calls start from the same defaults.
    TKPasswordData D = K->VarsayilanAyarlar;
    K->IniYukle(D);
    return D;
  }
  QString Deger(const QString &AKey) {
    TMemIniFile Ini(IniPath());
    // The fallback tells a missing key from an empty one: a check against QString() passes only if
    // the key is in the file without a value.
    return Ini.ReadString(QStringLiteral("FVasrasyilanAyar"), AKey, QStringLiteral("<yok>"));
  }
  // A value of the older form: the line cipher under the program's line key.
  static QString EskiBicim(const QString &APlain) { return TDkGenelCmp::MadSifrele(APlain, TUtils::SocketPassword()); }
};

} // namespace

TEST_F(KPasswordIniTest, ANewWorkstationStartsWithTheHostsSettings) {
  const TKPasswordData D = Oku();
  // These ports come from the host defaults that Oku copies in. IniYukle's own are 3055 and 3056,
  // as the blank record below shows.
  EXPECT_EQ(D.ServerPort, QStringLiteral("3060"));
  EXPECT_EQ(D.GuncellemePortu, QStringLiteral("3061"));
  EXPECT_TRUE(D.ServerCalisma);
  EXPECT_FALSE(D.SifremiHatirla);
  EXPECT_TRUE(D.KullaniciSifresi.isEmpty());
  EXPECT_TRUE(D.ServerIpList.isEmpty());
  EXPECT_TRUE(D.DBServer.isEmpty());
  // Reading writes nothing.
  EXPECT_FALSE(QFileInfo::exists(IniPath()));
  // A host without port settings gets the component's own.
  TKPasswordData Bos;
  K->IniYukle(Bos);
  EXPECT_EQ(Bos.ServerPort, QStringLiteral("3055"));
  EXPECT_EQ(Bos.GuncellemePortu, QStringLiteral("3056"));
}

TEST_F(KPasswordIniTest, WhatTheFileHoldsReplacesTheDefaults) {
  struct TCase {
    const char *Lines;
    const char *ServerPort, *GncPort, *ServerIp, *DBServer;
    bool ServerCalisma;
    QStringList Hosts;
  };
  // A port key that is present but empty or blank gives the component's 3055 or 3056, not the
  // host's 3060 or 3061, which stay only when the key is absent. In the third row a blank
  // FServerPort gives 3055 while FGncPort=5000 stands. The empty entry between the two bars of
  // ServerIpList is kept, so the first row reads four hosts.
  const TCase Cases[] = {
      {"FServerPort=4000\r\nFGncPort=4001\r\nFServerIp=otel-sunucu\r\nFServerCalisma=0\r\n"
       "ServerIpList=otel-sunucu|192.168.1.5||x/3050\r\nFDBServer=127.0.0.1/3050\r\n",
       "4000", "4001", "otel-sunucu", "127.0.0.1/3050", false,
       {"otel-sunucu", "192.168.1.5", "", "x/3050"}},
      {"FServerPort=\r\nFGncPort=\r\n", "3055", "3056", "", "", true, {}},
      {"FServerPort=  \r\nFGncPort=5000\r\n", "3055", "5000", "", "", true, {}},
      {"", "3060", "3061", "", "", true, {}},
  };
  for (const TCase &C : Cases) {
    DosyaYaz(QString::fromUtf8(C.Lines));
    const TKPasswordData D = Oku();
    EXPECT_EQ(D.ServerPort, QString::fromUtf8(C.ServerPort)) << C.Lines;
    EXPECT_EQ(D.GuncellemePortu, QString::fromUtf8(C.GncPort)) << C.Lines;
    EXPECT_EQ(D.ServerIp, QString::fromUtf8(C.ServerIp)) << C.Lines;
    EXPECT_EQ(D.DBServer, QString::fromUtf8(C.DBServer)) << C.Lines;
    EXPECT_EQ(D.ServerCalisma, C.ServerCalisma) << C.Lines;
    EXPECT_EQ(D.ServerIpList, C.Hosts) << C.Lines;
  }
}

TEST_F(KPasswordIniTest, SavedSettingsReadBackWithoutAReadablePassword) {
  // Ş lies outside Latin-1, so the read-back below also shows that sealing keeps the full text.
  TKPasswordData D = Giris(QStringLiteral("AHMET"), QStringLiteral("Gizli.Şifre1"), false);
  D.SifremiHatirla = true;
  D.ServerIp = QStringLiteral("otel-sunucu");
  D.ServerPort = QStringLiteral("3060");
  D.GuncellemePortu = QStringLiteral("3061");
  D.OtoGizlen = true;
  D.ServerIpList = QStringList{QStringLiteral("otel-sunucu"), QStringLiteral("10.0.0.2")};
  D.DBServer = QStringLiteral("db-sunucu/3051");
  K->IniKaydet(D);
  // Saved after IniKaydet, which puts DBADMINPSW last in the key order checked below.
  K->SaveDBAdminPasswordToIni(QStringLiteral("Yonetici.7"));

  const QString Metin = DosyaMetni(IniPath());
  // Searching for the plain ASCII start of the password finds a leak whatever encoding Ş would
  // have had in the file.
  EXPECT_FALSE(Metin.contains(QStringLiteral("Gizli")));
  EXPECT_FALSE(Metin.contains(QStringLiteral("Yonetici")));
  for (const char *Key : {"FKullaniciSifresi", "LoginKullaniciSifresi", "DBADMINPSW"})
    EXPECT_TRUE(Deger(QString::fromLatin1(Key)).startsWith(QStringLiteral("DP1:"))) << Key;
  // The keys in the order they are written; the file is written whole, no temporary
  // file stays beside it.
  TStringList Keys;
  TMemIniFile(IniPath()).ReadSection(QStringLiteral("FVasrasyilanAyar"), &Keys);
  EXPECT_EQ(Keys.ToStringList(),
            (QStringList{"FKullaniciAdi", "FKullaniciSifresi", "LoginKullaniciAdi", "LoginKullaniciSifresi",
                         "FSifremiHatirla", "FServerIp", "FServerPort", "FServerCalisma", "FOtoGizlen", "FGncPort",
                         "ServerIpList", "FDBServer", "DBADMINPSW"}));
  EXPECT_EQ(QDir(QFileInfo(IniPath()).absolutePath()).entryList(QDir::Files), QStringList{"DkKPassword1.ini"});

  // Starts from a blank record, so the values checked next cannot come from D or from the host's
  // defaults.
  TKPasswordData B;
  K->IniYukle(B);
  EXPECT_EQ(B.KullaniciAdi, QStringLiteral("AHMET"));
  EXPECT_EQ(B.KullaniciSifresi, QStringLiteral("Gizli.Şifre1"));
  EXPECT_EQ(B.LoginKullaniciSifresi, QStringLiteral("Gizli.Şifre1"));
  EXPECT_TRUE(B.SifremiHatirla);
  EXPECT_FALSE(B.ServerCalisma);
  EXPECT_TRUE(B.OtoGizlen);
  EXPECT_EQ(B.ServerIp, QStringLiteral("otel-sunucu"));
  EXPECT_EQ(B.ServerIpList, D.ServerIpList);
  EXPECT_EQ(B.DBServer, QStringLiteral("db-sunucu/3051"));
  EXPECT_EQ(K->ReadDBAdminPasswordFromIni(), QStringLiteral("Yonetici.7"));

  // Saving the settings again keeps the administrator's password.
  K->IniKaydet(B);
  EXPECT_EQ(K->ReadDBAdminPasswordFromIni(), QStringLiteral("Yonetici.7"));
}

TEST_F(KPasswordIniTest, APasswordNotToBeRememberedIsNeitherWrittenNorRead) {
  TKPasswordData D = Giris(QStringLiteral("AHMET"), QStringLiteral("ahmet1"));
  D.SifremiHatirla = false;
  K->IniKaydet(D);
  // The key is written without a value, not left out; a missing key would give the fallback text
  // of Deger.
  EXPECT_EQ(Deger(QStringLiteral("FKullaniciSifresi")), QString());
  EXPECT_EQ(Deger(QStringLiteral("FSifremiHatirla")), QStringLiteral("0"));
  // The login of the server-mode workstation is kept (sealed) all the same.
  EXPECT_TRUE(Deger(QStringLiteral("LoginKullaniciSifresi")).startsWith(QStringLiteral("DP1:")));
  EXPECT_EQ(Oku().LoginKullaniciSifresi, QStringLiteral("ahmet1"));

  // A file that holds a password beside FSifremiHatirla off: the dialog gets none.
  for (const char *Off : {"0", "False"}) {
    // The stored value is one that opens to ahmet1 when remembering is on, so the empty result is
    // due to the flag alone. Both 0 and False count as off.
    DosyaYaz(QStringLiteral("FSifremiHatirla=") + QString::fromLatin1(Off) + QStringLiteral("\r\nFKullaniciSifresi=") +
             EskiBicim(QStringLiteral("ahmet1")) + QStringLiteral("\r\n"));
    EXPECT_TRUE(Oku().KullaniciSifresi.isEmpty()) << Off;
  }
}

TEST_F(KPasswordIniTest, ValuesOfTheOlderFormStillReadAndWhatDoesNotOpenReadsEmpty) {
  // Sealed under another user's key.
  QString Yabanci;
  {
    QTemporaryDir Baska;
    SetDataProtectionKeyFileName(Baska.path() + QStringLiteral("/other.key"));
    QByteArray Sealed;
    ASSERT_TRUE(CryptProtectData("ahmet1", Sealed));
    Yabanci = QStringLiteral("DP1:") + QString::fromLatin1(Sealed.toBase64());
    // Must come before the cases run: the other key's folder is removed at the end of this block,
    // and Yabanci is meant to be read under a key that did not seal it.
    SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("keys/DataProtection.key"));
  }
  struct TCase {
    QString Stored;
    QString Read;
  };
  // Only the first two rows give text back. The fourth keeps its length but has its last four
  // characters replaced, and %%% has no Base64 characters. Yabanci holds the same ahmet1, so only
  // its key differs. A value that cannot be opened reads as an empty password, never as the raw
  // stored text.
  const TCase Cases[] = {
      {EskiBicim(QStringLiteral("ahmet1")), QStringLiteral("ahmet1")},
      {EskiBicim(QStringLiteral("Şifre-ğü")), QStringLiteral("Şifre-ğü")},
      {QStringLiteral("ahmet1"), QString()}, // clear text is no stored form
      {EskiBicim(QStringLiteral("ahmet1")).chopped(4) + QStringLiteral("AAAA"), QString()},
      {QStringLiteral("DP1:bm90IGEgc2VhbGVkIHZhbHVl"), QString()},
      {QStringLiteral("DP1:%%%"), QString()},
      {Yabanci, QString()},
      {QString(), QString()},
  };
  for (const TCase &C : Cases) {
    // FSifremiHatirla=1 is needed here, or KullaniciSifresi would be empty for every row and the
    // failing rows would prove nothing. The same value goes under three keys because each is read
    // into a different result.
    DosyaYaz(QStringLiteral("FSifremiHatirla=1\r\nFKullaniciSifresi=") + C.Stored + QStringLiteral("\r\nLoginKullaniciSifresi=") +
             C.Stored + QStringLiteral("\r\nDBADMINPSW=") + C.Stored + QStringLiteral("\r\n"));
    const TKPasswordData D = Oku();
    EXPECT_EQ(D.KullaniciSifresi, C.Read) << C.Stored.toStdString();
    EXPECT_EQ(D.LoginKullaniciSifresi, C.Read) << C.Stored.toStdString();
    EXPECT_EQ(K->ReadDBAdminPasswordFromIni(), C.Read) << C.Stored.toStdString();
  }
  // The next save writes them in the sealed form.
  DosyaYaz(QStringLiteral("FSifremiHatirla=1\r\nFKullaniciSifresi=") + EskiBicim(QStringLiteral("ahmet1")) + QStringLiteral("\r\n"));
  // Loading opens the older value and saving seals the opened text, so one load and save converts
  // the file.
  K->IniKaydet(Oku());
  EXPECT_TRUE(Deger(QStringLiteral("FKullaniciSifresi")).startsWith(QStringLiteral("DP1:")));
  EXPECT_EQ(Oku().KullaniciSifresi, QStringLiteral("ahmet1"));
}

TEST_F(KPasswordIniTest, WithoutAKeyNoPasswordIsKeptAtAll) {
  // A key file that is no key: nothing can be sealed, so nothing is written.
  const QString Bozuk = Testing::Home() + QStringLiteral("keys/broken.key");
  QDir().mkpath(Testing::Home() + QStringLiteral("keys"));
  WriteFileBytes(Bozuk, "kisa");
  SetDataProtectionKeyFileName(Bozuk);
  TKPasswordData D = Giris(QStringLiteral("SYSDBA"), QStringLiteral("gizli1"));
  // Remembering is on, so the empty FKullaniciSifresi below comes from the failed sealing and not
  // from the flag.
  D.SifremiHatirla = true;
  K->IniKaydet(D);
  K->SaveDBAdminPasswordToIni(QStringLiteral("gizli1"));
  EXPECT_FALSE(DosyaMetni(IniPath()).contains(QStringLiteral("gizli")));
  EXPECT_EQ(Deger(QStringLiteral("FKullaniciSifresi")), QString());
  EXPECT_EQ(Deger(QStringLiteral("DBADMINPSW")), QString());
  // A password that cannot be sealed does not stop the save: the other settings still reach the
  // file.
  EXPECT_EQ(Deger(QStringLiteral("FKullaniciAdi")), QStringLiteral("SYSDBA"));
}
