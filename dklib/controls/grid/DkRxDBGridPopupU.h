#pragma once
// TDkRxDBGridPopup: the non-visual component (one on the main form) that gives every data
// grid of the program its context menu and its small panels. The first one created makes
// the program-wide grid settings form (K_DkRxDBGridGenelU.h) and becomes the popup
// provider; grids created while a provider exists take the settings form's menu. Destroying
// a component frees the settings form, and the provider unregisters itself.
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QString>

#include <functional>

class TDKRXDBGrid;
class TDkGenelCmp;
class TK_DkRxDBGridGenelF;
class TPopupMenu;

class TDkRxDBGridPopup : public TComponent {
public:
  explicit TDkRxDBGridPopup(TComponent *AOwner = nullptr);
  ~TDkRxDBGridPopup() override;
  QString ClassName() const override { return QStringLiteral("TDkRxDBGridPopup"); }

  // The settings form's grid menu (nullptr without the form).
  TPopupMenu *GetPopupMenu() const;
  // Keeps the general component; the developer item "****** Alan Al ******" shows only when
  // "../programci_dil_dosyasi.txt" exists relative to the program folder.
  void SetComponent(TDkGenelCmp *AGenel);
  TDkGenelCmp *DkGenel() const { return FDkGenel; }

  // While the menu's items are set up (Sender: the menu).
  TNotifyEvent OnShowPopup;
  // Before a plain spreadsheet export: the component, the grid and the password text.
  std::function<void(TObject *Sender, TDKRXDBGrid *Grid, QString &ExcelSifreStr)> OnExceleAktar;

private:
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};

// The program-wide settings form (nullptr when none) and the popup provider.
TK_DkRxDBGridGenelF *DkRxDBGridGenelF();
TDkRxDBGridPopup *DkRxDBGridPopupProvider();
// A program that does not make its component with its main form leaves the maker here:
// the first time a provider is asked for while there is none (a grid being made), the
// maker runs once and makes it.
void SetDkRxDBGridPopupMaker(std::function<void()> AMaker);
