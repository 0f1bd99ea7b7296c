#pragma once
// The library's embedded web browser.
//
// The engine (Qt WebEngine) is reached through the browser module (DkTarayiciModulIntf.h),
// loaded when the first control is made; without the module the control shows nothing and
// its commands do nothing. View(), Page() and DevToolsView() give the engine's own objects
// to code that links the engine itself.
//
// TDkChromium2 is a control that hosts one browser view (Qt WebEngine) in a form. Its inner
// browser component `Chromium` (TChromium, over one web page) carries the engine's events;
// a hosting form may set them before the control is loaded, and the control keeps them and
// calls them as part of its own handling. Whatever the control reports to the form (load
// end, load error, console lines, script results, native messages, menu commands) travels
// as a posted WM_OZELISLEMLER to the control itself, with a heap record that the receiver
// frees, so that it reaches the form in the order the engine reported it and after the
// engine's own callback has returned.
//
// The context menu is our own model (TChromiumMenuModel): the browser fills it with its
// default items, the form's handlers change it while it is being built, and it is shown as
// a QMenu.
#include "dklib/dkmailer/DkTarayiciModulIntf.h"
#include "platform/ui/Controls.h"
#include "platform/vcl/Events.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QWebEnginePage;
class QWebEngineView;
class TTimer;

namespace DkChromium2 {

// Kinds of the items of a context menu model.
enum TMenuItemType { mitCommand, mitCheck, mitRadio, mitSeparator, mitSubMenu };

// Command numbers of the browser's own menu items; a form's own items take numbers from
// MENU_ID_USER_FIRST on.
constexpr int MENU_ID_BACK = 100, MENU_ID_FORWARD = 101, MENU_ID_RELOAD = 102, MENU_ID_RELOAD_NOCACHE = 103,
              MENU_ID_STOPLOAD = 104, MENU_ID_UNDO = 110, MENU_ID_REDO = 111, MENU_ID_CUT = 112,
              MENU_ID_COPY = 113, MENU_ID_PASTE = 114, MENU_ID_SELECT_ALL = 116, MENU_ID_USER_FIRST = 26500,
              MENU_ID_USER_LAST = 28500;

// Kinds of script dialogs.
enum TJsDialogType { jdtAlert, jdtConfirm, jdtPrompt };

// Kinds of key events the page gets.
enum TKeyEventType { ketRawKeyDown, ketKeyUp };

// The severities of console lines, as the engine's log knows them.
constexpr unsigned LOGSEVERITY_INFO = 2, LOGSEVERITY_WARNING = 3, LOGSEVERITY_ERROR = 4;

// A JavaScript string literal of the text: quotes, backslashes and line breaks escaped,
// and "<" written as an escape so that no "</script>" can stand in it.
QString JsLiteral(const QString &AText);

// wParam of WM_OZELISLEMLER as the control handles it.
enum TPostedKind {
  pkMenuCommand = 1,
  pkBrowserCreated = 2,
  // A page dialog's text to show in a message box (ShowAlert).
  pkDialogText = 3,
  pkConsoleMessage = 4,
  pkLoadEnd = 5,
  pkLoadError = 6,
  pkReadBack = 7,
  pkJSEvalResult = 8,
  pkNativeMessage = 9,
};

} // namespace DkChromium2

// The items of a context menu while it is being built.
class TChromiumMenuModel {
public:
  struct TItem {
    DkChromium2::TMenuItemType Type = DkChromium2::mitCommand;
    int CommandId = -1;
    QString Label;
    int GroupId = -1;
    bool Checked = false;
    bool Enabled = true;
    std::unique_ptr<TChromiumMenuModel> SubMenu;
  };

