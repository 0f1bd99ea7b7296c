// The find dialog: Turkish upper-casing on both sides, only text columns compared, the
// search going on after the cell found and backwards, a miss returning to where it
// started with its balloon, the stop button, the dataset's AfterScroll handler, the
// buttons' states, Ctrl+F in the grid and the dialog closing with its grid.
#include "dklib/controls/grid/DKDG_FindDialogU.h"
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace GridDialogTest;

namespace {

class FindDialog : public testing::Test {
protected:
  void SetUp() override {
    Genel.BalloonHint = &Balloon;
    Form = std::make_unique<TGuestF>(nullptr);
    Form->Grid->SetDkGenel1(&Genel);
    Form->Show();
    ASSERT_TRUE(Testing::WaitFor([&] { return Form->isVisible(); }));
    Form->Grid->SetSelectedIndex(0);
    Form->Grid->ExecuteFindDialog();
    D = DKDG_FindDialogF();
    ASSERT_TRUE(D);
    ASSERT_TRUE(Testing::WaitFor([&] { return D->isVisible(); }));
  }
  void TearDown() override {
    if (DKDG_FindDialogF())
      DKDG_FindDialogF()->Close();
    Balloon.HideHint();
  }
  void Type(const QString &AWord) {
    // Typed key by key where the test library can (it types ASCII only).
    D->Edit1->clear();
    bool Ascii = true;
    for (QChar C : AWord)
      Ascii = Ascii && C.unicode() < 128;
    if (Ascii)
      QTest::keyClicks(D->Edit1, AWord);
    else
      D->Edit1->insert(AWord);
  }
  // Where the grid stands: the record's code and the selected column.
  QString At() const {
    return QStringLiteral("%1/%2").arg(Form->Table->FieldByName(QStringLiteral("BLKODU"))->AsInteger()).arg(Form->Grid->SelectedIndex());
  }
  TBalloonHint Balloon;
  TDkGenelCmp Genel;
  std::unique_ptr<TGuestF> Form;
  TDKDG_FindDialogF *D = nullptr;
};

TEST_F(FindDialog, TurkishUpperCasingAndTheNextHits) {
  EXPECT_EQ(D->Caption(), QStringLiteral("Metin Ara"));
  EXPECT_FALSE(D->ActSonraki->Enabled());
  Type(QStringLiteral("ist"));
  Testing::SaveScreenshot(D->grab(), QStringLiteral("FindDialog.png"));
  // "Mehmet Ist" upper-cases to "MEHMET IST", which holds no "İST": the first hit is
  // "İSTANBUL", the next "istanbul"; Enter in the word searches on.
  QStringList Hits;
  for (int I = 0; I < 2; ++I) {
    QTest::keyClick(D->Edit1, Qt::Key_Return);
    Hits << At() + QLatin1Char(':') + QString::number(D->LastFoundColumn());
  }
  EXPECT_EQ(Hits, (QStringList{QStringLiteral("4/2:2"), QStringLiteral("6/2:2")}));
  EXPECT_FALSE(Balloon.ShowingHint());
  EXPECT_EQ(D->ActKapat->Caption(), QStringLiteral("Kapat"));
  // Nothing after the last one: back to where this search started, and the balloon.
  D->ActSonraki->Execute();
  EXPECT_EQ(At(), QStringLiteral("6/2"));
  EXPECT_EQ(D->LastFoundColumn(), -1);
  EXPECT_TRUE(Balloon.ShowingHint());
  EXPECT_EQ(Balloon.Description(), QStringLiteral("Aranan kelime bulunamadı."));
  // Backwards from there: "İSTANBUL" again (F2 is the action's shortcut).
  QTest::keyClick(D->Edit1, Qt::Key_F2);
  EXPECT_EQ(At(), QStringLiteral("4/2"));
  // Closing takes the balloon away.
  D->Close();
  EXPECT_FALSE(Balloon.ShowingHint());
}

TEST_F(FindDialog, NumberAndDateColumnsNeverMatch) {
  // "10" is the amount of the first row and "2026" the year of every date; "01" both.
  for (const char *Word : {"10", "2026", "01", "Yılmaz"}) {
    Form->Table->First();
    Form->Grid->SetSelectedIndex(0);
    Type(QString::fromUtf8(Word));
    D->ActSonraki->Execute();
    const bool Text = QByteArray(Word) == "Yılmaz";
    EXPECT_EQ(D->LastFoundColumn(), Text ? 1 : -1) << Word;
    EXPECT_EQ(At(), Text ? QStringLiteral("5/1") : QStringLiteral("1/0")) << Word;
  }
}

TEST_F(FindDialog, TheFirstSearchStartsAtTheFirstRecordInTheSelectedColumn) {
  // On the last record, column ADI selected: "a" is found first in "Ali Veli" (record 1).
  Form->Table->Last();
  Form->Grid->SetSelectedIndex(1);
  Type(QStringLiteral("a"));
  D->ActSonraki->Execute();
  EXPECT_EQ(At(), QStringLiteral("1/1"));
  // The next one continues in the column after it: "Ankara".
  D->ActSonraki->Execute();
  EXPECT_EQ(At(), QStringLiteral("1/2"));
  // A new word starts from the first record again.
  Form->Table->Last();
  Type(QStringLiteral("ayşe"));
  D->ActSonraki->Execute();
  EXPECT_EQ(At(), QStringLiteral("2/1"));
}

TEST_F(FindDialog, AfterScrollRunsOnceAfterAHitAndNeverDuringTheWalk) {
  int Scrolls = 0;
  Form->Table->AfterScroll = [&](TDataSet *) { ++Scrolls; };
  Type(QStringLiteral("can"));
  D->ActSonraki->Execute();
  EXPECT_EQ(At(), QStringLiteral("5/1"));
  EXPECT_EQ(Scrolls, 1);
  EXPECT_TRUE(Form->Table->AfterScroll != nullptr);
  Type(QStringLiteral("yok böyle"));
  Scrolls = 0;
  D->ActSonraki->Execute();
  EXPECT_EQ(Scrolls, 0);
  EXPECT_EQ(At(), QStringLiteral("5/1"));
  EXPECT_TRUE(Form->Table->AfterScroll != nullptr);
  EXPECT_FALSE(Form->Table->ControlsDisabled());
}

TEST_F(FindDialog, BlankWordsDisableTheSearches) {
  for (const char *Word : {"", "   "}) {
    Type(QString::fromLatin1(Word));
    EXPECT_FALSE(D->ActSonraki->Enabled()) << Word;
    EXPECT_FALSE(D->ActOnceki->Enabled()) << Word;
    EXPECT_FALSE(D->BtnSonraki->isEnabled()) << Word;
  }
  Type(QStringLiteral(" x"));
  EXPECT_TRUE(D->ActSonraki->Enabled());
  EXPECT_TRUE(D->ActOnceki->Enabled());
}

TEST_F(FindDialog, DurStopsALongSearchAndTheGridReturns) {
  // Many rows without the word; the stop button is pressed while the search runs.
  Form->Table->DisableControls();
  for (int I = 0; I < 20000; ++I)
    Form->Table->AppendRecord({100 + I, QStringLiteral("Misafir"), QStringLiteral("Ankara"), 1.0, 46000.0});
  Form->Table->EnableControls();
  Form->Table->First();
  Form->Table->Next();
  Form->Grid->SetSelectedIndex(1);
  Type(QStringLiteral("yok"));
  QString During;
  bool Pressed = false;
  QTimer::singleShot(0, [&] {
    During = D->BtnKapat->text();
    Pressed = D->Searching();
    QTest::mouseClick(D->BtnKapat, Qt::LeftButton);
  });
  D->ActSonraki->Execute();
  EXPECT_TRUE(Pressed);
  EXPECT_EQ(During, QStringLiteral("Dur"));
  EXPECT_EQ(D->BtnKapat->text(), QStringLiteral("Kapat"));
  EXPECT_TRUE(D->isVisible()); // the stop did not close the dialog
  EXPECT_EQ(At(), QStringLiteral("2/1"));
  EXPECT_FALSE(D->Searching());
}

TEST_F(FindDialog, CtrlFInTheGridAndTheGridGoing) {
  D->Close();
  ASSERT_FALSE(D->isVisible());
  Form->Grid->SetDk_KeyDownSearchEnabled(false);
  QTest::keyClick(Form->Grid, Qt::Key_F, Qt::ControlModifier);
  Testing::Settle();
  EXPECT_FALSE(D->isVisible());
  Form->Grid->SetDk_KeyDownSearchEnabled(true);
  QTest::keyClick(Form->Grid, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(Testing::WaitFor([&] { return D->isVisible(); }));
  EXPECT_EQ(D->Grid(), Form->Grid);
  // The grid goes: the dialog that shows it closes.
  delete Form->Grid;
  Form->Grid = nullptr;
  EXPECT_FALSE(D->isVisible());
  EXPECT_EQ(D->Grid(), nullptr);
}

} // namespace
