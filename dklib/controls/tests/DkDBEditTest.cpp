// The data-aware edits on a dataset, driven by keys and clicks: the button edit's text,
// button and translated hint, the time edit that keeps the date of its field, the choice
// edit that writes every choice at once, the combo box with values behind its items and
// its red out-of-list value, and the value combo.
#include "dklib/controls/DkDBEditU.h"

#include "dklib/core/general/FileSearchU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include "dklib/controls/tests/EditTestUtil.h"
#include "testing/EventLoop.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Testing::Settle;
using EditTest::SaveShot;
using Testing::WaitFor;

namespace {


// A card form on a table of two records (ADI, ZAMAN, KOD) with a plain edit to leave for.
class CardForm : public testing::Test {
protected:
  void SetUp() override {
    Table = std::make_unique<TADMemTable>();
    Table->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
    Table->FieldDefs().Add(QStringLiteral("ZAMAN"), ftDateTime, 0);
    Table->FieldDefs().Add(QStringLiteral("KOD"), ftWideString, 10);
    Table->CreateDataSet();
    AddRow(QStringLiteral("ALİ"), EncodeDate(2024, 3, 14) + EncodeTime(8, 15, 0, 0), QStringLiteral("1"));
    AddRow(QStringLiteral("VELİ"), EncodeDate(2025, 1, 2) + EncodeTime(17, 5, 0, 0), QStringLiteral("XXXX"));
    Table->First();
    Source = std::make_unique<TDataSource>();
    Source->SetDataSet(Table.get());
    Form.reset(CreateForm<TForm>(nullptr));
    Form->SetName(QStringLiteral("KartF"));
    Form->resize(400, 220);
    Other = new TEdit(Form.get());
    Other->SetName(QStringLiteral("Other"));
    Other->SetParent(Form.get());
    Other->SetBounds(10, 180, 100, 21);
    Application->OnException = [this](TObject *, const Exception &E) { Errors << E.Message; };
  }
  void TearDown() override {
    Application->OnException = nullptr;
    Form.reset();
    Source.reset();
    Table.reset();
    Settle();
  }
  void AddRow(const QString &AAdi, TDateTime AZaman, const QString &AKod) {
    Table->Append();
    Table->FieldByName(QStringLiteral("ADI"))->SetAsString(AAdi);
    Table->FieldByName(QStringLiteral("ZAMAN"))->SetAsDateTime(AZaman);
    Table->FieldByName(QStringLiteral("KOD"))->SetAsString(AKod);
    Table->Post();
  }
  TField *Field(const char *AName) const { return Table->FieldByName(QString::fromLatin1(AName)); }
  void ShowForm(const QPoint &APos = QPoint(100, 100)) { ASSERT_TRUE(EditTest::ShowActive(Form.get(), APos)); }
  void Focus(QWidget *AWidget) { ASSERT_TRUE(EditTest::FocusByTab(AWidget)); }
  // Leaves the edit; its exit (which writes the record) has run when this returns.
  void Leave() {
    ASSERT_TRUE(EditTest::FocusByTab(Other));
    Settle();
  }

  std::unique_ptr<TADMemTable> Table;
  std::unique_ptr<TDataSource> Source;
  std::unique_ptr<TForm> Form;
  TEdit *Other = nullptr;
  QStringList Errors;
};

// --- The button edit.

class DBBtnEdit : public CardForm {
protected:
  void SetUp() override {
    CardForm::SetUp();
    Edit = new TDkDBBtnEdit(Form.get());
    Edit->SetName(QStringLiteral("DBAdi"));
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 200, 21);
    Edit->SetDataSource(Source.get());
    Edit->SetDataField(QStringLiteral("ADI"));
    ShowForm();
  }
  TDkDBBtnEdit *Edit = nullptr;
};

TEST_F(DBBtnEdit, ShowsAndWritesItsFieldAndClicksItsButton) {
  EXPECT_EQ(Edit->text(), QStringLiteral("ALİ"));
  TDkEditButton *B = Edit->DkWinButton();
  EXPECT_EQ(B->Name(), QStringLiteral("EditButton"));
  EXPECT_EQ(Edit->ButtonWidth(), 21);
  EXPECT_TRUE(B->isVisible());
  EXPECT_EQ(B->geometry(), QRect(Edit->width() - 21, 0, 21, Edit->height()));
  SaveShot(Form.get(), QStringLiteral("dkdbbtnedit.png"));

  TObject *Clicked = nullptr;
  Edit->OnBtnClick = [&](TObject *Sender) { Clicked = Sender; };
  QTest::mouseClick(B, Qt::LeftButton);
  EXPECT_EQ(Clicked, static_cast<TObject *>(Edit));

  Focus(Edit);
  Edit->selectAll();
  QTest::keyClicks(Edit, QStringLiteral("AYSE"));
  Leave();
  Table->Post();
  EXPECT_EQ(Field("ADI")->AsString(), QStringLiteral("AYSE"));
  Table->Next();
  EXPECT_EQ(Edit->text(), QStringLiteral("VELİ"));
}

