#pragma once
// The filter number edit: compares F_FieldName with the entered number ("=", "<", ">", "<>",
// "<=", ">=" by F_FilterType, "." as decimal separator). Zero stands for no value, so a
// comparison needs a number other than 0; the null tests and dftEmpty (null or zero) need
// none.
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "platform/ui/ToolEdit.h"

#include <memory>

class TDkFiltreCalcEdit : public TCalcEdit, public IDkFilterService, public TDkFiltreAlani {
  Q_OBJECT
  DKFILTRE_FIELD_PROPERTIES
  DKFILTRE_CUSTOMIZED_PROPERTY
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(int F_FilterType READ F_FilterTypeInt WRITE SetF_FilterTypeInt)
public:
  explicit TDkFiltreCalcEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFiltreCalcEdit"); }
  QString About() const { return QStringLiteral("s1.02"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  DkFiltre::TDateFilterType F_FilterType() const { return FFilterType; }
  void SetF_FilterType(DkFiltre::TDateFilterType AValue) { FFilterType = AValue; }

  // The operator and number for AValue ("=5", "<=2.5"); the null tests give "".
  QString FiltreKoduBul(double AValue) const;

  QString GetFilterCode(const QString &AFieldName = QString(), const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

private:
  int F_FilterTypeInt() const { return FFilterType; }
  void SetF_FilterTypeInt(int AValue) { FFilterType = static_cast<DkFiltre::TDateFilterType>(AValue); }

  DkFiltre::TDateFilterType FFilterType = DkFiltre::dftEsit;
};
