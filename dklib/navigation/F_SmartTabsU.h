#pragma once
// TF_SmartTabsF: the result list of the smart tab bar's menu search, carried below the
// search box by a popup. Each result is a main-menu command (the item in its object slot);
// a double click or Enter posts WM_MENUCALISTIR to the form, which runs the item's click
// handler once the list has closed.
#include "platform/ui/Forms.h"

class TDkSmartTabs;
class TListBox;
class TMenuItem;
class TPanel;

constexpr UINT WM_SMARTMENUCALISTIR = 9216;

class TF_SmartTabsF : public TForm {
  Q_OBJECT
public:
  explicit TF_SmartTabsF(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TF_SmartTabsF"); }

  TPanel *PanelPopupAramaSonuc = nullptr;
  TListBox *JvImageListBox1 = nullptr;
  TDkSmartTabs *FDkSmartTabs = nullptr;

  // Runs the selected result: posts WM_MENUCALISTIR and collapses the search.
  void JvImageListBox1DblClick();
  // The menu item of a result.
  TMenuItem *ResultItem(int AIndex) const;
  QStringList ResultCaptions() const;
};
