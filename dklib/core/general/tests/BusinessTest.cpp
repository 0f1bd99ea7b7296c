// Business calculations of the general component: balance side, VAT and withholding,
// amount formats, analysis periods, overlaps, typed arithmetic and identity numbers.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/general/tests/UtilMessageCapture.h"
#include "dklib/core/util/DkMathParserU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Component.h"

#include <QLineEdit>
#include <QObject>
#include <gtest/gtest.h>

using namespace DkGenel;

namespace {

using DkGenelTest::TMessageCapture;

// Has the same properties as the class below and differs in its type alone, so a different outcome
// for the two can only come from the class. QObject must stay the first base for moc, and the
// properties make the fields reachable by name.
class TTestCalcEdit : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(int DecimalPlaces MEMBER FDecimalPlaces)
  Q_PROPERTY(QString DisplayFormat MEMBER FDisplayFormat)
public:
  int FDecimalPlaces = 0;
  QString FDisplayFormat;
};

// The control that must be left alone: JvCalcHassAyarla is expected to pass it over although it
// could set both properties.
class TTestNumberEdit : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(int DecimalPlaces MEMBER FDecimalPlaces)
  Q_PROPERTY(QString DisplayFormat MEMBER FDisplayFormat)
public:
  int FDecimalPlaces = 0;
  QString FDisplayFormat;
};

// N is the minutes; seconds and milliseconds are zero.
TDateTime At(int Y, int M, int D, int H = 0, int N = 0) { return EncodeDateTime(Y, M, D, H, N, 0, 0); }

} // namespace

TEST(BusinessTest, SideOfABalance) {
  TDkGenelCmp G;
  // At two decimals both amounts read 10.00, so there is no balance. Empty texts bring the
  // built-in words; texts passed in, as in the next call, are returned in their place.
  EXPECT_EQ(G.BorcAlacakHesapla(10.004, 10.001, 2, QString(), QString(), QString()), QStringLiteral("Sıfır"));
  EXPECT_EQ(G.BorcAlacakHesapla(5, 7, 2, QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("0")),
            QStringLiteral("A"));
  // The first amount is the debit side: 7 against 5 gives Borç, 5 against 7 gives Alacak.
  EXPECT_EQ(G.BorcAlacakHesapla(7, 5, 2, QString(), QString(), QString()), QStringLiteral("Borç"));
  EXPECT_EQ(G.BorcAlacakHesapla(5, 7, 2, QString(), QString(), QString()), QStringLiteral("Alacak"));
  // 0.1 + 0.2 against 0.3 is no balance at two decimals.
  EXPECT_EQ(G.BorcAlacakHesapla(0.1 + 0.2, 0.3, 2, QString(), QString(), QStringLiteral("0")),
            QStringLiteral("0"));
}

TEST(BusinessTest, VatAndWithholding) {
  // The tax is base times rate over 100, rounded to the digits: 0.05 at 18 gives 0.009 and so
  // 0.01, 12.34 at 20 gives 2.468 and so 2.47.
  struct TVat {
    double Base, Rate;
    int Digits;
    double Expected;
  } Vats[] = {{1000, 18, 2, 180}, {0.05, 18, 2, 0.01}, {99.99, 8, 2, 8}, {12.34, 20, 2, 2.47}, {100, 1, 0, 1}};
  for (const TVat &V : Vats)
    EXPECT_EQ(double(TDkGenelCmp::KDVTutariHesapla(V.Base, V.Rate, V.Digits)), V.Expected) << V.Base;

  // Half of 100.01 is 50.005, which goes up to 50.01 on both sides. The two shares are rounded
  // separately, so here they add up to 100.02 and not to the full amount.
  EXPECT_EQ(double(TDkGenelCmp::TevkifatHesaplaAlis(100.01, 5, 10, 2)), 50.01);
  EXPECT_EQ(double(TDkGenelCmp::TevkifatHesaplaSatis(100.01, 5, 10, 2)), 50.01);
  // Alis takes the ratio itself, 9/10 of 180, and Satis what remains, 1/10 of it.
  EXPECT_EQ(double(TDkGenelCmp::TevkifatHesaplaAlis(180, 9, 10, 2)), 162);
  EXPECT_EQ(double(TDkGenelCmp::TevkifatHesaplaSatis(180, 9, 10, 2)), 18);
  // A second number of zero or below gives 0 instead of a division.
  EXPECT_EQ(double(TDkGenelCmp::TevkifatHesaplaAlis(100, 5, 0, 2)), 0);
  EXPECT_EQ(double(TDkGenelCmp::TevkifatHesaplaSatis(100, 5, -1, 2)), 0);

  // A part that is no number becomes 0. Without a slash the number lands in the second place, so
  // "7" gives 0 and 7. The "5/" case yields a second number of 0, for which the two functions
  // above return 0.
  struct TRatio {
    const char *Text;
    int Tev1, Tev2;
  } Ratios[] = {{"5/10", 5, 10}, {"9/10", 9, 10}, {"x/10", 0, 10}, {"5/", 5, 0}, {"7", 0, 7}, {"", 0, 0}};
  for (const TRatio &R : Ratios) {
    // Starting from -1 shows that both results are written for every text, the empty one included.
    int A = -1, B = -1;
    TDkGenelCmp::StringToTevkifat(QString::fromUtf8(R.Text), A, B);
    EXPECT_EQ(A, R.Tev1) << R.Text;
    EXPECT_EQ(B, R.Tev2) << R.Text;
  }
}

