#!/usr/bin/env bash
# The design generator: a description becomes a designed report file; one whose controls
# leave their band, cover one another, cannot show their widest value, or whose list is
# wider than its page stops with a message that names the fault, and writes nothing.
#
#   dkrp-gen-test.sh <dkrp-gen>
set -uo pipefail
GEN=$1
WORK=$(mktemp -d /tmp/dkrp-gen-test.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

failures=0
check() { # check <description> <command...>
  local what=$1
  shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}

band() { # band <controls>: a description of one detail band 20 mm high
  printf '{"baslik": "Deneme", "bantlar": [{"ad": "Detay", "tur": "rbDetail", "yukseklik": 20, "kontroller": [%s]}]}' "$1"
}

# A good description: a stream file ("TPF0" first, as the designer writes them).
band '{"metin": "Çalışma", "yer": [0, 0, 50, 5]}, {"alan": "SIRKET.TICARIUNVANI", "yer": [60, 0, 100, 5]}' >"$WORK/iyi.json"
"$GEN" "$WORK/iyi.json" "$WORK/iyi.dkrp" 2>"$WORK/iyi.err"
check "a good description is written" test "$(head -c 4 "$WORK/iyi.dkrp" 2>/dev/null)" = TPF0

# Faults: the generator ends with 1, names the fault and leaves no file.
refused() { # refused <name> <message part> <description text>
  printf '%s' "$3" >"$WORK/$1.json"
  "$GEN" "$WORK/$1.json" "$WORK/$1.dkrp" 2>"$WORK/$1.err"
  [[ $? -eq 1 ]] && grep -qF "$2" "$WORK/$1.err" && [[ ! -e "$WORK/$1.dkrp" ]]
}
check "two labels that cover one another are refused" \
  refused ust "Detay.Bir covers Detay.Iki" \
  "$(band '{"ad": "Iki", "metin": "a", "yer": [0, 0, 50, 5]}, {"ad": "Bir", "metin": "b", "yer": [40, 2, 50, 5]}')"
check "a control below its band is refused" \
  refused disari "Detay.Alt lies outside its band" "$(band '{"ad": "Alt", "metin": "a", "yer": [0, 18, 50, 5]}')"
check "a list wider than its page is refused" \
  refused genis "the columns need" \
  '{"baslik": "Liste", "liste": {"veri": "X", "sutunlar": [{"baslik": "A", "alan": "A", "genislik": 120}, {"baslik": "B", "alan": "B", "genislik": 80}]}}'
check "a description that is no JSON is refused" refused bozuk "offset" '{"baslik": '
check "an unknown control is refused" refused bilinmeyen "unknown control" "$(band '{"yer": [0, 0, 5, 5]}')"
# The widest values: a company title of 60 letters, a 12-digit amount, a 40-letter
# description, a caption; a wrapped box must hold their lines, a stretching one grows.
check "a company title in a box too narrow for 60 letters is refused" \
  refused unvan "needs" "$(band '{"alan": "CARI.UNVANI", "yer": [0, 0, 50, 5]}')"
check "a 12-digit amount in a box too narrow is refused" \
  refused tutar "\"9.999.999.999,99\" needs" "$(band '{"alan": "CARIHR.BORC", "bicim": "tutar", "yer": [0, 0, 20, 5]}')"
check "a 40-letter description in a box too narrow is refused" \
  refused aciklama "needs" "$(band '{"alan": "CARIHR.ACIKLAMA1", "yer": [0, 0, 30, 5]}')"
check "a caption wider than its box is refused" \
  refused baslik "\"Gecelik Ücret\" needs" "$(band '{"metin": "Gecelik Ücret", "yer": [0, 0, 10, 5]}')"
check "a wrapped box too low for the title's lines is refused" \
  refused sar "lines" "$(band '{"alan": "CARI.UNVANI", "sar": true, "yer": [0, 0, 50, 4]}')"
band '{"alan": "CARI.UNVANI", "sar": true, "yer": [0, 0, 50, 9]}, {"alan": "CARIHR.ACIKLAMA1", "uzat": true, "yer": [60, 0, 20, 4]}, {"alan": "CARIHR.BORC", "bicim": "tutar", "yer": [90, 0, 26, 4]}' >"$WORK/genis.json"
check "boxes that hold their widest values are written" "$GEN" "$WORK/genis.json" "$WORK/genis.dkrp"
# Two controls that never print on the same page (the last page's and the others') may
# share their place.
band '{"ad": "Son", "metin": "Toplam", "sayfa": "son", "yer": [0, 0, 30, 5]}, {"ad": "Diger", "metin": "Devir", "sayfa": "sonHaric", "yer": [0, 0, 30, 5]}' >"$WORK/sayfa.json"
check "the last page's and the other pages' controls share a place" "$GEN" "$WORK/sayfa.json" "$WORK/sayfa.dkrp"
check "two controls of every page in one place are refused" \
  refused hersayfa "covers" "$(band '{"ad": "Son", "metin": "Toplam", "sayfa": "son", "yer": [0, 0, 30, 5]}, {"ad": "Diger", "metin": "Devir", "yer": [0, 0, 30, 5]}')"

[[ $failures -eq 0 ]]
