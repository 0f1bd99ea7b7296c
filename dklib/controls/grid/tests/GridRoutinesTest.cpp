// The general component's grid routines: spreadsheet column names, finding, hiding and
// removing columns, sizing a grid (or its parent) to its rows, the point under the
// current cell, opening a cell's pick list, the title-click road of the sort combo, the
// full-screen view with its kept font size and refresh minutes, and Ctrl+Alt+F9 copying
// the active control's field name.
#include "dklib/controls/grid/DkGenelGrid.h"
#include "dklib/controls/grid/K_DkRXDBGridTamEkranU.h"
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace GridDialogTest;
using Testing::WaitFor;

namespace {

// The numbering starts at 1 and has no zero digit: 28 is 26 + 2 and gives "AB", 702 is 26 × 26 +
// 26 and gives "ZZ", so 703 is the first name of three letters. Index 0 stands for no column and
// gives an empty text.
TEST(GridRoutines, SpreadsheetColumnNames) {
  const struct {
    int Index;
    const char *Name;
  } Cases[] = {{1, "A"},   {2, "B"},   {26, "Z"},   {27, "AA"},  {28, "AB"},  {52, "AZ"},
               {53, "BA"}, {78, "BZ"}, {702, "ZZ"}, {703, "AAA"}, {704, "AAB"}, {0, ""}};
  for (const auto &C : Cases)
    EXPECT_EQ(TDkGenelCmp::GridCollNameBul(C.Index), QString::fromLatin1(C.Name)) << C.Index;
}

// The blocks build on one another: each starts from the column layout the one before it left
// behind, so a step put in between changes the expected layouts after it.
TEST(GridRoutines, ColumnsAreFoundHiddenAndRemovedByTheirExactFieldName) {
  TDkGenelCmp G;
  TGuestF F(nullptr);
  TDKRXDBGrid *Grid = F.Grid;
  // A second, later column of ADI.
  Grid->Columns().Add()->SetFieldName(QStringLiteral("ADI"));
  // The second ADI column stands at index 5. The duplicate lets the checks below tell routines
  // that stop at the first match from those that take every match.
  ASSERT_EQ(ColumnLayout(Grid), QStringList({"BLKODU", "ADI", "SEHIR", "TUTAR", "TARIH", "ADI"}));

  EXPECT_EQ(G.GriddeAlanBulCol(Grid, QStringLiteral("SEHIR")), Grid->Columns().Items(2));
  EXPECT_EQ(G.GriddeAlanBulCol(Grid, QStringLiteral("ADI")), Grid->Columns().Items(1));
  // Field names are compared with their case, so "sehir" does not find SEHIR.
  EXPECT_EQ(G.GriddeAlanBulCol(Grid, QStringLiteral("sehir")), nullptr);
  EXPECT_EQ(G.GriddeAlanBulCol(Grid, QStringLiteral("YOK")), nullptr);

  // Hiding: the first column of the name only; an unknown name changes nothing.
  G.GriddeAlanSakla(Grid, QStringLiteral("ADI"), false);
  G.GriddeAlanSakla(Grid, QStringLiteral("YOK"), false);
  // A name in the wrong case counts as unknown: TUTAR stays visible.
  G.GriddeAlanSakla(Grid, QStringLiteral("tutar"), false);
  EXPECT_EQ(ColumnLayout(Grid), QStringList({"BLKODU", "[ADI]", "SEHIR", "TUTAR", "TARIH", "ADI"}));

  // These run while the first ADI column is hidden. Looking at all columns finds it at 1; with
  // VisibleOnly the search passes over it and reaches the second one at 5. An index counts hidden
  // columns too, so TARIH is still 4. No match, the empty name included, gives -1.
  const struct {
    const char *Field;
    bool VisibleOnly;
    int Index;
  } Cases[] = {{"ADI", false, 1}, {"ADI", true, 5},   {"TARIH", true, 4},
               {"adi", false, -1}, {"YOK", false, -1}, {"", false, -1}};
  for (const auto &C : Cases)
    EXPECT_EQ(G.GriddeAlanBulIndex(Grid, QString::fromLatin1(C.Field), C.VisibleOnly), C.Index)
        << C.Field << " " << C.VisibleOnly;

  // Brings the first ADI column back, so that the list routine below starts with every column
  // visible.
  G.GriddeAlanSakla(Grid, QStringLiteral("ADI"), true);
  // Unlike GriddeAlanSakla, the list form reaches all columns of a name: both ADI columns end up
  // hidden.
  G.GriddeAlanSaklaA(Grid, {QStringLiteral("ADI"), QStringLiteral("TARIH"), QStringLiteral("sehir")}, false);
  EXPECT_EQ(ColumnLayout(Grid), QStringList({"BLKODU", "[ADI]", "SEHIR", "TUTAR", "[TARIH]", "[ADI]"}));
  G.GriddeAlanSaklaA(Grid, {QStringLiteral("TARIH")}, true);
  EXPECT_EQ(ColumnLayout(Grid), QStringList({"BLKODU", "[ADI]", "SEHIR", "TUTAR", "TARIH", "[ADI]"}));

  // Removing also takes every column of a name, hidden or not. "tarih" and "YOK" match nothing and
  // are passed over, which is why TARIH survives.
  G.GriddeAlanSil(Grid, {QStringLiteral("ADI"), QStringLiteral("SEHIR"), QStringLiteral("tarih"), QStringLiteral("YOK")});
  EXPECT_EQ(ColumnLayout(Grid), QStringList({"BLKODU", "TUTAR", "TARIH"}));
  // Nothing to find on an empty grid.
  G.GriddeAlanSil(Grid, {QStringLiteral("BLKODU"), QStringLiteral("TUTAR"), QStringLiteral("TARIH")});
  EXPECT_EQ(Grid->Columns().Count(), 0);
  EXPECT_EQ(G.GriddeAlanBulIndex(Grid, QStringLiteral("BLKODU"), false), -1);
  G.GriddeAlanSakla(Grid, QStringLiteral("BLKODU"), false);
}

// A table of ten guests in a fresh hotel database.
std::unique_ptr<TDkAdConnection> GuestDatabase() {
  // The caller owns the connection and has to keep it alive longer than the forms whose queries
  // use it; the tests declare it before the form for that.
  auto Con = Testing::OpenConnection(Testing::HotelDatabase(Testing::THotelDbLevel::Base));
  Con->ExecSQL(QStringLiteral("CREATE TABLE GRID_MISAFIR (ID INTEGER, ADI VARCHAR(40), ODA VARCHAR(10))"));
  // The first arg() fills both places of %1, the second fills %2: guest 3 becomes (3, 'Misafir 3',
  // '103').
  for (int I = 1; I <= 10; ++I)
    Con->ExecSQL(QStringLiteral("INSERT INTO GRID_MISAFIR VALUES (%1, 'Misafir %1', '%2')").arg(I).arg(100 + I));
  return Con;
}

// A form with a panel holding a grid over "the guests up to ID :SON".
class TQueryGridF : public TForm {
public:
  // The query stays closed here; OpenUpTo gives it its parameter and opens it. The grid lies 20
  // pixels below the panel's top edge, an offset that the parent heights in the sizing test
  // include.
  TQueryGridF(TADConnection *AConnection) : TForm(nullptr) {
    SetName(QStringLiteral("F_MisafirSorguF"));
    resize(600, 500);
    Query = new TDkAdQuery(this);
    Query->SetConnection(AConnection);
    Query->SQL()->SetText(QStringLiteral("SELECT ID, ADI, ODA FROM GRID_MISAFIR WHERE ID <= :SON ORDER BY ID"));
    Source = new TDataSource(this);
    Source->SetDataSet(Query);
    Panel = new TPanel(this);
    Panel->SetParent(this);
    Panel->SetBounds(0, 0, 580, 400);
    Grid = new TDKRXDBGrid(this);
    Grid->SetName(QStringLiteral("GridMisafir"));
    Grid->SetParent(Panel);
    Grid->SetBounds(0, 20, 560, 300);
    Grid->SetDataSource(Source);
  }
  QString ClassName() const override { return QStringLiteral("TF_MisafirSorguF"); }
  // May be called again and again: it closes the query before it sets the new value, so that
  // opening runs the statement with it. The IDs start at 1, so 0 gives an empty list.
  void OpenUpTo(int ALast) {
    Query->Close();
    Query->ParamByName(QStringLiteral("SON"))->SetAsInteger(ALast);
    Query->Open();
  }
  TDkAdQuery *Query;
  TDataSource *Source;
  TPanel *Panel;
  TDKRXDBGrid *Grid;
};

// The grid's height is 18 × (rows + 1) + 15, the extra line being the title, and never less than
// two lines: an empty list gives 18 × 2 + 15 = 51. For the parent, the grid's top of 20 is added:
// 213 + 20 = 233.
TEST(GridRoutines, AGridOrItsParentIsSizedToItsRows) {
  auto Con = GuestDatabase();
  TDkGenelCmp G;
  TQueryGridF F(Con.get());
  // The pixel heights in the table hold only for this row height; with another font they would all
  // differ.
  ASSERT_EQ(F.Grid->RowsHeight(), 17);
  const struct {
    int Last;  // guests shown
    // Chooses what is resized: false the grid, true its parent. The other one keeps its height.
    bool ParentVar;
    // EkDeger is added to the computed height. MaxHeight caps the result, and 0 means no cap.
    int EkDeger, MaxHeight;
    int Grid, Parent; // heights after
  } Cases[] = {
      {10, false, 0, 0, 213, 400},  // 18 × 11 + 15
      {10, false, 7, 0, 220, 400},  // the extra pixels
      {10, false, 0, 150, 150, 400}, // at most MaxHeight
      {10, false, 0, 500, 213, 400}, // a MaxHeight above the size does nothing
      {0, false, 0, 0, 51, 400},    // an empty list sizes for two rows
      {3, false, 0, 0, 87, 400},    // 18 × 4 + 15
      {10, true, 0, 0, 300, 233},   // the parent: + the grid's top (20)
      {10, true, 5, 0, 300, 238},
      {10, true, 0, 100, 300, 100},
      {0, true, 0, 0, 300, 71},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Last << " " << C.ParentVar << " " << C.EkDeger << " " << C.MaxHeight);
    // Both heights are set back before each case, so that the control that must not change is seen
    // at its starting 300 or 400, not at the result of the case before.
    F.Grid->SetHeight(300);
    F.Panel->SetHeight(400);
    F.OpenUpTo(C.Last);
    G.GridParentYukseklikAyarla(F.Grid, C.ParentVar, C.EkDeger, C.MaxHeight);
    EXPECT_EQ(F.Grid->Height(), C.Grid);
    EXPECT_EQ(F.Panel->Height(), C.Parent);
    // The data source is on again and the grid shows the rows.
    EXPECT_TRUE(F.Source->Enabled());
    // The row count shows that the grid reads the dataset again after the sizing, also for the
    // empty list.
    EXPECT_EQ(F.Grid->Model()->rowCount(), C.Last);
  }
  // Without a dataset the grid is sized for two rows.
  TDKRXDBGrid Lone;
  G.GridParentYukseklikAyarla(&Lone, false, 0, 0);
  EXPECT_EQ(Lone.Height(), 51);
}

