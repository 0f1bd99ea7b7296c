// The check list with values: the checked values as one text both ways, with and without
// values, other separators, and what a user's click does to them.
#include "dklib/controls/DkCheckListBoxU.h"

#include "platform/ui/Forms.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TList {
  std::unique_ptr<TForm> Form{CreateForm<TForm>(nullptr)};
  TDkCheckListBox *L = new TDkCheckListBox(Form.get());
  TList(std::initializer_list<const char *> AItems, std::initializer_list<const char *> AValues) {
    L->SetParent(Form.get());
    L->SetBounds(5, 5, 150, 100);
    for (const char *I : AItems)
      L->Items().Add(QString::fromUtf8(I));
    for (const char *V : AValues)
      L->Values().Add(QString::fromUtf8(V));
  }
  QList<bool> Checks() const {
    QList<bool> R;
    for (int I = 0; I < L->count(); ++I)
      R << L->Checked(I);
    return R;
  }
};

} // namespace

TEST(DkCheckListBox, CheckedValuesBothWays) {
  TList T({"Tek", "Çift", "Üç kişilik"}, {"1", "2", "3"});
  EXPECT_EQ(T.L->ClassName(), QStringLiteral("TDkCheckListBox"));
  EXPECT_EQ(T.L->Dk_CheckedValues(), QString());
  T.L->SetChecked(0, true);
  T.L->SetChecked(2, true);
  EXPECT_EQ(T.L->Dk_CheckedValues(), QStringLiteral("1,3,"));
  EXPECT_EQ(T.L->GetChecked(QStringLiteral(";")), QStringLiteral("1;3"));
  EXPECT_EQ(T.L->GetChecked(QString()), QStringLiteral("1,3"));
  EXPECT_EQ(T.L->GetCheckedCount(), 2);
  // Written back: the same items, whatever was checked before.
  T.L->CheckNone();
  T.L->SetChecked(1, true);
  T.L->SetDk_CheckedValues(QStringLiteral("1,3,"));
  EXPECT_EQ(T.Checks(), (QList<bool>{true, false, true}));

  struct TCase {
    const char *Values, *Separator;
    QList<bool> Checks;
  } Cases[] = {
      {"2", "", {false, true, false}},       {"3;1", ";", {true, false, true}},
      {"1,3", ";", {false, false, false}},   {"", "", {false, false, false}},
      {"2|x|3", "|", {false, true, true}},   {"12", "", {false, false, false}},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Values);
    T.L->SetChecked(QString::fromUtf8(C.Values), QString::fromUtf8(C.Separator));
    EXPECT_EQ(T.Checks(), C.Checks);
  }
}

TEST(DkCheckListBox, WithoutValuesTheTextsStandForThem) {
  TList T({"Oda", "Kat", "Bina"}, {});
  T.L->SetDk_CheckedValues(QStringLiteral("Bina,Oda"));
  EXPECT_EQ(T.Checks(), (QList<bool>{true, false, true}));
  EXPECT_EQ(T.L->Dk_CheckedValues(), QStringLiteral("Oda,Bina,"));
  // Values are needed for GetChecked.
  EXPECT_THROW(T.L->GetChecked(QString()), EListError);
  // SetChecked compares values only: without them nothing is checked.
  T.L->SetChecked(QStringLiteral("Oda"), QString());
  EXPECT_EQ(T.L->GetCheckedCount(), 0);
}

TEST(DkCheckListBox, AUsersClickShowsInTheCheckedValues) {
  TList T({"Tek", "Çift", "Üç kişilik"}, {"1", "2", "3"});
  T.Form->resize(170, 120);
  T.Form->Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return T.L->isVisible(); }));
  int Clicks = 0;
  T.L->OnClickCheck = [&](TObject *) { ++Clicks; };
  T.L->setFocus();
  T.L->SetItemIndex(1);
  QTest::keyClick(T.L, Qt::Key_Space);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(T.L->Dk_CheckedValues(), QStringLiteral("2,"));
  EXPECT_FALSE(Testing::SaveScreenshot(T.Form->grab(), QStringLiteral("dkCheckListBox.png")).isEmpty());
}
