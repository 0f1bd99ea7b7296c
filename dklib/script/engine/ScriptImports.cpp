/*
 * Declares to a script engine the types, constants, classes and routines that scripts can use,
 * pairing Pascal declarations, written as text, with C++ lambdas that do the work. A lambda finds
 * the call's arguments in X[0], X[1] and so on and the object in X.Self, answers a var parameter
 * by assigning to its X slot, and returns a TValue. RegisterStandardImports runs the groups in a
 * fixed order, so that a parent class or named type is declared before the groups that build on
 * it. Two report groups come from a static map filled through SetImportGroup, which therefore has
 * to be called before the engine is registered.
 */
#include "dklib/script/engine/ScriptImports.h"

#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptGraphics.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MathUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Screen.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <QDateTime>

#include <cmath>
#include <map>

namespace Script {

namespace {

using A = TScriptArgs;
// The result of script procedures: a host lambda has to return a TValue even when its declaration
// is a procedure, so those lambdas end with this default-constructed value.
TValue None() { return TValue(); }
// A checked downcast that gives null both for a null object and for one of another C++ type.
// Lambdas that take an object as an argument test the result. Property getters and methods mostly
// use it directly on O or X.Self, so they depend on the engine calling them with an object of the
// class they were declared on.
template <class T> T *As(TObject *O) { return dynamic_cast<T *>(O); }

// The low bits of a set as a number (a set of flags the platform keeps in an unsigned).
TMsgDlgButtons SetToButtons(const TValue &V) {
  // A value that is not a set leaves this at 0, that is, no flags at all.
  TMsgDlgButtons B = 0;
  // Member number J of the set becomes bit J of the result. For a script's [mbYes, mbCancel],
  // members 0 and 3 of TMsgDlgBtn, the result is 1 + 8 = 9. The loop stops at 32 because the flags
  // are built in an unsigned. Dialog buttons, open-dialog options and locate options share this
  // conversion, so the script enumerations have to list their members in the order of the
  // platform's bits.
  if (V.Kind == TValue::vSet)
    for (unsigned J = 0; J < 32; ++J)
      if (V.Bits().test(J))
        B |= 1u << J;
  return B;
}
// The reverse of SetToButtons: bit J of the number becomes member J of a script set, so 5 (binary
// 101) gives the members 0 and 2. Reading TOpenDialog.Options goes through here and writing it
// goes through SetToButtons, which keeps the two directions symmetrical.
TValue ButtonsToSet(unsigned ABits) {
  TSetBits B;
  for (unsigned J = 0; J < 32; ++J)
    if (ABits & (1u << J))
      B.set(J);
  return TValue::Set(B);
}

// Holds the one map that SetImportGroup fills and ImportGroup reads. As a static inside a function
// it is built on the first call, so code that registers a group during static initialisation
// already finds a constructed map. It is returned by reference so that both sides work on the same
// entries.
std::map<TImportGroup, std::function<void(TScriptEngine &)>> &ImportGroups() {
  static std::map<TImportGroup, std::function<void(TScriptEngine &)>> M;
  return M;
}

void ImportGroup(TScriptEngine &E, TImportGroup AGroup) {
  // find() is used rather than the index operator, which would add an empty entry for a group
  // nobody has supplied.
  const auto It = ImportGroups().find(AGroup);
  // A group that was not supplied, or was supplied with an empty function, is skipped without an
  // error. The second test matters because calling an empty std::function throws.
  if (It != ImportGroups().end() && It->second)
    It->second(E);
}

// ---- the types every group uses ----

void BaseTypes(TScriptEngine &E) {
  // Later groups give their OnClick, OnChange and similar properties this type, so it is declared
  // in the first group that runs.
  E.AddType(QStringLiteral("TNotifyEvent"), QStringLiteral("procedure(Sender: TObject) of object"));
  E.AddType(QStringLiteral("TAlignment"), QStringLiteral("(taLeftJustify, taRightJustify, taCenter)"));
  // Carriage return and line feed on whatever system the program runs, so a script that builds
  // text with sLineBreak gets the same two characters everywhere.
  E.AddConstant(QStringLiteral("sLineBreak"), QStringLiteral("string"), TValue(QStringLiteral("\r\n")));
}

// ---- date and time ----

TDateTime Dt(const TValue &V) { return V.AsFloat(); }
// Narrows a script integer, held in 64 bits, to the int that the date functions take. Routines
// whose count is declared Int64, such as IncHour, call AsInt() directly instead so that large
// counts are not cut.
int I32(const TValue &V) { return int(V.AsInt()); }

// Date values travel as TDateTime, a floating count of days whose fraction is the time of day:
// 2.25 is two days and six hours. The names inside the lambdas are the C++ runtime functions of
// the same name, so the lambdas do little more than convert arguments and wrap the result. The X
// index has to follow the order of parameters in the declaration text beside it, because nothing
// in C++ checks one against the other.
void DateTimeRoutines(TScriptEngine &E) {
  // A shorthand that lets the table below use plain literals. It captures the engine by reference,
  // which is fine because it is used during this call alone; the lambdas handed to it are kept by
  // the engine and capture nothing.
  const auto R = [&E](const char *ADecl, THostProc AImpl) { E.AddRoutine(QString::fromLatin1(ADecl), std::move(AImpl)); };
  R("function Now: TDateTime;", [](A &) { return TValue(Now()); });
  R("function Date: TDateTime;", [](A &) { return TValue(Date()); });
  R("function Time: TDateTime;", [](A &) { return TValue(Time()); });
  R("function EncodeDate(Year, Month, Day: Word): TDateTime;",
    [](A &X) { return TValue(EncodeDate(I32(X[0]), I32(X[1]), I32(X[2]))); });
  R("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;",
    [](A &X) { return TValue(EncodeTime(I32(X[0]), I32(X[1]), I32(X[2]), I32(X[3]))); });
  R("function EncodeDateTime(const AYear, AMonth, ADay, AHour, AMinute, ASecond, AMilliSecond: Word): TDateTime;",
    [](A &X) {
      return TValue(EncodeDateTime(I32(X[0]), I32(X[1]), I32(X[2]), I32(X[3]), I32(X[4]), I32(X[5]), I32(X[6])));
    });
  // The var parameter Date is argument number 3, counting from 0, and is answered by assigning to
  // X[3]. The C++ function fills a local first because it needs a TDateTime to write to rather
  // than a TValue.
  R("function TryEncodeDate(Year, Month, Day: Word; var Date: TDateTime): Boolean;", [](A &X) {
    TDateTime D = 0;
    const bool Ok = TryEncodeDate(I32(X[0]), I32(X[1]), I32(X[2]), D);
    // X[3] is assigned on success only. For an impossible date such as 31 February the routine
    // returns False and the argument stays as the script passed it, instead of turning into the 0
    // in D. TryEncodeTime, TryStrToDate, TryStrToInt and TryStrToFloat keep the same rule.
    if (Ok)
      X[3] = TValue(D);
    return TValue(Ok);
  });
  R("function TryEncodeTime(Hour, Min, Sec, MSec: Word; var Time: TDateTime): Boolean;", [](A &X) {
    TDateTime D = 0;
    const bool Ok = TryEncodeTime(I32(X[0]), I32(X[1]), I32(X[2]), I32(X[3]), D);
    if (Ok)
      X[4] = TValue(D);
    return TValue(Ok);
  });
  // The platform function writes int variables, so the parts are collected in locals and then
  // copied to the three var parameters, X[1] to X[3]. X[0] is the const input and is left alone.
  R("procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);", [](A &X) {
    int Y = 0, M = 0, D = 0;
    DecodeDate(Dt(X[0]), Y, M, D);
    X[1] = TValue(Y);
    X[2] = TValue(M);
    X[3] = TValue(D);
    return None();
  });
  // Same pattern as DecodeDate with four parts: the locals have to reach X[1] to X[4] in the order
  // Hour, Min, Sec, MSec of the declaration.
  R("procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);", [](A &X) {
    int H = 0, M = 0, S = 0, Ms = 0;
    DecodeTime(Dt(X[0]), H, M, S, Ms);
    X[1] = TValue(H);
    X[2] = TValue(M);
    X[3] = TValue(S);
    X[4] = TValue(Ms);
    return None();
  });
  R("function DateOf(const AValue: TDateTime): TDateTime;", [](A &X) { return TValue(DateOf(Dt(X[0]))); });
  R("function TimeOf(const AValue: TDateTime): TDateTime;", [](A &X) { return TValue(TimeOf(Dt(X[0]))); });
  // Both weekday routines are offered because they number the week differently in the Delphi
  // runtime: DayOfWeek counts from Sunday as 1, DayOfTheWeek from Monday as 1. Exchanging one for
  // the other would shift a script's weekdays by one.
  R("function DayOfWeek(const DateTime: TDateTime): Word;", [](A &X) { return TValue(DayOfWeek(Dt(X[0]))); });
  R("function DayOfTheWeek(const AValue: TDateTime): Word;", [](A &X) { return TValue(DayOfTheWeek(Dt(X[0]))); });
  R("function DayOfTheYear(const AValue: TDateTime): Word;", [](A &X) { return TValue(DayOfTheYear(Dt(X[0]))); });
  R("function YearOf(const AValue: TDateTime): Word;", [](A &X) { return TValue(YearOf(Dt(X[0]))); });
  R("function MonthOf(const AValue: TDateTime): Word;", [](A &X) { return TValue(MonthOf(Dt(X[0]))); });
  R("function DayOf(const AValue: TDateTime): Word;", [](A &X) { return TValue(DayOf(Dt(X[0]))); });
  R("function HourOf(const AValue: TDateTime): Word;", [](A &X) { return TValue(HourOf(Dt(X[0]))); });
  R("function MinuteOf(const AValue: TDateTime): Word;", [](A &X) { return TValue(MinuteOf(Dt(X[0]))); });
  R("function SecondOf(const AValue: TDateTime): Word;", [](A &X) { return TValue(SecondOf(Dt(X[0]))); });
  R("function MilliSecondOf(const AValue: TDateTime): Word;", [](A &X) { return TValue(MilliSecondOf(Dt(X[0]))); });
  // The default value exists only in the declaration text. The lambda reads X[1] whether or not
  // the script wrote a second argument, so it depends on the engine filling in the 1. The same
  // holds for the other Inc routines and for declarations further down that carry a default.
  R("function IncDay(const AValue: TDateTime; ANumberOfDays: Integer = 1): TDateTime;",
    [](A &X) { return TValue(IncDay(Dt(X[0]), I32(X[1]))); });
  R("function IncWeek(const AValue: TDateTime; ANumberOfWeeks: Integer = 1): TDateTime;",
    [](A &X) { return TValue(IncWeek(Dt(X[0]), I32(X[1]))); });
  R("function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer = 1): TDateTime;",
    [](A &X) { return TValue(IncMonth(Dt(X[0]), I32(X[1]))); });
  R("function IncYear(const AValue: TDateTime; ANumberOfYears: Integer = 1): TDateTime;",
    [](A &X) { return TValue(IncYear(Dt(X[0]), I32(X[1]))); });
  R("function IncHour(const AValue: TDateTime; ANumberOfHours: Int64 = 1): TDateTime;",
    [](A &X) { return TValue(IncHour(Dt(X[0]), X[1].AsInt())); });
  R("function IncMinute(const AValue: TDateTime; ANumberOfMinutes: Int64 = 1): TDateTime;",
    [](A &X) { return TValue(IncMinute(Dt(X[0]), X[1].AsInt())); });
  R("function IncSecond(const AValue: TDateTime; ANumberOfSeconds: Int64 = 1): TDateTime;",
    [](A &X) { return TValue(IncSecond(Dt(X[0]), X[1].AsInt())); });
  // The count stays 64 bits wide here. 3000000000 milliseconds, a little under 35 days, is a
  // sensible argument but does not fit in an int, so passing it through I32 would spoil it.
  R("function IncMilliSecond(const AValue: TDateTime; ANumberOfMilliSeconds: Int64 = 1): TDateTime;",
    [](A &X) { return TValue(IncMilliSecond(Dt(X[0]), X[1].AsInt())); });
  R("function YearsBetween(const ANow, AThen: TDateTime): Integer;",
    [](A &X) { return TValue(YearsBetween(Dt(X[0]), Dt(X[1]))); });
  R("function MonthsBetween(const ANow, AThen: TDateTime): Integer;",
    [](A &X) { return TValue(MonthsBetween(Dt(X[0]), Dt(X[1]))); });
  R("function DaysBetween(const ANow, AThen: TDateTime): Integer;",
    [](A &X) { return TValue(DaysBetween(Dt(X[0]), Dt(X[1]))); });
  R("function HoursBetween(const ANow, AThen: TDateTime): Int64;",
    [](A &X) { return TValue(HoursBetween(Dt(X[0]), Dt(X[1]))); });
  R("function MinutesBetween(const ANow, AThen: TDateTime): Int64;",
    [](A &X) { return TValue(MinutesBetween(Dt(X[0]), Dt(X[1]))); });
  R("function SecondsBetween(const ANow, AThen: TDateTime): Int64;",
    [](A &X) { return TValue(SecondsBetween(Dt(X[0]), Dt(X[1]))); });
  R("function StartOfTheMonth(const AValue: TDateTime): TDateTime;",
    [](A &X) { return TValue(StartOfTheMonth(Dt(X[0]))); });
  R("function EndOfTheMonth(const AValue: TDateTime): TDateTime;", [](A &X) { return TValue(EndOfTheMonth(Dt(X[0]))); });
  R("function StartOfTheYear(const AValue: TDateTime): TDateTime;", [](A &X) { return TValue(StartOfTheYear(Dt(X[0]))); });
  R("function EndOfTheYear(const AValue: TDateTime): TDateTime;", [](A &X) { return TValue(EndOfTheYear(Dt(X[0]))); });
  R("function IsLeapYear(Year: Word): Boolean;", [](A &X) { return TValue(IsLeapYear(I32(X[0]))); });
  R("function DaysInMonth(const AValue: TDateTime): Word;", [](A &X) { return TValue(DaysInMonth(Dt(X[0]))); });
  // Takes the year as well as the month because the length of February depends on it; DaysInMonth,
  // above, takes both from a date value instead.
  R("function DaysInAMonth(const AYear, AMonth: Word): Word;",
    [](A &X) { return TValue(DaysInAMonth(I32(X[0]), I32(X[1]))); });
  R("function DaysInYear(const AValue: TDateTime): Word;", [](A &X) { return TValue(DaysInYear(Dt(X[0]))); });
  R("function IsSameDay(const AValue, ABasis: TDateTime): Boolean;",
    [](A &X) { return TValue(IsSameDay(Dt(X[0]), Dt(X[1]))); });
  R("function CompareDate(const A, B: TDateTime): Integer;", [](A &X) { return TValue(CompareDate(Dt(X[0]), Dt(X[1]))); });
  R("function CompareDateTime(const A, B: TDateTime): Integer;",
    [](A &X) { return TValue(CompareDateTime(Dt(X[0]), Dt(X[1]))); });
  // Seconds since 1 January 1970, as the TDateTime counts them (no time zone).
  R("function DateTimeToUnix(const AValue: TDateTime): Int64;",
    [](A &X) { return TValue(qint64(std::llround((Dt(X[0]) - 25569.0) * 86400.0))); });
  // The reverse of DateTimeToUnix. 25569 is the day number of 1 January 1970 and 86400 the seconds
  // in a day, so 43200 becomes 0.5 + 25569 = 25569.5, noon on that day. In the other direction the
  // product is rounded to the nearest second, because a fraction of a day is seldom exact in
  // binary and cutting it off could lose a second.
  R("function UnixToDateTime(const AValue: Int64): TDateTime;",
    [](A &X) { return TValue(double(X[0].AsInt()) / 86400.0 + 25569.0); });
  R("function DateToStr(const DateTime: TDateTime): string;", [](A &X) { return TValue(DateToStr(Dt(X[0]))); });
  R("function TimeToStr(const DateTime: TDateTime): string;", [](A &X) { return TValue(TimeToStr(Dt(X[0]))); });
  R("function DateTimeToStr(const DateTime: TDateTime): string;", [](A &X) { return TValue(DateTimeToStr(Dt(X[0]))); });
  R("function StrToDate(const S: string): TDateTime;", [](A &X) { return TValue(StrToDate(X[0].AsString())); });
  R("function StrToTime(const S: string): TDateTime;", [](A &X) { return TValue(StrToTime(X[0].AsString())); });
  R("function StrToDateTime(const S: string): TDateTime;", [](A &X) { return TValue(StrToDateTime(X[0].AsString())); });
  R("function StrToDateDef(const S: string; const Default: TDateTime): TDateTime;",
    [](A &X) { return TValue(StrToDateDef(X[0].AsString(), Dt(X[1]))); });
  R("function StrToDateTimeDef(const S: string; const Default: TDateTime): TDateTime;",
    [](A &X) { return TValue(StrToDateTimeDef(X[0].AsString(), Dt(X[1]))); });
  // Returns whether the text could be read and hands the date out through X[1]. As with
  // TryEncodeDate, a text that cannot be read leaves X[1] unchanged, so a script can preset its
  // variable with a fallback.
  R("function TryStrToDate(const S: string; var Value: TDateTime): Boolean;", [](A &X) {
    TDateTime D = 0;
    const bool Ok = TryStrToDate(X[0].AsString(), D);
    if (Ok)
      X[1] = TValue(D);
    return TValue(Ok);
  });
  R("function FormatDateTime(const Format: string; DateTime: TDateTime): string;",
    [](A &X) { return TValue(FormatDateTime(X[0].AsString(), Dt(X[1]))); });
}

// ---- objects, persistent objects and components ----

void Classes(TScriptEngine &E) {
  // The persistent objects: components, string lists, graphics objects and pictures, the
  // sections of a header control, and the views of their holders' values that property
  // reads hand out (a report page's frame ...).
  E.AddClass(QStringLiteral("TPersistent"), QStringLiteral("TObject"), [](TObject *O) {
    // TPersistent is declared without a C++ class, so this test decides whether an object counts
    // as one: it passes as soon as one of the listed casts succeeds. A null object fails each cast
    // and the answer is false.
    return As<TComponent>(O) || As<TStrings>(O) || As<TScriptFont>(O) || As<TScriptPen>(O) || As<TScriptBrush>(O) ||
           As<TScriptGraphic>(O) || As<TScriptPicture>(O) || As<TScriptCanvas>(O) || As<THeaderSection>(O) ||
           As<THeaderSections>(O) || dynamic_cast<TScriptHeld *>(O);
  });
  // Ties the script name to the C++ class and then chains the members onto the returned
  // description. Owner and ComponentCount are given a getter alone, while Name and Tag have both
  // directions. Tag is pointer-sized in C++, so it is carried as a 64-bit number when read and
  // cast back to intptr_t when written.
  E.AddClass<TComponent>(QStringLiteral("TComponent"), QStringLiteral("TPersistent"))
      .Property(
          QStringLiteral("Name"), QStringLiteral("string"),
          [](TObject *O, const TValue *) { return TValue(As<TComponent>(O)->Name()); },
          [](TObject *O, const TValue *, const TValue &V) { As<TComponent>(O)->SetName(V.AsString()); })
      .Property(
          QStringLiteral("Tag"), QStringLiteral("Integer"),
          [](TObject *O, const TValue *) { return TValue(qint64(As<TComponent>(O)->Tag())); },
          [](TObject *O, const TValue *, const TValue &V) { As<TComponent>(O)->SetTag(intptr_t(V.AsInt())); })
      .Property(QStringLiteral("Owner"), QStringLiteral("TComponent"),
                [](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(As<TComponent>(O)->Owner())); })
      .Property(QStringLiteral("ComponentCount"), QStringLiteral("Integer"),
                [](TObject *O, const TValue *) { return TValue(As<TComponent>(O)->ComponentCount()); })
      .IndexedProperty(QStringLiteral("Components"), QStringLiteral("Integer"), QStringLiteral("TComponent"),
                       [](TObject *O, const TValue *I) {
                         // The index is passed on as it comes; this lambda makes no range check of
                         // its own, so an index outside 0 to ComponentCount - 1 is for
                         // Components() to deal with.
                         return TValue(static_cast<TObject *>(As<TComponent>(O)->Components(int(I->AsInt()))));
                       })
      .Method(QStringLiteral("constructor Create(AOwner: TComponent);"),
              [](A &X) -> TValue { return TValue(static_cast<TObject *>(new TComponent(As<TComponent>(X[0].AsObject())))); })
      .Method(QStringLiteral("function FindComponent(const AName: string): TComponent;"), [](A &X) {
        return TValue(static_cast<TObject *>(As<TComponent>(X.Self)->FindComponent(X[0].AsString())));
      });
}

// ---- streams and string lists ----

// A stream's bytes as scripts pass them: one character a byte.
QByteArray BufferBytes(const TValue &V, qint64 ACount) {
  // Turns the script's characters into bytes one for one with Latin-1, the encoding the read
  // methods use in the other direction. Characters 0 to 255 therefore survive a round trip, which
  // makes a string usable as a byte buffer.
  const QByteArray B = V.AsString().toLatin1();
  // A negative count is raised to 0 and gives no bytes. A count beyond the end gives what there
  // is: 'abc' with a count of 5 yields three bytes, not five, so a caller that needs the exact
  // number has to compare sizes afterwards, as WriteBuffer does.
  return B.left(std::max<qint64>(0, ACount));
}

void Streams(TScriptEngine &E) {
  // The members have the ordinals 0, 1 and 2, the same numbers as the three Word constants below.
  // Seek depends on these numbers when it picks the origin.
  E.AddType(QStringLiteral("TSeekOrigin"), QStringLiteral("(soBeginning, soCurrent, soEnd)"));
  E.AddConstant(QStringLiteral("soFromBeginning"), QStringLiteral("Word"), TValue(0));
  E.AddConstant(QStringLiteral("soFromCurrent"), QStringLiteral("Word"), TValue(1));
  E.AddConstant(QStringLiteral("soFromEnd"), QStringLiteral("Word"), TValue(2));
  // The stream exceptions form a small tree, and the parent is declared before the two classes
  // that name it, so a script handler for EStreamError can stand for read and write errors too.
  E.AddExceptionClass(QStringLiteral("EStreamError"), QStringLiteral("Exception"));
  E.AddExceptionClass(QStringLiteral("EReadError"), QStringLiteral("EStreamError"));
  E.AddExceptionClass(QStringLiteral("EWriteError"), QStringLiteral("EStreamError"));
  E.AddExceptionClass(QStringLiteral("EFOpenError"), QStringLiteral("EInOutError"));
  E.AddExceptionClass(QStringLiteral("EFCreateError"), QStringLiteral("EInOutError"));
  // A short name for the downcast. The member lambdas capture it by value because they are kept by
  // the engine after this function has returned, when a reference to this local would be dangling.
  // The other small cast helpers in later groups are captured by value for the same reason.
  const auto S = [](TObject *O) { return As<TStream>(O); };
  E.AddClass<TStream>(QStringLiteral("TStream"), QStringLiteral("TObject"))
      .Property(
          QStringLiteral("Position"), QStringLiteral("Int64"), [S](TObject *O, const TValue *) { return TValue(S(O)->Position()); },
          [S](TObject *O, const TValue *, const TValue &V) { S(O)->SetPosition(V.AsInt()); })
      .Property(
          QStringLiteral("Size"), QStringLiteral("Int64"), [S](TObject *O, const TValue *) { return TValue(S(O)->Size()); },
          [S](TObject *O, const TValue *, const TValue &V) { S(O)->SetSize(V.AsInt()); })
      .Method(QStringLiteral("function Read(var Buffer: string; Count: LongInt): LongInt;"),
              [S](A &X) {
                // The number of bytes asked for is only an upper limit: the array that comes back
                // may be shorter, for instance near the end of the stream. Its size, not Count, is
                // therefore what the script gets as the result.
                const QByteArray B = S(X.Self)->Read(X[1].AsInt());
                // The var buffer is replaced as a whole by the bytes read, one character a byte,
                // so its old content and length do not matter.
                X[0] = TValue(QString::fromLatin1(B));
                return TValue(qint64(B.size()));
              })
      .Method(QStringLiteral("function Write(const Buffer: string; Count: LongInt): LongInt;"),
              [S](A &X) { return TValue(S(X.Self)->Write(BufferBytes(X[0], X[1].AsInt()))); })
      .Method(QStringLiteral("procedure ReadBuffer(var Buffer: string; Count: LongInt);"),
              [S](A &X) {
                X[0] = TValue(QString::fromLatin1(S(X.Self)->ReadBuffer(X[1].AsInt())));
                return None();
              })
      .Method(QStringLiteral("procedure WriteBuffer(const Buffer: string; Count: LongInt);"),
              [S](A &X) {
                // X[1] is the length the script promises; BufferBytes can deliver less if the
                // string is shorter.
                const QByteArray B = BufferBytes(X[0], X[1].AsInt());
                // WriteBuffer is all or nothing: with 'abc' and a count of 5 it holds 3 bytes, 3 <
                // 5, and it throws before the stream has been touched. Write, in contrast, passes
                // on the three bytes it has and reports what the stream answers.
                if (B.size() < X[1].AsInt())
                  throw EWriteError(QStringLiteral("Stream write error"));
                S(X.Self)->WriteBuffer(B);
                return None();
              })
      .Method(QStringLiteral("function Seek(Offset: Int64; Origin: Word): Int64;"),
              [S](A &X) {
                // Origin arrives as a plain number. 1 seeks from the current position and 2 from
                // the end; 0 and other numbers count from the beginning, so an unknown origin does
                // not raise an error here.
                const qint64 O = X[1].AsInt();
                return TValue(S(X.Self)->Seek(X[0].AsInt(), O == 1 ? soCurrent : O == 2 ? soEnd : soBeginning));
              })
      .Method(QStringLiteral("function CopyFrom(Source: TStream; Count: Int64): Int64;"), [S](A &X) {
        // Nil and objects that are not streams both end up null here and raise EStreamError. The
        // copy takes its source by reference, so there has to be a real stream before the pointer
        // is dereferenced.
        auto *Source = S(X[0].AsObject());
        if (!Source)
          throw EStreamError(QStringLiteral("No stream to copy from"));
        return TValue(S(X.Self)->CopyFrom(*Source, X[1].AsInt()));
      });
  const auto M = [](TObject *O) { return As<TMemoryStream>(O); };
  // The constructor ignores X.Self, since there is no object yet, and returns the new stream. No
  // pointer to it is kept here, so the script side decides how long the stream lives. The other
  // constructors in these groups work in the same way.
  E.AddClass<TMemoryStream>(QStringLiteral("TMemoryStream"), QStringLiteral("TStream"))
      .Method(QStringLiteral("constructor Create;"), [](A &) { return TValue(static_cast<TObject *>(new TMemoryStream)); })
      .Method(QStringLiteral("procedure Clear;"),
              [M](A &X) {
                M(X.Self)->Clear();
                return None();
              })
      .Method(QStringLiteral("procedure LoadFromFile(const FileName: string);"),
              [M](A &X) {
                M(X.Self)->LoadFromFile(X[0].AsString());
                return None();
              })
      .Method(QStringLiteral("procedure SaveToFile(const FileName: string);"),
              [M](A &X) {
                M(X.Self)->SaveToFile(X[0].AsString());
                return None();
              })
      .Method(QStringLiteral("procedure LoadFromStream(Stream: TStream);"),
              [M, S](A &X) {
                // With nil or an object that is not a stream, this method and SaveToStream do
                // nothing and raise no error, unlike CopyFrom above.
                if (auto *From = S(X[0].AsObject()))
                  M(X.Self)->LoadFromStream(*From);
                return None();
              })
      .Method(QStringLiteral("procedure SaveToStream(Stream: TStream);"), [M, S](A &X) {
        if (auto *To = S(X[0].AsObject()))
          M(X.Self)->SaveToStream(*To);
        return None();
      });
  // Mode takes the fm constants that FileModes declares from the same C++ values, so the number
  // can be passed on unchanged. FileName is read-only because the file is chosen when the stream
  // is created.
  E.AddClass<TFileStream>(QStringLiteral("TFileStream"), QStringLiteral("TStream"))
      .Method(QStringLiteral("constructor Create(const FileName: string; Mode: Word);"),
              [](A &X) { return TValue(static_cast<TObject *>(new TFileStream(X[0].AsString(), int(X[1].AsInt())))); })
      .Property(QStringLiteral("FileName"), QStringLiteral("string"),
                [](TObject *O, const TValue *) { return TValue(As<TFileStream>(O)->FileName()); });
  // Builds on the declaration of TMemoryStream and adds its own constructor, because the inherited
  // one would create a plain memory stream. Its text methods use UTF-8, while the inherited Read
  // and Write treat a string as one byte a character. A script that mixes the two on the same
  // stream sees different bytes for characters beyond ASCII.
  E.AddClass<TStringStream>(QStringLiteral("TStringStream"), QStringLiteral("TMemoryStream"))
      .Method(QStringLiteral("constructor Create(const AString: string);"),
              [](A &X) { return TValue(static_cast<TObject *>(new TStringStream(X[0].AsString()))); })
      .Property(QStringLiteral("DataString"), QStringLiteral("string"),
                [](TObject *O, const TValue *) { return TValue(As<TStringStream>(O)->DataString()); })
      .Method(QStringLiteral("procedure WriteString(const AString: string);"),
              [](A &X) {
                // The text becomes UTF-8 bytes, so one character can take several. ReadString
                // counts bytes too: the letter é is two bytes long, and a script needs a Count of
                // 2 to read it back whole.
                As<TStringStream>(X.Self)->WriteBuffer(X[0].AsString().toUtf8());
                return None();
              })
      .Method(QStringLiteral("function ReadString(Count: LongInt): string;"),
              [](A &X) { return TValue(QString::fromUtf8(As<TStringStream>(X.Self)->Read(X[0].AsInt()))); });
}

// The members are declared on TStrings rather than TStringList, so they also serve the lists that
// controls hand out, such as the Items of a combo box or the Lines of a memo. The lambdas call the
// C++ object through its TStrings interface, and a list that overrides those functions, as
// TMemoLines does, reacts in its own way.
void StringLists(TScriptEngine &E) {
  const auto Str = [](TObject *O) { return As<TStrings>(O); };
  E.AddClass<TStrings>(QStringLiteral("TStrings"), QStringLiteral("TPersistent"))
      .Property(QStringLiteral("Count"), QStringLiteral("Integer"),
                [Str](TObject *O, const TValue *) { return TValue(Str(O)->Count()); })
      .Property(
          QStringLiteral("Text"), QStringLiteral("string"), [Str](TObject *O, const TValue *) { return TValue(Str(O)->Text()); },
          [Str](TObject *O, const TValue *, const TValue &V) { Str(O)->SetText(V.AsString()); })
      .Property(
          QStringLiteral("CommaText"), QStringLiteral("string"),
          [Str](TObject *O, const TValue *) { return TValue(Str(O)->CommaText()); },
          [Str](TObject *O, const TValue *, const TValue &V) { Str(O)->SetCommaText(V.AsString()); })
      .IndexedProperty(
          QStringLiteral("Strings"), QStringLiteral("Integer"), QStringLiteral("string"),
          [Str](TObject *O, const TValue *I) { return TValue(Str(O)->Get(int(I->AsInt()))); },
          [Str](TObject *O, const TValue *I, const TValue &V) { Str(O)->Put(int(I->AsInt()), V.AsString()); }, true)
      .IndexedProperty(
          QStringLiteral("Objects"), QStringLiteral("Integer"), QStringLiteral("TObject"),
          [Str](TObject *O, const TValue *I) { return TValue(Str(O)->GetObject(int(I->AsInt()))); },
          [Str](TObject *O, const TValue *I, const TValue &V) { Str(O)->PutObject(int(I->AsInt()), V.AsObject()); })
      .IndexedProperty(
          QStringLiteral("Values"), QStringLiteral("string"), QStringLiteral("string"),
          [Str](TObject *O, const TValue *I) { return TValue(Str(O)->Values(I->AsString())); },
          [Str](TObject *O, const TValue *I, const TValue &V) { Str(O)->SetValues(I->AsString(), V.AsString()); })
      .IndexedProperty(QStringLiteral("Names"), QStringLiteral("Integer"), QStringLiteral("string"),
                       [Str](TObject *O, const TValue *I) { return TValue(Str(O)->Names(int(I->AsInt()))); })
      .Method(QStringLiteral("function Add(const S: string): Integer;"),
              [Str](A &X) { return TValue(Str(X.Self)->Add(X[0].AsString())); })
      .Method(QStringLiteral("function AddObject(const S: string; AObject: TObject): Integer;"),
              [Str](A &X) { return TValue(Str(X.Self)->AddObject(X[0].AsString(), X[1].AsObject())); })
      .Method(QStringLiteral("procedure Insert(Index: Integer; const S: string);"),
              [Str](A &X) {
                Str(X.Self)->Insert(int(X[0].AsInt()), X[1].AsString());
                return None();
              })
      .Method(QStringLiteral("procedure Delete(Index: Integer);"),
              [Str](A &X) {
                Str(X.Self)->Delete(int(X[0].AsInt()));
                return None();
              })
      .Method(QStringLiteral("procedure Clear;"),
              [Str](A &X) {
                Str(X.Self)->Clear();
                return None();
              })
      .Method(QStringLiteral("function IndexOf(const S: string): Integer;"),
              [Str](A &X) { return TValue(Str(X.Self)->IndexOf(X[0].AsString())); })
      .Method(QStringLiteral("function IndexOfName(const Name: string): Integer;"),
              [Str](A &X) { return TValue(Str(X.Self)->IndexOfName(X[0].AsString())); })
      .Method(QStringLiteral("procedure Assign(Source: TPersistent);"),
              [Str](A &X) {
                // The parameter is declared TPersistent, so a script can pass something that holds
                // no strings. The cast is then null and the target list keeps its content.
                if (auto *S = Str(X[0].AsObject()))
                  Str(X.Self)->Assign(S);
                return None();
              })
      .Method(QStringLiteral("procedure AddStrings(Strings: TStrings);"),
              [Str](A &X) {
                if (auto *S = Str(X[0].AsObject()))
                  Str(X.Self)->AddStrings(S);
                return None();
              })
      .Method(QStringLiteral("procedure LoadFromFile(const FileName: string);"),
              [Str](A &X) {
                Str(X.Self)->LoadFromFile(X[0].AsString());
                return None();
              })
      .Method(QStringLiteral("procedure SaveToFile(const FileName: string);"),
              [Str](A &X) {
                // A list read from a file keeps that file's encoding; any other is written as
                // UTF-8, the desktop's own.
                TStrings *S = Str(X.Self);
                if (S->HasEncoding())
                  S->SaveToFile(X[0].AsString());
                else
                  S->SaveToFile(X[0].AsString(), TEncoding::UTF8NoBOM);
                return None();
              })
      .Method(QStringLiteral("procedure LoadFromStream(Stream: TStream);"),
              [Str](A &X) {
                // String lists load and save through the device beneath a stream, so the script's
                // stream object is unwrapped with Device() first. Nil or another kind of object
                // leaves the list as it is.
                if (auto *S = As<TStream>(X[0].AsObject()))
                  Str(X.Self)->LoadFromStream(S->Device());
                return None();
              })
      .Method(QStringLiteral("procedure SaveToStream(Stream: TStream);"), [Str](A &X) {
        if (auto *S = As<TStream>(X[0].AsObject()))
          Str(X.Self)->SaveToStream(S->Device());
        return None();
      });
  // TStrings has no constructor for scripts; a script makes its own list through this class and
  // gets the other kinds of TStrings from properties of controls.
  E.AddClass<TStringList>(QStringLiteral("TStringList"), QStringLiteral("TStrings"))
      .Property(
          QStringLiteral("Sorted"), QStringLiteral("Boolean"),
          [](TObject *O, const TValue *) { return TValue(As<TStringList>(O)->Sorted()); },
          [](TObject *O, const TValue *, const TValue &V) { As<TStringList>(O)->SetSorted(V.AsBool()); })
      .Method(QStringLiteral("constructor Create;"), [](A &) { return TValue(static_cast<TObject *>(new TStringList)); })
      .Method(QStringLiteral("procedure Sort;"), [](A &X) {
        As<TStringList>(X.Self)->Sort();
        return None();
      });
}


// ---- controls ----

// A memo's lines as TStrings for scripts (Memo1.Lines.Add ...): every change is written
// back to the memo at once.
class TMemoLines : public TStrings {
public:
  // Keeps no copy of the text, only the memo it reads from and writes to. Lines typed by the user
  // and lines changed by a script are therefore the same lines.
  explicit TMemoLines(TMemo *AMemo) : FMemo(AMemo) {}
  // Asks the memo anew each time, since the text can change between two calls without this object
  // hearing of it.
  int Count() const override { return static_cast<int>(FMemo->Lines().size()); }
  QString Get(int Index) const override {
    // Checked before at(), which requires a valid index and does not raise an exception a script
    // could catch.
    Check(Index, Count());
    return FMemo->Lines().at(Index);
  }
  // Changes a copy of the lines and sets the whole text again, as do Insert and Delete. One small
  // change thus costs a rewrite of the entire memo, which a script adding many lines one by one
  // will notice. The check comes before the write, so a bad index leaves the memo as it was.
  void Put(int Index, const QString &S) override {
    QStringList L = FMemo->Lines();
    Check(Index, int(L.size()));
    L[Index] = S;
    FMemo->SetLines(L);
  }
  void Insert(int Index, const QString &S) override {
    QStringList L = FMemo->Lines();
    // One more position is allowed than there are lines, because inserting at the end is valid.
    // With three lines the indexes 0 to 3 pass, and 3 appends; Put and Delete would refuse 3.
    Check(Index, int(L.size()) + 1);
    L.insert(Index, S);
    FMemo->SetLines(L);
  }
  void Delete(int Index) override {
    QStringList L = FMemo->Lines();
    Check(Index, int(L.size()));
    L.removeAt(Index);
    FMemo->SetLines(L);
  }
  void Clear() override { FMemo->SetLines({}); }

private:
  // Accepts 0 up to, but not including, ACount. Index 3 fails with ACount 3 and passes with ACount
  // 4, which is how Insert permits the end position. The exception carries the refused index.
  static void Check(int Index, int ACount) {
    if (Index < 0 || Index >= ACount)
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  }
  // Not owned. The pointer stays valid for as long as the object is reachable, because the holder
  // containing it is a child of this very memo and is destroyed with it.
  TMemo *FMemo;
};

// Keeps a memo's TMemoLines as long as the memo lives (a child object of the memo).
class TMemoLinesHolder : public QObject {
public:
  // Handing the memo to QObject as parent is what ties the two lifetimes together: Qt deletes
  // children with their parent. The object name is just a label, since MemoLines looks for the C++
  // type and not for the name.
  explicit TMemoLinesHolder(TMemo *AMemo) : QObject(AMemo), Lines(AMemo) { setObjectName(QStringLiteral("ScriptMemoLines")); }
  // Held by value, so its address stays the same while the holder lives and the pointer given to
  // scripts can be used again and again.
  TMemoLines Lines;
};

TStrings *MemoLines(TMemo *AMemo) {
  for (QObject *C : AMemo->children())
    if (auto *H = dynamic_cast<TMemoLinesHolder *>(C))
      return &H->Lines;
  // There is no matching delete: the new holder belongs to the memo from its constructor on.
  return &(new TMemoLinesHolder(AMemo))->Lines;
}

// An event property: a script procedure assigned to it becomes the handler.
template <class C> TPropSetter NotifySetter(TNotifyEvent C::*AEvent) {
  // The pointer to the event member is captured by value, so one template serves any class with a
  // TNotifyEvent field. Assigning converts the script value with NotifyEvent and stores the result
  // in the C++ event, replacing the handler that was there. An object that is not a C is ignored.
  // Properties built on this have an empty getter, so a script can set such an event but is given
  // no way to read it.
  return [AEvent](TObject *O, const TValue *, const TValue &V) {
    if (auto *X = As<C>(O))
      X->*AEvent = TScriptEngine::NotifyEvent(V);
  };
}

// A control class: its own published properties, its constructor and its events.
template <class C> TScriptClass &Control(TScriptEngine &E, const char *AName, const char *AParent) {
  // MetaProperties takes over what the class publishes in its Qt meta-object, so the groups below
  // add just what that does not cover: events, string lists and pictures. C needs its own
  // staticMetaObject and a constructor taking a TComponent owner. A nil owner in the script
  // becomes a null pointer here. AName and AParent are free text, so the name has to be matched to
  // C by hand at each use.
  return E.AddClass<C>(QLatin1String(AName), QLatin1String(AParent))
      .MetaProperties(&C::staticMetaObject)
      .Method(QStringLiteral("constructor Create(AOwner: TComponent);"),
              [](A &X) { return TValue(static_cast<TObject *>(new C(As<TComponent>(X[0].AsObject())))); });
}

// A font onto a control: its family, size, style and text colour.
void SetControlFont(TControl *C, const TFont &F) {
  // Lets callers pass the result of a cast without testing it first.
  if (!C)
    return;
  C->SetFont(F.ToQFont());
  // A font colour that does not translate to a valid QColor leaves the palette alone, and the
  // control keeps its present text colour while still taking the new family, size and style.
  const QColor Col = ColorToQColor(F.Color);
  if (Col.isValid()) {
    // Works on a copy, because palette() gives read-only access; nothing is visible until
    // setPalette() at the end.
    QPalette P = C->Widget()->palette();
    // Three roles are set since Qt widgets draw their text with different ones: labels use
    // WindowText, edit fields Text and push buttons ButtonText. Setting one alone would colour
    // some kinds of control and not others.
    P.setColor(QPalette::WindowText, Col);
    P.setColor(QPalette::Text, Col);
    P.setColor(QPalette::ButtonText, Col);
    C->Widget()->setPalette(P);
  }
}

// A control's font as a view: its family, size and style, and the colour of its text.
TValue ControlFont(TControl *C) {
  // The view returned below can be kept in a script variable after the control has gone. QPointer
  // turns null when the widget is destroyed, so both functions can notice that. A null control
  // gives a null widget from the start.
  QPointer<QWidget> W = C ? C->Widget() : nullptr;
  // The view stores two functions rather than a font: one builds a TFont from the widget's present
  // state, the other puts a changed font back. Reading through it therefore shows the current
  // font, and a default TFont once the widget is gone. The colour is read from WindowText, one of
  // the three roles SetControlFont writes.
  return HeldObject<TScriptFontView>(
      [W] { return W ? TFont::FromQFont(W->font(), QColorToColor(W->palette().color(QPalette::WindowText))) : TFont(); },
      [W](const TFont &F) {
        // Only the widget is guarded against destruction, so the control is looked up from it at
        // the moment of writing instead of being captured. If either is missing, the change is
        // dropped.
        if (TControl *Ctl = W ? ControlOf(W) : nullptr)
          SetControlFont(Ctl, F);
      });
}

// Declares TControl with the members that have getters and setters of their own in C++, then the
// Delphi class names above the concrete controls. It has to run before StandardControls and the
// other groups whose classes name TWinControl, TCustomControl or TGraphicControl as their parent.
void Controls(TScriptEngine &E) {
  const auto Ctl = [](TObject *O) { return As<TControl>(O); };
  // Makes the getter and setter of an Integer property from two member function pointers. The
  // pointers are copied into the lambdas, so the pair does not depend on the table or the loop
  // variable it came from.
  const auto Int = [Ctl](int (TControl::*Get)() const, void (TControl::*Set)(int)) {
    return std::make_pair(TPropGetter([Ctl, Get](TObject *O, const TValue *) { return TValue((Ctl(O)->*Get)()); }),
                          TPropSetter([Ctl, Set](TObject *O, const TValue *, const TValue &V) { (Ctl(O)->*Set)(int(V.AsInt())); }));
  };
  // Align is passed as a number both ways, so the members have to stand in the order of the C++
  // TAlign. Assigning clamps the number first: a negative one becomes 0 and one above alCustom
  // becomes alCustom, so the cast does not produce a value outside the enumeration.
  E.AddType(QStringLiteral("TAlign"), QStringLiteral("(alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)"));
  TScriptClass &C = E.AddClass<TControl>(QStringLiteral("TControl"), QStringLiteral("TComponent"));
  // Integer properties that share one shape. To add another, name it here with its two functions;
  // the loop below declares it.
  static const std::tuple<const char *, int (TControl::*)() const, void (TControl::*)(int)> Ints[] = {
      {"Left", &TControl::Left, &TControl::SetLeft},       {"Top", &TControl::Top, &TControl::SetTop},
      {"Width", &TControl::Width, &TControl::SetWidth},    {"Height", &TControl::Height, &TControl::SetHeight},
      {"TabOrder", &TControl::TabOrder, &TControl::SetTabOrder}};
  for (const auto &I : Ints) {
    auto GS = Int(std::get<1>(I), std::get<2>(I));
    C.Property(QLatin1String(std::get<0>(I)), QStringLiteral("Integer"), GS.first, GS.second);
  }
  C.Property(
       QStringLiteral("Visible"), QStringLiteral("Boolean"), [Ctl](TObject *O, const TValue *) { return TValue(Ctl(O)->Visible()); },
       [Ctl](TObject *O, const TValue *, const TValue &V) { Ctl(O)->SetVisible(V.AsBool()); })
      .Property(
          QStringLiteral("Enabled"), QStringLiteral("Boolean"), [Ctl](TObject *O, const TValue *) { return TValue(Ctl(O)->Enabled()); },
          [Ctl](TObject *O, const TValue *, const TValue &V) { Ctl(O)->SetEnabled(V.AsBool()); })
      .Property(
          QStringLiteral("Hint"), QStringLiteral("string"), [Ctl](TObject *O, const TValue *) { return TValue(Ctl(O)->Hint()); },
          [Ctl](TObject *O, const TValue *, const TValue &V) { Ctl(O)->SetHint(V.AsString()); })
      .Property(
          QStringLiteral("Parent"), QStringLiteral("TControl"),
          [](TObject *O, const TValue *) {
            // A TObject is not itself a widget type, so the cast crosses over to the QWidget side
            // of the control and the result crosses back. The answer is null when the object is no
            // widget, when it has no parent, or when the parent is a plain Qt widget without a
            // TObject side. The setter uses the same crossing, which means that nil or an object
            // that is no widget calls SetParent with null.
            auto *W = dynamic_cast<QWidget *>(O);
            return TValue(W ? dynamic_cast<TObject *>(W->parentWidget()) : nullptr);
          },
          [Ctl](TObject *O, const TValue *, const TValue &V) { Ctl(O)->SetParent(dynamic_cast<QWidget *>(V.AsObject())); })
      .Method(QStringLiteral("procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer);"), [Ctl](A &X) {
        Ctl(X.Self)->SetBounds(int(X[0].AsInt()), int(X[1].AsInt()), int(X[2].AsInt()), int(X[3].AsInt()));
        return None();
      });
  C.Property(
       QStringLiteral("Align"), QStringLiteral("TAlign"), [Ctl](TObject *O, const TValue *) { return TValue(int(Ctl(O)->Align())); },
       [Ctl](TObject *O, const TValue *, const TValue &V) { Ctl(O)->SetAlign(TAlign(std::clamp<qint64>(V.AsInt(), 0, alCustom))); })
      .Property(QStringLiteral("Font"), QStringLiteral("TFont"),
                [](TObject *O, const TValue *) { return ControlFont(As<TControl>(O)); },
                [](TObject *O, const TValue *, const TValue &V) {
                  // Assigning a font copies its present value onto the control. Later changes to
                  // the source font do not follow, and a value that is not a font object is
                  // ignored.
                  if (auto *F = As<TScriptFont>(V.AsObject()))
                    SetControlFont(As<TControl>(O), F->Value());
                })
      .Method(QStringLiteral("procedure Show;"),
              [Ctl](A &X) {
                Ctl(X.Self)->Show();
                return None();
              })
      .Method(QStringLiteral("procedure Hide;"),
              [Ctl](A &X) {
                Ctl(X.Self)->Hide();
                return None();
              })
      .Method(QStringLiteral("procedure Invalidate;"),
              [Ctl](A &X) {
                Ctl(X.Self)->Invalidate();
                return None();
              })
      .Method(QStringLiteral("procedure BringToFront;"), [Ctl](A &X) {
        Ctl(X.Self)->BringToFront();
        return None();
      });
  // The Delphi names between TControl and the controls.
  E.AddClass<TControl>(QStringLiteral("TWinControl"), QStringLiteral("TControl"))
      .Method(QStringLiteral("function Focused: Boolean;"), [Ctl](A &X) { return TValue(Ctl(X.Self)->Focused()); })
      .Method(QStringLiteral("function CanFocus: Boolean;"), [Ctl](A &X) { return TValue(Ctl(X.Self)->CanFocus()); })
      .Method(QStringLiteral("procedure SetFocus;"), [Ctl](A &X) {
        Ctl(X.Self)->SetFocus();
        return None();
      });
  // This name and the next add no members and are bound to the same C++ class as TControl. They
  // are there so that scripts see the Delphi hierarchy: TNotebook and TTabSet hang under the
  // first, TLabel and TImage under the second.
  E.AddClass<TControl>(QStringLiteral("TCustomControl"), QStringLiteral("TWinControl"));
  E.AddClass<TControl>(QStringLiteral("TGraphicControl"), QStringLiteral("TControl"));
}


// ---- buttons and other standard controls ----

void StandardControls(TScriptEngine &E) {
  // Declares the concrete controls. Most of them need just a name, a parent and their events,
  // because Control() takes the published properties from Qt's meta-object. The C++ class in the
  // angle brackets and the quoted name have to agree.
  Control<TLabel>(E, "TLabel", "TGraphicControl");
  // The empty braces are the missing getter: events can be assigned but not read. The member
  // pointer names the class that owns the event field.
  Control<TEdit>(E, "TEdit", "TWinControl")
      .Property(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TEdit::OnChange));
  Control<TButton>(E, "TButton", "TWinControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TButton::OnClick));
  // Needs no OnClick of its own, as it is declared as a child of TButton, which has one.
  Control<TBitBtn>(E, "TBitBtn", "TButton");
  Control<TSpeedButton>(E, "TSpeedButton", "TGraphicControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TSpeedButton::OnClick));
  Control<TCheckBox>(E, "TCheckBox", "TWinControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TCheckBox::OnClick));
  Control<TRadioButton>(E, "TRadioButton", "TWinControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TRadioButton::OnClick));
  Control<TGroupBox>(E, "TGroupBox", "TWinControl");
  // Hands out the address of the list inside the combo box, not a copy, so Items.Add in a script
  // changes the box directly. There is no setter; a script replaces the content through the list
  // itself, for example with Items.Assign. TListBox does the same.
  Control<TComboBox>(E, "TComboBox", "TWinControl")
      .Property(QStringLiteral("Items"), QStringLiteral("TStrings"),
                [](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(&As<TComboBox>(O)->Items())); })
      .Property(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TComboBox::OnChange));
  Control<TListBox>(E, "TListBox", "TWinControl")
      .Property(QStringLiteral("Items"), QStringLiteral("TStrings"),
                [](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(&As<TListBox>(O)->Items())); })
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TListBox::OnClick));
  // A memo keeps its text as a QStringList and has no TStrings to point to, so Lines goes through
  // the adapter that MemoLines creates or finds again.
  Control<TMemo>(E, "TMemo", "TWinControl")
      .Property(QStringLiteral("Lines"), QStringLiteral("TStrings"),
                [](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(MemoLines(As<TMemo>(O)))); })
      .Property(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TMemo::OnChange));
  Control<TPanel>(E, "TPanel", "TWinControl");
  Control<TRadioGroup>(E, "TRadioGroup", "TWinControl");
  Control<TPageControl>(E, "TPageControl", "TWinControl")
      .Property(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TPageControl::OnChange));
  Control<TTabSheet>(E, "TTabSheet", "TWinControl");
  Control<TToolBar>(E, "TToolBar", "TWinControl");
  Control<TToolButton>(E, "TToolButton", "TControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TToolButton::OnClick));

  Control<TImage>(E, "TImage", "TGraphicControl")
      .Property(
          QStringLiteral("Picture"), QStringLiteral("TPicture"),
          [](TObject *O, const TValue *) {
            // The picture view can outlive the image control, just as the font view can outlive
            // its control. Once the control is gone, reading gives an empty QImage and writing
            // does nothing. The control holds a pixmap while the view works with a QImage, which
            // is why there is a conversion in each direction.
            QPointer<TImage> I = As<TImage>(O);
            return HeldObject<TScriptPictureView>([I] { return I ? I->Picture().toImage() : QImage(); },
                                                   [I](const QImage &P) {
                                                     if (I)
                                                       I->SetPicture(QPixmap::fromImage(P));
                                                   });
          },
          [](TObject *O, const TValue *, const TValue &V) {
            // Takes over the image as it is at this moment; the two picture objects are not linked
            // afterwards. A value that is not a picture leaves the control unchanged.
            if (auto *P = As<TScriptPicture>(V.AsObject()))
              As<TImage>(O)->SetPicture(QPixmap::fromImage(P->Image()));
          });
}

