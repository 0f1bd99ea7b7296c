// The main form's classic shortcut bar: with MENU_TIPI 1 "Kısayol Çubuğu" opens the bar
// with the main menu's tree, the form's pictures and the default favourites of the
// commands the menu holds.
#include "misafira/shell/tests/AnaFormFixture.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PKFKisayolCubugu2U.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QFile>

namespace ShellTest {
namespace {

TEST_F(TAnaFormTesti, TheClassicBarOpensWithTheDefaultFavourites) {
  Goster();
  AnaF->FSAyar->SetStoredValue(QStringLiteral("MENU_TIPI"), 1);
  AnaF->YKisayolCubugu1Click(nullptr);
  auto *K = dynamic_cast<TK_PKFKisayolCubugu2F *>(DkPKF->K_KisayolCubugu2F);
  ASSERT_NE(K, nullptr);
  EXPECT_EQ(DkPKF->K_KisayolCubuguDesk2F, nullptr);
  EXPECT_EQ(K->MenuItem_FoldoerIconIndex, 72);
  ASSERT_NE(K->TreeView1->Items()->GetFirstNode(), nullptr);
  EXPECT_EQ(K->TreeView1->Items()->GetFirstNode()->Text(), QStringLiteral("Misafira"));
  if (AnaF->ImageList16->Count() > 21) {
    EXPECT_EQ(K->ImageLIST16->GetBitmap(0).toImage(), AnaF->ImageList16->GetBitmap(20).toImage());
  }
  // The four defaults the main form has today; the others are skipped.
  QStringList Beklenen;
  for (const char *Ad : {"YMisafirKayit1", "YRezervasyonKayit1", "YOtelde1", "YCariKayit1", "YCariHareketGirisi1",
                         "YOdaKayit1", "YOdaTipTanimlari1", "YAcentaKayit1"})
    if (auto *M = dynamic_cast<TMenuItem *>(AnaF->FindComponent(QString::fromLatin1(Ad))))
      Beklenen << M->Name() + QLatin1Char('=') + TK_PKFKisayolCubugu2F::AnaMenuItemBul(M)->Name();
  EXPECT_GE(Beklenen.size(), 4);
  EXPECT_EQ(K->SkKulList, Beklenen);
  EXPECT_FALSE(QFile::exists(K->SkListFileName)) << "nothing is written at the first opening";
  // A second click brings the same bar forward.
  AnaF->YKisayolCubugu1Click(nullptr);
  EXPECT_EQ(DkPKF->K_KisayolCubugu2F, K);
  K->Close();
  ASSERT_TRUE(Testing::WaitFor([&] { return DkPKF->K_KisayolCubugu2F == nullptr; }));
  Testing::Settle();
}

} // namespace
} // namespace ShellTest
