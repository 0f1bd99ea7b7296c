#!/usr/bin/env bash
# Compares two builds of the report engine by the texts of their PDFs: both programs
# (dkrp-pdf of each build) run the same designs over the same made-up data, and the texts
# pdftotext reads from each PDF (in reading order and with -layout, the texts in their
# places) must be the same, page count included. Dates and times of the run (the
# reports' print date and time) are left out of the comparison.
#
#   tools/dkrp-pdf/dkrp-pdf-compare.sh OLD_DKRP_PDF NEW_DKRP_PDF [DESIGN.dkrp ...]
#
# Without designs: the default designs beside the new program's build
# (<build>/misafira/DefDesign/*.dkrp) and the program's sample design. RECORDS=N sets the
# records of each data set (default 60). Exit code 0 when every text is the same, 1 when one
# differs or a run fails. Run by hand; the tests never run it.
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
OLD=$(realpath "$1")
NEW=$(realpath "$2")
shift 2
for T in pdftotext pdfinfo; do
  command -v "$T" >/dev/null || { echo "dkrp-pdf-compare: $T is not installed (poppler-utils)" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DESIGNS=("$@")
if [ ${#DESIGNS[@]} -eq 0 ]; then
  BUILD=$(dirname "$(dirname "$(dirname "$NEW")")")
  shopt -s nullglob
  DESIGNS=("$BUILD"/misafira/DefDesign/*.dkrp)
  shopt -u nullglob
  [ ${#DESIGNS[@]} -gt 0 ] || { echo "dkrp-pdf-compare: no default designs in $BUILD/misafira/DefDesign" >&2; exit 1; }
  "$NEW" --sample "$WORK/Ornek.dkrp"
  DESIGNS+=("$WORK/Ornek.dkrp")
fi
RECORDS=${RECORDS:-60}
export QT_QPA_PLATFORM=offscreen
STATUS=0
"$OLD" "$WORK/old" --records "$RECORDS" "${DESIGNS[@]}" || STATUS=1
"$NEW" "$WORK/new" --records "$RECORDS" "${DESIGNS[@]}" || STATUS=1

# The text of a PDF, with the run's dates and times replaced.
text() {
  pdftotext "$@" - | sed -E 's/[0-9]{2}\.[0-9]{2}\.[0-9]{4}/DD.MM.YYYY/g; s/[0-9]{2}:[0-9]{2}(:[0-9]{2})?/HH:MM/g'
}
SAME=0
for D in "${DESIGNS[@]}"; do
  N=$(basename "${D%.*}")
  A="$WORK/old/$N.pdf" B="$WORK/new/$N.pdf"
  if [ ! -f "$A" ] || [ ! -f "$B" ]; then
    echo "$N: no PDF from $([ -f "$A" ] || echo "the old program ")$([ -f "$B" ] || echo "the new program")"
    STATUS=1
    continue
  fi
  PA=$(pdfinfo "$A" | awk '/^Pages:/ {print $2}') PB=$(pdfinfo "$B" | awk '/^Pages:/ {print $2}')
  if [ "$PA" != "$PB" ]; then
    echo "$N: $PA pages before, $PB after"
    STATUS=1
    continue
  fi
  DIFFERS=0
  for MODE in "" "-layout"; do
    if ! diff -u <(text $MODE "$A") <(text $MODE "$B") >"$WORK/$N$MODE.diff"; then
      echo "$N: the texts ${MODE:+($MODE) }differ:"
      head -n 20 "$WORK/$N$MODE.diff"
      DIFFERS=1
    fi
  done
  if [ $DIFFERS = 1 ]; then
    STATUS=1
  else
    SAME=$((SAME + 1))
    echo "$N: the same text, $PA pages, $(text "$A" | wc -w) words"
  fi
done
echo "$SAME of ${#DESIGNS[@]} designs give the same text"
exit $STATUS
