// The stay's folio and its payment card inside the running program: the quick entries of
// the folio buttons (a charge with its payment, a payment of the balance, the account by the
// stay's responsibility, both saved or neither), the room-charge offer of a save, and the
// payment card opened from the stay card (the responsible account, the kinds that follow the
// amount typed, the bank a transfer needs, the stay card following its saves).
#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_OdemeU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/accounting/tests/HareketReddi.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using namespace K_RezKFixture;

const QDateTime COdemeGelis = QDateTime(QDate(2026, 3, 10), QTime(14, 0));
const QDateTime COdemeGidis = QDateTime(QDate(2026, 3, 13), QTime(12, 0));

class K_OdemeKartTesti : public K_RezKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    K_RezKartTesti::SetUp();
    Oda101 = Oda(QStringLiteral("101"));
    Oda102 = Oda(QStringLiteral("102"));
    Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
    Ece = Misafir(QStringLiteral("Ece"), QStringLiteral("Su"));
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) "
                            "VALUES (900, 'F900', 'Firma', 'Bey', 'Firma A.Ş.')"));
  }
  void TearDown() override {
    delete K_OdemeF;
    K_RezKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
    OdemeKartiAcici = nullptr;
    HareketBankaSecici = nullptr;
    if (Application)
      Application->OnException = OncekiHata;
  }
  bool Gir(const QString &AUser = QStringLiteral("SYSDBA"), const QString &APassword = OnBuroTest::CFabrikaSifresi) {
    if (!GirisYap(AUser, APassword))
      return false;
    AyarYaz(QStringLiteral("UCRETKONTROL=1, BAKIYEKONTROL=1, FATURAKONTROL=0, REZUCHESAPLA=0"));
    BilgiMesajlariniAl();
    // The errors a click raises are recorded, not shown.
    OncekiHata = Application->OnException;
    Application->OnException = [this](TObject *, const Exception &E) { Hatalar << E.Message; };
    return true;
  }
  // A stored stay of Ali (room owner, in 101), with Ece in AOda2 when given; its
  // responsible account and split.
  qint64 Konak(qint64 AOda2 = 0, qint64 ASorumlu = 0, int ASorumluluk = 0) {
    QList<TYatakSatiri> Satirlar{{Ali, Oda101, 1, 1}};
    if (AOda2 > 0)
      Satirlar << TYatakSatiri{Ece, AOda2, 1, 0};
    const qint64 Rez = Kayit(0, COdemeGelis, COdemeGidis, Satirlar, 900);
    Calistir(QStringLiteral("UPDATE REZERVASYON SET BLMALISORUMLU=?, SORUMLULUK=? WHERE BLRZKODU=?"),
             {ASorumlu > 0 ? QVariant(ASorumlu) : QVariant(), ASorumluluk, Rez});
    return Rez;
  }
  // The stay card on the folio.
  TK_RezKF *Folio(qint64 ARez) {
    TK_RezKF *F = KartAc(ARez);
    if (!F)
      return nullptr;
    F->PageControl1->SetActivePage(F->TabOdeme);
    F->OdemeSayfasinaGir();
    Testing::Settle();
    Mesajlar.clear();
    return F;
  }
  // A quick entry: the button clicked, AIcinde run on the panel's dialog, then "Tamam".
  void Hizli(TK_RezKF *F, TButton *AButon, const std::function<void(QWidget *)> &AIcinde) {
    auto Surucu = std::make_unique<Testing::TModalDriver>([F, AIcinde](QWidget *W) {
      if (!W->isAncestorOf(F->PanelHizliOdeme) || !F->PanelHizliOdeme->isVisible())
        return false;
      AIcinde(W);
      QTest::mouseClick(F->btnOde, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(AButon, Qt::LeftButton);
    Testing::Settle();
    EXPECT_TRUE(Surucu->Acted);
  }
  // The focus on AKontrol as a user puts it there: its window active first.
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
    // The text selected, as a tab into the edit leaves it.
    if (auto *L = qobject_cast<QLineEdit *>(AEdit))
      L->selectAll();
    QTest::keyClicks(AEdit, ATutar);
  }
  struct THareket {
    qint64 Cari;
    double Borc, Alacak;
    int Tur;
    QString Ozel, Aciklama;
  };
  QList<THareket> Hareketler(qint64 ARez) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT BLCRKODU, BORC, ALACAK, ISLEM_TURU, OZEL_KODU, ACIKLAMA1 FROM CARIHR "
                                    "WHERE BLRZNO=%1 ORDER BY BLKODU")
                         .arg(ARez));
    Q.Open();
    QList<THareket> L;
    for (; !Q.Eof(); Q.Next())
      L << THareket{Q.Fields()[0]->AsLargeInt(), Q.Fields()[1]->AsFloat(), Q.Fields()[2]->AsFloat(),
                    Q.Fields()[3]->AsInteger(), Q.Fields()[4]->AsString(), Q.Fields()[5]->AsString()};
    return L;
  }
  qint64 SahipHesabi() {
    return Oku(QStringLiteral("SELECT BLKODU FROM CARI WHERE BLMUSKODU=?"), {Ali}).toLongLong();
  }
  // The payment card from the stay card's "Yeni Hareket": a new payment.
  TK_OdemeF *YeniOdeme(TK_RezKF *F) {
    QTest::mouseClick(F->btnYeniHareket, Qt::LeftButton);
    Testing::Settle();
    return K_OdemeF;
  }
  static bool Kaydet(TDataSet *D) {
    try {
      D->Post();
      return true;
    } catch (const EAbort &) {
      return false;
    }
  }

  qint64 Oda101 = 0, Oda102 = 0, Ali = 0, Ece = 0;
  QStringList Hatalar;
  TExceptionEvent OncekiHata;
};

