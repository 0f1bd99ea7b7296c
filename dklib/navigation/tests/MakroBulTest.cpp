// The macro finder on the main window: a typed macro runs its command, other text lists the
// menu commands, and a demonstration runs the shortcut settings' command.
#include "dklib/controls/DkPopupU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PKFMakroBulU.h"

#include "platform/ui/BalloonHint.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

// Main form with two menus and its own shortcut service. A command's click handler adds the item's
// name to Calisan, so a test can read which commands ran, in what order and how often.
class TMakroAnaF : public TForm {
public:
  TMakroAnaF(TComponent *AOwner, TDkGenelCmp *AGenel) : TForm(AOwner) {
    SetName(QStringLiteral("AnaF"));
    SetFormStyle(fsMDIForm);
    resize(800, 500);
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(QStringLiteral("MainMenu1"));
    TMenuItem *Yetkili = Add(MainMenu1->Items(), "Yetkili1", "Yetkili", false);
    Add(Yetkili, "Kisayollar1", "Kısayollar");
    // Top-level entries get no click handler. This caption holds "Rapor" too, yet the search for
    // "rapor" must not list it.
    TMenuItem *Rapor = Add(MainMenu1->Items(), "Raporlar1", "Rapor Menüsü", false);
    // The initials O, D and R give the macro ODR that the first test types. The & is only the
    // menu's accelerator mark, and the finder is expected to show the caption without it.
    Add(Rapor, "OdaDurum1", "Oda Durum &Raporu");
    Add(Rapor, "Gunluk1", "Günlük rapor");
    // This caption and the next also hold "Rapor", so only being hidden or disabled can keep them
    // out of the results.
    Add(Rapor, "Gizli1", "Gizli Rapor")->SetVisible(false);
    Add(Rapor, "Kapali1", "Kapalı Rapor")->SetEnabled(false);
    DkPKF = new TDkProjeKisayolForm(this);
    DkPKF->SetName(QStringLiteral("DkPKF"));
    DkPKF->SetComponent(AGenel, nullptr, 0, 2, MainMenu1, nullptr);
  }
  TMenuItem *Add(TMenuItem *AParent, const char *AName, const char *ACaption, bool AClick = true) {
    auto *I = new TMenuItem(this);
    I->SetName(QString::fromLatin1(AName));
    I->SetCaption(QString::fromUtf8(ACaption));
    if (AClick)
      I->OnClick = [this, I](TObject *) { Calisan << I->Name(); };
    AParent->Add(I);
    return I;
  }
  TMainMenu *MainMenu1 = nullptr;
  TDkProjeKisayolForm *DkPKF = nullptr;
  QStringList Calisan;
};

class MakroBul : public testing::Test {
protected:
  // Genel comes first because the form's constructor hands it to the service. MakroYukle needs the
  // finished menu, from which it takes the macros.
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Ana.reset(CreateForm<TMakroAnaF>(nullptr, Genel.get()));
    Application->SetMainForm(Ana.get());
    Ana->Show();
    Ana->DkPKF->MakroYukle();
  }
  // Takes things down in the reverse order of SetUp. Finder is already null when the form closed
  // itself, and deleting null does nothing. Genel goes after the form whose service was given its
  // pointer.
  void TearDown() override {
    delete Finder.data();
    Application->SetMainForm(nullptr);
    Ana.reset();
    Genel.reset();
    Testing::Settle();
  }
  // The returned pointer is good only while the form lives. After a close, ask Finder, which turns
  // null when the form is deleted.
  TK_PKFMakroBulF *Open() {
    Finder = CreateForm<TK_PKFMakroBulF>(nullptr);
    Ana->DkPKF->K_MakroBulF = Finder;
    Finder->Show();
    Testing::Settle();
    return Finder;
  }
  QStringList Listed() {
    QStringList L;
    for (int I = 0; I < Finder->JvImageListBox1->count(); ++I)
      L << Finder->JvImageListBox1->item(I)->text();
    return L;
  }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TMakroAnaF> Ana;
  QPointer<TK_PKFMakroBulF> Finder;
};

TEST_F(MakroBul, AStoredMacroShowsItsCommandAndEnterRunsItAndCloses) {
  TK_PKFMakroBulF *F = Open();
  EXPECT_EQ(F->DkPKF1, Ana->DkPKF);
  // Typed in lower case, the macro reads upper case and matches "Oda Durum Raporu".
  Testing::TypeText(F->EditMAKRO, QStringLiteral("odr"));
  EXPECT_EQ(F->EditMAKRO->Text(), QStringLiteral("ODR"));
  EXPECT_TRUE(F->LabelMENU->Visible());
  EXPECT_EQ(F->LabelMENU->Caption(), QStringLiteral("Oda Durum Raporu"));
  EXPECT_FALSE(F->DkPopup1->PopupShowing());
  QTest::keyClick(F->EditMAKRO, Qt::Key_Return);
  EXPECT_EQ(Ana->Calisan, QStringList{QStringLiteral("OdaDurum1")});
  EXPECT_TRUE(WaitFor([&] { return Finder.isNull(); }));
  // The service's pointer must be cleared too, or it would still refer to the deleted form.
  EXPECT_EQ(Ana->DkPKF->K_MakroBulF, nullptr);
}

TEST_F(MakroBul, OtherTextListsTheEnabledVisibleCommandsHoldingItAndRunsTheChosenOne) {
  TK_PKFMakroBulF *F = Open();
  Testing::TypeText(F->EditMAKRO, QStringLiteral("rapor"));
  EXPECT_FALSE(F->LabelMENU->Visible());
  // The order is by caption, not by menu: "Günlük rapor" stands second in the menu but first here.
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Günlük rapor"), QStringLiteral("Oda Durum Raporu")}));
  EXPECT_TRUE(F->DkPopup1->PopupShowing());
  // Down moves to the second entry; Enter runs it.
  QTest::keyClick(F->EditMAKRO, Qt::Key_Down);
  QTest::keyClick(F->EditMAKRO, Qt::Key_Return);
  // The first entry would have given Gunluk1, so this name shows that Down moved the choice.
  EXPECT_EQ(Ana->Calisan, QStringList{QStringLiteral("OdaDurum1")});
  EXPECT_TRUE(WaitFor([&] { return Finder.isNull(); }));
}

TEST_F(MakroBul, TheDemonstrationRunsTheShortCutSettingsCommandAndStaysOpen) {
  // The explanation shows as a balloon on the box.
  TBalloonHint Balon;
  Genel->BalloonHint = &Balon;
  TK_PKFMakroBulF *F = Open();
  F->OrnekMakroBekleme = 10;
  F->OrnekAdim = 5;
  // The box's own button starts the macro demonstration.
  F->EditMAKRO->Button()->click();
  ASSERT_TRUE(WaitFor([&] { return !Ana->Calisan.isEmpty(); }, 5000));
  // Lets pending events run, so that a second run of the command would show up in Calisan.
  Testing::Settle();
  EXPECT_EQ(Ana->Calisan, QStringList{QStringLiteral("Kisayollar1")});
  // Checked before F is used again, as F would dangle had the form closed.
  ASSERT_FALSE(Finder.isNull());
  EXPECT_TRUE(F->isVisible());
  EXPECT_TRUE(F->EditMAKRO->Text().isEmpty());
  EXPECT_TRUE(F->FormKapat);
  // Genel lives until TearDown, longer than the local Balon, so it must let go of the balloon
  // here.
  Genel->BalloonHint = nullptr;
}

} // namespace
