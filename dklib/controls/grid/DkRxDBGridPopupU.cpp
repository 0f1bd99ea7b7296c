/*
 * Shares one settings form and one provider component among the program's grids through file-level
 * variables. Constructing a component makes the form if there is none and takes the provider's
 * place if it is free. Asking for the provider can itself create it, through a maker left
 * beforehand.
 */
#include "dklib/controls/grid/DkRxDBGridPopupU.h"

#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Menus.h"

#include <QFileInfo>

namespace {

// The program-wide settings form and the component that provides the grids' menu.
TK_DkRxDBGridGenelF *gGridGenelF = nullptr;
TComponentRef<TDkRxDBGridPopup> gProvider{nullptr};
std::function<void()> gMaker;

} // namespace

TK_DkRxDBGridGenelF *DkRxDBGridGenelF() { return gGridGenelF; }

TDkRxDBGridPopup *DkRxDBGridPopupProvider() {
  if (!gProvider && gMaker) {
    // The maker is taken out before it runs, so a grid it creates can ask for the provider without
    // starting it again.
    const std::function<void()> Maker = std::move(gMaker);
    gMaker = nullptr;
    Maker();
  }
  return gProvider;
}

void SetDkRxDBGridPopupMaker(std::function<void()> AMaker) { gMaker = std::move(AMaker); }

TDkRxDBGridPopup::TDkRxDBGridPopup(TComponent *AOwner) : TComponent(AOwner) {
  if (!gGridGenelF)
    gGridGenelF = new TK_DkRxDBGridGenelF(nullptr, this);
  if (!gProvider)
    gProvider = this;
}

TDkRxDBGridPopup::~TDkRxDBGridPopup() {
  if (gProvider == this)
    gProvider = nullptr;
  TK_DkRxDBGridGenelF *F = gGridGenelF;
  // Cleared before the delete, so code running during the form's destruction finds no form.
  gGridGenelF = nullptr;
  delete F;
}

TPopupMenu *TDkRxDBGridPopup::GetPopupMenu() const { return gGridGenelF ? gGridGenelF->PopupGrid : nullptr; }

void TDkRxDBGridPopup::SetComponent(TDkGenelCmp *AGenel) {
  FDkGenel = AGenel;
  if (gGridGenelF)
    gGridGenelF->MenuAlanAl->SetVisible(
        QFileInfo::exists(ProgramFolder() + QStringLiteral("../programci_dil_dosyasi.txt")));
}
