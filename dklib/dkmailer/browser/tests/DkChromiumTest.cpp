// The embedded browser on the real engine (headless), against servers on the loopback.
// One hosting form serves the cases that need no handlers of their own; the cases that set
// the inner component's events before loading, or a cache of their own, make their form.
#include "dklib/dkmailer/DkChromium2U.h"

#include "dklib/core/general/DkMessagesU.h"
#include "platform/ui/Forms.h"
#include "platform/ui/NewControl.h"
#include "testing/BrowserTrust.h"
#include "testing/EventLoop.h"
#include "testing/ChildTest.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ModalWindow.h"
#include "testing/ScreenColour.h"
#include "testing/Screenshot.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QOpenGLContext>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using namespace DkChromium2;

namespace {

const QByteArray kPage = R"(<html><head><title>Sayfa</title></head><body>
<h1>Merhaba Dünya</h1>
<input name="ad" value="">
<input type="hidden" name="gizli">
<select name="sec"><option value="a">A</option><option value="b">B</option><option value="c">C</option></select>
<input type="checkbox" name="onay">
<input type="radio" name="tip" value="1"><input type="radio" name="tip" value="2">
</body></html>)";

// The browser's own trust: the test authority in an NSS database under a home folder of
// the test program, made before the engine starts; the shared form and server go with it.
class TBrowserEnvironment : public Testing::TBrowserTrustEnvironment {
public:
  void TearDown() override;
};

// What the hosting form's handlers saw.
struct TSeen {
  QStringList Console;     // control's OnConsoleMessage: "level|message|line"
  QStringList RawConsole;  // the inner component's handler, at the engine's callback
  QList<int> LoadEnds;
  QStringList LoadErrors;  // "code|url"
  QStringList Evals;
  QStringList Natives;     // "key=value"
  QList<int> Commands;
};

// A form hosting the control, loaded as a designed form is.
struct THost {
  std::unique_ptr<TForm> Form;
  TDkChromium2 *Browser = nullptr;
  TSeen Seen;

  explicit THost(const std::function<void(TDkChromium2 *)> &ABeforeLoad = {}) {
    Form = std::make_unique<TForm>();
    Form->SetCaption("Tarayıcı");
    Form->resize(800, 560);
    Browser = NewControl<TDkChromium2>(Form.get(), Form.get(), "DkChromium1", 0, 0, 800, 560);
    Browser->SetAlign(alClient);
    if (ABeforeLoad)
      ABeforeLoad(Browser);
    Form->BeginLoading();
    Form->EndLoading();
    Form->show();
    Listen();
  }

  // The form's handlers, recording into Seen.
  void Listen() {
    Browser->OnConsoleMessage = [this](TObject *, unsigned L, const QString &M, const QString &, int Line) {
      Seen.Console << QString("%1|%2|%3").arg(L).arg(M).arg(Line);
    };
    Browser->OnLoadEnd = [this](TObject *, int S) { Seen.LoadEnds << S; };
    Browser->OnLoadError = [this](TObject *, int Code, const QString &, const QString &Url) {
      Seen.LoadErrors << QString("%1|%2").arg(Code).arg(Url);
    };
    Browser->OnJSEvalMessage = [this](TObject *, const QString &R) { Seen.Evals << R; };
    Browser->OnNativeMessage = [this](TObject *, const QString &K, const QString &V) { Seen.Natives << K + "=" + V; };
    Browser->ChromiumPopup()->OnCommand = [this](TObject *, int Id) { Seen.Commands << Id; };
  }
};

std::unique_ptr<THost> gHost;
std::unique_ptr<Testing::TLoopbackHttpServer> gServer;

void TBrowserEnvironment::TearDown() {
  gHost.reset();
  gServer.reset();
  Testing::Settle();
}

[[maybe_unused]] testing::Environment *const gEnvironment =
    testing::AddGlobalTestEnvironment(new TBrowserEnvironment);

