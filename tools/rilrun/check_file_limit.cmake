# Under a file-size limit (ulimit -f: setrlimit RLIMIT_FSIZE in the shell
# that starts rilrun), a save that grows past it fails as a save on a full
# disk does: the line answers an error that names the file and the reason,
# the old file stays byte for byte, no file of the save is left behind,
# and the session goes on to its next line.
set(dir ${CMAKE_CURRENT_BINARY_DIR}/file-limit)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(WRITE ${dir}/out.txt "the old file\n")
file(WRITE ${dir}/ril.ini "[RIL]\n")
set(ENV{RIL_PROFILE} ${dir}/ril.ini)
# 100,000 records write some 200 KB; the limit is 64 blocks of 512 bytes.
file(WRITE ${dir}/job.stdin
  "setdata -f /big.x -len 100000 -t int -vals 0=7;\n"
  "save /big -o out.txt -t text\n"
  "echo still here\n")
execute_process(COMMAND sh -c "ulimit -f 64 && exec \"$0\"" ${RILRUN}
  WORKING_DIRECTORY ${dir} INPUT_FILE ${dir}/job.stdin TIMEOUT 60
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)

set(failed "")
if(NOT rc STREQUAL "1")
  string(APPEND failed "\n  exit status ${rc}, not 1 (a line failed)")
endif()
if(NOT out MATCHES "Cannot write out.txt: File too large\n")
  string(APPEND failed "\n  no report of the file that grew too large")
endif()
if(NOT out MATCHES "\nstill here\n")
  string(APPEND failed "\n  the session did not go on after the save")
endif()
file(READ ${dir}/out.txt old)
if(NOT old STREQUAL "the old file\n")
  string(APPEND failed "\n  out.txt changed")
endif()
file(GLOB left RELATIVE ${dir} ${dir}/* ${dir}/.*)
list(SORT left)
if(NOT left STREQUAL "job.stdin;out.txt;ril.ini")
  string(APPEND failed "\n  files in the folder: ${left}")
endif()
if(failed)
  message(FATAL_ERROR "rilrun under ulimit -f:${failed}\n${out}${err}")
endif()
