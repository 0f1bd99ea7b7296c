// A script cannot take the program down: recursion as deep as the native stack allows,
// nesting the compiler refuses, an endless loop that the user stops with "Durdur" on the
// wait a long run shows, a stop from another thread. After each the engine and the
// windows go on.
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptWait.h"
#include "dklib/script/engine/ScriptWatch.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

using namespace Script;

namespace {

const QString CStackOverflow = QStringLiteral("Yığın taşması: script çok derin iç içe çağrı yapıyor.");
const QString CTooDeep =
    QStringLiteral("İç içe yapı çok derin: deyimler, ifadeler ve türler en çok 1000 düzey iç içe olabilir");
const QString CStopped = QStringLiteral("Script durduruldu.");

QString Nested(const QString &AOpen, const QString &AMiddle, const QString &AClose, int ACount) {
  return AOpen.repeated(ACount) + AMiddle + AClose.repeated(ACount);
}

// A click as the window system brings it: to the control's window, where a modal window
// keeps it from the windows under it.
void ClickOnScreen(QWidget *AControl) {
  QWidget *W = AControl->window();
  QTest::mouseClick(W->windowHandle(), Qt::LeftButton, {}, AControl->mapTo(W, AControl->rect().center()));
}

// The engine goes on after a failure: the next script compiles and runs.
::testing::AssertionResult GoesOn(TScriptEngine &E) {
  if (!E.Compile(QStringLiteral("var X: Integer; function Twice(N: Integer): Integer; begin Result := 2 * N; end;"
                                " begin X := Twice(21); end.")))
    return ::testing::AssertionFailure() << "the next script does not compile";
  if (!E.Run())
    return ::testing::AssertionFailure() << "the next script fails: " << E.RuntimeError().Text.toStdString();
  if (E.GetVariable(QStringLiteral("X")).AsInt() != 42)
    return ::testing::AssertionFailure() << "the next script computes " << E.GetVariable(QStringLiteral("X")).AsInt();
  return ::testing::AssertionSuccess();
}

struct TDeepCase {
  const char *Name;
  QString Text;
};

// Recursion 100,000 deep: inside an expression, as a procedure, through a var parameter,
// and as a script's event handler. Each ends in the engine's stack overflow.
std::vector<TDeepCase> DeepRuns() {
  return {
      {"FunctionInsideAnExpression",
       QStringLiteral("var R: Integer; function F(N: Integer): Integer; begin if N >= 100000 then Result := 0"
                      " else Result := F(N + 1) + 1; end; begin R := F(0); end.")},
      {"Procedure",
       QStringLiteral("var Deepest: Integer; procedure P(N: Integer); begin Deepest := N; if N < 100000 then P(N + 1); end;"
                      " begin P(0); end.")},
      {"WithSetsAndStrings",
       QStringLiteral("function F(N: Integer; S: string): Integer; begin if N >= 100000 then Result := 0"
                      " else if N in [1, 2] + [3] then Result := F(N + 1, S + 'x') else Result := Length(S) + F(N + 1, S);"
                      " end; var R: Integer; begin R := F(0, ''); end.")},
      {"MutualThroughVar",
       QStringLiteral("procedure B(var N: Integer); forward; procedure A(var N: Integer); begin Inc(N); if N < 100000 then B(N); end;"
                      " procedure B(var N: Integer); begin A(N); end; var N: Integer; begin N := 0; A(N); end.")},
  };
}

TEST(ScriptDepth, RecursionDeeperThanTheStackEndsInTheEnginesErrorAndTheEngineGoesOn) {
  for (const TDeepCase &C : DeepRuns()) {
    SCOPED_TRACE(C.Name);
    TScriptEngine E;
    ASSERT_TRUE(E.Compile(C.Text)) << E.Messages().front().FullText().toStdString();
    EXPECT_FALSE(E.Run());
    EXPECT_EQ(E.RuntimeError().Text, CStackOverflow);
    EXPECT_EQ(E.RuntimeError().ClassName, QStringLiteral("EStackOverflow"));
    EXPECT_TRUE(GoesOn(E));
  }
}

TEST(ScriptDepth, AnEventHandlerRecursingTooDeepReachesTheHookAndTheNextCallWorks) {
  TScriptEngine E;
  QStringList Hook;
  E.OnException = [&](const QString &T) { Hook << T; };
  ASSERT_TRUE(E.Compile(QStringLiteral("var Calls: Integer; function Down(N: Integer): Integer; begin Result := Down(N + 1) + 1; end;"
                                       " procedure Click(Sender: TObject); begin Calls := Calls + 1; if Calls = 1 then Down(0); end;"
                                       " begin end.")));
  ASSERT_TRUE(E.Run());
  auto Click = TScriptEngine::NotifyEvent(E.GetMethod(QStringLiteral("Click")));
  Click(nullptr);
  EXPECT_EQ(Hook, QStringList{QStringLiteral("Script.Click: ") + CStackOverflow});
  Click(nullptr);
  EXPECT_EQ(E.GetVariable(QStringLiteral("Calls")).AsInt(), 2);
  EXPECT_EQ(Hook.size(), 1);
}

// A script may still recurse as scripts do (a tree, a list of accounts) in every build:
// the limit is the native stack, not a count.
TEST(ScriptDepth, OrdinaryRecursionStillRuns) {
  TScriptEngine E;
  ASSERT_TRUE(E.Compile(QStringLiteral("var R: Integer; function F(N: Integer): Integer; begin if N = 0 then Result := 0"
                                       " else Result := F(N - 1) + 1; end; begin R := F(150); end.")));
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  EXPECT_EQ(E.GetVariable(QStringLiteral("R")).AsInt(), 150);
}

// The same on worker threads, with the default stack and with a small one.
TEST(ScriptDepth, OnAWorkerThreadTheLimitIsThatThreadsStack) {
  for (const uint StackSize : {0u, 512u * 1024u}) {
    SCOPED_TRACE(StackSize);
    QString Text, Error;
    bool Ok = true, Next = false;
    std::unique_ptr<QThread> T(QThread::create([&] {
      TScriptEngine E;
      if (!E.Compile(DeepRuns().front().Text))
        return;
      Ok = E.Run();
      Error = E.RuntimeError().Text;
      Next = GoesOn(E);
    }));
    T->setStackSize(StackSize);
    T->start();
    ASSERT_TRUE(T->wait(120000));
    EXPECT_FALSE(Ok);
    EXPECT_EQ(Error, CStackOverflow);
    EXPECT_TRUE(Next);
  }
}

// Nesting the compiler goes no deeper than: one error, the compile ends, the engine goes on.
TEST(ScriptDepth, NestingDeeperThanTheCompilerGoesIsOneCompileError) {
  const TDeepCase Cases[] = {
      {"Parentheses", QStringLiteral("var X: Integer; begin X := ") + Nested(QStringLiteral("("), QStringLiteral("1"),
                                                                              QStringLiteral(")"), 5000) +
                          QStringLiteral("; end.")},
      {"Blocks", QStringLiteral("begin ") + Nested(QStringLiteral("begin "), QString(), QStringLiteral(" end"), 20000) +
                     QStringLiteral(" end.")},
      {"Ifs", QStringLiteral("var B: Boolean; begin ") +
                  Nested(QStringLiteral("if B then "), QStringLiteral("B := True"), QString(), 20000) + QStringLiteral("; end.")},
      {"ElseIfChain", QStringLiteral("var N: Integer; begin ") +
                          QStringLiteral("if N = 0 then N := 1 else ").repeated(20000) + QStringLiteral("N := 2; end.")},
      {"Nots", QStringLiteral("var B: Boolean; begin B := ") + QStringLiteral("not ").repeated(20000) + QStringLiteral("B; end.")},
      {"Calls", QStringLiteral("function F(N: Integer): Integer; begin Result := N; end; var X: Integer; begin X := ") +
                    Nested(QStringLiteral("F("), QStringLiteral("1"), QStringLiteral(")"), 5000) + QStringLiteral("; end.")},
      {"Types", QStringLiteral("type T = ") + QStringLiteral("array of ").repeated(20000) + QStringLiteral("Integer; begin end.")},
      {"Routines", Nested(QStringLiteral("procedure P; "), QString(), QStringLiteral(" begin end;"), 20000) +
                       QStringLiteral(" begin end.")},
  };
  for (const TDeepCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    TScriptEngine E;
    EXPECT_FALSE(E.Compile(C.Text));
    const std::vector<TScriptMessage> Errors = E.Errors();
    ASSERT_EQ(Errors.size(), 1u) << Errors.back().FullText().toStdString();
    EXPECT_EQ(Errors.front().Text, CTooDeep);
    EXPECT_GT(Errors.front().Row, 0);
    EXPECT_TRUE(GoesOn(E));
  }
  // Nesting as deep as a script writes it compiles and runs.
  TScriptEngine E;
  ASSERT_TRUE(E.Compile(QStringLiteral("var X: Integer; B: Boolean; begin X := ") +
                        Nested(QStringLiteral("(1 + "), QStringLiteral("1"), QStringLiteral(")"), 200) +
                        QStringLiteral("; ") + Nested(QStringLiteral("begin "), QStringLiteral("B := True"), QStringLiteral(" end"), 200) +
                        QStringLiteral("; end.")))
      << E.Errors().front().FullText().toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  EXPECT_EQ(E.GetVariable(QStringLiteral("X")).AsInt(), 201);
}

// A flat chain of one operator (X := 1+1+...+1, as a report's generated script writes it)
// is as deep as it is long for the evaluator: past the compiler's limit it is one compile
// error, at any length; within it, it runs. (A suite of its own: a million terms take a
// while to read.)
TEST(ScriptChains, AChainOfOneOperatorIsCountedAsDeepAsItIsLong) {
  const struct {
    const char *Name, *Declaration, *Term, *Operator, *Check;
  } Chains[] = {
      {"IntegerPlus", "var X: Integer;", "1", "+", "X = %1"},
      {"StringPlus", "var X: string;", "'a'", "+", "Length(X) = %1"},
      {"And", "var X: Boolean;", "True", " and ", "X and (%1 > 0)"},
      {"FloatPlus", "var X: Double;", "1.5", "+", "Round(X * 2) = 3 * %1"},
  };
  for (const auto &C : Chains) {
    const QString Term = QString::fromLatin1(C.Term), Op = QString::fromLatin1(C.Operator);
    auto Script = [&](int ATerms) {
      return QString::fromLatin1(C.Declaration) + QStringLiteral(" var Ok: Boolean; begin X := ") +
             (Term + Op).repeated(ATerms - 1) + Term + QStringLiteral("; Ok := ") +
             QString::fromLatin1(C.Check).arg(ATerms) + QStringLiteral("; end.");
    };
    for (const int Terms : {16000, 1000000}) {
      SCOPED_TRACE(std::string(C.Name) + " " + std::to_string(Terms));
      TScriptEngine E;
      EXPECT_FALSE(E.Compile(Script(Terms)));
      const std::vector<TScriptMessage> Errors = E.Errors();
      ASSERT_EQ(Errors.size(), 1u) << Errors.back().FullText().toStdString();
      EXPECT_EQ(Errors.front().Text, CTooDeep);
      EXPECT_TRUE(GoesOn(E));
    }
    SCOPED_TRACE(C.Name);
    TScriptEngine E;
    ASSERT_TRUE(E.Compile(Script(1000))) << E.Errors().front().FullText().toStdString();
    ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
    EXPECT_TRUE(E.GetVariable(QStringLiteral("Ok")).AsBool());
  }
}

// A tree of operations whose chains the compiler lets through one by one (each under a
// type cast, which starts a chain anew, at the chain's deep end) but that together are
// deeper than the stack: the evaluation ends in the engine's stack overflow, and the
// program goes on.
TEST(ScriptDepth, ATreeOfOperationsDeeperThanTheStackEndsInTheEnginesError) {
  QString Expr = QStringLiteral("1");
  for (int I = 0; I < 200; ++I)
    Expr = QStringLiteral("Integer(") + Expr + QLatin1Char(')') + QStringLiteral("+1").repeated(900);
  const QString Text = QStringLiteral("var X: Integer; begin X := ") + Expr + QStringLiteral("; end.");
  QString Error;
  bool Compiled = false, Ran = true, Next = false;
  std::unique_ptr<QThread> T(QThread::create([&] {
    TScriptEngine E;
    Compiled = E.Compile(Text);
    if (!Compiled)
      return;
    Ran = E.Run();
    Error = E.RuntimeError().Text;
    Next = GoesOn(E);
  }));
  // 180,000 levels of operations: deeper than the 8 MB of the thread allow in any build,
  // while the compiler's 200 levels of nesting fit.
  T->setStackSize(8u * 1024u * 1024u);
  T->start();
  ASSERT_TRUE(T->wait(120000));
  ASSERT_TRUE(Compiled);
  EXPECT_FALSE(Ran);
  EXPECT_EQ(Error, CStackOverflow);
  EXPECT_TRUE(Next);
}

// A stop from another thread (a host's worker, the end of the program's road) ends a
// worker's endless loop with the engine's text.
TEST(ScriptStop, AStopFromAnotherThreadEndsAWorkersEndlessLoop) {
  TScriptEngine E;
  std::atomic<int> Turns{0};
  E.AddRoutine(QStringLiteral("procedure Turn;"), [&](TScriptArgs &) {
    ++Turns;
    return TValue();
  });
  ASSERT_TRUE(E.Compile(QStringLiteral("begin while True do Turn; end.")));
  bool Ok = true;
  std::thread T([&] { Ok = E.Run(); });
  while (Turns < 1000)
    std::this_thread::yield();
  E.Stop();
  T.join();
  EXPECT_FALSE(Ok);
  EXPECT_EQ(E.RuntimeError().Text, CStopped);
  EXPECT_TRUE(GoesOn(E));
}

// Stops the engine should the test's clicks not: a failing test fails, it does not hang.
class TLastResort {
public:
  explicit TLastResort(TScriptEngine &E)
      : FThread([this, &E] {
          std::unique_lock L(FLock);
          if (!FCv.wait_for(L, std::chrono::seconds(120), [this] { return FDone; }))
            E.Stop();
        }) {}
  ~TLastResort() {
    {
      std::lock_guard L(FLock);
      FDone = true;
    }
    FCv.notify_one();
    FThread.join();
  }

private:
  std::mutex FLock;
  std::condition_variable FCv;
  bool FDone = false;
  std::thread FThread;
};

// The user's "Durdur": the wait comes once the loop has run a while, its only live
// control is "Durdur", the click ends the run with the engine's text, and the wait goes.
TEST(ScriptWait, DurdurOnTheWaitStopsAnEndlessLoopOfTheMainBlock) {
  // The wait comes after a tenth of a second, not after the program's three seconds.
  const auto Wait = std::exchange(GWaitAfter, std::chrono::milliseconds(100));
  const auto Back = qScopeGuard([Wait] { GWaitAfter = Wait; });
  // A window of the program under the wait: no click reaches it while the wait is up.
  TForm Main;
  Main.SetCaption(QStringLiteral("Ana pencere"));
  Main.SetBounds(0, 0, 400, 200);
  auto *Other = new TButton(&Main);
  Other->SetParent(&Main);
  Other->SetBounds(10, 10, 120, 30);
  Other->SetCaption(QStringLiteral("Başka iş"));
  int OtherClicks = 0;
  Other->OnClick = [&](TObject *) { ++OtherClicks; };
  Main.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main));

  TScriptEngine E;
  ASSERT_TRUE(E.Compile(QStringLiteral("var N: Integer; begin while True do N := N + 1; end.")));
  TLastResort Resort(E);
  QElapsedTimer SinceClick;
  Testing::WhenModal<TScriptWaitForm>(
      [&](TScriptWaitForm *W) {
        EXPECT_EQ(W->windowTitle(), QStringLiteral("Script Çalışıyor"));
        EXPECT_EQ(W->DurdurButton()->Caption(), QStringLiteral("Durdur"));
        EXPECT_FALSE(Testing::SaveScreenshot(W->grab(), QStringLiteral("script_wait.png")).isEmpty());
        ClickOnScreen(Other);
        W->close(); // the window's close box
        EXPECT_TRUE(W->isVisible());
        ClickOnScreen(W->DurdurButton());
        SinceClick.start();
      },
      60000);
  EXPECT_FALSE(E.Run());
  ASSERT_TRUE(SinceClick.isValid()) << "the wait did not come";
  // Within a second of the click as a rule; the bound only tells a stop from none.
  EXPECT_LT(SinceClick.elapsed(), 20000);
  EXPECT_EQ(E.RuntimeError().Text, CStopped);
  EXPECT_GT(E.GetVariable(QStringLiteral("N")).AsInt(), 0);
  EXPECT_EQ(OtherClicks, 0);
  // The wait is gone and the program's window takes clicks again.
  Testing::Settle();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ClickOnScreen(Other);
  EXPECT_EQ(OtherClicks, 1);
  EXPECT_TRUE(GoesOn(E));
}

