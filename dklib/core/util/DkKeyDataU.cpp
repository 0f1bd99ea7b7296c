/*
 * Keeps single settings as rows of one table and reads them back through small typed value
 * objects. The constructor makes the table, Data hands out an object holding a key and its
 * default, and that object's getters and setters go through ReadValue and WriteValue with the
 * column that fits their type. Both build their row filter with KeyCondition, so they address the
 * same row. Database errors end inside the store, while EAbort is passed on to the caller. A value
 * object keeps a plain pointer to its store, which therefore has to outlive it.
 */
#include "dklib/core/util/DkKeyDataU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/SQLHelperU.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>

using namespace DkGenel;

namespace {

const QString CTable = QStringLiteral("KEYDATA");
const QString CGenerator = QStringLiteral("KEYDATA_GEN");

// The database's table list holds KEYDATA (on Firebird the user's own objects only).
bool TableExists(TDkGenelCmp *ADkGenel, TADConnection *AConnection) {
  // The two kinds of database list their tables in different catalogues. Firebird pads its system
  // names with blanks, so the name is trimmed before it is compared.
  QString Sql;
  if (ADkGenel->DatabaseType == dbtSQLServer)
    Sql = QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE UPPER(TABLE_NAME)='KEYDATA'");
  else
    Sql = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 "
                         "AND UPPER(TRIM(RDB$RELATION_NAME))='KEYDATA'");
  return ADkGenel->SQLCalistir1(AConnection, Sql, 0).toInt() > 0;
}

} // namespace

// --- TKeyDataVal

TKeyDataVal::TKeyDataVal(TDkKeyData *AKeyData, const QString &AKey, const Variant &ADefaultValue)
    : FDkKeyData(AKeyData), DefaultValue(ADefaultValue), Key(AKey) {}

// The default replaces the raw value before any type conversion, so it passes through the same
// conversion as a stored value. The 0 in the numeric getters is only the fallback of that
// conversion, not DefaultValue.
Variant TKeyDataVal::Read(const QString &AColumn) const {
  const Variant V = FDkKeyData->ReadValue(Key, AColumn);
  return VarIsClear(V) ? DefaultValue : V;
}

int TKeyDataVal::AsInteger() const { return TDkGenelCmp::VarToInteger(Read(QStringLiteral("VALUE_INTEGER")), 0); }

void TKeyDataVal::SetAsInteger(int AValue) {
  FDkKeyData->WriteValue(Key, TFieldClass::TIntegerField, QStringLiteral("VALUE_INTEGER"), AValue);
}

qint64 TKeyDataVal::AsLargeInt() const { return TDkGenelCmp::VarToLargeint(Read(QStringLiteral("VALUE_INT64")), 0); }

void TKeyDataVal::SetAsLargeInt(qint64 AValue) {
  FDkKeyData->WriteValue(Key, TFieldClass::TLargeIntField, QStringLiteral("VALUE_INT64"), qlonglong(AValue));
}

QString TKeyDataVal::AsString() const { return VarToStr(Read(QStringLiteral("VALUE_STRING"))); }

void TKeyDataVal::SetAsString(const QString &AValue) {
  FDkKeyData->WriteValue(Key, TFieldClass::TStringField, QStringLiteral("VALUE_STRING"), AValue);
}

double TKeyDataVal::AsFloat() const { return TDkGenelCmp::VarToFloat(Read(QStringLiteral("VALUE_EXTENDED")), 0); }

void TKeyDataVal::SetAsFloat(double AValue) {
  FDkKeyData->WriteValue(Key, TFieldClass::TFloatField, QStringLiteral("VALUE_EXTENDED"), AValue);
}

// A date may arrive as a date with time, as a bare date or as a number. The last branch also
// serves a DefaultValue that was given as a number.
TDateTime TKeyDataVal::AsDateTime() const {
  const Variant V = Read(QStringLiteral("VALUE_DATETIME"));
  if (V.metaType().id() == QMetaType::QDateTime)
    return QDateTimeToDateTime(V.toDateTime());
  if (V.metaType().id() == QMetaType::QDate)
    return QDateToDateTime(V.toDate());
  return TDkGenelCmp::VarToFloat(V, 0);
}

void TKeyDataVal::SetAsDateTime(TDateTime AValue) {
  FDkKeyData->WriteValue(Key, TFieldClass::TDateTimeField, QStringLiteral("VALUE_DATETIME"), AValue);
}

// --- TDkKeyData

TDkKeyData::TDkKeyData(TComponent *AOwner, TDkGenelCmp *ADkGenelCmp, TADConnection *AConnection,
                       const QString &APrefix)
    : TComponent(AOwner), FDkGenelCmp(ADkGenelCmp), FConnection(AConnection), FPrefix(APrefix) {
  // The other methods do not try again, so a store built on a closed connection needs a call of
  // CreateTable once it is open.
  CreateTable(ADkGenelCmp, AConnection);
}

TDkKeyData::~TDkKeyData() = default;

