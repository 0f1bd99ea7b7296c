// Text and number utilities of the general component: the rounding rule of every amount,
// amounts in words (Turkish, Azerbaijani, English), the library's case rule, named text
// blocks, value conversions, the fuzzy search and a few small interface routines.
#include "dklib/core/general/DkGenelU.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/MathUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TypInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace DkGenel;

// ---------------------------------------------------------------------------------------
// Field classes

namespace {

// The position in this table is the ordinal of TFieldClass, since the code casts between the two
// in both directions. Entry 0 is the empty name that stands for None, so a new class must go in at
// the same place in the enumeration and here.
const char *const FieldClassNames[] = {
    "",                  "TStringField",     "TSmallintField",   "TIntegerField",
    "TWordField",        "TBooleanField",    "TFloatField",      "TCurrencyField",
    "TBCDField",         "TDateField",       "TTimeField",       "TDateTimeField",
    "TBytesField",       "TVarBytesField",   "TAutoIncField",    "TBlobField",
    "TMemoField",        "TGraphicField",    "TWideStringField", "TLargeIntField",
    "TADTField",         "TArrayField",      "TReferenceField",  "TDataSetField",
    "TVariantField",     "TInterfaceField",  "TIDispatchField",  "TGuidField",
    "TSQLTimeStampField", "TFMTBcdField",    "TWideMemoField",   "TLongWordField",
    "TShortintField",    "TByteField",       "TExtendedField",   "TSQLTimeStampOffsetField",
    "TSingleField"};
constexpr int FieldClassCount = int(sizeof(FieldClassNames) / sizeof(FieldClassNames[0]));
// This catches a missing or surplus name at compile time, but not two names that have changed
// places, because it looks at the count alone.
static_assert(FieldClassCount == int(TFieldClass::TSingleField) + 1);

} // namespace

QString FieldClassName(TFieldClass AClass) {
  const int I = int(AClass);
  return I >= 0 && I < FieldClassCount ? QString::fromLatin1(FieldClassNames[I]) : QString();
}

// The class is found through the name the field object reports, so a field whose class name is not
// in the table gives None, just as a null field does.
TFieldClass FieldClassOf(const TField *AField) {
  return AField ? TDkGenelCmp::StrToFieldClass(AField->ClassName()) : TFieldClass::None;
}

TFieldClass TDkGenelCmp::StrToFieldClass(const QString &FieldClass) {
  const QString S = Trim(FieldClass);
  if (S.isEmpty())
    return TFieldClass::None;
  // The search starts at 1 because entry 0 is the empty name. Names match case-blind and after
  // trimming, so " tfloatfield " finds TFloatField.
  for (int I = 1; I < FieldClassCount; ++I)
    if (SameText(S, QLatin1String(FieldClassNames[I])))
      return TFieldClass(I);
  return TFieldClass::None;
}

// ---------------------------------------------------------------------------------------
// Call points of the message routines and the wait indication

TDkGenelUtilHooks &DkGenelUtilHooks() {
  // A function-local static is built on the first call, so other units can fill in the hooks
  // during their own start-up whatever the initialisation order. It is returned by reference, so
  // that what they assign stays in place.
  static TDkGenelUtilHooks Hooks;
  return Hooks;
}

// An installed hook replaces the built-in message completely and receives this object. Without a
// hook the message type is narrowed to 16 bits, so types must stay below 65536.
void TDkGenelCmp::UtilMesajBilgi(const QString &AMesaj, int AMesajTipi, QWidget *AControl) {
  if (DkGenelUtilHooks().MesajBilgi) {
    DkGenelUtilHooks().MesajBilgi(this, AMesaj, AMesajTipi, AControl);
    return;
  }
  MesajBilgi(AMesaj, std::uint16_t(AMesajTipi), AControl);
}

void TDkGenelCmp::UtilMesajHata(const QString &AMesaj) {
  if (DkGenelUtilHooks().MesajHata) {
    DkGenelUtilHooks().MesajHata(this, AMesaj);
    return;
  }
  MesajHata(AMesaj);
}

// ---------------------------------------------------------------------------------------
// Rounding

namespace {

// 10^N exactly for a whole N in 0 .. 27, else through powl.
Extended PowerOfTen(Extended AExponent) {
  // Repeated multiplication stays exact up to 10^27 because 5^27 still fits a 64-bit mantissa and
  // the powers of two go into the exponent. Negative and fractional exponents have no exact result
  // and go through pow.
  if (AExponent >= 0 && AExponent <= 27 && AExponent == std::trunc(AExponent)) {
    Extended P = 1;
    for (int I = 0; I < int(AExponent); ++I)
      P *= 10;
    return P;
  }
  return std::pow(10.0L, AExponent);
}

// The near-half threshold: 0.49 followed by Round(Hassasiyet) - 1 nines (0.499 for 2
// decimals, 0.4999 for 3, 0.49 for 0 and 1), i.e. 0.5 - 10^-(nines + 2).
Extended NearHalf(Extended AHassasiyet) {
  const qint64 Nines = std::max<qint64>(0, Round(double(AHassasiyet)) - 1);
  // With 17 nines N ends at 5 * 10^18, which fits 64 bits; one more step would overflow. For 2
  // decimals Nines is 1, N becomes 500 and the result is 499 / 1000 = 0.499.
  if (Nines <= 17) {
    // (5 * 10^(k+1) - 1) / 10^(k+2), one rounding as the number text read back.
    unsigned long long N = 5;
    for (qint64 I = 0; I <= Nines; ++I)
      N *= 10;
    return Extended(N - 1) / PowerOfTen(Extended(Nines + 2));
  }
  return 0.5L - std::pow(10.0L, -Extended(Nines + 2));
}

// N / P. For a whole number of decimals the result is the double nearest to the decimal
// value (268 / 100 is exactly the double 2.68), so that rounded amounts compare equal to
// their literals and to the amounts stored in the database.
Extended Scaled(Extended N, Extended P) {
  // Below 2^53 and up to 10^22 both operands are exact as doubles, so the single division gives
  // the correctly rounded double. Outside these limits, or for a negative number of decimals (P
  // below 1), the division stays in Extended.
  if (P >= 1 && P <= 1e22L && P == std::trunc(P) && std::fabs(N) < 9007199254740992.0L)
    return Extended(double(N) / double(P));
  return N / P;
}

} // namespace

