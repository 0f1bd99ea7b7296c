// The summary footer: its calculations over the rows, the stored choice of a box, its
// place under the columns in the band the grid keeps free, when it reads the rows again,
// and what it puts back after a scan that fails. The picture test shows a grid with its
// footer over a query of a real hotel database.
#include "dklib/controls/grid/DkSummaryFooterU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/MemData.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Forms.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace DKRXDBGrid;
using Testing::Settle;
using Testing::WaitFor;

namespace {

// A form with a grid over ID, TUTAR, ADET, ADI; TUTAR takes the values given (NaN: empty).
class TFooterF : public TForm {
public:
  QString ClassName() const override { return QStringLiteral("TF_FooterOrnekF"); }
  TFooterF(TComponent *AOwner, const std::vector<double> &ATutar) : TForm(AOwner) {
    SetName(QStringLiteral("F_FooterOrnekF"));
    resize(520, 260);
    Table = new TADMemTable(this);
    Table->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    Table->FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table->FieldDefs().Add(QStringLiteral("ADET"), ftInteger);
    Table->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 30);
    Table->CreateDataSet();
    int Id = 0;
    for (double V : ATutar) {
      ++Id;
      Table->AppendRecord({Id, std::isnan(V) ? QVariant() : QVariant(V), Id, QStringLiteral("Satır %1").arg(Id)});
    }
    Table->First();
    Source = new TDataSource(this);
    Source->SetDataSet(Table);
    Grid = new TDKRXDBGrid(this);
    Grid->SetName(QStringLiteral("Grid1"));
    Grid->SetParent(this);
    Grid->SetBounds(0, 0, 500, 240);
    Grid->SetDataSource(Source);
  }
  TADMemTable *Table;
  TDataSource *Source;
  TDKRXDBGrid *Grid;
};

class SummaryFooter : public testing::Test {
protected:
  void Make(const std::vector<double> &ATutar) {
    Form.reset(new TFooterF(nullptr, ATutar));
    Form->Show();
    ASSERT_TRUE(WaitFor([&] { return Form->isVisible(); }));
    Form->Grid->SetDk_SummaryFooter(true);
    Settle();
  }
  TDkFooterCalcEdit *Box(const char *AField) { return Form->Grid->GetCalcEdit(QString::fromLatin1(AField)); }
  // The box's value for each calculation.
  std::vector<double> Results(TDkFooterCalcEdit *ABox) {
    std::vector<double> R;
    for (TMathType M : {mttoplami, mtsayisi, mtortlamasi, mtmax, mtmin}) {
      ABox->SetMathType(M);
      Form->Grid->SummaryFooter()->Calc();
      R.push_back(ABox->Value());
    }
    return R;
  }
  TDkGenelCmp Genel;
  std::unique_ptr<TFooterF> Form;
};

const double Empty = std::nan("");

TEST_F(SummaryFooter, CalculationsSkipEmptyValuesForTheMaximumAsForTheMinimum) {
  struct TCase {
    std::vector<double> Values;
    std::vector<double> Expected; // sum, count, average, maximum, minimum
  } Cases[] = {
      {{10, Empty, 20}, {30, 3, 10, 20, 10}},
      {{-4, -2.5, Empty, -8}, {-14.5, 4, -3.625, -2.5, -8}},
      {{Empty, 7}, {7, 2, 3.5, 7, 7}},
  };
  for (const TCase &C : Cases) {
    Make(C.Values);
    TDkFooterCalcEdit *B = Box("TUTAR");
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(Results(B), C.Expected);
  }
  // Every numeric column has a box; the text column none.
  EXPECT_NE(Box("ADET"), nullptr);
  EXPECT_NE(Box("ID"), nullptr);
  EXPECT_EQ(Box("ADI"), nullptr);
  EXPECT_EQ(Form->Grid->GetSummaryFooterCalcEdit(QStringLiteral("tutar")), nullptr);
  EXPECT_EQ(Form->Grid->GetSummaryFooterValue(QStringLiteral("TUTAR")), Box("TUTAR")->Value());
}

TEST_F(SummaryFooter, TheShownValueFollowsTheFieldsDisplayFormat) {
  Make({1234.5, 1000});
  Form->Table->FieldByName(QStringLiteral("TUTAR"))->DisplayFormat = QStringLiteral(",0.00");
  Form->Grid->SummaryFooter()->CloseDataSet();
  Form->Grid->SummaryFooter()->SetPositionRefresh();
  TDkFooterCalcEdit *B = Box("TUTAR");
  B->SetMathType(mttoplami);
  Form->Grid->SummaryFooter()->Calc();
  EXPECT_EQ(B->text(), QStringLiteral("2.234,50"));
}

