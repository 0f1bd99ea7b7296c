#!/usr/bin/env bash
# Tries the README's two set-up commands on a Debian machine that has never seen the
# project: a minimal Debian 12 tree made with debootstrap from the package registry this
# machine's apt uses.
#
#   scripts/fresh-machine-check.sh [--keep] [--cache] [--ci] [--dir FOLDER]
#
#   --keep        leave the tree (and its logs) in place afterwards; without it the tree
#                 is removed at the end, also after a failure or Ctrl+C
#   --cache       let the tree use this machine's compiler cache and downloaded packages
#                 (~/.cache/ccache, /var/cache/apt/archives): much quicker, and still a
#                 fresh machine (a header or package that the tree lacks still fails the
#                 build; the cache only saves compiling what compiles the same there)
#   --ci          run the test command as CI runs it (`CI=true ./test.sh`: the sanitizer
#                 tree, compiled with clang) in place of the plain `./test.sh`
#   --dir FOLDER  where the tree is made (default /var/tmp); it needs some 15 GB
#
# What it does, as root (through sudo when run by another user):
# 1. installs debootstrap here when it is missing, reads the Debian sources of this
#    machine's apt (/etc/apt/sources.list and sources.list.d) and makes a
#    `debootstrap --variant=minbase bookworm` tree from them;
# 2. gives the tree what a real machine has: /proc, /sys, /dev, /dev/shm, /etc/hosts, a
#    resolv.conf, the same apt sources and apt settings;
# 3. copies a clean clone of this checkout's HEAD and the ../shared folder beside it;
# 4. runs inside the tree, as the README says: `./test.sh` to its end, then `xvfb-run -a
#    ./run.sh` until the program's sign-in window is on the virtual screen, then sends it
#    SIGTERM and expects the exit code 0;
# 5. prints the packages the set-up installed, the tests that failed or were skipped, and
#    what failed, and ends with exit code 0 only when both commands did their work.
#
# Everything runs in a mount and process namespace of its own: when the script ends in
# any way (also when it is killed outright) no mount is left behind and no process of the
# tree goes on. A tree that a killed run left is removed by the next run.
set -euo pipefail

ARGS=("$@")
KEEP=0
CACHE=0
TEST_COMMAND=./test.sh
TEST_TREE=build
BASE=/var/tmp
INNER=0
OWNER=
while [ $# -gt 0 ]; do
  case $1 in
    --keep) KEEP=1 ;;
    --cache) CACHE=1 ;;
    --ci) TEST_COMMAND="CI=true ./test.sh"; TEST_TREE=build-sanitize ;;
    --dir) BASE=${2:?--dir needs a folder}; shift ;;
    --inner) INNER=1; OWNER=${2:?}; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "fresh-machine-check: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

SRC=$(cd "$(dirname "$0")/.." && pwd)
SHARED=$(cd "$SRC/.." && pwd)/shared
SUITE=bookworm
MARK=.misafira-fresh-machine-check

say() { echo "fresh-machine-check: $*"; }
die() { echo "fresh-machine-check: $*" >&2; exit 1; }

