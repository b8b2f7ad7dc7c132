# cmake -DRILRUN=... -DSOURCE=<source tree> -DWORK=<scratch> -P RilExampleRun.cmake
# Runs package/examples/survey.cmd as a user does from the root of a fresh
# clone (the scratch folder holds a link to the package, so the job's output
# file lands there), then once more in the same session as the console runs
# it, checks the figures it prints against bounds, that the second run
# prints the same, and the completed survey it saves.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/RilExampleFolder.cmake)

run_examples(-f package/examples/survey.cmd -e "runcmd package/examples/survey.cmd")
file(WRITE ${WORK}/output.txt "${out}")

set(failed "")

# The second run begins where the console line that runs it is echoed; it
# must print the figures of the first.
set(figures_regex "Values edited by the rules([^\n]*\n)*The completed survey")
string(FIND "${out}" "RIL> runcmd package/examples/survey.cmd" second_at)
if(second_at LESS 0)
  set(failed "${failed}\n  no second run")
else()
  string(SUBSTRING "${out}" 0 ${second_at} first_run)
  string(SUBSTRING "${out}" ${second_at} -1 second_run)
  string(REGEX MATCH "${figures_regex}" first_figures "${first_run}")
  string(REGEX MATCH "${figures_regex}" second_figures "${second_run}")
  if(first_figures STREQUAL "" OR NOT first_figures STREQUAL second_figures)
    set(failed "${failed}\n  the second run in the session printed other figures")
  endif()
endif()

# figure(<variable> <regex with one group>): the number the job printed.
function(figure var regex)
  if(out MATCHES "${regex}")
    set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(failed "${failed}\n  no line matching ${regex}" PARENT_SCOPE)
    set(${var} 0 PARENT_SCOPE)
  endif()
endfunction()

# within(<label> <value> <low> <high>)
function(within label value low high)
  if(value LESS low OR value GREATER high)
    set(failed "${failed}\n  ${label} = ${value}, not within ${low} .. ${high}" PARENT_SCOPE)
  endif()
endfunction()

figure(edited "Values edited by the rules: ([0-9]+)")
figure(marked "values marked for imputation: ([0-9]+)")
figure(imputed "Records imputed by the map: ([0-9]+)")
figure(mae_age "age +([0-9.]+) years")
figure(base_age "years \\(([0-9.]+)\\)")
figure(mae_hours "hours +([0-9.]+) hours a week")
figure(base_hours "hours a week \\(([0-9.]+)\\)")
figure(mae_income "income +([0-9.]+) thousand a year")
figure(base_income "thousand a year \\(([0-9.]+)\\)")
figure(ks "true incomes: ([0-9.]+)")

# The data and the rules fix these; the map's draws do not touch them.
within("values edited" ${edited} 10 10)
within("values marked" ${marked} 43 43)
within("records imputed" ${imputed} 763 763)
# The map's imputations beat filling in the mean, and stay near what they
# were when the job was written (age 14.4, hours 8.4, income 10.0, KS 0.073).
within("age error" ${mae_age} 10 17)
within("hours error" ${mae_hours} 6 11)
within("income error" ${mae_income} 8 12)
within("KS distance" ${ks} 0 0.12)
within("age baseline" ${base_age} 18.5 19.5)
within("hours baseline" ${base_hours} 16 17)
within("income baseline" ${base_income} 14 14.7)
if(NOT mae_hours LESS base_hours OR NOT mae_income LESS base_income OR NOT mae_age LESS base_age)
  set(failed "${failed}\n  an imputation error is not below its baseline")
endif()

set(result ${WORK}/survey_imputed.txt)
if(NOT EXISTS ${result})
  set(failed "${failed}\n  survey_imputed.txt was not written")
else()
  file(STRINGS ${result} lines)
  list(LENGTH lines n)
  list(GET lines 0 header)
  if(NOT n EQUAL 5001)
    set(failed "${failed}\n  survey_imputed.txt holds ${n} lines, not 5001")
  endif()
  if(NOT header STREQUAL "id\tage\tsex\tregion\teduc\thhsize\thours\tincome")
    set(failed "${failed}\n  survey_imputed.txt begins with '${header}'")
  endif()
  list(GET lines 1 first)
  list(GET lines 5000 last)
  if(NOT first MATCHES "^1\t" OR NOT last MATCHES "^5000\t")
    set(failed "${failed}\n  survey_imputed.txt is not sorted by id")
  endif()
  foreach(line IN LISTS lines)
    if(line MATCHES "(^|\t)-9(\t|$)")
      set(failed "${failed}\n  survey_imputed.txt still holds a missing value: ${line}")
      break()
    endif()
  endforeach()
endif()

if(failed)
  message(FATAL_ERROR "survey job figures:${failed}\n--- stdout\n${out}")
endif()
