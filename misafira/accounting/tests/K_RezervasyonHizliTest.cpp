// The room rack's quick charge from the room popup, with the accounting rules registered:
// the right and the stay it needs, the charge and its payment with their descriptions, the
// account by the stay's responsibility, the holder's account made first, the charge alone,
// a bank kind without and with a bank, both rows in one transaction, and the pair in the
// financial daily list.
#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/F_MaliU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"
#include "misafira/frontoffice/tests/RafTestAraclari.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using namespace K_RezKFixture;

// Drives the quick charge of the room rack's popup as a clerk would and checks the rows it leaves
// in CARIHR. A test signs in with Gir, puts a stay into the database with Konak, opens the rack
// through Popup and enters the charge through Harcama, in that order. Hareketler then reads the
// rows back on a connection of its own. Messages collect in Mesajlar and exceptions in Hatalar, so
// a test can tell a refusal from an error.
class K_RezervasyonHizliTesti : public K_RezKartTesti {
protected:
  // The accounting module is registered before the base SetUp so that its rules are already in
  // place while the base prepares the test. Account 900 gets a fixed key because Konak(900, 1)
  // later names it as the responsible account.
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    K_RezKartTesti::SetUp();
    Oda101 = Oda(QStringLiteral("101"), {{QStringLiteral("YTIP1"), QStringLiteral("1")}, {QStringLiteral("YCESIT1"), 0}});
    Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) "
                            "VALUES (900, 'F900', 'Firma', 'Bey', 'Firma A.Ş.')"));
  }
  // The forms go before the base tears down what they were opened on. The rules and both hooks are
  // globals that outlive the fixture, so they are cleared here; otherwise the next test in the
  // same process would start with them set.
  void TearDown() override {
    delete F_MaliF;
    delete K_RezervasyonF;
    K_RezKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
    OdemeKartiAcici = nullptr;
    HareketBankaSecici = nullptr;
    if (Application)
      Application->OnException = OncekiHata;
  }
  // Signs in and only then swaps the application's exception handler, keeping the old one for
  // TearDown. From here on an exception that reaches the application ends up in Hatalar, which the
  // tests check for being empty or, for the refused payment, not empty.
  bool Gir(const QString &AUser = QStringLiteral("SYSDBA"), const QString &APassword = OnBuroTest::CFabrikaSifresi) {
    if (!GirisYap(AUser, APassword))
      return false;
    BilgiMesajlariniAl();
    OncekiHata = Application->OnException;
    Application->OnException = [this](TObject *, const Exception &E) { Hatalar << E.Message; };
    return true;
  }
  // Ali's stay in 101 from today, with its responsibility.
  qint64 Konak(qint64 ASorumlu = 0, int ASorumluluk = 0) {
    const QDate Bugun = QDate::currentDate();
    const qint64 Rez = Kayit(0, QDateTime(Bugun, QTime(10, 0)), QDateTime(Bugun.addDays(2), QTime(12, 0)),
                             {{Ali, Oda101, 1, 1}}, 100);
    // The responsibility is written straight to the stay's row. An ASorumlu of 0 becomes NULL, so
    // Konak() leaves the stay without a responsible account, while Konak(900, 1) stores 900 and 1.
    Calistir(QStringLiteral("UPDATE REZERVASYON SET BLMALISORUMLU=?, SORUMLULUK=? WHERE BLRZKODU=?"),
             {ASorumlu > 0 ? QVariant(ASorumlu) : QVariant(), ASorumluluk, Rez});
    return Rez;
  }
  // The rack with the popup of room 101 and its first stay node selected (none: no node).
  TK_RezervasyonF *Popup(bool ADugumSec = true) {
    Genel::FormAc(K_RezervasyonF);
    Testing::Settle();
    TK_RezervasyonF *F = K_RezervasyonF;
    if (!F)
      return nullptr;
    F->rzGrafikEasyListView->setCurrentIndex(RafTest::Kutu(F, QStringLiteral("101")));
    F->OdaPopupGoster(F->FCurrOda);
    Testing::Settle();
    TTreeNodes *N = F->TreeViewRezBilgileri->Items();
    // The selection is emptied first, so Popup(false) really has no node even if the tree selected
    // one by itself. Otherwise the first node with a reservation key above 0 is taken; nodes
    // without a key are passed over.
    F->TreeViewRezBilgileri->SetSelected(nullptr);
    if (ADugumSec)
      for (int I = 0; I < N->Count(); ++I)
        if (TK_RezervasyonF::DugumRezKodu(N->Item(I)) > 0) {
          F->TreeViewRezBilgileri->SetSelected(N->Item(I));
          break;
        }
    Mesajlar.clear();
    return F;
  }
  // "Harcama Ekle" clicked, AIcinde run on the panel's dialog; AIcinde closes it (Tamam or Vazgeç).
  bool Harcama(TK_RezervasyonF *F, const std::function<void(QWidget *)> &AIcinde) {
    // The driver must be waiting before the click, because the dialog runs modally and AIcinde can
    // only act from inside it. Other windows are turned down with false, so the driver keeps
    // waiting for the one that holds PanelODEME. The result is true only if AIcinde ran, which
    // makes false mean that the panel never opened.
    auto Surucu = std::make_unique<Testing::TModalDriver>([F, AIcinde](QWidget *W) {
      if (!W->isAncestorOf(F->PanelODEME) || !F->PanelODEME->isVisible())
        return false;
      AIcinde(W);
      return true;
    });
    QTest::mouseClick(F->BtnHarcamaEkle, Qt::LeftButton);
    Testing::Settle();
    return Surucu->Acted;
  }
  // Simulated keys depend on the focus, and activating a window takes effect asynchronously. Both
  // the activation and the focus are therefore waited for before anything is typed.
  static void Odakla(QWidget *AKontrol) {
    QWidget *W = AKontrol->window();
    if (!W->isActiveWindow()) {
      W->activateWindow();
      EXPECT_TRUE(Testing::WaitFor([W] { return W->isActiveWindow(); }));
    }
    AKontrol->setFocus();
    EXPECT_TRUE(Testing::WaitFor([AKontrol] { return AKontrol->hasFocus(); }));
  }
  static void TutarYaz(QWidget *AEdit, const QString &ATutar) {
    Odakla(AEdit);
    // Selecting the old text makes the typed amount replace it instead of being added to the
    // decimals already there.
    if (auto *L = qobject_cast<QLineEdit *>(AEdit))
      L->selectAll();
    QTest::keyClicks(AEdit, ATutar);
  }
  // A choice of a combo by its first letter (a letter of its own: the test types faster
  // than the letters of one search would join).
  static void Harf(QWidget *ACombo, Qt::Key AKey) {
    QApplication::setKeyboardInputInterval(0);
    Odakla(ACombo);
    QTest::keyClick(ACombo, AKey);
  }
  // One row of CARIHR. It is filled by position in Hareketler, so the order of the members has to
  // follow the order of the columns in that SELECT.
  struct THareket {
    qint64 Cari;
    double Borc, Alacak;
    int Tur;
    QString Ozel, Aciklama1, Aciklama2, Banka;
  };
  // Reads on a separate connection, so the result is what was committed and not what a form still
  // holds. Ordering by BLKODU gives the rows in key order, and the tests rely on it: the charge is
  // L[0] and its payment L[1].
  QList<THareket> Hareketler(qint64 ARez) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT BLCRKODU, BORC, ALACAK, ISLEM_TURU, OZEL_KODU, ACIKLAMA1, ACIKLAMA2, "
                                    "BANKA_ADI FROM CARIHR WHERE BLRZNO=%1 ORDER BY BLKODU")
                         .arg(ARez));
    Q.Open();
    QList<THareket> L;
    for (; !Q.Eof(); Q.Next())
      L << THareket{Q.Fields()[0]->AsLargeInt(), Q.Fields()[1]->AsFloat(), Q.Fields()[2]->AsFloat(),
                    Q.Fields()[3]->AsInteger(), Q.Fields()[4]->AsString(), Q.Fields()[5]->AsString(),
                    Q.Fields()[6]->AsString(), Q.Fields()[7]->AsString()};
    return L;
  }
  // Gives 0 when Ali has no account yet, since an empty result converts to 0. The bar charge test
  // uses that to prove that the account was made by the charge.
  qint64 SahipHesabi() { return Oku(QStringLiteral("SELECT BLKODU FROM CARI WHERE BLMUSKODU=?"), {Ali}).toLongLong(); }

  qint64 Oda101 = 0, Ali = 0;
  QStringList Hatalar;
  TExceptionEvent OncekiHata;
};

} // namespace

