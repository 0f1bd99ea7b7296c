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
#include "testing/QtPrinters.h"
#include "testing/Screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace UiTest;

namespace {

// A card over one table: rows 1 and 2, a control per field, and a plain edit to move to.
class TCardF : public TForm {
public:
  // Everything is created with the form as owner, which frees it. The table is open and on row 1
  // before the source and the controls are attached, so each control can show a value as soon as
  // its field is set.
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
    // Row 1 has a value in every field. Row 2 has an empty note and null for the date and the
    // amount, so moving between the two takes the controls from filled to blank and back.
    Table->AppendRecord({1, QStringLiteral("Ayşe"), QStringLiteral("ilk\r\nikinci"), QStringLiteral("1"), 2,
                         QStringLiteral("Ankara"), EncodeDateTime(2024, 3, 14, 8, 15, 0, 0), 12.5});
    Table->AppendRecord({2, QStringLiteral("Mehmet"), QString(), QStringLiteral("0"), 0, QStringLiteral("İzmir"),
                         QVariant(), QVariant()});
    Table->First();
    Source = new TDataSource(this);
    Source->SetDataSet(Table);
    int Top = 8;
    // Stacks the controls downwards with a gap of 4: the first stands at 8 and is 23 high, so the
    // next one starts at 8 + 23 + 4 = 35.
    auto Place = [&](TControl *C, const char *AField, int AHeight = 23) {
      C->SetParent(this);
      C->SetBounds(8, Top, 250, AHeight);
      Top += AHeight + 4;
      // The controls arrive here as plain TControl, so the field is set by name through the Qt
      // property. A widget without that property would be placed and left unbound.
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
    // These are the texts the field holds for the two states; they are set before binding so that
    // the "1" of the first row is recognised as checked.
    Check->SetValueChecked(QStringLiteral("1"));
    Check->SetValueUnchecked(QStringLiteral("0"));
    Check->SetCaption(QStringLiteral("Aktif"));
    Check->SetDataSource(Source);
    Place(Check, "AKTIF");
    Radio = new TDBRadioGroup(this);
    Radio->SetItemsList({QStringLiteral("Boş"), QStringLiteral("Dolu"), QStringLiteral("Kirli"), QStringLiteral("Arızalı")});
    // The values run parallel to the items: a DURUM of 2 selects the third item, index 2.
    Radio->SetValuesList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    Radio->SetDataSource(Source);
    Place(Radio, "DURUM", 110);
    Combo = new TDBComboBox(this);
    // The style set below allows only entries of the list, so every IL value in the table must be
    // among them to be shown.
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
    // This edit is bound to nothing. It is where the focus goes when a test leaves a data-aware
    // control.
    Other = new TEdit(this);
    Other->SetParent(this);
    Other->SetBounds(270, 8, 140, 23);
  }
  // The pointers do not own anything. A test that deletes one of these objects has to clear its
  // pointer as well.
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

// Every test gets a new form with its own table, so changes made in one do not reach the next.
class DBEdits : public testing::Test {
protected:
  void SetUp() override {
    F.reset(CreateForm<TCardF>(nullptr));
    F->Show();
    // Widgets get the keyboard focus only in the active window, so no test may start before the
    // form is active.
    ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow(); }));
  }
  // A handler installed by a test refers to that test's local variables and must not stay in place
  // after it.
  void TearDown() override { Application->OnException = nullptr; }
  // Focuses a control's widget as a click would.
  void Enter(QWidget *W) {
    // With the Tab reason a line edit selects all its text on entry. A test that wants to add to
    // the text has to press End first; one that just types replaces it.
    W->setFocus(Qt::TabFocusReason);
    // A failed ASSERT returns from this helper only; the calling test records the failure and goes
    // on.
    ASSERT_TRUE(WaitFor([&] { return W->hasFocus(); }));
  }
  void Leave() { F->Other->setFocus(Qt::TabFocusReason); }
  // A click on a check or radio button's box.
  static void Click(QWidget *AButton) { QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(6, AButton->height() / 2)); }
  // The value read through the result is that of the record current at the time of reading.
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
    // The values are shown in the Turkish form, with a decimal comma. A null date leaves the
    // blanks and points of the mask, a null amount leaves no text at all.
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
    // The first pass moves to row 2 for the second one. After that there is no further row, and
    // the table is closed next anyway.
    F->Table->Next();
  }
  // A closed dataset leaves every control empty.
  F->Table->Close();
  EXPECT_EQ(F->Edit->text(), QString());
  EXPECT_EQ(F->Memo->Text(), QString());
  // -1 means that no item is chosen. Index 0 would be wrong here, as it stands for a real value of
  // the field.
  EXPECT_EQ(F->Radio->ItemIndex(), -1);
  EXPECT_EQ(F->Combo->ItemIndex(), -1);
  EXPECT_EQ(F->Calc->text(), QString());
}

