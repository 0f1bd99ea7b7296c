#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Quick when everything is present: it only asks dpkg.
#
#   scripts/install-deps.sh          installs what is missing
#   scripts/install-deps.sh --list   prints the list, one package a line (the dependency
#                                    guard, scripts/deps-guard.py, reads it)
#
# Nothing the project needs may come from a machine's image by chance: every package whose
# headers, libraries, programs or fonts the build, the programs or the tests use is named
# here (scripts/deps-guard.py checks it in every run of test.sh;
# scripts/fresh-machine-check.sh tries the README's commands on a fresh Debian).
set -euo pipefail

PACKAGES=(
  # tool chain (python3: the test summary and the dependency guard)
  g++ cmake ninja-build ccache pkg-config mold python3
  # the sanitizer build (./test.sh --sanitize, CI) is compiled with clang; its sanitizers'
  # run-time libraries are a package of their own; CMake takes LLVM's archiver, binary
  # tools and linker for a clang tree wherever they are installed, so they are listed too
  # (the tree links with mold all the same)
  clang libclang-rt-dev llvm lld
  # Qt 6
  qt6-base-dev qt6-base-dev-tools
  # fontconfig: the start reads the font configuration itself (YaziTipiAyarlariU)
  libfontconfig-dev
  # the program's fonts: DejaVu stands in for the designs' Tahoma and Arial; the extra
  # package has its italic (oblique), condensed and light faces, without which an italic
  # text of a report is slanted by the renderer and the designer's font dialog offers no
  # italic style
  fonts-dejavu-core fonts-dejavu-extra
  # Qt's own texts (the standard dialogs) in the workstation's language
  qt6-translations-l10n
  # Firebird: client, embedded engine, command-line tools (isql-fb, gbak)
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  # Firebird server (the tests start their own one on 127.0.0.1)
  firebird3.0-server
  # SQLite scratch tables (and the sqlite3 shell the tests inspect them with)
  libsqlite3-dev sqlite3
  # zlib: packed procedure files, blob contents
  zlib1g-dev
  # OpenSSL's libcrypto: the user's data protection of remembered passwords
  libssl-dev
  # HTTP(S) requests and downloads; zip archives
  libcurl4-openssl-dev libzip-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # for the tests only: xxd and file read the bytes and kinds of written files, locales has
  # the Turkish locale's source that the number-format tests build a locale from
  xxd file locales
  # the fresh-machine check (scripts/fresh-machine-check.sh): git clones the checkout,
  # debootstrap makes the minimal Debian tree
  git debootstrap
  # valgrind: for the benchmarks only (bench/ratios.sh counts instructions with it)
  valgrind
  # lua5.4: for the benchmarks only (bench_betik runs the same programs in python3 and Lua
  # beside the script engine); neither the program nor the tests use it
  lua5.4
  # xmllint: the UBL tests validate their documents against the OASIS schemas, the dataset
  # and grid XML tests check their output is well-formed, the template tests read the
  # office's content.xml
  libxml2-utils
  # python3-lxml: the accommodation XML test reads the file back with it as well as with Qt
  python3-lxml
  # workbooks (xlsx) of the grid's spreadsheet output
  libxlsxwriter-dev
  # the spreadsheet the grid's outputs open in; the tests read the workbooks back with it
  libreoffice-calc-nogui
  # the mail tests' SMTP server (an ordinary user cannot start an MTA's daemon), the
  # tests' own certificate authority, and the system's trust store of every TLS peer
  python3-aiosmtpd openssl ca-certificates
  # Qt Multimedia: the web camera of the attachments
  qt6-multimedia-dev
  # SANE: the scanner of the attachments (loaded at run time; tests use the "test" backend)
  libsane-dev
  # Qt PDF: the PDF preview of the attachments
  qt6-pdf-dev
  # Qt WebEngine and WebChannel: the embedded browser; certutil for the browser's
  # certificate database (the tests' own authority is trusted through it)
  qt6-webengine-dev qt6-webchannel-dev libnss3-tools
  # lp: printing a stored file
  cups-client
  # a virtual X screen for ./run.sh on a machine without a desktop (xvfb-run needs xauth)
  xvfb xauth
  # unzip: the e-document tests list and read the zip archives the sender record makes
  unzip
  # the codes of the report controls (QR Code, Data Matrix, barcodes); the report tests
  # read the PDFs back (poppler), decode the codes (zbar, dmtx) and print to a CUPS queue
  # of their own (the daemon)
  libzint-dev poppler-utils zbar-tools dmtx-utils cups
  # a mailed report through the desktop's mail program (xdg-email --attach)
  xdg-utils
  # the bulk mail form reads the mail body with libxml2's HTML parser
  libxml2-dev
  # template reports: the office's SDK (UNO headers made with cppumaker) and Writer, which
  # the program and the template tests drive
  libreoffice-dev libreoffice-writer-nogui
)

if [ "${1:-}" = --list ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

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
# As root (a minimal Debian has no sudo) the commands run as they are.
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# The server package would start the system's Firebird service; the tests run their
# own server, so services are kept from starting during the install by a policy file
# of our own. The file disarms itself: once this script's process is gone (even when
# it was killed outright) it allows everything and removes itself at its next use,
# and the next run of this script removes it as well. A policy file of somebody else
# is left as it is.
POLICY=/usr/sbin/policy-rc.d
POLICY_MARK="# misafira install-deps.sh"
ours_policy() { [ -f "$POLICY" ] && grep -q "^$POLICY_MARK" "$POLICY" 2>/dev/null; }
remove_policy() { if ours_policy; then "${SUDO[@]}" rm -f "$POLICY"; fi; }
if ours_policy && ! kill -0 "$(sed -n 's/^# pid \([0-9]*\)$/\1/p' "$POLICY")" 2>/dev/null; then
  remove_policy
fi
if [ ! -e "$POLICY" ]; then
  trap remove_policy EXIT
  trap 'exit 130' INT TERM HUP
  printf '#!/bin/sh\n%s\n# pid %s\nif kill -0 %s 2>/dev/null; then exit 101; fi\nrm -f "$0"\nexit 0\n' \
    "$POLICY_MARK" "$$" "$$" | "${SUDO[@]}" tee "$POLICY.misafira" >/dev/null
  "${SUDO[@]}" chmod 0755 "$POLICY.misafira"
  "${SUDO[@]}" mv -f "$POLICY.misafira" "$POLICY"
fi

# A service the server package enables on installation is switched off again: the
# user did not ask for it (the README says how to run the system's server).
services=()
for p in "${missing[@]}"; do
  case $p in
    firebird3.0-server) services+=(firebird3.0) ;;
  esac
done

"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

for s in "${services[@]}"; do
  if command -v deb-systemd-helper >/dev/null; then
    "${SUDO[@]}" deb-systemd-helper disable "$s.service" >/dev/null 2>&1 || true
  fi
  if [ -x "/etc/init.d/$s" ] && command -v update-rc.d >/dev/null; then
    "${SUDO[@]}" update-rc.d "$s" disable >/dev/null 2>&1 || true
  fi
  # Started after all (a policy file of somebody else allowed it): stopped again.
  if [ -d /run/systemd/system ]; then
    "${SUDO[@]}" systemctl stop "$s.service" >/dev/null 2>&1 || true
  elif [ -x "/etc/init.d/$s" ]; then
    "${SUDO[@]}" "/etc/init.d/$s" stop >/dev/null 2>&1 || true
  fi
done