TEST(BusinessTest, AmountFormats) {
  QString Disp, Edit;
  qint16 Dec = -1;
  // Each format has a section for positive and one for negative amounts. The display format
  // differs from the edit format by the leading comma, which asks for thousands groups.
  TDkGenelCmp::HassasiyetBul(Disp, Edit, Dec, 2);
  EXPECT_EQ(Disp, QStringLiteral(",0.00;-,0.00"));
  EXPECT_EQ(Edit, QStringLiteral("0.00;-0.00"));
  EXPECT_EQ(Dec, 2);
  TDkGenelCmp::HassasiyetBul(Disp, Edit, Dec, 12);
  // The format stops at ten decimals, while Dec still reports the twelve that were asked for.
  EXPECT_EQ(Disp, QStringLiteral(",0.0000000000;-,0.0000000000"));
  EXPECT_EQ(Dec, 12);
  TDkGenelCmp::HassasiyetBul(Disp, Edit, Dec, 0);
  // With no decimals the point stays in the format.
  EXPECT_EQ(Edit, QStringLiteral("0.;-0."));
  // The display format groups thousands.
  TDkGenelCmp::HassasiyetBul(Disp, Edit, Dec, 2);
  // Comma and point in the format are mere placeholders; the output takes the separators of the
  // locale, here a point for thousands and a comma for decimals.
  EXPECT_EQ(FormatFloat(Disp, 1234.5), QStringLiteral("1.234,50"));
  EXPECT_EQ(FormatFloat(Disp, -1234.5), QStringLiteral("-1.234,50"));

  TADMemTable Src, Dst;
  Src.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
  Src.FieldDefs().Add(QStringLiteral("AD"), ftWideString, 10);
  Src.CreateDataSet();
  // Written in small letters to show that the fields are paired by name without regard to case.
  Dst.FieldDefs().Add(QStringLiteral("tutar"), ftFloat);
  Dst.FieldDefs().Add(QStringLiteral("AD"), ftWideString, 10);
  Dst.CreateDataSet();
  Src.FieldByName(QStringLiteral("TUTAR"))->DisplayFormat = Disp;
  Src.FieldByName(QStringLiteral("TUTAR"))->EditFormat = Edit;
  // A format on a text field, which must not be copied: only the number field's formats are
  // expected in Dst.
  Src.FieldByName(QStringLiteral("AD"))->DisplayFormat = QStringLiteral("x");
  TDkGenelCmp::HassasiyetKopyala(&Src, &Dst);
  EXPECT_EQ(Dst.FieldByName(QStringLiteral("TUTAR"))->DisplayFormat, Disp);
  EXPECT_EQ(Dst.FieldByName(QStringLiteral("TUTAR"))->EditFormat, Edit);
  EXPECT_EQ(Dst.FieldByName(QStringLiteral("AD"))->DisplayFormat, QString());

  TTestCalcEdit Calc;
  TTestNumberEdit Other;
  // The null entry has to be skipped.
  TDkGenelCmp::JvCalcHassAyarla({&Calc, &Other, nullptr}, Disp, 2);
  EXPECT_EQ(Calc.FDecimalPlaces, 2);
  EXPECT_EQ(Calc.FDisplayFormat, Disp);
  EXPECT_EQ(Other.FDecimalPlaces, 0);
}

