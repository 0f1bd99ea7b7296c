// The own process, the client upgrade program, the integration libraries, the stock
// inventory procedure and the account codes.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/general/tests/CommTestFiles.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/tests/SQLExecTestDb.h"
#include "dklib/core/general/tests/UtilMessageCapture.h"
#include "platform/win/Shell.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLibrary>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace DkGenel;

using DkGenelTest::WriteFile;

namespace {

// The starts the shell was asked for (nothing is started meanwhile).
class TLaunches {
public:
  // The launcher keeps a pointer to this object, so the recorder has to stay alive for as long as
  // the code under test can start programs. The 0 it returns is what the caller gets as the
  // outcome of the start.
  TLaunches() {
    SetShellLauncher([this](const TShellStart &S) {
      Starts << S;
      return 0;
    });
  }
  // Leaves an empty launcher behind, not the one that was set before, so two recorders must not be
  // alive at once.
  ~TLaunches() { SetShellLauncher({}); }
  QList<TShellStart> Starts;
};

// The program folder one level down, so that the utilities folder beside it lies inside
// the test's own folder.
class TNestedProgramFolder {
public:
  // The initializer reads the old value before the body overwrites it; the folder is created first
  // so that the variable names one that exists.
  TNestedProgramFolder() : FSaved(qgetenv("MISAFIRA_HOME")) {
    QDir().mkpath(Testing::Home() + "prog");
    qputenv("MISAFIRA_HOME", (Testing::Home() + "prog").toUtf8());
  }
  ~TNestedProgramFolder() { qputenv("MISAFIRA_HOME", FSaved); }

private:
  QByteArray FSaved;
};

// Counts the requests to end the program, so the test can go on after ApplicationTerminate. The
// hook is shared by the whole process and holds a pointer to this object, hence the reset in the
// destructor.
class TTerminateHook {
public:
  TTerminateHook() { DkGenelMesajHooks().ApplicationTerminate = [this] { ++Ends; }; }
  ~TTerminateHook() { DkGenelMesajHooks().ApplicationTerminate = nullptr; }
  int Ends = 0;
};

} // namespace

// Ends adds up over both calls: 1 after the plain end, 2 after the restart, which shows that a
// restart also goes through the terminate hook and differs by the one recorded start.
TEST(AppControl, TerminateAndRestart) {
  TTerminateHook Hook;
  TLaunches L;
  TDkGenelCmp G;
  G.ApplicationTerminate();
  EXPECT_EQ(Hook.Ends, 1);
  EXPECT_TRUE(L.Starts.isEmpty());
  G.ApplicationRestart();
  EXPECT_EQ(Hook.Ends, 2);
  ASSERT_EQ(L.Starts.size(), 1);
  EXPECT_EQ(L.Starts[0].Program, QCoreApplication::applicationFilePath());
  EXPECT_TRUE(L.Starts[0].Arguments.isEmpty());
  // A waited start would hold the old process until the new one had finished.
  EXPECT_FALSE(L.Starts[0].Wait);
}

TEST(AppControl, RemoteSession) {
  // All four variables are cleared first, so the session that runs the test cannot decide the
  // outcome. Saved runs parallel to Names by index.
  const QStringList Names = {"SSH_CONNECTION", "SSH_CLIENT", "XRDP_SESSION", "DISPLAY"};
  QList<QByteArray> Saved;
  for (const QString &N : Names) {
    Saved << qgetenv(N.toLatin1());
    qunsetenv(N.toLatin1());
  }
  // DISPLAY is judged by the part before the colon: nothing (":0") or "unix" is local, a host name
  // as in "desk7:10.0" is remote. The other two variables count as remote here by being set.
  const std::vector<std::pair<std::pair<const char *, const char *>, bool>> Cases = {
      {{"DISPLAY", ":0"}, false},          {{"DISPLAY", "unix:1"}, false},
      {{"DISPLAY", "desk7:10.0"}, true},   {{"SSH_CONNECTION", "10.0.0.2 5 10.0.0.1 22"}, true},
      {{"XRDP_SESSION", "1"}, true},
  };
  EXPECT_FALSE(TDkGenelCmp::IsRemoteSession());
  for (const auto &[Var, Remote] : Cases) {
    qputenv(Var.first, Var.second);
    EXPECT_EQ(TDkGenelCmp::IsRemoteSession(), Remote) << Var.first << "=" << Var.second;
    // Cleared again so that the next case is judged by its own variable alone.
    qunsetenv(Var.first);
  }
  // qgetenv gives a null array for a variable that was not set, so the test on isNull keeps such a
  // variable unset instead of bringing it back empty.
  for (int I = 0; I < Names.size(); ++I)
    if (!Saved[I].isNull())
      qputenv(Names[I].toLatin1(), Saved[I]);
}

