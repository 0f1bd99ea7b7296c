// The exception log: the entry of an exception raised in a control's event handler, its
// place in front of the program's own handlers, the pending list, the size limit of the
// file, and the failures that must not keep the exception from the handlers.
#include "dklib/core/log/DkDebugTrace.h"
#include "dklib/core/log/EssExceptionClass.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/Screenshot.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

// Spelled out here and not taken from the log's code, so that a change of the closing line there
// fails the tests.
const QString CEnd = QStringLiteral("><-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<->-<-><");
int GRaiseLine = 0;

// Kept out of line so that it has a stack frame of its own, which the tests look for by name.
[[gnu::noinline]] void RaiseLockedRecord() {
  // Holds the line number of the throw, which must stay directly below this statement; a line put
  // between the two would make the expected number wrong.
  GRaiseLine = __LINE__ + 1;
  throw EDatabaseError(QStringLiteral("Kayıt kilitli"));
}

// Hands an exception raised here to the application's handlers, as a guarded event does.
void RaiseToApplication(const QString &AMessage) {
  // HandleException gets no exception object here, so it has to be called inside the catch block,
  // while the exception is still the current one.
  try {
    throw EConvertError(AMessage);
  } catch (...) {
    Application->HandleException(Application);
  }
}

// A file that is missing or cannot be opened reads as empty.
QByteArray ReadAll(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The CR LF that closes the last entry leaves an empty piece after the split, which is dropped; an
// empty file gives an empty list.
QStringList FileLines(const QString &APath) {
  QStringList L = QString::fromUtf8(ReadAll(APath)).split(QStringLiteral("\r\n"));
  if (!L.isEmpty() && L.last().isEmpty())
    L.removeLast();
  return L;
}

// The program's own handler: counts the exceptions and notes what the log file held
// when it ran.
class EssExceptionTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(Application, nullptr);
    // The handler is set before a test makes its log, because the log keeps the handler it finds
    // at that moment and calls it afterwards.
    FSaved = Application->OnException;
    Application->OnException = [this](TObject *, const Exception &E) {
      Previous << E.Message;
      // Reading the file at this point shows whether the entry was already on disk when the
      // program's handler ran.
      FileAtPrevious = ReadAll(ErrFile());
    };
  }
  // Runs after the test body, when the logs local to it are already gone and have released their
  // hooks.
  void TearDown() override { Application->OnException = FSaved; }

  QString ErrFile() const { return Testing::Home() + QStringLiteral("err.txt"); }
  TErrRec Rec(bool AAutoSave) const {
    TErrRec R;
    R.ErrFileName = ErrFile();
    R.AutoSave = AAutoSave;
    R.MaxLine = 20000;
    R.ProgAdVers = QStringLiteral("Misafira 8.1.4");
    return R;
  }

  QStringList Previous;
  QByteArray FileAtPrevious;

private:
  TExceptionEvent FSaved;
};

