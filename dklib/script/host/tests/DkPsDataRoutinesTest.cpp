// The data routines of scripts on a real hotel database.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkPascalScriptU.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <gtest/gtest.h>

using Script::TValue;

namespace {

TEST(DkPsDataRoutines, ExecSqlCommitsEvenWhenNoRowChanged) {
  const QString Path = Testing::HotelDatabase(Testing::THotelDbLevel::Base);
  // The connection and Genel are declared before the host, so they are destroyed after it and the
  // script's Db never outlives the real one.
  std::unique_ptr<TDkAdConnection> Db = Testing::OpenConnection(Path);
  Db->ExecSQL(QStringLiteral("CREATE TABLE BETIK_T (A INTEGER)"));
  TDkGenelCmp Genel;
  TDkPascalScript S;
  S.SetComponent(&Genel, nullptr);
  // Declared as a plain TObject: the script has no need of its members and only hands it to the
  // data routines.
  S.AddVariableObject(QStringLiteral("Db"), QStringLiteral("TObject"), Db.get());
  // Bos matches no row, because no A is 99. The table named in Hatali does not exist, but the
  // compiler sees only a string, so the mistake appears when the procedure runs.
  const TCompileResult R = S.Compile(QStringLiteral(
      "procedure Bos; begin ExecSQL(Db, 'UPDATE BETIK_T SET A = 2 WHERE A = 99'); end;\n"
      "procedure Ekle; begin ExecSQL(Db, 'INSERT INTO BETIK_T (A) VALUES (5)'); end;\n"
      "function Oku: Variant; begin Result := SQLCalistir1(Db, 'SELECT COUNT(*) FROM BETIK_T', -1); end;\n"
      "procedure Hatali; begin ExecSQL(Db, 'UPDATE YOK_T SET A = 1'); end;\n"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  // Work left pending on the connection is committed by a statement that changes nothing.
  Db->TxOptions.AutoCommit = false;
  // With auto commit off, the row inserted next stays pending until something commits it, and
  // nothing in the test itself does.
  Db->StartTransaction();
  Db->ExecSQL(QStringLiteral("INSERT INTO BETIK_T (A) VALUES (1)"));
  S.PSScript()->Call(QStringLiteral("Bos"));
  // Bos changed no row and yet ended the transaction that the test had opened, so a caller cannot
  // keep work pending across a script's ExecSQL.
  EXPECT_FALSE(Db->InTransaction());
  std::unique_ptr<TDkAdConnection> Other = Testing::OpenConnection(Path);
  // Read through a second connection, which sees only committed rows. Db would count its own
  // pending row as well and prove nothing.
  EXPECT_EQ(Other->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM BETIK_T")).toInt(), 1);
  S.PSScript()->Call(QStringLiteral("Ekle"));
  // Opened anew so that the count comes from a fresh view of the data and not from one that began
  // before the insert.
  Other->Close();
  Other = Testing::OpenConnection(Path);
  EXPECT_EQ(Other->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM BETIK_T")).toInt(), 2);
  // The pending row with 1 and the row with 5 from Ekle, counted through the script's own
  // connection.
  EXPECT_EQ(S.PSScript()->Call(QStringLiteral("Oku")).AsInt(), 2);
  // A failing statement raises into the script.
  EXPECT_THROW(S.PSScript()->Call(QStringLiteral("Hatali")), Exception);
}

// A script's SQL list runs as one script and is emptied, a refused line raises into the
// script, and a query it edits is saved by TrsCommitScr on the query's own connection.
TEST(DkPsDataRoutines, ScriptListsAndTheQuerysSaveCommitOnTheConnection) {
  const QString Path = Testing::HotelDatabase(Testing::THotelDbLevel::Base);
  std::unique_ptr<TDkAdConnection> Db = Testing::OpenConnection(Path);
  // The primary key is what makes a line fail below: Liste(3, 1) tries to insert 1 a second time.
  // B may be null, so the rows can be added without it.
  Db->ExecSQL(QStringLiteral("CREATE TABLE BETIK_L (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(10))"));
  TDkGenelCmp Genel;
  TDkPascalScript S;
  S.SetComponent(&Genel, nullptr);
  S.AddVariableObject(QStringLiteral("Db"), QStringLiteral("TObject"), Db.get());
  // Liste is true only if the run succeeded and the list is empty afterwards, and its finally
  // frees the list even when the run raises. In Duzelt, TrsCommitScr gets only the query, after
  // Post and before Free, and takes the connection from it.
  const TCompileResult R = S.Compile(QStringLiteral(
      "function Liste(A, B: Integer): Boolean;\n"
      "var L: TStringList;\n"
      "begin\n"
      "  L := TStringList.Create;\n"
      "  L.Add('INSERT INTO BETIK_L (A) VALUES (' + IntToStr(A) + ')');\n"
      "  L.Add('INSERT INTO BETIK_L (A) VALUES (' + IntToStr(B) + ')');\n"
      "  try Result := SQLCalistirScr(Db, L, True, ';', False) and (L.Count = 0); finally L.Free; end;\n"
      "end;\n"
      "procedure Duzelt(A: Integer; B: String);\n"
      "var Q: TDataSet;\n"
      "begin\n"
      "  Q := QueryCreate(Db, 'SELECT * FROM BETIK_L WHERE A = ' + IntToStr(A));\n"
      "  try Q.Edit; Q.FieldByName('B').AsString := B; Q.Post; TrsCommitScr([Q]); finally Q.Free; end;\n"
      "end;\n"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  // Opens a new connection for each question, so an answer contains only what has been committed.
  auto Oku = [&](const QString &ASql) {
    std::unique_ptr<TDkAdConnection> Other = Testing::OpenConnection(Path);
    return Other->ExecSQLScalar(ASql);
  };
  EXPECT_TRUE(S.PSScript()->Call(QStringLiteral("Liste"), {TValue(1), TValue(2)}).AsBool());
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BETIK_L")).toInt(), 2);
  // A line the database refuses raises into the script.
  EXPECT_THROW(S.PSScript()->Call(QStringLiteral("Liste"), {TValue(3), TValue(1)}), Exception);
  // Row 2 comes from the first Liste, so the query has a record to edit. Coming after the refused
  // list, this also shows that the connection can still be used.
  S.PSScript()->Call(QStringLiteral("Duzelt"), {TValue(2), TValue(QStringLiteral("iki"))});
  EXPECT_EQ(Oku(QStringLiteral("SELECT B FROM BETIK_L WHERE A = 2")).toString(), QStringLiteral("iki"));
}

} // namespace
