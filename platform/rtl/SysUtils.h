#pragma once
// The string, number, date and file routines of the run-time layer, with the
// semantics the program was written against: 1-based string positions, format
// settings of a Turkish system (decimal ",", thousands ".", dates "dd.mm.yyyy"),
// the system locale's Turkish casing for the Ansi* routines, and Format,
// FormatFloat and FormatDateTime with their own pattern languages.
//
// Every routine that depends on the format settings has an overload that takes a
// const TFormatSettings&; the plain one uses the program-wide FormatSettings.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MathUtils.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

#include <concepts>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------------------
// Format settings

// A fixed-size list of names indexed from 1, as the month and day name tables.
template <int N> struct TNameList {
  QString Items[N];
  QString &operator[](int AIndex) { return Items[AIndex - 1]; }
  const QString &operator[](int AIndex) const { return Items[AIndex - 1]; }
  static constexpr int Count() { return N; }
};

struct TFormatSettings {
  QChar DecimalSeparator;
  QChar ThousandSeparator;
  QChar DateSeparator;
  QChar TimeSeparator;
  QChar ListSeparator;
  QString ShortDateFormat;
  QString LongDateFormat;
  QString ShortTimeFormat;
  QString LongTimeFormat;
  TNameList<12> ShortMonthNames;
  TNameList<12> LongMonthNames;
  TNameList<7> ShortDayNames; // 1 = Sunday
  TNameList<7> LongDayNames;
  QString TimeAMString;
  QString TimePMString;
  QString CurrencyString;
  int CurrencyFormat = 0;   // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int NegCurrFormat = 0;    // 0 .. 15 as the system's negative currency formats
  int CurrencyDecimals = 2;
  int TwoDigitYearCenturyWindow = 50;

  // The settings of the Turkish system the program runs for.
  static TFormatSettings Create();
};

// The program-wide settings (Turkish system defaults; a program may change them).
// The routines without a settings argument read these. Code that runs before
// main() (static initialisers of other units) must use TFormatSettings::Create().
extern TFormatSettings &FormatSettings;
// Culture-free settings for files and peers: ".", ",", "yyyy-mm-dd", "hh:nn:ss",
// English names.
TFormatSettings InvariantFormatSettings();

// ---------------------------------------------------------------------------
// Strings. Positions are 1-based; 0 means "not found".

// Copy(S, Index, Count): Index below 1 counts as 1, Count is clamped to the text.
QString Copy(const QString &S, int AIndex, int ACount = 0x7FFFFFFF);
int Pos(const QString &ASubStr, const QString &S, int AOffset = 1);
int Pos(QChar ASubChar, const QString &S, int AOffset = 1);
int PosEx(const QString &ASubStr, const QString &S, int AOffset = 1);
// Deletes ACount characters from AIndex on (no-op when AIndex is out of the text).
void Delete(QString &S, int AIndex, int ACount);
// Inserts ASource before position AIndex (clamped into 1 .. Length + 1).
void Insert(const QString &ASource, QString &S, int AIndex);
inline int Length(const QString &S) { return static_cast<int>(S.size()); }
void SetLength(QString &S, int ALength);

// Trim removes characters up to and including ' ' (control characters too).
QString Trim(const QString &S);
QString TrimLeft(const QString &S);
QString TrimRight(const QString &S);

// ASCII-only casing: a..z / A..Z; every other character is unchanged.
QString UpperCase(const QString &S);
QString LowerCase(const QString &S);
// The system locale's casing (Turkish): "i" -> "İ", "ı" -> "I"; "I" -> "ı",
// "İ" -> "i"; the text keeps its length.
QString AnsiUpperCase(const QString &S);
QString AnsiLowerCase(const QString &S);
QChar AnsiUpperChar(QChar C);
QChar AnsiLowerChar(QChar C);

// Ordinal comparisons; the *Text ones ignore ASCII case only.
int CompareStr(const QString &S1, const QString &S2);
int CompareText(const QString &S1, const QString &S2);
bool SameStr(const QString &S1, const QString &S2);
bool SameText(const QString &S1, const QString &S2);
// Locale comparisons (Turkish collation; the *Text ones ignore case, with the
// Turkish dotted and dotless i pairs).
int AnsiCompareStr(const QString &S1, const QString &S2);
int AnsiCompareText(const QString &S1, const QString &S2);
bool AnsiSameStr(const QString &S1, const QString &S2);
bool AnsiSameText(const QString &S1, const QString &S2);
// Loads the Turkish collation's data for the whole process. Every thread makes collators
// of its own, but from data the collation library loads once: a program calls this on a
// side thread of its start, so that the window thread's first comparison finds it loaded.
void PrepareTurkishCollation();
int AnsiPos(const QString &ASubStr, const QString &S);

