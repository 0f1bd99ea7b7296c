#pragma once
// TDkFrameImage: a picture composed of a background stretched over the whole control and
// items placed on it, each a picture or a shadowed text, at one of nine anchors (or at its
// own Left/Top) with margins. The main form's background is one: the product name bottom
// left, the logo bottom right.
//
// Placing an item of w x h in W x H (rounding to nearest, ties to even): left anchors
// x = margin left, right anchors x = W - w - margin right, centre anchors
// x = round(W / 2 - w / 2); top y = margin top, bottom y = H - h - margin bottom, middle
// y = round(H / 2 - h / 2); aiaCustom keeps Left/Top.
//
// Composition (GetBitmap): the background stretched; every item placed and marked visible;
// then, from the last item to the first, an item whose rectangle touches or overlaps (bounds
// inclusive) that of another item still visible is hidden; the visible items are drawn (a
// text with Text3DDraw, left and top, blended onto the picture; a picture stretched into
// its rectangle); OnAfterPaint gets the finished picture.
//
// Refresh (after Loaded, on resize and when made active; only when loaded and Dk_Active):
// an item with a non-blank text (translated by the first general component when there is
// one) gets an empty picture of the text's measured size and the items are placed at the
// control's size; the control shows the composition at its own size. The composition is
// made when the control is next painted (or its picture asked for), so that the resizes
// of a window that starts and maximises compose once, at the final size; it is kept for
// its size while the background and the items stay as they are. With Dk_Active false the
// last picture stays. While loaded and active the control paints the whole of itself with
// an opaque picture: what lies under it (its parent's ground) is not painted.
#include "dklib/controls/Text3DU.h"

#include "platform/ui/ExtCtrls.h"

#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace DkFrameImage {

enum TDkImageAlign {
  aiaSolAsagi,
  aiaSolOrta,
  aiaSolYukari,
  aiaOrta,
  aiaOrtaYukari,
  aiaOrtaAsagi,
  aiaSagAsagi,
  aiaSagOrta,
  aiaSagYukari,
  aiaCustom
};

// The anchor's text ("Sol Aşağı" ... "Custom").
QString AlignText(TDkImageAlign AAlign);

// The place of an item of ASize in an AArea-sized picture (ACustom for aiaCustom).
struct TMargin {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
QPoint PlaceItem(TDkImageAlign AAlign, const TMargin &AMargin, const QSize &ASize, const QSize &AArea,
                 const QPoint &ACustom);

} // namespace DkFrameImage

class TDkFrameImage;

class TPictureItem {
public:
  QString Name;
  QImage Picture;
  DkFrameImage::TDkImageAlign Align = DkFrameImage::aiaOrta;
  DkFrameImage::TMargin Margin;
  QString Text;
  TFont Font;
  TsShadow Shadow;
  // Worked out at each composition (Left/Top kept for aiaCustom).
  bool Visible = false;
  int Left = 0;
  int Top = 0;

  TDkFrameImage *Owner() const { return FOwner; }
  // The collection editor's line: "<anchor> - (<name>)" (the anchor alone without a name),
  // " - (Text)" added for a text item, and the size "<w>x<h>".
  QString DisplayName() const;
  QString SizeText() const;

private:
  friend class TPictureItems;
  TDkFrameImage *FOwner = nullptr;
};

class TPictureItems {
public:
  explicit TPictureItems(TDkFrameImage *AOwner) : FOwner(AOwner) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  TPictureItem *Items(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  TPictureItem *Add();
  TPictureItem *Insert(int AIndex);
  void Delete(int AIndex);
  void Clear() { FItems.clear(); }
  // The last item named AName, or nullptr.
  TPictureItem *FindItem(const QString &AName) const;

private:
  TDkFrameImage *FOwner;
  std::vector<std::unique_ptr<TPictureItem>> FItems;
};

class TDkFrameImage : public TImage {
  Q_OBJECT
  Q_PROPERTY(bool Dk_Active READ Dk_Active WRITE SetDk_Active)
public:
  explicit TDkFrameImage(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkFrameImage"); }

  QImage Dk_Background() const { return Background(); }
  void SetDk_Background(const QImage &AValue) {
    FBackground = AValue;
    FBackgroundSource = nullptr;
    FChanged = true;
  }
  // A background still being made (on another thread while the form is built): ASource
  // gives it, waiting for it when it is not ready, and is asked once, where the background
  // is first needed (its picture or its composition).
  void SetDk_BackgroundSource(std::function<QImage()> ASource) {
    FBackground = QImage();
    FBackgroundSource = std::move(ASource);
    FChanged = true;
  }
  TPictureItems &Dk_Pictures() {
    FChanged = true;
    return FPictures;
  }
  bool Dk_Active() const { return FActive; }
  // Stores the flag and runs the resize step.
  void SetDk_Active(bool AValue);

  // A new picture of that size composed from the background and the items.
  QImage GetBitmap(int AWidth, int AHeight);
  // Composes at the control's size and shows it.
  void RefreshImage();
  // The picture shown last (composed first when a refresh waits for it).
  QImage Shown() const;

  std::function<void(QImage &ABitmap)> OnAfterPaint;

protected:
  void Loaded() override;
  void Resize() override;
  void paintEvent(QPaintEvent *AEvent) override;

private:
  const QImage &Background() const;
  // Loaded and active: every paint shows a composition of the control's size, which is
  // opaque, so that what lies under the control is not painted.
  void UpdateOpaque();
  void Refresh();
  // Steps 2 and 3 of the composition: the places and the overlaps.
  void PlaceItems(const QSize &AArea);
  // The waiting refresh's composition, unless the one shown has this size and contents.
  void ComposeWaiting();
  mutable QImage FBackground;
  mutable std::function<QImage()> FBackgroundSource;
  TPictureItems FPictures{this};
  bool FActive = true;
  bool FLoaded = false;
  // A refresh waits for the next paint; the background or the items may have changed
  // since the last composition.
  bool FWaiting = false;
  bool FChanged = true;
  QImage FShown;
  // The items' texts as the shown picture has them.
  QStringList FShownTexts;
};
