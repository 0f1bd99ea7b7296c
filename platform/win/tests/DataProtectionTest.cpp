// The user's data protection: values sealed under the user's key open again only with
// that key and unaltered; the key file is the user's own, made once and never replaced.
#include "platform/win/DataProtection.h"

#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads the same as an empty one, so a comparison with known,
// non-empty bytes also fails when the file is missing.
QByteArray FileBytes(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class DataProtectionTest : public testing::Test {
protected:
  void SetUp() override {
    // Only the path is named here. Nothing creates the file or its folder, because the tests count
    // on the first sealing to do that.
    KeyFile = Testing::Home() + QStringLiteral("keys/user.key");
    SetDataProtectionKeyFileName(KeyFile);
  }
  // The key file name outlives a test, so each one leaves it pointing away from the key it used.
  void TearDown() override { SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("other.key")); }
  QString KeyFile;
};

} // namespace

TEST_F(DataProtectionTest, SealedValuesOpenAgainAndNeverShowThePlainText) {
  const QByteArray Cases[] = {QByteArray(), QByteArrayLiteral("qopwiruxe"), QStringLiteral("Şifre ğüİı 1234").toUtf8(),
                              QByteArray(300, 'x')};
  for (const QByteArray &Plain : Cases) {
    QByteArray Sealed, Back;
    ASSERT_TRUE(CryptProtectData(Plain, Sealed)) << Plain.toStdString();
    // An empty array counts as contained in every array, so this check would fail for the empty
    // text although nothing is shown.
    if (!Plain.isEmpty()) {
      EXPECT_FALSE(Sealed.contains(Plain));
    }
    EXPECT_TRUE(CryptUnprotectData(Sealed, Back));
    EXPECT_EQ(Back, Plain);
  }
  // A fresh IV every time: the same secret never gives the same value twice.
  QByteArray A, B;
  ASSERT_TRUE(CryptProtectData("masterkey", A));
  ASSERT_TRUE(CryptProtectData("masterkey", B));
  EXPECT_NE(A, B);
}

TEST_F(DataProtectionTest, TheKeyFileIsMadeOnceForTheUserAlone) {
  EXPECT_FALSE(QFileInfo::exists(KeyFile));
  QByteArray Sealed;
  ASSERT_TRUE(CryptProtectData("a", Sealed));
  const QFileInfo Info(KeyFile);
  ASSERT_TRUE(Info.exists());
  EXPECT_EQ(Info.size(), 32);
  // The masked bits must all be clear: mode 0600 leaves nothing, while 0640 would leave ReadGroup
  // and fail.
  EXPECT_EQ(Info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                  QFileDevice::WriteOther | QFileDevice::ExeOwner),
            QFileDevice::Permissions());
  // The key must be the only file in its folder, so a temporary file left over from making it
  // would show up here.
  EXPECT_EQ(QDir(Info.absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("user.key")});
  const QByteArray Key = FileBytes(KeyFile);

  // Another process (or a later run) reads the same key: the value still opens.
  SetDataProtectionKeyFileName(QString());
  SetDataProtectionKeyFileName(KeyFile);
  QByteArray Back;
  EXPECT_TRUE(CryptUnprotectData(Sealed, Back));
  EXPECT_EQ(Back, "a");
  EXPECT_EQ(FileBytes(KeyFile), Key);
}

