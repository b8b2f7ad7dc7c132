# Debian packages the build needs: the one list both set-up scripts use.
# Sourced by run.sh and test.sh.

RIL_PACKAGES="cmake ninja-build g++ libgtest-dev libgmock-dev locales pkg-config libcairo2-dev libx11-dev libx11-xcb-dev libxcb1-dev libxtst-dev x11-utils libedit-dev fonts-dejavu-core ghostscript qt6-base-dev qt6-svg-dev xvfb xauth"
# What test.sh needs beside them: clang for the shell's check build and the
# plain check, LLVM's linker for the many sanitizer test programs (the
# build links with the default linker where it is missing).
RIL_TEST_PACKAGES="clang libclang-rt-dev lld"
RIL_BENCH_PACKAGES="libbenchmark-dev r-base-core r-cran-mice r-cran-mass r-cran-kohonen python3-sklearn python3-pandas python3-skimage libopenblas0-pthread"

# ril_install_packages PKG...: installs the packages that are not installed yet,
# without questions; the package index is refreshed only when one is missing.
# One query asks for all of them: run.sh starts at once when nothing is missing.
ril_install_packages() {
    installed=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "$@" 2>/dev/null |
        awk '$1 == "installed" { printf "%s ", $2 }')"
    missing=""
    for pkg in "$@"; do
        case "$installed" in
        *" $pkg "*) ;;
        *) missing="$missing $pkg" ;;
        esac
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    sudo_cmd=""
    if [ "$(id -u)" != 0 ]; then
        sudo_cmd="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update -qq &&
        $sudo_cmd apt-get install -y -qq --no-install-recommends $missing </dev/null
}

# ril_make_locale NAME: makes a locale such as de_DE.UTF-8 when the system
# lacks it (the locale test runs under a decimal-comma locale).
ril_make_locale() {
    wanted=$(echo "$1" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
    if locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/' | grep -qx "$wanted"; then
        return 0
    fi
    echo "Making the locale $1"
    sudo_cmd=""
    if [ "$(id -u)" != 0 ]; then
        sudo_cmd="sudo"
    fi
    $sudo_cmd localedef -i "${1%%.*}" -f "${1#*.}" "$1" ||
        echo "warning: cannot make the locale $1; the locale test will skip"
}
