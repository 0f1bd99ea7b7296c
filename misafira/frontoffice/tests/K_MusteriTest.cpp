// The guest card in the running program: the save rules and their messages, the identity
// number's check and duplicate question, the mandatory fields of the settings, the duplicate
// finder, the delete guards, the hand-over to a stay's guest lines, the menu item and the
// rights of a staff member, and the card's two pages.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "misafira/frontoffice/K_MusteriU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <functional>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// In these numbers the last digit is the sum of the first ten modulo 10. Here that is 1 + 1 + 4 =
// 6, which fits; the next constant ends in 5 and differs in nothing else, so it fails on the check
// digit alone.
const QString CGecerliTC = QStringLiteral("10000000146");
const QString CGecersizTC = QStringLiteral("10000000145");
// Start of the message about missing mandatory fields; an empty line and one caption per line
// follow it.
const QString CEksik = QStringLiteral("Misafir bilgileri eksik :");

// Fixture for the guest card. KartAc opens the card, Ata fills fields of its data set, and Kaydet
// posts and tells whether the save was accepted. Misafir puts guests into the table without the
// card, for tests that need some already stored. Alan, Ata, Kaydet and Kod all go through
// K_MusteriF, so they can be used only while the card is open.
class K_MusteriKartTesti : public TOnBuroKartTesti {
protected:
  // Besides the form, the globals by which a stay hands its request to the card are put back.
  // MisafirKartiRezSatirlari matters most: the function set in the guest-line test holds a
  // reference to a query local to that test, which is gone by now. D_Genel is checked because a
  // test may have stopped before the sign-in.
  void TearDown() override {
    delete K_MusteriF;
    MisafirKartiRezden = false;
    MisafirKartiRezSatirlari = nullptr;
    SecilenOdaKodu = 0;
    SecilenYatakNo = 0;
    if (D_Genel && D_Genel->MZorunluAlan)
      D_Genel->MZorunluAlan->SetFiltered(false);
    TOnBuroKartTesti::TearDown();
  }

