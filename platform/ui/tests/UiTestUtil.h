#pragma once
// Helpers of the forms tests: acting on a modal form once it is up, waiting on the event
// loop without fixed sleeps, and finding controls by name.
#include "platform/ui/Forms.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace UiTest {

// Runs AProc on the topmost modal form as soon as one is shown (polled from the event loop).
inline void WhenModal(std::function<void(TForm *)> AProc, TForm *ANot = nullptr) {
  auto *T = new QTimer;
  T->setInterval(2);
  auto Tries = std::make_shared<int>(0);
  QObject::connect(T, &QTimer::timeout, [T, AProc, ANot, Tries] {
    auto *F = dynamic_cast<TForm *>(QApplication::activeModalWidget());
    if ((F && F != ANot && F->isVisible()) || ++*Tries > 2000) {
      T->stop();
      T->deleteLater();
      if (F && F != ANot)
        AProc(F);
    }
  });
  T->start();
}

using Testing::WaitFor;

template <class T> T *Find(TComponent *AOwner, const char *AName) {
  return dynamic_cast<T *>(AOwner->FindComponent(QString::fromLatin1(AName)));
}

using Testing::TypeText;

// The close box of a window, as the window manager delivers it.
inline void CloseBox(QWidget *AWindow) { AWindow->close(); }

} // namespace UiTest
