#!/usr/bin/env bash
# Measures `quillo follow --line` against real mpv on a private session bus: how late each line
# comes by the player's clock (mean and worst over a track with a line every 0.25 s, its
# lyrics in an .lrc file beside it).
# Usage: bench/follow-lateness.sh [BUILD_DIR] [SECONDS]   (defaults: build, 180)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-180}

cmake --build "$build" --target quillo >/dev/null
work=$(mktemp -d)
daemon=""
mpv_pid=""
follow_pid=""
finish() {
  [[ -n $follow_pid ]] && kill "$follow_pid" 2>/dev/null || true
  [[ -n $mpv_pid ]] && kill "$mpv_pid" 2>/dev/null || true
  [[ -n $daemon ]] && kill "$daemon" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
export QUILLO_DEFAULTS="$work/defaults.json" XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state"

ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=$seconds" \
  -metadata title="Bench Song" -metadata artist="Bench" "$work/song.ogg"
/usr/bin/python3 - "$seconds" >"$work/song.lrc" <<'EOF'
import sys
print("[ti:Bench Song]\n[ar:Bench]\n[al:Bench]\n[by:bench]")
for quarter in range(1, int(float(sys.argv[1]) * 4) - 4):
    t = quarter / 4
    print("[%02d:%05.2f]line %d" % (t // 60, t % 60, quarter))
EOF

address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/daemon.pid")
daemon=$(cat "$work/daemon.pid")
export DBUS_SESSION_BUS_ADDRESS=$address

"$build/bin/quillo" --no-greetings follow --line --json --no-find >"$work/rows" 2>/dev/null &
follow_pid=$!
sleep 1
mpv --no-config --script=/usr/lib/mpv-mpris/mpris.so --no-video --ao=null --really-quiet --no-terminal \
  "$work/song.ogg" &
mpv_pid=$!
wait "$mpv_pid" || true
mpv_pid=""
sleep 0.5

/usr/bin/python3 - "$work/rows" <<'EOF'
import json, sys
late = []
for row in map(json.loads, open(sys.argv[1])):
    if row["text"].startswith("line "):
        quarter = int(row["text"].split()[1])
        late.append(row["time"] - quarter / 4)
if not late:
    sys.exit("follow-lateness: no lines came")
print("lines: %d" % len(late))
print("lateness by the player's clock: mean %.1f ms, worst %.1f ms, earliest %.1f ms"
      % (1000 * sum(late) / len(late), 1000 * max(late), 1000 * min(late)))
EOF
