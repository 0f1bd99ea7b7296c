// The tray icon (state, menu, balloon, clicks) and the header control (sections, click,
// alignment).
#include "UiTestUtil.h"

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TrayIcon.h"
#include "testing/Screenshot.h"

#include <QPixmap>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

using namespace UiTest;

namespace {

QIcon RedIcon() {
  QPixmap P(16, 16);
  P.fill(Qt::red);
  return QIcon(P);
}

TEST(TrayIcon, KeepsItsStateWithoutANotificationArea) {
  TRxTrayIcon Tray;
  EXPECT_FALSE(Tray.Active());
  Tray.SetHint(QStringLiteral("Dolmatek Misafira"));
  Tray.SetIcon(RedIcon());
  Tray.SetActive(true);
  EXPECT_TRUE(Tray.Active());
  EXPECT_EQ(Tray.Hint(), QStringLiteral("Dolmatek Misafira"));
  EXPECT_EQ(Tray.QtTrayIcon()->toolTip(), QStringLiteral("Dolmatek Misafira"));
  // The offscreen platform has no tray: the icon does not appear, the state stays.
  EXPECT_EQ(Tray.IconShown(), QSystemTrayIcon::isSystemTrayAvailable());
  Tray.SetActive(false);
  EXPECT_FALSE(Tray.Active());
  EXPECT_FALSE(Tray.IconShown());
}

TEST(TrayIcon, TheBalloonAskedForStaysReadable) {
  TRxTrayIcon Tray;
  Tray.SetIcon(RedIcon());
  Tray.SetActive(true);
  Tray.ShowBalloonHint(QStringLiteral("Dolmatek Misafira"), QStringLiteral("Otel programı çalışmaya devam etmektedir."),
                       btNone, 5000);
  EXPECT_EQ(Tray.LastBalloonTitle(), QStringLiteral("Dolmatek Misafira"));
  EXPECT_EQ(Tray.LastBalloonText(), QStringLiteral("Otel programı çalışmaya devam etmektedir."));
  EXPECT_EQ(Tray.LastBalloonType(), btNone);
  EXPECT_EQ(Tray.LastBalloonTimeout(), 5000);
}

TEST(TrayIcon, TheMenuIsAReferenceAndClicksReachTheirEvents) {
  TRxTrayIcon Tray;
  auto Menu = std::make_unique<TPopupMenu>();
  auto *Item = new TMenuItem(Menu.get());
  Item->SetCaption(QStringLiteral("Programı Göster"));
  Menu->Items()->Add(Item);
  Tray.SetPopupMenu(Menu.get());
  EXPECT_EQ(Tray.PopupMenu(), Menu.get());
  EXPECT_EQ(Tray.QtTrayIcon()->contextMenu(), Menu->QtMenu());
  Menu.reset();
  EXPECT_EQ(Tray.PopupMenu(), nullptr);
  EXPECT_EQ(Tray.QtTrayIcon()->contextMenu(), nullptr);

  int Clicks = 0, DblClicks = 0;
  Tray.OnClick = [&](TObject *S) {
    EXPECT_EQ(S, &Tray);
    ++Clicks;
  };
  Tray.OnDblClick = [&](TObject *S) {
    EXPECT_EQ(S, &Tray);
    ++DblClicks;
  };
  emit Tray.QtTrayIcon()->activated(QSystemTrayIcon::DoubleClick);
  emit Tray.QtTrayIcon()->activated(QSystemTrayIcon::Trigger);
  emit Tray.QtTrayIcon()->activated(QSystemTrayIcon::Context);
  EXPECT_EQ(DblClicks, 1);
  EXPECT_EQ(Clicks, 1);
}

class HeaderControlTest : public testing::Test {
protected:
  void SetUp() override {
    F = std::make_unique<TForm>();
    F->resize(400, 120);
    Header = new THeaderControl(F.get());
    Header->SetName(QStringLiteral("HeaderControlMenu"));
    Header->SetParent(F.get());
  }
  std::unique_ptr<TForm> F;
  THeaderControl *Header = nullptr;
};

TEST_F(HeaderControlTest, SectionsKeepTextAndWidthAndAClickNamesItsSection) {
  THeaderSection *User = Header->Sections()->Add();
  User->SetText(QStringLiteral("Kullanıcı :"));
  User->SetWidth(220);
  THeaderSection *Second = Header->Sections()->Add();
  Second->SetText(QStringLiteral("Şube"));
  Second->SetAlignment(taCenter);
  ASSERT_EQ(Header->Sections()->Count(), 2);
  EXPECT_EQ(Header->Sections()->Items(0), User);
  EXPECT_EQ(Header->Sections()->Items(1)->Text(), QStringLiteral("Şube"));
  EXPECT_EQ(User->Width(), 220);
  EXPECT_EQ(Second->Width(), 50);
  EXPECT_EQ(Second->Index(), 1);
  EXPECT_THROW(Header->Sections()->Items(2), EListError);
  User->SetText(QStringLiteral("  Kullanıcı : Ayşe Yılmaz"));

  QList<THeaderSection *> Clicked;
  Header->OnSectionClick = [&](THeaderControl *H, THeaderSection *S) {
    EXPECT_EQ(H, Header);
    Clicked.append(S);
  };
  F->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(F.get()));
  // Aligned to the top: the bar spans the form.
  EXPECT_EQ(Header->Top(), 0);
  EXPECT_EQ(Header->Width(), F->ClientWidth());
  QTest::mouseClick(Header->viewport(), Qt::LeftButton, {}, QPoint(100, Header->Height() / 2));
  QTest::mouseClick(Header->viewport(), Qt::LeftButton, {}, QPoint(240, Header->Height() / 2));
  EXPECT_EQ(Clicked, (QList<THeaderSection *>{User, Second}));
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("header_control.png")).isEmpty());
}

} // namespace
