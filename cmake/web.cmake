# The browser build (emcmake cmake, toolchain from Debian's emscripten): the libraries come
# from the prefix scripts/web-deps.sh builds, the missing pieces of libc++ 13 from
# cmake/web/include (this build only), and no tests or benchmarks.
set(MATCH3_TESTS OFF CACHE BOOL "" FORCE)
set(MATCH3_BENCH OFF CACHE BOOL "" FORCE)

# Before libc++'s own headers, so <coroutine>, <charconv> ... find the additions first.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
# Symmetric transfer between Routines is a tail call; exceptions carry the content faults.
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)

find_package(SDL2 REQUIRED)
# SDL_image reads PNG through its built-in stb loader, yet its installed config still asks for
# libpng: an empty target stands in.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
# The static installs export only Name::Name-static.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(TARGET ${lib}::${lib}-static AND NOT TARGET ${lib}::${lib})
    set_target_properties(${lib}::${lib}-static PROPERTIES IMPORTED_GLOBAL TRUE)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
# SDL_ttf's static library needs the freetype it was built with.
find_package(Freetype REQUIRED)
