/*
 * Builds three fixed lists of text lines that describe the reports: print button to report file,
 * parameter to caption, and data set field to caption. Nothing is read or cached: each call
 * returns a fresh QStringList that its caller may change. Only the field lines are put together at
 * run time, where RaporAlanSatirlari hands one data set after another to RkAlanlar, which appends
 * a line per field. The three lists have different layouts, so code that splits one can't be used
 * unchanged for another.
 */
#include "misafira/shell/RaporKatalogU.h"

#include <initializer_list>
#include <utility>

namespace {

using TRaporAlanlari = std::initializer_list<std::pair<const char *, const char *>>;

// The lines of one data set: module, data set and each field with its caption.
void RkAlanlar(QStringList &L, const char *AModul, const char *AModulBaslik, const char *AVeri, const char *AVeriBaslik,
               TRaporAlanlari AAlanlar) {
  // The four columns that a data set's lines share are joined once, each closed by a bar; the
  // first data set gives "GENEL|Genel|GENEL|Genel Bilgiler|". Nothing is escaped, so no name or
  // caption may contain a bar, or the columns after it would shift. The captions hold Turkish
  // letters in plain char literals, so these must reach fromUtf8 as UTF-8 bytes.
  const QString Bas = QString::fromUtf8(AModul) + QLatin1Char('|') + QString::fromUtf8(AModulBaslik) + QLatin1Char('|') +
                      QString::fromUtf8(AVeri) + QLatin1Char('|') + QString::fromUtf8(AVeriBaslik) + QLatin1Char('|');
  // A field adds its name and caption, so PARABIRIMI becomes "GENEL|Genel|GENEL|Genel
  // Bilgiler|PARABIRIMI|Para Birimi|". The closing bar makes six in all, and a plain split yields
  // a seventh, empty part. Lines keep the order of the list. An empty list adds nothing, and the
  // data set would then not appear at all.
  for (const auto &[Alan, Baslik] : AAlanlar)
    L << Bas + QString::fromUtf8(Alan) + QLatin1Char('|') + QString::fromUtf8(Baslik) + QLatin1Char('|');
}

} // namespace

// Form names contain underscores themselves, so the last underscore before the equals sign is the
// one that parts form and button: "F_AjandaF_ToolButtonYazdir" is form F_AjandaF, button
// ToolButtonYazdir. A new button name should stay free of underscores to keep this true.
QStringList RaporAyarlariSatirlari() {
  // The keys are unique, but a report file may serve more than one button, as CariHr.dkrp does for
  // K_CariHrF and K_OdemeF. The compiler doesn't tie these texts to the forms: renaming a form or
  // button means changing its key here too.
  return {QStringLiteral("F_AjandaF_ToolButtonYazdir=Ajanda.dkrp"),
          QStringLiteral("F_CariHrF_ToolButtonYazdir=CariHrListe.dkrp"),
          QStringLiteral("F_CariF_ToolButtonYazdir=CariListe.dkrp"),
          QStringLiteral("F_KasaHrF_ToolButtonYazdir=KasaHrListe.dkrp"),
          QStringLiteral("K_CariHrF_ToolButtonYazdir=CariHr.dkrp"),
          QStringLiteral("F_CekSenetRaporuF_ToolButtonYazdir=CekSenetRaporu.dkrp"),
          QStringLiteral("K_KasaHrF_ToolButtonYazdir=KasaMakbuz.dkrp"),
          QStringLiteral("F_KasaHrRapF_ToolButtonYazdir=KasaRaporu.dkrp"),
          QStringLiteral("F_CariBakiyeF_ToolButtonYazdir=CariBakiye.dkrp"),
          QStringLiteral("F_DeleteLogF_ToolButtonYazdir=SilinenKayitLog.dkrp"),
          QStringLiteral("F_BankaBakiyeF_ToolButtonYazdir=BankaBakiye.dkrp"),
          QStringLiteral("F_BankaHrkRaporuF_ToolButtonYazdir=bankahareket.dkrp"),
          QStringLiteral("F_BankaProvizyonF_ToolButtonYazdir=BankaProvizyon.dkrp"),
          QStringLiteral("K_RezKF_ToolButtonKONAKLAMA=konaklamakarti.dkrp"),
          QStringLiteral("K_OdemeF_ToolButtonYazdir=CariHr.dkrp"),
          QStringLiteral("F_MusteriF_ToolButtonYazdir=MusteriListe.dkrp"),
          QStringLiteral("F_MaliF_ToolButtonYazdir=maliyerapor.dkrp"),
          QStringLiteral("F_RezervasyonF_ToolButtonYazdir=rezervasyonliste.dkrp"),
          QStringLiteral("F_RezervasyonF_ToolButtonYazdir1=rezervasyonliste1.dkrp"),
          QStringLiteral("F_KalanlarF_ToolButtonbtm1=Btm_1.dkrp"),
          QStringLiteral("F_KalanlarF_ToolButtonbtm2=Btm_2.dkrp"),
          QStringLiteral("F_KalanlarF_ToolButtonKON1=Konaklama_1.dkrp"),
          QStringLiteral("F_KalanlarF_ToolButtonKON2=Konaklama_2.dkrp"),
          QStringLiteral("K_RezKF_ToolButtonFatYaz=Fatura.dkrp"),
          QStringLiteral("K_RezKF_ToolButtonTopluFatYaz=TopluFatura.dkrp"),
          QStringLiteral("K_RezervasyonF_ToolButtonYazdir=RezervasyonKontrol.dkrp"),
          QStringLiteral("K_RezKF_ToolButton4=foliorap.dkrp"),
          QStringLiteral("A_OdaAraF_ToolButton2=otelozet.dkrp"),
          QStringLiteral("A_OdaAraF_ToolButton3=bosodayatak.dkrp"),
          QStringLiteral("F_FaturaRapF_ToolButtonYazdir=FaturaRaporu.dkrp"),
          QStringLiteral("F_GunlukDolulukF_ToolButtonYazdir=GunlukDolulukList.dkrp")};
}

