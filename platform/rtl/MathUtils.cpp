/*
 * Rounds, raises to powers and compares doubles with the standard math functions. Both decimal
 * roundings build their scale factor with IntPower, and CompareValue settles equality through
 * SameValue before it looks at order. Nothing is stored between calls, but Round and RoundTo
 * follow the thread's current floating-point rounding mode.
 */
#include "platform/rtl/MathUtils.h"

#include <cfenv>

namespace {
constexpr double DoubleResolution = 1E-12;
} // namespace

qint64 Trunc(double AValue) { return static_cast<qint64>(std::trunc(AValue)); }

qint64 Round(double AValue) {
  // The default floating-point environment rounds ties to even.
  return static_cast<qint64>(std::nearbyint(AValue));
}

double Frac(double AValue) { return AValue - std::trunc(AValue); }
double Int(double AValue) { return std::trunc(AValue); }

// Squares B once per exponent bit and multiplies it into R where the bit is set: 10 to the 3rd
// takes R to 10, then 1000. A negative exponent inverts the result at the end.
double IntPower(double ABase, int AExponent) {
  double R = 1.0;
  double B = ABase;
  unsigned N = AExponent < 0 ? static_cast<unsigned>(-AExponent) : static_cast<unsigned>(AExponent);
  while (N) {
    if (N & 1u)
      R *= B;
    B *= B;
    N >>= 1;
  }
  return AExponent < 0 ? 1.0 / R : R;
}

double RoundTo(double AValue, TRoundToRange ADigit) {
  // Scaling by a whole power of ten (multiply for decimals, divide for tens)
  // keeps the scaled value as close to the stored one as a double allows.
  if (ADigit < 0) {
    // With ADigit -2, F is 100: 0.125 becomes 12.5, goes to the even 12 and returns 0.12.
    double F = IntPower(10.0, -ADigit);
    return std::nearbyint(AValue * F) / F;
  }
  double F = IntPower(10.0, ADigit);
  return std::nearbyint(AValue / F) * F;
}

double SimpleRoundTo(double AValue, TRoundToRange ADigit) {
  if (ADigit < 0) {
    double F = IntPower(10.0, -ADigit);
    double X = AValue * F;
    return (AValue < 0 ? std::trunc(X - 0.5) : std::trunc(X + 0.5)) / F;
  }
  double F = IntPower(10.0, ADigit);
  double X = AValue / F;
  // Half a unit is added away from zero before the cut: 1250 at digit 2 gives 12.5, then 13, then
  // 1300.
  return (AValue < 0 ? std::trunc(X - 0.5) : std::trunc(X + 0.5)) * F;
}

double Power(double ABase, double AExponent) {
  if (AExponent == 0.0)
    return 1.0;
  // The bound keeps the cast to int in range; other exponents go to std::pow.
  if (AExponent == std::trunc(AExponent) && std::fabs(AExponent) <= 2147483647.0)
    return IntPower(ABase, static_cast<int>(AExponent));
  return std::pow(ABase, AExponent);
}

qint64 Ceil(double AValue) { return static_cast<qint64>(std::ceil(AValue)); }
qint64 Floor(double AValue) { return static_cast<qint64>(std::floor(AValue)); }

bool IsZero(double AValue, double AEpsilon) {
  if (AEpsilon == 0.0)
    AEpsilon = DoubleResolution;
  return std::fabs(AValue) <= AEpsilon;
}

bool SameValue(double A, double B, double AEpsilon) {
  // Near 1000 the tolerance is about 1E-9; below magnitude 1 it stays 1E-12, so comparing with
  // zero still works.
  if (AEpsilon == 0.0)
    AEpsilon = Max(Min(std::fabs(A), std::fabs(B)) * DoubleResolution, DoubleResolution);
  return A > B ? (A - B) <= AEpsilon : (B - A) <= AEpsilon;
}

int Sign(double AValue) { return AValue > 0 ? 1 : (AValue < 0 ? -1 : 0); }

int CompareValue(double A, double B, double AEpsilon) {
  if (SameValue(A, B, AEpsilon))
    return 0;
  return A < B ? -1 : 1;
}

bool IsNan(double AValue) { return std::isnan(AValue); }
bool IsInfinite(double AValue) { return std::isinf(AValue); }
