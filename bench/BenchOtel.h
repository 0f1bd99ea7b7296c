#pragma once
// The test hotel of the front-office benchmarks: a hotel database of the base schema with the
// data a benchmark writes into it, made once in $MISAFIRA_BENCH_DATA under the benchmark's
// file name and kept there for later runs (without it, in a temporary folder), and the
// program's general component and data module connected to it. Olc times a benchmark's
// iterations by the wall clock.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/database/DatabaseSetup.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADConnection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <utility>
#include <memory>

namespace BenchOtel {

struct TOtel {
  std::unique_ptr<QTemporaryDir> Temp;
  QString Path;
  TDkZenvaraGenelCmp *Genel = nullptr;
  TD_Genel *DM = nullptr;

  // ADosya: the database's file name (a new name for new data: the file is kept); AVeriYaz
  // writes the data and commits; APaket: the procedure pack (none: the base schema alone, at
  // version 0; with one the database is brought up to date and carries the procedures).
  TOtel(const QString &ADosya, const std::function<void(TADConnection &)> &AVeriYaz,
        const QString &APaket = QString()) {
    const QByteArray Data = qgetenv("MISAFIRA_BENCH_DATA");
    QString Folder;
    if (Data.isEmpty()) {
      Temp = std::make_unique<QTemporaryDir>();
      Folder = Temp->path();
    } else {
      Folder = QString::fromLocal8Bit(Data);
      QDir().mkpath(Folder);
    }
    Path = Folder + QLatin1Char('/') + ADosya;
    if (!QFile::exists(Path)) {
      // Made under a temporary name and renamed when complete.
      const QString Making = Path + QStringLiteral(".new");
      QFile::remove(Making);
      DatabaseSetup::TSetupOptions O;
      O.UserName = QStringLiteral("SYSDBA");
      O.Password = QStringLiteral("masterkey");
      O.RunUpdates = !APaket.isEmpty();
      O.LoadProcedures = !APaket.isEmpty();
      O.PackPath = APaket;
      O.LogFolder = Folder + QLatin1Char('/');
      DatabaseSetup::CreateHotelDatabase(Making, O);
      {
        TADConnection C;
        C.SetDriverName(QStringLiteral("IB"));
        C.Params()->SetText(
            QStringLiteral("Database=%1\nUser_Name=SYSDBA\nPassword=masterkey\nCharacterSet=UTF8").arg(Making));
        C.Open();
        AVeriYaz(C);
      }
      QFile::rename(Making, Path);
    }
    Genel = new TDkZenvaraGenelCmp(nullptr);
    gDkZenvaraGenel = Genel;
    DM = new TD_Genel(nullptr);
    D_Genel = DM;
    DM->Ana_DB->Params()->Add(QStringLiteral("Database=") + Path);
    DM->Ana_DB->Params()->Add(QStringLiteral("User_Name=SYSDBA"));
    DM->Ana_DB->Params()->Add(QStringLiteral("Password=masterkey"));
    DM->Ana_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    DM->Ana_DB->Open();
  }
};

// The mean wall time of one iteration, in seconds.
template <typename F> double Olc(benchmark::State &State, F AIs) {
  double Toplam = 0;
  for (auto _ : State) {
    const auto T0 = std::chrono::steady_clock::now();
    AIs();
    Toplam += std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
  }
  return Toplam / double(State.iterations());
}

// The baseline of the balance lists: one GROUP BY query whose first two columns are the
// debit and credit totals, opened and read to its end; its row count and debit total.
template <typename TQuery> void GrupSorgusuTuru(TQuery &AQuery, int &ASatir, double &ABorc) {
  AQuery.Close();
  AQuery.Open();
  double Borc = 0, Alacak = 0;
  ASatir = 0;
  for (; !AQuery.Eof(); AQuery.Next()) {
    Borc += AQuery.Fields()[0]->AsFloat();
    Alacak += AQuery.Fields()[1]->AsFloat();
    ++ASatir;
  }
  ABorc = Borc;
}

// The baseline alone, each iteration; its row count and debit total go into the counters.
template <typename TQuery> double GrupSorgusuOlc(benchmark::State &State, TQuery &AQuery) {
  int Satir = 0;
  double Borc = 0;
  const double Sure = Olc(State, [&] { GrupSorgusuTuru(AQuery, Satir, Borc); });
  State.counters["rows"] = Satir;
  State.counters["debit"] = Borc;
  return Sure;
}

// A baseline and a work in turns in every iteration (a change of the machine's load falls on
// both alike): the mean wall time of each side, in seconds.
template <typename FT, typename FI> std::pair<double, double> Sirayla(benchmark::State &State, FT ATaban, FI AIs) {
  double Taban = 0, Is = 0;
  for (auto _ : State) {
    auto T0 = std::chrono::steady_clock::now();
    ATaban();
    auto T1 = std::chrono::steady_clock::now();
    AIs();
    auto T2 = std::chrono::steady_clock::now();
    Taban += std::chrono::duration<double>(T1 - T0).count();
    Is += std::chrono::duration<double>(T2 - T1).count();
  }
  const double N = double(State.iterations());
  return {Taban / N, Is / N};
}

// The balance lists' baseline and a form's work in turns: the mean wall time of each side,
// in seconds; the baseline's row count and debit total go into the counters groupby_rows
// and groupby_debit.
template <typename TQuery, typename F>
std::pair<double, double> SiraylaOlc(benchmark::State &State, TQuery &AQuery, F AIs) {
  int Satir = 0;
  double Borc = 0;
  const auto S = Sirayla(State, [&] { GrupSorgusuTuru(AQuery, Satir, Borc); }, AIs);
  State.counters["groupby_rows"] = Satir;
  State.counters["groupby_debit"] = Borc;
  State.counters["groupby_ms"] = S.first * 1e3;
  State.counters["form_ms"] = S.second * 1e3;
  return S;
}

// The pictures a benchmark writes for comparing two builds pixel for pixel: the folder that
// the environment variable AOrtam names (made), with sums.txt, a checksum of each picture by
// its name. Without the variable nothing is written (IsOpen() is false).
class TResimKaydi {
public:
  explicit TResimKaydi(const char *AOrtam) : FKlasor(qEnvironmentVariable(AOrtam)) {
    if (FKlasor.isEmpty())
      return;
    QDir().mkpath(FKlasor);
    FToplamlar.setFileName(FKlasor + QStringLiteral("/sums.txt"));
    if (!FToplamlar.open(QIODevice::Append | QIODevice::Text))
      FKlasor.clear();
  }
  bool IsOpen() const { return !FKlasor.isEmpty(); }
  // The checksum of AResim under AAd, and APng (the picture or a part of it) as AAd.png.
  void Yaz(const QString &AAd, const QImage &AResim, const QImage &APng) {
    const QByteArray Toplam = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(AResim.constBits()), AResim.sizeInBytes()),
        QCryptographicHash::Sha1);
    FToplamlar.write(AAd.toUtf8() + ' ' + Toplam.toHex() + '\n');
    APng.save(FKlasor + QLatin1Char('/') + AAd + QStringLiteral(".png"));
  }
  void Yaz(const QString &AAd, const QImage &AResim) { Yaz(AAd, AResim, AResim); }
  // A line of its own in sums.txt.
  void Satir(const QByteArray &ASatir) { FToplamlar.write(ASatir + '\n'); }

private:
  QString FKlasor;
  QFile FToplamlar;
};

} // namespace BenchOtel
