#!/bin/sh
# tools/plain_check.sh BUILD [WORK [NINJA-OPTIONS...]]: the test programs'
# sources that the build folder BUILD compiles (its compile_commands.json),
# compiled again as a build without the sanitizers has them: no -fsanitize,
# NDEBUG defined, optimising. clang stops after its diagnostics (-fsyntax-only) and every
# warning is an error, as in the test builds, so a helper that only the
# sanitizer builds call, or a variable that only a checked invariant reads,
# fails here and not first in a Release build with tests.
#
# What is checked: every source under a tests/ or testing/ folder and in
# fuzz/ (but what moc makes), and every other source that itself names what
# differs between the two builds (NDEBUG, assert, RIL_ASSERT, SHELL_ASSERT,
# the sanitizers' macros); the others read the same in both builds, and the
# sanitizer build has compiled them already. The precompiled header of the
# sanitizer builds is left out, as the optimised builds leave it out: a
# test source must include what it uses.
# clang warns of three things GCC's warnings let pass, which are left out:
# a sign change under -Wconversion (GCC has -Wsign-conversion for that), a
# format that is a constant but no literal, a lambda capture not used.
#
# The checks run under Ninja in WORK (default BUILD/plain-check; -j3, for
# one, after it), so a second run checks only the sources that changed.
set -eu
[ $# -ge 1 ] || { echo "usage: plain_check.sh BUILD [WORK [NINJA-OPTIONS...]]" >&2; exit 2; }
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=${2:-$build/plain-check}
shift $(($# < 2 ? $# : 2))
mkdir -p "$work"
work=$(cd "$work" && pwd)
commands="$build/compile_commands.json"

# The other sources that name what differs.
sed -n 's/^  "file": "\(.*\)",\{0,1\}$/\1/p' "$commands" | sort -u |
    grep -v -e '/tests/' -e '/testing/' -e "^$source/fuzz/" |
    xargs grep -lE 'NDEBUG|RIL_ASSERT|SHELL_ASSERT|__SANITIZE_|__has_feature|[^_[:alnum:]]assert\(' \
        >"$work/differing.txt" || true

# compile_commands.json as CMake writes it: one key per line. Each source
# checked becomes a Ninja edge whose stamp is named after its object.
awk -v work="$work" -v source="$source" '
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
        if (t[i] == "-include" && t[i + 1] ~ /cmake_pch/) {
            i++
            continue
        }
        if (t[i] ~ /^-(fsanitize=|fno-sanitize-recover=|O|g)/ || t[i] ~ /^-(c|fno-omit-frame-pointer|Winvalid-pch)$/)
            continue
        out = out " " t[i]
    }
    return out " -O2 -DNDEBUG -Wno-sign-conversion -Wno-format-nonliteral -Wno-unused-lambda-capture" \
        " -Wno-unknown-warning-option"
}
function checked(file) {
    if (file ~ /_autogen\//)
        return 0  # what moc made
    return file ~ /\/tests\// || file ~ /\/testing\// || index(file, source "/fuzz/") == 1 || (file in differing)
}
FNR == NR { differing[$0] = 1; next }
FNR == 1 {
    print "rule check"
    print "  command = cd $dir && $flags -fsyntax-only $in -MD -MF $out.d && touch $out"
    print "  depfile = $out.d"
    print "  deps = gcc"
    print "  description = plain $in"
}
/^  "directory": / { dir = value($0) }
/^  "command": / { cmd = value($0) }
/^  "file": / { file = value($0) }
/^},?$/ {
    if (!checked(file))
        next
    flags = plain_flags(cmd)
    gsub(/\$/, "$$", flags)
    printf "build %s/%s.ok: check %s\n  dir = %s\n  flags = %s\n", work, object, file, dir, flags
}
' "$work/differing.txt" "$commands" >"$work/build.ninja.new"
mv "$work/build.ninja.new" "$work/build.ninja"
exec ninja -C "$work" -k 0 "$@"
