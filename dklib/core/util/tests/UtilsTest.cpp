// The text, date, cipher and file class functions of TUtils, SplitToArray and
// StrToDateTimeFmt.
#include "dklib/core/util/UtilsU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives a time of day as a fraction of a day, so adding it to a date from EncodeDate makes a full
// date and time.
TDateTime T(int H, int M, int S = 0) { return EncodeTime(H, M, S, 0); }

// A start later than the end means the range crosses midnight: with 22:00 to 02:00, 23:30 and
// 01:00 lie inside and 03:00 outside. The two bounds themselves count only when Inclusive is set.
TEST(TUtilsTest, TimeInRangeWrapsMidnightAndHonoursInclusive) {
  struct Case {
    TDateTime Time, Start, End;
    bool Inclusive, Expected;
  } Cases[] = {
      {T(23, 30), T(22, 0), T(2, 0), true, true},   {T(3, 0), T(22, 0), T(2, 0), true, false},
      {T(2, 0), T(22, 0), T(2, 0), true, true},     {T(2, 0), T(22, 0), T(2, 0), false, false},
      {T(22, 0), T(22, 0), T(2, 0), false, false},  {T(1, 0), T(22, 0), T(2, 0), false, true},
      {T(10, 0), T(9, 0), T(17, 0), true, true},    {T(9, 0), T(9, 0), T(17, 0), false, false},
      {T(18, 0), T(9, 0), T(17, 0), true, false},
      // The date part does not count: only the time of day.
      {EncodeDate(2024, 5, 1) + T(23, 30), EncodeDate(2020, 1, 1) + T(22, 0), T(2, 0), true, true},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(TUtils::TimeInRange(C.Time, C.Start, C.End, C.Inclusive), C.Expected)
        << FormatDateTime("hh:nn", C.Time).toStdString() << " inclusive " << C.Inclusive;
}

TEST(TUtilsTest, DateInRangeComparesWholeDays) {
  const TDateTime Start = EncodeDate(2024, 3, 1), End = EncodeDate(2024, 3, 10);
  EXPECT_TRUE(TUtils::DateInRange(End + T(23, 59), Start, End, true));
  // Cutting off the times makes this the last day against itself, which the exclusive form
  // refuses. Compared with their times, midnight of the 10th would lie between 08:00 on the 1st
  // and 18:00 on the 10th and pass.
  EXPECT_FALSE(TUtils::DateInRange(End, Start + T(8, 0), End + T(18, 0), false));
  EXPECT_FALSE(TUtils::DateInRange(End + T(0, 1), Start, End, false));
  EXPECT_TRUE(TUtils::DateInRange(Start + 1 + T(12, 0), Start, End, false));
  EXPECT_FALSE(TUtils::DateInRange(Start - 1, Start, End, true));
  // The millisecond form keeps the time of day.
  EXPECT_FALSE(TUtils::DateTimeInRange(End + T(12, 0), Start, End + T(11, 0), true));
  EXPECT_TRUE(TUtils::DateTimeInRange(End + T(11, 0), Start, End + T(11, 0), true));
  EXPECT_FALSE(TUtils::DateTimeInRange(End + T(11, 0), Start, End + T(11, 0), false));
}

TEST(TUtilsTest, MillisecondFormsCountFromYearOne) {
  // 30 December 1899 is day 693594 counted from 1 January 0001 as day 1.
  EXPECT_EQ(TUtils::DateTimeToMilliseconds(0), 693594LL * 86400000LL);
  // 1.5 is noon on 31 December 1899: one day past 693594, plus half a day of 43200000 ms.
  EXPECT_EQ(TUtils::DateTimeToMilliseconds(1.5), 693595LL * 86400000LL + 43200000LL);
  EXPECT_EQ(TUtils::TimeToMilliSeconds(T(1, 2, 3)), 3723000);
  // Only the fraction counts, and without its sign: 0.25 of a day is 6 hours, or 21600000 ms.
  EXPECT_EQ(TUtils::TimeToMilliSeconds(-1.25), 21600000);
}

TEST(TUtilsTest, NumberAndHexTexts) {
  // The digits are gathered from the whole text and the rest, the minus sign included, is dropped:
  // "12" and "34" join to 1234. The second argument comes back when there is no digit or the
  // number does not fit.
  EXPECT_EQ(TUtils::StrToNumber("TR-12a34", 7), 1234);
  EXPECT_EQ(TUtils::StrToNumber("abc", 7), 7);
  EXPECT_EQ(TUtils::StrToNumber("99999999999999999999", 7), 7); // overflow
  EXPECT_EQ(TUtils::StrRemoveNonNumber("a1b2c3"), "123");
  EXPECT_EQ(TUtils::StrRemoveNumber("a1b2c3"), "abc");
  EXPECT_EQ(TUtils::StringToHex("AB"), "4142");
  EXPECT_EQ(TUtils::HexToString("4142"), "AB");
  // A character is written with at least two hex digits, but one above 0xFF takes as many as it
  // needs: U+015F gives three, character 10 gives "0A".
  EXPECT_EQ(TUtils::StringToHex(QStringLiteral("ş")), "15F");
  EXPECT_EQ(TUtils::StringToHex(QString(QChar(10))), "0A");
  EXPECT_THROW(TUtils::HexToString("4G"), EConvertError);
  EXPECT_EQ(TUtils::ExtractLast("a\\b\\c.txt", "\\"), "c.txt");
  EXPECT_EQ(TUtils::ExtractLast("abc", "\\"), "abc");
  // The second argument is a set of separators, not one string: the cut falls after the last
  // character that is any of them.
  EXPECT_EQ(TUtils::ExtractLast("a/b\\c", "/\\"), "c");
  EXPECT_EQ(TUtils::ProgresCalc(1, 8), 12);  // 12.5 rounds to even
  EXPECT_EQ(TUtils::ProgresCalc(3, 8), 38);  // 37.5 rounds to even
  // A total of zero gives 0 and is never divided by.
  EXPECT_EQ(TUtils::ProgresCalc(5, 0), 0);
}

TEST(TUtilsTest, LineBreaksAndHotKeys) {
  // The pair \r\n counts as one break, so it leaves one mark and not two.
  EXPECT_EQ(TUtils::EncodeLineBreak("a\r\nb\rc\nd", "|"), "a|b|c|d");
  // A single & marks a hot key and goes; a doubled one stands for a real & and becomes one.
  EXPECT_EQ(TUtils::EncodeLineBreak("&Kaydet && Çık", "|"), "Kaydet & Çık");
  // Decoding writes \r\n for every mark, so a text that had a lone \r or \n does not come back as
  // it was.
  EXPECT_EQ(TUtils::DecodeLineBreak("a|b", "|"), "a\r\nb");
}

// KB starts above 1024, not at it, so 1024 is still told in bytes. KB has no decimals here, MB and
// GB have two.
TEST(TUtilsTest, FormatBytesUnits) {
  const QChar Dec = FormatSettings.DecimalSeparator;
  struct Case {
    std::int64_t Bytes;
    bool Spaced;
    QString Expected;
  } Cases[] = {
      {1024, false, "1024Byte(s)"},
      {2048, false, "2KB"},
      {2048, true, "2 KB"},
      {0, false, "0Byte(s)"},
      {3LL * 1024 * 1024, false, QString("3") + Dec + "00MB"},
      {5LL * 1024 * 1024 * 1024, true, QString("5") + Dec + "00 GB"},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(TUtils::FormatBytes(C.Bytes, C.Spaced), C.Expected) << C.Bytes;
}

TEST(TUtilsTest, DigestsAndCiphersUseWindows1254Bytes) {
  EXPECT_EQ(TUtils::MD5(QStringLiteral("abc")), "900150983CD24FB0D6963F7D28E17F72");
  const QString Turkish = QStringLiteral("şifre");
  const QString Expected =
      QString::fromLatin1(QCryptographicHash::hash(StringToCp1254(Turkish), QCryptographicHash::Md5).toHex()).toUpper();
  EXPECT_EQ(TUtils::MD5(Turkish), Expected);
  // ş is the single byte 0xFE in Windows-1254 but two bytes in UTF-8, so the digest shows which
  // encoding was hashed.
  EXPECT_NE(TUtils::MD5(Turkish),
            QString::fromLatin1(QCryptographicHash::hash(Turkish.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper());
  EXPECT_EQ(TUtils::MD5(Variant(12)), TUtils::MD5(QStringLiteral("12")));

  // The Vigenère cipher shifts each Windows-1254 byte by the key byte.
  const QByteArray Key = StringToCp1254(TUtils::CipherKey());
  ASSERT_EQ(Key.size(), 18);
  EXPECT_EQ(Key.back(), char(26));
  const QString Enc = TUtils::StrCipher1(QStringLiteral("ş"), true, true);
  const QByteArray Bytes = QByteArray::fromBase64(Enc.toLatin1());
  ASSERT_EQ(Bytes.size(), 1);
  // The sum wraps at 256, hence the outer cast to uchar before comparing.
  EXPECT_EQ(uchar(Bytes[0]), uchar(uchar(0xFE) + uchar(Key[0])));

  // The 40 characters are longer than the 18-byte key, so the key has to start again twice; the
  // empty text must survive as well.
  for (const QString &Text : {QStringLiteral("Oda 101 – İğüşöç"), QStringLiteral(""), QString(40, QChar('x'))}) {
    EXPECT_EQ(TUtils::StrCipher1(TUtils::StrCipher1(Text, true, true), false, true), Text);
    EXPECT_EQ(TUtils::StrCipher1(TUtils::StrCipher1(Text, true, false), false, false), Text);
  }
  // The marks |^13| and |^10| stand for CR and LF and come out of the round trip as the real
  // characters.
  EXPECT_EQ(TUtils::StrCipher1(TUtils::StrCipher1("a|^13|b|^10|c", true, true), false, true), "a\rb\nc");
  EXPECT_EQ(TUtils::StrCipher1("not base64 !!", false, true), "");

  const QString Secret = TUtils::MadSifrele(QStringLiteral("Gizli şifre 123"), "parola");
  EXPECT_NE(Secret, QStringLiteral("Gizli şifre 123"));
  EXPECT_EQ(TUtils::MadSifreCoz(Secret, "parola"), QStringLiteral("Gizli şifre 123"));
  // A wrong password or a damaged text gives an empty result and no exception, so a caller can't
  // tell either from an enciphered empty text.
  EXPECT_EQ(TUtils::MadSifreCoz(Secret, "başka"), "");
  EXPECT_EQ(TUtils::MadSifreCoz("bozuk*metin", "parola"), "");
  EXPECT_EQ(TUtils::MadSifreCoz(TUtils::MadSifrele("", "p"), "p"), "");
}

TEST(TUtilsTest, DateTimeTextsUseADot) {
  EXPECT_EQ(TUtils::DateTimeToStr(1.5), "1.5");
  EXPECT_DOUBLE_EQ(TUtils::StrToDateTime("45000.25"), 45000.25);
  EXPECT_EQ(TUtils::StrToDateTime("abc"), 0);
  EXPECT_EQ(TUtils::DateToStr(45000.75), "45000");
}

TEST(TUtilsTest, FilesRoundTripEncipheredOrPlain) {
  const QString File = Testing::Home() + "metin.txt";
  for (bool Cipher : {false, true}) {
    TUtils::StrToFile(File, QStringLiteral("satır 1\r\nsatır 2"), Cipher);
    // The file is read back with a line break after its last line, even though the text was
    // written without one.
    EXPECT_EQ(TUtils::FileToStr(File, Cipher), QStringLiteral("satır 1\r\nsatır 2\r\n")) << Cipher;
    const QByteArray Raw = ReadFileBytes(File);
    // Only the plain form carries the UTF-8 byte order mark.
    EXPECT_EQ(Raw.startsWith("\xEF\xBB\xBF"), !Cipher);
  }
  EXPECT_EQ(TUtils::FileToStr(Testing::Home() + "yok.txt"), "");
  // Reading a missing file gives an empty text, but writing into a folder that does not exist
  // throws: the folder is not made.
  EXPECT_ANY_THROW(TUtils::StrToFile(Testing::Home() + "yok/klasor/x.txt", "a"));
}

// Parts are trimmed. AllowEmpty keeps an empty part in the middle but not the one after a closing
// separator, so "a,,b," gives three parts, and an empty text gives none.
TEST(TUtilsTest, SplitToArrayAndDateTexts) {
  struct Case {
    QString Text, Sep;
    bool AllowEmpty;
    QStringList Expected;
  } Cases[] = {
      {" a , b ,, c ", ",", false, {"a", "b", "c"}},
      {"a,,b,", ",", true, {"a", "", "b"}},
      {"a::b", "::", false, {"a", "b"}},
      {"", ",", true, {}},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(SplitToArray(C.Text, C.Sep, C.AllowEmpty), C.Expected) << C.Text.toStdString();

  EXPECT_EQ(StrToDateTimeFmt("05.03.2024"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDateTimeFmt("2024/03/05", "yyyy/mm/dd", '/'), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDateTimeFmt("05.03.2024 10:30"), EncodeDate(2024, 3, 5) + T(10, 30));
  // A text that is no date gives 0, which is also the value of 30 December 1899.
  EXPECT_EQ(StrToDateTimeFmt("tarih değil"), 0);
}

} // namespace

namespace {

// The properties are what ToJson reads. Q_OBJECT in a .cpp file needs the .moc include at the end
// of the file.
class TPerson : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Ad MEMBER FAd)
  Q_PROPERTY(int Yas MEMBER FYas)
public:
  QString FAd = QStringLiteral("Ali");
  int FYas = 30;
};

TEST(TUtilsTest, JsonMembersAndReflection) {
  TPerson P;
  const QJsonObject O = TUtils::ToJson(&P);
  EXPECT_EQ(O.value("Ad").toString(), "Ali");
  EXPECT_EQ(O.value("Yas").toInt(), 30);
  // objectName is a property every QObject inherits; it must not slip into the JSON.
  EXPECT_FALSE(O.contains("objectName"));
  const auto Pairs = TUtils::SuperObjArg(O);
  ASSERT_EQ(Pairs.size(), 2);
  // QJsonObject keeps its keys sorted, so "Ad" comes before "Yas" whatever the order of
  // declaration.
  EXPECT_EQ(Pairs[0].first, "Ad");
  EXPECT_EQ(Pairs[1].second.toInt(), 30);
}

} // namespace

#include "UtilsTest.moc"
