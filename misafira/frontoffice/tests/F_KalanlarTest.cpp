// The in-house list and its accommodation XML: the state filter, the stay period's two
// dates, foreign guests, the overnight listing by the default hours, and the XML file — the
// checks that stop it on the guest to correct, the facility code, the day's file, its bytes
// (Windows-1254, CR LF, the hash line, the attributes in order) as a reader sees them.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "platform/rtl/DateTime.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/frontoffice/F_KalanlarU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/rtl/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

using namespace K_RezKFixture;

const QDateTime CGelis(QDate(2026, 3, 10), QTime(15, 30));
const QDateTime CGidis(QDate(2026, 3, 13), QTime(11, 0));

class F_KalanlarTesti : public K_RezKartTesti {
protected:
  void SetUp() override {
    K_RezKartTesti::SetUp();
    ASSERT_TRUE(Klasor.isValid());
  }
  void TearDown() override {
    delete F_KalanlarF;
    K_RezKartTesti::TearDown();
  }
  static void Etkin(QWidget *AKontrol) {
    if (QApplication::activeWindow() != AKontrol->window()) {
      QApplication::setActiveWindow(AKontrol->window());
      Testing::Settle();
    }
  }
  static void Tus(QWidget *AOdak, int AKey) {
    Etkin(AOdak);
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  // Types a date into a date edit as the user does.
  static void TarihYaz(TDateEdit *AEdit, const QDate &ATarih) {
    Etkin(AEdit);
    AEdit->setFocus();
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Delete);
    if (ATarih.isValid())
      QTest::keyClicks(AEdit, ATarih.toString(QStringLiteral("dd.MM.yyyy")));
  }
  static void RadyoSec(TDkFiltreRadioGroup *R, const QString &AMetin) {
    for (QRadioButton *B : R->findChildren<QRadioButton *>())
      if (B->text() == AMetin) {
        Etkin(B);
        QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
        Testing::Settle();
        return;
      }
    ADD_FAILURE() << "no radio button " << AMetin.toStdString();
  }
  static void Isaretle(QAbstractButton *B, bool AIsaret) {
    if (B->isChecked() != AIsaret) {
      Etkin(B);
      QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
      Testing::Settle();
    }
  }
  static QStringList Adlar(TDataSet *D) {
    QStringList L;
    if (!D->Active())
      return L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QStringLiteral("ADI"))->AsString();
    L.sort();
    return L;
  }
  // A guest with every datum the XML asks for, changed by ADiger.
  qint64 TamMisafir(const QString &AAdi, const QString &ASoyadi, const QVariantMap &ADiger = {}) {
    QVariantMap M{{"UYRUGU", "TC"},          {"N_BABAADI", "Ahmet"},   {"N_ANAADI", "Ayşe"},
                  {"N_DOGUMYERI", "İzmir"},  {"N_DOGTAR", QDate(1980, 5, 6)}, {"HUVIYETTURU", "Nüfus Cüzdanı"},
                  {"SERINO", "A12B34567"},   {"CINSIYET", 0},          {"N_MEDENIHAL", 1},
                  {"ADRES", "Kordon 5"},     {"N_IL", "İzmir"},        {"N_ILCE", "Konak"},
                  {"MESLEGI", "Mühendis"},   {"PLAKA", "35 AB 123"}};
    for (auto I = ADiger.cbegin(); I != ADiger.cend(); ++I)
      M[I.key()] = I.value();
    return Misafir(AAdi, ASoyadi, QStringLiteral("12345678901"), M);
  }
  TF_KalanlarF *Ac() {
    AnaF->MenuItem(QStringLiteral("YOtelde1"))->Click();
    Testing::Settle();
    return F_KalanlarF;
  }
  void Filtrele(TF_KalanlarF *F) { Tus(F->EditGNLARM, Qt::Key_F2); }
  QTemporaryDir Klasor;
};

} // namespace

