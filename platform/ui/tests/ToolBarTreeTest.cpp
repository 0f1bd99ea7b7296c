// Tool bars (button layout, drop-down menus through WM_NOTIFY) and tree views (nodes,
// selection, node images).
#include "UiTestUtil.h"

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace UiTest;

namespace {

TToolButton *AddButton(TForm *F, TToolBar *Bar, const QString &ACaption, TToolButtonStyle AStyle = tbsButton) {
  auto *B = new TToolButton(F);
  B->SetCaption(ACaption);
  B->SetStyle(AStyle);
  B->SetParent(Bar);
  return B;
}

class ToolBarTest : public testing::Test {
protected:
  void SetUp() override {
    F = std::make_unique<TForm>();
    F->resize(600, 300);
    Bar = new TToolBar(F.get());
    Bar->SetParent(F.get());
  }
  void TearDown() override {
    if (Menu && Menu->QtMenu()->isVisible())
      Menu->QtMenu()->hide();
  }
  std::unique_ptr<TForm> F;
  TToolBar *Bar = nullptr;
  TPopupMenu *Menu = nullptr;
};

TEST_F(ToolBarTest, ButtonsStandLeftToRightInIndexOrderAndHiddenOnesTakeNoRoom) {
  auto *B1 = AddButton(F.get(), Bar, "Yeni");
  auto *Sep = AddButton(F.get(), Bar, "", tbsSeparator);
  auto *Drop = AddButton(F.get(), Bar, "Liste", tbsDropDown);
  auto *Hidden = AddButton(F.get(), Bar, "Gizli");
  Hidden->SetVisible(false);
  auto *Check = AddButton(F.get(), Bar, "Onay", tbsCheck);

  ASSERT_EQ(Bar->ButtonCount(), 5);
  EXPECT_EQ(Drop->Index(), 2);
  EXPECT_EQ(Bar->Buttons(4), Check);
  // Without captions shown the buttons have the bar's button width; a separator its own.
  EXPECT_EQ(B1->Left(), 0);
  EXPECT_EQ(B1->Width(), Bar->ButtonWidth());
  EXPECT_EQ(Sep->Left(), B1->Width());
  EXPECT_EQ(Sep->Width(), Sep->SeparatorWidth());
  EXPECT_EQ(Drop->Left(), Sep->Left() + Sep->Width());
  EXPECT_GT(Drop->Width(), B1->Width()); // the arrow needs room
  EXPECT_EQ(Check->Left(), Drop->Left() + Drop->Width());

  // Showing the hidden one pushes the rest to the right; moving a button reorders them.
  Hidden->SetVisible(true);
  EXPECT_EQ(Hidden->Left(), Drop->Left() + Drop->Width());
  EXPECT_EQ(Check->Left(), Hidden->Left() + Hidden->Width());
  Check->SetIndex(0);
  EXPECT_EQ(Check->Left(), 0);
  EXPECT_EQ(B1->Left(), Check->Width());
  EXPECT_EQ(B1->Index(), 1);
}

TEST_F(ToolBarTest, CaptionsWidenAllButtonsToTheWidestAndAnAutoSizedBarFitsThem) {
  Bar->SetAlign(alNone);
  Bar->SetAutoSize(true);
  auto *Short = AddButton(F.get(), Bar, "Oda");
  auto *Long = AddButton(F.get(), Bar, "Misafir Listesi");
  EXPECT_EQ(Bar->Width(), 2 * Bar->ButtonWidth());

  Bar->SetShowCaptions(true);
  const int Text = QFontMetrics(Bar->Font()).horizontalAdvance("Misafir Listesi");
  EXPECT_GT(Long->Width(), Text);
  EXPECT_EQ(Short->Width(), Long->Width());
  EXPECT_EQ(Long->Left(), Short->Width());
  EXPECT_EQ(Bar->Width(), Long->Left() + Long->Width());
  EXPECT_EQ(Bar->Height(), Long->Height());

  // A shorter caption narrows the bar again; a button that leaves the bar is no longer counted.
  Long->SetCaption("Liste");
  EXPECT_LT(Long->Width(), Text);
  EXPECT_EQ(Bar->Width(), Long->Left() + Long->Width());
  Short->SetParent(F.get());
  EXPECT_EQ(Bar->ButtonCount(), 1);
  EXPECT_EQ(Long->Left(), 0);
  delete Long;
  EXPECT_EQ(Bar->ButtonCount(), 0);
}

TEST_F(ToolBarTest, DropDownNotificationOpensTheButtonsMenuUnderIt) {
  auto *B1 = AddButton(F.get(), Bar, "Yeni");
  auto *Drop = AddButton(F.get(), Bar, "Liste", tbsDropDown);
  Menu = new TPopupMenu(F.get());
  auto *Item = new TMenuItem(F.get());
  Item->SetCaption("Tümü");
  Menu->Items()->Add(Item);
  Drop->SetDropdownMenu(Menu);
  F->Show();

  auto Notify = [&](int ACode, int AItem) {
    TNMToolBar N;
    N.hdr.hwndFrom = Bar->Handle();
    N.hdr.idFrom = Bar->Handle();
    N.hdr.code = ACode;
    N.iItem = AItem;
    SendMessage(Bar->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&N));
  };
  // Another code, a button without a menu, or an index out of range: nothing opens.
  Notify(TBN_DROPDOWN - 1, Drop->Index());
  Notify(TBN_DROPDOWN, B1->Index());
  Notify(TBN_DROPDOWN, 7);
  EXPECT_FALSE(Menu->QtMenu()->isVisible());
  EXPECT_EQ(Menu->PopupComponent(), nullptr);