TEST(BusinessTest, AnalysisPeriods) {
  TDkGenelCmp G;
  // The sort date is the last day of the period, for a week its Saturday, so all dates of a period
  // share one value. The Thursday of a week decides its year and month: 30 April 2024 is a Tuesday
  // whose Thursday is 2 May, hence "2024-05-18.Hafta". Kinds 2 to 5 are month, quarter, half year
  // and year. The time of day is dropped, as 30 June 18:00 still sorts as 30 June.
  struct TCase {
    int Kind;
    TDateTime Date;
    const char *Key;
    TDateTime Sort;
  } Cases[] = {
      {0, EncodeDate(2024, 5, 15), "15.05.2024", EncodeDate(2024, 5, 15)},
      {1, EncodeDate(2024, 3, 20), "2024-03-12.Hafta", EncodeDate(2024, 3, 23)},
      // A Saturday is its own sort date.
      {1, EncodeDate(2024, 3, 23), "2024-03-12.Hafta", EncodeDate(2024, 3, 23)},
      // Thursday 2 May holds the week of Monday 29 April: it counts for May.
      {1, EncodeDate(2024, 4, 30), "2024-05-18.Hafta", EncodeDate(2024, 5, 4)},
      // 30 Dec 2024 lies in the first ISO week of 2025, whose Thursday is in January 2025.
      {1, EncodeDate(2024, 12, 30), "2025-01-1.Hafta", EncodeDate(2025, 1, 4)},
      {2, EncodeDate(2024, 2, 10), "2024-02", EncodeDate(2024, 2, 29)},
      {3, EncodeDate(2024, 5, 15), "2024 - 2.Dönem", EncodeDate(2024, 6, 30)},
      {3, EncodeDate(2024, 1, 1), "2024 - 1.Dönem", EncodeDate(2024, 3, 31)},
      {3, EncodeDate(2024, 11, 3), "2024 - 4.Dönem", EncodeDate(2024, 12, 31)},
      {4, EncodeDate(2024, 7, 1), "2024 - 2.Dönem", EncodeDate(2024, 12, 31)},
      {4, At(2024, 6, 30, 18), "2024 - 1.Dönem", EncodeDate(2024, 6, 30)},
      {5, EncodeDate(2024, 5, 15), "2024", EncodeDate(2024, 12, 31)},
  };
  for (const TCase &C : Cases) {
    TDateTime Sort = -1;
    EXPECT_EQ(G.AnalizGunBul(C.Kind, C.Date, Sort), QString::fromUtf8(C.Key)) << C.Kind << " " << C.Key;
    EXPECT_DOUBLE_EQ(Sort, C.Sort) << C.Kind << " " << C.Key;
  }
  // A date of 0 means no date: the key is empty and Sort keeps the value the caller had put in.
  TDateTime Sort = 7;
  EXPECT_EQ(G.AnalizGunBul(3, 0, Sort), QString());
  EXPECT_EQ(Sort, 7);

  // The first digit is the kind and the next four are the year. For a week the number comes before
  // the month, so "120241805" is week 18 in month 05 of 2024, while the text shows the month
  // first. A quarter of 5, a half year of 3, an unknown kind and an empty code all give an empty
  // text.
  struct TCode {
    const char *Code;
    const char *Text;
  } Codes[] = {{"0202405151", "15.05.2024 Çarşamba"},
               {"02024051x", "01.05.2024 Çarşamba"},
               {"120241805", "2024-Mayıs-18.Hafta"},
               {"2202402", "2024-Şubat"},
               {"320242", "2024 - 2.Dönem"},
               {"320245", ""},
               {"420241", "2024 - 1.Dönem"},
               {"420243", ""},
               {"52024", "2024"},
               {"", ""},
               {"9xyz", ""}};
  for (const TCode &C : Codes)
    EXPECT_EQ(G.AnalizGunBulDB(QString::fromUtf8(C.Code)), QString::fromUtf8(C.Text)) << C.Code;
}