// The same inside a function of integers alone, which runs on its integer form: each of
// its loops looks for the stop, and the run's error names the function.
TEST(ScriptWait, DurdurStopsALoopOfAFunctionOfIntegers) {
  // The wait comes after a tenth of a second, not after the program's three seconds.
  const auto Wait = std::exchange(GWaitAfter, std::chrono::milliseconds(100));
  const auto Back = qScopeGuard([Wait] { GWaitAfter = Wait; });
  const TDeepCase Cases[] = {
      {"While", QStringLiteral("function Spin(N: Integer): Integer; begin while N >= 0 do N := N + 1 - 1; Result := N; end;"
                               " var R: Integer; begin R := Spin(0); end.")},
      {"Repeat", QStringLiteral("function Spin(N: Integer): Integer; begin repeat N := N xor 1; until N < 0; Result := N;"
                                " end; var R: Integer; begin R := Spin(0); end.")},
      {"For", QStringLiteral("function Spin(N: Integer): Integer; var I: Int64; begin for I := 0 to 9000000000000000000 do"
                             " N := N xor 1; Result := N; end; var R: Integer; begin R := Spin(0); end.")},
  };
  for (const TDeepCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    TScriptEngine E;
    ASSERT_TRUE(E.Compile(C.Text)) << E.Messages().front().FullText().toStdString();
    TLastResort Resort(E);
    bool Clicked = false;
    Testing::WhenModal<TScriptWaitForm>(
        [&](TScriptWaitForm *W) {
          ClickOnScreen(W->DurdurButton());
          Clicked = true;
        },
        60000);
    EXPECT_FALSE(E.Run());
    EXPECT_TRUE(Clicked) << "the wait did not come";
    EXPECT_EQ(E.RuntimeError().Text, CStopped);
    EXPECT_EQ(E.RuntimeError().RoutineName, QStringLiteral("Spin"));
    Testing::Settle();
    EXPECT_TRUE(GoesOn(E));
  }
}