void TDkKeyData::CreateTable(TDkGenelCmp *ADkGenel, TADConnection *AConnection) {
  if (!ADkGenel || !AConnection || !AConnection->Connected())
    return;
  if (TableExists(ADkGenel, AConnection))
    return;
  // The table and its index in one transaction: a start cut short leaves both or neither
  // (a table found without its index would never get it).
  TStringList Komutlar;
  Komutlar.Add(ADkGenel->UpdateSQLReplaceStr(QStringLiteral(
      "CREATE TABLE KEYDATA ( BLKODU BIGINT NOT NULL PRIMARY KEY, PREFIX VARCHAR(100), "
      "KEY_VAL VARCHAR(100), VALUE_STRING VARCHAR(500) COLLATE PXW_TURK_CI_AI, "
      "VALUE_INT64 BIGINT, VALUE_INTEGER INTEGER, VALUE_DATETIME TIMESTAMP, "
      "VALUE_EXTENDED DOUBLE PRECISION)")));
  Komutlar.Add(QStringLiteral("CREATE INDEX KEYDATA_IDX1 ON KEYDATA (PREFIX,KEY_VAL)"));
  try {
    ADkGenel->SQLCalistirScr(AConnection, {&Komutlar}, true, QStringLiteral(";"), false);
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    // Silent, as the store's other statements: nothing of it stays.
    try {
      ADkGenel->TrsRollBack(AConnection);
    } catch (const std::exception &) {
    }
    // Without the table there are no rows to number, so the generator is left alone.
    return;
  }
  try {
    // Reached only when the table has just been made. For an existing table the counter must not
    // be set back, or new rows would get BLKODU values already in use and break the primary key.
    ADkGenel->GeneratorSetValue(AConnection, CGenerator, QStringLiteral("1"));
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    // silent, as the other statements
  }
}

std::unique_ptr<TKeyDataVal> TDkKeyData::Data(const QString &AKey, const Variant &ADefaultValue) {
  return std::make_unique<TKeyDataVal>(this, AKey, ADefaultValue);
}

QString TDkKeyData::KeyCondition(const QString &AKey) const {
  // COALESCE makes NULL and empty text count as the same prefix or key. Both texts go into one arg
  // call, which replaces in a single pass, so a "%2" inside the prefix stays as it is.
  return QStringLiteral("COALESCE(PREFIX,'')=%1 AND COALESCE(KEY_VAL,'')=%2").arg(QuotedStr(FPrefix), QuotedStr(AKey));
}

Variant TDkKeyData::ReadValue(const QString &AKey, const QString &AColumn) const {
  if (!FDkGenelCmp || !FConnection)
    return Variant();
  try {
    // AColumn enters the statement unquoted and has to be a column name of KEYDATA, as the getters
    // pass it.
    return FDkGenelCmp->SQLCalistir1(
        FConnection, QStringLiteral("SELECT %1 FROM KEYDATA WHERE %2").arg(AColumn, KeyCondition(AKey)), Variant());
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    return Variant();
  }
}

void TDkKeyData::WriteValue(const QString &AKey, TFieldClass AClass, const QString &AColumn, const Variant &AValue) {
  if (!FDkGenelCmp || !FConnection)
    return;
  try {
    // The new row's key first: without one the old row stays as it is.
    const qint64 Code = FDkGenelCmp->NewKodu(FConnection, CGenerator, 1);
    if (Code < 0)
      return;
    TSQLHelper Helper;
    Helper.SetDkGenel(FDkGenelCmp);
    Helper.Add(TFieldClass::TLargeIntField, QStringLiteral("BLKODU"), qlonglong(Code));
    Helper.Add(TFieldClass::TStringField, QStringLiteral("PREFIX"), FPrefix, true);
    Helper.Add(TFieldClass::TStringField, QStringLiteral("KEY_VAL"), AKey, true);
    // Only this one value column is filled. After SetAsString and then SetAsInteger(5) on one key,
    // the row holds 5 in VALUE_INTEGER and the earlier text is gone.
    Helper.Add(AClass, AColumn, AValue, true);

    // The old row goes and the new one comes in one transaction: when the insertion
    // fails the old row is back.
    TDkAdQuery Query(nullptr);
    Query.SetConnection(FConnection);
    // The query has to work in the connection's own transaction, or the rollback below would not
    // cover its two statements.
    Query.SetTransaction(FConnection->Transaction());
    FDkGenelCmp->TrsStart(FConnection);
    try {
      // Removes every row that matches, so duplicates of a key shrink to the one row inserted
      // next.
      Query.SQL()->SetText(QStringLiteral("DELETE FROM KEYDATA WHERE ") + KeyCondition(AKey));
      Query.ExecSQL();
      Query.SQL()->SetText(Helper.GetInsertSQL(CTable));
      Query.ExecSQL();
      FDkGenelCmp->TrsCommit(FConnection);
    } catch (...) {
      // An error of the rollback itself is dropped here so that the rethrow below passes on the
      // one that stopped the write. The outer handlers then decide whether it leaves the method.
      try {
        FDkGenelCmp->TrsRollBack(FConnection);
      } catch (const std::exception &) {
      }
      throw;
    }
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    // a failed write leaves the table as it was
  }
}
