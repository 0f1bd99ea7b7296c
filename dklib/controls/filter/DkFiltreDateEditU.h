#pragma once
// The filter date edit: compares F_FieldName with the entered date, "'5.Jan.2024'" with the
// operator of F_FilterType. Without a linked time edit (or with an empty one) a dtTimeStamp
// field is cut to its date first; with a filled linked time edit (F_DkFltTimeEdit) the field
// is compared as it stands with the date and that time. Null tests and dftEmpty need no
// date; the others contribute nothing until a date is entered.
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "platform/ui/ToolEdit.h"

#include <memory>

class TDkFiltreTimeEdit;

class TDkFiltreDateEdit : public TDateEdit, public IDkFilterService, public TDkFiltreAlani {
  Q_OBJECT
  DKFILTRE_FIELD_PROPERTIES
  DKFILTRE_CUSTOMIZED_PROPERTY
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(int F_FilterType READ F_FilterTypeInt WRITE SetF_FilterTypeInt)
  Q_PROPERTY(QObject *F_DkFltTimeEdit READ TimeEditObject WRITE SetTimeEditObject)
  Q_PROPERTY(int F_FieldType READ F_FieldTypeInt WRITE SetF_FieldTypeInt)
  Q_PROPERTY(QString F_DkRaporText READ F_DkRaporText WRITE SetF_DkRaporText)
public:
  explicit TDkFiltreDateEdit(TComponent *AOwner = nullptr);
  ~TDkFiltreDateEdit() override;
  QString ClassName() const override { return QStringLiteral("TDkFiltreDateEdit"); }
  QString About() const { return QStringLiteral("s1.02"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  DkFiltre::TDateFilterType F_FilterType() const { return FFilterType; }
  void SetF_FilterType(DkFiltre::TDateFilterType AValue) { FFilterType = AValue; }
  // The linked time edit; linking one links it back to this edit.
  TDkFiltreTimeEdit *F_DkFltTimeEdit() const { return FTimeEdit; }
  void SetF_DkFltTimeEdit(TDkFiltreTimeEdit *AValue);
  DkGenel::TFiltreDateType F_FieldType() const { return FFieldType; }
  void SetF_FieldType(DkGenel::TFiltreDateType AValue) { FFieldType = AValue; }
  // The caption the report component reads from the controls of a form.
  const QString &F_DkRaporText() const { return FRaporText; }
  void SetF_DkRaporText(const QString &AValue) { FRaporText = AValue; }

  DkGenel::TDatabaseType DatabaseType() const { return FDatabaseType; }
  void SetDatabaseType(DkGenel::TDatabaseType AValue) { FDatabaseType = AValue; }

  QString GetFilterCode(const QString &AFieldName = QString(), const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

private:
  int F_FilterTypeInt() const { return FFilterType; }
  void SetF_FilterTypeInt(int AValue) { FFilterType = static_cast<DkFiltre::TDateFilterType>(AValue); }
  int F_FieldTypeInt() const { return FFieldType; }
  void SetF_FieldTypeInt(int AValue) { FFieldType = static_cast<DkGenel::TFiltreDateType>(AValue); }
  QObject *TimeEditObject() const;
  void SetTimeEditObject(QObject *AValue);

  DkFiltre::TDateFilterType FFilterType = DkFiltre::dftEsit;
  TComponentRef<TDkFiltreTimeEdit> FTimeEdit{this};
  DkGenel::TFiltreDateType FFieldType = DkGenel::dtTimeStamp;
  QString FRaporText;
  DkGenel::TDatabaseType FDatabaseType = DkGenel::dbtFirebird;
};

// "5.Jan.2024": day, month abbreviation and four-digit year without leading zeros.
QString DkFiltreTarihMetni(TDateTime ADate);
// "8.5.0" (Firebird) or "8:5:0" (MS SQL Server): hour, minute and second without leading
// zeros.
QString DkFiltreSaatMetni(TDateTime ATime, DkGenel::TDatabaseType ADatabaseType);
// The comparison operator of a date filter type ("=", "<", ">", "<>", "<=", ">="); "" for
// the null tests and dftEmpty.
QString DkFiltreOperator(DkFiltre::TDateFilterType AType);
