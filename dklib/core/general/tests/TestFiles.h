#pragma once
// Whole files read and written by the tests of the stored files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace DkGenelTest {

// The bytes of the file; empty when it cannot be read.
inline QByteArray ReadBytes(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Writes the file (its folder made first).
inline void WriteBytes(const QString &APath, const QByteArray &AData) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AData);
}

} // namespace DkGenelTest
