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
// Hands out the one loader object that all the functions below share. As a static inside a
// function it is constructed at the first call, once even when several threads arrive together, so
// a call made during another file's static initialisation does not find it unconstructed.
TGecikmeliKutuphane &Crypto() {
  static TGecikmeliKutuphane K(MISAFIRA_CRYPTO_KUTUPHANESI);
  return K;
}
} // namespace

// Random bytes and wiping.
extern "C" int RAND_bytes(unsigned char *B, int N) { return DK_GECIKMELI(Crypto(), RAND_bytes)(B, N); }
// Returning the result of a void call is valid C++, which lets the void functions keep the same
// one-line shape as the others.
extern "C" void OPENSSL_cleanse(void *P, size_t N) { return DK_GECIKMELI(Crypto(), OPENSSL_cleanse)(P, N); }

// AES-256-GCM.
extern "C" const EVP_CIPHER *EVP_aes_256_gcm(void) { return DK_GECIKMELI(Crypto(), EVP_aes_256_gcm)(); }
// The caller owns the context and must give it back through EVP_CIPHER_CTX_free, so that the same
// library allocates and releases it.
extern "C" EVP_CIPHER_CTX *EVP_CIPHER_CTX_new(void) { return DK_GECIKMELI(Crypto(), EVP_CIPHER_CTX_new)(); }
extern "C" void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX *C) { return DK_GECIKMELI(Crypto(), EVP_CIPHER_CTX_free)(C); }
// The meaning of A and P depends on the command T: CryptProtectData uses it to set the IV length
// and to fetch the tag, CryptUnprotectData to hand the tag in.
extern "C" int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX *C, int T, int A, void *P) {
  return DK_GECIKMELI(Crypto(), EVP_CIPHER_CTX_ctrl)(C, T, A, P);
}

// Null arguments must reach the library unchanged, because null means "keep what is already set".
// The data protection relies on this by calling it twice: first with the cipher alone, then with
// only the key and the IV.
extern "C" int EVP_EncryptInit_ex(EVP_CIPHER_CTX *C, const EVP_CIPHER *Y, ENGINE *E, const unsigned char *K,
                                  const unsigned char *Iv) {
  return DK_GECIKMELI(Crypto(), EVP_EncryptInit_ex)(C, Y, E, K, Iv);
}

// With a null O the input is taken as additional authenticated data and no cipher text is written.
extern "C" int EVP_EncryptUpdate(EVP_CIPHER_CTX *C, unsigned char *O, int *OL, const unsigned char *I, int IL) {
  return DK_GECIKMELI(Crypto(), EVP_EncryptUpdate)(C, O, OL, I, IL);
}

extern "C" int EVP_EncryptFinal_ex(EVP_CIPHER_CTX *C, unsigned char *O, int *OL) {
  return DK_GECIKMELI(Crypto(), EVP_EncryptFinal_ex)(C, O, OL);
}

extern "C" int EVP_DecryptInit_ex(EVP_CIPHER_CTX *C, const EVP_CIPHER *Y, ENGINE *E, const unsigned char *K,
                                  const unsigned char *Iv) {
  return DK_GECIKMELI(Crypto(), EVP_DecryptInit_ex)(C, Y, E, K, Iv);
}

extern "C" int EVP_DecryptUpdate(EVP_CIPHER_CTX *C, unsigned char *O, int *OL, const unsigned char *I, int IL) {
  return DK_GECIKMELI(Crypto(), EVP_DecryptUpdate)(C, O, OL, I, IL);
}

// For GCM this is where the tag is compared. Bytes that EVP_DecryptUpdate has already delivered
// are unauthenticated until this returns 1.
extern "C" int EVP_DecryptFinal_ex(EVP_CIPHER_CTX *C, unsigned char *O, int *OL) {
  return DK_GECIKMELI(Crypto(), EVP_DecryptFinal_ex)(C, O, OL);
}

