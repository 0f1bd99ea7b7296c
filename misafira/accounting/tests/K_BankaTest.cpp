// The bank card inside the running program: the bank, its account and POS plans saved as
// one unit (or not at all), the checks of the plans, the delete guards, the pages of an
// account, the bank's edit right for its accounts, the name's letters and the jump to a new
// bank movement of the shown account.
#include "misafira/accounting/K_BankaHrkU.h"
#include "misafira/accounting/K_BankaU.h"
#include "misafira/accounting/tests/BankaKartFixture.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QTest>

namespace {

// Works the bank card as a user would and then checks the result on both sides: the state the
// datasets are in and the rows that SELECTs find in the tables. A test signs in with Gir, seeds
// rows by SQL where it needs them, opens the card through KartAc and then edits the bank, account,
// plan or card datasets. Account and plan changes are collected under the bank and reach the
// tables with its save, which is why the counts are read after Banka_Ds has been saved or
// cancelled. Messages gather in Mesajlar, so it is cleared before a step whose exact messages are
// compared.
class K_BankaKartTesti : public BankaKartTest::TBankaKartTesti {
protected:
  // Both forms are globals and go before the fixture's own teardown. Deleting a null pointer does
  // nothing, so a test that never opened the movement card needs no check here.
  void TearDown() override {
    delete K_BankaHrkF;
    delete K_BankaF;
    TBankaKartTesti::TearDown();
  }
  // The bank's key travels through gKartBlKodu, so it has to be set before the menu click that
  // opens the card. The returned global can be null, hence the ASSERT_NE after the calls.
  TK_BankaF *KartAc(qint64 ABanka = 0) {
    gKartBlKodu = ABanka;
    AnaF->MenuItem(QStringLiteral("YBankaKaydi1"))->Click();
    Testing::Settle();
    return K_BankaF;
  }
  // Ctrl+A selects the old content, so the typed text replaces it. The window is activated first
  // because a widget in an inactive window doesn't get the keyboard focus.
  static void Yaz(QWidget *AEdit, const QString &AMetin) {
    AEdit->window()->activateWindow();
    AEdit->setFocus();
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    Testing::TypeText(AEdit, AMetin);
  }
  // A plan added on the POS page.
  static void Plan(TK_BankaF *F, const QString &AAd, int ATaksit, double AOran, int AGun) {
    // The row is left in insert state on purpose: the caller decides whether it is posted, saved
    // with its checks, cancelled or left open for the bank's save. It lands under the account that
    // Hesap_Ds stands on.
    F->Pos_Ds->Append();
    F->Pos_Ds->FieldByName(QStringLiteral("TANIMI"))->SetAsString(AAd);
    F->Pos_Ds->FieldByName(QStringLiteral("TAKSIT_SAYISI"))->SetAsInteger(ATaksit);
    F->Pos_Ds->FieldByName(QStringLiteral("VADEORANI"))->SetAsFloat(AOran);
    F->Pos_Ds->FieldByName(QStringLiteral("VADE_GUNU"))->SetAsInteger(AGun);
  }
  // A table name can't be bound as a parameter, so it is put into the SQL text; pass literals
  // only.
  int Say(const char *ATablo) {
    return Oku(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(ATablo))).toInt();
  }
};