// Shifts the wanted decimals in front of the point, settles the whole part N according to the
// rounding kind, and shifts back through Scaled. A negative Hassasiyet rounds in front of the
// point: -2 works in hundreds.
Extended TDkGenelCmp::SayiYuvarla(Extended GelSayi, Extended Hassasiyet, TSayiYuvarlaDrmA YuvarlamaTuru) {
  if (GelSayi == 0)
    return 0;
  const Extended P = PowerOfTen(Hassasiyet);
  const Extended X = GelSayi * P;
  const Extended I = std::trunc(X);
  const Extended F = X - I;
  Extended N;
  switch (YuvarlamaTuru) {
  // sydAsagi cuts towards zero, so -2.679 becomes -2.67. sydYukari goes to the next higher value,
  // which for a negative amount is also the cut, because its fraction F is not above 0.
  case sydAsagi: N = I; break;
  case sydYukari: N = F > 0 ? I + 1 : I; break;
  default: {
    // A decimal half is often stored slightly too low: 2.675 times 100 gives about
    // 267.49999999999998. Its fraction lies above the 0.499 threshold, is lifted to 0.5, and
    // trunc(2 * 0.5) adds 1, giving 268 and so 2.68. Without the lift the result would be 2.67.
    Extended Fr = F;
    if (Fr > NearHalf(Hassasiyet) && Fr < 0.5000000001L)
      Fr = 0.5L;
    N = I + std::trunc(2 * Fr);
    break;
  }
  }
  return Scaled(N, P);
}

// The rounding runs on the signed value and the sign is dropped afterwards; -2.671 with 2 decimals
// gives 2.67.
Extended TDkGenelCmp::DkABS(Extended Value, int Ondalik) {
  return std::fabs(SayiYuvarla(Value, Ondalik, sydOtomatik));
}

// ---------------------------------------------------------------------------------------
// Amounts in words

namespace {

// In the Turkish and Azerbaijani tables index 0 is empty, so that the digit is the index. The
// Turkish words carry no blanks because the words of a number are run together; the Azerbaijani
// ones bring a leading blank each.
const char16_t *const TrOnes[10] = {u"", u"bir", u"iki", u"üç", u"dört", u"beş", u"altı", u"yedi", u"sekiz", u"dokuz"};
const char16_t *const TrTens[10] = {u"", u"on", u"yirmi", u"otuz", u"kırk", u"elli", u"altmış", u"yetmiş", u"seksen", u"doksan"};
const char16_t *const TrGroups[6] = {u"", u"bin", u"milyon", u"milyar", u"trilyon", u"katrilyon"};

// "|" stands for "ə" until the end.
const char16_t *const AzOnes[10] = {u"", u" bir", u" iki", u" üç", u" dörd", u" beş", u" altı", u" yeddi", u" s|kkiz", u" doqquz"};
const char16_t *const AzTens[10] = {u"", u" on", u" iyirmi", u" otuz", u" qırx", u" |lli", u" altmış", u" yetmiş", u" s|ks|n", u" doxsan"};
const char16_t *const AzGroups[6] = {u"", u" min", u" milyon", u" milyard", u" trilyon", u" katrilyon"};

// Each English word brings its own trailing blank, and the code that joins them relies on it.
// Numbers from 10 to 19 are found at 10 plus the last digit.
const char *const EnSmall[20] = {"zero ", "one ", "two ", "three ", "four ", "five ", "six ",
                                 "seven ", "eight ", "nine ", "ten ", "eleven ", "twelve ",
                                 "thirteen ", "fourteen ", "fifteen ", "sixteen ", "seventeen ",
                                 "eighteen ", "nineteen "};
const char *const EnTens[10] = {"", "", "twenty ", "thirty ", "forty ", "fifty ", "sixty ", "seventy ", "eighty ", "ninety "};
const char *const EnGroups[6] = {"", "thousand, ", "million, ", "billion, ", "trillion, ", "quadrillion, "};

QString U(const char16_t *S) { return QString::fromUtf16(S); }

// The digits of a whole amount as the general number format writes it; raises a
// conversion error when the format no longer writes plain digits (10^15 and above).
QString WholeDigits(Extended AValue) {
  // The digit check is what protects Digit further on, which subtracts the character '0' without
  // looking. An exponent form would otherwise be read as digits.
  const QString S = FloatToStr(double(std::trunc(AValue)), FormatSettings);
  for (QChar C : S)
    if (!C.isDigit())
      ConvertError(TConvertKind::Integer, S);
  return S;
}

// The sub-unit digits of an amount: the fraction as the general number format writes it,
// scaled by 10^ParaOran and cut (not rounded) to ParaOran characters.
QString SubUnitDigits(Extended AValue, int AParaOran) {
  if (AParaOran <= 0)
    return QString();
  const QChar Dec = FormatSettings.DecimalSeparator;
  const QString S = FloatToStr(double(AValue), FormatSettings);
  const qsizetype P = S.indexOf(Dec);
  if (P < 0)
    return QString();
  // The fraction is taken from the text and not by subtraction, which would leave binary residue:
  // 12.05 - 12 is not exactly 0.05. Reading it back needs the same FormatSettings, because the
  // text carries that decimal separator.
  const double F = StrToFloat(QLatin1Char('0') + S.mid(P), FormatSettings);
  const QString T = FloatToStr(F * std::pow(10.0, AParaOran), FormatSettings);
  // Beyond the plain form (far below one sub-unit): no sub-unit digits.
  if (T.contains(QLatin1Char('E')))
    return QString();
  // With ParaOran 2, 12.5 gives "50", 12.05 gives "5" and 12.345 gives "34.5", cut to "34". For
  // 12.0567 the text "5.67" is cut to "5.", and the separator left at the end has to go before the
  // digits are grouped.
  QString Kept = T.left(AParaOran);
  if (Kept.endsWith(Dec))
    Kept.chop(1);
  return Kept;
}

// Splits digits into groups of three from the right (index 0 the lowest).
QVector<QString> Groups3(const QString &ADigits) {
  QVector<QString> R;
  // "1234567" gives "567", "234", "001". The padding to three characters lets callers read
  // positions 0, 1 and 2 of a group as hundreds, tens and ones without a length check.
  for (qsizetype End = ADigits.size(); End > 0; End -= 3) {
    const qsizetype Start = std::max<qsizetype>(0, End - 3);
    R << ADigits.mid(Start, End - Start).rightJustified(3, QLatin1Char('0'));
  }
  return R;
}

int Digit(const QString &AGroup, int AIndex) { return AGroup.at(AIndex).unicode() - u'0'; }

// Every run of blanks reduced to one blank.
QString ReduceBlanks(const QString &S) {
  // A blank is compared with the end of the result, not with the previous input character. One
  // leading and one trailing blank can remain, which is why the caller trims afterwards.
  QString R;
  R.reserve(S.size());
  for (QChar C : S)
    if (C != QLatin1Char(' ') || !R.endsWith(QLatin1Char(' ')))
      R += C;
  return R;
}

} // namespace