enum class TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
constexpr TReplaceFlag rfReplaceAll = TReplaceFlag::rfReplaceAll;
constexpr TReplaceFlag rfIgnoreCase = TReplaceFlag::rfIgnoreCase;
// A set of TReplaceFlag, written {rfReplaceAll, rfIgnoreCase} or {}.
class TReplaceFlags {
public:
  TReplaceFlags() = default;
  TReplaceFlags(std::initializer_list<TReplaceFlag> AFlags) {
    for (TReplaceFlag F : AFlags)
      FBits |= static_cast<int>(F);
  }
  bool Contains(TReplaceFlag AFlag) const { return (FBits & static_cast<int>(AFlag)) != 0; }

private:
  int FBits = 0;
};
// Without rfReplaceAll only the first occurrence is replaced; rfIgnoreCase
// compares with the system locale's casing. An empty pattern changes nothing.
QString StringReplace(const QString &S, const QString &AOldPattern, const QString &ANewPattern,
                      TReplaceFlags AFlags = {});

QString QuotedStr(const QString &S);
QString AnsiQuotedStr(const QString &S, QChar AQuote);
// Removes the quotes and undoubles the inner ones; a text that is not quoted
// comes back as it is.
QString AnsiDequotedStr(const QString &S, QChar AQuote);
// Reads a quoted text from APos (0-based, moved past the closing quote); ""
// when the text at APos does not start with the quote.
QString AnsiExtractQuotedStr(const QString &S, int &APos, QChar AQuote);

QString StringOfChar(QChar C, int ACount);

// True when S[AIndex] (1-based) is one of ADelimiters.
bool IsDelimiter(const QString &ADelimiters, const QString &S, int AIndex);
// 1-based position of the last character of S that is one of ADelimiters, or 0.
int LastDelimiter(const QString &ADelimiters, const QString &S);

QString AdjustLineBreaks(const QString &S); // every CR, LF or CR LF becomes CR LF
QString IntToStr(qint64 AValue);
QString UIntToStr(quint64 AValue);
template <std::integral T> QString IntToStr(T AValue) {
  if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64))
    return UIntToStr(static_cast<quint64>(AValue));
  else
    return IntToStr(static_cast<qint64>(AValue));
}
// Upper-case hexadecimal with at least ADigits digits; negative values as the
// two's complement of their width (8 digits for 32 bits, 16 for 64).
QString IntToHex(int AValue, int ADigits = 0);
QString IntToHex(qint64 AValue, int ADigits);
QString IntToHex(quint64 AValue, int ADigits);

// Integers as the run-time reads them: leading blanks, a sign, decimal digits or
// hexadecimal after "$", "0x" or "x"; nothing may follow. Failure raises
// EConvertError ("'abc' is not a valid integer value").
int StrToInt(const QString &S);
qint64 StrToInt64(const QString &S);
int StrToIntDef(const QString &S, int ADefault);
qint64 StrToInt64Def(const QString &S, qint64 ADefault);
bool TryStrToInt(const QString &S, int &AValue);
bool TryStrToInt64(const QString &S, qint64 &AValue);

// "-1"/"0", or the words "True"/"False" with AUseBoolStrs.
QString BoolToStr(bool AValue, bool AUseBoolStrs = false);
// Numbers (0 is false, anything else true) or "True"/"False" in any case.
bool StrToBool(const QString &S);
bool StrToBoolDef(const QString &S, bool ADefault);
bool TryStrToBool(const QString &S, bool &AValue);

// ---------------------------------------------------------------------------
// Floating-point text

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Shortest form with up to 15 significant digits; scientific ("1E20", "1,5E-7")
// when the exponent exceeds the precision or the value is below 0.0001.
QString FloatToStr(double AValue);
QString FloatToStr(double AValue, const TFormatSettings &AFormatSettings);
QString FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits);
QString FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                    const TFormatSettings &AFormatSettings);
// Pattern formatting: "0" digit, "#" optional digit, "." decimal point, ","
// thousands grouping, "E+"/"E-" exponent, quoted literals, up to three sections
// "positive;negative;zero". Digits round half away from zero at 15 significant
// digits of the value.
QString FormatFloat(const QString &AFormat, double AValue);
QString FormatFloat(const QString &AFormat, double AValue, const TFormatSettings &AFormatSettings);
// Currency values are held to four decimals.
QString FormatCurr(const QString &AFormat, double AValue);
QString FormatCurr(const QString &AFormat, double AValue, const TFormatSettings &AFormatSettings);
QString CurrToStr(double AValue);
QString CurrToStr(double AValue, const TFormatSettings &AFormatSettings);

