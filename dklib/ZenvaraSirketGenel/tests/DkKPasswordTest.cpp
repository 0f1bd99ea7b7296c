// The login component on real databases: who is the administrator (the embedded engine
// checks no password, so the database's own administrator password decides there), the
// staff check, and the schema update on the administrator's road.
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/ZenvaraSirketGenel/tests/KPasswordTestUtil.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#ifdef MISAFIRA_HOTEL_DB_FIXTURE
#include "testing/HotelDatabase.h"
#endif

using namespace DkGenel;
using namespace KPasswordTestUtil;

namespace {

using Testing::CPassword;
using Testing::CUser;
using Testing::OpenConnection;

qint64 VersionOf(const QString &APath) {
  auto C = OpenConnection(APath);
  return C->ExecSQLScalar(QStringLiteral("SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE")).toLongLong();
}

class KPasswordTest : public TLoginFixture {
protected:
  void SetUp() override {
    TLoginFixture::SetUp();
    K->YeniGenSistemi = true;
  }
  // A small database at version 0 whose one block adds a column (no settings table).
  void SmallDatabase() {
    Path = Testing::Home() + QStringLiteral("MISAFIRA.FDB");
    DbDriver::CreateFirebirdDatabase(Path, QString(), CUser, CPassword);
    {
      auto Setup = OpenConnection(Path);
      Setup->ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
      Setup->ExecSQL(QStringLiteral("CREATE SEQUENCE VERSION_ID_GEN"));
    }
    Blocks.Add(QStringLiteral("1"))->Strings()->Add(QStringLiteral("ALTER TABLE T ADD C1 INTEGER"));
  }
  // Signs in as the host does on a server-mode workstation of the embedded engine.
  TADConnection *SignIn(const QString &AUser, const QString &APassword) {
    const TKPasswordData D = Giris(AUser, APassword);
    TADConnection *C = HostBaglan(D);
    K->SetDkGenelSkt(C, D, QStringLiteral("0"));
    return C;
  }
  QString LogPath(const QString &AName = QStringLiteral("MISAFIRA.Log")) const {
    return K->AyarDizini() + QStringLiteral("DBUpdate/") + AName;
  }

  QString Path;
  TJvMultiStringHolder Blocks;
};

} // namespace

TEST_F(KPasswordTest, SettingsFolderIsTheIniPathOrTheDataFolder) {
  EXPECT_EQ(K->AyarDizini(), Genel->DataDizini());
  K->IniFilePath = QStringLiteral("   ");
  EXPECT_EQ(K->AyarDizini(), Genel->DataDizini());
  K->IniFilePath = Testing::Home() + QStringLiteral("Ayarlar");
  EXPECT_EQ(K->AyarDizini(), Testing::Home() + QStringLiteral("Ayarlar/"));
  EXPECT_EQ(K->IniFileName(), Testing::Home() + QStringLiteral("Ayarlar/Ini/DkKPassword1.ini"));
  // The component forgets a general component that goes away.
  Genel.reset();
  EXPECT_EQ(K->DkGenel(), nullptr);
}

TEST_F(KPasswordTest, TheLoginGoesToTheGeneralComponent) {
  SmallDatabase();
  Genel->PersonelBlKodu.clear();
  TADConnection *C = SignIn(QStringLiteral("AHMET"), QStringLiteral("ahmet1"));
  EXPECT_EQ(Genel->LoginUserName, QStringLiteral("AHMET"));
  EXPECT_EQ(Genel->LoginUserPass, QStringLiteral("ahmet1"));
  // A staff member on a server-mode workstation opens the database as its administrator.
  EXPECT_EQ(Genel->DBUserName, QStringLiteral("SYSDBA"));
  EXPECT_EQ(Genel->DBPassword, QStringLiteral("ahmet1"));
  EXPECT_EQ(Genel->PersonelBlKodu, QStringLiteral("0"));
  EXPECT_GT(Genel->ServerDate, 0);
  // A staff key already set is kept.
  Genel->PersonelBlKodu = QStringLiteral("7");
  K->SetDkGenelSkt(C, Giris(QStringLiteral("AHMET"), QStringLiteral("ahmet1")), QStringLiteral("0"));
  EXPECT_EQ(Genel->PersonelBlKodu, QStringLiteral("7"));
  // Over a closed connection nobody is the administrator.
  Genel->Yetkili = true;
  C->Close();
  K->SetDkGenelSkt(C, Giris(QStringLiteral("SYSDBA"), CVarsayilanSifre), QStringLiteral("0"));
  EXPECT_FALSE(Genel->Yetkili);
}

