#pragma once
// TADMemTable: a dataset whose rows live only in memory. Its structure comes from
// FieldDefs (or from fields created for it); CreateDataSet opens it empty.
#include "platform/db/ADDataSet.h"

#include <vector>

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

  // Loads many records into the open table from the current records of another dataset,
  // one Append a record, each the source's current record with its data fields paired by
  // name (as CopyDataSet pairs them: read-only fields and fields without a source field
  // stay null unless set) and the values given with Set in place of the copied ones. A
  // value is stored as the field's SetAsVariant of the source field's value stores it
  // (raising EFieldValueError the same way); values that need no conversion are copied
  // as they are stored. A loaded record goes into the rows at once, without the insert
  // state, the events, the calculated fields and the notices of an Append and a Post:
  // Finish (also the destructor) tells the data-aware controls once and moves to the
  // first record. A table that caches its updates raises at Append.
  class TRowLoader {
  public:
    TRowLoader(TADMemTable &ATable, TDataSet &ASource);
    ~TRowLoader();
    TRowLoader(const TRowLoader &) = delete;
    TRowLoader &operator=(const TRowLoader &) = delete;
    // The value of AField (a data field of the table) in the next appended record.
    void Set(TField *AField, const Variant &AValue);
    void Append();
    void Finish();

  private:
    enum class TKind : unsigned char { None, Stored, WholeDays, Converted };
    struct TSlot {
      TField *Field = nullptr;  // of the table, in slot order
      TField *Source = nullptr; // the source's field of the same name
    int SourceSlot = -1;      // its slot, where the stored value is copied as it is
      TKind Kind = TKind::None;
      bool Set = false;
      Variant Value; // from Set, converted
    };
    TADMemTable &FTable;
    TDataSet &FSource;
    std::vector<TSlot> FSlots;
    bool FChanged = false, FFinished = false;
  };

protected:
  void InternalInitFieldDefs() override;

private:
  // ASource's current record as stored (nullptr while it is edited or has none) and its layout.
  static const DbRecord::TRecord *StoredRecord(const TDataSet &ASource);
  static const DbRecord::TLayout &StoredLayout(const TDataSet &ASource) { return ASource.FLayout; }
  // The slot of a data field of ASource, -1 for another field.
  static int StoredSlot(const TDataSet &ASource, const TField *AField);
};
