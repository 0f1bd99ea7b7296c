/*
 * Builds the script's list, set and method values, reads a value as another type, and carries
 * values to and from QVariant. The payload of a list, set or method sits behind the shared pointer
 * P, so copying such a value shares it; Clone gives a list items of its own. The As readers follow
 * a reference to its target before converting, and a kind they can't read ends in EConvertError.
 * Empty reads as zero, false, empty text or nil, while Null is refused by all of them but
 * AsObject.
 */
#include "dklib/script/engine/ScriptValue.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TObject.h"

#include <cmath>

namespace Script {

TValue TValue::List(TValueList AItems) {
  TValue V;
  V.Kind = vList;
  V.P = std::make_shared<TValueList>(std::move(AItems));
  return V;
}

TValue TValue::Set(const TSetBits &ABits) {
  TValue V;
  V.Kind = vSet;
  V.P = std::make_shared<TSetBits>(ABits);
  return V;
}

// Takes over the caller's pointer without copying the bits, unlike Set.
TValue TValue::SetOf(std::shared_ptr<TSetBits> ABits) {
  TValue V;
  V.Kind = vSet;
  V.P = std::move(ABits);
  return V;
}

TValue TValue::EmptySet() {
  // One object serves every empty set, so its bits must not be changed in place: the change would
  // show in all the others.
  static const std::shared_ptr<TSetBits> Empty = std::make_shared<TSetBits>();
  return SetOf(Empty);
}

TValue TValue::Method(const TMethodValue &AMethod) {
  TValue V;
  V.Kind = vMethod;
  V.P = std::make_shared<TMethodValue>(AMethod);
  return V;
}

QString TValue::VarTypeName() const {
  switch (Kind) {
  case vEmpty: return QStringLiteral("Empty");
  case vNull: return QStringLiteral("Null");
  case vInt: return QStringLiteral("Int64");
  case vFloat: return QStringLiteral("Double");
  case vBool: return QStringLiteral("Boolean");
  case vStr: return QStringLiteral("String");
  case vList: return QStringLiteral("Array");
  // Sets, methods and references also end up here. A failed conversion still names the real type,
  // as the readers follow a reference before they throw.
  default: return QStringLiteral("Object");
  }
}

namespace {
[[noreturn]] void NoConvert(const TValue &V, const char *ATo) {
  throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                          .arg(V.VarTypeName(), QLatin1String(ATo)));
}
} // namespace

qint64 TValue::AsInt() const {
  switch (Kind) {
  case vEmpty: return 0;
  case vInt: return I;
  case vFloat: return static_cast<qint64>(std::llround(F));
  case vBool: return B ? 1 : 0;
  case vStr: {
    qint64 R = 0;
    // Text is tried as a whole number first, which keeps large Int64 values exact; only then as a
    // float, rounded with halves away from zero (2.5 gives 3, -2.5 gives -3).
    if (!TryStrToInt64(S, R)) {
      double D = 0;
      if (!TryStrToFloat(S, D))
        ConvertError(TConvertKind::Integer, S);
      return static_cast<qint64>(std::llround(D));
    }
    return R;
  }
  case vObj: return static_cast<qint64>(reinterpret_cast<quintptr>(O));
  case vRef: return R->AsInt();
  default: NoConvert(*this, "Integer");
  }
}

double TValue::AsFloat() const {
  switch (Kind) {
  case vEmpty: return 0;
  case vInt: return static_cast<double>(I);
  case vFloat: return F;
  case vBool: return B ? 1 : 0;
  case vStr: {
    double D = 0;
    // The second try uses the invariant settings. AsInt has no such try, so a text may convert
    // here and fail there.
    if (!TryStrToFloat(S, D) && !TryStrToFloat(S, D, InvariantFormatSettings()))
      ConvertError(TConvertKind::Float, S);
    return D;
  }
  case vRef: return R->AsFloat();
  default: NoConvert(*this, "Double");
  }
}

bool TValue::AsBool() const {
  switch (Kind) {
  case vEmpty: return false;
  case vInt: return I != 0;
  case vFloat: return F != 0;
  case vBool: return B;
  case vStr: return StrToBool(S);
  case vRef: return R->AsBool();
  default: NoConvert(*this, "Boolean");
  }
}

QString TValue::AsString() const {
  switch (Kind) {
  case vEmpty: return QString();
  case vInt: return IntToStr(I);
  case vFloat: return FloatToStr(F);
  case vBool: return B ? QStringLiteral("True") : QStringLiteral("False");
  case vStr: return S;
  case vRef: return R->AsString();
  default: NoConvert(*this, "String");
  }
}

TObject *TValue::AsObject() const {
  switch (Kind) {
  case vObj: return O;
  case vEmpty:
  case vNull: return nullptr;
  // The reverse of AsInt on an object: the number is taken as the address.
  case vInt: return reinterpret_cast<TObject *>(static_cast<quintptr>(I));
  case vRef: return R->AsObject();
  default: NoConvert(*this, "TObject");
  }
}

// Copies nested lists to their full depth. Sets and methods still share their payload, and a
// reference still points to the same variable.
TValue TValue::Clone() const {
  if (Kind != vList)
    return *this;
  TValueList Copy;
  Copy.reserve(Items().size());
  for (const TValue &E : Items())
    Copy.push_back(E.Clone());
  return List(std::move(Copy));
}

QVariant TValue::ToVariant() const {
  switch (Kind) {
  case vEmpty: return QVariant();
  // A valid variant holding a null pointer, so that FromVariant gives back Null and not Empty.
  case vNull: return QVariant::fromValue(nullptr);
  case vInt: return QVariant(I);
  case vFloat: return QVariant(F);
  case vBool: return QVariant(B);
  case vStr: return QVariant(S);
  // The address goes out as a number and comes back from FromVariant as vInt, which AsObject turns
  // into the pointer again.
  case vObj: return QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<quintptr>(O)));
  case vList: {
    QVariantList L;
    for (const TValue &E : Items())
      L.append(E.ToVariant());
    return L;
  }
  case vRef: return R->ToVariant();
  default: return QVariant();
  }
}

TValue TValue::FromVariant(const QVariant &V) {
  if (!V.isValid())
    return TValue();
  // A null QString stays text and doesn't become Null.
  if (V.isNull() && V.typeId() != QMetaType::QString)
    return Null();
  switch (V.typeId()) {
  case QMetaType::Bool: return TValue(V.toBool());
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Char:
  case QMetaType::UChar:
  case QMetaType::Long: return TValue(V.toLongLong());
  // Values above the Int64 range keep their bits and turn negative: 2^64 - 1 becomes -1.
  case QMetaType::ULongLong: return TValue(static_cast<qint64>(V.toULongLong()));
  case QMetaType::Double:
  case QMetaType::Float: return TValue(V.toDouble());
  case QMetaType::QVariantList: {
    TValueList L;
    for (const QVariant &E : V.toList())
      L.push_back(FromVariant(E));
    return List(std::move(L));
  }
  case QMetaType::QStringList: {
    TValueList L;
    for (const QString &E : V.toStringList())
      L.push_back(TValue(E));
    return List(std::move(L));
  }
  default: return TValue(V.toString());
  }
}

} // namespace Script
