#pragma once
// The login dialogs the main form shows, driven as a user would: every dialog that comes
// up is counted and handed to Eylem (while that is empty it is closed from outside, as
// when nobody signs in). Girise(user, password) types both and presses "Tamam" on the
// next dialog; the dialog stays open when the sign-in is refused, so a refused attempt
// is followed by closing it (Kapat) or by another attempt.
#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace ShellTest {

class TGirisSurucusu {
public:
  TGirisSurucusu() {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      TALK_PasswordF *F = AnaF && AnaF->DkKPassword1 ? AnaF->DkKPassword1->K_Password() : nullptr;
      if (!F || !F->isVisible()) {
        if (!F)
          FSon = nullptr;
        return;
      }
      if (F == FSon)
        return;
      FSon = F;
      ++Sayisi;
      // Acting may show further windows with loops of their own: the ticks meanwhile
      // leave this dialog alone.
      if (Eylem) {
        auto E = Eylem;
        E(F);
      } else {
        AnaF->DkKPassword1->Close();
      }
    });
    FTimer.start();
  }

  // Types the user and password into the next dialog and presses "Tamam"; the dialogs
  // after it are closed again, or, with AHepsi, get the same.
  void Girise(const QString &AUser, const QString &APassword, bool AHepsi = false) {
    Eylem = [this, AUser, APassword, AHepsi](TALK_PasswordF *F) {
      if (!AHepsi)
        Eylem = nullptr;
      F->EditUser->SetText(AUser);
      F->EditPass->SetText(APassword);
      try {
        F->BtnTamamClick();
      } catch (...) {
        Application->HandleException(F);
      }
    };
  }

  // The dialog that is open now (nullptr when none).
  static TALK_PasswordF *Acik() { return AnaF ? AnaF->DkKPassword1->K_Password() : nullptr; }
  // Closes the open dialog as if nobody signed in.
  static void Kapat() {
    if (AnaF && AnaF->DkKPassword1->K_Password())
      AnaF->DkKPassword1->Close();
  }

  std::function<void(TALK_PasswordF *)> Eylem;
  int Sayisi = 0;

private:
  QTimer FTimer;
  QPointer<TALK_PasswordF> FSon;
};

} // namespace ShellTest
