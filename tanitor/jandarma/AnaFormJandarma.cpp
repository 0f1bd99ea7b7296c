// The main form's gendarmerie road: the current row of the queue goes to the gendarmerie's
// identity notification web service as the check-in or check-out of a citizen (by T.C.
// number) or of a foreigner (by travel document), with the facility's credentials of
// the settings, and the service's answer is recorded as the row's result.
#include "tanitor/AnaFormU.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/db/Fields.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "tanitor/jandarma/SrvShsYtkTml.h"

using namespace SrvShsYtkTml;

namespace {

// The fixed numbers of the road's diagnostic lines.
constexpr int CLogCagriOlmadi = 1301;
constexpr int CLogBilinmeyenIslem = 1302;

// A whole number of the settings or of the row; anything else stops the run before any
// call.
qint64 TamSayi(const QString &AMetin, const QString &AAd) {
  qint64 V = 0;
  if (!TryStrToInt64(AMetin.trimmed(), V))
    throw EConvertError(QStringLiteral("%1 bir tam sayı değil: '%2'").arg(AAd, AMetin));
  return V;
}

// A date of the row; a row without one (0) leaves the member unset.
std::optional<TDateTime> Tarih(TDateTime AValue) {
  if (AValue == 0)
    return std::nullopt;
  return AValue;
}

// KONAKLAMA when check-in and check-out fall on different days, GUNICI on the same day.
snfEnum_KonaklayanKullanimSekli KullanimSekli(TDateTime AGiris, TDateTime ACikis) {
  return DateTimeToQDate(AGiris) == DateTimeToQDate(ACikis) ? snfEnum_KonaklayanKullanimSekli::GUNICI
                                                            : snfEnum_KonaklayanKullanimSekli::KONAKLAMA;
}

snfEnum_Cinsiyet Cinsiyet(int AValue) {
  switch (AValue) {
  case 1:
    return snfEnum_Cinsiyet::ERKEK;
  case 2:
    return snfEnum_Cinsiyet::KADIN;
  default:
    return snfEnum_Cinsiyet::TANIMSIZ;
  }
}

snfEnum_MedeniHal MedeniHal(int AValue) {
  switch (AValue) {
  case 1:
    return snfEnum_MedeniHal::EVLI;
  case 2:
    return snfEnum_MedeniHal::BEKAR;
  default:
    return snfEnum_MedeniHal::TANIMSIZ;
  }
}

// Whether the service's error code says the notification is there already: one of the
// codes of [Jandarma] ZATEN_BILDIRILMIS in Settings/Ini/Tanitor.ini (comma-separated, as
// the service writes them; none by default).
bool ZatenBildirilmis(const QString &AHataKodu) {
  const QString Kod = AHataKodu.trimmed();
  if (Kod.isEmpty())
    return false;
  TIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Ini/Tanitor.ini"));
  const QString Kodlar = Ini.ReadString(QStringLiteral("Jandarma"), QStringLiteral("ZATEN_BILDIRILMIS"), QString());
  for (const QString &K : Kodlar.split(QLatin1Char(',')))
    if (K.trimmed() == Kod)
      return true;
  return false;
}

// The service's refusal in the fixed text (recording the result fits it to the column).
QString RetMetni(const QString &ABaslik, const Sonuc &S) {
  return QStringLiteral("%1\r\n%2 - %3").arg(ABaslik, S.HataKodu, S.Mesaj);
}

} // namespace

void TAnaF::JandarmaServisOlustur() {
  FJandarmaWebService.reset();
  FJandarmaWebService = GetISrvShsYtkTml(Tanitor::JandarmaAdresi(), JandarmaZamanAsimi);
}