TEST_F(SummaryFooter, OnlyTheDesignItemsHaveBoxesWhenTheFooterIsNotEnabled) {
  Form.reset(new TFooterF(nullptr, {1, 2}));
  auto *I = Form->Grid->Dk_SummaryFooterMT().Add();
  I->SetFieldName(QStringLiteral("adet"));
  I->MathType = mttoplami;
  Form->Grid->SetDk_SummaryFooterEnabled(false);
  Form->Show();
  Form->Grid->SetDk_SummaryFooter(true);
  EXPECT_EQ(Box("TUTAR"), nullptr);
  ASSERT_NE(Box("ADET"), nullptr);
  EXPECT_EQ(Box("ADET")->MathType(), mttoplami);
  EXPECT_EQ(Box("ADET")->Value(), 3);
  EXPECT_FALSE(Box("ADET")->Button()->isVisibleTo(Box("ADET")));
}

// The dataset closed and opened again (a list filtered anew): the boxes come back under
// their columns with the design's calculation and the new rows' sum.
TEST_F(SummaryFooter, AReopenedDatasetGetsItsBoxesAndSumsBack) {
  Form.reset(new TFooterF(nullptr, {1, 2}));
  auto *I = Form->Grid->Dk_SummaryFooterMT().Add();
  I->SetFieldName(QStringLiteral("ADET"));
  I->MathType = mttoplami;
  Form->Show();
  ASSERT_TRUE(WaitFor([&] { return Form->isVisible(); }));
  Form->Grid->SetDk_SummaryFooter(true);
  Settle();
  ASSERT_NE(Box("ADET"), nullptr);
  EXPECT_EQ(Box("ADET")->Value(), 3);
  Form->Table->Close();
  EXPECT_EQ(Box("ADET"), nullptr);
  Form->Table->Open();
  Form->Table->AppendRecord({3, 5.0, 7, QStringLiteral("Satır 3")});
  Settle();
  ASSERT_NE(Box("ADET"), nullptr);
  EXPECT_EQ(Box("ADET")->MathType(), mttoplami);
  // The memory table opens empty: the new row alone.
  EXPECT_EQ(Form->Table->RecordCount(), 1);
  EXPECT_EQ(Box("ADET")->Value(), 7);
  EXPECT_EQ(Form->Grid->GetSummaryFooterValue(QStringLiteral("ADET")), 7);
}

TEST_F(SummaryFooter, AChosenCalculationIsStoredWhenTheFormCloses) {
  Make({1, 2});
  TDkFooterCalcEdit *B = Box("TUTAR");
  ASSERT_EQ(B->MathType(), mtnone);
  B->SetMathType(mttoplami);
  const QString File = Genel.IniDizini() + QStringLiteral("Grid_SummaryFooter/TF_FooterOrnekF_Grid1_TUTAR.ini");
  EXPECT_EQ(B->SettingsFile(), File);
  Form.reset();
  TMemIniFile Ini(File);
  EXPECT_EQ(Ini.ReadInteger(QString(), QStringLiteral("MathType"), -1), 1);
  // The next box of that field starts with the stored choice; a design item overrides it.
  Make({1, 2});
  EXPECT_EQ(Box("TUTAR")->MathType(), mttoplami);
  EXPECT_EQ(Box("TUTAR")->Value(), 3);
  Form.reset(new TFooterF(nullptr, {1, 2}));
  auto *I = Form->Grid->Dk_SummaryFooterMT().Add();
  I->SetFieldName(QStringLiteral("TUTAR"));
  I->MathType = mtmax;
  Form->Grid->SetDk_SummaryFooter(true);
  EXPECT_EQ(Box("TUTAR")->MathType(), mtmax);
}

TEST_F(SummaryFooter, NoRowIsDrawnUnderTheFooterAndScrollingHidesTheColumnsLeftBehind) {
  Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  TDKRXDBGrid *G = Form->Grid;
  TDkSummaryFooter *F = G->SummaryFooter();
  ASSERT_TRUE(F->isVisible());
  EXPECT_EQ(F->height(), 25);
  const int CellsBottom = G->viewport()->mapTo(G, QPoint(0, G->viewport()->height())).y();
  EXPECT_LE(CellsBottom, F->geometry().top());
  // Each box stands under its column.
  const int IdX = G->viewport()->mapTo(G, QPoint(G->columnViewportPosition(0), 0)).x() - F->x();
  EXPECT_EQ(Box("ID")->x(), IdX);
  EXPECT_EQ(Box("ID")->width(), G->columnWidth(0) - 1);
  // The last row can be scrolled into view above the footer.
  G->scrollToBottom();
  Settle();
  const QRect Last = G->visualRect(G->Model()->index(19, 0));
  EXPECT_LE(Last.bottom(), G->viewport()->height());
  // Scrolled right by a column: the first column's box hides, the next moves to the left.
  for (int I = 0; I < 4; ++I)
    G->Columns().Items(I)->SetWidth(200);
  Settle();
  G->horizontalScrollBar()->setValue(1);
  Settle();
  EXPECT_FALSE(Box("ID")->isVisible());
  EXPECT_TRUE(Box("TUTAR")->isVisible());
  EXPECT_EQ(Box("TUTAR")->x(), G->viewport()->mapTo(G, QPoint(G->columnViewportPosition(1), 0)).x() - F->x());
  // Switched off, the footer gives its band back.
  const int Before = G->viewport()->height();
  G->SetDk_SummaryFooter(false);
  Settle();
  EXPECT_FALSE(F->isVisible());
  EXPECT_EQ(G->viewport()->height(), Before + 25);
}

