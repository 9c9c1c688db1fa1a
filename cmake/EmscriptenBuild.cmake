# The browser edition's cross build, included at the first project() call
# (scripts/web.sh passes -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES=this file, with
# the Emscripten toolchain). It builds the page and what the page links, and
# nothing else: no tests, benchmarks or fuzzers, and the build-time
# generators come from a host build (PARTA_HOST_TOOLS).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/EmscriptenBuild.cmake is for the Emscripten toolchain only")
endif()
if(NOT PARTA_HOST_TOOLS)
  message(FATAL_ERROR "the browser build runs the host build's generators: "
    "-DPARTA_HOST_TOOLS=<host build>/bin")
endif()

set(PARTA_WINDOW OFF CACHE BOOL "" FORCE)
set(PARTA_FUZZ OFF CACHE BOOL "" FORCE)
set(PARTA_BENCH OFF CACHE BOOL "" FORCE)
# The page saves screenshots from its canvas; there is no libpng for wasm here.
set(PARTA_PNG OFF CACHE BOOL "" FORCE)

# Programs end through an exception (ProgramExit), and blocking key reads and
# delays suspend the whole call stack through ASYNCIFY (JSPI is not in this
# Emscripten). ASYNCIFY cannot take wasm exception handling: with
# -fwasm-exceptions its pass aborts the link ("unexpected expression type").
# Without catching (the default mode) the first ProgramExit kills the page.
# So exceptions are the JavaScript-based ones (-fexceptions): a call that may
# throw goes through a small JS trampoline (invoke_*), which ASYNCIFY unwinds
# and rewinds like any import. Its cost, measured on the matches lesson alone
# (200 headless runs of one game, each ending through ProgramExit, Node 20):
#   wasm exceptions, no ASYNCIFY   250 KB   0.47 ms a run
#   JS exceptions, no ASYNCIFY     294 KB   0.51 ms a run
#   JS exceptions + ASYNCIFY       541 KB   1.92 ms a run   (the choice)
# ASYNCIFY's instrumentation is most of it; the exceptions add under 20%.
# Size over speed (-Oz) but in the platform core, whose drawing and pacing
# every lesson runs through (-O3): see the figures in the README.
set(PARTA_WEB_OPTIMIZE -Oz CACHE STRING "Optimization of the browser build (measurements only)")
add_compile_options(${PARTA_WEB_OPTIMIZE})
add_link_options(${PARTA_WEB_OPTIMIZE})
set(PARTA_WEB_CORE_OPTIMIZE -O3 CACHE STRING "Optimization of the platform core in the browser build")
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL
  target_compile_options parta_platform PRIVATE ${PARTA_WEB_CORE_OPTIMIZE})

set(PARTA_WEB_EXCEPTIONS -fexceptions CACHE STRING "Exception mode of the browser build (measurements only)")
add_compile_options(${PARTA_WEB_EXCEPTIONS})
add_link_options(${PARTA_WEB_EXCEPTIONS})

# GoogleTest is not built for wasm: the test programs stay configured (their
# folders declare them) but are never built, so stand-ins for its targets do.
macro(parta_emscripten_find_package method name)
  if("${name}" STREQUAL "GTest")
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest INTERFACE IMPORTED GLOBAL)
      add_library(GTest::gtest_main INTERFACE IMPORTED GLOBAL)
    endif()
    set(GTest_FOUND TRUE)
  else()
    find_package(${name} ${ARGN} BYPASS_PROVIDER)
  endif()
endmacro()
cmake_language(SET_DEPENDENCY_PROVIDER parta_emscripten_find_package
  SUPPORTED_METHODS FIND_PACKAGE)

# Build steps that run a program of the tree (cardcsv making the card files'
# samples) run the host build's program of that name: the emulator of the
# cross build. Its wasm build is made only because the step depends on it; it
# may leave the host libraries it uses unresolved (it never runs), and libcsv
# (cardcsv's) stands in as its header and an empty library.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -DPARTA_HOST_TOOLS=${PARTA_HOST_TOOLS}
  -P ${CMAKE_CURRENT_LIST_DIR}/EmscriptenHostTool.cmake --)
set(stand_ins ${CMAKE_BINARY_DIR}/host-library-stand-ins)
if(EXISTS /usr/include/csv.h AND NOT EXISTS ${stand_ins}/libcsv.a)
  file(COPY /usr/include/csv.h DESTINATION ${stand_ins}/include)
  execute_process(COMMAND ${CMAKE_AR} rcs ${stand_ins}/libcsv.a)
endif()
set(LIBCSV_INCLUDE_DIR ${stand_ins}/include CACHE PATH "libcsv's header, for the host twin only")
set(LIBCSV_LIBRARY ${stand_ins}/libcsv.a CACHE FILEPATH "empty: the host twin never runs")

# Only the page is built by default: every other executable (the programs'
# own binaries, the test programs) leaves the default target.
function(parta_emscripten_page_only dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE" AND NOT t STREQUAL "parta-web")
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      if(EXISTS ${PARTA_HOST_TOOLS}/${t})
        target_link_options(${t} PRIVATE -sERROR_ON_UNDEFINED_SYMBOLS=0 -sWARN_ON_UNDEFINED_SYMBOLS=0)
        # Not beside the page: bin/ is the site.
        set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/host-twins)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    parta_emscripten_page_only(${sub})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL parta_emscripten_page_only ${CMAKE_SOURCE_DIR})

