// Queries, generated updates and connections on real embedded Firebird databases
// (and SQLite), each change checked through a second, independent connection.
#include "platform/db/ADQuery.h"
#include "platform/db/ADScript.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBScript.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/DateTime.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Follows data from a query's record through the generated statement into the database and back.
// Most Firebird tests share a fixture that makes a new CARI table of three rows, changes it
// through Con and Q, and uses Seen to learn what was really committed. With cached updates a Post
// stays in the query, ApplyUpdates writes the changes and returns the number of errors, and
// CommitUpdates then marks them as done. Further tests cover scripts, the IBX classes, references
// between components, SQLite, and field definitions taken without running the statement.
const QString Turkish = QStringLiteral("İı Şş Ğğ Üü Öö Çç");

// No Server parameter is given, so the path is opened in this process by the embedded engine. The
// caller owns the connection and must keep it longer than the queries on it.
std::unique_ptr<TADConnection> FbConnection(const QString &APath) {
  auto C = std::make_unique<TADConnection>();
  C->SetDriverName(QStringLiteral("IB"));
  C->Params()->Add(QStringLiteral("Database=") + APath);
  C->Params()->Add(QStringLiteral("User_Name=SYSDBA"));
  C->Params()->Add(QStringLiteral("Password=masterkey"));
  C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  C->LoginPrompt = false;
  C->Open();
  return C;
}

class FbQueryTest : public testing::Test {
protected:
  void SetUp() override {
    Path = Testing::Home() + QStringLiteral("engine.fdb");
    // The database stores WIN1254 while the connections speak UTF-8, so text is converted on its
    // way in and out. The letters in Turkish exist in both.
    DbDriver::CreateFirebirdDatabase(Path, QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 8192,
                                     QStringLiteral("WIN1254"));
    Con = FbConnection(Path);
    Con->ExecSQL(QStringLiteral("CREATE TABLE CARI (BLKODU BIGINT NOT NULL PRIMARY KEY, ADI VARCHAR(50), "
                                "BAKIYE NUMERIC(15,2), TARIH DATE, NOTLAR BLOB SUB_TYPE TEXT)"));
    // The balances are 10.5, 21 and 31.5. TARIH and NOTLAR stay NULL, which later tests rely on.
    for (int I = 1; I <= 3; ++I)
      Con->ExecSQL(QStringLiteral("INSERT INTO CARI (BLKODU, ADI, BAKIYE) VALUES (:K, :A, :B)"),
                   {I, QStringLiteral("Cari %1").arg(I), I * 10.5});
  }
  void TearDown() override {
    // The query goes before the connection it works on.
    Q.reset();
    Con.reset();
  }
  // The rows as another connection sees them: "KEY=NAME" in key order.
  QStringList Seen() {
    // A new connection sees committed data only, so a change still held in a query or an open
    // transaction does not show up here.
    auto Other = FbConnection(Path);
    TADQuery R;
    R.SetConnection(Other.get());
    R.Open(QStringLiteral("SELECT BLKODU, ADI FROM CARI ORDER BY BLKODU"));
    QStringList L;
    for (; !R.Eof(); R.Next())
      L << R.FieldByName(QStringLiteral("BLKODU"))->AsString() + QLatin1Char('=') +
               R.FieldByName(QStringLiteral("ADI"))->AsString();
    return L;
  }
  // Replaces Q: fields taken from the former query through F are gone, and so are its unapplied
  // changes. With ACached false a Post writes at once.
  TADQuery &OpenCari(bool ACached = true) {
    Q = std::make_unique<TADQuery>();
    Q->SetConnection(Con.get());
    Q->SetCachedUpdates(ACached);
    Q->SQL()->SetText(QStringLiteral("SELECT * FROM CARI ORDER BY BLKODU"));
    Q->Open();
    return *Q;
  }
  TField *F(const char *AName) { return Q->FieldByName(QString::fromLatin1(AName)); }

  QString Path;
  std::unique_ptr<TADConnection> Con;
  std::unique_ptr<TADQuery> Q;
};

} // namespace

TEST_F(FbQueryTest, FieldsCarryOriginKeyAndTypes) {
  OpenCari();
  EXPECT_EQ(Q->RecordCount(), 3);
  EXPECT_EQ(F("BLKODU")->Origin, QStringLiteral("CARI.BLKODU"));
  EXPECT_TRUE(F("BLKODU")->ProviderFlags & pfInKey);
  EXPECT_FALSE(F("ADI")->ProviderFlags & pfInKey);
  EXPECT_EQ(F("BLKODU")->ClassName(), QStringLiteral("TLargeintField"));
  EXPECT_EQ(F("ADI")->ClassName(), QStringLiteral("TWideStringField"));
  // The size counts characters, not the bytes they take in a connection's character set.
  EXPECT_EQ(F("ADI")->Size, 50);
  EXPECT_EQ(F("BAKIYE")->ClassName(), QStringLiteral("TBCDField"));
  EXPECT_EQ(F("NOTLAR")->ClassName(), QStringLiteral("TWideMemoField"));
  EXPECT_DOUBLE_EQ(F("BAKIYE")->AsFloat(), 10.5);
  EXPECT_TRUE(F("TARIH")->IsNull());
}

TEST_F(FbQueryTest, CachedUpdatesWriteInsertUpdateDeleteWithParameters) {
  OpenCari();
  Q->Edit();
  F("ADI")->SetAsString(QStringLiteral("O'Brien ") + Turkish); // a quote stays a value, never SQL
  Q->Post();
  // Only the changed column is set, and the record is found by its key.
  EXPECT_EQ(Q->GeneratedSql(usModified), QStringLiteral("UPDATE CARI SET ADI = ? WHERE BLKODU = ?"));
  Q->Next();
  // After Next this is record 2, which therefore is missing in the final list.
  Q->Delete();
  Q->Append();
  F("BLKODU")->SetAsLargeInt(3000000000LL); // keys above 32 bits
  F("ADI")->SetAsString(QStringLiteral("Yeni"));
  F("TARIH")->SetAsDateTime(EncodeDate(2024, 2, 29));
  Q->Post();
  // BAKIYE and NOTLAR were not assigned, so the INSERT leaves them out instead of writing NULL.
  EXPECT_EQ(Q->GeneratedSql(usInserted), QStringLiteral("INSERT INTO CARI (BLKODU, ADI, TARIH) VALUES (?, ?, ?)"));
  EXPECT_EQ(Seen(), (QStringList{"1=Cari 1", "2=Cari 2", "3=Cari 3"})); // nothing written yet

  EXPECT_EQ(Q->ApplyUpdates(0), 0);
  EXPECT_TRUE(Q->UpdatesPending()); // until CommitUpdates
  Q->CommitUpdates();
  EXPECT_FALSE(Q->UpdatesPending());
  EXPECT_EQ(Seen(), (QStringList{QStringLiteral("1=O'Brien ") + Turkish, "3=Cari 3", "3000000000=Yeni"}));

  Q->Close();
  Q->Open();
  // The key was stored above the 32-bit range, so this also shows that it is read back and
  // compared at full width.
  EXPECT_TRUE(Q->Locate(QStringLiteral("BLKODU"), 3000000000LL));
  EXPECT_EQ(F("TARIH")->AsDateTime(), EncodeDate(2024, 2, 29));
}

