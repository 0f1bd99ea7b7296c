// The library's edits driven by keys and clicks: the time edit's completion on leaving, its
// Time property and key filter, pasting into a button edit, the multi-choice edit's checked
// values, and the single-choice drop-down's size, place, closing and Up/Down steps.
#include "dklib/controls/DkEditU.h"

#include "dklib/controls/DkPopupU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Timer.h"

#include "dklib/controls/tests/EditTestUtil.h"
#include "testing/EventLoop.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace DkEdit;
using Testing::Settle;
using EditTest::SaveShot;
using Testing::WaitFor;

namespace {

// Saves a grab of a widget beside the test's files (and into the artefacts folder when set).

// A form with the edit under test and a plain edit to leave it for, on a stand-in screen.
class EditForm : public testing::Test {
protected:
  void SetUp() override {
    // The function reads ScreenArea each time it is called, so a test that assigns the field later
    // moves the screen's edge for the next opening. It holds a pointer to the fixture, so TearDown
    // has to take it out before the fixture is destroyed.
    SetPopupScreenArea([this](const QPoint &) { return ScreenArea; });
    Form.reset(CreateForm<TForm>(nullptr));
    Form->SetName(QStringLiteral("EditForm"));
    Form->resize(400, 200);
    Other = new TEdit(Form.get());
    Other->SetName(QStringLiteral("Other"));
    Other->SetParent(Form.get());
    Other->SetBounds(10, 150, 100, 21);
  }
  void TearDown() override {
    // The edits sit on the form and go with it, so neither Other nor the Edit pointer of a derived
    // fixture may be used after this line.
    Form.reset();
    SetPopupScreenArea(nullptr);
    Settle();
  }
  // An ASSERT in a void helper returns from that helper only: the failure is recorded, but the
  // calling test runs on. The same holds for Focus and for the OpenByButton helpers below.
  void ShowForm(const QPoint &APos = QPoint(100, 100)) { ASSERT_TRUE(EditTest::ShowActive(Form.get(), APos)); }
  void Focus(QWidget *AWidget) { ASSERT_TRUE(EditTest::FocusByTab(AWidget)); }
  // Leaves the focused edit for the plain one.
  void Leave() { Focus(Other); }

  QRect ScreenArea{0, 0, 1024, 768};
  std::unique_ptr<TForm> Form;
  TEdit *Other = nullptr;
};

// --- The time edit.

class TimeEdit : public EditForm {
protected:
  void SetUp() override {
    EditForm::SetUp();
    Edit = new TDkTimeEdit(Form.get());
    Edit->SetName(QStringLiteral("Saat"));
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 80, 21);
    ShowForm();
  }
  // Types AKeys into the edit, each run starting at a character place.
  void TypeAt(int APos, const char *AKeys) {
    // The separator takes up a place: 0 and 1 are the hours, 2 the colon, 3 and 4 the minutes. A
    // run of four digits typed from place 0 passes over the colon, so 2359 gives 23:59.
    Edit->setCursorPosition(APos);
    QTest::keyClicks(Edit, QString::fromLatin1(AKeys));
  }
  TDkTimeEdit *Edit = nullptr;
};

// Nothing is completed while typing; the checks come after the focus has moved away. A blank place
// then becomes 0, so 1 gives 10:00, and 7 at place 1 with 5 at place 3 gives 07:50. A part out of
// range becomes 00 by itself: 25 is over 23 and 70 is over 59, hence 00:00. Minutes without an
// hour are dropped and the edit counts as empty.
TEST_F(TimeEdit, LeavingCompletesAndBoundsTheParts) {
  struct Case {
    const char *Name;
    std::vector<std::pair<int, const char *>> Typed;
    const char *Text;
    bool Empty;
  };
  const Case Cases[] = {
      {"a lone hour digit", {{0, "1"}}, "10:00", false},
      {"second hour place and first minute place", {{1, "7"}, {3, "5"}}, "07:50", false},
      {"hours and minutes out of range", {{0, "2570"}}, "00:00", false},
      {"the last valid time", {{0, "2359"}}, "23:59", false},
      {"minutes without hours", {{3, "45"}}, "  :  ", true},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // The value 1.0 stands for no time and blanks the text. Without it the digits left by one case
    // would fill the places that the next case means to leave blank.
    Edit->SetTime(1.0);
    Focus(Edit);
    for (const auto &[Pos, Keys] : C.Typed)
      TypeAt(Pos, Keys);
    Leave();
    EXPECT_EQ(Edit->Text(), QString::fromLatin1(C.Text));
    EXPECT_EQ(Edit->IsEmpty(), C.Empty);
    if (C.Empty) {
      EXPECT_EQ(Edit->GetDate(), 0.0);
    }
  }
}

