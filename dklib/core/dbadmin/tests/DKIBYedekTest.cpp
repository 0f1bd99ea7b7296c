// Backup sets and their restore on the Firebird test server.
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/dbadmin/tests/BackupTestServer.h"
#include "testing/TestHome.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/drivers/DbDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>

using namespace DKIBYedek;
using namespace BackupTest;

namespace {

class DKIBYedekTest : public testing::Test {
protected:
  void SetUp() override {
    BACKUP_TEST_NEEDS_SERVER(Srv);
    Source = Testing::Home() + QStringLiteral("Database_FB");
    Target = Testing::Home() + QStringLiteral("YEDEK");
    QDir().mkpath(Source);
    MakeDatabase(Srv, Source + QStringLiteral("/MISAFIRA.FDB"), 3);
    MakeDatabase(Srv, Source + QStringLiteral("/DOSYA.FDB"), 2);
    Yedek.KaynakDizin = Source;
    Yedek.HedefDizin = Target;
    Yedek.YedekBilgiDizini = Source + QStringLiteral("/BACKUPINF");
    Yedek.DBUzanti = QStringLiteral("FDB");
    Yedek.ServerName = Srv.Name();
    Yedek.Params()->Add(QStringLiteral("user_name=") + Srv.User);
    Yedek.Params()->Add(QStringLiteral("password=") + Srv.Password);
    Yedek.OnDurum = [this](const QString &S) { Status << S; };
    Yedek.OnDurum2 = [this](const QString &S) { Status2 << S; };
    Yedek.OnUyari = [this](const QString &ATitle, const QString &S) { Warnings << ATitle + QStringLiteral(": ") + S; };
  }

  TServer Srv;
  QString Source, Target;
  TDKIBYedek Yedek;
  QStringList Status, Status2, Warnings;
};

TEST_F(DKIBYedekTest, ManualBackupWritesTheSetAndGbakRestoresIt) {
  const TDateTime At = EncodeDateTime(2027, 1, 4, 9, 5, 30, 0);
  ASSERT_TRUE(Yedek.ManuelYedekle(At));
  const QString Set = Target + QStringLiteral("/20270104_0905");
  EXPECT_EQ(Names(Set), (QStringList{QStringLiteral("BACKUP_20270104_0905.IBD"), QStringLiteral("DOSYA.IBK"),
                                     QStringLiteral("MISAFIRA.IBK")}));
  EXPECT_EQ(Names(Source + QStringLiteral("/BACKUPINF")), QStringList{QStringLiteral("BACKUP_20270104_0905.IBD")});
  const TYedekBilgi Info = TDKIBYedek::BilgiDosyasiOku(Set + QStringLiteral("/BACKUP_20270104_0905.IBD"));
  EXPECT_EQ(Info.Tip, QStringLiteral("Manuel Yedekleme"));
  EXPECT_EQ(Info.Tarih, QStringLiteral("04.01.2027"));
  EXPECT_EQ(Info.Saat, QStringLiteral("09:05:30"));
  EXPECT_EQ(Info.KaynakDizin, Source);
  EXPECT_EQ(Info.HedefDizin, Set);
  EXPECT_TRUE(Status.join('\n').contains(QStringLiteral("gbak:")));
  EXPECT_EQ(Status2, QStringList{QStringLiteral("Yedekleme işlemi tamamlandı...")});

  // Each backup file restores with gbak.
  EXPECT_EQ(GbakRestore(Srv, Set + QStringLiteral("/MISAFIRA.IBK"), Testing::Home() + QStringLiteral("m.fdb")), 0);
  EXPECT_EQ(GbakRestore(Srv, Set + QStringLiteral("/DOSYA.IBK"), Testing::Home() + QStringLiteral("d.fdb")), 0);
  EXPECT_EQ(Rows(Srv, Testing::Home() + QStringLiteral("m.fdb")), 3);
  EXPECT_EQ(Rows(Srv, Testing::Home() + QStringLiteral("d.fdb")), 2);
}

TEST_F(DKIBYedekTest, SameMinuteAgainNeedsTheOverwriteBox) {
  const TDateTime At = EncodeDateTime(2027, 1, 4, 9, 5, 0, 0);
  ASSERT_TRUE(Yedek.ManuelYedekle(At));
  const QStringList Before = Snapshot(Testing::Home());
  Status.clear();
  Status2.clear();
  EXPECT_FALSE(Yedek.ManuelYedekle(At + 20.0 / 86400));
  EXPECT_EQ(Status, QStringList{QStringLiteral("Hedef dizin mevcut...")});
  EXPECT_TRUE(Status2.isEmpty());
  EXPECT_EQ(Snapshot(Testing::Home()), Before);

  // With the box checked the set's backup files are written again.
  Open(Srv, Source + QStringLiteral("/MISAFIRA.FDB"))->ExecSQL(QStringLiteral("INSERT INTO T VALUES (10, 'yeni')"));
  Yedek.UzerineYaz = true;
  EXPECT_TRUE(Yedek.ManuelYedekle(At + 20.0 / 86400));
  const QString Set = Target + QStringLiteral("/20270104_0905");
  EXPECT_EQ(GbakRestore(Srv, Set + QStringLiteral("/MISAFIRA.IBK"), Testing::Home() + QStringLiteral("m.fdb")), 0);
  EXPECT_EQ(Rows(Srv, Testing::Home() + QStringLiteral("m.fdb")), 4);
}

TEST_F(DKIBYedekTest, NoFilesAndFailedServiceRunsAreReported) {
  Yedek.DBUzanti = QStringLiteral("GDB");
  EXPECT_FALSE(Yedek.ManuelYedekle(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)));
  EXPECT_EQ(Status.last(), QStringLiteral("Yedeklenecek dosya bulunamadı..."));

