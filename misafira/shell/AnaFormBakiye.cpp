// The main form's balance panel, which the data module's balance displays fill and show
// through the general component's panel window, and the hidden list of the current-account
// movement kinds and cheque and note states.
#include "misafira/shell/AnaFormU.h"

#include "dklib/controls/DkDBEditU.h"
#include "misafira/shell/MuhasebeKodlariU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QFont>

void TAnaF::BakiyePaneliniOlustur() {
  // 1. Debit, credit and balance, each a caption and a calculator edit; the side of the
  // balance beside it. The panel is shown 500 pixels wide.
  const struct {
    TCalcEdit **Edit;
    const char *Name;
    const char *LabelName;
    const char *Caption;
  } Satirlar[] = {{&CalcBRC, "CalcBRC", "LabelBRC", "Borç"},
                  {&CalcALC, "CalcALC", "LabelALC", "Alacak"},
                  {&CalcBKY, "CalcBKY", "LabelBKY", "Bakiye"}};
  int Ust = 14;
  for (const auto &S : Satirlar) {
    auto *L = new TLabel(this);
    L->SetName(QString::fromLatin1(S.LabelName));
    L->SetParent(PanelBAKIYE);
    L->SetCaption(QString::fromUtf8(S.Caption));
    L->SetBounds(20, Ust + 3, 80, 18);
    auto *E = new TCalcEdit(this);
    E->SetName(QString::fromLatin1(S.Name));
    E->SetParent(PanelBAKIYE);
    E->SetBounds(104, Ust, 220, 24);
    *S.Edit = E;
    Ust += 32;
  }
  LabelBTR = new TLabel(this);
  LabelBTR->SetName(QStringLiteral("LabelBTR"));
  LabelBTR->SetParent(PanelBAKIYE);
  LabelBTR->SetCaption(QString());
  LabelBTR->SetBounds(336, CalcBKY->Top() + 3, 140, 18);
  QFont F = LabelBTR->font();
  F.setBold(true);
  LabelBTR->setFont(F);

  // 2. "Tamam" at the bottom right.
  DkWinButton2 = new TButton(this);
  DkWinButton2->SetName(QStringLiteral("DkWinButton2"));
  DkWinButton2->SetParent(PanelBAKIYE);
  DkWinButton2->SetCaption(QStringLiteral("Tamam"));
  DkWinButton2->SetDefault(true);
  DkWinButton2->SetBounds(390, Ust + 6, 90, 28);
  DkWinButton2->OnClick = [this](TObject *Sender) { DkWinButton2Click(Sender); };
  PanelBAKIYE->SetHeight(Ust + 46);

  // 3. The movement kinds and the cheque and note states, hidden; the lists and the cheque
  // and note rules read their texts.
  const auto KodCombosu = [this](const char *AName, const MuhasebeKodlari::TKodListesi &AKodlar) {
    auto *C = new TDkDBComboBox(this, csDropDownList);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(this);
    C->SetVisible(false);
    C->SetStyle(csDropDownList);
    QStringList Adlar, Degerler;
    for (const auto &[Kod, Ad] : AKodlar) {
      Adlar << Ad;
      Degerler << QString::number(Kod);
    }
    C->Items().Assign(Adlar);
    C->Values().Assign(Degerler);
    C->SetEnableValues(true);
    return C;
  };
  ComboISTURU = KodCombosu("ComboISTURU", MuhasebeKodlari::CariHrIslemTurleri());
  ComboCSEVRDRM = KodCombosu("ComboCSEVRDRM", MuhasebeKodlari::EvrakDurumlari());
}

void TAnaF::DkWinButton2Click(TObject *) {
  if (TForm *F = GetParentForm(PanelBAKIYE); F && F != this)
    F->Close();
}