class DkChromiumTest : public testing::Test {
protected:
  void SetUp() override {
    if (!gServer) {
      gServer = std::make_unique<Testing::TLoopbackHttpServer>();
      gServer->Route("/page", 200, kPage, "text/html; charset=utf-8");
      gServer->Route("/native", 200, "<html><body><script>dkNative('yuklendi','evet');</script></body></html>",
                     "text/html; charset=utf-8");
    }
    if (!gHost) {
      gHost = std::make_unique<THost>([](TDkChromium2 *B) {
        B->Chromium()->OnConsoleMessage = [](TObject *, unsigned, const QString &M, const QString &, int, bool &) {
          gHost->Seen.RawConsole << M;
        };
      });
      gHost->Browser->Initialized();
    }
    Host = gHost.get();
    B = Host->Browser;
    ASSERT_TRUE(B->InitializedState());
    B->SetShowAlert(false);
    B->ChromiumPopup()->OnBeforePopup = nullptr;
    Host->Listen();
    ASSERT_EQ(B->LoadURLWait(gServer->Url("/page"), 10000), 200);
    Host->Seen = TSeen();
  }

  // Waits until the list holds at least AMin entries.
  template <class L> bool WaitCount(const L &AList, int AMin, int AMs = 5000) {
    return Testing::WaitFor([&] { return AList.size() >= AMin; }, AMs);
  }

  THost *Host = nullptr;
  TDkChromium2 *B = nullptr;
};

TEST_F(DkChromiumTest, ReadBackGivesTheExpressionsTextAndKeepsTheLastValueWhenNoneArrives) {
  const struct {
    const char *Code;
    const char *Value;
  } Cases[] = {{"6*7", "42"},
               {"document.title", "Sayfa"},
               {"'a' + \"b\"", "ab"},
               {"document.getElementsByName('sec')[0].options.length", "3"},
               {"null", "null"}};
  for (const auto &C : Cases)
    EXPECT_EQ(B->GetExecuteJavaScript(C.Code).toStdString(), C.Value) << C.Code;
  // The whole expression is read back, whatever its operators.
  EXPECT_EQ(B->GetExecuteJavaScriptInfo("2+3"), "5");
  EXPECT_EQ(B->GetExecuteJavaScript("document.getElementById('yok')==null"), "true");
  // Both calls reached the form as console lines too (console.info has the same severity).
  EXPECT_TRUE(Host->Seen.Console.contains(QString("%1|dkreturn=42|1").arg(LOGSEVERITY_INFO)));
  EXPECT_TRUE(Host->Seen.Console.contains(QString("%1|dkreturn=5|1").arg(LOGSEVERITY_INFO)));

  // A line carrying the marker later than its start: the text from its tenth character on.
  B->ExecuteJavaScript("console.log('abcdkreturn=7');");
  EXPECT_EQ(B->GetExecuteJavaScript("(function(){ throw new Error('yok'); })()"), "rn=7");
  // A line without the marker only reaches the form; a throwing expression leaves the
  // last value.
  B->ExecuteJavaScript("console.warn('sadece satır');");
  EXPECT_EQ(B->GetExecuteJavaScript("tanimsizDegisken.alan"), "rn=7");
  EXPECT_TRUE(Host->Seen.Console.contains(QString("%1|abcdkreturn=7|1").arg(LOGSEVERITY_INFO)));
  EXPECT_TRUE(Host->Seen.Console.contains(QString("%1|sadece satır|1").arg(LOGSEVERITY_WARNING)));
}

TEST_F(DkChromiumTest, LoadURLWaitGivesTheStatusAndTheTimeOut) {
  const struct {
    const char *Path;
    int Status;
  } Cases[] = {{"/page", 200}, {"/yok", 404}, {"/native", 200}};
  for (const auto &C : Cases) {
    EXPECT_EQ(B->LoadURLWait(gServer->Url(C.Path), 10000), C.Status) << C.Path;
    EXPECT_EQ(B->HttpStatusCode(), C.Status) << C.Path;
    EXPECT_EQ(B->URL(), gServer->Url(C.Path)) << C.Path;
  }
  // Load ends reach the form; none of these is a load error.
  EXPECT_EQ(Host->Seen.LoadEnds, QList<int>({200, 404, 200}));
  EXPECT_TRUE(Host->Seen.LoadErrors.isEmpty()) << Host->Seen.LoadErrors.join(",").toStdString();
  // The browser asks for Turkish pages.
  EXPECT_TRUE(gServer->Last().Headers.value("accept-language").startsWith("tr-TR"))
      << gServer->Last().Headers.value("accept-language").toStdString();

  // A server that accepts and never answers: the limited wait (whatever its length) ends
  // with 0.
  QTcpServer Silent;
  ASSERT_TRUE(Silent.listen(QHostAddress::LocalHost));
  EXPECT_EQ(B->LoadURLWait(QString("http://127.0.0.1:%1/bekle").arg(Silent.serverPort()), 200), 0);
  B->StopLoad();
}