add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/platform/browser/compat/toolchain_gaps.h>")

# ASYNCIFY instruments only the functions that may be on the stack when the
# page waits (a key, a delay, the storage), not every function that makes an
# indirect call. At -O3 that is 427 of 3180 functions and a module of 976 KB
# instead of 1,270 KB (763 KB without ASYNCIFY); at -Oz, 664 of 9544 and
# 777 KB. The list is made from the module itself at each build by
# tools/asynclist/asynclist.py (which says how), from two probes: the page's
# link without ASYNCIFY, and the same with an object of address-taken
# functions first in the table. A probe it cannot read stops the build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(PARTA_WASM_DIS wasm-dis REQUIRED)
set(PARTA_ASYNCIFY_DIR ${CMAKE_BINARY_DIR}/asyncify)
set(PARTA_ASYNCIFY_SHIFT 256)
set(shift_source "// Address-taken functions that take the first places of the table.\n")
math(EXPR last_shift "${PARTA_ASYNCIFY_SHIFT} - 1")
foreach(i RANGE ${last_shift})
  string(APPEND shift_source "static int parta_shift_${i}() { return ${i}; }\n")
endforeach()
string(APPEND shift_source "extern \"C\" __attribute__((used, export_name(\"parta_shift_all\")))\n"
  "void parta_shift_all(int (*volatile* out)()) {\n")
foreach(i RANGE ${last_shift})
  string(APPEND shift_source "  out[${i}] = parta_shift_${i};\n")
endforeach()
string(APPEND shift_source "}\n")
file(CONFIGURE OUTPUT ${PARTA_ASYNCIFY_DIR}/shift.cpp CONTENT "${shift_source}")
set_source_files_properties(${PARTA_ASYNCIFY_DIR}/shift.cpp PROPERTIES COMPILE_OPTIONS "-O0")
function(parta_asyncify_only target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  get_target_property(options ${target} LINK_OPTIONS)
  set(absolute "")
  foreach(s IN LISTS sources)
    get_filename_component(s "${s}" ABSOLUTE BASE_DIR "${dir}")
    list(APPEND absolute "${s}")
  endforeach()
  list(FILTER options EXCLUDE REGEX "^-sASYNCIFY")
  # -O1: no binaryen optimizer, the same libraries as the page's link.
  set(probe_options ${options} -O1 -sASSERTIONS=0 --profiling-funcs)
  foreach(probe probe shifted)
    set(probe_sources ${absolute})
    if(probe STREQUAL "shifted")
      set(probe_sources ${PARTA_ASYNCIFY_DIR}/shift.cpp ${absolute})
    endif()
    add_executable(${target}-${probe} EXCLUDE_FROM_ALL ${probe_sources})
    target_link_libraries(${target}-${probe} PRIVATE ${libraries})
    target_link_options(${target}-${probe} PRIVATE ${probe_options})
    set_target_properties(${target}-${probe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PARTA_ASYNCIFY_DIR})
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      get_target_property(value ${target} ${property})
      if(value)
        set_property(TARGET ${target}-${probe} PROPERTY ${property} ${value})
      endif()
    endforeach()
  endforeach()
  set(list ${PARTA_ASYNCIFY_DIR}/${target}-waiting)
  add_custom_command(OUTPUT ${list}
    COMMAND ${CMAKE_COMMAND} -E env WASM_DIS=${PARTA_WASM_DIS}
      ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/asynclist/asynclist.py
      ${PARTA_ASYNCIFY_DIR}/${target}-probe.wasm ${PARTA_ASYNCIFY_DIR}/${target}-shifted.wasm ${list}
    DEPENDS ${target}-probe ${target}-shifted ${CMAKE_SOURCE_DIR}/tools/asynclist/asynclist.py
    COMMENT "Finding the functions of ${target} that may wait"
    VERBATIM)
  add_custom_target(${target}-waiting DEPENDS ${list})
  add_dependencies(${target} ${target}-waiting)
  # The list is longer than a command line may be: emcc passes "@FILE" on to
  # binaryen, which reads the file. emcc reads '.', '#', '?' in the list's
  # entries as ' ', '&', ',': FILE is named from the folder Ninja links in,
  # so that the build's own folder may hold them.
  set(entry ${list})
  if(CMAKE_GENERATOR MATCHES "Ninja")
    file(RELATIVE_PATH entry ${CMAKE_BINARY_DIR} ${list})
  endif()
  if(entry MATCHES "[ .#?,]")
    message(FATAL_ERROR "the browser build needs Ninja, or a folder without ' . # ? ,': ${list}")
  endif()
  file(CONFIGURE OUTPUT ${PARTA_ASYNCIFY_DIR}/${target}-only CONTENT "@${entry}\n")
  target_link_options(${target} PRIVATE -sASYNCIFY_ONLY=@${PARTA_ASYNCIFY_DIR}/${target}-only)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK
    "${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/asynclist/quiet_link.py")
  # Named for the check of the linked module (web/CMakeLists.txt), which
  # drops the names after.
  target_link_options(${target} PRIVATE --profiling-funcs)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL parta_asyncify_only parta-web)
