# The Emscripten toolchain of Debian's emscripten package, for the browser
# build (scripts/web.sh). Its Node finds Debian's acorn only through NODE_PATH.
if(NOT DEFINED ENV{NODE_PATH})
  set(ENV{NODE_PATH} /usr/share/nodejs)
endif()
if(NOT EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "the browser build needs Debian's emscripten package")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
