// The data-aware edit, memo, combo box, check box, radio group, date and calculator edits on
// a real form: they show the field, follow record moves, write what the user types or
// chooses, refuse changes the dataset does not allow, and keep the focus when the record
// refuses the value on leaving.
#include "UiTestUtil.h"

#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// A card over one table: rows 1 and 2, a control per field, and a plain edit to move to.
class TCardF : public TForm {
public:
  explicit TCardF(TComponent *AOwner) : TForm(AOwner) {
    resize(420, 330);
    Table = new TADMemTable(this);
    Table->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    Table->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 20);
    Table->FieldDefs().Add(QStringLiteral("NOTLAR"), ftWideMemo);
    Table->FieldDefs().Add(QStringLiteral("AKTIF"), ftWideString, 1);
    Table->FieldDefs().Add(QStringLiteral("DURUM"), ftInteger);
    Table->FieldDefs().Add(QStringLiteral("IL"), ftWideString, 20);
    Table->FieldDefs().Add(QStringLiteral("TARIH"), ftDateTime);
    Table->FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table->CreateDataSet();
    Table->AppendRecord({1, QStringLiteral("Ayşe"), QStringLiteral("ilk\r\nikinci"), QStringLiteral("1"), 2,
                         QStringLiteral("Ankara"), EncodeDateTime(2024, 3, 14, 8, 15, 0, 0), 12.5});
    Table->AppendRecord({2, QStringLiteral("Mehmet"), QString(), QStringLiteral("0"), 0, QStringLiteral("İzmir"),
                         QVariant(), QVariant()});
    Table->First();
    Source = new TDataSource(this);
    Source->SetDataSet(Table);
    int Top = 8;
    auto Place = [&](TControl *C, const char *AField, int AHeight = 23) {
      C->SetParent(this);
      C->SetBounds(8, Top, 250, AHeight);
      Top += AHeight + 4;
      if (auto *O = C->Widget()->metaObject(); O->indexOfProperty("DataField") >= 0)
        C->Widget()->setProperty("DataField", QString::fromLatin1(AField));
    };
    Edit = new TDBEdit(this);
    Edit->SetDataSource(Source);
    Place(Edit, "ADI");
    Memo = new TDBMemo(this);
    Memo->SetDataSource(Source);
    Place(Memo, "NOTLAR", 50);
    Check = new TDBCheckBox(this);
    Check->SetValueChecked(QStringLiteral("1"));
    Check->SetValueUnchecked(QStringLiteral("0"));
    Check->SetCaption(QStringLiteral("Aktif"));
    Check->SetDataSource(Source);
    Place(Check, "AKTIF");
    Radio = new TDBRadioGroup(this);
    Radio->SetItemsList({QStringLiteral("Boş"), QStringLiteral("Dolu"), QStringLiteral("Kirli"), QStringLiteral("Arızalı")});
    Radio->SetValuesList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    Radio->SetDataSource(Source);
    Place(Radio, "DURUM", 110);
    Combo = new TDBComboBox(this);
    Combo->Items().Add(QStringLiteral("Ankara"));
    Combo->Items().Add(QStringLiteral("İzmir"));
    Combo->SetStyle(csDropDownList);
    Combo->SetDataSource(Source);
    Place(Combo, "IL");
    Date = new TDBDateEdit(this);
    Date->SetDataSource(Source);
    Place(Date, "TARIH");
    Calc = new TDBCalcEdit(this);
    Calc->SetDataSource(Source);
    Place(Calc, "TUTAR");
    Other = new TEdit(this);
    Other->SetParent(this);
    Other->SetBounds(270, 8, 140, 23);
  }
  TADMemTable *Table;
  TDataSource *Source;
  TDBEdit *Edit;
  TDBMemo *Memo;
  TDBCheckBox *Check;
  TDBRadioGroup *Radio;
  TDBComboBox *Combo;
  TDBDateEdit *Date;
  TDBCalcEdit *Calc;
  TEdit *Other;
};

class DBEdits : public testing::Test {
protected:
  void SetUp() override {
    F.reset(CreateForm<TCardF>(nullptr));
    F->Show();
    ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow(); }));
  }
  void TearDown() override { Application->OnException = nullptr; }
  // Focuses a control's widget as a click would.
  void Enter(QWidget *W) {
    W->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return W->hasFocus(); }));
  }
  void Leave() { F->Other->setFocus(Qt::TabFocusReason); }
  // A click on a check or radio button's box.
  static void Click(QWidget *AButton) { QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(6, AButton->height() / 2)); }
  TField *Field(const char *AName) { return F->Table->FieldByName(QString::fromLatin1(AName)); }
  std::unique_ptr<TCardF> F;
};