// Walks through one installation in order: program missing, first run for a code, the same code
// again, the answer No, and a run without AInstall. The later steps rely on the list file and the
// recorded starts left by the earlier ones.
TEST(AppControl, ClientUpgradeProgram) {
  TNestedProgramFolder Nested;
  TLaunches L;
  DkGenelTest::TMessageCapture Messages;
  TDkGenelCmp G;
  QStringList Questions;
  // Accept makes the hook answer in place of a dialog; the result 6 lets the run succeed, where 7
  // further down stands for No.
  G.OnMessageHook = [&](bool &Accept, TMesajHookType, const QString &AText, int &AResult) {
    Accept = true;
    AResult = 6;
    Questions << AText;
  };
  const QString Utils = G.UtilsDizini();
  // Stops the test before it writes files if the utilities folder should lie outside the test's
  // own folder.
  ASSERT_TRUE(Utils.startsWith(Testing::Home()));
  // Without the program.
  EXPECT_FALSE(G.Z9ClientUpgradeRun(true, "MSF"));
  // A missing program is passed over silently when the first argument is true and reported with
  // kind 1 when it is false. No question is asked in either case, as the single entry in Questions
  // later confirms.
  EXPECT_TRUE(Messages.Messages.isEmpty());
  EXPECT_FALSE(G.Z9ClientUpgradeRun(false, "MSF"));
  EXPECT_EQ(Messages.Messages, QStringList({QStringLiteral("Z9ClientUpgrade.exe bulunamadı!")}));
  EXPECT_EQ(Messages.Kinds.value(0), 1);
  EXPECT_TRUE(L.Starts.isEmpty());

  WriteFile(Utils + "Z9ClientUpgrade", "#!/bin/sh\n", true);
  // A mark left by an earlier run; it has to be gone after the new start, so that it cannot be
  // taken for the result of that start.
  WriteFile(Utils + "SuccessZ9ClientUpgrade.txt", "1");
  // Holds the codes already asked about, one to a line. OTEL is there from the beginning, which is
  // why the later call with OTEL starts nothing although this test never ran it before.
  WriteFile(Utils + "SorZ9ClientUpgrade.txt", "OTEL\r\n");
  EXPECT_TRUE(G.Z9ClientUpgradeRun(true, "MSF"));
  ASSERT_EQ(L.Starts.size(), 1);
  EXPECT_EQ(L.Starts[0].Program, Utils + "Z9ClientUpgrade");
  // With true the program gets "2" and is waited for; with false, at the end of the test, it gets
  // "1" and is not.
  EXPECT_EQ(L.Starts[0].Arguments, QStringList({"2", "MSF"}));
  EXPECT_TRUE(L.Starts[0].Wait);
  EXPECT_FALSE(QFileInfo::exists(Utils + "SuccessZ9ClientUpgrade.txt"));
  EXPECT_EQ(Questions, QStringList({QStringLiteral("Zenvara 9 Client Upgrade çalıştırılsın mı?\r\nZenvara 8'den "
                                                   "program ayarları ve diğer gerekli dosyaların aktarılması için "
                                                   "kullanılır.")}));
  TStringList Asked;
  Asked.LoadFromFile(Utils + "SorZ9ClientUpgrade.txt");
  EXPECT_EQ(Asked.Count(), 2);
  EXPECT_EQ(Asked.Strings(1), "MSF");
  // The same code again: nothing started, nothing asked.
  EXPECT_FALSE(G.Z9ClientUpgradeRun(true, "MSF"));
  EXPECT_FALSE(G.Z9ClientUpgradeRun(true, "OTEL"));
  EXPECT_EQ(L.Starts.size(), 1);
  EXPECT_EQ(Questions.size(), 1);
  // Answered No: false.
  G.OnMessageHook = [&](bool &Accept, TMesajHookType, const QString &, int &AResult) {
    Accept = true;
    AResult = 7;
  };
  EXPECT_FALSE(G.Z9ClientUpgradeRun(true, "YENI KOD"));
  // The start is recorded although the answer is No, so the return value follows the answer and
  // not the start. The blank in the code must not split it into two arguments.
  EXPECT_EQ(L.Starts.last().Arguments, QStringList({"2", "YENI KOD"})); // one word
  // Without AInstall: started, not waited for.
  EXPECT_TRUE(G.Z9ClientUpgradeRun(false, "MSF"));
  // MSF is in the list of asked codes and the hook still answers 7, yet the program starts and the
  // call returns true: neither holds back a call with false.
  EXPECT_EQ(L.Starts.last().Arguments, QStringList({"1", "MSF"}));
  EXPECT_FALSE(L.Starts.last().Wait);
}