TEST_F(SummaryFooter, AFixedColumnKeepsItsBoxWhileTheOthersScrollUnderIt) {
  Make({1, 2, 3});
  TDKRXDBGrid *G = Form->Grid;
  TDkSummaryFooter *F = G->SummaryFooter();
  for (int I = 0; I < 4; ++I)
    G->Columns().Items(I)->SetWidth(200);
  G->SetFixedCols(1);
  Settle();
  const int Cells = G->viewport()->mapTo(G, QPoint(0, 0)).x() - F->x();
  // ID stays; TUTAR scrolls off under it, hiding its box; ADET follows ID.
  G->horizontalScrollBar()->setValue(1);
  Settle();
  ASSERT_TRUE(Box("ID")->isVisible());
  EXPECT_EQ(Box("ID")->x(), Cells);
  EXPECT_FALSE(Box("TUTAR")->isVisible());
  ASSERT_TRUE(Box("ADET")->isVisible());
  EXPECT_EQ(Box("ADET")->x(), Cells + 200);
  EXPECT_EQ(G->LeftCol(), 3);
  // Scrolled back, TUTAR's box is under TUTAR again.
  G->horizontalScrollBar()->setValue(0);
  Settle();
  ASSERT_TRUE(Box("TUTAR")->isVisible());
  EXPECT_EQ(Box("TUTAR")->x(), Cells + 200);
  EXPECT_EQ(Box("ADET")->x(), Cells + 400);
}

TEST_F(SummaryFooter, RowsAreReadAgainOnlyWhenTheCountChangedOrControlsWereDisabled) {
  Make({10, 20});
  TDkFooterCalcEdit *B = Box("TUTAR");
  B->SetMathType(mttoplami);
  Form->Grid->SummaryFooter()->Calc();
  EXPECT_EQ(B->Value(), 30);
  // An edit changes no count: nothing is read (reading would post the edit).
  Form->Table->Edit();
  Form->Table->FieldByName(QStringLiteral("TUTAR"))->SetAsFloat(100);
  EXPECT_EQ(Form->Table->State(), dsEdit);
  EXPECT_EQ(B->Value(), 30);
  Form->Table->Post(); // after-post reads again
  EXPECT_EQ(B->Value(), 120);
  // A request while controls are disabled is answered when they come back.
  Form->Table->DisableControls();
  Form->Table->AppendRecord({3, 5.0, 7, QStringLiteral("Satır 3")});
  EXPECT_TRUE(Form->Grid->SummaryFooter()->ControlsWereDisabled());
  EXPECT_EQ(B->Value(), 120);
  Form->Table->EnableControls();
  EXPECT_EQ(B->Value(), 125);
  EXPECT_FALSE(Form->Grid->SummaryFooter()->ControlsWereDisabled());
  // Closing frees the boxes; an empty dataset shows empty boxes.
  Form->Table->Close();
  EXPECT_EQ(Form->Grid->SummaryFooter()->BoxCount(), 0);
  Form->Table->Open();
  Form->Grid->SummaryFooter()->SetPositionRefresh();
  while (!Form->Table->IsEmpty())
    Form->Table->Delete();
  EXPECT_EQ(Box("TUTAR")->text(), QString());
}

TEST_F(SummaryFooter, AFailingScanPutsThePositionScrollHandlersAndControlsBack) {
  Make({1, 2, 3, 4});
  TDataSet *D = Form->Table;
  TField *Tutar = D->FieldByName(QStringLiteral("TUTAR"));
  int Scrolls = 0;
  D->AfterScroll = [&](TDataSet *) { ++Scrolls; };
  D->BeforeScroll = [&](TDataSet *) { ++Scrolls; };
  // The third record cannot be read while the footer walks the rows.
  D->OnFilterRecord = [&](TDataSet *S, bool &Accept) {
    Accept = true;
    if (S->ControlsDisabled() && Tutar->AsFloat() == 3)
      throw Exception(QStringLiteral("okunamadı"));
  };
  D->SetFiltered(true);
  D->SetRecNo(2);
  Scrolls = 0;
  TDkFooterCalcEdit *B = Box("TUTAR");
  B->SetMathType(mttoplami);
  Form->Grid->SummaryFooter()->Calc();
  EXPECT_FALSE(D->ControlsDisabled());
  EXPECT_EQ(D->RecNo(), 2);
  EXPECT_EQ(Scrolls, 0);
  EXPECT_EQ(B->Value(), 3); // what was read is shown
  D->Prior();
  EXPECT_EQ(Scrolls, 2);
}

