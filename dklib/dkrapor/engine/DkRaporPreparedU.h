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

#include <map>
#include <memory>

class QFont;
class QFontMetricsF;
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
  // A left-aligned auto-sized label: its box is as wide as its text where the text is
  // wider than Rect. The text is measured only where a box is needed (TDkTextMetrics::Box:
  // the HTML document, the ".qrp" file, a text of several lines); drawn on one line at its
  // baseline it needs none.
  bool FitWidth = false;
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

// The texts are laid out and measured with DkPrepLayoutFont (dklib/dkrapor/files/DkrpModelU.h).

// The metrics of the layout fonts, each made once.
class TDkTextMetrics {
public:
  TDkTextMetrics();
  ~TDkTextMetrics();
  TDkTextMetrics(const TDkTextMetrics &) = delete;
  TDkTextMetrics &operator=(const TDkTextMetrics &) = delete;
  // Measures in hundredths of a millimetre.
  const QFontMetricsF &Of(const QString &AName, double ASize, int AStyle);
  // The box of an item: its Rect, widened to its text's width where it fits its width to
  // its text (FitWidth) and the text is wider.
  QRectF Box(const TDkPrepItem &AItem);

private:
  std::map<QString, std::unique_ptr<QFontMetricsF>> FMetrics;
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