TEST(BusinessTest, OverlapOfTwoPeriods) {
  const TDateTime D = EncodeDate(2024, 5, 15);
  // Times on one and the same day, so the cases read as hours and minutes.
  auto T = [&](int H, int N) { return D + EncodeTime(H, N, 0, 0); };
  // The overlap runs from the later start to the earlier end: 10:00-12:00 with 11:30-14:00 leaves
  // 11:30-12:00, 30 minutes. Periods that touch or lie apart give 0 and not a negative number. The
  // last case is a millisecond short of 60 minutes, so the result must be rounded and not cut to
  // 59.
  struct TCase {
    TDateTime S1, E1, S2, E2;
    int Minutes;
  } Cases[] = {
      {T(10, 0), T(12, 0), T(11, 30), T(14, 0), 30},
      {T(10, 0), T(12, 0), T(12, 0), T(13, 0), 0}, // touching
      {T(10, 0), T(12, 0), T(13, 0), T(14, 0), 0},
      {T(9, 0), T(17, 0), T(10, 15), T(11, 0), 45}, // inside
      {T(11, 30), T(14, 0), T(10, 0), T(12, 0), 30},
      // An end stored as 23:59:59.999 keeps its last minute.
      {D, D + EncodeTime(23, 59, 59, 999), D + EncodeTime(23, 0, 0, 0), D + 1, 60},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::KesisenSureInt(C.S1, C.E1, C.S2, C.E2), C.Minutes);
  // The same rule without a change of unit: from 3 to 5 is 2.
  EXPECT_DOUBLE_EQ(double(TDkGenelCmp::KesisenSureExt(1, 5, 3, 10)), 2);
  EXPECT_DOUBLE_EQ(double(TDkGenelCmp::KesisenSureExt(1, 2, 3, 10)), 0);
}

TEST(BusinessTest, TypedArithmetic) {
  TMessageCapture Capture;
  TDkGenelCmp G;
  // Equal operators work from the left, so "10-2-3" is 5 and " 8 / 4 / 2 " is 1. A sign may follow
  // an operator, as in "-(2+3)*-2". The comma is the decimal point.
  struct TCase {
    const char *Text;
    double Expected;
  } Cases[] = {
      {"7/2", 3.5},           {"2 * (3+4)", 14},   {"12,5", 12.5},     {"-3", -3},
      {"1,5*2", 3},           {"10-2-3", 5},       {"2+3*4", 14},      {"-(2+3)*-2", 10},
      {"100/3*3", 100},       {" 8 / 4 / 2 ", 1},  {"0,1+0,2", 0.3},
      // Blanks go before parsing; a text that reads as a number is taken at once.
      {"2 3", 23},            {"1e5", 100000},
  };
  for (const TCase &C : Cases)
    EXPECT_NEAR(double(G.ExecuteMathScript(QString::fromUtf8(C.Text), -1)), C.Expected, 1e-12) << C.Text;
  EXPECT_TRUE(Capture.Messages.isEmpty());
  // The result is also kept in MathScriptDeger, which after a failure holds the default, as the 7
  // below shows.
  G.ExecuteMathScript(QStringLiteral("0,1+0,2"), -1);
  EXPECT_DOUBLE_EQ(G.MathScriptDeger, 0.3);

  // Run-time failures give the default without a message.
  EXPECT_EQ(double(G.ExecuteMathScript(QStringLiteral("1/0"), -1)), -1);
  EXPECT_EQ(double(G.ExecuteMathScript(QStringLiteral("5/(2-2)"), 7)), 7);
  EXPECT_EQ(G.MathScriptDeger, 7);
  EXPECT_TRUE(Capture.Messages.isEmpty());

  // Anything that is not arithmetic shows the message, returns the default and runs nothing.
  for (const char *Bad : {"abc", "2+", "(1", "1)", "1..2", "Halt", "1);Halt;MathScriptSonuc(2", "",
                          "2**3", "2e5*2", "sqrt(4)", "1.234,5"}) {
    // Cleared for each text, so that every one has to bring its own single message. An exponent is
    // taken when the whole text is a number, as "1e5" above, but not inside an expression such as
    // "2e5*2". A point for thousands is refused too.
    Capture.Messages.clear();
    EXPECT_EQ(double(G.ExecuteMathScript(QString::fromUtf8(Bad), 4.5)), 4.5) << Bad;
    EXPECT_EQ(Capture.Messages, QStringList{QStringLiteral("Hatalı işlem girişi.")}) << Bad;
    EXPECT_EQ(Capture.Kinds.last(), 1);
  }
}

