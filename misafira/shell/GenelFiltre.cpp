// Unit Genel: the list forms' filter customisation through the project-form service.
#include "misafira/shell/GenelU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/K_PGFFiltreOzelKriterU.h"
#include "misafira/shell/AnaFormU.h"

#include <memory>

namespace Genel {

void FiltreOzellestir(TComponent *Control) {
  if (!gDkProjeGenel || !TDkGenelCmp::DkFiltreCompCustomized(Control))
    return;
  gDkProjeGenel->IconIndexOK = 3;
  gDkProjeGenel->IconIndexCANCEL = 4;
  gDkProjeGenel->ExecuteFiltreCustomizeForm();
}

namespace {

// One modal use of the custom criteria form, prepared by APrepare.
void OzelKriterFormu(const std::function<void(TK_PGFFiltreOzelKriterF *)> &APrepare) {
  if (!gDkProjeGenel)
    return;
  gDkProjeGenel->CreateFiltreOzelKriterForm();
  std::unique_ptr<TK_PGFFiltreOzelKriterF> F(gDkProjeGenel->K_FiltreOzelKriterF);
  if (!F)
    return;
  APrepare(F.get());
  F->ShowModal();
  F.reset();
  gDkProjeGenel->K_FiltreOzelKriterF = nullptr;
}

} // namespace

void FiltreOzelKriterEkle(TDataSet *Ds, TScrollBox *ScrBox, TDkLangComboBox *ComboSira, TKeyPressEvent KeyPress,
                          const QStringList &TableDizi, const QStringList &FiltreGrupDizi, const QStringList &Haric) {
  OzelKriterFormu([&](TK_PGFFiltreOzelKriterF *F) {
    F->AlanEkle(Ds, ScrBox, ComboSira, KeyPress, TableDizi, FiltreGrupDizi, Haric);
  });
}

void FiltreOzelKriterSil(TScrollBox *ScrBox) {
  OzelKriterFormu([&](TK_PGFFiltreOzelKriterF *F) { F->AlanSil(ScrBox); });
}

} // namespace Genel
