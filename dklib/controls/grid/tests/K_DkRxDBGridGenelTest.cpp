// The grid settings form and its popup component: the menu's items set up at every opening,
// the column-visibility popup (placement, ticking, saving on close) opened by the corner
// button, the footer calculation list, the formatted workbook read back, the spreadsheet
// import and the chart report editor with stand-ins of the report library, the memo panel
// and its size file, and the HTML road through the shell.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/grid/DkGridOutputU.h"
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/DkSummaryFooterU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"
#include "dklib/controls/grid/tests/GridMenuTestUtil.h"

#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/win/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace GridDialogTest;
using namespace DKRXDBGrid;

// A spreadsheet held in memory; Fail names a cell whose reading raises.
class TFakeExcel : public TDkExcelBase {
public:
  using TDkExcelBase::TDkExcelBase;
  // The rows are static because the factory makes the object inside the import, where a test has
  // no hold on it. They outlive a test, so GridImport clears them in its SetUp.
  static inline QList<QStringList> Rows;
  // Column first, then row, both counted from 1 as in GetStrValue. The pair 0, 0 therefore stands
  // for no failing cell.
  static inline QPoint Fail{0, 0};
  static inline int Opened = 0, Closed = 0;
  // The counters rise at each call, even when the state does not change. Equal counts of Opened
  // and Closed thus also rule out a workbook closed twice.
  void SetActive(bool AValue) override {
    FActive = AValue;
    (AValue ? Opened : Closed)++;
  }
  bool Active() const override { return FActive; }
  int UsedRows() const override { return int(Rows.size()); }
  // Column and row count from 1. A cell outside the rows, or beyond the end of a short row, reads
  // as an empty text. The failing cell is tested first, so it raises whether or not Rows holds it.
  QString GetStrValue(int AColumn, int ARow) const override {
    if (QPoint(AColumn, ARow) == Fail)
      throw Exception(QStringLiteral("okunamadı"));
    if (ARow < 1 || ARow > Rows.size() || AColumn < 1 || AColumn > Rows[ARow - 1].size())
      return QString();
    // Column 2 of row 3 is Rows[2][1]: both numbers drop by one for the zero-based lists.
    return Rows[ARow - 1][AColumn - 1];
  }

private:
  bool FActive = false;
};

// The chart report of a grid: the report names of its file.
class TFakeGrfRapor : public TDkGridGrfRaporBase {
public:
  using TDkGridGrfRaporBase::TDkGridGrfRaporBase;
  // The file name has to be stored before the list is loaded, since RaporStringsYukle reads from
  // FIniFilename.
  void SetComponent(TDkGenelCmp *, TDataSet *ADataSet, const QString &AIniFilename, TDKRXDBGrid *) override {
    SourceDS = ADataSet;
    FIniFilename = AIniFilename;
    RaporStringsYukle(&RaporlarList);
  }
  // Reads the file anew at each call, so a report that a test wrote through its own TMemIniFile is
  // found. Clearing first keeps the names from being listed twice after a second call.
  void RaporStringsYukle(TStrings *AStrings) override {
    AStrings->Clear();
    TMemIniFile Ini(FIniFilename);
    Ini.ReadSection(QString(), AStrings);
  }
  void IniFileYukle(const QString &AName) override { RaporAdi = AName; }
  void RaporSil(const QString &AName) override {
    TMemIniFile Ini(FIniFilename);
    Ini.DeleteKey(QString(), AName);
    // TMemIniFile works in memory; without this call the key would still be in the file when the
    // test reads it back.
    Ini.UpdateFile();
  }
  void Onizleme(QWidget *) override {}
};

// Gives the names of the visible items without their first four letters, so MenuExcelAktar becomes
// ExcelAktar. Only the items listed here are looked at: MenuAltToplam, MenuTumunuSec and
// MenuHTMLAktar, for instance, have to be checked by a test itself. The result has the order of
// this list, not of the menu.
QStringList Visible(TK_DkRxDBGridGenelF *F) {
  QStringList R;
  for (TMenuItem *M : {F->MenuTabloYerlesimi, F->MenuExcelAktar, F->MenuXMLAktar, F->MenuExcelFormatli,
                       F->MenuExcelFormatliDetay, F->MenuExceldenAktar, F->MenuGrafikRaporu, F->MenuSeciliCikti,
                       F->MenuCokluSecim, F->MenuOzellestir, F->MenuTabSiralamasi, F->MenuTamEkran})
    if (M->Visible())
      R << M->Name().mid(4);
  return R;
}

// Base of the settings form tests. It takes over the shell launcher, so that a written file is
// recorded in Starts instead of being opened by a real program, and puts the global hooks back
// after each test.
class GridGenel : public GridMenuTest {
protected:
  void SetUp() override {
    // Set before the base SetUp, so that a start during the set-up is recorded too. The result 0
    // stands for a successful start; AnOutputNoProgramOpensIsTold uses -1 for the failure.
    SetShellLauncher([this](const TShellStart &S) {
      Starts.push_back(S);
      return 0;
    });
    GridMenuTest::SetUp();
  }
  void TearDown() override {
    GridMenuTest::TearDown();
    SetShellLauncher({});
    SetPopupScreenArea({});
    GridReportFactory() = {};
  }

  std::vector<TShellStart> Starts;
};

// Follows the lifetime of the shared form: a second component reuses it, the end of either
// component frees it, and a new component makes another one. The provider has a life of its own:
// it stays the first component until that one is destroyed.
TEST_F(GridGenel, OneSettingsFormTheGridsTakeItsMenu) {
  EXPECT_EQ(Grid->PopupMenu(), Settings->PopupGrid);
  EXPECT_EQ(Popup->GetPopupMenu(), Settings->PopupGrid);
  EXPECT_EQ(Settings->DkGenel(), &Genel);
  // A second component uses the same form; the provider stays the first.
  {
    // Second lives just to the end of this block; its destruction there is the event that the
    // checks below look at.
    TDkRxDBGridPopup Second;
    EXPECT_EQ(DkRxDBGridGenelF(), Settings);
    EXPECT_EQ(DkRxDBGridPopupProvider(), Popup.get());
  }
  // Destroying any component frees the form; the grid loses the menu.
  EXPECT_EQ(DkRxDBGridGenelF(), nullptr);
  EXPECT_EQ(Grid->PopupMenu(), nullptr);
  Popup.reset();
  EXPECT_EQ(DkRxDBGridPopupProvider(), nullptr);
  Popup = std::make_unique<TDkRxDBGridPopup>();
  // The old pointer led to the form that was freed above, so it has to be fetched again before
  // anything uses Settings.
  Settings = DkRxDBGridGenelF();
  // DefaultPopupMenu false takes the program's menu off.
  TDKRXDBGrid Other(Form.get());
  EXPECT_EQ(Other.PopupMenu(), Settings->PopupGrid);
  Other.SetDefaultPopupMenu(false);
  EXPECT_EQ(Other.PopupMenu(), nullptr);
}

// The item follows the presence of a file one folder above the program folder. The file is looked
// for in SetComponent, which is why the call is repeated after the file is written and again after
// it is removed.
TEST_F(GridGenel, DeveloperItemOnlyWithTheDeveloperFile) {
  EXPECT_FALSE(Settings->MenuAlanAl->Visible());
  const QString File = ProgramFolder() + QStringLiteral("../programci_dil_dosyasi.txt");
  WriteTextFile(File, QStringLiteral("x"), TEncoding::UTF8);
  Popup->SetComponent(&Genel);
  EXPECT_TRUE(Settings->MenuAlanAl->Visible());
  QFile::remove(File);
  Popup->SetComponent(&Genel);
  EXPECT_FALSE(Settings->MenuAlanAl->Visible());
}

