#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/CodePage.h"
#include "testing/DkTestConnection.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#ifdef MISAFIRA_HOTEL_DB_FIXTURE
#include "testing/HotelDatabase.h"

using namespace DkGenel;
#endif

namespace {

using Testing::CPassword;
using Testing::CUser;
using Testing::OpenConnection;

qint64 VersionOf(const QString &APath) {
  auto C = OpenConnection(APath);
  return C->ExecSQLScalar(QStringLiteral("SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE")).toLongLong();
}

class KPasswordTest : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Genel->DBCollate = QStringLiteral("PXW_TURK_CI_AI");
    Genel->DBCharSet = QStringLiteral("WIN1254");
    Genel->OnMessageHook = [this](bool &AAccept, TMesajHookType, const QString &AText, int &) {
      Messages << AText;
      AAccept = true;
    };
    K.SetDkGenel(Genel.get());
    K.YeniGenSistemi = true;
  }
  void TearDown() override {
    Con.reset();
    Trs.reset();
  }
  void Connect(const QString &APath) {
    Path = APath;
    Con = OpenConnection(APath);
    Trs = std::make_unique<TADTransaction>();
    Con->SetTransaction(Trs.get());
  }
  // A small database at version 0 whose one block adds a column.
  void SmallDatabase() {
    const QString P = Testing::Home() + QStringLiteral("MISAFIRA.FDB");
    DbDriver::CreateFirebirdDatabase(P, QString(), CUser, CPassword);
    {
      auto Setup = OpenConnection(P);
      Setup->ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
      Setup->ExecSQL(QStringLiteral("CREATE SEQUENCE VERSION_ID_GEN"));
    }
    Connect(P);
    Blocks.Add(QStringLiteral("1"))->Strings()->Add(QStringLiteral("ALTER TABLE T ADD C1 INTEGER"));
  }
  QString LogPath(const QString &AName = QStringLiteral("MISAFIRA.Log")) const {
    return K.AyarDizini() + QStringLiteral("DBUpdate/") + AName;
  }

  std::unique_ptr<TDkGenelCmp> Genel;
  TDkKPassword K;
  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TADTransaction> Trs;
  TJvMultiStringHolder Blocks;
  QStringList Messages;
};

} // namespace

TEST_F(KPasswordTest, SettingsFolderIsTheIniPathOrTheDataFolder) {
  EXPECT_EQ(K.AyarDizini(), Genel->DataDizini());
  K.IniFilePath = QStringLiteral("   ");
  EXPECT_EQ(K.AyarDizini(), Genel->DataDizini());
  K.IniFilePath = Testing::Home() + QStringLiteral("Ayarlar");
  EXPECT_EQ(K.AyarDizini(), Testing::Home() + QStringLiteral("Ayarlar/"));
  // The component forgets a general component that goes away.
  Genel.reset();
  EXPECT_EQ(K.DkGenel(), nullptr);
}

TEST_F(KPasswordTest, OnlyTheDatabaseAdministratorIsYetkili) {
  SmallDatabase();
  struct TCase {
    const char *User;
    const char *Password;
    bool Yetkili;
  };
  const TCase Cases[] = {
      {"SYSDBA", "masterkey", true},
      {"AHMET", "masterkey", false},
      {"SYSDBA", "1234", false},
      {"sysdba", "masterkey", false}, // compared exactly, as the login gives it
      {"", "", false},
  };
  for (const TCase &C : Cases) {
    K.SetDkGenelSkt(Con.get(), TDkLoginData{C.User, C.Password}, QStringLiteral("TR"));
    EXPECT_EQ(Genel->Yetkili, C.Yetkili) << C.User << "/" << C.Password;
    EXPECT_EQ(Genel->LoginUserName, C.User);
    EXPECT_EQ(Genel->LoginUserPass, C.Password);
    EXPECT_EQ(Genel->DBUserName, CUser);
    EXPECT_EQ(Genel->DBPassword, CPassword);
  }
  EXPECT_GT(Genel->ServerDate, 0);
  EXPECT_EQ(K.DefaultResourceID, "TR");
}

