# Runs inside cpack once the files are staged: moves each program's debug information into the
# tree of keelstone-dbgsym, filed by build id where debuggers look, and strips the program as
# Debian's dh_strip does. DebugPackage.cmake then packs that tree.
set(staged ${CPACK_TEMPORARY_DIRECTORY})
set(tree ${CPACK_TOPLEVEL_DIRECTORY}/keelstone-dbgsym)
file(REMOVE_RECURSE ${tree})
set(ids "")
foreach(program usr/games/keelstone usr/games/keelstone-content)
  execute_process(COMMAND readelf -n ${staged}/${program} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f]+)")
    message(FATAL_ERROR "${program} has no build id")
  endif()
  set(id ${CMAKE_MATCH_1})
  string(SUBSTRING ${id} 0 2 head)
  string(SUBSTRING ${id} 2 -1 rest)
  set(debug ${tree}/usr/lib/debug/.build-id/${head}/${rest}.debug)
  file(MAKE_DIRECTORY ${tree}/usr/lib/debug/.build-id/${head})
  execute_process(COMMAND objcopy --only-keep-debug --compress-debug-sections ${staged}/${program} ${debug}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD ${debug} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${staged}/${program}
                  COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND ids ${id})
endforeach()
list(JOIN ids " " ids)
file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/keelstone-dbgsym.build-ids "${ids}")
