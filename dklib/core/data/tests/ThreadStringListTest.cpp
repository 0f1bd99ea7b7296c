// The locked string list that hands data to background threads.
#include "dklib/core/data/ThreadStringListU.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// 10000 lines from either thread must give 20000. An unlocked list could lose lines or break when
// both threads grow it at once.
TEST(ThreadStringList, TwoThreadsAddingAtOnceLoseNoLine) {
  TThreadStringList List;
  auto Fill = [&List](const QString &APrefix) {
    for (int I = 0; I < 10000; ++I)
      List.Add(APrefix + QString::number(I));
  };
  std::thread A(Fill, QStringLiteral("a"));
  std::thread B(Fill, QStringLiteral("b"));
  A.join();
  B.join();
  EXPECT_EQ(List.Count(), 20000);
  EXPECT_GE(List.IndexOf(QStringLiteral("a9999")), 0);
  EXPECT_GE(List.IndexOf(QStringLiteral("b0")), 0);
}

TEST(ThreadStringList, ValuesByNameAndDuplicates) {
  TThreadStringList List;
  // A missing name gives an empty string, not an error.
  EXPECT_EQ(List.GetValue(QStringLiteral("Database")), QString());
  List.Add(QStringLiteral("Database=/data/MISAFIRA.FDB"));
  // SetValue appends a line when the name is new, hence index 1 for DriverName below.
  List.SetValue(QStringLiteral("DriverName"), QStringLiteral("IB"));
  EXPECT_EQ(List.GetValue(QStringLiteral("Database")), QStringLiteral("/data/MISAFIRA.FDB"));
  EXPECT_EQ(List.GetValue(QStringLiteral("DriverName")), QStringLiteral("IB"));
  EXPECT_EQ(List.GetValue(QStringLiteral("User_Name")), QString());
  EXPECT_EQ(List.IndexOfName(QStringLiteral("DriverName")), 1);

  // The same text twice stays twice.
  List.Add(QStringLiteral("x"));
  List.Add(QStringLiteral("x"));
  EXPECT_EQ(List.Count(), 4);
  // The last line ends with a line break too.
  EXPECT_EQ(List.Text(), QStringLiteral("Database=/data/MISAFIRA.FDB\r\nDriverName=IB\r\nx\r\nx\r\n"));
}

TEST(ThreadStringList, LockedListServesTheSameThreadAndHoldsOthersOff) {
  TThreadStringList List;
  // Gives direct access to the inner list. The lock is held until UnlockList is called.
  TStringList *Inner = List.LockList();
  // The lock is re-entrant: the holder may use the list's own operations.
  Inner->Add(QStringLiteral("one"));
  List.Add(QStringLiteral("two"));
  EXPECT_EQ(List.Count(), 2);
  // A line without "=" has no name, so looking it up finds nothing.
  EXPECT_EQ(List.GetValue(QStringLiteral("one")), QString());

  std::atomic<bool> Added{false};
  std::thread Other([&] {
    List.Add(QStringLiteral("three"));
    Added = true;
  });
  // Gives the other thread time to reach Add and block there.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(Added.load()); // waits for UnlockList
  EXPECT_EQ(Inner->Count(), 2);
  // Must come before the join: the other thread cannot finish while the lock is held here.
  List.UnlockList();
  Other.join();
  EXPECT_TRUE(Added.load());
  EXPECT_EQ(List.Count(), 3);
}

TEST(ThreadStringList, ProgramWideInstancesExist) {
  ASSERT_NE(gDkThreadDBParams, nullptr);
  ASSERT_NE(gDkThreadStrParams, nullptr);
  EXPECT_NE(gDkThreadDBParams, gDkThreadStrParams);
  gDkThreadStrParams->SetValue(QStringLiteral("DriverName"), QStringLiteral("IB"));
  // The value is set before the thread starts, so the reader is sure to see it.
  std::thread Reader([] {
    EXPECT_EQ(gDkThreadStrParams->GetValue(QStringLiteral("DriverName")), QStringLiteral("IB"));
  });
  Reader.join();
  // The object is shared by the whole program, so the entry is removed before other tests run.
  gDkThreadStrParams->Clear();
}
