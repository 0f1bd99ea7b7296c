/*
 * Implements Delphi-style text, number, date, file-name and GUID routines on Qt types. Overloads
 * without format settings pass on the one shared settings object, so changing FormatSettings
 * changes their results. Numbers become text by way of a decimal digit string that is rounded and
 * then laid out, so rounding works on decimal digits rather than on the binary value. The Try
 * routines parse and report success, and the raising and default-taking forms are built on them.
 * Text positions are one-based unless a comment says otherwise, and file names pass through
 * PathFromDelphi first.
 */
#include "platform/rtl/SysUtils.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// ===========================================================================
// Format settings

TFormatSettings TFormatSettings::Create() {
  TFormatSettings F;
  F.DecimalSeparator = u',';
  F.ThousandSeparator = u'.';
  F.DateSeparator = u'.';
  F.TimeSeparator = u':';
  F.ListSeparator = u';';
  F.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
  F.LongDateFormat = QStringLiteral("d mmmm yyyy dddd");
  F.ShortTimeFormat = QStringLiteral("hh:nn");
  F.LongTimeFormat = QStringLiteral("hh:nn:ss");
  const char16_t *ShortMonths[12] = {u"Oca", u"Şub", u"Mar", u"Nis", u"May", u"Haz",
                                     u"Tem", u"Ağu", u"Eyl", u"Eki", u"Kas", u"Ara"};
  const char16_t *LongMonths[12] = {u"Ocak",   u"Şubat",   u"Mart",  u"Nisan",
                                    u"Mayıs",  u"Haziran", u"Temmuz", u"Ağustos",
                                    u"Eylül",  u"Ekim",    u"Kasım", u"Aralık"};
  const char16_t *ShortDays[7] = {u"Paz", u"Pzt", u"Sal", u"Çar", u"Per", u"Cum", u"Cmt"};
  const char16_t *LongDays[7] = {u"Pazar",    u"Pazartesi", u"Salı",     u"Çarşamba",
                                 u"Perşembe", u"Cuma",      u"Cumartesi"};
  // The name arrays are filled from index 1, so that a month number and a weekday number (1 =
  // Sunday) index them directly; entry 0 gets no name here.
  for (int I = 1; I <= 12; ++I) {
    F.ShortMonthNames[I] = QString::fromUtf16(ShortMonths[I - 1]);
    F.LongMonthNames[I] = QString::fromUtf16(LongMonths[I - 1]);
  }
  for (int I = 1; I <= 7; ++I) {
    F.ShortDayNames[I] = QString::fromUtf16(ShortDays[I - 1]);
    F.LongDayNames[I] = QString::fromUtf16(LongDays[I - 1]);
  }
  F.TimeAMString = QStringLiteral("ÖÖ");
  F.TimePMString = QStringLiteral("ÖS");
  F.CurrencyString = QStringLiteral("TL");
  F.CurrencyFormat = 3; // "1 TL"
  F.NegCurrFormat = 8;  // "-1 TL"
  F.CurrencyDecimals = 2;
  F.TwoDigitYearCenturyWindow = 50;
  return F;
}

namespace {
// The settings are built on first use, so a conversion called while another file's globals are
// still being set up finds them complete. The reference below names the same object: a write
// through it is seen by every overload that takes no settings. Nothing locks the object, so it
// must not be changed while other threads convert.
TFormatSettings &GlobalFormatSettings() {
  static TFormatSettings F = TFormatSettings::Create();
  return F;
}
} // namespace

TFormatSettings &FormatSettings = GlobalFormatSettings();

// Builds a fresh settings object on each call, independent of FormatSettings, for text that must
// not follow the user's format. TryStrToBool uses it as its second attempt at a number. Currency
// formats 0 and 0 put the sign in front and negative amounts in parentheses.
TFormatSettings InvariantFormatSettings() {
  TFormatSettings F;
  F.DecimalSeparator = u'.';
  F.ThousandSeparator = u',';
  F.DateSeparator = u'-';
  F.TimeSeparator = u':';
  F.ListSeparator = u',';
  F.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  F.LongDateFormat = QStringLiteral("dddd, d mmmm yyyy");
  F.ShortTimeFormat = QStringLiteral("hh:nn");
  F.LongTimeFormat = QStringLiteral("hh:nn:ss");
  const char *ShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char *LongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
  const char *ShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const char *LongDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int I = 1; I <= 12; ++I) {
    F.ShortMonthNames[I] = QString::fromLatin1(ShortMonths[I - 1]);
    F.LongMonthNames[I] = QString::fromLatin1(LongMonths[I - 1]);
  }
  for (int I = 1; I <= 7; ++I) {
    F.ShortDayNames[I] = QString::fromLatin1(ShortDays[I - 1]);
    F.LongDayNames[I] = QString::fromLatin1(LongDays[I - 1]);
  }
  F.TimeAMString = QStringLiteral("AM");
  F.TimePMString = QStringLiteral("PM");
  F.CurrencyString = QStringLiteral("\u00A4");
  F.CurrencyFormat = 0;
  F.NegCurrFormat = 0;
  F.CurrencyDecimals = 2;
  F.TwoDigitYearCenturyWindow = 50;
  return F;
}

// ===========================================================================
// Strings

QString Copy(const QString &S, int AIndex, int ACount) {
  // A start below 1 is moved to 1 without shortening the count: Copy("abc", 0, 2) gives "ab".
  if (AIndex < 1)
    AIndex = 1;
  qsizetype Len = S.size();
  if (ACount <= 0 || AIndex > Len)
    return QString();
  // The count is compared with what is left instead of adding start and count, which could
  // overflow for callers that pass the largest int. Copy("abcd", 3, 0x7FFFFFFF) has 2 characters
  // available and gives "cd".
  qsizetype Avail = Len - (AIndex - 1);
  return S.mid(AIndex - 1, ACount < Avail ? ACount : Avail);
}

int Pos(const QString &ASubStr, const QString &S, int AOffset) {
  if (ASubStr.isEmpty() || AOffset < 1 || AOffset > S.size())
    return 0;
  // indexOf counts from 0 and answers -1 for "not found"; adding 1 gives the one-based position
  // and turns -1 into 0. The result counts from the start of S, not from AOffset.
  return static_cast<int>(S.indexOf(ASubStr, AOffset - 1, Qt::CaseSensitive)) + 1;
}

int Pos(QChar ASubChar, const QString &S, int AOffset) {
  if (AOffset < 1 || AOffset > S.size())
    return 0;
  return static_cast<int>(S.indexOf(ASubChar, AOffset - 1, Qt::CaseSensitive)) + 1;
}

int PosEx(const QString &ASubStr, const QString &S, int AOffset) { return Pos(ASubStr, S, AOffset); }

void Delete(QString &S, int AIndex, int ACount) {
  // Unlike Copy, a start below 1 is not moved to 1: the text then stays as it is. A count beyond
  // the end removes up to the end.
  if (AIndex < 1 || AIndex > S.size() || ACount <= 0)
    return;
  S.remove(AIndex - 1, ACount);
}

void Insert(const QString &ASource, QString &S, int AIndex) {
  if (AIndex < 1)
    AIndex = 1;
  // Position size + 1 appends; anything further is pulled back to it, so the insertion never
  // leaves a gap.
  if (AIndex > S.size() + 1)
    AIndex = static_cast<int>(S.size()) + 1;
  S.insert(AIndex - 1, ASource);
}

void SetLength(QString &S, int ALength) {
  if (ALength < 0)
    ALength = 0;
  // A longer text is filled up with spaces, so the added characters have a defined value; a
  // shorter one is cut at the end.
  S.resize(ALength, QChar(u' '));
}

// Cuts everything up to and including the space character at both ends, thus also tabs and line
// breaks. A no-break space (U+00A0) lies above that limit and stays. A text of blanks alone gives
// an empty one, because both loops stop when B meets E.
QString Trim(const QString &S) {
  qsizetype B = 0, E = S.size();
  while (B < E && S[B].unicode() <= u' ')
    ++B;
  while (E > B && S[E - 1].unicode() <= u' ')
    --E;
  return S.mid(B, E - B);
}

QString TrimLeft(const QString &S) {
  qsizetype B = 0;
  while (B < S.size() && S[B].unicode() <= u' ')
    ++B;
  return S.mid(B);
}

QString TrimRight(const QString &S) {
  qsizetype E = S.size();
  while (E > 0 && S[E - 1].unicode() <= u' ')
    --E;
  return S.left(E);
}

// Changes only a to z, whose capitals lie 32 code units below; Turkish letters stay as they are.
// AnsiUpperCase is the form that knows them.
QString UpperCase(const QString &S) {
  QString R = S;
  for (QChar &C : R)
    if (C.unicode() >= u'a' && C.unicode() <= u'z')
      C = QChar(C.unicode() - 32);
  return R;
}

QString LowerCase(const QString &S) {
  QString R = S;
  for (QChar &C : R)
    if (C.unicode() >= u'A' && C.unicode() <= u'Z')
      C = QChar(C.unicode() + 32);
  return R;
}

// Holds the Turkish pairs that the general Unicode mapping lacks: dotted i becomes dotted capital
// İ and dotless ı becomes I. The case-ignoring Ansi routines here rest on this function, so a
// change to the pairs changes comparing, searching and replacing together.
QChar AnsiUpperChar(QChar C) {
  switch (C.unicode()) {
  case u'i':
    return QChar(0x0130);
  case 0x0131:
    return QChar(u'I');
  default: {
    // Simple one-to-one mapping (a letter without a single capital stays).
    char32_t U = QChar::toUpper(static_cast<char32_t>(C.unicode()));
    // A result that would not fit one UTF-16 unit is dropped in favour of the original letter,
    // which keeps one unit for one unit.
    return U <= 0xFFFF ? QChar(static_cast<char16_t>(U)) : C;
  }
  }
}

QChar AnsiLowerChar(QChar C) {
  switch (C.unicode()) {
  case u'I':
    return QChar(0x0131);
  case 0x0130:
    return QChar(u'i');
  default: {
    char32_t U = QChar::toLower(static_cast<char32_t>(C.unicode()));
    return U <= 0xFFFF ? QChar(static_cast<char16_t>(U)) : C;
  }
  }
}

namespace {
// Maps code points one to one so that the text keeps its length; surrogate
// pairs are mapped as whole characters.
template <class TMap> QString MapCase(const QString &S, TMap AMap, char32_t (*AFull)(char32_t)) {
  QString R = S;
  for (qsizetype I = 0; I < R.size(); ++I) {
    QChar C = R[I];
    if (C.isHighSurrogate() && I + 1 < R.size() && R[I + 1].isLowSurrogate()) {
      char32_t U = QChar::surrogateToUcs4(C, R[I + 1]);
      char32_t M = AFull(U);
      // A pair is rewritten only when its counterpart also needs two units; otherwise the original
      // stays, because a shorter result would shift the positions StringReplace relies on.
      if (QChar::requiresSurrogates(M)) {
        R[I] = QChar(QChar::highSurrogate(M));
        R[I + 1] = QChar(QChar::lowSurrogate(M));
      }
      // Steps over the low half, which was dealt with together with its high half.
      ++I;
      continue;
    }
    R[I] = AMap(C);
  }
  return R;
}
char32_t FullUpper(char32_t U) { return QChar::toUpper(U); }
char32_t FullLower(char32_t U) { return QChar::toLower(U); }
} // namespace

QString AnsiUpperCase(const QString &S) { return MapCase(S, AnsiUpperChar, FullUpper); }
QString AnsiLowerCase(const QString &S) { return MapCase(S, AnsiLowerChar, FullLower); }

