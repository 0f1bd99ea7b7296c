// The office module is loaded by the first connection, not before, and a failure inside it
// reaches the caller as the bridge's EOfficeError with the office's message. Without the
// module a connection fails with the program's message that names the
// missing module, and nothing else of the bridge needs the module: the office's start program
// is still found and no office process is counted. The module is loaded on the first use, so
// the suite names a file that does not exist before anything of the process has loaded it
// (CTest runs each suite in a process of its own).
#include "platform/office/OfficeCalcU.h"
#include "platform/office/OfficeModulIntf.h"
#include "platform/office/OfficeU.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Office;

namespace {

TEST(OfficeModuluYok, BaglantiVeBelgelerModulunAdiylaDurur) {
  OfficeModulDosyasi() = QStringLiteral("OlmayanOfficeModulu.so");
  ASSERT_EQ(OfficeModulYuklendiyse(), nullptr) << "the office module was loaded before this suite (run it on its own)";
  const QString Beklenen = QStringLiteral("Ofis modülü yüklenemedi: OlmayanOfficeModulu.so bulunamadı");

  QString Mesaj, Sinif;
  try {
    OfficeConnect();
  } catch (const Exception &E) {
    Mesaj = E.Message;
    Sinif = E.ClassName();
  }
  EXPECT_EQ(Mesaj, Beklenen);
  EXPECT_EQ(Sinif, QStringLiteral("EOfficeError"));
  EXPECT_EQ(OfficeModulHatasi(), QStringLiteral("OlmayanOfficeModulu.so bulunamadı"));

  // A document asked for with a connection made elsewhere stops at the module too.
  for (int Tur = 0; Tur < 4; ++Tur) {
    SCOPED_TRACE(Tur);
    try {
      if (Tur == 0)
        TOfficeDocument::NewText(nullptr, true);
      else if (Tur == 1)
        TOfficeDocument::Load(nullptr, QStringLiteral("/yok.odt"), true);
      else if (Tur == 2)
        TOfficeSpreadsheet::New(nullptr, true);
      else
        TOfficeSpreadsheet::Load(nullptr, QStringLiteral("/yok.ods"), true);
      ADD_FAILURE() << "no error";
    } catch (const EOfficeError &E) {
      EXPECT_EQ(E.Message, Beklenen);
    }
  }

  EXPECT_TRUE(OfficeStartedProcessIds().isEmpty());
  EXPECT_EQ(OfficeModulYuklendiyse(), nullptr);
  // The office's own start program (opening a filled template in Writer) needs no module.
  const QString Soffice = QStringLiteral(MISAFIRA_TEST_SOFFICE);
  EXPECT_EQ(WriterProgram(), QFileInfo(Soffice).isExecutable() ? Soffice : QString());
}

TEST(OfficeModulu, IlkBaglantidaYuklenirVeHatalariBagdanGelir) {
  ASSERT_EQ(OfficeModulYuklendiyse(), nullptr) << "the office module was loaded before this suite (run it on its own)";
  // What needs no office loads nothing.
  EXPECT_TRUE(OfficeFileUrl(QStringLiteral("/tmp/a b.odt")).startsWith(QStringLiteral("file:///tmp/a%20b.odt")));
  EXPECT_FALSE(OfficeProcessRunning(0));
  WriterProgram();
  EXPECT_TRUE(OfficeStartedProcessIds().isEmpty());
  EXPECT_EQ(OfficeModulYuklendiyse(), nullptr);

  qint64 Pid = 0;
  {
    TOfficeConnectionRef C = OfficeConnect();
    ASSERT_NE(OfficeModulYuklendiyse(), nullptr);
    Pid = C->ProcessId();
    EXPECT_TRUE(OfficeStartedProcessIds().contains(Pid));
    EXPECT_TRUE(OfficeProcessRunning(Pid));

    // The module's failures, each as EOfficeError with the module's text.
    auto Hata = [](auto AIs) -> QString {
      try {
        AIs();
      } catch (const EOfficeError &E) {
        return E.Message;
      } catch (...) {
        return QStringLiteral("another exception");
      }
      return QStringLiteral("no error");
    };
    EXPECT_EQ(Hata([&] { TOfficeSpreadsheet::Load(C, QStringLiteral("/yok/defter.xlsx"), true); }),
              QStringLiteral("/yok/defter.xlsx not found"));
    auto H = TOfficeSpreadsheet::New(C, true);
    EXPECT_EQ(Hata([&] { H->Cell(5, 0, 0); }), QStringLiteral("No sheet 6"));
    EXPECT_EQ(Hata([&] { H->SetCellProperty(0, 0, 0, QStringLiteral("YokBoyle"), 1); }).left(10),
              QStringLiteral("YokBoyle: "));
    H->Close();
    EXPECT_TRUE(H->IsClosed());
    EXPECT_EQ(Hata([&] { H->SheetCount(); }), QStringLiteral("No document"));

    auto D = TOfficeDocument::NewText(C, true);
    D->AppendParagraph(QStringLiteral("tablo yok"));
    // A table that is none crosses as a null table.
    EXPECT_TRUE(D->SelectionTable().IsNull());
    EXPECT_TRUE(D->TableByName(QStringLiteral("Liste")).IsNull());
    EXPECT_EQ(Hata([&] { D->SelectTableRows(TOfficeTable(), 0, 0); }), QStringLiteral("No table"));
    TOfficeTable T = D->InsertTable(2, 3, QStringLiteral("Liste"), 0, QString());
    ASSERT_FALSE(T.IsNull());
    EXPECT_EQ(D->TableByName(QStringLiteral("Liste")).ColCount(), 3);
    // A table left without rows is gone.
    T.RemoveRows(0, 2);
    EXPECT_TRUE(T.IsNull());
    EXPECT_EQ(D->TableCount(), 0);
    D->Close();
  }
  // The last holder let go: the office ended.
  EXPECT_FALSE(OfficeProcessRunning(Pid));
}

} // namespace