  // With 0 the card opens without a guest; with a key it is then moved to that guest. The result
  // is null when the card was refused, so callers that expect a form test for it.
  TK_MusteriF *KartAc(qint64 AKod = 0) {
    Genel::FormAc(K_MusteriF);
    Testing::Settle();
    if (K_MusteriF && AKod)
      K_MusteriF->MisafirKartAc(AKod);
    return K_MusteriF;
  }
  TField *Alan(const QString &AName) const { return K_MusteriF->Musteri_Ds->FieldByName(AName); }
  // The data set must be in insert or edit state. A null value clears the field instead of writing
  // an empty one. The map is walked in the order of its keys, so fields are set alphabetically,
  // not in the order a test lists them.
  void Ata(const QVariantMap &ADegerler) const {
    for (auto I = ADegerler.cbegin(); I != ADegerler.cend(); ++I)
      if (I.value().isNull())
        Alan(I.key())->Clear();
      else
        Alan(I.key())->SetValue(I.value());
  }
  // False means a refusal by EAbort; other errors pass through and fail the test. After a refusal
  // the record is still open, and the caller has to cancel it or post it again.
  bool Kaydet() const {
    try {
      K_MusteriF->Musteri_Ds->Post();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }
  qint64 Kod() const { return Alan(QStringLiteral("BLKODU"))->AsLargeInt(); }

  // A stored guest.
  qint64 Misafir(const QString &AAdi, const QString &ASoyadi, const QVariantMap &ADiger = {}) {
    // Drawn from the generator that the card's own saves use, so guests stored here and guests
    // saved on the card can't get the same key.
    const qint64 K = Oku(QStringLiteral("SELECT GEN_ID(MUSTERI_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    QStringList Kolonlar{QStringLiteral("BLKODU"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                         QStringLiteral("UYRUGU")};
    QVariantList Degerler{K, AAdi, ASoyadi, CTc()};
    // An extra value for a column already listed replaces its default, as naming a column twice
    // would make the INSERT fail. With UYRUGU = GBR the column is found at position 3 and "TC" is
    // overwritten; PAS_NO isn't found and is added at the end.
    for (auto I = ADiger.cbegin(); I != ADiger.cend(); ++I) {
      const qsizetype Yer = Kolonlar.indexOf(I.key());
      if (Yer >= 0) {
        Degerler[Yer] = I.value();
      } else {
        Kolonlar << I.key();
        Degerler << I.value();
      }
    }
    // One placeholder for each column, counted after the loop so that the added ones are included.
    QStringList Yerler(Kolonlar.size(), QStringLiteral("?"));
    Calistir(QStringLiteral("INSERT INTO MUSTERI (%1) VALUES (%2)").arg(Kolonlar.join(','), Yerler.join(',')),
             Degerler);
    return K;
  }
  static QString CTc() { return QStringLiteral("TC"); }
  int MusteriSayisi() { return Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toInt(); }

  // The settings' mandatory columns and e-invoice switch, loaded as the sign-in loads them.
  void ZorunluAlanlar(const QString &ASecim, int AEFatura) {
    // ASecim is a list with a comma before and after each name, such as ",ADRES,N_DOGTAR,"; a lone
    // "," selects nothing.
    Calistir(QStringLiteral("UPDATE AYAR SET MISAFIR_ZORUNLUALAN=?, EFATURA_KULLAN=? WHERE BLKODU=1"),
             {ASecim, AEFatura});
    // The open data set still holds the old row, so it is reopened first; ZorunluAlanAyarla comes
    // last so that it works from the new values.
    D_Genel->Ayar_Ds->Close();
    D_Genel->Ayar_Ds->Open();
    D_Genel->ZorunluAlanAyarla();
  }
};

// Each case leaves out something the save needs and checks the message, the control it points to
// and the page in front. "Nothing at all" fixes the order of the checks: with everything missing,
// the first name is the one reported.
TEST_F(K_MusteriKartTesti, ASaveIsRefusedWithItsMessageOnTheControlThatNeedsIt) {
  ASSERT_TRUE(GirisYap());
  TK_MusteriF *F = KartAc();
  ASSERT_NE(F, nullptr);
  const struct {
    const char *Ad;
    QVariantMap Degerler;
    QString Mesaj;
    // A function, so that the differently typed edits can all be returned as a plain QWidget for
    // the comparison.
    std::function<QWidget *()> Kontrol;
  } Durumlar[] = {
      {"no first name", {{"SOYADI", QStringLiteral("Kaya")}, {"UYRUGU", CTc()}},
       QStringLiteral("Müşteri Adını Giriniz !"), [F] { return F->HADI; }},
      {"nothing at all", {}, QStringLiteral("Müşteri Adını Giriniz !"), [F] { return F->HADI; }},
      {"no surname", {{"ADI", QStringLiteral("Ayşe")}, {"UYRUGU", CTc()}},
       QStringLiteral("Müşteri Soyadını Giriniz !"), [F] { return F->HSOYADI; }},
      {"no nationality", {{"ADI", QStringLiteral("Ayşe")}, {"SOYADI", QStringLiteral("Kaya")}},
       QStringLiteral("Müşteri Uyruğunu Giriniz !"), [F] { return F->HUYRUGU; }},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    BalonTemizle();
    // The detailed page in front: a missing name brings the quick page back.
    F->PageControl1->SetActivePage(F->TabDetay);
    F->Musteri_Ds->Insert();
    Ata(D.Degerler);
    EXPECT_FALSE(Kaydet());
    EXPECT_EQ(Mesajlar, QStringList{D.Mesaj});
    EXPECT_EQ(BalonKontrol(), D.Kontrol());
    // The refused record stays open for correction, which is also why the case has to end with a
    // Cancel before the next Insert.
    EXPECT_EQ(F->Musteri_Ds->State(), dsInsert);
    // The refused field's edit is on the quick page, which comes to the front.
    EXPECT_EQ(F->PageControl1->ActivePage(), F->TabHizli);
    F->Musteri_Ds->Cancel();
  }
  // Counted once at the end: none of the refused cases may have left a row behind.
  EXPECT_EQ(MusteriSayisi(), 0);
}

// Runs three saves in a row on the open card, then edits the last guest. The invalid number is the
// odd one out: it gives a message, yet the guest is stored like the others.
TEST_F(K_MusteriKartTesti, ANewGuestIsSavedWithHisKeyAuditAndMarksAndAnInvalidNumberOnlyWarns) {
  ASSERT_TRUE(GirisYap());
  TK_MusteriF *F = KartAc();
  F->Show();
  Testing::Settle();
  const struct {
    const char *Ad;
    QString TCNo;
    QStringList Mesajlar;
  } Durumlar[] = {
      {"a valid number", CGecerliTC, {}},
      {"no number", QString(), {}},
      {"an invalid number",
       CGecersizTC,
       {QStringLiteral("Girilen TC No geçerli değildir.\r\n(Bu kontrol internet üzerinde yapılmamıştır.)")}},
  };
  int Sayi = 0;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    BalonTemizle();
    // A step of 0 reads the generator without moving it. The key expected after the save is
    // therefore exactly one higher, which also shows that a save draws only one key.
    const qint64 Onceki = Oku(QStringLiteral("SELECT GEN_ID(MUSTERI_GEN, 0) FROM RDB$DATABASE")).toLongLong();
    F->Musteri_Ds->Insert();
    // Set on the insert, before any value is given.
    EXPECT_EQ(Alan(QStringLiteral("KARALISTE"))->AsInteger(), 0);
    // Sayi goes into the name, giving Ayşe0, Ayşe1 and Ayşe2, so no two of these guests share one.
    // An empty number is passed as a null value, which makes Ata clear the field.
    Ata({{"ADI", QStringLiteral("Ayşe%1").arg(Sayi)}, {"SOYADI", QStringLiteral("Kaya")}, {"UYRUGU", CTc()},
         {"N_TCKIMLIKNO", D.TCNo.isEmpty() ? QVariant() : QVariant(D.TCNo)}});
    ASSERT_TRUE(Kaydet()) << Mesajlar.join(QLatin1Char('|')).toStdString();
    // Raised here so that it equals the number of stored guests; the name check further down
    // therefore uses Sayi - 1.
    ++Sayi;
    EXPECT_EQ(Mesajlar, D.Mesajlar);
    EXPECT_EQ(Kod(), Onceki + 1);
    EXPECT_EQ(MusteriSayisi(), Sayi);
    EXPECT_EQ(Oku(QStringLiteral("SELECT KAYDEDEN FROM MUSTERI WHERE BLKODU=?"), {Kod()}).toString(),
              gDkZenvaraGenel->LoginUserName);
    EXPECT_EQ(Oku(QStringLiteral("SELECT KAYIT_TARIHI FROM MUSTERI WHERE BLKODU=?"), {Kod()}).toDate(),
              DateTimeToQDate(gDkZenvaraGenel->ServerDate));
    // Compared as text, because toInt would turn a null into 0 and hide a mark that was never
    // written.
    for (const char *C : {"KARALISTE", "PASIF"})
      EXPECT_EQ(Oku(QStringLiteral("SELECT %1 FROM MUSTERI WHERE BLKODU=?").arg(QLatin1String(C)), {Kod()}).toString(),
                QStringLiteral("0"))
          << C;
    // The header shows the key and the name.
    EXPECT_EQ(F->DBTextADSOYAD_STR->Caption(), QStringLiteral("Ayşe%1 Kaya").arg(Sayi - 1));
    EXPECT_EQ(F->DBTextBLKODU->Caption(), QString::number(Kod()));
  }
  // An edit records who changed the guest.
  F->Musteri_Ds->Edit();
  Ata({{"MESLEGI", QStringLiteral("Mimar")}});
  ASSERT_TRUE(Kaydet());
  EXPECT_EQ(Oku(QStringLiteral("SELECT DEGISTIREN FROM MUSTERI WHERE BLKODU=?"), {Kod()}).toString(),
            gDkZenvaraGenel->LoginUserName);
  EXPECT_EQ(Oku(QStringLiteral("SELECT MESLEGI FROM MUSTERI WHERE BLKODU=?"), {Kod()}).toString(),
            QStringLiteral("Mimar"));
}

// The steps share one edit of one guest, and each builds on the answer before it, so their order
// can't be changed. TCNoCikis is called directly, as on leaving the quick page's edit, and returns
// false when the user doesn't want to go on with the number.
TEST_F(K_MusteriKartTesti, AnotherGuestsNumberIsAskedAboutOnceOnLeavingTheQuickEdit) {
  ASSERT_TRUE(GirisYap());
  Misafir(QStringLiteral("Ali"), QStringLiteral("Demir"), {{"N_TCKIMLIKNO", CGecerliTC}});
  // This guest's number is in the table as well. The first step shows that the search leaves out
  // the card's own record.
  const qint64 Kendi = Misafir(QStringLiteral("Veli"), QStringLiteral("Can"), {{"N_TCKIMLIKNO", "12345678950"}});
  TK_MusteriF *F = KartAc(Kendi);
  const QString Soru = QStringLiteral("Bu T.C. Kimlik No sistemde kayıtlıdır.\r\nDevam etmek istiyor musunuz?");
  const struct {
    const char *Ad;
    QString Numara; // empty: left unchanged
    int Cevap;
    // The questions expected in this step alone; the list is emptied before each one.
    QStringList Sorular;
    bool Gecer;
  } Adimlar[] = {
      {"the card's own number is no duplicate", QStringLiteral("12345678950"), mrYes, {}, true},
      {"another guest's number, No", CGecerliTC, mrNo, {Soru}, false},
      {"left again unchanged", QString(), mrNo, {}, true},
      {"changed again, Yes", CGecerliTC, mrYes, {Soru}, true},
  };
  F->Musteri_Ds->Edit();
  for (const auto &A : Adimlar) {
    SCOPED_TRACE(A.Ad);
    Sorular.clear();
    Cevap = A.Cevap;
    if (!A.Numara.isEmpty()) {
      // The other value in between makes the second assignment a real change even when the number
      // is the one already there. The last step needs this: it sets the number from the second
      // step again and expects to be asked again.
      Alan(QStringLiteral("N_TCKIMLIKNO"))->SetAsString(QStringLiteral("1"));
      Alan(QStringLiteral("N_TCKIMLIKNO"))->SetAsString(A.Numara);
    }
    // In the third step nothing is assigned, so the number refused just before is let through
    // without a question: one question for each change, not for each exit.
    EXPECT_EQ(F->TCNoCikis(), A.Gecer);
    EXPECT_EQ(Sorular, A.Sorular);
  }
  // The detailed page's edit never asks.
  Alan(QStringLiteral("N_TCKIMLIKNO"))->SetAsString(QStringLiteral("1"));
  Alan(QStringLiteral("N_TCKIMLIKNO"))->SetAsString(CGecerliTC);
  Sorular.clear();
  // The number was changed just before to one that another guest has, so the quick edit would ask
  // here; the silence belongs to this edit.
  F->DN_TCKIMLIKNO->DoExit();
  EXPECT_TRUE(Sorular.isEmpty());
  F->Musteri_Ds->Cancel();
}

// Each case stores its own settings, tries a new guest and, if he was refused, saves the same
// record again with nothing mandatory.
TEST_F(K_MusteriKartTesti, MandatoryFieldsOfTheSettingsStopTheSaveWithTheirCaptions) {
  ASSERT_TRUE(GirisYap());
  // The message comes as a box (it has no control): recorded and closed.
  BilgiMesajlariniAl();
  TK_MusteriF *F = KartAc();
  // The cases show two special rules. The identity number is asked of a foreigner only while
  // e-invoices are on, but of a Turkish guest even when they are off. A value can also be there
  // and still count as missing: three blanks in the address, or 0 as the marital state.
  const struct {
    const char *Ad;
    QString Secim;
    int EFatura;
    QVariantMap Degerler;
    QStringList Eksik; // empty: saved
  } Durumlar[] = {
      {"a foreigner without number, e-invoices off", QStringLiteral(",N_TCKIMLIKNO,"), 0,
       {{"UYRUGU", QStringLiteral("DEU")}}, {}},
      {"a foreigner without number, e-invoices on", QStringLiteral(",N_TCKIMLIKNO,"), 1,
       {{"UYRUGU", QStringLiteral("DEU")}}, {QStringLiteral("Tc Kimlik No")}},
      {"a Turkish guest without number", QStringLiteral(",N_TCKIMLIKNO,"), 0, {{"UYRUGU", CTc()}},
       {QStringLiteral("Tc Kimlik No")}},
      {"blanks count as empty, dates and marital state", QStringLiteral(",ADRES,N_DOGTAR,N_MEDENIHAL,"), 0,
       {{"UYRUGU", CTc()}, {"ADRES", QStringLiteral("   ")}, {"N_MEDENIHAL", 0}},
       {QStringLiteral("Adresi"), QStringLiteral("Doğum Tarihi"), QStringLiteral("Medeni Hal")}},
      {"all given", QStringLiteral(",ADRES,N_DOGTAR,N_MEDENIHAL,"), 0,
       {{"UYRUGU", CTc()}, {"ADRES", QStringLiteral("Sahil Yolu")}, {"N_DOGTAR", QDate(1990, 4, 1)},
        {"N_MEDENIHAL", 2}},
       {}},
  };
  int N = 0;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // The settings are changed before the insert, so the record is checked against this case's
    // list.
    ZorunluAlanlar(D.Secim, D.EFatura);
    Mesajlar.clear();
    F->Musteri_Ds->Insert();
    // N runs on through the cases, Hans1 to Hans5, so no two guests have the same name.
    Ata({{"ADI", QStringLiteral("Hans%1").arg(++N)}, {"SOYADI", QStringLiteral("Müller")}});
    Ata(D.Degerler);
    const int Onceki = MusteriSayisi();
    if (D.Eksik.isEmpty()) {
      EXPECT_TRUE(Kaydet()) << Mesajlar.join(QLatin1Char('|')).toStdString();
      EXPECT_EQ(MusteriSayisi(), Onceki + 1);
      continue;
    }
    EXPECT_FALSE(Kaydet());
    // All missing fields come in one message, one caption to a line. The fourth case gives the
    // heading, an empty line, then Adresi, Doğum Tarihi and Medeni Hal.
    EXPECT_EQ(Mesajlar, QStringList{CEksik + QStringLiteral("\r\n\r\n") + D.Eksik.join(QStringLiteral("\r\n"))});
    EXPECT_EQ(MusteriSayisi(), Onceki);
    // The key drawn stays with the record, and the next save uses it.
    const qint64 Anahtar = Kod();
    EXPECT_GT(Anahtar, 0);
    // The list is emptied while the refused record is still open, so the same input now passes and
    // the two keys can be compared.
    ZorunluAlanlar(QStringLiteral(","), 0);
    ASSERT_TRUE(Kaydet());
    EXPECT_EQ(Kod(), Anahtar);
    // Exactly one row under the first key: the second attempt neither drew a new key nor stored
    // the guest twice.
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE BLKODU=?"), {Anahtar}).toInt(), 1);
  }
}

// The same new guest is entered twice, refused with No and then saved with Yes. Running No first
// matters, since the Yes leaves a second such guest in the table.
TEST_F(K_MusteriKartTesti, ANewGuestLikeAStoredOneIsAskedAboutAndNoStopsTheSave) {
  ASSERT_TRUE(GirisYap());
  const qint64 Eski = Misafir(QStringLiteral("Ayşe"), QStringLiteral("Kaya"),
                              {{"N_TCKIMLIKNO", CGecerliTC}, {"N_BABAADI", QStringLiteral("Ali")}});
  TK_MusteriF *F = KartAc();
  const struct {
    const char *Ad;
    int Cevap;
    bool Kaydedildi;
  } Durumlar[] = {{"No", mrNo, false}, {"Yes", mrYes, true}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Sorular.clear();
    Mesajlar.clear();
    Cevap = D.Cevap;
    F->Musteri_Ds->Insert();
    // The names differ from the stored ones only in upper and lower case, and still count as the
    // same.
    Ata({{"ADI", QStringLiteral("ayşe")}, {"SOYADI", QStringLiteral("KAYA")}, {"UYRUGU", CTc()},
         {"N_TCKIMLIKNO", CGecerliTC}});
    EXPECT_EQ(Kaydet(), D.Kaydedildi);
    ASSERT_EQ(Sorular.size(), 1);
    // The question names the stored guest by key and shows details such as the father's name, so
    // the user can tell whether it is the same person.
    EXPECT_TRUE(Sorular[0].contains(QString::number(Eski))) << Sorular[0].toStdString();
    EXPECT_TRUE(Sorular[0].contains(QStringLiteral("Baba Adı"))) << Sorular[0].toStdString();
    EXPECT_TRUE(Sorular[0].endsWith(QStringLiteral("Devam etmek istiyor musunuz?")));
    // Refused silently.
    EXPECT_TRUE(Mesajlar.isEmpty());
    // Only the stored guest after No, and both after Yes.
    EXPECT_EQ(MusteriSayisi(), D.Kaydedildi ? 2 : 1);
    if (!D.Kaydedildi) {
      EXPECT_EQ(F->Musteri_Ds->State(), dsInsert);
      F->Musteri_Ds->Cancel();
    }
  }
  // An edit of a stored guest asks nothing.
  Sorular.clear();
  // By now two guests with this name and number are stored, so a check on edits would have
  // something to find; that none is reported shows that it is made for new guests only.
  F->MisafirKartAc(Eski);
  F->Musteri_Ds->Edit();
  Ata({{"MESLEGI", QStringLiteral("Öğretmen")}});
  EXPECT_TRUE(Kaydet());
  EXPECT_TRUE(Sorular.isEmpty());
}

// Two guests are kept by what hangs on them, and two have a link that looks similar but doesn't
// count. They are all stored first and then deleted on one open card.
TEST_F(K_MusteriKartTesti, AGuestWithMovementsOrStaysIsNotDeleted) {
  ASSERT_TRUE(GirisYap());
  const qint64 Hareketli = Misafir(QStringLiteral("Ali"), QStringLiteral("Demir"));
  // The account points to the guest by BLMUSKODU and the movement points to the account by
  // BLCRKODU; only the two together keep the guest.
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, ADI, BLMUSKODU) VALUES (500, 'Ali', ?)"), {Hareketli});
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BORC) VALUES (600, 500, 100)"));
  // An account without movements does not keep a guest.
  const qint64 Hesapli = Misafir(QStringLiteral("Can"), QStringLiteral("Ak"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, ADI, BLMUSKODU) VALUES (501, 'Can', ?)"), {Hesapli});
  const qint64 Konaklayan = Misafir(QStringLiteral("Veli"), QStringLiteral("Can"));
  Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU) VALUES (700)"));
  Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU) "
                          "VALUES (800, 700, ?)"),
           {Konaklayan});
  // A line of a stay that is gone does not keep him.
  const qint64 Yetim = Misafir(QStringLiteral("Zeki"), QStringLiteral("Er"));
  // No stay 999 is stored, so this line leads nowhere, unlike the one for stay 700 above.
  Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU) "
                          "VALUES (801, 999, ?)"),
           {Yetim});
  TK_MusteriF *F = KartAc();
  const struct {
    const char *Ad;
    qint64 Kod;
    QString Mesaj; // empty: deleted after the question
  } Durumlar[] = {
      {"account movements", Hareketli, QStringLiteral("Misafire bağlı hareketler mevcut silemezsiniz!")},
      {"a stay", Konaklayan,
       QStringLiteral("Misafire bağlı rezervasyon kaydı mevcutken misafir kaydını silemezsiniz!")},
      {"an account without movements", Hesapli, QString()},
      {"a line of no stay", Yetim, QString()},
  };
  // Yes for all cases, so a guest who stays does so because of the check and not because of the
  // answer.
  Cevap = mrYes;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    BalonTemizle();
    Sorular.clear();
    F->MisafirKartAc(D.Kod);
    // Makes sure the card really moved to this guest; otherwise the delete below would hit the one
    // before.
    ASSERT_EQ(Kod(), D.Kod);
    if (D.Mesaj.isEmpty()) {
      F->Musteri_Ds->Delete();
      EXPECT_EQ(Sorular, QStringList{QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")});
      EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE BLKODU=?"), {D.Kod}).toInt(), 0);
    } else {
      EXPECT_THROW(F->Musteri_Ds->Delete(), EAbort);
      EXPECT_EQ(Mesajlar, QStringList{D.Mesaj});
      EXPECT_EQ(BalonKontrol(), F->DBNavigator1);
      // The check comes before the question, so the user isn't asked about a delete that can't be
      // done.
      EXPECT_TRUE(Sorular.isEmpty());
      EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE BLKODU=?"), {D.Kod}).toInt(), 1);
    }
  }
}

