// Text and number utilities of the general component: rounding, amounts in words,
// casing, text blocks, conversions and the fuzzy search.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/general/tests/UtilMessageCapture.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Component.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

using namespace DkGenel;

namespace {

// Checks the general component's number and text utilities, mostly by running a table of inputs
// and expected results through one call. Round2 shortens the cases at two decimals. The two small
// classes are QObjects with Qt properties: both have Caption, but only the label has Width, which
// lets the property-copy test meet a missing property. They are declared with Q_OBJECT in this
// source file, so the .moc include at its end is needed. The last two tests run the event loop and
// set a global hook, which is cleared again.
class TTestLabel : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
  explicit TTestLabel(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &S) { FCaption = S; }
  int Width() const { return FWidth; }
  void SetWidth(int W) { FWidth = W; }

private:
  QString FCaption;
  int FWidth = 0;
};

// Has no Width on purpose: copying that property to a panel is the failing case of AssignObject.
class TTestPanel : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &S) { FCaption = S; }

private:
  QString FCaption;
};

using DkGenelTest::TMessageCapture;

// The result is narrowed to double so that it can be compared exactly with the double literals of
// the table.
double Round2(Extended V, TSayiYuvarlaDrmA K = sydOtomatik) { return double(TDkGenelCmp::SayiYuvarla(V, 2, K)); }

} // namespace

