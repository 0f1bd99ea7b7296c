#pragma once
// Actions and action lists. An action carries a caption, hint, shortcut and state that the
// controls and menu items linked to it show, and OnExecute/OnUpdate. The shortcut of an
// action in a list owned by a form runs the action through the form's key routing
// (Forms.h): the action is updated first and executed only when enabled.
#include "platform/ui/Menus.h"

#include <QList>
#include <QObject>

class TActionList;

class TAction : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
  Q_PROPERTY(QString Category READ Category WRITE SetCategory)
  Q_PROPERTY(int ShortCut READ ShortCutInt WRITE SetShortCutInt)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
  Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE SetAutoCheck)
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
public:
  explicit TAction(TComponent *AOwner = nullptr);
  ~TAction() override;
  QString ClassName() const override { return QStringLiteral("TAction"); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  QString Hint() const { return FHint; }
  void SetHint(const QString &AValue);
  QString Category() const { return FCategory; }
  void SetCategory(const QString &AValue) { FCategory = AValue; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool AValue) { FAutoCheck = AValue; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);

  TActionList *ActionList() const { return FActionList; }
  void SetActionList(TActionList *AList);
  // Position in the action list (-1 without one).
  int Index() const;

  // Updates the action, then runs OnExecute when it is enabled; true when it ran.
  virtual bool Execute();
  // Runs OnUpdate; true when it has one.
  virtual bool Update();

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

signals:
  // A property that linked controls show has changed.
  void Changed();

private:
  int ShortCutInt() const { return FShortCut; }
  void SetShortCutInt(int A) { SetShortCut(static_cast<TShortCut>(A)); }

  QString FCaption, FHint, FCategory;
  TShortCut FShortCut = 0;
  bool FEnabled = true, FVisible = true, FChecked = false, FAutoCheck = false;
  int FImageIndex = -1;
  TActionList *FActionList = nullptr;
};

class TActionList : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TActionList(TComponent *AOwner = nullptr);
  // Frees the actions it holds.
  ~TActionList() override;
  QString ClassName() const override { return QStringLiteral("TActionList"); }

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TAction *Actions(int AIndex) const;
  // The action with the shortcut runs (updated first, only when enabled); false when none
  // ran.
  bool IsShortCut(TShortCut AShortCut);
  // Runs every action's OnUpdate.
  void UpdateActions();

private:
  friend class TAction;
  QList<TAction *> FActions;
};
