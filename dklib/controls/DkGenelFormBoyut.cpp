// Sizing of child forms: a child stands at the top left of the main form's MDI client,
// fitted to its width and to its height under the tab bar of open forms, with the border
// icons its display kind allows.
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QMdiArea>
#include <QStyle>

using namespace DkGenel;

namespace {

// The area the children of the main form stand in: the MDI client's inner area, or the
// form's client area when it has no MDI client.
QSize MainClientSize(TForm *AMain) {
  if (TMDIClient *C = AMain->MDIClient())
    return C->viewport()->size();
  return QSize(AMain->ClientWidth(), AMain->ClientHeight());
}

int ScrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

} // namespace

void TDkGenelCmp::FormBoyutlandir(TForm *Form, TDkFormGosterimTipi FormDurum, bool Maximized) {
  if (!Form)
    return;
  // Keep the size; the form is placed here, not by the window system.
  Form->SetPosition(poDefaultSizeOnly);
  Form->SetLeft(0);
  Form->SetTop(0);
  if (OnFormBoyutlandir)
    OnFormBoyutlandir(Form, FormDurum, Maximized);
  TForm *Main = ApplicationMainForm();
  if (FormDurum == afgtNull || !Main || Main == Form)
    return;
  // Room kept above the form for the tab bar of open forms.
  const auto *Bar = dynamic_cast<TControl *>(TabMenu);
  const int TopReserve = Bar ? Bar->Height() + 5 : 28;
  const QSize Client = MainClientSize(Main);
  // Sized before it becomes a child (as forms do on creation): the sizes below are those of
  // its MDI window, so the frame must not be added around them.
  if (!Form->MDIWindow() && Main->MDIClient())
    Form->SetMDIFrameSized(true);
  switch (FormDurum) {
  case afgtSigdirBaslikGizle:
  case afgtSigdir:
    if (FormDurum == afgtSigdirBaslikGizle)
      Form->SetBorderIcons(0);
    else
      Form->SetBorderIcons(Form->BorderIcons() | biMaximize);
    Form->SetWidth(Client.width() - 5);
    if (Client.width() > Form->Width() && Client.height() > Form->Height())
      Form->SetHeight(Client.height() - TopReserve);
    if (FormDurum == afgtSigdir && Maximized)
      Form->SetWindowState(wsMaximized);
    break;
  case afgtOrjBoyut: {
    // The designed size is the smallest the form may become.
    QWidget *B = Form->BoundsWidget();
    B->setMinimumSize(Form->Width(), Form->Height());
    Form->SetBorderIcons(Form->BorderIcons() & ~static_cast<TBorderIcons>(biMaximize));
    Form->SetWidth(Client.width() - ScrollBarExtent() - 5);
    if (Client.width() > Form->Width() && Client.height() > Form->Height())
      Form->SetHeight(Client.height() - ScrollBarExtent() - 20);
    break;
  }
  case afgtNull:
    break;
  }
}

void TDkGenelCmp::FormBoyutlandirA(TForm *Form) { FormBoyutlandir(Form, FormGosterimTipi, FormMaximized); }