TEST_F(K_BankaKartTesti, TheBankWithItsAccountAndPlansIsSavedAsOneUnit) {
  ASSERT_TRUE(Gir());
  TK_BankaF *F = KartAc();
  ASSERT_NE(F, nullptr);
  Bas(F->DsInsert);
  ASSERT_EQ(F->Banka_Ds->State(), dsInsert);
  // The name in upper case with the ASCII folding, without "-".
  Yaz(F->DBEditBANKA_ADI, QStringLiteral("garanti ş-i"));
  EXPECT_EQ(F->DBEditBANKA_ADI->Text(), QStringLiteral("GARANTI SI"));
  F->PageControl1->SetActivePage(F->TabHesap);
  F->Hesap_Ds->Append();
  Yaz(F->DBEditTANIMI, QStringLiteral("Ticari"));
  Yaz(F->DBEditHESAP_NO, QStringLiteral("TR12"));
  F->DBCheckPOS_KULLAN->setFocus();
  QTest::keyClick(F->DBCheckPOS_KULLAN, Qt::Key_Space);
  // Leaving the check box before the Post follows what a user does, and data-aware controls hand
  // over their value when they are left.
  F->DBEditTANIMI->setFocus();
  F->Hesap_Ds->Post();
  // Only POS_KULLAN was ticked, so one page appears and the credit card page stays hidden: each
  // page follows its own flag of the account.
  EXPECT_TRUE(F->TabPos->TabVisible());
  EXPECT_FALSE(F->TabKK->TabVisible());
  Plan(F, QStringLiteral("P1"), 3, 9, 3);
  F->Pos_Ds->Post();
  Plan(F, QStringLiteral("P2"), 6, 18, 3);
  F->Pos_Ds->Post();
  // The second plan refused by the database: nothing of the bank is there, the card edits.
  Reddet(QStringLiteral("BANKA_POS_DETAY"), QStringLiteral("INSERT"), QStringLiteral("NEW.TANIMI='P2'"));
  EXPECT_ANY_THROW(F->Banka_Ds->Post());
  // The card stays in edit after the failure, so the same bank can be corrected and saved again
  // without typing it anew.
  EXPECT_EQ(F->Banka_Ds->State(), dsEdit);
  EXPECT_EQ(Say("BANKA_ADI"), 0);
  EXPECT_EQ(Say("BANKA_HESAP"), 0);
  EXPECT_EQ(Say("BANKA_POS_DETAY"), 0);
  // The plan renamed, the database takes it: all of it is there and tied together.
  ASSERT_TRUE(F->Pos_Ds->Locate(QStringLiteral("TANIMI"), Variant(QStringLiteral("P2"))));
  F->Pos_Ds->Edit();
  F->Pos_Ds->FieldByName(QStringLiteral("TANIMI"))->SetAsString(QStringLiteral("P3"));
  // The renamed plan is still being edited here, without a Post of its own; the bank's save has to
  // take it along. The two plans counted below are P1 and P3.
  ASSERT_TRUE(Kaydet(F->Banka_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Say("BANKA_ADI"), 1);
  // The keys are read back instead of being expected as fixed numbers, because the card drew them
  // itself.
  const qint64 Banka = Oku(QStringLiteral("SELECT BLKODU FROM BANKA_ADI")).toLongLong();
  EXPECT_EQ(Oku(QStringLiteral("SELECT BANKA_ADI FROM BANKA_ADI")).toString(), QStringLiteral("GARANTI SI"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT KAYDEDEN FROM BANKA_ADI")).toString(), QStringLiteral("SYSDBA"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLBNKODU FROM BANKA_HESAP")).toLongLong(), Banka);
  const qint64 Hesap = Oku(QStringLiteral("SELECT BLKODU FROM BANKA_HESAP")).toLongLong();
  // Both keys are in the condition: a plan with the right bank but the wrong account, or the other
  // way round, would bring the count below 2.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKA_POS_DETAY WHERE BLBNKODU=? AND BLBNHSKODU=?"), {Banka, Hesap})
                .toInt(),
            2);
  // The test never touches VADELI, so this checks that a new account gets "0" and not an empty
  // value.
  EXPECT_EQ(Oku(QStringLiteral("SELECT VADELI FROM BANKA_HESAP")).toString(), QStringLiteral("0"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT POS_KULLAN FROM BANKA_HESAP")).toString(), QStringLiteral("1"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT HESAP_NO FROM BANKA_HESAP")).toString(), QStringLiteral("TR12"));
  EXPECT_FALSE(F->DBEditBANKA_ADI->isEnabled()); // a stored bank's name stays
  F->PageControl1->SetActivePage(F->TabHesap);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  // Only the fact that a picture was saved is checked; its content is not compared with anything.
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Banka_kart.png")).isEmpty());
}

