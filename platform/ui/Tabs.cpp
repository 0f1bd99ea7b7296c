/*
 * Presents the tabs of a QTabBar as a string list and lets a handler refuse a change of tab. The
 * list keeps no texts itself: each call reads or changes the bar directly. Qt reports a change
 * after switching, so a refusal switches back to FShown, the last accepted tab.
 */
#include "platform/ui/Tabs.h"

namespace {
// The texts of a tab set's tabs.
class TTabSetTabs : public TStrings {
public:
  explicit TTabSetTabs(TTabSet *ASet) : FSet(ASet) {}
  int Count() const override { return FSet->count(); }
  QString Get(int Index) const override {
    Check(Index, false);
    return FSet->tabText(Index);
  }
  void Put(int Index, const QString &S) override {
    Check(Index, false);
    FSet->setTabText(Index, S);
  }
  void Insert(int Index, const QString &S) override {
    Check(Index, true);
    FSet->insertTab(Index, S);
  }
  void Delete(int Index) override {
    Check(Index, false);
    FSet->removeTab(Index);
  }
  void Clear() override {
    while (Count() > 0)
      FSet->removeTab(Count() - 1);
  }

private:
  void Check(int Index, bool AInsert) const {
    // Insert may name the position just after the last tab, the others may not: with 3 tabs,
    // Insert takes 3 but Get raises the list error.
    if (Index < 0 || Index > Count() || (!AInsert && Index == Count()))
      ListError(QStringLiteral("List index out of bounds (%1)"), Index);
  }
  TTabSet *FSet;
};
} // namespace

TTabSet::TTabSet(TComponent *AOwner)
    : QTabBar(nullptr), TControl(AOwner, this), FTabs(std::make_unique<TTabSetTabs>(this)) {
  resize(185, 21);
  setShape(QTabBar::TriangularSouth);
  connect(this, &QTabBar::currentChanged, this, [this](int AIndex) {
    if (FReverting)
      return;
    bool Allow = true;
    if (OnChange && AIndex >= 0)
      Guarded([&] { OnChange(this, AIndex, Allow); });
    if (!Allow) {
      // Switching back emits currentChanged again; FReverting stops that second signal from asking
      // OnChange or firing OnClick.
      FReverting = true;
      setCurrentIndex(FShown);
      FReverting = false;
      return;
    }
    FShown = AIndex;
    if (OnClick)
      Guarded([this] { OnClick(this); });
  });
}

TTabSet::~TTabSet() = default;

void TTabSet::SetTabIndex(int AValue) {
  if (AValue >= -1 && AValue < count())
    setCurrentIndex(AValue);
}
