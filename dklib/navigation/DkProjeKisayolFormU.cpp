#include "dklib/navigation/DkProjeKisayolFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/navigation/K_AKFKisayolFormU.h"
#include "dklib/navigation/K_PKFGenelU.h"
#include "dklib/navigation/K_PKFKisayolU.h"
#include "dklib/navigation/K_PKFMakroTanimU.h"

#include "platform/ui/ActnList.h"

#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QApplication>

namespace {

// Whether the pointer still names a window of the program (compared, never followed).
bool FormExists(const TForm *AForm) {
  if (!AForm)
    return false;
  const QWidgetList All = QApplication::allWidgets();
  for (const QWidget *W : All)
    if (static_cast<const void *>(W) == static_cast<const void *>(static_cast<const QWidget *>(AForm)))
      return true;
  return false;
}

} // namespace

// --- TDkProjeKisayolFormBase.

TDkProjeKisayolFormBase::TDkProjeKisayolFormBase(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {
  K_PKFGenelF = CreateForm<TK_PKFGenelF>(nullptr);
}

TDkProjeKisayolFormBase::~TDkProjeKisayolFormBase() { delete K_PKFGenelF; }

void TDkProjeKisayolFormBase::SetComponent(TDkGenelCmp *ADkGenel, TImageList *AImageList, int AIconKapatIndex,
                                           int AKisayolImageIndex, TMainMenu *AMainMenu,
                                           TMenuItem *ABenimMenumItem) {
  FDkGenel = ADkGenel;
  FImageList = AImageList;
  IconKapatIndex = AIconKapatIndex;
  KisayolImageIndex = AKisayolImageIndex;
  FMainMenu = AMainMenu;
  FBenimMenumItem = ABenimMenumItem;
}

// --- TDkProjeKisayolForm.

TDkProjeKisayolForm::TDkProjeKisayolForm(TComponent *AOwner) : TDkProjeKisayolFormBase(AOwner) {}

TDkProjeKisayolForm::~TDkProjeKisayolForm() = default;

namespace {

// What both shortcut forms get before they show: the header's image, the close action's.
void KisayolFormuHazirla(TDkProjeKisayolForm *AService, TDKFormHeader *AHeader, TAction *AKapat) {
  AHeader->SetImageList(AService->ImageList());
  AHeader->SetImageIndex(AService->KisayolImageIndex);
  AKapat->SetImageIndex(AService->IconKapatIndex);
}

} // namespace

void TDkProjeKisayolForm::ExecuteKisayolFom(TActionList *ActionKS) {
  std::unique_ptr<TK_AKFKisayolFormF> F(CreateForm<TK_AKFKisayolFormF>(nullptr));
  F->DkPKF1 = this;
  KisayolFormuHazirla(this, F->DKFormHeader1, F->Kapat);
  F->ActionList = ActionKS;
  K_KisayolFormF = F.get();
  F->ShowModal();
  K_KisayolFormF = nullptr;
}

void TDkProjeKisayolForm::ExecuteKisayolAyarForm() {
  std::unique_ptr<TK_PKFKisayolF> F(CreateForm<TK_PKFKisayolF>(nullptr));
  F->DkPKF1 = this;
  KisayolFormuHazirla(this, F->DKFormHeader1, F->Kapat);
  K_KisayolF = F.get();
  F->ShowModal();
  K_KisayolF = nullptr;
}

void TDkProjeKisayolForm::MakroYukle() {
  std::unique_ptr<TK_PKFMakroTanimF> F(CreateForm<TK_PKFMakroTanimF>(nullptr));
  F->DkPKF1 = this;
  K_MakroTanimF = F.get();
  F->MakroYukle();
  K_MakroTanimF = nullptr;
}

void TDkProjeKisayolForm::ExecuteMakroTanimForm() {
  std::unique_ptr<TK_PKFMakroTanimF> F(CreateForm<TK_PKFMakroTanimF>(nullptr));
  F->DkPKF1 = this;
  F->DKFormHeader1->SetImageList(ImageList());
  F->Kapat->SetImageIndex(IconKapatIndex);
  K_MakroTanimF = F.get();
  F->ShowModal();
  K_MakroTanimF = nullptr;
}

void TDkProjeKisayolForm::KisayolCubuklariniKapat() {
  for (TForm **Field : {&K_KisayolCubugu2F, &K_KisayolCubuguDesk2F, &K_KisayolCubuguDeskF}) {
    if (!FormExists(*Field)) {
      *Field = nullptr;
      continue;
    }
    (*Field)->Close();
  }
}