TEST_F(KPasswordTest, OnTheEmbeddedEngineOnlyTheInstallationPasswordMakesTheAdministrator) {
  SmallDatabase();
  struct TCase {
    const char *User;
    QString Password;
    bool Yetkili;
  };
  const TCase Cases[] = {
      {"SYSDBA", CVarsayilanSifre, true},
      {"SYSDBA", QStringLiteral("masterkey"), false}, // the engine let it in, the login does not
      {"SYSDBA", QStringLiteral("1234"), false},
      {"SYSDBA", CVarsayilanSifre.toUpper(), false},
      {"sysdba", CVarsayilanSifre, false}, // compared exactly, as typed
      {"AHMET", CVarsayilanSifre, false},
  };
  for (const TCase &C : Cases) {
    SignIn(C.User, C.Password);
    EXPECT_EQ(Genel->Yetkili, C.Yetkili) << C.User << "/" << C.Password.toStdString();
  }

  // The installation names its own default password.
  QDir().mkpath(Testing::Home() + QStringLiteral("Settings"));
  WriteTextFile(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"),
                QStringLiteral("[Kurulum]\r\nVarsayilanSifre=Otel2024\r\n"), TEncoding::UTF8);
  EXPECT_EQ(TDkKPassword::KurulumVarsayilanSifre(), QStringLiteral("Otel2024"));
  SignIn(QStringLiteral("SYSDBA"), QStringLiteral("Otel2024"));
  EXPECT_TRUE(Genel->Yetkili);
  SignIn(QStringLiteral("SYSDBA"), CVarsayilanSifre);
  EXPECT_FALSE(Genel->Yetkili);
  // An empty value is no password: the build's one holds.
  WriteTextFile(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"), QStringLiteral("[Kurulum]\r\nVarsayilanSifre=\r\n"),
                TEncoding::UTF8);
  EXPECT_EQ(TDkKPassword::KurulumVarsayilanSifre(), CVarsayilanSifre);
}

