#pragma once
// The filter text edit and the filter button edit.
//
// TDkFiltreEdit filters F_FieldName by its text: the text is cut at F_Ayirac and each piece
// becomes one condition of F_FilterType (the value builder of DkFiltreCustomU.h). With an
// F_SQLCode and a text, the fragment is one blank and F_SQLCode with "%c" replaced by
// " COLLATE " + F_Collate and "%v" by the typed text (as the body of a string literal: the
// code's author writes "%v" between quotes). An ftInteger edit takes only digits, Backspace
// and Enter; every change of the text is copied into SyncEdit. The button is hidden.
//
// TDkFiltreBtnEdit is the same edit with its button shown.
#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreCustomU.h"

class TLabel;

class TDkFiltreEdit : public TDkBtnEdit, public IDkFilterService, public TDkFiltreAlani {
  Q_OBJECT
  DKFILTRE_FIELD_PROPERTIES
  DKFILTRE_CUSTOMIZED_PROPERTY
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(int F_FieldType READ F_FieldTypeInt WRITE SetF_FieldTypeInt)
  Q_PROPERTY(int F_FilterType READ F_FilterTypeInt WRITE SetF_FilterTypeInt)
  Q_PROPERTY(QChar F_Ayirac READ F_Ayirac WRITE SetF_Ayirac)
  Q_PROPERTY(QObject *F_Label READ F_LabelObject WRITE SetF_LabelObject)
  Q_PROPERTY(QString F_Collate READ F_Collate WRITE SetF_Collate)
  Q_PROPERTY(QString F_SQLCode READ F_SQLCode WRITE SetF_SQLCode)
  Q_PROPERTY(int F_UpperType READ F_UpperTypeInt WRITE SetF_UpperTypeInt)
  Q_PROPERTY(QObject *SyncEdit READ SyncEditObject WRITE SetSyncEditObject)
public:
  explicit TDkFiltreEdit(TComponent *AOwner = nullptr);
  ~TDkFiltreEdit() override;
  QString ClassName() const override { return QStringLiteral("TDkFiltreEdit"); }
  QString About() const { return QStringLiteral("s1.03"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const override;

  DkEdit::TDkFFieldType F_FieldType() const { return FFieldType; }
  void SetF_FieldType(DkEdit::TDkFFieldType AValue) { FFieldType = AValue; }
  DkFiltre::TFilterType F_FilterType() const { return FFilterType; }
  void SetF_FilterType(DkFiltre::TFilterType AValue) { FFilterType = AValue; }
  QChar F_Ayirac() const { return FAyirac; }
  void SetF_Ayirac(QChar AValue) { FAyirac = AValue; }
  TLabel *F_Label() const { return FLabel; }
  void SetF_Label(TLabel *AValue) { FLabel = AValue; }
  const QString &F_Collate() const { return FCollate; }
  void SetF_Collate(const QString &AValue) { FCollate = AValue; }
  const QString &F_SQLCode() const { return FSQLCode; }
  void SetF_SQLCode(const QString &AValue) { FSQLCode = AValue; }
  DkFiltre::TDKFSQLUpperType F_UpperType() const { return FUpperType; }
  void SetF_UpperType(DkFiltre::TDKFSQLUpperType AValue) { FUpperType = AValue; }
  TDkFiltreEdit *SyncEdit() const { return FSyncEdit; }
  void SetSyncEdit(TDkFiltreEdit *AValue);

  // The dialect the fragment is written for (set when the form is shown; Firebird until then).
  DkGenel::TDatabaseType DatabaseType() const { return FDatabaseType; }
  void SetDatabaseType(DkGenel::TDatabaseType AValue) { FDatabaseType = AValue; }

  // The WHERE fragment when AFiltreGrubu is the edit's group, else "". An empty
  // AFieldName means F_FieldName.
  QString GetFilterCode(const QString &AFieldName = QString(), const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

protected:
  void KeyPress(QChar &Key) override;

private:
  int F_FieldTypeInt() const { return FFieldType; }
  void SetF_FieldTypeInt(int AValue) { FFieldType = static_cast<DkEdit::TDkFFieldType>(AValue); }
  int F_FilterTypeInt() const { return FFilterType; }
  void SetF_FilterTypeInt(int AValue) { FFilterType = static_cast<DkFiltre::TFilterType>(AValue); }
  int F_UpperTypeInt() const { return FUpperType; }
  void SetF_UpperTypeInt(int AValue) { FUpperType = static_cast<DkFiltre::TDKFSQLUpperType>(AValue); }
  QObject *F_LabelObject() const;
  void SetF_LabelObject(QObject *AValue);
  QObject *SyncEditObject() const;
  void SetSyncEditObject(QObject *AValue);
  void CopyToSyncEdit();

  DkEdit::TDkFFieldType FFieldType = DkEdit::FtString;
  DkFiltre::TFilterType FFilterType = DkFiltre::ftEsit;
  QChar FAyirac = QLatin1Char(',');
  TComponentRef<TLabel> FLabel{this};
  QString FCollate;
  QString FSQLCode;
  DkFiltre::TDKFSQLUpperType FUpperType = DkFiltre::sutVTSART;
  TComponentRef<TDkFiltreEdit> FSyncEdit{this};
  DkGenel::TDatabaseType FDatabaseType = DkGenel::dbtFirebird;
};

class TDkFiltreBtnEdit : public TDkFiltreEdit {
  Q_OBJECT
public:
  explicit TDkFiltreBtnEdit(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFiltreBtnEdit"); }
};
