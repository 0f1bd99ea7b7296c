// The data grid: the dataset and data-source hooks it keeps and gives back, the alternate
// row colour, title-click sorting through the form's sort controls, the in-cell drop-down
// list, arithmetic entry in float cells, the copy key and the selected-rows filter code.
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/MemData.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <gtest/gtest.h>

using namespace DKRXDBGrid;
using Testing::Settle;
using Testing::WaitFor;

namespace {

// A form of the class AClassName with a memory table that AFill defines and fills, its
// data source and the grid Grid1 (not yet bound).
class TTableGridF : public TForm {
public:
  TTableGridF(TComponent *AOwner, const QString &AClassName, const std::function<void(TADMemTable &)> &AFill)
      : TForm(AOwner), FClassName(AClassName) {
    SetName(AClassName.mid(1));
    resize(560, 260);
    Table = new TADMemTable(this);
    AFill(*Table);
    Table->First();
    Source = new TDataSource(this);
    Source->SetDataSet(Table);
    Grid = new TDKRXDBGrid(this);
    Grid->SetName(QStringLiteral("Grid1"));
    Grid->SetParent(this);
  }
  QString ClassName() const override { return FClassName; }
  TField *Field(const char *AName) { return Table->FieldByName(QString::fromLatin1(AName)); }
  TADMemTable *Table;
  TDataSource *Source;
  TDKRXDBGrid *Grid;

private:
  QString FClassName;
};

// A form with a grid over BLKODU, ADI, TUTAR, DURUM (rows 1..N).
class TGridF : public TTableGridF {
public:
  explicit TGridF(TComponent *AOwner, int ARows = 5)
      : TTableGridF(AOwner, QStringLiteral("TF_GridOrnekF"), [ARows](TADMemTable &T) {
          T.FieldDefs().Add(QStringLiteral("BLKODU"), ftInteger).Origin = QStringLiteral("KART.BLKODU");
          T.FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40).Origin = QStringLiteral("KART.ADI");
          T.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat).Origin = QStringLiteral("KART.TUTAR");
          T.FieldDefs().Add(QStringLiteral("DURUM"), ftWideString, 1);
          T.CreateDataSet();
          for (int I = 1; I <= ARows; ++I)
            T.AppendRecord({I, QStringLiteral("Misafir %1").arg(I), I * 10.0, QStringLiteral("1")});
        }) {
    resize(520, 260);
    Grid->SetBounds(0, 0, 500, 240);
  }
};

class DKRXDBGridT : public testing::Test {
protected:
  void SetUp() override {
    Form.reset(new TGridF(nullptr));
    Form->Show();
    ASSERT_TRUE(WaitFor([&] { return Form->isVisible(); }));
  }
  void Attach() { Form->Grid->SetDataSource(Form->Source); }
  QColor Background(int ARow, int ACol = 1) {
    return ColorToQColor(Form->Grid->Model()->Cell(ARow, ACol).Background);
  }
  std::unique_ptr<TGridF> Form;
};

TEST_F(DKRXDBGridT, HooksKeepTheFormsHandlersAndGiveThemBack) {
  QStringList Calls;
  Form->Table->BeforeClose = [&](TDataSet *) { Calls << QStringLiteral("close"); };
  Form->Source->OnDataChange = [&](TObject *, TField *) {
    Calls << QStringLiteral("change");
    throw Exception(QStringLiteral("the form's handler fails"));
  };
  Attach();
  // The data change runs the kept handler; its failure goes no further.
  EXPECT_NO_THROW(Form->Table->Next());
  EXPECT_EQ(Calls, QStringList{QStringLiteral("change")});
  Calls.clear();
  Form->Grid->BoolControlsList().Add(QStringLiteral("BLKODU"));
  Form->Table->Close();
  EXPECT_TRUE(Calls.contains(QStringLiteral("close")));
  EXPECT_FALSE(Form->Grid->DGCheckBox()->isVisible());
  EXPECT_EQ(Form->Grid->DGCheckBox()->DataSource(), nullptr);
  Form->Table->Open();
  // Destroyed, the grid leaves the form's own handlers in place.
  delete Form->Grid;
  Form->Grid = nullptr;
  Calls.clear();
  Form->Table->Close();
  EXPECT_EQ(Calls, QStringList{QStringLiteral("close")});
  Form->Table->Open();
  Calls.clear();
  EXPECT_THROW(Form->Table->Next(), Exception);
  EXPECT_EQ(Calls, QStringList{QStringLiteral("change")});
}

