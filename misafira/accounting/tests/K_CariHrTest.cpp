// The movement card on the record card frame, inside the running program: the menu's road
// through the account search, the rights, the order of the save checks, the document
// number in any letter case, the rows of the posting rules left alone, the kinds offered,
// the cash row that turns into a bank row and the bank of a Pos from the POS plan table.
#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/accounting/tests/HareketReddi.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "dklib/navigation/K_AKFKisayolFormU.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// Fixture for the movement card. Gir signs in and starts the recording of messages, KartAc opens
// the card on a known account, Bas runs an action and Kaydet posts a dataset. The last two swallow
// EAbort, the exception with which a check stops silently, so a test goes on afterwards and reads
// what was said in Mesajlar, what was asked in Sorular, which state the dataset is in and, through
// Oku, what really reached the database.
class K_CariHrKartTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  // The accounting registration runs before the base set-up, so whatever that set-up starts
  // already finds it in place.
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  // The card is deleted before the base tear-down takes away what it works on. A test that never
  // opened the card leaves a null pointer here, and deleting null does nothing. The rules are set
  // to null last, so they are not replaced while the base is still tearing down.
  void TearDown() override {
    delete K_CariHrF;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  // Recording starts only after a successful sign-in. A refused sign-in returns false, which the
  // tests assert on, since nothing after it would mean anything.
  bool Gir(const QString &AUser = QStringLiteral("SYSDBA"), const QString &APassword = OnBuroTest::CFabrikaSifresi) {
    if (!GirisYap(AUser, APassword))
      return false;
    BilgiMesajlariniAl();
    return true;
  }
  // The card on account 7 ("Ali Can"), without a movement.
  TK_CariHrF *KartAc() {
    // Each call inserts account 7 again, so a test calls this once.
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) VALUES (7, 'C7', 'Ali', 'Can', 'Can Ltd')"));
    Genel::FormAc(K_CariHrF);
    Testing::Settle();
    // SecilenBlKodu is where the account search leaves the key of the chosen account. Setting it
    // by hand stands in for the search window, and AdresBulExecute then takes account 7 from it.
    // The order matters: the key has to be there before the call.
    SecilenBlKodu = 7;
    K_CariHrF->AdresBulExecute(false);
    return K_CariHrF;
  }
  // An action stopped by EAbort ends here as it would after a button press. Any other exception
  // passes through and fails the test.
  static void Bas(TAction *A) {
    try {
      A->Execute();
    } catch (const EAbort &) {
    }
  }
  // False means that a check stopped the save with EAbort. A database error is a different
  // exception and is not turned into false, so it cannot be mistaken for a refusal by a check.
  static bool Kaydet(TDataSet *D) {
    try {
      D->Post();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }
  // Writes to the field directly, past the edit and its mask, so no focus change is needed before
  // a Post. An invalid QVariant, as in the "no date" case below, empties the field.
  static void Yaz(TDataSet *D, const char *A, const QVariant &V) { D->FieldByName(QString::fromLatin1(A))->SetValue(V); }
};

TEST_F(K_CariHrKartTesti, TheMenuSearchesAnAccountAndBeginsAMovementOnIt) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) VALUES (7, 'C7', 'Ali', 'Can', 'Can Ltd')"));
  // The driver has to exist before the click, because the search is modal and the click does not
  // return while it is open. It answers false for other windows and while the search is not yet
  // visible, and true once it has acted.
  Testing::TModalDriver Surucu([](QWidget *W) {
    auto *F = dynamic_cast<TA_CariAraF *>(W);
    if (!F || !F->isVisible())
      return false;
    // The key is set before the modal result, because the result ends the search and the caller
    // then reads the key.
    SecilenBlKodu = 7;
    F->SetModalResult(mrOk);
    return true;
  });
  ASSERT_TRUE(AnaF->MenuItem(QStringLiteral("YCariHareketGirisi1"))->Visible());
  AnaF->MenuItem(QStringLiteral("YCariHareketGirisi1"))->Click();
  Testing::Settle();
  TK_CariHrF *F = K_CariHrF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->LabelUNVANI->Caption(), QStringLiteral("Can Ltd"));
  // The menu's road ends in a movement already begun: the user did not press "new", yet the
  // dataset is in insert with the kind preset to 1 (Nakit) and the signed-in user as recorder.
  ASSERT_EQ(F->CariHr_Ds->State(), dsInsert);
  EXPECT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger(), 1);
  EXPECT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("KAYDEDEN"))->AsString(), QStringLiteral("SYSDBA"));
  // Nakit, Dekont, Kredi Kartı, Evrak, Pos only.
  EXPECT_EQ(F->DBComboISLEM_TURU->Values().ToStringList(),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("7"),
                         QStringLiteral("8")}));
  F->DBEditALACAK->setFocus();
  QTest::keyClicks(F->DBEditALACAK, QStringLiteral("250"));
  // The typed amount reaches the field when the edit loses the focus, so the focus moves on before
  // the Post.
  F->DBEditACIKLAMA1->setFocus();
  ASSERT_TRUE(Kaydet(F->CariHr_Ds)) << Mesajlar.join('|').toStdString();
  const qint64 K = F->CariHr_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  // The movement is tied to its account by BLCRKODU. Because its kind is Nakit, the save must also
  // have written exactly one cash row pointing back to it by BLCHKODU.
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLCRKODU FROM CARIHR WHERE BLKODU=?"), {K}).toLongLong(), 7);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=?"), {K}).toInt(), 1);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_CariHr_kart.png")).isEmpty());
}

