// The single-instance lock: one holder at a time, free again when the holder ends, and a
// lock left behind by a process that no longer runs taken over at once.
#include "platform/win/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString UniqueName() { return QStringLiteral("Misafira Test %1").arg(QCoreApplication::applicationPid()); }

TEST(SingleInstance, OneHolderAtATimeAndFreeAfterIt) {
  auto First = std::make_unique<TNamedLock>(UniqueName());
  ASSERT_TRUE(First->Acquired());
  EXPECT_FALSE(QFileInfo(First->FileName()).fileName().contains(QLatin1Char(' ')));
  {
    const TNamedLock Second(UniqueName());
    EXPECT_FALSE(Second.Acquired());
  }
  // The refused second lock left the holder's file alone.
  EXPECT_TRUE(QFileInfo::exists(First->FileName()));
  First.reset();
  const TNamedLock Third(UniqueName());
  EXPECT_TRUE(Third.Acquired());
}

TEST(SingleInstance, LockOfAKilledProcessIsTakenOver) {
  // A process number no process has now: its lock file stays behind as a killed
  // program's would.
  qint64 DeadPid = 4194303;
  while (DeadPid > 300 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(DeadPid)))
    --DeadPid;
  QString File;
  {
    const TNamedLock Probe(UniqueName());
    File = Probe.FileName();
  }
  QFile F(File);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(QByteArray::number(DeadPid) + "\nMisafira\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  F.close();
  const TNamedLock Next(UniqueName());
  EXPECT_TRUE(Next.Acquired());
}

} // namespace
