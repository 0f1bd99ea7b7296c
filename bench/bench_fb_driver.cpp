// Fetching 100,000 rows of 10 columns from an embedded Firebird database: through
// the driver layer (with and without reading the values) and through the client's
// object API directly, as the baseline for the dataset engine.
#include "bench/RawFetch.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace DbDriver;

namespace {

// The fill loop, the row check and the items-per-second figures all use this number.
constexpr int RowCount = 100000;

// Keeps the folder and the filled database together for the whole run. The constructor creates the
// file first, then connects to it and fills it, so Path must be set before anything else.
struct TBenchDb {
  QTemporaryDir Dir;
  QString Path;
  TBenchDb() {
    Path = Dir.path() + QStringLiteral("/bench.fdb");
    CreateFirebirdDatabase(Path, QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    auto C = Connect();
    // The statement object lives only for one call, so it is gone before the next statement is
    // prepared.
    auto Run = [&](const QString &S) {
      auto St = C->Prepare(S);
      St->Execute({});
    };
    Run(QStringLiteral("CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY, I INTEGER, S SMALLINT, "
                       "N NUMERIC(15,2), D DOUBLE PRECISION, AD VARCHAR(30), ACIKLAMA VARCHAR(60), "
                       "KOD CHAR(10), TARIH DATE, ZAMAN TIMESTAMP)"));
    Run(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
        "INSERT INTO T VALUES (:I, :I * 3, MOD(:I, 1000), :I / 7.0, :I * 1.5, 'Müşteri ' || :I, "
        "'Açıklama satırı numarası ' || :I, 'K' || MOD(:I, 100), DATEADD(MOD(:I, 3650) DAY TO DATE '2015-01-01'), "
        "DATEADD(:I SECOND TO TIMESTAMP '2020-01-01 00:00:00')); I = I + 1; END END")
            .arg(RowCount));
  }
  // Opens a new connection at each call and hands its ownership to the caller, so no benchmark
  // shares one with another.
  std::unique_ptr<IDbConnection> Connect() const {
    auto C = CreateDbConnection(QStringLiteral("IB"));
    TDbConnectParams P;
    P.Database = Path;
    P.UserName = QStringLiteral("SYSDBA");
    C->Open(P);
    return C;
  }
};

// Built at the first call and shared afterwards, so the benchmarks all read the same rows.
TBenchDb &Db() {
  static TBenchDb D;
  return D;
}

// The column order is part of the contract: BM_DriverFetchTyped picks its getters by position. The
// text is plain ASCII, which lets the driver benchmarks wrap it in QLatin1String and the object
// API take it as it is.
const char *const Query = "SELECT ID, I, S, N, D, AD, ACIKLAMA, KOD, TARIH, ZAMAN FROM T";

// Reads every column through the general Value getter; set against BM_DriverFetchOnly, the
// difference is the cost of reading the values.
void BM_DriverFetchValues(benchmark::State &State) {
  auto C = Db().Connect();
  // Prepare and execute are inside the loop, so their time is part of each iteration along with
  // the fetch.
  for (auto _ : State) {
    auto S = C->Prepare(QLatin1String(Query));
    S->Execute({});
    qint64 Rows = 0;
    while (S->Fetch()) {
      for (int I = 0; I < 10; ++I)
        benchmark::DoNotOptimize(S->Value(I));
      ++Rows;
    }
    if (Rows != RowCount)
      State.SkipWithError("wrong row count");
  }
  State.SetItemsProcessed(State.iterations() * RowCount);
}
BENCHMARK(BM_DriverFetchValues)->Unit(benchmark::kMillisecond);

// The typed getters the dataset's fields use: numbers, text, TDateTime.
void BM_DriverFetchTyped(benchmark::State &State) {
  auto C = Db().Connect();
  for (auto _ : State) {
    auto S = C->Prepare(QLatin1String(Query));
    S->Execute({});
    while (S->Fetch()) {
      // Positions 0 to 2 are the whole numbers, 3 and 4 the fractional ones, 5 to 7 the texts, 8
      // and 9 the date and the timestamp. A change to the column list in Query must be carried
      // over to these ranges.
      for (int I = 0; I < 3; ++I)
        benchmark::DoNotOptimize(S->AsInt64(I));
      for (int I = 3; I < 5; ++I)
        benchmark::DoNotOptimize(S->AsDouble(I));
      for (int I = 5; I < 8; ++I)
        benchmark::DoNotOptimize(S->AsString(I));
      for (int I = 8; I < 10; ++I)
        benchmark::DoNotOptimize(S->AsDateTime(I));
    }
  }
  State.SetItemsProcessed(State.iterations() * RowCount);
}
BENCHMARK(BM_DriverFetchTyped)->Unit(benchmark::kMillisecond);

// The lower bound for the driver: rows are fetched and counted but no getter is called.
void BM_DriverFetchOnly(benchmark::State &State) {
  auto C = Db().Connect();
  for (auto _ : State) {
    auto S = C->Prepare(QLatin1String(Query));
    S->Execute({});
    qint64 Rows = 0;
    while (S->Fetch())
      ++Rows;
    benchmark::DoNotOptimize(Rows);
  }
  State.SetItemsProcessed(State.iterations() * RowCount);
}
BENCHMARK(BM_DriverFetchOnly)->Unit(benchmark::kMillisecond);

// The same fetch written directly on the object API: one output buffer, every column
// read (RawFetch.h).
void BM_RawObjectApiFetch(benchmark::State &State) {
  using namespace Firebird;
  IMaster *M = fb_get_master_interface();
  // Kept in a variable of its own because the wrapper does not dispose of it; that is done at the
  // very end, after the last call that goes through St.
  IStatus *Status = M->getStatus();
  ThrowStatusWrapper St(Status);
  IProvider *Prov = M->getDispatcher();
  IXpbBuilder *Dpb = M->getUtilInterface()->getXpbBuilder(&St, IXpbBuilder::DPB, nullptr, 0);
  Dpb->insertString(&St, isc_dpb_user_name, "SYSDBA");
  Dpb->insertString(&St, isc_dpb_lc_ctype, "UTF8");
  Dpb->insertString(&St, isc_dpb_config, "Providers=Engine12");
  const QByteArray Path = Db().Path.toUtf8();
  IAttachment *Att = Prov->attachDatabase(&St, Path.constData(), Dpb->getBufferLength(&St),
                                          Dpb->getBuffer(&St));
  for (auto _ : State) {
    ITransaction *Tra = Att->startTransaction(&St, 0, nullptr);
    IStatement *Stmt = Att->prepare(&St, Tra, 0, Query, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *Out = Stmt->getOutputMetadata(&St);
    // The column layout is worked out once per statement and then used for every row; it also
    // gives the size of the buffer.
    const BenchRaw::TColumns Cols(Out, &St);
    std::vector<unsigned char> Buf(Cols.MessageLength);
    IResultSet *Rs = Stmt->openCursor(&St, Tra, nullptr, nullptr, Out, 0);
    qint64 Sum = 0;
    double FSum = 0;
    // The loop ends at the first result other than RESULT_OK, such as the end of the data; an
    // error throws through St instead.
    while (Rs->fetchNext(&St, Buf.data()) == IStatus::RESULT_OK)
      Cols.Read(Buf.data(), Sum, FSum);
    benchmark::DoNotOptimize(Sum);
    benchmark::DoNotOptimize(FSum);
    // Closing, freeing and committing also release their interfaces on success, so only the
    // metadata needs an explicit release.
    Rs->close(&St);
    Out->release();
    Stmt->free(&St);
    Tra->commit(&St);
  }
  // The attachment goes before the provider it came from, and the status last, since detach still
  // reports through it.
  Att->detach(&St);
  Dpb->dispose();
  Prov->release();
  Status->dispose();
  State.SetItemsProcessed(State.iterations() * RowCount);
}
BENCHMARK(BM_RawObjectApiFetch)->Unit(benchmark::kMillisecond);

} // namespace