TEST_F(TimeEdit, TimeReadsAndWritesTheText) {
  // A time is a fraction of a day, so 0.5 is noon. Midnight is 0.0, which is why the blank edit is
  // written as 1.0, a value that no time within one day reaches.
  Edit->SetTime(0.5);
  EXPECT_EQ(Edit->Text(), QStringLiteral("12:00"));
  EXPECT_DOUBLE_EQ(Edit->Time(), 0.5);
  Edit->SetTime(1.0);
  EXPECT_EQ(Edit->Text(), QStringLiteral("  :  "));
  EXPECT_TRUE(Edit->IsEmpty());

  // Another layout keeps the time and shows its seconds.
  Edit->SetTime(EncodeTime(9, 30, 0, 0));
  Edit->SetTimeFormat(DtfSSDDSS);
  EXPECT_EQ(Edit->Text(), QStringLiteral("09:30:00"));
  // Seven seconds are 7/86400 of a day, added to noon.
  Edit->SetTime(0.5 + EncodeTime(0, 0, 7, 0));
  EXPECT_EQ(Edit->Text(), QStringLiteral("12:00:07"));
  Edit->SetTimeSeperator(QLatin1Char('.'));
  EXPECT_EQ(Edit->Text(), QStringLiteral("12.00.07"));
  // The time is read back from the text and compared with a sum of fractions, so the last bits may
  // differ. One second is about 1.2e-5 of a day, so a tolerance of 1e-9 still notices a wrong
  // second.
  EXPECT_NEAR(Edit->Time(), 0.5 + EncodeTime(0, 0, 7, 0), 1e-9);

  // Read before leaving, an hour out of range fails as the time encoding does.
  Edit->SetTimeSeperator(QLatin1Char(':'));
  Edit->SetTimeFormat(DtfSSDD);
  Focus(Edit);
  // In the layout with hours and minutes only, these keys are hour 27 and minute 10. The focus
  // stays in the edit, so the hour has not yet been set to 00 when the time is read.
  TypeAt(0, "2710");
  EXPECT_THROW(Edit->Time(), EConvertError);
}

TEST_F(TimeEdit, KeyFilterPassesDigitsColonDotBackspaceAndEnterOnly) {
  QString Passed;
  // The handler sees only the keys that the edit's own filter has let through, in the order typed.
  // Of the eleven characters sent, five arrive, followed by Backspace and Enter as control
  // characters. The dot passes although the edit's separator is a colon here.
  Edit->OnKeyPress = [&](TObject *, QChar &Key) { Passed += Key; };
  Focus(Edit);
  for (const char *K : {"a", "-", " ", "/", ";", "T", "0", "5", "9", ":", "."})
    QTest::keyClicks(Edit, QString::fromLatin1(K));
  QTest::keyClick(Edit, Qt::Key_Backspace);
  QTest::keyClick(Edit, Qt::Key_Return);
  EXPECT_EQ(Passed, QStringLiteral("059:.\b\r"));
}

// --- Pasting into the button edit.

class BtnEdit : public EditForm {
protected:
  void SetUp() override {
    EditForm::SetUp();
    Edit = new TDkBtnEdit(Form.get());
    Edit->SetName(QStringLiteral("BtnEdit"));
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 150, 21);
    ShowForm();
    Focus(Edit);
  }
  TDkBtnEdit *Edit = nullptr;
};