// ---------------------------------------------------------------------------------------
// The folio's quick entries

TEST_F(K_OdemeKartTesti, ARoomChargePaidAtOnceIsAChargeAndItsCashPaymentOnTheOwnersAccount) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  double Onerilen = -1;
  Hizli(F, F->btnOdaUcreti, [&](QWidget *W) {
    // The stay's charge is proposed; the user pays 100 at once in cash.
    Onerilen = F->CalcHarcama->Value();
    EXPECT_TRUE(F->CheckPesin->isVisible());
    EXPECT_FALSE(F->CalcOdeme->isEnabled());
    EXPECT_FALSE(F->GroupHizliBanka->isVisible());
    TutarYaz(F->CalcHarcama, QStringLiteral("100"));
    // Enter moves on to "Peşin Ödeme".
    QTest::keyClick(F->CalcHarcama, Qt::Key_Return);
    EXPECT_TRUE(Testing::WaitFor([F] { return F->CheckPesin->hasFocus(); }));
    QTest::mouseClick(F->CheckPesin, Qt::LeftButton);
    EXPECT_TRUE(F->CalcOdeme->isEnabled());
    EXPECT_DOUBLE_EQ(F->CalcOdeme->Value(), 100);
    EXPECT_FALSE(Testing::SaveScreenshot(W->grab(), QStringLiteral("K_RezK_hizli_odeme.png")).isEmpty());
  });
  EXPECT_DOUBLE_EQ(Onerilen, 900);
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
  const qint64 Sahip = SahipHesabi();
  ASSERT_GT(Sahip, 0);
  const auto L = Hareketler(Rez);
  ASSERT_EQ(L.size(), 2) << Mesajlar.join('|').toStdString();
  const QString Aciklama = QStringLiteral("101 Nolu Oda Oda Ücreti");
  EXPECT_EQ(L[0].Cari, Sahip);
  EXPECT_DOUBLE_EQ(L[0].Borc, 100);
  EXPECT_EQ(L[0].Tur, 7);
  EXPECT_EQ(L[0].Ozel, QStringLiteral("Oda Ücreti"));
  EXPECT_EQ(L[0].Aciklama, Aciklama);
  EXPECT_EQ(L[1].Cari, Sahip);
  EXPECT_DOUBLE_EQ(L[1].Alacak, 100);
  EXPECT_DOUBLE_EQ(L[1].Borc, 0);
  EXPECT_EQ(L[1].Tur, 1);
  EXPECT_EQ(L[1].Aciklama, Aciklama);
  // One cash row, the payment's.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 1);
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT GLTUT FROM KASAHR")).toDouble(), 100);
  // The folio shows both, the balance is even.
  EXPECT_EQ(F->Odeme_Ds->RecordCount(), 2);
  EXPECT_DOUBLE_EQ(F->RxCalcBRC->Value(), 100);
  EXPECT_DOUBLE_EQ(F->RxCalcBKY->Value(), 0);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_RezK_folio.png")).isEmpty());
}