// The user holds only REZERVASYONKONTROL, enough to open the rack but not to add a record. The
// panel must not open, so Harcama returns false and its Vazgeç click never runs.
TEST_F(K_RezervasyonHizliTesti, TheRightAndAStayComeFirst) {
  Personel(31, QStringLiteral("AYSE"), QStringLiteral("ayse1"), {QStringLiteral("REZERVASYONKONTROL")});
  ASSERT_TRUE(Gir(QStringLiteral("AYSE"), QStringLiteral("ayse1")));
  const qint64 Rez = Konak();
  TK_RezervasyonF *F = Popup();
  ASSERT_TRUE(F);
  bool Acildi = Harcama(F, [F](QWidget *) { QTest::mouseClick(F->btnVazgec, Qt::LeftButton); });
  EXPECT_FALSE(Acildi);
  ASSERT_EQ(Mesajlar.size(), 1);
  // Only the end of the message is compared; whatever precedes the refusal is left open.
  EXPECT_TRUE(Mesajlar[0].endsWith(QStringLiteral("Kayıt eklemek için yetkiniz yok."))) << Mesajlar[0].toStdString();
  EXPECT_TRUE(Hareketler(Rez).isEmpty());
}

// The stay exists, but no node of the tree is selected, so the refusal comes from the missing
// selection and not from missing data.
TEST_F(K_RezervasyonHizliTesti, WithoutAStayNodeThereIsNoBed) {
  ASSERT_TRUE(Gir());
  Konak();
  TK_RezervasyonF *F = Popup(false);
  ASSERT_TRUE(F);
  EXPECT_FALSE(Harcama(F, [F](QWidget *) { QTest::mouseClick(F->btnVazgec, Qt::LeftButton); }));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Seçtiğiniz Odaya ait yatak bulunamadı")});
}

