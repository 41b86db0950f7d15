#!/usr/bin/env bash
# Times `quillo lrc FILE` against FFmpeg's LRC reader on generated LRC files of the given line
# counts, side by side in one run (hyperfine), and measures each program's peak memory (GNU
# time) against four times the file plus 16 MiB. Also times the start-up alone (`quillo lrc` on
# a file of ten lines) and `quillo lrc --json` on the first count of 100,000 lines or more, the
# generated mixed-script file beside the same count of lines all in Latin letters and all in
# Chinese.
# Usage: bench/lrc-vs-ffmpeg.sh [BUILD_DIR] [LINES...]   (defaults: build, 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
counts=("${@:-100000}")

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
export QUILLO_DEFAULTS="$work/defaults.json" XDG_STATE_HOME="$work/state"  # leave the user's own settings alone

peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'; }
# Fewer runs for the large files, whose FFmpeg run takes seconds.
runs() { if (($1 >= 1000000)); then echo 5; else echo 20; fi; }

"$build/bin/lrc-generate" 10 "$work/ten.lrc"
echo "== start-up: quillo lrc on a file of ten lines"
hyperfine -N --warmup 3 --runs 30 -n quillo "$build/bin/quillo lrc $work/ten.lrc"
echo "peak memory: quillo $(peak "$build/bin/quillo" lrc "$work/ten.lrc") KiB"

jsonDone=
for lines in "${counts[@]}"; do
  file="$work/generated-$lines.lrc"
  "$build/bin/lrc-generate" "$lines" "$file"
  bytes=$(stat -c %s "$file")
  echo "== $lines lines, $bytes bytes"
  quillo=("$build/bin/quillo" lrc "$file")
  ffmpeg=(ffmpeg -nostdin -v error -f lrc -i "$file" -map 0 -c copy -f null -)
  hyperfine -N --warmup 2 --runs "$(runs "$lines")" -n quillo "${quillo[*]}" -n ffmpeg "${ffmpeg[*]}"
  echo "peak memory: quillo $(peak "${quillo[@]}") KiB, ffmpeg $(peak "${ffmpeg[@]}") KiB;" \
       "four times the file plus 16 MiB is $(((4 * bytes) / 1024 + 16384)) KiB"
  if [[ -z $jsonDone ]] && ((lines >= 100000)); then
    jsonDone=1
    echo "== quillo lrc --json, $lines lines"
    "$build/bin/lrc-generate" --script latin "$lines" "$work/latin-$lines.lrc"
    "$build/bin/lrc-generate" --script chinese "$lines" "$work/chinese-$lines.lrc"
    hyperfine -N --warmup 1 --runs 10 -n "quillo --json" "$build/bin/quillo lrc --json $file" \
      -n "quillo --json, all Latin" "$build/bin/quillo lrc --json $work/latin-$lines.lrc" \
      -n "quillo --json, all Chinese" "$build/bin/quillo lrc --json $work/chinese-$lines.lrc"
    echo "peak memory: quillo --json $(peak "$build/bin/quillo" lrc --json "$file") KiB," \
         "all Latin $(peak "$build/bin/quillo" lrc --json "$work/latin-$lines.lrc") KiB;" \
         "four times the file plus 32 MiB is $(((4 * bytes) / 1024 + 32768)) KiB"
  fi
done
