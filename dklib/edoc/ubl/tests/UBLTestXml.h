#pragma once
// The well-formedness check the UBL writer, sort and tree tests share.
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

} // namespace UBLTest