// Reads a number: blanks around it, a sign, digits, the settings' decimal
// separator, an exponent "E[+-]n". Thousands separators are not accepted.
double StrToFloat(const QString &S);
double StrToFloat(const QString &S, const TFormatSettings &AFormatSettings);
double StrToFloatDef(const QString &S, double ADefault);
double StrToFloatDef(const QString &S, double ADefault, const TFormatSettings &AFormatSettings);
bool TryStrToFloat(const QString &S, double &AValue);
bool TryStrToFloat(const QString &S, double &AValue, const TFormatSettings &AFormatSettings);
double StrToCurr(const QString &S);
double StrToCurr(const QString &S, const TFormatSettings &AFormatSettings);
double StrToCurrDef(const QString &S, double ADefault);
double StrToCurrDef(const QString &S, double ADefault, const TFormatSettings &AFormatSettings);
bool TryStrToCurr(const QString &S, double &AValue);
bool TryStrToCurr(const QString &S, double &AValue, const TFormatSettings &AFormatSettings);

// ---------------------------------------------------------------------------
// Format: "%" [index ":"] ["-"] [width] ["." precision] type, with types
// d u x e f g n m s p and "%%"; width and precision may be "*" (taken from the
// arguments). A missing or unsuitable argument raises EConvertError.

QString FormatList(const QString &AFormat, const QVariantList &AArgs);
QString FormatList(const QString &AFormat, const QVariantList &AArgs,
                   const TFormatSettings &AFormatSettings);

namespace SysUtilsDetail {
inline QVariant ToFormatArg(const QVariant &A) { return A; }
inline QVariant ToFormatArg(const QString &A) { return A; }
inline QVariant ToFormatArg(const char *A) { return QString::fromUtf8(A); }
inline QVariant ToFormatArg(const char16_t *A) { return QString::fromUtf16(A); }
inline QVariant ToFormatArg(QChar A) { return QString(A); }
inline QVariant ToFormatArg(QLatin1StringView A) { return QString(A); }
inline QVariant ToFormatArg(QStringView A) { return A.toString(); }
inline QVariant ToFormatArg(char A) { return QString(QChar::fromLatin1(A)); }
inline QVariant ToFormatArg(char16_t A) { return QString(QChar(A)); }
inline QVariant ToFormatArg(bool A) { return QVariant(A); }
template <std::integral T> QVariant ToFormatArg(T A) {
  // 32-bit values keep their width so that %u and %x show them as 32 bits.
  if constexpr (sizeof(T) <= sizeof(int))
    return std::is_unsigned_v<T> ? QVariant::fromValue(static_cast<uint>(A))
                                 : QVariant::fromValue(static_cast<int>(A));
  else if constexpr (std::is_unsigned_v<T>)
    return QVariant::fromValue(static_cast<quint64>(A));
  else
    return QVariant::fromValue(static_cast<qint64>(A));
}
template <std::floating_point T> QVariant ToFormatArg(T A) {
  return QVariant(static_cast<double>(A));
}
} // namespace SysUtilsDetail

inline QString Format(const QString &AFormat, const QVariantList &AArgs) {
  return FormatList(AFormat, AArgs);
}
inline QString Format(const QString &AFormat, const QVariantList &AArgs,
                      const TFormatSettings &AFormatSettings) {
  return FormatList(AFormat, AArgs, AFormatSettings);
}
// Format("%s: %d", Name, Count): each argument becomes one QVariant.
template <class... TArgs>
  requires(sizeof...(TArgs) > 0 &&
           !(sizeof...(TArgs) == 1 && (std::is_same_v<std::decay_t<TArgs>, QVariantList> && ...)) &&
           !(std::is_same_v<std::decay_t<TArgs>, TFormatSettings> || ...))
QString Format(const QString &AFormat, TArgs &&...AArgs) {
  return FormatList(AFormat, QVariantList{SysUtilsDetail::ToFormatArg(std::forward<TArgs>(AArgs))...});
}
inline QString Format(const QString &AFormat) { return FormatList(AFormat, QVariantList()); }

// ---------------------------------------------------------------------------
// Dates and times as text

// Pattern letters (any case): d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes
// right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p
// ampm, "/" and ":" for the separators, "..." and '...' as literal text.
QString FormatDateTime(const QString &AFormat, TDateTime AValue);
QString FormatDateTime(const QString &AFormat, TDateTime AValue,
                       const TFormatSettings &AFormatSettings);