TEST_F(K_BankaKartTesti, ThePlanChecks) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Banka(6, QStringLiteral("ZIRAAT"), 7, QStringLiteral("Maaş"));
  // Without a WHERE this switches the POS page on for the accounts of both banks.
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET POS_KULLAN='1'"));
  Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADE_GUNU, TAKSIT_SAYISI, "
                          "VADEORANI) VALUES (1, 3, 4, 'P1', 3, 1, 2)"));
  // Row 1 was inserted by hand, past the generator. Raising it to 10 keeps the keys the card draws
  // from colliding with such rows.
  Calistir(QStringLiteral("SET GENERATOR BANKA_POS_DETAY_GEN TO 10"));
  TK_BankaF *F = KartAc(6);
  ASSERT_NE(F, nullptr);
  // New plans attach to the current account, and the last SELECT of this test counts on that being
  // account 7.
  ASSERT_EQ(F->Hesap_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 7);
  // The order of the cases matters. Two blanks count as no name, and Z1 is first refused for its 0
  // days and cancelled, so the name is free when the last case uses it with 1 day. That case also
  // shows that 0 instalments and a rate of 0 are accepted.
  const struct {
    const char *Ad;
    QString Tanim;
    int Taksit;
    double Oran;
    int Gun;
    QString Mesaj; // empty: taken
  } Durumlar[] = {
      {"the name of another bank's plan", QStringLiteral("P1"), 1, 2, 3, QStringLiteral("Bu Pos Tanımı daha önce kaydedilmiş.")},
      {"no name", QStringLiteral("  "), 1, 2, 3, QStringLiteral("Eksik bilgi Pos Tanımı")},
      {"no day to maturity", QStringLiteral("Z1"), 1, 2, 0, QStringLiteral("Eksik bilgi Vade Gunu")},
      {"no instalment and no rate", QStringLiteral("Z1"), 0, 0, 1, QString()},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Plan(F, D.Tanim, D.Taksit, D.Oran, D.Gun);
    Mesajlar.clear();
    const bool Alindi = Kaydet(F->Pos_Ds);
    EXPECT_EQ(Alindi, D.Mesaj.isEmpty());
    // The whole list is compared, so a second message after the expected one, or any message for
    // an accepted plan, fails the case.
    EXPECT_EQ(Mesajlar, D.Mesaj.isEmpty() ? QStringList{} : QStringList{D.Mesaj});
    // The refused row would otherwise still be open when the next case appends its own.
    if (!Alindi)
      F->Pos_Ds->Cancel();
  }
  EXPECT_EQ(F->Banka_Ds->State(), dsEdit); // a plan's change is the bank's
  // Two unsaved plans of one name: the bank's save refuses them.
  Plan(F, QStringLiteral("Z2"), 1, 2, 3);
  ASSERT_TRUE(Kaydet(F->Pos_Ds));
  Plan(F, QStringLiteral("Z2"), 1, 2, 3);
  // The second Z2 passes the plan's own check, although P1 was refused there: P1 was a stored row,
  // while the first Z2 is still waiting. The clash between waiting plans comes out only when the
  // bank is saved.
  ASSERT_TRUE(Kaydet(F->Pos_Ds));
  Mesajlar.clear();
  EXPECT_FALSE(Kaydet(F->Banka_Ds));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Bu Pos Tanımı daha önce kaydedilmiş.")});
  EXPECT_EQ(F->Banka_Ds->State(), dsEdit);
  // This removes the Z2 the cursor stands on, so one Z2 is left to be stored together with the
  // accepted Z1.
  F->Pos_Ds->Delete();
  ASSERT_TRUE(Kaydet(F->Banka_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKA_POS_DETAY WHERE TANIMI='Z2'")).toInt(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKA_POS_DETAY WHERE TANIMI='Z1' AND BLBNHSKODU=7")).toInt(), 1);
}