// The point lies 2 pixels right of the cell's left edge and one row height plus 2 below its top,
// so that something opened there does not cover the cell. The flag chooses between the coordinates
// of the grid's parent and those of the screen.
TEST(GridRoutines, ThePointUnderTheCurrentCell) {
  TDkGenelCmp G;
  TGuestF F(nullptr);
  // A position other than 0,0 is needed: at the origin, grid and parent coordinates would be equal
  // and the check with false would prove nothing.
  F.Grid->SetBounds(30, 40, 500, 200);
  F.Show();
  ASSERT_TRUE(WaitFor([&] { return F.isVisible(); }));
  // Record numbers count from 1 and model rows from 0, so record 3 is row 2 in the index below.
  // The selected column counts from 0 in both.
  F.Table->SetRecNo(3);
  F.Grid->SetSelectedIndex(2);
  Testing::Settle();
  const QRect Cell = F.Grid->visualRect(F.Grid->Model()->index(2, 2));
  ASSERT_TRUE(Cell.isValid());
  // visualRect answers in viewport coordinates; mapTo brings them into those of the whole grid,
  // which also has its header and frame.
  const QPoint InGrid = F.Grid->viewport()->mapTo(F.Grid, Cell.topLeft()) + QPoint(2, F.Grid->RowsHeight() + 2);
  EXPECT_EQ(G.GridXY(F.Grid, false), InGrid + QPoint(30, 40));
  EXPECT_EQ(G.GridXY(F.Grid, true), F.Grid->mapToGlobal(InGrid));
}

