/*
 * Picks a driver by name and holds what the drivers share: reading numbers from text, the commit
 * hook and the commit of several connections. CommitTogether makes two passes over one list of
 * positions, preparing all before it commits any. The hook is the only shared state, an atomic
 * pointer.
 */
#include "platform/db/drivers/DbDriver.h"

#include "platform/db/drivers/FbDriver.h"
#include "platform/db/drivers/SQLiteDriver.h"

#include <atomic>
#include <cmath>

namespace DbDriver {

qint64 TextToInt64(const QString &AText) {
  bool Ok = false;
  const QString S = AText.trimmed();
  // Whole numbers are read without a double, which would turn 9007199254740993 into
  // 9007199254740992.
  const qint64 R = S.toLongLong(&Ok);
  if (Ok)
    return R;
  const double D = S.toDouble(&Ok);
  // The bound stays below 2^63, so llround cannot overflow; NaN fails the comparison and ends in
  // ConvertError.
  if (Ok && std::fabs(D) < 9.2e18)
    return std::llround(D);
  ConvertError(TConvertKind::Integer, AText);
}

double TextToDouble(const QString &AText) {
  bool Ok = false;
  const double R = AText.trimmed().toDouble(&Ok);
  if (!Ok)
    ConvertError(TConvertKind::Float, AText);
  return R;
}

namespace {
std::atomic<TCommitHook> gCommitHook{nullptr};
} // namespace

TCommitHook SetCommitHook(TCommitHook AHook) { return gCommitHook.exchange(AHook); }

void CommitDone(const TCommitEvent &AEvent) {
  // Loaded once, so a hook cleared by another thread between test and call is not called as null.
  if (const TCommitHook Hook = gCommitHook.load(std::memory_order_relaxed))
    Hook(AEvent);
}

void IDbConnection::PrepareCommit() {
  if (InTransaction())
    throw EDatabaseError(
        QStringLiteral("The %1 driver cannot prepare a transaction for a two-phase commit").arg(DriverName()));
}

void CommitTogether(const QVector<IDbConnection *> &AConnections, bool ARetaining) {
  QVector<int> Active;
  for (int I = 0; I < AConnections.size(); ++I) {
    IDbConnection *C = AConnections[I];
    // Keeps the first position of each connection: {A, null, A, B}, all in a transaction, gives 0
    // and 3.
    if (C && C->Connected() && C->InTransaction() && AConnections.indexOf(C) == I)
      Active << I;
  }
  if (Active.isEmpty())
    return;
  // One transaction needs no prepare, so a driver that cannot prepare still commits here.
  if (Active.size() == 1) {
    AConnections[Active[0]]->Commit(ARetaining);
    return;
  }
  for (int I : Active)
    AConnections[I]->PrepareCommit();
  QVector<int> Failed;
  QStringList Messages;
  bool Lost = false;
  for (int I : Active) {
    // Caught per connection, so that one failure does not keep the later ones from committing.
    try {
      AConnections[I]->Commit(ARetaining);
    } catch (const EDbEngineError &E) {
      Failed << I;
      Messages << E.Message;
      Lost = Lost || E.ConnectionLost;
    } catch (const std::exception &E) {
      Failed << I;
      Messages << ExceptionMessage(E);
    }
  }
  if (!Failed.isEmpty())
    throw EDbCommitInDoubt(Messages.join(QLatin1Char('\n')), Failed, Lost);
}

std::unique_ptr<IDbConnection> CreateDbConnection(const QString &ADriverName) {
  const QString Name = ADriverName.trimmed();
  if (Name.compare(QLatin1String("IB"), Qt::CaseInsensitive) == 0 ||
      Name.compare(QLatin1String("FB"), Qt::CaseInsensitive) == 0)
    return std::make_unique<TFbConnection>();
  if (Name.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
    return std::make_unique<TSQLiteConnection>();
  throw EDatabaseError(QStringLiteral("Unknown database driver \"%1\"").arg(ADriverName));
}

} // namespace DbDriver