TEST_F(F_KalanlarTesti, TheStateThePeriodForeignGuestsAndTheOvernightListing) {
  ASSERT_TRUE(GirisYap());
  AyarYaz(QStringLiteral("GELISSAATI='14:00:00', CIKISSAATI='12:00:00'"));
  const qint64 O1 = Oda(QStringLiteral("101")), O2 = Oda(QStringLiteral("102")), O3 = Oda(QStringLiteral("103"));
  const qint64 Ali = Misafir("Ali", "Kaya", QVariant(), {{"UYRUGU", "TC"}});
  const qint64 John = Misafir("John", "Smith", QVariant(), {{"UYRUGU", "GB"}});
  const qint64 Tom = Misafir("Tom", "Lee", QVariant(), {{"UYRUGU", "tc"}});
  const qint64 Can = Misafir("Can", "Er", QVariant(), {{"UYRUGU", "TC"}});
  const qint64 Rez = Misafir("Rana", "Su", QVariant(), {{"UYRUGU", "TC"}});
  const qint64 Ipt = Misafir("Ilker", "Ak", QVariant(), {{"UYRUGU", "TC"}});
  const QDate D(2026, 3, 11);
  // In house: Ali since the 10th at 08:00 (before the check-in hour, on an earlier day),
  // John arrived on D at 10:00 (a day guest before the check-in hour), Tom on D at 15:00.
  Kayit(0, QDateTime(QDate(2026, 3, 10), QTime(8, 0)), QDateTime(QDate(2026, 3, 13), QTime(11, 0)), {{Ali, O1, 1, 1}});
  Kayit(0, QDateTime(D, QTime(10, 0)), QDateTime(D, QTime(18, 0)), {{John, O2, 1, 1}});
  Kayit(0, QDateTime(D, QTime(15, 0)), QDateTime(QDate(2026, 3, 14), QTime(11, 0)), {{Tom, O3, 1, 1}});
  // Checked out, reserved, cancelled.
  Kayit(1, QDateTime(QDate(2026, 3, 1), QTime(14, 0)), QDateTime(QDate(2026, 3, 3), QTime(11, 0)), {{Can, O1, 1, 1}});
  Kayit(2, CGelis, CGidis, {{Rez, O2, 1, 1}});
  Kayit(3, CGelis, CGidis, {{Ipt, O3, 1, 1}});

  TF_KalanlarF *F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->RadioDURUMU->ItemIndex(), 1);
  // "Ayrılmayanlar": exactly the stays in state 0; "Ayrılanlar" and "Hepsi" never reservations or cancelled ones.
  Filtrele(F);
  EXPECT_EQ(Adlar(F->Arama_Q), (QStringList{"Ali", "John", "Tom"}));
  RadyoSec(F->RadioDURUMU, QStringLiteral("Ayrılanlar"));
  Filtrele(F);
  EXPECT_EQ(Adlar(F->Arama_Q), QStringList{"Can"});
  RadyoSec(F->RadioDURUMU, QStringLiteral("Hepsi"));
  Filtrele(F);
  EXPECT_EQ(Adlar(F->Arama_Q), (QStringList{"Ali", "Can", "John", "Tom"}));
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("ADI"), QStringLiteral("Can")));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("REZERVE_STR"))->AsString(), QStringLiteral("Çıkış Yaptı"));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("ADISOYADI"))->AsString(), QStringLiteral("Can Er"));

  // The stay period: one date alone, or the end before the start, stops with its message.
  F->PageControl1->SetActivePage(F->TabDIGER);
  TarihYaz(F->DateKONAKLAMA1, QDate(2026, 3, 12));
  Filtrele(F);
  EXPECT_EQ(Mesajlar.value(Mesajlar.size() - 1),
            QStringLiteral("Konaklama tarihinin başlangıç ve bitiş tarihinlerinin ikisini de yazmalısınız"));
  TarihYaz(F->DateKONAKLAMA2, QDate(2026, 3, 11));
  Filtrele(F);
  EXPECT_EQ(Mesajlar.value(Mesajlar.size() - 1), QStringLiteral("Konaklama başlangıç tarihi bitiş tarihinden büyük olamaz"));
  // The stays that touch the 12th and 13th.
  TarihYaz(F->DateKONAKLAMA2, QDate(2026, 3, 13));
  Filtrele(F);
  EXPECT_EQ(Adlar(F->Arama_Q), (QStringList{"Ali", "Tom"}));
  TarihYaz(F->DateKONAKLAMA1, QDate());
  TarihYaz(F->DateKONAKLAMA2, QDate());

  // "T.C.Uyruklu olmayanlar": "tc" in lower case counts as foreign.
  F->PageControl1->SetActivePage(F->TabFILTRE2);
  Isaretle(F->CheckYABANCI, true);
  Filtrele(F);
  EXPECT_EQ(Adlar(F->Arama_Q), (QStringList{"John", "Tom"}));
  Isaretle(F->CheckYABANCI, false);

  // The overnight listing of D: the check-in hour counts only on D itself.
  RadyoSec(F->RadioDURUMU, QStringLiteral("Ayrılmayanlar"));
  TarihYaz(F->DkKonakBas, D);
  Isaretle(F->CheckGECELEYEN, true);
  Filtrele(F);
  EXPECT_EQ(Adlar(F->Arama_Q), (QStringList{"Ali", "Tom"})) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(F->KonaklamaBaslik(), QStringLiteral("KONAKLAMA YERİ 11.03.2026 GÜNÜ KAYIT ÖRNEĞİ"));
  // Without the default hours it is refused.
  AyarYaz(QStringLiteral("GELISSAATI=NULL"));
  Filtrele(F);
  EXPECT_TRUE(Mesajlar.value(Mesajlar.size() - 1).startsWith(QStringLiteral("Varsayılan giriş ve çıkış saatleri belirtilmemiş.")));
  F->resize(1100, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_Kalanlar.png")).isEmpty());
}

