#include "dklib/controls/DKAboutU.h"

#include "dklib/controls/AboutU.h"
#include "dklib/core/general/DkGenelU.h"

#include "platform/rtl/Classes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

TDKAbout::TDKAbout(TComponent *AOwner)
    : QObject(nullptr), TComponent(AOwner), FTeam(std::make_unique<TStringList>()) {}

TDKAbout::~TDKAbout() { Destroying(); }

void TDKAbout::SetTeam(const TStringList *AValue) {
  if (AValue)
    FTeam->Assign(AValue);
  else
    FTeam->Clear();
}

TDkGenelCmp *TDKAbout::DkGenel() const { return FDkGenel; }

void TDKAbout::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

void TDKAbout::Execute() {
  std::unique_ptr<TAboutF> F(CreateForm<TAboutF>(nullptr));
  F->LabelProgram->SetCaption(FProgramName);
  F->LabelVersion->SetCaption(FProgramVersion);
  if (!FUyariMetni.isEmpty())
    F->PanelUyari->SetCaption(FUyariMetni);
  F->SetCaption(FCaption);
  QStringList Lines = F->MemoEkip->Lines();
  for (int I = 0; I < FTeam->Count(); ++I)
    Lines.append(FTeam->Strings(I));
  F->MemoEkip->SetLines(Lines);
  if (FDkGenel)
    FDkGenel->ControlDilYukle(F.get());
  F->ShowModal();
}
