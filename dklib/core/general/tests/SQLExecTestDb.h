#pragma once
// An embedded Firebird company database for the tests of SQL execution and record codes:
// the general component's connection with its transaction, a second connection to see
// what is committed, the generator procedure SP_GEN_ID and a few tables.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/DkTestConnection.h"
#include "testing/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace DkGenelTest {

using Testing::CPassword;
using Testing::CUser;
using Testing::OpenConnection;

class CompanyDbTest : public testing::Test {
protected:
  void SetUp() override {
    Path = Testing::Home() + QStringLiteral("company.fdb");
    QFile::remove(Path);
    DbDriver::CreateFirebirdDatabase(Path, QString(), CUser, CPassword, 8192, QStringLiteral("WIN1254"));
    {
      auto Setup = OpenConnection(Path);
      for (const char *Sql : {
               "CREATE TABLE CARI (BLKODU BIGINT NOT NULL PRIMARY KEY, ADI VARCHAR(40) NOT NULL, "
               "GRUP INTEGER, BAKIYE NUMERIC(15,2) CHECK (BAKIYE >= 0))",
               "CREATE TABLE PTMP_LISTE (USERID INTEGER, DEGER VARCHAR(20))",
               "CREATE SEQUENCE CARI_GEN",
               // The generator procedure of the company database: the step may be left out.
               "CREATE PROCEDURE SP_GEN_ID (GEN_NAME VARCHAR(63), STEP BIGINT = 1) "
               "RETURNS (GEN_VALUE BIGINT) AS BEGIN "
               "EXECUTE STATEMENT 'SELECT GEN_ID(' || GEN_NAME || ', ' || STEP || ') FROM RDB$DATABASE' "
               "INTO :GEN_VALUE; SUSPEND; END",
           })
        Setup->ExecSQL(QString::fromUtf8(Sql));
      Setup->ExecSQL(QStringLiteral("INSERT INTO CARI VALUES (1, 'ALİ', 1, 10)"));
      Setup->ExecSQL(QStringLiteral("INSERT INTO CARI VALUES (2, 'VELİ', 1, NULL)"));
      Setup->ExecSQL(QStringLiteral("INSERT INTO CARI VALUES (3, 'AYŞE', 2, 30)"));
      for (const char *Sql : {"INSERT INTO PTMP_LISTE VALUES (5, 'A')", "INSERT INTO PTMP_LISTE VALUES (5, 'B')",
                              "INSERT INTO PTMP_LISTE VALUES (6, 'C')"})
        Setup->ExecSQL(QString::fromUtf8(Sql));
    }
    Con = OpenConnection(Path);
    Trs = std::make_unique<TADTransaction>();
    Con->SetTransaction(Trs.get());
    Genel = std::make_unique<TDkGenelCmp>();
  }
  void TearDown() override {
    Genel.reset();
    Con.reset();
    Trs.reset();
  }

  // The first value of a statement as another connection sees it.
  QVariant Seen(const QString &ASql) {
    auto Other = OpenConnection(Path);
    return Other->ExecSQLScalar(ASql);
  }
  // A cached-updates query on the main connection.
  std::unique_ptr<TDkAdQuery> CachedQuery(const QString &ASql) {
    auto Q = std::make_unique<TDkAdQuery>();
    Q->SetConnection(Con.get());
    Q->SetTransaction(Trs.get());
    Q->SetCachedUpdates(true);
    Q->SQL()->SetText(ASql);
    Q->Open();
    return Q;
  }

  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TADTransaction> Trs;
  std::unique_ptr<TDkGenelCmp> Genel;
};

} // namespace DkGenelTest