TEST_F(DBEdits, EveryControlShowsItsFieldAndFollowsTheRecordMoves) {
  struct {
    const char *Row;
    QString Edit, Memo;
    bool Checked;
    int Radio;
    int Combo;
    QString Date, Calc;
  } Rows[] = {
      {"first", QStringLiteral("Ayşe"), QStringLiteral("ilk\r\nikinci"), true, 2, 0, QStringLiteral("14.03.2024"),
       QStringLiteral("12,5")},
      {"second (nulls)", QStringLiteral("Mehmet"), QString(), false, 0, 1, QStringLiteral("  .  .    "), QString()},
  };
  for (const auto &R : Rows) {
    EXPECT_EQ(F->Edit->text(), R.Edit) << R.Row;
    EXPECT_EQ(F->Memo->Text(), R.Memo) << R.Row;
    EXPECT_EQ(F->Check->Checked(), R.Checked) << R.Row;
    EXPECT_EQ(F->Radio->ItemIndex(), R.Radio) << R.Row;
    EXPECT_EQ(F->Combo->ItemIndex(), R.Combo) << R.Row;
    EXPECT_EQ(F->Date->Text(), R.Date) << R.Row;
    EXPECT_EQ(F->Calc->text(), R.Calc) << R.Row;
    F->Table->Next();
  }
  // A closed dataset leaves every control empty.
  F->Table->Close();
  EXPECT_EQ(F->Edit->text(), QString());
  EXPECT_EQ(F->Memo->Text(), QString());
  EXPECT_EQ(F->Radio->ItemIndex(), -1);
  EXPECT_EQ(F->Combo->ItemIndex(), -1);
  EXPECT_EQ(F->Calc->text(), QString());
}

TEST_F(DBEdits, TypingStartsTheEditAndLeavingWritesTheField) {
  EXPECT_TRUE(F->Edit->isReadOnly());
  Enter(F->Edit);
  QTest::keyClick(F->Edit, Qt::Key_End);
  QTest::keyClicks(F->Edit, QStringLiteral(" Nur"));
  EXPECT_EQ(F->Table->State(), dsEdit);
  EXPECT_FALSE(F->Edit->isReadOnly());
  EXPECT_EQ(Field("ADI")->AsString(), QStringLiteral("Ayşe")); // not yet
  Leave();
  EXPECT_EQ(Field("ADI")->AsString(), QStringLiteral("Ayşe Nur"));

  Enter(F->Memo);
  F->Memo->moveCursor(QTextCursor::End);
  QTest::keyClick(F->Memo, Qt::Key_Return);
  TypeText(F->Memo, QStringLiteral("üçüncü"));
  Leave();
  EXPECT_EQ(Field("NOTLAR")->AsString(), QStringLiteral("ilk\r\nikinci\r\nüçüncü"));
  F->Table->Post();
  F->Table->Next();
  EXPECT_EQ(F->Edit->text(), QStringLiteral("Mehmet"));
  F->Table->First();
  EXPECT_EQ(F->Edit->text(), QStringLiteral("Ayşe Nur"));
  EXPECT_EQ(F->Memo->Lines().size(), 3);
}

// An edit made while its dataset is already being edited (a card opened on a record in
// edit, a page shown later) takes typing as the others do.
TEST_F(DBEdits, AnEditBoundWhileTheDatasetIsEditedTakesTyping) {
  F->Table->Edit();
  auto *E = new TDBEdit(F.get());
  E->SetParent(F.get());
  E->SetBounds(270, 8, 140, 23);
  E->SetDataSource(F->Source);
  E->setProperty("DataField", QStringLiteral("IL"));
  E->show();
  EXPECT_FALSE(E->isReadOnly());
  Enter(E);
  QTest::keyClick(E, Qt::Key_End);
  TypeText(E, QStringLiteral("lı"));
  Leave();
  EXPECT_EQ(Field("IL")->AsString(), QStringLiteral("Ankaralı"));
}

