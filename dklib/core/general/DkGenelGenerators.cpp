// Record codes and generators of the general component. Every record key is the next
// value of a named generator, taken in its own statement before the record is saved:
// on Firebird a generator reached through SP_GEN_ID (the translation rewrites GEN_ID
// calls), on MS SQL Server the table GEN_IDT or, from SQL Server 2012 on, a sequence.
//
// Keys are BIGINT columns, so codes are 64-bit values all the way; -1 means failure.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/Fields.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

using namespace DkGenel;

namespace {

// A value from the database as a code; -1 when it is none.
qint64 CodeOf(const Variant &AValue) {
  // A cleared value is caught before the conversion, so that it cannot pass for the code 0; a real
  // 0 from the database is a valid answer.
  if (VarIsClear(AValue))
    return -1;
  bool Ok = false;
  const qint64 R = AValue.toLongLong(&Ok);
  return Ok ? R : -1;
}

// The server is MS SQL Server 2012 or later (engine major version 11 and above).
bool IsMSSQL2012OrLater(TADConnection *AConnection) {
  auto *Dk = dynamic_cast<TDkAdConnection *>(AConnection);
  if (!Dk)
    return false;
  bool Ok = false;
  // Only the part before the first "." counts: "11.0.3000" gives 11 and true, "10.50.1600" gives
  // 10 and false. A version that does not start with a number gives false, so that server is
  // handled the older way, through GEN_IDT.
  const int Major = Dk->DBEngineVersion().section(QLatin1Char('.'), 0, 0).toInt(&Ok);
  return Ok && Major >= 11;
}

// The new value of a generator must be an integer: it is written into the statement.
QString CheckedGeneratorValue(const QString &AValue) {
  qint64 V = 0;
  // The statement gets the number that was read, written out again, and not the caller's text: "
  // 42 " goes in as "42".
  if (!TryStrToInt64(AValue.trimmed(), V))
    ConvertError(TConvertKind::Integer, AValue);
  return QString::number(V);
}

} // namespace

// Anything but SQL Server takes the Firebird path. Step reserves a block and the answer is its
// last code: with the generator at 100, Step 5 gives 105 and the caller owns 101 to 105. Errors of
// the database end as -1 in the methods called here, so a caller must test for a negative code
// before using it as a key.
qint64 TDkGenelCmp::NewKodu(TADConnection *Connection, const QString &GeneratorName, int Step) {
  if (DatabaseType == dbtSQLServer)
    return NewKoduMSSQL(Connection, Step, GeneratorName);
  return NewKoduFB(Connection, Step, GeneratorName);
}

qint64 TDkGenelCmp::NewKoduFB(TADConnection *Connection, int Step, const QString &GenName) {
  try {
    return CodeOf(SQLCalistir1(Connection,
                               QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(GenName).arg(Step),
                               -1, false));
  } catch (const std::exception &) {
    return -1;
  }
}

qint64 TDkGenelCmp::NewKoduMSSQL(TADConnection *Connection, int Step, const QString &GenName) {
  try {
    // The procedure returns the value through an OUTPUT parameter, which is no result set; the
    // closing SELECT makes it the single value that SQLCalistir1 can read.
    return CodeOf(SQLCalistir1(Connection,
                               QStringLiteral("DECLARE @GEN_VALUE2 BIGINT EXECUTE SP_GEN_ID @GEN_NAME=%1,"
                                              "@INCREMENT=%2,@GEN_VALUE=@GEN_VALUE2 OUTPUT SELECT @GEN_VALUE2")
                                   .arg(QuotedStr(GenName))
                                   .arg(Step),
                               -1, false));
  } catch (const std::exception &) {
    return -1;
  }
}

qint64 TDkZenvaraGenelCmp::NewKoduMSSQL(TADConnection *Connection, int Step, const QString &GenName) {
  try {
    // The connection is opened first because the choice below depends on the engine version it
    // reports.
    if (!Connection->Connected())
      Connection->Open();
    if (!IsMSSQL2012OrLater(Connection) || ZenvaraVersion == ZenVrs7)
      return TDkGenelCmp::NewKoduMSSQL(Connection, Step, GenName);
    // The sequence advanced Step times; the last value is the code.
    return CodeOf(SQLCalistir1(
        Connection,
        QStringLiteral("DECLARE @GEN_VALUE2 BIGINT EXECUTE SP_GEN_ID @GEN_NAME=%1, @INCREMENT=0, "
                       "@GEN_VALUE=@GEN_VALUE2 OUTPUT; DECLARE @LOOP INTEGER; SET @LOOP = 0; "
                       "WHILE (@LOOP < %2) BEGIN SELECT @GEN_VALUE2 = NEXT VALUE FOR %3; "
                       "SET @LOOP = @LOOP + 1 END SELECT @GEN_VALUE2")
            .arg(QuotedStr(GenName))
            .arg(Step)
            .arg(GenName),
        -1, false));
  } catch (const std::exception &) {
    return -1;
  }
}

qint64 TDkGenelCmp::NewKoduFBIB(TIBDatabase *DataBase, TIBTransaction *Transaction, int Step,
                                const QString &GenName) {
  try {
    if (!DataBase->Connected())
      DataBase->Open();
    // Only a transaction started here is committed here. One that was already active belongs to
    // the caller and stays open, since a commit would also save the caller's unfinished work.
    const bool Started = !Transaction->Active();
    if (Started)
      Transaction->StartTransaction();
    TIBSQL IBSQL(nullptr);
    IBSQL.SetDatabase(DataBase);
    IBSQL.SetTransaction(Transaction);
    IBSQL.SQL()->SetText(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(GenName).arg(Step));
    IBSQL.ExecQuery();
    // The value is read before Close, while the row is still there; no row or a null gives -1.
    const qint64 R = IBSQL.Eof() || IBSQL.Fields(0).IsNull() ? -1 : IBSQL.Fields(0).AsInt64();
    IBSQL.Close();
    if (Started)
      Transaction->Commit();
    return R;
  } catch (const std::exception &) {
    return -1;
  }
}

