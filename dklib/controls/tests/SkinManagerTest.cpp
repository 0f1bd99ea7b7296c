// The skin manager: its settings file per workstation (name, keys and their order, loading
// with and without a file), the settings dialog acting on the live manager (the hue bar,
// "Kapat", "Tamam", saving with no skin selected), the skin-customise message, and what
// an active skin changes in the library (the form walk's panel rules and skin provider,
// the panel dialogs' hide animation, the form header's paint) against an inactive one.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/controls/DkSkinManagerU.h"
#include "dklib/controls/DkSkinSettingU.h"

#include "dklib/core/general/DkMessagesU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/win/Registry.h"
#include "testing/EventLoop.h"
#include "testing/PaintCounter.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DkGenel;

namespace {

// Writes the workstation name to the registry value that the settings file name follows: after
// "RESEPSIYON-2" is written, the next load looks for Skin_RESEPSIYON-2.ini. It returns void
// because gtest's ASSERT macros only compile in functions without a return value.
void SetComputerName(const QString &AName) {
  TRegistry Reg;
  Reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(Reg.OpenKey(QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName"), true));
  Reg.WriteString(QStringLiteral("ComputerName"), AName);
}

// The path comes back without a trailing separator, so callers add "/" before a file name. mkpath
// also succeeds when the folder already exists, which allows repeated calls within one test.
QString Folder() {
  const QString D = Testing::Home() + QStringLiteral("ini");
  QDir().mkpath(D);
  return D;
}

void WriteSettings(const QString &APath, const QString &AText) {
  QFile F(APath);
  // Truncate drops what an earlier call wrote, so keys from a previous text can't leak into the
  // next load. Without the Text flag the "\r\n" in the literals reaches the disk unchanged on any
  // platform.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(AText.toUtf8());
}

// An unreadable or absent file gives an empty list. Line ends and blank lines are dropped but the
// order is kept, so comparing the result with a full list also checks the order of the keys.
QStringList FileLines(const QString &APath) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(F.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// The modal window on top, once it shows.
template <class T> T *WaitForModal() {
  // Overwritten on each poll: a modal window of another class turns it back to null. Callers must
  // check the result, since the wait can end without a match.
  T *Found = nullptr;
  Testing::WaitFor([&] {
    Found = dynamic_cast<T *>(QApplication::activeModalWidget());
    return Found && Found->isVisible();
  });
  return Found;
}

// Runs ASteps on the dialog once Customize has shown it.
void WithDialog(TsSkinManagerDK &AManager, std::function<void(TDkSkinSettingF *)> ASteps) {
  // Customize runs the dialog modally and returns only after it closes, so the steps are queued
  // first and run from the dialog's own event loop. Ran catches the case where no dialog appeared
  // and the steps were skipped.
  bool Ran = false;
  QTimer::singleShot(0, [&] {
    TDkSkinSettingF *D = WaitForModal<TDkSkinSettingF>();
    ASSERT_NE(D, nullptr);
    Ran = true;
    ASteps(D);
    // Steps that closed the dialog with a button keep their own result. A dialog still open is
    // cancelled here, otherwise Customize would not return and the test would hang.
    if (D->isVisible() && D->Modal())
      D->SetModalResult(mrCancel);
  });
  AManager.Customize();
  EXPECT_TRUE(Ran);
}

// Plays the end of a drag: setValue moves the bar but sends no mouse event, so the release is sent
// separately, and the event loop then runs whatever it queued.
void ReleaseOn(QSlider *ABar, int AValue) {
  ABar->setValue(AValue);
  QTest::mouseRelease(ABar, Qt::LeftButton, {}, QPoint(5, 5));
  QCoreApplication::processEvents();
}

// Gives each test a fresh library component and skin manager on the workstation RESEPSIYON-1. The
// name is written before either object exists, so nothing can pick up a name left by an earlier
// test.
class SkinTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetComputerName(QStringLiteral("RESEPSIYON-1"));
    Genel = std::make_unique<TDkGenelCmp>();
    Manager = std::make_unique<TsSkinManagerDK>();
    // The free functions, such as SkinManagerActive(), are tested through this manager, so it has
    // to have become the default one on construction.
    ASSERT_EQ(DefaultManager(), Manager.get());
  }
  void TearDown() override {
    // Reverse order of SetUp. A test may already have released the manager itself; resetting an
    // empty pointer does nothing.
    Manager.reset();
    Genel.reset();
    Testing::Settle();
  }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TsSkinManagerDK> Manager;
};

} // namespace

// Name, folder and hue get unusual values first, so the test can tell what a load without a file
// resets from what it leaves. The name and folder return to their defaults, while the hue stays at
// 40.
TEST_F(SkinTest, WithoutAFileOnlyTheActiveStateTheFolderAndTheNameAreSet) {
  Manager->SetSkinName(QStringLiteral("Başka"));
  Manager->SetSkinDirectory(QStringLiteral("/x"));
  Manager->SetHueOffset(40);
  // Setting the folder also loads the settings, so the values above must be set before it.
  Manager->SetIniDizini(Folder());
  EXPECT_EQ(Manager->GetFileName(), Folder() + QStringLiteral("/Skin_RESEPSIYON-1.ini"));
  EXPECT_FALSE(Manager->Active());
  EXPECT_EQ(Manager->SkinName(), QStringLiteral("Topaz (internal)"));
  EXPECT_EQ(Manager->SkinDirectory(), QStringLiteral("C:\\DOLMATEK\\SKINS"));
  EXPECT_EQ(Manager->HueOffset(), 40);
  EXPECT_FALSE(SkinManagerActive());
  // DefaultActive decides the state without a file.
  Manager->SetDefaultActive(true);
  // The new default is applied by loading again; there is still no file at this point.
  Manager->AyarYukle();
  EXPECT_TRUE(SkinManagerActive());
}

TEST_F(SkinTest, TheFileIsReadWholeAndTheAnimationsFollowOneKey) {
  const QString Path = Folder() + QStringLiteral("/Skin_RESEPSIYON-1.ini");
  // True runs first, so the second pass has to switch all four effects off again and can't pass
  // merely on their initial state.
  for (const bool Anim : {true, false}) {
    WriteSettings(Path, QStringLiteral("[SKIN]\r\nACTIVE=1\r\nNAME=Topaz (internal)\r\nHUE=120\r\nSATURATION=-30\r\n"
                                       "SKINDIR=/usr/share/skins\r\nWINDOWANIMATION=%1\r\nEXTENDEDBORDERS=1\r\n")
                            .arg(Anim ? 1 : 0));
    // The trailing slash is deliberate input: the folder is accepted with or without it and leads
    // to the same file.
    Manager->SetIniDizini(Folder() + QLatin1Char('/'));
    EXPECT_TRUE(Manager->Active());
    EXPECT_EQ(Manager->HueOffset(), 120);
    EXPECT_EQ(Manager->Saturation(), -30);
    EXPECT_EQ(Manager->SkinDirectory(), QStringLiteral("/usr/share/skins"));
    EXPECT_TRUE(Manager->ExtendedBorders());
    const TacAnimEffects &A = Manager->AnimEffects();
    EXPECT_EQ(A.FormShow, Anim);
    EXPECT_EQ(A.FormHide, Anim);
    EXPECT_EQ(A.DialogShow, Anim);
    EXPECT_EQ(A.DialogHide, Anim);
  }
  // Missing keys take their defaults.
  WriteSettings(Path, QStringLiteral("[SKIN]\r\nHUE=10\r\n"));
  // A file that lacks keys differs from no file at all: the values loaded before don't survive.
  // Saturation goes from -30 to 0, ACTIVE from 1 to off, and the skin folder from /usr/share/skins
  // to the default.
  Manager->AyarYukle();
  EXPECT_FALSE(Manager->Active());
  EXPECT_EQ(Manager->SkinName(), QStringLiteral("Topaz (internal)"));
  EXPECT_EQ(Manager->SkinDirectory(), QStringLiteral("C:\\DOLMATEK\\SKINS"));
  EXPECT_EQ(Manager->Saturation(), 0);
}

TEST_F(SkinTest, TheDialogSavesEveryKeyInOrderAndEachMachineKeepsItsFile) {
  Manager->SetIniDizini(Folder());
  WithDialog(*Manager, [](TDkSkinSettingF *D) {
    EXPECT_EQ(D->ComboTEMA->Items().Count(), 1);
    EXPECT_EQ(D->ComboTEMA->ItemIndex(), 0);
    EXPECT_EQ(D->DirEditTEMA->text(), QStringLiteral("C:\\DOLMATEK\\SKINS"));
    EXPECT_EQ(D->ClientWidth(), 398);
    EXPECT_EQ(D->ClientHeight(), 300);
    D->CheckTema->click();
    // The check box acts on the manager at once, before anything is saved. The same holds for the
    // animation box below.
    EXPECT_TRUE(D->SkinManager->Active());
    ReleaseOn(D->sTrackBar1, 200);
    ReleaseOn(D->sTrackBar2, 25);
    EXPECT_EQ(D->sLabel1->Caption(), QStringLiteral("200"));
    EXPECT_FALSE(D->CheckAnimation->Checked());
    D->CheckAnimation->click();
    const TacAnimEffects &A = D->SkinManager->AnimEffects();
    EXPECT_TRUE(A.FormShow && A.FormHide && A.DialogShow && A.DialogHide);
    // Hands over a folder as if it had been picked; it must come out as SKINDIR in the saved file.
    D->FolderChosen(Testing::Home());
    QTest::mouseClick(D->sBitBtn1, Qt::LeftButton);
    EXPECT_EQ(D->ModalResult(), mrOk);
  });
  const QString One = Folder() + QStringLiteral("/Skin_RESEPSIYON-1.ini");
  // Compares the whole file, so an extra, missing or reordered key fails. EXTENDEDBORDERS is
  // written as 0 although the dialog steps never touched it.
  EXPECT_EQ(FileLines(One), QStringList({QStringLiteral("[SKIN]"), QStringLiteral("ACTIVE=1"),
                                         QStringLiteral("NAME=Topaz (internal)"), QStringLiteral("HUE=200"),
                                         QStringLiteral("SATURATION=25"), QStringLiteral("SKINDIR=") + Testing::Home(),
                                         QStringLiteral("WINDOWANIMATION=1"), QStringLiteral("EXTENDEDBORDERS=0")}));
  // A second workstation on the same folder starts from no file and keeps its own.
  SetComputerName(QStringLiteral("RESEPSIYON-2"));
  // The changed computer name takes effect through this load. RESEPSIYON-2 has no file yet, so the
  // active state falls back to off, and saving then writes ACTIVE=0 to the second file only.
  Manager->AyarYukle();
  EXPECT_FALSE(Manager->Active());
  WithDialog(*Manager, [](TDkSkinSettingF *D) { QTest::mouseClick(D->sBitBtn1, Qt::LeftButton); });
  const QString Two = Folder() + QStringLiteral("/Skin_RESEPSIYON-2.ini");
  EXPECT_TRUE(FileLines(Two).contains(QStringLiteral("ACTIVE=0")));
  EXPECT_TRUE(FileLines(One).contains(QStringLiteral("ACTIVE=1")));
  // Going back to the first name must bring back its own values, active with hue 200, which shows
  // that the second save did not overwrite them.
  SetComputerName(QStringLiteral("RESEPSIYON-1"));
  Manager->AyarYukle();
  EXPECT_TRUE(Manager->Active());
  EXPECT_EQ(Manager->HueOffset(), 200);
}

TEST_F(SkinTest, KapatUndoesTheLiveChangesAndTamamKeepsThem) {
  const QString Path = Folder() + QStringLiteral("/Skin_RESEPSIYON-1.ini");
  WriteSettings(Path, QStringLiteral("[SKIN]\r\nACTIVE=1\r\nNAME=Topaz (internal)\r\nHUE=30\r\nSATURATION=0\r\n"));
  Manager->SetIniDizini(Folder());
  // Taken at hue 30 as the reference. The section's font colour depends on the hue, so it shows
  // whether a change really reached the skin and was really undone, beyond the stored number.
  const TColor Before = Manager->SectionFontColor(QStringLiteral("TOOLBAR"));
  WithDialog(*Manager, [&](TDkSkinSettingF *D) {
    EXPECT_EQ(D->sTrackBar1->value(), 30);
    ReleaseOn(D->sTrackBar1, 150);
    EXPECT_EQ(Manager->HueOffset(), 150);
    EXPECT_NE(Manager->SectionFontColor(QStringLiteral("TOOLBAR")), Before);
    // sBitBtn2 is "Kapat": the hue goes 30, 150 and back to 30, and the file keeps HUE=30. The
    // second round makes the same change but ends with sBitBtn1, "Tamam", so 150 stays both live
    // and on disk.
    QTest::mouseClick(D->sBitBtn2, Qt::LeftButton);
  });
  EXPECT_EQ(Manager->HueOffset(), 30);
  EXPECT_EQ(Manager->SectionFontColor(QStringLiteral("TOOLBAR")), Before);
  EXPECT_TRUE(FileLines(Path).contains(QStringLiteral("HUE=30")));
  WithDialog(*Manager, [&](TDkSkinSettingF *D) {
    ReleaseOn(D->sTrackBar1, 150);
    QTest::mouseClick(D->sBitBtn1, Qt::LeftButton);
  });
  EXPECT_EQ(Manager->HueOffset(), 150);
  EXPECT_TRUE(FileLines(Path).contains(QStringLiteral("HUE=150")));
}

TEST_F(SkinTest, SavingWithNoSkinSelectedWritesNothingAndTheDialogStays) {
  Manager->SetIniDizini(Folder());
  // Must come after the folder is set, because that load puts the default name back. A name that
  // isn't in the list leaves the combo at index -1.
  Manager->SetSkinName(QStringLiteral("Bilinmeyen"));
  WithDialog(*Manager, [](TDkSkinSettingF *D) {
    EXPECT_EQ(D->ComboTEMA->ItemIndex(), -1);
    EXPECT_THROW(D->Save(), Exception);
    // The direct call above shows the exception; the click shows that the same failure doesn't
    // close the dialog. WithDialog then cancels it, and no file may exist afterwards.
    QTest::mouseClick(D->sBitBtn1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(D->isVisible());
  });
  EXPECT_FALSE(QFile::exists(Manager->GetFileName()));
}

TEST_F(SkinTest, TheSkinCustomiseMessageOpensTheDialog) {
  // The message carries the address of this variable, not of the manager. It is declared as
  // TObject * so that the receiver can read an object pointer of that type through the address.
  TObject *Var = Manager.get();
  bool Shown = false;
  QTimer::singleShot(0, [&] {
    if (auto *D = WaitForModal<TDkSkinSettingF>()) {
      Shown = D->SkinManager == Manager.get();
      D->SetModalResult(mrCancel);
    }
  });
  // SendMessage returns only after the message is handled, here after the dialog closes. The timer
  // must therefore be started before it, and the locals it refers to stay alive meanwhile.
  SendMessage(Genel->Handle, WM_SKINCUSTOMIZE, reinterpret_cast<WPARAM>(&Var), 0);
  EXPECT_TRUE(Shown);
}

TEST_F(SkinTest, TheFilterEndRedrawsTheFormsControlsOnlyUnderASkin) {
  std::unique_ptr<TForm> F(CreateForm<TForm>(nullptr));
  auto *L = new TLabel(F.get());
  L->SetParent(F.get());
  L->SetCaption(QStringLiteral("Kayıt sayısı: 12"));
  F->Show();
  Testing::Settle();
  Testing::TPaintCounter Paints(L);
  for (const bool Active : {false, true}) {
    Manager->SetActive(Active);
    Testing::Settle();
    // Switching the skin can repaint the label by itself. Those paints are settled and discarded
    // here, so the count covers only the end of the filter.
    Paints.Count = 0;
    Genel->FFormFiltreBitir(F.get(), nullptr);
    Testing::Settle();
    EXPECT_EQ(Paints.Count > 0, Active);
  }
}

// --- What an active skin changes.

namespace {

// A card whose panels differ in bevels and caption, to give the form walk something to tell apart:
// Bar is captioned with no bevels, Flat has only an inner bevel, and Raised has an outer one
// already. The controls are owned by the form, so the raw pointers live as long as it does.
class TSkinCardF : public TForm {
public:
  explicit TSkinCardF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("K_SkinKartF"));
    resize(420, 240);
    Header = new TDKFormHeader(this);
    Header->SetName(QStringLiteral("DKFormHeader1"));
    Header->SetParent(this);
    Header->SetTitle(QStringLiteral("Misafir Kartı"));
    Header->SetHeight(40);
    Bar = MakePanel(QStringLiteral("PanelBar"), bvNone, bvNone, 0, 40, 420, 30);
    Bar->SetCaption(QStringLiteral("Konaklama"));
    Flat = MakePanel(QStringLiteral("PanelFlat"), bvNone, bvLowered, 0, 80, 200, 60);
    Raised = MakePanel(QStringLiteral("PanelRaised"), bvRaised, bvNone, 210, 80, 200, 60);
    auto *E = new TEdit(this);
    E->SetParent(Raised);
    E->SetBounds(10, 18, 170, 22);
    E->SetText(QStringLiteral("Ayşe Yılmaz"));
    auto *Ok = new TButton(this);
    Ok->SetParent(this);
    Ok->SetCaption(QStringLiteral("Kaydet"));
    Ok->SetBounds(320, 200, 90, 26);
  }
  QString ClassName() const override { return QStringLiteral("TK_SkinKartF"); }
  TPanel *MakePanel(const QString &AName, TBevelCut AOuter, TBevelCut AInner, int X, int Y, int W, int H) {
    auto *P = new TPanel(this);
    P->SetName(AName);
    P->SetParent(this);
    P->SetBevelOuter(AOuter);
    P->SetBevelInner(AInner);
    P->SetBounds(X, Y, W, H);
    return P;
  }
  TDKFormHeader *Header;
  TPanel *Bar, *Flat, *Raised;
};

// Returns a reference to a single static object, so it stays valid after the call and each opening
// uses the same class entry.
const TFormClass &CardClass() {
  static const TFormClass C = FormClassOf<TSkinCardF>(QStringLiteral("TK_SkinKartF"));
  return C;
}

// Adds an MDI main form to host the cards. The base SetUp runs first so that the skin manager
// exists before any form does, and TearDown takes things down in the opposite order.
class SkinnedFormsTest : public SkinTest {
protected:
  void SetUp() override {
    SkinTest::SetUp();
    Main.reset(CreateForm<TForm>(nullptr));
    Main->resize(900, 560);
    Main->SetFormStyle(fsMDIForm);
    Application->SetMainForm(Main.get());
    Main->Show();
  }
  void TearDown() override {
    // Cleared before the form is destroyed, so that Application isn't left pointing at a deleted
    // main form.
    Application->SetMainForm(nullptr);
    Main.reset();
    SkinTest::TearDown();
  }
  TSkinCardF *Open() {
    TForm *Var = nullptr;
    Genel->FormGoster(CardClass(), Var, true);
    Testing::Settle();
    // Gives null when no form was opened or it has another class; callers assert on it before use.
    return dynamic_cast<TSkinCardF *>(Var);
  }
  std::unique_ptr<TForm> Main;
};

// The alpha byte is masked off, as in Count, so colours compare by red, green and blue alone.
QRgb Rgb(TColor C) { return ColorToQColor(C).rgb() & 0xFFFFFF; }

// How many pixels of AImage have the colour.
int Count(const QImage &AImage, QRgb AColor) {
  int N = 0;
  // Only exact matches count. Blended edge pixels of antialiased text are left out, so the tests
  // ask for just over 10 pixels of a title colour but for far more of a filled face.
  for (int Y = 0; Y < AImage.height(); ++Y)
    for (int X = 0; X < AImage.width(); ++X)
      N += (AImage.pixel(X, Y) & 0xFFFFFF) == AColor;
  return N;
}

} // namespace