// Plays the part of the stay card: it provides a query of guest lines and the request globals,
// then follows how each saved guest is put into the lines. The steps build on the lines left by
// the ones before.
TEST_F(K_MusteriKartTesti, TheSavedGuestGoesIntoTheStaysGuestLines) {
  ASSERT_TRUE(GirisYap());
  const qint64 Diger = Misafir(QStringLiteral("Ali"), QStringLiteral("Demir"));
  TDkAdQuery Satirlar(nullptr);
  Satirlar.SetConnection(D_Genel->Ana_DB);
  Satirlar.SetTransaction(D_Genel->Ana_TR);
  // Posted lines are kept in the query until they are applied, which this test never does, so it
  // reads them from Satirlar and not from the table.
  Satirlar.SetCachedUpdates(true);
  Satirlar.SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=:P1"));
  // Opened for stay 700, which has no lines yet, so the first guest meets an empty list.
  gDkZenvaraGenel->DataSetAcInt(&Satirlar, {qlonglong(700)});
  int Anahtar = 900;
  // Gives new lines the keys 901, 902 and so on. Only a null key is filled, so a line that is
  // updated later keeps the one it has.
  Satirlar.BeforePost = [&Anahtar](TDataSet *D) {
    if (D->FieldByName(QStringLiteral("BLKODU"))->IsNull())
      D->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(++Anahtar);
  };
  // The card gets the query and the stay's key through this function. It refers to the local
  // query, so it must not be called once the test has ended.
  MisafirKartiRezSatirlari = [&Satirlar] { return TMisafirRezSatirlari{&Satirlar, 700}; };
  MisafirKartiRezden = true;
  SecilenOdaKodu = 12;
  SecilenYatakNo = 2;
  TK_MusteriF *F = KartAc();
  // Saves a new guest and returns his key. SecilenBlKodu must then hold that key, which is how the
  // caller learns who was saved. The checks are EXPECT because an ASSERT can't be used in a
  // function that returns a value.
  auto YeniMisafir = [this, F](const QString &AAdi) {
    F->Musteri_Ds->Insert();
    Ata({{"ADI", AAdi}, {"SOYADI", QStringLiteral("Kaya")}, {"UYRUGU", CTc()}});
    EXPECT_TRUE(Kaydet()) << Mesajlar.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(qint64(SecilenBlKodu), Kod());
    return Kod();
  };
  // 1. The first guest of a stay without lines owns the room.
  const qint64 Birinci = YeniMisafir(QStringLiteral("Ayşe"));
  // The cursor stands on the line just written, so the fields below are read without a search.
  ASSERT_EQ(Satirlar.RecordCount(), 1);
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("BLMUSTERIKODU"))->AsLargeInt(), Birinci);
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("BLREZERVASYONKODU"))->AsLargeInt(), 700);
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("ODASAHIBI"))->AsInteger(), 1);
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt(), 12);
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("YATAKTIP"))->AsInteger(), 2);
  // 2. The current line has a guest: the next one gets a line of his own, not the owner.
  SecilenOdaKodu = 0;
  // The chosen room was set to 0 just before, and the line's room is expected to be null, not 0.
  const qint64 Ikinci = YeniMisafir(QStringLiteral("Fatma"));
  ASSERT_EQ(Satirlar.RecordCount(), 2);
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("BLMUSTERIKODU"))->AsLargeInt(), Ikinci);
  EXPECT_TRUE(Satirlar.FieldByName(QStringLiteral("ODASAHIBI"))->IsNull());
  EXPECT_TRUE(Satirlar.FieldByName(QStringLiteral("BLODAKODU"))->IsNull());
  // 3. A guest who already has a line of the stay keeps it: saved again, his line is updated.
  SecilenOdaKodu = 15;
  // The cursor is still on Fatma's line. The save has to find Ayşe's line by her key, or it would
  // overwrite the wrong guest or add a third line.
  F->MisafirKartAc(Birinci);
  F->Musteri_Ds->Edit();
  Ata({{"MESLEGI", QStringLiteral("Mimar")}});
  ASSERT_TRUE(Kaydet());
  EXPECT_EQ(Satirlar.RecordCount(), 2);
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("BLMUSTERIKODU"))->AsLargeInt(), Birinci);
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt(), 15);
  // The update changes the room from 12 to 15 but doesn't take the ownership away.
  EXPECT_EQ(Satirlar.FieldByName(QStringLiteral("ODASAHIBI"))->AsInteger(), 1);
  // 4. Without the stay card's request nothing is handed over.
  MisafirKartiRezden = false;
  // Cleared so that the check after the save can tell an untouched value from the key left by the
  // previous save.
  SecilenBlKodu = 0;
  F->Musteri_Ds->Insert();
  Ata({{"ADI", QStringLiteral("Deniz")}, {"SOYADI", QStringLiteral("Ak")}, {"UYRUGU", CTc()}});
  ASSERT_TRUE(Kaydet());
  EXPECT_EQ(Satirlar.RecordCount(), 2);
  EXPECT_EQ(SecilenBlKodu, 0);
  EXPECT_NE(Diger, 0);
}

