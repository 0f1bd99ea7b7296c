// Open and fetch of 10,000, 100,000 and 1,000,000 rows of 10 columns from an embedded
// Firebird database, side by side in one run: the client's object API reading every
// column (the baseline), the object API keeping its rows (each row copied, compacted, into
// an arena: the least a dataset that keeps its rows does), TADQuery, and TDkAdQuery (the library's query: translation,
// the SQL log switch, its handlers) on the same statement; and the memory a fetched
// dataset takes, measured as the process's resident memory growth per row (the engine's
// caches of the connection filled first) beside the record store's own figure, the
// rows' payload and the object API's own growth measured the same way.
//
// The database is made once in $MISAFIRA_BENCH_DATA (bench/ratios.sh sets it) and kept
// there for later runs; without it, in a temporary folder. MISAFIRA_BENCH_ITERATIONS
// sets the iterations of the timed benchmarks (default 3). Each of them opens its statement
// once, untimed, before its timed iterations, so that what is timed is an open as a list
// filtered again meets it (the program's library calls bound at their first call, the
// engine's caches of the statement and the record store's kept blocks there): a run of one
// iteration a process (bench/ratios.sh) compares later opens, not the process's first one.
// MISAFIRA_BENCH_FIRST_OPEN=1 times the first open instead. Each memory figure is measured
// in a fresh process of this program (memory that an earlier fetch of the process gave
// back would be taken again without growth), so one whole run gives valid figures for
// every size.
#include "bench/BenchTable.h"
#include "bench/RawFetch.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/ADQuery.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int MaxRows = 1000000;

int Iterations() {
  const char *E = std::getenv("MISAFIRA_BENCH_ITERATIONS");
  const int N = E ? std::atoi(E) : 0;
  return N > 0 ? N : 3;
}

QString Select(int ARows) { return QStringLiteral("SELECT FIRST %1 * FROM B10").arg(ARows); }

struct TBenchDb {
  std::unique_ptr<QTemporaryDir> Temp;
  QString Path;
  TBenchDb() {
    const QByteArray Data = qgetenv("MISAFIRA_BENCH_DATA");
    QString Folder;
    if (Data.isEmpty()) {
      Temp = std::make_unique<QTemporaryDir>();
      Folder = Temp->path();
    } else {
      Folder = QString::fromLocal8Bit(Data);
      QDir().mkpath(Folder);
    }
    Path = Folder + QStringLiteral("/fetch-1m.fdb");
    if (QFile::exists(Path)) {
      auto C = Connect();
      auto S = C->DbConnection()->Prepare(QStringLiteral("SELECT COUNT(*) FROM B10"));
      S->Execute({});
      if (S->Fetch() && S->AsInt64(0) == MaxRows)
        return;
      S.reset();
      C.reset();
      QFile::remove(Path);
    }
    const QString Making = Path + QStringLiteral(".new");
    QFile::remove(Making);
    BenchTable::CreateB10(Making, MaxRows);
    QFile::rename(Making, Path);
  }
  std::unique_ptr<TADConnection> Connect() const { return BenchTable::Connect(Path); }
};

TBenchDb &Db() {
  static TBenchDb D;
  return D;
}

// The object API on its own: one attachment, one message buffer, every column read
// (RawFetch.h).
struct TRawSession {
  Firebird::IMaster *Master = Firebird::fb_get_master_interface();
  Firebird::IStatus *Status = Master->getStatus();
  Firebird::ThrowStatusWrapper St{Status};
  Firebird::IProvider *Prov = Master->getDispatcher();
  Firebird::IAttachment *Att = nullptr;
  TRawSession() {
    using namespace Firebird;
    IXpbBuilder *Dpb = Master->getUtilInterface()->getXpbBuilder(&St, IXpbBuilder::DPB, nullptr, 0);
    Dpb->insertString(&St, isc_dpb_user_name, "SYSDBA");
    Dpb->insertString(&St, isc_dpb_password, "masterkey");
    Dpb->insertString(&St, isc_dpb_lc_ctype, "UTF8");
    Dpb->insertString(&St, isc_dpb_config, "Providers=Engine12");
    const QByteArray Path = Db().Path.toUtf8();
    Att = Prov->attachDatabase(&St, Path.constData(), Dpb->getBufferLength(&St), Dpb->getBuffer(&St));
    Dpb->dispose();
  }
  ~TRawSession() {
    Att->detach(&St);
    Prov->release();
    Status->dispose();
  }
};

