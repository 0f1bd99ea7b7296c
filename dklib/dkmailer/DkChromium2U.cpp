/*
 * Shows web pages inside a form control, in two layers over the browser module's page and view
 * interfaces. TChromium owns the page and turns its callbacks into events; TDkChromium2 puts its
 * own handlers on those events, keeps the earlier ones and calls them too. Loads, errors, console
 * lines, page messages and menu commands are then posted to the control's own window, so its
 * events run from the message loop and not inside an engine callback. Loaded starts a timer that
 * retries until the page exists, and before that the page calls do nothing. Calls that must return
 * something from the page pump messages until a callback or a posted message fills the member they
 * wait on.
 */
#include "dklib/dkmailer/DkChromium2U.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QActionGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeDatabase>
#include <QThread>
#include <QUrl>

#include <limits>

using namespace DkChromium2;

namespace DkChromium2 {

// Makes a double-quoted script literal that can stand anywhere an expression can. "<" is written
// as \x3C so that a closing script tag or a comment opener in the text cannot end an inline
// script, and U+2028 and U+2029 are escaped because older script engines take them as line ends
// inside a literal. Example: the four characters a"<b become "a\"\x3Cb" with the outer quotes
// included. Other characters, surrogate pairs too, pass unchanged.
QString JsLiteral(const QString &AText) {
  QString R;
  R.reserve(AText.size() + 2);
  R += QLatin1Char('"');
  for (const QChar C : AText) {
    switch (C.unicode()) {
    case '\\': R += QStringLiteral("\\\\"); break;
    case '"': R += QStringLiteral("\\\""); break;
    case '\'': R += QStringLiteral("\\'"); break;
    case '\n': R += QStringLiteral("\\n"); break;
    case '\r': R += QStringLiteral("\\r"); break;
    case '\t': R += QStringLiteral("\\t"); break;
    case '<': R += QStringLiteral("\\x3C"); break;
    case 0: R += QStringLiteral("\\x00"); break;
    case 0x2028: R += QStringLiteral("\\u2028"); break;
    case 0x2029: R += QStringLiteral("\\u2029"); break;
    default: R += C;
    }
  }
  R += QLatin1Char('"');
  return R;
}

} // namespace DkChromium2

// Both paths are filled by StartChromeRuntime. A folder set here beforehand is kept, while the zip
// path is overwritten on each call.
QString gChromeLibDir;
QString gChromeLibZip;