TEST_F(K_CariHrKartTesti, TheSaveChecksComeInTheirOrder) {
  ASSERT_TRUE(Gir());
  TK_CariHrF *F = KartAc();
  // Each case fills just enough to pass the earlier checks and fail the one it is about. "no date"
  // has no amount either, so getting the date message shows that the date is checked first. "card
  // without its card" has kind 5 and a debit of 10, which passes the amount check and stops at the
  // missing KKARTI_DETAY. "pos with a debit" names the plan P1, so what remains wrong is the side:
  // a Pos takes a credit, a credit card a debit.
  const struct {
    const char *Ad;
    std::function<void(TDataSet *)> Hazirla;
    QString Mesaj;
  } Durumlar[] = {
      {"no date", [](TDataSet *D) { Yaz(D, "KAYIT_TARIHI", QVariant()); }, QStringLiteral("İşlem Tarihini girmelisiniz.")},
      {"no amount", [](TDataSet *) {}, QStringLiteral("Borç veya Alacak tutarından birini girmelisiniz.")},
      {"card without its card", [](TDataSet *D) { Yaz(D, "ISLEM_TURU", 5); Yaz(D, "BORC", 10); },
       QStringLiteral("Kredi Kartını Seçiniz!")},
      {"pos without its plan", [](TDataSet *D) { Yaz(D, "ISLEM_TURU", 8); Yaz(D, "ALACAK", 10); },
       QStringLiteral("Posu Seçiniz!")},
      {"pos with a debit",
       [](TDataSet *D) { Yaz(D, "ISLEM_TURU", 8); Yaz(D, "POS_DETAY", QStringLiteral("P1")); Yaz(D, "BORC", 10); },
       QStringLiteral("Lütfen \"Alacak\" tutarı giriniz!")},
      {"card with a credit",
       [](TDataSet *D) { Yaz(D, "ISLEM_TURU", 5); Yaz(D, "KKARTI_DETAY", QStringLiteral("K1")); Yaz(D, "ALACAK", 10); },
       QStringLiteral("Lütfen \"Borç\" tutarı giriniz!")},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Bas(F->DsInsert);
    ASSERT_EQ(F->CariHr_Ds->State(), dsInsert);
    D.Hazirla(F->CariHr_Ds);
    Mesajlar.clear();
    EXPECT_FALSE(Kaydet(F->CariHr_Ds));
    // The whole list is compared, so a second message after the first refusal would fail the case:
    // the first failed check ends the save.
    EXPECT_EQ(Mesajlar, QStringList{D.Mesaj});
    EXPECT_EQ(F->CariHr_Ds->State(), dsInsert);
    // The refused movement is still in insert with its input. It is cancelled so that the next
    // case starts from an empty one.
    F->CariHr_Ds->Cancel();
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARIHR")).toInt(), 0);
}

// An amount typed with the workstation's decimal comma on one side empties the other
// side, and the movement keeps it on that side only.
TEST_F(K_CariHrKartTesti, AnAmountTypedWithADecimalCommaEmptiesTheOtherSide) {
  ASSERT_TRUE(Gir());
  TK_CariHrF *F = KartAc();
  // The test works with real keys and focus changes, which need the card's window to be the active
  // one.
  ASSERT_TRUE(Testing::ActivateWindow(F->window()));
  // Once is the edit typed into first and Sonra the one typed into second, each with the name of
  // its field. In the first case 250 goes into ALACAK and then 0,50 into BORC, so ALACAK must end
  // at 0 and BORC at 0.50. The second case is the mirror image.
  const struct {
    const char *Ad;
    TDBEdit *Once, *Sonra;
    const char *OnceAlan, *SonraAlan;
  } Durumlar[] = {
      {"a credit, then a debit", F->DBEditALACAK, F->DBEditBORC, "ALACAK", "BORC"},
      {"a debit, then a credit", F->DBEditBORC, F->DBEditALACAK, "BORC", "ALACAK"},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    QTest::keyClick(F->DBEditKAYIT_TARIHI, Qt::Key_F2, Qt::ControlModifier); // a new movement
    ASSERT_EQ(F->CariHr_Ds->State(), dsInsert);
    D.Once->setFocus();
    QTest::keyClicks(D.Once, QStringLiteral("250"));
    D.Sonra->setFocus();
    // The edit may already show a value, so it is selected for the typing to replace it.
    D.Sonra->selectAll();
    QTest::keyClicks(D.Sonra, QStringLiteral("0,50"));
    // The focus is still in the second edit at this point, so the other side is emptied by the
    // typing itself and not by leaving the edit or saving.
    EXPECT_EQ(F->CariHr_Ds->FieldByName(QString::fromLatin1(D.OnceAlan))->AsFloat(), 0);
    F->DBEditACIKLAMA1->setFocus();
    QTest::keyClick(F->DBEditACIKLAMA1, Qt::Key_F2, Qt::AltModifier); // saved
    Testing::Settle();
    ASSERT_EQ(F->CariHr_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
    const qint64 K = F->CariHr_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
    const QString Sql = QStringLiteral("SELECT %1 FROM CARIHR WHERE BLKODU=?");
    // The stored value shows how the comma was read: as a decimal sign it gives 0.50, as a digit
    // separator it would give 50.
    EXPECT_EQ(Oku(Sql.arg(QLatin1String(D.SonraAlan)), {K}).toDouble(), 0.50);
    EXPECT_EQ(Oku(Sql.arg(QLatin1String(D.OnceAlan)), {K}).toDouble(), 0);
  }
}

TEST_F(K_CariHrKartTesti, ADocumentNumberInOtherLettersIsRefusedAndPostedRowsStay) {
  ASSERT_TRUE(Gir());
  TK_CariHrF *F = KartAc();
  // The row is written by SQL, past the card and its checks. It serves both halves of the test:
  // its number CH000123 is the one already in use, and its ENTEGRASYON value marks it as written
  // by a posting rule.
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, EVRAK_NO, ISLEM_TURU, ALACAK, KAYIT_TARIHI, "
                          "ENTEGRASYON) VALUES (900, 7, 'CH000123', 1, 50, '2026-01-05', 'CEKSEN')"));
  Bas(F->DsInsert);
  Yaz(F->CariHr_Ds, "EVRAK_NO", QStringLiteral("ch000123"));
  // With an amount given, the amount check is passed and the document number is the one thing left
  // to refuse.
  Yaz(F->CariHr_Ds, "ALACAK", 20);
  EXPECT_FALSE(Kaydet(F->CariHr_Ds));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("\"ch000123\" Evrak No Daha önce Başka Bir Harekete Tanımlanmış !")});
  F->CariHr_Ds->Cancel();
  // The refused save must not leave a cash row behind, although the movement was a Nakit one with
  // an amount.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 0);
  // The cheque rules' row: neither edit nor delete.
  F->HareketAc(900);
  const QString Mesaj = MuhasebeTest::CEntegrasyonMesaji;
  // With Yes as the ready answer, a delete question would be followed by a real delete. The row
  // still being there, together with the empty Sorular below, shows that the refusal comes before
  // the question.
  Cevap = mrYes;
  for (TAction *A : {F->DsDelete}) {
    Mesajlar.clear();
    Bas(A);
    EXPECT_EQ(Mesajlar, QStringList{Mesaj});
  }
  Mesajlar.clear();
  // Called directly and not through Bas, because here the EAbort itself is what is tested: the
  // dataset must not enter edit.
  EXPECT_THROW(F->CariHr_Ds->Edit(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{Mesaj});
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLKODU=900")).toInt(), 1);
}

