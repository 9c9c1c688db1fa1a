# The glyph tables of the character generator, made at build time by
# tools/fontgen from the Debian console fonts (package console-setup-linux).
# Each list is tried in order, code by code, so later files fill gaps.
set(PARTA_CONSOLEFONTS /usr/share/consolefonts CACHE PATH "Folder of the PSF console fonts")
if(NOT IS_DIRECTORY ${PARTA_CONSOLEFONTS})
  message(FATAL_ERROR "PARTA_CONSOLEFONTS=${PARTA_CONSOLEFONTS} is not a folder "
    "(Debian: console-setup-linux)")
endif()
set(PARTA_FONTS_8X8
  ${PARTA_CONSOLEFONTS}/FullCyrSlav-VGA8.psf.gz
  ${PARTA_CONSOLEFONTS}/Uni2-VGA8.psf.gz
  ${PARTA_CONSOLEFONTS}/Uni1-VGA8.psf.gz)
set(PARTA_FONTS_8X16
  ${PARTA_CONSOLEFONTS}/FullCyrSlav-VGA16.psf.gz
  ${PARTA_CONSOLEFONTS}/Uni2-VGA16.psf.gz
  ${PARTA_CONSOLEFONTS}/Uni1-VGA16.psf.gz)

set(PARTA_FONT_DATA ${CMAKE_BINARY_DIR}/generated/font_data.cpp)
add_custom_command(
  OUTPUT ${PARTA_FONT_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND fontgen ${PARTA_FONT_DATA} --8x8 ${PARTA_FONTS_8X8} --8x16 ${PARTA_FONTS_8X16}
  DEPENDS fontgen ${PARTA_FONTS_8X8} ${PARTA_FONTS_8X16}
  COMMENT "Generating the glyph tables from the console fonts"
  VERBATIM)
set(PARTA_FONT_SOURCES ${PARTA_FONT_DATA})
