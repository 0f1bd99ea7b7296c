// References of one component to another (TComponentRef): assignment keeps the free
// notification in step, the target's destruction clears the reference and calls back, the
// holder's destruction lets the target go.
#include "platform/vcl/Component.h"

#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The log as one line, so that a failing case prints readably.
std::string Joined(const std::vector<QString> &ALog) {
  QStringList L(ALog.begin(), ALog.end());
  return L.join(QStringLiteral(" | ")).toStdString();
}

// A component with two references to others of its kind. It logs what happens to it:
// "free A" when its destructor begins, "A.R1 cleared (R1=- R2=X)" from a reference's
// callback (with both references as the callback sees them), "A heard X" from
// Notification(X, opRemove).
class TNode : public TComponent {
public:
  TNode(std::vector<QString> *ALog, QString AId, TComponent *AOwner = nullptr)
      : TComponent(AOwner), FLog(ALog), FId(std::move(AId)) {}
  ~TNode() override {
    Destroying();
    FLog->push_back(QStringLiteral("free ") + FId);
    if (FreeInDestructor)
      delete FreeInDestructor;
  }
  QString ClassName() const override { return QStringLiteral("TNode"); }
  const QString &Id() const { return FId; }

  static QString IdOf(const TNode *ANode) { return ANode ? ANode->FId : QStringLiteral("-"); }
  QString State() const {
    return QStringLiteral("%1.R1=%2 %1.R2=%3").arg(FId, IdOf(R1), IdOf(R2));
  }

  // Extra steps a case runs from a callback, after it is logged.
  std::function<void()> OnR1Cleared, OnR2Cleared;
  // A component the destructor frees while the references still stand.
  TComponent *FreeInDestructor = nullptr;

  TComponentRef<TNode> R1{this, [this] { Cleared(QStringLiteral("R1"), OnR1Cleared); }};
  TComponentRef<TNode> R2{this, [this] { Cleared(QStringLiteral("R2"), OnR2Cleared); }};

protected:
  void Notification(TComponent *AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    // Only the pointer may be used: the component is partly destroyed.
    if (AOperation == opRemove && Known)
      for (auto &[Node, Id] : *Known)
        if (static_cast<TComponent *>(Node) == AComponent)
          FLog->push_back(FId + QStringLiteral(" heard ") + Id);
  }

private:
  void Cleared(const QString &ARef, const std::function<void()> &AThen) {
    FLog->push_back(QStringLiteral("%1.%2 cleared (R1=%3 R2=%4)").arg(FId, ARef, IdOf(R1), IdOf(R2)));
    if (AThen)
      AThen();
  }

  std::vector<QString> *FLog;
  QString FId;

public:
  // Every node of the case by pointer, so that a notification names the one that went.
  std::vector<std::pair<TNode *, QString>> *Known = nullptr;
};

// Three nodes A, X and Y; a case frees some of them, the end frees the rest in the order X,
// Y, A (targets before their usual holder), so a link left wrong shows in the log.
struct TWorld {
  std::vector<QString> Log;
  std::vector<std::pair<TNode *, QString>> Known;
  TNode *A, *X, *Y;
  bool AliveA = true, AliveX = true, AliveY = true;

  TWorld() {
    A = Make(QStringLiteral("A"));
    X = Make(QStringLiteral("X"));
    Y = Make(QStringLiteral("Y"));
  }
  TNode *Make(const QString &AId, TComponent *AOwner = nullptr) {
    auto *N = new TNode(&Log, AId, AOwner);
    N->Known = &Known;
    Known.emplace_back(N, AId);
    return N;
  }
  void FreeA() { AliveA = false, delete A; }
  void FreeX() { AliveX = false, delete X; }
  void FreeY() { AliveY = false, delete Y; }
  void Snap(TNode *ANode) { Log.push_back(ANode->State()); }
  void FreeRest() {
    if (AliveX)
      FreeX();
    if (AliveY)
      FreeY();
    if (AliveA)
      FreeA();
  }
};

