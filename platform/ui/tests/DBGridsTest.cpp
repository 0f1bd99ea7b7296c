// The dataset model and the grid base: rows and the current record follow each other,
// cells show the fields' display texts without moving the dataset, edits post through the
// dataset, columns drive the header, the in-place editor keeps to the field's characters,
// and the drawing-information message keeps a band free under the cells.
#include "UiTestUtil.h"

#include "platform/db/MemData.h"
#include "platform/ui/DBGrids.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace UiTest;
using Testing::Settle;

namespace {

// ID, ADI, TUTAR with rows 1..N (TUTAR = ID * 1234.5).
std::unique_ptr<TADMemTable> MakeTable(int ARows) {
  auto T = std::make_unique<TADMemTable>();
  T->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  T->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
  T->FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
  T->CreateDataSet();
  for (int I = 1; I <= ARows; ++I)
    T->AppendRecord({I, QStringLiteral("Misafir %1").arg(I), I * 1234.5});
  T->First();
  return T;
}

class DBGrid : public testing::Test {
protected:
  void SetUp() override {
    Table = MakeTable(5);
    Source.SetDataSet(Table.get());
    Grid.resize(400, 200);
    Grid.SetDataSource(&Source);
    Grid.show();
    ASSERT_TRUE(WaitFor([&] { return Grid.isVisible(); }));
  }
  QString Cell(int ARow, int ACol) { return Grid.Model()->index(ARow, ACol).data().toString(); }
  std::unique_ptr<TADMemTable> Table;
  TDataSource Source;
  TDBGrid Grid;
};

TEST_F(DBGrid, CellsShowDisplayTextsAndTitlesTheDisplayLabels) {
  Table->FieldByName(QStringLiteral("TUTAR"))->DisplayFormat = QStringLiteral(",0.00");
  Table->FieldByName(QStringLiteral("ADI"))->SetDisplayLabel(QStringLiteral("Adı Soyadı"));
  Table->FieldByName(QStringLiteral("ID"))->OnGetText = [](TField *F, QString &Text, bool) {
    Text = QStringLiteral("#") + QString::number(F->AsInteger());
  };
  Grid.Model()->Columns().RebuildColumns();
  ASSERT_EQ(Grid.Model()->columnCount(), 3);
  EXPECT_EQ(Cell(0, 2), QStringLiteral("1.234,50"));
  EXPECT_EQ(Cell(3, 2), QStringLiteral("4.938,00"));
  EXPECT_EQ(Cell(4, 0), QStringLiteral("#5"));
  EXPECT_EQ(Grid.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Adı Soyadı"));
  EXPECT_EQ(Grid.Model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("TUTAR"));
  // Numbers stand at the right of their cells.
  EXPECT_TRUE(Qt::Alignment(Grid.Model()->index(0, 2).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
  EXPECT_TRUE(Qt::Alignment(Grid.Model()->index(0, 1).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignLeft);
}

TEST_F(DBGrid, ReadingOtherRowsNeitherMovesTheRecordNorFiresScrollEvents) {
  int Scrolls = 0;
  Table->AfterScroll = [&](TDataSet *) { ++Scrolls; };
  Table->BeforeScroll = [&](TDataSet *) { ++Scrolls; };
  Table->SetRecNo(2);
  Scrolls = 0;
  Grid.viewport()->repaint();
  for (int R = 0; R < 5; ++R)
    EXPECT_EQ(Cell(R, 1), QStringLiteral("Misafir %1").arg(R + 1));
  EXPECT_EQ(Table->RecNo(), 2);
  EXPECT_EQ(Scrolls, 0);
  // The record read answers RecNo; the current one keeps its own.
  int SeenRecNo = 0;
  EXPECT_TRUE(Table->ReadRow(3, [&] { SeenRecNo = Table->RecNo(); }));
  EXPECT_EQ(SeenRecNo, 4);
  EXPECT_EQ(Table->RecNo(), 2);
  EXPECT_FALSE(Table->ReadRow(5, [] {}));
}

TEST_F(DBGrid, TheGridRowAndTheRecordFollowEachOther) {
  EXPECT_EQ(Grid.currentIndex().row(), 0);
  Table->SetRecNo(4);
  EXPECT_EQ(Grid.currentIndex().row(), 3);
  Table->First();
  EXPECT_EQ(Grid.currentIndex().row(), 0);
  Grid.setFocus();
  QTest::keyClick(&Grid, Qt::Key_Down);
  QTest::keyClick(&Grid, Qt::Key_Down);
  EXPECT_EQ(Table->RecNo(), 3);
  const QRect R = Grid.visualRect(Grid.Model()->index(4, 1));
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, R.center());
  EXPECT_EQ(Table->RecNo(), 5);
  EXPECT_EQ(Grid.SelectedField()->FieldName(), QStringLiteral("ADI"));
  // Deleting and appending keep the rows and the current row in step.
  Table->Delete();
  EXPECT_EQ(Grid.Model()->rowCount(), 4);
  EXPECT_EQ(Grid.currentIndex().row(), Table->RecNo() - 1);
  Table->Append();
  EXPECT_EQ(Grid.Model()->rowCount(), 5);
  EXPECT_EQ(Grid.currentIndex().row(), 4);
  Table->Cancel();
  EXPECT_EQ(Grid.Model()->rowCount(), 4);
}

TEST_F(DBGrid, AnEditedCellIsPostedWhenTheRowIsLeft) {
  int Posts = 0;
  Table->AfterPost = [&](TDataSet *) { ++Posts; };
  Grid.setFocus();
  Grid.SetSelectedIndex(1);
  QTest::keyClick(&Grid, Qt::Key_F2);
  auto *Editor = Grid.viewport()->findChild<QLineEdit *>();
  ASSERT_NE(Editor, nullptr);
  Editor->selectAll();
  QTest::keyClicks(Editor, QStringLiteral("Deniz Kaya"));
  QTest::keyClick(Editor, Qt::Key_Return);
  Settle(); // the editor commits from the event loop
  EXPECT_FALSE(Grid.EditorMode());
  EXPECT_EQ(Table->State(), dsEdit);
  EXPECT_EQ(Posts, 0);
  QTest::keyClick(&Grid, Qt::Key_Down);
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(Posts, 1);
  Table->First();
  EXPECT_EQ(Table->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Deniz Kaya"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Deniz Kaya"));
}

TEST_F(DBGrid, TheInPlaceEditorTakesOnlyTheFieldsValidCharacters) {
  Grid.setFocus();
  Grid.SetSelectedIndex(2);
  QTest::keyClick(&Grid, Qt::Key_F2);
  auto *Editor = Grid.viewport()->findChild<QLineEdit *>();
  ASSERT_NE(Editor, nullptr);
  Editor->clear();
  QTest::keyClicks(Editor, QStringLiteral("12a*3,5"));
  EXPECT_EQ(Editor->text(), QStringLiteral("123,5"));
  QTest::keyClick(Editor, Qt::Key_Escape);
  // An empty set lets every character through.
  Table->FieldByName(QStringLiteral("TUTAR"))->ValidChars.clear();
  QTest::keyClick(&Grid, Qt::Key_F2);
  Editor = Grid.viewport()->findChild<QLineEdit *>();
  ASSERT_NE(Editor, nullptr);
  Editor->clear();
  QTest::keyClicks(Editor, QStringLiteral("12*3"));
  EXPECT_EQ(Editor->text(), QStringLiteral("12*3"));
}

TEST_F(DBGrid, ColumnsDriveTitlesWidthsOrderAndVisibility) {
  TDBGridColumns &C = Grid.Columns();
  C.BeginUpdate();
  C.Clear();
  for (const char *N : {"ADI", "TUTAR", "ID"}) {
    TColumn *Col = C.Add();
    Col->SetFieldName(QString::fromLatin1(N));
  }
  C.EndUpdate();
  EXPECT_EQ(C.State(), csCustomized);
  C.Items(0)->Title().SetCaption(QStringLiteral("Misafir"));
  C.Items(1)->SetWidth(90);
  C.Items(2)->SetVisible(false);
  EXPECT_EQ(Grid.Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Misafir"));
  EXPECT_EQ(Grid.columnWidth(1), 90);
  EXPECT_TRUE(Grid.isColumnHidden(2));
  C.Items(1)->SetIndex(0);
  EXPECT_EQ(C.Items(0)->FieldName(), QStringLiteral("TUTAR"));
  EXPECT_EQ(Grid.columnWidth(0), 90);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Misafir 1"));
  // Reopening keeps the form's columns; a user's width follows into the column.
  Table->Close();
  Table->Open();
  EXPECT_EQ(C.Count(), 3);
  Grid.horizontalHeader()->resizeSection(1, 130);
  EXPECT_EQ(C.Items(1)->Width(), 130);
  // A pick list turns the editor into a drop-down.
  C.Items(1)->PickList().Add(QStringLiteral("Misafir 1"));
  EXPECT_EQ(C.Items(1)->PickList().Count(), 1);
}

TEST_F(DBGrid, TheDrawingInformationMessageKeepsABandFreeUnderTheCells) {
  int Asked = 0, TopLeft = 0;
  Grid.SetMessageHandler(TDBGrid::DrawInfoMessage, [&](TMessage &M) {
    if (M.WParam == -1 && M.LParam == -1) {
      ++TopLeft;
      return;
    }
    ++Asked;
    *reinterpret_cast<int *>(M.LParam) -= 25;
  });
  Grid.LayoutChanged();
  Settle();
  EXPECT_GT(Asked, 0);
  EXPECT_EQ(Grid.FooterRect().height(), 25);
  const int Bottom = Grid.viewport()->mapTo(&Grid, QPoint(0, Grid.viewport()->height())).y();
  EXPECT_LE(Bottom, Grid.FooterRect().top());
  // Scrolling changes the top-left cell.
  auto Big = MakeTable(200);
  Source.SetDataSet(Big.get());
  Grid.verticalScrollBar()->setValue(10);
  EXPECT_GT(TopLeft, 0);
  // Without a receiver the band is given back.
  Grid.SetMessageHandler(TDBGrid::DrawInfoMessage, {});
  Grid.LayoutChanged();
  Settle();
  EXPECT_TRUE(Grid.FooterRect().isEmpty());
  Source.SetDataSet(Table.get());
}

TEST_F(DBGrid, TitleClicksSetAndTurnTheSortMarker) {
  Grid.SetTitleButtons(true);
  QList<int> Clicked;
  Grid.OnTitleBtnClick = [&](TObject *, int ACol, TField *) { Clicked.append(ACol); };
  auto ClickTitle = [&](int ACol) {
    QHeaderView *H = Grid.horizontalHeader();
    QTest::mouseClick(H->viewport(), Qt::LeftButton, {}, QPoint(H->sectionViewportPosition(ACol) + 5, 5));
  };
  ClickTitle(1);
  EXPECT_EQ(Grid.SortedField(), QStringLiteral("ADI"));
  EXPECT_EQ(Grid.SortMarker(), smUp);
  ClickTitle(1);
  EXPECT_EQ(Grid.SortMarker(), smDown);
  ClickTitle(0);
  EXPECT_EQ(Grid.SortedField(), QStringLiteral("ID"));
  EXPECT_EQ(Grid.SortMarker(), smUp);
  EXPECT_EQ(Clicked, (QList<int>{1, 1, 0}));
}

// Ten columns C0..C9 of 80 pixels, the first two fixed.
class DBGridFixedCols : public testing::Test {
protected:
  void SetUp() override {
    for (int C = 0; C < 10; ++C)
      T.FieldDefs().Add(QStringLiteral("C%1").arg(C), ftInteger);
    T.CreateDataSet();
    for (int R = 0; R < 30; ++R)
      T.AppendRecord({R, R, R, R, R, R, R, R, R, R});
    T.First();
    S.SetDataSet(&T);
    G.resize(420, 200);
    G.SetDataSource(&S);
    for (int C = 0; C < 10; ++C)
      G.Columns().Items(C)->SetWidth(80);
    G.SetFixedCols(2);
    G.show();
    ASSERT_TRUE(WaitFor([&] { return G.isVisible(); }));
    G.setFocus();
    Settle();
  }
  int X(int ACol) { return G.columnViewportPosition(ACol); }
  TADMemTable T;
  TDataSource S;
  TDBGrid G;
};

TEST_F(DBGridFixedCols, FixedColumnsStayAtTheLeftWhileTheOthersScroll) {
  QScrollBar *H = G.horizontalScrollBar();
  ASSERT_GT(H->maximum(), 0);
  EXPECT_EQ(X(0), 0);
  EXPECT_EQ(X(2), 160);
  // Scrolled by three: C2..C4 are out of sight, C5 follows the fixed columns.
  H->setValue(3);
  Settle();
  EXPECT_EQ(X(0), 0);
  EXPECT_EQ(X(1), 80);
  EXPECT_EQ(X(5), 160);
  for (int C : {2, 3, 4})
    EXPECT_LT(X(C) + G.columnWidth(C), 1) << C;
  EXPECT_EQ(G.LeftCol(), 6);
  EXPECT_EQ(G.horizontalHeader()->logicalIndexAt(5), 0);
  EXPECT_EQ(G.horizontalHeader()->logicalIndexAt(165), 5);
  // A click on the fixed column selects it.
  QTest::mouseClick(G.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(G.currentIndex().column(), 0);
  // Right from the last fixed column goes to the first column in sight; Left from there
  // scrolls back by one; Home goes to the first column without scrolling.
  struct TStep {
    Qt::Key Key;
    int Column, Scroll;
  };
  G.SetSelectedIndex(1);
  for (const TStep &Step : {TStep{Qt::Key_Right, 5, 3}, TStep{Qt::Key_Left, 4, 2}, TStep{Qt::Key_Left, 3, 1},
                            TStep{Qt::Key_Home, 0, 1}, TStep{Qt::Key_End, 9, H->maximum()}}) {
    QTest::keyClick(&G, Step.Key);
    EXPECT_EQ(G.currentIndex().column(), Step.Column) << Step.Key;
    EXPECT_EQ(H->value(), Step.Scroll) << Step.Key;
    EXPECT_GE(X(G.currentIndex().column()), G.currentIndex().column() < 2 ? 0 : 160) << Step.Key;
    EXPECT_LE(X(G.currentIndex().column()) + 80, G.viewport()->width()) << Step.Key;
  }
  // Scrolled to the end the last column is whole in sight.
  EXPECT_LE(X(9) + 80, G.viewport()->width());
  EXPECT_EQ(X(1), 80);
  // Without fixed columns they scroll away like the others.
  G.SetFixedCols(0);
  Settle();
  EXPECT_LT(X(0), 0);
  H->setValue(0);
  Settle();
  EXPECT_EQ(X(0), 0);
  EXPECT_EQ(X(2), 160);
}

TEST_F(DBGridFixedCols, ATitleDraggedAmongScrolledColumnsLandsWhereItWasDropped) {
  QHeaderView *H = G.horizontalHeader();
  auto Names = [&] {
    QStringList N;
    for (int C = 0; C < G.Columns().Count(); ++C)
      N << G.Columns().Items(C)->FieldName();
    return N.join(QLatin1Char(',')).toStdString();
  };
  // Scrolled by three, C7 dropped in front of C5 (the first column in sight) comes first.
  G.horizontalScrollBar()->setValue(3);
  Settle();
  H->moveSection(H->visualIndex(7), H->visualIndex(5));
  Settle();
  EXPECT_EQ(Names(), std::string("C0,C1,C2,C3,C4,C7,C5,C6,C8,C9"));
  EXPECT_EQ(X(5), 160); // C7 now
  EXPECT_EQ(G.Columns().Items(5)->FieldName().toStdString(), "C7");
  // Without fixed columns a drag moves the column to the place it was dropped at.
  G.SetFixedCols(0);
  G.horizontalScrollBar()->setValue(0);
  Settle();
  H->moveSection(1, 3);
  Settle();
  EXPECT_EQ(Names(), std::string("C0,C2,C3,C1,C4,C7,C5,C6,C8,C9"));
  H->moveSection(4, 0);
  Settle();
  EXPECT_EQ(Names(), std::string("C4,C0,C2,C3,C1,C7,C5,C6,C8,C9"));
}

// The grid draws its lines itself: they fall on the pixels the table view's own pen would
// draw, wherever the grid stands (scrolled, columns hidden, headers off, right to left, rows
// and columns ending inside the view) and for a part of the view painted alone.
TEST_F(DBGridFixedCols, TheGridsLinesFallWhereTheTableViewDrawsThem) {
  const std::vector<std::pair<const char *, std::function<void()>>> Cases = {
      {"as opened", [] {}},
      {"scrolled among fixed columns and down", [&] {
         G.horizontalScrollBar()->setValue(3);
         G.verticalScrollBar()->setValue(G.verticalScrollBar()->maximum());
       }},
      {"a column hidden", [&] { G.Columns().Items(3)->SetVisible(false); }},
      {"titles and indicator off", [&] { G.SetOptions(G.Options() & ~(dgTitles | dgIndicator)); }},
      {"right to left", [&] { G.setLayoutDirection(Qt::RightToLeft); }},
      {"rows and columns ending inside the view", [&] { G.resize(900, 700); }},
  };
  for (const auto &[Name, Arrange] : Cases) {
    SCOPED_TRACE(Name);
    Arrange();
    Settle();
    ASSERT_EQ(G.gridStyle(), Qt::NoPen);
    for (const QRect Part : {G.viewport()->rect(), QRect(37, 23, 101, 55)}) {
      const QImage Own = G.viewport()->grab(Part).toImage();
      G.setGridStyle(Qt::SolidLine); // the table view's lines
      const QImage TableViews = G.viewport()->grab(Part).toImage();
      G.setGridStyle(Qt::NoPen);
      EXPECT_FALSE(Own.isNull());
      EXPECT_EQ(Own, TableViews) << "painted part " << Part.x() << "," << Part.y() << " " << Part.width() << "x" << Part.height();
    }
    // ... and there are lines to compare.
    G.setShowGrid(false);
    const QImage NoLines = G.viewport()->grab().toImage();
    G.setShowGrid(true);
    EXPECT_NE(G.viewport()->grab().toImage(), NoLines);
  }
}

} // namespace