// Keys, digests and signature checks.
extern "C" const EVP_MD *EVP_sha256(void) { return DK_GECIKMELI(Crypto(), EVP_sha256)(); }
extern "C" EVP_MD_CTX *EVP_MD_CTX_new(void) { return DK_GECIKMELI(Crypto(), EVP_MD_CTX_new)(); }
extern "C" void EVP_MD_CTX_free(EVP_MD_CTX *C) { return DK_GECIKMELI(Crypto(), EVP_MD_CTX_free)(C); }
extern "C" int EVP_DigestVerifyInit(EVP_MD_CTX *C, EVP_PKEY_CTX **PC, const EVP_MD *T, ENGINE *E, EVP_PKEY *K) {
  return DK_GECIKMELI(Crypto(), EVP_DigestVerifyInit)(C, PC, T, E, K);
}

// The signature (S, SL) comes before the signed data (V, VL). Only 1 means that the signature
// matches; failure may be 0 or negative, so a plain truth test would accept an error.
extern "C" int EVP_DigestVerify(EVP_MD_CTX *C, const unsigned char *S, size_t SL, const unsigned char *V, size_t VL) {
  return DK_GECIKMELI(Crypto(), EVP_DigestVerify)(C, S, SL, V, VL);
}

// Null on failure; otherwise the caller owns the key and releases it with EVP_PKEY_free.
extern "C" EVP_PKEY *EVP_PKEY_new_raw_public_key(int T, ENGINE *E, const unsigned char *P, size_t N) {
  return DK_GECIKMELI(Crypto(), EVP_PKEY_new_raw_public_key)(T, E, P, N);
}

extern "C" void EVP_PKEY_free(EVP_PKEY *K) { return DK_GECIKMELI(Crypto(), EVP_PKEY_free)(K); }

// A key of the kind ATur. The library's function takes the kind's own argument after it:
// the curve's name for "EC", the number of bits for "RSA", none for the others (X25519,
// X448, ED25519, ED448), as its manual gives them.
extern "C" EVP_PKEY *EVP_PKEY_Q_keygen(OSSL_LIB_CTX *ABaglam, const char *AOzellik, const char *ATur, ...) {
  // C++ cannot pass a "..." list on to another variadic function, so the one possible extra
  // argument is taken out by its type and passed explicitly.
  const auto F = DK_GECIKMELI(Crypto(), EVP_PKEY_Q_keygen);
  std::va_list A;
  va_start(A, ATur);
  EVP_PKEY *R;
  // The type given to va_arg must be exactly what the caller passed: for "RSA" a size_t such as
  // size_t(2048), as a plain int 2048 would be undefined behaviour. The kind is compared without
  // regard to case, so "ec" also takes the curve's name.
  if (::strcasecmp(ATur, "EC") == 0)
    R = F(ABaglam, AOzellik, ATur, va_arg(A, char *));
  else if (::strcasecmp(ATur, "RSA") == 0)
    R = F(ABaglam, AOzellik, ATur, va_arg(A, size_t));
  else
    R = F(ABaglam, AOzellik, ATur);
  // Must run in the function that called va_start, after the last va_arg, which is why the
  // branches store R instead of returning.
  va_end(A);
  return R;
}

