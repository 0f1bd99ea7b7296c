#pragma once
// The main form as the program makes it: the data module first (nothing connected), then
// TAnaF through CreateForm (its FormCreate makes the general component), the application's
// main form. The registry file lies in the test's program folder. Every message of the
// general component is recorded; questions get Cevap. Every login dialog is counted and,
// unless the test says otherwise (Giris), closed without a sign-in.
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/controls/dbadmin/DkDBAdminFormsU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/K_SifreDegU.h"
#include "misafira/shell/tests/GirisSurucusu.h"
#include "platform/vcl/Application.h"
#include "platform/win/Registry.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

namespace ShellTest {

class TAnaFormTesti : public testing::Test {
protected:
  void SetUp() override {
    SetRegistryFileName(Testing::Home() + QStringLiteral("Registry.ini"));
    D_Genel = new TD_Genel(nullptr);
    CreateForm<TAnaF>(Application);
    Application->SetMainForm(AnaF);
    gDkZenvaraGenel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &AText,
                                            int &AResult) {
      Mesajlar << AText;
      if (AKind == DkGenel::mhtMesajYesNo || AKind == DkGenel::mhtMesajOnay)
        AResult = Cevap;
      AAccept = true;
    };
    // The administrator signs in with the installation's default password in most tests:
    // the password change it offers is declined, unless a test takes it itself.
    QObject::connect(&FSifreDegKapatici, &QTimer::timeout, [this] {
      if (!VarsayilanSifreFormunuKapat)
        return;
      if (auto *F = dynamic_cast<TK_SifreDegF *>(QApplication::activeModalWidget()); F && F->isVisible())
        F->SetModalResult(mrCancel);
    });
    FSifreDegKapatici.start(5);
  }

  void TearDown() override {
    Application->SetMainForm(nullptr);
    delete AnaF;
    delete D_Genel;
    D_Genel = nullptr;
    Testing::Settle();
    SetRegistryFileName(QString());
    IkinciKopya = false;
    ProgramYukleniyor = true;
  }

  // Shows the main form and waits for its start-up step (the sign-in it asks for).
  void Goster() {
    AnaF->Show();
    ASSERT_TRUE(Testing::WaitFor([this] { return Giris.Sayisi > 0 && !TGirisSurucusu::Acik(); }));
    Testing::Settle();
  }

  TGirisSurucusu Giris;
  bool VarsayilanSifreFormunuKapat = true;
  QTimer FSifreDegKapatici;
  // The automatic backup that a sign-in runs closes its form a moment after its run, not
  // after the user's two seconds: the tests wait for the sign-in to end.
  DkDBAdminForms::TGeciciDeger<int> KisaKapanis{DkDBAdminForms::KapanisSuresi, 100};

  QStringList Mesajlar;
  int Cevap = 6;
};

} // namespace ShellTest
