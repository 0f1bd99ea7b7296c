#pragma once
// Fields of a dataset: TField and its typed descendants, the field list TFields and
// the field definitions TFieldDefs. A field holds no value of its own: it reads and
// writes the current record of its dataset (TDataSet, DataSet.h).
//
// Plain properties without side effects are public members with the Delphi names
// (Size, Required, ReadOnly, Visible, Origin, ProviderFlags, DisplayFormat ...);
// properties whose setting does something are accessor pairs (FieldName/SetFieldName,
// AsString/SetAsString, Value/SetValue ...).
#include "platform/db/FieldTypes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TObject.h"
#include "platform/vcl/Component.h"
#include "platform/rtl/Variants.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TField;

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum TProviderFlag : unsigned { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };
using TProviderFlags = unsigned;

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// Raises EDatabaseError with the message, naming the component when given.
[[noreturn]] void DatabaseError(const QString &AMessage, const QString &AComponentName = QString());

// A value that a field cannot take, told in the program's language with the field's name:
// "<label> alanına yazılan <reason>.", the reason being the conversion's own words ("'x'
// geçerli bir sayı değil") or the field's range. A field raises it for every conversion error
// of a value written into it, so that a user's bad input reaches him naming the field; a
// data-aware control names it by the caption it stands under when the field has no display
// label of its own.
class EFieldValueError : public EConvertError {
public:
  EFieldValueError(const QString &ALabel, const QString &AReason);
  QString ClassName() const override { return QStringLiteral("EConvertError"); }
  QString Reason;
};
// Whether an error text is an EFieldValueError's (it quotes what was typed, which says
// nothing of the program).
bool IsFieldValueErrorText(const QString &AMessage);

// How a field's value is kept in a record (DataSet.cpp): an integer slot, a floating
// point slot (also dates: TDateTime), text or bytes.
enum class TFieldStorage : unsigned char { Int, Float, Text, Bytes };
TFieldStorage StorageOfType(TFieldType AType);
bool IsBlobType(TFieldType AType);
// Dates, times and time stamps (kept as TDateTime in a floating point slot).
bool IsDateTimeType(TFieldType AType);
// The Delphi class name of the field class for a data type ("TIntegerField" ...).
QString FieldClassNameOfType(TFieldType AType);
// A field or column name as the lookups by name compare it: case-folded, a name of ASCII
// letters by a quick road of its own (the names of a table's columns are).
QString FoldedFieldName(const QString &AName);

// A field is a component: a form may own it (and find it by Name); a field without
// owner belongs to its dataset, which frees it.
class TField : public TComponent {
public:
  explicit TField(TFieldType ADataType = ftUnknown, TComponent *AOwner = nullptr);
  ~TField() override;
  QString ClassName() const override { return QStringLiteral("TField"); }

