/*
 * Turns the accounting tables' codes into the Turkish texts shown for them, builds document
 * numbers and picks the account a movement is posted on. The code lists are function-local
 * statics, built on first use and returned by reference, so callers share one copy. The functions
 * that take a QVariant read it through Kodu, settle their special cases and search a list with
 * Bul, where no match gives an empty text.
 */
#include "misafira/shell/MuhasebeKodlariU.h"

#include "misafira/shell/GenelU.h"

namespace MuhasebeKodlari {

namespace {

// Searches from the front, so the first pair wins if a code were listed twice.
QString Bul(const TKodListesi &AListe, int AKod) {
  for (const auto &[Kod, Ad] : AListe)
    if (Kod == AKod)
      return Ad;
  return QString();
}

// The code of a value; false for none or a value that is not a whole number.
bool Kodu(const QVariant &AKod, int &ASonuc) {
  if (!AKod.isValid() || AKod.isNull())
    return false;
  bool Ok = false;
  // Going through text lets the number 3 and the string " 3 " both give 3, while "2.5" or an empty
  // text leaves Ok false and ASonuc 0.
  ASonuc = AKod.toString().trimmed().toInt(&Ok);
  return Ok;
}

QString Numara(const QString &AOnEk, qint64 AKey, int ABasamak) {
  QString Sonuc;
  // Sonuc is an output argument; the key is passed as text, so its length is not limited by
  // ABasamak here.
  Genel::EvrakNoOlustur(AOnEk, QString::number(AKey), ABasamak, QStringLiteral("SOL"), Sonuc);
  return Sonuc;
}

} // namespace

const TKodListesi &CariHrIslemTurleri() {
  static const TKodListesi L{{1, QStringLiteral("Nakit")},       {2, QStringLiteral("Dekont")},
                             {3, QStringLiteral("Çek")},         {4, QStringLiteral("Senet")},
                             {5, QStringLiteral("Kredi Kartı")}, {6, QStringLiteral("Fatura")},
                             {7, QStringLiteral("Evrak")},       {8, QStringLiteral("Pos")}};
  return L;
}

QString CariHrIslemTuruAdi(const QVariant &AKod) {
  int Kod = 0;
  if (!Kodu(AKod, Kod) || Kod == 0)
    return QStringLiteral("Fatura");
  // Must come before the lookup: the list itself names 6 "Fatura".
  if (Kod == 6)
    return QStringLiteral("Rehin Hareketi");
  return Bul(CariHrIslemTurleri(), Kod);
}

const TKodListesi &BankaHrIslemTurleri() {
  static const TKodListesi L{{0, QStringLiteral("Evrak")},  {1, QStringLiteral("Nakit")},
                             {2, QStringLiteral("Peşinat")}, {3, QStringLiteral("Fatura")},
                             {4, QStringLiteral("Dekont")}, {5, QStringLiteral("Çek")},
                             {6, QStringLiteral("Senet")},  {7, QStringLiteral("Kredi Kartı")},
                             {8, QStringLiteral("Pos")},    {9, QStringLiteral("Devir")}};
  return L;
}

QString BankaHrIslemTuruAdi(const QVariant &AKod) {
  int Kod = 0;
  // 0 is a real code here ("Evrak"), so a failed conversion is told apart by Kodu's result and not
  // by the value 0.
  const QString Ad = Kodu(AKod, Kod) ? Bul(BankaHrIslemTurleri(), Kod) : QString();
  return Ad.isEmpty() ? QStringLiteral("Nakit") : Ad;
}

const TKodListesi &EvrakTurleri() {
  static const TKodListesi L{{1, QStringLiteral("Müşteri Çeki")},
                             {2, QStringLiteral("Müşteri Senedi")},
                             {3, QStringLiteral("Kendi Çekim")},
                             {4, QStringLiteral("Kendi Senedim")}};
  return L;
}

const TKodListesi &EvrakDurumlari() {
  // The lambda runs once, on the first call; a code is the document kind times ten plus a state
  // digit.
  static const TKodListesi L = [] {
    TKodListesi R;
    const QString Musteri[] = {QStringLiteral("Portföy"),       QStringLiteral("Takasta"),
                               QStringLiteral("Tahsil Edildi"), QStringLiteral("Banka Tahsili"),
                               QStringLiteral("Ciro Edildi"),   QStringLiteral("İade Edildi")};
    // Runs parallel to Musteri, so the two must be changed together: the fourth text, "Banka
    // Tahsili", has digit 7 and gives 17 and 27.
    const int MusteriKod[] = {1, 2, 3, 7, 4, 5};
    const QString Kendi[] = {QStringLiteral("Ödenmedi"), QStringLiteral("Bankadan Ödendi"),
                             QStringLiteral("Kasadan Ödendi"), QStringLiteral("İade Alındı")};
    for (int Tur : {10, 20})
      for (int I = 0; I < 6; ++I)
        R.append({Tur + MusteriKod[I], Musteri[I]});
    // Own documents number their states from 1 in order: 30 + 0 + 1 is 31 "Ödenmedi", and 40 + 3 +
    // 1 is 44 "İade Alındı".
    for (int Tur : {30, 40})
      for (int I = 0; I < 4; ++I)
        R.append({Tur + I + 1, Kendi[I]});
    return R;
  }();
  return L;
}

QString EvrakDurumuAdi(const QVariant &AKod) {
  int Kod = 0;
  if (!Kodu(AKod, Kod))
    return QString();
  // Answered here because the list leaves 16 out and Bul would return nothing.
  if (Kod == 16)
    return QStringLiteral("Banka Kredisi");
  return Bul(EvrakDurumlari(), Kod);
}

QString CariHrEntegrasyonAdi(const QString &AMark) {
  static const QList<QPair<QString, QString>> L{
      {QStringLiteral("CEKSEN"), QStringLiteral("< Çek / Senet Hareket Entegrasyonu >")},
      {QStringLiteral("REHIN"), QStringLiteral("< Rehin Hareket Entegrasyonu >")},
      {QStringLiteral("MSHFATURA"), QStringLiteral("< Müstahsil Faturası Entegrasyonu >")},
      {QStringLiteral("STCIKIS"), QStringLiteral("< Müşteri Faturası Entegrasyonu >")},
      {QStringLiteral("STGIRIS"), QStringLiteral("< Stok Giriş Entegrasyonu >")}};
  // Blanks around the mark are dropped, but the comparison stays case-sensitive.
  const QString M = AMark.trimmed();
  for (const auto &[Mark, Ad] : L)
    if (Mark == M)
      return Ad;
  return QString();
}

QString KasaHrEntegrasyonAdi(const QString &AMark) {
  const QString M = AMark.trimmed();
  if (M == QLatin1String("CARIHR"))
    return QStringLiteral("< Cari Hareket Entegrasyonu >");
  if (M == QLatin1String("BANKAHR"))
    return QStringLiteral("< Banka Hareket Entegrasyonu >");
  // The two marks above are extra; the others share the current-account texts.
  return CariHrEntegrasyonAdi(M);
}

// These tests also know kinds 5 and 6, which EvrakTurleri does not list; a kind outside 1 to 6 is
// false in all three.
bool MusteriEvragiMi(int AEvrakTuru) { return AEvrakTuru == 1 || AEvrakTuru == 2 || AEvrakTuru == 5; }
bool KendiEvragiMi(int AEvrakTuru) { return AEvrakTuru == 3 || AEvrakTuru == 4 || AEvrakTuru == 6; }
bool CekMi(int AEvrakTuru) { return AEvrakTuru == 1 || AEvrakTuru == 3; }

QString CariHrEvrakNo(qint64 AKey) { return Numara(QStringLiteral("CH"), AKey, 6); }
QString KasaHrEvrakNo(qint64 AKey) { return Numara(QStringLiteral("KH"), AKey, 8); }
QString CekSenetEvrakNo(qint64 AKey) { return Numara(QStringLiteral("CS"), AKey, 8); }

// With holder 10, responsible 20 and split 1, "Oda Ücreti" goes to 20 and a different code to 10;
// split 2 swaps them. The code must match exactly, and a split of 3 or more gives 20 for both.
qint64 SorumluCari(qint64 ASahip, qint64 ASorumlu, int ASorumluluk, const QString &AOzelKodu) {
  if (ASorumlu < 1 || ASorumluluk < 1)
    return ASahip;
  const bool OdaUcreti = AOzelKodu == QStringLiteral("Oda Ücreti");
  switch (ASorumluluk) {
  case 1: return OdaUcreti ? ASorumlu : ASahip;
  case 2: return OdaUcreti ? ASahip : ASorumlu;
  default: return ASorumlu;
  }
}

} // namespace MuhasebeKodlari
