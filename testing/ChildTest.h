#pragma once
// One test of this same test program run as a child process (a disabled test, or one that
// runs only with the child's environment), for what only a process of its own can show:
// a signal from outside, the program's loop and its end. The child prints "HAZIR" once it
// stands where the signal is to find it and "BITTI <result of the program's loop>" when
// the loop has ended.
// Header only: every test program links Qt Core and Google Test.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "testing/VirtualXServer.h"

#include <gtest/gtest.h>

#include <csignal>

namespace Testing {

// AEnv with the address sanitizer's leak check off (the instrumented build's children
// that end through exit(), or that load a graphics driver keeping objects for the life of
// the process).
inline QProcessEnvironment WithoutLeakCheck(QProcessEnvironment AEnv) {
  const QString Asan = AEnv.value(QStringLiteral("ASAN_OPTIONS"));
  AEnv.insert(QStringLiteral("ASAN_OPTIONS"),
              Asan.isEmpty() ? QStringLiteral("detect_leaks=0") : Asan + QStringLiteral(":detect_leaks=0"));
  return AEnv;
}

class TChildTest {
public:
  explicit TChildTest(const QString &AFilter,
                      const QProcessEnvironment &AEnv = QProcessEnvironment::systemEnvironment()) {
    P.setProcessEnvironment(AEnv);
    P.setProcessChannelMode(QProcess::SeparateChannels);
    P.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + AFilter});
  }
  ~TChildTest() {
    if (P.state() != QProcess::NotRunning) {
      P.kill();
      P.waitForFinished(10000);
    }
  }

  bool Started() { return P.waitForStarted(10000); }
  bool Running() const { return P.state() == QProcess::Running; }

  // Reads the child's output until it holds AWord, the child ends or AMs pass.
  bool WaitFor(const QByteArray &AWord, int AMs) {
    QElapsedTimer T;
    T.start();
    while (!Output.contains(AWord) && P.state() != QProcess::NotRunning && T.elapsed() < AMs) {
      P.waitForReadyRead(100);
      Output += P.readAllStandardOutput();
    }
    Output += P.readAllStandardOutput();
    return Output.contains(AWord);
  }

  void Terminate() { ::kill(pid_t(P.processId()), SIGTERM); }

  // After the end was asked for: the program's loop ended with 0 within AMs (the limit only
  // tells a loop that never ends from a slow end on a loaded machine), then the child ended
  // by itself with 0 and its test passed.
  void ExpectEndsWithZero(int AMs) {
    EXPECT_TRUE(WaitFor("BITTI 0", AMs)) << Output.constData();
    ExpectPassed(60000);
  }

  // The child ended by itself within AMs (else it is killed) with 0, its test passed.
  void ExpectPassed(int AMs) {
    if (!P.waitForFinished(AMs))
      P.kill();
    Output += P.readAllStandardOutput();
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(P.exitCode(), 0) << Output.constData() << P.readAllStandardError().constData();
    EXPECT_TRUE(Output.contains("[  PASSED  ] 1 test")) << Output.constData();
  }

  // The whole road: started, "HAZIR" within AReadyMs, SIGTERM, and the end as above.
  void ExpectSigtermEndsItWithZero(int AReadyMs, int AEndMs) {
    ASSERT_TRUE(Started());
    ASSERT_TRUE(WaitFor("HAZIR", AReadyMs)) << Output.constData() << P.readAllStandardError().constData();
    Terminate();
    ExpectEndsWithZero(AEndMs);
  }

  QProcess P;
  QByteArray Output;
};

// The test AFilter of this test program run as a child on a virtual X server of its own (the
// X platform), for what only a real X screen shows: it must pass within AMs. Its leaks are
// not checked: the graphics driver its windows load (Mesa) keeps objects of its own for
// the life of the process. Without Xvfb the test is skipped, saying why.
inline void ExpectChildPassesOnXScreen(const QString &AFilter, int AMs = 50000) {
  TVirtualXServer X;
  QString Error;
  if (X.Start(Error).isEmpty()) {
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    GTEST_SKIP() << "Xvfb is missing (package xvfb, which scripts/install-deps.sh installs)";
  }
  TChildTest Child(AFilter, WithoutLeakCheck(X.Environment()));
  ASSERT_TRUE(Child.Started());
  Child.ExpectPassed(AMs);
}

} // namespace Testing