// ---- forms ----

void Forms(TScriptEngine &E) {
  // OnClose passes the action as a number in both directions, so these members have to keep the
  // order of the C++ enumeration.
  E.AddType(QStringLiteral("TCloseAction"), QStringLiteral("(caNone, caHide, caFree, caMinimize)"));
  E.AddType(QStringLiteral("TCloseEvent"), QStringLiteral("procedure(Sender: TObject; var Action: TCloseAction) of object"));
  // Show is declared again although TControl has one, so that a form's is called through TForm.
  // ShowModal returns its result as a number, to be compared with the mr constants that the
  // Dialogs group declares.
  Control<TForm>(E, "TForm", "TWinControl")
      .Method(QStringLiteral("function ShowModal: Integer;"), [](A &X) { return TValue(qint64(As<TForm>(X.Self)->ShowModal())); })
      .Method(QStringLiteral("procedure Show;"),
              [](A &X) {
                As<TForm>(X.Self)->Show();
                return None();
              })
      .Method(QStringLiteral("procedure Close;"),
              [](A &X) {
                As<TForm>(X.Self)->Close();
                return None();
              })
      .Method(QStringLiteral("procedure Release;"),
              [](A &X) {
                As<TForm>(X.Self)->Release();
                return None();
              })
      .Property(QStringLiteral("OnShow"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TForm::OnShow))
      .Property(QStringLiteral("OnActivate"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TForm::OnActivate))
      .Property(QStringLiteral("OnDestroy"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TForm::OnDestroy))
      .Property(QStringLiteral("OnClose"), QStringLiteral("TCloseEvent"), {},
                [](TObject *O, const TValue *, const TValue &V) {
                  // The script value is captured by value and so remains available for as long as
                  // this handler is assigned to the form.
                  if (auto *F = As<TForm>(O))
                    F->OnClose = [V](TObject *ASender, TCloseAction &AAction) {
                      // The arguments follow the order of TCloseEvent: the sender at index 0 and
                      // the action at index 1. The action goes in with the value the form
                      // proposes, so a handler can inspect it before deciding.
                      std::vector<TValue> Args{TValue(ASender), TValue(qint64(AAction))};
                      TScriptEngine::CallEvent(V, Args);
                      // Takes back the var parameter. If the form proposes caHide (1) and the
                      // script sets Action to caFree (2), Args[1] holds 2 after the call and the
                      // form receives caFree. A handler that leaves Action alone sends the
                      // proposal back unchanged.
                      AAction = TCloseAction(Args[1].AsInt());
                    };
                });
  E.AddClass<TApplication>(QStringLiteral("TApplication"), QStringLiteral("TComponent"))
      .Property(
          QStringLiteral("Title"), QStringLiteral("string"),
          [](TObject *O, const TValue *) { return TValue(As<TApplication>(O)->Title()); },
          [](TObject *O, const TValue *, const TValue &V) { As<TApplication>(O)->SetTitle(V.AsString()); })
      .Method(QStringLiteral("procedure ProcessMessages;"), [](A &) {
        // Runs the events that are waiting, which can include handlers set by the same script.
        // Such a handler then runs inside this call, before the statement after ProcessMessages,
        // and can change what the script relies on.
        QCoreApplication::processEvents();
        return None();
      });
  E.AddClass<TScreen>(QStringLiteral("TScreen"), QStringLiteral("TComponent"))
      .Property(
          QStringLiteral("Cursor"), QStringLiteral("Integer"),
          [](TObject *O, const TValue *) { return TValue(As<TScreen>(O)->Cursor()); },
          [](TObject *O, const TValue *, const TValue &V) { As<TScreen>(O)->SetCursor(TCursor(V.AsInt())); })
      .Property(QStringLiteral("FormCount"), QStringLiteral("Integer"),
                [](TObject *O, const TValue *) { return TValue(As<TScreen>(O)->FormCount()); })
      .IndexedProperty(QStringLiteral("Forms"), QStringLiteral("Integer"), QStringLiteral("TForm"),
                       [](TObject *O, const TValue *I) {
                         return TValue(dynamic_cast<TObject *>(As<TScreen>(O)->Forms(int(I->AsInt()))));
                       })
      .Property(QStringLiteral("ActiveForm"), QStringLiteral("TForm"), [](TObject *O, const TValue *) {
        return TValue(dynamic_cast<TObject *>(As<TScreen>(O)->ActiveForm()));
      });
  // A function without parameters, so a script can write Screen.Cursor as though Screen were a
  // variable. The leading :: picks the program's global object, which stays owned by the program.
  E.AddRoutine(QStringLiteral("function Screen: TScreen;"), [](A &) { return TValue(static_cast<TObject *>(::Screen)); });
}

