#include "dklib/controls/filter/DkFiltreComboBoxU.h"

#include "platform/rtl/SysUtils.h"

using namespace DkFiltre;

TDkFiltreComboBox::TDkFiltreComboBox(TComponent *AOwner)
    : TComboBox(AOwner), FValues(std::make_unique<TStringList>()) {}

TDkFiltreComboBox::~TDkFiltreComboBox() { Destroying(); }

QString TDkFiltreComboBox::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreCombo"), QStringLiteral("29.06.2005"));
}

QObject *TDkFiltreComboBox::F_LabelObject() const { return FLabel.Get(); }

void TDkFiltreComboBox::SetF_LabelObject(QObject *AValue) { FLabel = dynamic_cast<TLabel *>(AValue); }

QString TDkFiltreComboBox::SelectedSQL() const {
  const int I = ItemIndex();
  if (I < 0 || I >= FValues->Count() || Trim(FValues->Get(I)).isEmpty())
    return QString();
  return FValues->Get(I);
}

QString TDkFiltreComboBox::GetFilterCode(const QString &AFieldName, const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  if (FSQLCode) {
    const QString S = SelectedSQL();
    return S.isEmpty() ? QString() : QStringLiteral(" AND ") + S;
  }
  const QString Field = AFieldName.isEmpty() ? FFieldName : AFieldName;
  return DkFiltreDegerKodu(Field, Text(), FAyirac, DkEdit::FtString, FFilterType, FUpperType,
                           DkGenel::dbtFirebird);
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreComboBox::GetFilterCodeEx(const QString &AFieldName,
                                                                              const QString &AFilterGroup) {
  if (FFiltreGrubu != AFilterGroup)
    return nullptr;
  const QString Field = AFieldName.isEmpty() ? FFieldName : AFieldName;
  if (FSQLCode) {
    return DkFiltreSQLKriter(SelectedSQL(), Field);
  }
  return DkFiltreKriter(Field, Text(), FAyirac, FFilterType);
}
