// Backup sets and their restore on the Firebird test server.
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/dbadmin/tests/BackupTestServer.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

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
