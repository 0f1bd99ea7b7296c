#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/ADConnection.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TrayIcon.h"
#include "platform/vcl/Application.h"
#include "tanitor/D_GenelU.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The data module beside a main form that records the close requests it is asked.
class TanitorDataModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = std::make_unique<TForm>();
    FForm->SetCaption(QStringLiteral("Dolmatek Tanitor Sistemi s1.02.13f"));
    FForm->resize(640, 400);
    FForm->OnCloseQuery = [this](TObject *, bool &CanClose) {
      ++FKapatmaIstegi;
      CanClose = false;
    };
    FOnceki = Application->MainForm();
    Application->SetMainForm(FForm.get());
    FModul = std::make_unique<TD_Genel>();
  }
  void TearDown() override {
    FModul.reset();
    Application->SetMainForm(FOnceki);
    FForm.reset();
  }

  std::unique_ptr<TForm> FForm;
  std::unique_ptr<TD_Genel> FModul;
  QWidget *FOnceki = nullptr;
  int FKapatmaIstegi = 0;
};

TEST_F(TanitorDataModuleTest, ConnectionQueryTrayAndMenuAsTheProgramUsesThem) {
  TD_Genel &M = *FModul;
  EXPECT_EQ(M.Zenvara_DB->DriverName(), QStringLiteral("IB"));
  EXPECT_FALSE(M.Zenvara_DB->LoginPrompt);
  EXPECT_EQ(M.Zenvara_DB->Transaction(), M.Zenvara_Tr);
  EXPECT_EQ(M.Zenvara_Tr->Connection(), M.Zenvara_DB);
  EXPECT_EQ(M.Genel_Q->Connection(), M.Zenvara_DB);
  EXPECT_EQ(M.Genel_Q->Transaction(), M.Zenvara_Tr);
  EXPECT_FALSE(M.Genel_Q->ResourceOptions.MacroExpand);
  EXPECT_GT(M.ImageList1->Count(), 0);

  EXPECT_EQ(M.JvTrayIcon1->Hint(), QStringLiteral("Dolmatek Tanitor Sistemi s1.02.13f"));
  EXPECT_FALSE(M.JvTrayIcon1->Active());
  ASSERT_EQ(M.JvTrayIcon1->PopupMenu(), M.PopupMenu1);
  const TMenuItem *Kok = M.PopupMenu1->Items();
  ASSERT_EQ(Kok->Count(), 2);
  EXPECT_EQ(Kok->Items(0), M.P1);
  EXPECT_EQ(Kok->Items(1), M.k1);
  EXPECT_EQ(M.P1->Caption(), QStringLiteral("Programı Aç"));
  EXPECT_EQ(M.k1->Caption(), QStringLiteral("Çıkış"));
  M.PopupMenu1->QtMenu()->adjustSize();
  Testing::SaveScreenshot(M.PopupMenu1->QtMenu()->grab(), QStringLiteral("tanitor-tepsi-menusu.png"));
}

// "Programı Aç" and a double click on the icon bring the hidden main form back and put
// the tray icon away.
TEST_F(TanitorDataModuleTest, OpeningTheProgramShowsTheFormAndHidesTheTray) {
  struct TCase {
    const char *Ad;
    std::function<void(TD_Genel &)> Yap;
  };
  const TCase Cases[] = {
      {"P1", [](TD_Genel &M) { M.P1->Click(); }},
      {"double click", [](TD_Genel &M) { M.JvTrayIcon1->OnDblClick(M.JvTrayIcon1); }},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Ad);
    FForm->Hide();
    FModul->JvTrayIcon1->SetActive(true);
    C.Yap(*FModul);
    Testing::Settle();
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_FALSE(FModul->JvTrayIcon1->Active());
  }
}

// "Çıkış" leaves the decision to the main form's close sequence: the close request is
// posted, not run inside the menu's click.
TEST_F(TanitorDataModuleTest, ExitPostsTheCloseRequestToTheMainForm) {
  FForm->Show();
  FModul->k1->Click();
  EXPECT_EQ(FKapatmaIstegi, 0);
  ASSERT_TRUE(Testing::WaitFor([this] { return FKapatmaIstegi > 0; }));
  Testing::Settle();
  EXPECT_EQ(FKapatmaIstegi, 1);
  EXPECT_TRUE(FForm->isVisible());

  // Without a main form there is nobody to ask.
  Application->SetMainForm(nullptr);
  FModul->k1->Click();
  Testing::Settle();
  EXPECT_EQ(FKapatmaIstegi, 1);
}

} // namespace
