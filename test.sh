#!/usr/bin/env bash
# Installs what is missing, builds and runs the tests.
#
#   ./test.sh [--sanitize] [ctest options...]
#
# Plain: the Debug build in $BUILD_DIR (default build), as ./run.sh builds it, and its tests.
# With --sanitize (always when CI=true) instead the build with AddressSanitizer and
# UndefinedBehaviorSanitizer in $SANITIZE_DIR (default $BUILD_DIR-sanitize), compiled with
# clang, and every test there: a report of either fails its test. One tree is compiled
# either way.
#
# At the end it prints the wall time of the build and of the tests, the compiler cache's
# hits of this run and the five slowest test cases.
set -euo pipefail
cd "$(dirname "$0")"

SANITIZE=0
[ "${CI:-}" = true ] && SANITIZE=1
CTEST_ARGS=()
for a in "$@"; do
  if [ "$a" = --sanitize ]; then SANITIZE=1; else CTEST_ARGS+=("$a"); fi
done

scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
SUPP="$PWD/scripts/sanitizers"

if [ "$SANITIZE" = 1 ]; then
  DIR=${SANITIZE_DIR:-$BUILD_DIR-sanitize}
  # Compiled with clang: it builds the instrumented tree with two fifths less processor
  # time than g++, and its checks are the same ones (its dynamic type check sees more).
  # Optimised a little (-O1): the instrumented tests run several times slower than plain
  # ones. Line tables only (-g1): the reports' stack traces name functions, files and
  # lines, and the compiler writes a fraction of the full debug information. No
  # benchmarks: they are never run there.
  CONFIGURE=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
             -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DMISAFIRA_SANITIZE=ON
             -DMISAFIRA_BUILD_BENCH=OFF)
  # A tree configured for another compiler (an earlier g++ sanitizer tree) starts afresh:
  # CMake keeps a tree's compiler for good.
  if [ -f "$DIR/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$DIR/CMakeCache.txt"; then
    echo "The sanitizer tree $DIR is configured for another compiler: configuring it again for clang"
    rm -rf "$DIR/CMakeCache.txt" "$DIR/CMakeFiles"
  fi
else
  DIR=$BUILD_DIR
  CONFIGURE=(-DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug})
fi

ccache_counters() { # hits misses of the compiler cache so far (0 0 without ccache)
  if command -v ccache >/dev/null; then
    ccache --print-stats 2>/dev/null | awk '
      $1 ~ /^(direct_cache_hit|preprocessed_cache_hit)$/ { h += $2 }
      $1 ~ /^cache_miss$/ { m += $2 }
      END { print h + 0, m + 0 }'
  else
    echo 0 0
  fi
}

read -r HITS0 MISSES0 < <(ccache_counters)
BUILD_START=$(date +%s)
cmake -S . -B "$DIR" -G Ninja "${CONFIGURE[@]}" >/dev/null
# Every header, found library, program and font must come from the install list: what is
# on this machine only by chance fails here, naming the package to add.
python3 scripts/deps-guard.py --build "$DIR"
cmake --build "$DIR" -j "$JOBS"
BUILD_SECONDS=$(($(date +%s) - BUILD_START))
read -r HITS1 MISSES1 < <(ccache_counters)

# A private Firebird server on 127.0.0.1 for the server-mode tests.
FB_TEST_DIR=$(mktemp -d /tmp/misafira-fbtest.XXXXXX)
FB_TEST_SERVER="$PWD/scripts/firebird-test-server.sh"
trap '"$FB_TEST_SERVER" stop "$FB_TEST_DIR"' EXIT
trap 'exit 130' INT TERM HUP
MISAFIRA_TEST_FB_OWNER=$$ "$FB_TEST_SERVER" start "$FB_TEST_DIR"
. "$FB_TEST_DIR/env"

# The browser engine's sandbox cannot start as root (CI runs so); for an ordinary user
# it stays on.
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

if [ "$SANITIZE" = 1 ]; then
  # intercept_tls_get_addr=0: GCC 12's run-time (whose sanitizer code is LLVM's, as
  # clang's is) takes a dynamic TLS block that happens to start 16 bytes into a page for
  # an old glibc header and reads the words before it; the leak check's tracer then dies
  # now and then ("Tracer caught signal 11") after every test has passed.
  export ASAN_OPTIONS=intercept_tls_get_addr=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0
  export LSAN_OPTIONS=suppressions=$SUPP/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$SUPP/ubsan.supp
  echo "Sanitizer build ($DIR):"
fi

# Every test entry writes its cases' results there (cmake/MisafiraTests.cmake); the
# summary reads them.
RESULTS="$PWD/$DIR/test-results"
rm -rf "$RESULTS"
mkdir -p "$RESULTS"
TEST_START=$(date +%s)
set +e
(cd "$DIR" && ctest --output-on-failure -j "$JOBS" ${CTEST_ARGS[@]+"${CTEST_ARGS[@]}"})
CTEST_CODE=$?
set -e
TEST_SECONDS=$(($(date +%s) - TEST_START))

HITS=$((HITS1 - HITS0))
MISSES=$((MISSES1 - MISSES0))
echo
echo "Build ($DIR): ${BUILD_SECONDS} s wall; tests: ${TEST_SECONDS} s wall"
if [ $((HITS + MISSES)) -gt 0 ]; then
  echo "Compiler cache: $HITS hits of $((HITS + MISSES)) compiles ($((100 * HITS / (HITS + MISSES)))%)"
fi
python3 scripts/test-summary.py "$RESULTS" "$DIR/Testing/Temporary/LastTest.log" || true
exit $CTEST_CODE
