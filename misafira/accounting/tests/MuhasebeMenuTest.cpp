// The accounting side in the main menu: "Banka > Pos Hesap Tablosu" for the users whose
// rights show it.
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "platform/ui/Menus.h"

namespace {

// Registers the accounting module before the main form's fixture starts, so its menu commands can
// be wired, and withdraws the rules after the base has torn down.
class MuhasebeMenuTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
};

TEST_F(MuhasebeMenuTesti, ThePosTableFollowsItsRight) {
  const struct {
    const char *Ad;
    QStringList Yetkiler;
    bool Gorunur;
  } Durumlar[] = {{"with the right", {QStringLiteral("POSHESAPLAMA")}, true},
                  {"without it", {QStringLiteral("ODAGORME")}, false}};
  int Kod = 20;
  bool Girdi = false;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    ++Kod;
    Personel(Kod, QStringLiteral("AYSE%1").arg(Kod), QStringLiteral("ayse1"), D.Yetkiler);
    // Only the first user signs in. For the second, the current user's key is switched from 21 to
    // 22 and the menu rights are worked out again on the same main form.
    if (!Girdi) {
      Girdi = true;
      ASSERT_TRUE(GirisYap(QStringLiteral("AYSE%1").arg(Kod), QStringLiteral("ayse1")));
    } else {
      gDkZenvaraGenel->PersonelBlKodu = QString::number(Kod);
      AnaF->MenuYetkiAyarla();
    }
    EXPECT_EQ(AnaF->YPosHesapTablosu1->Visible(), D.Gorunur);
    // The parent menu follows its entry. The command itself stays assigned even when the entry is
    // hidden.
    EXPECT_EQ(AnaF->YBanka1->Visible(), D.Gorunur);
    EXPECT_TRUE(bool(AnaF->YPosHesapTablosu1->OnClick));
  }
}

} // namespace
