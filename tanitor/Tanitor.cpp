// Tanitor: the identity notification program. The command line chooses the road; the
// company roads first check the program file's version; one instance runs per user and
// display; then the data module and the main form, and the message loop.
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "tanitor/AnaFormU.h"
#include "tanitor/D_GenelU.h"
#include "tanitor/TanitorGenelU.h"
#include "tanitor/TekKopyaU.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

QString DurumAdi(TWindowState AState) {
  switch (AState) {
  case wsMinimized:
    return QStringLiteral("wsMinimized");
  case wsMaximized:
    return QStringLiteral("wsMaximized");
  default:
    return QStringLiteral("wsNormal");
  }
}

// Test hooks of the process tests. TANITOR_TEST_KAYIT=<file>: each message box is
// written there ("Kutu: <caption>: <text>") and answered OK, the main form's showing as
// "Pencere: <caption>". TANITOR_TEST_KUCULT=1: the main form is shown minimised.
QString TestKayitDosyasi() { return qEnvironmentVariable("TANITOR_TEST_KAYIT"); }

void TestKaydet(const QString &ASatir) {
  const QString Dosya = TestKayitDosyasi();
  if (Dosya.isEmpty())
    return;
  QFile F(Dosya);
  if (F.open(QIODevice::Append | QIODevice::Text))
    F.write((ASatir + QLatin1Char('\n')).toUtf8());
}

void TestKutusuKur() {
  if (TestKayitDosyasi().isEmpty())
    return;
  SetApplicationMessageBox([](const QString &AText, const QString &ACaption, int) {
    TestKaydet(QStringLiteral("Kutu: ") + ACaption + QStringLiteral(": ") + AText);
    return IDOK;
  });
}

} // namespace

int main(int argc, char **argv) {
  TApplication App(argc, argv);
  TestKutusuKur();
  // The core's end of the program ends the process at once.
  DkGenelMesajHooks().ApplicationTerminate = [] {
    std::fflush(nullptr);
    ::_exit(0);
  };
  const QStringList Args = QCoreApplication::arguments().mid(1);
  Tanitor::KomutSatiriniOku(Args);

  // 1. The company roads start only from the program file they were built with.
  if (!Args.isEmpty() && !gMisafiraModu && !Tanitor::ExeSurumKontrol(Tanitor::SurumMetni)) {
    App.MessageBox(QStringLiteral("Exe versiyonunu kontrol et"), QStringLiteral("Bilgi"), MB_OK | MB_ICONINFORMATION);
    return 0;
  }

  // 2. A running instance is brought to the front instead.
  Tanitor::TTekKopya TekKopya;
  if (!TekKopya.Ilk()) {
    Tanitor::TTekKopya::IstekGonder(QStringLiteral("GOSTER"));
    return 0;
  }
  if (Args.isEmpty())
    return 0;

  // 3. The data module, the main form and the message loop.
  App.SetTitle(Tanitor::UygulamaBasligi);
  D_Genel = new TD_Genel(&App);
  CreateForm<TAnaF>(&App);
  App.SetMainForm(AnaF);
  TekKopya.Dinle([](bool AGoster) {
    if (!AnaF)
      return QString();
    if (AGoster) {
      if (AnaF->isMinimized())
        AnaF->setWindowState(AnaF->windowState() & ~Qt::WindowMinimized);
      AnaF->raise();
      AnaF->activateWindow();
    }
    return DurumAdi(AnaF->WindowState());
  });
  if (AnaF && !App.Terminated()) {
    if (qEnvironmentVariable("TANITOR_TEST_KUCULT") == QLatin1String("1"))
      AnaF->SetWindowState(wsMinimized);
    AnaF->Show();
    TestKaydet(QStringLiteral("Pencere: ") + AnaF->Caption());
  }
  const int Sonuc = App.Run();
  delete AnaF;
  delete D_Genel;
  return Sonuc;
}
