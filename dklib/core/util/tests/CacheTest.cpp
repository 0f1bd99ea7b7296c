/*
 * Checks the variant cache and its JSON form by writing files under the test home folder and
 * reading them back. Most round trips load into a second, empty cache, so a value found there can
 * only have come from the file. Small helpers read and write raw bytes beside the cache, which
 * lets a test inspect the exact output or prepare awkward input. The last two tests depend on
 * lifetime: saving happens when a cache is destroyed, so scopes and pointer resets are part of
 * what they check.
 */
#include "dklib/core/util/CacheU.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A failed open is only an EXPECT because gtest's fatal assertions need a void function; the
// caller then gets empty bytes.
QByteArray ReadAll(const QString &AFileName) {
  QFile F(AFileName);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << AFileName.toStdString();
  return F.readAll();
}

// A failed ASSERT leaves only this helper, not the calling test. The file is closed, and so
// flushed, when F goes out of scope, before the caller loads it.
void WriteAll(const QString &AFileName, const QByteArray &AData) {
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AData);
}

// Takes off the three-byte UTF-8 mark before parsing. Text that is broken or whose root is not an
// object gives an empty object.
QJsonObject JsonOf(const QByteArray &AData) {
  QByteArray D = AData;
  if (D.startsWith("\xEF\xBB\xBF"))
    D.remove(0, 3);
  return QJsonDocument::fromJson(D).object();
}

} // namespace

TEST(Cache, DottedKeysNestOnSaveAndComeBackOnLoad) {
  const QString File = Testing::Home() + "cache.json";
  TCacheVariant C;
  C.Add("a.b", 1).Add("a.c", QStringLiteral("x"));
  C.SaveFile(File, QString());

  const QByteArray Data = ReadAll(File);
  ASSERT_TRUE(Data.startsWith("\xEF\xBB\xBF"));
  // Both keys share the prefix "a", so they end up in one nested object; loading flattens it again
  // and counts the two leaves, not the one object.
  EXPECT_EQ(Data.mid(3), QByteArray(R"({"a":{"b":1,"c":"x"}})"));

  TCacheVariant D;
  D.LoadFile(File, QString());
  EXPECT_EQ(D.Count(), 2);
  EXPECT_EQ(D.Get("a.b").toLongLong(), 1);
  EXPECT_EQ(D.Get("a.c").toString(), "x");
}

TEST(Cache, ValuesKeepTheirJsonTypesAndTurkishTextStaysUnescaped) {
  const QString File = Testing::Home() + "types.json";
  TCacheVariant C;
  // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the later
  // comparison fails if the number passes through floating point.
  C.Add("flag", true).Add("big", qint64(9007199254740993LL)).Add("rate", 12.5)
      .Add("name", QStringLiteral("Şükrü Öğün")).Add("nothing", Null());
  C.SaveFile(File, QString());

  const QByteArray Data = ReadAll(File);
  EXPECT_TRUE(Data.contains(QStringLiteral("\"name\":\"Şükrü Öğün\"").toUtf8())) << Data.toStdString();
  EXPECT_FALSE(Data.contains("\\u")) << Data.toStdString();
  EXPECT_FALSE(Data.contains('\n'));

  TCacheVariant D;
  D.LoadFile(File, QString());
  EXPECT_EQ(D.Get("flag").typeId(), QMetaType::Bool);
  EXPECT_TRUE(D.Get("flag").toBool());
  EXPECT_EQ(D.Get("big").toLongLong(), 9007199254740993LL);
  EXPECT_DOUBLE_EQ(D.Get("rate").toDouble(), 12.5);
  EXPECT_EQ(D.Get("name").toString(), QStringLiteral("Şükrü Öğün"));
  // Null values are skipped when read.
  EXPECT_FALSE(D.ContainsKey("nothing"));
}

TEST(Cache, SavingUnderAPathKeepsTheRestOfTheFile) {
  const QString File = Testing::Home() + "shared.json";
  // The hex escape \xBF ends at the brace only because "{" is no hex digit; a digit or a letter
  // from a to f there would be taken into the escape.
  WriteAll(File, "\xEF\xBB\xBF{\"other\":{\"keep\":\"me\"},\"sec\":{\"old\":1}}");
  TCacheVariant C;
  C.Add("host", QStringLiteral("srv")).Add("db.port", 3050);
  C.SaveFile(File, "sec");

  const QJsonObject Root = JsonOf(ReadAll(File));
  EXPECT_EQ(Root.value("other").toObject().value("keep").toString(), "me");
  const QJsonObject Sec = Root.value("sec").toObject();
  EXPECT_EQ(Sec.value("host").toString(), "srv");
  EXPECT_EQ(Sec.value("db").toObject().value("port").toInt(), 3050);
  EXPECT_FALSE(Sec.contains("old")); // the entries replace what stood at the path

  TCacheVariant D;
  // Keys come back relative to the path: "db.port", not "sec.db.port".
  D.LoadFile(File, "sec");
  EXPECT_EQ(D.Count(), 2);
  EXPECT_EQ(D.Get("db.port").toInt(), 3050);
  TCacheVariant E;
  E.LoadFile(File, "missing.path");
  EXPECT_EQ(E.Count(), 0);
}

