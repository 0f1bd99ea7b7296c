/*
 * Installs a callback that fills a new TDkMailer from the preview form's report on each call and
 * runs it; the report's values have fallbacks, so a null form or report still reaches Execute.
 */
#include "misafira/shell/TopluMailKaydetU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkMailer.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/engine/DkRaporMailU.h"

namespace TopluMailKaydetU {

void Kaydet() {
  DkRaporMailHooks().ServerSend = [](TDizaynPreviewF *AForm, const QString &AAddress, const QString &APdfFile) {
    TDkRapor *R = AForm ? AForm->FDkRaporComponent : nullptr;
    TDkMailer M;
    M.DkGenel = R ? R->DkGenel.Get() : nullptr;
    M.AliciMail = AAddress;
    M.EklenecekDosya = APdfFile;
    // Without DkGenel there is no folder to ask for, and OcxPath keeps its initial value.
    if (M.DkGenel)
      M.OcxPath = M.DkGenel->UtilsDizini() + QStringLiteral("xstandard.ocx");
    M.StorageFileName = R ? R->MailStorageFileName : QString();
    M.Execute(nullptr, nullptr, QString(), 0, true);
  };
}

} // namespace TopluMailKaydetU
