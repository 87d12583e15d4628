# Builds for the browser with Debian's emscripten, against the libraries web/deps.sh built from
# Debian's sources into WEB_DEPS_PREFIX (default: build-web/deps/prefix beside the tree).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT WEB_DEPS_PREFIX)
  get_filename_component(WEB_DEPS_PREFIX "${CMAKE_BINARY_DIR}/../deps/prefix" ABSOLUTE)
endif()
set(WEB_DEPS_PREFIX "${WEB_DEPS_PREFIX}" CACHE PATH "Where web/deps.sh put the page's libraries")
list(APPEND CMAKE_FIND_ROOT_PATH "${WEB_DEPS_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${WEB_DEPS_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${WEB_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# emscripten's JavaScript tools need Debian's node modules, whichever node is first on PATH.
set(ENV{NODE_PATH} "/usr/share/nodejs")
# Tests run under node; its own fetch cannot read the file system this emscripten loads from.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env NODE_PATH=/usr/share/nodejs node
    --no-experimental-fetch --stack-size=8192)