QString DateToStr(TDateTime AValue);
QString DateToStr(TDateTime AValue, const TFormatSettings &AFormatSettings);
QString TimeToStr(TDateTime AValue);
QString TimeToStr(TDateTime AValue, const TFormatSettings &AFormatSettings);
QString DateTimeToStr(TDateTime AValue);
QString DateTimeToStr(TDateTime AValue, const TFormatSettings &AFormatSettings);

// Dates are read in the order of the short date format (day, month, year for
// "dd.mm.yyyy") with the date separator; the year may be left out (this year) or
// written with two digits (the century window decides). Times are
// h[:n[:s[.z]]] with an optional AM/PM text. Failures raise EConvertError.
TDateTime StrToDate(const QString &S);
TDateTime StrToDate(const QString &S, const TFormatSettings &AFormatSettings);
TDateTime StrToDateDef(const QString &S, TDateTime ADefault);
TDateTime StrToDateDef(const QString &S, TDateTime ADefault, const TFormatSettings &AFormatSettings);
bool TryStrToDate(const QString &S, TDateTime &AValue);
bool TryStrToDate(const QString &S, TDateTime &AValue, const TFormatSettings &AFormatSettings);
TDateTime StrToTime(const QString &S);
TDateTime StrToTime(const QString &S, const TFormatSettings &AFormatSettings);
TDateTime StrToTimeDef(const QString &S, TDateTime ADefault);
TDateTime StrToTimeDef(const QString &S, TDateTime ADefault, const TFormatSettings &AFormatSettings);
bool TryStrToTime(const QString &S, TDateTime &AValue);
bool TryStrToTime(const QString &S, TDateTime &AValue, const TFormatSettings &AFormatSettings);
TDateTime StrToDateTime(const QString &S);
TDateTime StrToDateTime(const QString &S, const TFormatSettings &AFormatSettings);
TDateTime StrToDateTimeDef(const QString &S, TDateTime ADefault);
TDateTime StrToDateTimeDef(const QString &S, TDateTime ADefault,
                           const TFormatSettings &AFormatSettings);
bool TryStrToDateTime(const QString &S, TDateTime &AValue);
bool TryStrToDateTime(const QString &S, TDateTime &AValue, const TFormatSettings &AFormatSettings);

// ---------------------------------------------------------------------------
// Files and folders. Paths use "/"; a "\" in an argument is taken as "/".

QString PathFromDelphi(const QString &APath); // "\" -> "/"
bool FileExists(const QString &AFileName);     // a file, not a folder
bool DirectoryExists(const QString &ADirectory);
bool ForceDirectories(const QString &ADirectory);
bool CreateDir(const QString &ADirectory);
bool RemoveDir(const QString &ADirectory);
bool DeleteFile(const QString &AFileName);
// Fails when the new name exists already.
bool RenameFile(const QString &AOldName, const QString &ANewName);
QString ExtractFilePath(const QString &AFileName); // with the trailing "/"
QString ExtractFileDir(const QString &AFileName);  // without it
QString ExtractFileName(const QString &AFileName);
QString ExtractFileExt(const QString &AFileName); // ".txt", or ""
QString ExtractFileDrive(const QString &AFileName);
QString ChangeFileExt(const QString &AFileName, const QString &AExtension);
QString IncludeTrailingPathDelimiter(const QString &S);
QString ExcludeTrailingPathDelimiter(const QString &S);
inline QString IncludeTrailingBackslash(const QString &S) { return IncludeTrailingPathDelimiter(S); }
inline QString ExcludeTrailingBackslash(const QString &S) { return ExcludeTrailingPathDelimiter(S); }
QString ExpandFileName(const QString &AFileName);
// Last modification time of a file; false when it does not exist.
bool FileAge(const QString &AFileName, TDateTime &AFileDateTime);
// Size in bytes, -1 when the file does not exist.
qint64 GetFileSize(const QString &AFileName);
// The system's temporary folder, with the trailing "/".
QString GetTempDir();
QString GetCurrentDir();
bool SetCurrentDir(const QString &ADirectory);

// ---------------------------------------------------------------------------
// GUIDs

using TGUID = QUuid;
// Always succeeds (returns 0, as S_OK).
int CreateGUID(TGUID &AGuid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
QString GUIDToString(const TGUID &AGuid);
// Raises EConvertError for a text that is no GUID.
TGUID StringToGUID(const QString &S);
// A new GUID as its text.
QString CreateClassID();

// ---------------------------------------------------------------------------
// Process and time

// Milliseconds of a monotonic clock (since the system started), 64 bits wide.
quint64 GetTickCount();
quint64 GetTickCount64();
void Sleep(unsigned AMilliseconds);
QString GetEnvironmentVariable(const QString &AName);
