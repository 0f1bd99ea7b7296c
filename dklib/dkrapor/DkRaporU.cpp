#include "dklib/dkrapor/DkRaporU.h"

TDkRapor::TDkRapor(TComponent *AOwner)
    : TComponent(AOwner), FFieldList(std::make_unique<TStringList>()),
      FParametreList(std::make_unique<TStringList>()) {}

TDkRapor::~TDkRapor() { Destroying(); }

void TDkRapor::SetFieldList(const TStrings *AValue) {
  if (AValue)
    FFieldList->Assign(AValue);
  else
    FFieldList->Clear();
}

void TDkRapor::SetParametreList(const TStrings *AValue) {
  if (AValue)
    FParametreList->Assign(AValue);
  else
    FParametreList->Clear();
}
