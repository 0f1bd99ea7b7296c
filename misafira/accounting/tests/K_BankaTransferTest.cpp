// The bank transfer form inside the running program: the rows of a transfer with and
// without a fee, the checks, the form cleared after a transfer and a transfer the database
// refuses half-way.
#include "misafira/accounting/K_BankaTransferU.h"
#include "misafira/accounting/tests/BankaKartFixture.h"

#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"

#include <QTest>
#include <QToolButton>

namespace {

// Fills in the transfer form with mouse and keys, applies it and reads back the rows it wrote to
// BANKAHR. Ac seeds two banks with one account each and opens the form, Sec chooses an account,
// Yaz types into an edit, and Uygula applies the transfer and reports by the message whether it
// went through. Rows are found by their key, so the first test sets the generator to a known
// number before it applies anything. After a refusal Mesajlar still holds the reason, which the
// tests compare next.
class K_BankaTransferTesti : public BankaKartTest::TBankaKartTesti {
protected:
  void SetUp() override {
    TBankaKartTesti::SetUp();
  }
  void TearDown() override {
    // The form is a global and goes before the fixture's own teardown; deleting a null pointer is
    // harmless if it was never opened.
    delete K_BankaTransferF;
    TBankaKartTesti::TearDown();
  }
  // The accounts are seeded before the form opens: account 4 at bank 3 and account 7 at bank 6,
  // the keys the tests below use.
  TK_BankaTransferF *Ac() {
    Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
    Banka(6, QStringLiteral("ZIRAAT"), 7, QStringLiteral("Maaş"));
    AnaF->MenuItem(QStringLiteral("YBankaTransferi1"))->Click();
    Testing::Settle();
    return K_BankaTransferF;
  }
  // The account through the edit's button (the source with F5's action).
  void Sec(TK_BankaTransferF *F, bool AKaynak, qint64 AHesap) {
    // The answer is set first, because the account selection runs inside the action or the click.
    HesapSecilecek(AHesap);
    if (AKaynak)
      F->KaynakSec->Execute();
    else
      QTest::mouseClick(F->EditHedefBanka->Button(), Qt::LeftButton);
    Testing::Settle();
  }
  // Typed as a user does: a click into the edit, its text selected and typed over.
  static void Yaz(QWidget *AEdit, const QString &AMetin) {
    AEdit->window()->activateWindow();
    QTest::mouseClick(AEdit, Qt::LeftButton);
    AEdit->setFocus();
    // Keys sent before the focus has arrived could miss the edit, so the focus is waited for.
    EXPECT_TRUE(Testing::WaitFor([AEdit] { return AEdit->hasFocus(); }));
    QTest::keyClick(AEdit, Qt::Key_Home);
    QTest::keyClick(AEdit, Qt::Key_End, Qt::ShiftModifier);
    Testing::TypeText(AEdit, AMetin);
    // Tab leaves the edit, so the typed text is taken over as its value before the next step.
    QTest::keyClick(AEdit, Qt::Key_Tab);
  }
  // True only if the completion text is the one and only message; a refusal, no message or an
  // extra one all give false.
  bool Uygula(TK_BankaTransferF *F) {
    Mesajlar.clear();
    QTest::mouseClick(F->btnUygula, Qt::LeftButton);
    Testing::Settle();
    return Mesajlar == QStringList{QStringLiteral("Transfer İşlemi tamamlandı.")};
  }
  QVariant Sutun(const char *ASutun, qint64 AKod) {
    return Oku(QStringLiteral("SELECT %1 FROM BANKAHR WHERE BLKODU=?").arg(QString::fromLatin1(ASutun)), {AKod});
  }
};

TEST_F(K_BankaTransferTesti, ATransferWithAFeeWritesThreeRowsTiedToTheFirst) {
  ASSERT_TRUE(Gir());
  TK_BankaTransferF *F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->ComboISLEM_TURU->Text(), QStringLiteral("Dekont"));
  EXPECT_EQ(F->EditOZEL_KODU->Text(), QStringLiteral("Banka Transferi"));
  EXPECT_FALSE(F->EditTARIHI->IsBlank());
  // The next key is then 51, which makes the rows predictable: source 51, fee 52, target 53, and
  // 54 for the transfer after it.
  Calistir(QStringLiteral("SET GENERATOR BANKAHR_GEN TO 50"));
  Sec(F, true, 4);
  Sec(F, false, 7);
  EXPECT_EQ(F->EditKaynakBanka->Text(), QStringLiteral("GARANTI - Ticari"));
  EXPECT_EQ(F->EditHedefBanka->Text(), QStringLiteral("ZIRAAT - Maaş"));
  Yaz(F->EditTUTAR, QStringLiteral("1000"));
  Yaz(F->EditUCRET, QStringLiteral("5"));
  F->EditACIKLAMA->setFocus();
  F->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow() ? F->MDIWindow()->grab() : F->grab(),
                                       QStringLiteral("K_BankaTransfer.png"))
                   .isEmpty());
  ASSERT_TRUE(Uygula(F)) << Mesajlar.join('|').toStdString();
  // The first row carries its own key as the transfer's key, so one condition on BLTRSKODU finds
  // all three.
  ASSERT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLTRSKODU=51 AND KARTTIPI=3")).toInt(), 3);
  // The source, the fee and the target.
  EXPECT_DOUBLE_EQ(Sutun("TUTAR_ALACAK", 51).toDouble(), 1000);
  EXPECT_DOUBLE_EQ(Sutun("TUTAR_BORC", 51).toDouble(), 0);
  EXPECT_EQ(Sutun("BLHSKODU", 51).toLongLong(), 4);
  EXPECT_EQ(Sutun("BLBNKODU", 51).toLongLong(), 3);
  EXPECT_EQ(Sutun("ACIKLAMA", 51).toString(), QStringLiteral("Hedef Banka : ZIRAAT - Maaş"));
  EXPECT_EQ(Sutun("ISLEM_TURU", 51).toInt(), 4);
  EXPECT_EQ(Sutun("OZEL_KODU", 51).toString(), QStringLiteral("Banka Transferi"));
  EXPECT_EQ(Sutun("KAYDEDEN", 51).toString(), QStringLiteral("SYSDBA"));
  EXPECT_FALSE(Sutun("VADESI", 51).isNull());
  // The fee is a row of its own on the source account and is not added to the amount: 1000 and 5
  // leave account 4, while 1000 arrives at account 7.
  EXPECT_DOUBLE_EQ(Sutun("TUTAR_ALACAK", 52).toDouble(), 5);
  EXPECT_EQ(Sutun("BLHSKODU", 52).toLongLong(), 4);
  EXPECT_EQ(Sutun("ACIKLAMA", 52).toString(), QStringLiteral("Hedef Banka : ZIRAAT - Maaş"));
  EXPECT_DOUBLE_EQ(Sutun("TUTAR_BORC", 53).toDouble(), 1000);
  EXPECT_DOUBLE_EQ(Sutun("TUTAR_ALACAK", 53).toDouble(), 0);
  EXPECT_EQ(Sutun("BLHSKODU", 53).toLongLong(), 7);
  EXPECT_EQ(Sutun("BLBNKODU", 53).toLongLong(), 6);
  EXPECT_EQ(Sutun("ACIKLAMA", 53).toString(), QStringLiteral("Kaynak Banka : GARANTI - Ticari"));
  // Cleared: date, kind and both accounts are chosen again; the special code stays.
  EXPECT_TRUE(F->EditTARIHI->IsBlank());
  EXPECT_EQ(F->ComboISLEM_TURU->ItemIndex(), -1);
  EXPECT_TRUE(F->EditHedefBanka->Text().isEmpty());
  // The keys behind the texts must be cleared too, or an empty looking form could still transfer
  // to the previous account.
  EXPECT_EQ(F->HedefHesap, 0);
  EXPECT_EQ(F->BlBank2Kodu, 0);
  EXPECT_EQ(F->EditOZEL_KODU->Text(), QStringLiteral("Banka Transferi"));
  // The steps build on each other: each one fills in just what the previous message asked for, so
  // the list has to keep the order in which the form makes its checks.
  const struct {
    std::function<void()> Hazirla;
    QString Mesaj;
  } Sira[] = {
      {[] {}, QStringLiteral("Lütfen İşlem Tarihini giriniz.")},
      {[&] { F->EditTARIHI->SetDate(Date()); }, QStringLiteral("Lütfen işlem türünü belirtiniz.")},
      {[&] {
         F->ComboISLEM_TURU->setFocus();
         QTest::keyClick(F->ComboISLEM_TURU, Qt::Key_Down); // "Dekont"
         QTest::keyClick(F->ComboISLEM_TURU, Qt::Key_Down); // "Nakit"
       },
       QStringLiteral("Kaynak Bankayı belirleyiniz.")},
      {[&] { Sec(F, true, 7); }, QStringLiteral("Hedef Bankayı belirleyiniz.")},
      {[&] { Sec(F, false, 4); }, QStringLiteral("Kaynak Tutar belirleyiniz.")},
  };
  for (const auto &S : Sira) {
    S.Hazirla();
    EXPECT_FALSE(Uygula(F));
    EXPECT_EQ(Mesajlar, QStringList{S.Mesaj});
  }
  // Without a fee: two rows, of the kind "Nakit" (2), with the typed description.
  Yaz(F->EditTUTAR, QStringLiteral("250"));
  Yaz(F->EditACIKLAMA, QStringLiteral("Geri"));
  ASSERT_TRUE(Uygula(F)) << Mesajlar.join('|').toStdString();
  // Without a fee no key is used up for it, so the target row follows directly as 55. The five
  // refused attempts drew no key either, or this transfer would not start at 54.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLTRSKODU=54")).toInt(), 2);
  EXPECT_EQ(Sutun("BLHSKODU", 54).toLongLong(), 7);
  // The stored number is not the position in the list: "Dekont" comes first and is stored as 4,
  // "Nakit" comes second and is stored as 2.
  EXPECT_EQ(Sutun("ISLEM_TURU", 54).toInt(), 2);
  // A typed description takes the place of the automatic text naming the other bank.
  EXPECT_EQ(Sutun("ACIKLAMA", 55).toString(), QStringLiteral("Geri"));
  EXPECT_EQ(Sutun("BLHSKODU", 55).toLongLong(), 4);
}

