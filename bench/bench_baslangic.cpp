// Start-up: from the start of the Misafira process to its login dialog on the screen,
// against the start of a process that shows an empty Qt main window with an MDI area
// (bench_bos_mdi_pencere), in turns (20 rounds), so that a change of the machine's load
// falls on all alike. Two screens:
//
// - BM_MisafiraGirisEkrani, the offscreen platform: each program ends as soon as its window
//   shows, measured to its end; beside them the same empty window loading exactly the
//   shared libraries that Misafira loads until its login dialog (its dynamic loader's list,
//   preloaded): the floor that the libraries leave. Counters: the mean milliseconds of each,
//   Misafira's ratio to the empty window (`oran`, of the means; `oran_ortanca`, of the
//   medians) and to the floor, the floor's ratio to the empty window, and the number of
//   libraries.
// - BM_MisafiraGirisEkraniX, the X platform on a virtual X server of the benchmark's own
//   (Xvfb), measured from outside as a clerk's screen sees it: from the fork to the moment
//   the X server maps the login dialog (the window titled "Kullanıcı Girişi"), against the
//   fork to the mapping of the empty window (titled "Boş MDI penceresi"), then the resident
//   memory of each process at that moment (`misafira_mb`, `bos_mdi_mb`, the largest of the
//   rounds); each program is ended once measured. Counters: the mean milliseconds, `oran`,
//   `oran_ortanca` and the memory.
//
// A program that does not end normally, or not within a minute, or whose window never
// maps, fails the round and the benchmark (no ratio is printed).
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include "testing/VirtualXServer.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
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

// The process environment with the values of AEnv ("NAME=value") in place of its own.
struct TOrtam {
  std::vector<QByteArray> Env;
  std::vector<char *> EnvP;
  explicit TOrtam(const QStringList &AEnv) {
    QList<QByteArray> Ek;
    for (const QString &S : AEnv)
      Ek << S.toLocal8Bit();
    for (char **E = environ; *E; ++E) {
      const QByteArray V(*E);
      const QByteArray Ad = V.left(V.indexOf('=') + 1);
      if (std::none_of(Ek.cbegin(), Ek.cend(), [&](const QByteArray &B) { return B.startsWith(Ad); }))
        Env.push_back(V);
    }
    for (const QByteArray &B : Ek)
      Env.push_back(B);
    for (QByteArray &B : Env)
      EnvP.push_back(B.data());
    EnvP.push_back(nullptr);
  }
};

// Starts the program; 0 when it could not be started.
pid_t Baslat(const QString &AProgram, const QStringList &AEnv) {
  TOrtam O(AEnv);
  QByteArray Prog = AProgram.toLocal8Bit();
  char *Argv[] = {Prog.data(), nullptr};
  pid_t Pid = 0;
  if (posix_spawn(&Pid, Prog.constData(), nullptr, nullptr, Argv, O.EnvP.data()) != 0)
    return 0;
  return Pid;
}

