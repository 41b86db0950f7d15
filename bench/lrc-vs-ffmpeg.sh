#!/usr/bin/env bash
# Times `quillo lrc FILE` against FFmpeg's LRC reader on one generated LRC file, side by side in
# one run (hyperfine), and measures each program's peak memory (GNU time).
# Usage: bench/lrc-vs-ffmpeg.sh [BUILD_DIR] [LINES]   (defaults: build, 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
lines=${2:-100000}

missing=()
for package in ffmpeg hyperfine time; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "lrc-vs-ffmpeg: installing ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --build "$build" --target quillo lrc-generate >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLO_DEFAULTS="$work/defaults.json"  # leave the user's own settings alone
file="$work/generated.lrc"
"$build/bin/lrc-generate" "$lines" "$file"
bytes=$(stat -c %s "$file")
echo "file: $lines lines, $bytes bytes"

quillo=("$build/bin/quillo" lrc "$file")
ffmpeg=(ffmpeg -nostdin -v error -f lrc -i "$file" -map 0 -c copy -f null -)
hyperfine -N --warmup 3 --runs 20 -n quillo "${quillo[*]}" -n ffmpeg "${ffmpeg[*]}"

peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'; }
quilloPeak=$(peak "${quillo[@]}")
ffmpegPeak=$(peak "${ffmpeg[@]}")
echo "peak memory: quillo ${quilloPeak} KiB, ffmpeg ${ffmpegPeak} KiB;" \
     "four times the file plus 16 MiB is $(((4 * bytes) / 1024 + 16384)) KiB"
