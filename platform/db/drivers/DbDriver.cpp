#include "platform/db/drivers/DbDriver.h"

#include "platform/db/drivers/FbDriver.h"
#include "platform/db/drivers/SQLiteDriver.h"

#include <cmath>

namespace DbDriver {

qint64 TextToInt64(const QString &AText) {
  bool Ok = false;
  const QString S = AText.trimmed();
  const qint64 R = S.toLongLong(&Ok);
  if (Ok)
    return R;
  const double D = S.toDouble(&Ok);
  if (Ok && std::fabs(D) < 9.2e18)
    return std::llround(D);
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AText));
}

double TextToDouble(const QString &AText) {
  bool Ok = false;
  const double R = AText.trimmed().toDouble(&Ok);
  if (!Ok)
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(AText));
  return R;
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
