// The script host: compiling with its directives and host variables, errors, the debug
// catalogue, event handlers that fail, and the host window's queued operations.
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptWait.h"
#include "dklib/script/engine/ScriptWatch.h"
#include "dklib/script/host/DkPascalScriptU.h"
#include "dklib/script/host/tests/RecorderTestClasses.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

#include <utility>

#include <QFile>
#include <QScopeGuard>
#include <QTest>

using Script::TValue;

namespace {

// Creates the file empty, or truncates one that is already there, since its callers need it only
// to exist. The ASSERT leaves just this helper, so a calling test records the failure and still
// goes on.
void Touch(const QString &APath) {
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
}

// The form that owns a host, as a form of the program would.
struct TScriptForm {
  // Declared first because Button1 and Script take its address as their owner in their
  // initializers, and members are built in the order of declaration. The struct deletes neither of
  // them itself: freeing them is left to the owner.
  TForm Form;
  TButton *Button1 = new TButton(&Form);
  TDkPascalScript *Script = new TDkPascalScript(&Form);
  // Gets one entry for each call of the hook, in order, so that a test can count the failures as
  // well as read them.
  QStringList Errors;
  TScriptForm() {
    Form.SetCaption(QStringLiteral("Betikli form"));
    Button1->SetName(QStringLiteral("Button1"));
    Button1->SetCaption(QStringLiteral("Hesapla"));
    Button1->SetParent(&Form);
    Button1->SetBounds(10, 10, 90, 26);
    Form.SetBounds(0, 0, 220, 80);
    // The lambda keeps this pointer, so the struct must stay at its address while the host can
    // still report an error.
    Script->OnException = [this](const QString &T) { Errors << T; };
  }
};

TEST(DkPascalScript, ADeclarationListCompilesAndSetsItsGlobals) {
  TDkPascalScript S;
  // None of the three texts has a main block. The order matters too: the text with X must not come
  // last, because the check after the loop wants X gone again.
  for (const char *Text : {"", "var X: Integer = 7;", "// yalnız açıklama"}) {
    const TCompileResult R = S.Compile(QString::fromUtf8(Text));
    EXPECT_TRUE(R.Compile) << Text << " " << R.HataMsg.toStdString();
    EXPECT_TRUE(R.HataMsg.isEmpty());
  }
  // The 7 set by the second text must not survive the third: a compile replaces the globals of the
  // one before, and reading an absent name gives a value whose AsInt is 0.
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("X")).AsInt(), 0); // the last text has no X
  ASSERT_TRUE(S.Compile(QStringLiteral("var X: Integer = 7;")).Compile);
  // No procedure was called in between, so the initial value is already set when Compile returns.
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("X")).AsInt(), 7);
  // The text held only a declaration, so the empty main block at the end was added by the host,
  // with a CRLF inside it.
  EXPECT_TRUE(S.ScriptText().endsWith(QLatin1String("BEGIN\r\nEND.")));
}

