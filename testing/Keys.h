#pragma once
// Typing a text into a widget key by key, as the user does: letters outside ASCII (ş, ğ, İ,
// ö ...) go as key events carrying their text (QTest::keyClicks takes ASCII only).
#include <QString>
#include <QTest>
#include <QWidget>

namespace Testing {

inline void TypeText(QWidget *AWidget, const QString &AText) {
  for (const QChar C : AText) {
    if (C.unicode() < 0x80) {
      QTest::keyClick(AWidget, char(C.unicode()));
    } else {
      QTest::sendKeyEvent(QTest::Press, AWidget, Qt::Key_unknown, QString(C), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, AWidget, Qt::Key_unknown, QString(C), Qt::NoModifier);
    }
  }
}

} // namespace Testing