// A row a posting rule wrote is refused for what it is before the user's rights are asked:
// a clerk without the rights to change movements reads the integration message, not the
// rights message, when he types into it or deletes it; a plain row gets the rights message.
TEST_F(K_CariHrKartTesti, APostingRulesRowIsRefusedBeforeTheRightsAreAsked) {
  // CARIHRGORME is the one right given, so a change to a plain movement has to fail on the rights.
  Personel(31, QStringLiteral("AHMET31"), QStringLiteral("ahmet1"), {QStringLiteral("CARIHRGORME")});
  ASSERT_TRUE(Gir(QStringLiteral("AHMET31"), QStringLiteral("ahmet1")));
  TK_CariHrF *F = KartAc();
  ASSERT_NE(F, nullptr);
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, EVRAK_NO, ISLEM_TURU, ALACAK, KAYIT_TARIHI, "
                          "ENTEGRASYON) VALUES (900, 7, 'CH000900', 1, 50, '2026-01-05', 'CEKSEN')"));
  // Without ENTEGRASYON this row is a plain movement, the counterpart to row 900 under the same
  // user.
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, EVRAK_NO, ISLEM_TURU, ALACAK, KAYIT_TARIHI) "
                          "VALUES (901, 7, 'CH000901', 1, 60, '2026-01-06')"));
  const struct {
    qint64 Kod;
    bool Entegre;
  } Satirlar[] = {{900, true}, {901, false}};
  Cevap = mrYes;
  for (const auto &S : Satirlar) {
    SCOPED_TRACE(S.Kod);
    F->HareketAc(S.Kod);
    Testing::Settle();
    // Makes sure the card stands on the intended row, or the refusals below would be judged
    // against the wrong one.
    ASSERT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), S.Kod);
    // A fatal assertion inside the helper ends only the helper. The wrapper makes it end this test
    // as well.
    ASSERT_NO_FATAL_FAILURE(MuhasebeTest::HareketReddiniSina(F->DBEditACIKLAMA1, F->CariHr_Ds, F->DBNavigator1, S.Entegre, Mesajlar, Sorular));
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLKODU=?"), {S.Kod}).toInt(), 1);
  }
}

