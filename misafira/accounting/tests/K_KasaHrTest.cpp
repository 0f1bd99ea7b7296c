// The cash movement card inside the running program: the cash mode from its menu item with
// its checks and document numbers, the transfer mode from "Banka-Kasa Transferi" with the
// bank row written in the cash row's transaction, the rows that stay as they were written
// and the delete with its bank row and log.
#include "misafira/accounting/K_KasaHrU.h"
#include "misafira/accounting/tests/BankaKartFixture.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QTest>

namespace {

class K_KasaHrKartTesti : public BankaKartTest::TBankaKartTesti {
protected:
  void TearDown() override {
    delete K_KasaHrF;
    TBankaKartTesti::TearDown();
  }
  // The card from its menu item ("Kasa Hareket Girişi" or "Banka-Kasa Transferi").
  TK_KasaHrF *MenudenAc(const char *AItem) {
    TMenuItem *M = AnaF->MenuItem(QString::fromLatin1(AItem));
    EXPECT_NE(M, nullptr);
    if (!M)
      return nullptr;
    M->Click();
    Testing::Settle();
    return K_KasaHrF;
  }
  // A new row with the amount typed into AEdit.
  void YeniSatir(TK_KasaHrF *F, TDBEdit *AEdit, const QString &ATutar) {
    Bas(F->DsInsert);
    ASSERT_EQ(F->KasaHr_Ds->State(), dsInsert);
    if (!ATutar.isEmpty()) {
      AEdit->setFocus();
      QTest::keyClicks(AEdit, ATutar);
      F->DBEditACIKLAMA->setFocus();
    }
  }
};

TEST_F(K_KasaHrKartTesti, TheCashModeChecksTheAmountsAndNumbersTheRows) {
  ASSERT_TRUE(Gir());
  KasaBankaTransferi = true; // left over: the cash command clears it first
  TK_KasaHrF *F = MenudenAc("YKasaHareketGirisi1");
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->TransferModunda());
  EXPECT_EQ(F->LabelGLTUT->Caption(), QStringLiteral("Gelir"));
  EXPECT_FALSE(F->GroupBanka->isVisibleTo(F));
  // Both amounts 0.
  YeniSatir(F, F->DBEditGLTUT, QString());
  Mesajlar.clear();
  EXPECT_FALSE(Kaydet(F->KasaHr_Ds));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Gelir veya Gider tutarından birini girmelisiniz.")});
  EXPECT_EQ(F->KasaHr_Ds->State(), dsInsert);
  F->KasaHr_Ds->Cancel();
  // Key 42 without a number: KH00000042.
  Calistir(QStringLiteral("SET GENERATOR KASAHR_GEN TO 41"));
  YeniSatir(F, F->DBEditGLTUT, QStringLiteral("500"));
  F->DBEditACIKLAMA->setFocus();
  QTest::keyClicks(F->DBEditACIKLAMA, QStringLiteral("Satis"));
  F->DBEditTARIHI->setFocus();
  ASSERT_TRUE(Kaydet(F->KasaHr_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT EVRAK_NO FROM KASAHR WHERE BLKODU=42")).toString(), QStringLiteral("KH00000042"));
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT GLTUT FROM KASAHR WHERE BLKODU=42")).toDouble(), 500);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR")).toInt(), 0);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_KasaHr_kasa.png")).isEmpty());
  // The same number in small letters on another row.
  YeniSatir(F, F->DBEditGDTUT, QStringLiteral("20"));
  F->DBEditEVRAK_NO->setFocus();
  QTest::keyClicks(F->DBEditEVRAK_NO, QStringLiteral("kh00000042"));
  F->DBEditACIKLAMA->setFocus();
  Mesajlar.clear();
  EXPECT_FALSE(Kaydet(F->KasaHr_Ds));
  EXPECT_EQ(Mesajlar,
            QStringList{QStringLiteral("\"kh00000042\" Evrak No Daha önce Başka Bir Harekete Tanımlanmış !")});
  F->KasaHr_Ds->Cancel();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 1);
  // Deleting row 42 logs its date, income and description.
  F->HareketKartAc(QString(), nullptr, 42);
  const QString Tarih = F->KasaHr_Ds->FieldByName(QStringLiteral("TARIHI"))->AsString();
  Cevap = mrYes;
  F->KasaHr_Ds->Delete();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT ACIKLAMA FROM DELETE_LOG WHERE TABLO='KASAHR'")).toString(),
            QStringLiteral("Islem Tarihi : ") + Tarih + QStringLiteral(" Gelir Tutarı : ") +
                FormatFloat(TutarFormati, 500) + QStringLiteral(" Satis"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT KODU FROM DELETE_LOG WHERE TABLO='KASAHR'")).toString(),
            QStringLiteral("KH00000042"));
}

TEST_F(K_KasaHrKartTesti, ARowOfAnotherIntegrationIsNeitherEditedNorDeleted) {
  ASSERT_TRUE(Gir());
  const QString Mesaj = QStringLiteral("Entegrasyon Hareketlerinde Düzenleme ve Silme işlemi Yapamazsınız !!..\r\n"
                                       "Herhangi bir işlem için Entegrasyon bağlantısını açarak yapınız");
  for (const char *Ent : {"CARIHR", "CEKSEN"}) {
    SCOPED_TRACE(Ent);
    Calistir(QStringLiteral("DELETE FROM KASAHR"));
    Calistir(QStringLiteral("INSERT INTO KASAHR (BLKODU, TARIHI, EVRAK_NO, GLTUT, ENTEGRASYON) VALUES "
                            "(7, '2026-03-01', 'KH7', 10, ?)"),
             {QString::fromLatin1(Ent)});
    TK_KasaHrF *F = MenudenAc("YKasaHareketGirisi1");
    ASSERT_NE(F, nullptr);
    F->HareketKartAc(QString(), nullptr, 7);
    EXPECT_FALSE(F->LabelENTEGRASYON->Caption().isEmpty());
    Mesajlar.clear();
    EXPECT_THROW(F->KasaHr_Ds->Edit(), EAbort);
    EXPECT_EQ(Mesajlar, QStringList{Mesaj});
    // The question comes before the refusal.
    Mesajlar.clear();
    Sorular.clear();
    Cevap = mrYes;
    Bas(F->DsDelete);
    EXPECT_EQ(Sorular.size(), 1);
    EXPECT_EQ(Mesajlar, QStringList{Mesaj});
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLKODU=7")).toInt(), 1);
    delete K_KasaHrF;
  }
}

