#!/bin/sh
# Installs what is missing, builds a release build in build/ and starts the main program.
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
ril_install_packages $RIL_PACKAGES

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIL_BUILD_TESTS=OFF >/dev/null
cmake --build build
exec build/tools/rilrun/rilrun "$@"
