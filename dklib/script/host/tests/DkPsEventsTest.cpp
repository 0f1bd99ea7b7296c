// Event binding and dynamic calls of the script host: script procedures bound to the
// controls of a form, handlers captured, called and put back, calls by name, queued calls,
// and objects and texts carried through scripts as integers.
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkPascalScriptU.h"
#include "dklib/script/host/DkPsHelperU.h"
#include "dklib/script/host/tests/RecorderTestClasses.h"
#include "platform/ui/ComCtrls.h"
#include "platform/vcl/Contnrs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"

#include <gtest/gtest.h>

#include <QTest>

using Script::TValue;

namespace {

// A form whose button has the form's own click handler, and a host whose script sees the
// button, the form and a recording routine Rec.
struct TEventForm {
  // Declared first because the pointers below take its address as their owner while they are
  // initialised, and members are initialised in the order of their declaration.
  TForm Form;
  TButton *Button1 = new TButton(&Form);
  TCallTarget *Target = new TCallTarget(&Form);
  TDkPascalScript *Script = new TDkPascalScript(&Form);
  // Shared record of what ran, in order: the C++ click handler adds entries that begin with
  // "form:", scripts add theirs through Rec. Tests compare the whole list, so a call that is
  // missing, doubled or out of order shows.
  QStringList Log;
  TEventForm() {
    Form.SetName(QStringLiteral("Form1"));
    Button1->SetName(QStringLiteral("Button1"));
    Button1->SetCaption(QStringLiteral("Kaydet"));
    Button1->SetParent(&Form);
    Button1->SetBounds(10, 10, 90, 26);
    Form.SetBounds(0, 0, 220, 120);
    // The entry tells whether the handler got the button itself as Sender: "form:Button1" if so,
    // "form:?" for another sender.
    Button1->OnClick = [this](TObject *Sender) {
      Log << QStringLiteral("form:") + (Sender == Button1 ? QStringLiteral("Button1") : QStringLiteral("?"));
    };
    // The objects are registered before a test compiles its script, because the script texts use
    // these names without declaring them.
    Script->AddVariableObject(QStringLiteral("Button1"), QStringLiteral("TButton"), Button1);
    Script->AddVariableObject(QStringLiteral("Form1"), QStringLiteral("TForm"), &Form);
    // Runs while a script is compiled and makes Rec known to the engine it is given. Rec reads its
    // one text argument and returns an empty value, being a procedure.
    Script->OnScriptCompImport = [this](TObject *, Script::TScriptEngine &E) {
      E.AddRoutine(QStringLiteral("procedure Rec(S: string);"), [this](Script::TScriptArgs &A) {
        Log << A[0].AsString();
        return TValue();
      });
    };
  }
  // ASSERT_TRUE needs a void method and leaves only this method. After a failed compilation the
  // test is marked as failed but its next lines still run.
  void Compile(const QString &AText) {
    const TCompileResult R = Script->Compile(AText);
    ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  }
  // Sends a mouse click to the shown button instead of calling OnClick, so the test sees what a
  // user's click would run.
  void Click() {
    Form.Show();
    QTest::mouseClick(Button1, Qt::LeftButton);
  }
};

// Bagla captures the old handler before it binds Yeni; the other way round, Eski would hold Yeni
// and not the form's handler. Yeni records its own entry and then calls the captured handler with
// the same Sender. GeriAl needs Eski for the restore, so it frees it last.
const char *const KScript = R"(
var Eski: TObject;
procedure Yeni(Sender: TObject);
begin
  Rec('betik');
  ExecEvent(Eski, '', [Sender]);
end;
procedure Bagla;
begin
  Eski := GetEvent(Button1, 'OnClick');
  SetEventMethod(Button1, 'OnClick', 'Yeni');
end;
procedure GeriAl;
begin
  RestoreEvent(Eski);
  Eski.Free;
end;
)";

