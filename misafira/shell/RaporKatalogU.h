#pragma once
// The main form's report lists: the default report of each print button ("RaporAyarlari",
// key form name + "_" + button name = report file), the field catalogue the report
// designer offers (DkRapor's FieldList) and the parameters (DkRapor's ParametreList).
#include <QStringList>

QStringList RaporAyarlariSatirlari();
QStringList RaporAlanSatirlari();
QStringList RaporParametreSatirlari();
