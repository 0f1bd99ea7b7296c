/*
 * These tests drive the general component and its Zenvara descendant from creation through setup
 * and session copying to destruction. Small fakes stand in for the admin store, navigator and skin
 * manager and record what the component asks of them. Deferred calls travel as messages to the
 * component's window handle: posted ones wait until ProcessPosted runs the event loop, sent ones
 * run at once. The global component pointer, the Unicode and sequence switches and the form hooks
 * are shared by all tests, so the fixture sets the switches before each test and clears the hooks
 * after it.
 */
#include "dklib/core/general/DkAdminUserBase.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/vcl/Screen.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using namespace DkAdminUser;
using namespace DkGenel;

namespace {

// An administrator settings store that records what the general component asks of it.
class TFakeAdminUser : public TDkAdminUserBase {
public:
  QString FFile;
  QStringList Names;
  QStringList Descriptions;
  // The address of the registered variable is kept, so a test can tell that the store was given
  // the component's own field and not a copy. Type and IniSave start with the opposite of what
  // SetComponent passes, so a call that did not arrive is noticed.
  void *Var = nullptr;
  TDkAdminUserVarType Type = auVtString;
  bool IniSave = true;
  void SetFileName(const QString &Value) override { FFile = Value; }
  QString FileName() const override { return FFile; }
  TDkStoreCollectionItem *Add(const QString &AName, const QString &AAciklama, bool AIniSave,
                              TDkAdminUserVarType AVarType, void *AVar) override {
    Names << AName;
    Descriptions << AAciklama;
    Var = AVar;
    Type = AVarType;
    IniSave = AIniSave;
    // No item is returned, so this fake suits a caller that registers a setting and does not use
    // the result.
    return nullptr;
  }
};

class TFakeNavigator : public TComponent, public IDkNavigatorCaptions {
public:
  // Ten empty captions make indexes 0 to 9 valid. An untouched navigator can be recognised because
  // it still equals this list.
  QStringList Captions = QStringList(10, QString());
  void SetButtonCaption(int AIndex, const QString &ACaption) override { Captions[AIndex] = ACaption; }
};

class TFakeSkin : public TComponent, public IDkSkinCustomize {
public:
  int Customized = 0;
  void SkinCustomize() override { ++Customized; }
};

// A receiver of deferred calls.
class TTarget : public TObject {
public:
  int Calls = 0;
  // The sender tells the two kinds of message apart: a plain posted call passes the component
  // itself, a call record passes the sender stored in it.
  TObject *LastSender = nullptr;
  void Click(TObject *Sender) {
    ++Calls;
    LastSender = Sender;
  }
};

// Several rounds are run because handling one event may post another, which a single round might
// leave in the queue.
void ProcessPosted() {
  for (int I = 0; I < 5; ++I)
    QCoreApplication::processEvents();
}

// Resets the unit-wide state every test depends on.
class DkGenelCmpTest : public ::testing::Test {
protected:
  // A component left over from another test would keep its place in the global pointer, and new
  // ones would not become global. The test stops here rather than fail later at an unrelated
  // check.
  void SetUp() override {
    gDkDBIsUnicode = false;
    gDkMSSQLSequence = false;
    ASSERT_EQ(gDkGenelCmp, nullptr) << "a general component outlived its test";
  }
  // The hooks capture local variables of the test by reference. They must be gone before another
  // component calls them, as those variables no longer exist by then.
  void TearDown() override { DkGenelFormHooks() = TDkGenelFormHooks(); }
};

} // namespace

// The derived class is created, so the defaults of both classes are covered. The window handle
// must exist right after construction, because posting works without a call to SetComponent.
TEST_F(DkGenelCmpTest, CreationDefaults) {
  TDkZenvaraGenelCmp G;
  EXPECT_TRUE(G.SoruSor);
  EXPECT_TRUE(G.Yetki_SQLLikeYY);
  EXPECT_FALSE(G.TouchScreen);
  EXPECT_FALSE(G.AU_FormCreateTimeStep);
  EXPECT_EQ(G.FileSearch, nullptr);
  EXPECT_NE(G.Handle, HWND(0));
  EXPECT_TRUE(IsWindow(G.Handle));
  EXPECT_NE(G.ThreadCriticalSec, nullptr);
  EXPECT_NE(G.FileImageIconList, nullptr);
  EXPECT_EQ(G.ProgramTuru, "d");
  EXPECT_FALSE(G.ZorlaOturumKapat());
  EXPECT_TRUE(G.Server_UserList->Sorted());
  EXPECT_TRUE(G.Server_ActiveUserList->Sorted());
  EXPECT_EQ(G.ZenvaraVersion, ZenVrs7);
  EXPECT_EQ(G.ClassName(), "TDkZenvaraGenelCmp");
}

