#include "misafira/database/DatabaseSetup.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADScript.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

using namespace DkGenel;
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

DkDBUpdate::TDkDBUpdateResult UpdateDatabase(const QString &APath, const QString &ABlockName,
                                             const QString &ABlocksText, const TSetupOptions &AOptions) {
  TDkGenelCmp Genel;
  Genel.DatabaseType = dbtFirebird;
  Genel.DBCollate = AOptions.Collation;
  Genel.DBCharSet = QStringLiteral("WIN1254");
  // No dialog during a set-up: what the runner would show becomes the error raised below.
  QStringList Shown;
  Genel.OnMessageHook = [&Shown](bool &AAccept, TMesajHookType, const QString &AText, int &) {
    Shown << AText;
    AAccept = true;
  };

  // The runner unpacks the pack beside itself: give it a private copy (the folder is
  // made only when a pack is loaded).
  std::optional<QTemporaryDir> PackDir;
  QString Pack;
  const bool WantPack = AOptions.LoadProcedures && !ABlockName.isEmpty();
  if (WantPack) {
    const QString Source = AOptions.PackPath.isEmpty() ? DkDBUpdate::DefaultPackPath(&Genel) : AOptions.PackPath;
    if (!QFileInfo(Source).isFile())
      throw Exception(QStringLiteral("Yordam paketi bulunamadı: %1").arg(Source));
    PackDir.emplace(QDir::tempPath() + QStringLiteral("/misafira-pack-XXXXXX"));
    if (!PackDir->isValid())
      throw Exception(QStringLiteral("Geçici klasör oluşturulamadı: %1").arg(PackDir->errorString()));
    Pack = PackDir->path() + QLatin1Char('/') + QFileInfo(Source).fileName();
    if (!QFile::copy(Source, Pack))
      throw Exception(QStringLiteral("Yordam paketi kopyalanamadı: %1").arg(Source));
  }

  TDkAdConnection Con;
  Con.SetDriverName(QStringLiteral("IB"));
  Con.LoginPrompt = false;
  Con.Params()->Add(QStringLiteral("Database=") + APath);
  if (!AOptions.Server.isEmpty())
    Con.Params()->Add(QStringLiteral("Server=") + AOptions.Server);
  Con.Params()->Add(QStringLiteral("User_Name=") + UserOf(AOptions));
  Con.Params()->Add(QStringLiteral("Password=") + PasswordOf(AOptions));
  Con.Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  Con.Open();

  const QString LogFolder =
      AOptions.LogFolder.isEmpty() && AOptions.Server.isEmpty() ? QFileInfo(APath).absolutePath() : AOptions.LogFolder;
  DkDBUpdate::TDkDBUpdateResult R = DkDBUpdate::RunUpdates(&Con, ABlocksText, WantPack ? ABlockName : QString(), Pack,
                                                           &Genel, LogFolder);
  Con.Close();
  if (WantPack && R.BlocksRun > 0 && !R.ProceduresReloaded) {
    QString Why = R.ReloadError;
    if (Why.isEmpty())
      Why = Shown.join(QLatin1Char('\n'));
    throw EDatabaseError(QStringLiteral("Saklı yordamlar yüklenemedi (%1): %2").arg(ABlockName, Why));
  }
  return R;
}

QStringList UpdateLogErrors(const QString &ALogFile) {
  QStringList R;
  QFile F(ALogFile);
  if (!F.open(QIODevice::ReadOnly))
    return R;
  const QString Text = Cp1254ToString(F.readAll());
  for (const QString &Line : Text.split(QStringLiteral("\r\n")))
    if (Line.startsWith(QLatin1String("Error...:  ")))
      R << Line;
  return R;
}

namespace {

// Creates a database from a schema script and, when the options say so, brings it to
// the current version; the file is removed again when anything fails.
void CreateAndUpdate(const QString &APath, const TSetupOptions &AOptions, const QString &ASchema,
                     const QString &ABlockName, const QString &ABlocksText) {
  CreateFirebirdDatabase(APath, AOptions.Server, UserOf(AOptions), PasswordOf(AOptions), AOptions.PageSize,
                         QStringLiteral("WIN1254"));
  try {
    {
      auto C = Connect(APath, AOptions);
      RunScript(*C, ASchema);
      C->Close();
    }
    // The runner on the new file has its own connection; the schema's is closed
    // first so that the runner's reconnect sees the committed schema.
    if (AOptions.RunUpdates) {
      const DkDBUpdate::TDkDBUpdateResult U = UpdateDatabase(APath, ABlockName, ABlocksText, AOptions);
      if (U.StatementsFailed > 0)
        throw EDatabaseError(QStringLiteral("Güncelleme betiği hata verdi:\n") +
                             UpdateLogErrors(U.LogFile).join(QLatin1Char('\n')));
    }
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

void CreateHotelDatabase(const QString &APath, const TSetupOptions &AOptions) {
  CreateAndUpdate(APath, AOptions, DatabaseScripts::AnaSchema(), QString::fromLatin1(DatabaseScripts::AnaBlockName),
                  DatabaseScripts::AnaUpdateBlocksText());
}

void CreateFileDatabase(const QString &APath, const TSetupOptions &AOptions) {
  CreateAndUpdate(APath, AOptions, DatabaseScripts::DosyaSchema(),
                  QString::fromLatin1(DatabaseScripts::DosyaBlockName), DatabaseScripts::DosyaUpdateBlocksText());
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