if [ "$INNER" = 0 ]; then
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || die "run as root or install sudo"
    exec sudo "$0" "${ARGS[@]}"
  fi
  git -C "$SRC" rev-parse HEAD >/dev/null 2>&1 || die "$SRC is no git checkout"
  [ -d "$SHARED" ] || die "$SHARED is missing (the shared folder beside the checkout)"
  for tool in unshare mount debootstrap; do
    if ! command -v "$tool" >/dev/null; then
      [ "$tool" = debootstrap ] || die "$tool is missing"
      say "installing debootstrap on this machine"
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        debootstrap >/dev/null || die "debootstrap could not be installed"
    fi
  done
  mkdir -p "$BASE"
  # Trees of runs that were killed: no process of theirs is left (their namespace ended
  # with them), so neither is any mount; the folder is ours by its mark.
  for old in "$BASE"/misafira-fresh.*; do
    [ -f "$old/$MARK" ] || continue
    pid=$(cat "$old/$MARK" 2>/dev/null || true)
    if [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then continue; fi
    say "removing the tree of an earlier run that did not end: $old"
    rm -rf --one-file-system "$old"
  done
  # The rest runs as the first process of new mount and process namespaces: the kernel
  # ends every process of the tree and drops every mount when it ends, however it ends.
  # A signal to the script reaches it (SIGTERM), and it cleans up.
  # The mark of the tree names this process ($$ stays the same through exec).
  exec unshare --mount --propagation private --pid --fork --kill-child=SIGTERM \
    "$0" "${ARGS[@]}" --inner $$
fi

# ---- inside the namespaces -------------------------------------------------------------
mount -t proc proc /proc   # this namespace's processes only
TREE=$(mktemp -d "$BASE/misafira-fresh.XXXXXX")
echo "$OWNER" > "$TREE/$MARK"
LOGS=$TREE/logs
mkdir -p "$LOGS"
RESULT=1

unmount_tree() {
  local m
  # Innermost first.
  for m in $(awk -v t="$TREE/" 'index($5, t) == 1 { print $5 }' /proc/self/mountinfo | sort -r); do
    umount -l "$m" 2>/dev/null || true
  done
}
cleanup() {
  local code=$?
  trap - EXIT INT TERM HUP
  # Every other process of the namespace (the tree's servers, the program) ends first.
  kill -KILL -1 2>/dev/null || true
  unmount_tree
  if awk -v t="$TREE/" 'index($5, t) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    say "a mount below $TREE could not be removed; the tree is kept"
  elif [ "$KEEP" = 1 ]; then
    say "the tree is kept: $TREE (logs in $LOGS)"
  else
    rm -rf --one-file-system "$TREE"
  fi
  [ "$RESULT" = 0 ] && exit 0
  exit $((code == 0 ? 1 : code))
}
trap cleanup EXIT
trap 'say "stopped"; exit 130' INT TERM HUP

# The Debian sources of this machine's apt: one-line entries and deb822 files.
debian_sources() {
  python3 - "$SUITE" <<'PY' 2>/dev/null || true
import glob, sys
suite = sys.argv[1]
entries = []
def add(types, uri, suites, comps):
    if "deb" in types and any(s.split("-")[0] == suite for s in suites):
        entries.append((uri.rstrip("/"), suites, comps))
try:
    for line in open("/etc/apt/sources.list"):
        w = line.split("#")[0].split()
        if len(w) >= 3 and w[0] == "deb":
            w = [x for x in w if not x.startswith("[")]
            add(["deb"], w[1], [w[2]], w[3:] or ["main"])
except OSError:
    pass
for f in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for block in open(f).read().split("\n\n"):
        d = {}
        for line in block.split("\n"):
            if line.startswith("#") or ":" not in line:
                continue
            k, _, v = line.partition(":")
            d[k.strip().lower()] = v.split()
        if d.get("enabled", ["yes"])[0] == "no":
            continue
        for uri in d.get("uris", []):
            add(d.get("types", []), uri, d.get("suites", []), d.get("components", ["main"]))
for uri, suites, comps in entries:
    for s in suites:
        print(uri, s, " ".join(comps))
PY
}
mapfile -t SOURCES < <(debian_sources)
[ ${#SOURCES[@]} -gt 0 ] || die "no Debian $SUITE source in this machine's apt sources"
MIRROR=
for s in "${SOURCES[@]}"; do
  read -r uri suite _ <<<"$s"
  if [ "$suite" = "$SUITE" ]; then MIRROR=$uri; break; fi
done
[ -n "$MIRROR" ] || die "no source of the suite $SUITE itself in this machine's apt sources"

say "tree: $TREE"
say "making a minimal Debian $SUITE from $MIRROR (debootstrap --variant=minbase)"
debootstrap --variant=minbase "$SUITE" "$TREE/root-fs" "$MIRROR" >"$LOGS/debootstrap.log" 2>&1 &
if ! wait $!; then
  tail -n 20 "$LOGS/debootstrap.log" >&2
  die "debootstrap failed (log: $LOGS/debootstrap.log)"
fi
R=$TREE/root-fs

# What a real machine has.
mount -t proc proc "$R/proc"
mount -t sysfs sysfs "$R/sys"
mount --rbind /dev "$R/dev"
mount --make-rslave "$R/dev"
mount -t tmpfs -o mode=1777 shm "$R/dev/shm"
mount -t tmpfs -o mode=1777 tmp "$R/tmp"
cp /etc/hosts "$R/etc/hosts"
cp -L /etc/resolv.conf "$R/etc/resolv.conf" 2>/dev/null || : > "$R/etc/resolv.conf"
echo misafira-fresh > "$R/etc/hostname"
# The same registry and apt settings as this machine (validity checks of a snapshot
# mirror, proxies).
: > "$R/etc/apt/sources.list"
for s in "${SOURCES[@]}"; do echo "deb $s"; done > "$R/etc/apt/sources.list"
for f in /etc/apt/apt.conf.d/*; do
  [ -f "$f" ] && grep -q 'Acquire::' "$f" && cp "$f" "$R/etc/apt/apt.conf.d/"
done
if [ "$CACHE" = 1 ]; then
  CCACHE_HOST=$(ccache -k cache_dir 2>/dev/null || echo "$HOME/.cache/ccache")
  mkdir -p "$CCACHE_HOST" "$R/root/.cache/ccache"
  mount --bind "$CCACHE_HOST" "$R/root/.cache/ccache"
  mount --bind /var/cache/apt/archives "$R/var/cache/apt/archives"
fi

# A clean clone of what is committed, and the shared folder beside it.
mkdir -p "$R/root/misafira"
git clone --quiet --no-hardlinks "$SRC" "$R/root/misafira/main" &
wait $!
cp -a "$SHARED" "$R/root/misafira/shared" &
wait $!
say "clone of $(git -C "$SRC" rev-parse --short HEAD) in /root/misafira/main, shared/ beside it"

in_tree() { # in_tree <log> <command>: runs the command in the tree as root's login would
  # In the background, so that a signal to the script is taken at once, not after it.
  chroot "$R" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/misafira/main && $2" >"$1" 2>&1 &
  wait $!
}

FAILED=()
# A minimal Debian has no git: the README's commands need none (the clone is copied in).
say "running $TEST_COMMAND in the tree (log: $LOGS/test.log; this takes long)"
START=$(date +%s)
if in_tree "$LOGS/test.log" "$TEST_COMMAND"; then
  say "$TEST_COMMAND passed in $(( $(date +%s) - START )) s"
else
  FAILED+=("$TEST_COMMAND (exit code $?)")
  say "$TEST_COMMAND FAILED after $(( $(date +%s) - START )) s; its end:"
  tail -n 40 "$LOGS/test.log" | sed 's/^/  | /'
fi
INSTALLED=$(sed -n 's/^Installing: //p' "$LOGS/test.log" | head -n 1)
say "packages the set-up installed: ${INSTALLED:-none}"
RESULTS=$R/root/misafira/main/$TEST_TREE/test-results
if [ -d "$RESULTS" ]; then
  python3 - "$RESULTS" <<'PY' || true
import glob, sys, xml.etree.ElementTree as ET
failed, skipped, total = [], [], 0
for f in glob.glob(sys.argv[1] + "/*.xml"):
    try:
        root = ET.parse(f).getroot()
    except ET.ParseError:
        failed.append(f + " (unreadable result file)")
        continue
    for case in root.iter("testcase"):
        total += 1
        name = case.get("classname", "") + "." + case.get("name", "")
        if case.find("failure") is not None:
            failed.append(name)
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            msg = case.find("skipped")
            skipped.append(name + (": " + msg.get("message", "") if msg is not None else ""))
print("fresh-machine-check: %d test cases; %d failed, %d skipped" % (total, len(failed), len(skipped)))
for n in sorted(failed):
    print("  failed:  " + n)
for n in sorted(skipped):
    print("  skipped: " + n)
PY
fi

say "running xvfb-run -a ./run.sh in the tree until the sign-in window (log: $LOGS/run.log)"
WINDOWS=/tmp/misafira-windows.txt
rm -f "$R$WINDOWS"
chroot "$R" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  MISAFIRA_PENCERE_KAYDI=$WINDOWS \
  bash -c 'cd /root/misafira/main && exec xvfb-run -a ./run.sh' >"$LOGS/run.log" 2>&1 &
RUN=$!
SIGNED=0
# The first build of run.sh is done by the plain test.sh already; the set-up and the start
# take a minute or two. After the sanitizer tree's tests, run.sh builds the plain tree first.
WAIT=1200
[ "$TEST_TREE" = build ] || WAIT=3600
for _ in $(seq 1 "$WAIT"); do
  if grep -q '^Pencere: TALK_PasswordF' "$R$WINDOWS" 2>/dev/null; then SIGNED=1; break; fi
  kill -0 "$RUN" 2>/dev/null || break
  sleep 1
done
if [ "$SIGNED" = 1 ]; then
  say "the sign-in window is on the screen: $(grep '^Pencere: TALK_PasswordF' "$R$WINDOWS" | head -n 1)"
  # xvfb-run runs run.sh, which runs the program: the end signal goes to the program,
  # as a session's end would send it.
  PROG=$(pgrep -f '/misafira/Misafira' | head -n 1 || true)
  [ -n "$PROG" ] && kill -TERM "$PROG"
  set +e
  wait "$RUN"
  CODE=$?
  set -e
  if [ "$CODE" = 0 ]; then
    say "./run.sh ended with exit code 0 after SIGTERM"
  else
    FAILED+=("./run.sh: exit code $CODE after SIGTERM")
  fi
else
  FAILED+=("./run.sh: no sign-in window")
  say "./run.sh did not reach the sign-in window; its end:"
  tail -n 40 "$LOGS/run.log" | sed 's/^/  | /'
fi

if [ ${#FAILED[@]} -eq 0 ]; then
  say "passed: ./test.sh and ./run.sh work on a fresh Debian $SUITE"
  RESULT=0
else
  for f in "${FAILED[@]}"; do say "FAILED: $f"; done
fi
