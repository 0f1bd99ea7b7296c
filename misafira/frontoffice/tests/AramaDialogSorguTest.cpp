// The lists of the search dialogs: what each search column, "Hepsi" and the state groups
// put into the query, the order of the rows, the full-name search of the guests, the bank
// accounts found by bank, branch and number, quotes in the search text, the record count.
#include "misafira/frontoffice/tests/AramaDialogTesti.h"

#include <QSet>

using namespace AramaDialog;

namespace {

class AramaDialogSorgu : public TAramaDialogTesti {
protected:
  // Three rows of every dialog, put in against the order of their keys.
  void UcerSatir() {
    // The rows go in as 3, 1, 2, so a list that comes back as 1, 2, 3 owes its order to the query
    // and not to the insertion. Accounts get 10 + K and stays 20 + K, which keeps their keys apart
    // from those of the bank and the guest.
    for (int K : {3, 1, 2}) {
      const QString N = QString::number(K);
      Personel(K, QStringLiteral("Ad") + N, QStringLiteral("Soyad") + N, QStringLiteral("USER") + N, N, 1, 1);
      Cari(K, QStringLiteral("C") + N, QStringLiteral("Ad") + N, QStringLiteral("Soyad") + N,
           QStringLiteral("Unvan") + N);
      Banka(K, QStringLiteral("Banka") + N, QStringLiteral("Sube") + N);
      Hesap(10 + K, K, QStringLiteral("Hesap") + N, QStringLiteral("TR") + N, QStringLiteral("0"));
      Acenta(K, QStringLiteral("K") + N, QStringLiteral("Unvan") + N, QStringLiteral("Ad") + N,
             QStringLiteral("Soyad") + N);
      Musteri(K, QStringLiteral("Ad") + N, QStringLiteral("Soyad") + N);
      Rezervasyon(20 + K, K, 30 + K);
    }
  }
};

// Anahtar is the result column that is read back, while SiraIfadesi is the text the statement must
// end with. They can differ: the bank dialog lists account keys in BLKODUH but orders by the
// bank's key, and 11, 12, 13 follow banks 1, 2, 3 only because each bank has one account.
struct TSiraDurumu {
  const char *Ad;
  TYapici Yapici;
  const char *Anahtar;
  QStringList HepsiSirasi; // the keys with "Hepsi" and an empty text
  const char *TekKriter;   // a single column
  const char *SiraIfadesi;
};

// The column helper gives its values back as text, so the expected keys are turned into text as
// well.
QStringList Anahtarlar(std::initializer_list<int> AKodlar) {
  QStringList L;
  for (int K : AKodlar)
    L << QString::number(K);
  return L;
}

TEST_F(AramaDialogSorgu, HepsiWithAnEmptyTextListsEveryRowByKeyAndOneColumnListsThemUnordered) {
  UcerSatir();
  const TSiraDurumu Durumlar[] = {
      {"personel", Yapici<TA_PersonelAramaF>(), "BLPERKODU", Anahtarlar({1, 2, 3}), "Soyadı", "BLPERKODU"},
      {"cari", Yapici<TA_CariAraF>(), "BLKODU", Anahtarlar({1, 2, 3}), "Kodu", "BLKODU"},
      {"banka", Yapici<TA_BankaAramaF>(), "BLKODUH", Anahtarlar({11, 12, 13}), "Şubesi", "B.BLKODU"},
      {"acenta", Yapici<TA_AcentaAraF>(), "BLACKODU", Anahtarlar({1, 2, 3}), "Kısa Adı", "BLACKODU"},
      {"musteri", Yapici<TA_MusteriAraF>(), "BLKODU", Anahtarlar({1, 2, 3}), "Hitap", "BLKODU"},
      {"rezervasyon", Yapici<TA_RezAraF>(), "BLRZKODU", Anahtarlar({21, 22, 23}), "Adı", "R.BLRZKODU"},
  };
  for (const TSiraDurumu &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TA_AramaBaseF *F = Goster(D.Yapici);
    Kriter(F, QStringLiteral("Hepsi"));
    F->Filtrele();
    EXPECT_EQ(Sutun(F, D.Anahtar), D.HepsiSirasi);
    EXPECT_TRUE(Sql(F).trimmed().endsWith(QStringLiteral("ORDER BY ") + QString::fromLatin1(D.SiraIfadesi)))
        << Sql(F).toStdString();
    // An empty text must add no LIKE at all. A LIKE '%%' does not match NULL, so rows without a
    // value in the searched column would drop out of a list that should show everything.
    EXPECT_FALSE(Sql(F).contains(QStringLiteral("LIKE"))) << Sql(F).toStdString();

    Kriter(F, QString::fromUtf8(D.TekKriter));
    F->Filtrele();
    EXPECT_FALSE(Sql(F).contains(QStringLiteral("ORDER BY"))) << Sql(F).toStdString();
    EXPECT_FALSE(Sql(F).contains(QStringLiteral("LIKE"))) << Sql(F).toStdString();
    const QStringList Liste = Sutun(F, D.Anahtar);
    // Without ORDER BY the rows may come in whatever order the database likes, so they are
    // compared as sets. A set hides repeated keys, which is why the length is compared as well.
    EXPECT_EQ(QSet<QString>(Liste.begin(), Liste.end()), QSet<QString>(D.HepsiSirasi.begin(), D.HepsiSirasi.end()));
    EXPECT_EQ(Liste.size(), D.HepsiSirasi.size());
  }
}

TEST_F(AramaDialogSorgu, ASingleColumnSearchesOnlyThatColumnAndOrdersByIt) {
  // The rows are chosen so that key order and name order differ. By name, "k" finds Kamil before
  // Zeki, which is 3 then 1, while a list left in key order would give 1 then 3.
  Personel(1, QStringLiteral("Zeki"), QStringLiteral("Aksoy"), QStringLiteral("ZEKI"), QStringLiteral("101"), 1, 1);
  Personel(2, QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("AKAYA"), QStringLiteral("102"), 1, 1);
  Personel(3, QStringLiteral("Kamil"), QStringLiteral("Zorlu"), QStringLiteral("KZ"), QStringLiteral("201"), 1, 1);
  struct {
    const char *Kriter, *Metin;
    QStringList Beklenen;
  } const Durumlar[] = {
      {"Adı", "k", Anahtarlar({3, 1})},          // Kamil, Zeki: ordered by the name
      {"Soyadı", "k", Anahtarlar({1, 2})},       // Aksoy, Kaya
      {"Kullanıcı Adı", "KAYA", Anahtarlar({2})},
      {"Dahili No", "10", Anahtarlar({1, 2})},
      {"Dahili No", "Kaya", Anahtarlar({})},
      // Longer than the narrowest column of the search (DAHILINO holds 10).
      {"Dahili No", "on karakterden uzun", Anahtarlar({})},
      {"Hepsi", "on karakterden uzun", Anahtarlar({})},
      {"Hepsi", "kaya", Anahtarlar({2})},        // surname and user name, one row
      {"Hepsi", "z", Anahtarlar({1, 3})},        // by key
  };
  auto *F = Goster<TA_PersonelAramaF>();
  // One dialog serves all the cases, so each sets both the column and the text. "10" finds
  // extensions 101 and 102 but not 201, as the digits must stand together, and "kaya" fits both
  // the surname and the user name of staff 2 yet lists that row once.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(std::string(D.Kriter) + " / " + D.Metin);
    Kriter(F, QString::fromUtf8(D.Kriter));
    F->EditARAMA->SetText(QString::fromUtf8(D.Metin));
    F->Filtrele();
    EXPECT_EQ(Sutun(F, "BLPERKODU"), D.Beklenen);
  }
  Resim(F, QStringLiteral("AramaDialog_Personel"));
}

