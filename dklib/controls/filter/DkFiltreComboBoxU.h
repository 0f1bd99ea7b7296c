#pragma once
// The filter combo box. With F_SQLCode off it filters F_FieldName by its text as the text
// edit does (cut at F_Ayirac, operator F_FilterType, always in the Firebird form). With
// F_SQLCode on, the entry of Values at the selected index is the ready condition.
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

class TDkFiltreComboBox : public TComboBox, public IDkFilterService, public TDkFiltreAlani {
  Q_OBJECT
  DKFILTRE_FIELD_PROPERTIES
  DKFILTRE_CUSTOMIZED_PROPERTY
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(int F_FilterType READ F_FilterTypeInt WRITE SetF_FilterTypeInt)
  Q_PROPERTY(QChar F_Ayirac READ F_Ayirac WRITE SetF_Ayirac)
  Q_PROPERTY(QObject *F_Label READ F_LabelObject WRITE SetF_LabelObject)
  Q_PROPERTY(QString F_Collate READ F_Collate WRITE SetF_Collate)
  Q_PROPERTY(bool F_SQLCode READ F_SQLCode WRITE SetF_SQLCode)
  Q_PROPERTY(QStringList Values READ ValuesList WRITE SetValuesList)
  Q_PROPERTY(int F_UpperType READ F_UpperTypeInt WRITE SetF_UpperTypeInt)
public:
  explicit TDkFiltreComboBox(TComponent *AOwner = nullptr);
  ~TDkFiltreComboBox() override;
  QString ClassName() const override { return QStringLiteral("TDkFiltreComboBox"); }
  QString About() const { return QStringLiteral("s1.03"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  DkFiltre::TFilterType F_FilterType() const { return FFilterType; }
  void SetF_FilterType(DkFiltre::TFilterType AValue) { FFilterType = AValue; }
  QChar F_Ayirac() const { return FAyirac; }
  void SetF_Ayirac(QChar AValue) { FAyirac = AValue; }
  TLabel *F_Label() const { return FLabel; }
  void SetF_Label(TLabel *AValue) { FLabel = AValue; }
  const QString &F_Collate() const { return FCollate; }
  void SetF_Collate(const QString &AValue) { FCollate = AValue; }
  bool F_SQLCode() const { return FSQLCode; }
  void SetF_SQLCode(bool AValue) { FSQLCode = AValue; }
  // The ready conditions, one per item (owned; assigning copies the lines).
  TStringList &Values() { return *FValues; }
  void SetValues(const TStrings &AValue) { FValues->Assign(&AValue); }
  DkFiltre::TDKFSQLUpperType F_UpperType() const { return FUpperType; }
  void SetF_UpperType(DkFiltre::TDKFSQLUpperType AValue) { FUpperType = AValue; }

  QString GetFilterCode(const QString &AFieldName = QString(), const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

private:
  int F_FilterTypeInt() const { return FFilterType; }
  void SetF_FilterTypeInt(int AValue) { FFilterType = static_cast<DkFiltre::TFilterType>(AValue); }
  int F_UpperTypeInt() const { return FUpperType; }
  void SetF_UpperTypeInt(int AValue) { FUpperType = static_cast<DkFiltre::TDKFSQLUpperType>(AValue); }
  QObject *F_LabelObject() const;
  void SetF_LabelObject(QObject *AValue);
  QStringList ValuesList() const { return FValues->ToStringList(); }
  void SetValuesList(const QStringList &AValue) { FValues->Assign(AValue); }
  // The Values entry of the selected item ("" without one).
  QString SelectedSQL() const;

  DkFiltre::TFilterType FFilterType = DkFiltre::ftEsit;
  QChar FAyirac = QLatin1Char(',');
  TComponentRef<TLabel> FLabel{this};
  QString FCollate;
  bool FSQLCode = false;
  std::unique_ptr<TStringList> FValues;
  DkFiltre::TDKFSQLUpperType FUpperType = DkFiltre::sutVTSART;
};
