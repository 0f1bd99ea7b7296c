/*
 * Shows the results of a menu search and runs the one the user picks. A double click takes the
 * menu item from the selected row's object slot, posts its pointer to the form's own window and
 * collapses the search through FDkSmartTabs. The message handler set in the constructor receives
 * that pointer later and calls the item's OnClick.
 */
#include "dklib/navigation/F_SmartTabsU.h"

#include "dklib/navigation/DkSmartTabsU.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QKeyEvent>

TF_SmartTabsF::TF_SmartTabsF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("F_SmartTabsF"));
  PanelPopupAramaSonuc = new TPanel(this);
  PanelPopupAramaSonuc->SetName(QStringLiteral("PanelPopupAramaSonuc"));
  PanelPopupAramaSonuc->SetParent(this);
  PanelPopupAramaSonuc->SetCaption(QString());
  PanelPopupAramaSonuc->SetVisible(false);
  PanelPopupAramaSonuc->SetBounds(0, 0, 240, 275);
  JvImageListBox1 = new TListBox(this);
  JvImageListBox1->SetName(QStringLiteral("JvImageListBox1"));
  JvImageListBox1->SetParent(PanelPopupAramaSonuc);
  JvImageListBox1->SetAlign(alClient);
  JvImageListBox1->SetCursor(crHandPoint);
  // The typing stays in the search box while the list shows.
  JvImageListBox1->setFocusPolicy(Qt::NoFocus);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(13);
  F.setBold(true);
  JvImageListBox1->setFont(F);
  // White, without a border, 40 pixels a result.
  JvImageListBox1->SetItemHeight(40);
  JvImageListBox1->setFrameShape(QFrame::NoFrame);
  QPalette Pal = JvImageListBox1->palette();
  Pal.setColor(QPalette::Base, Qt::white);
  JvImageListBox1->setPalette(Pal);
  JvImageListBox1->OnDblClick = [this](TObject *) { JvImageListBox1DblClick(); };
  // The pointer travels in WParam, so the menu item must still exist when the message is handled.
  SetMessageHandler(WM_SMARTMENUCALISTIR, [](TMessage &M) {
    if (auto *Item = reinterpret_cast<TMenuItem *>(M.WParam); Item && Item->OnClick) {
      // Calling a copy keeps the running handler alive even if the click replaces Item->OnClick.
      TNotifyEvent Click = Item->OnClick;
      Click(Item);
    }
  });
}

// With three rows, 0 to 2 are valid; -1 (no selection) and 3 give nullptr, as does a row whose
// object is not a menu item.
TMenuItem *TF_SmartTabsF::ResultItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= JvImageListBox1->Count())
    return nullptr;
  return dynamic_cast<TMenuItem *>(JvImageListBox1->Items().Objects(AIndex));
}

QStringList TF_SmartTabsF::ResultCaptions() const {
  QStringList L;
  for (int I = 0; I < JvImageListBox1->Count(); ++I)
    L << JvImageListBox1->Items().Strings(I);
  return L;
}

void TF_SmartTabsF::JvImageListBox1DblClick() {
  if (TMenuItem *Item = ResultItem(JvImageListBox1->ItemIndex()))
    PostMessage(Handle(), WM_SMARTMENUCALISTIR, reinterpret_cast<WPARAM>(Item), 0);
  if (FDkSmartTabs)
    FDkSmartTabs->AramaDurumAyarla(false);
}
