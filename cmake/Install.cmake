# Where `cmake --install` puts the game, and the .deb that CPack builds from the same rules.
# The game goes in games/, as Debian keeps games; the installed program finds its assets in
# ../share/keelstone beside it.
include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/Changelog.cmake)
set(KEELSTONE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(KEELSTONE_APP_ID org.keelstone.Keelstone)
set(KEELSTONE_GAMES_DIR games)
set(KEELSTONE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/keelstone)
set(KEELSTONE_MAINTAINER "The Keelstone developers <keelstone@keelstone.org>")

install(TARGETS keelstone RUNTIME DESTINATION ${KEELSTONE_GAMES_DIR})
if(TARGET keelstone-content)
    # Beside the game: Debian's games section keeps a game's own tools in games/ too.
  install(TARGETS keelstone-content RUNTIME DESTINATION ${KEELSTONE_GAMES_DIR})
endif()
# The catalogues go where every program's do, share/locale (po/CMakeLists.txt).
install(DIRECTORY ${KEELSTONE_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/keelstone
        PATTERN locale EXCLUDE)

# The desktop entry starts the binary by its full installed path, whatever the prefix, so a
# menu finds it even where games/ is not on the PATH.
install(CODE "
  file(READ \"${KEELSTONE_PACKAGING}/${KEELSTONE_APP_ID}.desktop\" entry)
  string(REPLACE \"@KEELSTONE_EXEC@\" \"\${CMAKE_INSTALL_PREFIX}/${KEELSTONE_GAMES_DIR}/keelstone\" entry \"\${entry}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/packaging/installed/${KEELSTONE_APP_ID}.desktop\" \"\${entry}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"${CMAKE_BINARY_DIR}/packaging/installed/${KEELSTONE_APP_ID}.desktop\")
")

keelstone_appstream_releases(${KEELSTONE_PACKAGING}/changelog KEELSTONE_RELEASES)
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

# keelstone(6), written by the program from its own option table, and keelstone-content(1);
# both compressed without a name or a time, as Debian wants them.
find_program(GZIP gzip REQUIRED)
set(KEELSTONE_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/keelstone.6)
add_custom_command(
  OUTPUT ${KEELSTONE_MAN_PAGE}.gz
  COMMAND keelstone --man-page > ${KEELSTONE_MAN_PAGE}.tmp
  COMMAND ${CMAKE_COMMAND} -E rename ${KEELSTONE_MAN_PAGE}.tmp ${KEELSTONE_MAN_PAGE}
  COMMAND ${GZIP} -9nf ${KEELSTONE_MAN_PAGE}
  DEPENDS keelstone
  COMMENT "Writing the manual page keelstone(6)")
set(KEELSTONE_TOOL_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/keelstone-content.1.gz)
add_custom_command(
  OUTPUT ${KEELSTONE_TOOL_MAN_PAGE}
  COMMAND ${GZIP} -9n < ${KEELSTONE_PACKAGING}/keelstone-content.1 > ${KEELSTONE_TOOL_MAN_PAGE}
  DEPENDS ${KEELSTONE_PACKAGING}/keelstone-content.1
  COMMENT "Compressing the manual page keelstone-content(1)")
set(KEELSTONE_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${KEELSTONE_CHANGELOG}
  COMMAND ${GZIP} -9n < ${KEELSTONE_PACKAGING}/changelog > ${KEELSTONE_CHANGELOG}
  DEPENDS ${KEELSTONE_PACKAGING}/changelog
  COMMENT "Compressing the changelog")
install(FILES ${KEELSTONE_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${KEELSTONE_TOOL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KEELSTONE_CHANGELOG} ${KEELSTONE_PACKAGING}/copyright DESTINATION ${KEELSTONE_DOC_DIR})
# The story files' schemas, for an author's editor to name.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/schema DESTINATION ${KEELSTONE_DOC_DIR})
add_custom_target(keelstone_desktop_files ALL
                  DEPENDS ${KEELSTONE_ICON_PNGS} ${KEELSTONE_MAN_PAGE}.gz ${KEELSTONE_TOOL_MAN_PAGE}
                          ${KEELSTONE_CHANGELOG})

# The installed copy plays a profile to its ending from a fresh prefix, with no --assets.
if(KEELSTONE_TESTS)
  add_test(NAME install.PlaysToTheEndingFromAPrefix
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test
                   -P ${CMAKE_SOURCE_DIR}/cmake/InstallTest.cmake)
  set_tests_properties(install.PlaysToTheEndingFromAPrefix PROPERTIES TIMEOUT 300)
endif()

# cpack -G DEB: the libraries' packages come from dpkg-shlibdeps; the font is found at run time
# through fontconfig, so it is named by hand. The debug symbols go into keelstone-dbgsym (CPack's
# own debug package lists its files by their build paths, which dpkg and lintian refuse).
# SOURCE_DATE_EPOCH (scripts/check-package takes it from the changelog) fixes every time in it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keelstone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KEELSTONE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KEELSTONE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "narrative life simulation played on a simulated phone")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a person and live their story through the messages, mail, news,\n"
    "bank and circle apps of their phone, until a good or a bad ending.\n"
    "\n"
    "Also contains keelstone-content, which checks, builds and analyses\n"
    "the story sources.")
# One string: CMake would join the pieces above with ';'.
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed through DESTDIR, so that the install step sees /usr as its prefix (the desktop entry).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-inter, fontconfig")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/SplitDebug.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebugPackage.cmake)
include(CPack)
