// The start-up benchmark's baseline: an empty Qt main window with an MDI area, which
// ends as soon as it is on the screen; with BOS_MDI_ACIK_KAL=1 it stays there (the
// benchmark that watches the X server for its window ends it).
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

class TGosterilinceCik : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *Obj, QEvent *E) override {
    if (E->type() == QEvent::Show && Obj == parent())
      QTimer::singleShot(0, [] {
        std::fflush(nullptr);
        ::_exit(0);
      });
    return false;
  }
};

} // namespace

int main(int argc, char **argv) {
  QApplication App(argc, argv);
  QMainWindow W;
  W.setWindowTitle(QStringLiteral("Boş MDI penceresi"));
  W.setCentralWidget(new QMdiArea(&W));
  if (qEnvironmentVariable("BOS_MDI_ACIK_KAL") != QLatin1String("1"))
    W.installEventFilter(new TGosterilinceCik(&W));
  W.showMaximized();
  return App.exec();
}
