// Numbered messages: sent ones run at once, posted ones after the current event and in post
// order, through the application's message hooks first.
#include "platform/vcl/Application.h"
#include "platform/vcl/Messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks how numbered messages reach handles made by AllocateHWnd and widgets that receive them in
// WndProc. SendMessage is expected to run the receiver before it returns and to hand back its
// Result, while PostMessage only queues, so a test that posts has to turn the Qt event loop,
// through Drain or a QEventLoop, before it looks at what arrived. The receiving lambdas write to
// locals of the test, so a handle has to be released before those locals go. The last tests put
// TApplicationEvents hooks in front of the target and need the global Application object to exist.
constexpr UINT WM_TEST_A = WM_USER + 4119; // 5143
constexpr UINT WM_TEST_B = WM_USER + 4128; // 5152

struct TRecorded {
  UINT Msg;
  WPARAM W;
  LPARAM L;
};

// Three passes, so that an event queued while one pass runs still gets its turn in the next.
// processEvents returns when nothing is pending, so this does not wait for timers that are not yet
// due.
void Drain() {
  for (int I = 0; I < 3; ++I)
    QCoreApplication::processEvents();
}

class TMessageWindowTest : public testing::Test {
protected:
  void SetUp() override {
    Window = AllocateHWnd([this](TMessage &M) {
      Log.push_back({M.Msg, M.WParam, M.LParam});
      // The answer is built from both arguments, so 40 and 2 must come back as 42; a lost or
      // swapped-out argument would show in the result.
      M.Result = M.WParam + M.LParam;
    });
  }
  void TearDown() override { DeallocateHWnd(Window); }
  HWND Window = 0;
  std::vector<TRecorded> Log;
};

TEST_F(TMessageWindowTest, SendRunsAtOnceAndReturnsTheResult) {
  EXPECT_EQ(SendMessage(Window, WM_TEST_A, 40, 2), 42);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].Msg, WM_TEST_A);
  EXPECT_EQ(SendMessage(0, WM_TEST_A, 1, 1), 0);
}

TEST_F(TMessageWindowTest, PostedRunsAfterTheCurrentEventInPostOrder) {
  // The current event: a queued call that posts two messages and looks at the log.
  size_t SeenInsideEvent = 99;
  // This runs only once Loop.exec() starts, which makes the lambda the current event. The log is
  // still empty after three posts, so 0 is recorded; the initial 99 would remain, and fail the
  // check, if the lambda had not run.
  QTimer::singleShot(0, [&] {
    PostMessage(Window, WM_TEST_A, 1, 0);
    PostMessage(Window, WM_TEST_B, 2, 0);
    PostMessage(Window, WM_TEST_A, 3, 0);
    SeenInsideEvent = Log.size();
  });
  QEventLoop Loop;
  // The loop goes on for 50 ms after the posting event, which is the time the three messages have
  // to be delivered.
  QTimer::singleShot(50, &Loop, &QEventLoop::quit);
  Loop.exec();
  EXPECT_EQ(SeenInsideEvent, 0u);
  ASSERT_EQ(Log.size(), 3u);
  EXPECT_EQ(Log[0].W, 1);
  EXPECT_EQ(Log[1].Msg, WM_TEST_B);
  EXPECT_EQ(Log[2].W, 3);
}

TEST_F(TMessageWindowTest, PointerSizedArgumentsPassUnchanged) {
  int Value = 7;
  const WPARAM W = reinterpret_cast<WPARAM>(&Value);
  // The value fills 47 bits, so passing it through a 32-bit type would cut it to 0xFFFFFFFF and
  // fail the comparison. The message carries only the address of Value, which therefore has to
  // outlive Drain.
  const LPARAM L = static_cast<LPARAM>(0x7FFFFFFFFFFFLL);
  PostMessage(Window, WM_TEST_A, W, L);
  Drain();
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(*reinterpret_cast<int *>(Log[0].W), 7);
  EXPECT_EQ(Log[0].L, L);
}