TEST_F(K_KasaHrKartTesti, ATransferWritesItsBankRowAndOnlyItsOwnGoesWithTheDelete) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Calistir(QStringLiteral("SET GENERATOR KASAHR_GEN TO 9"));
  // A movement's bank row with the same number as the cash row to come (key 10).
  Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLBNKODU, BLHSKODU, BLCRKODU, BLCHRKODU, ISLEM_TURU, "
                          "KARTTIPI, TUTAR_BORC, TARIHI) VALUES (900, 3, 4, 7, 10, 4, 0, 70, '2026-03-01')"));
  TK_KasaHrF *F = MenudenAc("YBankaKasaTransferi1");
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(KasaBankaTransferi); // the main form's switch lasts the command only
  EXPECT_TRUE(F->TransferModunda());
  EXPECT_EQ(F->LabelGLTUT->Caption(), QStringLiteral("Bankadan Giren"));
  EXPECT_EQ(F->LabelGDTUT->Caption(), QStringLiteral("Bankaya Çıkan"));
  EXPECT_TRUE(F->GroupBanka->isVisibleTo(F));
  EXPECT_FALSE(F->Yazdir->Enabled());
  // Without a bank.
  YeniSatir(F, F->DBEditGLTUT, QStringLiteral("500"));
  Mesajlar.clear();
  EXPECT_FALSE(Kaydet(F->KasaHr_Ds));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Lütfen Bankayı Seçiniz.")});
  // The bank account from the search dialog.
  HesapSecilecek(4);
  QTest::mouseClick(F->btnBanka, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->DBEditBANKA_ADI->Text(), QStringLiteral("GARANTI - Ticari"));
  ASSERT_TRUE(Kaydet(F->KasaHr_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT ENTEGRASYON FROM KASAHR WHERE BLKODU=10")).toString(), QStringLiteral("BANKAHR"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLCRKODU FROM KASAHR WHERE BLKODU=10")).toLongLong(), 4);
  EXPECT_EQ(Oku(QStringLiteral("SELECT BANKA_ADI FROM KASAHR WHERE BLKODU=10")).toString(),
            QStringLiteral("GARANTI - Ticari"));
  const QString Bizim = QStringLiteral(" FROM BANKAHR WHERE BLCHRKODU=10 AND BLCRKODU=-1");
  ASSERT_EQ(Oku(QStringLiteral("SELECT COUNT(*)") + Bizim).toInt(), 1);
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT TUTAR_ALACAK") + Bizim).toDouble(), 500);
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT TUTAR_BORC") + Bizim).toDouble(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT ISLEM_TURU") + Bizim).toInt(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KARTTIPI") + Bizim).toInt(), 3);
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLBNKODU") + Bizim).toLongLong(), 3);
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLHSKODU") + Bizim).toLongLong(), 4);
  EXPECT_TRUE(Oku(QStringLiteral("SELECT VADESI") + Bizim).isNull());
  EXPECT_EQ(Oku(QStringLiteral("SELECT EVRAK_NO") + Bizim).toString(), QStringLiteral("KH00000010"));
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_KasaHr_transfer.png")).isEmpty());
  // The saved transfer refuses editing.
  Mesajlar.clear();
  EXPECT_THROW(F->KasaHr_Ds->Edit(), EAbort);
  EXPECT_EQ(Mesajlar.size(), 1);
  // Its delete takes its bank row; the movement's row with the same number stays.
  Cevap = mrYes;
  F->KasaHr_Ds->Delete();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*)") + Bizim).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLKODU=900")).toInt(), 1);
}

TEST_F(K_KasaHrKartTesti, ABankRowTheDatabaseRefusesLeavesNoCashRow) {
  ASSERT_TRUE(Gir());
  // A bank and account name of 30 characters each: the text is cut to the column's 50.
  const QString Uzun = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  Banka(3, Uzun, 4, Uzun);
  Reddet(QStringLiteral("BANKAHR"), QStringLiteral("INSERT"));
  TK_KasaHrF *F = MenudenAc("YBankaKasaTransferi1");
  ASSERT_NE(F, nullptr);
  YeniSatir(F, F->DBEditGDTUT, QStringLiteral("80"));
  HesapSecilecek(4);
  QTest::mouseClick(F->btnBanka, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(F->KasaHr_Ds->FieldByName(QStringLiteral("BANKA_ADI"))->AsString(), (Uzun + QStringLiteral(" - ") + Uzun).left(50));
  EXPECT_ANY_THROW(F->KasaHr_Ds->Post());
  EXPECT_EQ(F->KasaHr_Ds->State(), dsInsert);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR")).toInt(), 0);
  // Once the bank takes it, both rows are there; the bank row is a debit (cash paid in).
  Calistir(QStringLiteral("DROP TRIGGER TEST_RED"));
  ASSERT_TRUE(Kaydet(F->KasaHr_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 1);
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT TUTAR_BORC FROM BANKAHR WHERE BLCRKODU=-1")).toDouble(), 80);
}

} // namespace
