#pragma once
// What the report dialogs share: a caption, a number edit and a button on a form built in
// code, named as the form names them.
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

class TForm;

namespace DkRaporDialogs {
TLabel *DlgLabel(TForm *AForm, const char *AName, const QString &AText, int ALeft, int ATop, int AWidth = 170);
// A number edit with ADecimals decimals.
TCalcEdit *DlgNumber(TForm *AForm, const char *AName, int ALeft, int ATop, int ADecimals);
TButton *DlgButton(TForm *AForm, const char *AName, const QString &AText, int ALeft, int ATop, int AModalResult);
// The main form's caption as the dialog's own, and the translation of its controls.
void DlgPrepare(TForm *AForm, class TDkGenelCmp *ADkGenel);
} // namespace DkRaporDialogs
