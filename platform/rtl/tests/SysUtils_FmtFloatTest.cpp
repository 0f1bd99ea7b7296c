// Number texts: FloatToStr, FloatToStrF, FormatFloat, StrToFloat and Format under
// the program's (Turkish) settings and under settings a caller gives.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {
// One row for FloatToStr. Expected is UTF-8 and uses the decimal comma of the default settings.
struct TFloatCase {
  double Value;
  const char *Expected;
};

// Settings with the two separators the other way round from the Turkish ones, to show that a
// caller's settings are used. The other fields stay as Create() gives them.
TFormatSettings DotSettings() {
  TFormatSettings F = TFormatSettings::Create();
  F.DecimalSeparator = u'.';
  F.ThousandSeparator = u',';
  return F;
}

// Puts a system locale with a decimal comma into effect for the C number
// routines, as the application does on a Turkish machine; an installed one, or
// else one built into the test's folder. Active() is false when neither works.
class TCommaLocale {
public:
  // The old state is saved before anything is changed. A null argument to setlocale only asks for
  // the name, which is copied into a std::string because a later setlocale call may overwrite the
  // returned text.
  TCommaLocale() : FOld(setlocale(LC_NUMERIC, nullptr)), FOldLocPath(qgetenv("LOCPATH")) {
    // Systems spell the character set in either way, and German serves as well, since only the
    // decimal comma matters.
    for (const char *Name : {"tr_TR.UTF-8", "tr_TR.utf8", "de_DE.UTF-8", "de_DE.utf8"})
      if (Use(Name))
        return;
    // Without the locale's source text localedef has nothing to build from; FActive is still false
    // then and the test is skipped.
    if (!QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/tr_TR")))
      return;
    const QString Dir = Testing::Home() + QStringLiteral("locale");
    // A localedef that cannot be started, or that fails, gives a result other than 0, and the
    // object stays inactive.
    if (!QDir().mkpath(Dir) ||
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("tr_TR"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), Dir + QStringLiteral("/tr_TR.UTF-8")}) != 0)
      return;
    // LOCPATH tells the C library where to look for locales, so it must be set before the new one
    // is asked for by name.
    qputenv("LOCPATH", Dir.toLocal8Bit());
    Use("tr_TR.UTF-8");
  }
  // Puts back the locale and the variable even if the test ends early. A null array means LOCPATH
  // was not set before; it is then removed, as an empty value would not be the same.
  ~TCommaLocale() {
    setlocale(LC_NUMERIC, FOld.c_str());
    if (FOldLocPath.isNull())
      qunsetenv("LOCPATH");
    else
      qputenv("LOCPATH", FOldLocPath);
  }
  bool Active() const { return FActive; }

private:
  bool Use(const char *AName) {
    // A successful setlocale is not enough; the decimal point now in force must really be a comma.
    // localeconv is asked after the switch, as it reports the current locale.
    FActive = setlocale(LC_NUMERIC, AName) && *localeconv()->decimal_point == ',';
    // A locale that was accepted but has no comma is undone, so a failed try leaves the numbers as
    // they were.
    if (!FActive)
      setlocale(LC_NUMERIC, FOld.c_str());
    return FActive;
  }
  std::string FOld;
  QByteArray FOldLocPath;
  bool FActive = false;
};
} // namespace

TEST(FmtFloat, TurkishDefaults) {
  const TFormatSettings &F = FormatSettings;
  EXPECT_EQ(F.DecimalSeparator, u',');
  EXPECT_EQ(F.ThousandSeparator, u'.');
  EXPECT_EQ(F.ShortDateFormat, QStringLiteral("dd.mm.yyyy"));
  // The name arrays are read from index 1, so 2 is February. The days start with Sunday at 1,
  // which makes 4 Wednesday.
  EXPECT_EQ(F.ShortMonthNames[2], QStringLiteral("Şub"));
  EXPECT_EQ(F.LongMonthNames[8], QStringLiteral("Ağustos"));
  EXPECT_EQ(F.ShortDayNames[1], QStringLiteral("Paz"));
  EXPECT_EQ(F.LongDayNames[4], QStringLiteral("Çarşamba"));
  EXPECT_EQ(F.TimeAMString, QStringLiteral("ÖÖ"));
  EXPECT_EQ(F.CurrencyString, QStringLiteral("TL"));
  const TFormatSettings I = InvariantFormatSettings();
  EXPECT_EQ(I.DecimalSeparator, u'.');
  EXPECT_EQ(I.ShortDateFormat, QStringLiteral("yyyy-mm-dd"));
}

