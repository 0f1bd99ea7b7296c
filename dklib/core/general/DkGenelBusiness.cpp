// Business calculations of the general component: the side of a balance, VAT and VAT
// withholding, the decimal-places formats of amount fields, the analysis periods of the
// chart reports, the overlap of two periods, the arithmetic of typed entries and the
// Turkish identity number check.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/util/DkMathParserU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/MathUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TypInfo.h"

#include <QWidget>

#include <cmath>
#include <limits>

using namespace DkGenel;

// ---------------------------------------------------------------------------------------
// Amounts

QString TDkGenelCmp::BorcAlacakHesapla(Extended Deg1, Extended Deg2, int Ondalik, const QString &BorcStr,
                                       const QString &AlacakStr, const QString &SifirStr) const {
  const Extended Fark = SayiYuvarla(Deg1, Ondalik, sydOtomatik) - SayiYuvarla(Deg2, Ondalik, sydOtomatik);
  if (Fark < 0)
    return AlacakStr.isEmpty() ? _(QStringLiteral("Alacak")) : AlacakStr;
  if (Fark > 0)
    return BorcStr.isEmpty() ? _(QStringLiteral("Borç")) : BorcStr;
  return SifirStr.isEmpty() ? _(QStringLiteral("Sıfır")) : SifirStr;
}

Extended TDkGenelCmp::KDVTutariHesapla(Extended Matrah, Extended KDVOrani, int Ondalik) {
  return SayiYuvarla(Matrah / 100 * KDVOrani, Ondalik, sydOtomatik);
}

Extended TDkGenelCmp::TevkifatHesaplaAlis(Extended KDVTutari, int Tev1, int Tev2, int Ondalik) {
  if (Tev2 <= 0)
    return 0;
  return SayiYuvarla(KDVTutari * (Extended(Tev1) / Extended(Tev2)), Ondalik, sydOtomatik);
}

Extended TDkGenelCmp::TevkifatHesaplaSatis(Extended KDVTutari, int Tev1, int Tev2, int Ondalik) {
  if (Tev2 <= 0)
    return 0;
  return SayiYuvarla(KDVTutari * (1 - Extended(Tev1) / Extended(Tev2)), Ondalik, sydOtomatik);
}

void TDkGenelCmp::StringToTevkifat(const QString &Str, int &Tev1, int &Tev2) {
  const qsizetype P = Str.indexOf(QLatin1Char('/'));
  if (P < 0) {
    Tev1 = 0;
    Tev2 = StrToIntDef(Str, 0);
    return;
  }
  Tev1 = StrToIntDef(Str.left(P), 0);
  Tev2 = StrToIntDef(Str.mid(P + 1), 0);
}

void TDkGenelCmp::HassasiyetBul(QString &DispVar, QString &EditVar, qint16 &DecimalVar, int BasamakSayisi) {
  const QString Zeros(std::clamp(BasamakSayisi, 0, 10), QLatin1Char('0'));
  DispVar = QStringLiteral(",0.") + Zeros + QStringLiteral(";-,0.") + Zeros;
  EditVar = QStringLiteral("0.") + Zeros + QStringLiteral(";-0.") + Zeros;
  DecimalVar = qint16(BasamakSayisi);
}

void TDkGenelCmp::HassasiyetKopyala(TDataSet *SourceDs, TDataSet *DestDs) {
  for (TField *Src : SourceDs->Fields()) {
    if (!dynamic_cast<TFloatField *>(Src))
      continue;
    if (TField *Dst = DestDs->FindField(Src->FieldName())) {
      Dst->DisplayFormat = Src->DisplayFormat;
      Dst->EditFormat = Src->EditFormat;
    }
  }
}

