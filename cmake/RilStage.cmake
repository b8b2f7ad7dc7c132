# ril_add_stage(DIR <folder> PROGRAMS <target>... PACKAGE <folder>
#               HEADERS <file>...): lays the folder out as an installed one,
# with the targets' files at its top, the package folder's files (hidden ones
# left out) beside them and the HEADERS in include/, so that a host program
# builds from the folder alone. Files are
# copied, never linked: the programs run from there and write there (the
# shell its rilshell.ini), the setup program packs it. The target
# ril_stage, built by default, makes it; RIL_STAGE_DIR names it and
# RIL_STAGE_STAMP is a file touched whenever a staged file changes (what
# packs the folder depends on it). The commands' manual rilhelp/usrman.html
# is made here from the package's help.txt, its one source.
function(ril_add_stage)
  cmake_parse_arguments(PARSE_ARGV 0 _s "" "DIR;PACKAGE" "PROGRAMS;HEADERS")
  set(RIL_STAGE_DIR ${_s_DIR} CACHE INTERNAL "The staged folder")
  set(RIL_STAGE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/ril_stage.stamp CACHE INTERNAL "Touched when the staged folder changes")
  set(_outputs)
  foreach(target IN LISTS _s_PROGRAMS)
    set(_out ${_s_DIR}/$<TARGET_FILE_NAME:${target}>)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.staged
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_s_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${_out}
      COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/${target}.staged
      DEPENDS ${target} $<TARGET_FILE:${target}>
      COMMENT "Staging ${target}" VERBATIM)
    list(APPEND _outputs ${CMAKE_CURRENT_BINARY_DIR}/${target}.staged)
  endforeach()
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${_s_PACKAGE} ${_s_PACKAGE}/*)
  list(FILTER _files EXCLUDE REGEX "(^|/)\\.")
  foreach(file IN LISTS _files)
    add_custom_command(OUTPUT ${_s_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${_s_PACKAGE}/${file} ${_s_DIR}/${file}
      DEPENDS ${_s_PACKAGE}/${file} VERBATIM)
    list(APPEND _outputs ${_s_DIR}/${file})
  endforeach()
  foreach(header IN LISTS _s_HEADERS)
    get_filename_component(_name ${header} NAME)
    add_custom_command(OUTPUT ${_s_DIR}/include/${_name}
      COMMAND ${CMAKE_COMMAND} -E copy ${header} ${_s_DIR}/include/${_name}
      DEPENDS ${header} VERBATIM)
    list(APPEND _outputs ${_s_DIR}/include/${_name})
  endforeach()
  set(_manual ${_s_DIR}/rilhelp/usrman.html)
  set(_script ${PROJECT_SOURCE_DIR}/cmake/RilHelpManual.cmake)
  add_custom_command(OUTPUT ${_manual}
    COMMAND ${CMAKE_COMMAND} -DHELP=${_s_PACKAGE}/help.txt -DOUT=${_manual} -P ${_script}
    DEPENDS ${_s_PACKAGE}/help.txt ${_script}
    COMMENT "Writing rilhelp/usrman.html from help.txt" VERBATIM)
  list(APPEND _outputs ${_manual})
  add_custom_command(OUTPUT ${RIL_STAGE_STAMP}
    COMMAND ${CMAKE_COMMAND} -E touch ${RIL_STAGE_STAMP}
    DEPENDS ${_outputs} VERBATIM)
  add_custom_target(ril_stage ALL DEPENDS ${RIL_STAGE_STAMP})
endfunction()