// Certificates and their PEM texts.
extern "C" X509 *X509_new(void) { return DK_GECIKMELI(Crypto(), X509_new)(); }
extern "C" void X509_free(X509 *X) { return DK_GECIKMELI(Crypto(), X509_free)(X); }
// The number is zero-based: 2 stands for an X.509 version 3 certificate.
extern "C" int X509_set_version(X509 *X, long V) { return DK_GECIKMELI(Crypto(), X509_set_version)(X, V); }
// The result points into the certificate, as do the two times and the subject name below, so it
// must not be freed and dies with X.
extern "C" ASN1_INTEGER *X509_get_serialNumber(X509 *X) { return DK_GECIKMELI(Crypto(), X509_get_serialNumber)(X); }
extern "C" ASN1_TIME *X509_getm_notBefore(const X509 *X) { return DK_GECIKMELI(Crypto(), X509_getm_notBefore)(X); }
extern "C" ASN1_TIME *X509_getm_notAfter(const X509 *X) { return DK_GECIKMELI(Crypto(), X509_getm_notAfter)(X); }
// Sets S to the present time plus A seconds; 86400 gives this time tomorrow.
extern "C" ASN1_TIME *X509_gmtime_adj(ASN1_TIME *S, long A) { return DK_GECIKMELI(Crypto(), X509_gmtime_adj)(S, A); }
extern "C" int X509_set_pubkey(X509 *X, EVP_PKEY *K) { return DK_GECIKMELI(Crypto(), X509_set_pubkey)(X, K); }
extern "C" X509_NAME *X509_get_subject_name(const X509 *X) { return DK_GECIKMELI(Crypto(), X509_get_subject_name)(X); }
// L of -1 makes the library measure B as a zero-terminated string, and Loc of -1 appends the entry
// at the end.
extern "C" int X509_NAME_add_entry_by_txt(X509_NAME *N, const char *F, int T, const unsigned char *B, int L, int Loc,
                                          int Set) {
  return DK_GECIKMELI(Crypto(), X509_NAME_add_entry_by_txt)(N, F, T, B, L, Loc, Set);
}

extern "C" int X509_set_issuer_name(X509 *X, const X509_NAME *N) {
  return DK_GECIKMELI(Crypto(), X509_set_issuer_name)(X, N);
}

// Returns the signature's length, 0 on failure, so success is not 1 here. Signing comes last,
// since a later change to the certificate's contents would not be covered.
extern "C" int X509_sign(X509 *X, EVP_PKEY *K, const EVP_MD *M) { return DK_GECIKMELI(Crypto(), X509_sign)(X, K, M); }
// Reads the bytes most significant first: 01 00 becomes 256. With a null R a new number is made,
// which the caller releases with BN_free.
extern "C" BIGNUM *BN_bin2bn(const unsigned char *S, int L, BIGNUM *R) {
  return DK_GECIKMELI(Crypto(), BN_bin2bn)(S, L, R);
}

extern "C" void BN_free(BIGNUM *B) { return DK_GECIKMELI(Crypto(), BN_free)(B); }
extern "C" ASN1_INTEGER *BN_to_ASN1_INTEGER(const BIGNUM *B, ASN1_INTEGER *A) {
  return DK_GECIKMELI(Crypto(), BN_to_ASN1_INTEGER)(B, A);
}

extern "C" const BIO_METHOD *BIO_s_mem(void) { return DK_GECIKMELI(Crypto(), BIO_s_mem)(); }
extern "C" BIO *BIO_new(const BIO_METHOD *T) { return DK_GECIKMELI(Crypto(), BIO_new)(T); }
// Freeing a memory BIO normally frees its text too, so what BIO_get_mem_data pointed to has to be
// copied before.
extern "C" int BIO_free(BIO *B) { return DK_GECIKMELI(Crypto(), BIO_free)(B); }
extern "C" long BIO_ctrl(BIO *B, int C, long L, void *P) { return DK_GECIKMELI(Crypto(), BIO_ctrl)(B, C, L, P); }
// With a null E the key is written unencrypted.
extern "C" int PEM_write_bio_PrivateKey(BIO *B, const EVP_PKEY *K, const EVP_CIPHER *E, const unsigned char *S, int L,
                                        pem_password_cb *Cb, void *U) {
  return DK_GECIKMELI(Crypto(), PEM_write_bio_PrivateKey)(B, K, E, S, L, Cb, U);
}

extern "C" int PEM_write_bio_X509(BIO *B, const X509 *X) { return DK_GECIKMELI(Crypto(), PEM_write_bio_X509)(B, X); }
