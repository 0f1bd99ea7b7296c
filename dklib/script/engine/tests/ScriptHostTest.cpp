// The host side of the engine: program shapes, calls by name, messages, run-time errors,
// the exception hook of event handlers, host classes and variables.
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/tests/ScriptTestObject.h"
#include "platform/db/MemData.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Script;

namespace {

// Joins the FullText of every message in the engine's list, one to a line, hints and warnings
// included. An empty list gives an empty string. The tests stream it into failed assertions, and
// ErrorsTheCheckerFinds also searches it for the expected wording.
QString ErrorList(const TScriptEngine &E) {
  QStringList L;
  for (const TScriptMessage &M : E.Messages())
    L << M.FullText();
  return L.join(u'\n');
}

// Silent is meant strictly: the message list must be empty too, so even a hint about the empty
// main block would fail here.
TEST(ScriptShapes, TheDesignersInitialReportScriptCompilesAndRunsSilently) {
  TScriptEngine E;
  ASSERT_TRUE(E.Compile(QStringLiteral("program Report;\r\n\r\nbegin\r\nend."))) << ErrorList(E).toStdString();
  EXPECT_TRUE(E.Messages().empty()) << ErrorList(E).toStdString();
  EXPECT_TRUE(E.Run());
  EXPECT_FALSE(E.RuntimeError().Failed);
  // The name is taken from the "program Report;" header and keeps its spelling.
  EXPECT_EQ(E.ProgramName(), QStringLiteral("Report"));
}

// The script text has no program header. Its declarations come first and a separately written
// BEGIN/END. block is appended, which makes it a whole program.
TEST(ScriptShapes, DeclarationListWithTheHostsMainBlockSetsGlobalsAndIsCalledByName) {
  TScriptEngine E;
  const QString Text = QStringLiteral("var X: Integer = 5;\r\n"
                                      "    Greeting: string = 'Merhaba';\r\n"
                                      "function Combine(A, B: Variant): Variant;\r\n"
                                      "begin\r\n"
                                      "  Result := A * X + B;\r\n"
                                      "end;\r\n") +
                       QStringLiteral("BEGIN\r\nEND.");
  ASSERT_TRUE(E.Compile(Text)) << ErrorList(E).toStdString();
  // The run comes before the globals are read: the initial values 5 and 'Merhaba' are checked once
  // the main block has finished.
  ASSERT_TRUE(E.Run());
  // Declared as X and asked for as "x"; the call below likewise finds Combine as COMBINE. Lookups
  // by name ignore case.
  EXPECT_EQ(E.GetVariable(QStringLiteral("x")).AsInt(), 5);
  EXPECT_EQ(E.GetVariable(QStringLiteral("Greeting")).AsString(), QStringLiteral("Merhaba"));
  // The arguments are an integer and a float, both passed to Variant parameters: 3 * 5 + 2.5 =
  // 17.5, with X still at its initial 5.
  const TValue R = E.Call(QStringLiteral("COMBINE"), {TValue(3), TValue(2.5)});
  EXPECT_DOUBLE_EQ(R.AsFloat(), 17.5);
  // The globals stay between calls; the host may change them.
  E.SetVariable(QStringLiteral("X"), TValue(10));
  // With X changed to 10 the same routine gives 1 * 10 + 0 = 10, so it reads the global at the
  // time of the call.
  EXPECT_DOUBLE_EQ(E.Call(QStringLiteral("Combine"), {TValue(1), TValue(0)}).AsFloat(), 10.0);
  // An unknown name is raised to the host as EScriptError; it does not come back as an empty
  // value.
  EXPECT_THROW(E.Call(QStringLiteral("Missing")), EScriptError);
}

// One compile has to find all three errors. After each one the compiler must pick up again without
// adding follow-on errors, or the exact count below breaks.
TEST(ScriptMessages, ThreeErrorsAreReportedWithTheirRowsAndColumnsAndAHintIsNoError) {
  TScriptEngine E;
  const QString Text = QStringLiteral("procedure P;\n"                // 1
                                      "var Unused: Integer; begin Foo := 1;\n" // 2: unknown identifier
                                      "end;\n"                       // 3
                                      "var S: string;\n"             // 4
                                      "begin S := 1 + ;\n"           // 5: expression expected
                                      "  S := 'a';\n"                // 6
                                      "  S := S;\n"                  // 7
                                      "  P;\n"                       // 8
                                      "      S := 3;\n"              // 9: incompatible types
                                      "end.");
  // Rows and columns both count from 1, and the row numbers in the comments beside the text are
  // the ones asserted below. Moving a line or a blank in this script changes the expected places.
  EXPECT_FALSE(E.Compile(Text));
  const std::vector<TScriptMessage> Errors = E.Errors();
  // An assertion rather than an expectation, because the lines below index Errors[0] to Errors[2].
  ASSERT_EQ(Errors.size(), 3u) << ErrorList(E).toStdString();
  EXPECT_EQ(Errors[0].Row, 2);
  // "var Unused: Integer; begin " takes 27 characters, so Foo starts at column 28.
  EXPECT_EQ(Errors[0].Col, 28);
  EXPECT_TRUE(Errors[0].Text.contains(u"Foo")) << Errors[0].Text.toStdString();
  EXPECT_EQ(Errors[1].Row, 5);
  // The place is where the expression should have begun: the semicolon after "1 + ", at column 16.
  EXPECT_EQ(Errors[1].Col, 16);
  EXPECT_EQ(Errors[2].Row, 9);
  // The column points at the value 3, not at the variable S in column 7.
  EXPECT_EQ(Errors[2].Col, 12);
  int Hints = 0;
  // Messages() holds all kinds together, while Errors() leaves out the hint, so the hint has to be
  // picked out by its kind.
  for (const TScriptMessage &M : E.Messages())
    if (M.Kind == TMessageKind::Hint) {
      ++Hints;
      EXPECT_TRUE(M.Text.contains(u"Unused"));
      EXPECT_EQ(M.Row, 2);
    }
  EXPECT_EQ(Hints, 1);
  // Three errors and one hint make four, so no warning or second hint may slip in.
  EXPECT_EQ(E.Messages().size(), 4u);
  // After a failed compile there is nothing to run, and Run reports that by returning false.
  EXPECT_FALSE(E.Run());
}

// Every row is a small script with one kind of mistake, and the compile must both fail and say
// why.
TEST(ScriptMessages, ErrorsTheCheckerFinds) {
  // Script is the whole program. Text is a fragment of the message, not all of it, so wording
  // around the fragment may change without touching the table.
  struct TCase {
    const char *Script;
    const char *Text;
  };
  // The rows cover assignment types, argument counts, var and const parameters, members,
  // statements out of place, conditional directives and calls that give no value. In "I := 1 +
  // Inc(I)", for instance, Inc is a known routine but cannot stand in an expression.
  const TCase Cases[] = {
      {"var I: Integer; begin I := 'a'; end.", "Incompatible types"},
      {"procedure P(var X: Integer); begin end; begin P(3); end.", "Variable required"},
      {"begin IntToStr; end.", "Not enough actual parameters"},
      {"begin Copy('a', 1, 2, 3); end.", "Too many actual parameters"},
      {"procedure P(const X: Integer); begin X := 1; end; begin end.", "constant parameter"},
      {"var L: TStringList; begin L.Nothing; end.", "Unknown member"},
      {"begin Break; end.", "outside a loop"},
      {"begin if 1 then ; end.", "BOOLEAN"},
      {"function MessageBoxA(H: Integer; T, C: PChar; F: Integer): Integer; stdcall; external 'user32.dll';\nbegin end.",
       "External routines are not supported"},
      {"var O: Variant; begin O := CreateOleObject('Word.Application'); end.", "Unknown identifier 'CreateOleObject'"},
      {"begin {$IFDEF X} end.", "Missing {$ENDIF}"},
      {"begin Writeln('x') end", "'.' expected"},
      {"var F: TForm; begin if Assigned(F.OnShow) then ; end.", "write-only"},
      {"procedure Outer; var F: TForm; procedure Inner(Sender: TObject); begin end; begin F.OnShow := Inner; end;\nbegin end.",
       "top level"},
      {"type TE = (a, b); var S: set of TE; begin S := [1]; end.", "Incompatible types"},
      {"var I: Integer; begin for I := 1 to 'x' do ; end.", "Incompatible types"},
      {"procedure P; begin end; var I: Integer; begin I := P; end.", "has no value"},
      {"var I: Integer; begin I := 1 + Inc(I); end.", "has no value"},
  };
  for (const TCase &C : Cases) {
    // A new engine for each row keeps the messages and declarations of one script away from the
    // next.
    TScriptEngine E;
    EXPECT_FALSE(E.Compile(QString::fromUtf8(C.Script))) << C.Script;
    // The search runs over the whole list, so a row passes if the fragment appears in any message,
    // whatever its position or kind.
    EXPECT_TRUE(ErrorList(E).contains(QString::fromUtf8(C.Text))) << C.Script << "\n" << ErrorList(E).toStdString();
  }
}

TEST(ScriptMessages, EveryCutOfAScriptCompilesToMessagesWithoutHanging) {
  // A user's half-typed script: the compiler must report and recover, whatever the cut.
  const QString Full = QStringLiteral(
      "program Cut;\n"
      "type TRec = record A: Integer; S: string; end; TE = (e1, e2); TS = set of TE;\n"
      "const K = 2; N: Integer = 3;\n"
      "var R: TRec; L: TStringList; V: Variant; St: TS;\n"
      "function F(const X: array of Variant; var Y: Integer): string;\n"
      "  procedure Inner; begin Inc(Y); end;\n"
      "begin Inner; Result := IntToStr(Length(X)); end;\n"
      "begin\n"
      "  L := TStringList.Create;\n"
      "  try\n"
      "    with R do begin A := K; S := F([1, 'a'], A); end;\n"
      "    case R.A of 1..2: St := [e1]; else St := St + [e2]; end;\n"
      "    if (e1 in St) and not (R.S = '') then L.Add(R.S) else raise Exception.Create('x');\n"
      "  except on E: Exception do V := E.Message; end;\n"
      "  L.Free;\n"
      "end.");
  TScriptEngine E;
  ASSERT_TRUE(E.Compile(Full)) << ErrorList(E).toStdString();
  // The whole text must compile and run first, so that a failure in the loop can be put down to
  // the cut. In the run A starts as K = 2 and Inner raises it to 3, so the case misses 1..2 and
  // takes its else branch.
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  // Counts the cuts that are refused. With a step of 2 there are about Full.size() / 2 of them,
  // and the check at the end lets roughly twenty compile.
  int Failed = 0;
  // J = 0 is the empty text. One engine takes all the cuts in turn, so a failed compile must also
  // leave it fit for the next.
  for (int J = 0; J < Full.size(); J += 2) {
    if (!E.Compile(Full.left(J)))
      ++Failed;
    // Even an error at the end of a cut text needs a usable place. The text has 16 lines and the
    // limit of 17 leaves room for one row past them.
    for (const TScriptMessage &M : E.Errors())
      EXPECT_TRUE(M.Row >= 1 && M.Row <= 17) << J << ": " << M.FullText().toStdString();
  }
  // Only the cuts at the end of a declaration make a complete declaration list.
  EXPECT_GT(Failed, Full.size() / 2 - 20);
}

TEST(ScriptRunErrors, DivisionByZeroInTheMainBlockGivesTheTextAndThePlace) {
  TScriptEngine E;
  // The divisor A - 1 becomes zero through the assignment before it, so the compile succeeds and
  // the error appears in Run.
  ASSERT_TRUE(E.Compile(QStringLiteral("var A, B: Integer;\nbegin\n  A := 1;\n  B := A div (A - 1);\nend.")))
      << ErrorList(E).toStdString();
  EXPECT_FALSE(E.Run());
  // RuntimeError describes the last run, so it is read after Run has returned.
  const TRuntimeError &R = E.RuntimeError();
  EXPECT_TRUE(R.Failed);
  // A real error sets Failed and leaves Aborted false; the two flags let a host tell an error from
  // a deliberate Abort.
  EXPECT_FALSE(R.Aborted);
  EXPECT_EQ(R.Text, QStringLiteral("Division by zero"));
  EXPECT_EQ(R.ClassName, QStringLiteral("EDivByZero"));
  // Routine 0 stands for the main block.
  EXPECT_EQ(R.Routine, 0);
  EXPECT_EQ(R.Row, 4);
  // The place is the start of the failing statement, B after two blanks, not the div operator
  // further right.
  EXPECT_EQ(R.Col, 3);
  // Pos is an offset from 0 into the text: 19 characters for the var line, 6 for begin, 10 for the
  // A line and 2 blanks give 37.
  EXPECT_EQ(R.Pos, 37);
}

TEST(ScriptRunErrors, AnErrorInARoutineNamesTheRoutine) {
  TScriptEngine E;
  // First does nothing but take the first routine number, so Fail must be reported as the second.
  ASSERT_TRUE(E.Compile(QStringLiteral("procedure First; begin end;\nprocedure Fail;\nbegin\n  raise Exception.Create('no');\nend;\nbegin Fail; end.")));
  EXPECT_FALSE(E.Run());
  EXPECT_EQ(E.RuntimeError().Text, QStringLiteral("no"));
  // Routines count from 1 in the order they are declared.
  EXPECT_EQ(E.RuntimeError().Routine, 2);
  EXPECT_EQ(E.RuntimeError().RoutineName, QStringLiteral("Fail"));
  // Row 4 holds the raise statement. The call of Fail in the main block, on row 6, is not the
  // place reported.
  EXPECT_EQ(E.RuntimeError().Row, 4);
}

TEST(ScriptRunErrors, AbortEndsTheRunWithoutAMessage) {
  TScriptEngine E;
  QStringList Seen;
  // The declaration text gives the script its view of the routine, and the lambda is the body. A
  // procedure has no result, so it returns an empty TValue.
  E.AddRoutine(QStringLiteral("procedure Note(const S: string);"), [&](TScriptArgs &A) {
    Seen << A[0].AsString();
    return TValue();
  });
  ASSERT_TRUE(E.Compile(QStringLiteral("begin Note('a'); Abort; Note('b'); end.")));
  // Run returns false for an abort as well, so a host has to look at Aborted before it shows an
  // error to the user.
  EXPECT_FALSE(E.Run());
  EXPECT_TRUE(E.RuntimeError().Aborted);
  // Note('b') comes after Abort and must not be reached.
  EXPECT_EQ(Seen, QStringList{QStringLiteral("a")});
  // An abort caught in the script is an ordinary exception there.
  ASSERT_TRUE(E.Compile(QStringLiteral("begin try Abort; except on E: EAbort do Note('caught'); end; end.")));
  EXPECT_TRUE(E.Run());
  // Seen still holds "a" from the first script, hence last(). Note is known to the second script
  // without being added again: host routines outlast a compile.
  EXPECT_EQ(Seen.last(), QStringLiteral("caught"));
}

TEST(ScriptRunErrors, HostExceptionsBecomeScriptExceptionsOfTheirClass) {
  TScriptEngine E;
  QStringList Seen;
  E.AddRoutine(QStringLiteral("procedure Note(const S: string);"), [&](TScriptArgs &A) {
    Seen << A[0].AsString();
    return TValue();
  });
  // The return type is spelled out because the body only throws; deduced, it would be void and not
  // fit a routine that yields a TValue.
  E.AddRoutine(QStringLiteral("procedure HostFails;"),
               [](TScriptArgs &) -> TValue { throw EConvertError(QStringLiteral("host says no")); });
  // HostFails is called twice. The first error is caught by its class name in the script, the
  // second leaves the main block and ends the run.
  ASSERT_TRUE(E.Compile(QStringLiteral("begin try HostFails; except on X: EConvertError do Note(X.ClassName + ': ' + X.Message); end; HostFails; end.")));
  EXPECT_FALSE(E.Run());
  EXPECT_EQ(Seen, QStringList{QStringLiteral("EConvertError: host says no")});
  // The uncaught error keeps the host class as well; it is not turned into a general script error.
  EXPECT_EQ(E.RuntimeError().ClassName, QStringLiteral("EConvertError"));
}

TEST(ScriptRunErrors, TheHostCanStopAnEndlessLoop) {
  TScriptEngine E;
  int Ticks = 0;
  // The loop has no exit of its own. The hundredth call asks the running engine to stop from
  // inside a host routine, and Run must then return.
  E.AddRoutine(QStringLiteral("procedure Tick;"), [&](TScriptArgs &A) {
    if (++Ticks == 100)
      A.Engine->Stop();
    return TValue();
  });
  ASSERT_TRUE(E.Compile(QStringLiteral("begin while True do Tick; end.")));
  EXPECT_FALSE(E.Run());
  // Exactly 100: the stop takes effect before the loop can call Tick once more.
  EXPECT_EQ(Ticks, 100);
  // Stop is not Abort, although Run returns false for both.
  EXPECT_FALSE(E.RuntimeError().Aborted);
  // The next run starts afresh.
  ASSERT_TRUE(E.Compile(QStringLiteral("begin Tick; end.")));
  // Ticks is now 101, so the routine does not stop this run. It succeeds only if the earlier stop
  // request is gone.
  EXPECT_TRUE(E.Run());
}

TEST(ScriptEvents, AnErrorInAnEventHandlerReachesTheHookAsOneTextAndTheNextCallWorks) {
  TScriptEngine E;
  QStringList Hook;
  E.OnException = [&](const QString &T) { Hook << T; };
  TScriptTestObject Sender;
  // The class is bound through its Qt meta-object, which is how the script reaches Caption in the
  // cast below.
  E.AddClass<TScriptTestObject>(QStringLiteral("TScriptTestObject"), QStringLiteral("TComponent"))
      .MetaProperties(&TScriptTestObject::staticMetaObject);
  // Calls is a global and counts across the events. The first call makes it 1 and divides by Z =
  // 0; the second makes it 2, skips the division and reaches the Caption line.
  ASSERT_TRUE(E.Compile(QStringLiteral("var Calls: Integer;\n"
                                       "procedure ButtonClick(Sender: TObject);\n"
                                       "var Z: Integer;\n"
                                       "begin\n"
                                       "  Calls := Calls + 1;\n"
                                       "  Z := 0;\n"
                                       "  if Calls = 1 then Z := 1 div Z;\n"
                                       "  TScriptTestObject(Sender).Caption := 'ok ' + IntToStr(Calls);\n"
                                       "end;\n"
                                       "BEGIN\nEND.")))
      << ErrorList(E).toStdString();
  ASSERT_TRUE(E.Run());
  const TValue M = E.GetMethod(QStringLiteral("ButtonClick"));
  ASSERT_EQ(M.Kind, TValue::vMethod);
  // NotifyEvent wraps the method value in an ordinary function taking the sender, the shape a
  // program's own event has.
  std::function<void(TObject *)> Handler = TScriptEngine::NotifyEvent(M);
  // The error must not escape into the code that fired the event; it goes to OnException instead.
  EXPECT_NO_THROW(Handler(&Sender));
  // One call gives one text, with the class and handler names put before the error.
  EXPECT_EQ(Hook, QStringList{QStringLiteral("TScriptTestObject.ButtonClick: Division by zero")});
  EXPECT_NO_THROW(Handler(&Sender));
  EXPECT_EQ(Hook.size(), 1);
  // "ok 2" also shows that the increment made before the error in the first call was kept.
  EXPECT_EQ(Sender.Caption(), QStringLiteral("ok 2"));
  // After a new compile the old method value calls nothing.
  ASSERT_TRUE(E.Compile(QStringLiteral("begin end.")));
  EXPECT_NO_THROW(Handler(&Sender));
  EXPECT_EQ(Sender.Caption(), QStringLiteral("ok 2"));
}

// Errors that start in program code take another path than errors of the script itself: if the
// handler does not catch them, CallEvent raises them to the caller and the hook stays out of it.
TEST(ScriptEvents, AnUnhandledErrorOfProgramCodeInAnEventHandlerIsRaisedAgainAsTheProgramsOwn) {
  TScriptEngine E;
  QStringList Hook;
  E.OnException = [&](const QString &T) { Hook << T; };
  E.AddRoutine(QStringLiteral("procedure HostFails(const S: string);"),
               [](TScriptArgs &A) -> TValue { throw EDatabaseError(A[0].AsString()); });
  ASSERT_TRUE(E.Compile(QStringLiteral("procedure Handled(Sender: TObject); begin try HostFails('a'); except end; end;\n"
                                       "procedure Unhandled(Sender: TObject); begin HostFails('bağlantı yok'); end;\n"
                                       "procedure Aborts(Sender: TObject); begin Abort; end;\nbegin end.")));
  ASSERT_TRUE(E.Run());
  // The event's one argument, a nil Sender. The cast picks the object form of TValue for the null
  // pointer.
  std::vector<TValue> Args{TValue(static_cast<TObject *>(nullptr))};
  // An error caught in the script ends there, and an Abort ends the handler quietly; neither
  // reaches the caller.
  EXPECT_NO_THROW(TScriptEngine::CallEvent(E.GetMethod(QStringLiteral("Handled")), Args));
  EXPECT_NO_THROW(TScriptEngine::CallEvent(E.GetMethod(QStringLiteral("Aborts")), Args));
  try {
    TScriptEngine::CallEvent(E.GetMethod(QStringLiteral("Unhandled")), Args);
    // Reached only if CallEvent returns normally, which would mean the error was lost.
    ADD_FAILURE() << "no exception";
  } catch (const Exception &X) {
    // The original text follows a fixed heading line, so the user sees that a script was involved.
    EXPECT_EQ(X.Message, QStringLiteral("Script Hatası :\r\nbağlantı yok"));
  }
  EXPECT_TRUE(Hook.isEmpty());
}

// The test class bound as the class recorder binds program classes.
void BindTestClass(TScriptEngine &E) {
  // The meta-object supplies the plain properties and methods; the calls after it add what is
  // bound by hand: the indexed Items, the event, a method with var parameters and the constructor.
  // The last argument of IndexedProperty makes Items the default property, so Obj[1] means
  // Obj.Items[1].
  E.AddClass<TScriptTestObject>(QStringLiteral("TScriptTestObject"), QStringLiteral("TComponent"))
      .MetaProperties(&TScriptTestObject::staticMetaObject)
      .MetaMethods(&TScriptTestObject::staticMetaObject)
      .IndexedProperty(
          QStringLiteral("Items"), QStringLiteral("Integer"), QStringLiteral("string"),
          [](TObject *O, const TValue *I) { return TValue(dynamic_cast<TScriptTestObject *>(O)->Items.value(int(I->AsInt()))); },
          [](TObject *O, const TValue *I, const TValue &V) {
            auto *T = dynamic_cast<TScriptTestObject *>(O);
            const int J = int(I->AsInt());
            // Grows the list with empty strings until index J exists: writing item 1 of a one-item
            // list appends one. The getter needs no such step, since value() gives an empty string
            // past the end.
            while (T->Items.size() <= J)
              T->Items.append(QString());
            T->Items[J] = V.AsString();
          },
          true)
      .Property(QStringLiteral("OnFire"), QStringLiteral("TNotifyEvent"), TPropGetter(),
                [](TObject *O, const TValue *, const TValue &V) {
                  // The event has a setter and an empty getter. The setter turns the script's
                  // method value into a function the C++ object can call later.
                  dynamic_cast<TScriptTestObject *>(O)->OnFire = TScriptEngine::NotifyEvent(V);
                })
      .Method(QStringLiteral("procedure Split(const S: string; var Left, Right: string);"),
              [](TScriptArgs &A) {
                const QString S = A[0].AsString();
                // Var parameters are returned by writing to their argument slots. For 'ad=Ali' J
                // is 2, so Left gets "ad" and Right "Ali". Without an equals sign J is -1, and
                // both get the whole text.
                const int J = int(S.indexOf(u'='));
                A[1] = TValue(S.left(J));
                A[2] = TValue(S.mid(J + 1));
                return TValue();
              })
      .Method(QStringLiteral("constructor Create(AOwner: TComponent);"), [](TScriptArgs &A) {
        // A nil owner arrives as a null pointer and stays null through the cast. The new object is
        // handed back as a TObject, the type TValue carries.
        return TValue(static_cast<TObject *>(new TScriptTestObject(dynamic_cast<TComponent *>(A[0].AsObject()))));
      });
}

TEST(ScriptClasses, PropertiesDefaultItemsVarMethodAndEventOfABoundQObject) {
  TScriptEngine E;
  BindTestClass(E);
  TScriptTestObject Obj;
  Obj.SetName(QStringLiteral("Obj1"));
  // Obj lives on the test's stack and the script gets just a pointer, so the script must not free
  // it.
  E.AddVariable(QStringLiteral("Obj"), QStringLiteral("TScriptTestObject"), TValue(static_cast<TObject *>(&Obj)));
  QStringList Seen;
  E.AddRoutine(QStringLiteral("procedure Note(const S: string);"), [&](TScriptArgs &A) {
    Seen << A[0].AsString();
    return TValue();
  });
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "procedure Fired(Sender: TObject);\n"
      "begin\n"
      "  Note('fired by ' + TComponent(Sender).Name + ' ' + IntToStr(TScriptTestObject(Sender).Total));\n"
      "end;\n"
      "var L, R: string;\n"
      "begin\n"
      "  Obj.Caption := 'Başlık';\n"
      "  Obj[0] := 'zero'; Obj.Items[1] := 'one';\n"
      "  Note(Obj[1] + '/' + Obj.Items[0] + '/' + IntToStr(Obj.Total));\n"
      "  Obj.Split('ad=Ali', L, R);\n"
      "  Note(L + '|' + R);\n"
      "  Obj.OnFire := Fired;\n"
      "  with Obj do Note(Caption + ' ' + Name);\n"
      "  Note(Obj.Join('+', 0) + ' ' + Obj.Join('-', 1));\n"
      "end.")))
      << ErrorList(E).toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  EXPECT_EQ(Obj.Caption(), QStringLiteral("Başlık"));
  EXPECT_EQ(Obj.Items, (QStringList{QStringLiteral("zero"), QStringLiteral("one")}));
  // The script stored the handler during the run. Calling an empty function would throw, so its
  // presence is asserted before the call below.
  ASSERT_TRUE(Obj.OnFire);
  TScriptTestObject Other;
  Other.SetName(QStringLiteral("Other"));
  // Fired after the run, with another sender: the handler must use its Sender parameter and print
  // "Other" with a Total of 0, not Obj.
  Obj.OnFire(&Other);
  // The order is that of the calls. In "zero+one one" the first Join starts at item 0 and the
  // second at item 1, where a single item needs no separator.
  EXPECT_EQ(Seen, (QStringList{QStringLiteral("one/zero/2"), QStringLiteral("ad|Ali"),
                               QStringLiteral("Başlık Obj1"), QStringLiteral("zero+one one"),
                               QStringLiteral("fired by Other 0")}));
}

