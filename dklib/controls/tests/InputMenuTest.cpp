// The input context menu: the shared menu on the edit boxes of a form, its items, the
// switch in InputStyle.ini, stored looks per user, and the appearance choice.
#include "dklib/controls/DkInputMenuU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

using namespace DkGenel;

namespace {

// Replaces the whole file, and the text is on disk at return because F closes when it goes out of
// scope. The function returns void because ASSERT_TRUE requires that.
void WriteFile(const QString &AFileName, const QByteArray &AText) {
  QFile F(AFileName);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(AText);
}

// One component for each case: two edit boxes without a menu, a combo box that must be passed
// over, and an edit box that already has its own menu.
class TSampleF : public TForm {
public:
  TSampleF() : TForm(nullptr) {
    SetName("SampleF");
    Edit1 = new TEdit(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
    Memo1 = new TMemo(this);
    Memo1->SetName("Memo1");
    Memo1->SetParent(this);
    Combo1 = new TComboBox(this);
    Combo1->SetName("Combo1");
    Combo1->SetParent(this);
    Own = new TEdit(this);
    Own->SetName("Own");
    Own->SetParent(this);
    OwnMenu = new TPopupMenu(this);
    Own->SetPopupMenu(OwnMenu);
  }
  // Sections in InputStyle.ini join this text and the component name with an underscore, as in
  // TSampleF_Edit1. The form name SampleF does not appear in them.
  QString ClassName() const override { return QStringLiteral("TSampleF"); }
  TEdit *Edit1;
  TMemo *Memo1;
  TComboBox *Combo1;
  TEdit *Own;
  TPopupMenu *OwnMenu;
};

class InputMenu : public ::testing::Test {
protected:
  // The shared menu is static and outlives a single test, so it is dropped first. Then the hooks
  // are registered and a new component is made, with no user signed in.
  void SetUp() override {
    // Forms opened by other tests of this program may have made the shared menu already.
    TCustomContextMenu::Finalize();
    RegisterInputContextMenuHooks();
    G = std::make_unique<TDkGenelCmp>();
  }
  // The menu goes before the component, and the hooks return to their defaults so that forms
  // opened by later tests are not given this menu.
  void TearDown() override {
    TCustomContextMenu::Finalize();
    G.reset();
    DkGenelFormHooks() = TDkGenelFormHooks();
  }
  // Works out the path at each call because the folder follows LoginUserName: after a sign-in the
  // same call names another user's file. It needs G to be alive.
  QString StyleFile() { return G->IniDizini() + "InputStyle.ini"; }
  // Held by pointer so that a test can end the component early; the reset in TearDown then does
  // nothing.
  std::unique_ptr<TDkGenelCmp> G;
};

} // namespace

TEST_F(InputMenu, EditBoxesGetTheSharedMenuWithItsItems) {
  // True means that this call made the menu. A second call finds it present and returns false.
  ASSERT_TRUE(TCustomContextMenu::Initalize());
  EXPECT_FALSE(TCustomContextMenu::Initalize()); // present: reloaded only
  TSampleF F;
  TCustomContextMenu::AddComponentContextMenu(&F);
  TPopupMenu *M = TCustomContextMenu::MenuForm()->CustomPopupMenu;
  EXPECT_EQ(F.Edit1->PopupMenu(), M);
  EXPECT_EQ(F.Memo1->PopupMenu(), M);
  EXPECT_EQ(F.Combo1->PopupMenu(), nullptr); // not an edit box
  EXPECT_EQ(F.Own->PopupMenu(), F.OwnMenu);  // keeps its own
  // With this policy Qt emits customContextMenuRequested instead of showing the edit's built-in
  // menu, and that signal is what opens the shared one.
  EXPECT_EQ(F.Edit1->contextMenuPolicy(), Qt::CustomContextMenu);

  QStringList Captions;
  for (int I = 0; I < M->Items()->Count(); ++I)
    Captions << M->Items()->Items(I)->Caption();
  EXPECT_EQ(Captions, QStringList({"Geri Al", "-", "Kes", "Kopyala", "Yapıştır", "Sil", "-", "Tümünü Seç", "-",
                                   "Görünüm Ayarı"}));
}

TEST_F(InputMenu, TheItemsActOnTheEditTheMenuWasOpenedOn) {
  TSampleF F;
  TCustomContextMenu::AddComponentContextMenu(&F);
  TF_CCMenuF *MF = TCustomContextMenu::MenuForm();
  ASSERT_NE(MF, nullptr);
  F.Edit1->SetText("abc def");
  // A right click on the edit opens the menu and notes the edit.
  emit F.Edit1->customContextMenuRequested(QPoint(2, 2));
  // The signal has really opened the popup, so it is closed here. The edit noted at opening stays
  // set, and the item clicks below depend on it.
  MF->CustomPopupMenu->QtMenu()->hide();
  ASSERT_EQ(MF->Edit(), F.Edit1);
  EXPECT_EQ(MF->SectionName(), "TSampleF_Edit1");

  // The steps build on each other: select all gives copy its text, copy fills the clipboard before
  // delete empties the edit, and paste brings the text back from there.
  MF->MenuTumunuSec->Click();
  EXPECT_EQ(F.Edit1->selectedText(), "abc def");
  MF->MenuKopyala->Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "abc def");
  MF->MenuSil->Click();
  EXPECT_EQ(F.Edit1->Text(), "");
  MF->MenuYapistir->Click();
  EXPECT_EQ(F.Edit1->Text(), "abc def");
}