  // A refused login ends the run with its message and "Yedekleme Sonlandı.".
  Yedek.DBUzanti = QStringLiteral("FDB");
  Yedek.Params()->SetValues(QStringLiteral("password"), QStringLiteral("yanlis"));
  EXPECT_FALSE(Yedek.ManuelYedekle(EncodeDateTime(2027, 1, 4, 9, 6, 0, 0)));
  EXPECT_EQ(Status2.last(), QStringLiteral("Yedekleme Sonlandı."));
  EXPECT_FALSE(QFileInfo::exists(Source + QStringLiteral("/BACKUPINF")));
}

TEST(DKIBYedekNames, AutomaticStampsArePaddedAndNeverShared) {
  TDKIBYedek Y;
  Y.HedefDizin = Testing::Home() + QStringLiteral("YEDEK");
  Y.YedekBilgiDizini = Testing::Home() + QStringLiteral("BACKUPINF");
  struct TCase {
    TDateTime A, B;
  } Cases[] = {
      {EncodeDateTime(2027, 1, 14, 9, 5, 0, 0), EncodeDateTime(2027, 11, 4, 9, 5, 0, 0)},
      {EncodeDateTime(2027, 1, 14, 1, 15, 0, 0), EncodeDateTime(2027, 1, 14, 11, 5, 0, 0)},
  };
  for (const TCase &C : Cases)
    EXPECT_NE(Y.OtomatikDamga(C.A), Y.OtomatikDamga(C.B));
  EXPECT_EQ(Y.OtomatikDamga(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)), QStringLiteral("20270104_0905"));
  EXPECT_EQ(TDKIBYedek::ManuelDamga(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)), QStringLiteral("20270104_0905"));
  // A set folder or an info file of that name already there: the next free suffix.
  QDir().mkpath(Y.HedefDizin + QStringLiteral("/20270104_0905"));
  EXPECT_EQ(Y.OtomatikDamga(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)), QStringLiteral("20270104_0905_2"));
  QDir().mkpath(Y.YedekBilgiDizini);
  QFile F(Y.YedekBilgiDizini + QStringLiteral("/BACKUP_20270104_0905_2.IBD"));
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.close();
  EXPECT_EQ(Y.OtomatikDamga(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)), QStringLiteral("20270104_0905_3"));

  EXPECT_EQ(TDKIBYedek::YedekDosyaAdi(QStringLiteral("/a/MISAFIRA.FDB")), QStringLiteral("MISAFIRA.IBK"));
  Y.DBUzanti = QStringLiteral("FDB");
  EXPECT_EQ(Y.GeriYuklenecekDosya(QStringLiteral("/data"), QStringLiteral("/y/DOSYA.IBK")), QStringLiteral("/data/DOSYA.FDB"));
}

TEST_F(DKIBYedekTest, AutomaticSetsInTheSameMinuteStaySeparateAndListed) {
  // A set of the old unpadded naming is still on disk and listed.
  const QString OldSet = Target + QStringLiteral("/2027114_95");
  QDir().mkpath(OldSet);
  QDir().mkpath(Yedek.YedekBilgiDizini);
  TStringList Old;
  for (const QString &L : {QStringLiteral("Otomatik Yedekleme"), QStringLiteral("14.01.2027"),
                           QStringLiteral("09:05:00"), Source, OldSet})
    Old.Add(L);
  Old.SaveToFile(Yedek.YedekBilgiDizini + QStringLiteral("/BACKUP_2027114_95.IBD"));
  // An info file whose set folder is gone is not listed.
  Old.SetStrings(4, Target + QStringLiteral("/silindi"));
  Old.SaveToFile(Yedek.YedekBilgiDizini + QStringLiteral("/BACKUP_silindi.IBD"));

  const TDateTime At = EncodeDateTime(2027, 11, 4, 9, 5, 0, 0);
  ASSERT_TRUE(Yedek.OtomatikYedekle(At));
  ASSERT_TRUE(Yedek.OtomatikYedekle(At + 10.0 / 86400));
  EXPECT_EQ(Names(Target), (QStringList{QStringLiteral("20271104_0905"), QStringLiteral("20271104_0905_2"),
                                        QStringLiteral("2027114_95")}));
  EXPECT_EQ(Names(Target + QStringLiteral("/20271104_0905_2")),
            (QStringList{QStringLiteral("BACKUP_20271104_0905_2.IBD"), QStringLiteral("DOSYA.IBK"),
                         QStringLiteral("MISAFIRA.IBK")}));
  const QList<TYedekBilgi> List = Yedek.YedekListesi();
  QStringList Sets;
  for (const TYedekBilgi &B : List)
    Sets << QFileInfo(B.HedefDizin).fileName();
  Sets.sort();
  EXPECT_EQ(Sets, (QStringList{QStringLiteral("20271104_0905"), QStringLiteral("20271104_0905_2"),
                               QStringLiteral("2027114_95")}));
  EXPECT_EQ(List.first().Tip, QStringLiteral("Otomatik Yedekleme"));

  // The selected-files kind backs up exactly the listed files into the set.
  Yedek.YedeklemeTuru = ytSecilenDosyalar;
  Yedek.DosyaListesi()->Add(Source + QStringLiteral("/DOSYA.FDB"));
  ASSERT_TRUE(Yedek.OtomatikYedekle(At + 1.0 / 24));
  EXPECT_EQ(Names(Target + QStringLiteral("/20271104_1005")),
            (QStringList{QStringLiteral("BACKUP_20271104_1005.IBD"), QStringLiteral("DOSYA.IBK")}));
}