TEST_F(K_CariHrKartTesti, ANakitMovementMadeADekontTradesItsCashRowForABankRow) {
  ASSERT_TRUE(Gir());
  // Bank 3 and its account 4 are the keys the movement is given further down.
  Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI) VALUES (3, 'GARANTI')"));
  Calistir(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_TURU) VALUES (4, 3, 'Ticari', 'TL')"));
  TK_CariHrF *F = KartAc();
  Bas(F->DsInsert);
  Yaz(F->CariHr_Ds, "ALACAK", 300);
  ASSERT_TRUE(Kaydet(F->CariHr_Ds)) << Mesajlar.join('|').toStdString();
  const qint64 K = F->CariHr_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=?"), {K}).toInt(), 1);
  F->CariHr_Ds->Edit();
  // The user picks Dekont (the item after Nakit): the bank group shows.
  F->DBComboISLEM_TURU->setFocus();
  // Nakit is the first item of the list, so one step down lands on Dekont, kind 2.
  QTest::keyClick(F->DBComboISLEM_TURU, Qt::Key_Down);
  F->DBEditACIKLAMA1->setFocus();
  Testing::Settle();
  EXPECT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger(), 2);
  // isVisibleTo asks whether the group would show within the card, whatever the state of the
  // windows around it.
  EXPECT_TRUE(F->GroupBanka->isVisibleTo(F));
  EXPECT_FALSE(F->GroupPos->isVisibleTo(F));
  // The three bank fields are written directly, in place of a choice in the bank window.
  Yaz(F->CariHr_Ds, "BLBNKODU", 3);
  Yaz(F->CariHr_Ds, "BLBNHSKODU", 4);
  Yaz(F->CariHr_Ds, "BANKA_ADI", QStringLiteral("GARANTI"));
  Yaz(F->CariHr_Ds, "ALACAK", 300);
  ASSERT_TRUE(Kaydet(F->CariHr_Ds)) << Mesajlar.join('|').toStdString();
  // Both counts matter: changing the kind must remove the old cash row as well as write the bank
  // row, or the 300 would stand in cash and bank at once.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=?"), {K}).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLCHRKODU=?"), {K}).toInt(), 1);
  // Deleting it takes the bank row and logs the account's name.
  Cevap = mrYes;
  F->CariHr_Ds->Delete();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLCHRKODU=?"), {K}).toInt(), 0);
  // The log text joins the first name, surname and title of account 7, "Ali", "Can" and "Can Ltd",
  // before the amount.
  EXPECT_TRUE(Oku(QStringLiteral("SELECT ACIKLAMA FROM DELETE_LOG WHERE TABLO='CARIHR'"))
                  .toString()
                  .contains(QStringLiteral("Ali Can Can Ltd  Alacak Tutarı : ")));
}