TEST(ScriptClasses, AssigningAReadOnlyPropertyIsACompileError) {
  TScriptEngine E;
  BindTestClass(E);
  // Everything but the assignment on row 4 is valid, so the fault must be found while compiling
  // and reported once.
  EXPECT_FALSE(E.Compile(QStringLiteral("var O: TScriptTestObject;\nbegin\n  O := TScriptTestObject.Create(nil);\n  O.Total := 3;\nend.")));
  const std::vector<TScriptMessage> Errors = E.Errors();
  ASSERT_EQ(Errors.size(), 1u) << ErrorList(E).toStdString();
  EXPECT_EQ(Errors[0].Row, 4);
  EXPECT_TRUE(Errors[0].Text.contains(u"read-only")) << Errors[0].Text.toStdString();
  // Reading it is fine, and a script-made object can be freed.
  ASSERT_TRUE(E.Compile(QStringLiteral("var O: TScriptTestObject; N, M: Integer;\nbegin\n  O := TScriptTestObject.Create(nil);\n"
                                       "  O[0] := 'a'; O[1] := 'b'; N := O.Total; O.Clear; M := O.Total;\n  O.Free;\nend.")))
      << ErrorList(E).toStdString();
  EXPECT_TRUE(E.Run());
  // N is read after two items were written, M after Clear, so the same read-only property gives 2
  // and then 0.
  EXPECT_EQ(E.GetVariable(QStringLiteral("N")).AsInt(), 2);
  EXPECT_EQ(E.GetVariable(QStringLiteral("M")).AsInt(), 0);
}

