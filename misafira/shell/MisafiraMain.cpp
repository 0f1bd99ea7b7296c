#include "misafira/shell/MisafiraMain.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/SplashU.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "platform/win/SingleInstance.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The end of the desktop session (SIGTERM) or Ctrl+C closes the program as "Kapat" with
// no question would: the loop ends and every form is freed. The signal handler only
// writes one byte; the loop reads it.
int SinyalBoru[2] = {-1, -1};

void SinyalGeldi(int) {
  const char C = 1;
  [[maybe_unused]] const auto N = ::write(SinyalBoru[1], &C, 1);
}

void SinyalleriBagla(TApplication &App) {
  if (::pipe2(SinyalBoru, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  auto *N = new QSocketNotifier(SinyalBoru[0], QSocketNotifier::Read, &App);
  QObject::connect(N, &QSocketNotifier::activated, &App, [] {
    char C;
    while (::read(SinyalBoru[0], &C, 1) > 0) {
    }
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->SoruSor = false;
    // An open login dialog closes first, as if nobody signed in; the program ends once
    // the dialog is gone.
    if (AnaF && AnaF->DkKPassword1 && AnaF->DkKPassword1->K_Password()) {
      AnaF->DkKPassword1->Close();
      auto *Bekle = new QTimer(Application);
      Bekle->setInterval(10);
      QObject::connect(Bekle, &QTimer::timeout, [Bekle] {
        if (AnaF && AnaF->DkKPassword1 && AnaF->DkKPassword1->K_Password())
          return;
        Bekle->deleteLater();
        if (Application)
          Application->Terminate();
      });
      Bekle->start();
      return;
    }
    if (Application)
      Application->Terminate();
  });
  struct sigaction S {};
  S.sa_handler = SinyalGeldi;
  sigemptyset(&S.sa_mask);
  S.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &S, nullptr);
  sigaction(SIGINT, &S, nullptr);
}

// MISAFIRA_EKRAN_GORUNTUSU=<file>: the main window is saved there as a PNG once the
// start-up step has run (the set-up check of ./run.sh looks at it).
void EkranGoruntusuAyarla() {
  const QString Dosya = qEnvironmentVariable("MISAFIRA_EKRAN_GORUNTUSU");
  if (Dosya.isEmpty())
    return;
  QTimer::singleShot(1500, Application, [Dosya] {
    if (AnaF)
      AnaF->grab().save(Dosya, "PNG");
  });
}

// MISAFIRA_GIRISTE_CIK=1: the program ends as soon as the login dialog is on the screen
// (the start-up benchmark measures the way there).
class TGiristeCik : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *Obj, QEvent *E) override {
    if (E->type() == QEvent::Show)
      if (auto *F = dynamic_cast<TForm *>(Obj); F && F->ClassName() == QLatin1String("TALK_PasswordF"))
        QTimer::singleShot(0, [] {
          std::fflush(nullptr);
          ::_exit(0);
        });
    return false;
  }
};

void GiristeCikAyarla() {
  if (qEnvironmentVariable("MISAFIRA_GIRISTE_CIK") == QLatin1String("1"))
    qApp->installEventFilter(new TGiristeCik(qApp));
}

} // namespace

int MisafiraMain(int argc, char **argv) {
  // 1. Another instance of the program on this workstation holds the lock.
  const TNamedLock Kilit(QStringLiteral("Dolmatek Misafira"));
  IkinciKopya = !Kilit.Acquired();
  // 2.
  TApplication App(argc, argv);
  App.SetTitle(ProgramBaslik());
  SinyalleriBagla(App);
  GiristeCikAyarla();
  // 3. The splash, unless "-sp".
  const QStringList Arg = QCoreApplication::arguments();
  SplashF = CreateForm<TSplashF>(&App);
  if (!(Arg.size() > 1 && Arg.at(1).toLower() == QStringLiteral("-sp"))) {
    SplashF->Show();
    SplashF->repaint();
    QCoreApplication::processEvents();
  }
  // 4. The data module, then the main form.
  D_Genel = new TD_Genel(&App);
  CreateForm<TAnaF>(&App);
  App.SetMainForm(AnaF);
  // 5.
  SplashF->Close();
  delete SplashF;
  // 6.
  if (AnaF && !App.Terminated()) {
    AnaF->SetWindowState(wsMaximized);
    AnaF->Show();
    EkranGoruntusuAyarla();
  }
  const int Sonuc = App.Run();
  // The main form and the data module go before the application.
  delete AnaF;
  delete D_Genel;
  D_Genel = nullptr;
  return Sonuc;
}