TEST_F(DBEdits, CheckBoxWritesItsValuesAndRadioGroupTheChosenValue) {
  Enter(F->Check);
  QTest::keyClick(F->Check, Qt::Key_Space);
  EXPECT_FALSE(F->Check->Checked());
  Click(F->Radio->Buttons(3));
  EXPECT_EQ(F->Radio->ItemIndex(), 3);
  F->Table->Post();
  EXPECT_EQ(Field("AKTIF")->AsString(), QStringLiteral("0"));
  EXPECT_EQ(Field("DURUM")->AsInteger(), 3);

  F->Table->Next(); // AKTIF "0", DURUM 0
  Click(F->Check);
  Click(F->Radio->Buttons(1));
  F->Table->Post();
  EXPECT_EQ(Field("AKTIF")->AsString(), QStringLiteral("1"));
  EXPECT_EQ(Field("DURUM")->AsInteger(), 1);
  F->Table->First();
  EXPECT_FALSE(F->Check->Checked());
  EXPECT_EQ(F->Radio->ItemIndex(), 3);
}

TEST_F(DBEdits, AReadOnlyFieldOrDatasetRefusesEveryChange) {
  struct {
    const char *Why;
    std::function<void()> Lock, Unlock;
  } Cases[] = {
      {"read-only field", [&] { for (TField *X : F->Table->Fields()) X->ReadOnly = true; },
       [&] { for (TField *X : F->Table->Fields()) X->ReadOnly = false; }},
      {"read-only dataset", [&] { F->Table->SetReadOnly(true); }, [&] { F->Table->SetReadOnly(false); }},
      {"read-only controls",
       [&] {
         F->Edit->SetReadOnly(true);
         F->Check->SetReadOnly(true);
         F->Radio->SetReadOnly(true);
         F->Combo->SetReadOnly(true);
         F->Date->SetReadOnly(true);
       },
       [&] {
         F->Edit->SetReadOnly(false);
         F->Check->SetReadOnly(false);
         F->Radio->SetReadOnly(false);
         F->Combo->SetReadOnly(false);
         F->Date->SetReadOnly(false);
       }},
  };
  QApplication::clipboard()->setText(QStringLiteral("yapıştır"));
  for (const auto &C : Cases) {
    C.Lock();
    Enter(F->Edit);
    QTest::keyClicks(F->Edit, QStringLiteral("xyz"));
    QTest::keyClick(F->Edit, Qt::Key_Backspace);
    F->Edit->PasteFromClipboard();
    EXPECT_EQ(F->Edit->text(), QStringLiteral("Ayşe")) << C.Why;
    Enter(F->Check);
    QTest::keyClick(F->Check, Qt::Key_Space);
    EXPECT_TRUE(F->Check->Checked()) << C.Why;
    Click(F->Radio->Buttons(0));
    EXPECT_EQ(F->Radio->ItemIndex(), 2) << C.Why;
    Enter(F->Combo);
    QTest::keyClick(F->Combo, Qt::Key_Down);
    EXPECT_EQ(F->Combo->ItemIndex(), 0) << C.Why;
    Enter(F->Date);
    QTest::keyClicks(F->Date, QStringLiteral("01"));
    EXPECT_EQ(F->Date->Text(), QStringLiteral("14.03.2024")) << C.Why;
    EXPECT_EQ(F->Table->State(), dsBrowse) << C.Why;
    Leave();
    C.Unlock();
  }
}

TEST_F(DBEdits, ComboBoxChoosesAndEscapeDropsTheChange) {
  Enter(F->Combo);
  QTest::keyClick(F->Combo, Qt::Key_Down);
  EXPECT_EQ(F->Combo->Text(), QStringLiteral("İzmir"));
  Leave();
  EXPECT_EQ(Field("IL")->AsString(), QStringLiteral("İzmir"));
  F->Table->Cancel();
  EXPECT_EQ(F->Combo->Text(), QStringLiteral("Ankara"));

  Enter(F->Edit);
  QTest::keyClicks(F->Edit, QStringLiteral("Zeynep"));
  QTest::keyClick(F->Edit, Qt::Key_Escape);
  EXPECT_EQ(F->Edit->text(), QStringLiteral("Ayşe"));
  Leave();
  EXPECT_EQ(Field("ADI")->AsString(), QStringLiteral("Ayşe"));
}

TEST_F(DBEdits, DateEditKeepsTheTimeOfDayAndABlankDateClearsTheField) {
  Enter(F->Date);
  QTest::keyClick(F->Date, Qt::Key_Home);
  QTest::keyClicks(F->Date, QStringLiteral("01042025"));
  EXPECT_EQ(F->Date->Text(), QStringLiteral("01.04.2025"));
  Leave();
  EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), Field("TARIH")->AsDateTime()),
            QStringLiteral("01.04.2025 08:15"));

  Enter(F->Date);
  F->Date->selectAll();
  QTest::keyClick(F->Date, Qt::Key_Delete);
  Leave();
  EXPECT_TRUE(Field("TARIH")->IsNull());
}

