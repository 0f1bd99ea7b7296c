/*
 * Makes the service forms, gives each one a pointer back to this component and runs or keeps them.
 * The two message forms and the custom criteria form outlive the call that makes them, while the
 * window manager and the password form live for one modal call. SetComponent has to come first,
 * because the filter and password forms take their button images and icons when they are made.
 */
#include "dklib/navigation/DkProjeGenelFormU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/K_PGFFiltreCutomizeU.h"
#include "dklib/navigation/K_PGFFiltreOzelKriterU.h"
#include "dklib/navigation/K_PGFMesajLVU.h"
#include "dklib/navigation/K_PGFMesajU.h"
#include "dklib/navigation/K_PGFSifreDegistirU.h"
#include "dklib/navigation/K_PGFTaskMenuU.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Screen.h"

#include <QPointer>

#include <memory>

// --- TDkProjeGenelFormBase.

TDkProjeGenelFormBase::TDkProjeGenelFormBase(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

TDkProjeGenelFormBase::~TDkProjeGenelFormBase() = default;

void TDkProjeGenelFormBase::SetComponent(TDkGenelCmp *ADkGenel, TImageList *AImageList, int AIconIndexOK,
                                         int AIconIndexCANCEL, TComponent *ASirket_DB) {
  FDkGenel = ADkGenel;
  FImageList = AImageList;
  IconIndexOK = AIconIndexOK;
  IconIndexCANCEL = AIconIndexCANCEL;
  FSirket_DB = ASirket_DB;
}

// --- TDkProjeGenelForm.

TDkProjeGenelForm::TDkProjeGenelForm(TComponent *AOwner)
    : TDkProjeGenelFormBase(AOwner), K_MesajF([this] {
        auto *F = CreateForm<TK_PGFMesajF>(nullptr);
        F->DkPGF1 = this;
        return F;
      }),
      K_MesajLVF([this] {
        auto *F = CreateForm<TK_PGFMesajLVF>(nullptr);
        F->DkPGF1 = this;
        return F;
      }) {}

TDkProjeGenelForm::~TDkProjeGenelForm() {
  // The message forms are created without an owner, so freeing them falls to this destructor.
  // delete accepts a null pointer.
  delete K_MesajF.Yapilan();
  delete K_MesajLVF.Yapilan();
}

void TDkProjeGenelForm::ExecuteTaskMenu() {
  TForm *Main = ApplicationMainForm();
  // 1. Fewer than two windows: nothing to switch between.
  if (!Main || Main->MDIChildCount() < 2)
    return;
  // 2. One modal use of the window manager.
  std::unique_ptr<TK_PGFTaskMenuF> F(CreateForm<TK_PGFTaskMenuF>(nullptr));
  F->DkPGF = this;
  TaskMenuF = F.get();
  F->ShowModal();
  TaskMenuF = nullptr;
  // RowForm belongs to the window manager, so the choice is read before reset frees it. The
  // QPointer turns null if the chosen form is destroyed in between.
  QPointer<TForm> Chosen = F->RowForm(static_cast<int>(F->Tag()));
  F.reset();
  // 7. The chosen window comes to the front, restored when it is minimised.
  if (!Chosen || !Main->MDIClient())
    return;
  PostMessage(Main->ClientHandle(), Chosen->WindowState() == wsMinimized ? WM_MDIRESTORE : WM_MDIACTIVATE,
              static_cast<WPARAM>(Chosen->Handle()), 0);
}

void TDkProjeGenelForm::ExecuteFiltreCustomizeForm() {
  // The control to change: the active control of the form in front (the list form).
  auto *Liste = dynamic_cast<TForm *>(Screen ? Screen->Forms(0) : nullptr);
  TControl *Kontrol = Liste ? Liste->ActiveControl() : nullptr;
  // The control is taken before this form is made, so the new form cannot be the one in front.
  // Without a form or an active control SQLControl becomes nullptr.
  auto *F = CreateForm<TK_PGFFiltreCutomizeF>(nullptr);
  F->DkPGF = this;
  F->SQLControl = dynamic_cast<QObject *>(Kontrol);
  for (TButton *B : {F->DkWinButton1, F->DkWinButton2})
    B->SetImages(ImageList());
  F->DkWinButton1->SetImageIndex(IconIndexOK);
  F->DkWinButton2->SetImageIndex(IconIndexCANCEL);
  K_FiltreCustomizeF = F;
  // It tells after ShowModal whether the form has already gone; deleteLater is called only on one
  // that is still there.
  QPointer<TK_PGFFiltreCutomizeF> P(F);
  F->ShowModal();
  // The form frees itself on close.
  if (P)
    P->deleteLater();
}

void TDkProjeGenelForm::CreateFiltreOzelKriterForm() {
  // The guard goes by the pointer alone, so it must be nullptr again once the form has been freed,
  // or the next call makes nothing and leaves a stale pointer.
  if (K_FiltreOzelKriterF)
    return;
  K_FiltreOzelKriterF = CreateForm<TK_PGFFiltreOzelKriterF>(nullptr);
  K_FiltreOzelKriterF->DkPGF = this;
  for (TButton *B : {K_FiltreOzelKriterF->DkWinButton1, K_FiltreOzelKriterF->DkWinButton2})
    B->SetImages(ImageList());
  K_FiltreOzelKriterF->DkWinButton1->SetImageIndex(IconIndexOK);
  K_FiltreOzelKriterF->DkWinButton2->SetImageIndex(IconIndexCANCEL);
}

void TDkProjeGenelForm::ExecuteZenvaraKulSifreDegistirForm() {
  TDkGenelCmp *G = DkGenel();
  // 1. The authorised user's password belongs to the control panel program.
  if (G && G->Yetkili) {
    G->MesajBilgi(G->_(QStringLiteral("Yetkili şifresini değiştirmek için Zenvara Kontrol Paneli programını kullanınız.")),
                  1);
    return;
  }
  // 2. One modal use of the form.
  std::unique_ptr<TK_PGFSifreDegistirF> F(CreateForm<TK_PGFSifreDegistirF>(nullptr));
  F->DkPGF = this;
  F->Button1->SetImages(ImageList());
  F->Button1->SetImageIndex(IconIndexOK);
  F->Button2->SetImages(ImageList());
  F->Button2->SetImageIndex(IconIndexCANCEL);
  K_SifreDegistirF = F.get();
  F->ShowModal();
  // Cleared before F frees the form on return, so that K_SifreDegistirF is not left pointing at
  // it.
  K_SifreDegistirF = nullptr;
}
