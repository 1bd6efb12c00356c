# Where `cmake --install` puts the game, and the .deb that CPack builds from the same rules.
# The installed program finds its assets in ../share/keelstone beside bin/.
include(GNUInstallDirs)
set(KEELSTONE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(KEELSTONE_APP_ID org.keelstone.Keelstone)

install(TARGETS keelstone RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KEELSTONE_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/keelstone)
install(FILES ${KEELSTONE_PACKAGING}/${KEELSTONE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${KEELSTONE_PACKAGING}/${KEELSTONE_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${KEELSTONE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KEELSTONE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG as drawn, and PNGs for every hicolor size a desktop asks for.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(KEELSTONE_ICON_SVG ${KEELSTONE_PACKAGING}/keelstone.svg)
set(KEELSTONE_ICON_PNGS "")
foreach(size 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/keelstone.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${KEELSTONE_ICON_SVG}
    DEPENDS ${KEELSTONE_ICON_SVG}
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND KEELSTONE_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${KEELSTONE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# keelstone(6), written by the program from its own option table.
set(KEELSTONE_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/keelstone.6)
add_custom_command(
  OUTPUT ${KEELSTONE_MAN_PAGE}
  COMMAND keelstone --man-page > ${KEELSTONE_MAN_PAGE}.tmp
  COMMAND ${CMAKE_COMMAND} -E rename ${KEELSTONE_MAN_PAGE}.tmp ${KEELSTONE_MAN_PAGE}
  DEPENDS keelstone
  COMMENT "Writing the manual page keelstone(6)")
install(FILES ${KEELSTONE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
add_custom_target(keelstone_desktop_files ALL DEPENDS ${KEELSTONE_ICON_PNGS} ${KEELSTONE_MAN_PAGE})

# The installed copy plays a profile to its ending from a fresh prefix, with no --assets.
if(KEELSTONE_TESTS)
  add_test(NAME install.PlaysToTheEndingFromAPrefix
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test
                   -P ${CMAKE_SOURCE_DIR}/cmake/InstallTest.cmake)
  set_tests_properties(install.PlaysToTheEndingFromAPrefix PROPERTIES TIMEOUT 300)
endif()

# cpack -G DEB: the libraries' packages come from dpkg-shlibdeps; the font is found at run time
# through fontconfig, so it is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keelstone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Keelstone developers <keelstone@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "narrative life simulation played on a simulated phone")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a person and live their story through the messages, mail, news, bank and circle apps of\n"
    "their phone, until a good or a bad ending.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-inter, fontconfig")
set(CPACK_STRIP_FILES ON)
include(CPack)
