// The browser module: the embedded browser's engine behind IDkTarayiciModul. It links Qt
// only (Qt WebEngine, Qt WebChannel, Qt Print Support) and sees nothing of the library but
// the interface's header.
#include "dklib/dkmailer/DkTarayiciModulIntf.h"

#include <QDir>
#include <QList>
#include <QNetworkCookie>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <memory>

namespace {

// An info message, or any level not named here, becomes 0, so the host's console handler receives
// 0, 1 or 2.
int KonsolSeviyesi(QWebEnginePage::JavaScriptConsoleMessageLevel ALevel) {
  switch (ALevel) {
  case QWebEnginePage::WarningMessageLevel: return 1;
  case QWebEnginePage::ErrorMessageLevel: return 2;
  default: return 0;
  }
}

// Eylem and EylemAcik both go through this table, so the action that is triggered is also the one
// whose enabled state is reported. The switch has no default branch; a value outside the cases
// drops out of it and becomes NoWebAction.
QWebEnginePage::WebAction SayfaEylemi(IDkWebSayfa::TEylem AEylem) {
  switch (AEylem) {
  case IDkWebSayfa::eDur: return QWebEnginePage::Stop;
  case IDkWebSayfa::eYenile: return QWebEnginePage::Reload;
  case IDkWebSayfa::eOnbelleksizYenile: return QWebEnginePage::ReloadAndBypassCache;
  case IDkWebSayfa::eGeri: return QWebEnginePage::Back;
  case IDkWebSayfa::eIleri: return QWebEnginePage::Forward;
  case IDkWebSayfa::eGeriAl: return QWebEnginePage::Undo;
  case IDkWebSayfa::eYinele: return QWebEnginePage::Redo;
  case IDkWebSayfa::eKes: return QWebEnginePage::Cut;
  case IDkWebSayfa::eKopyala: return QWebEnginePage::Copy;
  case IDkWebSayfa::eYapistir: return QWebEnginePage::Paste;
  case IDkWebSayfa::eTumunuSec: return QWebEnginePage::SelectAll;
  }
  return QWebEnginePage::NoWebAction;
}

// The engine's page with its script dialogs and console lines handed to the host.
class TMotorSayfasi : public QWebEnginePage {
public:
  // The handlers are kept by reference. TSayfa owns the copy behind them and deletes this page in
  // its destructor body, before its members go.
  TMotorSayfasi(QWebEngineProfile *AProfile, const IDkWebSayfa::TOlaylar &AOlaylar)
      : QWebEnginePage(AProfile), FOlaylar(AOlaylar) {}

protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel ALevel, const QString &AMessage, int ALine,
                                const QString &ASource) override {
    if (FOlaylar.Konsol)
      FOlaylar.Konsol(KonsolSeviyesi(ALevel), AMessage, ASource, ALine);
  }
  void javaScriptAlert(const QUrl &AOrigin, const QString &AMsg) override {
    bool Basari = false;
    QString Cevap;
    // An alert has no answer, so Basari and Cevap are dropped. What counts is whether the host
    // took the dialog; if not, the engine shows its own.
    if (!Diyalog(0, AOrigin, AMsg, QString(), Basari, Cevap))
      QWebEnginePage::javaScriptAlert(AOrigin, AMsg);
  }
  bool javaScriptConfirm(const QUrl &AOrigin, const QString &AMsg) override {
    bool Basari = false;
    QString Cevap;
    // Two separate results: the return value says whether the host handled the dialog, Basari
    // carries the user's answer. A host that handles it and leaves Basari alone has answered
    // "cancel", because it starts as false.
    if (!Diyalog(1, AOrigin, AMsg, QString(), Basari, Cevap))
      return QWebEnginePage::javaScriptConfirm(AOrigin, AMsg);
    return Basari;
  }
  bool javaScriptPrompt(const QUrl &AOrigin, const QString &AMsg, const QString &ADefault,
                        QString *AResult) override {
    bool Basari = false;
    QString Cevap;
    if (!Diyalog(2, AOrigin, AMsg, ADefault, Basari, Cevap))
      return QWebEnginePage::javaScriptPrompt(AOrigin, AMsg, ADefault, AResult);
    // A cancelled prompt leaves *AResult untouched; the text is written on acceptance alone.
    if (!Basari)
      return false;
    if (AResult)
      *AResult = Cevap;
    return true;
  }

private:
  // ATur tells the host which dialog is asked for: 0 alert, 1 confirm, 2 prompt. The result is
  // false without a handler or when the handler declines, and the callers above then fall back to
  // the engine's dialog.
  bool Diyalog(int ATur, const QUrl &AOrigin, const QString &AMetin, const QString &AVarsayilan, bool &ABasari,
               QString &ACevap) {
    return FOlaylar.Diyalog && FOlaylar.Diyalog(ATur, AOrigin.toString(), AMetin, AVarsayilan, ABasari, ACevap);
  }
  const IDkWebSayfa::TOlaylar &FOlaylar;
};

