#!/usr/bin/env bash
# Builds and starts Misafira on the embedded database.
set -euo pipefail
cd "$(dirname "$0")"
echo "Misafira cannot start yet: the program shell is not built. ./test.sh builds and tests the library."
exit 1