// The routine gets only the form and finds the grid as its active control, so the form has to be
// active and the grid focused before the call.
TEST(GridRoutines, ThePickListOfTheActiveCellOpens) {
  TDkGenelCmp G;
  TGuestF F(nullptr);
  TColumn *City = F.Grid->Columns().Items(2);
  City->PickList().Add(QStringLiteral("Ankara"));
  City->PickList().Add(QStringLiteral("Bursa"));
  City->PickList().Add(QStringLiteral("İzmir"));
  F.Show();
  F.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return F.isActiveWindow(); }));
  F.SetActiveControl(F.Grid);
  F.Grid->setFocus();
  // The second guest lives in İzmir, the last entry of the pick list, so the editor's text shows
  // that it took the cell's value and not simply the first entry.
  F.Table->SetRecNo(2);
  F.Grid->SetSelectedIndex(2);
  ASSERT_TRUE(WaitFor([&] { return F.Grid->hasFocus(); }));
  G.GridPickListAutoPopup(&F);
  QComboBox *Editor = nullptr;
  // The editor and its list may appear only after later events, so the test waits for both. Editor
  // is set anew at each try and is valid once the wait has succeeded.
  ASSERT_TRUE(WaitFor([&] {
    // The grid's own editor of the cell, on its viewport.
    Editor = F.Grid->viewport()->findChild<QComboBox *>(QString(), Qt::FindDirectChildrenOnly);
    return Editor && Editor->view()->isVisible();
  }));
  EXPECT_TRUE(F.Grid->EditorMode());
  EXPECT_EQ(Editor->currentText(), QStringLiteral("İzmir"));
  EXPECT_EQ(Editor->count(), 3);
  Editor->hidePopup();
}

