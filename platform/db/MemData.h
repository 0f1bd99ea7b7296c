#pragma once
// TADMemTable: a dataset whose rows live only in memory. Its structure comes from
// FieldDefs (or from fields created for it); CreateDataSet opens it empty.
#include "platform/db/ADDataSet.h"

enum TADCopyDataSetOption : unsigned { coStructure = 1, coCalcFields = 2, coRestart = 4, coAppend = 8 };
using TADCopyDataSetOptions = unsigned;

class TADMemTable : public TADDataSet {
public:
  explicit TADMemTable(TComponent *AOwner = nullptr) : TADDataSet(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TADMemTable"); }

  // Opens the table empty with the structure of the field definitions (or fields).
  void CreateDataSet();
  // Copies rows of another dataset (by field name); with coStructure the structure
  // too (the table is closed and rebuilt). Copies from the first record with
  // coRestart; the source's position is kept.
  void CopyDataSet(TDataSet *ASource, TADCopyDataSetOptions AOptions = coRestart | coAppend);
  // The field definitions of another dataset, without rows.
  void CopyFieldDefs(TDataSet *ASource);

protected:
  void InternalInitFieldDefs() override;
};