namespace {

// The Turkish words of a digit text (each group starting with a capital letter).
QString TurkishWords(const TDkGenelCmp &AGenel, const QString &ADigits) {
  // The groups are worked from the lowest up, each one put in front of the text so far. With
  // untranslated words 1350 first gives "Üçyüzelli"; the group "001" then gives "bin" in front,
  // and the capital step makes it "BinÜçyüzelli".
  const QVector<QString> G = Groups3(ADigits);
  QString Text;
  for (int K = 0; K < G.size(); ++K) {
    const int H = Digit(G[K], 0), T = Digit(G[K], 1), O = Digit(G[K], 2);
    QString W;
    if (H == 1)
      W += AGenel._(QStringLiteral("yüz"));
    else if (H > 1)
      W += AGenel._(U(TrOnes[H])) + AGenel._(QStringLiteral("yüz"));
    if (T > 0)
      W += AGenel._(U(TrTens[T]));
    if (O > 0)
      W += AGenel._(U(TrOnes[O]));
    // A group of zeros adds neither words nor its group name: 1000005 becomes "BirmilyonBeş", with
    // no "bin" in it.
    if (!W.isEmpty()) {
      // One thousand is "bin", not "birbin", so the lone "bir" of the second group is replaced as
      // a whole. Both sides of the comparison pass through the translation, so it also holds in
      // another language. 21000 keeps its "bir" and becomes "Yirmibirbin".
      if (K == 1 && W == AGenel._(QStringLiteral("bir")))
        W = AGenel._(QStringLiteral("bin"));
      else if (K >= 1 && K < 6)
        W += AGenel._(U(TrGroups[K]));
      Text = W + Text;
    }
    // The capital is set after each group is put in front, so the first letter of every group that
    // has words ends up large. When the group was empty, the step meets a letter that is already a
    // capital.
    if (!Text.isEmpty())
      Text = TDkGenelCmp::DkUpperCase(Text.left(1)) + Text.mid(1);
  }
  return Text;
}

QString AzerbaijaniWords(const QString &ADigits) {
  // Works like the Turkish routine, but without translation and capitals. The result still holds
  // surplus blanks and the "|" placeholder; SayiyiYaziyaCevirAzr cleans up both at the end.
  const QVector<QString> G = Groups3(ADigits);
  QString Text;
  for (int K = 0; K < G.size(); ++K) {
    const int H = Digit(G[K], 0), T = Digit(G[K], 1), O = Digit(G[K], 2);
    QString W;
    if (H == 1)
      W += QStringLiteral(" yüz ");
    else if (H > 1)
      W += U(AzOnes[H]) + QStringLiteral(" yüz ");
    if (T > 0)
      W += U(AzTens[T]);
    if (O > 0)
      W += U(AzOnes[O]);
    if (!W.isEmpty()) {
      // The table entry is " bir" with a leading blank, so the comparison needs the trimmed text.
      if (K == 1 && Trim(W) == QLatin1String("bir"))
        W = QStringLiteral(" min ");
      else if (K >= 1 && K < 6)
        W += QLatin1Char(' ') + U(AzGroups[K]);
      Text = W + Text;
    }
  }
  return Text;
}

// One English group of up to three digits.
QString EnglishGroup(const QString &ADigits) {
  // The padding lets the same routine serve a thousands group and the two sub-unit digits: "05"
  // becomes "005" and gives "five ". For 115 the result is "one hundred and fifteen ", and "000"
  // gives an empty text.
  const QString G = ADigits.rightJustified(3, QLatin1Char('0'));
  const int H = Digit(G, 0), T = Digit(G, 1), O = Digit(G, 2);
  QString R;
  if (H > 0) {
    R += QLatin1String(EnSmall[H]) + QStringLiteral("hundred ");
    if (T != 0 || O != 0)
      R += QStringLiteral("and ");
  }
  if (T == 1) {
    R += QLatin1String(EnSmall[10 + O]);
  } else {
    if (T >= 2)
      R += QLatin1String(EnTens[T]);
    if (O > 0)
      R += QLatin1String(EnSmall[O]);
  }
  return R;
}

} // namespace