TEST_F(EssExceptionTest, AnExceptionOfAButtonHandlerIsLoggedBeforeTheProgramsHandlers) {
  QStringList Order;
  TApplicationEvents Events;
  Events.OnException = [&](TObject *, const Exception &E) {
    // The count of exceptions the program's handler has seen is written into the text, so "after
    // 1" proves that it ran before this component.
    Order << QStringLiteral("events after %1: ").arg(Previous.size()) + E.Message;
  };
  EssExceptionClass Log(Rec(true));

  std::unique_ptr<TForm> Form(CreateForm<TForm>(nullptr));
  Form->SetCaption(QStringLiteral("Kart"));
  Form->resize(320, 160);
  auto *Button = new TButton(Form.get());
  Button->SetParent(Form.get());
  Button->SetCaption(QStringLiteral("Kaydet"));
  Button->setGeometry(20, 20, 120, 32);
  // The exception starts in a real click handler, so it passes through the control and the guarded
  // event on its way to the application.
  Button->OnClick = [](TObject *) { RaiseLockedRecord(); };
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  ASSERT_FALSE(Testing::SaveScreenshot(Form->grab(), QStringLiteral("esslog_button_form.png")).isEmpty());
  QTest::mouseClick(Button, Qt::LeftButton);
  Testing::Settle();

  // Logged first, then the program's handler, then the application-events component.
  ASSERT_EQ(Previous, QStringList{QStringLiteral("Kayıt kilitli")});
  EXPECT_EQ(Order, QStringList{QStringLiteral("events after 1: Kayıt kilitli")});
  EXPECT_TRUE(QString::fromUtf8(FileAtPrevious).contains(QStringLiteral("Kayıt kilitli")));
  EXPECT_EQ(Log.PendingLines()->Count(), 0);

  const QByteArray Bytes = ReadAll(ErrFile());
  EXPECT_TRUE(Bytes.endsWith("\r\n"));
  const QStringList L = FileLines(ErrFile());
  // Date line, message, full stop, at least two frames and the closing line.
  ASSERT_GE(L.size(), 6);
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d - Version Misafira 8\.1\.4 : $)"))
                  .match(L[0])
                  .hasMatch())
      << L[0].toStdString();
  EXPECT_EQ(L[1], QStringLiteral("Kayıt kilitli"));
  EXPECT_EQ(L[2], QStringLiteral("."));
  // The first frame is the line that raised, the ones after it the road of the click.
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[[0-9A-F]{16}\] .*RaiseLockedRecord\(\) \(Line %1, "EssExceptionTest\.cpp" \+ \d+\) \+ \$[0-9A-F]+$)")
                                     .arg(GRaiseLine))
                  .match(L[3])
                  .hasMatch())
      << L[3].toStdString();
  // Leaves out the three lines before the frames and the closing line after them: with 10 lines in
  // all, the 6 from index 3 on.
  const QStringList Frames = L.mid(3, L.size() - 4);
  // The stack must be the one of the raise: the place where the exception was caught and handed on
  // may not appear, while the button's frames must.
  EXPECT_TRUE(Frames.filter(QStringLiteral("HandleGuardedException")).isEmpty());
  EXPECT_FALSE(Frames.filter(QStringLiteral("TButton")).isEmpty());
  EXPECT_FALSE(Frames.filter(QStringLiteral("QAbstractButton")).isEmpty());
  EXPECT_EQ(L.last(), CEnd);
}

// Goes through the four ways in which a waiting entry gets to the file; each case starts with no
// file and a new log.
TEST_F(EssExceptionTest, WithoutAutoSaveTheEntryWaitsForTheNextWrite) {
  struct TCase {
    const char *Name;
    // Takes the owning pointer by reference, so that the destruction case can reset it.
    std::function<void(std::unique_ptr<EssExceptionClass> &, const QString &)> Write;
  };
  const TCase Cases[] = {
      {"SetActive(true)", [](auto &Log, const QString &) { Log->SetActive(true); }},
      {"SetActive(false)", [](auto &Log, const QString &) { Log->SetActive(false); }},
      {"SaveLog", [](auto &Log, const QString &F) { Log->SaveLog(F); }},
      {"destruction", [](auto &Log, const QString &) { Log.reset(); }},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    QFile::remove(ErrFile());
    Previous.clear();
    auto Log = std::make_unique<EssExceptionClass>(Rec(false));
    RaiseToApplication(QStringLiteral("Bekleyen"));
    EXPECT_EQ(Previous, QStringList{QStringLiteral("Bekleyen")});
    // Without AutoSave the program's handler has run, but there is no file yet.
    EXPECT_FALSE(QFileInfo::exists(ErrFile()));
    ASSERT_GT(Log ? Log->PendingLines()->Count() : 0, 0);
    C.Write(Log, ErrFile());
    const QStringList L = FileLines(ErrFile());
    ASSERT_FALSE(L.isEmpty());
    EXPECT_EQ(L[1], QStringLiteral("Bekleyen"));
    EXPECT_EQ(L.last(), CEnd);
    // After the destruction case there is no log left to ask.
    if (Log) {
      EXPECT_EQ(Log->PendingLines()->Count(), 0);
    }
  }
}