TEST_F(InputMenu, EnabledZeroLeavesTheSystemMenu) {
  // The file also holds a colour for Edit1, to show that ENABLED=0 holds back stored looks as well
  // as the menu.
  WriteFile(StyleFile(), "[STYLE_STATE]\r\nENABLED=0\r\n[TSampleF_Edit1]\r\nCOLOR=255\r\n");
  TSampleF F;
  TCustomContextMenu::AddComponentContextMenu(&F);
  EXPECT_FALSE(TCustomContextMenu::Enabled());
  EXPECT_EQ(F.Edit1->PopupMenu(), nullptr);
  EXPECT_EQ(F.Edit1->contextMenuPolicy(), Qt::DefaultContextMenu);
  EXPECT_NE(F.Edit1->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(InputMenu, StoredLookIsAppliedAndAnotherUsersFileIsUsedAfterSignIn) {
  // Without a STYLE_STATE section the menu counts as enabled. Colours keep red in the lowest byte,
  // so 16711680, or 255 shifted left by 16, is pure blue. FONT_STYLE adds up bits: 3 is bold (1)
  // plus italic (2), without underline (4).
  WriteFile(StyleFile(), "[TSampleF_Edit1]\r\nCOLOR=255\r\nFONT_COLOR=16711680\r\nFONT_SIZE=14\r\nFONT_STYLE=3\r\n"
                         "[TSampleF_Own]\r\nCOLOR=255\r\n");
  {
    TSampleF F;
    TCustomContextMenu::AddComponentContextMenu(&F);
    EXPECT_EQ(F.Edit1->palette().color(QPalette::Base), QColor(255, 0, 0)); // 255 is red
    EXPECT_EQ(F.Edit1->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(F.Edit1->Font().pointSize(), 14);
    EXPECT_TRUE(F.Edit1->Font().bold());
    EXPECT_TRUE(F.Edit1->Font().italic());
    EXPECT_FALSE(F.Edit1->Font().underline());
    EXPECT_NE(F.Own->palette().color(QPalette::Base), QColor(255, 0, 0)); // has its own menu
  }
  // Nothing restarts the menu after the sign-in, so AddComponentContextMenu itself has to notice
  // the new user's file, which switches the menu off.
  G->LoginUserName = "AYSE";
  WriteFile(StyleFile(), "[STYLE_STATE]\r\nENABLED=0\r\n");
  TSampleF F;
  TCustomContextMenu::AddComponentContextMenu(&F);
  EXPECT_EQ(F.Edit1->PopupMenu(), nullptr);
}

TEST_F(InputMenu, TheSameLookWritesNothingAndADifferentOneIsStoredAndApplied) {
  TSampleF F;
  TCustomContextMenu::AddComponentContextMenu(&F);
  TF_CCMenuF *MF = TCustomContextMenu::MenuForm();
  // Sets the edit that ApplyLook works on, and with it the section the look is stored under.
  MF->MenuPopup(F.Edit1);
  const QColor Cur = F.Edit1->palette().color(QPalette::Base);
  // The look equals the current one, so ApplyLook returns false and does not even create the file.
  EXPECT_FALSE(MF->ApplyLook(Cur, F.Edit1->Font()));
  EXPECT_FALSE(QFile::exists(StyleFile()));

  QFont Big = F.Edit1->Font();
  Big.setPointSize(Big.pointSize() + 5);
  Big.setUnderline(true);
  ASSERT_TRUE(MF->ApplyLook(QColor(0, 128, 0), Big));
  EXPECT_EQ(F.Edit1->Font().pointSize(), Big.pointSize());
  // Read from disk, so ApplyLook must have saved already. Green 128 sits in the middle byte,
  // giving 128 << 8 = 32768, and FONT_STYLE is 4 because underline is the only style set.
  TMemIniFile Ini(StyleFile(), TEncoding::Default);
  EXPECT_EQ(Ini.ReadInteger("TSampleF_Edit1", "COLOR", -1), 128 << 8);
  EXPECT_EQ(Ini.ReadInteger("TSampleF_Edit1", "FONT_SIZE", -1), Big.pointSize());
  EXPECT_EQ(Ini.ReadInteger("TSampleF_Edit1", "FONT_STYLE", -1), 4);

  // A form made afterwards gets the stored look.
  TSampleF F2;
  TCustomContextMenu::AddComponentContextMenu(&F2);
  EXPECT_EQ(F2.Edit1->palette().color(QPalette::Base), QColor(0, 128, 0));
}

TEST_F(InputMenu, GeneralComponentStartsAndEndsTheMenu) {
  // Starts from no menu, so the pointer found below can only come from SetComponent. Destroying
  // the component has to take the menu away again.
  TCustomContextMenu::Finalize();
  G->SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr, nullptr);
  EXPECT_NE(TCustomContextMenu::MenuForm(), nullptr);
  G.reset();
  EXPECT_EQ(TCustomContextMenu::MenuForm(), nullptr);
}

namespace {
// Runs AStep on the modal window as soon as it is shown.
void OnModal(std::function<void(TForm *)> AStep) {
  // Must be called before the modal window opens, because that call blocks. The timer then fires
  // inside the window's own event loop and looks every 10 ms until a modal TForm is active. AStep
  // is copied into the lambda since OnModal has returned by then.
  auto *Timer = new QTimer;
  QObject::connect(Timer, &QTimer::timeout, [Timer, AStep] {
    if (auto *F = dynamic_cast<TForm *>(QApplication::activeModalWidget())) {
      // Stopped before AStep runs, so the step cannot start a second time if it processes events.
      // The timer is freed with deleteLater because this code is running inside its own signal.
      Timer->stop();
      Timer->deleteLater();
      AStep(F);
    }
  });
  Timer->start(10);
}
} // namespace

TEST_F(InputMenu, AppearancePanelTamamStoresTheChoiceIptalNothing) {
  TSampleF F;
  TCustomContextMenu::AddComponentContextMenu(&F);
  TF_CCMenuF *MF = TCustomContextMenu::MenuForm();
  MF->MenuPopup(F.Edit1);

  QString Title;
  OnModal([&](TForm *AHost) {
    Title = AHost->windowTitle();
    // A colour is picked before BtnIptal so that there is a choice to discard; the missing file
    // afterwards shows that it was not stored.
    MF->PickedColor = QColor(10, 20, 30);
    MF->BtnIptal->Click();
  });
  EXPECT_EQ(MF->ShowAppearance(), 2);
  EXPECT_EQ(Title, "Görünüm Ayarı");
  EXPECT_FALSE(QFile::exists(StyleFile()));

  MF->MenuPopup(F.Edit1);
  OnModal([&](TForm *) {
    MF->PickedColor = QColor(10, 20, 30);
    MF->BtnTamam->Click();
  });
  // This time the panel is opened through the menu item, which covers the way from the click to
  // the stored look. The colour is stored as 10 + 5120 + 1966080 = 1971210.
  MF->MenuGorunumAyari->Click();
  EXPECT_EQ(F.Edit1->palette().color(QPalette::Base), QColor(10, 20, 30));
  TMemIniFile Ini(StyleFile(), TEncoding::Default);
  EXPECT_EQ(Ini.ReadInteger("TSampleF_Edit1", "COLOR", -1), 10 | (20 << 8) | (30 << 16));
  EXPECT_EQ(MF->PanelFontStyle->Parent(), static_cast<QWidget *>(MF)); // back on the menu form
}

TEST_F(InputMenu, DefaultLookErasesTheSectionTellsTheUserAndCloses) {
  // Memo1 has a section too, to show that BtnVarsayilan erases only that of the edit the menu was
  // opened on.
  WriteFile(StyleFile(), "[TSampleF_Edit1]\r\nCOLOR=255\r\n[TSampleF_Memo1]\r\nCOLOR=255\r\n");
  QStringList Told;
  // Keeps each text it receives, so the comparison with a list of one below also proves that the
  // user is told exactly once.
  G->OnMessageHook = [&](bool &AAccept, TMesajHookType, const QString &AText, int &) {
    Told << AText;
    AAccept = true;
  };
  TSampleF F;
  TCustomContextMenu::AddComponentContextMenu(&F);
  TF_CCMenuF *MF = TCustomContextMenu::MenuForm();
  MF->MenuPopup(F.Edit1);
  OnModal([&](TForm *) { MF->BtnVarsayilan->Click(); });
  EXPECT_EQ(MF->ShowAppearance(), 2);
  EXPECT_EQ(Told, QStringList{"Ayarların aktif olabilmesi için formu yeniden açınız."});
  EXPECT_EQ(F.Edit1->palette().color(QPalette::Base), QColor(255, 0, 0)); // until the form is opened again
  TMemIniFile Ini(StyleFile(), TEncoding::Default);
  EXPECT_FALSE(Ini.SectionExists("TSampleF_Edit1"));
  EXPECT_TRUE(Ini.SectionExists("TSampleF_Memo1"));
}

TEST_F(InputMenu, OnlyTheComponentThatMadeTheMenuFreesIt) {
  TCustomContextMenu::Finalize();
  G->SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr, nullptr);
  TF_CCMenuF *Made = TCustomContextMenu::MenuForm();
  ASSERT_NE(Made, nullptr);
  {
    TDkGenelCmp Second;
    // The menu exists already, so Second does not become its maker, and its destruction at the end
    // of the block must leave the menu in place.
    Second.SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr, nullptr);
  }
  EXPECT_EQ(TCustomContextMenu::MenuForm(), Made);
}