// Runs the program to its end; the wall time in milliseconds, -1 when it failed or
// did not end in time (it is then killed).
double Sure(const QString &AProgram, const QStringList &AEnv) {
  const auto T0 = std::chrono::steady_clock::now();
  const pid_t Pid = Baslat(AProgram, AEnv);
  if (!Pid)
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

// The median of the rounds.
double Ortanca(std::vector<double> A) {
  std::sort(A.begin(), A.end());
  return A.size() % 2 ? A[A.size() / 2] : (A[A.size() / 2 - 1] + A[A.size() / 2]) / 2;
}

// The resident memory of the process, in MiB (-1 when it cannot be read).
double YerlesikMb(pid_t APid) {
  std::ifstream F("/proc/" + std::to_string(APid) + "/status");
  std::string Satir;
  while (std::getline(F, Satir))
    if (Satir.rfind("VmRSS:", 0) == 0)
      return std::stod(Satir.substr(6)) / 1024.0;
  return -1;
}

// The benchmark's own connection to the virtual X server: it sees every window that the
// server maps on the screen's root (no window manager reparents them there).
class TXIzleyici {
public:
  explicit TXIzleyici(const QString &AEkran) {
    int Ekran = 0;
    FBag = xcb_connect(AEkran.toLocal8Bit().constData(), &Ekran);
    if (xcb_connection_has_error(FBag))
      return;
    xcb_screen_iterator_t It = xcb_setup_roots_iterator(xcb_get_setup(FBag));
    for (int I = 0; I < Ekran && It.rem; ++I)
      xcb_screen_next(&It);
    if (!It.rem)
      return;
    FKok = It.data->root;
    const uint32_t Maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FBag, FKok, XCB_CW_EVENT_MASK, &Maske);
    FAd = Atom("_NET_WM_NAME");
    FUtf8 = Atom("UTF8_STRING");
    xcb_flush(FBag);
    FHazir = FAd && FUtf8;
  }
  ~TXIzleyici() {
    if (FBag)
      xcb_disconnect(FBag);
  }
  TXIzleyici(const TXIzleyici &) = delete;
  TXIzleyici &operator=(const TXIzleyici &) = delete;
  bool Hazir() const { return FHazir; }

  // Drops what came before (the last program's windows).
  void Bosalt() {
    while (xcb_generic_event_t *E = xcb_poll_for_event(FBag))
      std::free(E);
  }

  // Waits until a window whose title contains ABaslik is mapped, the process APid ends or
  // the time limit passes; whether it was mapped.
  bool HaritalanmayiBekle(pid_t APid, const QString &ABaslik) {
    const auto Son = std::chrono::steady_clock::now() + std::chrono::milliseconds(SureSiniriMs);
    pollfd P{xcb_get_file_descriptor(FBag), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t *E = xcb_poll_for_event(FBag)) {
        const bool Harita = (E->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t W = Harita ? reinterpret_cast<xcb_map_notify_event_t *>(E)->window : 0;
        std::free(E);
        if (Harita && Baslik(W).contains(ABaslik))
          return true;
      }
      if (xcb_connection_has_error(FBag))
        return false;
      int Durum = 0;
      if (::waitpid(APid, &Durum, WNOHANG) == APid)
        return false;
      const auto Kalan = std::chrono::duration_cast<std::chrono::milliseconds>(Son - std::chrono::steady_clock::now());
      if (Kalan.count() <= 0)
        return false;
      // the process's end is looked at every 100 ms
      ::poll(&P, 1, int(std::min<long long>(Kalan.count(), 100)));
    }
  }

private:
  xcb_atom_t Atom(const char *AAd) {
    xcb_intern_atom_reply_t *R =
        xcb_intern_atom_reply(FBag, xcb_intern_atom(FBag, 0, uint16_t(std::strlen(AAd)), AAd), nullptr);
    const xcb_atom_t A = R ? R->atom : 0;
    std::free(R);
    return A;
  }
  QString Baslik(xcb_window_t AW) {
    xcb_get_property_reply_t *R =
        xcb_get_property_reply(FBag, xcb_get_property(FBag, 0, AW, FAd, FUtf8, 0, 256), nullptr);
    QString S;
    if (R)
      S = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(R)), xcb_get_property_value_length(R));
    std::free(R);
    return S;
  }
  xcb_connection_t *FBag = nullptr;
  xcb_window_t FKok = 0;
  xcb_atom_t FAd = 0, FUtf8 = 0;
  bool FHazir = false;
};