TEST(FmtFloat, FloatToStrGivesFifteenSignificantDigits) {
  // After 15 digits the noise of 0.1 + 0.2 is gone. A whole part of 15 digits is written out, one
  // of 16 goes to the exponent form and is rounded. Small numbers change over between 0.0001 and
  // 0.00001.
  const TFloatCase Cases[] = {
      {0, "0"},
      {1, "1"},
      {-1.5, "-1,5"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {0.1 + 0.2, "0,3"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1,23456789012346E15"},
      {1e20, "1E20"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1,5E-7"},
      {1234.5, "1234,5"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::nan(""), "NAN"},
  };
  for (const TFloatCase &C : Cases)
    EXPECT_EQ(FloatToStr(C.Value), QString::fromUtf8(C.Expected)) << C.Expected;
  EXPECT_EQ(FloatToStr(1234.5, DotSettings()), QStringLiteral("1234.5"));
  // Currency is rounded to four decimals, but zeros are not added to a whole amount.
  EXPECT_EQ(CurrToStr(1.23456), QStringLiteral("1,2346"));
  EXPECT_EQ(CurrToStr(10), QStringLiteral("10"));
}

TEST(FmtFloat, FloatToStrFFormats) {
  EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 15, 2), QStringLiteral("1234,57"));
  // The third argument limits the significant digits and is applied first: 1234.5678 becomes 1235,
  // and the two decimals are then filled with zeros.
  EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 4, 2), QStringLiteral("1235,00"));
  EXPECT_EQ(FloatToStrF(1234.5678, ffNumber, 15, 2), QStringLiteral("1.234,57"));
  EXPECT_EQ(FloatToStrF(-1234567.5, ffNumber, 15, 0), QStringLiteral("-1.234.568"));
  EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2), QStringLiteral("1.234,50 TL"));
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), QStringLiteral("-1.234,50 TL"));
  // In the exponent form the third argument counts the digits of the number and the fourth the
  // least digits of the exponent: 2 gives +03, and 3 below gives -004.
  EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 5, 2), QStringLiteral("1,2345E+03"));
  EXPECT_EQ(FloatToStrF(-0.00012, ffExponent, 3, 3), QStringLiteral("-1,20E-004"));
  EXPECT_EQ(FloatToStrF(1.0 / 3, ffGeneral, 4, 0), QStringLiteral("0,3333"));
  EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2), QStringLiteral("0,00")); // no "-0,00"
  EXPECT_EQ(FloatToStrF(1234.5678, ffNumber, 15, 2, DotSettings()), QStringLiteral("1,234.57"));
  TFormatSettings Cur = FormatSettings;
  // With 0 in both fields the sign of the currency stands in front, and a negative amount is put
  // in brackets instead of getting a minus.
  Cur.CurrencyFormat = 0;
  Cur.NegCurrFormat = 0;
  Cur.CurrencyString = QStringLiteral("$");
  EXPECT_EQ(FloatToStrF(5, ffCurrency, 15, 2, Cur), QStringLiteral("$5,00"));
  EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 2, Cur), QStringLiteral("($5,00)"));
}