TEST_F(DkChromiumTest, WaitsBeforeTheBrowserExistsAndWhileTheFormGoes) {
  THost Other;
  // The creation timer has not run yet: no browser to navigate.
  EXPECT_FALSE(Other.Browser->InitializedState());
  EXPECT_EQ(Other.Browser->LoadURLWait(gServer->Url("/page"), 1000), -1);
  Other.Browser->Initialized();
  ASSERT_TRUE(Other.Browser->InitializedState());
  // Once the creation was reported, asking again returns at once (no second wait).
  Other.Browser->Initialized();

  // A page's window.close() (allowed by the engine on a fresh history) closes nothing; the
  // form still hears of it.
  ASSERT_EQ(Other.Browser->LoadURLWait(gServer->Url("/page"), 10000), 200);
  int BeforeClose = 0;
  Other.Browser->Chromium()->OnBeforeClose = [&](TObject *) { ++BeforeClose; };
  Other.Browser->ExecuteJavaScript("window.close();");
  EXPECT_TRUE(Testing::WaitFor([&] { return BeforeClose > 0; }, 3000));
  Other.Browser->Chromium()->OnBeforeClose = nullptr;
  EXPECT_TRUE(Other.Browser->Chromium()->Initialized());
  EXPECT_EQ(Other.Browser->GetExecuteJavaScript("6*7"), "42");

  QTcpServer Silent;
  ASSERT_TRUE(Silent.listen(QHostAddress::LocalHost));
  // Closing the hosting form ends a wait without time limit.
  TForm *Form = Other.Form.get();
  QTimer::singleShot(400, Form, [&Other] { Other.Form.reset(); });
  EXPECT_EQ(Other.Browser->LoadURLWait(QString("http://127.0.0.1:%1/bekle").arg(Silent.serverPort()), 0), 0);
  EXPECT_EQ(Other.Form, nullptr);
}

TEST_F(DkChromiumTest, FillsFormElementsByName) {
  const QString Texts[] = {"tırnak \" ters \\ bölü", "satır\nsonu\r\nve devamı", "</script><b>'tek'</b>",
                           "şğüİı"};
  for (const QString &T : Texts) {
    B->FillFormInput("gizli", T);
    EXPECT_EQ(B->GetExecuteJavaScript("encodeURIComponent(document.getElementsByName('gizli')[0].value)"),
              QString::fromLatin1(QUrl::toPercentEncoding(T, "-_.!~*'()")))
        << T.toStdString();
  }
  B->FillFormInput("ad", "Ayşe \"Hanım\"");
  EXPECT_EQ(B->GetExecuteJavaScript("document.getElementsByName('ad')[0].value"), "Ayşe \"Hanım\"");

  const struct {
    const char *Value;
    bool SelectIndex;
    const char *Index;
  } Combos[] = {{"2", true, "2"}, {"0", true, "0"}, {"b", false, "1"}, {"c", false, "2"}};
  for (const auto &C : Combos) {
    B->FillFormCombo("sec", C.Value, C.SelectIndex);
    EXPECT_EQ(B->GetExecuteJavaScript("document.getElementsByName('sec')[0].selectedIndex").toStdString(),
              C.Index)
        << C.Value << " " << C.SelectIndex;
  }

  B->FillFormCheckBox("onay", true);
  B->FillFormRadio("tip", true, 1);
  EXPECT_EQ(B->GetExecuteJavaScript("[document.getElementsByName('onay')[0].checked,"
                                    " document.getElementsByName('tip')[0].checked,"
                                    " document.getElementsByName('tip')[1].checked].join()"),
            "true,false,true");
  B->FillFormCheckBox("onay", false);
  B->ControlFocus("ad");
  EXPECT_EQ(B->GetExecuteJavaScript("document.getElementsByName('onay')[0].checked + '|' +"
                                    " document.activeElement.name"),
            "false|ad");
  B->ExecuteJavaScript("document.getElementsByName('onay')[0].onclick = function(){ console.log('tık'); };");
  B->FillFormClick("onay");
  EXPECT_EQ(B->GetExecuteJavaScript("document.getElementsByName('onay')[0].checked"), "true");
  EXPECT_TRUE(Host->Seen.Console.contains(QString("%1|tık|1").arg(LOGSEVERITY_INFO)));
}