// The object page scripts call through the web channel.
class TYerelKopru : public QObject {
  Q_OBJECT
public:
  // Like the page, the bridge refers to the handlers held by TSayfa and must not outlive them.
  explicit TYerelKopru(const IDkWebSayfa::TOlaylar &AOlaylar) : FOlaylar(AOlaylar) {}
public slots:
  // It has to stay a public slot: the web channel publishes those to page scripts, which call it
  // by this name.
  void post(const QString &AKey, const QString &AValue) {
    if (FOlaylar.Yerel)
      FOlaylar.Yerel(AKey, AValue);
  }

private:
  const IDkWebSayfa::TOlaylar &FOlaylar;
};

// One object is both the engine's profile and the interface the host holds. Profile() hands the
// profile side back, and that is how YeniSayfa gets from the interface to the engine.
class TBaglam : public QWebEngineProfile, public IDkWebBaglam {
public:
  using QWebEngineProfile::QWebEngineProfile;
  QWebEngineProfile *Profile() override { return this; }
};

// A thin wrapper around the engine's request, which it does not own. IndirmeIstenince builds it on
// the stack for the length of one callback.
class TIndirme : public IDkWebIndirme {
public:
  explicit TIndirme(QWebEngineDownloadRequest *AIstek) : FIstek(AIstek) {}
  QString OnerilenAd() const override { return FIstek->suggestedFileName(); }
  void Iptal() override { FIstek->cancel(); }
  void Kabul(const QString &AKlasor, const QString &AAd, QObject *AContext, std::function<void(qint64, qint64)> AIlerleme,
             std::function<void(bool, const QString &)> ABitti) override {
    // The handlers below capture this copy of the pointer and not the wrapper, which is gone long
    // before the download ends.
    QWebEngineDownloadRequest *I = FIstek;
    // Folder and name have to be set before accept(); Qt ignores changes to them once the download
    // has started.
    I->setDownloadDirectory(AKlasor);
    I->setDownloadFileName(AAd);
    // With AContext as the receiver, the connection ends when that object dies. An unknown size,
    // which Qt reports as -1, reaches the host as 0: 5000 bytes of an unknown total arrive as
    // (5000, 0).
    QObject::connect(I, &QWebEngineDownloadRequest::receivedBytesChanged, AContext, [I, AIlerleme] {
      if (AIlerleme)
        AIlerleme(I->receivedBytes(), I->totalBytes() > 0 ? I->totalBytes() : 0);
    });
    QObject::connect(I, &QWebEngineDownloadRequest::stateChanged, AContext, [I, ABitti](auto AState) {
      if (!ABitti)
        return;
      // A finished download reports the full path, put together from the request's own folder and
      // name. A cancelled one reports false with an empty path.
      if (AState == QWebEngineDownloadRequest::DownloadCompleted)
        ABitti(true, QDir(I->downloadDirectory()).filePath(I->downloadFileName()));
      else if (AState == QWebEngineDownloadRequest::DownloadCancelled)
        ABitti(false, QString());
    });
    // Accepting comes last, so that both handlers are connected before the transfer can signal
    // anything.
    I->accept();
  }

private:
  QWebEngineDownloadRequest *FIstek;
};

