// The tab menu of open forms: tabs for the headed forms the open-form routine shows, cut
// captions, the header's image, visibility by the number of tabs, and the way tabs go.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkJvTabMenu.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QImage>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

// A headed module form; its title, image and close action are the test's.
class TKartF : public TForm {
public:
  explicit TKartF(TComponent *AOwner) : TForm(AOwner) {
    static int Sayac = 0;
    SetName(QStringLiteral("K_KartF%1").arg(++Sayac));
    resize(300, 180);
    Header = new TDKFormHeader(this);
    Header->SetName(QStringLiteral("DKFormHeader1"));
    Header->SetParent(this);
    Header->SetTitle(QStringLiteral("Kart"));
    OnClose = [this](TObject *, TCloseAction &A) { A = Eylem; };
  }
  static QString Class() { return QStringLiteral("TK_KartF"); }
  QString ClassName() const override { return Class(); }
  TDKFormHeader *Header = nullptr;
  TCloseAction Eylem = caFree;
};

// A form without header.
class TBasliksizF : public TForm {
public:
  explicit TBasliksizF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("F_BasliksizF"));
    OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  }
  static QString Class() { return QStringLiteral("TF_BasliksizF"); }
  QString ClassName() const override { return Class(); }
};

QColor TabIconColour(TDkJvTabMenu *M, int AIndex) {
  const QIcon I = M->tabIcon(AIndex);
  return I.isNull() ? QColor() : I.pixmap(16, 16).toImage().pixelColor(8, 8);
}

class TabMenu : public testing::Test {
protected:
  void SetUp() override {
    Main.reset(CreateForm<TForm>(nullptr));
    Main->SetName(QStringLiteral("AnaF"));
    Main->resize(800, 500);
    Main->SetFormStyle(fsMDIForm);
    Application->SetMainForm(Main.get());
    Main->Show();
    Genel = std::make_unique<TDkGenelCmp>();
    for (QColor C : {QColor(Qt::red), QColor(Qt::blue)}) {
      QPixmap P(16, 16);
      P.fill(C);
      Source.Add(P);
    }
    Menu = new TDkJvTabMenu(Main.get());
    Menu->SetName(QStringLiteral("DkJvTabMenu1"));
    Menu->SetParent(Main.get());
    Menu->SetAlign(alTop);
    Menu->SetImages(&Images);
    Menu->SetImagesSource(&Source);
    Menu->SetActive(true);
    Testing::Settle();
  }
  void TearDown() override {
    Application->SetMainForm(nullptr);
    Genel.reset();
    Main.reset();
    Testing::Settle();
  }
  // Opens a new form of the class through the open-form routine (several may be open).
  template <class T> T *Open() {
    static const TFormClass C = FormClassOf<T>(T::Class());
    TForm *V = nullptr;
    Genel->FormGoster(C, V, true, true, {}, {}, Menu);
    Testing::Settle();
    return dynamic_cast<T *>(V);
  }
  QStringList Captions() const {
    QStringList L;
    for (int I = 0; I < Menu->count(); ++I)
      L << Menu->tabText(I);
    return L;
  }
  TImageList Source, Images;
  std::unique_ptr<TForm> Main;
  std::unique_ptr<TDkGenelCmp> Genel;
  TDkJvTabMenu *Menu = nullptr;
};

TEST_F(TabMenu, HeadedFormsGetTabsWithCutCaptionsAndTheBarShowsFromTwo) {
  EXPECT_EQ(Menu->MinVisibleTab(), 2);
  EXPECT_EQ(Menu->CaptionMaxSize(), 30);
  // The source's images were copied in when the menu became active.
  EXPECT_EQ(Images.Count(), 2);
  TKartF *A = Open<TKartF>();
  ASSERT_TRUE(A);
  A->Header->SetTitle(QString(40, QLatin1Char('a')));
  EXPECT_FALSE(Menu->isVisible());
  Open<TBasliksizF>();
  EXPECT_EQ(Menu->count(), 1);
  EXPECT_FALSE(Menu->isVisible());
  TKartF *B = Open<TKartF>();
  ASSERT_TRUE(B);
  B->Header->SetTitle(QString(27, QLatin1Char('b')));
  EXPECT_TRUE(Menu->isVisible());
  EXPECT_EQ(Captions(), (QStringList{QString(27, QLatin1Char('a')) + QStringLiteral("..."), QString(27, QLatin1Char('b'))}));
  EXPECT_EQ(Menu->Formlar(), (QStringList{A->Name(), B->Name()}));
  EXPECT_EQ(Menu->currentIndex(), 1);
  // A form of a name that has a tab gets no second one.
  auto *Ayni = CreateForm<TKartF>(nullptr);
  Ayni->SetName(A->Name());
  Menu->MenuOlustur(Ayni);
  EXPECT_EQ(Menu->count(), 2);
  delete Ayni;

  // The header's image is the tab's, at once.
  EXPECT_FALSE(TabIconColour(Menu, 0).isValid());
  A->Header->SetImageIndex(1);
  EXPECT_EQ(TabIconColour(Menu, 0), QColor(Qt::blue));
  A->Header->SetImageIndex(0);
  EXPECT_EQ(TabIconColour(Menu, 0), QColor(Qt::red));
  EXPECT_FALSE(Testing::SaveScreenshot(Main->grab(), QStringLiteral("tab_menu.png")).isEmpty());
}