TEST_F(DkGenelCmpTest, TheFirstComponentStaysTheGlobalOne) {
  HWND FirstHandle = 0;
  {
    TDkGenelCmp First;
    // The handle is copied because First no longer exists when the window is checked after the
    // block.
    FirstHandle = First.Handle;
    EXPECT_EQ(gDkGenelCmp, &First);
    TDkZenvaraGenelCmp Second;
    EXPECT_EQ(gDkGenelCmp, &First);
  }
  // A component that is gone is no longer reachable through the global.
  EXPECT_EQ(gDkGenelCmp, nullptr);
  EXPECT_FALSE(IsWindow(FirstHandle));
}

// The source gets values that differ from the defaults, in copied and uncopied fields alike. A
// field left out of Assign shows as a default in the target, and one copied by mistake shows as a
// changed value in the second group.
TEST_F(DkGenelCmpTest, AssignCopiesTheSessionFieldsOnly) {
  TDkGenelCmp Src, Dst;
  Src.DBDateType = dtDateOrTime;
  Src.DatabaseType = dbtSQLServer;
  Src.DBUserName = "SYSDBA";
  Src.DBPassword = "pw";
  Src.DBCharSet = "WIN1254";
  Src.DBCollate = "PXW_TURK_CI_AI";
  Src.SetDBIsUnicode(true);
  // The switch is cleared after the setter has been called, so its state after the copy depends on
  // Assign alone.
  gDkDBIsUnicode = false;
  Src.DBServer = "srv";
  Src.Yetkili = true;
  Src.YetkiliDuzeyi = true;
  Src.MesajTipi = 3;
  Src.DBPath = "/data/";
  Src.ServerDate = 45356.5;
  Src.BaslangicSure = 123456;
  Src.FormGosterimTipi = afgtSigdir;
  Src.VeritabaniDilIslemi = true;
  Src.LoginUserName = "AHMET";
  Src.LoginUserPass = "x";
  Src.PersonelAdi = "Ahmet";
  Src.PersonelSoyadi = "Yılmaz";
  Src.PersonelDahili = "12";
  Src.PersonelBlKodu = "7";
  Src.Server_ExeSurum = "1.2";
  Src.ProgramTuru = "m";
  Src.ProgramSurum = "9.0";
  Src.Server_UpdatePort = "5001";
  Src.IsSetupFileExists = true;
  // Not part of the session copy.
  Src.Cevap = 6;
  Src.SoruSor = false;
  Src.TouchScreen = true;
  Src.DBInstance = "INST";
  Src.Server_IP = "10.0.0.1";
  Src.FormMaximized = true;
  TObject Nav;
  Src.TabMenu = &Nav;

  Dst.Assign(&Src);
  EXPECT_EQ(Dst.DBDateType, dtDateOrTime);
  EXPECT_EQ(Dst.DatabaseType, dbtSQLServer);
  EXPECT_EQ(Dst.DBUserName, "SYSDBA");
  EXPECT_EQ(Dst.DBPassword, "pw");
  EXPECT_EQ(Dst.DBCharSet, "WIN1254");
  EXPECT_EQ(Dst.DBCollate, "PXW_TURK_CI_AI");
  EXPECT_TRUE(Dst.DBIsUnicode());
  EXPECT_FALSE(gDkDBIsUnicode); // the field only
  EXPECT_EQ(Dst.DBServer, "srv");
  EXPECT_TRUE(Dst.Yetkili);
  EXPECT_TRUE(Dst.YetkiliDuzeyi);
  EXPECT_EQ(Dst.MesajTipi, 3);
  EXPECT_EQ(Dst.DBPath, "/data/");
  EXPECT_DOUBLE_EQ(Dst.ServerDate, 45356.5);
  EXPECT_EQ(Dst.BaslangicSure, 123456);
  EXPECT_EQ(Dst.FormGosterimTipi, afgtSigdir);
  EXPECT_TRUE(Dst.VeritabaniDilIslemi);
  EXPECT_EQ(Dst.LoginUserName, "AHMET");
  EXPECT_EQ(Dst.LoginUserPass, "x");
  EXPECT_EQ(Dst.PersonelAdi, "Ahmet");
  EXPECT_EQ(Dst.PersonelSoyadi, "Yılmaz");
  EXPECT_EQ(Dst.PersonelDahili, "12");
  EXPECT_EQ(Dst.PersonelBlKodu, "7");
  EXPECT_EQ(Dst.Server_ExeSurum, "1.2");
  EXPECT_EQ(Dst.ProgramTuru, "m");
  EXPECT_EQ(Dst.ProgramSurum, "9.0");
  EXPECT_EQ(Dst.Server_UpdatePort, "5001");
  EXPECT_TRUE(Dst.IsSetupFileExists);

  // These are the target's own starting values. Question mode, touch mode, server address and the
  // references to form parts belong to one instance and do not travel with the session.
  EXPECT_EQ(Dst.Cevap, 0);
  EXPECT_TRUE(Dst.SoruSor);
  EXPECT_FALSE(Dst.TouchScreen);
  EXPECT_TRUE(Dst.DBInstance.isEmpty());
  EXPECT_TRUE(Dst.Server_IP.isEmpty());
  EXPECT_FALSE(Dst.FormMaximized);
  EXPECT_EQ(Dst.TabMenu, nullptr);
}

