# cmake -DPAKJOIN=<pakjoin> -DINSTALLER=<installer> -DSTAGE=<folder> -DOUT=<file>
#       [-DREQUIRES=<name>,<name>...] -P pack_stage.cmake
#
# Packs a staged folder into a copy of the installer, once the files the
# package cannot do without are there.
string(REPLACE "," ";" _required "${REQUIRES}")
foreach(name IN LISTS _required)
  if(NOT EXISTS "${STAGE}/${name}")
    message(FATAL_ERROR "The staged folder ${STAGE} lacks ${name}")
  endif()
endforeach()
execute_process(COMMAND ${PAKJOIN} ${INSTALLER} ${STAGE} ${OUT} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "pakjoin failed (${_rc})")
endif()