// Orders by the numeric value of the first differing code unit, then by length: "ab" against "abc"
// gives -1. Only the sign should be relied on, as the size is just the difference found.
int CompareStr(const QString &S1, const QString &S2) {
  qsizetype N = qMin(S1.size(), S2.size());
  for (qsizetype I = 0; I < N; ++I)
    if (S1[I] != S2[I])
      return static_cast<int>(S1[I].unicode()) - static_cast<int>(S2[I].unicode());
  return static_cast<int>(S1.size() - S2.size());
}

// Ignores case for a to z only, so "i" and "I" are equal here, whereas AnsiCompareText treats them
// as the different Turkish letters they are.
int CompareText(const QString &S1, const QString &S2) {
  auto Up = [](QChar C) {
    char16_t U = C.unicode();
    return static_cast<int>(U >= u'a' && U <= u'z' ? U - 32 : U);
  };
  qsizetype N = qMin(S1.size(), S2.size());
  for (qsizetype I = 0; I < N; ++I) {
    int D = Up(S1[I]) - Up(S2[I]);
    if (D != 0)
      return D;
  }
  return static_cast<int>(S1.size() - S2.size());
}

bool SameStr(const QString &S1, const QString &S2) { return S1 == S2; }
bool SameText(const QString &S1, const QString &S2) {
  return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

namespace {
// Each thread gets its own pair of collators, so comparisons need no lock. Both are built on a
// thread's first call, whichever one is asked for; later calls only pick one. The reference
// returned belongs to the calling thread and must not be handed to another.
QCollator &TurkishCollator(bool ACaseSensitive) {
  thread_local QCollator Sensitive = [] {
    QCollator C(QLocale(QLocale::Turkish, QLocale::Turkey));
    C.setCaseSensitivity(Qt::CaseSensitive);
    return C;
  }();
  thread_local QCollator Insensitive = [] {
    QCollator C(QLocale(QLocale::Turkish, QLocale::Turkey));
    C.setCaseSensitivity(Qt::CaseInsensitive);
    return C;
  }();
  return ACaseSensitive ? Sensitive : Insensitive;
}
int SignOf(int V) { return V < 0 ? -1 : (V > 0 ? 1 : 0); }
} // namespace

int AnsiCompareStr(const QString &S1, const QString &S2) {
  // Identical texts are the cheap and common case and skip the collator.
  if (S1 == S2)
    return 0;
  int R = SignOf(TurkishCollator(true).compare(S1, S2));
  // Texts the collation finds equal but that differ are ordered by their units,
  // so that only equal texts compare equal.
  return R != 0 ? R : SignOf(CompareStr(S1, S2));
}

// Both texts are raised to capitals with the Turkish pairs first, so that texts differing in case
// alone give 0 and ı and i remain distinct letters. The collator then decides the alphabetical
// order, and the unit comparison settles texts it holds equal. The result is -1, 0 or 1.
int AnsiCompareText(const QString &S1, const QString &S2) {
  QString U1 = AnsiUpperCase(S1), U2 = AnsiUpperCase(S2);
  if (U1 == U2)
    return 0;
  int R = SignOf(TurkishCollator(false).compare(U1, U2));
  return R != 0 ? R : SignOf(CompareStr(U1, U2));
}

// Makes the calling thread's collators and compares once with each, so the set-up cost does not
// fall on the first real sort. The texts in each pair must differ even after upper-casing, or the
// equality test would return before a collator is reached. Other threads still build their own.
void PrepareTurkishCollation() {
  AnsiCompareStr(QStringLiteral("ı"), QStringLiteral("i"));
  AnsiCompareText(QStringLiteral("ı"), QStringLiteral("j"));
}

bool AnsiSameStr(const QString &S1, const QString &S2) { return S1 == S2; }
// The size test is a valid shortcut because upper-casing keeps the length.
bool AnsiSameText(const QString &S1, const QString &S2) {
  return S1.size() == S2.size() && AnsiUpperCase(S1) == AnsiUpperCase(S2);
}
int AnsiPos(const QString &ASubStr, const QString &S) { return Pos(ASubStr, S); }

QString StringReplace(const QString &S, const QString &AOldPattern, const QString &ANewPattern,
                      TReplaceFlags AFlags) {
  // An empty pattern would match everywhere without moving forward, so the loop below would never
  // end.
  if (AOldPattern.isEmpty() || S.isEmpty())
    return S;
  const bool All = AFlags.Contains(rfReplaceAll);
  // The upper-case forms keep the text's length, so positions carry over.
  const QString Search = AFlags.Contains(rfIgnoreCase) ? AnsiUpperCase(S) : S;
  // The pattern gets the same upper-casing as the text; matches are looked for in these forms
  // only.
  const QString Patt = AFlags.Contains(rfIgnoreCase) ? AnsiUpperCase(AOldPattern) : AOldPattern;
  QString R;
  qsizetype From = 0;
  while (true) {
    qsizetype At = Search.indexOf(Patt, From);
    if (At < 0)
      break;
    // The text between matches is taken from S, not from the upper-case copy, so untouched parts
    // keep their letter case.
    R += QStringView(S).mid(From, At - From);
    R += ANewPattern;
    // The search goes on behind the match in the source text and never looks into what was
    // inserted, so replacing "a" by "aa" ends: "ba" becomes "baa".
    From = At + Patt.size();
    if (!All)
      break;
  }
  R += QStringView(S).mid(From);
  return R;
}

QString QuotedStr(const QString &S) { return AnsiQuotedStr(S, u'\''); }

// Encloses the text in the quote character and doubles each one inside: it's becomes 'it''s'.
// AnsiExtractQuotedStr undoes this.
QString AnsiQuotedStr(const QString &S, QChar AQuote) {
  QString R;
  R.reserve(S.size() + 2);
  R += AQuote;
  for (QChar C : S) {
    R += C;
    if (C == AQuote)
      R += C;
  }
  R += AQuote;
  return R;
}

// Reads one quoted text that starts at APos, which counts from 0 here, and moves APos behind the
// closing quote. From 0, 'a''b'c gives a'b and leaves APos at 6, on the c. Without a quote at APos
// the result is empty and APos does not move, which tells this apart from an empty quoted text.
// When the closing quote is absent, everything to the end is taken.
QString AnsiExtractQuotedStr(const QString &S, int &APos, QChar AQuote) {
  if (APos < 0 || APos >= S.size() || S[APos] != AQuote)
    return QString();
  QString R;
  int I = APos + 1;
  while (I < S.size()) {
    if (S[I] == AQuote) {
      if (I + 1 < S.size() && S[I + 1] == AQuote) {
        R += AQuote;
        I += 2;
        continue;
      }
      ++I; // past the closing quote
      break;
    }
    R += S[I];
    ++I;
  }
  APos = I;
  return R;
}

QString AnsiDequotedStr(const QString &S, QChar AQuote) {
  int P = 0;
  QString R = AnsiExtractQuotedStr(S, P, AQuote);
  // Decides between the extracted text and the original: abc and 'abc come back unchanged because
  // a quote is absent at one end, while 'a'b gives a, as the closing quote was found before the
  // end.
  if ((R.isEmpty() || P >= S.size()) && !S.isEmpty() &&
      (S[0] != AQuote || S[S.size() - 1] != AQuote))
    return S;
  return R;
}

QString StringOfChar(QChar C, int ACount) { return ACount > 0 ? QString(ACount, C) : QString(); }

bool IsDelimiter(const QString &ADelimiters, const QString &S, int AIndex) {
  if (AIndex < 1 || AIndex > S.size())
    return false;
  return ADelimiters.contains(S[AIndex - 1]);
}

// Gives the one-based position of the last character that is in ADelimiters, or 0. The file-name
// routines use this as a length: left(I) ends with the delimiter and mid(I) starts behind it, and
// with 0 they yield nothing and the whole text.
int LastDelimiter(const QString &ADelimiters, const QString &S) {
  for (qsizetype I = S.size() - 1; I >= 0; --I)
    if (ADelimiters.contains(S[I]))
      return static_cast<int>(I) + 1;
  return 0;
}

QString AdjustLineBreaks(const QString &S) {
  QString R;
  R.reserve(S.size());
  for (qsizetype I = 0; I < S.size(); ++I) {
    QChar C = S[I];
    // A carriage return takes a following line feed with it, so an existing pair is written once
    // and not doubled. A lone one of either kind becomes a full pair.
    if (C == u'\r') {
      R += QStringLiteral("\r\n");
      if (I + 1 < S.size() && S[I + 1] == u'\n')
        ++I;
    } else if (C == u'\n') {
      R += QStringLiteral("\r\n");
    } else {
      R += C;
    }
  }
  return R;
}

// ===========================================================================
// Integers

QString IntToStr(qint64 AValue) { return QString::number(AValue); }
QString UIntToStr(quint64 AValue) { return QString::number(AValue); }

namespace {
// ADigits is a minimum: shorter numbers get leading zeros, longer ones are never cut.
QString HexDigits(quint64 AValue, int ADigits) {
  QString R = QString::number(AValue, 16).toUpper();
  if (R.size() < ADigits)
    R.prepend(QString(ADigits - R.size(), u'0'));
  return R;
}
} // namespace

// The cast to 32 bits comes before the widening, so -1 gives FFFFFFFF; widened with its sign it
// would give sixteen digits.
QString IntToHex(int AValue, int ADigits) { return HexDigits(static_cast<quint32>(AValue), ADigits); }
QString IntToHex(qint64 AValue, int ADigits) { return HexDigits(static_cast<quint64>(AValue), ADigits); }
QString IntToHex(quint64 AValue, int ADigits) { return HexDigits(AValue, ADigits); }

namespace {
// Reads an integer as the run-time's Val does: leading blanks, a sign, decimal
// digits, or hex digits after "$", "0x" or "x". Nothing may follow.
bool ParseInteger(const QString &S, qint64 AMin, qint64 AMax, qint64 &AValue) {
  qsizetype I = 0, N = S.size();
  while (I < N && S[I] == u' ')
    ++I;
  bool Neg = false;
  if (I < N && (S[I] == u'-' || S[I] == u'+')) {
    Neg = S[I] == u'-';
    ++I;
  }
  bool Hex = false;
  if (I < N && S[I] == u'$') {
    Hex = true;
    ++I;
  } else if (I + 1 < N && S[I] == u'0' && (S[I + 1] == u'x' || S[I + 1] == u'X')) {
    Hex = true;
    I += 2;
  } else if (I < N && (S[I] == u'x' || S[I] == u'X')) {
    Hex = true;
    ++I;
  }
  // A sign or a hexadecimal prefix with nothing behind it is no number; blank text ends here too.
  if (I >= N)
    return false;
  quint64 V = 0;
  // The magnitude a negative value may reach is one more than the positive one.
  const quint64 Limit = Neg ? static_cast<quint64>(-(AMin + 1)) + 1 : static_cast<quint64>(AMax);
  for (; I < N; ++I) {
    char16_t C = S[I].unicode();
    unsigned D;
    if (C >= u'0' && C <= u'9')
      D = C - u'0';
    else if (Hex && C >= u'a' && C <= u'f')
      D = C - u'a' + 10;
    else if (Hex && C >= u'A' && C <= u'F')
      D = C - u'A' + 10;
    else
      return false;
    const unsigned Base = Hex ? 16 : 10;
    // The limit is tested before multiplying, since V * Base + D itself could overflow. For int, V
    // = 214748364 may take the digit 7, as (2147483647 - 7) / 10 is 214748364, but not 8, which
    // gives 214748363. With a minus sign the limit is one higher, and 8 passes.
    if (Hex) {
      // Hexadecimal text may write the full bit pattern of the type ($FFFFFFFF = -1).
      const quint64 HexLimit = AMax == std::numeric_limits<qint64>::max()
                                   ? std::numeric_limits<quint64>::max()
                                   : static_cast<quint64>(AMax) * 2 + 1;
      if (V > (HexLimit - D) / Base)
        return false;
    } else if (V > (Limit - D) / Base) {
      return false;
    }
    V = V * Base + D;
  }
  // Hexadecimal text above the type's maximum is a bit pattern: $FFFFFFFF read for int narrows to
  // 32 bits and becomes -1. Decimal text cannot get here with such a value, because the limit
  // above refused it.
  if (Hex && V > static_cast<quint64>(AMax)) {
    // Two's complement of the type's width.
    qint64 Signed = AMax == std::numeric_limits<qint64>::max()
                        ? static_cast<qint64>(V)
                        : static_cast<qint64>(static_cast<qint32>(static_cast<quint32>(V)));
    AValue = Neg ? -Signed : Signed;
    return true;
  }
  // The negation is done unsigned, because the magnitude of the smallest 64-bit value has no
  // positive signed counterpart.
  AValue = Neg ? static_cast<qint64>(0 - V) : static_cast<qint64>(V);
  return true;
}

// Declared as not returning, which the raising conversions depend on: after a failed parse their
// local value is unset and must not be returned.
[[noreturn]] void RaiseInvalidInteger(const QString &S) {
  ConvertError(TConvertKind::Integer, S);
}
} // namespace

// Parses in 64 bits but with the limits of int, so a number that is too large fails instead of
// being cut. AValue is written only on success. Leading blanks are accepted, trailing ones are
// not.
bool TryStrToInt(const QString &S, int &AValue) {
  qint64 V;
  if (!ParseInteger(S, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), V))
    return false;
  AValue = static_cast<int>(V);
  return true;
}

