/*
 * Runs one backup, restore or validation as a service job of the database server. The three jobs
 * share one sequence: SetupService fills in server and login, Attach opens the service, the
 * database and files are named, ServiceStart launches the job, RunToEnd follows its report and
 * Detach ends the session. Each call has its own service object on the stack, so no state passes
 * from one job to the next.
 */
#include "dklib/core/dbadmin/DkIBServiceU.h"

#include "platform/db/IBServices.h"

#include <QCoreApplication>
#include <QFile>

namespace DkIBService {

namespace {

// The line the server reports when it closes the backup file.
const QString CGoingHome = QStringLiteral("going home");

void SetupService(TIBCustomService &AService, const QString &AServerName, const TStringList &AParams) {
  AService.ServerName = AServerName;
  AService.Protocol = TCP;
  AService.LoginPrompt = false;
  AService.Params()->Assign(&AParams);
}

} // namespace

// Handlers of queued events run inside this call, so a form's code can be entered while a job is
// still going on.
void KeepUiAlive() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

void Backup(const QString &AServerName, const TStringList &AParams, const QString &ADatabase, const QString &ABackup,
            bool AVerbose, const TLineEvent &AOnLine) {
  TIBBackupService Service;
  SetupService(Service, AServerName, AParams);
  Service.Verbose = AVerbose;
  Service.Attach();
  Service.DatabaseName = ADatabase;
  Service.BackupFile()->Add(ABackup);
  Service.ServiceStart();
  Service.RunToEnd(AOnLine);
  Service.Detach();
}

void Restore(const QString &AServerName, const TStringList &AParams, const QString &ABackup,
             const QString &ADatabase, const QString &AClosingText, const TLineEvent &AOnLine) {
  // Opened before any service call, so an unreadable backup raises EFOpenError before the server
  // is contacted. Declared ahead of Service, it also outlives the object that holds its address.
  QFile Backup(ABackup);
  if (!Backup.open(QIODevice::ReadOnly))
    throw EFOpenError(QStringLiteral("Yedek dosyası açılamadı: %1 (%2)").arg(ABackup, Backup.errorString()));
  TIBRestoreService Service;
  SetupService(Service, AServerName, AParams);
  Service.Verbose = true;
  Service.PageBuffers = 0;
  Service.Options = {Replace, CreateNewDB};
  Service.BackupStream = &Backup;
  Service.Attach();
  Service.BackupFile()->Add(ABackup);
  Service.DatabaseName()->Add(ADatabase);
  Service.ServiceStart();
  // A line containing the phrase is replaced whole, not just the phrase. AOnLine is called
  // unchecked, so it must hold a function.
  Service.RunToEnd([&](const QString &ALine) { AOnLine(ALine.contains(CGoingHome) ? AClosingText : ALine); });
  Service.Detach();
}

void Validate(const QString &AServerName, const TStringList &AParams, const QString &ADatabase) {
  TIBValidationService Service;
  SetupService(Service, AServerName, AParams);
  Service.Options = {ValidateDB, ValidateFull};
  Service.Attach();
  Service.DatabaseName = ADatabase;
  Service.ServiceStart();
  // The report text is dropped here; each line only gives waiting events a turn.
  Service.RunToEnd([](const QString &) { KeepUiAlive(); });
  Service.Detach();
}

} // namespace DkIBService
