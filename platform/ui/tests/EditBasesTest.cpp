// The masked edit, the edit with a button, the date and calculator edits and the check list
// box, driven by keys and clicks on a shown form.
#include "UiTestUtil.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ToolEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Gives each test a fresh, shown form, on which a control is worked with keys and clicks as a user
// would do it. A test creates its control with Place, focuses it with Enter or a click, sends
// input through QTest and reads back text, value, caret or event counters. The second edit, Other,
// is there to take the focus away, since the calculator edit is checked after it is left and the
// masked edit's click test must start unfocused. Calendar and calculator are found as the
// application's active popup, after waiting for them to open.
class EditBases : public testing::Test {
protected:
  void SetUp() override {
    F.reset(CreateForm<TForm>(nullptr));
    F->resize(360, 240);
    Other = new TEdit(F.get());
    Other->SetParent(F.get());
    Other->SetBounds(200, 8, 120, 23);
    F->Show();
    // Keyboard focus lands on a widget once its window is active, so the later waits on hasFocus()
    // depend on this one.
    ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow(); }));
  }
  template <class T> T *Place(int ATop = 8) {
    auto *C = new T(F.get());
    C->SetParent(F.get());
    // Spans x 8 to 157, clear of Other, which begins at x 200 on the same height.
    C->SetBounds(8, ATop, 150, 23);
    return C;
  }
  void Enter(QWidget *W) {
    // Entering by Tab may select the whole text, so tests that care where typing starts place the
    // caret after this call, not before it.
    W->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return W->hasFocus(); }));
  }
  std::unique_ptr<TForm> F;
  TEdit *Other = nullptr;
};

TEST_F(EditBases, AMaskedEditOverwritesSkipsLiteralsAndBlanks) {
  auto *E = Place<TsMaskEdit>();
  // The part after the first semicolon says whether literals belong to Text (1 keeps the colon),
  // the last part is the character shown for a blank place. EditText therefore has underscores
  // where Text has spaces.
  E->SetEditMask(QStringLiteral("!99:99;1;_"));
  EXPECT_EQ(E->EditText(), QStringLiteral("__:__"));
  EXPECT_EQ(E->Text(), QStringLiteral("  :  "));
  // Start is a caret index into the five characters, with the colon at index 2. "1234" from 0
  // fills 0 and 1, passes the colon and fills 3 and 4; "5" from 3 lands on the first minute place
  // and leaves the hours blank.
  struct {
    const char *Keys;
    int Start;
    QString Text;
  } Cases[] = {
      {"1", 0, QStringLiteral("1 :  ")},
      {"1234", 0, QStringLiteral("12:34")},
      {"7", 1, QStringLiteral(" 7:  ")},
      {"5", 3, QStringLiteral("  :5 ")},
      {"x9", 0, QStringLiteral("9 :  ")},   // a letter has no place
      {"123456", 0, QStringLiteral("12:34")}, // nothing past the end
  };
  for (const auto &C : Cases) {
    // Typing overwrites single places, so digits of the previous row would remain: "7" at index 1
    // after "12:34" would give "17:34".
    E->SetText(QString());
    Enter(E);
    E->setCursorPosition(C.Start);
    QTest::keyClicks(E, QString::fromLatin1(C.Keys));
    EXPECT_EQ(E->Text(), C.Text) << C.Keys;
  }
  // Backspace blanks the digit before the caret and jumps back over the separator.
  E->SetText(QStringLiteral("12:34"));
  // Index 3 is just behind the colon. The key passes the colon and blanks the 2 at index 1; the 34
  // does not move left to close the gap.
  E->setCursorPosition(3);
  QTest::keyClick(E, Qt::Key_Backspace);
  EXPECT_EQ(E->Text(), QStringLiteral("1 :34"));
  E->selectAll();
  QTest::keyClick(E, Qt::Key_Delete);
  EXPECT_EQ(E->Text(), QStringLiteral("  :  "));
  // Pasting types the clipboard's characters in their places.
  QApplication::clipboard()->setText(QStringLiteral("0815"));
  E->setCursorPosition(0);
  QTest::keyClick(E, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(E->Text(), QStringLiteral("08:15"));
}

// A click past what is typed, as a user clicks into an empty time field anywhere, puts the
// caret at the first blank place after the typed ones: the keys typed then fill the mask
// (at the end of the field they had all been dropped). A click into the typed part stays.
TEST_F(EditBases, AClickPastTheTypedPlacesOfAMaskedEditTypesFromTheFirstBlankOne) {
  auto *E = Place<TsMaskEdit>();
  E->SetEditMask(QStringLiteral("!99:99;1;_"));
  // In the third row the first blank place is index 3, so "30" becomes the minutes. In the last
  // row the click lands before the first digit, and "2" replaces the 1 of 14.
  struct {
    const char *Name;
    QString Before;
    double Where; // of the edit's width
    const char *Keys;
    QString After;
  } Cases[] = {
      {"empty, at its end", QString(), 0.95, "1400", QStringLiteral("14:00")},
      {"empty, after the colon", QString(), 0.5, "1400", QStringLiteral("14:00")},
      {"hours typed, at its end", QStringLiteral("14:  "), 0.95, "30", QStringLiteral("14:30")},
      {"into the typed hours", QStringLiteral("14:30"), 0.0, "2", QStringLiteral("24:30")},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    E->SetText(C.Before);
    // The edit still has the focus from the previous row; moving it away makes each click the one
    // that brings the focus in.
    Other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return Other->hasFocus(); }));
    // With a width of 150, 0.5 gives x = 77 and 0.0 gives x = 2, just inside the left edge.
    QTest::mouseClick(E, Qt::LeftButton, {}, QPoint(qRound(E->width() * C.Where) + 2, E->height() / 2));
    ASSERT_TRUE(WaitFor([&] { return E->hasFocus(); }));
    QTest::keyClicks(E, QString::fromLatin1(C.Keys));
    EXPECT_EQ(E->Text(), C.After);
  }
}