TEST_F(BtnEdit, PastingJoinsTheClipboardLinesAtTheCaret) {
  struct Case {
    const char *Name;
    QString Before;
    int Caret, SelLength;
    QString Clip, After;
    int CaretAfter;
  };
  // The line breaks vanish without a space in their place, and the caret ends behind the pasted
  // text. In the last case the selection bcd gives way to XY, so abcdef becomes aXYef and the
  // caret stands at 1 + 2 = 3.
  const Case Cases[] = {
      {"two lines into an empty edit", "", 0, 0, "ab\r\ncd", "abcd", 4},
      {"before the last character", "abc", 2, 0, "x", "abxc", 3},
      {"over a selection", "abcdef", 1, 3, "X\nY", "aXYef", 3},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Edit->setText(C.Before);
    // A length of zero selects nothing, so for those cases the caret is placed by a call of its
    // own.
    Edit->setSelection(C.Caret, C.SelLength);
    if (C.SelLength == 0)
      Edit->setCursorPosition(C.Caret);
    QApplication::clipboard()->setText(C.Clip);
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), C.After);
    EXPECT_EQ(Edit->cursorPosition(), C.CaretAfter);
  }
}

TEST_F(BtnEdit, LineBreaksNeverStandInTheTextAndEnterIsSwallowed) {
  Edit->setText(QStringLiteral("a\r\nb\nc"));
  EXPECT_EQ(Edit->text(), QStringLiteral("abc"));
  EXPECT_EQ(Edit->GetTanim().split(QLatin1Char('\n')).first(), QStringLiteral("Dolmatek TDkBtnEdit"));
  EXPECT_EQ(Edit->About(), QStringLiteral("s1.04"));
  // The event is built by hand because its accepted flag is read afterwards; QTest::keyClick would
  // keep the event to itself. An accepted key is not passed on to the parent widget.
  QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(Edit, &Enter);
  EXPECT_TRUE(Enter.isAccepted());
}

// --- The multi-choice edit.

// Sets the values as a form does (through the property, which reloads the check list).
void SetValues(TDkLangEditBase *AEdit, const QStringList &AValues) {
  TStringList L;
  L.Assign(AValues);
  AEdit->SetDK_Values(L);
}

// The two hooks only count their calls and do not call the inherited versions.
class TTestLangEdit : public TDkLangEditBase {
public:
  using TDkLangEditBase::TDkLangEditBase;
  int Cleared = 0, Changed = 0;

protected:
  void AfterClearSelection() override { ++Cleared; }
  void AfterChecksChanged() override { ++Changed; }
};

class LangEdit : public EditForm {
protected:
  void SetUp() override {
    EditForm::SetUp();
    Edit = new TTestLangEdit(Form.get());
    Edit->SetName(QStringLiteral("LangEdit"));
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 200, 21);
    // Items and values are paired by position, so Bir belongs to 1 and Üç to 3. The items are
    // assigned first because setting the values reloads the check list.
    Edit->DK_Items().Assign(QStringList{"Bir", "İki", "Üç"});
    SetValues(Edit, {"1", "2", "3"});
    ShowForm();
  }
  // Opens the drop-down with a click on the edit's button.
  void OpenByButton() {
    QTest::mouseClick(Edit->Button(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Edit->PopupForm()->isVisible(); }));
  }
  // Toggles the check of an item with a click on its check box.
  void ClickCheck(int ARow) {
    TCheckListBox *L = Edit->CheckList();
    // The rectangle is in the coordinates of the viewport, which is also the widget that receives
    // the mouse. Eight pixels from the left edge falls on the check box and not on the caption.
    const QRect R = L->visualItemRect(L->item(ARow));
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, QPoint(R.left() + 8, R.center().y()));
  }
  TTestLangEdit *Edit = nullptr;
};

