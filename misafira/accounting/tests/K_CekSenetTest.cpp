// The cheque and note card inside the running program: a new document's defaults and
// number, the layout of the kinds, the moves the card refuses, the undo of the last move as
// one transaction, the delete after the undo, the save refused while a posting runs, and
// the row description and date that reach the linked account movement.
#include "misafira/accounting/K_CekSenetU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/accounting/MuhasebeKurallariU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/shell/K_MesajU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/navigation/K_AKFKisayolFormU.h"
#include "platform/db/MemData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// The fixture signs in, opens the card and drives it the way a user does, with clicks, keys and
// actions, then checks the result twice: in the card's datasets and by SQL in the tables. A test
// calls Gir first, then KartAc, then the helpers that type, choose and run actions. Messages of
// the program collect in Mesajlar, its questions are answered by CevapSec, and the account a
// document is posted to comes from Secilen through the rules object.
class K_CekSenetKartTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    Kurallar = std::make_shared<TMuhasebeKurallariA>();
    // Secilen is read at each call, not copied here, so a test can switch the account halfway by
    // assigning it. The lambda holds this, which is why TearDown takes the rules out again before
    // the fixture goes.
    Kurallar->CariSec = [this] { return Secilen; };
    MuhasebeKurallariKaydet(Kurallar);
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    // The card goes before the base class tears down what it was opened on; deleting a null
    // pointer does nothing, so a test that never opened the card passes here too.
    delete K_CekSenetF;
    // The flag is global and one test sets it by hand; left set, it would make the saves of the
    // following tests be refused.
    gEntegrasyonCalisiyor = false;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
    Kurallar.reset();
  }
  bool Gir() {
    if (!GirisYap())
      return false;
    // Account 7 has a title and is the default of Secilen; account 8 has only a name and surname
    // and serves as the second party of an endorsement.
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, ADI) VALUES (7, 'X01', 'Xkent', 'Ali')"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI) VALUES (8, 'Y01', 'Yusuf', 'Yıl')"));
    // The principal-debtor question of a registration: No; every other question: Yes.
    CevapSec = [](const QString &ASoru) { return ASoru.startsWith(QStringLiteral("Evrak sahibi")) ? mrNo : mrYes; };
    return true;
  }
  // Key 0 goes through the main menu like a user and gives a card in insert state. Any other key
  // is put in gKartBlKodu before FormAc, because the call itself carries only the form. The result
  // is the global form pointer, so callers check it for null.
  TK_CekSenetF *KartAc(qint64 AKod = 0) {
    if (AKod == 0) {
      AnaF->MenuItem(QStringLiteral("YCekSenetGirisi1"))->Click();
    } else {
      gKartBlKodu = AKod;
      Genel::FormAc(K_CekSenetF);
    }
    Testing::Settle();
    return K_CekSenetF;
  }
  // Key events and focus depend on the active window, so it is switched when the control sits in
  // another one, and the event loop gets time to process the change.
  static void Etkin(QWidget *AKontrol) {
    if (QApplication::activeWindow() != AKontrol->window()) {
      QApplication::setActiveWindow(AKontrol->window());
      Testing::Settle();
    }
  }
  static void Yaz(TDBEdit *E, const QString &AMetin) {
    Etkin(E);
    QTest::mouseClick(E, Qt::LeftButton);
    // With the old content selected, the first key replaces it; otherwise the text would be added
    // to what the field already shows.
    E->selectAll();
    QTest::keyClicks(E, AMetin);
  }
  // Chooses the line of a combo by key, as the user does.
  static void Sec(QComboBox *C, const QString &AMetin) {
    Etkin(C);
    C->setFocus();
    const int Hedef = C->findText(AMetin);
    // A fatal assertion leaves only this helper, not the test that called it, and it compiles only
    // because the helper returns void.
    ASSERT_GE(Hedef, 0) << AMetin.toStdString();
    QTest::keyClick(C, Qt::Key_Home);
    for (int I = 0; I < Hedef; ++I)
      QTest::keyClick(C, Qt::Key_Down);
    Testing::Settle();
  }
  static void Bas(TAction *A) {
    // A refused action may end in EAbort after its message, which is an expected outcome here.
    // Other exceptions pass through and fail the test.
    try {
      A->Execute();
    } catch (const EAbort &) {
    }
    Testing::Settle();
  }
  // A new document typed in on the card and saved: its key.
  qint64 YeniEvrak(TK_CekSenetF *F, const QString &ATutar = QStringLiteral("100")) {
    Yaz(F->DBEditVADESI, QStringLiteral("01.06.2027"));
    Yaz(F->DBEditTUTARI, ATutar);
    Bas(F->DsPost);
    return F->CekSenet_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  }
  // Moves the open document to the state with that text and saves.
  void Tasi(TK_CekSenetF *F, const QString &ADurum) {
    Bas(F->DsRefresh);
    F->CekSenet_Ds->Edit();
    Sec(F->DBComboEVRAK_DURUMU, ADurum);
    Bas(F->DsPost);
  }
  int Say(const QString &ASql) { return Oku(ASql).toInt(); }
  // The empty check is needed because last() must not be called on an empty list.
  QString Son() const { return Mesajlar.isEmpty() ? QString() : Mesajlar.last(); }

  std::shared_ptr<TMuhasebeKurallariA> Kurallar;
  qint64 Secilen = 7;
};