// The sign is dropped. With untranslated words, 1350.05, 2, "TL" and "KR" give "BinÜçyüzelli . TL
// Beş . KR ", trailing blank included. A part without words also loses its symbol, so 0.05 gives
// just "Beş . KR " and 0 an empty text. The conversion error of WholeDigits passes on to the
// caller.
QString TDkGenelCmp::SayiyiYaziyaCevir(Extended Sayi, int ParaOran, const QString &ParaSimge,
                                       const QString &KurusSimge) const {
  const Extended A = std::fabs(Sayi);
  QString R = TurkishWords(*this, WholeDigits(A));
  if (!R.isEmpty())
    R += QStringLiteral(" . ") + ParaSimge + QLatin1Char(' ');
  const QString Sub = SubUnitDigits(A, ParaOran);
  const QString SubWords = Sub.isEmpty() ? QString() : TurkishWords(*this, Sub);
  if (!SubWords.isEmpty())
    R += SubWords + QStringLiteral(" . ") + KurusSimge + QLatin1Char(' ');
  return R;
}

QString TDkGenelCmp::SayiyiYaziyaCevirAzr(Extended Sayi, int ParaOran, const QString &ParaSimge,
                                          const QString &KurusSimge) {
  const Extended A = std::fabs(Sayi);
  QString R = AzerbaijaniWords(WholeDigits(A));
  if (!R.isEmpty())
    R += QLatin1Char(' ') + ParaSimge + QLatin1Char(' ');
  const QString Sub = SubUnitDigits(A, ParaOran);
  const QString SubWords = Sub.isEmpty() ? QString() : AzerbaijaniWords(Sub);
  if (!SubWords.isEmpty())
    R += SubWords + QLatin1Char(' ') + KurusSimge + QLatin1Char(' ');
  // The replacement runs over the finished text, symbols included, so a "|" within ParaSimge or
  // KurusSimge becomes "ə" as well.
  R.replace(QLatin1Char('|'), QChar(0x0259));
  return Trim(ReduceBlanks(R));
}

// Unlike the other two languages, this routine reports failure by its result "ERROR:" and catches
// standard exceptions of the formatting. With "dollar", "cent" and 2, 1234.5 becomes "one
// thousand, two hundred and thirty four dollars and fifty cents.".
QString TDkGenelCmp::SayiyiYaziyaCevirEng(Extended Sayi, int ParaOran, const QString &ParaSimge,
                                          const QString &KurusSimge) {
  const QString Error = QStringLiteral("ERROR:");
  const bool Negative = Sayi < 0;
  const Extended A = std::fabs(Sayi);
  const Extended Whole = std::trunc(A);
  QString WholeText, FracDigits;
  try {
    // The pattern without a zero place gives an empty text for a whole part of 0, so 0.50 starts
    // straight with the sub-unit and has no leading "and". The thousands separators it writes are
    // used below to split the groups.
    WholeText = FormatFloat(QStringLiteral("#,###"), double(Whole), FormatSettings);
    const QString FracText = FormatFloat(QStringLiteral(".#########"), double(A - Whole), FormatSettings);
    const qsizetype P = FracText.indexOf(FormatSettings.DecimalSeparator);
    if (P >= 0)
      FracDigits = FracText.mid(P + 1);
  } catch (const std::exception &) {
    return Error;
  }
  if (WholeText.contains(QLatin1Char('E')) || WholeText.contains(QLatin1Char('e')))
    return Error;

  QString R;
  if (!WholeText.isEmpty()) {
    const QStringList Parts = WholeText.size() <= 3
                                  ? QStringList{WholeText}
                                  : WholeText.split(FormatSettings.ThousandSeparator);
    // EnGroups has six entries, so this limit keeps the index K within the table.
    if (Parts.size() > 6)
      return Error;
    for (int I = 0; I < Parts.size(); ++I) {
      const QString &Part = Parts.at(I);
      if (Part.isEmpty() || Part.size() > 3 ||
          std::any_of(Part.begin(), Part.end(), [](QChar C) { return !C.isDigit(); }))
        return Error;
      // The parts run from the highest group to the lowest, so K counts back from the end: for
      // "1,234,567" the first part gets K = 2, which is "million, ".
      const int K = int(Parts.size()) - 1 - I;
      const QString W = EnglishGroup(Part);
      R += W;
      if (K >= 1 && !W.isEmpty())
        R += QLatin1String(EnGroups[K]);
    }
  }
  // The comma of a final group word ("million, ") goes when it is the decimal separator.
  if (R.size() >= 2 && R.at(R.size() - 2) == FormatSettings.DecimalSeparator)
    R.remove(R.size() - 2, 1);
  // The plural "s" is added to either symbol just for "dollar", in any letter case; other currency
  // symbols are written as given.
  const bool Dollar = ParaSimge.toLower() == QLatin1String("dollar");
  if (!R.isEmpty()) {
    R += ParaSimge;
    if (Dollar && std::trunc(Sayi) > 1)
      R += QLatin1Char('s');
  }
  if (!FracDigits.isEmpty()) {
    if (!R.isEmpty())
      R += QStringLiteral(" and ");
    // A single digit means tenths, so .5 is padded to "50" and read as fifty. Longer fractions are
    // cut to two digits without rounding: .567 gives fifty six.
    QString D = FracDigits;
    if (D.size() == 1)
      D += QLatin1Char('0');
    R += EnglishGroup(D.left(2)) + KurusSimge;
    if (Dollar && (Sayi - std::trunc(Sayi)) * PowerOfTen(ParaOran) > 1)
      R += QLatin1Char('s');
  }
  R += QLatin1Char('.');
  if (Negative)
    R = QStringLiteral("minus ") + R;
  return R;
}

