# Run by cpack after it made the .deb (CPACK_POST_BUILD_SCRIPTS): writes the package's three
# members again with GNU ar's deterministic headers (mode 0644, owner 0, time 0). cpack's own
# headers carry the modes its temporary files got from the builder's umask, so a package built
# by a user of Debian 13 (umask 002) would differ from root's by those bytes alone.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(members ${deb}.members)
  file(REMOVE_RECURSE ${members})
  file(MAKE_DIRECTORY ${members})
  execute_process(COMMAND ${CPACK_QUORBINEX_AR} t ${deb} OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${names}" names)
  string(REPLACE "\n" ";" names "${names}")
  execute_process(COMMAND ${CPACK_QUORBINEX_AR} x ${deb} WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
  # In the order dpkg requires, debian-binary first, as cpack wrote them.
  execute_process(COMMAND ${CPACK_QUORBINEX_AR} rcD ${deb}.new ${names} WORKING_DIRECTORY ${members}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${deb}.new ${deb})
  file(REMOVE_RECURSE ${members})
endforeach()