TEST_F(AramaDialogSorgu, TheStaffStateGroupsAddTheirConditionsSideBySide) {
  // The four staff cover each pairing of the two flags once: 1 is active and drives, 2 is active
  // only, 3 drives only, 4 is neither. The listed keys therefore tell exactly which conditions
  // were in force.
  Personel(1, QStringLiteral("Aktif"), QStringLiteral("Surucu"), QStringLiteral("U1"), QString(), 1, 1);
  Personel(2, QStringLiteral("Aktif"), QStringLiteral("Yaya"), QStringLiteral("U2"), QString(), 1, 0);
  Personel(3, QStringLiteral("Pasif"), QStringLiteral("Surucu"), QStringLiteral("U3"), QString(), 0, 1);
  Personel(4, QStringLiteral("Pasif"), QStringLiteral("Yaya"), QStringLiteral("U4"), QString(), 0, 0);
  // Durum and Arac are item positions and not column values: item 0 asks for the value 1, item 1
  // for the value 0, and item 2 asks for nothing. So {0, 1} means DURUMU = 1 with ARAC_KULLANMA =
  // 0, which is staff 2.
  struct {
    int Durum, Arac;
    QStringList Beklenen;
    QStringList Sartlar, Olmayanlar;
  } const Durumlar[] = {
      // The defaults: the first item of each group.
      {0, 0, Anahtarlar({1}), {" AND DURUMU = 1", " AND ARAC_KULLANMA = 1"}, {}},
      // "Kullanamaz" beside "Aktif".
      {0, 1, Anahtarlar({2}), {" AND DURUMU = 1", " AND ARAC_KULLANMA = 0"}, {"ARAC_KULLANMA = 1"}},
      {1, 1, Anahtarlar({4}), {" AND DURUMU = 0", " AND ARAC_KULLANMA = 0"}, {}},
      {1, 2, Anahtarlar({3, 4}), {" AND DURUMU = 0"}, {"ARAC_KULLANMA"}},
      {2, 1, Anahtarlar({2, 4}), {" AND ARAC_KULLANMA = 0"}, {"DURUMU"}},
      {2, 2, Anahtarlar({1, 2, 3, 4}), {}, {"DURUMU", "ARAC_KULLANMA"}},
  };
  auto *F = Goster<TA_PersonelAramaF>();
  EXPECT_EQ(F->DurumSecimi(QStringLiteral("RadioDURUMU")), 0);
  EXPECT_EQ(F->DurumSecimi(QStringLiteral("RadioARAC_KULLANMA")), 0);
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(testing::Message() << D.Durum << "/" << D.Arac);
    F->DurumGruplari.at(0)->SetItemIndex(D.Durum);
    F->DurumGruplari.at(1)->SetItemIndex(D.Arac);
    F->Filtrele();
    EXPECT_EQ(Sutun(F, "BLPERKODU"), D.Beklenen);
    // The wanted conditions are looked for as whole lines of the statement, leading blank and AND
    // included. The unwanted ones are looked for as a piece of the entire text, so the column's
    // name may not turn up in it anywhere.
    const QStringList Satirlar = F->Arama_Q->SQL()->ToStringList();
    for (const QString &S : D.Sartlar)
      EXPECT_TRUE(Satirlar.contains(S)) << S.toStdString() << "\n" << Sql(F).toStdString();
    for (const QString &S : D.Olmayanlar)
      EXPECT_FALSE(Sql(F).contains(S)) << S.toStdString() << "\n" << Sql(F).toStdString();
  }
}

