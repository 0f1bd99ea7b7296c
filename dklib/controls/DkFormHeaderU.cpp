/*
 * Paints a form's title bar: a horizontal colour gradient, an image or a filled circle at the
 * left, and a title shortened to fit. The setters store a value and request a repaint, and
 * paintEvent works out image, position and text anew from the current fields. A linked menu item
 * supplies the title once, when it is set, but its image index is read at each paint. Under an
 * active skin the gradient is left out and the skin may supply the title colour.
 */
#include "dklib/controls/DkFormHeaderU.h"

#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SkinManager.h"

#include <algorithm>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

TDKFormHeader::TDKFormHeader(TComponent *AOwner)
    : TPanel(AOwner), FStartColor(ColorToQColor(13538147)), FEndColor(ColorToQColor(16773093)) {
  // The panel's own caption becomes the title; the panel itself draws no text.
  FTitle = Caption();
  SetCaption(QStringLiteral(" "));
  SetBevelOuter(bvLowered);
  SetHeight(30);
  SetAlign(alTop);
  FTitleFont = QFont(QStringLiteral("MS Sans Serif"));
  FTitleFont.setPointSize(14);
  FTitleFont.setBold(true);
}

void TDKFormHeader::SetTitle(const QString &AValue) {
  if (FTitle == AValue)
    return;
  FTitle = AValue;
  update();
  if (OnTitleChange)
    OnTitleChange(this);
}

void TDKFormHeader::SetStartColor(const QColor &AValue) {
  if (FStartColor == AValue)
    return;
  FStartColor = AValue;
  update();
}

void TDKFormHeader::SetEndColor(const QColor &AValue) {
  if (FEndColor == AValue)
    return;
  FEndColor = AValue;
  update();
}

void TDKFormHeader::SetTitleFont(const QFont &AValue) {
  FTitleFont = AValue;
  update();
}

void TDKFormHeader::SetTitleFontColor(const QColor &AValue) {
  FTitleFontColor = AValue;
  update();
}

// The link to the former list is cut first, so changes in a list no longer shown cause no repaint.
// A null list leaves no link.
void TDKFormHeader::SetImageList(TImageList *AValue) {
  if (FImageList == AValue)
    return;
  QObject::disconnect(FImageLink);
  FImageList = AValue;
  if (AValue)
    FImageLink = connect(AValue, &TImageList::ImagesChanged, this, [this] { update(); });
  if (isVisible())
    update();
}

void TDKFormHeader::Loaded() {
  TPanel::Loaded();
  // This section is also where paintEvent looks up the title colour under a skin.
  SetSkinSection(QStringLiteral("TOOLBAR"));
}

void TDKFormHeader::SetImageIndex(int AValue) {
  if (FImageIndex == AValue)
    return;
  FImageIndex = AValue;
  update();
  if (OnImageIndexChange)
    OnImageIndexChange(this);
}

// Passing null only drops the link; the title and index taken from the former item stay. The "&"
// of the shortcut letter is removed, so "&Stok" becomes "Stok".
void TDKFormHeader::SetMenuItem(TMenuItem *AValue) {
  FMenuItem = AValue;
  if (!FMenuItem)
    return;
  SetImageIndex(FMenuItem->ImageIndex());
  SetTitle(QString(FMenuItem->Caption()).remove(QLatin1Char('&')));
}

void TDKFormHeader::SetElipsCiz(bool AValue) {
  FElipsCiz = AValue;
  update();
}

int TDKFormHeader::EffectiveImageIndex() const { return FMenuItem ? FMenuItem->ImageIndex() : FImageIndex; }

// An index outside the list counts as no image, which lets the circle or the plain layout take
// over.
bool TDKFormHeader::DrawsImage() const {
  const int I = EffectiveImageIndex();
  return FImageList && I >= 0 && I < FImageList->Count();
}

// Copies the look but not the title or its font.
void TDKFormHeader::AssignComponent(const TDKFormHeader *AHeader, bool AImageAktar) {
  if (!AHeader)
    return;
  SetTitleFontColor(AHeader->TitleFontColor());
  SetStartColor(AHeader->StartColor());
  SetEndColor(AHeader->EndColor());
  if (AImageAktar) {
    SetImageList(AHeader->ImageList());
    // Written straight to the field, so OnImageIndexChange does not fire as it would through
    // SetImageIndex.
    FImageIndex = AHeader->ImageIndex();
    update();
  }
}

QString TDKFormHeader::GetTanim() {
  return QStringLiteral("Dolmatek TDkFormHeader\r\nDolmatek Yazılım\r\n29.06.2005");
}