// With two Zenvara components Assign goes beyond the base part: it copies instance, lists and
// versions, and it also sets the unit-wide Unicode switch, which the base class leaves alone.
TEST_F(DkGenelCmpTest, ZenvaraAssignCopiesItsPartAndSetsTheUnicodeSwitch) {
  TDkZenvaraGenelCmp Src;
  TDkZenvaraGenelCmp Dst;
  Src.ServerDate = 45000.25;
  Src.BaslangicSure = 99;
  Src.SetDBIsUnicode(true);
  gDkDBIsUnicode = false;
  Src.ZenvaraVersion = ZenVrs9;
  Src.DBInstance = "SQLEXPRESS";
  Src.DBOSAuthent = true;
  Src.AliasSirket = "S";
  Src.AliasDosya2 = "D2";
  // The names are added out of order. The sorted list turns them into ali, veli, and the target
  // has to hold the same order and stay sorted.
  Src.Server_UserList->Add("veli");
  Src.Server_UserList->Add("ali");
  Src.Server_ActiveUserList->Add("ali");
  Src.Server_TerminalList->Add("T1");
  Src.Terminal_ID = "T1";
  Src.Server_ExeVZKP = "v";
  Src.DBVersiyonOM = 11;
  Src.DBVersiyonIK = 14;
  Src.OffLineMode = true;
  Src.ServerSettings->Add("A=1");
  Src.PersonelYetkiZ9->Add("Z9");
  Src.PersonelYetkiModulZ9->Add("M9");
  Src.PersonelYetkiList->Add("FATURA");
  Src.Yetki_Kayd_Personeller->Add("1");
  Src.Yetki_Degs_Personeller->Add("2");

  Dst.Assign(&Src);
  EXPECT_DOUBLE_EQ(Dst.ServerDate, 45000.25);
  EXPECT_EQ(Dst.BaslangicSure, 99);
  EXPECT_TRUE(Dst.DBIsUnicode());
  EXPECT_TRUE(gDkDBIsUnicode);
  EXPECT_EQ(Dst.ZenvaraVersion, ZenVrs9);
  EXPECT_EQ(Dst.DBInstance, "SQLEXPRESS");
  EXPECT_TRUE(Dst.DBOSAuthent);
  EXPECT_EQ(Dst.AliasSirket, "S");
  EXPECT_EQ(Dst.AliasDosya2, "D2");
  EXPECT_EQ(Dst.Server_UserList->Text(), "ali\r\nveli\r\n");
  EXPECT_TRUE(Dst.Server_UserList->Sorted());
  EXPECT_EQ(Dst.Server_ActiveUserList->Count(), 1);
  EXPECT_EQ(Dst.Server_TerminalList->Strings(0), "T1");
  EXPECT_EQ(Dst.Terminal_ID, "T1");
  EXPECT_EQ(Dst.Server_ExeVZKP, "v");
  EXPECT_EQ(Dst.DBVersiyonOM, 11);
  EXPECT_EQ(Dst.DBVersiyonIK, 14);
  EXPECT_TRUE(Dst.OffLineMode);
  EXPECT_EQ(Dst.ServerSettings->Values("A"), "1");
  EXPECT_EQ(Dst.PersonelYetkiZ9->Count(), 1);
  EXPECT_EQ(Dst.PersonelYetkiModulZ9->Count(), 1);
  // The staff rights stay with the main instance.
  EXPECT_EQ(Dst.PersonelYetkiList->Count(), 0);
  EXPECT_EQ(Dst.Yetki_Kayd_Personeller->Count(), 0);
  EXPECT_EQ(Dst.Yetki_Degs_Personeller->Count(), 0);

  // The switch follows the source both ways.
  Src.SetDBIsUnicode(false);
  // The switch is set to the opposite of the source first, so the false below can come only from
  // Assign.
  gDkDBIsUnicode = true;
  Dst.Assign(&Src);
  EXPECT_FALSE(gDkDBIsUnicode);
}

