// Call stacks of exceptions: the first location is the statement that raised, with its
// procedure, source line and module; the exception classes' own constructors are left out.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StackTrace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

int GLine = 0;

// An exception class of the program's own, with a constructor of its own.
class EKodHatasi : public EConvertError {
public:
  explicit EKodHatasi(int AKod) : EConvertError(QStringLiteral("Kod %1").arg(AKod)) {}
  QString ClassName() const override { return QStringLiteral("EKodHatasi"); }
};

// A class that is no exception and raises in its constructor: its frame is the raise.
struct TKart {
  [[gnu::noinline]] TKart() {
    GLine = __LINE__ + 1;
    throw EDatabaseError(QStringLiteral("kart"));
  }
};

[[gnu::noinline]] void RaisePlain() {
  GLine = __LINE__ + 1;
  throw Exception(QStringLiteral("düz"));
}

[[gnu::noinline]] void RaiseOwnClass() {
  GLine = __LINE__ + 1;
  throw EKodHatasi(7);
}

[[gnu::noinline]] void RaiseInConstructor() { TKart K; }

[[gnu::noinline]] void RaiseAbort() {
  GLine = __LINE__ + 1;
  Abort();
}

TEST(StackTrace, TheFirstLocationIsTheStatementThatRaised) {
  struct TCase {
    const char *Procedure;
    std::function<void()> Raise;
  };
  const TCase Cases[] = {
      {"RaisePlain()", RaisePlain},
      {"RaiseOwnClass()", RaiseOwnClass},
      {"TKart::TKart()", RaiseInConstructor},
      // The routine that raises the silent exception is where it was raised.
      {"Abort()", RaiseAbort},
  };
  const QString Exe = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Procedure);
    try {
      C.Raise();
      FAIL() << "nothing raised";
    } catch (const Exception &E) {
      const QList<TStackLocation> L = RaiseLocations(E);
      ASSERT_GE(L.size(), 3);
      const TStackLocation &First = L.first();
      EXPECT_TRUE(First.ProcedureName.endsWith(QString::fromUtf8(C.Procedure))) << First.ProcedureName.toStdString();
      if (QLatin1String(C.Procedure) != QLatin1String("Abort()")) {
        EXPECT_EQ(First.LineNumber, GLine);
        EXPECT_EQ(First.SourceName, QStringLiteral("StackTraceTest.cpp"));
        EXPECT_EQ(First.UnitName, QStringLiteral("StackTraceTest"));
        EXPECT_GT(First.LineOffset, 0);
        EXPECT_EQ(QFileInfo(First.BinaryFileName).canonicalFilePath(), Exe);
      } else {
        EXPECT_TRUE(L[1].ProcedureName.endsWith(QStringLiteral("RaiseAbort()")));
        EXPECT_EQ(L[1].LineNumber, GLine);
      }
      EXPECT_GT(First.OffsetFromProc, 0u);
      // Outward: the test's own body follows.
      bool Body = false;
      for (const TStackLocation &F : L)
        Body = Body || F.ProcedureName.contains(QStringLiteral("TheFirstLocationIsTheStatementThatRaised"));
      EXPECT_TRUE(Body);
    }
  }
}

TEST(StackTrace, FrameTexts) {
  try {
    RaisePlain();
  } catch (const Exception &E) {
    const QList<TStackLocation> L = RaiseLocations(E);
    ASSERT_FALSE(L.isEmpty());
    const QString T = StackLocationText(L.first());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[[0-9A-F]{16}\] .*::RaisePlain\(\) \(Line %1, "StackTraceTest\.cpp" \+ \d+\) \+ \$[0-9A-F]+$)")
                                       .arg(GLine))
                    .match(T)
                    .hasMatch())
        << T.toStdString();
    // A copy keeps the stack of the original raise.
    const Exception Copy = E;
    EXPECT_EQ(StackLocationText(RaiseLocations(Copy).first()), T);
  }
  TStackLocation NoLine;
  NoLine.Address = 0xABC;
  NoLine.ProcedureName = QStringLiteral("f(int)");
  NoLine.OffsetFromProc = 0x1B;
  EXPECT_EQ(StackLocationText(NoLine), QStringLiteral("[0000000000000ABC] f(int) + $1B"));
  NoLine.ProcedureName.clear();
  EXPECT_EQ(StackLocationText(NoLine), QStringLiteral("[0000000000000ABC]"));
  Exception Bare(QStringLiteral("yığınsız"));
  EXPECT_FALSE(Bare.StackAddresses().empty());
  Bare.ClearStack();
  EXPECT_TRUE(RaiseLocations(Bare).isEmpty());
}

} // namespace
