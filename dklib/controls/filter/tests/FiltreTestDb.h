#pragma once
// A hotel database with a few test tables for the filter fragments, and the list form's way
// of running them: the base statement, then the fragment on its own line, opened through the
// program's query components.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "platform/db/Fields.h"
#include "platform/db/IBDatabase.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace FiltreTest {

// CARI (the hotel table) and tables with a field F of each kind:
//   CARI   ADI: 1 abc, 2 cde, 3 xyz, 4 O'Brien, 5 null
//   FT_TS  F: 1 1.3.2024 08:05, 2 28.2.2024 10:00, 3 2.3.2024 00:00, 4 null, 5 1.3.2024 07:00
//   FT_NUM F: 1 0, 2 5, 3 null, 4 2.5
//   FT_INT F: 1 1, 2 2, 3 3, 4 5, 5 null
//   FT_TIME F: 1 08:05, 2 12:00, 3 null
//   FT_STR F, G (texts, empty)
class TFiltreDb : public ::testing::Test {
protected:
  void SetUp() override {
    Path = Testing::HotelDatabase(Testing::THotelDbLevel::Base);
    Con = Testing::OpenConnection(Path);
    for (const char *Sql : {
             "INSERT INTO CARI (BLKODU, ADI) VALUES (1, 'abc')",
             "INSERT INTO CARI (BLKODU, ADI) VALUES (2, 'cde')",
             "INSERT INTO CARI (BLKODU, ADI) VALUES (3, 'xyz')",
             "INSERT INTO CARI (BLKODU, ADI) VALUES (4, 'O''Brien')",
             "INSERT INTO CARI (BLKODU, ADI) VALUES (5, NULL)",
             "CREATE TABLE FT_TS (BLKODU BIGINT NOT NULL, F TIMESTAMP)",
             "CREATE TABLE FT_NUM (BLKODU BIGINT NOT NULL, F NUMERIC(15,2))",
             "CREATE TABLE FT_INT (BLKODU BIGINT NOT NULL, F INTEGER)",
             "CREATE TABLE FT_TIME (BLKODU BIGINT NOT NULL, F TIME)",
             "CREATE TABLE FT_STR (BLKODU BIGINT NOT NULL, F VARCHAR(200), G VARCHAR(200))",
         })
      Con->ExecSQL(QString::fromUtf8(Sql));
    for (const char *Sql : {
             "INSERT INTO FT_TS VALUES (1, '2024-03-01 08:05:00')",
             "INSERT INTO FT_TS VALUES (2, '2024-02-28 10:00:00')",
             "INSERT INTO FT_TS VALUES (3, '2024-03-02 00:00:00')",
             "INSERT INTO FT_TS VALUES (4, NULL)",
             "INSERT INTO FT_TS VALUES (5, '2024-03-01 07:00:00')",
             "INSERT INTO FT_NUM VALUES (1, 0)",
             "INSERT INTO FT_NUM VALUES (2, 5)",
             "INSERT INTO FT_NUM VALUES (3, NULL)",
             "INSERT INTO FT_NUM VALUES (4, 2.5)",
             "INSERT INTO FT_INT VALUES (1, 1)",
             "INSERT INTO FT_INT VALUES (2, 2)",
             "INSERT INTO FT_INT VALUES (3, 3)",
             "INSERT INTO FT_INT VALUES (4, 5)",
             "INSERT INTO FT_INT VALUES (5, NULL)",
             "INSERT INTO FT_TIME VALUES (1, '08:05:00')",
             "INSERT INTO FT_TIME VALUES (2, '12:00:00')",
             "INSERT INTO FT_TIME VALUES (3, NULL)",
         })
      Con->ExecSQL(QString::fromUtf8(Sql));
  }
  void TearDown() override {
    Ib.reset();
    Con.reset();
  }

  // The list form's statement for a table.
  static QString Statement(const QString &ATable, const QString &AFragment) {
    return QStringLiteral("SELECT * FROM ") + ATable + QStringLiteral("\r\nWHERE BLKODU > 0\r\n") + AFragment;
  }

  // The keys of the rows the statement finds through TDkAdQuery, joined by ",".
  QString Keys(const QString &ATable, const QString &AFragment) {
    TDkAdQuery Q;
    Q.SetConnection(Con.get());
    Q.SQL()->SetText(Statement(ATable, AFragment) + QStringLiteral("\r\nORDER BY BLKODU"));
    Q.Open();
    return KeysOf(Q);
  }
  // The same through TDkIBQuery on its own connection.
  QString KeysIB(const QString &ATable, const QString &AFragment) {
    if (!Ib) {
      Ib = std::make_unique<TIBDatabase>();
      Ib->DatabaseName = Path;
      Ib->LoginPrompt = false;
      Ib->Params()->Add(QStringLiteral("user_name=") + Testing::CUser);
      Ib->Params()->Add(QStringLiteral("password=") + Testing::CPassword);
      Ib->Params()->Add(QStringLiteral("lc_ctype=UTF8"));
    }
    TDkIBQuery Q;
    Q.SetDatabase(Ib.get());
    Q.SQL()->SetText(Statement(ATable, AFragment) + QStringLiteral("\r\nORDER BY BLKODU"));
    Q.Open();
    return KeysOf(Q);
  }

  static QString KeysOf(TDataSet &AQuery) {
    QStringList R;
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next())
      R << AQuery.FieldByName(QStringLiteral("BLKODU"))->AsString();
    return R.join(QLatin1Char(','));
  }

  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TIBDatabase> Ib;
};

} // namespace FiltreTest
