// The transfer from the previous generation, on an old DATA.FDB and DOSYA.FDB that the
// test makes in a folder of its own: the refusals before it starts, the copied tables
// and their generators, the staff passwords, and the names that end it.
#include "misafira/shell/tests/YoneticiAraclariFixture.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/K_UpgradeU.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QProgressBar>
#include <QTest>

namespace {

// Eighteen letters, longer than any text enciphered in these tests (the longest has 12), so the
// key never repeats within one of them.
const QString CAnahtar = QStringLiteral("ABCDEFGHIJKLMNOPQR");

// Each test fills two databases on either side of the transfer: Calistir and Oku work on the new
// one, EskiCalistir on the old pair in the folder Konukar. Ac then opens the form through its menu
// item, Klasor fills it in and presses start, and the test reads the new side afterwards. Both old
// files are made with the current schema, so a test that needs a difference between old and new
// creates or alters the table itself.
class TUpgradeTesti : public ShellTest::TYoneticiAraciTesti {
protected:
  void SetUp() override {
    TYoneticiAraciTesti::SetUp();
    QDir().mkpath(Testing::Home() + QStringLiteral("Konukar"));
    Eski = Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("Konukar/DATA.FDB"));
    EskiDosya = Testing::FileDatabase(QStringLiteral("Konukar/DOSYA.FDB"));
  }
  void TearDown() override {
    // After a normal run Ac has already seen the pointer become null and this does nothing; it
    // matters when a test stops early with the form still there.
    delete K_UpgradeF;
    TYoneticiAraciTesti::TearDown();
  }
  void EskiCalistir(const QString &ASql, const QVariantList &AParams = {}, bool ADosya = false) {
    // Each call has its own connection and commits, because the transfer reads through another
    // connection and would not see uncommitted rows or tables.
    auto C = Testing::OpenConnection(ADosya ? EskiDosya : Eski);
    C->ExecSQL(ASql, AParams);
    C->Commit();
  }
  Variant DosyaOku(const QString &ASql) {
    auto C = Testing::OpenConnection(DosyaYol);
    return C->ExecSQLScalar(ASql);
  }
  void Anahtar(const QString &AKey) {
    TMemIniFile Ini(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"));
    Ini.WriteString(QStringLiteral("Kurulum"), QStringLiteral("EskiSurumAnahtari"), AKey);
    // The ini object holds its changes in memory; without this call the key would not reach the
    // file.
    Ini.UpdateFile();
  }
  // The old program's form of a password under the test key.
  static QString Sifrele(const QString &ADuz) {
    QByteArray B = StringToCp1254(ADuz);
    const QByteArray K = StringToCp1254(CAnahtar);
    // Adds the key byte at the same position, modulo 256. With the test key "eski12" starts as e
    // (101) + A (65) = 166, then s (115) + B (66) = 181. The sum is taken on Windows-1254 bytes,
    // so a Turkish letter counts as one byte and uses one key letter.
    for (qsizetype I = 0; I < B.size(); ++I)
      B[I] = char((static_cast<unsigned char>(B[I]) + static_cast<unsigned char>(K[I % K.size()])) & 0xFF);
    return Cp1254ToString(B);
  }
  // The form opened as the menu does (modally); AEylem runs on it, then it is closed.
  void Ac(const std::function<void(TK_UpgradeF *)> &AEylem) {
    bool Calisti = false;
    // Registered before the click, since Click does not return until the modal form closes.
    // Calisti shows afterwards that the form really appeared; otherwise the checks inside AEylem
    // would be skipped without a failure.
    Testing::WhenModal<TK_UpgradeF>([&](TK_UpgradeF *F) {
      Calisti = true;
      AEylem(F);
      // The action may have left the form closed already, so Escape is sent only to a visible one.
      if (F->isVisible())
        QTest::keyClick(F->btnKapat, Qt::Key_Escape);
    });
    TMenuItem *M = AnaF->MenuItem(QStringLiteral("YKonukardenUpgrade1"));
    ASSERT_TRUE(M && M->Visible());
    M->Click();
    Testing::Settle();
    EXPECT_TRUE(Calisti);
    EXPECT_EQ(K_UpgradeF, nullptr);
  }
  void Klasor(TK_UpgradeF *F, const QString &AKlasor, bool AOnay) {
    // The form opens with a preset folder, and the typed text must replace it, not join it.
    F->EditDizin->clear();
    Testing::TypeText(F->EditDizin, AKlasor);
    F->CheckOnay->SetChecked(AOnay);
    QTest::mouseClick(F->btnBasla, Qt::LeftButton);
  }
  QString Eski, EskiDosya;
};

// The three attempts each pass one check more: a folder without the data files, then the right
// folder without the confirmation, then both with the question answered No. The first attempt has
// the box ticked, so its message can only come from the folder check.
TEST_F(TUpgradeTesti, NothingHappensBeforeTheChecksAndTheQuestionPass) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, ADI) VALUES (3, 'Yeni')"));
  EskiCalistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, ADI) VALUES (57, 'Eski')"));
  Ac([&](TK_UpgradeF *F) {
    EXPECT_EQ(F->Caption(), QStringLiteral("Konukar Upgrade"));
    EXPECT_EQ(F->EditDizin->Text(), QStringLiteral("C:\\DOLMATEK\\KONUKAR\\DATA"));
    Klasor(F, Testing::Home() + QStringLiteral("Bos"), true);
    EXPECT_EQ(Son(), QStringLiteral("Belirtilen konumda veri dosyaları bulunamadı, lütfen konumu kontrol ediniz."));
    Klasor(F, Testing::Home() + QStringLiteral("Konukar"), false);
    EXPECT_EQ(Son(), QStringLiteral("Lütfen öncelikle uyarıları okuyunuz ve onaylayınız !"));
    // 7 is the Windows code for No (IDNO). The folder has a trailing slash this time and must
    // still be accepted, or the question would not be reached.
    Cevap = 7;
    Klasor(F, Testing::Home() + QStringLiteral("Konukar/"), true);
    ASSERT_FALSE(Sorular.isEmpty());
    EXPECT_EQ(Sorular.last(), QStringLiteral("Upgrade işlemi başlayacaktır\r\nDevam etmek istiyor musunuz?"));
    EXPECT_TRUE(F->isEnabled());
  });
  // Agency 57 of the old database has not arrived and the new one's own row is untouched.
  EXPECT_EQ(Oku(QStringLiteral("SELECT LIST(BLACKODU) FROM ACENTA")).toString(), QStringLiteral("3"));
}

