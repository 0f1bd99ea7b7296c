#pragma once
// The stay card inside the running program: the card opened as the lists and the menu open
// it, stored stays and guests as the cards save them, the card's fields and the committed
// guest lines.
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "platform/ui/ExtCtrls.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QDateTime>
#include <QTime>

namespace K_RezKFixture {
using OnBuroTest::TOnBuroKartTesti;

// What the clerk does on the card, key by key.
// A date typed into a date edit (its digits over the mask), then Tab.
inline void TarihYaz(TDBDateEdit *AEdit, const QDate &ATarih) {
  Testing::ActivateWindow(AEdit->window());
  QTest::mouseClick(AEdit, Qt::LeftButton);
  QTest::keyClick(AEdit, Qt::Key_Home);
  QTest::keyClicks(AEdit, ATarih.toString(QStringLiteral("ddMMyyyy")));
  QTest::keyClick(AEdit, Qt::Key_Tab);
  Testing::Settle();
}
// The state of the stay chosen in "Durumu": its list opened with a click, the arrow keys to
// the entry ASira ("Giriş Yaptı" 0, "Çıkış Yaptı" 1, "Rezerve" 2, "İptal" 3), Enter.
inline void DurumSec(TK_RezKF *F, int ASira) {
  Testing::ActivateWindow(F->window());
  QTest::mouseClick(F->DBComboREZERVE, Qt::LeftButton);
  QAbstractItemView *Liste = F->DBComboREZERVE->view();
  ASSERT_TRUE(Testing::WaitFor([Liste] { return Liste->isVisible(); }));
  for (int I = 0; I < F->DBComboREZERVE->count() && Liste->currentIndex().row() != ASira; ++I)
    QTest::keyClick(Liste, Liste->currentIndex().row() < ASira ? Qt::Key_Down : Qt::Key_Up);
  QTest::keyClick(Liste, Qt::Key_Return);
  Testing::Settle();
}
// "Kişi Bul (F5)": the guest's first name typed into the search dialog, Enter.
inline void KisiBul(TK_RezKF *F, const QString &AAdi) {
  bool Arandi = false;
  Testing::WhenModal<TA_MusteriAraF>([&](TA_MusteriAraF *A) {
    Testing::ActivateWindow(A);
    A->EditARAMA->setFocus();
    Testing::TypeText(A->EditARAMA, AAdi);
    QTest::keyClick(A->EditARAMA, Qt::Key_Return);
    Arandi = true;
  });
  Testing::ActivateWindow(F->window());
  QTest::keyClick(F, Qt::Key_F5);
  Testing::Settle();
  EXPECT_TRUE(Arandi) << AAdi.toStdString();
}

inline const QString CKaydiTamamla = QStringLiteral("Öncelikle kaydi tamamlayınız.");
inline const QString CKisiEkle = QStringLiteral("Öncelikle Kişi Ekleyiniz !");

class K_RezKartTesti : public TOnBuroKartTesti {
protected:
  void SetUp() override {
    TOnBuroKartTesti::SetUp();
    // A new invoice row asks for its buyer from the guest list: the user declines (Esc)
    // unless the test takes the choice itself (MisafirSeciminiReddet false).
    QObject::connect(&FMisafirSecimi, &QTimer::timeout, [this] {
      QWidget *W = QApplication::activeModalWidget();
      if (MisafirSeciminiReddet && W && W != FReddedilen && K_RezKF && K_RezKF->PanelMisafirSec &&
          W->isAncestorOf(K_RezKF->PanelMisafirSec)) {
        FReddedilen = W;
        ++ReddedilenMisafirSecimi;
        QTest::keyClick(W, Qt::Key_Escape);
      }
    });
    FMisafirSecimi.start(5);
  }
  void TearDown() override {
    FMisafirSecimi.stop();
    delete K_MusteriF;
    delete K_RezKF;
    AcilacakRezKodu = 0;
    CizelgeRezIstegi = TCizelgeRezIstegi();
    SecilenOdaKodu = 0;
    SecilenYatakNo = 0;
    MisafirKartiRezden = false;
    TOnBuroKartTesti::TearDown();
  }

