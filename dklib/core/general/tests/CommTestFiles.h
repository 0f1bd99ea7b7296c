#pragma once
// Small helpers of the outside-communication tests: writing and reading whole files, and
// a loopback port where nothing listens.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace DkGenelTest {

// Writes the file (folders made first); AExecutable adds the owner's execute right.
inline void WriteFile(const QString &AName, const QByteArray &AData, bool AExecutable = false) {
  QDir().mkpath(QFileInfo(AName).absolutePath());
  QFile F(AName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << AName.toStdString();
  F.write(AData);
  F.close();
  if (AExecutable)
    F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
}

inline QByteArray ReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A port on 127.0.0.1 where nothing listens.
inline quint16 ClosedPort() {
  QTcpServer S;
  S.listen(QHostAddress::LocalHost, 0);
  const quint16 P = S.serverPort();
  S.close();
  return P;
}

} // namespace DkGenelTest