TEST_F(DKIBYedekTest, RestoreOfASetPutsTheFilesBack) {
  ASSERT_TRUE(Yedek.ManuelYedekle(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)));
  Open(Srv, Source + QStringLiteral("/MISAFIRA.FDB"))->ExecSQL(QStringLiteral("DELETE FROM T"));
  auto Live = Open(Srv, Source + QStringLiteral("/DOSYA.FDB"));

  const QList<TYedekBilgi> List = Yedek.YedekListesi();
  ASSERT_EQ(List.size(), 1);
  // The databases given are closed before the restore.
  Status.clear();
  ASSERT_TRUE(Yedek.GeriYukleSet({Live.get()}, List.first())) << Warnings.join('\n').toStdString();
  EXPECT_FALSE(Live->Connected());
  EXPECT_EQ(Rows(Srv, Source + QStringLiteral("/MISAFIRA.FDB")), 3);
  EXPECT_TRUE(Status.contains(QStringLiteral("Yedek dosyası kapatılıyor...")));
  EXPECT_EQ(Status.last(), QStringLiteral("Geri yükleme işlemi tamamlandı..."));

  // After the info folder is reset, the set's own info file still restores it.
  Yedek.TumYedekBilgileriniSil();
  EXPECT_TRUE(Yedek.YedekListesi().isEmpty());
  Open(Srv, Source + QStringLiteral("/MISAFIRA.FDB"))->ExecSQL(QStringLiteral("DELETE FROM T"));
  ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, List.first().HedefDizin + QStringLiteral("/BACKUP_20270104_0905.IBD"),
                                          Source));
  EXPECT_EQ(Rows(Srv, Source + QStringLiteral("/MISAFIRA.FDB")), 3);

  // A failing restore shows the warning box.
  EXPECT_FALSE(Yedek.GeriYukleBilgiDosyasi({}, List.first().HedefDizin + QStringLiteral("/BACKUP_20270104_0905.IBD"),
                                           Testing::Home() + QStringLiteral("yok/klasor")));
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings.first().startsWith(QStringLiteral("Dikkat: Geri yüklemede bir sorun ile karşılaşıldı...\r\n")));
  EXPECT_FALSE(Yedek.GeriYukleBilgiDosyasi({}, Testing::Home() + QStringLiteral("yok.IBD"), Source));
  EXPECT_EQ(Status.last(), QStringLiteral("Geri yükleme için hedef bilgi dosyası bulunamadı..."));
}

} // namespace

namespace {

TEST(DKIBYedekList, RestoreNeedsASetAndAChoice) {
  TDKIBYedek Y;
  Y.YedekBilgiDizini = Testing::Home() + QStringLiteral("BACKUPINF");
  QStringList Status;
  Y.OnDurum = [&](const QString &S) { Status << S; };
  Y.GeriYukle({});
  EXPECT_EQ(Status, QStringList{QStringLiteral("Geri yüklenecek yedekleme bulunamadı...")});

  QDir().mkpath(Y.YedekBilgiDizini);
  TStringList Info;
  for (const QString &L : {QStringLiteral("Manuel Yedekleme"), QStringLiteral("04.01.2027"), QStringLiteral("09:05:00"),
                           Testing::Home(), Testing::Home()})
    Info.Add(L);
  Info.SaveToFile(Y.YedekBilgiDizini + QStringLiteral("/BACKUP_20270104_0905.IBD"));
  int Offered = 0;
  Y.OnYedekSec = [&](const QList<TYedekBilgi> &AList) {
    Offered = static_cast<int>(AList.size());
    return -1;
  };
  Status.clear();
  Y.GeriYukle({});
  EXPECT_EQ(Offered, 1);
  EXPECT_EQ(Status, QStringList{QStringLiteral("Geri yükleme için yedeklemelerden birini seçmelisiniz...")});
  // A set folder without backup files.
  Y.OnYedekSec = [](const QList<TYedekBilgi> &) { return 0; };
  Status.clear();
  Y.GeriYukle({});
  EXPECT_EQ(Status, QStringList{QStringLiteral("Geri yüklenecek dosya bulunamadı...")});
}

} // namespace

