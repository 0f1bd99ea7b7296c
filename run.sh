#!/usr/bin/env bash
# Builds and starts Misafira on the embedded database.
#
# The program shell is not built yet: this script installs the packages, builds the
# library and the set-up program, and creates the embedded hotel and file databases
# in the data folder when they are missing.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

HOME_DIR=${MISAFIRA_HOME:-$HOME/.local/share/Misafira}
DATA_DIR="$HOME_DIR/Database_FB"
if [ ! -f "$DATA_DIR/MISAFIRA.FDB" ] || [ ! -f "$DATA_DIR/DOSYA.FDB" ]; then
  mkdir -p "$DATA_DIR"
  "$BUILD_DIR/tools/misafira-dbsetup/misafira_dbsetup" "$DATA_DIR"
fi
echo "Veritabanları: $DATA_DIR"
echo "Misafira cannot start yet: the program shell is not built so far."
exit 1
