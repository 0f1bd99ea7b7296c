// The main form's desktop menu: with MENU_TIPI other than 1 "Kısayol Çubuğu" opens the desktop,
// lays out its defaults on an empty desktop and keeps them for the next opening; the tools
// menu component carries its four fixed items.
#include "misafira/shell/tests/AnaFormFixture.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/navigation/DKAnaMenuDesktop2.h"
#include "dklib/navigation/DkAraclar.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PKFKisayolCubuguDesktop2U.h"
#include "platform/ui/Menus.h"
#include "testing/Screenshot.h"

#include <QFile>

namespace ShellTest {
namespace {

TEST_F(TAnaFormTesti, TheDesktopMenuOpensWithItsDefaultsAndKeepsThem) {
  Goster();
  ASSERT_NE(AnaF->DkAraclar1, nullptr);
  ASSERT_EQ(AnaF->DkAraclar1->Sabitler.Count(), 4);
  EXPECT_EQ(AnaF->DkAraclar1->Sabitler.GetItem(2).ShortCut, QStringLiteral("Ctrl+F12"));
  EXPECT_EQ(AnaF->DkAraclar1->Sabitler.GetItem(3).ImageIndex, 145);
  EXPECT_EQ(AnaF->DkAraclar1->TnmFileName, gDkZenvaraGenel->IniDizini() + QStringLiteral("AraclarTanim.Ini"));

  // MENU_TIPI 1 is the classic bar: no desktop.
  AnaF->FSAyar->SetStoredValue(QStringLiteral("MENU_TIPI"), 1);
  AnaF->YKisayolCubugu1Click(nullptr);
  EXPECT_EQ(DkPKF->K_KisayolCubuguDesk2F, nullptr);

  AnaF->FSAyar->SetStoredValue(QStringLiteral("MENU_TIPI"), 2);
  AnaF->YKisayolCubugu1Click(nullptr);
  auto *F = dynamic_cast<TK_PKFKisayolCubuguDesktop2F *>(DkPKF->K_KisayolCubuguDesk2F);
  ASSERT_NE(F, nullptr);
  TDKAnaMenuDesktop2 *D = F->DKAnaMenuDesktop1;
  EXPECT_EQ(D->FileName(), gDkZenvaraGenel->IniDizini() + QStringLiteral("MainMenuDesktop,.ini"));
  ASSERT_GE(D->ItemCount(), 3);
  EXPECT_EQ(D->Item(0)->ItemType(), itFolder);
  EXPECT_EQ(D->Item(0)->Caption, QStringLiteral("Rezervasyon İşlemleri"));
  EXPECT_EQ(D->Item(1)->FolderIconIndex, 59);
  EXPECT_EQ(D->Item(0)->x(), 20);
  const QString Klasor = D->Item(0)->MenuItem()->Name();
  EXPECT_EQ(D->FFolderItemList->Values(QStringLiteral("YMisafirKayit1")), Klasor);
  ASSERT_NE(D->FindItem(QStringLiteral("YKapat1")), nullptr);
  EXPECT_EQ(D->FindItem(QStringLiteral("YKapat1"))->x() + D->FItem_Width, D->width()) << "at the right edge";
  Testing::SaveScreenshot(F->grab(), QStringLiteral("main_desktop_menu.png"));

  // Closing frees the host, which writes both files; the next opening reads them back.
  const int Sayi = D->ItemCount();
  F->Close();
  ASSERT_TRUE(Testing::WaitFor([&] { return DkPKF->K_KisayolCubuguDesk2F == nullptr; }));
  Testing::Settle();
  EXPECT_TRUE(QFile::exists(gDkZenvaraGenel->IniDizini() + QStringLiteral("MainMenuDesktop,Folder.ini")));
  AnaF->YKisayolCubugu1Click(nullptr);
  F = dynamic_cast<TK_PKFKisayolCubuguDesktop2F *>(DkPKF->K_KisayolCubuguDesk2F);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->DKAnaMenuDesktop1->ItemCount(), Sayi);
  EXPECT_EQ(F->DKAnaMenuDesktop1->Item(0)->MenuItem()->Name(), Klasor);
  F->Close();
  Testing::Settle();
}

} // namespace
} // namespace ShellTest
