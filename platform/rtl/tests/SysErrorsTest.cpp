// The known causes of file errors in the user's words, from real failing writes.
#include "platform/rtl/SysErrors.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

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

} // namespace