// ---------------------------------------------------------------------------------------
// The restore over the live databases, on the test server and on the embedded engine: a
// set that does not prove whole leaves them as they are.

namespace {

// Every restored copy that is still in a folder.
QStringList Gecici(const QString &AFolder) {
  return QDir(AFolder).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
}

class DKIBYedekCanli : public testing::TestWithParam<TEngineKind> {
protected:
  void SetUp() override {
    if (!Engine.Load(GetParam()))
      GTEST_SKIP() << "No Firebird test server: ./test.sh starts one (MISAFIRA_TEST_FB_SERVER, _PORT, _PASSWORD).";
    Source = Testing::Home() + QStringLiteral("Database_FB");
    QDir().mkpath(Source);
    Ana = Source + QStringLiteral("/MISAFIRA.FDB");
    Dosya = Source + QStringLiteral("/DOSYA.FDB");
    Engine.MakeDatabase(Ana, 3);
    Engine.MakeDatabase(Dosya, 2);
    Yedek.KaynakDizin = Source;
    Yedek.HedefDizin = Testing::Home() + QStringLiteral("YEDEK");
    Yedek.YedekBilgiDizini = Source + QStringLiteral("/BACKUPINF");
    Yedek.DBUzanti = QStringLiteral("FDB");
    Yedek.ServerName = Engine.ServerName;
    Engine.FillParams(Yedek.Params());
    Yedek.OnDurum = [this](const QString &S) { Status << S; };
    Yedek.OnUyari = [this](const QString &ATitle, const QString &S) { Warnings << ATitle + QStringLiteral(": ") + S; };
    ASSERT_TRUE(Yedek.ManuelYedekle(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)));
    Set = Yedek.HedefDizin + QStringLiteral("/20270104_0905");
    Info = Set + QStringLiteral("/BACKUP_20270104_0905.IBD");
    // The live databases move on after the backup: 4 and 5 rows.
    Engine.Exec(Ana, QStringLiteral("INSERT INTO T VALUES (10, 'canlı')"));
    for (int I = 10; I < 13; ++I)
      Engine.Exec(Dosya, QStringLiteral("INSERT INTO T VALUES (%1, 'canlı')").arg(I));
  }

  // A copy of the set in a folder of its own, with one of its backup files made anew.
  QString Kopya(const QString &AName, const QString &AFile, const std::function<QByteArray(const QByteArray &)> &AMake) {
    const QString Folder = Testing::Home() + QStringLiteral("kopya-") + AName;
    QDir().mkpath(Folder);
    for (const QString &N : Names(Set)) {
      QFile F(Set + QLatin1Char('/') + N);
      EXPECT_TRUE(F.open(QIODevice::ReadOnly));
      QByteArray Bytes = F.readAll();
      if (N == AFile)
        Bytes = AMake(Bytes);
      QFile T(Folder + QLatin1Char('/') + N);
      EXPECT_TRUE(T.open(QIODevice::WriteOnly));
      T.write(Bytes);
    }
    return Folder + QStringLiteral("/BACKUP_20270104_0905.IBD");
  }

  void CanliKaldi() const {
    EXPECT_EQ(Engine.Rows(Ana), 4);
    EXPECT_EQ(Engine.Rows(Dosya), 5);
    EXPECT_TRUE(Gecici(Source).isEmpty()) << Gecici(Source).join(' ').toStdString();
  }

  TEngine Engine;
  QString Source, Ana, Dosya, Set, Info;
  TDKIBYedek Yedek;
  QStringList Status, Warnings;
};