// Remaining seconds are dropped, and the minutes are written even when they are 0. 90061 seconds
// leave 3661 after one day, giving "1 Gün 1 Saat 1 Dk." in the untranslated form; 59 seconds and
// negative values give "0 Dk.".
QString TDkGenelCmp::SureyiYaziyaCevir(int aSaniye) const {
  const int Days = aSaniye / 86400;
  const int Hours = (aSaniye % 86400) / 3600;
  const int Minutes = (aSaniye % 86400 % 3600) / 60;
  QString R;
  if (Days > 0)
    R += IntToStr(Days) + QLatin1Char(' ') + _(QStringLiteral("Gün")) + QLatin1Char(' ');
  if (Hours > 0)
    R += IntToStr(Hours) + QLatin1Char(' ') + _(QStringLiteral("Saat")) + QLatin1Char(' ');
  if (Minutes > 0)
    R += IntToStr(Minutes) + QLatin1Char(' ') + _(QStringLiteral("Dk."));
  else
    R += QStringLiteral("0 ") + _(QStringLiteral("Dk."));
  return R;
}

// ---------------------------------------------------------------------------------------
// Case and characters

QString TDkGenelCmp::DkUpperCase(const QString &Value) {
  return Value.isEmpty() ? Value : AnsiUpperCase(Value);
}

QString TDkGenelCmp::DkLowerCase(const QString &Value) {
  return Value.isEmpty() ? Value : AnsiLowerCase(Value);
}

// Maps Turkish letters to plain A to Z capitals, so dotted and dotless i both end as "I". The
// apostrophe becomes the zero character; FUPEng keeps the length of the text, so its result can
// hold zero characters in the middle.
QChar TDkGenelCmp::CharFUpEng(QChar AStr) {
  const char16_t C = AStr.unicode();
  if (C >= u'a' && C <= u'z')
    return QChar(char16_t(C - 32));
  switch (C) {
  case u'Ç': case u'ç': return QLatin1Char('C');
  case u'Ğ': case u'ğ': return QLatin1Char('G');
  case u'İ': case u'ı': return QLatin1Char('I');
  case u'Ö': case u'ö': return QLatin1Char('O');
  case u'Ş': case u'ş': return QLatin1Char('S');
  case u'Ü': case u'ü': return QLatin1Char('U');
  case u'\'': return QChar(char16_t(0));
  default: return AStr;
  }
}

QString TDkGenelCmp::FUPEng(const QString &AStr) {
  QString R = AStr;
  for (QChar &C : R)
    C = CharFUpEng(C);
  return R;
}

// ---------------------------------------------------------------------------------------
// Named text blocks

namespace {

// Lines of the start and end markers of a block; false when there is no block.
bool FindBlock(const TStringList &AList, const QString &ABlockName, int &AStart, int &AEnd) {
  // A marker has to fill a whole line, and the first match of each counts. The positions are set
  // even when the result is false, so callers must look at the result before using them.
  AStart = AList.IndexOf(QStringLiteral("<[") + ABlockName + QStringLiteral("]>"));
  AEnd = AList.IndexOf(QStringLiteral("</[") + ABlockName + QStringLiteral("]>"));
  return AStart >= 0 && AEnd > AStart;
}

// IndexOf of a plain list compares case-blind; the markers are compared exactly.
void CaseSensitive(TStringList &AList) { AList.SetCaseSensitive(true); }

} // namespace

// Returns the lines between the markers joined by CR LF, with none after the last line, whatever
// line ends Value had. A missing block and a block without lines both give an empty text.
QString TDkGenelCmp::StringGetPart(const QString &Value, const QString &BlockName) {
  TStringList L;
  CaseSensitive(L);
  L.SetText(Value);
  int S, E;
  if (!FindBlock(L, BlockName, S, E))
    return QString();
  QStringList Lines;
  for (int I = S + 1; I < E; ++I)
    Lines << L.Get(I);
  return Lines.join(QStringLiteral("\r\n"));
}

QString TDkGenelCmp::StringDeletePart(const QString &Value, const QString &BlockName) {
  TStringList L;
  CaseSensitive(L);
  L.SetText(Value);
  int S, E;
  if (!FindBlock(L, BlockName, S, E))
    return Value;
  // Deleting from the end marker back to the start marker keeps the indexes of the lines still to
  // be deleted valid.
  for (int I = E; I >= S; --I)
    L.Delete(I);
  return L.Text();
}