TEST(DkPascalScript, PathDirectivesAreReplacedBeforeCompiling) {
  TDkPascalScript S;
  const QString There = Testing::Home() + QStringLiteral("var.txt");
  Touch(There);
  // One arg call fills both paths in a single pass, so a percent sign inside the first path is not
  // taken for a placeholder. A, B and D name the file that exists and C the missing one. The path
  // stands in the directive without quotes.
  const QString Text = QStringLiteral(
                           "var P: string = '{$filepath}Settings';\n"
                           "    Q: string = '{$FILEPATH}';\n"
                           "    A: Boolean = {$fileexists(%1)};\n"
                           "    B: Boolean = {$FileExists(%1)};\n"
                           "    C: Boolean = {$fileexists(%2)};\n"
                           "    D: Boolean = {$fileexists(%1)};\n")
                           .arg(There, Testing::Home() + QStringLiteral("yok.txt"));
  const TCompileResult R = S.Compile(Text);
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString() << "\n" << S.ScriptText().toStdString();
  // The folder goes in as plain text inside the string literal, with no separator added before
  // Settings.
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("P")).AsString(), ProgramFolder() + QStringLiteral("Settings"));
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("Q")).AsString(), ProgramFolder());
  EXPECT_TRUE(S.PSScript()->GetVariable(QStringLiteral("A")).AsBool());
  EXPECT_TRUE(S.PSScript()->GetVariable(QStringLiteral("B")).AsBool());
  EXPECT_FALSE(S.PSScript()->GetVariable(QStringLiteral("C")).AsBool());
  // D repeats the directive of A word for word after the false one of C, so an answer must reach
  // every occurrence and not just the first.
  EXPECT_TRUE(S.PSScript()->GetVariable(QStringLiteral("D")).AsBool());
  EXPECT_FALSE(S.ScriptText().contains(QLatin1String("{$")));
  // A directive without its "}" stays as it is.
  S.Compile(QStringLiteral("var X: Integer;\n// {$fileexists(%1)\n").arg(There));
  // The unfinished directive sits behind // and the result of this compile is not read. Only the
  // text is checked, and the line break in the pattern shows that nothing was put in after the
  // closing parenthesis.
  EXPECT_TRUE(S.ScriptText().contains(QStringLiteral("{$fileexists(%1)\n").arg(There)));
}

TEST(DkPascalScript, EveryCompileErrorIsALineAndTheLastGivesThePlace) {
  TDkPascalScript S;
  const TCompileResult R = S.Compile(QStringLiteral(
      "var X: Integer;\n"
      "procedure A;\n"
      "var Unused: Integer;\n"
      "begin\n"
      "  X := Bilinmeyen;\n"
      "  X := 'metin';\n"
      "end;\n"
      "procedure B;\n"
      "begin\n"
      "  Yok(1);\n"
      "end;\n"));
  EXPECT_FALSE(R.Compile);
  const QStringList Lines = R.HataMsg.split(QStringLiteral("\r\n"));
  // The messages are joined by CRLF with none after the last, which split would turn into a
  // fourth, empty piece. The ASSERT also protects the use of Lines[2] below.
  ASSERT_EQ(Lines.size(), 3) << R.HataMsg.toStdString(); // the hint of Unused is no line
  for (const QString &L : Lines)
    EXPECT_TRUE(L.startsWith(QLatin1String("[Error]"))) << L.toStdString();
  // Rows and columns count from 1: Yok(1) is on the tenth line behind two spaces, which gives 10
  // and 3. The place of the first error would have been row 5.
  EXPECT_EQ(R.Row, 10u);
  EXPECT_EQ(R.Col, 3u);
  EXPECT_TRUE(Lines[2].startsWith(QLatin1String("[Error] (10:3)")));
  EXPECT_GT(R.Pos, 0u);
}

