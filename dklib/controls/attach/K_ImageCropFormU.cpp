/*
 * Shows a picture in a dialog, lets the user turn it and mark a part of it, and leaves the outcome
 * in a file for the caller. SetState has to run first: it loads the bitmap, and without one the
 * display is not built. The turned picture stays at full size in FOrgBitmap, while the widgets
 * work in display pixels; FRaito, set by RebuildDisplay, links the two. A drag changes the
 * rectangle's bounds, which SelectedArea converts back to picture pixels for the preview and for
 * the result.
 */
#include "dklib/controls/attach/K_ImageCropFormU.h"

#include "dklib/controls/attach/DkImageCrop.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTransform>

#include <algorithm>
#include <cmath>

TK_ImageCropFormF *K_ImageCropFormF = nullptr;

namespace {

constexpr int CMinSize = 32;
constexpr int CGripSize = 12;
// The order in which a mouse-down tests the grips.
constexpr int CGrips[] = {12, 6, 3, 9, 8, 4, 2, 1};

// Reads the pixels as they are stored: an orientation tag in the file is ignored, so turns count
// from the stored position. An unreadable file raises an exception with the reader's message, so
// callers get a non-null image.
QImage LoadPicture(const QString &AFile) {
  QImageReader Reader(AFile);
  Reader.setAutoTransform(false);
  QImage Img = Reader.read();
  if (Img.isNull())
    throw Exception(QStringLiteral("%1: %2").arg(AFile, Reader.errorString()));
  return Img;
}

// Writes the picture in the format the file's extension names.
void WritePicture(const QImage &AImage, const QString &AFile, const QByteArray &AFormat = QByteArray()) {
  // The extension is compared in lower case, so "A.PNG" is written as PNG. An extension other than
  // .png and .bmp, or none at all, gives JPEG, and a non-empty AFormat wins over the extension.
  const QString Ext = ExtractFileExt(AFile).toLower();
  QByteArray Format = AFormat;
  if (Format.isEmpty())
    Format = Ext == QLatin1String(".png") ? "png" : Ext == QLatin1String(".bmp") ? "bmp" : "jpg";
  QFile::remove(AFile);
  QImageWriter Writer(AFile, Format);
  if (Format == "jpg") {
    Writer.setQuality(100);
    Writer.setProgressiveScanWrite(true);
  }
  if (!Writer.write(AImage))
    throw Exception(QStringLiteral("%1: %2").arg(AFile, Writer.errorString()));
}

// QFile::copy refuses to overwrite, so an old target is removed first. The two paths must differ,
// because the target is gone before the source is read.
bool CopyFile(const QString &ASource, const QString &ATarget) {
  QFile::remove(ATarget);
  return QFile::copy(ASource, ATarget);
}

TButton *NewButton(TK_ImageCropFormF *AForm, QWidget *AParent, const char *AName, const QString &ACaption,
                   int ALeft, int AWidth) {
  auto *B = new TButton(AForm);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetBounds(ALeft, 6, AWidth, 28);
  B->SetCaption(ACaption);
  return B;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The rectangle

TWorkFlowShape::TWorkFlowShape(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  setMouseTracking(false);
  setAttribute(Qt::WA_NoSystemBackground);
}

// The squares lie fully inside the rectangle, their centres 6 pixels from its edges or halfway
// along them. In a 100 x 100 rectangle code 12 gives (0, 0, 12, 12) and code 2 gives (88, 44, 12,
// 12).
QRect TWorkFlowShape::GripRect(int ACode) const {
  if (ACode == 0)
    return rect();
  const int W = width(), H = height();
  const int X = (ACode & 2) ? W - 6 : (ACode & 8) ? 6 : W / 2;
  const int Y = (ACode & 1) ? H - 6 : (ACode & 4) ? 6 : H / 2;
  return QRect(X - CGripSize / 2, Y - CGripSize / 2, CGripSize, CGripSize);
}

int TWorkFlowShape::GripAt(const QPoint &APoint) const {
  // Squares overlap on a small rectangle: at width 32 the left one covers x 0 to 11 and the middle
  // one 10 to 21. The first hit wins, and CGrips names the corners first.
  for (int Code : CGrips)
    if (GripRect(Code).contains(APoint))
      return Code;
  return 0;
}

void TWorkFlowShape::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.setPen(QPen(Qt::black, 1, Qt::DotLine));
  P.setBrush(Qt::NoBrush);
  P.drawRect(rect().adjusted(0, 0, -1, -1));
  P.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  P.setBrush(QColor(0, 255, 0));
  for (int Code : CGrips)
    P.drawRect(GripRect(Code).adjusted(0, 0, -1, -1));
}

void TWorkFlowShape::mousePressEvent(QMouseEvent *AEvent) {
  switch (AEvent->button()) {
  case Qt::LeftButton: FLeftDown = true; break;
  case Qt::RightButton: FRightDown = true; break;
  case Qt::MiddleButton: FMiddleDown = true; break;
  default: break;
  }
  FDownPoint = AEvent->position().toPoint();
  // The distances to the right and bottom edges keep an edge from jumping to the pointer: pressed
  // at x 95 of a width of 100, the right edge stays 5 pixels beyond the pointer during the drag.
  FRightDistance = width() - FDownPoint.x();
  FBottomDistance = height() - FDownPoint.y();
  // The grip is chosen once per press and kept for the whole drag, even when the pointer leaves
  // its square.
  FGrip = GripAt(FDownPoint);
}

void TWorkFlowShape::mouseMoveEvent(QMouseEvent *AEvent) {
  if (!(FLeftDown || FRightDown || FMiddleDown) || !parentWidget())
    return;
  // The event's point is relative to a widget that itself moves during the drag, so it is
  // converted to the parent's coordinates, in which the edges are measured too.
  const QPoint M = mapToParent(AEvent->position().toPoint());
  const int ImgW = parentWidget()->width(), ImgH = parentWidget()->height();
  int L = x(), T = y(), R = x() + width(), B = y() + height();
  if (FGrip == 0) {
    const int W = width(), H = height();
    int NL = M.x() - FDownPoint.x(), NT = M.y() - FDownPoint.y();
    int NR = NL + W, NB = NT + H;
    if (NL < 0) {
      NL = 0;
      NR = R;
    }
    if (NT < 0) {
      NT = 0;
      NB = B;
    }
    if (NB > ImgH) {
      NB = ImgH;
      NT = T;
    }
    if (NR > ImgW) {
      NR = ImgW;
      NL = L;
    }
    L = NL, T = NT, R = NR, B = NB;
  } else {
    // Each edge is held first to the minimum size and then to the picture's border, so the border
    // wins where both cannot be met. With R = 150 the left edge stays between 0 and 118.
    if (FGrip & 8)
      L = std::max(std::min(M.x() - FDownPoint.x(), R - CMinSize), 0);
    if (FGrip & 4)
      T = std::max(std::min(M.y() - FDownPoint.y(), B - CMinSize), 0);
    if (FGrip & 2)
      R = std::min(std::max(M.x() + FRightDistance, L + CMinSize), ImgW);
    if (FGrip & 1)
      B = std::min(std::max(M.y() + FBottomDistance, T + CMinSize), ImgH);
  }
  SetBounds(L, T, R - L, B - T);
}

void TWorkFlowShape::mouseReleaseEvent(QMouseEvent *AEvent) {
  switch (AEvent->button()) {
  case Qt::LeftButton: FLeftDown = false; break;
  case Qt::RightButton: FRightDown = false; break;
  case Qt::MiddleButton: FMiddleDown = false; break;
  default: break;
  }
}

// Reaches the form through the global pointer and does nothing while that is null. The form's
// constructor does not set the pointer.
void TWorkFlowShape::mouseDoubleClickEvent(QMouseEvent *) {
  if (K_ImageCropFormF)
    K_ImageCropFormF->ShowSelection();
}

void TWorkFlowShape::moveEvent(QMoveEvent *) {
  // The strip the rectangle has just left belongs to the parent, which must repaint to remove the
  // old outline.
  if (parentWidget())
    parentWidget()->update();
}

void TWorkFlowShape::resizeEvent(QResizeEvent *) {
  if (parentWidget())
    parentWidget()->update();
}

// ---------------------------------------------------------------------------------------
// The dialog

TK_ImageCropFormF::TK_ImageCropFormF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_ImageCropFormF"));
  SetCaption(QStringLiteral("Resmi Seçiniz"));
  SetPosition(poScreenCenter);
  SetClientWidth(380);
  SetClientHeight(165);

