/*
 * Seals and opens small secrets with AES-256-GCM under a key kept in a file of the user's own.
 * Both directions first fetch the key through UserKey, which reads the file or, when there is
 * none, makes it and reads it back through the same checks. One mutex guards the chosen path, the
 * last error text and the fetching of the key; the cipher work runs outside it on local data. A
 * sealed value carries its own mark, IV and tag, so opening it needs nothing but the value and the
 * key file. Only trouble with the key leaves an error text; a value that fails to open gives just
 * false.
 */
#include "platform/win/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <cstring>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The three sizes are part of the stored format: changing one makes values sealed earlier
// unreadable, and changing the key size also makes ReadKey refuse existing key files.
constexpr int CKeySize = 32;
constexpr int CIvSize = 12;
constexpr int CTagSize = 16;
// The mark in front of every sealed value (its format's version); it is also the
// additional authenticated data.
const QByteArray CMark = QByteArrayLiteral("MDP1");

// Guards gKeyFile and gError, and is held while the key is read or made, so two threads of this
// process do not make a key at the same time. It is not recursive: code that holds it must not
// call the public functions that lock it.
QMutex gLock;
QString gKeyFile; // set by SetDataProtectionKeyFileName
QString gError;   // why the last use failed

// The generic location has no organisation or application name added by Qt, so programs of the
// same user that keep the default share one key.
QString DefaultKeyFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Misafira/DataProtection.key");
}

// For messages only. The strings of Pw lie in Buffer, so the name is converted before the function
// returns. A user without an entry gives success with a null Found, and then the number is shown,
// for example "1001".
QString UserName(uid_t AUid) {
  struct passwd Pw;
  struct passwd *Found = nullptr;
  char Buffer[4096];
  if (::getpwuid_r(AUid, &Pw, Buffer, sizeof Buffer, &Found) == 0 && Found)
    return QString::fromLocal8Bit(Found->pw_name);
  return QString::number(AUid);
}

// Missing is kept apart from Refused because only a missing file may lead to a new key; replacing
// a refused one would make the values sealed with it unreadable.
enum class TKeyRead { Ok, Missing, Refused };

