// The current-account card on the record card frame, inside the running program: the
// rights, the close question, the steps by key, a refused commit, the account code rule,
// the e-invoice checks, the delete with its log and the guest made from an account.
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "dklib/controls/DkQtModulIntf.h"
#include "dklib/controls/attach/DkFotoCekU.h"
#include "misafira/shell/K_CrStKodU.h"
#include "misafira/shell/K_GenelGrupAltU.h"
#include "misafira/shell/K_GenelGrupU.h"
#include "misafira/shell/K_MesajU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QFileDialog>
#include <QImage>
#include <QTabBar>
#include <QTest>

namespace {

// Fixture for the account card. Cari writes accounts straight into the database, KartAc opens the
// card on one of them, and Yaz, Bas and TicariSayfa act on it as a user would. Kaydet reports
// whether a save went through. The outcome is read in two places: Alan gives what the card holds,
// saved or not, and Oku what the database holds.
class K_CariKartTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  // As the base set-up comes second, the accounting registration is already made when it runs.
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  // Several tests close the card themselves. The pointer is then null and the delete does nothing.
  // The base tear-down follows, and the rules are set to null after it.
  void TearDown() override {
    delete K_CariF;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  // Signs in; every information message is recorded and taken (no box, no balloon).
  bool Gir(const QString &AUser = QStringLiteral("SYSDBA"), const QString &APassword = OnBuroTest::CFabrikaSifresi) {
    // A failed sign-in returns before any recording is set up, and the calling test stops on its
    // assertion.
    if (!GirisYap(AUser, APassword))
      return false;
    BilgiMesajlariniAl();
    return true;
  }
  // With the default key 0 the card opens without loading an account. The result is null when no
  // card came up, so tests that go on to use it assert on it first.
  TK_CariF *KartAc(qint64 AKod = 0) {
    Genel::FormAc(K_CariF);
    Testing::Settle();
    if (K_CariF && AKod)
      K_CariF->CariKartAc(nullptr, nullptr, AKod);
    return K_CariF;
  }
  // Inserts the account past the card and its checks. FLAG starts at 0, which the guest test
  // relies on to see it turn into 1.
  void Cari(qint64 AKod, const QString &AKodu, const QString &AAdi, const QString &ASoyadi, const QString &AUnvani) {
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI, FLAG) VALUES (?, ?, ?, ?, ?, 0)"),
             {AKod, AKodu, AAdi, ASoyadi, AUnvani});
  }
  // Types into an edit as the user does (the field takes it when the focus leaves).
  static void Yaz(TDBEdit *E, const QString &AMetin) {
    E->setFocus();
    // Selecting first makes the typing replace the old content. The focus stays in the edit
    // afterwards, so the value is still on its way to the field until something else takes the
    // focus.
    E->selectAll();
    QTest::keyClicks(E, AMetin);
  }
  // Runs an action as its button or key does: a silent stop ends only the action.
  static void Bas(TAction *A) {
    // Only EAbort is swallowed. Other errors go through to the test.
    try {
      A->Execute();
    } catch (const EAbort &) {
    }
  }
  // False stands for a save stopped by a check with EAbort. An error from the database is not
  // caught, so the refused-commit test below posts directly.
  static bool Kaydet(TDataSet *D) {
    try {
      D->Post();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }
  // Reads the dataset, so it also gives input that has not been saved.
  QString Alan(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->AsString(); }
  // The user picks the page "Ticari Bilgileri" by its tab.
  static void TicariSayfa(TK_CariF *F) {
    QTabBar *Sekmeler = F->PageControl1->tabBar();
    // The tab is found through the index of its page, so the click still hits it if the order of
    // the pages changes.
    QTest::mouseClick(Sekmeler, Qt::LeftButton, {}, Sekmeler->tabRect(F->PageControl1->indexOf(F->TabTicari)).center());
    Testing::Settle();
  }
};

TEST_F(K_CariKartTesti, WithoutTheRightToAddTheInsertIsRefusedWithTheUsersName) {
  // The user may see and change accounts, but no right to add them is given.
  Personel(31, QStringLiteral("AYSE"), QStringLiteral("ayse1"),
           {QStringLiteral("MUSTAHSILMUSTERIMENU"), QStringLiteral("CARIGORME"), QStringLiteral("CARIDUZENLE")});
  // GirisYap is called without Gir, because Gir's recording takes messages without showing a
  // balloon, and this test looks at the balloon.
  ASSERT_TRUE(GirisYap(QStringLiteral("AYSE"), QStringLiteral("ayse1")));
  // "Cari > Cari Kayıt" opens the card, empty.
  ASSERT_TRUE(AnaF->MenuItem(QStringLiteral("YCariKayit1"))->Visible());
  AnaF->MenuItem(QStringLiteral("YCariKayit1"))->Click();
  Testing::Settle();
  TK_CariF *F = K_CariF;
  ASSERT_NE(F, nullptr);
  Bas(F->DsInsert);
  EXPECT_NE(F->Cari_Ds->State(), dsInsert);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Kullanıcı : Ahmet Yılmaz\r\nKayıt eklemek için yetkiniz yok.")});
  // The balloon has to point at the navigator, the place where the user would have pressed insert.
  EXPECT_EQ(BalonKontrol(), F->DBNavigator1);
}

