# Installing the game (cmake --install) and its Debian package (cpack -G DEB, scripts/package.sh):
# the binary, a desktop entry, AppStream metadata, the icon, a manual page made from the usage
# the binary prints, and the Debian copyright and changelog.
include(GNUInstallDirs)

set(CONVOY_APP_ID io.github.convoy_game.Convoy)
set(CONVOY_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(CONVOY_MAN ${CMAKE_CURRENT_BINARY_DIR}/convoy.6.gz)
set(CONVOY_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${CONVOY_MAN}
                   COMMAND sh ${CONVOY_PACKAGING}/make-man.sh $<TARGET_FILE:convoy> ${PROJECT_VERSION} ${CONVOY_MAN}
                   DEPENDS convoy ${CONVOY_PACKAGING}/make-man.sh
                   COMMENT "Manual page convoy(6) from the usage")
add_custom_command(OUTPUT ${CONVOY_CHANGELOG}
                   COMMAND gzip -9nc ${CONVOY_PACKAGING}/changelog > ${CONVOY_CHANGELOG}
                   DEPENDS ${CONVOY_PACKAGING}/changelog)
add_custom_target(convoy_desktop_files ALL DEPENDS ${CONVOY_MAN} ${CONVOY_CHANGELOG})

# Debian keeps games in games/ beside bin/ (on the PATH of every login shell).
install(TARGETS convoy RUNTIME DESTINATION games)
install(FILES ${CONVOY_PACKAGING}/convoy.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CONVOY_PACKAGING}/${CONVOY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CONVOY_PACKAGING}/convoy.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CONVOY_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CONVOY_PACKAGING}/copyright ${CONVOY_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/convoy)

set(CPACK_PACKAGE_NAME convoy)
set(CPACK_PACKAGE_VENDOR "The Convoy developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "guard an armoured car from a helicopter gunship")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Convoy developers <convoy@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/convoy-game/convoy)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A quick-play 3D action game: hover in a helicopter gunship over a road while
an armoured car drives itself to a bunker and enemy bikers swarm it. Shoot
the bikers, blow up obstacles with the bikers near them and collect loot.
Plays with the mouse, the keyboard or a game pad.")
# The libraries the binary links, found by dpkg-shlibdeps; the font is the system's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

add_test(NAME Packaging.DesktopFilesValidate COMMAND sh ${CONVOY_PACKAGING}/check-desktop-files.sh ${CONVOY_PACKAGING})
add_test(NAME Packaging.InstalledGamePlays COMMAND sh ${CONVOY_PACKAGING}/check-install.sh ${CMAKE_CURRENT_BINARY_DIR})
