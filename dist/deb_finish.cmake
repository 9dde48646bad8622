# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once the package's files are staged, before they are
# packed: what only the Debian package carries, and the game stripped.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
# Only a build for /usr puts the game in games/, where Debian wants it.
if(NOT CPACK_KELVARAN_GAME MATCHES "^games/")
  message(FATAL_ERROR "a Debian package is made from a build for /usr: "
    "configure it with -DCMAKE_INSTALL_PREFIX=/usr")
endif()
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(MAKE_DIRECTORY "${staged}/share/lintian/overrides")
file(COPY_FILE "${CPACK_KELVARAN_DEBIAN_CHANGELOG}" "${staged}/share/doc/kelvaran/changelog.Debian.gz")
file(COPY_FILE "${CPACK_KELVARAN_LINTIAN_OVERRIDES}" "${staged}/share/lintian/overrides/kelvaran")
file(CHMOD "${staged}/share/doc/kelvaran/changelog.Debian.gz"
  "${staged}/share/lintian/overrides/kelvaran" PERMISSIONS ${readable})

# The game's symbols and debugging information go to a file beside the
# package, named after it; the game keeps its build id and a link to that
# file, by which a debugger finds it. Stripped as Debian strips.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(game "${staged}/${CPACK_KELVARAN_GAME}")
set(debug "${CPACK_PACKAGE_DIRECTORY}/kelvaran_${CPACK_KELVARAN_DEBIAN_VERSION}_${architecture}.debug")
execute_process(COMMAND ${CPACK_KELVARAN_OBJCOPY} --only-keep-debug --compress-debug-sections
  "${game}" "${debug}" COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD "${debug}" PERMISSIONS ${readable})
execute_process(COMMAND ${CPACK_KELVARAN_STRIP} --remove-section=.comment --remove-section=.note
  "${game}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CPACK_KELVARAN_OBJCOPY} "--add-gnu-debuglink=${debug}" "${game}"
  COMMAND_ERROR_IS_FATAL ANY)
