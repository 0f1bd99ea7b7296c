// The two-list dialog: moving items with the buttons, Space and dragging, the sorted lists,
// the buttons' states, OK taking both lists back and Cancel leaving them, and the texts and
// translation of the form on show.
#include "dklib/controls/DkDualListBoxU.h"
#include "dklib/controls/DkDualListDialogU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Texts come back in row order, so comparing the result checks the sorting as well as the
// contents.
QStringList Items(const TListBox *AList) {
  QStringList R;
  for (int I = 0; I < AList->count(); ++I)
    R << AList->item(I)->text();
  return R;
}

QStringList Lines(const TStrings &AList) { return AList.ToStringList(); }

// Clears first, so the list ends up with exactly ALines whatever it held before.
void SetLines(TStrings &AList, const QStringList &ALines) {
  AList.Clear();
  for (const QString &S : ALines)
    AList.Add(S);
}

// Runs the dialog; AUser drives the form while it is shown modally.
bool RunDialog(TDkDualListDialog &ADialog, const std::function<void(TDkDualListBoxF *)> &AUser) {
  // Stays false when no dialog form appeared, so a run whose checks in AUser were skipped fails
  // instead of passing silently.
  bool Driven = false;
  // Queued before Execute, because Execute blocks until the form closes; the timer then fires
  // inside the modal loop. AUser has to end the dialog itself (OK, Cancel or Escape), or Execute
  // does not return.
  QTimer::singleShot(0, [&] {
    TDkDualListBoxF *F = nullptr;
    Testing::WaitFor([&] {
      F = qobject_cast<TDkDualListBoxF *>(QApplication::activeModalWidget());
      return F && F->isVisible();
    });
    if (!F) {
      // Some other modal window may be up instead; closing it lets the blocked call return, and
      // the Driven check then reports the failure.
      if (QWidget *W = QApplication::activeModalWidget())
        W->close();
      return;
    }
    Driven = true;
    AUser(F);
  });
  const bool Result = ADialog.Execute();
  EXPECT_TRUE(Driven);
  return Result;
}

// Sends a real mouse click, so the button's own handler and enabled state take part, unlike a
// direct call of MoveSelected.
void Click(QWidget *AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }

class DkDualListDialog : public ::testing::Test {
protected:
  void SetUp() override {
    Testing::NewHome();
    // Deliberately unsorted, with mixed letter case and Turkish letters, so that the sorting
    // shows. The tests count on five items here and one in the second list.
    SetLines(D.List1(), {QStringLiteral("Şehir"), QStringLiteral("adres"), QStringLiteral("Cari"),
                         QStringLiteral("Ülke"), QStringLiteral("İlçe")});
    SetLines(D.List2(), {QStringLiteral("Unvan")});
    D.SetTitle(QStringLiteral("Alanlar"));
    D.SetLabel1Caption(QStringLiteral("Kullanılabilir"));
    D.SetLabel2Caption(QStringLiteral("Seçilenler"));
    D.SetCaption_BtnOK(QStringLiteral("Tamam"));
    D.SetCaption_BtnCnc(QStringLiteral("İptal"));
  }
  TDkDualListDialog D;
};

} // namespace

TEST_F(DkDualListDialog, MoveAllEmptiesTheLeftListAndCancelKeepsBothLists) {
  // Copies taken before the dialog runs, to compare with the component's lists after Cancel.
  const QStringList Old1 = Lines(D.List1()), Old2 = Lines(D.List2());
  const bool Ok = RunDialog(D, [&](TDkDualListBoxF *F) {
    EXPECT_EQ(F->ListBox1->count(), 5);
    Click(F->IncAllBtn);
    EXPECT_EQ(F->ListBox1->count(), 0);
    EXPECT_FALSE(F->IncBtn->Enabled());
    EXPECT_FALSE(F->IncAllBtn->Enabled());
    EXPECT_TRUE(F->ExclAllBtn->Enabled());
    // The five moved items join the one already there.
    EXPECT_EQ(F->ListBox2->count(), 6);
    Click(F->CancelBtn);
  });
  EXPECT_FALSE(Ok);
  EXPECT_EQ(Lines(D.List1()), Old1);
  EXPECT_EQ(Lines(D.List2()), Old2);
}

