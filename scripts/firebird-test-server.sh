#!/usr/bin/env bash
# A private Firebird 3 server for the tests that need server mode (services,
# backup and restore, TCP).
#
#   scripts/firebird-test-server.sh start DIR   starts a server whose configuration,
#                                              lock files and security database live
#                                              in DIR, and writes DIR/env (shell
#                                              exports for the tests)
#   scripts/firebird-test-server.sh stop DIR    stops that server and removes DIR
#
# DIR must be missing or empty at the first start. The script marks the folder as its
# own (DIR/.misafira-test-server) and refuses a folder without that mark for both
# start and stop, so that it never removes a folder it did not make. A start on a
# folder whose server still runs is refused as well.
#
# The server listens on 127.0.0.1 only, on the first free port from
# MISAFIRA_TEST_FB_PORT (default 3056), so it never meets a system server. The
# SYSDBA password is made at start and lives only in DIR/env (mode 0600).
set -euo pipefail

FB_ROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
FB_SERVER=/usr/sbin/firebird
SEC_SQL=/usr/share/firebird/3.0/security.sql

MARKER=.misafira-test-server

die() { echo "firebird-test-server: $*" >&2; exit 1; }

# True when DIR carries this script's mark.
ours() { [ -f "$1/$MARKER" ] && [ ! -L "$1/$MARKER" ]; }

# True while the server recorded in DIR/server.pid runs (a process of that number that
# is no Firebird server is somebody else's).
server_running() {
  local pid
  [ -f "$1/server.pid" ] || return 1
  pid=$(cat "$1/server.pid" 2>/dev/null) || return 1
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  kill -0 "$pid" 2>/dev/null || return 1
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$FB_SERVER")" ]
}

# True once process $1 has ended (a zombie that its parent has not reaped yet has ended).
gone() {
  kill -0 "$1" 2>/dev/null || return 0
  [ "$(sed -E 's/.*\) (.).*/\1/' "/proc/$1/stat" 2>/dev/null)" = Z ]
}

