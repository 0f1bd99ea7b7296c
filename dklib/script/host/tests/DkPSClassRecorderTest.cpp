// The class recorder: descriptions built from the meta-object, their declarations to the
// script engine, the overload names, the enumeration and set rule, and the selection of
// classes by hash.
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkPSClassRecorderU.h"
#include "dklib/script/host/tests/RecorderTestClasses.h"

#include <gtest/gtest.h>

using namespace DkPSClassRecorder;
using namespace DkPsClasses;
using Script::TScriptEngine;
using Script::TValue;

namespace {

// The class references returned by registration, which the tests use to ask for descriptions and
// to compare field classes.
struct TRecClasses {
  TClass Child, Sample, Wide, Local, Other;
};

// The test classes, registered once as a library's start-up routine would.
const TRecClasses &Classes() {
  // The static initialiser runs on the first call only, so any test can run alone or in any order
  // without registering a class twice.
  static const TRecClasses C = [] {
    TRecClasses R;
    Script::TScriptClassDef Child = Script::ScriptClassOf<TRecChild>(QStringLiteral("TRecChild"), QStringLiteral("TComponent"));
    Child.Meta = &TRecChild::staticMetaObject;
    R.Child = Script::RegisterScriptClass(std::move(Child));
    Script::TScriptClassDef S = Script::ScriptClassOf<TRecSample>(QStringLiteral("TRecSample"), QStringLiteral("TComponent"));
    S.Meta = &TRecSample::staticMetaObject;
    // Marks OnChange as an event, which keeps it out of the recorded properties.
    S.EventProperties = {QStringLiteral("OnChange")};
    // Gives the script type name for Color; the test with the bare engine shows what happens when
    // the compiler lacks that type.
    S.PropertyTypes = {{QStringLiteral("Color"), QStringLiteral("TColor")}};
    Script::TScriptClassField F;
    F.Name = QStringLiteral("Child");
    F.TypeName = QStringLiteral("TRecChild");
    F.Get = [](TObject *O) { return TValue(static_cast<TObject *>(dynamic_cast<TRecSample *>(O)->Child)); };
    // Assigning nil clears the field, since dynamic_cast of a null pointer gives null.
    F.Set = [](TObject *O, const TValue &V) { dynamic_cast<TRecSample *>(O)->Child = dynamic_cast<TRecChild *>(V.AsObject()); };
    S.Fields.push_back(F);
    R.Sample = Script::RegisterScriptClass(std::move(S));
    Script::TScriptClassDef W = Script::ScriptClassOf<TRecWide>(QStringLiteral("TRecWide"), QStringLiteral("TComponent"));
    W.Meta = &TRecWide::staticMetaObject;
    R.Wide = Script::RegisterScriptClass(std::move(W));
    // The false argument makes this class non-global, so RegisterAllClassesComp must pass it over
    // even when its hash is listed.
    R.Local = Script::RegisterScriptClass(Script::ScriptClassOf<TRecChild>(QStringLiteral("TRecLocal"), QString()), false);
    // The same C++ class under another name: global, but left out of the hash list, to show that
    // the list really filters.
    R.Other = Script::RegisterScriptClass(Script::ScriptClassOf<TRecChild>(QStringLiteral("TRecOther"), QString()));
    return R;
  }();
  return C;
}

// Joins the compiler's messages so that a failed assertion prints the reason.
QString Errors(const TScriptEngine &E) {
  QStringList L;
  for (const auto &M : E.Errors())
    L << M.FullText();
  return L.join(u'\n');
}

TEST(DkPSClassRecorder, OverloadsGetNumberedNamesInTheOrderOfTheirCountsAsText) {
  TClassInfo *S = GetClassInfo(Classes().Sample, true);
  ASSERT_NE(S, nullptr);
  ASSERT_NE(S->FindMethod(QStringLiteral("Add")), nullptr);
  // The counts are 1 and 2, and "1" sorts before "2", so the method with one parameter keeps the
  // plain name.
  EXPECT_EQ(S->FindMethod(QStringLiteral("Add"))->ParamsCount, 1);
  ASSERT_NE(S->FindMethod(QStringLiteral("Add1")), nullptr);
  EXPECT_EQ(S->FindMethod(QStringLiteral("Add1"))->ParamsCount, 2);
  // The number is part of the declaration as well, so scripts call the overload as Add1.
  EXPECT_EQ(S->FindMethod(QStringLiteral("Add1"))->MethodFullName, QStringLiteral("function Add1(S: string; ACount: Integer): Integer;"));
  TClassInfo *W = GetClassInfo(Classes().Wide, true);
  ASSERT_NE(W, nullptr);
  // Here the text order shows: "10" sorts before "2", so the method with ten parameters keeps the
  // name Put and the one with two becomes Put1. Sorting by number would swap them.
  EXPECT_EQ(W->FindMethod(QStringLiteral("Put"))->ParamsCount, 10);
  EXPECT_EQ(W->FindMethod(QStringLiteral("Put1"))->ParamsCount, 2);
  // A second request gives the cached description.
  EXPECT_EQ(GetClassInfo(Classes().Sample, true), S);
}

TEST(DkPSClassRecorder, TheDescriptionKeepsWhatScriptsCanUse) {
  TClassInfo *S = GetClassInfo(Classes().Sample, true);
  ASSERT_NE(S, nullptr);
  // An enumeration from 0 is recorded, one from 1 is not, and its property goes.
  ASSERT_NE(S->FindEnum(QStringLiteral("TRecKind")), nullptr);
  // The names are joined by commas without spaces, in the order of their values.
  EXPECT_EQ(S->FindEnum(QStringLiteral("TRecKind"))->EnumList, QStringLiteral("rkRoom,rkSuite,rkVilla"));
  EXPECT_EQ(S->FindEnum(QStringLiteral("TRecLevel")), nullptr);
  EXPECT_NE(S->FindPropertys(QStringLiteral("Kind")), nullptr);
  EXPECT_EQ(S->FindPropertys(QStringLiteral("Level")), nullptr);
  // An event property is not recorded; the class field is.
  EXPECT_EQ(S->FindPropertys(QStringLiteral("OnChange")), nullptr);
  ASSERT_NE(S->FindFields(QStringLiteral("Child")), nullptr);
  // The field's type name must lead to the class registered under it, not just to a matching text.
  EXPECT_EQ(S->FindFields(QStringLiteral("Child"))->FieldClass, Classes().Child);
  EXPECT_EQ(S->FindPropertys(QStringLiteral("Caption"))->PropertyTypeStr, QStringLiteral("string"));
  EXPECT_TRUE(S->IsComponent);
}

TEST(DkPSClassRecorder, ARecordedClassWorksInAScript) {
  // Obj and Kid are declared before the engine, which holds pointers to them, and so are destroyed
  // after it.
  TRecSample Obj;
  Obj.SetCaption(QStringLiteral("Oda"));
  TRecChild Kid;
  TScriptEngine E;
  // The callback runs during Compile, so it has to be set first; the classes must be declared
  // before the variables that use them as types.
  E.OnCompImport = [&](TScriptEngine &X) {
    RegisterClassComp(X, Classes().Sample, true);
    RegisterClassComp(X, Classes().Sample, true); // a second time declares nothing
    X.AddVariable(QStringLiteral("Obj"), QStringLiteral("TRecSample"), TValue(static_cast<TObject *>(&Obj)));
    X.AddVariable(QStringLiteral("Kid"), QStringLiteral("TRecChild"), TValue(static_cast<TObject *>(&Kid)));
  };
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var N: Integer;\n"
      "begin\n"
      "  Obj.Caption := Obj.Caption + ' 101';\n"
      "  N := Obj.Add('a') + Obj.Add1('b', 3);\n"
      "  Obj.Kind := rkSuite;\n"
      "  Obj.Color := clRed;\n"
      "  Obj.Child := Kid;\n"
      "  Obj.Child.Note := 'çocuk';\n"
      "end.")))
      << Errors(E).toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  // Counts the type symbols of that name: the repeated registration above must leave exactly one.
  int Declared = 0;
  for (const Script::TScriptSymbol &S : E.Symbols())
    Declared += S.Kind == Script::TScriptSymbol::Type && S.Name == QLatin1String("TRecSample");
  EXPECT_EQ(Declared, 1);
  EXPECT_EQ(Obj.Caption(), QStringLiteral("Oda 101"));
  // Add('a') appends one item and Add1('b', 3) three, so both overloads reached their own C++
  // method.
  EXPECT_EQ(Obj.Items, (QStringList{"a", "b", "b", "b"}));
  // The two results add up to 0 + 3, the positions of "a" and of the last "b" in Items.
  EXPECT_EQ(E.GetVariable(QStringLiteral("N")).AsInt(), 0 + 3);
  EXPECT_EQ(Obj.Kind(), TRecSample::rkSuite);
  // TColor keeps red in the lowest byte, so clRed is 0x0000FF.
  EXPECT_EQ(Obj.Color(), 0x0000FF);
  // The note is set through Obj.Child, which proves that the field setter stored Kid; the
  // non-ASCII letter must survive the way through the script.
  EXPECT_EQ(Kid.Note(), QStringLiteral("çocuk"));
}

