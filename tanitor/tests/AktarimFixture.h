#pragma once
// The queue worker of Tanitor's main form against a hotel database: the form made as the
// program makes it, connected to MISAFIRA.FDB with complete settings, roads that record
// the current row they were handed and answer as the test tells them, and queue rows
// written by SQL as the hotel program's hand-off writes them.
#include "dklib/core/data/DkAdConnectionU.h"
#include "platform/db/Params.h"
#include "platform/vcl/Timer.h"
#include "tanitor/AktarimYoluU.h"
#include "tanitor/DkNotify2024.h"
#include "tanitor/tests/AnaFormFixture.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <QDate>
#include <QVariant>

#include <functional>
#include <memory>

namespace TanitorTest {

// What a road was handed: the main form's current-row fields at the call.
struct TGelenKayit {
  qint64 BLKODU = 0;
  QString TC_NO, BELGE_NO, ADI, SOYADI, BABA_ADI, ANNE_ADI, DOGUM_YERI, ULKE_KODU, PLAKA, ODA_NO, ULKE_ID;
  TDateTime DOGUM_TARIHI = 0, GIRIS_TARIHI = 0, CIKIS_TARIHI = 0;
  int ISLEM_TURU = 0, CINSIYET = 0, MEDENI_HALI = 0, JAN_ULKE_ID = 0;
};

// A road of the test: ready when told, records each row, then does what Davranis says
// (records a check-in by default).
class TTestYolu : public TAktarimYolu {
public:
  bool HazirCevabi = true;
  int HazirSorulari = 0;
  QList<TGelenKayit> Gelenler;
  std::function<void(TAnaF *)> Davranis = [](TAnaF *F) { F->IslemSonucYaz(QStringLiteral("Girişi Yapıldı."), 1); };

  bool Hazir(TAnaF *) override {
    ++HazirSorulari;
    return HazirCevabi;
  }
  void Aktar(TAnaF *F) override {
    TGelenKayit K;
    K.BLKODU = F->BLKODU;
    K.TC_NO = F->TC_NO;
    K.BELGE_NO = F->BELGE_NO;
    K.ADI = F->ADI;
    K.SOYADI = F->SOYADI;
    K.BABA_ADI = F->BABA_ADI;
    K.ANNE_ADI = F->ANNE_ADI;
    K.DOGUM_TARIHI = F->DOGUM_TARIHI;
    K.DOGUM_YERI = F->DOGUM_YERI;
    K.ULKE_KODU = F->ULKE_KODU;
    K.PLAKA = F->PLAKA;
    K.ODA_NO = F->ODA_NO;
    K.ISLEM_TURU = F->ISLEM_TURU;
    K.ULKE_ID = F->ULKE_ID;
    K.CINSIYET = F->CINSIYET;
    K.GIRIS_TARIHI = F->GIRIS_TARIHI;
    K.CIKIS_TARIHI = F->CIKIS_TARIHI;
    K.MEDENI_HALI = F->MEDENI_HALI;
    K.JAN_ULKE_ID = F->JAN_ULKE_ID;
    Gelenler << K;
    if (Davranis)
      Davranis(F);
  }
  QList<qint64> Kodlar() const {
    QList<qint64> L;
    for (const auto &K : Gelenler)
      L << K.BLKODU;
    return L;
  }
};

// One queue row as the hand-off writes it (pending, empty message, no result time).
struct TKuyrukSatiri {
  qint64 BLKODU = 0;
  int ISLEM_TURU = 1;
  QString ULKE_KODU = QStringLiteral("DEU");
  int CINSIYET = 0;
  QString ADI = QStringLiteral("Hans");
  QString SOYADI = QStringLiteral("Müller");
};

// The environment switch of the child process that plays a second copy of the program.
inline const char *CCocukVeritabani = "TANITOR_AKTARIM_COCUK_VT";

class TAktarimTesti : public TAnaFormTesti {
protected:
  void SetUp() override {
    TAnaFormTesti::SetUp();
    const QString Cocuk = qEnvironmentVariable(CCocukVeritabani);
    Yol = Cocuk.isEmpty() ? Testing::HotelDatabase() : Cocuk;
    F = FormYap();
    D_Genel->Zenvara_DB->Params()->Add(QStringLiteral("Database=") + Yol);
    D_Genel->Zenvara_DB->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
    D_Genel->Zenvara_DB->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
    D_Genel->Zenvara_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    D_Genel->Zenvara_DB->Open();
    F->EditKullaniciAdi->SetText(QStringLiteral("polis1"));
    F->EditKullaniciSifresi->SetText(QStringLiteral("gizli"));
    F->EditKullaniciTCNo->SetText(QStringLiteral("10000000146"));
    // The police home page counts as reached.
    F->KBSisLogin = true;
    auto P = std::make_unique<TTestYolu>();
    auto J = std::make_unique<TTestYolu>();
    Polis = P.get();
    Jandarma = J.get();
    F->SetAktarimYolu(true, std::move(P));
    F->SetAktarimYolu(false, std::move(J));
    F->DkNotify1->OnNotify = [this](const QString &ATitle, const QString &AMesaj, const QString &ID, int ADelay,
                                    TColor AStart, TColor AEnd, bool AShowPopup, const QString &ASound) {
      Bildirimler << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                         .arg(ATitle, AMesaj, ID)
                         .arg(ADelay)
                         .arg(AStart)
                         .arg(AEnd)
                         .arg(AShowPopup ? 1 : 0)
                         .arg(ASound);
    };
    Baglanti = Testing::OpenConnection(Yol);
  }

