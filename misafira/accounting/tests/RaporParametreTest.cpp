// The account card's picture in a report run by the main form: the picture control asking
// for "CARIRESIM" shows the card's picture while the card is open, and stays empty once it
// is closed.
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/shell/tests/RaporParametreFixture.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"

#include <QPixmap>

namespace {

class RaporParametreTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    delete K_CariF;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
};

TEST_F(RaporParametreTesti, TheAccountPictureFillsItsControlWhileTheCardIsOpen) {
  ASSERT_TRUE(GirisYap());
  const QString Rapor =
      RaporParametreTest::ParametreRaporu(QStringLiteral("CARIRESIM"), QStringLiteral("KONAKLAMABASLIK"));
  AnaF->MenuItem(QStringLiteral("YCariKayit1"))->Click();
  Testing::Settle();
  ASSERT_NE(K_CariF, nullptr);
  QPixmap Resim(40, 40);
  Resim.fill(Qt::blue);
  K_CariF->ImageResim->SetPicture(Resim);
  TDkPreparedReport Acik;
  ASSERT_TRUE(RaporParametreTest::Calistir(Rapor, Acik));
  EXPECT_TRUE(RaporParametreTest::Yakin(RaporParametreTest::Renk(Acik, 20, 25), QColor(Qt::blue)))
      << RaporParametreTest::Renk(Acik, 20, 25).name().toStdString();
  // The card closed: nothing for the picture.
  delete K_CariF;
  Testing::Settle();
  ASSERT_EQ(K_CariF, nullptr);
  TDkPreparedReport Kapali;
  ASSERT_TRUE(RaporParametreTest::Calistir(Rapor, Kapali));
  EXPECT_TRUE(RaporParametreTest::Yakin(RaporParametreTest::Renk(Kapali, 20, 25), QColor(Qt::white)))
      << RaporParametreTest::Renk(Kapali, 20, 25).name().toStdString();
}

} // namespace