  // Attaches the field to a dataset (nullptr detaches it). A field without owner is
  // freed by its dataset; an owned one detaches itself when its owner frees it.
  TDataSet *DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet *ADataSet);

  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString &AValue);
  QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const QString &AValue) { FDisplayLabel = AValue; }
  QString DisplayName() const { return DisplayLabel(); }
  TFieldType DataType() const { return FDataType; }
  // Position in the dataset's field list (0-based); setting it moves the field.
  int Index() const;
  void SetIndex(int AValue);
  int FieldNo() const { return FFieldNo; } // 1-based column of the result set, 0 when none

  int DisplayWidth() const;
  void SetDisplayWidth(int AValue) { FDisplayWidth = AValue; }

  TFieldKind FieldKind = fkData;
  int Size = 0;
  bool Visible = true;
  bool Required = false;
  bool ReadOnly = false;
  QString Origin;              // "TABLE.FIELD" of the column the value comes from
  TProviderFlags ProviderFlags = pfInUpdate | pfInWhere;
  QString DisplayFormat;       // numeric and date fields
  QString EditFormat;          // numeric fields
  int Alignment = 0;           // 0 left, 1 right, 2 centre (for grids)
  // Lookup fields (FieldKind fkLookup).
  TDataSet *LookupDataSet = nullptr;
  QString KeyFields, LookupKeyFields, LookupResultField;

  // Values of the current record.
  bool IsNull() const;
  void Clear();
  Variant Value() const { return AsVariant(); }
  void SetValue(const Variant &AValue) { SetAsVariant(AValue); }
  virtual Variant AsVariant() const;
  virtual void SetAsVariant(const Variant &AValue);
  virtual QString AsString() const;
  virtual void SetAsString(const QString &AValue);
  virtual int AsInteger() const;
  virtual void SetAsInteger(int AValue);
  virtual qint64 AsLargeInt() const;
  virtual void SetAsLargeInt(qint64 AValue);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double AValue);
  double AsCurrency() const { return AsFloat(); }
  void SetAsCurrency(double AValue) { SetAsFloat(AValue); }
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool AValue);
  virtual TDateTime AsDateTime() const;
  virtual void SetAsDateTime(TDateTime AValue);
  virtual QByteArray AsBytes() const;
  virtual void SetAsBytes(const QByteArray &AValue);
  // The value before the current edit (the stored record; for cached updates the
  // value as fetched), the value being edited, and the stored value.
  Variant OldValue() const;
  Variant NewValue() const { return AsVariant(); }
  Variant CurValue() const;

  // Text for display (DisplayFormat, OnGetText) and for editing (EditFormat, OnSetText).
  QString DisplayText() const;
  QString Text() const;
  void SetText(const QString &AValue);

  void FocusControl();

  std::function<void(TField *Sender)> OnChange;
  std::function<void(TField *Sender)> OnValidate;
  std::function<void(TField *Sender, QString &Text, bool DisplayText)> OnGetText;
  std::function<void(TField *Sender, const QString &Text)> OnSetText;

  // The characters an editor lets the user type into the field; an empty set accepts
  // every character. Numeric fields start with their digits, signs and separators.
  QString ValidChars;
  bool IsValidChar(QChar AChar) const { return ValidChars.isEmpty() || ValidChars.contains(AChar); }

  // Engine use ----------------------------------------------------------------
  TFieldStorage Storage() const { return StorageOfType(FDataType); }
  // Slot of the field in the record layout (-1 for calculated fields).
  int FRecordSlot = -1;
  int FFieldNo = 0;
  bool FDefaultField = false; // created by the dataset from its field definitions
  // Conversions between the values callers use and the value kept in a record
  // (integers as qlonglong, dates as TDateTime doubles, text as QString, bytes as
  // QByteArray; an invalid QVariant for null). ConvertIn raises on a value that the
  // field cannot hold; ExternalValue gives Null() for null, bool for Boolean fields,
  // QDateTime/QDate/QTime for date fields.
  virtual Variant ConvertIn(const Variant &AValue) const;
  virtual Variant ExternalValue(const Variant &AStored) const;

protected:
  // Text of the value without formats and handlers (AsString).
  virtual QString GetDefaultText(bool ADisplay) const;
  virtual void SetTextValue(const QString &AValue) { SetAsString(AValue); }
  [[noreturn]] void AccessError(const QString &ATypeName) const;
  void CheckRange(double AValue, double AMin, double AMax) const;

  TDataSet *FDataSet = nullptr;
  QString FFieldName;
  QString FDisplayLabel;
  TFieldType FDataType;
  int FDisplayWidth = 0;

  friend class TDataSet;
};