TEST_F(AramaDialogSorgu, TheOtherStateGroupsFilterByTheirConditions) {
  Hesap(11, 1, QStringLiteral("Acik"), QStringLiteral("TR1"), QStringLiteral("1"));
  Hesap(12, 1, QStringLiteral("Kapali"), QStringLiteral("TR2"), QStringLiteral("0"), true);
  Banka(1, QStringLiteral("Ziraat"), QStringLiteral("Merkez"));
  Acenta(1, QStringLiteral("A1"), QStringLiteral("Aktif Tur"), QString(), QString(), 1);
  Acenta(2, QStringLiteral("A2"), QStringLiteral("Pasif Tur"), QString(), QString(), 0);
  // The guest's flag runs the other way from the agency's: 0 is an active guest, while 1 is an
  // active agency. The first item still has to list the active row in both dialogs.
  Musteri(1, QStringLiteral("Aktif"), QStringLiteral("Misafir"), QString(), 0);
  Musteri(2, QStringLiteral("Pasif"), QStringLiteral("Misafir"), QString(), 1);
  struct {
    const char *Ad;
    TYapici Yapici;
    const char *Anahtar;
    QStringList Ilk, Ikinci, Son; // the keys under each item of the group
  } const Durumlar[] = {
      {"banka", Yapici<TA_BankaAramaF>(), "BLKODUH", Anahtarlar({11}), Anahtarlar({12}), Anahtarlar({11, 12})},
      {"acenta", Yapici<TA_AcentaAraF>(), "BLACKODU", Anahtarlar({1}), Anahtarlar({2}), Anahtarlar({1, 2})},
      {"musteri", Yapici<TA_MusteriAraF>(), "BLKODU", Anahtarlar({1}), Anahtarlar({2}), Anahtarlar({1, 2})},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TA_AramaBaseF *F = Goster(D.Yapici);
    Kriter(F, QStringLiteral("Hepsi"));
    ASSERT_EQ(F->DurumGruplari.size(), 1);
    EXPECT_EQ(F->DurumGruplari.at(0)->ItemIndex(), 0);
    // The expected lists stand in the order of the group's items, so the item number serves as the
    // index. The list is sorted as text, which agrees with the number order because the keys
    // within a case have the same number of digits.
    const QStringList *Beklenen[] = {&D.Ilk, &D.Ikinci, &D.Son};
    for (int I = 0; I < 3; ++I) {
      F->DurumGruplari.at(0)->SetItemIndex(I);
      F->Filtrele();
      // Accounts of one bank stand in no set order among themselves.
      QStringList Liste = Sutun(F, D.Anahtar);
      Liste.sort();
      EXPECT_EQ(Liste, *Beklenen[I]) << "item " << I;
    }
  }
}

