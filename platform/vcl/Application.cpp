#include "platform/vcl/Application.h"

#include "platform/vcl/Screen.h"
#include "platform/rtl/ProgramEnd.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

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
  StopSignalRoad();
  // A signal that came when the loop had ended already: what its interrupts left running
  // stops here (once more is harmless when the loop's end did it).
  if (ProgramEndRequested())
    ResumeAfterProgramEnd();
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

bool TApplication::LoadQtTranslations() { return LoadQtTranslations(QLocale(QLocale::Turkish, QLocale::Turkey)); }

bool TApplication::LoadQtTranslations(const QLocale &ALocale) {
  setAttribute(Qt::AA_DontUseNativeDialogs);
  auto *T = new QTranslator(this);
  if (!T->load(ALocale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete T;
    return false;
  }
  installTranslator(T);
  return true;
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

bool TApplication::IsShortCut(TWMKey &AMessage) {
  bool Handled = false;
  if (OnShortCut)
    OnShortCut(AMessage, Handled);
  return Handled;
}

QString TApplication::ExeName() const { return QCoreApplication::applicationFilePath(); }

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Terminate() {
  FTerminated = true;
  // While the program's loop runs, every loop ends, the modal forms' ones too, and no
  // window is asked whether it may close (a polite quit could be refused by a form).
  if (FRunning) {
    FEnding = true;
    QCoreApplication::exit(0);
  }
  else
    QCoreApplication::quit();
}

bool TApplication::Ending() const { return FEnding || ProgramEndRequested(); }

int TApplication::Run() {
  if (FTerminated)
    return 0;
  FRunning = true;
  const int Result = exec();
  FRunning = false;
  return Result;
}

namespace {

// The self-pipe of the end signals: the handler writes 1, the signal's road reads it on a
// thread of its own (the window's thread may be held by a script, a report or a statement
// for long); 0 ends that thread.
int GSignalPipe[2] = {-1, -1};
// The road's thread. The object is never destroyed: a std::thread that is still joinable
// when it goes ends the process with std::terminate (an abort and a core), and a process
// may end without passing the application's destructor (Qt's X11 plug-in calls exit()
// when its display is gone, a library may call it, main may return without it).
std::thread *GSignalRoad = nullptr;

void SignalArrived(int) {
  const char C = 1;
  [[maybe_unused]] const auto N = ::write(GSignalPipe[1], &C, 1);
}

// Ends the road's thread: tells it to stop and waits for it (it only waits on the pipe,
// or hands an end to the window's thread), or lets it go when the caller is that thread.
void EndSignalRoad() {
  if (!GSignalRoad || !GSignalRoad->joinable())
    return;
  if (GSignalRoad->get_id() == std::this_thread::get_id()) {
    GSignalRoad->detach();
    return;
  }
  const char C = 0;
  while (::write(GSignalPipe[1], &C, 1) < 0 && errno == EINTR) {
  }
  GSignalRoad->join();
}

// Every road out of the process passes its exit handlers; registered once the road runs,
// this one comes before the static objects made until then go. An exit while the
// program's loop still ran (the display gone, a library's exit()) skips the closing road
// of main; what remains is the database client's own clean-up in the exit handlers, which
// gets the closing road's limit, so that an engine that does not answer cannot keep the
// process from ending.
void SignalRoadAtExit() {
  const bool LoopRan = Application && Application->Running();
  EndSignalRoad();
  // Nobody reads the pipe any more: a signal now ends the process as it would end any.
  struct sigaction S {};
  S.sa_handler = SIG_DFL;
  sigemptyset(&S.sa_mask);
  sigaction(SIGTERM, &S, nullptr);
  sigaction(SIGINT, &S, nullptr);
  OpenEndSignals();
  if (LoopRan)
    LimitClosingRoad(std::chrono::seconds(10));
}

} // namespace

void TApplication::EndOnSignals(std::function<void()> AOnSignal) {
  if (AOnSignal)
    FOnSignal = std::move(AOnSignal);
  if (GSignalPipe[0] < 0) {
    if (::pipe2(GSignalPipe, O_CLOEXEC) != 0)
      return;
    ::fcntl(GSignalPipe[1], F_SETFL, ::fcntl(GSignalPipe[1], F_GETFL) | O_NONBLOCK);
  }
  if (!GSignalRoad || !GSignalRoad->joinable()) {
    // The signals reach this thread alone (ProgramEnd.h): the window's thread blocks
    // them, and so does every thread started from it from now on.
    BlockEndSignals();
    static const bool AtExit = std::atexit(SignalRoadAtExit) == 0;
    (void)AtExit;
    delete GSignalRoad;
    GSignalRoad = new std::thread([this] {
      OpenEndSignals();
      for (;;) {
        char C = 0;
        const auto N = ::read(GSignalPipe[0], &C, 1);
        if (N < 0 && errno == EINTR)
          continue;
        if (N <= 0 || C == 0)
          return;
        // What holds the window's thread gives up (ProgramEnd.h), then the loop ends there.
        RequestProgramEnd();
        QMetaObject::invokeMethod(
            this,
            [this] {
              if (FTerminated)
                return;
              if (FOnSignal)
                FOnSignal();
              ResumeAfterProgramEnd();
              Terminate();
            },
            Qt::QueuedConnection);
      }
    });
  }
  struct sigaction S {};
  S.sa_handler = SignalArrived;
  sigemptyset(&S.sa_mask);
  S.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &S, nullptr);
  sigaction(SIGINT, &S, nullptr);
}

void TApplication::StopSignalRoad() {
  if (!GSignalRoad || !GSignalRoad->joinable())
    return;
  EndSignalRoad();
  // Without the road the signals are taken where the kernel puts them, as before it.
  OpenEndSignals();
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