TEST_F(FbQueryTest, FailingApplyLeavesTheDatabaseAndKeepsTheChanges) {
  OpenCari();
  QStringList Reported;
  // The handler leaves the action untouched, so what follows is the default course after an error.
  Q->OnUpdateError = [&Reported](TDataSet *, EDatabaseError &E, TUpdateStatus, TADUpdateRequest, TADErrorAction &) {
    Reported << E.Message;
  };
  Q->Edit();
  F("ADI")->SetAsString(QStringLiteral("Değişti"));
  Q->Post();
  Q->Append();
  F("BLKODU")->SetAsInteger(2); // the key exists: the insert fails
  F("ADI")->SetAsString(QStringLiteral("Çift"));
  Q->Post();

  // The UPDATE of record 1 succeeds and the INSERT with key 2 fails. The result counts the
  // failure, and both changes stay pending.
  EXPECT_EQ(Q->ApplyUpdates(0), 1);
  ASSERT_EQ(Reported.size(), 1);
  EXPECT_EQ(Q->LastApplyError(), Reported[0]);
  EXPECT_TRUE(Reported[0].contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive) ||
              Reported[0].contains(QStringLiteral("violation"), Qt::CaseInsensitive))
      << Reported[0].toStdString();
  EXPECT_EQ(Seen(), (QStringList{"1=Cari 1", "2=Cari 2", "3=Cari 3"})); // the update was undone too
  EXPECT_TRUE(Q->UpdatesPending());
  EXPECT_EQ(Q->RecordCount(), 4);
  Q->First();
  EXPECT_EQ(F("ADI")->AsString(), QStringLiteral("Değişti"));

  // inside the caller's transaction only the apply is undone (a save point)
  Con->StartTransaction();
  Con->ExecSQL(QStringLiteral("INSERT INTO CARI (BLKODU, ADI) VALUES (10, 'Çağıran')"));
  // The failure is undone here too: the caller's row 10 is kept by the later Commit, while record
  // 1 still reads Cari 1.
  EXPECT_EQ(Q->ApplyUpdates(-1), 1);
  EXPECT_TRUE(Con->InTransaction());
  Con->Commit();
  EXPECT_EQ(Seen(), (QStringList{"1=Cari 1", "2=Cari 2", "3=Cari 3", "10=Çağıran"}));

  // corrected, the same changes apply
  Q->Last();
  // The last record is the refused insert. With key 20 it can be written, and the waiting change
  // of record 1 goes out in the same apply.
  Q->Edit();
  F("BLKODU")->SetAsInteger(20);
  Q->Post();
  EXPECT_EQ(Q->ApplyUpdates(0), 0);
  Q->CommitUpdates();
  EXPECT_EQ(Seen(), (QStringList{"1=Değişti", "2=Cari 2", "3=Cari 3", "10=Çağıran", "20=Çift"}));
}

TEST_F(FbQueryTest, ImmediatePostsWriteAtOnceAndFailuresKeepTheEdit) {
  OpenCari(false);
  Q->Edit();
  F("ADI")->SetAsString(Turkish);
  Q->Post();
  EXPECT_EQ(Seen()[0], QStringLiteral("1=") + Turkish);
  int PostErrors = 0;
  Q->OnPostError = [&PostErrors](TDataSet *, EDatabaseError &, TDataAction &) { ++PostErrors; };
  Q->Append();
  F("BLKODU")->SetAsInteger(3);
  EXPECT_THROW(Q->Post(), EDatabaseError);
  EXPECT_EQ(PostErrors, 1);
  // A failed Post keeps the record in insert state, so a free key can be typed in and posted
  // without entering the rest again.
  EXPECT_EQ(Q->State(), dsInsert);
  F("BLKODU")->SetAsInteger(4);
  Q->Post();
  Q->Locate(QStringLiteral("BLKODU"), 2);
  Q->Delete();
  // Record 4 has an empty name because ADI was never set on it.
  EXPECT_EQ(Seen(), (QStringList{QStringLiteral("1=") + Turkish, "3=Cari 3", "4="}));
  // a record deleted by someone else cannot be changed
  Con->ExecSQL(QStringLiteral("DELETE FROM CARI WHERE BLKODU=3"));
  // The query still holds the row it fetched, so Locate finds it although the table no longer has
  // it. The Post then fails because its UPDATE meets no row.
  Q->Locate(QStringLiteral("BLKODU"), 3);
  Q->Edit();
  F("ADI")->SetAsString(QStringLiteral("x"));
  EXPECT_THROW(Q->Post(), EDatabaseError);
  Q->Cancel();
}

TEST_F(FbQueryTest, ParametersRetypeAndRefreshFindsTheRecordAgain) {
  Con->ExecSQL(QStringLiteral("INSERT INTO CARI (BLKODU, ADI) VALUES (300, 'Üç yüz')"));
  Con->ExecSQL(QStringLiteral("INSERT INTO CARI (BLKODU, ADI) VALUES (12, 'On iki')"));
  Q = std::make_unique<TADQuery>();
  Q->SetConnection(Con.get());
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM CARI WHERE BLKODU=:BLKODU"));
  ASSERT_EQ(Q->ParamCount(), 1);
  Q->ParamByName(QStringLiteral("blkodu"))->SetValue(QVariant::fromValue<quint8>(12));
  // An unset parameter takes its type from the first value, here a quint8. The small type is what
  // makes the value 300 fail further down.
  EXPECT_EQ(Q->ParamByName(QStringLiteral("BLKODU"))->DataType, ftByte);
  Q->Open();
  EXPECT_EQ(F("ADI")->AsString(), QStringLiteral("On iki"));
  // the parameter keeps its small type: 300 does not fit, and is not cut to 44
  Q->Close();
  Q->ParamByName(QStringLiteral("BLKODU"))->SetValue(300);
  EXPECT_THROW(Q->Open(), EDatabaseError);
  // Going back to ftUnknown lets the next value choose the type afresh, here ftLargeint.
  Q->ParamByName(QStringLiteral("BLKODU"))->DataType = ftUnknown;
  Q->ParamByName(QStringLiteral("BLKODU"))->SetValue(qlonglong(300));
  EXPECT_EQ(Q->ParamByName(QStringLiteral("BLKODU"))->DataType, ftLargeint);
  Q->Open();
  EXPECT_EQ(F("ADI")->AsString(), QStringLiteral("Üç yüz"));
  // changing the SQL keeps the values of parameters of the same name
  Q->SQL()->SetText(QStringLiteral("SELECT BLKODU, ADI FROM CARI WHERE BLKODU=:BLKODU OR BLKODU=:DIGER"));
  // BLKODU still holds 300 and DIGER is 1, so the query returns exactly two records.
  Q->ParamByName(QStringLiteral("DIGER"))->SetAsInteger(1);
  Q->Open();
  EXPECT_EQ(Q->RecordCount(), 2);

  Q->Locate(QStringLiteral("BLKODU"), 300);
  Con->ExecSQL(QStringLiteral("UPDATE CARI SET ADI='Yenilendi' WHERE BLKODU=300"));
  int Refreshes = 0;
  Q->BeforeRefresh = [&Refreshes](TDataSet *) { ++Refreshes; };
  // The query has no ORDER BY, so the record must be found again by its key and not by its place.
  Q->Refresh();
  EXPECT_EQ(Refreshes, 1);
  EXPECT_EQ(F("BLKODU")->AsInteger(), 300);
  EXPECT_EQ(F("ADI")->AsString(), QStringLiteral("Yenilendi"));
}