bool TryStrToInt64(const QString &S, qint64 &AValue) {
  return ParseInteger(S, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), AValue);
}

int StrToInt(const QString &S) {
  int V;
  if (!TryStrToInt(S, V))
    RaiseInvalidInteger(S);
  return V;
}

qint64 StrToInt64(const QString &S) {
  qint64 V;
  if (!TryStrToInt64(S, V))
    RaiseInvalidInteger(S);
  return V;
}

int StrToIntDef(const QString &S, int ADefault) {
  int V;
  return TryStrToInt(S, V) ? V : ADefault;
}

qint64 StrToInt64Def(const QString &S, qint64 ADefault) {
  qint64 V;
  return TryStrToInt64(S, V) ? V : ADefault;
}

// The numeric form writes -1 for true, as Delphi does; TryStrToBool reads it back, since it takes
// any number other than zero as true.
QString BoolToStr(bool AValue, bool AUseBoolStrs) {
  if (AUseBoolStrs)
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
  return AValue ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TryStrToBool(const QString &S, bool &AValue) {
  QString T = Trim(S);
  if (SameText(T, QStringLiteral("True"))) {
    AValue = true;
    return true;
  }
  if (SameText(T, QStringLiteral("False"))) {
    AValue = false;
    return true;
  }
  double D;
  // The number is tried with the current decimal separator first and then with a point, so under
  // the Turkish settings both "0,5" and "0.5" are read, and both mean true.
  if (TryStrToFloat(T, D) || TryStrToFloat(T, D, InvariantFormatSettings())) {
    AValue = D != 0.0;
    return true;
  }
  return false;
}

bool StrToBool(const QString &S) {
  bool B;
  if (!TryStrToBool(S, B))
    ConvertError(TConvertKind::Boolean, S);
  return B;
}

bool StrToBoolDef(const QString &S, bool ADefault) {
  bool B;
  return TryStrToBool(S, B) ? B : ADefault;
}

// ===========================================================================
// Floating-point text

namespace {
// A value as decimal digits: Value = 0.D1D2D3... x 10^Exponent. Digits has no
// trailing zeros; zero has no digits.
struct TFloatDigits {
  bool Negative = false;
  QString Digits;
  // Counts the places from the decimal point to the front of Digits. 1234.5 is held as "12345"
  // with 4, and 0.05 as "5" with -1, that is 0.5 x 10^-1.
  int Exponent = 0;
  bool IsZero() const { return Digits.isEmpty(); }
};

TFloatDigits ToDigits(double AValue, int APrecision) {
  TFloatDigits R;
  // Negative zero gets no sign, so it is written like plain zero.
  R.Negative = std::signbit(AValue) && AValue != 0.0;
  double A = std::fabs(AValue);
  if (A == 0.0)
    return R;
  if (APrecision < 1)
    APrecision = 1;
  // Seventeen significant digits are enough to identify any double; more would add nothing.
  if (APrecision > 17)
    APrecision = 17;
  char Buf[64];
  // Lets the C library produce the significant digits in one fixed shape. 1234.5 at 15 digits
  // arrives as 1.23450000000000e+03, which becomes "12345" once the zeros are cut.
  std::snprintf(Buf, sizeof Buf, "%.*e", APrecision - 1, A);
  // "d.ddde+XX"
  QString Digits;
  // Only the digits are collected, so it does not matter which decimal separator the process
  // locale made snprintf write.
  const char *P = Buf;
  for (; *P && *P != 'e'; ++P)
    if (*P >= '0' && *P <= '9')
      Digits += QChar(*P);
  int Exp = 0;
  if (*P == 'e')
    Exp = std::atoi(P + 1);
  while (!Digits.isEmpty() && Digits.endsWith(u'0'))
    Digits.chop(1);
  R.Digits = Digits;
  // printf puts one digit before the point, this form puts none, hence one more: e+03 becomes 4.
  R.Exponent = Exp + 1;
  if (R.Digits.isEmpty())
    R.Exponent = 0;
  return R;
}

// Keeps ADecimals digits after the decimal point, the rest rounded half away
// from zero.
void RoundToDecimals(TFloatDigits &D, int ADecimals) {
  // Zero has no digits and stays as it is. For other values the decimal digits decide: 1.005
  // arrives as "1005" and rounds to 1.01 at two decimals, although the double itself lies slightly
  // below 1.005.
  if (D.IsZero())
    return;
  // Keep is how many leading digits survive. For 1.005 at two decimals it is 1 + 2 = 3, and the
  // fourth digit, 5, decides the rounding.
  int Keep = D.Exponent + ADecimals;
  if (Keep >= D.Digits.size())
    return;
  // The value lies more than one place below the last one kept, so it rounds to zero: 0.004 at one
  // decimal gives Keep = -2 + 1 = -1. At Keep = 0 the first digit still decides, and 0.06 at one
  // decimal becomes 0.1.
  if (Keep < 0) {
    D.Digits.clear();
    D.Exponent = 0;
    return;
  }
  bool Up = D.Digits[Keep].unicode() >= u'5';
  QString K = D.Digits.left(Keep);
  if (Up) {
    int I = Keep - 1;
    while (I >= 0 && K[I] == u'9') {
      K[I] = u'0';
      --I;
    }
    // Either every kept digit was a 9 or none was kept. A new leading 1 appears and the point
    // moves along: 9.99 at one decimal turns "99" into "100" with exponent 2, which is 10.
    if (I < 0) {
      K.prepend(u'1');
      D.Exponent += 1;
    } else {
      K[I] = QChar(K[I].unicode() + 1);
    }
  }
  // Restores the rule that Digits has no trailing zeros, on which IsZero depends.
  while (!K.isEmpty() && K.endsWith(u'0'))
    K.chop(1);
  D.Digits = K;
  if (K.isEmpty())
    D.Exponent = 0;
}

// Keeps ASignificant digits, rounding half away from zero.
void RoundToSignificant(TFloatDigits &D, int ASignificant) {
  // The exponent cancels out in RoundToDecimals, which then keeps exactly ASignificant digits.
  if (!D.IsZero())
    RoundToDecimals(D, ASignificant - D.Exponent);
}

// Gives the digits before the point, with zeros put back that Digits does not store: "12" with
// exponent 4 gives "1200". Below 1 the result is empty, and the caller decides whether a "0" is
// shown.
QString IntegerDigits(const TFloatDigits &D) {
  if (D.Exponent <= 0)
    return QString();
  QString R = D.Digits.left(D.Exponent);
  if (R.size() < D.Exponent)
    R += QString(D.Exponent - R.size(), u'0');
  return R;
}

// The fraction digits, exactly ADecimals of them (padded with zeros).
QString FractionDigits(const TFloatDigits &D, int ADecimals) {
  // The digits are padded or cut here, never rounded, so D must have gone through rounding to
  // ADecimals first. A negative exponent stands for zeros behind the point: 0.05 gives "0" and
  // then "5".
  QString R;
  if (D.Exponent < 0)
    R = QString(-D.Exponent, u'0') + D.Digits;
  else
    R = D.Digits.mid(D.Exponent);
  if (R.size() < ADecimals)
    R += QString(ADecimals - R.size(), u'0');
  return R.left(ADecimals);
}

QString GroupThousands(const QString &AInt, QChar ASep) {
  // A null separator switches the grouping off.
  if (ASep.isNull())
    return AInt;
  QString R;
  const qsizetype N = AInt.size();
  for (qsizetype I = 0; I < N; ++I) {
    R += AInt[I];
    qsizetype Left = N - 1 - I;
    // Counts from the right: in 1234567 the digit 1 has 6 behind it and 4 has 3, so both are
    // followed by a separator. The last digit has none behind it and gets none.
    if (Left > 0 && Left % 3 == 0)
      R += ASep;
  }
  return R;
}

QString SpecialValue(double AValue) {
  if (std::isnan(AValue))
    return QStringLiteral("NAN");
  return AValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Writes the exponent with at least AMinDigits digits. A minus sign is written whenever it is
// negative, a plus only when asked for; so 20 gives "20" or, with 3 digits and a sign, "+020".
QString ExponentText(int AExp, int AMinDigits, bool AAlwaysSign) {
  QString R = QString::number(std::abs(AExp));
  if (R.size() < AMinDigits)
    R.prepend(QString(AMinDigits - R.size(), u'0'));
  if (AExp < 0)
    R.prepend(u'-');
  else if (AAlwaysSign)
    R.prepend(u'+');
  return R;
}

// Scientific form "d.dddE+nnn" with APrecision digits (padded with zeros when
// APad, else without trailing zeros).
QString ScientificText(const TFloatDigits &D, int APrecision, int AExpDigits, bool APad,
                       bool AAlwaysSign, const TFormatSettings &F) {
  QString Digits = D.IsZero() ? QStringLiteral("0") : D.Digits;
  if (APad && Digits.size() < APrecision)
    Digits += QString(APrecision - Digits.size(), u'0');
  // The scientific form has one digit before the point while TFloatDigits has none, hence one
  // less. With the Turkish settings and 15 padded digits, 1234.5 becomes 1,23450000000000E+003.
  int Exp = D.IsZero() ? 0 : D.Exponent - 1;
  QString R;
  if (D.Negative && !D.IsZero())
    R += u'-';
  R += Digits[0];
  if (Digits.size() > 1) {
    R += F.DecimalSeparator;
    R += QStringView(Digits).mid(1);
  }
  R += u'E';
  R += ExponentText(Exp, AExpDigits, AAlwaysSign);
  return R;
}

// Lays out the magnitude only; the caller adds the sign. D must already be rounded to ADecimals,
// because the fraction is cut and not rounded here.
QString FixedText(const TFloatDigits &D, int ADecimals, bool AThousands, const TFormatSettings &F) {
  QString Int = IntegerDigits(D);
  if (Int.isEmpty())
    Int = QStringLiteral("0");
  if (AThousands)
    Int = GroupThousands(Int, F.ThousandSeparator);
  QString R = Int;
  if (ADecimals > 0) {
    R += F.DecimalSeparator;
    R += FractionDigits(D, ADecimals);
  }
  return R;
}

// Places the symbol and the sign around an amount that comes without a sign. With the Turkish
// settings (3 and 8) the results look like "1.234,50 TL" and "-1.234,50 TL". A format number
// outside the listed ones takes the default branch of its switch.
QString CurrencyText(const QString &AAmount, bool ANegative, const TFormatSettings &F) {
  const QString &C = F.CurrencyString;
  const QString &N = AAmount;
  if (!ANegative) {
    switch (F.CurrencyFormat) {
    case 0: return C + N;
    case 1: return N + C;
    case 2: return C + u' ' + N;
    default: return N + u' ' + C;
    }
  }
  switch (F.NegCurrFormat) {
  case 0: return u'(' + C + N + u')';
  case 1: return u'-' + C + N;
  case 2: return C + u'-' + N;
  case 3: return C + N + u'-';
  case 4: return u'(' + N + C + u')';
  case 5: return u'-' + N + C;
  case 6: return N + u'-' + C;
  case 7: return N + C + u'-';
  case 8: return u'-' + N + u' ' + C;
  case 9: return u'-' + C + u' ' + N;
  case 10: return N + u' ' + C + u'-';
  case 11: return C + u' ' + N + u'-';
  case 12: return C + u' ' + u'-' + N;
  case 13: return N + u'-' + u' ' + C;
  case 14: return u'(' + C + u' ' + N + u')';
  default: return u'(' + N + u' ' + C + u')';
  }
}

// The shared text conversion. AFixedLimit is the largest exponent the fixed
// forms write without switching to the scientific form.
QString FloatToText(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                    const TFormatSettings &F, int AFixedLimit) {
  if (!std::isfinite(AValue))
    return SpecialValue(AValue);
  if (APrecision < 1)
    APrecision = 1;
  // The fixed forms stop at 15 digits, since the 16th and 17th can show the binary remainder: 0.1
  // at 17 digits is 0.10000000000000001. The general and exponent forms may ask for those digits.
  if (APrecision > 15 && AFormat != ffGeneral && AFormat != ffExponent)
    APrecision = 15;
  if (APrecision > 17)
    APrecision = 17;
  TFloatDigits D = ToDigits(AValue, APrecision);
  switch (AFormat) {
  case ffExponent:
    return ScientificText(D, APrecision, qBound(0, ADigits, 4), true, true, F);
  case ffGeneral: {
    if (D.IsZero())
      return QStringLiteral("0");
    // Chooses between plain and scientific writing by size. At 15 digits, 123456789012345 has
    // exponent 15 and stays plain, while 1E15 has 16 and does not. At the small end 0.0001 has
    // exponent -3 and stays plain, and 0.00001 is written as 1E-5.
    if (D.Exponent > APrecision || D.Exponent < -3)
      return ScientificText(D, APrecision, qBound(0, ADigits, 4), false, false, F);
    QString Int = IntegerDigits(D);
    if (Int.isEmpty())
      Int = QStringLiteral("0");
    // Takes every remaining digit without padding, so the general form has no trailing zeros and
    // no point behind a whole number.
    QString Fr = D.Exponent < 0 ? QString(-D.Exponent, u'0') + D.Digits : D.Digits.mid(D.Exponent);
    QString R = D.Negative ? QStringLiteral("-") : QString();
    R += Int;
    if (!Fr.isEmpty()) {
      R += F.DecimalSeparator;
      R += Fr;
    }
    return R;
  }
  case ffFixed:
  case ffNumber:
  case ffCurrency: {
    if (ADigits < 0)
      ADigits = 0;
    if (ADigits > 18)
      ADigits = 18;
    // The size is tested before rounding. Above the limit the stored digits could not fill the
    // places truthfully, so the scientific form is used.
    if (D.Exponent > AFixedLimit)
      return ScientificText(D, APrecision, 0, false, false, F);
    RoundToDecimals(D, ADigits);
    QString Amount = FixedText(D, ADigits, AFormat != ffFixed, F);
    // A value that rounds to zero carries no sign.
    bool Neg = D.Negative && !D.IsZero();
    if (AFormat == ffCurrency)
      return CurrencyText(Amount, Neg, F);
    return Neg ? u'-' + Amount : Amount;
  }
  }
  return QString();
}
} // namespace

QString FloatToStr(double AValue) { return FloatToStr(AValue, GlobalFormatSettings()); }
QString FloatToStr(double AValue, const TFormatSettings &AFormatSettings) {
  // Fifteen digits hide the noise of binary arithmetic: 0.1 + 0.2 is written as 0,3 with the
  // Turkish settings. Such text does not always read back as the identical double.
  return FloatToText(AValue, ffGeneral, 15, 0, AFormatSettings, 15);
}

QString FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits) {
  return FloatToStrF(AValue, AFormat, APrecision, ADigits, GlobalFormatSettings());
}
QString FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                    const TFormatSettings &AFormatSettings) {
  // The precision is also the largest number of integer digits. With ffFixed and precision 3,
  // 1234.5 has exponent 4 and comes out as 1,23E3 with the Turkish settings.
  return FloatToText(AValue, AFormat, APrecision, ADigits, AFormatSettings, qBound(1, APrecision, 15));
}

