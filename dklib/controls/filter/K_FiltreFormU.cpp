/*
 * Provides a borderless wait window and a small message panel. The window shows either a running
 * block, driven by a timer, or a progress bar in the same place, and GaugeVisibility switches
 * between them. Showing the window goes back to the running block, so the bar has to be requested
 * after that. Mouse presses on the window's parts are filtered by the form so that it can be
 * dragged.
 */
#include "dklib/controls/filter/K_FiltreFormU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
const QColor CNavy(0, 0, 128); // clNavy (0x800000)
}

// ---------------------------------------------------------------------------------------
// TDkWaitAnimator

TDkWaitAnimator::TDkWaitAnimator(TComponent *AOwner)
    : QWidget(nullptr), TControl(AOwner, this), FTimer(new QTimer(this)) {
  FTimer->setInterval(60);
  // FStep runs from 0 to 39 and wraps; at 60 ms a step, one pass takes about 2.4 seconds.
  QObject::connect(FTimer, &QTimer::timeout, this, [this] {
    FStep = (FStep + 1) % 40;
    update();
  });
}

bool TDkWaitAnimator::Animate() const { return FTimer->isActive(); }

// Stopping keeps FStep, so the block later goes on from where it stood.
void TDkWaitAnimator::SetAnimate(bool AValue) {
  if (AValue)
    FTimer->start();
  else
    FTimer->stop();
}

void TDkWaitAnimator::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.fillRect(rect(), QColor(0xE8, 0xEE, 0xF8));
  const int Block = std::max(1, width() / 5);
  // The path is one block longer than the widget, so the block enters from outside the left edge.
  // At width 280 the block is 56 wide: step 0 gives X = -56, step 20 gives 112 and step 39 gives
  // 271.
  const int X = (width() + Block) * FStep / 40 - Block;
  P.fillRect(QRect(X, 0, Block, height()), CNavy);
}

// ---------------------------------------------------------------------------------------
// TK_FiltreFormF

TK_FiltreFormF::TK_FiltreFormF(TComponent *AOwner)
    : TForm(AOwner), FImage1(new TImage(this)), FRxLabel1(new TLabel(this)), FAnimator(new TDkWaitAnimator(this)),
      FGauge(new QProgressBar(this)) {
  SetName(QStringLiteral("K_FiltreFormF"));
  SetBorderStyle(bsNone);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowFlag(Qt::FramelessWindowHint, true);
  SetClientWidth(296);
  SetClientHeight(178);
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, Qt::white);
  setPalette(Pal);
  setAutoFillBackground(true);

  FImage1->SetName(QStringLiteral("Image1"));
  FImage1->SetParent(this);
  FImage1->SetAlign(alClient);
  FImage1->SetStretch(true);

  FRxLabel1->SetName(QStringLiteral("RxLabel1"));
  FRxLabel1->SetParent(this);
  FRxLabel1->SetAutoSize(false);
  FRxLabel1->SetBounds(4, 4, 288, 145);
  FRxLabel1->SetAlignment(taCenter);
  // The line before sets the horizontal alignment; this one centres the text vertically as well.
  FRxLabel1->setAlignment(Qt::AlignCenter);
  FRxLabel1->SetWordWrap(true);
  FRxLabel1->setAttribute(Qt::WA_TranslucentBackground);
  QFont F(QStringLiteral("Tahoma"));
  F.setBold(true);
  FRxLabel1->SetFont(F);

  FAnimator->SetName(QStringLiteral("JvGIFAnimator1"));
  FAnimator->SetParent(this);
  FAnimator->SetBounds(8, 157, 280, 13);

  FGauge->setObjectName(QStringLiteral("sGauge1"));
  FGauge->setGeometry(8, 141, 280, 18);
  FGauge->setMaximum(100);
  FGauge->setFormat(QStringLiteral("%p%"));
  QPalette GP = FGauge->palette();
  GP.setColor(QPalette::Highlight, Qt::blue);
  FGauge->setPalette(GP);
  FGauge->hide();

  // The children receive the mouse presses made on them, so each needs the filter for the window
  // to be draggable there.
  for (QWidget *W : {static_cast<QWidget *>(this), static_cast<QWidget *>(FImage1),
                     static_cast<QWidget *>(FRxLabel1), static_cast<QWidget *>(FAnimator)})
    W->installEventFilter(this);
}