// Runs one table of grid states through the same settings form and compares the visible items
// after each opening. What an item depends on can be read from the difference between its case and
// the full menu.
TEST_F(GridGenel, MenuItemsFollowTheGridAtEveryOpening) {
  GridReportFactory().CreateExcel = [](TComponent *O) { return new TFakeExcel(O); };
  GridReportFactory().CreateGrfRapor = [](TComponent *O) { return new TFakeGrfRapor(O); };
  // Base is what the spreadsheet menu shows on an open, writable grid. Full is what the full menu
  // adds to it. The cases are written as these lists plus or minus the items they concern.
  const QStringList Base{QStringLiteral("ExcelAktar"), QStringLiteral("XMLAktar"), QStringLiteral("ExcelFormatli"),
                         QStringLiteral("ExceldenAktar")};
  const QStringList Full{QStringLiteral("TabloYerlesimi"), QStringLiteral("SeciliCikti"), QStringLiteral("Ozellestir"),
                         QStringLiteral("TamEkran")};
  struct TCase {
    const char *Name;
    // Changes the fresh grid or the settings form just before the menu is opened, so the opening
    // itself has to pick the change up.
    std::function<void(TDKRXDBGrid *, TK_DkRxDBGridGenelF *)> Set;
    QStringList Expected;
  };
  const std::vector<TCase> Cases = {
      {"full menu", [](TDKRXDBGrid *, TK_DkRxDBGridGenelF *) {}, Base + Full},
      {"spreadsheet menu", [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) { G->SetDk_PopupMenuType(gptExcel); }, Base},
      {"no selected output", [](TDKRXDBGrid *, TK_DkRxDBGridGenelF *F) { F->GridYetki->SeciliCikti = false; },
       Base + QStringList{QStringLiteral("TabloYerlesimi"), QStringLiteral("Ozellestir"), QStringLiteral("TamEkran")}},
      {"key origin", [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) { G->SetF_FieldOrigin(QStringLiteral("MISAFIR.BLKODU")); },
       Base + Full + QStringList{QStringLiteral("CokluSecim")}},
      {"custom tab order", [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) { G->SetDk_CustomTabOrder(true); },
       Base + Full + QStringList{QStringLiteral("TabSiralamasi")}},
      {"custom tab order, read-only",
       [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) {
         // The tab order item needs both the option and a writable grid: with ReadOnly added, the
         // expected list falls back to that of the full menu, without TabSiralamasi.
         G->SetDk_CustomTabOrder(true);
         G->SetReadOnly(true);
       },
       Base + Full},
      {"read-only fields",
       [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) {
         // The grid itself stays writable here; the fields alone are locked. That is enough to
         // take the spreadsheet import away, while the exports stay.
         for (int I = 0; I < G->DataSet()->Fields().Count(); ++I)
           G->DataSet()->Fields()[I]->ReadOnly = true;
       },
       QStringList{QStringLiteral("ExcelAktar"), QStringLiteral("XMLAktar"), QStringLiteral("ExcelFormatli")} + Full},
      {"charts", [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) { G->SetDk_Options(Export_Graphics); },
       Base + Full + QStringList{QStringLiteral("GrafikRaporu")}},
      {"tag 7777", [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) { G->SetTag(7777); },
       QStringList{QStringLiteral("ExcelAktar"), QStringLiteral("XMLAktar"), QStringLiteral("ExcelFormatli")} + Full},
      {"closed dataset", [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) { G->DataSet()->Close(); },
       QStringList{QStringLiteral("ExcelAktar"), QStringLiteral("XMLAktar"), QStringLiteral("ExcelFormatli")} + Full},
      {"detail grids", [](TDKRXDBGrid *G, TK_DkRxDBGridGenelF *) { G->DK_DetailGrid().Add()->SetGrid(G); },
       Base + Full + QStringList{QStringLiteral("ExcelFormatliDetay")}},
      {"the form hides the plain export",
       [](TDKRXDBGrid *, TK_DkRxDBGridGenelF *F) {
         // The handler runs after the items have been set, so its choice is the one that stands.
         // The expected list lacks ExcelFormatli too: hiding the plain export takes the formatted
         // one with it, though the handler names just the first.
         DkRxDBGridPopupProvider()->OnShowPopup = [F](TObject *) { F->MenuExcelAktar->SetVisible(false); };
       },
       QStringList{QStringLiteral("XMLAktar"), QStringLiteral("ExceldenAktar")} + Full},
  };
  for (const TCase &C : Cases) {
    // The same settings form serves a fresh grid each time; nothing of the last case stays.
    Form = std::make_unique<TGuestF>(nullptr);
    // The form made by SetUp is destroyed by the line above, so the loop reaches the grid through
    // Form->Grid and attaches the shared component to it again.
    Form->Grid->SetDkGenel1(&Genel);
    // These values live on the settings form and the component, not on the grid, so a new form
    // does not reset them. The "no selected output" case leaves SeciliCikti false, and the last
    // case leaves an item hidden and a handler set.
    Settings->GridYetki->SeciliCikti = true;
    Settings->MenuExcelAktar->SetVisible(true);
    Popup->OnShowPopup = nullptr;
    C.Set(Form->Grid, Settings);
    OpenMenu(Form->Grid);
    QStringList E = C.Expected;
    QStringList V = Visible(Settings);
    // Both lists are sorted because the cases join their parts in another order than Visible does;
    // only the set of items counts.
    E.sort();
    V.sort();
    EXPECT_EQ(V, E) << C.Name;
  }
  // Without the report library neither the import nor the charts are offered.
  GridReportFactory() = {};
  // The option is switched on so that the empty factory is the one reason left for the chart item
  // to be missing. The last case left the dataset open and writable, so the same holds for the
  // import.
  Form->Grid->SetDk_Options(Export_Graphics);
  OpenMenu(Form->Grid);
  EXPECT_FALSE(Settings->MenuExceldenAktar->Visible());
  EXPECT_FALSE(Settings->MenuGrafikRaporu->Visible());
}

// Sends a real context menu event through the viewport instead of calling OpenMenu, to show that
// the grid passes itself on as the current grid and that the opening handler runs exactly once.
TEST_F(GridGenel, RightClickOpensTheMenu) {
  Grid->SetF_FieldOrigin(QStringLiteral("MISAFIR.BLKODU"));
  int Shown = 0;
  Popup->OnShowPopup = [&](TObject *Sender) {
    EXPECT_EQ(Sender, Settings->PopupGrid);
    ++Shown;
  };
  QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(40, 40), Grid->mapToGlobal(QPoint(40, 40)));
  QApplication::sendEvent(Grid->viewport(), &E);
  QApplication::processEvents();
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Settings->GetDkRxDbGrid(), Grid);
  QMenu *M = Settings->PopupGrid->QtMenu();
  ASSERT_NE(M, nullptr);
  // The menu may not be on the screen on every platform, so the picture and the closing depend on
  // it. The captions below come from the actions and need no visible window.
  if (M->isVisible()) {
    Testing::SaveScreenshot(M->grab(), QStringLiteral("grid_menu.png"));
    M->close();
  }
  QStringList Captions;
  // The actions of the menu are its top level only. The single exports are therefore not among the
  // captions; one entry, "Aktar", appears in their place.
  for (QAction *A : M->actions())
    if (A->isVisible())
      Captions << A->text();
  EXPECT_EQ(Captions, (QStringList{QStringLiteral("Tablo Yerleşimi"), QStringLiteral("Aktar"), QStringLiteral("Seçili Çıktı"),
                                   QStringLiteral("Çoklu Seçim Yap"), QStringLiteral("Özelleştir"), QStringLiteral("Tam Ekran")}));
}

TEST_F(GridGenel, TheShortMenuSelectsEveryRowOfAMultiSelectGrid) {
  Grid->SetDk_PopupMenuType(gptExcel);
  // With a single row, a command that selected just the current row would pass as well, so more
  // than one is required.
  const int Rows = Grid->Model()->rowCount();
  ASSERT_GT(Rows, 1);
  auto RightClick = [this] {
    QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(40, 40), Grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(Grid->viewport(), &E);
    QApplication::processEvents();
    if (QMenu *M = Settings->PopupGrid->QtMenu(); M && M->isVisible())
      M->close();
  };
  // Without multi-select the item is not offered and does nothing.
  RightClick();
  EXPECT_FALSE(Settings->MenuTumunuSec->Visible());
  // Click runs the command even though the item is hidden, so this checks that the command itself
  // also tests for multi-select and does not rely on the item being out of sight.
  Settings->MenuTumunuSec->Click();
  EXPECT_TRUE(Grid->SelectedRows().empty());
  Grid->SetMultiSelect(true);
  RightClick();
  ASSERT_TRUE(Settings->MenuTumunuSec->Visible());
  EXPECT_EQ(Settings->MenuTumunuSec->Caption(), QStringLiteral("Tümünü Seç    (Ctrl+A)"));
  Settings->MenuTumunuSec->Click();
  EXPECT_EQ(int(Grid->SelectedRows().size()), Rows);
  // The full menu does not carry it.
  Grid->SetDk_PopupMenuType(gptFullMenu);
  RightClick();
  EXPECT_FALSE(Settings->MenuTumunuSec->Visible());
}

TEST_F(GridGenel, MultiSelectAndFooterCaptionsToggle) {
  Grid->SetF_FieldOrigin(QStringLiteral("MISAFIR.BLKODU"));
  OpenMenu(Grid);
  EXPECT_EQ(Settings->MenuCokluSecim->Caption(), QStringLiteral("Çoklu Seçim Yap"));
  EXPECT_EQ(Settings->MenuAltToplam->Caption(), QStringLiteral("Alt Toplamı Göster"));
  EXPECT_FALSE(Settings->MenuAltToplam->Visible());
  Settings->MenuCokluSecim->Click();
  Settings->MenuAltToplam->Click();
  EXPECT_TRUE(Grid->MultiSelect());
  EXPECT_TRUE(Grid->Dk_SummaryFooter());
  // The captions are written when the menu opens, not when the command runs, so the menu has to be
  // opened again before the new texts can be read.
  OpenMenu(Grid);
  EXPECT_EQ(Settings->MenuCokluSecim->Caption(), QStringLiteral("Çoklu Seçimi Kaldır"));
  EXPECT_EQ(Settings->MenuAltToplam->Caption(), QStringLiteral("Alt Toplamı Gizle"));
  Settings->MenuCokluSecim->Click();
  EXPECT_FALSE(Grid->MultiSelect());
  // A command of a menu opened for something else than a data grid does nothing.
  Settings->PopupGrid->SetPopupComponent(Form.get());
  Settings->MenuAltToplam->Click();
  EXPECT_TRUE(Grid->Dk_SummaryFooter());
}

