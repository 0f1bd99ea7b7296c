#include "dklib/script/engine/ScriptImports.h"

#include "dklib/script/engine/ScriptEngine.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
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
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"

#include <QWidget>

#include <QDateTime>

#include <cmath>

namespace Script {

namespace {

using A = TScriptArgs;
TValue None() { return TValue(); }

// The low bits of a set as a number (a set of flags the platform keeps in an unsigned).
TMsgDlgButtons SetToButtons(const TValue &V) {
  TMsgDlgButtons B = 0;
  if (V.Kind == TValue::vSet)
    for (unsigned J = 0; J < 32; ++J)
      if (V.Bits().test(J))
        B |= 1u << J;
  return B;
}

void Routines(TScriptEngine &E) {
  const auto R = [&E](const char *ADecl, THostProc AImpl) { E.AddRoutine(QString::fromLatin1(ADecl), std::move(AImpl)); };
  // Strings (1-based, UTF-16).
  R("function Copy(const S: string; Index: Integer; Count: Integer = 2147483647): string;",
    [](A &X) { return TValue(Copy(X[0].AsString(), int(X[1].AsInt()), int(X[2].AsInt()))); });
  R("function Pos(const SubStr, S: string): Integer;",
    [](A &X) { return TValue(Pos(X[0].AsString(), X[1].AsString())); });
  R("function PosEx(const SubStr, S: string; Offset: Integer = 1): Integer;",
    [](A &X) { return TValue(PosEx(X[0].AsString(), X[1].AsString(), int(X[2].AsInt()))); });
  R("procedure Delete(var S: string; Index, Count: Integer);", [](A &X) {
    QString S = X[0].AsString();
    Delete(S, int(X[1].AsInt()), int(X[2].AsInt()));
    X[0] = TValue(S);
    return None();
  });
  R("procedure Insert(const Source: string; var S: string; Index: Integer);", [](A &X) {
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
      const QString C = X[0].AsString();
      return TValue(StringOfChar(C.isEmpty() ? QChar(0) : C[0], int(X[1].AsInt())));
    });
  R("function StringReplace(const S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string;", [](A &X) {
    const bool All = X[3].Kind == TValue::vSet && X[3].Bits().test(0);
    const bool Ic = X[3].Kind == TValue::vSet && X[3].Bits().test(1);
    const TReplaceFlags F = All && Ic ? TReplaceFlags{rfReplaceAll, rfIgnoreCase}
                            : All     ? TReplaceFlags{rfReplaceAll}
                            : Ic      ? TReplaceFlags{rfIgnoreCase}
                                      : TReplaceFlags{};
    return TValue(StringReplace(X[0].AsString(), X[1].AsString(), X[2].AsString(), F));
  });
  R("function Format(const Fmt: string; const Args: array of const): string;", [](A &X) {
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
  R("function CurrToStr(Value: Currency): string;", [](A &X) { return TValue(CurrToStr(X[0].AsFloat())); });
  R("function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): string;",
    [](A &X) { return TValue(BoolToStr(X[0].AsBool(), X[1].AsBool())); });
  R("function VarToStr(const V: Variant): string;", [](A &X) { return TValue(X[0].IsNull() ? QString() : X[0].AsString()); });
  R("function VarIsNull(const V: Variant): Boolean;", [](A &X) { return TValue(X[0].IsNull()); });
  R("function VarIsEmpty(const V: Variant): Boolean;", [](A &X) { return TValue(X[0].IsEmpty()); });
  R("function VarArrayOf(const Values: array of Variant): Variant;", [](A &X) { return X[0].Clone(); });
  R("function VarArrayHighBound(const A: Variant; Dim: Integer): Integer;", [](A &X) {
    return TValue(X[0].Kind == TValue::vList ? qint64(X[0].Items().size()) - 1 : qint64(-1));
  });
  R("function Round(X: Extended): Int64;", [](A &X) { return TValue(qint64(std::nearbyint(X[0].AsFloat()))); });
  R("function Trunc(X: Extended): Int64;", [](A &X) { return TValue(qint64(std::trunc(X[0].AsFloat()))); });
  R("function Frac(X: Extended): Extended;", [](A &X) {
    double I = 0;
    return TValue(std::modf(X[0].AsFloat(), &I));
  });
  R("function Int(X: Extended): Extended;", [](A &X) { return TValue(std::trunc(X[0].AsFloat())); });
  R("function Abs(X: Variant): Variant;", [](A &X) {
    if (X[0].Kind == TValue::vInt)
      return TValue(X[0].I < 0 ? -X[0].I : X[0].I);
    return TValue(std::fabs(X[0].AsFloat()));
  });
  R("function Sqrt(X: Extended): Extended;", [](A &X) { return TValue(std::sqrt(X[0].AsFloat())); });
  R("function Power(Base, Exponent: Extended): Extended;",
    [](A &X) { return TValue(std::pow(X[0].AsFloat(), X[1].AsFloat())); });
  R("function Random(Range: Integer): Integer;", [](A &X) {
    const qint64 N = X[0].AsInt();
    return TValue(N > 0 ? qint64(std::rand() % N) : qint64(0));
  });
  // Dates and times.
  R("function Now: TDateTime;", [](A &) { return TValue(Now()); });
  R("function Date: TDateTime;", [](A &) { return TValue(std::floor(Now())); });
  R("function Time: TDateTime;", [](A &) {
    const double N = Now();
    return TValue(N - std::floor(N));
  });
  R("function EncodeDate(Year, Month, Day: Word): TDateTime;",
    [](A &X) { return TValue(EncodeDate(int(X[0].AsInt()), int(X[1].AsInt()), int(X[2].AsInt()))); });
  R("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;", [](A &X) {
    return TValue(EncodeTime(int(X[0].AsInt()), int(X[1].AsInt()), int(X[2].AsInt()), int(X[3].AsInt())));
  });
  R("procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);", [](A &X) {
    int Y = 0, M = 0, D = 0;
    DecodeDate(X[0].AsFloat(), Y, M, D);
    X[1] = TValue(Y);
    X[2] = TValue(M);
    X[3] = TValue(D);
    return None();
  });
  R("procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);", [](A &X) {
    int H = 0, M = 0, S = 0, Ms = 0;
    DecodeTime(X[0].AsFloat(), H, M, S, Ms);
    X[1] = TValue(H);
    X[2] = TValue(M);
    X[3] = TValue(S);
    X[4] = TValue(Ms);
    return None();
  });
  R("function DayOfWeek(const DateTime: TDateTime): Word;",
    [](A &X) { return TValue(qint64(DateTimeToQDate(X[0].AsFloat()).dayOfWeek() % 7 + 1)); });
  R("function IncDay(const AValue: TDateTime; ANumberOfDays: Integer = 1): TDateTime;",
    [](A &X) { return TValue(X[0].AsFloat() + double(X[1].AsInt())); });
  R("function DateToStr(const DateTime: TDateTime): string;", [](A &X) { return TValue(DateToStr(X[0].AsFloat())); });
  R("function TimeToStr(const DateTime: TDateTime): string;", [](A &X) { return TValue(TimeToStr(X[0].AsFloat())); });
  R("function DateTimeToStr(const DateTime: TDateTime): string;",
    [](A &X) { return TValue(DateTimeToStr(X[0].AsFloat())); });
  R("function StrToDate(const S: string): TDateTime;", [](A &X) { return TValue(StrToDate(X[0].AsString())); });
  R("function StrToDateTime(const S: string): TDateTime;",
    [](A &X) { return TValue(StrToDateTime(X[0].AsString())); });
  R("function FormatDateTime(const Format: string; DateTime: TDateTime): string;",
    [](A &X) { return TValue(FormatDateTime(X[0].AsString(), X[1].AsFloat())); });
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
    if (X[0].Kind == TValue::vInt && X[1].Kind == TValue::vInt)
      return TValue(std::max(X[0].I, X[1].I));
    return TValue(std::max(X[0].AsFloat(), X[1].AsFloat()));
  });
  R("function Min(A, B: Variant): Variant;", [](A &X) {
    if (X[0].Kind == TValue::vInt && X[1].Kind == TValue::vInt)
      return TValue(std::min(X[0].I, X[1].I));
    return TValue(std::min(X[0].AsFloat(), X[1].AsFloat()));
  });
  R("function Odd(X: Int64): Boolean;", [](A &X) { return TValue((X[0].AsInt() & 1) != 0); });
  // Run control.
  R("procedure Abort;", [](A &) -> TValue { throw EAbort(QStringLiteral("Operation aborted")); });
  R("procedure RaiseException(const Msg: string);", [](A &X) -> TValue { throw Exception(X[0].AsString()); });
  R("procedure Sleep(Milliseconds: Cardinal);", [](A &X) {
    Sleep(unsigned(X[0].AsInt()));
    return None();
  });
  // Message dialogs.
  R("procedure ShowMessage(const Msg: string);", [](A &X) {
    ShowMessage(X[0].AsString());
    return None();
  });
  R("function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Integer): Integer;",
    [](A &X) {
      return TValue(MessageDlg(X[0].AsString(), TMsgDlgType(X[1].AsInt()),
                               SetToButtons(X[2]),
                               int(X[3].AsInt())));
    });
}

void Constants(TScriptEngine &E) {
  E.AddType(QStringLiteral("TReplaceFlag"), QStringLiteral("(rfReplaceAll, rfIgnoreCase)"));
  E.AddType(QStringLiteral("TReplaceFlags"), QStringLiteral("set of TReplaceFlag"));
  E.AddType(QStringLiteral("TMsgDlgType"), QStringLiteral("(mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)"));
  E.AddType(QStringLiteral("TMsgDlgBtn"), QStringLiteral("(mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, "
                                                         "mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose)"));
  E.AddType(QStringLiteral("TMsgDlgButtons"), QStringLiteral("set of TMsgDlgBtn"));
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
  static const std::pair<const char *, int> Mr[] = {{"mrNone", mrNone},   {"mrOk", mrOk},         {"mrCancel", mrCancel},
                                                    {"mrAbort", mrAbort}, {"mrRetry", mrRetry},   {"mrIgnore", mrIgnore},
                                                    {"mrYes", mrYes},     {"mrNo", mrNo},         {"mrAll", mrAll},
                                                    {"mrNoToAll", mrNoToAll}, {"mrYesToAll", mrYesToAll}};
  for (const auto &M : Mr)
    E.AddConstant(QLatin1String(M.first), QStringLiteral("Integer"), TValue(qint64(M.second)));
  E.AddType(QStringLiteral("TColor"), QStringLiteral("Integer"));
  // The VCL's colour values (BGR), and the system colours by their index.
  static const std::pair<const char *, qint64> Cl[] = {
      {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
      {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
      {"clNone", 0x1FFFFFFF},  {"clDefault", 0x20000000}, {"clScrollBar", -16777216 + 0},
      {"clBackground", -16777216 + 1}, {"clActiveCaption", -16777216 + 2}, {"clInactiveCaption", -16777216 + 3},
      {"clMenu", -16777216 + 4}, {"clWindow", -16777216 + 5}, {"clWindowFrame", -16777216 + 6},
      {"clMenuText", -16777216 + 7}, {"clWindowText", -16777216 + 8}, {"clCaptionText", -16777216 + 9},
      {"clActiveBorder", -16777216 + 10}, {"clInactiveBorder", -16777216 + 11}, {"clAppWorkSpace", -16777216 + 12},
      {"clHighlight", -16777216 + 13}, {"clHighlightText", -16777216 + 14}, {"clBtnFace", -16777216 + 15},
      {"clBtnShadow", -16777216 + 16}, {"clGrayText", -16777216 + 17}, {"clBtnText", -16777216 + 18},
      {"clInactiveCaptionText", -16777216 + 19}, {"clBtnHighlight", -16777216 + 20}, {"clInfoText", -16777216 + 23},
      {"clInfoBk", -16777216 + 24}};
  for (const auto &C : Cl)
    E.AddConstant(QLatin1String(C.first), QStringLiteral("TColor"), TValue(C.second));
  // File modes and attributes.
  static const std::pair<const char *, qint64> Fm[] = {
      {"fmOpenRead", 0},          {"fmOpenWrite", 1},        {"fmOpenReadWrite", 2}, {"fmShareCompat", 0},
      {"fmShareExclusive", 0x10}, {"fmShareDenyWrite", 0x20}, {"fmShareDenyRead", 0x30}, {"fmShareDenyNone", 0x40},
      {"fmCreate", 0xFF00},       {"faReadOnly", 1},         {"faHidden", 2},        {"faSysFile", 4},
      {"faDirectory", 16},        {"faArchive", 32},         {"faAnyFile", 63}};
  for (const auto &F : Fm)
    E.AddConstant(QLatin1String(F.first), QStringLiteral("Integer"), TValue(F.second));
  E.AddConstant(QStringLiteral("sLineBreak"), QStringLiteral("string"), TValue(QStringLiteral("\r\n")));
  E.AddType(QStringLiteral("TNotifyEvent"), QStringLiteral("procedure(Sender: TObject) of object"));
}

// ---- classes ----

template <class T> T *As(TObject *O) { return dynamic_cast<T *>(O); }

void Classes(TScriptEngine &E) {
  E.AddClass(QStringLiteral("TPersistent"), QStringLiteral("TObject"),
             [](TObject *O) { return dynamic_cast<TComponent *>(O) || dynamic_cast<TStrings *>(O); });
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
                         return TValue(static_cast<TObject *>(As<TComponent>(O)->Components(int(I->AsInt()))));
                       })
      .Method(QStringLiteral("constructor Create(AOwner: TComponent);"),
              [](A &X) -> TValue { return TValue(static_cast<TObject *>(new TComponent(As<TComponent>(X[0].AsObject())))); })
      .Method(QStringLiteral("function FindComponent(const AName: string): TComponent;"), [](A &X) {
        return TValue(static_cast<TObject *>(As<TComponent>(X.Self)->FindComponent(X[0].AsString())));
      });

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
      .Method(QStringLiteral("procedure SaveToFile(const FileName: string);"), [Str](A &X) {
        Str(X.Self)->SaveToFile(X[0].AsString());
        return None();
      });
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

void DataClasses(TScriptEngine &E) {
  E.AddType(QStringLiteral("TDataSetState"),
            QStringLiteral("(dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, "
                           "dsOldValue, dsCurValue, dsOpening)"));
  E.AddType(QStringLiteral("TLocateOption"), QStringLiteral("(loCaseInsensitive, loPartialKey)"));
  E.AddType(QStringLiteral("TLocateOptions"), QStringLiteral("set of TLocateOption"));
  const auto F = [](TObject *O) { return As<TField>(O); };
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

// A memo's lines as TStrings for scripts (Memo1.Lines.Add ...): every change is written
// back to the memo at once.
class TMemoLines : public TStrings {
public:
  explicit TMemoLines(TMemo *AMemo) : FMemo(AMemo) {}
  int Count() const override { return static_cast<int>(FMemo->Lines().size()); }
  QString Get(int Index) const override {
    Check(Index, Count());
    return FMemo->Lines().at(Index);
  }
  void Put(int Index, const QString &S) override {
    QStringList L = FMemo->Lines();
    Check(Index, int(L.size()));
    L[Index] = S;
    FMemo->SetLines(L);
  }
  void Insert(int Index, const QString &S) override {
    QStringList L = FMemo->Lines();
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
  static void Check(int Index, int ACount) {
    if (Index < 0 || Index >= ACount)
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  }
  TMemo *FMemo;
};

// Keeps a memo's TMemoLines as long as the memo lives (a child object of the memo).
class TMemoLinesHolder : public QObject {
public:
  explicit TMemoLinesHolder(TMemo *AMemo) : QObject(AMemo), Lines(AMemo) { setObjectName(QStringLiteral("ScriptMemoLines")); }
  TMemoLines Lines;
};

TStrings *MemoLines(TMemo *AMemo) {
  for (QObject *C : AMemo->children())
    if (auto *H = dynamic_cast<TMemoLinesHolder *>(C))
      return &H->Lines;
  return &(new TMemoLinesHolder(AMemo))->Lines;
}

// An event property: a script procedure assigned to it becomes the handler.
template <class C> TPropSetter NotifySetter(TNotifyEvent C::*AEvent) {
  return [AEvent](TObject *O, const TValue *, const TValue &V) {
    if (auto *X = As<C>(O))
      X->*AEvent = TScriptEngine::NotifyEvent(V);
  };
}

// A control class: its own published properties, its constructor and its events.
template <class C> TScriptClass &Control(TScriptEngine &E, const char *AName, const char *AParent) {
  return E.AddClass<C>(QLatin1String(AName), QLatin1String(AParent))
      .MetaProperties(&C::staticMetaObject)
      .Method(QStringLiteral("constructor Create(AOwner: TComponent);"),
              [](A &X) { return TValue(static_cast<TObject *>(new C(As<TComponent>(X[0].AsObject())))); });
}

void Controls(TScriptEngine &E) {
  const auto Ctl = [](TObject *O) { return As<TControl>(O); };
  const auto Int = [Ctl](int (TControl::*Get)() const, void (TControl::*Set)(int)) {
    return std::make_pair(TPropGetter([Ctl, Get](TObject *O, const TValue *) { return TValue((Ctl(O)->*Get)()); }),
                          TPropSetter([Ctl, Set](TObject *O, const TValue *, const TValue &V) { (Ctl(O)->*Set)(int(V.AsInt())); }));
  };
  TScriptClass &C = E.AddClass<TControl>(QStringLiteral("TControl"), QStringLiteral("TComponent"));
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
            auto *W = dynamic_cast<QWidget *>(O);
            return TValue(W ? dynamic_cast<TObject *>(W->parentWidget()) : nullptr);
          },
          [Ctl](TObject *O, const TValue *, const TValue &V) { Ctl(O)->SetParent(dynamic_cast<QWidget *>(V.AsObject())); })
      .Method(QStringLiteral("procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer);"), [Ctl](A &X) {
        Ctl(X.Self)->SetBounds(int(X[0].AsInt()), int(X[1].AsInt()), int(X[2].AsInt()), int(X[3].AsInt()));
        return None();
      });
  // The Delphi names between TControl and the controls.
  E.AddClass<TControl>(QStringLiteral("TWinControl"), QStringLiteral("TControl"));
  E.AddClass<TControl>(QStringLiteral("TCustomControl"), QStringLiteral("TWinControl"));

  E.AddType(QStringLiteral("TCloseAction"), QStringLiteral("(caNone, caHide, caFree, caMinimize)"));
  E.AddType(QStringLiteral("TCloseEvent"), QStringLiteral("procedure(Sender: TObject; var Action: TCloseAction) of object"));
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
                  if (auto *F = As<TForm>(O))
                    F->OnClose = [V](TObject *ASender, TCloseAction &AAction) {
                      std::vector<TValue> Args{TValue(ASender), TValue(qint64(AAction))};
                      TScriptEngine::CallEvent(V, Args);
                      AAction = TCloseAction(Args[1].AsInt());
                    };
                });
  Control<TLabel>(E, "TLabel", "TControl");
  Control<TEdit>(E, "TEdit", "TWinControl")
      .Property(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TEdit::OnChange));
  Control<TButton>(E, "TButton", "TWinControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TButton::OnClick));
  Control<TBitBtn>(E, "TBitBtn", "TButton");
  Control<TSpeedButton>(E, "TSpeedButton", "TControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TSpeedButton::OnClick));
  Control<TCheckBox>(E, "TCheckBox", "TWinControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TCheckBox::OnClick));
  Control<TRadioButton>(E, "TRadioButton", "TWinControl")
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TRadioButton::OnClick));
  Control<TGroupBox>(E, "TGroupBox", "TWinControl");
  Control<TComboBox>(E, "TComboBox", "TWinControl")
      .Property(QStringLiteral("Items"), QStringLiteral("TStrings"),
                [](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(&As<TComboBox>(O)->Items())); })
      .Property(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TComboBox::OnChange));
  Control<TListBox>(E, "TListBox", "TWinControl")
      .Property(QStringLiteral("Items"), QStringLiteral("TStrings"),
                [](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(&As<TListBox>(O)->Items())); })
      .Property(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), {}, NotifySetter(&TListBox::OnClick));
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

  E.AddClass<TApplication>(QStringLiteral("TApplication"), QStringLiteral("TComponent"))
      .Property(
          QStringLiteral("Title"), QStringLiteral("string"),
          [](TObject *O, const TValue *) { return TValue(As<TApplication>(O)->Title()); },
          [](TObject *O, const TValue *, const TValue &V) { As<TApplication>(O)->SetTitle(V.AsString()); })
      .Method(QStringLiteral("procedure ProcessMessages;"), [](A &) {
        QCoreApplication::processEvents();
        return None();
      });
}

