# The binaries as a user starts them: the launcher's options, and the code
# every program of the suite ends with when there is no display.
#   cmake -DPARTA=... -DPROGRAMS=a|b|... -DVERSION=... -DWORK=dir -DWINDOW=0|1
#     -P command_line.cmake
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
set(failures 0)

# check("what is wrong otherwise" CONDITION...): the condition as if() takes it.
macro(check what)
  if(NOT (${ARGN}))
    message(SEND_ERROR "${what}")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

# run(NAME ENV var=value... ARGS arg...): sets NAME_rc, NAME_out, NAME_err.
function(run name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENV;ARGS")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      --unset=SDL_VIDEODRIVER --unset=PARTA_DRIVES --unset=PARTA_KEYS XDG_DATA_HOME=${WORK}/xdg
      ${arg_ENV} ${arg_ARGS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(${name}_rc "${rc}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

run(version ARGS ${PARTA} --version)
check("--version prints the version: ${version_out}"
  version_rc EQUAL 0 AND version_out STREQUAL "parta ${VERSION}\n")

run(help ARGS ${PARTA} --help)
string(FIND "${help_out}" "--reset-catalogue" at)
check("--help lists the options"
  help_rc EQUAL 0 AND NOT at EQUAL -1)

run(data ARGS ${PARTA} --data-dir)
check("--data-dir prints the data folder: ${data_out}"
  data_rc EQUAL 0 AND data_out STREQUAL "${WORK}/xdg/parta\n")
check("--data-dir lays nothing out"
  NOT EXISTS ${WORK}/xdg/parta)

run(bad ARGS ${PARTA} --start)
string(FIND "${bad_err}" "parta --help" at)
check("an unknown option ends with code 2 and a hint: ${bad_rc} ${bad_err}"
  bad_rc EQUAL 2 AND NOT at EQUAL -1)

# No display: the same code and advice from each binary, before any window
# (a build without the window backend runs headless instead).
set(windowed ${PARTA} ${PROGRAMS})
if(NOT WINDOW)
  set(windowed "")
endif()
foreach(binary IN LISTS windowed)
  get_filename_component(name ${binary} NAME)
  run(nodisplay ENV PARTA_BACKEND=window ARGS ${binary})
  string(FIND "${nodisplay_err}" "PARTA_BACKEND=headless" at)
  check("${name} without a display ends with code 2 and says what to do: ${nodisplay_rc} ${nodisplay_err}"
    nodisplay_rc EQUAL 2 AND NOT at EQUAL -1)
endforeach()

# A reset keeps the pupil's catalogue beside the bundled one, then the suite starts.
file(WRITE ${WORK}/keys "Esc")
file(MAKE_DIRECTORY ${WORK}/xdg/parta/C)
file(WRITE ${WORK}/xdg/parta/C/INDEX.DAT "the pupil's")
run(reset ENV PARTA_BACKEND=headless PARTA_KEYS=${WORK}/keys ARGS ${PARTA} --reset-catalogue)
file(READ ${WORK}/xdg/parta/C/INDEX.BAK backup)
file(SIZE ${WORK}/xdg/parta/C/INDEX.DAT size)
string(FIND "${reset_out}" "INDEX.BAK" at)
check("--reset-catalogue keeps the old catalogue and starts: ${reset_rc} ${reset_err}"
  reset_rc EQUAL 0 AND backup STREQUAL "the pupil's" AND size EQUAL 5647 AND NOT at EQUAL -1)

run(given ENV PARTA_BACKEND=headless PARTA_KEYS=${WORK}/keys PARTA_DRIVES=C=${WORK}
  ARGS ${PARTA} --reset-catalogue)
check("--reset-catalogue refuses given drives: ${given_rc}"
  given_rc EQUAL 2)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
