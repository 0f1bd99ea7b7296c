// The form bases: the state code's change rule, the prefix, the sort combo lookup and
// the centring of record cards in the MDI client.
#include "dklib/controls/DkFormBaseU.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TypInfo.h"

#include <gtest/gtest.h>

namespace {

// Counts the notifications a descendant receives.
class TCountingList : public TDkFormBaseF {
public:
  using TDkFormBaseF::TDkFormBaseF;
  int Changes = 0, Prefixes = 0;

protected:
  // The count is already 1 after creation, so the first code is set once the descendant is
  // constructed; a virtual call from the base's constructor would not reach this override.
  void DurumKoduChange() override { ++Changes; }
  void PrefixChange() override { ++Prefixes; }
};

class TCountingCard : public TDkFormBaseKytF {
public:
  using TDkFormBaseKytF::TDkFormBaseKytF;
  int Changes = 0, Prefixes = 0;

protected:
  void DurumKoduChange() override { ++Changes; }
  void PrefixChange() override { ++Prefixes; }
};

TEST(DkFormBase, ListFormsRunTheChangeOnlyForANewCode) {
  auto *F = CreateForm<TCountingList>(nullptr);
  std::unique_ptr<TCountingList> Guard(F);
  EXPECT_EQ(F->FormDurumKodu(), -1);
  EXPECT_EQ(F->Changes, 1); // creation: 0 -> -1
  F->SetFormDurumKodu(-1);
  EXPECT_EQ(F->Changes, 1);
  // The open-form routine writes the code by the property's name.
  SetPropValue(F, QStringLiteral("FormDurumKodu"), 5);
  EXPECT_EQ(F->FormDurumKodu(), 5);
  EXPECT_EQ(F->Changes, 2);
  F->SetFormPrefix(QStringLiteral("X"));
  F->SetFormPrefix(QStringLiteral("X"));
  // The prefix has no such rule: the same text set twice notifies twice.
  EXPECT_EQ(F->Prefixes, 2);
  EXPECT_FALSE(F->NesneOzellestirmeYuklendi());
}

TEST(DkFormBase, CardsRunTheChangeEveryTime) {
  auto *F = CreateForm<TCountingCard>(nullptr);
  std::unique_ptr<TCountingCard> Guard(F);
  EXPECT_EQ(F->FormDurumKodu(), 0);
  EXPECT_EQ(F->Changes, 1); // creation sets 0 and still runs it
  F->SetFormDurumKodu(0);
  // The setter does not compare with the old code, so 0 over 0 counts again.
  EXPECT_EQ(F->Changes, 2);
  EXPECT_EQ(GetPropValue(F, QStringLiteral("FormDurumKodu")).toInt(), 0);
  F->SetFromPrefix(QStringLiteral("P"));
  EXPECT_EQ(F->Prefixes, 1);
}

TEST(DkFormBase, SortComboIsFoundInTheFilterPanelOrOnTheForm) {
  auto *F = CreateForm<TDkFormBaseF>(nullptr);
  std::unique_ptr<TDkFormBaseF> Guard(F);
  EXPECT_EQ(F->GetComboSIRA(), nullptr);
  auto *Own = new TComboBox(F);
  Own->SetName(QStringLiteral("ComboSIRA1"));
  Own->SetParent(F);
  EXPECT_EQ(F->GetComboSIRA(), Own);
  auto *Panel = new TPanel(F);
  Panel->SetName(QStringLiteral("FR_FilterSort1"));
  Panel->SetParent(F);
  // The second combo has the same name but belongs to the panel. With both present the panel's
  // combo wins over the form's own.
  auto *InPanel = new TComboBox(Panel);
  InPanel->SetName(QStringLiteral("ComboSIRA1"));
  InPanel->SetParent(Panel);
  EXPECT_EQ(F->GetComboSIRA(), InPanel);
}

TEST(DkFormBase, CentringHalvesTowardsZero) {
  // A card wider than the client area gets a negative Left.
  const QPoint P = TDkFormBaseKytF::CenteredInMainClient(500, 400, 40, 701, 300);
  // Integer division cuts towards zero, so 500 - 701 = -201 gives -100; a shift or rounding down
  // would give -101.
  EXPECT_EQ(P.x(), -100); // -201 / 2
  EXPECT_EQ(P.y(), 30);   // (400 - 40 - 300) / 2
}

TEST(DkFormBase, CardOpensCentredInTheMdiClient) {
  auto *Main = CreateForm<TForm>(nullptr);
  std::unique_ptr<TForm> Guard(Main);
  Main->SetFormStyle(fsMDIForm);
  Main->resize(900, 700);
  auto *Top = new TPanel(Main);
  Top->SetParent(Main);
  Top->SetHeight(50);
  Top->SetAlign(alTop);
  Application->SetMainForm(Main);
  Main->Show();

  // The card is owned by the main form and needs no guard of its own.
  auto *Card = CreateForm<TDkFormBaseKytF>(Main);
  Card->resize(300, 200);
  Card->SetFormStyle(fsMDIChild);
  Card->Show();
  QCoreApplication::processEvents();
  ASSERT_NE(Card->MDIWindow(), nullptr);
  // The 50 is the height that the top panel takes from the client area. The size is that of the
  // MDI window around the card, not the card's 300 by 200.
  const QPoint Expected = TDkFormBaseKytF::CenteredInMainClient(
      Main->ClientWidth(), Main->ClientHeight(), 50, Card->MDIWindow()->width(), Card->MDIWindow()->height());
  EXPECT_EQ(Card->MDIWindow()->pos(), Expected);
  // Guard deletes the main form at the end of the test, so the application must let go of it first
  // or it would keep a dangling pointer.
  Application->SetMainForm(nullptr);
}

} // namespace