class TStringField : public TField {
public:
  explicit TStringField(TComponent *AOwner) : TStringField(ftString, AOwner) {}
  explicit TStringField(TFieldType AType = ftString, TComponent *AOwner = nullptr) : TField(AType, AOwner) { Size = 20; }
  QString ClassName() const override { return QStringLiteral("TStringField"); }
  void SetAsString(const QString &AValue) override;
  Variant ConvertIn(const Variant &AValue) const override;
  bool Transliterate = true;
  bool FixedChar = false;
};
class TWideStringField : public TStringField {
public:
  explicit TWideStringField(TComponent *AOwner = nullptr) : TStringField(ftWideString, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TWideStringField"); }
};
class TGuidField : public TStringField {
public:
  explicit TGuidField(TComponent *AOwner = nullptr) : TStringField(ftGuid, AOwner) { Size = 38; }
  QString ClassName() const override { return QStringLiteral("TGuidField"); }
};

class TNumericField : public TField {
public:
  using TField::TField;
  QString ClassName() const override { return QStringLiteral("TNumericField"); }
  // The number without display or edit format ("1234,5").
  QString AsString() const override;
protected:
  QString GetDefaultText(bool ADisplay) const override;
};

class TIntegerField : public TNumericField {
public:
  explicit TIntegerField(TComponent *AOwner) : TIntegerField(ftInteger, AOwner) {}
  explicit TIntegerField(TFieldType AType = ftInteger, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TIntegerField"); }
  Variant ConvertIn(const Variant &AValue) const override;
  Variant ExternalValue(const Variant &AStored) const override;
  qint64 MinValue = 0, MaxValue = 0; // 0/0: the type's own range
protected:
  qint64 FMinRange, FMaxRange;
};
class TSmallintField : public TIntegerField {
public:
  explicit TSmallintField(TComponent *AOwner = nullptr) : TIntegerField(ftSmallint, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TSmallintField"); }
};
class TShortintField : public TIntegerField {
public:
  explicit TShortintField(TComponent *AOwner = nullptr) : TIntegerField(ftShortint, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TShortintField"); }
};
class TByteField : public TIntegerField {
public:
  explicit TByteField(TComponent *AOwner = nullptr) : TIntegerField(ftByte, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TByteField"); }
};
class TWordField : public TIntegerField {
public:
  explicit TWordField(TComponent *AOwner = nullptr) : TIntegerField(ftWord, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TWordField"); }
};
class TLongWordField : public TIntegerField {
public:
  explicit TLongWordField(TComponent *AOwner = nullptr) : TIntegerField(ftLongWord, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TLongWordField"); }
};
class TAutoIncField : public TIntegerField {
public:
  explicit TAutoIncField(TComponent *AOwner = nullptr) : TIntegerField(ftAutoInc, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TAutoIncField"); }
};
class TLargeintField : public TIntegerField {
public:
  explicit TLargeintField(TComponent *AOwner = nullptr) : TIntegerField(ftLargeint, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TLargeintField"); }
};

class TFloatField : public TNumericField {
public:
  explicit TFloatField(TComponent *AOwner) : TFloatField(ftFloat, AOwner) {}
  explicit TFloatField(TFieldType AType = ftFloat, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TFloatField"); }
  Variant ConvertIn(const Variant &AValue) const override;
  bool Currency = false; // shown as money when no display format is set
  int Precision = 15;
  double MinValue = 0, MaxValue = 0;
};
class TCurrencyField : public TFloatField {
public:
  explicit TCurrencyField(TComponent *AOwner = nullptr) : TFloatField(ftCurrency, AOwner) { Currency = true; }
  QString ClassName() const override { return QStringLiteral("TCurrencyField"); }
};
class TSingleField : public TFloatField {
public:
  explicit TSingleField(TComponent *AOwner = nullptr) : TFloatField(ftSingle, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TSingleField"); }
};
class TExtendedField : public TFloatField {
public:
  explicit TExtendedField(TComponent *AOwner = nullptr) : TFloatField(ftExtended, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TExtendedField"); }
};
// Exact decimals are kept as doubles (15 significant digits, enough for the amounts
// of the program); Precision and Size (decimals) describe the column.
class TBCDField : public TFloatField {
public:
  explicit TBCDField(TComponent *AOwner) : TBCDField(ftBCD, AOwner) {}
  explicit TBCDField(TFieldType AType = ftBCD, TComponent *AOwner = nullptr) : TFloatField(AType, AOwner) { Size = 4; Precision = 18; }
  QString ClassName() const override { return QStringLiteral("TBCDField"); }
};
class TFMTBCDField : public TBCDField {
public:
  explicit TFMTBCDField(TComponent *AOwner = nullptr) : TBCDField(ftFMTBcd, AOwner) { Size = 8; }
  QString ClassName() const override { return QStringLiteral("TFMTBCDField"); }
};

class TBooleanField : public TField {
public:
  explicit TBooleanField(TComponent *AOwner = nullptr) : TField(ftBoolean, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TBooleanField"); }
  Variant ConvertIn(const Variant &AValue) const override;
  Variant ExternalValue(const Variant &AStored) const override;
  QString DisplayValues; // "Evet;Hayır": texts for true and false
protected:
  QString GetDefaultText(bool ADisplay) const override;
};

class TDateTimeField : public TField {
public:
  explicit TDateTimeField(TComponent *AOwner) : TDateTimeField(ftDateTime, AOwner) {}
  explicit TDateTimeField(TFieldType AType = ftDateTime, TComponent *AOwner = nullptr) : TField(AType, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TDateTimeField"); }
  Variant ConvertIn(const Variant &AValue) const override;
  Variant ExternalValue(const Variant &AStored) const override;
protected:
  QString GetDefaultText(bool ADisplay) const override;
};
class TSQLTimeStampField : public TDateTimeField {
public:
  explicit TSQLTimeStampField(TComponent *AOwner = nullptr) : TDateTimeField(ftTimeStamp, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TSQLTimeStampField"); }
};
class TDateField : public TDateTimeField {
public:
  explicit TDateField(TComponent *AOwner = nullptr) : TDateTimeField(ftDate, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TDateField"); }
};
class TTimeField : public TDateTimeField {
public:
  explicit TTimeField(TComponent *AOwner = nullptr) : TDateTimeField(ftTime, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TTimeField"); }
};

class TBinaryField : public TField {
public:
  explicit TBinaryField(TComponent *AOwner) : TBinaryField(ftBytes, AOwner) {}
  explicit TBinaryField(TFieldType AType = ftBytes, TComponent *AOwner = nullptr) : TField(AType, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TBytesField"); }
  Variant ConvertIn(const Variant &AValue) const override;
};
class TBytesField : public TBinaryField {
public:
  explicit TBytesField(TComponent *AOwner = nullptr) : TBinaryField(ftBytes, AOwner) {}
};
class TVarBytesField : public TBinaryField {
public:
  explicit TVarBytesField(TComponent *AOwner = nullptr) : TBinaryField(ftVarBytes, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TVarBytesField"); }
};

class TBlobField : public TField {
public:
  explicit TBlobField(TComponent *AOwner) : TBlobField(ftBlob, AOwner) {}
  explicit TBlobField(TFieldType AType = ftBlob, TComponent *AOwner = nullptr) : TField(AType, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TBlobField"); }
  Variant ConvertIn(const Variant &AValue) const override;
  int BlobSize() const { return AsBytes().size(); }
  bool Transliterate = false; // text blobs: convert between the client's and the database's code page
  void LoadFromFile(const QString &AFileName);
  void SaveToFile(const QString &AFileName) const;
protected:
  QString GetDefaultText(bool ADisplay) const override;
};
class TMemoField : public TBlobField {
public:
  explicit TMemoField(TComponent *AOwner) : TMemoField(ftMemo, AOwner) {}
  explicit TMemoField(TFieldType AType = ftMemo, TComponent *AOwner = nullptr) : TBlobField(AType, AOwner) { Transliterate = true; }
  QString ClassName() const override { return QStringLiteral("TMemoField"); }
  Variant ConvertIn(const Variant &AValue) const override;
protected:
  QString GetDefaultText(bool ADisplay) const override;
};
class TWideMemoField : public TMemoField {
public:
  explicit TWideMemoField(TComponent *AOwner = nullptr) : TMemoField(ftWideMemo, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TWideMemoField"); }
};
class TGraphicField : public TBlobField {
public:
  explicit TGraphicField(TComponent *AOwner = nullptr) : TBlobField(ftGraphic, AOwner) {}
  QString ClassName() const override { return QStringLiteral("TGraphicField"); }
};

// A new field object of the class that holds values of the type (owned by AOwner
// when given).
std::unique_ptr<TField> CreateFieldOfType(TFieldType AType, TComponent *AOwner = nullptr);

// The fields of a dataset in their order. The list does not own them (TDataSet does).
class TFields {
public:
  explicit TFields(TDataSet *ADataSet) : FDataSet(ADataSet) {}
  int Count() const { return int(FList.size()); }
  TField *Fields(int AIndex) const;
  TField *operator[](int AIndex) const { return Fields(AIndex); }
  TField *FindField(const QString &AFieldName) const; // case-blind; nullptr when absent
  TField *FieldByName(const QString &AFieldName) const;
  TField *FieldByNumber(int AFieldNo) const;
  int IndexOf(const TField *AField) const;
  TDataSet *DataSet() const { return FDataSet; }
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

