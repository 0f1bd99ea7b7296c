#pragma once
// A zip archive of one stored (uncompressed) file, as the integrators' services send
// their documents, and one of a deflated file for the hostile ones; the tests' replies
// carry them in Base64.

#include <QByteArray>

#include <zlib.h>

namespace EFaturaTest {

// The archive with its one file as given (AData), its sizes and method as given: a
// hostile archive may declare a size its file does not have.
inline QByteArray ZipOfOneEntry(const QByteArray &AName, const QByteArray &AData, quint16 AMethod, quint32 ACrc,
                                quint32 AStoredSize, quint32 ADeclaredSize) {
  auto U16 = [](QByteArray &B, quint16 V) { B.append(char(V & 0xFF)).append(char(V >> 8)); };
  auto U32 = [&](QByteArray &B, quint32 V) {
    U16(B, quint16(V & 0xFFFF));
    U16(B, quint16(V >> 16));
  };
  QByteArray Z;
  U32(Z, 0x04034b50);
  for (quint16 V : {quint16(20), quint16(0), AMethod, quint16(0), quint16(0x21)})
    U16(Z, V);
  U32(Z, ACrc);
  U32(Z, AStoredSize);
  U32(Z, ADeclaredSize);
  U16(Z, quint16(AName.size()));
  U16(Z, 0);
  Z += AName + AData;
  const quint32 Central = quint32(Z.size());
  U32(Z, 0x02014b50);
  for (quint16 V : {quint16(20), quint16(20), quint16(0), AMethod, quint16(0), quint16(0x21)})
    U16(Z, V);
  U32(Z, ACrc);
  U32(Z, AStoredSize);
  U32(Z, ADeclaredSize);
  U16(Z, quint16(AName.size()));
  for (int I = 0; I < 4; ++I)
    U16(Z, 0);
  U32(Z, 0);
  U32(Z, 0);
  Z += AName;
  const quint32 CentralSize = quint32(Z.size()) - Central;
  U32(Z, 0x06054b50);
  U16(Z, 0);
  U16(Z, 0);
  U16(Z, 1);
  U16(Z, 1);
  U32(Z, CentralSize);
  U32(Z, Central);
  U16(Z, 0);
  return Z;
}

// A zip of one deflated file (a few kilobytes for megabytes of one repeated byte) that
// declares ADeclaredSize as its size (-1: its true size).
inline QByteArray DeflatedZipOfOneFile(const QByteArray &AName, const QByteArray &AData, qint64 ADeclaredSize = -1) {
  z_stream S{};
  QByteArray Packed;
  if (deflateInit2(&S, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return QByteArray();
  Packed.resize(qsizetype(deflateBound(&S, uLong(AData.size()))));
  S.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AData.constData()));
  S.avail_in = uInt(AData.size());
  S.next_out = reinterpret_cast<Bytef *>(Packed.data());
  S.avail_out = uInt(Packed.size());
  const int R = deflate(&S, Z_FINISH);
  Packed.resize(qsizetype(S.total_out));
  deflateEnd(&S);
  if (R != Z_STREAM_END)
    return QByteArray();
  const quint32 Crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(AData.constData()), uInt(AData.size())));
  return ZipOfOneEntry(AName, Packed, 8, Crc, quint32(Packed.size()),
                       quint32(ADeclaredSize < 0 ? AData.size() : ADeclaredSize));
}

inline QByteArray ZipOfOneFile(const QByteArray &AName, const QByteArray &AData) {
  const quint32 Crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(AData.constData()), uInt(AData.size())));
  return ZipOfOneEntry(AName, AData, 0, Crc, quint32(AData.size()), quint32(AData.size()));
}

} // namespace EFaturaTest
