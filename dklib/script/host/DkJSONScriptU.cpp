/*
 * Declares the JSON tree class to a script engine by pairing the Pascal declaration of a member
 * with a lambda that runs it. A lambda casts the script's object to TJSON, turns the script
 * arguments into C++ types, calls the method and wraps the result in a TValue. The two
 * enumerations are added ahead of the class because its declarations name them.
 */
#include "dklib/script/host/DkJSONScriptU.h"

#include "dklib/core/util/DkJSONU.h"
#include "dklib/script/engine/ScriptEngine.h"

using Script::TScriptArgs;
using Script::TValue;

void SIRegister_JSON(Script::TScriptEngine &E) {
  // The class name marks the whole registration as done, so a second call on the same engine
  // changes nothing.
  if (E.KnowsType(QStringLiteral("TJSON")))
    return;
  // Enumeration values cross over as plain ordinals: setType casts the script's number straight to
  // the C++ type and getType returns it the same way. The order of the names must therefore match
  // the C++ enumeration, so that dtArray, third in the list, is 2 on both sides.
  if (!E.KnowsType(QStringLiteral("JDType")))
    E.AddType(QStringLiteral("JDType"), QStringLiteral("(dtValue, dtObject, dtArray, dtUnset)"));
  // ValType hands out its result as a number too, so this list must keep the order of the C++
  // enumeration as well.
  if (!E.KnowsType(QStringLiteral("JVType")))
    E.AddType(QStringLiteral("JVType"), QStringLiteral("(vtText, vtNumber, vtBoolean, vtNull)"));
  // Scripts hold objects as TObject pointers, and this brings one back to TJSON before a call.
  const auto J = [](TObject *O) { return dynamic_cast<TJSON *>(O); };
  // Item and Value return nodes through this; the node goes out as the same object, not as a copy
  // of its content.
  const auto Node = [](TJSON *N) { return TValue(static_cast<TObject *>(N)); };
  using A = TScriptArgs;
  // A method without a result still returns an empty TValue, since all the lambdas share one
  // signature. Script integers are narrowed to int where the C++ side takes an int, while setInt64
  // and getInt64 pass them at full width. The getters read X[0] without checking the argument
  // count, so they rely on the engine to fill in the default written in the declaration.
  E.AddClass<TJSON>(QStringLiteral("TJSON"), QStringLiteral("TObject"))
      .Method(QStringLiteral("constructor Create;"), [](A &) { return TValue(static_cast<TObject *>(new TJSON)); })
      .Property(
          QStringLiteral("Code"), QStringLiteral("string"), [J](TObject *O, const TValue *) { return TValue(J(O)->Code()); },
          [J](TObject *O, const TValue *, const TValue &V) { J(O)->SetCode(V.AsString()); })
      .Method(QStringLiteral("procedure Clear;"), [J](A &X) { J(X.Self)->Clear(); return TValue(); })
      .Method(QStringLiteral("function Count: Integer;"), [J](A &X) { return TValue(J(X.Self)->Count()); })
      .Method(QStringLiteral("procedure Remove(n: Integer);"), [J](A &X) { J(X.Self)->Remove(int(X[0].AsInt())); return TValue(); })
      .Method(QStringLiteral("function Item(const key: string): TJSON;"),
              [J, Node](A &X) { return Node(J(X.Self)->Item(X[0].AsString())); })
      .Method(QStringLiteral("function Value(index: Integer): TJSON;"),
              [J, Node](A &X) { return Node(J(X.Self)->Value(int(X[0].AsInt()))); })
      .Method(QStringLiteral("function Key(index: Integer): string;"), [J](A &X) { return TValue(J(X.Self)->Key(int(X[0].AsInt()))); })
      .Method(QStringLiteral("function Name: string;"), [J](A &X) { return TValue(J(X.Self)->Name()); })
      .Method(QStringLiteral("function Has(const key: string): Boolean;"), [J](A &X) { return TValue(J(X.Self)->Has(X[0].AsString())); })
      .Method(QStringLiteral("function getJSON: string;"), [J](A &X) { return TValue(J(X.Self)->getJSON()); })
      .Method(QStringLiteral("procedure setStr(const v: string);"), [J](A &X) { J(X.Self)->setStr(X[0].AsString()); return TValue(); })
      .Method(QStringLiteral("procedure setInt(v: Integer);"), [J](A &X) { J(X.Self)->setInt(int(X[0].AsInt())); return TValue(); })
      .Method(QStringLiteral("procedure setInt64(v: Int64);"), [J](A &X) { J(X.Self)->setInt64(X[0].AsInt()); return TValue(); })
      .Method(QStringLiteral("procedure setNum(v: Double);"), [J](A &X) { J(X.Self)->setNum(X[0].AsFloat()); return TValue(); })
      .Method(QStringLiteral("procedure setBool(v: Boolean);"), [J](A &X) { J(X.Self)->setBool(X[0].AsBool()); return TValue(); })
      .Method(QStringLiteral("procedure setNull;"), [J](A &X) { J(X.Self)->setNull(); return TValue(); })
      .Method(QStringLiteral("procedure setType(t: JDType);"),
              [J](A &X) { J(X.Self)->setType(DkJSONU::JDType(X[0].AsInt())); return TValue(); })
      .Method(QStringLiteral("procedure setArray(newLength: Integer);"),
              [J](A &X) { J(X.Self)->setArray(int(X[0].AsInt())); return TValue(); })
      .Method(QStringLiteral("function getStr(const ADefault: string = ''): string;"),
              [J](A &X) { return TValue(J(X.Self)->getStr(X[0].AsString())); })
      .Method(QStringLiteral("function getInt(ADefault: Integer = 0): Integer;"),
              [J](A &X) { return TValue(J(X.Self)->getInt(int(X[0].AsInt()))); })
      .Method(QStringLiteral("function getInt64(ADefault: Int64 = 0): Int64;"),
              [J](A &X) { return TValue(qint64(J(X.Self)->getInt64(X[0].AsInt()))); })
      .Method(QStringLiteral("function getNum(ADefault: Double = 0): Double;"),
              [J](A &X) { return TValue(J(X.Self)->getNum(X[0].AsFloat())); })
      .Method(QStringLiteral("function getBool(ADefault: Boolean = False): Boolean;"),
              [J](A &X) { return TValue(J(X.Self)->getBool(X[0].AsBool())); })
      .Method(QStringLiteral("function getType: JDType;"), [J](A &X) { return TValue(qint64(J(X.Self)->getType())); })
      .Method(QStringLiteral("function isNull: Boolean;"), [J](A &X) { return TValue(J(X.Self)->isNull()); })
      .Method(QStringLiteral("function ValType: JVType;"), [J](A &X) { return TValue(qint64(J(X.Self)->ValType())); })
      .Method(QStringLiteral("procedure LoadFromFile(const filename: string; utf: Boolean = True);"),
              [J](A &X) { J(X.Self)->LoadFromFile(X[0].AsString(), X[1].AsBool()); return TValue(); })
      .Method(QStringLiteral("procedure SaveToFile(const filename: string);"),
              [J](A &X) { J(X.Self)->SaveToFile(X[0].AsString()); return TValue(); });
}
