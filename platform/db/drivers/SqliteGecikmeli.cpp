// SQLite's functions that the programs call, each a call of the library's own, which is
// loaded at the first of them (see platform/rtl/GecikmeliKutuphane.h): only a program that
// opens an SQLite database loads the library.
#include "platform/rtl/GecikmeliKutuphane.h"

#include <sqlite3.h>

namespace {
// Routes SQLite's C interface to a library loaded on demand: each function below has the name and
// signature declared in sqlite3.h, asks Sqlite() for the one shared loader and passes its
// arguments and result through unchanged. The loader is a function-local static, so it is built at
// the first call, and C++ guarantees a single construction even when threads race for it. Handles,
// return codes and pointer lifetimes therefore stay SQLite's own.
TGecikmeliKutuphane &Sqlite() {
  static TGecikmeliKutuphane K(MISAFIRA_SQLITE_KUTUPHANESI);
  return K;
}
} // namespace

// C linkage and the exact prototype let callers compiled against sqlite3.h bind to this
// definition; a parameter list that differs from the header's does not compile.
extern "C" int sqlite3_open_v2(const char *F, sqlite3 **D, int Fl, const char *V) {
  return DK_GECIKMELI(Sqlite(), sqlite3_open_v2)(F, D, Fl, V);
}

extern "C" int sqlite3_close_v2(sqlite3 *D) { return DK_GECIKMELI(Sqlite(), sqlite3_close_v2)(D); }
extern "C" int sqlite3_busy_timeout(sqlite3 *D, int Ms) { return DK_GECIKMELI(Sqlite(), sqlite3_busy_timeout)(D, Ms); }
extern "C" int sqlite3_extended_result_codes(sqlite3 *D, int On) {
  return DK_GECIKMELI(Sqlite(), sqlite3_extended_result_codes)(D, On);
}

extern "C" int sqlite3_extended_errcode(sqlite3 *D) { return DK_GECIKMELI(Sqlite(), sqlite3_extended_errcode)(D); }
// The text belongs to SQLite and is not copied here; a later call on the same connection may
// replace it, so callers copy it first.
extern "C" const char *sqlite3_errmsg(sqlite3 *D) { return DK_GECIKMELI(Sqlite(), sqlite3_errmsg)(D); }
extern "C" const char *sqlite3_errstr(int C) { return DK_GECIKMELI(Sqlite(), sqlite3_errstr)(C); }
// Needs no connection, yet asking for the version goes through the loader like any other call.
extern "C" const char *sqlite3_libversion(void) { return DK_GECIKMELI(Sqlite(), sqlite3_libversion)(); }
// Counts from the opening of the connection, so one statement's changes are a difference: 10
// before and 13 after means 3 rows.
extern "C" sqlite3_int64 sqlite3_total_changes64(sqlite3 *D) {
  return DK_GECIKMELI(Sqlite(), sqlite3_total_changes64)(D);
}

// A nonzero result from Geri stops the run; text returned through Hata comes from SQLite's
// allocator and is released with sqlite3_free.
extern "C" int sqlite3_exec(sqlite3 *D, const char *Sql, int (*Geri)(void *, int, char **, char **), void *Arg,
                            char **Hata) {
  return DK_GECIKMELI(Sqlite(), sqlite3_exec)(D, Sql, Geri, Arg, Hata);
}

extern "C" int sqlite3_table_column_metadata(sqlite3 *D, const char *Db, const char *Tablo, const char *Kolon,
                                             char const **Tur, char const **Harman, int *BosDegil, int *Birincil,
                                             int *Artan) {
  return DK_GECIKMELI(Sqlite(), sqlite3_table_column_metadata)(D, Db, Tablo, Kolon, Tur, Harman, BosDegil, Birincil,
                                                               Artan);
}

// Compiles only the first statement: for "SELECT 1; SELECT 2", Kalan points just after the first
// semicolon. A negative N reads up to the terminating zero.
extern "C" int sqlite3_prepare_v2(sqlite3 *D, const char *Sql, int N, sqlite3_stmt **S, const char **Kalan) {
  return DK_GECIKMELI(Sqlite(), sqlite3_prepare_v2)(D, Sql, N, S, Kalan);
}