  ButtonPanel = new TPanel(this);
  ButtonPanel->SetName(QStringLiteral("ButtonPanel"));
  ButtonPanel->SetParent(this);
  ButtonPanel->SetAlign(alBottom);
  ButtonPanel->SetHeight(40);
  BtnSola = NewButton(this, ButtonPanel, "BtnSola", QStringLiteral("⟲"), 6, 36);
  BtnSola->SetHint(QStringLiteral("Sola"));
  BtnSaga = NewButton(this, ButtonPanel, "BtnSaga", QStringLiteral("⟳"), 46, 36);
  BtnSaga->SetHint(QStringLiteral("Sağa Döndür"));
  BtnTamam = NewButton(this, ButtonPanel, "BtnTamam", QStringLiteral("Tamam"), 190, 86);
  BtnTamam->SetDefault(true);
  BtnIptal = NewButton(this, ButtonPanel, "BtnIptal", QStringLiteral("İptal"), 282, 86);
  BtnIptal->SetCancel(true);
  BtnIptal->SetModalResult(mrCancel);
  BtnSaga->OnClick = [this](TObject *) { Turn(true); };
  BtnSola->OnClick = [this](TObject *) { Turn(false); };
  // The file is written before the modal result is set, so when WriteResult raises an exception
  // the dialog does not close as accepted.
  BtnTamam->OnClick = [this](TObject *) {
    WriteResult();
    SetModalResult(mrOk);
  };

