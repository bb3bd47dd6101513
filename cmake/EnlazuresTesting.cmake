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

# enlazures_add_dictionary_test(NAME SOURCES ... [TRACE])
# A window test of the whole program over an SQLite dictionary it writes itself: the built-in
# data source name leads to ENLAZURES_TEST_DICTIONARY. Each registration (offscreen, xcb) gets
# its own dictionary file and ODBC files, so that the two can run at the same time.
# TRACE turns on the driver manager's trace, which shows every statement the program runs.
function(enlazures_add_dictionary_test name)
  cmake_parse_arguments(T "TRACE" "" "SOURCES" ${ARGN})
  enlazures_add_test(${name} GUI
    SOURCES ${T_SOURCES}
    LIBS app data enlazures_sqlite_dictionary Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/app
                                             ${PROJECT_SOURCE_DIR}/tests/support
                                             ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(variant offscreen xcb)
    set(test ${name})
    if(variant STREQUAL "xcb")
      set(test ${name}_xcb)
    endif()
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}-${variant})
    set(dictionary ${folder}/dictionary.sqlite)
    file(GENERATE OUTPUT ${folder}/odbc.ini CONTENT
"[Lxsrzuo-21827f]
Driver=Enlazures SQLite3
Database=${dictionary}
LoadExt=${ENLAZURES_PUBSCHEMA_EXTENSION}
NoCreat=1
")
    set(env "ODBCINI=${folder}/odbc.ini" "ENLAZURES_TEST_DICTIONARY=${dictionary}")
    if(T_TRACE)
      file(GENERATE OUTPUT ${folder}/odbcinst.ini CONTENT
"[Enlazures SQLite3]
Driver=${ENLAZURES_SQLITE_ODBC_DRIVER}

[ODBC]
Trace=Yes
TraceFile=trace.log
")
      # The driver manager cuts long trace paths short: the trace goes to the working folder.
      set_property(TEST ${test} PROPERTY WORKING_DIRECTORY ${folder})
      list(APPEND env "ODBCSYSINI=${folder}" "ENLAZURES_TEST_ODBC_TRACE=${folder}/trace.log")
    endif()
    # Later entries win over the ones enlazures_add_test set.
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${env})
  endforeach()
endfunction()
