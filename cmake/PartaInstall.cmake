# What `cmake --install` puts where, and the Debian package made from it
# (`cpack -G DEB`). Included from the top CMakeLists.txt before the programs'
# folders; the install rules themselves are written at the end of the top
# folder, when every program is registered.
#
#   bin/parta                                  the launcher, the only command
#   lib/parta/NAME                             the menu and each lesson alone
#   share/applications/parta.desktop
#   share/icons/hicolor/SIZExSIZE/apps/parta.png, scalable/apps/parta.svg
#   share/man/man6/parta.6.gz                  from data/parta.6.in
#   share/applications/parta-kiosk.desktop     the classroom kiosk, for autostart
#   /etc/parta/parta.conf                      the machine's settings, every key
#                                              commented out (a conffile)
#
# The single programs are kept out of bin/ so that a user's command list shows
# the suite once; tests, benchmarks, fuzzers and build tools are never
# installed.

set(PARTA_VERSION 0.9.0)
include(GNUInstallDirs)

set(PARTA_ICON_SIZES 16 32 48 64 128 256)
# Where tools/icongen draws them: parta-SIZE.png and parta.svg.
set(PARTA_ICON_OUT ${CMAKE_BINARY_DIR}/data/icon)
set(PARTA_PRIVATE_BINDIR lib/parta)

function(parta_install_suite)
  install(TARGETS parta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  get_property(programs GLOBAL PROPERTY PARTA_PROGRAMS)
  install(TARGETS ${programs} RUNTIME DESTINATION ${PARTA_PRIVATE_BINDIR})

  install(FILES ${PROJECT_SOURCE_DIR}/data/parta.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size IN LISTS PARTA_ICON_SIZES)
    install(FILES ${PARTA_ICON_OUT}/parta-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME parta.png)
  endforeach()
  install(FILES ${PARTA_ICON_OUT}/parta.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PARTA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${PROJECT_SOURCE_DIR}/data/parta-kiosk.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The launcher reads /etc/parta/parta.conf whatever the prefix.
  install(FILES ${PROJECT_SOURCE_DIR}/data/parta.conf DESTINATION /etc/parta)

  # Everything the install needs and nothing more, for a package build
  # without the tests: cmake --build B --target parta_install_files.
  add_custom_target(parta_install_files)
  add_dependencies(parta_install_files parta ${programs} parta_icon parta_man_page)
endfunction()
cmake_language(DEFER CALL parta_install_suite)

# The desktop entry as desktops read it (desktop-file-utils, where installed).
find_program(PARTA_DESKTOP_FILE_VALIDATE desktop-file-validate)
if(PARTA_DESKTOP_FILE_VALIDATE)
  add_test(NAME DesktopEntry
    COMMAND ${PARTA_DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/parta.desktop)
  add_test(NAME DesktopEntryKiosk
    COMMAND ${PARTA_DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/parta-kiosk.desktop)
endif()

# /etc/parta/parta.conf is a conffile: the admin's edits survive updates.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/parta/parta.conf\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)

# The man page, with this version, compressed as Debian keeps man pages
# (reproducibly: no name or time stamp in the gzip header).
configure_file(${PROJECT_SOURCE_DIR}/data/parta.6.in ${CMAKE_BINARY_DIR}/data/parta.6 @ONLY)
find_program(PARTA_GZIP gzip)
if(PARTA_GZIP)
  set(PARTA_MAN_PAGE ${CMAKE_BINARY_DIR}/data/parta.6.gz)
  add_custom_command(
    OUTPUT ${PARTA_MAN_PAGE}
    COMMAND ${PARTA_GZIP} -9nc ${CMAKE_BINARY_DIR}/data/parta.6 > ${PARTA_MAN_PAGE}
    DEPENDS ${CMAKE_BINARY_DIR}/data/parta.6
    COMMENT "Compressing the man page")
else()
  set(PARTA_MAN_PAGE ${CMAKE_BINARY_DIR}/data/parta.6)
endif()
add_custom_target(parta_man_page ALL DEPENDS ${PARTA_MAN_PAGE})

# The Debian package.
set(CPACK_PACKAGE_NAME parta)
set(CPACK_PACKAGE_VERSION ${PARTA_VERSION})
set(CPACK_PACKAGE_VENDOR "Parta developers")
set(PARTA_MAINTAINER "Parta developers <parta@localhost>" CACHE STRING
  "Maintainer line of the Debian package: NAME <EMAIL>")
set(CPACK_PACKAGE_CONTACT ${PARTA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "educational programs for a school computer class")
# The long description, formatted into the control file by CPack.
set(CPACK_PACKAGE_DESCRIPTION
  "Parta is a suite of lessons with a lesson menu: geometry constructions,
function plots, card files, Tower of Hanoi, genetics crosses, logic elements,
a picture editor, projectile flight and a matches game. The lessons were
written for DOS machines with CGA graphics, Russian texts and keyboard-only
control; Parta runs them as they behaved, in one window.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The libraries the binaries link (SDL2, libpng, zlib) are found by
# dpkg-shlibdeps; without it, they are listed by hand.
find_program(PARTA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PARTA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libpng16-16, zlib1g, libinih1, libcsv3, libc6, libstdc++6")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