TEST_F(FbQueryTest, ExecSqlConnectionAndTransactions) {
  TADTransaction Tr;
  // Setting one side links both: the transaction knows the connection without a call of its own.
  Con->SetTransaction(&Tr);
  EXPECT_EQ(Tr.Connection(), Con.get());
  TADQuery U;
  U.SetConnection(Con.get());
  U.SQL()->SetText(QStringLiteral("UPDATE CARI SET BAKIYE = BAKIYE + :EK WHERE BLKODU > :K"));
  U.ParamByName(QStringLiteral("EK"))->SetAsFloat(1.25);
  U.ParamByName(QStringLiteral("K"))->SetAsInteger(1);
  int Before = 0;
  U.BeforeExecute = [&Before](TDataSet *) { ++Before; };
  Tr.StartTransaction();
  EXPECT_TRUE(Tr.Active());
  U.ExecSQL();
  EXPECT_EQ(Before, 1);
  EXPECT_EQ(U.RowsAffected(), 2);
  // The first run is undone but the transaction stays open for the second. Record 2 therefore ends
  // at 21 + 1.25 = 22.25 and not at 23.5.
  Tr.RollbackRetaining();
  EXPECT_TRUE(Tr.Active());
  U.ExecSQL();
  Tr.CommitRetaining();
  Tr.Commit();
  EXPECT_FALSE(Tr.Active());
  EXPECT_DOUBLE_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT BAKIYE FROM CARI WHERE BLKODU=2")).toDouble(), 22.25);
  // A query without a row gives a null value, not an error.
  EXPECT_TRUE(VarIsNull(Con->ExecSQLScalar(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU=99"))));
  // a repeated name takes its value again
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE BLKODU >= :K AND BLKODU <= :K + :N"),
                               {2, 1})
                .toInt(),
            2);
  EXPECT_TRUE(Con->ServerVersion().startsWith(QLatin1Char('3')));

  // errors reach the caller with the engine's text, through the execute-error event
  QString Seen;
  // The handler gets the error first, and the exception still reaches the caller afterwards.
  U.OnExecuteError = [&Seen](TObject *, int, int, EDatabaseError &E, TADErrorAction &) { Seen = E.Message; };
  U.SQL()->SetText(QStringLiteral("UPDATE YOK_TABLO SET A=1"));
  EXPECT_THROW(U.ExecSQL(), EDatabaseError);
  EXPECT_TRUE(Seen.contains(QStringLiteral("YOK_TABLO"))) << Seen.toStdString();

  // closing the connection closes its queries
  OpenCari();
  EXPECT_TRUE(Q->Active());
  Con->Close();
  EXPECT_FALSE(Q->Active());
  Q->Open(); // connects again
  EXPECT_EQ(Q->RecordCount(), 3);
}

TEST_F(FbQueryTest, ScriptRunsStatementsInOrderAndReportsTheFailingOne) {
  TADScript Scr;
  Scr.SetConnection(Con.get());
  TADSQLScript *S = Scr.SQLScripts().Add();
  // The procedure body holds a separator inside a literal and a :A that belongs to Firebird.
  // Neither may be cut or replaced when the script runs.
  S->SQL()->SetText(QStringLiteral("CREATE TABLE LOG_T (ID INTEGER, T VARCHAR(20));\n"
                                   "SET TERM ^ ;\n"
                                   "CREATE PROCEDURE EKLE (A INTEGER) AS BEGIN INSERT INTO LOG_T VALUES (:A, 'p;'); END^\n"
                                   "SET TERM ; ^\n"
                                   "EXECUTE PROCEDURE EKLE(1);\n"
                                   "INSERT INTO YOK_TABLO VALUES (1);\n"
                                   "EXECUTE PROCEDURE EKLE(2);\n"));
  QString Error;
  Scr.OnError = [&Error](TObject *, TObject *, EDatabaseError &E, TADErrorAction &) { Error = E.Message; };
  EXPECT_FALSE(Scr.ExecuteAll()); // goes on after the error
  EXPECT_TRUE(Error.contains(QStringLiteral("YOK_TABLO"))) << Error.toStdString();
  EXPECT_EQ(Scr.CallStack()->Text().trimmed(), QStringLiteral("Script 1 line 6: INSERT INTO YOK_TABLO VALUES (1)"));
  // Calls 1 and 2 of the procedure both left a row, although the statement between them failed.
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM LOG_T")).toInt(), 2);

  Scr.ScriptOptions.BreakOnError = true;
  S->SQL()->SetText(QStringLiteral("INSERT INTO YOK_TABLO VALUES (1); EXECUTE PROCEDURE EKLE(3);"));
  // The first statement fails and stops the script, so EKLE(3) does not run and the count stays at
  // 2.
  EXPECT_FALSE(Scr.ExecuteAll());
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM LOG_T")).toInt(), 2);
  Scr.OnError = nullptr; // without a handler the stopping error is raised
  EXPECT_THROW(Scr.ExecuteAll(), EDatabaseError);
}

TEST_F(FbQueryTest, IbxClassesRunOnTheSameEngine) {
  TIBDatabase Db;
  Db.DatabaseName = Path;
  Db.Params()->SetText(QStringLiteral("user_name=SYSDBA\npassword=masterkey\nlc_ctype=UTF8"));
  Db.LoginPrompt = false;
  TIBTransaction Tr;
  Tr.SetDefaultDatabase(&Db);
  Tr.Params()->SetText(QStringLiteral("read_committed\nrec_version\nnowait"));
  // Database and transaction are linked from both sides before the first statement, which connects
  // and reads through them.
  Db.SetDefaultTransaction(&Tr);

  TIBSQL Sql;
  Sql.SetDatabase(&Db);
  Sql.SetTransaction(&Tr);
  Sql.SQL()->SetText(QStringLiteral("SELECT ADI, BAKIYE FROM CARI WHERE BLKODU = :K"));
  Sql.ParamByName(QStringLiteral("K"))->SetAsInteger(2);
  Sql.ExecQuery(); // connects the database
  EXPECT_TRUE(Db.Connected());
  ASSERT_FALSE(Sql.Eof());
  EXPECT_EQ(Sql.Fields(0).AsString(), QStringLiteral("Cari 2"));
  EXPECT_DOUBLE_EQ(Sql.FieldByName(QStringLiteral("BAKIYE")).AsDouble(), 21);
  // The only row was current right after ExecQuery, so the first Next already reports the end.
  EXPECT_FALSE(Sql.Next());
  Sql.Close();

  Tr.StartTransaction();
  Sql.SQL()->SetText(QStringLiteral("UPDATE CARI SET ADI = 'IBX' WHERE BLKODU = 3"));
  Sql.ExecQuery();
  EXPECT_EQ(Sql.RowsAffected(), 1);
  Tr.CommitRetaining();
  // A retaining commit writes the change and leaves the transaction open; the plain Commit after
  // it ends it.
  EXPECT_TRUE(Tr.InTransaction());
  Tr.Commit();

  TIBQuery Q;
  Q.SetDatabase(&Db);
  Q.SetTransaction(&Tr);
  Q.SQL()->SetText(QStringLiteral("SELECT * FROM CARI WHERE BLKODU >= :K ORDER BY BLKODU"));
  Q.ParamByName(QStringLiteral("K"))->SetAsInteger(2);
  Q.Open();
  EXPECT_EQ(Q.RecordCount(), 2);
  Q.Last();
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("IBX"));

  TIBScript Scr;
  Scr.SetDatabase(&Db);
  Scr.Script()->SetText(QStringLiteral("UPDATE CARI SET ADI='S1' WHERE BLKODU=1;\nUPDATE YOK SET A=1;\n"));
  QString Err;
  int ErrLine = -1;
  // Setting Ignore makes the script carry on, so ExecuteScript returns normally even though the
  // second statement failed.
  Scr.OnExecuteError = [&](TObject *, const QString &E, const QString &, int Line, bool &Ignore) {
    Err = E;
    ErrLine = Line;
    Ignore = true;
  };
  Scr.ExecuteScript();
  EXPECT_TRUE(Err.contains(QStringLiteral("YOK")));
  // The failing statement is on the second line and is reported as 1, so this count starts at 0.
  // The call stack of TADScript starts at 1.
  EXPECT_EQ(ErrLine, 1);
  Scr.OnExecuteError = nullptr;
  EXPECT_THROW(Scr.ExecuteScript(), EDatabaseError);
  // The first statement of the script is committed although the second one raised.
  EXPECT_EQ(Seen()[0], QStringLiteral("1=S1"));
}