TEST_F(K_OdemeKartTesti, APaymentOpensWithTheBalanceAndPostsOneCreditNamingTheRooms) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak(Oda102);
  const qint64 Sahip = CariHesap(Ali);
  Hareket(Rez, Sahip, 250, 0, QStringLiteral("Bar"));
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  ASSERT_DOUBLE_EQ(F->RxCalcBKY->Value(), 250);
  double Acilan = -1;
  Hizli(F, F->btnOdeme, [&](QWidget *) {
    Acilan = F->CalcOdeme->Value();
    EXPECT_FALSE(F->CalcHarcama->isVisible());
    EXPECT_FALSE(F->CheckPesin->isVisible());
  });
  EXPECT_DOUBLE_EQ(Acilan, 250);
  const auto L = Hareketler(Rez);
  ASSERT_EQ(L.size(), 2) << Mesajlar.join('|').toStdString() << Hatalar.join('|').toStdString();
  EXPECT_EQ(L[1].Cari, Sahip);
  EXPECT_DOUBLE_EQ(L[1].Borc, 0);
  EXPECT_DOUBLE_EQ(L[1].Alacak, 250);
  EXPECT_EQ(L[1].Ozel, QStringLiteral("Ödeme"));
  EXPECT_EQ(L[1].Aciklama, QStringLiteral("101,102 Nolu Oda Ödeme"));
  EXPECT_DOUBLE_EQ(F->RxCalcBKY->Value(), 0);
}

// "Ödeme" of a stay without a balance opens on the amount "0,00", focused and selected:
// 350 typed at once is the payment (before, the keys went after the full decimals and were
// refused, and the payment stayed 0).
TEST_F(K_OdemeKartTesti, AFreshPaymentTakesTheAmountTypedAtOnce) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak(Oda102);
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  QString Secili;
  bool Odakta = false;
  Hizli(F, F->btnOdeme, [&](QWidget *W) {
    Odakta = Testing::WaitFor([&] { return F->CalcOdeme->hasFocus(); });
    Secili = F->CalcOdeme->selectedText();
    QTest::keyClicks(F->CalcOdeme, QStringLiteral("350"));
    EXPECT_FALSE(Testing::SaveScreenshot(W->grab(), QStringLiteral("K_RezK_hizli_odeme_350.png")).isEmpty());
  });
  EXPECT_TRUE(Odakta);
  EXPECT_EQ(Secili, QStringLiteral("0,00"));
  const auto L = Hareketler(Rez);
  ASSERT_EQ(L.size(), 1) << Mesajlar.join('|').toStdString() << Hatalar.join('|').toStdString();
  EXPECT_DOUBLE_EQ(L[0].Alacak, 350);
}

TEST_F(K_OdemeKartTesti, APosPaymentTakesItsBankFromThePosTableAndItsCommission) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI) VALUES (3, 'GARANTI')"));
  Calistir(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_TURU, POS_KULLAN) "
                          "VALUES (4, 3, 'Ticari', 'TL', '1')"));
  Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADEORANI, VADE_GUNU, "
                          "TAKSIT_SAYISI) VALUES (1, 3, 4, 'P3', 2.5, 30, 1)"));
  const qint64 Rez = Konak();
  const qint64 Sahip = CariHesap(Ali);
  Hareket(Rez, Sahip, 1000, 0, QStringLiteral("Oda Ücreti"));
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  Testing::TModalDriver Pos([](QWidget *W) {
    auto *P = dynamic_cast<TK_BankaPosHesaplaF *>(W);
    if (!P || !P->isVisible())
      return false;
    P->Hesap_T->First();
    QTest::mouseClick(P->BtnTamam, Qt::LeftButton);
    return true;
  });
  bool Gruplar = false;
  Hizli(F, F->btnOdeme, [&](QWidget *) {
    Odakla(F->DBComboODEME_TURU);
    QTest::keyClick(F->DBComboODEME_TURU, Qt::Key_P);
    Gruplar = F->GroupHizliBanka->isVisible() && F->GroupHizliPos->isVisible();
    QTest::mouseClick(F->btnHizliBanka, Qt::LeftButton);
  });
  EXPECT_TRUE(Gruplar);
  EXPECT_TRUE(Pos.Acted);
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
  const qint64 Kod = Oku(QStringLiteral("SELECT MAX(BLKODU) FROM CARIHR WHERE BLRZNO=?"), {Rez}).toLongLong();
  EXPECT_EQ(Oku(QStringLiteral("SELECT ISLEM_TURU FROM CARIHR WHERE BLKODU=?"), {Kod}).toInt(), 8);
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT ALACAK FROM CARIHR WHERE BLKODU=?"), {Kod}).toDouble(), 1000);
  EXPECT_EQ(Oku(QStringLiteral("SELECT POS_DETAY FROM CARIHR WHERE BLKODU=?"), {Kod}).toString(), QStringLiteral("P3"));
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT PROVIZYON_TUTARI FROM CARIHR WHERE BLKODU=?"), {Kod}).toDouble(), 25);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLCHRKODU=?"), {Kod}).toInt(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 0);
}