// ---- notebook and header controls ----

void NotebookAndHeaders(TScriptEngine &E) {
  // Declared before the notebook. A script reaches the names of a notebook's pages through Pages,
  // which is an ordinary TStrings.
  Control<TPage>(E, "TPage", "TCustomControl");
  Control<TNotebook>(E, "TNotebook", "TCustomControl")
      .Property(QStringLiteral("Pages"), QStringLiteral("TStrings"),
                [](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(As<TNotebook>(O)->Pages())); })
      .Property(QStringLiteral("OnPageChanged"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TNotebook::OnPageChanged));
  const auto Sec = [](TObject *O) { return As<THeaderSection>(O); };
  E.AddClass<THeaderSection>(QStringLiteral("THeaderSection"), QStringLiteral("TPersistent"))
      .Property(
          QStringLiteral("Text"), QStringLiteral("string"), [Sec](TObject *O, const TValue *) { return TValue(Sec(O)->Text()); },
          [Sec](TObject *O, const TValue *, const TValue &V) { Sec(O)->SetText(V.AsString()); })
      .Property(
          QStringLiteral("Width"), QStringLiteral("Integer"), [Sec](TObject *O, const TValue *) { return TValue(Sec(O)->Width()); },
          [Sec](TObject *O, const TValue *, const TValue &V) { Sec(O)->SetWidth(int(V.AsInt())); })
      .Property(QStringLiteral("Index"), QStringLiteral("Integer"),
                [Sec](TObject *O, const TValue *) { return TValue(Sec(O)->Index()); });
  // Items has a getter but an empty setter: a section is changed through its own Text and Width,
  // not by putting another object in its place. New sections come from Add, which returns the
  // section so that a script can fill it in at once.
  const auto Secs = [](TObject *O) { return As<THeaderSections>(O); };
  E.AddClass<THeaderSections>(QStringLiteral("THeaderSections"), QStringLiteral("TPersistent"))
      .Property(QStringLiteral("Count"), QStringLiteral("Integer"),
                [Secs](TObject *O, const TValue *) { return TValue(Secs(O)->Count()); })
      .IndexedProperty(
          QStringLiteral("Items"), QStringLiteral("Integer"), QStringLiteral("THeaderSection"),
          [Secs](TObject *O, const TValue *I) { return TValue(static_cast<TObject *>(Secs(O)->Items(int(I->AsInt())))); }, {},
          true)
      .Method(QStringLiteral("function Add: THeaderSection;"),
              [Secs](A &X) { return TValue(static_cast<TObject *>(Secs(X.Self)->Add())); })
      .Method(QStringLiteral("procedure Clear;"), [Secs](A &X) {
        Secs(X.Self)->Clear();
        return None();
      });
  // Comes after the two section classes because its Sections property is of one of those types.
  Control<THeaderControl>(E, "THeaderControl", "TWinControl")
      .Property(QStringLiteral("Sections"), QStringLiteral("THeaderSections"), [](TObject *O, const TValue *) {
        return TValue(static_cast<TObject *>(As<THeaderControl>(O)->Sections()));
      });
  E.AddType(QStringLiteral("TTabChangeEvent"),
            QStringLiteral("procedure(Sender: TObject; NewTab: Integer; var AllowChange: Boolean) of object"));
  Control<TTabSet>(E, "TTabSet", "TCustomControl")
      .Property(QStringLiteral("Tabs"), QStringLiteral("TStrings"),
                [](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(As<TTabSet>(O)->Tabs())); })
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TTabSet::OnClick))
      .Property(QStringLiteral("OnChange"), QStringLiteral("TTabChangeEvent"), {},
                [](TObject *O, const TValue *, const TValue &V) {
                  // Works like the form's OnClose: the script value is kept by copy in a C++
                  // handler that translates the arguments. TNotifyEvent's setter cannot be used
                  // because this event has more parameters than the sender.
                  if (auto *T = As<TTabSet>(O))
                    T->OnChange = [V](TObject *ASender, int ANewTab, bool &AAllow) {
                      // The order must match TTabChangeEvent as declared above. AAllow goes in
                      // with the caller's value, so a handler that does not mention AllowChange
                      // leaves the decision as it was.
                      std::vector<TValue> Args{TValue(ASender), TValue(ANewTab), TValue(AAllow)};
                      TScriptEngine::CallEvent(V, Args);
                      // Index 2 is the var parameter AllowChange; without this line a script could
                      // not refuse the change of tab.
                      AAllow = Args[2].AsBool();
                    };
                });
}

