#pragma once
// A TCP port where nobody listens at the moment of asking: a test that makes a server of
// the program listen gives it such a port, never the program's fixed one (two tests running
// at once, or a program of the machine, may hold that). The port is taken below the
// system's range of ports for outgoing connections (which begins at 32768 unless changed):
// a port from that range, free when asked, may be the local end of another test's new
// connection by the time the program listens on it. Checked on every address, as the
// program's servers listen.
// Header only: the test programs link Qt Network.
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

namespace Testing {

inline quint16 FreeTcpPort() {
  for (int I = 0; I < 500; ++I) {
    const auto P = quint16(QRandomGenerator::global()->bounded(20000, 32768));
    QTcpServer S;
    if (S.listen(QHostAddress::AnyIPv4, P))
      return P; // closed again when S goes
  }
  QTcpServer S;
  if (!S.listen(QHostAddress::AnyIPv4, 0))
    return 1; // a port nobody may listen on: the test's connection fails as it should
  return S.serverPort();
}

} // namespace Testing