TEST_F(FbQueryTest, JoinedAndComputedColumnsAreNotWritten) {
  Con->ExecSQL(QStringLiteral("CREATE TABLE GRUP (KOD INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"));
  Con->ExecSQL(QStringLiteral("ALTER TABLE CARI ADD GRUP INTEGER"));
  Con->ExecSQL(QStringLiteral("INSERT INTO GRUP VALUES (1, 'Acenta')"));
  Con->ExecSQL(QStringLiteral("UPDATE CARI SET GRUP = 1"));
  Q = std::make_unique<TADQuery>();
  Q->SetConnection(Con.get());
  Q->SetCachedUpdates(true);
  Q->Open(QStringLiteral("SELECT C.BLKODU, C.ADI, G.AD AS GRUP_ADI, C.BAKIYE * 2 AS IKI_KAT "
                         "FROM CARI C LEFT JOIN GRUP G ON G.KOD = C.GRUP ORDER BY C.BLKODU"));
  // The origin names the real table and column behind the alias. The computed column has none.
  EXPECT_EQ(F("GRUP_ADI")->Origin, QStringLiteral("GRUP.AD"));
  EXPECT_TRUE(F("IKI_KAT")->Origin.isEmpty());
  Q->Edit();
  F("ADI")->SetAsString(QStringLiteral("Birleşik"));
  F("GRUP_ADI")->SetAsString(QStringLiteral("Değişmez"));
  F("IKI_KAT")->SetAsFloat(0);
  Q->Post();
  // Three fields were edited, but only ADI belongs to CARI. The joined name and the computed value
  // stay out of the statement.
  EXPECT_EQ(Q->GeneratedSql(usModified), QStringLiteral("UPDATE CARI SET ADI = ? WHERE BLKODU = ?"));
  EXPECT_EQ(Q->ApplyUpdates(0), 0);
  EXPECT_EQ(Seen()[0], QStringLiteral("1=Birleşik"));
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT AD FROM GRUP")).toString(), QStringLiteral("Acenta"));
}

TEST_F(FbQueryTest, InsertedRecordsTakeTheKeyTheDatabaseMakes) {
  Con->ExecSQL(QStringLiteral("CREATE TABLE KIMLIK (ID BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                              "ADI VARCHAR(20) NOT NULL)"));
  TADQuery K;
  K.SetConnection(Con.get());
  K.SetCachedUpdates(true);
  K.Open(QStringLiteral("SELECT * FROM KIMLIK"));
  // The key is left null, so the database makes one during the apply.
  K.AppendRecord({Variant(), QStringLiteral("bir")});
  K.AppendRecord({Variant(), Variant()}); // NOT NULL: the apply fails
  EXPECT_EQ(K.ApplyUpdates(), 1);
  K.First();
  EXPECT_TRUE(K.FieldByName(QStringLiteral("ID"))->IsNull()); // the undone key is not kept
  K.Last();
  // Only the second record needs correcting. The first still waits as an insert, and both are
  // written by the next apply.
  K.Edit();
  K.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("iki"));
  K.Post();
  EXPECT_EQ(K.ApplyUpdates(), 0);
  K.CommitUpdates();
  K.First();
  qint64 First = K.FieldByName(QStringLiteral("ID"))->AsLargeInt();
  EXPECT_GT(First, 0);
  K.Next();
  EXPECT_GT(K.FieldByName(QStringLiteral("ID"))->AsLargeInt(), First);
  // the key found its way back: the record can be changed and deleted
  K.Edit();
  K.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("üç"));
  K.Post();
  K.First();
  K.Delete();
  EXPECT_EQ(K.ApplyUpdates(), 0);
  // LIST joins the names of all rows, so a single name proves both the change of one record and
  // the deletion of the other.
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT LIST(ADI) FROM KIMLIK")).toString(), QStringLiteral("üç"));
}