TEST_F(K_BankaKartTesti, WhatIsInUseIsNotDeleted) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLBNKODU, BLHSKODU, TUTAR_BORC) VALUES (1, 3, 4, 10)"));
  TK_BankaF *F = KartAc(3);
  ASSERT_NE(F, nullptr);
  // The confirming question is answered with yes, so what stops the deletes below is the guards
  // and not the user's answer.
  Cevap = mrYes;
  Mesajlar.clear();
  Bas(F->DsDelete);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral(
                          "Bu banka kaydına ait hesap kayıtları var!. Öncelikle hesap kayıtlarını silmelisiniz.")});
  Mesajlar.clear();
  // EAbort is the silent exception: the reason has already been shown as a message, and the
  // exception only stops the delete.
  EXPECT_THROW(F->Hesap_Ds->Delete(), EAbort);
  EXPECT_EQ(Mesajlar,
            QStringList{QStringLiteral("Bu hesaba ait hareketler var. Öncelikle hareketleri silmelisiniz.")});
  EXPECT_EQ(Say("BANKA_ADI"), 1);
  EXPECT_EQ(Say("BANKA_HESAP"), 1);
  // Without its movement the account goes with the bank's save, then the bank.
  Calistir(QStringLiteral("DELETE FROM BANKAHR"));
  // The cancel puts the bank back to browsing, so the dsEdit checked below can come only from
  // deleting the account.
  F->Banka_Ds->Cancel();
  F->Hesap_Ds->Delete();
  EXPECT_EQ(F->Banka_Ds->State(), dsEdit);
  ASSERT_TRUE(Kaydet(F->Banka_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Say("BANKA_HESAP"), 0);
  // The bank's own delete takes effect at once, with no save after it, unlike the account's, which
  // waited for the bank's save.
  Bas(F->DsDelete);
  EXPECT_EQ(Say("BANKA_ADI"), 0);
}

