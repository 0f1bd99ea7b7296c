// The tab strip on the main window: on its top panel beside the menu search button; with
// no menu bar it runs the main menu's shortcuts (Ctrl+Space: the menu search).
#include "misafira/shell/tests/AnaFormFixture.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/navigation/DkChromeTabsU.h"
#include "dklib/navigation/K_PGMenuAramaU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/Screenshot.h"

#include <QTest>

namespace ShellTest {
namespace {

class TSekmeKartF : public TForm {
public:
  explicit TSekmeKartF(TComponent *AOwner) : TForm(AOwner) {
    static int Sayac = 0;
    SetName(QStringLiteral("K_SekmeKartF%1").arg(++Sayac));
    resize(360, 220);
    auto *H = new TDKFormHeader(this);
    H->SetName(QStringLiteral("DKFormHeader1"));
    H->SetParent(this);
    H->SetTitle(Basliklar.value(Sayac - 1, QStringLiteral("Kart")));
    H->SetAlign(alTop);
    Edit = new TEdit(this);
    Edit->SetParent(this);
    Edit->SetBounds(20, 70, 160, 22);
    OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  }
  static QString Class() { return QStringLiteral("TK_SekmeKartF"); }
  QString ClassName() const override { return Class(); }
  inline static QStringList Basliklar{QStringLiteral("Rezervasyon Kartı"), QStringLiteral("Cari Kart"),
                                      QStringLiteral("Oda Kartı")};
  TEdit *Edit = nullptr;
};

TEST_F(TAnaFormTesti, TheTabStripSitsBesideTheSearchButtonAndRunsTheMenuWithoutMenuBar) {
  Goster();
  gDkZenvaraGenel->Yetkili = true;
  AnaF->MenuDurumAyarla();
  ASSERT_EQ(AnaF->Menu(), nullptr);
  // The top panel: the strip left of the 300-pixel panel of the search button.
  ASSERT_TRUE(AnaF->PanelTab && AnaF->BtnGenelMenuArama);
  EXPECT_EQ(AnaF->PanelTab->Height(), 28);
  EXPECT_EQ(AnaF->DkSmartTabs1->Parent(), AnaF->PanelTab);
  EXPECT_EQ(AnaF->PanelGenelMenuArama->Width(), 300);
  EXPECT_EQ(AnaF->DkSmartTabs1->Width() + 300, AnaF->PanelTab->Width());
  EXPECT_EQ(AnaF->DkSmartTabs1->MainMenu(), AnaF->MainMenu1);
  EXPECT_TRUE(AnaF->DkSmartTabs1->ShortCutHooked());

  static const TFormClass C = FormClassOf<TSekmeKartF>(TSekmeKartF::Class());
  TSekmeKartF *Son = nullptr;
  for (int I = 0; I < 3; ++I) {
    TForm *V = nullptr;
    gDkZenvaraGenel->FormGoster(C, V, true, true, {}, {}, AnaF->DkSmartTabs1);
    Son = dynamic_cast<TSekmeKartF *>(V);
    Testing::Settle();
  }
  ASSERT_TRUE(Son);
  ASSERT_EQ(AnaF->DkSmartTabs1->count(), 3);
  EXPECT_EQ(AnaF->DkSmartTabs1->tabText(0), QStringLiteral("Rezervasyon Kartı"));
  EXPECT_FALSE(Testing::SaveScreenshot(AnaF->grab(), QStringLiteral("main_window_tabs.png")).isEmpty());

  // No menu bar: Ctrl+Space in a child's edit drops the menu search down.
  Son->Edit->SetFocus();
  Testing::Settle();
  QTest::keyClick(Son->Edit, Qt::Key_Space, Qt::ControlModifier);
  TK_PGMenuAramaF *Arama = TGenelArama::Form();
  ASSERT_NE(Arama, nullptr);
  EXPECT_TRUE(Testing::WaitFor([&] { return Arama->DkPopup1->PopupShowing(); }));
  Arama->DkPopup1->ClosePopup();
  Testing::Settle();

  // The button does the same, its results as wide as the button's panel.
  QTest::mouseClick(AnaF->BtnGenelMenuArama, Qt::LeftButton);
  EXPECT_TRUE(Testing::WaitFor([&] { return Arama->DkPopup1->PopupShowing(); }));
  EXPECT_EQ(Arama->PanelMenuArama->Width(), 300);
  Arama->DkPopup1->ClosePopup();
  Testing::Settle();
}

} // namespace
} // namespace ShellTest