// The same for a script procedure run as a control's event (the script host's road): the
// user clicks the script's button, the handler loops, "Durdur" ends it, the engine's text
// reaches the exception hook, and the button works again.
TEST(ScriptWait, DurdurStopsAnEventHandlersLoopAndTheFormGoesOn) {
  // The wait comes after a tenth of a second, not after the program's three seconds.
  const auto Wait = std::exchange(GWaitAfter, std::chrono::milliseconds(100));
  const auto Back = qScopeGuard([Wait] { GWaitAfter = Wait; });
  TScriptEngine E;
  QStringList Hook;
  E.OnException = [&](const QString &T) { Hook << T; };
  ASSERT_TRUE(E.Compile(QStringLiteral(
      "var F: TForm; B: TButton; Clicks: Integer;\n"
      "procedure ButtonClick(Sender: TObject);\n"
      "var I: Integer;\n"
      "begin\n"
      "  Clicks := Clicks + 1;\n"
      "  if Clicks = 1 then\n"
      "    repeat I := I + 1; until False;\n"
      "end;\n"
      "begin\n"
      "  F := TForm.Create(nil); F.Caption := 'Betik formu'; F.Width := 260; F.Height := 100;\n"
      "  B := TButton.Create(F); B.Parent := F; B.Name := 'Button1'; B.Caption := 'Hesapla';\n"
      "  B.SetBounds(10, 10, 100, 26); B.OnClick := ButtonClick;\n"
      "end.")))
      << E.Errors().front().FullText().toStdString();
  ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
  std::unique_ptr<TForm> F(dynamic_cast<TForm *>(E.GetVariable(QStringLiteral("F")).AsObject()));
  ASSERT_TRUE(F);
  F->Show();
  auto *B = dynamic_cast<TButton *>(F->FindComponent(QStringLiteral("Button1")));
  ASSERT_TRUE(B);
  TLastResort Resort(E);
  bool Stopped = false;
  Testing::WhenModal<TScriptWaitForm>(
      [&](TScriptWaitForm *W) {
        ClickOnScreen(W->DurdurButton());
        Stopped = true;
      },
      60000);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(F.get()));
  ClickOnScreen(B);
  EXPECT_TRUE(Stopped);
  EXPECT_EQ(Hook, QStringList{QStringLiteral("TButton.ButtonClick: ") + CStopped});
  Testing::Settle();
  ClickOnScreen(B);
  EXPECT_EQ(E.GetVariable(QStringLiteral("Clicks")).AsInt(), 2);
  EXPECT_EQ(Hook.size(), 1);
}

// A run that ends in time shows no wait.
TEST(ScriptWait, AShortRunShowsNoWait) {
  TScriptEngine E;
  bool Seen = false;
  E.AddRoutine(QStringLiteral("procedure Look;"), [&](TScriptArgs &) {
    Seen = Seen || QApplication::activeModalWidget() != nullptr;
    return TValue();
  });
  ASSERT_TRUE(E.Compile(QStringLiteral("var I: Integer; begin for I := 1 to 20000 do Look; end.")));
  ASSERT_TRUE(E.Run());
  EXPECT_FALSE(Seen);
}

} // namespace
