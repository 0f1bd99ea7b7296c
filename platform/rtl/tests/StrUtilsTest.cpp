/*
 * Pins down the string helpers at their edges: positions outside the text, empty parts, and letter
 * case under Turkish rules. The Text forms ignore case and the Str forms do not.
 */
#include "platform/rtl/StrUtils.h"

#include <gtest/gtest.h>

TEST(StrUtils, PartsClampToTheText) {
  const QString S = QStringLiteral("Misafira");
  EXPECT_EQ(LeftStr(S, 4), QStringLiteral("Misa"));
  EXPECT_EQ(LeftStr(S, 100), S);
  EXPECT_EQ(LeftStr(S, -1), QString());
  EXPECT_EQ(RightStr(S, 4), QStringLiteral("fira"));
  EXPECT_EQ(RightStr(S, 100), S);
  EXPECT_EQ(RightStr(S, 0), QString());
  // Places count from 1: in Misafira the third letter is s, so three letters give saf. A start of
  // 0 is treated as 1, and 9 lies past the eight letters.
  EXPECT_EQ(MidStr(S, 3, 3), QStringLiteral("saf"));
  EXPECT_EQ(MidStr(S, 0, 2), QStringLiteral("Mi"));
  EXPECT_EQ(MidStr(S, 8, 5), QStringLiteral("a"));
  EXPECT_EQ(MidStr(S, 9, 5), QString());
}

TEST(StrUtils, TextFormsIgnoreCaseTheTurkishWay) {
  struct TCase {
    QString Text, Sub;
    bool Contains, Starts, Ends;
  };
  const TCase Cases[] = {
      {QStringLiteral("İstanbul Şişli"), QStringLiteral("istanbul"), true, true, false},
      {QStringLiteral("İstanbul Şişli"), QStringLiteral("ŞİŞLİ"), true, false, true},
      {QStringLiteral("IŞIK"), QStringLiteral("ışık"), true, true, true},
      {QStringLiteral("IŞIK"), QStringLiteral("isik"), false, false, false},
      {QStringLiteral("abc"), QString(), true, true, true},
      {QStringLiteral("ab"), QStringLiteral("abc"), false, false, false},
  };
  for (const TCase &C : Cases) {
    EXPECT_EQ(ContainsText(C.Text, C.Sub), C.Contains) << qPrintable(C.Text + "/" + C.Sub);
    EXPECT_EQ(AnsiContainsText(C.Text, C.Sub), C.Contains);
    // Contains takes the text first, Starts and Ends the part first; swapped arguments would still
    // compile.
    EXPECT_EQ(StartsText(C.Sub, C.Text), C.Starts) << qPrintable(C.Text + "/" + C.Sub);
    EXPECT_EQ(AnsiStartsText(C.Sub, C.Text), C.Starts);
    EXPECT_EQ(EndsText(C.Sub, C.Text), C.Ends) << qPrintable(C.Text + "/" + C.Sub);
  }
  EXPECT_TRUE(ContainsStr(QStringLiteral("abc"), QStringLiteral("bc")));
  EXPECT_FALSE(ContainsStr(QStringLiteral("abc"), QStringLiteral("BC")));
  EXPECT_TRUE(StartsStr(QStringLiteral("ab"), QStringLiteral("abc")));
  EXPECT_FALSE(StartsStr(QStringLiteral("AB"), QStringLiteral("abc")));
  EXPECT_TRUE(EndsStr(QStringLiteral("bc"), QStringLiteral("abc")));
}

TEST(StrUtils, ListLookups) {
  const QStringList L{QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("İade")};
  EXPECT_EQ(IndexStr(QStringLiteral("USD"), L), 1);
  EXPECT_EQ(IndexStr(QStringLiteral("usd"), L), -1);
  EXPECT_EQ(IndexText(QStringLiteral("usd"), L), 1);
  EXPECT_EQ(IndexText(QStringLiteral("iade"), L), 2);
  EXPECT_FALSE(MatchText(QStringLiteral("IADE"), L));
  EXPECT_TRUE(MatchStr(QStringLiteral("TL"), L));
}

TEST(StrUtils, ReplaceRepeatReverse) {
  // The inserted text is not searched again, or the new dashes would be replaced without end.
  EXPECT_EQ(ReplaceStr(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("--")),
            QStringLiteral("a--b--c"));
  EXPECT_EQ(ReplaceText(QStringLiteral("Kat kat KAT"), QStringLiteral("kat"), QStringLiteral("x")),
            QStringLiteral("x x x"));
  EXPECT_EQ(DupeString(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
  EXPECT_EQ(DupeString(QStringLiteral("ab"), 0), QString());
  EXPECT_EQ(ReverseString(QStringLiteral("çağ")), QStringLiteral("ğaç"));
  // The emoji is two UTF-16 units; they must keep their order, or the reversed text would hold a
  // broken pair.
  EXPECT_EQ(ReverseString(QString::fromUtf8("a😀b")), QString::fromUtf8("b😀a"));
  // From place 2, three letters (bcd) go and X takes their place.
  EXPECT_EQ(StuffString(QStringLiteral("abcdef"), 2, 3, QStringLiteral("X")), QStringLiteral("aXef"));
  EXPECT_EQ(IfThen(true, QStringLiteral("E")), QStringLiteral("E"));
  EXPECT_EQ(IfThen(false, QStringLiteral("E")), QString());
  EXPECT_EQ(IfThen(false, QStringLiteral("E"), QStringLiteral("H")), QStringLiteral("H"));
}

TEST(StrUtils, SplitStringKeepsEmptyParts) {
  // Each character of the second argument separates on its own, so the two semicolons enclose an
  // empty part.
  EXPECT_EQ(SplitString(QStringLiteral("a,b;;c"), QStringLiteral(",;")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
  EXPECT_EQ(SplitString(QStringLiteral(","), QStringLiteral(",")), (QStringList{QString(), QString()}));
  // A lone separator gives two empty parts, but an empty text gives none.
  EXPECT_TRUE(SplitString(QString(), QStringLiteral(",")).isEmpty());
}
