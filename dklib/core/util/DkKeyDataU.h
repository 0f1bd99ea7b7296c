#pragma once
// Typed settings in the database table KEYDATA, grouped under a prefix chosen by each
// user of the store. One row per prefix and key; the value sits in the column of the
// type last written. The table, its index and its generator are made on demand.
// Reads and writes never raise: a failing read gives the default.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Component.h"

#include <memory>

class TADConnection;
class TDkGenelCmp;
class TDkKeyData;
namespace DkGenel {
enum class TFieldClass;
}

// One key of a store.
class TKeyDataVal {
public:
  TKeyDataVal(TDkKeyData *AKeyData, const QString &AKey, const Variant &ADefaultValue);

  TDkKeyData *FDkKeyData;
  Variant DefaultValue;
  QString Key;

  int AsInteger() const;
  void SetAsInteger(int AValue);
  qint64 AsLargeInt() const;
  void SetAsLargeInt(qint64 AValue);
  QString AsString() const;
  void SetAsString(const QString &AValue);
  double AsFloat() const;
  void SetAsFloat(double AValue);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime AValue);

private:
  Variant Read(const QString &AColumn) const;
};

class TDkKeyData : public TComponent {
public:
  TDkKeyData(TComponent *AOwner, TDkGenelCmp *ADkGenelCmp, TADConnection *AConnection, const QString &APrefix);
  ~TDkKeyData() override;
  QString ClassName() const override { return QStringLiteral("TDkKeyData"); }

  // Creates KEYDATA, its index KEYDATA_IDX1 and the generator KEYDATA_GEN (set to 1)
  // when the table is missing; nothing when the connection is not open.
  static void CreateTable(TDkGenelCmp *ADkGenel, TADConnection *AConnection);
  // A new value object for that key with that default.
  std::unique_ptr<TKeyDataVal> Data(const QString &AKey, const Variant &ADefaultValue);

  // The value column of the row of AKey (Null when there is none or it cannot be read).
  Variant ReadValue(const QString &AKey, const QString &AColumn) const;
  // Replaces the row of AKey by one holding AValue in AColumn. A write that fails (no new
  // key from the generator, or the insertion fails) leaves the old row as it was.
  void WriteValue(const QString &AKey, DkGenel::TFieldClass AClass, const QString &AColumn, const Variant &AValue);

  TDkGenelCmp *FDkGenelCmp;
  TADConnection *FConnection;
  QString FPrefix;

private:
  QString KeyCondition(const QString &AKey) const;
};