TEST_P(DKIBYedekCanli, ASetThatDoesNotProveWholeIsRefusedWithItsCause) {
  const QString Kutu = QStringLiteral("Dikkat: Geri yüklemede bir sorun ile karşılaşıldı...\r\n");
  struct TCase {
    const char *Name, *File;
    std::function<QByteArray(const QByteArray &)> Make;
    const char *Cause;
  } Cases[] = {
      {"hotel backup cut in half", "MISAFIRA.IBK", [](const QByteArray &B) { return B.left(B.size() / 2); },
       "Yedek dosyası eksik ya da bozuk: sonuna kadar okunamadı."},
      // The first file of the set restores well; the database it is for is not touched
      // while the second one fails.
      {"file backup cut in half", "DOSYA.IBK", [](const QByteArray &B) { return B.left(B.size() / 2); },
       "Yedek dosyası eksik ya da bozuk: sonuna kadar okunamadı."},
      {"zero bytes", "MISAFIRA.IBK", [](const QByteArray &) { return QByteArray(); },
       "Dosya bir veritabanı yedeği değil."},
      {"no backup at all", "MISAFIRA.IBK", [](const QByteArray &) { return QByteArray(20000, char(0x2E)); },
       "Dosya bir veritabanı yedeği değil."},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    Warnings.clear();
    Status.clear();
    const QString Bilgi = Kopya(QString::fromLatin1(C.Name).replace(' ', '-'), QString::fromLatin1(C.File), C.Make);
    EXPECT_FALSE(Yedek.GeriYukleBilgiDosyasi({}, Bilgi, Source));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(Kutu)) << Warnings[0].toStdString();
    EXPECT_TRUE(Warnings[0].contains(QString::fromLatin1(C.File) + QStringLiteral(": ") + QString::fromUtf8(C.Cause)))
        << Warnings[0].toStdString();
    EXPECT_FALSE(Status.contains(QStringLiteral("Geri yükleme işlemi tamamlandı...")));
    CanliKaldi();
  }

  // The program's own check refuses a copy that is no database of the kind.
  Warnings.clear();
  QStringList Denetlenen;
  Yedek.OnGeriYuklenenDenetle = [&](DbDriver::IDbConnection &AConnection, const QString &ALive) {
    EXPECT_TRUE(AConnection.Connected());
    Denetlenen << QFileInfo(ALive).fileName();
    return ALive.endsWith(QStringLiteral("MISAFIRA.FDB")) ? QStringLiteral("Bu dosya bir otel veritabanı değil.")
                                                          : QString();
  };
  EXPECT_FALSE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source));
  EXPECT_EQ(Denetlenen, (QStringList{QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].endsWith(QStringLiteral("MISAFIRA.IBK: Bu dosya bir otel veritabanı değil."))) << Warnings[0].toStdString();
  CanliKaldi();

  // The whole set comes back.
  Yedek.OnGeriYuklenenDenetle = nullptr;
  Warnings.clear();
  Status.clear();
  ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) << Warnings.join('\n').toStdString();
  EXPECT_EQ(Status.last(), QStringLiteral("Geri yükleme işlemi tamamlandı..."));
  EXPECT_EQ(Engine.Rows(Ana), 3);
  EXPECT_EQ(Engine.Rows(Dosya), 2);
  EXPECT_TRUE(Gecici(Source).isEmpty());
  EXPECT_EQ(Names(Source), (QStringList{QStringLiteral("BACKUPINF"), QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
}

TEST_P(DKIBYedekCanli, ADatabaseInUseIsNotReplaced) {
  {
    auto Acik = Engine.Open(Ana);
    EXPECT_FALSE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains(QStringLiteral("Veritabanı kullanımda: ") + Ana + QStringLiteral(" (1 bağlantı açık)")))
        << Warnings[0].toStdString();
  }
  CanliKaldi();
  // A damaged database has nobody on it: the set takes its place.
  QFile F(Ana);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(QByteArray(4096, 'x'));
  F.close();
  ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) << Warnings.join('\n').toStdString();
  EXPECT_EQ(Engine.Rows(Ana), 3);
}

