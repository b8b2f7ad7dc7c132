# A failing line of a file run by -f is named as runcmd and -x name it
# (" In FILE, line N: LINE"), in the log of cmdlog -o too; a line that
# fails inside a command file it runs is named there alone. Every run without a console exits 1 when a
# line failed, 0 when none did ("stop" is no failure).
set(dir ${CMAKE_CURRENT_BINARY_DIR}/file-report)
file(REMOVE_RECURSE ${dir})
file(WRITE ${dir}/job.cmd "echo one\nnosuchword here\nruncmd inner.cmd\nif -expr 1; -cmd nosuchword two:\r\necho end\n")
file(WRITE ${dir}/inner.cmd "echo inner\n@nosuchword inside\n")
file(WRITE ${dir}/logged.cmd "cmdlog -o session.log\nnosuchword logged\necho after\n")
file(WRITE ${dir}/fine.cmd "echo fine\nstop\n")
# Line ends as editors on any system save them, after a UTF-8 byte-order mark.
string(ASCII 239 187 191 bom)
file(WRITE ${dir}/ends.cmd "${bom}echo one\recho two\r\nnosuchword three\recho four\n")
file(WRITE ${dir}/ril.ini "[RIL]\n")
set(ENV{RIL_PROFILE} ${dir}/ril.ini)

set(failed "")
# run(<name> <expected exit status> <rilrun arguments>...): sets out_<name>.
function(run name want)
  execute_process(COMMAND ${RILRUN} ${ARGN} WORKING_DIRECTORY ${dir}
    INPUT_FILE ${dir}/${name}.stdin
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(out_${name} "${out}" PARENT_SCOPE)
  if(NOT rc EQUAL want)
    set(failed "${failed}\n  ${name}: exit ${rc}, not ${want}\n${out}${err}" PARENT_SCOPE)
  endif()
endfunction()
# expect(<name> <regex> [NOT]): what run <name> printed must (not) match.
function(expect name regex)
  if(ARGV2 STREQUAL "NOT")
    if("${out_${name}}" MATCHES "${regex}")
      set(failed "${failed}\n  ${name} prints '${regex}':\n${out_${name}}" PARENT_SCOPE)
    endif()
  elseif(NOT "${out_${name}}" MATCHES "${regex}")
    set(failed "${failed}\n  ${name} lacks '${regex}':\n${out_${name}}" PARENT_SCOPE)
  endif()
endfunction()

foreach(name file script line piped fine ends_f ends_x logged)
  file(WRITE ${dir}/${name}.stdin "")
endforeach()
file(WRITE ${dir}/piped.stdin "echo piped\nnosuchword piped\n")

run(file 1 -f job.cmd)
expect(file " Returned error -320: No such command or script file\n  [^\n]*\n In job.cmd, line 2: nosuchword here\nRIL> ")
expect(file " In inner.cmd, line 2: @nosuchword inside\n Called from: runcmd inner.cmd\nRIL> ")
expect(file " Called from: if -expr 1; -cmd nosuchword two:\n In job.cmd, line 4: if -expr 1; -cmd nosuchword two:\n")
expect(file "In job.cmd, line 3" NOT)
expect(file "\nend\n")
run(script 1 -x job.cmd)
expect(script " In job.cmd, line 2: nosuchword here\n Called from: runcmd job.cmd\n")
run(line 1 -e "nosuchword")
expect(line " In " NOT)
run(piped 1)
expect(piped " In " NOT)
run(logged 1 -f logged.cmd)
expect(logged " In logged.cmd, line 2: nosuchword logged\n")
file(READ ${dir}/session.log out_log)
expect(log "  No command word, macro or command file named nosuchword\n In logged.cmd, line 2: nosuchword logged\nRIL> echo after\n")
run(fine 0 -f fine.cmd -x fine.cmd -e "echo last")
run(ends_f 1 -f ends.cmd)
expect(ends_f "RIL> echo one\none\nRIL> echo two\ntwo\nRIL> nosuchword three\n[^\n]*\n[^\n]*\n In ends.cmd, line 3: nosuchword three\nRIL> echo four\nfour\n")
run(ends_x 1 -x ends.cmd)
expect(ends_x "^RIL> runcmd ends.cmd\nRIL> echo one\none\nRIL> echo two\ntwo\n[^\n]*\n[^\n]*\n[^\n]*\n In ends.cmd, line 3: nosuchword three\n")
expect(ends_x "four" NOT)

if(failed)
  message(FATAL_ERROR "rilrun's report of failing lines:${failed}")
endif()