TEST_F(F_KalanlarTesti, TheXmlStopsOnTheGuestToCorrectAndWritesTheDaysFile) {
  ASSERT_TRUE(GirisYap());
  AnaF->FSAyar->SetStoredValue(QStringLiteral("XMLYOL"), Klasor.path());
  const qint64 O1 = Oda(QStringLiteral("101")), O2 = Oda(QStringLiteral("102"));
  const qint64 Sukru = TamMisafir(QStringLiteral("Şükrü"), QStringLiteral("Çağlayan"),
                                  {{"ADRES", QStringLiteral("Kordon \"Yalı\" 5\r\nAlsancak & Konak")}});
  // A Turkish citizen with a passport needs no parents, province or district.
  const qint64 Pasaport = TamMisafir(QStringLiteral("Deniz"), QStringLiteral("Ak"),
                                     {{"HUVIYETTURU", "Pasaport"}, {"N_BABAADI", QVariant()}, {"N_ANAADI", QVariant()},
                                      {"N_IL", QVariant()}, {"N_ILCE", QVariant()}});
  const qint64 Eksik = TamMisafir(QStringLiteral("Eda"), QStringLiteral("Nur"), {{"SERINO", QVariant()}});
  const qint64 R1 = Kayit(0, CGelis, CGidis, {{Sukru, O1, 1, 1}, {Pasaport, O1, 2, 0}});
  const qint64 R2 = Kayit(1, QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7)), QDateTime(QDate(2026, 3, 3), QTime(10, 4, 3)),
                          {{Eksik, O2, 1, 1}});
  TF_KalanlarF *F = Ac();
  ASSERT_NE(F, nullptr);
  RadyoSec(F->RadioDURUMU, QStringLiteral("Hepsi"));
  Filtrele(F);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 3);
  const QString Dosya = Klasor.filePath(QStringLiteral("gonder") + QDate::currentDate().toString("yyyy-MM-dd") + ".xml");

  // No facility code: nothing is written.
  F->XML->Execute();
  EXPECT_EQ(Mesajlar.value(Mesajlar.size() - 1), QStringLiteral("Otel kayıt kısmından Otel Tesis Kodu belirtilmemiş"));
  EXPECT_FALSE(QFile::exists(Dosya));
  AyarYaz(QStringLiteral("TESISKODU='TK-0451'"));
  // The guest without a serial number stops it all, and the list stays on her.
  F->XML->Execute();
  EXPECT_EQ(Mesajlar.value(Mesajlar.size() - 1),
            QStringLiteral("Eda Nur\r\n%1 Rezervasyon Nolu\r\nKaydın kimlik seri no su girilmemiş\r\n"
                           "Kaydı Düzeltmek İçin Enter Tuşuna Basınız")
                .arg(R2));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Eda"));
  EXPECT_FALSE(QFile::exists(Dosya));

  // Corrected, the file is written and named in the message.
  Calistir(QStringLiteral("UPDATE MUSTERI SET SERINO='Z99' WHERE BLKODU=?"), {Eksik});
  Filtrele(F);
  Mesajlar.clear();
  QTest::mouseClick(dynamic_cast<QWidget *>(F->FindComponent(QStringLiteral("ToolButtonXML"))), Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(QFile::exists(Dosya)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Mesajlar.value(0), QStringLiteral("XML aktarım işlemi tamamlandı\r\nDosya : ") + QDir::toNativeSeparators(Dosya));
  EXPECT_EQ(F->XmlDosyasi, Dosya);
  QFile Xml(Dosya);
  ASSERT_TRUE(Xml.open(QIODevice::ReadOnly));
  const QByteArray B = Xml.readAll();
  Xml.close();
  // Every line ends with CR LF; the declaration and the hash of the bytes after line 2.
  EXPECT_TRUE(B.endsWith("</Konaklama>\r\n"));
  EXPECT_EQ(B.count('\n'), B.count("\r\n"));
  const QList<QByteArray> Satirlar = B.split('\n');
  ASSERT_GT(Satirlar.size(), 8);
  EXPECT_EQ(Satirlar[0], QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\r"));
  const int Govde = B.indexOf("<Konaklama ");
  const QByteArray Hash = QCryptographicHash::hash(B.mid(Govde), QCryptographicHash::Md5).toHex().toUpper();
  EXPECT_EQ(Satirlar[1], "<?hash " + Hash + "?>\r");
  EXPECT_EQ(Satirlar[2], QByteArray("<Konaklama \r"));
  EXPECT_EQ(Satirlar[3], QByteArray("     TesisKodu=\"TK-0451\"\r"));
  EXPECT_TRUE(Satirlar[4].startsWith("     Tarih=\"" + QDate::currentDate().toString("yyyy-MM-dd").toLatin1() + ' '));
  EXPECT_EQ(Satirlar[5], QByteArray("     GonderenProgram=\"Dolmatek Misafira\"\r"));
  EXPECT_TRUE(Satirlar[6].startsWith("     GonderenProgramVersiyon=\"") && Satirlar[6].endsWith("\">\r"));
  // The guests: Windows-1254 letters, the attributes in order, one address line, entities.
  const QString Metin = Cp1254ToString(B);
  EXPECT_EQ(Metin.count(QStringLiteral("<Kisi ")), 3);
  const int Sukrunun = Metin.indexOf(QStringLiteral("Adi=\"Şükrü\""));
  ASSERT_GE(Sukrunun, 0);
  EXPECT_TRUE(Metin.contains(QStringLiteral("Soyadi=\"Çağlayan\"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("IkametAdresi=\"Kordon &quot;Yalı&quot; 5 Alsancak &amp; Konak\"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("KimlikBelgesiTuru=\"P\"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("AyrilisTarihi=\" \"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("AyrilisTarihi=\"2026-03-03 10:04:03\"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("GelisTarihi=\"2026-03-01 09:05:07\"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("DogumTarihi=\"1980-05-06\"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("Cinsiyet=\"E\"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("MedeniHali=\"E\"")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("AracPlakaNo=\"35 AB 123\"/>")));
  const QStringList Sira{"SiraNo", "TCKimlikNo", "Adi", "Soyadi", "BabaAdi", "AnaAdi", "DogumYeri", "DogumTarihi",
                         "Uyrugu", "KimlikBelgesiTuru", "KimlikSeriNo", "NufusaKayitliOlduguIl", "NufusaKayitliOlduguIlce",
                         "NufusaKayitliOlduguMahalle", "NufusCilt", "NufusAileSira", "NufusSiraNo", "Cinsiyet",
                         "MedeniHali", "Isi", "IkametAdresi", "GelisTarihi", "AyrilisTarihi", "VerilenOdaNo", "AracPlakaNo"};
  const int Kisi = Metin.indexOf(QStringLiteral("<Kisi "));
  int Yer = Kisi;
  for (const QString &A : Sira) {
    const int Sonraki = Metin.indexOf(QStringLiteral("\r\n          ") + A + QStringLiteral("=\""), Yer);
    ASSERT_GT(Sonraki, Yer) << A.toStdString();
    Yer = Sonraki;
  }
  // A reader takes it: xmllint, and iconv from ISO-8859-9 gives the names back.
  QProcess Lint;
  Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Dosya});
  ASSERT_TRUE(Lint.waitForFinished(20000)) << "xmllint could not run: " << Lint.errorString().toStdString();
  EXPECT_EQ(Lint.exitCode(), 0) << Lint.readAllStandardError().toStdString();
  QProcess Iconv;
  Iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("ISO-8859-9"), QStringLiteral("-t"),
                                        QStringLiteral("UTF-8"), Dosya});
  ASSERT_TRUE(Iconv.waitForFinished(20000)) << "iconv could not run: " << Iconv.errorString().toStdString();
  EXPECT_TRUE(QString::fromUtf8(Iconv.readAllStandardOutput()).contains(QStringLiteral("Adi=\"Şükrü\"")));

  // A second export of the day asks first: No keeps the file, Yes replaces it.
  Sorular.clear();
  Cevap = mrNo;
  F->XML->Execute();
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Bugünün XML dosyası mevcut. Üzerine yazılsın mı?")});
  QFile Ayni(Dosya);
  ASSERT_TRUE(Ayni.open(QIODevice::ReadOnly));
  EXPECT_EQ(Ayni.readAll(), B);
  Ayni.close();
  Calistir(QStringLiteral("UPDATE REZERVASYON SET REZERVE=3 WHERE BLRZKODU=?"), {R1});
  Filtrele(F);
  Cevap = mrYes;
  F->XML->Execute();
  QFile Yeni(Dosya);
  ASSERT_TRUE(Yeni.open(QIODevice::ReadOnly));
  EXPECT_EQ(Cp1254ToString(Yeni.readAll()).count(QStringLiteral("<Kisi ")), 1);
}

