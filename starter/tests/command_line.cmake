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
      --unset=SDL_VIDEODRIVER --unset=PARTA_DRIVES --unset=PARTA_KEYS --unset=PARTA_CLASS
      --unset=PARTA_DATA PARTA_SYSTEM_CONFIG=none PARTA_CONFIG=${WORK}/none.conf
      XDG_DATA_HOME=${WORK}/xdg
      ${arg_ENV} ${arg_ARGS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(${name}_rc "${rc}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/none.conf "")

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
  NOT EXISTS ${WORK}/xdg)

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

# Where the data folder cannot be: said plainly, before anything is written.
file(WRITE ${WORK}/afile "")
# (CASE: variables separated by ",", then "|" and the message expected.)
foreach(case IN ITEMS "--unset=HOME,--unset=XDG_DATA_HOME|neither XDG_DATA_HOME nor HOME"
    "HOME=relative,XDG_DATA_HOME=relative|neither XDG_DATA_HOME nor HOME"
    "XDG_DATA_HOME=${WORK}/afile|is a file, not a folder (XDG_DATA_HOME="
    "PARTA_KEYS=${WORK}|PARTA_KEYS=\"${WORK}\": a folder, not a key script file")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 env)
  list(GET parts 1 want)
  set(env_shown "${env}")
  string(REPLACE "," ";" env "${env}")
  run(place ENV PARTA_BACKEND=headless ${env} ARGS ${PARTA})
  string(FIND "${place_err}" "${want}" at)
  check("${env_shown}: exit code 2 and \"${want}\": ${place_rc} ${place_err}"
    place_rc EQUAL 2 AND NOT at EQUAL -1)
endforeach()
check("nothing is written below the start folder" NOT EXISTS ${CMAKE_CURRENT_BINARY_DIR}/.local)

# A named data folder on a share not mounted: said, and no folder is made on
# the local disk in its place.
run(share ENV PARTA_BACKEND=headless PARTA_DATA=${WORK}/mnt/share PARTA_KEYS=${WORK}/keys
  ARGS ${PARTA})
string(FIND "${share_err}" "папка данных не найдена: ${WORK}/mnt/share — подключён ли общий диск?" at)
check("a share not mounted: exit code 2 and a notice: ${share_rc} ${share_err}"
  share_rc EQUAL 2 AND NOT at EQUAL -1 AND NOT EXISTS ${WORK}/mnt)

# A lock file that is a symbolic link is opened never: its target stays.
file(MAKE_DIRECTORY ${WORK}/linked)
file(WRITE ${WORK}/target "keep")
file(CREATE_LINK ${WORK}/target ${WORK}/linked/parta.lock SYMBOLIC)
run(linked ENV PARTA_BACKEND=headless PARTA_DATA=${WORK}/linked PARTA_KEYS=${WORK}/keys
  ARGS ${PARTA})
file(READ ${WORK}/target target)
string(FIND "${linked_err}" "symbolic link" at)
string(FIND "${linked_err}" "${WORK}/linked/parta.lock" named)
check("a linked lock file: exit code 2, named, its target kept: ${linked_rc} ${linked_err}"
  linked_rc EQUAL 2 AND NOT at EQUAL -1 AND NOT named EQUAL -1 AND target STREQUAL "keep")

# Settings files that never end are refused at once, by name.
execute_process(COMMAND mkfifo ${WORK}/fifo.conf)
foreach(file IN ITEMS ${WORK}/fifo.conf /dev/zero)
  run(endless ENV PARTA_CONFIG=${file} ARGS ${PARTA} --settings)
  string(FIND "${endless_err}" "${file}: cannot read the settings file: not a regular file" at)
  check("${file} as the settings file: exit code 2, named: ${endless_rc} ${endless_err}"
    endless_rc EQUAL 2 AND NOT at EQUAL -1)
endforeach()