TEST_F(DBBtnEdit, ButtonWidthShowsTheButtonOnlyAboveOne) {
  struct Case {
    int Width;
    bool Shown;
    int TextRightMargin;
  };
  for (const Case C : {Case{0, false, 0}, Case{1, false, 0}, Case{2, true, 2}, Case{30, true, 30}}) {
    SCOPED_TRACE(C.Width);
    Edit->SetButtonWidth(C.Width);
    EXPECT_EQ(Edit->DkWinButton()->isVisible(), C.Shown);
    EXPECT_EQ(Edit->textMargins().right(), C.TextRightMargin);
    if (C.Shown) {
      EXPECT_EQ(Edit->DkWinButton()->width(), C.Width);
    }
  }
}

TEST_F(DBBtnEdit, PastingJoinsLinesAndPutsTheDatasetIntoEditState) {
  Focus(Edit);
  Edit->setCursorPosition(2);
  QApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
  QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Table->State(), dsEdit);
  EXPECT_EQ(Edit->text(), QStringLiteral("ALxyİ"));
  EXPECT_EQ(Edit->cursorPosition(), 4);
  Leave();
  Table->Post();
  EXPECT_EQ(Field("ADI")->AsString(), QStringLiteral("ALxyİ"));
}

TEST_F(DBBtnEdit, ATranslatedFormGivesTheButtonItsHint) {
  Edit->DkWinButton()->SetHint(QStringLiteral("Müşteri ara"));
  const QString Lng = Testing::Home() + QStringLiteral("English.lng");
  {
    QFile F(Lng);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("[English]\r\nMüşteri ara=Find customer\r\n");
  }
  TFileSearch Trs;
  Trs.SetFilename(Lng);
  Trs.DilDosyasiYukle(Form.get(), true);
  EXPECT_EQ(Edit->DkWinButton()->Hint(), QStringLiteral("Find customer"));
  // The text of the edit is data, never translated.
  EXPECT_EQ(Edit->text(), QStringLiteral("ALİ"));
  Trs.ReLoadOrginal(Form.get());
  EXPECT_EQ(Edit->DkWinButton()->Hint(), QStringLiteral("Müşteri ara"));
}

TEST(DkEditButton, DefaultGlyphIsTheFolderPicture) {
  TDkEditButton B;
  EXPECT_EQ(B.GlyphKind(), DkDBEdit::gkCustom);
  EXPECT_TRUE(B.Glyph().isNull());
  B.SetGlyphKind(DkDBEdit::gkDefault);
  ASSERT_FALSE(B.Glyph().isNull());
  EXPECT_EQ(B.Glyph().size(), QSize(16, 16));
  // Another button made after the first went still gets the picture.
  auto Second = std::make_unique<TDkEditButton>();
  Second->SetGlyphKind(DkDBEdit::gkDefault);
  EXPECT_EQ(Second->Glyph().toImage(), B.Glyph().toImage());
}

// --- The time edit.

class DBTimeEdit : public CardForm {
protected:
  void SetUp() override {
    CardForm::SetUp();
    Edit = new TDkDBTimeEdit(Form.get());
    Edit->SetName(QStringLiteral("DBSaat"));
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 40, 80, 21);
    Edit->SetDataSource(Source.get());
    Edit->SetDataField(QStringLiteral("ZAMAN"));
    ShowForm();
  }
  TDkDBTimeEdit *Edit = nullptr;
};

