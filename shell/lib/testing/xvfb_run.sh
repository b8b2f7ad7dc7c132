#!/bin/sh
# xvfb_run.sh COMMAND [ARGS...]: runs the command against an X server of its
# own, so tests that run in parallel never share a display. The server picks
# a free display number itself (-displayfd), accepts only clients that hold
# its fresh cookie, and ends with the command, whose exit status this
# script answers.
set -eu
[ $# -gt 0 ] || { echo "usage: xvfb_run.sh COMMAND [ARGS...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-run.XXXXXX")
server=""
stop() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# A cookie for any display number (family "wild", no number): the number is
# known only once the server runs.
: >"$work/auth"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $cookie" |
    xauth -q -f "$work/auth" nmerge -

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$work/auth" \
    3>"$work/display" 2>"$work/server.log" &
server=$!
tries=0
until [ -s "$work/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 200 ]; then
        echo "xvfb_run.sh: the X server did not start:" >&2
        cat "$work/server.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done

DISPLAY=":$(head -n 1 "$work/display")"
XAUTHORITY="$work/auth"
QT_QPA_PLATFORM=xcb
export DISPLAY XAUTHORITY QT_QPA_PLATFORM
status=0
"$@" || status=$?
exit "$status"
