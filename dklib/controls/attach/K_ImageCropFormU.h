#pragma once
// TK_ImageCropFormF: the picture crop dialog ("Resmi Seçiniz"). The picture is shown
// scaled into the panel sPanel1 (FRaito = the smallest of 1, panel width / picture width
// and panel height / picture height), with the rectangle FShape over it; the rectangle's
// grips resize it (never below 32 pixels, never past the picture), its inside moves it.
// The turn buttons turn the picture by quarter turns. "Tamam" writes the file to store to
// FTempFile: the chosen area of the full-size (turned) picture in the format of the file's
// extension (JPEG quality 100, progressive), or, with the whole picture chosen, a copy of
// the source, turned and written as a bitmap when the turns do not add up to whole turns.
//
// TWorkFlowShape: the rectangle. Grip codes are bit sets: 1 bottom, 2 right, 4 top, 8
// left; a mouse-down takes the first grip in the order 12, 6, 3, 9, 8, 4, 2, 1 whose 12 x
// 12 square holds the point, else 0 (the whole rectangle moves). A double-click shows
// the chosen area in the display without storing anything.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <QImage>
#include <QWidget>

class TButton;
class TImage;
class TPanel;
class TDkImageCrop;
class TK_ImageCropFormF;

class TWorkFlowShape : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TWorkFlowShape(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TWorkFlowShape"); }

  // The grip square of a code (code 0: the whole rectangle), in the rectangle's own
  // coordinates.
  QRect GripRect(int ACode) const;
  // The grip a mouse-down at the point takes.
  int GripAt(const QPoint &APoint) const;
  // The grip being dragged.
  int DragGrip() const { return FGrip; }

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  void moveEvent(QMoveEvent *AEvent) override;
  void resizeEvent(QResizeEvent *AEvent) override;

private:
  bool FLeftDown = false, FRightDown = false, FMiddleDown = false;
  int FGrip = 0;
  QPoint FDownPoint;
  int FRightDistance = 0, FBottomDistance = 0;
};

class TK_ImageCropFormF : public TForm {
  Q_OBJECT
public:
  explicit TK_ImageCropFormF(TComponent *AOwner = nullptr);
  ~TK_ImageCropFormF() override;
  QString ClassName() const override { return QStringLiteral("TK_ImageCropFormF"); }

  // Loads the picture, sizes and places the form (errors of loading are raised).
  void SetState(const QString &AOrgFile, const QString &ATempFile);
  // Scales the picture of AFile into the panel (the current source when empty) and puts
  // the rectangle over all of it.
  void RebuildDisplay(const QString &AFile = QString());
  // A quarter turn of the picture (right: clockwise).
  void Turn(bool ARight);
  // What "Tamam" does before closing.
  void WriteResult();
  // The area of the full-size picture the rectangle covers.
  QRect SelectedArea() const;
  // Shows the chosen area in the display (the rectangle's double-click).
  void ShowSelection();

  QString FOrgFile, FTempFile;
  QImage FOrgBitmap;
  double FRaito = 1;
  int FRotateAngle = 0;
  TDkImageCrop *FImageCrop = nullptr;

  TPanel *sPanel1;
  TImage *ImageScale;
  TWorkFlowShape *FShape;
  TPanel *ButtonPanel;
  TButton *BtnTamam;
  TButton *BtnIptal;
  TButton *BtnSaga;
  TButton *BtnSola;

protected:
  // Showing and every activation rebuild the display.
  void DoShow() override;
  void Activate() override;
};

// The dialog while it is open (nullptr otherwise).
extern TK_ImageCropFormF *K_ImageCropFormF;