TEST(DkPsEvents, AScriptProcedureChainsTheFormsHandlerAndPutsItBack) {
  TEventForm F;
  F.Compile(QString::fromLatin1(KScript));
  F.Script->PSScript()->Call(QStringLiteral("Bagla"));
  F.Click();
  // One click gives both entries: Yeni records "betik" first, then the chained handler writes
  // "form:Button1", which also proves that Sender was passed on unchanged.
  EXPECT_EQ(F.Log, (QStringList{QStringLiteral("betik"), QStringLiteral("form:Button1")}));
  F.Log.clear();
  F.Script->PSScript()->Call(QStringLiteral("GeriAl"));
  F.Click();
  // A single entry: after GeriAl the script procedure has no part in the click, and the form's
  // handler runs once, not twice.
  EXPECT_EQ(F.Log, QStringList{QStringLiteral("form:Button1")});
}

TEST(DkPsEvents, BindingAnUnknownEventOrProcedureChangesNothing) {
  TEventForm F;
  F.Compile(QString::fromLatin1(KScript));
  // In each pair one half names nothing, either the event or the procedure. All pairs use the same
  // form, so damage done by one would show in the later passes too.
  for (const auto &[Event, Method] : std::vector<std::pair<const char *, const char *>>{
           {"OnYok", "Yeni"}, {"OnClick", "Yok"}, {"", "Yeni"}, {"OnClick", "  "}}) {
    F.Script->SetEventMethod(F.Button1, QLatin1String(Event), QLatin1String(Method));
    // Cleared after the binding attempt, so the list holds only what this pass's click runs.
    F.Log.clear();
    F.Click();
    EXPECT_EQ(F.Log, QStringList{QStringLiteral("form:Button1")}) << Event << "/" << Method;
  }
  F.Script->SetEventMethod(nullptr, QStringLiteral("OnClick"), QStringLiteral("Yeni")); // no object: no crash
  // A capture of a missing event or procedure is nil.
  EXPECT_EQ(F.Script->GetEvent(F.Button1, QStringLiteral("OnYok")), nullptr);
  // With no object the name is looked up among the script's procedures, and KScript has no Yok.
  EXPECT_EQ(F.Script->GetEvent(nullptr, QStringLiteral("Yok")), nullptr);
}

TEST(DkPsEvents, DynamicCallsByEventMethodAndScriptProcedure) {
  TEventForm F;
  F.Compile(QStringLiteral("function Dogru: Boolean; begin Result := True; end;\n"
                           "function Yedi: Integer; begin Result := 7; end;\n"
                           "procedure Hata; begin RaiseException('x'); end;\n"));
  // No object and no such procedure, or a procedure that fails: Unassigned, nothing raised.
  EXPECT_TRUE(F.Script->ExecEvent(nullptr, QStringLiteral("Unknown"), {}).IsEmpty());
  EXPECT_TRUE(F.Script->ExecEvent(F.Target, QStringLiteral("Missing"), {}).IsEmpty());
  // A button's OnClick calls the form's handler with the button and gives Unassigned.
  const TValue Click = F.Script->ExecEvent(F.Button1, QStringLiteral("OnClick"), {TValue(static_cast<TObject *>(F.Button1))});
  EXPECT_TRUE(Click.IsEmpty());
  EXPECT_EQ(F.Log, QStringList{QStringLiteral("form:Button1")});
  // A public method's result.
  const TValue Seven = F.Script->ExecEvent(F.Target, QStringLiteral("Seven"), {});
  EXPECT_EQ(Seven.Kind, TValue::vInt);
  EXPECT_EQ(Seven.AsInt(), 7);
  EXPECT_EQ(F.Script->ExecEvent(F.Target, QStringLiteral("twice"), {TValue(21)}).AsInt(), 42);
  // Result kinds: 22 is Boolean, tkInteger an integer, tkString a text.
  const TValue B = F.Script->ExecEvent1(nullptr, QStringLiteral("Dogru"), {}, 22);
  EXPECT_EQ(B.Kind, TValue::vBool);
  EXPECT_TRUE(B.AsBool());
  // The last argument chooses the kind of the result: Yedi is declared Integer, yet it is read
  // here as the text "7" and on the next line as the number 7.
  EXPECT_EQ(F.Script->ExecEvent1(nullptr, QStringLiteral("Yedi"), {}, DkPsClasses::tkString).AsString(), QStringLiteral("7"));
  EXPECT_EQ(F.Script->ExecEvent1(nullptr, QStringLiteral("Yedi"), {}, DkPsClasses::tkInteger).AsInt(), 7);
  EXPECT_TRUE(F.Script->ExecEvent(nullptr, QStringLiteral("Hata"), {}).IsEmpty());
}