TEST_F(EssExceptionTest, AFullLogIsSetAsideAndStartedAnew) {
  struct TCase {
    qint64 Size;
    bool SetAside;
  };
  // One byte over the limit and exactly at it: only the first may set the file aside.
  for (const TCase C : {TCase{20000001, true}, TCase{20000000, false}}) {
    SCOPED_TRACE(C.Size);
    const QString Old = ErrFile() + QStringLiteral("_old.err");
    QFile::remove(Old);
    {
      // An older set-aside file is there from the start: the first case must replace it, the
      // second must leave it untouched.
      QFile F(Old);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
      F.write("an older set-aside log\r\n");
    }
    QByteArray Full(C.Size, 'x');
    // Ends the filling with a line break, so that an appended entry begins on a line of its own.
    Full.replace(C.Size - 2, 2, "\r\n");
    {
      QFile F(ErrFile());
      ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(F.write(Full), C.Size);
    }
    EssExceptionClass Log(Rec(true));
    RaiseToApplication(QStringLiteral("Sınırda"));
    const QByteArray Now = ReadAll(ErrFile());
    if (C.SetAside) {
      EXPECT_EQ(ReadAll(Old), Full);
      const QStringList L = FileLines(ErrFile());
      ASSERT_GE(L.size(), 4);
      EXPECT_TRUE(L[0].contains(QStringLiteral(" - Version Misafira 8.1.4 : ")));
      EXPECT_EQ(L[1], QStringLiteral("Sınırda"));
      EXPECT_EQ(L.last(), CEnd);
      // None of the old filling may be left in the new file.
      EXPECT_EQ(L.filter(QStringLiteral("xxx")).size(), 0);
      // The temporary name of the copy must be gone after the rename.
      EXPECT_FALSE(QFileInfo::exists(ErrFile() + QStringLiteral("_old.err.tmp")));
    } else {
      EXPECT_EQ(ReadAll(Old), QByteArray("an older set-aside log\r\n"));
      EXPECT_TRUE(Now.startsWith(Full));
      EXPECT_GT(Now.size(), C.Size);
      // What follows the first C.Size bytes is the appended entry, which opens with the date.
      EXPECT_TRUE(QString::fromUtf8(Now.mid(C.Size)).startsWith(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    }
  }
}

// Checks that the program's handler gets the exception exactly once, whether the log is switched
// off, fails halfway or has been switched on again.
TEST_F(EssExceptionTest, AnInactiveOrFailingLogStillPassesTheExceptionOn) {
  struct TCase {
    const char *Name;
    std::function<void(EssExceptionClass &)> Setup;
    bool Logged;
  };
  const TCase Cases[] = {
      {"inactive", [](EssExceptionClass &L) { L.SetActive(false); }, false},
      {"OnErrorWrite raises", [](EssExceptionClass &L) {
         // The callback runs before the entry is added, so its exception ends the logging early
         // and no file appears, although AutoSave is on.
         L.OnErrorWrite = [](TStringList *) { throw EInOutError(QStringLiteral("disk")); };
       }, false},
      {"active again", [](EssExceptionClass &L) { L.SetActive(false); L.SetActive(true); }, true},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    QFile::remove(ErrFile());
    Previous.clear();
    EssExceptionClass Log(Rec(true));
    C.Setup(Log);
    RaiseToApplication(QStringLiteral("Geçti"));
    EXPECT_EQ(Previous, QStringList{QStringLiteral("Geçti")});
    EXPECT_EQ(QFileInfo::exists(ErrFile()), C.Logged);
  }
  // The file cannot be written (its name is a folder): the list is emptied all the same.
  Previous.clear();
  TErrRec R = Rec(true);
  // Opening a folder for writing fails, so the save inside the handler throws and the handler
  // swallows it.
  R.ErrFileName = Testing::Home();
  EssExceptionClass Log(R);
  RaiseToApplication(QStringLiteral("Yazılamadı"));
  EXPECT_EQ(Previous, QStringList{QStringLiteral("Yazılamadı")});
  EXPECT_EQ(Log.PendingLines()->Count(), 0);
  // Called directly, the same failure does reach the caller, and the list is empty afterwards as
  // well.
  EXPECT_THROW(
      {
        Log.PendingLines()->Add(QStringLiteral("satır"));
        Log.SaveLog(R.ErrFileName);
      },
      EInOutError);
  EXPECT_EQ(Log.PendingLines()->Count(), 0);
}

TEST_F(EssExceptionTest, AGoneLogLeavesTheHandlersWorking) {
  // Installed alone, the log gives the handler back when it goes.
  {
    // Made and destroyed at once: the log hooks the handler and gives it back.
    EssExceptionClass Log(Rec(true));
  }
  RaiseToApplication(QStringLiteral("Bir"));
  EXPECT_EQ(Previous, QStringList{QStringLiteral("Bir")});
  // A handler chained in front of the log later keeps the log's place: the log is skipped.
  Previous.clear();
  auto Log = std::make_unique<EssExceptionClass>(Rec(true));
  QStringList Front;
  // The copy holds the log's handler and, behind it, the program's. It stays callable after the
  // log is gone.
  TExceptionEvent Behind = Application->OnException;
  Application->OnException = [&](TObject *S, const Exception &E) {
    Front << E.Message;
    Behind(S, E);
  };
  // The front handler is no longer the one the log installed, so it must stay in place. The log's
  // own part does nothing from here on, and the call still reaches the program's handler.
  Log.reset();
  QFile::remove(ErrFile());
  RaiseToApplication(QStringLiteral("İki"));
  EXPECT_EQ(Front, QStringList{QStringLiteral("İki")});
  EXPECT_EQ(Previous, QStringList{QStringLiteral("İki")});
  EXPECT_FALSE(QFileInfo::exists(ErrFile()));
}

TEST_F(EssExceptionTest, TheDetailedBlockNamesThePlaceOfTheRaise) {
  TErrRec R = Rec(true);
  R.Detayli = true;
  EssExceptionClass Log(R);
  try {
    RaiseLockedRecord();
  } catch (const Exception &E) {
    const QStringList L = Log.EntryLines(E, QStringLiteral("05.03.2026 09:04:03"));
    const QString Sep = QStringLiteral(".-").repeated(38);
    const qsizetype S = L.indexOf(Sep);
    // Date line, message, full stop and at least one frame come first, so the separator stands at
    // index 4 or later.
    ASSERT_GT(S, 3);
    EXPECT_EQ(L[0], QStringLiteral("05.03.2026 09:04:03 - Version Misafira 8.1.4 : "));
    EXPECT_EQ(L[S + 1], QStringLiteral("Hata Mesajı.............: Kayıt kilitli"));
    EXPECT_EQ(L[S + 2], QStringLiteral("Hata Sınıfı.............: EDatabaseError"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Except Addr\.{13}: [0-9A-F]{8,}$)")).match(L[S + 3]).hasMatch());
    EXPECT_EQ(L[S + 4], QStringLiteral("Line Number.............: %1").arg(GRaiseLine));
    // The labels are filled with dots to 24 characters and followed by a colon and a space, so the
    // value starts at 26. Both address lines must show the same value.
    EXPECT_EQ(L[S + 5].mid(26), L[S + 3].mid(26));
    EXPECT_EQ(L[S + 6], QStringLiteral("Unit Name...............: EssExceptionTest"));
    EXPECT_TRUE(L[S + 7].startsWith(QStringLiteral("Procedure Name..........: "))) << L[S + 7].toStdString();
    EXPECT_TRUE(L[S + 7].contains(QStringLiteral("RaiseLockedRecord")));
    // The throw lies some way into the function, so the offset may not be zero.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Offset From Proc Name\.\.\.: [1-9]\d*$)")).match(L[S + 8]).hasMatch());
    EXPECT_EQ(L[S + 9], QStringLiteral("Source Name.............: EssExceptionTest.cpp"));
    // Compared in canonical form, so that a symbolic link or a different spelling of the path does
    // not matter.
    EXPECT_EQ(QFileInfo(L[S + 10].mid(26)).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(L[S + 11], Sep);
    EXPECT_EQ(L.last(), CEnd);
  }
  // Without a stack: the full stop, no frame, an empty line number.
  Exception Bare(QStringLiteral("iki\r\nsatır"));
  // Removes the stack the exception took when it was made, so that no raise location is left.
  Bare.ClearStack();
  const QStringList B = Log.EntryLines(Bare, QStringLiteral("x"));
  ASSERT_GE(B.size(), 5);
  // The separator directly after the full stop shows that no frame was written, and the CR LF in
  // the message has made two lines.
  EXPECT_EQ(B.mid(1, 4), (QStringList{QStringLiteral("iki"), QStringLiteral("satır"), QStringLiteral("."),
                                      QStringLiteral(".-").repeated(38)}));
  EXPECT_TRUE(B.contains(QStringLiteral("Line Number.............: ")));
  EXPECT_TRUE(B.contains(QStringLiteral("Procedure Name..........: ")));
}

TEST(EssExceptionLineNumber, IsTheTextAfterLineUpToTheComma) {
  // The four cases are a full frame, a frame without a line number, an empty text, and a text that
  // ends before a comma comes.
  const std::pair<const char *, const char *> Cases[] = {
      {R"([00005563A1B2C3D4] f() (Line 42, "a.cpp" + 3) + $1B)", "42"},
      {R"([00005563A1B2C3D4] f() + $1B)", ""},
      {"", ""},
      {"(Line 7", "7"},
  };
  for (const auto &[Frame, Line] : Cases)
    EXPECT_EQ(EssExceptionClass::LineNumberOf(QString::fromUtf8(Frame)), QString::fromUtf8(Line)) << Frame;
}

TEST_F(EssExceptionTest, ThePlainSaveWritesTheProgramsOwnFile) {
  EssExceptionClass Log(Rec(false));
  RaiseToApplication(QStringLiteral("Kopya"));
  const int Pending = Log.PendingLines()->Count();
  Log.SaveLog();
  // The name is built from the program file and has nothing to do with ErrFileName.
  const QString Own =
      Testing::Home() + QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral("_err.txt");
  const QStringList L = FileLines(Own);
  // One line in the file for each line in the list, so nothing is added or lost on the way.
  EXPECT_EQ(L.size(), Pending);
  EXPECT_EQ(L.value(1), QStringLiteral("Kopya"));
  // Written whole again, not appended; the list keeps its lines.
  Log.SaveLog();
  EXPECT_EQ(FileLines(Own).size(), Pending);
  EXPECT_EQ(Log.PendingLines()->Count(), Pending);
  Log.ClearLog();
  EXPECT_EQ(Log.PendingLines()->Count(), 0);
}

TEST_F(EssExceptionTest, AScreenshotIsTakenOnlyWhenAsked) {
  const QString Dir = Testing::Home() + QStringLiteral("Temp/");
  // The order matters: the picture stays on disk once taken, so the run without it has to come
  // first.
  for (const bool Save : {false, true}) {
    SCOPED_TRACE(Save);
    TErrRec R = Rec(true);
    R.ScreenSave = Save;
    R.PictureDir = Dir;
    EssExceptionClass Log(R);
    QWidget Shown;
    Shown.resize(200, 100);
    Shown.show();
    RaiseToApplication(QStringLiteral("Ekran"));
    const QImage Shot(Dir + QStringLiteral("resim.jpg"), "JPG");
    EXPECT_EQ(!Shot.isNull(), Save);
    // The list is not cleared between the two runs, so it holds one exception after the first and
    // two after the second.
    EXPECT_EQ(Previous.size(), Save ? 2 : 1);
  }
}

TEST_F(EssExceptionTest, DebugMessagesGoToTheDebuggerOutputWhenTracked) {
  QStringList Out;
  TDkDebugOutputProc Saved = SetDebugOutputProc([&](const QString &S) { Out << S; });
  {
    EssExceptionClass Quiet(Rec(true));
    // TrackDebug is off in this record, so the text must not turn up in Out.
    Quiet.DebugMsg(QStringLiteral("gizli"));
  }
  TErrRec R = Rec(true);
  R.TrackDebug = true;
  EssExceptionClass Log(R);
  Log.DebugMsg(QStringLiteral("açık"));
  // The format is filled in first, giving "N=5", and the process and thread numbers are then put
  // in front of it.
  Log.DebugMsg(QStringLiteral("%s=%d"), {QStringLiteral("N"), 5}, true);
  // Put back before the checks, because a failed ASSERT leaves the test at once and the procedure
  // refers to the local Out.
  SetDebugOutputProc(Saved);
  ASSERT_EQ(Out.size(), 2);
  EXPECT_EQ(Out[0], QStringLiteral("açık"));
  const qint64 Pid = getpid(), Tid = gettid();
  // Each number is expected twice, in decimal and in upper-case hexadecimal: 255 would read "255
  // ($FF)".
  EXPECT_EQ(Out[1], QStringLiteral("PID = %1 ($%2), TID = %3 ($%4): N=5")
                        .arg(Pid)
                        .arg(QString::number(Pid, 16).toUpper())
                        .arg(Tid)
                        .arg(QString::number(Tid, 16).toUpper()));
}

} // namespace