// Opens the card by its menu item under the administrator's sign-in and checks what it shows
// before any guest is chosen.
TEST_F(K_MusteriKartTesti, TheMenuOpensTheCardForTheAdministratorOnly) {
  ASSERT_TRUE(GirisYap());
  // An item can be visible itself and still be out of reach under a hidden parent, so both are
  // checked.
  ASSERT_TRUE(AnaF->YMisafirKayit1->Visible() && TDkGenelCmp::MenuItemParentKontrol(AnaF->YMisafirKayit1));
  EXPECT_EQ(AnaF->YMisafirKayit1->Caption(), QStringLiteral("Misafir Kayıt"));
  EXPECT_EQ(AnaF->YMisafir1->Caption(), QStringLiteral("Misafir"));
  EXPECT_EQ(AnaF->YMisafir1->Parent(), AnaF->YRezervasyon1);
  AnaF->YMisafirKayit1->Click();
  Testing::Settle();
  ASSERT_NE(K_MusteriF, nullptr);
  EXPECT_TRUE(K_MusteriF->isVisible());
  EXPECT_EQ(K_MusteriF->Caption(), QStringLiteral("Misafir Kayıt"));
  EXPECT_TRUE(K_MusteriF->Musteri_Ds->Active());
  EXPECT_TRUE(K_MusteriF->Musteri_Ds->IsEmpty());
  EXPECT_EQ(K_MusteriF->PageControl1->ActivePage(), K_MusteriF->TabHizli);
  // The nationality list is the code list, its name shown beside the choice.
  EXPECT_GT(K_MusteriF->HUYRUGU->Values().Count(), 200);
  K_MusteriF->Musteri_Ds->Insert();
  Ata({{"UYRUGU", CTc()}});
  // The name is there as soon as the code is set, before any save, so the insert can be cancelled
  // afterwards.
  EXPECT_EQ(Alan(QStringLiteral("UYRUK_STR"))->AsString(), QStringLiteral("TÜRKİYE"));
  K_MusteriF->Musteri_Ds->Cancel();
}

