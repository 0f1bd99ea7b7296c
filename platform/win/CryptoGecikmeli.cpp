// OpenSSL's libcrypto functions that the programs call, each a call of the library's own,
// which is loaded at the first of them (see platform/rtl/GecikmeliKutuphane.h): the data
// protection's seals, the program server's TLS identity and the setup's signature check. The
// header's macros stand for the functions defined here (BIO_get_mem_data is BIO_ctrl,
// EVP_EC_gen is EVP_PKEY_Q_keygen).
#include "platform/rtl/GecikmeliKutuphane.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <cstdarg>
#include <strings.h>

namespace {
TGecikmeliKutuphane &Crypto() {
  static TGecikmeliKutuphane K("libcrypto.so.3");
  return K;
}
} // namespace

// The function AD with the header's return type, parameters and the call's arguments.
#define CRYPTO_GECIKMELI(DONUS, AD, PARAMETRELER, ARGUMANLAR)                                            \
  extern "C" DONUS AD PARAMETRELER { return DK_GECIKMELI(Crypto(), AD) ARGUMANLAR; }

// Random bytes and wiping.
CRYPTO_GECIKMELI(int, RAND_bytes, (unsigned char *B, int N), (B, N))
CRYPTO_GECIKMELI(void, OPENSSL_cleanse, (void *P, size_t N), (P, N))

// AES-256-GCM.
CRYPTO_GECIKMELI(const EVP_CIPHER *, EVP_aes_256_gcm, (void), ())
CRYPTO_GECIKMELI(EVP_CIPHER_CTX *, EVP_CIPHER_CTX_new, (void), ())
CRYPTO_GECIKMELI(void, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * C), (C))
CRYPTO_GECIKMELI(int, EVP_CIPHER_CTX_ctrl, (EVP_CIPHER_CTX * C, int T, int A, void *P), (C, T, A, P))
CRYPTO_GECIKMELI(int, EVP_EncryptInit_ex,
                 (EVP_CIPHER_CTX * C, const EVP_CIPHER *Y, ENGINE *E, const unsigned char *K, const unsigned char *Iv),
                 (C, Y, E, K, Iv))
CRYPTO_GECIKMELI(int, EVP_EncryptUpdate,
                 (EVP_CIPHER_CTX * C, unsigned char *O, int *OL, const unsigned char *I, int IL), (C, O, OL, I, IL))
CRYPTO_GECIKMELI(int, EVP_EncryptFinal_ex, (EVP_CIPHER_CTX * C, unsigned char *O, int *OL), (C, O, OL))
CRYPTO_GECIKMELI(int, EVP_DecryptInit_ex,
                 (EVP_CIPHER_CTX * C, const EVP_CIPHER *Y, ENGINE *E, const unsigned char *K, const unsigned char *Iv),
                 (C, Y, E, K, Iv))
CRYPTO_GECIKMELI(int, EVP_DecryptUpdate,
                 (EVP_CIPHER_CTX * C, unsigned char *O, int *OL, const unsigned char *I, int IL), (C, O, OL, I, IL))
CRYPTO_GECIKMELI(int, EVP_DecryptFinal_ex, (EVP_CIPHER_CTX * C, unsigned char *O, int *OL), (C, O, OL))

// Keys, digests and signature checks.
CRYPTO_GECIKMELI(const EVP_MD *, EVP_sha256, (void), ())
CRYPTO_GECIKMELI(EVP_MD_CTX *, EVP_MD_CTX_new, (void), ())
CRYPTO_GECIKMELI(void, EVP_MD_CTX_free, (EVP_MD_CTX * C), (C))
CRYPTO_GECIKMELI(int, EVP_DigestVerifyInit,
                 (EVP_MD_CTX * C, EVP_PKEY_CTX **PC, const EVP_MD *T, ENGINE *E, EVP_PKEY *K), (C, PC, T, E, K))
CRYPTO_GECIKMELI(int, EVP_DigestVerify,
                 (EVP_MD_CTX * C, const unsigned char *S, size_t SL, const unsigned char *V, size_t VL),
                 (C, S, SL, V, VL))
