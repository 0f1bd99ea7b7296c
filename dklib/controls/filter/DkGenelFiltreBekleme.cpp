// The wait indication of a list form while its filter runs: the shared wait form, else a
// wait panel "PanelFILTRE" on the busy form; the form and its visible actions are disabled
// meanwhile. Both services swallow every failure, so the filter action always goes on.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/controls/filter/K_FiltreFormU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/SkinManager.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

namespace {

void ProcessPending() {
  if (Application)
    Application->ProcessMessages();
}

// While the wait form shows, a busy form inside the main window keeps the picture it had:
// disabling it would paint every control greyed and, at the end, all of them again (the
// list's new rows are painted once, when the form is thawed). The main window keeps the
// frozen picture for every uncovering; a window of its own would be left unpainted where
// the wait form is moved off it, so it is disabled as it stands. The mark says that the
// freeze is the wait's own.
const char *const DonukIsareti = "dkFiltreDondurdu";

void FormuDondur(QWidget *Form) {
  if (Form->isWindow() || !Form->updatesEnabled())
    return;
  Form->setUpdatesEnabled(false);
  Form->setProperty(DonukIsareti, true);
}

void FormuCoz(QWidget *Form) {
  if (!Form->property(DonukIsareti).toBool())
    return;
  Form->setProperty(DonukIsareti, QVariant());
  Form->setUpdatesEnabled(true);
}

} // namespace

// The silent abort of the general component ends a form's wait through this hook. Every
// program linking the controls keeps this unit (see dklib/controls/CMakeLists.txt).
extern const bool gDkGenelFiltreBeklemeHook;
const bool gDkGenelFiltreBeklemeHook = [] {
  DkGenelUtilHooks().FormFiltreBitir = [](TDkGenelCmp *ADkGenel, QWidget *Form, TComponent *ActionList) {
    ADkGenel->FFormFiltreBitir(Form, dynamic_cast<TActionList *>(ActionList));
  };
  return true;
}();

void TDkGenelCmp::FFormFiltreBasla(QWidget *Form, TActionList *ActList, const QString &Mesaj) {
  try {
    const QString Msg = Mesaj.isEmpty() ? _(QStringLiteral("Lütfen Bekleyiniz...")) : Mesaj;
    if (auto *Wait = dynamic_cast<TK_FiltreFormF *>(K_FiltreForm)) {
      Wait->RxLabel1()->SetCaption(Msg);
      if (!Wait->isVisible()) {
        if (Form) {
          FormuDondur(Form);
          Form->setEnabled(false);
        }
        ActionListEnabled(ActList, false);
        Wait->Show();
      }
    } else if (auto *FormC = dynamic_cast<TComponent *>(Form)) {
      if (!FormC->FindComponent(QStringLiteral("PanelFILTRE"))) {
        auto *Panel = new TPanelFiltreA(FormC, this);
        Panel->setVisible(false);
        Panel->SetName(QStringLiteral("PanelFILTRE"));
        Panel->SetParent(Form);
        Panel->SetLeft((Form->width() - Panel->Width()) / 2);
        Panel->SetTop((Form->height() - Panel->Height()) / 2);
        Panel->SetVisible(true);
        Panel->raise();
        Panel->Label1()->SetCaption(Msg);
      }
      Form->setEnabled(false);
      ActionListEnabled(ActList, false);
    }
    ProcessPending();
  } catch (...) {
    // the list form goes on without the indication
  }
}

void TDkGenelCmp::FFormFiltreBitir(QWidget *Form, TActionList *ActList) {
  try {
    if (auto *Wait = dynamic_cast<TK_FiltreFormF *>(K_FiltreForm)) {
      if (Form) {
        Form->setEnabled(true);
        FormuCoz(Form);
      }
      ActionListEnabled(ActList, true);
      Wait->Close();
    } else {
      if (auto *FormC = dynamic_cast<TComponent *>(Form))
        while (TComponent *P = FormC->FindComponent(QStringLiteral("PanelFILTRE")))
          delete P;
      ActionListEnabled(ActList, true);
      if (Form)
        Form->setEnabled(true);
    }
    // Under a skin the form's controls are drawn again.
    if (SkinManagerActive())
      ThemeControlRefresh(dynamic_cast<TComponent *>(Form));
    ProcessPending();
  } catch (...) {
    // the list form goes on
  }
}