TEST_F(DBEdits, TypingStartsTheEditAndLeavingWritesTheField) {
  // In browse state the edit is read-only as a widget, and yet the first key typed must put the
  // dataset into edit and make the edit writable.
  EXPECT_TRUE(F->Edit->isReadOnly());
  Enter(F->Edit);
  // Entering selected the whole text; End drops that selection, so the typing is added to the name
  // instead of replacing it.
  QTest::keyClick(F->Edit, Qt::Key_End);
  QTest::keyClicks(F->Edit, QStringLiteral(" Nur"));
  EXPECT_EQ(F->Table->State(), dsEdit);
  EXPECT_FALSE(F->Edit->isReadOnly());
  EXPECT_EQ(Field("ADI")->AsString(), QStringLiteral("Ayşe")); // not yet
  Leave();
  EXPECT_EQ(Field("ADI")->AsString(), QStringLiteral("Ayşe Nur"));

  Enter(F->Memo);
  // The caret goes to the end, so that Return opens a third line after the two the field already
  // holds.
  F->Memo->moveCursor(QTextCursor::End);
  QTest::keyClick(F->Memo, Qt::Key_Return);
  TypeText(F->Memo, QStringLiteral("üçüncü"));
  Leave();
  // The line typed with Return must reach the field with the same CR LF ending as the lines that
  // were there.
  EXPECT_EQ(Field("NOTLAR")->AsString(), QStringLiteral("ilk\r\nikinci\r\nüçüncü"));
  // Leaving a control only writes its field. Post saves the record, and the move to row 2 and back
  // shows that both texts were kept with row 1.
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
  // The edit state has to begin before the control exists. No state change comes after the
  // binding, so the control must take its state from the dataset at the moment it is bound.
  F->Table->Edit();
  auto *E = new TDBEdit(F.get());
  E->SetParent(F.get());
  // It lies over the plain edit, which does no harm because Leave focuses that one without a mouse
  // click.
  E->SetBounds(270, 8, 140, 23);
  E->SetDataSource(F->Source);
  E->setProperty("DataField", QStringLiteral("IL"));
  E->show();
  EXPECT_FALSE(E->isReadOnly());
  Enter(E);
  // End drops the selection made on entry, so "Ankara" plus the typed letters gives "Ankaralı".
  QTest::keyClick(E, Qt::Key_End);
  TypeText(E, QStringLiteral("lı"));
  Leave();
  EXPECT_EQ(Field("IL")->AsString(), QStringLiteral("Ankaralı"));
}

TEST_F(DBEdits, CheckBoxWritesItsValuesAndRadioGroupTheChosenValue) {
  Enter(F->Check);
  // Row 1 holds "1", so Space clears the box, and the value for unchecked, "0", is what has to be
  // stored.
  QTest::keyClick(F->Check, Qt::Key_Space);
  EXPECT_FALSE(F->Check->Checked());
  Click(F->Radio->Buttons(3));
  EXPECT_EQ(F->Radio->ItemIndex(), 3);
  // The record is posted without calling Leave, so the choice must get into the field although the
  // focus has not been moved away.
  F->Table->Post();
  EXPECT_EQ(Field("AKTIF")->AsString(), QStringLiteral("0"));
  EXPECT_EQ(Field("DURUM")->AsInteger(), 3);

  F->Table->Next(); // AKTIF "0", DURUM 0
  Click(F->Check);
  Click(F->Radio->Buttons(1));
  F->Table->Post();
  EXPECT_EQ(Field("AKTIF")->AsString(), QStringLiteral("1"));
  EXPECT_EQ(Field("DURUM")->AsInteger(), 1);
  // Going back to row 1 must show what was saved there, not the values just chosen for row 2.
  F->Table->First();
  EXPECT_FALSE(F->Check->Checked());
  EXPECT_EQ(F->Radio->ItemIndex(), 3);
}

