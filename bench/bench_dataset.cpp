// The dataset engine against the driver underneath: open and fetch 100,000 rows of
// 10 columns, memory per row, Locate on a non-key column, and a cached-update post
// of 1,000 edited rows, on an embedded Firebird database made for the run.
#include "bench/BenchTable.h"
#include "platform/db/ADQuery.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <malloc.h>

namespace {

// Sets the table size, the divisor of the raw bytes per row and the number in the text that
// BM_LocateNonKey looks for, so all three follow a change here.
constexpr int Rows = 100000;

// Owns the temporary folder and the database in it, so the file lasts as long as this object.
// RawBytesPerRow is filled by BM_DriverFetch and read by BM_QueryOpenFetch; it stays 0 when the
// former has not run.
struct TBenchDb {
  QTemporaryDir Dir;
  QString Path;
  double RawBytesPerRow = 0;
  TBenchDb() {
    // Path has to be set before CreateB10 and before any Connect, as both work from it.
    Path = Dir.path() + QStringLiteral("/bench.fdb");
    BenchTable::CreateB10(Path, Rows);
  }
  std::unique_ptr<TADConnection> Connect() const { return BenchTable::Connect(Path); }
};

// The static is built at the first call, so the table is made once per process. Each benchmark
// calls this before its timed loop, which keeps the making of the table out of the measured time.
TBenchDb &Db() {
  static TBenchDb D;
  return D;
}

const QString SelectAll = QStringLiteral("SELECT * FROM B10");

// The same fetch written directly on the driver: every value read with its typed getter.
void BM_DriverFetch(benchmark::State &State) {
  auto C = Db().Connect();
  qint64 Sink = 0;
  {
    // raw data size: 8 bytes a number or date, the UTF-8 bytes of a text
    auto S = C->DbConnection()->Prepare(SelectAll);
    S->Execute({});
    double Raw = 0;
    while (S->Fetch())
      for (int I = 0; I < S->Columns().size(); ++I)
        if (!S->IsNull(I))
          Raw += S->Columns()[I].DataType == ftWideString ? S->AsString(I).toUtf8().size() : 8;
    // A null adds nothing but its row still counts in the divisor. A row of three numbers, one
    // null and a 5-byte text adds 3 * 8 + 5 = 29 bytes.
    Db().RawBytesPerRow = Raw / Rows;
  }
  for (auto _ : State) {
    auto S = C->DbConnection()->Prepare(SelectAll);
    S->Execute({});
    const auto &Cols = S->Columns();
    int N = 0;
    while (S->Fetch()) {
      for (int I = 0; I < Cols.size(); ++I) {
        if (S->IsNull(I))
          continue;
        // The column type picks the getter, and each result goes into Sink so that the read has a
        // use. Dates and fractions are cut to whole numbers, since only the cost of reading
        // matters here, not the sum.
        switch (Cols[I].DataType) {
        case ftSmallint:
        case ftInteger:
        case ftLargeint:
          Sink += S->AsInt64(I);
          break;
        case ftDate:
        case ftTime:
        case ftDateTime:
          Sink += qint64(S->AsDateTime(I));
          break;
        case ftFloat:
        case ftBCD:
        case ftFMTBcd:
          Sink += qint64(S->AsDouble(I));
          break;
        // Every other type is read as text and adds its length.
        default: {
          QString V = S->AsString(I);
          Sink += V.size();
        }
        }
      }
      ++N;
    }
    benchmark::DoNotOptimize(Sink);
    State.counters["rows"] = N;
  }
  State.counters["raw_bytes_per_row"] = Db().RawBytesPerRow;
}
BENCHMARK(BM_DriverFetch)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same fetch on the Firebird object API itself: one message buffer per row,
// numbers and dates read in place, text decoded from UTF-8.
void BM_RawApiFetch(benchmark::State &State) {
  using namespace Firebird;
  // The returned connection is a temporary and is destroyed at the end of this statement; only the
  // effect of having connected is wanted.
  Db().Connect(); // the driver has set up the embedded engine's environment
  IMaster *Master = fb_get_master_interface();
  // With this wrapper a failing API call throws, which is why no status is checked after the calls
  // below.
  ThrowStatusWrapper St(Master->getStatus());
  IXpbBuilder *Dpb = Master->getUtilInterface()->getXpbBuilder(&St, IXpbBuilder::DPB, nullptr, 0);
  Dpb->insertString(&St, isc_dpb_user_name, "SYSDBA");
  Dpb->insertString(&St, isc_dpb_password, "masterkey");
  Dpb->insertString(&St, isc_dpb_lc_ctype, "UTF8");
  // Restricts the attachment to the embedded engine, so that no server process takes part in the
  // timing.
  Dpb->insertString(&St, isc_dpb_config, "Providers=Engine12");
  IProvider *Prov = Master->getDispatcher();
  const QByteArray Path = Db().Path.toUtf8();
  IAttachment *Att = Prov->attachDatabase(&St, Path.constData(), Dpb->getBufferLength(&St), Dpb->getBuffer(&St));
  qint64 Sink = 0;
  for (auto _ : State) {
    ITransaction *Tra = Att->startTransaction(&St, 0, nullptr);
    // The length 0 lets the engine take the statement up to its terminating null character. The
    // prefetch flag brings the column metadata along with the prepare, ready for
    // getOutputMetadata.
    IStatement *Stmt = Att->prepare(&St, Tra, 0, "SELECT * FROM B10", 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *Meta = Stmt->getOutputMetadata(&St);
    const unsigned N = Meta->getCount(&St);
    std::vector<unsigned> Types(N), Offsets(N), NullOffsets(N);
    for (unsigned I = 0; I < N; ++I) {
      // The lowest bit of a Firebird type code only says that the column is nullable. Clearing it
      // lets one case serve both forms: 497 becomes 496, which is SQL_LONG.
      Types[I] = Meta->getType(&St, I) & ~1u;
      Offsets[I] = Meta->getOffset(&St, I);
      NullOffsets[I] = Meta->getNullOffset(&St, I);
    }
    // Each fetchNext overwrites this one buffer, so a row's values must be used before the next
    // fetch.
    std::vector<unsigned char> Buf(Meta->getMessageLength(&St));
    IResultSet *Rs = Stmt->openCursor(&St, Tra, nullptr, nullptr, Meta, 0);
    // Hides the constant of the same name; inside the loop Rows is the number of rows fetched so
    // far.
    int Rows = 0;
    while (Rs->fetchNext(&St, Buf.data()) == IStatus::RESULT_OK) {
      for (unsigned I = 0; I < N; ++I) {
        // A nonzero indicator marks a null, whose value bytes must not be read.
        if (*reinterpret_cast<short *>(&Buf[NullOffsets[I]]))
          continue;
        const unsigned char *P = &Buf[Offsets[I]];
        switch (Types[I]) {
        case SQL_INT64: Sink += *reinterpret_cast<const qint64 *>(P); break;
        case SQL_LONG: Sink += *reinterpret_cast<const int *>(P); break;
        case SQL_DOUBLE: Sink += qint64(*reinterpret_cast<const double *>(P)); break;
        case SQL_TYPE_DATE: Sink += *reinterpret_cast<const int *>(P) - 15018; break;
        // The day number fills the first four bytes and the time of day the next four. Day 60000
        // with time 432000000 gives 44982 + 0.5, which the cast cuts to 44982.
        case SQL_TIMESTAMP: Sink += qint64(*reinterpret_cast<const int *>(P) - 15018 +
                                           *reinterpret_cast<const unsigned *>(P + 4) / 864000000.0);
          break;
        // The text has a two-byte length in front and no terminator, so the length must be passed
        // to fromUtf8.
        case SQL_VARYING: {
          QString V = QString::fromUtf8(reinterpret_cast<const char *>(P + 2), *reinterpret_cast<const short *>(P));
          Sink += V.size();
          break;
        }
        default: break;
        }
      }
      ++Rows;
    }
    // The cursor goes before its statement, and both before the transaction they ran in. A
    // successful close, free or commit also releases its interface, so no release may follow; the
    // metadata has no such call and is released by hand.
    Rs->close(&St);
    Meta->release();
    Stmt->free(&St);
    Tra->commit(&St);
    benchmark::DoNotOptimize(Sink);
    State.counters["rows"] = Rows;
  }
  Att->detach(&St);
  Prov->release();
  Dpb->dispose();
}
BENCHMARK(BM_RawApiFetch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QueryOpenFetch(benchmark::State &State) {
  auto C = Db().Connect();
  double PerRow = 0, Heap = 0, Arena = 0;
  for (auto _ : State) {
    // Taken before the query exists, so the heap figure includes the query object's own
    // allocations as well as its rows.
    struct mallinfo2 Before = mallinfo2();
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(SelectAll);
    Q.Open();
    struct mallinfo2 After = mallinfo2(); // huge-page blocks are mapped outside malloc
    benchmark::DoNotOptimize(Q.RecordCount());
    // One pointer per row is added to the record memory, and likewise to the arena figure below.
    PerRow = double(Q.RecordMemory()) / Q.RecordCount() + sizeof(void *);
    Arena = double(Q.ArenaMemory()) / Q.RecordCount() + sizeof(void *);
    // uordblks holds the bytes in use inside malloc's heap and hblkhd those in blocks it mapped
    // separately. Large blocks may go either way, so only the sum shows the growth.
    Heap = double(After.uordblks + After.hblkhd - Before.uordblks - Before.hblkhd) / Q.RecordCount();
    State.counters["rows"] = Q.RecordCount();
  }
  State.counters["record_bytes_per_row"] = PerRow;
  State.counters["heap_bytes_per_row"] = Heap;
  State.counters["held_bytes_per_row"] = Arena;
  // Without a run of BM_DriverFetch, for example under a filter, the raw size is still 0 and the
  // ratio is left out.
  if (Db().RawBytesPerRow > 0)
    State.counters["held_per_raw"] = Arena / Db().RawBytesPerRow;
}
BENCHMARK(BM_QueryOpenFetch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LocateNonKey(benchmark::State &State) {
  // Declared before the query so that it is destroyed after it; the query holds only a plain
  // pointer to the connection.
  auto C = Db().Connect();
  TADQuery Q;
  Q.SetConnection(C.get());
  Q.SQL()->SetText(SelectAll + QStringLiteral(" ORDER BY ID"));
  Q.Open();
  const QString Last = QStringLiteral("Misafir %1").arg(Rows); // the last row: a full scan
  const TLocateOptions Options = TLocateOptions(State.range(0));
  for (auto _ : State) {
    // Puts every round at the same starting row, wherever the last Locate left the cursor.
    Q.First();
    // With options set the text searched for is in lower case, "misafir 100000", so an exact
    // comparison with the stored capital would not find it.
    bool Found = Q.Locate(QStringLiteral("S1"), Options ? Last.toLower() : Last, Options);
    if (!Found)
      State.SkipWithError("not found");
  }
}
BENCHMARK(BM_LocateNonKey)->Arg(0)->Arg(loCaseInsensitive)->Unit(benchmark::kMillisecond);

void BM_CachedUpdatePost1000(benchmark::State &State) {
  auto C = Db().Connect();
  TADQuery Q;
  Q.SetConnection(C.get());
  Q.SetCachedUpdates(true);
  Q.SQL()->SetText(QStringLiteral("SELECT * FROM B10 WHERE ID <= 1000 ORDER BY ID"));
  Q.Open();
  int Round = 0;
  for (auto _ : State) {
    // Gives each round its own text, R1, then R2, so every edit really changes the value left by
    // the round before.
    ++Round;
    Q.DisableControls();
    for (Q.First(); !Q.Eof(); Q.Next()) {
      Q.Edit();
      Q.FieldByName(QStringLiteral("S3"))->SetAsString(QStringLiteral("R%1").arg(Round));
      Q.Post();
    }
    Q.EnableControls();
    // Any result other than 0 counts as a failure and is reported with the query's last error
    // text.
    if (Q.ApplyUpdates(0) != 0)
      State.SkipWithError(Q.LastApplyError().toStdString().c_str());
    Q.CommitUpdates();
  }
  State.counters["rows"] = Q.RecordCount();
}
BENCHMARK(BM_CachedUpdatePost1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
