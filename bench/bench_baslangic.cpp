// Start-up: from the start of the Misafira process to its login dialog on the screen,
// against the start of a process that shows an empty Qt main window with an MDI area
// (bench_bos_mdi_pencere). Both run on the offscreen platform and end as soon as their
// window shows; every round starts each once, in turn, so that a change of the
// machine's load falls on both alike. Counters: the mean milliseconds of each and their
// ratio (goal: at most 1.5).
#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// Runs the program to its end; the wall time in milliseconds, -1 when it failed.
double Sure(const QString &AProgram, const QStringList &AEnv) {
  std::vector<QByteArray> Env;
  for (char **E = environ; *E; ++E)
    Env.emplace_back(*E);
  for (const QString &S : AEnv)
    Env.push_back(S.toLocal8Bit());
  std::vector<char *> EnvP;
  for (QByteArray &B : Env)
    EnvP.push_back(B.data());
  EnvP.push_back(nullptr);
  QByteArray Prog = AProgram.toLocal8Bit();
  char *Argv[] = {Prog.data(), nullptr};
  const auto T0 = std::chrono::steady_clock::now();
  pid_t Pid = 0;
  if (posix_spawn(&Pid, Prog.constData(), nullptr, nullptr, Argv, EnvP.data()) != 0)
    return -1;
  int Status = 0;
  waitpid(Pid, &Status, 0);
  const auto T1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
    return -1;
  return std::chrono::duration<double, std::milli>(T1 - T0).count();
}

void BM_MisafiraGirisEkrani(benchmark::State &State) {
  QTemporaryDir Home;
  const QStringList Ortak{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
  const QStringList Misafira = Ortak + QStringList{QStringLiteral("MISAFIRA_HOME=") + Home.path(),
                                                   QStringLiteral("XDG_RUNTIME_DIR=") + Home.path(),
                                                   QStringLiteral("MISAFIRA_GIRISTE_CIK=1")};
  QDir().mkpath(Home.path());
  double Taban = 0, Bizim = 0;
  int N = 0;
  for (auto _ : State) {
    const double A = Sure(QStringLiteral(BENCH_BOS_MDI_PENCERE), Ortak);
    const double B = Sure(QStringLiteral(MISAFIRA_EXE), Misafira);
    if (A < 0 || B < 0) {
      State.SkipWithError("a program did not end normally");
      return;
    }
    Taban += A;
    Bizim += B;
    ++N;
  }
  State.counters["bos_mdi_ms"] = Taban / N;
  State.counters["misafira_ms"] = Bizim / N;
  State.counters["oran"] = Bizim / Taban;
}
BENCHMARK(BM_MisafiraGirisEkrani)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