// Two staff members are compared: the right to the reservations alone gives no access to guests,
// and the right to see guests allows no change to them.
TEST_F(K_MusteriKartTesti, StaffSeeTheItemAndChangeGuestsAsTheirRightsAllow) {
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("ahmet1"), {QStringLiteral("REZERVASYON")});
  Personel(6, QStringLiteral("MEHMET"), QStringLiteral("mehmet1"), {QStringLiteral("MUSTERIGORME")});
  const qint64 Kod1 = Misafir(QStringLiteral("Ali"), QStringLiteral("Demir"));
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("ahmet1")));
  EXPECT_FALSE(AnaF->YMisafirKayit1->Visible() && TDkGenelCmp::MenuItemParentKontrol(AnaF->YMisafirKayit1));
  // The card itself is refused.
  Genel::FormAc(K_MusteriF);
  // A refused card leaves the pointer null, which is what callers have to test before using the
  // form.
  EXPECT_EQ(K_MusteriF, nullptr);
  // Seeing without changing.
  gDkZenvaraGenel->PersonelBlKodu = QStringLiteral("6");
  // Only the staff key was switched, without a new sign-in, so the menu has to be worked out again
  // for the rights of number 6.
  AnaF->MenuYetkiAyarla();
  ASSERT_TRUE(AnaF->YMisafirKayit1->Visible() && TDkGenelCmp::MenuItemParentKontrol(AnaF->YMisafirKayit1));
  TK_MusteriF *F = KartAc(Kod1);
  ASSERT_NE(F, nullptr);
  const struct {
    const char *Ad;
    std::function<void()> Islem;
    QString Neden;
  } Durumlar[] = {
      {"insert", [F] { F->Musteri_Ds->Insert(); }, QStringLiteral("Kayıt eklemek için yetkiniz yok.")},
      {"edit", [F] { F->Musteri_Ds->Edit(); }, QStringLiteral("Kayıt düzenlemek için yetkiniz yok.")},
      {"delete", [F] { F->Musteri_Ds->Delete(); }, QStringLiteral("Kayıt silmek için yetkiniz yok.")},
  };
  // For each action the refusal must come before the data set changes state, so it is still in
  // browse afterwards and the next case can start without a Cancel.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    BalonTemizle();
    EXPECT_THROW(D.Islem(), EAbort);
    EXPECT_EQ(F->Musteri_Ds->State(), dsBrowse);
    EXPECT_TRUE(Balon().endsWith(D.Neden)) << Balon().toStdString();
    EXPECT_EQ(BalonKontrol(), F->DBNavigator1);
  }
  // The delete was among the refused actions, so the one stored guest must still be there.
  EXPECT_EQ(MusteriSayisi(), 1);
}

