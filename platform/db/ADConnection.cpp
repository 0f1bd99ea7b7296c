/*
 * Manages one driver connection: builds it from the parameter lines, runs SQL and transactions on
 * it, and takes it down again. Open, Close and CheckConnected all go through SetConnected, which
 * puts the events around DoConnect and DoDisconnect. Registered queries must let go of the driver
 * connection before it is destroyed, so closing, loss and destruction each deal with them first.
 * The key and character set caches describe one database and are emptied on connecting and
 * disconnecting. TADTransaction keeps no transaction state of its own and forwards to its
 * connection.
 */
#include "platform/db/ADConnection.h"

#include "platform/db/ADQuery.h"
#include "platform/rtl/CodePage.h"

#include <algorithm>

using namespace DbDriver;

std::function<std::unique_ptr<IDbConnection>(const QString &)> TADConnection::DriverFactory;

namespace {
bool IsMSSQL(const QString &ADriver) { return ADriver.compare(QLatin1String("MSSQL"), Qt::CaseInsensitive) == 0; }

// Values for the markers: the n-th distinct name takes the n-th value (a repeated
// name takes its value again; every "?" takes a value of its own).
QVector<QVariant> PositionalValues(const QStringList &ANames, const QVariantList &AValues) {
  // For the markers :A, ? and :a with the values 10 and 20 the result is 10, 20, 10: the third
  // marker finds A again, whatever its case.
  QStringList Distinct;
  QVector<QVariant> V;
  for (const QString &N : ANames) {
    int I = -1;
    // An empty name stands for "?" and is not looked up, but it is still added to Distinct so that
    // the names after it count on correctly.
    if (!N.isEmpty())
      for (int K = 0; K < Distinct.size() && I < 0; ++K)
        if (Distinct[K].compare(N, Qt::CaseInsensitive) == 0)
          I = K;
    if (I < 0) {
      I = int(Distinct.size());
      Distinct.append(N);
    }
    // A marker without a value, or with a cleared one, gets an invalid QVariant; surplus values
    // are ignored.
    V.append(I < AValues.size() && !VarIsClear(AValues[I]) ? AValues[I] : QVariant());
  }
  return V;
}
} // namespace