  bool AddSeparator();
  bool AddItem(int ACommandId, const QString &ALabel);
  bool AddCheckItem(int ACommandId, const QString &ALabel);
  bool AddRadioItem(int ACommandId, const QString &ALabel, int AGroupId);
  // The new sub-menu's own model (owned by this one).
  TChromiumMenuModel *AddSubMenu(int ACommandId, const QString &ALabel);
  bool Clear();
  int GetCount() const { return static_cast<int>(FItems.size()); }
  const TItem &Item(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  // Position of the item with that command (-1 when none).
  int IndexOf(int ACommandId) const;
  bool Remove(int ACommandId);
  bool SetChecked(int ACommandId, bool AChecked);
  bool SetEnabled(int ACommandId, bool AEnabled);

private:
  std::vector<TItem> FItems;
};

// A process message between the browser and the page's script service: a name and its
// argument list.
struct TChromiumProcessMessage {
  QString Name;
  QVariantList Arguments;
  // False for a message without an argument list.
  bool HasArguments = true;
};

// The answer a handler may give a script dialog while it is being reported. Unanswered, an
// alert just closes, a confirm answers false and a prompt nothing.
struct TJsDialogCallback {
  bool Answered = false;
  bool Success = false;
  QString UserInput;
  void Cont(bool ASuccess, const QString &AUserInput) {
    Answered = true;
    Success = ASuccess;
    UserInput = AUserInput;
  }
};

// A key event the page is about to get.
struct TChromiumKeyEvent {
  DkChromium2::TKeyEventType Kind = DkChromium2::ketRawKeyDown;
  WORD WindowsKeyCode = 0;
  TShiftState Modifiers;
};

// The inner browser component: one web page shown in a view of the hosting control. Its
// events are the engine's; each handler may be set before the browser exists.
class TChromium : public QObject, public TComponent {
  Q_OBJECT
public:
  using TAfterCreatedEvent = std::function<void(TObject *Sender)>;
  using TLoadStartEvent = std::function<void(TObject *Sender, const QString &AUrl)>;
  using TLoadEndEvent = std::function<void(TObject *Sender, const QString &AUrl, int AHttpStatusCode)>;
  using TLoadErrorEvent =
      std::function<void(TObject *Sender, int AErrorCode, const QString &AErrorText, const QString &AFailedUrl)>;
  using TConsoleMessageEvent = std::function<void(TObject *Sender, unsigned ALevel, const QString &AMessage,
                                                  const QString &ASource, int ALine, bool &AResult)>;
  using TTextResultEvent = std::function<void(TObject *Sender, const QString &AText)>;
  using TProcessMessageEvent =
      std::function<void(TObject *Sender, const TChromiumProcessMessage &AMessage, bool &AResult)>;
  using TJsDialogEvent = std::function<void(TObject *Sender, const QString &AOriginUrl,
                                            DkChromium2::TJsDialogType ADialogType, const QString &AMessageText,
                                            const QString &ADefaultPromptText, TJsDialogCallback &ACallback,
                                            bool &ASuppressMessage, bool &AResult)>;
  using TBeforeContextMenuEvent = std::function<void(TObject *Sender, TChromiumMenuModel *AModel)>;
  using TContextMenuCommandEvent = std::function<void(TObject *Sender, int ACommandId, bool &AResult)>;
  using TStatusMessageEvent = std::function<void(TObject *Sender, const QString &AValue)>;
  using TLoadingStateChangeEvent =
      std::function<void(TObject *Sender, bool AIsLoading, bool ACanGoBack, bool ACanGoForward)>;
  using TKeyEventEvent = std::function<void(TObject *Sender, const TChromiumKeyEvent &AEvent, bool &AHandled)>;

  struct TOptions {
    // Pages may close the browser window by script.
    bool JavascriptCloseWindows = true;
  };

  explicit TChromium(TComponent *AOwner = nullptr);
  ~TChromium() override;
  QString ClassName() const override { return QStringLiteral("TChromium"); }

  TOptions Options;

  // Makes the browser in AView with the request context (once; later calls do nothing).
  bool CreateBrowser(IDkWebGorunum *AView, IDkWebBaglam *AContext);
  bool Initialized() const { return FPage != nullptr; }
  // Closes the browser: the page goes, OnBeforeClose follows (not while this component is
  // being destroyed).
  void CloseBrowser(bool AForceClose);
  QWebEnginePage *Page() const;
  QWebEngineView *View() const;
  // The engine's page (nullptr before the browser is made and after it closed).
  IDkWebSayfa *Sayfa() const { return FPage; }

  void LoadURL(const QString &AURL);
  void LoadString(const QString &AHTML);
  void LoadData(const QByteArray &AData, const QString &AMimeType);
  void ExecuteJavaScript(const QString &ACode);
  // Asks for the main frame's HTML source; it arrives through OnTextResultAvailable.
  void RetrieveHTML();
  QString DocumentURL() const;
  void StopLoad();
  void Reload();
  void ReloadIgnoreCache();
  void GoBack();
  void GoForward();
  bool CanGoBack() const;
  bool CanGoForward() const;
  bool IsLoading() const { return FLoading; }
  // To the page's script service: "JSEVAL" with the code at index 0 evaluates it and
  // answers with a "JSEVAL" message (success flag, result text).
  void SendProcessMessage(const TChromiumProcessMessage &AMessage);
  // Developer tools of this browser: inside AHost when given, else in their own window.
  void ShowDevTools(QWidget *AHost = nullptr);
  void CloseDevTools();
  QWebEngineView *DevToolsView() const;
  // Prints the page through a print dialog.
  void Print();
  // Deletes the cookies of the request context that match (empty arguments match all).
  void DeleteCookies(const QString &AUrl, const QString &ACookieName);
  // Opens the context menu at APos (in the view's coordinates).
  void ShowContextMenu(const QPoint &APos);
  // Runs the command of a context menu item as when it is chosen.
  void ContextMenuCommand(int ACommandId);

