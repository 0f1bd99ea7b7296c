#include "platform/db/drivers/DbDriver.h"

#include "platform/db/drivers/FbDriver.h"
#include "platform/db/drivers/SQLiteDriver.h"

namespace DbDriver {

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