void TAnaF::JandarmaAktar() {
  // 1. Nothing to send.
  if (!Musteri_M->Active() || Musteri_M->IsEmpty())
    return;
  // 2. The facility's credentials (the tick keeps the timer off meanwhile).
  const qint64 KullaniciTC = TamSayi(EditKullaniciTCNo->Text(), QStringLiteral("Kullanıcı T.C. No"));
  const qint64 TssKod = TamSayi(EditKullaniciAdi->Text(), QStringLiteral("Tesis Kodu"));
  const QString Sifre = EditKullaniciSifresi->Text();
  // 3. The current row, while it is still to be sent: a citizen's when it has a T.C.
  // number, a foreigner's otherwise.
  if (Musteri_M->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt() != BLKODU &&
      !Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(BLKODU)))
    return;
  if (Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger() >= 3)
    return;
  if (ISLEM_TURU != 1 && ISLEM_TURU != 2) {
    LogYaz(CLogBilinmeyenIslem,
           QStringLiteral("Jandarma: kayıt %1 ne giriş ne çıkış (işlem türü %2)").arg(BLKODU).arg(ISLEM_TURU));
    return;
  }
  const bool Vatandas = !TC_NO.trimmed().isEmpty();
  const qint64 KimlikNo = Vatandas ? TamSayi(TC_NO, QStringLiteral("T.C. No")) : 0;
  if (!FJandarmaWebService)
    JandarmaServisOlustur();

  Sonuc S;
  try {
    if (ISLEM_TURU == 2) {
      // 4. Check-out.
      if (Vatandas) {
        MusteriKimlikNoCikisTalep T;
        T.KIMLIKNO = KimlikNo;
        T.CKSTRH = Tarih(CIKIS_TARIHI);
        T.CKSTIP = snfEnum_KonaklayanCikisTurleri::TESISTENCIKIS;
        S = FJandarmaWebService->MusteriKimlikNoCikis(KullaniciTC, TssKod, Sifre, T);
      } else {
        MusteriYabanciCikisTalep T;
        T.BELGENO = BELGE_NO;
        T.CKSTRH = Tarih(CIKIS_TARIHI);
        T.CKSTIP = snfEnum_KonaklayanCikisTurleri::TESISTENCIKIS;
        S = FJandarmaWebService->MusteriYabanciCikis(KullaniciTC, TssKod, Sifre, T);
      }
    } else if (Vatandas) {
      // 5. Check-in.
      MusteriKimlikNoGirisTalep T;
      T.GRSTRH = Tarih(GIRIS_TARIHI);
      T.ILERITARIHLI = false;
      T.KIMLIKNO = KimlikNo;
      T.KULLANIMSEKLI = KullanimSekli(GIRIS_TARIHI, CIKIS_TARIHI);
      T.ODANO = ODA_NO;
      T.PLKNO = PLAKA;
      T.ULKKOD = snfEnum_Ulkeler::TURKIYE;
      S = FJandarmaWebService->MusteriKimlikNoGiris(KullaniciTC, TssKod, Sifre, T).sonuc;
    } else {
      MusteriYabanciGirisTalep T;
      T.ADI = ADI;
      T.SOYADI = SOYADI;
      T.ANAADI = ANNE_ADI;
      T.BABADI = BABA_ADI;
      T.BELGENO = BELGE_NO;
      T.CINSIYET = Cinsiyet(CINSIYET);
      T.DOGUMTARIHI = Tarih(DOGUM_TARIHI);
      T.GRSTRH = Tarih(GIRIS_TARIHI);
      T.ILERITARIHLI = false;
      // Every foreigner's stay goes as KONAKLAMA, a same-day one too.
      T.KULLANIMSEKLI = snfEnum_KonaklayanKullanimSekli::KONAKLAMA;
      T.MEDENIHAL = MedeniHal(MEDENI_HALI);
      T.ODANO = ODA_NO;
      T.PLKNO = PLAKA;
      // The member at the row's position (0 and a position outside the list: TANIMSIZ).
      T.ULKKOD = snfEnum_Ulkeler(JAN_ULKE_ID);
      S = FJandarmaWebService->MusteriYabanciGiris(KullaniciTC, TssKod, Sifre, T).sonuc;
    }
  } catch (const ESOAPException &E) {
    // No answer of the service: nothing recorded, nothing shown; the row stays pending
    // and goes again at the next tick. The diagnostic log keeps the error as it came; the
    // list's reason line says it in Turkish: a transfer error without the network
    // library's own words beside it.
    QString Metin = QStringLiteral("Jandarma servisinden sonuç alınamadı (%1): %2").arg(E.ClassName(), E.Message);
    QString Neden = E.Message.trimmed();
    if (dynamic_cast<const ESOAPTransportException *>(&E) && Neden.endsWith(QLatin1Char(')')))
      if (const qsizetype Ac = Neden.indexOf(QStringLiteral(" (")); Ac > 0)
        Neden = Neden.left(Ac);
    Neden = QStringLiteral("Jandarma servisinden sonuç alınamadı: ") + Neden;
    if (!Sifre.isEmpty()) {
      Metin.replace(Sifre, QStringLiteral("*****"));
      Neden.replace(Sifre, QStringLiteral("*****"));
    }
    LogYaz(CLogCagriOlmadi, Metin);
    BeklemeNedeniYaz(Neden);
    // An answer that came too late, was cut or could not be read leaves open whether the
    // service took the notification (a fault or an HTTP error is a refusal of the call).
    if (dynamic_cast<const ESOAPTransportException *>(&E) || dynamic_cast<const ESOAPDomConvertError *>(&E))
      FCevapsizGonderimler.insert(BLKODU, ISLEM_TURU);
    return;
  }
  // Sent again after such a call: the service's "already there" is this copy's own
  // notification, done.
  if (!S.Basarili && FCevapsizGonderimler.value(BLKODU) == ISLEM_TURU && ZatenBildirilmis(S.HataKodu))
    S.Basarili = true;
  if (ISLEM_TURU == 2) {
    if (S.Basarili)
      IslemSonucYaz(QStringLiteral("Müşteri çıkış işlemi yapıldı."), 2);
    else
      IslemSonucYaz(RetMetni(QStringLiteral("Müşteri çıkış işlemi yapılamadı."), S), 3);
  } else {
    if (S.Basarili)
      IslemSonucYaz(QStringLiteral("Müşteri giriş işlemi yapıldı."), 1);
    else
      IslemSonucYaz(RetMetni(QStringLiteral("Müşteri giriş işlemi yapılamadı."), S), 4);
  }
  // 6. The tick switches the timer on again.
}
