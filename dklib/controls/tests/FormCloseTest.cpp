// Closing forms: the save-on-close confirmation of a card's datasets, and closing MDI
// children.
#include "dklib/core/general/DkGenelU.h"

#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

using namespace DkGenel;

namespace {

// The row is appended but not posted, so the table comes back in dsInsert with a record count of
// 0. That pending row is what the close check has to settle.
std::unique_ptr<TADMemTable> EditedTable() {
  auto T = std::make_unique<TADMemTable>();
  T->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
  T->CreateDataSet();
  T->Append();
  T->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("ALİ"));
  return T;
}

TEST(FormClose, PendingChangesFollowTheAnswer) {
  struct TCase {
    int Answer;
    TDataSetState After;
    int Records;
    bool Aborts;
  };
  const TCase Cases[] = {
      {6, dsBrowse, 1, false}, // Yes posts
      {7, dsBrowse, 0, false}, // No cancels
      {2, dsInsert, 0, true},  // Cancel keeps the form (and the record) open
  };
  // Each case starts from a new table and component. Yes turns the pending row into 1 record and
  // No leaves 0, both ending in dsBrowse. Cancel throws EAbort and the row is still in dsInsert.
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Answer);
    TDkGenelCmp G;
    // Starts as a kind the test does not expect, so finding mhtMesajOnay later also proves that
    // the hook was called.
    TMesajHookType Asked = mhtMesajBilgi;
    G.OnMessageHook = [&](bool &AAccept, TMesajHookType AKind, const QString &, int &AResult) {
      Asked = AKind;
      AAccept = true;
      AResult = C.Answer;
    };
    auto T = EditedTable();
    if (C.Aborts)
      EXPECT_THROW(G.FormClose_DsKontrol(T.get()), EAbort);
    else
      EXPECT_TRUE(G.FormClose_DsKontrol(T.get()));
    EXPECT_EQ(Asked, mhtMesajOnay);
    EXPECT_EQ(G.Cevap, C.Answer);
    EXPECT_EQ(T->State(), C.After);
    EXPECT_EQ(T->RecordCount(), C.Records);
  }
}

TEST(FormClose, BrowsingDatasetsAskNothing) {
  TDkGenelCmp G;
  bool Asked = false;
  // Sets both flags at once: should a question come after all, it is noted here.
  G.OnMessageHook = [&](bool &AAccept, TMesajHookType, const QString &, int &) { Asked = AAccept = true; };
  auto T = EditedTable();
  T->Post();
  // One table reaches dsBrowse by Post, the other by Cancel. The null entry between them must be
  // skipped without ending the check.
  auto U = EditedTable();
  U->Cancel();
  EXPECT_TRUE(G.FormClose_DsKontrolArray({T.get(), nullptr, U.get()}));
  EXPECT_FALSE(Asked);
}

TEST(FormClose, ChildrenAreClosedExceptTheKeptClasses) {
  TDkGenelCmp G;
  auto *Main = CreateForm<TForm>(nullptr);
  std::unique_ptr<TForm> Guard(Main);
  Main->SetFormStyle(fsMDIForm);
  Main->resize(800, 600);
  Application->SetMainForm(Main);
  Main->Show();
  auto MakeChild = [&](const QString &AName) {
    auto *F = CreateForm<TForm>(nullptr);
    F->SetName(AName);
    F->SetFormStyle(fsMDIChild);
    // caFree makes closing destroy the child, which is why the child count can fall to 0 further
    // down.
    F->OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
    F->Show();
    return F;
  };
  MakeChild(QStringLiteral("A"));
  MakeChild(QStringLiteral("B"));
  QCoreApplication::processEvents();
  ASSERT_EQ(Main->MDIChildCount(), 2);
  // Every child's class is TForm: keeping it closes none.
  G.ChildFormCloseB(Main, {QStringLiteral("TForm")});
  QCoreApplication::processEvents();
  EXPECT_EQ(Main->MDIChildCount(), 2);
  EXPECT_TRUE(G.ChildFormClose(Main));
  QCoreApplication::processEvents();
  EXPECT_EQ(Main->MDIChildCount(), 0);
  // Guard deletes the main form when the test ends, so Application must let go of the pointer
  // first.
  Application->SetMainForm(nullptr);
}

// Edit sits in Box and Box in the form, so the search climbs two levels from Edit. It goes upwards
// only: Edit is not found when starting from Box.
TEST(FormClose, ParentChainLookups) {
  auto *F = CreateForm<TForm>(nullptr);
  std::unique_ptr<TForm> Guard(F);
  auto *Box = new TGroupBox(F);
  Box->SetParent(F);
  auto *Edit = new TEdit(F);
  Edit->SetParent(Box);
  EXPECT_EQ(TDkGenelCmp::ComponentParentBulClass(Edit, Box->ClassName()), Box);
  EXPECT_EQ(TDkGenelCmp::ComponentParentBulClass(Edit, QStringLiteral("TPanel")), nullptr);
  EXPECT_TRUE(TDkGenelCmp::ComponentParentBulComp(Edit, Box));
  EXPECT_TRUE(TDkGenelCmp::ComponentParentBulComp(Edit, F));
  EXPECT_FALSE(TDkGenelCmp::ComponentParentBulComp(Box, Edit));
}

} // namespace
