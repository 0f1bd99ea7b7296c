/*
 * Shows a small password prompt and reports through its modal result whether the user confirmed or
 * gave up. The entry stays in Edit1 for the caller, which judges it and sets SfrYanlis before
 * showing the prompt again after a wrong one. FormShow and FormActivate both lead to the same
 * notice, and the flag makes it appear once per wrong entry.
 */
#include "misafira/shell/K_MiniLoginU.h"

#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QFont>

TK_MiniLoginF *K_MiniLoginF = nullptr;

// Lays out the title bar, password box and two buttons, then forwards the form events to the
// methods below.
TK_MiniLoginF::TK_MiniLoginF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  // 1.
  SetName(QStringLiteral("K_MiniLoginF"));
  SetCaption(QStringLiteral("Login"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(132);
  SfrYanlis = false;

  PanelBaslik = new TPanel(this);
  PanelBaslik->SetName(QStringLiteral("PanelBaslik"));
  PanelBaslik->SetParent(this);
  PanelBaslik->SetAlign(alTop);
  PanelBaslik->SetHeight(36);
  PanelBaslik->SetBevelOuter(bvNone);
  PanelBaslik->SetColor(QColor(0x80, 0x00, 0x00));
  PanelBaslik->SetCaption(QStringLiteral("MISAFIRA Yetkili Girişi"));
  // The caption colour comes from the palette, so a changed copy is set back on the panel to get
  // white text on the dark background.
  QPalette Pal = PanelBaslik->palette();
  Pal.setColor(QPalette::WindowText, Qt::white);
  PanelBaslik->setPalette(Pal);
  QFont F = PanelBaslik->font();
  F.setBold(true);
  F.setPixelSize(14);
  PanelBaslik->setFont(F);

  Label1 = new TLabel(this);
  Label1->SetName(QStringLiteral("Label1"));
  Label1->SetParent(this);
  Label1->SetCaption(QStringLiteral("Veritabanı şifreniz"));
  Label1->SetBounds(16, 55, 110, 16);
  Edit1 = new TEdit(this);
  Edit1->SetName(QStringLiteral("Edit1"));
  Edit1->SetParent(this);
  Edit1->SetPasswordChar(QLatin1Char('*'));
  Edit1->SetBounds(130, 52, 154, 22);
  // 4. A blank is no part of a password here: it confirms the entry.
  Edit1->OnKeyPress = [this](TObject *, QChar &Key) {
    // Emptying Key drops the blank before it reaches the text, and the click has the effect of
    // pressing "Tamam". BtnTamam is created further down, which works because the handler reads
    // the member when a key is pressed.
    if (Key == QLatin1Char(' ')) {
      Key = QChar();
      BtnTamam->click();
    }
  };

  BtnTamam = new TButton(this);
  BtnTamam->SetName(QStringLiteral("BtnTamam"));
  BtnTamam->SetParent(this);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->SetBounds(114, 94, 82, 26);
  // Enter anywhere in the prompt confirms it, and Esc cancels through the other button; both end a
  // modal showing by their modal results.
  BtnTamam->SetDefault(true);
  BtnTamam->SetModalResult(mrOk);
  BtnVazgec = new TButton(this);
  BtnVazgec->SetName(QStringLiteral("BtnVazgec"));
  BtnVazgec->SetParent(this);
  BtnVazgec->SetCaption(QStringLiteral("Vazgeç"));
  BtnVazgec->SetBounds(202, 94, 82, 26);
  BtnVazgec->SetCancel(true);
  BtnVazgec->SetModalResult(mrCancel);

  OnShow = [this](TObject *S) { FormShow(S); };
  OnActivate = [this](TObject *S) { FormActivate(S); };
  OnClose = [this](TObject *S, TCloseAction &A) { FormClose(S, A); };
  BeginLoading();
  EndLoading();
}

// Lets go of the global pointer if it still names this prompt.
TK_MiniLoginF::~TK_MiniLoginF() {
  if (K_MiniLoginF == this)
    K_MiniLoginF = nullptr;
}

// The box gets the focus before the notice, which is shown at that box.
void TK_MiniLoginF::FormShow(TObject *Sender) {
  // 2.
  SetActiveControl(Edit1);
  // Shown again at once after a wrong entry, the window may stay the active one and see
  // no new activation: the showing tells the user then.
  FormActivate(Sender);
}

void TK_MiniLoginF::FormActivate(TObject *) {
  // 3. The previous entry was wrong.
  if (!SfrYanlis)
    return;
  // Cleared before the message, because FormShow calls this method directly and an activation may
  // follow; closing a message window can also activate the form again. The user would otherwise
  // see the notice repeatedly.
  SfrYanlis = false;
  // The wrong entry is selected so that the next typing replaces it.
  Edit1->SelectAll();
  Edit1->setFocus();
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(QStringLiteral("Şifrenizi Yanlış Girdiniz !")),
                                static_cast<std::uint16_t>(GenelMesajTipi), Edit1);
}

// The notice may be a balloon tied to the password box, so it is taken away together with the
// prompt.
void TK_MiniLoginF::FormClose(TObject *, TCloseAction &) {
  // 5.
  if (AnaF && AnaF->JvBalloonHint1)
    AnaF->JvBalloonHint1->HideHint();
}
