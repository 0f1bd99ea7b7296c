#include "dklib/controls/DkFrameImageU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/YanIs.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace DkFrameImage;

QString DkFrameImage::AlignText(TDkImageAlign AAlign) {
  switch (AAlign) {
  case aiaSolAsagi: return QStringLiteral("Sol Aşağı");
  case aiaSolOrta: return QStringLiteral("Sol Orta");
  case aiaSolYukari: return QStringLiteral("Sol Yukarı");
  case aiaOrta: return QStringLiteral("Orta");
  case aiaOrtaYukari: return QStringLiteral("Orta Yukarı");
  case aiaOrtaAsagi: return QStringLiteral("Orta Aşağı");
  case aiaSagAsagi: return QStringLiteral("Sağ Aşağı");
  case aiaSagOrta: return QStringLiteral("Sağ Orta");
  case aiaSagYukari: return QStringLiteral("Sağ Yukarı");
  case aiaCustom: return QStringLiteral("Custom");
  }
  return QString();
}

QPoint DkFrameImage::PlaceItem(TDkImageAlign AAlign, const TMargin &AMargin, const QSize &ASize,
                               const QSize &AArea, const QPoint &ACustom) {
  if (AAlign == aiaCustom)
    return ACustom;
  // Ties to even, as the run-time's rounding.
  auto Middle = [](int AWhole, int APart) {
    return static_cast<int>(std::nearbyint(AWhole / 2.0 - APart / 2.0));
  };
  int X = 0, Y = 0;
  switch (AAlign) {
  case aiaSolAsagi: case aiaSolOrta: case aiaSolYukari:
    X = AMargin.Left;
    break;
  case aiaSagAsagi: case aiaSagOrta: case aiaSagYukari:
    X = AArea.width() - ASize.width() - AMargin.Right;
    break;
  default:
    X = Middle(AArea.width(), ASize.width());
  }
  switch (AAlign) {
  case aiaSolYukari: case aiaOrtaYukari: case aiaSagYukari:
    Y = AMargin.Top;
    break;
  case aiaSolAsagi: case aiaOrtaAsagi: case aiaSagAsagi:
    Y = AArea.height() - ASize.height() - AMargin.Bottom;
    break;
  default:
    Y = Middle(AArea.height(), ASize.height());
  }
  return QPoint(X, Y);
}

// --- TPictureItem.

QString TPictureItem::DisplayName() const {
  QString S = Name.isEmpty() ? AlignText(Align) : QStringLiteral("%1 - (%2)").arg(AlignText(Align), Name);
  if (!Text.isEmpty())
    S += QStringLiteral(" ") + QStringLiteral(" - (Text)");
  return S;
}

QString TPictureItem::SizeText() const {
  const QSize S = Text.isEmpty() ? Picture.size() : Text3DMeasure(Text, Font, Shadow);
  return QStringLiteral("%1x%2").arg(S.width()).arg(S.height());
}

// --- TPictureItems.

TPictureItem *TPictureItems::Add() { return Insert(Count()); }

TPictureItem *TPictureItems::Insert(int AIndex) {
  auto Item = std::make_unique<TPictureItem>();
  Item->FOwner = FOwner;
  TPictureItem *Raw = Item.get();
  FItems.insert(FItems.begin() + std::clamp(AIndex, 0, Count()), std::move(Item));
  return Raw;
}

void TPictureItems::Delete(int AIndex) { FItems.erase(FItems.begin() + AIndex); }

TPictureItem *TPictureItems::FindItem(const QString &AName) const {
  for (int I = Count() - 1; I >= 0; --I)
    if (FItems[static_cast<size_t>(I)]->Name == AName)
      return FItems[static_cast<size_t>(I)].get();
  return nullptr;
}

// --- TDkFrameImage.

