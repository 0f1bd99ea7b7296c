// The debug trace: switch, chunking of long texts and the output strings a viewer reads.
#include "dklib/core/log/DkDebugTrace.h"
#include "platform/vcl/Application.h"

#include <QRegularExpression>
#include <QStringList>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs the event loop a few rounds, so that posted messages are delivered before a test looks at
// their effect.
void Drain() {
  for (int I = 0; I < 3; ++I)
    QCoreApplication::processEvents();
}

// A viewer posts the two messages to the program; the application's message hook switches
// the trace and lets the messages go on to their target.
TEST(DebugTraceApplication, PostedMessagesSwitchTheTrace) {
  ASSERT_NE(Application, nullptr);
  DebugTraceSetActive(false);
  std::vector<UINT> Target;
  // This window stands for the destination: what it receives shows that the hook let the message
  // through.
  const HWND H = AllocateHWnd([&](TMessage &M) { Target.push_back(M.Msg); });
  PostMessage(H, WM_DEBUGTRACEAC, 0, 0);
  Drain();
  EXPECT_TRUE(DebugTraceActive());
  EXPECT_EQ(Target, std::vector<UINT>{WM_DEBUGTRACEAC});
  // The two posts that follow go to the application's own window and to no window at all (handle
  // 0). The switch has to work for both, not just for a window of the program.
  PostMessage(Application->Handle(), WM_DEBUGTRACEKAPAT, 0, 0);
  Drain();
  EXPECT_FALSE(DebugTraceActive());
  PostMessage(0, WM_DEBUGTRACEAC, 0, 0);
  Drain();
  EXPECT_TRUE(DebugTraceActive());
  DebugTraceSetActive(false);
  DeallocateHWnd(H);

  TApplicationEvents *Events = DebugTraceApplicationEvents();
  ASSERT_NE(Events, nullptr);
  EXPECT_EQ(Events->Owner(), Application);
  EXPECT_EQ(Events->ClassName(), QStringLiteral("TDkApplicationEvents"));
  // A second install must answer the component that is already there and not make another.
  EXPECT_EQ(DebugTraceInstall(), Events);
}

// Collects the debugger output strings in a list in place of stderr and starts each test with the
// trace on. The procedure captures the fixture, so TearDown has to put the previous one back
// before the fixture is gone.
class DebugTraceTest : public testing::Test {
protected:
  void SetUp() override {
    FPrevious = SetDebugOutputProc([this](const QString &S) { Output << S; });
    DebugTraceSetActive(true);
  }
  void TearDown() override {
    DebugTraceSetActive(false);
    SetDebugOutputProc(FPrevious);
  }

  struct TPiece {
    QString Tag;
    int Number = 0;
    QString Id;
    QString Text;
  };

  // Takes a piece apart at its separators. A string that does not give four fields fails the test
  // and answers an empty piece, so that the indexing below stays in range.
  static TPiece Split(const QString &S) {
    const QStringList F = S.split(QStringLiteral("|*_*|"));
    EXPECT_EQ(F.size(), 4) << S.left(80).toStdString();
    if (F.size() != 4)
      return {};
    return {F[0], F[1].toInt(), F[2], F[3]};
  }

  QStringList Output;

private:
  TDkDebugOutputProc FPrevious;
};

// The letters repeat every 26 characters and 500 is 19 * 26 + 6, so the second 500 start at "g"
// and not at "a". Swapped or repeated pieces therefore show up when the text is joined again.
QString Text(int ALength) {
  QString S;
  for (int I = 0; I < ALength; ++I)
    S += QChar(u'a' + I % 26);
  return S;
}

TEST_F(DebugTraceTest, OffWritesNothing) {
  DebugTraceSetActive(false);
  DebugTrace(QStringLiteral("BeforeOpen-Before"), QStringLiteral("QryCari"));
  DebugTrace(Text(1200));
  EXPECT_TRUE(Output.isEmpty());
}

TEST_F(DebugTraceTest, SwitchMessages) {
  DebugTraceSetActive(false);
  DebugTraceMessage(WM_DEBUGTRACEAC);
  EXPECT_TRUE(DebugTraceActive());
  // A number that is neither of the two messages must leave the trace on.
  DebugTraceMessage(WM_DEBUGTRACEAC + 100);
  EXPECT_TRUE(DebugTraceActive());
  DebugTraceMessage(WM_DEBUGTRACEKAPAT);
  EXPECT_FALSE(DebugTraceActive());
  // An outside viewer sends these numbers, so the values themselves are pinned.
  EXPECT_EQ(WM_DEBUGTRACEAC, 7573u);
  EXPECT_EQ(WM_DEBUGTRACEKAPAT, 7574u);
}

