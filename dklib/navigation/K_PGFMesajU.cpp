#include "dklib/navigation/K_PGFMesajU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

TK_PGFMesajF::TK_PGFMesajF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PGFMesajF"));
  SetBorderStyle(bsSingle);
  SetFormStyle(fsStayOnTop);
  SetPosition(poMainFormCenter);
  SetClientWidth(576);
  SetClientHeight(322);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Sistem Mesajları"));

  PanelTAMAM = new TPanel(this);
  PanelTAMAM->SetName(QStringLiteral("PanelTAMAM"));
  PanelTAMAM->SetParent(this);
  PanelTAMAM->SetAlign(alBottom);
  PanelTAMAM->SetHeight(40);
  PanelTAMAM->SetCaption(QString());
  PanelTAMAM->SetBevelOuter(bvNone);
  IQGrap1 = new TButton(this);
  IQGrap1->SetName(QStringLiteral("IQGrap1"));
  IQGrap1->SetParent(PanelTAMAM);
  IQGrap1->SetAlign(alClient);
  IQGrap1->SetCaption(QStringLiteral("Tamam"));
  IQGrap1->OnClick = [this](TObject *) { IQGrap1Click(); };

  PanelMESAJ = new TPanel(this);
  PanelMESAJ->SetName(QStringLiteral("PanelMESAJ"));
  PanelMESAJ->SetParent(this);
  PanelMESAJ->SetAlign(alBottom);
  PanelMESAJ->SetHeight(70);
  PanelMESAJ->SetCaption(QString());
  PanelMESAJ->SetBevelOuter(bvNone);
  PanelMESAJ->SetVisible(false);
  LabelMESAJ = new TLabel(this);
  LabelMESAJ->SetName(QStringLiteral("LabelMESAJ"));
  LabelMESAJ->SetParent(PanelMESAJ);
  LabelMESAJ->SetBounds(8, 6, 560, 20);
  BtnEVET = new TButton(this);
  BtnEVET->SetName(QStringLiteral("BtnEVET"));
  BtnEVET->SetParent(PanelMESAJ);
  BtnEVET->SetBounds(336, 32, 110, 30);
  BtnEVET->SetCaption(QStringLiteral("Evet"));
  BtnEVET->SetModalResult(mrYes);
  BtnHAYIR = new TButton(this);
  BtnHAYIR->SetName(QStringLiteral("BtnHAYIR"));
  BtnHAYIR->SetParent(PanelMESAJ);
  BtnHAYIR->SetBounds(456, 32, 110, 30);
  BtnHAYIR->SetCaption(QStringLiteral("Hayır"));
  BtnHAYIR->SetModalResult(mrNo);

  Memo1 = new TMemo(this);
  Memo1->SetName(QStringLiteral("Memo1"));
  Memo1->SetParent(this);
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  kapat = new TAction(this);
  kapat->SetName(QStringLiteral("kapat"));
  kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  kapat->SetActionList(ActionList1);
  kapat->OnExecute = [this](TObject *) { IQGrap1Click(); };
  kapat2 = new TAction(this);
  kapat2->SetName(QStringLiteral("kapat2"));
  kapat2->SetShortCut(TextToShortCut(QStringLiteral("Enter")));
  kapat2->SetActionList(ActionList1);
  kapat2->OnExecute = [this](TObject *) { IQGrap1Click(); };

  OnShow = [this](TObject *) { FormShow(); };
  OnClose = [this](TObject *, TCloseAction &) { FormClose(); };
  BeginLoading();
  EndLoading();
}

TK_PGFMesajF::~TK_PGFMesajF() = default;

QString TK_PGFMesajF::Tr(const QString &AText) const {
  TDkGenelCmp *G = DkPGF1 ? DkPGF1->DkGenel() : nullptr;
  return G ? G->_(AText) : AText;
}

void TK_PGFMesajF::MesajAyarla(const QString &Mesaj) {
  // 1. The service's title; only the closing button.
  DKFormHeader1->SetTitle(Tr(QStringLiteral("Sistem Mesajları")));
  PanelTAMAM->SetVisible(true);
  // 2. The message, read-only and without a limit.
  Memo1->SetReadOnly(true);
  Memo1->SetMaxLength(0);
  Memo1->SetText(Mesaj);
  // 3. Esc and Enter close; the close box is there.
  kapat->OnExecute = [this](TObject *) { IQGrap1Click(); };
  kapat2->SetEnabled(true);
  AktifButons = 0;
  SetBorderIcons(BorderIcons() | biSystemMenu);
}

void TK_PGFMesajF::MesajAyarla(const QString &Caption, const QString &MemoText, const QString &SoruMesaj,
                               short AktifButon, int MemoMax, const QString &BtnEvetCap, const QString &BtnHayirCap,
                               bool BtnEvetEnab, bool BtnHayirEnab) {
  // 1. The caller's title as it stands, the text and the question.
  DKFormHeader1->SetTitle(Caption);
  Memo1->SetText(MemoText);
  LabelMESAJ->SetCaption(SoruMesaj);
  // 2. The user answers in the memo only when it has room.
  Memo1->SetMaxLength(MemoMax);
  Memo1->SetReadOnly(MemoMax == 0);
  // 3. and 4. The focus on show and the two buttons.
  AktifButons = AktifButon;
  BtnEVET->SetCaption(BtnEvetCap.isEmpty() ? Tr(QStringLiteral("Evet")) : BtnEvetCap);
  BtnHAYIR->SetCaption(BtnHayirCap.isEmpty() ? Tr(QStringLiteral("Hayır")) : BtnHayirCap);
  BtnEVET->SetEnabled(BtnEvetEnab);
  BtnHAYIR->SetEnabled(BtnHayirEnab);
  // 5. The question panel in place of "Tamam"; Esc answers No, Enter does nothing here.
  PanelMESAJ->SetVisible(true);
  PanelTAMAM->SetVisible(false);
  kapat->OnExecute = [this](TObject *) { SetModalResult(mrNo); };
  kapat2->SetEnabled(false);
  SetBorderIcons(BtnEvetEnab ? (BorderIcons() | biSystemMenu) : (BorderIcons() & ~TBorderIcons(biSystemMenu)));
}

void TK_PGFMesajF::IQGrap1Click() {
  Memo1->SetText(QString());
  Close();
}

void TK_PGFMesajF::FormShow() {
  if (TForm *Main = ApplicationMainForm())
    SetCaption(Main->Caption());
  if (!PanelMESAJ->Visible() && !PanelTAMAM->Visible())
    PanelTAMAM->SetVisible(true);
  switch (AktifButons) {
  case 1:
    BtnEVET->SetFocus();
    break;
  case 2:
    BtnHAYIR->SetFocus();
    break;
  default:
    Memo1->SetFocus();
  }
  // The form's texts are translated once in its life.
  if (!TranslatedLang && DkPGF1 && DkPGF1->DkGenel()) {
    TranslatedLang = true;
    IQGrap1->SetCaption(Tr(QStringLiteral("Tamam")));
  }
}

void TK_PGFMesajF::FormClose() {
  // The next message is a read-only one again.
  PanelMESAJ->SetVisible(false);
  AktifButons = 0;
}