TEST_F(AramaDialogSorgu, GuestHepsiFindsATextOverTheBlankBetweenTheNames) {
  Musteri(1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
  Musteri(2, QStringLiteral("Ayşen"), QStringLiteral("Kara"));
  Musteri(3, QStringLiteral("Mehmet"), QStringLiteral("Öz"), QStringLiteral("Öz Turizm"));
  // "şe Yıl" starts in the first name and ends in the surname, so only a search over the two names
  // joined by a blank can find it. "Ayşe" alone also finds Ayşen, because the text may stand
  // anywhere in the value.
  struct {
    const char *Kriter, *Metin;
    QStringList Beklenen;
  } const Durumlar[] = {
      {"Hepsi", "şe Yıl", Anahtarlar({1})},
      {"Hepsi", "ŞE YIL", Anahtarlar({1})}, // the columns' collation ignores the case
      {"Hepsi", "Ayşe Yılmaz", Anahtarlar({1})}, // wider than the identity number's column
      {"Hepsi", "Ayşe", Anahtarlar({1, 2})},
      {"Hepsi", "met Ö", Anahtarlar({3})},
      {"Hepsi", "Turizm", Anahtarlar({3})},
      {"Adı", "şe Yıl", Anahtarlar({})},    // one column does not see the full name
      {"Soyadı", "şe Yıl", Anahtarlar({})},
      {"Ticari Ünvanı", "Öz", Anahtarlar({3})},
  };
  auto *F = Goster<TA_MusteriAraF>();
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(std::string(D.Kriter) + " / " + D.Metin);
    Kriter(F, QString::fromUtf8(D.Kriter));
    F->EditARAMA->SetText(QString::fromUtf8(D.Metin));
    F->Filtrele();
    EXPECT_EQ(Sutun(F, "BLKODU"), D.Beklenen);
  }
  Kriter(F, QStringLiteral("Hepsi"));
  // Any text would do here: without one the statement carries no search condition to look at.
  F->EditARAMA->SetText(QStringLiteral("a"));
  F->Filtrele();
  // The cast gives the parameter a width of its own, so a long text does not have to fit a narrow
  // column. In SQL a NULL in either name makes the joined value NULL, so for such a guest this
  // condition cannot match.
  EXPECT_TRUE(Sql(F).contains(QStringLiteral("UPPER(ADI|| ' ' ||SOYADI) LIKE CAST(:ARAMA AS VARCHAR(252))")))
      << Sql(F).toStdString();
  Resim(F, QStringLiteral("AramaDialog_Musteri"));
}

