// The accounting code lists: document numbers, the texts of the movement kinds and the
// order of the cheque and note states.
#include "misafira/shell/MuhasebeKodlariU.h"

#include <gtest/gtest.h>

using namespace MuhasebeKodlari;

// Checks the pure lookup functions, which need no database. CH numbers are padded to six digits,
// KH and CS numbers to eight, so 123 gives CH000123 but KH00000123. The width is a minimum:
// 1234567 has seven digits and stays whole as CH1234567.
TEST(MuhasebeKodlari, DocumentNumbersPadTheKeyAndKeepALongerOneWhole) {
  EXPECT_EQ(CariHrEvrakNo(123), QStringLiteral("CH000123"));
  EXPECT_EQ(KasaHrEvrakNo(123), QStringLiteral("KH00000123"));
  EXPECT_EQ(CekSenetEvrakNo(123), QStringLiteral("CS00000123"));
  EXPECT_EQ(CariHrEvrakNo(1234567), QStringLiteral("CH1234567"));
  EXPECT_EQ(KasaHrEvrakNo(1234567890), QStringLiteral("KH1234567890"));
}

// A missing kind is not the same as 0 for the bank texts: null gives "Nakit", 0 gives "Evrak",
// while the account texts say "Fatura" for both. Kind 12 shows the fallbacks, an empty text for
// the account and "Nakit" for the bank.
TEST(MuhasebeKodlari, KindTextsAsTheListsShowThem) {
  const struct {
    QVariant Kod;
    const char *Cari, *Banka;
  } Durumlar[] = {{QVariant(), "Fatura", "Nakit"},     {0, "Fatura", "Evrak"},     {1, "Nakit", "Nakit"},
                  {2, "Dekont", "Peşinat"},            {6, "Rehin Hareketi", "Senet"}, {8, "Pos", "Pos"},
                  {9, "", "Devir"},                    {12, "", "Nakit"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Kod.toString().toStdString());
    EXPECT_EQ(CariHrIslemTuruAdi(D.Kod), QString::fromUtf8(D.Cari));
    EXPECT_EQ(BankaHrIslemTuruAdi(D.Kod), QString::fromUtf8(D.Banka));
  }
}

TEST(MuhasebeKodlari, ChequeStatesInTheComboOrderAndTheirGroups) {
  QList<int> Kodlar;
  for (const auto &K : EvrakDurumlari())
    Kodlar << K.first;
  // The order is deliberately not numeric: 17 stands after 13 and 27 after 23.
  EXPECT_EQ(Kodlar, (QList<int>{11, 12, 13, 17, 14, 15, 21, 22, 23, 27, 24, 25, 31, 32, 33, 34, 41, 42, 43, 44}));
  EXPECT_EQ(EvrakDurumuAdi(17), QStringLiteral("Banka Tahsili"));
  EXPECT_EQ(EvrakDurumuAdi(44), QStringLiteral("İade Alındı"));
  // State 16 has a name although the combo list leaves it out; 18 has none and gives an empty
  // text.
  EXPECT_EQ(EvrakDurumuAdi(16), QStringLiteral("Banka Kredisi"));
  EXPECT_EQ(EvrakDurumuAdi(18), QString());
  EXPECT_EQ(KasaHrEntegrasyonAdi(QStringLiteral("CARIHR")), QStringLiteral("< Cari Hareket Entegrasyonu >"));
  EXPECT_EQ(KasaHrEntegrasyonAdi(QStringLiteral("CEKSEN")), QStringLiteral("< Çek / Senet Hareket Entegrasyonu >"));
  EXPECT_EQ(CariHrEntegrasyonAdi(QStringLiteral("CARIHR")), QString());
  // The kinds 1 to 6 split into two groups that exclude each other, so both functions are checked
  // for each kind.
  for (int T : {1, 2, 5})
    EXPECT_TRUE(MusteriEvragiMi(T) && !KendiEvragiMi(T)) << T;
  for (int T : {3, 4, 6})
    EXPECT_TRUE(KendiEvragiMi(T) && !MusteriEvragiMi(T)) << T;
}
