#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

# A private Firebird server on 127.0.0.1 for the server-mode tests.
FB_TEST_DIR=$(mktemp -d /tmp/misafira-fbtest.XXXXXX)
FB_TEST_SERVER="$PWD/scripts/firebird-test-server.sh"
trap '"$FB_TEST_SERVER" stop "$FB_TEST_DIR"' EXIT
trap 'exit 130' INT TERM HUP
MISAFIRA_TEST_FB_OWNER=$$ "$FB_TEST_SERVER" start "$FB_TEST_DIR"
. "$FB_TEST_DIR/env"

cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" "$@"
