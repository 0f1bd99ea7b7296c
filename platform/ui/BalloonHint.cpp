/*
 * Shows one balloon window that is built on first use and then reused. ActivateHint stores its
 * arguments and hands over to the control overload of ShowHint, which works out a screen point for
 * the point overload; that one fills the labels, places the window and starts the timer. The
 * timeout and a click on the balloon both end in HideHint.
 */
#include "platform/ui/BalloonHint.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

namespace {
// The balloon window: a click hides it.
class TBalloonWindow : public QWidget {
public:
  explicit TBalloonWindow(TBalloonHint *AOwner)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), FOwner(AOwner) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("BalloonHintWindow"));
  }

protected:
  void mousePressEvent(QMouseEvent *) override { FOwner->HideHint(); }

private:
  TBalloonHint *FOwner;
};
} // namespace

TBalloonHint::TBalloonHint(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, [this] { HideHint(); });
}

TBalloonHint::~TBalloonHint() { Destroying(); }

void TBalloonHint::Build() {
  if (FWindow)
    return;
  // The window owns the labels and layout as their Qt parent, so the raw label pointers stay valid
  // as long as FWindow does.
  FWindow = std::make_unique<TBalloonWindow>(this);
  auto *L = new QGridLayout(FWindow.get());
  L->setContentsMargins(8, 6, 8, 6);
  FIconLabel = new QLabel(FWindow.get());
  FTitleLabel = new QLabel(FWindow.get());
  QFont F = FTitleLabel->font();
  F.setBold(true);
  FTitleLabel->setFont(F);
  FTextLabel = new QLabel(FWindow.get());
  FTextLabel->setWordWrap(true);
  // Plain text keeps markup in a title or description from being interpreted; it appears as typed.
  FTitleLabel->setTextFormat(Qt::PlainText);
  FTextLabel->setTextFormat(Qt::PlainText);
  L->addWidget(FIconLabel, 0, 0);
  L->addWidget(FTitleLabel, 0, 1);
  L->addWidget(FTextLabel, 1, 1);
  FWindow->setStyleSheet(QStringLiteral("background: #ffffe1; border: 1px solid #767676;"));
}

void TBalloonHint::ShowHint(const QPoint &AScreenPoint) {
  Build();
  QStyle::StandardPixmap P = QStyle::SP_MessageBoxInformation;
  switch (FIcon) {
  case biWarning: P = QStyle::SP_MessageBoxWarning; break;
  case biError: P = QStyle::SP_MessageBoxCritical; break;
  case biQuestion: P = QStyle::SP_MessageBoxQuestion; break;
  default: break;
  }
  FIconLabel->setVisible(FIcon != biNone);
  if (FIcon != biNone)
    FIconLabel->setPixmap(QApplication::style()->standardIcon(P).pixmap(16, 16));
  FTitleLabel->setText(FTitle);
  FTitleLabel->setVisible(!FTitle.isEmpty());
  FTextLabel->setText(FDescription);
  FWindow->adjustSize();
  QPoint Pos = AScreenPoint;
  if (QScreen *S = QGuiApplication::screenAt(AScreenPoint) ? QGuiApplication::screenAt(AScreenPoint)
                                                           : QGuiApplication::primaryScreen()) {
    const QRect A = S->availableGeometry();
    // With a left edge of 0, a right of 1919 and a width of 200, x = 1900 becomes 1719. The inner
    // max keeps the upper bound from falling under the lower one when the balloon is wider than
    // the screen, as std::clamp requires.
    Pos.setX(std::clamp(Pos.x(), A.left(), std::max(A.left(), A.right() - FWindow->width())));
    Pos.setY(std::clamp(Pos.y(), A.top(), std::max(A.top(), A.bottom() - FWindow->height())));
  }
  FWindow->move(Pos);
  FWindow->show();
  FWindow->raise();
  // Stopping first drops the countdown of an earlier showing, which would otherwise hide this one
  // even when FHideAfter is 0 or less.
  FTimer.stop();
  if (FHideAfter > 0)
    FTimer.start(FHideAfter);
}

void TBalloonHint::ShowHint(QWidget *AControl) {
  FControl = AControl;
  if (!AControl) {
    ShowHint(QCursor::pos());
    return;
  }
  // A control 100 wide and 20 high gives the local point (50, 20), the middle of its lower edge.
  ShowHint(AControl->mapToGlobal(QPoint(AControl->width() / 2, AControl->height())));
}

void TBalloonHint::ActivateHint(QWidget *AControl, const QString &ATitle, const QString &AText, TBalloonIcon AIcon,
                                int AVisibleTime) {
  FTitle = ATitle;
  FDescription = AText;
  FIcon = AIcon;
  FHideAfter = AVisibleTime;
  ShowHint(AControl);
}

void TBalloonHint::HideHint() {
  FTimer.stop();
  if (FWindow)
    FWindow->hide();
}

bool TBalloonHint::ShowingHint() const { return FWindow && FWindow->isVisible(); }