namespace {

QString ItemText(const TPictureItem &AItem) {
  return gDkGenelCmp ? gDkGenelCmp->_(AItem.Text) : AItem.Text;
}

// An opaque 32-bit ABack stretched over the whole of an AB of the same format, as the
// painter stretches a picture without smoothing: the target pixel (x, y) takes the source
// pixel ((X0 + x * DX) >> 16, (Y0 + y * DY) >> 16), DX and DY the 16.16 steps, X0 and Y0
// the first pixels' centres. The rows are painted in bands side by side on threads of their
// own (a screen-sized picture is some 600,000 pixels: four bands), begun by the constructor
// and waited for by Finish (or the destructor), so that the window's thread may do other
// work meanwhile; a picture of fewer than 256 rows is one band, painted at once. Started
// is false, with nothing drawn, for another format or when the last pixel's source lies
// outside ABack (the painter leaves that pixel out): the painter then stretches it.
class TStretch {
public:
  TStretch(QImage &AB, const QImage &ABack) {
    if (AB.format() != QImage::Format_RGB32 || ABack.format() != QImage::Format_RGB32 || ABack.isNull())
      return;
    const int W = AB.width(), H = AB.height(), SW = ABack.width(), SH = ABack.height();
    const qreal SX = qreal(SW) / W, SY = qreal(SH) / H;
    const int DX = int(0x00010000 * SX);
    FDY = int(0x00010000 * SY);
    const quint32 X0 = quint32(qCeil(qreal(0.5) * SX * 65536) - 1);
    FY0 = quint32(qCeil(qreal(0.5) * SY * 65536) - 1);
    if (int((X0 + quint32(DX) * quint32(W - 1)) >> 16) >= SW || int((FY0 + quint32(FDY) * quint32(H - 1)) >> 16) >= SH)
      return;
    Started = true;
    FW = W, FH = H;
    FLine = AB.bytesPerLine(), FSourceLine = ABack.bytesPerLine();
    FBits = AB.bits();
    FSource = ABack.constBits();
    // The source column of every target column, the same for every row.
    FColumn.resize(static_cast<size_t>(W));
    quint32 X = X0;
    for (int I = 0; I < W; ++I, X += quint32(DX))
      FColumn[static_cast<size_t>(I)] = X >> 16;
    const int N = std::clamp(H / 128, 1, 4);
    if (N == 1) {
      Band(0, 1);
      return;
    }
    for (int I = 0; I < N; ++I)
      FBands.push_back(YanIsBaslat([this, I, N] { Band(I, N); }));
  }
  ~TStretch() { Finish(); }
  TStretch(const TStretch &) = delete;
  TStretch &operator=(const TStretch &) = delete;
  void Finish() {
    for (std::thread &T : FBands)
      T.join();
    FBands.clear();
  }
  bool Started = false;

private:
  void Band(int AIndex, int ACount) const {
    const quint32 *const C = FColumn.data();
    for (int Y = FH * AIndex / ACount, Y1 = FH * (AIndex + 1) / ACount; Y < Y1; ++Y) {
      const auto *S = reinterpret_cast<const quint32 *>(FSource + ((FY0 + quint32(FDY) * quint32(Y)) >> 16) * FSourceLine);
      auto *D = reinterpret_cast<quint32 *>(FBits + Y * FLine);
      int I = 0;
      for (; I + 4 <= FW; I += 4) {
        D[I] = S[C[I]];
        D[I + 1] = S[C[I + 1]];
        D[I + 2] = S[C[I + 2]];
        D[I + 3] = S[C[I + 3]];
      }
      for (; I < FW; ++I)
        D[I] = S[C[I]];
    }
  }
  int FW = 0, FH = 0, FDY = 0;
  quint32 FY0 = 0;
  qsizetype FLine = 0, FSourceLine = 0;
  uchar *FBits = nullptr;
  const uchar *FSource = nullptr;
  std::vector<quint32> FColumn;
  std::vector<std::thread> FBands;
};

} // namespace

TDkFrameImage::TDkFrameImage(TComponent *AOwner) : TImage(AOwner) {}

const QImage &TDkFrameImage::Background() const {
  if (FBackgroundSource) {
    const std::function<QImage()> Source = std::move(FBackgroundSource);
    FBackgroundSource = nullptr;
    FBackground = Source();
  }
  return FBackground;
}

void TDkFrameImage::UpdateOpaque() {
  const bool Opaque = FLoaded && FActive;
  if (testAttribute(Qt::WA_OpaquePaintEvent) != Opaque)
    setAttribute(Qt::WA_OpaquePaintEvent, Opaque);
}

void TDkFrameImage::SetDk_Active(bool AValue) {
  FActive = AValue;
  UpdateOpaque();
  Resize();
}

void TDkFrameImage::Loaded() {
  TImage::Loaded();
  if (!ComponentState().Contains(csDesigning))
    FLoaded = true;
  UpdateOpaque();
  Refresh();
}

void TDkFrameImage::Resize() {
  TImage::Resize();
  Refresh();
}

void TDkFrameImage::Refresh() {
  if (!FLoaded || !FActive)
    return;
  // 1. Texts are placed by their measured size.
  QStringList Texts;
  for (int I = 0; I < FPictures.Count(); ++I) {
    TPictureItem *It = FPictures.Items(I);
    const QString T = ItemText(*It);
    Texts << T;
    if (!T.trimmed().isEmpty()) {
      It->Picture = QImage(Text3DMeasure(T, It->Font, It->Shadow), QImage::Format_ARGB32);
      It->Picture.fill(Qt::transparent);
    }
  }
  if (Texts != FShownTexts)
    FChanged = true;
  // 2. The places now, the picture at the next paint.
  PlaceItems(size());
  FWaiting = true;
  update();
}

