// The application object keeps exceptions inside the event loop: the silent abort vanishes,
// every other exception reaches OnException (and the application-events components).
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "testing/ChildTest.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Clicks a button through the application's notify(), as a user's click arrives.
void Click(QPushButton &B) {
  const QPointF P(B.width() / 2.0, B.height() / 2.0);
  const QPointF G = B.mapToGlobal(P);
  QMouseEvent Press(QEvent::MouseButtonPress, P, G, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent Release(QEvent::MouseButtonRelease, P, G, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&B, &Press);
  QCoreApplication::sendEvent(&B, &Release);
}

// A button component as the controls layer builds them: OnClick fired from Qt's clicked
// signal through CallGuarded.
class TButtonComp : public QPushButton, public TComponent {
public:
  TButtonComp() : TComponent(nullptr) {
    QObject::connect(this, &QPushButton::clicked, [this] {
      CallGuarded(this, [this] {
        if (OnClick)
          OnClick(this);
      });
    });
  }
  TNotifyEvent OnClick;
};

class ApplicationExceptions : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(Application, nullptr);
    Button.resize(80, 24);
    Button.show();
  }
  void TearDown() override { Application->OnException = nullptr; }
  TButtonComp Button;
};

TEST_F(ApplicationExceptions, AbortInAClickHandlerReachesNoHandlerAndShowsNothing) {
  int Clicks = 0, Handled = 0;
  Application->OnException = [&](TObject *, const Exception &) { ++Handled; };
  TApplicationEvents Events(nullptr);
  Events.OnException = [&](TObject *, const Exception &) { ++Handled; };
  Button.OnClick = [&](TObject *) {
    ++Clicks;
    Abort();
  };
  Click(Button);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Handled, 0);

  // Without any handler: not a word on stderr either.
  Application->OnException = nullptr;
  Events.OnException = nullptr;
  testing::internal::CaptureStderr();
  Click(Button);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Clicks, 2); // the button still works after an exception went through it
}

TEST_F(ApplicationExceptions, OtherExceptionsReachOnExceptionWithTheirMessage) {
  struct TCase {
    std::function<void()> Raise;
    QString ClassName, Message;
  };
  const TCase Cases[] = {
      {[] { throw EConvertError(QStringLiteral("'abc' geçerli bir sayı değil")); },
       QStringLiteral("EConvertError"), QStringLiteral("'abc' geçerli bir sayı değil")},
      {[] { throw std::runtime_error("disk dolu"); }, QStringLiteral("Exception"),
       QStringLiteral("disk dolu")},
      {[] { throw 42; }, QStringLiteral("Exception"), QStringLiteral("Unknown exception")},
  };
  for (const TCase &C : Cases) {
    QString GotClass, GotMessage;
    TObject *GotSender = nullptr;
    Application->OnException = [&](TObject *Sender, const Exception &E) {
      GotSender = Sender;
      GotClass = E.ClassName();
      GotMessage = E.Message;
    };
    Button.OnClick = [&](TObject *) { C.Raise(); };
    Click(Button);
    EXPECT_EQ(GotClass, C.ClassName);
    EXPECT_EQ(GotMessage, C.Message);
    EXPECT_EQ(GotSender, static_cast<TObject *>(&Button)); // the component the event was for
  }
}

TEST_F(ApplicationExceptions, ApplicationEventsRunNewestFirstAndNoHandlerLogsToStderr) {
  std::vector<int> Order;
  {
    TApplicationEvents First(nullptr), Second(nullptr);
    First.OnException = [&](TObject *, const Exception &) { Order.push_back(1); };
    Second.OnException = [&](TObject *, const Exception &) { Order.push_back(2); };
    QTimer::singleShot(0, [] { throw Exception(QStringLiteral("x")); });
    QCoreApplication::processEvents();
    EXPECT_EQ(Order, (std::vector<int>{2, 1}));
    // CancelDispatch stops the older ones.
    Second.OnException = [&](TObject *, const Exception &) {
      Order.push_back(3);
      Second.CancelDispatch();
    };
    Order.clear();
    QTimer::singleShot(0, [] { throw Exception(QStringLiteral("x")); });
    QCoreApplication::processEvents();
    EXPECT_EQ(Order, std::vector<int>{3});
  }
  testing::internal::CaptureStderr();
  QTimer::singleShot(0, [] { throw EDatabaseError(QStringLiteral("bağlantı yok")); });
  QCoreApplication::processEvents();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "EDatabaseError: bağlantı yok\n");
}