TEST_F(K_CekSenetKartTesti, ANewDocumentIsACustomerChequeInThePortfolioNumberedByItsKey) {
  ASSERT_TRUE(Gir());
  TK_CekSenetF *F = KartAc();
  ASSERT_NE(F, nullptr);
  ASSERT_EQ(F->CekSenet_Ds->State(), dsInsert);
  EXPECT_EQ(F->DBComboEVRAK_TURU->Text(), QStringLiteral("Müşteri Çeki"));
  EXPECT_EQ(F->CekSenet_Ds->FieldByName(QStringLiteral("EVRAK_DURUMU"))->AsInteger(), 11);
  // Both sides are reduced to the day, so a time part cannot make them differ.
  EXPECT_EQ(DateTimeToQDate(F->CekSenet_Ds->FieldByName(QStringLiteral("TARIHI"))->AsDateTime()),
            DateTimeToQDate(gDkZenvaraGenel->ServerDate));
  const qint64 K = YeniEvrak(F);
  ASSERT_GT(K, 0) << Mesajlar.join('|').toStdString();
  // The number is CS and the key padded with zeros to eight digits: key 25 gives CS00000025.
  EXPECT_EQ(Oku(QStringLiteral("SELECT EVRAK_NO FROM CEK_SENET WHERE BLKODU=?"), {K}).toString(),
            QStringLiteral("CS%1").arg(K, 8, 10, QLatin1Char('0')));
  // Saving a new document also writes its first move and one movement on account 7, the one
  // CariSec returned.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET_DT WHERE BLCSKODU=%1").arg(K)), 1);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLCRKODU=7 AND ENTEGRASYON='CEKSEN'")), 1);
  // The save must release the posting flag, or the next one would be refused.
  EXPECT_FALSE(gEntegrasyonCalisiyor);
  EXPECT_EQ(F->CSDt_Ds->RecordCount(), 1);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_CekSenet_kart.png")).isEmpty());
}

