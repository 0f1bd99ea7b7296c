/*
 * Opens the shortcut and macro forms on demand: each is built without an owner, pointed back at
 * the service, published in a field for the length of the call and freed when the method returns.
 * The same service rebuilds the user's own menu from table rows matched to main menu commands, and
 * closes or refreshes the shortcut bars. SetComponent has to run first, because the forms take
 * their images, and the own menu its source and target, from the settings stored there.
 */
#include "dklib/navigation/DkProjeKisayolFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/navigation/K_AKFKisayolFormU.h"
#include "dklib/navigation/K_PKFGenelU.h"
#include "dklib/navigation/K_PKFKisayolU.h"
#include "dklib/navigation/K_PKFMakroTanimU.h"
#include "dklib/navigation/K_PKFBenimMenumU.h"
#include "dklib/navigation/K_PKFKisayolCubuguU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/ui/Menus.h"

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

TDkProjeKisayolFormBase::TDkProjeKisayolFormBase(TComponent *AOwner)
    : QObject(nullptr), TComponent(AOwner), K_PKFGenelF([] { return CreateForm<TK_PKFGenelF>(nullptr); }) {}

// The data form is created with nullptr as its owner, so no component frees it and the service has
// to.
TDkProjeKisayolFormBase::~TDkProjeKisayolFormBase() { delete K_PKFGenelF.Yapilan(); }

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
  // Published before ShowModal, because code that runs inside the modal loop reaches the editor
  // through this field. It is cleared again while F still holds the form, so the field does not
  // outlive it.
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
  // The form is built but not shown; its own load does the work, and the field is set meanwhile as
  // in the modal methods.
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
  for (TForm **Field : {&K_KisayolCubugu2F, &K_KisayolCubuguDesk2F, &K_KisayolCubuguDeskF, &K_KisayolCubuguF}) {
    // The loop goes over the addresses of the fields, so a stale pointer can be reset in the
    // service itself and not just in a copy.
    if (!FormExists(*Field)) {
      *Field = nullptr;
      continue;
    }
    (*Field)->Close();
  }
}

void TDkProjeKisayolForm::BenimMenumYukle() {
  TMenuItem *Hedef = BenimMenumItem();
  TMainMenu *Menu = MainMenu();
  if (!Hedef || !Menu)
    return;
  // 1. The first MDI child back to its normal size.
  if (TForm *Ana = ApplicationMainForm())
    if (TForm *Cocuk = Ana->MDIChildCount() > 0 ? Ana->MDIChildren(0) : nullptr)
      Cocuk->SetWindowState(wsNormal);
  // 2. Empty.
  Hedef->Clear();
  // 3. The rows of the open editor, or of a passing one that reads the file.
  std::unique_ptr<TK_PKFBenimMenumF> Gecici;
  auto *E = dynamic_cast<TK_PKFBenimMenumF *>(K_BenimMenumF);
  // Without an open editor a temporary one loads the rows. Gecici keeps it alive until the method
  // returns, so E and T stay valid throughout.
  if (!FormExists(E)) {
    Gecici.reset(CreateForm<TK_PKFBenimMenumF>(nullptr));
    Gecici->SetComponent(this);
    Gecici->DosyaYukle();
    E = Gecici.get();
  }
  struct TSatir {
    QString Name;
    bool Sol;
    int Sira;
  };
  QList<TSatir> Satirlar;
  TADMemTable *T = E->AnaMenu_T;
  // The filter is lifted so that rows hidden in the editor also reach the menu, and is put back
  // once the rows are copied.
  const bool Suzgec = T->Filtered();
  T->SetFiltered(false);
  T->First();
  while (!T->Eof()) {
    Satirlar.append({T->FieldByName(QStringLiteral("NAME"))->AsString(),
                     T->FieldByName(QStringLiteral("MENU_POSITION"))->AsBoolean(),
                     T->FieldByName(QStringLiteral("SIRA_NO"))->AsInteger()});
    T->Next();
  }
  T->SetFiltered(Suzgec);
  // 4. In order of SIRA_NO; the first row's side is the current one.
  std::stable_sort(Satirlar.begin(), Satirlar.end(), [](const TSatir &A, const TSatir &B) { return A.Sira < B.Sira; });
  // Starting on the first row's side keeps a separator from opening the menu; with no rows the
  // value has no effect.
  bool Taraf = Satirlar.isEmpty() || Satirlar.first().Sol;
  // 5. One item per row whose command exists; a separator where the side changes.
  TComponent *Sahip = Menu->Owner();
  for (const TSatir &S : Satirlar) {
    // NAME is the component name of a main menu command, looked up in the menu's owner. A row
    // whose command is not found adds nothing.
    auto *M = Sahip ? dynamic_cast<TMenuItem *>(Sahip->FindComponent(S.Name)) : nullptr;
    if (!M)
      continue;
    // An exception while one row is built drops that row and the loop goes on with the next.
    try {
      if (S.Sol != Taraf) {
        auto *Ayrac = new TMenuItem(Hedef);
        Ayrac->SetCaption(QStringLiteral("-"));
        Hedef->Add(Ayrac);
      }
      auto *Yeni = new TMenuItem(Hedef);
      Yeni->SetCaption(M->Caption());
      // Caption, handler and image are copied at this moment, so a later change to the command
      // shows here after the next rebuild.
      Yeni->OnClick = M->OnClick;
      Yeni->SetImageIndex(M->ImageIndex());
      if (!S.Sol)
        Yeni->SetTag(65);
      Hedef->Add(Yeni);
      // The side moves on only after an item was added. Sides true, false, true with the middle
      // command not found therefore give two items and no separator.
      Taraf = S.Sol;
    } catch (...) {
    }
  }
  // 6. Shown only with items.
  Hedef->SetVisible(Hedef->Count() > 0);
}

void TDkProjeKisayolForm::KisayolCubuguMenuYenile() {
  if (auto *K = dynamic_cast<TK_PKFKisayolCubuguF *>(K_KisayolCubuguF); FormExists(K))
    K->GrupYenile();
}
