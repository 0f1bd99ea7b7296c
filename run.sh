#!/usr/bin/env bash
# Sets Misafira up on the embedded database and starts it.
#
# Every time: installs the packages (root or sudo when some are missing), builds the
# program and the database set-up program only, creates the hotel and file databases
# that are missing in the data folder and checks the ones that exist (a broken file is
# reported, never changed), links Tanitor into the program folder, then starts Misafira
# and exits with its code.
#
#   MISAFIRA_HOME  the program folder (default ~/.local/share/Misafira)
#   BUILD_DIR      the build folder (default build), BUILD_TYPE (default Debug), JOBS
set -euo pipefail
cd "$(dirname "$0")"

fail() {
  echo "Kurulum tamamlanamadı: $*" >&2
  exit 1
}

# The program needs a screen: a desktop session, or one of the two stand-ins.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<'EOF'
Ekran bulunamadı: Misafira bir masaüstü oturumunda çalışır.
Ekransız bir makinede şu iki yoldan biriyle başlatın:
  xvfb-run ./run.sh                    (sanal bir X ekranında)
  QT_QPA_PLATFORM=offscreen ./run.sh   (pencereler görünmeden)
EOF
  exit 1
fi

scripts/install-deps.sh || fail "paketler kurulamadı (root ya da sudo gerekir)."

BUILD_DIR=${BUILD_DIR:-build}
BUILD_LOG="$BUILD_DIR/run-build.log"
mkdir -p "$BUILD_DIR"
# The build's progress on one line, as the build tool counts its steps; the whole output
# goes to the log.
ilerleme() {
  local satir
  while IFS= read -r satir; do
    printf '%s\n' "$satir" >>"$BUILD_LOG"
    if [[ $satir =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\rDerleniyor: %s / %s adım' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
  done
}
echo "Misafira derleniyor (ilk derleme birkaç dakika sürer, sonrakiler yalnızca değişenleri derler)..."
: >"$BUILD_LOG"
if ! cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" >>"$BUILD_LOG" 2>&1 ||
   ! NINJA_STATUS='[%f/%t] ' cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" \
       --target Misafira Tanitor misafira_dbsetup procedure_packs 2>&1 | ilerleme; then
  echo
  tail -n 40 "$BUILD_LOG" >&2
  fail "derleme hata verdi (ayrıntılar: $BUILD_LOG)."
fi
echo
echo "Derleme tamamlandı."

HOME_DIR=${MISAFIRA_HOME:-$HOME/.local/share/Misafira}
HOME_DIR=${HOME_DIR%/}
export MISAFIRA_HOME="$HOME_DIR"
DATA_DIR="$HOME_DIR/Database_FB"
mkdir -p "$HOME_DIR" || fail "program klasörü oluşturulamadı: $HOME_DIR"

# The stored procedures' pack, where the schema update looks for it.
PACK="$BUILD_DIR/mtsFBPRC.azt"
[[ -f "$PACK" ]] || fail "prosedür paketi bulunamadı: $PACK"
cp -f "$PACK" "$HOME_DIR/mtsFBPRC.azt.tmp" && mv -f "$HOME_DIR/mtsFBPRC.azt.tmp" "$HOME_DIR/mtsFBPRC.azt" ||
  fail "prosedür paketi program klasörüne kopyalanamadı."

# The help pages of the help menu, written by the build from the guide: replaced by the
# pages of this build every time.
mkdir -p "$HOME_DIR/Yardim" || fail "yardım klasörü oluşturulamadı: $HOME_DIR/Yardim"
for SAYFA in "$BUILD_DIR/misafira/Yardim/"*.html; do
  [[ -f "$SAYFA" ]] || continue
  HEDEF="$HOME_DIR/Yardim/$(basename "$SAYFA")"
  cp -f "$SAYFA" "$HEDEF.tmp" && mv -f "$HEDEF.tmp" "$HEDEF" ||
    fail "yardım sayfası program klasörüne kopyalanamadı: $HEDEF"
done

# The set-up also places the default report designs in DefDesign/: a design this script
# placed and nobody changed since gives way to the build's; one the hotel changed stays,
# with the build's beside it in DefDesign/Yeni/ (the fingerprints in DefDesign/Tasarimlar.ini).
"$BUILD_DIR/tools/misafira-dbsetup/misafira_dbsetup" --program-klasoru "$HOME_DIR" \
  --tasarimlar "$BUILD_DIR/misafira/DefDesign" "$DATA_DIR" ||
  fail "veritabanları hazır değil (yukarıdaki iletiye bakın)."

# A fresh workstation starts with the classic menu bar.
INI_DIR="$HOME_DIR/Settings/Ini"
if [[ ! -f "$INI_DIR/ayar.ini" ]]; then
  mkdir -p "$INI_DIR"
  printf '[DkStored]\nUSTMENU=True\n' >"$INI_DIR/ayar.ini.tmp" && mv -f "$INI_DIR/ayar.ini.tmp" "$INI_DIR/ayar.ini" ||
    fail "çalışma ayarları yazılamadı: $INI_DIR/ayar.ini"
fi

# Misafira starts Tanitor as <program folder>Tanitor: a link to the program just built,
# replaced in one step.
TANITOR="$(cd "$BUILD_DIR/tanitor" && pwd)/Tanitor"
[[ -x "$TANITOR" ]] || fail "Tanitor programı bulunamadı: $TANITOR"
ln -sfn "$TANITOR" "$HOME_DIR/Tanitor.tmp" && mv -fT "$HOME_DIR/Tanitor.tmp" "$HOME_DIR/Tanitor" ||
  fail "Tanitor program klasörüne bağlanamadı."

# The browser engine (Tanitor's police road) cannot start its sandbox as root.
if [[ "$(id -u)" = 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

echo "Veri klasörü: $DATA_DIR"
echo "Misafira başlatılıyor..."
set +e
"$BUILD_DIR/misafira/Misafira" "$@"
CODE=$?
set -e
if [[ $CODE -eq 124 ]]; then
  # The program cut its own closing road at its limit (its line above says so).
  echo "Misafira kapanırken süresinde bitmedi ve sonlandırıldı (kod 124); kaydedilenler diskte, sonraki açılış veritabanını her zamanki gibi açar." >&2
elif [[ $CODE -ne 0 ]]; then
  echo "Misafira $CODE koduyla kapandı." >&2
fi
exit $CODE
