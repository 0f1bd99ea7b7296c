// Without the office module the spreadsheet component still reads a workbook (reading needs
// no office), and every road that needs the office (a value written, a new workbook) stops
// with the program's message that names the missing module; the component stays usable and
// no office process is started. The module is loaded on the first use, so the suite names a
// file that does not exist before anything of the process has loaded it (CTest runs each
// suite in a process of its own).
#include "dklib/dkrapor/DkExcelU.h"
#include "dklib/dkrapor/tests/MetinKitabi.h"
#include "platform/office/OfficeModulIntf.h"
#include "platform/office/OfficeU.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DkExcelOfisModuluYok, OkumaCalisirYazmaModulunAdiylaDurur) {
  Office::OfficeModulDosyasi() = QStringLiteral("OlmayanOfficeModulu.so");
  ASSERT_EQ(Office::OfficeModulYuklendiyse(), nullptr)
      << "the office module was loaded before this suite (run it on its own)";
  const QString Beklenen = QStringLiteral("Ofis modülü yüklenemedi: OlmayanOfficeModulu.so bulunamadı");

  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Path = Dir.filePath(QStringLiteral("liste.xlsx"));
  ASSERT_TRUE(MetinKitabiYaz(Path, {{1, 1, "Ağaoğlu"}, {2, 2, "1.250,75"}}, false));

  for (TExcelTuru Kind : {OOExcel, MSExcel}) {
    SCOPED_TRACE(int(Kind));
    TDkExcel E;
    E.FDosyaAdi = Path;
    E.FExcelTuru = Kind;
    E.SetActive(true);
    EXPECT_EQ(E.GetStrValue(1, 1), QStringLiteral("Ağaoğlu"));
    EXPECT_NEAR(double(E.GetExtValue(2, 2)), 1250.75, 1e-9);
    EXPECT_EQ(E.UsedRows(), 2);

    QString Mesaj;
    try {
      E.SetDeger2(1, 3, QStringLiteral("yeni"));
    } catch (const Exception &X) {
      Mesaj = X.Message;
    }
    EXPECT_EQ(Mesaj, Beklenen);
    // What was read is still there.
    EXPECT_TRUE(E.Active());
    EXPECT_EQ(E.GetStrValue(1, 1), QStringLiteral("Ağaoğlu"));
    E.SetActive(false);

    // A workbook that does not exist is made in the office: the component stays closed.
    TDkExcel Yeni;
    Yeni.FDosyaAdi = Dir.filePath(QStringLiteral("yeni.xlsx"));
    Yeni.FExcelTuru = Kind;
    Mesaj.clear();
    try {
      Yeni.SetActive(true);
    } catch (const Exception &X) {
      Mesaj = X.Message;
    }
    EXPECT_EQ(Mesaj, Beklenen);
    EXPECT_FALSE(Yeni.Active());
    EXPECT_FALSE(QFile::exists(Yeni.FDosyaAdi));
  }
  EXPECT_TRUE(Office::OfficeStartedProcessIds().isEmpty());
}

} // namespace