TEST_F(AramaDialogSorgu, BankHepsiSearchesBankNameBranchAndAccountNumberTogether) {
  Banka(1, QStringLiteral("Ziraat"), QStringLiteral("Merkez"));
  Banka(2, QStringLiteral("Garanti"), QStringLiteral("Kızılay"));
  Hesap(11, 1, QStringLiteral("Ana Hesap"), QStringLiteral("TR11 0001"), QStringLiteral("0"));
  Hesap(21, 2, QStringLiteral("Döviz"), QStringLiteral("TR55 0002"), QStringLiteral("1"));
  Hesap(22, 2, QStringLiteral("Kredi"), QStringLiteral("TR77 0003"), QStringLiteral("1"));
  // Bank 2 has two accounts, so its name or branch finds both 21 and 22, while a number finds one
  // of them. The account's description is not searched: "Kredi" has an "e" too, yet that text
  // lists only account 11, through "Merkez".
  struct {
    const char *Kriter, *Metin;
    QStringList Beklenen;
  } const Durumlar[] = {
      {"Hepsi", "ziraat", Anahtarlar({11})},     // bank name
      {"Hepsi", "Kızıl", Anahtarlar({21, 22})},  // branch
      {"Hepsi", "TR55", Anahtarlar({21})},       // account number
      {"Hepsi", "0003", Anahtarlar({22})},
      {"Hepsi", "e", Anahtarlar({11})},          // "Merkez" only: "Garanti", "Kızılay" and the numbers have none
      {"Banka Adı", "TR55", Anahtarlar({})},
      {"Banka Adı", "Garanti", Anahtarlar({21, 22})},
      {"Şubesi", "Merkez", Anahtarlar({11})},
      {"Hesap No", "TR7", Anahtarlar({22})},
  };
  auto *F = Goster<TA_BankaAramaF>();
  EXPECT_EQ(F->RadioAramaKriteri->ItemIndex(), 0); // "Banka Adı" is the default
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(std::string(D.Kriter) + " / " + D.Metin);
    Kriter(F, QString::fromUtf8(D.Kriter));
    F->EditARAMA->SetText(QString::fromUtf8(D.Metin));
    F->Filtrele();
    EXPECT_EQ(Sutun(F, "BLKODUH"), D.Beklenen);
  }
  // The account's number and the bank's number stand apart; the state of the account and
  // its time deposit flag are shown.
  Kriter(F, QStringLiteral("Hepsi"));
  F->EditARAMA->SetText(QString());
  F->Filtrele();
  EXPECT_EQ(Sutun(F, "HESAP_NOH"), (QStringList{QStringLiteral("TR11 0001"), QStringLiteral("TR55 0002"),
                                                QStringLiteral("TR77 0003")}));
  QStringList Vadeli;
  // The loop moves the query's own cursor and leaves it past the last row, so it is put back on
  // the first one before the picture is taken. A stored "0" has to read "Vadesiz" and a "1"
  // "Vadeli".
  for (F->Arama_Q->First(); !F->Arama_Q->Eof(); F->Arama_Q->Next())
    Vadeli << F->Arama_Q->FieldByName(QStringLiteral("VADELI_C"))->DisplayText();
  EXPECT_EQ(Vadeli, (QStringList{QStringLiteral("Vadesiz"), QStringLiteral("Vadeli"), QStringLiteral("Vadeli")}));
  F->Arama_Q->First();
  Resim(F, QStringLiteral("AramaDialog_Banka"));
}