port_in_use() {
  # A connect that succeeds means somebody listens there.
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

write_conf() {
  local dir=$1 port=$2
  cat > "$dir/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
ServerMode = Super
UdfAccess = None
AuthServer = Srp256, Srp
UserManager = Srp
WireCrypt = Enabled
EOF
}

start() {
  local dir=$1
  [ -x "$FB_SERVER" ] || die "$FB_SERVER is missing (package firebird3.0-server)"
  command -v isql-fb >/dev/null || die "isql-fb is missing (package firebird3.0-utils)"

  if [ -e "$dir" ] || [ -L "$dir" ]; then
    [ -d "$dir" ] && [ ! -L "$dir" ] || die "$dir is not a folder"
    if ours "$dir"; then
      server_running "$dir" && die "a server already runs in $dir (stop it first)"
      # A start that did not finish: its files are ours and are made again.
      find "$dir" -mindepth 1 -maxdepth 1 ! -name "$MARKER" -exec rm -rf {} +
    elif [ -n "$(ls -A "$dir")" ]; then
      die "$dir is not empty and was not made by this script: refused"
    fi
  else
    mkdir -p "$dir"
  fi
  chmod 0700 "$dir"
  dir=$(cd "$dir" && pwd)
  echo "Folder of a private Firebird test server (scripts/firebird-test-server.sh)" > "$dir/$MARKER"
  mkdir -p "$dir/lock" "$dir/tmp"

  # Own configuration root: the engine reads firebird.conf, databases.conf,
  # plugins.conf and firebird.msg from $FIREBIRD. The plugins, character sets
  # and libraries are the installed ones.
  ln -s "$FB_ROOT/plugins" "$dir/plugins"
  # The character sets: the engine loads $(root)/intl/fbintl, so the module and its
  # configuration are real files of the folder.
  mkdir "$dir/intl"
  cp -L "$FB_ROOT/intl/fbintl.conf" "$dir/intl/fbintl.conf"
  cp -L "$FB_ROOT/intl/libfbintl.so" "$dir/intl/libfbintl.so"
  ln -s "$FB_ROOT/lib" "$dir/lib"
  cp "$FB_ROOT/firebird.msg" "$dir/firebird.msg"
  cp "$FB_ROOT/plugins.conf" "$dir/plugins.conf"
  cat > "$dir/databases.conf" <<EOF
security.db = $dir/security3.fdb
{
	RemoteAccess = false
}
EOF

  # The configuration is in place before the security database is made, so that
  # the user below goes into this folder's security database.
  write_conf "$dir" "${MISAFIRA_TEST_FB_PORT:-3056}"
  export FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp
  # The security database, made from the installed script (as the package does).
  local sec=$dir/security3.fdb
  echo "create database '$sec';" | LANG=C isql-fb -q >/dev/null
  isql-fb -q -user SYSDBA -i "$SEC_SQL" "$sec" >/dev/null

  local password
  password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
  [ ${#password} -ge 8 ] || die "could not make a password"
  echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" \
    | isql-fb -q -user SYSDBA "$sec" >/dev/null

  # Start on the first free port; when another server takes the port at the same
  # moment, the next one is tried.
  local port=${MISAFIRA_TEST_FB_PORT:-3056}
  local last=$((port + 40)) up=0 i
  while [ "$up" -eq 0 ]; do
    while port_in_use "$port"; do
      port=$((port + 1))
      [ "$port" -le "$last" ] || die "no free port found"
    done
    write_conf "$dir" "$port"
    "$FB_SERVER" >"$dir/server.log" 2>&1 &
    echo $! > "$dir/server.pid"
    # Wait until the service manager answers with the new password.
    for i in $(seq 1 100); do
      if ISC_USER=SYSDBA ISC_PASSWORD="$password" fbsvcmgr "127.0.0.1/$port:service_mgr" \
           info_server_version >/dev/null 2>&1; then
        up=1
        break
      fi
      kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
      sleep 0.1
    done
    if [ "$up" -eq 0 ]; then
      kill "$(cat "$dir/server.pid")" 2>/dev/null || true
      wait "$(cat "$dir/server.pid")" 2>/dev/null || true
      port=$((port + 1))
      [ "$port" -le "$last" ] || { cat "$dir/server.log" >&2 || true; die "the server does not start"; }
    fi
  done

  # The server puts itself into a process group of its own, so a caller that is
  # killed outright cannot take it along: with MISAFIRA_TEST_FB_OWNER (a process
  # id) a watcher in its own session stops the server when that process is gone.
  if [ -n "${MISAFIRA_TEST_FB_OWNER:-}" ]; then
    # A folder already removed means "stop" has run: nothing is left to do.
    setsid bash -c 'while kill -0 "$1" 2>/dev/null && [ -f "$3/$4" ]; do sleep 2; done
                    [ -f "$3/$4" ] || exit 0
                    kill "$2" 2>/dev/null; sleep 1; kill -9 "$2" 2>/dev/null; rm -rf "$3"' \
      fbwatch "$MISAFIRA_TEST_FB_OWNER" "$(cat "$dir/server.pid")" "$dir" "$MARKER" \
      </dev/null >/dev/null 2>&1 &
  fi

  umask 077
  cat > "$dir/env" <<EOF
export MISAFIRA_TEST_FB_SERVER=127.0.0.1
export MISAFIRA_TEST_FB_PORT=$port
export MISAFIRA_TEST_FB_USER=SYSDBA
export MISAFIRA_TEST_FB_PASSWORD=$password
EOF
  echo "Firebird test server on 127.0.0.1:$port"
}

stop() {
  local dir=$1
  [ -e "$dir" ] || [ -L "$dir" ] || return 0
  # An empty folder (a start that failed before it marked the folder) is only removed.
  if [ -d "$dir" ] && [ ! -L "$dir" ] && [ -z "$(ls -A "$dir")" ]; then
    rmdir "$dir"
    return 0
  fi
  [ -d "$dir" ] && [ ! -L "$dir" ] && ours "$dir" || die "$dir was not made by this script: left alone"
  if server_running "$dir"; then
    local pid i
    pid=$(cat "$dir/server.pid")
    kill "$pid" 2>/dev/null || true
    for i in $(seq 1 50); do
      gone "$pid" && break
      sleep 0.1
    done
    if ! gone "$pid"; then
      # A server that did not end in five seconds is killed, and stop returns once it
      # has gone (a killed server with many threads takes a moment on a busy machine).
      kill -9 "$pid" 2>/dev/null || true
      for i in $(seq 1 100); do
        gone "$pid" && break
        sleep 0.1
      done
    fi
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) [ -n "${2:-}" ] || die "usage: $0 start DIR"; start "$2" ;;
  stop)  [ -n "${2:-}" ] || die "usage: $0 stop DIR"; stop "$2" ;;
  *) die "usage: $0 start|stop DIR" ;;
esac