// Reads a key file. It is used only when it is a file of the user's own that nobody else
// may read or write, holding exactly one key; otherwise AWhy says what is wrong and what
// to do.
TKeyRead ReadKey(const QString &APath, QByteArray &AKey, QString &AWhy) {
  const QByteArray Name = QFile::encodeName(APath);
  // Not blocking on a FIFO; the checks below are made on the file that was opened.
  const int Fd = ::open(Name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (Fd < 0) {
    // AWhy stays empty here: a missing file is the normal state before the first use.
    if (errno == ENOENT)
      return TKeyRead::Missing;
    AWhy = QStringLiteral("Veri koruma anahtarı okunamadı: %1 (%2).").arg(APath, QString::fromLocal8Bit(strerror(errno)));
    return TKeyRead::Refused;
  }
  // Closes the descriptor on every return below. The messages are built before it runs, so close
  // cannot change the errno they report.
  struct TClose {
    int Fd;
    ~TClose() { ::close(Fd); }
  } Closer{Fd};
  // Owner, kind and mode are taken from the open descriptor, not from the path, so they belong to
  // the very file whose bytes are read even if the path is replaced meanwhile.
  struct stat St;
  if (::fstat(Fd, &St) != 0) {
    AWhy = QStringLiteral("Veri koruma anahtarı okunamadı: %1 (%2).").arg(APath, QString::fromLocal8Bit(strerror(errno)));
    return TKeyRead::Refused;
  }
  const QString Renew = QStringLiteral("Dosyayı silerseniz program ilk kullanımda yalnız sizin okuyabileceğiniz yeni bir "
                                       "anahtar yapar; hatırlanan şifreleri yeniden girmeniz gerekir.");
  if (!S_ISREG(St.st_mode)) {
    AWhy = QStringLiteral("Veri koruma anahtarı bir dosya değil, kullanılmadı: %1. %2").arg(APath, Renew);
    return TKeyRead::Refused;
  }
  if (St.st_uid != ::geteuid()) {
    AWhy = QStringLiteral("Veri koruma anahtarı başka bir kullanıcıya (%1) ait olduğu için kullanılmadı: %2. Bu "
                          "anahtarla saklanan şifreleri o kullanıcı da açabilir. %3")
               .arg(UserName(St.st_uid), APath, Renew);
    return TKeyRead::Refused;
  }
  // A single permission bit for the group or others is enough to refuse: 0644 leaves 044 and the
  // text shows "0644", while 0600 and 0400 pass.
  if (St.st_mode & (S_IRWXG | S_IRWXO)) {
    AWhy = QStringLiteral("Veri koruma anahtarına başka kullanıcılar da erişebildiği (izinler %1) için kullanılmadı: "
                          "%2. İzinleri düzeltin (chmod 600 \"%2\"); anahtarın başkalarınca okunmuş olabileceğini "
                          "düşünüyorsanız dosyayı silin: program yeni bir anahtar yapar, hatırlanan şifreleri yeniden "
                          "girmeniz gerekir.")
               .arg(QStringLiteral("%1").arg(St.st_mode & 0777, 4, 8, QLatin1Char('0')), APath);
    return TKeyRead::Refused;
  }
  // One byte more than a key, so that a longer file is noticed: a 40-byte file fills all 33 bytes
  // and fails the test for 32, and a 20-byte file ends the loop with Got at 20.
  QByteArray Bytes(CKeySize + 1, '\0');
  qsizetype Got = 0;
  while (Got < Bytes.size()) {
    const ssize_t N = ::read(Fd, Bytes.data() + Got, size_t(Bytes.size() - Got));
    // A signal interrupted the read before it delivered anything; it is simply tried again.
    if (N < 0 && errno == EINTR)
      continue;
    if (N < 0) {
      OPENSSL_cleanse(Bytes.data(), size_t(Bytes.size()));
      AWhy = QStringLiteral("Veri koruma anahtarı okunamadı: %1 (%2).").arg(APath, QString::fromLocal8Bit(strerror(errno)));
      return TKeyRead::Refused;
    }
    if (N == 0)
      break;
    Got += N;
  }
  if (Got != CKeySize) {
    OPENSSL_cleanse(Bytes.data(), size_t(Bytes.size()));
    AWhy = QStringLiteral("Veri koruma anahtarı bozuk (%1 bayt; bir anahtar 32 bayttır), kullanılmadı: %2. Bu "
                          "anahtarla saklanan şifreler açılamaz. %3")
               .arg(St.st_size)
               .arg(APath, Renew);
    return TKeyRead::Refused;
  }
  Bytes.truncate(CKeySize);
  AKey = Bytes;
  return TKeyRead::Ok;
}

// write may take fewer bytes than asked, so it goes on from where the last call stopped. A result
// of 0 counts as failure, otherwise the loop could spin forever.
bool WriteAll(int AFd, const QByteArray &ABytes) {
  qsizetype Done = 0;
  while (Done < ABytes.size()) {
    const ssize_t N = ::write(AFd, ABytes.constData() + Done, size_t(ABytes.size() - Done));
    if (N < 0 && errno == EINTR)
      continue;
    if (N <= 0)
      return false;
    Done += N;
  }
  return true;
}

// Makes a new key file: written whole under a temporary name (mode 0600), then linked
// in place only when no file is there yet. True with the key that is now in the file
// (another process's when it was quicker).
bool MakeKey(const QString &APath, QByteArray &AKey, QString &AWhy) {
  // The result is not looked at: without the folder mkstemp fails below and its errno gives the
  // reason.
  QDir().mkpath(QFileInfo(APath).absolutePath());
  const QString Failed = QStringLiteral("Veri koruma anahtarı yapılamadı: %1 (%2).");
  QByteArray New(CKeySize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char *>(New.data()), CKeySize) != 1) {
    AWhy = Failed.arg(APath, QStringLiteral("rastgele sayı üretilemedi"));
    return false;
  }
  // The temporary file lies in the key's own folder, because link and rename work only within one
  // file system. mkstemp replaces the six X in this buffer, so Temp afterwards holds the real
  // name.
  QByteArray Temp = QFile::encodeName(APath) + QByteArrayLiteral(".XXXXXX");
  const int Fd = ::mkstemp(Temp.data()); // mode 0600
  if (Fd < 0) {
    AWhy = Failed.arg(APath, QString::fromLocal8Bit(strerror(errno)));
    OPENSSL_cleanse(New.data(), size_t(New.size()));
    return false;
  }
  // The bytes are flushed to disk before the file gets its final name, so that after a crash the
  // name should not stand for an empty or partial key. The chain stops at the first step that
  // fails.
  const bool Written = ::fchmod(Fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(Fd, New) && ::fsync(Fd) == 0;
  // Saved at once, since close may overwrite errno.
  const int WriteErrno = errno;
  const bool Closed = ::close(Fd) == 0;
  OPENSSL_cleanse(New.data(), size_t(New.size()));
  if (!Written || !Closed) {
    ::unlink(Temp.constData());
    AWhy = Failed.arg(APath, QString::fromLocal8Bit(strerror(Written ? errno : WriteErrno)));
    return false;
  }
  const QByteArray Target = QFile::encodeName(APath);
  // link refuses to replace an existing file, so of two processes making a key at once the first
  // one wins. EEXIST is therefore no error: the other's key is read below, and ours is dropped
  // with the temporary file.
  if (::link(Temp.constData(), Target.constData()) != 0 && errno != EEXIST && !QFileInfo::exists(APath))
    // A file system without hard links: the rename still puts the file in place whole.
    ::rename(Temp.constData(), Target.constData());
  ::unlink(Temp.constData());
  // What is in place now (ours or the quicker one's) passes the same checks.
  switch (ReadKey(APath, AKey, AWhy)) {
  case TKeyRead::Ok: return true;
  case TKeyRead::Missing: AWhy = Failed.arg(APath, QStringLiteral("dosya yerine konamadı")); return false;
  case TKeyRead::Refused: return false;
  }
  // Each case above returns; this line only serves compilers that see a way past the switch.
  return false;
}

// The user's key, read from its file at every use, so that a file whose owner or mode
// changed meanwhile is not used. Under gLock.
bool UserKey(QByteArray &AKey) {
  const QString Path = gKeyFile.isEmpty() ? DefaultKeyFile() : gKeyFile;
  QString Why;
  bool Ok = false;
  switch (ReadKey(Path, AKey, Why)) {
  case TKeyRead::Ok: Ok = true; break;
  case TKeyRead::Missing: Ok = MakeKey(Path, AKey, Why); break;
  case TKeyRead::Refused: break;
  }
  // Warns only when the text differs from the last one, so a lasting fault is not logged at each
  // use. A success stores the empty text, after which the same fault is reported again.
  if (!Why.isEmpty() && Why != gError)
    qWarning("%s", qUtf8Printable(Why));
  gError = Why;
  return Ok;
}

// Lets the context be released on every way out of the sealing and opening functions.
struct TCtxFree {
  void operator()(EVP_CIPHER_CTX *C) const { EVP_CIPHER_CTX_free(C); }
};
using TCtx = std::unique_ptr<EVP_CIPHER_CTX, TCtxFree>;

// Two overloads: the const one reads without detaching shared bytes, while the other calls data(),
// which first makes the array the sole owner of its buffer, so writing through it cannot alter
// another copy.
const unsigned char *Bytes(const QByteArray &A) { return reinterpret_cast<const unsigned char *>(A.constData()); }
unsigned char *Bytes(QByteArray &A) { return reinterpret_cast<unsigned char *>(A.data()); }

} // namespace