// Saves a layout with the second column hidden, shows the column again and loads the layout. The
// column can then be hidden only by what the file holds. OnCustomize is counted once per load;
// neither saving nor changing Visible from code adds to it.
TEST_F(GridGenel, LayoutCommands) {
  int Customized = 0;
  Grid->OnCustomize = [&](TObject *) { ++Customized; };
  // Taken before any change, to be compared with what the original layout file brings back.
  const QStringList Design = ColumnLayout(Grid);
  Grid->Columns().Items(1)->SetVisible(false);
  OpenMenu(Grid);
  Settings->MenuYerlesimKaydet->Click();
  Grid->Columns().Items(1)->SetVisible(true);
  Settings->MenuYerlesimYukle->Click();
  EXPECT_FALSE(Grid->Columns().Items(1)->Visible());
  EXPECT_EQ(Customized, 1);
  // The design layout comes back from the original file.
  Settings->MenuOrjYerlesimYukle->Click();
  EXPECT_EQ(ColumnLayout(Grid), Design);
  EXPECT_EQ(Customized, 2);
}

TEST_F(GridGenel, PlainExportsGetThePasswordAndTheTempName) {
  // The password goes back through the reference parameter. A handler that sets it makes the
  // export write its text enciphered.
  Popup->OnExceleAktar = [](TObject *, TDKRXDBGrid *, QString &APassword) { APassword = QStringLiteral("gizli"); };
  OpenMenu(Grid);
  Settings->MenuExcelAktar->Click();
  // The enciphered text of the spreadsheet names the marker in its title line.
  const QString File = ProgramFolder() + QStringLiteral("TEMP/Temp1.txt");
  ASSERT_TRUE(QFileInfo::exists(File));
  // The part up to the first line break is the title line, and the marker has to stand at its very
  // end.
  EXPECT_TRUE(ReadTextFile(File).section(QStringLiteral("\r\n"), 0, 0).endsWith(DkGridOutput::ExcelSifreIsareti()));
  Settings->MenuXMLAktar->Click();
  EXPECT_TRUE(QFileInfo::exists(ProgramFolder() + QStringLiteral("TEMP/Temp.xml")));
}

// Checks where the column list opens and into how many list columns it is split when the screen
// leaves too little room for one. The grid's place and the screen's height are set for each case,
// so the expected numbers do not depend on the real screen.
TEST_F(GridGenel, ColumnPopupPlacement) {
  // A grid with 30 columns; a small screen of 300 pixels.
  for (int I = 0; I < 25; ++I) {
    // The grid has five columns, so these 25 make 30. The captions go on counting from there, from
    // "Sütun 6" to "Sütun 30".
    TColumn *C = Grid->Columns().Add();
    C->SetFieldName(QStringLiteral("ADI"));
    C->Title().SetCaption(QStringLiteral("Sütun %1").arg(I + 6));
  }
  ASSERT_EQ(Grid->Columns().Count(), 30);
  struct TCase {
    int Top;           // the grid's top on the screen
    int ScreenHeight;
    int Columns;       // list columns expected
    bool Above;        // above the title row
  };
  const int RowH = 18;
  // One list column needs 30 lines of 14 plus 4, that is 424 pixels; two need 214 and three need
  // 144. At top 600 of 800 the 424 fit above. At 200 of 300 neither 424 nor 214 fit above, but 144
  // do. At 40 of 300 the list starts at 58, and 214 more end at 272.
  const std::vector<TCase> Cases = {
      {10, 1000, 1, false},  // room below
      {600, 800, 1, true},   // room above in one column
      {200, 300, 3, true},   // below the middle of a small screen: 3 list columns above
      {40, 300, 2, false},   // near the top of a small screen: 2 list columns below
  };
  for (const TCase &C : Cases) {
    SetPopupScreenArea([&C](const QPoint &) { return QRect(0, 0, 1200, C.ScreenHeight); });
    // The grid lies at some distance below the form's own position. The form is moved to zero
    // first to measure that distance, then moved by the remainder: with a distance of 30 and a
    // wanted top of 200 the form goes to 170.
    Form->move(0, 0);
    const QPoint Origin = Grid->mapToGlobal(QPoint(0, 0));
    Form->move(0, C.Top - Origin.y());
    QApplication::processEvents();
    const QPoint O = Grid->mapToGlobal(QPoint(0, 0));
    ASSERT_EQ(O.y(), C.Top);
    Settings->ColVisibleFormAc(Grid, 11, RowH);
    ASSERT_TRUE(Settings->DkPopup1->PopupShowing()) << C.Top;
    EXPECT_EQ(Settings->ColVisibleColumns, C.Columns) << C.Top;
    // The division rounds up, so that a last, partly filled list column still counts in full: 3
    // columns give (30 + 2) / 3 = 10 lines, hence 14 * 10 + 4 = 144.
    const int H = 14 * ((30 + C.Columns - 1) / C.Columns) + 4;
    const QRect G = Settings->DkPopup1->PopupWindow()->geometry();
    EXPECT_EQ(Settings->PanelColVisible->Height(), H) << C.Top;
    EXPECT_EQ(G.top(), C.Above ? C.Top - H : C.Top + RowH) << C.Top;
    EXPECT_LE(G.bottom(), C.ScreenHeight) << C.Top;
    // Every line stands in sight, the last one too.
    QApplication::processEvents();
    TCheckListBox *L = Settings->ColVisibleList;
    EXPECT_TRUE(L->viewport()->rect().contains(L->visualItemRect(L->item(29)))) << C.Top;
    if (C.Columns == 3)
      Testing::SaveScreenshot(Settings->DkPopup1->PopupWindow()->grab(), QStringLiteral("grid_column_popup.png"));
    // Closed before the next case, so that PopupShowing there speaks of a new opening and the
    // place is worked out again.
    Settings->DkPopup1->ClosePopup();
  }
  // A spreadsheet-menu grid has no popup.
  Grid->SetDk_PopupMenuType(gptExcel);
  Settings->ColVisibleFormAc(Grid, 11, RowH);
  EXPECT_FALSE(Settings->DkPopup1->PopupShowing());
}

// Goes the whole way of the user: press and release on the corner, untick a line, close. The last
// step opens a second form, because only a fresh grid shows that the layout reached the file and
// did not just stay in the first grid.
TEST_F(GridGenel, CornerButtonOpensTheColumnPopupTickingHidesClosingSaves) {
  int Customized = 0, Panels = 0;
  Grid->OnCustomize = [&](TObject *) { ++Customized; };
  Grid->OnCustomizePanel = [&](TObject *) { ++Panels; };
  QApplication::processEvents();
  QWidget *Corner = Grid->CornerButton();
  ASSERT_TRUE(Corner->isVisible());
  // Press and release are sent apart so that the pressed state of the button can be seen in
  // between. It lasts as long as the popup is open and is taken back when that closes.
  QTest::mousePress(Corner, Qt::LeftButton);
  EXPECT_TRUE(Grid->CornerPressed());
  QTest::mouseRelease(Corner, Qt::LeftButton);
  ASSERT_TRUE(Settings->DkPopup1->PopupShowing());
  EXPECT_EQ(Settings->GccAsRxDbGrid(), Grid);
  TCheckListBox *L = Settings->ColVisibleList;
  ASSERT_EQ(ListItems(L), (QStringList{QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Şehir"),
                                       QStringLiteral("Tutar"), QStringLiteral("Tarih")}));
  EXPECT_TRUE(L->Checked(2));
  // Unticking "Şehir" hides its column.
  L->SetChecked(2, false);
  // The tick was set from code, so the handler is called by hand, as a click of the user would do
  // it.
  L->OnClickCheck(L);
  EXPECT_FALSE(Grid->Columns().Items(2)->Visible());
  EXPECT_GT(Customized, 0);
  EXPECT_GT(Panels, 0);
  Testing::SaveScreenshot(Form->grab(), QStringLiteral("grid_corner_form.png"));
  // Closing puts the button back and saves the user's layout.
  const QString Layout = Grid->GetIniFileNameUser();
  Settings->DkPopup1->ClosePopup();
  EXPECT_FALSE(Grid->CornerPressed());
  TGuestF Again(nullptr);
  Again.Grid->SetDkGenel1(&Genel);
  // ColumnLayout puts a hidden column in brackets, so "[SEHIR]" means that the column kept its
  // place and came back hidden.
  EXPECT_EQ(ColumnLayout(Again.Grid), (QStringList{QStringLiteral("BLKODU"), QStringLiteral("ADI"), QStringLiteral("[SEHIR]"),
                                                    QStringLiteral("TUTAR"), QStringLiteral("TARIH")}))
      << Layout.toStdString();
}

