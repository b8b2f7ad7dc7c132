#!/bin/sh
# tools/plain_check.sh BUILD [WORK [NINJA-OPTIONS...]]: the test programs'
# sources that the build folder BUILD compiles (its compile_commands.json),
# compiled again as a build without the sanitizers has them: no -fsanitize,
# NDEBUG defined, optimising. clang stops after its diagnostics (-fsyntax-only) and every
# warning is an error, as in the test builds, so a helper that only the
# sanitizer builds call, or a variable that only a checked invariant reads,
# fails here and not first in a Release build with tests.
#
# What is checked (a unit of the sanitizer build's unity build stands for
# the sources it includes): every source of the engine's test executables,
# which the sanitizer build compiles eight to a unit (a test source must
# include what it uses, and one beside it in a unit may include it for
# it); every source in fuzz/, which ./fuzz.sh compiles with clang; every
# source that itself names what differs between the two builds (NDEBUG,
# assert, RIL_ASSERT, SHELL_ASSERT, the sanitizers' macros); and every
# other test source (under a tests/ or testing/ folder) that reaches such a
# name through the headers it includes, as BUILD's last build recorded them
# (a source it has not built yet is checked). The others read the same in
# both builds, and the sanitizer build has compiled them already with the
# optimised builds' compiler.
# clang warns of three things GCC's warnings let pass, which are left out:
# a sign change under -Wconversion (GCC has -Wsign-conversion for that), a
# format that is a constant but no literal, a lambda capture not used.
#
# A source whose first line is #include <gtest/gtest.h> reads that header
# from a precompiled one made with the source's own flags: the same text,
# parsed once for all of them.
#
# The checks run under Ninja in WORK (default BUILD/plain-check; -j3, for
# one, after it), so a second run checks only the sources that changed.
set -eu
[ $# -ge 1 ] || { echo "usage: plain_check.sh BUILD [WORK [NINJA-OPTIONS...]]" >&2; exit 2; }
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=${2:-$build/plain-check}
shift $(($# < 2 ? $# : 2))
mkdir -p "$work/pch"
work=$(cd "$work" && pwd)
commands="$build/compile_commands.json"

# The project's files that name what differs, and what each object of the
# last build included.
(cd "$source" && find engine shell setup fuzz tools -name '*.h' -o -name '*.c' -o -name '*.cpp') |
    sed "s|^|$source/|" |
    xargs grep -lE 'NDEBUG|RIL_ASSERT|SHELL_ASSERT|__SANITIZE_|__has_feature|[^_[:alnum:]]assert\(' \
        >"$work/differing.txt" || true
ninja -C "$build" -t deps >"$work/deps.txt" 2>/dev/null || : >"$work/deps.txt"
echo '#include <gtest/gtest.h>' >"$work/pch/gtest.h"

# compile_commands.json as CMake writes it: one key per line. Each source
# checked becomes a Ninja edge whose stamp is named after its object.
awk -v work="$work" -v source="$source" -v build="$build" '
function unescape(s) {
    gsub(/\\\\/, "\001", s)
    gsub(/\\"/, "\"", s)
    gsub(/\001/, "\\", s)
    return s
}
function value(line) {
    sub(/^[^:]*: "/, "", line)
    sub(/",?$/, "", line)
    return unescape(line)
}
# A path of the deps log (relative to the build folder or absolute) without
# its "." and ".." parts.
function absolute(path,    n, t, i, m, out) {
    if (path !~ /^\//)
        path = build "/" path
    n = split(path, t, "/")
    m = 0
    for (i = 2; i <= n; i++) {
        if (t[i] == "" || t[i] == ".")
            continue
        if (t[i] == "..") {
            if (m > 0)
                m--
            continue
        }
        kept[++m] = t[i]
    }
    out = ""
    for (i = 1; i <= m; i++)
        out = out "/" kept[i]
    return out
}
# The flags of the command without what the sanitizer build adds and
# without its source (the last word): CMake quotes no word of these
# commands with blanks inside. Sets `object`.
function plain_flags(c,    n, t, i, out) {
    n = split(c, t, " ")
    out = t[1] ~ /\+\+$/ ? "clang++" : "clang"
    for (i = 2; i < n; i++) {
        if (t[i] == "-o") {
            object = t[++i]
            continue
        }
        if (t[i] ~ /^-(fsanitize=|fno-sanitize-recover=|O|g)/ || t[i] ~ /^-(c|fno-omit-frame-pointer|Wno-shadow)$/)
            continue
        out = out " " t[i]
    }
    return out " -O2 -DNDEBUG -Wno-sign-conversion -Wno-format-nonliteral -Wno-unused-lambda-capture" \
        " -Wno-unknown-warning-option"
}
function is_test(file) {
    return file ~ /\/tests\// || file ~ /\/testing\//
}
function checked(file) {
    if (index(file, build "/") == 1)
        return 0  # what the build made (moc, the table of texts)
    if (in_engine_unit || index(file, source "/fuzz/") == 1 || (file in differing))
        return 1
    return is_test(file) && (!(object in built) || (object in reaches))
}
# The first line of the source that is neither blank nor a comment.
function first_line(file,    line, in_comment) {
    in_comment = 0
    while ((getline line < file) > 0) {
        if (in_comment) {
            if (line ~ /\*\//)
                in_comment = 0
            continue
        }
        if (line ~ /^[ \t]*$/ || line ~ /^[ \t]*\/\//)
            continue
        if (line ~ /^[ \t]*\/\*/) {
            in_comment = line !~ /\*\//
            continue
        }
        close(file)
        return line
    }
    close(file)
    return ""
}
FILENAME == ARGV[1] { differing[$0] = 1; next }
FILENAME == ARGV[2] {
    if ($0 ~ /: #deps /) {
        deps_of = $1
        sub(/:$/, "", deps_of)
        built[deps_of] = 1
    } else if (NF == 1 && (absolute($1) in differing)) {
        reaches[deps_of] = 1
    }
    next
}
FNR == 1 {
    print "rule check"
    print "  command = cd $dir && $flags $pch -fsyntax-only $in -MD -MF $out.d && touch $out"
    print "  depfile = $out.d"
    print "  deps = gcc"
    print "  description = plain $in"
    print "rule pch"
    print "  command = cd $dir && $flags -x c++-header $in -o $out -MD -MF $out.d"
    print "  depfile = $out.d"
    print "  deps = gcc"
    print "  description = plain precompiled $in"
}
/^  "directory": / { dir = value($0) }
/^  "command": / { cmd = value($0) }
/^  "file": / { file = value($0) }
# One check of a source, its stamp named after the object.
function check(file, stamp,    pch) {
    pch = ""
    if (first_line(file) ~ /^#include <gtest\/gtest\.h>[ \t]*$/) {
        if (!(flags in pch_of)) {
            pch_of[flags] = work "/pch/gtest_" (++pchs) ".pch"
            printf "build %s: pch %s/pch/gtest.h\n  dir = %s\n  flags = %s\n", pch_of[flags], work, dir, flags
        }
        pch = pch_of[flags]
    }
    if (pch != "")
        printf "build %s/%s.ok: check %s | %s\n  dir = %s\n  flags = %s\n  pch = -include-pch %s\n",
            work, stamp, file, pch, dir, flags, pch
    else
        printf "build %s/%s.ok: check %s\n  dir = %s\n  flags = %s\n", work, stamp, file, dir, flags
}
# A unit of a unity build (the test programs under the sanitizers) is the
# sources it includes, each checked alone.
function check_unit(unit,    line, part, n) {
    n = 0
    in_engine_unit = index(unit, build "/engine/") == 1
    while ((getline line < unit) > 0) {
        if (line !~ /^#include "/)
            continue
        part = line
        sub(/^#include "/, "", part)
        sub(/".*$/, "", part)
        if (checked(part))
            check(part, object "." (++n))
    }
    close(unit)
    in_engine_unit = 0
}
/^},?$/ {
    flags = plain_flags(cmd)
    gsub(/\$/, "$$", flags)
    if (index(file, build "/") == 1 && file ~ /\/Unity\/unity_[0-9]+_cxx\.cxx$/)
        check_unit(file)
    else if (checked(file))
        check(file, object)
}
' "$work/differing.txt" "$work/deps.txt" "$commands" >"$work/build.ninja.new"
mv "$work/build.ninja.new" "$work/build.ninja"
exec ninja -C "$work" -k 0 "$@"
