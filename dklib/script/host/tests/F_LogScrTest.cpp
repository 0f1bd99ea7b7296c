// The log screen as scripts fill it and a user reads and clears it.
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkPascalScriptU.h"
#include "dklib/script/host/F_LogScrU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

QList<qint64> Numbers() {
  QList<qint64> L;
  TADMemTable *M = F_LogScrF->Log_M;
  const int Keep = M->RecNo();
  for (M->First(); !M->Eof(); M->Next())
    L << M->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  M->SetRecNo(Keep);
  return L;
}

TEST(F_LogScr, ScriptLinesOpenTheWindowAndNumberFromOne) {
  ASSERT_EQ(F_LogScrF, nullptr);
  TDkPascalScript S;
  ASSERT_TRUE(S.Compile(QStringLiteral("procedure Yaz(N: Integer); var I: Integer;\n"
                                       "begin for I := 1 to N do AddLogScr('Bilgi ' + IntToStr(I), 'Satır ' + IntToStr(I)); end;"))
                  .Compile);
  S.PSScript()->Call(QStringLiteral("Yaz"), {Script::TValue(3)});
  ASSERT_NE(F_LogScrF, nullptr);
  EXPECT_TRUE(F_LogScrF->Visible());
  EXPECT_EQ(Numbers(), (QList<qint64>{1, 2, 3}));
  EXPECT_EQ(F_LogScrF->Log_M->RecNo(), 3); // the cursor followed the last line
  EXPECT_EQ(F_LogScrF->DBMemo1->Text(), QStringLiteral("Satır 3"));
  Testing::Settle();
  const QString Shot = Testing::SaveScreenshot(F_LogScrF->grab(), QStringLiteral("script_log_screen.png"));
  // The grid takes the room the memo and the button leave.
  EXPECT_EQ(F_LogScrF->DBGrid1->height() + F_LogScrF->Splitter1->height() + F_LogScrF->GroupBox1->height() +
                F_LogScrF->BtnTemizle->height(),
            545);
  EXPECT_EQ(F_LogScrF->GroupBox1->height(), 192);
  EXPECT_FALSE(Shot.isEmpty());

  // The user reads an earlier line: new lines leave the cursor there.
  F_LogScrF->Log_M->SetRecNo(1);
  S.PSScript()->Call(QStringLiteral("Yaz"), {Script::TValue(1)});
  EXPECT_EQ(F_LogScrF->Log_M->RecNo(), 1);
  EXPECT_EQ(Numbers(), (QList<qint64>{1, 2, 3, 4}));

  // "Temizle" empties the log and numbering starts again.
  QTest::mouseClick(F_LogScrF->BtnTemizle, Qt::LeftButton);
  EXPECT_EQ(F_LogScrF->Log_M->RecordCount(), 0);
  S.PSScript()->Call(QStringLiteral("Yaz"), {Script::TValue(1)});
  EXPECT_EQ(Numbers(), QList<qint64>{1});

  // Closing frees the window; the next line opens a new, empty one.
  F_LogScrF->Close();
  ASSERT_TRUE(Testing::WaitFor([] { return F_LogScrF == nullptr; }));
  S.PSScript()->Call(QStringLiteral("Yaz"), {Script::TValue(1)});
  ASSERT_NE(F_LogScrF, nullptr);
  EXPECT_EQ(Numbers(), QList<qint64>{1});
  delete F_LogScrF;
  EXPECT_EQ(F_LogScrF, nullptr);
}

} // namespace
