// Identity scanning from the guest card with a stand-in scanner program in the KIMLIKYOL
// folder: the setting checks, the parameter line of each kind, the copy by kind (dates,
// marital status, province and district of a licence), the readings that copy nothing,
// the time-out that stops only the started scanner, and a licence front that keeps the
// guest's identity number; the component's archive mode, where the scanner's own software
// leaves its texts under the scanner folder.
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
#include <QImage>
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

// The archive stand-in: the scanner's own software, run when its button is pressed; it logs
// the reading's name and leaves the prepared text (and picture, when there is one) of that
// name in the archive folder (the picture into the folder of the second item).
const char *const CArsivBetik = "#!/bin/sh\n"
                                "d=$(dirname \"$0\")\n"
                                "echo \"$1\" >> \"$d/args.log\"\n"
                                "mkdir -p \"$d/Images/Archive\"\n"
                                "cp \"$d/hazir/$1.txt\" \"$d/Images/Archive/$1.txt\"\n"
                                "if [ -f \"$d/hazir/$1.jpg\" ]; then cp \"$d/hazir/$1.jpg\" \"$2/$1.jpg\"; fi\n";

class KimlikTaramaTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  // The card is deleted before the base class clears up, while what the base set up is still
  // there. Deleting a null pointer does nothing, so a test that stopped before the card opened may
  // pass through here too.
  void TearDown() override {
    delete K_MusteriF;
    TOnBuroKartTesti::TearDown();
  }
  // The path ends in "/", so file names are appended directly. The missing-program message is
  // compared with this exact text.
  QString Klasor() const { return Testing::Home() + QStringLiteral("kimlik/"); }
  // An ASSERT here leaves only this helper, not the calling test; the test goes on with the
  // failure recorded.
  void ProgramKur() {
    QDir().mkpath(Klasor());
    QFile F(Klasor() + QStringLiteral("kimliktarama"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(CBetik);
    // Closing writes the script out before anything can run it; the execute permission set next is
    // what lets it be started as a program.
    F.close();
    F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // AKod is the scanner's second and third items joined: "01" writes sonuc01.txt, which the script
  // copies when started with 0 and 1. A second call with the same code replaces the earlier
  // result.
  void Sonuc(const char *AKod, const QStringList &ASatirlar) {
    QFile F(Klasor() + QStringLiteral("sonuc%1.txt").arg(QString::fromLatin1(AKod)));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The text is written in code page 1254 with CR LF line ends, so a Turkish letter such as "İ"
    // is one byte and a reader that assumed UTF-8 would get it wrong.
    F.write(StringToCp1254(ASatirlar.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  // A missing log gives an empty list, which the tests take as "never started". Empty items still
  // show their bars, as in "bekle||".
  QStringList Cagrilar() const {
    QFile F(Klasor() + QStringLiteral("args.log"));
    if (!F.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Call it once per test, as it inserts the row BLKODU 1 itself. The marital status starts at 0
  // so that the 1 and 2 expected later can only come from a scan.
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
  // Reads the card's own dataset, so values copied by a scan are seen while the record is still
  // being edited.
  TField *Alan(const char *AAd) const {
    return K_MusteriF->Musteri_Ds->FieldByName(QString::fromLatin1(AAd));
  }
  // Runs "Kimlik Tarama" and answers the dialog: the item (empty: "Vazgec"; "x": the
  // window's close box).
  bool Tara(const QString &ASecenek) {
    // Stays false when the dialog never appears, so ASSERT_TRUE(Tara(...)) also proves that it
    // opened.
    bool Gordu = false;
    // The driver must exist before the button is pressed: the dialog is modal, and the press does
    // not return until something answers it.
    Testing::TModalDriver Surucu([&](QWidget *W) {
      auto *F = dynamic_cast<TForm *>(W);
      if (!F || F->Name() != QStringLiteral("KimlikOkuma"))
        return false;
      Gordu = true;
      if (ASecenek == QStringLiteral("x")) {
        F->close();
        return true;
      }
      // The click goes 6 pixels from the left, on the round mark, because a radio button wider
      // than its text ignores clicks beyond it. A text that matches no button selects nothing, and
      // "Tara" is then pressed with the dialog's own choice.
      if (!ASecenek.isEmpty())
        for (QRadioButton *B : F->findChildren<QRadioButton *>())
          if (B->text() == ASecenek)
            QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
      for (TButton *B : F->findChildren<TButton *>())
        if (B->Caption() == (ASecenek.isEmpty() ? QStringLiteral("Vazgec") : QStringLiteral("Tara")))
          QTest::mouseClick(B, Qt::LeftButton);
      return true;
    });
    // Shown here so that the press does not depend on whether the card itself shows the button.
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
  // Cleared so that the next comparison sees the second message alone; comparing the whole list
  // also proves there was just one.
  Mesajlar.clear();
  // The folder now exists but ProgramKur was not called, so the program is the only thing missing.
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
  // Fields are taken by line position. On this front the first name is the seventh line, after the
  // father's and mother's names.
  Sonuc("00", {"A12", "B34", "12345678950", "YILMAZ", "Mehmet", "Ayşe", "Ali", "İZMİR", "01/02/1980"});
  Sonuc("01", {"EVLİ", "MUĞLA", "BODRUM", "Merkez", "12", "34", "56", "BODRUM", "Yenileme"});
  // The licence front has its own order: first name, surname, province, number, date.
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
  // The day comes first: "01/02/1980" is 1 February. Read month first, it would be 2 January and
  // fail here.
  EXPECT_EQ(DateTimeToQDateTime(Alan("N_DOGTAR")->AsDateTime()).date(), QDate(1980, 2, 1));
  // The scan leaves the record in edit; nothing has been posted.
  EXPECT_EQ(K_MusteriF->Musteri_Ds->State(), dsEdit);

  // The back: "EVLİ" (a code-page 1254 letter) is married; a 9-line file leaves the last two empty.
  ASSERT_TRUE(Tara(QStringLiteral("Kimlik Arka")));
  EXPECT_EQ(Alan("N_MEDENIHAL")->AsInteger(), 1);
  EXPECT_EQ(Alan("N_IL")->AsString(), QStringLiteral("MUĞLA"));
  EXPECT_EQ(Alan("N_VERNEDEN")->AsString(), QStringLiteral("Yenileme"));
  EXPECT_TRUE(K_MusteriF->DKKimlik1->Kayit.isEmpty());
  EXPECT_TRUE(K_MusteriF->DKKimlik1->Verilistarihi.isEmpty());
  // The same back with eleven lines: "BEKAR" turns the status from 1 to 2, and the eleventh line
  // supplies the issue date, 5 June 2015.
  Sonuc("01", {"BEKAR", "MUĞLA", "BODRUM", "Merkez", "12", "34", "56", "BODRUM", "Yenileme", "K", "05/06/2015"});
  ASSERT_TRUE(Tara(QStringLiteral("Kimlik Arka")));
  EXPECT_EQ(Alan("N_MEDENIHAL")->AsInteger(), 2);
  EXPECT_EQ(DateTimeToQDateTime(Alan("N_VERTAR")->AsDateTime()).date(), QDate(2015, 6, 5));

  // The licence's back, then its front: the front keeps the guest's identity number.
  ASSERT_TRUE(Tara(QStringLiteral("Ehliyet Arka")));
  // "ANKARA-ÇANKAYA" is split at the dash and replaces the MUĞLA and BODRUM left by the identity
  // card.
  EXPECT_EQ(Alan("N_IL")->AsString(), QStringLiteral("ANKARA"));
  EXPECT_EQ(Alan("N_ILCE")->AsString(), QStringLiteral("ÇANKAYA"));
  EXPECT_EQ(Alan("N_MAHKOY")->AsString(), QStringLiteral("Kızılay"));
  // The identity card had put 12345678950 here. A different number is set so that a licence front
  // copying a leftover one would show.
  Alan("N_TCKIMLIKNO")->SetAsString(QStringLiteral("10000000146"));
  ASSERT_TRUE(Tara(QStringLiteral("Ehliyet On")));
  EXPECT_EQ(Alan("HUVIYETNO")->AsString(), QStringLiteral("B999"));
  EXPECT_EQ(Alan("ADI")->AsString(), QStringLiteral("Veli"));
  EXPECT_EQ(Alan("SOYADI")->AsString(), QStringLiteral("Demir"));
  EXPECT_EQ(Alan("N_TCKIMLIKNO")->AsString(), QStringLiteral("10000000146"));
  // Still the father's name from the identity card's front: neither licence side replaced it,
  // although the back has a line "Baba".
  EXPECT_EQ(Alan("N_BABAADI")->AsString(), QStringLiteral("Mehmet"));

  // The second item is the document (0 identity card, 1 licence) and the third the side (0 front,
  // 1 back). The back was scanned twice, hence 0 and 1 twice.
  EXPECT_EQ(Cagrilar(), (QStringList{QStringLiteral("Dolmatek|0|0"), QStringLiteral("Dolmatek|0|1"),
                                     QStringLiteral("Dolmatek|0|1"), QStringLiteral("Dolmatek|1|1"),
                                     QStringLiteral("Dolmatek|1|0")}));
}

TEST_F(KimlikTaramaTesti, NormalScanCancelAndTheCloseBoxLeaveTheGuestUntouched) {
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(KartAc(), nullptr);
  ProgramKur();
  Yol(Klasor());
  // A complete front is ready in all three rounds, so an unchanged guest means the copy was
  // withheld, not that there was nothing to read.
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
  // The component keeps what "Normal Tarama" read although the card copied none of it, and the two
  // cancelled rounds did not clear it.
  EXPECT_EQ(K_MusteriF->DKKimlik1->Adi, QStringLiteral("Ali"));
}

TEST_F(KimlikTaramaTesti, AScannerThatNeverEndsIsStoppedAndOnlyThatOne) {
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(KartAc(), nullptr);
  ProgramKur();
  Yol(Klasor());
  // A process of the same program that the card did not start.
  QProcess Baska;
  // "bekle" makes this one wait by itself, as the "sonsuz" file does not exist yet; its two empty
  // items give "bekle||" in the log.
  Baska.start(Klasor() + QStringLiteral("kimliktarama"), {QStringLiteral("bekle"), QString(), QString()});
  ASSERT_TRUE(Baska.waitForStarted());
  // From here on a scanner started from this folder waits for ever, whatever its items. Creating
  // the empty file is enough.
  QFile(Klasor() + QStringLiteral("sonsuz")).open(QIODevice::WriteOnly);
  // Shortened to 300 milliseconds before the scan, so that the test does not sit through the
  // component's own time-out.
  K_MusteriF->DKKimlik1->Timer1->setInterval(300);
  ASSERT_TRUE(Tara(QStringLiteral("Kimlik On")));
  EXPECT_FALSE(K_MusteriF->DKKimlik1->Timer1->isActive());
  // A stop that reached beyond the process the card started would have ended this one as well.
  EXPECT_EQ(Baska.state(), QProcess::Running);
  // It would otherwise sleep for ten minutes; waiting for its end lets the QProcess be destroyed
  // with nothing running.
  Baska.kill();
  Baska.waitForFinished();
  // The stopped scanner wrote no result: nothing was read.
  EXPECT_TRUE(K_MusteriF->DKKimlik1->Adi.isEmpty());
  EXPECT_EQ(Cagrilar(), (QStringList{QStringLiteral("bekle||"), QStringLiteral("Dolmatek|0|0")}));
}

// The dash is looked for before the slash: "A/B-C" gives "A/B" and "C". With neither, the whole
// text is the district and the province is empty.
TEST(KimlikSatirlari, ProvinceAndDistrictOfALicenceBack) {
  const struct {
    const char *Satir, *Il, *Ilce;
  } Durumlar[] = {{"ANKARA-ÇANKAYA", "ANKARA", "ÇANKAYA"},
                  {"ANKARA/ÇANKAYA", "ANKARA", "ÇANKAYA"},
                  {"ÇANKAYA", "", "ÇANKAYA"},
                  {"A/B-C", "A/B", "C"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Satir);
    // Starts with a value so that the "ÇANKAYA" case proves the province is emptied rather than
    // left alone.
    QString Il = QStringLiteral("eski"), Ilce;
    TDKKimlik::IlIlceAyir(QString::fromUtf8(D.Satir), Il, Ilce);
    EXPECT_EQ(Il, QString::fromUtf8(D.Il));
    EXPECT_EQ(Ilce, QString::fromUtf8(D.Ilce));
  }
}

// Uses the component alone, without the card. One object goes through all the rows, so each row's
// expected fields include what earlier rows read, and the order of the rows matters.
TEST(KimlikArsivi, EachKindReadsItsArchiveTextAfterTheInstructionAndAStaleOneIsNeverRead) {
  const QString Dizin = Testing::Home() + QStringLiteral("tarayici");
  const QString Resimler = Testing::Home() + QStringLiteral("resim");
  const QString Arsiv = Dizin + QStringLiteral("/Images/Archive/");
  QDir().mkpath(Dizin + QStringLiteral("/hazir"));
  QDir().mkpath(Arsiv);
  QDir().mkpath(Resimler);
  const QString Betik = Dizin + QStringLiteral("/arsivtarama");
  {
    QFile F(Betik);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(CArsivBetik);
    F.close();
    F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // Writes into "hazir", not into the archive; a text gets to the archive only when the script is
  // run for its name.
  auto Hazir = [&](const QString &AAd, const QStringList &ASatirlar) {
    QFile F(Dizin + QStringLiteral("/hazir/") + AAd + QStringLiteral(".txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(StringToCp1254(ASatirlar.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  };
  // Label, "/" and value; the value is what follows the first "/" (a date keeps its own).
  Hazir(QStringLiteral("KIMLIKF"), {"Seri/A12", "No / B34 ", "TC Kimlik No/12345678950", "Soyadı/YILMAZ",
                                    "Adı/Ali", "Baba Adı/Mehmet", "Ana Adı/Ayşe", "Doğum Yeri/İZMİR",
                                    "Doğum Tarihi/01/02/1980"});
  // A line without "/" gives an empty value, a missing line too (Verilistarihi).
  Hazir(QStringLiteral("KIMLIKB"), {"Medeni Hali/EVLİ", "İSLAM", "İl/MUĞLA", "İlçe/BODRUM", "Mahalle/Gümbet",
                                    "Cilt No/12", "Aile Sıra No/34", "Sıra No/56", "Verildiği Yer/BODRUM",
                                    "Veriliş Nedeni/Yenileme", "Kayıt No/789"});
  // The first line is not read.
  Hazir(QStringLiteral("Passport"), {"Tip/P-Okunmaz", "Pasaport No/U1234567", "Soyadı/KAYA", "Adı/Ayşe",
                                     "Ülke/TUR", "Doğum/01.02.1980", "Kimlik No/10000000146", "Cinsiyet/K",
                                     "Geçerlilik/01.02.2030"});
  // Only the front has a picture, and its 8 by 4 size is how the check at the end recognises it.
  QImage(8, 4, QImage::Format_RGB32).save(Dizin + QStringLiteral("/hazir/KIMLIKF.jpg"));

  TDKKimlik K(nullptr);
  K.Scanner = tr550;
  K.Dizin = Dizin;
  K.ResimDosyasiYol = Resimler;
  // Old values that must go: the first back empties Dini and Verilistarihi, while PasaportNo stays
  // "eski" until the passport is read.
  K.Dini = K.Verilistarihi = K.PasaportNo = QStringLiteral("eski");
  // Joins the fields into one text of three groups: nine of the front, twelve of the back, five of
  // the passport. It reads K at the moment of the call, so a field changed by the wrong kind shows
  // too.
  auto Alanlar = [&K] {
    return QStringList{K.Seri, K.No, K.TcNo, K.Soyadi, K.Adi, K.BabaAdi, K.AnaAdi, K.DogumYeri, K.DogTarihi}.join('|') +
           QStringLiteral(" / ") +
           QStringList{K.Medeni, K.Dini, K.Il, K.Ilce, K.Mahalle, K.Ciltno, K.Ailesirano, K.Sirano, K.Verildigiyer,
                       K.Verilisnedeni, K.Kayit, K.Verilistarihi}
               .join('|') +
           QStringLiteral(" / ") +
           QStringList{K.PasaportNo, K.UlkeKodu, K.KimlikNo, K.Cinsiyet, K.GecerlilikTarihi}.join('|');
  };
  const QString Talimat = QStringLiteral("Lütfen scanner üzeriden \"%1\" tuşuna basınız ve tarama bittikten sonra "
                                         "\"Ok\" butonuna basınız.");
  const QString Bos = QStringLiteral("||||||||");
  // The empty second place is the line without "/", and the bar at the end is the missing twelfth
  // line.
  const QString Arka = QStringLiteral("EVLİ||MUĞLA|BODRUM|Gümbet|12|34|56|BODRUM|Yenileme|789|");
  const QString On = QStringLiteral("A12|B34|12345678950|YILMAZ|Ali|Mehmet|Ayşe|İZMİR|01/02/1980");
  const QString Pasaport = QStringLiteral("U1234567|TUR|10000000146|K|01.02.2030");
  // The passport row also fills surname, first name and birth date in the first group, so KAYA
  // stands there until the front replaces it with YILMAZ. The passport number survives that front.
  const struct {
    const char *Secenek, *Dugme, *Dosya;
    bool Tarar; // the user scans before "Ok"
    TScanTipi Tur;
    QString Sonra;
    bool Resimli; // the front's picture is held
  } Durumlar[] = {
      {"Kimlik Arka", "OCR", "KIMLIKB", true, kmKimlikarka,
       Bos + QStringLiteral(" / ") + Arka + QStringLiteral(" / eski||||"), false},
      {"Pasaport", "Scan", "Passport", true, kmPasoport,
       QStringLiteral("|||KAYA|Ayşe||||01.02.1980 / ") + Arka + QStringLiteral(" / ") + Pasaport, false},
      {"Kimlik On", "Custom", "KIMLIKF", true, kmKimlikon,
       On + QStringLiteral(" / ") + Arka + QStringLiteral(" / ") + Pasaport, true},
      // "Ok" without scanning: the last reading's text and picture were removed first,
      // nothing is read (the fields and the picture keep the last reading's).
      {"Normal Tarama", "Custom", "KIMLIKF", false, kmNormal,
       On + QStringLiteral(" / ") + Arka + QStringLiteral(" / ") + Pasaport, true},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Secenek);
    const QString Dosya = QString::fromLatin1(D.Dosya);
    // A text and a picture of an earlier reading are still there.
    for (const QString &Eski : {Arsiv + Dosya + QStringLiteral(".txt"), Resimler + QStringLiteral("/") + Dosya + QStringLiteral(".jpg")}) {
      QFile F(Eski);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
      // Were this old text read, the series and number would become "ESKİ". The ".jpg" gets the
      // same text, as only its existence is checked.
      F.write(StringToCp1254(QStringLiteral("Seri/ESKİ\r\nNo/ESKİ\r\n")));
    }
    QStringList Kutular;
    // Starts true so that the check after the scan fails if the message box never appeared.
    bool EskiKaldi = true;
    Testing::TModalDriver Secim([&](QWidget *W) {
      auto *F = dynamic_cast<TForm *>(W);
      if (!F || F->Name() != QStringLiteral("KimlikOkuma"))
        return false;
      for (QRadioButton *B : F->findChildren<QRadioButton *>())
        if (B->text() == QString::fromUtf8(D.Secenek))
          QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
      for (TButton *B : F->findChildren<TButton *>())
        if (B->Caption() == QStringLiteral("Tara"))
          QTest::mouseClick(B, Qt::LeftButton);
      return true;
    });
    // Both drivers are in place before Scan, which shows the choice dialog and then this box. The
    // box is known by its "Message" label, and is left alone until it is visible.
    Testing::TModalDriver Kutu([&](QWidget *W) {
      auto *F = dynamic_cast<TForm *>(W);
      auto *Metni = F ? dynamic_cast<TLabel *>(F->FindComponent(QStringLiteral("Message"))) : nullptr;
      if (!Metni || !F->isVisible())
        return false;
      Kutular << Metni->Caption();
      // Looked at while the instruction is open and before the script writes anything, which
      // proves the old files go before the user is asked to scan.
      EskiKaldi = QFile::exists(Arsiv + Dosya + QStringLiteral(".txt")) ||
                  QFile::exists(Resimler + QStringLiteral("/") + Dosya + QStringLiteral(".jpg"));
      if (D.Tarar) {
        // Waits for the script to end, so the new text is in the archive before "Ok" lets the
        // component read it.
        EXPECT_EQ(QProcess::execute(Betik, {Dosya, Resimler}), 0);
      }
      F->SetModalResult(mrOk);
      return true;
    });
    // The kind is left to the dialog; KimlikTuru afterwards must be the one chosen there.
    K.Scan(kmNone);
    EXPECT_EQ(Kutular, QStringList{Talimat.arg(QString::fromLatin1(D.Dugme))});
    EXPECT_FALSE(EskiKaldi);
    EXPECT_EQ(K.KimlikTuru, D.Tur);
    EXPECT_EQ(Alanlar(), D.Sonra);
    // 0 by 0 means no picture is held. The last row still has the 8 by 4 one, since a reading
    // without a new file leaves it in place.
    EXPECT_EQ(K.FileResim.size(), D.Resimli ? QSize(8, 4) : QSize(0, 0));
  }
}

} // namespace
