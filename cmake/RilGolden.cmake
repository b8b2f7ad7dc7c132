# ril_add_golden_tests(<dir>): one CTest per <case>.cmd in <dir>. The case runs
# `rilrun < <case>.cmd` in a scratch directory holding a copy of <case>.in/;
# its normalised stdout must equal <case>.out and every file of <case>.expect/
# must equal the file the run produced. RIL_UPDATE_GOLDEN=1 rewrites them.
function(ril_add_golden_tests dir)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${dir})
  string(REPLACE "/" "." _prefix "${_rel}")
  string(REPLACE ".tests.golden" "" _prefix "${_prefix}")
  _ril_golden_cases(${dir} ${_prefix})
endfunction()

# ril_add_staged_golden_tests(<dir> <prefix> <staged folder>): the same for
# cases of the shipped application, each run in a copy of the staged folder
# (its programs left out: rilrun brings the engine) with <case>.in/ copied
# over it. The tests are named golden.<prefix>.<case>.
function(ril_add_staged_golden_tests dir prefix stage)
  _ril_golden_cases(${dir} ${prefix} -DSTAGE=${stage})
endfunction()

# ril_add_golden_variant(<dir> <case> <name> <environment> [<expected stderr>]):
# the case <dir>/<case>.cmd once more, as golden.<prefix>.<case>.<name>, with
# the environment variable given ("NAME=value"); its output must still equal
# <case>.out. With an expected stderr file, what rilrun writes on standard
# error must equal that file too.
function(ril_add_golden_variant dir case name environment)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${dir})
  string(REPLACE "/" "." _prefix "${_rel}")
  string(REPLACE ".tests.golden" "" _prefix "${_prefix}")
  set(_name "golden.${_prefix}.${case}.${name}")
  set(_err "")
  if(ARGC GREATER 4)
    set(_err -DERR=${ARGV4})
  endif()
  _ril_golden_test(${_name} ${dir}/${case} ${_err})
  set_tests_properties(${_name} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

function(_ril_golden_cases dir prefix)
  file(GLOB _cases CONFIGURE_DEPENDS ${dir}/*.cmd)
  foreach(cmd IN LISTS _cases)
    get_filename_component(_case ${cmd} NAME_WE)
    _ril_golden_test("golden.${prefix}.${_case}" ${dir}/${_case} ${ARGN})
  endforeach()
endfunction()

# _ril_golden_test(<name> <dir>/<case> [<-D options of RilGoldenRun>...])
function(_ril_golden_test name case)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND}
      -DRILRUN=$<TARGET_FILE:rilrun>
      -DCASE=${case}
      -DWORK=${CMAKE_BINARY_DIR}/golden-work/${name}
      ${ARGN}
      -P ${PROJECT_SOURCE_DIR}/cmake/RilGoldenRun.cmake)
endfunction()