// ---- interface basics ----

TValue GuidValue(const QUuid &G) {
  // The eight single bytes become a list of their own, matching the D4 array of the script record.
  TValueList D4;
  for (int J = 0; J < 8; ++J)
    D4.push_back(TValue(qint64(G.data4[J])));
  // A script record is a list of its fields in declared order, here D1, D2, D3 and D4 of TGUID.
  // The numbers are widened to 64 bits, so a D1 of 0xFFFFFFFF stays 4294967295 instead of turning
  // negative.
  return TValue::List({TValue(qint64(G.data1)), TValue(qint64(G.data2)), TValue(qint64(G.data3)), TValue::List(D4)});
}

// The reverse of GuidValue, used wherever a script passes a TGUID in.
QUuid GuidOf(const TValue &V) {
  // Checks the shape before anything is indexed, and the order of the tests matters: the value has
  // to be a list before its size is asked, and has to hold four items before the fourth is looked
  // at. A value with another shape gives the null GUID rather than an error. Items beyond the
  // expected number are ignored.
  if (V.Kind != TValue::vList || V.Items().size() < 4 || V.Items()[3].Kind != TValue::vList ||
      V.Items()[3].Items().size() < 8)
    return QUuid();
  const TValueList &L = V.Items();
  const TValueList &D = L[3].Items();
  // Cuts a script number down to a byte. The casts in the constructor call below do the same for
  // the wider fields.
  const auto B = [&D](int J) { return uchar(D[size_t(J)].AsInt()); };
  return QUuid(uint(L[0].AsInt()), ushort(L[1].AsInt()), ushort(L[2].AsInt()), B(0), B(1), B(2), B(3), B(4), B(5), B(6),
               B(7));
}

