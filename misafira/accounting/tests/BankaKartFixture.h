#pragma once
// The bank and cash cards inside the running program: the accounting rules and menu
// commands registered, a signed-in user whose information messages are recorded, a bank
// with an account, and the bank account search dialog answered with a chosen account.
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/A_BankaAramaU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "testing/ModalWindow.h"

#include <memory>

namespace BankaKartTest {

class TBankaKartTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    Surucu.reset();
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  bool Gir(const QString &AUser = QStringLiteral("SYSDBA"), const QString &APassword = OnBuroTest::CFabrikaSifresi) {
    if (!GirisYap(AUser, APassword))
      return false;
    BilgiMesajlariniAl();
    return true;
  }
  // Bank ABanka named AAd with the account AHesap named AHesapAdi.
  void Banka(qint64 ABanka, const QString &AAd, qint64 AHesap, const QString &AHesapAdi, double ALimit = 0) {
    if (Oku(QStringLiteral("SELECT COUNT(*) FROM BANKA_ADI WHERE BLKODU=?"), {ABanka}).toInt() == 0)
      Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI, SUBESI) VALUES (?, ?, 'Merkez')"),
               {ABanka, AAd});
    Calistir(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_NO, VADELI, KREDI_LIMITI, "
                            "POS_KULLAN, KK_KULLAN) VALUES (?, ?, ?, 'TR01', '0', ?, '0', '0')"),
             {AHesap, ABanka, AHesapAdi, ALimit});
  }
  // The next search dialog shown hands back the account AHesap (0: cancelled).
  void HesapSecilecek(qint64 AHesap) {
    Surucu = std::make_unique<Testing::TModalDriver>([AHesap](QWidget *W) {
      auto *F = dynamic_cast<TA_BankaAramaF *>(W);
      if (!F || !F->isVisible())
        return false;
      SecilenBlKodu = static_cast<long double>(AHesap);
      F->SetModalResult(AHesap > 0 ? mrOk : mrCancel);
      return true;
    });
  }
  static void Bas(TAction *A) {
    try {
      A->Execute();
    } catch (const EAbort &) {
    }
  }
  static bool Kaydet(TDataSet *D) {
    try {
      D->Post();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }
  static QVariant Deger(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->Value(); }
  void Reddet(const QString &ATablo, const QString &AOlay, const QString &AKosul = QStringLiteral("1=1")) {
    Calistir(QStringLiteral("CREATE EXCEPTION TEST_RED 'Kayıt reddedildi'"));
    Calistir(QStringLiteral("CREATE TRIGGER TEST_RED FOR %1 BEFORE %2 AS BEGIN IF (%3) THEN EXCEPTION TEST_RED; END")
                 .arg(ATablo, AOlay, AKosul));
  }

  std::unique_ptr<Testing::TModalDriver> Surucu;
};

} // namespace BankaKartTest
