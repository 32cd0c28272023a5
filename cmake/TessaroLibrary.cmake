# tessaro_library(<name> DIR <folder> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
#
# One static library per folder. Its headers are reachable as "<folder>/x.h"
# only by what links it: the library's include path is a folder of its own
# under the build tree that holds just a link to <folder>, so a library that
# does not link another cannot include its headers (a layer cannot include a
# layer above it). The compiler enforces the order given by the links.
function(tessaro_library name)
  cmake_parse_arguments(L "" "DIR" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT L_DIR OR NOT L_SOURCES)
    message(FATAL_ERROR "tessaro_library(${name}): DIR and SOURCES are required")
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  set(stage ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${stage}/${L_DIR} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${stage}/${L_DIR})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${L_DIR} ${stage}/${L_DIR} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${stage})
  target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
endfunction()

# tessaro_module(<name> SOURCES ... LINKS ...)
#
# A shared library the panel loads the first time a page needs it (see
# core/ui/modules.h), so that start-up does not load the heavy Qt module it
# links. Built beside the panel program, where the program looks for it;
# only its entry functions are exported.
function(tessaro_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${M_SOURCES})
  target_link_libraries(${name} PUBLIC ${M_LINKS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/apps/tessaro
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
