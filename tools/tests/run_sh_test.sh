#!/bin/sh
# run.sh as a user meets it, on a small tree laid out as the clone: run.sh
# and its helpers as they are, the real staging of the package folder, and
# two small programs in place of the runner and the shell that print where
# they run and with what (the shell also writes its settings into its own
# folder, as rilshell does at exit).
#   - the runner keeps the caller's working folder and gets the package as
#     its home;
#   - a later start with nothing changed builds nothing, configures nothing
#     and prints nothing;
#   - with a display and nothing that asks for the runner the shell starts,
#     also without a terminal; with neither display nor terminal nor lines
#     to read, run.sh says why nothing starts and exits 1;
#   - the shell runs in a copy of the staged folder, which stays as built:
#     after the shell ran and a rebuild, the settings file packed from the
#     staged folder is the package folder's.
# Usage: run_sh_test.sh SOURCE SCRATCH
set -eu
source=$1
work=$2
rm -rf "$work"
tree="$work/clone"
mkdir -p "$tree/tools" "$tree/cmake" "$tree/stubs" "$tree/package/datasets" "$work/user"
cp "$source/run.sh" "$tree/"
cp "$source/tools/packages.sh" "$source/tools/build_if_needed.sh" "$tree/tools/"
cp "$source/cmake/RilStage.cmake" "$source/cmake/RilHelpManual.cmake" "$tree/cmake/"
printf '#topic:\nHelp\n#end\n' >"$tree/package/help.txt"
printf '[MAIN]\nLeft=100\n' >"$tree/package/rilshell.ini"
printf 'x\n1\n' >"$tree/package/datasets/x.txt"

cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(clone C)
file(APPEND ${CMAKE_BINARY_DIR}/configures "configured\n")
if(RIL_BUILD_TESTS)
endif()
include(cmake/RilStage.cmake)
add_executable(rilrun stubs/rilrun.c)
set_target_properties(rilrun PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools/rilrun)
add_executable(rilshell stubs/rilshell.c)
ril_add_stage(DIR ${CMAKE_BINARY_DIR}/stage PROGRAMS rilshell PACKAGE ${CMAKE_SOURCE_DIR}/package)
# Packs the staged folder as the setup package does: here its settings file.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packed_rilshell.ini
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/stage/rilshell.ini ${CMAKE_BINARY_DIR}/packed_rilshell.ini
  DEPENDS ril_stage ${RIL_STAGE_STAMP})
add_custom_target(package_stage ALL DEPENDS ${CMAKE_BINARY_DIR}/packed_rilshell.ini)
CMAKE
cat >"$tree/stubs/rilrun.c" <<'C'
#include <stdio.h>
#include <unistd.h>
int main(int argc, char **argv)
{
    char folder[4096], line[256];
    printf("rilrun in %s:", getcwd(folder, sizeof folder) ? folder : "?");
    for (int i = 1; i < argc; i++)
        printf(" [%s]", argv[i]);
    printf("\n");
    while (!isatty(0) && fgets(line, sizeof line, stdin))
        printf("read %s", line);
    return 0;
}
C
cat >"$tree/stubs/rilshell.c" <<'C'
#include <stdio.h>
#include <string.h>
#include <unistd.h>
int main(void)
{
    char folder[4096], line[256];
    ssize_t n = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (n <= 0)
        return 1;
    folder[n] = '\0';
    *strrchr(folder, '/') = '\0';
    if (chdir(folder) != 0)
        return 1;
    printf("rilshell in %s\n", folder);
    FILE *ini = fopen("rilshell.ini", "r");
    while (ini && fgets(line, sizeof line, ini))
        printf("settings %s", line);
    if (ini)
        fclose(ini);
    ini = fopen("rilshell.ini", "a");
    if (!ini)
        return 1;
    fputs("Top=200\n", ini);
    fclose(ini);
    return 0;
}
C
printf '[RIL]\n' >"$work/ril.ini"
export RIL_PROFILE="$work/ril.ini"