  // A guest as the guest card saves one.
  qint64 Misafir(const QString &AAdi, const QString &ASoyadi, const QVariant &ATcNo = QVariant(),
                 const QVariantMap &ADiger = {}) {
    const qint64 Kod = Oku(QStringLiteral("SELECT GEN_ID(MUSTERI_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    QStringList Kolonlar{QStringLiteral("BLKODU"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                         QStringLiteral("N_TCKIMLIKNO"), QStringLiteral("PASIF")};
    QVariantList Degerler{Kod, AAdi, ASoyadi, ATcNo, 0};
    for (auto I = ADiger.cbegin(); I != ADiger.cend(); ++I) {
      Kolonlar << I.key();
      Degerler << I.value();
    }
    Calistir(QStringLiteral("INSERT INTO MUSTERI (%1) VALUES (%2)")
                 .arg(Kolonlar.join(','), QStringList(Kolonlar.size(), QStringLiteral("?")).join(',')),
             Degerler);
    return Kod;
  }

  struct TSatir {
    qint64 Musteri = 0;
    qint64 Oda = 0;
    int OdaSahibi = 0;
  };
  // A stored stay with its guest lines (DURUM the stay's state).
  qint64 Konaklama(int ARezerve, const QDateTime &AGelis, const QDate &AGidis, const QList<TSatir> &ASatirlar) {
    const qint64 Kod = Oku(QStringLiteral("SELECT GEN_ID(REZERVASYON_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "REZERVE, UCRET, GUNLUKUCRET, SORUMLULUK, KAYDEDEN) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?)"),
             {Kod, AGelis.date(), AGelis.time(), AGidis, QTime(12, 0), ARezerve, QStringLiteral("SYSDBA")});
    for (const TSatir &S : ASatirlar) {
      const qint64 Satir =
          Oku(QStringLiteral("SELECT GEN_ID(REZERVASYON_MUSTERI_GEN, 1) FROM RDB$DATABASE")).toLongLong();
      Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                              "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, 1, ?, 0, ?)"),
               {Satir, Kod, S.Musteri, S.Oda > 0 ? QVariant(S.Oda) : QVariant(), S.OdaSahibi, ARezerve});
    }
    return Kod;
  }

  // Opens the card as the lists do: FormAc, then RezAc with the stay's key.
  TK_RezKF *KartAc(qint64 AKod) {
    Genel::FormAc(K_RezKF);
    if (!K_RezKF)
      return nullptr;
    K_RezKF->RezAc(double(AKod));
    Testing::Settle();
    return K_RezKF;
  }
  // Opens the card on a new stay, as the menu item does.
  TK_RezKF *YeniKartAc() {
    AcilacakRezKodu = -2;
    Genel::FormAc(K_RezKF);
    Testing::Settle();
    return K_RezKF;
  }

