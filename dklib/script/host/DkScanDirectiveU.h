#pragma once
// The blocks of a text that run from a start marker to an end marker (the script host's
// form-variable directives).
#include <QString>

// The blocks of AText from AStart through the first character of the next AEnd, markers
// found in any letter case and blocks cut as written; a block already in the result
// (case-sensitive) is not added again. Joined by CR LF; a start without an end ends the scan.
QString ScanDirectives(const QString &AText, const QString &AStart, const QString &AEnd);
