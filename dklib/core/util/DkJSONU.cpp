#include "dklib/core/util/DkJSONU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>

#include <cmath>

using namespace DkJSONU;

namespace {
// Deeper nesting than this is refused instead of running out of stack.
constexpr int MaxDepth = 512;
} // namespace

TJSON::TJSON() = default;
TJSON::~TJSON() = default;

void TJSON::Clear() { fChild.clear(); }

void TJSON::Remove(int n) {
  if (n < 0 || n >= Count())
    return;
  fChild.erase(fChild.begin() + n);
}

TJSON *TJSON::Item(const QString &key) {
  if (fType != dtObject)
    setType(dtObject);
  for (auto &C : fChild)
    if (C->fKey.compare(key, Qt::CaseInsensitive) == 0)
      return C.get();
  auto C = std::make_unique<TJSON>();
  C->fKey = key.toLower();
  fChild.push_back(std::move(C));
  return fChild.back().get();
}

TJSON *TJSON::Value(int index) {
  if (index < 0)
    return nullptr;
  if (fType == dtObject)
    return index < Count() ? fChild[size_t(index)].get() : nullptr;
  if (fType != dtArray)
    return nullptr;
  while (Count() <= index)
    fChild.push_back(std::make_unique<TJSON>());
  return fChild[size_t(index)].get();
}

QString TJSON::Key(int index) const {
  if (index < 0 || index >= Count())
    return QString();
  return fChild[size_t(index)]->fKey;
}

