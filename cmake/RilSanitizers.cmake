# Sanitizers apply to everything built in this tree, tests and tools included,
# so an error anywhere fails the run.
if(RIL_SANITIZE)
  set(_ril_san -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${_ril_san} -O1 -g -fno-omit-frame-pointer)
  add_link_options(${_ril_san})
endif()