  TAfterCreatedEvent OnAfterCreated;
  TLoadStartEvent OnLoadStart;
  TLoadEndEvent OnLoadEnd;
  TLoadErrorEvent OnLoadError;
  TConsoleMessageEvent OnConsoleMessage;
  TTextResultEvent OnTextResultAvailable;
  TProcessMessageEvent OnProcessMessageReceived;
  TJsDialogEvent OnJsdialog;
  TBeforeContextMenuEvent OnBeforeContextMenu;
  TContextMenuCommandEvent OnContextMenuCommand;
  TStatusMessageEvent OnStatusMessage;
  TLoadingStateChangeEvent OnLoadingStateChange;
  // Before the page gets a key; AHandled keeps it from the page.
  TKeyEventEvent OnPreKeyEvent;
  TNotifyEvent OnBeforeClose;

protected:
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
  void LoadingChanged(IDkWebSayfa::TYukleme AStatus, const QString &AUrl, bool AErrorPage, bool AHttpStatus, int ACode,
                      const QString &AErrorText);
  void ReceiveProcessMessage(const TChromiumProcessMessage &AMessage);
  void ConsoleMessage(unsigned ALevel, const QString &AMessage, const QString &ASource, int ALine);
  // False when no handler took the dialog (the engine shows its own).
  bool JsDialog(DkChromium2::TJsDialogType AType, const QString &AOrigin, const QString &AText,
                const QString &ADefault, TJsDialogCallback &ACallback);
  void WindowCloseRequested();
  void WatchKeys();
  void FillDefaultMenu(TChromiumMenuModel &AModel) const;

  // The view's widget, and the view while the widget lives.
  QPointer<QWidget> FViewWidget;
  IDkWebGorunum *FView = nullptr;
  IDkWebSayfa *FPage = nullptr;
  QPointer<QObject> FKeyWatched;
  bool FLoading = false;
};

// The context menu component of the control: while the menu is being built, OnBeforePopup
// may add items to it; the chosen item arrives later as OnCommand.
class TChromiumPopup : public QObject, public TComponent {
  Q_OBJECT
public:
  using TPopupCommandEvent = std::function<void(TObject *Sender, int ACommandId)>;

  explicit TChromiumPopup(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TChromiumPopup"); }

  // Valid only inside OnBeforePopup; false (nullptr) outside it.
  bool AddSeparator();
  bool AddItem(int ACommandId, const QString &AText);
  bool AddCheckItem(int ACommandId, const QString &AText);
  bool AddRadioItem(int ACommandId, const QString &AText, int AGroupId);
  TChromiumMenuModel *AddSubMenu(int ACommandId, const QString &AText);

  // The menu model being built (nullptr outside OnBeforePopup).
  TChromiumMenuModel *FModel = nullptr;
  TNotifyEvent OnBeforePopup;
  TPopupCommandEvent OnCommand;
};

// Records carried from the engine's callbacks to the control's message handler; the
// receiver frees them.
struct TDkChromiumRecord {
  virtual ~TDkChromiumRecord() = default;
};
struct TConsoleMsg : TDkChromiumRecord {
  unsigned Level = 0;
  QString Message;
  QString Source;
  int Line = 0;
};
struct TLoadError : TDkChromiumRecord {
  int ErrorCode = 0;
  QString ErrorText;
  QString FailedUrl;
};
struct TNativeMsg : TDkChromiumRecord {
  QString Key;
  QString Value;
};
// A read-back value, a script result or a dialog text.
struct TDkChromiumText : TDkChromiumRecord {
  QString Text;
};

using TDkOnConsoleMessage =
    std::function<void(TObject *Sender, unsigned ALevel, const QString &AMessage, const QString &ASource, int ALine)>;
using TDkOnLoadEnd = std::function<void(TObject *Sender, int AHttpStatusCode)>;
using TDkOnLoadError =
    std::function<void(TObject *Sender, int AErrorCode, const QString &AErrorText, const QString &AFailedUrl)>;
using TDkOnJSEvalMessage = std::function<void(TObject *Sender, const QString &AResult)>;
using TDkOnNativeMessage = std::function<void(TObject *Sender, const QString &AKey, const QString &AValue)>;

class TDkChromium2 : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(bool ShowAlert READ ShowAlert WRITE SetShowAlert)
public:
  explicit TDkChromium2(TComponent *AOwner = nullptr);
  ~TDkChromium2() override;
  QString ClassName() const override { return QStringLiteral("TDkChromium2"); }