TEST_F(TabMenu, TabsActivateTheirFormsAndGoOnlyWhenTheFormIsFreed) {
  QPointer<TKartF> A = Open<TKartF>();
  QPointer<TKartF> B = Open<TKartF>();
  ASSERT_TRUE(A && B);
  ASSERT_EQ(Menu->count(), 2);
  // A click on a tab restores its minimised form.
  A->SetWindowState(wsMinimized);
  Testing::Settle();
  PostMessage(Main->ClientHandle(), WM_MDIACTIVATE, static_cast<WPARAM>(B->Handle()), 0);
  ASSERT_TRUE(WaitFor([&] { return Main->ActiveMDIChild() == B && Menu->currentIndex() == 1; }));
  QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->tabRect(0).center());
  EXPECT_TRUE(WaitFor([&] { return A->WindowState() == wsNormal; }));
  EXPECT_EQ(Menu->currentIndex(), 0);
  // Activating a form in another way selects its tab.
  PostMessage(Main->ClientHandle(), WM_MDIACTIVATE, static_cast<WPARAM>(B->Handle()), 0);
  EXPECT_TRUE(WaitFor([&] { return Menu->currentIndex() == 1; }));

  // Hidden, the form keeps its tab; the close button is the selected tab's alone.
  B->Eylem = caHide;
  QWidget *Cross = Menu->tabButton(1, QTabBar::RightSide);
  ASSERT_TRUE(Cross);
  EXPECT_TRUE(Cross->isVisible());
  ASSERT_TRUE(Menu->tabButton(0, QTabBar::RightSide));
  EXPECT_FALSE(Menu->tabButton(0, QTabBar::RightSide)->isVisible());
  QTest::mouseClick(Cross, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return !B->isVisible(); }));
  EXPECT_EQ(Menu->count(), 2);
  EXPECT_TRUE(Menu->isVisible());
  // Freed, it takes its tab, and one tab no longer shows the bar.
  B->Eylem = caFree;
  B->Close();
  EXPECT_TRUE(WaitFor([&] { return B.isNull(); }));
  EXPECT_EQ(Menu->Formlar(), QStringList{A->Name()});
  EXPECT_FALSE(Menu->isVisible());
}

TEST_F(TabMenu, AnInactiveMenuAddsNothingAndSwitchingDropsTheTabs) {
  Open<TKartF>();
  Open<TKartF>();
  ASSERT_EQ(Menu->count(), 2);
  Menu->SetActive(false);
  EXPECT_EQ(Menu->count(), 0);
  EXPECT_TRUE(Menu->Formlar().isEmpty());
  EXPECT_FALSE(Menu->isVisible());
  TKartF *C = Open<TKartF>();
  ASSERT_TRUE(C);
  EXPECT_EQ(Menu->count(), 0);
  // Active again: only forms shown afterwards get tabs.
  Menu->SetActive(true);
  Menu->SetMinVisibleTab(1);
  Open<TKartF>();
  EXPECT_EQ(Menu->count(), 1);
  EXPECT_TRUE(Menu->isVisible());
}

TEST(TabMenuDataSource, TheDataSourceOfADataAwareControl) {
  TDataSource Source;
  TDBEdit Bound, Unbound;
  Bound.SetDataSource(&Source);
  TDBText Text;
  Text.SetDataSource(&Source);
  TEdit Plain;
  EXPECT_EQ(DataSourceAl(&Bound), &Source);
  EXPECT_EQ(DataSourceAl(&Text), &Source);
  EXPECT_EQ(DataSourceAl(&Unbound), nullptr);
  EXPECT_EQ(DataSourceAl(&Plain), nullptr);
  EXPECT_EQ(DataSourceAl(nullptr), nullptr);
}

} // namespace
