// The search dialogs inside the program's main form: the record count the workstation asks
// for, the main form's balloon hint closed with the dialog, the caption and the storage the
// open-form routine gives them, and the bank dialog shown and freed by its caller.
#include "misafira/frontoffice/A_BankaAramaU.h"
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/A_PersonelAramaU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/tests/AnaFormFixture.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QPointer>
#include <QTest>

namespace {

// Seeds two staff, one bank with one account and one guest, then has the program's own connection
// open that database, so the dialogs read real rows through D_Genel->Ana_DB. Each dialog sits in a
// global pointer shared by the tests, the open-form routine and TearDown.
class AramaDialogAnaForm : public ShellTest::TAnaFormTesti {
protected:
  void SetUp() override {
    ShellTest::TAnaFormTesti::SetUp();
    const QString Yol = Testing::HotelDatabase();
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI, DURUMU, ARAC_KULLANMA) "
                              "VALUES (1, 'AYSE', 'Ayşe', 'Kaya', 1, 1)"));
    C->ExecSQL(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI, DURUMU, ARAC_KULLANMA) "
                              "VALUES (2, 'ALI', 'Ali', 'Kurt', 1, 1)"));
    C->ExecSQL(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI, SUBESI) VALUES (1, 'Ziraat', 'Merkez')"));
    C->ExecSQL(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_NO, VADELI) "
                              "VALUES (11, 1, 'Ana Hesap', 'TR11', '1')"));
    C->ExecSQL(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, PASIF) VALUES (1, 'Can', 'Er', 0)"));
    // The rows go in through a connection of their own, while the dialogs read through Ana_DB.
    // Rows not yet committed stay hidden from the other connection, so the commit has to come
    // before Ana_DB opens and queries.
    C->Commit();
    D_Genel->Ana_DB->Params()->Add(QStringLiteral("Database=") + Yol);
    D_Genel->Ana_DB->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
    D_Genel->Ana_DB->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
    D_Genel->Ana_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    D_Genel->Ana_DB->Open();
    gDkZenvaraGenel->LoginUserName = QStringLiteral("RESEPSIYON");
    SecilenBlKodu = 0;
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave its dialog behind, so it is freed here,
    // before the base class takes down the main form. Deleting a null pointer does nothing, so
    // dialogs that are already gone need no check.
    delete A_PersonelAramaF;
    delete A_BankaAramaF;
    delete A_MusteriAraF;
    Testing::Settle();
    SecilenBlKodu = 0;
    ShellTest::TAnaFormTesti::TearDown();
  }
};

TEST_F(AramaDialogAnaForm, TheCountShowsByItselfWhenTheWorkstationAsksForIt) {
  struct {
    const char *Ayar;
    QString Beklenen;
  } const Durumlar[] = {{"True", QStringLiteral("2")}, {"False", QString()}};
  // With "True" the show alone fills the second panel with 2, the two staff put in by SetUp, and
  // filtering by "Ayşe" brings it to 1. With "False" the panel stays empty after both steps.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ayar);
    AnaF->FSAyar->SetStoredValue(QStringLiteral("PERF_KAYIT_SAYISI"), QString::fromLatin1(D.Ayar));
    A_PersonelAramaF = CreateForm<TA_PersonelAramaF>(nullptr);
    A_PersonelAramaF->Show();
    Testing::Settle();
    EXPECT_EQ(A_PersonelAramaF->StatusBar1->Panels(1)->Text(), D.Beklenen);
    A_PersonelAramaF->EditARAMA->SetText(QStringLiteral("Ayşe"));
    A_PersonelAramaF->Filtrele();
    EXPECT_EQ(A_PersonelAramaF->StatusBar1->Panels(1)->Text(), D.Beklenen.isEmpty() ? QString() : QStringLiteral("1"));
    // The caption is the main window's.
    EXPECT_EQ(A_PersonelAramaF->Caption(), AnaF->Caption());
    Testing::SaveScreenshot(A_PersonelAramaF->grab(), QStringLiteral("AramaDialog_AnaForm_Personel.png"));
    delete A_PersonelAramaF;
  }
}

