#pragma once
// The filter time edit: compares F_FieldName with the entered time of day. A dtTimeStamp
// field is wrapped in the dialect marker pair "#005" (the query component casts it to a time)
// unless it already holds CAST or CONVERT. Linked to a date edit (F_DkFltDateEdit) it
// contributes nothing itself: the date edit uses its time.
#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreCustomU.h"

#include <memory>

class TDkFiltreDateEdit;

class TDkFiltreTimeEdit : public TDkTimeEdit, public IDkFilterService, public TDkFiltreAlani {
  Q_OBJECT
  DKFILTRE_FIELD_PROPERTIES
  DKFILTRE_CUSTOMIZED_PROPERTY
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(int F_FilterType READ F_FilterTypeInt WRITE SetF_FilterTypeInt)
  Q_PROPERTY(QObject *F_DkFltDateEdit READ DateEditObject WRITE SetDateEditObject)
  Q_PROPERTY(int F_FieldType READ F_FieldTypeInt WRITE SetF_FieldTypeInt)
public:
  explicit TDkFiltreTimeEdit(TComponent *AOwner = nullptr);
  ~TDkFiltreTimeEdit() override;
  QString ClassName() const override { return QStringLiteral("TDkFiltreTimeEdit"); }
  QString About() const { return QStringLiteral("s1.02"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  DkFiltre::TDateFilterType F_FilterType() const { return FFilterType; }
  void SetF_FilterType(DkFiltre::TDateFilterType AValue) { FFilterType = AValue; }
  // The linked date edit; linking one links it back to this edit.
  TDkFiltreDateEdit *F_DkFltDateEdit() const { return FDateEdit; }
  void SetF_DkFltDateEdit(TDkFiltreDateEdit *AValue);
  DkGenel::TFiltreDateType F_FieldType() const { return FFieldType; }
  void SetF_FieldType(DkGenel::TFiltreDateType AValue) { FFieldType = AValue; }

  DkGenel::TDatabaseType DatabaseType() const { return FDatabaseType; }
  void SetDatabaseType(DkGenel::TDatabaseType AValue) { FDatabaseType = AValue; }

  QString GetFilterCode(const QString &AFieldName = QString(), const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

private:
  friend class TDkFiltreDateEdit;
  int F_FilterTypeInt() const { return FFilterType; }
  void SetF_FilterTypeInt(int AValue) { FFilterType = static_cast<DkFiltre::TDateFilterType>(AValue); }
  int F_FieldTypeInt() const { return FFieldType; }
  void SetF_FieldTypeInt(int AValue) { FFieldType = static_cast<DkGenel::TFiltreDateType>(AValue); }
  QObject *DateEditObject() const;
  void SetDateEditObject(QObject *AValue);

  DkFiltre::TDateFilterType FFilterType = DkFiltre::dftEsit;
  TComponentRef<TDkFiltreDateEdit> FDateEdit{this};
  DkGenel::TFiltreDateType FFieldType = DkGenel::dtTimeStamp;
  DkGenel::TDatabaseType FDatabaseType = DkGenel::dbtFirebird;
};