QString QuoteSqlName(const QString &AName, TADRDBMSKind AKind) {
  // A name stays bare only if it is not empty, does not start with a digit and has allowed
  // characters throughout. Lower case needs quotes on Firebird, which folds bare names to upper
  // case: Adi becomes "Adi" there but stays Adi for SQLite.
  bool Plain = !AName.isEmpty() && !AName[0].isDigit();
  for (QChar C : AName) {
    bool Ok = (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) || (C >= QLatin1Char('0') && C <= QLatin1Char('9')) ||
              C == QLatin1Char('_') || C == QLatin1Char('$') ||
              (AKind != mkFirebird && AKind != mkInterbase && C >= QLatin1Char('a') && C <= QLatin1Char('z'));
    if (!Ok)
      Plain = false;
  }
  if (Plain)
    return AName;
  // A closing bracket inside the name is doubled so that it does not end the name early: a]b
  // becomes [a]]b]. The quote character below is treated the same way.
  if (AKind == mkMSSQL)
    return QLatin1Char('[') + QString(AName).replace(QLatin1String("]"), QLatin1String("]]")) + QLatin1Char(']');
  return QLatin1Char('"') + QString(AName).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

TADConnection::TADConnection(TComponent *AOwner) : TComponent(AOwner) {}

TADConnection::~TADConnection() {
  Destroying();
  // The loop runs over a copy, so a query that unregisters itself meanwhile cannot upset it. The
  // back pointer is cleared because queries may outlive the connection.
  for (TADQuery *Q : std::vector<TADQuery *>(FDataSets))
    Q->ConnectionClosing(), Q->FConnection = nullptr;
  FDataSets.clear();
  if (FTransaction)
    FTransaction->SetConnection(nullptr);
  if (FDb) {
    // An exception leaving a destructor would end the program, so a failing close is swallowed.
    try {
      FDb->Close();
    } catch (...) {
    }
  }
}

QString TADConnection::DriverName() const {
  if (!FDriverName.isEmpty())
    return FDriverName;
  return FParams.Values(QStringLiteral("DriverID"));
}

void TADConnection::SetDriverName(const QString &AValue) {
  if (AValue == FDriverName)
    return;
  // The open connection belongs to the old driver, so it is closed before the name changes.
  if (Connected())
    Close();
  FDriverName = AValue;
}

TADRDBMSKind TADConnection::RDBMSKind() const {
  QString D = DriverName().trimmed().toUpper();
  // Both spellings answer mkFirebird; mkInterbase is not given by this method.
  if (D == QLatin1String("IB") || D == QLatin1String("FB"))
    return mkFirebird;
  if (D == QLatin1String("SQLITE"))
    return mkSQLite;
  if (D == QLatin1String("MSSQL"))
    return mkMSSQL;
  return mkUnknown;
}

bool TADConnection::Connected() const { return FDb && FDb->Connected(); }

TDbConnectParams TADConnection::ConnectParams() const {
  TDbConnectParams P;
  for (int I = 0; I < FParams.Count(); ++I) {
    QString Line = FParams.Strings(I);
    // The line is split at its first "=", so a value may contain more of them: Password=a=b gives
    // a=b. Database, user, password and role keep their spaces, since these could belong to the
    // value. If a name occurs twice, the later line wins.
    int Eq = Line.indexOf(QLatin1Char('='));
    if (Eq < 0)
      continue;
    QString Name = Line.left(Eq).trimmed(), Value = Line.mid(Eq + 1);
    QString N = Name.toUpper();
    if (N == QLatin1String("DATABASE"))
      P.Database = Value;
    else if (N == QLatin1String("SERVER"))
      P.Server = Value.trimmed();
    else if (N == QLatin1String("PORT"))
      P.Port = Value.trimmed().toInt();
    else if (N == QLatin1String("USER_NAME") || N == QLatin1String("USER"))
      P.UserName = Value;
    else if (N == QLatin1String("PASSWORD"))
      P.Password = Value;
    else if (N == QLatin1String("CHARACTERSET") || N == QLatin1String("LC_CTYPE"))
      P.CharacterSet = Value.trimmed();
    else if (N == QLatin1String("ROLENAME") || N == QLatin1String("ROLE"))
      P.Role = Value;
    else if (N == QLatin1String("DRIVERID") || N == QLatin1String("POOLED") || N == QLatin1String("OSAUTHENT") ||
             N == QLatin1String("PROTOCOL") || N == QLatin1String("SQLDIALECT") || N == QLatin1String("METADEFSCHEMA"))
      continue;
    else
      P.Extra.append(Name + QLatin1Char('=') + Value);
  }
  return P;
}

void TADConnection::DoConnect() {
  QString Driver = DriverName().trimmed();
  if (Driver.isEmpty())
    throw EDatabaseError(QStringLiteral("%1: driver name is not set").arg(Name().isEmpty() ? ClassName() : Name()));
  // This is checked before the factory is asked, so a factory set by a test is not asked for MSSQL
  // either.
  if (IsMSSQL(Driver))
    throw EDatabaseError(QStringLiteral("[MSSQL] No driver for Microsoft SQL Server exists on this system; "
                                        "the MSSQL dialect cannot be connected"));
  std::unique_ptr<IDbConnection> Db = DriverFactory ? DriverFactory(Driver) : CreateDbConnection(Driver);
  // The connection is opened while still held locally; if Open throws, FDb stays empty and the
  // component remains disconnected.
  Db->Open(ConnectParams());
  // DropLostConnection leaves the caches alone, so they are emptied here before answers from an
  // earlier database can be used.
  FKeyCache.clear();
  FCharsetCache.clear();
  FDb = std::move(Db);
}

void TADConnection::DoDisconnect() {
  // The queries are told while the driver connection is still open, so they can finish with it.
  for (TADQuery *Q : std::vector<TADQuery *>(FDataSets))
    Q->ConnectionClosing();
  FKeyCache.clear();
  FCharsetCache.clear();
  if (FDb) {
    // Taking the connection out of FDb first means the component counts as disconnected even if
    // Close throws.
    std::unique_ptr<IDbConnection> Db = std::move(FDb);
    Db->Close();
  }
}

// Here FDb still exists although its engine connection may be gone, so it is released without
// Close and without events.
void TADConnection::DropLostConnection() {
  if (!FDb)
    return;
  for (TADQuery *Q : FDataSets)
    Q->DropStatements();
  FDb.reset();
}

void TADConnection::SetConnected(bool AValue) {
  // Connected() is also false for a lost connection, so a Close then lands here and only clears
  // away the leftover driver object.
  if (AValue == Connected()) {
    if (!AValue)
      DropLostConnection();
    return;
  }
  if (AValue) {
    if (BeforeConnect)
      BeforeConnect(this);
    // A lost connection is cleared away before its successor is made. If DoConnect throws,
    // AfterConnect is not called.
    DropLostConnection();
    DoConnect();
    if (AfterConnect)
      AfterConnect(this);
  } else {
    if (BeforeDisconnect)
      BeforeDisconnect(this);
    DoDisconnect();
    if (AfterDisconnect)
      AfterDisconnect(this);
  }
}

void TADConnection::CheckConnected() {
  if (!Connected())
    SetConnected(true);
}

void TADConnection::SetTransaction(TADTransaction *AValue) {
  if (AValue == FTransaction)
    return;
  FTransaction = AValue;
  // A transaction that already has a connection keeps it.
  if (FTransaction && !FTransaction->Connection())
    FTransaction->SetConnection(this);
}

void TADConnection::StartTransaction() {
  CheckConnected();
  FDb->StartTransaction();
}
// Unlike StartTransaction, this and the commit and rollback methods below do not connect; while
// disconnected they do nothing. The flag given to the driver is true for the retaining forms.
void TADConnection::Commit() {
  if (Connected())
    FDb->Commit(false);
}
void TADConnection::CommitRetaining() {
  if (Connected())
    FDb->Commit(true);
}
void TADConnection::Rollback() {
  if (Connected())
    FDb->Rollback(false);
}
void TADConnection::RollbackRetaining() {
  if (Connected())
    FDb->Rollback(true);
}
bool TADConnection::InTransaction() const { return Connected() && FDb->InTransaction(); }

void TADConnection::CommitTogether(const QList<TADConnection *> &AConnections, bool ARetaining) {
  QVector<IDbConnection *> Db;
  // A null or disconnected entry becomes nullptr instead of being left out, so the list keeps its
  // length and order.
  for (TADConnection *C : AConnections)
    Db << (C && C->Connected() ? C->FDb.get() : nullptr);
  DbDriver::CommitTogether(Db, ARetaining);
}

qint64 TADConnection::ExecSQL(const QString &ASql, const QVariantList &AParams) {
  CheckConnected();
  TSqlParseResult P = ParseSqlParams(ASql);
  std::unique_ptr<IDbStatement> S = FDb->Prepare(P.Sql);
  S->Execute(PositionalValues(P.Names, AParams));
  qint64 N = S->RowsAffected();
  S->CloseCursor();
  return N;
}

Variant TADConnection::ExecSQLScalar(const QString &ASql, const QVariantList &AParams) {
  CheckConnected();
  TSqlParseResult P = ParseSqlParams(ASql);
  std::unique_ptr<IDbStatement> S = FDb->Prepare(P.Sql);
  S->Execute(PositionalValues(P.Names, AParams));
  // Null stays the answer when the statement has no columns, gives no row or holds a null in the
  // first column.
  Variant R = Null();
  if (!S->Columns().isEmpty() && S->Fetch()) {
    if (!S->IsNull(0))
      R = S->Value(0);
    S->CloseCursor();
  }
  return R;
}

QString TADConnection::ServerVersion() {
  CheckConnected();
  return FDb->ServerVersion();
}

QStringList TADConnection::PrimaryKeyFields(const QString &ATable) {
  // A cached answer needs no connection. A table without a key is cached as well, so a key added
  // later is seen only after reconnecting.
  for (const auto &E : FKeyCache)
    if (E.first.compare(ATable, Qt::CaseInsensitive) == 0)
      return E.second;
  CheckConnected();
  QStringList Keys = FDb->PrimaryKeyFields(ATable);
  FKeyCache.emplace_back(ATable, Keys);
  return Keys;
}

QString TADConnection::ColumnText(const QString &ATable, const QString &AColumn, const QString &AText) {
  // Plain ASCII fits every set.
  if (RDBMSKind() != mkFirebird || std::all_of(AText.begin(), AText.end(), [](QChar C) { return C.unicode() < 0x80; }))
    return AText;
  const QString Key = ATable.toUpper() + QLatin1Char('.') + AColumn.toUpper();
  auto It = FCharsetCache.constFind(Key);
  if (It == FCharsetCache.constEnd()) {
    // Firebird stores unquoted names in upper case, hence the upper-cased parameters.
    const Variant V = ExecSQLScalar(
        QStringLiteral("SELECT CS.RDB$CHARACTER_SET_NAME FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                       "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE JOIN RDB$CHARACTER_SETS CS ON "
                       "CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID WHERE RF.RDB$RELATION_NAME = ? AND "
                       "RF.RDB$FIELD_NAME = ?"),
        {ATable.toUpper(), AColumn.toUpper()});
    // Names in Firebird's system tables are padded with blanks, so the result is trimmed. A column
    // that was not found is remembered as an empty set, which saves asking the schema again.
    It = FCharsetCache.insert(Key, VarIsNull(V) ? QString() : VarToStr(V).trimmed());
  }
  return FitToCharacterSet(AText, It.value());
}

void TADConnection::RegisterDataSet(TADQuery *AQuery) {
  // A query is listed once, so closing does not notify it twice.
  if (std::find(FDataSets.begin(), FDataSets.end(), AQuery) == FDataSets.end())
    FDataSets.push_back(AQuery);
}

void TADConnection::UnregisterDataSet(TADQuery *AQuery) {
  FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), AQuery), FDataSets.end());
}

// TADTransaction ----------------------------------------------------------------------

TADTransaction::~TADTransaction() { Destroying(); }

// Sets this side only; TADConnection::SetTransaction is the call that links both.
void TADTransaction::SetConnection(TADConnection *AValue) { FConnection = AValue; }

// The forwarding methods below raise an error without a connection, whereas Active simply answers
// false.
TADConnection *TADTransaction::CheckConnection() const {
  if (!FConnection)
    throw EDatabaseError(QStringLiteral("%1: connection is not set").arg(Name().isEmpty() ? ClassName() : Name()));
  return FConnection;
}

bool TADTransaction::Active() const { return FConnection && FConnection->InTransaction(); }
void TADTransaction::StartTransaction() { CheckConnection()->StartTransaction(); }
void TADTransaction::Commit() { CheckConnection()->Commit(); }
void TADTransaction::CommitRetaining() { CheckConnection()->CommitRetaining(); }
void TADTransaction::Rollback() { CheckConnection()->Rollback(); }
void TADTransaction::RollbackRetaining() { CheckConnection()->RollbackRetaining(); }
