#!/bin/sh
# Runs a command on a virtual X display of its own: own-display.sh SCREEN COMMAND ARGS...
# Xvfb picks a free display number itself (-displayfd) and tells it once it accepts
# connections; -noreset keeps it as it is when its last client leaves, where a server that resets
# refuses the programs that connect meanwhile ("no display"). xvfb-run -a guesses a number from
# the lock files in /tmp, which runs started at once may share.
set -eu
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/quillo-display.XXXXXX")
xvfb=
cleanUp() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || :
        wait "$xvfb" 2>/dev/null || :
    fi
    rm -rf "$dir"
}
trap cleanUp EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server reads every cookie of its file whatever its display; the clients' file names it.
cookie=$(mcookie)
touch "$dir/server" "$dir/client"
xauth -q -f "$dir/server" add :0 . "$cookie"
mkfifo "$dir/number"
Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$dir/server" -screen 0 "$screen" 3>"$dir/number" 2>"$dir/log" &
xvfb=$!
if ! read -r number <"$dir/number"; then
    echo "own-display.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
fi
xauth -q -f "$dir/client" add ":$number" . "$cookie"
status=0
DISPLAY=":$number" XAUTHORITY="$dir/client" "$@" || status=$?
exit "$status"