// A true-or-false field shows as a check box, ticked for true, in place of "True" and
// "False" (the guests to print on the stay card are chosen so).
TEST(DKRXDBGridBoolean, ATrueOrFalseFieldShowsAsACheckBox) {
  TTableGridF F(nullptr, QStringLiteral("TF_YazdirF"), [](TADMemTable &T) {
    T.FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 20);
    T.FieldDefs().Add(QStringLiteral("YAZDIR"), ftBoolean);
    T.CreateDataSet();
    for (bool B : {false, true, false})
      T.AppendRecord({QStringLiteral("Misafir"), B});
  });
  F.resize(300, 160);
  F.Grid->SetBounds(0, 0, 280, 140);
  F.Grid->SetDataSource(F.Source);
  F.Show();
  ASSERT_TRUE(WaitFor([&] { return F.isVisible(); }));
  Settle();
  const QImage Shot = F.Grid->viewport()->grab().toImage();
  EXPECT_FALSE(Testing::SaveScreenshot(F.Grid->grab(), QStringLiteral("grid_boolean_checkboxes.png")).isEmpty());
  // Rows 1 (true) and 2 (false), away from the current row: each cell is its background
  // with the style's check indicator in its middle, and no text.
  for (int Row : {1, 2}) {
    SCOPED_TRACE(Row);
    const QModelIndex I = F.Grid->model()->index(Row, 1);
    const QRect R = F.Grid->visualRect(I);
    ASSERT_TRUE(R.isValid());
    QImage Expected(R.size(), Shot.format());
    Expected.fill(ColorToQColor(F.Grid->Model()->Cell(Row, 1).Background));
    {
      QPainter P(&Expected);
      QStyleOptionButton Box;
      Box.state = QStyle::State_Enabled | (Row == 1 ? QStyle::State_On : QStyle::State_Off);
      const QSize S(F.Grid->style()->pixelMetric(QStyle::PM_IndicatorWidth),
                    F.Grid->style()->pixelMetric(QStyle::PM_IndicatorHeight));
      Box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, S, QRect(QPoint(0, 0), R.size()));
      F.Grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &Box, &P, F.Grid);
    }
    // The grid's lines stand at the cell's right and bottom edges.
    const QRect Inner(QPoint(0, 0), R.size() - QSize(1, 1));
    EXPECT_EQ(Shot.copy(R).copy(Inner), Expected.copy(Inner));
  }
}

TEST_F(DKRXDBGridT, OddRecordsOnWhiteOrWindowTakeTheAlternateColour) {
  Attach();
  Form->Grid->Columns().Items(2)->SetColor(clYellow);
  const QColor Alt = ColorToQColor(0x00FFE9D2);
  EXPECT_EQ(Background(0), Alt);  // record 1
  EXPECT_EQ(Background(1), ColorToQColor(clWindow));
  EXPECT_EQ(Background(2), Alt);
  EXPECT_EQ(Background(2, 2), ColorToQColor(clYellow)); // another colour stays
  // The highlighted cell, then the form's handler, which switches the colouring off.
  const auto H = Form->Grid->Model()->Cell(1, 1, true);
  EXPECT_EQ(H.Background, clHighlight);
  EXPECT_EQ(H.Font.Color, clHighlightText);
  QList<bool> Seen;
  Form->Grid->OnGetCellParams = [&](TObject *, TField *, TFont &, TColor &Back, bool AHighlight) {
    Seen << (Back == clHighlight) << AHighlight;
  };
  for (int R = 0; R < 5; ++R)
    EXPECT_EQ(Background(R), ColorToQColor(clWindow)) << R;
  Form->Grid->Model()->Cell(0, 1, true);
  EXPECT_EQ(Seen.mid(Seen.size() - 2), (QList<bool>{true, true}));
}

