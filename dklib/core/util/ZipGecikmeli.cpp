/*
 * Defines libzip's functions under their own C names, so that code including zip.h binds to these
 * definitions and the library is loaded only when one is called. Control takes the same path in
 * each one: ZipKutuphanesi() supplies the single shared loader, DK_GECIKMELI looks the function up
 * in it by name, and the arguments and result pass through unchanged. No function keeps state of
 * its own, so handles, error objects and returned texts stay under libzip's ownership rules.
 */
#include "dklib/core/util/ZipGecikmeli.h"

#include "platform/rtl/GecikmeliKutuphane.h"

#include <zip.h>

TGecikmeliKutuphane &ZipKutuphanesi() {
  // A function-local static is built once, on the first call, and the language makes that
  // construction thread-safe. It also works when the first zip call comes from another file's
  // static initializer, where a global object might not be constructed yet.
  static TGecikmeliKutuphane K(MISAFIRA_ZIP_KUTUPHANESI);
  return K;
}

// The C linkage keeps the symbol unmangled, and the signature must stay identical to the one in
// zip.h, or the compiler rejects the definition as conflicting.
extern "C" int zip_close(zip_t *A) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_close)(A);
}

extern "C" zip_int64_t zip_dir_add(zip_t *A1, const char *A2, zip_flags_t A3) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_dir_add)(A1, A2, A3);
}

extern "C" void zip_discard(zip_t *A) {
  DK_GECIKMELI(ZipKutuphanesi(), zip_discard)(A);
}

// The name given to the macro must be the name being defined. A sibling with the same signature,
// such as zip_error_code_system, would compile here and answer with the wrong number.
extern "C" int zip_error_code_zip(const zip_error_t *A) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_error_code_zip)(A);
}

extern "C" void zip_error_fini(zip_error_t *A) {
  DK_GECIKMELI(ZipKutuphanesi(), zip_error_fini)(A);
}

extern "C" void zip_error_init_with_code(zip_error_t *A1, int A2) {
  DK_GECIKMELI(ZipKutuphanesi(), zip_error_init_with_code)(A1, A2);
}

extern "C" const char *zip_error_strerror(zip_error_t *A) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_error_strerror)(A);
}

extern "C" int zip_fclose(zip_file_t *A) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_fclose)(A);
}

extern "C" zip_int64_t zip_file_add(zip_t *A1, const char *A2, zip_source_t *A3, zip_flags_t A4) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_file_add)(A1, A2, A3, A4);
}

extern "C" zip_error_t *zip_file_get_error(zip_file_t *A) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_file_get_error)(A);
}

extern "C" int zip_file_get_external_attributes(zip_t *A1, zip_uint64_t A2, zip_flags_t A3, zip_uint8_t *A4,
                                                zip_uint32_t *A5) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_file_get_external_attributes)(A1, A2, A3, A4, A5);
}

extern "C" int zip_file_set_encryption(zip_t *A1, zip_uint64_t A2, zip_uint16_t A3, const char *A4) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_file_set_encryption)(A1, A2, A3, A4);
}

extern "C" const char *zip_file_strerror(zip_file_t *A) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_file_strerror)(A);
}

extern "C" zip_file_t *zip_fopen_index(zip_t *A1, zip_uint64_t A2, zip_flags_t A3) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_fopen_index)(A1, A2, A3);
}

extern "C" zip_int64_t zip_fread(zip_file_t *A1, void *A2, zip_uint64_t A3) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_fread)(A1, A2, A3);
}

extern "C" zip_error_t *zip_get_error(zip_t *A) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_get_error)(A);
}

// The returned text is the library's own pointer, neither copied nor to be freed by the caller.
extern "C" const char *zip_get_name(zip_t *A1, zip_uint64_t A2, zip_flags_t A3) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_get_name)(A1, A2, A3);
}

extern "C" zip_int64_t zip_get_num_entries(zip_t *A1, zip_flags_t A2) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_get_num_entries)(A1, A2);
}

extern "C" zip_int64_t zip_name_locate(zip_t *A1, const char *A2, zip_flags_t A3) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_name_locate)(A1, A2, A3);
}

// A3 goes straight to the library, so an open error is written into the caller's own variable.
extern "C" zip_t *zip_open(const char *A1, int A2, int *A3) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_open)(A1, A2, A3);
}

extern "C" int zip_set_default_password(zip_t *A1, const char *A2) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_set_default_password)(A1, A2);
}

extern "C" zip_source_t *zip_source_buffer(zip_t *A1, const void *A2, zip_uint64_t A3, int A4) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_source_buffer)(A1, A2, A3, A4);
}

extern "C" zip_source_t *zip_source_file(zip_t *A1, const char *A2, zip_uint64_t A3, zip_int64_t A4) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_source_file)(A1, A2, A3, A4);
}

extern "C" void zip_source_free(zip_source_t *A) {
  DK_GECIKMELI(ZipKutuphanesi(), zip_source_free)(A);
}

extern "C" int zip_stat_index(zip_t *A1, zip_uint64_t A2, zip_flags_t A3, zip_stat_t *A4) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_stat_index)(A1, A2, A3, A4);
}

extern "C" const char *zip_strerror(zip_t *A) {
  return DK_GECIKMELI(ZipKutuphanesi(), zip_strerror)(A);
}