TEST_F(SkinnedFormsTest, TheFormWalkUnderAnActiveSkin) {
  // Must come before the card is opened, because the form walk applies its panel rules while the
  // form is being shown.
  Manager->SetActive(true);
  TSkinCardF *F = Open();
  ASSERT_NE(F, nullptr);
  EXPECT_NE(TsSkinProvider::Of(F), nullptr);
  EXPECT_EQ(F->Bar->SkinSection(), QStringLiteral("BARTITLE"));
  EXPECT_EQ(F->Flat->SkinSection(), QString());
  EXPECT_EQ(F->Bar->BevelOuter(), bvRaised);
  EXPECT_EQ(F->Flat->BevelOuter(), bvRaised);
  // The bar shows the skin's face of its section.
  const QImage Bar = F->Bar->grab().toImage();
  // More than half of the bar must have the section's colour; the rest is left for caption and
  // bevel. For a grab of 420 by 30 that means over 6300 of 12600 pixels.
  EXPECT_GT(Count(Bar, Rgb(Manager->SectionColor(QStringLiteral("BARTITLE")))), Bar.width() * Bar.height() / 2);
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("skinned_card.png")).isEmpty());
  // A form that brings its provider keeps it alone.
  delete F->MDIWindow();
  Testing::Settle();
}