TEST_F(DKRXDBGridT, TitleClicksSortThroughTheFormsSortControls) {
  Attach();
  auto *Action = new TAction(Form.get());
  auto *Combo = new TDkLangComboBox(Form.get());
  auto *Desc = new TCheckBox(Form.get());
  for (const char *O : {"KART.ADI", "KART.BLKODU"}) {
    Combo->Items().Add(QString::fromLatin1(O));
    Combo->FieldList().Add(QString::fromLatin1(O));
  }
  Combo->SetItemIndex(-1);
  QList<bool> Runs;
  Action->OnExecute = [&](TObject *Sender) {
    EXPECT_EQ(Sender, Action);
    Runs << Desc->Checked();
  };
  TDKRXDBGrid *G = Form->Grid;
  G->Dk_Sorter().SetFilterAction(Action);
  G->Dk_Sorter().SetSortCombo(Combo);
  G->Dk_Sorter().SetDescCheck(Desc);
  ASSERT_TRUE(G->Dk_Sorter().Complete());
  G->SetTitleButtons(true);
  auto Click = [&](int ACol) {
    QHeaderView *Hd = G->horizontalHeader();
    QTest::mouseClick(Hd->viewport(), Qt::LeftButton, {}, QPoint(Hd->sectionViewportPosition(ACol) + 4, 4));
  };
  // TUTAR's origin is not offered by the combo: nothing changes.
  Click(2);
  EXPECT_TRUE(Runs.isEmpty());
  EXPECT_EQ(G->SortMarker(), smNone);
  EXPECT_EQ(Combo->ItemIndex(), -1);
  Click(1);
  Click(1);
  EXPECT_EQ(Runs, (QList<bool>{false, true}));
  EXPECT_EQ(Combo->ItemIndex(), 0);
  EXPECT_EQ(G->SortMarker(), smDown);
  // Reopened, the grid shows the combo's order as its marker.
  Combo->SetItemIndex(1);
  Desc->SetChecked(false);
  Form->Table->Close();
  Form->Table->Open();
  EXPECT_EQ(G->SortedField(), QStringLiteral("BLKODU"));
  EXPECT_EQ(G->SortMarker(), smUp);
  // The sorter lets go of a component that is freed.
  delete Desc;
  EXPECT_EQ(G->Dk_Sorter().DescCheck(), nullptr);
  EXPECT_FALSE(G->Dk_Sorter().Complete());
}

TEST_F(DKRXDBGridT, AComboListShowsItsItemsAndStoresTheirValues) {
  TDkGenelCmp Genel;
  Form->Table->Edit();
  Form->Table->FieldByName(QStringLiteral("DURUM"))->SetAsString(QStringLiteral("0"));
  Form->Table->Post();
  Attach();
  TDKRXDBGrid *G = Form->Grid;
  G->Dk_ComboList().Add(QStringLiteral("DURUM=Açık|1|Kapalı|0"));
  G->setFocus();
  G->SetSelectedIndex(3);
  G->viewport()->repaint();
  TDkDGComboBox *C = G->DGComboBox();
  ASSERT_TRUE(WaitFor([&] { return C->isVisible(); }));
  EXPECT_EQ(C->Items().Count(), 2);
  EXPECT_EQ(C->Items()[0], QStringLiteral("Açık"));
  EXPECT_EQ(C->Items()[1], QStringLiteral("Kapalı"));
  EXPECT_EQ(C->currentText(), QStringLiteral("Kapalı"));
  ASSERT_TRUE(C->OnDropDown);
  // The drop-down widens its list to the items as the general component does.
  C->SetDropDownWidth(1);
  C->OnDropDown(C);
  EXPECT_GT(C->DropDownWidth(), 1);
  C->setFocus();
  QTest::keyClick(C, Qt::Key_Up, Qt::AltModifier); // stays in the combo
  // The user picks Açık from the list.
  C->setCurrentIndex(0);
  emit C->activated(0);
  EXPECT_EQ(Form->Table->FieldByName(QStringLiteral("DURUM"))->AsString(), QStringLiteral("1"));
  // Up without Alt goes back to the grid, which posts when it leaves the row.
  QTest::keyClick(C, Qt::Key_Down);
  EXPECT_EQ(Form->Table->State(), dsBrowse);
  Form->Table->First();
  EXPECT_EQ(Form->Table->FieldByName(QStringLiteral("DURUM"))->AsString(), QStringLiteral("1"));
}

