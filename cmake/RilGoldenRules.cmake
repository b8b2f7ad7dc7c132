# Normalisation of golden output, applied alike to what a run prints and to the
# files it writes, so no expected file depends on the day, the run time or the
# scratch directory. Add new forms here.
set(RIL_GOLDEN_BINARY_EXTENSIONS gif bin)

function(ril_golden_normalise var work)
  set(t "${${var}}")
  string(REPLACE "${work}" "@DIR@" t "${t}")
  # Saved data and class-data files carry the day they were written.
  string(REGEX REPLACE "(^|\n)date: [^\n]*" "\\1date: @DATE@" t "${t}")
  # Run times, as in " Training time: 0.4 s".
  string(REGEX REPLACE "time: -?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)? s" "time: @TIME@ s" t "${t}")
  set(${var} "${t}" PARENT_SCOPE)
endfunction()
