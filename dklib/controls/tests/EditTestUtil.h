#pragma once
// What the edit tests share: a shown, active form, focusing a control as the Tab key does,
// and screenshots of what they drive.
#include "platform/ui/Forms.h"

#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace EditTest {

// Shows the form at APos and makes it the active window.
inline bool ShowActive(TForm *AForm, const QPoint &APos) {
  AForm->move(APos);
  AForm->Show();
  AForm->activateWindow();
  QApplication::setActiveWindow(AForm);
  return Testing::WaitFor([&] { return AForm->isActiveWindow(); });
}

// Gives AWidget the focus as the Tab key would (the control left sees its exit).
inline bool FocusByTab(QWidget *AWidget) {
  AWidget->setFocus(Qt::TabFocusReason);
  return Testing::WaitFor([&] { return AWidget->hasFocus(); });
}

// Saves a grab of a widget among the test's screenshots.
inline QImage SaveShot(QWidget *AWidget, const QString &AName) {
  const QPixmap Shot = AWidget->grab();
  EXPECT_FALSE(Testing::SaveScreenshot(Shot, AName).isEmpty());
  return Shot.toImage();
}

} // namespace EditTest
