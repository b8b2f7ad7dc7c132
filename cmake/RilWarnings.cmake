# Warnings for our own targets; -Werror=format turns a bad printf argument into a build error.
function(ril_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2 -Werror=format)
endfunction()
