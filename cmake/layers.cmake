# Each folder under src/ is one library. A library sees only its own headers and
# those of the libraries it links to: its include root is a private folder that
# holds a single link named after the layer, so `#include "board/slot.hpp"` from
# grid/ fails to compile instead of slipping through review.

set(MATCH3_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
# g++ 12 at -O2/-O3 reports -Wrestrict inside libstdc++'s own std::string code for plain
# concatenations (a false positive fixed in later releases); it would fail every release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND MATCH3_WARNINGS -Wno-restrict)
endif()

function(match3_warnings target)
  target_compile_options(${target} PRIVATE ${MATCH3_WARNINGS})
  if(MATCH3_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# match3_layer(NAME <name> DIR <src-relative folder> SOURCES ... DEPS ... [PRIVATE_DEPS ...])
function(match3_layer)
  cmake_parse_arguments(L "" "NAME;DIR" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${L_NAME})
  get_filename_component(link_parent ${root}/${L_DIR} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${root}/${L_DIR})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${L_DIR} ${root}/${L_DIR} SYMBOLIC)
  endif()
  if(NOT L_SOURCES)
    # A layer whose sources are still to come: headers only.
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${root})
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${root})
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  match3_warnings(${L_NAME})
endfunction()

# The gameplay folders refer to each other both ways (a cell holds a chip that knows its
# cell; the session drives the board that reads the session's counters; pages and the
# session call each other), so they build as one library. The lower layers stay separate
# and cannot see it.
# match3_game_library(NAME <name> FOLDERS ... DEPS ...)
function(match3_game_library)
  cmake_parse_arguments(L "" "NAME" "FOLDERS;DEPS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${L_NAME})
  file(MAKE_DIRECTORY ${root})
  set(sources)
  foreach(folder ${L_FOLDERS})
    file(MAKE_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(NOT sources)
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${root})
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${L_NAME} STATIC ${sources})
  target_include_directories(${L_NAME} PUBLIC ${root})
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
  match3_warnings(${L_NAME})
endfunction()