CRYPTO_GECIKMELI(EVP_PKEY *, EVP_PKEY_new_raw_public_key, (int T, ENGINE *E, const unsigned char *P, size_t N),
                 (T, E, P, N))
CRYPTO_GECIKMELI(void, EVP_PKEY_free, (EVP_PKEY * K), (K))

// A key of the kind ATur. The library's function takes the kind's own argument after it:
// the curve's name for "EC", the number of bits for "RSA", none for the others (X25519,
// X448, ED25519, ED448), as its manual gives them.
extern "C" EVP_PKEY *EVP_PKEY_Q_keygen(OSSL_LIB_CTX *ABaglam, const char *AOzellik, const char *ATur, ...) {
  const auto F = DK_GECIKMELI(Crypto(), EVP_PKEY_Q_keygen);
  std::va_list A;
  va_start(A, ATur);
  EVP_PKEY *R;
  if (::strcasecmp(ATur, "EC") == 0)
    R = F(ABaglam, AOzellik, ATur, va_arg(A, char *));
  else if (::strcasecmp(ATur, "RSA") == 0)
    R = F(ABaglam, AOzellik, ATur, va_arg(A, size_t));
  else
    R = F(ABaglam, AOzellik, ATur);
  va_end(A);
  return R;
}

// Certificates and their PEM texts.
CRYPTO_GECIKMELI(X509 *, X509_new, (void), ())
CRYPTO_GECIKMELI(void, X509_free, (X509 * X), (X))
CRYPTO_GECIKMELI(int, X509_set_version, (X509 * X, long V), (X, V))
CRYPTO_GECIKMELI(ASN1_INTEGER *, X509_get_serialNumber, (X509 * X), (X))
CRYPTO_GECIKMELI(ASN1_TIME *, X509_getm_notBefore, (const X509 *X), (X))
CRYPTO_GECIKMELI(ASN1_TIME *, X509_getm_notAfter, (const X509 *X), (X))
CRYPTO_GECIKMELI(ASN1_TIME *, X509_gmtime_adj, (ASN1_TIME * S, long A), (S, A))
CRYPTO_GECIKMELI(int, X509_set_pubkey, (X509 * X, EVP_PKEY *K), (X, K))
CRYPTO_GECIKMELI(X509_NAME *, X509_get_subject_name, (const X509 *X), (X))
CRYPTO_GECIKMELI(int, X509_NAME_add_entry_by_txt,
                 (X509_NAME * N, const char *F, int T, const unsigned char *B, int L, int Loc, int Set),
                 (N, F, T, B, L, Loc, Set))
CRYPTO_GECIKMELI(int, X509_set_issuer_name, (X509 * X, const X509_NAME *N), (X, N))
CRYPTO_GECIKMELI(int, X509_sign, (X509 * X, EVP_PKEY *K, const EVP_MD *M), (X, K, M))
CRYPTO_GECIKMELI(BIGNUM *, BN_bin2bn, (const unsigned char *S, int L, BIGNUM *R), (S, L, R))
CRYPTO_GECIKMELI(void, BN_free, (BIGNUM * B), (B))
CRYPTO_GECIKMELI(ASN1_INTEGER *, BN_to_ASN1_INTEGER, (const BIGNUM *B, ASN1_INTEGER *A), (B, A))
CRYPTO_GECIKMELI(const BIO_METHOD *, BIO_s_mem, (void), ())
CRYPTO_GECIKMELI(BIO *, BIO_new, (const BIO_METHOD *T), (T))
CRYPTO_GECIKMELI(int, BIO_free, (BIO * B), (B))
CRYPTO_GECIKMELI(long, BIO_ctrl, (BIO * B, int C, long L, void *P), (B, C, L, P))
CRYPTO_GECIKMELI(int, PEM_write_bio_PrivateKey,
                 (BIO * B, const EVP_PKEY *K, const EVP_CIPHER *E, const unsigned char *S, int L, pem_password_cb *Cb,
                  void *U),
                 (B, K, E, S, L, Cb, U))
CRYPTO_GECIKMELI(int, PEM_write_bio_X509, (BIO * B, const X509 *X), (B, X))
