# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, the desktop files, and the .deb
# (`cpack -G DEB`). Only the game and its data are installed: the tools
# and tests are for development.

# One application id names the menu entry, the store entry, the icons and
# the window's class, by which docks match the window to its entry.
set(KELVARAN_APP_ID org.kelvaran.kelvaran)
target_compile_definitions(kit_sdl PRIVATE KELVARAN_APP_ID="${KELVARAN_APP_ID}")

# Placeholders until the project has a home; a release sets both.
set(KELVARAN_HOMEPAGE "https://kelvaran.org/" CACHE STRING
  "The game's home page, named by the package and the store entry")
set(KELVARAN_MAINTAINER "The Kelvaran developers <games@kelvaran.org>" CACHE STRING
  "Who answers for the package, as: Name <address>")
if(NOT KELVARAN_HOMEPAGE MATCHES "^https?://[^/ ]+(/[^ ]*)?$")
  message(FATAL_ERROR "KELVARAN_HOMEPAGE must be an http or https address, "
    "not '${KELVARAN_HOMEPAGE}'")
endif()
# Debian's form for its Maintainer field and its changelog.
if(NOT KELVARAN_MAINTAINER MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "KELVARAN_MAINTAINER must be a name, then an address in "
    "angle brackets (Ana Example <ana@example.org>), not '${KELVARAN_MAINTAINER}'")
endif()
string(REGEX REPLACE "/+$" "" homepageFolder "${KELVARAN_HOMEPAGE}")
set(KELVARAN_SCREENSHOT_URL "${homepageFolder}/screenshot.png")

# CHANGELOG.md's newest entry, "## VERSION (DATE)", dates this release for
# the store entry and the package's changelog.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md newestEntry REGEX "^## " LIMIT_COUNT 1)
if(NOT newestEntry MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$"
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md must begin with the entry of this release, "
    "'## ${PROJECT_VERSION} (YYYY-MM-DD)', not '${newestEntry}'")
endif()
set(KELVARAN_RELEASE_DATE ${CMAKE_MATCH_2})
set(KELVARAN_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvaran)
set(KELVARAN_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvaran)

# Debian keeps its games in /usr/games, so a build for /usr (as a package
# is made) puts the game there.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(KELVARAN_BIN_DESTINATION games)
else()
  set(KELVARAN_BIN_DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(TARGETS kelvaran RUNTIME DESTINATION ${KELVARAN_BIN_DESTINATION})
install(FILES ${CMAKE_BINARY_DIR}/txt/map02.txt DESTINATION ${KELVARAN_DATA_DESTINATION}/txt)
install(DIRECTORY ${CMAKE_BINARY_DIR}/image/ DESTINATION ${KELVARAN_DATA_DESTINATION}/image
  FILES_MATCHING PATTERN "*.png")
install(DIRECTORY ${CMAKE_BINARY_DIR}/sound/ DESTINATION ${KELVARAN_DATA_DESTINATION}/sound
  FILES_MATCHING PATTERN "*.wav")

# The sizes of DesktopIcons in core/data_files.h, as the generator writes them.
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${KELVARAN_APP_ID}.png)
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/kelvaran.desktop.in
  ${CMAKE_BINARY_DIR}/dist/${KELVARAN_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kelvaran.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/${KELVARAN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${KELVARAN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${KELVARAN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The licence in Debian's machine-readable form, and the changes, as
# Debian names them. gzip -n leaves out the time, so a build of the same
# sources makes the same package.
function(kelvaran_gzip from to)
  execute_process(COMMAND gzip -9nc ${from} OUTPUT_FILE ${to} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${from}")
  endif()
endfunction()
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/dist/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
kelvaran_gzip(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/dist/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz
  DESTINATION ${KELVARAN_DOC_DESTINATION})

# The manual page, kelvaran(6), names the release and where its data is.
set(KELVARAN_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/kelvaran)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kelvaran.6.in ${CMAKE_BINARY_DIR}/dist/kelvaran.6 @ONLY)
kelvaran_gzip(${CMAKE_BINARY_DIR}/dist/kelvaran.6 ${CMAKE_BINARY_DIR}/dist/kelvaran.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/kelvaran.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package's own changelog and the lintian tags it answers for go into
# the .deb alone, where the game is stripped (dist/deb_finish.cmake).
set(KELVARAN_DEBIAN_REVISION 1)
set(KELVARAN_DEBIAN_VERSION ${PROJECT_VERSION}-${KELVARAN_DEBIAN_REVISION})
execute_process(COMMAND date -R -u -d "${KELVARAN_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE KELVARAN_DEBIAN_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${CMAKE_BINARY_DIR}/dist/changelog.Debian @ONLY)
kelvaran_gzip(${CMAKE_BINARY_DIR}/dist/changelog.Debian ${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz)
set(CPACK_KELVARAN_DEBIAN_VERSION ${KELVARAN_DEBIAN_VERSION})
set(CPACK_KELVARAN_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz)
set(CPACK_KELVARAN_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides)
set(CPACK_KELVARAN_GAME ${KELVARAN_BIN_DESTINATION}/kelvaran)
set(CPACK_KELVARAN_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_KELVARAN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_finish.cmake)

# Installing builds nothing: a release build of kelvaran and game_data is
# all an install needs, and the tools stay unbuilt.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_PACKAGE_NAME kelvaran)
set(CPACK_PACKAGE_VENDOR "The Kelvaran developers")
set(CPACK_PACKAGE_CONTACT ${KELVARAN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based tactics game on a square grid")
set(CPACK_PACKAGE_DESCRIPTION "\
Nine soldiers, swordsmen and mages, face thirteen mercenaries and sorcerers
on a square-grid battlefield at a river crossing. Move each soldier within
its reach, strike an enemy in range (a swordsman one square away, a mage
up to two), or wait; then the enemies answer, by the designed fixed rule or
as one of two opponents that weigh their strikes. Fell every enemy to win.

Played with the keyboard, the mouse or a game pad, in a window or on the
whole screen. Every battle is recorded, to be watched again.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KELVARAN_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KELVARAN_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game draws Japanese with IPA Mincho and English with DejaVu Sans.
# SDL_mixer is opened by name when a sound device opens, so dpkg-shlibdeps
# cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho, fonts-dejavu-core, libsdl2-mixer-2.0-0")
# dist/deb_finish.cmake strips the game and keeps its debugging file
# beside the package. CPack's own -dbgsym package (CMake 3.25) lists its
# file under a wrong path in its checksums and has no copyright.
set(CPACK_STRIP_FILES FALSE)
include(CPack)