// The tables are replaced; the generators, also those not named after their table, stand
// at the highest copied key; an old table without rows empties the new one and leaves its
// generator; the staff password arrives as the digest of the deciphered text.
TEST_F(TUpgradeTesti, TablesAreCopiedWithTheirGeneratorsAndTheStaffPasswords) {
  Anahtar(CAnahtar);
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, ADI) VALUES (3, 'Yeni')"));
  Calistir(QStringLiteral("INSERT INTO KAYIP_ESYA (BLKODU) VALUES (4)"));
  // Moves the generator on by 4, to match the row just inserted. The old KAYIP_ESYA has no rows,
  // so the transfer must leave this value alone.
  Oku(QStringLiteral("SELECT GEN_ID(KAYIP_GEN, 4) FROM RDB$DATABASE"));
  // The highest key is deliberately not the last one inserted: a generator set from the last row
  // would stand at 20 and later hand out 57 a second time.
  for (int K : {5, 57, 20})
    EskiCalistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, ADI) VALUES (?, 'Eski')"), {K});
  for (int K = 1; K <= 12; ++K)
    EskiCalistir(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO) VALUES (?, ?)"), {K, QString::number(100 + K)});
  EskiCalistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                              "VALUES (9, 'VELI', ?, 'Veli', 'Kaya', 1)"),
               {Sifrele(QStringLiteral("eski12"))});
  EskiCalistir(QStringLiteral("INSERT INTO DOSYA (BLKODU, DOSYAADI) VALUES (31, 'belge.pdf')"), {}, true);
  // The old settings row with the company data (the sign-in asks for them otherwise).
  EskiCalistir(QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                              "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                              "TELEFON='0252 000 00 00' WHERE BLKODU=1"));

  QStringList Bilgiler;
  Ac([&](TK_UpgradeF *F) {
    Klasor(F, Testing::Home() + QStringLiteral("Konukar"), true);
    // Copied while the form is still open, so messages that appear on or after closing cannot
    // become the last one.
    Bilgiler = Mesajlar;
  });
  EXPECT_EQ(Bilgiler.last(), QStringLiteral("Upgrade işlemi tamamlandı."));
  // The inner query sorts because LIST itself promises no order.
  EXPECT_EQ(Oku(QStringLiteral("SELECT LIST(BLACKODU) FROM (SELECT BLACKODU FROM ACENTA ORDER BY 1)")).toString(),
            QStringLiteral("5,20,57"));
  // A step of 1 returns the next key to be handed out, 58 after 57. The checks below use a step of
  // 0, which reads a generator without moving it.
  EXPECT_EQ(Oku(QStringLiteral("SELECT GEN_ID(ACENTA_GEN, 1) FROM RDB$DATABASE")).toLongLong(), 58);
  EXPECT_EQ(Oku(QStringLiteral("SELECT GEN_ID(ODA_GEN, 0) FROM RDB$DATABASE")).toLongLong(), 12);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KAYIP_ESYA")).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT GEN_ID(KAYIP_GEN, 0) FROM RDB$DATABASE")).toLongLong(), 4);
  EXPECT_EQ(Oku(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE USERNAME='VELI'")).toString(),
            TUtils::MD5(QStringLiteral("eski12")));
  EXPECT_EQ(DosyaOku(QStringLiteral("SELECT DOSYAADI FROM DOSYA WHERE BLKODU=31")).toString(),
            QStringLiteral("belge.pdf"));
  EXPECT_EQ(DosyaOku(QStringLiteral("SELECT GEN_ID(DOSYA_GEN, 0) FROM RDB$DATABASE")).toLongLong(), 31);
  // In the old text form a control character is written as its code between "|^" and "|", so 13
  // and 10 come back as a line break.
  EXPECT_EQ(AnaF->GetDecodedString(Sifrele(QStringLiteral("a|^13||^10|b"))), QStringLiteral("a\r\nb"));

  // The old password signs the staff member in after a log-off.
  bool Girdi = false;
  Giris.Eylem = [&](TALK_PasswordF *L) {
    Giris.Eylem = nullptr;
    L->EditUser->SetText(QStringLiteral("VELI"));
    L->EditPass->SetText(QStringLiteral("eski12"));
    // A refused sign-in is reported here instead of escaping from the callback, and Girdi then
    // stays false.
    try {
      L->BtnTamamClick();
    } catch (...) {
      Application->HandleException(L);
    }
    Girdi = L->ModalResult() == mrOk;
    if (!Girdi)
      AnaF->DkKPassword1->Close();
  };
  // Taken before the click, so that the wait below recognises the new sign-in and not the one at
  // the start of the test.
  const int Girisler = Giris.Sayisi;
  AnaF->YOturumuKapat1->Click();
  ASSERT_TRUE(Testing::WaitFor([&] { return Giris.Sayisi > Girisler && !Giris.Eylem && !ShellTest::TGirisSurucusu::Acik(); }));
  Testing::Settle();
  EXPECT_TRUE(Girdi);
  EXPECT_EQ(gDkZenvaraGenel->PersonelBlKodu, QStringLiteral("9"));
}