TEST_F(K_CariHrKartTesti, ThePosBankButtonTakesTheLineOfThePosTable) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI) VALUES (3, 'GARANTI')"));
  Calistir(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_TURU, POS_KULLAN) "
                          "VALUES (4, 3, 'Ticari', 'TL', '1')"));
  // The plan has a rate of 2.5, which the last check of this test works out on the amount.
  Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADEORANI, VADE_GUNU, "
                          "TAKSIT_SAYISI) VALUES (1, 3, 4, 'P3', 2.5, 30, 1)"));
  TK_CariHrF *F = KartAc();
  Bas(F->DsInsert);
  Yaz(F->CariHr_Ds, "ISLEM_TURU", 8);
  Yaz(F->CariHr_Ds, "ALACAK", 400);
  bool Goruldu = false;
  // What is seen in the window is kept in Goruldu and checked after it has closed. The table holds
  // the one plan P3, so First makes it the line that the button takes.
  Testing::TModalDriver Surucu([&](QWidget *W) {
    auto *P = dynamic_cast<TK_BankaPosHesaplaF *>(W);
    if (!P || !P->isVisible())
      return false;
    Goruldu = !P->Hesap_T->IsEmpty();
    P->Hesap_T->First();
    QTest::mouseClick(P->BtnTamam, Qt::LeftButton);
    return true;
  });
  // With kind 8 set, the bank button opens the Pos calculation window. The click returns after the
  // driver has closed it, so the fields can be read next.
  F->btnBanka->click();
  Testing::Settle();
  EXPECT_TRUE(Goruldu);
  EXPECT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("BLBNKODU"))->AsLargeInt(), 3);
  EXPECT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("BLBNHSKODU"))->AsLargeInt(), 4);
  EXPECT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("BANKA_ADI"))->AsString().isEmpty(), false);
  EXPECT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("POS_DETAY"))->AsString(), QStringLiteral("P3"));
  // The "Pos Tanımı" box shows the plan taken.
  EXPECT_EQ(F->DBComboPOS_DETAY->currentText(), QStringLiteral("P3"));
  Testing::SaveScreenshot(F->grab(), QStringLiteral("K_CariHr_pos_tanimi.png"));
  ASSERT_TRUE(Kaydet(F->CariHr_Ds)) << Mesajlar.join('|').toStdString();
  const qint64 K = F->CariHr_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  // The commission follows from the plan: 400 at 2.5 percent is 10.
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT PROVIZYON_TUTARI FROM CARIHR WHERE BLKODU=?"), {K}).toDouble(), 10);
}

