# What `cmake --install` puts where, the desktop files, and the .deb
# (`cpack -G DEB`). Only the game and its data are installed: the tools
# and tests are for development.

# One application id names the menu entry, the store entry and the icons.
set(KELVARAN_APP_ID org.kelvaran.kelvaran)
set(KELVARAN_HOMEPAGE "https://kelvaran.org/")
set(KELVARAN_SCREENSHOT_URL "${KELVARAN_HOMEPAGE}screenshot.png")
set(KELVARAN_RELEASE_DATE 2026-12-13)
set(KELVARAN_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvaran)

install(TARGETS kelvaran RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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

# Installing builds nothing: a release build of kelvaran and game_data is
# all an install needs, and the tools stay unbuilt.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_PACKAGE_NAME kelvaran)
set(CPACK_PACKAGE_VENDOR "The Kelvaran developers")
set(CPACK_PACKAGE_CONTACT "The Kelvaran developers <games@kelvaran.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based tactics game on a square grid")
set(CPACK_PACKAGE_DESCRIPTION "Nine soldiers face thirteen enemies on a square-grid \
battlefield. Move, strike or wait; the enemies answer by a fixed rule. Played with the \
keyboard, the mouse or a game pad.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KELVARAN_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The menus and names are Japanese; the game draws them with IPA Mincho.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-mincho)
include(CPack)
