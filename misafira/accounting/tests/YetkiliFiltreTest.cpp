// The "Yetkili" page of every list: a recorder and a change date typed in and the list
// filtered (F2) lists without an error. The lists whose query joins tables that all have
// recorder and change columns name their own row's (a bare name is ambiguous there). The
// lost-property and complaint lists, whose tables have no such columns, have no such page.
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/shell/ListeFormuU.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QTest>

namespace {

class YetkiliFiltreTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    if (Application)
      Application->OnException = FOnceki;
    if (AnaF)
      while (TForm *F = AnaF->ActiveMDIChild())
        delete F;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  std::function<void(TObject *, const Exception &)> FOnceki;
};

TEST_F(YetkiliFiltreTesti, EveryListFiltersByItsRecorderAndChangeDate) {
  ASSERT_TRUE(GirisYap());
  QStringList Hatalar;
  FOnceki = Application->OnException;
  Application->OnException = [&Hatalar](TObject *, const Exception &E) { Hatalar << E.Message; };
  for (const char *Menu : {"YCariListe1", "YCariBakiyeListesi1", "YCariHareketListesi1", "YHareketIslemRaporu1",
                           "YBankaBakiyelerListesi1", "YBankaHareketRaporu1", "YPosveProvizyonRaporu1",
                           "YKasaHareketRaporu1", "YCekSenetListesi1", "YMisafirListesi1", "YFaturaRaporu1",
                           "YMaliGunlukMusteriListesi1", "YOtelde1", "YRezervasyonListesi1"}) {
    SCOPED_TRACE(Menu);
    AnaF->MenuItem(QString::fromLatin1(Menu))->Click();
    Testing::Settle();
    auto *F = dynamic_cast<TListeFormu *>(AnaF->ActiveMDIChild());
    ASSERT_NE(F, nullptr);
    Hatalar.clear();
    F->PageControl1->SetActivePage(F->TabYETKILI);
    Testing::Settle();
    QApplication::setActiveWindow(F->window());
    F->ComboKAYD->setFocus();
    QTest::keyClicks(F->ComboKAYD, QStringLiteral("S"));
    F->DateDEGS1->setFocus();
    F->DateDEGS1->selectAll();
    QTest::keyClicks(F->DateDEGS1, QStringLiteral("01.01.2020"));
    QTest::keyClick(F->DateDEGS1, Qt::Key_F2);
    Testing::Settle();
    EXPECT_TRUE(F->Arama_Q->Active());
    EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
    delete F;
    Testing::Settle();
  }
}

TEST_F(YetkiliFiltreTesti, ListsOfTablesWithoutAuditColumnsHaveNoYetkiliPage) {
  ASSERT_TRUE(GirisYap());
  QStringList Hatalar;
  FOnceki = Application->OnException;
  Application->OnException = [&Hatalar](TObject *, const Exception &E) { Hatalar << E.Message; };
  for (const char *Menu : {"YKayipEsyaRaporu1", "YSikayetListesi1"}) {
    SCOPED_TRACE(Menu);
    AnaF->MenuItem(QString::fromLatin1(Menu))->Click();
    Testing::Settle();
    auto *F = dynamic_cast<TListeFormu *>(AnaF->ActiveMDIChild());
    ASSERT_NE(F, nullptr);
    EXPECT_FALSE(F->TabYETKILI->TabVisible());
    EXPECT_FALSE(F->ComboKAYD->Enabled());
    EXPECT_FALSE(F->DateDEGS2->Enabled());
    // Filtering lists the rows without an error.
    QApplication::setActiveWindow(F->window());
    F->BtnFiltrele->setFocus();
    QTest::keyClick(F->BtnFiltrele, Qt::Key_F2);
    Testing::Settle();
    EXPECT_TRUE(F->Arama_Q->Active());
    EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
    delete F;
    Testing::Settle();
  }
  // A list whose table has them keeps its page.
  AnaF->MenuItem(QStringLiteral("YMisafirListesi1"))->Click();
  Testing::Settle();
  auto *F = dynamic_cast<TListeFormu *>(AnaF->ActiveMDIChild());
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->TabYETKILI->TabVisible());
  EXPECT_TRUE(F->ComboKAYD->Enabled());
  delete F;
}

} // namespace
