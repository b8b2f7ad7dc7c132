# cmake -DRILRUN=... -DSOURCE=<source tree> -DWORK=<scratch> [-DGS=gs] -P RilPictureRun.cmake
# Runs the picture examples as a user does from the root of a fresh clone,
# each twice in one session: package/examples/clusters_map.cmd must draw its
# 16 map nodes into clusters_map.eps (which Ghostscript, when given, must
# render), and package/examples/shapes.cmd must save a mask that reads back
# with the black pixels it reported; then both once from another folder.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/RilExampleFolder.cmake)

run_examples(-f package/examples/clusters_map.cmd -e "runcmd package/examples/clusters_map.cmd"
             -f package/examples/shapes.cmd -e "runcmd package/examples/shapes.cmd")

set(failed "")

# The map's last layer: one polygon drawn per node.
set(eps ${WORK}/clusters_map.eps)
if(NOT EXISTS ${eps})
  set(failed "${failed}\n  clusters_map.eps was not written")
else()
  file(STRINGS ${eps} polygons REGEX "^[0-9]+ Poly$")
  list(LENGTH polygons n)
  if(NOT n EQUAL 16)
    set(failed "${failed}\n  clusters_map.eps draws ${n} node polygons, not 16")
  endif()
  if(GS)
    execute_process(COMMAND ${GS} -q -dBATCH -dNOPAUSE -dSAFER -dEPSCrop -sDEVICE=png16m -r36
        -sOutputFile=${WORK}/clusters_map.png ${eps}
      OUTPUT_VARIABLE gs_out ERROR_VARIABLE gs_err RESULT_VARIABLE gs_rc)
    if(NOT gs_rc EQUAL 0 OR NOT gs_err STREQUAL "" OR NOT EXISTS ${WORK}/clusters_map.png)
      set(failed "${failed}\n  Ghostscript refused clusters_map.eps (exit ${gs_rc}):\n${gs_out}${gs_err}")
    endif()
  endif()
endif()

# The mask: its black pixels as reported, twice, and as read back.
string(REGEX MATCHALL "Black pixels of the mask: [0-9]+ of 3072" reported "${out}")
if(NOT reported STREQUAL "Black pixels of the mask: 1196 of 3072;Black pixels of the mask: 1196 of 3072")
  set(failed "${failed}\n  the shapes job reported '${reported}'")
endif()
if(NOT EXISTS ${WORK}/shapes_mask.gif)
  set(failed "${failed}\n  shapes_mask.gif was not written")
else()
  execute_process(COMMAND ${RILRUN} --fail-on-error -e "loadimg shapes_mask.gif back"
      -e "cnvimg -in back -out grey -gray" -e "photohisto grey -fout levels" -e "echo \${levels[0]} \${levels[255]}"
    WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE back_out RESULT_VARIABLE back_rc)
  if(NOT back_rc EQUAL 0 OR NOT back_out MATCHES "\n1196 1876\n")
    set(failed "${failed}\n  shapes_mask.gif reads back as:\n${back_out}")
  endif()
endif()

# From another working folder, as "cd ~/mydata && ~/ril/run.sh -f
# ~/ril/package/examples/shapes.cmd" runs them: the data come from the
# engine's home, the pictures land in that folder.
set(elsewhere ${WORK}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere})
execute_process(COMMAND ${RILRUN} --fail-on-error -H ${SOURCE}/package/
    -f ${SOURCE}/package/examples/clusters_map.cmd -f ${SOURCE}/package/examples/shapes.cmd
  WORKING_DIRECTORY ${elsewhere} OUTPUT_VARIABLE elsewhere_out RESULT_VARIABLE elsewhere_rc)
if(NOT elsewhere_rc EQUAL 0 OR elsewhere_out MATCHES "Returned error"
   OR NOT EXISTS ${elsewhere}/clusters_map.eps OR NOT EXISTS ${elsewhere}/shapes_mask.gif)
  set(failed "${failed}\n  run from another folder (exit ${elsewhere_rc}):\n${elsewhere_out}")
endif()

if(failed)
  message(FATAL_ERROR "picture examples:${failed}\n--- stdout\n${out}")
endif()
