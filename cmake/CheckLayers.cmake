# Keeps the order of the tree's layers (docs/ARCHITECTURE.md): a source file
# may include headers of its own layer and of the layers below it, never of a
# layer above. Among the programs, one program's files include no other
# program's headers, and a test helper outside tests/support serves its own
# folder's tests only. A program's entry header includes parta/program.h, not
# the session. The platform has two sides: the program-facing headers
# (platform/include) and the host side's (platform/host: the session, the
# host and live-host interfaces, the frame, settings files), which the
# runtime, the backends, the launcher, tools, tests and benchmarks use; ui
# and the programs include no host header outside their tests, fuzz
# targets and benchmarks. Tools and cross-program benchmarks stand aside: they may
# include anything and are not checked. A folder's tests and fuzz targets
# may also use the shared test helpers.
#
# A quoted include is looked up in the includer's own folder first, then
# among the tree's files whose path ends with it; an include found nowhere
# in the tree (a system or generated header) is not checked. The include is
# allowed when one of the files it may name is allowed.
#
# Usage: cmake -DSOURCE_DIR=<tree> -P cmake/CheckLayers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake")
endif()

# Layers from the bottom, as path prefixes; the longest prefix decides.
# "program" folders are one unit each (a card-file program and its frame and
# engine are one unit).
set(layer_prefixes
  "platform/=1"
  "tests/support/parta/=2"
  "tests/support/tests/=2"
  "ui/=3"
  "tests/support/menu/=4:menu"
  "tests/support/cardfile/=4:cardfile"
  "menu/=4:menu"
  "geometry/=4:geometry"
  "plotter/=4:plotter"
  "cardfile/=4:cardfile"
  "lessons/genetics/=4:genetics"
  "lessons/hanoi/=4:hanoi"
  "lessons/logic/=4:logic"
  "lessons/matches/=4:matches"
  "lessons/painter/=4:painter"
  "lessons/projectile/=4:projectile"
  "starter/=5"
  "web/=6"
  # aside
  "tools/=0"
  "cardfile/tools/=0"
  "bench/=0")
set(layer_names "aside" "platform" "tests/support" "ui" "the programs" "starter" "web")

# Sets ${out_rank} and ${out_unit} for a path relative to the tree; rank ""
# for a file outside every layer.
function(layer_of path out_rank out_unit)
  set(best_len 0)
  set(rank "")
  set(unit "")
  foreach(entry IN LISTS layer_prefixes)
    string(REGEX MATCH "^([^=]*)=([0-9]+):?(.*)$" _ "${entry}")
    set(prefix "${CMAKE_MATCH_1}")
    string(LENGTH "${prefix}" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL prefix AND len GREATER best_len)
      set(best_len ${len})
      set(rank ${CMAKE_MATCH_2})
      set(unit "${CMAKE_MATCH_3}")
    endif()
  endforeach()
  set(${out_rank} "${rank}" PARENT_SCOPE)
  set(${out_unit} "${unit}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false
  ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h.in ${SOURCE_DIR}/*.cpp.in)
list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.git|web/node_modules|web/test/node_modules|cmake/tests)/")

# Every header by its file name, for the lookup of an include.
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  string(MAKE_C_IDENTIFIER "${name}" key)
  list(APPEND by_name_${key} "${f}")
endforeach()

set(problems "")
set(checked 0)
foreach(f IN LISTS files)
  layer_of("${f}" rank unit)
  if(rank STREQUAL "" OR rank EQUAL 0)
    continue()
  endif()
  # A folder's tests use the shared test helpers, whatever its layer.
  if(f MATCHES "/(tests|fuzz)/" AND rank LESS 2)
    set(rank 2)
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(inc "${CMAKE_MATCH_1}")
    math(EXPR checked "${checked} + 1")
    if(EXISTS ${SOURCE_DIR}/${dir}/${inc})
      continue()  # beside the includer: its own layer
    endif()
    get_filename_component(name "${inc}" NAME)
    string(MAKE_C_IDENTIFIER "${name}" key)
    set(candidates "")
    string(LENGTH "/${inc}" tail_len)
    foreach(c IN LISTS by_name_${key})
      string(LENGTH "${c}" c_len)
      set(tail "")
      if(c_len GREATER tail_len)
        math(EXPR from "${c_len} - ${tail_len}")
        string(SUBSTRING "${c}" ${from} -1 tail)
      endif()
      if(c STREQUAL inc OR tail STREQUAL "/${inc}")
        list(APPEND candidates "${c}")
      endif()
    endforeach()
    if(NOT candidates)
      continue()
    endif()
    set(allowed FALSE)
    set(named "")
    foreach(c IN LISTS candidates)
      layer_of("${c}" c_rank c_unit)
      get_filename_component(c_dir "${c}" DIRECTORY)
      if(c MATCHES "/tests/" AND NOT c MATCHES "^tests/support/" AND NOT c_dir STREQUAL dir)
        list(APPEND named "${c} (a folder's own test helper: shared ones go to tests/support)")
      elseif(c MATCHES "^platform/host/" AND rank GREATER_EQUAL 3 AND rank LESS_EQUAL 4
             AND NOT f MATCHES "(^|/)(tests|fuzz|bench)/")
        list(APPEND named "${c} (the platform's host side: a program uses the program-facing headers)")
      elseif(c_rank STREQUAL "" OR c_rank EQUAL 0)
        set(allowed TRUE)
      elseif(c_rank LESS rank)
        set(allowed TRUE)
      elseif(c_rank EQUAL rank AND c_unit STREQUAL unit)
        set(allowed TRUE)
      else()
        list(GET layer_names ${c_rank} c_layer)
        list(APPEND named "${c} (${c_layer} ${c_unit})")
      endif()
    endforeach()
    if(NOT allowed)
      list(GET layer_names ${rank} f_layer)
      list(JOIN named ", " named)
      list(APPEND problems "${f} (${f_layer} ${unit}) includes \"${inc}\": ${named}")
    endif()
  endforeach()
endforeach()

# The entry header of each program: NAME.h in the program's folder.
foreach(f IN LISTS files)
  if(NOT f MATCHES "^(menu|geometry|plotter|cardfile/[a-z]+|lessons/[a-z]+)/([a-z]+)\\.h$")
    continue()
  endif()
  get_filename_component(folder "${CMAKE_MATCH_1}" NAME)
  if(NOT folder STREQUAL CMAKE_MATCH_2)
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} session REGEX "#[ \t]*include[ \t]*\"parta/session\\.h\"")
  if(session)
    list(APPEND problems "${f} is a program's entry header: it includes parta/program.h, not parta/session.h")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "includes against the order of the layers:\n  ${text}")
endif()
message(STATUS "layers: ${checked} includes in order")