  // Engine use.
  void Add(TField *AField);
  void Remove(TField *AField);
  void Move(int ACurIndex, int ANewIndex);
  // A field was renamed: the names are looked up anew.
  void NamesChanged() { ForgetIndex(); }

private:
  TDataSet *FDataSet;
  std::vector<TField *> FList;
  void ForgetIndex() {
    FIndex.clear();
    FExact.clear();
    FIndexed = false;
  }
  // The fields by name as written and case-folded, made at the first lookup after a
  // removal, a move or a rename and kept up by each field added (a dataset opening
  // adds its fields one by one, each first looked up by its name); copying records by
  // name asks for every field of every row.
  mutable QHash<QString, TField *> FIndex;
  mutable QHash<QString, TField *> FExact;
  mutable bool FIndexed = false;
};

class TFieldDef {
public:
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  int Precision = 0;
  bool Required = false;
  int FieldNo = 0;
  QString Origin; // "RELATION.FIELD" from the driver
  // A field of the class that holds the type, named after the definition.
  std::unique_ptr<TField> CreateFieldObject() const;
};

class TFieldDefs {
public:
  int Count() const { return int(FList.size()); }
  TFieldDef &Items(int AIndex) { return FList.at(size_t(AIndex)); }
  const TFieldDef &Items(int AIndex) const { return FList.at(size_t(AIndex)); }
  TFieldDef &operator[](int AIndex) { return Items(AIndex); }
  TFieldDef &Add(const QString &AName, TFieldType ADataType, int ASize = 0, bool ARequired = false);
  TFieldDef &AddFieldDef();
  int IndexOf(const QString &AName) const; // case-blind
  TFieldDef *Find(const QString &AName);
  void Clear() { FList.clear(); }
  bool Updated = false;

private:
  std::vector<TFieldDef> FList;
};