TEST_F(DBEdits, AReadOnlyFieldOrDatasetRefusesEveryChange) {
  // The lock is applied at three levels, field, dataset and control. The same keys, paste and
  // clicks are tried against each, and every one must leave the shown value and the dataset's
  // state as they were.
  struct {
    const char *Why;
    std::function<void()> Lock, Unlock;
  } Cases[] = {
      {"read-only field", [&] { for (TField *X : F->Table->Fields()) X->ReadOnly = true; },
       [&] { for (TField *X : F->Table->Fields()) X->ReadOnly = false; }},
      {"read-only dataset", [&] { F->Table->SetReadOnly(true); }, [&] { F->Table->SetReadOnly(false); }},
      {"read-only controls",
       [&] {
         // Only the controls that get input in the loop below are locked here; the memo and the
         // calculator edit are not touched by it.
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
  // The clipboard is filled once and serves the paste in all three cases.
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
    // On a closed list Down would choose the next entry, index 1, if the change were allowed.
    QTest::keyClick(F->Combo, Qt::Key_Down);
    EXPECT_EQ(F->Combo->ItemIndex(), 0) << C.Why;
    Enter(F->Date);
    QTest::keyClicks(F->Date, QStringLiteral("01"));
    EXPECT_EQ(F->Date->Text(), QStringLiteral("14.03.2024")) << C.Why;
    // It is not enough that the texts stay the same: none of the refused attempts may have put the
    // dataset into edit.
    EXPECT_EQ(F->Table->State(), dsBrowse) << C.Why;
    Leave();
    // Each lock is lifted before the next one is set, so that a case tests its own lock alone.
    C.Unlock();
  }
}

// The list of a combo box is only looked at: opened and closed again, or left on the value the
// field holds, it starts no edit of the record; another entry chosen from it does.
TEST_F(DBEdits, AComboBoxListLookedAtChangesNothing) {
  // Opens the list with Alt+Down, lets AKapat close it and then leaves the combo box. Leaving is
  // part of the test, since that is when a control writes its field.
  const auto Liste = [this](const std::function<void(QAbstractItemView *)> &AKapat) {
    Enter(F->Combo);
    QTest::keyClick(F->Combo, Qt::Key_Down, Qt::AltModifier);
    // While the list is open the keys belong to its view and not to the combo box, so AKapat is
    // given the view.
    QAbstractItemView *L = F->Combo->view();
    ASSERT_TRUE(WaitFor([L] { return L->isVisible(); }));
    AKapat(L);
    // The list must be gone before the focus moves on, so the test waits for it instead of
    // assuming that the key closed it at once.
    ASSERT_TRUE(WaitFor([L] { return !L->isVisible(); }));
    Leave();
  };
  Liste([](QAbstractItemView *L) { QTest::keyClick(L, Qt::Key_Escape); });
  EXPECT_EQ(F->Table->State(), dsBrowse);
  // Return confirms the entry that is already current, "Ankara", which the field holds, so nothing
  // has changed.
  Liste([](QAbstractItemView *L) { QTest::keyClick(L, Qt::Key_Return); });
  EXPECT_EQ(F->Table->State(), dsBrowse);
  EXPECT_EQ(F->Combo->Text(), QStringLiteral("Ankara"));
  // Down goes from "Ankara" to "İzmir" inside the list, and Return chooses it: the one case of the
  // three that must start an edit.
  Liste([](QAbstractItemView *L) {
    QTest::keyClick(L, Qt::Key_Down);
    QTest::keyClick(L, Qt::Key_Return);
  });
  EXPECT_EQ(F->Table->State(), dsEdit);
  EXPECT_EQ(Field("IL")->AsString(), QStringLiteral("İzmir"));
  F->Table->Cancel();
}

TEST_F(DBEdits, ComboBoxChoosesAndEscapeDropsTheChange) {
  Enter(F->Combo);
  // With the list closed, Down chooses the next entry at once, "İzmir" after "Ankara".
  QTest::keyClick(F->Combo, Qt::Key_Down);
  EXPECT_EQ(F->Combo->Text(), QStringLiteral("İzmir"));
  Leave();
  EXPECT_EQ(Field("IL")->AsString(), QStringLiteral("İzmir"));
  // Leaving wrote the field but nothing was posted, so cancelling takes back the value and the
  // combo box must follow.
  F->Table->Cancel();
  EXPECT_EQ(F->Combo->Text(), QStringLiteral("Ankara"));

  Enter(F->Edit);
  QTest::keyClicks(F->Edit, QStringLiteral("Zeynep"));
  // The typed name had replaced the selected text. Escape brings back what the field holds, and
  // leaving afterwards must not write the dropped text.
  QTest::keyClick(F->Edit, Qt::Key_Escape);
  EXPECT_EQ(F->Edit->text(), QStringLiteral("Ayşe"));
  Leave();
  EXPECT_EQ(Field("ADI")->AsString(), QStringLiteral("Ayşe"));
}

TEST_F(DBEdits, DateEditKeepsTheTimeOfDayAndABlankDateClearsTheField) {
  Enter(F->Date);
  // From the first place of the mask the eight digits fill day, month and year; the points are
  // passed over, so they need not be typed.
  QTest::keyClick(F->Date, Qt::Key_Home);
  QTest::keyClicks(F->Date, QStringLiteral("01042025"));
  EXPECT_EQ(F->Date->Text(), QStringLiteral("01.04.2025"));
  Leave();
  // The edit shows no time, yet the stored value has one. The new date must be joined with the
  // 08:15 already in the field rather than written as midnight.
  EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), Field("TARIH")->AsDateTime()),
            QStringLiteral("01.04.2025 08:15"));

  Enter(F->Date);
  F->Date->selectAll();
  // Deleting the selected text leaves the blank mask, which has to be stored as null and not
  // refused as a bad date.
  QTest::keyClick(F->Date, Qt::Key_Delete);
  Leave();
  EXPECT_TRUE(Field("TARIH")->IsNull());
}