// Characters the two Turkish code pages read differently, or that Windows-1254 lacks, go as
// references; controls are dropped.
TEST(F_KalanlarXml, ValuesAreWrittenSoThatTheDeclaredCodePageReadsThemRight) {
  struct TDurum {
    QString Deger;
    QByteArray Bayt;
  } Durumlar[] = {
      {QStringLiteral("ĞğİıŞş Çç Öö Üü"), QByteArray("\xD0\xF0\xDD\xFD\xDE\xFE \xC7\xE7 \xD6\xF6 \xDC\xFC")},
      {QStringLiteral("a<b>\"c\"&d"), QByteArray("a&lt;b&gt;&quot;c&quot;&amp;d")},
      {QStringLiteral("10 € – “x” ™"), QByteArray("10 &#8364; &#8211; &#8220;x&#8221; &#8482;")},
      {QStringLiteral("Ýý Þþ Ðð"), QByteArray("&#221;&#253; &#222;&#254; &#208;&#240;")},
      {QStringLiteral("a\tb\u0001c"), QByteArray("abc")},
      {QStringLiteral("日"), QByteArray("&#26085;")},
      // Not even a reference may stand for these in XML 1.0: they are left out.
      // (A lone surrogate reads as the replacement character.)
      {QStringLiteral("Ay\uFFFEşe\uFFFF") + QChar(0xD800) + QStringLiteral("!"), QByteArray("Ay\xFE" "e&#65533;!")},
  };
  for (const TDurum &D : Durumlar)
    EXPECT_EQ(F_KalanlarU::XmlDegeri(D.Deger), D.Bayt) << D.Deger.toStdString();
}

