#pragma once
// The application object. TApplication is the QApplication of both programs and a
// component (forms and application-wide components are owned by it). Its notify() keeps
// every exception inside the Qt event loop: EAbort is dropped without a word, any other
// exception goes to OnException and to the TApplicationEvents components; with no handler
// at all it is written to stderr (a message box arrives with the forms layer).
//
// Posted numbered messages (PostMessage) pass the message hooks first: OnMessage and every
// TApplicationEvents::OnMessage, newest first; a hook that sets Handled stops the message.
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Messages.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLocale;
class TApplicationEvents;
class TScreen;
struct TWMKey;

// A shortcut handler: sets Handled when it took the key (TWMKey is the forms layer's key).
using TShortCutEvent = std::function<void(TWMKey &Msg, bool &Handled)>;

// The message box of the forms layer (Dialogs installs its MessageBox here; this layer
// cannot reach it directly). nullptr removes it.
using TApplicationMessageBoxProc = int (*)(const QString &AText, const QString &ACaption, int AFlags);
void SetApplicationMessageBox(TApplicationMessageBoxProc AProc);
TApplicationMessageBoxProc ApplicationMessageBox();

class TApplication : public QApplication, public TComponent {
  Q_OBJECT
public:
  TApplication(int &argc, char **argv);
  ~TApplication() override;

  QString ClassName() const override { return QStringLiteral("TApplication"); }

  bool notify(QObject *AReceiver, QEvent *AEvent) override;

  // The application window: numbered messages to the program as a whole go here.
  HWND Handle() const { return FHandle; }

  QString Title() const { return FTitle; }
  void SetTitle(const QString &AValue);
  // Full path of the running program.
  QString ExeName() const;

  QWidget *MainForm() const { return FMainForm.data(); }
  void SetMainForm(QWidget *AForm) { FMainForm = AForm; }

  void ProcessMessages();
  // Ends the program: while Run's loop runs, it and every loop inside it (modal forms,
  // message boxes) end at once; Run then returns.
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Terminate was called while Run's loop ran, or an end signal came: the program is on
  // its way out.
  bool Ending() const;
  int Run();
  // True while Run's loop runs.
  bool Running() const { return FRunning; }
  // SIGTERM (the end of the session) and SIGINT (Ctrl+C) end the program as Terminate
  // does, at any moment: the handler only writes a byte that the signal's road reads on a
  // thread of its own. There the end is requested (platform/rtl/ProgramEnd.h: a running
  // script stops, a running statement is cancelled, a report run breaks off), and then,
  // on the window's thread, AOnSignal (when given) runs before Terminate. Call it again
  // after a library that puts its own handlers in place (the database engine does so on
  // its first connection).
  void EndOnSignals(std::function<void()> AOnSignal = {});
  // Qt's own texts (the standard file, print, colour and font dialogs, the edits' context
  // menus) in the program's language, Turkish, whatever the system's locale (LANG) is: Qt's
  // translation of ALocale (Turkish by default) is loaded, and the dialogs are Qt's own,
  // never the desktop's (which speak the desktop's language). False when the system has no
  // such translation (the texts stay English; the translation comes with the package
  // qt6-translations-l10n, scripts/install-deps.sh).
  bool LoadQtTranslations();
  bool LoadQtTranslations(const QLocale &ALocale);

  // To call inside a catch block: hands the exception in flight to the handlers as notify
  // does (EAbort is dropped).
  void HandleException(TObject *ASender);
  // Hands one exception to the handlers (EAbort is dropped).
  void DoException(TObject *ASender, const Exception &E);
  // The default display of an exception with no handler: a line on stderr.
  void ShowException(const Exception &E);

  // The system message box (MB_ button set, icon and default button; the answer is the
  // ID of the pressed button), through the box the forms layer installed. Without one
  // the text goes to stderr and the answer is 0, as when no box could be shown.
  int MessageBox(const QString &AText, const QString &ACaption, int AFlags = 0);

  TExceptionEvent OnException;
  TMessageEvent OnMessage;
  // The application-wide shortcut handler: a key no form took goes here (before the main
  // form's own shortcuts for the keys of its MDI children).
  TShortCutEvent OnShortCut;
  // OnShortCut for the key; true when it took it.
  bool IsShortCut(TWMKey &AMessage);

private:
  friend class TApplicationEvents;
  static bool PostedMessageHook(TMessage &AMessage);
  bool DoMessage(TMessage &AMessage);
  void ApplicationWndProc(TMessage &AMessage);
  void StopSignalRoad();

  HWND FHandle = 0;
  QString FTitle;
  QPointer<QWidget> FMainForm;
  bool FTerminated = false;
  bool FRunning = false;
  bool FEnding = false;
  std::function<void()> FOnSignal;
  bool FCancelDispatch = false;
  QList<TApplicationEvents *> FEvents;
  std::unique_ptr<TScreen> FScreen;
};

// The application object (nullptr before it is made and after it is gone).
extern TApplication *Application;

// Runs an event handler that Qt code calls (a signal such as clicked or timeout, an event
// handler of a widget) and keeps any exception out of Qt's own frames: Qt's widget code is
// built without exception clean-ups, so an exception unwinding through it leaks and can
// leave a widget half-way (a button held down, a mouse grab kept). The exception goes to
// the application's handlers as notify() would send it (EAbort silently). Returns false
// when the handler raised. Every Delphi-style event that a control fires from a Qt signal
// goes through here; notify() stays the backstop for the rest.
template <class F> bool CallGuarded(TObject *ASender, F &&AProc);
void HandleGuardedException(TObject *ASender);

// An application-events component: its handlers see what the application sees. Several may
// exist; the newest runs first, and CancelDispatch stops the ones after it for the current
// message or exception.
class TApplicationEvents : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TApplicationEvents(TComponent *AOwner = nullptr);
  ~TApplicationEvents() override;

  QString ClassName() const override { return QStringLiteral("TApplicationEvents"); }

  TMessageEvent OnMessage;
  TExceptionEvent OnException;

  void CancelDispatch();

private:
  friend class TApplication;
};

template <class F> bool CallGuarded(TObject *ASender, F &&AProc) {
  try {
    AProc();
    return true;
  } catch (...) {
    HandleGuardedException(ASender);
    return false;
  }
}