TEST_F(DkDualListDialog, OkTakesBothSortedListsBack) {
  const bool Ok = RunDialog(D, [&](TDkDualListBoxF *F) {
    // Sorted in the Turkish order, letter case aside.
    EXPECT_EQ(Items(F->ListBox1), (QStringList{QStringLiteral("adres"), QStringLiteral("Cari"),
                                               QStringLiteral("İlçe"), QStringLiteral("Şehir"),
                                               QStringLiteral("Ülke")}));
    EXPECT_FALSE(F->IncBtn->Enabled()) << "nothing selected yet";
    // Rows count in the sorted order: 1 is Cari and 3 is Şehir, so adres, İlçe and Ülke stay
    // behind.
    F->ListBox1->item(1)->setSelected(true);
    F->ListBox1->item(3)->setSelected(true);
    EXPECT_TRUE(F->IncBtn->Enabled());
    Click(F->IncBtn);
    Click(F->OkBtn);
  });
  EXPECT_TRUE(Ok);
  EXPECT_EQ(Lines(D.List1()), (QStringList{QStringLiteral("adres"), QStringLiteral("İlçe"), QStringLiteral("Ülke")}));
  EXPECT_EQ(Lines(D.List2()), (QStringList{QStringLiteral("Cari"), QStringLiteral("Şehir"), QStringLiteral("Unvan")}));
}

TEST_F(DkDualListDialog, AfterAMoveTheSourceKeepsASelectionNearTheOldOne) {
  // Made without Execute, so there is no modal loop and the test can call the form's methods
  // directly. The form has no owner and is freed by the pointer, before the fixture's D that it
  // refers to.
  std::unique_ptr<TDkDualListBoxF> F(CreateForm<TDkDualListBoxF>(nullptr));
  F->DkDualListDialog = &D;
  F->Show();
  struct TCase {
    QList<int> Selected;
    int Expected; // the selected row afterwards, -1 when the list is empty
  } Cases[] = {{{1, 2}, 1}, {{2}, 1}, {{0}, 0}, {{0}, -1}};
  // The cases run on one form and build on each other, shrinking the list 5, 3, 2, 1, 0. The
  // expected row is the lowest one moved, capped at the new last row: moving row 2 of three leaves
  // two items, so row 1 is selected.
  for (const TCase &C : Cases) {
    // The previous move left a row selected; without clearing it, that row would move too and the
    // count below would be wrong.
    F->ListBox1->clearSelection();
    for (int I : C.Selected)
      F->ListBox1->item(I)->setSelected(true);
    const int Before = F->ListBox1->count();
    F->MoveSelected(F->ListBox1, F->ListBox2);
    ASSERT_EQ(F->ListBox1->count(), Before - C.Selected.size());
    const QList<QListWidgetItem *> Sel = F->ListBox1->selectedItems();
    if (C.Expected < 0) {
      EXPECT_TRUE(Sel.isEmpty());
      EXPECT_FALSE(F->IncBtn->Enabled());
      EXPECT_FALSE(F->IncAllBtn->Enabled());
    } else {
      ASSERT_EQ(Sel.size(), 1);
      EXPECT_EQ(F->ListBox1->row(Sel.first()), C.Expected);
      EXPECT_TRUE(F->IncBtn->Enabled());
    }
  }
  EXPECT_EQ(Items(F->ListBox1), QStringList());
  // Checks only that the button agrees with the right list's selection, whether or not moved items
  // stay selected there.
  EXPECT_TRUE(F->ExclBtn->Enabled() == !F->ListBox2->selectedItems().isEmpty());
}