  Notify(TBN_DROPDOWN, Drop->Index());
  EXPECT_TRUE(Menu->QtMenu()->isVisible());
  EXPECT_EQ(Menu->PopupComponent(), Drop);
  EXPECT_EQ(Menu->PopupPoint(), Drop->ClientToScreen(QPoint(0, Drop->Height())));
  Menu->QtMenu()->hide();

  // Clicking the arrow part opens it too; clicking the button part runs OnClick only.
  int Clicks = 0;
  Drop->OnClick = [&](TObject *) { ++Clicks; };
  QTest::mouseClick(Drop, Qt::LeftButton, Qt::NoModifier, QPoint(5, Drop->height() / 2));
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(Menu->QtMenu()->isVisible());
  QTest::mousePress(Drop, Qt::LeftButton, Qt::NoModifier, QPoint(Drop->width() - 3, Drop->height() / 2));
  EXPECT_TRUE(Menu->QtMenu()->isVisible());
  EXPECT_EQ(Clicks, 1);
}

TEST_F(ToolBarTest, AGoneMenuOrBarLeavesNoDanglingLink) {
  auto *Drop = AddButton(F.get(), Bar, "Liste", tbsDropDown);
  auto *M = new TPopupMenu(F.get());
  Drop->SetDropdownMenu(M);
  delete M;
  EXPECT_EQ(Drop->DropdownMenu(), nullptr);
  EXPECT_FALSE(Drop->CheckMenuDropdown());

  // The bar goes first (its buttons with it), then the form frees what is left.
  auto *Other = new TToolBar(F.get());
  Other->SetParent(F.get());
  AddButton(F.get(), Other, "A");
  delete Other;
  F.reset();
}

TEST_F(ToolBarTest, OneMenuAsDropDownAndPopupMenuOutlivesLettingGoOfEither) {
  // The menu belongs to no form, so only the button's own references can learn that it goes.
  for (const bool DropFirst : {true, false}) {
    SCOPED_TRACE(DropFirst ? "drop-down let go" : "popup menu let go");
    auto *Drop = AddButton(F.get(), Bar, "Liste", tbsDropDown);
    auto *M = new TPopupMenu(nullptr);
    Drop->SetDropdownMenu(M);
    Drop->SetPopupMenu(M);
    if (DropFirst)
      Drop->SetDropdownMenu(nullptr);
    else
      Drop->SetPopupMenu(nullptr);
    delete M;
    EXPECT_EQ(Drop->DropdownMenu(), nullptr);
    EXPECT_EQ(Drop->PopupMenu(), nullptr);
    delete Drop;
  }
}