TEST(DkPsEvents, AnObjectHandleArrivesAsItsObjectAndIsUsedUp) {
  TEventForm F;
  // H is a number that stands for Button1. Looking it up with _PobjectToObj leaves it valid, but
  // passing it to Al, which expects an object, uses it up, so the next lookup gives nil. The
  // numbers 12345 and 777 were not obtained from an object and give nil as well.
  F.Compile(QStringLiteral(
      "procedure Al(O: TObject); begin Rec(TComponent(O).Name); end;\n"
      "function Dene: string;\n"
      "var H: Integer;\n"
      "begin\n"
      "  H := _Pobject(Button1);\n"
      "  if _PobjectToObj(H) = Button1 then Rec('canlı');\n"
      "  ExecEvent(nil, 'Al', [H]);\n"
      "  if _PobjectToObj(H) = nil then Rec('bitti');\n"
      "  if _PobjectToObj(12345) = nil then Rec('uydurma');\n"
      "  if _IntegerToObject(_Integer(Form1)) = Form1 then Rec('sayı');\n"
      "  if _IntegerToObject(777) = nil then Rec('sayı yok');\n"
      "end;\n"));
  F.Script->PSScript()->Call(QStringLiteral("Dene"));
  // Each condition in Dene records its own text, so a missing entry names the check that failed.
  // "Button1" comes from Al, which read the name of the object that H became.
  EXPECT_EQ(F.Log, (QStringList{QStringLiteral("canlı"), QStringLiteral("Button1"), QStringLiteral("bitti"),
                                QStringLiteral("uydurma"), QStringLiteral("sayı"), QStringLiteral("sayı yok")}));
  // A handle freed by the script is gone; a number that is no handle frees nothing.
  const qint64 H = TDkPascalScript::_Pobject(F.Button1);
  TDkPascalScript::_PobjectFree(H + 1);
  EXPECT_EQ(TDkPascalScript::_PobjectToObj(H), F.Button1);
  TDkPascalScript::_PobjectFree(H);
  EXPECT_EQ(TDkPascalScript::_PobjectToObj(H), nullptr);
}

TEST(DkPsEvents, StringCellsHoldTheirTextUntilReleased) {
  TEventForm F;
  // StrToPString(0, ...) makes a new cell. Given the existing cell C, it replaces the text in
  // place and returns the same number, so D = C and reading C gives 'Şişli'.
  // PStringToStrAndDispose returns the text and then releases the cell; after that C reads as
  // empty, just like 4242, which is no cell.
  F.Compile(QStringLiteral(
      "procedure Dene;\n"
      "var C, D: Integer;\n"
      "begin\n"
      "  C := StrToPString(0, 'abc');\n"
      "  Rec(PStringToStr(C));\n"
      "  D := StrToPString(C, 'Şişli');\n"
      "  if D = C then Rec('aynı hücre');\n"
      "  Rec(PCharToStr(C));\n"
      "  Rec(PStringToStrAndDispose(C));\n"
      "  Rec('[' + PStringToStr(C) + ']');\n"
      "  Rec('[' + PCharToStr(4242) + ']');\n"
      "end;\n"));
  F.Script->PSScript()->Call(QStringLiteral("Dene"));
  EXPECT_EQ(F.Log, (QStringList{QStringLiteral("abc"), QStringLiteral("aynı hücre"), QStringLiteral("Şişli"),
                                QStringLiteral("Şişli"), QStringLiteral("[]"), QStringLiteral("[]")}));
  // These calls are static, so cells belong to no single script object and whoever makes one has
  // to release it.
  const qint64 C = TDkPascalScript::StrToPString(0, QStringLiteral("abc"));
  EXPECT_EQ(TDkPascalScript::PStringToStrAndDispose(C), QStringLiteral("abc"));
  EXPECT_FALSE(TDkPascalScript::IsStringCell(C));
  // A number that is no cell is never written: a new cell is made.
  const qint64 D = TDkPascalScript::StrToPString(99, QStringLiteral("x"));
  EXPECT_NE(D, 99);
  EXPECT_FALSE(TDkPascalScript::IsStringCell(99));
  TDkPascalScript::PDispose(D);
  EXPECT_FALSE(TDkPascalScript::IsStringCell(D));
}