// Every column type as the dataset stores it from the driver's row buffer, row by row
// against the driver's own typed getters on the same statement (NULLs, CHAR blanks,
// text that is ASCII, Latin-1 and beyond, negative and pre-1900 dates, scaled numbers,
// binary values), on a UTF-8 and a WIN1254 connection; then searches and edits on the
// stored text.
TEST_F(FbQueryTest, FetchedRowsHoldWhatTheDriverReads) {
  Con->ExecSQL(QStringLiteral(
      "CREATE TABLE TUM (ID INTEGER NOT NULL PRIMARY KEY, K SMALLINT, B BIGINT, N2 NUMERIC(15,2), N4 NUMERIC(9,4), "
      "N18 NUMERIC(18,3), F FLOAT, D DOUBLE PRECISION, DT DATE, TM TIME, TS TIMESTAMP, BO BOOLEAN, "
      "V VARCHAR(30), C CHAR(8), O CHAR(4) CHARACTER SET OCTETS, VO VARCHAR(6) CHARACTER SET OCTETS, "
      "M BLOB SUB_TYPE TEXT)"));
  // Row 1 mixes ordinary and extreme values, row 2 has zeros and empty text, row 3 is NULL apart
  // from its key, row 4 sits near the ends of the ranges, and row 5 has decimals with no exact
  // binary form.
  const char *const Rows[] = {
      "1, -32768, -9223372036854775807, -0.01, 12.3456, 123456789012345.678, 1.5, -2.675, '2024-02-29', "
      "'23:59:59.9999', '1899-12-29 12:00:00', TRUE, 'Müşteri Şişli', 'Ab  ', x'00FF2000', x'41', 'not'",
      "2, 0, 0, 0, 0, 0, 0, 0, '1899-12-30', '00:00:00', '1600-01-01 06:30:00.5', FALSE, '', '', x'20202020', x'4142', ''",
      "3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
      "4, 32767, 9223372036854775807, 9999999999999.99, -0.0001, -0.001, -1e30, 1e-300, '0001-01-01', "
      "'12:00:00', '9999-12-31 23:59:59.9999', TRUE, 'plain ascii text', 'İı ğĞ', x'FFFFFFFF', x'000102', 'ü'",
      "5, 7, 7, 1.05, 1.05, 1.05, 0.1, 0.1, '2015-01-01', '08:15:30.1234', '2020-01-01 00:00:00', NULL, "
      "'Çağrı Ödül Üzüm ıİ', 'Ünlü', NULL, NULL, NULL",
  };
  for (const char *R : Rows)
    Con->ExecSQL(QStringLiteral("INSERT INTO TUM VALUES (%1)").arg(QString::fromUtf8(R)));
  // with the blob, and without it (every value then comes from the row buffer)
  const QString Sqls[] = {QStringLiteral("SELECT * FROM TUM ORDER BY ID"),
                          QStringLiteral("SELECT ID, K, B, N2, N4, N18, F, D, DT, TM, TS, BO, V, C, O, VO "
                                         "FROM TUM ORDER BY ID")};
  // Two character sets and two statements give four passes over the same rows.
  for (const char *Charset : {"UTF8", "WIN1254"}) {
    for (const QString &Sql : Sqls) {
      SCOPED_TRACE(std::string(Charset) + ": " + Sql.toStdString());
      auto C = std::make_unique<TADConnection>();
      C->SetDriverName(QStringLiteral("IB"));
      C->Params()->SetText(QStringLiteral("Database=%1\nUser_Name=SYSDBA\nPassword=masterkey\nCharacterSet=%2")
                               .arg(Path, QLatin1String(Charset)));
      C->Open();
      TADQuery D;
      D.SetConnection(C.get());
      D.Open(Sql);
      // A second statement on the same connection walks the same order by ID, so one Fetch belongs
      // to one step of the dataset.
      auto S = C->DbConnection()->Prepare(Sql);
      S->Execute({});
      int N = 0;
      for (D.First(); !D.Eof(); D.Next()) {
        ASSERT_TRUE(S->Fetch());
        ++N;
        for (int I = 0; I < D.FieldCount(); ++I) {
          TField *Fd = D.Fields()[I];
          SCOPED_TRACE(Fd->FieldName().toStdString() + " of row " + std::to_string(N));
          // Checked with ASSERT, because comparing values makes no sense once the two sides
          // disagree about NULL.
          ASSERT_EQ(Fd->IsNull(), S->IsNull(I));
          if (S->IsNull(I))
            continue;
          // The storage kind of the field, not its SQL type, decides which getter of the driver is
          // the right one to compare with.
          switch (Fd->Storage()) {
          case TFieldStorage::Int:
            // A boolean is stored as the number 1 or 0, while the driver hands it over as a
            // boolean through Value.
            EXPECT_EQ(Fd->AsLargeInt(), Fd->DataType() == ftBoolean ? (S->Value(I).toBool() ? 1 : 0) : S->AsInt64(I));
            break;
          case TFieldStorage::Float:
            if (IsDateTimeType(Fd->DataType()))
              EXPECT_EQ(Fd->AsDateTime(), S->AsDateTime(I));
            else
              EXPECT_EQ(Fd->AsFloat(), S->AsDouble(I));
            break;
          case TFieldStorage::Text: EXPECT_EQ(Fd->AsString(), S->AsString(I)); break;
          case TFieldStorage::Bytes: EXPECT_EQ(Fd->AsBytes(), S->AsBytes(I)); break;
          }
        }
      }
      // The driver has no row left when the dataset is at its end, and N matches the inserted
      // rows, so neither side lost one.
      EXPECT_FALSE(S->Fetch());
      EXPECT_EQ(N, int(std::size(Rows)));
      // Ends the extra cursor before the record is changed on this connection.
      S.reset();
      // The text as stored: found case-blind and by its start, kept through an edit of
      // another field, written back unchanged.
      EXPECT_TRUE(D.Locate(QStringLiteral("V"), QStringLiteral("müşteri şişli"), loCaseInsensitive));
      EXPECT_EQ(D.FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
      // The start of a value is enough here: row 5 begins with these letters. The longer text
      // below fails because the letter after Ö is d, not z.
      EXPECT_TRUE(D.Locate(QStringLiteral("V"), QStringLiteral("Çağrı Ö"), loPartialKey));
      EXPECT_EQ(D.FieldByName(QStringLiteral("ID"))->AsInteger(), 5);
      EXPECT_FALSE(D.Locate(QStringLiteral("V"), QStringLiteral("Çağrı Öz"), loPartialKey));
      ASSERT_TRUE(D.Locate(QStringLiteral("ID"), 1));
      D.Edit();
      D.FieldByName(QStringLiteral("K"))->SetAsInteger(11);
      D.Post();
      EXPECT_EQ(D.FieldByName(QStringLiteral("V"))->AsString(), QStringLiteral("Müşteri Şişli"));
      EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT V || '|' || K FROM TUM WHERE ID = 1")).toString(),
                QStringLiteral("Müşteri Şişli|11"));
      // Puts the old value back, so the next pass reads the same row 1 again.
      Con->ExecSQL(QStringLiteral("UPDATE TUM SET K = -32768 WHERE ID = 1"));
    }
  }
}

TEST(ADConnection, MSSQLKeepsItsDialectButCannotConnect) {
  TADConnection C;
  C.Params()->Add(QStringLiteral("DriverID=MSSQL"));
  C.Params()->Add(QStringLiteral("Server=SRV\\SQLEXPRESS"));
  // The driver name comes from the DriverID parameter, and the dialect is known without a
  // connection.
  EXPECT_EQ(C.DriverName(), QStringLiteral("MSSQL"));
  EXPECT_EQ(C.RDBMSKind(), mkMSSQL);
  try {
    C.Open();
    FAIL();
  } catch (EDatabaseError &E) {
    EXPECT_TRUE(E.Message.contains(QStringLiteral("SQL Server")));
  }
  EXPECT_FALSE(C.Connected());
  EXPECT_EQ(C.Params()->Values(QStringLiteral("Server")), QStringLiteral("SRV\\SQLEXPRESS"));
}

TEST(ADConnection, QuotesOnlyNamesThatNeedIt) {
  // Firebird folds unquoted names to upper case, so CARI can stay bare while Cari would be looked
  // up as CARI. SQLite ignores the case, and SQL Server quotes with brackets.
  EXPECT_EQ(QuoteSqlName(QStringLiteral("CARI"), mkFirebird), QStringLiteral("CARI"));
  EXPECT_EQ(QuoteSqlName(QStringLiteral("Cari"), mkFirebird), QStringLiteral("\"Cari\""));
  EXPECT_EQ(QuoteSqlName(QStringLiteral("Cari"), mkSQLite), QStringLiteral("Cari"));
  EXPECT_EQ(QuoteSqlName(QStringLiteral("A B"), mkMSSQL), QStringLiteral("[A B]"));
}

// A connection and its transaction, a database and its default transaction point at each
// other: one side letting go of the other must not leave the other's reference dangling
// when that one is freed; a freed connection or database leaves its queries without it.
TEST(ADConnection, ReferencesBetweenConnectionsTransactionsAndQueriesClearWhenOneGoes) {
  struct TCase {
    const char *Name;
    std::function<TComponent *()> Run; // what is left referred to after the freeing
  };
  const TCase Cases[] = {
      {"transaction let go of its connection, then freed",
       [] {
         TADConnection C;
         // Created with new, so that the case itself decides when it is freed while its partner is
         // still alive.
         auto *T = new TADTransaction;
         C.SetTransaction(T);
         EXPECT_EQ(T->Connection(), &C);
         T->SetConnection(nullptr);
         delete T;
         return static_cast<TComponent *>(C.Transaction());
       }},
      {"connection freed under its transaction",
       [] {
         TADTransaction T;
         auto *C = new TADConnection;
         C->SetTransaction(&T);
         delete C;
         return static_cast<TComponent *>(T.Connection());
       }},
      {"default transaction let go of its database, then freed",
       [] {
         TIBDatabase Db;
         auto *T = new TIBTransaction;
         Db.SetDefaultTransaction(T);
         EXPECT_EQ(T->DefaultDatabase(), &Db);
         T->SetDefaultDatabase(nullptr);
         delete T;
         return static_cast<TComponent *>(Db.DefaultTransaction());
       }},
      {"connection freed under a query",
       [] {
         TADQuery Q;
         auto *C = new TADConnection;
         Q.SetConnection(C);
         delete C;
         return static_cast<TComponent *>(Q.Connection());
       }},
      {"database freed under an IBX query",
       [] {
         TIBQuery Q;
         auto *Db = new TIBDatabase;
         Q.SetDatabase(Db);
         // The query works on the connection inside the database object, so both references have
         // to clear when that object goes.
         EXPECT_EQ(Q.Connection(), Db->Connection());
         delete Db;
         EXPECT_EQ(Q.Connection(), nullptr);
         return static_cast<TComponent *>(Q.Database());
       }},
      {"database freed under an IBX statement and script",
       [] {
         TIBSQL S;
         TIBScript Scr;
         auto *Db = new TIBDatabase;
         auto *T = new TIBTransaction;
         T->SetDefaultDatabase(Db);
         S.SetTransaction(T);
         Scr.SetDatabase(Db);
         Scr.Transaction = T;
         // The statement was given only a transaction and takes its database from it.
         EXPECT_EQ(S.Database(), Db);
         delete T;
         EXPECT_EQ(Scr.Transaction, nullptr);
         EXPECT_EQ(S.Transaction(), nullptr);
         delete Db;
         EXPECT_EQ(Scr.Database(), nullptr);
         return static_cast<TComponent *>(S.Database());
       }},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Run returns the reference as read after the deletion. It is compared but not dereferenced,
    // so a stale pointer shows up as a plain test failure.
    EXPECT_EQ(C.Run(), nullptr);
  }
}