// The source has no Zenvara part, so the derived Assign must recognise this and stop after the
// base fields. The field DBIsUnicode is copied, but the global switch stays as it was.
TEST_F(DkGenelCmpTest, AssignFromAPlainComponentCopiesTheBasePartOnly) {
  TDkGenelCmp Src;
  TDkZenvaraGenelCmp Dst;
  Src.LoginUserName = "AHMET";
  Src.DBInstance = "X";
  Src.SetDBIsUnicode(true);
  gDkDBIsUnicode = false;
  Dst.Assign(&Src);
  EXPECT_EQ(Dst.LoginUserName, "AHMET");
  EXPECT_TRUE(Dst.DBInstance.isEmpty());
  EXPECT_TRUE(Dst.DBIsUnicode());
  EXPECT_FALSE(gDkDBIsUnicode);
}

TEST_F(DkGenelCmpTest, SetComponentWLSetsTheSequenceSwitchByGeneration) {
  // ZenVrs7 follows both newer generations, so the switch must be cleared as well as set. A
  // version that could only turn it on would fail at the second row.
  const std::vector<std::pair<TZenvaraVersion, bool>> Cases = {
      {ZenVrs8, true}, {ZenVrs7, false}, {ZenVrs9, true}, {ZenVrs7, false}};
  TDkZenvaraGenelCmp G;
  for (const auto &[Version, Sequence] : Cases) {
    QString Surum = QStringLiteral("8.1.%1").arg(int(Version));
    G.SetComponentWL(Surum, Version);
    EXPECT_EQ(gDkMSSQLSequence, Sequence) << int(Version);
    EXPECT_EQ(G.ZenvaraVersion, Version);
    EXPECT_EQ(G.ProgramSurum, Surum);
  }
}