TEST_F(K_OdemeKartTesti, AQuickChargeGoesToTheAccountTheStaysResponsibilityNames) {
  ASSERT_TRUE(Gir());
  const struct {
    int Sorumluluk;
    bool OdaSorumluya, BarSorumluya;
  } Durumlar[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Sorumluluk);
    Calistir(QStringLiteral("DELETE FROM KASAHR"));
    Calistir(QStringLiteral("DELETE FROM CARIHR"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON"));
    const qint64 Rez = Konak(0, 900, D.Sorumluluk);
    TK_RezKF *F = Folio(Rez);
    ASSERT_TRUE(F);
    for (TButton *B : {F->btnOdaUcreti, F->btnBar})
      Hizli(F, B, [&](QWidget *) { TutarYaz(F->CalcHarcama, QStringLiteral("10")); });
    const qint64 Sahip = SahipHesabi();
    const auto L = Hareketler(Rez);
    ASSERT_EQ(L.size(), 2) << Mesajlar.join('|').toStdString();
    EXPECT_EQ(L[0].Ozel, QStringLiteral("Oda Ücreti"));
    EXPECT_EQ(L[0].Cari, D.OdaSorumluya ? 900 : Sahip);
    EXPECT_EQ(L[1].Ozel, QStringLiteral("Bar"));
    EXPECT_EQ(L[1].Cari, D.BarSorumluya ? 900 : Sahip);
    delete K_RezKF;
  }
}

TEST_F(K_OdemeKartTesti, AChargeWhosePaymentIsRefusedLeavesNeitherRow) {
  ASSERT_TRUE(Gir());
  Calistir(QStringLiteral("CREATE EXCEPTION E_ODEME_RED 'odeme reddedildi'"));
  Calistir(QStringLiteral("CREATE TRIGGER T_ODEME_RED FOR CARIHR BEFORE INSERT AS BEGIN "
                          "IF (NEW.ALACAK > 0) THEN EXCEPTION E_ODEME_RED; END"));
  const qint64 Rez = Konak();
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  bool AcikKaldi = false;
  auto Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
    if (!W->isAncestorOf(F->PanelHizliOdeme) || !F->PanelHizliOdeme->isVisible())
      return false;
    TutarYaz(F->CalcHarcama, QStringLiteral("80"));
    QTest::mouseClick(F->CheckPesin, Qt::LeftButton);
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
    // The dialog stays up; Vazgeç drops the entry.
    AcikKaldi = QApplication::activeModalWidget() == W;
    QTest::mouseClick(F->DkWinButton16, Qt::LeftButton);
    return true;
  });
  QTest::mouseClick(F->btnLokanta, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(AcikKaldi);
  ASSERT_EQ(Hatalar.size(), 1);
  EXPECT_TRUE(Hatalar[0].contains(QStringLiteral("odeme reddedildi"))) << Hatalar[0].toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(Hareketler(Rez).isEmpty());
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 0);
  EXPECT_FALSE(F->Odeme_Ds->UpdatesPending());
  // Without the refusal the same entry goes through.
  Calistir(QStringLiteral("DROP TRIGGER T_ODEME_RED"));
  Hatalar.clear();
  Hizli(F, F->btnLokanta, [&](QWidget *) {
    TutarYaz(F->CalcHarcama, QStringLiteral("80"));
    QTest::mouseClick(F->CheckPesin, Qt::LeftButton);
  });
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
  EXPECT_EQ(Hareketler(Rez).size(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 1);
}

TEST_F(K_OdemeKartTesti, TheQuickEntryRefusesAMissingAmountAndAStayBeingEdited) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  QString Mesaj;
  auto Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
    if (!W->isAncestorOf(F->PanelHizliOdeme))
      return false;
    Mesajlar.clear();
    QTest::mouseClick(F->btnOde, Qt::LeftButton);
    Mesaj = Mesajlar.join('|');
    QTest::mouseClick(F->DkWinButton16, Qt::LeftButton);
    return true;
  });
  QTest::mouseClick(F->btnBar, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Mesaj, QStringLiteral("Lütfen Harcama Tutarını Giriniz!"));
  EXPECT_EQ(F->Odeme_Ds->State(), dsBrowse);
  EXPECT_TRUE(Hareketler(Rez).isEmpty());
  // Esc closes the dialog as "Vazgeç" does.
  Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
    if (!W->isAncestorOf(F->PanelHizliOdeme))
      return false;
    TutarYaz(F->CalcHarcama, QStringLiteral("45"));
    QTest::keyClick(F->CalcHarcama, Qt::Key_Escape);
    return true;
  });
  QTest::mouseClick(F->btnTelefon, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Surucu->Acted);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(F->Odeme_Ds->State(), dsBrowse);
  EXPECT_FALSE(F->Odeme_Ds->UpdatesPending());
  EXPECT_TRUE(Hareketler(Rez).isEmpty());
  // A stay being edited opens no payment card (a quick entry is taken: K_RezKFolioTest).
  F->Rez_Ds->Edit();
  Mesajlar.clear();
  QTest::mouseClick(F->btnYeniHareket, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Öncelikle kaydı tamamlayınız.")});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  F->Rez_Ds->Cancel();
}