// Compares a foreign guest with a passport and a black-list entry to a local one with neither,
// then changes the local one's fields to see the panels follow.
TEST_F(K_MusteriKartTesti, ThePagesFollowTheDocumentKindAndTheBlackListAndAreLaidOutForWork) {
  ASSERT_TRUE(GirisYap());
  const qint64 K = Misafir(QStringLiteral("John"), QStringLiteral("Smith"),
                           {{"UYRUGU", QStringLiteral("GBR")},
                            {"HUVIYETTURU", QStringLiteral("Pasaport")},
                            {"PAS_NO", QStringLiteral("P1234567")},
                            {"PAS_TURU", QStringLiteral("P")},
                            {"CINSIYET", 0},
                            {"N_MEDENIHAL", 1},
                            {"N_IL", QStringLiteral("MUĞLA")},
                            {"ADRES", QStringLiteral("10 Downing St")},
                            {"KARALISTE", 1},
                            {"KARALISTEACIKLAMA", QStringLiteral("Ödenmemiş hesap")}});
  // The counterpart: another kind of document and no black-list mark, so both panels have to
  // disappear when the card moves here.
  const qint64 Yerli = Misafir(QStringLiteral("Ayşe"), QStringLiteral("Kaya"), {{"HUVIYETTURU", "Nüfus Cüzdanı"}});
  TK_MusteriF *F = KartAc(K);
  AnaF->resize(1100, 820);
  F->MDIWindow()->resize(F->width() + 16, F->height() + 40);
  F->MDIWindow()->move(0, 0);
  QApplication::setActiveWindow(AnaF);
  Testing::Settle();
  EXPECT_TRUE(F->GroupPasaport->Visible());
  EXPECT_TRUE(F->PanelKaraListe->Visible());
  // The expected name is read from the code list instead of being written out here; the next check
  // makes sure that two empty texts don't pass as equal.
  EXPECT_EQ(F->HUYRUK_STR->Caption(), Oku(QStringLiteral("SELECT TANIM FROM OTEL_GENEL WHERE KOD='GBR'")).toString());
  EXPECT_FALSE(F->HUYRUK_STR->Caption().isEmpty());
  EXPECT_FALSE(F->btnKimlikTarama1->isVisibleTo(F));
  // The stored numbers are shown as words: 0 as the sex is "Bay", 1 as the marital state is
  // "Evli".
  EXPECT_EQ(F->HCINSIYET->currentText(), QStringLiteral("Bay"));
  EXPECT_EQ(F->HN_MEDENIHAL->currentText(), QStringLiteral("Evli"));
  // The districts follow the province when the district choice is entered.
  Genel::IlceComboDoldur(F->HN_IL, F->HN_ILCE);
  // Filled for the guest's province, MUĞLA. The list is loaded by this call, as it would be when
  // the user enters the district box.
  EXPECT_GT(F->HN_ILCE->Items().Count(), 5);
  // One entry for each of Turkey's 81 provinces.
  EXPECT_EQ(F->HN_IL->Items().Count(), 81);
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Musteri_hizli.png")).isEmpty());
  F->PageControl1->SetActivePage(F->TabDetay);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Musteri_detay.png")).isEmpty());
  // Another guest: no passport, no black list; a tick shows the reason at once.
  F->MisafirKartAc(Yerli);
  EXPECT_FALSE(F->GroupPasaport->Visible());
  EXPECT_FALSE(F->PanelKaraListe->Visible());
  F->Musteri_Ds->Edit();
  // Only the fields are set and nothing is posted, so the panels must react to the change itself
  // and not to a save or a reload.
  Ata({{"KARALISTE", 1}, {"HUVIYETTURU", QStringLiteral("Pasaport")}});
  EXPECT_TRUE(F->PanelKaraListe->Visible());
  EXPECT_TRUE(F->GroupPasaport->Visible());
  F->Musteri_Ds->Cancel();
  // The Cancel brings the stored values back, and the panels have to follow those too.
  EXPECT_FALSE(F->GroupPasaport->Visible());
  EXPECT_FALSE(F->PanelKaraListe->Visible());
}

} // namespace

