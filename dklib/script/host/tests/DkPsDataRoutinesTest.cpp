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
  std::unique_ptr<TDkAdConnection> Db = Testing::OpenConnection(Path);
  Db->ExecSQL(QStringLiteral("CREATE TABLE BETIK_T (A INTEGER)"));
  TDkGenelCmp Genel;
  TDkPascalScript S;
  S.SetComponent(&Genel, nullptr);
  S.AddVariableObject(QStringLiteral("Db"), QStringLiteral("TObject"), Db.get());
  const TCompileResult R = S.Compile(QStringLiteral(
      "procedure Bos; begin ExecSQL(Db, 'UPDATE BETIK_T SET A = 2 WHERE A = 99'); end;\n"
      "procedure Ekle; begin ExecSQL(Db, 'INSERT INTO BETIK_T (A) VALUES (5)'); end;\n"
      "function Oku: Variant; begin Result := SQLCalistir1(Db, 'SELECT COUNT(*) FROM BETIK_T', -1); end;\n"
      "procedure Hatali; begin ExecSQL(Db, 'UPDATE YOK_T SET A = 1'); end;\n"));
  ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString();
  // Work left pending on the connection is committed by a statement that changes nothing.
  Db->TxOptions.AutoCommit = false;
  Db->StartTransaction();
  Db->ExecSQL(QStringLiteral("INSERT INTO BETIK_T (A) VALUES (1)"));
  S.PSScript()->Call(QStringLiteral("Bos"));
  EXPECT_FALSE(Db->InTransaction());
  std::unique_ptr<TDkAdConnection> Other = Testing::OpenConnection(Path);
  EXPECT_EQ(Other->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM BETIK_T")).toInt(), 1);
  S.PSScript()->Call(QStringLiteral("Ekle"));
  Other->Close();
  Other = Testing::OpenConnection(Path);
  EXPECT_EQ(Other->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM BETIK_T")).toInt(), 2);
  EXPECT_EQ(S.PSScript()->Call(QStringLiteral("Oku")).AsInt(), 2);
  // A failing statement raises into the script.
  EXPECT_THROW(S.PSScript()->Call(QStringLiteral("Hatali")), Exception);
}

} // namespace