TEST(BusinessTest, TypedArithmeticMessageGoesToTheMessageHook) {
  TDkGenelCmp G;
  QString Seen;
  // The hook accepts the message itself, so no capture is needed here. The default 2 is returned
  // all the same.
  G.OnMessageHook = [&](bool &AAccept, TMesajHookType, const QString &M, int &) {
    Seen = M;
    AAccept = true;
  };
  EXPECT_EQ(double(G.ExecuteMathScript(QStringLiteral("x"), 2)), 2);
  EXPECT_EQ(Seen, QStringLiteral("Hatalı işlem girişi."));
}

namespace {

// The locale's separators for one test, put back afterwards.
class TSeparatorsGuard {
public:
  // FormatSettings is shared by the whole process. The initializers save both separators before
  // the body changes them.
  TSeparatorsGuard(QChar ADecimal, QChar AThousand)
      : FDecimal(FormatSettings.DecimalSeparator), FThousand(FormatSettings.ThousandSeparator) {
    FormatSettings.DecimalSeparator = ADecimal;
    FormatSettings.ThousandSeparator = AThousand;
  }
  // Runs also when a test is left early, so the tests that follow find the separators they expect.
  ~TSeparatorsGuard() {
    FormatSettings.DecimalSeparator = FDecimal;
    FormatSettings.ThousandSeparator = FThousand;
  }

private:
  QChar FDecimal, FThousand;
};

} // namespace

TEST(BusinessTest, ExpressionRoutineHooks) {
  // The compiler hears the eight routines in their fixed order.
  TDkMathCompiler C;
  // The declarations alone are checked first; the code behind the names is bound separately by
  // PSScriptExecImport below, and both lists have to agree.
  TDkGenelCmp::PSScriptCompImport(nullptr, &C);
  // MathScriptSonuc is the one procedure, since it hands over the result and returns none. Ceil
  // and Floor are the two with an integer result, which limits the range of their values.
  struct TDecl {
    const char *Name;
    int Params;
    bool Function;
    bool IntegerResult;
  } Expected[] = {{"MathScriptSonuc", 1, false, false}, {"Ceil", 1, true, true}, {"Floor", 1, true, true},
                  {"Frac", 1, true, false},             {"Exp", 1, true, false}, {"Int", 1, true, false},
                  {"Power", 2, true, false},            {"Sqrt", 1, true, false}};
  // Fatal on purpose: the loop reads eight entries by index.
  ASSERT_EQ(C.DeclarationCount(), 8);
  for (int I = 0; I < 8; ++I) {
    EXPECT_EQ(C.Declarations(I).Name, QString::fromUtf8(Expected[I].Name)) << I;
    EXPECT_EQ(C.Declarations(I).ParamCount, Expected[I].Params) << I;
    EXPECT_EQ(C.Declarations(I).IsFunction, Expected[I].Function) << I;
    EXPECT_EQ(C.Declarations(I).IntegerResult, Expected[I].IntegerResult) << I;
  }
  EXPECT_EQ(C.Declarations(6).Text,
            QStringLiteral("function Power(const Base, Exponent: Extended): Extended; overload;"));

  // Each declared name gets its code; MathScriptSonuc stores into the component that bound it.
  TDkGenelCmp G;
  TDkMathExec X;
  TDkMathClassImporter Importer;
  // Binds the routines to G, so the call of MathScriptSonuc below writes into this component's
  // MathScriptDeger.
  G.PSScriptExecImport(nullptr, &X, &Importer);
  ASSERT_EQ(X.RoutineCount(), 8);
  // Looks up the names the compiler was given, so a name declared but not bound is found here,
  // before the pointers are used.
  for (int I = 0; I < 8; ++I)
    ASSERT_NE(X.FindRoutine(C.Declarations(I).Name), nullptr) << I;
  const long double Seven[] = {7.25L};
  (*X.FindRoutine(QStringLiteral("MathScriptSonuc")))(Seven);
  EXPECT_EQ(G.MathScriptDeger, 7.25);
  // Negative values tell the routines apart: for -2.5 Ceil gives -2 and Floor -3, while Int cuts
  // -2.75 towards zero to -2 and Frac keeps the sign with -0.75.
  struct TCall {
    const char *Name;
    std::vector<long double> Args;
    double Expected;
  } Calls[] = {{"Ceil", {2.1L}, 3},      {"Ceil", {-2.5L}, -2},  {"Floor", {-2.5L}, -3}, {"Floor", {2.9L}, 2},
               {"Frac", {-2.75L}, -0.75}, {"Int", {-2.75L}, -2}, {"Exp", {0}, 1},        {"Power", {2, 10}, 1024},
               {"Power", {-2, 3}, -8},   {"Power", {9, 0.5L}, 3}, {"Sqrt", {16}, 4}};
  for (const TCall &K : Calls)
    EXPECT_DOUBLE_EQ(double((*X.FindRoutine(QString::fromUtf8(K.Name)))(K.Args)), K.Expected) << K.Name;
}

