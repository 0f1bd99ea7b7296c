#pragma once
// The embedded browser's engine (Qt WebEngine, and the print dialog it prints through) lives
// in a module of its own (DkTarayiciModul.so, dklib/dkmailer/tarayicimodul/), so that a
// program that shows a web page only now and then (Misafira's e-document portal) does not
// load the engine's libraries when it starts. DkTarayiciModul() loads the module on its
// first call, from the program's folder or else from the build folder. The module links Qt
// only: it sees nothing of the library but this header. The engine's own classes are named
// here only as pointers, for the code that works on them and links the engine itself
// (Tanitor, the tests).
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QObject;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

// A request context: the cookies, the cache and the storage of the pages made with it.
class IDkWebBaglam {
public:
  virtual ~IDkWebBaglam() = default;
  virtual QWebEngineProfile *Profile() = 0;
};

// A download a page asked for; valid only while the handler that got it runs.
class IDkWebIndirme {
public:
  virtual ~IDkWebIndirme() = default;
  virtual QString OnerilenAd() const = 0;
  virtual void Iptal() = 0;
  // Starts the download into AKlasor/AAd. AIlerleme gets the bytes received and the total
  // (0 when unknown); ABitti whether the file is complete (else it was cancelled)
  // and its path. Both are called only while AContext lives.
  virtual void Kabul(const QString &AKlasor, const QString &AAd, QObject *AContext,
                     std::function<void(qint64, qint64)> AIlerleme, std::function<void(bool, const QString &)> ABitti) = 0;
};

// One web page in a view.
class IDkWebSayfa {
public:
  // The states of a load, as the engine reports them.
  enum TYukleme { yBasladi, yBasarili, yBasarisiz, yDurduruldu };
  // The page's own commands.
  enum TEylem { eDur, eYenile, eOnbelleksizYenile, eGeri, eIleri, eGeriAl, eYinele, eKes, eKopyala, eYapistir, eTumunuSec };
  // What the page reports; every handler may be empty. Set when the page is made.
  struct TOlaylar {
    // A console line: level (0 information, 1 warning, 2 error), text, source and line.
    std::function<void(int, const QString &, const QString &, int)> Konsol;
    // A script dialog (0 alert, 1 confirm, 2 prompt): origin, text and default answer; true
    // when the host took it, and then ABasari and ACevap answer a confirm or a prompt;
    // false leaves it to the engine.
    std::function<bool(int, const QString &, const QString &, const QString &, bool &ABasari, QString &ACevap)> Diyalog;
    // A load's state change: the address, whether the engine shows its own error page,
    // whether the code is an HTTP status, the code and the error's text.
    std::function<void(TYukleme, const QString &, bool, bool, int, const QString &)> Yukleme;
    std::function<void(const QString &)> BaglantiUzerinde;
    std::function<void()> PencereyiKapat;
    // A page script's dkNative(key, value).
    std::function<void(const QString &, const QString &)> Yerel;
  };
  virtual ~IDkWebSayfa() = default;
  virtual QWebEnginePage *Page() = 0;
  virtual void Yukle(const QUrl &AUrl) = 0;
  virtual void Icerik(const QByteArray &AVeri, const QString &AMimeTuru) = 0;
  // Runs the script in the page's main world; ASonuc (when given) gets its value.
  virtual void Calistir(const QString &AKod, std::function<void(const QVariant &)> ASonuc = {}) = 0;
  // The main frame's HTML source, given to AGeri.
  virtual void Html(std::function<void(const QString &)> AGeri) = 0;
  virtual QUrl Adres() const = 0;
  virtual void Eylem(TEylem AEylem) = 0;
  virtual bool EylemAcik(TEylem AEylem) const = 0;
  // Deletes the request context's cookies: all of them, or those seen since the page was
  // made that match the host (empty: any; its subdomains too) and the name (empty: any).
  virtual void CerezleriSil(bool AHepsi, const QString &AHost, const QString &AAd) = 0;
  // Shows the developer tools of the page: made the first time in a new view inside AHost,
  // else in a window of its own that deletes itself on close.
  virtual void GelistiriciAraclari(QWidget *AHost) = 0;
  virtual void GelistiriciAraclariniKapat() = 0;
  // Their view (nullptr while they are not open).
  virtual QWebEngineView *GelistiriciGorunumu() const = 0;
  virtual void PdfYazdir(const QString &ADosya) = 0;
  // The title's changes (while AContext lives).
  virtual void BaslikDegisince(QObject *AContext, std::function<void(const QString &)> AGeri) = 0;
  // The downloads this page asks for (while AContext lives).
  virtual void IndirmeIstenince(QObject *AContext, std::function<void(IDkWebIndirme &)> AGeri) = 0;
};

// A browser view: a widget that shows one page at a time.
class IDkWebGorunum {
public:
  virtual ~IDkWebGorunum() = default;
  // The view itself (its parent owns it, and this object with it).
  virtual QWidget *Widget() = 0;
  virtual QWebEngineView *View() = 0;
  // Shows the page (nullptr: none).
  virtual void SayfaGoster(IDkWebSayfa *ASayfa) = 0;
  // Of the context menu the engine asked for last: an editable field, the selected text.
  virtual bool SonMenuDuzenlenebilir() const = 0;
  virtual QString SonMenuSecimi() const = 0;
  // Prints the page through the print dialog.
  virtual void Yazdir() = 0;
};

class IDkTarayiciModul {
public:
  virtual ~IDkTarayiciModul() = default;
  virtual IDkWebGorunum *YeniGorunum(QWidget *AParent) = 0;
  // A request context: AAd empty a private one in memory, else one named so whose storage
  // and disk cache lie in AKlasor; its cookies never persist. Owned by AParent.
  virtual IDkWebBaglam *YeniBaglam(const QString &AAd, const QString &AKlasor, const QString &ADil,
                                   QObject *AParent) = 0;
  // A page of the context, whose scripts reach the host through the object named
  // AKopruAdi (the page-side script ABetik is run in it at every document's creation);
  // the caller deletes it.
  virtual IDkWebSayfa *YeniSayfa(IDkWebBaglam *ABaglam, const IDkWebSayfa::TOlaylar &AOlaylar,
                                 const QString &AKopruAdi, const QString &ABetik) = 0;
  // The default context's folders and language.
  virtual void VarsayilanBaglam(const QString &AOnbellek, const QString &ADepo, const QString &ADil) = 0;
  virtual QString MotorSurumu() const = 0;
};

#define IDkTarayiciModul_iid "com.dolmatek.dklib.IDkTarayiciModul/1"
Q_DECLARE_INTERFACE(IDkTarayiciModul, IDkTarayiciModul_iid)

// The module's file name (DkTarayiciModul.so), looked for at the first load.
QString &DkTarayiciModulDosyasi();
// The module, loaded on the first call; nullptr when it cannot be loaded (DkTarayiciModulHatasi
// then tells why). Only the GUI thread calls it.
IDkTarayiciModul *DkTarayiciModul();
QString DkTarayiciModulHatasi();
// The module or an exception with the reason (for a part the user asked for).
IDkTarayiciModul &DkTarayiciModulGerekli();