void Interfaces(TScriptEngine &E) {
  E.AddType(QStringLiteral("HResult"), QStringLiteral("LongInt"));
  E.AddType(QStringLiteral("TGUID"), QStringLiteral("record D1: LongWord; D2: Word; D3: Word; D4: array[0..7] of Byte; end"));
  E.AddType(QStringLiteral("TCLSID"), QStringLiteral("TGUID"));
  E.AddType(QStringLiteral("TIID"), QStringLiteral("TGUID"));
  // No object of the program is an interface a script holds: the names are there for the
  // declarations that carry them.
  E.AddClass(QStringLiteral("IInterface"), QString(), [](TObject *) { return false; });
  E.AddClass(QStringLiteral("IUnknown"), QStringLiteral("IInterface"), [](TObject *) { return false; });
  // The failure codes pass through qint32 so that their top bit becomes a sign: 0x80004002 is
  // stored as -2147467262, not as 2147500034. HResult is a signed LongInt, and Succeeded and
  // Failed test nothing but the sign, so without this step a failure would count as success.
  static const std::pair<const char *, qint64> Codes[] = {{"S_OK", 0},
                                                          {"S_FALSE", 1},
                                                          {"E_NOINTERFACE", qint64(qint32(0x80004002u))},
                                                          {"E_UNEXPECTED", qint64(qint32(0x8000FFFFu))},
                                                          {"E_NOTIMPL", qint64(qint32(0x80004001u))},
                                                          {"E_FAIL", qint64(qint32(0x80004005u))}};
  for (const auto &C : Codes)
    E.AddConstant(QLatin1String(C.first), QStringLiteral("HResult"), TValue(C.second));
  E.AddRoutine(QStringLiteral("function CreateGUID(out Guid: TGUID): HResult;"), [](A &X) {
    TGUID G;
    const int R = CreateGUID(G);
    // The out parameter is written whatever R says, so a script should look at the result before
    // it uses the GUID.
    X[0] = GuidValue(G);
    return TValue(R);
  });
  E.AddRoutine(QStringLiteral("function GUIDToString(const GUID: TGUID): string;"),
               [](A &X) { return TValue(GUIDToString(GuidOf(X[0]))); });
  E.AddRoutine(QStringLiteral("function StringToGUID(const S: string): TGUID;"),
               [](A &X) { return GuidValue(StringToGUID(X[0].AsString())); });
  // Compares after conversion, which means that a value without the shape of a TGUID takes part as
  // the null GUID.
  E.AddRoutine(QStringLiteral("function IsEqualGUID(const Guid1, Guid2: TGUID): Boolean;"),
               [](A &X) { return TValue(GuidOf(X[0]) == GuidOf(X[1])); });
  // Zero and positive codes are successes, so S_FALSE (1) passes. E_FAIL, stored as a negative
  // number, does not.
  E.AddRoutine(QStringLiteral("function Succeeded(Res: HResult): Boolean;"), [](A &X) { return TValue(X[0].AsInt() >= 0); });
  E.AddRoutine(QStringLiteral("function Failed(Res: HResult): Boolean;"), [](A &X) { return TValue(X[0].AsInt() < 0); });
}

// ---- dialogs ----

void Dialogs(TScriptEngine &E) {
  // MessageDlg casts the script's ordinal straight to the C++ TMsgDlgType, so the members must
  // stay in that type's order.
  E.AddType(QStringLiteral("TMsgDlgType"), QStringLiteral("(mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)"));
  // A member's place in this list is also its bit in the flags that SetToButtons builds. Adding or
  // moving a member here without the same change in C++ would show the wrong buttons.
  E.AddType(QStringLiteral("TMsgDlgBtn"), QStringLiteral("(mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, "
                                                         "mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose)"));
  E.AddType(QStringLiteral("TMsgDlgButtons"), QStringLiteral("set of TMsgDlgBtn"));
  // Here the C++ mb constants serve as positions in the set, not as ready-made masks. Given mbYes
  // and mbNo it sets those two bits, and SetToButtons later turns them back into flags.
  const auto Btns = [](std::initializer_list<int> L) {
    TSetBits B;
    for (int J : L)
      B.set(size_t(J));
    return TValue::Set(B);
  };
  E.AddConstant(QStringLiteral("mbYesNo"), QStringLiteral("TMsgDlgButtons"), Btns({mbYes, mbNo}));
  E.AddConstant(QStringLiteral("mbYesNoCancel"), QStringLiteral("TMsgDlgButtons"), Btns({mbYes, mbNo, mbCancel}));
  E.AddConstant(QStringLiteral("mbOKCancel"), QStringLiteral("TMsgDlgButtons"), Btns({mbOK, mbCancel}));
  E.AddConstant(QStringLiteral("mbAbortRetryIgnore"), QStringLiteral("TMsgDlgButtons"),
                Btns({mbAbort, mbRetry, mbIgnore}));
  E.AddConstant(QStringLiteral("mbAbortIgnore"), QStringLiteral("TMsgDlgButtons"), Btns({mbAbort, mbIgnore}));
  E.AddConstant(QStringLiteral("mbYesAllNoAllCancel"), QStringLiteral("TMsgDlgButtons"),
                Btns({mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel}));
  // The numbers come from the C++ constants, so a script can compare the result of MessageDlg or
  // ShowModal with these names without caring about the values.
  static const std::pair<const char *, int> Mr[] = {{"mrNone", mrNone},   {"mrOk", mrOk},         {"mrCancel", mrCancel},
                                                    {"mrAbort", mrAbort}, {"mrRetry", mrRetry},   {"mrIgnore", mrIgnore},
                                                    {"mrYes", mrYes},     {"mrNo", mrNo},         {"mrAll", mrAll},
                                                    {"mrNoToAll", mrNoToAll}, {"mrYesToAll", mrYesToAll}};
  for (const auto &M : Mr)
    E.AddConstant(QLatin1String(M.first), QStringLiteral("Integer"), TValue(qint64(M.second)));
  // The options of the common dialogs.
  static const std::pair<const char *, const char *> Options[] = {
      {"TOpenOption", "( ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, "
                      "ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, "
                      "ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, "
                      "ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, "
                      "ofForceShowHidden )"},
      {"TOpenOptions", "set of TOpenOption"},
      {"TOpenOptionEx", "( ofExNoPlacesBar )"},
      {"TOpenOptionsEx", "set of TOpenOptionEx"},
      {"TFileEditStyle", "( fsEdit, fsComboBox )"},
      {"TColorDialogOption", "( cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor )"},
      {"TColorDialogOptions", "set of TColorDialogOption"},
      {"TFontDialogOption", "( fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, "
                            "fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, "
                            "fdWysiwyg, fdLimitSize, fdScalableOnly, fdApplyButton )"},
      {"TFontDialogOptions", "set of TFontDialogOption"},
      {"TFontDialogDevice", "( fdScreen, fdPrinter, fdBoth )"},
      {"TPrintRange", "( prAllPages, prSelection, prPageNums )"},
      {"TPrintDialogOption", "( poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile )"},
      {"TPrintDialogOptions", "set of TPrintDialogOption"},
      {"TPageSetupDialogOption", "( psoDefaultMinMargins, psoDisableMargins, psoDisableOrientation, psoDisablePagePainting, "
                                 "psoDisablePaper, psoDisablePrinter, psoMargins, psoMinMargins, psoShowHelp, psoWarning, "
                                 "psoNoNetworkButton )"},
      {"TPageSetupDialogOptions", "set of TPageSetupDialogOption"},
      {"TPrinterKind", "( pkDotMatrix, pkHPPCL )"},
      {"TPageType", "( ptEnvelope, ptPaper )"},
      {"TPageMeasureUnits", "( pmDefault, pmMillimeters, pmInches )"},
      {"TFindOption", "( frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, "
                      "frDisableMatchCase, frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, "
                      "frShowHelp )"},
      {"TFindOptions", "set of TFindOption"}};
  // Goes through the table in its written order, which lists an enumeration before the set type
  // built on it: TOpenOption comes before "set of TOpenOption". Keep that order when adding a
  // pair.
  for (const auto &[N, T] : Options)
    E.AddType(QLatin1String(N), QLatin1String(T));
  E.AddConstant(QStringLiteral("MaxCustomColors"), QStringLiteral("LongInt"), TValue(16));

  const auto R = [&E](const char *ADecl, THostProc AImpl) { E.AddRoutine(QString::fromLatin1(ADecl), std::move(AImpl)); };
  R("procedure ShowMessage(const Msg: string);", [](A &X) {
    ShowMessage(X[0].AsString());
    return None();
  });
  R("function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Integer): Integer;",
    [](A &X) { return TValue(MessageDlg(X[0].AsString(), TMsgDlgType(X[1].AsInt()), SetToButtons(X[2]), int(X[3].AsInt()))); });
  R("function InputQuery(const ACaption, APrompt: string; var Value: string): Boolean;", [](A &X) {
    // Seeds the local with the script's current text, so the dialog has a starting value to work
    // with.
    QString V = X[2].AsString();
    const bool Ok = InputQuery(X[0].AsString(), X[1].AsString(), V);
    // Written back whatever the answer was; after a cancel the script's variable holds what
    // InputQuery left in V, and the Boolean result tells the two cases apart.
    X[2] = TValue(V);
    return TValue(Ok);
  });
  R("function InputBox(const ACaption, APrompt, ADefault: string): string;", [](A &X) {
    QString V = X[2].AsString();
    // On cancel the default is read again from X[2] instead of V, so text typed before the cancel
    // cannot slip into the result. The script cannot tell a cancel from accepting the default;
    // InputQuery is the routine for that.
    return TValue(InputQuery(X[0].AsString(), X[1].AsString(), V) ? V : X[2].AsString());
  });

  const auto Cd = [](TObject *O) { return As<TCommonDialog>(O); };
  // Holds what the dialogs have in common and has no constructor, so scripts create one of the
  // concrete dialogs below.
  E.AddClass<TCommonDialog>(QStringLiteral("TCommonDialog"), QStringLiteral("TComponent"))
      .Method(QStringLiteral("function Execute: Boolean;"), [Cd](A &X) { return TValue(Cd(X.Self)->Execute()); })
      .Property(
          QStringLiteral("Title"), QStringLiteral("string"), [Cd](TObject *O, const TValue *) { return TValue(Cd(O)->Title); },
          [Cd](TObject *O, const TValue *, const TValue &V) { Cd(O)->Title = V.AsString(); });
  const auto Od = [](TObject *O) { return As<TOpenDialog>(O); };
  // Builds a getter and setter from a pointer to a data member, since these dialog settings are
  // plain public fields. It plays the part for strings that the Int helper plays for the controls'
  // integers.
  const auto Text = [Od](QString TOpenDialog::*AField) {
    return std::make_pair(TPropGetter([Od, AField](TObject *O, const TValue *) { return TValue(Od(O)->*AField); }),
                          TPropSetter([Od, AField](TObject *O, const TValue *, const TValue &V) { Od(O)->*AField = V.AsString(); }));
  };
  TScriptClass &Open = E.AddClass<TOpenDialog>(QStringLiteral("TOpenDialog"), QStringLiteral("TCommonDialog"));
  static const std::pair<const char *, QString TOpenDialog::*> Texts[] = {{"FileName", &TOpenDialog::FileName},
                                                                          {"Filter", &TOpenDialog::Filter},
                                                                          {"InitialDir", &TOpenDialog::InitialDir},
                                                                          {"DefaultExt", &TOpenDialog::DefaultExt}};
  for (const auto &[N, F] : Texts) {
    const auto GS = Text(F);
    Open.Property(QLatin1String(N), QStringLiteral("string"), GS.first, GS.second);
  }
  // Options is a number of flags in C++ and a set in the script, converted by the two functions at
  // the top. ofAllowMultiSelect has the ordinal 6 and so stands for 64. The 22 members of
  // TOpenOption fit in the 32 bits those functions handle. Files is the dialog's own list, handed
  // out without a copy.
  Open.Method(QStringLiteral("constructor Create(AOwner: TComponent);"),
              [](A &X) { return TValue(static_cast<TObject *>(new TOpenDialog(As<TComponent>(X[0].AsObject())))); })
      .Property(
          QStringLiteral("FilterIndex"), QStringLiteral("Integer"), [Od](TObject *O, const TValue *) { return TValue(Od(O)->FilterIndex); },
          [Od](TObject *O, const TValue *, const TValue &V) { Od(O)->FilterIndex = int(V.AsInt()); })
      .Property(
          QStringLiteral("Options"), QStringLiteral("TOpenOptions"),
          [Od](TObject *O, const TValue *) { return ButtonsToSet(Od(O)->Options); },
          [Od](TObject *O, const TValue *, const TValue &V) { Od(O)->Options = SetToButtons(V); })
      .Property(QStringLiteral("Files"), QStringLiteral("TStrings"),
                [Od](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(Od(O)->Files())); });
  // Inherits the properties of the open dialog but needs its own constructor; the inherited one
  // would create a TOpenDialog.
  E.AddClass<TSaveDialog>(QStringLiteral("TSaveDialog"), QStringLiteral("TOpenDialog"))
      .Method(QStringLiteral("constructor Create(AOwner: TComponent);"),
              [](A &X) { return TValue(static_cast<TObject *>(new TSaveDialog(As<TComponent>(X[0].AsObject())))); });
  // The colour is read as a signed 32-bit number, so one with its top bit set, such as 0xFF000005,
  // reaches the script as -16777211. Writing goes back through quint32, which restores the same
  // bits.
  E.AddClass<TColorDialog>(QStringLiteral("TColorDialog"), QStringLiteral("TCommonDialog"))
      .Method(QStringLiteral("constructor Create(AOwner: TComponent);"),
              [](A &X) { return TValue(static_cast<TObject *>(new TColorDialog(As<TComponent>(X[0].AsObject())))); })
      .Property(
          QStringLiteral("Color"), QStringLiteral("TColor"),
          [](TObject *O, const TValue *) { return TValue(qint64(qint32(As<TColorDialog>(O)->Color))); },
          [](TObject *O, const TValue *, const TValue &V) { As<TColorDialog>(O)->Color = TColor(quint32(V.AsInt())); });
  E.AddClass<TFontDialog>(QStringLiteral("TFontDialog"), QStringLiteral("TCommonDialog"))
      .Method(QStringLiteral("constructor Create(AOwner: TComponent);"),
              [](A &X) { return TValue(static_cast<TObject *>(new TFontDialog(As<TComponent>(X[0].AsObject())))); })
      .Property(
          QStringLiteral("Font"), QStringLiteral("TFont"),
          [](TObject *O, const TValue *) {
            // Reading gives a view with a read and a write function on the dialog's font, so a
            // change made through Font in a script lands in the dialog instead of in a copy.
            auto *Dlg = As<TFontDialog>(O);
            return HeldObject<TScriptFontView>([Dlg] { return Dlg->Font; }, [Dlg](const TFont &F) { Dlg->Font = F; });
          },
          [](TObject *O, const TValue *, const TValue &V) {
            if (auto *F = As<TScriptFont>(V.AsObject()))
              As<TFontDialog>(O)->Font = F->Value();
          });
}

