#pragma once
// TCellTextPainter: draws a cell's single-line text in its rectangle as
// QPainter::drawText(Rect, Alignment | Qt::TextSingleLine, Text) draws it (the same pixels),
// and keeps each text's laid-out line while the text stays in the picture: a page painted
// again (the window's first exposure and the view's own paint after it, a selection moved, a
// focus change) shapes none of its texts again. A text laid out for the picture before and
// not drawn in the current one is let go when the next picture starts (NewPicture); a
// picture that keeps nothing of its own draws its other texts by the painter's own road.
//
// Laid out by the painter's own road are texts this painter does not keep: right-to-left
// painters, underlined, struck-out or overlined fonts, texts holding control characters
// (tabs, line breaks, length variants) or line and paragraph separators, and justified
// alignment.
#include <QFont>
#include <QHash>
#include <QString>

#include <memory>

class QPainter;
class QRect;
class QTextLayout;

class TCellTextPainter {
public:
  TCellTextPainter();
  ~TCellTextPainter();
  TCellTextPainter(const TCellTextPainter &) = delete;
  TCellTextPainter &operator=(const TCellTextPainter &) = delete;

  // Draws AText in ARect with the painter's font and pen, aligned by AAlignment. ASingleLine
  // false: as drawText without Qt::TextSingleLine draws it (a text with a line break is then
  // drawn on its lines by the painter's own road; the one-line texts are the same).
  void Draw(QPainter &APainter, const QRect &ARect, Qt::Alignment AAlignment, const QString &AText,
            bool ASingleLine = true);
  // A new picture starts; AKeep false: it keeps no texts of its own (a picture scrolled to
  // other rows or columns, whose texts are seldom painted again), it only draws the kept ones.
  void NewPicture(bool AKeep = true);
  // The texts kept (for the pictures now and before).
  int Kept() const { return int(FLines.size()); }

  struct TKey {
    QString Text;
    QFont Font;
    int Dpi = 0;
    bool operator==(const TKey &AOther) const {
      return Dpi == AOther.Dpi && Text == AOther.Text && Font == AOther.Font;
    }
  };

private:
  struct TLine;
  // Each line with the number of the picture that drew it last.
  struct TKept {
    std::shared_ptr<TLine> Line;
    quint64 Picture = 0;
  };
  QHash<TKey, TKept> FLines;
  quint64 FPicture = 0;
  bool FKeep = true;
};

size_t qHash(const TCellTextPainter::TKey &AKey, size_t ASeed = 0) noexcept;