namespace {

// Goes through real clicks and keys instead of setting fields, so it covers what the other tests
// pass by: the start of the insert, the focus and the filtering of keys.
TEST_F(K_MusteriKartTesti, ANewGuestIsTypedKeyByKeyIntoTheEditsTheUserClicks) {
  ASSERT_TRUE(GirisYap());
  TK_MusteriF *F = KartAc();
  ASSERT_TRUE(F);
  F->Show();
  F->window()->activateWindow();
  // Focus is given only within the active window, and activation may take a moment, so the test
  // waits for it before the first click.
  ASSERT_TRUE(Testing::WaitFor([F] { return QApplication::activeWindow() == F->window(); }));
  // The starting point of the next step: no insert is running yet, so the one found after typing
  // was started by the keys.
  ASSERT_EQ(F->Musteri_Ds->State(), dsBrowse);
  // The first key in "Adı" starts the new guest and stays there with the rest.
  QTest::mouseClick(F->HADI, Qt::LeftButton);
  ASSERT_TRUE(Testing::WaitFor([F] { return F->HADI->hasFocus(); }));
  Testing::TypeText(F->HADI, QStringLiteral("Ayşe"));
  Testing::Settle();
  // Starting the insert refreshes the edits in the middle of typing. The checks below make sure
  // that the first letter isn't lost, that none lands in the identity number and that the focus
  // doesn't move.
  EXPECT_EQ(F->Musteri_Ds->State(), dsInsert);
  EXPECT_EQ(F->HADI->text(), QStringLiteral("Ayşe"));
  EXPECT_TRUE(F->HN_TCKIMLIKNO->text().isEmpty());
  EXPECT_TRUE(F->HADI->hasFocus());
  // The identity number takes digits only, eleven of them.
  QTest::mouseClick(F->HN_TCKIMLIKNO, Qt::LeftButton);
  ASSERT_TRUE(Testing::WaitFor([F] { return F->HN_TCKIMLIKNO->hasFocus(); }));
  Testing::TypeText(F->HN_TCKIMLIKNO, QStringLiteral("10000-0001a469"));
  // The hyphen and the "a" are dropped, which leaves the twelve digits 100000001469; the last one,
  // 9, is over the limit of eleven and is not taken.
  EXPECT_EQ(F->HN_TCKIMLIKNO->text(), QStringLiteral("10000000146"));
  // The nationality box shows a code with its name whole.
  const int Yer = F->HUYRUGU->findText(QStringLiteral("GBR - UNITED KINGDOM"));
  // Stops here if the entry is missing, since findText then gives -1 and that index would clear
  // the choice.
  ASSERT_GE(Yer, 0);
  F->HUYRUGU->setCurrentIndex(Yer);
  // Asks the style for the part of the box left for text, without frame and arrow. initFrom copies
  // only the general state of the widget, so whether the box can be edited is set by hand, as it
  // affects the rectangle.
  QStyleOptionComboBox Secenek;
  Secenek.initFrom(F->HUYRUGU);
  Secenek.editable = F->HUYRUGU->isEditable();
  const QRect Alan = F->HUYRUGU->style()->subControlRect(QStyle::CC_ComboBox, &Secenek, QStyle::SC_ComboBoxEditField,
                                                         F->HUYRUGU);
  // The text's width in the box's own font has to fit, or the name would be cut off.
  EXPECT_GE(Alan.width(), F->HUYRUGU->fontMetrics().horizontalAdvance(QStringLiteral("GBR - UNITED KINGDOM")));
  // The special codes of the detail page carry their button's glyph.
  for (TDkDBBtnEdit *E : F->DOZEL_KOD)
    EXPECT_EQ(E->DkWinButton()->Caption(), QStringLiteral("…"));
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Musteri_yeni_yazilan.png")).isEmpty());
  // The guest was only typed, so the insert is dropped before the card is deleted.
  F->Musteri_Ds->Cancel();
}

} // namespace
