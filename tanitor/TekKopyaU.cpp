/*
 * Keeps one process per user and display by a named lock and lets later starts talk to its holder
 * over a local socket. The constructor tries for the lock and Ilk tells the outcome; the holder
 * then calls Dinle, another start calls IstekGonder. Both sides derive the channel name from their
 * own environment, so it must come out equal in both. Replies are made in the holder's event loop,
 * so a request waits until that loop runs.
 */
#include "tanitor/TekKopyaU.h"

#include "platform/win/Machine.h"
#include "platform/win/SingleInstance.h"
#include "tanitor/TanitorGenelU.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>

namespace Tanitor {

TTekKopya::TTekKopya() : FKilit(std::make_unique<TNamedLock>(KanalAdi())) {}

TTekKopya::~TTekKopya() = default;

QString TTekKopya::EkranAdi(const QString &ADisplay, const QString &AWaylandDisplay) {
  const QString X = ADisplay.trimmed();
  if (X.isEmpty())
    return AWaylandDisplay.trimmed();
  // The greedy first group splits at the last colon: "Host:10.0" gives "Host" and "10", and the
  // screen number is dropped.
  static const QRegularExpression Bicim(QStringLiteral("^(.*):(\\d+)(\\.\\d+)?$"));
  const QRegularExpressionMatch M = Bicim.match(X);
  if (!M.hasMatch())
    return X;
  // The local socket written out is the local display; host names have no letter case.
  QString Makine = M.captured(1).toLower();
  if (Makine == QLatin1String("unix"))
    Makine.clear();
  return Makine + QLatin1Char(':') + QString::number(M.captured(2).toULongLong());
}

QString TTekKopya::KanalAdi() {
  const QString Ekran = EkranAdi(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"));
  QString Ad = UygulamaBasligi + QLatin1Char(' ') + Machine::UserName() + QLatin1Char(' ') + Ekran;
  // The name is also a file name.
  Ad.replace(QLatin1Char('/'), QLatin1Char('_'));
  return Ad;
}

bool TTekKopya::Ilk() const { return FKilit->Acquired(); }

bool TTekKopya::Dinle(std::function<QString(bool)> AIstek) {
  FIstek = std::move(AIstek);
  const QString Ad = KanalAdi();
  // The holder of the lock owns the name: a socket file left by a killed instance goes.
  QLocalServer::removeServer(Ad);
  FServer = new QLocalServer(this);
  // The access option takes effect only when set before listen.
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (!FServer->listen(Ad))
    return false;
  connect(FServer, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *S = FServer->nextPendingConnection()) {
      connect(S, &QLocalSocket::disconnected, S, &QObject::deleteLater);
      connect(S, &QLocalSocket::readyRead, S, [this, S] {
        // A line that has only partly arrived stays buffered until a later readyRead completes it.
        while (S->canReadLine()) {
          const QString Satir = QString::fromUtf8(S->readLine()).trimmed();
          const QString Durum = FIstek ? FIstek(Satir == QLatin1String("GOSTER")) : QString();
          S->write(Durum.toUtf8() + '\n');
          S->flush();
        }
      });
    }
  });
  return true;
}

QString TTekKopya::IstekGonder(const QString &ARequest, int AMs) {
  const QDeadlineTimer Son(AMs);
  while (true) {
    QLocalSocket S;
    S.connectToServer(KanalAdi());
    // The wait is at least 1 ms, so an expired deadline still gets one short attempt.
    if (S.waitForConnected(static_cast<int>(qMax<qint64>(Son.remainingTime(), 1)))) {
      S.write(ARequest.toUtf8() + '\n');
      S.flush();
      while (!S.canReadLine() && S.state() == QLocalSocket::ConnectedState)
        if (!S.waitForReadyRead(static_cast<int>(qMax<qint64>(Son.remainingTime(), 1))) || Son.hasExpired())
          break;
      if (S.canReadLine())
        return QString::fromUtf8(S.readLine()).trimmed();
      // Once connected, the request is not sent a second time, even when no reply came.
      return QString();
    }
    if (Son.hasExpired())
      return QString();
    QThread::msleep(50);
  }
}

} // namespace Tanitor