TEST(ScriptHost, AHostDeclarationTheCompilerCannotReadIsLeftOutWithAWarning) {
  TScriptEngine E;
  EXPECT_TRUE(E.KnowsType(QStringLiteral("integer")));
  EXPECT_TRUE(E.KnowsType(QStringLiteral("TStringList")));
  // A generic type is beyond the compiler, which is what the unreadable declarations below rely
  // on.
  EXPECT_FALSE(E.KnowsType(QStringLiteral("TList<TForm>")));
  E.AddRoutine(QStringLiteral("procedure Strange(X: TList<TForm>);"));
  // The class itself is sound, but one property and one method name types that cannot be read.
  // Those two members must drop out while the class stays usable.
  E.AddClass<TScriptTestObject>(QStringLiteral("TScriptTestObject"), QStringLiteral("TComponent"))
      .Property(QStringLiteral("Strange"), QStringLiteral("TGeneric<X>"), [](TObject *, const TValue *) { return TValue(); })
      .Method(QStringLiteral("procedure Use(A: TMissing);"));
  ASSERT_TRUE(E.Compile(QStringLiteral("var O: TScriptTestObject; begin O := nil; end."))) << ErrorList(E).toStdString();
  int Warnings = 0;
  for (const TScriptMessage &M : E.Messages())
    if (M.Kind == TMessageKind::Warning)
      ++Warnings;
  // One each for the routine, the property and the method.
  EXPECT_EQ(Warnings, 3) << ErrorList(E).toStdString();
  // Using what was left out is an ordinary script error: three statements, three errors.
  EXPECT_FALSE(E.Compile(QStringLiteral("var O: TScriptTestObject; begin Strange(1); O.Use(1); O.Strange; end.")));
  EXPECT_EQ(E.Errors().size(), 3u) << ErrorList(E).toStdString();
}

