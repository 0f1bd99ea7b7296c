// The script engine against python3 and lua5.4 on the same three programs, each written
// once for every side in bench/betik (the .pas, .py and .lua files): 1,000,000 appends of
// one letter to a local text (S := S + 'x'), fib(25) by plain recursion, and the sum of
// 1 .. 1,000,000 into a local. Every side runs the program's function once a round and
// times only that call, by the processor time of its thread (the interpreters in
// processes of their own, started afresh each round, report theirs; their start-up is not
// counted); the sides take turns in every round, so that a change of the machine's load
// falls on all alike. Counters: each side's median milliseconds, the ratios of the
// medians (append_vs_python, fib_vs_python, fib_vs_lua, sum_vs_python, sum_vs_lua) and
// append_growth, the time of one append at 1,000,000 over one at 10,000 (1 is linear).
//
// Lua's text is immutable: the same append program is quadratic there (more than a minute
// at 1,000,000), so the append has no Lua side.
//
// A missing python3 or lua5.4, a program that does not compile, run or end within two
// minutes, or a side whose result differs from the engine's ends the program with exit
// code 1.
#include "dklib/script/engine/ScriptEngine.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#ifndef BENCH_BETIK_DIR
#error "BENCH_BETIK_DIR must name the folder of the benchmark's programs"
#endif

namespace {

[[noreturn]] void Fail(benchmark::State &AState, const QString &AMessage) {
  AState.SkipWithError(qPrintable(AMessage));
  std::fprintf(stderr, "bench_betik: %s\n", qPrintable(AMessage));
  std::fflush(stdout);
  std::exit(1);
}

QString ProgramFile(const QString &AName) { return QStringLiteral(BENCH_BETIK_DIR "/") + AName; }

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

// The processor time of the calling thread, in milliseconds.
double ThreadMs() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return double(T.tv_sec) * 1e3 + double(T.tv_nsec) / 1e6;
}

// The engine with one program compiled and its main block run.
std::unique_ptr<Script::TScriptEngine> Engine(benchmark::State &AState, const QString &AFile) {
  QFile F(ProgramFile(AFile));
  if (!F.open(QIODevice::ReadOnly))
    Fail(AState, QStringLiteral("%1 cannot be read").arg(F.fileName()));
  auto E = std::make_unique<Script::TScriptEngine>();
  if (!E->Compile(QString::fromUtf8(F.readAll()))) {
    QStringList L;
    for (const Script::TScriptMessage &M : E->Errors())
      L << M.FullText();
    Fail(AState, QStringLiteral("%1 does not compile: %2").arg(AFile, L.join(u'\n')));
  }
  if (!E->Run())
    Fail(AState, QStringLiteral("%1 does not run: %2").arg(AFile, E->RuntimeError().Text));
  return E;
}

// One call of the engine's routine: its result as text, its time in AMs.
QString Ours(benchmark::State &AState, Script::TScriptEngine &E, const char *ARoutine, int AArg, double &AMs) {
  const double T0 = ThreadMs();
  Script::TValue R;
  try {
    R = E.Call(QString::fromLatin1(ARoutine), {Script::TValue(AArg)});
  } catch (const Exception &X) {
    Fail(AState, QStringLiteral("%1 failed: %2").arg(QLatin1String(ARoutine), X.Message));
  }
  AMs = ThreadMs() - T0;
  return R.AsString();
}

// The interpreter, found on the path; a missing one ends the benchmark.
QString Interpreter(benchmark::State &AState, const char *AName) {
  const QString P = QStandardPaths::findExecutable(QString::fromLatin1(AName));
  if (P.isEmpty())
    Fail(AState, QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)").arg(QLatin1String(AName)));
  return P;
}