// Where this process may not rename in the data folder (the server's own), the server
// restores the proven backup onto the database's name.
TEST_P(DKIBYedekCanli, WhereTheRenameIsRefusedTheProvenBackupIsRestoredInPlace) {
  QStringList Istenen;
  Yedek.YerineKoy = [&](const QString &AFrom, const QString &ATo) {
    Istenen << QFileInfo(AFrom).fileName();
    EXPECT_TRUE(QFileInfo(ATo).fileName().startsWith(QFileInfo(AFrom).fileName() + QStringLiteral(".canli-")));
    return EACCES;
  };
  ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) << Warnings.join('\n').toStdString();
  EXPECT_EQ(Istenen, (QStringList{QStringLiteral("DOSYA.FDB")}));
  EXPECT_EQ(Engine.Rows(Ana), 3);
  EXPECT_EQ(Engine.Rows(Dosya), 2);
  EXPECT_TRUE(Gecici(Source).isEmpty());
  EXPECT_EQ(Names(Source), (QStringList{QStringLiteral("BACKUPINF"), QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
}

// The renames of the last step: both live databases aside, then both proven copies in.
// Whichever of them fails (the system's error), and a program that attaches to a live
// database while it waits aside: both live databases are as they were, nothing of the
// restore is left in the folder, and the message names the failure and each database.
TEST_P(DKIBYedekCanli, ARestoreThatCannotPutEveryCopyInPlaceLeavesEveryLiveDatabase) {
  const struct {
    const char *Name;
    int Fails;   // the rename that fails (0: the first), -1 none
    int Attach;  // after this rename a program attaches to the database it moved, -1 none
    QString Cause;
  } Cases[] = {
      {"the second copy's rename fails", 3, -1, QStringLiteral("Geri yüklenen veritabanı yerine konamadı: %1 (%2)")},
      {"the first copy's rename fails", 2, -1, QStringLiteral("Geri yüklenen veritabanı yerine konamadı: %1 (%2)")},
      {"the second live database cannot move aside", 1, -1,
       QStringLiteral("Veritabanı geri yükleme için kenara alınamadı: %1 (%2)")},
      {"a program attaches while it waits aside", -1, 1, QStringLiteral("Veritabanı kullanımda: %1 (1 bağlantı açık)")},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    Warnings.clear();
    QStringList Cagrilar;
    std::unique_ptr<TADConnection> Bagli;
    QString Hedef;
    Yedek.YerineKoy = [&](const QString &AFrom, const QString &ATo) {
      const int N = int(Cagrilar.size());
      static const QRegularExpression Ek(QStringLiteral("[0-9a-f]{8}\\.tmp$"));
      Cagrilar << QFileInfo(AFrom).fileName().section(QLatin1Char('.'), 0, 0) + QStringLiteral(">") +
                      QFileInfo(ATo).fileName().remove(Ek);
      if (N == C.Fails) {
        Hedef = N < 2 ? AFrom : ATo;
        return EIO;
      }
      const int R = TDKIBYedek::SistemdeYerineKoy(AFrom, ATo);
      if (N == C.Attach) {
        Hedef = AFrom;
        Bagli = Engine.Open(ATo);
      }
      return R;
    };
    EXPECT_FALSE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source));
    Bagli.reset();
    ASSERT_EQ(Warnings.size(), 1);
    const QString &W = Warnings[0];
    const QString Neden = C.Fails >= 0 ? C.Cause.arg(Hedef, QString::fromLocal8Bit(std::strerror(EIO))) : C.Cause.arg(Hedef);
    EXPECT_TRUE(W.contains(Neden)) << W.toStdString() << "\n" << Neden.toStdString();
    for (const QString &F : {Ana, Dosya})
      EXPECT_TRUE(W.contains(F + QStringLiteral(": geri yüklemeden önceki hâliyle yerinde."))) << W.toStdString();
    CanliKaldi();
    EXPECT_EQ(Names(Source), (QStringList{QStringLiteral("BACKUPINF"), QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
    // The live databases went aside first, the copies came in only after both had.
    ASSERT_GE(Cagrilar.size(), 2);
    EXPECT_EQ(Cagrilar.mid(0, 2), (QStringList{QStringLiteral("DOSYA>DOSYA.FDB.canli-"), QStringLiteral("MISAFIRA>MISAFIRA.FDB.canli-")}))
        << Cagrilar.join(' ').toStdString();
  }
  // Without a failure the set takes their places, and nothing else is left.
  Yedek.YerineKoy = &TDKIBYedek::SistemdeYerineKoy;
  ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) << Warnings.join('\n').toStdString();
  EXPECT_EQ(Engine.Rows(Ana), 3);
  EXPECT_EQ(Engine.Rows(Dosya), 2);
  EXPECT_EQ(Names(Source), (QStringList{QStringLiteral("BACKUPINF"), QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
}

// Backups damaged in every way a backup can be (random bytes, a text, a database file, a
// backup cut short or with a block overwritten in its head, its records or its data): each
// is refused before the live databases are touched, with a Turkish cause after the
// backup's name (or, damaged only past what the restore reads, restores the set whole).
// The suites below run apart (each is a test entry of its own): their restores take long.
class DKIBYedekBozuk : public DKIBYedekCanli {};
class DKIBYedekYarida : public DKIBYedekCanli {};

TEST_P(DKIBYedekBozuk, EveryDamagedBackupIsRefusedWithATurkishCause) {
  const QStringList Nedenler = {QStringLiteral("Dosya bir veritabanı yedeği değil."),
                                QStringLiteral("Yedek dosyası eksik ya da bozuk: sonuna kadar okunamadı."),
                                QStringLiteral("Yedek dosyası bozuk: içindeki kayıtlar okunamadı."),
                                QStringLiteral("Yedek dosyası, bu programın veritabanı sunucusunun okuyamadığı bir sürümde."),
                                QStringLiteral("Yedekleme ya da geri yükleme tamamlanamadı: yedek dosyası ya da veritabanı "
                                               "bozuk."),
                                QStringLiteral("Geri yüklenen veritabanı denetimden geçmedi.")};
  QFile G(Set + QStringLiteral("/MISAFIRA.IBK"));
  ASSERT_TRUE(G.open(QIODevice::ReadOnly));
  const QByteArray Iyi = G.readAll();
  G.close();
  QFile Db(Dosya);
  ASSERT_TRUE(Db.open(QIODevice::ReadOnly));
  const QByteArray Veritabani = Db.readAll();
  Db.close();
  struct TCase {
    QString Name;
    QByteArray Bytes;
  };
  QList<TCase> Cases;
  // Seeded, so that every run meets the same bytes.
  QRandomGenerator R(20270104);
  const auto Rastgele = [&R](qsizetype AN) {
    QByteArray B(AN, 0);
    for (char &C : B)
      C = char(R.generate());
    return B;
  };
  for (int I = 0; I < 12; ++I)
    Cases.append({QStringLiteral("random bytes %1").arg(I), Rastgele(100 + R.bounded(30000))});
  // Random bytes that the restore reads as a text too long for its field ("string
  // truncated", the engine says).
  {
    QRandomGenerator S(34);
    QByteArray B(100 + S.bounded(30000), 0);
    for (char &C : B)
      C = char(S.generate());
    Cases.append({QStringLiteral("random bytes read as a text"), B});
  }
  Cases.append({QStringLiteral("a text"), QByteArray("Yedek değil.\n").repeated(400)});
  Cases.append({QStringLiteral("a database file"), Veritabani});
  for (int I = 0; I < 8; ++I) {
    const qsizetype Bas = R.bounded(int(Iyi.size()));
    Cases.append({QStringLiteral("the head of the backup and random bytes from %1").arg(Bas),
                  Iyi.left(Bas) + Rastgele(R.bounded(20000))});
  }
  for (int I = 0; I < 10; ++I) {
    QByteArray B = Iyi;
    const qsizetype Yer = R.bounded(int(Iyi.size()));
    const QByteArray Parca = I % 2 ? Rastgele(1 + R.bounded(64)) : QByteArray(1 + R.bounded(512), 0);
    B.replace(Yer, qMin(Parca.size(), B.size() - Yer), Parca.left(B.size() - Yer));
    Cases.append({QStringLiteral("a block overwritten at %1").arg(Yer), B});
  }
  int Reddedilen = 0;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name.toStdString());
    Warnings.clear();
    QFile::remove(Set + QStringLiteral("/MISAFIRA.IBK"));
    QFile F(Set + QStringLiteral("/MISAFIRA.IBK"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(C.Bytes);
    F.close();
    if (Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) {
      // Damage past the records that the restore reads (the backup's last bytes) leaves
      // a backup that restores whole: the set's rows went in, as they stand in the set.
      EXPECT_FALSE(C.Name.startsWith(QStringLiteral("random bytes")));
      EXPECT_EQ(Engine.Rows(Ana), 3);
      EXPECT_EQ(Engine.Rows(Dosya), 2);
      Engine.Exec(Ana, QStringLiteral("INSERT INTO T VALUES (10, 'canlı')"));
      Engine.Exec(Dosya, QStringLiteral("DELETE FROM T WHERE ID > 2"));
      for (int I = 10; I < 13; ++I)
        Engine.Exec(Dosya, QStringLiteral("INSERT INTO T VALUES (%1, 'canlı')").arg(I));
      continue;
    }
    ++Reddedilen;
    ASSERT_EQ(Warnings.size(), 1);
    const QString Sonra = Warnings[0].section(QStringLiteral("MISAFIRA.IBK: "), 1);
    if (C.Name == QStringLiteral("random bytes read as a text")) {
      EXPECT_TRUE(Sonra.startsWith(Nedenler[2] + QStringLiteral("\r\nstring truncated"))) << Sonra.toStdString();
    }
    EXPECT_TRUE(std::any_of(Nedenler.begin(), Nedenler.end(), [&](const QString &N) { return Sonra.startsWith(N); }))
        << Warnings[0].toStdString();
    CanliKaldi();
  }
  EXPECT_GT(Reddedilen, 20);
}

// Run as a child by the tests below: restores the set of MISAFIRA_GY_BILGI into the data
// folder MISAFIRA_GY_KAYNAK and stops where MISAFIRA_GY_DUR says ("yukleme": while the
// first backup is restored; a number N: before the restore's N-th rename of its last step
// (0, 1: the live databases aside; 2, 3: the copies in); "tamam": once every copy is in),
// says "DURDU" and waits there to be killed.
TEST(DKIBYedekCocuk, DISABLED_GeriYukleVeBekle) {
  TEngine Engine;
  ASSERT_TRUE(Engine.Load(qEnvironmentVariable("MISAFIRA_GY_MOTOR") == QStringLiteral("Sunucu") ? ekSunucu : ekGomulu));
  TDKIBYedek Y;
  Y.DBUzanti = QStringLiteral("FDB");
  Y.ServerName = Engine.ServerName;
  Engine.FillParams(Y.Params());
  const QString Dur = qEnvironmentVariable("MISAFIRA_GY_DUR");
  auto Bekle = [] {
    std::printf("DURDU\n");
    std::fflush(stdout);
    std::getchar(); // the parent never writes: it kills us here
  };
  Y.OnDurum = [&](const QString &S) {
    if ((Dur == QStringLiteral("yukleme") && S.contains(QStringLiteral("restoring data for table"))) ||
        (Dur == QStringLiteral("tamam") && S == QStringLiteral("Geri yüklenen veritabanları yerine kondu...")))
      Bekle();
  };
  int Cagri = 0;
  Y.YerineKoy = [&](const QString &AFrom, const QString &ATo) {
    if (Dur == QString::number(Cagri))
      Bekle();
    ++Cagri;
    return TDKIBYedek::SistemdeYerineKoy(AFrom, ATo);
  };
  Y.GeriYukleBilgiDosyasi({}, qEnvironmentVariable("MISAFIRA_GY_BILGI"), qEnvironmentVariable("MISAFIRA_GY_KAYNAK"));
  std::printf("BITTI\n");
}

// A restore killed at each of its steps: what it leaves is repaired by the next start (the
// next opening of a database of the folder), or by the next restore, into each database
// as a whole: the live one when the restore had not put every copy in, the set's one when
// it had; the repair's message names the databases put back. The next restore finishes.
TEST_P(DKIBYedekYarida, ARestoreKilledAtEachStepIsRepairedByTheNextStartOrRestore) {
  const struct {
    const char *Dur;
    int AnaRows, DosyaRows; // each database whole: the live one (4, 5) or the set's (3, 2)
    bool Geri;              // the repair put live databases back
  } Cases[] = {{"yukleme", 4, 5, false}, {"0", 4, 5, true}, {"1", 4, 5, true},
               {"2", 4, 5, true},        {"3", 4, 5, true}, {"tamam", 3, 2, false}};
  const QStringList Tam = {QStringLiteral("BACKUPINF"), QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")};
  for (const bool Acilista : {true, false}) {
    for (const auto &C : Cases) {
      SCOPED_TRACE(std::string(C.Dur) + (Acilista ? " (next start)" : " (next restore)"));
      Warnings.clear();
      Status.clear();
      QProcess P;
      QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
      Env.insert(QStringLiteral("MISAFIRA_GY_MOTOR"), GetParam() == ekSunucu ? QStringLiteral("Sunucu") : QStringLiteral("Gomulu"));
      Env.insert(QStringLiteral("MISAFIRA_GY_DUR"), QString::fromLatin1(C.Dur));
      Env.insert(QStringLiteral("MISAFIRA_GY_BILGI"), Info);
      Env.insert(QStringLiteral("MISAFIRA_GY_KAYNAK"), Source);
      P.setProcessEnvironment(Env);
      P.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                        QStringLiteral("--gtest_filter=DKIBYedekCocuk.*")});
      QByteArray Out;
      while (!Out.contains("DURDU") && P.state() != QProcess::NotRunning && P.waitForReadyRead(120000))
        Out += P.readAllStandardOutput();
      ASSERT_TRUE(Out.contains("DURDU")) << Out.constData() << P.readAllStandardError().constData();
      P.kill();
      ASSERT_TRUE(P.waitForFinished(60000));
      if (Acilista) {
        // The next start opens the hotel database: the folder is whole again first.
        QString Metin;
        TDkGenelCmp Genel;
        Genel.OnMessageHook = [&Metin](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
          Metin += AText;
          AAccept = true;
        };
        {
          TDkAdConnection Baglanti;
          Baglanti.SetDriverName(QStringLiteral("IB"));
          Baglanti.LoginPrompt = false;
          for (const QString &L : {QStringLiteral("Database=") + Ana, QStringLiteral("User_Name=") + Engine.User,
                                   QStringLiteral("Password=") + Engine.Password})
            Baglanti.Params()->Add(L);
          if (!Engine.ServerName.isEmpty())
            Baglanti.Params()->Add(QStringLiteral("Server=") + Engine.ServerName);
          Baglanti.Open();
          EXPECT_TRUE(Baglanti.Connected());
        }
        EXPECT_EQ(Metin.contains(Ana + QStringLiteral(": geri yüklemeden önceki hâliyle yerinde.")), C.Geri) << Metin.toStdString();
        EXPECT_EQ(Metin.contains(Dosya + QStringLiteral(": geri yüklemeden önceki hâliyle yerinde.")), C.Geri) << Metin.toStdString();
        EXPECT_EQ(Engine.Rows(Ana), C.AnaRows);
        EXPECT_EQ(Engine.Rows(Dosya), C.DosyaRows);
        EXPECT_FALSE(QFileInfo::exists(Source + QStringLiteral("/GeriYukleme.gunluk")));
        EXPECT_TRUE(QDir(Source).entryList({QStringLiteral("*.canli-*")}, QDir::Files).isEmpty());
      } else {
        // The next restore repairs first, then restores the set.
        ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) << Warnings.join('\n').toStdString();
        EXPECT_EQ(Status.join('\n').contains(Ana + QStringLiteral(": geri yüklemeden önceki hâliyle yerinde.")), C.Geri)
            << Status.join('\n').toStdString();
        EXPECT_EQ(Engine.Rows(Ana), 3);
        EXPECT_EQ(Engine.Rows(Dosya), 2);
        EXPECT_EQ(Names(Source), Tam);
      }
      // The live databases again for the next case.
      if (Engine.Rows(Ana) == 3) {
        Engine.Exec(Ana, QStringLiteral("INSERT INTO T VALUES (10, 'canlı')"));
        for (int I = 10; I < 13; ++I)
          Engine.Exec(Dosya, QStringLiteral("INSERT INTO T VALUES (%1, 'canlı')").arg(I));
      }
    }
  }
  // The next restore finishes and leaves nothing of the killed ones.
  ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) << Warnings.join('\n').toStdString();
  EXPECT_EQ(Engine.Rows(Ana), 3);
  EXPECT_EQ(Engine.Rows(Dosya), 2);
  EXPECT_EQ(Names(Source), Tam);
}

INSTANTIATE_TEST_SUITE_P(Motorlar, DKIBYedekCanli, testing::Values(ekSunucu, ekGomulu), EngineName);
INSTANTIATE_TEST_SUITE_P(Motorlar, DKIBYedekBozuk, testing::Values(ekSunucu, ekGomulu), EngineName);
INSTANTIATE_TEST_SUITE_P(Motorlar, DKIBYedekYarida, testing::Values(ekSunucu, ekGomulu), EngineName);

} // namespace
