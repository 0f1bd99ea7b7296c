/*
 * Shows one web page in a desktop window of its own. Register puts Goster behind the
 * HaberPenceresi hook; Goster builds the form, stores the link and size, and shows it. Showing
 * runs FormShow, which sizes and centres the window and starts the timer that loads the page. Link
 * and size must therefore be set before Show.
 */
#include "dklib/dkmailer/BrowserU.h"

#include "dklib/dkmailer/DkChromium2U.h"
#include "dklib/dkmailer/DkHaberU.h"

#include "platform/ui/NewControl.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QGuiApplication>
#include <QScreen>

TBrowserF::TBrowserF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("BrowserF"));
  // A window of its own on the desktop, with its taskbar button and the system menu only.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetBorderIcons(biSystemMenu);
  EmbeddedWB1 = NewControl<TDkChromium2>(this, this, "EmbeddedWB1", 0, 0, Genislik, Yukseklik);
  EmbeddedWB1->SetAlign(alClient);
  EmbeddedWB1->SetShowAlert(true);
  TimerNavigate = new TTimer(this);
  TimerNavigate->SetName(QStringLiteral("TimerNavigate"));
  TimerNavigate->SetInterval(1000);
  TimerNavigate->SetEnabled(false);
  TimerNavigate->SetOnTimer([this](TObject *) {
    // Switched off first, so the page is loaded once per showing and not every second.
    TimerNavigate->SetEnabled(false);
    EmbeddedWB1->LoadURL(Link);
  });
  BeginLoading();
  EndLoading();
  OnShow = [this](TObject *) { FormShow(); };
  // Closing frees the form, so a pointer returned by Goster is not valid after that.
  OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
}

TBrowserF::~TBrowserF() = default;

void TBrowserF::FormShow() {
  SetClientWidth(Genislik);
  SetClientHeight(Yukseklik);
  // In the middle of the screen's work area.
  if (QScreen *S = QGuiApplication::primaryScreen()) {
    const QRect A = S->availableGeometry();
    SetBounds(A.left() + (A.width() - Width()) / 2, A.top() + (A.height() - Height()) / 2, Width(), Height());
  }
  if (TForm *Main = ApplicationMainForm())
    SetCaption(Main->Caption());
  // In front of the program's other windows.
  raise();
  activateWindow();
  TimerNavigate->SetEnabled(true);
}

TBrowserF *TBrowserF::Goster(const QString &ALink, int AGenislik, int AYukseklik) {
  // It has no owner; the close handler is what frees it.
  auto *F = new TBrowserF(nullptr);
  F->Link = ALink;
  F->Genislik = AGenislik;
  F->Yukseklik = AYukseklik;
  F->Show();
  return F;
}

void TBrowserF::Register() {
  HaberPenceresi() = [](const QString &ALink, int AGenislik, int AYukseklik) { Goster(ALink, AGenislik, AYukseklik); };
}