TEST_F(K_RezervasyonHizliTesti, ABarChargePaidAtOnceIsAPairOnTheHoldersNewAccountAndInTheDailyList) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  // The holder must have no account at this point, or the check further down could not show that
  // the charge created it.
  ASSERT_EQ(SahipHesabi(), 0);
  TK_RezervasyonF *F = Popup();
  ASSERT_TRUE(F);
  // Esc closes the panel: nothing is written.
  EXPECT_TRUE(Harcama(F, [F](QWidget *W) {
    TutarYaz(F->CalcHARCAMA, QStringLiteral("70"));
    QTest::keyClick(W, Qt::Key_Escape);
  }));
  EXPECT_TRUE(Hareketler(Rez).isEmpty());
  // Each entry starts from a fresh Popup, which selects the stay node again and clears the
  // messages.
  F = Popup();
  bool Gorunum = false;
  EXPECT_TRUE(Harcama(F, [&](QWidget *W) {
    // "Peşin Ödeme" ticked: the payment follows the charge.
    Gorunum = F->CheckPESIN->Checked() && !F->GroupBANKA->isVisible() && F->ComboISTURU->Text() == QStringLiteral("Nakit");
    TutarYaz(F->CalcHARCAMA, QStringLiteral("100"));
    // The payment was not typed. It took over the 100 of the charge because "Peşin Ödeme" is
    // ticked.
    EXPECT_DOUBLE_EQ(F->CalcODEME->Value(), 100);
    Harf(F->RxDBComboBox1, Qt::Key_B);
    EXPECT_EQ(F->RxDBComboBox1->Text(), QStringLiteral("Bar"));
    EXPECT_FALSE(Testing::SaveScreenshot(W->grab(), QStringLiteral("K_Rezervasyon_hizli_odeme.png")).isEmpty());
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
  }));
  EXPECT_TRUE(Gorunum);
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
  const qint64 Sahip = SahipHesabi();
  ASSERT_GT(Sahip, 0);
  const auto L = Hareketler(Rez);
  ASSERT_EQ(L.size(), 2);
  // The charge is kind 7 with 100 in BORC, the payment kind 1 with 100 in ALACAK. Each row leaves
  // the other column at 0, so the pair balances.
  EXPECT_EQ(L[0].Tur, 7);
  EXPECT_DOUBLE_EQ(L[0].Borc, 100);
  EXPECT_DOUBLE_EQ(L[0].Alacak, 0);
  EXPECT_EQ(L[1].Tur, 1);
  EXPECT_DOUBLE_EQ(L[1].Alacak, 100);
  EXPECT_DOUBLE_EQ(L[1].Borc, 0);
  // Both rows carry the same account, code and descriptions; the description is built from the
  // room number and the chosen code, "101" and "Bar".
  for (const THareket &H : L) {
    EXPECT_EQ(H.Cari, Sahip);
    EXPECT_EQ(H.Ozel, QStringLiteral("Bar"));
    EXPECT_EQ(H.Aciklama1, QStringLiteral("101 Nolu Oda Bar"));
    EXPECT_EQ(H.Aciklama2, QStringLiteral("101 Nolu Oda Bar"));
  }

  // The financial daily list of the day shows the pair.
  Genel::FormAc(F_MaliF);
  Testing::Settle();
  ASSERT_NE(F_MaliF, nullptr);
  Odakla(F_MaliF->DateRAPOR);
  // F2 on the report date runs the list, after which the stay is looked up by its reservation key.
  QTest::keyClick(F_MaliF->DateRAPOR, Qt::Key_F2);
  Testing::Settle();
  ASSERT_TRUE(F_MaliF->Arama_Q->Locate(QStringLiteral("BLRZKODU"), Rez));
  // The one stay shows both sides of the pair: the bar charge of 100 under DIGER, and the cash
  // payment of 100 under NAKIT and TAHSILAT.
  EXPECT_DOUBLE_EQ(F_MaliF->Arama_Q->FieldByName(QStringLiteral("DIGER"))->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(F_MaliF->Arama_Q->FieldByName(QStringLiteral("NAKIT"))->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(F_MaliF->Arama_Q->FieldByName(QStringLiteral("TAHSILAT"))->AsFloat(), 100);
  EXPECT_EQ(F_MaliF->Arama_Q->FieldByName(QStringLiteral("BAS"))->AsString(), QStringLiteral("Sıfr"));
}

// The panel opens with the charge's "0,00" focused and selected: what the clerk types at
// once is the amount (before, the keys went after the full decimals and were refused).
TEST_F(K_RezervasyonHizliTesti, AFreshQuickPaymentTakesTheAmountTypedAtOnce) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  TK_RezervasyonF *F = Popup();
  ASSERT_TRUE(F);
  QString Secili;
  EXPECT_TRUE(Harcama(F, [&](QWidget *W) {
    // The focus is waited for but not set, and the keys below go in without TutarYaz. Its
    // selectAll would hide whether the panel itself selects the amount.
    ASSERT_TRUE(Testing::WaitFor([&] { return F->CalcHARCAMA->hasFocus(); }));
    Secili = F->CalcHARCAMA->selectedText();
    QTest::keyClicks(F->CalcHARCAMA, QStringLiteral("350"));
    EXPECT_DOUBLE_EQ(F->CalcODEME->Value(), 350);
    EXPECT_FALSE(Testing::SaveScreenshot(W->grab(), QStringLiteral("K_Rezervasyon_hizli_odeme_350.png")).isEmpty());
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
  }));
  EXPECT_EQ(Secili, QStringLiteral("0,00"));
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
  const auto L = Hareketler(Rez);
  ASSERT_EQ(L.size(), 2);
  EXPECT_DOUBLE_EQ(L[0].Borc, 350);
  EXPECT_DOUBLE_EQ(L[1].Alacak, 350);
}

