# Included by the example runs: lays out WORK as the root of a fresh clone
# (a link to the package, so a job's output files land in WORK) with an
# empty profile, and runs rilrun there.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(CREATE_LINK ${SOURCE}/package ${WORK}/package SYMBOLIC)
file(WRITE ${WORK}/ril.ini "[RIL]\n")
set(ENV{RIL_PROFILE} ${WORK}/ril.ini)

# run_examples(<arguments of rilrun>...): runs rilrun with the package as its
# home, stopping at the first error; a failure or an error report ends the
# test. Sets `out` to what it printed.
macro(run_examples)
  execute_process(COMMAND ${RILRUN} --fail-on-error -H ${SOURCE}/package/ ${ARGN}
    WORKING_DIRECTORY ${WORK}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR out MATCHES "Returned error")
    message(FATAL_ERROR "an example failed (exit ${rc})\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
endmacro()
