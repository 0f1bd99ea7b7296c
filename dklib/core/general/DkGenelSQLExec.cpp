// SQL execution and transactions of the general component: creating queries, running
// single statements and scripts, opening queries with positional parameters, counting
// the rows of list queries, and the saving unit of work of the record cards.
//
// The transaction model of the program: every connection has one transaction
// component, started whenever it is inactive; a commit is a commit retaining on
// Firebird and a plain commit on MS SQL Server; a rollback is a rollback retaining.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "dklib/core/data/DkSQLLogU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "platform/db/ADScript.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBScript.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"

#include <QFile>

using namespace DkGenel;

namespace {

// Shows the program's wait cursor while it lives (when asked to).
class TWaitCursor {
public:
  // Whether to show is settled once, here. A program without a Screen never touches the cursor.
  explicit TWaitCursor(bool AShow) : FShow(AShow && Screen) {
    if (FShow)
      Screen->SetCursor(crDkWait);
  }
  ~TWaitCursor() { Reset(); }
  // Can be called early, before an error goes on to the caller, and the destructor then does
  // nothing more. It sets crDefault and not the cursor found before, so an inner instance would
  // end the wait display of an outer one. That is why nested calls in this unit pass false for
  // showing.
  void Reset() {
    if (FShow && Screen)
      Screen->SetCursor(crDefault);
    FShow = false;
  }
  // A copy would reset the cursor a second time, while the original is still waiting.
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;

private:
  // True from the moment the cursor was set until Reset has put it back.
  bool FShow;
};

// Starts the connection's transaction when it is not active.
void StartTrs(TADConnection *AConnection) {
  // A connection may have a transaction component or rely on its own built-in transaction, and
  // both ways are served. An active transaction is kept, so the new work joins what is already
  // pending in it.
  if (TADTransaction *Trs = AConnection->Transaction()) {
    if (!Trs->Active())
      Trs->StartTransaction();
  } else if (!AConnection->InTransaction())
    AConnection->StartTransaction();
}

bool TrsActive(TADConnection *AConnection) {
  // Asked first, so that commit and rollback become no-ops on a lost or never opened connection.
  if (!AConnection->Connected())
    return false;
  if (TADTransaction *Trs = AConnection->Transaction())
    return Trs->Active();
  return AConnection->InTransaction();
}

// The engine version of a connection for the translation (empty for others).
TDkEngineVersionFunc EngineVersionOf(TADConnection *AConnection) {
  // The version is read only when the translation asks for it. The function keeps the bare
  // pointer, so it must not outlive the connection.
  if (auto *Dk = dynamic_cast<TDkAdConnection *>(AConnection))
    return [Dk] { return Dk->DBEngineVersion(); };
  return {};
}

// The text limits its rows (" FIRST ", " TOP " or "ROWS " in any case).
bool HasRowLimit(const QString &ASql) { return TDkGenelCmp::IsSQLFirst(ASql.toUpper()); }

QString TrimmedUpper(const QString &S) { return S.trimmed().toUpper(); }

// The statement lines of the scripts, each followed by the terminator; the lists are
// emptied.
QStringList TakeScriptLines(const TDkScriptList &AScripts, const QString &ATerminator) {
  QStringList R;
  for (TStrings *List : AScripts) {
    if (!List)
      continue;
    for (int I = 0; I < List->Count(); ++I)
      R << List->Strings(I) + ATerminator;
    List->Clear();
  }
  return R;
}

// Looks for a list, not for lines: a list that exists but is empty still counts as a script.
bool HasScript(const TDkScriptList &AScripts) {
  for (TStrings *List : AScripts)
    if (List)
      return true;
  return false;
}

// The script text beside the program while the SQL log is switched on (secrets masked).
void WriteScriptLog(const QString &AText) {
  if (!DkSQLLog::SqlLogActive())
    return;
  // Truncated at each call, so the file holds the last script only. If it cannot be opened, the
  // script runs without a log.
  QFile F(FindFileIgnoringCase(ProgramFolder(), QStringLiteral("sqlquery2.txt")));
  if (F.open(QIODevice::WriteOnly | QIODevice::Truncate))
    F.write(DkSQLLog::MaskSecretLiterals(AText).toUtf8());
}

// The last error text of a dataset whose cached updates failed.
QString DataSetError(TDataSet *ADataSet) {
  // The query's own error text goes first; if it is empty, the text of the failed apply is used.
  if (auto *Dk = dynamic_cast<TDkAdQuery *>(ADataSet))
    if (!Dk->GetLastError().isEmpty())
      return Dk->GetLastError();
  if (auto *Ad = dynamic_cast<TADDataSet *>(ADataSet))
    return Ad->LastApplyError();
  return QString();
}

// Sets the query's parameters by position to the values.
void SetPositionalParams(TADQuery *AQuery, const QVariantList &AParams, bool AUnicode, bool AIBX) {
  // The shorter side sets the end: surplus values are ignored, and surplus parameters keep what
  // they had.
  for (int I = 0; I < AParams.size() && I < AQuery->Params().Count(); ++I) {
    TParam *P = AQuery->Params().Items(I);
    const QVariant &V = AParams.at(I);
    if (AIBX) {
      // A short-integer value goes in as a floating-point value.
      if (V.typeId() == QMetaType::Short || V.typeId() == QMetaType::SChar)
        P->SetAsFloat(V.toDouble());
      else
        P->SetValue(V);
      continue;
    }
    // Clears the type left from an earlier value, so that the test below sees the type that
    // belongs to the new one.
    P->DataType = ftUnknown;
    P->SetValue(V);
    // On a Unicode database a string is set once more as a wide string.
    if (AUnicode && P->DataType == ftString)
      P->SetAsWideString(VarToStr(V));
  }
}

// Puts a card's dataset back into edit mode so that the user can correct and save again.
void EditAgain(TDataSet *ADataSet) {
  try {
    if (ADataSet->State() == dsBrowse && !ADataSet->IsEmpty())
      ADataSet->Edit();
  } catch (const EAbort &) {
  } catch (const std::exception &) {
  }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Queries.

TDkAdQuery *TDkGenelCmp::QueryCreate(TADConnection *Connection, const QString &Sql, bool UniDirectional,
                                     TComponent *AOwner) {
  TComponent *Owner = AOwner == this ? nullptr : AOwner ? AOwner : static_cast<TComponent *>(Application);
  // Held by a smart pointer until the end, so a failing Open frees the query instead of leaving it
  // behind.
  auto Query = std::make_unique<TDkAdQuery>(Owner);
  Query->SQL()->SetText(Sql);
  Query->FetchOptions.Unidirectional = UniDirectional;
  if (UniDirectional)
    Query->FetchOptions.Mode = fmAll;
  Query->SetConnection(Connection);
  if (Connection)
    Query->SetTransaction(Connection->Transaction());
  // Blank SQL gives back a prepared but closed query, which the caller fills and opens.
  if (!Sql.trimmed().isEmpty())
    Query->Open();
  return Query.release();
}

TDkAdQuery *TDkGenelCmp::QueryCreateT(TADConnection *Connection, const QString &Sql, bool UniDirectional) {
  // The lock covers creating and opening only; later use of the query is not guarded by it.
  // Passing this as owner leaves the query without one, so threads do not touch the component list
  // of Application, and the caller has to delete it.
  TCriticalSectionGuard Lock(*ThreadCriticalSec);
  return QueryCreate(Connection, Sql, UniDirectional, this);
}

TDkIBQuery *TDkGenelCmp::QueryCreateIB(TIBDatabase *Database, const QString &Sql, bool UniDirectional) {
  // Always owned by Application, unlike QueryCreate, which lets the caller choose.
  auto Query = std::make_unique<TDkIBQuery>(Application);
  Query->SQL()->SetText(Sql);
  Query->UniDirectional = UniDirectional;
  Query->SetDatabase(Database);
  if (Database)
    Query->SetTransaction(Database->DefaultTransaction());
  if (!Sql.trimmed().isEmpty())
    Query->Open();
  return Query.release();
}

// ---------------------------------------------------------------------------------------
// Single statements.

Variant TDkGenelCmp::SQLCalistir1(TADConnection *Connection, const QString &SQLStr, const Variant &DefaultValue,
                                  bool ShowException, bool AExecSQL) {
  Variant Result = DefaultValue;
  TDkAdQuery Query(nullptr);
  Query.SetConnection(Connection);
  Query.SetTransaction(Connection->Transaction());
  try {
    if (!Connection->Connected())
      Connection->Open();
    StartTrs(Connection);
    Query.SQL()->SetText(SQLStr);
    // Decides between executing and opening. "insert into X select ..." contains a select but is
    // executed because of how it starts; "drop table X" is executed because it contains none. For
    // another statement that merely mentions select, the caller sets AExecSQL.
    const QString T = SQLStr.toLower();
    if (T.startsWith(QLatin1String("insert into")) || T.startsWith(QLatin1String("delete from")) ||
        T.startsWith(QLatin1String("update ")) || AExecSQL)
      Query.ExecSQL();
    else if (!T.contains(QLatin1String("select")))
      Query.ExecSQL();
    else
      Query.Open();
  } catch (const EAbort &) {
    // An abort is not an error to hide, so it passes even with ShowException off.
    throw;
  } catch (const std::exception &E) {
    // With ShowException off the error ends here. The block below still commits, finds no open
    // query and leaves DefaultValue as the result.
    if (ShowException) {
      try {
        TrsCommit(Connection);
      } catch (const std::exception &) {
      }
      throw Exception(ExceptionMessage(E));
    }
  }
  try {
    TrsCommit(Connection);
    if (Query.Active() && Query.FieldCount() > 0 && !Query.IsEmpty()) {
      const Variant V = Query.Fields()[0]->Value();
      // An empty value in the field keeps the default, so a SUM over no rows gives the caller's
      // default.
      if (!VarIsClear(V))
        Result = V;
    }
  } catch (const std::exception &E) {
    if (ShowException)
      throw Exception(ExceptionMessage(E));
  }
  return Result;
}

// Reuses the caller's query and keeps the result open in it. Unlike SQLCalistir1 it commits
// nothing and lets errors through.
bool TDkGenelCmp::SQLCalistir2(TDkAdQuery *Query, const QString &SQLStr) {
  if (TADTransaction *Trs = Query->Transaction())
    if (!Trs->Active())
      Trs->StartTransaction();
  Query->Close();
  Query->SQL()->SetText(SQLStr);
  Query->Open();
  return Query->RecordCount() > 0;
}

// Works on the caller's statement object. Commit false leaves the work pending in the transaction,
// and SonucuKapat false leaves the statement open, so that the caller can read further rows.
Variant TDkGenelCmp::SQLCalistirIB1(TIBSQL *IBSQL, const QString &SQLStr, const Variant &DefaultValue,
                                    bool SonucuKapat, bool Commit) {
  Variant Result = DefaultValue;
  try {
    if (IBSQL->Database() && !IBSQL->Database()->Connected())
      IBSQL->Database()->Open();
    if (IBSQL->Transaction() && !IBSQL->Transaction()->Active())
      IBSQL->Transaction()->StartTransaction();
    IBSQL->Close();
    IBSQL->SQL()->SetText(SQLStr);
    IBSQL->ExecQuery();
    // The value is taken before the commit, while the row is certainly there.
    if (IBSQL->FieldCount() > 0 && !IBSQL->Eof() && !IBSQL->Fields(0).IsNull())
      Result = IBSQL->Fields(0).AsVariant();
    if (Commit)
      TrsCommitIB(IBSQL->Transaction());
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    // Hidden by design: the caller gets the default value.
  }
  // Also reached after a hidden error; only an abort skips it.
  if (SonucuKapat)
    IBSQL->Close();
  return Result;
}

Variant TDkGenelCmp::SQLCalistirIB3(TIBTransaction *Trs, const QString &SQLStr, const Variant &DefaultValue,
                                    bool Commit) {
  // A temporary statement on the given transaction. It is closed before return, as nobody could
  // read from it afterwards. Trs must not be null, since its database is asked at once.
  TIBSQL IBSQL(nullptr);
  IBSQL.SetDatabase(Trs->DefaultDatabase());
  IBSQL.SetTransaction(Trs);
  return SQLCalistirIB1(&IBSQL, SQLStr, DefaultValue, true, Commit);
}

namespace {
// Shared by SQLCalistirIB2 and SQLCalistirIB4. It connects and starts the transaction if needed,
// but does not commit; errors reach the caller.
bool OpenIBQuery(TIBQuery *AQuery, const QString &ASql) {
  if (AQuery->Database() && !AQuery->Database()->Connected())
    AQuery->Database()->Open();
  if (AQuery->Transaction() && !AQuery->Transaction()->Active())
    AQuery->Transaction()->StartTransaction();
  AQuery->Close();
  AQuery->SQL()->SetText(ASql);
  AQuery->Open();
  if (!AQuery->UniDirectional) {
    // Known record count: every row is read.
    AQuery->Next();
    AQuery->First();
  }
  return AQuery->RecordCount() > 0;
}
} // namespace

bool TDkGenelCmp::SQLCalistirIB2(TDkIBQuery *Query, const QString &SQLStr) { return OpenIBQuery(Query, SQLStr); }

bool TDkGenelCmp::SQLCalistirIB4(TIBDataSet *DataSet, const QString &SQLStr) { return OpenIBQuery(DataSet, SQLStr); }

// ---------------------------------------------------------------------------------------
// Scripts.

bool TDkGenelCmp::SQLCalistirScr(TADConnection *Connection, const TDkScriptList &Scripts, bool Commit,
                                 const QString &Terminator, bool ShowCursor) {
  if (!Connection || !Connection->Connected() || !HasScript(Scripts))
    return false;
  TWaitCursor Cursor(ShowCursor);
  if (TADTransaction *Trs = Connection->Transaction())
    if (!Trs->Active())
      Trs->StartTransaction();

  TADScript Script(nullptr);
  Script.SetConnection(Connection);
  Script.Transaction = Connection->Transaction();
  Script.ScriptOptions.EchoCommands = ecAll;
  // Macros off, so that "&" and "!" inside the statements stay plain characters instead of
  // starting a substitution.
  Script.ResourceOptions.MacroCreate = false;
  Script.ResourceOptions.MacroExpand = false;
  // The handler only notes the error; it is raised after ExecuteAll has returned. FUpdateError is
  // a field of the component, so it has to be cleared before each run or an old error would be
  // raised again.
  Script.OnError = [this, &Script](TObject *, TObject *, EDatabaseError &E, TADErrorAction &) {
    // The message followed by where the statement stands in the script.
    QString Text = E.Message;
    const QString Position = Script.CallStack()->Text().trimmed();
    if (!Position.isEmpty())
      Text += QStringLiteral("\r\n") + Position;
    FUpdateError = Text;
  };
  TADSQLScript *Part = Script.SQLScripts().Add();
  Part->SQL()->Assign(TakeScriptLines(Scripts, Terminator));
  Script.ScriptOptions.CommandSeparator = Terminator;
  // Stops at the first error, so the noted text belongs to the statement that caused it.
  Script.ScriptOptions.BreakOnError = true;
  FUpdateError.clear();

  // The whole script is translated at once for the connection's driver. The SQL Server line is
  // added afterwards and so is not translated.
  QString Text = TranslateSQL(Connection->DriverName(), Part->SQL()->Text(), EngineVersionOf(Connection));
  // Keeps the server from sending a row count after each statement.
  if (DatabaseType == dbtSQLServer)
    Text = QStringLiteral("SET NOCOUNT ON;\r\n") + Text;
  Part->SQL()->SetText(Text);
  // Written before the run, so a script that fails can be read in the file as it was sent.
  WriteScriptLog(Part->SQL()->Text());

  Script.ExecuteAll();
  // No rollback here: what ran before the error is still in the open transaction, and the caller
  // decides about it. SaveCard rolls it back.
  if (!FUpdateError.isEmpty())
    throw Exception(FUpdateError);
  if (Commit && Connection->Transaction())
    TrsCommit(Connection);
  return true;
}

// The counterpart of SQLCalistirScr for a Firebird transaction. The text is not translated, and
// with Commit on a failure is rolled back here.
bool TDkGenelCmp::SQLCalistirScrIB(TIBTransaction *Trs, const TDkScriptList &Scripts, bool Commit,
                                   const QString &Terminator, bool ShowCursor) {
  if (!Trs || !Trs->DefaultDatabase() || !Trs->DefaultDatabase()->Connected() || !HasScript(Scripts))
    return false;
  TWaitCursor Cursor(ShowCursor);
  if (!Trs->Active())
    Trs->StartTransaction();

  TIBScript Script(nullptr);
  Script.SetDatabase(Trs->DefaultDatabase());
  Script.Transaction = Trs;
  Script.Terminator = Terminator;
  Script.OnExecuteError = [this](TObject *, const QString &Error, const QString &, int, bool &Ignore) {
    FUpdateError = Error;
    // Not ignoring the error makes the script stop there.
    Ignore = false;
  };
  Script.Script()->Assign(TakeScriptLines(Scripts, Terminator));
  FUpdateError.clear();
  WriteScriptLog(Script.Script()->Text());
  try {
    Script.ExecuteScript();
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &E) {
    // The handler's text wins; the exception's own text serves only when the handler was not
    // called.
    if (FUpdateError.isEmpty())
      FUpdateError = ExceptionMessage(E);
  }
  if (!FUpdateError.isEmpty()) {
    // Whoever asked for the commit gets the rollback too. With Commit false both are left to the
    // caller, whose earlier work may be in the same transaction.
    if (Commit)
      TrsRollbackIB(Trs);
    throw Exception(FUpdateError);
  }
  if (Commit)
    TrsCommitIB(Trs);
  return true;
}

// ---------------------------------------------------------------------------------------
// Opening with positional parameters.

bool TDkGenelCmp::DataSetAcInt(TDataSet *DataSet, const QVariantList &Params) {
  DataSet->Close();
  if (auto *Q = dynamic_cast<TADQuery *>(DataSet))
    SetPositionalParams(Q, Params, DBIsUnicode(), false);
  DataSet->Open();
  return DataSet->RecordCount() > 0;
}

// Spares a reload when the query already stands on the wanted key. Open on key 15, a call with 15
// does nothing and one with 16 reopens. Without a reload the result is false, so false does not
// prove that the record is missing.
bool TDkGenelCmp::DataSetAcIntA(TDkAdQuery *Query, const QVariantList &Params, bool Force) {
  bool Reopen = Force || !Query->Active();
  if (!Reopen) {
    try {
      const qint64 Key = Query->FieldByName(Query->GetPrimaryKey())->AsLargeInt();
      // The first parameter has to be the primary key value, because it is the one compared.
      Reopen = Params.isEmpty() || Key != Params.first().toLongLong();
    } catch (const std::exception &) {
      // If the key cannot be read, for example because the field is missing, loading again is the
      // sure way.
      Reopen = true;
    }
  }
  return Reopen ? DataSetAcInt(Query, Params) : false;
}

bool TDkGenelCmp::DataSetAcIntIB(TDataSet *DataSet, const QVariantList &Params) {
  DataSet->Close();
  // The last argument picks the way the values are set: a TDkIBQuery goes through the type reset,
  // any other TADQuery through the rule for short integers.
  if (auto *Q = dynamic_cast<TADQuery *>(DataSet))
    SetPositionalParams(Q, Params, false, dynamic_cast<TDkIBQuery *>(DataSet) == nullptr);
  DataSet->Open();
  return DataSet->RecordCount() > 0;
}

// ---------------------------------------------------------------------------------------
// Row counts.

QString TDkGenelCmp::QueryMathAyarlaBase(TStrings *SQLList) const {
  QStringList Lines = SQLList->ToStringList();
  const QString U = Lines.join(QLatin1Char('\n')).toUpper();
  const bool Limit = DatabaseType == dbtSQLServer
                         ? U.contains(QLatin1String("TOP "))
                         : U.contains(QLatin1String("FIRST ")) || U.contains(QLatin1String("ROWS "));
  // Removes the first matching line only.
  auto RemoveFirst = [&Lines](auto APred) {
    for (int I = 0; I < Lines.size(); ++I)
      if (APred(Lines.at(I))) {
        Lines.removeAt(I);
        return;
      }
  };
  if (!Limit) {
    RemoveFirst([](const QString &L) { return TrimmedUpper(L).startsWith(QLatin1String("ORDER BY")); });
    RemoveFirst([](const QString &L) { return TrimmedUpper(L).startsWith(QLatin1String("GROUP BY")); });
    RemoveFirst([](const QString &L) { return L.toUpper().contains(QLatin1String("DESC")); });
  } else {
    Lines.insert(0, QStringLiteral("( "));
    Lines.insert(0, QStringLiteral("SELECT * FROM "));
    if (DatabaseType == dbtSQLServer && !Lines.isEmpty() &&
        TrimmedUpper(Lines.last()).startsWith(QLatin1String("ORDER BY")))
      Lines.removeLast();
    Lines << QStringLiteral(") MTH");
  }
  SQLList->Assign(Lines);
  return SQLList->Text();
}

void TDkGenelCmp::QueryMathAyarla(TADQuery *Query) {
  // Worked out on a copy and set in one step, so the query never holds half-changed SQL.
  TStringList L;
  L.SetText(Query->SQL()->Text());
  QueryMathAyarlaBase(&L);
  Query->SQL()->SetText(L.Text());
}

void TDkGenelCmp::QueryMathAyarlaIB(TIBQuery *Query) { QueryMathAyarla(Query); }

// Counts with a query of its own, so Ds keeps its position and its rows. The first line of the SQL
// has to hold everything up to the table name, because it is replaced as a whole. A result of -1
// means that the count failed, not that there are no rows.
int TDkGenelCmp::KayitSayisiAl1(TDkAdQuery *Ds, const QString &TableName, const QString &Kod) {
  try {
    TDkAdQuery Count(nullptr);
    Count.SetConnection(Ds->Connection());
    Count.SetTransaction(Ds->Transaction());
    Count.SQL()->SetText(Ds->SQL()->Text());
    QueryMathAyarla(&Count);
    QString Table = TableName, Code = Kod;
    // A limited query is now a subquery, so the table name must go, and "*" avoids naming a column
    // the subquery may not hand out. The result is "SELECT COUNT(*) FROM " followed by "( ", the
    // query and ") MTH".
    if (HasRowLimit(Count.SQL()->Text())) {
      Table.clear();
      Code = QStringLiteral("*");
    }
    TStrings *Lines = Count.SQL();
    const QString First = QStringLiteral("SELECT COUNT(") + Code + QStringLiteral(") FROM ") + Table;
    if (Lines->Count() == 0)
      Lines->Add(First);
    else
      Lines->Put(0, First);
    // Comes after the last change of the SQL, since the parameters are built from its text.
    Count.Params().AssignValues(Ds->Params());
    Count.Open();
    return Count.Fields()[0]->AsInteger();
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    return -1;
  }
}

namespace {
// The counting statement of KayitSayisiAl2/IB2: a condition gets its WHERE unless it
// brings its own.
QString CountStatement(const QString &TableName, const QString &BlKoduName, const QString &Sart) {
  // "A=5" becomes "WHERE A=5", "where A=5" stays as it is, and a blank condition adds nothing, so
  // the whole table is counted.
  const QString Where =
      !Sart.trimmed().isEmpty() && Sart.left(5).toLower() != QLatin1String("where") ? QStringLiteral("WHERE ") : QString();
  return QStringLiteral("SELECT COUNT(%1) FROM %2 %3%4").arg(BlKoduName, TableName, Where, Sart);
}

// A value that cannot be read as an integer gives the default instead of 0.
int CountOf(const Variant &AValue, int ADefault) {
  bool Ok = false;
  const int R = AValue.toInt(&Ok);
  return Ok ? R : ADefault;
}
} // namespace

int TDkGenelCmp::KayitSayisiAl2(TADConnection *Connection, const QString &TableName, const QString &BlKoduName,
                                const QString &Sart, int ResultDefault) {
  // Errors are switched off, so a failing count gives ResultDefault. As it goes through
  // SQLCalistir1, it also commits the connection's transaction.
  return CountOf(SQLCalistir1(Connection, CountStatement(TableName, BlKoduName, Sart), ResultDefault, false),
                 ResultDefault);
}

// Builds a counting statement around the whole query. With the key A.K, "SELECT A.X, A.Y FROM T A"
// becomes "SELECT COUNT(CNT.K) FROM (", "SELECT A.K FROM T A" and ") CNT".
QString TDkGenelCmp::KayitSayisiAlBase(const QString &SQLText, const QString &BlKoduField) const {
  QStringList Lines = DkSQLLog::SqlLines(SQLText);
  const QString U = SQLText.toUpper();
  const bool DropOrder = DatabaseType == dbtSQLServer
                             ? !U.contains(QLatin1String(" TOP ")) && U.contains(QLatin1String(" ORDER BY"))
                             : !U.contains(QLatin1String(" FIRST ")) && !U.contains(QLatin1String(" ROWS ")) &&
                                   U.contains(QLatin1String("ORDER BY"));
  // The order does not matter for a plain count. From the bottom up, so that removing a line does
  // not shift those still to be tested. Only lines that start with ORDER BY in the first column
  // are found.
  if (DropOrder)
    for (int I = Lines.size() - 1; I >= 0; --I)
      if (Lines.at(I).left(8).trimmed().toUpper() == QLatin1String("ORDER BY"))
        Lines.removeAt(I);
  if (Lines.isEmpty())
    Lines << QString();
  const QString First = Lines.first();
  const qsizetype From = First.toUpper().indexOf(QLatin1String(" FROM "));
  // The column list before the first FROM gives way to the key field alone; the other columns are
  // not needed for counting.
  Lines[0] = QStringLiteral("SELECT %1 %2").arg(BlKoduField, From >= 0 ? First.mid(From + 1) : First);
  const qsizetype Dot = BlKoduField.indexOf(QLatin1Char('.'));
  // Outside the subquery the inner alias is unknown, so its prefix is cut off: "A.K" is counted as
  // CNT.K.
  Lines.insert(0, QStringLiteral("SELECT COUNT(CNT.%1) FROM (").arg(Dot >= 0 ? BlKoduField.mid(Dot + 1) : BlKoduField));
  Lines << QStringLiteral(") CNT");
  return Lines.join(QStringLiteral("\r\n"));
}

int TDkGenelCmp::KayitSayisiAlIB1(TIBQuery *Ds, const QString &TableName, const QString &Kod) {
  try {
    TDkIBQuery Count(nullptr);
    Count.SetDatabase(Ds->Database());
    Count.SetTransaction(Ds->Transaction());
    Count.SQL()->SetText(Ds->SQL()->Text());
    QueryMathAyarlaIB(&Count);
    QString Table = TableName;
    if (HasRowLimit(Count.SQL()->Text()))
      Table.clear();
    TStrings *Lines = Count.SQL();
    // A query that reads from a subquery of its own cannot lose its first line, so it is wrapped
    // whole. The others get their first line replaced, as in KayitSayisiAl1.
    if (Lines->Text().toUpper().contains(QLatin1String("FROM ("))) {
      Lines->Insert(0, QStringLiteral("SELECT COUNT (%1) FROM (").arg(Kod));
      Lines->Add(QStringLiteral(") CNT"));
    } else {
      const QString First = QStringLiteral("SELECT COUNT(") + Kod + QStringLiteral(") FROM ") + Table;
      if (Lines->Count() == 0)
        Lines->Add(First);
      else
        Lines->Put(0, First);
    }
    Count.Params().AssignValues(Ds->Params());
    if (Count.Database() && !Count.Database()->Connected())
      Count.Database()->Open();
    Count.Open();
    return Count.Fields()[0]->AsInteger();
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    return -1;
  }
}

int TDkGenelCmp::KayitSayisiAlIB2(TIBSQL *IBSQL, const QString &TableName, const QString &BlKoduName,
                                  const QString &Sart, int ResultDefault) {
  // Closes the statement but does not commit, unlike KayitSayisiAl2, so it can be used in the
  // middle of a pending transaction.
  return CountOf(SQLCalistirIB1(IBSQL, CountStatement(TableName, BlKoduName, Sart), ResultDefault, true, false),
                 ResultDefault);
}

// Wraps the query through KayitSayisiAlBase instead of replacing its first line, so no table name
// is needed. The count is 64 bits wide, and -1 again stands for a failure.
qint64 TDkGenelCmp::KayitSayisiAlIB3(TIBQuery *Ds, const QString &BlKodu) {
  try {
    const QString Sql = KayitSayisiAlBase(Ds->SQL()->Text(), BlKodu);
    if (Sql.trimmed().isEmpty())
      return -1;
    TDkIBQuery Count(nullptr);
    Count.SetDatabase(Ds->Database());
    Count.SetTransaction(Ds->Transaction());
    Count.SQL()->SetText(Sql);
    if (dynamic_cast<TDkIBQuery *>(Ds))
      Count.Params().AssignValues(Ds->Params());
    if (Count.Database() && !Count.Database()->Connected())
      Count.Database()->Open();
    Count.Open();
    return Count.Fields()[0]->AsLargeInt();
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    return -1;
  }
}

// ---------------------------------------------------------------------------------------
// Other routines.

void TDkGenelCmp::ExecProc(TADQuery *Query) {
  if (TADConnection *Con = Query->Connection()) {
    if (!Con->Connected())
      Con->Open();
    StartTrs(Con);
  }
  Query->ExecSQL();
  if (DatabaseType == dbtSQLServer && Query->Connection())
    TrsCommit(Query->Connection());
}

TParam *TDkGenelCmp::ParamByName(TADQuery *Proc, const QString &ParamName) const {
  // SQL Server procedures name their parameters with a leading "@", so callers pass the bare name
  // for both databases: "ID" is looked up as "@ID" there.
  return Proc->ParamByName(DatabaseType == dbtSQLServer ? QStringLiteral("@") + ParamName : ParamName);
}

// On SQL Server each user has a table of his own, so user 7 gets "_7". Elsewhere the suffix is
// empty and the rows are told apart by USERID, as EmptyTempTable shows.
QString TDkGenelCmp::GetTableSuffix(qint64 UserId) const {
  return DatabaseType == dbtSQLServer ? QStringLiteral("_") + QString::number(UserId) : QString();
}

void TDkGenelCmp::EmptyTempTable(TADConnection *Connection, const QString &TableName, qint64 UserId) {
  // Without a valid user there is nothing to clear, and no statement is sent.
  if (UserId <= 0)
    return;
  // Clearing up is not worth stopping the program for, so a table that does not exist, for
  // instance, is passed over.
  try {
    if (DatabaseType == dbtSQLServer)
      SQLCalistir1(Connection, QStringLiteral("DROP TABLE %1%2").arg(TableName, GetTableSuffix(UserId)), 0);
    else
      SQLCalistir1(Connection, QStringLiteral("DELETE FROM %1 WHERE USERID=%2").arg(TableName).arg(UserId), 0);
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
  }
}

// The first field serves as the key for finding the record again, so it should identify the row. A
// closed dataset has no value to return to and is just opened.
void TDkGenelCmp::DataSetYenile(TDataSet *UniDataSet) {
  Variant Value = Unassigned();
  QString KeyName;
  if (UniDataSet->FieldDefs().Count() > 0)
    KeyName = UniDataSet->FieldDefs().Items(0).Name;
  else if (UniDataSet->FieldCount() > 0)
    KeyName = UniDataSet->Fields()[0]->FieldName();
  if (UniDataSet->Active() && !KeyName.isEmpty())
    Value = UniDataSet->FieldByName(KeyName)->Value();
  // Reopened on the same record; the after-scroll handler runs once, afterwards.
  TDataSetNotifyEvent AfterScroll = UniDataSet->AfterScroll;
  UniDataSet->AfterScroll = nullptr;
  try {
    UniDataSet->Close();
    UniDataSet->Open();
    if (!KeyName.isEmpty() && !VarIsClear(Value))
      UniDataSet->Locate(KeyName, Value);
  } catch (...) {
    // The handler must come back even when reopening fails, or the form would no longer follow the
    // records.
    UniDataSet->AfterScroll = AfterScroll;
    throw;
  }
  UniDataSet->AfterScroll = AfterScroll;
  if (AfterScroll)
    AfterScroll(UniDataSet);
}

// ---------------------------------------------------------------------------------------
// Transactions.

void TDkGenelCmp::TrsStart(TADConnection *Connection) { StartTrs(Connection); }

// Does nothing without an active transaction, so it may be called more than once. After the plain
// commit the transaction has ended, and the next StartTrs begins a new one.
void TDkGenelCmp::TrsCommit(TADConnection *Connection) {
  if (!TrsActive(Connection))
    return;
  TADTransaction *Trs = Connection->Transaction();
  if (DatabaseType == dbtFirebird)
    Trs ? Trs->CommitRetaining() : Connection->CommitRetaining();
  else
    Trs ? Trs->Commit() : Connection->Commit();
}

// Retaining on both databases: the changes are taken back, but the transaction stays active and
// the next statement can run in it.
void TDkGenelCmp::TrsRollBack(TADConnection *Connection) {
  if (!TrsActive(Connection))
    return;
  if (TADTransaction *Trs = Connection->Transaction())
    Trs->RollbackRetaining();
  else
    Connection->RollbackRetaining();
}

void TDkGenelCmp::TrsCommitIB(TIBTransaction *Trs) {
  if (Trs && Trs->Active())
    Trs->CommitRetaining();
}

void TDkGenelCmp::TrsRollbackIB(TIBTransaction *Trs) {
  if (Trs && Trs->Active())
    Trs->RollbackRetaining();
}

// Returned without being started. It belongs to the owner of the connection, which frees it.
TIBTransaction *TDkGenelCmp::CreateTransactionIB(TIBDatabase *aConnection) {
  auto *Trs = new TIBTransaction(aConnection->Owner());
  Trs->SetDefaultDatabase(aConnection);
  // These three go together: the transaction sees what others have committed, reads the last
  // committed version of a row that is being changed, and reports a lock conflict at once instead
  // of waiting.
  Trs->Params()->Add(QStringLiteral("read_committed"));
  Trs->Params()->Add(QStringLiteral("rec_version"));
  Trs->Params()->Add(QStringLiteral("nowait"));
  return Trs;
}

// Only drops the cached changes of the datasets; nothing is rolled back on the database.
void TDkGenelCmp::TrsRollbackA(const QList<TDataSet *> &Queries) {
  for (TDataSet *Q : Queries)
    if (Q && Q->Active())
      Q->CancelUpdates();
}

namespace {

// The saving unit of work of a card. AClearChangeLog false keeps the change logs (the
// caller clears them once everything is committed).
void SaveCard(TDkGenelCmp *AGenel, TADConnection *AConnection, const QList<TDataSet *> &ADataSets,
              const TDkScriptList &AScripts, bool AShowCursor, bool ACommit, bool AClearChangeLog) {
  TWaitCursor Cursor(AShowCursor);
  try {
    StartTrs(AConnection);
    // ApplyUpdates gives the number of errors, so a single refused row is enough to stop the save.
    for (TDataSet *Ds : ADataSets)
      if (Ds && Ds->Active() && Ds->UpdatesPending() && Ds->ApplyUpdates() > 0)
        throw Exception(DataSetError(Ds));
    // Without its own cursor, since the inner one would set the default cursor while the saving
    // still goes on.
    AGenel->SQLCalistirScr(AConnection, AScripts, false, QStringLiteral(";"), false);
    // The change logs go once the commit went through: a commit that fails (a lost
    // connection, a refusal of the engine) leaves the card's changes for the next save.
    if (ACommit)
      AGenel->TrsCommit(AConnection);
    if (AClearChangeLog)
      for (TDataSet *Ds : ADataSets)
        if (Ds && Ds->Active())
          Ds->CommitUpdates();
    Cursor.Reset();
  } catch (const std::exception &E) {
    const QString Message = ExceptionMessage(E);
    // An abort has to leave as an abort again, because as a plain Exception it would be shown to
    // the user.
    const bool Silent = dynamic_cast<const EAbort *>(&E) != nullptr;
    Cursor.Reset();
    try {
      // Takes back the whole transaction, including what the caller did in it before. An error
      // here is dropped so that the message of the failed save survives.
      AGenel->TrsRollBack(AConnection);
    } catch (const std::exception &) {
    }
    // The first dataset is the one the user corrects, so it must be the record of the card itself.
    TDataSet *First = ADataSets.isEmpty() ? nullptr : ADataSets.first();
    if (First && First->Active() && First->UpdatesPending())
      EditAgain(First);
    if (Silent)
      throw EAbort(Message);
    throw Exception(Message);
  }
}

} // namespace

void TDkGenelCmp::TrsCommitA(TADConnection *Connection, const QList<TDataSet *> &DataSets,
                             const TDkScriptList &Scripts, bool ShowCursor, bool Commit) {
  SaveCard(this, Connection, DataSets, Scripts, ShowCursor, Commit, true);
}

// Takes over the datasets: they are deleted whether the save succeeds or raises. The caller must
// not use the pointers afterwards.
void TDkGenelCmp::TrsCommitA1(TADConnection *Connection, const QList<TDataSet *> &DataSets,
                              const TDkScriptList &Scripts, bool ShowCursor, bool Commit) {
  // The destructor does the deleting, so it also runs when TrsCommitA leaves with an exception,
  // and only after that has finished with the datasets.
  struct TFree {
    const QList<TDataSet *> &List;
    ~TFree() {
      for (TDataSet *Ds : List)
        delete Ds;
    }
  } Free{DataSets};
  TrsCommitA(Connection, DataSets, Scripts, ShowCursor, Commit);
}

// Saves the card on the first connection and runs a script on the second, both uncommitted, before
// the joint commit. A second connection that is null or closed gets no script.
void TDkGenelCmp::TrsCommitB(TADConnection *Connection, const QList<TDataSet *> &DataSets,
                             const TDkScriptList &Scripts, TADConnection *SecondConnection,
                             TStrings *SecondScript) {
  TWaitCursor Cursor(true);
  const auto ClearChangeLogs = [&DataSets] {
    for (TDataSet *Ds : DataSets)
      if (Ds && Ds->Active())
        Ds->CommitUpdates();
  };
  try {
    // The change logs are cleared only when both databases have committed, so that a
    // failure in either leaves the card's changes pending for another save. The two
    // transactions commit as one (two-phase): both or neither.
    SaveCard(this, Connection, DataSets, Scripts, false, false, false);
    // No datasets here, so there are no change logs to clear, and a null SecondScript runs
    // nothing.
    if (SecondConnection && SecondConnection->Connected())
      SaveCard(this, SecondConnection, {}, TDkScriptList{SecondScript}, false, false, true);
    TADConnection::CommitTogether({Connection, SecondConnection}, DatabaseType == dbtFirebird);
    ClearChangeLogs();
    Cursor.Reset();
  } catch (const DbDriver::EDbCommitInDoubt &E) {
    // Both databases had prepared, so the save is decided and is stored where the commit
    // went through: the changes must not be applied again. Where it did not, the prepared
    // transaction waits on the server for the administrator.
    Cursor.Reset();
    ClearChangeLogs();
    QStringList Names;
    // Failed holds positions in the list given to CommitTogether: 0 is Connection, 1 is
    // SecondConnection.
    for (int I : E.Failed) {
      TADConnection *C = I == 0 ? Connection : SecondConnection;
      Names << QStringLiteral("\"%1\"").arg(C->Params()->Values(QStringLiteral("Database")));
    }
    // With one failure the text adds that the other database has stored the save; with two that
    // would be untrue and is left out.
    const QString Stored = E.Failed.size() < 2 ? QStringLiteral(" diğer veritabanına yazıldı;") : QString();
    throw Exception(QStringLiteral("Kayıt %1 veritabanında tamamlanamadı;%2 işlem orada hazırlanmış "
                                   "olarak bekliyor ve veritabanı yöneticisince tamamlanmalıdır "
                                   "(gfix -list, gfix -commit). Değişiklikler yeniden kaydedilmeyecek.\n%3")
                        .arg(Names.join(QStringLiteral(", ")), Stored, E.Message));
  } catch (const std::exception &E) {
    const QString Message = ExceptionMessage(E);
    const bool Silent = dynamic_cast<const EAbort *>(&E) != nullptr;
    Cursor.Reset();
    try {
      // Needed although SaveCard rolls back by itself: if the second connection fails, SaveCard
      // has undone only that one, and the card's work is still pending here. This rollback ends
      // the transaction instead of retaining it.
      if (TrsActive(Connection)) {
        if (TADTransaction *Trs = Connection->Transaction())
          Trs->Rollback();
        else
          Connection->Rollback();
      }
    } catch (const std::exception &) {
    }
    TDataSet *First = DataSets.isEmpty() ? nullptr : DataSets.first();
    if (First && First->Active())
      EditAgain(First);
    // Tried on its own, so that trouble with the first connection does not keep the second from
    // being rolled back.
    try {
      if (SecondConnection && TrsActive(SecondConnection))
        TrsRollBack(SecondConnection);
    } catch (const std::exception &) {
    }
    if (Silent)
      throw EAbort(Message);
    throw Exception(Message);
  }
}
