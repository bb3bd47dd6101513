# ENLAZURES_SANITIZE: a list of sanitizers for -fsanitize=, e.g. "address,undefined"; empty for a
# normal build. Undefined behaviour aborts instead of being reported and skipped over, so that a
# finding fails the test that met it.
set(ENLAZURES_SANITIZE "" CACHE STRING
  "Comma-separated sanitizers to build with (for example address,undefined); empty for none")

if(ENLAZURES_SANITIZE)
  set(enlazures_sanitize_flags -fsanitize=${ENLAZURES_SANITIZE} -fno-omit-frame-pointer)
  if(ENLAZURES_SANITIZE MATCHES "undefined")
    list(APPEND enlazures_sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${enlazures_sanitize_flags})
  add_link_options(${enlazures_sanitize_flags})

  # The ODBC driver manager loads its configuration library for every connection and unloads it
  # afterwards; what that library keeps then has no module name left for a suppression to
  # match, and is reported as a leak. Linked in, it stays loaded for the whole run.
  find_library(ENLAZURES_ODBCINST_LIBRARY odbcinst REQUIRED)
  add_link_options(LINKER:--no-as-needed ${ENLAZURES_ODBCINST_LIBRARY} LINKER:--as-needed)

  # Read by CTest before it runs any test of this tree, so that `ctest` run by hand finds the
  # same options as the scripts: leak reports that come from system libraries only are
  # suppressed, and UBSan prints where it stopped.
  set(ENLAZURES_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
  file(WRITE ${CMAKE_BINARY_DIR}/sanitizer-environment.cmake
"set(ENV{ASAN_OPTIONS} \"detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:strict_init_order=1\")
set(ENV{LSAN_OPTIONS} \"suppressions=${ENLAZURES_LSAN_SUPPRESSIONS}:print_suppressions=0\")
set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:halt_on_error=1\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    ${CMAKE_BINARY_DIR}/sanitizer-environment.cmake)
endif()