// The special-code button offers the codes used on movements; the amounts show in the
// program's amount format; "Kısayollar" opens the shortcut editor over the card's actions.
TEST_F(K_CariHrKartTesti, TheSpecialCodeTheAmountFormatAndTheShortcutsOfTheCard) {
  ASSERT_TRUE(Gir());
  TK_CariHrF *F = KartAc();
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, EVRAK_NO, ISLEM_TURU, ALACAK, KAYIT_TARIHI, OZEL_KODU) "
                          "VALUES (900, 7, 'CH000900', 7, 1250.5, '2026-01-05', 'Depozito')"));
  F->HareketAc(900);
  // The expected text is made with the program's own format, so the test holds when that setting
  // changes.
  EXPECT_EQ(F->DBEditALACAK->text(), FormatFloat(TutarFormati, 1250.5));
  Bas(F->DsInsert);
  QStringList Liste;
  // The picker is recognised by its list and button, found by object name. Until both are there
  // the driver answers false.
  Testing::TModalDriver Surucu([&](QWidget *W) {
    auto *L = W->findChild<TListBox *>(QStringLiteral("ListOZELKOD"));
    auto *B = W->findChild<TButton *>(QStringLiteral("BtnOZELKODTAMAM"));
    if (!L || !B)
      return false;
    Liste = L->Items().ToStringList();
    L->SetItemIndex(0);
    QTest::mouseClick(B, Qt::LeftButton);
    return true;
  });
  QTest::mouseClick(F->btnOZEL_KODU, Qt::LeftButton);
  Testing::Settle();
  // One movement carries a special code, so the list must hold that one and no empty entry for
  // other rows.
  EXPECT_EQ(Liste, QStringList{QStringLiteral("Depozito")});
  EXPECT_EQ(F->CariHr_Ds->FieldByName(QStringLiteral("OZEL_KODU"))->AsString(), QStringLiteral("Depozito"));
  // The new movement is given up, so that no unsaved input is open when the shortcut editor comes
  // up.
  F->CariHr_Ds->Cancel();
  QStringList Adlar;
  Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *K) {
    // Compares pointers: the editor must work on the card's own action list.
    EXPECT_EQ(K->ActionList, F->ActionKS);
    for (K->Kisayol_T->First(); !K->Kisayol_T->Eof(); K->Kisayol_T->Next())
      Adlar << K->Kisayol_T->FieldByName(QStringLiteral("NAME"))->AsString();
    // The editor is modal, so the click that opened it returns only after this close.
    K->Close();
  });
  QTest::mouseClick(F->btnKisayollar, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Adlar.contains(QStringLiteral("CariBul")));
}

// A click on the card's surface is "Cari Bul": the search, then a new movement of the chosen account.
TEST_F(K_CariHrKartTesti, AClickOnTheCardsSurfaceSearchesAnAccount) {
  ASSERT_TRUE(Gir());
  TK_CariHrF *F = KartAc();
  // A second account is needed to tell a real change from the card simply keeping account 7.
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) VALUES (8, 'C8', 'Ece', 'Su', 'Su AŞ')"));
  Testing::TModalDriver Surucu([](QWidget *W) {
    auto *A = dynamic_cast<TA_CariAraF *>(W);
    if (!A || !A->isVisible())
      return false;
    SecilenBlKodu = 8;
    A->SetModalResult(mrOk);
    return true;
  });
  auto *Yuzey = F->findChild<QWidget *>(QStringLiteral("PanelHareket"));
  ASSERT_TRUE(Yuzey);
  QTest::mouseClick(Yuzey, Qt::LeftButton, {}, QPoint(Yuzey->width() - 10, Yuzey->height() - 10));
  Testing::Settle();
  // Checked first, because without a search having opened the two checks below would fail for a
  // misleading reason.
  ASSERT_TRUE(Surucu.Acted);
  EXPECT_EQ(F->LabelUNVANI->Caption(), QStringLiteral("Su AŞ"));
  EXPECT_EQ(F->CariHr_Ds->State(), dsInsert);
  F->CariHr_Ds->Cancel();
}