// Three entries on one stay must leave three rows: two for the room charge of 40 and its payment,
// one for the unpaid bar charge of 25, none for the charge of 0. With account 900 and
// responsibility 1, the room charge goes to 900 while the bar charge stays with the holder.
TEST_F(K_RezervasyonHizliTesti, TheChargeAloneAChargeOfZeroAndTheResponsibleAccount) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak(900, 1);
  // The holder's account is made beforehand here, so that its key is known for the comparison with
  // the bar charge.
  const qint64 Sahip = CariHesap(Ali);
  TK_RezervasyonF *F = Popup();
  ASSERT_TRUE(F);
  // A room charge of 40 paid at once: both on the responsible account.
  EXPECT_TRUE(Harcama(F, [F](QWidget *) {
    TutarYaz(F->CalcHARCAMA, QStringLiteral("40"));
    Harf(F->RxDBComboBox1, Qt::Key_O);
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
  }));
  // A bar charge of 25, not paid: the charge alone, on the holder's account.
  F = Popup();
  EXPECT_TRUE(Harcama(F, [F](QWidget *) {
    TutarYaz(F->CalcHARCAMA, QStringLiteral("25"));
    Harf(F->RxDBComboBox1, Qt::Key_B);
    Odakla(F->CheckPESIN);
    // The click lands 6 pixels from the left edge, on the box itself. Unticking must disable the
    // payment and set it back to 0, or a payment row would follow the charge.
    QTest::mouseClick(F->CheckPESIN, Qt::LeftButton, {}, QPoint(6, F->CheckPESIN->height() / 2));
    EXPECT_FALSE(F->CalcODEME->isEnabled());
    EXPECT_DOUBLE_EQ(F->CalcODEME->Value(), 0);
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
  }));
  // A charge of 0 writes nothing.
  F = Popup();
  // The amount is left as the panel opens it, at 0. Tamam still closes the panel, and the row
  // count below shows that nothing was added.
  EXPECT_TRUE(Harcama(F, [F](QWidget *) { QTest::mouseClick(F->btnOde, Qt::LeftButton); }));
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
  const auto L = Hareketler(Rez);
  ASSERT_EQ(L.size(), 3);
  EXPECT_EQ(L[0].Ozel, QStringLiteral("Oda Ücreti"));
  EXPECT_EQ(L[0].Cari, 900);
  EXPECT_EQ(L[1].Cari, 900);
  EXPECT_DOUBLE_EQ(L[1].Alacak, 40);
  EXPECT_EQ(L[2].Ozel, QStringLiteral("Bar"));
  EXPECT_EQ(L[2].Cari, Sahip);
  EXPECT_DOUBLE_EQ(L[2].Borc, 25);
}