// A folio movement without a debit and a credit is not kept: the entry goes and the quick
// panel closes. The panel's "Tamam" refuses a zero amount first, so the movement is posted
// here through the folio dataset, as any caller posting a folio movement does.
TEST_F(K_OdemeKartTesti, AFolioMovementWithoutAmountsIsNotKeptAndClosesTheQuickPanel) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  bool Reddedildi = false, Kapandi = false;
  auto Surucu = std::make_unique<Testing::TModalDriver>([&](QWidget *W) {
    if (!W->isAncestorOf(F->PanelHizliOdeme) || !F->PanelHizliOdeme->isVisible())
      return false;
    EXPECT_EQ(F->Odeme_Ds->State(), dsInsert);
    F->Odeme_Ds->FieldByName(QStringLiteral("BORC"))->SetAsFloat(0);
    F->Odeme_Ds->FieldByName(QStringLiteral("ALACAK"))->SetAsFloat(0);
    try {
      F->Odeme_Ds->Post();
    } catch (const EAbort &) {
      Reddedildi = true;
    }
    // The dialog is told to close (it goes when this handler returns to its loop).
    auto *Pencere = dynamic_cast<TForm *>(W);
    Kapandi = Pencere && Pencere->ModalResult() == mrCancel;
    if (!Kapandi)
      QTest::mouseClick(F->DkWinButton16, Qt::LeftButton);
    return true;
  });
  QTest::mouseClick(F->btnBar, Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(Surucu->Acted);
  EXPECT_TRUE(Reddedildi);
  EXPECT_TRUE(Kapandi);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(F->Odeme_Ds->State(), dsBrowse);
  EXPECT_FALSE(F->Odeme_Ds->UpdatesPending());
  EXPECT_TRUE(Hareketler(Rez).isEmpty());
  // No cash row was written for it either.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR")).toInt(), 0);
  EXPECT_TRUE(Hatalar.isEmpty()) << Hatalar.join('|').toStdString();
}

// After a folio save the stay's own pending changes are saved with it, unless another form
// has work pending on the hotel connection: then the stay's change waits for the next save.
// The stay card saves its guest lines at once by every road of its own, so the pending line
// is made here through its dataset (its rule that puts the stay into edit set aside).
TEST_F(K_OdemeKartTesti, AFolioSaveSavesTheStaysPendingChangeUnlessAnotherFormHasWorkPending) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  const auto Bloke = [&] {
    auto C = Testing::OpenConnection(Yol);
    return C->ExecSQLScalar(QStringLiteral("SELECT BLOKE FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=?"),
                            {Rez})
        .toInt();
  };
  ASSERT_EQ(Bloke(), 0);
  auto Kural = F->RezMus_Ds->BeforeEdit;
  F->RezMus_Ds->BeforeEdit = nullptr;
  F->RezMus_Ds->Edit();
  F->RezMus_Ds->FieldByName(QStringLiteral("BLOKE"))->SetAsInteger(1);
  F->RezMus_Ds->Post();
  F->RezMus_Ds->BeforeEdit = Kural;
  ASSERT_TRUE(F->RezMus_Ds->UpdatesPending());
  ASSERT_EQ(F->Rez_Ds->State(), dsBrowse);
  // The payment card with a new movement begun ("Yeni Hareket"), and a charge entered on
  // the folio meanwhile.
  TK_OdemeF *O = YeniOdeme(F);
  ASSERT_NE(O, nullptr);
  ASSERT_EQ(O->Odeme_Ds->State(), dsInsert);
  QApplication::setActiveWindow(F->window());
  Hizli(F, F->btnBar, [&](QWidget *) { TutarYaz(F->CalcHarcama, QStringLiteral("10")); });
  EXPECT_EQ(Hareketler(Rez).size(), 1) << Mesajlar.join('|').toStdString();
  EXPECT_TRUE(F->RezMus_Ds->UpdatesPending());
  EXPECT_EQ(Bloke(), 0);
  EXPECT_EQ(O->Odeme_Ds->State(), dsInsert);
  // The payment card gives its movement up; the next charge saves the stay's line too.
  O->Odeme_Ds->Cancel();
  delete K_OdemeF;
  Testing::Settle();
  Hizli(F, F->btnLokanta, [&](QWidget *) { TutarYaz(F->CalcHarcama, QStringLiteral("20")); });
  const auto L = Hareketler(Rez);
  ASSERT_EQ(L.size(), 2) << Mesajlar.join('|').toStdString();
  EXPECT_DOUBLE_EQ(L[1].Borc, 20);
  EXPECT_FALSE(F->RezMus_Ds->UpdatesPending());
  EXPECT_EQ(Bloke(), 1);
}

