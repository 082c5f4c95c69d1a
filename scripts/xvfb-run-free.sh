#!/bin/sh
# xvfb-run-free.sh "SERVER ARGS" COMMAND [ARG...]
# Runs COMMAND under a private Xvfb that picks a free display number itself (-displayfd), so that
# servers started at the same moment (ctest -j) never race for one number, as xvfb-run -a does.
# Access takes a fresh cookie in a private authority file.
set -u
server_args=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/yq-xvfb.XXXXXX") || exit 1
auth="$dir/auth"
cookie=$(mcookie)
# The server loads every entry of its authority file; the client looks the display up by number,
# added once the server has said which one it took.
xauth -q -f "$auth" add ":0" . "$cookie" 2>/dev/null
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        # A server that does not end on SIGTERM within 5 s gets SIGKILL.
        (sleep 5; kill -9 "$server") >/dev/null 2>&1 </dev/null &
        watchdog=$!
        wait "$server" 2>/dev/null
        kill "$watchdog" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
# -noreset: by default the server resets whenever its last client leaves, and a client that
# connects meanwhile (the next process of a test, on a loaded machine) finds no display.
# shellcheck disable=SC2086 # the server arguments are words
Xvfb -displayfd 3 -noreset -auth "$auth" $server_args 3>"$dir/display" 2>"$dir/server.log" &
server=$!
# The number is written once the server accepts connections.
while ! grep -q . "$dir/display" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "xvfb-run-free.sh: Xvfb did not start:" >&2
        cat "$dir/server.log" >&2
        server=
        exit 1
    fi
    sleep 0.05
done
display=":$(head -n 1 "$dir/display")"
xauth -q -f "$auth" add "$display" . "$cookie"
DISPLAY=$display XAUTHORITY=$auth "$@"
