#pragma once
// Walking a dataset's records and joining field values.
#include <QString>

#include <functional>

class TDataSet;

// Disables the controls, calls AProc for every record from the first to the last, and
// (with AKeepPosition) returns to the record it started on; the controls are enabled
// again also when AProc raises. Returns the dataset.
TDataSet *ForEachRecord(TDataSet *ADataSet, const std::function<void(TDataSet *ADataSet)> &AProc,
                        bool AKeepPosition = true);
// The text of the named field of the current record.
QString FieldAsString(TDataSet *ADataSet, const QString &AFieldName);
// The field's values of all records (through AValueFunc when given) in reverse record
// order, joined by ASperator: every record puts the separator and its value in front of
// what was built, then the first character is taken off.
QString _List(TDataSet *ADataSet, const QString &AFieldName,
              const std::function<QString(const QString &AValue)> &AValueFunc = {},
              const QString &ASperator = QStringLiteral(","));
