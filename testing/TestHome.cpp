#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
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
  const QByteArray Path = QDir(gHome->path()).absolutePath().toUtf8();
  qputenv("MISAFIRA_HOME", Path);
  // The user's own settings (the registry file, the data protection key) stay inside the
  // test's folder too.
  qputenv("XDG_CONFIG_HOME", Path + "/config");
}

TUserHome::TUserHome() : FOld(qgetenv("HOME")), FHadOld(qEnvironmentVariableIsSet("HOME")), FPath(Home() + "ev") {
  QDir().mkpath(Documents());
  qputenv("HOME", QFile::encodeName(FPath));
}

TUserHome::~TUserHome() {
  if (FHadOld)
    qputenv("HOME", FOld);
  else
    qunsetenv("HOME");
}

QString SourceDir() { return Testing::BuildPath(MISAFIRA_SOURCE_DIR); }

} // namespace Testing
