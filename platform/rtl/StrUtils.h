#pragma once
// Text helpers beside SysUtils: left/right/middle parts, tests for a part of a
// text (the *Text forms ignore case with the system locale's Turkish casing, the
// *Str forms compare exactly), repetition and reversal.
#include <QString>
#include <QStringList>

// Count clamps to the text; a count of 0 or below gives "".
QString LeftStr(const QString &AText, int ACount);
QString RightStr(const QString &AText, int ACount);
// 1-based start as Copy.
QString MidStr(const QString &AText, int AStart, int ACount);
inline QString AnsiLeftStr(const QString &AText, int ACount) { return LeftStr(AText, ACount); }
inline QString AnsiRightStr(const QString &AText, int ACount) { return RightStr(AText, ACount); }
inline QString AnsiMidStr(const QString &AText, int AStart, int ACount) {
  return MidStr(AText, AStart, ACount);
}

bool ContainsStr(const QString &AText, const QString &ASubText);
bool ContainsText(const QString &AText, const QString &ASubText);
bool StartsStr(const QString &ASubText, const QString &AText);
bool StartsText(const QString &ASubText, const QString &AText);
bool EndsStr(const QString &ASubText, const QString &AText);
bool EndsText(const QString &ASubText, const QString &AText);
inline bool AnsiContainsStr(const QString &AText, const QString &ASubText) {
  return ContainsStr(AText, ASubText);
}
inline bool AnsiContainsText(const QString &AText, const QString &ASubText) {
  return ContainsText(AText, ASubText);
}
inline bool AnsiStartsStr(const QString &ASubText, const QString &AText) {
  return StartsStr(ASubText, AText);
}
inline bool AnsiStartsText(const QString &ASubText, const QString &AText) {
  return StartsText(ASubText, AText);
}
inline bool AnsiEndsStr(const QString &ASubText, const QString &AText) {
  return EndsStr(ASubText, AText);
}
inline bool AnsiEndsText(const QString &ASubText, const QString &AText) {
  return EndsText(ASubText, AText);
}

// Index (from 0) of the first entry equal to AText, or -1.
int IndexStr(const QString &AText, const QStringList &AValues);
int IndexText(const QString &AText, const QStringList &AValues);
inline int AnsiIndexStr(const QString &AText, const QStringList &AValues) {
  return IndexStr(AText, AValues);
}
inline int AnsiIndexText(const QString &AText, const QStringList &AValues) {
  return IndexText(AText, AValues);
}
inline bool MatchStr(const QString &AText, const QStringList &AValues) {
  return IndexStr(AText, AValues) >= 0;
}
inline bool MatchText(const QString &AText, const QStringList &AValues) {
  return IndexText(AText, AValues) >= 0;
}
inline bool AnsiMatchStr(const QString &AText, const QStringList &AValues) {
  return MatchStr(AText, AValues);
}
inline bool AnsiMatchText(const QString &AText, const QStringList &AValues) {
  return MatchText(AText, AValues);
}

// All occurrences; the *Text forms ignore case.
QString ReplaceStr(const QString &AText, const QString &AFromText, const QString &AToText);
QString ReplaceText(const QString &AText, const QString &AFromText, const QString &AToText);
inline QString AnsiReplaceStr(const QString &AText, const QString &AFromText, const QString &AToText) {
  return ReplaceStr(AText, AFromText, AToText);
}
inline QString AnsiReplaceText(const QString &AText, const QString &AFromText, const QString &AToText) {
  return ReplaceText(AText, AFromText, AToText);
}

QString DupeString(const QString &AText, int ACount);
QString ReverseString(const QString &AText);
inline QString AnsiReverseString(const QString &AText) { return ReverseString(AText); }
// Replaces ALength characters from AStart (1-based) by ASubText.
QString StuffString(const QString &AText, int AStart, int ALength, const QString &ASubText);

inline QString IfThen(bool AValue, const QString &ATrue, const QString &AFalse = QString()) {
  return AValue ? ATrue : AFalse;
}

// Splits at every character of ADelimiters; empty parts are kept.
QStringList SplitString(const QString &S, const QString &ADelimiters);