TEST_F(ApplicationExceptions, NotifyCatchesWhatEscapesAnEventHandler) {
  // The backstop: an exception thrown straight out of an event delivery (a posted message,
  // a queued call) is caught by notify() and handed on; EAbort is dropped there too.
  std::vector<QString> Got;
  Application->OnException = [&](TObject *Sender, const Exception &E) {
    Got.push_back(E.Message);
    EXPECT_EQ(Sender, static_cast<TObject *>(Application));
  };
  HWND H = AllocateHWnd([](TMessage &M) {
    if (M.WParam == 0)
      Abort();
    throw Exception(QStringLiteral("mesaj %1").arg(M.WParam));
  });
  PostMessage(H, WM_USER, 0, 0);
  PostMessage(H, WM_USER, 1, 0);
  QTimer::singleShot(0, [] { throw std::logic_error("kuyruk"); });
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  DeallocateHWnd(H);
  EXPECT_EQ(Got, (std::vector<QString>{"mesaj 1", "kuyruk"}));
}

TEST_F(ApplicationExceptions, AFailingHandlerDoesNotEscapeTheLoop) {
  Application->OnException = [](TObject *, const Exception &) { throw std::runtime_error("again"); };
  testing::internal::CaptureStderr();
  QTimer::singleShot(0, [] { throw Exception(QStringLiteral("first")); });
  QCoreApplication::processEvents();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("exception handler"), std::string::npos);
}

TEST_F(ApplicationExceptions, HandleExceptionInsideACatchBlock) {
  QString Got;
  Application->OnException = [&](TObject *, const Exception &E) { Got = E.Message; };
  try {
    throw EListError(QStringLiteral("List index out of bounds (3)"));
  } catch (...) {
    Application->HandleException(Application);
  }
  EXPECT_EQ(Got, QStringLiteral("List index out of bounds (3)"));
  Got.clear();
  try {
    Abort();
  } catch (...) {
    Application->HandleException(Application);
  }
  EXPECT_EQ(Got, QString());
}

TEST(ApplicationObject, BasicsAndOwnedComponents) {
  ASSERT_NE(Application, nullptr);
  EXPECT_EQ(static_cast<QCoreApplication *>(Application), QCoreApplication::instance());
  EXPECT_FALSE(Application->ExeName().isEmpty());
  Application->SetTitle(QStringLiteral("Misafira"));
  EXPECT_EQ(Application->Title(), QStringLiteral("Misafira"));
  EXPECT_EQ(Application->ClassName(), QStringLiteral("TApplication"));
  auto *Owned = new TTimer(Application);
  Owned->SetName(QStringLiteral("AppTimer"));
  EXPECT_EQ(Application->FindComponent(QStringLiteral("apptimer")), Owned);
  delete Owned;
  EXPECT_EQ(Application->FindComponent(QStringLiteral("AppTimer")), nullptr);
}

// --- timer ------------------------------------------------------------------------------

TEST(Timer, TicksOnlyWhenEnabledWithIntervalAndHandler) {
  TTimer T(nullptr);
  EXPECT_TRUE(T.Enabled());
  EXPECT_EQ(T.Interval(), 1000);
  EXPECT_FALSE(T.Active()); // no handler yet
  int Ticks = 0;
  TObject *Sender = nullptr;
  T.SetInterval(5);
  T.SetOnTimer([&](TObject *S) {
    Sender = S;
    if (++Ticks == 3)
      T.SetEnabled(false);
  });
  EXPECT_TRUE(T.Active());
  QEventLoop Loop;
  QTimer::singleShot(300, &Loop, &QEventLoop::quit);
  Loop.exec();
  EXPECT_EQ(Ticks, 3);
  EXPECT_EQ(Sender, static_cast<TObject *>(&T));
  EXPECT_FALSE(T.Active());
  T.SetEnabled(true);
  T.SetInterval(0);
  EXPECT_FALSE(T.Active());
}

TEST(Timer, ExceptionInOnTimerGoesToOnException) {
  QString Got;
  Application->OnException = [&](TObject *, const Exception &E) { Got = E.Message; };
  TTimer T(nullptr);
  T.SetInterval(1);
  T.SetOnTimer([&](TObject *) {
    T.SetEnabled(false);
    throw Exception(QStringLiteral("sunucu saati alınamadı"));
  });
  QEventLoop Loop;
  QTimer::singleShot(100, &Loop, &QEventLoop::quit);
  Loop.exec();
  Application->OnException = nullptr;
  EXPECT_EQ(Got, QStringLiteral("sunucu saati alınamadı"));
}