void TDkFrameImage::RefreshImage() {
  FWaiting = false;
  FChanged = false;
  FShownTexts.clear();
  for (int I = 0; I < FPictures.Count(); ++I)
    FShownTexts << ItemText(*FPictures.Items(I));
  FShown = GetBitmap(width(), height());
  SetPicture(QPixmap::fromImage(FShown));
}

void TDkFrameImage::ComposeWaiting() {
  if (!FWaiting)
    return;
  if (!FChanged && FShown.size() == size().expandedTo(QSize(1, 1))) {
    FWaiting = false;
    return;
  }
  RefreshImage();
}

QImage TDkFrameImage::Shown() const {
  const_cast<TDkFrameImage *>(this)->ComposeWaiting();
  return FShown;
}

void TDkFrameImage::paintEvent(QPaintEvent *AEvent) {
  ComposeWaiting();
  TImage::paintEvent(AEvent);
}

QImage TDkFrameImage::GetBitmap(int AWidth, int AHeight) {
  // 1. The background over the whole picture (the window's colour under it only where it
  // may let it through), stretched on threads while the texts' shadows are worked out.
  QImage B(std::max(AWidth, 1), std::max(AHeight, 1), QImage::Format_RGB32);
  const QImage &Back = Background();
  if (Back.isNull() || Back.hasAlphaChannel())
    B.fill(palette().color(QPalette::Window));
  TStretch Stretch(B, Back);
  PlaceItems(QSize(AWidth, AHeight));
  // 4. The visible items.
  std::vector<std::unique_ptr<TText3DDrawing>> Texts(static_cast<size_t>(FPictures.Count()));
  for (int I = 0; I < FPictures.Count(); ++I) {
    TPictureItem *It = FPictures.Items(I);
    const QString T = ItemText(*It);
    if (It->Visible && !T.trimmed().isEmpty())
      Texts[static_cast<size_t>(I)] = std::make_unique<TText3DDrawing>(
          T, B.size(), B.format(), QRect(It->Left, It->Top, It->Picture.width(), It->Picture.height()), 0,
          Text3D::dtLeft | Text3D::dtTop | Text3D::dtExpandTabs, clNone, true, true, Text3D::tlTop, Text3D::taLeft, 0,
          false, It->Shadow, It->Font);
  }
  Stretch.Finish();
  if (!Back.isNull() && !Stretch.Started) {
    QPainter P(&B);
    P.drawImage(QRect(0, 0, B.width(), B.height()), Back);
  }
  for (int I = 0; I < FPictures.Count(); ++I) {
    TPictureItem *It = FPictures.Items(I);
    if (!It->Visible)
      continue;
    if (TText3DDrawing *T = Texts[static_cast<size_t>(I)].get()) {
      T->DrawOn(B);
    } else if (!It->Picture.isNull()) {
      QPainter P(&B);
      P.drawImage(QRect(It->Left, It->Top, It->Picture.width(), It->Picture.height()), It->Picture);
    }
  }
  // 5.
  if (OnAfterPaint)
    OnAfterPaint(B);
  return B;
}

void TDkFrameImage::PlaceItems(const QSize &AArea) {
  const QSize Area = AArea;
  const int N = FPictures.Count();
  // 2. Places.
  for (int I = 0; I < N; ++I) {
    TPictureItem *It = FPictures.Items(I);
    const QPoint P = PlaceItem(It->Align, It->Margin, It->Picture.size(), Area, QPoint(It->Left, It->Top));
    It->Left = P.x();
    It->Top = P.y();
    It->Visible = true;
  }
  // 3. Overlaps, from the last item to the first; touching counts.
  auto Rect = [](const TPictureItem *It) {
    return QRect(It->Left, It->Top, It->Picture.width(), It->Picture.height());
  };
  auto Touch = [](const QRect &A, const QRect &C) {
    const int AR = A.x() + A.width(), AB = A.y() + A.height();
    const int CR = C.x() + C.width(), CB = C.y() + C.height();
    return A.x() <= CR && C.x() <= AR && A.y() <= CB && C.y() <= AB;
  };
  for (int I = N - 1; I >= 0; --I) {
    TPictureItem *It = FPictures.Items(I);
    for (int J = 0; J < N; ++J) {
      const TPictureItem *Other = FPictures.Items(J);
      if (J != I && Other->Visible && Touch(Rect(It), Rect(Other))) {
        It->Visible = false;
        break;
      }
    }
  }
}