TEST_F(AramaDialogAnaForm, ClosingHidesTheMainFormsBalloonHint) {
  struct {
    const char *Ad;
    std::function<TA_AramaBaseF *()> Yap;
  } const Durumlar[] = {
      {"personel", [] { return A_PersonelAramaF = CreateForm<TA_PersonelAramaF>(nullptr); }},
      {"banka", [] { return A_BankaAramaF = CreateForm<TA_BankaAramaF>(nullptr); }},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TA_AramaBaseF *F = D.Yap();
    F->Show();
    Testing::Settle();
    AnaF->JvBalloonHint1->ActivateHint(F->EditARAMA, QStringLiteral("Bilgi"), QStringLiteral("Bir uyarı"), biInfo, 0);
    // Asserted before the dialog closes: if the hint had never appeared, the check after Esc would
    // pass without proving anything.
    ASSERT_TRUE(AnaF->JvBalloonHint1->ShowingHint());
    // F is not touched after this key, because the staff dialog frees itself on closing and the
    // pointer may then dangle. The checks that follow go through the main form and the globals.
    QTest::keyClick(F->EditARAMA, Qt::Key_Escape);
    Testing::Settle();
    EXPECT_FALSE(AnaF->JvBalloonHint1->ShowingHint());
  }
  // The staff dialog freed itself and cleared its variable; the bank's stays for its caller.
  EXPECT_EQ(A_PersonelAramaF, nullptr);
  ASSERT_NE(A_BankaAramaF, nullptr);
  EXPECT_FALSE(A_BankaAramaF->isVisible());
}

TEST_F(AramaDialogAnaForm, TheBanksCallerShowsItReadsTheRowAndFreesIt) {
  // As the cash movement card does: made through the open-form routine, shown modally by
  // the caller, read and freed by it.
  Genel::FormAcModal(A_BankaAramaF, false);
  ASSERT_NE(A_BankaAramaF, nullptr);
  // The open-form routine gave the dialog its per-user storage.
  ASSERT_NE(A_BankaAramaF->FormStorage1->AppStorage(), nullptr);
  // The driver has to stand before ShowModal, which does not return until the dialog closes. Its
  // callback answers false while the bank dialog has no open query or no row, and true once it has
  // pressed the button.
  Testing::TModalDriver Surucu([](QWidget *W) {
    auto *F = dynamic_cast<TA_BankaAramaF *>(W);
    if (!F || !F->Arama_Q->Active() || F->Arama_Q->IsEmpty())
      return false;
    Testing::SaveScreenshot(F->grab(), QStringLiteral("AramaDialog_AnaForm_Banka.png"));
    QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
    return true;
  });
  EXPECT_EQ(A_BankaAramaF->ShowModal(), mrOk);
  EXPECT_TRUE(Surucu.Acted);
  // The key handed back is the account's, 11, and not the bank's, 1.
  EXPECT_EQ(SecilenBlKodu, 11);
  QString Metin;
  A_BankaAramaF->EditDegerAktar(Metin);
  EXPECT_EQ(Metin, QStringLiteral("Ziraat - Ana Hesap"));
  EXPECT_EQ(A_BankaAramaF->Arama_Q->FieldByName(QStringLiteral("VADELI_C"))->DisplayText(), QStringLiteral("Vadeli"));
  TA_BankaAramaF *F = A_BankaAramaF;
  // The global is emptied before the delete, so it does not point at a freed dialog and TearDown
  // has nothing left to free.
  A_BankaAramaF = nullptr;
  delete F;

  // The guest dialog through the modal road: its storage keeps the choices for the user.
  Testing::TModalDriver Musteri([](QWidget *W) {
    auto *F = dynamic_cast<TA_MusteriAraF *>(W);
    if (!F || !F->Arama_Q->Active())
      return false;
    F->CheckOTOFILTRE->SetChecked(false);
    F->DurumGruplari.at(0)->SetItemIndex(2);
    QTest::keyClick(F->EditARAMA, Qt::Key_Return);
    return true;
  });
  // With true the routine shows the dialog, returns its modal result and leaves the pointer null.
  // With false, as in the next call, it only makes the dialog, so the kept choices can be read
  // without showing it.
  EXPECT_EQ(Genel::FormAcModal(A_MusteriAraF, true), mrOk);
  EXPECT_EQ(SecilenBlKodu, 1);
  EXPECT_EQ(A_MusteriAraF, nullptr);
  Genel::FormAcModal(A_MusteriAraF, false);
  ASSERT_NE(A_MusteriAraF, nullptr);
  EXPECT_FALSE(A_MusteriAraF->CheckOTOFILTRE->Checked());
  EXPECT_EQ(A_MusteriAraF->DurumGruplari.at(0)->ItemIndex(), 2);
}

} // namespace