TEST_F(DkGenelCmpTest, SetComponentStoresTheReferencesAndRegistersTheAdminSetting) {
  TDkGenelCmp G;
  // The login name must be set before SetComponent, because the path of the settings file is built
  // from it during that call.
  G.LoginUserName = "AHMET";
  TFakeAdminUser Admin;
  TFakeNavigator Nav16, Nav32;
  TComponent Hint, Db, Filtre, Actions;
  int InitCalls = 0;
  TComponent *MadeIn = nullptr;
  // Hooks must be in place before SetComponent, which calls them during setup. The second one
  // returns an action owned by the list it receives, as the component expects to find it there.
  DkGenelFormHooks().InputContextMenuInit = [&](TDkGenelCmp *) { ++InitCalls; };
  DkGenelFormHooks().CreateActionDBFieldStr = [&](TDkGenelCmp *, TComponent *AList) {
    MadeIn = AList;
    return new TComponent(AList);
  };
  G.SetComponent(&Hint, nullptr, &Nav16, &Nav32, &Db, &Filtre, nullptr, dtDateOrTime, &Actions, &Admin);

  EXPECT_EQ(G.BalloonHint, &Hint);
  EXPECT_EQ(G.DBNavigator16, &Nav16);
  EXPECT_EQ(G.DBNavigator32, &Nav32);
  EXPECT_EQ(G.Master_DB, &Db);
  EXPECT_EQ(G.K_FiltreForm, &Filtre);
  EXPECT_EQ(G.DBDateType, dtDateOrTime);
  EXPECT_EQ(G.MainActionList, &Actions);
  EXPECT_EQ(G.DkAdminUser, &Admin);

  EXPECT_EQ(Admin.FileName(), Testing::Home() + "Settings/Ini/AHMET/AdminUser.dkf");
  EXPECT_EQ(Admin.Names, QStringList{"FORMCREATE_TIMESTEP"});
  EXPECT_EQ(Admin.Descriptions, QStringList{QStringLiteral("Form Açılış Zamanlarını Hesapla")});
  EXPECT_EQ(Admin.Var, &G.AU_FormCreateTimeStep);
  EXPECT_EQ(Admin.Type, auVtBoolean);
  // False keeps this setting out of the ini file.
  EXPECT_FALSE(Admin.IniSave);

  // Only the large navigator is captioned.
  EXPECT_EQ(Nav32.Captions, (QStringList{"İlk Kayıt", "Önceki", "Sonraki", "Son Kayıt", "Ekle", "Sil",
                                         "Düzenle", "Kaydet", "Vazgeç", "Yenile"}));
  EXPECT_EQ(Nav16.Captions, QStringList(10, QString()));
  EXPECT_EQ(MadeIn, &Actions);
  EXPECT_NE(G.ActionDBFieldStr, nullptr);
  EXPECT_EQ(InitCalls, 1);
}

TEST_F(DkGenelCmpTest, SetComponentWithoutOptionalPartsInstallsCursorAndContextMenuOnly) {
  // The cursor is registered with the global Screen, so one must exist. It is created only when
  // the program has none, and the optional keeps it alive until the test ends.
  std::optional<TScreen> OwnScreen;
  if (!Screen)
    OwnScreen.emplace();
  ASSERT_NE(Screen, nullptr);
  bool ActionAsked = false;
  int Init = 0, Final = 0;
  DkGenelFormHooks().CreateActionDBFieldStr = [&](TDkGenelCmp *, TComponent *) {
    ActionAsked = true;
    return nullptr;
  };
  DkGenelFormHooks().InputContextMenuInit = [&](TDkGenelCmp *) { ++Init; };
  DkGenelFormHooks().InputContextMenuFinal = [&](TDkGenelCmp *) { ++Final; };
  {
    // The inner block ends the component while the hooks are still set, so that the final call
    // from its destructor can be counted.
    TDkGenelCmp G;
    G.SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr,
                   nullptr);
    EXPECT_EQ(G.DkAdminUser, nullptr);
    EXPECT_EQ(G.ActionDBFieldStr, nullptr);
    // Without an action list there is no owner for the action, so the hook must not be called at
    // all.
    EXPECT_FALSE(ActionAsked);
    EXPECT_EQ(Screen->Cursors(crDkWait).shape(), Qt::WaitCursor);
    EXPECT_EQ(Init, 1);
    EXPECT_EQ(Final, 0);
  }
  // The component that started the context menu ends it.
  EXPECT_EQ(Final, 1);
}

// The component holds plain pointers to parts that others own. When such a part is destroyed the
// pointer must become null, or a later use would reach freed memory.
TEST_F(DkGenelCmpTest, ReferencesToSharedComponentsAreClearedWhenTheyGo) {
  TDkGenelCmp G;
  auto Db = std::make_unique<TComponent>();
  auto Actions = std::make_unique<TComponent>();
  DkGenelFormHooks().CreateActionDBFieldStr = [](TDkGenelCmp *, TComponent *AList) {
    return new TComponent(AList);
  };
  G.SetComponent(nullptr, nullptr, nullptr, nullptr, Db.get(), nullptr, nullptr, dtTimeStamp,
                 Actions.get(), nullptr);
  ASSERT_NE(G.ActionDBFieldStr, nullptr);
  Db.reset();
  // One reset clears two references: the list itself and the action, which the hook gave to the
  // list as its owner.
  Actions.reset(); // frees the action it owns
  EXPECT_EQ(G.Master_DB, nullptr);
  EXPECT_EQ(G.MainActionList, nullptr);
  EXPECT_EQ(G.ActionDBFieldStr, nullptr);
}

