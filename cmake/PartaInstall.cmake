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
#   bin/cardcsv, share/man/man1/cardcsv.1.gz   the card files as CSV, from data/cardcsv.1.in
#   share/applications/parta-kiosk.desktop     the classroom kiosk, for autostart
#   /etc/parta/parta.conf                      the machine's settings, every key
#                                              commented out (a conffile)
#   share/metainfo/ID.metainfo.xml             AppStream, from data/parta.metainfo.xml
#   share/doc/parta/copyright                  data/copyright (machine-readable)
#   share/doc/parta/changelog.Debian.gz        from data/changelog.in
#   share/lintian/overrides/parta              data/parta.lintian-overrides
#
# The single programs are kept out of bin/ so that a user's command list shows
# the suite once; tests, benchmarks, fuzzers and build tools are never
# installed.

set(PARTA_VERSION ${PROJECT_VERSION})  # project() in the top CMakeLists.txt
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
  # The teacher's CSV tool for the card files (a build of its own in a cross build).
  if(TARGET cardcsv AND NOT PARTA_HOST_TOOLS)
    install(TARGETS cardcsv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PARTA_CARDCSV_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    set(cardcsv_target cardcsv)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/data/parta-kiosk.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The launcher reads /etc/parta/parta.conf whatever the prefix.
  install(FILES ${PROJECT_SOURCE_DIR}/data/parta.conf DESTINATION /etc/parta)
  install(FILES ${PARTA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${PARTA_CHANGELOG}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/parta)
  install(FILES ${PROJECT_SOURCE_DIR}/data/parta.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME parta)

  # Everything the install needs and nothing more, for a package build
  # without the tests: cmake --build B --target parta_install_files.
  add_custom_target(parta_install_files)
  add_dependencies(parta_install_files parta ${programs} parta_icon parta_man_page
    parta_changelog ${cardcsv_target})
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
# Who makes the package and where the project lives: the package's
# Maintainer field and the changelog's signature, its Homepage, and the
# AppStream id and screenshot addresses. The defaults name no real host (the
# reserved .invalid domain), so nothing is ever sent to a stranger; a
# distributor sets its own.
set(PARTA_MAINTAINER "Parta developers <parta@parta.invalid>" CACHE STRING
  "Maintainer line of the Debian package: NAME <EMAIL>")
if(PARTA_MAINTAINER STREQUAL "Parta developers <parta@localhost>")  # the old default
  set_property(CACHE PARTA_MAINTAINER PROPERTY VALUE "Parta developers <parta@parta.invalid>")
endif()
set(PARTA_HOMEPAGE "https://parta.invalid" CACHE STRING
  "The project's web address; the screenshots are under HOMEPAGE/docs/")
set(PARTA_APPSTREAM_ID "invalid.parta.Parta" CACHE STRING
  "AppStream component id (reverse domain name)")
# The Debian revision of this package of the release.
set(PARTA_DEB_REVISION 1 CACHE STRING "Debian revision of the package")
set(PARTA_DEB_VERSION ${PARTA_VERSION}-${PARTA_DEB_REVISION})

# The man page, with this version, compressed as Debian keeps man pages
# (reproducibly: no name or time stamp in the gzip header); the changelog
# likewise.
configure_file(${PROJECT_SOURCE_DIR}/data/parta.6.in ${CMAKE_BINARY_DIR}/data/parta.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/cardcsv.1.in ${CMAKE_BINARY_DIR}/data/cardcsv.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${CMAKE_BINARY_DIR}/data/changelog.Debian
  @ONLY)
find_program(PARTA_GZIP gzip)
if(PARTA_GZIP)
  set(PARTA_MAN_PAGE ${CMAKE_BINARY_DIR}/data/parta.6.gz)
  add_custom_command(
    OUTPUT ${PARTA_MAN_PAGE}
    COMMAND ${PARTA_GZIP} -9nc ${CMAKE_BINARY_DIR}/data/parta.6 > ${PARTA_MAN_PAGE}
    DEPENDS ${CMAKE_BINARY_DIR}/data/parta.6
    COMMENT "Compressing the man page")
  set(PARTA_CARDCSV_MAN_PAGE ${CMAKE_BINARY_DIR}/data/cardcsv.1.gz)
  add_custom_command(
    OUTPUT ${PARTA_CARDCSV_MAN_PAGE}
    COMMAND ${PARTA_GZIP} -9nc ${CMAKE_BINARY_DIR}/data/cardcsv.1 > ${PARTA_CARDCSV_MAN_PAGE}
    DEPENDS ${CMAKE_BINARY_DIR}/data/cardcsv.1
    COMMENT "Compressing the man page of cardcsv")
  set(PARTA_CHANGELOG ${CMAKE_BINARY_DIR}/data/changelog.Debian.gz)
  add_custom_command(
    OUTPUT ${PARTA_CHANGELOG}
    COMMAND ${PARTA_GZIP} -9nc ${CMAKE_BINARY_DIR}/data/changelog.Debian > ${PARTA_CHANGELOG}
    DEPENDS ${CMAKE_BINARY_DIR}/data/changelog.Debian
    COMMENT "Compressing the changelog")
else()
  set(PARTA_MAN_PAGE ${CMAKE_BINARY_DIR}/data/parta.6)
  set(PARTA_CARDCSV_MAN_PAGE ${CMAKE_BINARY_DIR}/data/cardcsv.1)
  set(PARTA_CHANGELOG ${CMAKE_BINARY_DIR}/data/changelog.Debian)
endif()
add_custom_target(parta_man_page ALL DEPENDS ${PARTA_MAN_PAGE} ${PARTA_CARDCSV_MAN_PAGE})
add_custom_target(parta_changelog ALL DEPENDS ${PARTA_CHANGELOG})

# The AppStream metadata, named by its id as software centres look it up.
set(PARTA_METAINFO ${CMAKE_BINARY_DIR}/data/${PARTA_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/parta.metainfo.xml ${PARTA_METAINFO} @ONLY)
find_program(PARTA_APPSTREAMCLI appstreamcli)
if(PARTA_APPSTREAMCLI)
  add_test(NAME AppStreamMetadata
    COMMAND ${PARTA_APPSTREAMCLI} validate --no-net ${PARTA_METAINFO})
endif()

# The Debian package.
set(CPACK_PACKAGE_NAME parta)
set(CPACK_PACKAGE_VERSION ${PARTA_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PARTA_DEB_REVISION})
set(CPACK_PACKAGE_VENDOR "Parta developers")
set(CPACK_PACKAGE_CONTACT ${PARTA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PARTA_HOMEPAGE})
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libpng16-16, zlib1g, libcsv3, libacl1, libc6, libstdc++6")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
