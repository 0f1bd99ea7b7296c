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
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int CKeySize = 32;
constexpr int CIvSize = 12;
constexpr int CTagSize = 16;
// The mark in front of every sealed value (its format's version); it is also the
// additional authenticated data.
const QByteArray CMark = QByteArrayLiteral("MDP1");

QMutex gLock;
QString gKeyFile;   // set by SetDataProtectionKeyFileName
QString gKeyOf;     // the file gKey was read from
QByteArray gKey;

QString DefaultKeyFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Misafira/DataProtection.key");
}

// Reads a key file; false when it is missing or not a key.
bool ReadKey(const QString &APath, QByteArray &AKey) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return false;
  const QByteArray Bytes = F.read(CKeySize + 1);
  if (Bytes.size() != CKeySize)
    return false;
  AKey = Bytes;
  return true;
}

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
bool MakeKey(const QString &APath, QByteArray &AKey) {
  if (QFileInfo::exists(APath))
    return ReadKey(APath, AKey);
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QByteArray New(CKeySize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char *>(New.data()), CKeySize) != 1)
    return false;
  QByteArray Temp = QFile::encodeName(APath) + QByteArrayLiteral(".XXXXXX");
  const int Fd = ::mkstemp(Temp.data()); // mode 0600
  if (Fd < 0)
    return false;
  const bool Written = ::fchmod(Fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(Fd, New) && ::fsync(Fd) == 0;
  const bool Closed = ::close(Fd) == 0;
  if (!Written || !Closed) {
    ::unlink(Temp.constData());
    return false;
  }
  const QByteArray Target = QFile::encodeName(APath);
  if (::link(Temp.constData(), Target.constData()) != 0 && errno != EEXIST && !QFileInfo::exists(APath))
    // A file system without hard links: the rename still puts the file in place whole.
    ::rename(Temp.constData(), Target.constData());
  ::unlink(Temp.constData());
  OPENSSL_cleanse(New.data(), size_t(New.size()));
  return ReadKey(APath, AKey);
}

// The user's key (read once per key file).
bool UserKey(QByteArray &AKey) {
  QMutexLocker L(&gLock);
  const QString Path = gKeyFile.isEmpty() ? DefaultKeyFile() : gKeyFile;
  if (gKeyOf != Path || gKey.size() != CKeySize) {
    QByteArray Key;
    if (!MakeKey(Path, Key))
      return false;
    gKey = Key;
    gKeyOf = Path;
  }
  AKey = gKey;
  return true;
}

struct TCtxFree {
  void operator()(EVP_CIPHER_CTX *C) const { EVP_CIPHER_CTX_free(C); }
};
using TCtx = std::unique_ptr<EVP_CIPHER_CTX, TCtxFree>;

const unsigned char *Bytes(const QByteArray &A) { return reinterpret_cast<const unsigned char *>(A.constData()); }
unsigned char *Bytes(QByteArray &A) { return reinterpret_cast<unsigned char *>(A.data()); }

} // namespace

QString DataProtectionKeyFileName() {
  QMutexLocker L(&gLock);
  return gKeyFile.isEmpty() ? DefaultKeyFile() : gKeyFile;
}

void SetDataProtectionKeyFileName(const QString &AFileName) {
  QMutexLocker L(&gLock);
  gKeyFile = AFileName;
  OPENSSL_cleanse(gKey.data(), size_t(gKey.size()));
  gKey.clear();
  gKeyOf.clear();
}

bool CryptProtectData(const QByteArray &APlain, QByteArray &AProtected) {
  AProtected.clear();
  QByteArray Key;
  if (!UserKey(Key))
    return false;
  QByteArray Iv(CIvSize, '\0');
  if (RAND_bytes(Bytes(Iv), CIvSize) != 1)
    return false;
  TCtx C(EVP_CIPHER_CTX_new());
  QByteArray Out(APlain.size() + 16, '\0');
  QByteArray Tag(CTagSize, '\0');
  int Len = 0, Total = 0;
  bool Ok = C && EVP_EncryptInit_ex(C.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(C.get(), EVP_CTRL_GCM_SET_IVLEN, CIvSize, nullptr) == 1 &&
            EVP_EncryptInit_ex(C.get(), nullptr, nullptr, Bytes(Key), Bytes(Iv)) == 1 &&
            EVP_EncryptUpdate(C.get(), nullptr, &Len, Bytes(CMark), int(CMark.size())) == 1;
  if (Ok && !APlain.isEmpty()) {
    Ok = EVP_EncryptUpdate(C.get(), Bytes(Out), &Len, Bytes(APlain), int(APlain.size())) == 1;
    Total = Len;
  }
  Ok = Ok && EVP_EncryptFinal_ex(C.get(), Bytes(Out) + Total, &Len) == 1;
  Total += Len;
  Ok = Ok && EVP_CIPHER_CTX_ctrl(C.get(), EVP_CTRL_GCM_GET_TAG, CTagSize, Tag.data()) == 1;
  OPENSSL_cleanse(Key.data(), size_t(Key.size()));
  if (!Ok)
    return false;
  Out.truncate(Total);
  AProtected = CMark + Iv + Out + Tag;
  return true;
}

bool CryptUnprotectData(const QByteArray &AProtected, QByteArray &APlain) {
  APlain.clear();
  const qsizetype Head = CMark.size() + CIvSize;
  if (AProtected.size() < Head + CTagSize || !AProtected.startsWith(CMark))
    return false;
  QByteArray Key;
  if (!UserKey(Key))
    return false;
  const QByteArray Iv = AProtected.mid(CMark.size(), CIvSize);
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
  Ok = Ok && EVP_CIPHER_CTX_ctrl(C.get(), EVP_CTRL_GCM_SET_TAG, CTagSize, Tag.data()) == 1 &&
       EVP_DecryptFinal_ex(C.get(), Bytes(Out) + Total, &Len) == 1;
  Total += Len;
  OPENSSL_cleanse(Key.data(), size_t(Key.size()));
  if (!Ok) {
    OPENSSL_cleanse(Out.data(), size_t(Out.size()));
    return false;
  }
  Out.truncate(Total);
  APlain = Out;
  return true;
}
