#include "dklib/controls/filter/DkFiltreRadioGroupU.h"

#include "platform/rtl/SysUtils.h"

TDkFiltreRadioGroup::TDkFiltreRadioGroup(TComponent *AOwner)
    : TRadioGroup(AOwner), FSQLValues(std::make_unique<TStringList>()) {
  SetParentBackground(true);
}

TDkFiltreRadioGroup::~TDkFiltreRadioGroup() { Destroying(); }

QString TDkFiltreRadioGroup::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreRadio"), QStringLiteral("29.06.2005"));
}

QString TDkFiltreRadioGroup::SelectedSQL() const {
  const int I = ItemIndex();
  return I >= 0 && I < FSQLValues->Count() ? FSQLValues->Get(I) : QString();
}

QString TDkFiltreRadioGroup::GetFilterCode(const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  return DkFiltreHazirKod(SelectedSQL());
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreRadioGroup::GetFilterCodeEx(const QString &AFieldName,
                                                                               const QString &AFilterGroup) {
  if (FFiltreGrubu != AFilterGroup)
    return nullptr;
  return DkFiltreSQLKriter(SelectedSQL(), AFieldName);
}

// --- The translator's branch for radio groups: their items. The registry compares exact
// class names, so the plain radio group and ours are both registered; putting the original
// texts back rebuilds the buttons through the Items property as well.

// Kept in every program that links the controls (see dklib/controls/CMakeLists.txt): the
// plain radio group's branch must be there also where no filter radio group is made.
extern const bool gDkFiltreRadioGroupTranslation;
const bool gDkFiltreRadioGroupTranslation =
    (DkFiltreRegisterTranslation(QStringLiteral("TDkFiltreRadioGroup"), QStringLiteral("Items")),
     DkFiltreRegisterTranslation(QStringLiteral("TRadioGroup"), QStringLiteral("Items")), true);