TEST(DkPSClassRecorder, HiddenMembersFailToCompile) {
  TRecSample Obj;
  struct Case {
    // Each script touches one hidden member only, so a failure points to that member. The same
    // set-up compiles in the test above, so the class itself is not the cause.
    const char *Text;
  } Cases[] = {{"begin Obj.Level := 1; end."}, {"begin Obj.OnChange := nil; end."}, {"begin Obj.Total := 3; end."}};
  for (const Case &C : Cases) {
    // A new engine for each case keeps the errors and symbols of one from reaching the next.
    TScriptEngine E;
    E.OnCompImport = [&](TScriptEngine &X) {
      RegisterClassComp(X, Classes().Sample, true);
      X.AddVariable(QStringLiteral("Obj"), QStringLiteral("TRecSample"), TValue(static_cast<TObject *>(&Obj)));
    };
    EXPECT_FALSE(E.Compile(QString::fromUtf8(C.Text))) << C.Text;
  }
}

TEST(DkPSClassRecorder, AColourPropertyIsIntegerWhereTheCompilerLacksTColor) {
  TRecSample Obj;
  // With the standard imports the compiler knows TColor.
  TScriptEngine Full;
  // Importing happens at compile time, so an empty program is enough to get the class declared.
  Full.OnCompImport = [&](TScriptEngine &X) { RegisterClassComp(X, Classes().Sample, true); };
  ASSERT_TRUE(Full.Compile(QStringLiteral("begin end.")));
  const auto TypeOfColor = [](TScriptEngine &X) {
    // The result is used unchecked, so the class must have been declared by a preceding Compile.
    // An absent property gives an empty string and fails the comparison.
    Script::TScriptClass *C = X.FindClass(QStringLiteral("TRecSample"));
    for (const auto &P : C->Props)
      if (P.Name == QLatin1String("Color"))
        return P.TypeName;
    return QString();
  };
  EXPECT_EQ(TypeOfColor(Full), QStringLiteral("TColor"));
  // Passing false leaves out the standard imports, so TColor is unknown and the property falls
  // back to integer.
  TScriptEngine Bare(false);
  Bare.OnCompImport = [&](TScriptEngine &X) {
    // TRecSample names TComponent as its parent, which this engine does not know by itself, so it
    // is declared first.
    X.AddClass<TComponent>(QStringLiteral("TComponent"), QStringLiteral("TObject"));
    RegisterClassComp(X, Classes().Sample, true);
  };
  ASSERT_TRUE(Bare.Compile(QStringLiteral("begin end."))) << Errors(Bare).toStdString();
  EXPECT_EQ(TypeOfColor(Bare), QStringLiteral("integer"));
}