  static TField *R(const char *AName) { return K_RezKF->Rez_Ds->FieldByName(QString::fromLatin1(AName)); }
  static TField *M(const char *AName) { return K_RezKF->RezMus_Ds->FieldByName(QString::fromLatin1(AName)); }
  // A column of every guest line, in the dataset's order.
  static QList<QVariant> Satirlar(const char *AName) {
    QList<QVariant> L;
    TDataSet *D = K_RezKF->RezMus_Ds;
    for (int I = 0; I < D->RecordCount(); ++I)
      D->ReadRow(I, [&] { L << (M(AName)->IsNull() ? QVariant() : QVariant(M(AName)->AsVariant())); });
    return L;
  }
  static bool Kaydet() {
    try {
      K_RezKF->Rez_Ds->Post();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }
  // The committed guest lines of a stay: guest key and room owner mark, by line key.
  QList<QPair<qint64, int>> KayitliSatirlar(qint64 ARez) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT BLMUSTERIKODU, ODASAHIBI FROM REZERVASYON_MUSTERI "
                                    "WHERE BLREZERVASYONKODU=%1 ORDER BY BLKODU").arg(ARez));
    Q.Open();
    QList<QPair<qint64, int>> L;
    for (; !Q.Eof(); Q.Next())
      L << qMakePair(Q.Fields()[0]->AsLargeInt(), Q.Fields()[1]->AsInteger());
    return L;
  }

  static QDateTime Simdi() { return QDateTime::currentDateTime(); }

  // A guest line of a stored stay: guest, room, bed, room owner.
  struct TYatakSatiri {
    qint64 Musteri = 0;
    qint64 Oda = 0;
    int Yatak = 1;
    int OdaSahibi = 0;
  };
  // A stored stay as the card saves one: the header's room and guest those of its lines
  // (the first line's room, the last line's guest), DURUM the stay's state.
  qint64 Kayit(int ARezerve, const QDateTime &AGelis, const QDateTime &AGidis, const QList<TYatakSatiri> &ASatirlar,
               double AUcret = 0) {
    const qint64 Kod = Oku(QStringLiteral("SELECT GEN_ID(REZERVASYON_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    QVariant Oda, Musteri;
    for (const TYatakSatiri &S : ASatirlar) {
      if (S.Oda > 0 && !Oda.isValid())
        Oda = S.Oda;
      if (S.Musteri > 0)
        Musteri = S.Musteri;
    }
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "REZERVE, UCRET, GUNLUKUCRET, UCRET_TUR, SORUMLULUK, ODAKODU, MUSTERIKODU, KAYDEDEN) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, 'SYSDBA')"),
             {Kod, AGelis.date(), AGelis.time(), AGidis.date(), AGidis.time(), ARezerve, AUcret, Oda, Musteri});
    for (const TYatakSatiri &S : ASatirlar) {
      const qint64 Satir =
          Oku(QStringLiteral("SELECT GEN_ID(REZERVASYON_MUSTERI_GEN, 1) FROM RDB$DATABASE")).toLongLong();
      Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                              "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
               {Satir, Kod, S.Musteri > 0 ? QVariant(S.Musteri) : QVariant(), S.Oda > 0 ? QVariant(S.Oda) : QVariant(),
                S.Yatak, S.OdaSahibi, ARezerve});
    }
    return Kod;
  }
  // The guest's current account (CARI with BLMUSKODU).
  qint64 CariHesap(qint64 AMusteri) {
    const qint64 Kod = Oku(QStringLiteral("SELECT GEN_ID(CARI_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, BLMUSKODU, ADI) VALUES (?, ?, 'Hesap')"), {Kod, AMusteri});
    return Kod;
  }
  // A folio movement of a stay on an account.
  void Hareket(qint64 ARez, qint64 ACari, double ABorc, double AAlacak, const QString &AOzelKod) {
    const qint64 Kod = Oku(QStringLiteral("SELECT GEN_ID(CARIHR_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, KAYIT_TARIHI, BORC, ALACAK, OZEL_KODU) "
                            "VALUES (?, ?, ?, CURRENT_DATE, ?, ?, ?)"),
             {Kod, ACari, ARez, ABorc, AAlacak, AOzelKod});
  }
  // Settings of AYAR ("COLUMN=value, ..."), read again by the card.
  void AyarYaz(const QString &AAtamalar) {
    Calistir(QStringLiteral("UPDATE AYAR SET %1 WHERE BLKODU=1").arg(AAtamalar));
    D_Genel->Ayar_Ds->Close();
  }
  // The committed DURUM of every guest line of a stay.
  QList<int> SatirDurumlari(qint64 ARez) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(
        QStringLiteral("SELECT DURUM FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=%1 ORDER BY BLKODU").arg(ARez));
    Q.Open();
    QList<int> L;
    for (; !Q.Eof(); Q.Next())
      L << Q.Fields()[0]->AsInteger();
    return L;
  }
  static QDateTime An(int AYil, int AAy, int AGun, int ASaat = 12, int ADakika = 0) {
    return QDateTime(QDate(AYil, AAy, AGun), QTime(ASaat, ADakika));
  }

  bool MisafirSeciminiReddet = true;
  int ReddedilenMisafirSecimi = 0;

private:
  QTimer FMisafirSecimi;
  QPointer<QWidget> FReddedilen;
};

} // namespace K_RezKFixture
