#pragma once
// The prepared pages of a band report: what the engine laid out, page by page, as a list
// of drawn items in millimetres. The preview, the printer, the PDF, the HTML document and
// the prepared-report file (".qrp") are all made from it.
//
// The ".qrp" file is our own: the signature "DKQRP", a format number, then the pages
// with their items through QDataStream (Qt 6 format). OpenQrp reads it back.
#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

struct TDkPrepItem {
  enum TKind : qint32 { ikText = 0, ikFill = 1, ikLine = 2, ikEllipse = 3, ikImage = 4 };
  TKind Kind = ikText;
  // The place on the page in millimetres (a line runs from the top left to the bottom right).
  QRectF Rect;
  QString Text;
  QString FontName;
  double FontSize = 10; // points
  int FontStyle = 0;    // TFontStyle bits
  QColor Color = Qt::black;
  int Align = 0;        // Qt alignment flags of the text
  bool WordWrap = false;
  bool Clip = true;
  // A rotated text: its origin inside Rect (millimetres) and its angle (degrees, counter-clockwise).
  double Angle = 0;
  QPointF Origin;
  double PenWidth = 0.2; // millimetres
  QImage Image;
};

struct TDkPrepPage {
  QSizeF SizeMm{210, 297};
  QList<TDkPrepItem> Items;
};

class TDkPreparedReport {
public:
  QString Title;
  QList<TDkPrepPage> Pages;

  int PageCount() const { return int(Pages.size()); }
  // Draws one page with the painter's origin at the page's top left, APxPerMm device pixels
  // to the millimetre.
  void Render(QPainter *APainter, int APage, double APxPerMm) const;
  // The page as a picture at ADpi (white paper).
  QImage PageImage(int APage, double ADpi) const;
  // The texts of a page in their order.
  QStringList PageTexts(int APage) const;

  // A PDF with one page per prepared page, drawn as vectors with the fonts embedded; the
  // file is written whole. Empty on success, else the failure's text.
  QString SavePdf(const QString &AFileName) const;
  // One HTML document with every page and the texts in their places.
  QString SaveHtml(const QString &AFileName) const;
  // The prepared-report file and reading it back (empty: done; else the failure's text).
  QString SaveQrp(const QString &AFileName) const;
  QString LoadQrp(const QString &AFileName);
};
