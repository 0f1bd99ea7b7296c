#include "platform/vcl/Screen.h"

#include <QApplication>
#include <QGuiApplication>

TScreen *Screen = nullptr;

namespace {
Qt::CursorShape StandardShape(TCursor AIndex) {
  switch (AIndex) {
  case crNone: return Qt::BlankCursor;
  case crArrow: return Qt::ArrowCursor;
  case crCross: return Qt::CrossCursor;
  case crIBeam: return Qt::IBeamCursor;
  case crSizeNESW: return Qt::SizeBDiagCursor;
  case crSizeNS: return Qt::SizeVerCursor;
  case crSizeNWSE: return Qt::SizeFDiagCursor;
  case crSizeWE: return Qt::SizeHorCursor;
  case crUpArrow: return Qt::UpArrowCursor;
  case crHourGlass: return Qt::WaitCursor;
  case crDrag: return Qt::DragCopyCursor;
  case crNoDrop: return Qt::ForbiddenCursor;
  case crHSplit: return Qt::SplitHCursor;
  case crVSplit: return Qt::SplitVCursor;
  case crMultiDrag: return Qt::DragCopyCursor;
  case crSQLWait: return Qt::WaitCursor;
  case crNo: return Qt::ForbiddenCursor;
  case crAppStart: return Qt::BusyCursor;
  case crHelp: return Qt::WhatsThisCursor;
  case crHandPoint: return Qt::PointingHandCursor;
  case crSizeAll: return Qt::SizeAllCursor;
  default: return Qt::ArrowCursor;
  }
}
} // namespace

TScreen::TScreen(TComponent *AOwner) : TComponent(AOwner) {
  FCursors.insert(crDkWait, QCursor(Qt::BusyCursor));
  if (!Screen)
    Screen = this;
}

TScreen::~TScreen() {
  if (FOverride && QGuiApplication::instance())
    QGuiApplication::restoreOverrideCursor();
  if (Screen == this)
    Screen = nullptr;
}

QCursor TScreen::Cursors(TCursor AIndex) const {
  auto It = FCursors.constFind(AIndex);
  if (It != FCursors.constEnd())
    return It.value();
  return QCursor(StandardShape(AIndex));
}

void TScreen::SetCursors(TCursor AIndex, const QCursor &ACursor) {
  if (AIndex == crDefault)
    return;
  FCursors.insert(AIndex, ACursor);
  if (FCursor == AIndex && FOverride)
    QGuiApplication::changeOverrideCursor(ACursor);
}

void TScreen::SetCursor(TCursor AValue) {
  if (AValue == FCursor)
    return;
  FCursor = AValue;
  if (!QGuiApplication::instance())
    return;
  if (AValue == crDefault) {
    if (FOverride)
      QGuiApplication::restoreOverrideCursor();
    FOverride = false;
  } else if (FOverride)
    QGuiApplication::changeOverrideCursor(Cursors(AValue));
  else {
    QGuiApplication::setOverrideCursor(Cursors(AValue));
    FOverride = true;
  }
}

QWidget *TScreen::ActiveForm() const { return QApplication::activeWindow(); }

int TScreen::FormCount() const { return static_cast<int>(FForms.size()); }

QWidget *TScreen::Forms(int AIndex) const { return AIndex >= 0 && AIndex < FForms.size() ? FForms.at(AIndex) : nullptr; }

void TScreen::AddForm(QWidget *AForm) {
  if (AForm && !FForms.contains(AForm))
    FForms.append(AForm);
}

void TScreen::FormActivated(QWidget *AForm) {
  const qsizetype I = FForms.indexOf(AForm);
  if (I > 0)
    FForms.move(I, 0);
}

void TScreen::RemoveForm(QWidget *AForm) { FForms.removeAll(AForm); }
