# With standard input not a terminal rilrun prints no prompt and no banner,
# and a bad option exits 2 with the usage text on stderr.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/piped.txt "")
execute_process(COMMAND ${RILRUN} INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/piped.txt
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "empty piped input: exit ${rc}, output '${out}'")
endif()
execute_process(COMMAND ${RILRUN} -q OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: rilrun")
  message(FATAL_ERROR "bad option: exit ${rc}, stderr '${err}'")
endif()
# What is wrong names the option or the file, before the usage text. -f
# takes only a regular file, and refuses any other at once: a FIFO without
# a writer would hold the open, a device may never end. A file larger than
# -f reads (a sparse one here) is refused before any line runs. A run that
# waits is ended after a while and fails the case.
set(dir ${CMAKE_CURRENT_BINARY_DIR}/usage-folder)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND mkfifo ${dir}/fifo)
execute_process(COMMAND truncate -s 65M ${dir}/large.cmd)
foreach(case
    "--bogus|rilrun: unknown option --bogus\n"
    "-e|rilrun: option -e needs a value\n"
    "-H|rilrun: option -H needs a value\n"
    "-x|rilrun: option -x needs a command file\n"
    "-f;${dir};-e;echo after|rilrun: cannot read ${dir}: Is a directory\n"
    "-f;${dir}/none.cmd;-e;echo after|rilrun: cannot read ${dir}/none.cmd: No such file or directory\n"
    "-f;${dir}/fifo;-e;echo after|rilrun: cannot read ${dir}/fifo: not a regular file\n"
    "-f;/dev/zero;-e;echo after|rilrun: cannot read /dev/zero: not a regular file\n"
    "-f;${dir}/large.cmd;-e;echo after|rilrun: cannot read ${dir}/large.cmd: more than 64 MB, the most -f reads\n")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts -1 want)
  list(REMOVE_AT parts -1)
  execute_process(COMMAND ${RILRUN} ${parts} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
    TIMEOUT 10)
  string(FIND "${err}" "${want}usage: rilrun" at)
  if(parts MATCHES "^-f")
    string(FIND "${err}" "${want}" at)
  endif()
  if(NOT rc EQUAL 2 OR NOT at EQUAL 0 OR out MATCHES "after")
    message(FATAL_ERROR "rilrun ${parts}: exit ${rc}, stdout '${out}', stderr '${err}', not starting '${want}'")
  endif()
endforeach()
# Piped lines run as they stand: the console's exit words reach the engine
# (and fail there, so the run exits 1).
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/piped.txt "exit\necho after\n")
execute_process(COMMAND ${RILRUN} INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/piped.txt
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT out STREQUAL "RIL> exit\n Returned error -320: No such command or script file\n  No command word, macro or command file named exit\nRIL> echo after\nafter\n")
  message(FATAL_ERROR "piped exit word: exit ${rc}, output '${out}'")
endif()
# The -10000 of an error printed above is shown only with --typed.
execute_process(COMMAND ${RILRUN} --typed -e nosuch OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT out MATCHES "named nosuch\nrc -10000\n$")
  message(FATAL_ERROR "typed error: exit ${rc}, output '${out}'")
endif()