QString DataProtectionKeyFileName() {
  QMutexLocker L(&gLock);
  return gKeyFile.isEmpty() ? DefaultKeyFile() : gKeyFile;
}

void SetDataProtectionKeyFileName(const QString &AFileName) {
  QMutexLocker L(&gLock);
  // The path is not checked here; a bad one shows at the next use of the key. The old error is
  // cleared because it spoke of the former file.
  gKeyFile = AFileName;
  gError.clear();
}

QString DataProtectionError() {
  QMutexLocker L(&gLock);
  return gError;
}

bool CryptProtectData(const QByteArray &APlain, QByteArray &AProtected) {
  AProtected.clear();
  QByteArray Key;
  {
    // The lock covers the fetching of the key only; Key is this call's own copy, so the cipher
    // work does not hold up other threads.
    QMutexLocker L(&gLock);
    if (!UserKey(Key))
      return false;
  }
  // A fresh IV for each value: GCM loses its protection when one IV is used twice under the same
  // key. It also makes two seals of the same bytes differ.
  QByteArray Iv(CIvSize, '\0');
  if (RAND_bytes(Bytes(Iv), CIvSize) != 1)
    return false;
  TCtx C(EVP_CIPHER_CTX_new());
  QByteArray Out(APlain.size() + 16, '\0');
  QByteArray Tag(CTagSize, '\0');
  int Len = 0, Total = 0;
  // The order matters: the cipher is chosen first, then the IV length, and only then are the key
  // and the IV given. The last step feeds the mark with no output buffer, so it is authenticated
  // but not encrypted.
  bool Ok = C && EVP_EncryptInit_ex(C.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(C.get(), EVP_CTRL_GCM_SET_IVLEN, CIvSize, nullptr) == 1 &&
            EVP_EncryptInit_ex(C.get(), nullptr, nullptr, Bytes(Key), Bytes(Iv)) == 1 &&
            EVP_EncryptUpdate(C.get(), nullptr, &Len, Bytes(CMark), int(CMark.size())) == 1;
  // Empty input skips this step and is still sealed: the result is then 4 + 12 + 0 + 16 = 32
  // bytes.
  if (Ok && !APlain.isEmpty()) {
    Ok = EVP_EncryptUpdate(C.get(), Bytes(Out), &Len, Bytes(APlain), int(APlain.size())) == 1;
    Total = Len;
  }
  // Sets Len anew, to 0 for GCM, so the 4 left there by the mark is not added to Total when the
  // input was empty.
  Ok = Ok && EVP_EncryptFinal_ex(C.get(), Bytes(Out) + Total, &Len) == 1;
  Total += Len;
  // The tag exists only after the final step.
  Ok = Ok && EVP_CIPHER_CTX_ctrl(C.get(), EVP_CTRL_GCM_GET_TAG, CTagSize, Tag.data()) == 1;
  OPENSSL_cleanse(Key.data(), size_t(Key.size()));
  if (!Ok)
    return false;
  Out.truncate(Total);
  // GCM adds no padding, so 10 plain bytes give 4 + 12 + 10 + 16 = 42.
  AProtected = CMark + Iv + Out + Tag;
  return true;
}

bool CryptUnprotectData(const QByteArray &AProtected, QByteArray &APlain) {
  APlain.clear();
  const qsizetype Head = CMark.size() + CIvSize;
  // Tested before the key is fetched, so a foreign value neither makes a key file nor touches the
  // error text. The least size, 32 bytes, is a sealed empty value; it also keeps the lengths taken
  // below from going negative.
  if (AProtected.size() < Head + CTagSize || !AProtected.startsWith(CMark))
    return false;
  QByteArray Key;
  {
    QMutexLocker L(&gLock);
    if (!UserKey(Key))
      return false;
  }
  const QByteArray Iv = AProtected.mid(CMark.size(), CIvSize);
  // In a 42-byte value the IV is bytes 4 to 15, the cipher text 16 to 25 and the tag 26 to 41.
  const QByteArray Cipher = AProtected.mid(Head, AProtected.size() - Head - CTagSize);
  QByteArray Tag = AProtected.right(CTagSize);
  TCtx C(EVP_CIPHER_CTX_new());
  QByteArray Out(Cipher.size() + 16, '\0');
  int Len = 0, Total = 0;
  bool Ok = C && EVP_DecryptInit_ex(C.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(C.get(), EVP_CTRL_GCM_SET_IVLEN, CIvSize, nullptr) == 1 &&
            EVP_DecryptInit_ex(C.get(), nullptr, nullptr, Bytes(Key), Bytes(Iv)) == 1 &&
            EVP_DecryptUpdate(C.get(), nullptr, &Len, Bytes(CMark), int(CMark.size())) == 1;
  if (Ok && !Cipher.isEmpty()) {
    Ok = EVP_DecryptUpdate(C.get(), Bytes(Out), &Len, Bytes(Cipher), int(Cipher.size())) == 1;
    Total = Len;
  }
  // The expected tag has to be set before the final step, which does the comparison; a wrong key,
  // a changed byte or a changed IV all show up here as failure.
  Ok = Ok && EVP_CIPHER_CTX_ctrl(C.get(), EVP_CTRL_GCM_SET_TAG, CTagSize, Tag.data()) == 1 &&
       EVP_DecryptFinal_ex(C.get(), Bytes(Out) + Total, &Len) == 1;
  Total += Len;
  OPENSSL_cleanse(Key.data(), size_t(Key.size()));
  if (!Ok) {
    // Out may already hold decrypted bytes that failed the check; they are wiped and APlain stays
    // empty.
    OPENSSL_cleanse(Out.data(), size_t(Out.size()));
    return false;
  }
  Out.truncate(Total);
  APlain = Out;
  return true;
}
