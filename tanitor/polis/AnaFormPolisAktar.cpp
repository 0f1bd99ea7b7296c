// The main form's police road, one row: the add-guest page checked, the guest searched,
// then the stay deleted (check-out) or the citizen's or foreigner's form filled and
// submitted (check-in); the application's answer dialog records the result.
#include "tanitor/AnaFormU.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Timer.h"
#include "tanitor/DkNotify2024.h"

#include <QRegularExpression>

namespace {

// The fixed numbers of the row's diagnostic lines, one a step.
constexpr int CLogBasladi = 1401;
constexpr int CLogSayfaYok = 1402;
constexpr int CLogAkbsKaydiYok = 1403;
constexpr int CLogKayitYok = 1404;
constexpr int CLogSayfaBekleniyor = 1405;
constexpr int CLogSayfaYuklenemedi = 1406;
constexpr int CLogHataIslemleri = 1407;
constexpr int CLogNumaraYok = 1408;
constexpr int CLogCikis = 1409;
constexpr int CLogGiris = 1410;
constexpr int CLogKimlikHatasi = 1411;
constexpr int CLogCevapYok = 1412;
constexpr int CLogSilSatiriYok = 1413;
constexpr int CLogAramaYuklenmedi = 1414;

const QString CUiDialog =
    QStringLiteral("document.getElementsByClassName(\"ui-dialog ui-widget ui-widget-content ui-corner-all "
                   "ui-draggable ui-resizable\")");

// The rows of the page's grids (each "<tr …>…</tr>") that hold the text.
QStringList MetniTutanSatirlar(const QString &AKaynak, const QString &AMetin) {
  static const QRegularExpression Satir(QStringLiteral("<tr[\\s>].*?</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption |
                                            QRegularExpression::CaseInsensitiveOption);
  QStringList R;
  for (auto It = Satir.globalMatch(AKaynak); It.hasNext();) {
    const QString S = It.next().captured(0);
    if (S.contains(AMetin))
      R << S;
  }
  return R;
}

// The row part ("_ctl03_") of the first control named in the text.
QString SatirParcasi(const QString &AMetin) {
  static const QRegularExpression Parca(QStringLiteral("_ctl\\d+_"));
  return Parca.match(AMetin).captured(0);
}

} // namespace

void TAnaF::PolisAktar() {
  // 1. The start.
  LogYaz(CLogBasladi, QStringLiteral("\"KonaklayanGirisCikisPolis\" işlemi başladı."));
  // 2. Only on the add-guest page of the police site.
  if (!WURL.contains(QLatin1String("konaklayanekle.aspx")) || !Tanitor::PolisSitesi(WURL)) {
    LogYaz(CLogSayfaYok, QStringLiteral("\"konaklayanekle.aspx\" sayfasına erişilemedi."));
    BeklemeNedeniYaz(QStringLiteral("\"konaklayanekle.aspx\" sayfasına erişilemedi."));
    return;
  }
  // 3. Nothing to send: a page left after a submission is opened afresh.
  if (!Musteri_M->Active() || Musteri_M->IsEmpty()) {
    if (WURL.contains(QLatin1String("Tq7mVbRsNe3Wd8p"))) {
      LogYaz(CLogAkbsKaydiYok, QStringLiteral("İşlem yapılacak müşteri ve akbs kaydı bulunamadı."));
      PolisSayfasiAc(QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
    } else {
      LogYaz(CLogKayitYok, QStringLiteral("İşlem yapılacak müşteri kaydı bulunamadı."));
    }
    return;
  }
  // 4. The page must be ready: its search button is there.
  TimerMusteriAktar->SetEnabled(false);
  LogYaz(CLogSayfaBekleniyor, QStringLiteral("Sayfanın Açılması Bekleniyor..."));
  const qint64 Baslangic = PolisSimdi();
  while (JSDegerOku(QStringLiteral("document.getElementById(\"btnSorgula\")==null"))) {
    if (PolisSimdi() - Baslangic > 20000) {
      const QString Metin = QStringLiteral("Sayfa yüklenemedi. Lütfen bağlantınızı kontrol ediniz.");
      LogYaz(CLogSayfaYuklenemedi, Metin);
      BeklemeNedeniYaz(Metin);
      DkNotify1->Notify(QStringLiteral("AKBS İşlemleri"), Metin, QStringLiteral("AKBSISLEM"), 20000, 0, 0, false,
                        QString());
      DkChromium1->Reload();
      return;
    }
    PolisBekle([] { return false; }, 250);
  }
  // 5. The current row, the one the worker claimed, while it still waits for its result.
  LogYaz(CLogHataIslemleri, QStringLiteral("Müşteri Hata İşlemleri Yapılıyor"));
  if (!Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(BLKODU)) ||
      Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger() >= 3)
    return;
  const bool Cikis = ISLEM_TURU == 2;
  const QString TcNo = TC_NO.trimmed();
  const QString BelgeNo = BELGE_NO.trimmed();
  // A guest without either number cannot be searched: an empty key's mask ("><") stands
  // between any two tags of a page.
  if (TcNo.isEmpty() && BelgeNo.isEmpty()) {
    const QString Metin =
        Cikis ? QStringLiteral("Müşterinin T.C. kimlik veya belge numarası olmadığı için çıkış yapılamadı.")
              : QStringLiteral("Müşterinin T.C. kimlik veya belge numarası olmadığı için giriş yapılamadı.");
    LogYaz(CLogNumaraYok, Metin);
    IslemSonucYaz(Metin, Cikis ? 3 : 4);
    return;
  }
  LogYaz(Cikis ? CLogCikis : CLogGiris, Cikis ? QStringLiteral("Müşterinin Çıkış İşlemi Yapılıyor")
                                              : QStringLiteral("Müşterinin Giriş İşlemi Yapılıyor"));

  // 6. The search, by the T.C. number or else the document number (the other field is
  // emptied: the page keeps what an earlier search put there). Only the source of the
  // search's own load counts.
  const QString Anahtar = TcNo.isEmpty() ? BelgeNo : TcNo;
  JSDegerAta(QStringLiteral("txtAraKimlik"), TcNo.isEmpty() ? QString() : Anahtar);
  JSDegerAta(QStringLiteral("txtAraGecer"), TcNo.isEmpty() ? Anahtar : QString());
  MyPageSource.clear();
  const int AramaOncesi = YuklemeSayaci;
  const int BaslangicOncesi = YuklemeBaslangici;
  JSTikla(QStringLiteral("btnSorgula"));
  SayfaYuklenmesiniBekle();
  const QString Maske = MaskeliNumara(Anahtar);
  // The search answered when the add-guest page came back from its own load, one started
  // by the click (not a load under way before it), with HTTP 200 on the police site; an
  // error page, a dropped or a silent search answers nothing.
  auto AramaKaynagi = [&] { return MyPageSourceYukleme > AramaOncesi && MyPageSourceBaslangici > BaslangicOncesi; };
  auto AramaSayfasi = [&] {
    return AramaKaynagi() && MyPageSourceDurumu == 200 &&
           MyPageSourceAdresi.contains(QLatin1String("konaklayanekle.aspx")) &&
           Tanitor::PolisSitesi(MyPageSourceAdresi) && MyPageSource.contains(QStringLiteral("id=\"btnSorgula\""));
  };
  PolisBekle([&] { return AramaKaynagi() && (!AramaSayfasi() || MyPageSource.contains(Maske)); },
             PolisAramaZamanAsimi);
  if (!AramaSayfasi()) {
    // Neither found nor not found: the row waits for a later tick, which starts from the
    // add-guest page opened afresh.
    const QString Metin = QStringLiteral("Arama sonucu alınamadı; kayıt sonraki aktarımda tekrar denenecek.");
    LogYaz(CLogAramaYuklenmedi, Metin);
    BeklemeNedeniYaz(Metin);
    PolisSayfasiAc(QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
    return;
  }
  const bool Bulundu = MyPageSource.contains(Maske);
  // This copy's own submission for the row that got no answer: the search shows whether
  // it went through.
  const int Cevapsiz = FCevapsizGonderimler.value(BLKODU);

  // 7. Check-out: the stay of the grid row that shows the number is deleted.
  if (Cikis) {
    if (!Bulundu) {
      if (Cevapsiz == 2)
        IslemSonucYaz(QStringLiteral("Çıkışı Yapıldı."), 2);
      else
        IslemSonucYaz(QStringLiteral("Müşteriye ait giriş kaydı bulunamadığı için çıkış yapılamadı."), 3);
      return;
    }
    const QStringList Satirlar = MetniTutanSatirlar(MyPageSource, Maske);
    if (Satirlar.size() > 1) {
      IslemSonucYaz(QStringLiteral("Birden fazla konaklama kaydı bulundu; çıkışı elle yapınız."), 3);
      return;
    }
    // Outside a grid row the first control after the number names the row.
    const QString Parca =
        SatirParcasi(Satirlar.isEmpty() ? MyPageSource.mid(MyPageSource.indexOf(Maske)) : Satirlar[0]);
    if (Parca.isEmpty()) {
      LogYaz(CLogSilSatiriYok, QStringLiteral("Konaklama kaydının silme düğmesi bulunamadı."));
      return;
    }
    JSTikla(QStringLiteral("grdkonaklayan") + Parca + QStringLiteral("Sil"));
    PolisOnayla(2);
    return;
  }

  // 8. Check-in: not twice.
  if (Bulundu) {
    if (Cevapsiz == 1)
      IslemSonucYaz(QStringLiteral("Girişi Yapıldı."), 1);
    else
      IslemSonucYaz(QStringLiteral("Müşteriye ait giriş kaydı olduğu için tekrar giriş yapılamadı."), 4);
    return;
  }
  QString Il, Harf, Rakam;
  const bool Plaka = Tanitor::PlakaAyir(PLAKA, Il, Harf, Rakam);
  auto PlakaYaz = [&] {
    if (!Plaka)
      return;
    JSDegerAta(QStringLiteral("drpil"), Il);
    JSDegerAta(QStringLiteral("txt_harf"), Harf);
    JSDegerAta(QStringLiteral("txt_rakam"), Rakam);
  };
  if (!TcNo.isEmpty()) {
    // A citizen (also one with a document number: one form a guest).
    JSTikla(QStringLiteral("home-tab"));
    JSDegerAta(QStringLiteral("txttcno"), TcNo);
    JSTikla(QStringLiteral("imgmernis"));
    SayfaYuklenmesiniBekle();
    PlakaYaz();
    // The identity lookup's error box: its text goes to the list row, the row waits.
    if (JSDegerIste(CUiDialog + QStringLiteral(".length")).toInt() > 0) {
      const QString Gorunum = JSDegerIste(CUiDialog + QStringLiteral("[0].style.display"));
      if (!Gorunum.isEmpty() && Gorunum != QLatin1String("none")) {
        const QString Hata = JSDegerIste(
            QStringLiteral("document.getElementById(\"dialog-message\").getElementsByTagName(\"div\")[1].innerHTML"));
        LogYaz(CLogKimlikHatasi, Hata);
        if (Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(BLKODU))) {
          FDogrulamaKapali = true;
          struct TGeri {
            bool &B;
            ~TGeri() { B = false; }
          } Geri{FDogrulamaKapali};
          TField *Mesaj = Musteri_M->FieldByName(QStringLiteral("ISLEM_MESAJ"));
          Musteri_M->Edit();
          Mesaj->SetAsString(Mesaj->AsString() + (Mesaj->AsString().isEmpty() ? QString() : QStringLiteral(",")) +
                             Hata);
          Musteri_M->Post();
        }
        return;
      }
    }
    JSDegerAta(QStringLiteral("txtVerilenOda"), ODA_NO);
    JSTikla(QStringLiteral("btnTurk"));
  } else {
    // A foreigner.
    JSTikla(QStringLiteral("profile-tab"));
    JSDegerAta(QStringLiteral("txtPasaport"), BelgeNo);
    JSDegerAta(QStringLiteral("txtYAdi"), ADI);
    JSDegerAta(QStringLiteral("txtYSoyadi"), SOYADI);
    JSDegerAta(QStringLiteral("txtYBabaadi"), BABA_ADI);
    JSDegerAta(QStringLiteral("txtYAnaadi"), ANNE_ADI);
    // An unknown birth date goes empty, not as the calendar's day 0.
    JSDegerAta(QStringLiteral("txtYDogum"),
               DOGUM_TARIHI > 0 ? DateTimeToQDate(DOGUM_TARIHI).toString(QStringLiteral("dd.MM.yyyy")) : QString());
    JSDegerAta(QStringLiteral("txtYDogumYeri"), DOGUM_YERI);
    JSDegerAta(QStringLiteral("drpUyrugu"), ULKE_ID);
    PlakaYaz();
    JSDegerAta(QStringLiteral("txtYVerilenOda"), ODA_NO);
    JSDegerAta(QStringLiteral("drp_listCinsiyet"), QString::number(CINSIYET));
    JSTikla(QStringLiteral("btnYabanci"));
  }
  PolisOnayla(1);
}

void TAnaF::PolisOnayla(int AIslem) {
  // The confirmation box comes up by itself: its buttons are waited for (at most the 5
  // seconds the application is given), then pressed.
  PolisBekle(
      [this] {
        return JSDegerOku(QStringLiteral("(function(){var b=document.getElementsByClassName(\"jconfirm-buttons\");"
                                         "return b.length>0&&b[0].offsetParent!==null;})()"));
      },
      5000);
  // From the click on, this row waits for the answer of its own submission.
  FBeklenenIslem = AIslem;
  FBeklenenKayit = BLKODU;
  FSonucGeldi = false;
  FSonucHatasi.clear();
  struct TBekleme {
    int &Islem;
    ~TBekleme() { Islem = 0; }
  } Bekleme{FBeklenenIslem};
  JSCalistir(QStringLiteral("document.getElementsByClassName(\"jconfirm-buttons\")[0].getElementsByClassName(\"btn "
                            "btn-default\")[0].click();"));
  // Until its answer comes (the result recorded) the submission may have gone through.
  FCevapsizGonderimler.insert(BLKODU, AIslem);
  if (!PolisBekle([this] { return FSonucGeldi; }, PolisSonucZamanAsimi)) {
    // No answer: the row stays pending; the next search shows whether it went through.
    LogYaz(CLogCevapYok, QStringLiteral("Uygulamadan işlem sonucu gelmedi."));
    BeklemeNedeniYaz(QStringLiteral("Uygulamadan işlem sonucu gelmedi."));
    return;
  }
  if (!FSonucHatasi.isEmpty())
    throw Exception(FSonucHatasi);
}
