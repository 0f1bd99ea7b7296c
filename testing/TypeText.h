#pragma once
// Typing in tests as a user types: key by key, letters outside ASCII (Turkish ones)
// included, which QTest::keyClicks cannot send.
#include <QString>
#include <QTest>
#include <QWidget>

namespace Testing {

inline void TypeText(QWidget *AWidget, const QString &AText) {
  for (QChar C : AText) {
    if (C.unicode() < 128)
      QTest::keyClick(AWidget, C.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, AWidget, Qt::Key_unknown, QString(C), Qt::NoModifier);
  }
}

} // namespace Testing
