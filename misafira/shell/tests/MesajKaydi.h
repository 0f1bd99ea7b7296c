#pragma once
// The messages of a general component collected instead of shown: the information messages
// in Mesajlar (unless KutuGoster lets their box show), the questions and confirmations in
// Sorular, answered with Cevap.
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Forms.h"

#include <QStringList>

namespace ShellTest {

struct TMesajKaydi {
  QStringList Mesajlar, Sorular;
  int Cevap = mrYes;
  // Information messages show as boxes instead of being recorded.
  bool KutuGoster = false;

  void Kaydet(TDkGenelCmp *AGenel) {
    AGenel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText,
                                   int &AResult) {
      switch (AKind) {
      case DkGenel::mhtMesajBilgi:
        if (KutuGoster)
          return;
        Mesajlar << AText;
        AAccept = true;
        break;
      case DkGenel::mhtMesajYesNo:
      case DkGenel::mhtMesajOnay:
        Sorular << AText;
        AResult = Cevap;
        AAccept = true;
        break;
      default:
        // The checks that stop an operation go on to show their message (above) and abort.
        break;
      }
    };
  }
};

} // namespace ShellTest
