/*
 * Hosts the desktop menu control in a window and feeds it the program's menu, images and picture.
 * The constructor finds the "DkPKF" service on the main form, which sizes the window and holds a
 * pointer to it that is cleared on closing. SetComponent does the binding and ends by naming the
 * settings file, which starts the load.
 */
#include "dklib/navigation/K_PKFKisayolCubuguDesktopU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DKAnaMenuDesktop.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"

TK_PKFKisayolCubuguDesktopF::TK_PKFKisayolCubuguDesktopF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PKFKisayolCubuguDesktopF"));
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
  DKAnaMenuDesktop1 = new TDKAnaMenuDesktop(this);
  DKAnaMenuDesktop1->SetName(QStringLiteral("DKAnaMenuDesktop1"));
  DKAnaMenuDesktop1->SetParent(this);
  DKAnaMenuDesktop1->SetAlign(alClient);
  OnCreate = [this](TObject *) {
    if (DkPKF1 && DkPKF1->DkGenel())
      DkPKF1->DkGenel()->FormBoyutlandir(this, DkPKF1->DkGenel()->FormGosterimTipi, true);
  };
  OnClose = [this](TObject *, TCloseAction &Action) {
    Action = caFree;
    if (DkPKF1 && DkPKF1->K_KisayolCubuguDeskF == this)
      DkPKF1->K_KisayolCubuguDeskF = nullptr;
  };
  BeginLoading();
  EndLoading();
}

TK_PKFKisayolCubuguDesktopF::~TK_PKFKisayolCubuguDesktopF() {
  // Covers destruction without a preceding close. Only an entry that still points to this form is
  // cleared.
  if (DkPKF1 && DkPKF1->K_KisayolCubuguDeskF == this)
    DkPKF1->K_KisayolCubuguDeskF = nullptr;
}

void TK_PKFKisayolCubuguDesktopF::SetComponent(TImageList *AImageList, const QImage &ABackImage,
                                               TMainMenu *AMainMenu, const QString &AFileNameSuffix, bool AStretch) {
  DKAnaMenuDesktop1->ScaleMode = AStretch ? smStrect : smProportinal;
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  DKAnaMenuDesktop1->SetDkGenel(G);
  // Images and menu are plain fields here, so they have to be assigned before SetDk_FileName
  // starts the load.
  DKAnaMenuDesktop1->Dk_ImageList = AImageList;
  DKAnaMenuDesktop1->SetDk_MenuImage(ABackImage);
  DKAnaMenuDesktop1->Dk_MainMenu = AMainMenu;
  // A suffix of "2" gives "MainMenuDesktop2.Ini" in the directory of IniDizini. Without the core
  // component no file is named and no desktop is loaded.
  if (G)
    DKAnaMenuDesktop1->SetDk_FileName(G->IniDizini() + QStringLiteral("MainMenuDesktop") + AFileNameSuffix +
                                      QStringLiteral(".Ini"));
  DKAnaMenuDesktop1->setFocus();
  if (DKAnaMenuDesktop1->ItemCount() > 0)
    DKAnaMenuDesktop1->Item(0)->setFocus();
}
