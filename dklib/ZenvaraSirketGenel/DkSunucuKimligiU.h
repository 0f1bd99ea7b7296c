#pragma once
// The program server's identity and the update's signature: the server's EC key and its
// self-signed certificate (made at the first start, kept with mode 0600), the SHA-256
// fingerprint a client pins, random passwords for database accounts, and the Ed25519
// check of a downloaded setup against the publisher key of the build.
#include <QByteArray>
#include <QString>

class QSslCertificate;
class QSslKey;

namespace DkSunucuKimligi {

// Loads the key and certificate kept in ADizin ("sunucu.key", "sunucu.crt"); when either
// is missing or does not load, makes a new EC key (P-256) and a self-signed certificate
// and writes both (each file whole, mode 0600). False when nothing could be made.
bool KimlikHazirla(const QString &ADizin, QSslCertificate &ASertifika, QSslKey &AAnahtar);

// The SHA-256 fingerprint of a certificate: 32 bytes as upper-case hex pairs joined by ":".
QString ParmakIzi(const QSslCertificate &ASertifika);

// ALength characters of letters and digits drawn by OpenSSL's RAND_bytes; empty when the
// generator fails.
QString RastgeleSifre(int ALength = 32);

// The publisher's Ed25519 public key of the build (32 bytes, given as 64 hex digits in
// MISAFIRA_UPDATE_PUBKEY); empty when the build sets none, and then no update starts.
// Tests set a key of their own.
QByteArray YayinciAnahtari();
void SetYayinciAnahtari(const QByteArray &AAnahtar);

// True when ASignature (64 bytes) is the Ed25519 signature of AData under the 32-byte key
// APublicKey.
bool ImzaDogru(const QByteArray &AData, const QByteArray &ASignature, const QByteArray &APublicKey);

// Writes AData to AFile whole: under a temporary name with mode 0600, then renamed.
bool GizliDosyaYaz(const QString &AFile, const QByteArray &AData);

} // namespace DkSunucuKimligi
