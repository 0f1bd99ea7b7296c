#pragma once
// The list report of a data grid's chosen fields ("Seçili Çıktı"): a band report made in
// code (title "Liste", font size 8, a column header of the fields' display labels and one
// detail line per record, each field as wide as its display width in characters), run
// through the report component in the preview.
#include <QStringList>

class TDataSet;

void DkRaporListReport(TDataSet *ADataSet, const QStringList &AFieldNames);