TEST_F(K_CariKartTesti, ANewAccountWithoutACodeTakesTheNextCounterCodeAndTheAuditColumns) {
  ASSERT_TRUE(Gir());
  // An existing counter for 'CR' is removed first, so that the next number is known to the test.
  Calistir(QStringLiteral("DELETE FROM SAYAC_TANIM WHERE MODUL='CR'"));
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, OTONO, BSMKSAYI, SONEK) "
                          "VALUES (GEN_ID(SAYAC_TANIM_GEN, 1), 'CR', 'CR', 41, 6, '')"));
  TK_CariF *F = KartAc();
  Bas(F->DsInsert);
  ASSERT_EQ(F->Cari_Ds->State(), dsInsert);
  // The code can be typed only while the account is new. After the save below the edit is
  // disabled, and a later change goes through the code change window.
  EXPECT_TRUE(F->DBEditCARIKODU->isEnabled());
  Yaz(F->DBEditUNVANI, QStringLiteral("Deniz Yapi Ltd."));
  Yaz(F->DBEditADI, QStringLiteral("Ali"));
  ASSERT_TRUE(Kaydet(F->Cari_Ds)) << Mesajlar.join('|').toStdString();
  const qint64 Kod = F->Cari_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  // The code is the prefix CR followed by the counter's 41, filled with zeros to its six digits:
  // CR000041.
  EXPECT_EQ(Oku(QStringLiteral("SELECT CARIKODU FROM CARI WHERE BLKODU=?"), {Kod}).toString(),
            QStringLiteral("CR000041"));
  // The test never writes KAYDEDEN, so the user's name has to come from the save itself.
  EXPECT_EQ(Oku(QStringLiteral("SELECT KAYDEDEN FROM CARI WHERE BLKODU=?"), {Kod}).toString(), QStringLiteral("SYSDBA"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT FLAG FROM CARI WHERE BLKODU=?"), {Kod}).toInt(), 0);
  EXPECT_FALSE(F->DBEditCARIKODU->isEnabled());
  EXPECT_EQ(F->LabelUNVANI->Caption(), QStringLiteral("Deniz Yapi Ltd."));
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Cari_kart.png")).isEmpty());
}

TEST_F(K_CariKartTesti, ACodeAnotherAccountHasInOtherLettersIsRefusedWithItsNames) {
  ASSERT_TRUE(Gir());
  // The existing account has its code in capitals. The new one tries the same letters in lower
  // case and must still clash.
  Cari(5, QStringLiteral("ABC"), QStringLiteral("Veli"), QStringLiteral("Kaya"), QStringLiteral("Kaya Ticaret"));
  TK_CariF *F = KartAc();
  Cevap = mrYes; // a duplicate question goes on
  Bas(F->DsInsert);
  F->Cari_Ds->FieldByName(QStringLiteral("CARIKODU"))->SetAsString(QStringLiteral("abc"));
  F->Cari_Ds->FieldByName(QStringLiteral("UNVANI"))->SetAsString(QStringLiteral("Başka Firma"));
  EXPECT_FALSE(Kaydet(F->Cari_Ds));
  ASSERT_FALSE(Mesajlar.isEmpty());
  // Looks at the last message, so an earlier one in the same save does not matter.
  EXPECT_EQ(Mesajlar.last(), QStringLiteral("\"abc\" Cari Kodu Daha önce Başka Bir Firmaya Tanımlanmış !\r\n"
                                            "Veli Kaya\r\nKaya Ticaret"));
  // After the refusal the user can correct the code: the card is still in insert, the title typed
  // is kept, and no second account was written.
  EXPECT_EQ(F->Cari_Ds->State(), dsInsert);
  EXPECT_EQ(Alan(F->Cari_Ds, "UNVANI"), QStringLiteral("Başka Firma"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARI")).toInt(), 1);
}

TEST_F(K_CariKartTesti, ClosingWhileEditingFollowsTheAnswer) {
  ASSERT_TRUE(Gir());
  // Each case pairs an answer with whether the card stays open and which title the database must
  // then hold.
  const struct {
    const char *Ad;
    int Cevap;
    bool AcikKalir;
    QString Kayitli;
  } Durumlar[] = {
      {"Cancel keeps the edit", mrCancel, true, QStringLiteral("Eski")},
      {"No discards it", mrNo, false, QStringLiteral("Eski")},
      {"Yes saves it", mrYes, false, QStringLiteral("Yeni Unvan")},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // The table is emptied and account 7 written anew, since the Yes case changes the title.
    Calistir(QStringLiteral("DELETE FROM CARI"));
    Cari(7, QStringLiteral("K7"), QString(), QString(), QStringLiteral("Eski"));
    TK_CariF *F = KartAc(7);
    ASSERT_NE(F, nullptr);
    F->Cari_Ds->Edit();
    // The new title is left in the focused edit when Close is called. The Yes case therefore also
    // shows that closing takes text the field has not received yet.
    Yaz(F->DBEditUNVANI, QStringLiteral("Yeni Unvan"));
    Cevap = D.Cevap;
    Sorular.clear();
    F->Close();
    Testing::Settle();
    EXPECT_EQ(Sorular, QStringList{QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?")});
    // The global pointer is null once the card is gone. F may be used only in the case where the
    // card stayed.
    EXPECT_EQ(K_CariF != nullptr, D.AcikKalir);
    if (D.AcikKalir) {
      EXPECT_EQ(F->Cari_Ds->State(), dsEdit);
      EXPECT_EQ(F->DBEditUNVANI->text(), QStringLiteral("Yeni Unvan"));
    }
    EXPECT_EQ(Oku(QStringLiteral("SELECT UNVANI FROM CARI WHERE BLKODU=7")).toString(), D.Kayitli);
    // After Cancel the card is still open with its edit and has to go before the next case. In the
    // other cases the pointer is null and this does nothing.
    delete K_CariF;
  }
}

TEST_F(K_CariKartTesti, PageDownStepsByKeyStaysOnTheLastAndRefusesWhileEditing) {
  ASSERT_TRUE(Gir());
  // The keys 3 and 9 leave a gap, so stepping must go to the next account that exists and not to
  // key 4.
  Cari(3, QStringLiteral("K3"), QString(), QString(), QStringLiteral("Üç"));
  Cari(9, QStringLiteral("K9"), QString(), QString(), QStringLiteral("Dokuz"));
  TK_CariF *F = KartAc(3);
  auto Kod = [F] { return F->Cari_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(); };
  Bas(F->DsNext);
  EXPECT_EQ(Kod(), 9);
  // There is no account after 9: the step leaves the card where it is and does not empty it.
  Bas(F->DsNext);
  EXPECT_EQ(Kod(), 9);
  F->Cari_Ds->Edit();
  Mesajlar.clear();
  Bas(F->DsNext);
  // The step is refused and the edit stays open, so unsaved input cannot be lost by paging.
  EXPECT_EQ(F->Cari_Ds->State(), dsEdit);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Öncelikle kaydı tamamlayınız.")});
  F->Cari_Ds->Cancel();
  // Once the edit is cancelled, stepping works again, here back from 9 to 3.
  Bas(F->DsPrior);
  EXPECT_EQ(Kod(), 3);
}

TEST_F(K_CariKartTesti, ACommitTheDatabaseRefusesLeavesTheCardInEditWithTheInput) {
  ASSERT_TRUE(Gir());
  Cari(4, QStringLiteral("K4"), QString(), QString(), QStringLiteral("Dört"));
  // The trigger refuses an update by its title alone, so the same account can be refused with
  // 'Reddet' and then saved with another title.
  Calistir(QStringLiteral("CREATE EXCEPTION E_CARI_RED 'kayit reddedildi'"));
  Calistir(QStringLiteral("CREATE TRIGGER T_CARI_RED FOR CARI BEFORE UPDATE AS BEGIN "
                          "IF (NEW.UNVANI = 'Reddet') THEN EXCEPTION E_CARI_RED; END"));
  TK_CariF *F = KartAc(4);
  F->Cari_Ds->Edit();
  F->Cari_Ds->FieldByName(QStringLiteral("UNVANI"))->SetAsString(QStringLiteral("Reddet"));
  // The trigger's refusal comes as a database error and not as EAbort, hence the direct Post and
  // the check for any exception.
  EXPECT_ANY_THROW(F->Cari_Ds->Post());
  // The failed save must undo itself in the database and yet keep the card in edit with the
  // refused title, so that the user need not type it again.
  EXPECT_EQ(F->Cari_Ds->State(), dsEdit);
  EXPECT_EQ(Alan(F->Cari_Ds, "UNVANI"), QStringLiteral("Reddet"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT UNVANI FROM CARI WHERE BLKODU=4")).toString(), QStringLiteral("Dört"));
  // There is no new Edit call: the correction goes into the same edit, which shows that the failed
  // commit left the card usable.
  F->Cari_Ds->FieldByName(QStringLiteral("UNVANI"))->SetAsString(QStringLiteral("Kabul"));
  ASSERT_TRUE(Kaydet(F->Cari_Ds));
  EXPECT_EQ(Oku(QStringLiteral("SELECT UNVANI FROM CARI WHERE BLKODU=4")).toString(), QStringLiteral("Kabul"));
}

TEST_F(K_CariKartTesti, TheEInvoiceChecksOfTheTaxNumbers) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=1"));
  // The settings were changed by SQL behind the dataset's back. It is closed so that the next
  // opening reads the new value.
  D_Genel->Ayar_Ds->Close();
  Calistir(QStringLiteral("DELETE FROM EFATURA_AYAR"));
  Calistir(QStringLiteral("INSERT INTO EFATURA_AYAR (BLKODU, CARIKYT_VERGINOKNT, CARI_SENARYO) VALUES (1, 1, 2)"));
  ASSERT_TRUE(EDevletSorgusunuKapat());
  // The three cases differ in their numbers and the mailbox. Ten digits and an identity number
  // together are refused, nine digits are one short, and ten digits alone with the default mailbox
  // are accepted.
  const struct {
    const char *Ad;
    QString VergiNo, TcNo, Kutusu;
    QString Mesaj; // empty: saved
  } Durumlar[] = {
      {"both numbers", QStringLiteral("1234567890"), QStringLiteral("12345678901"), QString(),
       QStringLiteral("e-Fatura kullanılırken \"Vergi No\" ve \"T.C. Kimlik No\" aynı anda girilemez.")},
      {"nine digits", QStringLiteral("123456789"), QString(), QString(),
       QStringLiteral("Vergi No 10 karakter ve numerik olmalıdır!")},
      {"the default mailbox", QStringLiteral("1234567890"), QString(), Genel::VarsayilanPostaKutusu(), QString()},
  };
  {
    // The scenario is chosen for e-invoices only, the sending type for e-archives only.
    TK_CariF *F = KartAc();
    // Nothing is saved in this part. The insert just gives the combo boxes a record to work on.
    F->Cari_Ds->Insert();
    F->PageControl1->SetActivePage(F->TabTicari);
    F->DBComboEFATURA_KULLAN->setFocus();
    // Starting at a fixed item makes the arrow keys predictable: from index 0 one step gives
    // "e-Fatura" and a second one "e-Arşiv".
    F->DBComboEFATURA_KULLAN->SetItemIndex(0);
    QTest::keyClick(F->DBComboEFATURA_KULLAN, Qt::Key_Down); // "e-Fatura"
    EXPECT_TRUE(F->DBComboEFATURA_SENARYO->isEnabled());
    EXPECT_FALSE(F->DBComboEFATURA_GONDTIPI->isEnabled());
    QTest::keyClick(F->DBComboEFATURA_KULLAN, Qt::Key_Down); // "e-Arşiv"
    EXPECT_FALSE(F->DBComboEFATURA_SENARYO->isEnabled());
    EXPECT_TRUE(F->DBComboEFATURA_GONDTIPI->isEnabled());
    // The record is dropped so that the cases below begin without an open insert.
    F->Cari_Ds->Cancel();
  }
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TK_CariF *F = KartAc();
    F->Cari_Ds->Insert();
    // Title and code are made from the case name, so no case clashes with another over a
    // duplicate.
    F->Cari_Ds->FieldByName(QStringLiteral("UNVANI"))->SetAsString(QStringLiteral("Firma %1").arg(D.Ad));
    F->Cari_Ds->FieldByName(QStringLiteral("CARIKODU"))->SetAsString(QString::fromLatin1(D.Ad));
    F->Cari_Ds->FieldByName(QStringLiteral("EFATURA_KULLAN"))->SetAsInteger(1);
    F->Cari_Ds->FieldByName(QStringLiteral("VERGI_NO"))->SetAsString(D.VergiNo);
    F->Cari_Ds->FieldByName(QStringLiteral("N_TCNO"))->SetAsString(D.TcNo);
    F->Cari_Ds->FieldByName(QStringLiteral("EFATURA_POSTA_KUTUSU"))->SetAsString(D.Kutusu);
    Mesajlar.clear();
    const bool Kaydedildi = Kaydet(F->Cari_Ds);
    // The save must succeed exactly when the case expects no message. The messages are printed on
    // a mismatch, as they tell which check stepped in.
    EXPECT_EQ(Kaydedildi, D.Mesaj.isEmpty()) << Mesajlar.join('|').toStdString();
    if (!D.Mesaj.isEmpty()) {
      EXPECT_TRUE(Mesajlar.contains(D.Mesaj)) << Mesajlar.join('|').toStdString();
      // A refused account is still in insert and is cancelled before the next case inserts its
      // own.
      F->Cari_Ds->Cancel();
    } else {
      const qint64 Kod = F->Cari_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
      // The test sets neither of these two columns, yet both must hold 1 after the save with the
      // default mailbox.
      EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_SENARYO FROM CARI WHERE BLKODU=?"), {Kod}).toInt(), 1);
      EXPECT_EQ(Oku(QStringLiteral("SELECT KAMU_KURUMU FROM CARI WHERE BLKODU=?"), {Kod}).toInt(), 1);
    }
  }
}

// "Gerçek Kişi" and "KPB" in the e-invoice group: set by mouse and key, saved by the
// save key, shown again when the account is read back, and taken away again.
TEST_F(K_CariKartTesti, TheNaturalPersonAndTheAccountKindAreSetSavedAndReadBack) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=1"));
  D_Genel->Ayar_Ds->Close();
  ASSERT_TRUE(EDevletSorgusunuKapat());
  // An account of before: neither column set.
  Cari(4, QStringLiteral("K4"), QStringLiteral("Ayşe"), QStringLiteral("Kaya"), QString());
  // Queries the database at each call, so the checks see the stored value and not what the card
  // shows.
  auto Kayitli = [this](const char *AAlan) {
    return Oku(QStringLiteral("SELECT %1 FROM CARI WHERE BLKODU=4").arg(QLatin1String(AAlan)));
  };
  // The start must be null and not 0, since the card has to cope with accounts that never had a
  // value here.
  ASSERT_TRUE(Kayitli("EFATURA_HESAP").isNull());
  TK_CariF *F = KartAc(4);
  ASSERT_TRUE(F);
  ASSERT_TRUE(Testing::ActivateWindow(F->window()));
  TicariSayfa(F);
  ASSERT_TRUE(F->DBCheckEFATURA_GERCEK_KISI->isVisible());
  EXPECT_EQ(F->DBCheckEFATURA_GERCEK_KISI->text(), QStringLiteral("Gerçek Kişi"));
  EXPECT_EQ(F->DBComboEFATURA_HESAP->Items().ToStringList(), QStringList{QStringLiteral("KPB")});
  EXPECT_FALSE(F->DBCheckEFATURA_GERCEK_KISI->isChecked());
  // A null column shows as no choice at all, index -1, and not as the first item.
  EXPECT_EQ(F->DBComboEFATURA_HESAP->ItemIndex(), -1);
  // The mouse on the check box, the arrow key on the account kind, the save key.
  QTest::mouseClick(F->DBCheckEFATURA_GERCEK_KISI, Qt::LeftButton);
  // The click alone brings the dataset into edit. The test makes no Edit call.
  EXPECT_EQ(F->Cari_Ds->State(), dsEdit);
  F->DBComboEFATURA_HESAP->setFocus();
  QTest::keyClick(F->DBComboEFATURA_HESAP, Qt::Key_Down);
  EXPECT_EQ(F->DBComboEFATURA_HESAP->currentText(), QStringLiteral("KPB"));
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Cari_efatura.png")).isEmpty());
  // The save key is pressed while the focus is still in the combo box, so the save also has to
  // take a choice whose control was never left.
  QTest::keyClick(F->DBComboEFATURA_HESAP, Qt::Key_F2, Qt::AltModifier);
  Testing::Settle();
  ASSERT_NE(F->Cari_Ds->State(), dsEdit) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Kayitli("EFATURA_GERCEK_KISI").toInt(), 1);
  EXPECT_EQ(Kayitli("EFATURA_HESAP").toInt(), 1);
  // Read back on a card opened anew.
  delete K_CariF;
  // The new card has to load the account from the database, so what it shows now is what was
  // stored. The old pointer died with the old card and is replaced here.
  F = KartAc(4);
  ASSERT_TRUE(F);
  ASSERT_TRUE(Testing::ActivateWindow(F->window()));
  TicariSayfa(F);
  EXPECT_TRUE(F->DBCheckEFATURA_GERCEK_KISI->isChecked());
  EXPECT_EQ(F->DBComboEFATURA_HESAP->currentText(), QStringLiteral("KPB"));
  // The space bar takes the natural person away again: a legal person, 0.
  F->DBCheckEFATURA_GERCEK_KISI->setFocus();
  // The box is toggled by key this time, and the save key is again pressed without leaving the
  // control.
  QTest::keyClick(F->DBCheckEFATURA_GERCEK_KISI, Qt::Key_Space);
  EXPECT_FALSE(F->DBCheckEFATURA_GERCEK_KISI->isChecked());
  QTest::keyClick(F->DBCheckEFATURA_GERCEK_KISI, Qt::Key_F2, Qt::AltModifier);
  Testing::Settle();
  ASSERT_NE(F->Cari_Ds->State(), dsEdit) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(Kayitli("EFATURA_GERCEK_KISI").toInt(), 0);
  // An unticked box is stored as 0 and not as null, which keeps "not a natural person" apart from
  // "never set".
  EXPECT_FALSE(Kayitli("EFATURA_GERCEK_KISI").isNull());
  // Saving the check box must leave the account kind as it was.
  EXPECT_EQ(Kayitli("EFATURA_HESAP").toInt(), 1);
}

TEST_F(K_CariKartTesti, DeletingIsRefusedWithMovementsAndOtherwiseLogsTheBalance) {
  ASSERT_TRUE(Gir());
  Cari(11, QStringLiteral("K11"), QStringLiteral("Ali"), QStringLiteral("Can"), QStringLiteral("Can Ltd"));
  Cari(12, QStringLiteral("K12"), QStringLiteral("Ece"), QStringLiteral("Su"), QStringLiteral("Su Ltd"));
  // This one movement is what keeps account 11 from being deleted. Account 12 has none.
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BORC, ALACAK) VALUES (501, 11, 10, 0)"));
  {
    // Attached files live in a database of their own and refer to their owner by a text of the
    // table name and key, here CARI and 12. The commit makes the row visible to the program's
    // connection, and the block drops this one before the card goes to work.
    auto C = Testing::OpenConnection(Testing::Home() + QStringLiteral("Database_FB/DOSYA.FDB"));
    C->ExecSQL(QStringLiteral("INSERT INTO DOSYA (BLKODU, BAGKODU) VALUES (77, 'CARI12')"), {});
    C->Commit();
  }
  TK_CariF *F = KartAc(11);
  // Yes is ready as the answer, so nothing but the movement check can save account 11.
  Cevap = mrYes;
  EXPECT_THROW(F->Cari_Ds->Delete(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Silinmek istenen cariye bağlı hareketler mevcut !\r\n"
                                                 "Öncelikle bağlantılı hareketleri siliniz...")});
  // The movements are checked before the user is asked, so no question was recorded.
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE BLKODU=11")).toInt(), 1);

  F->CariKartAc(nullptr, nullptr, 12);
  F->Cari_Ds->Delete();
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")});
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE BLKODU=12")).toInt(), 0);
  // A connection opened after the delete shows what was committed. The file row of the account
  // must have gone with it, although it lies in another database.
  auto C = Testing::OpenConnection(Testing::Home() + QStringLiteral("Database_FB/DOSYA.FDB"));
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE BAGKODU='CARI12'"), {}).toInt(), 0);
  // The expected zero is built the way the log shows amounts: in the program's format, or as 0.00
  // when none is set.
  const QString Sifir = TutarFormati.isEmpty() ? QStringLiteral("0.00") : FormatFloat(TutarFormati, 0);
  // The log line joins first name, surname and title, then the balance and its side, and for a
  // balance of zero the side reads "Sıfır".
  EXPECT_EQ(Oku(QStringLiteral("SELECT ACIKLAMA FROM DELETE_LOG WHERE TABLO='CARI'")).toString(),
            QStringLiteral("Ece Su Su Ltd Bakiyesi : %1 Sıfır").arg(Sifir));
}

TEST_F(K_CariKartTesti, AGuestIsMadeFromTheAccountOnce) {
  ASSERT_TRUE(Gir());
  Cari(21, QStringLiteral("K21"), QStringLiteral("Zeynep"), QStringLiteral("Ak"), QString());
  // Gender and country are set because the guest record keeps both in another form, which the
  // checks below follow.
  Calistir(QStringLiteral("UPDATE CARI SET CINSIYET=1, ULKESI='TÜRKİYE' WHERE BLKODU=21"));
  TK_CariF *F = KartAc(21);
  Cevap = mrYes;
  F->MisafirKaydet->Execute();
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Cariyi misafir kaydı olarak oluşturmak istiyor musunuz?")});
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Misafir Kaydı Oluşturuldu."))) << Mesajlar.join('|').toStdString();
  // The account keeps the key of the guest made from it. A key above 0 shows that the link was
  // written back, and FLAG changes from 0 to 1 with it.
  const qint64 Mus = Oku(QStringLiteral("SELECT BLMUSKODU FROM CARI WHERE BLKODU=21")).toLongLong();
  EXPECT_GT(Mus, 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT FLAG FROM CARI WHERE BLKODU=21")).toInt(), 1);
  // The account's 1 has to arrive as 0: the two tables number the gender differently, so a plain
  // copy would be wrong.
  EXPECT_EQ(Oku(QStringLiteral("SELECT CINSIYET FROM MUSTERI WHERE BLKODU=?"), {Mus}).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT ADI FROM MUSTERI WHERE BLKODU=?"), {Mus}).toString(), QStringLiteral("Zeynep"));
  QString Uyruk;
  // The expected nationality is looked up with the program's own function, so the test depends on
  // no fixed country code.
  Genel::UlkeKoduBul(QStringLiteral("TÜRKİYE"), Uyruk);
  EXPECT_EQ(Oku(QStringLiteral("SELECT UYRUGU FROM MUSTERI WHERE BLKODU=?"), {Mus}).toString(), Uyruk);
  Mesajlar.clear();
  Sorular.clear();
  // The second run finds the link and stops with a message before the question, although Yes is
  // still the ready answer. The number of guests stays at one.
  F->MisafirKaydet->Execute();
  EXPECT_TRUE(Sorular.isEmpty());
  ASSERT_EQ(Mesajlar.size(), 1);
  // Just the end of the message is compared, so the text in front of it is left open.
  EXPECT_TRUE(Mesajlar[0].endsWith(QStringLiteral("Cari bilgileri misafir kaydında mevcuttur!")));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toInt(), 1);
}

} // namespace

namespace {

// The start-up of the main form (the sign-in this fixture walks) makes the one message
// dialog and keeps it hidden.
TEST_F(K_CariKartTesti, TheStartUpMakesTheOneMessageDialogAndKeepsItHidden) {
  ASSERT_TRUE(Gir());
  // The test opens no message itself, so the dialog can only come from the start-up. It has to be
  // hidden and not in question mode, ready for its first use.
  ASSERT_NE(K_MesajF, nullptr);
  EXPECT_FALSE(K_MesajF->isVisible());
  EXPECT_FALSE(K_MesajF->SoruModu());
}

} // namespace

namespace {

// "Grup Kaydı" beside the group combo opens the groups of current accounts; a group saved
// there is offered by the card the next time the combo is entered.
TEST_F(K_CariKartTesti, AGroupSavedInTheGroupFormIsOfferedByTheCard) {
  ASSERT_TRUE(Gir());
  TK_CariF *F = KartAc();
  // The group form is not modal: the click returns at once and the form is reached through its
  // global pointer, without a driver.
  F->btnGrupKaydi->click();
  Testing::Settle();
  TK_GenelGrupF *G = K_GenelGrupF;
  ASSERT_NE(G, nullptr);
  // "Alt Grup" on an empty list.
  Mesajlar.clear();
  // A sub-group belongs to a group, so without a saved one the action stops with a message.
  G->AltGrup->Execute();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Öncelikle kayıt girişi yapınız.")});
  TDataSet *Ds = G->GenelGrup_S->DataSet();
  Ds->Insert();
  G->DBEditGRUP_ADI->setFocus();
  QTest::keyClicks(G->DBEditGRUP_ADI, QStringLiteral("Kurumsal"));
  // Moving the focus puts the typed name into the field before the Post.
  G->DBEditACIKLAMA->setFocus();
  ASSERT_TRUE(Kaydet(Ds)) << Mesajlar.join('|').toStdString();
  // The test never sets ENTEGRASYON. The value CARI comes from where the form was opened and is
  // what ties the group to accounts.
  EXPECT_EQ(Oku(QStringLiteral("SELECT ENTEGRASYON FROM GENEL_GRUP WHERE GRUP_ADI='Kurumsal'")).toString(),
            QStringLiteral("CARI"));
  // Its sub-groups: "Bayi" saved under "Kurumsal".
  G->AltGrup->Execute();
  Testing::Settle();
  TK_GenelGrupAltF *A = K_GenelGrupAltF;
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(A->LabelGRUP_ADI->Caption(), QStringLiteral("Kurumsal"));
  // While the sub-group form is open this second global is set as well. Both must be null again
  // after the close, or a later use would meet a form that is gone.
  EXPECT_EQ(gAltGrupFormu != nullptr, true);
  TDataSet *AltDs = A->GenelGrupAlt_S->DataSet();
  EXPECT_TRUE(AltDs->IsEmpty());
  AltDs->Insert();
  A->DBEditALT_GRUP_ADI->setFocus();
  QTest::keyClicks(A->DBEditALT_GRUP_ADI, QStringLiteral("Bayi"));
  // The grid takes the focus so that the sub-group's name reaches its field before the save.
  A->DBGrid1->setFocus();
  ASSERT_TRUE(Kaydet(AltDs)) << Mesajlar.join('|').toStdString();
  // The sub-group stores its parent by name, not by key.
  EXPECT_EQ(Oku(QStringLiteral("SELECT GRUP_ADI FROM GENEL_ALTGRUP WHERE ENTEGRASYON='CARI' AND ALT_GRUP_ADI='Bayi'"))
                .toString(),
            QStringLiteral("Kurumsal"));
  // The sub-group form is closed before the group form it was opened from.
  A->Close();
  Testing::Settle();
  EXPECT_EQ(K_GenelGrupAltF, nullptr);
  EXPECT_EQ(gAltGrupFormu, nullptr);
  G->Close();
  Testing::Settle();
  EXPECT_EQ(K_GenelGrupF, nullptr);
  // The card was open all the while, so its list may predate the new group. Entering the combo box
  // is what makes it offer "Kurumsal".
  F->DBComboGRUBU->setFocus();
  Testing::Settle();
  EXPECT_TRUE(F->DBComboGRUBU->Items().ToStringList().contains(QStringLiteral("Kurumsal")));
}

} // namespace

namespace {

// "Cari > Cari Grup Kayıt" opens the groups of current accounts under the menu's title.
TEST_F(K_CariKartTesti, TheMenuOpensTheGroupsOfCurrentAccounts) {
  ASSERT_TRUE(Gir());
  ASSERT_TRUE(AnaF->MenuItem(QStringLiteral("YCariGrupKayit1"))->Visible());
  AnaF->MenuItem(QStringLiteral("YCariGrupKayit1"))->Click();
  Testing::Settle();
  ASSERT_NE(K_GenelGrupF, nullptr);
  EXPECT_EQ(K_GenelGrupF->DkFormHeader1->Title(), QStringLiteral("Cari Grup Kayıt"));
  // One form serves several kinds of groups. GrupEntegrasyon tells which kind it is working on:
  // CARI here, KASAHR when opened from the cash menu below.
  EXPECT_EQ(GrupEntegrasyon, QStringLiteral("CARI"));
  // The form is closed first, so the second menu item has to open it anew with its own title and
  // kind.
  K_GenelGrupF->Close();
  Testing::Settle();
  // "Kasa > Kasa Grup Kayıt": the groups of cash movements.
  ASSERT_TRUE(AnaF->MenuItem(QStringLiteral("YKasaGrupKayit1"))->Visible());
  AnaF->MenuItem(QStringLiteral("YKasaGrupKayit1"))->Click();
  Testing::Settle();
  ASSERT_NE(K_GenelGrupF, nullptr);
  EXPECT_EQ(K_GenelGrupF->DkFormHeader1->Title(), QStringLiteral("Kasa Grup Kayıt"));
  EXPECT_EQ(GrupEntegrasyon, QStringLiteral("KASAHR"));
  K_GenelGrupF->Close();
  Testing::Settle();
}

} // namespace

namespace {

// "Cari Kodu Değiştir": a No changes nothing, another account's code (in other letters) is
// refused naming that account, a free code is taken and the card shows it.
TEST_F(K_CariKartTesti, TheCodeChangeRefusesAnotherAccountsCodeAndTakesAFreeOne) {
  ASSERT_TRUE(Gir());
  Cari(4, QStringLiteral("K4"), QStringLiteral("Ali"), QStringLiteral("Can"), QStringLiteral("Can Ltd"));
  // The code K5 is the one that the change below runs into, typed there in lower case.
  Cari(5, QStringLiteral("K5"), QStringLiteral("Ece"), QStringLiteral("Su"), QStringLiteral("Su AŞ"));
  TK_CariF *F = KartAc(4);
  ASSERT_TRUE(F);
  QString Eski, Baslik;
  QStringList Hayir, Ilk, Son;
  bool AcikKaldi = false;
  // All three attempts happen in one stay of the modal window. What they show is copied into
  // locals and checked afterwards, because the window is gone by then.
  Testing::TModalDriver Surucu([&](QWidget *W) {
    auto *K = dynamic_cast<TK_CrStKodF *>(W);
    if (!K || !K->isVisible())
      return false;
    Eski = K->EditESKI->Text();
    Baslik = K->DkFormHeader1->Title();
    K->EditYENI->setFocus();
    QTest::keyClicks(K->EditYENI, QStringLiteral("k5"));
    Cevap = mrNo;
    Mesajlar.clear();
    QTest::mouseClick(K->btnKodDegistir, Qt::LeftButton);
    // Messages and questions are put together, so the one expected entry shows both that the
    // question was asked and that no message followed the No.
    Hayir = Mesajlar + Sorular;
    Cevap = mrYes;
    Sorular.clear();
    // The same text is tried again, this time with Yes, so it gets past the question and meets the
    // check against other accounts.
    QTest::mouseClick(K->btnKodDegistir, Qt::LeftButton);
    Ilk = Mesajlar;
    // After the refusal the window must stay open, so the user can type another code.
    AcikKaldi = K->isVisible();
    K->EditYENI->selectAll();
    QTest::keyClicks(K->EditYENI, QStringLiteral("Y9"));
    Mesajlar.clear();
    // The free code Y9 is accepted and the window closes by itself. No cancel or close is sent
    // from here.
    QTest::mouseClick(K->btnKodDegistir, Qt::LeftButton);
    Son = Mesajlar;
    return true;
  });
  QTest::mouseClick(F->btnKodDegistir, Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(Surucu.Acted);
  EXPECT_EQ(Eski, QStringLiteral("K4"));
  EXPECT_EQ(Baslik, QStringLiteral("Cari Kodu Değiştir"));
  EXPECT_EQ(Hayir, QStringList{QStringLiteral("Cari Kodu Değiştirilecektir !\r\nDevam etmek istiyor musunuz?")});
  EXPECT_EQ(Ilk, QStringList{QStringLiteral("Girilen Kod\r\n\"Ece Su\" Carisine Ait")});
  EXPECT_TRUE(AcikKaldi);
  EXPECT_EQ(Son, QStringList{QStringLiteral("Cari Kodu Değiştirme İşlemi Tamamlandı..")});
  // The first account has the new code and the refused attempt did not touch the second.
  EXPECT_EQ(Oku(QStringLiteral("SELECT CARIKODU FROM CARI WHERE BLKODU=4")).toString(), QStringLiteral("Y9"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT CARIKODU FROM CARI WHERE BLKODU=5")).toString(), QStringLiteral("K5"));
  // The open card has to show the new code without being loaded again.
  EXPECT_EQ(F->Cari_Ds->FieldByName(QStringLiteral("CARIKODU"))->AsString(), QStringLiteral("Y9"));
  EXPECT_EQ(K_CrStKodF, nullptr);
}

} // namespace

namespace {

// The buttons beside the edits: a special code from those in use, the web and mail buttons
// without an address, the title of a registered taxpayer from the local list.
TEST_F(K_CariKartTesti, TheButtonsBesideTheEditsPickACodeRefuseEmptyAddressesAndTakeTheTaxpayersTitle) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=1"));
  D_Genel->Ayar_Ds->Close();
  ASSERT_TRUE(EDevletSorgusunuKapat());
  Cari(4, QStringLiteral("K4"), QStringLiteral("Ali"), QStringLiteral("Can"), QStringLiteral("Can Ltd"));
  Cari(5, QStringLiteral("K5"), QStringLiteral("Ece"), QStringLiteral("Su"), QStringLiteral("Su AŞ"));
  // Just account 5 has a second special code, so the list offered to account 4 must hold that
  // single value.
  Calistir(QStringLiteral("UPDATE CARI SET OZEL_KOD2='Bayi' WHERE BLKODU=5"));
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, TICARI_UNVANI) "
                          "VALUES (1, '1234567890', 'Deniz Gıda A.Ş.')"));
  TK_CariF *F = KartAc(4);
  ASSERT_TRUE(F);
  // The second special code: the values of OZEL_KOD2 in CARI.
  QStringList Liste;
  Testing::TModalDriver Surucu([&](QWidget *W) {
    auto *L = W->findChild<TListBox *>(QStringLiteral("ListOZELKOD"));
    auto *B = W->findChild<TButton *>(QStringLiteral("BtnOZELKODTAMAM"));
    if (!L || !B)
      return false;
    Liste = L->Items().ToStringList();
    // The first entry is "Bayi". Taking it writes the field and brings the card into edit, and
    // that edit stays open until the save at the end of the test.
    L->SetItemIndex(0);
    QTest::mouseClick(B, Qt::LeftButton);
    return true;
  });
  QTest::mouseClick(F->btnOZEL_KOD2, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Liste, QStringList{QStringLiteral("Bayi")});
  EXPECT_EQ(F->Cari_Ds->State(), dsEdit);
  EXPECT_EQ(F->Cari_Ds->FieldByName(QStringLiteral("OZEL_KOD2"))->AsString(), QStringLiteral("Bayi"));
  // No address: nothing opens.
  Mesajlar.clear();
  QTest::mouseClick(F->btnWEB, Qt::LeftButton);
  QTest::mouseClick(F->btnEMAIL, Qt::LeftButton);
  EXPECT_EQ(Mesajlar, (QStringList{QStringLiteral("Web adresi boş olduğu için sayfa açılamaz"),
                                   QStringLiteral("Mail adresi boş olduğu için E-mail atılamaz.")}));
  // The taxpayer's title: no number, an unknown one, a registered one.
  F->PageControl1->SetActivePage(F->TabTicari);
  // The three cases run on the same open edit. The empty and the unknown number must leave the
  // title "Can Ltd", and the registered one replaces it. The order matters beyond this loop: the
  // last case leaves 1234567890 in VERGI_NO, the number whose mailboxes are looked up next.
  const struct {
    const char *VergiNo;
    QString Mesaj, Unvan;
  } Durumlar[] = {
      {"", QStringLiteral("Vergi No/TC Kimlik No alanlarından birisi girilmelidir!"), QStringLiteral("Can Ltd")},
      {"1111111111", QStringLiteral("\"1111111111\" nolu firma GIB kayıtlarında bulunamadı!"), QStringLiteral("Can Ltd")},
      {"1234567890", QStringLiteral("Ticari Unvanı GIB'ten aktarıldı!."), QStringLiteral("Deniz Gıda A.Ş.")},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.VergiNo);
    F->Cari_Ds->FieldByName(QStringLiteral("VERGI_NO"))->SetAsString(QString::fromLatin1(D.VergiNo));
    Mesajlar.clear();
    QTest::mouseClick(F->btnGIBUnvan, Qt::LeftButton);
    EXPECT_EQ(Mesajlar, QStringList{D.Mesaj});
    EXPECT_EQ(F->Cari_Ds->FieldByName(QStringLiteral("UNVANI"))->AsString(), D.Unvan);
  }
  // The mailboxes of the registered taxpayer: the default first, then its aliases.
  Calistir(QStringLiteral("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) "
                          "VALUES (2, '1234567890', 'urn:mail:fatura@deniz.com')"));
  QStringList Kutular;
  {
    Testing::TModalDriver Kutu([&](QWidget *W) {
      // The list is a member of the card form but is shown inside a dialog. The right window is
      // therefore the one that contains it.
      if (!W->isAncestorOf(F->ListPostaKutusu))
        return false;
      Kutular = F->ListPostaKutusu->Items().ToStringList();
      // Index 0 is the default entry, so 1 is the alias inserted above.
      F->ListPostaKutusu->SetItemIndex(1);
      QTest::mouseClick(F->btnPostaKutusuTamam, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(F->btnPostaKutusu, Qt::LeftButton);
    Testing::Settle();
  }
  EXPECT_EQ(Kutular, (QStringList{QStringLiteral("Varsayılan"), QStringLiteral("urn:mail:fatura@deniz.com")}));
  EXPECT_EQ(F->Cari_Ds->FieldByName(QStringLiteral("EFATURA_POSTA_KUTUSU"))->AsString(),
            QStringLiteral("urn:mail:fatura@deniz.com"));
  // The e-invoice address in its dialog, with the help of its edits.
  F->Cari_Ds->FieldByName(QStringLiteral("EFATURA_KULLAN"))->SetAsInteger(1);
  // The field was set directly and not through the combo box, so the routine that enables the
  // e-invoice controls is called by hand.
  F->EFaturaKontrolleri();
  ASSERT_TRUE(F->btnEFaturaAdres->isEnabled());
  QString Yardim;
  {
    Testing::TModalDriver Adres([&](QWidget *W) {
      if (!W->isAncestorOf(F->btnEFaturaAdresTamam))
        return false;
      auto *Cadde = W->findChild<TDBEdit *>(QStringLiteral("DBEditEFATURA_ADR_CADDE"));
      Mesajlar.clear();
      // The help button reports its text as a message. It is read right here, and Mesajlar was
      // emptied just before so that nothing else gets in.
      QTest::mouseClick(W->findChild<TButton *>(QStringLiteral("btnYardimEFATURA_ADR_CADDE")), Qt::LeftButton);
      Yardim = Mesajlar.join('|');
      Cadde->setFocus();
      QTest::keyClicks(Cadde, QStringLiteral("Sahil Yolu"));
      QTest::mouseClick(F->btnEFaturaAdresTamam, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(F->btnEFaturaAdres, Qt::LeftButton);
    Testing::Settle();
  }
  EXPECT_EQ(Yardim, QStringLiteral("Meydan/bulvar/cadde/sokak/küme evler/site adı bilgileri"));
  F->DBEditUNVANI->setFocus();
  ASSERT_TRUE(Kaydet(F->Cari_Ds)) << Mesajlar.join('|').toStdString();
  // The dialog's edit works on the card's own record: the street typed there is stored by the
  // card's save and not by the dialog's button.
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_ADR_CADDE FROM CARI WHERE BLKODU=4")).toString(),
            QStringLiteral("Sahil Yolu"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_POSTA_KUTUSU FROM CARI WHERE BLKODU=4")).toString(),
            QStringLiteral("urn:mail:fatura@deniz.com"));
}

} // namespace

namespace {

// "Resim Ekle" stores the picture file the user picks in the file database and the card
// shows it; "Resmi Kaldır" takes it away after its question.
TEST_F(K_CariKartTesti, APictureIsAddedFromAFileShownAndRemoved) {
  ASSERT_TRUE(Gir());
  Cari(4, QStringLiteral("K4"), QStringLiteral("Ali"), QStringLiteral("Can"), QStringLiteral("Can Ltd"));
  const QString Dosya = Testing::Home() + QStringLiteral("cari_resim.png");
  // The picture is made on the spot, so the test needs no file delivered with it.
  QImage Resim(40, 30, QImage::Format_RGB32);
  Resim.fill(Qt::darkCyan);
  ASSERT_TRUE(Resim.save(Dosya));
  TK_CariF *F = KartAc(4);
  ASSERT_TRUE(F);
  ASSERT_TRUE(F->GroupResim->isVisibleTo(F));
  EXPECT_TRUE(F->ImageResim->Picture().isNull());
  Testing::TModalDriver Surucu([&](QWidget *W) {
    // The driver waits for the file dialog and leaves other windows alone.
    auto *D = qobject_cast<QFileDialog *>(W);
    if (!D)
      return false;
    // The file's name typed, Enter.
    D->selectFile(Dosya);
    QTest::keyClick(D, Qt::Key_Return);
    return true;
  });
  QTest::mouseClick(F->btnResimEkle, Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(Surucu.Acted);
  // The account holds the key of the stored picture in BLRSKODU, so a value above 0 shows that the
  // link was written.
  const qint64 Satir = Oku(QStringLiteral("SELECT BLRSKODU FROM CARI WHERE BLKODU=4")).toLongLong();
  EXPECT_GT(Satir, 0);
  // Adding a picture saves itself: no edit is left open that the user would have to complete.
  EXPECT_EQ(F->Cari_Ds->State(), dsBrowse);
  EXPECT_FALSE(F->ImageResim->Picture().isNull());
  auto C = Testing::OpenConnection(Testing::Home() + QStringLiteral("Database_FB/DOSYA.FDB"));
  // Opens a new query on the file database at each call, so the count before and the count after
  // the removal are both read afresh.
  auto Say = [&C] {
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE BAGKODU='CARI4'"));
    Q.Open();
    return Q.Fields()[0]->AsInteger();
  };
  EXPECT_EQ(Say(), 1);
  // Removed after a Yes.
  Cevap = mrYes;
  Sorular.clear();
  QTest::mouseClick(F->btnResimKaldir, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Resmi kaldırmak istediğinizden emin misiniz.")});
  EXPECT_TRUE(F->ImageResim->Picture().isNull());
  // The removal has to delete the stored file row as well, and not just empty the picture on the
  // card.
  EXPECT_EQ(Say(), 0);
}

} // namespace

namespace {

// One camera whose frames are a plain colour.
class TCariKamera : public TDkCameraSource {
public:
  QStringList Devices() const override { return {QStringLiteral("Ön Kamera")}; }
  // Whichever camera is selected, frames are available from here on.
  void Select(int) override { FSecili = true; }
  void Stop() override {}
  QImage CurrentFrame() const override {
    // No frame before a camera is selected. The null image keeps the driver below waiting until
    // the window has really chosen one.
    if (!FSecili)
      return QImage();
    QImage Img(64, 48, QImage::Format_RGB32);
    Img.fill(Qt::darkYellow);
    return Img;
  }

private:
  bool FSecili = false;
};

// "Web Cam": the camera's shot is stored as the account's picture.
TEST_F(K_CariKartTesti, TheWebCamerasShotBecomesThePicture) {
  ASSERT_TRUE(Gir());
  SetCameraSourceFactory([] { return std::make_unique<TCariKamera>(); });
  // Takes the factory back when the scope ends. A failed ASSERT returns early from the test, and
  // the destructor still runs then, so later tests do not get this camera.
  struct TGeriAl {
    ~TGeriAl() { SetCameraSourceFactory({}); }
  } GeriAl;
  Cari(4, QStringLiteral("K4"), QStringLiteral("Ali"), QStringLiteral("Can"), QStringLiteral("Can Ltd"));
  TK_CariF *F = KartAc(4);
  ASSERT_TRUE(F);
  Testing::TModalDriver Surucu([](QWidget *W) {
    auto *K = dynamic_cast<TDkFotoCekF *>(W);
    // Waits for the first frame to be shown, since a shot taken earlier would have no picture to
    // take.
    if (!K || !K->isVisible() || K->VideoWindow->Picture().isNull())
      return false;
    // The shot comes first and the transfer second, because the transfer hands over the picture
    // just taken.
    QTest::mouseClick(K->BtnFotoCek, Qt::LeftButton);
    QTest::mouseClick(K->BtnAktar, Qt::LeftButton);
    return true;
  });
  QTest::mouseClick(F->btnWebCam, Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(Surucu.Acted);
  // As with a picture from a file, the account must hold the key of the stored row and the card
  // must show the picture without being reopened.
  EXPECT_GT(Oku(QStringLiteral("SELECT BLRSKODU FROM CARI WHERE BLKODU=4")).toLongLong(), 0);
  EXPECT_FALSE(F->ImageResim->Picture().isNull());
}

} // namespace
