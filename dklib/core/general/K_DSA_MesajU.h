#pragma once
// The notice form the user can suppress for good: an information icon, the message, the
// "Tamam" button, the box "Bu mesajı bir daha gösterme" and an optional count-down that
// closes the form.
#include "platform/vcl/Component.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TTimer;

class TK_DSA_MesajF : public QDialog, public TComponent {
  Q_OBJECT
public:
  explicit TK_DSA_MesajF(QWidget *AParent = nullptr);
  ~TK_DSA_MesajF() override;
  QString ClassName() const override { return QStringLiteral("TK_DSA_MesajF"); }

  QLabel *Image1 = nullptr;
  QLabel *LabelMesaj = nullptr;
  QLabel *LabelSure = nullptr;
  QPushButton *ButtonTamam = nullptr;
  QCheckBox *CheckBoxGosterme = nullptr;
  // The one-second count-down timer (owned; disabled until the count-down starts).
  TTimer *Timer1 = nullptr;

  // Seconds left of the count-down, and the text that follows the number.
  int KalanSure = 0;
  QString GeriSayimMetni;
  // One count-down step: shows "<n> <text>"; below 1 the timer stops and the form closes.
  void Timer1Timer(TObject *Sender);
};
