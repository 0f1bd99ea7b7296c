// A list form's whole road on a real Firebird database: the filter action collects the
// filter panel and the sort panel into the list query under the wait indication, and a
// click on a sortable grid title runs the filter again with the new ORDER BY line.
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/Screenshot.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace DkFiltre;

namespace {

// Takes a small list form from the text in a filter edit, through the SQL of its query, to the
// rows of its grid, and back again from a click on a grid title. Filter builds the query's text
// anew on each run: two fixed lines, the conditions from the filter edit, then the line from the
// sort panel. The test gives the grid's sorter the form's action, sort combo and descending check,
// so a title click changes the sort panel and executes the action, which calls Filter. Runs counts
// these passes, and Rows reads the result in query order.
class TF_CariListeF : public TForm {
  Q_OBJECT
public:
  TF_CariListeF(TDkGenelCmp *AGenel, TDkAdConnection *ACon) : Genel(AGenel) {
    SetName(QStringLiteral("F_CariListeF"));
    resize(640, 420);
    Actions = new TActionList(this);
    Filtrele = new TAction(this);
    Filtrele->SetName(QStringLiteral("FiltreleA"));
    Filtrele->SetActionList(Actions);
    // The sorter is given only the action, so this handler is how a title click reaches Filter.
    Filtrele->OnExecute = [this](TObject *) { Filter(); };
    Adi = new TDkFiltreEdit(this);
    Adi->SetName(QStringLiteral("EditADI"));
    Adi->SetParent(this);
    Adi->SetBounds(250, 8, 150, 22);
    Adi->SetF_FieldName(QStringLiteral("ADI"));
    // The text is matched at the start of ADI: "A" becomes a condition of the form LIKE 'A%'.
    Adi->SetF_FilterType(ftLike1);
    Adi->SetF_UpperType(sutYok);
    Sort = new TFR_FiltreSiralama(this);
    Sort->SetName(QStringLiteral("FR_FilterSort1"));
    Sort->SetParent(this);
    Query = new TDkAdQuery(this);
    Query->SetName(QStringLiteral("CariQ"));
    Query->SetConnection(ACon);
    Query->SetTransaction(ACon->Transaction());
    Source = new TDataSource(this);
    Source->SetDataSet(Query);
    Grid = new TDKRXDBGrid(this);
    Grid->SetParent(this);
    Grid->SetBounds(0, 170, 640, 250);
    Grid->SetDataSource(Source);
    Grid->SetTitleButtons(true);
  }
  // The filter action of a list form.
  void Filter() {
    // Pairs with FFormFiltreBitir below. Both are needed: the test checks afterwards that
    // PanelFILTRE is gone and the form is enabled.
    Genel->FFormFiltreBasla(this, Actions, QString());
    Query->Close();
    Query->SQL()->Clear();
    Query->SQL()->Add(QStringLiteral("SELECT BLKODU, ADI, SOYADI FROM CARI"));
    // Holds for every row of the test, and gives the fragments, which begin with " AND ", a WHERE
    // to follow.
    Query->SQL()->Add(QStringLiteral("WHERE BLKODU > 0"));
    TDkGenelCmp::FFormSQLKodAktar(Query, this, QString());
    // Must come after the conditions, because ORDER BY closes the statement. The test also looks
    // for it on the last line of the SQL.
    TDkGenelCmp::FFormSiralamaSQLAktar(this, Query, QString());
    Query->Open();
    Genel->FFormFiltreBitir(this, Actions);
    // Counted at the end, so a run that throws before this point does not count.
    ++Runs;
  }
  QStringList Rows() {
    QStringList L;
    for (Query->First(); !Query->Eof(); Query->Next())
      L << Query->FieldByName(QStringLiteral("SOYADI"))->AsString();
    return L;
  }
  TDkGenelCmp *Genel;
  TActionList *Actions;
  TAction *Filtrele;
  TDkFiltreEdit *Adi;
  TFR_FiltreSiralama *Sort;
  TDkAdQuery *Query;
  TDataSource *Source;
  TDKRXDBGrid *Grid;
  int Runs = 0;
};

} // namespace