TK_FiltreFormF::~TK_FiltreFormF() { FAnimator->SetAnimate(false); }

// Exactly one of the two indicators is visible afterwards. The bar restarts at 0 on each call, and
// a negative maximum becomes 0, which Qt draws as a busy bar without a percentage.
void TK_FiltreFormF::GaugeVisibility(bool Vsb, int MaxValue, const QString &Statement) {
  FAnimator->SetVisible(!Vsb);
  FAnimator->SetAnimate(!Vsb);
  // The bar was created at 141 and moves to the animator's top, 157, so both use the same spot.
  FGauge->move(FGauge->x(), FAnimator->Top());
  FGauge->setValue(0);
  FGauge->setMaximum(std::max(0, MaxValue));
  // Qt replaces %p with the percentage: "Reading" is shown as "Reading 25%" at a quarter.
  FGauge->setFormat(Statement.isEmpty() ? QStringLiteral("%p%") : Statement + QStringLiteral(" %p%"));
  FGauge->setVisible(Vsb);
  // Lets the change be painted before the caller goes on with its work. Other pending events run
  // here too, so handlers may be entered during this call.
  if (Application)
    Application->ProcessMessages();
}

void TK_FiltreFormF::Activate() {
  if (QScreen *S = screen() ? screen() : QGuiApplication::primaryScreen())
    move((S->geometry().width() - width()) / 2, (S->geometry().height() - height()) / 2);
  TForm::Activate();
}

// Undoes an earlier GaugeVisibility(true), so each showing begins with the running block.
void TK_FiltreFormF::DoShow() {
  FGauge->hide();
  FAnimator->Show();
  FAnimator->SetAnimate(true);
  TForm::DoShow();
}

void TK_FiltreFormF::paintEvent(QPaintEvent *AEvent) {
  TForm::paintEvent(AEvent);
  // The navy lines along the edges.
  QPainter P(this);
  P.fillRect(QRect(0, 0, width(), 2), CNavy);
  P.fillRect(QRect(0, height() - 2, width(), 2), CNavy);
  P.fillRect(QRect(0, 0, 2, height()), CNavy);
  P.fillRect(QRect(width() - 2, 0, 2, height()), CNavy);
}

bool TK_FiltreFormF::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AEvent->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton && windowHandle()) {
    // The window moves with the mouse (the system move of the window manager).
    windowHandle()->startSystemMove();
    // The press is consumed and does not reach the control under the mouse. Other buttons, and
    // presses before a native window exists, take the normal route.
    return true;
  }
  return TForm::eventFilter(AObject, AEvent);
}

// ---------------------------------------------------------------------------------------
// TPanelFiltreA

TPanelFiltreA::TPanelFiltreA(TComponent *AOwner, TDkGenelCmp *ADkGenel) : TPanel(AOwner), FDkGenel(ADkGenel) {
  SetBounds(Left(), Top(), 300, 74);
  SetCaption(QStringLiteral(" "));
  TDkGenelCmp::PanelBackground({this});
  // The label belongs to AOwner but is displayed inside the panel, which is why the panel's
  // destructor deletes it itself.
  auto *L = new TLabel(AOwner);
  L->SetParent(this);
  L->SetAutoSize(false);
  L->SetAlign(alClient);
  L->SetHeight(40);
  L->SetAlignment(taCenter);
  L->setAlignment(Qt::AlignCenter);
  QPalette Pal = L->palette();
  Pal.setColor(QPalette::WindowText, CNavy);
  L->setPalette(Pal);
  QFont F = L->Font();
  F.setPointSize(14);
  L->SetFont(F);
  FLabel1 = L;
}

TPanelFiltreA::~TPanelFiltreA() { delete FLabel1.data(); }
