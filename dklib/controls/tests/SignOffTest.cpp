// The forced sign-off: every child form of the main form closes without anybody being
// asked (cards cancel their pending edits), and the message hook in place before comes
// back afterwards.
#include "dklib/core/general/DkGenelU.h"

#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/Screenshot.h"
#include "testing/EventLoop.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

using namespace DkGenel;

namespace {

// A record card: its dataset holds an unsaved new record, and closing asks whether to
// save it (the card's own close check).
class TOrnekKartF : public TForm {
public:
  TOrnekKartF(TComponent *AOwner, TDkGenelCmp &AGenel) : TForm(AOwner) {
    Ds.FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
    Ds.CreateDataSet();
    Ds.Append();
    Ds.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Yarım kalan kayıt"));
    SetCaption(QStringLiteral("Arıza Kartı"));
    resize(300, 160);
    OnCloseQuery = [this, &AGenel](TObject *, bool &CanClose) {
      if (Refusals > 0) {
        --Refusals;
        CanClose = false;
        return;
      }
      CanClose = AGenel.FormClose_DsKontrol(&Ds);
    };
    OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  }
  QString ClassName() const override { return QStringLiteral("TOrnekKartF"); }
  TADMemTable Ds;
  int Refusals = 0;
};

class SignOffTest : public ::testing::Test {
protected:
  void SetUp() override {
    Main = CreateForm<TForm>(nullptr);
    Guard.reset(Main);
    Main->SetFormStyle(fsMDIForm);
    Main->SetCaption(QStringLiteral("Misafira"));
    Main->resize(800, 600);
    Application->SetMainForm(Main);
    Main->Show();
    G.OnMessageHook = [this](bool &AAccept, TMesajHookType, const QString &AText, int &) {
      Asked << AText;
      AAccept = true;
    };
  }
  void TearDown() override { Application->SetMainForm(nullptr); }

  TOrnekKartF *Card(int ARefusals = 0) {
    auto *F = CreateForm<TOrnekKartF>(nullptr, G);
    F->SetFormStyle(fsMDIChild);
    F->Refusals = ARefusals;
    auto *Edit = new TEdit(F);
    Edit->SetParent(F);
    Edit->setGeometry(12, 12, 240, 26);
    Edit->SetText(F->Ds.FieldByName(QStringLiteral("ADI"))->AsString());
    F->Show();
    F->MDIWindow()->move(40 + 60 * FCards, 30 + 50 * FCards);
    ++FCards;
    return F;
  }

  TDkZenvaraGenelCmp G;
  TForm *Main = nullptr;
  std::unique_ptr<TForm> Guard;
  QStringList Asked;

private:
  int FCards = 0;
};

TEST_F(SignOffTest, EveryChildClosesWithoutAQuestionAndTheHookComesBack) {
  QPointer<TOrnekKartF> A = Card(), B = Card();
  // One card refuses the first rounds: the sign-off waits for it.
  QPointer<TOrnekKartF> Stubborn = Card(3);
  auto *Plain = CreateForm<TForm>(nullptr);
  Plain->SetFormStyle(fsMDIChild);
  Plain->SetCaption(QStringLiteral("Oda Listesi"));
  Plain->OnClose = [](TObject *, TCloseAction &Act) { Act = caFree; };
  Plain->Show();
  Plain->MDIWindow()->move(420, 300);
  Testing::Settle();
  ASSERT_EQ(Main->MDIChildCount(), 4);
  ASSERT_FALSE(Testing::SaveScreenshot(Main->grab(), QStringLiteral("signoff_before.png")).isEmpty());

  // The cards' datasets are watched as they close: their new records are cancelled.
  int Cancelled = 0;
  for (TOrnekKartF *F : {A.data(), B.data(), Stubborn.data()})
    F->Ds.AfterCancel = [&](TDataSet *) { ++Cancelled; };

  G.SetZorlaOturumKapat(true);
  EXPECT_TRUE(G.ZorlaOturumKapat());
  Testing::Settle();
  EXPECT_EQ(Main->MDIChildCount(), 0);
  EXPECT_TRUE(A.isNull() && B.isNull() && Stubborn.isNull());
  EXPECT_EQ(Cancelled, 3);
  EXPECT_TRUE(Asked.isEmpty());
  // While signed off every message is taken and every question answered No.
  EXPECT_EQ(G.MesajYESNO(QStringLiteral("Devam?"), 0, 32), 7);
  EXPECT_EQ(G.MesajGosterONAY(mtFormClose, 0), 7);
  G.MesajBilgi(QStringLiteral("sessiz"), 1);
  EXPECT_TRUE(Asked.isEmpty());

  G.SetZorlaOturumKapat(false);
  EXPECT_FALSE(G.ZorlaOturumKapat());
  EXPECT_FALSE(static_cast<bool>(G.FSavedOnMessageHook));
  G.MesajBilgi(QStringLiteral("geri geldi"), 1);
  EXPECT_EQ(Asked, QStringList{QStringLiteral("geri geldi")});
}

TEST_F(SignOffTest, TheParkedHookSurvivesRepeatsAndAMissingOneStaysMissing) {
  // Set twice: the first hook stays parked.
  G.SetZorlaOturumKapat(true);
  G.SetZorlaOturumKapat(true);
  G.SetZorlaOturumKapat(false);
  G.MesajBilgi(QStringLiteral("bir"), 1);
  EXPECT_EQ(Asked, QStringList{QStringLiteral("bir")});
  // Clearing without a sign-off leaves the hook in place.
  G.SetZorlaOturumKapat(false);
  G.MesajBilgi(QStringLiteral("iki"), 1);
  EXPECT_EQ(Asked, (QStringList{QStringLiteral("bir"), QStringLiteral("iki")}));
  // No hook before: none after.
  G.OnMessageHook = nullptr;
  G.SetZorlaOturumKapat(true);
  EXPECT_TRUE(static_cast<bool>(G.OnMessageHook));
  G.SetZorlaOturumKapat(false);
  EXPECT_FALSE(static_cast<bool>(G.OnMessageHook));
}

} // namespace
