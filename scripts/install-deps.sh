#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Quick when everything is present: it only asks dpkg.
set -euo pipefail

PACKAGES=(
  # tool chain
  g++ cmake ninja-build ccache pkg-config
  # Qt 6
  qt6-base-dev qt6-base-dev-tools
  # Firebird: client, embedded engine, command-line tools (isql-fb, gbak)
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  # Firebird server (the tests start their own one on 127.0.0.1)
  firebird3.0-server
  # SQLite scratch tables (and the sqlite3 shell the tests inspect them with)
  libsqlite3-dev sqlite3
  # zlib: packed procedure files, blob contents
  zlib1g-dev
  # HTTP(S) requests and downloads; zip archives
  libcurl4-openssl-dev libzip-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # xmllint: the UBL tests validate their documents against the OASIS schemas
  libxml2-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# The server package would start the system's Firebird service; the tests run
# their own server, so keep the service from starting during the install.
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
  trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