TEST_F(KPasswordTest, AStaffLoginNeverRunsTheUpdateBlocks) {
  SmallDatabase();
  K.SetDkGenelSkt(Con.get(), TDkLoginData{QStringLiteral("AHMET"), QStringLiteral("123")}, QString());
  EXPECT_FALSE(K.ExecuteUpdateYetkili(Con.get(), &Blocks, QStringLiteral("MISAFIRADB")));
  EXPECT_FALSE(QFile::exists(LogPath()));
  EXPECT_EQ(VersionOf(Path), 0);

  K.SetDkGenelSkt(Con.get(), TDkLoginData{CUser, CPassword}, QString());
  EXPECT_TRUE(K.ExecuteUpdateYetkili(Con.get(), &Blocks, QStringLiteral("MISAFIRADB")));
  EXPECT_TRUE(QFile::exists(LogPath()));
  EXPECT_EQ(VersionOf(Path), 1);
}

TEST_F(KPasswordTest, ExecuteUpdateWritesTheLogUnderTheIniPath) {
  SmallDatabase();
  K.IniFilePath = Testing::Home() + QStringLiteral("Ayar/");
  K.ExecuteUpdate(Con.get(), &Blocks, QStringLiteral("MISAFIRADB"));
  const QString Log = Cp1254ToString(ReadFileBytes(Testing::Home() + QStringLiteral("Ayar/DBUpdate/MISAFIRA.Log")));
  EXPECT_TRUE(Log.contains(QStringLiteral("OK......:  ALTER TABLE T ADD C1 INTEGER \r\n")));
  EXPECT_EQ(VersionOf(Path), 1);
}

#if defined(MISAFIRA_HOTEL_DB_FIXTURE) && defined(MISAFIRA_FB_PACK)
// The hotel database's own blocks and the built pack, as the administrator's login runs
// them on a database that the set-up left at version 0 and on one at version 5 that
// has every column already.
namespace {
void LoadHotelBlocks(TJvMultiStringHolder &AHolder) {
  AHolder.LoadFromText(ReadTextFile(QStringLiteral(MISAFIRA_DATABASE_DIR) + QStringLiteral("/UpdateBlocks_Ana.sql")));
}
void PlacePack() {
  QFile::remove(Testing::Home() + QStringLiteral("mtsFBPRC.azt"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(MISAFIRA_FB_PACK), Testing::Home() + QStringLiteral("mtsFBPRC.azt")));
}
int ErrorLines(const QString &ALogPath) {
  return int(Cp1254ToString(ReadFileBytes(ALogPath)).count(QStringLiteral("\r\nError...:  ")));
}
} // namespace

TEST_F(KPasswordTest, TheHotelBlocksBringABaseDatabaseToEighteen) {
  Connect(Testing::HotelDatabase(Testing::THotelDbLevel::Base));
  PlacePack();
  LoadHotelBlocks(Blocks);
  ASSERT_EQ(Blocks.Count(), 18);
  K.SetDkGenelSkt(Con.get(), TDkLoginData{CUser, CPassword}, QString());
  ASSERT_TRUE(K.ExecuteUpdateYetkili(Con.get(), &Blocks, QStringLiteral("MISAFIRADB")));

  EXPECT_EQ(VersionOf(Path), 18);
  EXPECT_EQ(ErrorLines(LogPath()), 0) << Cp1254ToString(ReadFileBytes(LogPath())).toStdString();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QStringLiteral("\n")).toStdString();
  // The pack's procedures work: a generator the database lacks is made on first use.
  auto C = OpenConnection(Path);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('TEST_NEW_GEN', 1)")).toLongLong(), 1);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT FIS_NO FROM FISNO_URET('KASA')")).toLongLong(), 1);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE MUSAITLIK_KONTROL_SURESI = 10")).toInt(), 1);
  C.reset();

  // At 18 nothing runs again.
  const qint64 Size = QFileInfo(LogPath()).size();
  K.ExecuteUpdateYetkili(Con.get(), &Blocks, QStringLiteral("MISAFIRADB"));
  EXPECT_EQ(QFileInfo(LogPath()).size(), Size);
}

TEST_F(KPasswordTest, ColumnsThatExistAreLoggedAsErrorsAndTheProceduresReloadOverThemselves) {
  Connect(Testing::HotelDatabase(Testing::THotelDbLevel::Current));
  PlacePack();
  Con->ExecSQL(QStringLiteral("ALTER SEQUENCE VERSION_ID_GEN RESTART WITH 5"));
  LoadHotelBlocks(Blocks);
  K.SetDkGenelSkt(Con.get(), TDkLoginData{CUser, CPassword}, QString());
  ASSERT_TRUE(K.ExecuteUpdateYetkili(Con.get(), &Blocks, QStringLiteral("MISAFIRADB")));

  EXPECT_EQ(VersionOf(Path), 18);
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