TEST_F(DKRXDBGridT, ArithmeticInAFloatCellIsEvaluatedAndTheFieldsOwnSetterComesBack) {
  TDkGenelCmp Genel;
  TField *Tutar = Form->Table->FieldByName(QStringLiteral("TUTAR"));
  QStringList OwnTexts;
  auto Own = [&](TField *F, const QString &Text) {
    OwnTexts << Text;
    F->SetAsFloat(F->AsFloat());
  };
  Tutar->OnSetText = Own;
  const QString OwnChars = Tutar->ValidChars;
  Attach();
  TDKRXDBGrid *G = Form->Grid;
  G->SetDkGenel1(&Genel);
  G->setFocus();
  G->SetSelectedIndex(2);
  QTest::keyClick(G, Qt::Key_F2);
  auto *Editor = G->viewport()->findChild<QLineEdit *>();
  ASSERT_NE(Editor, nullptr);
  EXPECT_TRUE(Tutar->ValidChars.isEmpty());
  Editor->clear();
  QTest::keyClicks(Editor, QStringLiteral("12*3+4"));
  QTest::keyClick(Editor, Qt::Key_Return);
  Settle();
  EXPECT_DOUBLE_EQ(Tutar->AsFloat(), 40.0);
  EXPECT_EQ(OwnTexts, QStringList{QStringLiteral("40")});
  // Leaving the column gives the field back its own setter and characters.
  QTest::keyClick(G, Qt::Key_Left);
  EXPECT_EQ(Tutar->ValidChars, OwnChars);
  OwnTexts.clear();
  Tutar->SetText(QStringLiteral("7"));
  EXPECT_EQ(OwnTexts, QStringList{QStringLiteral("7")});
  // An integer field is not hooked.
  G->SetSelectedIndex(0);
  QTest::keyClick(G, Qt::Key_F2);
  EXPECT_FALSE(Form->Table->FieldByName(QStringLiteral("BLKODU"))->ValidChars.isEmpty());
}

TEST_F(DKRXDBGridT, CtrlCCopiesACellTextButNotABlankOne) {
  Attach();
  TDKRXDBGrid *G = Form->Grid;
  Form->Table->Edit();
  Form->Table->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("   "));
  Form->Table->Post();
  QApplication::clipboard()->setText(QStringLiteral("önceki"));
  G->setFocus();
  G->SetSelectedIndex(1);
  QTest::keyClick(G, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("önceki"));
  QTest::keyClick(G, Qt::Key_Down);
  QTest::keyClick(G, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Misafir 2"));
  // With KeyVK_END off, Ctrl+End stays where it is.
  G->SetKeyVK_END(false);
  QTest::keyClick(G, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Form->Table->RecNo(), 2);
  G->SetKeyVK_END(true);
  QTest::keyClick(G, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Form->Table->RecNo(), 5);
}

