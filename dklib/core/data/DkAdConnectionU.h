#pragma once
// TDkAdConnection: the connection component of the company and file databases and of
// every connection built at run time. On top of TADConnection it
//  - makes every MS SQL Server session read uncommitted data,
//  - caches the engine version of the server (DBEngineVersion), which the SQL
//    translation asks for; the cache lives from connection to disconnection,
//  - before it opens a database file of its own machine (no server named), finishes a
//    restore of that folder that was cut while its copies took their places (every live
//    database put back, DKIBYedekU.h), and tells the user what it did; a database that
//    could not be put back is not opened,
//  - carries a connection watchdog: every 60 seconds, while ConnSupply is true and the
//    connection is connected to a remote server, a thread of its own connects to the
//    same server and restarts the program when that fails. ConnSupply is false unless
//    set, and the program never sets it.
#include "platform/db/ADConnection.h"

#include <functional>
#include <memory>

class TTimer;
class TDkConTestThread;

class TDkAdConnection : public TADConnection {
public:
  explicit TDkAdConnection(TComponent *AOwner = nullptr);
  ~TDkAdConnection() override;
  QString ClassName() const override { return QStringLiteral("TDkAdConnection"); }

  void SetConnected(bool AValue) override;

  // The engine version text ("3.0.11", "11.0.2100.60"); asked of the server once per
  // connection; empty while disconnected and for drivers other than "IB" and "MSSQL".
  QString DBEngineVersion() { return GetDBEngineVersion(); }
  QString GetDBEngineVersion();

  // Switches the watchdog on.
  bool ConnSupply = false;

  // The watchdog's timer (60000 ms, enabled) and thread object.
  TTimer *ConTestTimer() const { return FConTestTimer; }
  TDkConTestThread *ConTestThread() const { return FJvThread.get(); }
  // One watchdog tick; answers whether a remote connection test was started.
  bool ConTestTick();

  // The part before the first "." is 192, 127, 10, 54, 172 or 176.
  static bool IsLocalNetworkAddress(const QString &AServer);
  // The watchdog tests a server parameter that, lower-cased and trimmed, is neither
  // empty, nor "localhost", nor a local-network address.
  static bool IsRemoteServer(const QString &AServer);
  // The remote connection test: connects with the parameters (NAME=VALUE lines with
  // DriverID) and reads the server's time. False, with the reason, when it fails.
  static bool RemoteConnectionTest(const QStringList &AParams, QString *AError = nullptr);
  // What a failed remote test does: starts the program's executable again (no
  // arguments) and ends this process at once. Replaceable (tests).
  static std::function<void()> RestartProgram;

private:
  // The repair of a cut restore before a database file of this machine opens.
  void YarimKalanGeriYuklemeyiBitir();

  void ConTestTimerTimer(TObject *Sender);

  QString FDBEngineVersion;
  TTimer *FConTestTimer = nullptr; // owned (component owner)
  std::unique_ptr<TDkConTestThread> FJvThread;
};

// Runs the remote connection test in threads of its own; not exclusive: a new test may
// start while an earlier one still runs. Destroying it waits for running tests.
class TDkConTestThread {
public:
  TDkConTestThread() = default;
  ~TDkConTestThread();
  TDkConTestThread(const TDkConTestThread &) = delete;
  TDkConTestThread &operator=(const TDkConTestThread &) = delete;

  // Starts a test with a copy of the connection parameters.
  void Execute(const QStringList &AParams);
  // Waits up to AMilliseconds for the running tests; true when none runs any more.
  bool WaitFor(int AMilliseconds = -1);
  int RunningCount() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