TEST_F(DataProtectionTest, AValueThatIsNotOursOrWasAlteredDoesNotOpen) {
  QByteArray Sealed;
  ASSERT_TRUE(CryptProtectData("gizli", Sealed));
  // The copies share their bytes with Sealed only until they are written to, so each change below
  // stays in its own copy and Sealed remains good for the later cases. Flipping one bit keeps the
  // length, so a length check alone would not turn these three down.
  QByteArray FlippedTag = Sealed, FlippedText = Sealed, FlippedIv = Sealed;
  FlippedTag[FlippedTag.size() - 1] = char(FlippedTag.at(FlippedTag.size() - 1) ^ 1);
  FlippedText[16] = char(FlippedText.at(16) ^ 1);
  FlippedIv[5] = char(FlippedIv.at(5) ^ 1);
  // The remaining cases are a value short of its last byte, one cut to ten bytes, nothing at all,
  // plain text that was never sealed, and a value whose first four bytes are replaced while the
  // rest is intact.
  const QByteArray Cases[] = {FlippedTag, FlippedText, FlippedIv, Sealed.left(Sealed.size() - 1), Sealed.left(10),
                              QByteArray(), QByteArrayLiteral("gizli"), QByteArrayLiteral("XDP1") + Sealed.mid(4)};
  for (const QByteArray &C : Cases) {
    // The old content makes the emptiness check mean something: a refused call has to clear its
    // output, not merely leave it untouched.
    QByteArray Back = "stale";
    EXPECT_FALSE(CryptUnprotectData(C, Back)) << C.toHex().toStdString();
    EXPECT_TRUE(Back.isEmpty());
  }
  // Another user's key does not open it.
  SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("keys/another.key"));
  QByteArray Back;
  EXPECT_FALSE(CryptUnprotectData(Sealed, Back));
}

TEST_F(DataProtectionTest, AKeyFileThatIsNoKeyIsLeftAloneAndNothingIsSealed) {
  // Nothing has been sealed yet in this test, so the folder may not exist and the file could not
  // be opened for writing without this.
  QDir().mkpath(QFileInfo(KeyFile).absolutePath());
  {
    // The inner scope closes the file, so its bytes are on disk before the sealing below reads
    // them.
    QFile F(KeyFile);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("short");
    // With owner-only access the file can be refused for its length alone. The five bytes of
    // "short" are the number the message has to give.
    F.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  QByteArray Sealed = "stale";
  EXPECT_FALSE(CryptProtectData("a", Sealed));
  EXPECT_TRUE(Sealed.isEmpty());
  EXPECT_EQ(FileBytes(KeyFile), "short");
  EXPECT_TRUE(DataProtectionError().contains(QStringLiteral("bozuk (5 bayt"))) << DataProtectionError().toStdString();
}

// A key file others can reach, or that is no file, is never used nor replaced: nothing is
// sealed or opened with it, and the message says what is wrong and what to do. Once the
// file is mended, what was sealed before opens again.
TEST_F(DataProtectionTest, AKeyFileOthersMayReachIsRefusedWithWhatToDo) {
  // The lambdas in the table hold this by reference, and KeyFile through the fixture, so a table
  // built once acts on whichever file the loop has set. It must be assigned before Spoil runs.
  QByteArray Path; // the case's key file
  struct TCase {
    const char *Name;
    std::function<void()> Spoil;
    std::function<void()> Mend; // none: the place is given back to a new key
    // Pieces of text the message must hold for this case, on top of the path and the refusal that
    // are checked for every case.
    QStringList Told;
  };
  const TCase Cases[] = {
      {"readable by everybody", [&] { ::chmod(Path, 0644); }, [&] { ::chmod(Path, 0600); },
       {"izinler 0644", "chmod 600"}},
      {"readable by the group", [&] { ::chmod(Path, 0640); }, [&] { ::chmod(Path, 0600); }, {"izinler 0640"}},
      {"writable by others", [&] { ::chmod(Path, 0602); }, [&] { ::chmod(Path, 0600); }, {"izinler 0602"}},
      {"a FIFO in its place",
       [&] {
         ::unlink(Path);
         ::mkfifo(Path, 0600);
       },
       {}, {"bir dosya değil", "yeni bir anahtar"}},
      {"a folder in its place",
       [&] {
         ::unlink(Path);
         QDir().mkpath(KeyFile);
       },
       {}, {"bir dosya değil"}},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case has a key file of its own, since the FIFO and the folder stay behind and would
    // spoil the next case.
    SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("keys/") + QString::fromUtf8(C.Name) +
                                 QStringLiteral(".key"));
    KeyFile = DataProtectionKeyFileName();
    Path = QFile::encodeName(KeyFile);
    QByteArray Sealed;
    // This first sealing makes the key file that Spoil then changes, and gives the value that has
    // to open again after Mend.
    ASSERT_TRUE(CryptProtectData("gizli", Sealed));
    const QByteArray Key = FileBytes(KeyFile);
    C.Spoil();

    QByteArray Out = "stale", Back = "stale";
    EXPECT_FALSE(CryptProtectData("yeni", Out));
    EXPECT_TRUE(Out.isEmpty());
    EXPECT_FALSE(CryptUnprotectData(Sealed, Back));
    EXPECT_TRUE(Back.isEmpty());
    const QString Told = DataProtectionError();
    EXPECT_TRUE(Told.contains(KeyFile)) << Told.toStdString();
    EXPECT_TRUE(Told.contains(QStringLiteral("kullanılmadı"))) << Told.toStdString();
    for (const QString &T : C.Told)
      EXPECT_TRUE(Told.contains(T)) << Told.toStdString();
    // An empty function tests as false, so the FIFO and folder cases end here. Their key is gone,
    // and reading the bytes of a FIFO would wait for a writer that never comes.
    if (!C.Mend)
      continue;
    EXPECT_EQ(FileBytes(KeyFile), Key);
    C.Mend();
    EXPECT_TRUE(CryptUnprotectData(Sealed, Back));
    EXPECT_EQ(Back, "gizli");
    // A successful call clears the message of the failure before it.
    EXPECT_EQ(DataProtectionError(), QString());
  }
}

