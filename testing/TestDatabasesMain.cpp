// misafira_test_databases <folder> <procedure pack>: makes the master copies of the test
// databases in the folder (the build runs it once; every test copies from there).
#include "testing/TestDatabases.h"

#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char *argv[]) {
  DbDriver::TClientShutdown ClientShutdown; // after everything else, on every way out
  QCoreApplication App(argc, argv);
  const QStringList Args = App.arguments();
  if (Args.size() != 3) {
    std::fputs("usage: misafira_test_databases <folder> <procedure pack>\n", stderr);
    return 2;
  }
  const QString Folder = QDir(Args[1]).absolutePath();
  const QString Logs = Folder + QStringLiteral("/DBUpdate");
  if (!QDir().mkpath(Logs)) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(Logs));
    return 1;
  }
  using Testing::TMasterKind;
  try {
    for (TMasterKind K : {TMasterKind::Hotel, TMasterKind::HotelBase, TMasterKind::Files})
      Testing::MakeMaster(K, Folder + QLatin1Char('/') + Testing::MasterFileName(K), Args[2], Logs);
  } catch (const Exception &E) {
    std::fprintf(stderr, "test databases: %s\n", qPrintable(E.Message));
    return 1;
  } catch (const std::exception &E) {
    std::fprintf(stderr, "test databases: %s\n", E.what());
    return 1;
  }
  return 0;
}