TEST_F(LangEdit, CheckedItemsGiveTheValueTextForAnInList) {
  OpenByButton();
  int ValuesChanged = 0;
  // The handler is set after the drop-down has opened, so the count covers the two clicks alone,
  // one call for each.
  Edit->OnDK_ValuesChange = [&](TObject *) { ++ValuesChanged; };
  ClickCheck(0);
  ClickCheck(2);
  EXPECT_EQ(Edit->DK_GetCheckedValue(), QStringLiteral("'1','3'"));
  EXPECT_EQ(Edit->text(), QStringLiteral("Bir,Üç"));
  EXPECT_EQ(Edit->Changed, 2);
  EXPECT_EQ(ValuesChanged, 2);
  SaveShot(Edit->PopupForm(), QStringLiteral("dklangedit_dropdown.png"));

  // Bare values for an integer field; the text stays narrow, so nothing scrolls.
  Edit->SetDK_FieldType(DkEdit::ftInteger);
  Edit->DK_SetCheckedValue(QStringLiteral("1,3"));
  EXPECT_EQ(Edit->DK_GetCheckedValue(), QStringLiteral("1,3"));
  EXPECT_EQ(Edit->text(), QStringLiteral("Bir,Üç"));
  // The timer runs only for a text too long for the edit, as the scrolling test further down shows
  // from the other side.
  EXPECT_FALSE(Edit->AnimTimer()->Enabled());

  // Esc closes the drop-down and gives the edit the focus.
  ASSERT_TRUE(WaitFor([&] { return Edit->PopupForm()->isActiveWindow(); }));
  QTest::keyClick(Edit->CheckList(), Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return !Edit->PopupForm()->isVisible(); }));
  EXPECT_TRUE(WaitFor([&] { return Edit->hasFocus(); }));
}

TEST_F(LangEdit, SetCheckedValueTakesQuotedBareAndPipedValues) {
  Edit->DK_Items().Assign(QStringList{"Bir", "AB", "Üç", "Neil"});
  SetValues(Edit, {"1", "a,b", "3", "O'Neil"});
  struct Case {
    const char *Given;
    std::vector<bool> Checked;
    const char *ValueText;
  };
  // Quoted and bare values may be mixed in one list. A pipe stands for a comma inside a value, so
  // a|b finds the value a,b, which comes back quoted with its comma. A quote inside a value is
  // doubled both ways, and an empty text checks nothing.
  const Case Cases[] = {
      {"'1',3", {true, false, true, false}, "'1','3'"},
      {"a|b", {false, true, false, false}, "'a,b'"},
      {"'O''Neil'", {false, false, false, true}, "'O''Neil'"},
      {"", {false, false, false, false}, ""},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Given);
    // Nothing is cleared between the cases, so each call has to replace the earlier checks and not
    // add to them.
    Edit->DK_SetCheckedValue(QString::fromUtf8(C.Given));
    for (int I = 0; I < 4; ++I)
      EXPECT_EQ(Edit->CheckList()->Checked(I), C.Checked[I]) << I;
    EXPECT_EQ(Edit->DK_GetCheckedValue(), QString::fromUtf8(C.ValueText));
  }
  // The lookup takes the value in its comma form and gives the caption at the same position; an
  // unknown value gives an empty text.
  EXPECT_EQ(Edit->GetValueText(QStringLiteral("a,b")), QStringLiteral("AB"));
  EXPECT_EQ(Edit->GetValueText(QStringLiteral("9")), QString());
}

TEST_F(LangEdit, NewValuesClearTheChecksButReloadedItemsKeepThem) {
  Edit->DK_SetCheckedValue(QStringLiteral("'1','3'"));
  // Reloading the items keeps what was checked.
  Edit->DK_Items().Assign(QStringList{"One", "Two", "Three"});
  // Assigning the item texts is followed by this call to reload the check list. Rows 0 and 2 stay
  // checked, and the edit's text is built anew from the new captions.
  Edit->AssignItems();
  EXPECT_TRUE(Edit->CheckList()->Checked(0));
  EXPECT_TRUE(Edit->CheckList()->Checked(2));
  EXPECT_EQ(Edit->text(), QStringLiteral("One,Three"));
  // New values clear the checks and the texts.
  SetValues(Edit, {"1", "2", "3"});
  EXPECT_EQ(Edit->DK_GetCheckedValue(), QString());
  EXPECT_EQ(Edit->text(), QString());
  EXPECT_FALSE(Edit->CheckList()->Checked(0));
  EXPECT_FALSE(Edit->CheckList()->Checked(2));

  Edit->DK_SetCheckedValue(QStringLiteral("2"));
  Edit->DK_CheckClearSelection();
  // The count is 1 although setting new values has also cleared the checks above, so the hook
  // belongs to the explicit clearing only.
  EXPECT_EQ(Edit->Cleared, 1);
  EXPECT_EQ(Edit->DK_GetCheckedValue(), QString());
}