TEST(DkPSClassRecorder, AListOfHashesRegistersOnlyTheListedGlobalClasses) {
  const TRecClasses &C = Classes();
  TScriptEngine E;
  // Hashes are listed as decimal text. The entries "x", "0" and the blank one match no class and
  // must be passed over without an error.
  const QStringList List{QString::number(DkNameHash(QStringLiteral("TRecChild"))),
                         QString::number(DkNameHash(QStringLiteral("TRecLocal"))), QStringLiteral("x"), QStringLiteral("0"),
                         QStringLiteral("  ")};
  E.OnCompImport = [&](TScriptEngine &X) { RegisterAllClassesComp(X, List, false); };
  ASSERT_TRUE(E.Compile(QStringLiteral("begin end."))) << Errors(E).toStdString();
  // Compiles again on the same engine with the checks inside the callback, which also shows that
  // registration can be repeated.
  E.OnCompImport = [&](TScriptEngine &X) {
    RegisterAllClassesComp(X, List, false);
    EXPECT_TRUE(X.KnowsType(QStringLiteral("TRecChild")));
    // Not in the list, yet declared: this class does not depend on the selection.
    EXPECT_TRUE(X.KnowsType(QStringLiteral("TGenelClass")));
    EXPECT_FALSE(X.KnowsType(QStringLiteral("TRecLocal"))); // listed, but not global
    EXPECT_FALSE(X.KnowsType(QStringLiteral("TRecOther")));
    EXPECT_FALSE(X.KnowsType(QStringLiteral("TRecSample")));
  };
  ASSERT_TRUE(E.Compile(QStringLiteral("begin end.")));
  // Debug mode and an empty list register every global class.
  for (bool Debug : {true, false}) {
    E.OnCompImport = [&](TScriptEngine &X) {
      // The first round passes the full list and expects debug mode to ignore it; the second
      // passes a single blank entry, which has to count as an empty list.
      RegisterAllClassesComp(X, Debug ? List : QStringList{QStringLiteral(" ")}, Debug);
      EXPECT_TRUE(X.KnowsType(QStringLiteral("TRecOther")));
      EXPECT_TRUE(X.KnowsType(QStringLiteral("TRecSample")));
      EXPECT_FALSE(X.KnowsType(QStringLiteral("TRecLocal")));
    };
    ASSERT_TRUE(E.Compile(QStringLiteral("begin end."))) << Errors(E).toStdString();
  }
  (void)C;
}