TEST_F(KPasswordTest, AWrongAdministratorPasswordRunsNoUpdate) {
  SmallDatabase();
  TADConnection *C = SignIn(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
  ASSERT_TRUE(C->Connected());
  EXPECT_FALSE(Genel->Yetkili);
  TKPasswordData D = Giris(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
  TButton Btn;
  // This database has no staff table: the check fails without a message.
  EXPECT_FALSE(K->SetKullaniciBilgileri(C, D, PersonelTablosu(), &Btn));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_FALSE(K->ExecuteUpdateYetkili(C, &Blocks, QStringLiteral("MISAFIRADB")));
  EXPECT_EQ(VersionOf(Path), 0);
}

TEST_F(KPasswordTest, AStaffLoginNeverRunsTheUpdateBlocks) {
  SmallDatabase();
  TADConnection *C = SignIn(QStringLiteral("AHMET"), QStringLiteral("123"));
  EXPECT_FALSE(K->ExecuteUpdateYetkili(C, &Blocks, QStringLiteral("MISAFIRADB")));
  EXPECT_FALSE(QFile::exists(LogPath()));
  EXPECT_EQ(VersionOf(Path), 0);

  C = SignIn(QStringLiteral("SYSDBA"), CVarsayilanSifre);
  EXPECT_TRUE(K->ExecuteUpdateYetkili(C, &Blocks, QStringLiteral("MISAFIRADB")));
  EXPECT_TRUE(QFile::exists(LogPath()));
  EXPECT_EQ(VersionOf(Path), 1);
}

TEST_F(KPasswordTest, ExecuteUpdateWritesTheLogUnderTheIniPath) {
  SmallDatabase();
  TADConnection *C = SignIn(QStringLiteral("SYSDBA"), CVarsayilanSifre);
  K->IniFilePath = Testing::Home() + QStringLiteral("Ayar/");
  K->ExecuteUpdate(C, &Blocks, QStringLiteral("MISAFIRADB"));
  const QString Log = Cp1254ToString(ReadFileBytes(Testing::Home() + QStringLiteral("Ayar/DBUpdate/MISAFIRA.Log")));
  EXPECT_TRUE(Log.contains(QStringLiteral("OK......:  ALTER TABLE T ADD C1 INTEGER \r\n")));
  EXPECT_EQ(VersionOf(Path), 1);
}

#ifdef MISAFIRA_HOTEL_DB_FIXTURE
// The hotel database: its settings row holds the administrator password, its staff
// table the users.
namespace {

class KPasswordHotelTest : public KPasswordTest {
protected:
  void SetUp() override {
    KPasswordTest::SetUp();
    Path = Testing::HotelDatabase(Testing::THotelDbLevel::Current);
    auto C = OpenConnection(Path);
    const QString Ekle = QStringLiteral(
        "INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) VALUES (?, ?, ?, ?, ?, ?)");
    C->ExecSQL(Ekle, {1, QStringLiteral("AHMET"), TUtils::MD5(QStringLiteral("ahmet1")), QStringLiteral("Ahmet"),
                      QStringLiteral("Yılmaz"), 1});
    C->ExecSQL(Ekle, {2, QStringLiteral("PASIF"), TUtils::MD5(QStringLiteral("pasif1")), QStringLiteral("Pasif"),
                      QStringLiteral("Kişi"), 0});
    C->ExecSQL(Ekle, {3, QStringLiteral("BELIRSIZ"), TUtils::MD5(QStringLiteral("bel1")), QStringLiteral("Belirsiz"),
                      QStringLiteral("Durum"), QVariant()});
  }
  void SetAdminPassword(const QVariant &AValue) {
    OpenConnection(Path)->ExecSQL(QStringLiteral("UPDATE AYAR SET ADMINPASSWORD = ?"), {AValue});
  }
};

} // namespace

TEST_F(KPasswordHotelTest, TheSettingsRowNamesTheAdministratorPassword) {
  struct TCase {
    QVariant Stored; // AYAR.ADMINPASSWORD
    QString Typed;
    bool Yetkili;
  };
  const QString Yeni = QStringLiteral("Yeni.Sifre9");
  const TCase Cases[] = {
      {QVariant(), CVarsayilanSifre, true},
      {QStringLiteral(""), CVarsayilanSifre, true},
      {TUtils::MD5(Yeni), Yeni, true},
      {TUtils::MD5(Yeni), CVarsayilanSifre, false}, // the default no longer holds once one is set
      {TUtils::MD5(Yeni).toLower(), Yeni, true},    // hexadecimal digits in either case
      {TUtils::MD5(Yeni), QStringLiteral("masterkey"), false},
  };
  for (const TCase &C : Cases) {
    SetAdminPassword(C.Stored);
    SignIn(QStringLiteral("SYSDBA"), C.Typed);
    EXPECT_EQ(Genel->Yetkili, C.Yetkili) << C.Stored.toString().toStdString() << " / " << C.Typed.toStdString();
  }
  // Without a settings row the default holds again.
  OpenConnection(Path)->ExecSQL(QStringLiteral("DELETE FROM AYAR"));
  SignIn(QStringLiteral("SYSDBA"), CVarsayilanSifre);
  EXPECT_TRUE(Genel->Yetkili);
  SignIn(QStringLiteral("SYSDBA"), Yeni);
  EXPECT_FALSE(Genel->Yetkili);
}

TEST_F(KPasswordHotelTest, OnlyActiveStaffWithTheirOwnPasswordSignIn) {
  struct TCase {
    const char *User;
    const char *Password;
    bool Accepted;
    const char *Name; // PersonelAdi PersonelSoyadi PersonelBlKodu, as shown
    const char *Caption;
  };
  const TCase Cases[] = {
      {"AHMET", "ahmet1", true, "Ahmet Yılmaz 1", "Kullanıcı Adı AHMET"},
      {"SYSDBA", MISAFIRA_DB_DEFAULT_PASSWORD, true, "Yetkili  ", "Kullanıcı Adı Yetkili"},
      {"AHMET", "ahmet", false, "", ""},
      {"AHMET", "", false, "", ""},
      {"PASIF", "pasif1", false, "", ""},   // passive staff
      {"BELIRSIZ", "bel1", false, "", ""},  // no active flag is no active staff
      {"SYSDBA", "masterkey", false, "", ""}, // not the administrator, and no staff row
      {"sysdba", MISAFIRA_DB_DEFAULT_PASSWORD, false, "", ""},
      {"", "", false, "", ""},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(std::string(C.User) + "/" + C.Password);
    Messages.clear();
    Genel->PersonelAdi = Genel->PersonelSoyadi = QStringLiteral("?");
    TADConnection *Con = SignIn(QString::fromUtf8(C.User), QString::fromUtf8(C.Password));
    TKPasswordData D = Giris(QString::fromUtf8(C.User), QString::fromUtf8(C.Password));
    TButton Btn;
    EXPECT_EQ(K->SetKullaniciBilgileri(Con, D, PersonelTablosu(), &Btn), C.Accepted);
    if (C.Accepted) {
      EXPECT_EQ(Genel->PersonelAdi + QLatin1Char(' ') + Genel->PersonelSoyadi + QLatin1Char(' ') + Genel->PersonelBlKodu,
                QString::fromUtf8(C.Name));
      EXPECT_EQ(Btn.Caption(), QString::fromUtf8(C.Caption));
      EXPECT_TRUE(Messages.isEmpty());
    } else {
      EXPECT_EQ(Messages, QStringList{CKontrolEdin});
      EXPECT_EQ(D.BlPerKodu, QStringLiteral("0"));
      EXPECT_TRUE(Btn.Caption().isEmpty());
    }
  }
}

TEST_F(KPasswordHotelTest, AClientTakesTheStaffKeyFromItsProgramServer) {
  TADConnection *Con = SignIn(QStringLiteral("AHMET"), QStringLiteral("yanlis"));
  struct TCase {
    const char *Key;
    bool Accepted;
  };
  const TCase Cases[] = {{"1", true}, {"2", false}, {"3", false}, {"99", false}, {"0", false}, {"abc", false}, {"", false}};
  for (const TCase &C : Cases) {
    Messages.clear();
    // The password is not checked again: the program server did.
    TKPasswordData D = Giris(QStringLiteral("AHMET"), QStringLiteral("yanlis"), false);
    D.BlPerKodu = QString::fromLatin1(C.Key);
    EXPECT_EQ(K->SetKullaniciBilgileri(Con, D, PersonelTablosu()), C.Accepted) << C.Key;
    EXPECT_EQ(Messages.isEmpty(), C.Accepted) << C.Key;
    if (C.Accepted) {
      EXPECT_EQ(Genel->PersonelAdi, QStringLiteral("Ahmet"));
    }
  }
}

TEST_F(KPasswordHotelTest, AStaffTableWithoutAnActiveFlagAndDatabaseErrors) {
  TADConnection *Con = SignIn(QStringLiteral("PASIF"), QStringLiteral("pasif1"));
  // A table that has no active flag: every row may sign in.
  TPersonelTabloInfoRec R = PersonelTablosu();
  R.DurumuAlani.clear();
  TKPasswordData D = Giris(QStringLiteral("PASIF"), QStringLiteral("pasif1"));
  EXPECT_TRUE(K->SetKullaniciBilgileri(Con, D, R));
  EXPECT_EQ(Genel->PersonelBlKodu, QStringLiteral("2"));
  // A table or column that does not exist: refused without a message.
  for (const auto &Bozuk : {std::pair{&TPersonelTabloInfoRec::TabloAdi, "YOK_TABLO"},
                            std::pair{&TPersonelTabloInfoRec::PasswordAlani, "YOK_ALAN"},
                            std::pair{&TPersonelTabloInfoRec::DurumuAlani, "YOK_DURUM"}}) {
    TPersonelTabloInfoRec B = PersonelTablosu();
    B.*(Bozuk.first) = QString::fromLatin1(Bozuk.second);
    Messages.clear();
    TKPasswordData D2 = Giris(QStringLiteral("AHMET"), QStringLiteral("ahmet1"));
    EXPECT_FALSE(K->SetKullaniciBilgileri(Con, D2, B)) << Bozuk.second;
    EXPECT_TRUE(Messages.isEmpty()) << Bozuk.second;
  }
}

#ifdef MISAFIRA_FB_PACK
// The hotel database's own blocks and the built pack, as the administrator's login runs
// them on a database that the set-up left at version 0 and on one at version 5 that
// has every column already.
namespace {
void LoadHotelBlocks(TJvMultiStringHolder &AHolder) {
  AHolder.LoadFromText(ReadTextFile(Testing::BuildPath(MISAFIRA_DATABASE_DIR) + QStringLiteral("/UpdateBlocks_Ana.sql")));
}
void PlacePack() {
  QFile::remove(Testing::Home() + QStringLiteral("mtsFBPRC.azt"));
  ASSERT_TRUE(QFile::copy(Testing::BuildPath(MISAFIRA_FB_PACK), Testing::Home() + QStringLiteral("mtsFBPRC.azt")));
}
int ErrorLines(const QString &ALogPath) {
  return int(Cp1254ToString(ReadFileBytes(ALogPath)).count(QStringLiteral("\r\nError...:  ")));
}
} // namespace

TEST_F(KPasswordTest, TheHotelBlocksBringABaseDatabaseToNineteen) {
  Path = Testing::HotelDatabase(Testing::THotelDbLevel::Base);
  PlacePack();
  LoadHotelBlocks(Blocks);
  // The 19 numbered blocks and the one that is tried again at every sign-in (it moves
  // no version).
  ASSERT_EQ(Blocks.Count(), 20);
  TADConnection *Con = SignIn(QStringLiteral("SYSDBA"), CVarsayilanSifre);
  ASSERT_TRUE(K->ExecuteUpdateYetkili(Con, &Blocks, QStringLiteral("MISAFIRADB")));

  EXPECT_EQ(VersionOf(Path), 19);
  EXPECT_EQ(ErrorLines(LogPath()), 0) << Cp1254ToString(ReadFileBytes(LogPath())).toStdString();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QStringLiteral("\n")).toStdString();
  // The pack's procedures work: a generator the database lacks is made on first use.
  auto C = OpenConnection(Path);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('TEST_NEW_GEN', 1)")).toLongLong(), 1);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT FIS_NO FROM FISNO_URET('KASA')")).toLongLong(), 1);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE MUSAITLIK_KONTROL_SURESI = 10")).toInt(), 1);
  C.reset();

  // At 19 nothing runs again.
  const qint64 Size = QFileInfo(LogPath()).size();
  K->ExecuteUpdateYetkili(Con, &Blocks, QStringLiteral("MISAFIRADB"));
  EXPECT_EQ(QFileInfo(LogPath()).size(), Size);
}

