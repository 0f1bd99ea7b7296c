#pragma once
// The table of the data-access benchmarks: B10, ten columns (a key, two integers, a
// double, an exact decimal, a date, a time stamp and three texts, one of them with
// Turkish letters), in a new embedded database of its own.
#include "platform/db/ADConnection.h"
#include "platform/db/drivers/FbDatabaseTools.h"

#include <memory>

namespace BenchTable {

inline std::unique_ptr<TADConnection> Connect(const QString &APath) {
  auto C = std::make_unique<TADConnection>();
  C->SetDriverName(QStringLiteral("IB"));
  C->Params()->SetText(QStringLiteral("Database=%1\nUser_Name=SYSDBA\nPassword=masterkey\nCharacterSet=UTF8").arg(APath));
  C->Open();
  return C;
}

// Makes the database APath with ARows rows in B10.
inline void CreateB10(const QString &APath, int ARows) {
  DbDriver::CreateFirebirdDatabase(APath, QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 8192,
                                   QStringLiteral("UTF8"));
  auto C = Connect(APath);
  C->ExecSQL(QStringLiteral("CREATE TABLE B10 (ID BIGINT NOT NULL PRIMARY KEY, I1 INTEGER, I2 INTEGER, "
                            "F1 DOUBLE PRECISION, F2 NUMERIC(15,2), D1 DATE, TS TIMESTAMP, "
                            "S1 VARCHAR(20), S2 VARCHAR(40), S3 VARCHAR(10))"));
  C->ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO B10 VALUES (:I, MOD(:I, 1000), :I * 3, :I / 7.0, MOD(:I, 10000) / 100.0, "
      "DATEADD(MOD(:I, 3650) DAY TO DATE '2015-01-01'), DATEADD(:I SECOND TO TIMESTAMP '2024-01-01 00:00:00'), "
      "'Misafir ' || :I, 'Oda ' || MOD(:I, 500) || ' Şişli İstanbul', 'K' || MOD(:I, 97)); "
      "I = I + 1; END END")
                 .arg(ARows));
}

} // namespace BenchTable
