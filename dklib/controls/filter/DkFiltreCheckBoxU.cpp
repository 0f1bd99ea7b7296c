/*
 * Gives the ready SQL condition that belongs to the current check state, as text from
 * GetFilterCode or as a criteria object from GetFilterCodeEx, both through StateSQL.
 */
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"

#include "platform/rtl/SysUtils.h"

TDkFiltreCheckBox::TDkFiltreCheckBox(TComponent *AOwner) : TCheckBox(AOwner) {}

QString TDkFiltreCheckBox::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreCheckBox"), QStringLiteral("29.06.2005"));
}

QString TDkFiltreCheckBox::StateSQL() const { return Checked() ? FCheckedSQL : FUnCheckedSQL; }

QString TDkFiltreCheckBox::GetFilterCode(const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  return DkFiltreHazirKod(StateSQL());
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreCheckBox::GetFilterCodeEx(const QString &AFieldName,
                                                                             const QString &AFilterGroup) {
  // Another group gives a null pointer here, where GetFilterCode gives an empty string, so callers
  // must test for it.
  if (FFiltreGrubu != AFilterGroup)
    return nullptr;
  return DkFiltreSQLKriter(StateSQL(), AFieldName);
}