// The clicked field's origin, without its quotes, is looked up in the combo's FieldList. A field
// whose name ends in _C borrows the origin of the field without that ending. The filter action
// runs only if the selection changed to an entry the combo has.
TEST(GridRoutines, ATitleClickSelectsTheSortFieldAndFiltersOnlyOnAChange) {
  TDkGenelCmp G;
  TADMemTable T;
  // The quoted origin has to match the plain CARI.ADI in the combo's list.
  T.FieldDefs().Add(QStringLiteral("CARI_ADI"), ftWideString, 40).Origin = QStringLiteral("\"CARI\".\"ADI\"");
  T.FieldDefs().Add(QStringLiteral("CARI_ADI_C"), ftWideString, 40);
  T.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat).Origin = QStringLiteral("CARIHR.TUTAR");
  T.FieldDefs().Add(QStringLiteral("NOTLAR"), ftWideString, 40).Origin = QStringLiteral("CARIHR.NOTLAR");
  T.FieldDefs().Add(QStringLiteral("DURUM"), ftWideString, 1);
  // There is no field ODA in this table, so the _C ending leads nowhere and the field counts as
  // one without an origin.
  T.FieldDefs().Add(QStringLiteral("ODA_C"), ftWideString, 10);
  T.CreateDataSet();
  TDkLangComboBox Combo;
  // Items and FieldList run in parallel: the index found in FieldList is the one selected in
  // Items, so both must be filled in the same order.
  for (const auto &[Item, Value] : {std::pair{"Yok", ""}, {"Adı", "CARI.ADI"}, {"Tutar", "CARIHR.TUTAR"}}) {
    Combo.Items().Add(QString::fromUtf8(Item));
    Combo.FieldList().Add(QString::fromLatin1(Value));
  }
  Combo.SetItemIndex(0);
  TAction Filtrele;
  QList<int> Runs; // the combo's selection at each run
  // The action gets the combo as its sender and runs after the selection has moved, so the handler
  // already reads the new entry.
  Filtrele.OnExecute = [&](TObject *Sender) {
    EXPECT_EQ(Sender, &Combo);
    Runs << Combo.ItemIndex();
  };
  // The cases are one sequence: each click starts from the selection the one before it left.
  // NOTLAR moves the combo from 2 to -1 without a run, and DURUM then moves it from -1 to 0, which
  // is a change and does run.
  const struct {
    const char *Field;
    int Selected; // the combo after the click
    bool Runs;
  } Cases[] = {
      {"CARI_ADI_C", 1, true},  // the display field sorts by CARI_ADI's origin
      {"CARI_ADI_C", 1, false}, // the same column again: no new filter run
      {"CARI_ADI", 1, false},   // the origin without its quotes is the same entry
      {"TUTAR", 2, true},
      {"NOTLAR", -1, false},    // an origin the combo does not offer
      {"DURUM", 0, true},       // no origin: the combo's empty entry
      {"ODA_C", 0, false},      // no field ODA: stays on the empty entry
      {"CARI_ADI_C", 1, true},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Field);
    const qsizetype Before = Runs.size();
    G.GridTitleClick(&T, &Combo, T.FieldByName(QString::fromLatin1(C.Field)), &Filtrele);
    EXPECT_EQ(Combo.ItemIndex(), C.Selected);
    EXPECT_EQ(Runs.size() - Before, C.Runs ? 1 : 0);
  }
  // Without a filter action, or with one that has no handler, only the combo moves.
  G.GridTitleClick(&T, &Combo, T.FieldByName(QStringLiteral("TUTAR")), nullptr);
  EXPECT_EQ(Combo.ItemIndex(), 2);
  TAction Empty;
  G.GridTitleClick(&T, &Combo, T.FieldByName(QStringLiteral("CARI_ADI")), &Empty);
  EXPECT_EQ(Combo.ItemIndex(), 1);
  // Still the four runs of the table: the two calls after it moved the combo from 1 to 2 and back
  // without adding one.
  EXPECT_EQ(Runs, QList<int>({1, 2, 0, 1}));
}

// The full-screen view of the guests' grid of TGuestF (form class TF_MisafirF, grid Grid1).
class FullScreen : public testing::Test {
protected:
  // The user name comes first because the grid's files depend on it. The settings file is removed
  // so that no test starts with the values an earlier one wrote.
  void SetUp() override {
    Genel.LoginUserName = QStringLiteral("AHMET");
    Form = ShownGuestForm(Genel);
    ASSERT_TRUE(Form->isVisible());
    Settings = Genel.GridDizini() + QStringLiteral("GridFullScreen.Ini");
    QFile::remove(Settings);
  }
  void WriteSettings(const QString &AText) { WriteTextFile(Settings, AText, TEncoding::UTF8NoBOM, false); }
  QStringList SettingsLines() {
    TStringList L;
    L.LoadFromFile(Settings);
    return L.ToStringList();
  }
  // The font sizes of the full-screen grid: the default, then each column's.
  static QList<int> Sizes(TK_DkRXDBGridTamEkranF *F) {
    // For the guests' five columns this gives six sizes, hence the QList<int>(6, size) in the
    // expectations.
    QList<int> R{F->DKRXDBGrid1->Model()->DefaultFont().Size};
    for (int I = 0; I < F->DKRXDBGrid1->Columns().Count(); ++I)
      R << F->DKRXDBGrid1->Columns().Items(I)->Font().Size;
    return R;
  }
  // Declared before Form so that it is destroyed after it: the form's grid holds a pointer to this
  // component.
  TDkGenelCmp Genel;
  std::unique_ptr<TGuestF> Form;
  QString Settings;
};