TEST(ScriptHost, TheCatalogueListsWhatTheCompilerKnew) {
  TScriptEngine E;
  ASSERT_TRUE(E.Compile(QStringLiteral("const Limit = 3; type TMode = (mA, mB); var Count: Integer;\n"
                                       "function Pick(const A: string; var N: Integer): Boolean; begin Result := True; end;\nbegin end.")));
  // Compares names with their exact case, unlike the script language, and returns a default symbol
  // when nothing matches.
  const auto Find = [&](const char *N) {
    for (const TScriptSymbol &S : E.Symbols())
      if (S.Name == QLatin1String(N))
        return S;
    return TScriptSymbol();
  };
  EXPECT_EQ(Find("Pick").Kind, TScriptSymbol::Routine);
  // The parameter text is rebuilt, not copied: "string" in the source comes back as "String". The
  // result type is kept apart in TypeName.
  EXPECT_EQ(Find("Pick").Params, QStringLiteral("const A: String; var N: Integer"));
  EXPECT_EQ(Find("Pick").TypeName, QStringLiteral("Boolean"));
  // Host tells the script's own routines from those the engine or host supplies; IntToStr below is
  // the opposite case.
  EXPECT_FALSE(Find("Pick").Host);
  EXPECT_EQ(Find("Count").Kind, TScriptSymbol::Variable);
  EXPECT_EQ(Find("Limit").Kind, TScriptSymbol::Constant);
  EXPECT_EQ(Find("TMode").Kind, TScriptSymbol::Type);
  // An enumeration element is listed too, with the enumeration as its type.
  EXPECT_EQ(Find("mB").TypeName, QStringLiteral("TMode"));
  EXPECT_TRUE(Find("IntToStr").Host);
  EXPECT_EQ(Find("TStringList").Kind, TScriptSymbol::Type);
}

