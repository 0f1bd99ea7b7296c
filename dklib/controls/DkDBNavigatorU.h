#pragma once
// The record navigator bar of the record cards: the platform navigator with a user button
// at its right end and a card mode.
//
// The user button (Dk_UserButton, hidden until a form shows it) is a sub-component of the
// navigator; while it is shown the navigation buttons share the width left of it.
//
// Card mode: a card shows one record of its own query, so first, previous, next and last
// would have nowhere to go. With Dk_DsPriorNext on, an open dataset, Dk_Table and
// Dk_BlKodu set and a general component, those four buttons (and the form's previous and
// next actions, Dk_PriorControl and Dk_NextControl) step through the keys of the table, or
// through the rows of the list the card was opened from (FilterDs), through the general
// component's DsPriorNext; the four buttons then stay enabled. Otherwise they move inside
// the card's dataset as a plain navigator does. Dk_PriorNextChange fires before every step.
//
// The steps are wired in Loaded (a form calls BeginLoading/EndLoading around its set-up):
// the four buttons' clicks, the two actions' execute handlers and the data source's
// data-change handler are taken over; the kept handlers run where the plain navigator would
// run them and are put back when the navigator goes. The actions, the list dataset and the
// general component are references that are forgotten when their component is freed.
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"

#include <QString>

#include <array>

class TAction;
class TDataSet;
class TDkGenelCmp;
class TDkDBNavigator;

// The user button: flat, right-aligned, 50 pixels wide, hidden; shown, it stands in the
// navigator, hidden it has no parent.
class TUserSpeedButton : public TSpeedButton {
  Q_OBJECT
public:
  explicit TUserSpeedButton(TDkDBNavigator *ANavigator);
  QString ClassName() const override { return QStringLiteral("TUserSpeedButton"); }
  TDkDBNavigator *Navigator() const { return FNavigator; }
  void SetVisible(bool AValue) override;

private:
  TDkDBNavigator *FNavigator;
};

class TDkDBNavigator : public TDBNavigator {
  Q_OBJECT
  Q_PROPERTY(bool Dk_DsPriorNext READ Dk_DsPriorNext WRITE SetDk_DsPriorNext)
  Q_PROPERTY(QString Dk_Table READ Dk_Table WRITE SetDk_Table)
  Q_PROPERTY(QString Dk_BlKodu READ Dk_BlKodu WRITE SetDk_BlKodu)
  Q_PROPERTY(QString Dk_EkSart MEMBER Dk_EkSart)
  Q_PROPERTY(QString About READ About)
public:
  explicit TDkDBNavigator(TComponent *AOwner = nullptr);
  ~TDkDBNavigator() override;
  QString ClassName() const override { return QStringLiteral("TDkDBNavigator"); }
  QString About() const { return QStringLiteral("DkDBNavigator 1.0"); }

  // The general component of the card mode (refreshes the button states).
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetComponent(TDkGenelCmp *ADkGenel);

  bool Dk_DsPriorNext() const { return FDsPriorNext; }
  void SetDk_DsPriorNext(bool AValue);
  QString Dk_Table() const { return FTable; }
  void SetDk_Table(const QString &AValue);
  QString Dk_BlKodu() const { return FBlKodu; }
  void SetDk_BlKodu(const QString &AValue);
  // The extra condition of the stepping (begins with " AND " when not empty).
  QString Dk_EkSart;

  // The form's previous- and next-record actions; once loaded, their execute handlers are
  // the navigator's steps (the kept ones are put back when an action is replaced).
  TAction *Dk_PriorControl() const { return FPriorControl; }
  void SetDk_PriorControl(TAction *AValue);
  TAction *Dk_NextControl() const { return FNextControl; }
  void SetDk_NextControl(TAction *AValue);

  // The list dataset the card was opened from (refreshes the button states).
  TDataSet *FilterDs() const { return FFilterDs; }
  void SetFilterDs(TDataSet *AValue);

  TUserSpeedButton *Dk_UserButton() const { return FUserButton; }

  // Fired before every step with the sender and the button it stands for.
  TNavClickEvent Dk_PriorNextChange;

  // The card mode applies now.
  bool CardModeUsable() const;
  void UpdateButtons() override;
  void ArrangeButtons() override;

protected:
  void Loaded() override;

private:
  friend class TUserSpeedButton;
  // One of the four buttons or the two actions was pressed.
  void Step(TObject *Sender);
  void SetStepAction(TComponentRef<TAction> &ARef, TNotifyEvent &AKept, TAction *AValue);
  void HookAction(TAction *AAction, TNotifyEvent &AKept);
  void UnhookAction(TAction *AAction, TNotifyEvent &AKept);
  void UnhookDataSource();

  bool FDsPriorNext = false;
  QString FTable, FBlKodu;
  bool FLoadedDone = false;
  bool FArranging = false;
  TUserSpeedButton *FUserButton = nullptr;
  TComponentRef<TDkGenelCmp> FDkGenel{this, [this] { UpdateButtons(); }};
  TComponentRef<TDataSet> FFilterDs{this, [this] { UpdateButtons(); }};
  TComponentRef<TAction> FPriorControl{this, [this] { FKeptPriorExecute = nullptr; }};
  TComponentRef<TAction> FNextControl{this, [this] { FKeptNextExecute = nullptr; }};
  TNotifyEvent FKeptPriorExecute, FKeptNextExecute;
  // Kept clicks of the first, prior, next and last buttons.
  std::array<TNotifyEvent, 4> FKeptClicks;
  bool FClicksHooked = false;
  // The data source whose data-change handler was replaced, and the kept handler.
  TComponentRef<TDataSource> FHookedSource{this, [this] { FKeptDataChange = nullptr; }};
  std::function<void(TObject *Sender, TField *Field)> FKeptDataChange;
};