TEST(DkPsEvents, AQueuedCallRunsAfterTheCurrentMessageWithItsSender) {
  TEventForm F;
  // Simdi queues Sonra, then a procedure that does not exist, and only then records its own text.
  // The order of the log therefore tells queued calls from direct ones.
  F.Compile(QStringLiteral("procedure Sonra(Sender: TObject); begin Rec('sonra ' + TComponent(Sender).Name); end;\n"
                           "procedure Simdi; begin PostMessageCalcEvent('Sonra', Button1); PostMessageCalcEvent('Yok', Button1);"
                           " Rec('şimdi'); end;\n"));
  F.Script->PSScript()->Call(QStringLiteral("Simdi"));
  // Sonra was queued before Rec ran but is not in the list yet: it waits until the event loop
  // runs.
  EXPECT_EQ(F.Log, QStringList{QStringLiteral("şimdi")});
  // An assertion that ends the test on a timeout, because the next line reads the second entry.
  ASSERT_TRUE(Testing::WaitFor([&] { return F.Log.size() == 2; }));
  EXPECT_EQ(F.Log.at(1), QStringLiteral("sonra Button1"));
  // Gives a wrongly queued call for Yok the chance to run before the entries are counted again.
  Testing::Settle();
  EXPECT_EQ(F.Log.size(), 2); // the unknown procedure posted nothing
}

TEST(DkPsEvents, NotifyEventsToolButtonsAndListItems) {
  TEventForm F;
  auto *Bar = new TToolBar(&F.Form);
  Bar->SetParent(&F.Form);
  F.Script->AddVariableObject(QStringLiteral("ToolBar1"), QStringLiteral("TToolBar"), Bar);
  TList List;
  List.Add(F.Button1);
  F.Script->AddVariableObject(QStringLiteral("L"), QStringLiteral("TObject"), &List);
  // ToolButtonAdd gives nil for a control that is no toolbar, and ExecNotifyEvent tells whether
  // the event was found. The list holds one item, so index 0 is the button and index 1 raises an
  // exception, which the script catches and records.
  F.Compile(QStringLiteral(
      "procedure Tikla(Sender: TObject); begin Rec('araç'); end;\n"
      "procedure Dene;\n"
      "begin\n"
      "  if ToolButtonAdd(Button1, 'Tikla', 'x') = nil then Rec('araç çubuğu değil');\n"
      "  ToolButtonAdd(ToolBar1, 'Tikla', 'Yeni kayıt');\n"
      "  if not ExecNotifyEvent(Button1, 'OnYok') then Rec('olay yok');\n"
      "  if ExecNotifyEvent(Button1, 'OnClick') then Rec('olay var');\n"
      "  if CollItem(L, 0) = Button1 then Rec('öğe');\n"
      "  try CollItem(L, 1); except on E: Exception do Rec(E.Message); end;\n"
      "end;\n"));
  F.Script->PSScript()->Call(QStringLiteral("Dene"));
  // "form:?" stands before "olay var" because the handler runs inside ExecNotifyEvent, before it
  // returns True. The question mark shows that the handler got a sender other than Button1.
  EXPECT_EQ(F.Log, (QStringList{QStringLiteral("araç çubuğu değil"), QStringLiteral("olay yok"), QStringLiteral("form:?"),
                                QStringLiteral("olay var"), QStringLiteral("öğe"), QStringLiteral("List index out of bounds (1)")}));
  F.Log.clear();
  TToolButton *B = nullptr;
  // The script dropped the result of ToolButtonAdd, so the new button is looked for among the
  // children of the bar.
  for (QObject *C : Bar->children())
    if (auto *T = dynamic_cast<TToolButton *>(C))
      B = T;
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->Caption(), QStringLiteral("Yeni kayıt"));
  // Click() would press Button1, so the form is shown and the tool button clicked here directly.
  F.Form.Show();
  QTest::mouseClick(B, Qt::LeftButton);
  EXPECT_EQ(F.Log, QStringList{QStringLiteral("araç")});
}

} // namespace