// A saved movement on the card: its amount selected with the mouse and typed over is
// replaced (stored and shown as typed, its cash row with it), a date typed as digits reads
// through the date mask, and letters pasted after an amount are told in Turkish with the
// caption of the edit, which keeps the focus with the text selected until a good amount.
TEST_F(K_CariHrKartTesti, ASavedAmountTypedOverIsReplacedAndBadTypingIsToldInTurkish) {
  ASSERT_TRUE(Gir());
  TK_CariHrF *F = KartAc();
  ASSERT_TRUE(Testing::ActivateWindow(F->window()));
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, EVRAK_NO, ISLEM_TURU, BORC, ALACAK, KAYIT_TARIHI) "
                          "VALUES (900, 7, 'CH000900', 1, 2500, 0, '2026-01-05')"));
  F->HareketAc(900);
  ASSERT_EQ(F->CariHr_Ds->State(), dsBrowse);
  TDBEdit *Borc = F->DBEditBORC;
  EXPECT_EQ(Borc->text(), QStringLiteral("2.500,00"));
  // The mouse selects the whole amount.
  const int Y = Borc->height() / 2;
  // A first click gives the edit the focus, and the wait lets that settle. Only then does the drag
  // from 3 pixels inside the left edge to 3 inside the right one make the selection.
  QTest::mouseClick(Borc, Qt::LeftButton, {}, QPoint(3, Y));
  ASSERT_TRUE(Testing::WaitFor([&] { return Borc->hasFocus(); }));
  QTest::mousePress(Borc, Qt::LeftButton, {}, QPoint(3, Y));
  QTest::mouseMove(Borc, QPoint(Borc->width() - 3, Y));
  QTest::mouseRelease(Borc, Qt::LeftButton, {}, QPoint(Borc->width() - 3, Y));
  ASSERT_EQ(Borc->selectedText(), QStringLiteral("2.500,00"));
  // At most the program's two amount decimals are taken.
  QTest::keyClicks(Borc, QStringLiteral("3000,125"));
  // The third decimal is not accepted as it is typed, so the text ends at ,12. Nothing is rounded
  // up to ,13.
  EXPECT_EQ(Borc->text(), QStringLiteral("3000,12"));
  // The date as digits, over the whole date Shift+Home selected.
  F->DBEditKAYIT_TARIHI->setFocus(Qt::TabFocusReason);
  QTest::keyClick(F->DBEditKAYIT_TARIHI, Qt::Key_End);
  QTest::keyClick(F->DBEditKAYIT_TARIHI, Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClicks(F->DBEditKAYIT_TARIHI, QStringLiteral("24012027"));
  EXPECT_EQ(F->DBEditKAYIT_TARIHI->text(), QStringLiteral("24.01.2027"));
  F->DBEditACIKLAMA1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(F->DBEditACIKLAMA1, Qt::Key_F2, Qt::AltModifier); // saved
  Testing::Settle();
  ASSERT_EQ(F->CariHr_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT BORC FROM CARIHR WHERE BLKODU=900")).toDouble(), 3000.12);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KAYIT_TARIHI FROM CARIHR WHERE BLKODU=900")).toDate(), QDate(2027, 1, 24));
  // The two sides of the cash row are added, so the check holds whichever side a debit is posted
  // to. The old 2500 must be gone from the sum.
  EXPECT_EQ(Oku(QStringLiteral("SELECT SUM(GLTUT + GDTUT) FROM KASAHR WHERE BLCHKODU=900")).toDouble(), 3000.12);
  EXPECT_EQ(Borc->text(), QStringLiteral("3.000,12"));

  // Letters after an amount (pasted from the description): the Turkish message with the
  // edit's caption, the focus back on the edit with its text selected.
  Mesajlar.clear();
  // Entering by Tab selects the whole text, so the paste below replaces the amount and is not
  // added to it.
  Borc->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(Borc->selectedText(), QStringLiteral("3.000,12"));
  QApplication::clipboard()->setText(QStringLiteral("1500Kredi kartı ödemesi"));
  QTest::keyClick(Borc, Qt::Key_V, Qt::ControlModifier);
  // Tab tries to leave the edit, and it is the leaving that brings the message.
  QTest::keyClick(Borc, Qt::Key_Tab);
  Testing::Settle();
  EXPECT_EQ(Mesajlar,
            QStringList{QStringLiteral("Borç Tutarı alanına yazılan '1500Kredi kartı ödemesi' geçerli bir sayı değil.")});
  EXPECT_TRUE(Borc->hasFocus());
  EXPECT_EQ(Borc->selectedText(), QStringLiteral("1500Kredi kartı ödemesi"));
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_CariHr_hatali_tutar.png")).isEmpty());
  // No selectAll is needed: the refused text was left selected, so the typing replaces it.
  QTest::keyClicks(Borc, QStringLiteral("1500"));
  F->DBEditACIKLAMA1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(F->DBEditACIKLAMA1, Qt::Key_F2, Qt::AltModifier);
  Testing::Settle();
  ASSERT_EQ(F->CariHr_Ds->State(), dsBrowse) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT BORC FROM CARIHR WHERE BLKODU=900")).toDouble(), 1500.0);
  // Still the one message from the bad paste: the good amount and its save add none.
  EXPECT_EQ(Mesajlar.size(), 1);
}

} // namespace
