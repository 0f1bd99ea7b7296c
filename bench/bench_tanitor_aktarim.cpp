// Tanitor's reload of the transfer list with 10,000 pending rows of OTEL_AKBS (the tick's
// SELECT, the copy into Musteri_M, the country check of every check-in row and the
// calculated texts) against the same SELECT fetched by the client's object API reading
// every column (RawFetch.h), both timed in the same run; the counter vs_object_api is the
// reload's time over the fetch's, also printed at the end.
#include "bench/BenchTable.h"
#include "bench/RawFetch.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "tanitor/AnaFormU.h"
#include "tanitor/D_GenelU.h"
#include "tanitor/TanitorGenelU.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Satirlar = 10000;

const QString CSorgu = QStringLiteral(
    "SELECT * FROM OTEL_AKBS WHERE COALESCE(ISLEM_SONUC,0)=0 AND (DATEDIFF(DAY, ISLEM_ZAMANI, CURRENT_TIMESTAMP) < 90 "
    "OR ISLEM_ZAMANI IS NULL) ORDER BY BLKODU ASC");

// The queue table with the hotel schema's columns (without its collation), with 10,000 pending rows: check-ins and
// check-outs, countries of the police list, some unknown and some blank.
struct TKuyruk {
  QTemporaryDir Temp;
  QString Path;
  TKuyruk() {
    Path = Temp.path() + QStringLiteral("/akbs.fdb");
    DbDriver::CreateFirebirdDatabase(Path, QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 8192,
                           QStringLiteral("WIN1254"), false);
    auto C = BenchTable::Connect(Path);
    C->ExecSQL(QStringLiteral(
        "CREATE TABLE OTEL_AKBS (BLKODU BIGINT NOT NULL PRIMARY KEY, BLREZERVASYONKODU BIGINT, ODA_NO VARCHAR(25), "
        "TC_NO VARCHAR(11), BELGE_NO VARCHAR(20), ADI VARCHAR(50), SOYADI VARCHAR(50), BABA_ADI VARCHAR(20), "
        "ANNE_ADI VARCHAR(20), DOGUM_TARIHI DATE, DOGUM_YERI VARCHAR(20), CINSIYET SMALLINT, GIRIS_TARIHI DATE, "
        "CIKIS_TARIHI DATE, ULKE_KODU VARCHAR(20), PLAKA VARCHAR(10), SUBE_KODU VARCHAR(30), MEDENI_HALI SMALLINT, "
        "ISLEM_ZAMANI DATE, ISLEM_TURU SMALLINT, ISLEM_SONUC SMALLINT, "
        "ISLEM_MESAJ VARCHAR(500))"));
    C->Commit();
    C->ExecSQL(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO OTEL_AKBS (BLKODU, BLREZERVASYONKODU, ODA_NO, TC_NO, BELGE_NO, ADI, SOYADI, BABA_ADI, ANNE_ADI, "
        "DOGUM_TARIHI, DOGUM_YERI, CINSIYET, GIRIS_TARIHI, CIKIS_TARIHI, ULKE_KODU, PLAKA, SUBE_KODU, MEDENI_HALI, "
        "ISLEM_TURU, ISLEM_SONUC, ISLEM_MESAJ) VALUES (:I, :I, '1' || MOD(:I, 300), LPAD(:I, 11, '0'), 'P' || :I, "
        "'Ad' || :I, 'Soyad' || :I, 'Baba', 'Anne', DATEADD(-MOD(:I, 20000) DAY TO DATE '2000-01-01'), 'Bremen', "
        "MOD(:I, 2), DATE '2026-03-01', DATE '2026-03-04', DECODE(MOD(:I, 10), 0, 'XYZ', 1, '', 2, 'tc', 3, 'ZAF', "
        "'DEU'), '34 AB ' || MOD(:I, 100), '', 1 + MOD(:I, 2), 1 + MOD(:I, 3) / 2, 0, ''); I = I + 1; END END")
                   .arg(Satirlar));
    C->Commit();
  }
};

// The object API: one attachment, every column of every row read.
qint64 NesneApisiIleOku(const QString &APath) {
  using namespace Firebird;
  IMaster *Master = fb_get_master_interface();
  IStatus *Status = Master->getStatus();
  ThrowStatusWrapper St(Status);
  IProvider *Prov = Master->getDispatcher();
  IXpbBuilder *Dpb = Master->getUtilInterface()->getXpbBuilder(&St, IXpbBuilder::DPB, nullptr, 0);
  Dpb->insertString(&St, isc_dpb_user_name, "SYSDBA");
  Dpb->insertString(&St, isc_dpb_password, "masterkey");
  Dpb->insertString(&St, isc_dpb_lc_ctype, "UTF8");
  Dpb->insertString(&St, isc_dpb_config, "Providers=Engine12");
  const QByteArray P = APath.toUtf8();
  IAttachment *Att = Prov->attachDatabase(&St, P.constData(), Dpb->getBufferLength(&St), Dpb->getBuffer(&St));
  Dpb->dispose();
  const QByteArray Sql = CSorgu.toUtf8();
  const qint64 Rows = BenchRaw::OpenFetch(Att, St, Sql.constData());
  Att->detach(&St);
  Prov->release();
  Status->dispose();
  return Rows;
}

void BM_AktarimListesiYukle(benchmark::State &State) {
  TKuyruk K;
  gMisafiraModu = true;
  D_Genel = new TD_Genel(nullptr);
  auto *F = new TAnaF(nullptr);
  F->AfterConstruction();
  for (const QString &S : {QStringLiteral("Database=") + K.Path, QStringLiteral("User_Name=SYSDBA"),
                           QStringLiteral("Password=masterkey"), QStringLiteral("CharacterSet=UTF8")})
    D_Genel->Zenvara_DB->Params()->Add(S);
  D_Genel->Zenvara_DB->Open();
  // Both warmed once.
  NesneApisiIleOku(K.Path);
  F->AktarimListesiYukle();
  double Ham = 0, Yukleme = 0;
  for (auto _ : State) {
    QElapsedTimer T;
    T.start();
    const qint64 N = NesneApisiIleOku(K.Path);
    Ham += T.nsecsElapsed() / 1e6;
    T.restart();
    F->AktarimListesiYukle();
    Yukleme += T.nsecsElapsed() / 1e6;
    if (N != Satirlar || F->Musteri_M->RecordCount() != Satirlar)
      State.SkipWithError("rows missing");
  }
  const double Oran = Yukleme / Ham;
  State.counters["object_api_ms"] = Ham / double(State.iterations());
  State.counters["reload_ms"] = Yukleme / double(State.iterations());
  State.counters["vs_object_api"] = Oran;
  std::printf("reload of %d rows: %.1f ms, object API: %.1f ms, ratio %.2f\n", Satirlar,
              Yukleme / double(State.iterations()), Ham / double(State.iterations()), Oran);
  delete F;
  delete D_Genel;
  D_Genel = nullptr;
}

} // namespace

BENCHMARK(BM_AktarimListesiYukle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
