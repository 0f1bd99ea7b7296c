#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests.
#
#   ./test.sh [--sanitize] [ctest options...]
#
# With --sanitize (always when CI=true) the test programs are also built with
# AddressSanitizer and UndefinedBehaviorSanitizer in a second build folder
# ($BUILD_DIR-sanitize) and run there: a report of either fails its test.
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
SANITIZE_DIR=${SANITIZE_DIR:-$BUILD_DIR-sanitize}
JOBS=${JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
if [ "$SANITIZE" = 1 ]; then
  # Optimised a little (-O1): the instrumented tests run several times slower than
  # plain ones. No benchmarks: they are never run there.
  cmake -S . -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DMISAFIRA_SANITIZE=ON -DMISAFIRA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$SANITIZE_DIR" -j "$JOBS"
fi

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

(cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS" ${CTEST_ARGS[@]+"${CTEST_ARGS[@]}"})

if [ "$SANITIZE" = 1 ]; then
  SUPP="$PWD/scripts/sanitizers"
  # intercept_tls_get_addr=0: GCC 12's run-time takes a dynamic TLS block that happens
  # to start 16 bytes into a page for an old glibc header and reads the words before
  # it; the leak check's tracer then dies now and then ("Tracer caught signal 11")
  # after every test has passed.
  export ASAN_OPTIONS=intercept_tls_get_addr=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0
  export LSAN_OPTIONS=suppressions=$SUPP/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$SUPP/ubsan.supp
  echo "Sanitizer build ($SANITIZE_DIR):"
  (cd "$SANITIZE_DIR" && ctest --output-on-failure -j "$JOBS" ${CTEST_ARGS[@]+"${CTEST_ARGS[@]}"})
fi