TEST(Messages, PostingToAFreedHandleDoesNothing) {
  int Calls = 0;
  HWND H = AllocateHWnd([&](TMessage &) { ++Calls; });
  EXPECT_TRUE(PostMessage(H, WM_USER, 0, 0)); // queued while alive
  DeallocateHWnd(H);
  EXPECT_FALSE(IsWindow(H));
  EXPECT_FALSE(PostMessage(H, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(H, WM_USER, 0, 0), 0);
  Drain();
  EXPECT_EQ(Calls, 0); // the one queued before the release is dropped too
  DeallocateHWnd(H);   // twice is harmless
}

TEST(Messages, AWindowMayReleaseItselfInsideItsProcedure) {
  HWND H = 0;
  int Calls = 0;
  // H is captured by reference because it gets its value only after AllocateHWnd returns. Both
  // messages are queued before the first one runs; that one releases the handle, so the second is
  // dropped and Calls stays at 1.
  H = AllocateHWnd([&](TMessage &) {
    ++Calls;
    DeallocateHWnd(H);
  });
  PostMessage(H, WM_USER, 0, 0);
  PostMessage(H, WM_USER, 0, 0);
  Drain();
  EXPECT_EQ(Calls, 1);
}

// A widget that receives messages in its WndProc, with one handler registered by number.
class TMsgForm : public QWidget, public TMessageReceiver {
public:
  std::vector<UINT> Seen;
  TMsgForm() {
    SetMessageHandler(5120, [this](TMessage &M) {
      Seen.push_back(5120);
      M.Result = 1;
    });
  }
  void WndProc(TMessage &Message) override {
    if (Message.Msg == 5142)
      Seen.push_back(5142);
    // Passes on every message, 5142 included, so noting a number above does not consume it and
    // leaves Result as it was.
    TMessageReceiver::WndProc(Message);
  }
};

TEST(Messages, WidgetWndProcAndHandlersByNumber) {
  TMsgForm Form;
  EXPECT_EQ(SendMessage(Form.Handle(), 5120, 0, 0), 1);
  PostMessage(Form.Handle(), 5142, 0, 0);
  EXPECT_EQ(Form.Seen, std::vector<UINT>{5120});
  Drain();
  EXPECT_EQ(Form.Seen, (std::vector<UINT>{5120, 5142}));
  EXPECT_EQ(Form.Perform(5999), 0); // no handler: the default answers 0
}

TEST(Messages, PostedToADeletedWidgetIsDropped) {
  auto *Form = new TMsgForm;
  // The handle is taken while the widget lives, since Form cannot be asked for it after the
  // delete.
  const HWND H = Form->Handle();
  PostMessage(H, 5142, 0, 0);
  delete Form;
  Drain(); // nothing runs, nothing crashes
  EXPECT_FALSE(IsWindow(H));
}

TEST(Messages, SendFromAnotherThreadRunsOnTheMainThread) {
  std::thread::id RanOn;
  HWND H = AllocateHWnd([&](TMessage &M) {
    RanOn = std::this_thread::get_id();
    M.Result = 5;
  });
  LRESULT R = 0;
  bool PostOk = false;
  std::thread T([&] {
    R = SendMessage(H, WM_USER, 0, 0);
    PostOk = PostMessage(H, WM_USER + 1, 0, 0);
  });
  // The main thread has to run its loop before it joins T. SendMessage on T waits for a procedure
  // that runs on the main thread, so joining first would leave the two threads waiting for each
  // other.
  QEventLoop Loop;
  QTimer Poll;
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    if (R == 5 && PostOk)
      Loop.quit();
  });
  Poll.start(5);
  QTimer::singleShot(5000, &Loop, &QEventLoop::quit);
  Loop.exec();
  T.join();
  // Gives the message posted from T its turn while H and the variables its procedure writes still
  // exist.
  Drain();
  EXPECT_EQ(R, 5);
  EXPECT_TRUE(PostOk);
  EXPECT_EQ(RanOn, std::this_thread::get_id());
  DeallocateHWnd(H);
}

// --- the application's message hooks --------------------------------------------------

TEST(ApplicationMessages, HooksSeePostedMessagesBeforeTheTarget) {
  ASSERT_NE(Application, nullptr);
  std::vector<QString> Order;
  HWND H = AllocateHWnd([&](TMessage &M) { Order.push_back(QStringLiteral("target %1").arg(M.Msg)); });
  // Hooks are asked newest first, so Newer, constructed second, logs 7573 ahead of Older. Neither
  // sets its bool argument, so the message goes on to the target.
  TApplicationEvents Older(nullptr), Newer(nullptr);
  Older.OnMessage = [&](TMessage &M, bool &) { Order.push_back(QStringLiteral("older %1").arg(M.Msg)); };
  Newer.OnMessage = [&](TMessage &M, bool &) { Order.push_back(QStringLiteral("newer %1").arg(M.Msg)); };
  PostMessage(H, 7573, 0, 0);
  Drain();
  EXPECT_EQ(Order, (std::vector<QString>{"newer 7573", "older 7573", "target 7573"}));
  // Sent messages do not pass the hooks.
  Order.clear();
  SendMessage(H, 7574, 0, 0);
  EXPECT_EQ(Order, std::vector<QString>{"target 7574"});
  DeallocateHWnd(H);
}

TEST(ApplicationMessages, DebugTraceSwitchesReachTheHookOnTheApplicationWindow) {
  bool TraceOn = false;
  // Application is the owner, but the object is a local: it leaves at the end of the test, before
  // TraceOn, which its handler writes.
  TApplicationEvents Events(Application);
  Events.OnMessage = [&](TMessage &M, bool &) {
    if (M.Msg == 7573)
      TraceOn = true;
    else if (M.Msg == 7574)
      TraceOn = false;
  };
  ASSERT_TRUE(IsWindow(Application->Handle()));
  PostMessage(Application->Handle(), 7573, 0, 0);
  Drain();
  EXPECT_TRUE(TraceOn);
  // Handle 0 names no target, yet a posted message still passes the hooks; SendMessage to 0 merely
  // answers 0.
  PostMessage(0, 7574, 0, 0); // the application's queue itself
  Drain();
  EXPECT_FALSE(TraceOn);
}

TEST(ApplicationMessages, HandledStopsTheMessage) {
  int TargetCalls = 0;
  HWND H = AllocateHWnd([&](TMessage &) { ++TargetCalls; });
  TApplicationEvents Events(nullptr);
  // Handled becomes true for WM_USER + 1 alone, so of the two posted messages only WM_USER + 2
  // reaches the target and TargetCalls ends at 1.
  Events.OnMessage = [](TMessage &M, bool &Handled) { Handled = M.Msg == WM_USER + 1; };
  PostMessage(H, WM_USER + 1, 0, 0);
  PostMessage(H, WM_USER + 2, 0, 0);
  Drain();
  EXPECT_EQ(TargetCalls, 1);
  DeallocateHWnd(H);
}

} // namespace