// "Kısayollar" on the tool bar, and its F12, open the shortcut dialog of the card's actions.
TEST_F(K_CekSenetKartTesti, TheShortcutsToolButtonAndF12OpenTheCardsShortcutDialog) {
  ASSERT_TRUE(Gir());
  TK_CekSenetF *F = KartAc();
  ASSERT_NE(F, nullptr);
  F->CekSenet_Ds->Cancel();
  EXPECT_EQ(F->btnKisayollar->Caption(), QStringLiteral("Kısayollar"));
  EXPECT_TRUE(F->btnKisayollar->isVisible());
  Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_CekSenet_kisayollar.png"));
  // The same check runs for the click and for the key. Adlar and Acildi are declared inside the
  // loop so that the second pass cannot succeed on results of the first.
  for (const bool Tus : {false, true}) {
    SCOPED_TRACE(Tus ? "F12" : "the button");
    QStringList Adlar;
    bool Acildi = false;
    // The handler is set up before the click or key, since a modal dialog keeps control until it
    // closes. The Close at its end is what lets the test go on.
    Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *K) {
      Acildi = true;
      EXPECT_EQ(K->ActionList, F->ActionKS);
      for (K->Kisayol_T->First(); !K->Kisayol_T->Eof(); K->Kisayol_T->Next())
        Adlar << K->Kisayol_T->FieldByName(QStringLiteral("NAME"))->AsString();
      K->Close();
    });
    if (Tus) {
      QApplication::setActiveWindow(F->window());
      F->DBEditEVRAK_NO->setFocus();
      QTest::keyClick(F->DBEditEVRAK_NO, Qt::Key_F12);
    } else {
      QTest::mouseClick(F->btnKisayollar, Qt::LeftButton);
    }
    Testing::Settle();
    EXPECT_TRUE(Acildi);
    EXPECT_TRUE(Adlar.contains(QStringLiteral("CariyiAc"))) << Adlar.join(',').toStdString();
    EXPECT_TRUE(Adlar.contains(QStringLiteral("SonIslemiSil")));
  }
}

TEST_F(K_CekSenetKartTesti, TheKindsSetTheLayoutAndAnOwnChequeNeedsItsBank) {
  ASSERT_TRUE(Gir());
  TK_CekSenetF *F = KartAc();
  ASSERT_NE(F, nullptr);
  Sec(F->DBComboEVRAK_TURU, QStringLiteral("Kendi Senedim"));
  EXPECT_EQ(F->CekSenet_Ds->FieldByName(QStringLiteral("EVRAK_DURUMU"))->AsInteger(), 41);
  // isVisibleTo asks whether the group is hidden relative to the card, so the answer does not
  // depend on the card itself being on screen.
  EXPECT_FALSE(F->GroupKefil->isVisibleTo(F));
  EXPECT_FALSE(F->GroupODKS->isVisibleTo(F));
  EXPECT_FALSE(F->GroupCiro->isVisibleTo(F));
  EXPECT_EQ(F->LabelKESIDE_YERI->Caption(), QStringLiteral("Mahkeme Yeri"));
  Sec(F->DBComboEVRAK_TURU, QStringLiteral("Kendi Çekim"));
  EXPECT_EQ(F->CekSenet_Ds->FieldByName(QStringLiteral("EVRAK_DURUMU"))->AsInteger(), 31);
  EXPECT_TRUE(F->GroupBanka->isVisibleTo(F));
  EXPECT_EQ(F->LabelKESIDE_YERI->Caption(), QStringLiteral("Keşide Yeri"));
  // Date and amount are valid, so the bank is what the save objects to; the document stays in
  // insert state and no row is written.
  YeniEvrak(F);
  EXPECT_EQ(F->CekSenet_Ds->State(), dsInsert);
  EXPECT_EQ(Son(), QStringLiteral("Eksik/Geçersiz bilgi girişi : Banka Adı"));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET")), 0);
}

