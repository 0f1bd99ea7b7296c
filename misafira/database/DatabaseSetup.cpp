#include "misafira/database/DatabaseSetup.h"

#include "platform/db/ADScript.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DbDriver;

namespace DatabaseSetup {

namespace {

QString UserOf(const TSetupOptions &O) {
  return O.UserName.isEmpty() ? QStringLiteral(MISAFIRA_DB_DEFAULT_USER) : O.UserName;
}
QString PasswordOf(const TSetupOptions &O) {
  return O.Password.isEmpty() ? QStringLiteral(MISAFIRA_DB_DEFAULT_PASSWORD) : O.Password;
}

void Say(const TSetupOptions &O, const QString &AText) {
  if (O.OnMessage)
    O.OnMessage(AText);
}

void ExecOne(IDbConnection &C, const QString &ASql) {
  C.StartTransaction();
  try {
    auto S = C.Prepare(ASql);
    S->Execute({});
    S->CloseCursor();
    C.Commit(false);
  } catch (...) {
    if (C.Connected() && C.InTransaction())
      C.Rollback(false);
    throw;
  }
}

QString OneLine(QString AText) {
  AText.replace(QLatin1String("\r\n"), QLatin1String(" "));
  AText.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return AText;
}

// Creates a database from a schema script, then runs the given steps; the file is
// removed again when anything fails.
void CreateDatabase(const QString &APath, const TSetupOptions &AOptions, const QString &ASchema,
                    const std::function<void(IDbConnection &)> &AAfterSchema) {
  CreateFirebirdDatabase(APath, AOptions.Server, UserOf(AOptions), PasswordOf(AOptions), AOptions.PageSize,
                         QStringLiteral("WIN1254"));
  try {
    auto C = Connect(APath, AOptions);
    RunScript(*C, ASchema);
    if (AAfterSchema)
      AAfterSchema(*C);
    C->Close();
  } catch (...) {
    try {
      DropFirebirdDatabase(APath, AOptions.Server, UserOf(AOptions), PasswordOf(AOptions));
    } catch (...) {
      if (AOptions.Server.isEmpty())
        QFile::remove(APath);
    }
    throw;
  }
}

} // namespace

std::unique_ptr<IDbConnection> Connect(const QString &APath, const TSetupOptions &AOptions) {
  auto C = CreateDbConnection(QStringLiteral("IB"));
  TDbConnectParams P;
  P.Database = APath;
  P.Server = AOptions.Server;
  P.UserName = UserOf(AOptions);
  P.Password = PasswordOf(AOptions);
  C->Open(P);
  return C;
}

void RunScript(IDbConnection &AConnection, const QString &AScript) {
  for (const TADScriptCommand &Cmd : SplitSqlScript(AScript)) {
    try {
      ExecOne(AConnection, Cmd.Text);
    } catch (const EDatabaseError &E) {
      throw EDatabaseError(QStringLiteral("Satır %1: %2 : %3").arg(Cmd.Line).arg(Cmd.Text.left(300), OneLine(E.Message)));
    }
  }
}

int SchemaVersion(IDbConnection &AConnection) {
  try {
    AConnection.StartTransaction();
    auto S = AConnection.Prepare(QStringLiteral("SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE"));
    S->Execute({});
    const int V = S->Fetch() ? int(S->AsInt64(0)) : 0;
    S->CloseCursor();
    AConnection.Commit(false);
    return V > 0 ? V : 0;
  } catch (const EDatabaseError &) {
    if (AConnection.Connected() && AConnection.InTransaction())
      AConnection.Rollback(false);
    return 0;
  }
}

void SetSchemaVersion(IDbConnection &AConnection, int AVersion) {
  ExecOne(AConnection, QStringLiteral("SET GENERATOR VERSION_ID_GEN TO %1").arg(AVersion));
}

TUpdateResult RunUpdateBlocks(IDbConnection &AConnection, const QVector<DatabaseScripts::TUpdateBlock> &ABlocks,
                              const QString &ACollate) {
  TUpdateResult R;
  R.Version = SchemaVersion(AConnection);
  for (const DatabaseScripts::TUpdateBlock &B : ABlocks) {
    bool Ok = false;
    const int N = B.Name.toInt(&Ok);
    if (!Ok || N <= R.Version)
      continue;
    for (const QString &Line : B.Strings) {
      if (Line == QLatin1String("***"))
        continue; // every statement is committed on its own already
      QString Sql = Line;
      Sql.replace(QLatin1String("***"), ACollate);
      try {
        ExecOne(AConnection, Sql);
        R.LogLines << QStringLiteral("OK......:  %1 ").arg(Sql);
      } catch (const EDatabaseError &E) {
        const QString L = QStringLiteral("Error...:  %1 : %2").arg(Sql, OneLine(E.Message));
        R.LogLines << L;
        R.ErrorLines << L;
      }
    }
    SetSchemaVersion(AConnection, N);
    R.Version = N;
    ++R.BlocksRun;
  }
  return R;
}

void LoadProcedurePack(IDbConnection &AConnection, const QString &ABlockName, const QString &ACollate) {
  const QString Section = DatabaseScripts::PackSection(DatabaseScripts::ProcedurePackText(), ABlockName);
  RunScript(AConnection, DatabaseScripts::ReplacePackCollation(Section, ACollate));
}

void CreateHotelDatabase(const QString &APath, const TSetupOptions &AOptions) {
  CreateDatabase(APath, AOptions, DatabaseScripts::AnaSchema(), [&](IDbConnection &C) {
    if (!AOptions.RunUpdates)
      return;
    TUpdateResult U = RunUpdateBlocks(C, DatabaseScripts::AnaUpdateBlocks(), AOptions.Collation);
    if (!U.ErrorLines.isEmpty())
      throw EDatabaseError(QStringLiteral("Güncelleme betiği hata verdi:\n") + U.ErrorLines.join(QLatin1Char('\n')));
    if (AOptions.LoadProcedures)
      LoadProcedurePack(C, QString::fromLatin1(DatabaseScripts::AnaBlockName), AOptions.Collation);
  });
}

void CreateFileDatabase(const QString &APath, const TSetupOptions &AOptions) {
  CreateDatabase(APath, AOptions, DatabaseScripts::DosyaSchema(), [&](IDbConnection &C) {
    if (!AOptions.RunUpdates)
      return;
    TUpdateResult U = RunUpdateBlocks(C, DatabaseScripts::DosyaUpdateBlocks(), AOptions.Collation);
    if (!U.ErrorLines.isEmpty())
      throw EDatabaseError(QStringLiteral("Güncelleme betiği hata verdi:\n") + U.ErrorLines.join(QLatin1Char('\n')));
    if (AOptions.LoadProcedures)
      LoadProcedurePack(C, QString::fromLatin1(DatabaseScripts::DosyaBlockName), AOptions.Collation);
  });
}

QStringList SetupDataFolder(const QString &AFolder, const TSetupOptions &AOptions) {
  QStringList Messages;
  auto Note = [&](const QString &T) {
    Messages << T;
    Say(AOptions, T);
  };
  if (AOptions.Server.isEmpty() && !QDir().mkpath(AFolder))
    throw Exception(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(AFolder));
  const QString Base = AOptions.Server.isEmpty() ? QDir(AFolder).absolutePath() : AFolder;
  struct TItem {
    const char *File;
    const char *Caption;
    void (*Create)(const QString &, const TSetupOptions &);
  };
  const TItem Items[] = {{AnaFileName, "Otel veritabanı", &CreateHotelDatabase},
                         {DosyaFileName, "Dosya veritabanı", &CreateFileDatabase}};
  for (const TItem &I : Items) {
    const QString Path = Base + QLatin1Char('/') + QString::fromLatin1(I.File);
    const QString Caption = QString::fromUtf8(I.Caption);
    if (AOptions.Server.isEmpty() && QFileInfo::exists(Path)) {
      Note(QStringLiteral("%1 zaten var, dokunulmadı: %2").arg(Caption, Path));
      continue;
    }
    Note(QStringLiteral("%1 oluşturuluyor: %2").arg(Caption, Path));
    try {
      I.Create(Path, AOptions);
    } catch (const Exception &E) {
      throw Exception(QStringLiteral("%1 oluşturulamadı (%2):\n%3").arg(Caption, Path, E.Message));
    }
    Note(QStringLiteral("%1 hazır.").arg(Caption));
  }
  return Messages;
}

} // namespace DatabaseSetup