// The filter text "A" keeps Ali, Ayşe and Aydın. Zeki Demir must be missing after both clicks,
// which shows that a title click collects the filter again and does not just sort.
TEST(ListFormRoad, ATitleClickRunsTheFilterWithTheNewOrder) {
  auto Con = Testing::OpenConnection(Testing::HotelDatabase());
  for (const char *Sql : {"INSERT INTO CARI (BLKODU, ADI, SOYADI) VALUES (1, 'Ali', 'Kaya')",
                          "INSERT INTO CARI (BLKODU, ADI, SOYADI) VALUES (2, 'Ayşe', 'Arslan')",
                          "INSERT INTO CARI (BLKODU, ADI, SOYADI) VALUES (3, 'Zeki', 'Demir')",
                          "INSERT INTO CARI (BLKODU, ADI, SOYADI) VALUES (4, 'Aydın', 'Yıldız')"})
    Con->ExecSQL(QString::fromUtf8(Sql));
  TDkGenelCmp Genel;
  TF_CariListeF Form(&Genel, Con.get());
  Form.Adi->SetText(QStringLiteral("A"));
  // This run gives the query its text before FFormAyarYukle is handed the query to fill the sort
  // combos.
  Form.Filter();
  // The list form loads its defaults: the sort combos from the list query.
  Genel.FFormAyarYukle(&Form, {}, {}, Form.Query, {}, QString());
  Form.Grid->Dk_Sorter().SetFilterAction(Form.Filtrele);
  Form.Grid->Dk_Sorter().SetSortCombo(Form.Sort->ComboSIRA(0));
  Form.Grid->Dk_Sorter().SetDescCheck(Form.Sort->CheckTERS(0));
  ASSERT_TRUE(Form.Grid->Dk_Sorter().Complete());
  Form.Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return Form.isVisible(); }));
  // Drops the run made during the setup, so that the counts 1 and 2 below belong to the clicks
  // alone.
  Form.Runs = 0;

  QHeaderView *Header = Form.Grid->horizontalHeader();
  // Stays -1 when no column has the field, and the assertion then stops the test before a click is
  // aimed at a section that does not exist.
  int SoyadiCol = -1;
  for (int I = 0; I < Form.Grid->Columns().Count(); ++I)
    if (Form.Grid->Columns().Items(I)->FieldName() == QStringLiteral("SOYADI"))
      SoyadiCol = I;
  ASSERT_GE(SoyadiCol, 0);
  auto Click = [&] {
    // A header view receives its mouse events on the viewport. The section's position is asked for
    // at each click, and 4 pixels right and down from its corner lies inside the title.
    QTest::mouseClick(Header->viewport(), Qt::LeftButton, {},
                      QPoint(Header->sectionViewportPosition(SoyadiCol) + 4, 4));
  };
  Click();
  EXPECT_EQ(Form.Runs, 1);
  EXPECT_EQ(Form.Sort->ComboSIRA(0)->GetValue(), QStringLiteral("CARI.SOYADI"));
  EXPECT_EQ(Form.Query->SQL()->Get(Form.Query->SQL()->Count() - 1), QStringLiteral("ORDER BY  CARI.SOYADI"));
  EXPECT_EQ(Form.Rows(), QStringList({"Arslan", "Kaya", "Yıldız"}));
  // The same title again: the sort field stays, and the descending check turns the order round.
  Click();
  EXPECT_EQ(Form.Runs, 2);
  EXPECT_TRUE(Form.Sort->CheckTERS(0)->Checked());
  EXPECT_EQ(Form.Query->SQL()->Get(Form.Query->SQL()->Count() - 1), QStringLiteral("ORDER BY  CARI.SOYADI DESC"));
  EXPECT_EQ(Form.Rows(), QStringList({"Yıldız", "Kaya", "Arslan"}));
  // The wait panel came and went with each run.
  EXPECT_EQ(Form.FindComponent(QStringLiteral("PanelFILTRE")), nullptr);
  EXPECT_TRUE(Form.isEnabled());
  Testing::SaveScreenshot(Form.grab(), QStringLiteral("ListFormRoad.png"));
}

#include "ListFormRoadTest.moc"