extern "C" int sqlite3_step(sqlite3_stmt *S) { return DK_GECIKMELI(Sqlite(), sqlite3_step)(S); }
// Leaves the bound values in place; sqlite3_clear_bindings is what sets them to NULL.
extern "C" int sqlite3_reset(sqlite3_stmt *S) { return DK_GECIKMELI(Sqlite(), sqlite3_reset)(S); }
extern "C" int sqlite3_finalize(sqlite3_stmt *S) { return DK_GECIKMELI(Sqlite(), sqlite3_finalize)(S); }
extern "C" int sqlite3_stmt_readonly(sqlite3_stmt *S) { return DK_GECIKMELI(Sqlite(), sqlite3_stmt_readonly)(S); }
extern "C" int sqlite3_clear_bindings(sqlite3_stmt *S) { return DK_GECIKMELI(Sqlite(), sqlite3_clear_bindings)(S); }
extern "C" int sqlite3_bind_parameter_count(sqlite3_stmt *S) {
  return DK_GECIKMELI(Sqlite(), sqlite3_bind_parameter_count)(S);
}

// Parameters count from 1, whereas the result columns below count from 0.
extern "C" int sqlite3_bind_null(sqlite3_stmt *S, int I) { return DK_GECIKMELI(Sqlite(), sqlite3_bind_null)(S, I); }
extern "C" int sqlite3_bind_int(sqlite3_stmt *S, int I, int V) {
  return DK_GECIKMELI(Sqlite(), sqlite3_bind_int)(S, I, V);
}

extern "C" int sqlite3_bind_int64(sqlite3_stmt *S, int I, sqlite3_int64 V) {
  return DK_GECIKMELI(Sqlite(), sqlite3_bind_int64)(S, I, V);
}

extern "C" int sqlite3_bind_double(sqlite3_stmt *S, int I, double V) {
  return DK_GECIKMELI(Sqlite(), sqlite3_bind_double)(S, I, V);
}

// Sil may be a marker (SQLITE_STATIC or SQLITE_TRANSIENT) instead of a real function, so it must
// reach SQLite unaltered.
extern "C" int sqlite3_bind_blob64(sqlite3_stmt *S, int I, const void *V, sqlite3_uint64 N, void (*Sil)(void *)) {
  return DK_GECIKMELI(Sqlite(), sqlite3_bind_blob64)(S, I, V, N, Sil);
}

// N counts bytes, not characters: "Şişli" in UTF-8 has 5 letters but N is 7.
extern "C" int sqlite3_bind_text64(sqlite3_stmt *S, int I, const char *V, sqlite3_uint64 N, void (*Sil)(void *),
                                   unsigned char K) {
  return DK_GECIKMELI(Sqlite(), sqlite3_bind_text64)(S, I, V, N, Sil, K);
}

extern "C" int sqlite3_column_count(sqlite3_stmt *S) { return DK_GECIKMELI(Sqlite(), sqlite3_column_count)(S); }
// Read the type before fetching the value, as a converting read leaves it undefined.
extern "C" int sqlite3_column_type(sqlite3_stmt *S, int I) { return DK_GECIKMELI(Sqlite(), sqlite3_column_type)(S, I); }
extern "C" int sqlite3_column_bytes(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_bytes)(S, I);
}

// The pointer lasts only until the next step, reset, finalize or type conversion; an empty blob
// gives null.
extern "C" const void *sqlite3_column_blob(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_blob)(S, I);
}

extern "C" const unsigned char *sqlite3_column_text(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_text)(S, I);
}

extern "C" double sqlite3_column_double(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_double)(S, I);
}

extern "C" sqlite3_int64 sqlite3_column_int64(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_int64)(S, I);
}

extern "C" const char *sqlite3_column_name(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_name)(S, I);
}

// Null for an expression: in "SELECT N, N + 1" only column 0 can have a declared type.
extern "C" const char *sqlite3_column_decltype(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_decltype)(S, I);
}

extern "C" const char *sqlite3_column_database_name(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_database_name)(S, I);
}

extern "C" const char *sqlite3_column_table_name(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_table_name)(S, I);
}

// Gives the column's name in its table even behind an alias, and null for an expression.
extern "C" const char *sqlite3_column_origin_name(sqlite3_stmt *S, int I) {
  return DK_GECIKMELI(Sqlite(), sqlite3_column_origin_name)(S, I);
}
