// The known causes of file errors in the user's words, from real failing writes.
#include "platform/rtl/SysErrors.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

TEST(SysErrorsTest, AFullDiskIsNamedAboveTheSystemsText) {
  // /dev/full answers every write as a full disk does.
  QFile Full(QStringLiteral("/dev/full"));
  if (!Full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    GTEST_SKIP() << "/dev/full cannot be opened here";
  EXPECT_EQ(Full.write(QByteArray(4096, 'x')), -1);
  const QString Text = FileErrorText(Full);
  EXPECT_TRUE(Text.startsWith(QStringLiteral("Diskte yer kalmadı; dosya yazılamadı.\r\n"))) << Text.toStdString();
  EXPECT_TRUE(Text.endsWith(Full.errorString()));

  // Another cause is passed on as the system says it.
  QSaveFile Missing(Testing::Home() + QStringLiteral("yok/klasor/dosya.pdf"));
  EXPECT_FALSE(Missing.open(QIODevice::WriteOnly));
  EXPECT_EQ(FileErrorText(Missing), Missing.errorString());
  EXPECT_FALSE(Missing.errorString().isEmpty());
}

// A save that reaches the end of the room it has (here the file size limit, which the
// system meets as it meets a full disk once its signal is ignored) leaves no file and
// says why; one that fits is committed whole.
TEST(SysErrorsTest, ASaveThatDoesNotFitLeavesNoFileAndSaysWhy) {
  struct TLimit {
    rlimit Old{};
    void (*OldSignal)(int) = nullptr;
    explicit TLimit(rlim_t ABytes) {
      getrlimit(RLIMIT_FSIZE, &Old);
      OldSignal = std::signal(SIGXFSZ, SIG_IGN);
      rlimit L = Old;
      L.rlim_cur = ABytes;
      setrlimit(RLIMIT_FSIZE, &L);
    }
    ~TLimit() {
      setrlimit(RLIMIT_FSIZE, &Old);
      std::signal(SIGXFSZ, OldSignal);
    }
  };
  const QString Path = Testing::Home() + QStringLiteral("rapor.pdf");
  for (const qsizetype Size : {qsizetype(10000), qsizetype(100000)}) {
    SCOPED_TRACE(Size);
    QString Why;
    {
      QSaveFile F(Path);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
      const TLimit Limit(4096);
      Why = WriteAndCommit(F, QByteArray(Size, 'p'));
    }
    EXPECT_TRUE(Why.startsWith(QStringLiteral("Dosya, izin verilen en büyük boyuta ulaştı; dosya yazılamadı.\r\n")))
        << Why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path));
    EXPECT_EQ(QDir(Testing::Home()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }
  QSaveFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  {
    const TLimit Limit(4096);
    EXPECT_EQ(WriteAndCommit(F, QByteArray(3000, 'p')), QString());
  }
  EXPECT_EQ(QFileInfo(Path).size(), 3000);
}

} // namespace
