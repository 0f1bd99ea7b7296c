#pragma once
// Qt values in the failure messages of the tests: a text as text.
#include <QString>

#include <ostream>

inline void PrintTo(const QString &AText, std::ostream *AOut) { *AOut << '"' << AText.toStdString() << '"'; }