TEST_F(K_BankaKartTesti, ThePagesOfAnAccountAndTheBanksEditRight) {
  // These four rights are enough to open the card and to start a movement, but none of them allows
  // editing a bank. The refusal further down depends on that gap, so don't add the edit right
  // here.
  Personel(31, QStringLiteral("AYSE"), QStringLiteral("ayse1"),
           {QStringLiteral("BANKAMENU"), QStringLiteral("BANKAGORME"), QStringLiteral("BANKAHAREKETGORME"),
            QStringLiteral("BANKAHAREKETEKLE")});
  ASSERT_TRUE(Gir(QStringLiteral("AYSE"), QStringLiteral("ayse1")));
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADE_GUNU) "
                          "VALUES (1, 3, 4, 'P1', 3)"));
  TK_BankaF *F = KartAc(3);
  ASSERT_NE(F, nullptr);
  // POS_KULLAN "0": no "Pos" page though the account has a plan.
  EXPECT_FALSE(F->TabPos->TabVisible());
  EXPECT_FALSE(F->Pos_Ds->IsEmpty());
  // Only the account is edited: the bank's edit right is asked.
  Mesajlar.clear();
  EXPECT_THROW(F->Hesap_Ds->Edit(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Kullanıcı : Ahmet Yılmaz\r\nKayıt düzenlemek için yetkiniz yok.")});
  // The abort comes before the state changes, so no half-opened edit of the account is left
  // behind.
  EXPECT_EQ(F->Hesap_Ds->State(), dsBrowse);
  // F6: a new movement of the shown account on the bank movement card.
  F->BnHareketGirisi->Execute();
  Testing::Settle();
  ASSERT_NE(K_BankaHrkF, nullptr);
  // The account is handed over from the bank card; with another account here the new movement
  // would be booked in the wrong place.
  EXPECT_EQ(K_BankaHrkF->HesapKodu(), 4);
  EXPECT_EQ(K_BankaHrkF->BankaHr_Ds->State(), dsInsert);
  EXPECT_TRUE(F->HareketRaporu->Enabled());
}

TEST_F(K_BankaKartTesti, PlansOfTwoAccountsWaitForTheBanksSaveOrGoWithItsCancel) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  // The same bank key is given again, so bank 3 ends up with two accounts, 4 and 5.
  Banka(3, QStringLiteral("GARANTI"), 5, QStringLiteral("Döviz"));
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET POS_KULLAN='1'"));
  Calistir(QStringLiteral("SET GENERATOR BANKA_POS_DETAY_GEN TO 10"));
  TK_BankaF *F = KartAc(3);
  ASSERT_NE(F, nullptr);
  // The prefix plus the account's key makes the plan's name: "A" gives A4 and A5. An ASSERT inside
  // the lambda leaves only the lambda, not the test, and needs it to return void.
  const auto IkiPlan = [&](const QString &AOn) {
    ASSERT_TRUE(F->Hesap_Ds->Locate(QStringLiteral("BLKODU"), Variant(4)));
    Plan(F, AOn + QStringLiteral("4"), 1, 2, 3);
    F->Pos_Ds->Post();
    // Moving to the other account keeps the first account's plan for the bank's save.
    ASSERT_TRUE(F->Hesap_Ds->Locate(QStringLiteral("BLKODU"), Variant(5)));
    // Pos_Ds shows just the plans of the current account, so it is empty here although the plan of
    // account 4 is still waiting.
    EXPECT_TRUE(F->Pos_Ds->IsEmpty());
    Plan(F, AOn + QStringLiteral("5"), 1, 2, 3);
    F->Pos_Ds->Post();
  };
  // Cancelled: none of them stays, also not the one written while moving.
  IkiPlan(QStringLiteral("A"));
  F->Banka_Ds->Cancel();
  EXPECT_EQ(Say("BANKA_POS_DETAY"), 0);
  // Account 5 was current at the cancel. Going back to 4 checks that the plan left behind there is
  // gone from the dataset too, not only missing in the table.
  ASSERT_TRUE(F->Hesap_Ds->Locate(QStringLiteral("BLKODU"), Variant(4)));
  EXPECT_TRUE(F->Pos_Ds->IsEmpty());
  // A plan being typed goes with the cancel too.
  Plan(F, QStringLiteral("C4"), 1, 2, 3);
  F->Banka_Ds->Cancel();
  // The cancel of the bank must also end the open insert of the plan; the test never cancels
  // Pos_Ds itself.
  EXPECT_EQ(F->Pos_Ds->State(), dsBrowse);
  EXPECT_TRUE(F->Pos_Ds->IsEmpty());
  // Saved: both, each under its account.
  IkiPlan(QStringLiteral("B"));
  ASSERT_TRUE(Kaydet(F->Banka_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLBNHSKODU FROM BANKA_POS_DETAY WHERE TANIMI='B4'")).toLongLong(), 4);
  EXPECT_EQ(Oku(QStringLiteral("SELECT BLBNHSKODU FROM BANKA_POS_DETAY WHERE TANIMI='B5'")).toLongLong(), 5);
  // Exactly two rows also means that A4, A5 and C4 from the cancelled rounds did not come back
  // with this save.
  EXPECT_EQ(Say("BANKA_POS_DETAY"), 2);
}

TEST_F(K_BankaKartTesti, PlansAndCardsInUseAreNotDeleted) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET POS_KULLAN='1', KK_KULLAN='1'"));
  Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADE_GUNU) "
                          "VALUES (1, 3, 4, 'P1', 3)"));
  Calistir(QStringLiteral("INSERT INTO BANKA_KK_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, KK_NO, HESKES_GUNU, "
                          "SONODM_GUNU) VALUES (1, 3, 4, 'K1', '4000', 5, 15)"));
  // The movement refers to the plan by account and name, not by the plan's key, so this text must
  // match TANIMI of the plan for the guard to find it.
  Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLHSKODU, POS_TANIMI, TUTAR_BORC) VALUES (1, 4, 'P1', 10)"));
  Calistir(QStringLiteral("SET GENERATOR BANKA_KK_DETAY_GEN TO 10"));
  // The card's use is recorded in another table, again by name: K1 in KKARTI_DETAY.
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, KKARTI_DETAY, BORC) VALUES (1, 9, 'K1', 10)"));
  TK_BankaF *F = KartAc(3);
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->TabPos->TabVisible());
  EXPECT_TRUE(F->TabKK->TabVisible());
  Cevap = mrYes;
  // Account 4 has a movement and a credit card as well as a plan, yet exactly one message is
  // expected, the one about the plans. That fixes the order of the account's checks: the plans are
  // looked at before the movements.
  const struct {
    TDataSet *D;
    QString Mesaj;
  } Durumlar[] = {
      {F->Hesap_Ds, QStringLiteral("Bu banka hesabına ait pos tanımları var!. Öncelikle pos tanımlarını silmelisiniz.")},
      {F->Pos_Ds, QStringLiteral("Bu pos tanımına ait hareketler var. Öncelikle hareketleri silmelisiniz.")},
      {F->KK_Ds, QStringLiteral("Bu kredi kartı tanımına ait hareketler var. Öncelikle hareketleri silmelisiniz.")},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Mesaj.toStdString());
    Mesajlar.clear();
    EXPECT_THROW(D.D->Delete(), EAbort);
    EXPECT_EQ(Mesajlar, QStringList{D.Mesaj});
  }
  // A card without a number is refused; one with every value is taken.
  F->KK_Ds->Append();
  F->KK_Ds->FieldByName(QStringLiteral("TANIMI"))->SetAsString(QStringLiteral("K2"));
  F->KK_Ds->FieldByName(QStringLiteral("HESKES_GUNU"))->SetAsInteger(1);
  F->KK_Ds->FieldByName(QStringLiteral("SONODM_GUNU"))->SetAsInteger(10);
  Mesajlar.clear();
  EXPECT_FALSE(Kaydet(F->KK_Ds));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Eksik bilgi Kredi Kart No")});
  // The refused row is still open, so filling in the missing number is enough and no second Append
  // is needed.
  F->KK_Ds->FieldByName(QStringLiteral("KK_NO"))->SetAsString(QStringLiteral("5000"));
  ASSERT_TRUE(Kaydet(F->KK_Ds)) << Mesajlar.join('|').toStdString();
  ASSERT_TRUE(Kaydet(F->Banka_Ds)) << Mesajlar.join('|').toStdString();
  // K1 and the new K2. The POS plan counted next survived its refused delete and the save of the
  // bank.
  EXPECT_EQ(Say("BANKA_KK_DETAY"), 2);
  EXPECT_EQ(Say("BANKA_POS_DETAY"), 1);
}

