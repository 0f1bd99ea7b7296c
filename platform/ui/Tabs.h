#pragma once
// A row of tabs (TTabSet) without pages of its own: Tabs holds their texts, TabIndex the
// chosen one (-1: none). A change the user makes asks OnChange first, which may refuse it.
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"

#include <QTabBar>

#include <functional>
#include <memory>

class TTabSet;
using TTabChangeEvent = std::function<void(TObject *Sender, int NewTab, bool &AllowChange)>;

class TTabSet : public QTabBar, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)
public:
  explicit TTabSet(TComponent *AOwner = nullptr);
  ~TTabSet() override;
  QString ClassName() const override { return QStringLiteral("TTabSet"); }
  TStrings *Tabs() const { return FTabs.get(); }
  int TabIndex() const { return currentIndex(); }
  void SetTabIndex(int AValue);
  TTabChangeEvent OnChange;
  TNotifyEvent OnClick;

private:
  std::unique_ptr<TStrings> FTabs;
  int FShown = -1;
  bool FReverting = false;
};