// The x offsets follow what paintEvent draws: an image starts at 5, so a 16 wide one ends at 21
// and the text starts at 24; the circle ends at 35 and the text starts at 40. Changing one side
// means changing the other.
QPoint TDKFormHeader::TitlePosition() const {
  const QFontMetrics M(FTitleFont);
  const int X = DrawsImage() ? FImageList->Width() + 8 : FElipsCiz ? 40 : 10;
  return QPoint(X, (height() - M.height()) / 2);
}

// The title ends before the nearest visible child to its right. With the text at 10 and a button
// at 300, 300 - 10 - 8 = 282 pixels remain; a longer title ends in an ellipsis.
QString TDKFormHeader::ShownTitle() const {
  const QPoint T = TitlePosition();
  int Right = width();
  for (QObject *O : children())
    if (auto *W = qobject_cast<QWidget *>(O); W && W->isVisibleTo(this) && W->x() > T.x())
      Right = std::min(Right, W->x());
  constexpr int Gap = 8;
  return QFontMetrics(FTitleFont).elidedText(FTitle, Qt::ElideRight, std::max(0, Right - T.x() - Gap));
}

// Each band's right edge is computed as the next one's left edge, so rounding leaves no gaps. At a
// width of 510 each band is 2 pixels wide; at 100 many are empty and skipped. Dividing the colour
// step by Bands - 1 makes the last band exactly the end colour.
void TDKFormHeader::PaintBands(QPainter &AP, const QRect &R) const {
  constexpr int Bands = 255;
  for (int I = 0; I < Bands; ++I) {
    const int X0 = R.left() + R.width() * I / Bands;
    const int X1 = R.left() + R.width() * (I + 1) / Bands;
    if (X1 <= X0)
      continue;
    const QColor C(FStartColor.red() + (FEndColor.red() - FStartColor.red()) * I / (Bands - 1),
                   FStartColor.green() + (FEndColor.green() - FStartColor.green()) * I / (Bands - 1),
                   FStartColor.blue() + (FEndColor.blue() - FStartColor.blue()) * I / (Bands - 1));
    AP.fillRect(QRect(X0, R.top(), X1 - X0, R.height()), C);
  }
}

void TDKFormHeader::paintEvent(QPaintEvent *AEvent) {
  TPanel::paintEvent(AEvent);
  QPainter P(this);
  const bool Skinned = SkinManagerActive();
  // 255 colour bands from the start colour to the end colour; under a skin its face stays.
  // The bands of a size and pair of colours are drawn once and kept: every header of that
  // width shows the same picture.
  const QRect R = rect().adjusted(1, 1, 2, -2);
  if (!Skinned && !R.isEmpty()) {
    // The picture is made in plain pixels, so it is cached only at a ratio of 1; on scaled screens
    // the bands are drawn directly.
    if (devicePixelRatioF() == 1.0) {
      // The key holds all that PaintBands depends on: size and both colours. Anything new that
      // affects the bands belongs in it.
      const QString Key = QStringLiteral("DkFormHeader %1x%2 %3 %4")
                              .arg(R.width())
                              .arg(R.height())
                              .arg(FStartColor.rgb())
                              .arg(FEndColor.rgb());
      QPixmap Picture;
      if (!QPixmapCache::find(Key, &Picture)) {
        Picture = QPixmap(R.size());
        QPainter B(&Picture);
        PaintBands(B, QRect(QPoint(0, 0), R.size()));
        // Ends painting on the picture before the cache takes it.
        B.end();
        QPixmapCache::insert(Key, Picture);
      }
      P.drawPixmap(R.topLeft(), Picture);
    } else {
      PaintBands(P, R);
    }
  }
  if (DrawsImage()) {
    const QPixmap Img = FImageList->GetBitmap(EffectiveImageIndex());
    P.drawPixmap(5, height() / 2 - FImageList->Height() / 2, Img);
  } else if (FElipsCiz) {
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(FEndColor);
    P.setBrush(FEndColor);
    P.drawEllipse(QRect(15, (height() - 20) / 2, 20, 20));
    P.setBrush(Qt::NoBrush);
  }
  P.setFont(FTitleFont);
  // The skin's colour of the header's section, unless the skin gives none.
  QColor TitleColor = FTitleFontColor;
  if (Skinned)
    if (const TColor C = DefaultManager()->SectionFontColor(SkinSection()); C != clFuchsia)
      TitleColor = ColorToQColor(C);
  P.setPen(TitleColor);
  const QPoint T = TitlePosition();
  // drawText expects the baseline, so the ascent is added to the top edge TitlePosition returns.
  P.drawText(T.x(), T.y() + QFontMetrics(FTitleFont).ascent(), ShownTitle());
}

void TDKFormHeader::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  if (OnDblClick)
    OnDblClick(this);
  // Accepting keeps the double click from passing on to the parent widget.
  AEvent->accept();
}