TEST_F(AramaDialogSorgu, AQuoteInTheTextFindsItsRowAndStaysOutOfTheStatement) {
  // Each table gets a second row with plain "Brien", so a search that lost the quote and what
  // stands before it would list two rows. With the quote kept, only the first row fits.
  const QString Metin = QStringLiteral("O'Brien");
  Personel(1, QStringLiteral("Sean"), Metin, QStringLiteral("SEAN"), QString(), 1, 1);
  Personel(2, QStringLiteral("Sean"), QStringLiteral("Brien"), QStringLiteral("SB"), QString(), 1, 1);
  Cari(1, QStringLiteral("C1"), QStringLiteral("Sean"), Metin, QStringLiteral("O'Brien Ltd"));
  Cari(2, QStringLiteral("C2"), QStringLiteral("Sean"), QStringLiteral("Brien"), QStringLiteral("Brien Ltd"));
  Banka(1, QStringLiteral("Bank of O'Brien"), QStringLiteral("Dublin"));
  Banka(2, QStringLiteral("Brien Bank"), QStringLiteral("Cork"));
  Hesap(11, 1, QStringLiteral("H1"), QStringLiteral("IE1"), QStringLiteral("0"));
  Hesap(21, 2, QStringLiteral("H2"), QStringLiteral("IE2"), QStringLiteral("0"));
  Acenta(1, QStringLiteral("OB"), QStringLiteral("O'Brien Travel"), QString(), QString());
  Acenta(2, QStringLiteral("BT"), QStringLiteral("Brien Travel"), QString(), QString());
  Musteri(1, QStringLiteral("Sean"), Metin);
  Musteri(2, QStringLiteral("Sean"), QStringLiteral("Brien"));
  Rezervasyon(21, 1, 31);
  Rezervasyon(22, 2, 32);
  struct {
    const char *Ad;
    TYapici Yapici;
    const char *Kriter, *Anahtar, *Beklenen;
  } const Durumlar[] = {
      {"personel", Yapici<TA_PersonelAramaF>(), "Soyadı", "BLPERKODU", "1"},
      {"personel hepsi", Yapici<TA_PersonelAramaF>(), "Hepsi", "BLPERKODU", "1"},
      {"cari", Yapici<TA_CariAraF>(), "Ünvanı", "BLKODU", "1"},
      {"banka", Yapici<TA_BankaAramaF>(), "Banka Adı", "BLKODUH", "11"},
      {"acenta", Yapici<TA_AcentaAraF>(), "Ticari Ünvanı", "BLACKODU", "1"},
      {"musteri", Yapici<TA_MusteriAraF>(), "Hepsi", "BLKODU", "1"},
      {"rezervasyon", Yapici<TA_RezAraF>(), "Soyadı", "BLRZKODU", "21"},
  };
  // The bank and reservation cases expect 11 and 21 instead of 1, because those dialogs list the
  // account's key and the stay's key.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TA_AramaBaseF *F = Goster(D.Yapici);
    Kriter(F, QString::fromUtf8(D.Kriter));
    F->EditARAMA->SetText(Metin);
    F->Filtrele();
    EXPECT_EQ(Sutun(F, D.Anahtar), QStringList{QString::fromLatin1(D.Beklenen)});
    // The typed text may not appear anywhere in the statement, it travels only as the ARAMA
    // parameter. There the quote stands single, with no doubling, between the two percent signs.
    EXPECT_FALSE(Sql(F).contains(QStringLiteral("Brien"))) << Sql(F).toStdString();
    EXPECT_EQ(F->Arama_Q->ParamByName(QStringLiteral("ARAMA"))->AsString(), QStringLiteral("%O'Brien%"));
  }
  // Nothing was written: the rows are as they were put in.
  EXPECT_EQ(Oku(QStringLiteral("SELECT SOYADI FROM MUSTERI WHERE BLKODU = 1")).toString(), Metin);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toInt(), 2);
}

