#!/usr/bin/env bash
# Sets Misafira up on the embedded database.
#
# The program shell is not built yet: this script installs the packages (root or sudo
# when some are missing), builds the database set-up program only, and runs it on the
# data folder every time: it creates the hotel and file databases that are missing and
# checks the ones that exist (a broken file is reported, never changed).
set -euo pipefail
cd "$(dirname "$0")"

fail() {
  echo "Kurulum tamamlanamadı: $*" >&2
  exit 1
}

scripts/install-deps.sh || fail "paketler kurulamadı (root ya da sudo gerekir)."

BUILD_DIR=${BUILD_DIR:-build}
BUILD_LOG="$BUILD_DIR/run-build.log"
mkdir -p "$BUILD_DIR"
echo "Veritabanı kurulum programı derleniyor..."
if ! { cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" &&
       cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target misafira_dbsetup; } >"$BUILD_LOG" 2>&1; then
  tail -n 40 "$BUILD_LOG" >&2
  fail "derleme hata verdi (ayrıntılar: $BUILD_LOG)."
fi

HOME_DIR=${MISAFIRA_HOME:-$HOME/.local/share/Misafira}
DATA_DIR="$HOME_DIR/Database_FB"
"$BUILD_DIR/tools/misafira-dbsetup/misafira_dbsetup" "$DATA_DIR" ||
  fail "veritabanları hazır değil (yukarıdaki iletiye bakın)."
echo "Veri klasörü: $DATA_DIR"
echo "Misafira programı henüz yok: şimdilik yalnızca veritabanları kuruluyor."
exit 0
