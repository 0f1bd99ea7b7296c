/*
 * Builds a search dialog over the MUSTERI table and hands on the row that is taken. MusteriTanimi
 * describes the search as plain data, the constructor passes it to the base class, and two
 * overrides deal with a row: SatirOnayi answers whether it may be taken, SatiriAktar copies its
 * key and name into SecilenBlKodu and SecilenAdSoyad.
 */
#include "misafira/frontoffice/A_MusteriAraU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/GenelU.h"
#include "platform/ui/Dialogs.h"

TA_MusteriAraF *A_MusteriAraF = nullptr;

namespace {

TAramaTanimi MusteriTanimi() {
  TAramaTanimi T;
  T.SecimSatiri = QStringLiteral("SELECT * FROM MUSTERI");
  // 1=1 holds for every row, so further conditions can simply be joined with AND.
  T.SartSatiri = QStringLiteral("WHERE 1=1");
  T.SayimTablosu = QStringLiteral("MUSTERI");
  T.SayimKodu = QStringLiteral("BLKODU");
  T.Kriterler = {{QStringLiteral("Ticari Ünvanı"), QStringLiteral("UPPER(TICARI_UNVAN)")},
                 {QStringLiteral("Hitap"), QStringLiteral("UPPER(HITAP)")},
                 {QStringLiteral("Adı"), QStringLiteral("UPPER(ADI)")},
                 {QStringLiteral("Soyadı"), QStringLiteral("UPPER(SOYADI)")},
                 {QStringLiteral("Tc Kimlik No"), QStringLiteral("UPPER(N_TCKIMLIKNO)")}};
  // The full name: a text that runs from the first name over the blank into the surname.
  T.HepsiEkIfadeler = {QStringLiteral("UPPER(ADI|| ' ' ||SOYADI)")};
  // The five criteria above have the indexes 0 to 4, so 5 lies one past the last of them; it has
  // to move when a criterion is added.
  T.VarsayilanKriter = 5;
  T.HepsiSirasi = QStringLiteral("BLKODU");
  T.DurumGruplari = {{QStringLiteral("RadioPASIF"),
                      QStringLiteral("Müşteri Durumu"),
                      {{QStringLiteral("Aktif"), QStringLiteral("PASIF = 0")},
                       {QStringLiteral("Pasif"), QStringLiteral("PASIF = 1")},
                       {QStringLiteral("Hepsi"), QString()}}}};
  struct TSutun {
    const char *Alan, *Baslik;
    int Genislik;
  };
  static const TSutun Sutunlar[] = {
      {"HITAP", "Hitap", 60},           {"ADI", "Adı", 110},
      {"SOYADI", "Soyadı", 110},        {"TICARI_UNVAN", "Ticari Ünvanı", 160},
      {"VERGI_DR", "Vergi Dairesi", 110}, {"VERGI_NO", "Vergi No", 100},
      {"TEL1", "Telefon 1", 100},       {"TEL2", "Telefon 2", 100},
      {"CEPTEL1", "Cep Tel. 1", 100},   {"CEPTEL2", "Cep Tel. 2", 100},
      {"EVTEL", "Ev Tel.", 100},        {"FAX", "Faks", 100},
      {"ADRES", "Adres", 200},          {"ISADRES", "İş Adresi", 200},
      {"OZEL_KOD1", "Özel Kod 1", 90},  {"OZEL_KOD2", "Özel Kod 2", 90},
      {"OZEL_KOD3", "Özel Kod 3", 90},  {"ACIKLAMA1", "Açıklama 1", 150},
      {"ACIKLAMA2", "Açıklama 2", 150}, {"MESLEGI", "Mesleği", 100},
      {"N_TCKIMLIKNO", "T.C. Kimlik No", 110}, {"N_BABAADI", "Baba Adı", 100},
      {"N_ANAADI", "Ana Adı", 100},     {"N_DOGUMYERI", "Doğum Yeri", 100},
      {"N_DOGTAR", "Doğum Tarihi", 90}, {"HUVIYETNO", "Hüviyet No", 100},
      {"UYRUGU", "Uyruğu", 90}};
  // Field names are plain ASCII, but the captions hold letters such as "ı" and "ş", which take two
  // bytes in UTF-8 and would come out broken through fromLatin1.
  for (const TSutun &S : Sutunlar)
    T.Alanlar << TGosterilenAlan{QString::fromLatin1(S.Alan), QString::fromUtf8(S.Baslik), S.Genislik};
  T.YaziKurali = TYaziKurali::AraliklaFiltrele;
  T.EnterKurali = TEnterKurali::SatiriAl;
  T.BaslikAnaFormdan = true;
  return T;
}

} // namespace

TA_MusteriAraF::TA_MusteriAraF(TComponent *AOwner) : TA_AramaBaseF(AOwner, MusteriTanimi()) {
  SetName(QStringLiteral("A_MusteriAraF"));
  SetCaption(QStringLiteral("Müşteri Arama"));
}

TA_MusteriAraF::~TA_MusteriAraF() {
  // The test keeps a second instance from clearing the pointer while another one is still
  // registered there.
  if (A_MusteriAraF == this)
    A_MusteriAraF = nullptr;
}

bool TA_MusteriAraF::SatirOnayi() {
  if (Arama_Q->FieldByName(QStringLiteral("KARALISTE"))->AsInteger() != 1)
    return true;
  const QString Satir = QStringLiteral("\r\n");
  const QString Mesaj = Ceviri(QStringLiteral("Bu müşteri kara listeye alınmış.")) + Satir + Satir +
                        Ceviri(QStringLiteral("Açıklama :")) + Satir +
                        Arama_Q->FieldByName(QStringLiteral("KARALISTEACIKLAMA"))->AsString() + Satir + Satir +
                        Ceviri(QStringLiteral("Devam etmek istiyor musunuz?"));
  // MB_DEFBUTTON2 puts the default on the second button, so a quick Enter does not accept; a
  // result other than mrYes refuses the row.
  return Soru(Mesaj, MB_DEFBUTTON2) == mrYes;
}

void TA_MusteriAraF::SatiriAktar() {
  SecilenBlKodu = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsFloat();
  SecilenAdSoyad.clear();
  // The blank is added even when one part is empty: ADI "Ali" without a surname gives "Ali " with
  // a trailing blank.
  SecilenAdSoyad = Arama_Q->FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
                   Arama_Q->FieldByName(QStringLiteral("SOYADI"))->AsString();
}