// Ties one engine page to its web channel, bridge object, injected script and developer tools, and
// passes the engine's signals to the host's handlers. It owns page, channel and bridge, but not
// the profile. Being a QObject, it is the context of its connections, which therefore end with it.
class TSayfa : public QObject, public IDkWebSayfa {
public:
  TSayfa(QWebEngineProfile *AProfile, const TOlaylar &AOlaylar, const QString &AKopruAdi, const QString &ABetik)
      : FOlaylar(AOlaylar), FProfil(AProfile) {
    // The cookie store announces cookies by signal and has no call that returns a list, so the
    // page mirrors them in FCerezler for CerezleriSil to search.
    QWebEngineCookieStore *Store = AProfile->cookieStore();
    connect(Store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie &C) {
      // Cookies with the same name, domain and path count as one. A new value for a known cookie
      // adds no second entry.
      for (const QNetworkCookie &K : std::as_const(FCerezler))
        if (K.hasSameIdentifier(C))
          return;
      FCerezler << C;
    });
    connect(Store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie &C) {
      FCerezler.removeIf([&C](const QNetworkCookie &K) { return K.hasSameIdentifier(C); });
    });
    // Page and bridge take references to FOlaylar, the member copy, and not to the constructor's
    // argument, which may be gone after this call.
    FSayfa = new TMotorSayfasi(AProfile, FOlaylar);
    FKopru = new TYerelKopru(FOlaylar);
    FKanal = new QWebChannel();
    // Page scripts find the bridge under this name, so ABetik has to look it up by the same one.
    FKanal->registerObject(AKopruAdi, FKopru);
    FSayfa->setWebChannel(FKanal);
    QWebEngineScript Kopru;
    Kopru.setName(QStringLiteral("dkNative"));
    Kopru.setSourceCode(ABetik);
    // The script runs before the page's own scripts, so what it defines is there when they start.
    // It shares the main world with them and with the web channel; in an isolated world they could
    // not see its globals.
    Kopru.setInjectionPoint(QWebEngineScript::DocumentCreation);
    Kopru.setWorldId(QWebEngineScript::MainWorld);
    Kopru.setRunsOnSubFrames(false);
    FSayfa->scripts().insert(Kopru);

    connect(FSayfa, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &AInfo) {
      if (!FOlaylar.Yukleme)
        return;
      TYukleme Durum = yBasladi;
      switch (AInfo.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus: Durum = yBasladi; break;
      case QWebEngineLoadingInfo::LoadSucceededStatus: Durum = yBasarili; break;
      case QWebEngineLoadingInfo::LoadFailedStatus: Durum = yBasarisiz; break;
      case QWebEngineLoadingInfo::LoadStoppedStatus: Durum = yDurduruldu; break;
      }
      // The HTTP flag tells the host how to read the code: with it set, 404 is a server's status;
      // without it, the number belongs to another error domain.
      FOlaylar.Yukleme(Durum, AInfo.url().toString(), AInfo.isErrorPage(),
                       AInfo.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain, AInfo.errorCode(),
                       AInfo.errorString());
    });
    connect(FSayfa, &QWebEnginePage::linkHovered, this, [this](const QString &AUrl) {
      if (FOlaylar.BaglantiUzerinde)
        FOlaylar.BaglantiUzerinde(AUrl);
    });
    connect(FSayfa, &QWebEnginePage::windowCloseRequested, this, [this] {
      if (FOlaylar.PencereyiKapat)
        FOlaylar.PencereyiKapat();
    });
    // Certificate errors are refused, never overridden.
    connect(FSayfa, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError AError) { AError.rejectCertificate(); });
  }
  ~TSayfa() override {
    // The tools go first, because closing them still calls setDevToolsPage on FSayfa.
    GelistiriciAraclariniKapat();
    // The page goes before its channel and before the request context it was made with.
    delete FSayfa;
    delete FKanal;
    delete FKopru;
  }

  QWebEnginePage *Page() override { return FSayfa; }
  void Yukle(const QUrl &AUrl) override { FSayfa->load(AUrl); }
  void Icerik(const QByteArray &AVeri, const QString &AMimeTuru) override { FSayfa->setContent(AVeri, AMimeTuru); }
  void Calistir(const QString &AKod, std::function<void(const QVariant &)> ASonuc) override {
    if (ASonuc)
      FSayfa->runJavaScript(AKod, QWebEngineScript::MainWorld, ASonuc);
    else
      FSayfa->runJavaScript(AKod, QWebEngineScript::MainWorld);
  }
  // The engine delivers the markup asynchronously, so AGeri runs after this call has returned.
  void Html(std::function<void(const QString &)> AGeri) override { FSayfa->toHtml(AGeri); }
  QUrl Adres() const override { return FSayfa->url(); }
  void Eylem(TEylem AEylem) override { FSayfa->triggerAction(SayfaEylemi(AEylem)); }
  bool EylemAcik(TEylem AEylem) const override { return FSayfa->action(SayfaEylemi(AEylem))->isEnabled(); }
  // Deletes by host and name, where an empty argument matches everything. The filter can reach
  // just the cookies mirrored since this page was made; AHepsi bypasses the mirror and empties the
  // profile's whole store.
  void CerezleriSil(bool AHepsi, const QString &AHost, const QString &AAd) override {
    QWebEngineCookieStore *Store = FProfil ? FProfil->cookieStore() : nullptr;
    if (!Store)
      return;
    if (AHepsi) {
      Store->deleteAllCookies();
      return;
    }
    // The loop runs over a copy, since deleting leads to cookieRemoved, whose handler takes
    // entries out of FCerezler.
    const QList<QNetworkCookie> Hepsi = FCerezler;
    for (const QNetworkCookie &C : Hepsi) {
      if (!AAd.isEmpty() && QString::fromUtf8(C.name()) != AAd)
        continue;
      if (!AHost.isEmpty()) {
        const QString Alan = C.domain().startsWith(QLatin1Char('.')) ? C.domain().mid(1) : C.domain();
        if (AHost != Alan && !AHost.endsWith(QLatin1Char('.') + Alan))
          continue;
      }
      Store->deleteCookie(C);
    }
  }
  void GelistiriciAraclari(QWidget *AHost) override {
    // The first call builds the view; later calls show and raise the same one, and their AHost has
    // no effect.
    if (!FAraclar) {
      FAraclar = new QWebEngineView(AHost);
      // The tools page is a child of the view and is deleted with it.
      auto *Sayfa = new QWebEnginePage(FProfil, FAraclar);
      FAraclar->setPage(Sayfa);
      FSayfa->setDevToolsPage(Sayfa);
      // Without a host the view is a window of its own that deletes itself on closing. FAraclar
      // then turns null by itself, and the next call builds a new view.
      if (!AHost) {
        FAraclar->setAttribute(Qt::WA_DeleteOnClose);
        FAraclar->resize(800, 600);
      }
    }
    FAraclar->show();
    FAraclar->raise();
  }
  QWebEngineView *GelistiriciGorunumu() const override { return FAraclar; }
  void GelistiriciAraclariniKapat() override {
    if (!FAraclar)
      return;
    // The inspected page is detached before the view takes the tools page down with it.
    FSayfa->setDevToolsPage(nullptr);
    delete FAraclar.data();
    FAraclar = nullptr;
  }
  void PdfYazdir(const QString &ADosya) override { FSayfa->printToPdf(ADosya); }
  void BaslikDegisince(QObject *AContext, std::function<void(const QString &)> AGeri) override {
    connect(FSayfa, &QWebEnginePage::titleChanged, AContext, AGeri);
  }
  void IndirmeIstenince(QObject *AContext, std::function<void(IDkWebIndirme &)> AGeri) override {
    if (!FProfil)
      return;
    // The signal belongs to the profile, which several pages can share, so requests of other pages
    // are passed over. The connection hangs on the profile and AContext and can outlive this
    // object; that is why the page is held in a QPointer.
    connect(FProfil, &QWebEngineProfile::downloadRequested, AContext,
            [Sayfa = QPointer<QWebEnginePage>(FSayfa), AGeri](QWebEngineDownloadRequest *AIstek) {
              if (!Sayfa || AIstek->page() != Sayfa)
                return;
              // The callback has to decide before it returns: the wrapper ends here, and Qt
              // cancels a request that nobody accepted.
              TIndirme I(AIstek);
              AGeri(I);
            });
  }

