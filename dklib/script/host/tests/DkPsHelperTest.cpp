// The reflection helper on a form: CallcPascal reading, writing and calling members by the
// text of an expression, lists, and the accessors that serve one operation each.
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkPSClassRecorderU.h"
#include "dklib/script/host/DkPsHelperU.h"
#include "dklib/script/host/tests/RecorderTestClasses.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Contnrs.h"

#include <gtest/gtest.h>

using namespace DkPsHelper;

namespace {

// A form with an edit, a query with one record and a component with methods.
struct TTestForm {
  TForm Form;
  TEdit *Edit1 = new TEdit(&Form);
  TADMemTable *Query1 = new TADMemTable(&Form);
  TCallTarget *A = new TCallTarget(&Form);
  TTestForm() {
    Form.SetCaption(QStringLiteral("Misafir kartı"));
    // Expressions such as "Edit1.Text" find a component by this name, so each component used in
    // them gets one.
    Edit1->SetName(QStringLiteral("Edit1"));
    Edit1->SetParent(&Form);
    Query1->SetName(QStringLiteral("Query1"));
    // The field has to be defined before CreateDataSet builds the table from the definitions, and
    // a record can be appended only after that.
    Query1->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
    Query1->CreateDataSet();
    Query1->AppendRecord({QStringLiteral("Ayşe")});
    A->SetName(QStringLiteral("A"));
  }
};

TEST(DkPsHelper, CallcPascalReadsWritesAndCallsMembersOfTheForm) {
  TTestForm F;
  THelper H(&F.Form);
  EXPECT_EQ(H.CallcPascal(QStringLiteral("Caption")), QVariant(QStringLiteral("Misafir kartı")));
  // A Boolean is not converted.
  EXPECT_FALSE(H.CallcPascal(QStringLiteral("Visible")).isValid());
  // An assignment gives no value back, so its effect is checked on the edit itself.
  EXPECT_FALSE(H.CallcPascal(QStringLiteral("Edit1.Text := 'abc'")).isValid());
  EXPECT_EQ(F.Edit1->Text(), QStringLiteral("abc"));
  // Spaces around the expression are ignored.
  EXPECT_EQ(H.CallcPascal(QStringLiteral(" Edit1.Text ")), QVariant(QStringLiteral("abc")));
  // A chain is followed from left to right: FieldByName is called with the quoted name, then
  // AsString is read from the field it returned, for the only record.
  EXPECT_EQ(H.CallcPascal(QStringLiteral("Query1.FieldByName('ADI').AsString")), QVariant(QStringLiteral("Ayşe")));
  // Names that are no member give nothing.
  EXPECT_FALSE(H.CallcPascal(QStringLiteral("Nothing.Text")).isValid());
  // A member that raises stops the evaluation with its exception.
  EXPECT_THROW(H.CallcPascal(QStringLiteral("Query1.FieldByName('YOK').AsString")), Exception);
}

TEST(DkPsHelper, ArgumentsAreReadByTheirText) {
  TTestForm F;
  THelper H(&F.Form);
  EXPECT_EQ(H.CallcPascal(QStringLiteral("A.B('x,y')")), QVariant(QStringLiteral("x|y")));
  // The quotes do not protect the comma: the text 'x,y' arrives as the two arguments x and y.
  EXPECT_EQ(F.A->Args, (QStringList{"x", "y"}));
  EXPECT_EQ(H.CallcPascal(QStringLiteral("A.Twice(12)")), QVariant(qint64(24)));
  // Seen is the Qt type of the argument, a colon and its value. Digits alone become a 64-bit
  // integer and true a Boolean, but "-5" stays a text because of its sign. Double quotes are taken
  // off like single ones.
  struct Case {
    const char *Arg;
    const char *Seen;
  } Cases[] = {{"-5", "QString:-5"}, {"12", "qlonglong:12"}, {"true", "bool:true"}, {"\"tırnak\"", "QString:tırnak"}};
  for (const Case &C : Cases)
    EXPECT_EQ(H.CallcPascal(QStringLiteral("A.Kind(%1)").arg(QString::fromUtf8(C.Arg))), QVariant(QString::fromUtf8(C.Seen)))
        << C.Arg;
  // 1.5 is a float only where the full stop is the decimal separator.
  const QChar Old = FormatSettings.DecimalSeparator;
  // FormatSettings is shared by the whole program. The checks up to the restoring line are
  // EXPECTs, which do not leave the test early, so later tests get the old separator back.
  FormatSettings.DecimalSeparator = u',';
  EXPECT_EQ(H.CallcPascal(QStringLiteral("A.Kind(1.5)")), QVariant(QStringLiteral("QString:1.5")));
  FormatSettings.DecimalSeparator = u'.';
  EXPECT_EQ(H.CallcPascal(QStringLiteral("A.Kind(1.5)")), QVariant(QStringLiteral("double:1.5")));
  FormatSettings.DecimalSeparator = Old;
}

TEST(DkPsHelper, AMethodWithoutParenthesesIsCalledAndEmptyParenthesesCallNothing) {
  TTestForm F;
  THelper H(&F.Form);
  H.CallcPascal(QStringLiteral("A.Refresh"));
  EXPECT_EQ(F.A->Refreshes, 1);
  H.CallcPascal(QStringLiteral("A.Refresh()"));
  // Still 1: the form with empty parentheses did not reach the method.
  EXPECT_EQ(F.A->Refreshes, 1);
}

TEST(DkPsHelper, ListsAndClassFacts) {
  TComponentList L;
  TComponent One, Two;
  L.Add(&One);
  L.Add(&Two);
  THelper H(&L);
  EXPECT_EQ(H.Count(), 2);
  EXPECT_EQ(H.Items(1), &Two);
  // An index one past the end gives null, not an exception.
  EXPECT_EQ(H.Items(2), nullptr);
  EXPECT_TRUE(H.ClassNameIs(QStringLiteral("tcomponentlist")));
  TForm Form;
  EXPECT_EQ(THelper(&Form).Count(), 0); // no list
}

TEST(DkPsHelper, AnAccessorServesOneOperationInAScript) {
  TTestForm F;
  Script::TScriptEngine E;
  QStringList Hook;
  // The base declarations come first, because the variable added after them is declared with the
  // type TForm.
  E.OnCompImport = [&](Script::TScriptEngine &X) {
    DkPSClassRecorder::RegisterBaseDeclarations(X);
    X.AddVariable(QStringLiteral("Form"), QStringLiteral("TForm"), Script::TValue(static_cast<TObject *>(&F.Form)));
  };
  // V is one accessor read twice: AsString uses it up, so AsVariant finds nothing left. The other
  // lines ask the helper for a new accessor each time. The caption is written before CallcPascal
  // reads it, so C holds the new text.
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var First, Second: Variant; Ok, Gone: Boolean; V: THelperValue; C: string;\n"
      "begin\n"
      "  V := Form.DkHelper.Propertys('Caption');\n"
      "  First := V.AsString;\n"
      "  Second := V.AsVariant;\n"
      "  Ok := Form.DkHelper.Fields('Edit1').Exists;\n"
      "  Gone := Form.DkHelper.Fields('Edit9').Exists;\n"
      "  Form.DkHelper.Propertys('Caption').AsString := 'Yeni';\n"
      "  C := Form.DkHelper.CallcPascal('Caption');\n"
      "end.")))
      << E.Errors().front().FullText().toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  EXPECT_EQ(E.GetVariable(QStringLiteral("First")).AsString(), QStringLiteral("Misafir kartı"));
  EXPECT_TRUE(E.GetVariable(QStringLiteral("Second")).IsEmpty());
  EXPECT_TRUE(E.GetVariable(QStringLiteral("Ok")).AsBool());
  EXPECT_FALSE(E.GetVariable(QStringLiteral("Gone")).AsBool());
  // The write reached the real form and not a copy held by the script.
  EXPECT_EQ(F.Form.Caption(), QStringLiteral("Yeni"));
  EXPECT_EQ(E.GetVariable(QStringLiteral("C")).AsString(), QStringLiteral("Yeni"));
}

