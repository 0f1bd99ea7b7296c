#pragma once
// The well-formedness check and the element walk the UBL tests share.
#include <QDomElement>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace UBLTest {

// Namespace-aware well-formedness of a text; the failure names the reader's error and line.
inline ::testing::AssertionResult WellFormed(const QString &AText) {
  QXmlStreamReader R(AText);
  while (!R.atEnd())
    R.readNext();
  if (R.hasError())
    return ::testing::AssertionFailure() << R.errorString().toStdString() << " at line " << R.lineNumber();
  return ::testing::AssertionSuccess();
}

// The elements at a path of qualified names below the element ("cac:A/cbc:B").
inline QList<QDomElement> At(const QDomElement &AFrom, const QString &APath) {
  QList<QDomElement> Level{AFrom};
  for (const QString &Name : APath.split(QLatin1Char('/'))) {
    QList<QDomElement> Next;
    for (const QDomElement &E : Level)
      for (QDomElement C = E.firstChildElement(Name); !C.isNull(); C = C.nextSiblingElement(Name))
        Next << C;
    Level = Next;
  }
  return Level;
}

} // namespace UBLTest
