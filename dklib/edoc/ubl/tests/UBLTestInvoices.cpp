/*
 * Builds sample invoices in a TDkUBL writer and checks XML text made from them. FillShape empties
 * the writer, fills the fields common to the shapes and then lets one branch per shape name change
 * or add to them, with small helpers for parties, lines, taxes and totals. Text can then go to
 * AsExpected, which compares it with a stored file, or to Validate, which runs xmllint over a
 * batch and turns its reports into error lines per document. Environment variables choose the
 * schema folder, the sample folder and whether expected files are written instead of compared.
 */
#include "dklib/edoc/ubl/tests/UBLTestInvoices.h"

#include "dklib/edoc/ubl/tests/UBLExpected.h"

#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DkEGenelU;
using namespace DkUBL;

namespace UBLTest {

namespace {

// Stores rate, base and amount as given and calculates nothing, so the caller keeps them
// consistent: a rate of 10 on a base of 2000 needs the amount 200.
TVergi *Tax(TDkObjectList<TVergi> &AList, const char16_t *AName, const char *ACode, double ARate, double ABase,
            double AAmount, TKDV_Grubu AGroup = KG_KDV) {
  auto *V = AList.Add(new TVergi);
  V->VERGIADI = QString::fromUtf16(AName);
  V->VERGIKODU = QString::fromLatin1(ACode);
  V->ORAN = ARate;
  V->MATRAH = ABase;
  V->TUTAR = AAmount;
  V->KDV_GRUBU = AGroup;
  V->STOK_FIYATI_VAR = true;
  return V;
}

void FillCompany(TKisi *K, const char *AVkn, const char16_t *AName, const char16_t *ACity, const char16_t *ADistrict) {
  K->VERGI_NO = QString::fromLatin1(AVkn);
  K->TICARI_UNVANI = QString::fromUtf16(AName);
  K->VERGI_DAIRESI = QString::fromUtf16(ADistrict);
  K->ULKESI = QStringLiteral("Türkiye");
  K->ILI = QString::fromUtf16(ACity);
  K->ILCESI = QString::fromUtf16(ADistrict);
  K->CADDE_SOKAK = QStringLiteral("Atatürk Caddesi");
  K->DIS_KAPI_NO = QStringLiteral("12");
  K->POSTA_KODU = QStringLiteral("07100");
  K->TELEFON = QStringLiteral("0242 000 00 00");
  K->E_MAIL = QStringLiteral("bilgi@example.com");
  K->WEBURL = QStringLiteral("https://www.example.com");
}

// Turns a party already filled by FillCompany into a private person: the tax number, title and tax
// office are emptied, while the address and contact fields stay as they were.
void FillPerson(TKisi *K) {
  K->VERGI_NO.clear();
  K->TICARI_UNVANI.clear();
  K->TC_NO = QStringLiteral("12345678901");
  K->ADI = QStringLiteral("Ayşe");
  K->SOYADI = QStringLiteral("Yılmaz");
  K->VERGI_DAIRESI.clear();
}

// One line of 2 units at 1000, so 2000 before tax. AVatRate is a percentage: 10 gives 200 of VAT,
// and 0 still adds a VAT row, with amount 0, which Exempt relies on.
TFaturaHareket *Line(TDkUBL &U, double AVatRate) {
  TFaturaHareket *H = U.AddFaturaHareket();
  H->SIRA = QStringLiteral("1");
  H->STOK_ADI = QStringLiteral("Konaklama");
  H->STOK_KODU = QStringLiteral("S1");
  H->BIRIMKODU = QStringLiteral("DAY");
  H->MIKTAR = 2;
  H->FIYATI = 1000;
  H->ARA_TUTAR = 2000;
  H->TOPLAM_TUTAR = 2000;
  H->ACIKLAMA = QStringLiteral("Oda 101");
  H->ODENECEK_TOPLAM_VERGI = 2000 * AVatRate / 100;
  Tax(H->VERGILER, u"KDV", "0015", AVatRate, 2000, 2000 * AVatRate / 100);
  return H;
}

void Totals(TFatura *F, double ALines, double ATax) {
  F->TOPLAMLAR->AltToplam = ALines;
  F->TOPLAMLAR->AraToplam = ALines;
  F->TOPLAMLAR->VergiDahilToplam = ALines + ATax;
  F->TOPLAMLAR->GenelToplam = ALines + ATax;
  F->TOPLAM_VERGI_TUTARI = ATax;
}

// An exempt line (VAT 0 with the code) and the matching invoice tax.
void Exempt(TDkUBL &U, const char *ACode, const char16_t *AReason) {
  TFatura *F = U.Fatura();
  TFaturaHareket *H = Line(U, 0);
  // Row 0 is the zero VAT row that Line has just added. The same code is repeated on the line
  // itself and on the invoice tax.
  H->VERGILER[0]->MUHAFIYET_KODU = QString::fromLatin1(ACode);
  H->VERGILER[0]->MUHAFIYET_NEDENI = QString::fromUtf16(AReason);
  H->VERGI_NEDENI = true;
  H->ISTISNA_KODU = QString::fromLatin1(ACode);
  TVergi *V = Tax(F->VERGILER, u"KDV", "0015", 0, 2000, 0);
  V->MUHAFIYET_KODU = H->ISTISNA_KODU;
  V->MUHAFIYET_NEDENI = QString::fromUtf16(AReason);
  Totals(F, 2000, 0);
}

} // namespace

// Each name here needs its branch in FillShape, which reports a test failure for a name it does
// not know.
QStringList ShapeNames() {
  return {"ticari",      "temel_iskonto_doviz", "earsiv",   "earsiv_internet", "kamu",
          "ihracat",     "yolcuberaber",        "sgk",      "tevkifat",        "tevkifat_iade",
          "siparis_irsaliye", "mustahsil"};
}

void FillShape(TDkUBL &U, const QString &AShape, TEF_IntegratorType AKind) {
  U.Temizle();
  U.SetComponent(QString(), -1, AKind);
  U.ImzaliyacakFirmaVKN = AKind == IT_IZIBIZ ? QStringLiteral("4840847211") : QString();
  U.AraciKurumEtiketi = QStringLiteral("urn:mail:aracikurum@example.gov.tr");
  TFatura *F = U.Fatura();
  F->UUID = QStringLiteral("F47AC10B-58CC-4372-A567-0E02B2C3D479");
  F->FATURA_NO = QStringLiteral("ABC2024000000001");
  // A date counts whole days and a time the fraction of a day, so the sum is one moment: 14:30
  // adds 14.5 / 24, about 0.604.
  F->FATURA_TARIHI = EncodeDate(2024, 3, 1) + EncodeTime(14, 30, 0, 0);
  // Defaults that branches below replace: EFATURA_TURU becomes 2 in the earsiv shapes and 3 in
  // mustahsil, and SENARYO becomes 1, 3 or 4 in some others.
  F->EFATURA_TURU = 1;
  F->SENARYO = 2;
  F->EFATURA_TIPI = EFT_Satis;
  F->FATURA_DURUMU = ftYurtIciSatis;
  F->HEDEF_PARABIRIMI_KODU = QStringLiteral("TRY");
  F->KENDI_PARABIRIMI_KODU = QStringLiteral("TRY");
  F->NOTLAR.Add(QStringLiteral("Konaklama bedeli"));
  auto *B = F->EK_BELGELER.Add(new TEkBelge);
  B->ID = F->UUID;
  B->IssueDate = F->FATURA_TARIHI;
  B->Value = QStringLiteral("PHhzbC8+");
  B->MimeCode = QStringLiteral("application/xml");
  B->EncodingCode = QStringLiteral("Base64");
  B->CharacterSetCode = QStringLiteral("UTF-8");
  B->FileName = F->FATURA_NO + QStringLiteral(".xslt");
  B->BelgeTuru = QStringLiteral("XSLT");
  F->XSLT_YUKLENDI = true;
  FillCompany(F->GONDEREN.get(), "1234567890", u"Deniz Otel A.Ş.", u"Antalya", u"Muratpaşa");
  F->GONDEREN->MERSIS_NO = QStringLiteral("0123456789000015");
  F->GONDEREN->TICARI_SICIL_NO = QStringLiteral("54321");
  FillCompany(F->ALICI.get(), "9876543210", u"Gezi Turizm Ltd. Şti.", u"İstanbul", u"Kadıköy");

  // The usual body: 2000 with 10% VAT (200) and 2% accommodation tax (40). Line sets the tax due
  // for VAT alone, so it is raised to 240 here, and the invoice taxes repeat those of the line so
  // that both levels agree on a total of 2240.
  auto Standard = [&] {
    TFaturaHareket *H = Line(U, 10);
    H->ODENECEK_TOPLAM_VERGI = 240;
    Tax(H->VERGILER, u"KONAKLAMA VERGİSİ", "0059", 2, 2000, 40);
    Tax(F->VERGILER, u"KDV", "0015", 10, 2000, 200);
    Tax(F->VERGILER, u"KONAKLAMA VERGİSİ", "0059", 2, 2000, 40);
    Totals(F, 2000, 240);
  };

  if (AShape == QLatin1String("ticari")) {
    Standard();
  } else if (AShape == QLatin1String("temel_iskonto_doviz")) {
    F->SENARYO = 1;
    F->HEDEF_PARABIRIMI_KODU = QStringLiteral("EUR");
    F->DOVIZ_KULLAN = true;
    F->DOVIZ_KURU = 35.5;
    Standard();
    TFaturaHareket *H = U.FaturaHareketleri()->Items(0);
    // The discount is worked backwards from the net amount: 2200 - 200 = 2000, and 200 / 2200 is
    // 9.0909%. The taxes and totals from Standard, based on 2000, therefore still hold.
    H->ARA_TUTAR = 2200;
    H->ISKONTO_TUTARI = 200;
    H->ISKONTO_ORANI = 9.0909;
    H->ISKONTO_ACIKLAMA = QStringLiteral("Erken rezervasyon");
    F->TOPLAMLAR->IskontoToplami = 200;
    F->TOPLAMLAR->YuvarlamaToplami = 0.01;
  } else if (AShape == QLatin1String("earsiv")) {
    F->EFATURA_TURU = 2;
    F->EFATURA_GONDERIM_TURU = 2;
    FillPerson(F->ALICI.get());
    Standard();
  } else if (AShape == QLatin1String("earsiv_internet")) {
    F->EFATURA_TURU = 2;
    F->EFATURA_GONDERIM_TURU = 2;
    F->ETICARET = true;
    F->ODEME_TURU = 1;
    F->ODEME_ARACI_FIRMA = QStringLiteral("Ödeme Aracı A.Ş.");
    F->ODEME_TURU_STR = QStringLiteral("ODEMEARACISI");
    F->VADE_TARIHI = EncodeDate(2024, 3, 15);
    F->WEB_URL = QStringLiteral("https://rezervasyon.example.com");
    F->TASIYICI_FIRMA_VKN = QStringLiteral("1111111111");
    F->TASIYICI_FIRMA_ADI = QStringLiteral("Hızlı Kargo A.Ş.");
    FillPerson(F->ALICI.get());
    Standard();
  } else if (AShape == QLatin1String("kamu")) {
    F->SENARYO = 1;
    F->KAMU_KURUMU = true;
    F->HARCAMA_BIRIMI_VKN = QStringLiteral("2222222222");
    F->BANKA_HESAP1 = QStringLiteral("TR12 0006 2000 0000 0012 3456 78");
    Standard();
  } else if (AShape == QLatin1String("ihracat")) {
    F->SENARYO = 3;
    F->EFATURA_TIPI = EFT_Istisna;
    F->SABLONKODU = QStringLiteral("IHRACAT_SABLON");
    TKisi *K = F->DIGER_ALICI.get();
    K->TICARI_UNVANI = QStringLiteral("Euro Travel GmbH");
    K->VERGI_NO = QStringLiteral("DE123456789");
    K->ULKESI = QStringLiteral("Almanya");
    K->ILI = QStringLiteral("Berlin");
    K->ILCESI = QStringLiteral("Mitte");
    K->CADDE_SOKAK = QStringLiteral("Friedrichstraße");
    // Exempt takes the place of Standard here: it makes the line itself, with zero VAT and no
    // second tax, and the total stays 2000.
    Exempt(U, "301", u"11/1-a Mal ihracatı");
    TFaturaHareket *H = U.FaturaHareketleri()->Items(0);
    H->TESLIM_ULKE = QStringLiteral("Almanya");
    H->TESLIM_IL = QStringLiteral("Berlin");
    H->TESLIM_ILCE = QStringLiteral("Mitte");
    H->TESLIM_SARTI = QStringLiteral("EXW");
    H->GTIP_NO = QStringLiteral("940360000000");
    H->TASIMA_SEKLI = QStringLiteral("3");
    H->TASIMA_KAP_NOSU = QStringLiteral("K1");
    H->TASIMA_KAP_CINSI = QStringLiteral("BX");
    H->TASIMA_KAP_ADEDI = 3;
  } else if (AShape == QLatin1String("yolcuberaber")) {
    F->SENARYO = 4;
    F->EFATURA_TIPI = EFT_Istisna;
    F->SABLONKODU = QStringLiteral("YOLCU_SABLON");
    TKisi *K = F->DIGER_ALICI.get();
    K->ADI = QStringLiteral("Hans");
    K->SOYADI = QStringLiteral("Müller");
    K->UYRUK_KODU = QStringLiteral("DE");
    K->PASAPORT_NO = QStringLiteral("C01X00T47");
    K->PASAPORT_TARIHI = EncodeDate(2020, 5, 4);
    K->ULKESI = QStringLiteral("Almanya");
    K->ILI = QStringLiteral("München");
    K->ILCESI = QStringLiteral("Altstadt");
    TYolcuBeraber *Y = F->YOLCUBERABER.get();
    Y->ARACI_KURUM_VERGI_NO = QStringLiteral("3333333333");
    Y->ARACI_KURUM_UNVANI = QStringLiteral("Vergi İade Aracı A.Ş.");
    Y->TURISTIN_ULKE = QStringLiteral("Almanya");
    Y->TURISTIN_IL = QStringLiteral("München");
    Y->TURISTIN_ILCE = QStringLiteral("Altstadt");
    Exempt(U, "501", u"Yolcu beraberi eşya");
  } else if (AShape == QLatin1String("sgk")) {
    F->EFATURA_TIPI = EFT_SGK;
    F->SGK_FATURA_TIPI = QStringLiteral("SAGLIK_ECZ");
    F->SGK_MKL_KODU = QStringLiteral("ECZ-123");
    F->SGK_MKL_ADI = QStringLiteral("Şifa Eczanesi");
    F->SGK_DOSYA_NO = QStringLiteral("D-9");
    F->SGK_DONEM_BSL = EncodeDate(2024, 2, 1);
    F->SGK_DONEM_BTS = EncodeDate(2024, 2, 29);
    Standard();
  } else if (AShape == QLatin1String("tevkifat")) {
    F->EFATURA_TIPI = EFT_Tevkifat;
    Standard();
    TFaturaHareket *H = U.FaturaHareketleri()->Items(0);
    H->STOPAJ = true;
    H->TEVKIFAT_ORANI = 50;
    // The base of the withholding is the VAT and not the line amount: 50% of 200 is 100. The row
    // joins the line's own taxes but goes into a separate list on the invoice.
    Tax(H->VERGILER, u"YAPIM İŞLERİ", "601", 50, 200, 100, KG_Tevkifat);
    Tax(F->VERGILER_TEVKIFAT, u"YAPIM İŞLERİ", "601", 50, 200, 100, KG_Tevkifat);
    F->TOPLAM_TEVKIFAT_TUTARI = 100;
  } else if (AShape == QLatin1String("tevkifat_iade")) {
    F->EFATURA_TIPI = EFT_Tevkifat_Iade;
    auto *I = F->TEVKIFAT_IADE.Add(new TTevkifatIade);
    I->EVRAK_NO = QStringLiteral("ABC2024000000099");
    I->TARIHI = EncodeDate(2024, 2, 20);
    Standard();
  } else if (AShape == QLatin1String("siparis_irsaliye")) {
    Standard();
    auto Modul = [](TDis_Modul_Turu AKind, const char *ANo, int ADay) {
      auto *M = new TDisModul;
      M->MODUL_TURU = AKind;
      M->EVRAK_NO = QString::fromLatin1(ANo);
      M->TARIHI = EncodeDate(2024, 3, ADay);
      return M;
    };
    F->DIS_MODUL.Add(Modul(DMT_Siparis, "S1", 1));
    // B1 is the top of a chain: B2 hangs below it and B3 below B2, so the list itself holds just
    // S1, B1 and S2 while the nested ones are reached through ALT_DIS_MODUL.
    TDisModul *B1 = F->DIS_MODUL.Add(Modul(DMT_Irsaliye, "B1", 1));
    B1->ALT_DIS_MODUL.reset(Modul(DMT_Irsaliye, "B2", 2));
    B1->ALT_DIS_MODUL->ALT_DIS_MODUL.reset(Modul(DMT_Irsaliye, "B3", 3));
    F->DIS_MODUL.Add(Modul(DMT_Siparis, "S2", 2));
  } else if (AShape == QLatin1String("mustahsil")) {
    F->EFATURA_TURU = 3;
    FillPerson(F->ALICI.get());
    TFaturaHareket *H = Line(U, 0);
    H->STOK_ADI = QStringLiteral("Zeytin");
    H->BIRIMKODU = QStringLiteral("KGM");
    // Line has added a VAT row, which this shape must not have; its one tax row, 2% of 2000 or 40,
    // stands on the invoice alone.
    H->VERGILER.Clear();
    H->ODENECEK_TOPLAM_VERGI = 40;
    Tax(F->VERGILER, u"GV STOPAJI", "0003", 2, 2000, 40, KG_Stopaj);
    Totals(F, 2000, 40);
  } else {
    ADD_FAILURE() << "unknown shape " << AShape.toStdString();
  }
}

QString WithPlaceholder(const QString &AText) {
  // Matches the element when it is self-closed or holds just white space, so content already there
  // stays untouched. The UBL schema asks for a foreign element inside, and an empty one would fail
  // validation.
  static const QRegularExpression Content(QStringLiteral("<ext:ExtensionContent\\s*/>|<ext:ExtensionContent>\\s*</ext:ExtensionContent>"));
  QString T = AText;
  T.replace(Content, QStringLiteral("<ext:ExtensionContent><ph:Imza xmlns:ph=\"urn:example:placeholder\"/></ext:ExtensionContent>"));
  return T;
}

QString UBLDir() {
  const QString Set = qEnvironmentVariable("UBL_SCHEMA_DIR");
  const QString Dir = Set.isEmpty() ? Testing::SourceDir() + QStringLiteral("/../shared/ubl-2.1") : Set;
  // The result ends with one slash whether or not the variable did, since cleanPath drops a
  // trailing one; callers append to it directly.
  return QDir::cleanPath(Dir) + QLatin1Char('/');
}

QString SchemaDir() { return UBLDir() + QStringLiteral("xsd/maindoc/"); }

bool HaveSchemas() { return QFile::exists(SchemaDir() + QStringLiteral("UBL-Invoice-2.1.xsd")); }

QString MissingSchemasMessage() {
  return QStringLiteral("the OASIS UBL 2.1 schemas are not in %1 (put the release's xsd/ and xml/ folders there, "
                        "or name their folder in UBL_SCHEMA_DIR)")
      .arg(UBLDir());
}

// Each key serves as a file name in the temporary folder, so it must be usable as one. The
// documents are written there, xmllint runs once over them, and its report lines are sorted by
// path back to the names.
QMap<QString, QStringList> Validate(const QMap<QString, QString> &ADocuments, const QString &ASchemaFile) {
  QMap<QString, QStringList> Result;
  const QString Schema = SchemaDir() + ASchemaFile;
  if (!QFile::exists(Schema)) {
    ADD_FAILURE() << "no schema " << Schema.toStdString();
    return Result;
  }
  QTemporaryDir Dir;
  if (!Dir.isValid()) {
    ADD_FAILURE() << "no temporary folder";
    return Result;
  }
  QStringList Args{QStringLiteral("--noout"), QStringLiteral("--schema"), Schema};
  QMap<QString, QString> Files; // file -> name
  for (auto It = ADocuments.begin(); It != ADocuments.end(); ++It) {
    const QString Path = Dir.filePath(It.key() + QStringLiteral(".xml"));
    QFile F(Path);
    if (!F.open(QIODevice::WriteOnly)) {
      ADD_FAILURE() << "cannot write " << Path.toStdString();
      continue;
    }
    // The file closes when F leaves scope at the end of the turn, so the text is on disk before
    // xmllint starts.
    F.write(It.value().toUtf8());
    Files.insert(Path, It.key());
    // An entry without lines means valid, so a document that could not be written gets no entry.
    Result.insert(It.key(), {});
    Args << Path;
  }
  QProcess P;
  P.start(QStringLiteral("xmllint"), Args);
  if (!P.waitForStarted()) {
    ADD_FAILURE() << "xmllint is not installed (package libxml2-utils)";
    return Result;
  }
  // Waits up to 300000 ms, five minutes, for the whole batch. On this and the other early returns
  // after the loop the lists are still empty, so the recorded test failure, and not the map, tells
  // that nothing was checked.
  if (!P.waitForFinished(300000) || P.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "xmllint did not finish";
    return Result;
  }
  const QString Errors = QString::fromUtf8(P.readAllStandardError());
  // xmllint ends with 0 when every document validates and with 3 when one does not; any
  // other code (5: the schema did not compile) means nothing was checked.
  const int Code = P.exitCode();
  if (Code != 0 && Code != 3) {
    ADD_FAILURE() << "xmllint ended with " << Code << " for " << Schema.toStdString() << ":\n"
                  << Errors.toStdString();
    return Result;
  }
  QSet<QString> Reported;
  bool AnyInvalid = false;
  // Three forms of line count for a path: the path with "validates", the path with "fails to
  // validate", and the path with a colon and a located error. The full match or the colon keeps
  // one document's lines from being taken for another's.
  for (const QString &L : Errors.split(QLatin1Char('\n')))
    for (auto It = Files.begin(); It != Files.end(); ++It) {
      if (L == It.key() + QLatin1String(" validates")) {
        Reported.insert(It.key());
        break;
      }
      if (L == It.key() + QLatin1String(" fails to validate")) {
        Reported.insert(It.key());
        AnyInvalid = true;
        // A document that fails without a located error still counts as failing.
        if (Result[It.value()].isEmpty())
          Result[It.value()] << L;
        break;
      }
      if (L.startsWith(It.key() + QLatin1Char(':'))) {
        // Drops the path and its colon: "/tmp/x/sgk.xml:12: text" is kept as "12: text".
        Result[It.value()] << L.mid(It.key().size() + 1);
        break;
      }
    }
  // A document without a verdict gets a line of its own, since an empty list would read as valid.
  for (auto It = Files.begin(); It != Files.end(); ++It)
    if (!Reported.contains(It.key())) {
      ADD_FAILURE() << "xmllint did not check " << It.value().toStdString() << ":\n" << Errors.toStdString();
      Result[It.value()] << QStringLiteral("not checked");
    }
  if (AnyInvalid != (Code == 3))
    ADD_FAILURE() << "xmllint ended with " << Code << " but its reports say otherwise:\n" << Errors.toStdString();
  return Result;
}

void WriteSample(const QString &AName, const QString &AText) {
  const QString Dir = qEnvironmentVariable("UBL_SAMPLE_DIR");
  if (Dir.isEmpty())
    return;
  QDir().mkpath(Dir);
  QFile F(QDir(Dir).filePath(AName + QStringLiteral(".xml")));
  ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << F.fileName().toStdString();
  F.write(AText.toUtf8());
}

::testing::AssertionResult AsExpected(const QString &AName, const QString &AText) {
  const QString Path = ExpectedPath(AName);
  const QByteArray Actual = AText.toUtf8();
  if (qEnvironmentVariable("UBL_EXPECTED_WRITE") == QLatin1String("1")) {
    if (!WriteExpected(AName, Actual))
      return ::testing::AssertionFailure() << "cannot write " << Path.toStdString();
    return ::testing::AssertionSuccess();
  }
  // ReadExpected has already put the namespace prefix back in place of the mark, so both sides are
  // compared in the writer's form.
  const std::optional<QByteArray> Stored = ReadExpected(AName);
  if (!Stored)
    return ::testing::AssertionFailure() << "no expected document " << Path.toStdString()
                                         << " (UBL_EXPECTED_WRITE=1 writes it)";
  const QByteArray &Expected = *Stored;
  if (Expected == Actual)
    return ::testing::AssertionSuccess();
  const QList<QByteArray> E = Expected.split('\n'), A = Actual.split('\n');
  qsizetype I = 0;
  while (I < E.size() && I < A.size() && E[I] == A[I])
    ++I;
  return ::testing::AssertionFailure() << AName.toStdString() << " differs from " << Path.toStdString()
                                       << " at line " << I + 1 << ":\n  expected: "
                                       << (I < E.size() ? E[I].trimmed().toStdString() : "<end>")
                                       << "\n  written:  " << (I < A.size() ? A[I].trimmed().toStdString() : "<end>");
}

} // namespace UBLTest