TEST_F(K_CekSenetKartTesti, TheCardRefusesTheMovesItsStatesDoNotAllow) {
  ASSERT_TRUE(Gir());
  TK_CekSenetF *F = KartAc();
  const qint64 K = YeniEvrak(F);
  ASSERT_GT(K, 0);
  // Into the bank, then "Ciro Edildi" from there: refused, the state stays.
  Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI, BANKA_SUBEKODU) VALUES (1, 'ZIRAAT', '001')"));
  Bas(F->DsRefresh);
  F->CekSenet_Ds->Edit();
  Sec(F->DBComboEVRAK_DURUMU, QStringLiteral("Takasta"));
  // The line of the combo joins the bank's name and branch code from the row inserted above.
  Sec(F->DBComboBANKA_ADI, QStringLiteral("ZIRAAT 001"));
  Bas(F->DsPost);
  ASSERT_EQ(Oku(QStringLiteral("SELECT EVRAK_DURUMU FROM CEK_SENET WHERE BLKODU=?"), {K}).toInt(), 12)
      << Mesajlar.join('|').toStdString();
  F->CekSenet_Ds->Edit();
  Sec(F->DBComboEVRAK_DURUMU, QStringLiteral("Ciro Edildi"));
  Bas(F->DsPost);
  EXPECT_EQ(Son(), QStringLiteral("Bankada olan evrak üzerinde yalnızca Tahsil veya Portföy işlemi yapılabilir."));
  EXPECT_EQ(F->CekSenet_Ds->State(), dsEdit);
  // The refused save leaves the card in edit state, so the edit is dropped before the next case
  // reloads the document.
  Bas(F->DsCancel);
  EXPECT_EQ(Oku(QStringLiteral("SELECT EVRAK_DURUMU FROM CEK_SENET WHERE BLKODU=?"), {K}).toInt(), 12);

  // An endorsed document goes only back to the portfolio.
  Calistir(QStringLiteral("UPDATE CEK_SENET SET EVRAK_DURUMU=14 WHERE BLKODU=?"), {K});
  // The state was written straight into the table, past the card's own checks, so the card has to
  // reload before it can judge the move from 14.
  Bas(F->DsRefresh);
  F->CekSenet_Ds->Edit();
  Sec(F->DBComboEVRAK_DURUMU, QStringLiteral("Tahsil Edildi"));
  Bas(F->DsPost);
  EXPECT_EQ(Son(), QStringLiteral("Ciro edilen evrak sadece portföy durumuna alınabilir."));
  Bas(F->DsCancel);

  // An own cheque paid from the bank cannot be edited.
  Calistir(QStringLiteral("UPDATE CEK_SENET SET EVRAK_TURU=3, EVRAK_DURUMU=32 WHERE BLKODU=?"), {K});
  Bas(F->DsRefresh);
  // Emptied so that the message checked below can come only from this attempt to edit.
  Mesajlar.clear();
  try {
    F->CekSenet_Ds->Edit();
  } catch (const EAbort &) {
  }
  EXPECT_NE(F->CekSenet_Ds->State(), dsEdit);
  EXPECT_EQ(Son(), QStringLiteral("\"Ödenmedi\" durumunda olmayan evrakta düzenleme yapılamaz."));
}

TEST_F(K_CekSenetKartTesti, TheUndoTakesTheLastMoveAndTheDeleteFollowsIt) {
  ASSERT_TRUE(Gir());
  TK_CekSenetF *F = KartAc();
  const qint64 K = YeniEvrak(F);
  ASSERT_GT(K, 0);
  // Only the registration: no undo.
  Mesajlar.clear();
  // The registration is the document's only move at this point, and it can go only together with
  // the document.
  Bas(F->SonIslemiSil);
  EXPECT_EQ(Son(), QStringLiteral("İlk hareket çek kaydı ile silinebilir."));
  // Collected in cash: two moves; the delete is refused.
  Tasi(F, QStringLiteral("Tahsil Edildi"));
  ASSERT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET_DT WHERE BLCSKODU=%1").arg(K)), 2)
      << Mesajlar.join('|').toStdString();
  ASSERT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCSKODU=%1").arg(K)), 1);
  // With two moves present the delete is refused; the undo below has to bring the document back to
  // its registration first.
  Bas(F->DsDelete);
  EXPECT_EQ(Son(), QStringLiteral("Öncelikle işlem hareketlerini silmelisiniz."));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET")), 1);
  // One undo: back in the portfolio, the cash row and the row gone.
  Bas(F->SonIslemiSil);
  // The undo sets the state from 13 back to 11 and removes both the move and its cash row.
  EXPECT_EQ(Oku(QStringLiteral("SELECT EVRAK_DURUMU FROM CEK_SENET WHERE BLKODU=?"), {K}).toInt(), 11);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET_DT WHERE BLCSKODU=%1").arg(K)), 1);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCSKODU=%1").arg(K)), 0);
  EXPECT_FALSE(F->CekSenetten);
  // Now the delete takes the registration movement with it.
  Bas(F->DsDelete);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET")), 0);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET_DT")), 0);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE ENTEGRASYON='CEKSEN'")), 0);
  // The deletion of the document leaves one entry in the log.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM DELETE_LOG WHERE TABLO='CEK_SENET'")), 1);
}