// The line that is pressed, the running scroll timer and the release together move a column. The
// test looks at the state between these steps as well, since a timer left running after the
// release would go on scrolling the list.
TEST_F(GridGenel, DraggingALineMovesTheColumn) {
  Settings->ColVisibleFormAc(Grid, 11, 18);
  ASSERT_TRUE(Settings->DkPopup1->PopupShowing());
  TCheckListBox *L = Settings->ColVisibleList;
  QWidget *V = L->viewport();
  const QPoint From = L->visualItemRect(L->item(0)).center() + QPoint(20, 0);
  const QPoint To = L->visualItemRect(L->item(3)).center() + QPoint(20, 0);
  QTest::mousePress(V, Qt::LeftButton, {}, From);
  EXPECT_EQ(Settings->MovingIndex, 0);
  // Built by hand because a move during a drag has no button of its own but must report the left
  // one as still held. The two button arguments say just that.
  QMouseEvent Move(QEvent::MouseMove, QPointF(To), V->mapToGlobal(QPointF(To)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(V, &Move);
  EXPECT_TRUE(Settings->ColScrollTimer->Enabled());
  QTest::mouseRelease(V, Qt::LeftButton, {}, To);
  EXPECT_FALSE(Settings->ColScrollTimer->Enabled());
  EXPECT_EQ(ListItems(L).at(3), QStringLiteral("Kodu"));
  // The first column is taken out and put in at index 3 of the remaining ones, so the three
  // columns it passed each move one place to the left.
  EXPECT_EQ(ColumnLayout(Grid), (QStringList{QStringLiteral("ADI"), QStringLiteral("SEHIR"), QStringLiteral("TUTAR"),
                                             QStringLiteral("BLKODU"), QStringLiteral("TARIH")}));
  Settings->DkPopup1->ClosePopup();
}

// Opens the list from a footer box and tries each calculation. The button's picture tells whether
// a calculation is set: image 5 of the list before any choice, image 4 after one.
TEST_F(GridGenel, FooterKindListSetsTheCalculation) {
  Grid->SetDk_SummaryFooter(true);
  QApplication::processEvents();
  TDkFooterCalcEdit *Box = Grid->GetCalcEdit(QStringLiteral("TUTAR"));
  ASSERT_NE(Box, nullptr);
  EXPECT_FALSE(Box->Button()->icon().isNull());
  EXPECT_EQ(Box->Button()->icon().pixmap(16).toImage(), Settings->ImageList16->GetBitmap(5).toImage());
  Box->Button()->click();
  ASSERT_TRUE(Settings->DkPopup1->PopupShowing());
  EXPECT_EQ(Settings->DkFooterCalcEdit(), Box);
  EXPECT_EQ(ListItems(Settings->SummaryTypeList),
            (QStringList{QStringLiteral("Hiçbiri"), QStringLiteral("Toplamı"), QStringLiteral("Ortalaması"),
                         QStringLiteral("Kayıt Sayısı"), QStringLiteral("Maksimum"), QStringLiteral("Minimum")}));
  // Each choice closes the list and shows its result at once.
  const std::vector<std::pair<int, double>> Cases = {{1, 210}, {2, 35}, {3, 6}, {4, 60}, {5, 10}};
  // The six amounts add up to 210, which gives an average of 35, with 60 as the largest and 10 as
  // the smallest. The row in the list is also the number of the calculation, so Row is compared
  // directly with MathType.
  for (const auto &[Row, Value] : Cases) {
    // A choice closes the list, so from the second pass on it has to be opened again; the first
    // pass uses the one opened above.
    if (!Settings->DkPopup1->PopupShowing())
      Box->Button()->click();
    Settings->SummaryTypeList->SetItemIndex(Row);
    Settings->SummaryTypeList->OnClick(Settings->SummaryTypeList);
    EXPECT_EQ(int(Box->MathType()), Row);
    EXPECT_DOUBLE_EQ(Box->Value(), Value) << Row;
    EXPECT_FALSE(Settings->DkPopup1->PopupShowing());
  }
  EXPECT_EQ(Box->Button()->icon().pixmap(16).toImage(), Settings->ImageList16->GetBitmap(4).toImage());
}

// A workbook's part as text.
QString WorkbookPart(const QString &AFile, const QString &APart) {
  QProcess P;
  // A workbook is a ZIP archive, and -p writes the wanted part to the standard output without
  // unpacking anything to disk. Should the tool be missing, the text is empty and the checks for a
  // wanted content fail.
  P.start(QStringLiteral("unzip"), {QStringLiteral("-p"), AFile, APart});
  P.waitForFinished(60000);
  return QString::fromUtf8(P.readAllStandardOutput());
}

// Looks into the parts of the written workbook for formats, colours and texts, so most of the
// checks need no spreadsheet program. The hidden city column and the red title are set before the
// menu opens.
TEST_F(GridGenel, FormattedWorkbookTakesTheDecimalsOfTheDisplayFormat) {
  auto *Tutar = static_cast<TFloatField *>(Form->Table->FieldByName(QStringLiteral("TUTAR")));
  // The format has a thousands mark and a part for negative numbers. What the workbook takes over
  // is the number of decimals, which is why "0.00" is looked for in its styles.
  Tutar->DisplayFormat = QStringLiteral(",0.00;-,0.00");
  Grid->Columns().Items(2)->SetVisible(false);
  Grid->Columns().Items(0)->Title().SetColor(clRed);
  OpenMenu(Grid);
  Settings->MenuExcelFormatli->Click();
  const QString File = ProgramFolder() + QStringLiteral("TEMP/Temp1.xlsx");
  // A ZIP archive begins with these two letters; a text or a half-written file would not.
  ASSERT_TRUE(ReadFileBytes(File).startsWith("PK"));
  ASSERT_EQ(Starts.size(), 1u);
  // The name with the tilde must not be left behind once the workbook is finished.
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("TEMP/~Temp1.xlsx")));
  // The two-decimal format of the amount; the integer code with the built-in format 1.
  const QString Styles = WorkbookPart(File, QStringLiteral("xl/styles.xml"));
  EXPECT_TRUE(Styles.contains(QStringLiteral("formatCode=\"0.00\""))) << Styles.toStdString();
  EXPECT_TRUE(Styles.contains(QStringLiteral("numFmtId=\"1\""))) << Styles.toStdString();
  // The colour is written as alpha, red, green and blue, two digits each: a full alpha and a full
  // red, the rest zero.
  EXPECT_TRUE(Styles.contains(QStringLiteral("FFFF0000"))) << "the red title fill";
  // The texts of the cells are kept together in this part. A city missing here is therefore
  // missing from the whole workbook, not merely hidden in the sheet.
  const QString Strings = WorkbookPart(File, QStringLiteral("xl/sharedStrings.xml"));
  EXPECT_TRUE(Strings.contains(QStringLiteral("Ayşe Kaya")));
  EXPECT_FALSE(Strings.contains(QStringLiteral("İzmir"))) << "hidden column";
  const QString Sheet = WorkbookPart(File, QStringLiteral("xl/worksheets/sheet1.xml"));
  EXPECT_TRUE(Sheet.contains(QStringLiteral("<v>60</v>")));
  // Read back by the spreadsheet: the amount with its two decimals.
  if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
    const QStringList Lines = WorkbookCells(File);
    ASSERT_GE(Lines.size(), 2);
    EXPECT_EQ(Lines[0], QStringLiteral("Kodu,Adı,Tutar,Tarih"));
    EXPECT_TRUE(Lines[1].startsWith(QStringLiteral("1,Ali Veli,10.00,"))) << Lines[1].toStdString();
  }
  // A workbook the spreadsheet holds is left alone: the next number is taken.
  WriteTextFile(DkGridOutput::OfficeLockFileName(File), QStringLiteral("x"), TEncoding::UTF8);
  // The file Temp1.xlsx already exists from the first click, but it is the lock file beside it
  // that makes the export move on to number 2.
  Settings->MenuExcelFormatli->Click();
  EXPECT_TRUE(ReadFileBytes(ProgramFolder() + QStringLiteral("TEMP/Temp2.xlsx")).startsWith("PK"));
}

// A written file that no program takes is told, with where it lies, for every output of
// the menu; the file stays.
TEST_F(GridGenel, AnOutputNoProgramOpensIsTold) {
  // Takes the place of the launcher from SetUp and answers with a failure, while still recording
  // the request.
  SetShellLauncher([this](const TShellStart &S) {
    Starts.push_back(S);
    return -1;
  });
  const struct {
    const char *What;
    std::function<TMenuItem *()> Item;
    const char *File;
  } Cases[] = {{"formatted workbook", [this] { return Settings->MenuExcelFormatli; }, "TEMP/Temp1.xlsx"},
               {"spreadsheet text", [this] { return Settings->MenuExcelAktar; }, "TEMP/Temp1.txt"},
               {"HTML page", [this] { return Settings->MenuHTMLAktar; }, "TEMP/Temp.html"}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.What);
    // Cleared for each output, because the check below compares the whole list and so also proves
    // that exactly one message is shown.
    Messages.clear();
    OpenMenu(Grid);
    C.Item()->Click();
    const QString File = ProgramFolder() + QString::fromLatin1(C.File);
    EXPECT_TRUE(QFileInfo::exists(File));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Dosya kaydedildi, ancak açacak bir program bulunamadı: ") +
                                    QDir::toNativeSeparators(File)});
  }
}