TEST_F(DkChromiumTest, ScriptDialogsWithoutAlertShowNothingAndThePageGoesOn) {
  // alert returns at once, confirm answers false, prompt nothing.
  EXPECT_EQ(B->GetExecuteJavaScript("(alert('uyarı'), [confirm('emin misiniz?'), prompt('ad?', 'x')].join('|'))"),
            "false|");
  Testing::Settle();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DkChromiumTest, ScriptDialogsWithAlertShowTheTextAfterThePageWentOn) {
  B->SetShowAlert(true);
  QStringList Shown;
  bool PageWentOn = false;
  Testing::WhenModal<TForm>([&](TForm *F) {
    for (QLabel *L : F->findChildren<QLabel *>())
      Shown << L->text();
    // The page's script goes on while the box is up.
    PageWentOn = Testing::WaitFor([&] { return Host->Seen.RawConsole.contains("dkreturn=devam"); }, 3000);
    F->SetModalResult(mrOk);
  });
  EXPECT_EQ(B->GetExecuteJavaScript("(alert('Kayıt Kaydedildi'), 'devam')"), "devam");
  ASSERT_TRUE(Testing::WaitFor([&] { return !Shown.isEmpty(); }, 3000));
  EXPECT_TRUE(Shown.contains("Kayıt Kaydedildi")) << Shown.join("/").toStdString();
  EXPECT_TRUE(PageWentOn);
}

TEST_F(DkChromiumTest, EvaluationAndNativeMessagesReachTheForm) {
  B->ExecuteJavaScriptEval("throw new Error('hata')");
  B->ExecuteJavaScriptEval("1+1");
  B->ExecuteJavaScriptEval("tanimsiz()");
  B->ExecuteJavaScriptEval("'ş'.repeat(3)");
  ASSERT_TRUE(WaitCount(Host->Seen.Evals, 2));
  Testing::WaitFor([] { return false; }, 200);
  // Only the successful results, in order.
  EXPECT_EQ(Host->Seen.Evals, QStringList({"2", "şşş"}));

  B->ExecuteJavaScript("dkNative('k', 'v'); dkNative('anahtar', 'değer \"1\"');");
  ASSERT_TRUE(WaitCount(Host->Seen.Natives, 2));
  EXPECT_EQ(Host->Seen.Natives, QStringList({"k=v", "anahtar=değer \"1\""}));

  // A page that calls at once, before the channel is up.
  Host->Seen.Natives.clear();
  EXPECT_EQ(B->LoadURLWait(gServer->Url("/native"), 10000), 200);
  ASSERT_TRUE(WaitCount(Host->Seen.Natives, 1));
  EXPECT_EQ(Host->Seen.Natives, QStringList({"yuklendi=evet"}));
}

