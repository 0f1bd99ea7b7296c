// Panels of a form shown on their own: modally in a window with a header (the panel
// dialogs of many forms), or in a borderless popup under a control. Either way the panel
// keeps its owner and goes back to its parent afterwards.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/K_PanelPopupFormU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SkinManager.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QCursor>
#include <QPointer>

#include <memory>

using namespace DkGenel;

namespace {

bool ProductGeneration9(const TDkGenelCmp *AGenel) {
  const auto *Z = dynamic_cast<const TDkZenvaraGenelCmp *>(AGenel);
  return Z && Z->ZenvaraVersion == ZenVrs9;
}

} // namespace

int TDkGenelCmp::PanelFormGoster(TPanel *Panel, const QString &Title, bool OldWH, bool FormHeaderVisible,
                                 bool AInvaliDate) {
  if (!Panel)
    return mrNone;
  // 1.
  TFormHideAnimationOff NoHideAnimation;
  const QPointer<QWidget> OldParent = Panel->Parent();
  const int OldWidth = Panel->Width();
  const int OldHeight = Panel->Height();

  std::unique_ptr<TForm> Form(CreateForm<TForm>(nullptr));
  new TsSkinProvider(Form.get());
  TForm *Main = ApplicationMainForm();
  if (Main)
    Form->SetCaption(Main->Caption());
  Form->SetBorderIcons(biSystemMenu);
  Form->SetPosition(poScreenCenter);

  auto *Header = new TDKFormHeader(Form.get());
  Header->SetName(QStringLiteral("DKFormHeader1"));
  Header->SetParent(Form->ContainerWidget());
  Header->SetAlign(alTop);
  Header->SetTitle(Title);
  if (ProductGeneration9(this)) {
    Header->SetStartColor(ColorToQColor(9260032));
    Header->SetEndColor(ColorToQColor(15790320));
    Header->SetTitleFontColor(Qt::white);
  }
  if (!FormHeaderVisible) {
    Header->SetHeight(0);
    Header->Hide();
  }

  Form->SetClientWidth(OldWidth + 5);
  Form->SetClientHeight(Header->Height() + OldHeight + 10);

  // The panel goes back to its parent whatever happens in the window, before the window
  // (and with it every widget it holds) is freed.
  struct TPanelBack {
    TPanel *Panel;
    QPointer<QWidget> OldParent;
    int Width, Height;
    ~TPanelBack() {
      Panel->Hide();
      Panel->SetAlign(alNone);
      Panel->SetParent(OldParent.data());
      Panel->SetWidth(Width);
      Panel->SetHeight(Height);
    }
  };
  std::unique_ptr<TPanelBack> Back;
  Panel->SetAlign(alClient);
  Panel->SetParent(Form->ContainerWidget());
  Back.reset(new TPanelBack{Panel, OldParent, OldWidth, OldHeight});
  Panel->Show();

  // Esc closes the window through a 1 x 1 cancel button behind the panel.
  auto *Esc = new TButton(Form.get());
  Esc->SetParent(Form->ContainerWidget());
  Esc->SetBounds(0, 0, 1, 1);
  Esc->SetModalResult(mrCancel);
  Esc->SetCancel(true);
  Esc->SetTabStop(false);
  Esc->SendToBack();

  ControlDilYukle(Form.get());
  const int Result = Form->ShowModal();

  if (!OldWH) {
    Back->Width = Form->ClientWidth() - 5;
    Back->Height = Form->ClientHeight() - Header->Height() - 10;
  }
  Back.reset();
  Form.reset();
  NoHideAnimation.Restore();
  if (AInvaliDate)
    ThemeControlRefresh(Panel->Owner());
  return Result;
}

void TDkGenelCmp::PanelPopupGoster(TPanel *Panel, TControl *PositionComp, const QString &Title, bool ShowTitle,
                                   bool ActivateForm) {
  if (!Panel)
    return;
  TFormHideAnimationOff NoHideAnimation;
  // One panel popup at a time: the one still open gives its panel back first.
  if (TK_PanelPopupFormF *Old = K_PanelPopupFormF) {
    K_PanelPopupFormF = nullptr;
    Old->Close();
    Old->RestorePanel();
  }

  auto *Popup = CreateForm<TK_PanelPopupFormF>(this);
  K_PanelPopupFormF = Popup;
  TDKFormHeader *Header = Popup->DKFormHeader1;
  Header->SetVisible(ShowTitle);
  const int PanelTop = ShowTitle ? Header->Height() + 1 : 1;
  Popup->TakePanel(Panel, 0, PanelTop);
  Header->SetAlign(alNone);
  Header->SetBounds(0, 0, Panel->Width(), Header->Height());
  Header->SetTitle(Title);
  Popup->SizeToContents();

  const QSize Size = Popup->frameGeometry().size();
  QRect Anchor(QCursor::pos(), QSize(0, 0));
  if (PositionComp)
    Anchor = QRect(PositionComp->ClientToScreen(QPoint(0, 0)), QSize(PositionComp->Width(), PositionComp->Height()));
  QPoint P(Anchor.left(), Anchor.top() + Anchor.height() + 1);
  const QRect Area = PopupScreenArea(P);
  if (P.x() + Size.width() > Area.left() + Area.width() - 10)
    P.setX(Area.left() + Area.width() - 10 - Size.width());
  if (P.y() + Size.height() > Area.top() + Area.height() - 10)
    P.setY(Area.top() + Area.height() - 10 - Size.height());
  // Pulled up over the control: it goes above it instead.
  if (PositionComp && QRect(P, Size).intersects(Anchor))
    P.setY(Anchor.top() - Size.height() - 1);
  Popup->move(P);

  if (ActivateForm) {
    Popup->Show();
    Popup->activateWindow();
  } else
    Popup->ShowNoActivate();
  NoHideAnimation.Restore();
  ThemeControlRefresh(Panel->Owner());
}