TEST_F(FullScreen, AFirstDisplayKeepsTheDesignFontAndClosingWritesTheSettings) {
  Form->Grid->Columns().Items(2)->SetVisible(false);
  Form->Grid->OnGetCellParams = [](TObject *, TField *F, TFont &, TColor &Back, bool) {
    if (F && F->FieldName() == QStringLiteral("TUTAR") && F->AsFloat() > 40)
      Back = clYellow;
  };
  // The design size is read from a form that has had no grid set, so the test does not depend on a
  // fixed number.
  int DesignSize = 0;
  {
    TK_DkRXDBGridTamEkranF Fresh;
    DesignSize = Fresh.DKRXDBGrid1->Model()->DefaultFont().Size;
  }
  // Everything is noted while the view is open and checked after it has closed. The starting
  // values differ from the expected ones, so a step that never ran cannot pass.
  struct {
    QStringList Columns;
    bool SameData = false, ReadOnly = false, TitleButtons = false, Borderless = false;
    QRect Bounds;
    int CancelLeft = 0, CancelResult = 0, Minutes = -1;
    bool TimerOn = true;
    QList<int> Sizes;
    QColor Highlighted;
    QString Label;
  } Seen;
  TModalSteps Steps{On<TK_DkRXDBGridTamEkranF>([&](TK_DkRXDBGridTamEkranF *F) {
    TDKRXDBGrid *G = F->DKRXDBGrid1;
    Seen.Columns = ColumnLayout(G);
    Seen.SameData = G->DataSource() == Form->Source;
    Seen.ReadOnly = G->ReadOnly();
    Seen.TitleButtons = G->TitleButtons();
    Seen.Borderless = F->BorderStyle() == bsNone;
    Seen.Bounds = F->geometry();
    Seen.CancelLeft = F->BtnVazgec->Left();
    Seen.CancelResult = F->BtnVazgec->ModalResult();
    Seen.Minutes = F->SpinEditYenileme->Value();
    Seen.TimerOn = F->Timer1->Enabled();
    Seen.Sizes = Sizes(F);
    Seen.Label = F->LabelYenileme->Caption();
    // The form's own cell colouring came along: the fifth guest's amount is yellow.
    Seen.Highlighted = ColorToQColor(G->Model()->Cell(4, 3).Background);
    Testing::SaveScreenshot(F->grab(), QStringLiteral("GridFullScreen.png"));
    // Esc closes the form.
    QTest::keyClick(G, Qt::Key_Escape);
  })};
  // Returns only when the view has closed, so the steps have to be set up before this call.
  Genel.GridTamEkran(Form->Grid);
  EXPECT_TRUE(Steps.Done());
  EXPECT_FALSE(Steps.TimedOut);
  EXPECT_EQ(Seen.Columns, QStringList({"BLKODU", "ADI", "[SEHIR]", "TUTAR", "TARIH"}));
  EXPECT_TRUE(Seen.SameData);
  EXPECT_TRUE(Seen.ReadOnly);
  EXPECT_TRUE(Seen.TitleButtons);
  EXPECT_TRUE(Seen.Borderless);
  EXPECT_EQ(Seen.Bounds, QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->geometry().size()));
  // At 5000 the cancel button lies outside any narrower screen, yet it is there with its result 2,
  // which is mrCancel.
  EXPECT_EQ(Seen.CancelLeft, 5000);
  EXPECT_EQ(Seen.CancelResult, 2);
  EXPECT_EQ(Seen.Minutes, 0);
  EXPECT_FALSE(Seen.TimerOn);
  EXPECT_EQ(Seen.Sizes, QList<int>(6, DesignSize));
  EXPECT_EQ(Seen.Highlighted, ColorToQColor(clYellow));
  EXPECT_EQ(Seen.Label, QStringLiteral("Otomatik Yenileme Süresi (dakika)"));
  // Closing wrote both values of the grid.
  ASSERT_TRUE(QFile::exists(Settings));
  // The keys are made of the form's class name (TF_MisafirF, not its name F_MisafirF), the grid's
  // name and the value's name. The interval is kept in minutes.
  EXPECT_EQ(SettingsLines(), QStringList({QStringLiteral("TF_MisafirF_Grid1_Interval=0"),
                                          QStringLiteral("TF_MisafirF_Grid1_FontSize=%1").arg(DesignSize)}));
  // The form's grid is as it was.
  EXPECT_EQ(ColumnLayout(Form->Grid), QStringList({"BLKODU", "ADI", "[SEHIR]", "TUTAR", "TARIH"}));
  EXPECT_EQ(Form->Grid->DataSource(), Form->Source);
}