TEST_F(K_CekSenetKartTesti, AnUndoWhoseSaveIsRefusedLeavesPostingRowAndState) {
  ASSERT_TRUE(Gir());
  TK_CekSenetF *F = KartAc();
  const qint64 K = YeniEvrak(F);
  Tasi(F, QStringLiteral("Tahsil Edildi"));
  ASSERT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCSKODU=%1").arg(K)), 1);
  Calistir(QStringLiteral("CREATE EXCEPTION E_CEKSENET_TEST 'geri alma reddedildi'"));
  // The trigger fires only for the change from 13 to 11, which is the undo's own write; the
  // earlier move from 11 to 13 passes.
  Calistir(QStringLiteral("CREATE TRIGGER T_CEKSENET_TEST FOR CEK_SENET BEFORE UPDATE AS BEGIN "
                          "IF (NEW.EVRAK_DURUMU = 11 AND OLD.EVRAK_DURUMU = 13) THEN EXCEPTION E_CEKSENET_TEST; END"));
  bool Hata = false;
  // Execute is called directly instead of through Bas, because the database error may arrive here
  // as an exception, which Bas would let through. An exception and a message both count as a
  // reported failure.
  try {
    F->SonIslemiSil->Execute();
  } catch (const EAbort &) {
  } catch (const std::exception &) {
    Hata = true;
  }
  Testing::Settle();
  EXPECT_TRUE(Hata || !Mesajlar.isEmpty());
  // State, moves and cash row must all be as before the undo. If its steps were committed
  // separately, the posting could be gone while the state still said 13.
  EXPECT_EQ(Oku(QStringLiteral("SELECT EVRAK_DURUMU FROM CEK_SENET WHERE BLKODU=?"), {K}).toInt(), 13);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET_DT WHERE BLCSKODU=%1").arg(K)), 2);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCSKODU=%1").arg(K)), 1);
  EXPECT_FALSE(F->CekSenetten);
  EXPECT_NE(F->CekSenet_Ds->State(), dsEdit);
}

TEST_F(K_CekSenetKartTesti, NoSaveWhileAPostingRuns) {
  ASSERT_TRUE(Gir());
  TK_CekSenetF *F = KartAc();
  // Set after the card is open, so that it is the save that meets the running posting.
  gEntegrasyonCalisiyor = true;
  YeniEvrak(F);
  EXPECT_EQ(Son(), QStringLiteral("Şu an entegrasyon işlemi yapılıyor.\r\nDiğer işlem bittikten sonra yeniden deneyiniz."));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET")), 0);
  EXPECT_EQ(F->CekSenet_Ds->State(), dsInsert);
}