TEST_F(K_BankaTransferTesti, TheSameAccountTwiceIsRefused) {
  ASSERT_TRUE(Gir());
  TK_BankaTransferF *F = Ac();
  ASSERT_NE(F, nullptr);
  Sec(F, true, 4);
  Sec(F, false, 4);
  // With an amount entered, and the date and kind the form opens with, the equal accounts are the
  // only thing left to refuse.
  Yaz(F->EditTUTAR, QStringLiteral("10"));
  EXPECT_FALSE(Uygula(F));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Kaynak ve Hedef Bankalar aynı olamaz.")});
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR")).toInt(), 0);
}

TEST_F(K_BankaTransferTesti, ATargetRowTheDatabaseRefusesLeavesNoRowOfTheTransfer) {
  ASSERT_TRUE(Gir());
  TK_BankaTransferF *F = Ac();
  ASSERT_NE(F, nullptr);
  // Only rows of account 7 are refused. The source and fee rows belong to account 4 and are
  // accepted, so the count of 0 below shows that they are taken back as well.
  Reddet(QStringLiteral("BANKAHR"), QStringLiteral("INSERT"), QStringLiteral("NEW.BLHSKODU=7"));
  Sec(F, true, 4);
  Sec(F, false, 7);
  Yaz(F->EditTUTAR, QStringLiteral("1000"));
  Yaz(F->EditUCRET, QStringLiteral("5"));
  F->EditACIKLAMA->setFocus();
  // The method is called directly and not through the button, so the exception reaches the test
  // without passing through Qt's event handling.
  EXPECT_ANY_THROW(F->TransferiUygula());
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR")).toInt(), 0);
  // The form keeps what was entered for another try.
  EXPECT_EQ(F->HedefHesap, 7);
  EXPECT_DOUBLE_EQ(F->EditTUTAR->Value(), 1000);
}

} // namespace