TEST_F(DBTimeEdit, TypedTimeReplacesTheTimeAndKeepsTheDate) {
  EXPECT_EQ(Edit->Text(), QStringLiteral("08:15"));
  EXPECT_TRUE(Edit->isReadOnly());
  Focus(Edit);
  Edit->setCursorPosition(0);
  QTest::keyClicks(Edit, QStringLiteral("2140"));
  EXPECT_EQ(Table->State(), dsEdit);
  EXPECT_FALSE(Edit->isReadOnly());
  Leave();
  EXPECT_NEAR(Field("ZAMAN")->AsDateTime(), EncodeDate(2024, 3, 14) + EncodeTime(21, 40, 0, 0), 1e-7);
  Table->Post();
  EXPECT_TRUE(Edit->isReadOnly());

  // Clearing the hours clears the field.
  Focus(Edit);
  Edit->setCursorPosition(2);
  QTest::keyClick(Edit, Qt::Key_Backspace);
  QTest::keyClick(Edit, Qt::Key_Backspace);
  Leave();
  Table->Post();
  EXPECT_TRUE(Field("ZAMAN")->IsNull());
  EXPECT_EQ(Edit->Text(), QStringLiteral("  :  "));

  // A record move shows the other record's time.
  Table->Next();
  EXPECT_EQ(Edit->Text(), QStringLiteral("17:05"));
}

// The first keys take the whole time when it is selected: by Ctrl+A after a click that put
// the caret inside, or by the entry itself (Tab, the window's first focus); a click alone
// keeps the caret where it went.
TEST_F(DBTimeEdit, TheKeysTypedOverASelectedTimeReplaceItWhole) {
  Table->Edit();
  Field("ZAMAN")->SetAsDateTime(EncodeDate(2024, 3, 14) + EncodeTime(14, 0, 0, 0));
  Table->Post();
  const auto Tikla = [this] {
    Leave();
    QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(Edit->width() - 30, Edit->height() / 2));
    ASSERT_TRUE(WaitFor([&] { return Edit->hasFocus(); }));
  };
  const struct {
    const char *What;
    std::function<void()> Select;
  } Cases[] = {
      {"Ctrl+A after a click", [&] {
         Tikla();
         EXPECT_TRUE(Edit->selectedText().isEmpty());
         QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
       }},
      {"entered by Tab", [&] { Focus(Edit); }},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.What);
    C.Select();
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("14:00"));
    QTest::keyClicks(Edit, QStringLiteral("1500"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("15:00"));
    Leave();
    Table->Post();
    EXPECT_NEAR(Field("ZAMAN")->AsDateTime(), EncodeDate(2024, 3, 14) + EncodeTime(15, 0, 0, 0), 1e-7);
    Table->Edit();
    Field("ZAMAN")->SetAsDateTime(EncodeDate(2024, 3, 14) + EncodeTime(14, 0, 0, 0));
    Table->Post();
  }
  EXPECT_EQ(Errors, QStringList());
}

TEST_F(DBTimeEdit, TStoresTheCurrentDateAndTime) {
  Focus(Edit);
  const TDateTime Before = Now();
  QTest::keyClick(Edit, Qt::Key_T, Qt::ShiftModifier);
  const TDateTime After = Now();
  EXPECT_EQ(Table->State(), dsEdit);
  const TDateTime Stored = Field("ZAMAN")->AsDateTime();
  EXPECT_GE(Stored, Before - 1.0 / 86400);
  EXPECT_LE(Stored, After + 1.0 / 86400);
  EXPECT_EQ(Edit->Text(), FormatDateTime(QStringLiteral("hh:nn"), Stored));
}

TEST_F(DBTimeEdit, AFailedWriteKeepsTheFocusAndReportsTheError) {
  Field("ZAMAN")->OnValidate = [](TField *) { throw EDatabaseError(QStringLiteral("Saat kapalı")); };
  Focus(Edit);
  Edit->setCursorPosition(0);
  QTest::keyClicks(Edit, QStringLiteral("10"));
  Other->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(WaitFor([&] { return Edit->hasFocus(); }));
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Saat kapalı")});
  EXPECT_EQ(Edit->selectedText(), Edit->displayText());
}

// --- The choice edit.

class DBComboEdit : public CardForm {
protected:
  void SetUp() override {
    CardForm::SetUp();
    Edit = new TDkDBComboEdit(Form.get());
    Edit->SetName(QStringLiteral("DBKod"));
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 70, 150, 21);
    Edit->DK_Items().Assign(QStringList{"Bir", "İki", "Varsayılan"});
    Edit->DK_Values().Assign(QStringList{"1", "2", ""});
    Edit->PopupList()->SetItemHeight(16);
    Edit->SetDataSource(Source.get());
    Edit->SetDataField(QStringLiteral("KOD"));
    ShowForm();
  }
  void OpenByButton() {
    QTest::mouseClick(Edit->Button(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Edit->PopupForm()->isVisible(); }));
  }
  TDkDBComboEdit *Edit = nullptr;
};