// An existing block is removed first and the new one goes to the end of the text, so a changed
// block moves behind the others. An empty BlockValue still leaves both markers. A line in
// BlockValue equal to the end marker would end the block early on the next read.
QString TDkGenelCmp::StringSetPart(const QString &OldValue, const QString &BlockName,
                                   const QString &BlockValue) {
  TStringList L;
  L.SetText(StringDeletePart(OldValue, BlockName));
  L.Add(QStringLiteral("<[") + BlockName + QStringLiteral("]>"));
  L.Add(BlockValue);
  L.Add(QStringLiteral("</[") + BlockName + QStringLiteral("]>"));
  return L.Text();
}

// ---------------------------------------------------------------------------------------
// Texts

QStringList TDkGenelCmp::SplitString(const QString &S, const QString &Delimiters) {
  // The leading :: selects the run-time function; without it the method would call itself.
  return ::SplitString(S, Delimiters);
}

// ItemIndex counts from 1, and an index outside the list gives an empty text. With ";" item 2 of
// "a; b;c" is "b". A separator that is not exactly one character leaves the whole text as item 1.
QString TDkGenelCmp::GetValueItems(const QString &AValue, int ItemIndex, const QString &AAyrac) {
  const QStringList Items = AAyrac.size() == 1 ? AValue.split(AAyrac.at(0)) : QStringList{AValue};
  if (ItemIndex < 1 || ItemIndex > Items.size())
    return QString();
  return Trim(Items.at(ItemIndex - 1));
}

bool TDkGenelCmp::StringEmpty(const QString &Text) { return Trim(Text).isEmpty(); }

QString TDkGenelCmp::EncodeLineBreak(const QString &Value, const QString &Seperator) {
  QString R = Value;
  // The pair has to go first, otherwise CR LF would yield two separators. The "&" removal comes
  // last and so also affects an "&" within Seperator. DecodeLineBreak turns each separator into CR
  // LF, so single CR or LF characters and "&" do not come back.
  R.replace(QLatin1String("\r\n"), Seperator);
  R.replace(QLatin1Char('\r'), Seperator);
  R.replace(QLatin1Char('\n'), Seperator);
  R.remove(QLatin1Char('&'));
  return R;
}

QString TDkGenelCmp::DecodeLineBreak(const QString &Value, const QString &Seperator) {
  // Replacing an empty text would insert a line break between all characters.
  if (Seperator.isEmpty())
    return Value;
  QString R = Value;
  R.replace(Seperator, QLatin1String("\r\n"));
  return R;
}

// Cuts at the last blank: for "A B C" type 1 returns "A B" and other types return "C". Without a
// blank both forms return an empty text.
QString TDkGenelCmp::AdSoyadAyir(const QString &Str, qint16 DonusTipi) {
  const qsizetype P = Str.lastIndexOf(QLatin1Char(' '));
  if (P < 0)
    return QString();
  return DonusTipi == 1 ? Str.left(P) : Str.mid(P + 1);
}

// The lowest byte is red and the third is blue, as in a Windows colour value, so the bytes come
// out in reverse: 0x00FF8000 gives "#0080FF". The top byte is ignored.
QString TDkGenelCmp::ColorToHTML(std::uint32_t aColor) {
  return QLatin1Char('#') + IntToHex(int(aColor & 0xFF), 2) + IntToHex(int((aColor >> 8) & 0xFF), 2) +
         IntToHex(int((aColor >> 16) & 0xFF), 2);
}

bool TDkGenelCmp::IsNumeric(const QString &AValue) {
  qint64 V;
  return TryStrToInt64(AValue, V);
}

// Values go into the first empty slot, so without Clear they fill gaps between existing entries.
// An empty value leaves its slot free for the next one, and values that find no slot are skipped
// silently.
void TDkGenelCmp::SetStringArrayYuz(std::array<QString, 100> &Arr, const QStringList &Values, bool Clear) {
  if (Clear)
    for (QString &S : Arr)
      S.clear();
  for (const QString &V : Values) {
    auto Slot = std::find_if(Arr.begin(), Arr.end(), [](const QString &S) { return S.isEmpty(); });
    if (Slot == Arr.end())
      continue;
    *Slot = V;
  }
}

// Copies the named properties from Source to each target in turn. The first standard exception
// ends the whole run: what was already set stays set, and later names and targets are not reached.
// Current keeps the name for the message.
void TDkGenelCmp::AssignObject(TObject *Source, const QList<TObject *> &Targets,
                               const QStringList &PropNames, bool ShowError) {
  QString Current;
  try {
    for (TObject *Target : Targets) {
      for (const QString &Name : PropNames) {
        Current = Name;
        const QVariant V = GetPropValueOf(Source, Name);
        if (V.canConvert<QObject *>() && V.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
          // An object property: the target's own object takes the source's over.
          QObject *SrcObj = V.value<QObject *>();
          QObject *DstObj = GetPropValueOf(Target, Name).value<QObject *>();
          auto *Dst = dynamic_cast<TComponent *>(DstObj);
          auto *Src = dynamic_cast<TObject *>(SrcObj);
          // Assign is called on the target's own object, so that object must exist and be a
          // TComponent. The object pointer itself is not copied, and both sides keep separate
          // objects.
          if (!Dst)
            throw EPropertyError(Name);
          Dst->Assign(Src);
        } else {
          SetPropValueOf(Target, Name, V);
        }
      }
    }
  } catch (const std::exception &) {
    if (ShowError)
      UtilMesajHata(Current + QStringLiteral(" property not found."));
  }
}

// ---------------------------------------------------------------------------------------
// Conversions

