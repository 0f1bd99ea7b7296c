/*
 * Keeps two lists in step, the pictures and their pending makers, so every change to one is
 * matched in the other. GetIcon and GetBitmap check the index and then go through Image, which
 * runs a waiting maker and stores its result. Each change ends in Changed, which tells the
 * listeners.
 */
#include "platform/ui/ImgList.h"

TImageList::TImageList(TComponent *AOwner) : TComponent(AOwner) {}

void TImageList::SetSize(int AWidth, int AHeight) {
  if (AWidth == FWidth && AHeight == FHeight)
    return;
  FWidth = AWidth;
  FHeight = AHeight;
  FImages.clear();
  FMakers.clear();
  Changed();
}

// A null image passes through unscaled; others are stretched to the list's size without keeping
// their proportions.
QPixmap TImageList::Fitted(const QPixmap &AImage) const {
  return AImage.isNull() || (AImage.width() == FWidth && AImage.height() == FHeight)
             ? AImage
             : AImage.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The index must already be checked. While the maker runs, a nested request for the same index
// gets the null pixmap stored by Replace.
const QPixmap &TImageList::Image(int AIndex) const {
  if (TImageMaker &M = FMakers[AIndex]) {
    // The maker goes before it runs: a picture is drawn once, even when drawing it asks
    // the list again.
    const TImageMaker Maker = std::move(M);
    M = nullptr;
    FImages[AIndex] = Fitted(Maker());
  }
  return FImages.at(AIndex);
}

int TImageList::Add(const QPixmap &AImage) {
  FImages.append(Fitted(AImage));
  FMakers.append(nullptr);
  Changed();
  return Count() - 1;
}

// QIcon may return a pixmap smaller than asked for; Add then scales it up.
int TImageList::AddIcon(const QIcon &AIcon) { return Add(AIcon.pixmap(FWidth, FHeight)); }

QIcon TImageList::GetIcon(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? QIcon(Image(AIndex)) : QIcon();
}

QPixmap TImageList::GetBitmap(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? Image(AIndex) : QPixmap();
}

void TImageList::Replace(int AIndex, const QPixmap &AImage) {
  if (AIndex < 0 || AIndex >= Count())
    return;
  FImages[AIndex] = AImage.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  FMakers[AIndex] = nullptr;
  Changed();
}

void TImageList::Replace(int AIndex, TImageMaker AMaker) {
  if (AIndex < 0 || AIndex >= Count() || !AMaker)
    return;
  // The old picture is dropped at once, and nothing is drawn until Image is called.
  FImages[AIndex] = QPixmap();
  FMakers[AIndex] = std::move(AMaker);
  Changed();
}

void TImageList::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= Count())
    return;
  // Later images move down by one index.
  FImages.removeAt(AIndex);
  FMakers.removeAt(AIndex);
  Changed();
}

void TImageList::Clear() {
  if (FImages.isEmpty())
    return;
  FImages.clear();
  FMakers.clear();
  Changed();
}

void TImageList::Changed() {
  emit ImagesChanged();
  if (OnChange)
    OnChange(this);
}
