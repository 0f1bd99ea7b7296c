// The grid menu with the report library linked: the import reads a real workbook, a
// chart report written by the menu's editor is read back by the chart report class, and
// the preview command shows its chart.
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/controls/grid/tests/GridMenuTestUtil.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <memory>

namespace {

using namespace GridDialogTest;

// Drives the grid's popup menu with the real report classes behind it, so that files written on
// one side are read on the other. One test checks that the import and chart items become visible.
// One writes a workbook, runs the import on it and looks the new rows up in the form's table. The
// last saves a chart report through the editor, loads it with a report object made by the factory,
// then previews it from the menu. Settings->ShowPanel stands in for the panels' modal display, so
// each test must set it before the command that opens a panel.
class GridMenuReports : public GridMenuTest {
protected:
  void OpenMenu() { GridMenuTest::OpenMenu(Grid); }
};

TEST_F(GridMenuReports, TheLibraryRegistersBothClassesForTheMenu) {
  Grid->SetDk_Options(DKRXDBGrid::Export_Graphics);
  OpenMenu();
  EXPECT_TRUE(Settings->MenuExceldenAktar->Visible());
  EXPECT_TRUE(Settings->MenuGrafikRaporu->Visible());
}

TEST_F(GridMenuReports, ImportAppendsTheRowsOfARealWorkbook) {
  // Titles, two guests, the second without a city; the date column is not importable.
  Grid->Columns().Items(4)->SetReadOnly(true);
  const QString Sheet = Testing::Home() + QStringLiteral("misafirler.xlsx");
  lxw_workbook *Wb = workbook_new(QFile::encodeName(Sheet).constData());
  ASSERT_NE(Wb, nullptr);
  lxw_worksheet *Ws = workbook_add_worksheet(Wb, "Liste");
  const char *Titles[] = {"Kodu", "Adı", "Şehir", "Tutar"};
  // The writer counts rows and columns from 0, so the titles fill row 0 and the two guests rows 1
  // and 2.
  for (int C = 0; C < 4; ++C)
    worksheet_write_string(Ws, 0, lxw_col_t(C), Titles[C], nullptr);
  worksheet_write_number(Ws, 1, 0, 7, nullptr);
  worksheet_write_string(Ws, 1, 1, "Deniz Su", nullptr);
  worksheet_write_string(Ws, 1, 2, "Rize", nullptr);
  worksheet_write_number(Ws, 1, 3, 70.5, nullptr);
  worksheet_write_number(Ws, 2, 0, 8, nullptr);
  worksheet_write_string(Ws, 2, 1, "Ece Öz", nullptr);
  worksheet_write_number(Ws, 2, 3, 80, nullptr);
  // Closing writes the workbook to disk and frees it, so it must come before the import, and
  // neither Wb nor Ws may be used afterwards.
  ASSERT_EQ(workbook_close(Wb), LXW_NO_ERROR);

  // The panel returns at once with mrNone. The test then fills the controls itself and calls
  // ExcelAktarimTamam directly, as the panel's confirmation would.
  Settings->ShowPanel = [](TPanel *, const QString &) { return int(mrNone); };
  Settings->ExceldenAktar(Grid);
  Settings->EdtExcelDosya->SetText(Sheet);
  Settings->ChkBaslik->setChecked(true);
  ASSERT_TRUE(Settings->ExcelAktarimTamam()) << Messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Messages, QStringList{QStringLiteral("İşlem tamamlandı.")});

