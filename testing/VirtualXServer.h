#pragma once
// A virtual X server of a test's own (Xvfb), on a display number the server finds free
// itself: for what only a real X screen shows (the graphics drivers a window loads, what it
// paints there) and for the tests that take the display away from under a program. Ended
// with the object. Header only: what links Qt Core can use it (the tests, the benchmarks).
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <memory>

namespace Testing {

class TVirtualXServer {
public:
  TVirtualXServer() = default;
  ~TVirtualXServer() { Stop(); }
  TVirtualXServer(const TVirtualXServer &) = delete;
  TVirtualXServer &operator=(const TVirtualXServer &) = delete;

  // Starts the server on a display number it finds free itself: ":N" once it accepts
  // clients, or "" when it did not start (AError says why; empty when there is no Xvfb
  // at all).
  QString Start(QString &AError) {
    AError.clear();
    FDisplay.clear();
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (Program.isEmpty())
      return QString();
    FServer = std::make_unique<QProcess>();
    FServer->setProcessChannelMode(QProcess::SeparateChannels);
    // The display's number comes on the standard output once the server accepts clients.
    FServer->start(Program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1280x1024x24")});
    const QDeadlineTimer End(30000);
    QByteArray Out;
    while (!End.hasExpired() && !Out.contains('\n') && FServer->state() != QProcess::NotRunning) {
      FServer->waitForReadyRead(100);
      Out += FServer->readAllStandardOutput();
    }
    bool Number = false;
    const int No = Out.trimmed().toInt(&Number);
    if (!Number) {
      AError = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(FServer->readAllStandardError());
      return QString();
    }
    FDisplay = QStringLiteral(":%1").arg(No);
    return FDisplay;
  }

  // ":N" of the running server, or empty.
  const QString &Display() const { return FDisplay; }

  // AEnv for a program shown on this display: the X platform.
  QProcessEnvironment Environment(QProcessEnvironment AEnv = QProcessEnvironment::systemEnvironment()) const {
    AEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    AEnv.insert(QStringLiteral("DISPLAY"), FDisplay);
    return AEnv;
  }

  // Kills the server at once, as a lost X connection comes to its clients.
  void Kill() {
    if (FServer && FServer->state() != QProcess::NotRunning) {
      FServer->kill();
      FServer->waitForFinished(10000);
    }
  }

  // Ends the server as a session ends it.
  void Stop() {
    if (FServer && FServer->state() != QProcess::NotRunning) {
      FServer->terminate();
      if (!FServer->waitForFinished(10000))
        FServer->kill();
      FServer->waitForFinished(10000);
    }
  }

private:
  std::unique_ptr<QProcess> FServer;
  QString FDisplay;
};

} // namespace Testing