TEST_F(AramaDialogSorgu, TheReservationDialogSearchesTheGuestKeyAndNames) {
  // The keys 7 and 17 share a digit on purpose: the key is searched like a text, so "7" finds both
  // guests and "17" only the second.
  Musteri(7, QStringLiteral("Can"), QStringLiteral("Demir"), QStringLiteral("Demir AŞ"));
  Musteri(17, QStringLiteral("Ece"), QStringLiteral("Tan"));
  Rezervasyon(101, 7, 1);
  Rezervasyon(102, 17, 2);
  // A stay of two guests lists a row for each.
  Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU) "
                          "VALUES (3, 101, 17)"));
  // Stay 101 has guests 7 and 17 and stay 102 only guest 17. A search for "7" therefore gives 101
  // twice and 102 once, "ece" gives each stay once, and "dem" fits Demir alone and gives 101 once.
  struct {
    const char *Kriter, *Metin;
    QStringList Beklenen;
  } const Durumlar[] = {
      {"Cari Kodu", "7", Anahtarlar({101, 101, 102})}, // 7 and 17
      {"Cari Kodu", "17", Anahtarlar({101, 102})},
      {"Adı", "ece", Anahtarlar({101, 102})},
      {"Soyadı", "dem", Anahtarlar({101})},
      {"Hepsi", "7", Anahtarlar({101, 101, 102})},
      {"Hepsi", "Tan", Anahtarlar({101, 102})},
      {"Hepsi", "", Anahtarlar({101, 101, 102})},
  };
  auto *F = Goster<TA_RezAraF>();
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(std::string(D.Kriter) + " / " + D.Metin);
    Kriter(F, QString::fromUtf8(D.Kriter));
    F->EditARAMA->SetText(QString::fromUtf8(D.Metin));
    F->Filtrele();
    // Rows of one guest key stand in no set order among themselves.
    QStringList Liste = Sutun(F, "BLRZKODU"), Beklenen = D.Beklenen;
    // Both sides are sorted before they are compared, so the test fixes which rows are listed and
    // how often, but not the order between stays that share a guest key.
    Liste.sort();
    Beklenen.sort();
    EXPECT_EQ(Liste, Beklenen);
  }
}

