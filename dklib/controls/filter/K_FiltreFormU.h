#pragma once
// The wait indication of the list forms while a filter runs.
//
// TK_FiltreFormF: the program's one wait form (made by the main form and handed to the
// general component as K_FiltreForm): borderless, always on top, client area 296 x 178,
// white, a navy frame 2 pixels wide, the message "RxLabel1", a running animation
// "JvGIFAnimator1" and, in its place when asked, the progress gauge "sGauge1". It centres
// itself on the screen when activated; a left press on the form, the label or the
// animation drags it.
//
// TPanelFiltreA: the wait panel put on the busy form ("PanelFILTRE") when there is no wait
// form: 300 x 74 with a navy message of size 14; its label is owned by the panel's owner
// and freed with the panel.
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Component.h"

#include <QPointer>

class QProgressBar;
class QTimer;
class TDkGenelCmp;
class TImage;
class TLabel;

// The running strip of the wait form: a block that moves from left to right while active.
class TDkWaitAnimator : public QWidget, public TControl {
  Q_OBJECT
public:
  explicit TDkWaitAnimator(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkWaitAnimator"); }
  bool Animate() const;
  void SetAnimate(bool AValue);

protected:
  void paintEvent(QPaintEvent *AEvent) override;

private:
  QTimer *FTimer;
  int FStep = 0;
};

class TK_FiltreFormF : public TForm {
  Q_OBJECT
public:
  explicit TK_FiltreFormF(TComponent *AOwner = nullptr);
  ~TK_FiltreFormF() override;
  QString ClassName() const override { return QStringLiteral("TK_FiltreFormF"); }

  TImage *Image1() const { return FImage1; }
  TLabel *RxLabel1() const { return FRxLabel1; }
  TDkWaitAnimator *JvGIFAnimator1() const { return FAnimator; }
  QProgressBar *sGauge1() const { return FGauge; }

  // The progress gauge in place of the animation (Vsb) or the animation again; the gauge
  // starts at 0 of MaxValue (0 when negative) and shows Statement.
  void GaugeVisibility(bool Vsb, int MaxValue, const QString &Statement);

protected:
  void Activate() override;
  void DoShow() override;
  void paintEvent(QPaintEvent *AEvent) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  TImage *FImage1;
  TLabel *FRxLabel1;
  TDkWaitAnimator *FAnimator;
  QProgressBar *FGauge;
};

class TPanelFiltreA : public TPanel {
  Q_OBJECT
public:
  TPanelFiltreA(TComponent *AOwner, TDkGenelCmp *ADkGenel);
  ~TPanelFiltreA() override;
  QString ClassName() const override { return QStringLiteral("TPanelFiltreA"); }
  TLabel *Label1() const { return FLabel1; }
  TDkGenelCmp *DkGenel() const { return FDkGenel; }

private:
  QPointer<TLabel> FLabel1;
  TDkGenelCmp *FDkGenel;
};