namespace {

const QString kLanguage = QStringLiteral("tr-TR");
// The marker of a read-back console line: the value follows it.
const QString kReadBackMarker = QStringLiteral("dkreturn=");
// The name under which page scripts reach the native side.
const QString kBridgeName = QStringLiteral("dkNativeBridge");


// Gives an expression, not a statement: the callers append the member access and the semicolon.
// For the name ad it yields document.getElementsByName("ad")[0]. When the page has no such element
// the expression is undefined, so the statement built on it throws in the page and changes
// nothing.
QString ElementByName(const QString &AName, int AIndex = 0) {
  return QStringLiteral("document.getElementsByName(%1)[%2]").arg(JsLiteral(AName)).arg(AIndex);
}

// The page-side script that lets page code call dkNative(key, value): the calls made before
// the channel is up are kept and sent once it is.
QString BridgeScript() {
  // The channel library comes from Qt's resources and has to precede the code below, which uses
  // its QWebChannel class. In a frame without a transport the script stops early and dkNative only
  // goes on queueing.
  QFile F(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  QString Source = F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
  // arg() binds to the appended literal alone, so per cent signs in the library source are left as
  // they are. Key and value are turned into strings in the page, because the native side takes two
  // strings.
  Source += QStringLiteral(
      "\n(function(){var q=[];"
      "window.dkNative=function(k,v){q.push([String(k),String(v)]);};"
      "if(typeof qt==='undefined'||!qt.webChannelTransport)return;"
      "new QWebChannel(qt.webChannelTransport,function(c){var b=c.objects.%1;"
      "window.dkNative=function(k,v){b.post(String(k),String(v));};"
      "q.forEach(function(m){b.post(m[0],m[1]);});q=[];});})();")
                .arg(kBridgeName);
  return Source;
}

// The module's console levels (0 information, 1 warning, 2 error).
unsigned ConsoleLevel(int ALevel) {
  switch (ALevel) {
  case 1: return LOGSEVERITY_WARNING;
  case 2: return LOGSEVERITY_ERROR;
  default: return LOGSEVERITY_INFO;
  }
}

} // namespace

// --- The menu model.

bool TChromiumMenuModel::AddSeparator() {
  TItem I;
  I.Type = mitSeparator;
  FItems.push_back(std::move(I));
  return true;
}

bool TChromiumMenuModel::AddItem(int ACommandId, const QString &ALabel) {
  TItem I;
  I.CommandId = ACommandId;
  I.Label = ALabel;
  FItems.push_back(std::move(I));
  return true;
}

bool TChromiumMenuModel::AddCheckItem(int ACommandId, const QString &ALabel) {
  TItem I;
  I.Type = mitCheck;
  I.CommandId = ACommandId;
  I.Label = ALabel;
  FItems.push_back(std::move(I));
  return true;
}

// The group number has no effect in the model itself; FillMenu turns equal numbers on the same
// menu level into one exclusive group.
bool TChromiumMenuModel::AddRadioItem(int ACommandId, const QString &ALabel, int AGroupId) {
  TItem I;
  I.Type = mitRadio;
  I.CommandId = ACommandId;
  I.Label = ALabel;
  I.GroupId = AGroupId;
  FItems.push_back(std::move(I));
  return true;
}

// The returned model belongs to the new item. It lives on the heap, so the pointer stays valid
// while further items are added, and ends when the item is removed or the menu is cleared.
TChromiumMenuModel *TChromiumMenuModel::AddSubMenu(int ACommandId, const QString &ALabel) {
  TItem I;
  I.Type = mitSubMenu;
  I.CommandId = ACommandId;
  I.Label = ALabel;
  I.SubMenu = std::make_unique<TChromiumMenuModel>();
  // Taken before the item is moved into the list, since the move leaves I.SubMenu empty.
  TChromiumMenuModel *Sub = I.SubMenu.get();
  FItems.push_back(std::move(I));
  return Sub;
}

bool TChromiumMenuModel::Clear() {
  FItems.clear();
  return true;
}

// Searches this level only, not the submenus, and returns the first match, so with duplicate ids
// Remove, SetChecked and SetEnabled reach just the first. Separators are skipped because they
// carry no command id of their own and could otherwise match by their default value.
int TChromiumMenuModel::IndexOf(int ACommandId) const {
  for (size_t I = 0; I < FItems.size(); ++I)
    if (FItems[I].Type != mitSeparator && FItems[I].CommandId == ACommandId)
      return static_cast<int>(I);
  return -1;
}

// Removing a submenu item frees its model too, so a pointer obtained from AddSubMenu must not be
// used afterwards.
bool TChromiumMenuModel::Remove(int ACommandId) {
  const int I = IndexOf(ACommandId);
  if (I < 0)
    return false;
  FItems.erase(FItems.begin() + I);
  return true;
}

// Changes this one item; the model does not uncheck the other items of a radio group.
bool TChromiumMenuModel::SetChecked(int ACommandId, bool AChecked) {
  const int I = IndexOf(ACommandId);
  if (I < 0)
    return false;
  FItems[static_cast<size_t>(I)].Checked = AChecked;
  return true;
}

bool TChromiumMenuModel::SetEnabled(int ACommandId, bool AEnabled) {
  const int I = IndexOf(ACommandId);
  if (I < 0)
    return false;
  FItems[static_cast<size_t>(I)].Enabled = AEnabled;
  return true;
}

// --- The inner browser component.

TChromium::TChromium(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

// Destroying comes first because CloseBrowser tests csDestroying: the page is still closed, but
// OnBeforeClose is not raised from a half-destroyed object.
TChromium::~TChromium() {
  Destroying();
  CloseBrowser(true);
}

// Returns false, and may be called again later, when a page already exists, an argument is null,
// the module is absent or the module makes no page. OnAfterCreated is raised last, when the page
// is shown and the filters are in place, so its handler can already load something.
bool TChromium::CreateBrowser(IDkWebGorunum *AView, IDkWebBaglam *AContext) {
  IDkTarayiciModul *Modul = DkTarayiciModul();
  if (FPage || !AView || !AContext || !Modul)
    return false;
  FView = AView;
  FViewWidget = AView->Widget();
  IDkWebSayfa::TOlaylar E;
  // The callbacks hold a bare this pointer. That works because the page is owned here and
  // CloseBrowser, which the destructor calls, deletes it before this object goes.
  E.Konsol = [this](int ALevel, const QString &AMessage, const QString &ASource, int ALine) {
    ConsoleMessage(ConsoleLevel(ALevel), AMessage, ASource, ALine);
  };
  E.Diyalog = [this](int AType, const QString &AOrigin, const QString &AText, const QString &ADefault, bool &ASuccess,
                     QString &AAnswer) {
    // False tells the module that nobody took the dialog. A dialog that was taken over but not
    // answered goes back as not confirmed, so a script's confirm() gets false.
    TJsDialogCallback Callback;
    if (!JsDialog(static_cast<TJsDialogType>(AType), AOrigin, AText, ADefault, Callback))
      return false;
    ASuccess = Callback.Answered && Callback.Success;
    AAnswer = Callback.UserInput;
    return true;
  };
  E.Yukleme = [this](IDkWebSayfa::TYukleme AStatus, const QString &AUrl, bool AErrorPage, bool AHttpStatus, int ACode,
                     const QString &AErrorText) { LoadingChanged(AStatus, AUrl, AErrorPage, AHttpStatus, ACode, AErrorText); };
  E.BaglantiUzerinde = [this](const QString &AUrl) {
    if (OnStatusMessage)
      OnStatusMessage(this, AUrl);
  };
  E.PencereyiKapat = [this] { WindowCloseRequested(); };
  // A dkNative(key, value) call in the page is wrapped as a V8_HANDLER message, so it takes the
  // same route as the answers to JSEVAL and handlers tell them apart by name.
  E.Yerel = [this](const QString &AKey, const QString &AValue) {
    ReceiveProcessMessage({QStringLiteral("V8_HANDLER"), {AKey, AValue}, true});
  };
  FPage = Modul->YeniSayfa(AContext, E, kBridgeName, BridgeScript());
  if (!FPage)
    return false;
  AView->SayfaGoster(FPage);
  QWidget *W = AView->Widget();
  // With this policy Qt emits a signal on a right click, and ShowContextMenu builds the menu from
  // the model that handlers can edit.
  W->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(W, &QWidget::customContextMenuRequested, this, &TChromium::ShowContextMenu);
  // The filter on the view widget notices when its key-receiving widget may have changed;
  // WatchKeys puts a second filter on that widget itself.
  W->installEventFilter(this);
  WatchKeys();
  if (OnAfterCreated)
    OnAfterCreated(this);
  return true;
}

// Takes the page apart in a fixed order: developer tools, filters and signals, the view's hold on
// the page, then the page itself. A second call returns at once because FPage is null by then, and
// CreateBrowser may follow again. AForceClose makes no difference. OnBeforeClose comes after the
// page is gone, so a handler can no longer ask it for anything.
void TChromium::CloseBrowser(bool AForceClose) {
  Q_UNUSED(AForceClose);
  if (!FPage)
    return;
  CloseDevTools();
  if (FViewWidget) {
    FViewWidget->removeEventFilter(this);
    disconnect(FViewWidget, nullptr, this, nullptr);
    FView->SayfaGoster(nullptr);
  }
  if (FKeyWatched)
    FKeyWatched->removeEventFilter(this);
  FKeyWatched = nullptr;
  // The page goes with its channel, before the request context it was made with.
  delete FPage;
  FPage = nullptr;
  FLoading = false;
  if (!ComponentState().Contains(csDestroying) && OnBeforeClose)
    OnBeforeClose(this);
}

QWebEnginePage *TChromium::Page() const { return FPage ? FPage->Page() : nullptr; }
QWebEngineView *TChromium::View() const { return FViewWidget ? FView->View() : nullptr; }
QWebEngineView *TChromium::DevToolsView() const { return FPage ? FPage->GelistiriciGorunumu() : nullptr; }

// fromUserInput also accepts what a person would type: an address without a scheme is completed,
// and an absolute file path becomes a file address.
void TChromium::LoadURL(const QString &AURL) {
  if (FPage)
    FPage->Yukle(QUrl::fromUserInput(AURL));
}

// The bytes are UTF-8 whatever the text says of itself, so the type names that charset and the
// page does not have to guess.
void TChromium::LoadString(const QString &AHTML) {
  if (FPage)
    FPage->Icerik(AHTML.toUtf8(), QStringLiteral("text/html;charset=utf-8"));
}

void TChromium::LoadData(const QByteArray &AData, const QString &AMimeType) {
  if (FPage)
    FPage->Icerik(AData, AMimeType);
}

void TChromium::ExecuteJavaScript(const QString &ACode) {
  if (FPage)
    FPage->Calistir(ACode);
}

// The text arrives later through OnTextResultAvailable, and without a page there is no answer at
// all. The QPointer covers an answer that comes after this object has been destroyed.
void TChromium::RetrieveHTML() {
  if (!FPage)
    return;
  QPointer<TChromium> Self(this);
  FPage->Html([Self](const QString &AText) {
    if (Self && Self->OnTextResultAvailable)
      Self->OnTextResultAvailable(Self, AText);
  });
}

QString TChromium::DocumentURL() const { return FPage ? FPage->Adres().toString() : QString(); }

void TChromium::StopLoad() {
  if (FPage)
    FPage->Eylem(IDkWebSayfa::eDur);
}
void TChromium::Reload() {
  if (FPage)
    FPage->Eylem(IDkWebSayfa::eYenile);
}
void TChromium::ReloadIgnoreCache() {
  if (FPage)
    FPage->Eylem(IDkWebSayfa::eOnbelleksizYenile);
}
void TChromium::GoBack() {
  if (FPage)
    FPage->Eylem(IDkWebSayfa::eGeri);
}
void TChromium::GoForward() {
  if (FPage)
    FPage->Eylem(IDkWebSayfa::eIleri);
}
bool TChromium::CanGoBack() const { return FPage && FPage->EylemAcik(IDkWebSayfa::eGeri); }
bool TChromium::CanGoForward() const { return FPage && FPage->EylemAcik(IDkWebSayfa::eIleri); }

// Carries only JSEVAL with at least one argument; other messages are dropped without a notice. The
// code travels as a string literal into eval inside the try, so even a syntax error in it comes
// back as a failure. Example: 1+1 is answered with true and "2".
void TChromium::SendProcessMessage(const TChromiumProcessMessage &AMessage) {
  if (!FPage || AMessage.Name != QLatin1String("JSEVAL") || AMessage.Arguments.isEmpty())
    return;
  // The page evaluates the code and answers (success, text); an exception is a failure
  // with its text.
  const QString Script =
      QStringLiteral("(function(){try{return [true,String(eval(%1))];}catch(e){return [false,String(e)];}})()")
          .arg(JsLiteral(AMessage.Arguments.at(0).toString()));
  QPointer<TChromium> Self(this);
  FPage->Calistir(Script, [Self](const QVariant &AResult) {
    if (!Self)
      return;
    const QVariantList R = AResult.toList();
    // The script yields a list of two; anything shorter means that it did not run to its end, and
    // no message is raised.
    if (R.size() < 2)
      return;
    Self->ReceiveProcessMessage({QStringLiteral("JSEVAL"), {R.at(0).toBool(), R.at(1).toString()}, true});
  });
}

void TChromium::ShowDevTools(QWidget *AHost) {
  if (FPage)
    FPage->GelistiriciAraclari(AHost);
}

void TChromium::CloseDevTools() {
  if (FPage)
    FPage->GelistiriciAraclariniKapat();
}

void TChromium::Print() {
  if (FViewWidget && FPage)
    FView->Yazdir();
}

// The first argument asks for all cookies and is true only when both address and name are empty.
// Of an address just the host is used; path and port play no part.
void TChromium::DeleteCookies(const QString &AUrl, const QString &ACookieName) {
  if (!FPage)
    return;
  const QString Host = AUrl.isEmpty() ? QString() : QUrl::fromUserInput(AUrl).host();
  FPage->CerezleriSil(AUrl.isEmpty() && ACookieName.isEmpty(), Host, ACookieName);
}

// Picks one of three menus, in this order: editing commands in an input field, Copy alone over a
// selection, else navigation. A selection inside an input field therefore gets the editing menu.
// What was clicked comes from the view's record of the last menu request.
void TChromium::FillDefaultMenu(TChromiumMenuModel &AModel) const {
  const bool Editable = FViewWidget && FView->SonMenuDuzenlenebilir();
  const QString Selected = FViewWidget ? FView->SonMenuSecimi() : QString();
  if (Editable) {
    AModel.AddItem(MENU_ID_UNDO, QStringLiteral("Geri Al"));
    AModel.AddItem(MENU_ID_REDO, QStringLiteral("Yinele"));
    AModel.AddSeparator();
    AModel.AddItem(MENU_ID_CUT, QStringLiteral("Kes"));
    AModel.AddItem(MENU_ID_COPY, QStringLiteral("Kopyala"));
    AModel.AddItem(MENU_ID_PASTE, QStringLiteral("Yapıştır"));
    AModel.AddSeparator();
    AModel.AddItem(MENU_ID_SELECT_ALL, QStringLiteral("Tümünü Seç"));
    return;
  }
  if (!Selected.isEmpty()) {
    AModel.AddItem(MENU_ID_COPY, QStringLiteral("Kopyala"));
    return;
  }
  AModel.AddItem(MENU_ID_BACK, QStringLiteral("Geri"));
  AModel.SetEnabled(MENU_ID_BACK, CanGoBack());
  AModel.AddItem(MENU_ID_FORWARD, QStringLiteral("İleri"));
  AModel.SetEnabled(MENU_ID_FORWARD, CanGoForward());
  AModel.AddItem(MENU_ID_RELOAD, QStringLiteral("Yeniden Yükle"));
}

namespace {
// Copies the model into a real menu, calling itself for submenus. Nothing in the menu may point
// back into the model, which is a local of ShowContextMenu and is gone by the time the user
// clicks; labels, states and ids are therefore copied.
void FillMenu(QMenu *AMenu, const TChromiumMenuModel &AModel, TChromium *AOwner) {
  // Local to each call, so equal group numbers in a menu and in its submenu make two separate
  // groups.
  QHash<int, QActionGroup *> Groups;
  for (int I = 0; I < AModel.GetCount(); ++I) {
    const TChromiumMenuModel::TItem &It = AModel.Item(I);
    if (It.Type == mitSeparator) {
      AMenu->addSeparator();
      continue;
    }
    // The command id of a submenu entry is not attached to an action, so opening the submenu sends
    // no command.
    if (It.Type == mitSubMenu) {
      QMenu *Sub = AMenu->addMenu(It.Label);
      Sub->setEnabled(It.Enabled);
      if (It.SubMenu)
        FillMenu(Sub, *It.SubMenu, AOwner);
      continue;
    }
    QAction *A = AMenu->addAction(It.Label);
    A->setData(It.CommandId);
    A->setEnabled(It.Enabled);
    if (It.Type == mitCheck || It.Type == mitRadio) {
      A->setCheckable(true);
      A->setChecked(It.Checked);
    }
    if (It.Type == mitRadio) {
      QActionGroup *&G = Groups[It.GroupId];
      if (!G)
        G = new QActionGroup(AMenu);
      G->addAction(A);
    }
    const int Id = It.CommandId;
    // The menu is a child of the view widget and can outlive the TChromium, so the owner is
    // checked when the click comes.
    QPointer<TChromium> Owner(AOwner);
    QObject::connect(A, &QAction::triggered, AMenu, [Owner, Id] {
      if (Owner)
        Owner->ContextMenuCommand(Id);
    });
  }
}
} // namespace

// Offers the default menu to OnBeforeContextMenu, which may add, change or remove items; an
// emptied model means that no menu appears. The handler must not keep the model pointer after it
// returns.
void TChromium::ShowContextMenu(const QPoint &APos) {
  if (!FPage || !FViewWidget)
    return;
  TChromiumMenuModel Model;
  FillDefaultMenu(Model);
  if (OnBeforeContextMenu)
    OnBeforeContextMenu(this, &Model);
  if (Model.GetCount() == 0)
    return;
  auto *Menu = new QMenu(FViewWidget);
  Menu->setAttribute(Qt::WA_DeleteOnClose);
  FillMenu(Menu, Model, this);
  // popup() returns at once and the menu stays open by itself; WA_DeleteOnClose frees it when it
  // closes.
  Menu->popup(FViewWidget->mapToGlobal(APos));
}

// The form's handler sees the command first and can stop the built-in action by setting Handled.
// FPage is tested after the handler because the handler may have closed the browser. Ids that a
// form added itself fall to the default branch and do nothing more here.
void TChromium::ContextMenuCommand(int ACommandId) {
  bool Handled = false;
  if (OnContextMenuCommand)
    OnContextMenuCommand(this, ACommandId, Handled);
  if (Handled || !FPage)
    return;
  switch (ACommandId) {
  case MENU_ID_BACK: GoBack(); break;
  case MENU_ID_FORWARD: GoForward(); break;
  case MENU_ID_RELOAD: Reload(); break;
  case MENU_ID_RELOAD_NOCACHE: ReloadIgnoreCache(); break;
  case MENU_ID_STOPLOAD: StopLoad(); break;
  case MENU_ID_UNDO: FPage->Eylem(IDkWebSayfa::eGeriAl); break;
  case MENU_ID_REDO: FPage->Eylem(IDkWebSayfa::eYinele); break;
  case MENU_ID_CUT: FPage->Eylem(IDkWebSayfa::eKes); break;
  case MENU_ID_COPY: FPage->Eylem(IDkWebSayfa::eKopyala); break;
  case MENU_ID_PASTE: FPage->Eylem(IDkWebSayfa::eYapistir); break;
  case MENU_ID_SELECT_ALL: FPage->Eylem(IDkWebSayfa::eTumunuSec); break;
  default: break;
  }
}

// Turns one status of the page into the load events. A start raises OnLoadStart and returns early;
// the three ways of ending raise OnLoadEnd or OnLoadError and share the code at the bottom. An
// answer from the server counts as an end even when it is an error: a page answered with 404 gives
// OnLoadEnd with 404, while an unreachable host gives OnLoadError.
void TChromium::LoadingChanged(IDkWebSayfa::TYukleme AStatus, const QString &AUrl, bool AErrorPage, bool AHttpStatus,
                               int ACode, const QString &AErrorText) {
  // The engine's own error page shown after a failed load is no load of the page's.
  if (AErrorPage && AStatus != IDkWebSayfa::yBasarisiz)
    return;
  WatchKeys();
  const QString &Url = AUrl;
  switch (AStatus) {
  case IDkWebSayfa::yBasladi:
    FLoading = true;
    if (OnLoadStart)
      OnLoadStart(this, Url);
    if (OnLoadingStateChange)
      OnLoadingStateChange(this, true, CanGoBack(), CanGoForward());
    WatchKeys();
    return;
  case IDkWebSayfa::yBasarili:
    // Pages of other schemes (data, file) end as the engine's synthetic 200 answer.
    if (OnLoadEnd)
      OnLoadEnd(this, Url, AHttpStatus ? ACode : 200);
    break;
  case IDkWebSayfa::yBasarisiz:
    // A page the server answered with an error status ends loading with that status.
    if (AHttpStatus) {
      if (OnLoadEnd)
        OnLoadEnd(this, Url, ACode);
    } else if (OnLoadError) {
      // The engine's network errors are negative numbers (-202: certificate not trusted).
      const int Code = ACode > 0 ? -ACode : ACode;
      // The sign is made negative whichever way the code arrives: 202 and -202 are both reported
      // as -202, and 0 stays 0.
      OnLoadError(this, Code, AErrorText, Url);
    }
    break;
  case IDkWebSayfa::yDurduruldu:
    if (OnLoadError)
      OnLoadError(this, -3, QStringLiteral("ERR_ABORTED"), Url);
    break;
  }
  // Cleared after the end or error event, so a handler of those still finds the page loading; the
  // state change event is the one that reports the idle state.
  FLoading = false;
  if (OnLoadingStateChange)
    OnLoadingStateChange(this, false, CanGoBack(), CanGoForward());
}

void TChromium::ReceiveProcessMessage(const TChromiumProcessMessage &AMessage) {
  bool Result = false;
  if (OnProcessMessageReceived)
    OnProcessMessageReceived(this, AMessage, Result);
}

void TChromium::ConsoleMessage(unsigned ALevel, const QString &AMessage, const QString &ASource, int ALine) {
  bool Result = false;
  if (OnConsoleMessage)
    OnConsoleMessage(this, ALevel, AMessage, ASource, ALine, Result);
}

bool TChromium::JsDialog(TJsDialogType AType, const QString &AOrigin, const QString &AText,
                         const QString &ADefault, TJsDialogCallback &ACallback) {
  bool Suppress = false;
  bool Handled = false;
  if (OnJsdialog)
    OnJsdialog(this, AOrigin, AType, AText, ADefault, ACallback, Suppress, Handled);
  return Handled || Suppress;
}

// When scripts may close the window, CloseBrowser does the work and raises OnBeforeClose itself,
// so the form hears of it on both paths.
void TChromium::WindowCloseRequested() {
  if (!Options.JavascriptCloseWindows) {
    // A page's window.close() closes nothing; the form still hears of the request.
    if (OnBeforeClose)
      OnBeforeClose(this);
    return;
  }
  CloseBrowser(false);
}

// Keys go to the view's focus proxy, not to the view, and the engine can replace that widget. The
// filter is moved to the new one and taken off the old one, so a key is not reported twice.
// Calling it again with the same widget, or while there is none, changes nothing.
void TChromium::WatchKeys() {
  QObject *Target = FViewWidget ? FViewWidget->focusProxy() : nullptr;
  if (!Target || Target == FKeyWatched)
    return;
  if (FKeyWatched)
    FKeyWatched->removeEventFilter(this);
  FKeyWatched = Target;
  Target->installEventFilter(this);
}

// Serves two watched objects: the view, where it only looks for a new key widget, and the key
// widget, whose presses and releases go to OnPreKeyEvent. Returning true for a handled key keeps
// it from the page.
bool TChromium::eventFilter(QObject *AWatched, QEvent *AEvent) {
  // The view changes the widget that gets its keys as pages come and go.
  if (AWatched == FViewWidget && (AEvent->type() == QEvent::ChildAdded || AEvent->type() == QEvent::ChildPolished ||
                            AEvent->type() == QEvent::FocusIn))
    WatchKeys();
  if (AWatched == FKeyWatched && (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease) &&
      OnPreKeyEvent) {
    const auto *K = static_cast<QKeyEvent *>(AEvent);
    TChromiumKeyEvent E;
    E.Kind = AEvent->type() == QEvent::KeyPress ? ketRawKeyDown : ketKeyUp;
    E.WindowsKeyCode = KeyEventToVK(*K);
    E.Modifiers = KeyEventShift(*K);
    bool Handled = false;
    OnPreKeyEvent(this, E, Handled);
    if (Handled)
      return true;
  }
  return QObject::eventFilter(AWatched, AEvent);
}

// --- The context menu component.

TChromiumPopup::TChromiumPopup(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

// FModel is set only while the menu is being prepared, within OnBeforePopup or the form's own menu
// handler. At other times the Add methods return false, and AddSubMenu returns null.
bool TChromiumPopup::AddSeparator() { return FModel && FModel->AddSeparator(); }
bool TChromiumPopup::AddItem(int ACommandId, const QString &AText) {
  return FModel && FModel->AddItem(ACommandId, AText);
}
bool TChromiumPopup::AddCheckItem(int ACommandId, const QString &AText) {
  return FModel && FModel->AddCheckItem(ACommandId, AText);
}
bool TChromiumPopup::AddRadioItem(int ACommandId, const QString &AText, int AGroupId) {
  return FModel && FModel->AddRadioItem(ACommandId, AText, AGroupId);
}
TChromiumMenuModel *TChromiumPopup::AddSubMenu(int ACommandId, const QString &AText) {
  return FModel ? FModel->AddSubMenu(ACommandId, AText) : nullptr;
}

// --- The runtime.

QString ChLibVersion() {
  IDkTarayiciModul *Modul = DkTarayiciModul();
  return Modul ? Modul->MotorSurumu() : QString();
}

// Works out the paths on each call but sets up the engine once per process. It has to run before
// the engine starts, since the flags are read from the environment at that moment. Example: with
// the program folder /opt/app/bin/ the parent is /opt/app/ and the zip path
// /opt/app/setup/chlib4.zip.
void StartChromeRuntime() {
  static bool Started = false;
  const QString Parent = QDir::cleanPath(ProgramFolder() + QStringLiteral("..")) + QLatin1Char('/');
  gChromeLibZip = Parent + QStringLiteral("setup/chlib4.zip");
  if (gChromeLibDir.isEmpty())
    gChromeLibDir = Parent + QStringLiteral("Utils/chlib4/");
  if (Started)
    return;
  Started = true;
  // The engine's language is read once, when it starts.
  QByteArray Flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // A language already present in the environment variable wins; otherwise ours is appended and
  // the other flags are kept.
  if (!Flags.contains("--lang="))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (Flags + " --lang=" + kLanguage.toLatin1()).trimmed());
  const QString Root = ProgramFolder() + QStringLiteral("Temp/Chrome/");
  if (IDkTarayiciModul *Modul = DkTarayiciModul())
    Modul->VarsayilanBaglam(Root + QStringLiteral("Cache/"), Root + QStringLiteral("UserDataPath/"), kLanguage);
}

// --- The control.

struct TDkChromium2::TSavedEvents {
  // The handlers that stood on TChromium when ChainEvents ran. An empty one is simply skipped by
  // the handler that replaced it.
  TChromium::TAfterCreatedEvent AfterCreated;
  TChromium::TLoadEndEvent LoadEnd;
  TChromium::TLoadErrorEvent LoadError;
  TChromium::TConsoleMessageEvent ConsoleMessage;
  TChromium::TTextResultEvent TextResultAvailable;
  TChromium::TProcessMessageEvent ProcessMessageReceived;
  TChromium::TJsDialogEvent Jsdialog;
  TChromium::TBeforeContextMenuEvent BeforeContextMenu;
  TChromium::TContextMenuCommandEvent ContextMenuCommand;
};

// Makes the parts but no page: that waits for Loaded, so that properties and handlers set by the
// form are in place. Without the browser module FView stays null and the control remains an empty
// area. In the designer the runtime is not started.
TDkChromium2::TDkChromium2(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  FChromium = new TChromium(this);
  FChromium->SetName(QStringLiteral("Chromium"));
  FChromiumPopup = new TChromiumPopup(this);
  FChromiumPopup->SetName(QStringLiteral("ChromiumPopup"));
  FShowAlert = true;
  if (IDkTarayiciModul *Modul = DkTarayiciModul()) {
    FView = Modul->YeniGorunum(this);
    FView->Widget()->setGeometry(rect());
  }
  SetMessageHandler(WM_OZELISLEMLER, [this](TMessage &M) { WMOzelIslemler(M); });
  if (!ComponentState().Contains(csDesigning))
    StartChromeRuntime();
}

// FAlive is cleared first because this may run inside a WaitUntil loop further up the stack, which
// then stops without touching the control. The creation timer goes next, so no page is made during
// the teardown.
TDkChromium2::~TDkChromium2() {
  *FAlive = false;
  Destroying();
  delete FCreateTimer;
  FCreateTimer = nullptr;
  // The page goes first, then its view and its request context.
  FChromium->CloseBrowser(true);
  delete FView;
  FView = nullptr;
  delete FTempContext;
  FTempContext = nullptr;
  // Records still waiting in the message queue will not reach WMOzelIslemler any more, so they are
  // freed here.
  qDeleteAll(FPosted);
  FPosted.clear();
}

void TDkChromium2::Loaded() {
  TControl::Loaded();
  if (!ComponentState().Contains(csDesigning))
    PrepareChromium();
}

// The view is in no layout, so its size follows the control by hand.
void TDkChromium2::resizeEvent(QResizeEvent *AEvent) {
  QWidget::resizeEvent(AEvent);
  if (FView)
    FView->Widget()->setGeometry(rect());
}

// FSaved doubles as the mark that this has run. A second ChainEvents would save the control's own
// handlers as the earlier ones, and each would then call itself without end. The chaining comes
// before the timer so that OnAfterCreated is already caught on the first attempt.
void TDkChromium2::PrepareChromium() {
  if (FSaved)
    return;
  // Pages may not close the browser by script.
  FChromium->Options.JavascriptCloseWindows = false;
  ChainEvents();
  FCreateTimer = new TTimer(this);
  FCreateTimer->SetInterval(100);
  FCreateTimer->SetOnTimer([this](TObject *S) { CreateBrowserTimer(S); });
  FCreateTimer->SetEnabled(true);
}

// The same root that StartChromeRuntime uses; a named cache is a folder directly below it.
QString TDkChromium2::RootCacheFolder() const { return ProgramFolder() + QStringLiteral("Temp/Chrome/"); }

// One attempt to make the page, repeated every 100 ms until it succeeds. The timer is off while
// this runs, so messages pumped during creation cannot start a second attempt.
void TDkChromium2::CreateBrowserTimer(TObject *) {
  FCreateTimer->SetEnabled(false);
  IDkTarayiciModul *Modul = DkTarayiciModul();
  // The request context is made once and kept across attempts, so the cache name counts only if it
  // is set before this first succeeds. Example: the name " rapor " is trimmed and gives the folder
  // Temp/Chrome/rapor/ under the program folder. Without a name no folder is made and the module
  // gets two empty strings.
  if (!FTempContext && Modul) {
    const QString Name = FCacheName.trimmed();
    QString Folder;
    if (!Name.isEmpty()) {
      Folder = RootCacheFolder() + Name + QLatin1Char('/');
      QDir().mkpath(Folder);
    }
    FTempContext = Modul->YeniBaglam(Name, Folder, kLanguage, this);
  }
  if (!FChromium->Initialized())
    FChromium->CreateBrowser(FView, FTempContext);
  if (FChromium->Initialized()) {
    // deleteLater, because this code runs inside the timer's own event.
    FCreateTimer->deleteLater();
    FCreateTimer = nullptr;
  } else {
    FCreateTimer->SetEnabled(true);
  }
}

// Moves each existing handler of the inner component into FSaved and puts one in its place that
// calls the saved handler and then does the control's share. A handler assigned directly to the
// inner component afterwards would replace the control's and cut off what depends on it, such as
// the waits.
void TDkChromium2::ChainEvents() {
  FSaved = std::make_unique<TSavedEvents>();
  TSavedEvents &S = *FSaved;
  TChromium *C = FChromium;
  S.AfterCreated = std::move(C->OnAfterCreated);
  C->OnAfterCreated = [this](TObject *Sender) {
    if (FSaved->AfterCreated)
      FSaved->AfterCreated(Sender);
    // Posted, so OnChromiumCreated runs after CreateBrowser has returned and the creation timer
    // has been dealt with.
    Post(pkBrowserCreated, nullptr);
  };
  S.LoadEnd = std::move(C->OnLoadEnd);
  C->OnLoadEnd = [this](TObject *Sender, const QString &AUrl, int AStatus) {
    if (FSaved->LoadEnd)
      FSaved->LoadEnd(Sender, AUrl, AStatus);
    // The status fits in the message itself, so no record is needed; the address is not passed on.
    PostMessage(Handle(), WM_OZELISLEMLER, pkLoadEnd, AStatus);
  };
  S.LoadError = std::move(C->OnLoadError);
  C->OnLoadError = [this](TObject *Sender, int ACode, const QString &AText, const QString &AUrl) {
    if (FSaved->LoadError)
      FSaved->LoadError(Sender, ACode, AText, AUrl);
    // Texts do not fit in a message parameter, so they travel in a heap record that Post and
    // WMOzelIslemler hand over.
    auto *R = new TLoadError;
    R->ErrorCode = ACode;
    R->ErrorText = AText;
    R->FailedUrl = AUrl;
    Post(pkLoadError, R);
  };
  S.ConsoleMessage = std::move(C->OnConsoleMessage);
  C->OnConsoleMessage = [this](TObject *Sender, unsigned ALevel, const QString &AMessage, const QString &ASource,
                               int ALine, bool &AResult) {
    if (FSaved->ConsoleMessage)
      FSaved->ConsoleMessage(Sender, ALevel, AMessage, ASource, ALine, AResult);
    // The marker is nine characters: the text from the tenth on is the value when the
    // line begins with it.
    if (AMessage.contains(kReadBackMarker))
      PostText(pkReadBack, AMessage.mid(kReadBackMarker.size()));
    // A read-back line is reported here as well, so the form's OnConsoleMessage also sees the
    // lines that GetExecuteJavaScript produces.
    auto *R = new TConsoleMsg;
    R->Level = ALevel;
    R->Message = AMessage;
    R->Source = ASource;
    R->Line = ALine;
    Post(pkConsoleMessage, R);
  };
  S.TextResultAvailable = std::move(C->OnTextResultAvailable);
  C->OnTextResultAvailable = [this](TObject *Sender, const QString &AText) {
    // Stored directly and not posted: HTML() is waiting for the flag and then reads the text.
    FHTML = AText;
    FHTMLState = true;
    if (FSaved->TextResultAvailable)
      FSaved->TextResultAvailable(Sender, AText);
  };
  S.ProcessMessageReceived = std::move(C->OnProcessMessageReceived);
  C->OnProcessMessageReceived = [this](TObject *Sender, const TChromiumProcessMessage &AMessage, bool &AResult) {
    if (FSaved->ProcessMessageReceived)
      FSaved->ProcessMessageReceived(Sender, AMessage, AResult);
    AResult = false;
    if (!AMessage.HasArguments)
      return;
    const QVariantList &A = AMessage.Arguments;
    if (AMessage.Name == QLatin1String("JSEVAL")) {
      // Only a successful evaluation is passed on; code that threw raises no OnJSEvalMessage.
      if (A.size() >= 2 && A.at(0).toBool())
        PostText(pkJSEvalResult, A.at(1).toString());
    } else if (AMessage.Name == QLatin1String("V8_HANDLER")) {
      auto *R = new TNativeMsg;
      // value() yields an empty variant for an index that is not there, so a short message gives
      // empty texts.
      R->Key = A.value(0).toString();
      R->Value = A.value(1).toString();
      Post(pkNativeMessage, R);
    }
  };
  S.Jsdialog = std::move(C->OnJsdialog);
  C->OnJsdialog = [this](TObject *Sender, const QString &AOrigin, TJsDialogType AType, const QString &AText,
                         const QString &ADefault, TJsDialogCallback &ACallback, bool &ASuppress, bool &AResult) {
    // Taken over: the page goes on at once unless the form's handler answers.
    AResult = true;
    if (FSaved->Jsdialog)
      FSaved->Jsdialog(Sender, AOrigin, AType, AText, ADefault, ACallback, ASuppress, AResult);
    // Set again because the form's handler may have changed it: the engine's own dialog is not
    // shown in any case. The text appears later from the message loop, after the page has had its
    // answer, and this goes for confirm and prompt as well as alert.
    AResult = true;
    if (FShowAlert)
      PostText(pkDialogText, AText);
  };
  S.BeforeContextMenu = std::move(C->OnBeforeContextMenu);
  C->OnBeforeContextMenu = [this](TObject *Sender, TChromiumMenuModel *AModel) {
    // The model is lent to the popup component for the length of these two handlers and taken back
    // below, since it dies with ShowContextMenu. The form's handler runs first, then
    // OnBeforePopup, so the latter sees the former's changes.
    FChromiumPopup->FModel = AModel;
    if (FSaved->BeforeContextMenu)
      FSaved->BeforeContextMenu(Sender, AModel);
    if (FChromiumPopup->OnBeforePopup)
      FChromiumPopup->OnBeforePopup(FChromiumPopup);
    FChromiumPopup->FModel = nullptr;
  };
  S.ContextMenuCommand = std::move(C->OnContextMenuCommand);
  C->OnContextMenuCommand = [this](TObject *Sender, int ACommandId, bool &AResult) {
    AResult = false;
    if (FSaved->ContextMenuCommand)
      FSaved->ContextMenuCommand(Sender, ACommandId, AResult);
    // Posted for built-in commands as well as the form's own, and whether or not the saved handler
    // marked the command as handled.
    PostMessage(Handle(), WM_OZELISLEMLER, pkMenuCommand, ACommandId);
  };
}

// Takes over the record: the caller must not touch it afterwards. While it is in the queue FPosted
// remembers it, so the destructor can free it; if it cannot be queued it is deleted here. A null
// record is allowed for kinds that carry no data.
void TDkChromium2::Post(TPostedKind AKind, TDkChromiumRecord *ARecord) {
  if (ARecord)
    FPosted.insert(ARecord);
  if (!PostMessage(Handle(), WM_OZELISLEMLER, AKind, reinterpret_cast<LPARAM>(ARecord))) {
    FPosted.remove(ARecord);
    delete ARecord;
  }
}

void TDkChromium2::PostText(TPostedKind AKind, const QString &AText) {
  auto *R = new TDkChromiumText;
  R->Text = AText;
  Post(AKind, R);
}

// Receives what Post and the direct PostMessage calls sent. The first switch lists the kinds whose
// LParam is a record and takes ownership; for pkLoadEnd and pkMenuCommand LParam is a plain number
// and must not be cast. A new kind with a record has to be added to both switches, or its record
// stays in FPosted until the control is destroyed.
void TDkChromium2::WMOzelIslemler(TMessage &Message) {
  // The record is this handler's whatever happens below.
  std::unique_ptr<TDkChromiumRecord> Record;
  switch (Message.WParam) {
  case pkConsoleMessage:
  case pkLoadError:
  case pkReadBack:
  case pkJSEvalResult:
  case pkNativeMessage:
  case pkDialogText:
    Record.reset(reinterpret_cast<TDkChromiumRecord *>(Message.LParam));
    FPosted.remove(Record.get());
    break;
  default: break;
  }
  switch (Message.WParam) {
  case pkMenuCommand:
    if (FChromiumPopup->OnCommand)
      FChromiumPopup->OnCommand(FChromiumPopup, static_cast<int>(Message.LParam));
    break;
  case pkBrowserCreated:
    if (FView)
      FView->Widget()->setGeometry(rect());
    // Set before the event, so a handler that calls Initialized() returns at once instead of
    // waiting.
    FInitializedState = true;
    if (OnChromiumCreated)
      OnChromiumCreated(this);
    break;
  case pkDialogText:
    if (auto *T = dynamic_cast<TDkChromiumText *>(Record.get()))
      ShowMessage(T->Text);
    break;
  case pkConsoleMessage:
    if (auto *M = dynamic_cast<TConsoleMsg *>(Record.get()); M && OnConsoleMessage)
      OnConsoleMessage(this, M->Level, M->Message, M->Source, M->Line);
    break;
  case pkLoadEnd:
    // This is also what LoadURLWait waits for: it ends when the value is no longer 0.
    FHttpStatusCode = static_cast<int>(Message.LParam);
    if (OnLoadEnd)
      OnLoadEnd(this, FHttpStatusCode);
    break;
  case pkLoadError:
    if (auto *E = dynamic_cast<TLoadError *>(Record.get()); E && OnLoadError)
      OnLoadError(this, E->ErrorCode, E->ErrorText, E->FailedUrl);
    break;
  case pkReadBack:
    if (auto *T = dynamic_cast<TDkChromiumText *>(Record.get())) {
      // The value is stored together with the flag that ends the wait in ReadBack.
      FJsVal = T->Text;
      FWaitBoolExJava = true;
    }
    break;
  case pkJSEvalResult:
    if (auto *T = dynamic_cast<TDkChromiumText *>(Record.get()); T && OnJSEvalMessage)
      OnJSEvalMessage(this, T->Text);
    break;
  case pkNativeMessage:
    if (auto *N = dynamic_cast<TNativeMsg *>(Record.get()); N && OnNativeMessage)
      OnNativeMessage(this, N->Key, N->Value);
    break;
  default: break;
  }
}

// Waits by pumping the message loop on the same thread, so other handlers, even one that destroys
// this control, can run meanwhile. The result says whether the control still exists, not whether
// the condition came true: running out of time also gives true. A negative limit returns at once
// without pumping.
bool TDkChromium2::WaitUntil(const std::function<bool()> &APred, int ATimeOut) {
  if (ATimeOut < 0)
    return true;
  // A shared copy, because the member itself goes with the control.
  const std::shared_ptr<bool> Alive = FAlive;
  QElapsedTimer E;
  E.start();
  while (*Alive && !APred() && E.elapsed() <= ATimeOut) {
    Application->ProcessMessages();
    // The flag is tested before the condition each time, since the condition reads members of the
    // control. The short sleep keeps the loop from using a whole processor core.
    if (*Alive && !APred())
      QThread::msleep(2);
  }
  return *Alive;
}

// Clears the flag itself, after the caller has sent its request. The answer must therefore arrive
// while messages are pumped, not within the call that asks for it.
bool TDkChromium2::WaitFlag(bool &AFlag, int ATimeOut) {
  AFlag = false;
  return WaitUntil([&AFlag] { return AFlag; }, ATimeOut);
}

void TDkChromium2::LoadURL(const QString &AURL) { FChromium->LoadURL(AURL); }

// Returns the status of the finished load, -1 when there is no page yet, and 0 when the time ran
// out or the control was destroyed meanwhile. A limit of 0 or less becomes the largest int, about
// 24 days in milliseconds, because WaitUntil would return at once on a negative one.
int TDkChromium2::LoadURLWait(const QString &AURL, int ATimeOut) {
  if (!FChromium->Initialized())
    return -1;
  FHttpStatusCode = 0;
  FChromium->LoadURL(AURL);
  const bool Alive = WaitUntil([this] { return FHttpStatusCode != 0; },
                               ATimeOut <= 0 ? std::numeric_limits<int>::max() : ATimeOut);
  return Alive ? FHttpStatusCode : 0;
}

void TDkChromium2::LoadString(const QString &AHTML) { FChromium->LoadString(AHTML); }

// A missing or unreadable file leaves the current page as it is. The type is judged by the
// extension alone, not by the content: rapor.html is loaded as text/html;charset=utf-8.
void TDkChromium2::LoadFromFile(const QString &AFileName) {
  QFile F(AFileName);
  if (!QFileInfo(AFileName).isFile() || !F.open(QIODevice::ReadOnly))
    return;
  const QString Mime = QMimeDatabase().mimeTypeForFile(AFileName, QMimeDatabase::MatchExtension).name();
  FChromium->LoadData(F.readAll(), Mime + QStringLiteral(";charset=utf-8"));
}

void TDkChromium2::ExecuteJavaScript(const QString &ACode) { FChromium->ExecuteJavaScript(ACode); }

// Has the page print the value to its console behind the marker and picks it up from there. For
// 2+3 the script is console.log("dkreturn="+(2+3)); and the line dkreturn=5 gives 5. ACode must be
// a single expression: a statement or a closing semicolon breaks the parentheses, and then no
// marked line is printed.
QString TDkChromium2::ReadBack(const char *AConsoleCall, const QString &ACode) {
  FWaitBoolExJava = false;
  // The expression stands in parentheses: "2+3" reads back 5 and "x==null" a Boolean, not
  // the marker joined with the first operand.
  ExecuteJavaScript(QStringLiteral("%1(\"%2\"+(%3));").arg(QLatin1String(AConsoleCall), kReadBackMarker, ACode));
  // False means that the control has been destroyed, so its members must not be read any more.
  if (!WaitFlag(FWaitBoolExJava, 2000))
    return QString();
  return FJsVal;
}

QString TDkChromium2::GetExecuteJavaScript(const QString &ACode) { return ReadBack("console.log", ACode); }

QString TDkChromium2::GetExecuteJavaScriptInfo(const QString &ACode) { return ReadBack("console.info", ACode); }

// Does not wait: the result comes later through OnJSEvalMessage. Since eval runs the code, it may
// hold whole statements, unlike that of GetExecuteJavaScript.
void TDkChromium2::ExecuteJavaScriptEval(const QString &ACode) {
  FChromium->SendProcessMessage({QStringLiteral("JSEVAL"), {ACode}, true});
}

void TDkChromium2::ControlFocus(const QString &AElementsByName) {
  ExecuteJavaScript(ElementByName(AElementsByName) + QStringLiteral(".focus();"));
}

void TDkChromium2::FillFormClick(const QString &AElementsByName) {
  ExecuteJavaScript(ElementByName(AElementsByName) + QStringLiteral(".click();"));
}

// The value goes in as an escaped literal, so quotes and line breaks in it cannot end the
// statement. Setting value from a script raises no input or change event, so page code that
// listens for these does not notice.
void TDkChromium2::FillFormInput(const QString &AElementsByName, const QString &AValue) {
  ExecuteJavaScript(ElementByName(AElementsByName) + QStringLiteral(".value = ") + JsLiteral(AValue) +
                    QLatin1Char(';'));
}

void TDkChromium2::FillFormCheckBox(const QString &AElementsByName, bool AState) {
  ExecuteJavaScript(ElementByName(AElementsByName) + QStringLiteral(".checked = ") +
                    (AState ? QStringLiteral("true;") : QStringLiteral("false;")));
}

// A radio group shares one name; ARadioIndex picks the button by its position in the page,
// starting at 0.
void TDkChromium2::FillFormRadio(const QString &AElementsByName, bool AState, int ARadioIndex) {
  ExecuteJavaScript(ElementByName(AElementsByName, ARadioIndex) + QStringLiteral(".checked = ") +
                    (AState ? QStringLiteral("true;") : QStringLiteral("false;")));
}

// With ASelectIndex the value is a position starting at 0: "2" selects the third entry, "-1"
// clears the selection, and text that is no number counts as 0. Otherwise it is compared with the
// value of the options, not with the text they show.
void TDkChromium2::FillFormCombo(const QString &AElementsByName, const QString &AValue, bool ASelectIndex) {
  if (ASelectIndex)
    ExecuteJavaScript(ElementByName(AElementsByName) + QStringLiteral(".selectedIndex = %1;").arg(AValue.toInt()));
  else
    ExecuteJavaScript(ElementByName(AElementsByName) + QStringLiteral(".value = ") + JsLiteral(AValue) +
                      QLatin1Char(';'));
}

// Asks for the page source and pumps messages for up to 2 seconds until the answer is stored, so
// other handlers of the form can run before this returns.
QString TDkChromium2::HTML() {
  FHTMLState = false;
  FChromium->RetrieveHTML();
  if (!WaitFlag(FHTMLState, 2000))
    return QString();
  return FHTML;
}

// Fetches the whole source on each call and searches that, tags included, not just the visible
// text.
bool TDkChromium2::SearchString(const QString &AValue) { return HTML().contains(AValue, Qt::CaseSensitive); }

QString TDkChromium2::URL() const { return FChromium->DocumentURL(); }

void TDkChromium2::StopLoad() { FChromium->StopLoad(); }
void TDkChromium2::Reload() { FChromium->Reload(); }
void TDkChromium2::ReloadIgnoreCache() { FChromium->ReloadIgnoreCache(); }
void TDkChromium2::GoBack() { FChromium->GoBack(); }
void TDkChromium2::GoForward() { FChromium->GoForward(); }
void TDkChromium2::Print() { FChromium->Print(); }
void TDkChromium2::DkShowDevTools() { FChromium->ShowDevTools(nullptr); }

// The name takes effect when CreateBrowserTimer makes the request context; a context that exists
// already keeps its folder.
void TDkChromium2::CacheName(const QString &ACacheNeme, bool AClearCache) {
  if (AClearCache)
    DeleteCache(ACacheNeme);
  FCacheName = ACacheNeme;
}

void TDkChromium2::DeleteCache(const QString &ACacheNeme) {
  // Only a folder directly inside the root cache folder.
  const QString Name = ACacheNeme.trimmed();
  // An empty name would delete the whole root, and a separator or a dot name would lead to another
  // folder. So "rapor" removes Temp/Chrome/rapor, while "../x" removes nothing.
  if (Name.isEmpty() || Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\')) || Name == QLatin1String("..") ||
      Name == QLatin1String("."))
    return;
  TDkGenelCmp::DeleteFolder(RootCacheFolder() + Name);
}

void TDkChromium2::DeleteCookies(const QString &AUrl, const QString &ACookieName, bool ADeleteImmediately) {
  // The cookie store acts at once: there is nothing to flush.
  Q_UNUSED(ADeleteImmediately);
  FChromium->DeleteCookies(AUrl, ACookieName);
}

// Waits up to 10 seconds for the page. The pumping is what lets the creation timer fire and the
// posted pkBrowserCreated arrive. It returns in the same way when the time runs out, so the caller
// is not told which of the two happened.
void TDkChromium2::Initialized() {
  if (FInitializedState)
    return;
  WaitUntil([this] { return FInitializedState; }, 10000);
}