// SQLite -------------------------------------------------------------------------------

namespace {
std::unique_ptr<TADConnection> SqliteConnection(const QString &APath) {
  auto C = std::make_unique<TADConnection>();
  C->SetDriverName(QStringLiteral("SQLite"));
  C->Params()->Add(QStringLiteral("Database=") + APath);
  C->Open();
  return C;
}
} // namespace

TEST(SqliteQuery, TurkishTextRoundTripsThroughCachedUpdates) {
  QString Path = Testing::Home() + QStringLiteral("temp.asdb");
  std::unique_ptr<TADConnection> C;
  try {
    C = SqliteConnection(Path);
  } catch (EDatabaseError &E) {
    // Without the driver the test counts as skipped, not as failed.
    GTEST_SKIP() << "SQLite driver not available: " << E.Message.toStdString();
  }
  C->ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, ADI VARCHAR(40), TUTAR FLOAT)"));
  C->ExecSQL(QStringLiteral("INSERT INTO T VALUES (1, 'a', 1.5)"));
  TADQuery Q;
  Q.SetConnection(C.get());
  Q.SetCachedUpdates(true);
  Q.Open(QStringLiteral("SELECT * FROM T"));
  EXPECT_TRUE(Q.FieldByName(QStringLiteral("ID"))->ProviderFlags & pfInKey);
  Q.Edit();
  Q.FieldByName(QStringLiteral("ADI"))->SetAsString(Turkish);
  Q.Post();
  Q.AppendRecord({2, QStringLiteral("İkinci"), 2.5});
  EXPECT_EQ(Q.ApplyUpdates(), 0);
  Q.CommitUpdates();
  auto Other = SqliteConnection(Path);
  EXPECT_EQ(Other->ExecSQLScalar(QStringLiteral("SELECT ADI FROM T WHERE ID=1")).toString(), Turkish);
  EXPECT_EQ(Other->ExecSQLScalar(QStringLiteral("SELECT ADI FROM T WHERE ID=2")).toString(), QStringLiteral("İkinci"));
  // SQLite locks the whole file, so the reading connection is closed before the next writes.
  Other.reset();
  // a failing apply leaves the table as it was
  Q.Append();
  Q.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
  Q.Post();
  // Key 1 is taken, so the apply reports one error. CancelUpdates then drops the waiting insert.
  EXPECT_EQ(Q.ApplyUpdates(), 1);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
  Q.CancelUpdates();

  // immediate posts: an automatic key comes back into the record
  C->ExecSQL(QStringLiteral("CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(20))"));
  TADQuery A;
  A.SetConnection(C.get());
  A.Open(QStringLiteral("SELECT * FROM A"));
  A.Append();
  A.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Işık"));
  A.Post();
  EXPECT_EQ(A.FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
  // The second Post updates the record by the key that came back from the first one.
  A.Edit();
  A.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Gölge"));
  A.Post();
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT ADI FROM A WHERE ID=1")).toString(), QStringLiteral("Gölge"));
}

TEST_F(FbQueryTest, TheUpdateModeDecidesWhetherAChangeMadeMeanwhileIsOverwritten) {
  // Two users read Cari 1; the other one saves first, then this query saves.
  const struct {
    const char *Case;
    TADUpdateMode Mode;
    const char *OtherSets;   // what the other user changed
    const char *ThisChanges; // the column this query changes
    const char *Sql;         // the statement this query writes
    bool Refused;
  } Cases[] = {
      {"key only: the other user's name is overwritten", upWhereKeyOnly, "ADI='Baskasi'", "ADI",
       "UPDATE CARI SET ADI = ? WHERE BLKODU = ?", false},
      {"changed: the same column changed meanwhile is refused", upWhereChanged, "ADI='Baskasi'", "ADI",
       "UPDATE CARI SET ADI = ? WHERE BLKODU = ? AND ADI = ?", true},
      {"changed: a number changed meanwhile is refused", upWhereChanged, "BAKIYE=99", "BAKIYE",
       "UPDATE CARI SET BAKIYE = ? WHERE BLKODU = ? AND BAKIYE = ?", true},
      {"changed: another column changed meanwhile is kept beside this one", upWhereChanged, "BAKIYE=99", "ADI",
       "UPDATE CARI SET ADI = ? WHERE BLKODU = ? AND ADI = ?", false},
      {"all: any column changed meanwhile is refused", upWhereAll, "BAKIYE=99", "ADI",
       "UPDATE CARI SET ADI = ? WHERE BLKODU = ? AND ADI = ? AND BAKIYE = ? AND TARIH IS NULL AND NOTLAR IS NULL",
       true},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Case);
    // Puts record 1 back to known values, since the case before may have changed it.
    Con->ExecSQL(QStringLiteral("UPDATE CARI SET ADI='Cari 1', BAKIYE=10.5 WHERE BLKODU=1"));
    OpenCari();
    Q->UpdateOptions.UpdateMode = C.Mode;
    // The query has already read the record, so this save by another connection happens behind its
    // back.
    FbConnection(Path)->ExecSQL(QStringLiteral("UPDATE CARI SET %1 WHERE BLKODU=1").arg(QLatin1String(C.OtherSets)));
    Q->Edit();
    if (QLatin1String(C.ThisChanges) == QLatin1String("ADI"))
      F("ADI")->SetAsString(QStringLiteral("Bu kullanıcı"));
    else
      F("BAKIYE")->SetAsFloat(1);
    Q->Post();
    // The WHERE part carries the values as first read. A column that was NULL is tested with IS
    // NULL, because a comparison with NULL never matches.
    EXPECT_EQ(Q->GeneratedSql(usModified), QString::fromUtf8(C.Sql));
    // A refusal is an UPDATE that meets no row and counts as one error.
    EXPECT_EQ(Q->ApplyUpdates(0), C.Refused ? 1 : 0);
    auto Other = FbConnection(Path);
    const QString Adi = Other->ExecSQLScalar(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU=1")).toString();
    const double Bakiye = Other->ExecSQLScalar(QStringLiteral("SELECT BAKIYE FROM CARI WHERE BLKODU=1")).toDouble();
    if (C.Refused) {
      // Nothing of this query is written; the message names the table and the key; the
      // change waits in the query.
      EXPECT_EQ(Q->LastApplyError(), QStringLiteral("The record was not found in table CARI (BLKODU = 1): it was "
                                                    "changed or deleted by another user"));
      EXPECT_NE(Adi, QStringLiteral("Bu kullanıcı"));
      EXPECT_NE(Bakiye, 1.0);
      EXPECT_TRUE(Q->UpdatesPending());
    } else {
      const bool Adini = QLatin1String(C.ThisChanges) == QLatin1String("ADI");
      EXPECT_EQ(Adi, Adini ? QStringLiteral("Bu kullanıcı") : QStringLiteral("Baskasi"));
      // With the key-only mode the other user changed the name, so the balance is still 10.5. In
      // the accepted case of the changed mode the 99 of the other user stays beside the new name.
      EXPECT_EQ(Bakiye, C.Mode == upWhereKeyOnly ? 10.5 : 99.0);
    }
    // Drops a refused change together with its query before the record is reset for the next case.
    Q.reset();
  }
}

