# -H DIR works with and without a trailing "/": help reads DIR/help.txt.
set(home ${CMAKE_CURRENT_BINARY_DIR}/rilrun-home)
file(REMOVE_RECURSE ${home})
file(WRITE ${home}/help.txt "#topic\nThe general help of a test home\n#end\n")
foreach(given IN ITEMS "${home}" "${home}/")
  execute_process(COMMAND ${RILRUN} -H ${given} -e help
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "The general help of a test home")
    message(FATAL_ERROR "-H ${given}: exit ${rc}, output '${out}', stderr '${err}'")
  endif()
endforeach()
file(REMOVE_RECURSE ${home})