TEST_F(DBComboEdit, EveryChoiceWritesTheFieldAtOnce) {
  EXPECT_EQ(Edit->text(), QStringLiteral("Bir"));
  EXPECT_EQ(Edit->DK_GetValue(), QStringLiteral("1"));
  // A click in the list.
  OpenByButton();
  TListBox *L = Edit->PopupList();
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(L->item(1)).center());
  EXPECT_EQ(Field("KOD")->AsString(), QStringLiteral("2"));
  // A key in the list, then Enter.
  OpenByButton();
  QTest::keyClick(L, Qt::Key_Up);
  EXPECT_EQ(Field("KOD")->AsString(), QStringLiteral("1"));
  QTest::keyClick(L, Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !Edit->PopupForm()->isVisible(); }));
  // Down in the edit, then code.
  Focus(Edit);
  QTest::keyClick(Edit, Qt::Key_Down);
  EXPECT_EQ(Field("KOD")->AsString(), QStringLiteral("2"));
  Edit->DK_SetValue(QStringLiteral("1"));
  EXPECT_EQ(Field("KOD")->AsString(), QStringLiteral("1"));
  // The blank value clears the field.
  QTest::keyClick(Edit, Qt::Key_Down);
  QTest::keyClick(Edit, Qt::Key_Down);
  EXPECT_EQ(Edit->text(), QStringLiteral("Varsayılan"));
  EXPECT_TRUE(Field("KOD")->IsNull());
  Table->Post();
  EXPECT_TRUE(Field("KOD")->IsNull());

  // A stored value outside the values shows as it stands.
  Table->Next();
  EXPECT_EQ(Edit->text(), QStringLiteral("XXXX"));
  EXPECT_EQ(Edit->DK_GetValue(), QStringLiteral("XXXX"));
}

TEST_F(DBComboEdit, AFailedWriteOnLeavingKeepsTheFocus) {
  Focus(Edit);
  Table->Edit();
  Edit->DataLink()->Modify();
  Field("KOD")->OnValidate = [](TField *) { throw EDatabaseError(QStringLiteral("Kod kapalı")); };
  Other->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(WaitFor([&] { return Edit->hasFocus(); }));
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Kod kapalı")});
  EXPECT_EQ(Edit->selectedText(), Edit->text());
}

// --- The combo box with values.

class DBComboBox : public CardForm {
protected:
  void SetUp() override {
    CardForm::SetUp();
    Combo = new TDkDBComboBox(Form.get());
    Combo->SetName(QStringLiteral("DBIl"));
    Combo->SetParent(Form.get());
    Combo->SetBounds(10, 100, 150, 24);
    Combo->BeginLoading();
    Combo->Items().Assign(QStringList{"Bir", "İki"});
    Combo->Values().Assign(QStringList{"1", "2"});
    Combo->SetEnableValues(true);
    Combo->SetDataSource(Source.get());
    Combo->SetDataField(QStringLiteral("KOD"));
    Combo->EndLoading();
    ShowForm();
  }
  TDkDBComboBox *Combo = nullptr;
};

TEST_F(DBComboBox, ValuesStandBehindTheItems) {
  EXPECT_EQ(Combo->Style(), csDropDownList);
  EXPECT_EQ(Combo->ItemIndex(), 0);
  int Changes = 0;
  Combo->OnDataChange = [&](TObject *Sender) {
    EXPECT_EQ(Sender, static_cast<TObject *>(Combo));
    ++Changes;
  };
  // Choosing İki from the keyboard stores 2.
  Table->Edit();
  Focus(Combo);
  QTest::keyClick(Combo, Qt::Key_Down);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Field("KOD")->AsString(), QStringLiteral("2"));
  EXPECT_EQ(Changes, 1);
  Table->Post();
  // The drawing switched off keeps the index.
  Combo->SetRedraw(false);
  Combo->SetItemIndex(0);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  Combo->SetRedraw(true);
  Combo->SetItemIndex(0);
  EXPECT_EQ(Combo->ItemIndex(), 0);
  Table->First();
  Table->Edit();
  Field("KOD")->SetAsString(QStringLiteral("1"));
  EXPECT_EQ(Combo->ItemIndex(), 0);
  Table->Cancel();
}

