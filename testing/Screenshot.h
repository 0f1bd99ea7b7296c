#pragma once
// Screenshots of the GUI tests: saved as PNG in the test's program folder and, when the
// environment names one in MISAFIRA_ARTIFACTS, copied there to be looked at.
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QString>

namespace Testing {

// Saves the picture as AName; returns its path in the test's folder ("" when it could not
// be written).
inline QString SaveScreenshot(const QPixmap &APicture, const QString &AName) {
  const QString Path = Home() + AName;
  if (!APicture.save(Path, "PNG"))
    return QString();
  const QString Dir = qEnvironmentVariable("MISAFIRA_ARTIFACTS");
  if (!Dir.isEmpty()) {
    QDir().mkpath(Dir);
    QFile::remove(Dir + QLatin1Char('/') + AName);
    QFile::copy(Path, Dir + QLatin1Char('/') + AName);
  }
  return Path;
}

} // namespace Testing
