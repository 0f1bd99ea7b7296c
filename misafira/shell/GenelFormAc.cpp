// Unit Genel: the open-form routines and the database folder.
#include "misafira/shell/GenelU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/navigation/DkChromeTabsU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

#include <QDir>
#include <QPointer>
#include <typeinfo>

namespace Genel {

namespace {

// A window opened from another MDI window: when it closes while it is the active one, the
// window it was opened from comes to the front again (the MDI client would take the next one
// of its own order, the shortcut bar first). Owned by the opened form.
class TAcanFormaDonus : public TComponent {
public:
  TAcanFormaDonus(TForm *AForm, TForm *AAcan) : TComponent(AForm), FForm(AForm), FAcan(AAcan) {
    FKapanis.Hook(AForm, AForm->OnClose, [this](TObject *, TCloseAction &A) { Kapandi(A); });
  }
  QString ClassName() const override { return QStringLiteral("TAcanFormaDonus"); }

private:
  void Kapandi(TCloseAction AAction) {
    if (AAction == caNone || !FAcan || !AnaF || AnaF->ActiveMDIChild() != FForm || !FAcan->Visible())
      return;
    FAcan->SetFocus();
  }
  TForm *FForm;
  QPointer<TForm> FAcan;
  TEventHook<void(TObject *, TCloseAction &)> FKapanis;
};

} // namespace

void FormAc(const TFormClass &FClass, TForm *&Form, bool Showing, bool MultiCreate, std::int16_t MultiCreateDurumKodu,
            bool SinirsizMultiForm) {
  // 1. The usage counter of the form class.
  if (AnaF && AnaF->DkAnalyzerClient && AnaF->DkAnalyzerClient->Counter())
    AnaF->DkAnalyzerClient->AddLogCounter(FClass.ClassName, 1);
  // 2. The general component's open-form routine with the main form's services.
  TZenvaraFormYetkiKontrol Yetki;
  TNotifyEvent Baslik;
  TObject *Sekmeler = nullptr;
  TDkFFormExtPopup *ExtPopup = nullptr;
  if (AnaF) {
    Yetki = [](const TFormClass &C, std::int32_t Kod) { return AnaF->FormYetkiKontrol(C.ClassName, Kod); };
    Baslik = [](TObject *Sender) { AnaF->AssignFormHeader(Sender); };
    Sekmeler = AnaF->DkSmartTabs1;
    ExtPopup = AnaF->DkExtPopup1;
  }
  TForm *const Onceki = Form;
  TForm *const Acan = AnaF ? AnaF->ActiveMDIChild() : nullptr;
  gDkZenvaraGenel->FormGoster(FClass, Form, Showing, MultiCreate, Yetki, Baslik, Sekmeler, false, false, ExtPopup,
                              MultiCreateDurumKodu, SinirsizMultiForm, nullptr, nullptr);
  if (Form && Form != Onceki && Acan && Acan != Form && Form->FormStyle() == fsMDIChild)
    new TAcanFormaDonus(Form, Acan);
  // 3. The new or found form is prepared.
  if (Form)
    FormHazirla(Form);
}

int FormAcModal(const TFormClass &FClass, TForm *&Form, bool Modal, bool MultiCreate,
                std::int16_t MultiCreateDurumKodu, bool SinirsizMultiForm) {
  // 1. Made (or found) and prepared, not shown.
  FormAc(FClass, Form, false, MultiCreate, MultiCreateDurumKodu, SinirsizMultiForm);
  // 2. The caller shows it itself.
  if (!Modal || !Form)
    return 0;
  // 3. Shown modally and freed.
  TForm *F = Form;
  int Sonuc = 0;
  try {
    Sonuc = F->ShowModal();
  } catch (...) {
    Form = nullptr;
    delete F;
    throw;
  }
  Form = nullptr;
  delete F;
  return Sonuc;
}

namespace {

bool AyarDogru(const char *AKey) {
  if (!AnaF || !AnaF->FSAyar)
    return false;
  return StrToBoolDef(AnaF->FSAyar->GetStoredValue(QString::fromLatin1(AKey)).toString(), false);
}

// The panel a navigator fills (aligned to its client), or nullptr.
QWidget *DolduruluPanel(TDkDBNavigator *N) {
  if (N->Align() != alClient)
    return nullptr;
  return N->Parent();
}

int UstKenar(QWidget *W) {
  if (auto *C = dynamic_cast<TControl *>(W))
    return C->Top();
  return W->y();
}

// The navigator's place for the choice: a filling navigator by its panel's top edge.
int NavigatorUst(TDkDBNavigator *N) {
  if (QWidget *P = DolduruluPanel(N))
    return UstKenar(P);
  return N->Top();
}

// Whether N replaces the chosen main navigator S.
bool AnaNavigatorOlur(TForm *Form, TDkDBNavigator *N, TDkDBNavigator *S) {
  if (NavigatorUst(N) > NavigatorUst(S) && (!DolduruluPanel(N) || DolduruluPanel(S) || N->Width() >= S->Width()))
    return true;
  QWidget *Panel = N->Parent();
  return Panel && Panel != static_cast<QWidget *>(Form) && Panel->parentWidget() == static_cast<QWidget *>(Form) &&
         UstKenar(Panel) > S->Top();
}

} // namespace

void FormHazirla(TForm *Form) {
  if (!Form)
    return;
  // 1. The header and the caption.
  auto *Header = dynamic_cast<TDKFormHeader *>(Form->TComponent::FindComponent(QStringLiteral("DkFormHeader1")));
  if (Header) {
    if (AnaF)
      AnaF->AssignFormHeader(Header);
    Form->SetCaption(Header->Title());
  } else if (AnaF) {
    Form->SetCaption(AnaF->Caption());
  }
  // 2. The grids that borrow the main form's grid menus.
  if (AnaF)
    AnaF->GridMenuleriniBagla(Form);
  // 3. The navigators and the tool bar.
  const bool NavigatorGizle = AyarDogru("NAVIGATOR_GIZLE");
  const bool HeaderGizle = Header && AyarDogru("FORMHEADER_GIZLE");
  TDkDBNavigator *Secilen = nullptr;
  for (int I = 0; I < Form->ComponentCount(); ++I) {
    TComponent *C = Form->Components(I);
    if (auto *N = dynamic_cast<TDkDBNavigator *>(C)) {
      if (typeid(*N) == typeid(TDkDBNavigator)) {
        TUserSpeedButton *B = N->Dk_UserButton();
        B->SetCaption(QString());
        if (TImageList *Liste = N->Images())
          B->setIcon(Liste->GetIcon(N->FirstImageIndex() + NavButtonCount));
        B->SetHint(QStringLiteral("Diğer Kayıt Bilgileri"));
        B->SetShowHint(true);
        if (AnaF)
          B->OnClick = [](TObject *Sender) { AnaF->DBNavigatorUserButtonOnClick(Sender); };
      }
      if (!Secilen || AnaNavigatorOlur(Form, N, Secilen))
        Secilen = N;
      Secilen->SetVisible(!NavigatorGizle);
      if (QWidget *Panel = DolduruluPanel(Secilen)) {
        if (auto *PC = dynamic_cast<TControl *>(Panel))
          PC->SetVisible(Secilen->Visible());
        else
          Panel->setVisible(Secilen->Visible());
      }
    } else if (dynamic_cast<TToolBar *>(C) && HeaderGizle) {
      Header->SetHeight(50);
      if (auto *Bar = dynamic_cast<TToolBar *>(Form->TComponent::FindComponent(QStringLiteral("ToolBar1")))) {
        Bar->SetHeight(40);
        Bar->SetShowCaptions(false);
        Bar->SetButtonWidth(30);
      }
    }
  }
}

QString VeritabaniDizini() {
  const QString Dizin = gDkZenvaraGenel->ProgramDizini() + QStringLiteral("Database_FB/");
  QDir().mkpath(Dizin);
  return Dizin;
}

} // namespace Genel
