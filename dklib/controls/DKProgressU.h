#pragma once
// The library's progress bar: a bar with a centred text (free statement, optional
// position, percentage) that stays readable over both parts of the bar, because the text
// is combined into the picture with an exclusive or and so shows inverted against
// whatever lies beneath. The grid's export and the bulk mail form show their progress in
// it, often inside a status bar (TDkGenelCmp::SBarProgressOlst).
//
//   TDKProgress *P = new TDKProgress(Form);
//   P->SetParent(Form);
//   P->SetMax(Count);
//   for (...) P->SetPosition(++Done);     // painted at once while the bar is on screen
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace DKProgress {
// Direction of the fill: dkVertical fills from the left (the forms use it), dkHorizontal
// from the bottom.
enum TOreiention { dkHorizontal = 0, dkVertical = 1 };
} // namespace DKProgress

// May replace the whole text before it is drawn.
using TProgressChangeTextEvent = std::function<void(TObject *Sender, QString &Txt)>;

class TDKProgress : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
  Q_PROPERTY(QColor ForeColor READ ForeColor WRITE SetForeColor)
  Q_PROPERTY(int BorderStyle READ BorderStyleInt WRITE SetBorderStyleInt)
  Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
  Q_PROPERTY(double Position READ Position WRITE SetPosition)
  Q_PROPERTY(double Max READ Max WRITE SetMax)
  Q_PROPERTY(double Min READ Min WRITE SetMin)
  Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
  Q_PROPERTY(int Oriention READ OrientionInt WRITE SetOrientionInt)
  Q_PROPERTY(QString Statement READ Statement WRITE SetStatement)
  Q_PROPERTY(bool ShowPosition READ ShowPosition WRITE SetShowPosition)
  Q_PROPERTY(QString About READ About)
public:
  // 100 x 35, white back, blue fore, single 3D border, 0 of 100, text shown, filling from
  // the left.
  explicit TDKProgress(TComponent *AOwner = nullptr);
  ~TDKProgress() override;
  QString ClassName() const override { return QStringLiteral("TDKProgress"); }

  QColor BackColor() const { return FBackColor; }
  void SetBackColor(const QColor &AValue);
  QColor ForeColor() const { return FForeColor; }
  void SetForeColor(const QColor &AValue);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool AValue);

  double Position() const { return FPosition; }
  // Ignored when equal to the current position or negative; kept only when not above
  // Max. The bar is painted at once when it is on screen.
  void SetPosition(double AValue);
  double Max() const { return FMax; }
  void SetMax(double AValue);
  double Min() const { return FMin; }
  // Kept when not negative (the painting does not use it).
  void SetMin(double AValue);

  bool ShowText() const { return FShowText; }
  void SetShowText(bool AValue);
  DKProgress::TOreiention Oriention() const { return FOriention; }
  // A new direction starts again from position 0.
  void SetOriention(DKProgress::TOreiention AValue);
  QString Statement() const { return FStatement; }
  void SetStatement(const QString &AValue);
  bool ShowPosition() const { return FShowPosition; }
  void SetShowPosition(bool AValue);

  // Pictures of the two parts; with both set they take the colours' place. Copied.
  const QImage &BackImage() const { return FBackImage; }
  void SetBackImage(const QImage &AValue);
  const QImage &ForeImage() const { return FForeImage; }
  void SetForeImage(const QImage &AValue);

  QString About() const { return QStringLiteral("s1.03"); }
  // The percentage last painted, rounded.
  int GetPosition() const;
  // The control's name, its author and its date, one a line.
  static QString GetTanim();

  // The text drawn over the bar for the current values (before OnProgressChangeText):
  // the statement, with ShowPosition " (position/max)", then " %" and the percentage.
  QString ProgressText() const;
  // The percentage the current values give: Position / (Max / 100), 0 without a Max.
  double Percentage() const;

  // The picture of the bar at its current size and values; FCurValue takes the painted
  // percentage (what paintEvent copies to the screen).
  QImage PaintBar();

  TProgressChangeTextEvent OnProgressChangeText;

protected:
  void paintEvent(QPaintEvent *AEvent) override;

private:
  int BorderStyleInt() const { return FBorderStyle; }
  void SetBorderStyleInt(int A) { SetBorderStyle(static_cast<TBorderStyle>(A)); }
  int OrientionInt() const { return FOriention; }
  void SetOrientionInt(int A) { SetOriention(static_cast<DKProgress::TOreiention>(A)); }
  void DrawFrame(class QPainter &APainter, QRect &ARect, const QColor &ATopLeft, const QColor &ABottomRight);
  void DrawText(QImage &ATarget);

  QColor FBackColor = Qt::white;
  QColor FForeColor = QColor(0, 0, 255);
  TBorderStyle FBorderStyle = bsSingleBorder;
  bool FCtl3D = true;
  double FPosition = 0;
  double FMax = 100;
  double FMin = 0;
  double FCurValue = 0;
  bool FShowText = true;
  DKProgress::TOreiention FOriention = DKProgress::dkVertical;
  QImage FBackImage;
  QImage FForeImage;
  QImage TmpBmp;
  QImage TxtBmp;
  QString FStatement;
  bool FShowPosition = false;
};
