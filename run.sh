#!/bin/sh
# Installs what is missing, builds a release build in build/ and starts the main program:
# the desktop shell build/stage/rilshell when a display is there, no arguments are
# given and standard input is a terminal; the command-line runner rilrun otherwise.
# The engine's home (help texts, PostScript pieces) is the profile's RILHOME
# when the profile names one, else the package folder of this tree; a -H
# given to run.sh comes later and wins.
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
. tools/build_if_needed.sh
ril_install_packages $RIL_PACKAGES

# The build's lines go to stderr, so that piped output is the runner's alone,
# and only when something is built.
ril_build_if_needed . build -DCMAKE_BUILD_TYPE=Release -DRIL_BUILD_TESTS=OFF

if [ $# -eq 0 ] && [ -t 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    exec build/stage/rilshell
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
    set -- -H "$PWD/package/" "$@"
fi
exec build/tools/rilrun/rilrun "$@"