void TDkGenelCmp::JvCalcHassAyarla(const QList<TComponent *> &Edits, const QString &DisplayFormat,
                                   int DecimalPlaces) {
  for (TComponent *C : Edits) {
    if (!C || !C->ClassName().contains(QLatin1String("CalcEdit"), Qt::CaseInsensitive))
      continue;
    if (!IsPublishedPropOf(C, QStringLiteral("DecimalPlaces")) ||
        !IsPublishedPropOf(C, QStringLiteral("DisplayFormat")))
      continue;
    SetPropValueOf(C, QStringLiteral("DecimalPlaces"), DecimalPlaces);
    SetPropValueOf(C, QStringLiteral("DisplayFormat"), DisplayFormat);
  }
}

// ---------------------------------------------------------------------------------------
// Analysis periods

QString TDkGenelCmp::AnalizGunBul(int Analiz, TDateTime Tarih, TDateTime &YilSira) const {
  if (Tarih <= 0)
    return QString();
  int Y, M, D;
  DecodeDate(Tarih, Y, M, D);
  const QString Year = QString::number(Y);
  switch (Analiz) {
  case 0:
    YilSira = Tarih;
    return DateToStr(Tarih);
  case 1: {
    const TDateTime Day = DateOf(Tarih);
    // The week (Monday to Sunday) belongs to the month that holds its Thursday.
    const TDateTime Thursday = Day - (DayOfTheWeek(Day) - 1) + 3;
    int TY, TM, TD;
    DecodeDate(Thursday, TY, TM, TD);
    const int Week = DateTimeToQDate(Day).weekNumber();
    YilSira = Day + (7 - DayOfWeek(Day)) % 7; // the first Saturday on or after the day
    return QString::number(TY) + QLatin1Char('-') + QString::number(TM).rightJustified(2, QLatin1Char('0')) +
           QLatin1Char('-') + QString::number(Week) + QLatin1Char('.') + _(QStringLiteral("Hafta"));
  }
  case 2:
    YilSira = EncodeDate(Y, M, DaysInAMonth(Y, M));
    return Year + QLatin1Char('-') + QString::number(M).rightJustified(2, QLatin1Char('0'));
  case 3: {
    const int Q = (M - 1) / 3 + 1;
    YilSira = EncodeDate(Y, Q * 3, DaysInAMonth(Y, Q * 3));
    return Year + QStringLiteral(" - ") + QString::number(Q) + QLatin1Char('.') + _(QStringLiteral("Dönem"));
  }
  case 4: {
    const int H = M <= 6 ? 1 : 2;
    YilSira = H == 1 ? EncodeDate(Y, 6, 30) : EncodeDate(Y, 12, 31);
    return Year + QStringLiteral(" - ") + QString::number(H) + QLatin1Char('.') + _(QStringLiteral("Dönem"));
  }
  case 5:
    YilSira = EncodeDate(Y, 12, 31);
    return Year;
  default: return QString();
  }
}

QString TDkGenelCmp::AnalizGunBulDB(const QString &Value) const {
  if (Value.isEmpty())
    return QString();
  static const char16_t *const Months[12] = {u"Ocak",   u"Şubat",   u"Mart",  u"Nisan",
                                             u"Mayıs",  u"Haziran", u"Temmuz", u"Ağustos",
                                             u"Eylül",  u"Ekim",    u"Kasım", u"Aralık"};
  auto MonthName = [&](const QString &ANumber) {
    const int N = StrToIntDef(ANumber, 0);
    return N >= 1 && N <= 12 ? _(QString::fromUtf16(Months[N - 1])) : QString();
  };
  const QString Year = Copy(Value, 2, 4);
  const QString Kind = Copy(Value, 1, 1);
  if (Kind == QLatin1String("0")) {
    const int Day = StrToIntDef(Copy(Value, 8, 2), 1);
    const TDateTime Date = EncodeDate(StrToInt(Year), StrToInt(Copy(Value, 6, 2)), Day);
    return FormatDateTime(QStringLiteral("dd.mm.yyyy dddd"), Date);
  }
  if (Kind == QLatin1String("1"))
    return Year + QLatin1Char('-') + MonthName(Copy(Value, 8, 2)) + QLatin1Char('-') + Copy(Value, 6, 2) +
           QLatin1Char('.') + _(QStringLiteral("Hafta"));
  if (Kind == QLatin1String("2"))
    return Year + QLatin1Char('-') + MonthName(Copy(Value, 6, 2));
  if (Kind == QLatin1String("3") || Kind == QLatin1String("4")) {
    const QString Period = Copy(Value, 6, 1);
    const int Last = Kind == QLatin1String("3") ? 4 : 2;
    const int N = StrToIntDef(Period, 0);
    if (Period.size() != 1 || N < 1 || N > Last)
      return QString();
    return Year + QStringLiteral(" - ") + _(QString::number(N) + QStringLiteral(".Dönem"));
  }
  if (Kind == QLatin1String("5"))
    return Year;
  return QString();
}

