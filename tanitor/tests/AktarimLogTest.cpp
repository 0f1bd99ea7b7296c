// The queue worker and the logs together: a recorded result shows in the transfer log of
// today, a failed row put back into the queue is sent at the next tick, and the worker's
// diagnostic line on the page "Log".
#include "tanitor/tests/AktarimFixture.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

namespace {

class AktarimLogTest : public TanitorTest::TAktarimTesti {
protected:
  // The queue rows stay today, so that the log's default dates show them.
  void Bugune() { Calistir(QStringLiteral("UPDATE OTEL_AKBS SET GIRIS_TARIHI = CURRENT_DATE, CIKIS_TARIHI = CURRENT_DATE")); }
  bool Listede(qint64 AKod) { return F->LogSrc_M->Locate(QStringLiteral("BLKODU"), qlonglong(AKod), 0); }
};

TEST_F(AktarimLogTest, ARecordedResultShowsInTheLogOfTodayOnlyWhenBothDatesStandOnToday) {
  Ekle({10, 11});
  Bugune();
  // Both dates on today: the log is listed again once the result is in the database.
  TikYap();
  ASSERT_EQ(Polis->Kodlar(), (QList<qint64>{10}));
  ASSERT_TRUE(Listede(10));
  EXPECT_EQ(F->LogSrc_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger(), 1);
  EXPECT_EQ(F->LogSrc_M->FieldByName(QStringLiteral("ISLEM_MESAJ"))->AsString(), QStringLiteral("Girişi Yapıldı."));
  // Another date: the log is left as it was.
  F->DateEditCikisTarihi->SetDate(Date() + 1);
  TikYap();
  ASSERT_EQ(Polis->Kodlar(), (QList<qint64>{10, 11}));
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 1);
  EXPECT_FALSE(Listede(11));
}

TEST_F(AktarimLogTest, AFailedRowPutBackIntoTheQueueIsSentAtTheNextTick) {
  Ekle({10});
  Bugune();
  Polis->Davranis = [](TAnaF *A) {
    A->IslemSonucYaz(QStringLiteral("Müşteriye ait giriş kaydı olduğu için tekrar giriş yapılamadı."), 4);
  };
  TikYap();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 4);
  // Not retried by itself.
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), (QList<qint64>{10}));
  // "Aktarım Listesine Taşı" on the log's row.
  F->LogListele();
  ASSERT_TRUE(Listede(10));
  F->T1->Click();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  EXPECT_TRUE(Deger(10, "ISLEM_MESAJ").isNull());
  Polis->Davranis = [](TAnaF *A) { A->IslemSonucYaz(QStringLiteral("Girişi Yapıldı."), 1); };
  TikYap();
  EXPECT_EQ(Polis->Kodlar(), (QList<qint64>{10, 10}));
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Girişi Yapıldı."));
}

TEST_F(AktarimLogTest, IncompleteSettingsOrDurdurWriteOnlyTheDiagnosticLine) {
  Ekle({10});
  // The page "Log" shows (its switch file was there at start).
  F->TabSheetLog->SetTabVisible(true);
  F->EditKullaniciSifresi->SetText(QString());
  TikYap();
  ASSERT_EQ(F->MemoLog->Lines().size(), 1);
  EXPECT_TRUE(F->MemoLog->Lines().first().contains(QStringLiteral("Satır Numarası: 1031 : Ayarlar - Giriş Bilgileri Yok - URL : ")))
      << F->MemoLog->Lines().first().toStdString();
  F->EditKullaniciSifresi->SetText(QStringLiteral("gizli"));
  F->actDurdur->Execute();
  EXPECT_EQ(F->actDurdur->Caption(), QStringLiteral("Başlat"));
  ASSERT_EQ(F->MemoLog->Lines().size(), 2);
  EXPECT_TRUE(F->MemoLog->Lines().first().contains(QStringLiteral(": Ayarlar - Giriş Bilgileri Yok - URL : ")));
  EXPECT_TRUE(Polis->Gelenler.isEmpty());
  // The row is listed all the same, as waiting.
  EXPECT_EQ(Sayim(), QStringLiteral("Toplam Kayıt Sayısı : 1"));
}

} // namespace
