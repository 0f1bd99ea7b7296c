// The room card and the shortcut service: the navigation keys chosen in the shortcut
// settings reach the card's record actions, and the card's "Kısayollar" opens the editor of
// its own actions.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_AKFKisayolFormU.h"
#include "dklib/navigation/K_PKFKisayolU.h"
#include "platform/db/MemData.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"

#include <QTest>

namespace {

using OnBuroTest::TOnBuroKartTesti;

TEST_F(TOnBuroKartTesti, NavigationKeysOfTheShortCutSettingsReachTheRoomCardAndItsKisayollarOpensItsEditor) {
  ASSERT_TRUE(GirisYap());
  // "Kısayollar" of the menu: the previous and next record one step down the list.
  Testing::WhenModal<TK_PKFKisayolF>([](TK_PKFKisayolF *F) {
    QTest::keyClick(F->ComboVRKisayol[0], Qt::Key_Down);
    QTest::keyClick(F->ComboVRKisayol[1], Qt::Key_Down);
    QTest::keyClick(F->ComboVRKisayol[1], Qt::Key_Escape);
  });
  AnaF->YKisayollar1->Click();
  Testing::Settle();

  TK_OdaF *Kart = OdaKartiAc();
  ASSERT_NE(Kart, nullptr);
  EXPECT_EQ(ShortCutToText(Kart->DsPrior->ShortCut()), QStringLiteral("Ctrl+PgUp"));
  EXPECT_EQ(ShortCutToText(Kart->DsNext->ShortCut()), QStringLiteral("Ctrl+PgDn"));
  EXPECT_EQ(ShortCutToText(Kart->DsInsert->ShortCut()), QStringLiteral("Ctrl+F2"));

  // The card's button opens the editor over the card's own actions.
  QStringList Adlar;
  Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *F) {
    EXPECT_EQ(F->ActionList, Kart->ActionList1);
    for (F->Kisayol_T->First(); !F->Kisayol_T->Eof(); F->Kisayol_T->Next())
      Adlar << F->Kisayol_T->FieldByName(QStringLiteral("NAME"))->AsString();
    F->Close();
  });
  QTest::mouseClick(Kart->btnKisayollar, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Adlar.contains(QStringLiteral("Kopyala")));
  EXPECT_TRUE(Adlar.contains(QStringLiteral("DsPrior")));
}

} // namespace
