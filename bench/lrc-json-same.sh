#!/usr/bin/env bash
# Checks that two builds answer `quillo lrc --json` byte for byte alike: over every LRC file of
# the tree (samples, the sample site, test data, the fuzz corpus) and the generated files the
# lrc --json benchmark times (100,000 lines mixed, all Latin, all Chinese), in the default fonts
# and in two other pairs. For a change to the measuring code that must not move any width.
# Usage: bench/lrc-json-same.sh BUILD_BIN_A BUILD_BIN_B   (folders holding quillo and lrc-generate)
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# != 2)); then
  echo "usage: $0 BUILD_BIN_A BUILD_BIN_B" >&2
  exit 2
fi
a=$1 b=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state"  # leave the user's own settings alone

files=()
while IFS= read -r file; do files+=("$file"); done < <(git ls-files '*.lrc' 'fuzz/corpus/lyrics/*')
for script in mixed latin chinese; do
  "$a/lrc-generate" --script "$script" 100000 "$work/$script.lrc"
  files+=("$work/$script.lrc")
done

differ=0
compare() {  # FONTS_NAME DEFAULTS_JSON
  printf '%s\n' "$2" >"$work/defaults.json"
  for file in "${files[@]}"; do
    QUILLO_DEFAULTS="$work/defaults.json" taskset -c 2-14 "$a/quillo" lrc --json "$file" >"$work/a.json" 2>&1 || true
    QUILLO_DEFAULTS="$work/defaults.json" taskset -c 2-14 "$b/quillo" lrc --json "$file" >"$work/b.json" 2>&1 || true
    if ! cmp -s "$work/a.json" "$work/b.json"; then
      echo "differs ($1): $file"
      differ=1
    fi
  done
}
compare "default fonts" '{}'
compare "DejaVu Serif 17, Noto Sans CJK SC 19" '{"lyricsFont": "DejaVu Serif 17", "lyricsIdeoFont": "Noto Sans CJK SC 19"}'
compare "WenQuanYi Micro Hei 21.5, DejaVu Sans 13" '{"lyricsFont": "WenQuanYi Micro Hei 21.5", "lyricsIdeoFont": "DejaVu Sans 13"}'
if ((differ)); then exit 1; fi
echo "the same answers for ${#files[@]} files in three pairs of fonts"
