/*
 * Checks the object holding the application-wide constants: its creation at program start, the
 * Logs folder its constructor makes, and the values it hands out by index. Some of those values
 * come from fields of the object and others from the shared default cache, so tests that touch the
 * cache release it before and after.
 */
#include "dklib/core/util/CacheU.h"
#include "dklib/core/util/SabitlerU.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

TEST(Sabitler, CreatedWithTheApplicationObject) {
  ASSERT_NE(gSabitler, nullptr);
  EXPECT_TRUE(gSabitler->ConfigFileName.endsWith("/Config.json"));
}

// A program that names nothing of the unit (only its application object is built) still
// starts with the constants: the Logs folder appears in its program folder.
TEST(Sabitler, EveryProgramOfTheLibraryMakesTheLogsFolderAtStart) {
  // The child process gets a home folder of its own, so a Logs folder found there can only come
  // from its start and not from this test program.
  const QString Folder = Testing::Home() + QStringLiteral("program");
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("MISAFIRA_HOME"), Folder);
  QProcess P;
  P.setProcessEnvironment(Env);
  P.start(Testing::BuildPath(DKLIB_START_PROBE_EXE), {});
  ASSERT_TRUE(P.waitForFinished(30000));
  EXPECT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
  EXPECT_TRUE(QDir(Folder + QStringLiteral("/Logs")).exists());
}

TEST(Sabitler, StartCreatesLogsFolderAndSetsTheFields) {
  // The folder must be absent first, or its presence after construction would prove nothing.
  ASSERT_FALSE(QDir(Testing::Home() + "Logs").exists());
  TSabitler S;
  EXPECT_TRUE(QDir(Testing::Home() + "Logs").exists());
  EXPECT_EQ(S.ConfigFileName, Testing::Home() + "Config.json");
  EXPECT_EQ(S.ZenvaraVersion, 0);
  EXPECT_TRUE(S.Versiyon.isEmpty());
  EXPECT_FALSE(S.IsLogin);
  EXPECT_EQ(S.GetByIndex(3).toString(), Testing::Home() + "Logs/");
}

TEST(Sabitler, IndexZeroIsTheAppCodeWithTheGeneration) {
  TSabitler S;
  S.AppKod = "ZV";
  S.ZenvaraVersion = 9;
  Variant V;
  S.GetByIndex(0, V);
  EXPECT_EQ(V.toString(), "ZV9");
  // A generation of 0 means none and is left out: "ZV" with 9 gives "ZV9", with 0 just "ZV".
  S.ZenvaraVersion = 0;
  EXPECT_EQ(S.GetByIndex(0).toString(), "ZV");
}

TEST(Sabitler, IndexOneAndTwoComeFromTheSharedCache) {
  // Starts from an empty cache, so entries left by other tests cannot hide the defaults.
  ReleaseDefaultCache();
  TSabitler S;
  EXPECT_EQ(S.GetByIndex(1).toString(), TSabitler::DefaultABKFINServer());
  EXPECT_TRUE(TSabitler::DefaultABKFINServer().startsWith("https://"));
  EXPECT_FALSE(S.GetByIndex(2).toBool());

  DefaultCache()->Add("ABKFINServer", QStringLiteral("https://other.example/")).Add("IsDebug", true);
  // The same object now gives other values, so the cache is consulted on every call and not copied
  // at construction.
  EXPECT_EQ(S.GetByIndex(1).toString(), "https://other.example/");
  EXPECT_TRUE(S.GetByIndex(2).toBool());
  DefaultCache()->Clear();
  ReleaseDefaultCache();
  // An index without a value gives an invalid Variant and no exception.
  EXPECT_FALSE(S.GetByIndex(4).isValid());
}
