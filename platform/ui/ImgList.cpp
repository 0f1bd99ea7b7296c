#include "platform/ui/ImgList.h"

TImageList::TImageList(TComponent *AOwner) : TComponent(AOwner) {}

void TImageList::SetSize(int AWidth, int AHeight) {
  Fill();
  if (AWidth == FWidth && AHeight == FHeight)
    return;
  FWidth = AWidth;
  FHeight = AHeight;
  FImages.clear();
  Changed();
}

int TImageList::Add(const QPixmap &AImage) {
  Fill();
  FImages.append(AImage.isNull() || (AImage.width() == FWidth && AImage.height() == FHeight)
                     ? AImage
                     : AImage.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  Changed();
  return Count() - 1;
}

int TImageList::AddIcon(const QIcon &AIcon) { return Add(AIcon.pixmap(FWidth, FHeight)); }

QIcon TImageList::GetIcon(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? QIcon(FImages.at(AIndex)) : QIcon();
}

QPixmap TImageList::GetBitmap(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FImages.at(AIndex) : QPixmap();
}

void TImageList::Replace(int AIndex, const QPixmap &AImage) {
  if (AIndex < 0 || AIndex >= Count())
    return;
  FImages[AIndex] = AImage.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  Changed();
}

void TImageList::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= Count())
    return;
  FImages.removeAt(AIndex);
  Changed();
}

void TImageList::Clear() {
  Fill();
  if (FImages.isEmpty())
    return;
  FImages.clear();
  Changed();
}

void TImageList::RunFiller() {
  const std::function<void(TImageList *)> F = std::move(FFiller);
  FFiller = nullptr;
  struct TFilling {
    bool &Flag;
    ~TFilling() { Flag = false; }
  } Filling{FFilling = true};
  F(this);
}

void TImageList::Changed() {
  if (FFilling)
    return;
  emit ImagesChanged();
  if (OnChange)
    OnChange(this);
}
