/*
 * Creates, drops and reconfigures Firebird databases through short-lived attachments, and reports
 * a database's other users and the client's version. The attachment work goes through FbAttach,
 * whose callback fills in the login and the settings, and then FbEndAttachment. Engine errors from
 * these calls arrive as FbException and are turned into EDbEngineError by FbRaise. The count of
 * other users then moves on to an ordinary driver connection, because it needs a query.
 */
#include "platform/db/drivers/FbDatabaseTools.h"

#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbCommon.h"
#include "platform/db/drivers/FbDriver.h"

using namespace Firebird;

namespace DbDriver {

namespace {

QString Target(const QString &APath, const QString &AServer) {
  // "srv/3051" and "/data/a.fdb" give "srv/3051:/data/a.fdb"; an empty server leaves the bare
  // path.
  return AServer.isEmpty() ? APath : AServer + QLatin1Char(':') + APath;
}

// The items of the DPB that create and drop share.
void PutLogin(ThrowStatusWrapper *ASt, IXpbBuilder *ADpb, const QString &AServer,
              const QString &AUser, const QString &APassword) {
  // No role and no configuration lines: with an empty AServer, FbPutConnectDpb then asks for the
  // embedded engine.
  FbPutConnectDpb(ASt, ADpb, AServer, AUser, APassword, QString(), QStringLiteral("UTF8"), {});
}

} // namespace

void CreateFirebirdDatabase(const QString &APath, const QString &AServer, const QString &AUser,
                            const QString &APassword, int APageSize,
                            const QString &ADefaultCharset, bool AForcedWrites) {
  FbStatus St;
  try {
    IAttachment *A = FbAttach(St.W(), Target(APath, AServer), true, [&](IXpbBuilder *Dpb) {
      PutLogin(St.W(), Dpb, AServer, AUser, APassword);
      Dpb->insertInt(St.W(), isc_dpb_page_size, APageSize);
      Dpb->insertInt(St.W(), isc_dpb_sql_dialect, SQL_DIALECT_V6);
      // An empty name leaves the item out, so the engine's own default applies.
      if (!ADefaultCharset.isEmpty())
        Dpb->insertString(St.W(), isc_dpb_set_db_charset, ADefaultCharset.toLatin1().constData());
      Dpb->insertInt(St.W(), isc_dpb_force_write, AForcedWrites ? 1 : 0);
    });
    FbEndAttachment(St.W(), A);
  } catch (const FbException &E) {
    FbRaise(E.getStatus());
  }
}

void DropFirebirdDatabase(const QString &APath, const QString &AServer, const QString &AUser,
                          const QString &APassword) {
  FbStatus St;
  try {
    IAttachment *A = FbAttach(St.W(), Target(APath, AServer), false, [&](IXpbBuilder *Dpb) {
      PutLogin(St.W(), Dpb, AServer, AUser, APassword);
    });
    // Dropping needs a live attachment; this call uses it up, so there is no separate detach.
    FbEndAttachment(St.W(), A, true);
  } catch (const FbException &E) {
    FbRaise(E.getStatus());
  }
}

void SetFirebirdForcedWrites(const QString &APath, const QString &AServer, const QString &AUser,
                             const QString &APassword, bool AOn) {
  FbStatus St;
  try {
    IAttachment *A = FbAttach(St.W(), Target(APath, AServer), false, [&](IXpbBuilder *Dpb) {
      PutLogin(St.W(), Dpb, AServer, AUser, APassword);
      // The attach itself carries the new setting to the engine, so no statement follows and the
      // attachment can end at once.
      Dpb->insertInt(St.W(), isc_dpb_force_write, AOn ? 1 : 0);
    });
    FbEndAttachment(St.W(), A);
  } catch (const FbException &E) {
    FbRaise(E.getStatus());
  }
}

int FirebirdOtherAttachments(const QString &APath, const QString &AServer, const QString &AUser,
                             const QString &APassword) {
  // A file the engine cannot open as a database has nobody attached to it.
  {
    // The probe attachment must end before the count below, which leaves out only its own
    // connection and would take the probe for another user.
    FbStatus St;
    try {
      IAttachment *A = FbAttach(St.W(), Target(APath, AServer), false, [&](IXpbBuilder *Dpb) {
        PutLogin(St.W(), Dpb, AServer, AUser, APassword);
      });
      FbEndAttachment(St.W(), A);
    } catch (const FbException &E) {
      if (FbStatusSaysNoDatabase(E.getStatus()))
        return -1;
      FbRaise(E.getStatus());
    }
  }
  auto C = CreateDbConnection(QStringLiteral("IB"));
  TDbConnectParams P;
  P.Database = APath;
  P.Server = AServer;
  P.UserName = AUser;
  P.Password = APassword;
  C->Open(P);
  C->StartTransaction();
  auto S = C->Prepare(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                     "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
  S->Execute({});
  // With two other users attached, the query skips this connection's row and gives 2.
  const int N = S->Fetch() ? static_cast<int>(S->AsInt64(0)) : 0;
  S->CloseCursor();
  C->Commit(false);
  C->Close();
  return N;
}

unsigned ClientVersionNumber() { return Master()->getUtilInterface()->getClientVersion(); }

QString ClientVersion() {
  const unsigned V = ClientVersionNumber();
  // The high bits hold the major number, the low byte the minor: 0x0401 gives "4.1".
  return QStringLiteral("%1.%2").arg(V >> 8).arg(V & 0xFF);
}

} // namespace DbDriver
