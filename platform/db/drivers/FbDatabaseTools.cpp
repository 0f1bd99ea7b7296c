#include "platform/db/drivers/FbDatabaseTools.h"

#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbCommon.h"
#include "platform/db/drivers/FbDriver.h"

using namespace Firebird;

namespace DbDriver {

namespace {

// The DPB shared by create and drop; the caller disposes of it.
IXpbBuilder *NewDpb(ThrowStatusWrapper *ASt, const QString &AServer, const QString &AUser,
                    const QString &APassword) {
  IXpbBuilder *Dpb = Master()->getUtilInterface()->getXpbBuilder(ASt, IXpbBuilder::DPB, nullptr, 0);
  try {
    if (!AUser.isEmpty())
      Dpb->insertString(ASt, isc_dpb_user_name, AUser.toUtf8().constData());
    if (!APassword.isEmpty())
      Dpb->insertString(ASt, isc_dpb_password, APassword.toUtf8().constData());
    Dpb->insertString(ASt, isc_dpb_lc_ctype, "UTF8");
    Dpb->insertTag(ASt, isc_dpb_utf8_filename);
    if (AServer.isEmpty())
      Dpb->insertString(ASt, isc_dpb_config, "Providers=Engine12");
  } catch (...) {
    Dpb->dispose();
    throw;
  }
  return Dpb;
}

QByteArray Target(const QString &APath, const QString &AServer) {
  return (AServer.isEmpty() ? APath : AServer + QLatin1Char(':') + APath).toUtf8();
}

} // namespace

void CreateFirebirdDatabase(const QString &APath, const QString &AServer, const QString &AUser,
                            const QString &APassword, int APageSize,
                            const QString &ADefaultCharset) {
  FbStatus St;
  IXpbBuilder *Dpb = nullptr;
  IProvider *Provider = nullptr;
  try {
    Dpb = NewDpb(St.W(), AServer, AUser, APassword);
    Dpb->insertInt(St.W(), isc_dpb_page_size, APageSize);
    Dpb->insertInt(St.W(), isc_dpb_sql_dialect, SQL_DIALECT_V6);
    if (!ADefaultCharset.isEmpty())
      Dpb->insertString(St.W(), isc_dpb_set_db_charset, ADefaultCharset.toLatin1().constData());
    Provider = Master()->getDispatcher();
    const QByteArray Path = Target(APath, AServer);
    IAttachment *A = Provider->createDatabase(St.W(), Path.constData(), Dpb->getBufferLength(St.W()),
                                              Dpb->getBuffer(St.W()));
    try {
      A->detach(St.W());
    } catch (...) {
      A->release();
      throw;
    }
    Provider->release();
    Dpb->dispose();
  } catch (const FbException &E) {
    if (Provider)
      Provider->release();
    if (Dpb)
      Dpb->dispose();
    FbRaise(E.getStatus());
  }
}

void DropFirebirdDatabase(const QString &APath, const QString &AServer, const QString &AUser,
                          const QString &APassword) {
  FbStatus St;
  IXpbBuilder *Dpb = nullptr;
  IProvider *Provider = nullptr;
  try {
    Dpb = NewDpb(St.W(), AServer, AUser, APassword);
    Provider = Master()->getDispatcher();
    const QByteArray Path = Target(APath, AServer);
    IAttachment *A = Provider->attachDatabase(St.W(), Path.constData(), Dpb->getBufferLength(St.W()),
                                              Dpb->getBuffer(St.W()));
    try {
      A->dropDatabase(St.W());
    } catch (...) {
      A->release();
      throw;
    }
    Provider->release();
    Dpb->dispose();
  } catch (const FbException &E) {
    if (Provider)
      Provider->release();
    if (Dpb)
      Dpb->dispose();
    FbRaise(E.getStatus());
  }
}

unsigned ClientVersionNumber() { return Master()->getUtilInterface()->getClientVersion(); }

QString ClientVersion() {
  const unsigned V = ClientVersionNumber();
  return QStringLiteral("%1.%2").arg(V >> 8).arg(V & 0xFF);
}

} // namespace DbDriver