  sPanel1 = new TPanel(this);
  sPanel1->SetName(QStringLiteral("sPanel1"));
  sPanel1->SetParent(this);
  sPanel1->SetAlign(alClient);
  sPanel1->SetBevelOuter(bvNone);
  ImageScale = new TImage(this);
  ImageScale->SetName(QStringLiteral("ImageScale"));
  ImageScale->SetParent(sPanel1);
  ImageScale->SetStretch(true);
  FShape = new TWorkFlowShape(this);
  FShape->SetName(QStringLiteral("FShape"));
  // As a child of ImageScale the rectangle has its origin at the picture's top left corner;
  // SelectedArea and WriteResult rely on that.
  FShape->SetParent(ImageScale);
  FShape->SetBounds(200, 200, 100, 100);
}

TK_ImageCropFormF::~TK_ImageCropFormF() {
  if (K_ImageCropFormF == this)
    K_ImageCropFormF = nullptr;
}

void TK_ImageCropFormF::SetState(const QString &AOrgFile, const QString &ATempFile) {
  FOrgFile = AOrgFile;
  FTempFile = ATempFile;
  FOrgBitmap = LoadPicture(AOrgFile);
  const QScreen *Screen = QGuiApplication::primaryScreen();
  const QSize ScreenSize = Screen ? Screen->size() : QSize(1024, 768);
  // One side larger than the screen is enough to maximize. Otherwise the client area is the
  // picture plus a margin that also holds the buttons: 800 x 600 gives 825 x 675.
  if (FOrgBitmap.width() > ScreenSize.width() || FOrgBitmap.height() > ScreenSize.height()) {
    SetWindowState(wsMaximized);
  } else {
    SetPosition(poScreenCenter);
    SetClientWidth(std::max(FOrgBitmap.width() + 25, 380));
    SetClientHeight(std::max(FOrgBitmap.height() + 75, 165));
  }
}

void TK_ImageCropFormF::DoShow() {
  TForm::DoShow();
  RebuildDisplay();
}

// Coming back to the dialog also puts the rectangle over the whole picture again, so an earlier
// selection is lost.
void TK_ImageCropFormF::Activate() {
  TForm::Activate();
  RebuildDisplay();
}