TEST_F(LangEdit, ALongCheckedTextScrollsWhileTheEditIsNotWorkedIn) {
  QStringList Items, Values;
  for (int I = 0; I < 12; ++I) {
    Items << QStringLiteral("Uzun seçenek %1").arg(I);
    Values << QString::number(I);
  }
  Edit->DK_Items().Assign(Items);
  SetValues(Edit, Values);
  Edit->DK_SetCheckedValue(Values.join(QLatin1Char(',')));
  // The twelve captions joined by commas are far wider than the 200 pixel edit, which starts the
  // timer. The waits below depend on it, so the test stops here if it is off.
  ASSERT_TRUE(Edit->AnimTimer()->Enabled());
  const QString Whole = Edit->ItemsText();
  Leave();
  ASSERT_TRUE(WaitFor([&] { return Edit->text() != Whole; }, 3000));
  // Scrolling takes characters off the front, so what is shown is a tail of the whole text.
  EXPECT_TRUE(Whole.endsWith(Edit->text()));
  // Worked in again, the edit shows the whole text.
  Focus(Edit);
  EXPECT_TRUE(WaitFor([&] { return Edit->text() == Whole; }, 3000));
}

TEST_F(LangEdit, CheckListDropDownTakesTheItemsHeightInsideTheWorkArea) {
  OpenByButton();
  const QFontMetrics FM(Edit->CheckList()->font());
  const QRect G = Edit->PopupForm()->geometry();
  EXPECT_EQ(G.topLeft(), Edit->mapToGlobal(QPoint(-2, Edit->height() - 2)));
  // Three rows of the font's height and 10 pixels more make up the height.
  EXPECT_EQ(G.height(), 3 * FM.height() + 10);
  EXPECT_EQ(G.width(), Edit->width());
  Edit->PopupForm()->Close();
  Settle();

  // Near the bottom of the work area the list is cut to fit.
  QStringList Items, Values;
  for (int I = 0; I < 60; ++I) {
    Items << QStringLiteral("Seçenek %1").arg(I);
    Values << QString::number(I);
  }
  Edit->DK_Items().Assign(Items);
  SetValues(Edit, Values);
  OpenByButton();
  const QRect G2 = Edit->PopupForm()->geometry();
  // This list stays below the edit and is shortened, leaving one edit height free above the
  // screen's bottom. With its top at 200 it would be 768 - 200 - 21 = 547 pixels high.
  EXPECT_EQ(G2.height(), ScreenArea.height() - G2.top() - Edit->height());
}

// --- The single-choice drop-down.

class TTestComboEdit : public TDkComboEditBase {
public:
  using TDkComboEditBase::TDkComboEditBase;
  QStringList Senders;

protected:
  void BeforeValueChange(TObject *ASender) override {
    // The hook is told who caused the change. The test expects the list here, while
    // OnDK_ValueChange receives the edit as its sender.
    Senders << (ASender == static_cast<TObject *>(PopupList()) ? QStringLiteral("list") : QStringLiteral("?"));
  }
};

