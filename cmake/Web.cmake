# The browser build: the same game, linked against the libraries scripts/web compiled to
# WebAssembly under KEELSTONE_WEB_ROOT. The page, its script and the packaged assets come out of
# keelstone_web_page().
if(NOT KEELSTONE_WEB_ROOT)
  message(FATAL_ERROR "The browser build is made by scripts/web, which names KEELSTONE_WEB_ROOT")
endif()
set(KEELSTONE_TESTS OFF CACHE BOOL "" FORCE)
set(KEELSTONE_BENCH OFF CACHE BOOL "" FORCE)
# Every library is static, so pkg-config must name what each one needs in turn.
set(PKG_CONFIG_ARGN --static)
set(ENV{PKG_CONFIG_LIBDIR} ${KEELSTONE_WEB_ROOT}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${KEELSTONE_WEB_ROOT})
list(APPEND CMAKE_PREFIX_PATH ${KEELSTONE_WEB_ROOT})
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# The game's errors are exceptions, caught by the frame loop as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pango pangocairo)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
# Ours, not the compiler's stand-in that would fetch its own SDL.
find_package(SDL2 REQUIRED CONFIG PATHS ${KEELSTONE_WEB_ROOT}/lib/cmake/SDL2 NO_DEFAULT_PATH)
# Static SDL names its target -static, and the static mixer installs no package file.
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
  IMPORTED_LOCATION ${KEELSTONE_WEB_ROOT}/lib/libSDL2_mixer.a
  INTERFACE_INCLUDE_DIRECTORIES ${KEELSTONE_WEB_ROOT}/include/SDL2
  INTERFACE_LINK_LIBRARIES SDL2::SDL2)
# Header-only libraries: scripts/web copies Debian's headers beside the compiled ones.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${KEELSTONE_WEB_ROOT}/include)

function(keelstone_web_page target)
  set(page ${CMAKE_SOURCE_DIR}/web/page)
  # GObject calls its class, instance and interface initialisers through pointers cast to a
  # wider signature, which WebAssembly traps unless the calls are emulated.
  target_link_options(${target} PRIVATE -sEMULATE_FUNCTION_POINTER_CASTS=1)
  # The program's own data starts 64 KiB in, so that a write through a null pointer lands where
  # nothing lives: painting the start page's translucent overlay writes one scanline at address 0
  # (found by watching the minus sign of the money texts turn to garbage; its source in the
  # compositing libraries is not yet found).
  target_link_options(${target} PRIVATE
    --profiling-funcs -sGLOBAL_BASE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=1 -sENVIRONMENT=web -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS]"
    --pre-js ${page}/pre.js --js-library ${page}/library.js --preload-file ${KEELSTONE_WEB_FILES}@/)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${page}/pre.js;${page}/library.js")
endfunction()

# bench/web.py measures the Messages screen in the browser with the very scene the desktop's
# bench_messages draws, which needs the messenger's test fixture and so Debian's googletest
# sources, compiled here. Built only when asked for (cmake --build ... --target bench_messages).
set(GTEST_SOURCES /usr/src/googletest/googletest)
if(EXISTS ${GTEST_SOURCES}/src/gtest-all.cc)
  add_library(web_gtest STATIC EXCLUDE_FROM_ALL ${GTEST_SOURCES}/src/gtest-all.cc)
  target_include_directories(web_gtest PUBLIC ${GTEST_SOURCES}/include PRIVATE ${GTEST_SOURCES})
  file(GLOB WEB_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_executable(bench_messages EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/bench_messages.cpp
    ${CMAKE_SOURCE_DIR}/tests/apps_text/TextAppFixture.cpp ${WEB_SUPPORT_SOURCES})
  target_include_directories(bench_messages PRIVATE ${CMAKE_SOURCE_DIR}/tests/support
    ${CMAKE_SOURCE_DIR}/tests/apps_text)
  target_link_libraries(bench_messages PRIVATE keelstone_game web_gtest)
  # The packaged assets are at /assets in the page's file system.
  target_compile_definitions(bench_messages PRIVATE KEELSTONE_ASSETS_DIR="/assets")
  keelstone_web_page(bench_messages)
endif()