TEST_F(DkChromiumTest, ContextMenuItemsAddedWhileBuildingArriveAsCommands) {
  QWebEngineView *View = B->View();
  ASSERT_NE(View, nullptr);
  // Outside the menu's building nothing can be added.
  EXPECT_FALSE(B->ChromiumPopup()->AddItem(26501, "x"));
  B->ChromiumPopup()->OnBeforePopup = [](TObject *S) {
    auto *P = static_cast<TChromiumPopup *>(S);
    EXPECT_TRUE(P->AddSeparator());
    EXPECT_TRUE(P->AddItem(26501, "Geliştirici araçlarını aç"));
    EXPECT_TRUE(P->AddCheckItem(26503, "İşaretli"));
    TChromiumMenuModel *Sub = P->AddSubMenu(26510, "Alt");
    ASSERT_NE(Sub, nullptr);
    Sub->AddRadioItem(26511, "Bir", 1);
  };
  emit View->customContextMenuRequested(QPoint(20, 20));
  QMenu *Menu = nullptr;
  ASSERT_TRUE(Testing::WaitFor([&] {
    Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return Menu != nullptr;
  }));
  QStringList Texts;
  QAction *Ours = nullptr;
  for (QAction *A : Menu->actions()) {
    Texts << (A->isSeparator() ? "-" : A->text());
    if (A->data().toInt() == 26501)
      Ours = A;
  }
  // The browser's own items first, then the form's.
  EXPECT_EQ(Texts, QStringList({"Geri", "İleri", "Yeniden Yükle", "-", "Geliştirici araçlarını aç", "İşaretli",
                                "Alt"}));
  ASSERT_NE(Ours, nullptr);
  Ours->trigger();
  Menu->close();
  ASSERT_TRUE(WaitCount(Host->Seen.Commands, 1));
  EXPECT_EQ(Host->Seen.Commands, QList<int>({26501}));
  EXPECT_EQ(B->ChromiumPopup()->FModel, nullptr);
}

TEST_F(DkChromiumTest, PostedRecordsWithoutHandlersAreFreed) {
  B->OnConsoleMessage = nullptr;
  B->OnLoadError = nullptr;
  B->OnNativeMessage = nullptr;
  B->OnJSEvalMessage = nullptr;
  auto *C = new TConsoleMsg;
  C->Message = "kimse dinlemiyor";
  auto *E = new TLoadError;
  E->ErrorText = "hata";
  auto *N = new TNativeMsg;
  N->Key = "k";
  auto *T = new TDkChromiumText;
  T->Text = "sonuç";
  EXPECT_TRUE(PostMessage(B->Handle(), WM_OZELISLEMLER, pkConsoleMessage, reinterpret_cast<LPARAM>(C)));
  EXPECT_TRUE(PostMessage(B->Handle(), WM_OZELISLEMLER, pkLoadError, reinterpret_cast<LPARAM>(E)));
  EXPECT_TRUE(PostMessage(B->Handle(), WM_OZELISLEMLER, pkNativeMessage, reinterpret_cast<LPARAM>(N)));
  EXPECT_TRUE(PostMessage(B->Handle(), WM_OZELISLEMLER, pkJSEvalResult, reinterpret_cast<LPARAM>(T)));
  // The engine's own lines with no handler set go the same way.
  B->ExecuteJavaScript("console.log('dkreturn=serbest'); dkNative('a', 'b');");
  Testing::WaitFor([] { return false; }, 300);
  EXPECT_TRUE(Host->Seen.Console.isEmpty());
  EXPECT_TRUE(Host->Seen.Natives.isEmpty());
}

TEST_F(DkChromiumTest, HtmlSearchUrlAndFiles) {
  EXPECT_TRUE(B->HTML().contains("<h1>Merhaba Dünya</h1>"));
  EXPECT_TRUE(B->SearchString("Merhaba Dünya"));
  EXPECT_FALSE(B->SearchString("merhaba dünya"));
  EXPECT_EQ(B->URL(), gServer->Url("/page"));

  // A missing file changes nothing.
  B->LoadFromFile(Testing::Home() + "yok.html");
  Testing::WaitFor([] { return false; }, 300);
  EXPECT_EQ(B->URL(), gServer->Url("/page"));
  EXPECT_TRUE(B->SearchString("Merhaba Dünya"));

  QFile F(Testing::Home() + "sayfa.html");
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("<html><body><p id=\"p\">Dosyadan ğüşiöç</p></body></html>");
  F.close();
  B->LoadFromFile(F.fileName());
  ASSERT_TRUE(Testing::WaitFor([&] { return B->SearchString("Dosyadan ğüşiöç"); }, 5000));
  EXPECT_EQ(B->GetExecuteJavaScript("document.getElementById('p').textContent"), "Dosyadan ğüşiöç");

  B->LoadString("<html><body><i>Metinden</i></body></html>");
  ASSERT_TRUE(Testing::WaitFor([&] { return B->SearchString("<i>Metinden</i>"); }, 5000));
}

