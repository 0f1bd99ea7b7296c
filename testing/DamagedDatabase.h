#pragma once
// A database file damaged the way a failing disk damages one: the page that holds a
// given text of a row is overwritten, so that the engine finds that page broken while
// the rest of the file (its header first) still opens.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace Testing {

// Overwrites the page of the database file APath (page size APageSize) in which the
// bytes of AMarker stand; false when the marker is not in the file or the file cannot
// be written. The database must be closed.
inline bool DamageDatabasePage(const QString &APath, const QByteArray &AMarker, int APageSize = 8192) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadWrite))
    return false;
  const QByteArray Data = F.readAll();
  const qsizetype At = Data.indexOf(AMarker);
  if (At < APageSize) // never the header page
    return false;
  const qint64 Page = At / APageSize;
  return F.seek(Page * APageSize) && F.write(QByteArray(APageSize, char(0x5A))) == APageSize && F.flush();
}

} // namespace Testing
