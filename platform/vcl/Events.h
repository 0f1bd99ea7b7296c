#pragma once
// Events are single-handler std::function members named as in Delphi (OnClick, AfterScroll).
// A component that hooks another's event keeps the previous handler, chains to it and
// puts it back when it goes away: TEventHook does that bookkeeping.
//
//   TEventHook<void(TObject *)> FScrollHook;
//   FScrollHook.Hook(DataSet, DataSet->AfterScroll, [this](TObject *S) { ... },
//                    THookOrder::PreviousFirst);
//
// When the component that holds the event is destroyed first the hook notices (it keeps a
// reference to that component) and restores nothing.
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Messages.h"

#include <functional>
#include <type_traits>

class TObject;

using TNotifyEvent = std::function<void(TObject *Sender)>;
// Application message hook: sees a posted message before its target.
using TMessageEvent = std::function<void(TMessage &Msg, bool &Handled)>;
using TExceptionEvent = std::function<void(TObject *Sender, const Exception &E)>;
using TIdleEvent = std::function<void(TObject *Sender, bool &Done)>;
using TGetStrProc = std::function<void(const QString &S)>;

// Whether the previous handler runs before the new one, after it, or not at all (it is
// still restored when the hook goes).
enum class THookOrder { PreviousFirst, PreviousLast, Replace };
// On release: put the previous handler back always (the Delphi idiom), or only while the
// event still holds the hook's own handler (a later assignment then stays).
enum class THookRestore { Always, IfStillHooked };

template <class Sig> class TEventHook;

template <class... Args> class TEventHook<void(Args...)> {
public:
  using TEvent = std::function<void(Args...)>;

  TEventHook() = default;
  TEventHook(const TEventHook &) = delete;
  TEventHook &operator=(const TEventHook &) = delete;
  ~TEventHook() { Release(); }

  // Hooks AEvent (a member of AEventOwner, which may be nullptr when the event outlives the
  // hook for sure). A hook already in place is released first.
  void Hook(TComponent *AEventOwner, TEvent &AEvent, TEvent AHandler,
            THookOrder AOrder = THookOrder::PreviousFirst,
            THookRestore ARestore = THookRestore::Always) {
    Release();
    FEvent = &AEvent;
    FRestore = ARestore;
    FPrevious = AEvent;
    FId = NextId();
    TEvent Prev = (AOrder == THookOrder::Replace) ? TEvent() : FPrevious;
    AEvent = TChain{FId, std::move(Prev), std::move(AHandler), AOrder == THookOrder::PreviousLast};
    FEventOwner = AEventOwner;
  }

  // Puts the previous handler back and forgets the event.
  void Release() {
    if (FEvent) {
      const TChain *C = FEvent->template target<TChain>();
      if (FRestore == THookRestore::Always || (C && C->Id == FId))
        *FEvent = FPrevious;
    }
    FEvent = nullptr;
    FPrevious = TEvent();
    FEventOwner = nullptr;
  }

  bool Hooked() const { return FEvent != nullptr; }
  // The handler the event held before the hook.
  const TEvent &Previous() const { return FPrevious; }

private:
  struct TChain {
    unsigned Id;
    TEvent Previous;
    TEvent Handler;
    bool PreviousLast;
    void operator()(Args... AArgs) const {
      if (!PreviousLast && Previous)
        Previous(AArgs...);
      if (Handler)
        Handler(AArgs...);
      if (PreviousLast && Previous)
        Previous(AArgs...);
    }
  };
  static unsigned NextId() {
    static unsigned N = 0;
    return ++N;
  }

  TEvent *FEvent = nullptr;
  TEvent FPrevious;
  unsigned FId = 0;
  THookRestore FRestore = THookRestore::Always;
  // The component that holds the event: when it goes, the event goes with it.
  TComponentRef<TComponent> FEventOwner{nullptr, [this] {
    FEvent = nullptr;
    FPrevious = TEvent();
  }};
};
