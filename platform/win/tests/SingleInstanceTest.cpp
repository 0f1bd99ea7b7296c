// The single-instance lock: one holder at a time, free again when the holder ends, and a
// lock left behind by a process that no longer runs taken over at once.
#include "platform/win/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Another process holding the lock (here by the system's lock on the file, as a running
// program holds it) refuses it; killed, it leaves the lock free.
TEST(SingleInstance, ALockHeldByAnotherProcessRefusesAndIsFreeOnceThatProcessIsKilled) {
  QString File;
  {
    const TNamedLock Probe(UniqueName());
    ASSERT_TRUE(Probe.Acquired());
    File = Probe.FileName();
  }
  const QByteArray Path = QFile::encodeName(File);
  int Pipe[2];
  ASSERT_EQ(::pipe(Pipe), 0);
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    const int Fd = ::open(Path.constData(), O_RDWR);
    const char Sonuc = Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
    if (::write(Pipe[1], &Sonuc, 1) != 1)
      ::_exit(1);
    for (;;)
      ::pause();
  }
  struct TOldur {
    pid_t Pid;
    ~TOldur() {
      if (Pid > 0) {
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
      }
    }
  } Oldur{Child};
  ::close(Pipe[1]);
  char Sonuc = 0;
  ASSERT_EQ(::read(Pipe[0], &Sonuc, 1), 1);
  ::close(Pipe[0]);
  ASSERT_EQ(Sonuc, '1') << "the other process could not lock " << File.toStdString();
  EXPECT_FALSE(TNamedLock(UniqueName()).Acquired());
  ::kill(Child, SIGKILL);
  ASSERT_EQ(::waitpid(Child, nullptr, 0), Child);
  Oldur.Pid = 0;
  EXPECT_TRUE(TNamedLock(UniqueName()).Acquired());
}

} // namespace
