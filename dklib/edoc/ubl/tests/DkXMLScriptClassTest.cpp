// The XML node class as scripts see it: registered at start-up, its path search called
// with an open array of names.
#include "dklib/edoc/ubl/DkXMLClass.h"
#include "dklib/script/engine/ScriptClassList.h"
#include "dklib/script/engine/ScriptEngine.h"

#include <gtest/gtest.h>

// Copies the registered class definition into a fresh engine and runs a script over a small tree,
// so the test covers the registration as well as the call from script into C++.
TEST(DkXMLScriptClass, ScriptsFindANodeByItsPath) {
  const Script::TDkClass *C = Script::FindClassByName(QStringLiteral("TDkXMLNode"));
  ASSERT_NE(C, nullptr);
  ASSERT_TRUE(C->GlobalClass);
  const Script::TScriptClassDef &D = *C->ClassItem();
  ASSERT_EQ(D.ExtraMethods.size(), 1u);
  TDkXMLClass X;
  X.LoadFromText(QStringLiteral("<a><b><c>derin</c></b><d/></a>"));
  Script::TScriptEngine E;
  Script::TScriptClass &K = E.AddClass(D.Name, D.ParentName, D.IsA);
  for (const Script::TScriptClassMethod &M : D.ExtraMethods)
    K.Method(M.Decl, M.Impl);
  // The value carries the node as its TObject base, which is why the result is cast back with
  // dynamic_cast further down.
  E.AddVariable(QStringLiteral("Root"), QStringLiteral("TDkXMLNode"), Script::TValue(static_cast<TObject *>(X.RootNode())));
  // The path starts below Root, the element a: b then c gives c, a name without a match gives nil,
  // and an empty array gives Root itself.
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var Found, Missing, Self: TDkXMLNode;\n"
      "begin\n"
      "  Found := Root.FindNodeParent(['b', 'c']);\n"
      "  Missing := Root.FindNodeParent(['b', 'x']);\n"
      "  Self := Root.FindNodeParent([]);\n"
      "end.")))
      << E.Errors().front().FullText().toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  auto *Found = dynamic_cast<TDkXMLNode *>(E.GetVariable(QStringLiteral("Found")).AsObject());
  ASSERT_NE(Found, nullptr);
  EXPECT_EQ(Found->NodeName, QStringLiteral("c"));
  EXPECT_EQ(E.GetVariable(QStringLiteral("Missing")).AsObject(), nullptr);
  EXPECT_EQ(E.GetVariable(QStringLiteral("Self")).AsObject(), static_cast<TObject *>(X.RootNode()));
}
