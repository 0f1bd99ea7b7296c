// The SQL log switch as every query open, execution and new code asks for it, while
// "sqldebug.txt" is absent, in a program folder of 0 and of 300 files: the check the
// query components make (SqlLogActive) against the case-blind folder lookup it makes at
// most once a second (FindFileIgnoringCase, what every call did before).
#include "dklib/core/data/DkSQLLogU.h"
#include "platform/rtl/ProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A program folder with AFiles files and no switch file.
class TFolder {
public:
  explicit TFolder(int AFiles) {
    for (int I = 0; I < AFiles; ++I) {
      QFile F(FDir.filePath(QStringLiteral("dosya%1.txt").arg(I)));
      F.open(QIODevice::WriteOnly);
    }
    qputenv("MISAFIRA_HOME", FDir.path().toUtf8());
  }

private:
  QTemporaryDir FDir;
};

void BM_SwitchCheck(benchmark::State &State) {
  TFolder Folder(int(State.range(0)));
  for (auto _ : State)
    benchmark::DoNotOptimize(DkSQLLog::SqlLogActive());
}

void BM_FolderLookup(benchmark::State &State) {
  TFolder Folder(int(State.range(0)));
  for (auto _ : State)
    benchmark::DoNotOptimize(FindFileIgnoringCase(ProgramFolder(), QStringLiteral("sqldebug.txt")));
}

} // namespace

BENCHMARK(BM_FolderLookup)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchCheck)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);