// ---- file modes ----

void FileModes(TScriptEngine &E) {
  // A script combines an open mode and a share mode with "or" for TFileStream.Create. The
  // attribute values are separate bits: the five named before faAnyFile add up to 1 + 2 + 4 + 16 +
  // 32 = 55, and faAnyFile is 63 because it also includes the bit 8, which gets no name here.
  static const std::pair<const char *, qint64> Fm[] = {
      {"fmOpenRead", fmOpenRead},         {"fmOpenWrite", fmOpenWrite},           {"fmOpenReadWrite", fmOpenReadWrite},
      {"fmShareCompat", fmShareCompat},   {"fmShareExclusive", fmShareExclusive}, {"fmShareDenyWrite", fmShareDenyWrite},
      {"fmShareDenyRead", fmShareDenyRead}, {"fmShareDenyNone", fmShareDenyNone}, {"fmCreate", fmCreate},
      {"faReadOnly", 1},                  {"faHidden", 2},                        {"faSysFile", 4},
      {"faDirectory", 16},                {"faArchive", 32},                      {"faAnyFile", 63}};
  for (const auto &F : Fm)
    E.AddConstant(QLatin1String(F.first), QStringLiteral("Integer"), TValue(F.second));
}

// ---- data sets and fields ----

void DataClasses(TScriptEngine &E) {
  // State hands over the C++ state as a bare number, so this list has to follow the order of the
  // C++ enumeration: dsInactive is 0, dsBrowse 1, dsEdit 2.
  E.AddType(QStringLiteral("TDataSetState"),
            QStringLiteral("(dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, "
                           "dsOldValue, dsCurValue, dsOpening)"));
  E.AddType(QStringLiteral("TLocateOption"), QStringLiteral("(loCaseInsensitive, loPartialKey)"));
  E.AddType(QStringLiteral("TLocateOptions"), QStringLiteral("set of TLocateOption"));
  const auto F = [](TObject *O) { return As<TField>(O); };
  // Value passes through a variant and so is not tied to one script type, while the As properties
  // convert to and from a fixed one. Currency travels as a floating number in both directions.
  // IsNull and FieldName are given no setter.
  E.AddClass<TField>(QStringLiteral("TField"), QStringLiteral("TComponent"))
      .Property(QStringLiteral("FieldName"), QStringLiteral("string"),
                [F](TObject *O, const TValue *) { return TValue(F(O)->FieldName()); })
      .Property(
          QStringLiteral("DisplayLabel"), QStringLiteral("string"),
          [F](TObject *O, const TValue *) { return TValue(F(O)->DisplayLabel()); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetDisplayLabel(V.AsString()); })
      .Property(
          QStringLiteral("Visible"), QStringLiteral("Boolean"), [F](TObject *O, const TValue *) { return TValue(F(O)->Visible); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->Visible = V.AsBool(); })
      .Property(QStringLiteral("IsNull"), QStringLiteral("Boolean"),
                [F](TObject *O, const TValue *) { return TValue(F(O)->IsNull()); })
      .Property(
          QStringLiteral("Value"), QStringLiteral("Variant"),
          [F](TObject *O, const TValue *) { return TValue::FromVariant(F(O)->Value()); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetValue(V.ToVariant()); })
      .Property(
          QStringLiteral("AsString"), QStringLiteral("string"),
          [F](TObject *O, const TValue *) { return TValue(F(O)->AsString()); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetAsString(V.AsString()); })
      .Property(
          QStringLiteral("AsInteger"), QStringLiteral("Integer"),
          [F](TObject *O, const TValue *) { return TValue(F(O)->AsInteger()); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetAsInteger(int(V.AsInt())); })
      .Property(
          QStringLiteral("AsFloat"), QStringLiteral("Double"),
          [F](TObject *O, const TValue *) { return TValue(F(O)->AsFloat()); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetAsFloat(V.AsFloat()); })
      .Property(
          QStringLiteral("AsCurrency"), QStringLiteral("Currency"),
          [F](TObject *O, const TValue *) { return TValue(F(O)->AsCurrency()); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetAsCurrency(V.AsFloat()); })
      .Property(
          QStringLiteral("AsBoolean"), QStringLiteral("Boolean"),
          [F](TObject *O, const TValue *) { return TValue(F(O)->AsBoolean()); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetAsBoolean(V.AsBool()); })
      .Property(
          QStringLiteral("AsDateTime"), QStringLiteral("TDateTime"),
          [F](TObject *O, const TValue *) { return TValue(F(O)->AsDateTime()); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetAsDateTime(V.AsFloat()); });
  const auto D = [](TObject *O) { return As<TDataSet>(O); };
  // Turns a TDataSet function without parameters or result into a script procedure, which spares a
  // dozen identical lambdas below. Calling through the member pointer still respects virtual
  // functions, so a derived data set runs its own version.
  const auto Do = [D](void (TDataSet::*M)()) {
    return [D, M](A &X) {
      (D(X.Self)->*M)();
      return None();
    };
  };
  E.AddClass<TDataSet>(QStringLiteral("TDataSet"), QStringLiteral("TComponent"))
      .Property(
          QStringLiteral("Active"), QStringLiteral("Boolean"), [D](TObject *O, const TValue *) { return TValue(D(O)->Active()); },
          [D](TObject *O, const TValue *, const TValue &V) { D(O)->SetActive(V.AsBool()); })
      .Property(QStringLiteral("Eof"), QStringLiteral("Boolean"), [D](TObject *O, const TValue *) { return TValue(D(O)->Eof()); })
      .Property(QStringLiteral("Bof"), QStringLiteral("Boolean"), [D](TObject *O, const TValue *) { return TValue(D(O)->Bof()); })
      .Property(QStringLiteral("RecordCount"), QStringLiteral("Integer"),
                [D](TObject *O, const TValue *) { return TValue(D(O)->RecordCount()); })
      .Property(QStringLiteral("FieldCount"), QStringLiteral("Integer"),
                [D](TObject *O, const TValue *) { return TValue(D(O)->FieldCount()); })
      .Property(QStringLiteral("State"), QStringLiteral("TDataSetState"),
                [D](TObject *O, const TValue *) { return TValue(qint64(D(O)->State())); })
      .IndexedProperty(QStringLiteral("Fields"), QStringLiteral("Integer"), QStringLiteral("TField"),
                       [D](TObject *O, const TValue *I) {
                         // Two steps: the data set's collection of fields first, then the field at
                         // that position. The field belongs to the data set and is handed out as a
                         // plain pointer.
                         return TValue(static_cast<TObject *>(D(O)->Fields().Fields(int(I->AsInt()))));
                       })
      .IndexedProperty(
          QStringLiteral("FieldValues"), QStringLiteral("string"), QStringLiteral("Variant"),
          [D](TObject *O, const TValue *I) { return TValue::FromVariant(D(O)->FieldByName(I->AsString())->Value()); },
          [D](TObject *O, const TValue *I, const TValue &V) { D(O)->FieldByName(I->AsString())->SetValue(V.ToVariant()); },
          true)
      .Method(QStringLiteral("procedure Open;"), Do(&TDataSet::Open))
      .Method(QStringLiteral("procedure Close;"), Do(&TDataSet::Close))
      .Method(QStringLiteral("procedure First;"), Do(&TDataSet::First))
      .Method(QStringLiteral("procedure Last;"), Do(&TDataSet::Last))
      .Method(QStringLiteral("procedure Next;"), Do(&TDataSet::Next))
      .Method(QStringLiteral("procedure Prior;"), Do(&TDataSet::Prior))
      .Method(QStringLiteral("procedure Append;"), Do(&TDataSet::Append))
      .Method(QStringLiteral("procedure Insert;"), Do(&TDataSet::Insert))
      .Method(QStringLiteral("procedure Edit;"), Do(&TDataSet::Edit))
      .Method(QStringLiteral("procedure Post;"), Do(&TDataSet::Post))
      .Method(QStringLiteral("procedure Cancel;"), Do(&TDataSet::Cancel))
      .Method(QStringLiteral("procedure Delete;"), Do(&TDataSet::Delete))
      .Method(QStringLiteral("function IsEmpty: Boolean;"), [D](A &X) { return TValue(D(X.Self)->IsEmpty()); })
      .Method(QStringLiteral("function FieldByName(const FieldName: string): TField;"),
              [D](A &X) { return TValue(static_cast<TObject *>(D(X.Self)->FieldByName(X[0].AsString()))); })
      .Method(QStringLiteral("function FindField(const FieldName: string): TField;"),
              [D](A &X) { return TValue(static_cast<TObject *>(D(X.Self)->FindField(X[0].AsString()))); })
      .Method(QStringLiteral("function Locate(const KeyFields: string; const KeyValues: Variant; Options: TLocateOptions): Boolean;"),
              [D](A &X) {
                // The set's bits are the platform's option values (loCaseInsensitive 1, loPartialKey 2).
                return TValue(D(X.Self)->Locate(X[0].AsString(), X[1].ToVariant(), TLocateOptions(SetToButtons(X[2]))));
              });
}