  TChromium *Chromium() const { return FChromium; }
  TChromiumPopup *ChromiumPopup() const { return FChromiumPopup; }
  bool ShowAlert() const { return FShowAlert; }
  void SetShowAlert(bool AValue) { FShowAlert = AValue; }
  // The HTTP status of the last load end handled (0 while LoadURLWait waits).
  int HttpStatusCode() const { return FHttpStatusCode; }
  // The browser's creation has been reported.
  bool InitializedState() const { return FInitializedState; }
  // The browser view (nullptr after the control began to go, and without the module).
  QWebEngineView *View() const { return FView ? FView->View() : nullptr; }

  void LoadURL(const QString &AURL);
  // Navigates and waits for a load end with a non-zero status: that status; 0 when ATimeOut
  // (> 0) milliseconds pass first or the control goes; -1 before the browser exists.
  // ATimeOut <= 0 waits without limit.
  int LoadURLWait(const QString &AURL, int ATimeOut);
  void LoadString(const QString &AHTML);
  void LoadFromFile(const QString &AFileName);
  void ExecuteJavaScript(const QString &ACode);
  // The value of a script expression read back through a console line (at most 2000 ms;
  // the last value that arrived when none does).
  QString GetExecuteJavaScript(const QString &ACode);
  QString GetExecuteJavaScriptInfo(const QString &ACode);
  // Evaluates the code in the page; a successful result arrives through OnJSEvalMessage.
  void ExecuteJavaScriptEval(const QString &ACode);
  void ControlFocus(const QString &AElementsByName);
  void FillFormClick(const QString &AElementsByName);
  void FillFormInput(const QString &AElementsByName, const QString &AValue);
  void FillFormCheckBox(const QString &AElementsByName, bool AState);
  void FillFormRadio(const QString &AElementsByName, bool AState, int ARadioIndex);
  void FillFormCombo(const QString &AElementsByName, const QString &AValue, bool ASelectIndex);
  // The main frame's HTML source (waits for it at most 2000 ms).
  QString HTML();
  bool SearchString(const QString &AValue);
  QString URL() const;
  void StopLoad();
  void Reload();
  void ReloadIgnoreCache();
  void GoBack();
  void GoForward();
  void Print();
  void DkShowDevTools();
  // The browser's own cache folder below the root cache folder (only before the browser is
  // made); AClearCache first deletes that folder.
  void CacheName(const QString &ACacheNeme, bool AClearCache);
  void DeleteCache(const QString &ACacheNeme);
  void DeleteCookies(const QString &AUrl, const QString &ACookieName, bool ADeleteImmediately);
  // Waits for the browser's creation report (at most 10000 ms); at once when it was handled.
  void Initialized();

  TNotifyEvent OnChromiumCreated;
  TDkOnConsoleMessage OnConsoleMessage;
  TDkOnLoadEnd OnLoadEnd;
  TDkOnLoadError OnLoadError;
  TDkOnJSEvalMessage OnJSEvalMessage;
  TDkOnNativeMessage OnNativeMessage;

protected:
  void Loaded() override;
  void resizeEvent(QResizeEvent *AEvent) override;

private:
  void PrepareChromium();
  void CreateBrowserTimer(TObject *Sender);
  void ChainEvents();
  void WMOzelIslemler(TMessage &Message);
  // Posts a record to the control itself (freed here when the control goes first).
  void Post(DkChromium2::TPostedKind AKind, TDkChromiumRecord *ARecord);
  void PostText(DkChromium2::TPostedKind AKind, const QString &AText);
  // Processes messages until APred holds, ATimeOut milliseconds passed (< 0: none) or the
  // control goes; false when the control went.
  bool WaitUntil(const std::function<bool()> &APred, int ATimeOut);
  // Clears the flag and waits for it to be set again.
  bool WaitFlag(bool &AFlag, int ATimeOut);
  QString ReadBack(const char *AConsoleCall, const QString &ACode);
  QString RootCacheFolder() const;

  TChromium *FChromium = nullptr;
  int FHttpStatusCode = 0;
  IDkWebBaglam *FTempContext = nullptr;
  bool FInitializedState = false;
  bool FShowAlert = true;
  TChromiumPopup *FChromiumPopup = nullptr;
  bool FWaitBoolExJava = false;
  bool FHTMLState = false;
  QString FJsVal;
  QString FHTML;
  QString FCacheName;

  IDkWebGorunum *FView = nullptr;
  TTimer *FCreateTimer = nullptr;
  // Records posted and not yet received.
  QSet<TDkChromiumRecord *> FPosted;
  // Cleared when the control goes: a wait running then stops.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  struct TSavedEvents;
  std::unique_ptr<TSavedEvents> FSaved;
};

// The browser runtime: settable paths kept for the host programs (the engine is the
// system's own, nothing is loaded from them).
extern QString gChromeLibDir;
extern QString gChromeLibZip;
// The engine's version text.
QString ChLibVersion();
// Sets up the engine's defaults once: language, the default cache folders.
void StartChromeRuntime();