TEST_F(K_OdemeKartTesti, EditShowsTheCurrentMovementInThePaymentCardAndSilTakesItWithItsCashRow) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  Hizli(F, F->btnBar, [&](QWidget *) {
    TutarYaz(F->CalcHarcama, QStringLiteral("30"));
    QTest::mouseClick(F->CheckPesin, Qt::LeftButton);
  });
  ASSERT_EQ(F->Odeme_Ds->RecordCount(), 2);
  // "Düzenle / Göster" on the payment (the last row).
  F->Odeme_Ds->Last();
  const qint64 Odeme = F->Odeme_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  QTest::mouseClick(F->btnDuzenle, Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(K_OdemeF);
  EXPECT_EQ(K_OdemeF->Odeme_Ds->State(), dsBrowse);
  EXPECT_EQ(K_OdemeF->Odeme_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), Odeme);
  EXPECT_EQ(K_OdemeF->Odeme_Ds->RecordCount(), 2);
  K_OdemeF->Close();
  Testing::Settle();
  // "Sil" (Alt+3) after its question: the payment and its cash row go, the log keeps it.
  ASSERT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=?"), {Odeme}).toInt(), 1);
  Cevap = mrYes;
  Sorular.clear();
  QTest::mouseClick(F->btnSil, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Sorular.size(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLKODU=?"), {Odeme}).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=?"), {Odeme}).toInt(), 0);
  EXPECT_TRUE(Oku(QStringLiteral("SELECT ACIKLAMA FROM DELETE_LOG WHERE TABLO='CARIHR'"))
                  .toString()
                  .contains(QStringLiteral(" Alacak Tutarı : ")));
  EXPECT_EQ(F->Odeme_Ds->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(F->RxCalcBKY->Value(), 30);
}

// On the payment card a folio row a posting rule wrote is refused for what it is before the
// clerk's rights are asked: a clerk who may not change movements reads the integration
// message when he types into it or deletes it, and the rights message on a plain row.
TEST_F(K_OdemeKartTesti, APostingRulesRowIsRefusedBeforeTheRightsAreAsked) {
  const qint64 Rez = Konak();
  Personel(31, QStringLiteral("AHMET31"), QStringLiteral("ahmet1"), {QStringLiteral("REZGORME")});
  ASSERT_TRUE(Gir(QStringLiteral("AHMET31"), QStringLiteral("ahmet1")));
  const qint64 Hesap = 900;
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, EVRAK_NO, ISLEM_TURU, ALACAK, KAYIT_TARIHI, "
                          "ENTEGRASYON) VALUES (900, ?, ?, 'CH000900', 1, 50, '2026-03-11', 'CEKSEN')"),
           {Hesap, Rez});
  Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, EVRAK_NO, ISLEM_TURU, ALACAK, KAYIT_TARIHI) "
                          "VALUES (901, ?, ?, 'CH000901', 1, 60, '2026-03-12')"),
           {Hesap, Rez});
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  const struct {
    qint64 Kod;
    bool Entegre;
  } Satirlar[] = {{900, true}, {901, false}};
  Cevap = mrYes;
  for (const auto &S : Satirlar) {
    SCOPED_TRACE(S.Kod);
    // "Düzenle / Göster" on the row.
    ASSERT_TRUE(F->Odeme_Ds->Locate(QStringLiteral("BLKODU"), S.Kod));
    QApplication::setActiveWindow(F->window());
    QTest::mouseClick(F->btnDuzenle, Qt::LeftButton);
    Testing::Settle();
    TK_OdemeF *O = K_OdemeF;
    ASSERT_NE(O, nullptr);
    ASSERT_EQ(O->Odeme_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), S.Kod);
    ASSERT_NO_FATAL_FAILURE(MuhasebeTest::HareketReddiniSina(O->DBEditACIKLAMA1, O->Odeme_Ds, O->DBNavigator1, S.Entegre, Mesajlar, Sorular));
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLKODU=?"), {S.Kod}).toInt(), 1);
    O->Close();
    Testing::Settle();
  }
}

