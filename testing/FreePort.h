#pragma once
// A TCP port of the loopback address where nobody listens at the moment of asking: a test
// that makes a server of the program listen gives it such a port, never the program's
// fixed one (two tests running at once, or a program of the machine, may hold that).
// Header only: the test programs link Qt Network.
#include <QHostAddress>
#include <QTcpServer>

namespace Testing {

inline quint16 FreeTcpPort() {
  QTcpServer S;
  if (!S.listen(QHostAddress::LocalHost, 0))
    return 1; // a port nobody may listen on: the test's connection fails as it should
  return S.serverPort(); // closed again when S goes
}

} // namespace Testing
