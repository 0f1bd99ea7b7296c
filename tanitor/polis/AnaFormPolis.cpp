// The main form's police road, its page side: the page helpers that run JavaScript in the
// browser's main frame, the waits of the road, and the handling of what the browser
// reports (completed loads with their probes, console reports, page dialogs), the plate
// split and the masked numbers of the add-guest page.
#include "tanitor/AnaFormU.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QWebEnginePage>

#include <chrono>

using DkChromium2::JsLiteral;

namespace {

// The fixed numbers of the page side's diagnostic lines.
constexpr int CLogOkumaCevapsiz = 1481;
constexpr int CLogSonucYazilamadi = 1482;
constexpr int CLogAdresGecersiz = 1483;

const QString CHataMesaji = QStringLiteral("Bir hatayla karşılaşıldı. Lütfen tekrar deneyin");
const QString CTekKullanimlikParola = QStringLiteral("Tek Kullanımlık Parola");

// The page objects of a report: every label and title that is no hidden input, as
// "id=text", joined by "|ITEM|" (a title has no id: the report's "pageobject=title" takes it).
const QString CSayfaNesneleri = QStringLiteral(
    "+Array.from(document.querySelectorAll(\"label,title\")).map(function(x){if(x.type!==\"hidden\"){return x.id "
    "+ \"=\" + ((x.type==\"text\" && x.value!==\"\")?x.value:x.innerText)}}).join(\"|ITEM|\").toString()");

// The element with the id, for a statement that acts on it only when it exists.
QString Eleman(const QString &AId) { return QStringLiteral("document.getElementById(%1)").arg(JsLiteral(AId)); }

// The statements that set the value of the element with the id, or submit it, when it
// exists.
QString DegerAtamasi(const QString &AId, const QString &AValue) {
  return QStringLiteral("(function(){var e=%1;if(e){e.value=%2;}})();").arg(Eleman(AId), JsLiteral(AValue));
}
QString Gonderim(const QString &AId) {
  return QStringLiteral("(function(){var e=%1;if(e){e.submit();}})();").arg(Eleman(AId));
}

// The police site's origin as a page reports it (location.origin: no default port).
QString SiteKoken() {
  const QUrl Kok(Tanitor::PolisAdresi());
  QUrl K;
  K.setScheme(QStringLiteral("https"));
  K.setHost(Kok.host(QUrl::FullyEncoded));
  if (Kok.port(443) != 443)
    K.setPort(Kok.port());
  return K.toString(QUrl::FullyEncoded);
}

// A report of the probes: the console line with the page objects behind it.
QString Rapor(const QString &AMetin) {
  return QStringLiteral("console.log(") + JsLiteral(AMetin) + CSayfaNesneleri + QStringLiteral(");");
}

// The probe that reports when the element (a script expression) holds exactly the text.
QString MetinSinamasi(const QString &AEleman, const QString &AMetin, const QString &ARapor) {
  return QStringLiteral("(function(){var h=%1;if(h&&h.innerHTML==%2){%3}})();")
      .arg(AEleman, JsLiteral(AMetin), Rapor(ARapor));
}

} // namespace

// ---------------------------------------------------------------------------------------
// Page helpers.

void TAnaF::JSCalistir(const QString &Code) {
  try {
    if (!DkChromium1 || !DkChromium1->Chromium()->Initialized())
      throw Exception(QStringLiteral("Tarayıcı hazır değil."));
    DkChromium1->ExecuteJavaScript(Code);
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    // The user hears of it once; the operation that ran ends without a second message.
    gDkZenvaraGenel->MesajBilgi(CHataMesaji, 1);
    Abort();
  }
}

void TAnaF::JSDegerAta(const QString &Id, const QString &Value) { JSCalistir(DegerAtamasi(Id, Value)); }

void TAnaF::JSFormGonder(const QString &Id) { JSCalistir(Gonderim(Id)); }

void TAnaF::JSTikla(const QString &Id) {
  JSCalistir(QStringLiteral("(function(){var e=%1;if(e){e.click();}})();").arg(Eleman(Id)));
}

void TAnaF::JSYonlendir() { JSCalistir(QStringLiteral("document.location=redirectURI")); }

void TAnaF::JSSonucGonder() { JSCalistir(QStringLiteral("SubmitResult(1);")); }

