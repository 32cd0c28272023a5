# tessaro_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest executable with the test harness, registered with CTest test
# by test.
include(GoogleTest)
function(tessaro_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tessaro_test_support GTest::gtest GTest::gmock tessaro_testmain)
  gtest_discover_tests(${T_NAME}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
