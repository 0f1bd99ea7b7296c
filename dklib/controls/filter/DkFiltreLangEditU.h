#pragma once
// The filter multi-choice edit: the checked items' values filter DK_FieldName, as an IN
// list (soprIN), as "contains" conditions (soprLIKE) or as equalities (soprEqual), the
// conditions joined by OR (lngEdCmpOR) or AND (lngEdCmpAND; not with IN). Nothing checked
// contributes nothing, unless DK_FilterAllItems asks for every item (an IN list of more
// than 1000 items, or a fragment above 3500 characters, becomes "FIELD IS NOT NULL").
// Clearing the checks re-checks DK_FilterDefaultVal.
#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreCustomU.h"

#include <memory>

namespace DkFiltre {
enum TDkFiltreLangEditSQLOperator { soprIN, soprLIKE, soprEqual };
enum TDkFiltreLangEditSQLCompare { lngEdCmpOR, lngEdCmpAND };
} // namespace DkFiltre

class TDkFiltreLangEdit : public TDkLangEditBase, public IDkFilterService {
  Q_OBJECT
  Q_PROPERTY(QString DK_FieldName READ DK_FieldName WRITE SetDK_FieldName)
  Q_PROPERTY(QString DK_FilterGroup READ DK_FilterGroup WRITE SetDK_FilterGroup)
  Q_PROPERTY(bool DK_FilterAllItems READ DK_FilterAllItems WRITE SetDK_FilterAllItems)
  Q_PROPERTY(QString DK_FilterDefaultVal READ DK_FilterDefaultVal WRITE SetDK_FilterDefaultVal)
  Q_PROPERTY(int DK_SQLOperator READ DK_SQLOperatorInt WRITE SetDK_SQLOperatorInt)
  Q_PROPERTY(int DK_SQLCompare READ DK_SQLCompareInt WRITE SetDK_SQLCompareInt)
public:
  explicit TDkFiltreLangEdit(TComponent *AOwner = nullptr, bool AAnimationActive = true);
  ~TDkFiltreLangEdit() override;
  QString ClassName() const override { return QStringLiteral("TDkFiltreLangEdit"); }
  QString GetTanim() const override;

  const QString &DK_FieldName() const { return FFieldName; }
  void SetDK_FieldName(const QString &AValue) { FFieldName = AValue; }
  const QString &DK_FilterGroup() const { return FFilterGroup; }
  void SetDK_FilterGroup(const QString &AValue) { FFilterGroup = AValue; }
  bool DK_FilterAllItems() const { return FFilterAllItems; }
  void SetDK_FilterAllItems(bool AValue) { FFilterAllItems = AValue; }
  // The checked values the reset puts back (a DK_SetCheckedValue text).
  const QString &DK_FilterDefaultVal() const { return FFilterDefaultVal; }
  void SetDK_FilterDefaultVal(const QString &AValue) { FFilterDefaultVal = AValue; }
  DkFiltre::TDkFiltreLangEditSQLOperator DK_SQLOperator() const { return FSQLOperator; }
  void SetDK_SQLOperator(DkFiltre::TDkFiltreLangEditSQLOperator AValue) { FSQLOperator = AValue; }
  DkFiltre::TDkFiltreLangEditSQLCompare DK_SQLCompare() const { return FSQLCompare; }
  // lngEdCmpAND with soprIN raises "AND operatörü IN ile birlikte kullanılamaz!" and keeps
  // the old value.
  void SetDK_SQLCompare(DkFiltre::TDkFiltreLangEditSQLCompare AValue);

  QString GetFilterCode(const QString &AFieldName = QString(), const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

protected:
  void AfterClearSelection() override;
  void AfterChecksChanged() override;

private:
  int DK_SQLOperatorInt() const { return FSQLOperator; }
  void SetDK_SQLOperatorInt(int AValue) {
    FSQLOperator = static_cast<DkFiltre::TDkFiltreLangEditSQLOperator>(AValue);
  }
  int DK_SQLCompareInt() const { return FSQLCompare; }
  void SetDK_SQLCompareInt(int AValue) {
    SetDK_SQLCompare(static_cast<DkFiltre::TDkFiltreLangEditSQLCompare>(AValue));
  }
  // The fragment for values (the checked ones or all of them).
  QString BuildCode(const QString &AField, const QStringList &AValues) const;

  QString FFieldName;
  QString FFilterGroup;
  bool FFilterAllItems = false;
  QString FFilterDefaultVal;
  DkFiltre::TDkFiltreLangEditSQLOperator FSQLOperator = DkFiltre::soprIN;
  DkFiltre::TDkFiltreLangEditSQLCompare FSQLCompare = DkFiltre::lngEdCmpOR;
};
