#pragma once
// Number routines with the semantics the program's arithmetic was written for:
// Round is banker's rounding (half to even), RoundTo rounds the same way at a
// decimal position, SimpleRoundTo rounds half away from zero.
#include <QtGlobal>

#include <cmath>

// Digit positions for RoundTo/SimpleRoundTo: -2 is hundredths, 0 units, 3 thousands.
using TRoundToRange = int;

// Whole part toward zero / nearest whole number with ties to even (2.5 -> 2, 3.5 -> 4).
qint64 Trunc(double AValue);
qint64 Round(double AValue);
// Fraction and whole part, both keeping the sign (Frac(-1.25) = -0.25).
double Frac(double AValue);
double Int(double AValue);

// Rounds to 10^ADigit with ties to even: RoundTo(1234567, 3) = 1235000,
// RoundTo(2.5, 0) = 2, RoundTo(1.2345, -2) = 1.23.
double RoundTo(double AValue, TRoundToRange ADigit);
// Rounds to 10^ADigit with ties away from zero: SimpleRoundTo(2.345) = 2.35,
// SimpleRoundTo(-2.345) = -2.35.
double SimpleRoundTo(double AValue, TRoundToRange ADigit = -2);

double Power(double ABase, double AExponent);
double IntPower(double ABase, int AExponent);
qint64 Ceil(double AValue);
qint64 Floor(double AValue);

inline int Max(int A, int B) { return A > B ? A : B; }
inline qint64 Max(qint64 A, qint64 B) { return A > B ? A : B; }
inline double Max(double A, double B) { return A > B ? A : B; }
inline int Min(int A, int B) { return A < B ? A : B; }
inline qint64 Min(qint64 A, qint64 B) { return A < B ? A : B; }
inline double Min(double A, double B) { return A < B ? A : B; }

inline int IfThen(bool AValue, int ATrue, int AFalse = 0) { return AValue ? ATrue : AFalse; }
inline qint64 IfThen(bool AValue, qint64 ATrue, qint64 AFalse = 0) { return AValue ? ATrue : AFalse; }
inline double IfThen(bool AValue, double ATrue, double AFalse = 0.0) { return AValue ? ATrue : AFalse; }

// Comparisons with a tolerance; an epsilon of 0 takes the default (1E-12, scaled
// by the smaller magnitude for SameValue).
bool IsZero(double AValue, double AEpsilon = 0.0);
bool SameValue(double A, double B, double AEpsilon = 0.0);
// -1, 0 or 1.
int Sign(double AValue);
// -1, 0, 1 (less, equal within the tolerance, greater).
int CompareValue(double A, double B, double AEpsilon = 0.0);
bool IsNan(double AValue);
bool IsInfinite(double AValue);