// Two columns only, name and caption, with no bar at the end: "CARIRESIM|Cari Resmi" splits into
// exactly two parts, unlike the field lines.
QStringList RaporParametreSatirlari() {
  return {QStringLiteral("CARIRESIM|Cari Resmi"), QStringLiteral("FIRMALOGO|Firma Logosu"),
          QStringLiteral("KONAKLAMABASLIK|Konaklama Başlık"),
          QStringLiteral("FATURADETAY1|Fatura İçin Müşteri Giriş Çıkış Zaman vs. Bilgileri")};
}

QStringList RaporAlanSatirlari() {
  // The order of the calls below is the order of the catalogue, and a data set belongs to the
  // heading last appended before it. Moving a call therefore moves its fields under another
  // heading.
  QStringList L;
  // The slashes are part of the text: this is an entry of the list, not a C++ comment. It has no
  // bars, which tells it apart from a field line.
  L << QStringLiteral("// Genel");
  RkAlanlar(L, "GENEL", "Genel", "GENEL", "Genel Bilgiler",
            {{"PARABIRIMI", "Para Birimi"},
             {"PARASIMGE", "Para Simgesi"},
             {"PARAKUCUKBIRIM", "Para Küçük Birimi"},
             {"PARAKUCUKSIMGE", "Para Küçük Simgesi"}});
  // A module with several data sets repeats its name and caption in each call, and both must stay
  // identical for the lines to agree on the module. With the heading, the 4 fields above, these 15
  // and the 11 of DELETELOG, this section takes entries 0 to 30.
  RkAlanlar(L, "GENEL", "Genel", "SIRKET", "Şirket Bilgileri",
            {{"KISAADI", "Kısa Adı"},
             {"TICARIUNVANI", "Ticari Ünvanı"},
             {"YETKILISI", "Yetkilisi"},
             {"VERGIDAIRESI", "Vergi Dairesi"},
             {"VERGINO", "Vergi No"},
             {"TELEFON", "Telefon"},
             {"FAX", "Fax"},
             {"ADRES", "Adres"},
             {"ILI", "İli"},
             {"ILCESI", "İlçesi"},
             {"WEB", "Web"},
             {"EMAIL", "E-Mail"},
             {"ODASAYISI", "Oda Sayısı"},
             {"SICILNO", "Sicil No"},
             {"TESISKODU", "Tesis Kodu"}});
  // BLKODU and KODU are separate fields with similar captions, "Kodu" and "Kayıt Kodu"; don't
  // merge or swap them.
  RkAlanlar(L, "GENEL", "Genel", "DELETELOG", "Silinen Kayıtlar",
            {{"BLKODU", "Kodu"},
             {"USERNAME", "Kullanıcı"},
             {"ADI", "Adı"},
             {"SOYADI", "Soyadı"},
             {"MAKINA_ADI", "Makina Adı"},
             {"TARIHI", "Tarihi"},
             {"SAATI", "Saati"},
             {"KODU", "Kayıt Kodu"},
             {"TABLO", "Tablo"},
             {"ACIKLAMA", "Açıklama"},
             {"ISLEM", "İşlem"}});
  L << QStringLiteral("// Rezervasyon");
  // Field names belong to their data set and can't be copied between lists, even for like
  // captions: the room number is ODA_NO here but ODANO in KALANLAR, and the trade name is
  // TICARI_UNVANI here, TICARIUNVANI in SIRKET and TICARIUNVAN in FATURARAPORU.
  RkAlanlar(L, "REZERVASYON", "Rezervasyon", "KONAKLAMA", "Konaklama Kartı",
            {{"ADI", "Adı"},
             {"SOYADI", "Soyadı"},
             {"HUVIYETTURU", "Hüviyet Türü"},
             {"HUVIYETNO", "Hüviyet No"},
             {"CINSIYET", "Cinsiyet"},
             {"ODA_NO", "Oda No"},
             {"TEL1", "Telefon 1"},
             {"TEL2", "Telefon 2"},
             {"CEPTEL1", "Cep Telefonu 1"},
             {"CEPTEL2", "Cep Telefonu 2"},
             {"EVTEL", "Ev Telefonu"},
             {"FAX", "Fax"},
             {"PLAKA", "Plaka"},
             {"MESLEGI", "Mesleği"},
             {"EMAIL", "E-Mail"},
             {"UYRUGU", "Uyruğu"},
             {"TCKIMLIKNO", "T.C. Kimlik No"},
             {"BABA_ADI", "Baba Adı"},
             {"ANNE_ADI", "Anne Adı"},
             {"DOGUMYERI", "Doğum Yeri"},
             {"DOGUMTARIHI", "Doğum Tarihi"},
             {"MEDENIHAL", "Medeni Hali"},
             {"DINI", "Dini"},
             {"IL", "İl"},
             {"ILCE", "İlçe"},
             {"MAHKOY", "Mahalle / Köy"},
             {"CILTNO", "Cilt No"},
             {"AILESIRANO", "Aile Sıra No"},
             {"SIRANO", "Sıra No"},
             {"VERGIDAIRESI", "Vergi Dairesi"},
             {"VERGINO", "Vergi No"},
             {"OZELKODU1", "Özel Kodu 1"},
             {"OZELKODU2", "Özel Kodu 2"},
             {"OZELKODU3", "Özel Kodu 3"},
             {"TICARI_UNVANI", "Ticari Ünvanı"},
             {"ACIKLAMA1", "Açıklama 1"},
             {"ACIKLAMA2", "Açıklama 2"},
             {"PAS_TURU", "Pasaport Türü"},
             {"PAS_NO", "Pasaport No"},
             {"PAS_DUZENLEMETARIHI", "Pasaport Düzenleme Tarihi"},
             {"PAS_VERENMAKAM", "Pasaportu Veren Makam"},
             {"PAS_GECERTAR", "Pasaport Geçerlilik Tarihi"},
             {"PAS_ACIKLAMA", "Pasaport Açıklama"},
             {"ACENTA", "Acenta"},
             {"GIRISTARIHI", "Giriş Tarihi"},
             {"GIRISSAAT", "Giriş Saati"},
             {"CIKISTARIHI", "Çıkış Tarihi"},
             {"CIKISSAAT", "Çıkış Saati"},
             {"UCRET", "Ücret"},
             {"GUNLUK_UCRET", "Günlük Ücret"},
             {"NOT1", "Not 1"},
             {"NOT2", "Not 2"},
             {"PARABIRIM", "Para Birimi"},
             {"YATAKNO", "Yatak No"}});
  L << QStringLiteral("// Otelde Kalanlar");
  // ADI and SOYADI occur in other data sets as well. The data set column keeps such lines
  // distinct, so a field has to be looked up by data set and name together.
  RkAlanlar(L, "KALANLAR", "Otelde Kalanlar", "KALANLAR", "Otelde Kalanlar ve XML Raporu",
            {{"BLRZKODU", "Rezervasyon No"},
             {"ODANO", "Oda No"},
             {"ADI", "Adı"},
             {"SOYADI", "Soyadı"},
             {"ADISOYADI", "Adı Soyadı"},
             {"GELIS_TARIHI", "Geliş Tarihi"},
             {"GELIS_SAAT", "Geliş Saati"},
             {"GIDIS_TARIHI", "Gidiş Tarihi"},
             {"GIDIS_SAAT", "Gidiş Saati"},
             {"REZERVE_STR", "Durumu"},
             {"SORUMLULUK_STR", "Sorumluluk"},
             {"CINSIYET_STR", "Cinsiyeti"},
             {"MEDENI_HAL", "Medeni Hali"},
             {"UYRUGU", "Uyruğu"},
             {"N_TCKIMLIKNO", "T.C. Kimlik No"},
             {"HUVIYETTURU", "Hüviyet Türü"},
             {"HUVIYETNO", "Hüviyet No"},
             {"SERINO", "Seri No"},
             {"N_BABAADI", "Baba Adı"},
             {"N_ANAADI", "Anne Adı"},
             {"N_DOGUMYERI", "Doğum Yeri"},
             {"N_DOGTAR", "Doğum Tarihi"},
             {"N_IL", "İl"},
             {"N_ILCE", "İlçe"},
             {"N_MAHKOY", "Mahalle / Köy"},
             {"N_CILT", "Cilt No"},
             {"N_AILESIRA", "Aile Sıra No"},
             {"N_SIRANO", "Sıra No"},
             {"MESLEGI", "Mesleği"},
             {"YATAKTIP", "Yatak Tipi"},
             {"ODASAHIBI", "Oda Sahibi"}});
  L << QStringLiteral("// Otel Durumu");
  RkAlanlar(L, "OTELDURUM", "Otel Durumu", "OTELOZET", "Otel Özeti",
            {{"SN", "Sıra"}, {"ACIKLAMA", "Açıklama"}, {"MIKTAR", "Miktar"}});
  // The named list keeps its array of pairs alive until the function returns. RkAlanlar takes the
  // list by value, which copies only the handle and not the pairs, so the array must outlive the
  // call. Its 12 pairs give 12 lines: two for the room and one for each of the beds Y1 to Y10. A
  // further bed needs its own pair here.
  TRaporAlanlari Yataklar = {{"ODANO", "Oda No"},   {"ODANOSTR", "Oda"},     {"Y1", "Yatak 1"}, {"Y2", "Yatak 2"},
                             {"Y3", "Yatak 3"},     {"Y4", "Yatak 4"},       {"Y5", "Yatak 5"}, {"Y6", "Yatak 6"},
                             {"Y7", "Yatak 7"},     {"Y8", "Yatak 8"},       {"Y9", "Yatak 9"}, {"Y10", "Yatak 10"}};
  RkAlanlar(L, "OTELDURUM", "Otel Durumu", "ODAVEYATAK", "Oda ve Yataklar", Yataklar);
  L << QStringLiteral("// Fatura Raporu");
  // Module and data set share one name and caption, yet both are written out, because the field
  // name has to stay in the fifth column.
  RkAlanlar(L, "FATURARAPORU", "Fatura Raporu", "FATURARAPORU", "Fatura Raporu",
            {{"BLKODU", "Kodu"},
             {"BLRZKODU", "Rezervasyon No"},
             {"FATURANO", "Fatura No"},
             {"FATURATARIHI", "Fatura Tarihi"},
             {"FATURASAATI", "Fatura Saati"},
             {"VADESI", "Vadesi"},
             {"KDVDAHIL_STR", "KDV Durumu"},
             {"FATURA_KALEMI", "Fatura Kalemi"},
             {"MIKTAR", "Miktar"},
             {"FIYAT", "Fiyat"},
             {"ARATOPLAM", "Ara Toplam"},
             {"KDV_ORAN", "KDV Oranı"},
             {"KDV_TUTARI", "KDV Tutarı"},
             {"TOPLAMTUTAR", "Toplam Tutar"},
             {"ADI", "Adı"},
             {"SOYADI", "Soyadı"},
             {"ADISOYADI", "Adı Soyadı"},
             {"TICARIUNVAN", "Ticari Ünvan"},
             {"VERGIDAIRE", "Vergi Dairesi"},
             {"VERGINO", "Vergi No"},
             {"N_TCKIMLIKNO", "T.C. Kimlik No"},
             {"ADRES", "Adres"},
             {"OZEL_KOD1", "Özel Kod 1"},
             {"OZEL_KOD2", "Özel Kod 2"},
             {"ACIKLAMA", "Açıklama"},
             {"ODANO", "Oda No"},
             {"KAYDEDEN", "Kaydeden"},
             {"DEGISTIREN", "Değiştiren"}});
  return L;
}