TEST_F(DkGenelCmpTest, APostedCallRunsAfterTheCurrentEvent) {
  TDkGenelCmp G;
  TTarget T;
  // It starts true, so the check below also fails if the timer's function did not run.
  bool RanDuringEvent = true;
  QTimer::singleShot(0, [&] {
    // The message carries the target object in its first parameter and the code address in its
    // second. Inside this event the target must still be uncalled, since posting only puts the
    // message in the queue.
    PostMessage(G.Handle, WM_CALLPROC, reinterpret_cast<WPARAM>(&T),
                reinterpret_cast<LPARAM>(CallProcOf<&TTarget::Click>()));
    RanDuringEvent = T.Calls != 0;
  });
  ProcessPosted();
  EXPECT_FALSE(RanDuringEvent);
  EXPECT_EQ(T.Calls, 1);
  EXPECT_EQ(T.LastSender, &G); // the component is the sender
}

TEST_F(DkGenelCmpTest, CallAddressesUpTo0xFFFFAreNoRoutine) {
  TDkGenelCmp G;
  TTarget T;
  // The values cover both ends of the refused range, 0 and 0xFFFF. The target is valid, so nothing
  // but the code address keeps the call from being made.
  for (LPARAM Code : {LPARAM(0), LPARAM(1), LPARAM(0xFFFF)})
    PostMessage(G.Handle, WM_CALLPROC, reinterpret_cast<WPARAM>(&T), Code);
  ProcessPosted();
  EXPECT_EQ(T.Calls, 0);
  EXPECT_EQ(SendMessage(G.Handle, WM_CALLPROC, reinterpret_cast<WPARAM>(&T), 0x10), 0);
}

TEST_F(DkGenelCmpTest, CallRecordsAreCalledAndFreedInAnyCase) {
  TDkGenelCmp G;
  TTarget T;
  TObject Sender;
  G.PostCallProcRec(CallProcOf<&TTarget::Click>(), &T, &Sender);
  int ProcCalls = 0;
  // This form carries a callable instead of a code address and a target. It adds 1 only when it
  // receives the stored sender.
  G.PostCallProcRec([&](TObject *S) { ProcCalls += S == &Sender; }, &Sender);
  // An empty callable and a code address of 0xFFFF or below: not called, still freed.
  G.PostCallProcRec(TCallProcCode(nullptr), &T, &Sender);
  G.PostCallProcRec(TNotifyEvent(), &Sender);
  auto *Low = new TCallProcRec;
  // The code is not null, so the record counts as one with a code address, yet 0xFFFF is in the
  // refused range. Neither the address nor Proc may be called, and ProcCalls stays at 1.
  Low->Code = reinterpret_cast<TCallProcCode>(uintptr_t(0xFFFF));
  Low->Proc = [&](TObject *) { ++ProcCalls; }; // not used while a code is given
  // The message handler takes over the record, so the test must not delete it after posting.
  PostMessage(G.Handle, WM_CALLPROCREC, reinterpret_cast<WPARAM>(Low), 0);
  ProcessPosted();
  EXPECT_EQ(T.Calls, 1);
  EXPECT_EQ(T.LastSender, &Sender); // the record's sender
  EXPECT_EQ(ProcCalls, 1);
}

TEST_F(DkGenelCmpTest, ARecordIsFreedWhenItsCallRaises) {
  TDkGenelCmp G;
  auto *Rec = new TCallProcRec;
  // The function captures nothing, which lets it become the plain function pointer that Code
  // needs. SendMessage runs it directly, so the exception comes back to this caller instead of
  // rising through the event loop.
  Rec->Code = [](TObject *, TObject *) { throw std::runtime_error("boom"); };
  EXPECT_THROW(SendMessage(G.Handle, WM_CALLPROCREC, reinterpret_cast<WPARAM>(Rec), 0), std::runtime_error);
}