namespace {
double RoundCurrency(double AValue) {
  // Currency values hold four decimals, rounded half away from zero.
  return SimpleRoundTo(AValue, -4);
}

// One section of a FormatFloat pattern, tokenised.
struct TFmtToken {
  enum TKind { Literal, Digit0, DigitHash, Point, Exponent } Kind;
  QString Text;     // literal text; "E+"/"E-"/"e+"/"e-" for the exponent
  int ExpDigits = 0; // zeros after the exponent marker
};

// Collects what ApplySection must know about a section before it writes the first character.
// "#,##0.0#" gives Thousands, 4 integer placeholders, 1 integer zero, 2 decimal placeholders and
// at least 1 decimal digit.
struct TFmtSection {
  QList<TFmtToken> Tokens;
  bool Thousands = false;
  int IntPlaceholders = 0;
  int IntZeros = 0; // placeholders from the first integer "0" to the point
  int DecPlaceholders = 0;
  int DecMinDigits = 0; // position of the last "0" after the point
  bool HasExponent = false;
  bool HasDigits = false;
};

// Splits a pattern at semicolons outside quotes. The quotes stay in the parts because ParseSection
// reads them again. The result always has at least one entry, which FormatFloatImpl counts on when
// it takes entry 0.
QStringList SplitSections(const QString &AFormat) {
  QStringList R;
  QString Cur;
  QChar Quote;
  for (QChar C : AFormat) {
    if (!Quote.isNull()) {
      Cur += C;
      if (C == Quote)
        Quote = QChar();
      continue;
    }
    if (C == u'"' || C == u'\'') {
      Quote = C;
      Cur += C;
    } else if (C == u';') {
      R << Cur;
      Cur.clear();
    } else {
      Cur += C;
    }
  }
  R << Cur;
  return R;
}

TFmtSection ParseSection(const QString &S) {
  TFmtSection R;
  bool AfterPoint = false;
  bool SeenIntZero = false;
  int DecIndex = 0;
  for (qsizetype I = 0; I < S.size(); ++I) {
    QChar C = S[I];
    if (C == u'"' || C == u'\'') {
      qsizetype J = S.indexOf(C, I + 1);
      // An unclosed quote makes the rest of the section literal text.
      if (J < 0)
        J = S.size();
      R.Tokens.append({TFmtToken::Literal, S.mid(I + 1, J - I - 1)});
      I = J;
      continue;
    }
    // The letter starts an exponent only when a sign follows and only once per section; otherwise
    // it is an ordinary character of the text.
    if ((C == u'E' || C == u'e') && I + 1 < S.size() && (S[I + 1] == u'+' || S[I + 1] == u'-') &&
        !R.HasExponent) {
      TFmtToken T{TFmtToken::Exponent, S.mid(I, 2)};
      I += 2;
      while (I < S.size() && S[I] == u'0' && T.ExpDigits < 4) {
        ++T.ExpDigits;
        ++I;
      }
      // Zeros beyond the fourth are swallowed, so they neither widen the exponent nor appear as
      // digits.
      while (I < S.size() && S[I] == u'0')
        ++I;
      // The loop's own increment follows, so the index goes back to the last character used.
      --I;
      R.Tokens.append(T);
      R.HasExponent = true;
      continue;
    }
    switch (C.unicode()) {
    case u'0':
    case u'#': {
      R.HasDigits = true;
      bool Zero = C == u'0';
      R.Tokens.append({Zero ? TFmtToken::Digit0 : TFmtToken::DigitHash, QString()});
      if (R.HasExponent)
        break; // digits after an exponent are literal zeros of the exponent
      if (AfterPoint) {
        ++DecIndex;
        ++R.DecPlaceholders;
        if (Zero)
          R.DecMinDigits = DecIndex;
      } else {
        ++R.IntPlaceholders;
        if (Zero)
          SeenIntZero = true;
        // From the first "0" on, each integer placeholder demands a digit, also a later "#": "0##"
        // counts 3, and 5 is written as 005.
        if (SeenIntZero)
          ++R.IntZeros;
      }
      break;
    }
    case u'.':
      if (!AfterPoint && !R.HasExponent) {
        AfterPoint = true;
        R.Tokens.append({TFmtToken::Point, QString()});
      } else {
        R.Tokens.append({TFmtToken::Literal, QString()}); // later points are dropped
      }
      break;
    case u',':
      // One comma anywhere in the section turns grouping on for the whole integer part; its place
      // in the pattern does not matter.
      R.Thousands = true;
      break;
    default:
      R.Tokens.append({TFmtToken::Literal, QString(C)});
    }
  }
  return R;
}

// Writes the value (its magnitude) into the section's placeholders.
QString ApplySection(const TFmtSection &Sec, const TFloatDigits &AValue, const TFormatSettings &F) {
  // Works on a copy without sign: the sign comes from FormatFloatImpl or from the literals of the
  // negative section. The value is rounded to the section's places first, then the tokens are
  // walked once and digits are dealt out to the placeholders.
  TFloatDigits D = AValue;
  D.Negative = false;
  int Exp10 = 0;
  if (Sec.HasExponent) {
    // Scientific: as many integer digits as the section has integer placeholders.
    int IntDigits = qMax(1, Sec.IntPlaceholders);
    RoundToSignificant(D, qMin(15, IntDigits + Sec.DecPlaceholders));
    if (!D.IsZero()) {
      // Moves the point so that the integer placeholders are filled and puts the rest into the
      // exponent. For "0.00E+00", 1234.5 is cut to "123" with exponent 4, so Exp10 is 3 and the
      // text is 1,23E+03 with the Turkish settings.
      Exp10 = D.Exponent - IntDigits;
      D.Exponent = IntDigits;
    }
  } else {
    RoundToDecimals(D, Sec.DecPlaceholders);
  }
  QString Int = IntegerDigits(D);
  if (Int.size() < Sec.IntZeros)
    Int.prepend(QString(Sec.IntZeros - Int.size(), u'0'));
  QString Frac = FractionDigits(D, Sec.DecPlaceholders);
  // Optional places lose their trailing zeros down to the last "0" of the pattern: 1.5 with
  // "0.00##" keeps "50".
  while (Frac.size() > Sec.DecMinDigits && Frac.endsWith(u'0'))
    Frac.chop(1);

  QString R;
  const int N = static_cast<int>(Int.size());
  // May be negative: 5 in "##0" gives -2, and the first two placeholders write nothing.
  const int Extra = N - Sec.IntPlaceholders; // digits beyond the placeholders
  int IntIndex = 0, DecIndex = 0;
  bool AfterPoint = false, AfterExp = false;
  // Separators are set by how many digits remain, not by the placeholder, so literals between
  // placeholders do not disturb the grouping.
  auto EmitIntDigit = [&](int AIndex) {
    R += Int[AIndex];
    int Left = N - 1 - AIndex;
    if (Sec.Thousands && Left > 0 && Left % 3 == 0)
      R += F.ThousandSeparator;
  };
  for (const TFmtToken &T : Sec.Tokens) {
    switch (T.Kind) {
    case TFmtToken::Literal:
      R += T.Text;
      break;
    case TFmtToken::Digit0:
    case TFmtToken::DigitHash:
      if (AfterExp)
        break;
      if (!AfterPoint) {
        // Digits for which the pattern has no place are written before the first placeholder's own
        // digit, so a number is never cut on the left. In "#,##0", 1234567 has 7 digits for 4
        // places; the first placeholder writes 123 and then 4.
        if (IntIndex == 0)
          for (int I = 0; I < Extra; ++I)
            EmitIntDigit(I);
        int Idx = Extra + IntIndex;
        if (Idx >= 0)
          EmitIntDigit(Idx);
        ++IntIndex;
      } else {
        if (DecIndex < Frac.size())
          R += Frac[DecIndex];
        ++DecIndex;
      }
      break;
    case TFmtToken::Point:
      // A pattern such as ".00" has no integer placeholder, so the integer digits are written at
      // the point: 12.5 gives 12,50.
      if (Sec.IntPlaceholders == 0)
        for (int I = 0; I < N; ++I)
          EmitIntDigit(I);
      AfterPoint = true;
      // The separator appears only with a fraction behind it: 3 in "#.##" gives just "3".
      if (!Frac.isEmpty())
        R += F.DecimalSeparator;
      break;
    case TFmtToken::Exponent: {
      if (!AfterPoint && Sec.IntPlaceholders == 0)
        for (int I = 0; I < N; ++I)
          EmitIntDigit(I);
      AfterPoint = true;
      AfterExp = true;
      R += T.Text[0];
      bool AlwaysSign = T.Text[1] == u'+';
      R += ExponentText(Exp10, T.ExpDigits, AlwaysSign);
      break;
    }
    }
  }
  // A section of plain text, for instance a word for zero, shows no digits of the value.
  if (Sec.IntPlaceholders == 0 && !AfterPoint && Sec.HasDigits == false)
    return R; // literal-only section
  if (Sec.IntPlaceholders == 0 && !AfterPoint && N > 0) {
    // No point and no integer placeholder: the integer digits lead.
    QString Lead;
    for (int I = 0; I < N; ++I)
      Lead += Int[I];
    R.prepend(Lead);
  }
  return R;
}

// Picks one of up to three sections, for positive, negative and zero values, and applies it to the
// digits. An empty pattern means the general form, and values that are not finite ignore the
// pattern. Empty second and third sections count as absent.
QString FormatFloatImpl(const QString &AFormat, double AValue, const TFormatSettings &F) {
  if (!std::isfinite(AValue))
    return SpecialValue(AValue);
  if (AFormat.isEmpty())
    return FloatToStr(AValue, F);
  QStringList Sections = SplitSections(AFormat);
  if (Sections.size() > 3)
    Sections = Sections.mid(0, 3);
  TFloatDigits Digits = ToDigits(AValue, 15);
  const bool Negative = Digits.Negative;
  int Index = 0;
  if (Negative && Sections.size() > 1 && !Sections[1].isEmpty())
    Index = 1;
  TFmtSection Sec = ParseSection(Sections[Index]);
  // Which section applies depends on the value as the section rounds it.
  TFloatDigits Rounded = Digits;
  if (Sec.HasExponent)
    RoundToSignificant(Rounded, qMin(15, qMax(1, Sec.IntPlaceholders) + Sec.DecPlaceholders));
  else
    RoundToDecimals(Rounded, Sec.DecPlaceholders);
  // The third section applies to whatever the chosen section would show as zero: 0.001 in
  // "0.00;(0.00);-" gives "-".
  if (Rounded.IsZero()) {
    if (Sections.size() > 2 && !Sections[2].isEmpty())
      return ApplySection(ParseSection(Sections[2]), TFloatDigits(), F);
    if (Index == 1) // a negative value that rounds to zero takes the positive section
      return ApplySection(ParseSection(Sections[0]), TFloatDigits(), F);
    return ApplySection(Sec, TFloatDigits(), F);
  }
  QString R = ApplySection(Sec, Digits, F);
  // Only the first section gets a minus sign added. The second must bring its own mark: -5 gives
  // -5,00 with "0.00" but (5,00) with "0.00;(0.00)".
  if (Negative && Index == 0)
    R.prepend(u'-');
  return R;
}
} // namespace