class ComboEdit : public EditForm {
protected:
  void SetUp() override {
    EditForm::SetUp();
    Edit = new TTestComboEdit(Form.get());
    Edit->SetName(QStringLiteral("ComboEdit"));
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 120, 21);
    // A fixed row height makes the expected heights independent of the font: three rows give 3 *
    // 16 + 10 = 58 pixels.
    Edit->PopupList()->SetItemHeight(16);
    Fill(3);
  }
  void Fill(int ACount) {
    QStringList Items, Values;
    for (int I = 0; I < ACount; ++I) {
      Items << QStringLiteral("Seçenek %1").arg(I + 1);
      Values << QString::number(I + 1);
    }
    Edit->DK_Items().Assign(Items);
    Edit->DK_Values().Assign(Values);
  }
  void OpenByButton() {
    QTest::mouseClick(Edit->Button(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Edit->PopupForm()->isVisible(); }));
  }
  void CloseDropDown() {
    Edit->PopupForm()->Close();
    Settle();
  }
  TTestComboEdit *Edit = nullptr;
};

TEST_F(ComboEdit, DropDownHeightHasA300PixelCap) {
  ShowForm();
  Fill(40);
  struct Case {
    int MaxHeight, Height;
  };
  // Forty rows would need 40 * 16 + 10 = 650 pixels, so a limit applies in every case. A maximum
  // of 0 means none of its own and leaves 300, 500 is cut to 300, and 150 and 299 are taken as
  // given.
  for (const Case C : {Case{0, 300}, Case{500, 300}, Case{150, 150}, Case{299, 299}}) {
    SCOPED_TRACE(C.MaxHeight);
    Edit->SetDK_PopupMaxHeight(C.MaxHeight);
    OpenByButton();
    EXPECT_EQ(Edit->PopupForm()->height(), C.Height);
    CloseDropDown();
  }
  Fill(3);
  OpenByButton();
  EXPECT_EQ(Edit->PopupForm()->height(), 3 * 16 + 10);
}

TEST_F(ComboEdit, DropDownWidthIsTheEditsOrTheWidestItemsPlus30) {
  ShowForm();
  OpenByButton();
  EXPECT_EQ(Edit->PopupForm()->width(), Edit->width());
  CloseDropDown();
  Edit->DK_Items().Assign(QStringList{"Kısa", "Çok daha uzun bir seçeneğin metni", "Orta"});
  OpenByButton();
  // The width is measured with the list's font, since that is what draws the captions. The short
  // captions before this did not exceed the edit, so its width was the lower bound.
  const int Widest = QFontMetrics(Edit->PopupList()->font())
                         .horizontalAdvance(QStringLiteral("Çok daha uzun bir seçeneğin metni"));
  EXPECT_EQ(Edit->PopupForm()->width(), Widest + 30);
  CloseDropDown();
  Edit->SetDK_PopupMaxWidth(140);
  OpenByButton();
  EXPECT_EQ(Edit->PopupForm()->width(), 140);
}

TEST_F(ComboEdit, DropDownOpensAboveTheEditNearTheScreenBottom) {
  ShowForm(QPoint(100, 100));
  OpenByButton();
  const QPoint Below = Edit->mapToGlobal(QPoint(-2, Edit->height() - 2));
  EXPECT_EQ(Edit->PopupForm()->geometry().topLeft(), Below);
  CloseDropDown();
  // The work area ends just under the edit.
  ScreenArea = QRect(0, 0, 1024, Below.y() + 20);
  OpenByButton();
  // With three rows the popup is 58 pixels high and does not fit into the 20 left below. Its top
  // becomes Below.y() - 21 - 58, and as Below.y() is 19 under the edit's top, its lower edge ends
  // 2 pixels above the edit.
  EXPECT_EQ(Edit->PopupForm()->geometry().top(), Below.y() - Edit->height() - Edit->PopupForm()->height());
  EXPECT_EQ(Edit->PopupForm()->geometry().left(), Below.x());
}