TEST_F(TUpgradeTesti, WithoutTheOldKeyStaffPasswordsArriveEmptyAndTheMessageSaysSo) {
  // Anahtar is not called here, so the installation file gets no old key from this test.
  ASSERT_TRUE(GirisYap());
  EskiCalistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                              "VALUES (9, 'VELI', ?, 'Veli', 'Kaya', 1)"),
               {Sifrele(QStringLiteral("eski12"))});
  QStringList Bilgiler;
  Ac([&](TK_UpgradeF *F) {
    Klasor(F, Testing::Home() + QStringLiteral("Konukar"), true);
    Bilgiler = Mesajlar;
  });
  ASSERT_FALSE(Bilgiler.isEmpty());
  EXPECT_EQ(Bilgiler.last(), QStringLiteral("Upgrade işlemi tamamlandı.\r\nPersonel şifreleri aktarılamadı; "
                                            "personel kartından yeni şifre veriniz."))
      << Bilgiler.last().toStdString();
  // COALESCE lets a null password and an empty one both count as empty.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COALESCE(USERPWD, '') FROM PERSONEL WHERE USERNAME='VELI'")).toString(),
            QString());
  EXPECT_EQ(AnaF->GetDecodedString(QStringLiteral("abc")), QString());
}

// A table the new database lacks, and a name built to break out of its statement, end the
// transfer with the error; tables before stay done, the failing one and the later keep
// their rows; AYAR still exists.
TEST_F(TUpgradeTesti, ANameTheNewDatabaseLacksEndsTheTransfer) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI) VALUES (4, 'YENI', 'Yeni')"));
  EskiCalistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, ADI) VALUES (57, 'Eski')"));
  EskiCalistir(QStringLiteral("CREATE TABLE ESKI_TABLO (A INTEGER)"));
  // Both rounds work on the same databases, so the second starts from what the first left behind.
  for (const QString &Tablo : {QStringLiteral("ESKI_TABLO"), QStringLiteral("X\"; DROP TABLE AYAR; --")}) {
    SCOPED_TRACE(Tablo.toStdString());
    if (Tablo != QLatin1String("ESKI_TABLO")) {
      EskiCalistir(QStringLiteral("DROP TABLE ESKI_TABLO"));
      // Inside a quoted SQL name a doubled quote stands for one, so the table is really called by
      // the loop's second value.
      EskiCalistir(QStringLiteral("CREATE TABLE \"X\"\"; DROP TABLE AYAR; --\" (A INTEGER)"));
    }
    // Drops the first round's error, which could otherwise satisfy the checks of the second.
    Mesajlar.clear();
    QStringList Bilgiler;
    Ac([&](TK_UpgradeF *F) {
      Klasor(F, Testing::Home() + QStringLiteral("Konukar"), true);
      Bilgiler = Mesajlar;
      EXPECT_TRUE(F->isEnabled());
      if (Tablo == QLatin1String("ESKI_TABLO")) {
        F->resize(620, 500);
        EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("KonukarUpgrade.png")).isEmpty());
      }
    });
    ASSERT_FALSE(Bilgiler.isEmpty());
    EXPECT_TRUE(Bilgiler.last().startsWith(QStringLiteral("Upgrade işleminde hata meydana geldi.\r\n")))
        << Bilgiler.last().toStdString();
    EXPECT_TRUE(Bilgiler.last().contains(Tablo)) << Bilgiler.last().toStdString();
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='AYAR'")).toInt(), 1);
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM AYAR")).toInt(), 1);
    // ACENTA comes before either name; PERSONEL after ESKI_TABLO (and before the other).
    EXPECT_EQ(Oku(QStringLiteral("SELECT LIST(BLACKODU) FROM ACENTA")).toString(), QStringLiteral("57"));
    // The first round stops at ESKI_TABLO, before PERSONEL, and the new row YENI remains. The
    // second gets past PERSONEL, which is empty in the old database, and so clears it.
    if (Tablo == QLatin1String("ESKI_TABLO"))
      EXPECT_EQ(Oku(QStringLiteral("SELECT LIST(USERNAME) FROM PERSONEL")).toString(), QStringLiteral("YENI"));
    else
      EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toInt(), 0);
  }
}

} // namespace

