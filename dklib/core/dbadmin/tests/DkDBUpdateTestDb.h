#pragma once
// A small embedded Firebird database for the schema update tests: a version generator
// at a chosen value, the generator procedure, a procedure the pack does not carry, and
// tables in which blocks and pack scripts leave their traces. The test pack's section
// MISAFIRADB recreates SP_GEN_ID, adds PACKPROC and counts its runs in RELOADS.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/CodePage.h"
#include "testing/DkTestConnection.h"
#include "testing/QtPrinters.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace DkDBUpdateTest {

using Testing::CPassword;
using Testing::CUser;
using Testing::OpenConnection;

// The generator procedure: a missing generator is created in its own transaction.
inline const char *CSpGenId = "CREATE PROCEDURE SP_GEN_ID (GEN_NAME VARCHAR(63), STEP BIGINT = 1) "
                              "RETURNS (GEN_VALUE BIGINT) AS BEGIN "
                              "IF (NOT EXISTS(SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :GEN_NAME)) THEN "
                              "EXECUTE STATEMENT 'CREATE SEQUENCE ' || GEN_NAME WITH AUTONOMOUS TRANSACTION; "
                              "EXECUTE STATEMENT 'SELECT GEN_ID(' || GEN_NAME || ', ' || STEP || ') FROM RDB$DATABASE' "
                              "INTO :GEN_VALUE; SUSPEND; END";

// The unpacked text of the test pack.
inline QString TestPackText(const QString &AExtra = QString()) {
  return QStringLiteral("<[DOSYADB]>\r\n"
                        "INSERT INTO SEEN_TXT VALUES ('DOSYADB');\r\n"
                        "</[DOSYADB]>\r\n"
                        "<[MISAFIRADB]>\r\n"
                        "SET TERM ^ ;\r\n") +
         QString::fromLatin1(CSpGenId) +
         QStringLiteral("^\r\n"
                        "CREATE PROCEDURE PACKPROC RETURNS (V VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK) "
                        "AS BEGIN V = 'paket'; SUSPEND; END^\r\n"
                        "SET TERM ; ^\r\n"
                        "INSERT INTO RELOADS VALUES (1);\r\n") +
         AExtra +
         QStringLiteral("</[MISAFIRADB]>\r\n");
}

// Writes a pack with one entry named like the pack without its extension.
inline void WritePack(const QString &APackPath, const QString &AText) {
  const QString Entry = QFileInfo(APackPath).completeBaseName();
  WriteFileBytes(APackPath, DkAzt::PackEntry(QString(), Entry, AText.toUtf8().prepend("\xEF\xBB\xBF")));
}

class UpdateDbTest : public testing::Test {
protected:
  void SetUp() override { gDkTranslateSQL = true; }
  void TearDown() override {
    Genel.reset();
    Con.reset();
    Trs.reset();
    gDkTranslateSQL = true;
  }

  // The database at AVersion (no generator when AVersion is negative).
  void MakeDatabase(int AVersion, bool AWithSpGenId = true) {
    Path = Testing::Home() + QStringLiteral("MISAFIRA.FDB");
    QFile::remove(Path);
    DbDriver::CreateFirebirdDatabase(Path, QString(), CUser, CPassword, 8192, QStringLiteral("WIN1254"));
    {
      auto Setup = OpenConnection(Path);
      for (const char *Sql : {
               "CREATE COLLATION PXW_TURK_CI_AI FOR WIN1254 FROM PXW_TURK CASE INSENSITIVE ACCENT INSENSITIVE",
               "CREATE TABLE T (ID INTEGER)",
               "CREATE TABLE AYAR (BLKODU BIGINT NOT NULL PRIMARY KEY)",
               "CREATE TABLE SEEN (V BIGINT)",
               "CREATE TABLE SEEN_TXT (S VARCHAR(100))",
               "CREATE TABLE RELOADS (N INTEGER)",
               "CREATE TABLE GEN_IDT (GEN_NAME VARCHAR(63) NOT NULL PRIMARY KEY, GEN_VALUE BIGINT)",
               "CREATE PROCEDURE OLDPROC RETURNS (V INTEGER) AS BEGIN V = 1; SUSPEND; END",
           })
        Setup->ExecSQL(QString::fromUtf8(Sql));
      if (AWithSpGenId)
        Setup->ExecSQL(QString::fromLatin1(CSpGenId));
      Setup->ExecSQL(QStringLiteral("INSERT INTO AYAR VALUES (1)"));
      Setup->ExecSQL(QStringLiteral("INSERT INTO GEN_IDT VALUES ('VERSION_ID_GEN', 3)"));
      if (AVersion >= 0) {
        Setup->ExecSQL(QStringLiteral("CREATE SEQUENCE VERSION_ID_GEN"));
        Setup->ExecSQL(QStringLiteral("ALTER SEQUENCE VERSION_ID_GEN RESTART WITH %1").arg(AVersion));
      }
    }
    Con = OpenConnection(Path);
    Trs = std::make_unique<TADTransaction>();
    Con->SetTransaction(Trs.get());
    Genel = std::make_unique<TDkGenelCmp>();
    Genel->DBCollate = QStringLiteral("PXW_TURK_CI_AI");
    Genel->DBCharSet = QStringLiteral("WIN1254");
    Genel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
      Messages << AText;
      AAccept = true;
    };
  }

  DkDBUpdate::TDkDBUpdateSettings Settings() const {
    DkDBUpdate::TDkDBUpdateSettings S;
    S.DkGenel = Genel.get();
    S.YeniGenSistemi = true;
    S.AyarDizini = Testing::Home() + QStringLiteral("Settings/");
    return S;
  }
  QString LogPath() const { return Testing::Home() + QStringLiteral("Settings/DBUpdate/MISAFIRA.Log"); }
  QStringList LogLines() const {
    QString Text = Cp1254ToString(ReadFileBytes(LogPath()));
    if (Text.endsWith(QLatin1String("\r\n")))
      Text.chop(2);
    return Text.isEmpty() ? QStringList() : Text.split(QStringLiteral("\r\n"));
  }
  // The first value of a statement as another connection sees it.
  QVariant Seen(const QString &ASql) const {
    auto Other = OpenConnection(Path);
    return Other->ExecSQLScalar(ASql);
  }
  qint64 Version() const {
    return Seen(QStringLiteral("SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE")).toLongLong();
  }
  int Count(const QString &ATable) const {
    return Seen(QStringLiteral("SELECT COUNT(*) FROM ") + ATable).toInt();
  }
  bool HasColumn(const QString &ATable, const QString &AColumn) const {
    return Seen(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' AND "
                               "RDB$FIELD_NAME = '%2'")
                    .arg(ATable, AColumn))
               .toInt() == 1;
  }
  bool HasProcedure(const QString &AName) const {
    return Seen(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1'").arg(AName))
               .toInt() == 1;
  }

  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TADTransaction> Trs;
  std::unique_ptr<TDkGenelCmp> Genel;
  QStringList Messages;
};

} // namespace DkDBUpdateTest