TEST_F(KPasswordTest, ColumnsThatExistAreLoggedAsErrorsAndTheProceduresReloadOverThemselves) {
  Path = Testing::HotelDatabase(Testing::THotelDbLevel::Current);
  PlacePack();
  OpenConnection(Path)->ExecSQL(QStringLiteral("ALTER SEQUENCE VERSION_ID_GEN RESTART WITH 5"));
  LoadHotelBlocks(Blocks);
  TADConnection *Con = SignIn(QStringLiteral("SYSDBA"), CVarsayilanSifre);
  ASSERT_TRUE(K->ExecuteUpdateYetkili(Con, &Blocks, QStringLiteral("MISAFIRADB")));

  EXPECT_EQ(VersionOf(Path), 19);
  const QString Log = Cp1254ToString(ReadFileBytes(LogPath()));
  EXPECT_TRUE(Log.startsWith(QStringLiteral("Update Database Version : 6 (")));
  EXPECT_GT(ErrorLines(LogPath()), 0);
  EXPECT_TRUE(Log.contains(QStringLiteral("\r\nError...:  ALTER TABLE EFATURA_AYAR ADD EKLE_ACIKLAMA_2 SMALLINT; : ")));
  // Every procedure was dropped and loaded again without a message.
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QStringLiteral("\n")).toStdString();
  auto C = OpenConnection(Path);
  EXPECT_GE(C->ExecSQLScalar(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('KASA_GEN', 1)")).toLongLong(), 1);
}
#endif
#endif
