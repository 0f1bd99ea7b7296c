/*
 * Builds the window around a desktop menu control and hands it what it needs to draw and load. The
 * constructor looks up the "DkPKF" service on the main form, through which the window is sized and
 * its registration there is cleared on closing. SetComponent then passes the control its images,
 * picture, menu and file base, and gives it the focus.
 */
#include "dklib/navigation/K_PKFKisayolCubuguDesktop2U.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DKAnaMenuDesktop2.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"

TK_PKFKisayolCubuguDesktop2F::TK_PKFKisayolCubuguDesktop2F(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PKFKisayolCubuguDesktop2F"));
  SetCaption(QStringLiteral("Kısayol Çubuğu"));
  SetClientWidth(612);
  SetClientHeight(480);
  setMinimumSize(100, 97);
  if (TForm *M = ApplicationMainForm())
    DkPKF1 = dynamic_cast<TDkProjeKisayolForm *>(M->FindComponent(QStringLiteral("DkPKF")));

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Kısayol Çubuğu"));
  DKFormHeader1->SetVisible(false);

  DKAnaMenuDesktop1 = new TDKAnaMenuDesktop2(this);
  DKAnaMenuDesktop1->SetName(QStringLiteral("DKAnaMenuDesktop1"));
  DKAnaMenuDesktop1->SetParent(this);
  DKAnaMenuDesktop1->SetAlign(alClient);

  OnCreate = [this](TObject *) {
    if (DkPKF1 && DkPKF1->DkGenel())
      DkPKF1->DkGenel()->FormBoyutlandir(this, DkPKF1->DkGenel()->FormGosterimTipi, true);
  };
  OnClose = [this](TObject *, TCloseAction &Action) {
    Action = caFree;
    if (DkPKF1 && DkPKF1->K_KisayolCubuguDesk2F == this)
      DkPKF1->K_KisayolCubuguDesk2F = nullptr;
  };
  BeginLoading();
  EndLoading();
}

TK_PKFKisayolCubuguDesktop2F::~TK_PKFKisayolCubuguDesktop2F() {
  // Repeats the check in OnClose because the form can also be destroyed without being closed. The
  // comparison with this keeps the entry of another instance registered in the meantime.
  if (DkPKF1 && DkPKF1->K_KisayolCubuguDesk2F == this)
    DkPKF1->K_KisayolCubuguDesk2F = nullptr;
}

void TK_PKFKisayolCubuguDesktop2F::SetComponent(TImageList *AImageList, const QImage &ABackImage,
                                                TMainMenu *AMainMenu, const QString &AFileNameSuffix, bool AStretch) {
  TDKAnaMenuDesktop2 *D = DKAnaMenuDesktop1;
  D->ScaleMode = AStretch ? smStrect : smProportinal;
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  D->SetDkGenel(G);
  D->SetDk_ImageList(AImageList);
  D->SetDk_MenuImage(ABackImage);
  D->SetDk_MainMenu(AMainMenu);
  // The file base comes last because setting it loads the desktop, which needs the menu, images
  // and scale mode already in place. Without the core component there is no directory, so nothing
  // is loaded.
  if (G)
    D->SetDk_FileName(G->IniDizini() + QStringLiteral("MainMenuDesktop,") + AFileNameSuffix);
  D->setFocus();
  if (D->ItemCount() > 0 && D->Item(0)->isVisible())
    D->Item(0)->setFocus();
}