TEST_F(K_BankaKartTesti, TheSearchOpensTheBankOnTheChosenAccount) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Banka(6, QStringLiteral("ZIRAAT"), 7, QStringLiteral("Maaş"));
  Banka(6, QStringLiteral("ZIRAAT"), 8, QStringLiteral("Döviz"));
  TK_BankaF *F = KartAc(3);
  ASSERT_NE(F, nullptr);
  // An open edit blocks the search; the message asks to finish the record first, and the cancel
  // below frees the way for F5.
  F->Banka_Ds->Edit();
  Mesajlar.clear();
  F->BankaBul->Execute();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Öncelikle kaydı tamamlayınız.")});
  F->Banka_Ds->Cancel();
  // The answer for the account selection has to be set before the key, because the selection runs
  // while the key is handled.
  HesapSecilecek(8);
  QTest::keyClick(F, Qt::Key_F5);
  Testing::Settle();
  EXPECT_EQ(F->Banka_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 6);
  // Account 8 is the second one of bank 6. With a single account there, opening the right bank
  // alone would pass and the jump to the chosen account would go untested.
  EXPECT_EQ(F->Hesap_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 8);
  EXPECT_EQ(F->LabelSerit->Caption(), QStringLiteral("ZIRAAT - Merkez - "));
}

