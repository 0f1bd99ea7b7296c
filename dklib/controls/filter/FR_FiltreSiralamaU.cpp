/*
 * Builds the sort panel in code and passes key presses from its controls to a single handler. The
 * constructor creates the five rows and installs the panel as event filter on each combo and check
 * box. Until a handler is set, their keys take the normal route.
 */
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"

#include "dklib/controls/DkDBEditU.h"
#include "platform/ui/StdCtrls.h"

#include <QKeyEvent>

TFR_FiltreSiralama::TFR_FiltreSiralama(TComponent *AOwner) : TPanel(AOwner), FLabel1(new TLabel(this)) {
  SetBevelOuter(bvNone);
  SetCaption(QString());
  SetBounds(0, 0, 242, 162);
  FLabel1->SetName(QStringLiteral("Label1"));
  FLabel1->SetParent(this);
  FLabel1->SetAutoSize(false);
  FLabel1->SetBounds(0, 4, 242, 16);
  FLabel1->SetAlignment(taCenter);
  QFont F = FLabel1->Font();
  F.setBold(true);
  FLabel1->SetFont(F);
  FLabel1->SetCaption(QStringLiteral("Sıralanacak Alanlar"));
  static const int Tops[5] = {30, 54, 79, 104, 129};
  for (int I = 0; I < 5; ++I) {
    auto *C = new TDkLangComboBox(this);
    // Names count from 1 while the arrays count from 0. FFormSiralamaSQLAktar finds the controls
    // by these names, so the panel must stay their owner.
    C->SetName(QStringLiteral("ComboSIRA") + QString::number(I + 1));
    C->SetParent(this);
    C->SetStyle(csDropDownList);
    C->SetBounds(3, Tops[I], 170, 21);
    C->installEventFilter(this);
    FCombos[I] = C;
    auto *K = new TCheckBox(this);
    K->SetName(QStringLiteral("CheckTERS") + QString::number(I + 1));
    K->SetParent(this);
    K->SetCaption(QStringLiteral("Ters"));
    K->SetBounds(178, Tops[I] + 2, 60, 17);
    K->installEventFilter(this);
    FChecks[I] = K;
  }
}

// Both Enter keys arrive as character 13. Keys without exactly one character of text, such as the
// arrows, bypass the handler.
bool TFR_FiltreSiralama::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AEvent->type() != QEvent::KeyPress || !FKeyPress)
    return TPanel::eventFilter(AObject, AEvent);
  auto *E = static_cast<QKeyEvent *>(AEvent);
  QChar Key;
  if (E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter)
    Key = QChar(13);
  else if (E->text().size() == 1)
    Key = E->text().at(0);
  else
    return TPanel::eventFilter(AObject, AEvent);
  FKeyPress(ControlOf(AObject), Key);
  // A handler that cleared the key takes it.
  return Key.isNull();
}
