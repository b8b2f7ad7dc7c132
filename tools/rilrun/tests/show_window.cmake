# cmake -DRILRUN=... -DCASE=<dir>/<case> -DWORK=<scratch> -DWINDOW=<text>
#       [-DLOSE_AFTER=<file>] -P show_window.cmake
# Run under an X server (xvfb_run.sh): rilrun reads the lines of <case>.cmd
# from a pipe that stays open until a window whose line in
# `xwininfo -root -tree` holds WINDOW is on the screen, so the windows live
# while it is looked for. With LOSE_AFTER, only the lines up to "## the
# display goes away" come first; once the window is there and those lines
# have made <file> in the working folder, the server cuts rilrun off (xkill
# of the window's client) and the rest follow. rilrun's normalised output
# must equal <case>.display.out (RIL_UPDATE_GOLDEN=1 rewrites it). The same
# case without a display is an ordinary golden case.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/RilGoldenRules.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/ril.ini "[RIL]\nRILHOME=${WORK}/\n")
set(ENV{RIL_PROFILE} ${WORK}/ril.ini)

# The window comes when rilrun has started and run the lines before it,
# which takes a busy machine a while: the lines wait up to a minute.
set(feed [=[
marker="## the display goes away"
if [ -n "$2" ]; then sed "/^$marker/q" "$0"; else cat "$0"; fi
end=$(($(date +%s) + 60))
until xwininfo -root -tree | grep -qF -- "$1" && { [ -z "$2" ] || [ -e "$2" ]; }; do
    if [ "$(date +%s)" -ge "$end" ]; then
        echo "no window showing $1 (or no file $2):" >&2
        xwininfo -root -tree >&2
        exit 1
    fi
    sleep 0.05
done
if [ -n "$2" ]; then
    xkill -id "$(xwininfo -root -tree | grep -F -- "$1" | awk '{ print $1 }')" >&2
    sed "1,/^$marker/d" "$0"
fi
]=])
if(NOT DEFINED LOSE_AFTER)
  set(LOSE_AFTER "")
endif()
execute_process(
  COMMAND sh -c "${feed}" ${CASE}.cmd ${WINDOW} "${LOSE_AFTER}"
  COMMAND ${RILRUN}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULTS_VARIABLE results)
# rilrun exits 1 when a line failed (as the case's "show nosuch" does); a
# sanitizer's report fails the case.
if(NOT (results STREQUAL "0;0" OR results STREQUAL "0;1") OR err MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "the lines and rilrun ended with ${results}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
if(NOT err STREQUAL "")
  message("--- stderr\n${err}")
endif()

ril_golden_normalise(out ${WORK})
set(expected ${CASE}.display.out)
if("$ENV{RIL_UPDATE_GOLDEN}" STREQUAL "1")
  file(WRITE ${expected} "${out}")
  return()
endif()
file(READ ${expected} want)
if(NOT want STREQUAL out)
  file(WRITE ${WORK}/actual.out "${out}")
  execute_process(COMMAND diff -u ${expected} ${WORK}/actual.out OUTPUT_VARIABLE d)
  message(FATAL_ERROR "rilrun's output differs:\n${d}")
endif()
