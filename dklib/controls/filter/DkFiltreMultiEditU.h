#pragma once
// The filter multi-field search edit: one typed text searched in several fields. The button
// drops down a check list of DK_FieldsText (DK_FieldsName holds the field of each line);
// every checked field gets the condition of DK_FilterType for the text, optionally put into
// a wrapper of DK_SQLCode ("FIELD=UPPER(%V)"-style entries, "%V" standing for the condition).
// fstNormal: the text (cut at DK_TextSep into alternatives) must match in one checked field;
// fstEngine: every word of the text must match in at least one checked field.
#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreCustomU.h"

#include <memory>

namespace DkFiltre {
enum TDkFiltreFilterStyle { fstNormal, fstEngine };
} // namespace DkFiltre

class TDkFiltreMultiEdit : public TDkBtnEdit, public IDkFilterService {
  Q_OBJECT
  Q_PROPERTY(QStringList DK_FieldsText READ DK_FieldsTextList WRITE SetDK_FieldsTextList)
  Q_PROPERTY(QStringList DK_FieldsName READ DK_FieldsNameList WRITE SetDK_FieldsNameList)
  Q_PROPERTY(QStringList DK_SQLCode READ DK_SQLCodeList WRITE SetDK_SQLCodeList)
  Q_PROPERTY(QString DK_FilterGroup READ DK_FilterGroup WRITE SetDK_FilterGroup)
  Q_PROPERTY(int DK_FilterType READ DK_FilterTypeInt WRITE SetDK_FilterTypeInt)
  Q_PROPERTY(QString DK_CheckedValueP READ DK_GetCheckedValue WRITE DK_SetCheckedValue)
  Q_PROPERTY(QChar DK_ValueSep READ DK_ValueSep WRITE SetDK_ValueSep)
  Q_PROPERTY(QChar DK_TextSep READ DK_TextSep WRITE SetDK_TextSep)
  Q_PROPERTY(int DK_FilterStyle READ DK_FilterStyleInt WRITE SetDK_FilterStyleInt)
public:
  explicit TDkFiltreMultiEdit(TComponent *AOwner = nullptr);
  ~TDkFiltreMultiEdit() override;
  QString ClassName() const override { return QStringLiteral("TDkFiltreMultiEdit"); }
  QString GetTanim() const override;

  // The captions of the fields (owned; assigning copies the lines and reloads the list).
  TStringList &DK_FieldsText() { return *FFieldsText; }
  void SetDK_FieldsText(const TStrings &AValue) { FFieldsText->Assign(&AValue); }
  TStringList &DK_FieldsName() { return *FFieldsName; }
  void SetDK_FieldsName(const TStrings &AValue) { FFieldsName->Assign(&AValue); }
  // Wrappers by field: "FIELD=wrapper with %V".
  TStringList &DK_SQLCode() { return *FSQLCode; }
  void SetDK_SQLCode(const TStrings &AValue) { FSQLCode->Assign(&AValue); }
  const QString &DK_FilterGroup() const { return FFilterGroup; }
  void SetDK_FilterGroup(const QString &AValue) { FFilterGroup = AValue; }
  DkFiltre::TFilterType DK_FilterType() const { return FFilterType; }
  void SetDK_FilterType(DkFiltre::TFilterType AValue) { FFilterType = AValue; }
  QChar DK_ValueSep() const { return FValueSep; }
  void SetDK_ValueSep(QChar AValue) { FValueSep = AValue; }
  QChar DK_TextSep() const { return FTextSep; }
  void SetDK_TextSep(QChar AValue) { FTextSep = AValue; }
  DkFiltre::TDkFiltreFilterStyle DK_FilterStyle() const { return FFilterStyle; }
  void SetDK_FilterStyle(DkFiltre::TDkFiltreFilterStyle AValue) { FFilterStyle = AValue; }

  // The field names of the checked lines joined by DK_ValueSep.
  QString DK_GetCheckedValue() const;
  // Checks exactly the lines whose field name is in the DK_ValueSep-separated list.
  void DK_SetCheckedValue(const QString &AValues);

  TCheckListBox *CheckList() const { return FCheckList; }
  TDkPopupForm *PopupForm() const { return FPopupForm; }
  // Shows the check list under the edit (what the button does).
  void DropDown();

  QString GetFilterCode(const QString &AFiltreGrubu = QString()) const;
  std::unique_ptr<TDkFilterServiceCriteria> GetFilterCodeEx(const QString &AFieldName,
                                                             const QString &AFilterGroup) override;

protected:
  void ButtonClick() override;

private:
  QStringList DK_FieldsTextList() const { return FFieldsText->ToStringList(); }
  void SetDK_FieldsTextList(const QStringList &AValue) { FFieldsText->Assign(AValue); }
  QStringList DK_FieldsNameList() const { return FFieldsName->ToStringList(); }
  void SetDK_FieldsNameList(const QStringList &AValue) { FFieldsName->Assign(AValue); }
  QStringList DK_SQLCodeList() const { return FSQLCode->ToStringList(); }
  void SetDK_SQLCodeList(const QStringList &AValue) { FSQLCode->Assign(AValue); }
  int DK_FilterTypeInt() const { return FFilterType; }
  void SetDK_FilterTypeInt(int AValue) { FFilterType = static_cast<DkFiltre::TFilterType>(AValue); }
  int DK_FilterStyleInt() const { return FFilterStyle; }
  void SetDK_FilterStyleInt(int AValue) { FFilterStyle = static_cast<DkFiltre::TDkFiltreFilterStyle>(AValue); }
  // Hides the drop-down and reloads the list, keeping the checked fields.
  void FieldsChanged();
  // The checked lines' field names.
  QStringList CheckedFields() const;
  // The condition of one field for a text, put into the field's wrapper.
  QString FieldCode(const QString &AField, const QString &AText, bool AEngine) const;

  std::unique_ptr<TStringList> FFieldsText;
  std::unique_ptr<TStringList> FFieldsName;
  std::unique_ptr<TStringList> FSQLCode;
  QString FFilterGroup;
  DkFiltre::TFilterType FFilterType = DkFiltre::ftLike2;
  QChar FValueSep = QLatin1Char(',');
  QChar FTextSep = QLatin1Char(',');
  DkFiltre::TDkFiltreFilterStyle FFilterStyle = DkFiltre::fstNormal;
  TDkPopupForm *FPopupForm = nullptr;
  TCheckListBox *FCheckList = nullptr;
};
