#pragma once
// A long statement as a slow or busy server makes one, for the tests of the program's end:
// once armed, the next transaction that a program's connection (user SYSDBA) starts on the
// database runs a loop of the engine's own for hours (a trigger on transaction start), once
// per connection. The trigger notes on the way in, in a transaction of its own, that it
// runs; the test watches that over a connection under another user name (the embedded
// engine takes any), whose transactions the trigger leaves alone.
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"

#include "platform/rtl/Variants.h"

#include <QString>
#include <QThread>

#include <memory>

namespace Testing {

// A connection that the slow start leaves alone.
inline std::unique_ptr<TDkAdConnection> OpenWatchingConnection(const QString &APath) {
  auto C = std::make_unique<TDkAdConnection>();
  C->SetDriverName(QStringLiteral("IB"));
  C->LoginPrompt = false;
  C->Params()->Add(QStringLiteral("Database=") + APath);
  C->Params()->Add(QStringLiteral("User_Name=DENETCI"));
  C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  C->Open();
  return C;
}

// Puts the trigger in place (the database's owner connects once, before anything is slow);
// AArmed arms it at once, otherwise ArmSlowTransactionStart does.
inline void MakeTransactionStartSlow(const QString &APath, bool AArmed) {
  auto C = OpenConnection(APath);
  C->ExecSQL(QStringLiteral("CREATE TABLE YAVAS_ACIK (A INTEGER)"));
  C->ExecSQL(QStringLiteral("CREATE TABLE YAVAS_GIRIS (ZAMAN TIMESTAMP)"));
  C->Commit();
  C->ExecSQL(QStringLiteral("GRANT ALL ON YAVAS_ACIK TO PUBLIC"));
  C->ExecSQL(QStringLiteral("GRANT ALL ON YAVAS_GIRIS TO PUBLIC"));
  if (AArmed)
    C->ExecSQL(QStringLiteral("INSERT INTO YAVAS_ACIK VALUES (1)"));
  C->ExecSQL(QStringLiteral(
      "CREATE TRIGGER YAVAS_BASLANGIC ON TRANSACTION START AS\n"
      "  DECLARE N BIGINT = 0;\n"
      "BEGIN\n"
      "  IF (CURRENT_USER = 'SYSDBA' AND RDB$GET_CONTEXT('USER_SESSION', 'YAVAS') IS NULL\n"
      "      AND EXISTS (SELECT 1 FROM YAVAS_ACIK)) THEN\n"
      "  BEGIN\n"
      "    RDB$SET_CONTEXT('USER_SESSION', 'YAVAS', '1');\n"
      "    IN AUTONOMOUS TRANSACTION DO INSERT INTO YAVAS_GIRIS VALUES (CURRENT_TIMESTAMP);\n"
      "    WHILE (N < 100000000000) DO N = N + 1;\n"
      "  END\n"
      "END"));
  C->Commit();
  C->Close();
}

inline void ArmSlowTransactionStart(const QString &APath) {
  auto C = OpenWatchingConnection(APath);
  C->ExecSQL(QStringLiteral("INSERT INTO YAVAS_ACIK VALUES (1)"));
  C->Commit();
}

// Whether a program's transaction is in the loop within AMs (the loop of this process, when
// the caller's own thread holds none: it waits on a thread of its own).
inline bool WaitForSlowTransactionStart(const QString &APath, int AMs) {
  auto C = OpenWatchingConnection(APath);
  return WaitFor(
      [&] {
        const int N = C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM YAVAS_GIRIS")).toInt();
        C->Commit();
        if (N == 0)
          QThread::msleep(50);
        return N > 0;
      },
      AMs);
}

} // namespace Testing