namespace {

// A table whose rows the new database cannot take keeps its own rows; the tables before it
// stay transferred.
TEST_F(TUpgradeTesti, ATableThatFailsKeepsItsRows) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, ADI) VALUES (3, 'Yeni')"));
  // Widens the column on the old side only, so that it can hold a name the new column cannot take.
  EskiCalistir(QStringLiteral("ALTER TABLE ACENTA ALTER ADI TYPE VARCHAR(60)"));
  EskiCalistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, ADI) VALUES (5, 'Kısa')"));
  // Fifty letters are too long for the new column, while the row with key 5 fits. The failure thus
  // concerns one row, yet the whole table must go back.
  EskiCalistir(QStringLiteral("INSERT INTO ACENTA (BLACKODU, ADI) VALUES (6, ?)"), {QString(50, QLatin1Char('u'))});
  QStringList Bilgiler;
  Ac([&](TK_UpgradeF *F) {
    Klasor(F, Testing::Home() + QStringLiteral("Konukar"), true);
    Bilgiler = Mesajlar;
  });
  ASSERT_FALSE(Bilgiler.isEmpty());
  EXPECT_TRUE(Bilgiler.last().startsWith(QStringLiteral("Upgrade işleminde hata meydana geldi.\r\n")));
  // Neither the deletion of row 3 nor a copied row 5 may survive the failure.
  EXPECT_EQ(Oku(QStringLiteral("SELECT LIST(BLACKODU) FROM ACENTA")).toString(), QStringLiteral("3"));
  // Firebird generators are not undone by a rollback, so a value set before the rows were accepted
  // would show here. Row 3 was inserted with an explicit key and did not move it either.
  EXPECT_EQ(Oku(QStringLiteral("SELECT GEN_ID(ACENTA_GEN, 0) FROM RDB$DATABASE")).toLongLong(), 0);
}

} // namespace