TEST_F(DBComboBox, AnOutOfListValueIsDrawnInTheOutColour) {
  Combo->SetOutItemControl(true);
  Table->Next(); // KOD = XXXX
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Combo->ShownValue(), QStringLiteral("XXXX"));
  Settle();
  const QImage Red = SaveShot(Combo, QStringLiteral("dkdbcombobox_out.png"));
  auto CountRed = [](const QImage &AImage) {
    int N = 0;
    for (int Y = 0; Y < AImage.height(); ++Y)
      for (int X = 0; X < AImage.width(); ++X) {
        const QColor C = AImage.pixelColor(X, Y);
        N += C.red() > 200 && C.green() < 60 && C.blue() < 60;
      }
    return N;
  };
  EXPECT_GT(CountRed(Red), 5);
  // The form may colour it otherwise; a value of the list is drawn as usual.
  Combo->OutValueControl = [](QString &, QColor &AColor) { AColor = QColor(0, 0, 255); };
  Combo->RefreshData();
  EXPECT_EQ(Combo->ShownColor(), QColor(0, 0, 255));
  EXPECT_EQ(CountRed(Combo->grab().toImage()), 0);
  Table->First();
  EXPECT_EQ(Combo->ItemIndex(), 0);
  EXPECT_EQ(CountRed(Combo->grab().toImage()), 0);
}

// --- The value combo.

TEST(DkLangComboBox, GetValueGivesTheFieldListEntryOfTheSelection) {
  TDkLangComboBox C;
  C.SetStyle(csDropDownList);
  C.Items().Assign(QStringList{"Türkçe", "English"});
  C.FieldList().Assign(QStringList{"TR", "EN"});
  C.SetItemIndex(-1);
  EXPECT_EQ(C.GetValue(), QString());
  C.SetItemIndex(1);
  EXPECT_EQ(C.GetValue(), QStringLiteral("EN"));
  EXPECT_EQ(C.About(), QStringLiteral("s1.01"));
  EXPECT_TRUE(C.GetTanim().startsWith(QStringLiteral("Dolmatek TDkLangCombo\n")));
}

} // namespace

// --- Typing over a selection.

// What the user selected in the library's edits stays selected when the typing puts the
// record into edit state, so what is typed replaces it.
TEST_F(CardForm, TypingOverASelectionReplacesIt) {
  auto *Btn = new TDkDBBtnEdit(Form.get());
  Btn->SetParent(Form.get());
  Btn->SetBounds(10, 10, 200, 21);
  Btn->SetDataSource(Source.get());
  Btn->SetDataField(QStringLiteral("ADI"));
  auto *Time = new TDkDBTimeEdit(Form.get());
  Time->SetParent(Form.get());
  Time->SetBounds(10, 40, 80, 21);
  Time->SetDataSource(Source.get());
  Time->SetDataField(QStringLiteral("ZAMAN"));
  auto *Combo = new TDkDBComboBox(Form.get());
  Combo->SetParent(Form.get());
  Combo->SetBounds(10, 70, 150, 24);
  Combo->BeginLoading();
  Combo->SetStyle(csDropDown);
  Combo->Items().Assign(QStringList{"1", "2"});
  Combo->SetDataSource(Source.get());
  Combo->SetDataField(QStringLiteral("KOD"));
  Combo->EndLoading();
  ShowForm();
  const struct {
    const char *What;
    QLineEdit *Edit;
    const char *Typed;
    const char *Field;
    QString Stored;
  } Cases[] = {
      {"button edit", Btn, "AYSE", "ADI", QStringLiteral("AYSE")},
      {"time edit", Time, "2140", "ZAMAN", QStringLiteral("14.03.2024 21:40:00")},
      {"combo box that takes typing", Combo->lineEdit(), "77", "KOD", QStringLiteral("77")},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.What);
    ASSERT_EQ(Table->State(), dsBrowse);
    Focus(C.Edit);
    QTest::keyClick(C.Edit, Qt::Key_End);
    QTest::keyClick(C.Edit, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_FALSE(C.Edit->selectedText().isEmpty());
    QTest::keyClicks(C.Edit, QString::fromLatin1(C.Typed));
    Leave();
    Table->Post();
    EXPECT_EQ(Field(C.Field)->AsString(), C.Stored);
  }
  SaveShot(Form.get(), QStringLiteral("dkdbedit_typed_over.png"));
  EXPECT_EQ(Errors, QStringList());
}