TEST(ScriptHost, PropertiesByNameFollowTheObjectsMostDerivedClass) {
  TScriptEngine E;
  BindTestClass(E);
  TScriptTestObject Obj;
  // No compile has taken place: access by name needs the bound classes and nothing from a script.
  EXPECT_EQ(E.ClassOf(&Obj)->Name, QStringLiteral("TScriptTestObject"));
  EXPECT_TRUE(E.SetProperty(&Obj, QStringLiteral("caption"), TValue(QStringLiteral("x"))));
  EXPECT_EQ(Obj.Caption(), QStringLiteral("x"));
  TValue V;
  EXPECT_TRUE(E.GetProperty(&Obj, QStringLiteral("Name"), V)); // inherited from TComponent
  // A read-only property is refused with false, not with an exception, and an unknown name below
  // likewise.
  EXPECT_FALSE(E.SetProperty(&Obj, QStringLiteral("Total"), TValue(1)));
  EXPECT_FALSE(E.GetProperty(&Obj, QStringLiteral("Nothing"), V));
}

TEST(ScriptHost, AScriptWalksAndEditsADataSet) {
  TADMemTable T;
  T.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  T.FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
  T.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
  T.CreateDataSet();
  // The amounts are 10.5, 21 and 31.5, which make the 63.0 expected below.
  for (int I = 1; I <= 3; ++I)
    T.AppendRecord({I, QStringLiteral("Misafir %1").arg(I), I * 10.5});
  TScriptEngine E;
  E.AddVariable(QStringLiteral("Ds"), QStringLiteral("TDataSet"), TValue(static_cast<TObject *>(&T)));
  // Found needs the case-blind search to succeed, the exact one to fail and the search for ID 2 to
  // succeed. That last Locate also moves the cursor, so the edit lands on record 2.
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var Total: Double = 0; Names: string = ''; Found: Boolean = False;\n"
      "begin\n"
      "  Ds.First;\n"
      "  while not Ds.Eof do begin\n"
      "    Total := Total + Ds.FieldByName('TUTAR').AsFloat;\n"
      "    Names := Names + Ds.Fields[1].AsString + ';';\n"
      "    Ds.Next;\n"
      "  end;\n"
      "  Found := Ds.Locate('ADI', 'misafir 3', [loCaseInsensitive]) and not Ds.Locate('ADI', 'misafir 3', []) and Ds.Locate('ID', 2, []);\n"
      "  Ds.Edit; Ds['ADI'] := 'Ayşe'; Ds.Post;\n"
      "end.")))
      << ErrorList(E).toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  EXPECT_DOUBLE_EQ(E.GetVariable(QStringLiteral("Total")).AsFloat(), 63.0);
  EXPECT_EQ(E.GetVariable(QStringLiteral("Names")).AsString(), QStringLiteral("Misafir 1;Misafir 2;Misafir 3;"));
  EXPECT_TRUE(E.GetVariable(QStringLiteral("Found")).AsBool());
  // Script and host share one cursor, so the table still stands on the record the script edited.
  EXPECT_EQ(T.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  EXPECT_EQ(T.FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Ayşe"));
  // Edit changed a record in place; an insert would make this 4.
  EXPECT_EQ(T.RecordCount(), 3);
}

TEST(ScriptHost, HostVariablesReadAndWriteProgramMemory) {
  TScriptEngine E;
  int Count = 4;
  QString Text = QStringLiteral("x");
  double Rate = 1.5;
  qint64 Big = 1;
  // The engine is given the address, so the C++ variable must outlive every run that uses it, and
  // its type must match the declared one.
  E.AddHostVariable(QStringLiteral("Count"), QStringLiteral("Integer"), &Count);
  E.AddHostVariable(QStringLiteral("Text"), QStringLiteral("string"), &Text);
  E.AddHostVariable(QStringLiteral("Rate"), QStringLiteral("Extended"), &Rate);
  E.AddHostVariable(QStringLiteral("Big"), QStringLiteral("Int64"), &Big);
  ASSERT_TRUE(E.Compile(QStringLiteral("procedure AddOne(var N: Integer); begin N := N + 1; end;\n"
                                       "begin Count := Count * 2; AddOne(Count); Text := Text + 'y'; Rate := Rate * 2; Big := Big shl 40; end.")))
      << ErrorList(E).toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  // 4 * 2 = 8, and AddOne makes it 9 through its var parameter, so references to host memory work
  // as well.
  EXPECT_EQ(Count, 9);
  EXPECT_EQ(Text, QStringLiteral("xy"));
  EXPECT_DOUBLE_EQ(Rate, 3.0);
  // The result does not fit in 32 bits, so it would be lost if Int64 were narrowed on the way.
  EXPECT_EQ(Big, qint64(1) << 40);
}

TEST(ScriptHost, ARunningScriptIsNotReplacedUnderItsFeet) {
  TScriptEngine E;
  // Starts as true, so a false at the end must come from the refused Compile.
  bool Recompiled = true;
  E.AddRoutine(QStringLiteral("procedure Recompile;"), [&](TScriptArgs &A) {
    Recompiled = A.Engine->Compile(QStringLiteral("begin end."));
    return TValue();
  });
  ASSERT_TRUE(E.Compile(QStringLiteral("var N: Integer; begin Recompile; N := 7; end.")));
  ASSERT_TRUE(E.Run());
  EXPECT_FALSE(Recompiled);
  // The old script went on after the refusal and reached its next statement.
  EXPECT_EQ(E.GetVariable(QStringLiteral("N")).AsInt(), 7);
  EXPECT_TRUE(E.Compile(QStringLiteral("begin end.")));
}

TEST(ScriptHost, CompileAndExecImportsAreTheDeclareAndBindPhases) {
  TScriptEngine E;
  int Phase = 0;
  E.OnCompImport = [&](TScriptEngine &X) {
    Phase = 1;
    // Declared without a body; the compiler needs just the heading, and OnExecImport supplies the
    // function.
    X.AddRoutine(QStringLiteral("function Twice(N: Integer): Integer;"));
    X.AddType(QStringLiteral("TLevel"), QStringLiteral("(lvLow, lvHigh)"));
    // The value is the ordinal: lvLow is 0 and lvHigh is 1, so Top equals lvHigh.
    X.AddConstant(QStringLiteral("Top"), QStringLiteral("TLevel"), TValue(1));
  };
  E.OnExecImport = [&](TScriptEngine &X) {
    Phase = 2;
    X.BindRoutine(QStringLiteral("twice"), [](TScriptArgs &A) { return TValue(A[0].AsInt() * 2); });
  };
  ASSERT_TRUE(E.Compile(QStringLiteral("var R: Integer = 0; L: TLevel; begin L := Top; if L = lvHigh then R := Twice(21); end.")))
      << ErrorList(E).toStdString();
  // Still 1 after Compile: the binding phase belongs to Run, which moves it to 2.
  EXPECT_EQ(Phase, 1);
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  EXPECT_EQ(Phase, 2);
  // 21 * 2 = 42. R would stay 0 if Top did not compare equal to lvHigh.
  EXPECT_EQ(E.GetVariable(QStringLiteral("R")).AsInt(), 42);
  // A routine declared but never bound fails where it is called, with its name.
  TScriptEngine F;
  F.AddRoutine(QStringLiteral("procedure Later;"));
  ASSERT_TRUE(F.Compile(QStringLiteral("begin Later; end.")));
  EXPECT_FALSE(F.Run());
  EXPECT_TRUE(F.RuntimeError().Text.contains(u"Later"));
}

} // namespace
