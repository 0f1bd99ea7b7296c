/*
 * Keeps one frameless blinking warning window for the whole program: Goster makes and shows it, a
 * timer toggles its text, and Kaldir frees it.
 */
#include "dklib/ZenvaraSirketGenel/K_ZSGWarningLastYearsU.h"

#include "platform/ui/StdCtrls.h"

#include <QPointer>
#include <QTimer>

namespace {
// Turns null by itself when the window is deleted, which lets Instance return null, Goster build a
// new window and a second Kaldir do nothing.
QPointer<TK_ZSGWarningLastYearsF> gZsgUyariPenceresi;
}

TK_ZSGWarningLastYearsF::TK_ZSGWarningLastYearsF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_ZSGWarningLastYearsF"));
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  SetWidth(120);
  SetHeight(120);
  Label1 = new TLabel(this);
  Label1->SetName(QStringLiteral("Label1"));
  Label1->SetParent(this);
  Label1->SetAlign(alClient);
  Label1->SetWordWrap(true);
  Label1->SetAlignment(taCenter);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  Label1->SetCaption(QStringLiteral("Son çalışma yılında değilsiniz!!!"));
  Timer1 = new QTimer(this);
  Timer1->setInterval(1500);
  connect(Timer1, &QTimer::timeout, this, [this] { Label1->setVisible(!Label1->isVisible()); });
  Timer1->start();
}

TK_ZSGWarningLastYearsF::~TK_ZSGWarningLastYearsF() = default;

TK_ZSGWarningLastYearsF *TK_ZSGWarningLastYearsF::Instance() { return gZsgUyariPenceresi.data(); }

void TK_ZSGWarningLastYearsF::Goster() {
  if (!gZsgUyariPenceresi) {
    gZsgUyariPenceresi = new TK_ZSGWarningLastYearsF();
    if (TForm *Ana = ApplicationMainForm()) {
      const QRect G = Ana->frameGeometry();
      // Placed once, at creation, measured from the main form's frame: a 1000 by 800 frame at 0,0
      // puts the 120 by 120 window at 840,655.
      gZsgUyariPenceresi->move(G.left() + G.width() - gZsgUyariPenceresi->width() - 40,
                               G.top() + G.height() - gZsgUyariPenceresi->height() - 25);
    }
  }
  gZsgUyariPenceresi->show();
}

void TK_ZSGWarningLastYearsF::Kaldir() { delete gZsgUyariPenceresi.data(); }