// --- Integration libraries ------------------------------------------------------------------

TEST(AppControl, IntegrationLibraryOfTheGeneration) {
  TTerminateHook Hook;
  DkGenelTest::TMessageCapture Messages;
  // One test library is copied under the file name of each generation, so the name looked for is
  // what differs between the rounds.
  const std::vector<std::pair<TZenvaraVersion, const char *>> Generations = {
      {ZenVrs7, "zenvara7ent.so"}, {ZenVrs8, "zenvara8ent.so"}, {ZenVrs9, "zenvara9ent.so"}};
  for (const auto &[Version, File] : Generations) {
    SCOPED_TRACE(File);
    TDkZenvaraGenelCmp G;
    G.ZenvaraVersion = Version;
    const QString Path = G.ProgramDizini() + File;
    // QFile::copy refuses to overwrite, so a copy left from before would fail the assertion below.
    QFile::remove(Path);
    ASSERT_TRUE(QFile::copy(Testing::BuildPath(DKLIB_ZENT_TESTLIB), Path));
    // A test's own handle keeps the library's counters readable after the release.
    void *Probe = dlopen(QFile::encodeName(Path).constData(), RTLD_NOW);
    ASSERT_NE(Probe, nullptr) << dlerror();
    auto UnInstalls = reinterpret_cast<int (*)()>(dlsym(Probe, "ZEntTestUnInstalls"));
    auto Invoices = reinterpret_cast<int (*)()>(dlsym(Probe, "ZEntTestInvoices"));
    // The library's counters are compared by difference, so their value at the start does not
    // matter.
    const int Before = UnInstalls();

    G.ZEntDllInit();
    EXPECT_EQ(Hook.Ends, 0);
    ASSERT_NE(G.ZEnt.Handle, nullptr);
    ASSERT_NE(G.ZEnt.FaturaKaydet, nullptr);
    const int InvoicesBefore = Invoices();
    // Calling through the pointer shows that it is bound to the invoice routine; a test for null
    // would also accept a wrong binding.
    G.ZEnt.FaturaKaydet();
    EXPECT_EQ(Invoices(), InvoicesBefore + 1);
    EXPECT_NE(G.ZEnt.StokKaydetJ, nullptr);
    EXPECT_NE(G.ZEnt.AdisyonGMEnt, nullptr);
    EXPECT_NE(G.ZEnt.KasaTransfer, nullptr);
    EXPECT_NE(G.ZEnt.UnInstall, nullptr);
    // These entries stay null although the load counts as successful, with no message and no end
    // of the program. A caller therefore has to test an entry before using it.
    EXPECT_EQ(G.ZEnt.FaturaKaydetJ, nullptr);
    EXPECT_EQ(G.ZEnt.StokKaydet, nullptr);
    EXPECT_EQ(G.ZEnt.SevkiyatPlanYuklemeKaydet, nullptr);

    // The release calls the library's UnInstall once and then clears the handle and the entries.
    // The second call finds no handle and leaves the counter alone.
    G.ZEntDllFree();
    EXPECT_EQ(UnInstalls(), Before + 1);
    EXPECT_EQ(G.ZEnt.Handle, nullptr);
    EXPECT_EQ(G.ZEnt.FaturaKaydet, nullptr);
    G.ZEntDllFree();
    EXPECT_EQ(UnInstalls(), Before + 1);
    // A library still loaded is released with the component.
    {
      TDkZenvaraGenelCmp Other;
      Other.ZenvaraVersion = Version;
      Other.ZEntDllInit();
      ASSERT_NE(Other.ZEnt.Handle, nullptr);
    }
    EXPECT_EQ(UnInstalls(), Before + 2);
    // Closed last, because UnInstalls and Invoices point into the library.
    dlclose(Probe);
  }
  EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST(AppControl, AMissingIntegrationLibraryEndsTheProgram) {
  TTerminateHook Hook;
  DkGenelTest::TMessageCapture Messages;
  TDkZenvaraGenelCmp G;
  G.ZenvaraVersion = ZenVrs8;
  // The test above puts a library under this name, so the file is removed to keep the outcome
  // independent of the order of the tests.
  QFile::remove(G.ProgramDizini() + "zenvara8ent.so");
  G.ZEntDllInit();
  // The text names zenvaraent.dll and not the file of the chosen generation.
  EXPECT_EQ(Messages.Messages, QStringList({QStringLiteral("zenvaraent.dll dosyası yüklenemedi.")}));
  EXPECT_EQ(Messages.Kinds.value(0), 1);
  EXPECT_EQ(Hook.Ends, 1);
  EXPECT_EQ(G.ZEnt.Handle, nullptr);
  // Releasing after a failed load has to be harmless, since the handle is still null.
  G.ZEntDllFree();
}

namespace {
// The UnInstall entry takes the address of a plain function, which cannot carry state, so the
// count is global. It is not reset, and the totals below count from the start of the process.
int gCashUnInstalls = 0;
void CashUnInstall() { ++gCashUnInstalls; }
} // namespace

TEST(AppControl, CashRegisterLibrariesAreReleasedOnce) {
  TDkZenvaraGenelCmp G;
  G.ekassaDllFree(); // nothing loaded
  // Both sets are filled by hand with a really loaded library, so the release runs on a true
  // handle. After it the component no longer holds the QLibrary.
  for (TDkCashRegisterDll *Dll : {&G.ekassa, &G.ekassaomni}) {
    Dll->Handle = new QLibrary(Testing::BuildPath(DKLIB_ZENT_TESTLIB));
    ASSERT_TRUE(Dll->Handle->load());
    Dll->UnInstall = &CashUnInstall;
  }
  G.ekassaDllFree();
  // Only ekassa has been released so far; ekassaomni is still loaded and brings the count to 2
  // through its own release.
  EXPECT_EQ(gCashUnInstalls, 1);
  EXPECT_EQ(G.ekassa.Handle, nullptr);
  G.ekassaDllFree();
  G.ekassaomniDllFree();
  G.ekassaomniDllFree();
  EXPECT_EQ(gCashUnInstalls, 2);
  EXPECT_EQ(G.ekassaomni.Handle, nullptr);
}

// --- Stock inventory ------------------------------------------------------------------------

class StockInventoryTest : public DkGenelTest::CompanyDbTest {};

TEST_F(StockInventoryTest, TheProcedureGetsItsThirteenParameters) {
  {
    auto Setup = Testing::OpenConnection(Path);
    Setup->ExecSQL(QStringLiteral(
        "CREATE TABLE ENV_LOG (P1 BIGINT, P2 SMALLINT, P3 VARCHAR(100), P4 DOUBLE PRECISION, P5 VARCHAR(40), "
        "P6 INTEGER, P7 INTEGER, P8 INTEGER, P9 VARCHAR(30), P10 VARCHAR(30), P11 INTEGER, P12 VARCHAR(60), "
        "P13 INTEGER)"));
    // The procedure does nothing but copy its parameters into ENV_LOG, so the row read back shows
    // which argument arrived at which position.
    Setup->ExecSQL(QStringLiteral(
        "CREATE PROCEDURE DEPO_ENVANTERI (P1 BIGINT, P2 SMALLINT, P3 VARCHAR(100), P4 DOUBLE PRECISION, "
        "P5 VARCHAR(40), P6 INTEGER, P7 INTEGER, P8 INTEGER, P9 VARCHAR(30), P10 VARCHAR(30), P11 INTEGER, "
        "P12 VARCHAR(60), P13 INTEGER) AS BEGIN INSERT INTO ENV_LOG VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, "
        ":P8, :P9, :P10, :P11, :P12, :P13); END"));
  }
  TDkZenvaraGenelCmp Z;
  TDkAdQuery Q;
  Q.SetConnection(Con.get());
  Q.SetTransaction(Trs.get());
  // The order of the arguments is not that of the parameters: the 3 arrives in P11, behind the
  // dates, while the 0 stays in P7. 5000000000 does not fit into 32 bits and would show a
  // narrowing on the way to P1.
  Z.ExecOMDepoEnvanteri(&Q, 5000000000LL, 2, 1, 0, 1, 3, 1, "AND STOK.GRUP='A'", 12.5L, "153", "01.01.2026",
                        "31.12.2026", "AND SUBE='01'");
  // The row is read through another connection, which sees it only after the commit.
  Trs->Commit();
  auto Other = Testing::OpenConnection(Path);
  TADQuery R;
  R.SetConnection(Other.get());
  R.SQL()->SetText("SELECT * FROM ENV_LOG");
  R.Open();
  ASSERT_EQ(R.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(R.Fields().Fields(3)->AsFloat(), 12.5);
  // The two condition texts and the two dates arrive with a blank in front, the code 153 without
  // one. P4 is left empty here because it is compared as a number above, free of any text format.
  const QStringList Expected = {"5000000000", "2", " AND STOK.GRUP='A'", "", "153", "1", "0", "1",
                                " 01.01.2026", " 31.12.2026", "3", " AND SUBE='01'", "1"};
  for (int I = 0; I < 13; ++I) {
    if (I != 3) {
      EXPECT_EQ(R.Fields().Fields(I)->AsString(), Expected[I]) << "P" << I + 1;
    }
  }
  // A database error raises.
  Testing::OpenConnection(Path)->ExecSQL(QStringLiteral("DROP PROCEDURE DEPO_ENVANTERI"));
  // The failure reaches the caller as an exception, so the caller has to be ready to handle it.
  EXPECT_THROW(Z.ExecOMDepoEnvanteri(&Q, 1, 0, 0, 0, 0, 0, 0, "", 0, "", "", "", ""), std::exception);
}

// --- Account codes --------------------------------------------------------------------------

TEST(AppControl, AccountCodes) {
  // Without blanks the first three characters are split off and the rest stays in one piece:
  // "10001001" becomes "100 01001". Blanks in front and behind go, and a run of blanks shrinks to
  // one, so "100   01    1 " becomes "100 01 1".
  const std::vector<std::pair<QString, QString>> Cases = {
      {"10001001", "100 01001"}, {"100 01 001", "100 01 001"}, {"100", "100"},
      {"  12001", "120 01"},     {"100   01    1 ", "100 01 1"}, {"", ""},
  };
  for (const auto &[In, Out] : Cases)
    EXPECT_EQ(TDkZenvaraGenelCmp::GMHesapKoduAyikla(In), Out) << In.toStdString();
}

namespace {
// Counts presses alone, so the release of the same key adds nothing. Returning false lets the
// event go on to the edit.
class TTabSpy : public QObject {
public:
  int Tabs = 0;
  bool eventFilter(QObject *, QEvent *E) override {
    if (E->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(E)->key() == Qt::Key_Tab)
      ++Tabs;
    return false;
  }
};
} // namespace

TEST(AppControl, AccountCodeKeys) {
  DkGenelTest::TMessageCapture Messages;
  TDkZenvaraGenelCmp G;
  G.MesajTipi = 2;
  QLineEdit Edit;
  Edit.setText("100");
  // Letters come out as plain capitals, the Turkish 0x015F as S. Backspace (8) and Tab (9) have to
  // pass or the field could not be edited or left. The blank passes because the text "100" does
  // not end in one.
  const std::vector<std::pair<QChar, QChar>> Passing = {
      {QChar(0x015F), 'S'}, {'a', 'A'}, {'7', '7'}, {'Z', 'Z'}, {QChar(8), QChar(8)}, {QChar(9), QChar(9)}, {' ', ' '}};
  for (const auto &[In, Out] : Passing) {
    QChar Key = In;
    G.GMHesapKoduKeyPress(&Edit, Key);
    EXPECT_EQ(Key, Out) << int(In.unicode());
  }
  EXPECT_TRUE(Messages.Messages.isEmpty());
  QChar Key = '\'';
  G.GMHesapKoduKeyPress(&Edit, Key);
  // A refused character is turned into a null character, and the message carries the kind from
  // MesajTipi and the edit it belongs to.
  EXPECT_TRUE(Key.isNull());
  ASSERT_EQ(Messages.Messages.size(), 1);
  EXPECT_EQ(Messages.Messages[0], QStringLiteral("Dikkat : Hesap kodunda 0-9,A-Z ve boşluk karakterini kullanabilirsiniz."));
  EXPECT_EQ(Messages.Kinds[0], 2);
  EXPECT_EQ(Messages.Controls[0], &Edit);
  // A second blank in a row goes silently.
  Edit.setText("100 ");
  Key = ' ';
  G.GMHesapKoduKeyPress(&Edit, Key);
  EXPECT_TRUE(Key.isNull());
  EXPECT_EQ(Messages.Messages.size(), 1);
  // Enter passes and moves on with a Tab.
  TTabSpy Spy;
  Edit.installEventFilter(&Spy);
  Key = QChar(13);
  G.GMHesapKoduKeyPress(&Edit, Key);
  EXPECT_EQ(Key, QChar(13));
  // Lets the event loop run once, so that a Tab that was merely queued is delivered before the
  // count is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(Spy.Tabs, 1);
}