QString TDkGenelCmp::BooleanToStr(bool Bool, const QString &TrueStr, const QString &FalseStr) {
  return Bool ? TrueStr : FalseStr;
}

int TDkGenelCmp::BooleanToInt(bool Bool, int TrueValue, int FalseValue) {
  return Bool ? TrueValue : FalseValue;
}

bool TDkGenelCmp::IntToBoolean(int Bool, int TrueValue, int FalseValue, bool Default) {
  // The true value is tested first, so it wins if both values are equal; a number that is neither
  // gives Default. StrToBoolean follows the same order and compares the texts exactly, letter case
  // included.
  if (Bool == TrueValue)
    return true;
  if (Bool == FalseValue)
    return false;
  return Default;
}

bool TDkGenelCmp::StrToBoolean(const QString &Str, const QString &TrueStr, const QString &FalseStr,
                               bool Default) {
  if (Str == TrueStr)
    return true;
  if (Str == FalseStr)
    return false;
  return Default;
}

namespace {

bool IsNumberVariant(const Variant &V) {
  switch (V.typeId()) {
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
  case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
  // Bool counts as a number, so that true converts to 1 and is not read as the text "true".
  case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool:
    return true;
  default: return false;
  }
}

// A variant as a 64-bit whole number (numbers round as the run-time rounds: half to
// even; texts read as integers or numbers); EConvertError when it is none.
qint64 VariantToInt64(const Variant &V) {
  // Floating values must be taken before the general number branch, so that 2.5 gives 2 and 3.5
  // gives 4 by the rule of Round.
  if (V.typeId() == QMetaType::Double || V.typeId() == QMetaType::Float)
    return Round(V.toDouble());
  if (IsNumberVariant(V))
    return V.toLongLong();
  const QString S = Trim(V.toString());
  qint64 I;
  if (TDkGenelCmp::TryStrToLargeint(S, I))
    return I;
  throw EConvertError(QStringLiteral("Could not convert variant value '%1' into type (Integer)").arg(S));
}

} // namespace

bool TDkGenelCmp::TryStrToLargeint(const QString &S, qint64 &Value) {
  // The integer reading comes first because a double cannot hold every whole number above 2^53.
  // Only texts that fail it, such as "2.5", take the way through the rounded double.
  if (TryStrToInt64(S, Value))
    return true;
  double D;
  if (!TryStrToFloat(S, D))
    return false;
  Value = Round(D);
  return true;
}

// Text that cannot be read as a number gives Default here, where VarToInteger and VarToLargeint
// raise EConvertError. Date and time values are converted to the run-time's date number.
Extended TDkGenelCmp::VarToFloat(const Variant &Value, Extended Default) {
  if (VarIsClear(Value))
    return Default;
  if (IsNumberVariant(Value))
    return Value.toDouble();
  if (Value.typeId() == QMetaType::QDateTime)
    return QDateTimeToDateTime(Value.toDateTime());
  if (Value.typeId() == QMetaType::QDate)
    return QDateToDateTime(Value.toDate());
  if (Value.typeId() == QMetaType::QTime)
    return QTimeToDateTime(Value.toTime());
  double D;
  if (TryStrToFloat(Trim(Value.toString()), D))
    return D;
  return Default;
}

int TDkGenelCmp::VarToInteger(const Variant &Value, int Default) {
  // A blank text counts as no value and gives Default; other unreadable text raises. The 64-bit
  // result is then narrowed, so the value must lie within the range of int.
  if (VarIsClear(Value) || Trim(VarToStr(Value)).isEmpty())
    return Default;
  return int(VariantToInt64(Value));
}

qint64 TDkGenelCmp::VarToLargeint(const Variant &Value, qint64 Default) {
  if (VarIsClear(Value))
    return Default;
  return VariantToInt64(Value);
}

Variant TDkGenelCmp::DkIfThenV(bool AValue, const Variant &ATrue, const Variant &AFalse) {
  return AValue ? ATrue : AFalse;
}

bool TDkGenelCmp::DkIn(const QString &Value, const QStringList &Values) {
  return Values.contains(Value, Qt::CaseSensitive);
}

// With ZeroCnt a zero counts as "not given": for amounts that are not negative, 0 and 5 give 5,
// while without the flag they give 0.
Extended TDkGenelCmp::DkMin(Extended Value1, Extended Value2, bool ZeroCnt) {
  if (!ZeroCnt || (Value1 != 0 && Value2 != 0))
    return Value1 < Value2 ? Value1 : Value2;
  return Value1 > Value2 ? Value1 : Value2;
}

// The fraction is cut out of the number text, so the sign in front of the whole part is lost:
// -12.34 gives about 0.34.
Extended TDkGenelCmp::DkFrac(Extended Value) {
  const Extended Moved = Value >= 0 ? Value + 1e-10L : Value - 1e-10L;
  const QString S = FloatToStr(double(Moved), FormatSettings);
  const qsizetype P = S.indexOf(FormatSettings.DecimalSeparator);
  if (P < 0)
    return 0;
  // The digits after the separator (an exponent, below 0.0001, has no separator).
  return StrToFloat(QLatin1Char('0') + S.mid(P), FormatSettings);
}

// ---------------------------------------------------------------------------------------
// Interface and timing

void TDkGenelCmp::DkAbort(QWidget *Form, TComponent *ActionList, TDataSet *Ds) {
  if (Form && DkGenelUtilHooks().FormFiltreBitir)
    DkGenelUtilHooks().FormFiltreBitir(this, Form, ActionList);
  if (Ds)
    while (Ds->ControlsDisabled())
      Ds->EnableControls();
  Abort();
}

