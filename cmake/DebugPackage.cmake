# Runs inside cpack after the main package: packs the tree SplitDebug.cmake filled as
# keelstone-dbgsym, in the form Debian's own debug packages take.
set(tree ${CPACK_TOPLEVEL_DIRECTORY}/keelstone-dbgsym)
file(READ ${CPACK_TOPLEVEL_DIRECTORY}/keelstone-dbgsym.build-ids ids)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(version ${CPACK_PACKAGE_VERSION})

file(MAKE_DIRECTORY ${tree}/usr/share/doc ${tree}/DEBIAN)
file(CREATE_LINK keelstone ${tree}/usr/share/doc/keelstone-dbgsym SYMBOLIC)
file(GLOB_RECURSE debug_files RELATIVE ${tree} ${tree}/usr/lib/debug/*)
list(SORT debug_files)
set(sums "")
set(bytes 0)
foreach(f IN LISTS debug_files)
  file(MD5 ${tree}/${f} sum)
  string(APPEND sums "${sum}  ${f}\n")
  file(SIZE ${tree}/${f} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
file(WRITE ${tree}/DEBIAN/control
     "Package: keelstone-dbgsym\n"
     "Source: keelstone\n"
     "Version: ${version}\n"
     "Auto-Built-Package: debug-symbols\n"
     "Architecture: ${arch}\n"
     "Maintainer: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}\n"
     "Installed-Size: ${kib}\n"
     "Depends: keelstone (= ${version})\n"
     "Section: debug\n"
     "Priority: optional\n"
     "Description: debug symbols for keelstone\n"
     "Build-Ids: ${ids}\n")

# Every time in the package is the release's, so two builds give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find ${tree} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
set(ddeb ${CPACK_PACKAGE_DIRECTORY}/keelstone-dbgsym_${version}_${arch}.ddeb)
execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${ddeb}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "- package: ${ddeb} generated.")
