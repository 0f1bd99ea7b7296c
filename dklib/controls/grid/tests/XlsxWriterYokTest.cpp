// Without libxlsxwriter on the machine the grid's formatted workbook export stops with the
// loader's Turkish message, which the program's exception handler shows the clerk as it
// shows every error of a command; nothing is written, the grid and its data stay as they
// were and take the clerk's keys, the menu's other exports still work and a second try
// says the same. The library is loaded at its first use, so the suite names a file that
// does not exist before anything of the process has loaded it (CTest runs each suite in a
// process of its own).
#include "dklib/controls/grid/XlsxWriterGecikmeli.h"
#include "dklib/controls/grid/tests/GridMenuTestUtil.h"

#include "platform/db/Fields.h"
#include "platform/rtl/GecikmeliKutuphane.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "platform/win/Shell.h"
#include "testing/Screenshot.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>


namespace {

using namespace GridDialogTest;

constexpr const char *Yok = "libmisafira-olmayan-xlsxwriter.so.4";

class XlsxWriterYok : public GridMenuTest {
protected:
  void SetUp() override {
    if (XlsxWriterKutuphanesi().Yuklu())
      GTEST_SKIP() << "libxlsxwriter was loaded before this suite (run it on its own)";
    XlsxWriterKutuphanesi().Yerine(&YokKitaplik);
    SetShellLauncher([this](const TShellStart &S) {
      Starts.push_back(S);
      return 0;
    });
    // As the program's main form does: an error of a command reaches the clerk as the
    // general component's message.
    OncekiHata = Application->OnException;
    Application->OnException = [this](TObject *, const Exception &E) {
      Hatalar << E.ClassName();
      Genel.MesajBilgi(E.Message, 1);
    };
    QDir(ProgramFolder() + QStringLiteral("TEMP")).removeRecursively();
    GridMenuTest::SetUp();
  }
  void TearDown() override {
    GridMenuTest::TearDown();
    Application->OnException = OncekiHata;
    SetShellLauncher({});
    XlsxWriterKutuphanesi().Yerine(nullptr);
  }
  TGecikmeliKutuphane YokKitaplik{Yok};

  // The clerk's right click on the grid, then the item of the menu it opened.
  void Tikla(TMenuItem *AItem) {
    QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(40, 40), Grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(Grid->viewport(), &E);
    QApplication::processEvents();
    if (QMenu *M = Settings->PopupGrid->QtMenu(); M && M->isVisible())
      M->close();
    ASSERT_TRUE(AItem->Visible() && AItem->Enabled()) << AItem->Name().toStdString();
    AItem->QtAction()->trigger();
  }

  TExceptionEvent OncekiHata;
  std::vector<TShellStart> Starts;
  QStringList Hatalar;
};

TEST_F(XlsxWriterYok, FormattedExportSaysTheLibraryIsMissingAndKeepsEverything) {
  Grid->DataSet()->MoveBy(2);
  const int Kayit = Grid->DataSet()->RecNo();
  const QString Adi = Grid->DataSet()->FieldByName(QStringLiteral("ADI"))->AsString();
  const int Satir = Grid->DataSet()->RecordCount();

  for (TMenuItem *Oge : {Settings->MenuExcelFormatli, Settings->MenuExcelFormatli}) {
    Messages.clear();
    Hatalar.clear();
    Tikla(Oge);
    ASSERT_EQ(Hatalar, QStringList{QStringLiteral("EGecikmeliKutuphane")});
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("libmisafira-olmayan-xlsxwriter.so.4 kitaplığı yüklenemedi; bu "
                                                      "işlem için gereken paket kurulu olmayabilir.")))
        << Messages[0].toStdString();
  }
  // Nothing written, nothing opened.
  EXPECT_TRUE(QDir(ProgramFolder() + QStringLiteral("TEMP")).entryList(QDir::Files).isEmpty())
      << QDir(ProgramFolder() + QStringLiteral("TEMP")).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(Starts.empty());
  // The grid and its data as they were, and the grid still takes the clerk's keys.
  EXPECT_TRUE(Grid->DataSet()->Active());
  EXPECT_EQ(Grid->DataSet()->RecNo(), Kayit);
  EXPECT_EQ(Grid->DataSet()->FieldByName(QStringLiteral("ADI"))->AsString(), Adi);
  EXPECT_EQ(Grid->DataSet()->RecordCount(), Satir);
  EXPECT_TRUE(Form->isVisible());
  Grid->setFocus();
  QTest::keyClick(Grid, Qt::Key_Down);
  EXPECT_EQ(Grid->DataSet()->RecNo(), Kayit + 1);
  Testing::SaveScreenshot(Form->grab(), QStringLiteral("grid_xlsxwriter_yok.png"));
  // The exports that need no workbook library still work.
  Messages.clear();
  Hatalar.clear();
  Tikla(Settings->MenuHTMLAktar);
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(ProgramFolder() + QStringLiteral("TEMP/Temp.html")));
}

} // namespace
