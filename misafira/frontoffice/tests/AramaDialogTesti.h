#pragma once
// The search dialogs on a fresh hotel database: the data module connected, rows put in by
// SQL on a connection of their own, the dialogs shown without a modal loop where the
// behaviour allows (their questions are answered through the recorded messages).
#include "misafira/frontoffice/A_AcentaAraU.h"
#include "misafira/frontoffice/A_BankaAramaU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/A_PersonelAramaU.h"
#include "misafira/frontoffice/A_RezAraU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Params.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QPointer>
#include <QTest>

#include <functional>

namespace AramaDialog {

// Makes one dialog (not shown).
using TYapici = std::function<TA_AramaBaseF *()>;

template <class T> TYapici Yapici() {
  return [] { return CreateForm<T>(nullptr); };
}

class TAramaDialogTesti : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    ShellTest::TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
    SecilenBlKodu = 0;
    SecilenAdSoyad.clear();
    SecilenUnvan.clear();
  }

  void TearDown() override {
    for (const QPointer<TA_AramaBaseF> &F : FAcilanlar)
      delete F.data();
    FAcilanlar.clear();
    Testing::Settle();
    SecilenBlKodu = 0;
    SecilenAdSoyad.clear();
    SecilenUnvan.clear();
    ShellTest::TVeriModuluTesti::TearDown();
  }

  // The dialog shown without a modal loop (its show filters); freed at the end of the test
  // unless it freed itself.
  template <class T = TA_AramaBaseF> T *Goster(const TYapici &AYapici) {
    TA_AramaBaseF *F = AYapici();
    FAcilanlar << F;
    F->Show();
    Testing::Settle();
    return static_cast<T *>(F);
  }
  template <class T> T *Goster() { return Goster<T>(Yapici<T>()); }

  // The values of a column over every listed row, in the listed order.
  static QStringList Sutun(TA_AramaBaseF *F, const char *AAlan) {
    QStringList L;
    TDkAdQuery *Q = F->Arama_Q;
    if (!Q->Active())
      return L;
    for (Q->First(); !Q->Eof(); Q->Next())
      L << Q->FieldByName(QString::fromLatin1(AAlan))->AsString();
    Q->First();
    return L;
  }
  static QString Sql(TA_AramaBaseF *F) { return F->Arama_Q->SQL()->Text(); }

  // Types the text into the search edit as a user would (every character a change).
  static void Yaz(TA_AramaBaseF *F, const QString &AMetin) {
    F->EditARAMA->setFocus();
    QTest::keyClicks(F->EditARAMA, AMetin);
  }
  static void Enter(TA_AramaBaseF *F) { QTest::keyClick(F->EditARAMA, Qt::Key_Return); }

  // Chooses the search column by caption.
  static void Kriter(TA_AramaBaseF *F, const QString &ABaslik) {
    const int I = F->RadioAramaKriteri->Items().IndexOf(ABaslik);
    ASSERT_GE(I, 0) << ABaslik.toStdString();
    F->RadioAramaKriteri->SetItemIndex(I);
  }

  static void Resim(TA_AramaBaseF *F, const QString &AAd) {
    Testing::Settle();
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), AAd + QStringLiteral(".png")).isEmpty());
  }

  // --- Rows.
  void Personel(int AKod, const QString &AAdi, const QString &ASoyadi, const QString &AKullanici,
                const QString &ADahili, int ADurumu, int AArac) {
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI, DAHILINO, DURUMU, ARAC_KULLANMA) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {AKod, AKullanici, AAdi, ASoyadi, ADahili, ADurumu, AArac});
  }
  void Cari(int AKod, const QString &ACariKodu, const QString &AAdi, const QString &ASoyadi, const QString &AUnvani,
            int ARiskli = 0, const QString &ARiskNotu = QString(), const QString &ATcNo = QString()) {
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI, RISKLI_MUSTERI, RISK_NOTU, "
                            "N_TCNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {AKod, ACariKodu, AAdi, ASoyadi, AUnvani, ARiskli, ARiskNotu, ATcNo});
  }
  void Banka(int AKod, const QString &AAdi, const QString &ASubesi) {
    Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI, SUBESI) VALUES (?, ?, ?)"),
             {AKod, AAdi, ASubesi});
  }
  void Hesap(int AKod, int ABanka, const QString &ATanimi, const QString &AHesapNo, const QString &AVadeli,
             bool AKapali = false) {
    Calistir(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_NO, VADELI, KAPANIS_TARIHI) "
                            "VALUES (?, ?, ?, ?, ?, %1)")
                 .arg(AKapali ? QStringLiteral("DATE '2025-12-31'") : QStringLiteral("NULL")),
             {AKod, ABanka, ATanimi, AHesapNo, AVadeli});
  }
  void Acenta(int AKod, const QString &AKisaAdi, const QString &AUnvani, const QString &AAdi, const QString &ASoyadi,
              int AAktif = 1) {
    Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, KISA_ADI, TICARI_UNVANI, ADI, SOYADI, ACENTAAKTIF) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {AKod, AKisaAdi, AUnvani, AAdi, ASoyadi, AAktif});
  }
  void Musteri(int AKod, const QString &AAdi, const QString &ASoyadi, const QString &AUnvan = QString(),
               int APasif = 0, int AKaraListe = 0, const QString &AAciklama = QString(),
               const QString &ATcNo = QString()) {
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, TICARI_UNVAN, PASIF, KARALISTE, "
                            "KARALISTEACIKLAMA, N_TCKIMLIKNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {AKod, AAdi, ASoyadi, AUnvan, APasif, AKaraListe, AAciklama, ATcNo});
  }
  // A stay with one guest line of the guest.
  void Rezervasyon(int AKod, int AMusteri, int ASatir) {
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, REZERVE) VALUES (?, 2)"), {AKod});
    Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU) "
                            "VALUES (?, ?, ?)"),
             {ASatir, AKod, AMusteri});
  }

private:
  QList<QPointer<TA_AramaBaseF>> FAcilanlar;
};

} // namespace AramaDialog
