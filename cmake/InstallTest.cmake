# Installs the build into a fresh prefix and plays profile 1 to its ending from there, with no
# --assets, checking that the desktop files landed and that the terminal stayed quiet.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(file games/keelstone games/keelstone-content share/keelstone/Keelstone_db_v1.db
             share/applications/org.keelstone.Keelstone.desktop share/metainfo/org.keelstone.Keelstone.metainfo.xml
             share/man/man6/keelstone.6.gz share/man/man1/keelstone-content.1.gz share/doc/keelstone/copyright
             share/doc/keelstone/changelog.gz share/icons/hicolor/48x48/apps/keelstone.png
             share/icons/hicolor/512x512/apps/keelstone.png share/icons/hicolor/scalable/apps/keelstone.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The menu starts the binary where this prefix put it.
file(STRINGS ${prefix}/share/applications/org.keelstone.Keelstone.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${prefix}/games/keelstone")
  message(FATAL_ERROR "the desktop entry starts ${exec}, not ${prefix}/games/keelstone")
endif()

execute_process(COMMAND ${prefix}/games/keelstone --headless --data-dir ${WORK_DIR}/data --new-game 1
                        --autoplay first --seed 7 --time-scale 1000 --fixed-dt 0.05 --quit-at-end
                        --max-seconds 200000
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}: ${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "the installed game wrote to stderr: ${err}")
endif()
file(READ ${WORK_DIR}/data/prefs.json prefs)
if(NOT prefs MATCHES "\"Ended\": *1")
  message(FATAL_ERROR "the playthrough did not reach its ending: ${prefs}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