TEST_F(DataProtectionTest, AKeyFileOfAnotherUserIsRefused) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can give the test's key file to another user";
  QByteArray Sealed;
  ASSERT_TRUE(CryptProtectData("gizli", Sealed));
  const QByteArray Path = QFile::encodeName(KeyFile);
  // "nobody": the file keeps its mode 0600.
  ASSERT_EQ(::chown(Path, 65534, 65534), 0);
  QByteArray Out, Back;
  // Root can read the file whoever owns it, so a refusal here has to come from a look at the owner
  // and not from a failed open.
  EXPECT_FALSE(CryptProtectData("yeni", Out));
  EXPECT_FALSE(CryptUnprotectData(Sealed, Back));
  const QString Told = DataProtectionError();
  EXPECT_TRUE(Told.contains(QStringLiteral("başka bir kullanıcıya"))) << Told.toStdString();
  EXPECT_TRUE(Told.contains(KeyFile)) << Told.toStdString();
  // Ownership returns to root, the user this test runs as, and the unchanged key opens the earlier
  // value.
  ASSERT_EQ(::chown(Path, 0, 0), 0);
  EXPECT_TRUE(CryptUnprotectData(Sealed, Back));
  EXPECT_EQ(Back, "gizli");
}

TEST_F(DataProtectionTest, TheDefaultKeyLivesInTheUsersConfigurationFolder) {
  // An unset variable gives a null array and one set to nothing an empty one, which lets the end
  // of the test restore either state.
  const QByteArray Saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", (Testing::Home() + QStringLiteral("config")).toUtf8());
  // An empty name selects the default path, which must follow the XDG_CONFIG_HOME set just above.
  SetDataProtectionKeyFileName(QString());
  EXPECT_EQ(DataProtectionKeyFileName(), Testing::Home() + QStringLiteral("config/Misafira/DataProtection.key"));
  QByteArray Sealed;
  // The checks here are EXPECT and not ASSERT, because an ASSERT would leave the test before the
  // environment is restored.
  EXPECT_TRUE(CryptProtectData("a", Sealed));
  EXPECT_TRUE(QFileInfo::exists(Testing::Home() + QStringLiteral("config/Misafira/DataProtection.key")));
  if (Saved.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", Saved);
}