private:
  // The handlers live here, for the page and the bridge that call them.
  const TOlaylar FOlaylar;
  QPointer<QWebEngineProfile> FProfil;
  TMotorSayfasi *FSayfa = nullptr;
  QWebChannel *FKanal = nullptr;
  TYerelKopru *FKopru = nullptr;
  // A QPointer, because the view can vanish without this class: closed as a window of its own, or
  // deleted along with its host widget.
  QPointer<QWebEngineView> FAraclar;
  QList<QNetworkCookie> FCerezler;
};

class TGorunum : public QWebEngineView, public IDkWebGorunum {
public:
  using QWebEngineView::QWebEngineView;
  QWidget *Widget() override { return this; }
  QWebEngineView *View() override { return this; }
  // The view does not become the page's owner; TSayfa still deletes it. A null page detaches the
  // current one.
  void SayfaGoster(IDkWebSayfa *ASayfa) override { setPage(ASayfa ? ASayfa->Page() : nullptr); }
  bool SonMenuDuzenlenebilir() const override {
    // Null until a context menu has been requested; the two queries then answer "not editable" and
    // an empty selection.
    const QWebEngineContextMenuRequest *R = lastContextMenuRequest();
    return R && R->isContentEditable();
  }
  QString SonMenuSecimi() const override {
    const QWebEngineContextMenuRequest *R = lastContextMenuRequest();
    return R ? R->selectedText() : QString();
  }
  void Yazdir() override {
    auto Yazici = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPointer<TGorunum> Self(this);
    QPrintDialog Dialog(Yazici.get(), this);
    if (Dialog.exec() != QDialog::Accepted || !Self)
      return;
    // The view prints asynchronously; the printer lives until it is done.
    auto Bag = std::make_shared<QMetaObject::Connection>();
    *Bag = connect(this, &QWebEngineView::printFinished, this, [Yazici, Bag](bool) mutable {
      // Serves a single print job. Disconnecting also breaks the cycle in which the handler holds
      // Bag and Bag holds the connection to the handler.
      QObject::disconnect(*Bag);
      Yazici.reset();
    });
    print(Yazici.get());
  }
};

} // namespace