TEST_F(FullScreen, TheKeptSizeAndMinutesComeBackAndTheChangedOnesAreWritten) {
  WriteSettings(QStringLiteral("TF_BaskaF_Grid9_FontSize=20\r\n"
                               "TF_MisafirF_Grid1_Interval=5\r\n"
                               "TF_MisafirF_Grid1_FontSize=14\r\n"));
  struct {
    QList<int> Sizes;
    int Minutes = 0;
    QList<int> Intervals;
    QList<bool> Running;
    QList<int> AfterButtons;
    int RowsGrew = 0;
  } Seen;
  TModalSteps Steps{On<TK_DkRXDBGridTamEkranF>([&](TK_DkRXDBGridTamEkranF *F) {
    Seen.Sizes = Sizes(F);
    Seen.Minutes = F->SpinEditYenileme->Value();
    // Notes the interval together with whether the timer really runs, since both must follow the
    // spin edit.
    auto Note = [&] {
      Seen.Intervals << F->Timer1->Interval();
      Seen.Running << (F->Timer1->Enabled() && F->Timer1->Active());
    };
    Note();
    // 0 stops the refresh, 2 minutes refresh every 120000 ms.
    F->SpinEditYenileme->SetValue(0);
    Note();
    // Each Up key adds one minute to the 0 set above, giving 2.
    QTest::keyClick(F->SpinEditYenileme, Qt::Key_Up);
    QTest::keyClick(F->SpinEditYenileme, Qt::Key_Up);
    Note();
    // Two points bigger, one smaller, by the buttons.
    const int Rows = F->DKRXDBGrid1->RowsHeight();
    Click(F->BtnBuyut);
    Click(F->BtnBuyut);
    // The first size is the grid's default and the last that of the fifth column: both must grow
    // together, from 14 to 16, and go back to 15 after the smaller button.
    Seen.AfterButtons << Sizes(F).front() << Sizes(F).back();
    Seen.RowsGrew = F->DKRXDBGrid1->RowsHeight() - Rows;
    Click(F->BtnKucult);
    Seen.AfterButtons << Sizes(F).front() << Sizes(F).back();
    Click(F->BtnKapat);
  })};
  Genel.GridTamEkran(Form->Grid);
  EXPECT_TRUE(Steps.Done());
  EXPECT_FALSE(Steps.TimedOut);
  EXPECT_EQ(Seen.Sizes, QList<int>(6, 14));
  EXPECT_EQ(Seen.Minutes, 5);
  // 5 minutes from the file are 5 × 60000 = 300000 ms, then 0 while stopped, then 2 × 60000.
  EXPECT_EQ(Seen.Intervals, QList<int>({300000, 0, 120000}));
  EXPECT_EQ(Seen.Running, QList<bool>({true, false, true}));
  EXPECT_EQ(Seen.AfterButtons, QList<int>({16, 16, 15, 15}));
  EXPECT_GT(Seen.RowsGrew, 0);
  // The other grid's line stays; this grid's values are the last ones.
  EXPECT_EQ(SettingsLines(), QStringList({QStringLiteral("TF_BaskaF_Grid9_FontSize=20"),
                                          QStringLiteral("TF_MisafirF_Grid1_Interval=2"),
                                          QStringLiteral("TF_MisafirF_Grid1_FontSize=15")}));
}

// A value that is no number, or a negative size, counts as not set: no refresh, and the font of
// the design. Too many minutes are cut to 30, not thrown away, so 45 gives an interval of 1800000
// ms.
TEST_F(FullScreen, UnreadableValuesMeanNoRefreshAndTheDesignFont) {
  const struct {
    const char *Text;
    int Minutes;
    int Size; // 0: the design size
  } Cases[] = {
      {"TF_MisafirF_Grid1_Interval=abc\nTF_MisafirF_Grid1_FontSize=büyük\n", 0, 0},
      {"TF_MisafirF_Grid1_FontSize=-3\n", 0, 0},
      {"TF_MisafirF_Grid1_Interval=45\nTF_MisafirF_Grid1_FontSize=9\n", 30, 9}, // at most 30 minutes
      {"tf_misafirf_grid1_interval=3\n", 3, 0},                                 // names case-blind
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Text);
    WriteSettings(QString::fromUtf8(C.Text));
    std::unique_ptr<TK_DkRXDBGridTamEkranF> F(CreateForm<TK_DkRXDBGridTamEkranF>(nullptr));
    // Has to be read before SetGrid, which applies the size from the settings.
    const int Design = F->DKRXDBGrid1->Model()->DefaultFont().Size;
    F->SetGrid(Form->Grid, &Genel);
    EXPECT_EQ(F->SpinEditYenileme->Value(), C.Minutes);
    EXPECT_EQ(F->Timer1->Enabled(), C.Minutes > 0);
    EXPECT_EQ(F->Timer1->Interval(), C.Minutes * 60000);
    EXPECT_EQ(Sizes(F.get()), QList<int>(6, C.Size ? C.Size : Design));
  }
}