QString FormatFloat(const QString &AFormat, double AValue) {
  return FormatFloatImpl(AFormat, AValue, GlobalFormatSettings());
}
QString FormatFloat(const QString &AFormat, double AValue, const TFormatSettings &AFormatSettings) {
  return FormatFloatImpl(AFormat, AValue, AFormatSettings);
}
// Rounds to the currency's four decimals before the pattern rounds to its own places, so a value
// can be rounded twice.
QString FormatCurr(const QString &AFormat, double AValue) {
  return FormatFloatImpl(AFormat, RoundCurrency(AValue), GlobalFormatSettings());
}
QString FormatCurr(const QString &AFormat, double AValue, const TFormatSettings &AFormatSettings) {
  return FormatFloatImpl(AFormat, RoundCurrency(AValue), AFormatSettings);
}
QString CurrToStr(double AValue) { return CurrToStr(AValue, GlobalFormatSettings()); }
QString CurrToStr(double AValue, const TFormatSettings &AFormatSettings) {
  return FloatToText(RoundCurrency(AValue), ffGeneral, 15, 0, AFormatSettings, 15);
}

namespace {
// Checks the text by hand and copies it into a plain byte form with "." as decimal point, which
// strtod then reads. Thousands separators are refused: "1.234,5" fails with the Turkish settings.
// Blanks around the number are allowed, and AValue is written only on success.
bool ParseFloat(const QString &S, QChar ADecimal, double &AValue) {
  QString T = Trim(S);
  if (T.isEmpty())
    return false;
  QByteArray B;
  B.reserve(T.size());
  qsizetype I = 0, N = T.size();
  if (T[I] == u'+' || T[I] == u'-')
    B += static_cast<char>(T[I++].unicode());
  int Digits = 0;
  while (I < N && T[I].isDigit() && T[I].unicode() < 128) {
    B += static_cast<char>(T[I++].unicode());
    ++Digits;
  }
  if (I < N && T[I] == ADecimal) {
    B += '.';
    ++I;
    while (I < N && T[I].unicode() >= u'0' && T[I].unicode() <= u'9') {
      B += static_cast<char>(T[I++].unicode());
      ++Digits;
    }
  }
  // One digit on either side of the point is enough, so ",5" and "5," pass and a lone separator
  // does not.
  if (Digits == 0)
    return false;
  if (I < N && (T[I] == u'e' || T[I] == u'E')) {
    B += 'e';
    ++I;
    if (I < N && (T[I] == u'+' || T[I] == u'-'))
      B += static_cast<char>(T[I++].unicode());
    int ExpDigits = 0;
    while (I < N && T[I].unicode() >= u'0' && T[I].unicode() <= u'9') {
      B += static_cast<char>(T[I++].unicode());
      ++ExpDigits;
    }
    if (ExpDigits == 0)
      return false;
  }
  // Every character must have been used; "12 TL" stops here.
  if (I != N)
    return false;
  // Read in the C locale: the application takes the system's locale, and a
  // Turkish one would stop strtod at the decimal point.
  static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  char *End = nullptr;
  double V = strtod_l(B.constData(), &End, CLocale);
  // Text such as 1e999 overflows to infinity and is refused as if it were not a number.
  if (End != B.constData() + B.size() || !std::isfinite(V))
    return false;
  AValue = V;
  return true;
}

[[noreturn]] void RaiseInvalidFloat(const QString &S) {
  ConvertError(TConvertKind::Float, S);
}
} // namespace

bool TryStrToFloat(const QString &S, double &AValue) {
  return ParseFloat(S, GlobalFormatSettings().DecimalSeparator, AValue);
}
bool TryStrToFloat(const QString &S, double &AValue, const TFormatSettings &AFormatSettings) {
  return ParseFloat(S, AFormatSettings.DecimalSeparator, AValue);
}
double StrToFloat(const QString &S) { return StrToFloat(S, GlobalFormatSettings()); }
double StrToFloat(const QString &S, const TFormatSettings &AFormatSettings) {
  double V;
  if (!TryStrToFloat(S, V, AFormatSettings))
    RaiseInvalidFloat(S);
  return V;
}
double StrToFloatDef(const QString &S, double ADefault) {
  return StrToFloatDef(S, ADefault, GlobalFormatSettings());
}
double StrToFloatDef(const QString &S, double ADefault, const TFormatSettings &AFormatSettings) {
  double V;
  return TryStrToFloat(S, V, AFormatSettings) ? V : ADefault;
}
double StrToCurr(const QString &S) { return StrToCurr(S, GlobalFormatSettings()); }
double StrToCurr(const QString &S, const TFormatSettings &AFormatSettings) {
  // The amount is rounded to four decimals on the way in: "1,23456" is returned as 1.2346.
  return RoundCurrency(StrToFloat(S, AFormatSettings));
}
double StrToCurrDef(const QString &S, double ADefault) {
  return StrToCurrDef(S, ADefault, GlobalFormatSettings());
}
double StrToCurrDef(const QString &S, double ADefault, const TFormatSettings &AFormatSettings) {
  double V;
  return TryStrToCurr(S, V, AFormatSettings) ? V : ADefault;
}
bool TryStrToCurr(const QString &S, double &AValue) {
  return TryStrToCurr(S, AValue, GlobalFormatSettings());
}
bool TryStrToCurr(const QString &S, double &AValue, const TFormatSettings &AFormatSettings) {
  double V;
  if (!TryStrToFloat(S, V, AFormatSettings))
    return false;
  AValue = RoundCurrency(V);
  return true;
}

// ===========================================================================
// Format

namespace {
[[noreturn]] void RaiseFormatError(const QString &AFormat) {
  throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(AFormat));
}

// Lists the accepted types explicitly. A bool or a floating-point value is refused for %d,
// although QVariant could convert it.
bool IsIntegerArg(const QVariant &V) {
  switch (V.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::SChar:
  case QMetaType::UChar:
    return true;
  default:
    return false;
  }
}

bool IsFloatArg(const QVariant &V) {
  return V.typeId() == QMetaType::Double || V.typeId() == QMetaType::Float;
}

// A null pointer counts as a text and prints as empty, while numbers are refused for %s instead of
// being converted silently.
bool IsStringArg(const QVariant &V) {
  switch (V.typeId()) {
  case QMetaType::QString:
  case QMetaType::QChar:
  case QMetaType::QByteArray:
  case QMetaType::Nullptr:
    return true;
  default:
    return false;
  }
}

QString StringArg(const QVariant &V) {
  if (V.typeId() == QMetaType::QByteArray)
    return QString::fromUtf8(V.toByteArray());
  if (V.typeId() == QMetaType::Nullptr)
    return QString();
  return V.toString();
}
} // namespace

QString FormatList(const QString &AFormat, const QVariantList &AArgs) {
  return FormatList(AFormat, AArgs, GlobalFormatSettings());
}