TEST_F(DBEdits, AnInvalidDateKeepsTheFocusWithTheTextSelectedAndTheErrorReported) {
  QStringList Errors;
  // The handler collects the messages in place of the usual error display, so the test can count
  // and read them.
  Application->OnException = [&](TObject *, const Exception &E) { Errors << E.Message; };
  Enter(F->Date);
  QTest::keyClick(F->Date, Qt::Key_Home);
  // The mask accepts any digits, so 31 February can be typed; the date is checked only when the
  // edit is left.
  QTest::keyClicks(F->Date, QStringLiteral("31022024"));
  QTest::keyClick(F->Date, Qt::Key_Tab);
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors.at(0).contains(QStringLiteral("31.02.2024")));
  EXPECT_TRUE(F->Date->hasFocus());
  // The whole text has to be selected, so that a new value can be typed straight over the refused
  // one.
  EXPECT_EQ(F->Date->selectedText(), QStringLiteral("31.02.2024"));
  // The caret still blinks there: typing goes on in the edit.
  QTest::keyClick(F->Date, Qt::Key_Home);
  // Only the day is overwritten: 31.02.2024 becomes 29.02.2024, which exists because 2024 is a
  // leap year.
  QTest::keyClicks(F->Date, QStringLiteral("29"));
  QTest::keyClick(F->Date, Qt::Key_Tab);
  // Still the one message from the first attempt: the corrected date is accepted without another.
  EXPECT_EQ(Errors.size(), 1);
  EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy"), Field("TARIH")->AsDateTime()), QStringLiteral("29.02.2024"));
}

TEST_F(DBEdits, CalculatorEditWritesNumbersAndNull) {
  // Zero and null must look different in this test, so a zero may not be shown as an empty text.
  F->Calc->SetZeroEmpty(false);
  F->Calc->SetDecimalPlacesAlwaysShown(true);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("12,50"));
  Enter(F->Calc);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("12,50"));
  F->Calc->selectAll();
  // The point typed here is taken as the decimal comma. After "1234,56" the two further digits are
  // dropped, not rounded in.
  QTest::keyClicks(F->Calc, QStringLiteral("1234.5678")); // at most two decimals
  EXPECT_EQ(F->Calc->text(), QStringLiteral("1234,56"));
  Leave();
  EXPECT_DOUBLE_EQ(Field("TUTAR")->AsFloat(), 1234.56);
  // The digit groups appear only once the edit is left; while typing, the text had none.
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
  // The source goes away before the controls bound to it. They must let go of it by themselves, or
  // the calls below would use a freed object.
  delete F->Source;
  // The form's pointer is not cleared by the deletion and would otherwise point to freed memory.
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
  // A pixmap's size is counted in device pixels, so it equals the form's size only at a screen
  // scale of 1.
  EXPECT_EQ(Shot.size(), F->size());
}

} // namespace

// The test stands outside the unnamed namespace that holds its fixture; the fixture can still be
// used because both are in the same source file.
TEST_F(DBEdits, ATextLongerThanItsColumnIsStoppedAtTheEdit) {
  // ADI holds 20 characters; the edit and a memo on the same column both stop there.
  F->Memo->SetDataField(QStringLiteral("ADI"));
  // The text has 27 characters, and its first 20 are "Sahil Yolu Caddesi 5".
  const QString Uzun = QStringLiteral("Sahil Yolu Caddesi 5 Bodrum");
  for (QWidget *W : std::initializer_list<QWidget *>{F->Edit, F->Memo}) {
    SCOPED_TRACE(W->metaObject()->className());
    Enter(W);
    // The old text is selected first, so all 20 places are free for the typed one.
    QTest::keyClick(W, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(W, Uzun);
    EXPECT_EQ(W == F->Edit ? F->Edit->text() : F->Memo->Text(), Uzun.left(20));
    Leave();
    EXPECT_EQ(Field("ADI")->AsString(), Uzun.left(20));
    // The cancel brings back the stored name, so the memo starts from the same record as the edit
    // did.
    F->Table->Cancel();
  }
}

namespace {

// A card of a saved movement as the record cards lay it out: each edit beside its caption,
// the amount with the program's amount formats, the date typed through the date mask of a
// plain edit, a combo that takes typing, a date edit and a calculator edit.
class TMovementF : public TForm {
public:
  // The amount and the date are each bound to two controls of different kinds, so the same field
  // can be typed into through a plain edit or through its special one.
  explicit TMovementF(TComponent *AOwner) : TForm(AOwner) {
    resize(420, 250);
    Table = new TADMemTable(this);
    Table->FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table->FieldDefs().Add(QStringLiteral("TARIH"), ftDate);
    Table->FieldDefs().Add(QStringLiteral("IL"), ftWideString, 20);
    Table->CreateDataSet();
    Table->AppendRecord({250.0, EncodeDate(2024, 3, 14), QStringLiteral("Ankara")});
    TField *Tutar = Table->FieldByName(QStringLiteral("TUTAR"));
    // The two formats make the amount change its look: 2500 is shown as "2.500,00", but its text
    // for editing is "2500,00", without groups.
    Tutar->DisplayFormat = QStringLiteral("#,##0.00;-#,##0.00");
    Tutar->EditFormat = QStringLiteral("0.00;-0.00");
    Source = new TDataSource(this);
    Source->SetDataSet(Table);
    int Top = 8;
    // Puts a caption and its control on one line and binds the control. The parameter is generic
    // because the binding calls belong to the separate control classes, and the control is
    // returned with its own type so that it can be stored directly.
    auto Line = [&](const QString &ACaption, auto *AControl, const char *AField) {
      auto *L = new TLabel(this);
      L->SetParent(this);
      L->SetCaption(ACaption);
      L->SetAutoSize(false);
      // The caption shares the top and height of its control. The error messages tested below name
      // a field by the caption its edit stands under or beside, so this placing matters.
      L->SetBounds(8, Top, 90, 23);
      AControl->SetParent(this);
      AControl->SetBounds(100, Top, 200, 23);
      AControl->SetDataSource(Source);
      AControl->SetDataField(QString::fromLatin1(AField));
      Top += 30;
      return AControl;
    };
    Amount = Line(QStringLiteral("Tutar"), new TDBEdit(this), "TUTAR");
    DateText = Line(QStringLiteral("İşlem Tarihi"), new TDBEdit(this), "TARIH");
    Combo = new TDBComboBox(this);
    // This style gives the combo box a line edit of its own, which the tests reach through
    // lineEdit().
    Combo->SetStyle(csDropDown);
    Combo->Items().Add(QStringLiteral("Ankara"));
    Combo->Items().Add(QStringLiteral("Bursa"));
    Line(QStringLiteral("İl"), Combo, "IL");
    Date = Line(QStringLiteral("Vade"), new TDBDateEdit(this), "TARIH");
    Calc = Line(QStringLiteral("Hesap"), new TDBCalcEdit(this), "TUTAR");
    Calc->SetDecimalPlacesAlwaysShown(true);
    Other = new TEdit(this);
    Other->SetParent(this);
    Other->SetBounds(8, Top, 100, 23);
  }
  TADMemTable *Table;
  TDataSource *Source;
  TDBEdit *Amount, *DateText;
  TDBComboBox *Combo;
  TDBDateEdit *Date;
  TDBCalcEdit *Calc;
  TEdit *Other;
};

class TypingOver : public testing::Test {
protected:
  void SetUp() override {
    F.reset(CreateForm<TMovementF>(nullptr));
    F->Show();
    ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow(); }));
    // Errors are gathered in the fixture, so that a test can also assert that none occurred.
    Application->OnException = [this](TObject *, const Exception &E) { Errors << E.Message; };
  }
  void TearDown() override { Application->OnException = nullptr; }

