// The form's side of the embedded browser: status texts, the context menu with the
// developer tools, F12 on the police road, the developer-tools pane and the browser's
// close report; the police road's own handlers are set up with them.
#include "tanitor/AnaFormU.h"

#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/vcl/Messages.h"

#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// The diagnostic line of an error in a step carried over from the browser.
constexpr int CLogTarayiciHatasi = 1483;

// A point packed into a message word: x in the high word, y in the low word.
WPARAM NoktaPaketle(int AX, int AY) {
  return static_cast<WPARAM>((static_cast<quint32>(AX & 0xFFFF) << 16) | static_cast<quint32>(AY & 0xFFFF));
}

} // namespace

void TAnaF::SonrakiTurda(const QPointer<QObject> &AForm, std::function<void(TAnaF *)> AIs) {
  if (!AForm)
    return;
  QTimer::singleShot(0, AForm.data(), [AForm, AIs = std::move(AIs)] {
    // A form that has begun to go is no TAnaF any more.
    auto *F = qobject_cast<TAnaF *>(AForm.data());
    if (!F)
      return;
    try {
      AIs(F);
    } catch (const EAbort &) {
    } catch (const std::exception &E) {
      F->LogYaz(CLogTarayiciHatasi, ExceptionMessage(E));
    }
  });
}

void TAnaF::TarayiciHazirla() {
  TChromium *C = DkChromium1->Chromium();
  // The browser's reports are carried to the form's own turn before they touch a control.
  const QPointer<QObject> Self(this);
  auto Sonra = [Self](std::function<void(TAnaF *)> AIs) { SonrakiTurda(Self, std::move(AIs)); };
  C->OnStatusMessage = [Sonra](TObject *, const QString &AValue) {
    Sonra([AValue](TAnaF *F) {
      if (F->PolisYolu() && !F->FClosing)
        F->DurumYaz(AValue);
    });
  };
  C->OnLoadingStateChange = [Sonra](TObject *, bool AIsLoading, bool, bool) {
    Sonra([AIsLoading](TAnaF *F) {
      if (F->PolisYolu() && !F->FClosing)
        F->DurumYaz(AIsLoading ? QStringLiteral("Yükleniyor...") : QStringLiteral("Bitti"));
    });
  };
  // F12 belongs to the form on the police road: the page never gets it.
  C->OnPreKeyEvent = [this](TObject *, const TChromiumKeyEvent &AEvent, bool &AHandled) {
    if (AEvent.WindowsKeyCode != VK_F12 || !PolisYolu())
      return;
    AHandled = true;
    if (AEvent.Kind == DkChromium2::ketKeyUp)
      PostMessage(Handle(), GelistiriciAcik() ? WM_GELISTIRICIKAPAT : WM_GELISTIRICIAC, 0, 0);
  };
  C->OnBeforeClose = [Sonra](TObject *) {
    Sonra([](TAnaF *F) {
      F->FCanClose = true;
      PostMessage(F->Handle(), WM_CLOSE, 0, 0);
    });
  };
  // The context menu holds only the developer tools' item.
  DkChromium1->ChromiumPopup()->OnBeforePopup = [this](TObject *Sender) {
    auto *P = static_cast<TChromiumPopup *>(Sender);
    if (!P->FModel)
      return;
    P->FModel->Clear();
    if (GelistiriciAcik())
      P->AddItem(CMD_GELISTIRICI_KAPAT, QStringLiteral("Geliştirici araçlarını kapat"));
    else
      P->AddItem(CMD_GELISTIRICI_AC, QStringLiteral("Geliştirici araçlarını aç"));
    const QWebEngineView *V = DkChromium1->View();
    FMenuNoktasi = V ? V->mapFromGlobal(QCursor::pos()) : QPoint();
  };
  DkChromium1->ChromiumPopup()->OnCommand = [this](TObject *, int ACommandId) {
    if (ACommandId == CMD_GELISTIRICI_AC)
      PostMessage(Handle(), WM_GELISTIRICIAC, NoktaPaketle(FMenuNoktasi.x(), FMenuNoktasi.y()), 0);
    else if (ACommandId == CMD_GELISTIRICI_KAPAT)
      PostMessage(Handle(), WM_GELISTIRICIKAPAT, 0, 0);
  };
  // F12 on the form itself.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject *, WORD &Key, TShiftState) {
    if (Key == VK_F12 && PolisYolu())
      Key = 0;
  };
  OnKeyUp = [this](TObject *, WORD &Key, TShiftState) {
    if (Key != VK_F12 || !PolisYolu())
      return;
    Key = 0;
    PostMessage(Handle(), GelistiriciAcik() ? WM_GELISTIRICIKAPAT : WM_GELISTIRICIAC, 0, 0);
  };
  // The police road's loads, console reports and dialogs.
  PolisTarayiciHazirla();
}

bool TAnaF::GelistiriciAcik() const { return DevTools->Visible(); }

void TAnaF::GelistiriciAc(int, int) {
  Splitter1->SetVisible(true);
  DevTools->SetWidth(width() / 4);
  DevTools->SetVisible(true);
  DkChromium1->Chromium()->ShowDevTools(DevTools);
  if (QWebEngineView *V = DkChromium1->Chromium()->DevToolsView()) {
    // The tools fill the pane as it is resized.
    if (!DevTools->layout()) {
      auto *L = new QVBoxLayout(DevTools);
      L->setContentsMargins(0, 0, 0, 0);
    }
    if (DevTools->layout()->indexOf(V) < 0)
      DevTools->layout()->addWidget(V);
  }
}

void TAnaF::GelistiriciKapat() {
  DkChromium1->Chromium()->CloseDevTools();
  Splitter1->SetVisible(false);
  DevTools->SetVisible(false);
  DevTools->SetWidth(0);
  if (DkChromium1->View())
    DkChromium1->View()->setFocus();
}

void TAnaF::WmGelistiriciAc(TMessage &Message) {
  const auto W = static_cast<quint32>(Message.WParam);
  GelistiriciAc(static_cast<int>(W >> 16), static_cast<int>(W & 0xFFFF));
}

void TAnaF::WmGelistiriciKapat(TMessage &) { GelistiriciKapat(); }
