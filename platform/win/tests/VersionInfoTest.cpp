/*
 * Checks how a version text is read out of an ELF section, using real program files. The test
 * program copies itself, objcopy adds a ".ProductVersion" section to the copy, and ElfVersionValue
 * must return its text. The same copy, cut short, also serves as a damaged file, next to missing,
 * empty and plain text ones. objcopy has to be on the PATH.
 */
#include "platform/win/VersionInfo.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The file is closed on return, so the content is complete when the caller passes the path on.
QString Yaz(const QString &AName, const QByteArray &AData) {
  const QString Path = Testing::Home() + AName;
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(AData);
  return Path;
}

// A copy of this test program with a section ".ProductVersion" holding AContents.
QString SurumluKopya(const QByteArray &AContents) {
  const QString Copy = Testing::Home() + QStringLiteral("program");
  // QFile::copy does not overwrite, so the copy of the previous case has to go first.
  QFile::remove(Copy);
  EXPECT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), Copy));
  const QString Data = Yaz(QStringLiteral("section.bin"), AContents);
  EXPECT_EQ(QProcess::execute(QStringLiteral("objcopy"),
                              {QStringLiteral("--add-section"), QStringLiteral(".ProductVersion=") + Data, Copy}),
            0);
  return Copy;
}

TEST(VersionInfo, ElfSectionTextUpToItsEnd) {
  struct TCase {
    QByteArray Contents;
    QString Value;
  };
  // Lengths are given where a NUL is part of the content: "2.0", the NUL and "garbage" make 11
  // bytes. Without a NUL the section's end closes the text, and surrounding white space is
  // dropped.
  const TCase Cases[] = {
      {QByteArray("1.02.13\0", 8), QStringLiteral("1.02.13")},
      {QByteArray("1.02.14"), QStringLiteral("1.02.14")},
      {QByteArray("2.0\0garbage", 11), QStringLiteral("2.0")},
      {QByteArray(" 3.1\n"), QStringLiteral("3.1")},
      {QByteArray(1, '\0'), QString()},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Contents.toStdString());
    const QString Copy = SurumluKopya(C.Contents);
    EXPECT_EQ(ElfVersionValue(Copy, QStringLiteral("ProductVersion")), C.Value);
    EXPECT_EQ(ElfVersionValue(Copy, QStringLiteral("FileVersion")), QString());
  }
}

TEST(VersionInfo, NoElfSectionAnswersEmpty) {
  const QString Program = SurumluKopya(QByteArray("1.02.13"));
  QFile F(Program);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Whole = F.readAll();
  // An ELF64 header and one section table entry are both 64 bytes long.
  const QString Cases[] = {
      // This test program has no such section.
      QCoreApplication::applicationFilePath(),
      Testing::Home() + QStringLiteral("missing"),
      Yaz(QStringLiteral("text"), QByteArray("ProductVersion=1.02.13\n")),
      Yaz(QStringLiteral("empty"), QByteArray()),
      // Cut short: the header alone, and the file without its section table at the end.
      Yaz(QStringLiteral("header"), Whole.left(64)),
      Yaz(QStringLiteral("cut"), Whole.left(Whole.size() - 64)),
  };
  for (const QString &Path : Cases) {
    SCOPED_TRACE(Path.toStdString());
    EXPECT_EQ(ElfVersionValue(Path, QStringLiteral("ProductVersion")), QString());
  }
}

} // namespace