// Dates, times, time stamps and blobs in the changed-row check on Firebird: a column that
// another desk changed meanwhile refuses the save, as any other column does; a desk saving
// alone, again and again, with times that carry fractions of a millisecond (as the engine
// keeps 1/10000 s), is never refused, and the engine keeps what the record holds.
TEST(FbChangedRowTest, DatesTimesAndBlobsChangedMeanwhileAreRefusedAndADeskAloneNeverIs) {
  const QString Path = Testing::Home() + QStringLiteral("tarih.fdb");
  DbDriver::CreateFirebirdDatabase(Path, QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 8192,
                                   QStringLiteral("WIN1254"));
  auto Con = FbConnection(Path);
  Con->ExecSQL(QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, GUN DATE, SAAT TIME, AN TIMESTAMP, "
                              "NOTLAR BLOB SUB_TYPE TEXT, RESIM BLOB SUB_TYPE BINARY)"));
  const QString Ilk = QStringLiteral("INSERT INTO K VALUES (1, '2026-03-13', '12:00:00.1234', "
                                     "'2026-03-10 14:00:00.5678', 'ilk not', x'0001')");
  // Opens the single row with cached updates and the mode that checks changed columns. The query
  // only refers to the connection, which the caller must keep alive.
  auto Ac = [&](TADConnection *AC) {
    auto Q = std::make_unique<TADQuery>();
    Q->SetConnection(AC);
    Q->SetCachedUpdates(true);
    Q->UpdateOptions.UpdateMode = upWhereChanged;
    Q->SQL()->SetText(QStringLiteral("SELECT * FROM K WHERE ID = 1"));
    Q->Open();
    return Q;
  };
  const double Gun = EncodeDate(2026, 3, 15);
  // 1/10000 s of a day, as the engine counts.
  const double Birim = 1.0 / 864000000.0;
  // Different N give different values for the steps used here. For SAAT and N = 2 this is
  // 14:00:00.1234; NOTLAR switches between text for even N and an empty string for odd N, and
  // RESIM grows by 1000 bytes with each step.
  const struct {
    const char *Alan;
    std::function<void(TField *, int)> Degistir; // the desk's change, the Nth
  } Alanlar[] = {
      {"GUN", [&](TField *F, int N) { F->SetAsDateTime(Gun + N); }},
      {"SAAT", [&](TField *F, int N) { F->SetAsDateTime(0.5 + N / 24.0 + 1234 * Birim); }},
      {"AN", [&](TField *F, int N) { F->SetAsDateTime(Gun + 0.75 + N * 5678 * Birim); }},
      {"NOTLAR", [](TField *F, int N) { F->SetAsString(N % 2 ? QString() : QStringLiteral("not %1 İğ").arg(N)); }},
      {"RESIM", [](TField *F, int N) { F->SetValue(QByteArray(N * 1000, char(N))); }},
  };
  for (const auto &A : Alanlar) {
    SCOPED_TRACE(A.Alan);
    const QString Ad = QString::fromLatin1(A.Alan);
    // Two desks read the row; the first saves its change, the second's is refused and
    // nothing of it is written.
    Con->ExecSQL(QStringLiteral("DELETE FROM K"));
    Con->ExecSQL(Ilk);
    auto IkinciMasa = FbConnection(Path);
    // Both queries read the row before either saves, so the second one holds values that are out
    // of date after the first save.
    auto Birinci = Ac(Con.get()), Ikinci = Ac(IkinciMasa.get());
    Birinci->Edit();
    A.Degistir(Birinci->FieldByName(Ad), 2);
    Birinci->Post();
    EXPECT_EQ(Birinci->ApplyUpdates(0), 0) << Birinci->LastApplyError().toStdString();
    Birinci->CommitUpdates();
    // Keeps the column as text after the first save. The same text must be read again once the
    // second save was refused.
    const QString Kaydedilen =
        FbConnection(Path)->ExecSQLScalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(8000)) FROM K").arg(Ad)).toString();
    Ikinci->Edit();
    A.Degistir(Ikinci->FieldByName(Ad), 3);
    Ikinci->Post();
    EXPECT_EQ(Ikinci->ApplyUpdates(0), 1);
    EXPECT_EQ(Ikinci->LastApplyError(), QStringLiteral("The record was not found in table K (ID = 1): it was "
                                                       "changed or deleted by another user"));
    EXPECT_EQ(FbConnection(Path)->ExecSQLScalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(8000)) FROM K").arg(Ad)).toString(),
              Kaydedilen);
    Ikinci.reset();
    // One desk alone saves the column again and again, each time from what it saved last:
    // never refused, and the engine holds the record's value.
    for (int N = 4; N < 10; ++N) {
      SCOPED_TRACE(N);
      Birinci->Edit();
      A.Degistir(Birinci->FieldByName(Ad), N);
      Birinci->Post();
      ASSERT_EQ(Birinci->ApplyUpdates(0), 0) << Birinci->LastApplyError().toStdString();
      Birinci->CommitUpdates();
      auto OkuyanMasa = FbConnection(Path);
      auto Okuyan = Ac(OkuyanMasa.get());
      TField *F = Birinci->FieldByName(Ad), *G = Okuyan->FieldByName(Ad);
      // A time is a fraction of a day in a double, so both sides are rounded to whole units of
      // 1/10000 s before they are compared.
      if (IsDateTimeType(F->DataType()))
        EXPECT_EQ(std::llround(F->AsDateTime() / Birim), std::llround(G->AsDateTime() / Birim));
      else
        EXPECT_EQ(F->AsString(), G->AsString());
    }
  }
}

// The field definitions from the prepared statement, on both drivers: the same as an open
// of the same columns that reads no row gives, with the before-open step run and the statement itself not run
// (its one column that fails at run time does not fail the description; the open of it
// does). The query stays closed, and its fields made from the definitions open with the
// statement later.
namespace {
// Writes one definition per entry as name:type:size:precision:origin, so two sets of definitions
// can be compared as lists and a difference is readable.
QStringList Tanimlar(TDataSet &ADataSet) {
  QStringList L;
  for (int I = 0; I < ADataSet.FieldDefs().Count(); ++I) {
    const TFieldDef &D = ADataSet.FieldDefs().Items(I);
    L << QStringLiteral("%1:%2:%3:%4:%5").arg(D.Name).arg(int(D.DataType)).arg(D.Size).arg(D.Precision).arg(D.Origin);
  }
  return L;
}
} // namespace