TEST(BusinessTest, TypedArithmeticWithRoutines) {
  TMessageCapture Capture;
  TDkGenelCmp G;
  // Turkish separators: a comma is the decimal point, also inside the brackets of a call.
  struct TCase {
    const char *Text;
    double Expected;
  } Cases[] = {
      {"Ceil(2,1)", 3},      {"Floor(-2,5)", -3},        {"Frac(2,75)", 0.75}, {"Int(-2,5)*2", -4},
      {"Sqrt(16)+1", 5},     {"Exp(0)", 1},              {"Ceil(2,1)*Sqrt(9)", 9},
      {"Sqrt(Sqrt(81))", 3}, {"10/Ceil(0,5) + 0,5", 10.5},
  };
  for (const TCase &C : Cases) {
    EXPECT_DOUBLE_EQ(double(G.ExecuteMathScript(QString::fromUtf8(C.Text), -1)), C.Expected) << C.Text;
    EXPECT_DOUBLE_EQ(G.MathScriptDeger, C.Expected) << C.Text;
  }
  EXPECT_TRUE(Capture.Messages.isEmpty());

  // Run-time failures of a routine: the default, silently.
  for (const char *Fails : {"Sqrt(-1)", "Ceil(10000000000)", "Floor(-10000000000)", "Exp(100000)", "Sqrt(1/0)"}) {
    // Ceil and Floor return integers, and ten thousand million lies outside 32 bits; Exp(100000)
    // is too large even for an extended number. In "Sqrt(1/0)" the argument already fails, and the
    // whole expression gives the default.
    EXPECT_EQ(double(G.ExecuteMathScript(QString::fromUtf8(Fails), 6)), 6) << Fails;
    EXPECT_EQ(G.MathScriptDeger, 6) << Fails;
  }
  EXPECT_TRUE(Capture.Messages.isEmpty());

  // Unknown names, wrong argument counts and the result procedure as a value do not
  // compile. With the Turkish comma rule Power(2,10) has one argument, 2.10.
  for (const char *Bad : {"Power(2,10)", "Sqr(4)", "SQRT(4)", "Ceil(1;2)", "Ceil()", "MathScriptSonuc(2)",
                          "Sqrt(4)+Halt", "Round(2,5)", "Ceil", "Sqrt(4));Halt;(1"}) {
    // "SQRT(4)" is refused while "Sqrt(16)" works above, so the names are case-sensitive. A name
    // without its brackets, such as "Ceil", is no value either.
    Capture.Messages.clear();
    EXPECT_EQ(double(G.ExecuteMathScript(QString::fromUtf8(Bad), 4.5)), 4.5) << Bad;
    EXPECT_EQ(Capture.Messages, QStringList{QStringLiteral("Hatalı işlem girişi.")}) << Bad;
  }
}

