# cmake -DWORK=<folder> -P floors_test.cmake
#
# The two include checks of the build on small trees of their own: the
# shell's floors (RilCheckShellIncludes.cmake) and the engine's
# (RilCheckLayers.cmake). A tree that keeps to its floors passes; each case
# that breaks one fails the check with a message that names the including
# file and the header it reaches.
set(_checks ${CMAKE_CURRENT_LIST_DIR}/..)
file(REMOVE_RECURSE ${WORK})
set(_failures "")

# The shell's floors as shell/CMakeLists.txt would declare them, small.
set(_shell_rules "lib/core:\nlib/protocol:core\nlib/views:core,protocol\napp/script:\napp/mirror:script\napp/forms:script,mirror\n")
# A tree every case starts from: each folder includes what it may.
set(_shell_base
  "engine/include/ril.h=#pragma once"
  "engine/kernel/platform/invariants.h=#pragma once"
  "shell/lib/core/c.h=#include \"ril.h\""
  "shell/lib/protocol/p.h=#include \"core/c.h\""
  "shell/lib/views/v.cpp=#include \"protocol/p.h\"\n#include \"core/c.h\"\n#include <QWidget>"
  "shell/lib/tests/t.cpp=#include \"views/v.h\"\n#include \"protocol/p.h\""
  "shell/lib/views/v.h=#pragma once"
  "shell/app/script/s.h=#include \"core/c.h\""
  "shell/app/mirror/m.cpp=#include \"script/s.h\"\n#include \"views/v.h\""
  "shell/app/forms/f.cpp=#include \"mirror/m.h\""
  "shell/app/mirror/m.h=#pragma once"
  "shell/app/forms/f.h=#pragma once"
  "setup/core/k.cpp=#include \"k.h\""
  "setup/core/k.h=#pragma once")

# _tree(<dir> <files>...): writes each "path=text" below dir.
function(_tree dir)
  foreach(entry IN LISTS ARGN)
    string(FIND "${entry}" "=" _at)
    string(SUBSTRING "${entry}" 0 ${_at} _path)
    math(EXPR _at "${_at} + 1")
    string(SUBSTRING "${entry}" ${_at} -1 _text)
    file(WRITE ${dir}/${_path} "${_text}\n")
  endforeach()
endfunction()

# _expect(<case> <script> <dir> <defines> <expected text or PASS>): runs the
# check and notes a failure when it passes where it should fail, fails where
# it should pass, or its message lacks the expected text.
function(_expect name script dir defines expected)
  execute_process(COMMAND ${CMAKE_COMMAND} ${defines} -DSTAMP=${dir}/stamp -P ${script}
                  RESULT_VARIABLE _rc ERROR_VARIABLE _err OUTPUT_VARIABLE _out)
  string(REGEX REPLACE "[ \t\n]+" " " _err "${_err}")
  if(expected STREQUAL "PASS")
    if(NOT _rc EQUAL 0)
      set(_failures "${_failures}\n${name}: the check failed: ${_err}" PARENT_SCOPE)
    endif()
  elseif(_rc EQUAL 0)
    set(_failures "${_failures}\n${name}: the check passed" PARENT_SCOPE)
  else()
    string(FIND "${_err}" "${expected}" _found)
    if(_found LESS 0)
      set(_failures "${_failures}\n${name}: the message lacks \"${expected}\": ${_err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Shell cases: the file added to the base tree and what the check says.
set(_shell_cases
  "keeps_its_floors|shell/lib/core/extra.cpp=#include \"core/c.h\"|PASS"
  "a_lower_folder_reaches_up|shell/lib/core/c.cpp=#include \"protocol/p.h\"|shell/lib/core/c.cpp includes shell/lib/protocol/p.h (shell/lib/core uses: nothing)"
  "siblings_stay_apart|shell/app/mirror/n.cpp=#include \"forms/f.h\"|shell/app/mirror/n.cpp includes shell/app/forms/f.h (shell/app/mirror uses: script)"
  "the_library_knows_no_program|shell/lib/views/w.cpp=#include \"mirror/m.h\"|shell/lib/views/w.cpp includes shell/app/mirror/m.h (shell/lib includes nothing of shell/app)"
  "an_undeclared_folder|shell/lib/extra/e.cpp=#include \"core/c.h\"|shell/lib/extra/e.cpp includes shell/lib/core/c.h (shell/lib/extra is no floor"
  "no_engine_inside|shell/lib/views/x.cpp=#include \"kernel/platform/invariants.h\"|shell/lib/views/x.cpp includes kernel/platform/invariants.h (the shell uses only engine/include"
  "setup_stays_alone|setup/core/y.cpp=#include \"ril.h\"|setup/core/y.cpp includes ril.h (setup/ includes no engine or shell header)")
foreach(case IN LISTS _shell_cases)
  string(REPLACE "|" ";" _parts "${case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _added)
  list(GET _parts 2 _expected)
  set(_dir ${WORK}/shell_${_name})
  _tree(${_dir} ${_shell_base} "${_added}")
  file(WRITE ${_dir}/rules.txt "${_shell_rules}")
  _expect(shell.${_name} ${_checks}/RilCheckShellIncludes.cmake ${_dir}
          "-DROOT=${_dir};-DRULES_FILE=${_dir}/rules.txt" "${_expected}")
endforeach()

# Engine cases: two folders, kernel below data, and two kernel topics, each
# with its README.md line.
set(_engine_rules "kernel:\nkernel/platform:\nkernel/numbers:kernel/platform\ndata:kernel\n")
set(_engine_base
  "kernel/platform/README.md=What the platform gives."
  "kernel/numbers/README.md=Numbers."
  "kernel/platform/a.h=#pragma once"
  "kernel/numbers/n.cpp=#include \"kernel/platform/a.h\""
  "data/d.cpp=#include \"kernel/numbers/n.h\"\n#include \"ril.h\"")
set(_engine_cases
  "keeps_its_floors|data/e.cpp=#include \"kernel/platform/a.h\"|PASS"
  "a_lower_folder_reaches_up|kernel/k.cpp=#include \"data/d.h\"|engine/kernel/k.cpp: #include \"data/d.h\" (engine/kernel uses: kernel)"
  "a_lower_topic_reaches_up|kernel/platform/b.cpp=#include \"kernel/numbers/n.h\"|engine/kernel/platform/b.cpp: #include \"kernel/numbers/n.h\" (engine/kernel/platform uses: kernel/platform)"
  "a_topic_says_nothing|kernel/extra/x.h=#pragma once|Engine sub-folders without their README.md line: engine/kernel/extra")
foreach(case IN LISTS _engine_cases)
  string(REPLACE "|" ";" _parts "${case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _added)
  list(GET _parts 2 _expected)
  set(_dir ${WORK}/engine_${_name})
  _tree(${_dir}/engine ${_engine_base} "${_added}")
  file(WRITE ${_dir}/rules.txt "${_engine_rules}")
  _expect(engine.${_name} ${_checks}/RilCheckLayers.cmake ${_dir}
          "-DENGINE=${_dir}/engine;-DRULES_FILE=${_dir}/rules.txt" "${_expected}")
endforeach()

if(_failures)
  message(FATAL_ERROR "Floor checks that did not hold:${_failures}")
endif()
