/*
 * Builds a filter from the combo box in one of two ways, chosen by FSQLCode: the stored condition
 * at the selected index, or a comparison of the field with the text. Both filter methods check the
 * group first and then take the same branch.
 */
#include "dklib/controls/filter/DkFiltreComboBoxU.h"

#include "platform/rtl/SysUtils.h"

using namespace DkFiltre;

TDkFiltreComboBox::TDkFiltreComboBox(TComponent *AOwner)
    : TComboBox(AOwner), FValues(std::make_unique<TStringList>()) {}

// Called in the destructor body, while FValues and FLabel still exist.
TDkFiltreComboBox::~TDkFiltreComboBox() { Destroying(); }

QString TDkFiltreComboBox::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreCombo"), QStringLiteral("29.06.2005"));
}

QObject *TDkFiltreComboBox::F_LabelObject() const { return FLabel.Get(); }

// An object that is not a TLabel clears the reference.
void TDkFiltreComboBox::SetF_LabelObject(QObject *AValue) { FLabel = dynamic_cast<TLabel *>(AValue); }

// Index -1, or an item beyond the end of Values, gives an empty condition: with 2 values, index 2
// yields "".
QString TDkFiltreComboBox::SelectedSQL() const {
  const int I = ItemIndex();
  return I >= 0 && I < FValues->Count() ? FValues->Get(I) : QString();
}

QString TDkFiltreComboBox::GetFilterCode(const QString &AFieldName, const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  if (FSQLCode)
    return DkFiltreHazirKod(SelectedSQL());
  const QString Field = FieldOf(AFieldName);
  return DkFiltreDegerKodu(Field, Text(), FAyirac, DkEdit::FtString, FFilterType, FUpperType,
                           DkGenel::dbtFirebird);
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreComboBox::GetFilterCodeEx(const QString &AFieldName,
                                                                              const QString &AFilterGroup) {
  if (FFiltreGrubu != AFilterGroup)
    return nullptr;
  const QString Field = FieldOf(AFieldName);
  if (FSQLCode) {
    return DkFiltreSQLKriter(SelectedSQL(), Field);
  }
  return DkFiltreKriter(Field, Text(), FAyirac, FFilterType);
}
