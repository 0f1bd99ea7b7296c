#include "platform/net/PeerLimits.h"

#include <QXmlStreamReader>

namespace Net {

QString PeerTooLargeText(const QString &AWhat, qint64 AMaxSize) {
  const qint64 MB = 1024 * 1024;
  const QString Sinir = AMaxSize % MB == 0 ? QStringLiteral("%1 MB").arg(AMaxSize / MB)
                                           : QStringLiteral("%1 bayt").arg(AMaxSize);
  return QStringLiteral("%1 %2 sınırından büyük; okunmadı.").arg(AWhat, Sinir);
}

QString PeerTooDeepText(const QString &AWhat) {
  return QStringLiteral("%1 %2 düzeyden daha derin iç içe öğeler içeriyor; okunmadı.").arg(AWhat).arg(CPeerXmlMaxDepth);
}

QString PeerDocTypeText(const QString &AWhat) {
  return QStringLiteral("%1 bir belge tipi tanımı (DOCTYPE) içeriyor; okunmadı.").arg(AWhat);
}

QString PeerXmlRefusal(const QByteArray &AText, const QString &AWhat, qint64 AMaxSize) {
  if (AText.size() > AMaxSize)
    return PeerTooLargeText(AWhat, AMaxSize);
  QXmlStreamReader R(AText);
  int Depth = 0;
  while (!R.atEnd()) {
    switch (R.readNext()) {
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
      return PeerDocTypeText(AWhat);
    case QXmlStreamReader::StartElement:
      if (++Depth > CPeerXmlMaxDepth)
        return PeerTooDeepText(AWhat);
      break;
    case QXmlStreamReader::EndElement:
      --Depth;
      break;
    default:
      break;
    }
  }
  return QString();
}

} // namespace Net