TEST_F(SkinnedFormsTest, AnInactiveSkinLeavesTheFormsAsTheyAre) {
  TSkinCardF *F = Open();
  ASSERT_NE(F, nullptr);
  // The walk assigns the section even when the skin is inactive; only the bevels depend on the
  // active state.
  EXPECT_EQ(F->Bar->SkinSection(), QStringLiteral("BARTITLE"));
  EXPECT_EQ(F->Bar->BevelOuter(), bvNone);
  EXPECT_EQ(F->Flat->BevelOuter(), bvNone);
  // The same pixels as without any skin manager.
  const QImage Inactive = F->grab().toImage();
  Manager.reset();
  // The section assigned by the walk is cleared too, so the second grab shows a panel with neither
  // manager nor section. Equal images mean that an inactive skin draws nothing of its own.
  F->Bar->SetSkinSection(QString());
  Testing::Settle();
  EXPECT_EQ(F->grab().toImage(), Inactive);
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("unskinned_card.png")).isEmpty());
}

TEST_F(SkinnedFormsTest, PanelDialogsRunWithoutTheHideAnimation) {
  std::unique_ptr<TForm> Owner(CreateForm<TForm>(nullptr));
  auto *P = new TPanel(Owner.get());
  P->SetParent(Owner.get());
  P->SetBounds(0, 0, 200, 100);
  for (bool Active : {true, false}) {
    Manager->SetActive(Active);
    // Set to true on each pass, so that the value after the dialog shows whether it was put back.
    Manager->AnimEffects().FormHide = true;
    // Both locals start at the opposite of what the active pass expects, so that pass fails if the
    // timer's steps never ran.
    bool During = true;
    bool HadProvider = false;
    QTimer::singleShot(0, [&] {
      TForm *W = WaitForModal<TForm>();
      ASSERT_NE(W, nullptr);
      During = Manager->AnimEffects().FormHide;
      HadProvider = TsSkinProvider::Of(W) != nullptr;
      W->SetModalResult(mrCancel);
    });
    Genel->PanelFormGoster(P, QStringLiteral("Panel"), true, true, false);
    // With an active skin the flag is false while the dialog is open and true again afterwards;
    // with an inactive one it stays true throughout.
    EXPECT_EQ(During, !Active);
    EXPECT_TRUE(HadProvider);
    EXPECT_TRUE(Manager->AnimEffects().FormHide);
  }
}

