#include "dklib/controls/AboutU.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The maker's logo: a blue rounded square with the initial and the name under it.
QPixmap Logo() {
  QPixmap P(72, 72);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  QLinearGradient Fill(0, 0, 0, 56);
  Fill.setColorAt(0, QColor(0x3A, 0x8E, 0xDB));
  Fill.setColorAt(1, QColor(0x1B, 0x4F, 0x8C));
  QPainterPath Box;
  Box.addRoundedRect(QRectF(10, 2, 52, 52), 10, 10);
  G.fillPath(Box, Fill);
  QFont F = G.font();
  F.setBold(true);
  F.setPixelSize(34);
  G.setFont(F);
  G.setPen(Qt::white);
  G.drawText(QRectF(10, 2, 52, 52), Qt::AlignCenter, QStringLiteral("D"));
  F.setPixelSize(11);
  G.setFont(F);
  G.setPen(QColor(0x1B, 0x4F, 0x8C));
  G.drawText(QRectF(0, 56, 72, 16), Qt::AlignCenter, QStringLiteral("DOLMATEK"));
  return P;
}

TLabel *Etiket(TAboutF *AForm, const char *AName, const QString &ACaption, int ALeft, int ATop, int APixels = 11,
               bool ABold = false) {
  auto *L = new TLabel(AForm);
  L->SetName(QString::fromLatin1(AName));
  L->SetParent(AForm);
  QFont F = L->font();
  F.setPixelSize(APixels);
  F.setBold(ABold);
  L->setFont(F);
  L->SetCaption(ACaption);
  L->SetLeft(ALeft);
  L->SetTop(ATop);
  return L;
}

} // namespace

TAboutF::TAboutF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("AboutF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(400);
  SetClientHeight(250);

  ImageLogo = new TImage(this);
  ImageLogo->SetName(QStringLiteral("ImageLogo"));
  ImageLogo->SetParent(this);
  ImageLogo->SetPicture(Logo());
  ImageLogo->SetBounds(12, 12, 72, 72);

  LabelProgram = Etiket(this, "LabelProgram", QString(), 100, 16, 18, true);
  LabelVersion = Etiket(this, "LabelVersion", QString(), 100, 44, 12);

  // The maker's contact block.
  LabelFirma = Etiket(this, "LabelFirma", QStringLiteral("Dolmatek Yazılım"), 100, 68, 11, true);
  LabelWeb = Etiket(this, "LabelWeb", QStringLiteral("www.dolmatek.example"), 100, 84);
  LabelEPosta = Etiket(this, "LabelEPosta", QStringLiteral("destek@dolmatek.example"), 100, 100);

  PanelUyari = new TPanel(this);
  PanelUyari->SetName(QStringLiteral("PanelUyari"));
  PanelUyari->SetParent(this);
  PanelUyari->SetBevelOuter(bvLowered);
  PanelUyari->SetBounds(12, 126, 376, 48);
  PanelUyari->SetCaption(QStringLiteral("Bu program telif hakları ile korunmaktadır."));

  // The credits: the memo holds the lines, the panel shows them (both hidden for now).
  MemoEkip = new TMemo(this);
  MemoEkip->SetName(QStringLiteral("MemoEkip"));
  MemoEkip->SetParent(this);
  MemoEkip->SetBounds(12, 126, 376, 48);
  MemoEkip->SetVisible(false);
  PanelEkip = new TPanel(this);
  PanelEkip->SetName(QStringLiteral("PanelEkip"));
  PanelEkip->SetParent(this);
  PanelEkip->SetBevelOuter(bvNone);
  PanelEkip->SetBounds(12, 12, 376, 110);
  PanelEkip->SetVisible(false);

  LabelEkip = Etiket(this, "LabelEkip", QStringLiteral("Yazılım Ekibi"), 12, 196);
  QFont UF = LabelEkip->font();
  UF.setUnderline(true);
  LabelEkip->setFont(UF);
  LabelEkip->SetCaption(QString());
  LabelEkip->SetCaption(QStringLiteral("Yazılım Ekibi"));

  BtnTamam = new TButton(this);
  BtnTamam->SetName(QStringLiteral("BtnTamam"));
  BtnTamam->SetParent(this);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->SetBounds(288, 212, 100, 27);
  BtnTamam->SetModalResult(mrOk);
  BtnTamam->SetDefault(true);
  BtnTamam->SetCancel(true);
}

TAboutF::~TAboutF() = default;
