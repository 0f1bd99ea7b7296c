#include "dklib/navigation/DkProjeKisayolFormU.h"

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

TDkProjeKisayolFormBase::TDkProjeKisayolFormBase(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

TDkProjeKisayolFormBase::~TDkProjeKisayolFormBase() = default;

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

void TDkProjeKisayolForm::KisayolCubuklariniKapat() {
  for (TForm **Field : {&K_KisayolCubugu2F, &K_KisayolCubuguDesk2F}) {
    if (!FormExists(*Field)) {
      *Field = nullptr;
      continue;
    }
    (*Field)->Close();
  }
}