TEST_F(DkChromiumTest, KeysReachTheFormBeforeThePage) {
  QList<int> Keys;
  B->Chromium()->OnPreKeyEvent = [&](TObject *, const TChromiumKeyEvent &E, bool &AHandled) {
    Keys << (E.Kind == ketRawKeyDown ? E.WindowsKeyCode : -E.WindowsKeyCode);
    AHandled = E.WindowsKeyCode == VK_F12;
  };
  QWidget *Proxy = B->View()->focusProxy();
  ASSERT_NE(Proxy, nullptr);
  QKeyEvent Down(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QKeyEvent Up(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier);
  QCoreApplication::sendEvent(Proxy, &Down);
  QCoreApplication::sendEvent(Proxy, &Up);
  B->Chromium()->OnPreKeyEvent = nullptr;
  EXPECT_EQ(Keys, QList<int>({VK_F12, -VK_F12}));
  EXPECT_TRUE(Down.isAccepted());
}

TEST_F(DkChromiumTest, DeveloperToolsOpenInTheirOwnWindow) {
  B->DkShowDevTools();
  QWebEngineView *Tools = B->Chromium()->DevToolsView();
  ASSERT_NE(Tools, nullptr);
  EXPECT_TRUE(Tools->isWindow());
  EXPECT_TRUE(Tools->isVisible());
  EXPECT_TRUE(Testing::WaitFor([&] { return Tools->page()->url().scheme() == "devtools"; }, 5000))
      << Tools->page()->url().toString().toStdString();
  B->Chromium()->CloseDevTools();
  EXPECT_EQ(B->Chromium()->DevToolsView(), nullptr);
}

TEST_F(DkChromiumTest, CertificatesOfTheTrustedAuthorityLoadAndOthersAreRefused) {
  const Testing::TTestCertificates &C = Testing::TestCertificates();
  Testing::TLoopbackHttpServer Trusted(C.ServerCertPem, C.ServerKeyPem);
  Trusted.Route("/guvenli", 200, "<html><body>güvenli</body></html>", "text/html; charset=utf-8");
  EXPECT_EQ(B->LoadURLWait(Trusted.Url("/guvenli"), 10000), 200);
  EXPECT_TRUE(B->SearchString("güvenli"));

  Testing::TLoopbackHttpServer Untrusted(C.UntrustedCertPem, C.UntrustedKeyPem);
  Untrusted.Route("/guvensiz", 200, "<html><body>güvensiz</body></html>", "text/html; charset=utf-8");
  Host->Seen.LoadEnds.clear();
  // No load end: the limited wait (whatever its length) runs out; the refusal is a load error.
  EXPECT_EQ(B->LoadURLWait(Untrusted.Url("/guvensiz"), 200), 0);
  ASSERT_TRUE(WaitCount(Host->Seen.LoadErrors, 1));
  EXPECT_EQ(Host->Seen.LoadErrors.first(), "-202|" + Untrusted.Url("/guvensiz"));
  EXPECT_TRUE(Host->Seen.LoadEnds.isEmpty());
  EXPECT_FALSE(B->SearchString("güvensiz"));
}

TEST_F(DkChromiumTest, NamedCacheLivesInItsFolderAndIsDeleted) {
  const QString Folder = Testing::Home() + "Temp/Chrome/u1/";
  // An old cache of the same name goes when the name is set with clearing.
  QDir().mkpath(Folder);
  QFile Old(Folder + "eski.txt");
  ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
  Old.close();
  gServer->Route("/onbellek", 200, "<html><body>önbellek</body></html>", "text/html; charset=utf-8",
                 {"Cache-Control: max-age=3600"});
  {
    THost Cached([](TDkChromium2 *Br) { Br->CacheName("u1", true); });
    EXPECT_FALSE(QFile::exists(Folder + "eski.txt"));
    Cached.Browser->Initialized();
    EXPECT_EQ(Cached.Browser->LoadURLWait(gServer->Url("/onbellek"), 10000), 200);
    // The engine writes its cache files there.
    EXPECT_TRUE(Testing::WaitFor(
        [&] {
          QDirIterator It(Folder, QDir::Files, QDirIterator::Subdirectories);
          return It.hasNext();
        },
        5000));
  }
  Testing::Settle();
  // The engine writes its last state files there a moment after the browser went: the
  // folder is deleted once nothing comes any more.
  EXPECT_TRUE(Testing::WaitFor(
      [&] {
        B->DeleteCache("u1");
        Testing::WaitFor([] { return false; }, 300);
        return !QDir(Folder).exists();
      },
      10000));
  // Names that would leave the root cache folder are not deleted.
  QDir().mkpath(Testing::Home() + "Temp/Chrome/Cache");
  B->DeleteCache("..");
  B->DeleteCache("");
  EXPECT_TRUE(QDir(Testing::Home() + "Temp/Chrome/Cache").exists());
}

TEST_F(DkChromiumTest, CookiesAreDeleted) {
  B->ExecuteJavaScript("document.cookie = 'oturum=1; path=/'; document.cookie = 'dil=tr; path=/';");
  ASSERT_TRUE(Testing::WaitFor([&] { return B->GetExecuteJavaScript("document.cookie").contains("dil=tr"); }));
  B->DeleteCookies(gServer->Url("/"), "oturum", true);
  EXPECT_TRUE(Testing::WaitFor([&] { return B->GetExecuteJavaScript("document.cookie") == "dil=tr"; }, 3000));
  B->DeleteCookies("", "", true);
  EXPECT_TRUE(Testing::WaitFor([&] { return B->GetExecuteJavaScript("document.cookie").isEmpty(); }, 3000));
}

TEST_F(DkChromiumTest, InnerHandlersSetBeforeLoadingRunFirst) {
  auto Log = std::make_shared<QStringList>();
  THost Own([Log](TDkChromium2 *Br) {
    TChromium *C = Br->Chromium();
    EXPECT_EQ(C->Name(), "Chromium");
    EXPECT_EQ(Br->ChromiumPopup()->Name(), "ChromiumPopup");
    C->OnAfterCreated = [Log](TObject *) { *Log << "ic:olusturuldu"; };
    C->OnLoadEnd = [Log](TObject *, const QString &, int S) { *Log << QString("ic:yuklendi %1").arg(S); };
    C->OnConsoleMessage = [Log](TObject *, unsigned, const QString &M, const QString &, int, bool &) {
      *Log << "ic:konsol " + M;
    };
    C->OnTextResultAvailable = [Log](TObject *, const QString &T) {
      *Log << QString("ic:metin %1").arg(T.contains("Merhaba"));
    };
    C->OnProcessMessageReceived = [Log](TObject *, const TChromiumProcessMessage &M, bool &) {
      *Log << "ic:mesaj " + M.Name;
    };
    // This handler answers the confirm itself.
    C->OnJsdialog = [Log](TObject *, const QString &, TJsDialogType T, const QString &Text, const QString &,
                          TJsDialogCallback &Cb, bool &, bool &) {
      *Log << "ic:diyalog " + Text;
      if (T == jdtConfirm)
        Cb.Cont(true, QString());
    };
    C->OnBeforeContextMenu = [Log](TObject *, TChromiumMenuModel *M) {
      *Log << "ic:menu";
      M->Clear();
    };
    C->OnContextMenuCommand = [Log](TObject *, int Id, bool &) { *Log << QString("ic:komut %1").arg(Id); };
    Br->OnChromiumCreated = [Log](TObject *) { *Log << "kontrol:olusturuldu"; };
  });
  TDkChromium2 *Br = Own.Browser;
  Br->SetShowAlert(false);
  Br->ChromiumPopup()->OnBeforePopup = [Log](TObject *S) {
    *Log << "kontrol:menu";
    static_cast<TChromiumPopup *>(S)->AddItem(26501, "Geliştirici araçlarını aç");
  };
  Br->ChromiumPopup()->OnCommand = [Log](TObject *, int Id) { *Log << QString("kontrol:komut %1").arg(Id); };
  Br->OnLoadEnd = [Log](TObject *, int S) { *Log << QString("kontrol:yuklendi %1").arg(S); };
  Br->OnConsoleMessage = [Log](TObject *, unsigned, const QString &M, const QString &, int) {
    *Log << "kontrol:konsol " + M;
  };
  Br->OnJSEvalMessage = [Log](TObject *, const QString &R) { *Log << "kontrol:sonuc " + R; };
  Br->Initialized();
  ASSERT_EQ(Br->LoadURLWait(gServer->Url("/page"), 10000), 200);
  ASSERT_TRUE(Br->HTML().contains("Merhaba"));
  // The saved handler kept the dialog and answered it.
  EXPECT_EQ(Br->GetExecuteJavaScript("confirm('sor')"), "true");
  Br->ExecuteJavaScriptEval("3*3");
  ASSERT_TRUE(Testing::WaitFor([&] { return Log->contains("kontrol:sonuc 9"); }));
  emit Br->View()->customContextMenuRequested(QPoint(10, 10));
  QMenu *Menu = nullptr;
  ASSERT_TRUE(Testing::WaitFor([&] {
    Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return Menu != nullptr;
  }));
  // The inner handler cleared the browser's items; the form's item stays.
  ASSERT_EQ(Menu->actions().size(), 1);
  Menu->actions().first()->trigger();
  Menu->close();
  ASSERT_TRUE(Testing::WaitFor([&] { return Log->contains("kontrol:komut 26501"); }));

  const QStringList Expected = {"ic:olusturuldu",      "kontrol:olusturuldu",      "ic:yuklendi 200",
                                "kontrol:yuklendi 200", "ic:metin 1",               "ic:diyalog sor",
                                "ic:konsol dkreturn=true", "kontrol:konsol dkreturn=true", "ic:mesaj JSEVAL",
                                "kontrol:sonuc 9",     "ic:menu",                  "kontrol:menu",
                                "ic:komut 26501",      "kontrol:komut 26501"};
  QStringList Seen = *Log;
  Seen.removeIf([&](const QString &S) { return !Expected.contains(S); });
  Seen.removeDuplicates();
  EXPECT_EQ(Seen, Expected) << Log->join("\n").toStdString();
}

TEST_F(DkChromiumTest, FormWithAPageLoaded) {
  B->FillFormInput("ad", "Ayşe Yılmaz");
  B->FillFormCombo("sec", "1", true);
  EXPECT_EQ(B->GetExecuteJavaScript("document.getElementsByName('ad')[0].value"), "Ayşe Yılmaz");
  Testing::WaitFor([] { return false; }, 500);
  const QString Path = Testing::SaveScreenshot(Host->Form->grab(), "dkchromium_form.png");
  EXPECT_FALSE(Path.isEmpty());
}

// On a real X screen, in a program that links the engine as Tanitor does (its main form
// and its news window hold this control): the engine's library makes the graphics context
// shared by all with the application, and the page is painted on the screen. The test runs
// itself as a child on a virtual X server of its own.
TEST(DkChromiumXEkrani, ThePageIsPaintedOnTheScreen) {
  Testing::ExpectChildPassesOnXScreen(QStringLiteral("DkChromiumXEkraniCocuk.DISABLED_*"));
}

TEST(DkChromiumXEkraniCocuk, DISABLED_SayfaEkrandaBoyanir) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  ASSERT_NE(QOpenGLContext::globalShareContext(), nullptr);
  const QColor Renk(0x8c, 0x1e, 0x5a);
  Testing::TLoopbackHttpServer Sunucu;
  Sunucu.Route("/renk", 200,
               "<html><head><title>Renk</title></head><body style=\"margin:0;background:#8c1e5a;height:100vh\">"
               "</body></html>",
               "text/html; charset=utf-8");
  THost H;
  H.Browser->Initialized();
  ASSERT_EQ(H.Browser->LoadURLWait(Sunucu.Url("/renk"), 10000), 200);
  QPixmap Ekran;
  double Pay = 0;
  EXPECT_TRUE(Testing::WaitFor(
      [&] {
        Pay = Testing::ShareOfColourOnScreen(H.Browser, Renk, &Ekran);
        return Pay > 0.95;
      },
      20000))
      << "share of the page's colour on the screen: " << Pay;
  EXPECT_FALSE(Testing::SaveScreenshot(Ekran, QStringLiteral("DkChromium_XEkrani.png")).isEmpty());
}

} // namespace
