#pragma once
// The value combo: each item has a ready SQL value behind it (Values, same index), and the
// fragment compares F_FieldName with the value of the selected item: " IN(value)" for
// dftEsit (the value may be a list), "<value" ... ">=value" for the other comparisons,
// " IS NULL" / " IS NOT NULL" for the null tests. The values are the form's own SQL text.
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

class TDkFiltreLangCombo : public TComboBox, public IDkFilterService, public TDkFiltreAlani {
  Q_OBJECT
  DKFILTRE_FIELD_PROPERTIES
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(int F_FilterType READ F_FilterTypeInt WRITE SetF_FilterTypeInt)
  Q_PROPERTY(QStringList Values READ ValuesList WRITE SetValuesList)
  Q_PROPERTY(QObject *F_Label READ F_LabelObject WRITE SetF_LabelObject)
  Q_PROPERTY(int F_ItemIndex READ F_ItemIndex WRITE SetF_ItemIndex)
public:
  explicit TDkFiltreLangCombo(TComponent *AOwner = nullptr);
  ~TDkFiltreLangCombo() override;
  QString ClassName() const override { return QStringLiteral("TDkFiltreLangCombo"); }
  QString About() const { return QStringLiteral("s1.02"); }
  void SetAbout(const QString &) {}
  QString GetTanim() const;

  DkFiltre::TDateFilterType F_FilterType() const { return FFilterType; }
  void SetF_FilterType(DkFiltre::TDateFilterType AValue) { FFilterType = AValue; }
  TStringList &Values() { return *FValues; }
  void SetValues(const TStrings &AValue) { FValues->Assign(&AValue); }
  TLabel *F_Label() const { return FLabel; }
  void SetF_Label(TLabel *AValue) { FLabel = AValue; }
  // The item the form's reset selects.
  int F_ItemIndex() const { return FItemIndex; }
  void SetF_ItemIndex(int AValue) { FItemIndex = AValue; }

  // The Values entry at the selected index; "" when nothing is selected.
  QString GetValue() const;
  // Selects the item whose Values entry is AValue; when none is, ADefIndex (when 0 or more).
  void SetValue(const QString &AValue, int ADefIndex = -1);
  // The condition of AValue on AFieldName (no " AND ").
  QString FiltreKoduBul(const QString &AValue, const QString &AFieldName) const;

  QString GetFilterCode(const QString &AFieldName = QString(), const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

private:
  int F_FilterTypeInt() const { return FFilterType; }
  void SetF_FilterTypeInt(int AValue) { FFilterType = static_cast<DkFiltre::TDateFilterType>(AValue); }
  QObject *F_LabelObject() const;
  void SetF_LabelObject(QObject *AValue);
  QStringList ValuesList() const { return FValues->ToStringList(); }
  void SetValuesList(const QStringList &AValue) { FValues->Assign(AValue); }

  DkFiltre::TDateFilterType FFilterType = DkFiltre::dftEsit;
  std::unique_ptr<TStringList> FValues;
  TComponentRef<TLabel> FLabel{this};
  int FItemIndex = 0;
};