// ---------------------------------------------------------------------------------------
// Overlap of two periods

Extended TDkGenelCmp::KesisenSureExt(Extended Baslangic1, Extended Bitis1, Extended Baslangic2,
                                     Extended Bitis2) {
  const Extended S = std::max(Baslangic1, Baslangic2);
  const Extended E = std::min(Bitis1, Bitis2);
  return S <= E ? E - S : 0;
}

int TDkGenelCmp::KesisenSureInt(TDateTime Baslangic1, TDateTime Bitis1, TDateTime Baslangic2,
                                TDateTime Bitis2) {
  const TDateTime S = std::max(Baslangic1, Baslangic2);
  const TDateTime E = std::min(Bitis1, Bitis2);
  if (S > E)
    return 0;
  // The millisecond keeps an end stored just below a full minute from losing it.
  return int(SecondsBetween(IncMilliSecond(E, 1), S) / 60);
}

// ---------------------------------------------------------------------------------------
// Arithmetic of typed entries

Extended TDkGenelCmp::ExecuteMathScript(const QString &AScript, Extended ADefault) {
  MathScriptDeger = double(ADefault);
  double Direct;
  if (TryStrToFloat(AScript, Direct))
    return Direct;
  // Blanks go; a comma becomes the thousands separator of the locale (with the Turkish
  // locale a decimal comma becomes the decimal point of the expression).
  QString Text = AScript;
  Text.remove(QLatin1Char(' '));
  Text.replace(QLatin1Char(','), FormatSettings.ThousandSeparator);
  // The expression is the argument of the result call of a three-line program. Only
  // arithmetic and the routines declared by the two hooks are understood; nothing else of
  // the typed text is run.
  TDkMathExpression Script;
  Script.OnCompImport = [](TObject *Sender, TDkMathCompiler *x) { PSScriptCompImport(Sender, x); };
  Script.OnExecImport = [this](TObject *Sender, TDkMathExec *se, TDkMathClassImporter *x) {
    PSScriptExecImport(Sender, se, x);
  };
  const QString Program = QStringLiteral("BEGIN\r\nMathScriptSonuc(%1);\r\nEND.").arg(Text);
  if (!Script.CompileProgram(Program)) {
    UtilMesajBilgi(_(QStringLiteral("Hatalı işlem girişi.")), 1);
    return ADefault;
  }
  // A run that fails before the result call leaves the default in MathScriptDeger.
  Script.Execute();
  return MathScriptDeger;
}

// ---------------------------------------------------------------------------------------
// Routines of the expression evaluator

void TDkGenelCmp::PSScriptCompImport(TObject *Sender, TDkMathCompiler *x) {
  (void)Sender;
  if (!x)
    return;
  x->AddDeclaration(QStringLiteral("procedure MathScriptSonuc(AValue: Extended)"));
  x->AddDeclaration(QStringLiteral("function Ceil(const X: Extended): Integer;"));
  x->AddDeclaration(QStringLiteral("function Floor(const X: Extended): Integer;"));
  x->AddDeclaration(QStringLiteral("function Frac(const X: Extended): Extended;"));
  x->AddDeclaration(QStringLiteral("function Exp(const X: Extended): Extended;"));
  x->AddDeclaration(QStringLiteral("function Int(const X: Extended): Extended;"));
  x->AddDeclaration(QStringLiteral("function Power(const Base, Exponent: Extended): Extended; overload;"));
  x->AddDeclaration(QStringLiteral("function Sqrt(const X: Extended): Extended;"));
}