// The three inserts form a chain: bank 3, its POS account 4, and the plan 'P3' that refers to
// both. The POS table needs them to have a row to offer.
TEST_F(K_RezervasyonHizliTesti, APosPaymentNeedsItsBankWhichStandsOnThePaymentOnly) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI) VALUES (3, 'GARANTI')"));
  Calistir(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_TURU, POS_KULLAN) "
                          "VALUES (4, 3, 'Ticari', 'TL', '1')"));
  Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADEORANI, VADE_GUNU, "
                          "TAKSIT_SAYISI) VALUES (1, 3, 4, 'P3', 2.5, 30, 1)"));
  const qint64 Rez = Konak();
  TK_RezervasyonF *F = Popup();
  ASSERT_TRUE(F);
  // Without a bank: refused, nothing written, the entry stays open as it is.
  bool AcikKaldi = false;
  EXPECT_TRUE(Harcama(F, [&](QWidget *) {
    TutarYaz(F->CalcHARCAMA, QStringLiteral("200"));
    Harf(F->ComboISTURU, Qt::Key_P);
    EXPECT_TRUE(F->GroupBANKA->isVisible());
    EXPECT_TRUE(F->GroupPOS->isVisible());
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
    Testing::Settle();
    // After the refused Tamam the panel must still be open with the 200 in it. Vazgeç then closes
    // it, since the dialog would otherwise keep running.
    AcikKaldi = F->PanelODEME->isVisible() && F->CalcHARCAMA->Value() == 200;
    QTest::mouseClick(F->btnVazgec, Qt::LeftButton);
  }));
  EXPECT_TRUE(AcikKaldi);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Lütfen Banka Seçiniz!")});
  EXPECT_TRUE(Hareketler(Rez).isEmpty());

  // With the bank from the POS table.
  Testing::TModalDriver Pos([](QWidget *W) {
    // This driver is armed alongside the one in Harcama, because the POS table opens on top of the
    // payment panel. The cast lets each driver act on its own window only.
    auto *P = dynamic_cast<TK_BankaPosHesaplaF *>(W);
    if (!P || !P->isVisible())
      return false;
    P->Hesap_T->First();
    QTest::mouseClick(P->BtnTamam, Qt::LeftButton);
    return true;
  });
  F = Popup();
  EXPECT_TRUE(Harcama(F, [&](QWidget *) {
    TutarYaz(F->CalcHARCAMA, QStringLiteral("200"));
    Harf(F->ComboISTURU, Qt::Key_P);
    QTest::mouseClick(F->btnBanka, Qt::LeftButton);
    Testing::Settle();
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
  }));
  EXPECT_TRUE(Pos.Acted);
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
  const auto L = Hareketler(Rez);
  ASSERT_EQ(L.size(), 2);
  // The charge keeps kind 7 and an empty bank. Kind 8, the bank's name and the plan belong to the
  // payment alone, which the query picks out by ALACAK > 0.
  EXPECT_EQ(L[0].Tur, 7);
  EXPECT_TRUE(L[0].Banka.isEmpty());
  EXPECT_EQ(L[1].Tur, 8);
  EXPECT_TRUE(L[1].Banka.startsWith(QStringLiteral("GARANTI"))) << L[1].Banka.toStdString();
  EXPECT_EQ(Oku(QStringLiteral("SELECT POS_DETAY FROM CARIHR WHERE BLRZNO=? AND ALACAK > 0"), {Rez}).toString(),
            QStringLiteral("P3"));
}

