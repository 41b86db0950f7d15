#!/usr/bin/env bash
# Measures how soon `quillo follow` shows the lyrics of the next track, against real mpv on a
# private session bus: from the player's first PropertiesChanged that names the new track (as
# dbus-monitor sees it) to the view's first frame with that track's lyrics in it (read from the
# view's terminal). Local tracks have an .lrc beside them; site tracks only are on the sample
# lyrics site, each found by Mercury (its cache empty at the start).
# Usage: bench/follow-track-change.sh [BUILD_DIR] [LOCAL_TRACKS]   (defaults: build, 8)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
locals=${2:-8}

cmake --build "$build" --target quillo quillo-sample-site Mercury_plugin >/dev/null
work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -f $work/daemon.pid ]] && kill "$(cat "$work/daemon.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
export QUILLO_DEFAULTS="$work/defaults.json" XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state"

# Local tracks: 2 s each, lyrics from 0 s so that they show as soon as they are found.
tracks=()
for ((k = 1; k <= locals; k++)); do
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=2" \
    -metadata title="Local $k" -metadata artist="Bench" "$work/local$k.ogg"
  printf '[ti:Local %d]\n[ar:Bench]\n[al:Bench]\n[by:bench]\n[00:00.00]local %d\n[00:01.00]b\n[00:01.50]c\n[00:01.80]d\n[00:01.90]e\n' \
    "$k" "$k" >"$work/local$k.lrc"
  tracks+=("$work/local$k.ogg")
done
# Site tracks: songs the sample site has, 4 s each.
site_songs=("纸飞机的夏天|苏晚晴" "風中的信箱|葉知秋" "雨後的街燈|葉知秋" "一万次日落|陈默" "晚风|林远舟")
for ((k = 0; k < ${#site_songs[@]}; k++)); do
  IFS='|' read -r title artist <<<"${site_songs[$k]}"
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=550:duration=4" \
    -metadata title="$title" -metadata artist="$artist" "$work/site$k.ogg"
  tracks+=("$work/site$k.ogg")
done

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$build/bin/quillo-sample-site" --port "$port" >/dev/null 2>&1 &
pids+=($!)
address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/daemon.pid")
export DBUS_SESSION_BUS_ADDRESS=$address
sleep 0.5

dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'" \
  >"$work/signals" 2>/dev/null &
pids+=($!)

# The view in a pseudo-terminal, each chunk it writes stamped with the time it came.
/usr/bin/python3 - "$build/bin/quillo" "http://www.qianqian.localhost:$port" "$work/frames" <<'EOF' &
import os, pty, sys, time, json
quillo, base, out = sys.argv[1:4]
pid, master = pty.fork()
if pid == 0:
    os.execv(quillo, [quillo, "--no-greetings", "--set", "MercuryURLBase=" + base, "follow"])
with open(out, "w") as frames:
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        frames.write(json.dumps([time.time(), chunk.decode("utf-8", "replace")]) + "\n")
        frames.flush()
EOF
pids+=($!)
sleep 1
mpv --no-config --script=/usr/lib/mpv-mpris/mpris.so --no-video --ao=null --really-quiet --no-terminal "${tracks[@]}" &
mpv_pid=$!
wait "$mpv_pid" || true
sleep 0.5

/usr/bin/python3 - "$work/signals" "$work/frames" "$locals" "${site_songs[@]}" <<'EOF'
import json, re, sys
signals_file, frames_file, locals_count = sys.argv[1], sys.argv[2], int(sys.argv[3])
site_songs = [song.split("|") for song in sys.argv[4:]]

# When each track file was first named in a PropertiesChanged (dbus-monitor's own clock).
first_named = {}
stamp = None
for line in open(signals_file, encoding="utf-8", errors="replace"):
    header = re.match(r"signal time=([0-9.]+) ", line)
    if header:
        stamp = float(header.group(1))
        continue
    named = re.search(r'string "file://[^"]*/((?:local|site)\d+)\.ogg"', line)
    if named and stamp is not None:
        first_named.setdefault(named.group(1), stamp)

frames = [json.loads(row) for row in open(frames_file, encoding="utf-8")]

# The monitor stamps a signal when it gets to it, which may be after quillo drew the frame: a
# frame is looked for from a little before, and such a delay counts as none.
monitor_lag = 0.05

def shown_after(start, marker):
    for at, text in frames:
        if at >= start - monitor_lag and marker in text:
            return max(at, start)
    return None

def report(name, pairs):
    delays = [1000 * (shown - start) for start, shown in pairs if shown is not None]
    missing = sum(1 for _, shown in pairs if shown is None)
    if not delays:
        print("%s: no lyrics came" % name)
        return
    delays.sort()
    each = " ".join("%.1f" % delay for delay in delays)
    print("%s: %d tracks, median %.1f ms, mean %.1f ms, worst %.1f ms%s (each: %s)" % (
        name, len(delays), delays[len(delays) // 2], sum(delays) / len(delays), delays[-1],
        ", %d never shown" % missing if missing else "", each))

local_pairs = []
for k in range(1, locals_count + 1):
    start = first_named.get("local%d" % k)
    if start is not None:
        local_pairs.append((start, shown_after(start, "local %d" % k)))
site_pairs = []
for k, (title, artist) in enumerate(site_songs):
    start = first_named.get("site%d" % k)
    if start is not None:
        site_pairs.append((start, shown_after(start, "%s \u2014 %s  [site, offset" % (title, artist))))
# The first track starts mpv as well, which is not a track change.
report("local .lrc (first track left out)", local_pairs[1:])
report("Mercury find on the sample site", site_pairs)
EOF