TEST(BusinessTest, TypedArithmeticWithRoutinesUnderACommaThousandsLocale) {
  TMessageCapture Capture;
  // With the comma free to separate arguments, Power can be given two of them, which the Turkish
  // separators do not allow. The guard holds for the whole test.
  TSeparatorsGuard English(QLatin1Char('.'), QLatin1Char(','));
  TDkGenelCmp G;
  // 1024 from Power and 4 from Sqrt.
  EXPECT_DOUBLE_EQ(double(G.ExecuteMathScript(QStringLiteral("Power(2,10)+Sqrt(16)"), -1)), 1028);
  EXPECT_DOUBLE_EQ(double(G.ExecuteMathScript(QStringLiteral("Power(2, 0.5) * Power(2, 0.5)"), -1)), 2);
  EXPECT_DOUBLE_EQ(double(G.ExecuteMathScript(QStringLiteral("7/2"), -1)), 3.5);
  EXPECT_TRUE(Capture.Messages.isEmpty());
  // Powers without a real result fail silently; a third argument does not compile.
  EXPECT_EQ(double(G.ExecuteMathScript(QStringLiteral("Power(0,-1)"), 3)), 3);
  EXPECT_EQ(double(G.ExecuteMathScript(QStringLiteral("Power(-8,1/3)"), 3)), 3);
  EXPECT_TRUE(Capture.Messages.isEmpty());
  EXPECT_EQ(double(G.ExecuteMathScript(QStringLiteral("Power(2,1,0)"), 3)), 3);
  EXPECT_EQ(Capture.Messages, QStringList{QStringLiteral("Hatalı işlem girişi.")});
}

TEST(BusinessTest, IdentityNumbers) {
  // The tenth digit is 7 times the sum of digits 1, 3, 5, 7 and 9 less the sum of digits 2, 4, 6
  // and 8, modulo 10; the last is the sum of the first ten, modulo 10. For 10000000146 that is 7 *
  // 2 - 0 = 14, so 4, and 1 + 1 + 4 = 6. For 19090909018 it is 7 - 36 = -29, which must count as
  // 1; the % operator of C++ alone would give -9.
  struct TCase {
    const char *Number;
    bool Valid;
  } Cases[] = {
      {"10000000146", true},
      {"00000000000", true},  // the first digit may be 0
      {"19090909018", true},  // 7 * odd - even is negative here
      {"29090909086", true},
      {"19191919190", true},  // 7 * odd - even = -1
      {"09090909040", true},
      {"12345678950", true},
      {"10000000145", false}, // last digit wrong
      {"10000000136", false}, // tenth digit wrong
      {"19090909008", false},
      {"1000000014", false},  // 10 digits
      {"100000001460", false},
      {"1000000014a", false}, // not a number
      {"", false},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::CheckTCNoA(QString::fromUtf8(C.Number)), C.Valid) << C.Number;
}

TEST(BusinessTest, IdentityNumberMessage) {
  TMessageCapture Capture;
  TDkGenelCmp G;
  G.MesajTipi = 3;
  QLineEdit Edit;
  // Blanks count as a field not filled in and stay silent, although CheckTCNoA calls an empty
  // number invalid.
  G.CheckTCNoB(QStringLiteral("   "), &Edit);
  G.CheckTCNoB(QStringLiteral("10000000146"), &Edit);
  EXPECT_TRUE(Capture.Messages.isEmpty());
  // Only the last digit is wrong. The message carries the kind from MesajTipi and the edit that
  // was passed in.
  G.CheckTCNoB(QStringLiteral("10000000145"), &Edit);
  ASSERT_EQ(Capture.Messages.size(), 1);
  EXPECT_EQ(Capture.Messages[0],
            QStringLiteral("Girilen TC No geçerli değildir.\r\n(Bu kontrol internet üzerinde yapılmamıştır.)"));
  EXPECT_EQ(Capture.Kinds[0], 3);
  EXPECT_EQ(Capture.Controls[0], &Edit);
}

#include "BusinessTest.moc"