// Walks the pattern once and replaces each %[index:][-][width][.precision]type by an argument.
// Whatever does not fit, such as a wrong type, an unknown letter, an unfinished specifier or an
// absent argument, raises EConvertError and no partial text is returned.
QString FormatList(const QString &AFormat, const QVariantList &AArgs, const TFormatSettings &F) {
  QString R;
  int ArgIndex = 0;
  const qsizetype N = AFormat.size();
  auto NextArg = [&](const QString &ASpec) -> const QVariant & {
    if (ArgIndex < 0 || ArgIndex >= AArgs.size())
      throw EConvertError(QStringLiteral("No argument for format '%1'").arg(ASpec));
    // The index moves on with each argument read, including those taken for "*", so a "*" for the
    // width must stand before the value in the list.
    return AArgs[ArgIndex++];
  };
  for (qsizetype I = 0; I < N; ++I) {
    QChar C = AFormat[I];
    if (C != u'%') {
      R += C;
      continue;
    }
    const qsizetype Start = I;
    ++I;
    if (I >= N)
      RaiseFormatError(AFormat.mid(Start));
    if (AFormat[I] == u'%') {
      R += u'%';
      continue;
    }
    auto SpecText = [&]() { return AFormat.mid(Start, I - Start + 1); };
    // Reads a number or "*" (taken from the arguments); -1 when absent.
    auto ReadNumber = [&]() -> int {
      if (I < N && AFormat[I] == u'*') {
        ++I;
        const QVariant &A = NextArg(SpecText());
        if (!IsIntegerArg(A))
          RaiseFormatError(SpecText());
        return A.toInt();
      }
      if (I >= N || !AFormat[I].isDigit())
        return -1;
      int V = 0;
      while (I < N && AFormat[I].unicode() >= u'0' && AFormat[I].unicode() <= u'9') {
        // The bound of 100000 stops the number long before it could overflow an int, and keeps a
        // mistyped width from asking for huge texts.
        V = V * 10 + (AFormat[I].unicode() - u'0');
        if (V > 100000)
          RaiseFormatError(SpecText());
        ++I;
      }
      return V;
    };
    // A number right after % may be an argument index or a width; only the ":" behind it tells. In
    // "%1:5d" the 1 selects the second argument and 5 is then read as the width.
    int First = ReadNumber();
    if (I < N && AFormat[I] == u':') {
      if (First < 0)
        First = 0;
      // Later specifiers continue from the selected argument; they do not return to the former
      // place.
      ArgIndex = First;
      ++I;
      First = -1;
    }
    bool LeftAlign = false;
    if (First < 0 && I < N && AFormat[I] == u'-') {
      LeftAlign = true;
      ++I;
    }
    // A number already read and not followed by ":" was the width; only without one is another
    // number looked for.
    int Width = First >= 0 ? First : ReadNumber();
    int Prec = -1;
    if (I < N && AFormat[I] == u'.') {
      ++I;
      Prec = ReadNumber();
      if (Prec < 0)
        Prec = 0;
    }
    if (I >= N)
      RaiseFormatError(AFormat.mid(Start));
    // The letter's case does not matter: %X and %x both write capital hexadecimal digits.
    const QChar Type = AFormat[I].toLower();
    const QString Spec = SpecText();
    QString Text;
    switch (Type.unicode()) {
    case u'd':
    case u'u': {
      const QVariant &A = NextArg(Spec);
      if (!IsIntegerArg(A))
        RaiseFormatError(Spec);
      bool Neg = false;
      QString Digits;
      if (Type == u'u') {
        // An int is taken as its 32-bit pattern, so -1 prints as 4294967295 and not as a 64-bit
        // number.
        quint64 U = A.typeId() == QMetaType::Int ? static_cast<quint32>(A.toInt()) : A.toULongLong();
        Digits = QString::number(U);
      } else if (A.typeId() == QMetaType::ULongLong || A.typeId() == QMetaType::ULong) {
        Digits = QString::number(A.toULongLong());
      } else {
        qint64 V = A.toLongLong();
        Neg = V < 0;
        // The magnitude is formed unsigned, since negating the smallest 64-bit value would
        // overflow.
        Digits = V < 0 ? QString::number(0 - static_cast<quint64>(V)) : QString::number(V);
      }
      // Precision is a minimum of digits and does not count the sign: "%.3d" with -5 gives -005.
      if (Prec > Digits.size())
        Digits.prepend(QString(Prec - Digits.size(), u'0'));
      Text = Neg ? u'-' + Digits : Digits;
      break;
    }
    case u'x': {
      const QVariant &A = NextArg(Spec);
      if (!IsIntegerArg(A))
        RaiseFormatError(Spec);
      // These types print in 32 bits, so -1 as an int gives FFFFFFFF; wider types use all 64 bits.
      quint64 U = (A.typeId() == QMetaType::Int || A.typeId() == QMetaType::UInt ||
                   A.typeId() == QMetaType::Short || A.typeId() == QMetaType::SChar)
                      ? static_cast<quint32>(A.toInt())
                      : A.toULongLong();
      Text = HexDigits(U, qMax(0, Prec));
      break;
    }
    case u'p': {
      const QVariant &A = NextArg(Spec);
      if (!IsIntegerArg(A))
        RaiseFormatError(Spec);
      Text = HexDigits(A.toULongLong(), 16);
      break;
    }
    case u'e':
    case u'f':
    case u'g':
    case u'n':
    case u'm': {
      const QVariant &A = NextArg(Spec);
      // Whole numbers are accepted where a floating-point value is expected.
      if (!IsFloatArg(A) && !IsIntegerArg(A))
        RaiseFormatError(Spec);
      double V = A.toDouble();
      switch (Type.unicode()) {
      case u'e':
        // For %e and %g the precision counts significant digits, for %f, %n and %m it counts
        // decimals, with 15 significant digits fixed.
        Text = FloatToText(V, ffExponent, Prec < 0 ? 15 : qBound(1, Prec, 17), 3, F, 15);
        break;
      case u'f':
        Text = FloatToText(V, ffFixed, 15, Prec < 0 ? 2 : Prec, F, 18);
        break;
      case u'g':
        Text = FloatToText(V, ffGeneral, Prec < 0 ? 15 : qBound(1, Prec, 17), 0, F, 15);
        break;
      case u'n':
        Text = FloatToText(V, ffNumber, 15, Prec < 0 ? 2 : Prec, F, 18);
        break;
      default:
        Text = FloatToText(V, ffCurrency, 15, Prec < 0 ? F.CurrencyDecimals : Prec, F, 18);
      }
      break;
    }
    case u's': {
      const QVariant &A = NextArg(Spec);
      if (!IsStringArg(A))
        RaiseFormatError(Spec);
      Text = StringArg(A);
      // The precision is an upper limit for texts: "%.3s" with "abcdef" gives "abc".
      if (Prec >= 0 && Text.size() > Prec)
        Text.truncate(Prec);
      break;
    }
    default:
      RaiseFormatError(Spec);
    }
    // The width only pads, a longer text is never cut. Padding goes in front unless the specifier
    // has "-".
    if (Width > Text.size()) {
      QString Pad(Width - Text.size(), u' ');
      Text = LeftAlign ? Text + Pad : Pad + Text;
    }
    R += Text;
  }
  return R;
}

// ===========================================================================
// Dates and times as text

namespace {
// Joins a day number and a time of day (the fraction counts forward from
// midnight also before the epoch).
TDateTime ComposeDateTime(TDateTime ADate, TDateTime ATime) {
  // Before day 0 the fraction is subtracted: day -2 at six in the morning (0.25) is -2.25, where
  // adding would give -1.75, a different day.
  return ADate >= 0 ? ADate + ATime : ADate - ATime;
}

QString Pad2(int V) { return V < 10 ? u'0' + QString::number(V) : QString::number(V); }

// Lets the hour branch look ahead, since the hour is written before the marker that decides
// between 12 and 24 hours. Only markers behind the hour are found.
bool FindAmPm(const QString &AFormat, qsizetype AFrom) {
  // Whether a 12-hour marker follows in the pattern (outside quoted text).
  QChar Quote;
  for (qsizetype I = AFrom; I < AFormat.size(); ++I) {
    QChar C = AFormat[I];
    if (!Quote.isNull()) {
      if (C == Quote)
        Quote = QChar();
      continue;
    }
    if (C == u'"' || C == u'\'') {
      Quote = C;
      continue;
    }
    if (C == u'a' || C == u'A') {
      QStringView Rest = QStringView(AFormat).mid(I);
      if (Rest.startsWith(u"am/pm", Qt::CaseInsensitive) || Rest.startsWith(u"a/p", Qt::CaseInsensitive) ||
          Rest.startsWith(u"ampm", Qt::CaseInsensitive))
        return true;
    }
  }
  return false;
}

// Copies the letter case of the pattern onto a marker text ("Am/Pm" -> "Pm").
QString MatchCase(QStringView APattern, const QString &AText) {
  QString R = AText;
  for (qsizetype I = 0; I < R.size() && I < APattern.size(); ++I)
    R[I] = APattern[I].isUpper() ? R[I].toUpper() : R[I].toLower();
  return R;
}

// Appends the value to R by walking the pattern letter by letter; runs of one letter choose the
// width or the name. Letters that stand for a whole format call this routine again with the
// pattern from the settings, which is why it appends instead of returning a text.
void AppendDateTime(QString &R, const QString &AFormat, TDateTime AValue, const TFormatSettings &F,
                    int ADepth) {
  // A format in the settings may itself contain "c", "t" or "ddddd" and so refer to itself; the
  // depth limit ends such a circle.
  if (ADepth > 3)
    return;
  int Year, Month, Day, Hour, Min, Sec, MSec;
  DecodeDate(AValue, Year, Month, Day);
  DecodeTime(AValue, Hour, Min, Sec, MSec);
  // Remembers the last pattern letter, not separators, so that the m in "hh:mm" still follows the
  // h and is read as minutes.
  QChar LastToken = u' ';
  const qsizetype N = AFormat.size();
  for (qsizetype I = 0; I < N;) {
    QChar C = AFormat[I];
    if (C == u'"' || C == u'\'') {
      qsizetype J = AFormat.indexOf(C, I + 1);
      if (J < 0)
        J = N;
      R += QStringView(AFormat).mid(I + 1, J - I - 1);
      I = J + 1;
      continue;
    }
    QChar Token = C.toUpper();
    if (C.unicode() >= 128)
      Token = C; // only ASCII letters are pattern letters
    auto RunLength = [&](QChar AUpper) {
      qsizetype J = I;
      while (J < N && AFormat[J].toUpper() == AUpper && AFormat[J].unicode() < 128)
        ++J;
      return static_cast<int>(J - I);
    };
    if (Token >= u'A' && Token <= u'Z') {
      // After an hour "m" means minutes, elsewhere the month. In "dd.mm hh:mm" the first is the
      // month and the second the minutes; "n" always means minutes.
      if (Token == u'M' && LastToken == u'H')
        Token = u'N';
      LastToken = Token;
    }
    switch (Token.unicode()) {
    case u'Y': {
      int Count = RunLength(C.toUpper());
      // One or two letters give a two-digit year, three or more the year with four digits.
      if (Count <= 2)
        R += Pad2(Year % 100);
      else
        R += QStringLiteral("%1").arg(Year, 4, 10, QChar(u'0'));
      I += Count;
      break;
    }
    case u'M':
    case u'N': {
      // The run is measured by the letter in the pattern, because Token may have been changed from
      // M to N.
      int Count = RunLength(C.toUpper());
      bool Minutes = Token == u'N';
      if (Minutes) {
        R += Count >= 2 ? Pad2(Min) : QString::number(Min);
      } else if (Count == 1) {
        R += QString::number(Month);
      } else if (Count == 2) {
        R += Pad2(Month);
      } else if (Count == 3) {
        R += F.ShortMonthNames[Month];
      } else {
        R += F.LongMonthNames[Month];
      }
      I += Count;
      break;
    }
    case u'D': {
      int Count = RunLength(u'D');
      // Qt counts Monday as 1 and Sunday as 7. Sunday becomes 7 % 7 + 1 = 1 and Saturday 6 + 1 =
      // 7, as the name arrays expect.
      int Dow = DateTimeToQDate(AValue).dayOfWeek() % 7 + 1; // 1 = Sunday
      switch (Count) {
      case 1: R += QString::number(Day); break;
      case 2: R += Pad2(Day); break;
      case 3: R += F.ShortDayNames[Dow]; break;
      case 4: R += F.LongDayNames[Dow]; break;
      case 5: AppendDateTime(R, F.ShortDateFormat, AValue, F, ADepth + 1); break;
      default: AppendDateTime(R, F.LongDateFormat, AValue, F, ADepth + 1); break;
      }
      I += Count;
      break;
    }
    case u'H': {
      int Count = RunLength(u'H');
      int H = Hour;
      // On a 12-hour clock hour 0 and hour 12 are both written as 12, and 13 as 1.
      if (FindAmPm(AFormat, I + Count)) {
        H = Hour % 12;
        if (H == 0)
          H = 12;
      }
      R += Count >= 2 ? Pad2(H) : QString::number(H);
      I += Count;
      break;
    }
    case u'S': {
      int Count = RunLength(u'S');
      R += Count >= 2 ? Pad2(Sec) : QString::number(Sec);
      I += Count;
      break;
    }
    case u'Z': {
      int Count = RunLength(u'Z');
      R += Count >= 3 ? QStringLiteral("%1").arg(MSec, 3, 10, QChar(u'0')) : QString::number(MSec);
      I += Count;
      break;
    }
    case u'T': {
      int Count = RunLength(u'T');
      AppendDateTime(R, Count == 1 ? F.ShortTimeFormat : F.LongTimeFormat, AValue, F, ADepth + 1);
      I += Count;
      break;
    }
    case u'C': {
      AppendDateTime(R, F.ShortDateFormat, AValue, F, ADepth + 1);
      // At exactly midnight only the date is written, so a plain date does not get a row of zeros.
      if (Hour != 0 || Min != 0 || Sec != 0 || MSec != 0) {
        R += u' ';
        AppendDateTime(R, F.LongTimeFormat, AValue, F, ADepth + 1);
      }
      I += 1;
      break;
    }
    case u'A': {
      QStringView Rest = QStringView(AFormat).mid(I);
      const bool Pm = Hour >= 12;
      if (Rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
        // Takes the half of the pattern that applies, so each half sets its own letter case:
        // "AM/pm" gives AM or pm.
        R += MatchCase(Rest.mid(Pm ? 3 : 0, 2), Pm ? QStringLiteral("pm") : QStringLiteral("am"));
        I += 5;
      } else if (Rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
        R += MatchCase(Rest.mid(Pm ? 2 : 0, 1), Pm ? QStringLiteral("p") : QStringLiteral("a"));
        I += 3;
      } else if (Rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
        // Only this marker uses the texts of the settings; the two above write fixed letters.
        R += Pm ? F.TimePMString : F.TimeAMString;
        I += 4;
      } else {
        R += C;
        I += 1;
      }
      break;
    }
    // "/" and ":" stand for the separators of the settings. To get the characters themselves they
    // must be quoted; a "." is copied as it is.
    case u'/':
      R += F.DateSeparator;
      ++I;
      break;
    case u':':
      R += F.TimeSeparator;
      ++I;
      break;
    default:
      R += C;
      ++I;
    }
  }
}
} // namespace

