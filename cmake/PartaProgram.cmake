# parta_discover_tests(TARGET)
# Registers the tests of a GoogleTest program with CTest under their plain
# names: no printed parameter values, which may hold pointer bytes that change
# from run to run.
function(parta_discover_tests target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  set_property(GLOBAL APPEND PROPERTY PARTA_TEST_PROGRAMS ${target})
endfunction()

# parta_add_program(NAME SOURCES file...)
# A program of the suite: the library parta_NAME with the program's code (its
# folder is the include path, for NAME.h with parta::NAME::program()), the
# binary NAME from main.cpp, and the test program NAME_tests from tests/*.cpp
# when there are any. The program is registered for the launcher's table.
function(parta_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES")
  get_property(registered GLOBAL PROPERTY PARTA_PROGRAMS)
  if(name IN_LIST registered)
    message(FATAL_ERROR "program ${name} is added twice")
  endif()
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.h)
    message(FATAL_ERROR "program ${name} needs ${name}.h with its entry function")
  endif()
  set_property(GLOBAL APPEND PROPERTY PARTA_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY PARTA_PROGRAM_${name}_HEADER ${CMAKE_CURRENT_SOURCE_DIR}/${name}.h)
  add_library(parta_${name} STATIC ${arg_SOURCES})
  target_include_directories(parta_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(parta_${name} PUBLIC parta_platform)

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE parta_${name} parta_runtime)

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE parta_${name} parta_test_support GTest::gtest_main)
    parta_discover_tests(${name}_tests)
  endif()
endfunction()

# parta_ship_lesson_files(NAME TARGET target FILES file...)
# Files made at build time by TARGET that the launcher's first start puts into
# the directory of the lesson NAME on drive C (only where no file of that name
# is there yet): sample card files, the logic trainer's pictures.
function(parta_ship_lesson_files name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TARGET" "FILES")
  set_property(GLOBAL APPEND PROPERTY PARTA_SHIPPED_LESSONS ${name})
  set_property(GLOBAL PROPERTY PARTA_SHIPPED_${name}_TARGET ${arg_TARGET})
  set_property(GLOBAL APPEND PROPERTY PARTA_SHIPPED_${name}_FILES ${arg_FILES})
endfunction()

# parta_host_tool(NAME SOURCES file... [LIBRARIES lib...])
# A generator run at build time on the build machine. With PARTA_HOST_TOOLS
# set (a cross build), the host build's binary of that name is used instead.
function(parta_host_tool name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  if(PARTA_HOST_TOOLS)
    if(NOT EXISTS ${PARTA_HOST_TOOLS}/${name})
      message(FATAL_ERROR "PARTA_HOST_TOOLS has no ${name}: build the host tools first")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${PARTA_HOST_TOOLS}/${name})
  else()
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  endif()
endfunction()

# parta_add_tests(NAME SOURCES file... LIBRARIES lib... [INCLUDES dir...])
# A GoogleTest program of a library, registered with CTest.
function(parta_add_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;INCLUDES")
  if(NOT arg_SOURCES)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} parta_test_support GTest::gtest_main)
  parta_discover_tests(${name})
endfunction()

# parta_add_fuzz_target(NAME SOURCES file... LIBRARIES lib... [INSTRUMENT lib...])
# A libFuzzer target NAME (scripts/fuzz.sh runs every one), built only with
# PARTA_FUZZ and clang; the INSTRUMENT libraries get coverage instrumentation.
function(parta_add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;INSTRUMENT;INCLUDES")
  if(NOT PARTA_FUZZ)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PARTA_FUZZ needs clang (CXX=clang++)")
  endif()
  foreach(lib IN LISTS arg_INSTRUMENT)
    get_property(done TARGET ${lib} PROPERTY PARTA_FUZZ_INSTRUMENTED)
    if(NOT done)
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
      set_property(TARGET ${lib} PROPERTY PARTA_FUZZ_INSTRUMENTED TRUE)
    endif()
  endforeach()
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # A fuzz target runs its program in a session, as the tests do.
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} parta_host)
endfunction()