TEST_F(AramaDialogSorgu, TheQuestionMarkCountsTheListedRowsIntoTheSecondPanel) {
  for (int K : {1, 2, 3}) {
    const QString N = QString::number(K);
    Personel(K, QStringLiteral("Ad") + N, QStringLiteral("Soyad") + N, QStringLiteral("U") + N, N, 1, 1);
    Cari(K, QStringLiteral("C") + N, QStringLiteral("Ad") + N, QStringLiteral("Soyad") + N, QString());
    Acenta(K, QStringLiteral("K") + N, QString(), QStringLiteral("Ad") + N, QString());
    Musteri(K, QStringLiteral("Ad") + N, QStringLiteral("Soyad") + N);
  }
  Banka(1, QStringLiteral("Ziraat"), QStringLiteral("Merkez"));
  Hesap(11, 1, QStringLiteral("H1"), QStringLiteral("TR1"), QStringLiteral("0"));
  Hesap(12, 1, QStringLiteral("H2"), QStringLiteral("TR2"), QStringLiteral("0"));
  // The closed account does not count: the bank's state group starts on its first item, which
  // lists open accounts, so the expected number is 2 and not 3.
  Hesap(13, 1, QStringLiteral("H3"), QStringLiteral("TR3"), QStringLiteral("0"), true);
  Rezervasyon(21, 1, 31);
  Rezervasyon(22, 2, 32);
  // Stay 22 now has a second guest. The reservation list shows one row per guest line, so two
  // stays count as 3.
  Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU) "
                          "VALUES (33, 22, 3)"));
  struct {
    const char *Ad;
    TYapici Yapici;
    const char *Kriter, *Metin, *Sayi;
  } const Durumlar[] = {
      {"personel", Yapici<TA_PersonelAramaF>(), "Hepsi", "", "3"},
      {"personel ad", Yapici<TA_PersonelAramaF>(), "Adı", "Ad2", "1"},
      {"cari", Yapici<TA_CariAraF>(), "Soyadı", "Soyad", "3"},
      {"banka", Yapici<TA_BankaAramaF>(), "Hepsi", "", "2"},   // the open accounts
      {"acenta", Yapici<TA_AcentaAraF>(), "Hepsi", "Ad", "3"},
      {"musteri", Yapici<TA_MusteriAraF>(), "Hepsi", "Ad1", "1"},
      {"rezervasyon", Yapici<TA_RezAraF>(), "Hepsi", "", "3"}, // a row per guest line
      {"rezervasyon adi", Yapici<TA_RezAraF>(), "Adı", "Ad3", "1"},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TA_AramaBaseF *F = Goster(D.Yapici);
    // Without a main form that asks for it the count stays empty until "?" is pressed.
    EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QString());
    Kriter(F, QString::fromUtf8(D.Kriter));
    F->EditARAMA->SetText(QString::fromUtf8(D.Metin));
    F->Filtrele();
    QTest::mouseClick(F->BtnKayitSayisi, Qt::LeftButton);
    EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QString::fromLatin1(D.Sayi));
    // The panel is also compared with the list itself, so a count that left out a condition the
    // list uses would fail even if the number written in the case were wrong too.
    EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QString::number(F->Arama_Q->RecordCount()));
  }
}

TEST_F(AramaDialogSorgu, AFailingQueryRaisesAndLeavesTheDialogUsable) {
  Banka(1, QStringLiteral("Ziraat"), QStringLiteral("Merkez"));
  Hesap(11, 1, QStringLiteral("H1"), QStringLiteral("TR1"), QStringLiteral("0"));
  auto *F = Goster<TA_BankaAramaF>();
  ASSERT_EQ(Sutun(F, "BLKODUH"), QStringList{QStringLiteral("11")});
  F->CheckOTOFILTRE->SetChecked(false); // filtering shows the wait indication
  // Set after the dialog has been shown, because the show empties EkSart. The column does not
  // exist, so the database refuses the statement and Filtrele has to raise.
  F->EkSart = QStringLiteral(" AND H.YOK_BOYLE_BIR_ALAN = 1");
  EXPECT_THROW(F->Filtrele(), Exception);
  // The error leaves Filtrele halfway through, so these checks ask that the window and its filter
  // action are not left disabled. A dialog stuck like that could not be used to filter again.
  EXPECT_TRUE(F->isEnabled());
  EXPECT_TRUE(F->ActFiltrele->Enabled());
  EXPECT_TRUE(F->isVisible());
  // The extra condition of the bank's callers stands after the join condition.
  F->EkSart = QStringLiteral(" AND H.VADELI = '1'");
  // Added while the dialog is open, so it only shows up when the list is read again. Account 11 is
  // stored with '0' and does not meet the new condition, which leaves 12 alone.
  Hesap(12, 1, QStringLiteral("H2"), QStringLiteral("TR2"), QStringLiteral("1"));
  F->Filtrele();
  EXPECT_EQ(Sutun(F, "BLKODUH"), QStringList{QStringLiteral("12")});
  const QStringList Satirlar = F->Arama_Q->SQL()->ToStringList();
  ASSERT_GE(Satirlar.size(), 3);
  EXPECT_EQ(Satirlar.at(1), QStringLiteral("WHERE B.BLKODU = H.BLBNKODU"));
  EXPECT_EQ(Satirlar.at(2), QStringLiteral(" AND H.VADELI = '1'"));
}

} // namespace
