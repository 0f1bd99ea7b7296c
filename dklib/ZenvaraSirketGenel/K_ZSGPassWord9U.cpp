/*
 * Adds a large title beside the login card of generation 2: DoShow fills in the program's name,
 * and resizeEvent shows and places it once the form is wider than 1024 pixels.
 */
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWord9U.h"

#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"
#include "platform/ui/StdCtrls.h"

#include <QResizeEvent>

namespace {
// The logo's width and its distance from the card.
constexpr int CZsg9LogoGenislik = 360;
constexpr int CZsg9LogoAra = 40;
} // namespace

TK_ZSGPassWord9F::TK_ZSGPassWord9F(TComponent *AOwner) : TK_ZSGPasswordBaseF(AOwner, 2) {
  ImageLogo = new TLabel(this);
  ImageLogo->SetName(QStringLiteral("ImageLogo"));
  ImageLogo->SetParent(this);
  ImageLogo->SetAutoSize(false);
  ImageLogo->SetWordWrap(true);
  ImageLogo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ImageLogo->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 44px; font-weight: bold; }"));
  ImageLogo->SetCaption(QStringLiteral("Zenvara"));
  ImageLogo->SetVisible(false);
}

void TK_ZSGPassWord9F::DoShow() {
  if (DkZSG && !DkZSG->ProgramAdi.trimmed().isEmpty())
    ImageLogo->SetCaption(DkZSG->ProgramAdi);
  TK_ZSGPasswordBaseF::DoShow();
}

void TK_ZSGPassWord9F::resizeEvent(QResizeEvent *AEvent) {
  // The base centres the card first; what follows moves it sideways and keeps that y.
  TK_ZSGPasswordBaseF::resizeEvent(AEvent);
  QWidget *Kart = findChild<QWidget *>(QStringLiteral("PanelKart"));
  if (!Kart || !ImageLogo)
    return;
  const bool Genis = width() > 1024;
  ImageLogo->SetVisible(Genis);
  if (!Genis)
    return;
  // Logo and card side by side, together in the middle.
  const int Sol = (width() - (CZsg9LogoGenislik + CZsg9LogoAra + Kart->width())) / 2;
  // With a form 1400 wide and a card of 400, Sol is (1400 - 800) / 2 = 300: the logo takes 300 to
  // 660 and the card starts at 700.
  ImageLogo->SetBounds(Sol, Kart->y(), CZsg9LogoGenislik, Kart->height());
  Kart->move(Sol + CZsg9LogoGenislik + CZsg9LogoAra, Kart->y());
}