TEST(DkPSClassRecorder, TheBaseBlockAndTheListDefaults) {
  TScriptEngine E;
  TComponent Owner;
  // Owned by Owner, which frees it; as the first owned component it is also what index 0 must
  // give.
  TComponent *Kid = new TComponent(&Owner);
  Kid->SetName(QStringLiteral("Kid"));
  E.OnCompImport = [&](TScriptEngine &X) {
    RegisterAllClassesComp(X, {}, false);
    X.AddVariable(QStringLiteral("Owner"), QStringLiteral("TComponent"), TValue(static_cast<TObject *>(&Owner)));
  };
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var K: TTypeKind; S: TCaption; C, I: Integer; O: TOpenOptions; N: string;\n"
      "begin\n"
      "  K := tkUString; S := 'x'; C := crHandPoint + MB_YESNO + IDCANCEL + MaxCustomColors;\n"
      "  O := [ofReadOnly, ofEnableSizing];\n"
      "  N := Owner[0].Name;\n"
      "end.")))
      << Errors(E).toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  // The terms are crHandPoint -21, MB_YESNO 4, IDCANCEL 2 and MaxCustomColors 16, together 1.
  EXPECT_EQ(E.GetVariable(QStringLiteral("C")).AsInt(), -21 + 4 + 2 + 16);
  // Owner[0] names no property, so it works only when the component list is the default property
  // of TComponent.
  EXPECT_EQ(E.GetVariable(QStringLiteral("N")).AsString(), QStringLiteral("Kid"));
}

} // namespace
