# enlazures_add_test(NAME SOURCES ... LIBS ... [GUI] [ENVIRONMENT VAR=VALUE ...])
# Registers one GoogleTest executable with CTest. GUI tests run on Qt's offscreen platform and,
# in a second registration, on the xcb platform against the X server in ENLAZURES_TEST_DISPLAY.
set(ENLAZURES_TEST_DISPLAY ":99" CACHE STRING "X display the xcb runs of the window tests use")

function(enlazures_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT "GTest::gtest_main" IN_LIST T_LIBS AND NOT T_GUI)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # A test's own variables come last, so that they win over the shared ODBC ones.
  set(env ${ENLAZURES_ODBC_TEST_ENV} ${T_ENVIRONMENT})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE enlazures_qt_test_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${env}"
                                            LABELS "offscreen")
    add_test(NAME ${name}_xcb COMMAND ${name})
    set_tests_properties(${name}_xcb PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;DISPLAY=${ENLAZURES_TEST_DISPLAY};${env}"
      LABELS "xvfb")
  else()
    add_test(NAME ${name} COMMAND ${name})
    if(env)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    endif()
  endif()
endfunction()