// A guest's name with U+FFFE (as a mutated record brought it) gives a file that Qt's
// reader and lxml read whole, the name without it; a reference to it had made the whole
// file unreadable.
TEST(F_KalanlarXml, AFileWithANonCharacterInANameReadsBackWithQtAndLxml) {
  const QString Ad = QStringLiteral("Ay\uFFFEşe");
  const QByteArray Belge = "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\r\n<Konaklama TesisKodu=\"T1\">\r\n"
                           "     <Kisi Adi=\"" + F_KalanlarU::XmlDegeri(Ad) + "\" Soyadi=\"" +
                           F_KalanlarU::XmlDegeri(QStringLiteral("K\uFFFFaya")) + "\"/>\r\n</Konaklama>\r\n";
  QXmlStreamReader R(Belge);
  QStringList Adlar;
  while (!R.atEnd())
    if (R.readNext() == QXmlStreamReader::StartElement && R.name() == QLatin1String("Kisi"))
      Adlar << R.attributes().value(QStringLiteral("Adi")).toString() + QLatin1Char(' ') +
                   R.attributes().value(QStringLiteral("Soyadi")).toString();
  EXPECT_FALSE(R.hasError()) << R.errorString().toStdString();
  EXPECT_EQ(Adlar, QStringList{QStringLiteral("Ayşe Kaya")});
  QTemporaryDir Klasor;
  ASSERT_TRUE(Klasor.isValid());
  const QString Dosya = Klasor.filePath(QStringLiteral("gonder.xml"));
  WriteFileBytes(Dosya, Belge);
  QProcess Python;
  // The system's interpreter, whose packages scripts/install-deps.sh installs.
  Python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QStringLiteral("import sys, lxml.etree as e\n"
                                                     "k = e.parse(sys.argv[1]).getroot().find('Kisi')\n"
                                                     "sys.stdout.buffer.write((k.get('Adi') + ' ' + k.get('Soyadi')).encode('utf-8'))"),
                Dosya});
  ASSERT_TRUE(Python.waitForFinished(20000)) << "python3 could not run: " << Python.errorString().toStdString();
  const QString Hata = QString::fromUtf8(Python.readAllStandardError());
  if (Hata.contains(QStringLiteral("No module named 'lxml'")))
    GTEST_SKIP() << "python3-lxml is not installed (scripts/install-deps.sh installs it)";
  EXPECT_EQ(Python.exitCode(), 0) << Hata.toStdString();
  EXPECT_EQ(QString::fromUtf8(Python.readAllStandardOutput()), QStringLiteral("Ayşe Kaya"));
}

