// Tanitor: the identity notification program. The command line chooses the road; the
// company roads first check the program file's version; one instance runs per user and
// display; then the data module and the main form, and the message loop.
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "tanitor/AnaFormU.h"
#include "tanitor/D_GenelU.h"
#include "tanitor/ProgramSimgesiU.h"
#include "tanitor/TanitorGenelU.h"
#include "tanitor/TekKopyaU.h"

#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>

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

// Test hooks of the process tests. TANITOR_TEST_KAYIT=<file>: each message box that
// opens is written there ("Kutu: <caption>: <text>") and closed at once, the main form's
// showing as "Pencere: <caption>". TANITOR_TEST_KUCULT=1: the main form is shown
// minimised.
QString TestKayitDosyasi() { return qEnvironmentVariable("TANITOR_TEST_KAYIT"); }

void TestKaydet(const QString &ASatir) {
  const QString Dosya = TestKayitDosyasi();
  if (Dosya.isEmpty())
    return;
  QFile F(Dosya);
  if (F.open(QIODevice::Append | QIODevice::Text))
    F.write((ASatir + QLatin1Char('\n')).toUtf8());
}

class TTestKutuGozcusu : public QObject {
public:
  using QObject::QObject;
  // It sees every object, also the browser engine's, which carry no type information:
  // only the widgets among them (ObjectAsWidget) are looked at.
  bool eventFilter(QObject *AObj, QEvent *AEvent) override {
    if (AEvent->type() != QEvent::Show)
      return false;
    QWidget *W = ObjectAsWidget(AObj);
    if (!W || !W->isWindow())
      return false;
    auto *F = dynamic_cast<TForm *>(W);
    const bool Kutu = (F && F->ClassName() == QLatin1String("TMessageForm")) ||
                      qstrcmp(W->metaObject()->className(), "TMessageForm") == 0;
    if (!Kutu)
      return false;
    QStringList Metin;
    for (const QLabel *L : W->findChildren<QLabel *>())
      if (!L->text().isEmpty())
        Metin << L->text();
    TestKaydet(QStringLiteral("Kutu: ") + W->windowTitle() + QStringLiteral(": ") + Metin.join(QLatin1Char(' ')));
    QPointer<QWidget> Kapat(W);
    QTimer::singleShot(0, W, [Kapat] {
      if (auto *D = qobject_cast<QDialog *>(Kapat.data()))
        D->accept();
      else if (auto *Form = dynamic_cast<TForm *>(Kapat.data()))
        Form->SetModalResult(mrOk);
    });
    return false;
  }
};

void TestKutusuKur() {
  if (!TestKayitDosyasi().isEmpty())
    qApp->installEventFilter(new TTestKutuGozcusu(qApp));
}

} // namespace

int main(int argc, char **argv) {
  TApplication App(argc, argv);
  App.LoadQtTranslations();
  // Every window of the program carries its icon.
  App.setWindowIcon(Tanitor::ProgramSimgesi());
  // The end of the session (SIGTERM) or Ctrl+C ends the program at any moment, with the
  // login dialog or another form open: every loop ends, then the forms and the data
  // module go below.
  App.EndOnSignals();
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

  // The running instance answers as soon as its loop runs: a second start during the
  // creation of the forms waits for it.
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

  // 3. The data module, the main form and the message loop.
  App.SetTitle(Tanitor::UygulamaBasligi);
  D_Genel = new TD_Genel(&App);
  CreateForm<TAnaF>(&App);
  App.SetMainForm(AnaF);
  if (AnaF && !App.Terminated()) {
    if (qEnvironmentVariable("TANITOR_TEST_KUCULT") == QLatin1String("1"))
      AnaF->SetWindowState(wsMinimized);
    AnaF->Show();
    TestKaydet(QStringLiteral("Pencere: ") + AnaF->Caption());
  }
  const int Sonuc = App.Run();
  LimitClosingRoad(std::chrono::seconds(10));
  delete AnaF;
  delete D_Genel;
  return Sonuc;
}
