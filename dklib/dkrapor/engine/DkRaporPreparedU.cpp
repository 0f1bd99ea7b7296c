/*
 * Draws and stores a finished report, whose pages are lists of items measured in millimetres.
 * Render paints one page on a given painter at a given scale, and both PageImage and SavePdf go
 * through it, so screen and PDF share one drawing path. SaveHtml and SaveQrp walk the items
 * themselves and take their boxes from TDkTextMetrics, which widens fitted texts. The save methods
 * build their output in memory and pass it to SaveWhole; they and LoadQrp return an error text,
 * empty on success. SaveQrp and LoadQrp must keep the same field order.
 */
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"

#include "dklib/dkrapor/files/DkrpModelU.h"

#include "platform/rtl/SysErrors.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// The painter draws in the device's pixels (APxPerMm to the millimetre), its fonts in points
// of the device's resolution.
QFont DkPrepFont(const TDkPrepItem &I) {
  // FontStyle is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike-out, so 3 is bold italic.
  // The size is held at 0.5 or more because Qt refuses a point size of zero or less.
  QFont F(I.FontName.isEmpty() ? QStringLiteral("DejaVu Sans") : I.FontName);
  F.setPointSizeF(qMax(0.5, I.FontSize));
  F.setBold(I.FontStyle & 1);
  F.setItalic(I.FontStyle & 2);
  F.setUnderline(I.FontStyle & 4);
  F.setStrikeOut(I.FontStyle & 8);
  // No ligatures: a PDF's text reads back letter by letter ("fi", not one glyph).
  F.setStyleStrategy(QFont::PreferNoShaping);
  return F;
}

QRectF DkPrepRect(const QRectF &R, double APxPerMm) {
  return QRectF(R.left() * APxPerMm, R.top() * APxPerMm, R.width() * APxPerMm, R.height() * APxPerMm);
}

// Escaping comes first; the other way round the inserted br tags would be escaped too and show as
// text.
QString DkHtmlEscape(const QString &S) { return S.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")); }

// Stands after the signature in a saved report; LoadQrp refuses a file with another number, so a
// change of the field layout needs a new one.
constexpr quint32 DkQrpFormat = 1;

} // namespace

TDkTextMetrics::TDkTextMetrics() = default;

// Defined where QFontMetricsF is a complete type, which destroying the owned metrics in FMetrics
// requires.
TDkTextMetrics::~TDkTextMetrics() = default;

// Metrics are made once for a font, size and style and then reused, since Box asks for them text
// by text. They live on the heap, so the returned reference stays good while the map grows, as
// long as this object lives.
const QFontMetricsF &TDkTextMetrics::Of(const QString &AName, double ASize, int AStyle) {
  const QString Key = AName + QLatin1Char('/') + QString::number(ASize) + QLatin1Char('/') + QString::number(AStyle);
  auto It = FMetrics.find(Key);
  if (It == FMetrics.end())
    It = FMetrics.emplace(Key, std::make_unique<QFontMetricsF>(DkPrepLayoutFont(AName, ASize, AStyle))).first;
  return *It->second;
}

QRectF TDkTextMetrics::Box(const TDkPrepItem &AItem) {
  QRectF R = AItem.Rect;
  if (AItem.FitWidth && AItem.Kind == TDkPrepItem::ikText) {
    // The division by 100 brings the layout font's advance to the millimetres of Rect: an advance
    // of 2550 is 25.5 mm. The box only ever grows, to the right; a text narrower than Rect leaves
    // it as it is.
    const double W = Of(AItem.FontName, AItem.FontSize, AItem.FontStyle).horizontalAdvance(AItem.Text) / 100.0;
    if (W > R.width())
      R.setWidth(W);
  }
  return R;
}

