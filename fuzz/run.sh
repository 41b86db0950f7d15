#!/usr/bin/env bash
# Fuzzes every target (or the ones named) for SECONDS each, JOBS at a time, in the fuzz build
# folder (build-fuzz unless --build names another). Inputs that widen coverage stay in a work
# corpus in BUILD/fuzz-work/NAME, crashes land in BUILD/fuzz-crashes/NAME. Prints the executions
# of each target at the end. A dictionary fuzz/NAME.dict of markers is used when there is one.
#   bash fuzz/run.sh [--seconds N] [--jobs N] [--build DIR] [TARGET...]   e.g. bash fuzz/run.sh lyrics
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
jobs=8
build=build-fuzz
targets=()
while (($#)); do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DQUILLO_FUZZ=ON -DQUILLO_TESTS=OFF -DQUILLO_BENCH=OFF >/dev/null
if ((${#targets[@]} == 0)); then
  for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
export QUILLO_DEFAULTS=$PWD/$build/fuzz-home/defaults.json XDG_CONFIG_HOME=$PWD/$build/fuzz-home

fuzz_one() {
  local name=$1 work=$build/fuzz-work/$1 crashes=$build/fuzz-crashes/$1
  local dict=() seeds=("fuzz/corpus/$name")
  [[ -f fuzz/$name.dict ]] && dict=(-dict="fuzz/$name.dict")
  [[ -f fuzz/corpus/$name.seeds ]] && mapfile -t -O 1 seeds < <(grep -v '^#' "fuzz/corpus/$name.seeds")
  mkdir -p "$work" "$crashes"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "${dict[@]}" "$work" "${seeds[@]}" >"$build/fuzz-work/$name.log" 2>&1 || true
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-work/$name.log" | grep -o '[0-9]*$' || echo "?")
  printf '%-16s %12s executions  %s crash file(s)\n' "$name" "$runs" "$(find "$crashes" -type f ! -name 'slow-unit-*' | wc -l)"
}
export -f fuzz_one
export build seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}'
