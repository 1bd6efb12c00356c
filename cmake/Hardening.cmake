# What Debian builds its packages with (dpkg-buildflags with hardening=+all), for every optimised
# build, so that the tests run the very binary the package ships. Paths compiled into the
# binaries are made relative to the source and build folders, so two builds of one source in
# different folders give the same bytes.
option(KEELSTONE_HARDENING "Build with the distribution's hardening flags" ON)
string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize" sanitized)
if(KEELSTONE_HARDENING AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND sanitized EQUAL -1)
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection
                      -fcf-protection -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()