// The system routines: texts, conversions, numbers, files and the run.
void SystemRoutines(TScriptEngine &E) {
  // rfReplaceAll is member 0 and rfIgnoreCase member 1; StringReplace below tests those two bit
  // numbers directly.
  E.AddType(QStringLiteral("TReplaceFlag"), QStringLiteral("(rfReplaceAll, rfIgnoreCase)"));
  E.AddType(QStringLiteral("TReplaceFlags"), QStringLiteral("set of TReplaceFlag"));
  const auto R = [&E](const char *ADecl, THostProc AImpl) { E.AddRoutine(QString::fromLatin1(ADecl), std::move(AImpl)); };
  // Strings (1-based, UTF-16).
  R("function Copy(const S: string; Index: Integer; Count: Integer = 2147483647): string;",
    [](A &X) { return TValue(Copy(X[0].AsString(), int(X[1].AsInt()), int(X[2].AsInt()))); });
  R("function Pos(const SubStr, S: string): Integer;",
    [](A &X) { return TValue(Pos(X[0].AsString(), X[1].AsString())); });
  R("function PosEx(const SubStr, S: string; Offset: Integer = 1): Integer;",
    [](A &X) { return TValue(PosEx(X[0].AsString(), X[1].AsString(), int(X[2].AsInt()))); });
  R("procedure Delete(var S: string; Index, Count: Integer);", [](A &X) {
    // A var string is handled by copy, change and write-back: the C++ function edits a QString in
    // place, and the script sees the change only because it is assigned to X[0] afterwards.
    QString S = X[0].AsString();
    Delete(S, int(X[1].AsInt()), int(X[2].AsInt()));
    X[0] = TValue(S);
    return None();
  });
  R("procedure Insert(const Source: string; var S: string; Index: Integer);", [](A &X) {
    // Here the var parameter is the second one, so the text to change is X[1] and the text to
    // insert X[0], in line with the order of the Pascal declaration.
    QString S = X[1].AsString();
    Insert(X[0].AsString(), S, int(X[2].AsInt()));
    X[1] = TValue(S);
    return None();
  });
  R("function Trim(const S: string): string;", [](A &X) { return TValue(Trim(X[0].AsString())); });
  R("function TrimLeft(const S: string): string;", [](A &X) { return TValue(TrimLeft(X[0].AsString())); });
  R("function TrimRight(const S: string): string;", [](A &X) { return TValue(TrimRight(X[0].AsString())); });
  R("function UpperCase(const S: string): string;", [](A &X) { return TValue(UpperCase(X[0].AsString())); });
  R("function LowerCase(const S: string): string;", [](A &X) { return TValue(LowerCase(X[0].AsString())); });
  R("function AnsiUpperCase(const S: string): string;", [](A &X) { return TValue(AnsiUpperCase(X[0].AsString())); });
  R("function AnsiLowerCase(const S: string): string;", [](A &X) { return TValue(AnsiLowerCase(X[0].AsString())); });
  R("function CompareText(const S1, S2: string): Integer;",
    [](A &X) { return TValue(CompareText(X[0].AsString(), X[1].AsString())); });
  R("function CompareStr(const S1, S2: string): Integer;",
    [](A &X) { return TValue(CompareStr(X[0].AsString(), X[1].AsString())); });
  R("function SameText(const S1, S2: string): Boolean;",
    [](A &X) { return TValue(SameText(X[0].AsString(), X[1].AsString())); });
  R("function AnsiSameText(const S1, S2: string): Boolean;",
    [](A &X) { return TValue(AnsiSameText(X[0].AsString(), X[1].AsString())); });
  R("function QuotedStr(const S: string): string;", [](A &X) { return TValue(QuotedStr(X[0].AsString())); });
  R("function StringOfChar(C: Char; Count: Integer): string;",
    [](A &X) {
      // A Char reaches the lambda as a string. An empty one would have no first character to take,
      // so it is replaced by the character with code 0.
      const QString C = X[0].AsString();
      return TValue(StringOfChar(C.isEmpty() ? QChar(0) : C[0], int(X[1].AsInt())));
    });
  R("function StringReplace(const S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string;", [](A &X) {
    // A value that is not a set counts as having no flags, because the kind is tested before the
    // bits are read. With [rfReplaceAll] bit 0 is set and bit 1 is not, so All is true and Ic
    // false, and the second of the four cases below is chosen.
    const bool All = X[3].Kind == TValue::vSet && X[3].Bits().test(0);
    const bool Ic = X[3].Kind == TValue::vSet && X[3].Bits().test(1);
    const TReplaceFlags F = All && Ic ? TReplaceFlags{rfReplaceAll, rfIgnoreCase}
                            : All     ? TReplaceFlags{rfReplaceAll}
                            : Ic      ? TReplaceFlags{rfIgnoreCase}
                                      : TReplaceFlags{};
    return TValue(StringReplace(X[0].AsString(), X[1].AsString(), X[2].AsString(), F));
  });
  R("function Format(const Fmt: string; const Args: array of const): string;", [](A &X) {
    // How many arguments there are, and of which types, is known only when the script runs. The
    // open array is therefore copied into a variant list for FormatList.
    QVariantList L;
    for (const TValue &V : X[1].Items())
      L.append(V.ToVariant());
    return TValue(FormatList(X[0].AsString(), L));
  });
  // Conversions.
  R("function IntToStr(Value: Int64): string;", [](A &X) { return TValue(IntToStr(X[0].AsInt())); });
  R("function IntToHex(Value: Int64; Digits: Integer): string;",
    [](A &X) { return TValue(IntToHex(X[0].AsInt(), int(X[1].AsInt()))); });
  R("function StrToInt(const S: string): Integer;", [](A &X) { return TValue(StrToInt(X[0].AsString())); });
  R("function StrToInt64(const S: string): Int64;", [](A &X) { return TValue(StrToInt64(X[0].AsString())); });
  R("function StrToIntDef(const S: string; Default: Integer): Integer;",
    [](A &X) { return TValue(StrToIntDef(X[0].AsString(), int(X[1].AsInt()))); });
  R("function FloatToStr(Value: Extended): string;", [](A &X) { return TValue(FloatToStr(X[0].AsFloat())); });
  R("function StrToFloat(const S: string): Extended;", [](A &X) { return TValue(StrToFloat(X[0].AsString())); });
  R("function StrToFloatDef(const S: string; Default: Extended): Extended;",
    [](A &X) { return TValue(StrToFloatDef(X[0].AsString(), X[1].AsFloat())); });
  R("function FormatFloat(const Format: string; Value: Extended): string;",
    [](A &X) { return TValue(FormatFloat(X[0].AsString(), X[1].AsFloat())); });
  // Currency has no type of its own on this side: the value goes to the C++ function as a floating
  // number. FormatCurr and StrToCurrDef take it the same way.
  R("function CurrToStr(Value: Currency): string;", [](A &X) { return TValue(CurrToStr(X[0].AsFloat())); });
  R("function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): string;",
    [](A &X) { return TValue(BoolToStr(X[0].AsBool(), X[1].AsBool())); });
  // Null is answered with an empty string before AsString() is asked, so a null database value can
  // be joined to other text.
  R("function VarToStr(const V: Variant): string;", [](A &X) { return TValue(X[0].IsNull() ? QString() : X[0].AsString()); });
  R("function VarIsNull(const V: Variant): Boolean;", [](A &X) { return TValue(X[0].IsNull()); });
  R("function VarIsEmpty(const V: Variant): Boolean;", [](A &X) { return TValue(X[0].IsEmpty()); });
  // The open array is already a list, so making a variant array of it takes no more than a clone,
  // which gives the script its own value rather than the argument.
  R("function VarArrayOf(const Values: array of Variant): Variant;", [](A &X) { return X[0].Clone(); });
  R("function VarArrayHighBound(const A: Variant; Dim: Integer): Integer;", [](A &X) {
    // Arrays count from 0, so three values give 2. An empty array gives 0 - 1 = -1, and so does a
    // value that is no array, with the result that a loop from 0 to the bound does not run at all.
    // Dim is not read, as a list has one dimension.
    return TValue(X[0].Kind == TValue::vList ? qint64(X[0].Items().size()) - 1 : qint64(-1));
  });
  // nearbyint follows the current rounding mode, which by default sends halves to the even
  // neighbour: 2.5 becomes 2 and 3.5 becomes 4. That is what Pascal's Round does; std::round would
  // give 3 for the first.
  R("function Round(X: Extended): Int64;", [](A &X) { return TValue(qint64(std::nearbyint(X[0].AsFloat()))); });
  R("function Trunc(X: Extended): Int64;", [](A &X) { return TValue(qint64(std::trunc(X[0].AsFloat()))); });
  // The fraction keeps the sign of the number, so -2.75 gives -0.75. modf also delivers the whole
  // part, which is not needed here. Trunc and Int cut the same number to -2, one as an integer and
  // the other as a floating value.
  R("function Frac(X: Extended): Extended;", [](A &X) {
    double I = 0;
    return TValue(std::modf(X[0].AsFloat(), &I));
  });
  R("function Int(X: Extended): Extended;", [](A &X) { return TValue(std::trunc(X[0].AsFloat())); });
  R("function Abs(X: Variant): Variant;", [](A &X) {
    // Integers stay integers: Abs(-5) is the integer 5, and a large 64-bit value does not lose
    // digits by passing through a double. Other kinds are converted to floating point.
    if (X[0].Kind == TValue::vInt)
      return TValue(X[0].I < 0 ? -X[0].I : X[0].I);
    return TValue(std::fabs(X[0].AsFloat()));
  });
  R("function Sqrt(X: Extended): Extended;", [](A &X) { return TValue(std::sqrt(X[0].AsFloat())); });
  R("function Power(Base, Exponent: Extended): Extended;",
    [](A &X) { return TValue(std::pow(X[0].AsFloat(), X[1].AsFloat())); });
  R("function Random(Range: Integer): Integer;", [](A &X) {
    // Results run from 0 to N - 1. A range of 0 or less gives 0, which also avoids taking a
    // remainder by zero. The numbers come from the C library's generator, shared with RandomRange
    // and the rest of the process, and repeat from run to run unless it is seeded, as Randomize
    // does.
    const qint64 N = X[0].AsInt();
    return TValue(N > 0 ? qint64(std::rand() % N) : qint64(0));
  });
  // Files and paths.
  R("function FileExists(const FileName: string): Boolean;", [](A &X) { return TValue(FileExists(X[0].AsString())); });
  R("function DirectoryExists(const Directory: string): Boolean;",
    [](A &X) { return TValue(DirectoryExists(X[0].AsString())); });
  R("function ExtractFileName(const FileName: string): string;",
    [](A &X) { return TValue(ExtractFileName(X[0].AsString())); });
  R("function ExtractFilePath(const FileName: string): string;",
    [](A &X) { return TValue(ExtractFilePath(X[0].AsString())); });
  R("function ExtractFileExt(const FileName: string): string;",
    [](A &X) { return TValue(ExtractFileExt(X[0].AsString())); });
  R("function ChangeFileExt(const FileName, Extension: string): string;",
    [](A &X) { return TValue(ChangeFileExt(X[0].AsString(), X[1].AsString())); });
  R("function IncludeTrailingPathDelimiter(const S: string): string;",
    [](A &X) { return TValue(IncludeTrailingPathDelimiter(X[0].AsString())); });
  // Numbers.
  R("function Max(A, B: Variant): Variant;", [](A &X) {
    // Two integers are compared as integers and give an integer. As soon as one is of another
    // kind, both are compared as floating numbers and the result is floating as well: Max(4, 3.5)
    // gives 4.0.
    if (X[0].Kind == TValue::vInt && X[1].Kind == TValue::vInt)
      return TValue(std::max(X[0].I, X[1].I));
    return TValue(std::max(X[0].AsFloat(), X[1].AsFloat()));
  });
  R("function Min(A, B: Variant): Variant;", [](A &X) {
    // Same rule as Max: the integer result is kept only when both arguments are integers.
    if (X[0].Kind == TValue::vInt && X[1].Kind == TValue::vInt)
      return TValue(std::min(X[0].I, X[1].I));
    return TValue(std::min(X[0].AsFloat(), X[1].AsFloat()));
  });
  // Testing the lowest bit also works for negative numbers: -3 & 1 is 1, whereas the remainder -3
  // % 2 is -1 in C++ and would fail a comparison with 1.
  R("function Odd(X: Int64): Boolean;", [](A &X) { return TValue((X[0].AsInt() & 1) != 0); });
  // More texts.
  R("function UpCase(C: Char): Char;", [](A &X) {
    // The ASCII letters only, as the RTL's UpCase.
    const QString S = X[0].AsString();
    // An empty string gives the character with code 0, which then passes through unchanged.
    const QChar C = S.isEmpty() ? QChar(0) : S[0];
    // Capital and small ASCII letters lie 32 apart: 'a' is 97 and becomes 65, 'A'. A letter
    // outside that range, such as 'é', is returned as it is; AnsiUpperCase is a separate routine.
    return TValue(QString(C >= u'a' && C <= u'z' ? QChar(C.unicode() - 32) : C));
  });
  R("function AnsiCompareText(const S1, S2: string): Integer;",
    [](A &X) { return TValue(AnsiCompareText(X[0].AsString(), X[1].AsString())); });
  R("function AnsiCompareStr(const S1, S2: string): Integer;",
    [](A &X) { return TValue(AnsiCompareStr(X[0].AsString(), X[1].AsString())); });
  R("function SameStr(const S1, S2: string): Boolean;",
    [](A &X) { return TValue(SameStr(X[0].AsString(), X[1].AsString())); });
  R("function AnsiPos(const Substr, S: string): Integer;",
    [](A &X) { return TValue(AnsiPos(X[0].AsString(), X[1].AsString())); });
  R("function AnsiQuotedStr(const S: string; Quote: Char): string;", [](A &X) {
    // An empty quote argument falls back to the double quotation mark, so there is a character to
    // pass on. AnsiDequotedStr makes the same choice, which keeps the two consistent.
    const QString Q = X[1].AsString();
    return TValue(AnsiQuotedStr(X[0].AsString(), Q.isEmpty() ? QChar(u'"') : Q[0]));
  });
  R("function AnsiDequotedStr(const S: string; AQuote: Char): string;", [](A &X) {
    const QString Q = X[1].AsString();
    return TValue(AnsiDequotedStr(X[0].AsString(), Q.isEmpty() ? QChar(u'"') : Q[0]));
  });
  R("function LeftStr(const AText: string; const ACount: Integer): string;",
    [](A &X) { return TValue(LeftStr(X[0].AsString(), int(X[1].AsInt()))); });
  R("function RightStr(const AText: string; const ACount: Integer): string;",
    [](A &X) { return TValue(RightStr(X[0].AsString(), int(X[1].AsInt()))); });
  R("function MidStr(const AText: string; const AStart, ACount: Integer): string;",
    [](A &X) { return TValue(MidStr(X[0].AsString(), int(X[1].AsInt()), int(X[2].AsInt()))); });
  R("function DupeString(const AText: string; ACount: Integer): string;",
    [](A &X) { return TValue(DupeString(X[0].AsString(), int(X[1].AsInt()))); });
  R("function ReverseString(const AText: string): string;", [](A &X) { return TValue(ReverseString(X[0].AsString())); });
  R("function ContainsText(const AText, ASubText: string): Boolean;",
    [](A &X) { return TValue(ContainsText(X[0].AsString(), X[1].AsString())); });
  R("function ContainsStr(const AText, ASubText: string): Boolean;",
    [](A &X) { return TValue(ContainsStr(X[0].AsString(), X[1].AsString())); });
  // The text looked for comes first here and in EndsText, while ContainsText and ContainsStr take
  // it second. Each lambda keeps the order of its declaration, so copying a line from one family
  // to the other needs care.
  R("function StartsText(const ASubText, AText: string): Boolean;",
    [](A &X) { return TValue(StartsText(X[0].AsString(), X[1].AsString())); });
  R("function EndsText(const ASubText, AText: string): Boolean;",
    [](A &X) { return TValue(EndsText(X[0].AsString(), X[1].AsString())); });
  R("function AnsiContainsText(const AText, ASubText: string): Boolean;",
    [](A &X) { return TValue(AnsiContainsText(X[0].AsString(), X[1].AsString())); });
  R("function AnsiStartsText(const ASubText, AText: string): Boolean;",
    [](A &X) { return TValue(AnsiStartsText(X[0].AsString(), X[1].AsString())); });
  R("function AnsiEndsText(const ASubText, AText: string): Boolean;",
    [](A &X) { return TValue(AnsiEndsText(X[0].AsString(), X[1].AsString())); });
  R("function ReplaceStr(const AText, AFromText, AToText: string): string;",
    [](A &X) { return TValue(ReplaceStr(X[0].AsString(), X[1].AsString(), X[2].AsString())); });
  R("function ReplaceText(const AText, AFromText, AToText: string): string;",
    [](A &X) { return TValue(ReplaceText(X[0].AsString(), X[1].AsString(), X[2].AsString())); });
  R("function AnsiReplaceText(const AText, AFromText, AToText: string): string;",
    [](A &X) { return TValue(AnsiReplaceText(X[0].AsString(), X[1].AsString(), X[2].AsString())); });
  R("function AdjustLineBreaks(const S: string): string;", [](A &X) { return TValue(AdjustLineBreaks(X[0].AsString())); });
  R("function LastDelimiter(const Delimiters, S: string): Integer;",
    [](A &X) { return TValue(LastDelimiter(X[0].AsString(), X[1].AsString())); });
  R("function IsDelimiter(const Delimiters, S: string; Index: Integer): Boolean;",
    [](A &X) { return TValue(IsDelimiter(X[0].AsString(), X[1].AsString(), int(X[2].AsInt()))); });
  // More conversions.
  R("function StrToInt64Def(const S: string; const Default: Int64): Int64;",
    [](A &X) { return TValue(StrToInt64Def(X[0].AsString(), X[1].AsInt())); });
  R("function TryStrToInt(const S: string; var Value: Integer): Boolean;", [](A &X) {
    int V = 0;
    const bool Ok = TryStrToInt(X[0].AsString(), V);
    // Value is changed on success only, so the script's variable does not become 0 because of a
    // text that is not a number.
    if (Ok)
      X[1] = TValue(V);
    return TValue(Ok);
  });
  R("function TryStrToFloat(const S: string; var Value: Extended): Boolean;", [](A &X) {
    double V = 0;
    const bool Ok = TryStrToFloat(X[0].AsString(), V);
    if (Ok)
      X[1] = TValue(V);
    return TValue(Ok);
  });
  R("function StrToBool(const S: string): Boolean;", [](A &X) { return TValue(StrToBool(X[0].AsString())); });
  R("function StrToBoolDef(const S: string; const Default: Boolean): Boolean;",
    [](A &X) { return TValue(StrToBoolDef(X[0].AsString(), X[1].AsBool())); });
  R("function StrToCurr(const S: string): Currency;", [](A &X) { return TValue(StrToCurr(X[0].AsString())); });
  R("function StrToCurrDef(const S: string; const Default: Currency): Currency;",
    [](A &X) { return TValue(StrToCurrDef(X[0].AsString(), X[1].AsFloat())); });
  R("function FormatCurr(const Format: string; Value: Currency): string;",
    [](A &X) { return TValue(FormatCurr(X[0].AsString(), X[1].AsFloat())); });
  // More numbers.
  R("function Sin(X: Extended): Extended;", [](A &X) { return TValue(std::sin(X[0].AsFloat())); });
  R("function Cos(X: Extended): Extended;", [](A &X) { return TValue(std::cos(X[0].AsFloat())); });
  R("function Tan(X: Extended): Extended;", [](A &X) { return TValue(std::tan(X[0].AsFloat())); });
  R("function ArcTan(X: Extended): Extended;", [](A &X) { return TValue(std::atan(X[0].AsFloat())); });
  // The natural logarithm. The std function reports a bad argument through its result and not by
  // an exception, so a script sees a special floating value for 0 or a negative number. Sqrt of a
  // negative number behaves alike.
  R("function Ln(X: Extended): Extended;", [](A &X) { return TValue(std::log(X[0].AsFloat())); });
  R("function Log10(X: Extended): Extended;", [](A &X) { return TValue(std::log10(X[0].AsFloat())); });
  R("function Exp(X: Extended): Extended;", [](A &X) { return TValue(std::exp(X[0].AsFloat())); });
  // The square, not the root, and floating even for a whole number: Sqr(3) gives 9.0.
  R("function Sqr(X: Extended): Extended;", [](A &X) { return TValue(X[0].AsFloat() * X[0].AsFloat()); });
  R("function Pi: Extended;", [](A &) { return TValue(M_PI); });
  R("function Ceil(X: Extended): Integer;", [](A &X) { return TValue(Ceil(X[0].AsFloat())); });
  R("function Floor(X: Extended): Integer;", [](A &X) { return TValue(Floor(X[0].AsFloat())); });
  R("function IntPower(const Base: Extended; const Exponent: Integer): Extended;",
    [](A &X) { return TValue(IntPower(X[0].AsFloat(), int(X[1].AsInt()))); });
  // ADigit is a power of ten: -2 rounds to hundredths, so 1234.567 becomes 1234.57, and 2 rounds
  // to hundreds. Here the script has to give it, while SimpleRoundTo below declares -2 as its
  // default.
  R("function RoundTo(const AValue: Extended; const ADigit: Integer): Extended;",
    [](A &X) { return TValue(RoundTo(X[0].AsFloat(), TRoundToRange(X[1].AsInt()))); });
  R("function SimpleRoundTo(const AValue: Extended; const ADigit: Integer = -2): Extended;",
    [](A &X) { return TValue(SimpleRoundTo(X[0].AsFloat(), TRoundToRange(X[1].AsInt()))); });
  R("function Sign(const AValue: Extended): Integer;", [](A &X) { return TValue(Sign(X[0].AsFloat())); });
  R("function IsZero(const A: Extended): Boolean;", [](A &X) { return TValue(IsZero(X[0].AsFloat())); });
  R("function SameValue(const A, B: Extended): Boolean;",
    [](A &X) { return TValue(SameValue(X[0].AsFloat(), X[1].AsFloat())); });
  R("function RandomRange(const AFrom, ATo: Integer): Integer;", [](A &X) {
    const qint64 F = X[0].AsInt(), T = X[1].AsInt();
    // The bounds may come in either order; the lower one is included and the upper one is not.
    // RandomRange(5, 2) gives Lo 2 and Span 3, hence 2, 3 or 4. Equal bounds make the span 0 and
    // return that bound without a division.
    const qint64 Lo = std::min(F, T), Span = std::abs(T - F);
    return TValue(Span > 0 ? Lo + qint64(std::rand() % Span) : Lo);
  });
  R("procedure Randomize;", [](A &) {
    // Seeds the generator that Random and RandomRange use from the clock in milliseconds, cut down
    // to an unsigned. Two calls within the same millisecond start the same sequence again, so a
    // script should call it once and not before each number.
    std::srand(unsigned(QDateTime::currentMSecsSinceEpoch()));
    return None();
  });
  // More files and paths.
  R("function ExtractFileDir(const FileName: string): string;", [](A &X) { return TValue(ExtractFileDir(X[0].AsString())); });
  R("function ExcludeTrailingPathDelimiter(const S: string): string;",
    [](A &X) { return TValue(ExcludeTrailingPathDelimiter(X[0].AsString())); });
  R("function IncludeTrailingBackslash(const S: string): string;",
    [](A &X) { return TValue(IncludeTrailingBackslash(X[0].AsString())); });
  R("function ExcludeTrailingBackslash(const S: string): string;",
    [](A &X) { return TValue(ExcludeTrailingBackslash(X[0].AsString())); });
  R("function ExpandFileName(const FileName: string): string;", [](A &X) { return TValue(ExpandFileName(X[0].AsString())); });
  R("function ForceDirectories(Dir: string): Boolean;", [](A &X) { return TValue(ForceDirectories(X[0].AsString())); });
  R("function CreateDir(const Dir: string): Boolean;", [](A &X) { return TValue(CreateDir(X[0].AsString())); });
  R("function RemoveDir(const Dir: string): Boolean;", [](A &X) { return TValue(RemoveDir(X[0].AsString())); });
  R("function DeleteFile(const FileName: string): Boolean;", [](A &X) { return TValue(DeleteFile(X[0].AsString())); });
  R("function RenameFile(const OldName, NewName: string): Boolean;",
    [](A &X) { return TValue(RenameFile(X[0].AsString(), X[1].AsString())); });
  R("function GetCurrentDir: string;", [](A &) { return TValue(GetCurrentDir()); });
  R("function GetEnvironmentVariable(const Name: string): string;",
    [](A &X) { return TValue(GetEnvironmentVariable(X[0].AsString())); });
  // Run control.
  R("procedure Abort;", [](A &) -> TValue { throw EAbort(QStringLiteral("Operation aborted")); });
  // The return type is written out because the body has no return statement: it would be deduced
  // as void, and a host routine has to yield a TValue. Abort above needs it for the same reason.
  // The exception leaves the lambda with the script's text as its message.
  R("procedure RaiseException(const Msg: string);", [](A &X) -> TValue { throw Exception(X[0].AsString()); });
  R("procedure Sleep(Milliseconds: Cardinal);", [](A &X) {
    Sleep(unsigned(X[0].AsInt()));
    return None();
  });
}