TEST_F(DBEdits, AnInvalidDateKeepsTheFocusWithTheTextSelectedAndTheErrorReported) {
  QStringList Errors;
  Application->OnException = [&](TObject *, const Exception &E) { Errors << E.Message; };
  Enter(F->Date);
  QTest::keyClick(F->Date, Qt::Key_Home);
  QTest::keyClicks(F->Date, QStringLiteral("31022024"));
  QTest::keyClick(F->Date, Qt::Key_Tab);
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors.at(0).contains(QStringLiteral("31.02.2024")));
  EXPECT_TRUE(F->Date->hasFocus());
  EXPECT_EQ(F->Date->selectedText(), QStringLiteral("31.02.2024"));
  // The caret still blinks there: typing goes on in the edit.
  QTest::keyClick(F->Date, Qt::Key_Home);
  QTest::keyClicks(F->Date, QStringLiteral("29"));
  QTest::keyClick(F->Date, Qt::Key_Tab);
  EXPECT_EQ(Errors.size(), 1);
  EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy"), Field("TARIH")->AsDateTime()), QStringLiteral("29.02.2024"));
}

TEST_F(DBEdits, CalculatorEditWritesNumbersAndNull) {
  F->Calc->SetZeroEmpty(false);
  F->Calc->SetDecimalPlacesAlwaysShown(true);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("12,50"));
  Enter(F->Calc);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("12,50"));
  F->Calc->selectAll();
  QTest::keyClicks(F->Calc, QStringLiteral("1234.5678")); // at most two decimals
  EXPECT_EQ(F->Calc->text(), QStringLiteral("1234,56"));
  Leave();
  EXPECT_DOUBLE_EQ(Field("TUTAR")->AsFloat(), 1234.56);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("1.234,56"));
  // Zero shows as zero; an emptied text writes null.
  Enter(F->Calc);
  F->Calc->selectAll();
  QTest::keyClick(F->Calc, Qt::Key_0);
  Leave();
  EXPECT_EQ(F->Calc->text(), QStringLiteral("0,00"));
  EXPECT_FALSE(Field("TUTAR")->IsNull());
  Enter(F->Calc);
  F->Calc->selectAll();
  QTest::keyClick(F->Calc, Qt::Key_Delete);
  Leave();
  EXPECT_TRUE(Field("TUTAR")->IsNull());
  EXPECT_EQ(F->Calc->text(), QString());
}

TEST_F(DBEdits, AFreedDataSourceLeavesTheControlsEmptyAndUnbound) {
  delete F->Source;
  F->Source = nullptr;
  EXPECT_EQ(F->Edit->DataSource(), nullptr);
  EXPECT_EQ(F->Edit->text(), QString());
  EXPECT_EQ(F->Radio->ItemIndex(), -1);
  EXPECT_TRUE(F->Edit->isReadOnly());
  F->Table->Next(); // nothing reaches the controls any more
  EXPECT_EQ(F->Edit->text(), QString());
}

TEST_F(DBEdits, TheCardRenders) {
  const QPixmap Shot = F->grab();
  EXPECT_FALSE(Testing::SaveScreenshot(Shot, QStringLiteral("db_edits_card.png")).isEmpty());
  EXPECT_EQ(Shot.size(), F->size());
}

} // namespace

TEST_F(DBEdits, ATextLongerThanItsColumnIsStoppedAtTheEdit) {
  // ADI holds 20 characters; the edit and a memo on the same column both stop there.
  F->Memo->SetDataField(QStringLiteral("ADI"));
  const QString Uzun = QStringLiteral("Sahil Yolu Caddesi 5 Bodrum");
  for (QWidget *W : std::initializer_list<QWidget *>{F->Edit, F->Memo}) {
    SCOPED_TRACE(W->metaObject()->className());
    Enter(W);
    QTest::keyClick(W, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(W, Uzun);
    EXPECT_EQ(W == F->Edit ? F->Edit->text() : F->Memo->Text(), Uzun.left(20));
    Leave();
    EXPECT_EQ(Field("ADI")->AsString(), Uzun.left(20));
    F->Table->Cancel();
  }
}
