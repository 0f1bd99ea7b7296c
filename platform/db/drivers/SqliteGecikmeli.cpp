// SQLite's functions that the programs call, each a call of the library's own, which is
// loaded at the first of them (see platform/rtl/GecikmeliKutuphane.h): only a program that
// opens an SQLite database loads the library.
#include "platform/rtl/GecikmeliKutuphane.h"

#include <sqlite3.h>

namespace {
TGecikmeliKutuphane &Sqlite() {
  static TGecikmeliKutuphane K("libsqlite3.so.0");
  return K;
}
} // namespace

// The function AD with the header's return type, parameters and the call's arguments.
#define SQLITE_GECIKMELI(DONUS, AD, PARAMETRELER, ARGUMANLAR)                                            \
  extern "C" DONUS AD PARAMETRELER { return DK_GECIKMELI(Sqlite(), AD) ARGUMANLAR; }

SQLITE_GECIKMELI(int, sqlite3_open_v2, (const char *F, sqlite3 **D, int Fl, const char *V), (F, D, Fl, V))
SQLITE_GECIKMELI(int, sqlite3_close_v2, (sqlite3 * D), (D))
SQLITE_GECIKMELI(int, sqlite3_busy_timeout, (sqlite3 * D, int Ms), (D, Ms))
SQLITE_GECIKMELI(int, sqlite3_extended_result_codes, (sqlite3 * D, int On), (D, On))
SQLITE_GECIKMELI(int, sqlite3_extended_errcode, (sqlite3 * D), (D))
SQLITE_GECIKMELI(const char *, sqlite3_errmsg, (sqlite3 * D), (D))
SQLITE_GECIKMELI(const char *, sqlite3_errstr, (int C), (C))
SQLITE_GECIKMELI(const char *, sqlite3_libversion, (void), ())
SQLITE_GECIKMELI(sqlite3_int64, sqlite3_total_changes64, (sqlite3 * D), (D))
SQLITE_GECIKMELI(int, sqlite3_exec,
                 (sqlite3 * D, const char *Sql, int (*Geri)(void *, int, char **, char **), void *Arg, char **Hata),
                 (D, Sql, Geri, Arg, Hata))
SQLITE_GECIKMELI(int, sqlite3_table_column_metadata,
                 (sqlite3 * D, const char *Db, const char *Tablo, const char *Kolon, char const **Tur,
                  char const **Harman, int *BosDegil, int *Birincil, int *Artan),
                 (D, Db, Tablo, Kolon, Tur, Harman, BosDegil, Birincil, Artan))
SQLITE_GECIKMELI(int, sqlite3_prepare_v2,
                 (sqlite3 * D, const char *Sql, int N, sqlite3_stmt **S, const char **Kalan), (D, Sql, N, S, Kalan))
SQLITE_GECIKMELI(int, sqlite3_step, (sqlite3_stmt * S), (S))
SQLITE_GECIKMELI(int, sqlite3_reset, (sqlite3_stmt * S), (S))
SQLITE_GECIKMELI(int, sqlite3_finalize, (sqlite3_stmt * S), (S))
SQLITE_GECIKMELI(int, sqlite3_stmt_readonly, (sqlite3_stmt * S), (S))
SQLITE_GECIKMELI(int, sqlite3_clear_bindings, (sqlite3_stmt * S), (S))
SQLITE_GECIKMELI(int, sqlite3_bind_parameter_count, (sqlite3_stmt * S), (S))
SQLITE_GECIKMELI(int, sqlite3_bind_null, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(int, sqlite3_bind_int, (sqlite3_stmt * S, int I, int V), (S, I, V))
SQLITE_GECIKMELI(int, sqlite3_bind_int64, (sqlite3_stmt * S, int I, sqlite3_int64 V), (S, I, V))
SQLITE_GECIKMELI(int, sqlite3_bind_double, (sqlite3_stmt * S, int I, double V), (S, I, V))
SQLITE_GECIKMELI(int, sqlite3_bind_blob64,
                 (sqlite3_stmt * S, int I, const void *V, sqlite3_uint64 N, void (*Sil)(void *)), (S, I, V, N, Sil))
SQLITE_GECIKMELI(int, sqlite3_bind_text64,
                 (sqlite3_stmt * S, int I, const char *V, sqlite3_uint64 N, void (*Sil)(void *), unsigned char K),
                 (S, I, V, N, Sil, K))
SQLITE_GECIKMELI(int, sqlite3_column_count, (sqlite3_stmt * S), (S))
SQLITE_GECIKMELI(int, sqlite3_column_type, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(int, sqlite3_column_bytes, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(const void *, sqlite3_column_blob, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(const unsigned char *, sqlite3_column_text, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(double, sqlite3_column_double, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(const char *, sqlite3_column_name, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(const char *, sqlite3_column_decltype, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(const char *, sqlite3_column_database_name, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(const char *, sqlite3_column_table_name, (sqlite3_stmt * S, int I), (S, I))
SQLITE_GECIKMELI(const char *, sqlite3_column_origin_name, (sqlite3_stmt * S, int I), (S, I))
