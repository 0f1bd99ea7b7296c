// The guest's current account: made once from the guest card and refreshed on later calls,
// the sexes coded the other way round, the e-document kind of a new account, and a guest key
// that names nobody.
#include "misafira/accounting/tests/MuhasebeTestDb.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"

#include <QDir>
#include <QFile>

using MuhasebeTest::TMuhasebeTesti;

namespace {

// Each test sets the e-document flags with Ayarla where it needs them, calls CariKartiOlustur for
// a guest key, and reads the account back from CARI. SetUp gives every test the same guest 123, so
// a test only writes the fields it wants to differ.
class CariKarti : public TMuhasebeTesti {
protected:
  void SetUp() override {
    // The base set-up comes first because the inserts below already need its database.
    TMuhasebeTesti::SetUp();
    // The registered taxpayers are the local list (no online query).
    QFile F(QDir(ProgramFolder()).filePath(QStringLiteral("NotEStateCustomerQuery.txt")));
    // The file is only created and stays empty, so its presence alone is the switch. A failed
    // ASSERT here ends SetUp, and the test body is then not run.
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, CINSIYET, TEL1, VERGI_NO, VERGI_DR, "
                            "TICARI_UNVAN, N_TCKIMLIKNO, SERINO, N_IL, N_DOGTAR) VALUES (123, 'Ayşe', 'Şahin', 1, "
                            "'555 1', '1234567890', 'Kadıköy', 'Şahin Ltd', '11111111110', 'A12', 'İzmir', "
                            "'1980-05-04')"));
    // Both settings are 2, unlike the 1 expected for a registered taxpayer, so a setting copied
    // onto such an account would show up as a failure.
    Calistir(QStringLiteral("INSERT INTO EFATURA_AYAR (BLKODU, CARI_SENARYO, CARI_GOND_TIPI) VALUES (1, 2, 2)"));
  }
  void Ayarla(int AEFatura, int AEArsiv) {
    Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=?, EARSIV_KULLAN=? WHERE BLKODU=1"), {AEFatura, AEArsiv});
    // An open dataset would go on showing the flags it loaded earlier; closing it makes the next
    // use read the updated row.
    DM->Ayar_Ds->Close();
  }
  // Only the guest's own account (FLAG=1) is read; a row with the same BLMUSKODU and FLAG=0 is
  // passed over.
  QVariantMap Cari(qint64 AMusteri = 123) {
    return Satir(QStringLiteral("SELECT * FROM CARI WHERE BLMUSKODU=%1 AND FLAG=1").arg(AMusteri));
  }
};

TEST_F(CariKarti, TwoCallsMakeOneAccountRefreshedFromTheGuestCard) {
  Ayarla(0, 0);
  DM->CariKartiOlustur(123);
  QVariantMap C = Cari();
  EXPECT_EQ(C.value("CARIKODU").toString(), QStringLiteral("M123"));
  EXPECT_EQ(C.value("FLAG").toInt(), 1);
  EXPECT_EQ(C.value("ADI").toString(), QStringLiteral("Ayşe"));
  EXPECT_EQ(C.value("UNVANI").toString(), QStringLiteral("Şahin Ltd"));
  EXPECT_EQ(C.value("VERGI_DR").toString(), QStringLiteral("Kadıköy"));
  EXPECT_EQ(C.value("N_TCNO").toString(), QStringLiteral("11111111110"));
  EXPECT_EQ(C.value("N_SERI").toString(), QStringLiteral("A12"));
  EXPECT_EQ(C.value("IL").toString(), QStringLiteral("İzmir"));
  EXPECT_EQ(C.value("N_DOGTAR").toDate(), QDate(1980, 5, 4));
  EXPECT_EQ(C.value("KAYDEDEN").toString(), QStringLiteral("RESEPSIYON"));
  EXPECT_EQ(C.value("KAYIT_TARIHI").toDate(), QDate(2026, 3, 14));
  // With both flags 0 the e-document fields must stay null, not 0; the checks above already prove
  // that the row itself was found.
  for (const char *E : {"EFATURA_KULLAN", "EFATURA_SENARYO", "EFATURA_GONDTIPI", "EFATURA_HESAP"})
    EXPECT_TRUE(C.value(E).isNull()) << E;
  // The key is kept so that the second call can be shown to update this row and not to delete and
  // remake it.
  const qint64 Kod = C.value("BLKODU").toLongLong();

  // The guest changes; the account follows and keeps what the card does not carry.
  Calistir(QStringLiteral("UPDATE CARI SET EFATURA_KULLAN=2, NOT1='iyi müşteri' WHERE BLKODU=?"), {Kod});
  Calistir(QStringLiteral("UPDATE MUSTERI SET ADI='Ayşegül', TEL1='555 2' WHERE BLKODU=123"));
  // A different user signs in before the second call, so KAYDEDEN turning from RESEPSIYON to GECE
  // proves that a refresh writes it too.
  G->LoginUserName = QStringLiteral("GECE");
  DM->CariKartiOlustur(123);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARI")), 1);
  C = Cari();
  EXPECT_EQ(C.value("BLKODU").toLongLong(), Kod);
  EXPECT_EQ(C.value("ADI").toString(), QStringLiteral("Ayşegül"));
  EXPECT_EQ(C.value("TEL1").toString(), QStringLiteral("555 2"));
  EXPECT_EQ(C.value("KAYDEDEN").toString(), QStringLiteral("GECE"));
  // The 2 was put on the account by hand between the calls; a refresh that filled the e-document
  // fields again would lose it.
  EXPECT_EQ(C.value("EFATURA_KULLAN").toInt(), 2);
  EXPECT_EQ(C.value("NOT1").toString(), QStringLiteral("iyi müşteri"));
}