// Items are painted in list order, so a later one covers an earlier one. A page number out of
// range paints nothing, and the painter's state is given back as it came.
void TDkPreparedReport::Render(QPainter *APainter, int APage, double APxPerMm) const {
  if (APage < 0 || APage >= Pages.size())
    return;
  APainter->save();
  APainter->setRenderHint(QPainter::Antialiasing, false);
  TDkTextMetrics Metrics;
  bool HaveFont = false;
  QString LastName;
  double LastSize = 0;
  int LastStyle = 0;
  // A negative ascent means not yet measured for the current font; it is set back to that whenever
  // the font changes.
  double LastAscent = -1;
  for (const TDkPrepItem &I : Pages[APage].Items) {
    const QRectF R = DkPrepRect(I.Rect, APxPerMm);
    switch (I.Kind) {
    case TDkPrepItem::ikFill:
      APainter->fillRect(R, I.Color);
      break;
    case TDkPrepItem::ikLine: {
      QPen Pen(I.Color);
      Pen.setWidthF(I.PenWidth * APxPerMm);
      APainter->setPen(Pen);
      APainter->drawLine(R.topLeft(), R.bottomRight());
      break;
    }
    case TDkPrepItem::ikEllipse: {
      QPen Pen(I.Color);
      Pen.setWidthF(I.PenWidth * APxPerMm);
      APainter->setPen(Pen);
      APainter->setBrush(Qt::NoBrush);
      APainter->drawEllipse(R);
      break;
    }
    case TDkPrepItem::ikImage:
      if (!I.Image.isNull())
        APainter->drawImage(R, I.Image);
      break;
    case TDkPrepItem::ikText: {
      if (I.Text.isEmpty())
        break;
      // The font and the pen change only when the item's differ from the last.
      if (!HaveFont || I.FontName != LastName || I.FontSize != LastSize || I.FontStyle != LastStyle) {
        APainter->setFont(DkPrepFont(I));
        HaveFont = true;
        LastAscent = -1;
        LastName = I.FontName;
        LastSize = I.FontSize;
        LastStyle = I.FontStyle;
      }
      // The painter's own pen is compared, not a remembered one, because lines and ellipses
      // between two texts set pens of their own.
      if (APainter->pen().color() != I.Color || APainter->pen().style() != Qt::SolidLine ||
          APainter->pen().widthF() != 0)
        APainter->setPen(QPen(I.Color, 0));
      if (I.Angle != 0) {
        // The inner save and restore confine the turn and the clip to this item. The font was set
        // before the save, so the remembered font still matches the painter's afterwards.
        APainter->save();
        if (I.Clip)
          APainter->setClipRect(R);
        // The clip is set before this move, so it stays the upright box. Qt turns clockwise for
        // positive angles, hence the minus sign: an Angle of 90 reads upwards. The ascent puts the
        // top of the text, not its baseline, at the origin.
        APainter->translate(R.left() + I.Origin.x() * APxPerMm, R.top() + I.Origin.y() * APxPerMm);
        APainter->rotate(-I.Angle);
        APainter->drawText(QPointF(0, QFontMetricsF(APainter->font()).ascent()), I.Text);
        APainter->restore();
        break;
      }
      // A one-line text at the left, not clipped, goes straight to its baseline (no layout).
      if (!I.Clip && !I.WordWrap && !(I.Align & (Qt::AlignRight | Qt::AlignHCenter)) &&
          !I.Text.contains(QLatin1Char('\n'))) {
        if (LastAscent < 0)
          LastAscent = QFontMetricsF(APainter->font()).ascent();
        // Drawing at a point takes the baseline, so the ascent is added to the top of the box.
        APainter->drawText(QPointF(R.left(), R.top() + LastAscent), I.Text);
        break;
      }
      int Flags = I.Align;
      if (I.WordWrap)
        Flags |= Qt::TextWordWrap;
      if (!I.Clip)
        Flags |= Qt::TextDontClip;
      // A fitted text is laid out in its measured box, so that right or centred alignment uses the
      // widened width. Qt breaks lines at a line feed, so CR LF is reduced to that.
      APainter->drawText(I.FitWidth ? DkPrepRect(Metrics.Box(I), APxPerMm) : R, Flags,
                         QString(I.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      break;
    }
    }
  }
  APainter->restore();
}

QImage TDkPreparedReport::PageImage(int APage, double ADpi) const {
  if (APage < 0 || APage >= Pages.size())
    return QImage();
  // An inch is 25.4 mm, so at 96 dpi a page of 210 by 297 mm becomes 794 by 1123 pixels. At least
  // one pixel each way is kept, because a painter cannot begin on an empty image.
  const double PxPerMm = ADpi / 25.4;
  const QSizeF S = Pages[APage].SizeMm;
  QImage Img(qMax(1, qRound(S.width() * PxPerMm)), qMax(1, qRound(S.height() * PxPerMm)), QImage::Format_RGB32);
  // Font sizes are in points, so the image must carry its resolution, or texts would not scale
  // with the boxes: 96 dpi is 3780 dots per metre.
  Img.setDotsPerMeterX(qRound(PxPerMm * 1000));
  Img.setDotsPerMeterY(qRound(PxPerMm * 1000));
  // A new QImage holds undefined pixels, and Render paints no background of its own.
  Img.fill(Qt::white);
  QPainter P(&Img);
  P.setRenderHint(QPainter::TextAntialiasing);
  Render(&P, APage, PxPerMm);
  return Img;
}

// Texts come in item order, which is drawing order and not necessarily reading order; a page
// number out of range gives an empty list.
QStringList TDkPreparedReport::PageTexts(int APage) const {
  QStringList L;
  if (APage >= 0 && APage < Pages.size())
    for (const TDkPrepItem &I : Pages[APage].Items)
      if (I.Kind == TDkPrepItem::ikText && !I.Text.isEmpty())
        L.append(I.Text);
  return L;
}

namespace {

// Writes a file whole or not at all: the bytes under a temporary name that takes the
// file's name only when every byte was written; the error's text, or empty.
QString SaveWhole(const QString &AFileName, const QByteArray &AData) {
  QSaveFile File(AFileName);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return FileErrorText(File);
  return WriteAndCommit(File, AData);
}

} // namespace

QString TDkPreparedReport::SavePdf(const QString &AFileName) const {
  // Refused up front, because the first page's size is needed before painting can begin.
  if (Pages.isEmpty())
    return QStringLiteral("Raporun hiç sayfası yok.");
  QByteArray Data;
  QBuffer Buffer(&Data);
  Buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends painter and writer before Data is saved, so the PDF is complete by
    // then.
    QPdfWriter W(&Buffer);
    constexpr int Dpi = 1200;
    W.setResolution(Dpi);
    W.setTitle(Title);
    W.setCreator(QStringLiteral("Misafira"));
    // Without margins the painter's origin is the corner of the paper, where the item coordinates
    // start.
    W.setPageMargins(QMarginsF(0, 0, 0, 0));
    W.setPageSize(QPageSize(Pages[0].SizeMm, QPageSize::Millimeter));
    QPainter P;
    if (!P.begin(&W))
      return QStringLiteral("PDF dosyası başlatılamadı.");
    for (int I = 0; I < Pages.size(); ++I) {
      if (I > 0) {
        // A page size takes effect with the next new page, so it is set before newPage; the first
        // page's size had to be set before the painter began.
        W.setPageSize(QPageSize(Pages[I].SizeMm, QPageSize::Millimeter));
        W.newPage();
      }
      // At 1200 dpi a millimetre is about 47.24 units, the same scale rule as in PageImage.
      Render(&P, I, Dpi / 25.4);
    }
    P.end();
  }
  return SaveWhole(AFileName, Data);
}

QString TDkPreparedReport::SaveHtml(const QString &AFileName) const {
  QString H;
  H += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                      "<style>body{background:#888;margin:0}"
                      ".page{position:relative;background:#fff;margin:8mm auto;overflow:hidden}"
                      ".page div{position:absolute;white-space:pre;overflow:hidden}</style></head><body>\n")
           .arg(DkHtmlEscape(Title));
  TDkTextMetrics Metrics;
  for (const TDkPrepPage &Pg : Pages) {
    H += QStringLiteral("<div class=\"page\" style=\"width:%1mm;height:%2mm\">\n")
             .arg(Pg.SizeMm.width(), 0, 'f', 1)
             .arg(Pg.SizeMm.height(), 0, 'f', 1);
    for (const TDkPrepItem &I : Pg.Items) {
      // Measured boxes are needed here as well, since the style sheet hides what runs over a box.
      const QRectF R = Metrics.Box(I);
      const QString Box = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm")
                              .arg(R.left(), 0, 'f', 2)
                              .arg(R.top(), 0, 'f', 2)
                              .arg(R.width(), 0, 'f', 2)
                              .arg(R.height(), 0, 'f', 2);
      if (I.Kind == TDkPrepItem::ikFill) {
        H += QStringLiteral("<div style=\"%1;background:%2\"></div>\n").arg(Box, I.Color.name());
      } else if (I.Kind == TDkPrepItem::ikImage && !I.Image.isNull()) {
        QByteArray Png;
        QBuffer B(&Png);
        B.open(QIODevice::WriteOnly);
        I.Image.save(&B, "PNG");
        // The picture is embedded, so the page needs no other file. Both values go in with one arg
        // call; the percent signs of the sizes have no digit after them and so are not taken for
        // places.
        H += QStringLiteral("<div style=\"%1\"><img style=\"width:100%;height:100%\" src=\"data:image/png;base64,%2\"></div>\n")
                 .arg(Box, QString::fromLatin1(Png.toBase64()));
      } else if (I.Kind == TDkPrepItem::ikText && !I.Text.isEmpty()) {
        QString Style = QStringLiteral("%1;font-family:'%2';font-size:%3pt;color:%4")
                            .arg(Box, I.FontName.toHtmlEscaped())
                            .arg(I.FontSize, 0, 'f', 1)
                            .arg(I.Color.name());
        if (I.FontStyle & 1)
          Style += QStringLiteral(";font-weight:bold");
        if (I.FontStyle & 2)
          Style += QStringLiteral(";font-style:italic");
        if (I.Align & Qt::AlignRight)
          Style += QStringLiteral(";text-align:right");
        else if (I.Align & Qt::AlignHCenter)
          Style += QStringLiteral(";text-align:center");
        // An inline style overrides the style sheet's hidden overflow for texts that are not to be
        // clipped.
        if (!I.Clip)
          Style += QStringLiteral(";overflow:visible");
        // Style and text are filled in together, so a "%1" within the report's text is not
        // replaced.
        H += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(Style, DkHtmlEscape(I.Text));
      }
    }
    H += QStringLiteral("</div>\n");
  }
  H += QStringLiteral("</body></html>\n");
  return SaveWhole(AFileName, H.toUtf8());
}

