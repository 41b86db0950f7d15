#!/usr/bin/env bash
# The speed budget, measured side by side in one run on this machine:
#   1. `quillo lrc` on generated files of 1,000, 100,000 and 1,000,000 lines against FFmpeg's LRC
#      reader (time and peak memory), its start-up alone and `--json` at 100,000 lines, by
#      bench/lrc-vs-ffmpeg.sh;
#   2. Mercury reading a 2,000-row result page, every row downloaded from the sample site on
#      loopback, against an independent keep-alive client (Python's http.client) making the same
#      transfers in the same run (mercury-bench: client_ms, x_client);
#   3. Vista scanning four chart pages of 500 songs in each list (vista-bench);
#   4. how the readers of outside input grow from n to 10 n (budget-bench-scaling);
# with the peak memory of each program from GNU time.
# Usage: bench/budget.sh [BUILD_DIR]   (default: build, a RelWithDebInfo build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

missing=()
for package in time python3; do  # python3 runs the independent client of mercury-bench
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "budget: installing ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
cmake --build "$build" --target mercury-bench vista-bench budget-bench-scaling >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLO_DEFAULTS="$work/defaults.json" XDG_STATE_HOME="$work/state"  # leave the user's own settings alone

# Runs the program with its arguments, prints what it prints, then its peak memory.
measured() {
  local name=$1
  shift
  echo "== $name"
  /usr/bin/time -v -o "$work/time.txt" "$@"
  awk -F': ' -v name="$name" '/Maximum resident set size/ {print "peak memory of " name ": " $2 " KiB"}' "$work/time.txt"
}

echo "== quillo lrc against FFmpeg"
bash bench/lrc-vs-ffmpeg.sh "$build" 1000 100000 1000000
measured "Mercury, 2,000 rows" "$build/bin/mercury-bench" --benchmark_filter='BM_MercurySearchResultPage/2000'
measured "Vista, four pages of 500 songs" "$build/bin/vista-bench" --benchmark_filter='/500$'
measured "growth from n to 10 n" "$build/bin/budget-bench-scaling"
