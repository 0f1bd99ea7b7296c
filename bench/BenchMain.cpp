// The main() every benchmark program links: the application object the library's
// routines expect (the program's TApplication, a widget application, on the offscreen
// platform unless another is asked for, so that views can be measured without a screen),
// the runs, and the database client shut down after both (the guard is made first, so
// it ends last; without a client in use it does nothing).
#include "platform/db/drivers/DbDriver.h"
#include "platform/vcl/Application.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
  DbDriver::TClientShutdown ClientShutdown;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
