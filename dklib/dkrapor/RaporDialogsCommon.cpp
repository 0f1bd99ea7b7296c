/*
 * Creates captions, number edits and buttons with a fixed height and a given name, owned by and
 * placed on the same form. A dialog calls DlgPrepare once its controls exist, so that the
 * translation can reach them, and sets its own caption afterwards.
 */
#include "dklib/dkrapor/RaporDialogsCommon.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"

namespace DkRaporDialogs {

TLabel *DlgLabel(TForm *AForm, const char *AName, const QString &AText, int ALeft, int ATop, int AWidth) {
  auto *L = new TLabel(AForm);
  L->SetName(QString::fromLatin1(AName));
  L->SetParent(AForm);
  L->SetCaption(AText);
  L->SetBounds(ALeft, ATop, AWidth, 18);
  return L;
}

TCalcEdit *DlgNumber(TForm *AForm, const char *AName, int ALeft, int ATop, int ADecimals) {
  auto *E = new TCalcEdit(AForm);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(AForm);
  E->SetDecimalPlaces(ADecimals);
  // Puts the upper limit of these edits at 100000, whatever they measure.
  E->SetMaxValue(100000);
  E->SetBounds(ALeft, ATop, 110, 22);
  return E;
}

TButton *DlgButton(TForm *AForm, const char *AName, const QString &AText, int ALeft, int ATop, int AModalResult) {
  auto *B = new TButton(AForm);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AForm);
  B->SetCaption(AText);
  B->SetModalResult(AModalResult);
  B->SetBounds(ALeft, ATop, 90, 25);
  return B;
}

// Either step is skipped when its object is missing: without a main form the caption stays,
// without ADkGenel the texts stay as written.
void DlgPrepare(TForm *AForm, TDkGenelCmp *ADkGenel) {
  if (Application && Application->MainForm())
    AForm->SetCaption(Application->MainForm()->windowTitle());
  if (ADkGenel)
    ADkGenel->ControlDilYukle(AForm);
}

} // namespace DkRaporDialogs