TEST(FmtFloat, FormatFloatPatterns) {
  struct TCase {
    const char *Format;
    double Value;
    const char *Expected;
  };
  // "0" forces a digit and "#" drops a needless zero, so "#" prints nothing for 0. Literals stay
  // between the digits while these fill from the right: "000-000" turns 12345 into 012-345.
  // Sections are for positive, negative and zero values, and the choice follows rounding: 0.001
  // shows as zero at two decimals and takes the third section. "E+" writes a plus sign, "E-" only
  // a minus, and "%" is a plain character, so 12 stays 12.
  const TCase Cases[] = {
      {"#,##0.00", 1234.5, "1.234,50"},
      {"#,##0.00", 0, "0,00"},
      {"#,##0.00", -1234567.891, "-1.234.567,89"},
      {"#,##0", 999.5, "1.000"},
      {"0.00", 2.675, "2,68"}, // 15 digits of the stored value round half up
      {"0.00", 1.005, "1,01"},
      {"0.00", -2.675, "-2,68"},
      {"0.00", -0.001, "0,00"}, // rounds to zero: no sign
      {"0.##", 1, "1"},
      {"0.##", 1.5, "1,5"},
      {"0.##", 1.555, "1,56"},
      {"#.##", 0.5, ",5"},
      {"#", 0, ""},
      {"0", 0.4, "0"},
      {"0", 2.5, "3"},
      {"00000", 42, "00042"},
      {"000-000", 12345, "012-345"},
      {"0", 123456, "123456"},
      {"0.000", 0.0005, "0,001"},
      {"0.00E+00", 1234.5, "1,23E+03"},
      {"0.00E-00", 1234.5, "1,23E03"},
      {"0.00E+00", 0.00012345, "1,23E-04"},
      {"0.0E+0", 0, "0,0E+0"},
      {"#,##0.00 'TL'", 1500, "1.500,00 TL"},
      {"\"No: \"0", 7, "No: 7"},
      {"#,##0.00;(#,##0.00)", -1234.567, "(1.234,57)"},
      {"#,##0.00;(#,##0.00)", 1234.567, "1.234,57"},
      {"#,##0.00;(#,##0.00);'sıfır'", 0, "sıfır"},
      {"#,##0.00;(#,##0.00);'sıfır'", 0.001, "sıfır"},
      {"#,##0.00;(#,##0.00);'sıfır'", -0.001, "sıfır"},
      {"0.00;;'yok'", -3, "-3,00"}, // empty negative section: the positive one with a sign
      {"0.00;-0.00", -0.001, "0,00"},
      {"", 1234.5, "1234,5"},
      {"0%", 12, "12%"},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(FormatFloat(QString::fromUtf8(C.Format), C.Value), QString::fromUtf8(C.Expected))
        << C.Format << " " << C.Value;
  // Comma and point in the pattern mark grouping and decimals whatever the settings are; the
  // settings decide which characters are printed.
  EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, DotSettings()), QStringLiteral("1,234.50"));
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 1234.5, InvariantFormatSettings()),
            QStringLiteral("1234.50"));
  EXPECT_EQ(FormatCurr(QStringLiteral("0.0000"), 1.23456), QStringLiteral("1,2346"));
}

TEST(FmtFloat, StrToFloatReadsTheSettingsSeparator) {
  struct TCase {
    const char *Text;
    bool Ok;
    double Value;
  };
  // Thousand separators are not read: "1.234,5" fails, although FormatFloat writes such texts.
  // Blanks are allowed at both ends, and digits may be missing on one side of the comma but not on
  // both. A number too large for a double is an error, not infinity.
  const TCase Turkish[] = {
      {"1,5", true, 1.5},        {" -1,25 ", true, -1.25}, {"+3", true, 3},      {"1,5E3", true, 1500},
      {"1e-2", true, 0.01},      {",5", true, 0.5},        {"5,", true, 5},      {"1.5", false, 0},
      {"1.234,5", false, 0},     {"", false, 0},           {",", false, 0},      {"1,5E", false, 0},
      {"abc", false, 0},         {"1,5x", false, 0},       {"1e999", false, 0},  {"--1", false, 0},
  };
  for (const TCase &C : Turkish) {
    // No row expects -99, so a success that stores nothing is noticed.
    double V = -99;
    EXPECT_EQ(TryStrToFloat(QString::fromUtf8(C.Text), V), C.Ok) << C.Text;
    if (C.Ok)
      EXPECT_DOUBLE_EQ(V, C.Value) << C.Text;
    else
      EXPECT_THROW(StrToFloat(QString::fromUtf8(C.Text)), EConvertError) << C.Text;
  }
  const TFormatSettings Dot = DotSettings();
  EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1.5"), Dot), 1.5);
  EXPECT_THROW(StrToFloat(QStringLiteral("1,5"), Dot), EConvertError);
  EXPECT_DOUBLE_EQ(StrToFloatDef(QStringLiteral("1,5"), -1, Dot), -1);
  EXPECT_DOUBLE_EQ(StrToFloatDef(QStringLiteral("2,5"), -1), 2.5);
  EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("0.1"), InvariantFormatSettings()), 0.1);
  // The fifth decimal is rounded away while reading, so the value matches what CurrToStr would
  // write.
  EXPECT_DOUBLE_EQ(StrToCurr(QStringLiteral("1,23456")), 1.2346);
  EXPECT_DOUBLE_EQ(StrToCurrDef(QStringLiteral("1.23456"), 0, Dot), 1.2346);
  // Under the Turkish settings the point is no decimal separator, so the text read one line above
  // now gives the default.
  EXPECT_DOUBLE_EQ(StrToCurrDef(QStringLiteral("1.23456"), -1), -1);
  try {
    StrToFloat(QStringLiteral("x1"));
    FAIL();
  } catch (const EConvertError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("'x1' geçerli bir sayı değil"));
  }
  // What FloatToStr writes reads back exactly.
  for (double V : {1.0 / 3, 1234.5, -1e-7, 123456789012345.0})
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(V)), std::stod(QString::number(V, 'g', 15).toStdString()));
}

