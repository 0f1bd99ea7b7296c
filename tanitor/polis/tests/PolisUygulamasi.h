#pragma once
// The police guest-notification web application as Tanitor's tests meet it: a small site
// on the loopback, over HTTPS with the test authority's certificate (the browser must
// trust that authority, testing/BrowserTrust.h). It has the pages, element ids, dialogs
// and texts the police road drives, keeps the stays it was told of, and records every page
// asked for and every field a form sent. Each behaviour a test needs is a switch of TDurum.
//
//   /                                  -> 302 to the sign-in page
//   /my.policy                         sign-in form (input_1/2/3, auth_form), or the
//                                      one-time-password form (label_input_1
//                                      "Tek Kullanımlık Parola"), with its error heading
//   /vdesk/hangup.php3                 "Oturum açılamadı!"
//   /ProjeDosya/homepage.aspx          the home page, or its 404 "Access policy …" page
//   /ProjeDosya/konaklayanekle.aspx    the add-guest page with its postbacks: the search
//                                      (btnSorgula, grid grdkonaklayan), the identity lookup
//                                      (imgmernis), the citizen's and the foreigner's save
//                                      (btnTurk, btnYabanci) and the delete (…_Sil), each
//                                      confirmed in a "jconfirm" box, then an alert
//   /ProjeDosya/logout.aspx            the logout page
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace TanitorTest {

class TPolisUygulamasi {
public:
  // A stay the application holds: found by the search, removed by "Sil".
  struct TKonaklama {
    QString Numara;
    QString Ad;
  };
  // A page asked for: method, path with its query, and the fields of a form post; an
  // add-guest page answered carries its number (Yanit, from 1 on; 0 for the other pages)
  // in its body (YanitIsareti), so that a test knows the page the browser holds.
  struct TIstek {
    QByteArray Yontem;
    QString Yol;
    QMap<QString, QString> Alanlar;
    int Yanit = 0;
  };
  // The application's behaviour.
  struct TDurum {
    // This many sign-ins end on the hangup page.
    int OturumHatasi = 0;
    // A sign-in goes on to the one-time-password form.
    bool TekKullanimlikParola = false;
    // This many sign-in pages show the one-time-password form with its error heading.
    int TekKullanimlikHatasi = 0;
    // The error heading of the one-time-password form (its wrong-password text by default).
    QString TekKullanimlikBasligi = QStringLiteral("Hatalı tek kullanımlık parola. Lütfen tekrar deneyiniz.");
    // An error heading over the sign-in form ("" none).
    QString GirisBasligi;
    // This many home pages are the 404 access-policy page.
    int ErisimPolitikasi = 0;
    // The add-guest page comes without its search button.
    bool SorgulaYok = false;
    // The identity lookup fails with this text ("" it succeeds).
    QString KimlikHatasi;
    // No alert after a save or a delete.
    bool CevapYok = false;
    QString KayitCevabi = QStringLiteral("Konaklayan bilgileri başarıyla kaydedildi.");
    QString SilCevabi = QStringLiteral("Konaklayan düşümü başarıyla yapıldı.");
    // An alert on the page that answers a search ("" none).
    QString AramaUyarisi;
    // The search lists every stay, not only those of the number searched.
    bool AramaHepsi = false;
    // Numbers of stays the add-guest page lists before any search (not searchable).
    QStringList OnceGosterilenler;
    // The search's answer comes after this many milliseconds.
    int AramaGecikmesi = 0;
    // The search is answered with this HTTP status (0: 200), on the add-guest page
    // without any stay; or its connection is closed without an answer.
    int AramaDurumu = 0;
    bool AramaKopuk = false;
    // The stays.
    QList<TKonaklama> Konaklamalar;
    // Pages answered only after this many milliseconds, by path.
    QMap<QString, int> Gecikmeler;
    // Further pages of the site, by path (their HTML).
    QMap<QString, QString> Sayfalar;
  };

  // The site's certificate: the test authority's, the self-signed one that nobody
  // trusts, or none (plain HTTP).
  enum class TSertifika { Guvenilir, Guvenilmez, Yok };
  explicit TPolisUygulamasi(TSertifika ASertifika = TSertifika::Guvenilir) {
    const Testing::TTestCertificates &C = Testing::TestCertificates();
    Error = C.Error;
    switch (ASertifika) {
    case TSertifika::Guvenilir:
      FSunucu = std::make_unique<Testing::TLoopbackHttpServer>(C.ServerCertPem, C.ServerKeyPem);
      break;
    case TSertifika::Guvenilmez:
      FSunucu = std::make_unique<Testing::TLoopbackHttpServer>(C.UntrustedCertPem, C.UntrustedKeyPem);
      break;
    case TSertifika::Yok:
      FSunucu = std::make_unique<Testing::TLoopbackHttpServer>();
      break;
    }
    FSunucu->SetHandler([this](const Testing::TLoopbackHttpServer::TRequest &R,
                               Testing::TLoopbackHttpServer::TRoute &A) { return Cevapla(R, A); });
  }
  TPolisUygulamasi(const TPolisUygulamasi &) = delete;
  TPolisUygulamasi &operator=(const TPolisUygulamasi &) = delete;

  // Why the certificates could not be made ("" when they were).
  QString Error;

  // The site root ("https://127.0.0.1:port", no slash at the end).
  QString Kok() const { return FSunucu->Url(QString()); }

  // Changes the behaviour (the pages are answered on the server's threads).
  void Degistir(const std::function<void(TDurum &)> &ADegisiklik) {
    QMutexLocker L(&FKilit);
    ADegisiklik(FDurum);
  }
  TDurum Durum() const {
    QMutexLocker L(&FKilit);
    return FDurum;
  }
  void KonaklamaEkle(const QString &ANumara, const QString &AAd = QString()) {
    Degistir([&](TDurum &D) { D.Konaklamalar << TKonaklama{ANumara, AAd}; });
  }

  // Every page asked for, in order (the browser's icon requests left out).
  QList<TIstek> Istekler() const {
    QMutexLocker L(&FKilit);
    return FIstekler;
  }
  // The paths asked for, "POST " before a post.
  QStringList Yollar() const {
    QStringList R;
    for (const TIstek &I : Istekler())
      R << (I.Yontem == "POST" ? QStringLiteral("POST ") : QString()) + I.Yol;
    return R;
  }
  bool Istendi(const QString &AYol) const { return Yollar().contains(AYol); }
  // The form posts whose path begins with AYol.
  QList<TIstek> Gonderimler(const QString &AYol = QString()) const {
    QList<TIstek> R;
    for (const TIstek &I : Istekler())
      if (I.Yontem == "POST" && I.Yol.startsWith(AYol))
        R << I;
    return R;
  }
  // The saves and deletes of the add-guest page ("islem" Turk, Yabanci or Sil).
  QList<TIstek> Islemler() const {
    QList<TIstek> R;
    for (const TIstek &I : Gonderimler(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")))
      if (!I.Alanlar.value(QStringLiteral("islem")).isEmpty())
        R << I;
    return R;
  }
  // The numbers of the stays deleted, in order.
  QStringList Silinenler() const {
    QMutexLocker L(&FKilit);
    return FSilinenler;
  }

  static QString YanitIsareti(int AYanit) { return QStringLiteral("<!--yanit:%1-->").arg(AYanit); }

  // A number as the grid shows it: its first two characters, a star for each character
  // more than five, its last three.
  static QString Maskele(const QString &ANumara) {
    return ANumara.left(2) + QString(qMax<qsizetype>(0, ANumara.size() - 5), QLatin1Char('*')) + ANumara.right(3);
  }

private:
  using TRoute = Testing::TLoopbackHttpServer::TRoute;

  static QString Html(const QString &AText) { return AText.toHtmlEscaped(); }

  static QMap<QString, QString> Alanlar(const QByteArray &ABody) {
    QMap<QString, QString> R;
    QByteArray B = ABody;
    B.replace('+', ' ');
    const QUrlQuery Q(QString::fromUtf8(B));
    for (const auto &P : Q.queryItems(QUrl::FullyDecoded))
      R.insert(P.first, P.second);
    return R;
  }

  static void Sayfa(TRoute &A, const QString &AHtml, int AStatus = 200) {
    A.Status = AStatus;
    A.ContentType = "text/html; charset=utf-8";
    A.Body = AHtml.toUtf8();
  }
  static void Yonlendir(TRoute &A, const QByteArray &AYer) {
    A.Status = 302;
    A.Body.clear();
    A.Headers = {"Location: " + AYer};
  }

  bool Cevapla(const Testing::TLoopbackHttpServer::TRequest &R, TRoute &A) {
    const QString Tam = QString::fromUtf8(R.Path);
    const QString Yol = Tam.section(QLatin1Char('?'), 0, 0);
    if (Yol == QLatin1String("/favicon.ico"))
      return false;
    TIstek Istek{R.Method, Tam, {}};
    if (R.Method == "POST")
      Istek.Alanlar = Alanlar(R.Body);
    QMutexLocker L(&FKilit);
    FIstekler << Istek;
    TDurum &D = FDurum;
    A.DelayMs = D.Gecikmeler.value(Yol);
    if (Yol == QLatin1String("/")) {
      Yonlendir(A, "/my.policy");
    } else if (Yol == QLatin1String("/my.policy")) {
      GirisSayfasi(R.Method == "POST", Istek.Alanlar, D, A);
    } else if (Yol == QLatin1String("/vdesk/hangup.php3")) {
      Sayfa(A, Cerceve(QStringLiteral("Oturum"), QStringLiteral("<table><tr><td id=\"interaction_table_header\">Oturum "
                                                                "açılamadı!</td></tr></table>")));
    } else if (Yol == QLatin1String("/ProjeDosya/homepage.aspx")) {
      if (D.ErisimPolitikasi > 0) {
        --D.ErisimPolitikasi;
        Sayfa(
            A,
            Cerceve(QStringLiteral("Erişim"),
                    QStringLiteral("<h1>Access policy evaluation is already in progress for your current session.</h1>"
                                   "<script>var redirectURI = \"/my.policy?erisim=1\";</script>")),
            404);
      } else {
        Sayfa(A, Cerceve(QStringLiteral("Ana Sayfa"),
                         QStringLiteral("<h2>Konaklama Bildirim Sistemi</h2><a href=\"konaklayanekle.aspx\">Konaklayan "
                                        "Ekle</a>")));
      }
    } else if (Yol == QLatin1String("/ProjeDosya/konaklayanekle.aspx")) {
      EklemeSayfasi(R.Method == "POST", Istek.Alanlar, D, A);
      if (!A.Drop) {
        FIstekler.last().Yanit = ++FYanitlar;
        A.Body.replace("</body>", YanitIsareti(FYanitlar).toUtf8() + "</body>");
      }
    } else if (Yol == QLatin1String("/ProjeDosya/logout.aspx")) {
      Sayfa(A, Cerceve(QStringLiteral("Çıkış"), QStringLiteral("Oturum kapatıldı.")));
    } else if (D.Sayfalar.contains(Yol)) {
      Sayfa(A, D.Sayfalar.value(Yol));
    } else {
      return false;
    }
    return true;
  }

  static QString Cerceve(const QString &ABaslik, const QString &AGovde, const QString &ABas = QString()) {
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>%3</head><body>%2</body>"
                          "</html>")
        .arg(Html(ABaslik), AGovde, ABas);
  }

  // The sign-in pages: the user's form, the one-time-password form; a post goes on to the
  // next step.
  void GirisSayfasi(bool APost, const QMap<QString, QString> &AAlanlar, TDurum &D, TRoute &A) {
    if (APost) {
      if (FTekKullanimlik || AAlanlar.contains(QStringLiteral("sonuc"))) {
        FTekKullanimlik = false;
        Yonlendir(A, "/ProjeDosya/homepage.aspx");
      } else if (D.OturumHatasi > 0) {
        --D.OturumHatasi;
        Yonlendir(A, "/vdesk/hangup.php3");
      } else if (D.TekKullanimlikParola) {
        FTekKullanimlik = true;
        Yonlendir(A, "/my.policy");
      } else {
        Yonlendir(A, "/ProjeDosya/homepage.aspx");
      }
      return;
    }
    const bool Hatali = D.TekKullanimlikHatasi > 0;
    if (Hatali)
      --D.TekKullanimlikHatasi;
    if (FTekKullanimlik || Hatali) {
      // The password's input and a hidden choice; the page's SubmitResult sends them.
      Sayfa(A, Cerceve(
                   QStringLiteral("Doğrulama"),
                   (Hatali ? QStringLiteral("<table><tr><td id=\"interaction_table_header\">%1</td></tr></table>")
                                 .arg(Html(D.TekKullanimlikBasligi))
                           : QString()) +
                       QStringLiteral("<form id=\"auth_form\" name=\"auth_form\" method=\"post\" action=\"/my.policy\">"
                                      "<label id=\"label_input_1\" for=\"input_1\">Tek Kullanımlık Parola</label>"
                                      "<input type=\"text\" id=\"input_1\" name=\"input_1\" value=\"%1\">"
                                      "<input type=\"hidden\" id=\"input_2\" name=\"input_2\" value=\"0\">"
                                      "<input type=\"submit\" value=\"Gönder\"></form>")
                           .arg(Hatali ? QStringLiteral("123456") : QString()),
                   QStringLiteral("<script>function SubmitResult(n){var f=document.getElementById('auth_form');"
                                  "var s=document.createElement('input');s.type='hidden';s.name='sonuc';"
                                  "s.value=n;f.appendChild(s);f.submit();}</script>")));
      return;
    }
    Sayfa(A, Cerceve(QStringLiteral("Kimlik Bildirme Sistemi"),
                     (D.GirisBasligi.isEmpty()
                          ? QString()
                          : QStringLiteral("<table><tr><td id=\"interaction_table_header\">%1</td></tr></table>")
                                .arg(Html(D.GirisBasligi))) +
                         QStringLiteral(
                             "<form id=\"auth_form\" name=\"auth_form\" method=\"post\" action=\"/my.policy\"><table>"
                             "<tr><td><label id=\"label_input_1\" for=\"input_1\">Kullanıcı Adı</label></td>"
                             "<td><input type=\"text\" id=\"input_1\" name=\"input_1\"></td></tr>"
                             "<tr><td><label id=\"label_input_2\" for=\"input_2\">T.C. Kimlik No</label></td>"
                             "<td><input type=\"text\" id=\"input_2\" name=\"input_2\"></td></tr>"
                             "<tr><td><label id=\"label_input_3\" for=\"input_3\">Şifre</label></td>"
                             "<td><input type=\"password\" id=\"input_3\" name=\"input_3\"></td></tr>"
                             "<tr><td colspan=\"2\"><label>Beni hatırla</label>"
                             "<input type=\"checkbox\" name=\"hatirla\"></td></tr></table>"
                             "<input type=\"submit\" value=\"Giriş\"></form>")));
  }

  // The add-guest page; its postbacks search, look the citizen up, save and delete.
  void EklemeSayfasi(bool APost, const QMap<QString, QString> &AAlanlar, TDurum &D, TRoute &A) {
    QList<TKonaklama> Satirlar;
    QString Uyari;
    QString KimlikHatasi;
    QString Sekme = AAlanlar.value(QStringLiteral("aktifSekme"), QStringLiteral("home"));
    const QString Islem = AAlanlar.value(QStringLiteral("islem"));
    if (!APost) {
      for (const QString &M : D.OnceGosterilenler)
        Satirlar << TKonaklama{M, QStringLiteral("Önceki Misafir")};
      FSonListe.clear();
    } else if (AAlanlar.contains(QStringLiteral("btnSorgula"))) {
      A.DelayMs = qMax(A.DelayMs, D.AramaGecikmesi);
      if (D.AramaKopuk) {
        A.Drop = true;
        return;
      }
      if (D.AramaDurumu != 0) {
        // An error status with a page that lists nothing.
        FSonListe.clear();
        Sayfa(A, EklemeHtml(AAlanlar, {}, !D.SorgulaYok, Sekme, QString(), QString()), D.AramaDurumu);
        return;
      }
      const QString Kimlik = AAlanlar.value(QStringLiteral("txtAraKimlik")).trimmed();
      const QString Anahtar = Kimlik.isEmpty() ? AAlanlar.value(QStringLiteral("txtAraGecer")).trimmed() : Kimlik;
      for (const TKonaklama &K : D.Konaklamalar)
        if (D.AramaHepsi || K.Numara == Anahtar)
          Satirlar << K;
      FSonListe = Satirlar;
      Uyari = D.AramaUyarisi;
    } else if (AAlanlar.contains(QStringLiteral("imgmernis.x")) || AAlanlar.contains(QStringLiteral("imgmernis"))) {
      KimlikHatasi = D.KimlikHatasi;
      Sekme = QStringLiteral("home");
    } else if (Islem == QLatin1String("Turk") || Islem == QLatin1String("Yabanci")) {
      const bool Turk = Islem == QLatin1String("Turk");
      D.Konaklamalar << TKonaklama{AAlanlar.value(Turk ? QStringLiteral("txttcno") : QStringLiteral("txtPasaport")),
                                   Turk ? QString()
                                        : AAlanlar.value(QStringLiteral("txtYAdi")) + QLatin1Char(' ') +
                                              AAlanlar.value(QStringLiteral("txtYSoyadi"))};
      if (!D.CevapYok)
        Uyari = D.KayitCevabi;
    } else if (Islem == QLatin1String("Sil")) {
      // The row part "_ctlNN_" names the row NN-2 of the last search.
      const int Satir = AAlanlar.value(QStringLiteral("satir")).mid(4).section(QLatin1Char('_'), 0, 0).toInt() - 2;
      if (Satir >= 0 && Satir < FSonListe.size()) {
        const TKonaklama K = FSonListe.takeAt(Satir);
        for (int I = 0; I < D.Konaklamalar.size(); ++I)
          if (D.Konaklamalar[I].Numara == K.Numara && D.Konaklamalar[I].Ad == K.Ad) {
            D.Konaklamalar.removeAt(I);
            break;
          }
        FSilinenler << K.Numara;
      }
      if (!D.CevapYok)
        Uyari = D.SilCevabi;
    }
    // A postback keeps what was sent; after a save or a delete only the search fields.
    QMap<QString, QString> Yanki = APost ? AAlanlar : QMap<QString, QString>();
    if (!Islem.isEmpty()) {
      Yanki.clear();
      for (const QString &K : {QStringLiteral("txtAraKimlik"), QStringLiteral("txtAraGecer")})
        Yanki.insert(K, AAlanlar.value(K));
    }
    Sayfa(A, EklemeHtml(Yanki, Satirlar, !D.SorgulaYok, Sekme, KimlikHatasi, Uyari));
  }

  static QString EklemeHtml(const QMap<QString, QString> &AAlanlar, const QList<TKonaklama> &ASatirlar, bool ASorgula,
                            const QString &ASekme, const QString &AKimlikHatasi, const QString &AUyari) {
    // A text input keeping what was sent, as the page's postbacks do.
    auto Metin = [&](const char *AId) {
      const QString Id = QString::fromLatin1(AId);
      return QStringLiteral("<input type=\"text\" id=\"%1\" name=\"%1\" value=\"%2\">")
          .arg(Id, Html(AAlanlar.value(Id)));
    };
    auto Secim = [&](const char *AId, const QList<QPair<QString, QString>> &ASecenekler) {
      const QString Id = QString::fromLatin1(AId);
      QString S = QStringLiteral("<select id=\"%1\" name=\"%1\"><option value=\"\">Seçiniz</option>").arg(Id);
      for (const auto &O : ASecenekler)
        S += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                 .arg(O.first, AAlanlar.value(Id) == O.first ? QStringLiteral(" selected") : QString(), Html(O.second));
      return S + QStringLiteral("</select>");
    };
    auto Etiket = [](const char *AId, const char *AFor, const char *AMetin) {
      return QStringLiteral("<label id=\"%1\" for=\"%2\">%3</label>")
          .arg(QString::fromLatin1(AId), QString::fromLatin1(AFor), QString::fromUtf8(AMetin));
    };
    QList<QPair<QString, QString>> Iller, Ulkeler, Cinsiyetler{{"1", "Erkek"}, {"2", "Kadın"}};
    for (int I = 1; I <= 81; ++I)
      Iller << qMakePair(QStringLiteral("%1").arg(I, 2, 10, QLatin1Char('0')),
                         QStringLiteral("%1").arg(I, 2, 10, QLatin1Char('0')));
    for (int I = 1; I <= 244; ++I)
      Ulkeler << qMakePair(QString::number(I), QStringLiteral("Ülke %1").arg(I));

    QString Izgara = QStringLiteral("<table id=\"grdkonaklayan\" border=\"1\"><tr><th></th><th>Kimlik No</th><th>Adı "
                                    "Soyadı</th></tr>");
    for (int I = 0; I < ASatirlar.size(); ++I) {
      const QString Parca = QStringLiteral("_ctl%1_").arg(I + 2, 2, 10, QLatin1Char('0'));
      // The delete button stands first in its row.
      Izgara +=
          QStringLiteral("<tr><td><input type=\"button\" id=\"grdkonaklayan%1Sil\" value=\"Sil\" "
                         "onclick=\"onay('Sil','%1')\"></td><td><span id=\"grdkonaklayan%1lblKimlik\">%2</span></td>"
                         "<td>%3</td></tr>")
              .arg(Parca, Html(Maskele(ASatirlar[I].Numara)), Html(ASatirlar[I].Ad));
    }
    Izgara += QStringLiteral("</table>");

    const QString Bas = QStringLiteral(
        "<style>.sekme{display:none;border:1px solid #ccc;padding:6px;margin:4px 0}.sekme.aktif{display:block}"
        ".jconfirm{position:fixed;left:0;top:0;right:0;bottom:0;background:rgba(0,0,0,.3)}"
        ".jconfirm-box{background:#fff;width:300px;margin:120px auto;padding:12px}"
        "label{display:inline-block;min-width:120px}</style>"
        "<script>function sekme(ad){var s=document.getElementsByClassName('sekme');for(var i=0;i<s.length;i++)"
        "s[i].classList.remove('aktif');document.getElementById(ad).classList.add('aktif');"
        "document.getElementById('aktifSekme').value=ad;}"
        "function onay(islem,satir){var d=document.createElement('div');d.className='jconfirm';"
        "d.innerHTML='<div class=\"jconfirm-box\"><div class=\"jconfirm-content\">İşlemi onaylıyor musunuz?</div>"
        "<div class=\"jconfirm-buttons\"><button type=\"button\" class=\"btn btn-default\">Evet</button>"
        "<button type=\"button\" class=\"btn btn-red\">Hayır</button></div></div>';"
        "d.getElementsByClassName('btn btn-default')[0].onclick=function(){"
        "document.getElementById('islem').value=islem;document.getElementById('satir').value=satir||'';"
        "document.getElementById('Form1').submit();};"
        "d.getElementsByClassName('btn btn-red')[0].onclick=function(){d.remove();};document.body.appendChild(d);}"
        "</script>");
    const QString Govde =
        QStringLiteral(
            "<form id=\"Form1\" name=\"Form1\" method=\"post\" action=\"konaklayanekle.aspx?Tq7mVbRsNe3Wd8p=1\">"
            "<input type=\"hidden\" id=\"islem\" name=\"islem\" value=\"\">"
            "<input type=\"hidden\" id=\"satir\" name=\"satir\" value=\"\">"
            "<input type=\"hidden\" id=\"aktifSekme\" name=\"aktifSekme\" value=\"%1\">"
            "<h3>Konaklayan Sorgula</h3>")
            .arg(Html(ASekme)) +
        Etiket("lblAraKimlik", "txtAraKimlik", "T.C. Kimlik No") + Metin("txtAraKimlik") +
        Etiket("lblAraGecer", "txtAraGecer", "Belge No") + Metin("txtAraGecer") +
        (ASorgula ? QStringLiteral("<input type=\"submit\" id=\"btnSorgula\" name=\"btnSorgula\" value=\"Sorgula\">")
                  : QString()) +
        Izgara +
        QStringLiteral(
            "<p><a id=\"home-tab\" href=\"#home\" onclick=\"sekme('home');return false;\">T.C. Vatandaşı</a> | "
            "<a id=\"profile-tab\" href=\"#profile\" onclick=\"sekme('profile');return false;\">Yabancı</a></p>") +
        QStringLiteral("<div id=\"home\" class=\"sekme%1\">")
            .arg(ASekme == QLatin1String("home") ? QStringLiteral(" aktif") : QString()) +
        Etiket("lbltcno", "txttcno", "T.C. Kimlik No") + Metin("txttcno") +
        QStringLiteral("<input type=\"image\" id=\"imgmernis\" name=\"imgmernis\" alt=\"MERNİS\" "
                       "src=\"data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==\" "
                       "width=\"16\" height=\"16\"><br>") +
        Etiket("lblOda", "txtVerilenOda", "Oda No") + Metin("txtVerilenOda") +
        QStringLiteral("<input type=\"button\" id=\"btnTurk\" value=\"Kaydet\" onclick=\"onay('Turk')\"></div>") +
        QStringLiteral("<div id=\"profile\" class=\"sekme%1\">")
            .arg(ASekme == QLatin1String("profile") ? QStringLiteral(" aktif") : QString()) +
        Etiket("lblPasaport", "txtPasaport", "Belge No") + Metin("txtPasaport") + Etiket("lblYAdi", "txtYAdi", "Adı") +
        Metin("txtYAdi") + Etiket("lblYSoyadi", "txtYSoyadi", "Soyadı") + Metin("txtYSoyadi") + QStringLiteral("<br>") +
        Etiket("lblYBabaadi", "txtYBabaadi", "Baba Adı") + Metin("txtYBabaadi") +
        Etiket("lblYAnaadi", "txtYAnaadi", "Anne Adı") + Metin("txtYAnaadi") + QStringLiteral("<br>") +
        Etiket("lblYDogum", "txtYDogum", "Doğum Tarihi") + Metin("txtYDogum") +
        Etiket("lblYDogumYeri", "txtYDogumYeri", "Doğum Yeri") + Metin("txtYDogumYeri") + QStringLiteral("<br>") +
        Etiket("lblUyrugu", "drpUyrugu", "Uyruğu") + Secim("drpUyrugu", Ulkeler) +
        Etiket("lblCinsiyet", "drp_listCinsiyet", "Cinsiyet") + Secim("drp_listCinsiyet", Cinsiyetler) +
        QStringLiteral("<br>") + Etiket("lblYOda", "txtYVerilenOda", "Oda No") + Metin("txtYVerilenOda") +
        QStringLiteral("<input type=\"button\" id=\"btnYabanci\" value=\"Kaydet\" onclick=\"onay('Yabanci')\"></div>") +
        QStringLiteral("<p><label>Araç Bilgileri</label></p>") + Etiket("lblil", "drpil", "Plaka") +
        Secim("drpil", Iller) + Metin("txt_harf") + Metin("txt_rakam") + QStringLiteral("</form>") +
        QStringLiteral("<div class=\"ui-dialog ui-widget ui-widget-content ui-corner-all ui-draggable ui-resizable\" "
                       "style=\"display: %1;\"><div id=\"dialog-message\" title=\"Uyarı\"><div>Kimlik Sorgulama</div>"
                       "<div>%2</div></div></div>")
            .arg(AKimlikHatasi.isEmpty() ? QStringLiteral("none") : QStringLiteral("block"), Html(AKimlikHatasi)) +
        (AUyari.isEmpty() ? QString()
                          : QStringLiteral("<script>alert(\"%1\");</script>")
                                .arg(QString(AUyari)
                                         .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                         .replace(QLatin1Char('"'), QStringLiteral("\\\""))));
    return Cerceve(QStringLiteral("Konaklayan Ekle"), Govde, Bas);
  }

  mutable QMutex FKilit;
  TDurum FDurum;
  QList<TIstek> FIstekler;
  QStringList FSilinenler;
  // The stays the last search showed, in the order of the grid's rows.
  QList<TKonaklama> FSonListe;
  // A sign-in waits for its one-time password.
  bool FTekKullanimlik = false;
  // The add-guest pages answered.
  int FYanitlar = 0;
  // Last, so that it goes first: no page is answered while the state goes.
  std::unique_ptr<Testing::TLoopbackHttpServer> FSunucu;
};

} // namespace TanitorTest