TEST(DkPsHelper, TheDynamicCallSwallowsErrorsAndTakesHandles) {
  TTestForm F;
  // The arguments come as separate values here, so no text is split as in CallcPascal.
  EXPECT_EQ(DynamicCall(F.A, QStringLiteral("B"), {QStringLiteral("p"), QStringLiteral("q")}), QVariant(QStringLiteral("p|q")));
  EXPECT_FALSE(DynamicCall(F.A, QStringLiteral("Missing"), {}).isValid());
  EXPECT_FALSE(DynamicCall(nullptr, QStringLiteral("B"), {}).isValid());
  auto *Handle = new TToIntClass;
  Handle->ObjectData = F.Edit1;
  // The number is taken before the call, because the call frees Handle and the pointer must not be
  // used afterwards.
  const qint64 Number = Handle->Handle();
  TCallTarget Kinds;
  // The handle's number stands for its object, and the handle is freed.
  const QVariant R = DynamicCall(&Kinds, QStringLiteral("Kind"), {QVariant(Number)});
  // (an object reaches a Variant parameter as its address)
  EXPECT_EQ(R, QVariant(QStringLiteral("qulonglong:%1").arg(quintptr(static_cast<TObject *>(F.Edit1)))));
  // The freed handle's number leads to nothing, so the same number cannot be passed a second time.
  EXPECT_EQ(TToIntClass::FromHandle(Number), nullptr);
}

} // namespace
