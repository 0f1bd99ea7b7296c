#pragma once
// The filter number edit: compares F_FieldName with the entered number ("=", "<", ">", "<>",
// "<=", ">=" by F_FilterType, "." as decimal separator). Zero stands for no value, so a
// comparison needs a number other than 0; the null tests and dftEmpty (null or zero) need
// none.
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "platform/ui/ToolEdit.h"

#include <memory>

class TDkFiltreCalcEdit : public TCalcEdit, public IDkFilterService {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE SetF_FieldName)
  Q_PROPERTY(int F_FilterType READ F_FilterTypeInt WRITE SetF_FilterTypeInt)
  Q_PROPERTY(bool F_Customized READ F_Customized WRITE SetF_Customized)
  Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE SetF_FiltreGrubu)
public:
  explicit TDkFiltreCalcEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFiltreCalcEdit"); }
  QString About() const { return QStringLiteral("s1.02"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  const QString &F_FieldName() const { return FFieldName; }
  void SetF_FieldName(const QString &AValue) { FFieldName = AValue; }
  DkFiltre::TDateFilterType F_FilterType() const { return FFilterType; }
  void SetF_FilterType(DkFiltre::TDateFilterType AValue) { FFilterType = AValue; }
  bool F_Customized() const { return FCustomized; }
  void SetF_Customized(bool AValue) { FCustomized = AValue; }
  const QString &F_FiltreGrubu() const { return FFiltreGrubu; }
  void SetF_FiltreGrubu(const QString &AValue) { FFiltreGrubu = AValue; }

  // The operator and number for AValue ("=5", "<=2.5"); the null tests give "".
  QString FiltreKoduBul(double AValue) const;

  QString GetFilterCode(const QString &AFieldName = QString(), const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

private:
  int F_FilterTypeInt() const { return FFilterType; }
  void SetF_FilterTypeInt(int AValue) { FFilterType = static_cast<DkFiltre::TDateFilterType>(AValue); }

  QString FFieldName;
  DkFiltre::TDateFilterType FFilterType = DkFiltre::dftEsit;
  bool FCustomized = false;
  QString FFiltreGrubu;
};
