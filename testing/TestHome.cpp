#include "testing/TestHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> gHome;
}

namespace Testing {

QString Home() {
  if (!gHome)
    NewHome();
  return QDir(gHome->path()).absolutePath() + "/";
}

void NewHome() {
  gHome = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/misafira-test-XXXXXX");
  qputenv("MISAFIRA_HOME", QDir(gHome->path()).absolutePath().toUtf8());
}

QString SourceDir() { return QStringLiteral(MISAFIRA_SOURCE_DIR); }

} // namespace Testing
