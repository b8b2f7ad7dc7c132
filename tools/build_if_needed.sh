# Sourced by run.sh.

# ril_build_if_needed SOURCE BUILD [CMAKE_ARGS...]: configures the Ninja build
# folder BUILD from SOURCE and builds it, the build's lines on stderr; prints
# nothing when nothing needs building. The sources are globbed afresh by every
# configure, so the build folder is made without its own regeneration check
# (which would print its line at every build), and Ninja's dry run tells
# whether anything needs building.
ril_build_if_needed() {
    source_dir=$1
    build_dir=$2
    shift 2
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_SUPPRESS_REGENERATION=ON "$@" >/dev/null
    if ninja -C "$build_dir" -n 2>/dev/null | tail -n 1 | grep -qx "ninja: no work to do."; then
        return 0
    fi
    cmake --build "$build_dir" >&2
}
