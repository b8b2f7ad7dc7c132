# The shipped examples as tests: the worked survey job run from a folder that
# holds the package as a fresh clone does, its figures checked against bounds,
# and the file it saves read as the README says;
# the picture examples' drawing and mask checked; and the example data sets
# rebuilt by their generator byte for byte.
function(ril_add_example_tests)
  if(NOT RIL_BUILD_TESTS)
    return()
  endif()
  add_test(NAME golden.examples.survey
    COMMAND ${CMAKE_COMMAND}
      -DRILRUN=$<TARGET_FILE:rilrun>
      -DSOURCE=${PROJECT_SOURCE_DIR}
      -DWORK=${CMAKE_BINARY_DIR}/golden-work/golden.examples.survey
      -P ${PROJECT_SOURCE_DIR}/cmake/RilExampleRun.cmake)
  set_tests_properties(golden.examples.survey PROPERTIES TIMEOUT 120
    FIXTURES_SETUP survey_imputed_file)

  # The README's lines that read the saved survey with pandas and with R.
  foreach(reader pandas R)
    add_test(NAME examples.survey_file_${reader}
      COMMAND sh ${PROJECT_SOURCE_DIR}/tools/tests/survey_readers_test.sh ${reader}
        ${PROJECT_SOURCE_DIR}/README.md
        ${CMAKE_BINARY_DIR}/golden-work/golden.examples.survey/survey_imputed.txt
        ${CMAKE_BINARY_DIR}/golden-work/examples.survey_file_${reader})
    set_tests_properties(examples.survey_file_${reader} PROPERTIES
      FIXTURES_REQUIRED survey_imputed_file SKIP_RETURN_CODE 77)
  endforeach()

  find_program(RIL_GHOSTSCRIPT gs)
  add_test(NAME golden.examples.pictures
    COMMAND ${CMAKE_COMMAND}
      -DRILRUN=$<TARGET_FILE:rilrun>
      -DSOURCE=${PROJECT_SOURCE_DIR}
      -DWORK=${CMAKE_BINARY_DIR}/golden-work/golden.examples.pictures
      "-DGS=$<$<BOOL:${RIL_GHOSTSCRIPT}>:${RIL_GHOSTSCRIPT}>"
      -P ${PROJECT_SOURCE_DIR}/cmake/RilPictureRun.cmake)

  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(Python3_Interpreter_FOUND)
    add_test(NAME examples.datasets_rebuild
      COMMAND ${CMAKE_COMMAND}
        -DPYTHON=${Python3_EXECUTABLE}
        -DDATASETS=${PROJECT_SOURCE_DIR}/package/datasets
        -DWORK=${CMAKE_BINARY_DIR}/golden-work/examples.datasets_rebuild
        -P ${PROJECT_SOURCE_DIR}/cmake/RilDatasetsRebuild.cmake)
  endif()
endfunction()