// Each guest row is followed by the rows of the detail grid. The master is cut down to one visible
// column and two records, which keeps the expected text short enough to be written out in full.
TEST_F(GridGenel, FormattedWorkbookWithDetails) {
  // The detail grid (one room per guest here) follows each guest one column to the right.
  TADMemTable Rooms(Form.get());
  Rooms.FieldDefs().Add(QStringLiteral("ODA"), ftWideString, 10);
  Rooms.CreateDataSet();
  Rooms.AppendRecord({QStringLiteral("101")});
  TDataSource RoomSource(Form.get());
  // Nothing links the rooms to the guests, so the same single record, room 101, comes out under
  // both of them.
  RoomSource.SetDataSet(&Rooms);
  TDKRXDBGrid Detail(Form.get());
  TColumn *C = Detail.Columns().Add();
  C->SetFieldName(QStringLiteral("ODA"));
  C->Title().SetCaption(QStringLiteral("Oda"));
  Detail.SetDataSource(&RoomSource);
  TDetailGrid *D = Grid->DK_DetailGrid().Add();
  D->SetGrid(&Detail);
  D->GridType = dgtDetail;
  for (int I = 1; I < 5; ++I)
    Grid->Columns().Items(I)->SetVisible(false);
  Form->Table->Filter = QString();
  // Deleting from the end keeps the first two guests, whose codes 1 and 2 appear in the expected
  // lines.
  while (Form->Table->RecordCount() > 2) {
    Form->Table->Last();
    Form->Table->Delete();
  }
  OpenMenu(Grid);
  ASSERT_TRUE(Settings->MenuExcelFormatliDetay->Visible());
  Settings->MenuExcelFormatliDetay->Click();
  const QString File = ProgramFolder() + QStringLiteral("TEMP/Temp1.xlsx");
  ASSERT_TRUE(ReadFileBytes(File).startsWith("PK"));
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
    GTEST_SKIP() << "LibreOffice reads the workbook back";
  // Each grid ends with an empty row (the last ones do not reach the text).
  const QStringList Expected{QStringLiteral("Kodu,"), QStringLiteral("1,"),    QStringLiteral(",Oda"), QStringLiteral(",101"),
                             QStringLiteral(","),     QStringLiteral("2,"),    QStringLiteral(",Oda"), QStringLiteral(",101")};
  // A leading comma is an empty first column, which shows the shift to the right: "1," is the
  // guest, ",Oda" the detail title and ",101" its record. The single "," between the guests is the
  // empty row closing the first detail grid. The lines are joined so that a failure prints both
  // texts whole.
  EXPECT_EQ(WorkbookCells(File).join(QLatin1Char(';')).toStdString(), Expected.join(QLatin1Char(';')).toStdString());
}

// Base of the import tests. The spreadsheet is the one in memory, and the panel is recorded
// instead of being shown as a dialog, so the tests fill in its controls and call ExcelAktarimTamam
// as the OK button would.
class GridImport : public GridGenel {
protected:
  void SetUp() override {
    GridGenel::SetUp();
    GridReportFactory().CreateExcel = [](TComponent *O) { return new TFakeExcel(O); };
    TFakeExcel::Rows.clear();
    TFakeExcel::Fail = {0, 0};
    TFakeExcel::Opened = TFakeExcel::Closed = 0;
    Settings->ShowPanel = [this](TPanel *P, const QString &T) {
      Shown << T;
      if (P == Settings->PanelExcel)
        Testing::SaveScreenshot(P->grab(), QStringLiteral("grid_import_panel.png"));
      // The answer is neither OK nor Cancel, so ExceldenAktar returns with the panel filled in but
      // nothing imported yet.
      return int(mrNone);
    };
    // The date column cannot be imported.
    Grid->Columns().Items(4)->SetReadOnly(true);
    Sheet = ProgramFolder() + QStringLiteral("misafir.xlsx");
    // The import asks for a file that exists, so one is written. Its content plays no part, since
    // the cells come from TFakeExcel::Rows.
    WriteTextFile(Sheet, QStringLiteral("x"), TEncoding::UTF8);
  }
  QStringList Shown;
  QString Sheet;
};

TEST_F(GridImport, PanelListsTheImportableColumnsAndKeepsItsSettings) {
  // With the code column locked too, the list starts at "Adı" and still gives it the letter A. The
  // letters follow the importable columns, not the places in the grid.
  Grid->Columns().Items(0)->SetReadOnly(true);
  OpenMenu(Grid);
  Settings->MenuExceldenAktar->Click();
  ASSERT_EQ(Shown, QStringList{QStringLiteral("Excel' den Aktar")});
  EXPECT_EQ(ListItems(Settings->ExcelAlanList),
            (QStringList{QStringLiteral("A-) Adı"), QStringLiteral("B-) Şehir"), QStringLiteral("C-) Tutar")}));
  EXPECT_EQ(Settings->EdtSayfaNo->value(), 1);
  EXPECT_EQ(Settings->EdtSayfaNo->maximum(), 100);
  EXPECT_EQ(Settings->RgExcelTuru->ItemIndex(), 0);
  EXPECT_TRUE(Settings->ChkBaslik->isChecked());
  // The choices are stored, even when the file is missing.
  Settings->RgExcelTuru->SetItemIndex(1);
  Settings->ChkBaslik->setChecked(false);
  EXPECT_FALSE(Settings->ExcelAktarimTamam());
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Lütfen excel dosyası seçiniz.")});
  // TMemIniFile reads the file when it is made, so it is created after the call that stores the
  // choices. The defaults given below are the opposite of the expected values; a missing key would
  // therefore be noticed.
  TMemIniFile Ini(Genel.IniDizini() + QStringLiteral("GlbGridSettings.ini"));
  EXPECT_EQ(Ini.ReadInteger(QString(), QStringLiteral("EXCELDEN_AKTARIM_TURU"), 0), 1);
  EXPECT_FALSE(Ini.ReadBool(QString(), QStringLiteral("EXCELDEN_AKTARIM_BASLIK_DURUMU"), true));
  Settings->EdtExcelDosya->SetText(Sheet);
  // Opening the panel again empties the file name but brings the stored kind and title choice
  // back.
  Settings->ExceldenAktar(Grid);
  EXPECT_TRUE(Settings->EdtExcelDosya->Text().isEmpty());
  EXPECT_EQ(Settings->RgExcelTuru->ItemIndex(), 1);
  EXPECT_FALSE(Settings->ChkBaslik->isChecked());
}

// Imports into a fresh form for each case and compares the records that were added. It also checks
// what must hold after a successful import: the first record is current, the workbook is closed
// and the controls are enabled again.
TEST_F(GridImport, RowsAreAppended) {
  struct TCase {
    const char *Name;
    bool Titles;
    QList<QStringList> Rows;
    QStringList Added; // "KOD|ADI|SEHIR|TUTAR" of the new records
  };
  // The first case shows the treatment of blanks: a text of spaces is stored empty, and an empty
  // amount reads as 0. The second shows that "9,5" is taken with a decimal comma, giving 9.5. The
  // third shows that a sheet with nothing but titles is no error and adds nothing.
  const std::vector<TCase> Cases = {
      {"titles", true,
       {{"Kodu", "Adı", "Şehir", "Tutar"}, {"7", "Deniz", "Rize", "70"}, {"8", "  ", "Van", ""}},
       {QStringLiteral("7|Deniz|Rize|70"), QStringLiteral("8||Van|0")}},
      {"no titles", false, {{"9", "Nur", "Muş", "9,5"}}, {QStringLiteral("9|Nur|Muş|9.5")}},
      {"one row of titles", true, {{"Kodu", "Adı", "Şehir", "Tutar"}}, {}},
  };
  for (const TCase &C : Cases) {
    Form = std::make_unique<TGuestF>(nullptr);
    Form->Grid->SetDkGenel1(&Genel);
    Form->Grid->Columns().Items(4)->SetReadOnly(true);
    Messages.clear();
    TFakeExcel::Rows = C.Rows;
    Settings->ExceldenAktar(Form->Grid);
    // Set after ExceldenAktar, because opening the panel clears the file name. The title choice is
    // kept from the last import, so it is given for each case too.
    Settings->EdtExcelDosya->SetText(Sheet);
    Settings->ChkBaslik->setChecked(C.Titles);
    ASSERT_TRUE(Settings->ExcelAktarimTamam()) << C.Name;
    EXPECT_EQ(Messages, QStringList{QStringLiteral("İşlem tamamlandı.")}) << C.Name;
    TDataSet *D = Form->Table;
    EXPECT_EQ(D->RecordCount(), 6 + C.Added.size()) << C.Name;
    EXPECT_EQ(D->RecNo(), 1) << C.Name;
    QStringList Added;
    // The table starts with the codes 1 to 6, so a code above 6 marks an imported record.
    for (D->First(); !D->Eof(); D->Next())
      if (D->FieldByName(QStringLiteral("BLKODU"))->AsInteger() > 6)
        Added << QStringList{D->FieldByName(QStringLiteral("BLKODU"))->AsString(), D->FieldByName(QStringLiteral("ADI"))->AsString(),
                             D->FieldByName(QStringLiteral("SEHIR"))->AsString(),
                             QString::number(D->FieldByName(QStringLiteral("TUTAR"))->AsFloat())}
                     .join(QLatin1Char('|'));
    EXPECT_EQ(Added, C.Added) << C.Name;
    // The counters are not reset between the cases, so this compares all openings so far with all
    // closings.
    EXPECT_EQ(TFakeExcel::Closed, TFakeExcel::Opened) << C.Name;
    EXPECT_FALSE(D->ControlsDisabled());
  }
}

