#pragma once
// The label-printer road: a ".prn" template of the label printer's own language, whose
// "[FIELD]" and "[KEY.FIELD]" placeholders are filled from the label data set of the slot
// ("[*]DATA_TABLE_<key>") and the data sets the keys name, one label block per record and
// copy; the result is written as "temp.prn" in the user's temporary folder and sent raw to
// the printer by name (CUPS, "lp -o raw").
#include <QString>

class TDizaynPreviewF;

void DkLabelRun(TDizaynPreviewF *AForm, const QString &AFileName);

// A value of a placeholder: CR and LF removed, folded to ASCII.
QString DkLabelValue(const QString &AText);
