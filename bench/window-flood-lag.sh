#!/usr/bin/env bash
# How late `quillo window` (or `quillo follow --line`) shows the followed track while other
# players flood the bus: bench/window_flood_lag.py on a private session bus and a virtual display.
# Usage: bench/window-flood-lag.sh [BUILD_DIR] [window|line] [SECONDS] [FLOODERS]
#        (defaults: build, window, 12, 3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mode=${2:-window}
work=$(mktemp -d)
finish() {
  [[ -f $work/daemon.pid ]] && kill "$(cat "$work/daemon.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
export QUILLO_DEFAULTS="$work/defaults.json" XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state"
echo '{"greetings": false}' >"$QUILLO_DEFAULTS"
dbus-daemon --session --fork --print-address=1 --print-pid=3 >"$work/address" 3>"$work/daemon.pid"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/address")
export DBUS_SESSION_BUS_ADDRESS
xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/window_flood_lag.py "$build/bin/quillo" "$mode" "${3:-12}" "${4:-3}"
