#!/usr/bin/env bash
# The test server script leaves alone what it did not make: a folder without its mark
# is neither removed by stop nor used by start, and a second start on a running folder
# is refused while the first server keeps serving.
set -uo pipefail

SCRIPT=${1:?usage: $0 path/to/firebird-test-server.sh}
WORK=$(mktemp -d /tmp/misafira-fbscript-test.XXXXXX)
failures=0

cleanup() {
  [ -f "$WORK/server/.misafira-test-server" ] && "$SCRIPT" stop "$WORK/server" >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT

check() { # check "what" command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
# True once process $1 has ended (a zombie not reaped yet has ended).
gone() {
  kill -0 "$1" 2>/dev/null || return 0
  [ "$(sed -E 's/.*\) (.).*/\1/' "/proc/$1/stat" 2>/dev/null)" = Z ]
}
refused() { ! "$SCRIPT" "$@" >/dev/null 2>&1; }
# The number of Firebird servers started for folder $1 (their FIREBIRD variable).
servers_of() {
  local n=0 p
  for p in $(pgrep -x firebird); do
    tr '\0' '\n' 2>/dev/null < "/proc/$p/environ" | grep -qx "FIREBIRD=$1" && n=$((n + 1))
  done
  echo "$n"
}

# Folders the script did not make: a folder with a file, and a link to such a folder.
mkdir -p "$WORK/foreign/sub"
echo keep > "$WORK/foreign/sub/file.txt"
ln -s "$WORK/foreign" "$WORK/link"
for dir in "$WORK/foreign" "$WORK/link"; do
  check "stop refuses $(basename "$dir")" refused stop "$dir"
  check "start refuses $(basename "$dir")" refused start "$dir"
done
check "the foreign folder is untouched" test "$(cat "$WORK/foreign/sub/file.txt")" = keep
check "nothing was added to it" test "$(ls -A "$WORK/foreign")" = sub
# A file named like the mark is not enough when it is a link.
mkdir "$WORK/fake" && ln -s /dev/null "$WORK/fake/.misafira-test-server"
check "stop refuses a linked mark" refused stop "$WORK/fake"
check "the folder with a linked mark is kept" test -L "$WORK/fake/.misafira-test-server"
check "stop of a missing folder does nothing" "$SCRIPT" stop "$WORK/missing"

# A real start, a second start on the same folder, then stop.
export MISAFIRA_TEST_FB_OWNER=$$
if "$SCRIPT" start "$WORK/server" >/dev/null; then
  pid=$(cat "$WORK/server/server.pid")
  check "a second start is refused" refused start "$WORK/server"
  check "the first server still runs" kill -0 "$pid"
  check "its pid file is unchanged" test "$(cat "$WORK/server/server.pid")" = "$pid"
  check "one server serves the folder" test "$(servers_of "$WORK/server")" = 1
  check "stop ends the server" "$SCRIPT" stop "$WORK/server"
  check "the server is gone" gone "$pid"
  check "stop removes the folder" test ! -e "$WORK/server"
else
  echo "FAILED: the server does not start"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