TEST(TextUtilsTest, RoundingAtTwoDecimals) {
  struct TCase {
    // In automatic mode 2.6749 becomes 267.49 hundredths. The fraction 0.49 is below the threshold
    // of 0.499, so it goes down to 2.67.
    double Value;
    // In these cases sydAsagi cuts towards zero (-2.679 gives -2.67), while sydYukari goes up
    // towards the larger number (2.671 gives 2.68, but -2.679 gives -2.67).
    TSayiYuvarlaDrmA Kind;
    double Expected;
  } Cases[] = {
      {2.674995, sydOtomatik, 2.68}, // fraction 0.4995 lies above 0.499: snapped to the half
      {2.6749, sydOtomatik, 2.67},
      {2.675, sydOtomatik, 2.68},    // held just below 2.675
      {1.005, sydOtomatik, 1.01},    // held just below 1.005
      {1.115, sydOtomatik, 1.12},    // held just below 1.115
      {0.285, sydOtomatik, 0.29},    // held just below 0.285
      {2.6751, sydOtomatik, 2.68},
      {2.6700, sydOtomatik, 2.67},
      {-2.676, sydOtomatik, -2.68},
      {-2.675, sydOtomatik, -2.67},  // negative values get no snap
      {-2.6751, sydOtomatik, -2.68},
      {-2.679, sydAsagi, -2.67},
      {2.679, sydAsagi, 2.67},
      {2.671, sydYukari, 2.68},
      {-2.679, sydYukari, -2.67},
      {2.67, sydYukari, 2.67},
      {0, sydOtomatik, 0},
      {0, sydYukari, 0},
      {123456789.125, sydOtomatik, 123456789.13},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(Round2(C.Value, C.Kind), C.Expected) << C.Value << " kind " << int(C.Kind);
}

TEST(TextUtilsTest, RoundingAtOtherPrecisions) {
  struct TCase {
    double Value;
    // The threshold moves with the digits. At 3 decimals 1.234495 leaves a fraction of 0.495,
    // below 0.4999, and goes down; 1.23449995 leaves 0.49995 and goes up.
    int Digits;
    double Expected;
  } Cases[] = {
      {2.5, 0, 3},          {2.48, 0, 2},        {2.491, 0, 3}, // threshold 0.49 at 0 decimals
      {0.05, 1, 0.1},       {1.2345, 3, 1.235},  {1.23449, 3, 1.234},
      {1.234495, 3, 1.234}, {1.23449995, 3, 1.235}, // threshold 0.4999 at 3 decimals
      {-0.5, 0, -1},       {10.004, 2, 10},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(double(TDkGenelCmp::SayiYuvarla(C.Value, C.Digits, sydOtomatik)), C.Expected)
        << C.Value << " at " << C.Digits;
  // Drops the sign and rounds in one call.
  EXPECT_EQ(double(TDkGenelCmp::DkABS(-2.676, 2)), 2.68);
}

TEST(TextUtilsTest, TurkishAmountsInWords) {
  TDkGenelCmp G;
  struct TCase {
    double Value;
    // The number of decimals read as the small unit, with the rest cut off: 0.567 at 2 gives 56,
    // 12.345 at 3 gives 345, and 12.5 at 0 gives no small unit.
    int ParaOran;
    // A part that is zero is left out together with its unit, so 0.5 has no TL and 0 gives an
    // empty text. One thousand is "Bin" without "Bir", whereas one million keeps it. The sign of
    // -19.9 does not appear.
    const char *Expected;
  } Cases[] = {
      {1234.56, 2, "Binİkiyüzotuzdört . TL Ellialtı . Kr "},
      {1001, 2, "BinBir . TL "},
      {1000, 2, "Bin . TL "},
      {100, 2, "Yüz . TL "},
      {0.5, 2, "Elli . Kr "},
      {0.05, 2, "Beş . Kr "},
      {0.567, 2, "Ellialtı . Kr "},
      {1000001, 2, "BirmilyonBir . TL "},
      {-19.9, 2, "Ondokuz . TL Doksan . Kr "},
      {2000000000, 2, "İkimilyar . TL "},
      {999999999999999.0, 0,
       "DokuzyüzdoksandokuztrilyonDokuzyüzdoksandokuzmilyarDokuzyüzdoksandokuzmilyon"
       "DokuzyüzdoksandokuzbinDokuzyüzdoksandokuz . TL "},
      {12.345, 3, "Oniki . TL Üçyüzkırkbeş . Kr "},
      {12.5, 0, "Oniki . TL "},
      {0, 2, ""},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(G.SayiyiYaziyaCevir(C.Value, C.ParaOran, QStringLiteral("TL"), QStringLiteral("Kr")),
              QString::fromUtf8(C.Expected))
        << C.Value;
  // One more than the largest amount in the table needs a 16th digit and is refused with an
  // exception.
  EXPECT_THROW(G.SayiyiYaziyaCevir(1e15, 2, QStringLiteral("TL"), QStringLiteral("Kr")), EConvertError);
}

TEST(TextUtilsTest, AzerbaijaniAmountsInWords) {
  struct TCase {
    double Value;
    // The words are separated by blanks here, and one thousand is a bare "min". 0.8 counts as 80
    // hundredths, and the zero whole part is left out with its currency.
    const char *Expected;
  } Cases[] = {
      {100000, "yüz min AZN"},
      {1000, "min AZN"},
      {258.75, "iki yüz əlli səkkiz AZN yetmiş beş qəpik"},
      {0.8, "səksən qəpik"},
      {1001, "min bir AZN"},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::SayiyiYaziyaCevirAzr(C.Value, 2, QStringLiteral("AZN"), QStringLiteral("qəpik")),
              QString::fromUtf8(C.Expected))
        << C.Value;
}

TEST(TextUtilsTest, EnglishAmountsInWords) {
  struct TCase {
    double Value;
    // The plural "s" depends on the currency: "dollar" and "Dollar" take it for 115 or a million,
    // while "euro" stays as it is for 2.
    const char *Currency;
    // An amount that is too large is answered with the text "ERROR:", unlike the Turkish routine,
    // which throws.
    const char *Expected;
  } Cases[] = {
      {1000000, "dollar", "one million dollars."},
      {1234.5, "dollar", "one thousand, two hundred and thirty four dollars and fifty cents."},
      {-5, "dollar", "minus five dollar."},
      {0.05, "dollar", "five cents."},
      {1, "dollar", "one dollar."},
      {2, "euro", "two euro."},
      {115, "Dollar", "one hundred and fifteen Dollars."},
      {2000017, "dollar", "two million, seventeen dollars."},
      {1e22, "dollar", "ERROR:"},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::SayiyiYaziyaCevirEng(C.Value, 2, QString::fromUtf8(C.Currency), QStringLiteral("cent")),
              QString::fromUtf8(C.Expected))
        << C.Value;
}

TEST(TextUtilsTest, DurationInWords) {
  TDkGenelCmp G;
  EXPECT_EQ(G.SureyiYaziyaCevir(3600), QStringLiteral("1 Saat 0 Dk."));
  // 90061 seconds are 86400 + 3600 + 60 + 1; the last second is dropped.
  EXPECT_EQ(G.SureyiYaziyaCevir(90061), QStringLiteral("1 Gün 1 Saat 1 Dk."));
  // Minutes are written even when they are zero, but days and hours that are zero are left out.
  EXPECT_EQ(G.SureyiYaziyaCevir(59), QStringLiteral("0 Dk."));
}

TEST(TextUtilsTest, TurkishCaseRuleAndAsciiCodes) {
  // Turkish pairs i with İ and ı with I, so the usual case conversion would give a wrong letter
  // here.
  EXPECT_EQ(TDkGenelCmp::DkUpperCase(QStringLiteral("istanbul")), QStringLiteral("İSTANBUL"));
  EXPECT_EQ(TDkGenelCmp::DkLowerCase(QStringLiteral("IŞIK")), QStringLiteral("ışık"));
  EXPECT_EQ(TDkGenelCmp::DkUpperCase(QStringLiteral("ığdır çiçek")), QStringLiteral("IĞDIR ÇİÇEK"));
  EXPECT_EQ(TDkGenelCmp::DkLowerCase(QStringLiteral("İZMİR")), QStringLiteral("izmir"));
  EXPECT_EQ(TDkGenelCmp::DkUpperCase(QString()), QString());

  EXPECT_EQ(TDkGenelCmp::FUPEng(QStringLiteral("çağrı İşöÜ-az09")), QStringLiteral("CAGRI ISOU-AZ09"));
  // The apostrophe is replaced by the character with code 0 and not removed, so the text keeps its
  // length of 4.
  const QString Coded = TDkGenelCmp::FUPEng(QStringLiteral("o'na"));
  ASSERT_EQ(Coded.size(), 4);
  EXPECT_EQ(Coded.at(1).unicode(), 0);
  // A letter outside the mapping passes through unchanged and is not put into upper case either.
  EXPECT_EQ(TDkGenelCmp::CharFUpEng(QChar(u'é')), QChar(u'é'));
}

TEST(TextUtilsTest, NamedBlocks) {
  const QString Text = QStringLiteral("a\r\n<[X]>\r\nb\r\nc\r\n</[X]>\r\nd");
  EXPECT_EQ(TDkGenelCmp::StringGetPart(Text, QStringLiteral("X")), QStringLiteral("b\r\nc"));
  // Block names are case-sensitive.
  EXPECT_EQ(TDkGenelCmp::StringGetPart(Text, QStringLiteral("x")), QString());
  // The marker lines go together with the content, and the remaining lines each end with a line
  // break, the last one included.
  EXPECT_EQ(TDkGenelCmp::StringDeletePart(Text, QStringLiteral("X")), QStringLiteral("a\r\nd\r\n"));
  // Marker lines in the wrong order make no block.
  const QString Reversed = QStringLiteral("</[X]>\r\nb\r\n<[X]>");
  EXPECT_EQ(TDkGenelCmp::StringGetPart(Reversed, QStringLiteral("X")), QString());
  EXPECT_EQ(TDkGenelCmp::StringDeletePart(Reversed, QStringLiteral("X")), Reversed);

  const QString Set = TDkGenelCmp::StringSetPart(Text, QStringLiteral("X"), QStringLiteral("yeni"));
  // Setting a block removes the old one and appends the new one at the end, so it now stands after
  // "d".
  EXPECT_EQ(Set, QStringLiteral("a\r\nd\r\n<[X]>\r\nyeni\r\n</[X]>\r\n"));
  EXPECT_EQ(TDkGenelCmp::StringGetPart(Set, QStringLiteral("X")), QStringLiteral("yeni"));
  EXPECT_EQ(TDkGenelCmp::StringSetPart(QString(), QStringLiteral("Y"), QStringLiteral("1")),
            QStringLiteral("<[Y]>\r\n1\r\n</[Y]>\r\n"));
}

TEST(TextUtilsTest, SplittingAndItems) {
  // The second argument is a set of single separators, and two in a row enclose an empty item.
  EXPECT_EQ(TDkGenelCmp::SplitString(QStringLiteral("a,b;;c"), QStringLiteral(",;")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
  EXPECT_EQ(TDkGenelCmp::SplitString(QStringLiteral(","), QStringLiteral(",")).size(), 2);
  // An empty text gives no items at all, while a lone separator gives two empty ones.
  EXPECT_TRUE(TDkGenelCmp::SplitString(QString(), QStringLiteral(",")).isEmpty());

  struct TCase {
    const char *Value;
    // Items count from 1. An index of 0 or past the last item gives an empty text, and blanks
    // around an item are trimmed.
    int Index;
    // A separator of two characters does not split in this table: " a||b " comes back whole, only
    // trimmed.
    const char *Sep;
    const char *Expected;
  } Cases[] = {{"a | b | c", 2, "|", "b"}, {"a|b", 3, "|", ""},   {"a|b", 0, "|", ""},
               {" a||b ", 1, "||", "a||b"}, {"a;b", 2, ";", "b"}, {"", 1, ";", ""}};
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::GetValueItems(QString::fromUtf8(C.Value), C.Index, QString::fromUtf8(C.Sep)),
              QString::fromUtf8(C.Expected))
        << C.Value << " " << C.Index;
}

TEST(TextUtilsTest, SmallTextRoutines) {
  EXPECT_TRUE(TDkGenelCmp::StringEmpty(QStringLiteral(" \t ")));
  EXPECT_FALSE(TDkGenelCmp::StringEmpty(QStringLiteral(" x ")));
  // A CRLF pair, a lone CR and a lone LF each become one mark, and the ampersand is dropped.
  // Decoding turns the mark into CRLF whatever it was before.
  EXPECT_EQ(TDkGenelCmp::EncodeLineBreak(QStringLiteral("a\r\nb\rc\nd&e"), QStringLiteral("^M")),
            QStringLiteral("a^Mb^Mc^Mde"));
  EXPECT_EQ(TDkGenelCmp::DecodeLineBreak(QStringLiteral("a^Mb"), QStringLiteral("^M")), QStringLiteral("a\r\nb"));
  EXPECT_EQ(TDkGenelCmp::AdSoyadAyir(QStringLiteral("Ali Veli Yılmaz"), 1), QStringLiteral("Ali Veli"));
  EXPECT_EQ(TDkGenelCmp::AdSoyadAyir(QStringLiteral("Ali Veli Yılmaz"), 2), QStringLiteral("Yılmaz"));
  // A single word is not divided, and both parts come back empty.
  EXPECT_EQ(TDkGenelCmp::AdSoyadAyir(QStringLiteral("Ali"), 1), QString());
  EXPECT_EQ(TDkGenelCmp::AdSoyadAyir(QStringLiteral("Ali"), 2), QString());
  // The colour value holds red in its lowest byte, so 0x336699 has red 0x99, green 0x66 and blue
  // 0x33, which HTML writes in the opposite order.
  EXPECT_EQ(TDkGenelCmp::ColorToHTML(0x00336699), QStringLiteral("#996633"));
  EXPECT_TRUE(TDkGenelCmp::IsNumeric(QStringLiteral("-9000000000")));
  EXPECT_FALSE(TDkGenelCmp::IsNumeric(QStringLiteral("12,5")));
  // Blanks and letter case do not matter for the lookup, and an unknown class name gives None.
  EXPECT_EQ(TDkGenelCmp::StrToFieldClass(QStringLiteral(" tfmtbcdfield ")), TFieldClass::TFMTBcdField);
  EXPECT_EQ(TDkGenelCmp::StrToFieldClass(QStringLiteral("TField")), TFieldClass::None);
  EXPECT_EQ(FieldClassName(TFieldClass::TSQLTimeStampOffsetField), QStringLiteral("TSQLTimeStampOffsetField"));

  std::array<QString, 100> Arr;
  Arr[0] = QStringLiteral("x");
  // With false, filling starts at index 1 and slot 0 keeps its value; with true it starts at 0.
  TDkGenelCmp::SetStringArrayYuz(Arr, {QStringLiteral("a"), QStringLiteral("b")}, false);
  EXPECT_EQ(Arr[0], QStringLiteral("x"));
  EXPECT_EQ(Arr[1], QStringLiteral("a"));
  EXPECT_EQ(Arr[2], QStringLiteral("b"));
  QStringList Many;
  // 120 values for 100 slots: those past the last slot are ignored.
  for (int I = 0; I < 120; ++I)
    Many << QString::number(I);
  TDkGenelCmp::SetStringArrayYuz(Arr, Many, true);
  EXPECT_EQ(Arr[0], QStringLiteral("0"));
  EXPECT_EQ(Arr[99], QStringLiteral("99"));
}

TEST(TextUtilsTest, Conversions) {
  EXPECT_EQ(TDkGenelCmp::BooleanToStr(true, QStringLiteral("E"), QStringLiteral("H")), QStringLiteral("E"));
  EXPECT_EQ(TDkGenelCmp::BooleanToInt(false, 1, 0), 0);
  // When the values for true and false are equal, true wins, even against a default of false.
  EXPECT_TRUE(TDkGenelCmp::IntToBoolean(5, 5, 5, false));
  EXPECT_FALSE(TDkGenelCmp::IntToBoolean(0, 1, 0, true));
  // 7 is neither of the two values, so the default decides.
  EXPECT_TRUE(TDkGenelCmp::IntToBoolean(7, 1, 0, true));
  EXPECT_TRUE(TDkGenelCmp::StrToBoolean(QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("H"), false));
  EXPECT_TRUE(TDkGenelCmp::StrToBoolean(QStringLiteral("e"), QStringLiteral("E"), QStringLiteral("H"), true));
  EXPECT_FALSE(TDkGenelCmp::StrToBoolean(QStringLiteral("e"), QStringLiteral("E"), QStringLiteral("H"), false));

  EXPECT_EQ(double(TDkGenelCmp::VarToFloat(Null(), 3)), 3);
  EXPECT_EQ(double(TDkGenelCmp::VarToFloat(QStringLiteral("12,5"), 3)), 12.5);
  EXPECT_EQ(double(TDkGenelCmp::VarToFloat(QStringLiteral("abc"), 3)), 3);
  EXPECT_EQ(double(TDkGenelCmp::VarToFloat(7, 3)), 7);
  EXPECT_EQ(TDkGenelCmp::VarToInteger(Null(), 9), 9);
  // Blank text counts as no value and gives the default, but text that is not a number throws.
  EXPECT_EQ(TDkGenelCmp::VarToInteger(QStringLiteral("  "), 9), 9);
  EXPECT_EQ(TDkGenelCmp::VarToInteger(QStringLiteral("42"), 9), 42);
  EXPECT_THROW(TDkGenelCmp::VarToInteger(QStringLiteral("abc"), 9), EConvertError);
  EXPECT_EQ(TDkGenelCmp::VarToLargeint(qlonglong(9000000000LL), 0), 9000000000LL);
  EXPECT_EQ(TDkGenelCmp::VarToLargeint(Null(), -1), -1);
  // An empty string throws here, whereas Null gives the default.
  EXPECT_THROW(TDkGenelCmp::VarToLargeint(QString(), 0), EConvertError);
  // Halves go to the even neighbour: 2,5 gives 2 and 3,5 gives 4.
  EXPECT_EQ(TDkGenelCmp::VarToLargeint(QStringLiteral(" 2,5 "), 0), 2);
  EXPECT_EQ(TDkGenelCmp::VarToLargeint(QStringLiteral("3,5"), 0), 4);
  qint64 Whole = 0;
  EXPECT_TRUE(TDkGenelCmp::TryStrToLargeint(QStringLiteral("9000000000"), Whole));
  EXPECT_EQ(Whole, 9000000000LL);
  EXPECT_TRUE(TDkGenelCmp::TryStrToLargeint(QStringLiteral("-2,5"), Whole));
  EXPECT_EQ(Whole, -2);
  EXPECT_FALSE(TDkGenelCmp::TryStrToLargeint(QStringLiteral("abc"), Whole));
  EXPECT_FALSE(TDkGenelCmp::TryStrToLargeint(QString(), Whole));
  EXPECT_EQ(TDkGenelCmp::DkIfThenV(false, 1, QStringLiteral("b")), QVariant(QStringLiteral("b")));
  EXPECT_TRUE(TDkGenelCmp::DkIn(QStringLiteral("b"), {QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_FALSE(TDkGenelCmp::DkIn(QStringLiteral("B"), {QStringLiteral("a"), QStringLiteral("b")}));

  struct TMin {
    double A, B;
    // When set, a zero counts as not given, so the minimum of 0 and 5 is 5. When clear, it is an
    // ordinary minimum.
    bool Zero;
    double Expected;
  } Mins[] = {{0, 5, true, 5}, {0, 5, false, 0}, {3, 5, true, 3}, {5, 0, true, 5}, {-2, 5, false, -2}};
  for (const TMin &M : Mins)
    EXPECT_EQ(double(TDkGenelCmp::DkMin(M.A, M.B, M.Zero)), M.Expected) << M.A << " " << M.B;

  // The sign is dropped and 1e-10 is added before the fraction is taken: 1.2500000001 leaves
  // 0.2500000001.
  EXPECT_NEAR(double(TDkGenelCmp::DkFrac(1.25)), 0.2500000001, 1e-15);
  EXPECT_NEAR(double(TDkGenelCmp::DkFrac(-1.25)), 0.2500000001, 1e-15);
  EXPECT_EQ(double(TDkGenelCmp::DkFrac(0)), 0); // 1E-10 has no decimal separator
  EXPECT_EQ(double(TDkGenelCmp::DkFrac(1e20)), 0);
}

TEST(TextUtilsTest, NumericSortOfLines) {
  TStringList L;
  // Sorted as text, "10" would come before "2"; the numeric order with the decimal comma puts it
  // last.
  L.SetText(QStringLiteral("10\r\n2\r\n-1,5\r\n2,25"));
  TDkGenelCmp::StringListExtendedSort(&L);
  EXPECT_EQ(L.ToStringList(), (QStringList{QStringLiteral("-1,5"), QStringLiteral("2"), QStringLiteral("2,25"),
                                           QStringLiteral("10")}));
  L.Add(QStringLiteral("x"));
  EXPECT_THROW(TDkGenelCmp::StringListExtendedSort(&L), EConvertError);
}

TEST(TextUtilsTest, FuzzySearch) {
  // The score is the sum of the points of the characters found, divided by the length of the
  // search text, times 100. An empty search text counts as a full match.
  EXPECT_EQ(double(TDkGenelCmp::StringSearchScoreBase(QStringLiteral("abc"), QString())), 100);
  // a at 1 (first, at the first position: 1 + 1), b right after (1), c right after (1).
  EXPECT_EQ(double(TDkGenelCmp::StringSearchScoreBase(QStringLiteral("abc"), QStringLiteral("abc"))), 400.0 / 3);
  // a at 1 (2), c two further on (1/2).
  EXPECT_EQ(double(TDkGenelCmp::StringSearchScoreBase(QStringLiteral("abc"), QStringLiteral("ac"))), 125);
  EXPECT_EQ(double(TDkGenelCmp::StringSearchScoreBase(QStringLiteral("abc"), QStringLiteral("xyz"))), 0);
  // A match after a blank of the source counts double.
  EXPECT_EQ(double(TDkGenelCmp::StringSearchScoreBase(QStringLiteral("ab cd"), QStringLiteral("c"))), 200);

  TStringList Src, Dst;
  TObject Tag1, Tag2;
  Src.AddObject(QStringLiteral("Kartal Oteli"), &Tag1);
  Src.AddObject(QStringLiteral("istanbul merkez"), &Tag2);
  Src.Add(QStringLiteral("Ankara"));
  Src.Add(QStringLiteral("İstanbul Otel"));
  TDkGenelCmp::StringSearchScoreList(&Src, &Dst, QStringLiteral("ist"), 50, 0);
  EXPECT_EQ(Dst.ToStringList(), (QStringList{QStringLiteral("istanbul merkez"), QStringLiteral("İstanbul Otel")}));
  // The object attached to a line travels with it into the result.
  EXPECT_EQ(Dst.Objects(0), &Tag2);
  // The last argument caps the number of hits, with 0 for no cap. A count of 1 also shows that the
  // earlier hits were cleared first.
  TDkGenelCmp::StringSearchScoreList(&Src, &Dst, QStringLiteral("ist"), 0, 1);
  EXPECT_EQ(Dst.Count(), 1);
}

TEST(TextUtilsTest, AssignObjectCopiesPublishedProperties) {
  TMessageCapture Capture;
  TDkGenelCmp G;
  TTestLabel Source, A, B;
  Source.SetCaption(QStringLiteral("Başlık"));
  Source.SetWidth(120);
  G.AssignObject(&Source, {&A, &B}, {QStringLiteral("Caption"), QStringLiteral("Width")}, true);
  EXPECT_EQ(B.Caption(), QStringLiteral("Başlık"));
  EXPECT_EQ(B.Width(), 120);
  EXPECT_TRUE(Capture.Errors.isEmpty());

  // The first missing property ends the copy and is reported once.
  TTestPanel Panel;
  // Stands after the panel in the target list, so its empty caption shows that copying stopped at
  // the panel's missing Width.
  TTestLabel C;
  G.AssignObject(&Source, {&Panel, &C}, {QStringLiteral("Caption"), QStringLiteral("Width")}, true);
  EXPECT_EQ(Panel.Caption(), QStringLiteral("Başlık"));
  EXPECT_EQ(C.Caption(), QString());
  EXPECT_EQ(Capture.Errors, QStringList{QStringLiteral("Width property not found.")});
  // With false the same missing property is passed over silently, so the count of errors stays at
  // 1.
  G.AssignObject(&Source, {&Panel}, {QStringLiteral("Width")}, false);
  EXPECT_EQ(Capture.Errors.size(), 1);
}

TEST(TextUtilsTest, DelayProcessesMessages) {
  bool Fired = false;
  // This timer can fire only if the delay handles events while it waits; a plain sleep would leave
  // Fired false.
  QTimer::singleShot(10, [&] { Fired = true; });
  QElapsedTimer T;
  T.start();
  TDkGenelCmp::DkDelay(50);
  EXPECT_GE(T.elapsed(), 50);
  EXPECT_TRUE(Fired);
}

TEST(TextUtilsTest, AbortEnablesControlsAndIsSilent) {
  bool Ended = false;
  // The hook is global and its lambda refers to the local Ended, so it has to be cleared before
  // the test returns.
  DkGenelUtilHooks().FormFiltreBitir = [&](TDkGenelCmp *, QWidget *, TComponent *) { Ended = true; };
  TDkGenelCmp G;
  QWidget Form;
  TADMemTable T;
  T.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  T.CreateDataSet();
  T.DisableControls();
  // Disabling nests, so after two calls a single enable would not be enough; the abort has to undo
  // both.
  T.DisableControls();
  EXPECT_THROW(G.DkAbort(&Form, nullptr, &T), EAbort);
  EXPECT_TRUE(Ended);
  EXPECT_FALSE(T.ControlsDisabled());
  DkGenelUtilHooks().FormFiltreBitir = nullptr;
}

#include "TextUtilsTest.moc"