TEST_F(CariKarti, TheSexesAreCodedTheOtherWayRound) {
  Ayarla(0, 0);
  const struct {
    QVariant Misafir;
    int Cari;
  } Durumlar[] = {{0, 1}, {1, 0}, {QVariant(), 1}};
  // The account made in the first pass stays, so the later passes test the refresh. The second
  // leaves CINSIYET at 0, hence the 1 expected for a guest without a sex must really be written in
  // the third.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Misafir.toString().toStdString());
    Calistir(QStringLiteral("UPDATE MUSTERI SET CINSIYET=? WHERE BLKODU=123"), {D.Misafir});
    DM->CariKartiOlustur(123);
    EXPECT_EQ(Cari().value("CINSIYET").toInt(), D.Cari);
  }
}

TEST_F(CariKarti, ANewAccountsEDocumentKind) {
  const struct {
    const char *Ad;
    int EFatura, EArsiv;
    bool Kayitli;
    QVariant Kullan, Senaryo, GondTipi, Hesap;
    bool Bildirim;
  } Durumlar[] = {
      {"registered taxpayer", 1, 0, true, 1, 1, 1, 1, true},
      {"not registered, e-invoice and e-archive", 1, 1, false, 2, 1, 2, 1, false},
      {"not registered, e-invoice only", 1, 0, false, 0, 2, 0, 1, false},
      {"no e-invoice", 0, 1, true, QVariant(), QVariant(), QVariant(), QVariant(), false},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // The e-document kind is set when an account is made, so the account of the previous row has
    // to go, and the taxpayer list with it, or a registration would carry over.
    Calistir(QStringLiteral("DELETE FROM CARI"));
    Calistir(QStringLiteral("DELETE FROM EFATURA_FIRMA"));
    if (D.Kayitli)
      Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO) VALUES (1, '1234567890')"));
    Ayarla(D.EFatura, D.EArsiv);
    // Cleared for each row, because the notice of the first row would otherwise still be found in
    // the later ones.
    Mesajlar.clear();
    DM->CariKartiOlustur(123);
    const QVariantMap C = Cari();
    // A number, or empty.
    const auto Deger = [](const QVariant &V) { return V.isNull() ? QStringLiteral("(boş)") : V.toString(); };
    // Compared as text because toInt would turn null into 0: the e-invoice only row expects 0, the
    // row without e-invoice expects an empty field.
    EXPECT_EQ(Deger(C.value("EFATURA_KULLAN")), Deger(D.Kullan));
    EXPECT_EQ(Deger(C.value("EFATURA_SENARYO")), Deger(D.Senaryo));
    EXPECT_EQ(Deger(C.value("EFATURA_GONDTIPI")), Deger(D.GondTipi));
    EXPECT_EQ(Deger(C.value("EFATURA_HESAP")), Deger(D.Hesap));
    EXPECT_EQ(Mesajlar.contains(QStringLiteral("Dikkat : Bu cari e-Fatura kullanıcısıdır ve otomatik olarak "
                                               "e-Fatura kullanıcısı olarak ayarlandı.")),
              D.Bildirim);
  }
}

// The taxpayer list holds 11111111110, which is the guest's N_TCKIMLIKNO. The expected 0 shows
// that the identity number does not take the place of a missing tax number.
TEST_F(CariKarti, AGuestWithoutATaxNumberIsNeverAnEInvoiceUser) {
  Ayarla(1, 0);
  Calistir(QStringLiteral("UPDATE MUSTERI SET VERGI_NO=NULL WHERE BLKODU=123"));
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO) VALUES (1, '11111111110')"));
  DM->CariKartiOlustur(123);
  EXPECT_EQ(Cari().value("EFATURA_KULLAN").toInt(), 0);
}

TEST_F(CariKarti, AKeyThatNamesNoGuestAbortsSilently) {
  for (qint64 Kod : {qint64(0), qint64(-5)}) {
    Mesajlar.clear();
    EXPECT_THROW(DM->CariKartiOlustur(Kod), EAbort);
    // Comparing the whole list proves that one message was given and no other.
    EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Aktarım yapılacak musteri kaydı bulunamamıştır.")});
  }
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARI")), 0);
}

// A company account that the account card made a guest's keeps its code, and only the
// guest's own account is refreshed.
TEST_F(CariKarti, ACompanyAccountMadeAGuestsKeepsItsCode) {
  // Two accounts point to guest 123: 40 with FLAG=1 and 41 with FLAG=0. Account 40 takes the name
  // Ayşe but keeps CR0040 instead of getting M123, 41 keeps its x, and the count of 2 shows that
  // no third account was made.
  Ayarla(0, 0);
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, FLAG, BLMUSKODU, UNVANI) "
                          "VALUES (40, 'CR0040', 1, 123, 'Şahin Ltd')"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, FLAG, BLMUSKODU, ADI) VALUES (41, 'ESKI', 0, 123, 'x')"));
  DM->CariKartiOlustur(123);
  EXPECT_EQ(Oku(QStringLiteral("SELECT CARIKODU FROM CARI WHERE BLKODU=40")).toString(), QStringLiteral("CR0040"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU=40")).toString(), QStringLiteral("Ayşe"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU=41")).toString(), QStringLiteral("x"));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARI")), 2);
}

} // namespace