[[gnu::noinline]] qint64 RawOpenFetch(TRawSession &R, const QByteArray &ASql) {
  return BenchRaw::OpenFetch(R.Att, R.St, ASql.constData());
}

// The arena is made and freed inside, as a dataset's store is by its open and close.
[[gnu::noinline]] qint64 RawKeptOpenFetch(TRawSession &R, const QByteArray &ASql) {
  BenchRaw::TArena Arena;
  const qint64 Rows = BenchRaw::OpenFetch(R.Att, R.St, ASql.constData(), &Arena);
  benchmark::DoNotOptimize(Arena.Rows.data());
  return qint64(Arena.Rows.size()) == Rows ? Rows : -1;
}

template <typename Q> [[gnu::noinline]] qint64 QueryOpenFetch(TADConnection *C, const QString &ASql) {
  Q Query;
  Query.SetConnection(C);
  Query.SQL()->SetText(ASql);
  Query.Open();
  const qint64 Rows = Query.RecordCount();
  Query.Close();
  return Rows;
}

// Whether the benchmarks open their statement once, untimed, before the timed iterations.
bool Warm() {
  static const bool W = qgetenv("MISAFIRA_BENCH_FIRST_OPEN") != "1";
  return W;
}

void BM_Raw(benchmark::State &State) {
  Db();
  TRawSession R;
  const QByteArray Sql = Select(int(State.range(0))).toUtf8();
  if (Warm())
    RawOpenFetch(R, Sql);
  for (auto _ : State)
    if (RawOpenFetch(R, Sql) != State.range(0))
      State.SkipWithError("wrong row count");
  State.counters["ns_per_row"] =
      benchmark::Counter(double(State.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RawKept(benchmark::State &State) {
  Db();
  TRawSession R;
  const QByteArray Sql = Select(int(State.range(0))).toUtf8();
  if (Warm())
    RawKeptOpenFetch(R, Sql);
  for (auto _ : State)
    if (RawKeptOpenFetch(R, Sql) != State.range(0))
      State.SkipWithError("wrong row count");
  State.counters["ns_per_row"] =
      benchmark::Counter(double(State.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Q> void BM_Query(benchmark::State &State) {
  auto C = Db().Connect();
  const QString Sql = Select(int(State.range(0)));
  if (Warm())
    QueryOpenFetch<Q>(C.get(), Sql);
  for (auto _ : State)
    if (QueryOpenFetch<Q>(C.get(), Sql) != State.range(0))
      State.SkipWithError("wrong row count");
  State.counters["ns_per_row"] =
      benchmark::Counter(double(State.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ADQuery(benchmark::State &State) { BM_Query<TADQuery>(State); }
void BM_DkAdQuery(benchmark::State &State) { BM_Query<TDkAdQuery>(State); }

BENCHMARK(BM_Raw)->Arg(10000)->Arg(100000)->Arg(MaxRows)->Unit(benchmark::kMillisecond)->Iterations(Iterations());
BENCHMARK(BM_RawKept)->Arg(10000)->Arg(100000)->Arg(MaxRows)->Unit(benchmark::kMillisecond)->Iterations(Iterations());
BENCHMARK(BM_ADQuery)->Arg(10000)->Arg(100000)->Arg(MaxRows)->Unit(benchmark::kMillisecond)->Iterations(Iterations());
BENCHMARK(BM_DkAdQuery)->Arg(10000)->Arg(100000)->Arg(MaxRows)->Unit(benchmark::kMillisecond)->Iterations(Iterations());

// Resident pages of the process, in bytes.
double ResidentBytes() {
  std::ifstream F("/proc/self/statm");
  long Size = 0, Resident = 0;
  F >> Size >> Resident;
  return double(Resident) * double(sysconf(_SC_PAGESIZE));
}

// The growth of the process's resident memory while AFetch runs, in bytes (freed heap
// pages given back first, so that the fetch cannot take them again without growth).
template <typename F> double ResidentGrowth(F &&AFetch) {
  malloc_trim(0);
  const double Before = ResidentBytes();
  AFetch();
  return ResidentBytes() - Before;
}

// One size's memory figures, measured in this process: the dataset's resident growth per
// row, the object API's, the record store's own figure and the payload, in bytes a row.
struct TBellek {
  double Payload = 0, Resident = 0, Raw = 0, Store = 0;
};

TBellek BellekOlc(int Rows) {
  const QString Sql = Select(Rows);
  auto C = Db().Connect();
  // The engine's caches of the connection filled first, so that what grows after is the
  // dataset's: the attachment's page cache (the embedded engine keeps one for each
  // attachment, up to 2 MB) by the same statement on the driver, the table's metadata
  // and the key lookup by a one-row query.
  {
    auto S = C->DbConnection()->Prepare(Sql);
    S->Execute({});
    while (S->Fetch()) {
    }
    QueryOpenFetch<TADQuery>(C.get(), Select(1));
  }
  TBellek B;
  TADQuery Q;
  Q.SetConnection(C.get());
  Q.SQL()->SetText(Sql);
  B.Resident = ResidentGrowth([&] { Q.Open(); }) / Rows;
  // the payload: 8 bytes a number or date, the UTF-8 bytes of a text
  for (Q.First(); !Q.Eof(); Q.Next())
    for (int I = 0; I < Q.FieldCount(); ++I) {
      TField *F = Q.Fields()[I];
      if (!F->IsNull())
        B.Payload += F->Storage() == TFieldStorage::Text ? double(F->AsString().toUtf8().size()) : 8.0;
    }
  B.Payload /= Rows;
  B.Store = double(Q.ArenaMemory()) / Rows + sizeof(void *);
  Q.Close();
  // The object API measured the same way, on an attachment of its own (its statement
  // prepared once before): what grows is the engine's page cache, which the dataset's
  // figure leaves out.
  TRawSession R;
  RawOpenFetch(R, Select(1).toUtf8());
  const QByteArray RawSql = Sql.toUtf8();
  B.Raw = ResidentGrowth([&] { RawOpenFetch(R, RawSql); }) / Rows;
  return B;
}

// The child's line with its figures.
constexpr const char *BellekCocugu = "MISAFIRA_BENCH_BELLEK_COCUGU";
constexpr const char *BellekSatiri = "bellek:";

// Memory that an earlier fetch of the process gave back would be taken again without
// growth: each size is measured in a fresh process of this program (the child runs only
// this benchmark of this size and prints its figures), started for every iteration.
void BM_Memory(benchmark::State &State) {
  const int Rows = int(State.range(0));
  if (qEnvironmentVariableIsSet(BellekCocugu)) {
    for (auto _ : State) {
      const TBellek B = BellekOlc(Rows);
      std::printf("%s %.17g %.17g %.17g %.17g\n", BellekSatiri, B.Payload, B.Resident, B.Raw, B.Store);
      std::fflush(stdout);
    }
    return;
  }
  Db();
  for (auto _ : State) {
    QProcess P;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.insert(QString::fromLatin1(BellekCocugu), QStringLiteral("1"));
    P.setProcessEnvironment(E);
    P.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    P.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--benchmark_filter=^BM_Memory/%1/").arg(Rows)});
    TBellek B;
    bool Var = false;
    if (P.waitForFinished(600000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0)
      for (const QByteArray &L : P.readAllStandardOutput().split('\n'))
        if (L.startsWith(BellekSatiri)) {
          const QList<QByteArray> D = L.mid(int(std::strlen(BellekSatiri))).simplified().split(' ');
          if (D.size() == 4) {
            B = {D[0].toDouble(), D[1].toDouble(), D[2].toDouble(), D[3].toDouble()};
            Var = B.Payload > 0 && B.Resident > 0 && B.Raw > 0;
          }
        }
    if (!Var) {
      State.SkipWithError("the child process measuring this size gave no valid figures");
      return;
    }
    State.counters["payload_bytes_per_row"] = B.Payload;
    State.counters["resident_bytes_per_row"] = B.Resident;
    State.counters["raw_resident_bytes_per_row"] = B.Raw;
    State.counters["store_bytes_per_row"] = B.Store;
    State.counters["resident_per_payload"] = B.Resident / B.Payload;
    State.counters["store_per_payload"] = B.Store / B.Payload;
  }
}
BENCHMARK(BM_Memory)->Arg(10000)->Arg(100000)->Arg(MaxRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
