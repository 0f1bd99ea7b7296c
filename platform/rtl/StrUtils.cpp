/*
 * Builds exact and case-ignoring tests, replacement, splitting and cutting of texts on QString and
 * the SysUtils primitives. The case-ignoring forms go through AnsiUpperCase or AnsiSameText, which
 * map unit for unit, so lengths and positions stay comparable between a text and its upper-case
 * form. One-based positions are handed to Copy, which clamps them. No state is kept between calls.
 */
#include "platform/rtl/StrUtils.h"

#include "platform/rtl/SysUtils.h"

QString LeftStr(const QString &AText, int ACount) { return ACount > 0 ? AText.left(ACount) : QString(); }

QString RightStr(const QString &AText, int ACount) {
  return ACount > 0 ? AText.right(ACount) : QString();
}

QString MidStr(const QString &AText, int AStart, int ACount) { return Copy(AText, AStart, ACount); }

bool ContainsStr(const QString &AText, const QString &ASubText) {
  return ASubText.isEmpty() || AText.contains(ASubText);
}

bool ContainsText(const QString &AText, const QString &ASubText) {
  return ASubText.isEmpty() || AnsiUpperCase(AText).contains(AnsiUpperCase(ASubText));
}

bool StartsStr(const QString &ASubText, const QString &AText) { return AText.startsWith(ASubText); }

bool StartsText(const QString &ASubText, const QString &AText) {
  // Cutting AText to the prefix's length is enough for the comparison, because the Turkish
  // upper-casing never changes a length.
  return ASubText.size() <= AText.size() && AnsiSameText(AText.left(ASubText.size()), ASubText);
}

bool EndsStr(const QString &ASubText, const QString &AText) { return AText.endsWith(ASubText); }

bool EndsText(const QString &ASubText, const QString &AText) {
  return ASubText.size() <= AText.size() && AnsiSameText(AText.right(ASubText.size()), ASubText);
}

int IndexStr(const QString &AText, const QStringList &AValues) {
  for (int I = 0; I < AValues.size(); ++I)
    if (AValues[I] == AText)
      return I;
  return -1;
}

int IndexText(const QString &AText, const QStringList &AValues) {
  for (int I = 0; I < AValues.size(); ++I)
    if (AnsiSameText(AValues[I], AText))
      return I;
  return -1;
}

QString ReplaceStr(const QString &AText, const QString &AFromText, const QString &AToText) {
  return StringReplace(AText, AFromText, AToText, {rfReplaceAll});
}

QString ReplaceText(const QString &AText, const QString &AFromText, const QString &AToText) {
  return StringReplace(AText, AFromText, AToText, {rfReplaceAll, rfIgnoreCase});
}

QString DupeString(const QString &AText, int ACount) {
  return ACount > 0 ? AText.repeated(ACount) : QString();
}

QString ReverseString(const QString &AText) {
  QString R;
  R.reserve(AText.size());
  for (qsizetype I = AText.size() - 1; I >= 0; --I) {
    // Keep surrogate pairs in their order.
    if (AText[I].isLowSurrogate() && I > 0 && AText[I - 1].isHighSurrogate()) {
      R += AText[I - 1];
      R += AText[I];
      --I;
    } else {
      R += AText[I];
    }
  }
  return R;
}

QString StuffString(const QString &AText, int AStart, int ALength, const QString &ASubText) {
  // With AStart 2 and ALength 3, "abcdef" keeps "a" and continues at position 5 with "ef". The
  // huge count means "up to the end", since Copy limits it to what is there.
  return Copy(AText, 1, AStart - 1) + ASubText + Copy(AText, AStart + ALength, 0x7FFFFFFF);
}

QStringList SplitString(const QString &S, const QString &ADelimiters) {
  QStringList R;
  if (S.isEmpty())
    return R;
  QString Cur;
  for (QChar C : S) {
    if (ADelimiters.contains(C)) {
      R << Cur;
      Cur.clear();
    } else {
      Cur += C;
    }
  }
  // The last part is added even when empty: "a," split at "," gives "a" and "", whereas an empty
  // text left above with no parts.
  R << Cur;
  return R;
}
