#include "dklib/dkmailer/DkTarayiciModulIntf.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ModulYukleyici.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QThread>

// Qt's graphics context shared by all (Qt Gui's own, as Qt's modules set it).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

TModul<IDkTarayiciModul> &Durum() {
  static TModul<IDkTarayiciModul> M;
  return M;
}

QOpenGLContext *gPaylasilanBaglam = nullptr;

void PaylasilanBaglamiBirak() {
  if (QOpenGLContext::globalShareContext() == gPaylasilanBaglam)
    qt_gl_set_global_share_context(nullptr);
  delete gPaylasilanBaglam;
  gPaylasilanBaglam = nullptr;
}

// The engine composes its pages in graphics contexts shared with Qt's context shared by
// all, and its library expects that context when it is loaded. An application made with
// the attribute that asks for it (or by a program that links the engine) has it from its
// start, and with it the graphics driver. The program loads the engine only with its first
// browser, and no window of it has a graphics context before: the context is made now, on
// the window thread, as the application would have made it (the driver loads here, not at
// the program's start), and goes with the application.
void PaylasilanBaglamiHazirla() {
  auto *App = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
  if (!App || App->thread() != QThread::currentThread() || QOpenGLContext::globalShareContext())
    return;
  gPaylasilanBaglam = new QOpenGLContext;
  gPaylasilanBaglam->setFormat(QSurfaceFormat::defaultFormat());
  gPaylasilanBaglam->create();
  qt_gl_set_global_share_context(gPaylasilanBaglam);
  qAddPostRoutine(PaylasilanBaglamiBirak);
}

} // namespace

QString &DkTarayiciModulDosyasi() {
  static QString Ad = QStringLiteral("DkTarayiciModul.so");
  return Ad;
}

IDkTarayiciModul *DkTarayiciModul() {
#ifdef DK_TARAYICI_MODUL_DIR
  const QString YapiKlasoru = QStringLiteral(DK_TARAYICI_MODUL_DIR);
#else
  const QString YapiKlasoru;
#endif
  if (!Durum().Yuklu())
    PaylasilanBaglamiHazirla();
  return Durum().Al(DkTarayiciModulDosyasi(), YapiKlasoru, IDkTarayiciModul_iid);
}

QString DkTarayiciModulHatasi() {
  DkTarayiciModul();
  return Durum().Hata();
}

IDkTarayiciModul &DkTarayiciModulGerekli() {
  if (IDkTarayiciModul *M = DkTarayiciModul())
    return *M;
  throw Exception(QStringLiteral("Tarayıcı modülü yüklenemedi: %1").arg(Durum().Hata()));
}