TEST(SummaryFooterPicture, AGridWithItsFooterOverAHotelDatabaseQuery) {
  auto Con = Testing::OpenConnection(Testing::HotelDatabase(Testing::THotelDbLevel::Base));
  Con->ExecSQL(QStringLiteral("CREATE TABLE GRID_ORNEK (ID INTEGER, ODA VARCHAR(10), MISAFIR VARCHAR(40), "
                              "TUTAR NUMERIC(15,2), GECE INTEGER)"));
  const char *Names[] = {"Deniz Kaya", "Ayşe Yılmaz", "Mehmet Öztürk", "Zeynep Şahin", "Ali Çelik", "Elif Güneş"};
  for (int I = 0; I < 6; ++I)
    Con->ExecSQL(QStringLiteral("INSERT INTO GRID_ORNEK VALUES (%1, '%2', '%3', %4, %5)")
                     .arg(I + 1)
                     .arg(100 + I * 3)
                     .arg(QString::fromUtf8(Names[I]))
                     .arg(1250.5 * (I + 1), 0, 'f', 2)
                     .arg(I % 3 + 1));
  TDkGenelCmp Genel;
  TForm F(nullptr);
  F.SetName(QStringLiteral("F_MisafirListeF"));
  F.resize(560, 230);
  auto *Q = new TDkAdQuery(&F);
  Q->SetConnection(Con.get());
  Q->SQL()->SetText(QStringLiteral("SELECT ID, ODA, MISAFIR, TUTAR, GECE FROM GRID_ORNEK ORDER BY ID"));
  Q->Open();
  Q->FieldByName(QStringLiteral("TUTAR"))->DisplayFormat = QStringLiteral(",0.00");
  Q->FieldByName(QStringLiteral("MISAFIR"))->SetDisplayLabel(QStringLiteral("Misafir"));
  auto *S = new TDataSource(&F);
  S->SetDataSet(Q);
  auto *G = new TDKRXDBGrid(&F);
  G->SetName(QStringLiteral("GridMisafir"));
  G->SetParent(&F);
  G->SetAlign(alClient);
  G->SetDataSource(S);
  G->Columns().Items(2)->SetWidth(160);
  F.Show();
  ASSERT_TRUE(WaitFor([&] { return F.isVisible(); }));
  G->SetDk_SummaryFooter(true);
  G->GetCalcEdit(QStringLiteral("TUTAR"))->SetMathType(mttoplami);
  G->GetCalcEdit(QStringLiteral("GECE"))->SetMathType(mtmax);
  G->GetCalcEdit(QStringLiteral("ID"))->SetMathType(mtsayisi);
  G->SummaryFooter()->Calc();
  Settle();
  EXPECT_EQ(G->GetCalcEdit(QStringLiteral("TUTAR"))->text(), QStringLiteral("26.260,50"));
  EXPECT_EQ(G->GetCalcEdit(QStringLiteral("GECE"))->text(), QStringLiteral("3"));
  EXPECT_EQ(G->Model()->index(1, 3).data().toString(), QStringLiteral("2.501,00"));
  EXPECT_EQ(G->Model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Misafir"));
  const QString Path = Testing::Home() + QStringLiteral("grid_footer.png");
  ASSERT_TRUE(F.grab().save(Path, "PNG"));
  const QString Dir = qEnvironmentVariable("MISAFIRA_ARTIFACTS");
  if (!Dir.isEmpty()) {
    QDir().mkpath(Dir);
    QFile::remove(Dir + QStringLiteral("/grid_footer.png"));
    QFile::copy(Path, Dir + QStringLiteral("/grid_footer.png"));
  }
  const QImage Img(Path);
  // The footer's grey band runs along the bottom; the alternate colour marks the first row.
  const QRect FR = G->SummaryFooter()->geometry().translated(G->pos());
  EXPECT_EQ(Img.pixelColor(FR.left() + 3, FR.center().y()), ColorToQColor(0x00E6E6E6));
  const QRect Row0 = G->visualRect(G->Model()->index(0, 1)).translated(G->viewport()->mapTo(&F, QPoint(0, 0)));
  EXPECT_EQ(Img.pixelColor(Row0.right() - 3, Row0.center().y()), ColorToQColor(0x00FFE9D2));
}

} // namespace
