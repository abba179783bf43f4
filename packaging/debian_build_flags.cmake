# The flags Debian builds its own packages with, hardening included (fortify, the stack
# protector, read-only relocations bound at start), as dpkg-buildflags gives them. Run from the
# source folder, so that the file names they map make the build the same from any folder.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
# cpack's Debian generator needs `file` too, and would only say so at the very end.
find_program(QUORBINEX_FILE_COMMAND file)
if(NOT DPKG_BUILDFLAGS OR NOT QUORBINEX_FILE_COMMAND)
  message(FATAL_ERROR "The package's build needs dpkg-buildflags (dpkg-dev) and file: "
                      "scripts/install-deps package installs them")
endif()
function(debian_flags variable out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${variable}
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()
debian_flags(CPPFLAGS cppflags)
debian_flags(CFLAGS cflags)
debian_flags(CXXFLAGS cxxflags)
debian_flags(LDFLAGS ldflags)
string(APPEND CMAKE_C_FLAGS " ${cppflags} ${cflags}")
string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ldflags}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${ldflags}")
