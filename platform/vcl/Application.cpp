#include "platform/vcl/Application.h"

#include "platform/vcl/Screen.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

TApplication *Application = nullptr;

namespace {
TApplicationMessageBoxProc GMessageBoxProc = nullptr;

// Hands a message or an exception to the application-events components, newest first;
// one that an earlier handler removed is skipped, and CancelDispatch stops the rest.
template <class TCall>
void DispatchToEvents(const QList<TApplicationEvents *> &AEvents, bool &ACancel, TCall ACall) {
  ACancel = false;
  const QList<TApplicationEvents *> Events = AEvents;
  for (qsizetype I = Events.size() - 1; I >= 0 && !ACancel; --I)
    if (AEvents.contains(Events.at(I)))
      ACall(*Events.at(I));
  ACancel = false;
}

// The stand-in for an exception that is not of the family: it carries the message, but
// no stack, since one taken here would show the handler instead of the raise.
Exception Unraised(const QString &AMessage) {
  Exception E(AMessage);
  E.ClearStack();
  return E;
}
} // namespace

void SetApplicationMessageBox(TApplicationMessageBoxProc AProc) { GMessageBoxProc = AProc; }
TApplicationMessageBoxProc ApplicationMessageBox() { return GMessageBoxProc; }

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv), TComponent(nullptr) {
  if (!Application)
    Application = this;
  InitMessageQueue();
  FHandle = AllocateHWnd([this](TMessage &M) { ApplicationWndProc(M); });
  SetPostedMessageHook(&TApplication::PostedMessageHook);
  FScreen = std::make_unique<TScreen>();
}

TApplication::~TApplication() {
  // Owned forms and components go while the Qt application still exists.
  Destroying();
  while (ComponentCount() > 0)
    delete Components(ComponentCount() - 1);
  FScreen.reset();
  if (Application == this) {
    SetPostedMessageHook(nullptr);
    Application = nullptr;
  }
  DeallocateHWnd(FHandle);
}

void TApplication::ApplicationWndProc(TMessage &AMessage) { AMessage.Result = 0; }

bool TApplication::notify(QObject *AReceiver, QEvent *AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (...) {
    TObject *Sender = ComponentOf(AReceiver);
    HandleException(Sender ? Sender : this);
  }
  return false;
}

void TApplication::HandleException(TObject *ASender) {
  std::exception_ptr P = std::current_exception();
  if (!P)
    return;
  try {
    try {
      std::rethrow_exception(P);
    } catch (const EAbort &) {
      // The silent exception: nothing to show.
    } catch (const Exception &E) {
      DoException(ASender, E);
    } catch (const std::exception &E) {
      DoException(ASender, Unraised(QString::fromUtf8(E.what())));
    } catch (...) {
      DoException(ASender, Unraised(QStringLiteral("Unknown exception")));
    }
  } catch (...) {
    // A handler that fails itself must not take the event loop down.
    std::fputs("Exception in the exception handler\n", stderr);
  }
}

void TApplication::DoException(TObject *ASender, const Exception &E) {
  if (dynamic_cast<const EAbort *>(&E))
    return;
  bool Handled = false;
  if (OnException) {
    Handled = true;
    TExceptionEvent H = OnException;
    H(ASender, E);
  }
  DispatchToEvents(FEvents, FCancelDispatch, [&](TApplicationEvents &A) {
    if (!A.OnException)
      return;
    Handled = true;
    TExceptionEvent H = A.OnException;
    H(ASender, E);
  });
  if (!Handled)
    ShowException(E);
}

void TApplication::ShowException(const Exception &E) {
  const QByteArray Text = (E.ClassName() + QStringLiteral(": ") + E.Message).toLocal8Bit();
  std::fprintf(stderr, "%s\n", Text.constData());
}

int TApplication::MessageBox(const QString &AText, const QString &ACaption, int AFlags) {
  if (GMessageBoxProc)
    return GMessageBoxProc(AText, ACaption, AFlags);
  const QByteArray Text = (ACaption + QStringLiteral(": ") + AText).toLocal8Bit();
  std::fprintf(stderr, "%s\n", Text.constData());
  return 0;
}

bool TApplication::PostedMessageHook(TMessage &AMessage) {
  return Application ? Application->DoMessage(AMessage) : false;
}

bool TApplication::DoMessage(TMessage &AMessage) {
  bool Handled = false;
  if (OnMessage) {
    TMessageEvent H = OnMessage;
    H(AMessage, Handled);
    if (Handled)
      return true;
  }
  DispatchToEvents(FEvents, FCancelDispatch, [&](TApplicationEvents &A) {
    if (!A.OnMessage)
      return;
    TMessageEvent H = A.OnMessage;
    H(AMessage, Handled);
  });
  return Handled;
}

void TApplication::SetTitle(const QString &AValue) {
  FTitle = AValue;
  setApplicationDisplayName(AValue);
}

QString TApplication::ExeName() const { return QCoreApplication::applicationFilePath(); }

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Terminate() {
  FTerminated = true;
  QCoreApplication::quit();
}

int TApplication::Run() {
  if (FTerminated)
    return 0;
  return exec();
}

void HandleGuardedException(TObject *ASender) {
  if (Application) {
    Application->HandleException(ASender ? ASender : Application);
    return;
  }
  // No application object: the exception can only be written out.
  try {
    throw;
  } catch (const EAbort &) {
  } catch (const std::exception &E) {
    std::fprintf(stderr, "%s\n", E.what());
  } catch (...) {
    std::fputs("Unknown exception\n", stderr);
  }
}

// ---------------------------------------------------------------------------------------

TApplicationEvents::TApplicationEvents(TComponent *AOwner) : TComponent(AOwner) {
  if (Application)
    Application->FEvents.append(this);
}

TApplicationEvents::~TApplicationEvents() {
  if (Application)
    Application->FEvents.removeAll(this);
}

void TApplicationEvents::CancelDispatch() {
  if (Application)
    Application->FCancelDispatch = true;
}
