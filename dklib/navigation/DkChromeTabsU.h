#pragma once
// TDkChromeTabs: the tab strip of the open forms on the main window, one tab per form the
// open-form routine shows (IDkFormTabBar). A tab's caption is the title of its form's header
// "DKFormHeader1" (the form's caption when it has none), renewed when the form is shown
// again and whenever the header's title changes. A click on a tab brings its form to the
// front (restored when minimised); activating a form in any other way selects its tab. The
// close cross and a middle click ask the form to close (WM_CLOSE); the tab goes only when
// the form's close goes ahead, or when the form is freed.
//
// The forms are found by reference: each tab keeps its form (not owned). A small hook
// owned by the form chains into its OnActivate, OnShow and OnClose (after the handlers
// the form had) and keeps the tab in step.
//
// MainMenu is the menu whose shortcuts the strip runs while the main window shows no menu
// bar (the window then does not see them): Loaded puts the strip's handler in as the
// application's OnShortCut, after the handler that was there (which runs first), and the
// strip's destruction gives that one back.
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/Controls.h"

#include <QList>
#include <QTabBar>

class TForm;
class TMainMenu;
class TMenuItem;
struct TWMKey;

class TDkChromeTabs : public QTabBar, public TControl, public IDkFormTabBar {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TDkChromeTabs(TComponent *AOwner = nullptr);
  ~TDkChromeTabs() override;
  QString ClassName() const override { return QStringLiteral("TDkChromeTabs"); }

  TMainMenu *MainMenu() const { return FMainMenu; }
  void SetMainMenu(TMainMenu *AValue);

  // A tab for the form (made active, which brings the form to the front) with its hook;
  // nothing when the form has a tab already.
  void AddForm(TForm *AForm);
  // The open-form routine's call: AddForm.
  void AddFormTab(TForm *AForm) override { AddForm(AForm); }

  // A new last tab with the caption for the object; its index.
  int AddObject(const QString &ACaption, TObject *AObject);
  // The first tab of the object, -1 when it has none.
  int FindTab(TObject *AObject) const;
  // The object of a tab (nullptr out of range).
  TObject *TabObject(int AIndex) const;
  // Sets the caption of the object's tab; false when it has none.
  bool ReplaceTitle(const QString &ACaption, TObject *AObject);
  // Makes the object's tab the active one; false when it has none.
  bool ActiveTabObj(TObject *AObject);
  // Removes the object's tab (nothing when it has none); the form then chosen by the MDI
  // host selects its own tab.
  void RemoveObjectTab(TObject *AObject);
  // Posts to the main form's MDI client WM_MDIRESTORE for a minimised form, else
  // WM_MDIACTIVATE (nothing for nullptr).
  static void ActivateTabForm(TForm *AForm);

  // The application shortcut handler: runs the main menu's shortcut of an enabled, visible
  // item (at any depth) while the main form shows no menu bar and no modal form is up.
  void OnShortCut(TWMKey &Msg, bool &Handled);
  // Whether Loaded has put the shortcut handler in.
  bool ShortCutHooked() const { return FOnLoaded; }

  // While set, a change of the active tab does not activate the tab's form (set while a
  // form's own activation selects its tab).
  bool NotTabActiveChange = false;

  // Width limits of a tab (Loaded sets 100 for the smallest; 200 is the stored widest).
  int TabMinWidth = 100;
  int TabMaxWidth = 200;

protected:
  // The strip's run-time settings, no tabs, and the shortcut handler (not for the maker's
  // string-collecting tool, which loads the forms under a name with "kelimetar").
  void Loaded() override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  QSize tabSizeHint(int AIndex) const override;
  QSize minimumTabSizeHint(int AIndex) const override;

private:
  bool MenuItemShortCut(TMenuItem *AItem, int AShortCut);
  TEventHook<void(TWMKey &, bool &)> FOldShortCut;
  bool FOnLoaded = false;
  void DoOnActiveTabChanged(int AIndex);
  void DoOnButtonCloseTabClick(int AIndex);
  QList<TObject *> FObjects;
  TComponentRef<TMainMenu> FMainMenu{this};
};