// A grid's columns and their titles, the point record and the clipboard.
void GridAndSystemClasses(TScriptEngine &E) {
  E.AddType(QStringLiteral("TPoint"), QStringLiteral("record X: Integer; Y: Integer; end"));
  const auto Ttl = [](TObject *O) { return As<TColumnTitle>(O); };
  E.AddClass<TColumnTitle>(QStringLiteral("TColumnTitle"), QStringLiteral("TPersistent"))
      .Property(
          QStringLiteral("Caption"), QStringLiteral("string"), [Ttl](TObject *O, const TValue *) { return TValue(Ttl(O)->Caption()); },
          [Ttl](TObject *O, const TValue *, const TValue &V) { Ttl(O)->SetCaption(V.AsString()); })
      .Property(
          QStringLiteral("Color"), QStringLiteral("TColor"), [Ttl](TObject *O, const TValue *) { return TValue(qint64(Ttl(O)->Color())); },
          [Ttl](TObject *O, const TValue *, const TValue &V) { Ttl(O)->SetColor(TColor(V.AsInt())); });
  const auto Col = [](TObject *O) { return As<TColumn>(O); };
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

void RegisterStandardImports(TScriptEngine &E) {
  Constants(E);
  Routines(E);
  Classes(E);
  DataClasses(E);
  Controls(E);
  GridAndSystemClasses(E);
}

} // namespace Script