TEST(Cache, LoadingSkipsArraysAndAddsToWhatTheCacheHolds) {
  const QString File = Testing::Home() + "mixed.json";
  WriteAll(File, R"({"list":[1,2],"a":"new","n":null,"d":{"e":false}})");
  TCacheVariant C;
  C.Add("a", "old").Add("kept", 7);
  C.LoadFile(File, QString());
  EXPECT_EQ(C.Get("a").toString(), "new");
  EXPECT_EQ(C.Get("kept").toInt(), 7);
  EXPECT_FALSE(C.ContainsKey("list"));
  EXPECT_FALSE(C.ContainsKey("n"));
  // The type is checked because toBool() would also give false for a missing key.
  EXPECT_EQ(C.Get("d.e").typeId(), QMetaType::Bool);
}

// Three kinds of unusable input are tried: no file, malformed text, and valid JSON whose root is
// an array. The entry added beforehand must survive each of them.
TEST(Cache, BrokenOrMissingFilesAddNothing) {
  TCacheVariant C;
  C.Add("x", 1);
  C.LoadFile(Testing::Home() + "none.json", QString());
  WriteAll(Testing::Home() + "broken.json", "{not json");
  C.LoadFile(Testing::Home() + "broken.json", QString());
  WriteAll(Testing::Home() + "array.json", "[1,2]");
  C.LoadFile(Testing::Home() + "array.json", QString());
  EXPECT_EQ(C.Count(), 1);
  EXPECT_EQ(C.Get("x").toInt(), 1);
}

TEST(Cache, DictionaryOperations) {
  auto C = TCacheVariant::New();
  EXPECT_FALSE(C->AutoSave());
  // The fallback is only returned, not stored: the count of 1 near the end leaves no room for a
  // "missing" entry.
  EXPECT_EQ(C->Get("missing", 5).toInt(), 5);
  EXPECT_TRUE(C->TryAdd("k", 1));
  EXPECT_FALSE(C->TryAdd("k", 2));
  EXPECT_EQ(C->Get("k").toInt(), 1);
  EXPECT_FALSE(C->ContainsKey("K")); // keys compare exactly
  EXPECT_TRUE(C->ContainsValue(1));
  Variant V;
  EXPECT_TRUE(C->TryGetValue("k", V));
  EXPECT_FALSE(C->TryGetValue("z", V));
  auto P = C->ExtractPair("k");
  EXPECT_EQ(P.first, "k");
  EXPECT_EQ(P.second.toInt(), 1);
  EXPECT_FALSE(C->ContainsKey("k"));
  C->Add("a", 1).Add("b", 2).Remove("a");
  EXPECT_EQ(C->Count(), 1);
  C->Clear();
  EXPECT_EQ(C->Count(), 0);
}

TEST(Cache, AutoSaveWritesTheConfigFileWhenDestroyed) {
  const QString File = Testing::Home() + "auto.json";
  {
    // The inner block ends the cache's life before D loads. The file name is set inside it because
    // the destructor writes to whatever name is current.
    TCacheVariant C(true);
    EXPECT_TRUE(C.ConfigFile().startsWith(Testing::Home()));
    EXPECT_TRUE(C.ConfigFile().endsWith(".json"));
    C.SetConfigFile(File);
    C.Add("x.y", QStringLiteral("z"));
  }
  TCacheVariant D;
  D.SetConfigFile(File);
  D.LoadFile();
  EXPECT_EQ(D.Get("x.y").toString(), "z");
}

TEST(Cache, TheSharedCacheSavesItselfWhenReleased) {
  auto C = DefaultCache();
  EXPECT_EQ(C.get(), DefaultCache().get());
  const QString File = Testing::Home() + "default.json";
  C->SetConfigFile(File);
  C->Add("IsDebug", true);
  // The test's own pointer must go first; while it is held, releasing the shared one would not
  // destroy the cache, and nothing would be saved.
  C.reset();
  ReleaseDefaultCache();
  TCacheVariant D;
  D.LoadFile(File, QString());
  EXPECT_TRUE(D.Get("IsDebug").toBool());
  EXPECT_FALSE(DefaultCache()->ContainsKey("IsDebug")); // a new shared cache starts empty
  // Drops the instance that the line above created, so no later test starts with it.
  ReleaseDefaultCache();
}