QString TDkPreparedReport::SaveQrp(const QString &AFileName) const {
  QByteArray Data;
  QBuffer Buffer(&Data);
  Buffer.open(QIODevice::WriteOnly);
  QDataStream S(&Buffer);
  // The stream version is fixed on both sides, so the encoding of fonts, colours and images does
  // not follow the installed Qt.
  S.setVersion(QDataStream::Qt_6_0);
  // Written raw, without the length a streamed string would carry, so LoadQrp can check five plain
  // bytes first.
  S.writeRawData("DKQRP", 5);
  S << DkQrpFormat << Title << qint32(Pages.size());
  // The file holds each item's box as measured (an item read back fits no width).
  TDkTextMetrics Metrics;
  for (const TDkPrepPage &Pg : Pages) {
    // The item count goes before the items, as the page count goes before the pages; LoadQrp has
    // no other sign of where a page ends.
    S << Pg.SizeMm << qint32(Pg.Items.size());
    for (const TDkPrepItem &I : Pg.Items)
      S << qint32(I.Kind) << Metrics.Box(I) << I.Text << I.FontName << I.FontSize << qint32(I.FontStyle) << I.Color
        << qint32(I.Align) << I.WordWrap << I.Clip << I.Angle << I.Origin << I.PenWidth << I.Image;
  }
  // Checked before SaveWhole, so a failed stream never replaces an existing file.
  if (S.status() != QDataStream::Ok)
    return QStringLiteral("Hazırlanmış rapor yazılamadı.");
  return SaveWhole(AFileName, Data);
}