failed=0
fail() {
    echo "$1"
    shift
    for file in "$@"; do
        echo "--- $file"
        cat "$file"
    done
    failed=1
}
# start NAME ARGS...: runs run.sh from the user's folder, without a display
# unless the caller exports one; stdin is /dev/null unless redirected.
start() {
    name=$1
    shift
    rc=0
    (cd "$work/user" && sh "$tree/run.sh" "$@") >"$work/$name.out" 2>"$work/$name.err" || rc=$?
    echo "$rc" >"$work/$name.rc"
}
# at_terminal NAME ARGS...: start at a terminal (a pseudo-terminal made by
# script), its output with plain line ends.
at_terminal() {
    name=$1
    shift
    rc=0
    (cd "$work/user" && script -qec "sh $tree/run.sh $*" /dev/null) </dev/null >"$work/$name.tty" || rc=$?
    tr -d '\r' <"$work/$name.tty" >"$work/$name.out"
    : >"$work/$name.err"
    echo "$rc" >"$work/$name.rc"
}
expect_rc() {
    [ "$(cat "$work/$1.rc")" = "$2" ] || fail "$1: exit $(cat "$work/$1.rc"), not $2" "$work/$1.out" "$work/$1.err"
}
expect_out() {
    grep -qxF -- "$2" "$work/$1.out" || fail "$1: no line '$2'" "$work/$1.out" "$work/$1.err"
}
expect_quiet() {
    [ ! -s "$work/$1.err" ] || fail "$1: printed on stderr" "$work/$1.err"
}
configures() {
    wc -l <"$tree/build/configures"
}

unset DISPLAY WAYLAND_DISPLAY || true
home="[-H] [$tree/package/]"

start first -f job.cmd </dev/null
expect_rc first 0
expect_out first "rilrun in $work/user: $home [-f] [job.cmd]"
grep -q "Linking C executable" "$work/first.err" || fail "first: no build lines" "$work/first.err"

start later -e "load x.tsv" </dev/null
expect_rc later 0
expect_out later "rilrun in $work/user: $home [-e] [load x.tsv]"
expect_quiet later
[ "$(configures)" -eq 1 ] || fail "a start with nothing changed configured CMake again"

printf 'help\n' >"$work/lines"
DISPLAY=:99 start piped <"$work/lines"
expect_rc piped 0
expect_out piped "rilrun in $work/user: $home"
expect_out piped "read help"

start nothing </dev/null
expect_rc nothing 1
grep -q "no display for the shell and no terminal for the console" "$work/nothing.err" ||
    fail "nothing: no reason given" "$work/nothing.err"
[ ! -s "$work/nothing.out" ] || fail "nothing: printed on stdout" "$work/nothing.out"

DISPLAY=:99 start options --typed </dev/null
expect_rc options 1
grep -q "no terminal for the console" "$work/options.err" || fail "options: no reason given" "$work/options.err"

DISPLAY=:99 at_terminal shell
expect_rc shell 0
expect_out shell "rilshell in $tree/build/run"
expect_out shell "settings Left=100"
cmp -s "$tree/package/rilshell.ini" "$tree/build/stage/rilshell.ini" ||
    fail "the shell changed the staged settings file" "$tree/build/stage/rilshell.ini"

# As a desktop launcher starts it: no terminal, stdin /dev/null. The staged
# folder is as it was, so nothing is built, and the shell finds the settings
# it wrote.
DISPLAY=:99 start launcher </dev/null
expect_rc launcher 0
expect_quiet launcher
expect_out launcher "rilshell in $tree/build/run"
expect_out launcher "settings Top=200"
cmp -s "$tree/package/rilshell.ini" "$tree/build/packed_rilshell.ini" ||
    fail "the packed settings file is not the package's" "$tree/build/packed_rilshell.ini"
cmp -s "$tree/package/rilshell.ini" "$tree/build/stage/rilshell.ini" ||
    fail "the shell changed the staged settings file" "$tree/build/stage/rilshell.ini"

# New settings in the package reach the copy.
sleep 1
printf '[MAIN]\nLeft=150\n' >"$tree/package/rilshell.ini"
DISPLAY=:99 start new_settings </dev/null
expect_out new_settings "settings Left=150"
[ "$(configures)" -eq 1 ] || fail "a changed package file configured CMake again"

[ $failed -eq 0 ] && rm -rf "$work"
exit $failed
