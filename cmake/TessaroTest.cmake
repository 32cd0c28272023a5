# tessaro_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest executable with the test harness, registered with CTest test
# by test. Each test is labelled with its folder under tests/ (core/bus,
# videoclient, ...), which scripts/asan.sh selects by.
include(GoogleTest)
function(tessaro_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tessaro_test_support GTest::gtest GTest::gmock tessaro_testmain)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${T_NAME}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${folder}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tessaro_use_modules(<test> <module>...)
#
# A test that uses a module the panel loads later (core/ui/modules.h) links
# it; the module's entry is then found in the test's own process. Nothing
# names the library's symbols, so the link is kept against --as-needed.
set(CMAKE_LINK_LIBRARY_USING_NO_AS_NEEDED
    "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_NO_AS_NEEDED_SUPPORTED TRUE)
function(tessaro_use_modules target)
  foreach(module ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:NO_AS_NEEDED,${module}>")
  endforeach()
endfunction()