TEST(ComponentRef, KeepsTheLinkInStepAndClearsWhenTheTargetGoes) {
  struct TCase {
    const char *Name;
    std::function<void(TWorld &)> Run;
    std::vector<QString> Log; // what Run and the final freeing log
  };
  const TCase Cases[] = {
      {"assign, then the target goes",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.Snap(W.A);
       },
       {"A.R1=X A.R2=-", "free X", "A.R1 cleared (R1=- R2=-)", "A heard X", "free Y", "free A"}},
      {"assigning the same target twice, then nullptr, leaves no link",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->R1 = W.X;
         W.A->R1 = nullptr;
         W.Snap(W.A);
       },
       {"A.R1=- A.R2=-", "free X", "free Y", "free A"}},
      {"reassigning lets the old target go",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->R1 = W.Y;
         W.Snap(W.A);
       },
       {"A.R1=Y A.R2=-", "free X", "free Y", "A.R1 cleared (R1=- R2=-)", "A heard Y", "free A"}},
      {"a freed target's reference takes a new one",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.FreeX();
         W.A->R1 = W.Y;
         W.Snap(W.A);
       },
       {"free X", "A.R1 cleared (R1=- R2=-)", "A heard X", "A.R1=Y A.R2=-", "free Y",
        "A.R1 cleared (R1=- R2=-)", "A heard Y", "free A"}},
      {"the holder goes first: the target no longer knows it",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->R2 = W.Y;
         W.FreeA();
       },
       {"free A", "free X", "free Y"}},
      {"two references to one target: letting one go keeps the other's link",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->R2 = W.X;
         W.A->R1 = nullptr;
         W.Snap(W.A);
       },
       {"A.R1=- A.R2=X", "free X", "A.R2 cleared (R1=- R2=-)", "A heard X", "free Y", "free A"}},
      {"two references to one target are both cleared before either callback",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->R2 = W.X;
       },
       {"free X", "A.R2 cleared (R1=- R2=-)", "A.R1 cleared (R1=- R2=-)", "A heard X", "free Y",
        "free A"}},
      {"a reference assigned from another points at the same target",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->R2 = W.A->R1;
         W.Snap(W.A);
       },
       {"A.R1=X A.R2=X", "free X", "A.R2 cleared (R1=- R2=-)", "A.R1 cleared (R1=- R2=-)",
        "A heard X", "free Y", "free A"}},
      {"references both ways: the link stays while either needs it",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.X->R1 = W.A;
         W.X->R1 = nullptr;
       },
       {"free X", "A.R1 cleared (R1=- R2=-)", "A heard X", "free Y", "free A"}},
      {"references both ways: the holder going clears the target's reference to it",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.X->R1 = W.A;
         W.FreeA();
         W.Snap(W.X);
       },
       {"free A", "X.R1 cleared (R1=- R2=-)", "X heard A", "X.R1=- X.R2=-", "free X", "free Y"}},
      {"self reference",
       [](TWorld &W) {
         W.A->R1 = W.A;
         W.Snap(W.A);
         W.A->R2 = W.A;
         W.A->R1 = W.X;
         W.Snap(W.A);
       },
       {"A.R1=A A.R2=-", "A.R1=X A.R2=A", "free X", "A.R1 cleared (R1=- R2=A)", "A heard X",
        "free Y", "free A"}},
      {"target owned by the holder: the reference goes with the holder before the target",
       [](TWorld &W) {
         TNode *Owned = W.Make(QStringLiteral("O"), W.A);
         W.A->R1 = Owned;
         W.FreeA();
       },
       {"free A", "free O", "free X", "free Y"}},
      {"target freed in the holder's destructor: cleared and called back",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->FreeInDestructor = W.X;
         W.AliveX = false;
         W.FreeA();
       },
       {"free A", "free X", "A.R1 cleared (R1=- R2=-)", "A heard X", "free Y"}},
      {"a link undone by hand still clears the reference",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.X->RemoveFreeNotification(W.A);
       },
       {"free X", "A.R1 cleared (R1=- R2=-)", "free Y", "free A"}},
      {"a callback that points the other cleared reference elsewhere skips its callback",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->R2 = W.X;
         W.A->OnR2Cleared = [&W] { W.A->R1 = W.Y; };
       },
       {"free X", "A.R2 cleared (R1=- R2=-)", "A heard X", "free Y", "A.R1 cleared (R1=- R2=-)",
        "A heard Y", "free A"}},
      {"a callback cannot point a reference at the component that is going",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.A->OnR1Cleared = [&W] {
           W.A->R2 = W.X;
           W.Snap(W.A);
         };
       },
       {"free X", "A.R1 cleared (R1=- R2=-)", "A.R1=- A.R2=-", "A heard X", "free Y", "free A"}},
      {"a callback that frees another holder of the same target",
       [](TWorld &W) {
         W.A->R1 = W.X;
         W.Y->R1 = W.X;
         W.Y->OnR1Cleared = [&W] { W.FreeA(); };
       },
       {"free X", "Y.R1 cleared (R1=- R2=-)", "free A", "Y heard X", "free Y"}},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    TWorld W;
    C.Run(W);
    W.FreeRest();
    EXPECT_EQ(Joined(W.Log), Joined(C.Log));
  }
}

TEST(ComponentRef, IsNotCopiedButAssigned) {
  static_assert(!std::is_copy_constructible_v<TComponentRef<TNode>>);
  static_assert(!std::is_move_constructible_v<TComponentRef<TNode>>);
  static_assert(std::is_copy_assignable_v<TComponentRef<TNode>>);
}

TEST(ComponentRef, WithoutHolderIsClearedAndCalledBack) {
  std::vector<QString> Log;
  auto *X = new TNode(&Log, QStringLiteral("X"));
  auto *Y = new TNode(&Log, QStringLiteral("Y"));
  int Called = 0;
  {
    TComponentRef<TNode> Loose(nullptr, [&] { ++Called; });
    Loose = X;
    EXPECT_EQ(Loose.Get(), X);
    EXPECT_EQ(Loose->Id(), QStringLiteral("X"));
    delete X;
    EXPECT_EQ(Loose.Get(), nullptr);
    EXPECT_EQ(Called, 1);
    Loose = Y;
  } // the reference lets Y go
  delete Y; // must not reach the reference that is gone
  EXPECT_EQ(Called, 1);
  EXPECT_EQ(Joined(Log), "free X | free Y");
}

// A component whose component part is not at the start of the object (the Qt class comes
// first): the reference gives back the object as assigned.
class TRefButton : public QPushButton, public TComponent {
public:
  explicit TRefButton(TComponent *AOwner) : QPushButton(nullptr), TComponent(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TRefButton"); }
};

TEST(ComponentRef, TargetWithTheQtClassFirst) {
  std::vector<QString> Log;
  TNode Holder(&Log, QStringLiteral("H"));
  int Called = 0;
  TComponentRef<TRefButton> Button(&Holder, [&] { ++Called; });
  auto *B = new TRefButton(nullptr);
  Button = B;
  EXPECT_EQ(Button.Get(), B);
  EXPECT_EQ(Button.Target(), static_cast<TComponent *>(B));
  Button->setText(QStringLiteral("Tamam"));
  EXPECT_EQ(B->text(), QStringLiteral("Tamam"));
  delete B;
  EXPECT_EQ(Button.Get(), nullptr);
  EXPECT_EQ(Called, 1);
}

} // namespace
