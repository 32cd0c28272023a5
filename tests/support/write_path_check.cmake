# The check every test program's main sets: each write runs on a failure path.
# Widgets are not needed (the player's worker suite, built for
# ThreadSanitizer, has none): the ThreadSanitizer build includes this file
# alone.
tessaro_library(tessaro_write_path_check DIR tests/support SOURCES ${CMAKE_CURRENT_LIST_DIR}/write_path_check.cpp
  HEADERS write_path_check.h LINKS tessaro_file_save GTest::gtest Qt6::Core)