// "Çıkış Zamanı" and "Giriş Zamanı" on the second filter page: a date alone takes the whole
// day, a date with a time the moment of the departure (arrival) on its date and time.
TEST_F(F_KalanlarTesti, TheDepartureAndArrivalTimesFilterByTheMoment) {
  ASSERT_TRUE(GirisYap());
  const qint64 O1 = Oda(QStringLiteral("101")), O2 = Oda(QStringLiteral("102")), O3 = Oda(QStringLiteral("103"));
  const qint64 Ali = Misafir("Ali", "Kaya"), John = Misafir("John", "Smith"), Tom = Misafir("Tom", "Lee");
  const QDate D11(2026, 3, 11), D12(2026, 3, 12);
  Kayit(0, QDateTime(QDate(2026, 3, 10), QTime(8, 0)), QDateTime(D12, QTime(10, 0)), {{Ali, O1, 1, 1}});
  Kayit(0, QDateTime(D11, QTime(15, 0)), QDateTime(D12, QTime(14, 0)), {{John, O2, 1, 1}});
  Kayit(0, QDateTime(D12, QTime(9, 0)), QDateTime(QDate(2026, 3, 14), QTime(11, 0)), {{Tom, O3, 1, 1}});

  TF_KalanlarF *F = Ac();
  ASSERT_NE(F, nullptr);
  F->PageControl1->SetActivePage(F->TabFILTRE2);
  Testing::Settle();
  // A time typed as the user types it (digits from the first place); empty clears it.
  auto SaatYaz = [](TDkFiltreTimeEdit *E, const char *ASaat) {
    Etkin(E);
    E->setFocus();
    E->selectAll();
    QTest::keyClick(E, Qt::Key_Delete);
    if (*ASaat) {
      E->setCursorPosition(0);
      QTest::keyClicks(E, QString::fromLatin1(ASaat));
    }
  };
  struct TDurum {
    const char *Ad;
    TDkFiltreDateEdit *Tarih;
    TDkFiltreTimeEdit *Saat;
    QDate Gun;
    const char *Zaman;
    QStringList Adlar;
  };
  const TDurum Durumlar[] = {
      {"departures from the 12th", F->DateCIKIS1, F->TimeCIKIS1, D12, "", {"Ali", "John", "Tom"}},
      {"departures from the 12th at 12:00", F->DateCIKIS1, F->TimeCIKIS1, D12, "1200", {"John", "Tom"}},
      {"departures up to the 12th", F->DateCIKIS2, F->TimeCIKIS2, D12, "", {"Ali", "John"}},
      {"departures up to the 12th at 12:00", F->DateCIKIS2, F->TimeCIKIS2, D12, "1200", {"Ali"}},
      {"arrivals from the 11th at 15:00", F->DateGIRIS1, F->TimeGIRIS1, D11, "1500", {"John", "Tom"}},
      {"arrivals from the 11th at 15:01", F->DateGIRIS1, F->TimeGIRIS1, D11, "1501", {"Tom"}},
      {"arrivals up to the 12th at 08:59", F->DateGIRIS2, F->TimeGIRIS2, D12, "0859", {"Ali", "John"}},
      {"arrivals up to the 12th", F->DateGIRIS2, F->TimeGIRIS2, D12, "", {"Ali", "John", "Tom"}},
  };
  for (const TDurum &C : Durumlar) {
    SCOPED_TRACE(C.Ad);
    TarihYaz(C.Tarih, C.Gun);
    SaatYaz(C.Saat, C.Zaman);
    ASSERT_EQ(C.Saat->IsEmpty(), !*C.Zaman);
    // Enter in the time edit lists.
    Tus(C.Saat, Qt::Key_Return);
    EXPECT_EQ(Adlar(F->Arama_Q), C.Adlar) << F->Arama_Q->SQL()->Text().toStdString();
    TarihYaz(C.Tarih, QDate());
    SaatYaz(C.Saat, "");
  }
  // Both ends of the departure with their times: the departures between them.
  TarihYaz(F->DateCIKIS1, D12);
  SaatYaz(F->TimeCIKIS1, "1100");
  TarihYaz(F->DateCIKIS2, D12);
  SaatYaz(F->TimeCIKIS2, "1500");
  Filtrele(F);
  EXPECT_EQ(Adlar(F->Arama_Q), QStringList{"John"});
  // "Temizle" (F3) clears the times with the dates.
  Tus(F->TimeCIKIS1, Qt::Key_F3);
  EXPECT_TRUE(F->TimeCIKIS1->IsEmpty());
  EXPECT_TRUE(F->TimeCIKIS2->IsEmpty());
  F->resize(1100, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_Kalanlar_Zaman.png")).isEmpty());
}

// "Yetkili": the recorder and the change time are the stay's (the guest has columns of the
// same names, so the bare names were ambiguous and the list failed); the change dates take
// the whole day, or the moment with a time.
TEST_F(F_KalanlarTesti, TheRecorderAndTheChangeTimeAreTheStays) {
  ASSERT_TRUE(GirisYap());
  const qint64 O1 = Oda(QStringLiteral("101")), O2 = Oda(QStringLiteral("102")), O3 = Oda(QStringLiteral("103"));
  const qint64 Ali = Misafir("Ali", "Kaya"), John = Misafir("John", "Smith"), Tom = Misafir("Tom", "Lee");
  const QDateTime Gelis(QDate(2026, 3, 10), QTime(14, 0)), Gidis(QDate(2026, 3, 14), QTime(12, 0));
  const qint64 R1 = Kayit(0, Gelis, Gidis, {{Ali, O1, 1, 1}});
  const qint64 R2 = Kayit(0, Gelis, Gidis, {{John, O2, 1, 1}});
  const qint64 R3 = Kayit(0, Gelis, Gidis, {{Tom, O3, 1, 1}});
  const struct {
    qint64 Rez;
    const char *Kaydeden, *Degistirme;
  } Kayitlar[] = {{R1, "AYSE", "2026-03-10 09:00:00"}, {R2, "MEHMET", "2026-03-11 10:00:00"},
                  {R3, "AYSE", "2026-03-11 15:00:00"}};
  for (const auto &K : Kayitlar)
    Calistir(QStringLiteral("UPDATE REZERVASYON SET KAYDEDEN=?, DEGISTIREN=?, DEGISTIRME_TARIHI=? WHERE BLRZKODU=?"),
             {QString::fromLatin1(K.Kaydeden), QString::fromLatin1(K.Kaydeden),
              QDateTime::fromString(QString::fromLatin1(K.Degistirme), Qt::ISODate), K.Rez});
  // John's guest record was made by AYSE: the stay's recorder counts.
  Calistir(QStringLiteral("UPDATE MUSTERI SET KAYDEDEN='AYSE' WHERE BLKODU=?"), {John});

  TF_KalanlarF *F = Ac();
  ASSERT_NE(F, nullptr);
  F->PageControl1->SetActivePage(F->TabYETKILI);
  Testing::Settle();
  ASSERT_TRUE(F->ComboKAYD->isVisible());
  QStringList Hatalar;
  auto OncekiHata = Application->OnException;
  Application->OnException = [&Hatalar](TObject *, const Exception &E) { Hatalar << E.Message; };
  Etkin(F->ComboKAYD);
  F->ComboKAYD->setFocus();
  QTest::keyClicks(F->ComboKAYD, QStringLiteral("AY"));
  Tus(F->ComboKAYD, Qt::Key_F2);
  EXPECT_EQ(Adlar(F->Arama_Q), (QStringList{"Ali", "Tom"})) << Hatalar.join('|').toStdString();
  F->ComboKAYD->SetText(QString());
  // The change dates: the day alone, and with a time.
  auto SaatYaz = [](TDkFiltreTimeEdit *E, const char *ASaat) {
    Etkin(E);
    E->setFocus();
    E->selectAll();
    QTest::keyClick(E, Qt::Key_Delete);
    if (*ASaat) {
      E->setCursorPosition(0);
      QTest::keyClicks(E, QString::fromLatin1(ASaat));
    }
  };
  const struct {
    const char *Ad;
    TDkFiltreDateEdit *Tarih;
    TDkFiltreTimeEdit *Saat;
    const char *Zaman;
    QStringList Adlar;
  } Durumlar[] = {
      {"changed from the 11th", F->DateDEGS1, F->TimeDEGS1, "", {"John", "Tom"}},
      {"changed from the 11th at 12:00", F->DateDEGS1, F->TimeDEGS1, "1200", {"Tom"}},
      {"changed up to the 11th", F->DateDEGS2, F->TimeDEGS2, "", {"Ali", "John", "Tom"}},
      {"changed up to the 11th at 12:00", F->DateDEGS2, F->TimeDEGS2, "1200", {"Ali", "John"}},
  };
  for (const auto &C : Durumlar) {
    SCOPED_TRACE(C.Ad);
    TarihYaz(C.Tarih, QDate(2026, 3, 11));
    SaatYaz(C.Saat, C.Zaman);
    Tus(C.Saat, Qt::Key_Return);
    EXPECT_EQ(Adlar(F->Arama_Q), C.Adlar) << Hatalar.join('|').toStdString();
    TarihYaz(C.Tarih, QDate());
    SaatYaz(C.Saat, "");
  }
  Application->OnException = OncekiHata;
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
  F->resize(1100, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_Kalanlar_Yetkili.png")).isEmpty());
}