TEST_F(DebugTraceTest, ContextLayout) {
  DebugTrace(QStringLiteral("AfterOpen-After"), QStringLiteral("QryCari"));
  DebugTrace(QStringLiteral("FormGoster-Before"), QStringLiteral("  "));
  DebugTrace(QStringLiteral("SELECT * FROM CARI"));
  // The last two calls have an empty text, once null and once empty with a blank context, and add
  // nothing: five calls give three strings.
  DebugTrace(QString(), QString());
  DebugTrace(QStringLiteral(""), QStringLiteral(" \t"));
  EXPECT_EQ(Output, QStringList({QStringLiteral("QryCari:AfterOpen-After"),
                                 QStringLiteral("FormGoster-Before"),
                                 QStringLiteral("SELECT * FROM CARI")}));
}

TEST_F(DebugTraceTest, ShortTextsAreOneString) {
  for (const int Length : {1, 499, 500}) {
    Output.clear();
    DebugTrace(Text(Length));
    ASSERT_EQ(Output.size(), 1) << Length;
    EXPECT_EQ(Output[0], Text(Length));
  }
  // The context counts towards the 500 characters.
  Output.clear();
  // 3 characters of context, the colon and 496 of text make exactly 500; with 497 below it is 501
  // and the text is cut.
  DebugTrace(Text(496), QStringLiteral("Frm"));
  ASSERT_EQ(Output.size(), 1);
  EXPECT_EQ(Output[0], QStringLiteral("Frm:") + Text(496));
  Output.clear();
  DebugTrace(Text(497), QStringLiteral("Frm"));
  EXPECT_EQ(Output.size(), 2);
}

TEST_F(DebugTraceTest, LongTextsAreNumberedPieces) {
  static const QRegularExpression CId(QStringLiteral("^[0-9A-F]{32}$"));
  struct TCase {
    int Length;
    QStringList Tags;
  };
  // The lengths lie around the cuts: 1000 fills two pieces exactly and must not add an empty
  // third, 1001 needs a third for one character, and 2250 gives four full pieces and one of 250.
  const TCase Cases[] = {
      {501, {"DKPARSESTR", "DKPARSEEND"}},
      {1000, {"DKPARSESTR", "DKPARSEEND"}},
      {1001, {"DKPARSESTR", "DKPARSECON", "DKPARSEEND"}},
      {2250, {"DKPARSESTR", "DKPARSECON", "DKPARSECON", "DKPARSECON", "DKPARSEEND"}},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Length);
    Output.clear();
    // Format characters in the text reach the viewer as they stand.
    const QString Msg = QStringLiteral("%1 %2 %s ") + Text(C.Length - 9);
    DebugTrace(Msg);
    ASSERT_EQ(Output.size(), C.Tags.size());
    QString Joined;
    QString Id;
    for (int I = 0; I < Output.size(); ++I) {
      const TPiece P = Split(Output[I]);
      EXPECT_EQ(P.Tag, C.Tags[I]);
      EXPECT_EQ(P.Number, I + 1);
      EXPECT_TRUE(CId.match(P.Id).hasMatch()) << P.Id.toStdString();
      if (I == 0)
        Id = P.Id;
      EXPECT_EQ(P.Id, Id);
      // The last piece holds the rest: for 2250 and I = 4 that is 2250 - 2000 = 250.
      EXPECT_EQ(P.Text.size(), I + 1 < Output.size() ? 500 : C.Length - 500 * I);
      Joined += P.Text;
    }
    EXPECT_EQ(Joined, Msg);
  }
}

TEST_F(DebugTraceTest, EveryTransferHasItsOwnId) {
  DebugTrace(Text(600));
  DebugTrace(Text(600));
  ASSERT_EQ(Output.size(), 4);
  // Each text of 600 gives two pieces, so strings 0 and 1 belong to the first transfer and string
  // 2 opens the second.
  EXPECT_EQ(Split(Output[0]).Id, Split(Output[1]).Id);
  EXPECT_NE(Split(Output[0]).Id, Split(Output[2]).Id);
}

} // namespace