  TDataSet *D = Form->Table;
  // The sheet has three rows, but the title row is skipped because ChkBaslik is set: only 2
  // records are added.
  ASSERT_EQ(D->RecordCount(), int(Guests().size()) + 2);
  ASSERT_TRUE(D->Locate(QStringLiteral("BLKODU"), 7, {}));
  EXPECT_EQ(D->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Deniz Su"));
  EXPECT_EQ(D->FieldByName(QStringLiteral("SEHIR"))->AsString(), QStringLiteral("Rize"));
  EXPECT_DOUBLE_EQ(D->FieldByName(QStringLiteral("TUTAR"))->AsFloat(), 70.5);
  ASSERT_TRUE(D->Locate(QStringLiteral("BLKODU"), 8, {}));
  EXPECT_EQ(D->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Ece Öz"));
  // Cell row 2, column 2 was never written, and it has to arrive as null, not as an empty text.
  EXPECT_TRUE(D->FieldByName(QStringLiteral("SEHIR"))->IsNull());
}

TEST_F(GridMenuReports, AReportTheEditorSavesReadsBackAndPreviews) {
  Grid->SetDk_Options(DKRXDBGrid::Export_Graphics);
  const QString IniFile = Genel.IniDizini() + QStringLiteral("Graphics/F_MisafirF_Grid1.ini");
  // The user fills the editor: name, the city as the horizontal field, the sum of the
  // amounts in red, and saves.
  Settings->ShowPanel = [this](TPanel *P, const QString &) {
    // The fake display does the user's work while the panel would be open. Any other panel passes
    // through untouched and gets mrNone.
    if (P == Settings->PanelGrfRapor) {
      Settings->EdtRaporAdi->SetText(QStringLiteral("Şehre Göre"));
      // findData looks for the field name kept as item data, so the choice doesn't depend on the
      // caption shown in the list.
      Settings->CmbYatayAlan->SetItemIndex(Settings->CmbYatayAlan->findData(QStringLiteral("SEHIR")));
      Settings->CmbYatayAlan->OnChange(Settings->CmbYatayAlan);
      TADMemTable *M = Settings->GrfRapor_M;
      M->First();
      M->Edit();
      M->FieldByName(QStringLiteral("FIELD_NAME"))->SetAsString(QStringLiteral("TUTAR"));
      // Colours hold red in the lowest byte, so 0x0000FF is pure red and not blue.
      M->FieldByName(QStringLiteral("COLOR"))->SetAsInteger(0x0000FF);
      // The row must be posted before GrfRaporTamam, so that the save works on a finished record
      // and not on one still being edited.
      M->Post();
      EXPECT_TRUE(Settings->GrfRaporTamam());
    }
    return int(mrNone);
  };
  OpenMenu();
  Settings->MenuGrfYeni->Click();
  ASSERT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
  ASSERT_TRUE(FileExists(IniFile));

  std::unique_ptr<TDkGridGrfRaporBase> R(GridReportFactory().CreateGrfRapor(nullptr));
  R->SetComponent(&Genel, Form->Table, IniFile, Grid);
  EXPECT_EQ(R->RaporlarList.ToStringList(), QStringList{QStringLiteral("Şehre Göre")});
  R->IniFileYukle(QStringLiteral("Şehre Göre"));
  EXPECT_EQ(R->GroupField.GrupFieldName, QStringLiteral("SEHIR"));
  ASSERT_EQ(R->VerilerList.size(), 1);
  EXPECT_EQ(R->VerilerList[0].FieldName, QStringLiteral("TUTAR"));
  // The editor steps above never choose an operation, so this 1 comes from what the editor put in
  // the row by itself.
  EXPECT_EQ(R->VerilerList[0].Islem_Turu, 1);
  EXPECT_EQ(R->VerilerList[0].Color, 0x0000FF);
  EXPECT_EQ(R->AnalizTipi, -1);

  // The preview command takes the only saved report from the pick list and shows its
  // chart form (closed by the step).
  Settings->ShowPanel = [](TPanel *, const QString &) { return int(mrOk); };
  bool Shown = false;
  // The step has to be in place before the click, because the click doesn't return until the chart
  // form is closed.
  TModalSteps Steps({On<TForm>([&](TForm *F) {
    Shown = true;
    Testing::SaveScreenshot(F->grab(), QStringLiteral("grid_menu_chart_preview.png"));
    F->Close();
  })});
  OpenMenu();
  Settings->MenuGrfOnizleme->Click();
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(Steps.Done());
}

} // namespace
