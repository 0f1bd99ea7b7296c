/*
 * Edits a multi-line text in a small dialog whose field FText carries the text in before it is
 * shown and out after it is accepted.
 */
#include "dklib/dkrapor/designer/StringListEditorU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/RaporDialogsCommon.h"
#include "dklib/dkrapor/designer/DizaynAnaU.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace DkRaporDialogs;

TStringListEditorF::TStringListEditorF(TDizaynAnaF *ADesigner, TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("StringListEditorF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  resize(460, 340);
  auto *Title = new QLabel(QStringLiteral("Yazı Editörü"), this);
  Title->setObjectName(QStringLiteral("DKFormHeader1"));
  Title->setGeometry(10, 5, 440, 22);
  QFont F = Title->font();
  F.setBold(true);
  Title->setFont(F);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(10, 32, 440, 260);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // mrNone, because the handler has to store the memo's text before it sets mrOk and the window
  // closes.
  auto *Ok = DlgButton(this, "BtnTamam", QStringLiteral("Tamam"), 260, 302, mrNone);
  DlgButton(this, "BtnVazgec", QStringLiteral("Vazgeç"), 360, 302, mrCancel)->SetCancel(true);
  Ok->OnClick = [this](TObject *) {
    FText = Memo1->toPlainText();
    SetModalResult(mrOk);
  };
  DlgPrepare(this, ADesigner ? ADesigner->DkGenel : nullptr);
}

// Each show fills the memo from FText again, so set FText before showing; typing left from a
// cancelled round is gone.
void TStringListEditorF::DoShow() {
  TForm::DoShow();
  Memo1->setPlainText(FText);
}