TEST_F(SkinnedFormsTest, TheHeaderTakesTheSkinsFaceAndTitleColour) {
  std::unique_ptr<TForm> F(CreateForm<TForm>(nullptr));
  F->resize(400, 60);
  auto *H = new TDKFormHeader(F.get());
  H->SetParent(F.get());
  H->SetTitle(QStringLiteral("Başlık"));
  H->SetHeight(50);
  H->SetSkinSection(QStringLiteral("TOOLBAR"));
  // Both ends of the gradient are the same red, so the whole face is one colour that can be
  // counted exactly.
  H->SetStartColor(QColor(255, 0, 0));
  H->SetEndColor(QColor(255, 0, 0));
  H->SetTitleFontColor(QColor(0, 255, 0));
  F->Show();
  Testing::Settle();
  const QRgb Red = qRgb(255, 0, 0) & 0xFFFFFF, Green = qRgb(0, 255, 0) & 0xFFFFFF;
  // Inactive: the gradient and the header's own title colour.
  const QImage Plain = H->grab().toImage();
  EXPECT_GT(Count(Plain, Red), 1000);
  EXPECT_GT(Count(Plain, Green), 10);
  // Active: the skin's face, the skin's colour of the section.
  Manager->SetActive(true);
  Testing::Settle();
  const QImage Skinned = H->grab().toImage();
  const QRgb Title = Rgb(Manager->SectionFontColor(QStringLiteral("TOOLBAR")));
  EXPECT_EQ(Count(Skinned, Red), 0);
  EXPECT_EQ(Count(Skinned, Green), 0);
  EXPECT_GT(Count(Skinned, Title), 10);
  // A skin that gives no colour (clFuchsia): the header's own.
  Manager->Sections()[QStringLiteral("TOOLBAR")].FontColor = clFuchsia;
  // The section was edited directly in the manager's table, so the skin is updated before the
  // header is grabbed again.
  Manager->UpdateSkin();
  Testing::Settle();
  EXPECT_GT(Count(H->grab().toImage(), Green), 10);
  // A section the skin does not have: the general font colour.
  Manager->Sections().remove(QStringLiteral("TOOLBAR"));
  Manager->UpdateSkin();
  Testing::Settle();
  EXPECT_EQ(Manager->SectionFontColor(QStringLiteral("TOOLBAR")), Manager->GeneralFontColor());
  Manager->SetActive(false);
  Testing::Settle();
  // Pixel for pixel the first image, although the section has been changed and removed meanwhile:
  // an inactive header uses only its own colours.
  EXPECT_EQ(H->grab().toImage(), Plain);
}