// One run of a peer's program: it prints its result and the nanoseconds of its call.
QString Peer(benchmark::State &AState, const QString &AInterpreter, const QString &AFile, int AArg, double &AMs) {
  QProcess P;
  P.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  P.start(AInterpreter, {ProgramFile(AFile), QString::number(AArg)});
  if (!P.waitForStarted(30000))
    Fail(AState, QStringLiteral("%1 does not start").arg(AInterpreter));
  if (!P.waitForFinished(120000)) {
    P.kill();
    P.waitForFinished();
    Fail(AState, QStringLiteral("%1 %2 did not end within two minutes").arg(AInterpreter, AFile));
  }
  const QStringList Out = QString::fromUtf8(P.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
  bool Ok = false;
  const double Ns = Out.size() == 2 ? Out[1].trimmed().toDouble(&Ok) : 0;
  if (P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0 || !Ok)
    Fail(AState, QStringLiteral("%1 %2 failed").arg(AInterpreter, AFile));
  AMs = Ns / 1e6;
  return Out[0];
}

void Same(benchmark::State &AState, const QString &ASide, const QString &AOurs, const QString &ATheirs) {
  if (AOurs != ATheirs)
    Fail(AState, QStringLiteral("%1 computes %2, the engine %3").arg(ASide, ATheirs, AOurs));
}

// A program run by the engine, python3 and, when it has one, lua5.4, in turns. With
// ASmall, every round also times the engine's call at ASmall (the median of 15 calls, a
// call being short), for the growth.
void Compare(benchmark::State &AState, const char *AName, const char *ARoutine, bool AWithLua, int ASmall = 0) {
  const int N = int(AState.range(0));
  const QString Python = Interpreter(AState, "python3");
  const QString Lua = AWithLua ? Interpreter(AState, "lua5.4") : QString();
  const QString Base = QString::fromLatin1(AName);
  auto E = Engine(AState, Base + QStringLiteral(".pas"));
  std::vector<double> OurMs, PyMs, LuaMs, SmallMs;
  for (auto _ : AState) {
    double Ms = 0;
    const QString R = Ours(AState, *E, ARoutine, N, Ms);
    OurMs.push_back(Ms);
    if (ASmall > 0) {
      std::vector<double> Calls;
      for (int J = 0; J < 15; ++J) {
        Ours(AState, *E, ARoutine, ASmall, Ms);
        Calls.push_back(Ms);
      }
      SmallMs.push_back(Median(Calls));
    }
    Same(AState, QStringLiteral("python3"), R, Peer(AState, Python, Base + QStringLiteral(".py"), N, Ms));
    PyMs.push_back(Ms);
    if (AWithLua) {
      Same(AState, QStringLiteral("lua5.4"), R, Peer(AState, Lua, Base + QStringLiteral(".lua"), N, Ms));
      LuaMs.push_back(Ms);
    }
  }
  const double O = Median(OurMs), P = Median(PyMs);
  AState.counters["engine_ms"] = O;
  AState.counters["python_ms"] = P;
  AState.counters[Base.toStdString() + "_vs_python"] = O / P;
  std::printf("%s(%d): engine %.2f ms, python3 %.2f ms (%.2fx)", AName, N, O, P, O / P);
  if (AWithLua) {
    const double L = Median(LuaMs);
    AState.counters["lua_ms"] = L;
    AState.counters[Base.toStdString() + "_vs_lua"] = O / L;
    std::printf(", lua5.4 %.2f ms (%.2fx)", L, O / L);
  }
  std::printf("\n");
  if (ASmall > 0) {
    const double S = Median(SmallMs), Growth = (O / N) / (S / ASmall);
    AState.counters["append_growth"] = Growth;
    std::printf("%s: %.4f us a step at %d, %.4f us at %d (growth %.2f)\n", AName, O * 1e3 / N, N, S * 1e3 / ASmall,
                ASmall, Growth);
  }
}

void BM_Fib(benchmark::State &AState) { Compare(AState, "fib", "Fib", true); }
void BM_Sum(benchmark::State &AState) { Compare(AState, "sum", "Sum", true); }

// The appends against python3, and the engine's own growth from 10,000 appends.
void BM_Append(benchmark::State &AState) { Compare(AState, "append", "Build", false, 10000); }

} // namespace

BENCHMARK(BM_Append)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fib)->Arg(25)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sum)->Arg(1000000)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();
