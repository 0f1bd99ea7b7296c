#pragma once
// Menus and shortcuts. A shortcut is the 16-bit value the VCL stores: the virtual key in the
// low byte, scShift/scCtrl/scAlt above; its text is the VCL's ("Ctrl+F2", "PgUp", "Esc",
// "Shift+Ins", "Ctrl+Alt+F9"). Shortcut files hold these texts.
//
// A TMenuItem is a component with a Qt action; items with sub-items carry a QMenu. A menu
// item's shortcut is shown beside its caption and runs through the form's key routing (the
// main menu of a form, see Forms.h), not through Qt's shortcut map.
#include "platform/ui/Controls.h"
#include "platform/ui/ImgList.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <memory>

class QMenuBar;
class TAction;
class TMenu;

using TShortCut = uint16_t;
constexpr TShortCut scNone = 0, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

TShortCut ShortCut(WORD AKey, TShiftState AShift);
void ShortCutToKey(TShortCut AShortCut, WORD &AKey, TShiftState &AShift);
// "Ctrl+Alt+F9"; "" for no shortcut or a key without a name.
QString ShortCutToText(TShortCut AShortCut);
// The shortcut of a text (modifiers in any order, names ignoring case); 0 when unknown.
TShortCut TextToShortCut(const QString &AText);
// The shortcut of a Qt key event.
TShortCut ShortCutFromKeyEvent(const QKeyEvent &AEvent);

class TMenuItem : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
  Q_PROPERTY(int ShortCut READ ShortCutInt WRITE SetShortCutInt)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
  Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE SetAutoCheck)
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
public:
  explicit TMenuItem(TComponent *AOwner = nullptr);
  ~TMenuItem() override;
  QString ClassName() const override { return QStringLiteral("TMenuItem"); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  QString Hint() const { return FHint; }
  void SetHint(const QString &AValue);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool AValue) { FAutoCheck = AValue; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue) { FImageIndex = AValue; }
  // A separator ("-").
  bool IsLine() const { return FCaption == QLatin1String("-"); }

  // Sub-items, in menu order. A parent item deletes its sub-items when it goes.
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem *Items(int AIndex) const;
  void Add(TMenuItem *AItem);
  void Insert(int AIndex, TMenuItem *AItem);
  void Delete(int AIndex); // removes the item from the menu (without freeing it)
  void Remove(TMenuItem *AItem);
  void Clear();            // frees every sub-item
  int IndexOf(TMenuItem *AItem) const { return static_cast<int>(FItems.indexOf(AItem)); }
  int MenuIndex() const { return FParent ? FParent->IndexOf(const_cast<TMenuItem *>(this)) : -1; }
  TMenuItem *Parent() const { return FParent; }
  TMenu *GetParentMenu() const;
  // The first sub-item with the caption (ampersands ignored), or nullptr.
  TMenuItem *Find(const QString &ACaption) const;

  // The linked action gives the item its caption, hint, shortcut, state and execution.
  TAction *Action() const { return FLinkedAction; }
  void SetAction(TAction *AAction);

  // Runs the item: the linked action, else OnClick (AutoCheck toggles Checked first).
  virtual void Click();

  // The Qt action that stands for the item in menus (the sub-menu's action when it has
  // sub-items), and the sub-menu (nullptr without sub-items, except for a menu's root).
  // A Qt menu is made and filled when it is first asked for here or is about to show; one
  // made follows every later change at once, by the one action added, removed or replaced
  // (so a menu of n items costs n steps, however it grows).
  QAction *QtAction() const;
  QMenu *QtMenu() const;

  TNotifyEvent OnClick;

private:
  friend class TMenu;
  int ShortCutInt() const { return FShortCut; }
  void SetShortCutInt(int A) { SetShortCut(static_cast<TShortCut>(A)); }
  void UpdateAction();
  bool HasMenu() const { return !FItems.isEmpty() || FForceMenu; }
  // The action and the menu as they stand, without bringing the menus up to date.
  QAction *CurrentAction() const;
  QMenu *EnsureMenu() const;
  void RebuildMenu() const;
  // Brings the Qt menus of the item and of its sub-items up to date.
  void Flush() const;
  // The item's action in its parent's menu was AOld (its sub-menu came or went).
  void ActionReplaced(QAction *AOld);
  void ActionChanged();

  QString FCaption;
  QString FHint;
  TShortCut FShortCut = 0;
  bool FVisible = true;
  bool FEnabled = true;
  bool FChecked = false;
  bool FAutoCheck = false;
  int FImageIndex = -1;
  QList<TMenuItem *> FItems;
  TMenuItem *FParent = nullptr;
  TMenu *FMenuOwner = nullptr; // set on a menu's root item
  std::unique_ptr<QAction> FAction;
  mutable std::unique_ptr<QMenu> FMenu;
  // The Qt menu is made but not yet filled (FDirty); this item's or one below it is so
  // (FTreeDirty, set on every item above such an item). A filled menu holds the current
  // actions of the sub-items, in order.
  mutable bool FDirty = false;
  mutable bool FTreeDirty = false;
  TAction *FLinkedAction = nullptr;
  QMetaObject::Connection FActionLink;
  bool FForceMenu = false;
};

class TMenu : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TMenu(TComponent *AOwner = nullptr);
  ~TMenu() override;

  // The root item; its sub-items are the menu's entries.
  TMenuItem *Items() const { return FItems.get(); }
  // Runs the visible, enabled item with the shortcut; false when none.
  bool IsShortCut(TShortCut AShortCut);
  TMenuItem *FindItemByShortCut(TShortCut AShortCut) const;
  // The pictures the items' ImageIndex points into (not owned; cleared when it goes).
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *AValue) { FImages = AValue; }

protected:
  friend class TMenuItem;
  // The root's list of items changed, or the action of one of them.
  virtual void MenuChanged() {}
  // The item's action as it stands (a menu bar's entry; its menu follows when it shows).
  static QAction *CurrentAction(const TMenuItem *AItem) { return AItem->CurrentAction(); }

private:
  std::unique_ptr<TMenuItem> FItems;
  TComponentRef<TImageList> FImages{this};
};

class TMainMenu : public TMenu {
  Q_OBJECT
public:
  explicit TMainMenu(TComponent *AOwner = nullptr) : TMenu(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TMainMenu"); }
  // Shows the menu in a menu bar (TForm::SetMenu does this).
  void AttachTo(QMenuBar *ABar);

protected:
  void MenuChanged() override;

private:
  QPointer<QMenuBar> FBar;
};

class TPopupMenu : public TMenu {
  Q_OBJECT
public:
  explicit TPopupMenu(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TPopupMenu"); }
  // Shows the menu at a screen point (returns at once; the menu runs its item).
  void Popup(int AX, int AY);
  QMenu *QtMenu() const { return Items()->QtMenu(); }
  // The component the menu was opened for.
  TComponent *PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent *AValue) { FPopupComponent = AValue; }
  // The screen point of the last Popup.
  QPoint PopupPoint() const { return FPopupPoint; }
  void SetPopupPoint(const QPoint &AValue) { FPopupPoint = AValue; }
  TNotifyEvent OnPopup;

private:
  TComponent *FPopupComponent = nullptr;
  QPoint FPopupPoint;
};
