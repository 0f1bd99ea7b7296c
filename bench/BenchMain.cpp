// The main() every benchmark program links: the application object the library's
// routines expect (the program's TApplication, a widget application, on the offscreen
// platform unless another is asked for, so that views can be measured without a screen),
// the runs, and the database client shut down after both (the guard is made first, so
// it ends last; without a client in use it does nothing). A run that ended with an error
// (State::SkipWithError) ends the program with exit code 1, so that an unattended run
// sees the failure.
#include "platform/db/drivers/DbDriver.h"
#include "platform/vcl/Application.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <unistd.h>

namespace {

// The reporter the flags ask for, noting the runs that ended with an error.
class THataGozleyen : public benchmark::BenchmarkReporter {
public:
  THataGozleyen() : FAsil(benchmark::CreateDefaultDisplayReporter()) {}
  bool ReportContext(const Context &AContext) override {
    FAsil->SetOutputStream(&GetOutputStream());
    FAsil->SetErrorStream(&GetErrorStream());
    return FAsil->ReportContext(AContext);
  }
  void ReportRuns(const std::vector<Run> &AReport) override {
    for (const Run &R : AReport)
      if (R.error_occurred)
        FHata = true;
    FAsil->ReportRuns(AReport);
  }
  void Finalize() override { FAsil->Finalize(); }
  bool Hata() const { return FHata; }

private:
  std::unique_ptr<benchmark::BenchmarkReporter> FAsil;
  bool FHata = false;
};

} // namespace

int main(int argc, char **argv) {
  DbDriver::TClientShutdown ClientShutdown;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Run as root, the web engine starts only without its sandbox (test.sh and run.sh do
  // the same); otherwise the programs that use it stop at their first page.
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  TApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  THataGozleyen Gozleyen;
  benchmark::RunSpecifiedBenchmarks(&Gozleyen);
  benchmark::Shutdown();
  return Gozleyen.Hata() ? 1 : 0;
}