  void TearDown() override {
    Baglanti.reset();
    TAnaFormTesti::TearDown();
  }

  void Calistir(const QString &ASql, const QVariantList &AParams = {}) {
    Baglanti->ExecSQL(ASql, AParams);
    Baglanti->Commit();
  }

  void Ekle(const TKuyrukSatiri &S) {
    Calistir(QStringLiteral(
                 "INSERT INTO OTEL_AKBS (BLKODU, BLREZERVASYONKODU, ODA_NO, TC_NO, BELGE_NO, ADI, SOYADI, BABA_ADI, "
                 "ANNE_ADI, DOGUM_TARIHI, DOGUM_YERI, CINSIYET, GIRIS_TARIHI, CIKIS_TARIHI, ULKE_KODU, PLAKA, "
                 "SUBE_KODU, MEDENI_HALI, ISLEM_TURU, ISLEM_SONUC, ISLEM_MESAJ) VALUES (?, 7, '101', ?, ?, ?, ?, "
                 "'Otto', 'Eva', '1980-05-17', 'Bremen', ?, '2026-03-01', '2026-03-04', ?, '34 AB 12', '', 1, ?, 0, "
                 "'')"),
             {S.BLKODU, QStringLiteral("%1").arg(S.BLKODU, 11, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(S.BLKODU),
              S.ADI, S.SOYADI, S.CINSIYET, S.ULKE_KODU, S.ISLEM_TURU});
  }
  void Ekle(std::initializer_list<qint64> AKodlar) {
    for (qint64 K : AKodlar) {
      TKuyrukSatiri S;
      S.BLKODU = K;
      Ekle(S);
    }
  }

  // A column of a queue row as the database holds it now.
  QVariant Deger(qint64 ABlKodu, const char *AColumn) {
    const Variant V = Baglanti->ExecSQLScalar(
        QStringLiteral("SELECT %1 FROM OTEL_AKBS WHERE BLKODU = ?").arg(QString::fromLatin1(AColumn)), {ABlKodu});
    Baglanti->Commit();
    return V;
  }
  bool Var(qint64 ABlKodu) {
    const Variant V = Baglanti->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM OTEL_AKBS WHERE BLKODU = ?"), {ABlKodu});
    Baglanti->Commit();
    return V.toInt() == 1;
  }

  void TikYap() { F->TimerMusteriAktarTimer(F->TimerMusteriAktar); }
  QString Sayim() const { return F->LabelToplamKayit->Caption(); }

  QString Yol;
  TAnaF *F = nullptr;
  TTestYolu *Polis = nullptr;
  TTestYolu *Jandarma = nullptr;
  QStringList Bildirimler;
  std::unique_ptr<TDkAdConnection> Baglanti;
};

} // namespace TanitorTest
