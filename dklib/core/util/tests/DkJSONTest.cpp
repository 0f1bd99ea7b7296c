// The program's own JSON tree: parsing, writing, kinds and the parse errors.
#include "dklib/core/util/DkJSONU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

using namespace DkJSONU;

namespace {

// Names are lowered while parsing, and lookups ignore case as well, so "AD", "Yas" and "OK" all
// find their members. Values keep their case.
TEST(TJSONTest, ObjectParsesToLowerCaseNamesAndWritesBackWithoutBlanks) {
  TJSON J;
  J.SetCode(" { \"Ad\": \"Ali\", \"Yas\":30 ,\"Ok\":true,\"X\":null }");
  ASSERT_EQ(J.Count(), 4);
  EXPECT_EQ(J.Key(0), "ad");
  EXPECT_EQ(J.Key(1), "yas");
  EXPECT_EQ(J.Key(2), "ok");
  EXPECT_EQ(J.Key(3), "x");
  EXPECT_EQ(J.Code(), "{\"ad\":\"Ali\",\"yas\":30,\"ok\":true,\"x\":null}");
  EXPECT_EQ(J["AD"].getStr(), "Ali");
  EXPECT_EQ(J["yas"].getInt(), 30);
  EXPECT_TRUE(J["OK"].getBool());
  EXPECT_TRUE(J["x"].isNull());
  EXPECT_TRUE(J.Has("Yas"));
  EXPECT_FALSE(J.Has("soyad"));
  // An index past the end of an object gives null; an array grows instead, as a later test shows.
  EXPECT_EQ(J.Value(9), nullptr);
}

TEST(TJSONTest, TextsAreKeptAsTheyStand) {
  TJSON J;
  // Escapes come back unchanged and -1.50 keeps its last zero, so texts and numbers are held as
  // written rather than converted. Only the literals are normalized: TRUE becomes true.
  J.SetCode("[\"a\\\"b\", \"c\\\\\", TRUE, False, NULL, -1.50, [], {}]");
  EXPECT_EQ(J.Code(), "[\"a\\\"b\",\"c\\\\\",true,false,null,-1.50,[],{}]");
  TJSON S;
  S.setStr("say \"hi\"");
  EXPECT_EQ(S.Code(), "\"say \"hi\"\"");
  // A repeated name lands on one member; the later value wins.
  TJSON R;
  R.SetCode("{\"a\":1,\"A\":{\"b\":2}}");
  EXPECT_EQ(R.Code(), "{\"a\":{\"b\":2}}");
  // Two commas in a row leave an empty element.
  TJSON E;
  E.SetCode("[1,,3]");
  EXPECT_EQ(E.Code(), "[1,\"\",3]");
}

TEST(TJSONTest, ArraysGrowAndChangeKind) {
  TJSON A;
  A.setType(dtArray);
  // Asking an array for index 3 creates the elements 0 to 3, so even a read can change the count.
  // A negative index gives null and adds nothing.
  ASSERT_NE(A.Value(3), nullptr);
  EXPECT_EQ(A.Count(), 4);
  EXPECT_EQ(A.Code(), "[\"\",\"\",\"\",\"\"]");
  EXPECT_EQ(A.Value(-1), nullptr);

  TJSON B;
  B.SetCode("[\"x\",5]");
  // Turning an array into an object uses the positions as names, "0" and "1"; turning it back
  // drops the names and keeps the order. Changing to a plain value discards the children.
  B.setType(dtObject);
  EXPECT_EQ(B.Code(), "{\"0\":\"x\",\"1\":5}");
  B.setType(dtArray);
  EXPECT_EQ(B.Code(), "[\"x\",5]");
  B.setType(dtValue);
  EXPECT_EQ(B.Count(), 0);
  EXPECT_EQ(B.Code(), "\"\"");

  TJSON C;
  C.setArray(2);
  EXPECT_EQ(C.Count(), 2);
  // 2^53 + 1 has no exact double, so this value shows that setInt64 keeps all its digits.
  C.Value(0)->setInt64(9007199254740993LL);
  C.Value(1)->setNum(2.5);
  EXPECT_EQ(C.Code(), "[9007199254740993,2.5]");
  EXPECT_EQ(C.Value(0)->getInt64(), 9007199254740993LL);
  C.Remove(0);
  // Removing an index that does not exist is silently ignored.
  C.Remove(7);
  EXPECT_EQ(C.Code(), "[2.5]");
  EXPECT_EQ(C.Value(0)->getType(), dtValue);
  // Asking an array for a named item turns it into an object: the remaining 2.5 becomes member "0"
  // beside the new "k".
  C.Item("k")->setBool(false);
  EXPECT_EQ(C.Code(), "{\"0\":2.5,\"k\":false}");
}

TEST(TJSONTest, ReadersAnswerTheirDefaults) {
  const QChar Dec = FormatSettings.DecimalSeparator;
  // Each case is read with the defaults -1, false and true. Where the two bool columns differ, the
  // default came through because the value has no truth value of its own; where they agree, the
  // value decided.
  struct Case {
    QString Code;
    int Int;
    bool BoolFalse, BoolTrue;
  } Cases[] = {
      {"\"abc\"", -1, false, true},
      {"true", 1, true, true},
      {"false", 0, false, false},
      {QString("\"3%19\"").arg(Dec), 3, true, true},
      {"\"0\"", 0, false, false},
      {"\"\"", -1, false, true},
      {"{}", -1, false, true},
  };
  for (const Case &C : Cases) {
    TJSON J;
    J.SetCode(C.Code);
    EXPECT_EQ(J.getInt(-1), C.Int) << C.Code.toStdString();
    EXPECT_EQ(J.getBool(false), C.BoolFalse) << C.Code.toStdString();
    EXPECT_EQ(J.getBool(true), C.BoolTrue) << C.Code.toStdString();
  }
  TJSON O;
  O.SetCode("{\"a\":1}");
  // An object has no text or number of its own, so both readers return the default they are given.
  EXPECT_EQ(O.getStr("yok"), "yok");
  EXPECT_DOUBLE_EQ(O.getNum(7.5), 7.5);
}

TEST(TJSONTest, BadInputRaisesTheParsingError) {
  // The 2000 opening brackets check that deep nesting ends in the same exception instead of
  // exhausting the stack.
  const QString Cases[] = {"x", "", "   ", "{\"a\" 1}", "{\"a\":\"bitmeyen", "[1,2", "{\"a\":1",
                           "tru", "nul", "\"", QString(2000, QChar('['))};
  for (const QString &Text : Cases) {
    TJSON J;
    try {
      J.SetCode(Text);
      // Reached only when SetCode did not throw; it records the failure without stopping, so the
      // remaining texts are still tried.
      ADD_FAILURE() << "no error for " << Text.left(20).toStdString();
    } catch (const Exception &E) {
      EXPECT_TRUE(E.Message.startsWith("JSON parsing error \"")) << E.Message.toStdString();
      EXPECT_TRUE(E.Message.endsWith("\" is a bullshit")) << E.Message.toStdString();
    }
  }
  TJSON J;
  try {
    J.SetCode("  @abc");
    FAIL();
  } catch (const Exception &E) {
    // The leading blanks are gone from the message: it quotes the text from the place where
    // parsing failed.
    EXPECT_EQ(E.Message, "JSON parsing error \"@abc\" is a bullshit");
  }
}

TEST(TJSONTest, FilesAreTrimmedLinesInTheirCodePage) {
  const QString File = Testing::Home() + "veri.json";
  // The "a" is written as \x61 because a plain "a" after \x87 would be read as another hex digit
  // of that escape.
  WriteFileBytes(File, QByteArray("{\r\n  \"Ad\": \"\xC3\x87\x61\xC4\x9Fr\xC4\xB1\",\r\n  \"No\": 1\r\n}\r\n"));
  TJSON J;
  J.LoadFromFile(File, true);
  EXPECT_EQ(J["ad"].getStr(), QStringLiteral("Çağrı"));
  J.SaveToFile(File);
  // Loading with true reads UTF-8, but saving writes Windows-1254 on one line, so the same file
  // must then be loaded with false.
  EXPECT_EQ(ReadFileBytes(File), StringToCp1254(QStringLiteral("{\"ad\":\"Çağrı\",\"no\":1}")));
  TJSON Ansi;
  Ansi.LoadFromFile(File, false);
  EXPECT_EQ(Ansi["ad"].getStr(), QStringLiteral("Çağrı"));
  EXPECT_THROW(J.LoadFromFile(Testing::Home() + "yok.json"), Exception);
  try {
    // The folder "yok" does not exist, which makes the save fail.
    J.SaveToFile(Testing::Home() + "yok/yok.json");
    FAIL();
  } catch (const Exception &E) {
    EXPECT_TRUE(E.Message.startsWith("JSON: Failed to save"));
  }
}

} // namespace
