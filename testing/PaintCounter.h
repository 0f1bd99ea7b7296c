#pragma once
// Counts the paints of a widget: watches it from its making to its end (or the widget's).
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Testing {

class TPaintCounter : public QObject {
public:
  explicit TPaintCounter(QWidget *AWidget) : FWidget(AWidget) { AWidget->installEventFilter(this); }
  ~TPaintCounter() override {
    if (FWidget)
      FWidget->removeEventFilter(this);
  }
  int Count = 0;

protected:
  bool eventFilter(QObject *, QEvent *AEvent) override {
    Count += AEvent->type() == QEvent::Paint;
    return false;
  }

private:
  QPointer<QWidget> FWidget;
};

} // namespace Testing