TEST_F(DKRXDBGridT, SelectedRowsGiveAFilterFragmentOfTheirKeys) {
  Form.reset(new TGridF(nullptr, 14));
  Form->Show();
  Attach();
  TDKRXDBGrid *G = Form->Grid;
  G->SetMultiSelect(true);
  G->SetF_FieldOrigin(QStringLiteral("KART.BLKODU"));
  G->SetF_FilterGroup(QStringLiteral("Kartlar"));
  for (int Key : {5, 9, 12})
    G->selectionModel()->select(G->Model()->index(Key - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Form->Table->Close();
  struct TCase {
    const char *Group;
    const char *Origin;
    const char *Expected;
  };
  for (const TCase &C : {TCase{"Kartlar", "KART.BLKODU", " AND KART.BLKODU IN (-1,5,9,12)"},
                         TCase{"Başka", "KART.BLKODU", ""}, TCase{"Kartlar", " ", ""}}) {
    G->SetF_FieldOrigin(QString::fromUtf8(C.Origin));
    EXPECT_EQ(G->GetSelectedFilterCode(QString::fromUtf8(C.Group)), QString::fromUtf8(C.Expected)) << C.Group;
  }
  // Without selected rows the next close clears the code.
  G->SetF_FieldOrigin(QStringLiteral("KART.BLKODU"));
  Form->Table->Open();
  G->clearSelection();
  Form->Table->Close();
  EXPECT_EQ(G->GetSelectedFilterCode(QStringLiteral("Kartlar")), QString());
}

TEST_F(DKRXDBGridT, ClosingWithSelectedRowsButNoKeyOriginReadsNoKey) {
  // A grid without a key origin over a table whose field without an origin holds text.
  Attach();
  TDKRXDBGrid *G = Form->Grid;
  G->SetMultiSelect(true);
  G->SetF_FilterGroup(QStringLiteral("Kartlar"));
  Form->Table->First();
  Form->Table->Edit();
  Form->Table->FieldByName(QStringLiteral("DURUM"))->SetAsString(QStringLiteral("A"));
  Form->Table->Post();
  G->selectionModel()->select(G->Model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_FALSE(G->SelectedRows().empty());
  EXPECT_NO_THROW(Form->Table->Close());
  EXPECT_FALSE(Form->Table->Active());
  Form->Table->Open();
  G->SetF_FieldOrigin(QStringLiteral("KART.BLKODU"));
  EXPECT_EQ(G->GetSelectedFilterCode(QStringLiteral("Kartlar")), QString());
}

// A form with a grid over GIRIS (date), SAAT (time), KAYIT (timestamp), DEGIS (date-time)
// and NOT; each row holds 14.03.2024 08:15 in its date and time fields.
class TDateGridF : public TTableGridF {
public:
  explicit TDateGridF(TComponent *AOwner)
      : TTableGridF(AOwner, QStringLiteral("TF_TarihGridF"), [](TADMemTable &T) {
          T.FieldDefs().Add(QStringLiteral("GIRIS"), ftDate);
          T.FieldDefs().Add(QStringLiteral("SAAT"), ftTime);
          T.FieldDefs().Add(QStringLiteral("KAYIT"), ftTimeStamp);
          T.FieldDefs().Add(QStringLiteral("DEGIS"), ftDateTime);
          T.FieldDefs().Add(QStringLiteral("NOT"), ftWideString, 20);
          T.CreateDataSet();
          const TDateTime At = EncodeDate(2024, 3, 14) + EncodeTime(8, 15, 0, 0);
          for (int I = 1; I <= 3; ++I)
            T.AppendRecord({EncodeDate(2024, 3, 14), EncodeTime(8, 15, 0, 0), At, At, QStringLiteral("Not %1").arg(I)});
        }) {
    Grid->SetBounds(10, 12, 540, 230);
    Grid->SetDataSource(Source);
    for (int C = 0; C < 5; ++C)
      Grid->Columns().Items(C)->SetWidth(100);
  }
};

class DKRXDBGridEditors : public testing::Test {
protected:
  void SetUp() override {
    Form.reset(new TDateGridF(nullptr));
    Form->Show();
    ASSERT_TRUE(WaitFor([&] { return Form->isVisible(); }));
    G = Form->Grid;
    G->setFocus();
  }
  // Selects the column and lets the grid place the cell's editor.
  void Select(int ACol) {
    G->SetSelectedIndex(ACol);
    G->viewport()->repaint();
    Settle();
  }
  QString Shown() {
    if (G->DGDateEdit()->isVisible())
      return QStringLiteral("date");
    if (G->DGTimeEdit()->isVisible())
      return QStringLiteral("time");
    return QStringLiteral("none");
  }
  std::unique_ptr<TDateGridF> Form;
  TDKRXDBGrid *G = nullptr;
};

TEST_F(DKRXDBGridEditors, EachDateAndTimeColumnGetsItsEditor) {
  struct TCase {
    int Col;
    int DropDownRows;
    bool InStampList;
    const char *Editor;
  };
  for (const TCase &C : {TCase{0, 7, false, "date"}, TCase{1, 7, false, "time"}, TCase{2, 7, false, "date"},
                         TCase{2, 99, false, "time"}, TCase{2, 7, true, "none"}, TCase{3, 7, false, "date"},
                         TCase{3, 99, false, "none"}, TCase{4, 7, false, "none"}}) {
    Select(4 - C.Col); // another column first: leaving a column hides its editor
    TColumn *Col = G->Columns().Items(C.Col);
    Col->SetDropDownRows(C.DropDownRows);
    G->TStampControlsList().Clear();
    if (C.InStampList)
      G->TStampControlsList().Add(Col->FieldName());
    Select(C.Col);
    EXPECT_EQ(Shown(), QString::fromLatin1(C.Editor)) << Col->FieldName().toStdString() << " " << C.DropDownRows;
    Col->SetDropDownRows(7);
  }
  // A read-only column or grid gets none.
  G->Columns().Items(0)->SetReadOnly(true);
  Select(0);
  EXPECT_EQ(Shown(), QStringLiteral("none"));
  G->Columns().Items(0)->SetReadOnly(false);
  G->SetReadOnly(true);
  Select(1);
  EXPECT_EQ(Shown(), QStringLiteral("none"));
}

TEST_F(DKRXDBGridEditors, TheDateEditorWritesTheTypedDateAndHandsTheKeysBackToTheGrid) {
  Select(0);
  TDkDGDateEdit *E = G->DGDateEdit();
  ASSERT_TRUE(E->isVisible());
  EXPECT_EQ(E->parentWidget(), G);
  EXPECT_EQ(E->geometry(), G->CellRect(0, 0));
  // A typed digit opens the editor; Down writes the date and moves the grid on a row.
  QTest::keyClick(G, '1');
  ASSERT_TRUE(E->hasFocus());
  QTest::keyClicks(E, QStringLiteral("5032025"));
  EXPECT_EQ(E->Text(), QStringLiteral("15.03.2025"));
  QTest::keyClick(E, Qt::Key_Down);
  EXPECT_TRUE(G->hasFocus());
  EXPECT_EQ(Form->Table->RecNo(), 2);
  EXPECT_EQ(Form->Table->State(), dsBrowse);
  Form->Table->First();
  EXPECT_EQ(Form->Field("GIRIS")->AsDateTime(), EncodeDate(2025, 3, 15));
  // F2 hands the editor the focus; a blanked date and Enter clear the field and move on a
  // column.
  Select(0);
  QTest::keyClick(G, Qt::Key_F2);
  ASSERT_TRUE(E->hasFocus());
  E->selectAll();
  QTest::keyClick(E, Qt::Key_Delete);
  QTest::keyClick(E, Qt::Key_Return);
  EXPECT_TRUE(Form->Field("GIRIS")->IsNull());
  EXPECT_EQ(G->SelectedIndex(), 1);
  EXPECT_FALSE(E->isVisible());
  // Tab in the editor does the same as Enter.
  Select(0);
  QTest::keyClick(G, '2');
  QTest::keyClicks(E, QStringLiteral("0012025"));
  QTest::keyClick(E, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(Form->Field("GIRIS")->AsDateTime(), EncodeDate(2025, 1, 20));
  EXPECT_EQ(G->SelectedIndex(), 1);
}

TEST_F(DKRXDBGridEditors, ATimestampColumnWith99RowsEditsItsTimeOfDay) {
  G->Columns().Items(2)->SetDropDownRows(99);
  Select(2);
  TDkDGTimeEdit *E = G->DGTimeEdit();
  ASSERT_TRUE(E->isVisible());
  // A child of the grid's parent, over the cell.
  EXPECT_EQ(E->parentWidget(), Form.get());
  EXPECT_EQ(E->geometry(), G->CellRect(0, 2).translated(G->pos()));
  EXPECT_EQ(E->Text(), QStringLiteral("08:15"));
  QTest::keyClick(G, '2');
  ASSERT_TRUE(E->hasFocus());
  QTest::keyClicks(E, QStringLiteral("140"));
  QTest::keyClick(E, Qt::Key_Return);
  EXPECT_EQ(G->SelectedIndex(), 3);
  EXPECT_EQ(Form->Field("KAYIT")->AsDateTime(), EncodeDate(2024, 3, 14) + EncodeTime(21, 40, 0, 0));
  // Up goes back to the grid with the key.
  Form->Table->Post();
  Form->Table->Last();
  Select(2);
  QTest::keyClick(G, Qt::Key_F2);
  ASSERT_TRUE(E->hasFocus());
  QTest::keyClick(E, Qt::Key_Up);
  EXPECT_TRUE(G->hasFocus());
  EXPECT_EQ(Form->Table->RecNo(), 2);
  // The editor follows the record.
  Settle();
  EXPECT_EQ(E->geometry(), G->CellRect(1, 2).translated(G->pos()));
  const QString Shot = Testing::SaveScreenshot(Form->grab(), QStringLiteral("DKRXDBGridTimeEditor.png"));
  EXPECT_FALSE(Shot.isEmpty());
}

TEST(DKRXDBGridItems, FooterItemNamesAreUniqueAndUpperCased) {
  TDk_SummaryFooterCollection C;
  C.Add()->SetFieldName(QStringLiteral(" tutar "));
  EXPECT_EQ(C.Items(0)->FieldName(), QStringLiteral("TUTAR"));
  TDk_SummaryFooterCollectionItem *B = C.Add();
  try {
    B->SetFieldName(QStringLiteral("Tutar "));
    FAIL() << "a second TUTAR was taken";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("\"Tutar\" adında item mevcuttur."));
  }
  B->SetFieldName(QStringLiteral("adet"));
  B->MathType = mtsayisi;
  EXPECT_EQ(C.FindItem(QStringLiteral("Adet")), B);
  EXPECT_EQ(C.FindItem(QStringLiteral("YOK")), nullptr);
  B->SetFieldName(QString());
  EXPECT_EQ(B->DisplayName(), QStringLiteral("<.....>"));
}

} // namespace