// --- screen -----------------------------------------------------------------------------

TEST(ScreenCursor, MapsToTheApplicationOverrideCursor) {
  ASSERT_NE(Screen, nullptr);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  Screen->SetCursor(crHourGlass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Cursor 1 is the program's wait cursor; registering another one shows it at once.
  Screen->SetCursor(crDkWait);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  Screen->SetCursors(crDkWait, QCursor(Qt::CrossCursor));
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Screen->Cursors(12345).shape(), Qt::ArrowCursor);
  Screen->SetCursors(crDkWait, QCursor(Qt::BusyCursor));
}

// Qt's own texts (the standard dialogs) are loaded in the language asked for when the system
// has its translation (the programs ask for Turkish, whatever LANG is: FileDialogsTest); a
// language without one leaves them English.
TEST(QtTranslations, TheStandardDialogsSpeakTheWorkstationsLanguage) {
  ASSERT_NE(Application, nullptr);
  const char *Ac = "&Open";
  ASSERT_EQ(QCoreApplication::translate("QFileDialog", Ac), QString::fromLatin1(Ac));
  EXPECT_FALSE(Application->LoadQtTranslations(QLocale(QLocale::Cherokee)));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", Ac), QString::fromLatin1(Ac));
  ASSERT_TRUE(Application->LoadQtTranslations(QLocale(QLocale::Turkish, QLocale::Turkey)))
      << "no Qt translation for Turkish (qt6-translations-l10n, scripts/install-deps.sh)";
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", Ac), QStringLiteral("&Aç"));
  for (QTranslator *T : Application->findChildren<QTranslator *>()) {
    QCoreApplication::removeTranslator(T);
    delete T;
  }
}

} // namespace

// ---------------------------------------------------------------------------------------
// The end signals' road and the ways a process ends. The children run the program's loop
// with the road running, as both programs do, and end through exit(): from inside the
// loop (Qt's X11 plug-in ends the process so when its display is gone) or from outside
// of it (a library's exit()), or by SIGTERM (the program's own closing road).

namespace {

TEST(ApplicationExit, DISABLED_ExitInTheLoop) {
  Application->EndOnSignals();
  QTimer::singleShot(0, [] { std::exit(3); });
  Application->Run();
}

TEST(ApplicationExit, DISABLED_ExitOutsideTheLoop) {
  Application->EndOnSignals();
  std::exit(4);
}

TEST(ApplicationExit, DISABLED_SigtermEndsTheLoop) {
  Application->EndOnSignals();
  std::printf("HAZIR\n");
  std::fflush(stdout);
  std::printf("BITTI %d\n", Application->Run());
  std::fflush(stdout);
}

// No road out aborts on the road's thread (a std::thread still joinable when the static
// objects go ends the process with std::terminate: an abort, a core and no exit code).
TEST(ApplicationExit, NoWayOutOfTheProcessAbortsOnTheSignalsThread) {
  const struct {
    const char *Cocuk;
    int Kod;
  } Durumlar[] = {{"ApplicationExit.DISABLED_ExitInTheLoop", 3}, {"ApplicationExit.DISABLED_ExitOutsideTheLoop", 4}};
  // A process ended by exit() leaves what main's own objects hold unfreed, as every such
  // end does: the children of these two roads are not checked for leaks.
  const QProcessEnvironment Env = Testing::WithoutLeakCheck(QProcessEnvironment::systemEnvironment());
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Cocuk);
    Testing::TChildTest Cocuk(QString::fromLatin1(D.Cocuk), Env);
    ASSERT_TRUE(Cocuk.Started());
    ASSERT_TRUE(Cocuk.P.waitForFinished(60000));
    const QByteArray Hata = Cocuk.P.readAllStandardError();
    EXPECT_EQ(Cocuk.P.exitStatus(), QProcess::NormalExit) << Hata.constData();
    EXPECT_EQ(Cocuk.P.exitCode(), D.Kod) << Hata.constData();
    EXPECT_FALSE(Hata.contains("terminate called")) << Hata.constData();
  }
  // The program's own end still runs its loop's end and the closing road.
  Testing::TChildTest Cocuk(QStringLiteral("ApplicationExit.DISABLED_SigtermEndsTheLoop"));
  Cocuk.ExpectSigtermEndsItWithZero(60000, 60000);
}

} // namespace