// "/" of a mask is the date separator of the settings; an escaped one stays itself.
TEST_F(EditBases, AMasksSlashIsTheDateSeparator) {
  // FormatSettings is global, so the old separator is put back on the last line. A check that
  // returned from the test early would leave the dot set for the tests that follow.
  const QChar Eski = FormatSettings.DateSeparator;
  FormatSettings.DateSeparator = QLatin1Char('.');
  auto *E = Place<TsMaskEdit>();
  E->SetEditMask(QStringLiteral("!99/99/9999;1; "));
  Enter(E);
  E->setCursorPosition(0);
  QTest::keyClicks(E, QStringLiteral("05031990"));
  EXPECT_EQ(E->Text(), QStringLiteral("05.03.1990"));
  // The doubled backslash is C++ escaping; the mask itself holds one backslash before the slash.
  // The text then shows "/" although the separator is still a dot.
  E->SetEditMask(QStringLiteral("!99\\/99;1; "));
  E->SetText(QString());
  E->setCursorPosition(0);
  QTest::keyClicks(E, QStringLiteral("0503"));
  EXPECT_EQ(E->Text(), QStringLiteral("05/03"));
  FormatSettings.DateSeparator = Eski;
}

TEST_F(EditBases, MaskSaveFlagsRequiredPlacesAndCase) {
  auto *E = Place<TsMaskEdit>();
  // ">" turns letters to upper case, "L" and "0" are places that must be filled, and the 0 after
  // the semicolon keeps the dash out of Text.
  E->SetEditMask(QStringLiteral(">LL-000;0; "));
  E->SetText(QStringLiteral("ab123"));
  EXPECT_EQ(E->EditText(), QStringLiteral("AB-123"));
  EXPECT_EQ(E->Text(), QStringLiteral("AB123")); // literals are not saved
  EXPECT_NO_THROW(E->ValidateEdit());
  E->SetText(QStringLiteral("AB12"));
  EXPECT_THROW(E->ValidateEdit(), EDBEditError);
  // "AB12" is laid out as "AB-12 ", so the missing digit is at index 5, and the failed validation
  // leaves the caret there.
  EXPECT_EQ(E->cursorPosition(), 5);
  // Without a mask it is a plain edit again, keeping the text.
  E->SetEditMask(QString());
  // The text kept is the one without the dash, and the unfilled third digit stays as a trailing
  // space.
  EXPECT_EQ(E->Text(), QStringLiteral("AB12 "));
  Enter(E);
  E->end(false);
  QTest::keyClicks(E, QStringLiteral("xy"));
  EXPECT_EQ(E->Text(), QStringLiteral("AB12 xy"));
}

