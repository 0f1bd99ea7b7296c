// Identity scanning from the guest card with a stand-in scanner program in the KIMLIKYOL
// folder: the setting checks, the parameter line of each kind, the copy by kind (dates,
// marital status, province and district of a licence), the readings that copy nothing,
// the time-out that stops only the started scanner, and a licence front that keeps the
// guest's identity number.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DKKimlik.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/frontoffice/K_MusteriU.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

namespace {

// The stand-in: logs its three items, then either waits for ever ("sonsuz" in its folder,
// or first item "bekle") or writes the prepared result of its kind as Dolmatek.txt.
const char *const CBetik = "#!/bin/sh\n"
                           "d=$(dirname \"$0\")\n"
                           "echo \"$1|$2|$3\" >> \"$d/args.log\"\n"
                           "if [ -f \"$d/sonsuz\" ] || [ \"$1\" = bekle ]; then exec sleep 600; fi\n"
                           "cp \"$d/sonuc$2$3.txt\" \"$d/Dolmatek.txt\"\n";

class KimlikTaramaTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void TearDown() override {
    delete K_MusteriF;
    TOnBuroKartTesti::TearDown();
  }
  QString Klasor() const { return Testing::Home() + QStringLiteral("kimlik/"); }
  void ProgramKur() {
    QDir().mkpath(Klasor());
    QFile F(Klasor() + QStringLiteral("kimliktarama"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(CBetik);
    F.close();
    F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void Sonuc(const char *AKod, const QStringList &ASatirlar) {
    QFile F(Klasor() + QStringLiteral("sonuc%1.txt").arg(QString::fromLatin1(AKod)));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(StringToCp1254(ASatirlar.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  QStringList Cagrilar() const {
    QFile F(Klasor() + QStringLiteral("args.log"));
    if (!F.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  TK_MusteriF *KartAc() {
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, N_TCKIMLIKNO, N_MEDENIHAL) "
                            "VALUES (1, 'Eski', 'Kayit', '10000000146', 0)"));
    Genel::FormAc(K_MusteriF);
    Testing::Settle();
    if (K_MusteriF)
      K_MusteriF->MisafirKartAc(1);
    return K_MusteriF;
  }
  static void Yol(const QString &AYol) { AnaF->FSAyar->SetStoredValue(QStringLiteral("KIMLIKYOL"), AYol); }
  TField *Alan(const char *AAd) const {
    return K_MusteriF->Musteri_Ds->FieldByName(QString::fromLatin1(AAd));
  }
  // Runs "Kimlik Tarama" and answers the dialog: the item (empty: "Vazgec"; "x": the
  // window's close box).
  bool Tara(const QString &ASecenek) {
    bool Gordu = false;
    Testing::TModalDriver Surucu([&](QWidget *W) {
      auto *F = dynamic_cast<TForm *>(W);
      if (!F || F->Name() != QStringLiteral("KimlikOkuma"))
        return false;
      Gordu = true;
      if (ASecenek == QStringLiteral("x")) {
        F->close();
        return true;
      }
      if (!ASecenek.isEmpty())
        for (QRadioButton *B : F->findChildren<QRadioButton *>())
          if (B->text() == ASecenek)
            QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
      for (TButton *B : F->findChildren<TButton *>())
        if (B->Caption() == (ASecenek.isEmpty() ? QStringLiteral("Vazgec") : QStringLiteral("Tara")))
          QTest::mouseClick(B, Qt::LeftButton);
      return true;
    });
    K_MusteriF->btnKimlikTarama1->SetVisible(true);
    QTest::mouseClick(K_MusteriF->btnKimlikTarama1, Qt::LeftButton);
    Testing::Settle();
    return Gordu;
  }
};

TEST_F(KimlikTaramaTesti, AnEmptyFolderOrAMissingProgramStopsBeforeAnythingStarts) {
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(KartAc(), nullptr);
  Yol(QString());
  K_MusteriF->btnKimlikTarama1->SetVisible(true);
  QTest::mouseClick(K_MusteriF->btnKimlikTarama1, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral(
                          "Lütfen kimlik okuma kurulum yolunu belirtiniz! Genel ayarlardan bu işlemi yapabilirsiniz.")});
  Mesajlar.clear();
  QDir().mkpath(Klasor());
  Yol(Klasor());
  K_MusteriF->btnKimlikTarama1->SetVisible(true);
  QTest::mouseClick(K_MusteriF->btnKimlikTarama1, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Mesajlar, QStringList{QLatin1Char('"') + Klasor() +
                                  QStringLiteral("\" Belirtilen yolda kimliktarama.exe dosyası bulunamadı.")});
  EXPECT_TRUE(Cagrilar().isEmpty());
  EXPECT_EQ(K_MusteriF->Musteri_Ds->State(), dsBrowse);
}

TEST_F(KimlikTaramaTesti, EachKindStartsTheScannerWithItsItemsAndIsCopiedIntoTheGuest) {
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(KartAc(), nullptr);
  ProgramKur();
  Yol(Klasor());
  Sonuc("00", {"A12", "B34", "12345678950", "YILMAZ", "Mehmet", "Ayşe", "Ali", "İZMİR", "01/02/1980"});
  Sonuc("01", {"EVLİ", "MUĞLA", "BODRUM", "Merkez", "12", "34", "56", "BODRUM", "Yenileme"});
  Sonuc("10", {"Veli", "Demir", "ANKARA", "B999", "03/04/2010"});
  Sonuc("11", {"ANKARA-ÇANKAYA", "Kızılay", "7", "8", "9", "Baba", "Ana", "Sivas", "Kayıp"});

  // The identity card's front.
  ASSERT_TRUE(Tara(QStringLiteral("Kimlik On")));
  EXPECT_EQ(Alan("HUVIYETNO")->AsString(), QStringLiteral("A12"));
  EXPECT_EQ(Alan("SERINO")->AsString(), QStringLiteral("B34"));
  EXPECT_EQ(Alan("N_TCKIMLIKNO")->AsString(), QStringLiteral("12345678950"));
  EXPECT_EQ(Alan("SOYADI")->AsString(), QStringLiteral("YILMAZ"));
  EXPECT_EQ(Alan("N_BABAADI")->AsString(), QStringLiteral("Mehmet"));
  EXPECT_EQ(Alan("N_ANAADI")->AsString(), QStringLiteral("Ayşe"));
  EXPECT_EQ(Alan("ADI")->AsString(), QStringLiteral("Ali"));
  EXPECT_EQ(Alan("N_DOGUMYERI")->AsString(), QStringLiteral("İZMİR"));
  EXPECT_EQ(DateTimeToQDateTime(Alan("N_DOGTAR")->AsDateTime()).date(), QDate(1980, 2, 1));
  EXPECT_EQ(K_MusteriF->Musteri_Ds->State(), dsEdit);

  // The back: "EVLİ" (a code-page 1254 letter) is married; a 9-line file leaves the last two empty.
  ASSERT_TRUE(Tara(QStringLiteral("Kimlik Arka")));
  EXPECT_EQ(Alan("N_MEDENIHAL")->AsInteger(), 1);
  EXPECT_EQ(Alan("N_IL")->AsString(), QStringLiteral("MUĞLA"));
  EXPECT_EQ(Alan("N_VERNEDEN")->AsString(), QStringLiteral("Yenileme"));
  EXPECT_TRUE(K_MusteriF->DKKimlik1->Kayit.isEmpty());
  EXPECT_TRUE(K_MusteriF->DKKimlik1->Verilistarihi.isEmpty());
  Sonuc("01", {"BEKAR", "MUĞLA", "BODRUM", "Merkez", "12", "34", "56", "BODRUM", "Yenileme", "K", "05/06/2015"});
  ASSERT_TRUE(Tara(QStringLiteral("Kimlik Arka")));
  EXPECT_EQ(Alan("N_MEDENIHAL")->AsInteger(), 2);
  EXPECT_EQ(DateTimeToQDateTime(Alan("N_VERTAR")->AsDateTime()).date(), QDate(2015, 6, 5));

  // The licence's back, then its front: the front keeps the guest's identity number.
  ASSERT_TRUE(Tara(QStringLiteral("Ehliyet Arka")));
  EXPECT_EQ(Alan("N_IL")->AsString(), QStringLiteral("ANKARA"));
  EXPECT_EQ(Alan("N_ILCE")->AsString(), QStringLiteral("ÇANKAYA"));
  EXPECT_EQ(Alan("N_MAHKOY")->AsString(), QStringLiteral("Kızılay"));
  Alan("N_TCKIMLIKNO")->SetAsString(QStringLiteral("10000000146"));
  ASSERT_TRUE(Tara(QStringLiteral("Ehliyet On")));
  EXPECT_EQ(Alan("HUVIYETNO")->AsString(), QStringLiteral("B999"));
  EXPECT_EQ(Alan("ADI")->AsString(), QStringLiteral("Veli"));
  EXPECT_EQ(Alan("SOYADI")->AsString(), QStringLiteral("Demir"));
  EXPECT_EQ(Alan("N_TCKIMLIKNO")->AsString(), QStringLiteral("10000000146"));
  EXPECT_EQ(Alan("N_BABAADI")->AsString(), QStringLiteral("Mehmet"));

  EXPECT_EQ(Cagrilar(), (QStringList{QStringLiteral("Dolmatek|0|0"), QStringLiteral("Dolmatek|0|1"),
                                     QStringLiteral("Dolmatek|0|1"), QStringLiteral("Dolmatek|1|1"),
                                     QStringLiteral("Dolmatek|1|0")}));
}

TEST_F(KimlikTaramaTesti, NormalScanCancelAndTheCloseBoxLeaveTheGuestUntouched) {
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(KartAc(), nullptr);
  ProgramKur();
  Yol(Klasor());
  Sonuc("00", {"A12", "B34", "12345678950", "YILMAZ", "Mehmet", "Ayşe", "Ali", "İZMİR", "01/02/1980"});
  for (const QString &S : {QStringLiteral("Normal Tarama"), QString(), QStringLiteral("x")}) {
    SCOPED_TRACE(S.toStdString());
    ASSERT_TRUE(Tara(S));
    EXPECT_EQ(K_MusteriF->Musteri_Ds->State(), dsBrowse);
    EXPECT_EQ(Alan("ADI")->AsString(), QStringLiteral("Eski"));
  }
  EXPECT_EQ(K_MusteriF->DKKimlik1->KimlikTuru, kmNone);
  // "Normal Tarama" read a front; the other two started nothing.
  EXPECT_EQ(Cagrilar(), QStringList{QStringLiteral("Dolmatek|0|0")});
  EXPECT_EQ(K_MusteriF->DKKimlik1->Adi, QStringLiteral("Ali"));
}

TEST_F(KimlikTaramaTesti, AScannerThatNeverEndsIsStoppedAndOnlyThatOne) {
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(KartAc(), nullptr);
  ProgramKur();
  Yol(Klasor());
  // A process of the same program that the card did not start.
  QProcess Baska;
  Baska.start(Klasor() + QStringLiteral("kimliktarama"), {QStringLiteral("bekle"), QString(), QString()});
  ASSERT_TRUE(Baska.waitForStarted());
  QFile(Klasor() + QStringLiteral("sonsuz")).open(QIODevice::WriteOnly);
  K_MusteriF->DKKimlik1->Timer1->setInterval(300);
  ASSERT_TRUE(Tara(QStringLiteral("Kimlik On")));
  EXPECT_FALSE(K_MusteriF->DKKimlik1->Timer1->isActive());
  EXPECT_EQ(Baska.state(), QProcess::Running);
  Baska.kill();
  Baska.waitForFinished();
  // The stopped scanner wrote no result: nothing was read.
  EXPECT_TRUE(K_MusteriF->DKKimlik1->Adi.isEmpty());
  EXPECT_EQ(Cagrilar(), (QStringList{QStringLiteral("bekle||"), QStringLiteral("Dolmatek|0|0")}));
}

TEST(KimlikSatirlari, ProvinceAndDistrictOfALicenceBack) {
  const struct {
    const char *Satir, *Il, *Ilce;
  } Durumlar[] = {{"ANKARA-ÇANKAYA", "ANKARA", "ÇANKAYA"},
                  {"ANKARA/ÇANKAYA", "ANKARA", "ÇANKAYA"},
                  {"ÇANKAYA", "", "ÇANKAYA"},
                  {"A/B-C", "A/B", "C"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Satir);
    QString Il = QStringLiteral("eski"), Ilce;
    TDKKimlik::IlIlceAyir(QString::fromUtf8(D.Satir), Il, Ilce);
    EXPECT_EQ(Il, QString::fromUtf8(D.Il));
    EXPECT_EQ(Ilce, QString::fromUtf8(D.Ilce));
  }
}

} // namespace
