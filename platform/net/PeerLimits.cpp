/*
 * Decides whether a peer's XML may be read and words the refusals in Turkish. An empty string
 * means acceptance, so callers test the result for emptiness. PeerXmlRefusal runs its checks from
 * cheap to costly: the size, then a byte scan that counts elements and attributes, then a
 * streaming parse for document types and depth. That order keeps the XML reader away from texts
 * whose counts alone would make it slow.
 */
#include "platform/net/PeerLimits.h"

#include <QByteArrayView>
#include <QLocale>
#include <QXmlStreamReader>

namespace Net {

QString PeerTooLargeText(const QString &AWhat, qint64 AMaxSize) {
  const qint64 MB = 1024 * 1024;
  // 16777216 is shown as "16 MB", 1500 as "1500 bayt".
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

namespace {
// Groups digits the Turkish way: 200000 becomes "200.000".
QString Sayi(qint64 AValue) { return QLocale(QLocale::Turkish).toString(AValue); }
} // namespace

QString PeerTooManyAttributesText(const QString &AWhat) {
  return QStringLiteral("%1 bir öğesinde %2 nitelikten fazlası var; okunmadı.").arg(AWhat, Sayi(CPeerXmlMaxAttributes));
}

QString PeerTooManyAttributesInAllText(const QString &AWhat) {
  return QStringLiteral("%1 toplam %2 nitelikten fazlası var; okunmadı.").arg(AWhat, Sayi(CPeerXmlMaxAttributesTotal));
}

QString PeerTooManyElementsText(const QString &AWhat) {
  return QStringLiteral("%1 toplam %2 öğeden fazlası var; okunmadı.").arg(AWhat, Sayi(CPeerXmlMaxElements));
}

QString PeerTooManyEntriesText(const QString &AWhat) {
  return QStringLiteral("%1 %2 girişten fazlasını içeriyor; açılmadı.").arg(AWhat, Sayi(CPeerZipMaxEntries));
}

QString PeerXmlShapeRefusal(const QByteArray &AText, const QString &AWhat) {
  const QByteArrayView T(AText);
  const qsizetype N = T.size();
  // After "<": the end of what it opens, past AClose.
  auto Past = [&T, N](qsizetype AFrom, const char *AClose) {
    // An unclosed construct runs to the end of the text, which ends the scan without a refusal.
    const qsizetype At = T.indexOf(QByteArrayView(AClose), AFrom);
    return At < 0 ? N : At + qsizetype(qstrlen(AClose));
  };
  qint64 Elements = 0, AttributesInAll = 0;
  qsizetype I = 0;
  while (I < N) {
    I = T.indexOf('<', I);
    if (I < 0)
      break;
    ++I;
    // Comments and CDATA must be tested before the general "!" case: they may hold ">" and "<",
    // and markup inside them must not count.
    if (T.sliced(I).startsWith("!--")) {
      I = Past(I + 3, "-->");
    } else if (T.sliced(I).startsWith("![CDATA[")) {
      I = Past(I + 8, "]]>");
    } else if (I < N && T[I] == '?') {
      I = Past(I + 1, "?>");
    } else if (I < N && (T[I] == '!' || T[I] == '/')) {
      I = Past(I + 1, ">");
    } else {
      // A start tag: its attributes are its "=" outside quoted values.
      if (++Elements > CPeerXmlMaxElements)
        return PeerTooManyElementsText(AWhat);
      // In <a b="x=1>2" c='3'> the count is 2: the "=" and ">" inside the quotes neither count nor
      // end the tag.
      int Attributes = 0;
      char Quote = 0;
      for (; I < N; ++I) {
        const char C = T[I];
        if (Quote) {
          if (C == Quote)
            Quote = 0;
        } else if (C == '"' || C == '\'') {
          Quote = C;
        } else if (C == '=') {
          // Counted before comparing, so exactly CPeerXmlMaxAttributes pass and the next one is
          // refused.
          if (++Attributes > CPeerXmlMaxAttributes)
            return PeerTooManyAttributesText(AWhat);
          if (++AttributesInAll > CPeerXmlMaxAttributesTotal)
            return PeerTooManyAttributesInAllText(AWhat);
        } else if (C == '>') {
          break;
        }
      }
    }
  }
  return QString();
}

QString PeerXmlRefusal(const QByteArray &AText, const QString &AWhat, qint64 AMaxSize) {
  if (AText.size() > AMaxSize)
    return PeerTooLargeText(AWhat, AMaxSize);
  if (QString Shape = PeerXmlShapeRefusal(AText, AWhat); !Shape.isEmpty())
    return Shape;
  QXmlStreamReader R(AText);
  int Depth = 0;
  // Malformed text makes atEnd true, so the loop stops and the result stays empty.
  while (!R.atEnd()) {
    switch (R.readNext()) {
    case QXmlStreamReader::DTD:
    // Standard escapes such as &amp; arrive as plain characters and do not come here.
    case QXmlStreamReader::EntityReference:
      return PeerDocTypeText(AWhat);
    case QXmlStreamReader::StartElement:
      // Siblings do not add up, since each end tag takes its level back: <a><b/><b/></a> reaches
      // 2.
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