TEST(FmtFloat, StrToFloatDoesNotDependOnTheSystemLocale) {
  // The object lives to the end of the test, and its destructor restores the locale on the skip as
  // well.
  TCommaLocale Locale;
  if (!Locale.Active())
    GTEST_SKIP() << "no system locale with a decimal comma";
  // C number routines follow the locale and would now stop at a point. Texts with a comma and with
  // a point are both read, since converting one separator to the other helps in just one of the
  // two locales.
  EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("2,5")), 2.5);
  EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("-1,25E2")), -125);
  EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("0.1"), InvariantFormatSettings()), 0.1);
  EXPECT_DOUBLE_EQ(StrToCurr(QStringLiteral("1,23456")), 1.2346);
  EXPECT_EQ(FloatToStr(1234.5), QStringLiteral("1234,5"));
  EXPECT_EQ(FloatToStr(1234.5, DotSettings()), QStringLiteral("1234.5"));
  double V = -1;
  // The reverse must hold too: the system locale must not make the reader accept more than its
  // settings allow.
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("2.5"), V));
}

TEST(FmtFormat, Specifiers) {
  struct TCase {
    QString Format;
    QVariantList Args;
    QString Expected;
  };
  // An explicit index also moves the count: after "%0:s" a plain "%s" takes argument 1. Each star
  // takes its number from the list before the value itself, so 6, 1, 2.25 means width 6 and one
  // decimal. A width pads and never cuts, while a precision cuts text, as "%.3s" shows. "%u" and
  // "%x" show -1 as its 32 bits, and Null prints as nothing.
  const TCase Cases[] = {
      {QStringLiteral("%s-%s"), {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("a-b")},
      {QStringLiteral("%d"), {-42}, QStringLiteral("-42")},
      {QStringLiteral("%5d|%-5d|"), {42, 42}, QStringLiteral("   42|42   |")},
      {QStringLiteral("%.4d"), {-42}, QStringLiteral("-0042")},
      {QStringLiteral("%u"), {-1}, QStringLiteral("4294967295")},
      {QStringLiteral("%x %.4x"), {255, 255}, QStringLiteral("FF 00FF")},
      {QStringLiteral("%x"), {-1}, QStringLiteral("FFFFFFFF")},
      {QStringLiteral("%f"), {3.14159}, QStringLiteral("3,14")},
      {QStringLiteral("%.3f"), {2.0}, QStringLiteral("2,000")},
      {QStringLiteral("%.0f"), {2.5}, QStringLiteral("3")},
      {QStringLiteral("%8.2f"), {-1.5}, QStringLiteral("   -1,50")},
      {QStringLiteral("%n"), {1234567.891}, QStringLiteral("1.234.567,89")},
      {QStringLiteral("%.0n"), {1234567.891}, QStringLiteral("1.234.568")},
      {QStringLiteral("%m"), {1234.5}, QStringLiteral("1.234,50 TL")},
      {QStringLiteral("%e"), {1234.5}, QStringLiteral("1,23450000000000E+003")},
      {QStringLiteral("%.3e"), {1234.5}, QStringLiteral("1,23E+003")},
      {QStringLiteral("%g"), {0.5}, QStringLiteral("0,5")},
      {QStringLiteral("%g"), {1e20}, QStringLiteral("1E20")},
      {QStringLiteral("%.3s|"), {QStringLiteral("abcdef")}, QStringLiteral("abc|")},
      {QStringLiteral("%-6s|"), {QStringLiteral("ab")}, QStringLiteral("ab    |")},
      {QStringLiteral("100%%"), {}, QStringLiteral("100%")},
      {QStringLiteral("%1:s %0:s %s"), {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("b a b")},
      {QStringLiteral("%*d|%-*.*f"), {4, 7, 6, 1, 2.25}, QStringLiteral("   7|2,3   ")},
      {QStringLiteral("%S %D"), {QStringLiteral("x"), 5}, QStringLiteral("x 5")},
      {QStringLiteral("%s"), {Null()}, QString()},
      {QStringLiteral("CAST(%s AS DATE)"), {QStringLiteral("KAYIT_TARIHI")},
       QStringLiteral("CAST(KAYIT_TARIHI AS DATE)")},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(Format(C.Format, C.Args), C.Expected) << qPrintable(C.Format);
}

TEST(FmtFormat, VariadicArgumentsAndSettings) {
  EXPECT_EQ(Format("%s: %d adet, %.2f TL", "Oda", 3, 1250.5), QStringLiteral("Oda: 3 adet, 1250,50 TL"));
  EXPECT_EQ(Format(QStringLiteral("%s%s"), QStringLiteral("ç"), QChar(u'ş')), QStringLiteral("çş"));
  EXPECT_EQ(Format("%d", Q_INT64_C(9007199254740993)), QStringLiteral("9007199254740993"));
  // The width of the argument's type sets the digits: 16 here, against 8 for an int.
  EXPECT_EQ(Format("%x", Q_INT64_C(-1)), QStringLiteral("FFFFFFFFFFFFFFFF"));
  // An unsigned char is taken as a number, not as a character.
  EXPECT_EQ(Format("%d", static_cast<unsigned char>(200)), QStringLiteral("200"));
  EXPECT_EQ(Format("%.1f", 1), QStringLiteral("1,0")); // whole numbers do for %f
  EXPECT_EQ(Format("sabit"), QStringLiteral("sabit"));
  // A QVariantList handed over as the only argument is the argument list itself, not a single
  // value to print.
  QVariantList Args{1.5};
  EXPECT_EQ(Format("%.1f", Args), QStringLiteral("1,5"));
  EXPECT_EQ(Format("%.1f", Args, InvariantFormatSettings()), QStringLiteral("1.5"));
  EXPECT_EQ(Format("%n", {1234.5}, InvariantFormatSettings()), QStringLiteral("1,234.50"));
}

TEST(FmtFormat, MismatchesRaiseConvertError) {
  struct TCase {
    QString Format;
    QVariantList Args;
  };
  // Arguments are not converted to fit: the text "12" does not do for %d, nor 5 for %s, nor true
  // for %d. A missing argument, an index past the list, a width star given a text, an unknown
  // letter and a specifier that breaks off fail as well.
  const TCase Cases[] = {
      {QStringLiteral("%d"), {QStringLiteral("12")}},
      {QStringLiteral("%d"), {1.5}},
      {QStringLiteral("%s"), {5}},
      {QStringLiteral("%f"), {QStringLiteral("1,5")}},
      {QStringLiteral("%s %s"), {QStringLiteral("a")}},
      {QStringLiteral("%"), {1}},
      {QStringLiteral("%5"), {1}},
      {QStringLiteral("%y"), {1}},
      {QStringLiteral("%2:s"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("%*d"), {QStringLiteral("x"), 1}},
      {QStringLiteral("%d"), {true}},
  };
  for (const TCase &C : Cases)
    EXPECT_THROW(Format(C.Format, C.Args), EConvertError) << qPrintable(C.Format);
  try {
    Format("%d", "x");
    FAIL();
  } catch (const EConvertError &E) {
    // The message quotes the specifier and not the argument, unlike the messages for texts that
    // cannot be read.
    EXPECT_EQ(E.Message, QStringLiteral("Format '%d' invalid or incompatible with argument"));
  }
}
