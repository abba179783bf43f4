# Writes the AppStream file METAINFO_OUT from org.quorbinex.quorbinex.metainfo.xml.in, for
# version PROJECT_VERSION. With HOMEPAGE (an https address) it names that home page and takes
# the README's pictures there as its screenshots; without, it names neither, since an address
# that leads nowhere is worse in a software centre than none. Included by packaging/CMakeLists.txt;
# the install test runs it with `cmake -P` for a home page of its own.
set(links "")
if(HOMEPAGE)
  if(NOT HOMEPAGE MATCHES "^https://[^ <>&\"]+[^/]$")
    message(FATAL_ERROR "QUORBINEX_HOMEPAGE '${HOMEPAGE}' is not an https address without a final /")
  endif()
  string(APPEND links "  <url type=\"homepage\">${HOMEPAGE}</url>\n  <screenshots>\n")
  # The README's pictures and their captions, the first the one shown first.
  set(pictures "menu|The menu, START chosen" "play|Play, with the debugging overlay" "pause|The pause screen"
               "game-over|Game over")
  set(kind " type=\"default\"")
  foreach(picture IN LISTS pictures)
    string(REPLACE "|" ";" parts "${picture}")
    list(GET parts 0 name)
    list(GET parts 1 caption)
    string(APPEND links "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
                        "      <image type=\"source\" width=\"640\" height=\"480\">"
                        "${HOMEPAGE}/docs/screens/${name}.png</image>\n    </screenshot>\n")
    set(kind "")
  endforeach()
  string(APPEND links "  </screenshots>\n")
endif()
set(QUORBINEX_METAINFO_LINKS "${links}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/org.quorbinex.quorbinex.metainfo.xml.in ${METAINFO_OUT} @ONLY)
