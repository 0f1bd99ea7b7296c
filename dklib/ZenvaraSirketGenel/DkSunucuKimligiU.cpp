/*
 * Builds on OpenSSL and Qt to give a server a lasting TLS identity and to supply the helpers
 * around it. KimlikHazirla reuses the key and certificate found in a folder; when either is
 * unreadable it has Olustur make a fresh pair in memory and GizliDosyaYaz store it. ParmakIzi
 * turns a certificate into comparable text, and RastgeleSifre draws passwords from OpenSSL's
 * random source. ImzaDogru checks Ed25519 signatures against the key its caller passes in; the
 * publisher key, the one piece of shared state, is held apart from it. Failures come back as false
 * or an empty value.
 */
#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslKey>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MISAFIRA_UPDATE_PUBKEY
#define MISAFIRA_UPDATE_PUBKEY ""
#endif

namespace DkSunucuKimligi {

namespace {

const QString CAnahtarDosyasi = QStringLiteral("sunucu.key");
const QString CSertifikaDosyasi = QStringLiteral("sunucu.crt");

// These deleters let unique_ptr release the OpenSSL objects on every early return.
struct TPkeySil {
  void operator()(EVP_PKEY *P) const { EVP_PKEY_free(P); }
};
struct TX509Sil {
  void operator()(X509 *P) const { X509_free(P); }
};
struct TBioSil {
  void operator()(BIO *P) const { BIO_free(P); }
};
struct TMdCtxSil {
  void operator()(EVP_MD_CTX *P) const { EVP_MD_CTX_free(P); }
};

// Copies the bytes out, because the buffer belongs to the BIO and goes with it.
QByteArray BioMetni(BIO *ABio) {
  char *Veri = nullptr;
  const long Uzunluk = BIO_get_mem_data(ABio, &Veri);
  return Uzunluk > 0 ? QByteArray(Veri, int(Uzunluk)) : QByteArray();
}

// A file that cannot be opened reads as empty, which KimlikHazirla then sees as a null key or
// certificate.
QByteArray DosyaOku(const QString &AFile) {
  QFile F(AFile);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A new key and its self-signed certificate, both as PEM.
bool Olustur(QByteArray &AAnahtarPem, QByteArray &ASertifikaPem) {
  std::unique_ptr<EVP_PKEY, TPkeySil> Anahtar(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, TX509Sil> Sertifika(X509_new());
  if (!Anahtar || !Sertifika)
    return false;
  unsigned char Seri[16];
  if (RAND_bytes(Seri, sizeof Seri) != 1)
    return false;
  // With the top bit cleared (0xFF becomes 0x7F) the positive serial fits 16 DER bytes; otherwise
  // a leading zero byte would be added.
  Seri[0] &= 0x7F;
  BIGNUM *Bn = BN_bin2bn(Seri, sizeof Seri, nullptr);
  // Writes into the certificate's own serial field, so the returned pointer is not freed here.
  ASN1_INTEGER *SeriNo = BN_to_ASN1_INTEGER(Bn, X509_get_serialNumber(Sertifika.get()));
  BN_free(Bn);
  if (!SeriNo)
    return false;
  // The field counts from zero: 2 means X.509 version 3.
  X509_set_version(Sertifika.get(), 2);
  // Starting an hour back keeps the certificate valid for a peer whose clock runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(Sertifika.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(Sertifika.get()), 20L * 365 * 24 * 3600);
  X509_set_pubkey(Sertifika.get(), Anahtar.get());
  X509_NAME *Ad = X509_get_subject_name(Sertifika.get());
  X509_NAME_add_entry_by_txt(Ad, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char *>("Misafira program sunucusu"), -1, -1, 0);
  // Issuer equals subject, as self-signing requires. The signature covers all fields set above, so
  // signing must stay last.
  X509_set_issuer_name(Sertifika.get(), Ad);
  if (X509_sign(Sertifika.get(), Anahtar.get(), EVP_sha256()) <= 0)
    return false;
  std::unique_ptr<BIO, TBioSil> A(BIO_new(BIO_s_mem())), S(BIO_new(BIO_s_mem()));
  if (!A || !S || PEM_write_bio_PrivateKey(A.get(), Anahtar.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      PEM_write_bio_X509(S.get(), Sertifika.get()) != 1)
    return false;
  AAnahtarPem = BioMetni(A.get());
  ASertifikaPem = BioMetni(S.get());
  return !AAnahtarPem.isEmpty() && !ASertifikaPem.isEmpty();
}

// Decoded from hex at the first call; returning a reference lets SetYayinciAnahtari replace the
// value for the whole process.
QByteArray &YayinciAnahtariDegeri() {
  static QByteArray Deger = QByteArray::fromHex(QByteArrayLiteral(MISAFIRA_UPDATE_PUBKEY));
  return Deger;
}

} // namespace

// Replaces the file whole: the data goes to a neighbouring temporary file that is then renamed, so
// a failed write leaves the old target in place.
bool GizliDosyaYaz(const QString &AFile, const QByteArray &AData) {
  QDir().mkpath(QFileInfo(AFile).absolutePath());
  const QByteArray Hedef = QFile::encodeName(AFile);
  // Same folder, hence same file system, as rename needs. A leftover from an interrupted run is
  // removed first, since O_EXCL would refuse it.
  const QByteArray Gecici = Hedef + ".yeni";
  ::unlink(Gecici.constData());
  const int Fd = ::open(Gecici.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (Fd < 0)
    return false;
  qint64 Yazilan = 0;
  // write may take only part of the data, so it continues from the offset; an early stop shows up
  // in the size comparison below.
  while (Yazilan < AData.size()) {
    const ssize_t N = ::write(Fd, AData.constData() + Yazilan, size_t(AData.size() - Yazilan));
    if (N <= 0)
      break;
    Yazilan += N;
  }
  // Flushed before the rename, so that the final name does not come to stand for data still
  // unwritten after a crash.
  const bool Tamam = Yazilan == AData.size() && ::fsync(Fd) == 0;
  ::close(Fd);
  if (!Tamam || ::rename(Gecici.constData(), Hedef.constData()) != 0) {
    ::unlink(Gecici.constData());
    return false;
  }
  return true;
}

bool KimlikHazirla(const QString &ADizin, QSslCertificate &ASertifika, QSslKey &AAnahtar) {
  QString Dizin = ADizin;
  if (!Dizin.endsWith(QLatin1Char('/')))
    Dizin += QLatin1Char('/');
  const QString AnahtarYolu = Dizin + CAnahtarDosyasi, SertifikaYolu = Dizin + CSertifikaDosyasi;
  {
    const QSslKey A(DosyaOku(AnahtarYolu), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    const QSslCertificate S(DosyaOku(SertifikaYolu), QSsl::Pem);
    // Both must parse. Losing one renews both, which changes the fingerprint clients have pinned.
    if (!A.isNull() && !S.isNull()) {
      AAnahtar = A;
      ASertifika = S;
      return true;
    }
  }
  QByteArray AnahtarPem, SertifikaPem;
  if (!Olustur(AnahtarPem, SertifikaPem))
    return false;
  // The key first: a certificate without its key is made anew at the next start.
  if (!GizliDosyaYaz(AnahtarYolu, AnahtarPem) || !GizliDosyaYaz(SertifikaYolu, SertifikaPem))
    return false;
  AAnahtar = QSslKey(AnahtarPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
  ASertifika = QSslCertificate(SertifikaPem, QSsl::Pem);
  return !AAnahtar.isNull() && !ASertifika.isNull();
}

QString ParmakIzi(const QSslCertificate &ASertifika) {
  if (ASertifika.isNull())
    return QString();
  const QByteArray Ozet = ASertifika.digest(QCryptographicHash::Sha256).toHex().toUpper();
  QStringList Ciftler;
  // Bytes 0A FF become "0A:FF"; a SHA-256 digest gives 32 pairs, 95 characters.
  for (int I = 0; I + 1 < Ozet.size(); I += 2)
    Ciftler << QString::fromLatin1(Ozet.mid(I, 2));
  return Ciftler.join(QLatin1Char(':'));
}

QString RastgeleSifre(int ALength) {
  static const char CHarfler[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const int Adet = int(sizeof CHarfler) - 1; // 62
  QString Sonuc;
  while (Sonuc.size() < ALength) {
    unsigned char B[64];
    if (RAND_bytes(B, sizeof B) != 1)
      return QString();
    // 248 is 4 * 62: byte 247 gives index 61, the last character, while 248 to 255 would favour
    // the first eight.
    for (unsigned char C : B) {
      // Bytes above the largest multiple of 62 are dropped, so every character is as likely.
      if (C >= 248)
        continue;
      Sonuc += QLatin1Char(CHarfler[C % Adet]);
      if (Sonuc.size() == ALength)
        break;
    }
  }
  return Sonuc;
}

QByteArray YayinciAnahtari() { return YayinciAnahtariDegeri(); }

void SetYayinciAnahtari(const QByteArray &AAnahtar) { YayinciAnahtariDegeri() = AAnahtar; }

bool ImzaDogru(const QByteArray &AData, const QByteArray &ASignature, const QByteArray &APublicKey) {
  // Raw Ed25519 sizes; a key of another length makes every signature fail.
  if (APublicKey.size() != 32 || ASignature.size() != 64)
    return false;
  std::unique_ptr<EVP_PKEY, TPkeySil> Anahtar(EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(APublicKey.constData()), 32));
  std::unique_ptr<EVP_MD_CTX, TMdCtxSil> Ctx(EVP_MD_CTX_new());
  // No digest is named because Ed25519 does its own hashing; OpenSSL rejects one here.
  if (!Anahtar || !Ctx || EVP_DigestVerifyInit(Ctx.get(), nullptr, nullptr, nullptr, Anahtar.get()) != 1)
    return false;
  // Ed25519 verifies in one call over the complete data. Only 1 means valid; errors can be
  // negative.
  return EVP_DigestVerify(Ctx.get(), reinterpret_cast<const unsigned char *>(ASignature.constData()),
                          size_t(ASignature.size()), reinterpret_cast<const unsigned char *>(AData.constData()),
                          size_t(AData.size())) == 1;
}

} // namespace DkSunucuKimligi