namespace {

// An integer-valued routine: NaN, infinities and values beyond the integer range give no
// result (the run fails) instead of a wrapped number.
template <class F> TDkMathRoutine IntegerRoutine(F AFunction) {
  return [AFunction](std::span<const long double> A) -> long double {
    const double X = double(A[0]);
    if (!std::isfinite(X) || std::fabs(X) > 2147483648.0)
      return std::numeric_limits<long double>::quiet_NaN();
    return static_cast<long double>(AFunction(X));
  };
}

template <class F> TDkMathRoutine RealRoutine(F AFunction) {
  return [AFunction](std::span<const long double> A) -> long double { return AFunction(double(A[0])); };
}

} // namespace

void TDkGenelCmp::PSScriptExecImport(TObject *Sender, TDkMathExec *se, TDkMathClassImporter *x) {
  (void)Sender;
  (void)x;
  if (!se)
    return;
  se->RegisterRoutine(QStringLiteral("MathScriptSonuc"), [this](std::span<const long double> A) -> long double {
    MathScriptSonuc(A[0]);
    return 0;
  });
  se->RegisterRoutine(QStringLiteral("Ceil"), IntegerRoutine([](double X) { return ::Ceil(X); }));
  se->RegisterRoutine(QStringLiteral("Floor"), IntegerRoutine([](double X) { return ::Floor(X); }));
  se->RegisterRoutine(QStringLiteral("Frac"), RealRoutine([](double X) { return ::Frac(X); }));
  se->RegisterRoutine(QStringLiteral("Exp"), RealRoutine([](double X) { return std::exp(X); }));
  se->RegisterRoutine(QStringLiteral("Int"), RealRoutine([](double X) { return ::Int(X); }));
  se->RegisterRoutine(QStringLiteral("Power"), [](std::span<const long double> A) -> long double {
    return ::Power(double(A[0]), double(A[1]));
  });
  se->RegisterRoutine(QStringLiteral("Sqrt"), RealRoutine([](double X) {
                        return X < 0 ? std::numeric_limits<double>::quiet_NaN() : std::sqrt(X);
                      }));
}

void TDkGenelCmp::MathScriptSonuc(Extended AValue) { MathScriptDeger = double(AValue); }

// ---------------------------------------------------------------------------------------
// Identity number

bool TDkGenelCmp::CheckTCNoA(const QString &TCNo) {
  if (TCNo.size() != 11)
    return false;
  qint64 Number;
  if (!TryStrToInt64(TCNo, Number))
    return false;
  int D[11];
  for (int I = 0; I < 11; ++I) {
    const QChar C = TCNo.at(I);
    D[I] = C >= QLatin1Char('0') && C <= QLatin1Char('9') ? C.unicode() - u'0' : 0;
  }
  const int Odd = D[0] + D[2] + D[4] + D[6] + D[8];
  const int Even = D[1] + D[3] + D[5] + D[7];
  // The check digit is the non-negative remainder (7 * odd - even may be negative).
  if (D[9] != ((7 * Odd - Even) % 10 + 10) % 10)
    return false;
  int Sum = 0;
  for (int I = 0; I < 10; ++I)
    Sum += D[I];
  return D[10] == Sum % 10;
}

void TDkGenelCmp::CheckTCNoB(const QString &TCNo, QWidget *Control) {
  if (Trim(TCNo).isEmpty() || CheckTCNoA(TCNo) || !TurkceAraYuz())
    return;
  if (Control)
    Control->setFocus();
  UtilMesajBilgi(_(QStringLiteral("Girilen TC No geçerli değildir.^M(Bu kontrol internet üzerinde yapılmamıştır.)")),
                 MesajTipi, Control);
}
