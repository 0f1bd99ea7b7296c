#pragma once
// The run-time value of the script engine: one small tagged value for every script type.
// Integers of every size, enumerations and Char codes are held as Int (Char as a
// one-letter Str), floats, Currency and TDateTime as Float; records and arrays share a
// list, sets a bit set of the ordinal values.
#include <QString>
#include <QVariant>

#include <bitset>
#include <memory>
#include <vector>

class TObject;

namespace Script {

struct TValue;
struct TRoutine;
class TScriptEngine;
using TValueList = std::vector<TValue>;
using TSetBits = std::bitset<65536>; // every UTF-16 code, so that a set of Char holds Turkish letters

// A script routine as a method value {code, data}: the routine and the engine that runs it.
struct TMethodValue {
  TScriptEngine *Engine = nullptr;
  TRoutine *Routine = nullptr;
  unsigned Generation = 0; // the engine's compile it belongs to
};

struct TValue {
  enum TKind : unsigned char { vEmpty, vNull, vInt, vFloat, vBool, vStr, vObj, vList, vSet, vMethod, vRef };
  TKind Kind = vEmpty;
  union {
    qint64 I = 0;
    double F;
    bool B;
    TObject *O;
    TValue *R;
  };
  QString S;
  std::shared_ptr<void> P; // the list, set or method; an object the value keeps alive

  TValue() = default;
  // Inline at every use: a value made and dropped on the executor's way holds a number
  // far more often than a text or a list, and then costs two null checks.
  [[gnu::always_inline]] ~TValue() {}
  TValue(const TValue &) = default;
  TValue(TValue &&) noexcept = default;
  TValue &operator=(const TValue &) = default;
  TValue &operator=(TValue &&) noexcept = default;
  TValue(qint64 A) : Kind(vInt), I(A) {}
  TValue(int A) : Kind(vInt), I(A) {}
  TValue(double A) : Kind(vFloat), F(A) {}
  TValue(bool A) : Kind(vBool), B(A) {}
  TValue(const QString &A) : Kind(vStr), S(A) {}
  TValue(const char *A) : Kind(vStr), S(QString::fromUtf8(A)) {}
  TValue(TObject *A) : Kind(vObj), O(A) {}
  static TValue Null() { TValue V; V.Kind = vNull; return V; }
  static TValue List(TValueList AItems);
  static TValue Set(const TSetBits &ABits);
  // A set made on the heap (a bit set is 8 kB: the executor keeps none on its stack).
  static TValue SetOf(std::shared_ptr<TSetBits> ABits);
  static TValue EmptySet(); // one shared empty set (a set value is never changed in place)
  static TValue Method(const TMethodValue &AMethod);
  static TValue Ref(TValue *ATarget) { TValue V; V.Kind = vRef; V.R = ATarget; return V; }

  bool IsEmpty() const { return Kind == vEmpty; }
  bool IsNull() const { return Kind == vNull; }
  TValueList &Items() const { return *static_cast<TValueList *>(P.get()); }
  const TSetBits &Bits() const { return *static_cast<TSetBits *>(P.get()); }
  const TMethodValue &MethodOf() const { return *static_cast<TMethodValue *>(P.get()); }

  // Plain readings (Unassigned counts as 0 and ""; a text is read as a number); EConvertError
  // when the value cannot be read so.
  qint64 AsInt() const;
  double AsFloat() const;
  bool AsBool() const;
  QString AsString() const;
  TObject *AsObject() const; // nil for Empty and Null
  // A deep copy of a record or array (other values are shared as they are).
  TValue Clone() const;
  // Variant view for host code (lists become QVariantList, objects a pointer number).
  QVariant ToVariant() const;
  static TValue FromVariant(const QVariant &V);
  // The Variant type name as error texts give it ("Null", "String" ...).
  QString VarTypeName() const;
};

} // namespace Script
