// Start-up: from the start of the Misafira process to its login dialog on the screen,
// against the start of a process that shows an empty Qt main window with an MDI area
// (bench_bos_mdi_pencere), and against the same empty window loading exactly the shared
// libraries that Misafira loads until its login dialog (its dynamic loader's list,
// preloaded): the floor that the libraries leave. All run on the offscreen platform and
// end as soon as their window shows; every round starts each once, in turn, so that a
// change of the machine's load falls on all alike. Counters: the mean milliseconds of
// each, Misafira's ratio to the empty window (goal: at most 1.5) and to the floor, the
// floor's ratio to the empty window, and the number of libraries. A program that does not
// end normally, or not within a minute, fails the round and the benchmark.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int SureSiniriMs = 60000;

// Waits for the child at most AMs milliseconds; false when it is still running.
bool Bekle(pid_t APid, int AMs, int &AStatus) {
  const int Fd = static_cast<int>(::syscall(SYS_pidfd_open, APid, 0));
  if (Fd >= 0) {
    pollfd P{Fd, POLLIN, 0};
    const int R = ::poll(&P, 1, AMs);
    ::close(Fd);
    if (R == 0)
      return false;
  }
  return ::waitpid(APid, &AStatus, 0) == APid;
}

// Runs the program to its end; the wall time in milliseconds, -1 when it failed or
// did not end in time (it is then killed).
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
  if (!Bekle(Pid, SureSiniriMs, Status)) {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, &Status, 0);
    return -1;
  }
  const auto T1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
    return -1;
  return std::chrono::duration<double, std::milli>(T1 - T0).count();
}

// The shared libraries the program's dynamic loader loads with it (without the loader
// itself and the kernel's virtual one).
QStringList Kutuphaneler(const QString &AProgram) {
  QProcess P;
  QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
  E.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
  P.setProcessEnvironment(E);
  P.start(AProgram, {});
  if (!P.waitForFinished(SureSiniriMs) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
    return {};
  QStringList L;
  static const QRegularExpression Satir(QStringLiteral("=>\\s+(\\S+)\\s+\\("));
  for (const QString &S : QString::fromLocal8Bit(P.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch M = Satir.match(S);
    if (M.hasMatch())
      L << M.captured(1);
  }
  return L;
}

void BM_MisafiraGirisEkrani(benchmark::State &State) {
  QTemporaryDir Home;
  const QStringList Ortak{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
  const QStringList Misafira = Ortak + QStringList{QStringLiteral("MISAFIRA_HOME=") + Home.path(),
                                                   QStringLiteral("XDG_RUNTIME_DIR=") + Home.path(),
                                                   QStringLiteral("MISAFIRA_GIRISTE_CIK=1")};
  QDir().mkpath(Home.path());
  const QStringList Libs = Kutuphaneler(QStringLiteral(MISAFIRA_EXE));
  if (Libs.isEmpty()) {
    State.SkipWithError("the libraries of Misafira could not be listed");
    return;
  }
  const QStringList Taban = Ortak + QStringList{QStringLiteral("LD_PRELOAD=") + Libs.join(QLatin1Char(':'))};
  double Bos = 0, Alt = 0, Bizim = 0;
  int N = 0;
  for (auto _ : State) {
    const double A = Sure(QStringLiteral(BENCH_BOS_MDI_PENCERE), Ortak);
    const double B = Sure(QStringLiteral(MISAFIRA_EXE), Misafira);
    const double C = Sure(QStringLiteral(BENCH_BOS_MDI_PENCERE), Taban);
    if (A < 0 || B < 0 || C < 0) {
      State.SkipWithError("a program did not end normally within a minute");
      return;
    }
    Bos += A;
    Bizim += B;
    Alt += C;
    ++N;
  }
  State.counters["bos_mdi_ms"] = Bos / N;
  State.counters["taban_ms"] = Alt / N;
  State.counters["misafira_ms"] = Bizim / N;
  State.counters["oran"] = Bizim / Bos;
  State.counters["oran_tabana"] = Bizim / Alt;
  State.counters["taban_orani"] = Alt / Bos;
  State.counters["kutuphane"] = Libs.size();
}
BENCHMARK(BM_MisafiraGirisEkrani)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