// A grid's columns and their titles, and the clipboard.
void GridAndSystemClasses(TScriptEngine &E) {
  // The title class is declared ahead of TColumn, whose Title property is of this type.
  const auto Ttl = [](TObject *O) { return As<TColumnTitle>(O); };
  E.AddClass<TColumnTitle>(QStringLiteral("TColumnTitle"), QStringLiteral("TPersistent"))
      .Property(
          QStringLiteral("Caption"), QStringLiteral("string"), [Ttl](TObject *O, const TValue *) { return TValue(Ttl(O)->Caption()); },
          [Ttl](TObject *O, const TValue *, const TValue &V) { Ttl(O)->SetCaption(V.AsString()); })
      .Property(
          QStringLiteral("Color"), QStringLiteral("TColor"), [Ttl](TObject *O, const TValue *) { return TValue(qint64(Ttl(O)->Color())); },
          [Ttl](TObject *O, const TValue *, const TValue &V) { Ttl(O)->SetColor(TColor(V.AsInt())); });
  const auto Col = [](TObject *O) { return As<TColumn>(O); };
  // Title hands out the address of the title object inside the column, so Title.Caption in a
  // script changes the column itself, and no setter is needed. Field is likewise given a getter
  // alone; a column is pointed at another field by assigning FieldName.
  E.AddClass<TColumn>(QStringLiteral("TColumn"), QStringLiteral("TPersistent"))
      .Property(
          QStringLiteral("FieldName"), QStringLiteral("string"), [Col](TObject *O, const TValue *) { return TValue(Col(O)->FieldName()); },
          [Col](TObject *O, const TValue *, const TValue &V) { Col(O)->SetFieldName(V.AsString()); })
      .Property(
          QStringLiteral("Width"), QStringLiteral("Integer"), [Col](TObject *O, const TValue *) { return TValue(Col(O)->Width()); },
          [Col](TObject *O, const TValue *, const TValue &V) { Col(O)->SetWidth(int(V.AsInt())); })
      .Property(
          QStringLiteral("Visible"), QStringLiteral("Boolean"), [Col](TObject *O, const TValue *) { return TValue(Col(O)->Visible()); },
          [Col](TObject *O, const TValue *, const TValue &V) { Col(O)->SetVisible(V.AsBool()); })
      .Property(
          QStringLiteral("ReadOnly"), QStringLiteral("Boolean"), [Col](TObject *O, const TValue *) { return TValue(Col(O)->ReadOnly()); },
          [Col](TObject *O, const TValue *, const TValue &V) { Col(O)->SetReadOnly(V.AsBool()); })
      .Property(
          QStringLiteral("Index"), QStringLiteral("Integer"), [Col](TObject *O, const TValue *) { return TValue(Col(O)->Index()); },
          [Col](TObject *O, const TValue *, const TValue &V) { Col(O)->SetIndex(int(V.AsInt())); })
      .Property(
          QStringLiteral("Color"), QStringLiteral("TColor"), [Col](TObject *O, const TValue *) { return TValue(qint64(Col(O)->Color())); },
          [Col](TObject *O, const TValue *, const TValue &V) { Col(O)->SetColor(TColor(V.AsInt())); })
      .Property(QStringLiteral("Title"), QStringLiteral("TColumnTitle"),
                [Col](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(&Col(O)->Title())); })
      .Property(QStringLiteral("Field"), QStringLiteral("TField"),
                [Col](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(Col(O)->Field())); });
  const auto Clp = [](TObject *O) { return As<TClipboard>(O); };
  E.AddClass<TClipboard>(QStringLiteral("TClipboard"), QStringLiteral("TPersistent"))
      .Property(
          QStringLiteral("AsText"), QStringLiteral("string"), [Clp](TObject *O, const TValue *) { return TValue(Clp(O)->AsText()); },
          [Clp](TObject *O, const TValue *, const TValue &V) { Clp(O)->SetAsText(V.AsString()); })
      .Method(QStringLiteral("procedure Clear;"), [Clp](A &X) {
        Clp(X.Self)->Clear();
        return None();
      });
}

} // namespace

// Lets another part of the program supply a group without this code having to know its classes. A
// second call for the same group replaces the first function. It affects only registrations that
// come later: an engine that has already gone through RegisterStandardImports does not gain the
// group.
void SetImportGroup(TImportGroup AGroup, std::function<void(TScriptEngine &)> ADeclare) {
  ImportGroups()[AGroup] = std::move(ADeclare);
}

// Declares the whole set on one engine. The order carries meaning: BaseTypes supplies the event
// type, Classes the parents TPersistent and TComponent, and StringLists the type of the controls'
// Items and Lines. A new group belongs after the groups whose classes or types it names.
void RegisterStandardImports(TScriptEngine &E) {
  BaseTypes(E);
  DateTimeRoutines(E);
  Classes(E);
  Streams(E);
  StringLists(E);
  // Comes before the controls because their Font and Picture properties are declared with the
  // types TFont and TPicture.
  RegisterGraphicsImports(E);
  Controls(E);
  StandardControls(E);
  NotebookAndHeaders(E);
  Forms(E);
  Interfaces(E);
  DataClasses(E);
  // The report groups run if SetImportGroup has supplied them and are passed over otherwise. At
  // this point the components, controls, forms and data classes are declared, so a supplied group
  // can use them as parents or property types.
  ImportGroup(E, TImportGroup::ReportClasses);
  ImportGroup(E, TImportGroup::ReportControls);
  Dialogs(E);
  FileModes(E);
  SystemRoutines(E);
  // Has to follow DataClasses, since a column's Field property is of type TField.
  GridAndSystemClasses(E);
}

} // namespace Script
