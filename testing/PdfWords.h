#pragma once
// The words of a PDF as pdftotext reads them (poppler-utils), with their boxes in points,
// page by page: what the tests of printed papers compare with the page and its margins.
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

namespace Testing {

struct TPdfWord {
  QString Text;
  QRectF Box; // points, from the page's top left
};

struct TPdfPage {
  QSizeF Size; // points
  QList<TPdfWord> Words;
};

// The pages of the PDF with their words (pdftotext -bbox); empty when the tool gives none.
inline QList<TPdfPage> PdfWords(const QString &APdf) {
  QProcess P;
  P.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), APdf, QStringLiteral("-")});
  P.waitForFinished(60000);
  const QString Html = QString::fromUtf8(P.readAllStandardOutput());
  static const QRegularExpression Item(
      QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|"
                     "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  QList<TPdfPage> R;
  for (auto It = Item.globalMatch(Html); It.hasNext();) {
    const QRegularExpressionMatch M = It.next();
    if (!M.captured(1).isEmpty()) {
      R.append({QSizeF(M.captured(1).toDouble(), M.captured(2).toDouble()), {}});
    } else if (!R.isEmpty()) {
      // pdftotext writes the markup's characters as entities.
      QString T = M.captured(7);
      T.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
          .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
          .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
          .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      R.last().Words.append({T, QRectF(QPointF(M.captured(3).toDouble(), M.captured(4).toDouble()),
                                       QPointF(M.captured(5).toDouble(), M.captured(6).toDouble()))});
    }
  }
  return R;
}

} // namespace Testing