// Row 2 is read in full and stored; reading row 3 fails at its second cell. The import has to
// report that cell, drop the half-filled record and leave dataset and workbook as after a normal
// end, while the False result keeps the panel open.
TEST_F(GridImport, ErrorsNameTheCellAndKeepThePanel) {
  TFakeExcel::Rows = {{"Kodu"}, {"7", "Deniz"}, {"8", "Ece"}};
  // Column 2 of row 3 is the cell with "Ece". The message counts the title line as row 1, so it
  // names the same numbers.
  TFakeExcel::Fail = {2, 3};
  Settings->ExceldenAktar(Grid);
  Settings->EdtExcelDosya->SetText(Sheet);
  EXPECT_FALSE(Settings->ExcelAktarimTamam());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0], QStringLiteral("Programda bir hatayla karşılaşıldı!..\nokunamadı\nSatır : 3 - Sütun : 2"));
  // The record of the row read in full stays; the broken one is not posted.
  EXPECT_EQ(Form->Table->RecordCount(), 7);
  // Still being in insert mode would mean that the broken record had been left open rather than
  // cancelled.
  EXPECT_EQ(Form->Table->State(), dsBrowse);
  EXPECT_FALSE(Form->Table->ControlsDisabled());
  EXPECT_EQ(TFakeExcel::Closed, 1);
  // A grid without an importable column says so.
  Messages.clear();
  for (int I = 0; I < Grid->Columns().Count(); ++I)
    Grid->Columns().Items(I)->SetReadOnly(true);
  Shown.clear();
  Settings->ExceldenAktar(Grid);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Aktarılacak alan bulunamadı.")});
  EXPECT_TRUE(Shown.isEmpty());
}

// Base of the chart tests. Opening the editor from the menu runs InEditor inside ShowPanel, at the
// moment when a user would work in the window. Without InEditor the editor just opens and closes.
class GridChart : public GridGenel {
protected:
  void SetUp() override {
    GridGenel::SetUp();
    GridReportFactory().CreateGrfRapor = [](TComponent *O) { return new TFakeGrfRapor(O); };
    // The editor's window stands for the user: InEditor runs while it is open.
    Settings->ShowPanel = [this](TPanel *P, const QString &T) {
      Shown << T;
      if (P == Settings->PanelGrfRapor) {
        P->SetVisible(true);
        Testing::SaveScreenshot(P->grab(), QStringLiteral("grid_chart_editor.png"));
        if (InEditor)
          InEditor();
      }
      return int(mrNone);
    };
    Grid->SetDk_Options(Export_Graphics);
    // A field with an origin is stored in a report under that origin, the others under their field
    // name. Setting it for one field lets the tests see both kinds of names.
    Form->Table->FieldByName(QStringLiteral("TUTAR"))->Origin = QStringLiteral("MISAFIR.TUTAR");
    // The file is named after the form and the grid, so the reports of two grids do not mix.
    IniFile = Genel.IniDizini() + QStringLiteral("Graphics/F_MisafirF_Grid1.ini");
    // Some tests write reports into this file before the program has had a reason to make the
    // folder.
    QDir().mkpath(ExtractFilePath(IniFile));
  }
  // The editor opened for a new report.
  void Yeni() {
    OpenMenu(Grid);
    Settings->MenuGrfYeni->Click();
  }
  // The user's choice of the horizontal field.
  void Choose(const QString &AId) {
    // The item is looked for by the name kept in its data, not by its caption. The handler is then
    // called by hand, since it is what shows or hides the period choice.
    Settings->CmbYatayAlan->SetItemIndex(Settings->CmbYatayAlan->findData(AId));
    Settings->CmbYatayAlan->OnChange(Settings->CmbYatayAlan);
  }
  // The names of the saved reports, as the file holds them.
  QStringList Keys() const {
    // Made anew at each call, as a TMemIniFile does not see what others write to the file after it
    // was opened.
    TMemIniFile Ini(IniFile);
    TStringList L;
    Ini.ReadSection(QString(), &L);
    return L.ToStringList();
  }
  QStringList Shown;
  QString IniFile;
  std::function<void()> InEditor;
};

TEST_F(GridChart, EditorListsTheFieldsAndShowsThePeriodForDates) {
  Yeni();
  ASSERT_EQ(Shown, QStringList{QStringLiteral("Grafik Rapor Tasarımı")});
  QStringList Items, Ids;
  for (int I = 0; I < Settings->CmbYatayAlan->count(); ++I) {
    Items << Settings->CmbYatayAlan->itemText(I);
    Ids << Settings->CmbYatayAlan->itemData(I).toString();
  }
  EXPECT_EQ(Items, (QStringList{QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Şehir"), QStringLiteral("Tutar"),
                                QStringLiteral("Tarih")}));
  EXPECT_EQ(Ids, (QStringList{QStringLiteral("BLKODU"), QStringLiteral("ADI"), QStringLiteral("SEHIR"),
                              QStringLiteral("MISAFIR.TUTAR"), QStringLiteral("TARIH")}));
  // The vertical values can be numeric fields only, so of the five columns just the code and the
  // amount are offered.
  EXPECT_EQ(ListItems(Settings->GrfAlanList), (QStringList{QStringLiteral("Kodu"), QStringLiteral("Tutar")}));
  Choose(QStringLiteral("TARIH"));
  // The panel need not be on the screen itself. This asks whether the control would show with it,
  // which is the state that the choice of the field sets.
  EXPECT_TRUE(Settings->CmbAnaliz->isVisibleTo(Settings->PanelGrfRapor));
  EXPECT_EQ(Settings->PanelGrfHeader->Height(), 97);
  // A period is chosen here so that the change to a field without dates can be seen to put it back
  // to 0, and not merely to hide it.
  Settings->CmbAnaliz->SetItemIndex(3);
  Choose(QStringLiteral("SEHIR"));
  EXPECT_FALSE(Settings->CmbAnaliz->isVisibleTo(Settings->PanelGrfRapor));
  EXPECT_EQ(Settings->PanelGrfHeader->Height(), 68);
  EXPECT_EQ(Settings->CmbAnaliz->ItemIndex(), 0);
  // Double clicks on a data row: the kind cell toggles sum and count, the field cell pops
  // the numeric fields up with the row's field chosen; a pick changes the row's field.
  TADMemTable *M = Settings->GrfRapor_M;
  M->Append();
  M->FieldByName(QStringLiteral("FIELD_NAME"))->SetAsString(QStringLiteral("MISAFIR.TUTAR"));
  M->Post();
  TDBGrid *G = Settings->GridGrfRapor;
  // Column 1 holds the kind of calculation and column 0 the field. The double click acts on the
  // selected column, so it is chosen before each call.
  G->SetSelectedIndex(1);
  G->OnDblClick(G);
  EXPECT_EQ(M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger(), 2);
  EXPECT_EQ(M->FieldByName(QStringLiteral("ISLEM_TURU_STR"))->AsString(), QStringLiteral("Sayısı"));
  G->OnDblClick(G);
  EXPECT_EQ(M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger(), 1);
  G->SetSelectedIndex(0);
  G->OnDblClick(G);
  ASSERT_TRUE(Settings->DkPopup1->PopupShowing());
  EXPECT_EQ(Settings->DkPopup1->PopupControl(), Settings->GrfAlanList);
  // The record holds MISAFIR.TUTAR, and "Tutar" is the second line of the list, hence index 1.
  EXPECT_EQ(Settings->GrfAlanList->ItemIndex(), 1);
  EXPECT_EQ(Settings->GrfAlanList->Width(), G->Columns().Items(0)->Width());
  Settings->GrfAlanList->SetItemIndex(0);
  QTest::keyClick(Settings->GrfAlanList, Qt::Key_Return);
  EXPECT_FALSE(Settings->DkPopup1->PopupShowing());
  EXPECT_EQ(M->FieldByName(QStringLiteral("FIELD_NAME"))->AsString(), QStringLiteral("BLKODU"));
  EXPECT_EQ(M->FieldByName(QStringLiteral("FIELD_NAME_STR"))->AsString(), QStringLiteral("Kodu"));
}