// --- Tree views.

QPixmap Filled(const QColor &AColor) {
  QPixmap P(16, 16);
  P.fill(AColor);
  return P;
}

QColor IconColor(TTreeNode *N) { return N->QtItem()->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8); }

TEST(TreeView, NodesKeepTreeOrderAndCountEveryLevel) {
  TForm F;
  auto *T = new TTreeView(&F);
  TTreeNodes *Items = T->Items();
  TTreeNode *A = Items->Add(nullptr, "A");
  TTreeNode *B = Items->Add(A, "B");        // sibling of A
  TTreeNode *A1 = Items->AddChild(A, "A1");
  TTreeNode *A2 = Items->Add(A1, "A2");     // sibling of A1
  TTreeNode *A0 = Items->AddFirst(A1, "A0");
  TTreeNode *Z = Items->Insert(A, "Z");     // before A

  EXPECT_EQ(Items->Count(), 6);
  EXPECT_EQ(Items->GetFirstNode(), Z);
  QStringList Order;
  for (TTreeNode *N = Items->GetFirstNode(); N; N = N->GetNext())
    Order << N->Text();
  EXPECT_EQ(Order, QStringList({"Z", "A", "A0", "A1", "A2", "B"}));
  EXPECT_EQ(Items->Item(3), A1);
  EXPECT_THROW(Items->Item(6), EListError);
  EXPECT_EQ(A->Count(), 3);
  EXPECT_EQ(A2->Parent(), A);
  EXPECT_EQ(A2->Level(), 1);
  EXPECT_EQ(A0->Index(), 0);
  EXPECT_EQ(B->Index(), 2);
  EXPECT_EQ(T->topLevelItemCount(), 3);
  EXPECT_EQ(A->QtItem()->child(0)->text(0), "A0");

  int Tag = 5;
  A1->SetData(&Tag);
  EXPECT_EQ(A1->Data(), &Tag);

  // Deleting a node takes its children with it.
  A->Delete();
  EXPECT_EQ(Items->Count(), 2);
  EXPECT_EQ(Z->GetNextSibling(), B);
  Items->Clear();
  EXPECT_EQ(Items->Count(), 0);
  EXPECT_EQ(Items->GetFirstNode(), nullptr);
}

TEST(TreeView, SelectionFiresOnChangeAndShowsTheSelectedImage) {
  TForm F;
  TImageList Images;
  Images.Add(Filled(Qt::red));
  Images.Add(Filled(Qt::blue));
  auto *T = new TTreeView(&F);
  T->SetImages(&Images);
  TTreeNode *N1 = T->Items()->Add(nullptr, "Bir");
  TTreeNode *N2 = T->Items()->Add(nullptr, "İki");
  for (TTreeNode *N : {N1, N2}) {
    N->SetImageIndex(0);
    N->SetSelectedIndex(1);
  }
  QList<TTreeNode *> Changes;
  T->OnChange = [&](TObject *, TTreeNode *N) { Changes << N; };

  EXPECT_EQ(T->Selected(), nullptr);
  T->SetSelected(N2);
  EXPECT_EQ(T->Selected(), N2);
  EXPECT_TRUE(N2->Selected());
  EXPECT_EQ(IconColor(N2), QColor(Qt::blue));
  EXPECT_EQ(IconColor(N1), QColor(Qt::red));
  N1->SetSelected(true);
  EXPECT_EQ(IconColor(N2), QColor(Qt::red));
  EXPECT_EQ(IconColor(N1), QColor(Qt::blue));
  EXPECT_EQ(Changes, QList<TTreeNode *>({N2, N1}));

  // Deleting the selected node must not reach it through the selection signal; clearing
  // fires no change.
  N1->Delete();
  EXPECT_NE(T->Selected(), N1);
  Changes.clear();
  T->Items()->Clear();
  EXPECT_TRUE(Changes.isEmpty());
  EXPECT_EQ(T->Selected(), nullptr);
}

} // namespace
