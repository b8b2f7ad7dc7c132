# Sourced by run.sh.

# ril_build_if_needed SOURCE BUILD [CMAKE_ARGS...]: builds the Ninja build
# folder BUILD from SOURCE, the build's lines on stderr; prints nothing when
# nothing needs building. CMake configures the folder when it is new or the
# arguments changed; after that Ninja runs CMake again itself, only when a
# CMake file changed or a globbed folder gained or lost a source, so a start
# with nothing changed takes a fraction of a second. Ninja's line for its
# check of the globbed folders, which comes with every build, is left out.
ril_build_if_needed() {
    source_dir=$1
    build_dir=$2
    shift 2
    stamp="$build_dir/ril_configure_arguments"
    if [ ! -f "$build_dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$*" ]; then
        cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_SUPPRESS_REGENERATION=OFF "$@" >/dev/null ||
            return
        printf '%s\n' "$*" >"$stamp"
    fi
    status_file="$build_dir/ril_build_status"
    { cmake --build "$build_dir" 2>&1; echo $? >"$status_file"; } |
        grep --line-buffered -v -e '^\[[0-9]*/[0-9]*\] Re-checking globbed directories\.\.\.$' \
            -e '^ninja: no work to do\.$' >&2 || true
    return "$(cat "$status_file")"
}
