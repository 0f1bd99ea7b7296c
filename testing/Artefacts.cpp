/*
 * Writes a test's picture to its program folder, then copies it to the artefact folder if one is
 * set.
 */
#include "testing/Artefacts.h"

#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QPixmap>

namespace Testing {

QString SaveArtefact(const QPixmap &APicture, const QString &AName) {
  const QString Path = Home() + AName;
  if (!APicture.save(Path, "PNG"))
    return QString();
  const QString Dir = qEnvironmentVariable("MISAFIRA_ARTIFACTS");
  if (!Dir.isEmpty()) {
    QDir().mkpath(Dir);
    // QFile::copy refuses to overwrite, so an earlier run's picture must go first.
    QFile::remove(Dir + QLatin1Char('/') + AName);
    QFile::copy(Path, Dir + QLatin1Char('/') + AName);
  }
  return Path;
}

} // namespace Testing