QString FormatDateTime(const QString &AFormat, TDateTime AValue) {
  return FormatDateTime(AFormat, AValue, GlobalFormatSettings());
}
QString FormatDateTime(const QString &AFormat, TDateTime AValue, const TFormatSettings &AFormatSettings) {
  QString R;
  AppendDateTime(R, AFormat.isEmpty() ? QStringLiteral("c") : AFormat, AValue, AFormatSettings, 0);
  return R;
}
QString DateToStr(TDateTime AValue) { return DateToStr(AValue, GlobalFormatSettings()); }
QString DateToStr(TDateTime AValue, const TFormatSettings &F) {
  // Five d's select the short date format of the settings.
  return FormatDateTime(QStringLiteral("ddddd"), AValue, F);
}
QString TimeToStr(TDateTime AValue) { return TimeToStr(AValue, GlobalFormatSettings()); }
QString TimeToStr(TDateTime AValue, const TFormatSettings &F) {
  return FormatDateTime(QStringLiteral("tt"), AValue, F);
}
QString DateTimeToStr(TDateTime AValue) { return DateTimeToStr(AValue, GlobalFormatSettings()); }
QString DateTimeToStr(TDateTime AValue, const TFormatSettings &F) {
  return FormatDateTime(QStringLiteral("c"), AValue, F);
}

namespace {
enum class TDateOrder { DMY, MDY, YMD };

// The first d, m or y in the short date format decides the order in which dates are read:
// "dd.mm.yyyy" gives day first, "yyyy-mm-dd" year first. A format without any of them counts as
// day first.
TDateOrder DateOrderOf(const QString &AShortDateFormat) {
  for (QChar C : AShortDateFormat) {
    switch (C.toUpper().unicode()) {
    case u'D': return TDateOrder::DMY;
    case u'M': return TDateOrder::MDY;
    case u'Y': return TDateOrder::YMD;
    default: break;
    }
  }
  return TDateOrder::DMY;
}

// Reads a text piece by piece from a position that the scan routines may save and set back. Each
// reader skips spaces first and moves further only on a match. S is a reference, so the text must
// outlive the scanner.
struct TScanner {
  const QString &S;
  qsizetype Pos = 0;
  void SkipBlanks() {
    while (Pos < S.size() && S[Pos] == u' ')
      ++Pos;
  }
  bool Number(int &AValue, int &ALength) {
    SkipBlanks();
    qsizetype Start = Pos;
    qint64 V = 0;
    // Nine digits always fit an int. A longer run leaves its remainder in the text, where the next
    // expected separator or the end is then not found.
    while (Pos < S.size() && S[Pos].unicode() >= u'0' && S[Pos].unicode() <= u'9' && Pos - Start < 9) {
      V = V * 10 + (S[Pos].unicode() - u'0');
      ++Pos;
    }
    ALength = static_cast<int>(Pos - Start);
    AValue = static_cast<int>(V);
    return ALength > 0;
  }
  bool Char(QChar C) {
    SkipBlanks();
    if (Pos < S.size() && S[Pos] == C) {
      ++Pos;
      return true;
    }
    return false;
  }
  bool Text(const QString &AText) {
    SkipBlanks();
    // An empty marker would match everywhere, so settings without a text for am or pm never match
    // here.
    if (!AText.isEmpty() && QStringView(S).mid(Pos).startsWith(AText, Qt::CaseInsensitive)) {
      Pos += AText.size();
      return true;
    }
    return false;
  }
  bool AtEnd() {
    SkipBlanks();
    return Pos >= S.size();
  }
};

// Reads two or three numbers joined by the date separator and puts the position back when they
// make no date, so that the caller may try something else. Text behind the date is left for the
// caller to judge.
bool ScanDate(TScanner &Sc, const TFormatSettings &F, TDateTime &AValue) {
  const qsizetype Start = Sc.Pos;
  int N1, L1, N2, L2, N3 = 0, L3 = 0;
  if (!Sc.Number(N1, L1) || !Sc.Char(F.DateSeparator) || !Sc.Number(N2, L2)) {
    Sc.Pos = Start;
    return false;
  }
  bool HasYear = false;
  {
    const qsizetype Save = Sc.Pos;
    if (Sc.Char(F.DateSeparator)) {
      if (Sc.Number(N3, L3))
        HasYear = true;
      else
        Sc.Pos = Save;
    }
  }
  int Year, Month, Day, YearLen;
  const TDateOrder Order = DateOrderOf(F.ShortDateFormat);
  const int ThisYear = QDate::currentDate().year();
  // Without a year the current one is used. Only the day-first order reads the day first; the
  // other two take month and then day.
  if (!HasYear) {
    Year = ThisYear;
    YearLen = 4;
    if (Order == TDateOrder::DMY) {
      Day = N1;
      Month = N2;
    } else {
      Month = N1;
      Day = N2;
    }
  } else {
    switch (Order) {
    case TDateOrder::DMY: Day = N1; Month = N2; Year = N3; YearLen = L3; break;
    case TDateOrder::MDY: Month = N1; Day = N2; Year = N3; YearLen = L3; break;
    default: Year = N1; YearLen = L1; Month = N2; Day = N3; break;
    }
  }
  // The written length decides, not the value: "0025" is taken as the year 25, "25" is moved into
  // the window.
  if (YearLen <= 2) {
    // Places a two-digit year in the hundred years that start TwoDigitYearCenturyWindow years ago.
    // If this year is 2025 and the window 50, Base is 1975: 80 becomes 1980, and 30 becomes 1930,
    // lies before Base and moves to 2030. A window of 0 keeps the century of Base.
    int Base = ThisYear - F.TwoDigitYearCenturyWindow;
    Year += Base / 100 * 100;
    if (F.TwoDigitYearCenturyWindow > 0 && Year < Base)
      Year += 100;
  }
  // The calendar check happens here, so the 31st of February fails like text that is no date.
  if (!TryEncodeDate(Year, Month, Day, AValue)) {
    Sc.Pos = Start;
    return false;
  }
  return true;
}

// Reads hour, then optional minutes, seconds and milliseconds, with an am or pm marker either in
// front or behind. "14" alone is two in the afternoon. On failure the position goes back to where
// it was.
bool ScanTime(TScanner &Sc, const TFormatSettings &F, TDateTime &AValue) {
  const qsizetype Start = Sc.Pos;
  int Hour, Min = 0, Sec = 0, MSec = 0, L;
  int AmPm = 0; // 1 am, 2 pm
  auto ScanAmPm = [&]() {
    if (Sc.Text(F.TimeAMString) || Sc.Text(QStringLiteral("AM")))
      AmPm = 1;
    else if (Sc.Text(F.TimePMString) || Sc.Text(QStringLiteral("PM")))
      AmPm = 2;
  };
  ScanAmPm();
  if (!Sc.Number(Hour, L)) {
    Sc.Pos = Start;
    return false;
  }
  if (Sc.Char(F.TimeSeparator)) {
    // A separator must be followed by a number; "14:" is refused and not read as 14.
    if (!Sc.Number(Min, L)) {
      Sc.Pos = Start;
      return false;
    }
    if (Sc.Char(F.TimeSeparator)) {
      if (!Sc.Number(Sec, L)) {
        Sc.Pos = Start;
        return false;
      }
      if (Sc.Char(F.DecimalSeparator) || Sc.Char(u'.')) {
        if (!Sc.Number(MSec, L)) {
          Sc.Pos = Start;
          return false;
        }
      }
    }
  }
  // The marker is looked for behind the time only when none stood in front.
  if (AmPm == 0)
    ScanAmPm();
  if (AmPm != 0) {
    // With a marker the hour must lie between 1 and 12. 12 am becomes 0, 12 pm stays 12 and 1 pm
    // becomes 13.
    if (Hour == 0 || Hour > 12) {
      Sc.Pos = Start;
      return false;
    }
    if (AmPm == 1 && Hour == 12)
      Hour = 0;
    else if (AmPm == 2 && Hour < 12)
      Hour += 12;
  }
  if (!TryEncodeTime(Hour, Min, Sec, MSec, AValue)) {
    Sc.Pos = Start;
    return false;
  }
  return true;
}
} // namespace

