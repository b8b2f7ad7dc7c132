# cmake -DWORK=<folder> -P help_manual_test.cmake
#
# The commands' manual made from a small help file (markup characters, the
# characters a CMake list cannot hold, "##" lines inside and outside
# sections, a group heading) equals the page kept beside it.
set(_here ${CMAKE_CURRENT_LIST_DIR}/help_manual)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DHELP=${_here}/help.txt -DOUT=${WORK}/usrman.html
                        -P ${CMAKE_CURRENT_LIST_DIR}/../RilHelpManual.cmake
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "RilHelpManual.cmake failed (${_rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${_here}/usrman.html ${WORK}/usrman.html
                RESULT_VARIABLE _differ)
if(NOT _differ EQUAL 0)
  message(FATAL_ERROR "${WORK}/usrman.html differs from ${_here}/usrman.html")
endif()