public:
  void Enter(QWidget *W) {
    // The focus first goes elsewhere, so that W is entered anew even if it already had the focus.
    // These helpers are public because the tests' lambdas call them through a TypingOver pointer,
    // which protected access would not allow.
    F->Other->setFocus(Qt::TabFocusReason);
    W->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return W->hasFocus(); }));
  }
  void Leave() {
    F->Other->setFocus(Qt::TabFocusReason);
    Testing::Settle();
  }
  // The saved record holds the amount (and the others their first values).
  void Saved(double ATutar) {
    // Writes through the field, not through a control, and posts, so the next step starts with a
    // saved record in browse state.
    F->Table->Edit();
    F->Table->FieldByName(QStringLiteral("TUTAR"))->SetAsFloat(ATutar);
    F->Table->Post();
  }
  // A drag from the first character to the end, as the user selects with the mouse.
  static void SelectWithTheMouse(QLineEdit *E) {
    // The drag runs at half height and stays 3 pixels inside both edges, so that press and release
    // land within the edit.
    const int Y = E->height() / 2;
    QTest::mousePress(E, Qt::LeftButton, {}, QPoint(3, Y));
    QTest::mouseMove(E, QPoint(E->width() - 3, Y));
    QTest::mouseRelease(E, Qt::LeftButton, {}, QPoint(E->width() - 3, Y));
  }
  TField *Field(const char *AName) { return F->Table->FieldByName(QString::fromLatin1(AName)); }
  std::unique_ptr<TMovementF> F;
  QStringList Errors;
};

