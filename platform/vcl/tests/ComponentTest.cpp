// Ownership, names and free notification of TComponent, beside and without Qt objects.
#include "platform/vcl/Component.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A plain component (no Qt part) that records what it hears and when it goes.
class TProbe : public TComponent {
public:
  explicit TProbe(TComponent *AOwner, std::vector<QString> *ALog = nullptr, QString AId = {})
      : TComponent(AOwner), FLog(ALog), FId(std::move(AId)) {}
  ~TProbe() override {
    if (FLog)
      FLog->push_back(QStringLiteral("free ") + FId);
  }
  QString ClassName() const override { return QStringLiteral("TProbe"); }
  std::vector<std::pair<TComponent *, TOperation>> Heard;

protected:
  void Notification(TComponent *AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    Heard.emplace_back(AComponent, AOperation);
  }

private:
  std::vector<QString> *FLog;
  QString FId;
};

// A form-like component on a QWidget, and a button component on a QPushButton.
class TTestForm : public QWidget, public TComponent {
public:
  explicit TTestForm(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
};

class TTestButton : public QPushButton, public TComponent {
public:
  TTestButton(TComponent *AOwner, QWidget *AParent) : QPushButton(AParent), TComponent(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TsButton"); }
};

TEST(Component, OwnedListKeepsCreationOrderAndIndex) {
  TProbe Owner(nullptr);
  auto *A = new TProbe(&Owner);
  auto *B = new TProbe(&Owner);
  auto *C = new TProbe(&Owner);
  ASSERT_EQ(Owner.ComponentCount(), 3);
  EXPECT_EQ(Owner.Components(0), A);
  EXPECT_EQ(Owner.Components(2), C);
  EXPECT_EQ(B->ComponentIndex(), 1);
  EXPECT_EQ(B->Owner(), &Owner);
  EXPECT_THROW(Owner.Components(3), EListError);
  C->SetComponentIndex(0);
  EXPECT_EQ(Owner.Components(0), C);
  EXPECT_EQ(Owner.Components(1), A);
  TProbe Lone(nullptr);
  EXPECT_EQ(Lone.ComponentIndex(), -1);
}

TEST(Component, OwnerFreesOwnedNewestFirst) {
  std::vector<QString> Log;
  {
    TProbe Owner(nullptr, &Log, QStringLiteral("owner"));
    new TProbe(&Owner, &Log, QStringLiteral("a"));
    auto *B = new TProbe(&Owner, &Log, QStringLiteral("b"));
    new TProbe(B, &Log, QStringLiteral("b1"));
  }
  // The owner's own destructor body runs first, then what it owns, newest first.
  EXPECT_EQ(Log, (std::vector<QString>{"free owner", "free b", "free b1", "free a"}));
}

TEST(Component, NamesAreUniqueAmongTheOwnersComponentsIgnoringCase) {
  TProbe Owner(nullptr);
  auto *A = new TProbe(&Owner);
  auto *B = new TProbe(&Owner);
  A->SetName(QStringLiteral("Edit1"));
  try {
    B->SetName(QStringLiteral("EDIT1"));
    FAIL() << "duplicate name accepted";
  } catch (const EComponentError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("A component named EDIT1 already exists"));
  }
  EXPECT_EQ(B->Name(), QString());
  // Empty names never clash; renaming to a different case of one's own name is fine.
  auto *C = new TProbe(&Owner);
  EXPECT_EQ(C->Name(), QString());
  A->SetName(QStringLiteral("EDIT1"));
  EXPECT_EQ(A->Name(), QStringLiteral("EDIT1"));
  // Same names under different owners are fine; moving one in clashes.
  TProbe Other(nullptr);
  auto *D = new TProbe(&Other);
  D->SetName(QStringLiteral("edit1"));
  EXPECT_THROW(Owner.InsertComponent(D), EComponentError);
  EXPECT_EQ(D->Owner(), &Other);
}

TEST(Component, FindComponentIsCaseBlindUnlessAskedExact) {
  TProbe Owner(nullptr);
  auto *A = new TProbe(&Owner);
  A->SetName(QStringLiteral("DkFormHeader1"));
  EXPECT_EQ(Owner.FindComponent(QStringLiteral("dkformheader1")), A);
  EXPECT_EQ(Owner.FindComponent(QStringLiteral("DkFormHeader1"), Qt::CaseSensitive), A);
  EXPECT_EQ(Owner.FindComponent(QStringLiteral("DKFormHeader1"), Qt::CaseSensitive), nullptr);
  EXPECT_EQ(Owner.FindComponent(QString()), nullptr);
  // Only A-Z fold, as Delphi: the Turkish dotted capital I is not "i".
  A->SetName(QStringLiteral("Fiyat"));
  EXPECT_EQ(Owner.FindComponent(QStringLiteral("F\u0130YAT")), nullptr);
  EXPECT_EQ(Owner.FindComponent(QStringLiteral("FIYAT")), A);
}

TEST(Component, InsertAndRemoveNotifyOwnerAndSiblings) {
  TProbe Owner(nullptr);
  auto *Sibling = new TProbe(&Owner);
  auto *A = new TProbe(&Owner);
  ASSERT_FALSE(Owner.Heard.empty());
  EXPECT_EQ(Owner.Heard.back(), std::make_pair(static_cast<TComponent *>(A), opInsert));
  EXPECT_EQ(Sibling->Heard.back(), std::make_pair(static_cast<TComponent *>(A), opInsert));
  Owner.RemoveComponent(A);
  EXPECT_EQ(A->Owner(), nullptr);
  EXPECT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(Sibling->Heard.back(), std::make_pair(static_cast<TComponent *>(A), opRemove));
  delete A;
  // Re-parenting by InsertComponent moves the component from its old owner.
  TProbe Other(nullptr);
  Other.InsertComponent(Sibling);
  EXPECT_EQ(Owner.ComponentCount(), 0);
  EXPECT_EQ(Sibling->Owner(), &Other);
}

TEST(Component, FreeNotificationOnDestroyBothWays) {
  auto Watcher = std::make_unique<TProbe>(nullptr);
  auto *Watched = new TProbe(nullptr);
  Watched->FreeNotification(Watcher.get());
  delete Watched;
  ASSERT_EQ(Watcher->Heard.size(), 1u);
  EXPECT_EQ(Watcher->Heard[0].second, opRemove);
  EXPECT_EQ(Watcher->Heard[0].first, Watched);

  // The listener going first leaves the watched one with no dangling link.
  auto Watched2 = std::make_unique<TProbe>(nullptr);
  auto *Watcher2 = new TProbe(nullptr);
  Watched2->FreeNotification(Watcher2);
  delete Watcher2;
  Watched2.reset(); // must not touch Watcher2

  // RemoveFreeNotification stops it.
  auto *Watched3 = new TProbe(nullptr);
  Watched3->FreeNotification(Watcher.get());
  Watched3->RemoveFreeNotification(Watcher.get());
  delete Watched3;
  EXPECT_EQ(Watcher->Heard.size(), 1u);
}

TEST(Component, DestroyingStateReachesOwnedComponents) {
  struct TSeeState : TProbe {
    using TProbe::TProbe;
    bool *Seen = nullptr;
    ~TSeeState() override { *Seen = ComponentState().Contains(csDestroying); }
  };
  bool Seen = false;
  {
    TProbe Owner(nullptr);
    auto *C = new TSeeState(&Owner);
    C->Seen = &Seen;
    EXPECT_FALSE(C->ComponentState().Contains(csDestroying));
  }
  EXPECT_TRUE(Seen);
}

TEST(Component, LoadingEndsWithLoaded) {
  struct TCountLoaded : TProbe {
    using TProbe::TProbe;
    int Count = 0;
    void Loaded() override {
      TProbe::Loaded();
      ++Count;
    }
  };
  TCountLoaded Owner(nullptr);
  auto *C = new TCountLoaded(&Owner);
  Owner.BeginLoading();
  EXPECT_TRUE(C->ComponentState().Contains(csLoading));
  Owner.EndLoading();
  EXPECT_FALSE(C->ComponentState().Contains(csLoading));
  EXPECT_FALSE(Owner.ComponentState().Contains(csLoading));
  EXPECT_EQ(C->Count, 1);
  EXPECT_EQ(Owner.Count, 1);
}

TEST(Component, AssignOfTheBaseRaises) {
  TProbe A(nullptr), B(nullptr);
  try {
    A.Assign(&B);
    FAIL();
  } catch (const EConvertError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Cannot assign a TProbe to a TProbe"));
  }
}

// --- components beside Qt objects ---------------------------------------------------

TEST(ComponentQt, ClassNameComesFromTheMetaObjectOrTheOverride) {
  TTestForm Form;
  // TTestForm has no Q_OBJECT of its own: the meta-object is QWidget's.
  EXPECT_EQ(Form.ClassName(), QStringLiteral("QWidget"));
  auto *B = new TTestButton(&Form, &Form);
  EXPECT_EQ(B->ClassName(), QStringLiteral("TsButton"));
  EXPECT_EQ(ComponentOf(B), static_cast<TComponent *>(B));
  EXPECT_EQ(B->QtObject(), static_cast<QObject *>(B));
  QObject Plain;
  EXPECT_EQ(ComponentOf(&Plain), nullptr);
  TProbe NoQt(nullptr);
  EXPECT_EQ(NoQt.QtObject(), nullptr);
}

TEST(ComponentQt, NameIsTheObjectName) {
  TTestForm Form;
  auto *B = new TTestButton(&Form, &Form);
  B->SetName(QStringLiteral("BtnKaydet"));
  EXPECT_EQ(B->objectName(), QStringLiteral("BtnKaydet"));
  EXPECT_EQ(Form.findChild<QPushButton *>(QStringLiteral("BtnKaydet")), B);
}

TEST(ComponentQt, OwnerWalkFindsAControlAfterItsQtParentChanged) {
  TTestForm Form;
  auto *Panel = new TTestButton(&Form, &Form);
  Panel->SetName(QStringLiteral("PanelGrid"));
  QWidget PopupWindow; // a window of its own, as a popup lifts a control into
  Panel->setParent(&PopupWindow);
  EXPECT_EQ(Form.FindComponent(QStringLiteral("PanelGrid")), Panel);
  EXPECT_EQ(Panel->Owner(), &Form);
  bool Found = false;
  for (int I = 0; I < Form.ComponentCount(); ++I)
    Found = Found || Form.Components(I) == Panel;
  EXPECT_TRUE(Found);
  Panel->setParent(&Form); // put back before the popup goes
}

TEST(ComponentQt, OwnerDeletesOwnedWidgetWhoseQtParentIsElsewhere) {
  QWidget Elsewhere;
  QPointer<QPushButton> Guard;
  {
    TTestForm Form;
    auto *B = new TTestButton(&Form, &Elsewhere);
    Guard = B;
    EXPECT_EQ(Elsewhere.children().size(), 1);
  }
  EXPECT_TRUE(Guard.isNull());
  EXPECT_TRUE(Elsewhere.children().isEmpty());
}

TEST(ComponentQt, QtParentDeletingFirstLeavesTheOwnerClean) {
  TTestForm Form;
  auto *Keep = new TTestButton(&Form, &Form);
  auto Window = std::make_unique<QWidget>();
  auto *Lifted = new TTestButton(&Form, Window.get());
  Lifted->SetName(QStringLiteral("Lifted"));
  ASSERT_EQ(Form.ComponentCount(), 2);
  Window.reset(); // the Qt parent deletes the button first
  ASSERT_EQ(Form.ComponentCount(), 1);
  EXPECT_EQ(Form.Components(0), Keep);
  EXPECT_EQ(Form.FindComponent(QStringLiteral("Lifted")), nullptr);
  // Form's destruction later deletes only Keep (no double delete; ASan checks it).
}

TEST(ComponentQt, FormOwningItsQtChildrenTearsDownInEitherBaseOrder) {
  // Component part first, Qt part second: ~QWidget deletes the children after ~TComponent.
  struct TCompFirst : TComponent, QWidget {
    TCompFirst() : TComponent(nullptr) {}
  };
  QPointer<QPushButton> G1, G2;
  {
    TCompFirst F;
    G1 = new TTestButton(&F, &F);
    auto *Other = new TTestForm(&F);
    G2 = new TTestButton(Other, &F); // owned by a sub-component, Qt child of F
  }
  EXPECT_TRUE(G1.isNull());
  EXPECT_TRUE(G2.isNull());
  {
    TTestForm F;
    G1 = new TTestButton(&F, &F);
    auto *Other = new TTestForm(&F);
    G2 = new TTestButton(Other, &F);
  }
  EXPECT_TRUE(G1.isNull());
  EXPECT_TRUE(G2.isNull());
}

} // namespace
