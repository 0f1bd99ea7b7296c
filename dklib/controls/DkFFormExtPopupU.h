#pragma once
// TDkFFormExtPopup: the filter-extension popup of list forms. The open-form routine puts a
// "Filtreleme Seçenekleri" button on the status bar of a list form and hangs this
// component's popup menu on it; pressing the button (or Ctrl+G) opens the menu under it.
// The menu's entries (saving and loading filter criteria) are added by the saved-filter
// routines.
#include "platform/ui/Menus.h"
#include "platform/vcl/Component.h"

#include <QObject>

class QWidget;

class TDkFFormExtPopup : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TDkFFormExtPopup(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFFormExtPopup"); }
  TPopupMenu *PopupMenu() const { return FPopupMenu; }
  // Opens the menu below AButton's left edge (returns at once).
  void PopupUnder(QWidget *AButton);

private:
  TPopupMenu *FPopupMenu;
};