# A kiosk's menu comes back after Esc: only the end of the script ends it.
file(WRITE ${WORK}/two-esc "Esc Esc")
run(kiosk ENV PARTA_BACKEND=headless PARTA_KIOSK=on PARTA_KEYS=${WORK}/two-esc ARGS ${PARTA})
check("in a kiosk Esc in the menu does not end the suite: ${kiosk_rc}" kiosk_rc EQUAL 253)
run(kiosk_option ENV PARTA_BACKEND=headless PARTA_KEYS=${WORK}/two-esc ARGS ${PARTA} --kiosk)
check("--kiosk is the kiosk setting: ${kiosk_option_rc}" kiosk_option_rc EQUAL 253)

# --settings: where each value comes from, and a bad file or class list refused.
file(WRITE ${WORK}/class.txt "# 7A\nИванов Петя\nАнна\n\nИванов Петя\n")
file(WRITE ${WORK}/trial.conf "pace = 2\nclass = class.txt\n")
run(shown ENV PARTA_CONFIG=${WORK}/trial.conf PARTA_SOUND=off ARGS ${PARTA} --settings)
string(FIND "${shown_out}" "file:${WORK}/trial.conf:1\tpace=2\n" pace_at)
string(FIND "${shown_out}" "env:PARTA_SOUND\tsound=off\n" sound_at)
string(FIND "${shown_out}" "default\tkiosk=off\n" kiosk_at)
string(FIND "${shown_err}" "class.txt: lines 2 and 5 name the same pupil" twice_at)
check("--settings shows the origins and refuses the doubled pupil: ${shown_rc} ${shown_out} ${shown_err}"
  shown_rc EQUAL 2 AND NOT pace_at EQUAL -1 AND NOT sound_at EQUAL -1 AND NOT kiosk_at EQUAL -1
  AND NOT twice_at EQUAL -1)
file(WRITE ${WORK}/bad.conf "# trial\nspeed = 2\n")
run(badconf ENV PARTA_CONFIG=${WORK}/bad.conf ARGS ${PARTA} --settings)
string(FIND "${badconf_err}" "bad.conf:2: unknown key \"speed\"; the keys are printer," at)
check("a bad key in the settings file: exit code 2 with the file and line: ${badconf_rc} ${badconf_err}"
  badconf_rc EQUAL 2 AND NOT at EQUAL -1)
run(badstart ENV PARTA_CONFIG=${WORK}/bad.conf PARTA_BACKEND=headless ARGS ${PARTA})
check("a bad settings file stops the start too: ${badstart_rc}" badstart_rc EQUAL 2)

# The teacher tools need a class list; with one, they go through its pupils.
run(noclass ARGS ${PARTA} class list)
string(FIND "${noclass_err}" "class: нет списка класса" at)
check("class list without a class list: exit code 2: ${noclass_rc} ${noclass_err}"
  noclass_rc EQUAL 2 AND NOT at EQUAL -1)
file(WRITE ${WORK}/good-class.txt "Иванов Петя\nАнна\n")
# A share that is not there (not mounted) is no empty class.
run(unmounted ENV PARTA_CLASS=${WORK}/good-class.txt PARTA_DATA=${WORK}/share
  ARGS ${PARTA} class list)
string(FIND "${unmounted_err}" "папка данных не найдена: ${WORK}/share — подключён ли общий диск?" at)
check("class list without the data folder: exit code 2: ${unmounted_rc} ${unmounted_err}"
  unmounted_rc EQUAL 2 AND NOT at EQUAL -1 AND "x${unmounted_out}" STREQUAL "x")
run(init ARGS ${PARTA} class init ${WORK}/share)
check("class init makes the share: ${init_rc} ${init_err}" init_rc EQUAL 0
  AND IS_DIRECTORY ${WORK}/share/pupils)
run(listed ENV PARTA_CLASS=${WORK}/good-class.txt PARTA_DATA=${WORK}/share ARGS ${PARTA} class list)
check("class list names every pupil: ${listed_rc} ${listed_out} ${listed_err}"
  listed_rc EQUAL 0 AND listed_out STREQUAL "Иванов Петя\tнет запусков\tнет работ\nАнна\tнет запусков\tнет работ\n")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
