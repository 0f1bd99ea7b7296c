// Chained single-handler events: a hook runs the previous handler before or after its own
// and puts it back when it goes.
#include "platform/vcl/Events.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A component with an event, as a dataset with AfterScroll.
class TEventSource : public TComponent {
public:
  using TComponent::TComponent;
  TNotifyEvent AfterScroll;
  TMessageEvent OnMessage;
  void Scroll() {
    if (AfterScroll)
      AfterScroll(this);
  }
};

// A component that hooks the source's event for its lifetime, as a grid footer does.
class THooker : public TComponent {
public:
  THooker(TEventSource *ASource, std::vector<QString> *ALog, THookOrder AOrder)
      : TComponent(nullptr) {
    FHook.Hook(ASource, ASource->AfterScroll, [ALog](TObject *) { ALog->push_back("hook"); },
               AOrder);
  }
  TEventHook<void(TObject *)> FHook;
};

TEST(EventHook, CallsThePreviousBeforeOrAfterAndRestoresOnDestroy) {
  struct TCase {
    THookOrder Order;
    std::vector<QString> Expected;
  };
  const TCase Cases[] = {
      {THookOrder::PreviousFirst, {"old", "hook"}},
      {THookOrder::PreviousLast, {"hook", "old"}},
      {THookOrder::Replace, {"hook"}},
  };
  for (const TCase &C : Cases) {
    std::vector<QString> Log;
    TEventSource Source(nullptr);
    Source.AfterScroll = [&](TObject *Sender) {
      EXPECT_EQ(Sender, &Source);
      Log.push_back("old");
    };
    auto Hooker = std::make_unique<THooker>(&Source, &Log, C.Order);
    Source.Scroll();
    EXPECT_EQ(Log, C.Expected);
    Log.clear();
    Hooker.reset();
    Source.Scroll();
    EXPECT_EQ(Log, std::vector<QString>{"old"});
  }
}

TEST(EventHook, EmptyPreviousAndReferenceArguments) {
  TEventSource Source(nullptr);
  TEventHook<void(TMessage &, bool &)> Hook;
  Hook.Hook(&Source, Source.OnMessage, [](TMessage &M, bool &Handled) {
    M.Result = 7;
    Handled = true;
  });
  TMessage M;
  bool Handled = false;
  Source.OnMessage(M, Handled);
  EXPECT_EQ(M.Result, 7);
  EXPECT_TRUE(Handled);
  Hook.Release();
  EXPECT_FALSE(static_cast<bool>(Source.OnMessage)); // back to no handler
}

TEST(EventHook, TwoHooksUnwindInReverse) {
  std::vector<QString> Log;
  TEventSource Source(nullptr);
  Source.AfterScroll = [&](TObject *) { Log.push_back("old"); };
  TEventHook<void(TObject *)> A, B;
  A.Hook(&Source, Source.AfterScroll, [&](TObject *) { Log.push_back("a"); });
  B.Hook(&Source, Source.AfterScroll, [&](TObject *) { Log.push_back("b"); });
  Source.Scroll();
  EXPECT_EQ(Log, (std::vector<QString>{"old", "a", "b"}));
  Log.clear();
  B.Release();
  Source.Scroll();
  EXPECT_EQ(Log, (std::vector<QString>{"old", "a"}));
  Log.clear();
  A.Release();
  Source.Scroll();
  EXPECT_EQ(Log, std::vector<QString>{"old"});
}

TEST(EventHook, LaterAssignmentKeptWhenAskedToRestoreOnlyItsOwn) {
  std::vector<QString> Log;
  TEventSource Source(nullptr);
  Source.AfterScroll = [&](TObject *) { Log.push_back("old"); };
  {
    TEventHook<void(TObject *)> Always;
    Always.Hook(&Source, Source.AfterScroll, [](TObject *) {});
    Source.AfterScroll = [&](TObject *) { Log.push_back("later"); };
  } // Delphi idiom: the previous one comes back, over the later assignment
  Source.Scroll();
  EXPECT_EQ(Log, std::vector<QString>{"old"});
  Log.clear();
  {
    TEventHook<void(TObject *)> OwnOnly;
    OwnOnly.Hook(&Source, Source.AfterScroll, [](TObject *) {}, THookOrder::PreviousFirst,
                 THookRestore::IfStillHooked);
    Source.AfterScroll = [&](TObject *) { Log.push_back("later"); };
  }
  Source.Scroll();
  EXPECT_EQ(Log, std::vector<QString>{"later"});
}

TEST(EventHook, SourceDestroyedFirstIsNotTouchedAgain) {
  std::vector<QString> Log;
  auto Source = std::make_unique<TEventSource>(nullptr);
  THooker Hooker(Source.get(), &Log, THookOrder::PreviousFirst);
  EXPECT_TRUE(Hooker.FHook.Hooked());
  Source.reset();
  EXPECT_FALSE(Hooker.FHook.Hooked());
  // Hooker's destruction must not write into the freed source (ASan checks it).
}

} // namespace
