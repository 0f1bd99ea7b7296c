#include "dklib/navigation/K_PGMenuAramaU.h"

#include "dklib/core/general/DkGenelU.h"

#include "platform/rtl/Classes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

namespace {

// The one search form of the run.
QPointer<TK_PGMenuAramaF> gMenuAramaF;

} // namespace

TK_PGMenuAramaF::TK_PGMenuAramaF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PGMenuAramaF"));
  FGrupList = new TStringList;

  PanelMenuArama = new TPanel(this);
  PanelMenuArama->SetName(QStringLiteral("PanelMenuArama"));
  PanelMenuArama->SetParent(this);
  PanelMenuArama->SetBevelOuter(bvNone);
  PanelMenuArama->SetColor(Qt::white);
  PanelMenuArama->SetAlign(alClient);

  EditGenelMenuArama = new TsComboEdit(this);
  EditGenelMenuArama->SetName(QStringLiteral("EditGenelMenuArama"));
  EditGenelMenuArama->SetParent(PanelMenuArama);
  EditGenelMenuArama->SetAlign(alTop);
  EditGenelMenuArama->SetButtonWidth(0);
  EditGenelMenuArama->OnButtonClick = [this](TObject *) {
    if (FAyarlarNot)
      FAyarlarNot(this);
  };

  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetEnabled(false);
  Timer1->SetInterval(150);
}

TK_PGMenuAramaF::~TK_PGMenuAramaF() { delete FGrupList; }

void TK_PGMenuAramaF::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

void TGenelArama::AramaKisayolOlustur(TDkGenelCmp *ADkGenel, TAfterItemArama AAfterItemArama,
                                      TItemExecute AItemExecute, TNotifyEvent AAyarlarEvent) {
  if (!gMenuAramaF)
    gMenuAramaF = CreateForm<TK_PGMenuAramaF>(Application);
  TK_PGMenuAramaF *F = gMenuAramaF;
  F->SetDkGenel(ADkGenel);
  F->FAfterItemArama = std::move(AAfterItemArama);
  F->FItemExecute = std::move(AItemExecute);
  F->FAyarlarNot = std::move(AAyarlarEvent);
  F->EditGenelMenuArama->SetButtonWidth(F->FAyarlarNot ? 21 : 0);
}

TK_PGMenuAramaF *TGenelArama::Form() { return gMenuAramaF; }