TEST_F(TypingOver, TheSelectionOfEveryControlIsReplacedByWhatIsTyped) {
  using TSelect = std::function<void(TypingOver *, QLineEdit *)>;
  // Entering is all that is needed here, as it selects the whole text.
  const TSelect Tab = [](TypingOver *T, QLineEdit *E) { T->Enter(E); };
  const TSelect ShiftHome = [](TypingOver *T, QLineEdit *E) {
    T->Enter(E);
    QTest::keyClick(E, Qt::Key_End);
    QTest::keyClick(E, Qt::Key_Home, Qt::ShiftModifier);
  };
  const TSelect Mouse = [](TypingOver *T, QLineEdit *E) {
    T->Enter(E);
    SelectWithTheMouse(E);
  };
  // "500" of "2.500,00": the selection moves with its digits into the edit text "2500,00".
  const TSelect Middle = [](TypingOver *T, QLineEdit *E) {
    T->Enter(E);
    QTest::keyClick(E, Qt::Key_Home);
    // In "2.500,00" two steps right lead behind the point, and three with Shift select places 2 to
    // 5. In "2500,00" these are places 1 to 4, so typing "7" leaves "27,00".
    QTest::keyClick(E, Qt::Key_Right);
    QTest::keyClick(E, Qt::Key_Right);
    for (int I = 0; I < 3; ++I)
      QTest::keyClick(E, Qt::Key_Right, Qt::ShiftModifier);
  };
  // Saved is the amount stored before the case, Stored the field's value after typing, and Shown
  // the text once the edit is left, with groups and decimals where the format has them.
  const struct {
    const char *What;
    double Saved;
    std::function<QLineEdit *(TMovementF *)> Control;
    TSelect Select;
    const char *Typed;
    const char *Field;
    QVariant Stored;
    QString Shown;
  } Cases[] = {
      {"amount selected with the mouse", 250, [](TMovementF *M) { return M->Amount; }, Mouse, "300", "TUTAR", 300.0,
       QStringLiteral("300,00")},
      {"amount selected with Shift+Home", 250, [](TMovementF *M) { return M->Amount; }, ShiftHome, "300", "TUTAR",
       300.0, QStringLiteral("300,00")},
      {"amount entered by Tab", 2500, [](TMovementF *M) { return M->Amount; }, Tab, "3000", "TUTAR", 3000.0,
       QStringLiteral("3.000,00")},
      {"part of an amount", 2500, [](TMovementF *M) { return M->Amount; }, Middle, "7", "TUTAR", 27.0,
       QStringLiteral("27,00")},
      {"date through the mask of a plain edit", 250, [](TMovementF *M) { return M->DateText; }, ShiftHome,
       "24012027", "TARIH", QDate(2027, 1, 24), QStringLiteral("24.01.2027")},
      {"combo that takes typing", 250, [](TMovementF *M) { return M->Combo->lineEdit(); }, Mouse, "Bursa", "IL",
       QStringLiteral("Bursa"), QStringLiteral("Bursa")},
      {"date edit", 250, [](TMovementF *M) { return M->Date; }, Mouse, "24012027", "TARIH", QDate(2027, 1, 24),
       QStringLiteral("24.01.2027")},
      {"calculator edit", 250, [](TMovementF *M) { return M->Calc; }, ShiftHome, "300", "TUTAR", 300.0,
       QStringLiteral("300,00")},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.What);
    Saved(C.Saved);
    ASSERT_EQ(F->Table->State(), dsBrowse);
    QLineEdit *E = C.Control(F.get());
    C.Select(this, E);
    // Without a selection the typed text would be added to the old one, and the case would not
    // test replacing.
    EXPECT_EQ(E->selectedText().isEmpty(), false);
    QTest::keyClicks(E, QString::fromLatin1(C.Typed));
    Leave();
    // Both sides are compared as text, so a number need not come back in the same variant type.
    EXPECT_EQ(Field(C.Field)->AsVariant().toString(), C.Stored.toString());
    EXPECT_EQ(E->text(), C.Shown);
    // What is a plain character pointer; the string_view makes this compare the characters and not
    // the addresses.
    if (std::string_view(C.What) == "part of an amount") {
      EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("db_edits_typed_over.png")).isEmpty());
    }
    F->Table->Post();
    EXPECT_EQ(Field(C.Field)->AsVariant().toString(), C.Stored.toString());
    // The date and the city are put back for the next case. The amount needs no reset here, since
    // Saved sets it at the start of each case.
    F->Table->Edit();
    F->Table->FieldByName(QStringLiteral("TARIH"))->SetAsDateTime(EncodeDate(2024, 3, 14));
    F->Table->FieldByName(QStringLiteral("IL"))->SetAsString(QStringLiteral("Ankara"));
    F->Table->Post();
  }
  EXPECT_EQ(Errors, QStringList());
}

// What the amount edit shows is what the field holds: it takes no more decimals than its
// formats show, typed or pasted.
TEST_F(TypingOver, AnAmountTakesNoMoreDecimalsThanItShows) {
  Saved(2500);
  Enter(F->Amount);
  QTest::keyClick(F->Amount, Qt::Key_End);
  // The text for editing, "2500,00", already has its two decimals, so the digit typed at its end
  // is refused.
  QTest::keyClicks(F->Amount, QStringLiteral("3"));
  EXPECT_EQ(F->Amount->text(), QStringLiteral("2500,00"));
  F->Amount->selectAll();
  // The keys are taken one by one: "12,34" goes in, and the last digit would be a third decimal.
  QTest::keyClicks(F->Amount, QStringLiteral("12,345"));
  EXPECT_EQ(F->Amount->text(), QStringLiteral("12,34"));
  F->Amount->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("1,999"));
  // A paste is judged as a whole. "1,999" has three decimals and is refused entirely, not cut to
  // "1,99", and the selected text stays.
  QTest::keyClick(F->Amount, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(F->Amount->text(), QStringLiteral("12,34"));
  Leave();
  EXPECT_DOUBLE_EQ(Field("TUTAR")->AsFloat(), 12.34);
  EXPECT_EQ(F->Amount->text(), QStringLiteral("12,34"));
  // The calculator edit (two decimals) refuses the paste (Shift+Insert) as well, and takes
  // one within them.
  Enter(F->Calc);
  F->Calc->selectAll();
  QTest::keyClick(F->Calc, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("12,34"));
  // One decimal and a whole group of three digits: this text is accepted and stays as pasted until
  // the edit is left, when the second decimal is added.
  QApplication::clipboard()->setText(QStringLiteral("1.250,5"));
  QTest::keyClick(F->Calc, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("1.250,5"));
  Leave();
  EXPECT_DOUBLE_EQ(Field("TUTAR")->AsFloat(), 1250.5);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("1.250,50"));
}