// Before SetGrid the view has no columns, and the bigger-font routine leaves even the default size
// alone. Afterwards the size stops at 1: from 2 the first step down gives 1 and the second changes
// nothing.
TEST_F(FullScreen, TheFontButtonsDoNothingWithoutColumnsAndSizesStayPositive) {
  std::unique_ptr<TK_DkRXDBGridTamEkranF> F(CreateForm<TK_DkRXDBGridTamEkranF>(nullptr));
  const int Design = F->DKRXDBGrid1->Model()->DefaultFont().Size;
  F->FontBuyut();
  EXPECT_EQ(F->DKRXDBGrid1->Model()->DefaultFont().Size, Design);
  F->SetGrid(Form->Grid, &Genel);
  F->SetFontSize(2);
  F->FontKucult();
  F->FontKucult();
  EXPECT_EQ(Sizes(F.get()), QList<int>(6, 1));
  EXPECT_EQ(F->FontSize(), 1);
}

// Reopening has to put back the parameter values from before the close. With SON = 3 the reopened
// query finds IDs 0 to 3, four rows; with the 1 that the close handler sets it would find only
// two.
TEST(FullScreenRefresh, TheTimerReopensTheQueryWithTheSameParameterValues) {
  auto Con = GuestDatabase();
  TDkGenelCmp Genel;
  Genel.LoginUserName = QStringLiteral("AHMET");
  TQueryGridF Form(Con.get());
  Form.OpenUpTo(3);
  // A form's handler that changes the parameter when the query closes.
  Form.Query->AfterClose = [](TDataSet *D) {
    static_cast<TADQuery *>(D)->ParamByName(QStringLiteral("SON"))->SetAsInteger(1);
  };
  std::unique_ptr<TK_DkRXDBGridTamEkranF> F(CreateForm<TK_DkRXDBGridTamEkranF>(nullptr));
  F->SetGrid(Form.Grid, &Genel);
  EXPECT_EQ(F->DKRXDBGrid1->Model()->rowCount(), 3);
  // A guest added meanwhile is there after the tick.
  Con->ExecSQL(QStringLiteral("INSERT INTO GRID_MISAFIR VALUES (0, 'Yeni Misafir', '099')"));
  F->SpinEditYenileme->SetValue(1);
  ASSERT_TRUE(F->Timer1->Enabled());
  EXPECT_EQ(F->Timer1->Interval(), 60000);
  // The handler is called directly, so the test need not wait the minute out.
  F->Timer1->OnTimer()(F->Timer1);
  EXPECT_TRUE(Form.Query->Active());
  EXPECT_EQ(Form.Query->ParamByName(QStringLiteral("SON"))->AsInteger(), 3);
  EXPECT_EQ(Form.Query->RecordCount(), 4);
  EXPECT_EQ(F->DKRXDBGrid1->Model()->rowCount(), 4);
  // The new guest has ID 0 and the query sorts by ID, so it comes first.
  EXPECT_EQ(F->DKRXDBGrid1->Model()->Cell(0, 1).Text, QStringLiteral("Yeni Misafir"));
}

// A main form with the shared action list and a child form with a data-aware edit of
// ADI and a plain edit.
class ActiveField : public testing::Test {
protected:
  // The order matters: the hooks must be registered before SetComponent, which makes the action in
  // the list it is given, and the main form must exist before the child can become its MDI child.
  void SetUp() override {
    RegisterGridRoutineHooks();
    Main = CreateForm<TForm>(nullptr);
    Main->SetName(QStringLiteral("MainF"));
    Main->SetFormStyle(fsMDIForm);
    Main->resize(800, 600);
    Actions = new TActionList(Main);
    Application->SetMainForm(Main);
    Main->Show();
    Genel = std::make_unique<TDkGenelCmp>();
    Genel->SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, DkGenel::dtTimeStamp, Actions,
                        nullptr);
    Child = CreateForm<TForm>(nullptr);
    Child->SetName(QStringLiteral("K_CariF"));
    Child->resize(400, 200);
    DbEdit = new TDBEdit(Child);
    DbEdit->SetName(QStringLiteral("EditADI"));
    DbEdit->SetParent(Child);
    DbEdit->SetBounds(10, 10, 150, 21);
    // The edit has no data source: the field name alone is enough for what is tested here.
    DbEdit->SetDataField(QStringLiteral("ADI"));
    Plain = new TEdit(Child);
    Plain->SetName(QStringLiteral("Edit1"));
    Plain->SetParent(Child);
    Plain->SetBounds(10, 40, 150, 21);
    Child->SetFormStyle(fsMDIChild);
    Child->Show();
    ASSERT_TRUE(WaitFor([&] { return Main->ActiveMDIChild() == Child; }));
  }
  // The component goes first, while the action list that holds its action still exists. The hooks
  // are global and are emptied so that they do not reach other tests. The application lets go of
  // the main form before that form is deleted.
  void TearDown() override {
    Genel.reset();
    DkGenelFormHooks() = TDkGenelFormHooks();
    Application->SetMainForm(nullptr);
    delete Child;
    delete Main;
  }
  // A failed ASSERT here ends only this helper; the test that called it goes on with the failure
  // recorded.
  void Focus(TControl *AControl) {
    Child->SetActiveControl(AControl);
    AControl->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return Child->ActiveControl() == AControl; }));
  }
  TForm *Main = nullptr;
  TActionList *Actions = nullptr;
  std::unique_ptr<TDkGenelCmp> Genel;
  TForm *Child = nullptr;
  TDBEdit *DbEdit = nullptr;
  TEdit *Plain = nullptr;
};

