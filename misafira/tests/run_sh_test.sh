#!/usr/bin/env bash
# ./run.sh as a hotel runs it, on the offscreen platform in a fresh program folder:
#  - the first run, from a shell that exported FIREBIRD and FIREBIRD_LOCK as the README's
#    recipe for isql-fb gives them (folders not made yet), creates both databases, places
#    the procedure pack, writes the workstation settings with the classic menu bar, names
#    the data folder and starts Misafira, which saves a picture of its main window and
#    closes on SIGTERM with 0;
#    the default designs (the workbook template and the 30 report designs) are placed in the
#    program folder, and so are the help pages of the help menu;
#  - the second run keeps the databases, the settings and the designs of the hotel's as they
#    are, and places a report design that is gone again;
#  - without a screen it names the two ways to start and ends with 1.
#
#   run_sh_test.sh <source folder> <build folder> <build type> <picture>
set -uo pipefail
SRC=$1
BUILD=$2
TYPE=$3
PICTURE=$4

WORK=$(mktemp -d /tmp/misafira-runsh.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export MISAFIRA_HOME="$WORK/Misafira"
export BUILD_DIR="$BUILD" BUILD_TYPE="$TYPE"
# The program's own configuration and caches stay in the test's folder too.
export XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

failures=0
check() { # check <description> <command...>
  local what=$1
  shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}

# Starts ./run.sh, waits for the main window's picture, then ends the program.
run_once() { # run_once <output file> <picture>
  local out=$1 pic=$2 pid child code i
  rm -f "$pic"
  QT_QPA_PLATFORM=offscreen MISAFIRA_EKRAN_GORUNTUSU="$pic" "$SRC/run.sh" >"$out" 2>&1 &
  pid=$!
  for ((i = 0; i < 1200; i++)); do
    [[ -s "$pic" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  sleep 0.5
  child=$(pgrep -P "$pid" -x Misafira || true)
  [[ -n "$child" ]] && kill -TERM "$child"
  # A program that does not close within a minute is a failure.
  for ((i = 0; i < 120; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  if kill -0 "$pid" 2>/dev/null; then
    pkill -KILL -P "$pid"
    kill -KILL "$pid"
  fi
  wait "$pid"
  code=$?
  echo "--- run.sh output ($out), exit code $code"
  cat "$out"
  return $code
}

DATA="$MISAFIRA_HOME/Database_FB"
# <program folder>Tanitor is a link to the Tanitor just built.
tanitor_linked() {
  [[ -L "$MISAFIRA_HOME/Tanitor" && "$(readlink -f "$MISAFIRA_HOME/Tanitor")" = "$(readlink -f "$BUILD/tanitor/Tanitor")" ]]
}

# 1. The first run on a fresh workstation, with the engine's two folders named as the
# README's recipe for isql-fb names them.
export FIREBIRD="$XDG_CACHE_HOME/misafira/firebird-3.0" FIREBIRD_LOCK="$XDG_CACHE_HOME/misafira/firebird-lock"
run_once "$WORK/run1.txt" "$PICTURE"
code=$?
unset FIREBIRD FIREBIRD_LOCK
check "first run exits with 0" test "$code" -eq 0
check "the main window's picture is saved" test -s "$PICTURE"
check "the data folder is named" grep -qxF "Veri klasörü: $DATA" "$WORK/run1.txt"
check "says that a first build takes minutes" grep -qF "ilk derleme birkaç dakika sürer" "$WORK/run1.txt"
check "the build's progress on one line" grep -qE $'\rDerleniyor: [0-9]+ / [0-9]+ adım' "$WORK/run1.txt"
check "hotel database created" test -s "$DATA/MISAFIRA.FDB"
check "the engine's own configuration with its character sets" test -f "$XDG_CACHE_HOME/misafira/firebird-3.0/intl/libfbintl.so"
check "file database created" test -s "$DATA/DOSYA.FDB"
check "procedure pack in the program folder" cmp -s "$BUILD/mtsFBPRC.azt" "$MISAFIRA_HOME/mtsFBPRC.azt"
check "classic menu bar on a fresh workstation" grep -qx "USTMENU=True" "$MISAFIRA_HOME/Settings/Ini/ayar.ini"
check "Tanitor linked into the program folder" tanitor_linked
check "workbook template in the default designs folder" \
  cmp -s "$SRC/misafira/frontoffice/DefDesign/TesisGirisGeceleme.xlsx" "$MISAFIRA_HOME/DefDesign/TesisGirisGeceleme.xlsx"
# Every print button's default report design the build wrote, placed as it is.
designs_placed() {
  local n=0 d
  for d in "$BUILD/misafira/DefDesign/"*.dkrp; do
    [[ -f "$d" ]] || return 1
    cmp -s "$d" "$MISAFIRA_HOME/DefDesign/$(basename "$d")" || return 1
    n=$((n + 1))
  done
  [[ $n -eq 30 ]]
}
check "the 30 report designs in the default designs folder" designs_placed
check "the help pages in the program folder" \
  cmp -s "$BUILD/misafira/Yardim/Misafira.html" "$MISAFIRA_HOME/Yardim/Misafira.html"
check "the first week's help page in the program folder" \
  grep -qF "A new hotel's first week" "$MISAFIRA_HOME/Yardim/IlkHafta.html"

# 2. The second run keeps what is there.
inode_before=$(stat -c %i "$DATA/MISAFIRA.FDB")
dosya_before=$(stat -c %i "$DATA/DOSYA.FDB")
printf '[DkStored]\nUSTMENU=False\n' >"$MISAFIRA_HOME/Settings/Ini/ayar.ini"
ln -sfn "$WORK/no-such-program" "$MISAFIRA_HOME/Tanitor"
printf 'the hotel'"'"'s own' >"$MISAFIRA_HOME/DefDesign/TesisGirisGeceleme.xlsx"
printf 'the hotel'"'"'s invoice' >"$MISAFIRA_HOME/DefDesign/Fatura.dkrp"
rm -f "$MISAFIRA_HOME/DefDesign/CariListe.dkrp"
# A receipt an earlier build placed and nobody changed: its fingerprint is the one kept.
printf 'an earlier build'"'"'s receipt' >"$MISAFIRA_HOME/DefDesign/CariHr.dkrp"
earlier=$(sha256sum "$MISAFIRA_HOME/DefDesign/CariHr.dkrp" | cut -d' ' -f1)
sed -i "s/^CariHr\.dkrp=.*/CariHr.dkrp=$earlier/" "$MISAFIRA_HOME/DefDesign/Tasarimlar.ini"
run_once "$WORK/run2.txt" "$WORK/second.png"
code=$?
check "second run exits with 0" test "$code" -eq 0
check "second run starts the program" test -s "$WORK/second.png"
check "hotel database kept" test "$(stat -c %i "$DATA/MISAFIRA.FDB")" = "$inode_before"
check "file database kept" test "$(stat -c %i "$DATA/DOSYA.FDB")" = "$dosya_before"
check "workstation settings kept" grep -qx "USTMENU=False" "$MISAFIRA_HOME/Settings/Ini/ayar.ini"
check "a stale Tanitor link is replaced" tanitor_linked
check "a design the hotel put in place is kept" grep -qx "the hotel's own" "$MISAFIRA_HOME/DefDesign/TesisGirisGeceleme.xlsx"
check "a report design the hotel edited is kept" grep -qx "the hotel's invoice" "$MISAFIRA_HOME/DefDesign/Fatura.dkrp"
check "the build's design beside the edited one" \
  cmp -s "$BUILD/misafira/DefDesign/Fatura.dkrp" "$MISAFIRA_HOME/DefDesign/Yeni/Fatura.dkrp"
check "the set-up names the edited design it kept" grep -qF "Değiştirilmiş tasarım korundu: DefDesign/Fatura.dkrp" "$WORK/run2.txt"
check "an earlier build's design nobody changed is replaced" \
  cmp -s "$BUILD/misafira/DefDesign/CariHr.dkrp" "$MISAFIRA_HOME/DefDesign/CariHr.dkrp"
check "a report design gone from the folder is placed again" \
  cmp -s "$BUILD/misafira/DefDesign/CariListe.dkrp" "$MISAFIRA_HOME/DefDesign/CariListe.dkrp"

# 3. No screen at all.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$SRC/run.sh" >"$WORK/run3.txt" 2>&1
code=$?
check "without a screen exits with 1" test "$code" -eq 1
check "names xvfb-run" grep -qF "xvfb-run ./run.sh" "$WORK/run3.txt"
check "names the offscreen platform" grep -qF "QT_QPA_PLATFORM=offscreen ./run.sh" "$WORK/run3.txt"

[[ $failures -eq 0 ]]
