/*
 * Builds a fixed-size notice dialog in code and runs its optional count-down. The constructor
 * creates the child widgets with the dialog as their parent and leaves the timer off, so nothing
 * counts until KalanSure and GeriSayimMetni are set and Timer1 is enabled. Each tick then lowers
 * KalanSure and redraws LabelSure. The button and an expired count-down both close the dialog with
 * Accepted, so the result code does not tell them apart.
 */
#include "dklib/core/general/K_DSA_MesajU.h"

#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

TK_DSA_MesajF::TK_DSA_MesajF(QWidget *AParent) : QDialog(AParent), TComponent(nullptr) {
  setObjectName(QStringLiteral("K_DSA_MesajF"));
  SetName(QStringLiteral("K_DSA_MesajF"));
  setFixedSize(344, 167);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Image1->setGeometry(12, 12, 32, 32);

  LabelMesaj = new QLabel(this);
  LabelMesaj->setObjectName(QStringLiteral("LabelMesaj"));
  QFont Bold = LabelMesaj->font();
  Bold.setBold(true);
  LabelMesaj->setFont(Bold);
  LabelMesaj->setWordWrap(true);
  LabelMesaj->setTextFormat(Qt::PlainText);
  LabelMesaj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelMesaj->setGeometry(56, 12, 276, 80);

  ButtonTamam = new QPushButton(QStringLiteral("Tamam"), this);
  ButtonTamam->setObjectName(QStringLiteral("ButtonTamam"));
  ButtonTamam->setGeometry(132, 100, 80, 25);
  ButtonTamam->setDefault(true);
  connect(ButtonTamam, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

  CheckBoxGosterme = new QCheckBox(QStringLiteral("Bu mesajı bir daha gösterme"), this);
  CheckBoxGosterme->setObjectName(QStringLiteral("CheckBoxGosterme"));
  CheckBoxGosterme->setGeometry(12, 130, 320, 18);

  LabelSure = new QLabel(this);
  LabelSure->setObjectName(QStringLiteral("LabelSure"));
  LabelSure->setAlignment(Qt::AlignCenter);
  LabelSure->setGeometry(0, 167 - 16, 344, 16);

  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  // KalanSure needs its start value before this is switched on: from 0, the first tick would show
  // -1 and close the dialog.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(1000);
  Timer1->SetOnTimer([this](TObject *Sender) { Timer1Timer(Sender); });
}

TK_DSA_MesajF::~TK_DSA_MesajF() = default;

void TK_DSA_MesajF::Timer1Timer(TObject *) {
  // Lowered before it is drawn: a start value of 3 shows 2, 1, 0 and closes on the third tick.
  --KalanSure;
  LabelSure->setText(QStringLiteral("%1 ").arg(KalanSure) + GeriSayimMetni);
  if (KalanSure < 1) {
    Timer1->SetEnabled(false);
    done(QDialog::Accepted);
  }
}