// Runs a chain of attempts to save inside one opened editor. Each step mends what the step before
// was refused for, so the messages also show the order of the checks: name, horizontal field,
// number of rows, field of each row, and last whether the name is taken.
TEST_F(GridChart, SavingValidatesAndWritesTheDefinition) {
  TMemIniFile Old(IniFile);
  Old.WriteString(QString(), QStringLiteral("İzmir Raporu"), QStringLiteral("İzmir Raporu=SEHIR,TUTAR=1=255,,[ANALIZGUN]=-1"));
  Old.UpdateFile();
  TADMemTable *M = Settings->GrfRapor_M;
  struct TStep {
    std::function<void()> Do;
    QString Message; // empty: saved
  };
  const std::vector<TStep> Steps = {
      {[] {}, QStringLiteral("Eksik/Geçersiz bilgi girişi : Rapor Adı")},
      {[this] { Settings->EdtRaporAdi->SetText(QStringLiteral("  ")); }, QStringLiteral("Eksik/Geçersiz bilgi girişi : Rapor Adı")},
      {[this] { Settings->EdtRaporAdi->SetText(QStringLiteral("Ciro=Tutar")); }, QStringLiteral("Eksik/Geçersiz bilgi girişi : Rapor Adı")},
      {[this] { Settings->EdtRaporAdi->SetText(QStringLiteral("Ciro, Tutar")); }, QStringLiteral("Eksik/Geçersiz bilgi girişi : Rapor Adı")},
      {[this] { Settings->EdtRaporAdi->SetText(QStringLiteral("izmir raporu")); },
       QStringLiteral("Eksik/Geçersiz bilgi girişi : Yatay Alan")},
      {[this] { Choose(QStringLiteral("TARIH")); }, QStringLiteral("En az 1 veri alanı giriniz.")},
      {[M] {
         // The new record is left unposted on purpose: the next step goes on editing it, and the
         // check has to deal with a row that is still open.
         M->Append();
         M->FieldByName(QStringLiteral("FIELD_NAME"))->SetAsString(QString());
       },
       QStringLiteral("Veri alanını seçiniz.")},
      {[M] {
         M->FieldByName(QStringLiteral("FIELD_NAME"))->SetAsString(QStringLiteral("MISAFIR.TUTAR"));
         M->Post();
       },
       QStringLiteral("Bu isimde bir rapor mevcut.\nLütfen rapor adını değiştirin.")},
      {[this] {
         // The blanks around the name are cut off before saving, so the key is "Tutarlar". The
         // period at index 3 is written as 2, one less, which makes -1 the value for no period.
         Settings->EdtRaporAdi->SetText(QStringLiteral(" Tutarlar "));
         Settings->CmbAnaliz->SetItemIndex(3);
       },
       QString()},
  };
  // The steps are set up here and run during Yeni, while the editor is open. They have to run
  // there, because opening the editor is what begins a new report.
  InEditor = [&] {
    for (size_t I = 0; I < Steps.size(); ++I) {
      Messages.clear();
      Steps[I].Do();
      const bool Saved = Settings->GrfRaporTamam();
      EXPECT_EQ(Saved, Steps[I].Message.isEmpty()) << I;
      // Taking the first message of an empty list gives an empty text, so a step that saves
      // compares equal to having no message.
      EXPECT_EQ(Messages.value(0).toStdString(), Steps[I].Message.toStdString()) << I;
    }
  };
  Yeni();
  // A new row: sum and a colour below 255 in each part.
  M->First();
  EXPECT_EQ(M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger(), 1);
  // The colour of a new row is not known beforehand. It is read from the record and put into the
  // expected line, while the checks below hold each of its three parts under 255.
  const int Color = M->FieldByName(QStringLiteral("COLOR"))->AsInteger();
  EXPECT_LT(Color & 0xFF, 255);
  EXPECT_LT((Color >> 8) & 0xFF, 255);
  EXPECT_LT((Color >> 16) & 0xFF, 255);
  EXPECT_EQ(M->FieldByName(QStringLiteral("FIELD_NAME_STR"))->AsString(), QStringLiteral("Tutar"));
  TMemIniFile Ini(IniFile);
  EXPECT_EQ(Ini.ReadString(QString(), QStringLiteral("Tutarlar"), QString()),
            QStringLiteral("Tutarlar=TARIH,MISAFIR.TUTAR=1=%1,,[ANALIZGUN]=2").arg(Color));
  EXPECT_TRUE(Ini.ValueExists(QString(), QStringLiteral("İzmir Raporu")));
}

// A report under edit may keep its own name, even in other letters, but may not take that of
// another one. Saving it under a changed name has to remove the old key, or the report would be
// listed twice.
TEST_F(GridChart, ASavedReportKeepsItsOwnNameAndRenamesItsKey) {
  TMemIniFile Old(IniFile);
  Old.WriteString(QString(), QStringLiteral("Şehirler"), QStringLiteral("Şehirler=SEHIR,BLKODU=2=100,,[ANALIZGUN]=-1"));
  Old.WriteString(QString(), QStringLiteral("Tutarlar"), QStringLiteral("Tutarlar=SEHIR,MISAFIR.TUTAR=1=5,,[ANALIZGUN]=-1"));
  Old.UpdateFile();
  TFakeGrfRapor R;
  R.SetComponent(&Genel, Form->Table, IniFile, Grid);
  R.IniFileYukle(QStringLiteral("Şehirler"));
  R.GroupField.GrupFieldName = QStringLiteral("SEHIR");
  // TFakeGrfRapor keeps just the name of the report, so its content is filled in by hand. The
  // values match the stored line: field BLKODU, kind 2 (count) and colour 100.
  R.VerilerList = {{QStringLiteral("BLKODU"), 2, 100}};
  Settings->GrfEditorYukle(Grid, &R);
  EXPECT_EQ(Settings->CmbYatayAlan->Text(), QStringLiteral("Şehir"));
  EXPECT_EQ(Settings->GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU_STR"))->AsString(), QStringLiteral("Sayısı"));
  // Its own name in other letters (Turkish casing: "ŞEHİRLER") is its own.
  Settings->EdtRaporAdi->SetText(QStringLiteral("ŞEHİRLER"));
  EXPECT_TRUE(Settings->GrfRaporTamam()) << Messages.join(QLatin1Char('|')).toStdString();
  TMemIniFile Ini(IniFile);
  // The old key is gone and the new one stands at the end, since it was written after the other
  // report.
  EXPECT_EQ(Keys(), (QStringList{QStringLiteral("Tutarlar"), QStringLiteral("ŞEHİRLER")}));
  EXPECT_EQ(Ini.ReadString(QString(), QStringLiteral("ŞEHİRLER"), QString()),
            QStringLiteral("ŞEHİRLER=SEHIR,BLKODU=2=100,,[ANALIZGUN]=-1"));
  // Another report's name in lower case is refused.
  Settings->EdtRaporAdi->SetText(QStringLiteral("tutarlar"));
  EXPECT_FALSE(Settings->GrfRaporTamam());
  EXPECT_EQ(Messages.last(), QStringLiteral("Bu isimde bir rapor mevcut.\nLütfen rapor adını değiştirin."));
}

TEST_F(GridChart, CommandsOnSavedReports) {
  OpenMenu(Grid);
  // The file does not exist yet, so the command has to answer with a message instead of an empty
  // pick list.
  Settings->MenuGrfSil->Click();
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Kayıtlı grafik rapor yok")});
  TMemIniFile Old(IniFile);
  Old.WriteString(QString(), QStringLiteral("Tek"), QStringLiteral("Tek=SEHIR,BLKODU=1=1,,[ANALIZGUN]=-1"));
  Old.UpdateFile();
  // The pick list stands for the user: OK with nothing selected takes the single report.
  Settings->ShowPanel = [this](TPanel *P, const QString &T) {
    Shown << T;
    // The pick list is answered with OK; the editor would still be left without an answer.
    return P == Settings->PanelGrfRapor ? int(mrNone) : int(mrOk);
  };
  Messages.clear();
  Settings->MenuGrfSil->Click();
  EXPECT_EQ(Shown, QStringList{QStringLiteral("Grafik Raporu")});
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Grafik raporu silinecek.\nDevam etmek istiyor musunuz?")});
  TMemIniFile Ini(IniFile);
  // The key is gone after the question, so the deletion went through the report object of the
  // factory and reached the file.
  EXPECT_FALSE(Ini.ValueExists(QString(), QStringLiteral("Tek")));
}

// Opens the text field of two records by double click. The plain text comes up in a window whose
// size is read from a file and written back; the text that begins as HTML goes to the shell as a
// file.
TEST_F(GridGenel, MemoPanelAndItsSizeFile) {
  Form->Table->Close();
  Form->Table->FieldDefs().Add(QStringLiteral("NOTU"), ftMemo);
  Form->Table->CreateDataSet();
  // The new field makes it necessary to build the table again, so the two records needed here are
  // added afterwards.
  Form->Table->AppendRecord({1, QStringLiteral("Ali"), QStringLiteral("Rize"), 1.0, EncodeDate(2026, 1, 1), QStringLiteral("satır 1\nsatır 2")});
  Form->Table->AppendRecord({2, QStringLiteral("Can"), QStringLiteral("Van"), 2.0, EncodeDate(2026, 1, 2),
                             QStringLiteral("<HTML><body>Merhaba</body></html>")});
  Form->Table->First();
  TColumn *C = Grid->Columns().Add();
  C->SetFieldName(QStringLiteral("NOTU"));
  C->Title().SetCaption(QStringLiteral("Not"));
  QApplication::processEvents();
  auto DoubleClick = [this](int ARow) {
    // Index 5 is the memo column just added behind the five columns of the grid.
    const QRect R = Grid->visualRect(Grid->model()->index(ARow, 5));
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, R.center());
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, R.center());
  };
  const QString SizeFile = TK_DkRxDBGridGenelF::BlobSizeFileName(&Genel, Grid, QStringLiteral("NOTU"));
  EXPECT_EQ(SizeFile, Genel.IniDizini() + QStringLiteral("F_MisafirF_Grid1_NOTU.ini"));
  // The height is no number, to show that a damaged value does not keep the panel from opening.
  // Closing then writes a proper number in its place.
  WriteTextFile(SizeFile, QStringLiteral("PANELBLOB_W=420\r\nPANELBLOB_H=abc\r\n"), TEncoding::Default, false);
  QString Text, Title;
  bool ReadOnly = false;
  int Width = 0;
  // The window is modal, so its state is copied from inside this step. Once DoubleClick returns,
  // it is closed and only the copies can be checked. Escape ends it.
  TModalSteps Steps{On<TForm>([&](TForm *F) {
    Text = Settings->MemoBLOB->toPlainText();
    ReadOnly = Settings->MemoBLOB->isReadOnly();
    Width = Settings->PanelBLOB->Width();
    Title = F->findChild<QWidget *>(QStringLiteral("DKFormHeader1")) ? QStringLiteral("header") : QString();
    Testing::SaveScreenshot(F->grab(), QStringLiteral("grid_memo_panel.png"));
    QTest::keyClick(Settings->MemoBLOB, Qt::Key_Escape);
  })};
  Grid->SetReadOnly(true);
  DoubleClick(0);
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(Text, QStringLiteral("satır 1\nsatır 2"));
  EXPECT_TRUE(ReadOnly);
  // The width of 420 from the file need not come out to the pixel, so a difference of up to 10 is
  // accepted.
  EXPECT_NEAR(Width, 420, 10);
  EXPECT_EQ(Title, QStringLiteral("header"));
  TStringList Sizes;
  Sizes.SetText(ReadTextFile(SizeFile));
  EXPECT_EQ(Sizes.Values(QStringLiteral("PANELBLOB_W")).toInt(), Settings->PanelBLOB->Width());
  EXPECT_EQ(Sizes.Values(QStringLiteral("PANELBLOB_H")).toInt(), Settings->PanelBLOB->Height());
  EXPECT_TRUE(Starts.empty());
  // An HTML text opens in the browser from the temporary folder.
  const QString Html = Genel.TempDizini() + QStringLiteral("TempHtmlFile.html");
  // An older file of the same name is put there first, to prove that it is replaced in full. The
  // comparison by bytes below would also notice a remainder of it or a byte order mark.
  WriteTextFile(Html, QStringLiteral("eski"), TEncoding::UTF8);
  DoubleClick(1);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Document.toLocalFile(), Html);
  EXPECT_EQ(ReadFileBytes(Html), QStringLiteral("<HTML><body>Merhaba</body></html>").toUtf8());
}

