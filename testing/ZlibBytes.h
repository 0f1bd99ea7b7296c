#pragma once
// zlib streams of the stored files, made and read back by the tests.
#include <QByteArray>

#include <zlib.h>

inline QByteArray Zlib(const QByteArray &AData) {
  uLongf Size = compressBound(uLong(AData.size()));
  QByteArray Out(qsizetype(Size), '\0');
  compress(reinterpret_cast<Bytef *>(Out.data()), &Size, reinterpret_cast<const Bytef *>(AData.constData()),
           uLong(AData.size()));
  Out.resize(qsizetype(Size));
  return Out;
}

// "<not zlib>" for anything that is not a whole stream of at most 16 MB.
inline QByteArray Inflate(const QByteArray &AData) {
  uLongf Size = 16 * 1024 * 1024;
  QByteArray Out(qsizetype(Size), '\0');
  if (uncompress(reinterpret_cast<Bytef *>(Out.data()), &Size, reinterpret_cast<const Bytef *>(AData.constData()),
                 uLong(AData.size())) != Z_OK)
    return "<not zlib>";
  Out.resize(qsizetype(Size));
  return Out;
}
