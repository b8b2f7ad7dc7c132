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