// F2 on a field named in the stamp list opens the panel with a date and a time edit. Both edits
// are bound to the same field, so each of them changes its own part of one value.
TEST_F(GridGenel, F2OnAStampFieldOpensTheDatePanel) {
  Grid->TStampControlsList().Add(QStringLiteral("TARIH"));
  Grid->SetFocus();
  Grid->SetSelectedIndex(4);
  QString Group, Header, Bound;
  bool EnterMoved = false;
  TModalSteps Steps{On<TForm>([&](TForm *F) {
    Group = Settings->GroupDATE->Caption();
    if (auto *H = F->findChild<TDKFormHeader *>(QStringLiteral("DKFormHeader1")))
      Header = H->Title();
    Bound = Settings->DateDATE->DataField() + QLatin1Char('/') + Settings->TimeDATE->DataField();
    // Enter in the date edit moves on to the time edit.
    F->activateWindow();
    Settings->DateDATE->setFocus();
    QTest::keyClick(Settings->DateDATE, Qt::Key_Return);
    // The change of focus is handled through the event queue; without this line the question below
    // could come too early.
    QApplication::processEvents();
    EnterMoved = Settings->TimeDATE->hasFocus();
    // Cancel closes the modal window, which lets the key click further down return.
    F->SetModalResult(mrCancel);
  })};
  QTest::keyClick(Grid, Qt::Key_F2);
  EXPECT_TRUE(Steps.Done());
  EXPECT_EQ(Group, QStringLiteral("Tarih"));
  EXPECT_EQ(Header, QStringLiteral("Tarihi Girişi"));
  EXPECT_EQ(Bound, QStringLiteral("TARIH/TARIH"));
  EXPECT_TRUE(EnterMoved);
  // The panel lets the edits go afterwards.
  EXPECT_EQ(Settings->DateDATE->DataSource(), nullptr);
}

// Answers the four questions in the order in which they appear and checks the file made from them.
// The given file name tries to leave the program folder; its path is dropped and "misafir.txt" is
// written there.
TEST_F(GridGenel, DeveloperFieldListFile) {
  QStringList Answers{QStringLiteral("GRP"), QStringLiteral("Grup"), QStringLiteral("DS"), QStringLiteral("../../misafir")};
  // The steps accept any visible window, so it is their order alone that ties an answer to its
  // question.
  TModalSteps Steps{
      {[](QWidget *W) { return W->isVisible(); }, [&](QWidget *W) { W->findChild<QLineEdit *>()->setText(Answers[0]); QTest::keyClick(W, Qt::Key_Return); }},
      {[](QWidget *W) { return W->isVisible(); }, [&](QWidget *W) { W->findChild<QLineEdit *>()->setText(Answers[1]); QTest::keyClick(W, Qt::Key_Return); }},
      {[](QWidget *W) { return W->isVisible(); }, [&](QWidget *W) { W->findChild<QLineEdit *>()->setText(Answers[2]); QTest::keyClick(W, Qt::Key_Return); }},
      {[](QWidget *W) { return W->isVisible(); }, [&](QWidget *W) { W->findChild<QLineEdit *>()->setText(Answers[3]); QTest::keyClick(W, Qt::Key_Return); }},
  };
  Settings->AlanAl(Grid);
  EXPECT_TRUE(Steps.Done());
  // The name stays in the program folder.
  const QString File = ProgramFolder() + QStringLiteral("misafir.txt");
  ASSERT_TRUE(QFileInfo::exists(File));
  const QStringList Lines = ReadTextFile(File).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(Lines.size(), 5);
  // One line is written per column. The first one carries the second and fourth answers as typed,
  // the file name with its path included; the third line leaves those two places empty and repeats
  // just the first and third answers.
  EXPECT_EQ(Lines[0], QStringLiteral("GRP|Grup|DS|../../misafir|BLKODU|Kodu|"));
  EXPECT_EQ(Lines[2], QStringLiteral("GRP||DS||SEHIR|Şehir|"));
}

} // namespace

namespace {

// Works without the fixture, because that would already have made a component. The maker must run
// at the first grid, not when it is registered, and not again for later grids, not even after the
// component is gone.
TEST(GridGenelMaker, TheFirstGridMakesTheProgramsComponentOnceAndOnlyThen) {
  ASSERT_EQ(DkRxDBGridPopupProvider(), nullptr);
  auto Form = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  std::unique_ptr<TDkRxDBGridPopup> Made;
  int Runs = 0;
  // The maker has to store the component where it survives the call; here Made owns it, so the
  // test decides when it ends.
  SetDkRxDBGridPopupMaker([&] {
    ++Runs;
    Made = std::make_unique<TDkRxDBGridPopup>();
  });
  // Nothing is made before a grid asks.
  EXPECT_EQ(DkRxDBGridGenelF(), nullptr);
  EXPECT_EQ(Runs, 0);
  // Creating the grid is what asks for the component. The maker runs inside this constructor, so
  // the grid has its menu as soon as it exists.
  TDKRXDBGrid First(Form.get());
  ASSERT_EQ(Runs, 1);
  ASSERT_NE(DkRxDBGridGenelF(), nullptr);
  EXPECT_EQ(DkRxDBGridPopupProvider(), Made.get());
  EXPECT_EQ(First.PopupMenu(), DkRxDBGridGenelF()->PopupGrid);
  TDKRXDBGrid Second(Form.get());
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(Second.PopupMenu(), DkRxDBGridGenelF()->PopupGrid);
  // Once the component is gone the maker does not run again.
  Made.reset();
  // With the component gone, a new grid is still created without trouble; it just has no menu.
  TDKRXDBGrid Third(Form.get());
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(DkRxDBGridPopupProvider(), nullptr);
  EXPECT_EQ(Third.PopupMenu(), nullptr);
}

} // namespace
