#include "platform/rtl/CrossCast.h"

#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The shapes of the program's classes: a Qt part first, a component part beside it.
struct TQtPart {
  virtual ~TQtPart() = default;
  long Q = 1;
};
struct TComponentPart {
  virtual ~TComponentPart() = default;
  long C = 2;
};
struct TControlLike : TQtPart, TComponentPart {
  long X = 3;
};
struct TDerivedControl : TControlLike {
  long Y = 4;
};
struct TPlainWidget : TQtPart {};

// The component part twice, as two distinct bases.
struct TLeft : TComponentPart {};
struct TRight : TComponentPart {};
struct TTwoParts : TQtPart, TLeft, TRight {};

// Many classes of the same shape, more than the cache has places.
template <int N> struct TMany : TQtPart, TComponentPart {
  long Pad[N % 5 + 1] = {};
};

template <int... Ns> std::vector<std::function<std::unique_ptr<TQtPart>()>> MakersOf(std::integer_sequence<int, Ns...>) {
  return {[] { return std::unique_ptr<TQtPart>(new TMany<Ns>); }...};
}

// The part as it is seen while the object is still being made.
TComponentPart *SeenWhileMade = nullptr;
TComponentPart *DynamicWhileMade = nullptr;
struct TWatchesItself : TQtPart {
  TWatchesItself() {
    SeenWhileMade = CrossCast<TComponentPart>(static_cast<TQtPart *>(this));
    DynamicWhileMade = dynamic_cast<TComponentPart *>(static_cast<TQtPart *>(this));
  }
};
struct TMadeLater : TWatchesItself, TComponentPart {};

} // namespace

TEST(CrossCast, GivesWhatDynamicCastGivesForEveryShape) {
  TControlLike Control;
  TDerivedControl Derived;
  TPlainWidget Plain;
  TTwoParts Two;
  TQtPart *Objects[] = {&Control, &Derived, &Plain, &Two, nullptr};
  // Twice each: the first call works the distance out, the second uses it.
  for (int Round = 0; Round < 2; ++Round)
    for (TQtPart *O : Objects) {
      EXPECT_EQ(CrossCast<TComponentPart>(O), dynamic_cast<TComponentPart *>(O)) << Round;
      EXPECT_EQ(CrossCast<TControlLike>(O), dynamic_cast<TControlLike *>(O)) << Round;
      const TQtPart *Const = O;
      EXPECT_EQ(CrossCast<const TComponentPart>(Const), dynamic_cast<const TComponentPart *>(Const)) << Round;
    }
  // Back from the component part, which lies behind the Qt part.
  for (int Round = 0; Round < 2; ++Round) {
    EXPECT_EQ(CrossCast<TQtPart>(static_cast<TComponentPart *>(&Derived)), static_cast<TQtPart *>(&Derived));
    EXPECT_NE(static_cast<void *>(static_cast<TComponentPart *>(&Derived)), static_cast<void *>(&Derived));
  }
  // A part the class has twice: no single one to give, as dynamic_cast gives none.
  EXPECT_EQ(CrossCast<TComponentPart>(static_cast<TQtPart *>(&Two)), nullptr);
  // Each of the two parts leads back to the one Qt part, though the class is the same.
  for (int Round = 0; Round < 2; ++Round) {
    EXPECT_EQ(CrossCast<TQtPart>(static_cast<TComponentPart *>(static_cast<TLeft *>(&Two))),
              static_cast<TQtPart *>(&Two));
    EXPECT_EQ(CrossCast<TQtPart>(static_cast<TComponentPart *>(static_cast<TRight *>(&Two))),
              static_cast<TQtPart *>(&Two));
  }
}

TEST(CrossCast, StaysRightForMoreClassesThanItKeepsAndOnOtherThreads) {
  const auto Makers = MakersOf(std::make_integer_sequence<int, 300>());
  std::vector<std::unique_ptr<TQtPart>> Objects;
  for (const auto &Make : Makers)
    Objects.push_back(Make());
  const auto CheckAll = [&] {
    int Wrong = 0;
    for (int Round = 0; Round < 3; ++Round)
      for (const auto &O : Objects) {
        TComponentPart *Part = CrossCast<TComponentPart>(O.get());
        if (!Part || Part != dynamic_cast<TComponentPart *>(O.get()) || Part->C != 2 ||
            CrossCast<TQtPart>(Part) != O.get())
          ++Wrong;
      }
    return Wrong;
  };
  EXPECT_EQ(CheckAll(), 0);
  int OnThread = -1;
  std::thread([&] { OnThread = CheckAll(); }).join();
  EXPECT_EQ(OnThread, 0);
}

TEST(CrossCast, SeesAnObjectBeingMadeAsDynamicCastSeesIt) {
  // While the base is made the object is only that base; once made it has the part.
  TMadeLater First;
  EXPECT_EQ(DynamicWhileMade, nullptr);
  EXPECT_EQ(SeenWhileMade, nullptr);
  EXPECT_EQ(CrossCast<TComponentPart>(static_cast<TQtPart *>(&First)), static_cast<TComponentPart *>(&First));
  // A second object of the class: the base's answer is still its own.
  TMadeLater Second;
  EXPECT_EQ(SeenWhileMade, nullptr);
  EXPECT_EQ(CrossCast<TComponentPart>(static_cast<TQtPart *>(&Second)), static_cast<TComponentPart *>(&Second));
}
