#!/usr/bin/env bash
# The dependency guard fails on what only an unlisted package gives (a header, a program)
# and names the package, and passes on the same tree once the package is listed.
set -uo pipefail

GUARD=${1:?usage: $0 path/to/deps-guard.py path/to/install-deps.sh}
INSTALL=${2:?usage: $0 path/to/deps-guard.py path/to/install-deps.sh}
WORK=$(mktemp -d /tmp/misafira-depsguard-test.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0

check() { # check "what" command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

bash "$INSTALL" --list > "$WORK/all.txt"
grep -qx libfontconfig-dev "$WORK/all.txt" || { echo "FAILED: libfontconfig-dev is not listed"; exit 1; }
grep -qx xxd "$WORK/all.txt" || { echo "FAILED: xxd is not listed"; exit 1; }
grep -vx libfontconfig-dev "$WORK/all.txt" > "$WORK/no-fontconfig.txt"
grep -vx xxd "$WORK/all.txt" > "$WORK/no-xxd.txt"

# A tree whose only outside needs are fontconfig's header, a program started by a test and
# one by a script.
mkdir -p "$WORK/tree/lib/tests" "$WORK/tree/scripts"
cat > "$WORK/tree/lib/Fonts.cpp" <<'CPP'
#include "Fonts.h"
#include <vector>
#include <fontconfig/fontconfig.h>
CPP
echo '#pragma once' > "$WORK/tree/lib/Fonts.h"
cat > "$WORK/tree/lib/tests/BytesTest.cpp" <<'CPP'
  Dump.start(QStringLiteral("xxd"), {QStringLiteral("-p"), File});
CPP
printf '#!/usr/bin/env bash\nset -e\nxmllint --noout "$1" && echo ok\n' > "$WORK/tree/scripts/check.sh"

run() { # run <packages file> <tree>: the guard's output in $WORK/out, its code returned
  python3 "$GUARD" --source "$2" --packages "$1" > "$WORK/out" 2>&1
}

run "$WORK/all.txt" "$WORK/tree"
check "the tree passes with the whole list" test $? -eq 0
cat "$WORK/out"

run "$WORK/no-fontconfig.txt" "$WORK/tree"
check "an unlisted header's package fails the guard" test $? -eq 1
check "the failure names the file, the header and the package" \
  grep -q 'lib/Fonts.cpp: #include <fontconfig/fontconfig.h>: package libfontconfig-dev' "$WORK/out"
check "only the header is reported" test "$(grep -c 'deps-guard: [^0-9]' "$WORK/out")" -eq 1
cat "$WORK/out"

run "$WORK/no-xxd.txt" "$WORK/tree"
check "an unlisted program a test starts fails the guard" test $? -eq 1
check "the failure names the test and the package" \
  grep -q 'lib/tests/BytesTest.cpp: program xxd: package xxd' "$WORK/out"

grep -vx libxml2-utils "$WORK/all.txt" > "$WORK/no-xmllint.txt"
run "$WORK/no-xmllint.txt" "$WORK/tree"
check "an unlisted program a script starts fails the guard" \
  grep -q 'scripts/check.sh: program xmllint: package libxml2-utils' "$WORK/out"

echo '#include <misafira_no_such_library/none.h>' >> "$WORK/tree/lib/Fonts.h"
run "$WORK/all.txt" "$WORK/tree"
check "a header no package gives fails the guard" \
  grep -q 'lib/Fonts.h: #include <misafira_no_such_library/none.h>: no installed Debian package provides it' "$WORK/out"

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all checks passed"
