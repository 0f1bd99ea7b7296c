/*
 * Turns delimited strings into a numbered table under a header title, with room for a message
 * below. The constructor builds the controls, and MesajAyarla then fills them, splitting the same
 * way for column titles, rows and cells. It does not show the form, so it is to be called first.
 * The button and Esc both just close it; there is no choice to report.
 */
#include "dklib/navigation/K_PGFMesajLVU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

TK_PGFMesajLVF::TK_PGFMesajLVF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PGFMesajLVF"));
  SetBorderStyle(bsSingle);
  SetPosition(poScreenCenter);
  SetClientWidth(737);
  SetClientHeight(404);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(40);
  DKFormHeader1->SetImageIndex(22);

  Button1 = new TButton(this);
  Button1->SetName(QStringLiteral("Button1"));
  Button1->SetParent(this);
  Button1->SetAlign(alBottom);
  Button1->SetHeight(32);
  Button1->SetCaption(QStringLiteral("Tamam"));
  // A modal caller gets mrCancel from this button, although its caption reads as a confirmation.
  Button1->SetModalResult(mrCancel);

  PanelMSG = new TPanel(this);
  PanelMSG->SetName(QStringLiteral("PanelMSG"));
  PanelMSG->SetParent(this);
  PanelMSG->SetAlign(alBottom);
  PanelMSG->SetHeight(60);
  PanelMSG->SetCaption(QString());
  LabelMSG = new TLabel(this);
  LabelMSG->SetName(QStringLiteral("LabelMSG"));
  LabelMSG->SetParent(PanelMSG);
  LabelMSG->SetAlign(alClient);
  LabelMSG->setWordWrap(true);

  JvListView1 = new TListView(this);
  JvListView1->SetName(QStringLiteral("JvListView1"));
  JvListView1->SetParent(this);
  JvListView1->SetAlign(alClient);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  Kapat->SetActionList(ActionList1);
  // No button is tied to this action; it exists for the Esc shortcut.
  Kapat->OnExecute = [this](TObject *) { Close(); };

  OnShow = [this](TObject *) {
    if (TForm *Main = ApplicationMainForm())
      SetCaption(Main->Caption());
  };
  BeginLoading();
  EndLoading();
}

TK_PGFMesajLVF::~TK_PGFMesajLVF() = default;

void TK_PGFMesajLVF::MesajAyarla(const QString &Columns, const QString &Rows, const QString &Title,
                                 const QString &OtherMessage, const QString &ColumnBreak, const QString &LineBreak) {
  auto Split = [](const QString &AText, const QString &ABreak) {
    // Splitting at an empty separator would cut between the characters, so the text then stays one
    // piece. Empty parts are kept: "A;;B" at ";" gives three cells, and B stays under the third
    // title.
    return ABreak.isEmpty() ? QStringList{AText} : AText.split(ABreak);
  };
  // 1. An empty list.
  JvListView1->ClearColumns();
  // 2. The message under the list only when there is one.
  PanelMSG->SetVisible(!OtherMessage.trimmed().isEmpty());
  LabelMSG->SetCaption(OtherMessage);
  // 3. The title, "Sistem Mesajları" when none is given.
  TDkGenelCmp *G = gDkGenelCmp;
  // Texts are translated through the global component; when it is null, the Turkish originals are
  // shown.
  QString Baslik = Title;
  if (Baslik.trimmed().isEmpty())
    Baslik = G ? G->_(QStringLiteral("Sistem Mesajları")) : QStringLiteral("Sistem Mesajları");
  DKFormHeader1->SetTitle(Baslik);
  if (G)
    Button1->SetCaption(G->_(QStringLiteral("Tamam")));
  // 4. and 5. The row number's column, then the given ones.
  JvListView1->AddColumn(QStringLiteral("#"), 25);
  for (const QString &C : Split(Columns, ColumnBreak))
    JvListView1->AddColumn(C);
  // 6. One numbered row per line, its cells as sub-items.
  int No = 0;
  // With ";" and "|" as breaks, "10;Kalem|20;Defter" gives the rows 1, 10, Kalem and 2, 20,
  // Defter. The number is the item's own text, so the cells start under the first given title.
  // Empty Rows still give one row, numbered 1 with a blank cell, and a trailing line break adds
  // such a row at the end.
  for (const QString &R : Split(Rows, LineBreak))
    JvListView1->AddItem(QString::number(++No), Split(R, ColumnBreak));
}
