#!/bin/sh
# Installs what is missing, builds a release build in build/ beside this
# script and starts the main program, from the caller's working folder:
# - the runner build/tools/rilrun/rilrun when an argument asks for it (-e,
#   -f, -x, -h) or lines come from a pipe or a file; at a terminal without
#   a display, or with arguments, its console;
# - the desktop shell when a display is there and nothing asks for the
#   runner. It runs in build/run/, a copy of the staged folder build/stage/:
#   the shell writes its settings and the files made at its console into its
#   own folder, and the staged folder, which the setup package is made of,
#   stays as the build made it.
# With neither a display nor a terminal nor lines to read it says why
# nothing starts and exits 1.
# The engine's home of the runner (help texts, PostScript pieces, the
# examples) is the profile's RILHOME when the profile names one, else the
# package folder of this tree; a -H given to run.sh comes later and wins.
set -eu
here=$(dirname "$(readlink -f "$0")")
. "$here/tools/packages.sh"
. "$here/tools/build_if_needed.sh"
ril_install_packages $RIL_PACKAGES

# The build's lines go to stderr, so that piped output is the runner's alone,
# and only when something is built.
ril_build_if_needed "$here" "$here/build" -DCMAKE_BUILD_TYPE=Release -DRIL_BUILD_TESTS=OFF

has_display() {
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
}

# Lines to run on standard input: a pipe or a file, not a terminal, nor
# /dev/null as a desktop launcher gives.
lines_on_input() {
    [ -p /dev/stdin ] || [ -f /dev/stdin ]
}

asks_for_runner() {
    for arg in "$@"; do
        case $arg in
        -e | -f | -x | -h | --help) return 0 ;;
        esac
    done
    return 1
}

# The shell in its copy of the staged folder. Files the build changed
# replace their copies; a settings file the shell wrote since is newer and
# stays. A copy is replaced, never written into, so a shell still running
# keeps its program.
start_shell() {
    mkdir -p "$here/build/run"
    cp -R -p -u --remove-destination "$here/build/stage/." "$here/build/run/"
    exec "$here/build/run/rilshell"
}

if ! asks_for_runner "$@" && ! lines_on_input; then
    if [ $# -eq 0 ] && has_display; then
        start_shell
    elif [ ! -t 0 ]; then
        if has_display; then
            why="there is no terminal for the console"
        else
            why="there is no display for the shell and no terminal for the console"
        fi
        echo "run.sh: nothing starts: $why, and no lines come on standard input." >&2
        echo "Give -e LINE, -f FILE or -x FILE, or pipe lines in (./run.sh -h)." >&2
        exit 1
    fi
fi

# profile_names_home FILE: whether section [RIL] of the INI file gives RILHOME a value.
profile_names_home() {
    [ -f "$1" ] || return 1
    awk '
        /^[ \t]*[;#]/ { next }
        /^[ \t]*\[/ { s = $0; gsub(/[][ \t\r]/, "", s); in_ril = (toupper(s) == "RIL"); next }
        in_ril && index($0, "=") {
            key = substr($0, 1, index($0, "=") - 1); gsub(/[ \t]/, "", key)
            value = substr($0, index($0, "=") + 1); gsub(/[ \t\r"]/, "", value)
            if (toupper(key) == "RILHOME" && value != "") found = 1
        }
        END { exit found ? 0 : 1 }' "$1"
}

profile="${RIL_PROFILE:-${HOME:-}/.config/ril/ril.ini}"
if ! profile_names_home "$profile"; then
    set -- -H "$here/package/" "$@"
fi
exec "$here/build/tools/rilrun/rilrun" "$@"
