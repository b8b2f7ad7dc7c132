# Debian packages the build needs: the one list both set-up scripts use.
# Sourced by run.sh and test.sh.

RIL_PACKAGES="cmake ninja-build g++ libgtest-dev libgmock-dev"
RIL_BENCH_PACKAGES="libbenchmark-dev"

# ril_install_packages PKG...: installs the packages that are not installed yet,
# without questions; the package index is refreshed only when one is missing.
ril_install_packages() {
    missing=""
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $pkg"
        fi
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
