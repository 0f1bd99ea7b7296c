#pragma once
// A zip archive of one stored (uncompressed) file, as the integrators' services send
// their documents, and one of a deflated file for the hostile ones; the tests' replies
// carry them in Base64.

#include <QByteArray>
#include <QList>

#include <zlib.h>

namespace EFaturaTest {

// One entry of an archive as given: its data (stored or deflated), the CRC and the sizes
// it declares (a hostile archive may declare a size its data does not have).
struct TZipEntry {
  QByteArray Name, Data;
  quint16 Method = 0;
  quint32 Crc = 0, StoredSize = 0, DeclaredSize = 0;
};

inline QByteArray ZipOfEntries(const QList<TZipEntry> &AEntries) {
  auto U16 = [](QByteArray &B, quint16 V) { B.append(char(V & 0xFF)).append(char(V >> 8)); };
  auto U32 = [&](QByteArray &B, quint32 V) {
    U16(B, quint16(V & 0xFFFF));
    U16(B, quint16(V >> 16));
  };
  QByteArray Z, Directory;
  for (const TZipEntry &E : AEntries) {
    const quint32 Offset = quint32(Z.size());
    U32(Z, 0x04034b50);
    for (quint16 V : {quint16(20), quint16(0), E.Method, quint16(0), quint16(0x21)})
      U16(Z, V);
    U32(Z, E.Crc);
    U32(Z, E.StoredSize);
    U32(Z, E.DeclaredSize);
    U16(Z, quint16(E.Name.size()));
    U16(Z, 0);
    Z += E.Name + E.Data;
    U32(Directory, 0x02014b50);
    for (quint16 V : {quint16(20), quint16(20), quint16(0), E.Method, quint16(0), quint16(0x21)})
      U16(Directory, V);
    U32(Directory, E.Crc);
    U32(Directory, E.StoredSize);
    U32(Directory, E.DeclaredSize);
    U16(Directory, quint16(E.Name.size()));
    for (int I = 0; I < 4; ++I)
      U16(Directory, 0);
    U32(Directory, 0);
    U32(Directory, Offset);
    Directory += E.Name;
  }
  const quint32 Central = quint32(Z.size());
  Z += Directory;
  U32(Z, 0x06054b50);
  U16(Z, 0);
  U16(Z, 0);
  // At most 65,535 entries (more need the zip64 records).
  U16(Z, quint16(AEntries.size()));
  U16(Z, quint16(AEntries.size()));
  U32(Z, quint32(Directory.size()));
  U32(Z, Central);
  U16(Z, 0);
  return Z;
}

// The archive with its one file as given (AData), its sizes and method as given.
inline QByteArray ZipOfOneEntry(const QByteArray &AName, const QByteArray &AData, quint16 AMethod, quint32 ACrc,
                                quint32 AStoredSize, quint32 ADeclaredSize) {
  return ZipOfEntries({TZipEntry{AName, AData, AMethod, ACrc, AStoredSize, ADeclaredSize}});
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

// A stored entry of AData.
inline TZipEntry StoredEntry(const QByteArray &AName, const QByteArray &AData) {
  const quint32 Crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(AData.constData()), uInt(AData.size())));
  return TZipEntry{AName, AData, 0, Crc, quint32(AData.size()), quint32(AData.size())};
}

inline QByteArray ZipOfOneFile(const QByteArray &AName, const QByteArray &AData) {
  return ZipOfEntries({StoredEntry(AName, AData)});
}

} // namespace EFaturaTest