TEST_F(EditBases, TheButtonOfAComboEditSitsAtTheRightEndAndClicks) {
  auto *E = Place<TsComboEdit>();
  QList<TObject *> Clicks;
  E->OnButtonClick = [&](TObject *S) { Clicks << S; };
  EXPECT_EQ(E->ButtonWidth(), 21);
  const QRect B = E->Button()->geometry();
  // QRect::right() is the last pixel inside the rectangle, hence the 1 taken off along with the
  // frame width.
  EXPECT_EQ(B.right(), E->width() - 1 - E->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, E));
  EXPECT_EQ(E->textMargins().right(), 21);
  QTest::mouseClick(E->Button(), Qt::LeftButton);
  EXPECT_EQ(Clicks, QList<TObject *>({E}));
  EXPECT_TRUE(E->hasFocus());
  QTest::keyClick(E, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(Clicks.size(), 2);
  // Width 0 hides the button and gives the text the whole edit.
  E->SetButtonWidth(0);
  EXPECT_EQ(E->ButtonWidth(), 0);
  EXPECT_FALSE(E->Button()->isVisible());
  EXPECT_EQ(E->textMargins().right(), 0);
  // Alt+Down stands for a button click, as counted above, but with the button hidden it raises no
  // event and the count stays at 2.
  QTest::keyClick(E, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(Clicks.size(), 2);
}

TEST_F(EditBases, WithoutDirectInputOnlyTheProgramSetsTheText) {
  auto *E = Place<TsComboEdit>();
  E->SetDirectInput(false);
  E->SetText(QStringLiteral("seçilen"));
  Enter(E);
  E->end(false);
  QTest::keyClicks(E, QStringLiteral("abc"));
  QTest::keyClick(E, Qt::Key_Backspace);
  QApplication::clipboard()->setText(QStringLiteral("zz"));
  QTest::keyClick(E, Qt::Key_V, Qt::ControlModifier);
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), QStringLiteral("seçilen"));
  // Caret keys still work; what is refused is changing the text.
  QTest::keyClick(E, Qt::Key_Home);
  EXPECT_EQ(E->cursorPosition(), 0);
}

TEST_F(EditBases, DateEditReadsWritesAndPicksFromItsCalendar) {
  auto *E = Place<TDateEdit>();
  // Date 0 stands for "no date" in both directions: a blank or impossible text reads as 0, and
  // setting 0 blanks the digits but leaves the separators.
  EXPECT_EQ(E->Date(), 0);
  EXPECT_TRUE(E->IsBlank());
  E->SetDate(EncodeDate(2024, 3, 5));
  EXPECT_EQ(E->Text(), QStringLiteral("05.03.2024"));
  EXPECT_EQ(E->Date(), EncodeDate(2024, 3, 5));
  Enter(E);
  E->setCursorPosition(0);
  // Overwrites day and month of 05.03.2024, giving 31.02.2024. Reading it yields 0 and does not
  // throw.
  QTest::keyClicks(E, QStringLiteral("3102"));
  EXPECT_EQ(E->Date(), 0); // 31 February is no date
  E->SetDate(0);
  EXPECT_EQ(E->Text(), QStringLiteral("  .  .    "));

  E->SetDate(EncodeDate(2024, 3, 5));
  int Accepted = 0;
  E->OnAcceptDate = [&](TObject *) { ++Accepted; };
  QTest::mouseClick(E->Button(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return E->CalendarShowing(); }));
  auto *Cal = QApplication::activePopupWidget()->findChild<QCalendarWidget *>();
  ASSERT_NE(Cal, nullptr);
  EXPECT_EQ(Cal->selectedDate(), QDate(2024, 3, 5));
  // QTest sends keys straight to the widget it is given, so they must go to the calendar's inner
  // day view. Right moves from the 5th to the 6th and Return accepts it.
  QWidget *Grid = Cal->findChild<QAbstractItemView *>();
  QTest::keyClick(Grid, Qt::Key_Right);
  QTest::keyClick(Grid, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !E->CalendarShowing(); }));
  EXPECT_EQ(E->Date(), EncodeDate(2024, 3, 6));
  EXPECT_EQ(Accepted, 1);
}

TEST_F(EditBases, CalcEditFormatsByItsSettings) {
  auto *E = Place<TCalcEdit>();
  // With two decimals 1234.5 shows one digit unless the places are always shown; with none, 7.6
  // rounds to 8. In the last row the display format outranks the two decimal places and gives
  // three.
  struct {
    int Decimals;
    bool Always, ZeroEmpty;
    const char *Format;
    double Value;
    QString Shown;
  } Cases[] = {
      {2, false, true, "", 1234.5, QStringLiteral("1.234,5")},
      {2, true, true, "", 1234.5, QStringLiteral("1.234,50")},
      {2, true, true, "", 0, QString()},
      {2, true, false, "", 0, QStringLiteral("0,00")},
      {0, false, true, "", 7.6, QStringLiteral("8")},
      {2, false, true, "#,##0.000", 3.25, QStringLiteral("3,250")},
  };
  for (const auto &C : Cases) {
    E->SetDecimalPlaces(C.Decimals);
    E->SetDecimalPlacesAlwaysShown(C.Always);
    E->SetZeroEmpty(C.ZeroEmpty);
    E->SetDisplayFormat(QString::fromLatin1(C.Format));
    E->SetValue(C.Value);
    EXPECT_EQ(E->text(), C.Shown) << C.Value << " " << C.Format;
  }
}

