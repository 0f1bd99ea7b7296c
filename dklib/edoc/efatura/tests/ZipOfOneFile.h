#pragma once
// A zip archive of one stored (uncompressed) file, as the integrators' services send
// their documents; the tests' replies carry it in Base64.

#include <QByteArray>

#include <zlib.h>

namespace EFaturaTest {

inline QByteArray ZipOfOneFile(const QByteArray &AName, const QByteArray &AData) {
  auto U16 = [](QByteArray &B, quint16 V) { B.append(char(V & 0xFF)).append(char(V >> 8)); };
  auto U32 = [&](QByteArray &B, quint32 V) {
    U16(B, quint16(V & 0xFFFF));
    U16(B, quint16(V >> 16));
  };
  const quint32 Crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(AData.constData()), uInt(AData.size())));
  QByteArray Z;
  U32(Z, 0x04034b50);
  for (quint16 V : {20, 0, 0, 0, 0x21})
    U16(Z, V);
  U32(Z, Crc);
  U32(Z, quint32(AData.size()));
  U32(Z, quint32(AData.size()));
  U16(Z, quint16(AName.size()));
  U16(Z, 0);
  Z += AName + AData;
  const quint32 Central = quint32(Z.size());
  U32(Z, 0x02014b50);
  for (quint16 V : {20, 20, 0, 0, 0, 0x21})
    U16(Z, V);
  U32(Z, Crc);
  U32(Z, quint32(AData.size()));
  U32(Z, quint32(AData.size()));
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

} // namespace EFaturaTest
