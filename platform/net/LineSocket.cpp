/*
 * Wraps one QTcpSocket in blocking calls. Connect must succeed before SendLine can; WaitForData
 * then waits for an answer and ReadAvailable empties the buffer. Success is read from the socket's
 * own state, so no separate flag can disagree with it.
 */
#include "platform/net/LineSocket.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace Net {

TLineSocket::TLineSocket() : FSocket(std::make_unique<QTcpSocket>()) {}

TLineSocket::~TLineSocket() { Close(); }

bool TLineSocket::Connect(const QString &AHost, quint16 APort, const std::function<void()> &AIdle,
                          int AStepMs) {
  // Drops any earlier connection, so the same object can connect again.
  FSocket->abort();
  FSocket->connectToHost(AHost, APort);
  while (FSocket->state() == QAbstractSocket::HostLookupState ||
         FSocket->state() == QAbstractSocket::ConnectingState) {
    if (FSocket->waitForConnected(AStepMs))
      break;
    if (AIdle)
      AIdle();
  }
  return Connected();
}

bool TLineSocket::Connected() const {
  return FSocket->state() == QAbstractSocket::ConnectedState;
}

bool TLineSocket::SendLine(const QByteArray &ALine) {
  if (!Connected())
    return false;
  const QByteArray Data = ALine + QByteArrayLiteral("\r\n");
  qint64 Done = 0;
  while (Done < Data.size()) {
    const qint64 N = FSocket->write(Data.constData() + Done, Data.size() - Done);
    if (N < 0)
      return false;
    Done += N;
  }
  // write only queues the bytes. The 30 seconds bound each wait, not the whole line, and a false
  // result may follow a partly sent line.
  while (FSocket->bytesToWrite() > 0)
    if (!FSocket->waitForBytesWritten(30000))
      return false;
  return true;
}

void TLineSocket::WaitForData(int AMs) {
  if (FSocket->bytesAvailable() > 0 || AMs <= 0)
    return;
  QElapsedTimer T;
  T.start();
  while (FSocket->bytesAvailable() == 0 && Connected()) {
    // Recomputed on each pass, so repeated wake-ups cannot stretch the wait beyond AMs.
    const qint64 Left = AMs - T.elapsed();
    if (Left <= 0 || !FSocket->waitForReadyRead(int(Left)))
      break;
  }
}

QByteArray TLineSocket::ReadAvailable() { return FSocket->readAll(); }

void TLineSocket::Close() {
  if (FSocket && FSocket->state() != QAbstractSocket::UnconnectedState) {
    FSocket->disconnectFromHost();
    // Still closing means bytes are queued; abort discards them.
    if (FSocket->state() != QAbstractSocket::UnconnectedState)
      FSocket->abort();
  }
}

QString TLineSocket::ErrorString() const { return FSocket->errorString(); }

} // namespace Net