TEST(DkPascalScript, HostVariablesTakeTheirTypesAndStateNamesAreNeverDeclared) {
  TDkPascalScript S;
  TButton Btn;
  // The host is given the address of this local and the script works on it directly, so it must
  // live as long as a script can run.
  int Counter = 40;
  QString Note = QStringLiteral("ilk");
  S.AddVariable(QStringLiteral("Adi"), VtString, QStringLiteral("Ayşe"));
  S.AddVariable(QStringLiteral("Sayi"), VtInteger, 12);
  // This value needs more than 32 bits. Its low 32 bits are all zero, so a cut to Integer would
  // show up as 0 in Sonuc.
  S.AddVariable(QStringLiteral("Buyuk"), VtInt64, qint64(1) << 40);
  S.AddVariable(QStringLiteral("Oran"), VtExtended, 1.25);
  S.AddVariableObject(QStringLiteral("Dugme"), QStringLiteral("TButton"), &Btn);
  // The scripts know no class of this name. The variable is left out and the compile still
  // succeeds, as long as the text does not use it.
  S.AddVariableObject(QStringLiteral("Bilinmez"), QStringLiteral("TYokSinif"), &Btn);
  // The last argument selects the script type and has to fit what the pointer points to: 6 goes
  // with an int here and 10 with a QString. The 99 given with Garip matches no type, so that name
  // is not declared.
  S.AddVariablePointer(QStringLiteral("Counter"), &Counter, 6);
  S.AddVariablePointer(QStringLiteral("Note"), &Note, 10);
  S.AddVariablePointer(QStringLiteral("Garip"), &Counter, 99);
  // The mixed letter case shows that these names are skipped whatever their case. If they were
  // declared, they would hide the dataset states and each Ord in the script would see the 5
  // instead.
  for (const char *N : {"DSEDIT", "dsInsert", "DsBrowse"})
    S.AddVariable(QString::fromLatin1(N), VtInteger, 5);
  S.DebugMode = true;
  const TCompileResult R = S.Compile(QStringLiteral(
      "var Sonuc: string;\n"
      "procedure Calis;\n"
      "begin\n"
      "  Counter := Counter + Sayi;\n"
      "  Note := Note + ' ' + Adi;\n"
      "  Dugme.Caption := FloatToStr(Oran);\n"
      "  Sonuc := IntToStr(Buyuk) + ' ' + IntToStr(Ord(dsEdit)) + IntToStr(Ord(dsInsert)) + IntToStr(Ord(dsBrowse));\n"
      "end;\n"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  S.PSScript()->Call(QStringLiteral("Calis"));
  // 40 + 12, written by the script straight into the C++ variable.
  EXPECT_EQ(Counter, 52);
  EXPECT_EQ(Note, QStringLiteral("ilk Ayşe"));
  // FloatToStr writes a decimal comma here, so 1.25 becomes 1,25.
  EXPECT_EQ(Btn.Caption(), QStringLiteral("1,25"));
  // 2 to the power of 40, then the ordinals of dsEdit, dsInsert and dsBrowse, which are 2, 3 and
  // 1. With the host's 5 in their place the end would read 555.
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("Sonuc")).AsString(), QStringLiteral("1099511627776 231"));
  // The catalogue lists the script's and the host's names, never the skipped ones.
  QStringList Vars, Procs;
  for (const auto &O : S.FOperationList) {
    if (O->OpType == opVar)
      Vars << O->VarName.toUpper();
    if (O->OpType == opProcedure)
      Procs << O->MethodName;
  }
  EXPECT_TRUE(Vars.contains(QStringLiteral("COUNTER")));
  EXPECT_TRUE(Vars.contains(QStringLiteral("SONUC")));
  for (const char *N : {"DSEDIT", "DSINSERT", "DSBROWSE", "BILINMEZ", "GARIP"})
    EXPECT_FALSE(Vars.contains(QString::fromLatin1(N))) << N;
  EXPECT_TRUE(Procs.contains(QStringLiteral("Calis")));
}

TEST(DkPascalScript, TheUniqueIdRaisesOnlyAsciiLetters) {
  TDkPascalScript S;
  // Only a, b and x change. An id that is compared with UniqueID needs the same folding, since
  // QString::toUpper would also turn ç into Ç.
  S.SetUniqueID(QStringLiteral("abç-1x"));
  EXPECT_EQ(S.UniqueID(), QStringLiteral("ABç-1X"));
}