// The trigger refuses only rows with ALACAK above 0, so the charge's insert passes and the
// payment's fails. If the two were committed separately, the charge of 50 would remain; an empty
// result shows that they share one transaction.
TEST_F(K_RezervasyonHizliTesti, AChargeWhosePaymentIsRefusedLeavesNeitherRow) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("CREATE EXCEPTION E_HIZLI_RED 'odeme reddedildi'"));
  Calistir(QStringLiteral("CREATE TRIGGER T_HIZLI_RED FOR CARIHR BEFORE INSERT AS BEGIN "
                          "IF (NEW.ALACAK > 0) THEN EXCEPTION E_HIZLI_RED; END"));
  const qint64 Rez = Konak();
  TK_RezervasyonF *F = Popup();
  ASSERT_TRUE(F);
  Harcama(F, [F](QWidget *) {
    TutarYaz(F->CalcHARCAMA, QStringLiteral("50"));
    Harf(F->RxDBComboBox1, Qt::Key_B);
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
    Testing::Settle();
    // The panel may still be open after the failed payment, and it has to be closed for the modal
    // dialog to end.
    if (F->PanelODEME->isVisible())
      QTest::mouseClick(F->btnVazgec, Qt::LeftButton);
  });
  EXPECT_FALSE(Hatalar.isEmpty());
  EXPECT_TRUE(Hareketler(Rez).isEmpty());
}