// A text the field cannot read is told in Turkish with the caption the edit stands under
// (or the field's own display label), the edit keeps the focus with its text selected, and
// the value typed right afterwards goes in.
TEST_F(TypingOver, ABadValueIsToldWithTheFieldsCaptionAndTheTextSelected) {
  const struct {
    const char *What;
    std::function<QLineEdit *(TMovementF *)> Control;
    std::function<void(QLineEdit *)> Type;
    QString DisplayLabel;
    QString Message;
    const char *Good;
  } Cases[] = {
      {"letters pasted after an amount", [](TMovementF *M) { return M->Amount; },
       [](QLineEdit *E) {
         QApplication::clipboard()->setText(QStringLiteral("1500Kredi kartı ödemesi"));
         QTest::keyClick(E, Qt::Key_V, Qt::ControlModifier);
       },
       QString(), QStringLiteral("Tutar alanına yazılan '1500Kredi kartı ödemesi' geçerli bir sayı değil."), "1500"},
      {"no such day in a masked date", [](TMovementF *M) { return M->DateText; },
       [](QLineEdit *E) { QTest::keyClicks(E, QStringLiteral("31022024")); }, QString(),
       QStringLiteral("İşlem Tarihi alanına yazılan '31.02.2024' geçerli bir tarih değil."), "29022024"},
      {"a field with a label of its own", [](TMovementF *M) { return M->Date; },
       [](QLineEdit *E) { QTest::keyClicks(E, QStringLiteral("32012024")); }, QStringLiteral("Vade Tarihi"),
       QStringLiteral("Vade Tarihi alanına yazılan '32.01.2024' geçerli bir tarih değil."), "29022024"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.What);
    Errors.clear();
    QLineEdit *E = C.Control(F.get());
    // The label is set on all fields in every case, so that none is left over from the case
    // before. In the last case it takes the place of the caption "Vade" in the message.
    for (TField *X : F->Table->Fields())
      X->SetDisplayLabel(C.DisplayLabel);
    Enter(E);
    E->selectAll();
    C.Type(E);
    // Leave is not used here, because the focus is expected to come back to the edit and the test
    // waits for exactly that.
    F->Other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return E->hasFocus(); }));
    EXPECT_EQ(Errors, QStringList{C.Message});
    EXPECT_EQ(E->selectedText(), E->text());
    if (std::string_view(C.What) == "letters pasted after an amount") {
      EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("db_edits_bad_value.png")).isEmpty());
    }
    // No selecting is needed: the refused text is still selected, so the good value replaces it.
    QTest::keyClicks(E, QString::fromLatin1(C.Good));
    Leave();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_FALSE(E->hasFocus());
    // The value just written is dropped, so the next case starts from the stored record.
    F->Table->Cancel();
  }
}