QString TAnaF::JSDegerIste(const QString &AIfade) {
  // Each query has a number of its own: an answer that comes late serves no later query.
  const int No = ++FOkumaNo;
  WebConsoleMessage.clear();
  FCevapNo = 0;
  FOkumaCevabi.clear();
  JSCalistir(QStringLiteral("alert(\"dk=") + QString::number(No) + QStringLiteral("|\"+(") + AIfade +
             QStringLiteral("));"));
  if (!PolisBekle([this, No] { return FCevapNo == No; }, PolisOkumaZamanAsimi)) {
    LogYaz(CLogOkumaCevapsiz, QStringLiteral("Sayfa sorguya cevap vermedi."));
    Abort();
  }
  return FOkumaCevabi;
}

bool TAnaF::JSDegerOku(const QString &Expression) {
  const QString Cevap = JSDegerIste(Expression);
  return Cevap == QLatin1String("1") || Cevap.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

void TAnaF::SayfaAc(const QString &Url) {
  try {
    if (!DkChromium1 || !DkChromium1->Chromium()->Initialized())
      throw Exception(QStringLiteral("Tarayıcı hazır değil."));
    DkChromium1->LoadURL(Url);
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &) {
    gDkZenvaraGenel->MesajBilgi(CHataMesaji, 1);
    Abort();
  }
}

// ---------------------------------------------------------------------------------------
// Waits.

qint64 TAnaF::PolisSimdi() const {
  if (PolisSaati)
    return PolisSaati();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool TAnaF::PolisBekle(const std::function<bool()> &AKosul, int AMs) {
  const qint64 Baslangic = PolisSimdi();
  for (;;) {
    // "Durdur" (or the close) ends the row's steps; the row stays pending.
    if (TimerMusteriAktar->Tag() == 1 || FClosing)
      Abort();
    if (AKosul())
      return true;
    if (PolisSimdi() - Baslangic > AMs)
      return false;
    Application->ProcessMessages();
    QThread::msleep(2);
  }
}

void TAnaF::SayfaYuklenmesiniBekle() {
  WebBrowserLoadEnd = false;
  // A load that failed (no connection, dropped) ends the wait as well.
  const int Hatalar = FYuklemeHatalari;
  PolisBekle([this, Hatalar] { return WebBrowserLoadEnd || FYuklemeHatalari > Hatalar; }, PolisSayfaZamanAsimi);
}

bool TAnaF::PolisSayfasiAc(const QString &AYol) {
  const QString Kok = Tanitor::PolisAdresi();
  if (const QString Metin = Tanitor::PolisAdresiHatasi(); !Metin.isEmpty()) {
    // Nothing of the road goes over plain http or to an address that is no site.
    if (PolisYolu()) {
      DurumYaz(Metin);
      LogYaz(CLogAdresGecersiz, Metin);
    }
    return false;
  }
  DkChromium1->LoadURL(Kok + AYol);
  return true;
}

// ---------------------------------------------------------------------------------------
// Sign-in.

void TAnaF::PolisGirisDoldur() {
  if (!ConsoleMsg)
    return;
  const bool Giris =
      ConsoleMsg->Values(QStringLiteral("islem")).compare(QLatin1String("pagechange"), Qt::CaseInsensitive) == 0 &&
      ConsoleMsg->Values(QStringLiteral("page")).compare(QLatin1String("login"), Qt::CaseInsensitive) == 0;
  // The credentials go only into a page of the police site, checked again by the page
  // itself when the script runs (the frame may have moved on since its report).
  if (!Giris || !WebBrowserLoadEnd || !Tanitor::PolisSitesi(WURL))
    return;
  QString Kod = DegerAtamasi(QStringLiteral("input_1"), EditKullaniciAdi->Text().trimmed()) +
                DegerAtamasi(QStringLiteral("input_2"), EditKullaniciTCNo->Text().trimmed()) +
                DegerAtamasi(QStringLiteral("input_3"), EditKullaniciSifresi->Text().trimmed());
  if (AyarlarTamam())
    Kod += Gonderim(QStringLiteral("auth_form"));
  JSCalistir(QStringLiteral("if(location.origin===%1){%2}").arg(JsLiteral(SiteKoken()), Kod));
}

// ---------------------------------------------------------------------------------------
// The browser's reports.

void TAnaF::PolisTarayiciHazirla() {
  TChromium *C = DkChromium1->Chromium();
  // Everything but the answer of a dialog is done on the form's own turn.
  const QPointer<QObject> Self(this);
  auto Sonra = [Self](std::function<void(TAnaF *)> AIs) { SonrakiTurda(Self, std::move(AIs)); };
  auto Baslangic = std::move(C->OnLoadStart);
  C->OnLoadStart = [Sonra, Baslangic](TObject *Sender, const QString &AUrl) {
    if (Baslangic)
      Baslangic(Sender, AUrl);
    Sonra([](TAnaF *F) {
      F->WebBrowserLoadEnd = false;
      ++F->YuklemeBaslangici;
    });
  };
  auto Hata = std::move(C->OnLoadError);
  C->OnLoadError = [Sonra, Hata](TObject *Sender, int ACode, const QString &AText, const QString &AUrl) {
    if (Hata)
      Hata(Sender, ACode, AText, AUrl);
    Sonra([](TAnaF *F) { ++F->FYuklemeHatalari; });
  };
  auto Bitis = std::move(C->OnLoadEnd);
  C->OnLoadEnd = [Sonra, Bitis](TObject *Sender, const QString &AUrl, int AStatus) {
    if (Bitis)
      Bitis(Sender, AUrl, AStatus);
    Sonra([AUrl, AStatus](TAnaF *F) { F->PolisSayfaYuklendi(AUrl, AStatus); });
  };
  auto Konsol = std::move(C->OnConsoleMessage);
  C->OnConsoleMessage = [Sonra, Konsol](TObject *Sender, unsigned ALevel, const QString &AMessage,
                                        const QString &ASource, int ALine, bool &AResult) {
    if (Konsol)
      Konsol(Sender, ALevel, AMessage, ASource, ALine, AResult);
    if (AMessage.startsWith(QLatin1String("dklog_")))
      Sonra([AMessage](TAnaF *F) { F->PolisKonsolMesaji(AMessage); });
  };
  auto Diyalog = std::move(C->OnJsdialog);
  C->OnJsdialog = [Sonra, Diyalog](TObject *Sender, const QString &AOrigin, DkChromium2::TJsDialogType AType,
                                   const QString &AText, const QString &ADefault, TJsDialogCallback &ACallback,
                                   bool &ASuppress, bool &AResult) {
    if (Diyalog)
      Diyalog(Sender, AOrigin, AType, AText, ADefault, ACallback, ASuppress, AResult);
    // Answered here and now, never shown: the page goes on at once.
    AResult = true;
    Sonra([AText](TAnaF *F) { F->PolisDiyalogMetni(AText); });
  };
}

void TAnaF::PolisSayfaYuklendi(const QString &AUrl, int AHttpStatusCode) {
  // 1. The address.
  WURL = AUrl;
  // 2. The probes of the address.
  const bool Gecerli = DkChromium1 && DkChromium1->Chromium()->Initialized();
  if (!FClosing && Gecerli && TimerMusteriAktar->Tag() != 1 && AUrl != QLatin1String("about:blank")) {
    QString Kod;
    if (AUrl.contains(QLatin1String("my.policy"))) {
      Kod += QStringLiteral("if(%1&&%2&&%3){%4}")
                 .arg(Eleman(QStringLiteral("input_1")), Eleman(QStringLiteral("input_2")),
                      Eleman(QStringLiteral("input_3")),
                      Rapor(QStringLiteral("dklog_islem=pagechange^Mpage=login^Mpageobject=title")));
      Kod += MetinSinamasi(Eleman(QStringLiteral("interaction_table_header")),
                           QStringLiteral("Hatalı tek kullanımlık parola. Lütfen tekrar deneyiniz."),
                           QStringLiteral("dklog_islem=pageerror^Mpage=phonecode^Mpageobject=title"));
    }
    if (AUrl.contains(QLatin1String("hangup.php3")))
      Kod += MetinSinamasi(Eleman(QStringLiteral("interaction_table_header")), QStringLiteral("Oturum açılamadı!"),
                           QStringLiteral("dklog_islem=pagechange^Mpage=session^Mpageobject=title"));
    if (AUrl.contains(QLatin1String("homepage.aspx"))) {
      if (AHttpStatusCode == 404)
        Kod +=
            MetinSinamasi(QStringLiteral("document.getElementsByTagName(\"h1\")[0]"),
                          QStringLiteral("Access policy evaluation is already in progress for your current session."),
                          QStringLiteral("dklog_islem=pageerror^Mpage=access^Mpageobject=title"));
      else
        Kod += Rapor(QStringLiteral("dklog_islem=pagechange^Mpage=homepage^Mpageobject=title"));
    }
    if (AUrl.contains(QLatin1String("konaklayanekle.aspx")))
      Kod += QStringLiteral("if(%1){%2}")
                 .arg(Eleman(QStringLiteral("btnSorgula")),
                      Rapor(QStringLiteral("dklog_islem=pagechange^Mpage=konaklayanekle^Mpageobject=title")));
    if (!Kod.isEmpty())
      JSCalistir(Kod);
  }
  // 3. A load has completed; its source follows under its own number, so that a source
  // that comes late never passes for that of a later load.
  WebBrowserLoadEnd = true;
  const int No = ++YuklemeSayaci;
  // A load ends before the next one starts: this is the end of the last load started.
  FYuklemeler.insert(No, TYukleme{YuklemeBaslangici, AHttpStatusCode, AUrl});
  QWebEnginePage *Sayfa = Gecerli ? DkChromium1->Chromium()->Page() : nullptr;
  if (!Sayfa)
    return;
  // The page hands an answer it still owes back while it goes, also when the form's own
  // destruction takes it: the form is reached only on its next turn, and only while it is
  // still a whole form.
  const QPointer<QObject> Self(this);
  Sayfa->toHtml([Self, No](const QString &AKaynak) {
    SonrakiTurda(Self, [No, AKaynak](TAnaF *F) { F->PolisSayfaKaynagi(No, AKaynak); });
  });
}

void TAnaF::PolisSayfaKaynagi(int AYukleme, const QString &AKaynak) {
  // The source of an earlier load than the one held is no news.
  if (AYukleme < MyPageSourceYukleme)
    return;
  const TYukleme Y = FYuklemeler.value(AYukleme);
  for (auto It = FYuklemeler.begin(); It != FYuklemeler.end();)
    It = It.key() <= AYukleme ? FYuklemeler.erase(It) : std::next(It);
  MyPageSourceYukleme = AYukleme;
  MyPageSource = AKaynak;
  MyPageSourceDurumu = Y.Durum;
  MyPageSourceAdresi = Y.Adres;
  MyPageSourceBaslangici = Y.Baslangic;
}

void TAnaF::PolisKonsolMesaji(const QString &AMesaj) {
  // The close sequence has freed the lists.
  if (!ConsoleMsg || !ConsoleObj || !AMesaj.startsWith(QLatin1String("dklog_")))
    return;
  // 1. The report's NAME=VALUE lines ("^M" stands for a line break; a line break of the
  // page's own texts stays inside its value).
  ConsoleMsg->Clear();
  for (const QString &S : AMesaj.mid(6).split(QStringLiteral("^M")))
    ConsoleMsg->Add(S);
  const QString Islem = ConsoleMsg->Values(QStringLiteral("islem"));
  const QString Sayfa = ConsoleMsg->Values(QStringLiteral("page"));
  auto Esit = [](const QString &A, const char *B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; };
  // 2. The page objects: parts without a name are dropped.
  QString Nesneler = ConsoleMsg->Values(QStringLiteral("pageobject"));
  if (!Nesneler.isEmpty()) {
    Nesneler.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    Nesneler.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Nesneler.replace(QLatin1Char('\r'), QLatin1Char(' '));
    ConsoleObj->Clear();
    for (const QString &N : Nesneler.split(QStringLiteral("|ITEM|")))
      if (N.indexOf(QLatin1Char('=')) > 0)
        ConsoleObj->Add(N);
    // A sign-in form with a label of its first input: the one-time-password form is made
    // ready for the user's entry; loading stops in either case.
    const QString Etiket = ConsoleObj->Values(QStringLiteral("label_input_1")).trimmed();
    if (!Etiket.isEmpty()) {
      if (Etiket == CTekKullanimlikParola) {
        JSDegerAta(QStringLiteral("input_1"), QString());
        JSDegerAta(QStringLiteral("input_2"), QStringLiteral("1"));
      }
      DkChromium1->StopLoad();
    }
  }
  // 3. The sign-in pages.
  if (WURL.contains(QLatin1String("my.policy"))) {
    if (Esit(Sayfa, "login") && PolisYolu())
      PolisGirisDoldur();
    else if (Esit(Sayfa, "phonecode") && Esit(Islem, "pageerror") && WebBrowserLoadEnd)
      JSSonucGonder();
  }
  // 4. A session that could not be opened starts again from the site root.
  if (WURL.contains(QLatin1String("hangup.php3")) && Esit(Sayfa, "session") && Esit(Islem, "pagechange") &&
      WebBrowserLoadEnd)
    PolisSayfasiAc();
  // 5. The home page of the police site: signed in, on to the add-guest page; an
  // access-policy error follows the page's own redirect.
  if (WURL.contains(QLatin1String("homepage.aspx")) && Tanitor::PolisSitesi(WURL)) {
    if (Esit(Sayfa, "homepage")) {
      KBSisLogin = true;
      PolisSayfasiAc(QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
    } else if (Esit(Sayfa, "access") && Esit(Islem, "pageerror") && WebBrowserLoadEnd) {
      JSYonlendir();
    }
  }
}

void TAnaF::PolisDiyalogMetni(const QString &AMetin) {
  // A read-back: the answer of the query of its number.
  if (AMetin.startsWith(QLatin1String("dk="))) {
    WebConsoleMessage = AMetin.mid(3).trimmed();
    static const QRegularExpression Numara(QStringLiteral("^(\\d+)\\|"));
    const QRegularExpressionMatch M = Numara.match(WebConsoleMessage);
    if (M.hasMatch() && M.captured(1).toInt() == FOkumaNo && FOkumaNo != 0) {
      FOkumaCevabi = WebConsoleMessage.mid(M.capturedEnd()).trimmed();
      FCevapNo = FOkumaNo;
    }
    return;
  }
  // The application's answer to this row's submission, and only in its own word.
  if (FBeklenenIslem == 0 || FBeklenenKayit != BLKODU || !Musteri_M->Active() || Musteri_M->IsEmpty() ||
      !WURL.contains(QLatin1String("konaklayanekle.aspx")))
    return;
  const QString Kelime = FBeklenenIslem == 1 ? QStringLiteral("Kaydedildi") : QStringLiteral("Düşümü");
  if (!TDkGenelCmp::DkUpperCase(AMetin).contains(TDkGenelCmp::DkUpperCase(Kelime)))
    return;
  const int Kod = FBeklenenIslem;
  FBeklenenIslem = 0;
  FSonucGeldi = true;
  try {
    IslemSonucYaz(Kod == 1 ? QStringLiteral("Girişi Yapıldı.") : QStringLiteral("Çıkışı Yapıldı."), Kod);
  } catch (const std::exception &E) {
    FSonucHatasi = ExceptionMessage(E);
    LogYaz(CLogSonucYazilamadi, FSonucHatasi);
  }
}

// ---------------------------------------------------------------------------------------
// The add-guest page's texts.

QString TAnaF::MaskeliNumara(const QString &ANumara) {
  return QLatin1Char('>') + ANumara.left(2) + QString(qMax<qsizetype>(0, ANumara.size() - 5), QLatin1Char('*')) +
         ANumara.right(3) + QLatin1Char('<');
}

namespace Tanitor {

bool PolisSitesi(const QString &AUrl) {
  auto Https = [](const QUrl &U) {
    return U.isValid() && U.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !U.host().isEmpty();
  };
  const QUrl Kok(PolisAdresi());
  const QUrl Adres(AUrl);
  return Https(Kok) && Https(Adres) && Adres.host() == Kok.host() && Adres.port(443) == Kok.port(443);
}

QString PolisAdresiHatasi() {
  const QString Kok = PolisAdresi();
  if (PolisSitesi(Kok))
    return QString();
  return Kok.isEmpty() ? QStringLiteral("Polis uygulamasının adresi tanımlı değil.")
                       : QStringLiteral("Polis uygulamasının adresi https ile başlamalıdır: %1").arg(Kok);
}

QString PolisGirisiBekleniyor() {
  const QString Hata = PolisAdresiHatasi();
  return Hata.isEmpty() ? QStringLiteral("Polis uygulamasında oturum açılması bekleniyor.") : Hata;
}

bool PlakaAyir(const QString &APlaka, QString &AIl, QString &AHarf, QString &ARakam) {
  static const QRegularExpression Plaka(
      QStringLiteral("^(0[1-9]|[1-7][0-9]|8[01])(([A-Z])(\\d{4})|([A-Z]{2})(\\d{3,4})|([A-Z]{3})(\\d{2}))$"));
  QString P;
  for (const QChar C : APlaka)
    if (!C.isSpace())
      P += C;
  P = P.toUpper();
  if (!Plaka.match(P).hasMatch())
    return false;
  QString Harf;
  for (const QChar C : P)
    if (C >= QLatin1Char('A') && C <= QLatin1Char('Z'))
      Harf += C;
  AIl = P.left(2);
  AHarf = Harf;
  ARakam = P.mid(2 + Harf.size()).left(10);
  return true;
}

} // namespace Tanitor
