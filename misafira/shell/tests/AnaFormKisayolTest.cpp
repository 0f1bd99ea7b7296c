// The main form's shortcut services: the macros loaded with the menu rights, "Genel Menü
// Arama" on Ctrl+Space under the tab strip, and "Kısayollar" opening the shortcut settings.
#include "misafira/shell/tests/AnaFormFixture.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/navigation/DkChromeTabsU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PGMenuAramaU.h"
#include "dklib/navigation/K_PKFGenelU.h"
#include "dklib/navigation/K_PKFKisayolU.h"
#include "platform/db/MemData.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolEdit.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"

#include <QFileInfo>
#include <QTest>

namespace ShellTest {
namespace {

TEST_F(TAnaFormTesti, TheMenuSearchAndTheShortCutSettingsAreReachedFromTheMenu) {
  Goster();
  // The authorised user sees every menu; the macros follow the rights.
  gDkZenvaraGenel->Yetkili = true;
  AnaF->MenuDurumAyarla();
  ASSERT_TRUE(AnaF->YKisayollar1->Visible());
  EXPECT_EQ(AnaF->YKisayollar1->Caption(), QStringLiteral("Kısayollar"));
  EXPECT_EQ(ShortCutToText(AnaF->YGenelMenuArama1->ShortCut()), QStringLiteral("Ctrl+Space"));
  TADMemTable *Makro = DkPKF->K_PKFGenelF->Makro_T;
  ASSERT_TRUE(Makro->Active());
  ASSERT_TRUE(Makro->Locate(QStringLiteral("NAME"), QStringLiteral("YGenelMenuArama1")));
  EXPECT_EQ(Makro->FieldByName(QStringLiteral("MAKRO_ADI"))->AsString(), QStringLiteral("GMA"));

  // With the menu bar shown, Ctrl+Space drops the search down under the tab strip.
  AnaF->SetMenu(AnaF->MainMenu1);
  AnaF->activateWindow();
  QTest::keyClick(AnaF, Qt::Key_Space, Qt::ControlModifier);
  TK_PGMenuAramaF *Arama = TGenelArama::Form();
  ASSERT_NE(Arama, nullptr);
  ASSERT_TRUE(Testing::WaitFor([&] { return Arama->DkPopup1->PopupShowing(); }));
  EXPECT_EQ(Arama->PanelMenuArama->Width(), AnaF->PanelTab->Width());
  Arama->EditGenelMenuArama->selectAll();
  Testing::TypeText(Arama->EditGenelMenuArama, QStringLiteral("kısayollar"));
  QTest::keyClick(Arama->EditGenelMenuArama, Qt::Key_Down);
  EXPECT_EQ(Arama->ResultCaptions().value(0), QStringLiteral("Kısayollar - (Yetkili)"));

  // Enter runs "Kısayollar": the shortcut settings form; closing it writes the files.
  bool Acildi = false;
  Testing::WhenModal<TK_PKFKisayolF>([&](TK_PKFKisayolF *F) {
    Acildi = true;
    F->Close();
  });
  QTest::keyClick(Arama->EditGenelMenuArama, Qt::Key_Up);
  Arama->EditGenelMenuArama->SetFocus();
  QTest::keyClick(Arama->EditGenelMenuArama, Qt::Key_Return);
  ASSERT_TRUE(Testing::WaitFor([&] { return Acildi; }, 10000));
  Testing::Settle();
  EXPECT_FALSE(Arama->DkPopup1->PopupShowing());
  EXPECT_TRUE(QFileInfo::exists(gDkZenvaraGenel->KisayolDizini() + QStringLiteral("Database.ini")));
  EXPECT_TRUE(QFileInfo::exists(gDkZenvaraGenel->KisayolDizini() + QStringLiteral("MainMenu.ini")));
  gDkZenvaraGenel->Yetkili = false;
}

} // namespace
} // namespace ShellTest