TEST_F(EditBases, CalcEditTakesNumbersOnlyAndReadsThemOnLeaving) {
  auto *E = Place<TCalcEdit>();
  E->SetDecimalPlacesAlwaysShown(true);
  E->SetValue(1500);
  EXPECT_EQ(E->text(), QStringLiteral("1.500,00"));
  Enter(E);
  EXPECT_EQ(E->text(), QStringLiteral("1500,00")); // no thousands while typing
  E->selectAll();
  // The leading minus is taken, the "a" is dropped, the dot becomes the decimal comma, 5 and 6
  // exceed the two decimal places, and a minus at the end has no place.
  QTest::keyClicks(E, QStringLiteral("-12a.3456-"));
  EXPECT_EQ(E->text(), QStringLiteral("-12,34"));
  EXPECT_DOUBLE_EQ(E->Value(), -12.34);
  Other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(E->text(), QStringLiteral("-12,34"));
  // With FormatOnEditing the typed text is shown formatted as well; bounds hold on leaving.
  E->SetFormatOnEditing(true);
  E->SetMinValue(0);
  E->SetMaxValue(1000);
  Enter(E);
  EXPECT_EQ(E->text(), QString()); // the bounded value 0, shown empty (ZeroEmpty)
  E->selectAll();
  // 25000 lies above the maximum, so leaving the edit cuts it to 1000.
  QTest::keyClicks(E, QStringLiteral("25000"));
  Other->setFocus(Qt::TabFocusReason);
  EXPECT_DOUBLE_EQ(E->Value(), 1000);
  EXPECT_EQ(E->text(), QStringLiteral("1.000,00"));
}

TEST_F(EditBases, CalcEditsCalculatorGivesItsResult) {
  auto *E = Place<TCalcEdit>();
  E->SetValue(12);
  QTest::mouseClick(E->Button(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return E->CalculatorShowing(); }));
  QWidget *Calc = QApplication::activePopupWidget();
  // The calculator starts from the edit's 12, so this is 12 * 3 = 36, plus 1.5. Before Return the
  // display still shows the operand being typed; Return completes the sum to 37.5.
  QTest::keyClicks(Calc, QStringLiteral("*3+1.5"));
  EXPECT_EQ(Calc->findChild<QLabel *>(QStringLiteral("Display"))->text(), QStringLiteral("1,5"));
  QTest::keyClick(Calc, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !E->CalculatorShowing(); }));
  EXPECT_DOUBLE_EQ(E->Value(), 37.5);
  // Esc closes it and keeps the value.
  QTest::mouseClick(E->Button(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return E->CalculatorShowing(); }));
  QTest::keyClicks(QApplication::activePopupWidget(), QStringLiteral("99"));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !E->CalculatorShowing(); }));
  EXPECT_DOUBLE_EQ(E->Value(), 37.5);
}

TEST_F(EditBases, CheckListBoxTogglesByClickAndSpaceAndReportsOnlyTheUsersClicks) {
  auto *L = Place<TCheckListBox>();
  // Replaces the single-line height given by Place, so that all three 16-pixel lines are in view
  // and can be clicked.
  L->SetBounds(8, 40, 150, 120);
  L->SetItemHeight(16);
  for (const char *S : {"Tek", "Çift", "Suit"})
    L->Items().Add(QString::fromUtf8(S));
  int Clicks = 0;
  L->OnClickCheck = [&](TObject *) { ++Clicks; };
  EXPECT_FALSE(L->Checked(0));
  EXPECT_EQ(L->visualItemRect(L->item(1)).height(), 16);
  L->SetChecked(2, true);
  EXPECT_TRUE(L->Checked(2));
  EXPECT_EQ(Clicks, 0);
  // A click on the check box of line 1.
  const QRect R = L->visualItemRect(L->item(1));
  QStyleOptionViewItem Opt;
  Opt.initFrom(L);
  Opt.rect = R;
  // The style reserves room for a check box when this feature is set; without it the rectangle
  // asked for below would not locate the box to click.
  Opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect Box = L->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Opt, L);
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, Box.center());
  EXPECT_TRUE(L->Checked(1));
  EXPECT_EQ(Clicks, 1);
  Enter(L);
  L->SetItemIndex(0);
  QTest::keyClick(L, Qt::Key_Space);
  EXPECT_TRUE(L->Checked(0));
  EXPECT_EQ(Clicks, 2);
  // All three lines are checked by now, and clearing them from code leaves the click count at 2.
  L->CheckNone();
  EXPECT_FALSE(L->Checked(0) || L->Checked(1) || L->Checked(2));
  EXPECT_EQ(Clicks, 2);
  EXPECT_THROW(L->Checked(3), EListError);
}

} // namespace
