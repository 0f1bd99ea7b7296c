// The set-up's creation of both databases (MISAFIRA.FDB and DOSYA.FDB) in an empty data
// folder with the embedded engine: forced writes on throughout (the baseline) against
// off while the databases are built and on when they are done. Wall and process CPU
// time (the engine's threads included); the second run takes both in turns in every
// iteration and gives its ratios to the baseline's (its time is that of both).
#include "misafira/database/DatabaseSetup.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace {

double ProcessCpuSeconds() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return double(U.ru_utime.tv_sec + U.ru_stime.tv_sec) + double(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
}

struct TFigures {
  double Wall = 0, Cpu = 0;
};

// One creation of both databases in a fresh data folder; its wall and CPU seconds.
TFigures SetupOnce(benchmark::State &State, bool AForcedWritesThroughout) {
  DatabaseSetup::TSetupOptions O;
  O.PackPath = QStringLiteral(MISAFIRA_FB_PACK);
  O.ForcedWritesWhileBuilding = AForcedWritesThroughout;
  State.PauseTiming();
  QTemporaryDir Dir;
  State.ResumeTiming();
  const auto Start = std::chrono::steady_clock::now();
  const double Cpu = ProcessCpuSeconds();
  DatabaseSetup::SetupDataFolder(Dir.path() + QStringLiteral("/Database_FB"), O);
  const TFigures F{std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(),
                   ProcessCpuSeconds() - Cpu};
  State.PauseTiming();
  Dir.remove();
  State.ResumeTiming();
  return F;
}

// The baseline alone.
void BM_SetupForcedWritesOnThroughout(benchmark::State &State) {
  for (auto _ : State)
    SetupOnce(State, true);
}

// Forced writes off while the databases are built, in turns with the baseline in every
// iteration: the ratios of the means.
void BM_SetupForcedWritesOffWhileBuilding(benchmark::State &State) {
  TFigures Taban, Is;
  for (auto _ : State) {
    const TFigures A = SetupOnce(State, true), B = SetupOnce(State, false);
    Taban.Wall += A.Wall;
    Taban.Cpu += A.Cpu;
    Is.Wall += B.Wall;
    Is.Cpu += B.Cpu;
  }
  State.counters["wall_vs_forced_writes_on"] = Is.Wall / Taban.Wall;
  State.counters["cpu_vs_forced_writes_on"] = Is.Cpu / Taban.Cpu;
}

BENCHMARK(BM_SetupForcedWritesOnThroughout)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(5);
BENCHMARK(BM_SetupForcedWritesOffWhileBuilding)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(5);

} // namespace