TEST_F(DkDualListDialog, SpaceAndDraggingMoveAcross) {
  std::unique_ptr<TDkDualListBoxF> F(CreateForm<TDkDualListBoxF>(nullptr));
  F->DkDualListDialog = &D;
  F->Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return F->isVisible(); }));
  // Space in the left list runs ">".
  F->ListBox1->setFocus();
  F->ListBox1->item(0)->setSelected(true);
  QTest::keyClick(F->ListBox1, Qt::Key_Space);
  EXPECT_EQ(F->ListBox1->count(), 4);
  EXPECT_TRUE(Items(F->ListBox2).contains(QStringLiteral("adres")));
  // Space in the right list runs "<" only with a selection.
  F->ListBox2->clearSelection();
  // Brings the buttons in line with the cleared selection before the key press; the count staying
  // at 2 shows that nothing moved.
  F->SetButtons();
  QTest::keyClick(F->ListBox2, Qt::Key_Space);
  EXPECT_EQ(F->ListBox2->count(), 2);
  // Row 0 is adres, sorted before Unvan, so the left list is back to five items for the dragging
  // below.
  F->ListBox2->item(0)->setSelected(true);
  QTest::keyClick(F->ListBox2, Qt::Key_Space);
  EXPECT_EQ(F->ListBox2->count(), 1);

  // A list takes only what the other list drags; a drop moves the source's selection.
  EXPECT_TRUE(F->ListDragOver(F->ListBox1, F->ListBox2));
  // The first argument is the list being dragged over, the second the control the drag comes from.
  EXPECT_TRUE(F->ListDragOver(F->ListBox2, F->ListBox1));
  EXPECT_FALSE(F->ListDragOver(F->ListBox1, F->ListBox1));
  EXPECT_FALSE(F->ListDragOver(F->ListBox2, F->OkBtn));
  F->ListBox1->clearSelection();
  F->ListBox1->item(0)->setSelected(true);
  F->ListBox1->item(1)->setSelected(true);
  F->ListDragDrop(F->ListBox1, F->ListBox1); // onto itself: nothing
  EXPECT_EQ(F->ListBox1->count(), 5);
  // Two selected items cross over: 5 and 1 become 3 and 3.
  F->ListDragDrop(F->ListBox2, F->ListBox1);
  EXPECT_EQ(F->ListBox1->count(), 3);
  EXPECT_EQ(F->ListBox2->count(), 3);
}

TEST_F(DkDualListDialog, OnShowTheFormTakesTheTextsAndIsTranslated) {
  const QString Lng = Testing::Home() + QStringLiteral("english.lng");
  // Each pair is the original text and its translation. The title and the button captions have no
  // pair, so they are expected unchanged below.
  WriteTextFile(Lng, QStringLiteral("Dil\r\nKullanılabilir=Available\r\nSeçilenler=Chosen\r\n"), TEncoding::UTF8);
  TFileSearch Search;
  Search.SetFilename(Lng);
  TDkGenelCmp Genel;
  Genel.FileSearch = &Search;
  D.SetDkGenel(&Genel);
  RunDialog(D, [&](TDkDualListBoxF *F) {
    EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Alanlar"));
    EXPECT_EQ(F->Label1->Caption(), QStringLiteral("Available"));
    EXPECT_EQ(F->Label2->Caption(), QStringLiteral("Chosen"));
    EXPECT_EQ(F->OkBtn->Caption(), QStringLiteral("Tamam"));
    EXPECT_EQ(F->CancelBtn->Caption(), QStringLiteral("İptal"));
    EXPECT_EQ(F->ClientWidth(), 419);
    EXPECT_EQ(F->ClientHeight(), 320);
    EXPECT_EQ(F->ListBox1->size(), QSize(180, 219));
    // Both lists hold items (five and one), which is enough for the move-all buttons; they need no
    // selection.
    EXPECT_TRUE(F->IncAllBtn->Enabled());
    EXPECT_TRUE(F->ExclAllBtn->Enabled());
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("dualListDialog.png")).isEmpty());
    // Escape closes the form so that Execute returns; the result does not matter here.
    QTest::keyClick(F, Qt::Key_Escape);
  });
  // Search is a local object that Genel merely points to, so the link is cut before both go out of
  // scope.
  Genel.FileSearch = nullptr;
}
