#pragma once
// TCellTextPainter: draws a cell's single-line text in its rectangle as
// QPainter::drawText(Rect, Alignment | Qt::TextSingleLine, Text) draws it (the same pixels),
// and keeps each text's laid-out line while the text stays in the picture: a page painted
// again (the window's first exposure and the view's own paint after it, a selection moved, a
// focus change) shapes none of its texts again. A text laid out for the picture before and
// not drawn in the current one is let go when the next picture starts (NewPicture).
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

  // Draws AText in ARect with the painter's font and pen, aligned by AAlignment.
  void Draw(QPainter &APainter, const QRect &ARect, Qt::Alignment AAlignment, const QString &AText);
  // A new picture starts.
  void NewPicture();
  // The texts kept (for the pictures now and before).
  int Kept() const { return int(FNow.size() + FBefore.size()); }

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
  using TLines = QHash<TKey, std::shared_ptr<TLine>>;
  TLines FNow, FBefore;
};

size_t qHash(const TCellTextPainter::TKey &AKey, size_t ASeed = 0) noexcept;
