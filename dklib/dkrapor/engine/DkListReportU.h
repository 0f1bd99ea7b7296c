#pragma once
// The list report of a data grid's chosen fields ("Seçili Çıktı"): a band report made in
// code (title "Liste", font size 8, a column header of the fields' display labels and one
// detail line per record, each field as wide as its display width in characters), run
// through the report component in the preview. Every chosen field is printed: fields too
// wide for an upright page go across a page on its side, in a smaller font down to size 6
// where that makes them fit; beyond that the list comes in parts ("Liste (2/3)"), each part
// beginning with the first chosen field, which names the row.
#include <QStringList>

class TDataSet;

void DkRaporListReport(TDataSet *ADataSet, const QStringList &AFieldNames);