// Reads into locals and takes over Title and Pages only at the very end, so after an error the
// report still holds what it held before.
QString TDkPreparedReport::LoadQrp(const QString &AFileName) {
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly))
    return AFileName + QStringLiteral(" can not be read");
  QDataStream S(&File);
  S.setVersion(QDataStream::Qt_6_0);
  char Sig[5];
  quint32 Format = 0;
  if (S.readRawData(Sig, 5) != 5 || QByteArray(Sig, 5) != "DKQRP")
    return AFileName + QStringLiteral(" hazırlanmış bir rapor dosyası değil.");
  qint32 N = 0;
  QString T;
  S >> Format >> T >> N;
  if (Format != DkQrpFormat || N < 0 || S.status() != QDataStream::Ok)
    return AFileName + QStringLiteral(" hazırlanmış bir rapor dosyası değil.");
  QList<TDkPrepPage> Read;
  // The loops also stop at the first stream error, so a count larger than the file's content ends
  // at the end of the file instead of adding blank pages up to that count.
  for (qint32 P = 0; P < N && S.status() == QDataStream::Ok; ++P) {
    TDkPrepPage Pg;
    qint32 Count = 0;
    S >> Pg.SizeMm >> Count;
    for (qint32 K = 0; K < Count && S.status() == QDataStream::Ok; ++K) {
      TDkPrepItem I;
      qint32 Kind = 0, Style = 0, Align = 0;
      // The numbers go through qint32 locals, the width SaveQrp wrote, and are then turned into
      // the item's own types.
      S >> Kind >> I.Rect >> I.Text >> I.FontName >> I.FontSize >> Style >> I.Color >> Align >> I.WordWrap >>
          I.Clip >> I.Angle >> I.Origin >> I.PenWidth >> I.Image;
      I.Kind = TDkPrepItem::TKind(Kind);
      I.FontStyle = Style;
      I.Align = Align;
      Pg.Items.append(I);
    }
    Read.append(Pg);
  }
  // A file cut short shows up here, since the header check above covers only the title and the
  // page count.
  if (S.status() != QDataStream::Ok)
    return AFileName + QStringLiteral(" eksik: hazırlanmış rapor dosyası sonuna kadar okunamadı.");
  Title = T;
  Pages = Read;
  return QString();
}