TEST_F(K_BankaKartTesti, APlanTypedIntoThePosGridIsSavedWithTheBank) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET POS_KULLAN='1'"));
  Calistir(QStringLiteral("SET GENERATOR BANKA_POS_DETAY_GEN TO 10"));
  TK_BankaF *F = KartAc(3);
  ASSERT_NE(F, nullptr);
  F->PageControl1->SetActivePage(F->TabPos);
  F->window()->activateWindow();
  Testing::Settle();
  TNavButton *Ekle = nullptr;
  // The navigator's buttons are told apart by their Index.
  for (auto *B : F->PosNavigator->findChildren<TNavButton *>())
    if (B->Index() == nbInsert)
      Ekle = B;
  ASSERT_NE(Ekle, nullptr);
  QTest::mouseClick(Ekle, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(F->Pos_Ds->State(), dsInsert);
  // The bank was only being browsed; starting a plan puts it into edit, so that there is a bank
  // save to carry the plan.
  EXPECT_EQ(F->Banka_Ds->State(), dsEdit);
  // Name, instalments, rate and days, column by column.
  F->GridPos->setFocus();
  for (const QString &Deger : {QStringLiteral("P9"), QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("3")}) {
    // The first key opens the cell's editor, which takes the rest.
    const auto Odak = [F] { return QApplication::focusWidget() ? QApplication::focusWidget() : F->GridPos; };
    // The target is asked for again at every character, because the focus moves from the grid to
    // the cell's editor after the first one. GridPos serves while nothing has the focus.
    for (const QChar C : Deger)
      Testing::TypeText(Odak(), QString(C));
    // Tab leaves the cell and goes on to the next column, so the list of values has to follow the
    // order of the grid's columns.
    QTest::keyClick(Odak(), Qt::Key_Tab);
    Testing::Settle();
  }
  EXPECT_EQ(F->Pos_Ds->FieldByName(QStringLiteral("TANIMI"))->AsString(), QStringLiteral("P9"));
  EXPECT_EQ(F->Pos_Ds->FieldByName(QStringLiteral("VADE_GUNU"))->AsInteger(), 3);
  // The plan is never posted by the test; the bank's save must take over the row as it was typed.
  ASSERT_TRUE(Kaydet(F->Banka_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKA_POS_DETAY WHERE TANIMI='P9' AND TAKSIT_SAYISI=3 AND "
                               "VADEORANI=9 AND VADE_GUNU=3 AND BLBNHSKODU=4")).toInt(),
            1);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Banka_pos.png")).isEmpty());
}

TEST_F(K_BankaKartTesti, TheMailAndWebButtonsOpenTheAddressOrAskForIt) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  QList<QUrl> Acilan;
  // The launcher is replaced by one that only notes the address, so no mail program or browser
  // starts during the test.
  SetShellLauncher([&](const TShellStart &AStart) {
    Acilan << AStart.Document;
    return 0;
  });
  TK_BankaF *F = KartAc(3);
  ASSERT_NE(F, nullptr);
  // Empty addresses: the two requests, nothing opened.
  Mesajlar.clear();
  QTest::mouseClick(F->btnE_MAIL, Qt::LeftButton);
  QTest::mouseClick(F->btnWEB, Qt::LeftButton);
  EXPECT_EQ(Mesajlar, (QStringList{QStringLiteral("Lütfen E-Mail adresini giriniz"), QStringLiteral("Lütfen WEB Adresini giriniz.")}));
  EXPECT_TRUE(Acilan.isEmpty());
  // Typed addresses: the mail program and the web page; an address of another kind opens nothing.
  F->Banka_Ds->Edit();
  auto *Mail = F->findChild<QWidget *>(QStringLiteral("DBEditE_MAIL"));
  auto *Web = F->findChild<QWidget *>(QStringLiteral("DBEditWEB"));
  Yaz(Mail, QStringLiteral("sube@garanti.com.tr"));
  Yaz(Web, QStringLiteral("www.garanti.com.tr"));
  QTest::mouseClick(F->btnE_MAIL, Qt::LeftButton);
  QTest::mouseClick(F->btnWEB, Qt::LeftButton);
  Yaz(Web, QStringLiteral("file:///etc/passwd"));
  QTest::mouseClick(F->btnWEB, Qt::LeftButton);
  // The launcher holds a reference to the local list, so it is taken out before the ASSERT below
  // can leave the test.
  SetShellLauncher({});
  // The third click, on the file address, must add nothing. Checking the size first also guards
  // the two index accesses that follow.
  ASSERT_EQ(Acilan.size(), 2) << Mesajlar.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Acilan[0].scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(Acilan[0].path(), QStringLiteral("sube@garanti.com.tr"));
  EXPECT_EQ(Acilan[1].toString(), QStringLiteral("http://www.garanti.com.tr"));
  EXPECT_EQ(F->Kisayollar->Caption(), QStringLiteral("Kısayollar"));
}

} // namespace