TEST_F(K_OdemeKartTesti, TheResponsibleAccountIsChosenThroughTheSearchAndRemoved) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  Testing::TModalDriver Surucu([](QWidget *W) {
    auto *A = dynamic_cast<TA_CariAraF *>(W);
    if (!A || !A->isVisible())
      return false;
    SecilenBlKodu = 900;
    SecilenAdSoyad = QStringLiteral("Firma Bey");
    SecilenUnvan = QStringLiteral("Firma A.Ş.");
    A->SetModalResult(mrOk);
    return true;
  });
  QTest::mouseClick(F->btnMaliSorumluBul, Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(Surucu.Acted);
  EXPECT_EQ(F->Rez_Ds->State(), dsEdit);
  EXPECT_EQ(R("BLMALISORUMLU")->AsLargeInt(), 900);
  EXPECT_EQ(R("MALISORUMLU")->AsString(), QStringLiteral("Firma Bey"));
  QTest::mouseClick(F->btnMaliSorumluSil, Qt::LeftButton);
  EXPECT_TRUE(R("BLMALISORUMLU")->IsNull());
  EXPECT_TRUE(R("MALISORUMLU")->AsString().isEmpty());
  F->Rez_Ds->Cancel();
}

// ---------------------------------------------------------------------------------------
// The payment card

TEST_F(K_OdemeKartTesti, ThePaymentCardPostsByTheResponsibilityAndKeepsEveryMovementOfTheStay) {
  ASSERT_TRUE(Gir());
  const struct {
    const char *Ad;
    qint64 Sorumlu;
    int Sorumluluk;
    bool OdaSorumluya, LokantaSorumluya;
  } Durumlar[] = {{"no responsible account", 0, 1, false, false},
                  {"no split", 900, 0, false, false},
                  {"room charges", 900, 1, true, false},
                  {"extras", 900, 2, false, true},
                  {"all", 900, 3, true, true}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Calistir(QStringLiteral("DELETE FROM KASAHR"));
    Calistir(QStringLiteral("DELETE FROM CARIHR"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON"));
    const qint64 Rez = Konak(0, D.Sorumlu, D.Sorumluluk);
    TK_RezKF *R = Folio(Rez);
    ASSERT_TRUE(R);
    const qint64 Sahip = SahipHesabi();
    int Satir = 0;
    for (const auto &[Tus, Ozel, Sorumluya, Tutar] :
         {std::tuple<Qt::Key, const char *, bool, const char *>{Qt::Key_O, "Oda Ücreti", D.OdaSorumluya, "40"},
          {Qt::Key_L, "Lokanta", D.LokantaSorumluya, "15"}}) {
      TK_OdemeF *F = YeniOdeme(R);
      ASSERT_TRUE(F);
      ASSERT_EQ(F->Odeme_Ds->State(), dsInsert);
      EXPECT_EQ(F->LabelRZKODU->Caption(), QString::number(Rez));
      EXPECT_EQ(F->LabelADI->Caption(), QStringLiteral("Ali"));
      Odakla(F->DBComboOZEL_KODU);
      QTest::keyClick(F->DBComboOZEL_KODU, Tus);
      Odakla(F->DBEditALACAK);
      QTest::keyClicks(F->DBEditALACAK, QString::fromLatin1(Tutar));
      Odakla(F->DBEditACIKLAMA1);
      ASSERT_EQ(F->Odeme_Ds->FieldByName(QStringLiteral("OZEL_KODU"))->AsString(), QString::fromUtf8(Ozel));
      ASSERT_TRUE(Kaydet(F->Odeme_Ds)) << Mesajlar.join('|').toStdString();
      ++Satir;
      const qint64 Cari = F->Odeme_Ds->FieldByName(QStringLiteral("BLCRKODU"))->AsLargeInt();
      EXPECT_EQ(Cari, Sorumluya ? 900 : Sahip) << Ozel;
      // The list keeps it, naming the responsible account on its row.
      EXPECT_EQ(F->Odeme_Ds->RecordCount(), Satir);
      EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QString::number(Satir));
      EXPECT_EQ(F->Odeme_Ds->FieldByName(QStringLiteral("ADISOYADI"))->AsString(),
                Sorumluya ? QStringLiteral("Sorumlu Cari :Firma Bey") : QString());
      // The stay card shows the movement and the owner's balance in the stay.
      EXPECT_EQ(R->Odeme_Ds->RecordCount(), Satir);
      if (D.Sorumluluk == 2 && Satir == 2) {
        F->PageControl1->SetActivePage(F->TabHareketler);
        F->MDIWindow()->resize(F->width(), F->height());
        Testing::Settle();
        EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Odeme_hareketler.png")).isEmpty());
      }
      F->Close();
      Testing::Settle();
    }
    const double Odenen = (D.OdaSorumluya ? 0 : 40) + (D.LokantaSorumluya ? 0 : 15);
    EXPECT_DOUBLE_EQ(R->RxCalcALC->Value(), Odenen);
    delete K_RezKF;
  }
}

TEST_F(K_OdemeKartTesti, ADebitTypedUnderPosMakesACardPaymentAndATransferNeedsItsBank) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak();
  TK_RezKF *R = Folio(Rez);
  ASSERT_TRUE(R);
  TK_OdemeF *F = YeniOdeme(R);
  ASSERT_TRUE(F);
  TDataSet *D = F->Odeme_Ds;
  auto Alan = [D](const char *A) { return D->FieldByName(QString::fromLatin1(A)); };
  Odakla(F->DBComboISLEM_TURU);
  QTest::keyClick(F->DBComboISLEM_TURU, Qt::Key_P);
  Testing::Settle();
  ASSERT_EQ(Alan("ISLEM_TURU")->AsInteger(), 8);
  EXPECT_TRUE(F->GroupPos->isVisibleTo(F));
  Alan("BANKA_ADI")->SetAsString(QStringLiteral("GARANTI"));
  Alan("BLBNKODU")->SetAsInteger(3);
  Alan("POS_DETAY")->SetAsString(QStringLiteral("P3"));
  Odakla(F->DBEditBORC);
  QTest::keyClicks(F->DBEditBORC, QStringLiteral("70"));
  Testing::Settle();
  EXPECT_EQ(Alan("ISLEM_TURU")->AsInteger(), 5);
  EXPECT_TRUE(Alan("BANKA_ADI")->AsString().isEmpty());
  EXPECT_TRUE(Alan("BLBNKODU")->IsNull());
  EXPECT_TRUE(Alan("POS_DETAY")->AsString().isEmpty());
  EXPECT_TRUE(F->GroupKKarti->isVisibleTo(F));
  EXPECT_FALSE(F->GroupPos->isVisibleTo(F));
  // Dekont (the item above Kredi Kartı) with a credit and no bank.
  Odakla(F->DBComboISLEM_TURU);
  QTest::keyClick(F->DBComboISLEM_TURU, Qt::Key_Up);
  Testing::Settle();
  ASSERT_EQ(Alan("ISLEM_TURU")->AsInteger(), 2);
  Odakla(F->DBEditALACAK);
  QTest::keyClicks(F->DBEditALACAK, QStringLiteral("70"));
  Odakla(F->DBEditACIKLAMA1);
  Mesajlar.clear();
  EXPECT_FALSE(Kaydet(D));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Banka Seçiniz!")});
  EXPECT_EQ(D->State(), dsInsert);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_Odeme_kart.png")).isEmpty());
  D->Cancel();
}

} // namespace