// The plugin's entry point and factory: the host loads it through Qt's plugin metadata and gets
// views, profiles and pages as interfaces. A profile is made first, because a page is built on
// one; the page is then shown through a view's SayfaGoster.
class TDkTarayiciModul : public QObject, public IDkTarayiciModul {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID IDkTarayiciModul_iid)
  Q_INTERFACES(IDkTarayiciModul)
public:
  IDkWebGorunum *YeniGorunum(QWidget *AParent) override { return new TGorunum(AParent); }
  IDkWebBaglam *YeniBaglam(const QString &AAd, const QString &AKlasor, const QString &ADil, QObject *AParent) override {
    // Without a name the profile is off the record and keeps nothing on disk. With one, storage
    // and HTTP cache go to AKlasor.
    TBaglam *B = AAd.isEmpty() ? new TBaglam(AParent) : new TBaglam(AAd, AParent);
    if (!AAd.isEmpty()) {
      B->setPersistentStoragePath(AKlasor);
      B->setCachePath(AKlasor);
      B->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    }
    // This holds for named profiles too: their cache survives a restart, their cookies stay in
    // memory.
    B->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    B->setHttpAcceptLanguage(ADil);
    return B;
  }
  IDkWebSayfa *YeniSayfa(IDkWebBaglam *ABaglam, const IDkWebSayfa::TOlaylar &AOlaylar, const QString &AKopruAdi,
                         const QString &ABetik) override {
    // No context, no page: the caller has to expect null. A new page has no parent, so deleting it
    // is up to the caller, and it must go before its profile.
    return ABaglam ? new TSayfa(ABaglam->Profile(), AOlaylar, AKopruAdi, ABetik) : nullptr;
  }
  void VarsayilanBaglam(const QString &AOnbellek, const QString &ADepo, const QString &ADil) override {
    // Affects pages made without a profile of their own; those from YeniSayfa use their TBaglam.
    QWebEngineProfile *P = QWebEngineProfile::defaultProfile();
    P->setCachePath(AOnbellek);
    P->setPersistentStoragePath(ADepo);
    P->setHttpAcceptLanguage(ADil);
  }
  QString MotorSurumu() const override { return QString::fromLatin1(qWebEngineChromiumVersion()); }
};

#include "DkTarayiciModul.moc"