TEST_F(K_CekSenetKartTesti, TheRowsDescriptionAndDateReachTheLinkedMovement) {
  ASSERT_TRUE(Gir());
  TK_CekSenetF *F = KartAc();
  const qint64 K = YeniEvrak(F);
  // Endorsed to Y: the second row links Y's movement.
  Secilen = 8;
  // The registration was posted to account 7; Secilen is 8 by now, so this move takes the other
  // account.
  Tasi(F, QStringLiteral("Ciro Edildi"));
  ASSERT_EQ(F->CSDt_Ds->RecordCount(), 2) << Mesajlar.join('|').toStdString();
  F->CSDt_Ds->Last();
  const QString Bag = F->CSDt_Ds->FieldByName(QStringLiteral("BAG_NO"))->AsString();
  ASSERT_TRUE(Bag.startsWith(QStringLiteral("CH")));
  // BAG_NO is CH followed by the key of the account movement: CH25 gives 25.
  const qint64 Hareket = Bag.mid(2).toLongLong();
  const QString No = Oku(QStringLiteral("SELECT EVRAK_NO FROM CEK_SENET WHERE BLKODU=?"), {K}).toString();
  // The description: typed into the dialog, "Tamam", then Yes.
  QTimer::singleShot(0, [] {
    // Queued before the action runs, because the dialog blocks; the timer fires inside the
    // dialog's own event loop.
    ASSERT_TRUE(K_MesajF && K_MesajF->isVisible());
    K_MesajF->Memo1->selectAll();
    QTest::keyClicks(K_MesajF->Memo1, QStringLiteral("ilk ciro"));
    QTest::mouseClick(K_MesajF->BtnEvet, Qt::LeftButton);
  });
  Bas(F->AciklamaGir);
  // The movement gets the document number, a dash and the typed text, as in "CS00000001 - ilk
  // ciro".
  EXPECT_EQ(Oku(QStringLiteral("SELECT ACIKLAMA1 FROM CARIHR WHERE BLKODU=?"), {Hareket}).toString(),
            No + QStringLiteral(" - ilk ciro"));
  // The date: the dialog with the main form's date panel.
  F->CSDt_Ds->Last();
  QTimer::singleShot(0, [] {
    AnaF->DATEISTRH->SetDate(EncodeDate(2027, 2, 3));
    QTest::mouseClick(AnaF->BtnISLTRHDEG, Qt::LeftButton);
  });
  Bas(F->TarihDegistir);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KAYIT_TARIHI FROM CARIHR WHERE BLKODU=?"), {Hareket}).toDate(), QDate(2027, 2, 3));
  // The new date reaches the linked movement and this one move; the registration keeps its own
  // date.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CEK_SENET_DT WHERE TARIHI='2027-02-03'")), 1);
}

TEST_F(K_CekSenetKartTesti, TheSpecialCodeOffersUsedValuesTheAmountShowsTheCurrencyAndNoApostropheIsTyped) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("UPDATE AYAR SET PARASIMGE='TL'"));
  Calistir(QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_TURU, EVRAK_DURUMU, TARIHI, EVRAK_NO, TUTARI, OZEL_KODU, "
                          "PROTESTO_OLDU) VALUES (900, 1, 11, CURRENT_DATE, 'ESKI1', 5, 'KASA-A', '0')"));
  // Reopened so that the settings dataset holds the new currency symbol before the card is opened
  // and shows it.
  D_Genel->Ayar_Ds->Close();
  D_Genel->Ayar_Ds->Open();
  TK_CekSenetF *F = KartAc();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->LabelPARASIMGE->Caption(), QStringLiteral("TL"));
  // An apostrophe typed into an edit is swallowed; the rest arrives.
  Yaz(F->DBEditKESIDE_YERI, QStringLiteral("Bakirkoy'de"));
  EXPECT_EQ(F->DBEditKESIDE_YERI->text(), QStringLiteral("Bakirkoyde"));
  // "..." beside the special code: the values of the column, the chosen one goes in.
  QStringList Liste;
  // The driver must exist before the click that opens the modal dialog. It returns false for a
  // window without the list and the button, and true once it has made the choice.
  Testing::TModalDriver Surucu([&](QWidget *W) {
    auto *L = W->findChild<TListBox *>(QStringLiteral("ListOZELKOD"));
    auto *B = W->findChild<TButton *>(QStringLiteral("BtnOZELKODTAMAM"));
    if (!L || !B)
      return false;
    Testing::Settle();
    // Copied out while the dialog is open, so that the check below does not depend on its list
    // still existing.
    Liste = L->Items().ToStringList();
    L->SetItemIndex(int(Liste.indexOf(QStringLiteral("KASA-A"))));
    B->Click();
    return true;
  });
  Etkin(F->btnOzelKodu);
  QTest::mouseClick(F->btnOzelKodu, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Surucu.Acted);
  EXPECT_TRUE(Liste.contains(QStringLiteral("KASA-A"))) << Liste.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(F->CekSenet_Ds->FieldByName(QStringLiteral("OZEL_KODU"))->AsString(), QStringLiteral("KASA-A"));
}

} // namespace