void TDkGenelCmp::DkDelay(unsigned MSec) {
  QElapsedTimer Timer;
  Timer.start();
  if (!QCoreApplication::instance()) {
    Sleep(MSec + 1);
    return;
  }
  // The wait runs an event loop, so the interface stays alive and other handlers can run, even
  // start the same action again, before the call returns.
  while (quint64(Timer.elapsed()) <= MSec) {
    const qint64 Left = qint64(MSec) - Timer.elapsed() + 1;
    QEventLoop Loop;
    // Waits are cut into slices of at most one second, which also keeps the cast to int in range.
    // A delay of 2500 takes about 1000, 1000 and 501 ms, with the elapsed time checked again after
    // each slice.
    QTimer::singleShot(int(std::min<qint64>(std::max<qint64>(Left, 1), 1000)), &Loop, &QEventLoop::quit);
    Loop.exec();
  }
}

int TDkGenelCmp::GetTextWidth(QWidget *Form, const QString &Str) {
  return QFontMetrics(Form->font()).horizontalAdvance(Str);
}

QString TDkGenelCmp::GetEllipsisString(const QFont &Font, const QString &Text, int Width) {
  // The four blanks are measured together with the text and are part of the result when it fits.
  return QFontMetrics(Font).elidedText(Text + QStringLiteral("    "), Qt::ElideMiddle, Width - 1);
}

void TDkGenelCmp::StringListExtendedSort(TStrings *SList) {
  struct TLine {
    double Value;
    QString Text;
    TObject *Object;
  };
  // The numbers are read before the list is cleared, so a line that is not a number raises while
  // the list is still unchanged. Sorting by value puts "9" before "10", and lines of equal value
  // such as "1" and "1.0" keep their order.
  std::vector<TLine> Lines;
  Lines.reserve(size_t(SList->Count()));
  for (int I = 0; I < SList->Count(); ++I)
    Lines.push_back({StrToFloat(SList->Get(I)), SList->Get(I), SList->GetObject(I)});
  std::stable_sort(Lines.begin(), Lines.end(),
                   [](const TLine &A, const TLine &B) { return A.Value < B.Value; });
  SList->BeginUpdate();
  SList->Clear();
  for (const TLine &L : Lines)
    SList->AddObject(L.Text, L.Object);
  SList->EndUpdate();
}

// ---------------------------------------------------------------------------------------
// Fuzzy search

Extended TDkGenelCmp::StringSearchScoreBase(const QString &aSourceStr, const QString &aSearchStr) {
  if (aSearchStr.isEmpty())
    return 100;
  const QChar Blank = QLatin1Char(' ');
  qsizetype From = 0, Prev = -1;
  Extended Sum = 0;
  for (qsizetype I = 0; I < aSearchStr.size(); ++I) {
    const QChar C = aSearchStr.at(I);
    const qsizetype J = aSourceStr.indexOf(C, From, Qt::CaseSensitive);
    if (J < 0)
      continue;
    if (C == Blank)
      Sum += 1;
    else
      Sum += Prev < 0 ? 1 : 1.0L / Extended(J - Prev);
    if ((I > 0 && aSearchStr.at(I - 1) == Blank) || (J > 0 && aSourceStr.at(J - 1) == Blank) ||
        (I == 0 && J == 0))
      Sum += 1;
    // The position moves on after a match alone. A character that is not found adds nothing but
    // still counts in the length, so a typing error lowers the score without stopping the search.
    From = J + 1;
    Prev = J;
  }
  return Sum * 100 / Extended(aSearchStr.size());
}

void TDkGenelCmp::StringSearchScoreList(TStrings *aSourceList, TStrings *aDestList,
                                        const QString &aSearchSt, Extended aMinScore, int aFirstLine) {
  struct TEntry {
    int Index;
    Extended Score;
  };
  // The target is emptied before the source is read, so the two must be different lists.
  aDestList->Clear();
  // StringSearchScoreBase compares exactly; putting both sides in capitals makes the list search
  // case-blind.
  const QString Search = DkUpperCase(aSearchSt);
  std::vector<TEntry> Entries;
  Extended Best = 0;
  for (int I = 0; I < aSourceList->Count(); ++I) {
    const Extended Score = StringSearchScoreBase(DkUpperCase(aSourceList->Get(I)), Search);
    Entries.push_back({I, Score});
    if (I == 0 || Score > Best)
      Best = Score;
  }
  if (aMinScore > 0) {
    // aMinScore is a percentage of the best score, but of no less than 100. With 50, a best score
    // of 162.5 sets the limit at 81.25. With 70 and a best score of 60 the limit is 70, and the
    // result stays empty.
    const Extended Reference = Best < 100 ? 100 : Best;
    const Extended Limit = Reference / 100 * aMinScore;
    Entries.erase(std::remove_if(Entries.begin(), Entries.end(),
                                 [Limit](const TEntry &E) { return E.Score < Limit; }),
                  Entries.end());
  }
  std::stable_sort(Entries.begin(), Entries.end(),
                   [](const TEntry &A, const TEntry &B) { return A.Score > B.Score; });
  // The cut comes after the sort, so the best lines remain; 0 or less means no limit. Equal scores
  // keep their source order because the sort is stable.
  if (aFirstLine > 0 && int(Entries.size()) > aFirstLine)
    Entries.resize(size_t(aFirstLine));
  aDestList->BeginUpdate();
  for (const TEntry &E : Entries)
    aDestList->AddObject(aSourceList->Get(E.Index), aSourceList->GetObject(E.Index));
  aDestList->EndUpdate();
}
