// The set-up's creation of both databases (MISAFIRA.FDB and DOSYA.FDB) in an empty data
// folder with the embedded engine: forced writes on throughout (the baseline) against
// off while the databases are built and on when they are done. Wall and process CPU
// time (the engine's threads included); the second run also gives its ratios to the
// baseline's.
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
TFigures gBaseline;

void SetupBothDatabases(benchmark::State &State, bool AForcedWritesThroughout) {
  DatabaseSetup::TSetupOptions O;
  O.PackPath = QStringLiteral(MISAFIRA_FB_PACK);
  O.ForcedWritesWhileBuilding = AForcedWritesThroughout;
  TFigures Sum;
  for (auto _ : State) {
    State.PauseTiming();
    QTemporaryDir Dir;
    State.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    const double Cpu = ProcessCpuSeconds();
    DatabaseSetup::SetupDataFolder(Dir.path() + QStringLiteral("/Database_FB"), O);
    Sum.Cpu += ProcessCpuSeconds() - Cpu;
    Sum.Wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    State.PauseTiming();
    Dir.remove();
    State.ResumeTiming();
  }
  const TFigures Mean{Sum.Wall / double(State.iterations()), Sum.Cpu / double(State.iterations())};
  if (AForcedWritesThroughout)
    gBaseline = Mean;
  else if (gBaseline.Wall > 0) {
    State.counters["wall_vs_forced_writes_on"] = Mean.Wall / gBaseline.Wall;
    State.counters["cpu_vs_forced_writes_on"] = Mean.Cpu / gBaseline.Cpu;
  }
}

void BM_SetupForcedWritesOnThroughout(benchmark::State &State) { SetupBothDatabases(State, true); }
void BM_SetupForcedWritesOffWhileBuilding(benchmark::State &State) { SetupBothDatabases(State, false); }

// The baseline is registered (and so runs) first.
BENCHMARK(BM_SetupForcedWritesOnThroughout)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(5);
BENCHMARK(BM_SetupForcedWritesOffWhileBuilding)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(5);

} // namespace
