// Backup sets and their restore on the Firebird test server.
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/dbadmin/tests/BackupTestServer.h"
#include "testing/TestHome.h"

#include "platform/db/drivers/DbDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>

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
    Istenen << QFileInfo(ATo).fileName();
    EXPECT_TRUE(QFileInfo(AFrom).fileName().startsWith(QFileInfo(ATo).fileName() + QStringLiteral(".geri-")));
    return EACCES;
  };
  ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) << Warnings.join('\n').toStdString();
  EXPECT_EQ(Istenen, (QStringList{QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
  EXPECT_EQ(Engine.Rows(Ana), 3);
  EXPECT_EQ(Engine.Rows(Dosya), 2);
  EXPECT_TRUE(Gecici(Source).isEmpty());
}

// Run as a child by the test below: restores the set of MISAFIRA_GY_BILGI into the data
// folder MISAFIRA_GY_KAYNAK and stops where MISAFIRA_GY_DUR says ("yukleme": while the
// first backup is restored; "yerine": before the first copy takes its place; "arada":
// after the first one did), says "DURDU" and waits there to be killed.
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
    if (Dur == QStringLiteral("yukleme") && S.contains(QStringLiteral("restoring data for table")))
      Bekle();
  };
  const auto Sistem = Y.YerineKoy;
  int Cagri = 0;
  Y.YerineKoy = [&](const QString &AFrom, const QString &ATo) {
    if ((Dur == QStringLiteral("yerine") && Cagri == 0) || (Dur == QStringLiteral("arada") && Cagri == 1))
      Bekle();
    ++Cagri;
    return Sistem(AFrom, ATo);
  };
  Y.GeriYukleBilgiDosyasi({}, qEnvironmentVariable("MISAFIRA_GY_BILGI"), qEnvironmentVariable("MISAFIRA_GY_KAYNAK"));
  std::printf("BITTI\n");
}

TEST_P(DKIBYedekCanli, AKilledRestoreLeavesWholeDatabasesAndTheNextOneFinishes) {
  struct TCase {
    const char *Dur;
    int AnaRows, DosyaRows; // each database whole: the live one (4, 5) or the set's (3, 2)
  } Cases[] = {{"yukleme", 4, 5}, {"yerine", 4, 5}, {"arada", 4, 2}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Dur);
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
    EXPECT_EQ(Engine.Rows(Ana), C.AnaRows);
    EXPECT_EQ(Engine.Rows(Dosya), C.DosyaRows);
    if (C.DosyaRows == 2) { // the set's own DOSYA went in whole
      EXPECT_EQ(Engine.Open(Dosya)->ExecSQLScalar(QStringLiteral("SELECT MAX(ID) FROM T")).toInt(), 2);
    }
  }
  // What the killed runs left is cleared by the next restore, which finishes.
  ASSERT_TRUE(Yedek.GeriYukleBilgiDosyasi({}, Info, Source)) << Warnings.join('\n').toStdString();
  EXPECT_EQ(Engine.Rows(Ana), 3);
  EXPECT_EQ(Engine.Rows(Dosya), 2);
  EXPECT_TRUE(Gecici(Source).isEmpty()) << Gecici(Source).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motorlar, DKIBYedekCanli, testing::Values(ekSunucu, ekGomulu), EngineName);

} // namespace