void TK_ImageCropFormF::RebuildDisplay(const QString &AFile) {
  if (FOrgBitmap.isNull())
    return;
  const QString File = AFile.isEmpty() ? FOrgFile : AFile;
  // 1. The scale.
  const int PW = sPanel1->Width(), PH = sPanel1->Height();
  // The 1.0 keeps small pictures from being enlarged. A 1600 x 900 picture in a 400 x 300 panel
  // gives min(1, 0.25, 0.33) = 0.25, shown as 400 x 225. The size comes from FOrgBitmap, so AFile
  // must hold a picture of the same proportions.
  FRaito = std::min({1.0, double(PW) / FOrgBitmap.width(), double(PH) / FOrgBitmap.height()});
  // 2. The display.
  const int W = int(std::lround(FOrgBitmap.width() * FRaito));
  const int H = int(std::lround(FOrgBitmap.height() * FRaito));
  QImage Scaled;
  TDkGenelCmp *G = FImageCrop ? FImageCrop->DkGenel() : gDkGenelCmp;
  // Without a general component, or when its scaling fails, the file is loaded at full size and
  // the stretching ImageScale fits it into W x H.
  if (!G || !G->SaveScaledImage(W, H, File, QString(), nullptr, false, &Scaled) || Scaled.isNull())
    Scaled = LoadPicture(File);
  ImageScale->SetPicture(QPixmap::fromImage(Scaled));
  // 3. Centred, the rectangle over all of it.
  ImageScale->SetBounds((PW - W) / 2, (PH - H) / 2, W, H);
  FShape->SetBounds(0, 0, W, H);
}

// A failed copy ends the turn before the bitmap or the angle has changed. The turned bitmap then
// replaces the copy, because RebuildDisplay takes its picture from a file.
void TK_ImageCropFormF::Turn(bool ARight) {
  // 1.
  if (!CopyFile(FOrgFile, FTempFile))
    return;
  // 2.
  FOrgBitmap = FOrgBitmap.transformed(QTransform().rotate(ARight ? 90 : -90));
  // The angle adds up over all turns and may be negative or pass 360; WriteResult needs it to turn
  // the source file.
  FRotateAngle += ARight ? 90 : -90;
  // 3.
  WritePicture(FOrgBitmap, FTempFile);
  RebuildDisplay(FTempFile);
  // The file served the display alone; WriteResult creates it anew.
  QFile::remove(FTempFile);
}

QRect TK_ImageCropFormF::SelectedArea() const {
  // With FRaito 0.25 a rectangle at (100, 50) of 200 x 100 stands for (400, 200) and 800 x 400 in
  // the full-size picture.
  const QRect S = FShape->BoundsRect();
  return QRect(int(std::lround(S.left() / FRaito)), int(std::lround(S.top() / FRaito)),
               int(std::lround(S.width() / FRaito)), int(std::lround(S.height() / FRaito)));
}

// Just the displayed pixels change, stretched over the same ImageScale bounds. The rectangle and
// FRaito stay, so the result is still cut from the same area.
void TK_ImageCropFormF::ShowSelection() {
  const QImage Part = FOrgBitmap.copy(SelectedArea());
  ImageScale->SetPicture(QPixmap::fromImage(Part));
}

void TK_ImageCropFormF::WriteResult() {
  // A rectangle that matches ImageScale exactly means the whole picture. In that case the source
  // is copied byte for byte, which avoids encoding it again; a cut takes its pixels from
  // FOrgBitmap, where the turns are already applied.
  const QRect S = FShape->BoundsRect();
  if (S.left() != 0 || S.top() != 0 || S.width() != ImageScale->Width() || S.height() != ImageScale->Height()) {
    // 1. The chosen area at full size.
    WritePicture(FOrgBitmap.copy(SelectedArea()), FTempFile);
    return;
  }
  // 2. The whole picture: the file itself, turned when the turns are not whole turns.
  if (!CopyFile(FOrgFile, FTempFile))
    throw EInOutError(QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(FOrgFile, FTempFile));
  // Four right turns make 360 and leave the copy untouched, while 450 leaves 90 and -90 stays -90,
  // both non-zero. The turn is made in one step from the file's own pixels, and "bmp" applies
  // whatever the extension says.
  if (FRotateAngle % 360 != 0)
    WritePicture(LoadPicture(FTempFile).transformed(QTransform().rotate(FRotateAngle)), FTempFile, "bmp");
}