TEST_F(DkGenelCmpTest, RecordsStillQueuedAreFreedWithTheComponent) {
  TTarget T;
  {
    // The component goes while the record is still queued, and the events are processed only
    // afterwards. T is declared outside the block, so even a wrongly delivered call would meet a
    // living object and be counted.
    TDkGenelCmp G;
    G.PostCallProcRec(CallProcOf<&TTarget::Click>(), &T, nullptr);
  }
  ProcessPosted();
  EXPECT_EQ(T.Calls, 0);
}

TEST_F(DkGenelCmpTest, SkinCustomizeRunsTheGivenSkinManager) {
  TDkGenelCmp G;
  TFakeSkin Skin;
  // The message passes the address of a variable that points to the skin manager, not the manager
  // itself. A variable holding null and a null address are both accepted and do nothing, so the
  // count stays at 1.
  TObject *Var = &Skin;
  SendMessage(G.Handle, WM_SKINCUSTOMIZE, reinterpret_cast<WPARAM>(&Var), 0);
  TObject *None = nullptr;
  SendMessage(G.Handle, WM_SKINCUSTOMIZE, reinterpret_cast<WPARAM>(&None), 0);
  SendMessage(G.Handle, WM_SKINCUSTOMIZE, 0, 0);
  EXPECT_EQ(Skin.Customized, 1);
}

TEST_F(DkGenelCmpTest, TouchScreenSizingOfTheMessageBox) {
  TDkGenelCmp G;
  QMessageBox Box(QMessageBox::Question, "Soru", "Devam?", QMessageBox::Yes | QMessageBox::No);
  Box.show();
  Box.activateWindow();
  // The box needs its events handled before it is measured, because its final size and position
  // are settled while it is being shown.
  ProcessPosted();
  const QRect Before = Box.geometry();
  QAbstractButton *Yes = Box.button(QMessageBox::Yes);
  const int YesHeight = Yes->height();

  SendMessage(G.Handle, WM_DOKUNMATIKDIYALOG, 0, 0);
  ProcessPosted();
  EXPECT_EQ(Box.geometry(), Before);
  EXPECT_EQ(Yes->height(), YesHeight);

  G.TouchScreen = true;
  SendMessage(G.Handle, WM_DOKUNMATIKDIYALOG, 0, 0);
  // The box grows by 50 in height and moves up by 25, half of that, so it stays centred on the
  // same point.
  EXPECT_EQ(Box.geometry(), QRect(Before.x(), Before.y() - 25, Before.width(), Before.height() + 50));
  // Some display platforms do not activate the window. The button height is compared only when the
  // box really is the active one.
  if (QApplication::activeWindow() == &Box) {
    EXPECT_EQ(Yes->height(), YesHeight + 50);
  }
}

TEST_F(DkGenelCmpTest, OtherMessagesGetTheDefaultResult) {
  TDkGenelCmp G;
  EXPECT_EQ(SendMessage(G.Handle, WM_DEFAULTAYARYUKLE, 1, 2), 0);
}

TEST_F(DkGenelCmpTest, TheTranslatorMayGoFirst) {
  TDkGenelCmp G;
  auto Fs = std::make_unique<TFileSearch>();
  G.SetComponent(nullptr, Fs.get(), nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr,
                 nullptr);
  EXPECT_EQ(G.FileSearch, Fs.get());
  Fs.reset();
  EXPECT_EQ(G.FileSearch, nullptr);
  // Without a translator the text comes back unchanged, including its shortcut mark.
  EXPECT_EQ(G._("&Kaydet"), "&Kaydet");
}

TEST_F(DkGenelCmpTest, DestructionReleasesTheLibrariesAfterTheLists) {
  bool ListsGone = false;
  int Calls = 0;
  {
    auto *G = new TDkZenvaraGenelCmp;
    // The callback gets the component during its destruction. The staff rights list is already
    // gone by then, so code put here must not use it.
    G->ReleaseLibraries = [&](TDkZenvaraGenelCmp *Z) {
      ++Calls;
      ListsGone = !Z->PersonelYetkiList;
    };
    // This global is set by hand, unlike gDkGenelCmp, but the destructor still has to clear it so
    // that nobody reaches the deleted component.
    gDkZenvaraGenel = G;
    delete G;
  }
  EXPECT_EQ(Calls, 1);
  EXPECT_TRUE(ListsGone);
  EXPECT_EQ(gDkZenvaraGenel, nullptr);
}
