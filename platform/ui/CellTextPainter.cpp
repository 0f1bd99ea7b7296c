#include "platform/ui/CellTextPainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

// A text's line as the painter lays it out for a rectangle: one line of unlimited width at
// the top left, its natural width (the clip's test) and its height (ascent and descent,
// leading left out) for the vertical alignment.
struct TCellTextPainter::TLine {
  QTextLayout Layout;
  qreal Width = 0, Advance = 0, Height = 0;
  TLine(const QString &AText, const QFont &AFont) : Layout(AText, AFont) {
    QTextOption O;
    O.setTextDirection(Qt::LeftToRight);
    O.setAlignment(Qt::AlignLeft);
    Layout.setTextOption(O);
    Layout.setCacheEnabled(true);
    Layout.beginLayout();
    QTextLine L = Layout.createLine();
    L.setLineWidth(0x01000000);
    L.setPosition(QPointF(0, 0));
    Layout.endLayout();
    Width = L.naturalTextWidth();
    Advance = L.horizontalAdvance();
    Height = L.ascent() + L.descent();
  }
};

// By the text and the resolution: the cells of a grid mostly share one font, and hashing a
// font's description costs more than its comparison.
size_t qHash(const TCellTextPainter::TKey &AKey, size_t ASeed) noexcept {
  return qHashMulti(ASeed, AKey.Text, AKey.Dpi);
}

TCellTextPainter::TCellTextPainter() = default;
TCellTextPainter::~TCellTextPainter() = default;

void TCellTextPainter::NewPicture(bool AKeep) {
  FKeep = AKeep;
  ++FPicture;
  FLines.removeIf([this](const auto &AItem) { return AItem.value().Picture + 1 < FPicture; });
}

namespace {

// Whether the painter lays the text out as one line of its own characters: no control
// characters (which it turns into spaces, line breaks or length variants), no line or
// paragraph separators.
bool PlainLine(const QString &AText) {
  for (const QChar C : AText) {
    const char16_t U = C.unicode();
    if (U < 0x20 || (U >= 0x7f && U <= 0x9f) || U == 0x2028 || U == 0x2029)
      return false;
  }
  return true;
}

} // namespace

void TCellTextPainter::Draw(QPainter &APainter, const QRect &ARect, Qt::Alignment AAlignment, const QString &AText,
                            bool ASingleLine) {
  const int Flags = int(AAlignment) | (ASingleLine ? int(Qt::TextSingleLine) : 0);
  if (AText.isEmpty() || APainter.pen().style() == Qt::NoPen || !APainter.device())
    return APainter.drawText(ARect, Flags, AText);
  const QFont &Font = APainter.font();
  if (APainter.layoutDirection() != Qt::LeftToRight || (AAlignment & Qt::AlignJustify) == Qt::AlignJustify ||
      Font.underline() || Font.strikeOut() || Font.overline() || !PlainLine(AText))
    return APainter.drawText(ARect, Flags, AText);
  // The line of this picture or the one before, else laid out.
  if (!FKeep && FLines.isEmpty())
    return APainter.drawText(ARect, Flags, AText);
  TKey Key{AText, Font, APainter.device()->logicalDpiY()};
  auto It = FLines.find(Key);
  if (It == FLines.end()) {
    if (!FKeep)
      return APainter.drawText(ARect, Flags, AText);
    // A painting that never starts a new picture keeps no more than a few pages.
    if (FLines.size() >= 8192)
      FLines.clear();
    It = FLines.insert(std::move(Key), TKept{std::make_shared<TLine>(AText, Font), FPicture});
  } else
    It->Picture = FPicture;
  const TLine *Line = It->Line.get();
  // Placed as the painter places it: aligned in the rectangle by the line's natural width
  // for the clip and by its advance for the drawing, clipped to the rectangle only when it
  // does not fit.
  const QRectF R(ARect);
  qreal Y = 0;
  if (AAlignment & Qt::AlignBottom)
    Y = R.height() - Line->Height;
  else if (AAlignment & Qt::AlignVCenter)
    Y = (R.height() - Line->Height) / 2;
  qreal BoundsX = 0, X = 0;
  if (AAlignment & Qt::AlignRight) {
    BoundsX = R.width() - Line->Width;
    X = R.width() - Line->Advance;
  } else if (AAlignment & Qt::AlignHCenter) {
    BoundsX = (R.width() - Line->Width) / 2;
    X = (R.width() - Line->Advance) / 2;
  }
  const bool Clip = !R.contains(QRectF(R.x() + BoundsX, R.y() + Y, Line->Width, Line->Height));
  if (Clip) {
    APainter.save();
    APainter.setClipRect(R, Qt::IntersectClip);
  }
  Line->Layout.lineAt(0).draw(&APainter, QPointF(R.x() + X, R.y() + Y));
  if (Clip)
    APainter.restore();
}
