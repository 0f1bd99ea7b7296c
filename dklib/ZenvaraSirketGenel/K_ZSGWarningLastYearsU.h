#pragma once
// TK_ZSGWarningLastYearsF: the small blinking window at the main form's lower right
// corner that stays while a working year other than the company's last one is active.
#include "platform/ui/Forms.h"

class QTimer;
class TLabel;

class TK_ZSGWarningLastYearsF : public TForm {
  Q_OBJECT
public:
  explicit TK_ZSGWarningLastYearsF(TComponent *AOwner = nullptr);
  ~TK_ZSGWarningLastYearsF() override;

  // The one window of the program; null when none is shown.
  static TK_ZSGWarningLastYearsF *Instance();
  // Shows the window (made once) at the main form's lower right corner.
  static void Goster();
  // Frees the window when there is one.
  static void Kaldir();

  TLabel *Label1 = nullptr;
  QTimer *Timer1 = nullptr;
};