// ---------------------------------------------------------------------------------------
// The report data of the movement cards

TEST_F(K_OdemeKartTesti, TheMovementReportsTakeThePaymentFormsAccountAndMovementWhileItIsOpen) {
  ASSERT_TRUE(Gir());
  const qint64 Rez = Konak(Oda102);
  TK_RezKF *F = Folio(Rez);
  ASSERT_TRUE(F);
  auto Veri = [](const char *AAd) {
    TDataSet *D = nullptr;
    AnaF->DkRapor->DoGetDataSet(QString::fromLatin1(AAd), D);
    return D;
  };
  EXPECT_EQ(Veri("CARIHRCARI"), nullptr);
  Genel::FormAc(K_CariHrF);
  Testing::Settle();
  ASSERT_NE(K_CariHrF, nullptr);
  EXPECT_EQ(Veri("CARIHRCARI"), K_CariHrF->Cari_Q);
  EXPECT_EQ(Veri("CARIHR"), K_CariHrF->CariHr_Ds);
  // The payment card opened too: its account and movement.
  TK_OdemeF *O = YeniOdeme(F);
  ASSERT_NE(O, nullptr);
  EXPECT_EQ(Veri("CARIHRCARI"), O->Cari_Q);
  EXPECT_EQ(Veri("CARIHR"), O->Odeme_Ds);
  // The report catalogue's fields of both are the payment card's columns too.
  const TStringList *L = AnaF->DkRapor->FieldList();
  int Denenen = 0;
  for (int I = 0; I < L->Count(); ++I) {
    const QStringList P = L->Strings(I).split(QLatin1Char('|'));
    if (L->Strings(I).startsWith(QStringLiteral("//")) || P.size() < 5)
      continue;
    for (const QString &K : P[2].split(QLatin1Char(',')))
      if (TDataSet *D = K == QLatin1String("CARIHRCARI") || K == QLatin1String("CARIHR") ? Veri(K.toLatin1().constData())
                                                                                        : nullptr) {
        ASSERT_TRUE(D->Active()) << K.toStdString();
        EXPECT_NE(D->FindField(P[4]), nullptr) << K.toStdString() << " " << P[4].toStdString();
        ++Denenen;
      }
  }
  EXPECT_GT(Denenen, 60);
  delete K_CariHrF;
}