// An amount shown with its digit groups ("20.330,50") and changed inside a group keeps no
// broken group: leaving it is refused with the field named by its caption, the edit keeps
// the focus with its text selected, and the value typed over it goes in. A pasted number
// with broken groups is refused the same way, one with whole groups taken.
TEST_F(TypingOver, ANumberWhoseDigitGroupsAreBrokenIsRefused) {
  // The groups stay in the text while it is edited; otherwise there would be no group to break.
  F->Calc->SetFormatOnEditing(true);
  Saved(20330.5);
  Enter(F->Calc);
  ASSERT_EQ(F->Calc->text(), QStringLiteral("20.330,50"));
  // "330" selected, as a double-click selects it, and typed over.
  QTest::keyClick(F->Calc, Qt::Key_Home);
  // Three steps lead behind "20." and the next three, with Shift, cover the group "330".
  for (int I = 0; I < 3; ++I)
    QTest::keyClick(F->Calc, Qt::Key_Right);
  for (int I = 0; I < 3; ++I)
    QTest::keyClick(F->Calc, Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_EQ(F->Calc->selectedText(), QStringLiteral("330"));
  QTest::keyClicks(F->Calc, QStringLiteral("10000"));
  EXPECT_EQ(F->Calc->text(), QStringLiteral("20.10000,50"));
  F->Other->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(WaitFor([&] { return F->Calc->hasFocus(); }));
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Hesap alanına yazılan '20.10000,50' geçerli bir sayı değil.")});
  EXPECT_EQ(F->Calc->selectedText(), F->Calc->text());
  // The refused text must not have changed the field.
  EXPECT_DOUBLE_EQ(Field("TUTAR")->AsFloat(), 20330.5);
  QTest::keyClicks(F->Calc, QStringLiteral("2010000,5"));
  Leave();
  EXPECT_DOUBLE_EQ(Field("TUTAR")->AsFloat(), 2010000.5);
  EXPECT_EQ(F->Calc->text(), QStringLiteral("2.010.000,50"));

  // The refused texts break the groups in three ways: "1.2,5" has one digit after the point,
  // "1.2345" has four, and "1.250,5.0" has a point after the decimal comma.
  const struct {
    const char *Pasted;
    double Stored; // 0: refused
  } Cases[] = {{"12.345.678", 12345678}, {"1.250,5", 1250.5}, {"-1.250", -1250},
               {"1.2,5", 0},             {"1.2345", 0},       {"1.250,5.0", 0}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Pasted);
    Errors.clear();
    // None of the pasted texts gives 7, so a matching value below can only come from the paste.
    // The call also posts the edit that an accepted paste left open.
    Saved(7);
    Enter(F->Calc);
    F->Calc->selectAll();
    QApplication::clipboard()->setText(QString::fromLatin1(C.Pasted));
    QTest::keyClick(F->Calc, Qt::Key_V, Qt::ControlModifier);
    // A broken group is not refused at the paste, as a surplus decimal is; the text goes in and is
    // judged on leaving.
    EXPECT_EQ(F->Calc->text(), QString::fromLatin1(C.Pasted));
    F->Other->setFocus(Qt::TabFocusReason);
    Testing::Settle();
    if (C.Stored == 0) {
      EXPECT_TRUE(F->Calc->hasFocus());
      EXPECT_EQ(Errors.size(), 1);
      // Cancelling comes before leaving: it puts the field's own value back into the edit, which
      // can then be left without a second error.
      F->Table->Cancel();
      Leave();
    } else {
      EXPECT_EQ(Errors, QStringList());
      EXPECT_DOUBLE_EQ(Field("TUTAR")->AsFloat(), C.Stored);
    }
  }
}

// The same for an amount edit bound to no field: the message names it by its caption.
TEST(CalcEditGroups, AnAmountEditNamesItselfByItsCaption) {
  std::unique_ptr<TForm> F(CreateForm<TForm>(nullptr));
  F->resize(300, 100);
  auto *L = new TLabel(F.get());
  L->SetParent(F.get());
  L->SetCaption(QStringLiteral("Ödeme Tutarı"));
  L->SetBounds(8, 10, 100, 22);
  auto *E = new TCalcEdit(F.get());
  E->SetParent(F.get());
  E->SetBounds(110, 10, 140, 22);
  E->SetFormatOnEditing(true);
  E->SetDecimalPlacesAlwaysShown(true);
  // With groups kept and two decimals always shown, the text is "20.330,50".
  E->SetValue(20330.5);
  auto *Other = new TEdit(F.get());
  Other->SetParent(F.get());
  Other->SetBounds(110, 50, 140, 22);
  QStringList Errors;
  Application->OnException = [&](TObject *, const Exception &X) { Errors << X.Message; };
  F->Show();
  ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow(); }));
  E->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(WaitFor([&] { return E->hasFocus(); }));
  // Three characters from place 3 on are the group "330".
  E->setSelection(3, 3);
  QTest::keyClicks(E, QStringLiteral("10000"));
  Other->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(WaitFor([&] { return E->hasFocus(); }));
  // The handler refers to the local Errors list and there is no fixture to remove it, so it is
  // taken off before the test ends.
  Application->OnException = nullptr;
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Ödeme Tutarı alanına yazılan '20.10000,50' geçerli bir sayı değil.")});
  EXPECT_EQ(E->selectedText(), QStringLiteral("20.10000,50"));
}

TEST(ShowControlText, APlaceFollowsItsLettersAndDigitsIntoTheNewText) {
  // A place is carried over by counting the letters and digits before it, not the separators.
  // Place 6 of "1.234.567" has four digits before it and becomes place 4 of "1234567"; place 4 of
  // "250,00" has three and becomes the end of "250".
  const struct {
    QString Old;
    int Pos;
    QString New;
    bool End;
    int Mapped;
  } Cases[] = {
      {QStringLiteral("2.500,00"), 2, QStringLiteral("2500,00"), false, 1},
      {QStringLiteral("2.500,00"), 5, QStringLiteral("2500,00"), true, 4},
      {QStringLiteral("2.500,00"), 8, QStringLiteral("2500,00"), true, 7},  // the end stays the end
      {QStringLiteral("2.500,00"), 0, QStringLiteral("2500,00"), false, 0}, // and the start the start
      {QStringLiteral("250,00"), 4, QStringLiteral("250"), false, 3},       // decimals the new text lacks
      {QStringLiteral("1.234.567"), 6, QStringLiteral("1234567"), false, 4},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(MapTextPosition(C.Old, C.Pos, C.New, C.End), C.Mapped) << C.Old.toStdString() << " " << C.Pos;
}

} // namespace
