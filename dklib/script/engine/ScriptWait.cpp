/*
 * Builds the small stop window in code and turns a click on its button into one call of the
 * function the caller handed in.
 */
#include "dklib/script/engine/ScriptWait.h"

#include "platform/ui/StdCtrls.h"

namespace Script {

TScriptWaitForm::TScriptWaitForm(std::function<void()> AOnStop) : TForm(nullptr) {
  SetName(QStringLiteral("ScriptWaitForm"));
  SetCaption(QStringLiteral("Script Çalışıyor"));
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  SetPosition(poScreenCenter);
  SetClientWidth(340);
  SetClientHeight(104);
  FText = new TLabel(this);
  FText->SetName(QStringLiteral("LabelBekle"));
  FText->SetParent(this);
  FText->SetBounds(12, 10, 316, 50);
  FText->SetWordWrap(true);
  FText->SetCaption(QStringLiteral("Script uzun süredir çalışıyor. Bitmesini bekleyin ya da \"Durdur\" ile durdurun."));
  FDurdur = new TButton(this);
  FDurdur->SetName(QStringLiteral("BtnDurdur"));
  FDurdur->SetParent(this);
  FDurdur->SetBounds(132, 68, 76, 26);
  FDurdur->SetCaption(QStringLiteral("Durdur"));
  FDurdur->OnClick = [this, AOnStop](TObject *) {
    // Disabled before AOnStop is called, so a second click cannot ask again while the script is
    // still on its way to its next stop check.
    FDurdur->SetEnabled(false);
    FText->SetCaption(QStringLiteral("Script durduruluyor..."));
    AOnStop();
  };
  SetActiveControl(FDurdur);
  setWindowModality(Qt::ApplicationModal);
  AfterConstruction();
}

} // namespace Script