bool TJSON::Has(const QString &key) const {
  for (const auto &C : fChild)
    if (C->fKey.compare(key, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

QString TJSON::getJSON() const {
  switch (fType) {
  case dtObject:
  case dtArray: {
    QString R = fType == dtObject ? QStringLiteral("{") : QStringLiteral("[");
    for (size_t I = 0; I < fChild.size(); ++I) {
      if (I > 0)
        R += QLatin1Char(',');
      R += fChild[I]->Code();
    }
    R += fType == dtObject ? QLatin1Char('}') : QLatin1Char(']');
    return R;
  }
  case dtValue:
    if (fValType == vtText)
      return QLatin1Char('"') + fValue + QLatin1Char('"');
    return fValue;
  case dtUnset:
    break;
  }
  return QStringLiteral("\"\"");
}

QString TJSON::Code() const {
  if (fKey.isEmpty())
    return getJSON();
  return QLatin1Char('"') + fKey + QStringLiteral("\":") + getJSON();
}

void TJSON::SetCode(const QString &AText) {
  Clear();
  fType = dtValue;
  fValType = vtText;
  fValue.clear();
  qsizetype P = 0;
  Parse(AText, P, 0);
}

void TJSON::ParseError(const QString &S, qsizetype P) {
  throw Exception(QStringLiteral("JSON parsing error \"%1\" is a bullshit").arg(S.mid(P)));
}

void TJSON::Parse(const QString &S, qsizetype &P, int ADepth) {
  const qsizetype N = S.size();
  auto SkipBlanks = [&] {
    while (P < N && S[P].unicode() <= 32)
      ++P;
  };
  SkipBlanks();
  if (P >= N || ADepth > MaxDepth)
    ParseError(S, P);
  // The node takes the new value whatever it held (a repeated member name).
  Clear();
  const QChar C = S[P];
  const char16_t U = C.unicode();
  if (U == u'"') {
    qsizetype I = P + 1;
    while (I < N && S[I] != QLatin1Char('"'))
      I += S[I] == QLatin1Char('\\') ? 2 : 1;
    if (I >= N)
      ParseError(S, P);
    fType = dtValue;
    fValType = vtText;
    fValue = S.mid(P + 1, I - P - 1);
    P = I + 1;
  } else if (U == u'+' || U == u'-' || (U >= u'0' && U <= u'9')) {
    qsizetype I = P;
    if (U == u'+' || U == u'-')
      ++I;
    while (I < N && S[I].unicode() >= u'0' && S[I].unicode() <= u'9')
      ++I;
    if (I < N && S[I] == QLatin1Char('.')) {
      ++I;
      while (I < N && S[I].unicode() >= u'0' && S[I].unicode() <= u'9')
        ++I;
    }
    fType = dtValue;
    fValType = vtNumber;
    fValue = S.mid(P, I - P);
    P = I;
  } else if (U == u't' || U == u'T' || U == u'f' || U == u'F') {
    if (S.mid(P, 4).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
      fValue = QStringLiteral("true");
      P += 4;
    } else if (S.mid(P, 5).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
      fValue = QStringLiteral("false");
      P += 5;
    } else {
      ParseError(S, P);
    }
    fType = dtValue;
    fValType = vtBoolean;
  } else if (U == u'n' || U == u'N') {
    if (S.mid(P, 4).compare(QLatin1String("null"), Qt::CaseInsensitive) != 0)
      ParseError(S, P);
    fType = dtValue;
    fValType = vtNull;
    fValue = QStringLiteral("null");
    P += 4;
  } else if (U == u'[') {
    fType = dtArray;
    fValue.clear();
    ++P;
    int Index = 0;
    while (true) {
      SkipBlanks();
      if (P >= N)
        ParseError(S, P);
      if (S[P] == QLatin1Char(']')) {
        ++P;
        break;
      }
      if (S[P] == QLatin1Char(',')) {
        ++Index;
        ++P;
        continue;
      }
      Value(Index)->Parse(S, P, ADepth + 1);
    }
  } else if (U == u'{') {
    fType = dtObject;
    fValue.clear();
    ++P;
    while (true) {
      SkipBlanks();
      if (P >= N)
        ParseError(S, P);
      if (S[P] == QLatin1Char('}')) {
        ++P;
        break;
      }
      if (S[P] == QLatin1Char(',')) {
        ++P;
        continue;
      }
      const qsizetype Colon = S.indexOf(QLatin1Char(':'), P);
      if (Colon < 0)
        ParseError(S, P);
      const QString KeyText = S.mid(P, Colon - P);
      const QString Name = KeyText.size() >= 2 ? KeyText.mid(1, KeyText.size() - 2) : QString();
      P = Colon + 1;
      Item(Name)->Parse(S, P, ADepth + 1);
    }
  } else {
    ParseError(S, P);
  }
}

void TJSON::setStr(const QString &v) {
  setType(dtValue);
  fValType = vtText;
  fValue = v;
}

void TJSON::setInt(int v) { setInt64(v); }

void TJSON::setInt64(std::int64_t v) {
  setType(dtValue);
  fValType = vtNumber;
  fValue = IntToStr(qint64(v));
}

void TJSON::setNum(double v) {
  setType(dtValue);
  fValType = vtNumber;
  fValue = FloatToStr(v).replace(QLatin1Char(','), QLatin1Char('.'));
}

void TJSON::setBool(bool v) {
  setType(dtValue);
  fValType = vtBoolean;
  fValue = v ? QStringLiteral("true") : QStringLiteral("false");
}

void TJSON::setNull() {
  setType(dtValue);
  fValType = vtNull;
  fValue = QStringLiteral("null");
}

void TJSON::setType(JDType t) {
  if (t == fType)
    return;
  const bool WasContainer = fType == dtObject || fType == dtArray;
  if (t == dtValue && WasContainer) {
    Clear();
    fValType = vtText;
  } else if ((t == dtObject || t == dtArray) && !WasContainer) {
    fValue.clear();
  }
  if (fType == dtArray && t == dtObject)
    for (size_t I = 0; I < fChild.size(); ++I)
      fChild[I]->fKey = QString::number(I);
  else if (fType == dtObject && t == dtArray)
    for (auto &C : fChild)
      C->fKey.clear();
  fType = t;
}

void TJSON::setArray(int newLength) {
  setType(dtArray);
  if (newLength > Count())
    Value(newLength - 1);
}

QString TJSON::getStr(const QString &ADefault) const {
  return fType == dtValue ? fValue : ADefault;
}

double TJSON::getNum(double ADefault) const {
  if (fType != dtValue)
    return ADefault;
  if (fValue == QLatin1String("true"))
    return 1;
  if (fValue == QLatin1String("false"))
    return 0;
  double V = 0;
  return TryStrToFloat(fValue, V) ? V : ADefault;
}

int TJSON::getInt(int ADefault) const {
  if (fType != dtValue)
    return ADefault;
  if (fValue == QLatin1String("true"))
    return 1;
  if (fValue == QLatin1String("false"))
    return 0;
  double V = 0;
  if (!TryStrToFloat(fValue, V) || !std::isfinite(V) || std::fabs(V) > 2147483647.0)
    return ADefault;
  return int(std::trunc(V));
}

std::int64_t TJSON::getInt64(std::int64_t ADefault) const {
  if (fType != dtValue)
    return ADefault;
  if (fValue == QLatin1String("true"))
    return 1;
  if (fValue == QLatin1String("false"))
    return 0;
  // Whole numbers are read exactly (a double would lose digits past 2^53).
  qint64 I = 0;
  if (TryStrToInt64(fValue, I))
    return I;
  double V = 0;
  if (!TryStrToFloat(fValue, V) || !std::isfinite(V) || std::fabs(V) > 9.2e18)
    return ADefault;
  return std::int64_t(std::trunc(V));
}

bool TJSON::getBool(bool ADefault) const {
  if (fType != dtValue || fValue.isEmpty())
    return ADefault;
  if (fValue.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  if (fValue.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  double V = 0;
  if (!TryStrToFloat(fValue, V))
    V = ADefault ? 1 : 0;
  return V > 0;
}

JDType TJSON::getType(JDType ADefault) const {
  Q_UNUSED(ADefault);
  return fType;
}

bool TJSON::isNull() const { return fType == dtValue && fValType == vtNull; }

void TJSON::LoadFromFile(const QString &filename, bool utf) {
  QFile F(filename);
  if (!F.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("JSON: Failed to load %1").arg(filename));
  QByteArray Bytes = F.readAll();
  bool Utf = utf;
  if (Bytes.startsWith("\xEF\xBB\xBF")) {
    Bytes.remove(0, 3);
    Utf = true;
  }
  QByteArray Joined;
  Joined.reserve(Bytes.size());
  qsizetype Start = 0;
  for (qsizetype I = 0; I <= Bytes.size(); ++I) {
    if (I < Bytes.size() && Bytes[I] != '\r' && Bytes[I] != '\n')
      continue;
    Joined += Bytes.mid(Start, I - Start).trimmed();
    Start = I + 1;
  }
  Clear();
  SetCode(Utf ? QString::fromUtf8(Joined) : Cp1254ToString(Joined));
}

void TJSON::SaveToFile(const QString &filename) const {
  try {
    WriteFileBytes(filename, StringToCp1254(Code()));
  } catch (const Exception &) {
    throw Exception(QStringLiteral("JSON: Failed to save %1").arg(filename));
  }
}