// A field that already holds a key keeps it, so calling this again for the same record uses up no
// further code.
void TDkGenelCmp::NewKoduField(TADConnection *Connection, TField *Field, const QString &GeneratorName) {
  if (Field->IsNull())
    Field->SetAsLargeInt(NewKodu(Connection, GeneratorName, 1));
}

void TDkGenelCmp::NewKoduFieldIB(TIBTransaction *Transaction, TField *Field, const QString &GeneratorName) {
  if (Field->IsNull())
    Field->SetAsLargeInt(NewKoduFBIB(Transaction->DefaultDatabase(), Transaction, 1, GeneratorName));
}

// Reads the current value without using one up: the procedure is called with an increment of 0. On
// SQL Server the value is then read from where it is kept, sys.sequences or GEN_IDT.
qint64 TDkGenelCmp::GeneratorGetValue(TADConnection *aConnection, const QString &aGenName) {
  if (DatabaseType == dbtFirebird)
    return CodeOf(SQLCalistir1(
        aConnection, QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID(%1, 0)").arg(QuotedStr(aGenName)), 0, true));
  // Makes sure the generator exists.
  SQLCalistir1(aConnection,
               QStringLiteral("DECLARE @GEN_VALUE2 BIGINT; EXEC SP_GEN_ID %1, 0, @GEN_VALUE = @GEN_VALUE2 OUTPUT")
                   .arg(QuotedStr(aGenName)),
               0, true);
  if (IsMSSQL2012OrLater(aConnection))
    return CodeOf(SQLCalistir1(
        aConnection,
        QStringLiteral("SELECT CAST(CURRENT_VALUE AS BIGINT) FROM sys.sequences WHERE NAME=%1").arg(QuotedStr(aGenName)),
        0, true));
  return CodeOf(SQLCalistir1(
      aConnection, QStringLiteral("SELECT GEN_VALUE FROM GEN_IDT WHERE GEN_NAME=%1").arg(QuotedStr(aGenName)), 0,
      true));
}

// The value is checked before the first statement runs, so a bad one changes nothing. Errors of
// the database are not caught here, unlike in the NewKodu methods.
void TDkGenelCmp::GeneratorSetValue(TADConnection *aConnection, const QString &aGenName, const QString &aNewValue) {
  const QString Value = CheckedGeneratorValue(aNewValue);
  if (DatabaseType == dbtFirebird) {
    // Makes sure the generator exists.
    SQLCalistir1(aConnection, QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID(%1)").arg(QuotedStr(aGenName)), 0, true);
    SQLCalistir1(aConnection, QStringLiteral("SET GENERATOR %1 TO %2").arg(aGenName, Value), 0, true);
    return;
  }
  SQLCalistir1(aConnection,
               QStringLiteral("DECLARE @GEN_VALUE2 BIGINT; EXEC SP_GEN_ID %1, 0, @GEN_VALUE = @GEN_VALUE2 OUTPUT")
                   .arg(QuotedStr(aGenName)),
               0, true);
  // RESTART WITH makes the given value the next one to be drawn, so one draw follows to use it up.
  // After setting 100 with an increment of 1, the next code is 101, as it is after SET GENERATOR
  // on Firebird.
  if (IsMSSQL2012OrLater(aConnection))
    SQLCalistir1(aConnection,
                 QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2; SELECT NEXT VALUE FOR %1").arg(aGenName, Value), 0,
                 true);
  else
    SQLCalistir1(aConnection,
                 QStringLiteral("UPDATE GEN_IDT SET GEN_VALUE=%1 WHERE GEN_NAME=%2").arg(Value, QuotedStr(aGenName)), 0,
                 true);
}

// Only builds the statement and leaves running it to the caller. An empty string means there is no
// GEN_IDT row to correct: the server is not SQL Server, or it keeps sequences.
QString TDkGenelCmp::GeneratorSetValueStr(TADConnection *aConnection, const QString &aTable, const QString &aBlKodu,
                                          const QString &aGenName) {
  if (DatabaseType != dbtSQLServer || IsMSSQL2012OrLater(aConnection))
    return QString();
  return QStringLiteral("UPDATE GEN_IDT SET GEN_VALUE=(SELECT MAX(COALESCE(%1,0)) FROM %2) WHERE GEN_NAME=%3")
      .arg(aBlKodu, aTable, QuotedStr(aGenName));
}

QString TDkGenelCmp::NumaraUret(Extended Numara, int BasSay) {
  QString S = QString::number(double(Numara), 'g', 15);
  // Fills up with zeros on the left and never shortens: 42 with BasSay 6 becomes "000042", while
  // 1234567 stays as it is.
  if (BasSay > 0 && S.size() < BasSay)
    S = QString(BasSay - S.size(), QLatin1Char('0')) + S;
  return S;
}

QString TDkGenelCmp::GenerateRandomString() {
  // The time down to the millisecond is joined with a number from 0 to 4999; hashing gives a fixed
  // length of 32 characters, 0-9 and A-F.
  const QString Source = QDateTime::currentDateTime().toString(QStringLiteral("hhmmyyyyhhmmsszzz")) +
                         QString::number(QRandomGenerator::global()->bounded(5000));
  return QString::fromLatin1(QCryptographicHash::hash(Source.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}
