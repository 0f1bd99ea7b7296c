// The notices of TDkNotify: small top-most windows at the bottom right that take no
// activation, report their click and close by themselves.
#include "dklib/dkmailer/DkNotify.h"
#include "dklib/dkmailer/NotifyU.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

// The notices a component has open.
QList<TNotifyForm *> Notices(TDkNotify &N) {
  QList<TNotifyForm *> L;
  for (int I = 0; I < N.ComponentCount(); ++I)
    if (auto *F = dynamic_cast<TNotifyForm *>(N.Components(I)))
      L.append(F);
  return L;
}

class Notify : public testing::Test {
protected:
  void SetUp() override {
    // A main form that has the activation, as the program's.
    Main = std::make_unique<TForm>(nullptr);
    Main->SetCaption(QStringLiteral("Misafira"));
    Main->resize(400, 300);
    Main->Show();
    Main->activateWindow();
    Testing::Settle();
    N.SetNotifyWidth(300);
    N.SetNotifyHeight(150);
  }
  std::unique_ptr<TForm> Main;
  TDkNotify N;
};

} // namespace

TEST_F(Notify, ANoticeStandsAtTheBottomRightOnTopWithoutTakingTheActivation) {
  QStringList Heard;
  N.OnNotify = [&](const QString &T, const QString &M, const QString &ID, int D, TColor S, TColor E, bool P,
                   const QString &Snd) {
    Heard << T << M << ID << QString::number(D) << QString::number(S) << QString::number(E)
          << QString::number(P) << Snd;
  };
  EXPECT_EQ(N.NotifyWidth(), 300);
  N.Notify(QStringLiteral("Rezervasyon"), QStringLiteral("Yeni rezervasyon: Oda 101"), QStringLiteral("R-7"), -1,
           0xFF8000, 0xFFFF80, false, QStringLiteral("DING"));
  ASSERT_EQ(Notices(N).size(), 1);
  TNotifyForm *F = Notices(N).first();
  ASSERT_TRUE(WaitFor([&] { return F->isVisible(); }));
  EXPECT_EQ(N.NotifyCount(), 1);
  // The arguments come back in the order of the call.
  EXPECT_EQ(Heard, (QStringList{"Rezervasyon", "Yeni rezervasyon: Oda 101", "R-7", "-1",
                                QString::number(0xFF8000), QString::number(0xFFFF80), "0", "DING"}));
  // Borderless, top-most, a tool window that takes no focus; not activated.
  const Qt::WindowFlags Flags = F->windowFlags();
  EXPECT_TRUE(Flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(Flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(Flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(Flags & Qt::WindowType_Mask, Qt::Tool);
  // What the notice asks of the window system: to be shown without activation and never
  // to take the focus. (The off-screen platform of the tests focuses every window it
  // shows, whatever it is asked, so the active window itself proves nothing here.)
  EXPECT_TRUE(F->testAttribute(Qt::WA_ShowWithoutActivating));
  ASSERT_TRUE(F->windowHandle());
  EXPECT_TRUE(F->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
  // Its size, in the bottom-right corner of the work area.
  const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(F->geometry().size(), QSize(300, 150));
  EXPECT_EQ(F->frameGeometry().bottomRight(), Work.bottomRight());
  // Title and message; the call's colours; no options button without a menu.
  EXPECT_EQ(F->LabelTitle->Caption(), QStringLiteral("Rezervasyon"));
  EXPECT_EQ(F->LabelNotify->Caption(), QStringLiteral("Yeni rezervasyon: Oda 101"));
  EXPECT_EQ(F->FStartColor, 0xFF8000);
  EXPECT_EQ(F->FEndColor, 0xFFFF80);
  EXPECT_TRUE(F->ButtonSecenek->isHidden());
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("notify.png")).isEmpty());

  // The close mark closes it without a click report.
  int Clicks = 0;
  N.OnDkNotifyClick = [&](TObject *, const QString &) { ++Clicks; };
  QTest::mouseClick(F->Image1, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return N.NotifyCount() == 0 && Notices(N).isEmpty(); }));
  EXPECT_EQ(Clicks, 0);
}

TEST_F(Notify, AClickReportsTheIdentifierAndANoticeClosesAfterItsDelay) {
  QString ClickedId;
  TObject *ClickedSender = nullptr;
  N.OnDkNotifyClick = [&](TObject *S, const QString &ID) {
    ClickedSender = S;
    ClickedId = ID;
  };
  // The component's colours where the call gives none.
  N.Notify(QStringLiteral("Bilgi"), QStringLiteral("Tıklayın"), QStringLiteral("ID-42"), -1, 0, 0, false, QString());
  ASSERT_EQ(Notices(N).size(), 1);
  TNotifyForm *F = Notices(N).first();
  EXPECT_EQ(F->FStartColor, N.StartColor);
  EXPECT_EQ(F->FEndColor, N.EndColor);
  QTest::mouseClick(F->LabelNotify, Qt::LeftButton);
  EXPECT_EQ(ClickedId, QStringLiteral("ID-42"));
  EXPECT_EQ(ClickedSender, static_cast<TObject *>(F));
  EXPECT_TRUE(WaitFor([&] { return Notices(N).isEmpty(); }));
  EXPECT_EQ(N.NotifyCount(), 0);

  // One that stays and one of 100 ms: the second closes by itself, the first stays.
  N.Notify(QStringLiteral("Kalıcı"), QStringLiteral("Kapatılana kadar"), QStringLiteral("A"), -1, 0, 0, false,
           QString());
  N.Notify(QStringLiteral("Kısa"), QStringLiteral("Kendiliğinden kapanır"), QStringLiteral("B"), 100, 0, 0, false,
           QString());
  EXPECT_EQ(N.NotifyCount(), 2);
  EXPECT_TRUE(WaitFor([&] { return N.NotifyCount() == 1; }, 5000));
  Testing::Settle();
  ASSERT_EQ(Notices(N).size(), 1);
  EXPECT_EQ(Notices(N).first()->FId, QStringLiteral("A"));
  EXPECT_TRUE(Notices(N).first()->isVisible());
}

TEST_F(Notify, TheOptionsButtonNeedsAMenuAndTheCallsConsent) {
  TPopupMenu Menu;
  N.SetPopupMenu(&Menu);
  N.Notify(QStringLiteral("Bilgi"), QStringLiteral("Menüsüz"), QStringLiteral("1"), -1, 0, 0, false, QString());
  N.Notify(QStringLiteral("Bilgi"), QStringLiteral("Menülü"), QStringLiteral("2"), -1, 0, 0, true, QString());
  const QList<TNotifyForm *> L = Notices(N);
  ASSERT_EQ(L.size(), 2);
  for (TNotifyForm *F : L) {
    if (F->FId == QStringLiteral("1"))
      EXPECT_TRUE(F->ButtonSecenek->isHidden());
    else {
      EXPECT_FALSE(F->ButtonSecenek->isHidden());
      EXPECT_EQ(F->ButtonSecenek->Caption(), QStringLiteral("Seçenekler"));
      EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("notify_options.png")).isEmpty());
    }
  }
  // A menu that goes away is forgotten.
  {
    auto Gone = std::make_unique<TPopupMenu>();
    N.SetPopupMenu(Gone.get());
  }
  EXPECT_EQ(N.PopupMenu(), nullptr);
}
