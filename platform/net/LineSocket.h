#pragma once
// A TCP client for line requests: connect, send one line, read what has arrived.
// The waits let the caller keep its window working (AIdle runs between short waits).
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QTcpSocket;

namespace Net {

class TLineSocket {
public:
  TLineSocket();
  ~TLineSocket();
  TLineSocket(const TLineSocket &) = delete;
  TLineSocket &operator=(const TLineSocket &) = delete;

  // Connects to AHost:APort. While the connection is under way it waits in steps of
  // AStepMs and calls AIdle after each step. False when the connection failed.
  bool Connect(const QString &AHost, quint16 APort, const std::function<void()> &AIdle = {},
               int AStepMs = 100);
  bool Connected() const;
  // Sends the bytes followed by CR LF; true when everything was written.
  bool SendLine(const QByteArray &ALine);
  // Waits up to AMs for data (returns at once when some is already there).
  void WaitForData(int AMs);
  // Everything received so far (removed from the socket).
  QByteArray ReadAvailable();
  void Close();
  QString ErrorString() const;

private:
  std::unique_ptr<QTcpSocket> FSocket;
};

} // namespace Net