// The program started and watched until its window titled ABaslik is mapped: the
// milliseconds from the fork and its resident memory then; none when it ended or did not
// map in time. The program is ended in every case.
struct TXOlcum {
  double Ms = 0, Mb = 0;
};
std::optional<TXOlcum> XSure(TXIzleyici &AX, const QString &AProgram, const QStringList &AEnv,
                            const QString &ABaslik) {
  AX.Bosalt();
  const auto T0 = std::chrono::steady_clock::now();
  const pid_t Pid = Baslat(AProgram, AEnv);
  if (!Pid)
    return std::nullopt;
  std::optional<TXOlcum> O;
  if (AX.HaritalanmayiBekle(Pid, ABaslik)) {
    const auto T1 = std::chrono::steady_clock::now();
    O = TXOlcum{std::chrono::duration<double, std::milli>(T1 - T0).count(), YerlesikMb(Pid)};
  }
  ::kill(Pid, SIGKILL);
  int Status = 0;
  ::waitpid(Pid, &Status, 0);
  if (O && O->Mb < 0)
    return std::nullopt;
  return O;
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
  std::vector<double> BosT, BizimT;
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
    BosT.push_back(A);
    BizimT.push_back(B);
    Alt += C;
    ++N;
  }
  State.counters["bos_mdi_ms"] = Bos / N;
  State.counters["taban_ms"] = Alt / N;
  State.counters["misafira_ms"] = Bizim / N;
  State.counters["oran"] = Bizim / Bos;
  State.counters["oran_ortanca"] = Ortanca(BizimT) / Ortanca(BosT);
  State.counters["oran_tabana"] = Bizim / Alt;
  State.counters["taban_orani"] = Alt / Bos;
  State.counters["kutuphane"] = Libs.size();
}
BENCHMARK(BM_MisafiraGirisEkrani)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MisafiraGirisEkraniX(benchmark::State &State) {
  Testing::TVirtualXServer X;
  QString Error;
  if (X.Start(Error).isEmpty()) {
    State.SkipWithError(("no virtual X server: " + (Error.isEmpty() ? QStringLiteral("Xvfb is missing") : Error))
                            .toStdString()
                            .c_str());
    return;
  }
  TXIzleyici Izleyici(X.Display());
  if (!Izleyici.Hazir()) {
    State.SkipWithError("the virtual X server could not be watched");
    return;
  }
  QTemporaryDir Home;
  const QStringList Ortak{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + X.Display(),
                          QStringLiteral("XDG_RUNTIME_DIR=") + Home.path()};
  const QStringList Misafira = Ortak + QStringList{QStringLiteral("MISAFIRA_HOME=") + Home.path()};
  // The empty window stays on the screen until it is ended.
  const QStringList Bos = Ortak + QStringList{QStringLiteral("BOS_MDI_ACIK_KAL=1")};
  double BosMs = 0, BizimMs = 0, BosMb = 0, BizimMb = 0;
  std::vector<double> BosT, BizimT;
  int N = 0;
  for (auto _ : State) {
    const auto A = XSure(Izleyici, QStringLiteral(BENCH_BOS_MDI_PENCERE), Bos, QStringLiteral("Boş MDI penceresi"));
    const auto B = XSure(Izleyici, QStringLiteral(MISAFIRA_EXE), Misafira, QStringLiteral("Kullanıcı Girişi"));
    if (!A || !B) {
      State.SkipWithError("a program's window was not mapped within a minute");
      return;
    }
    BosMs += A->Ms;
    BizimMs += B->Ms;
    BosT.push_back(A->Ms);
    BizimT.push_back(B->Ms);
    BosMb = std::max(BosMb, A->Mb);
    BizimMb = std::max(BizimMb, B->Mb);
    ++N;
  }
  State.counters["bos_mdi_ms"] = BosMs / N;
  State.counters["misafira_ms"] = BizimMs / N;
  State.counters["oran"] = BizimMs / BosMs;
  State.counters["oran_ortanca"] = Ortanca(BizimT) / Ortanca(BosT);
  State.counters["bos_mdi_mb"] = BosMb;
  State.counters["misafira_mb"] = BizimMb;
}
BENCHMARK(BM_MisafiraGirisEkraniX)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