bool TryStrToDate(const QString &S, TDateTime &AValue) {
  return TryStrToDate(S, AValue, GlobalFormatSettings());
}
bool TryStrToDate(const QString &S, TDateTime &AValue, const TFormatSettings &F) {
  TScanner Sc{S};
  TDateTime D;
  // The whole text must be a date; anything but blanks behind it makes the conversion fail. AValue
  // is set only on success.
  if (!ScanDate(Sc, F, D) || !Sc.AtEnd())
    return false;
  AValue = D;
  return true;
}
TDateTime StrToDate(const QString &S) { return StrToDate(S, GlobalFormatSettings()); }
TDateTime StrToDate(const QString &S, const TFormatSettings &F) {
  TDateTime D;
  if (!TryStrToDate(S, D, F))
    ConvertError(TConvertKind::Date, S);
  return D;
}
TDateTime StrToDateDef(const QString &S, TDateTime ADefault) {
  return StrToDateDef(S, ADefault, GlobalFormatSettings());
}
TDateTime StrToDateDef(const QString &S, TDateTime ADefault, const TFormatSettings &F) {
  TDateTime D;
  return TryStrToDate(S, D, F) ? D : ADefault;
}

bool TryStrToTime(const QString &S, TDateTime &AValue) {
  return TryStrToTime(S, AValue, GlobalFormatSettings());
}
bool TryStrToTime(const QString &S, TDateTime &AValue, const TFormatSettings &F) {
  TScanner Sc{S};
  TDateTime T;
  if (!ScanTime(Sc, F, T) || !Sc.AtEnd())
    return false;
  AValue = T;
  return true;
}
TDateTime StrToTime(const QString &S) { return StrToTime(S, GlobalFormatSettings()); }
TDateTime StrToTime(const QString &S, const TFormatSettings &F) {
  TDateTime T;
  if (!TryStrToTime(S, T, F))
    ConvertError(TConvertKind::Time, S);
  return T;
}
TDateTime StrToTimeDef(const QString &S, TDateTime ADefault) {
  return StrToTimeDef(S, ADefault, GlobalFormatSettings());
}
TDateTime StrToTimeDef(const QString &S, TDateTime ADefault, const TFormatSettings &F) {
  TDateTime T;
  return TryStrToTime(S, T, F) ? T : ADefault;
}

bool TryStrToDateTime(const QString &S, TDateTime &AValue) {
  return TryStrToDateTime(S, AValue, GlobalFormatSettings());
}
// Tries a date, alone or followed by a time, and then a time alone. Once a date was read, a rest
// that is no time fails at once and is not tried differently. AValue is written only on success.
bool TryStrToDateTime(const QString &S, TDateTime &AValue, const TFormatSettings &F) {
  TScanner Sc{S};
  TDateTime D = 0, T = 0;
  if (ScanDate(Sc, F, D)) {
    if (Sc.AtEnd()) {
      AValue = D;
      return true;
    }
    if (ScanTime(Sc, F, T) && Sc.AtEnd()) {
      AValue = ComposeDateTime(D, T);
      return true;
    }
    return false;
  }
  // Without a date the text is read from the start as a time, and the result then has day number
  // 0.
  Sc.Pos = 0;
  if (ScanTime(Sc, F, T) && Sc.AtEnd()) {
    AValue = T;
    return true;
  }
  return false;
}
TDateTime StrToDateTime(const QString &S) { return StrToDateTime(S, GlobalFormatSettings()); }
TDateTime StrToDateTime(const QString &S, const TFormatSettings &F) {
  TDateTime V;
  if (!TryStrToDateTime(S, V, F))
    ConvertError(TConvertKind::DateTime, S);
  return V;
}
TDateTime StrToDateTimeDef(const QString &S, TDateTime ADefault) {
  return StrToDateTimeDef(S, ADefault, GlobalFormatSettings());
}
TDateTime StrToDateTimeDef(const QString &S, TDateTime ADefault, const TFormatSettings &F) {
  TDateTime V;
  return TryStrToDateTime(S, V, F) ? V : ADefault;
}

// ===========================================================================
// Files and folders

QString PathFromDelphi(const QString &APath) {
  // A backslash is always taken as a folder separator, so names stored in the Windows form work
  // here. Drive letters are kept.
  QString R = APath;
  R.replace(u'\\', u'/');
  return R;
}

bool FileExists(const QString &AFileName) {
  QFileInfo I(PathFromDelphi(AFileName));
  // A folder of that name does not count as a file, and a symbolic link counts by what it points
  // to.
  return !AFileName.isEmpty() && I.exists() && !I.isDir();
}

bool DirectoryExists(const QString &ADirectory) {
  if (ADirectory.isEmpty())
    return false;
  QFileInfo I(PathFromDelphi(ADirectory));
  return I.exists() && I.isDir();
}

bool ForceDirectories(const QString &ADirectory) {
  QString D = ExcludeTrailingPathDelimiter(PathFromDelphi(ADirectory));
  if (D.isEmpty())
    return false;
  // Creates missing parent folders too, and succeeds when the folder is there already. CreateDir
  // below makes one level only and fails in that case.
  return QDir().mkpath(D);
}

bool CreateDir(const QString &ADirectory) {
  QString D = ExcludeTrailingPathDelimiter(PathFromDelphi(ADirectory));
  return !D.isEmpty() && QDir().mkdir(D);
}

bool RemoveDir(const QString &ADirectory) {
  QString D = ExcludeTrailingPathDelimiter(PathFromDelphi(ADirectory));
  // rmdir removes empty folders only; one with content stays and gives false.
  return !D.isEmpty() && QDir().rmdir(D);
}

bool DeleteFile(const QString &AFileName) {
  QString P = PathFromDelphi(AFileName);
  // FileExists follows links, so a link whose target is gone or is a folder would seem absent. The
  // second test lets the link itself be removed, while real folders are refused.
  if (!FileExists(P) && !QFileInfo(P).isSymLink())
    return false;
  return QFile::remove(P);
}

bool RenameFile(const QString &AOldName, const QString &ANewName) {
  QString O = PathFromDelphi(AOldName), N = PathFromDelphi(ANewName);
  // An existing file or folder under the new name makes the call fail; it is not replaced.
  if (QFileInfo::exists(N))
    return false;
  return QDir().rename(O, N);
}

QString ExtractFilePath(const QString &AFileName) {
  QString P = PathFromDelphi(AFileName);
  // The colon counts as a delimiter for the sake of drive names: "C:report.txt" gives "C:". The
  // separator itself stays in the result, so a file name can be appended directly.
  int I = LastDelimiter(QStringLiteral("/:"), P);
  return P.left(I);
}

QString ExtractFileDir(const QString &AFileName) {
  QString P = PathFromDelphi(AFileName);
  int I = LastDelimiter(QStringLiteral("/:"), P);
  // Keep the root "/" itself.
  if (I > 1 && P[I - 1] == u'/')
    --I;
  return P.left(I);
}

QString ExtractFileName(const QString &AFileName) {
  QString P = PathFromDelphi(AFileName);
  // A name that ends with a separator gives an empty text.
  return P.mid(LastDelimiter(QStringLiteral("/:"), P));
}

QString ExtractFileExt(const QString &AFileName) {
  QString P = PathFromDelphi(AFileName);
  // The folder and drive delimiters are searched together with the dot, so that a dot in a folder
  // name is not mistaken: in "a.b/c" the last one found is "/", and there is no extension. The
  // result includes the dot.
  int I = LastDelimiter(QStringLiteral("./:"), P);
  if (I > 0 && P[I - 1] == u'.')
    return P.mid(I - 1);
  return QString();
}

QString ExtractFileDrive(const QString &AFileName) {
  QString P = PathFromDelphi(AFileName);
  if (P.size() >= 2 && P[1] == u':')
    return P.left(2);
  return QString();
}

QString ChangeFileExt(const QString &AFileName, const QString &AExtension) {
  QString P = PathFromDelphi(AFileName);
  int I = LastDelimiter(QStringLiteral("./:"), P);
  // Without an extension the position is set behind the end, so the new one is appended.
  // AExtension must bring its own dot; "a.txt" with ".bak" gives "a.bak", and an empty one just
  // removes the old.
  if (I == 0 || P[I - 1] != u'.')
    I = static_cast<int>(P.size()) + 1;
  return P.left(I - 1) + AExtension;
}

QString IncludeTrailingPathDelimiter(const QString &S) {
  QString P = PathFromDelphi(S);
  if (!P.endsWith(u'/'))
    P += u'/';
  return P;
}

QString ExcludeTrailingPathDelimiter(const QString &S) {
  QString P = PathFromDelphi(S);
  // Removes several separators in a row but keeps the last character, so the root "/" survives.
  while (P.size() > 1 && P.endsWith(u'/'))
    P.chop(1);
  return P;
}

QString ExpandFileName(const QString &AFileName) {
  QString P = PathFromDelphi(AFileName);
  if (P.isEmpty())
    return QString();
  // Resolves "." and ".." by text alone, without looking at the disk, so the file need not exist.
  // A relative name depends on the current folder at the time of the call.
  QString R = QDir::cleanPath(QDir::current().absoluteFilePath(P));
  // cleanPath drops a closing separator; it is put back so that a folder name stays recognisable.
  if (P.endsWith(u'/') && !R.endsWith(u'/'))
    R += u'/';
  return R;
}

bool FileAge(const QString &AFileName, TDateTime &AFileDateTime) {
  QFileInfo I(PathFromDelphi(AFileName));
  if (!I.exists() || I.isDir())
    return false;
  AFileDateTime = QDateTimeToDateTime(I.lastModified());
  return true;
}

qint64 GetFileSize(const QString &AFileName) {
  QFileInfo I(PathFromDelphi(AFileName));
  // Distinguishes an absent file or a folder (-1) from an empty file (0).
  if (!I.exists() || I.isDir())
    return -1;
  return I.size();
}

QString GetTempDir() { return IncludeTrailingPathDelimiter(QDir::tempPath()); }
QString GetCurrentDir() { return QDir::currentPath(); }
bool SetCurrentDir(const QString &ADirectory) { return QDir::setCurrent(PathFromDelphi(ADirectory)); }

// ===========================================================================
// GUIDs

int CreateGUID(TGUID &AGuid) {
  AGuid = QUuid::createUuid();
  return 0;
}

QString GUIDToString(const TGUID &AGuid) { return AGuid.toString(QUuid::WithBraces).toUpper(); }

TGUID StringToGUID(const QString &S) {
  QString T = Trim(S);
  TGUID G = QUuid::fromString(T);
  // fromString reports bad text with a null GUID, which is also a valid value; only its full
  // written form is accepted as such.
  if (G.isNull() && T != QStringLiteral("{00000000-0000-0000-0000-000000000000}"))
    ConvertError(TConvertKind::Guid, S);
  // Qt also reads GUIDs without braces; here they are required at both ends.
  if (!T.startsWith(u'{') || !T.endsWith(u'}'))
    ConvertError(TConvertKind::Guid, S);
  return G;
}

QString CreateClassID() {
  TGUID G;
  CreateGUID(G);
  return GUIDToString(G);
}

// ===========================================================================
// Process and time

quint64 GetTickCount() {
  using namespace std::chrono;
  // Uses the steady clock, which a change of the system time does not move. Only the difference of
  // two values means something, not a value by itself.
  return static_cast<quint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
quint64 GetTickCount64() { return GetTickCount(); }

// Blocks the calling thread; on the window's thread nothing is drawn or handled meanwhile.
void Sleep(unsigned AMilliseconds) { QThread::msleep(AMilliseconds); }

QString GetEnvironmentVariable(const QString &AName) {
  // An unset variable and an empty one both give an empty text.
  return qEnvironmentVariable(AName.toLocal8Bit().constData());
}