TEST_F(ActiveField, CtrlAltF9CopiesTheFieldNameOfTheActiveControl) {
  // The component's set-up made the action in the main form's list.
  ASSERT_EQ(Actions->ActionCount(), 1);
  TAction *A = Actions->Actions(0);
  EXPECT_EQ(Genel->ActionDBFieldStr, A);
  EXPECT_EQ(ShortCutToText(A->ShortCut()), QStringLiteral("Ctrl+Alt+F9"));

  Focus(DbEdit);
  // A known text in the clipboard, so that a copy, or its absence further down, can be told from
  // what was there before.
  QApplication::clipboard()->setText(QStringLiteral("önceki"));
  QString Shown;
  // No message hook is set yet, so a real modal box opens; the step has to be waiting before the
  // key is pressed, as it is what closes the box.
  TModalSteps Steps{OnMessageBox([&](TForm *W, const QString &AText) {
    Shown = AText;
    Testing::SaveScreenshot(W->grab(), QStringLiteral("GridActiveFieldMessage.png"));
    W->SetModalResult(mrOk);
  })};
  QTest::keyClick(DbEdit, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_TRUE(WaitFor([&] { return Steps.Done(); }));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ADI"));
  // The box shows the line break of "Alan Adı : ADI" CR LF "Aktif alan adı ...".
  EXPECT_EQ(Shown, QStringLiteral("Alan Adı : ADI\nAktif alan adı hafızaya kopyalanmıştır."));

  // A control without a field name: no copy, no message.
  Focus(Plain);
  QApplication::clipboard()->setText(QStringLiteral("önceki"));
  bool Told = false;
  // Accepting the message keeps a box from opening, so an unexpected message makes the check fail
  // instead of leaving a window up.
  Genel->OnMessageHook = [&](bool &AAccept, DkGenel::TMesajHookType, const QString &, int &) { Told = AAccept = true; };
  QTest::keyClick(Plain, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
  Testing::Settle();
  EXPECT_FALSE(Told);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("önceki"));
}

// A hook that accepts the message takes the place of the box, so Execute returns without a modal
// step. The hook gets the raw text with its CR LF, where the box's label shows a plain line break.
TEST_F(ActiveField, TheMessageGoesThroughTheComponentsMessageRoutine) {
  Focus(DbEdit);
  QStringList Told;
  Genel->OnMessageHook = [&](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText, int &) {
    EXPECT_EQ(AKind, DkGenel::mhtMesajBilgi);
    Told << AText;
    AAccept = true;
  };
  Actions->Actions(0)->Execute();
  EXPECT_EQ(Told, QStringList({QStringLiteral("Alan Adı : ADI\r\nAktif alan adı hafızaya kopyalanmıştır.")}));
  // Without an active child nothing happens.
  Application->SetMainForm(nullptr);
  // Without a main form there is no active child to ask; the count below stays at the one message
  // from before.
  Genel->GetActiveDBField(nullptr);
  EXPECT_EQ(Told.size(), 1);
}

// The list outlives the component in the inner block. The component must take its action out of
// the list when it is destroyed, or the list would keep an action whose component is gone.
TEST(GridRoutineHooks, TheActionGoesWithItsComponentAndIsMadeOnlyWithTheStep) {
  RegisterGridRoutineHooks();
  TActionList List;
  {
    TDkGenelCmp G;
    G.SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, DkGenel::dtTimeStamp, &List,
                   nullptr);
    ASSERT_EQ(List.ActionCount(), 1);
    EXPECT_EQ(List.Actions(0)->Name(), QStringLiteral("ActionDBFieldStr"));
  }
  EXPECT_EQ(List.ActionCount(), 0);
  // Without the step no action is made.
  DkGenelFormHooks() = TDkGenelFormHooks();
  // The same set-up call as above with the hooks emptied: the action comes from the registered
  // step, not from SetComponent itself.
  TDkGenelCmp G;
  G.SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, DkGenel::dtTimeStamp, &List, nullptr);
  EXPECT_EQ(List.ActionCount(), 0);
}

} // namespace