TEST(DkPascalScript, DebugModeTurnsKnownClassNamesIntoTheirHashes) {
  // The static local makes the registration run once in the process, even when the test is
  // repeated. It has to come before the compile that names the class.
  static const auto Registered = Script::RegisterScriptClass(
      Script::ScriptClassOf<TCallTarget>(QStringLiteral("TCallTarget"), QStringLiteral("TComponent")));
  TDkPascalScript S;
  S.DebugMode = true;
  // Stays on to the end of the test, so the later results differ only through DebugMode and the
  // contents of the list.
  S.RegisterAllClass = true;
  // The spaces and the small letters show that an entry is trimmed and matched without regard to
  // case. The unknown name added next is dropped by the compile, which leaves a count of 1.
  S.AllClassListHash()->Add(QStringLiteral(" tcalltarget "));
  S.AllClassListHash()->Add(QStringLiteral("TBoyleBirSinifYok"));
  const TCompileResult R = S.Compile(QStringLiteral("var T: TCallTarget;"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  ASSERT_EQ(S.AllClassListHash()->Count(), 1);
  // The entry is replaced in place by its hash as decimal text. The hash folds ASCII letters, so
  // the spelling of the registered name gives the same number as the one typed into the list.
  EXPECT_EQ(S.AllClassListHash()->Strings(0), QString::number(Script::DkNameHash(QStringLiteral("TCallTarget"))));
  // The hash list then selects the class without debug mode; other global classes stay out.
  S.DebugMode = false;
  EXPECT_TRUE(S.Compile(QStringLiteral("var T: TCallTarget;")).Compile);
  // TComponentList is not in the list, so its name is unknown to the script and the compile fails.
  EXPECT_FALSE(S.Compile(QStringLiteral("var L: TComponentList;")).Compile);
  // An empty list restricts nothing, and the text that was just refused compiles.
  S.AllClassListHash()->Clear();
  EXPECT_TRUE(S.Compile(QStringLiteral("var L: TComponentList;")).Compile);
}

TEST(DkPascalScript, TheSwitchFileStopsEveryCompile) {
  TDkPascalScript S;
  // The file acts on every host that uses this program folder, so it has to be gone before another
  // compile. The checks up to the remove are EXPECTs, which do not leave the test early.
  Touch(ProgramFolder() + QStringLiteral("NotCompile.txt"));
  const TCompileResult R = S.Compile(QStringLiteral("var X: Integer = 1;"));
  EXPECT_FALSE(R.Compile);
  // The stop is silent: Compile is false while HataMsg is empty. A caller has to look at the flag,
  // because an empty message does not mean success.
  EXPECT_TRUE(R.HataMsg.isEmpty());
  EXPECT_TRUE(S.ScriptText().isEmpty());
  QFile::remove(ProgramFolder() + QStringLiteral("NotCompile.txt"));
  EXPECT_TRUE(S.Compile(QStringLiteral("var X: Integer = 1;")).Compile);
}

TEST(DkPascalScript, ARunErrorOfAClickHandlerReachesTheHookAndTheFormGoesOn) {
  TScriptForm F;
  int Clicks = 0;
  F.Script->AddVariablePointer(QStringLiteral("Clicks"), &Clicks, 6);
  // The handler counts first and fails afterwards, so Clicks shows that it ran although it did not
  // finish. The divisor is a variable holding 0, which leaves the failure to the run. The last
  // assignment is never carried out.
  const TCompileResult R = F.Script->Compile(QStringLiteral(
      "procedure Button1Click(Sender: TObject);\n"
      "var Z: Integer;\n"
      "begin\n"
      "  Clicks := Clicks + 1;\n"
      "  Z := 0;\n"
      "  Clicks := Clicks div Z;\n"
      "end;\n"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  // GetMethod finds the procedure in the compiled script, so it has to follow Compile. NotifyEvent
  // wraps the result into something an OnClick can hold.
  F.Button1->OnClick = Script::TScriptEngine::NotifyEvent(F.Script->PSScript()->GetMethod(QStringLiteral("Button1Click")));
  F.Form.Show();
  QTest::mouseClick(F.Button1, Qt::LeftButton);
  // The second click shows that the first error neither disconnected the handler nor left the
  // script unable to run.
  QTest::mouseClick(F.Button1, Qt::LeftButton);
  const QString Shot = Testing::SaveScreenshot(F.Form.grab(), QStringLiteral("script_host_form.png"));
  EXPECT_EQ(Clicks, 2);
  // Each click gives one entry. The ASSERT keeps Errors[0] from being read in an empty list.
  ASSERT_EQ(F.Errors.size(), 2);
  EXPECT_TRUE(F.Errors[0].contains(QLatin1String("Button1Click"))) << F.Errors[0].toStdString();
  EXPECT_FALSE(F.Errors[0].contains(u'\n'));
}

// The host gets the engine's guards: a click handler that loops is ended by the user's
// "Durdur", the hook gets the engine's text, and a handler recursing without end gets the
// stack overflow; the form's button works again after each.
TEST(DkPascalScript, AClickHandlerThatNeverEndsIsStoppedByDurdurAndTheFormGoesOn) {
  TScriptForm F;
  // Clicks is a script global and keeps its value between calls, so it chooses the case: the first
  // click loops, the second recurses through Down, which has no end condition, and the third only
  // counts.
  const TCompileResult R = F.Script->Compile(QStringLiteral(
      "var Clicks: Integer;\n"
      "function Down(N: Integer): Integer;\n"
      "begin\n"
      "  Result := Down(N + 1) + 1;\n"
      "end;\n"
      "procedure Button1Click(Sender: TObject);\n"
      "begin\n"
      "  Clicks := Clicks + 1;\n"
      "  if Clicks = 1 then\n"
      "    while True do ;\n"
      "  if Clicks = 2 then\n"
      "    Down(0);\n"
      "end;\n"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  F.Button1->OnClick = Script::TScriptEngine::NotifyEvent(F.Script->PSScript()->GetMethod(QStringLiteral("Button1Click")));
  // The wait comes after a tenth of a second, not after the program's three seconds.
  const auto Wait = std::exchange(Script::GWaitAfter, std::chrono::milliseconds(100));
  // GWaitAfter is shared by the whole process. The guard puts back the value that exchange
  // returned on every way out, so later tests get the usual delay.
  const auto Back = qScopeGuard([Wait] { Script::GWaitAfter = Wait; });
  F.Form.Show();
  // Has to be set up before the click, because the first mouseClick does not return until the
  // script's loop has ended. The callback runs inside that click, once the wait form is open.
  Testing::WhenModal<Script::TScriptWaitForm>(
      [](Script::TScriptWaitForm *W) { QTest::mouseClick(W->DurdurButton(), Qt::LeftButton); }, 60000);
  QTest::mouseClick(F.Button1, Qt::LeftButton);
  QTest::mouseClick(F.Button1, Qt::LeftButton);
  QTest::mouseClick(F.Button1, Qt::LeftButton);
  // The count goes up before each failure, and neither the stop nor the overflow resets the
  // globals. The 3 therefore shows that all three clicks entered the handler.
  EXPECT_EQ(F.Script->PSScript()->GetVariable(QStringLiteral("Clicks")).AsInt(), 3);
  // Two entries for three clicks, in the order of the failures: the third click reports nothing.
  EXPECT_EQ(F.Errors, (QStringList{QStringLiteral("TButton.Button1Click: Script durduruldu."),
                                   QStringLiteral("TButton.Button1Click: Yığın taşması: script çok derin iç içe çağrı yapıyor.")}));
}

TEST(DkPascalScript, TheHostWindowRunsItsQueuedOperations) {
  TScriptForm F;
  int Calls = 0;
  F.Script->AddVariablePointer(QStringLiteral("Calls"), &Calls, 6);
  ASSERT_TRUE(F.Script->Compile(QStringLiteral("procedure Mark(Sender: TObject);\nbegin\n  Calls := Calls + 1;\nend;")).Compile);
  const TValue Mark = F.Script->PSScript()->GetMethod(QStringLiteral("Mark"));
  // 2: a queued notify call.
  PostMessage(F.Script->FHWnd, WM_OZELISLEMLER, reinterpret_cast<WPARAM>(F.Script->NewCalcEventBlock(Mark, &F.Form)), 2);
  // PostMessage only queues, so the event loop has to run before the count can change. The
  // SendMessage calls further down return after the message was handled, and their results are
  // checked at once.
  ASSERT_TRUE(Testing::WaitFor([&] { return Calls == 1; }));
  // A wParam that is no block of the host is ignored.
  TDkPascalScript::TCalcEventBlock Stranger{Mark, nullptr};
  // Stranger holds the same valid Mark, so running it would raise Calls to 2. The host must
  // recognise its own blocks by address before it reads one, since a wParam can be any number.
  SendMessage(F.Script->FHWnd, WM_OZELISLEMLER, reinterpret_cast<WPARAM>(&Stranger), 2);
  EXPECT_EQ(Calls, 1);
  // 3: the owner's message handler; 1: the base component is freed.
  int Seen = 0;
  F.Script->WMessage = [&](int V) { Seen = V; };
  SendMessage(F.Script->FHWnd, WM_OZELISLEMLER, 77, 3);
  EXPECT_EQ(Seen, 77);
  // Owned by the form, so the form's FindComponent can tell whether it still exists. Base itself
  // must not be used once message 1 has been handled.
  auto *Base = new TComponent(&F.Form);
  Base->SetName(QStringLiteral("Gecici"));
  F.Script->SetComponent(nullptr, Base);
  SendMessage(F.Script->FHWnd, WM_OZELISLEMLER, 0, 1);
  EXPECT_EQ(F.Form.FindComponent(QStringLiteral("Gecici")), nullptr);
  // The host has to forget the pointer when it frees the component. Otherwise this second message
  // would free it again.
  SendMessage(F.Script->FHWnd, WM_OZELISLEMLER, 0, 1); // nothing left to free
}

TEST(DkPascalScript, AHostFreedWhileACallIsQueuedNeverRunsIt) {
  int Calls = 0;
  // On the heap so that the test can free the host halfway, while Calls, whose address the host
  // was given, lives on.
  auto S = std::make_unique<TDkPascalScript>();
  S->AddVariablePointer(QStringLiteral("Calls"), &Calls, 6);
  ASSERT_TRUE(S->Compile(QStringLiteral("procedure Mark(Sender: TObject);\nbegin\n  Calls := Calls + 1;\nend;")).Compile);
  EXPECT_TRUE(TDkPascalScript::List().contains(S.get()));
  PostMessage(S->FHWnd, WM_OZELISLEMLER,
              reinterpret_cast<WPARAM>(S->NewCalcEventBlock(S->PSScript()->GetMethod(QStringLiteral("Mark")), nullptr)), 2);
  // Kept only as a value to search the list with; after the reset it must not be dereferenced.
  TDkPascalScript *Gone = S.get();
  S.reset();
  EXPECT_FALSE(TDkPascalScript::List().contains(Gone));
  // Gives the queued message its chance to arrive. Without this step Calls would be 0 even if the
  // host had left the call pending.
  Testing::Settle();
  EXPECT_EQ(Calls, 0);
}

TEST(DkPascalScript, ASecondCompileRebindsScriptMessage) {
  TDkPascalScript S;
  ASSERT_TRUE(S.Compile(QStringLiteral(
                            "procedure ScriptMessage(ASenderClassName: string; AMessage: string; AParam: Int64; AObject: TObject);\n"
                            "begin\nend;"))
                  .Compile);
  // Nothing assigned the event: Compile bound it to the script's procedure of that name. The next
  // text has no such procedure, so the event must become empty again and not keep pointing into
  // the replaced script.
  EXPECT_FALSE(S.ScriptMessage.IsEmpty());
  ASSERT_TRUE(S.Compile(QStringLiteral("var X: Integer;")).Compile);
  EXPECT_TRUE(S.ScriptMessage.IsEmpty());
}

} // namespace

namespace {

TEST(DkPascalScript, ScriptsReadAndWriteTheJsonTree) {
  TDkPascalScript S;
  const TCompileResult R = S.Compile(QStringLiteral(
      "var Ad, Yeni: string; N: Integer; Kind: JDType;\n"
      "procedure Oku;\n"
      "var J: TJSON;\n"
      "begin\n"
      "  J := TJSON.Create;\n"
      "  try\n"
      "    J.Code := '{\"ad\":\"Ayşe\",\"n\":3}';\n"
      "    Ad := J.Item('AD').getStr;\n"
      "    N := J.Item('n').getInt(0) + J.Count;\n"
      "    Kind := J.getType;\n"
      "    J.Item('oda').setInt(101);\n"
      "    Yeni := J.Item('oda').getStr('yok');\n"
      "  finally\n"
      "    J.Free;\n"
      "  end;\n"
      "end;\n"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  S.PSScript()->Call(QStringLiteral("Oku"));
  // The script asks for AD while the text has ad, so item names are found without regard to letter
  // case.
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("Ad")).AsString(), QStringLiteral("Ayşe"));
  // 3 from the item n plus a Count of 2. The count is taken before oda is added; afterwards it
  // would be 3 and the sum 6.
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("N")).AsInt(), 5);
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("Kind")).AsInt(), 1); // dtObject
  // Item gives a usable node even for a name that is not there yet, and setInt makes it part of
  // the tree. The second lookup finds it, so getStr returns the number as text and not its
  // default.
  EXPECT_EQ(S.PSScript()->GetVariable(QStringLiteral("Yeni")).AsString(), QStringLiteral("101"));
}

} // namespace

// A form script knows the report's classes and the standard ones as the report script does:
// it reaches a report's band and label and changes them.
TEST(DkPascalScript, FormScriptsNameTheReportsClassesToo) {
  // The ownership chain is what the script walks: Rapor finds Detay among its own components, and
  // Detay finds Etiket. Owner is also declared before the host, so the host is gone before the
  // page it refers to is freed.
  TComponent Owner;
  auto *Page = new TQuickRep(&Owner);
  Page->SetName(QStringLiteral("Report1"));
  auto *Band = new TQRBand(Page);
  Band->SetName(QStringLiteral("Detay"));
  auto *Label = new TQRLabel(Band);
  Label->SetName(QStringLiteral("Etiket"));
  TDkPascalScript S;
  S.AddVariableObject(QStringLiteral("Rapor"), QStringLiteral("TQuickRep"), Page);
  // FindComponent returns a plain TComponent, hence the casts before the band and label members
  // can be used. D is never created: it is there so that the compile fails if TOpenDialog is
  // unknown.
  const TCompileResult R = S.Compile(QStringLiteral(
      "procedure Hazirla;\n"
      "var B: TQRBand; L: TQRLabel; M: TMemoryStream; D: TOpenDialog;\n"
      "begin\n"
      "  B := TQRBand(Rapor.FindComponent('Detay'));\n"
      "  L := TQRLabel(B.FindComponent('Etiket'));\n"
      "  L.Caption := 'Formdan'; L.Font.Size := 16; L.Alignment := taCenter;\n"
      "  B.Enabled := False; B.BandType := rbDetail;\n"
      "  Rapor.Page.Orientation := poLandscape; Rapor.Bands.HasTitle := True;\n"
      "  M := TMemoryStream.Create; M.Free; D := nil;\n"
      "end;"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  S.PSScript()->Call(QStringLiteral("Hazirla"));
  EXPECT_EQ(Label->Caption(), QStringLiteral("Formdan"));
  EXPECT_EQ(Label->Font()->Size(), 16);
  // The script never touches ParentFont. Setting the size of the label's font switched it off, so
  // the label keeps its own font.
  EXPECT_FALSE(Label->ParentFont());
  // Enum properties of the report are read back in C++ as the name of the value, not as a number.
  EXPECT_EQ(Label->Alignment(), QStringLiteral("taCenter"));
  EXPECT_FALSE(Band->Enabled());
  EXPECT_EQ(Band->BandType(), QStringLiteral("rbDetail"));
  EXPECT_EQ(Page->Page()->Orientation(), QStringLiteral("poLandscape"));
  EXPECT_TRUE(Page->Bands()->HasTitle());
}