TEST_F(ComboEdit, ListChoicesByMouseKeysAndEnter) {
  ShowForm();
  int Changes = 0;
  Edit->OnDK_ValueChange = [&](TObject *Sender) {
    EXPECT_EQ(Sender, static_cast<TObject *>(Edit));
    ++Changes;
  };
  // A click on an item chooses it and closes the drop-down.
  OpenByButton();
  TListBox *L = Edit->PopupList();
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(L->item(1)).center());
  EXPECT_EQ(Edit->DK_GetValue(), QStringLiteral("2"));
  EXPECT_EQ(Edit->text(), QStringLiteral("Seçenek 2"));
  EXPECT_TRUE(WaitFor([&] { return !Edit->PopupForm()->isVisible() && Edit->hasFocus(); }));
  // Keys choose at once and keep it open; Enter closes it.
  OpenByButton();
  // Opening again puts the list on the row of the current value: 2 is the second value, so row 1.
  EXPECT_EQ(L->ItemIndex(), 1);
  QTest::keyClick(L, Qt::Key_Down);
  EXPECT_EQ(Edit->DK_GetValue(), QStringLiteral("3"));
  EXPECT_TRUE(Edit->PopupForm()->isVisible());
  SaveShot(Edit->PopupForm(), QStringLiteral("dkcomboedit_dropdown.png"));
  QTest::keyClick(L, Qt::Key_Up);
  EXPECT_EQ(Edit->DK_GetValue(), QStringLiteral("2"));
  QTest::keyClick(L, Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !Edit->PopupForm()->isVisible() && Edit->hasFocus(); }));
  EXPECT_EQ(Edit->DK_GetValue(), QStringLiteral("2"));
  // The value changes three times, to 2, 3 and 2 again, but the event is counted four times: it
  // also runs when a choice leaves the value as it was.
  EXPECT_EQ(Changes, 4);
  for (const QString &S : Edit->Senders)
    EXPECT_EQ(S, QStringLiteral("list"));
}

TEST_F(ComboEdit, EscAndLostActivationCloseTheDropDownAndFocusTheEdit) {
  ShowForm();
  Focus(Edit);
  OpenByButton();
  ASSERT_TRUE(WaitFor([&] { return Edit->PopupList()->hasFocus(); }));
  QTest::keyClick(Edit->PopupList(), Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return !Edit->PopupForm()->isVisible(); }));
  EXPECT_TRUE(WaitFor([&] { return Edit->hasFocus(); }));
  // Closing with Esc chooses nothing, so the value is still empty.
  EXPECT_EQ(Edit->DK_GetValue(), QString());

  // Another window of the program takes the activation.
  OpenByButton();
  std::unique_ptr<TForm> Another(CreateForm<TForm>(nullptr));
  Another->resize(100, 100);
  Another->Show();
  Another->activateWindow();
  // activateWindow only asks the window system, which may answer late or refuse; this call changes
  // the active window within Qt itself.
  QApplication::setActiveWindow(Another.get());
  EXPECT_TRUE(WaitFor([&] { return !Edit->PopupForm()->isVisible(); }));
}

TEST_F(ComboEdit, UpAndDownInTheEditStepThroughTheValues) {
  ShowForm();
  Focus(Edit);
  struct Step {
    Qt::Key Key;
    const char *Value;
  };
  // From a value not in the list: Up does nothing, Down takes the first; no step past the ends.
  Edit->DK_SetValue(QStringLiteral("9"));
  EXPECT_EQ(Edit->DK_GetValue(), QString());
  const Step Steps[] = {{Qt::Key_Up, ""},   {Qt::Key_Down, "1"}, {Qt::Key_Down, "2"},
                        {Qt::Key_Down, "3"}, {Qt::Key_Down, "3"}, {Qt::Key_Up, "2"}};
  // The steps build on each other: each key starts from the value that the one before left, so
  // their order matters.
  for (const Step &S : Steps) {
    QTest::keyClick(Edit, S.Key);
    EXPECT_EQ(Edit->DK_GetValue(), QString::fromLatin1(S.Value));
  }
  EXPECT_EQ(Edit->text(), QStringLiteral("Seçenek 2"));
  // Shift+Down is no step.
  QTest::keyClick(Edit, Qt::Key_Down, Qt::ShiftModifier);
  // A step from 2 would have given 3.
  EXPECT_EQ(Edit->DK_GetValue(), QStringLiteral("2"));
  // Typing does not reach the text.
  QTest::keyClicks(Edit, QStringLiteral("xyz"));
  EXPECT_EQ(Edit->text(), QStringLiteral("Seçenek 2"));
}

} // namespace
