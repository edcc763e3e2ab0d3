# The browser build's two programs, from the same libraries as the native game:
#   match3      the command line under node (headless bot plays, check-content), reading
#               the real file system;
#   match3_page the window game for the page (index.html, .js, .wasm, .data), its content
#               and fonts preloaded from MATCH3_WEB_STAGE (scripts/web.sh stages them).
set(MATCH3_WEB_STAGE "" CACHE PATH "Content folder staged for the page (fonts subset)")

# CMake mangles a '$' on the command line; SDL's audio needs these two JavaScript helpers.
set(MATCH3_WEB_RSP ${CMAKE_BINARY_DIR}/web-library-funcs.rsp)
file(WRITE ${MATCH3_WEB_RSP}
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

option(MATCH3_WEB_PROFILING "Keep function names in the wasm, for the browser's profiler" OFF)
set(MATCH3_WEB_COMMON -O2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=8388608 $<$<BOOL:${MATCH3_WEB_PROFILING}>:--profiling-funcs>)

# node 18 on has a global fetch that cannot read a path: compile the module in one go.
target_link_options(match3 PRIVATE ${MATCH3_WEB_COMMON} -sENVIRONMENT=node -sNODERAWFS=1
  -sWASM_ASYNC_COMPILATION=0
  -sEXIT_RUNTIME=1)

add_executable(match3_page web_main.cpp)
target_link_libraries(match3_page PRIVATE app)
match3_warnings(match3_page)
# EM_ASM blocks name their arguments $0, $1 ...
target_compile_options(match3_page PRIVATE -Wno-dollar-in-identifier-extension)
set_target_properties(match3_page PROPERTIES OUTPUT_NAME index SUFFIX .html
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/web/shell.html;${MATCH3_WEB_STAGE}.stamp")
target_link_options(match3_page PRIVATE ${MATCH3_WEB_COMMON} -sENVIRONMENT=web
  -lidbfs.js -sMINIFY_HTML=0 --shell-file ${CMAKE_SOURCE_DIR}/cmake/web/shell.html
  "--preload-file" "${MATCH3_WEB_STAGE}@/content"
  "-sEXPORTED_FUNCTIONS=[_main,_match3_start,_match3_probe]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,ccall]"
  @${MATCH3_WEB_RSP})