TEST(QueryDescribe, FieldDefsComeFromThePreparedStatementWithoutRunningIt) {
  struct TCase {
    const char *Driver;
    std::function<std::unique_ptr<TADConnection>()> Connect;
    // Both columns must have the same type, as the definitions of one are compared with those of
    // the other. In SQLite the absolute value of the smallest 64-bit integer overflows and raises
    // an error.
    QString Failing, Runnable; // a column that fails when it is computed, its runnable twin
  };
  const QString Fb = Testing::Home() + QStringLiteral("describe.fdb");
  DbDriver::CreateFirebirdDatabase(Fb, QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 8192,
                                   QStringLiteral("WIN1254"));
  const TCase Cases[] = {
      {"IB", [&] { return FbConnection(Fb); }, QStringLiteral("CAST('yok' AS INTEGER)"),
       QStringLiteral("CAST('1' AS INTEGER)")},
      {"SQLite", [] { return SqliteConnection(Testing::Home() + QStringLiteral("describe.asdb")); },
       QStringLiteral("abs(-9223372036854775808)"), QStringLiteral("abs(-1)")},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Driver);
    std::unique_ptr<TADConnection> Con;
    try {
      Con = C.Connect();
    } catch (EDatabaseError &E) {
      GTEST_SKIP() << C.Driver << " driver not available: " << E.Message.toStdString();
    }
    Con->ExecSQL(QStringLiteral("CREATE TABLE HAREKET (BLKODU BIGINT NOT NULL PRIMARY KEY, ADI VARCHAR(40), "
                                "TUTAR NUMERIC(15,2), TARIH DATE)"));
    Con->ExecSQL(QStringLiteral("INSERT INTO HAREKET (BLKODU, ADI, TUTAR, TARIH) VALUES (1, 'Bir', 10.25, NULL)"));
    const QString Metin = QStringLiteral("SELECT H.*, %1 AS HESAP FROM HAREKET H WHERE H.BLKODU > :K");

    TADQuery Acik;
    Acik.SetConnection(Con.get());
    Acik.SQL()->SetText(Metin.arg(C.Runnable));
    // No row (SQLite types an expression column from the first row otherwise).
    Acik.ParamByName(QStringLiteral("K"))->SetAsInteger(1000);
    Acik.Open();
    const QStringList Beklenen = Tanimlar(Acik);
    Acik.Close();
    // Four table columns and the computed HESAP.
    ASSERT_EQ(Beklenen.size(), 5);

    TADQuery Q;
    Q.SetConnection(Con.get());
    int OnceAcilis = 0;
    Q.BeforeOpen = [&](TDataSet *) { ++OnceAcilis; };
    Q.SQL()->SetText(Metin.arg(C.Failing));
    // K has no value at this point, and the description does not need one.
    Q.DescribeFieldDefs();
    EXPECT_EQ(Tanimlar(Q), Beklenen);
    EXPECT_EQ(OnceAcilis, 1);
    EXPECT_FALSE(Q.Active());
    // With 0 as the limit row 1 is selected, so the failing column is now really computed and the
    // open raises.
    Q.ParamByName(QStringLiteral("K"))->SetAsInteger(0);
    EXPECT_THROW(Q.Open(), EDatabaseError);
    EXPECT_FALSE(Q.Active());

    // Fields made from the definitions, then the runnable statement opened with them.
    TADQuery L;
    L.SetConnection(Con.get());
    L.SQL()->SetText(Metin.arg(C.Runnable));
    L.DescribeFieldDefs();
    // release() gives up the smart pointer's ownership, so the field lives on after the statement,
    // attached to the query.
    for (int I = 0; I < L.FieldDefs().Count(); ++I)
      L.FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(&L);
    L.ParamByName(QStringLiteral("K"))->SetAsInteger(0);
    L.Open();
    EXPECT_EQ(L.RecordCount(), 1);
    EXPECT_EQ(L.FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Bir"));
    EXPECT_DOUBLE_EQ(L.FieldByName(QStringLiteral("TUTAR"))->AsFloat(), 10.25);
    EXPECT_EQ(L.FieldByName(QStringLiteral("HESAP"))->AsInteger(), 1);
    // An open query is not described again; a statement without rows has nothing to describe.
    EXPECT_THROW(L.DescribeFieldDefs(), EDatabaseError);
    // Closed first, so that the next error comes from the statement without columns and not from
    // the open query.
    L.Close();
    L.SQL()->SetText(QStringLiteral("DELETE FROM HAREKET WHERE BLKODU < 0"));
    EXPECT_THROW(L.DescribeFieldDefs(), EDatabaseError);
  }
}

// A query closed and opened again keeps no definition its columns do not make: whatever
// happened between (nothing, definitions changed by hand, another text, columns of one
// name), its definitions and fields are those a new query of the same text gets.
TEST_F(FbQueryTest, AQueryOpenedAgainHasTheDefinitionsOfANewOne) {
  // Extends the definition list with FieldNo and Required and adds the names and classes of the
  // fields as a last entry, so a wrong field is noticed as well as a wrong definition.
  const auto Tam = [](TDataSet &D) {
    QStringList L = Tanimlar(D);
    for (int I = 0; I < D.FieldDefs().Count(); ++I)
      L[I] += QStringLiteral(":%1:%2").arg(D.FieldDefs().Items(I).FieldNo).arg(D.FieldDefs().Items(I).Required);
    QStringList Alanlar;
    for (TField *F : D.Fields())
      Alanlar << F->FieldName() + QLatin1Char(':') + F->ClassName();
    return L << Alanlar.join(QLatin1Char(','));
  };
  // The yardstick: a query object that has never seen another text or a changed definition.
  const auto Yeni = [&](const QString &AMetin) {
    TADQuery N;
    N.SetConnection(Con.get());
    N.SQL()->SetText(AMetin);
    N.Open();
    return Tam(N);
  };
  const QString Hepsi = QStringLiteral("SELECT * FROM CARI ORDER BY BLKODU");
  // Three columns share one name when case is ignored, so the query has to tell them apart by
  // itself.
  const QString Ikiz = QStringLiteral("SELECT ADI, ADI, BAKIYE AS adi FROM CARI");
  struct TCase {
    const char *Ne;
    QString Metin; // the text of the second open
    std::function<void(TADQuery &)> Arada;
  };
  const TCase Cases[] = {
      {"nothing", Hepsi, [](TADQuery &) {}},
      {"a definition renamed", Hepsi, [](TADQuery &A) { A.FieldDefs().Items(1).Name = QStringLiteral("SOYADI"); }},
      {"a size changed", Hepsi, [](TADQuery &A) { A.FieldDefs().Items(1).Size = 5; }},
      {"definitions cleared", Hepsi, [](TADQuery &A) { A.FieldDefs().Clear(); }},
      {"another text", QStringLiteral("SELECT BAKIYE, BLKODU FROM CARI"), [](TADQuery &) {}},
      {"columns of one name", Ikiz, [](TADQuery &) {}},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Ne);
    // Six cases with two starting texts make twelve runs, and in several of them the text changes
    // between the two opens.
    for (const QString &Ilk : {Hepsi, Ikiz}) {
      TADQuery A;
      A.SetConnection(Con.get());
      A.SQL()->SetText(Ilk);
      A.Open();
      // Confirms that the first open matches a new query, so a later difference must come from
      // what happened in between.
      ASSERT_EQ(Tam(A), Yeni(Ilk));
      A.Close();
      // Runs while the query is closed, after its definitions were filled by the first open and
      // before the second one has to make them anew.
      C.Arada(A);
      A.SQL()->SetText(C.Metin);
      A.Open();
      EXPECT_EQ(Tam(A), Yeni(C.Metin));
      // None of the texts filters, so the three rows of the fixture must come back.
      EXPECT_EQ(A.RecordCount(), 3);
    }
  }
}
