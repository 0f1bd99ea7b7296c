#pragma once
// IBX-style backup, restore and validation services on the Firebird service manager.
// The service attaches to "<ServerName>:service_mgr" (ServerName may carry a port as
// "host/port"; an empty name or the local protocol uses the embedded engine's
// service manager) with the user_name= and password= lines of Params, starts the
// action and hands its output over one line at a time.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <set>

class QIODevice;
class TIBServiceHandle;

enum TProtocol { Local, TCP };

class TIBCustomService : public TComponent {
public:
  explicit TIBCustomService(TComponent *AOwner = nullptr);
  ~TIBCustomService() override;

  QString ServerName;
  TProtocol Protocol = Local;
  bool LoginPrompt = false;
  TStringList *Params() { return &FParams; }

  bool Active() const;
  void SetActive(bool AValue);
  void Attach() { SetActive(true); }
  void Detach() { SetActive(false); }

  // Waits for the next line of the running action; an empty line and Eof at its end.
  // An error of the action is raised (EDbEngineError) when it is reported.
  QString GetNextLine();
  bool Eof() const { return FEof; }
  // The whole output until the end, each line given to AOnLine (which may be empty).
  void RunToEnd(const std::function<void(const QString &ALine)> &AOnLine);

protected:
  // The service manager address ("host/port:service_mgr" or "service_mgr").
  QString ServiceAddress() const;
  // Starts the action given as a request buffer. The service's standard input, when it
  // asks for some, is read from AInput (none: the service is told there is no more).
  void StartAction(const std::vector<unsigned char> &ARequest, QIODevice *AInput = nullptr);

private:
  TStringList FParams;
  std::unique_ptr<TIBServiceHandle> FHandle;
  bool FEof = true;
  QIODevice *FInput = nullptr;
  qint64 FStdinWanted = 0; // bytes the service asked for in its last answer
};

enum TBackupOption { IgnoreChecksums, IgnoreLimbo, MetadataOnly, NoGarbageCollection };
using TBackupOptions = std::set<TBackupOption>;

class TIBBackupService : public TIBCustomService {
public:
  explicit TIBBackupService(TComponent *AOwner = nullptr) : TIBCustomService(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TIBBackupService"); }

  bool Verbose = false;
  QString DatabaseName;
  TStringList *BackupFile() { return &FBackupFile; }
  TBackupOptions Options;

  void ServiceStart();

private:
  TStringList FBackupFile;
};

enum TRestoreOption { DeactivateIndexes, NoShadow, NoValidityCheck, OneRelationAtATime, Replace, CreateNewDB, UseAllSpace };
using TRestoreOptions = std::set<TRestoreOption>;

class TIBRestoreService : public TIBCustomService {
public:
  explicit TIBRestoreService(TComponent *AOwner = nullptr) : TIBCustomService(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TIBRestoreService"); }

  bool Verbose = false;
  TStringList *DatabaseName() { return &FDatabaseName; }
  TStringList *BackupFile() { return &FBackupFile; }
  int PageBuffers = 0;
  TRestoreOptions Options{CreateNewDB};
  // When set, the backup is read from this open device by the client and handed to the
  // service as its input, instead of the server reading the files of BackupFile. A
  // backup that ends before its last record then fails with the engine's read error
  // (a service reading a file that ends early asks the server's terminal for the next
  // volume and reports nothing).
  QIODevice *BackupStream = nullptr;

  void ServiceStart();

private:
  TStringList FDatabaseName;
  TStringList FBackupFile;
};

enum TValidateOption { ValidateDB, ValidateFull, CheckDB, IgnoreChecksum };
using TValidateOptions = std::set<TValidateOption>;

// The engine's validation of a database (gfix -v): it needs the database for itself;
// what it finds wrong is raised as an error (EDbEngineError) while its output is read.
class TIBValidationService : public TIBCustomService {
public:
  explicit TIBValidationService(TComponent *AOwner = nullptr) : TIBCustomService(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TIBValidationService"); }

  QString DatabaseName;
  TValidateOptions Options{ValidateDB, ValidateFull};

  void ServiceStart();
};
