#pragma once
// Statement parameters (TParams/TParam) and the parser that finds ":NAME" markers in
// SQL text and turns them into the positional "?" markers of the drivers.
#include "platform/db/FieldTypes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TObject.h"
#include "platform/rtl/Variants.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class TField;
class TParams;

class TParam : public TObject {
public:
  TParam() = default;
  TParam(const QString &AName, TParamType AParamType = ptInput) : Name(AName), ParamType(AParamType) {}
  QString ClassName() const override { return QStringLiteral("TParam"); }

  QString Name;
  TParamType ParamType = ptInput;
  int Size = 0;
  int Precision = 0;
  int NumericScale = 0;
  // Set by an assignment when still ftUnknown; setting it keeps the value.
  TFieldType DataType = ftUnknown;

  Variant Value() const { return FValue; }
  // Takes the value; the data type follows the value while it is ftUnknown.
  void SetValue(const Variant &AValue);
  bool IsNull() const { return VarIsClear(FValue); }
  void Clear() { FValue = Null(); }
  bool Bound = false;

  QString AsString() const;
  void SetAsString(const QString &AValue) { SetTyped(ftString, AValue); }
  QString AsWideString() const { return AsString(); }
  void SetAsWideString(const QString &AValue) { SetTyped(ftWideString, AValue); }
  int AsInteger() const;
  void SetAsInteger(int AValue) { SetTyped(ftInteger, AValue); }
  int AsSmallInt() const { return AsInteger(); }
  void SetAsSmallInt(int AValue) { SetTyped(ftSmallint, AValue); }
  qint64 AsLargeInt() const;
  void SetAsLargeInt(qint64 AValue) { SetTyped(ftLargeint, qlonglong(AValue)); }
  double AsFloat() const;
  void SetAsFloat(double AValue) { SetTyped(ftFloat, AValue); }
  double AsCurrency() const { return AsFloat(); }
  void SetAsCurrency(double AValue) { SetTyped(ftCurrency, AValue); }
  double AsBCD() const { return AsFloat(); }
  void SetAsBCD(double AValue) { SetTyped(ftBCD, AValue); }
  bool AsBoolean() const;
  void SetAsBoolean(bool AValue) { SetTyped(ftBoolean, AValue); }
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime AValue) { SetTyped(ftDateTime, DateTimeToQDateTime(AValue)); }
  void SetAsDate(TDateTime AValue) { SetTyped(ftDate, DateTimeToQDate(AValue)); }
  void SetAsTime(TDateTime AValue) { SetTyped(ftTime, DateTimeToQTime(AValue)); }
  void SetAsSQLTimeStamp(TDateTime AValue) { SetTyped(ftTimeStamp, DateTimeToQDateTime(AValue)); }
  QByteArray AsBlob() const;
  void SetAsBlob(const QByteArray &AValue) { SetTyped(ftBlob, AValue); }
  QString AsMemo() const { return AsString(); }
  void SetAsMemo(const QString &AValue) { SetTyped(ftMemo, AValue); }
  void SetAsWideMemo(const QString &AValue) { SetTyped(ftWideMemo, AValue); }

  // Copies name, types and value.
  void Assign(const TParam &ASource);
  // Takes the value and type of a field.
  void AssignField(const TField *AField);
  void AssignFieldValue(const TField *AField, const Variant &AValue);

  // The value as the driver gets it: converted to DataType; a value that the type
  // cannot hold raises EDatabaseError naming the parameter (no silent truncation).
  Variant BindValue() const;

private:
  void SetTyped(TFieldType AType, const Variant &AValue);
  Variant FValue;
};

class TParams : public TObject {
public:
  TParams() = default;
  QString ClassName() const override { return QStringLiteral("TParams"); }

  int Count() const { return int(FList.size()); }
  TParam *Items(int AIndex) const;
  TParam *operator[](int AIndex) const { return Items(AIndex); }
  // Case-blind; raises EDatabaseError "Parameter 'X' not found".
  TParam *ParamByName(const QString &AName) const;
  TParam *FindParam(const QString &AName) const;
  TParam *CreateParam(TFieldType ADataType, const QString &AName, TParamType AParamType = ptInput);
  TParam *Add() { return CreateParam(ftUnknown, QString()); }
  void Clear() { FList.clear(); }
  void Delete(int AIndex);
  int IndexOf(const QString &AName) const;
  // Copies every parameter.
  void Assign(const TParams &ASource);
  // Takes the values of the parameters of the same name from another list.
  void AssignValues(const TParams &ASource);
  // Values by names "A;B" (a list for several).
  Variant ParamValues(const QString &ANames) const;
  void SetParamValues(const QString &ANames, const Variant &AValue);
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }
  // Makes the list hold one parameter per distinct name in that order (unnamed ones
  // each); parameters that exist under a name stay the same objects with their values.
  void Rebuild(const QStringList &ANames);

private:
  std::vector<std::unique_ptr<TParam>> FList;
};

// The result of parsing SQL text for parameters.
struct TSqlParseResult {
  QString Sql;          // the text with every marker replaced by "?"
  QStringList Names;    // one name per "?" in order (repeated names repeat); "" for a bare "?"
};

// Finds ":NAME" markers (also :"Quoted Name") outside quoted text ('...', "...") and
// comments (-- to the end of the line, /* ... */). "::" stands for one ":" in the
// result; a bare "?" stays a positional parameter. In EXECUTE BLOCK only markers
// before the block's AS are parameters (the body's ":VAR" are its own variables);
// CREATE/ALTER/RECREATE of procedures, triggers and functions have none.
TSqlParseResult ParseSqlParams(const QString &ASql);

// Rebuilds AParams from the markers of the SQL text; parameters that already existed
// under the same name are kept (the same objects, with their values and types).
void CreateParamsFromSql(TParams &AParams, const QString &ASql);
